// HTML export: the dialog, the exporter without user interface, and the
// viewers' HTML writer.
#include "dexporthtml.h"

#include "toolkit/qdinstall.h"
#include "toolkit/qdlogmonitor.h"
#include "toolkit/qdmessagebox.h"
#include "toolkit/qdpathbox.h"
#include "toolkit/qdprogressmonitor.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

QString lastDirectory;
bool interactive = true;

QString trDialog(const char* text, const char* comment) {
  return QCoreApplication::translate("DExportHtmlDialog", text, comment);
}

// Makes a directory (one level, absolute path); true when it exists after.
bool makeDirectory(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  return QFileInfo(absolute).isDir() || QDir().mkdir(absolute);
}

}  // namespace

// ---------------------------------------------------------------- viewer writer

void QDViewerHTMLWriter::setBaseForLink(const QString& path) {
  m_base = QDir::toNativeSeparators(QDir::cleanPath(path));
}

void QDViewerHTMLWriter::doLink(DItem* item) {
  DLink* link = item->toLink();
  if (!link) return;
  static const QRegularExpression lineLink(QStringLiteral("\\A(?:(.+) line (\\d+))\\z"));
  static const QRegularExpression sortLink(QStringLiteral("\\A(?:sort:(\\d+):(\\d+))\\z"));
  const QRegularExpressionMatch match = lineLink.match(link->target());
  if (match.hasMatch()) {
    QString path = QDir::toNativeSeparators(QDir::cleanPath(match.captured(1)));
    if (!m_base.isEmpty()) path = QDFileUtil::absPathToRelative(m_base, path);
    out() << "<a href=\"" << (QDir::isAbsolutePath(path) ? "file:///" : "") << DHTMLValuator::escape(path) << "\">";
    doItemChildren(item);
    out() << "</a>";
  } else if (sortLink.match(link->target()).hasMatch()) {
    out() << "<b>";
    doItemChildren(item);
    out() << "</b>";
  }
}

// ---------------------------------------------------------------- dialog

DExportHtmlDialog::DExportHtmlDialog(DDocument* document, const QString& configFile, QWidget* parent,
                                     const char* name)
    : QDialog(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setup();
  if (document) addDocument(document);
  m_configFile = configFile;
}

DExportHtmlDialog::DExportHtmlDialog(QWidget* parent, const char* name) : QDialog(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setup();
}

DExportHtmlDialog::~DExportHtmlDialog() {
  if (m_ownsWriter) delete m_writer;
}

QString DExportHtmlDialog::lastExportDirectory() { return lastDirectory; }

void DExportHtmlDialog::setInteractive(bool on) { interactive = on; }

void DExportHtmlDialog::setup() {
  m_configFile = QStringLiteral("dhtml.cfg");
  setModal(true);
  setWindowTitle(trDialog("Export to HTML", "Dialog Title"));
  setMinimumWidth(350);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(5);
  m_label = new QLabel(trDialog("Export: ", "Label"), this);
  layout->addWidget(m_label);
  layout->addSpacing(10);
  m_pathItem = new QDPathItem(QDFileMode::DirectoryOnly, this);
  m_pathItem->setCaption(trDialog("Select Export Directory", "Path Item Caption"));
  m_pathItem->setPath(lastDirectory);
  m_pathItem->setDirectory(QDir::toNativeSeparators(QDir::currentPath()) + QDir::separator() + QStringLiteral("html"));
  layout->addWidget(m_pathItem);
  layout->addSpacing(10);
  auto* row = new QHBoxLayout;
  row->setSpacing(5);
  row->addStretch();
  auto* ok = new QPushButton(trDialog("&OK", "Push Button Text"), this);
  auto* cancel = new QPushButton(trDialog("&Cancel", "Push Button Text"), this);
  ok->setDefault(true);
  row->addWidget(ok);
  row->addWidget(cancel);
  layout->addLayout(row);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(ok, &QPushButton::clicked, this, &DExportHtmlDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &DExportHtmlDialog::reject);
  m_pathItem->lineEdit()->setFocus();
}

void DExportHtmlDialog::setDirectory(const QString& directory) { m_pathItem->setPath(directory); }

QString DExportHtmlDialog::directory() const { return m_pathItem->path(); }

void DExportHtmlDialog::setHTMLWriter(DHTMLWriter* writer, bool owns) {
  if (m_ownsWriter && m_writer != writer) delete m_writer;
  m_writer = writer;
  m_ownsWriter = owns;
}

void DExportHtmlDialog::addDocument(DDocument* document) {
  if (document) m_documents.append(document);
}

void DExportHtmlDialog::removeDocument(DDocument* document) { m_documents.removeAll(document); }

void DExportHtmlDialog::warn(const QString& text) {
  QDMessageBox::warning(parentWidget(), interactive,
                        QCoreApplication::translate("DExportHtmlDialog", "Export HTML", "Message Box Warning Title"),
                        text, QMessageBox::Ok);
}

void DExportHtmlDialog::accept() {
  QString dir = directory();
  if (dir.isEmpty()) {
    warn(trDialog("You must select a directory first", "Message Box Warning Text"));
    return;
  }
  lastDirectory = dir;
  if (!makeDirectory(dir)) {
    const QString withSeparator = dir + QDir::separator();
    if (!makeDirectory(withSeparator)) {
      warn(trDialog("%1\n\nUnable to create the export directory.\nChange it.",
                    "Message Box Warning Text, %1 is the export path")
               .arg(dir));
      return;
    }
    setDirectory(withSeparator);
    lastDirectory = withSeparator;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // One default writer for all documents of this export: names of files and
  // pictures stay apart across the documents.
  if (!m_writer) m_sharedWriter = new DHTMLWriter;
  for (DDocument* document : std::as_const(m_documents)) generateConfigured(document);
  delete m_sharedWriter;
  m_sharedWriter = nullptr;
  QApplication::restoreOverrideCursor();
  QDialog::accept();
}

bool DExportHtmlDialog::generate(DDocument* document, DHTMLWriter* writer) {
  writer->setDirectory(directory() + QLatin1Char('/'));
  writer->setMode(DHTMLWriter::DOCUMENT_FILES);
  if (!QFileInfo::exists(m_configFile)) {
    warn(trDialog("%1\n\nFile not Found.", "Message Box Warning Text, %1 is the configuration file name")
             .arg(m_configFile));
    return false;
  }
  try {
    writer->setConfig(m_configFile);
    writer->addPixmapPath(m_pixmapDir);
    writer->doItemList(document);
    return true;
  } catch (const DHTMLWriter::Error& e) {
    warn(trDialog("Generation Error:%1", "Message Box Warning Text, %1 is the error message").arg(e.message));
  } catch (...) {
    warn(trDialog("%1\n\nUnable to generate HTML.", "Message Box Warning Text, %1 is the export path")
             .arg(directory() + QLatin1Char('/')));
  }
  return false;
}

bool DExportHtmlDialog::generateConfigured(DDocument* document) {
  DHTMLWriter* writer = m_writer ? m_writer : m_sharedWriter;
  std::unique_ptr<DHTMLWriter> made;
  if (!writer) {
    made = std::make_unique<DHTMLWriter>();
    writer = made.get();
  }
  const bool ok = generate(document, writer);
  // A writer the dialog owns is kept until the dialog goes, so that later
  // documents of the same export never meet a deleted writer.
  return ok;
}

void DExportHtmlDialog::done(int result) {
  QDialog::done(result);
  emit terminated(this);
}

// ---------------------------------------------------------------- exporter

DExportHtml::DExportHtml(const QString& directory, const QString& configFile)
    : m_configFile(configFile), m_directory(directory) {}

void DExportHtml::generate(DDocument* documents, QDIProgressMonitor* progress, QDILogMonitor* log) {
  auto report = [log](const char* text, const char* comment, const QString& arg) {
    if (log) log->error(QCoreApplication::translate("DExportHtml", text, comment).arg(arg));
  };
  if (!makeDirectory(m_directory)) {
    report("%1\n\nUnable to create the export directory.\nChange it.",
           "Message Box Warning Text, %1 is the export path", m_directory);
    return;
  }
  std::unique_ptr<DHTMLWriter> made;
  DHTMLWriter* writer = m_writer;
  if (!writer) {
    made = std::make_unique<DHTMLWriter>();
    writer = made.get();
  }
  writer->setDirectory(m_directory + QLatin1Char('/'));
  writer->setMode(DHTMLWriter::DOCUMENT_FILES);
  writer->setProgressMonitor(progress);
  try {
    if (!QFileInfo::exists(m_configFile)) {
      report("%1\n\nFile not Found.", "Message Box Warning Text, %1 is the configuration file name", m_configFile);
    } else {
      writer->setConfig(m_configFile);
      writer->addPixmapPath(m_pixmapDir);
      if (!progress || !progress->wasCanceled()) writer->doItemList(documents);
    }
  } catch (const DHTMLWriter::Error& e) {
    report("Generation Error:%1", "Message Box Warning Text, %1 is the error message", e.message);
  } catch (...) {
    report("%1\n\nUnable to generate HTML.", "Message Box Warning Text, %1 is the export path",
           m_directory + QLatin1Char('/'));
  }
  writer->setProgressMonitor(nullptr);
}

// The HTML export plug-in: the export of a node's reports and the index page.
#include "kolvaneexport.h"

#include "exporthtmldialog.h"

#include "project/qdstnode.h"
#include "project/qdstplugin.h"
#include "project/qdstproject.h"
#include "project/qdstudiowindow.h"
#include "toolkit/qdlogmonitor.h"
#include "toolkit/qdmessagebox.h"
#include "toolkit/qdpixmap.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLocale>
#include <QSaveFile>
#include <QSettings>

#include <limits>
#include <memory>

namespace {

const QString kFeature = QStringLiteral("KolvaneHtmlExport");

QString labels(const char* text) { return QCoreApplication::translate("Export Labels", text); }

bool interactive() {
  return QDMessageBox::hasAnswerer() ||
         (!QDStProject::modeBatch() && QGuiApplication::platformName() != QLatin1String("offscreen"));
}

QString productName(StudioInterface* studio) {
  return studio ? studio->productName() : QStringLiteral("Halcyra Kolvane");
}

// The node behind an item of the project plug-in, or null.
QDStNode* nodeOf(PDataInterface* item) { return item ? qobject_cast<QDStNode*>(item->object()) : nullptr; }

QString esc(const QString& text) { return text.toHtmlEscaped(); }

// The date of the page; KOLVANE_EXPORT_DATE stands for it when set (reproducible pages).
QString generationDate() {
  const QString fixed = qEnvironmentVariable("KOLVANE_EXPORT_DATE");
  return fixed.isEmpty() ? QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat) : fixed;
}

}  // namespace

QStringList QDStKolvaneExportPlugin::featureList() const { return {kFeature}; }

QString QDStKolvaneExportPlugin::title(const QString& feature) const {
  return feature == kFeature ? labels("Export Project Report in HTML files format") : QString();
}

QString QDStKolvaneExportPlugin::logo(const QString& feature) const {
  return feature == kFeature ? QStringLiteral("observation.xpm") : QString();
}

QString QDStKolvaneExportPlugin::description(const QString& feature) const {
  return feature == kFeature ? labels("This plugin provides feature to export Project or Tes Report in HTML files "
                                      "format. All reports are generated in a directory with an index file "
                                      "autmatically generated.")
                             : QString();
}

QString QDStKolvaneExportPlugin::pluginName() { return tr("Halcyra Kolvane Exports", "Plugin Name"); }
QString QDStKolvaneExportPlugin::pluginDescription() {
  return tr("Exports of project reports in HTML", "Plugin Description");
}
QString QDStKolvaneExportPlugin::pluginCompanyName() { return tr("Halcyra Software", "Plugin Company Name"); }
QString QDStKolvaneExportPlugin::pluginCompanyDescription() {
  return tr("Halcyra and Kolvane are trademarks of Halcyra Software.", "Plugin Company Description");
}
QString QDStKolvaneExportPlugin::pluginCopyRight() {
  return tr("Copyright Halcyra Software. All rights reserved.", "Plugin CopyRight");
}
QString QDStKolvaneExportPlugin::pluginVersion() { return tr("Version 1.1.0", "Plugin Version"); }

void QDStKolvaneExportPlugin::fail(QWidget* parent, const QString& text) {
  // A run without a user tells the studio's sink, which makes the run fail.
  QDILogMonitor* log = m_studio ? m_studio->logMonitor() : nullptr;
  if (QDStProject::modeBatch() && log) {
    log->error(text);
    return;
  }
  QDMessageBox::warning(parent, interactive(), tr("Export HTML", "Message Box Warning Title"), text);
}

void QDStKolvaneExportPlugin::activeReport(bool selectedNodeOnly) {
  QDStNode* node = selectedNodeOnly && m_focus ? m_focus : m_project;
  if (!m_dialog || !node) return;
  QStringList active;
  for (const QString& feature : m_viewers) {
    QStringList results;
    const QString kind = ExportHTMLDialog::reportKind(feature);
    if (!kind.isEmpty()) {
      node->outFileNames(kind, results);
    } else {
      QUnknownInterface* viewer = nullptr;
      node->outFileNameForViewer(feature, results, &viewer);
      if (viewer) viewer->release();
    }
    if (!results.isEmpty()) active.append(feature);
  }
  m_dialog->setActiveReport(active);
}

void QDStKolvaneExportPlugin::doExport(const QString& feature, QUnknownInterface* studio, QWidget* parent) {
  m_studio = studioInterfaceOf(studio);
  if (!m_studio) {
    QDMessageBox::warning(nullptr, interactive(), QStringLiteral("Halcyra Kolvane"),
                          tr("Export not connected to Studio.", "Export Plugin, Error Message Box"));
    return;
  }
  ProjectInterface* projects = m_studio->projectInterface();
  auto* project = projects ? qobject_cast<QDStProject*>(nodeOf(projects->projectObject())) : nullptr;
  if (!project || !project->isOpen()) {
    const QString text = tr("No Project Interface found.\nPlease first create or open a project from the start page.");
    if (QDStProject::modeBatch() && m_studio->logMonitor())
      m_studio->logMonitor()->error(text);
    else
      QDMessageBox::warning(nullptr, interactive(), productName(m_studio), text);
    m_studio->openLink(QStringLiteral("page://getstarted:"), 0, true);
    return;
  }
  const bool batch = QDStProject::modeBatch();
  m_project = project;
  m_focus = nodeOf(projects->focusObject());

  QSettings settings;
  settings.beginGroup(QLatin1Char('/') + feature);
  const QString storedDirectory = settings.value(QStringLiteral("directory"), QString()).toString();
  const QStringList storedReports = settings.value(QStringLiteral("reports")).toStringList();
  settings.endGroup();

  m_viewers = m_studio->featureList(QDStInterfaceId::viewer);
  ExportHTMLDialog dialog(true, m_focus != nullptr, m_viewers, parent, "export dialog");
  m_dialog = &dialog;
  // The dialog lives only for this export.
  struct Forget {
    ExportHTMLDialog*& dialog;
    ~Forget() { dialog = nullptr; }
  } forget{m_dialog};
  activeReport(m_focus != nullptr);
  dialog.setWindowTitle(tr("HTML Export Configuration"));
  dialog.setDirectory(storedDirectory);
  dialog.setSelectedReport(storedReports);
  connect(&dialog, &ExportHTMLDialog::selectedNodeChanged, this, &QDStKolvaneExportPlugin::activeReport);
  if (!batch && dialog.exec() != QDialog::Accepted) return;

  const QString directory = dialog.directory();
  const QString cannotCreate =
      tr("%1\n\nUnable to create the export directory.\nChange it.", "Message Box Warning Text, %1 is the export path");
  if (directory.isEmpty() || (!QFileInfo(directory).isDir() && !QDir().mkdir(directory))) {
    fail(parent, cannotCreate.arg(directory));
    return;
  }
  const QDir exportDir(QFileInfo(directory).absoluteFilePath());
  QDStNode* node = dialog.entireProject() || !m_focus ? m_project : m_focus;
  const QStringList reports = batch ? dialog.availableReport() : dialog.selectedReport();
  const QStringList names = dialog.reportNames(reports);

  QDProgressDialog progress(tr("Export Report to HTML files"), tr("Abort"), int(reports.size()) + 1, parent,
                            "export progress", true);
  progress.setWindowTitle(productName(m_studio));
  if (batch) progress.setMinimumDuration(std::numeric_limits<int>::max());
  QStringList exported;
  QList<QIcon> icons;
  for (int i = 0; i < reports.size(); ++i) {
    const QString& report = reports[i];
    progress.setProgress(i + 1);
    exported.append(report);
    QIcon icon;
    const QString sub = exportDir.filePath(report);
    if (!QFileInfo(sub).isDir() && !QDir().mkdir(sub)) {
      fail(parent, cannotCreate.arg(exportDir.absolutePath()));
      icons.append(icon);
      continue;
    }
    QStringList files;
    QUnknownInterface* iface = nullptr;
    node->outFileNameForViewer(report, files, &iface);
    if (auto* viewer = dynamic_cast<QDStViewerPlugin*>(iface)) {
      std::unique_ptr<QDStViewerWindow> window(viewer->create(files, parent, "export"));
      if (window) {
        if (batch) window->setMode(5);
        // A window without an icon of its own gets the report picture, so
        // that its index entry shows one.
        icon = window->windowIcon();
        if (icon.isNull()) icon = QIcon(GETPIX(QStringLiteral("reportonly_xpm")));
        window->exportHTML(sub, QStringLiteral("index"), &progress, m_studio->logMonitor());
      }
    }
    if (iface) iface->release();
    icons.append(icon);
    if (progress.wasCanceled()) return;
  }
  progress.setProgress(int(reports.size()) + 1);
  const bool indexed = generateIndex(exportDir.absolutePath(), node->name(), names, exported, icons, m_studio, parent);

  settings.beginGroup(QLatin1Char('/') + feature);
  settings.setValue(QStringLiteral("directory"), directory);
  settings.setValue(QStringLiteral("reports"), reports);
  settings.endGroup();
  if (!indexed) return;
  const QString index = exportDir.filePath(QStringLiteral("index.html"));
  const char* comment = "Message Box Warning Text, %1 is the export path";
  if (batch) {
    if (QDILogMonitor* log = m_studio->logMonitor()) log->log(tr("%1\n\nThe HTML report exportation succeeded.", comment).arg(index));
  } else {
    QDMessageBox::information(parent, interactive(), tr("Export HTML"),
                              tr("%1\n\nThe HTML report was successfully exported.", comment).arg(index));
  }
}

bool QDStKolvaneExportPlugin::generateIndex(const QString& directory, const QString& title, const QStringList& labels,
                                            const QStringList& features, const QList<QIcon>& icons,
                                            StudioInterface* studio, QWidget* parent) {
  const QDir dir(directory);
  const QString index = dir.filePath(QStringLiteral("index.html"));
  QSaveFile out(index);
  const bool opened = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
  // The logo, also when no page can be written; an installation without it
  // gets the studio's own icon in its place.
  QImage logo;
  if (studio) logo.load(QDir(studio->pixmapDir()).filePath(QStringLiteral("halcyra_report.png")));
  if (logo.isNull()) logo = QGuiApplication::windowIcon().pixmap(64, 64).toImage();
  if (logo.isNull()) logo = GETPIX(QStringLiteral("project_xpm")).toImage();
  logo.save(dir.filePath(QStringLiteral("halcyra_report.png")), "PNG");
  QString page;
  // The page as HTML 4, its elements nested and closed, every text escaped.
  page += QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                         "\"http://www.w3.org/TR/html4/loose.dtd\">\n");
  page += QStringLiteral("<HTML><!-- This file was generated by Halcyra Kolvane  --><!-- please do not modify this file "
                         "--><HEAD><meta HTTP-EQUIV=\"content-type\" CONTENT=\"text/html; charset=UTF-8\"/><TITLE>"
                         "Kolvane Report of ") +
          esc(title) + QStringLiteral("</TITLE></HEAD><BODY>\n");
  page += QStringLiteral("<IMG SRC=\"halcyra_report.png\" ALT=\"") + esc(tr("Halcyra Kolvane Logo")) +
          QStringLiteral("\"/>\n");
  page += QStringLiteral("<H1 ALIGN=\"CENTER\">Report Index of ") + esc(title) + QStringLiteral("</H1>\n");
  page += QStringLiteral("<BR/><HR/>\n");
  page += QStringLiteral("<DIV ALIGN=\"LEFT\">\n");
  if (!labels.isEmpty()) page += QStringLiteral("<UL>\n");
  for (int i = 0; i < labels.size(); ++i) {
    const QString feature = features.value(i);
    const QIcon icon = icons.value(i);
    if (!icon.isNull()) icon.pixmap(32, 32).save(dir.filePath(feature + QStringLiteral(".png")), "PNG");
    page += QStringLiteral("<LI><H2>\n");
    page += QStringLiteral("<IMG SRC=\"") + esc(feature) + QStringLiteral(".png\" ALT=\"\" WIDTH=\"32\" HEIGHT=\"32\"/> \n");
    page += QStringLiteral("<A HREF=\"") + esc(feature) + QStringLiteral("/index.html\">\n");
    page += esc(labels[i]);
    page += QStringLiteral("</A></H2></LI>\n");
  }
  if (!labels.isEmpty()) page += QStringLiteral("</UL>");
  page += QStringLiteral("</DIV>\n");
  page += QStringLiteral("<HR/><H3 ALIGN=\"RIGHT\"><I>") + esc(tr("Generated on ") + generationDate()) +
          QStringLiteral("</I></H3></BODY></HTML>");
  if (opened) {
    out.write(page.toUtf8());
    if (out.commit()) return true;
  }
  const QString text =
      tr("%1\n\nUnable to generate the index file.", "Message Box Warning Text, %1 is the export path").arg(index);
  QDILogMonitor* log = studio ? studio->logMonitor() : nullptr;
  if (QDStProject::modeBatch() && log)
    log->error(text);
  else
    QDMessageBox::warning(parent, interactive(), tr("Export HTML", "Message Box Warning Title"), text);
  return false;
}

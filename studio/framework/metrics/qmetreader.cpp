// Reading metrics files into one document, and the metric query.
#include "qmetreader.h"

#include "project/qdstdata.h"
#include "project/qdstplugin.h"
#include "toolkit/qdlogmonitor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

// ---------------------------------------------------------------- reader

QMetReader::QMetReader(const QString& path, QMetTree*, const char* name) {
  start(name);
  addMetFile(path);
}

QMetReader::QMetReader(const QStringList& paths, QMetTree*, const char* name) {
  start(name);
  addMetFiles(paths);
}

void QMetReader::start(const char* name) {
  if (name) setObjectName(QString::fromLatin1(name));
  m_root = m_document.createElement(QStringLiteral("ROOT"));
  m_document.appendChild(m_root);
}

void QMetReader::addMetFile(const QString& path) {
  const QDomElement element = readXmlFile(path);
  if (!element.isNull()) m_root.appendChild(m_document.importNode(element, true));
}

void QMetReader::addMetFiles(const QStringList& paths) {
  for (const QString& path : distinctPaths(paths)) addMetFile(path);
}

QStringList QMetReader::distinctPaths(const QStringList& paths) {
  // Walked from the end, so each path stands where it occurs last.
  QSet<QString> seen;
  QStringList ordered;
  for (qsizetype i = paths.size() - 1; i >= 0; --i)
    if (!seen.contains(paths[i])) {
      seen.insert(paths[i]);
      ordered.prepend(paths[i]);
    }
  return ordered;
}

QDomElement QMetReader::readXmlFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QDomDocument document;
  if (!document.setContent(&file)) {
    if (StudioInterface* studio = QDStData::studioIFace()) {
      if (QDILogMonitor* console = studio->messageConsole())
        console->error(QCoreApplication::translate("QMetReader", "Parsing error for file %1",
                                                   "%1 is the name of the file to be loaded")
                           .arg(path));
      studio->showConsole(1);
    }
    return {};
  }
  return document.documentElement();
}

// ---------------------------------------------------------------- query

QMetQuery::QMetQuery(const QString& path)
    : m_tree(std::make_shared<QMetTree>(path)), m_stroud(std::make_shared<QStroudNumber>(m_tree.get(), 18.0f)) {}

QMetQuery::QMetQuery(const QStringList& paths)
    : m_tree(std::make_shared<QMetTree>(paths)), m_stroud(std::make_shared<QStroudNumber>(m_tree.get(), 18.0f)) {}

QString QMetQuery::cellText(float value) { return QString::asprintf("%10g", double(value)); }

QString QMetQuery::missingText() { return QStringLiteral("         -"); }

// Sources are told apart by directory and name, exactly: two util.c of two
// directories keep their own metrics.
QMetElement* QMetQuery::fileElement(const QString& path) const {
  QMetElement* root = m_tree ? m_tree->root() : nullptr;
  if (!root) return nullptr;
  const QFileInfo info(path);
  const QString name = info.fileName();
  const QString dir = QDir::cleanPath(info.absolutePath());
  QMetElement* found = nullptr;
  for (QMetElement* file : root->childElements())
    if (file->name() == name && QDir::cleanPath(file->path()) == dir) found = file;
  return found;
}

QMetElement* QMetQuery::findLine(QMetElement* element, const QString& line) {
  for (QMetElement* child : element->childElements()) {
    if (child->line() == line) return child;
    if (QMetElement* found = findLine(child, line)) return found;
  }
  return nullptr;
}

QMetElement* QMetQuery::itemElement(const QString& path, int line) const {
  QMetElement* file = fileElement(path);
  return file ? findLine(file, QString::number(line)) : nullptr;
}

QMetMetric* QMetQuery::fileMetric(const QString& path, const QString& key) const {
  QMetElement* file = fileElement(path);
  return file ? file->metric(key) : nullptr;
}

QMetMetric* QMetQuery::itemMetric(const QString& path, int line, const QString& key) const {
  QMetElement* item = itemElement(path, line);
  if (!item) return nullptr;
  if (item->type() == QLatin1String("CLASS") &&
      (key == QLatin1String("VG") || key == QLatin1String("Statements") || key == QLatin1String("NestedLevel")))
    return item->metric2(key + QLatin1String("_SUM2"));
  return item->metric(key);
}

QString QMetQuery::fileText(const QString& path, const QString& key) const {
  QMetMetric* m = fileMetric(path, key);
  return m ? cellText(m->value()) : missingText();
}

QString QMetQuery::itemText(const QString& path, int line, const QString& key) const {
  QMetMetric* m = itemMetric(path, line, key);
  return m ? cellText(m->value()) : missingText();
}

QString QMetQuery::getSourceLinesValue(const QString& file) const {
  auto lines = [&](const char* key) {
    QMetMetric* m = fileMetric(file, QLatin1String(key));
    return m ? qint64(m->value()) : 0;
  };
  return QStringLiteral("%1").arg(lines("Src1") + lines("Src2"), 10);
}

QString QMetQuery::getSizeValue(const QString& file) const { return fileText(file, QStringLiteral("N1_N2")); }
QString QMetQuery::getDifficultyValue(const QString& file) const { return fileText(file, QStringLiteral("Difficulty")); }
QString QMetQuery::getTotalStatementsValue(const QString& file) const {
  return fileText(file, QStringLiteral("Statements_SUM"));
}
QString QMetQuery::getVgSumValue(const QString& file) const { return fileText(file, QStringLiteral("VG_SUM")); }
QString QMetQuery::getVgValue(const QString& file, int line) const { return itemText(file, line, QStringLiteral("VG")); }
QString QMetQuery::getStatementsValue(const QString& file, int line) const {
  return itemText(file, line, QStringLiteral("Statements"));
}
QString QMetQuery::getNestedValue(const QString& file, int line) const {
  return itemText(file, line, QStringLiteral("NestedLevel"));
}
QString QMetQuery::getExtCompCallValue(const QString& file, int line) const {
  return itemText(file, line, QStringLiteral("EXTCOMPCALL"));
}
QString QMetQuery::getExtVarUseValue(const QString& file, int line) const {
  return itemText(file, line, QStringLiteral("EXTVARUSE"));
}

// File-reference nodes: the key, its file item, its XML form and the
// rebuild rule on file times.
#include "project/nodes/qdstnodefileref.h"

#include "project/qdstproject.h"
#include "projectfiles/qdstfile.h"
#include "project/qdsttrace.h"
#include "projectfiles/qdstnodeanalysemacro.h"

#include <QDateTime>
#include <QDir>
#include <QDomElement>
#include <QFileInfo>
#include <QTextStream>

namespace {

QString expanded(const QDStData* item, const QString& text) {
  QDStNodeAnalyseMacro macros(const_cast<QDStData*>(item));
  return macros.expand(text, QString());
}

}  // namespace

QDStNodeFileRef::QDStNodeFileRef(QDStData* file, const QString& icon, QDStData* parent, QDStData* after)
    : QDStNode(file ? file->name() : QString(), icon, parent, after) {
  setRenameable(false);
  auto* item = qobject_cast<QDStFile*>(file);
  const QString key = item ? item->fileKey() : QString();
  m_fileKey = key;
  m_fullPath = item ? determineAbsolutePathFile(key) : QString();
  m_previousFileKey = key;
}

QDStNodeFileRef::QDStNodeFileRef(const QDomElement& element, int version, QDStData* parent, QDStData* after)
    : QDStNode(element.firstChildElement(), version, parent, after) {
  setRenameable(false);
  init(element, version);
  normaliseKey();
}

QDStNodeFileRef::QDStNodeFileRef(QDRes* group, QDStData* parent, QDStData* after) : QDStNode(group, parent, after) {
  setRenameable(false);
  init(group);
  normaliseKey();
}

void QDStNodeFileRef::init(const QDomElement& element, int) {
  if (!CHECK_TAG(element, QStringLiteral("nodefile_ref"))) return;
  const QDomElement path = element.firstChildElement(QStringLiteral("filepath"));
  if (CHECK_TAG(path, QStringLiteral("filepath"))) m_fileKey = QDir::toNativeSeparators(xmlValueToString(path.text()));
}

void QDStNodeFileRef::init(QDRes* group) {
  QDStAttribute<QString> key;
  readStrVal(group, "key", key);
  if (key.isSet()) m_fileKey = QDir::toNativeSeparators(key.value());
}

void QDStNodeFileRef::normaliseKey() {
  const QString key = fileKey();
  if (QFileInfo(key).isRelative()) {
    m_fullPath = absolutePath();
  } else {
    m_fullPath = key;
    m_fileKey = determineRelativePathFile(key);
  }
  m_previousFileKey = fileKey();
}

void QDStNodeFileRef::write(QTextStream& stream, int indent) {
  indentXML(stream, indent);
  stream << "<nodefile_ref>\n";
  QDStNode::write(stream, indent + 1);
  toStream(stream, QStringLiteral("filepath"), stringToXMLValue(fileKey()), indent + 1);
  indentXML(stream, indent);
  stream << "</nodefile_ref>\n";
}

QString QDStNodeFileRef::absolutePath() const { return determineAbsolutePathFile(expanded(this, fileKey())); }

QString QDStNodeFileRef::relativePath() const { return determineRelativePathFile(expanded(this, fileKey())); }

QDStFile* QDStNodeFileRef::file() const {
  auto* p = qobject_cast<QDStProject*>(project());
  return p ? p->file(fileKey()) : nullptr;
}

QString QDStNodeFileRef::fileType() const { return QFileInfo(fileKey()).completeSuffix().toUpper(); }

unsigned QDStNodeFileRef::languageType() const { return QDStFile::languageType(fileKey()); }

void QDStNodeFileRef::changeKeyToAbsoluteFilePath() { m_fileKey = determineAbsolutePathFile(fileKey()); }

void QDStNodeFileRef::changeKeyToRelativeFilePath() { m_fileKey = determineRelativePathFile(fileKey()); }

void QDStNodeFileRef::referencedFileKeyChanged(QDStData* file) {
  if (auto* item = qobject_cast<QDStFile*>(file)) changeFileKey(item->fileKey());
}

void QDStNodeFileRef::setFileKey(const QString& key) {
  // The file item still carries the key in force before the user's change.
  m_fileKey = m_previousFileKey;
  QDStFile* item = file();
  changeFileKey(key);
  if (item) item->referenceFileKeyChanged(this);
}

void QDStNodeFileRef::changeFileKey(const QString& key) {
  m_fileKey = key;
  m_fullPath = determineAbsolutePathFile(key);
  m_previousFileKey = key;
  setRenameable(true);
  setName(QFileInfo(key).fileName());
  setRenameable(false);
}

void QDStNodeFileRef::edit() { editFile(absolutePath(), 0); }

void QDStNodeFileRef::takeRelativeKey() {
  m_fileKey = determineRelativePathFile(m_fullPath);
  m_fullPath = determineAbsolutePathFile(fileKey());
}

void QDStNodeFileRef::addEvent() {
  qCWarning(lcModelTrace, "QDStNodeFileRef::added called");
  qCWarning(lcModelTrace, "_fullPath = %s", m_fullPath.toLocal8Bit().constData());
  takeRelativeKey();
  qCWarning(lcModelTrace, "_fileKey = %s", fileKey().toLocal8Bit().constData());
}

void QDStNodeFileRef::parentAddEvent(QDStData*) { takeRelativeKey(); }

void QDStNodeFileRef::parentRemoveEvent(QDStData*) { m_fileKey = m_fullPath; }

void QDStNodeFileRef::removeEvent() {
  qCWarning(lcModelTrace, "QDStNodeFileRef::remove called");
  qCWarning(lcModelTrace, "_fullPath = %s", m_fullPath.toLocal8Bit().constData());
}

void QDStNodeFileRef::addChild(QDStData* item, QDStData* after) {
  if (!item) return;
  if (item->inherits("QDStNodeUser")) {
    QDStNode::addChild(item, after);
    return;
  }
  // A file reference goes beside this one, right after it.
  if (item->inherits("QDStNodeFileRef") && parent()) parent()->addChild(item, this);
}

bool QDStNodeFileRef::acceptDrop(QDStData* item) const {
  if (!item) return false;
  if (item->inherits("QDStNodeUser")) return true;
  return item->inherits("QDStNodeFileRef") && !item->inherits("QDStNodeVirtualTester");
}

QMimeData* QDStNodeFileRef::dragObject(bool copy, QWidget* source) {
  const QString key = fileKey();
  m_fileKey = absolutePath();
  QMimeData* data = QDStNode::dragObject(copy, source);
  m_fileKey = key;
  return data;
}

void QDStNodeFileRef::copy() {
  const QString key = fileKey();
  m_fileKey = absolutePath();
  QDStNode::copy();
  m_fileKey = key;
}

QDPropertyGroup* QDStNodeFileRef::propertyGroup() {
  QDPropertyGroup* group = QDStNode::propertyGroup();
  auto* relative = new QDPropertyAttrPathItem(QStringLiteral("fileKey"), &m_fileKey);
  relative->setName(tr("Relative path", "Property Name"));
  auto* full = new QDStPropertyFullPath(this, QStringLiteral("fullPath"), &m_fileKey);
  full->setName(tr("Full path", "Property Name"));
  full->setReadOnly(true);
  full->setLinkedWith(relative);
  group->addChild(relative);
  group->addChild(full);
  return group;
}

void QDStNodeFileRef::propertyModified(QDProperty* property) {
  if (property && property->tag() == QLatin1String("fileKey")) {
    setFileKey(property->value().toString());
    setModified(true);
    return;
  }
  QDStNode::propertyModified(property);
}

bool QDStNodeFileRef::mustRebuilt() {
  if (QDStNode::mustRebuilt()) return true;
  QStringList outputs;
  outFileNamesOutOf(QStringLiteral("DUM"), outputs);
  if (outputs.isEmpty()) return true;
  QStringList inputs{fileKey()};
  if (QDStFile* item = file()) inputs += item->dependencies();
  for (const QString& out : outputs) {
    const QDateTime made = QFileInfo(determineAbsolutePathFile(out)).lastModified();
    for (const QString& in : inputs) {
      const QDateTime changed = QFileInfo(determineAbsolutePathFile(in)).lastModified();
      if (changed.isValid() && made < changed) {
        qCWarning(lcModelTrace, "QDStNodeFileRef::mustRebuilt %s < %s", qPrintable(out), qPrintable(in));
        return true;
      }
    }
  }
  return false;
}

QDStPropertyFullPath::QDStPropertyFullPath(QDStData* item, const QString& tag, QDStAttribute<QString>* attribute)
    : QDPropertyAttrLineEdit(tag, attribute), m_item(item) {}

QString QDStPropertyFullPath::displayValue() {
  const QString key = value().toString();
  return m_item ? m_item->determineAbsolutePathFile(expanded(m_item, key)) : key;
}

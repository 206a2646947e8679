// The project item base: tree, flags, lookups, XML form, clipboard and drag
// and drop, Perl runs and the studio services.
#include "project/qdstdata.h"

#include "project/qdstdatafactory.h"
#include "project/qdstperlgen.h"
#include "project/qdstproject.h"
#include "project/qdstprojectpref.h"
#include "project/qdstui.h"
#include "project/qdstundo.h"
#include "project/qdsttrace.h"
#include "toolkit/qdinstall.h"
#include "toolkit/qdlogmonitor.h"
#include "toolkit/qdprocess.h"
#include "toolkit/qdres.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTextStream>

Q_LOGGING_CATEGORY(lcModelTrace, "kolvane.model.trace", QtCriticalMsg)

QString QDStData::_lastErrorString;
StudioInterface* QDStData::_studio = nullptr;
QMap<QString, int> QDStData::_menuMap;
QDStProjectPref* QDStData::_projectpref = nullptr;

namespace {

// Every item alive in this process by its drag identifier.
QHash<quint64, QDStData*>& liveItems() {
  static QHash<quint64, QDStData*> items;
  return items;
}
quint64 g_lastLiveId = 0;
// The largest quid any item of this process has had.
quint32 g_lastQuid = 0;

}  // namespace

PDataInterface::~PDataInterface() = default;

// --- construction ---

QDStData::QDStData(const QString& name, const QString& icon, QDStData* parent, QDStData* after) {
  m_liveId = ++g_lastLiveId;
  liveItems().insert(m_liveId, this);
  setQuid(freshQuid());
  attach(parent, after);
  m_name = name;
  m_icon = icon;
}

QDStData::QDStData(QDRes* group, QDStData* parent, QDStData* after) {
  m_liveId = ++g_lastLiveId;
  liveItems().insert(m_liveId, this);
  setQuid(freshQuid());
  attach(parent, after);
  init(group);
}

QDStData::QDStData(const QDomElement& element, int version, QDStData* parent, QDStData* after) {
  m_liveId = ++g_lastLiveId;
  liveItems().insert(m_liveId, this);
  attach(parent, after);
  init(element, version);
  if (m_quid == 0 && !element.namedItem(QStringLiteral("quid")).isElement()) setQuid(freshQuid());
}

QDStData::~QDStData() {
  remove();
  deleteChildren();
  liveItems().remove(m_liveId);
}

quint32 QDStData::freshQuid() { return ++g_lastQuid; }

void QDStData::setQuid(quint32 quid) {
  m_quid = quid;
  if (quid > g_lastQuid) g_lastQuid = quid;
}

QDStData* QDStData::liveItem(quint64 liveId) { return liveItems().value(liveId, nullptr); }

// --- tree ---

void QDStData::attach(QDStData* parent, QDStData* after) {
  if (!parent) return;
  m_parent = parent;
  if (after && after != parent && after->m_parent == parent) {
    m_previous = after;
    m_next = after->m_next;
    if (m_next) m_next->m_previous = this;
    after->m_next = this;
  } else {
    m_previous = nullptr;
    m_next = parent->m_firstChild;
    if (m_next) m_next->m_previous = this;
    parent->m_firstChild = this;
  }
  QObject::setParent(parent);
}

void QDStData::addChild(QDStData* child, QDStData* after) {
  if (!child) return;
  // An item cannot go below itself.
  for (const QDStData* a = this; a; a = a->m_parent)
    if (a == child) return;
  if (child->m_parent != this || (after && after != child->m_previous)) {
    child->remove();
    child->attach(this, after);
  }
  child->makeQuidsUnique();
  child->addEvent();
  m_modified = true;
  const QList<QDStData*> below = child->descendants();
  for (QDStData* d : below) d->parentAddEvent(child);
  for (QDStData* a = this; a; a = a->m_parent) a->childAddEvent(child);
  emit childAdded(child);
  emit added();
}

void QDStData::remove() {
  if (!m_parent) return;
  const QList<QDStData*> below = descendants();
  QList<QDStData*> above;
  for (QDStData* a = m_parent; a; a = a->m_parent) above.append(a);
  QDStData* parent = m_parent;
  removeEvent();
  emit parent->childRemoved(this);
  emit removed();
  QObject::setParent(nullptr);
  if (parent->m_firstChild == this) parent->m_firstChild = m_next;
  if (m_previous) m_previous->m_next = m_next;
  if (m_next) m_next->m_previous = m_previous;
  m_parent = m_next = m_previous = nullptr;
  for (QDStData* d : below) d->parentRemoveEvent(this);
  for (QDStData* a : above) a->childRemoveEvent(this);
}

void QDStData::deleteChildren() {
  const bool blocked = blockSignals(true);
  while (m_firstChild) delete m_firstChild;
  blockSignals(blocked);
}

QDStData* QDStData::last() const {
  QDStData* c = m_firstChild;
  while (c && c->m_next) c = c->m_next;
  return c;
}

// Through parent(): an item may answer for a parent it is not a child of
// (the root folder of a project's files answers its project).
QDStData* QDStData::project() const {
  for (const QDStData* d = this; d; d = d->parent())
    if (d->inherits("QDStProject")) return const_cast<QDStData*>(d);
  return nullptr;
}

QDStData* QDStData::rootProject() const {
  QDStData* r = root();
  return r->inherits("QDStProject") ? r : nullptr;
}

QDStData* QDStData::root() const {
  const QDStData* d = this;
  while (d->parent()) d = d->parent();
  return const_cast<QDStData*>(d);
}

QList<QDStData*> QDStData::descendants() const { return childrenOfClass(nullptr, true); }

// --- flags ---

bool QDStData::isModified() const {
  if (m_modified) {
    qCWarning(lcModelTrace, "QDStData::isModified %s", qPrintable(name()));
    return true;
  }
  for (QDStData* c = m_firstChild; c; c = c->m_next)
    if (c->isModified()) return true;
  return false;
}

bool QDStData::isValid() const {
  if (!m_valid) return false;
  for (QDStData* c = m_firstChild; c; c = c->m_next)
    if (!c->isValid()) return false;
  return true;
}

bool QDStData::isRunning() const {
  if (m_lastExecutionResult == ExecRunning || m_lastExecutionResult == ExecRunningBusy) return true;
  for (QDStData* c = m_firstChild; c; c = c->m_next)
    if (c->isRunning()) return true;
  return false;
}

void QDStData::setIcon(const QString& icon) {
  m_icon = icon;
  emit iconChanged(icon);
}

void QDStData::setIconByFileName(const QString& fileName) {
  setIcon(fileName);
  m_iconFileName = fileName;
  m_modified = true;
}

void QDStData::setAlphabeticallySorted(bool on, bool recursive) {
  m_sorted = on;
  if (recursive)
    for (QDStData* c = m_firstChild; c; c = c->m_next) c->setAlphabeticallySorted(on, true);
}

void QDStData::setName(const QString& name) {
  if (!m_renameable) return;
  m_name = name;
  m_modified = true;
  emit renamed(name);
}

void QDStData::sortChildren() {
  setAlphabeticallySorted(!isAlphabeticallySorted(), true);
  emit sortChildrenRequired();
}

void QDStData::propertyModified(QDProperty* property) {
  m_modified = true;
  if (property && property->tag() == QLatin1String("name")) emit renamed(property->value().toString());
}

QDPropertyGroup* QDStData::propertyGroup() {
  auto* group = new QDPropertyGroup(QStringLiteral("properties"));
  auto* name = new QDPropertyAttrLineEdit(QStringLiteral("name"), &m_name);
  name->setName(tr("Name"));
  name->setReadOnly(!m_renameable);
  group->addChild(name);
  return group;
}

// --- lookups ---

QDStData* QDStData::parentOfClass(const char* className) const {
  if (!className) return m_parent;
  for (QDStData* a = m_parent; a; a = a->m_parent)
    if (a->inherits(className)) return a;
  return nullptr;
}

QList<QDStData*> QDStData::parentsOfClass(const char* className) const {
  QList<QDStData*> list;
  for (QDStData* a = m_parent; a; a = a->m_parent)
    if (!className || a->inherits(className)) list.append(a);
  return list;
}

QList<QDStData*> QDStData::childrenOfClass(const char* className, bool recursive) const {
  QList<QDStData*> list;
  for (QDStData* c = m_firstChild; c; c = c->m_next) {
    if (!className || c->inherits(className)) list.append(c);
    if (recursive) list.append(c->childrenOfClass(className, true));
  }
  return list;
}

QDStData* QDStData::searchChildOfClass(const QString& name, const char* className, bool recursive) const {
  for (QDStData* c = m_firstChild; c; c = c->m_next) {
    if (c->name() == name && (!className || qstrcmp(c->metaObject()->className(), className) == 0)) return c;
    if (recursive)
      if (QDStData* found = c->searchChildOfClass(name, className, true)) return found;
  }
  return nullptr;
}

QDStData* QDStData::findNode(const QString& path) const {
  if (path.isEmpty()) return nullptr;
  const qsizetype dot = path.indexOf(u'.');
  QDStData* c = searchChildOfClass(dot < 0 ? path : path.left(dot), nullptr, false);
  if (!c || dot < 0) return c;
  return c->findNode(path.mid(dot + 1));
}

QDStData* QDStData::findQuid(quint32 quid) const {
  QDStData* r = root();
  if (r->m_quid == quid) return r;
  for (QDStData* d : r->descendants())
    if (d->m_quid == quid) return d;
  return nullptr;
}

void QDStData::makeQuidsUnique() {
  QDStData* r = root();
  QList<QDStData*> mine = descendants();
  mine.prepend(this);
  const QSet<QDStData*> subtree(mine.begin(), mine.end());
  QSet<quint32> taken;
  if (!subtree.contains(r)) taken.insert(r->m_quid);
  for (QDStData* d : r->descendants())
    if (!subtree.contains(d)) taken.insert(d->m_quid);
  for (QDStData* d : mine) {
    if (taken.contains(d->m_quid)) d->setQuid(freshQuid());
    taken.insert(d->m_quid);
  }
}

QString QDStData::directory() const {
  QDStData* p = project();
  if (p && p != this) return p->directory();
  return QDir::currentPath();
}

QString QDStData::determineRelativePathFile(const QString& file) const {
  if (!project()) return file;
  const QString clean = QDir::toNativeSeparators(QDir::cleanPath(file));
  if (QFileInfo(clean).isRelative()) {
    if (clean.startsWith(QLatin1String(".."))) return clean;
    return QLatin1String(".") + QDir::separator() + clean;
  }
  return QDir::toNativeSeparators(QDFileUtil::absPathToRelative(directory(), clean));
}

QString QDStData::determineAbsolutePathFile(const QString& file) const {
  const QString joined = QFileInfo(file).isRelative() ? directory() + QDir::separator() + file : file;
  return QDFileUtil::cleanDirPath(joined);
}

void QDStData::determineRelativePathFiles(QStringList& files) const {
  for (QString& f : files) f = determineRelativePathFile(f);
}

void QDStData::determineAbsolutePathFiles(QStringList& files) const {
  for (QString& f : files) f = determineAbsolutePathFile(f);
}

// --- menus, through the installed user interface ---

QMenu* QDStData::popupMenu(QWidget* parent) { return QDStUserInterface::current()->popupMenu(this, parent); }
QMenu* QDStData::addChildPopupMenu(QWidget* parent) {
  return QDStUserInterface::current()->addChildPopupMenu(this, parent);
}
QMenu* QDStData::addNextPopupMenu(QWidget* parent) {
  return QDStUserInterface::current()->addNextPopupMenu(this, parent);
}
QMenu* QDStData::viewPopupMenu(QWidget* parent) { return QDStUserInterface::current()->viewPopupMenu(this, parent); }
void QDStData::localActionMenuItems(QMenu* menu) { QDStUserInterface::current()->localActionMenuItems(this, menu); }

// --- clipboard, drag and drop ---

bool QDStData::acceptDrop(QDStData*) const { return false; }

void QDStData::copy() { QDStUserInterface::current()->setClipboardText(toString()); }

void QDStData::cut() {
  copy();
  del();
}

void QDStData::del() {
  undoManager()->add(new QDStDataUndoAction(QDStDataUndoAction::DeleteAction, this));
  remove();
  deleteLater();
}

QDStData* QDStData::stringContentToData(const QString& text) {
  if (text.isEmpty()) return nullptr;
  QDomDocument doc(QStringLiteral("Clipboard"));
  if (!doc.setContent(text)) return nullptr;
  return QDStDataFactory::create(doc.documentElement(), 1, nullptr, nullptr);
}

QDStData* QDStData::clipboardContentToData() {
  return stringContentToData(QDStUserInterface::current()->clipboardText());
}

void QDStData::paste() {
  QDStData* item = clipboardContentToData();
  if (!item) return;
  if (acceptDrop(item)) {
    addChild(item, nullptr);
    undoManager()->add(new QDStDataUndoAction(QDStDataUndoAction::AddAction, item));
  } else {
    delete item;
    if (_studio)
      QDStUserInterface::current()->message(QDStUserInterface::Warning, caption(),
                                            tr("Unable to paste the clipboard's content here"), true);
  }
}

QMimeData* QDStData::dragObject(bool copy, QWidget*) {
  if (copy) return new QDStDataCopyDrag(toString());
  return new QDStDataMoveDrag(this);
}

void QDStData::drop(const QMimeData* data) {
  if (!data) return;
  if (QDStDataMoveDrag::canDecode(data)) {
    QDStData* item = nullptr;
    if (!QDStDataMoveDrag::decode(data, &item) || !item || item == this) return;
    // Moving an item below one of its own descendants would cut it off the tree.
    for (const QDStData* a = this; a; a = a->m_parent)
      if (a == item) return;
    if (acceptDrop(item)) dropData(item, data);
    return;
  }
  if (!QDStDataCopyDrag::canDecode(data)) return;
  QDStData* item = stringContentToData(QDStDataCopyDrag::decode(data));
  if (!item) return;
  if (item != this && acceptDrop(item))
    dropData(item, data);
  else
    delete item;
}

void QDStData::dropData(QDStData* item, const QMimeData* data) {
  if (!item) return;
  if (data && QDStDataMoveDrag::canDecode(data)) item->remove();
  addChild(item, nullptr);
  undoManager()->add(new QDStDataUndoAction(QDStDataUndoAction::AddAction, item));
}

QDStDataUndoActionManager* QDStData::undoManager() {
  static QDStDataUndoActionManager manager;
  return &manager;
}
void QDStData::undo() { undoManager()->undo(); }
void QDStData::redo() { undoManager()->redo(); }
bool QDStData::isUndoAvailable() { return undoManager()->hasUndoAction(); }
bool QDStData::isRedoAvailable() { return undoManager()->hasRedoAction(); }

// --- XML ---

QString QDStData::stringToXMLValue(const QString& text) {
  QString s = text;
  s.replace(u',', QLatin1String("#comma#"));
  s.replace(u'<', QLatin1String("&lt;"));
  s.replace(u'>', QLatin1String("&gt;"));
  s.replace(u'&', QLatin1String("&amp;"));
  return s;
}

QString QDStData::xmlValueToString(const QString& text) {
  QString s = text;
  s.replace(QLatin1String("#comma#"), QLatin1String(","));
  s.replace(QLatin1String("&lt;"), QLatin1String("<"));
  s.replace(QLatin1String("&gt;"), QLatin1String(">"));
  return s;
}

QString QDStData::boolToXMLValue(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
bool QDStData::xmlValueToBool(const QString& text) { return text == QLatin1String("true"); }
QString QDStData::intToXMLValue(int value) { return QString::number(value); }
int QDStData::xmlValueToInt(const QString& text) { return text.toInt(); }
QString QDStData::uintToXMLValue(uint value) { return QString::number(value); }
uint QDStData::xmlValueToUInt(const QString& text) { return text.toUInt(); }

QString QDStData::stringListToXMLValue(const QStringList& list) {
  QStringList encoded;
  for (const QString& s : list) encoded.append(stringToXMLValue(s));
  return encoded.join(u',');
}

QStringList QDStData::xmlValueToStringList(const QString& text) {
  QStringList list;
  for (const QString& piece : text.split(u',', Qt::SkipEmptyParts)) list.append(xmlValueToString(piece));
  return list;
}

QString QDStData::stringMapToXMLValue(const QDStStringMap& map) {
  QStringList pieces;
  for (auto it = map.cbegin(); it != map.cend(); ++it)
    pieces.append(stringToXMLValue(it.key()) + u'=' + stringToXMLValue(it.value()));
  return pieces.join(u',');
}

QDStStringMap QDStData::xmlValueToStringMap(const QString& text) {
  QDStStringMap map;
  for (const QString& piece : text.split(u',', Qt::SkipEmptyParts)) {
    const QStringList parts = piece.split(u'=', Qt::SkipEmptyParts);
    if (parts.isEmpty()) continue;
    map.insert(xmlValueToString(parts[0]), parts.size() > 1 ? xmlValueToString(parts[1]) : QString());
  }
  return map;
}

void QDStData::indentXML(QTextStream& stream, int level) {
  for (int i = 0; i < level; ++i) stream << "  ";
}

void QDStData::toStream(QTextStream& stream, const QString& elementName, const QString& value, int indent) {
  indentXML(stream, indent);
  stream << '<' << elementName << '>' << value << "</" << elementName << ">\n";
}

bool QDStData::CHECK_TAG(const QDomElement& element, const QString& expected) {
  if (element.isNull()) {
    _lastErrorString += tr("Unable to find tag %1\n").arg(expected);
    return false;
  }
  if (!element.isElement()) {
    _lastErrorString += tr("The xml tag %1 is not an element\n").arg(element.nodeName());
    return false;
  }
  if (element.tagName() == expected) return true;
  _lastErrorString += tr("Wait for tag %1 and read %2\n").arg(expected, element.tagName());
  return false;
}

void QDStData::write(QTextStream& stream, int indent) {
  indentXML(stream, indent);
  stream << "<data>\n";
  toStream(stream, QStringLiteral("name"), stringToXMLValue(name()), indent + 1);
  toStream(stream, QStringLiteral("quid"), uintToXMLValue(m_quid), indent + 1);
  if (m_iconFileName.isSet())
    toStream(stream, QStringLiteral("icon"), stringToXMLValue(m_iconFileName.value()), indent + 1);
  toStream(stream, QStringLiteral("renameable"), boolToXMLValue(m_renameable), indent + 1);
  toStream(stream, QStringLiteral("deletable"), boolToXMLValue(m_deletable), indent + 1);
  toStream(stream, QStringLiteral("open"), boolToXMLValue(m_extended), indent + 1);
  toStream(stream, QStringLiteral("sorted"), boolToXMLValue(m_sorted), indent + 1);
  ExecutionResult result = ExecUnknown;
  const bool keep = _projectpref ? _projectpref->keepLastExecResults() : true;
  if (keep && (m_lastExecutionResult == ExecSucceeded || m_lastExecutionResult == ExecFailed ||
               m_lastExecutionResult == ExecStopped))
    result = m_lastExecutionResult;
  toStream(stream, QStringLiteral("executionResult"), intToXMLValue(result), indent + 1);
  indentXML(stream, indent);
  stream << "</data>\n";
}

QString QDStData::toString() {
  QString text;
  QTextStream stream(&text);
  write(stream, 0);
  stream.flush();
  return text;
}

void QDStData::init(const QDomElement& element, int) {
  if (!CHECK_TAG(element, QStringLiteral("data"))) return;
  const QDomElement name = element.namedItem(QStringLiteral("name")).toElement();
  if (!CHECK_TAG(name, QStringLiteral("name"))) {
    setQuid(freshQuid());
    return;
  }
  m_name = xmlValueToString(name.text());
  const QDomElement quid = element.namedItem(QStringLiteral("quid")).toElement();
  if (CHECK_TAG(quid, QStringLiteral("quid")))
    setQuid(xmlValueToUInt(quid.text()));
  else
    setQuid(freshQuid());
  const QDomElement icon = element.namedItem(QStringLiteral("icon")).toElement();
  if (!icon.isNull()) setIconByFileName(xmlValueToString(icon.text()));
  const QDomElement renameable = element.namedItem(QStringLiteral("renameable")).toElement();
  if (!renameable.isNull()) m_renameable = xmlValueToBool(renameable.text());
  const QDomElement deletable = element.namedItem(QStringLiteral("deletable")).toElement();
  if (!deletable.isNull()) m_deletable = xmlValueToBool(deletable.text());
  const QDomElement open = element.namedItem(QStringLiteral("open")).toElement();
  if (!open.isNull()) m_extended = xmlValueToBool(open.text());
  const QDomElement sorted = element.namedItem(QStringLiteral("sorted")).toElement();
  if (CHECK_TAG(sorted, QStringLiteral("sorted"))) m_sorted = xmlValueToBool(sorted.text());
  const QDomElement result = element.namedItem(QStringLiteral("executionResult")).toElement();
  if (CHECK_TAG(result, QStringLiteral("executionResult"))) {
    const int r = xmlValueToInt(result.text());
    m_lastExecutionResult = (r >= ExecSucceeded && r <= ExecUnknown) ? ExecutionResult(r) : ExecUnknown;
  }
}

void QDStData::initChildren(const QDomElement& element, int version, const QStringList& allowedClasses) {
  QDStData* after = nullptr;
  for (QDomNode n = element.firstChild(); !n.isNull(); n = n.nextSibling()) {
    if (!n.isElement()) continue;
    const QDomElement e = n.toElement();
    QDStData* item = QDStDataFactory::create(e, version, this, after);
    if (!item) {
      m_valid = false;
      _lastErrorString += tr("No plugin found for feature \"%1\"\n").arg(e.tagName());
      displayMessage(MessageConsole, tr("Tag ignored in the group: %1").arg(e.tagName()));
      continue;
    }
    bool accepted = false;
    for (const QString& c : allowedClasses)
      if (item->inherits(c.toLatin1().constData())) accepted = true;
    if (accepted) {
      after = item;
    } else {
      delete item;
      m_valid = false;
      _lastErrorString += tr("%1 bad place\n").arg(e.tagName());
      displayMessage(MessageConsole, tr("Tag ignored in the group: %1").arg(e.tagName()));
    }
  }
  // The whole tree is read: copies and hand-edited files may repeat quids.
  if (!m_parent) makeQuidsUnique();
}

void QDStData::init(QDRes* group) {
  if (!group || !group->toResGroup()) return;
  QDRes* first = group->toResGroup()->child();
  if (!first) return;
  if (QDRes* n = first->search("name"); n && n->toResString()) m_name = n->toResString()->value();
  if (QDRes* r = first->search("renameable"); r && r->toResBoolean()) m_renameable = r->toResBoolean()->value();
  if (QDRes* e = first->search("expanded"); e && e->toResBoolean()) m_extended = e->toResBoolean()->value();
}

void QDStData::readStrVal(QDRes* res, const char* path, QDStAttribute<QString>& attribute) {
  QDRes* e = res ? res->search(path) : nullptr;
  if (e && e->toResString()) attribute = e->toResString()->value().isNull() ? QStringLiteral("") : e->toResString()->value();
}

void QDStData::readBoolVal(QDRes* res, const char* path, QDStAttribute<bool>& attribute) {
  QDRes* e = res ? res->search(path) : nullptr;
  if (e && e->toResBoolean()) attribute = e->toResBoolean()->value();
}

void QDStData::readIntVal(QDRes* res, const char* path, QDStAttribute<int>& attribute) {
  QDRes* e = res ? res->search(path) : nullptr;
  if (e && e->toResInt()) attribute = e->toResInt()->value();
}

namespace {
// The strings of a list entry whose elements are all strings.
bool stringsOf(QDRes* e, QStringList& out) {
  if (!e || !e->toResList() || !e->toResList()->isListOf(QDRes::String)) return false;
  for (QDRes* c = e->toResList()->child(); c; c = c->next()) out.append(c->toResString()->value());
  return true;
}
}  // namespace

void QDStData::readStrListVal(QDRes* res, const char* path, QDStAttribute<QStringList>& attribute) {
  QStringList list;
  if (stringsOf(res ? res->search(path) : nullptr, list)) attribute = list;
}

void QDStData::readStrMapVal(QDRes* res, const char* path, QDStAttribute<QDStStringMap>& attribute) {
  QStringList list;
  if (!stringsOf(res ? res->search(path) : nullptr, list)) return;
  QDStStringMap map;
  for (const QString& s : list) {
    const QStringList parts = s.split(u'=', Qt::SkipEmptyParts);
    if (!parts.isEmpty()) map.insert(parts[0], parts.size() > 1 ? parts[1] : QString());
  }
  attribute = map;
}

// --- Perl runs ---

QString QDStData::environmentFileName() const {
  return directory() + QDir::separator() + QStringLiteral("environment_node") + QString::number(m_quid) +
         QStringLiteral(".pl");
}

bool QDStData::createEnvironmentFile(QTextStream& stream) {
  if (!stream.device()) stream.setDevice(new QFile(environmentFileName()));
  stream.setEncoding(QStringConverter::System);
  if (stream.device()->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return true;
  displayMessage(MessageConsole, tr("Unable to open the file: %1").arg(environmentFileName()));
  QIODevice* device = stream.device();
  stream.setDevice(nullptr);
  delete device;
  return false;
}

void QDStData::generateEnv(QTextStream& stream) {
  QDStPerlGen::generateEnv(stream, this);
  QDStNodePluginCenter* center = QDStNodePluginCenter::nodePluginCenter();
  for (const QString& feature : center->featureList(QDStInterfaceId::configuration)) {
    QUnknownInterface* iface = nullptr;
    center->queryComponentInterface(feature, QDStInterfaceId::environment, &iface);
    if (!iface) continue;
    if (auto* contributor = dynamic_cast<QDStEnvironmentPlugin*>(iface))
      contributor->generateEnvironment(feature, this, stream);
    iface->release();
  }
}

QStringList QDStData::perlCommand() { return _studio ? _studio->perlCommand() : QStringList{QString()}; }

void QDStData::executePerlScript(const QString& script, const QString& directory, QTextStream* environment,
                                 bool asynchronous, Console console, QStringList* processEnvironment) {
  if (m_process) return;
  if (script.isEmpty()) {
    m_lastExecutionResult = ExecUnknown;
    return;
  }
  QStringList words = perlCommand();
  words.append(QFileInfo(script).isRelative() ? scriptsDir() + QDir::separator() + script : script);
  if (environment) {
    *environment << "\n1;\n";
    environment->flush();
    QIODevice* device = environment->device();
    environment->setDevice(nullptr);
    if (device) device->close();
    delete device;
    words.append(environmentFileName());
  }
  words.append(name());
  m_process = new QDProcess(this);
  m_console = console;
  connect(m_process, &QDProcess::stdoutReceived, this, &QDStData::charReceived);
  connect(m_process, &QDProcess::stderrReceived, this, &QDStData::charReceived);
  if (asynchronous) connect(m_process, &QDProcess::exited, this, &QDStData::processTerminated);
  m_lastExecutionResult = ExecRunning;
  emit perlScriptStarted();
  bool normalExit = false;
  int status = 0;
  if (!m_process->start(words, QDir(directory), normalExit, status, processEnvironment, asynchronous)) {
    displayMessage(console, tr("%1: unable to start the command\n").arg(words.value(0)));
    m_lastExecutionResult = ExecFailed;
    delete m_process;
    m_process = nullptr;
    emit perlScriptTerminated();
    return;
  }
  if (!asynchronous) processTerminated(normalExit, status);
}

void QDStData::processTerminated(bool normalExit, int status) {
  qCWarning(lcModelTrace, "QDStData::(%d,%d) process = %p", normalExit, status, static_cast<void*>(m_process));
  QFile::remove(environmentFileName());
  if (m_lastExecutionResult != ExecStopped)
    m_lastExecutionResult = (!normalExit || status != 0) ? ExecFailed : ExecSucceeded;
  if (m_process) {
    m_process->disconnect(this);
    m_process->deleteLater();
    m_process = nullptr;
  }
  emit perlScriptTerminated();
}

void QDStData::charReceived(const QString& text) {
  if (rootProject() && QDStProject::modeBatch()) return;
  displayMessage(m_console, text);
}

void QDStData::stop() {
  const bool running = m_lastExecutionResult == ExecRunning || m_lastExecutionResult == ExecRunningBusy;
  if (running) {
    if (m_process) {
      m_process->kill();
      m_lastExecutionResult = ExecStopped;
    }
    return;
  }
  for (QDStData* d : descendants()) {
    if ((d->m_lastExecutionResult == ExecRunning || d->m_lastExecutionResult == ExecRunningBusy) && d->m_process) {
      d->m_process->kill();
      d->m_lastExecutionResult = ExecStopped;
    }
  }
}

// --- studio services ---

void QDStData::initialize(StudioInterface* iface, QDRes* settings) {
  _studio = iface;
  if (iface) {
    const QStringList features = iface->featureList(QDStInterfaceId::viewer);
    _menuMap.clear();
    _menuMap.insert(QStringLiteral("All_Report"), 1000);
    for (int i = 0; i < features.size(); ++i) _menuMap.insert(features[i], 1001 + i);
    if (!_projectpref) _projectpref = new QDStProjectPref;
    if (PreferencePageInterface* page = _projectpref->preferencePage()) iface->addPreferencePage(page);
    iface->addResourceProducer(_projectpref);
  }
  QDResGroup* group = settings ? settings->toResGroup() : nullptr;
  if (group) {
    QDRes* first = group->child();
    if (_projectpref && first)
      if (QDRes* project = first->search("kolvane_project")) _projectpref->fromResources(project);
    QDRes* browsing = first ? first->search("automatic_source_browsing") : nullptr;
    if (_projectpref && browsing && browsing->toResBoolean()) _projectpref->setAutoTag(browsing->toResBoolean()->value());
  } else if (_projectpref) {
    _projectpref->setAutoTag(true);
  }
}

QString QDStData::installDir() { return _studio ? _studio->installDir() : QStringLiteral(""); }
QString QDStData::scriptsDir() { return _studio ? _studio->scriptsDir() : QStringLiteral(""); }
QString QDStData::binaryDir() { return _studio ? _studio->binaryDir() : QStringLiteral(""); }
QString QDStData::helpDir() { return _studio ? _studio->helpDir() : QStringLiteral(""); }
QString QDStData::targetDir() { return _studio ? _studio->targetDir() : QStringLiteral(""); }
QString QDStData::userName() { return _studio ? _studio->userName() : QStringLiteral(""); }
int QDStData::port() { return _studio ? _studio->port() : -1; }
QString QDStData::pixmap(const QString& fileName) { return _studio ? _studio->pixmapPath(fileName) : QString(); }
QWidget* QDStData::mainWindow() { return _studio ? _studio->mainWindow() : nullptr; }
QString QDStData::caption() { return _studio ? _studio->caption() : QString(); }

void QDStData::displayMessage(Console console, const QString& text) {
  if (!_studio) {
    qWarning("%s", text.toLocal8Bit().constData());
    return;
  }
  QDILogMonitor* sink = console == BuildConsole ? _studio->buildConsole() : _studio->messageConsole();
  if (sink) sink->log(text);
}

void QDStData::clearMessage(Console console) {
  if (_studio && (console == BuildConsole || console == MessageConsole)) _studio->clearConsole(console);
}

void QDStData::editFile(const QString& file, int line) {
  if (!_studio) return;
  if (QFileInfo::exists(file)) {
    _studio->openFile(file + u':' + QString::number(line), 0, 1);
    return;
  }
  QDStUserInterface::current()->message(QDStUserInterface::Warning, caption(),
                                        tr("%1\n\nFile not found.").arg(file), true);
}

int QDStData::getViewerIdByName(const QString& name) { return _menuMap.value(name, -1); }

QString QDStData::getViewerNameById(int id) {
  for (auto it = _menuMap.cbegin(); it != _menuMap.cend(); ++it)
    if (it.value() == id) return it.key();
  return QString();
}

// Undo and redo of item additions and deletions, and the drag data of items.
#include "project/qdstundo.h"

#include "project/qdstdata.h"
#include "project/qdstdatafactory.h"
#include "project/qdsttrace.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QRandomGenerator>

QDStDataUndoAction::QDStDataUndoAction(Action action, QDStData* item)
    : m_action(action), m_parent(item ? item->parent() : nullptr), m_previous(item ? item->previous() : nullptr),
      m_data(item) {
  qCWarning(lcModelTrace, "QDStDataUndoAction::QDStDataUndoAction");
  if (action == DeleteAction && item) m_dataContent = item->toString();
}

QDStData* QDStDataUndoAction::parent() const { return static_cast<QDStData*>(m_parent.data()); }
QDStData* QDStDataUndoAction::previous() const { return static_cast<QDStData*>(m_previous.data()); }
QDStData* QDStDataUndoAction::data() const { return static_cast<QDStData*>(m_data.data()); }

void QDStDataUndoActionManager::add(QDStDataUndoAction* action) {
  clear();
  m_undo.append(Group{std::shared_ptr<QDStDataUndoAction>(action)});
}

void QDStDataUndoActionManager::add(const QList<QDStDataUndoAction*>& actions) {
  clear();
  Group group;
  for (QDStDataUndoAction* a : actions) group.append(std::shared_ptr<QDStDataUndoAction>(a));
  m_undo.append(group);
}

void QDStDataUndoActionManager::clear() {
  m_undo.clear();
  m_redo.clear();
}

QDStDataUndoActionManager::Group QDStDataUndoActionManager::replay(const Group& group) {
  Group inverse;
  for (const auto& action : group) {
    if (action->action() == QDStDataUndoAction::DeleteAction) {
      QDStData* parent = action->parent();
      // The old parent is gone: there is no place to come back to.
      if (!parent) continue;
      QDomDocument doc(QStringLiteral("Clipboard"));
      if (!doc.setContent(action->dataContent())) continue;
      QDStData* item = QDStDataFactory::create(doc.documentElement(), 1, parent, action->previous());
      if (!item) continue;
      parent->addChild(item, nullptr);
      inverse.append(std::make_shared<QDStDataUndoAction>(QDStDataUndoAction::AddAction, item));
    } else {
      QDStData* item = action->data();
      if (!item) continue;
      inverse.append(std::make_shared<QDStDataUndoAction>(QDStDataUndoAction::DeleteAction, item));
      item->remove();
      delete item;
    }
  }
  return inverse;
}

void QDStDataUndoActionManager::undo() {
  if (m_undo.isEmpty()) return;
  const Group group = m_undo.takeLast();
  m_redo.append(replay(group));
}

void QDStDataUndoActionManager::redo() {
  if (m_redo.isEmpty()) return;
  const Group group = m_redo.takeLast();
  m_undo.append(replay(group));
}

// --- drag data ---

namespace {

// A number drawn once per process: a move reference made by another process
// (or an earlier run) never matches it.
quint64 processToken() {
  static const quint64 token = QRandomGenerator::system()->generate64();
  return token;
}

}  // namespace

const char* const QDStDataMoveDrag::format = "kolvane-project/item-data";
const char* const QDStDataCopyDrag::format = "text/item-copy-data";

QDStDataMoveDrag::QDStDataMoveDrag(QDStData* item) {
  const QByteArray ref = QByteArray::number(QCoreApplication::applicationPid()) + ':' +
                         QByteArray::number(processToken()) + ':' + QByteArray::number(item ? item->liveId() : 0);
  setData(QString::fromLatin1(format), ref);
}

bool QDStDataMoveDrag::canDecode(const QMimeData* data) { return data && data->hasFormat(QString::fromLatin1(format)); }

bool QDStDataMoveDrag::decode(const QMimeData* data, QDStData** item) {
  if (item) *item = nullptr;
  if (!canDecode(data) || !item) return false;
  const QList<QByteArray> parts = data->data(QString::fromLatin1(format)).split(':');
  if (parts.size() != 3) return false;
  bool ok1 = false, ok2 = false, ok3 = false;
  const qint64 pid = parts[0].toLongLong(&ok1);
  const quint64 token = parts[1].toULongLong(&ok2);
  const quint64 id = parts[2].toULongLong(&ok3);
  if (!ok1 || !ok2 || !ok3 || pid != QCoreApplication::applicationPid() || token != processToken()) return false;
  *item = QDStData::liveItem(id);
  return *item != nullptr;
}

QDStDataCopyDrag::QDStDataCopyDrag(const QString& text) { setData(QString::fromLatin1(format), text.toUtf8()); }

bool QDStDataCopyDrag::canDecode(const QMimeData* data) { return data && data->hasFormat(QString::fromLatin1(format)); }

QString QDStDataCopyDrag::decode(const QMimeData* data) {
  return canDecode(data) ? QString::fromUtf8(data->data(QString::fromLatin1(format))) : QString();
}

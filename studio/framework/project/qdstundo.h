// Undo of item additions and deletions (one action group kept at a time),
// and the drag data of items: a reference to a live item of this process
// for moves, the item's XML text for copies.
#pragma once

#include <QList>
#include <QMimeData>
#include <QPointer>
#include <QString>

#include <memory>

class QDStData;

// One recorded change of the tree. The items are followed by guarded
// pointers: an action whose items were destroyed meanwhile replays as nothing.
class QDStDataUndoAction {
public:
  enum Action { AddAction = 0, DeleteAction = 1 };
  // Records the item with its parent and previous sibling now; a deletion
  // also keeps the item's whole XML text.
  QDStDataUndoAction(Action action, QDStData* item);
  Action action() const { return m_action; }
  QString dataContent() const { return m_dataContent; }
  QDStData* parent() const;
  QDStData* previous() const;
  QDStData* data() const;

private:
  Action m_action;
  QString m_dataContent;
  QPointer<QObject> m_parent;
  QPointer<QObject> m_previous;
  QPointer<QObject> m_data;
};

// The undo and redo stacks; each new change replaces the whole history.
class QDStDataUndoActionManager {
public:
  using Group = QList<std::shared_ptr<QDStDataUndoAction>>;
  // Forgets the history, then records one action (taking it over).
  void add(QDStDataUndoAction* action);
  // The same with a group of actions (taken over).
  void add(const QList<QDStDataUndoAction*>& actions);
  // Replays the last group backwards; its inverse becomes redoable.
  void undo();
  void redo();
  bool hasUndoAction() const { return !m_undo.isEmpty(); }
  bool hasRedoAction() const { return !m_redo.isEmpty(); }
  void clear();

private:
  static Group replay(const Group& group);
  QList<Group> m_undo;
  QList<Group> m_redo;
};

// Drag data of a move: names a live item of this process. Another process
// (or a stale drag) decodes to nothing.
class QDStDataMoveDrag : public QMimeData {
  Q_OBJECT
public:
  static const char* const format;  // "kolvane-project/item-data"
  explicit QDStDataMoveDrag(QDStData* item);
  static bool canDecode(const QMimeData* data);
  // The item the data names when it is still alive in this process, else false.
  static bool decode(const QMimeData* data, QDStData** item);
};

// Drag data of a copy: the item's XML text as text of subtype "item-copy-data".
class QDStDataCopyDrag : public QMimeData {
  Q_OBJECT
public:
  static const char* const format;  // "text/item-copy-data"
  explicit QDStDataCopyDrag(const QString& text);
  static bool canDecode(const QMimeData* data);
  static QString decode(const QMimeData* data);
};

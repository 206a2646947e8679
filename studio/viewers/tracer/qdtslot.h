// The receivers of the diagram's popup entries: each keeps the arguments of
// its action and runs it when the entry is chosen.
#pragma once

#include <QObject>
#include <QPointer>

class QDTView;
class TCFStyle;
class TDFObject;
class TDFMessage;
class TDFInstance;

class QDTSlot : public QObject {
  Q_OBJECT
public:
  // Runs the action (nothing for a bare receiver).
  virtual void activate() {}
  // The pattern that, read as a wildcard, matches exactly `name`.
  static QString literalPattern(const QString& name);

public slots:
  void slotActivated() { activate(); }
};

// Selects an object alone and centres the view on it.
class QDTSlotEnsureVisible : public QDTSlot {
  Q_OBJECT
public:
  QDTSlotEnsureVisible(TDFObject* object, QDTView* view, bool replaceSelection)
      : m_object(object), m_view(view), m_replace(replaceSelection) {}
  void activate() override;

private:
  TDFObject* m_object;
  QPointer<QDTView> m_view;
  bool m_replace;
};

// Hides every message with the label of this one.
class QDTSlotFilterMessage : public QDTSlot {
  Q_OBJECT
public:
  QDTSlotFilterMessage(TDFMessage* message, QDTView* view) : m_message(message), m_view(view) {}
  void activate() override;

private:
  TDFMessage* m_message;
  QPointer<QDTView> m_view;
};

// Hides the lifeline of instances with this one's name where no shown object reaches them.
class QDTSlotFilterInstance : public QDTSlot {
  Q_OBJECT
public:
  QDTSlotFilterInstance(TDFInstance* instance, QDTView* view) : m_instance(instance), m_view(view) {}
  void activate() override;

private:
  TDFInstance* m_instance;
  QPointer<QDTView> m_view;
};

// Hides the notes (or actions) drawn with one style.
class QDTSlotFilterStyle : public QDTSlot {
  Q_OBJECT
public:
  QDTSlotFilterStyle(int kind, const TCFStyle* style, QDTView* view) : m_kind(kind), m_style(style), m_view(view) {}
  void activate() override;

private:
  int m_kind;
  const TCFStyle* m_style;
  QPointer<QDTView> m_view;
};

// Moves the view's contents to a position.
class QDTSlotSetContentsPos : public QDTSlot {
  Q_OBJECT
public:
  QDTSlotSetContentsPos(QDTView* view, int x, int y) : m_view(view), m_x(x), m_y(y) {}
  void activate() override;

private:
  QPointer<QDTView> m_view;
  int m_x, m_y;
};

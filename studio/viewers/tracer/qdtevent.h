// Trace events: switchable descriptions of sets of trace objects, used as
// display filters (`QDTFilterCenter`) and as the conditions of the start and
// stop triggers (`QDTTrigger`). Widget-free; the dialogs live in
// qdteventdialog.h.
#pragma once

#include <QObject>
#include <QRegExp>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QDRes;
class QDResGroup;
class TCF;
class TCFStyle;
class TDFObject;
class TDFMessage;
class TDFInstance;
class TDFSynchronisation;
class TDFAction;
class TDFNote;
class TDFStaticInstance;

// One criterion: what it tests and, for the codes that take one, its pattern.
class QDTEventExpr {
public:
  QDTEventExpr() = default;
  QDTEventExpr(const QDTEventExpr& other);
  QDTEventExpr& operator=(const QDTEventExpr&) = delete;

  int code = 1;  // a QDTEvent::What value

  bool hasPattern() const { return m_pattern != nullptr; }
  const QRegExp* pattern() const { return m_pattern.get(); }
  // Replaces the pattern (null: none) and applies the case flag to it.
  void setPattern(std::unique_ptr<QRegExp> pattern);
  // Sets the pattern from a text, read as a case-sensitive regular expression before the case flag.
  void setPatternText(const QString& text);
  bool caseSensitive() const { return m_caseSensitive; }
  void setCaseSensitive(bool on);

  // A pattern is there and valid.
  bool isValid() const;
  // The whole text matches the pattern, read as a wildcard or a regular expression.
  bool matches(const QString& text, bool wildcard) const;

private:
  std::unique_ptr<QRegExp> m_pattern;
  bool m_caseSensitive = false;
};

// The criteria of one kind of trace object.
struct QDTEventGroup {
  bool enabled = false;
  bool matchAll = true;
  bool allBut = false;
  std::vector<std::unique_ptr<QDTEventExpr>> criteria;

  QDTEventGroup() = default;
  QDTEventGroup(const QDTEventGroup& other);
  QDTEventGroup& operator=(const QDTEventGroup& other);
  QDTEventExpr* add(int code, const QString& pattern = QString(), bool caseSensitive = false);
  // Runs the group decision with `holds` telling whether one criterion holds.
  bool decide(const std::function<bool(const QDTEventExpr&)>& holds) const;
};

class QDTEvent : public QObject {
  Q_OBJECT
public:
  enum What {
    Name = 1, FromInstance = 2, ToInstance = 4, FromWorld = 8, ToWorld = 16, InstanceChildOf = 32, All = 64,
    AllMessageNotes = 128, AllInstanceNotes = 256, NoteOnMessageNamed = 512, InternalMessage = 1024,
    WithStyleNamed = 2048
  };
  enum GroupKind { InstanceGroup = 0, MessageGroup, SynchronisationGroup, ActionGroup, NoteGroup, LoopGroup, GroupCount };

  QDTEvent();
  // A copy: name, flags and the six groups; the modified mark starts cleared.
  explicit QDTEvent(const QDTEvent& other);
  ~QDTEvent() override;

  QString name;
  bool enabled = true;
  bool useWildcard = true;
  bool modified = false;

  QDTEventGroup& group(int kind) { return m_groups[kind]; }
  const QDTEventGroup& group(int kind) const { return m_groups[kind]; }
  QDTEventGroup& instanceGroup() { return m_groups[InstanceGroup]; }
  QDTEventGroup& messageGroup() { return m_groups[MessageGroup]; }
  QDTEventGroup& synchronisationGroup() { return m_groups[SynchronisationGroup]; }
  QDTEventGroup& actionGroup() { return m_groups[ActionGroup]; }
  QDTEventGroup& noteGroup() { return m_groups[NoteGroup]; }
  QDTEventGroup& loopGroup() { return m_groups[LoopGroup]; }

  // The text the editor shows for a code; whether the code takes a pattern.
  static QString whatText(int code);
  static bool takesPattern(int code);
  // The codes a kind accepts, in the editor's order.
  static const std::vector<int>& codesOf(int groupKind);
  // The tag of a group in the saved form ("instance", "message" ...).
  static const char* groupTag(int groupKind);

  // Picks the kind test by the object's kind; false for other kinds.
  bool match(TDFObject* object, const TCF* configuration) const;
  bool isMessageMatch(const TDFMessage* message) const;
  bool isInstanceMatch(const TDFInstance* instance) const;
  bool isSynchronisationMatch(const TDFSynchronisation* synchronisation) const;
  bool isActionMatch(const TDFAction* action, const TCF* configuration) const;
  bool isNoteMatch(const TDFNote* note, const TCF* configuration) const;
  bool isLoopMatch(TDFObject* object) const;

  // The saved form under `tag` ("tracer_filter", "tracer_trigger_event").
  QDResGroup* toRes(const char* tag) const;
  // An event read from a group of that tag; null when the entry is not one, or on error (reported).
  static QDTEvent* fromRes(QDRes* entry, const char* tag);

  // Receives reading errors: location prefix ("file:line:column:", may be empty) and text.
  // Without a receiver they go to the standard error stream.
  using ErrorHandler = std::function<void(const QString& where, const QString& text)>;
  static void setErrorHandler(ErrorHandler handler);

  // A message's label: its name, else its model's name, else the model's number.
  static QString labelOf(const TDFMessage* message);

private:
  bool instanceChildOf(const QDTEventExpr& e, const TDFStaticInstance* start) const;
  bool styleNamed(const QDTEventExpr& e, const TCFStyle* style) const;
  QDTEventGroup m_groups[GroupCount];
};

// The display filters of one window.
class QDTFilterCenter : public QObject {
  Q_OBJECT
public:
  QDTFilterCenter();
  ~QDTFilterCenter() override;

  const std::vector<std::unique_ptr<QDTEvent>>& events() const { return m_events; }
  // Appends an event, which the center then owns.
  void add(QDTEvent* event);
  // Takes an event out and gives it back to the caller (null when it is not there).
  QDTEvent* take(QDTEvent* event);
  QDTEvent* findByName(const QString& name) const;
  bool anyEnabled() const;
  bool isMessageFiltered(const TDFMessage* message) const;
  bool isInstanceFiltered(const TDFInstance* instance) const;
  bool isSynchronisationFiltered(const TDFSynchronisation* synchronisation) const;
  bool isActionFiltered(const TDFAction* action, const TCF* configuration) const;
  bool isNoteFiltered(const TDFNote* note, const TCF* configuration) const;
  // Whether an object of any kind is hidden (loops and the other kinds never are).
  bool isFiltered(TDFObject* object, const TCF* configuration) const;
  // Appends every "tracer_filter" group of the chain; the others and the faulty ones are skipped.
  int readEvents(QDRes* first);
  bool isModified() const;
  bool modified = false;

private:
  bool any(const std::function<bool(const QDTEvent&)>& test) const;
  std::vector<std::unique_ptr<QDTEvent>> m_events;
};

// A start or a stop condition of the part of a trace that is shown.
class QDTTrigger : public QObject {
  Q_OBJECT
public:
  enum Mode { First = 0, OnTime = 1, OnEvent = 2 };
  QDTTrigger();
  ~QDTTrigger() override;

  int never = 0;        // mode 0: 0 fires at once, otherwise never fires
  int mode = First;
  uint32_t time = 1;    // threshold of OnTime
  bool fired = true;
  bool modified = false;
  std::vector<std::unique_ptr<QDTEvent>> events;

  void reset();
  // Tests one object in trace order; answers whether the trigger has fired.
  bool test(TDFObject* object, const TCF* configuration);
  void clearEvents() { events.clear(); }
  bool isModified() const;
};

// The events carried between the filter dialog and the trigger pages of one process.
class QDTClipBoard : public QObject {
  Q_OBJECT
public:
  static QDTClipBoard* instance();
  void clear() { m_entries.clear(); }
  // Appends a copy of an event.
  void append(const QDTEvent& event) { m_entries.push_back(std::make_unique<QDTEvent>(event)); }
  int count() const { return static_cast<int>(m_entries.size()); }
  QDTEvent* at(int index) const;

private:
  std::vector<std::unique_ptr<QDTEvent>> m_entries;
};

// The memory-profile model: what the reader (TMF) builds from one unit of a
// memory-profiling result file: tests with their summaries, one page of
// memory events (repeated events folded), leaks sorted by size and, for
// Java programs, heap snapshots with method and object rows.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TMF;
class TDFMessageModel;
class TDFText;

// Events a test keeps: one page of this many.
constexpr uint32_t TMF_PAGE_SIZE = 500;

// One frame of a call stack: a function of the static trace and a line.
class TMFFrame {
public:
  TMFFrame(TDFMessageModel* function, uint32_t lineOffset, TDFText* sourceReference)
      : m_function(function), m_lineOffset(lineOffset), m_sourceReference(sourceReference) {}
  TDFMessageModel* function() const { return m_function; }
  uint32_t lineOffset() const { return m_lineOffset; }
  TDFText* sourceReference() const { return m_sourceReference; }
  bool equals(const TMFFrame& other) const;

private:
  TDFMessageModel* m_function;
  uint32_t m_lineOffset;
  TDFText* m_sourceReference;
};

// The frames of a call stack, in the order read (innermost first).
class TMFCallStack {
public:
  const std::vector<TMFFrame>& frames() const { return m_frames; }
  void append(const TMFFrame& frame) { m_frames.push_back(frame); }
  bool equals(const TMFCallStack& other) const;

private:
  std::vector<TMFFrame> m_frames;
};

// A memory block: its size and its allocation stack.
class TMFBlock {
public:
  uint64_t size() const { return m_size; }
  void setSize(uint64_t size) { m_size = size; }
  TMFCallStack* callStack() const { return m_stack.get(); }
  TMFCallStack* createCallStack();
  bool equals(const TMFBlock& other) const;

private:
  uint64_t m_size = 0;
  std::unique_ptr<TMFCallStack> m_stack;
};

// A descriptor left open.
struct TMFFileDescriptor {
  uint32_t descriptor = 0;
  bool status = false;
};

// Packs a three- or four-character event code (first character highest).
uint32_t tmfPackCode(const char* code, int length);

// Texts of the event codes: one table for the process, filled on first use.
class TMFEventCodeTable {
public:
  static QString codeText(uint32_t code);
  static QString shortName(uint32_t code);
  static QString longName(uint32_t code);
};

// A memory event. Each kind holds some of the values below; asking a kind
// for a value it does not hold answers the default and reports why through
// the reader that owns the event.
class TMFEvent {
public:
  enum Holds : unsigned {
    HoldsAddress = 1, HoldsBlockAddress = 2, HoldsSize = 4, HoldsOffset = 8, HoldsBlock = 16,
    HoldsCallStack = 32, HoldsDescriptors = 64, HoldsSignal = 128
  };
  enum Icon { ErrorIcon, WarningIcon, InfoIcon };
  virtual ~TMFEvent();
  TMFEvent(const TMFEvent&) = delete;
  TMFEvent& operator=(const TMFEvent&) = delete;

  QString iconName() const;
  QString iconFile() const;
  bool isSelected(uint32_t mask) const { return (mask >> m_maskBit) & 1u; }
  uint32_t code() const { return m_code; }
  int maskBit() const { return m_maskBit; }
  bool holds(unsigned what) const { return (m_holds & what) != 0; }
  QString codeText() const { return TMFEventCodeTable::codeText(m_code); }
  QString shortName() const { return TMFEventCodeTable::shortName(m_code); }
  virtual QString longName() const { return TMFEventCodeTable::longName(m_code); }
  uint32_t offset() const;
  uint64_t address() const;
  uint64_t blockAddress() const;
  uint64_t size() const;
  uint32_t segmentKind() const { return m_segment; }
  const QString& handlerName() const { return m_handler; }
  TMFBlock* block() const;
  // Takes the block (true), or reports that this kind holds none and leaves it.
  bool setBlock(std::unique_ptr<TMFBlock>& block);
  TMFCallStack* callStack() const;
  bool setCallStack(std::unique_ptr<TMFCallStack>& stack);
  std::vector<TMFFileDescriptor>* fileDescriptors() const;
  bool setFileDescriptors(std::unique_ptr<std::vector<TMFFileDescriptor>>& list);
  uint32_t signal() const;
  // The same kind with equal values; kinds that never fold answer false.
  virtual bool equals(const TMFEvent& other) const;

  uint32_t occurrences() const { return m_occurrences; }
  void addOccurrence() { ++m_occurrences; }
  TMF* owner() const { return m_owner; }
  void setOwner(TMF* owner) { m_owner = owner; }

  // Values the reader sets from the PE record.
  void setAddress(uint64_t v) { m_address = v; }
  void setBlockAddress(uint64_t v) { m_blockAddress = v; }
  void setSize(uint64_t v) { m_size = v; }
  void setOffset(uint32_t v) { m_offset = v; }
  void setSignal(uint32_t v) { m_signal = v; }
  void setSegmentKind(uint32_t v) { m_segment = v; }
  void setHandlerName(const QString& v) { m_handler = v; }

protected:
  TMFEvent(const char* code, int maskBit, Icon icon, unsigned holds, bool folds);
  void report(const char* text) const;

private:
  uint32_t m_code;
  int m_maskBit;
  Icon m_icon;
  unsigned m_holds;
  bool m_folds;
  uint32_t m_occurrences = 1;
  TMF* m_owner = nullptr;
  uint64_t m_address = 0, m_blockAddress = 0, m_size = 0;
  uint32_t m_offset = 0, m_signal = 0, m_segment = 0;
  QString m_handler;
  std::unique_ptr<TMFCallStack> m_stack;
  std::unique_ptr<TMFBlock> m_block;
  std::unique_ptr<std::vector<TMFFileDescriptor>> m_descriptors;
};

// The kinds of event.
#define TMF_EVENT_KIND(Name) \
  class Name : public TMFEvent { \
  public: \
    Name(); \
  };
TMF_EVENT_KIND(TMFEventFFM)
TMF_EVENT_KIND(TMFEventFIM)
TMF_EVENT_KIND(TMFEventFUM)
TMF_EVENT_KIND(TMFEventMAF)
TMF_EVENT_KIND(TMFEventABWL)
TMF_EVENT_KIND(TMFEventFMWL)
TMF_EVENT_KIND(TMFEventFIU)
TMF_EVENT_KIND(TMFEventCHK)
TMF_EVENT_KIND(TMFEventCOR)
#undef TMF_EVENT_KIND

// The events about one block: memory in use and leaks.
class TMFBlockEvent : public TMFEvent {
protected:
  using TMFEvent::TMFEvent;
};
class TMFEventMIU : public TMFBlockEvent {
public:
  TMFEventMIU();
};
class TMFEventMLK : public TMFBlockEvent {
public:
  TMFEventMLK();
};
class TMFEventMPK : public TMFBlockEvent {
public:
  TMFEventMPK();
};

// A signal: its long name tells the signal and its handler.
class TMFEventSIG : public TMFEvent {
public:
  TMFEventSIG();
  QString longName() const override;
};

// Makes the event of a packed code, or null for an unknown code.
std::unique_ptr<TMFEvent> tmfCreateEvent(uint32_t code);

// Summaries of a test: allocated, not freed, maximum at the same time.
class TMFSummary {
public:
  virtual ~TMFSummary() = default;
  uint64_t allocated = 0, notFreed = 0, maximum = 0;
  virtual QString title() const = 0;
  virtual QString unitName() const = 0;
  virtual QString allocatedText() const = 0;
  virtual QString notFreedText() const = 0;
  virtual QString maximumText() const = 0;
};

class TMFBlocksSummary : public TMFSummary {
public:
  QString title() const override;
  QString unitName() const override;
  QString allocatedText() const override;
  QString notFreedText() const override;
  QString maximumText() const override;
};

class TMFBytesSummary : public TMFSummary {
public:
  QString title() const override;
  QString unitName() const override;
  QString allocatedText() const override;
  QString notFreedText() const override;
  QString maximumText() const override;
};

class TMFObject;

// A method row of a Java snapshot.
class TMFMethodCall;

// A list of method rows or object rows with its order; a list owns its
// rows or borrows those of another (sorted copies).
template <class Row>
class TMFSortedList {
public:
  explicit TMFSortedList(bool owns = true) : m_owns(owns) {}
  ~TMFSortedList() {
    if (m_owns)
      for (Row* r : m_rows) delete r;
  }
  TMFSortedList(const TMFSortedList&) = delete;
  TMFSortedList& operator=(const TMFSortedList&) = delete;
  const std::vector<Row*>& rows() const { return m_rows; }
  void append(Row* row) { m_rows.push_back(row); }
  int column() const { return m_column; }
  bool ascending() const { return m_ascending; }
  // Sorts by the column's comparator, reversed unless ascending.
  void sort(int column, bool ascending);
  // A sorted copy borrowing the rows (hidden ones only when asked).
  std::unique_ptr<TMFSortedList> sortedCopy(int column, bool ascending, bool includeHidden) const;
  // Clears the matched flag of the rows and of the object rows of method rows.
  void clearMatchedFlags() {
    for (Row* r : m_rows) {
      r->matched = false;
      if constexpr (requires { r->objects().rows(); })
        for (auto* o : r->objects().rows()) o->matched = false;
    }
  }

private:
  std::vector<Row*> m_rows;
  bool m_owns;
  int m_column = 0;
  bool m_ascending = false;
};

// An object row: objects of one class allocated by a method.
class TMFObject {
public:
  TMFObject(TDFMessageModel* classModel, uint32_t key, uint32_t check, uint32_t kind, uint32_t size);
  QString className() const { return m_className; }
  TDFMessageModel* classModel() const { return m_class; }
  uint32_t kind() const { return m_kind; }
  uint32_t size() const { return m_size; }
  uint32_t amount() const { return m_amount; }
  void setAmount(uint32_t amount) { m_amount = amount; }
  TMFCallStack* callStack() { return &m_stack; }
  const TMFCallStack* callStack() const { return &m_stack; }
  bool equals(const TMFObject& other) const;
  bool hidden = false, matched = false;
  // The comparator of a column: negative, 0 or positive.
  static int compare(const TMFObject& a, const TMFObject& b, int column);

private:
  QString m_className;
  TDFMessageModel* m_class;
  uint32_t m_key, m_check, m_kind, m_size, m_amount = 1;
  TMFCallStack m_stack;
};

class TMFMethodCall {
public:
  TMFMethodCall(TDFMessageModel* method, uint32_t key, uint32_t check, uint32_t messageId);
  QString name() const { return m_name; }
  TDFMessageModel* method() const { return m_method; }
  uint32_t calls = 0, allocatedObjects = 0, allocatedBytes = 0, ldObjects = 0, ldBytes = 0;
  uint32_t referencedObjects = 0, referencedBytes = 0;
  int64_t difference1 = 0, difference2 = 0;
  bool hidden = false, matched = false;
  void addObject(TMFObject* object);
  const TMFSortedList<TMFObject>& objects() const { return m_objects; }
  TMFSortedList<TMFObject>& objects() { return m_objects; }
  bool equals(const TMFMethodCall& other) const;
  static int compare(const TMFMethodCall& a, const TMFMethodCall& b, int column);

private:
  QString m_name;
  TDFMessageModel* m_method;
  uint32_t m_key, m_check, m_messageId;
  TMFSortedList<TMFObject> m_objects;
};

// A heap snapshot of a Java test.
class TMFSnapshot {
public:
  TMFSnapshot(const QString& firstText, const QString& date, uint32_t time, TMFSnapshot* previous);
  QString name() const;
  const QString& firstText() const { return m_firstText; }
  const QString& date() const { return m_date; }
  uint32_t time() const { return m_time; }
  TMFSnapshot* previous() const { return m_previous; }
  bool isEmpty() const { return m_empty; }
  void setNotEmpty() { m_empty = false; }
  bool compareMark = false;
  TMFSortedList<TMFMethodCall>& methods() { return m_methods; }
  const TMFSortedList<TMFMethodCall>& methods() const { return m_methods; }

private:
  QString m_firstText, m_date;
  uint32_t m_time;
  TMFSnapshot* m_previous;
  bool m_empty = true;
  TMFSortedList<TMFMethodCall> m_methods;
};

// A test of a unit.
class TMFTest {
public:
  TMFTest(const QString& name, const QString& runDate);
  ~TMFTest();
  TMFTest(const TMFTest&) = delete;
  TMFTest& operator=(const TMFTest&) = delete;

  // Counts the event and keeps it, folds it or drops it; false when dropped.
  bool addEvent(std::unique_ptr<TMFEvent> event);
  bool outsidePage() const { return m_handedOver / TMF_PAGE_SIZE != m_page; }
  QString leakSummaryText();
  void clearForReload();
  void clearComparisonMarks();

  const QString& name() const { return m_name; }
  const QString& runDate() const { return m_runDate; }
  void setRunDate(const QString& date) { m_runDate = date; }
  bool isJava() const { return m_java; }
  void setJava(bool java) { m_java = java; }
  TMF* owner() const { return m_owner; }
  void setOwner(TMF* owner) { m_owner = owner; }
  bool checked() const { return m_checked; }
  void setChecked(bool checked) { m_checked = checked; }
  const std::vector<std::unique_ptr<TMFEvent>>& events() const { return m_events; }
  const std::vector<std::unique_ptr<TMFEvent>>& leaks() const { return m_leaks; }
  uint64_t leakEvents() const { return m_leakEvents; }
  uint64_t leakedBytes() const { return m_leakedBytes; }
  uint64_t distinctLeaks() const { return m_distinctLeaks; }
  TMFBlocksSummary& blocksSummary() { return m_blocks; }
  TMFBytesSummary& bytesSummary() { return m_bytes; }
  const TMFBlocksSummary& blocksSummary() const { return m_blocks; }
  const TMFBytesSummary& bytesSummary() const { return m_bytes; }
  bool blocksSummaryPresent = false, bytesSummaryPresent = false;
  uint32_t exitCode = 0;
  bool exitCodePresent = false;
  bool staticTraceMissing = false;
  bool loadingCancelled() const { return m_cancelled; }
  void setLoadingCancelled(bool cancelled) { m_cancelled = cancelled; }
  uint32_t eventsHandedOver() const { return m_handedOver; }
  uint32_t pageShown() const { return m_page; }
  void setPageShown(uint32_t page) { m_page = page; }
  int64_t filePosition = 0;
  const std::vector<std::unique_ptr<TMFSnapshot>>& snapshots() const { return m_snapshots; }
  void appendSnapshot(std::unique_ptr<TMFSnapshot> s) { m_snapshots.push_back(std::move(s)); }

private:
  QString m_name, m_runDate;
  bool m_java = false;
  TMF* m_owner = nullptr;
  bool m_checked = true;
  std::vector<std::unique_ptr<TMFEvent>> m_events, m_leaks;
  uint64_t m_leakEvents = 0, m_leakedBytes = 0, m_distinctLeaks = 0;
  QString m_leakSummary;
  TMFBlocksSummary m_blocks;
  TMFBytesSummary m_bytes;
  bool m_cancelled = false;
  uint32_t m_handedOver = 0, m_page = 0;
  std::vector<std::unique_ptr<TMFSnapshot>> m_snapshots;
};

// The memory-profile model: tests, events and their folding, leaks, summary
// texts, Java snapshots and the sorted lists of their rows.
#include "tmfmodel.h"

#include "tmf.h"
#include "tdfmessages.h"
#include "tdfobjects.h"

#include <QCoreApplication>

#include <algorithm>
#include <compare>
#include <map>
#include <mutex>

namespace {

QString tr(const char* context, const char* text, const char* comment = nullptr) {
  return QCoreApplication::translate(context, text, comment);
}

// Three-way comparison of unsigned values, as an int.
template <class T>
int order(T a, T b) {
  auto c = a <=> b;
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int orderText(const QString& a, const QString& b) {
  return order(a.toLocal8Bit().compare(b.toLocal8Bit()), 0);
}

template <class T>
bool equalPointees(const T* a, const T* b) {
  if (!a || !b) return !a && !b;
  return a->equals(*b);
}

}  // namespace

// ---- frames, stacks, blocks ----

bool TMFFrame::equals(const TMFFrame& other) const {
  return m_function == other.m_function && m_lineOffset == other.m_lineOffset;
}

bool TMFCallStack::equals(const TMFCallStack& other) const {
  if (m_frames.size() != other.m_frames.size()) return false;
  for (std::size_t i = 0; i < m_frames.size(); ++i)
    if (!m_frames[i].equals(other.m_frames[i])) return false;
  return true;
}

TMFCallStack* TMFBlock::createCallStack() {
  m_stack = std::make_unique<TMFCallStack>();
  return m_stack.get();
}

bool TMFBlock::equals(const TMFBlock& other) const {
  return m_size == other.m_size && equalPointees(m_stack.get(), other.m_stack.get());
}

// ---- the code table ----

uint32_t tmfPackCode(const char* code, int length) {
  uint32_t packed = 0;
  for (int i = 0; i < length; ++i) packed = (packed << 8) | static_cast<unsigned char>(code[i]);
  return packed;
}

namespace {

struct CodeTexts {
  QString code, shortName, longName;
};

const std::map<uint32_t, CodeTexts>& codeTable() {
  static std::map<uint32_t, CodeTexts> table;
  static std::once_flag filled;
  std::call_once(filled, [] {
    static const char* const rows[][3] = {
      {"ABWL", "ABWL", "Late Detect Array Bounds Write"}, {"COR", "COR", "Core Dumped"},
      {"CHK", "CHECK", "error detection"}, {"FFM", "FFM", "Freeing Freed Memory"},
      {"FIM", "FIM", "Freeing Invalid Memory"}, {"FIU", "FIU", "File Descriptor in Use"},
      {"FUM", "FUM", "Freeing Unallocated Memory"}, {"FMWL", "FMWL", "Late Detect Free Memory Write"},
      {"MAF", "MAF", "Memory Allocation Failed"}, {"MIU", "MIU", "Memory In Use"}, {"MLK", "MLK", "Memory Leak"},
      {"MPK", "MPK", "Potential Memory Leak"}, {"SIG", "SIG", nullptr},
    };
    for (const auto& r : rows) {
      CodeTexts t{QString::fromLatin1(r[0]), tr("TMEvent", r[1]), r[2] ? tr("TMEvent", r[2]) : QString()};
      table.emplace(tmfPackCode(r[0], static_cast<int>(qstrlen(r[0]))), t);
    }
  });
  return table;
}

const CodeTexts* codeTexts(uint32_t code) {
  auto it = codeTable().find(code);
  return it == codeTable().end() ? nullptr : &it->second;
}

}  // namespace

QString TMFEventCodeTable::codeText(uint32_t code) {
  const CodeTexts* t = codeTexts(code);
  return t ? t->code : QStringLiteral("!!!!");
}

QString TMFEventCodeTable::shortName(uint32_t code) {
  const CodeTexts* t = codeTexts(code);
  return t ? t->shortName : QStringLiteral("!!!!!!!!!!");
}

QString TMFEventCodeTable::longName(uint32_t code) {
  const CodeTexts* t = codeTexts(code);
  return t ? t->longName : QStringLiteral("!!!!!");
}

// ---- events ----

TMFEvent::TMFEvent(const char* code, int maskBit, Icon icon, unsigned holds, bool folds)
    : m_code(tmfPackCode(code, static_cast<int>(qstrlen(code)))), m_maskBit(maskBit), m_icon(icon), m_holds(holds),
      m_folds(folds) {}

TMFEvent::~TMFEvent() = default;

QString TMFEvent::iconName() const {
  switch (m_icon) {
    case ErrorIcon: return QStringLiteral("svi_error_xpm");
    case InfoIcon: return QStringLiteral("svi_info_xpm");
    default: return QStringLiteral("svi_warning_xpm");
  }
}

QString TMFEvent::iconFile() const {
  switch (m_icon) {
    case ErrorIcon: return QStringLiteral("svi_error.xpm");
    case InfoIcon: return QStringLiteral("svi_info.xpm");
    default: return QStringLiteral("svi_warning.xpm");
  }
}

void TMFEvent::report(const char* text) const {
  const QString message = tr("QObject", text);
  if (m_owner)
    m_owner->reportError(message);
  else
    reportTraceError(message, QStringLiteral("<tmf>"), 0, 0);
}

uint32_t TMFEvent::offset() const {
  if (holds(HoldsOffset)) return m_offset;
  report("No offset can be associated to this event");
  return 0;
}

uint64_t TMFEvent::address() const {
  if (holds(HoldsAddress)) return m_address;
  report("No address can be associated to this event");
  return 0;
}

uint64_t TMFEvent::blockAddress() const {
  if (holds(HoldsBlockAddress)) return m_blockAddress;
  report("No block address can be associated to this event");
  return 0;
}

uint64_t TMFEvent::size() const {
  if (holds(HoldsSize)) return m_size;
  report("No size can be associated to this event");
  return 0;
}

TMFBlock* TMFEvent::block() const {
  if (holds(HoldsBlock)) return m_block.get();
  report("No memory block can be associated to this event");
  return nullptr;
}

bool TMFEvent::setBlock(std::unique_ptr<TMFBlock>& block) {
  if (!holds(HoldsBlock)) {
    report("No memory block can be associated to this event");
    return false;
  }
  m_block = std::move(block);
  return true;
}

TMFCallStack* TMFEvent::callStack() const {
  if (holds(HoldsCallStack)) return m_stack.get();
  report("No alternate stack can be associated to this event");
  return nullptr;
}

bool TMFEvent::setCallStack(std::unique_ptr<TMFCallStack>& stack) {
  if (!holds(HoldsCallStack)) {
    report("No alternate stack can be associated to this event");
    return false;
  }
  m_stack = std::move(stack);
  return true;
}

std::vector<TMFFileDescriptor>* TMFEvent::fileDescriptors() const {
  if (holds(HoldsDescriptors)) return m_descriptors.get();
  report("No file descriptor list can be associated to this event");
  return nullptr;
}

bool TMFEvent::setFileDescriptors(std::unique_ptr<std::vector<TMFFileDescriptor>>& list) {
  if (!holds(HoldsDescriptors)) {
    report("No file descriptor list can be associated to this event");
    return false;
  }
  m_descriptors = std::move(list);
  return true;
}

uint32_t TMFEvent::signal() const {
  if (holds(HoldsSignal)) return m_signal;
  report("No signal can be associated to this event");
  return 0;
}

bool TMFEvent::equals(const TMFEvent& other) const {
  if (m_code != other.m_code || !m_folds) return false;
  if (holds(HoldsAddress) && m_address != other.m_address) return false;
  if (holds(HoldsBlockAddress) && m_blockAddress != other.m_blockAddress) return false;
  if (holds(HoldsSize) && m_size != other.m_size) return false;
  if (holds(HoldsOffset) && m_offset != other.m_offset) return false;
  if (holds(HoldsCallStack) && !equalPointees(m_stack.get(), other.m_stack.get())) return false;
  if (holds(HoldsBlock) && !equalPointees(m_block.get(), other.m_block.get())) return false;
  return true;
}

TMFEventFFM::TMFEventFFM() : TMFEvent("FFM", 0, ErrorIcon, HoldsAddress | HoldsCallStack | HoldsBlock, true) {}
TMFEventFIM::TMFEventFIM() : TMFEvent("FIM", 1, ErrorIcon, HoldsAddress | HoldsCallStack | HoldsBlock, true) {}
TMFEventFUM::TMFEventFUM() : TMFEvent("FUM", 2, ErrorIcon, HoldsAddress | HoldsCallStack, true) {}
TMFEventMAF::TMFEventMAF() : TMFEvent("MAF", 3, ErrorIcon, HoldsSize | HoldsCallStack, true) {}
TMFEventABWL::TMFEventABWL()
    : TMFEvent("ABWL", 4, ErrorIcon, HoldsAddress | HoldsBlockAddress | HoldsBlock, true) {}
TMFEventFMWL::TMFEventFMWL() : TMFEvent("FMWL", 5, ErrorIcon, HoldsOffset | HoldsCallStack | HoldsBlock, true) {}
TMFEventMIU::TMFEventMIU() : TMFBlockEvent("MIU", 6, WarningIcon, HoldsBlock, true) {}
TMFEventMLK::TMFEventMLK() : TMFBlockEvent("MLK", 7, WarningIcon, HoldsBlock, true) {}
TMFEventMPK::TMFEventMPK() : TMFBlockEvent("MPK", 8, WarningIcon, HoldsBlock, true) {}
TMFEventFIU::TMFEventFIU() : TMFEvent("FIU", 9, InfoIcon, HoldsDescriptors, false) {}
TMFEventSIG::TMFEventSIG() : TMFEvent("SIG", 10, WarningIcon, HoldsSignal | HoldsCallStack, false) {}
TMFEventCHK::TMFEventCHK() : TMFEvent("CHK", 11, InfoIcon, HoldsCallStack, false) {}
TMFEventCOR::TMFEventCOR() : TMFEvent("COR", 12, ErrorIcon, HoldsCallStack, false) {}

QString TMFEventSIG::longName() const {
  const QString number = QString::number(signal());
  if (handlerName().isNull()) return tr("TMEvent", "Signal %1 received").arg(number);
  return tr("TMEvent", "Signal %1 received, handled by %2").arg(number, handlerName());
}

std::unique_ptr<TMFEvent> tmfCreateEvent(uint32_t code) {
  switch (code) {
    case 'F' << 16 | 'F' << 8 | 'M': return std::make_unique<TMFEventFFM>();
    case 'F' << 16 | 'I' << 8 | 'M': return std::make_unique<TMFEventFIM>();
    case 'F' << 16 | 'U' << 8 | 'M': return std::make_unique<TMFEventFUM>();
    case 'M' << 16 | 'A' << 8 | 'F': return std::make_unique<TMFEventMAF>();
    case 'A' << 24 | 'B' << 16 | 'W' << 8 | 'L': return std::make_unique<TMFEventABWL>();
    case 'F' << 24 | 'M' << 16 | 'W' << 8 | 'L': return std::make_unique<TMFEventFMWL>();
    case 'M' << 16 | 'I' << 8 | 'U': return std::make_unique<TMFEventMIU>();
    case 'M' << 16 | 'L' << 8 | 'K': return std::make_unique<TMFEventMLK>();
    case 'M' << 16 | 'P' << 8 | 'K': return std::make_unique<TMFEventMPK>();
    case 'F' << 16 | 'I' << 8 | 'U': return std::make_unique<TMFEventFIU>();
    case 'S' << 16 | 'I' << 8 | 'G': return std::make_unique<TMFEventSIG>();
    case 'C' << 16 | 'H' << 8 | 'K': return std::make_unique<TMFEventCHK>();
    case 'C' << 16 | 'O' << 8 | 'R': return std::make_unique<TMFEventCOR>();
    default: return nullptr;
  }
}

// ---- summaries ----

namespace {

QString countText(const char* context, uint64_t n, const char* none, const char* one, const char* more,
                  const char* comment) {
  const char* text = n == 0 ? none : n == 1 ? one : more;
  if (!text) return QString();
  QString t = QLatin1Char(' ') + tr(context, text, n > 1 ? comment : nullptr);
  return n > 1 ? t.arg(n) : t;
}

}  // namespace

QString TMFBlocksSummary::title() const { return tr("TMFBlocksSummary", "Blocks Summary", "Title for graphics"); }
QString TMFBlocksSummary::unitName() const { return tr("TMFBlocksSummary", "Blocks", "Unity name"); }
QString TMFBlocksSummary::allocatedText() const {
  return countText("TMFBlocksSummary", allocated, "No blocks were allocated", "One block was allocated",
                   "A Total of %1 blocks were allocated", "%1 is the number of blocks allocated (%1>1)");
}
QString TMFBlocksSummary::notFreedText() const {
  return countText("TMFBlocksSummary", notFreed, "No blocks were not freed", "One block was not freed",
                   "%1 blocks were not freed", "%1 is the number of block not freed (%1>1)");
}
QString TMFBlocksSummary::maximumText() const {
  return countText("TMFBlocksSummary", maximum, nullptr, "A maximum of one block was allocated at the same time",
                   "A maximum of %1 blocks were allocated at the same time", "%1 is the number of blocks (%1>1)");
}

QString TMFBytesSummary::title() const { return tr("TMFBytesSummary", "Bytes Summary", "Title for graphics"); }
QString TMFBytesSummary::unitName() const { return tr("TMFBytesSummary", "Bytes", "Unity name"); }
QString TMFBytesSummary::allocatedText() const {
  return countText("TMFBytesSummary", allocated, "No bytes were allocated", "One byte was allocated",
                   "A Total of %1 bytes were allocated", "%1 is the bytes amount (%1>1)");
}
QString TMFBytesSummary::notFreedText() const {
  return countText("TMFBytesSummary", notFreed, "No byte were not freed", "One byte was not freed",
                   "%1 bytes were not freed", "%1 is the number of block not freed (%1>1)");
}
QString TMFBytesSummary::maximumText() const {
  return countText("TMFBytesSummary", maximum, nullptr, "A maximum of one byte was allocated at the same time",
                   "A maximum of %1 bytes were allocated at the same time", "%1 is the bytes amount (%1>1)");
}

// ---- Java rows ----

TMFObject::TMFObject(TDFMessageModel* classModel, uint32_t key, uint32_t check, uint32_t kind, uint32_t size)
    : m_class(classModel), m_key(key), m_check(check), m_kind(kind), m_size(size) {
  static const char* const arrays[] = {"boolean[]", "byte[]", "char[]", "short[]",
                                       "int[]",     "long[]", "float[]", "double[]"};
  if (classModel)
    m_className = classModel->name();
  else if (kind >= 3 && kind <= 10)
    m_className = QString::fromLatin1(arrays[kind - 3]);
  else
    m_className = QStringLiteral("unknown class");
}

bool TMFObject::equals(const TMFObject& other) const {
  return m_key == other.m_key && m_check == other.m_check && m_kind == other.m_kind;
}

int TMFObject::compare(const TMFObject& a, const TMFObject& b, int column) {
  switch (column) {
    case 0: return orderText(a.m_className, b.m_className);
    case 1: return order(a.m_amount, b.m_amount);
    default: return order(a.m_size, b.m_size);
  }
}

TMFMethodCall::TMFMethodCall(TDFMessageModel* method, uint32_t key, uint32_t check, uint32_t messageId)
    : m_method(method), m_key(key), m_check(check), m_messageId(messageId) {
  m_name = method ? method->name() : tr("TMF", "no name");
}

void TMFMethodCall::addObject(TMFObject* object) {
  m_objects.append(object);
  referencedObjects += object->amount();
  referencedBytes += object->size();
}

bool TMFMethodCall::equals(const TMFMethodCall& other) const {
  return m_key == other.m_key && m_check == other.m_check && m_messageId == other.m_messageId;
}

int TMFMethodCall::compare(const TMFMethodCall& a, const TMFMethodCall& b, int column) {
  switch (column) {
    case 0: return orderText(a.m_name, b.m_name);
    case 1: return order(a.allocatedObjects, b.allocatedObjects);
    case 2: return order(a.allocatedBytes, b.allocatedBytes);
    case 3: return order(a.ldObjects ? a.ldObjects : a.allocatedObjects, b.ldObjects ? b.ldObjects : b.allocatedObjects);
    case 4: return order(a.ldBytes ? a.ldBytes : a.allocatedBytes, b.ldBytes ? b.ldBytes : b.allocatedBytes);
    case 5: return order(a.referencedObjects, b.referencedObjects);
    case 6: return order(a.referencedBytes, b.referencedBytes);
    case 7: case 9: return order(a.difference1, b.difference1);
    case 8: case 10: return order(a.difference2, b.difference2);
    default: return 0;
  }
}

template <class Row>
void TMFSortedList<Row>::sort(int column, bool ascending) {
  m_column = column;
  m_ascending = ascending;
  std::stable_sort(m_rows.begin(), m_rows.end(), [&](const Row* a, const Row* b) {
    int c = Row::compare(*a, *b, column);
    return ascending ? c < 0 : c > 0;
  });
}

template <class Row>
std::unique_ptr<TMFSortedList<Row>> TMFSortedList<Row>::sortedCopy(int column, bool ascending,
                                                                    bool includeHidden) const {
  auto copy = std::make_unique<TMFSortedList<Row>>(false);
  for (Row* r : m_rows)
    if (includeHidden || !r->hidden) copy->append(r);
  copy->sort(column, ascending);
  return copy;
}

template class TMFSortedList<TMFObject>;
template class TMFSortedList<TMFMethodCall>;

TMFSnapshot::TMFSnapshot(const QString& firstText, const QString& date, uint32_t time, TMFSnapshot* previous)
    : m_firstText(firstText), m_date(date), m_time(time), m_previous(previous) {}

QString TMFSnapshot::name() const {
  return tr("TMF", "Snapshot %1 ms", "%1 is the time from date").arg(m_time);
}

// ---- tests ----

TMFTest::TMFTest(const QString& name, const QString& runDate) : m_name(name), m_runDate(runDate) {}

TMFTest::~TMFTest() = default;

bool TMFTest::addEvent(std::unique_ptr<TMFEvent> event) {
  if (m_cancelled || outsidePage()) {
    ++m_handedOver;
    return false;
  }
  ++m_handedOver;
  const uint32_t code = event->code();
  const bool leak = code == tmfPackCode("MLK", 3) || code == tmfPackCode("MPK", 3);
  if (!leak) {
    for (auto& kept : m_events) {
      if (kept->equals(*event)) {
        kept->addOccurrence();
        return true;
      }
    }
    m_events.push_back(std::move(event));
    return true;
  }
  ++m_leakEvents;
  TMFBlock* block = event->block();
  m_leakedBytes += block ? block->size() : 0;
  if (!block) {
    const QString text = tr("TMF", "No block associated to this event");
    if (event->owner())
      event->owner()->reportError(text);
    else
      reportTraceError(text, QStringLiteral("<tmf>"), 0, 0);
    return true;
  }
  for (auto& kept : m_leaks) {
    if (kept->equals(*event)) {
      kept->addOccurrence();
      return true;
    }
  }
  auto at = std::find_if(m_leaks.begin(), m_leaks.end(),
                         [&](const std::unique_ptr<TMFEvent>& l) { return l->block()->size() < block->size(); });
  m_leaks.insert(at, std::move(event));
  ++m_distinctLeaks;
  return true;
}

QString TMFTest::leakSummaryText() {
  if (m_leakedBytes == 0)
    m_leakSummary = tr("TMF", "No Memory Leak detected");
  else if (m_leakedBytes == 1)
    m_leakSummary = tr("TMF", "one Leaked byte in one block");
  else if (m_leakEvents < 2)
    m_leakSummary = tr("TMF", "%1 Leaked bytes in one block", "%1 is a number > 1").arg(m_leakedBytes);
  else
    m_leakSummary = tr("TMF", "%1 Leaked bytes in %2 blocks", "%1 and %2 are numbers > 1")
                        .arg(m_leakedBytes)
                        .arg(m_leakEvents);
  return m_leakSummary;
}

void TMFTest::clearForReload() {
  m_snapshots.clear();
  m_events.clear();
  m_leaks.clear();
  m_checked = true;
  m_leakEvents = m_leakedBytes = m_distinctLeaks = 0;
  m_leakSummary = QString();
  m_blocks.allocated = m_blocks.notFreed = m_blocks.maximum = 0;
  m_bytes.allocated = m_bytes.notFreed = m_bytes.maximum = 0;
  blocksSummaryPresent = bytesSummaryPresent = false;
  exitCode = 0;
  exitCodePresent = false;
  staticTraceMissing = false;
  m_cancelled = false;
  m_handedOver = 0;
}

void TMFTest::clearComparisonMarks() {
  for (auto& s : m_snapshots) s->compareMark = false;
}

// Reading one unit of a memory-profiling result file into the model.
#include "tmf.h"

#include "javasig.h"
#include "profparse.h"
#include "tdfmessages.h"
#include "tdfobjects.h"

#include <QCoreApplication>
#include <QIODevice>

namespace {

// Shared by the units of one load.
int g_testCounter = 1;
QString g_lastNode;

QString tr(const char* text, const char* comment = nullptr) {
  return QCoreApplication::translate("TMF", text, comment);
}

const char JAVA_MARKER[] = "-xJxAxVxAx-";

uint32_t code(const char* text) {
  return tmfPackCode(text, static_cast<int>(qstrlen(text)));
}

}  // namespace

TMF::TMF(const TDFBlockList* blocks) : ProfFieldReader("TMF"), m_blocks(blocks) {}

TMF::~TMF() = default;

void TMF::resetShared() {
  g_testCounter = 1;
  g_lastNode = QString();
}

void TMF::setSource(const QString& fileName, uint32_t line, QIODevice* file) {
  if (fileName.isNull()) return;
  m_fileName = fileName;
  m_line = m_startLine = line;
  m_file = file;
}

void TMF::reportError(const QString& text) const {
  reportTraceError(text, m_fileName.isEmpty() ? QStringLiteral("<tmf>") : m_fileName, static_cast<int>(m_line), 0);
}

void TMF::reportWarning(const QString& text) const {
  reportTraceWarning(text, m_fileName.isEmpty() ? QStringLiteral("<tmf>") : m_fileName, static_cast<int>(m_line), 0);
}

bool TMF::readReference(ProfCursor& c, TDFDefinitionBlock** block, bool* zero, uint32_t* key, uint32_t* check) {
  uint32_t numbers[2] = {0, 0};
  *block = nullptr;
  if (!readNumber(c, numbers[0]) || !readNumber(c, numbers[1])) return false;
  if (key) *key = numbers[0];
  if (check) *check = numbers[1];
  if (zero) *zero = numbers[0] == 0 && numbers[1] == 0;
  if (zero && *zero) return true;
  *block = m_blocks ? m_blocks->findDefinitionBlock(numbers, 2) : nullptr;
  m_block = *block;
  return true;
}

QString TMF::nodeSuffix(bool always) {
  const QString unit = m_unitName.isNull() ? tr("<no node name>") : m_unitName;
  const bool differs = g_lastNode.isNull() || g_lastNode != unit;
  if (differs) g_lastNode = unit;
  return differs || always ? QStringLiteral(" (") + g_lastNode + QLatin1Char(')') : QString();
}

void TMF::handOver() {
  if (m_test) m_test->addEvent(std::move(m_pending));
  m_pending.reset();
  // The call stack belonged to the event: frames after it have nowhere to go.
  m_stack = nullptr;
}

void TMF::closeJavaRows() {
  if (m_method && m_object) m_method->addObject(m_object.release());
  m_object.reset();
}

void TMF::parseLine(const QByteArray& line, bool reloading) {
  ++m_line;
  ProfCursor c(line.constData(), line.constData() + line.size());
  char op[2];
  c.readOpcode(op);
  const int opcode = (static_cast<unsigned char>(op[0]) << 8) | static_cast<unsigned char>(op[1]);
  if (!op[0] || !op[1] || op[0] != 'P') {
    reportError(tr("... tmf unknown opcode"));
    return;
  }
  switch (opcode) {
    case 'P' << 8 | 'U':
      if (reloading) endReload();
      else recPU(c);
      return;
    case 'P' << 8 | 'T':
      if (reloading) endReload();
      else recPT(c);
      return;
    case 'P' << 8 | 'V':
      if (reloading) endReload();
      else recPV(c);
      return;
    case 'P' << 8 | 'S': recPS(c, false); return;
    case 'P' << 8 | 'Y': recPS(c, true); return;
    case 'P' << 8 | 'X': recPX(c); return;
    case 'P' << 8 | 'E': recPE(c); return;
    case 'P' << 8 | 'B': recPB(c); return;
    case 'P' << 8 | 'F': recPF(c); return;
    case 'P' << 8 | 'O': recPO(c); return;
    case 'P' << 8 | 'P': recPP(c); return;
    case 'P' << 8 | 'C': recPC(c); return;
    case 'P' << 8 | 'D': recPD(c); return;
    case 'P' << 8 | 'G': recPG(c); return;
    default: reportError(tr("... tmf unknown opcode"));
  }
}

void TMF::endReload() {
  if (m_pending && m_test) handOver();
  m_test = nullptr;
}

void TMF::recPU(ProfCursor& c) {
  c.skipBlanks();
  QString first = c.readString();
  if (first.startsWith(QLatin1String(JAVA_MARKER))) {
    m_java = true;
    c.skipBlanks();
    m_unitName = c.readString();
  } else {
    m_unitName = first;
  }
}

void TMF::recPT(ProfCursor& c) {
  if (m_pending) {
    if (!m_test) {
      reportError(tr("Event associated to no test (PE)"));
      return;
    }
    handOver();
  }
  QString name, date;
  auto lineGoesOn = [&] { return !c.atEnd() && c.peek() != '\r' && c.peek() != '\n'; };
  if (lineGoesOn()) {
    c.skipBlanks();
    name = c.readString();
  }
  if (lineGoesOn()) {
    c.skipBlanks();
    date = c.readString();
  }
  if (name.isNull()) name = tr("Test #%1", "%1 is the test counter").arg(g_testCounter);
  name += nodeSuffix(false);
  ++g_testCounter;
  auto test = std::make_unique<TMFTest>(name, date);
  test->filePosition = m_file ? m_file->pos() : 0;
  test->setOwner(this);
  m_test = test.get();
  m_tests.push_back(std::move(test));
}

void TMF::recPV(ProfCursor& c) {
  // A pending event belongs to the test before, as at a PT record.
  if (m_pending) {
    if (!m_test) {
      reportError(tr("Event associated to no test (PE)"));
      return;
    }
    handOver();
  }
  closeJavaRows();
  m_snapshot = nullptr;
  m_method = nullptr;
  m_objectStack = nullptr;
  m_block = nullptr;
  TDFDefinitionBlock* block = nullptr;
  bool zero = false;
  QString name;
  uint32_t id = 0, counter = 0;
  if (!readReference(c, &block, &zero, nullptr, nullptr)) return;
  if (!zero) {
    if (!block) return reportError(tr("tsf not found on PV line"));
    if (!readNumber(c, id)) return reportError(tr("test msg not found on PV line"));
    TDFMessageModel* message = block->findMessageModel(id);
    if (!message)
      return reportError(tr("message id (%1) doesn't match any one in current tsf...").arg(id));
    name = javaMethodText(message->name());
  } else {
    name = tr("Test #%1", "%1 is the test counter").arg(g_testCounter);
    if (!readNumber(c, id)) return reportError(tr("test msg not found on PV line"));
  }
  if (!readNumber(c, counter)) return reportError(tr("test count not found on PV line"));
  name += nodeSuffix(true);
  auto test = std::make_unique<TMFTest>(name, QString());
  test->setJava(true);
  test->filePosition = m_file ? m_file->pos() : 0;
  test->setOwner(this);
  m_test = test.get();
  m_tests.push_back(std::move(test));
  ++g_testCounter;
}

void TMF::recPS(ProfCursor& c, bool bytes) {
  if (!m_test)
    return reportError(bytes ? tr("block summary associated to no test (PY)") : tr("block summary associated to no test (PS)"));
  uint64_t v[3];
  for (uint64_t& x : v)
    if (!readLong(c, x)) return;
  TMFSummary& s = bytes ? static_cast<TMFSummary&>(m_test->bytesSummary()) : m_test->blocksSummary();
  s.allocated = v[0];
  s.notFreed = v[1];
  s.maximum = v[2];
  (bytes ? m_test->bytesSummaryPresent : m_test->blocksSummaryPresent) = true;
}

void TMF::recPX(ProfCursor& c) {
  if (!m_test) return reportError(tr("Exit code associated to no test (PX)"));
  uint32_t value = 0;
  c.skipBlanks();
  // A value that does not fit 32 bits is refused, not wrapped.
  if (!c.readDecimal(value)) return reportError(tr("bad decimal number"));
  m_test->exitCode = value;
  m_test->exitCodePresent = true;
}

void TMF::recPE(ProfCursor& c) {
  if (m_pending) {
    if (!m_test) return reportError(tr("event associated to no test (PE)"));
    handOver();
  }
  m_stack = nullptr;
  c.skipBlanks();
  char text[4];
  int length = 0;
  while (length < 3 && !c.atEnd()) {
    text[length++] = c.peek();
    c.advance();
  }
  const unsigned char fourth = static_cast<unsigned char>(c.peek());
  if (length == 3 && fourth >= 0x42 && fourth <= 0x7F) {
    text[length++] = static_cast<char>(fourth);
    c.advance();
  }
  const uint32_t packed = tmfPackCode(text, length);
  std::unique_ptr<TMFEvent> event = tmfCreateEvent(packed);
  if (!event) return reportError(tr("unknown code event on PE line"));
  uint64_t a = 0, b = 0;
  uint32_t n = 0;
  if (packed == code("MIU")) {
    c.skipBlanks();
    if (!c.atEnd() && !readNumber(c, n)) return;
    event->setSegmentKind(n);
  } else if (packed == code("SIG")) {
    if (!readNumber(c, n)) return;
    event->setSignal(n);
    if (!c.atEnd() && c.peek() != '\r' && c.peek() != '\n') {
      c.skipBlanks();
      event->setHandlerName(c.readString());
    }
  } else if (packed == code("ABWL")) {
    if (!readLong(c, a) || !readLong(c, b)) return;
    event->setBlockAddress(a);
    event->setAddress(b);
  } else if (packed == code("FMWL")) {
    if (!readNumber(c, n)) return;
    event->setOffset(n);
  } else if (packed == code("MAF")) {
    if (!readLong(c, a)) return;
    event->setSize(a);
  } else if (packed == code("FFM") || packed == code("FIM") || packed == code("FUM")) {
    if (!readLong(c, a)) return;
    event->setAddress(a);
  }
  if (event->holds(TMFEvent::HoldsCallStack)) {
    auto stack = std::make_unique<TMFCallStack>();
    m_stack = stack.get();
    event->setCallStack(stack);
  }
  if (event->holds(TMFEvent::HoldsDescriptors)) {
    auto list = std::make_unique<std::vector<TMFFileDescriptor>>();
    event->setFileDescriptors(list);
  }
  event->setOwner(this);
  m_pending = std::move(event);
}

void TMF::recPB(ProfCursor& c) {
  if (!m_pending) return reportError(tr("block associated to no event (PB)"));
  auto block = std::make_unique<TMFBlock>();
  TMFBlock* taken = block.get();
  if (!m_pending->setBlock(block)) return;
  m_stack = nullptr;
  uint64_t size = 0;
  if (!readLong(c, size)) return;
  taken->setSize(size);
  m_stack = taken->createCallStack();
}

void TMF::recPF(ProfCursor& c) {
  if (m_pending && (!m_test || m_test->outsidePage())) return;
  if (!m_stack) return reportError(tr("function associated to no call stack (PF)"));
  TDFDefinitionBlock* block = nullptr;
  if (!readReference(c, &block, nullptr, nullptr, nullptr)) return;
  if (!block) {
    if (m_test) m_test->staticTraceMissing = true;
    return reportWarning(QStringLiteral("tsf not found on PF line"));
  }
  uint32_t id = 0, field = 0;
  if (!readNumber(c, id) || !readNumber(c, field)) return;
  TDFMessageModel* message = block->findMessageModel(id);
  if (!message) {
    if (m_test) m_test->staticTraceMissing = true;
    return reportError(tr("message id (%1) doesn't match any one in current tsf...").arg(id));
  }
  if (field & 0x80000000u)
    m_stack->append(TMFFrame(message, 0, block->findText(field & 0x7FFFFFFFu)));
  else
    m_stack->append(TMFFrame(message, field, nullptr));
}

void TMF::recPO(ProfCursor& c) {
  std::vector<TMFFileDescriptor>* list = m_pending ? m_pending->fileDescriptors() : nullptr;
  if (!list) return reportError(tr("file descriptor associated to no FIU event (PO)"));
  uint32_t fd = 0, status = 0;
  if (!readNumber(c, fd) || !readNumber(c, status)) return;
  if (status > 1) return reportError(tr("bad status on PO line"));
  list->push_back(TMFFileDescriptor{fd, status == 1});
}

void TMF::recPP(ProfCursor& c) {
  closeJavaRows();
  m_method = nullptr;
  m_objectStack = nullptr;
  c.skipBlanks();
  const QString first = c.readString();
  c.skipBlanks();
  const QString date = c.readString();
  uint32_t time = 0;
  if (!readNumber(c, time)) return;
  if (!m_test) return reportError(tr("Snapshot associated to no test (PP)"));
  TMFSnapshot* previous = m_snapshot;
  if (!previous && !m_tests.empty() && !m_tests.back()->snapshots().empty())
    previous = m_tests.back()->snapshots().back().get();
  if (previous && previous->methods().rows().empty()) previous = previous->previous();
  auto snapshot = std::make_unique<TMFSnapshot>(first, date, time, previous);
  m_snapshot = snapshot.get();
  m_test->appendSnapshot(std::move(snapshot));
  m_test->setRunDate(date);
}

void TMF::recPC(ProfCursor& c) {
  closeJavaRows();
  m_method = nullptr;
  m_objectStack = nullptr;
  m_block = nullptr;
  TDFDefinitionBlock* block = nullptr;
  bool zero = false;
  uint32_t key = 0, check = 0, id = 0;
  if (!readReference(c, &block, &zero, &key, &check)) return;
  if (!zero && !block) return reportError(tr("tsf not found on PC line"));
  if (!readNumber(c, id)) return reportError(tr("test msg not found on PC line"));
  TDFMessageModel* message = block ? block->findMessageModel(id) : nullptr;
  if (block && !message) return reportError(tr("message id (%1) doesn't match any one in current tsf...").arg(id));
  uint32_t figures[5];
  static const char* const missing[5] = {"calls not found on PC line", "total object not found on PC line",
                                         "length objects not found on PC line", "ld bytes not found on PC line",
                                         "td bytes not found on PC line"};
  for (int i = 0; i < 5; ++i) {
    const bool ok = (i == 2 || i == 4) ? readPair(c, figures[i]) : readNumber(c, figures[i]);
    if (!ok) return reportError(tr(missing[i]));
  }
  if (!m_snapshot) return reportError(tr("Method call associated to no snapshot (PC)"));
  auto* row = new TMFMethodCall(message, key, check, id);
  row->calls = figures[0];
  row->allocatedObjects = figures[1];
  row->allocatedBytes = figures[2];
  row->ldObjects = figures[3];
  row->ldBytes = figures[4];
  m_method = row;
  m_snapshot->setNotEmpty();
  m_snapshot->methods().append(row);
}

void TMF::recPD(ProfCursor& c) {
  closeJavaRows();
  m_objectStack = nullptr;
  m_block = nullptr;
  TDFDefinitionBlock* block = nullptr;
  bool zero = false;
  uint32_t key = 0, check = 0;
  if (!readReference(c, &block, &zero, &key, &check)) return;
  TDFMessageModel* classModel = nullptr;
  if (!zero) {
    if (!block) return reportError(tr("tsf not found on PD line"));
    classModel = block->findMessageModel(4);
    if (!classModel) return reportError(tr("message id (%1) doesn't match any one in current tsf...").arg(4));
  }
  uint32_t kind = 0, size = 0, amount = 0;
  if (!readNumber(c, kind)) return reportError(tr("kind of object not found on PD line"));
  if (!readNumber(c, size)) return reportError(tr("size of object not found on PD line"));
  if (!readNumber(c, amount)) return reportError(tr("amount of object not found on PD line"));
  if (!m_method) return reportError(tr("Objects without method call on line PD"));
  m_object = std::make_unique<TMFObject>(classModel, key, check, kind, size);
  m_object->setAmount(amount);
  m_objectStack = m_object->callStack();
}

void TMF::recPG(ProfCursor& c) {
  m_block = nullptr;
  TDFDefinitionBlock* block = nullptr;
  if (!readReference(c, &block, nullptr, nullptr, nullptr)) return;
  if (!block) return reportError(tr("tsf not found on PG line"));
  uint32_t id = 0;
  if (!readNumber(c, id)) return reportError(tr("msg not found on PG line"));
  TDFMessageModel* message = block->findMessageModel(id);
  if (!message) return reportError(tr("message id (%1) doesn't match any one in current tsf...").arg(id));
  if (!m_objectStack) return reportError(tr("Stack without object PG"));
  m_objectStack->append(TMFFrame(message, 0, nullptr));
}

void TMF::finish(bool cancelled) {
  if (m_test) m_test->setLoadingCancelled(cancelled);
  if (m_pending) {
    if (!m_test) reportError(tr("Event associated to no test (PE)"));
    handOver();
  }
  if (!cancelled) closeJavaRows();
}

void TMF::prepareReload(TMFTest* test) {
  test->clearForReload();
  m_pending.reset();
  m_stack = nullptr;
  m_test = test;
  m_line = m_startLine;
}

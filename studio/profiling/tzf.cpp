// Reading one data set of a performance-profiling result file, and its model.
#include "tzf.h"

#include "profparse.h"
#include "tdfmessages.h"
#include "tdfobjects.h"

#include <QCoreApplication>

#include <algorithm>
#include <compare>

namespace {

int g_testCounter = 1;
QString g_lastNode;

QString tr(const char* text, const char* comment = nullptr) {
  return QCoreApplication::translate("TZF", text, comment);
}

template <class T>
int threeWay(T a, T b) {
  auto c = a <=> b;
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace

// ---- routine records and lists ----

QString TZFRoutine::fileName() const {
  if (!definition || !definition->block() || !definition->block()->source()) return QString();
  return definition->block()->source()->fileName;
}

uint32_t TZFRoutine::line() const {
  return definition ? definition->linkLine() : 0;
}

TZFSortedList::TZFSortedList(const TZFSortedList& source, TZFSortOrder order, bool includeHidden)
    : m_owns(false), m_order(order) {
  for (TZFRoutine* r : source.m_records) {
    if (!includeHidden && r->hidden) continue;
    m_records.push_back(r);
    if (!r->hidden && r->hasMin()) m_hasMinMax = true;
  }
}

TZFSortedList::~TZFSortedList() {
  if (m_owns)
    for (TZFRoutine* r : m_records) delete r;
}

void TZFSortedList::append(TZFRoutine* r) {
  m_records.push_back(r);
  if (r->hasMin()) m_hasMinMax = true;
}

TZFRoutine* TZFSortedList::find(const TDFMessageModel* definition) const {
  for (TZFRoutine* r : m_records)
    if (r->definition == definition) return r;
  return nullptr;
}

int TZFSortedList::compare(const TZFRoutine& a, const TZFRoutine& b, int key) {
  switch (key) {
    case 0: {
      int c = threeWay(a.fileName().toLocal8Bit().compare(b.fileName().toLocal8Bit()), 0);
      return c ? c : threeWay(a.line(), b.line());
    }
    case 1: return threeWay(a.fileName().toLocal8Bit().compare(b.fileName().toLocal8Bit()), 0);
    case 2: return threeWay(a.calls, b.calls);
    case 3: case 5: return threeWay(a.fTime, b.fTime);
    case 4: case 6: return threeWay(a.fdTime, b.fdTime);
    case 7: return threeWay(average(a), average(b));
    case 8: return threeWay(a.min, b.min);
    case 9: return threeWay(a.max, b.max);
    default: return 0;
  }
}

void TZFSortedList::sort() {
  const int key = m_order.key;
  // Names from A to Z, figures from the largest, unless up reverses them.
  const bool reverse = key >= 2 ? !m_order.up : m_order.up;
  std::stable_sort(m_records.begin(), m_records.end(), [&](const TZFRoutine* a, const TZFRoutine* b) {
    int c = compare(*a, *b, key);
    return reverse ? c > 0 : c < 0;
  });
  for (TZFRoutine* r : m_records)
    if (r->hasMin()) m_hasMinMax = true;
}

// ---- percentages ----

TZFPercent percent(uint64_t value, uint64_t total) {
  TZFPercent p;
  if (total == 0) return p;
  // 128 bits: value × 100 and the remainder × 10000 overflow 64 bits for large totals.
  using wide = unsigned __int128;
  const wide v = static_cast<wide>(value) * 100;
  wide whole = v / total;
  const wide r = v % total;
  wide t = r * 10000 / total + 49;
  if (t >= 10000) {
    whole += 1;
    t -= 10000;
  }
  p.whole = static_cast<uint64_t>(whole);
  p.hundredths = static_cast<uint64_t>(t / 100);
  if (v != 0 && p.whole == 0 && p.hundredths == 0) {
    p.hundredths = 1;
    p.mark = 1;
  } else if (v != static_cast<wide>(total) * 100 && p.whole == 100 && p.hundredths == 0) {
    p.whole = 99;
    p.hundredths = 99;
    p.mark = 2;
  }
  return p;
}

QString TZFPercent::text() const {
  const char* prefix = mark == 1 ? "<" : mark == 2 ? ">" : "";
  return QString::asprintf("%s%llu.%02llu", prefix, static_cast<unsigned long long>(whole),
                           static_cast<unsigned long long>(hundredths));
}

uint64_t average(const TZFRoutine& routine) {
  return routine.calls ? routine.fTime / routine.calls : 0;
}

// ---- the reader ----

TZF::TZF(const TDFBlockList* blocks) : ProfFieldReader("TZF"), m_blocks(blocks) {}

TZF::~TZF() = default;

void TZF::resetShared() {
  g_testCounter = 1;
  g_lastNode = QString();
}

void TZF::setFileName(const QString& name, uint32_t line) {
  if (name.isNull()) return;
  m_fileName = name;
  m_line = line;
}

void TZF::report(const QString& text) const {
  reportTraceError(text, m_fileName, static_cast<int>(m_line), 0);
}

void TZF::reportFieldError(const QString& text) const {
  report(text);
}

void TZF::warn(const QString& text) const {
  reportTraceWarning(text, m_fileName, static_cast<int>(m_line), 0);
}

TZFRoutine* TZF::parseLine(const QByteArray& line) {
  ++m_line;
  ProfCursor c(line.constData(), line.constData() + line.size());
  char op[2];
  c.readOpcode(op);
  if (op[0] == 'Q') {
    switch (op[1]) {
      case 'U': recQU(c); return nullptr;
      case 'T': recQT(c); return nullptr;
      case 'D': recQD(c); return nullptr;
      case 'S': recQS(c); return nullptr;
      case 'F': return recQF(c);
      default: break;
    }
  }
  report(tr("unknown opcode"));
  return nullptr;
}

void TZF::recQU(ProfCursor& c) {
  c.skipBlanks();
  m_unit = c.readString();
  c.skipBlanks();
  m_node = c.readString();
}

void TZF::recQT(ProfCursor& c) {
  QString name;
  if (!c.atEnd() && c.peek() != '\r' && c.peek() != '\n') {
    c.skipBlanks();
    name = c.readString();
  }
  if (name.isNull()) name = tr("Test #%1", "%1 is a counter").arg(g_testCounter);
  const QString node = m_node.isNull() ? tr("<no node name>") : m_node;
  if (g_lastNode.isNull() || g_lastNode != node) {
    g_lastNode = node;
    name += QStringLiteral(" (") + node + QLatin1Char(')');
  }
  ++g_testCounter;
  m_tests.push_back(std::make_unique<TZFTest>(name, &m_order));
  m_test = m_tests.back().get();
}

void TZF::recQD(ProfCursor& c) {
  QString date;
  if (!c.atEnd() && c.peek() != '\r' && c.peek() != '\n') {
    c.skipBlanks();
    date = c.readString();
  }
  if (!m_test) return report(tr("no test to set date"));
  m_test->setDate(date);
}

void TZF::recQS(ProfCursor& c) {
  m_block = nullptr;
  uint32_t ids[10];
  int count = 0;
  for (;;) {
    c.skipBlanks();
    if (c.atEnd()) break;
    if (count == 10) return report(tr("internal error: sf_id overflow"));
    // A number that fails names no block.
    if (!readNumber(c, ids[count])) return;
    ++count;
  }
  m_block = m_blocks ? m_blocks->findDefinitionBlock(ids, count) : nullptr;
  if (m_block) return;
  if (m_test) m_test->staticFilesMissing = true;
  warn(tr("tsf not found (QS)"));
}

TZFRoutine* TZF::recQF(ProfCursor& c) {
  uint32_t id = 0, calls = 0;
  uint64_t f = 0, fd = 0, min = ~0ull, max = 0;
  if (!readNumber(c, id) || !readNumber(c, calls)) return nullptr;
  if (calls == 0) {
    report(tr("message id (%1) has been hit 0 times, it's ignored...").arg(id));
    return nullptr;
  }
  if (!readLong(c, f) || !readLong(c, fd)) return nullptr;
  if (!c.onlyBlanksLeft()) {
    if (!readLong(c, min)) return nullptr;
    if (!c.onlyBlanksLeft() && !readLong(c, max)) return nullptr;
  }
  if (!m_block) return nullptr;
  TDFMessageModel* definition = m_block->findMessageModel(id);
  if (!definition) {
    if (m_test) m_test->staticFilesMissing = true;
    report(tr("message id (%1) doesn't match any one in current tsf...").arg(id));
    return nullptr;
  }
  if (!m_test) {
    report(tr("no test for a routine"));
    return nullptr;
  }
  TZFRoutine* r = m_test->routines().find(definition);
  if (!r) {
    r = new TZFRoutine;
    r->definition = definition;
    m_test->routines().append(r);
  }
  r->calls += calls;
  r->fTime += f;
  r->fdTime += fd;
  r->min = std::min(r->min, min);
  r->max = std::max(r->max, max);
  m_test->total += f;
  m_total += f;
  return r;
}

void TZF::markCancelled() {
  if (m_test) m_test->cancelled = true;
}

// ---- derived views ----

void TZF::mergeTests() {
  m_merged = std::make_unique<TZFSortedList>(true);
  for (const auto& test : m_tests) {
    if (!test->enabled) continue;
    for (TZFRoutine* r : test->routines().records()) {
      TZFRoutine* m = m_merged->find(r->definition);
      if (!m) {
        m_merged->append(new TZFRoutine(*r));
        continue;
      }
      m->calls += r->calls;
      m->fTime += r->fTime;
      m->fdTime += r->fdTime;
      m->min = std::min(m->min, r->min);
      m->max = std::max(m->max, r->max);
    }
  }
}

std::unique_ptr<TZFSortedList> TZF::topRoutines(int limit) {
  m_total = 0;
  for (const auto& test : m_tests)
    if (test->enabled) m_total += test->total;
  if (m_total == 0) return nullptr;
  if (!m_merged) mergeTests();
  TZFSortedList sorted(*m_merged, TZFSortOrder{3, false}, true);
  sorted.sort();
  auto result = std::make_unique<TZFSortedList>(false, TZFSortOrder{3, false});
  int taken = 0;
  for (TZFRoutine* r : sorted.records()) {
    if (taken >= limit) break;
    if (taken > 0 && static_cast<unsigned __int128>(r->fTime) * 100 / m_total < 5) break;
    result->append(r);
    ++taken;
  }
  return result;
}

// The listing of the profiling models.
#include "profdump.h"

#include "tdfobjects.h"
#include "tmf.h"
#include "tzf.h"

namespace {

// A text in double quotes (a quote or a backslash escaped), "-" for the null text.
QString q(const QString& text) {
  if (text.isNull()) return QStringLiteral("-");
  QString t = text;
  t.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
  t.replace(QLatin1Char('"'), QLatin1String("\\\""));
  return QLatin1Char('"') + t + QLatin1Char('"');
}

QString hex(uint64_t v) {
  return QStringLiteral("0x") + QString::number(v, 16);
}

QString n(uint64_t v) {
  return QString::number(v);
}

QString frameLine(const TMFFrame& f) {
  const TDFMessageModel* m = f.function();
  QString line = QStringLiteral("frame ") + q(m->name());
  if (f.sourceReference()) return line + QStringLiteral(" ref=") + q(f.sourceReference()->name());
  const uint32_t first = m->linkLine();
  line += QStringLiteral(" line=");
  line += first == 0 || first == 0xFFFFFFFFu ? QStringLiteral("?") : n(static_cast<uint32_t>(first + f.lineOffset()));
  const QString file = m->block() && m->block()->source() ? m->block()->source()->fileName : QString();
  return line + QStringLiteral(" file=") + q(file);
}

void stackLines(QStringList& out, const TMFCallStack* stack, const QString& indent) {
  if (!stack) return;
  for (const TMFFrame& f : stack->frames()) out << indent + frameLine(f);
}

void blockLines(QStringList& out, const TMFBlock* block, const QString& indent) {
  if (!block) return;
  out << indent + QStringLiteral("block size=") + n(block->size());
  stackLines(out, block->callStack(), indent + QStringLiteral("  "));
}

void eventLines(QStringList& out, const char* what, const TMFEvent& e) {
  QString line = QStringLiteral("  ") + QLatin1String(what) + QLatin1Char(' ') + e.codeText() + QStringLiteral(" x") +
                 n(e.occurrences());
  if (e.holds(TMFEvent::HoldsAddress)) line += QStringLiteral(" address=") + hex(e.address());
  if (e.holds(TMFEvent::HoldsBlockAddress)) line += QStringLiteral(" block-address=") + hex(e.blockAddress());
  if (e.holds(TMFEvent::HoldsSize)) line += QStringLiteral(" size=") + n(e.size());
  if (e.holds(TMFEvent::HoldsOffset)) line += QStringLiteral(" offset=") + n(e.offset());
  if (e.holds(TMFEvent::HoldsSignal)) line += QStringLiteral(" signal=") + n(e.signal()) + QStringLiteral(" handler=") + q(e.handlerName());
  if (e.codeText() == QLatin1String("MIU")) line += QStringLiteral(" segment=") + n(e.segmentKind());
  out << line;
  if (e.holds(TMFEvent::HoldsCallStack)) stackLines(out, e.callStack(), QStringLiteral("    "));
  if (e.holds(TMFEvent::HoldsBlock)) blockLines(out, e.block(), QStringLiteral("    "));
  if (e.holds(TMFEvent::HoldsDescriptors) && e.fileDescriptors())
    for (const TMFFileDescriptor& d : *e.fileDescriptors())
      out << QStringLiteral("    fd ") + n(d.descriptor) + QLatin1Char(' ') + n(d.status ? 1 : 0);
}

QString routineLine(const TZFRoutine& r, uint64_t total) {
  QString line = QStringLiteral("routine ") + q(r.definition->name()) + QStringLiteral(" file=") + q(r.fileName()) +
                 QStringLiteral(" line=") + n(r.line()) + QStringLiteral(" calls=") + n(r.calls) +
                 QStringLiteral(" f=") + n(r.fTime) + QStringLiteral(" fd=") + n(r.fdTime) + QStringLiteral(" min=") +
                 (r.hasMin() ? n(r.min) : QStringLiteral("-")) + QStringLiteral(" max=") + n(r.max) +
                 QStringLiteral(" average=") + n(average(r));
  if (total) line += QStringLiteral(" f%=") + percent(r.fTime, total).text() + QStringLiteral(" fd%=") + percent(r.fdTime, total).text();
  return line;
}

}  // namespace

QStringList ProfDump::tmfLines(const std::vector<std::unique_ptr<TMF>>& units) {
  QStringList out;
  int index = 0;
  for (const auto& unit : units) {
    out << QStringLiteral("unit ") + n(++index) + QStringLiteral(" name=") + q(unit->unitName()) +
               QStringLiteral(" java=") + n(unit->isJava());
    for (const auto& t : unit->tests()) {
      out << QStringLiteral("test ") + q(t->name()) + QStringLiteral(" date=") + q(t->runDate()) + QStringLiteral(" java=") +
                 n(t->isJava()) + QStringLiteral(" handed=") + n(t->eventsHandedOver()) + QStringLiteral(" page=") +
                 n(t->pageShown()) + QStringLiteral(" static-missing=") + n(t->staticTraceMissing) +
                 QStringLiteral(" cancelled=") + n(t->loadingCancelled());
      if (t->blocksSummaryPresent) {
        const TMFSummary& s = t->blocksSummary();
        out << QStringLiteral("  blocks ") + n(s.allocated) + QLatin1Char(' ') + n(s.notFreed) + QLatin1Char(' ') + n(s.maximum);
      }
      if (t->bytesSummaryPresent) {
        const TMFSummary& s = t->bytesSummary();
        out << QStringLiteral("  bytes ") + n(s.allocated) + QLatin1Char(' ') + n(s.notFreed) + QLatin1Char(' ') + n(s.maximum);
      }
      if (t->exitCodePresent) out << QStringLiteral("  exit ") + n(t->exitCode);
      out << QStringLiteral("  leaks events=") + n(t->leakEvents()) + QStringLiteral(" bytes=") + n(t->leakedBytes()) +
                 QStringLiteral(" distinct=") + n(t->distinctLeaks());
      for (const auto& e : t->events()) eventLines(out, "event", *e);
      for (const auto& e : t->leaks()) eventLines(out, "leak", *e);
      for (const auto& s : t->snapshots()) {
        out << QStringLiteral("  snapshot ") + q(s->name()) + QStringLiteral(" first=") + q(s->firstText()) +
                   QStringLiteral(" date=") + q(s->date()) + QStringLiteral(" previous=") +
                   (s->previous() ? q(s->previous()->name()) : QStringLiteral("-")) + QStringLiteral(" empty=") +
                   n(s->isEmpty());
        for (const TMFMethodCall* m : s->methods().rows()) {
          out << QStringLiteral("    method ") + q(m->name()) + QStringLiteral(" calls=") + n(m->calls) +
                     QStringLiteral(" objects=") + n(m->allocatedObjects) + QStringLiteral(" bytes=") +
                     n(m->allocatedBytes) + QStringLiteral(" ld-objects=") + n(m->ldObjects) +
                     QStringLiteral(" ld-bytes=") + n(m->ldBytes) + QStringLiteral(" ref-objects=") +
                     n(m->referencedObjects) + QStringLiteral(" ref-bytes=") + n(m->referencedBytes);
          for (const TMFObject* o : m->objects().rows()) {
            out << QStringLiteral("      object ") + q(o->className()) + QStringLiteral(" kind=") + n(o->kind()) +
                       QStringLiteral(" size=") + n(o->size()) + QStringLiteral(" amount=") + n(o->amount());
            stackLines(out, o->callStack(), QStringLiteral("        "));
          }
        }
      }
    }
  }
  return out;
}

QStringList ProfDump::tzfLines(const std::vector<std::unique_ptr<TZF>>& sets) {
  QStringList out;
  int index = 0;
  for (const auto& set : sets) {
    set->mergeTests();
    std::unique_ptr<TZFSortedList> top = set->topRoutines(7);
    out << QStringLiteral("dataset ") + n(++index) + QStringLiteral(" unit=") + q(set->unit()) + QStringLiteral(" node=") +
               q(set->node()) + QStringLiteral(" total=") + n(set->total());
    for (const auto& t : set->tests()) {
      out << QStringLiteral("test ") + q(t->name()) + QStringLiteral(" date=") + q(t->date()) + QStringLiteral(" total=") +
                 n(t->total) + QStringLiteral(" static-missing=") + n(t->staticFilesMissing);
      for (const TZFRoutine* r : t->routines().records()) out << QStringLiteral("  ") + routineLine(*r, 0);
    }
    out << QStringLiteral("merged");
    TZFSortedList sorted(*set->merged(), set->sortOrder(), true);
    sorted.sort();
    for (const TZFRoutine* r : sorted.records()) out << QStringLiteral("  ") + routineLine(*r, set->total());
    out << QStringLiteral("top");
    if (top)
      for (const TZFRoutine* r : top->records()) out << QStringLiteral("  ") + routineLine(*r, set->total());
  }
  return out;
}

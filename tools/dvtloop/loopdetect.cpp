// The loop detector.
#include "loopdetect.h"

#include <algorithm>

namespace {

// The definition block an object's model or text comes from.
TDFDefinitionBlock* definitionOf(TDFObject* o) {
  if (TDFMessage* m = o->asMessage()) return m->model() ? m->model()->block() : nullptr;
  if (TDFMessageCall* c = o->asMessageCall()) return c->message() ? definitionOf(c->message()) : nullptr;
  if (TDFReturn* r = o->asReturn()) return r->message() ? definitionOf(r->message()) : nullptr;
  if (TDFTextObject* t = o->asTextObject()) return t->staticText() ? t->staticText()->block() : nullptr;
  return nullptr;
}

TDFObject* ownerOf(TDFObject* o) {
  if (TDFNote* n = o->asNote()) return n->attached();
  if (TDFGlyph* g = o->asGlyph()) return g->attached();
  return nullptr;
}

bool itemsEqual(LoopItem* a, LoopItem* b, bool iterations = true);

// The `n` items from `a` on equal the `n` items from `b` on.
bool runsEqual(LoopItem* a, LoopItem* b, int n) {
  for (int i = 0; i < n; ++i, a = a->next, b = b->next)
    if (!a || !b || !itemsEqual(a, b)) return false;
  return true;
}

// The `n` items ending at `a` equal the `n` items ending at `b`, compared from the end.
bool runsEqualBackwards(LoopItem* a, LoopItem* b, int n) {
  for (int i = 0; i < n; ++i, a = a->prev, b = b->prev)
    if (!a || !b || !itemsEqual(a, b)) return false;
  return true;
}

bool itemsEqual(LoopItem* a, LoopItem* b, bool iterations) {
  if (a->isLoop() != b->isLoop()) return false;
  if (!a->isLoop()) return loop_objects_equal(a->object, b->object);
  return a->bodyLength == b->bodyLength && (!iterations || a->iterations == b->iterations) &&
         runsEqual(a->body, b->body, a->bodyLength);
}

LoopItem* back(LoopItem* item, int n) {
  while (item && n-- > 0) item = item->prev;
  return item;
}

TDFInstance* instanceOf(LoopItem* loop) {
  LoopItem* first = loop->body;
  if (!first) return nullptr;
  if (first->isLoop()) return first->instance = instanceOf(first);
  TDFObject* o = first->object;
  if (TDFMessage* m = o->asMessage()) return m->source();
  if (TDFNote* n = o->asNote()) return n->attached() ? n->attached()->asInstance() : nullptr;
  if (TDFSynchronisation* s = o->asSynchronisation()) return s->instances().first();
  if (TDFAction* a = o->asAction()) return a->instance();
  return nullptr;
}

LoopStats statsOf(LoopItem* first) {
  LoopStats total;
  for (LoopItem* i = first; i; i = i->next) {
    if (!i->isLoop()) continue;
    LoopStats own;
    own.loops = 1;
    own.maxIterations = own.minIterations = i->iterations;
    own.maxLength = own.minLength = i->bodyLength;
    own.add(statsOf(i->body));
    total.add(own);
  }
  return total;
}

void writeItems(TDFWriter& w, LoopItem* first, bool topLevel, const std::function<void(int)>& progress) {
  int n = 0;
  for (LoopItem* i = first; i; i = i->next) {
    if (!i->isLoop()) {
      i->object->write(w);
    } else {
      // A nested loop in first place got its instance with its parent's.
      if (topLevel) i->instance = instanceOf(i);
      else if (i != first) i->instance = nullptr;
      w.setInstance(i->instance);
      w.stream() << "LS " << i->iterations << '\n';
      writeItems(w, i->body, false, {});
      w.stream() << "LE\n";
    }
    if (topLevel && progress) progress(++n);
  }
}

}  // namespace

void LoopStats::add(const LoopStats& o) {
  loops += o.loops;
  maxIterations = std::max(maxIterations, o.maxIterations);
  maxLength = std::max(maxLength, o.maxLength);
  if (o.minIterations >= 0 && (minIterations < 0 || o.minIterations < minIterations)) minIterations = o.minIterations;
  if (o.minLength >= 0 && (minLength < 0 || o.minLength < minLength)) minLength = o.minLength;
}

bool loop_objects_equal(TDFObject* a, TDFObject* b) {
  if (!a || !b || a->kind() != b->kind() || definitionOf(a) != definitionOf(b)) return false;
  if (a->displayText() != b->displayText()) return false;
  TDFObject* ownerA = ownerOf(a);
  TDFObject* ownerB = ownerOf(b);
  if ((ownerA || ownerB) && !loop_objects_equal(ownerA, ownerB)) return false;
  switch (a->kind()) {
    case TDFObject::Message: {
      TDFMessage* x = a->asMessage();
      TDFMessage* y = b->asMessage();
      return x->source() == y->source() && x->target() == y->target() && x->model() == y->model();
    }
    case TDFObject::MessageCall:
      return loop_objects_equal(a->asMessageCall()->message(), b->asMessageCall()->message());
    case TDFObject::Return:
      return loop_objects_equal(a->asReturn()->message(), b->asReturn()->message());
    case TDFObject::Note:
    case TDFObject::Action:
      return a->text() == b->text();
    case TDFObject::Synchronisation: {
      if (a->text() != b->text()) return false;
      const TDFList<TDFInstance>& x = a->asSynchronisation()->instances();
      const TDFList<TDFInstance>& y = b->asSynchronisation()->instances();
      if (x.count() != y.count()) return false;
      auto j = y.begin();
      for (TDFInstance* i : x) {
        if (i != *j) return false;
        ++j;
      }
      return true;
    }
    case TDFObject::LoopStart:
      return a->asLoopStart()->instance() == b->asLoopStart()->instance() &&
             a->asLoopStart()->iterations() == b->asLoopStart()->iterations();
    case TDFObject::LoopEnd:
      return a->asLoopEnd()->instance() == b->asLoopEnd()->instance();
    default:
      return false;
  }
}

LoopSequence::LoopSequence(int maxPattern, std::deque<LoopItem>& pool) : m_maxPattern(maxPattern), m_pool(pool) {}

void LoopSequence::feed(TDFObject* object) {
  if (m_nested) {
    if (object->kind() == TDFObject::LoopEnd && !m_nested->m_nested) {
      LoopItem& loop = m_pool.emplace_back();
      loop.body = m_nested->m_head;
      loop.bodyLength = m_nested->m_count;
      loop.iterations = m_nestedIterations;
      m_nested.reset();
      append(&loop);
      compact();
    } else {
      m_nested->feed(object);
    }
    return;
  }
  if (TDFLoopStart* start = object->asLoopStart()) {
    m_nested = std::make_unique<LoopSequence>(m_maxPattern, m_pool);
    m_nestedIterations = start->iterations();
    return;
  }
  LoopItem& item = m_pool.emplace_back();
  item.object = object;
  append(&item);
  compact();
}

void LoopSequence::finish() {
  if (!m_nested) return;
  m_nested->finish();
  LoopItem& loop = m_pool.emplace_back();
  loop.body = m_nested->m_head;
  loop.bodyLength = m_nested->m_count;
  loop.iterations = m_nestedIterations;
  m_nested.reset();
  append(&loop);
}

void LoopSequence::append(LoopItem* item) {
  item->prev = m_tail;
  item->next = nullptr;
  if (m_tail)
    m_tail->next = item;
  else
    m_head = item;
  m_tail = item;
  ++m_count;
}

void LoopSequence::unlink(LoopItem* first, LoopItem* last, int n) {
  if (first->prev)
    first->prev->next = last->next;
  else
    m_head = last->next;
  if (last->next)
    last->next->prev = first->prev;
  else
    m_tail = first->prev;
  first->prev = nullptr;
  last->next = nullptr;
  m_count -= n;
}

void LoopSequence::compact() {
  for (;;) {
    // 1. A loop at the tail absorbs the copies of its body just before it.
    while (m_tail && m_tail->isLoop() && m_count - 1 >= m_tail->bodyLength && m_tail->bodyLength > 0) {
      const int l = m_tail->bodyLength;
      LoopItem* start = back(m_tail, l);
      if (!runsEqual(m_tail->body, start, l)) break;
      unlink(start, m_tail->prev, l);
      ++m_tail->iterations;
    }
    // 2. Runs ending at the tail.
    const int h = std::min(m_count / 2, m_maxPattern);
    bool changed = false;
    for (int l = 1; l <= h && !changed; ++l) {
      LoopItem* x = back(m_tail, l);
      // a. A loop followed by one more copy of its body.
      if (x->isLoop() && x->bodyLength == l && runsEqual(x->body, x->next, l)) {
        unlink(x->next, m_tail, l);
        ++x->iterations;
        changed = true;
        break;
      }
      // b. Two neighbouring loops over the same body merge.
      if (l == 1 && x->isLoop() && m_tail->isLoop() && itemsEqual(x, m_tail, false)) {
        x->iterations += m_tail->iterations;
        unlink(m_tail, m_tail, 1);
        return;
      }
      // c. The same run twice becomes a loop of two iterations.
      LoopItem* later = x->next;
      if (later->object && later->object->kind() == TDFObject::Return) continue;
      if (!runsEqualBackwards(m_tail, x, l)) continue;
      LoopItem* earlierFirst = back(x, l - 1);
      unlink(earlierFirst, x, l);
      LoopItem* lastOfLater = m_tail;
      unlink(later, lastOfLater, l);
      LoopItem& loop = m_pool.emplace_back();
      loop.body = later;
      loop.bodyLength = l;
      loop.iterations = 2;
      append(&loop);
      changed = true;
    }
    if (changed) continue;
    // 3. Longer loops further back may still take one more copy.
    const int limit = std::min(m_maxPattern, m_count - 1);
    for (int l = h + 1; l <= limit; ++l) {
      LoopItem* x = back(m_tail, l);
      if (x->isLoop() && x->bodyLength == l && runsEqual(x->body, x->next, l)) {
        unlink(x->next, m_tail, l);
        ++x->iterations;
        return;
      }
    }
    return;
  }
}

LoopStats LoopSequence::stats() const { return statsOf(m_head); }

void loop_write(TDFWriter& writer, const LoopSequence& sequence, const std::function<void(int)>& progress) {
  writer.stream() << "NT\n";
  writeItems(writer, sequence.head(), true, progress);
}

LoopProgressBar::LoopProgressBar(long long total, std::function<void(const QString&)> print)
    : m_total(total), m_print(std::move(print)) {}

void LoopProgressBar::update(long long current) {
  if (m_total <= 0) return;
  current = std::min(current, m_total);
  const int percent = static_cast<int>(current * 100 / m_total);
  if (percent == m_percent) return;
  m_percent = percent;
  const int stars = static_cast<int>(current * 50 / m_total);
  QString bar(m_shown, QChar('\b'));
  bar += '[' + QString(stars, '*') + QString(50 - stars, '.') + ']' + QString::asprintf(" %d%%", percent) + "    ";
  m_shown = bar.size() - m_shown;
  m_print(bar);
}

// The engine interface: loading, building, views, the coverage of nodes,
// the states of the annotated tokens, hits and cross references. Every
// function checks its handles; an internal error abandons the operation,
// tells the fatal callback and answers a neutral result.
#include "rikmodel.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>
#include <set>

extern RikFatalCallback g_rikFatal;

namespace {

template <class R, class F>
R guard(R fallback, F&& body) {
  try {
    return body();
  } catch (const RikFailure&) {
  } catch (const std::bad_alloc&) {
    rik_message(0, "APIRIK_MSG_NO_MEMORY_LEFT");
  }
  if (g_rikFatal) g_rikFatal();
  return fallback;
}

template <class T>
T* need(T* handle, const char* what) {
  if (!handle) rik_internal(QString::fromLatin1(what));
  return handle;
}

// Numeric comparison of versions such as "2.0a" and "10.1": numbers, then letters.
bool versionBelow(const QByteArray& version, const QByteArray& floor) {
  auto parts = [](const QByteArray& v) {
    std::vector<std::pair<long, QByteArray>> out;
    static const QRegularExpression part(QStringLiteral("(\\d+)([A-Za-z]*)"));
    auto it = part.globalMatch(QString::fromLatin1(v));
    while (it.hasNext()) {
      auto m = it.next();
      out.emplace_back(m.captured(1).left(9).toLong(), m.captured(2).toLatin1());
    }
    return out;
  };
  const auto a = parts(version), b = parts(floor);
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const auto x = i < a.size() ? a[i] : std::make_pair(0L, QByteArray());
    const auto y = i < b.size() ? b[i] : std::make_pair(0L, QByteArray());
    if (x.first != y.first) return x.first < y.first;
    if (x.second != y.second) return x.second < y.second;
  }
  return false;
}

void markStale(RikContext* c) {
  for (auto& f : c->files) f->computedView = -1;
}

bool kindActive(RikView* view, RikSelecter* k) {
  if (k->selectable()) return k->selected.on(view->number);
  if (!k->hasSum || !k->key.isNull() || k->sumKinds.empty()) return false;
  for (RikSelecter* s : k->sumKinds)
    if (s == k || !kindActive(view, s)) return false;
  return true;
}

bool calc(const QByteArray& expression, uint32_t vector) {
  bool ok = true;
  return rik_calcul_vector(expression, vector, &ok);
}

bool evalExpr(const RikExpr* e) {
  if (!e) return false;
  switch (e->kind) {
    case 1: return e->ref && e->ref->hits > 0;
    case 3: return evalExpr(e->left.get()) || evalExpr(e->right.get());
    case 4: return evalExpr(e->left.get()) && evalExpr(e->right.get());
    case 5: return evalExpr(e->left.get());
    case 8: return !evalExpr(e->left.get());
    case 9: {
      const RikBranch* range = e->ref;
      if (!range || !range->id) return false;
      const uint32_t first = range->id->value;
      const uint32_t bit = 1u << e->value;
      for (const auto& [id, count] : range->rangeHits) {
        const uint32_t i = id - first;
        if (!count || (i & bit)) continue;
        auto partner = range->rangeHits.find(id + bit);
        if (partner != range->rangeHits.end() && partner->second && calc(e->expression, i) != calc(e->expression, i | bit))
          return true;
      }
      return false;
    }
    default: return false;
  }
}

bool reached(const RikBranch* b) {
  if (b->single()) return b->hits > 0;
  if (b->range()) return !b->rangeHits.empty();
  return evalExpr(b->id.get());
}

void mergePart(DRik* rec, const RikFilePart* part) {
  for (RikBranch& b : rec->branches) {
    const auto& hits = part->hits[b.mark & 3];
    if (b.single()) {
      auto found = hits.find(b.id->value);
      if (found == hits.end() || !found->second) continue;
      b.hits = part->counts ? uint32_t(std::min<uint64_t>(uint64_t(b.hits) + found->second, 0xFFFFFFFFull)) : std::max(b.hits, 1u);
    } else if (b.range()) {
      for (auto it = hits.lower_bound(b.id->value); it != hits.end() && it->first <= b.id->last; ++it)
        if (it->second) b.rangeHits[it->first] += part->counts ? it->second : 1;
    }
  }
}

void countNode(DRik* rec, RikNode* n) {
  for (RikCell& c : n->cells) c = RikCell();
  for (RikBranch* b : n->branches) {
    if (b->excluded || !b->kind || b->kind->cell < 0) continue;
    RikCell& cell = n->cells[b->kind->cell];
    if (b->range()) {
      cell.total += b->id->last - b->id->value + 1;
      cell.covered += uint32_t(b->rangeHits.size());
    } else {
      cell.total += 1;
      if (reached(b)) cell.covered += 1;
    }
  }
  for (RikNode* c = n->firstChild; c; c = c->next) {
    countNode(rec, c);
    for (RikSelecter* k : rec->cellKinds)
      if (k->basic()) {
        n->cells[k->cell].covered += c->cells[k->cell].covered;
        n->cells[k->cell].total += c->cells[k->cell].total;
      }
  }
  for (RikSelecter* k : rec->cellKinds)
    if (!k->basic()) {
      RikCell sum;
      for (RikSelecter* s : k->sumKinds) {
        sum.covered += n->cells[s->cell].covered;
        sum.total += n->cells[s->cell].total;
      }
      n->cells[k->cell] = sum;
    }
}

struct Seen {
  bool covered = false, uncovered = false;
  uint8_t combined(uint8_t fallback) const {
    return covered && uncovered ? 3 : covered ? 1 : uncovered ? 2 : fallback;
  }
};

void walkStates(const std::vector<RikElement*>& list, uint8_t state, Seen* seen) {
  for (RikElement* e : list) {
    switch (e->kind) {
      case 24: {
        RikText* t = e->token;
        if (t->newline || (t->kind & 0x0F) == 4) break;
        t->kind = uint8_t((t->kind & 0xF0) | state);
        if (seen) {
          if (state == 1 || state == 3) seen->covered = true;
          if (state == 2 || state == 3) seen->uncovered = true;
        }
        break;
      }
      case 11: {
        RikBranch* b = e->branch;
        if (b->active && !b->excluded && !b->range()) {
          b->state = reached(b) ? 1 : 2;
          walkStates(e->children, b->state, seen);
        } else {
          walkStates(e->children, state, seen);
        }
        break;
      }
      case 13: case 23: walkStates(e->children, 0, seen); break;
      case 15: {
        // Past a shortcut whose continuation was never reached, the rest of the branch shows not covered.
        RikBranch* target = e->shortcut ? e->shortcut->branch : nullptr;
        if (target && target->active && state == 1 && !reached(target)) state = 2;
        break;
      }
      case 16: case 19: {
        Seen inner;
        walkStates(e->detail, 0, &inner);
        walkStates(e->children, inner.combined(state), seen);
        break;
      }
      default: walkStates(e->children, state, seen); break;
    }
  }
}

void refresh(RikContext* c, RikView* view, DRik* rec) {
  if (rec->computedView == view->number) return;
  for (RikBranch& b : rec->branches) {
    b.hits = 0;
    b.rangeHits.clear();
    b.state = 0;
    b.active = b.kind && b.kind->selected.on(view->number);
  }
  bool counts = true, any = false;
  for (auto& trace : c->traces)
    for (auto& test : trace->tests) {
      if (!test->selected.on(view->number)) continue;
      for (auto& part : test->parts) {
        if (part->file != rec) continue;
        any = true;
        if (!part->counts) counts = false;
        mergePart(rec, part.get());
      }
    }
  rec->counts = counts && any;
  for (RikNode* n = rec->first; n; n = n->next) countNode(rec, n);
  walkStates(rec->section->children, 0, nullptr);
  rec->computedView = view->number;
}

void refreshRoot(RikContext* c, RikView* view) {
  for (auto& f : c->files) refresh(c, view, f.get());
  for (RikCell& cell : c->root.cells) cell = RikCell();
  for (auto& f : c->files)
    for (RikNode* n = f->first; n; n = n->next)
      for (RikSelecter* k : f->cellKinds)
        if (k->merged && k->merged->cell >= 0) {
          c->root.cells[k->merged->cell].covered += n->cells[k->cell].covered;
          c->root.cells[k->merged->cell].total += n->cells[k->cell].total;
        }
}

RikNode* topOf(RikNode* n) {
  while (n->parent) n = n->parent;
  return n;
}

RikElement* enclosing(RikText* t, int kind) {
  for (RikElement* e = t ? t->owner : nullptr; e; e = e->parent)
    if (e->kind == kind) return e;
  return nullptr;
}

RikSelecter* nextKind(RikSelecter* k) {
  if (k->next) return k->next;
  for (RikFamily* f = k->family ? k->family->next : nullptr; f; f = f->next)
    if (!f->kinds.empty()) return f->kinds.front().get();
  return nullptr;
}

RikSelecter* firstShown(RikView* view, RikSelecter* k) {
  for (; k; k = nextKind(k))
    if (k->shown && k->cell >= 0 && kindActive(view, k)) return k;
  return nullptr;
}

bool sameKind(const RikSelecter* a, const RikSelecter* b) {
  return a->name == b->name && a->key == b->key && (!a->hasSum || !b->hasSum || a->sum == b->sum);
}

std::unique_ptr<RikSelecter> copyKind(const RikSelecter* k, RikFamily* family) {
  auto m = std::make_unique<RikSelecter>();
  m->name = k->name;
  m->key = k->key;
  m->shown = k->shown;
  m->hasSum = k->hasSum;
  m->sum = k->sum;
  m->family = family;
  return m;
}

void mergeFamilies(RikContext* c, DRik* rec) {
  for (auto& fam : rec->families) {
    RikFamily* into = nullptr;
    for (auto& table : c->merged) {
      bool match = true;
      for (size_t i = 0; i < fam->kinds.size() && i < table->kinds.size(); ++i)
        if (!sameKind(fam->kinds[i].get(), table->kinds[i].get())) { match = false; break; }
      if (match) { into = table.get(); break; }
    }
    if (!into) {
      c->merged.push_back(std::make_unique<RikFamily>());
      into = c->merged.back().get();
      if (c->merged.size() > 1) c->merged[c->merged.size() - 2]->next = into;
    }
    for (size_t i = 0; i < fam->kinds.size(); ++i) {
      RikSelecter* k = fam->kinds[i].get();
      if (i >= into->kinds.size()) {
        into->kinds.push_back(copyKind(k, into));
        if (i) into->kinds[i - 1]->next = into->kinds[i].get();
      }
      RikSelecter* m = into->kinds[i].get();
      if (!m->hasSum && k->hasSum) { m->hasSum = true; m->sum = k->sum; }
      k->merged = m;
    }
  }
}

void resolveSums(const std::vector<RikSelecter*>& kinds, const std::map<uint32_t, RikSelecter*>& basic) {
  for (RikSelecter* k : kinds) {
    k->sumKinds.clear();
    for (uint32_t n : k->sum) {
      auto found = basic.find(n);
      if (found == basic.end()) rik_internal(QStringLiteral("Bad sum expression -> no corresponding coverage type"));
      k->sumKinds.push_back(found->second);
    }
  }
}

void resolveExpr(RikNode* node, int mark, RikExpr* e) {
  if (!e) return;
  if (e->kind == 1 && !e->ref) {
    for (RikBranch* b : node->branches)
      if (b->mark == mark && b->single() && b->id->value == e->value) { e->ref = b; break; }
    return;
  }
  resolveExpr(node, mark, e->left.get());
  resolveExpr(node, mark, e->right.get());
}

// The links of a context by name, with each node's place in the tree walk
// (trees in file order, each in preorder), so that a jump finds its link
// among the few of its name instead of searching the tree.
class LinkIndex {
public:
  explicit LinkIndex(RikContext* ctx) {
    size_t order = 0;
    for (auto& f : ctx->files)
      for (RikNode* n = f->first; n; n = n->next) number(n, order);
  }

  // The link a jump leads to: the first of its name below the jump's node;
  // else below the other children of the nearest ancestor that has one, in
  // their order (an ancestor's own links are not candidates); else in the
  // other trees, in order.
  RikLink* resolve(const RikJump* j) const {
    const RikNode* jumpTop = topOf(j->node);
    RikLink* best = nullptr;
    std::pair<int, size_t> bestKey;
    if (const auto same = m_byTree.find({jumpTop, j->name}); same != m_byTree.end())
      for (RikLink* l : same->second) {
        std::pair<int, size_t> key;
        if (below(l->node, j->node)) {
          key = {0, m_order.at(l->node)};
        } else {
          int level = 1;
          const RikNode* up = j->node->parent;
          for (; up && !below(l->node, up); up = up->parent) ++level;
          if (!up || up == l->node) continue;
          key = {level, m_order.at(l->node)};
        }
        if (!best || key < bestKey) {
          best = l;
          bestKey = key;
        }
      }
    if (best) return best;
    if (const auto all = m_byName.find(j->name); all != m_byName.end())
      for (RikLink* l : all->second)
        if (topOf(l->node) != jumpTop) return l;
    return nullptr;
  }

private:
  void number(RikNode* n, size_t& order) {
    m_order[n] = order++;
    for (RikLink* l : n->links) {
      m_byName[l->name].push_back(l);
      m_byTree[{topOf(n), l->name}].push_back(l);
    }
    for (RikNode* c = n->firstChild; c; c = c->next) number(c, order);
  }
  static const RikNode* topOf(const RikNode* n) {
    while (n->parent) n = n->parent;
    return n;
  }
  // Whether n is `top` or lies below it.
  static bool below(const RikNode* n, const RikNode* top) {
    for (; n; n = n->parent)
      if (n == top) return true;
    return false;
  }
  std::map<QString, std::vector<RikLink*>> m_byName;                           // all trees, in order
  std::map<std::pair<const RikNode*, QString>, std::vector<RikLink*>> m_byTree;  // one tree's, in order
  std::map<const RikNode*, size_t> m_order;
};

void markJumpTokens(RikElement* e, bool inside) {
  if (e->kind == 22 && e->jump && e->jump->link) inside = true;
  if (e->kind == 24 && inside) e->token->kind |= 0x80;
  for (RikElement* c : e->children) markJumpTokens(c, inside);
  for (RikElement* c : e->detail) markJumpTokens(c, inside);
}

void load(RikContext* c, const QByteArray& path, const QByteArray& data, qint64 mtime, int* result) {
  const qsizetype nl = data.indexOf('\n');
  if (nl < 0) { *result = RIK_UNKNOWN_FILE; return; }
  QByteArray first = data.left(nl);
  if (first.endsWith('\r')) first.chop(1);
  const QString qpath = QString::fromLocal8Bit(path);
  if (first.startsWith("VE ")) {
    const QByteArray version = first.mid(3).trimmed().split(' ').value(0);
    if (versionBelow(version, "2.0a")) { *result = RIK_FDC_TOO_OLD; return; }
    auto records = rik_read_fdc(c, data, qpath);
    if (records.empty()) { *result = RIK_FDC_NO_SECTION; return; }
    const DRik* r0 = records.front().get();
    for (auto& f : c->files)
      if (f->key == r0->key && f->checksum == r0->checksum && f->src == r0->src && f->dir == r0->dir) {
        *result = RIK_LOADED_FDC;
        return;
      }
    for (auto& r : records) {
      r->fdcPath = qpath;
      r->mtime = mtime;
      c->files.push_back(std::move(r));
    }
    c->built = false;
    *result = RIK_LOADED_FDC;
    return;
  }
  if (first.startsWith("NT") || first.startsWith("DT") || first.startsWith("EI ")) {
    auto trace = rik_read_tio(c, data, qpath);
    if (!trace) { *result = RIK_TIO_REJECTED; return; }
    trace->path = qpath;
    trace->mtime = mtime;
    if (!c->traces.empty()) c->traces.back()->next = trace.get();
    c->traces.push_back(std::move(trace));
    *result = RIK_LOADED_TIO;
    return;
  }
  *result = RIK_UNKNOWN_FILE;
}

}  // namespace

RikContext* ApiRikNewContext(bool) {
  return guard<RikContext*>(nullptr, [] {
    auto* c = new RikContext();
    c->root.name = QStringLiteral("Root");
    c->root.type = 0;
    return c;
  });
}

void ApiRikFreeContext(RikContext* context) { delete context; }

int ApiRikLoadFile(RikContext* context, const QByteArray& path) {
  int result = RIK_FAILED;
  guard(0, [&] {
    need(context, "Null context");
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) {
      result = RIK_CANNOT_OPEN;
      return 0;
    }
    load(context, path, file.readAll(), QFileInfo(file).lastModified().toSecsSinceEpoch(), &result);
    return 0;
  });
  return result;
}

int ApiRikLoadData(RikContext* context, const QByteArray& path, const QByteArray& data) {
  int result = RIK_FAILED;
  guard(0, [&] {
    load(need(context, "Null context"), path, data, 0, &result);
    return 0;
  });
  return result;
}

void ApiRikBuild(RikContext* c) {
  guard(0, [&] {
    need(c, "Null context");
    for (const auto& [code, trace] : c->ei) {
      auto found = c->errors.find(uint8_t(code));
      if (found != c->errors.end()) rik_message(0, "APIRIK_MSG_EXEC_ERROR", {found->second, trace});
    }
    c->ei.clear();
    c->errors.clear();
    bool reported = false;
    for (size_t i = 0; i < c->files.size(); ++i)
      for (size_t j = i + 1; j < c->files.size();) {
        if (c->files[j]->key == c->files[i]->key && c->files[j]->checksum == c->files[i]->checksum) {
          if (!reported) rik_message(0, "APIRIK_MSG_FDC_REDUNDANT");
          reported = true;
          c->files.erase(c->files.begin() + std::ptrdiff_t(j));
        } else {
          ++j;
        }
      }
    c->merged.clear();
    const LinkIndex links(c);
    for (size_t i = 0; i < c->files.size(); ++i) {
      DRik* rec = c->files[i].get();
      rec->next = i + 1 < c->files.size() ? c->files[i + 1].get() : nullptr;
      mergeFamilies(c, rec);
      for (RikJump& j : rec->jumps) j.link = links.resolve(&j);
      markJumpTokens(rec->section, false);
    }
    c->root.firstChild = c->files.empty() ? nullptr : c->files.front()->first;
    rik_metrics_aggregate(c);
    std::map<QString, int> seen;
    for (auto& f : c->files)
      for (RikNode* n = f->first; n; n = n->next) {
        const int count = ++seen[n->name];
        if (count > 1) n->name += QStringLiteral(" #%1").arg(count);
      }
    c->mergedCells.clear();
    std::map<uint32_t, RikSelecter*> mergedBasic;
    for (auto& fam : c->merged)
      for (auto& k : fam->kinds)
        if (k->hasSum) {
          k->cell = int(c->mergedCells.size());
          c->mergedCells.push_back(k.get());
          if (k->sum.size() == 1) mergedBasic.emplace(k->sum[0], k.get());
        }
    c->root.cells.assign(c->mergedCells.size(), RikCell());
    resolveSums(c->mergedCells, mergedBasic);
    for (auto& f : c->files) {
      resolveSums(f->cellKinds, f->basicKinds);
      for (RikBranch& b : f->branches)
        if (!b.single() && !b.range()) resolveExpr(b.node, b.mark, b.id.get());
    }
    for (auto& trace : c->traces)
      for (auto& test : trace->tests)
        for (auto& part : test->parts) {
          part->file = nullptr;
          for (auto& f : c->files)
            if (f->key == part->key && f->checksum == part->checksum) { part->file = f.get(); break; }
        }
    markStale(c);
    c->built = true;
    return 0;
  });
}

RikView* ApiRikNewView(RikContext* c) {
  return guard<RikView*>(nullptr, [&] {
    need(c, "Null context");
    RikView& v = c->views.emplace_back();
    v.number = uint16_t(c->highestView + 1);
    c->highestView = std::max(c->highestView, int(v.number));
    auto select = [&](RikSelecter* k) {
      if (k->selectable()) k->selected.set(v.number, true);
    };
    for (auto& fam : c->merged)
      for (auto& k : fam->kinds) select(k.get());
    for (auto& f : c->files)
      for (auto& fam : f->families)
        for (auto& k : fam->kinds) select(k.get());
    for (auto& trace : c->traces)
      for (auto& test : trace->tests) test->selected.set(v.number, true);
    markStale(c);
    return &v;
  });
}

bool ApiRikGetMergeTests(RikContext* c) { return c && c->merge; }
void ApiRikSetMergeTests(RikContext* c, bool merge) {
  if (c) c->merge = merge;
}

RikTest* ApiRikGetFirstTest(RikContext* c) {
  return guard<RikTest*>(nullptr, [&]() -> RikTest* {
    need(c, "Null context");
    for (auto& t : c->traces)
      if (!t->tests.empty()) return t->tests.front().get();
    return nullptr;
  });
}

RikTest* ApiRikGetNextTest(RikTest* test) {
  return guard<RikTest*>(nullptr, [&]() -> RikTest* {
    need(test, "Null test");
    auto& tests = test->owner->tests;
    for (size_t i = 0; i + 1 < tests.size(); ++i)
      if (tests[i].get() == test) return tests[i + 1].get();
    for (RikTraceFile* t = test->owner->next; t; t = t->next)
      if (!t->tests.empty()) return t->tests.front().get();
    return nullptr;
  });
}

QString ApiRikGetTestName(RikTest* test) {
  if (!test) return guard(QString(), []() -> QString { rik_internal(QStringLiteral("Null test")); });
  if (!test->hasName) return QString();
  return test->name.isEmpty() ? QStringLiteral("") : QString::fromLocal8Bit(test->name);
}

QString ApiRikGetTestDate(RikTest* test) {
  if (!test) return guard(QString(), []() -> QString { rik_internal(QStringLiteral("Null test")); });
  return QString::fromLocal8Bit(test->date);
}

bool ApiRikSwitchTest(RikContext* c, RikView* view, RikTest* test) {
  return guard(false, [&] {
    need(c, "Null context");
    need(view, "Null view");
    need(test, "Null test");
    const bool on = !test->selected.on(view->number);
    test->selected.set(view->number, on);
    markStale(c);
    return on;
  });
}

RikNode* ApiRikGetRootNode(RikContext* c) {
  return guard<RikNode*>(nullptr, [&] { return &need(c, "Null context")->root; });
}

RikNode* ApiRikGetNodeFirstChild(RikNode* node) {
  return guard<RikNode*>(nullptr, [&] { return need(node, "Null node")->firstChild; });
}

RikNode* ApiRikGetNodeNext(RikNode* node) {
  return guard<RikNode*>(nullptr, [&]() -> RikNode* {
    need(node, "Null node");
    if (node->next || node->parent || node->type == 0) return node->next;
    for (DRik* r = node->file ? node->file->next : nullptr; r; r = r->next)
      if (r->first) return r->first;
    return nullptr;
  });
}

QString ApiRikGetNodeName(RikNode* node) {
  return guard(QString(), [&] { return need(node, "Null node")->name; });
}

int ApiRikGetNodeType(RikNode* node) {
  return guard(0, [&] { return need(node, "Null node")->type; });
}

unsigned ApiRikGetNodeFirstLine(RikNode* node) {
  return guard(0u, [&] { return need(node, "Null node")->firstLine; });
}

QString ApiRikGetNodeFileName(RikNode* node) {
  return guard(QString(), [&] { return need(need(node, "Null node")->file, "Null drik")->src; });
}

QString ApiRikGetNodeSourcePath(RikNode* node) {
  return guard(QString(), [&] { return need(need(node, "Null node")->file, "Null drik")->dir; });
}

QString ApiRikGetNodeHtmlName(RikNode* node) {
  return guard(QString(), [&] { return topOf(need(node, "Null node"))->name; });
}

RikFamily* ApiRikGetFirstFamily(RikContext* c, RikNode* node) {
  return guard<RikFamily*>(nullptr, [&]() -> RikFamily* {
    need(c, "Null context");
    need(node, "Null node");
    if (node->type == 0) return c->merged.empty() ? nullptr : c->merged.front().get();
    DRik* f = need(node->file, "Null drik");
    return f->families.empty() ? nullptr : f->families.front().get();
  });
}

RikFamily* ApiRikGetNextFamily(RikFamily* family) {
  return guard<RikFamily*>(nullptr, [&] { return need(family, "Null family")->next; });
}

RikSelecter* ApiRikGetFirstSelecter(RikFamily* family) {
  return guard<RikSelecter*>(nullptr, [&]() -> RikSelecter* {
    need(family, "Null family");
    return family->kinds.empty() ? nullptr : family->kinds.front().get();
  });
}

RikSelecter* ApiRikGetNextSelecter(RikSelecter* s) {
  return guard<RikSelecter*>(nullptr, [&] { return need(s, "Null coverage selecter")->next; });
}

QString ApiRikGetSelecterName(RikSelecter* s) {
  return guard(QString(), [&] { return need(s, "Null coverage selecter")->name; });
}

QChar ApiRikGetSelecterKey(RikSelecter* s) {
  return guard(QChar(), [&] { return need(s, "Null coverage selecter")->key; });
}

bool ApiRikIsSelecterSelectable(RikSelecter* s) {
  return guard(false, [&] { return need(s, "Null coverage selecter")->selectable(); });
}

bool ApiRikIsSelecterActive(RikView* view, RikSelecter* s) {
  return guard(false, [&] { return need(s, "Null coverage selecter")->selected.on(need(view, "Null view")->number); });
}

bool ApiRikSwitchSelecter(RikContext* c, RikView* view, RikSelecter* s) {
  return guard(false, [&] {
    need(c, "Null context");
    need(view, "Null view");
    need(s, "Null coverage selecter");
    RikSelecter* m = s->merged ? s->merged : s;
    const bool on = !m->selected.on(view->number);
    m->selected.set(view->number, on);
    for (auto& f : c->files)
      for (auto& fam : f->families)
        for (auto& k : fam->kinds)
          if (k->merged == m) k->selected.set(view->number, on);
    markStale(c);
    return on;
  });
}

RikSelecter* ApiRikGetFirstCoverage(RikContext* c, RikView* view, RikNode* node) {
  return guard<RikSelecter*>(nullptr, [&]() -> RikSelecter* {
    need(c, "Null context");
    need(view, "Null view");
    need(node, "Null node");
    if (node->type == 0) {
      refreshRoot(c, view);
      return c->merged.empty() || c->merged.front()->kinds.empty() ? nullptr
                                                                    : firstShown(view, c->merged.front()->kinds.front().get());
    }
    DRik* f = need(node->file, "Null drik");
    refresh(c, view, f);
    return f->families.empty() || f->families.front()->kinds.empty() ? nullptr
                                                                      : firstShown(view, f->families.front()->kinds.front().get());
  });
}

RikSelecter* ApiRikGetNextCoverage(RikContext* c, RikSelecter* coverage, RikView* view, RikNode* node) {
  return guard<RikSelecter*>(nullptr, [&] {
    need(c, "Null context");
    need(node, "Null node");
    return firstShown(need(view, "Null view"), nextKind(need(coverage, "Null coverage")));
  });
}

QString ApiRikGetCoverageName(RikSelecter* coverage) {
  return guard(QString(), [&] { return need(coverage, "Null coverage")->name; });
}

namespace {
RikCell cellOf(RikSelecter* coverage, RikNode* node) {
  need(coverage, "Null coverage");
  need(node, "Null node");
  if (coverage->cell < 0 || size_t(coverage->cell) >= node->cells.size()) return RikCell();
  return node->cells[coverage->cell];
}
}  // namespace

void ApiRikGetCoverageCounts(RikSelecter* coverage, RikNode* node, uint32_t* covered, uint32_t* total) {
  const RikCell cell = guard(RikCell(), [&] { return cellOf(coverage, node); });
  if (covered) *covered = cell.covered;
  if (total) *total = cell.total;
}

double ApiRikGetCoverageRate(RikSelecter* coverage, RikNode* node) {
  return guard(-1.0, [&] {
    const RikCell cell = cellOf(coverage, node);
    return rik_rate(cell.covered, cell.total);
  });
}

QString ApiRikGetCoverageRateText(RikSelecter* coverage, RikNode* node) {
  return guard(QString(), [&] {
    const RikCell cell = cellOf(coverage, node);
    return rik_rate_text(cell.covered, cell.total);
  });
}

int ApiRikGetCoverageState(RikSelecter* coverage, RikNode* node) {
  return guard(3, [&] {
    const RikCell cell = cellOf(coverage, node);
    if (cell.total == 0) return 3;
    if (cell.covered == 0) return 1;
    return cell.covered == cell.total ? 0 : 2;
  });
}

int ApiRikGetNodeStateInView(RikContext* c, RikView* view, RikNode* node) {
  return guard(3, [&] {
    bool any = false, full = false, none = false;
    for (RikSelecter* k = ApiRikGetFirstCoverage(c, view, node); k; k = ApiRikGetNextCoverage(c, k, view, node)) {
      any = true;
      const int s = ApiRikGetCoverageState(k, node);
      if (s == 2) return 2;
      if (s == 0) full = true;
      if (s == 1) none = true;
    }
    if (!any) return 3;
    if (full && none) return 2;
    return none ? 1 : 0;
  });
}

int ApiRikGetNodeHowCovered(RikContext* c, RikView* view, RikNode* node) {
  return guard(5, [&] {
    if (need(node, "Null node")->type == 0)
      rik_internal(QStringLiteral("Don't call ApiRikGetNodeHowCovered() with root node, please"));
    uint64_t covered = 0, total = 0;
    for (RikSelecter* k = ApiRikGetFirstCoverage(c, view, node); k; k = ApiRikGetNextCoverage(c, k, view, node)) {
      const RikCell cell = cellOf(k, node);
      covered += cell.covered;
      total += cell.total;
    }
    if (total == 0) return 5;
    if (covered == 0) return 0;
    if (covered == total) return 4;
    if (covered * 3 >= 2 * total) return 3;
    if (covered * 3 >= total) return 2;
    return 1;
  });
}

RikSelecter* ApiRikGetRootCoverage(RikSelecter* coverage) {
  return guard<RikSelecter*>(nullptr, [&] {
    need(coverage, "Null coverage");
    return coverage->merged ? coverage->merged : coverage;
  });
}

RikSelecter* ApiRikHasCoverage(RikContext* c, RikView* view, RikNode* node, RikSelecter* merged) {
  return guard<RikSelecter*>(nullptr, [&]() -> RikSelecter* {
    need(merged, "Null synthesis");
    for (RikSelecter* k = ApiRikGetFirstCoverage(c, view, node); k; k = ApiRikGetNextCoverage(c, k, view, node))
      if ((k->merged ? k->merged : k) == merged) return k;
    return nullptr;
  });
}

void ApiRikSetStroudNumber(RikContext* c, float number) {
  if (c && number > 0) c->stroud = number;
}

bool ApiRikHasCounts(RikContext* c, RikView* view, RikNode* node) {
  return guard(false, [&] {
    need(c, "Null context");
    need(view, "Null view");
    need(node, "Null node");
    if (node->type == 0) return false;
    DRik* f = need(node->file, "Null drik");
    refresh(c, view, f);
    return f->counts;
  });
}

RikText* ApiRikGetFirstText(RikContext* c, RikView* view, RikNode* node) {
  return guard<RikText*>(nullptr, [&]() -> RikText* {
    need(c, "Null context");
    need(view, "Null view");
    need(node, "Null node");
    if (node->type == 0) return nullptr;
    DRik* f = need(node->file, "Null drik");
    refresh(c, view, f);
    return f->firstText;
  });
}

RikText* ApiRikGetNextText(RikText* text) { return text ? text->next : nullptr; }

QString ApiRikGetTextString(RikText* text) {
  return guard(QString(), [&] { return need(text, "Null text")->text; });
}

int ApiRikGetTextKind(RikText* text) {
  return guard(0, [&] { return int(need(text, "Null text")->kind); });
}

QString ApiRikGetTextKey(RikText* text) {
  return guard(QString(), [&] {
    RikElement* e = need(need(text, "Null text")->owner, "No DRik there");
    return need(e->node, "No DRik there") ? need(e->node->file, "No DRik there")->dir : QString();
  });
}

RikText* ApiRikGetTextAtLine(RikText* text, unsigned line) {
  unsigned current = 1;
  for (RikText* t = text; t; t = t->next) {
    if (current == line) return t;
    if (t->newline) ++current;
  }
  return nullptr;
}

namespace {
bool uncoveredToken(const RikText* t) {
  const int state = t->kind & 0x0F;
  return !t->newline && (state == 2 || state == 3);
}
}  // namespace

RikText* ApiRikNextUncoveredLine(RikText* text, unsigned line, unsigned* outLine) {
  unsigned passed = 0;
  for (RikText* t = text; t; t = t->next) {
    if (t->newline) { ++passed; continue; }
    if (passed > 0 && uncoveredToken(t)) {
      if (outLine) *outLine = line + passed;
      return t;
    }
  }
  return nullptr;
}

RikText* ApiRikPrevUncoveredLine(RikText* text, unsigned line, unsigned* outLine) {
  unsigned passed = 0;
  for (RikText* t = text ? text->prev : nullptr; t; t = t->prev) {
    if (t->newline) { ++passed; continue; }
    if (passed > 0 && uncoveredToken(t)) {
      if (outLine) *outLine = line > passed ? line - passed : 1;
      return t;
    }
  }
  return nullptr;
}

RikText* ApiRikGetAltText(RikContext* c, RikView* view, RikText* text) {
  return guard<RikText*>(nullptr, [&] {
    need(c, "Null context");
    need(view, "Null view");
    RikElement* e = enclosing(need(text, "Null text"), 16);
    if (!e) rik_internal(QStringLiteral("No alt there"));
    if (e->node && e->node->file) refresh(c, view, e->node->file);
    return e->detailFirst;
  });
}

RikText* ApiRikGetPopupText(RikContext* c, RikView* view, RikText* text) {
  return guard<RikText*>(nullptr, [&] {
    need(c, "Null context");
    need(view, "Null view");
    RikElement* e = enclosing(need(text, "Null text"), 19);
    if (!e) rik_internal(QStringLiteral("No popup there"));
    if (e->node && e->node->file) refresh(c, view, e->node->file);
    return e->detailFirst;
  });
}

RikNode* ApiRikGetJumpNode(RikText* text) {
  return guard<RikNode*>(nullptr, [&] {
    RikElement* e = enclosing(need(text, "Null text"), 22);
    if (!e || !e->jump) rik_internal(QStringLiteral("Malformed jump"));
    return e->jump->node;
  });
}

RikNode* ApiRikGetJumpTarget(RikText* text) {
  return guard<RikNode*>(nullptr, [&] {
    RikElement* e = enclosing(need(text, "Null text"), 22);
    if (!e || !e->jump) rik_internal(QStringLiteral("Malformed jump"));
    if (!e->jump->link) rik_internal(QStringLiteral("Unresolved jump"));
    if (!e->jump->link->node) rik_internal(QStringLiteral("Bad link construction"));
    return e->jump->link->node;
  });
}

namespace {
// The innermost branch holding a token, with the record that holds it.
RikBranch* branchOf(RikText* t) {
  RikElement* e = enclosing(t, 11);
  return e ? e->branch : nullptr;
}
}  // namespace

uint32_t ApiRikGetTextHits(RikContext* c, RikView* view, RikText* text) {
  return guard(0u, [&]() -> uint32_t {
    need(c, "Null context");
    need(view, "Null view");
    need(text, "Null text");
    RikBranch* b = branchOf(text);
    if (!b || !b->node || !b->node->file) return 0;
    DRik* f = b->node->file;
    refresh(c, view, f);
    if ((text->kind & 0x0F) != 1) return 0;
    if (!f->counts) return 1;
    return b->single() ? b->hits : 1;
  });
}

RikCrossRef* ApiRikGetCrossRefs(RikContext* c, RikView* view, RikText* text) {
  return guard<RikCrossRef*>(nullptr, [&]() -> RikCrossRef* {
    need(c, "Null context");
    need(view, "Null view");
    need(text, "Null text");
    RikBranch* b = branchOf(text);
    if (!b || !b->single() || !b->node || !b->node->file) return nullptr;
    DRik* f = b->node->file;
    refresh(c, view, f);
    if ((text->kind & 0x0F) != 1) return nullptr;
    RikCrossRef* first = nullptr;
    RikCrossRef* last = nullptr;
    for (auto& trace : c->traces)
      for (auto& test : trace->tests) {
        if (!test->selected.on(view->number)) continue;
        bool hit = false;
        for (auto& part : test->parts) {
          if (part->file != f) continue;
          auto found = part->hits[b->mark & 3].find(b->id->value);
          if (found != part->hits[b->mark & 3].end() && found->second) hit = true;
        }
        if (!hit) continue;
        auto* ref = new RikCrossRef{test.get(), nullptr};
        if (last) last->next = ref;
        else first = ref;
        last = ref;
      }
    return first;
  });
}

RikCrossRef* ApiRikCrossRefNext(RikCrossRef* ref) { return ref ? ref->next : nullptr; }
RikTest* ApiRikCrossRefTest(RikCrossRef* ref) { return ref ? ref->test : nullptr; }

void ApiRikFreeCrossRefs(RikCrossRef* first) {
  while (first) {
    RikCrossRef* next = first->next;
    delete first;
    first = next;
  }
}

QString ApiRikGetNodeNameAndKey(RikNode* node, uint32_t* key, uint32_t* checksum) {
  return guard(QString(), [&] {
    need(node, "Null node");
    if (node->file) {
      if (key) *key = node->file->key;
      if (checksum) *checksum = node->file->checksum;
    }
    return node->name;
  });
}

bool ApiRikGetNodeBranch(RikNode* node, unsigned n, int* mark, uint32_t* id) {
  return guard(false, [&] {
    unsigned seen = 0;
    for (RikBranch* b : need(node, "Null node")->branches) {
      if (!b->single()) continue;
      if (seen++ != n) continue;
      if (mark) *mark = b->mark;
      if (id) *id = b->id->value;
      return true;
    }
    return false;
  });
}

void ApiRikReleaseView(RikContext* c, RikView* view) {
  guard(0, [&] {
    need(c, "Null context");
    need(view, "Null view");
    for (auto it = c->views.begin(); it != c->views.end(); ++it)
      if (&*it == view) {
        c->views.erase(it);
        return 0;
      }
    rik_internal(QStringLiteral("Try to release an unexisting view"));
  });
}

// Semantic checks of object tests.
#include "scripts/object/checker.h"

#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "scripts/object/errors.h"

namespace {

// Scopes with more children than this are searched through an index by
// name; smaller ones are walked, which costs less than an index.
constexpr size_t kIndexedScope = 24;

// The children of one scope by name, in child order; extended as children
// are appended (a tree only grows until it is released).
struct ScopeIndex {
  const FiNode* last = nullptr;  // the last child indexed
  std::unordered_map<FiText, std::vector<FiNode*>> byName;
};

struct IndexCache {
  uint32_t generation = 0;
  std::unordered_map<const FiNode*, ScopeIndex> scopes;
};

IndexCache& cache() {
  static IndexCache c;
  return c;
}

ScopeIndex& scope_index(const FiNode* scope) {
  IndexCache& c = cache();
  if (c.generation != fi_tree_generation) {
    c.scopes.clear();
    c.generation = fi_tree_generation;
  }
  ScopeIndex& index = c.scopes[scope];
  if (index.last != scope->lastChild) {
    for (FiNode* child = index.last ? index.last->next : scope->firstChild; child;
         child = child->next) {
      index.byName[child->name].push_back(child);
      index.last = child;
    }
  }
  return index;
}

// The first child of `scope` named `name` that `accept` takes, or null.
template <class Accept>
FiNode* first_child_named(const FiNode* scope, FiText name, Accept accept) {
  const IndexCache& c = cache();
  const bool indexed = c.generation == fi_tree_generation && c.scopes.count(scope);
  if (!indexed) {
    size_t walked = 0;
    for (FiNode* child = scope->firstChild; child && walked <= kIndexedScope;
         child = child->next, ++walked)
      if (child->name == name && accept(child)) return child;
    if (walked <= kIndexedScope) return nullptr;
  }
  ScopeIndex& index = scope_index(scope);
  auto found = index.byName.find(name);
  if (found != index.byName.end())
    for (FiNode* child : found->second)
      if (accept(child)) return child;
  return nullptr;
}

const char* where_of(const FiNode* node) { return node->where ? node->where->c_str() : nullptr; }

std::string text_of(FiText text) { return text ? *text : std::string(); }

void report_at(const FiNode* node, int code, std::string_view a1 = {}, std::string_view a2 = {}) {
  ot_report(code, where_of(node), node->line, a1, a2);
}

// Message 30 with a phrase of the parameter context (translated unless `raw`).
void report_unresolved(const FiNode* node, const char* phrase, FiText name, bool raw = false) {
  report_at(node, 30, raw ? std::string(phrase) : ot_tr("DVO Error Parameter", phrase),
            text_of(name));
}

FiWord* formal_parameters(const FiNode* node) {
  if (const auto* klass = fi_rec<FiTestClassRec>(node)) return klass->params;
  if (node->kind == TK_PROC || node->kind == TK_PROPERTY)
    if (const auto* value = fi_rec<FiValueRec>(node)) return value->words;
  return nullptr;
}

// The classes a lookup has searched: a few in place, more in a set.
class SearchedClasses {
 public:
  void insert(const FiNode* klass) {
    if (count_ < kInPlace)
      first_[count_++] = klass;
    else
      more_.insert(klass);
  }
  bool contains(const FiNode* klass) const {
    for (size_t i = 0; i < count_; ++i)
      if (first_[i] == klass) return true;
    return more_.count(klass) != 0;
  }

 private:
  static constexpr size_t kInPlace = 8;
  const FiNode* first_[kInPlace] = {};
  size_t count_ = 0;
  std::unordered_set<const FiNode*> more_;
};

// Test classes whose base is being resolved now: a lookup that meets one of
// them does not start resolving it again.
std::unordered_set<const FiNode*>& bases_in_progress() {
  static std::unordered_set<const FiNode*> classes;
  return classes;
}

// The base of a TEST CLASS scope met by a lookup, resolved now when needed.
FiNode* base_of(FiNode* scope) {
  auto* klass = fi_rec<FiTestClassRec>(scope);
  if (!klass || !klass->base) return nullptr;
  if (!klass->baseNode && !bases_in_progress().count(scope)) {
    klass->baseNode = chk_resolve_base(scope, klass->base);
    if (!klass->baseNode) {
      klass->base = nullptr;
      report_unresolved(scope, "inheritance of", scope->name, true);
    }
  }
  return klass->baseNode;
}

// What the walk has seen among the earlier siblings of a chain: a short
// chain is searched backwards from the node, a long one through sets.
class ChainSeen {
 public:
  bool has(const FiNode* node, int kind, FiText name) const {
    if (!sets_) {
      for (const FiNode* earlier = node->prev; earlier; earlier = earlier->prev)
        if (earlier->kind == kind && earlier->name == name) return true;
      return false;
    }
    return named_.count({kind_key(kind), name}) != 0;
  }
  bool has_kind(const FiNode* node, int kind) const {
    if (!sets_) return chk_same_kind(node, kind) == 2;
    return kinds_.count(kind) != 0;
  }
  bool has_transition(const FiNode* node, const FiNode* from, const FiNode* to) const {
    if (!sets_) return chk_same_transition(node, TK_TRANSITION, from, to) == 2;
    return transitions_.count({from, to}) != 0;
  }
  // Notes `node` as seen; past a few nodes the sets take over.
  void add(const FiNode* node) {
    if (!sets_ && ++count_ > kLinear) {
      sets_ = true;
      for (const FiNode* earlier = node->prev; earlier; earlier = earlier->prev) insert(earlier);
    }
    if (sets_) insert(node);
  }

 private:
  struct PairHash {
    size_t operator()(const std::pair<const void*, const void*>& p) const {
      return std::hash<const void*>()(p.first) * 31 + std::hash<const void*>()(p.second);
    }
  };
  static constexpr size_t kLinear = 24;
  static const void* kind_key(int kind) { return reinterpret_cast<const void*>(intptr_t(kind)); }
  void insert(const FiNode* node) {
    named_.insert({kind_key(node->kind), node->name});
    kinds_.insert(node->kind);
    if (const auto* t = fi_rec<FiTransitionRec>(node); t && t->fromNode && t->toNode)
      transitions_.insert({t->fromNode, t->toNode});
  }

  bool sets_ = false;
  size_t count_ = 0;
  std::unordered_set<std::pair<const void*, const void*>, PairHash> named_;  // (kind, name)
  std::unordered_set<int> kinds_;
  std::unordered_set<std::pair<const void*, const void*>, PairHash> transitions_;  // (from, to)
};

void check_duplicate(const FiNode* node, const ChainSeen& seen, int kind, const char* word) {
  if (seen.has(node, kind, node->name)) report_at(node, 29, word, text_of(node->name));
}

void check_repeated(const FiNode* node, const ChainSeen& seen, bool by_name, const char* word) {
  if (by_name ? seen.has(node, node->kind, node->name) : seen.has_kind(node, node->kind))
    report_at(node, 28, word);
}

void check_node(FiNode* node, const ChainSeen& seen) {
  switch (node->kind) {
    case TK_TEST_CLASS: {
      check_duplicate(node, seen, TK_TEST_CLASS, "TEST CLASS");
      check_duplicate(node, seen, TK_TEST_SUITE, "TEST");
      check_duplicate(node, seen, TK_TEST_CASE, "TEST");
      auto* klass = fi_rec<FiTestClassRec>(node);
      if (klass && klass->base && !klass->baseNode) {
        klass->baseNode = chk_resolve_base(node, klass->base);
        if (!klass->baseNode) {
          klass->base = nullptr;
          report_unresolved(node, "inheritance of", node->name);
        }
      }
      break;
    }
    case TK_TEST_SUITE:
      check_duplicate(node, seen, TK_TEST_CLASS, "TEST");
      check_duplicate(node, seen, TK_TEST_SUITE, "TEST SUITE");
      check_duplicate(node, seen, TK_TEST_CASE, "TEST");
      break;
    case TK_TEST_CASE:
      check_duplicate(node, seen, TK_TEST_CLASS, "TEST");
      check_duplicate(node, seen, TK_TEST_SUITE, "TEST");
      check_duplicate(node, seen, TK_TEST_CASE, "TEST CASE");
      break;
    case TK_CHECK_EXCEPTION: check_repeated(node, seen, false, "CHECK EXCEPTION"); break;
    case TK_CHECK_PROPERTY: {
      auto* check = fi_rec<FiCheckPropertyRec>(node);
      check->property = chk_resolve_property(node, check->ref);
      if (!check->property) report_unresolved(node, "checking of", node->name);
      break;
    }
    case TK_CHECK_STUB: {
      check_duplicate(node, seen, TK_CHECK_STUB, "CHECK STUB");
      auto* check = fi_rec<FiCheckStubRec>(node);
      check->stub = chk_resolve_stub(node);
      if (!check->stub) report_unresolved(node, "checking", node->name);
      break;
    }
    case TK_ON_ERROR: {
      check_repeated(node, seen, true, "ON ERROR");
      auto* on_error = fi_rec<FiOnErrorRec>(node);
      if (on_error->action == TK_BYPASS && on_error->bypassName) {
        on_error->bypassNode = chk_find_enclosing(node, on_error->bypassName);
        if (!on_error->bypassNode) report_unresolved(node, "bypass", on_error->bypassName, true);
      }
      break;
    }
    case TK_CALL: {
      auto* call = fi_rec<FiCallRec>(node);
      call->proc = chk_resolve_call(node, call->ref);
      if (!call->proc) report_unresolved(node, "calling of", node->name);
      break;
    }
    case TK_PROC: check_duplicate(node, seen, TK_PROC, "PROC"); break;
    case TK_RUN: check_repeated(node, seen, true, "RUN"); break;
    case FI_RUN_ELEMENT: {
      auto* element = fi_rec<FiRunElementRec>(node);
      element->target = chk_resolve_run_element(node, element->path);
      if (!element->target) report_unresolved(node, "checking of", node->name);
      break;
    }
    case TK_PROLOGUE: check_repeated(node, seen, true, "PROLOGUE"); break;
    case TK_EPILOGUE: check_repeated(node, seen, true, "EPILOGUE"); break;
    case TK_STATE: check_duplicate(node, seen, TK_STATE, "UMLSTATE"); break;
    case TK_TRANSITION: {
      auto* transition = fi_rec<FiTransitionRec>(node);
      transition->fromNode = transition->toNode = nullptr;
      if (transition->fromName) {
        transition->fromNode = chk_find_state(node, transition->fromName);
        if (!transition->fromNode)
          report_unresolved(node, "transition from", transition->fromName);
      }
      if (transition->toName) {
        transition->toNode = chk_find_state(node, transition->toName);
        if (!transition->toNode) report_unresolved(node, "transition to", transition->toName);
      }
      if (transition->fromNode && transition->toNode) {
        if (transition->fromNode == transition->toNode)
          report_at(node, 39, text_of(transition->fromName));
        if (seen.has_transition(node, transition->fromNode, transition->toNode))
          report_at(node, 28, "TRANSITION");
      }
      break;
    }
    case TK_ELLIPSIS: check_repeated(node, seen, true, "..."); break;
    case TK_PROPERTY: check_duplicate(node, seen, TK_PROPERTY, "PROPERTY"); break;
    case TK_STUB: check_duplicate(node, seen, TK_STUB, "STUB"); break;
    default: break;
  }
}

}  // namespace

int chk_walk(FiNode* first) {
  if (!first) return 0;
  ChainSeen seen;
  for (FiNode* node = first; node; node = node->next) {
    check_node(node, seen);
    seen.add(node);
    chk_walk(node->firstChild);
  }
  for (FiNode* node = first; node; node = node->next) {
    const auto* klass = fi_rec<FiTestClassRec>(node);
    if (node->kind == TK_TEST_CLASS && klass && klass->baseNode) chk_inheritance_cycle(node);
  }
  return 0;
}

int chk_same_kind_and_name(const FiNode* node, int kind, FiText name) {
  for (const FiNode* earlier = node ? node->prev : nullptr; earlier; earlier = earlier->prev)
    if (earlier->kind == kind && earlier->name == name) return 2;
  return 3;
}

int chk_same_kind(const FiNode* node, int kind) {
  for (const FiNode* earlier = node ? node->prev : nullptr; earlier; earlier = earlier->prev)
    if (earlier->kind == kind) return 2;
  return 3;
}

int chk_same_transition(const FiNode* node, int kind, const FiNode* from, const FiNode* to) {
  for (const FiNode* earlier = node ? node->prev : nullptr; earlier; earlier = earlier->prev) {
    const auto* t = fi_rec<FiTransitionRec>(earlier);
    if (earlier->kind == kind && t && t->fromNode == from && t->toNode == to) return 2;
  }
  return 3;
}

bool chk_match(const FiNode* node, const FiNameRef* part, int kind) {
  if (!node || !part || node->name != part->name) return false;
  if (kind != FI_RUNNABLE) return node->kind == kind;
  if (part->next) return node->kind == TK_TEST_CLASS;
  return node->kind == TK_TEST_CLASS || node->kind == TK_TEST_SUITE || node->kind == TK_TEST_CASE;
}

FiNode* chk_lookup(FiNode* scope, FiNode* from, FiNameRef* part, int kind) {
  (void)from;
  FiNode* found = nullptr;
  // Bases are searched until a class comes round again, so that a cycle of
  // bases (reported by the cycle check) cannot hold the lookup.
  SearchedClasses searched;
  for (FiNode* current = scope; current;) {
    found = first_child_named(current, part->name,
                              [&](const FiNode* child) { return chk_match(child, part, kind); });
    if (found || current->kind != TK_TEST_CLASS) break;
    searched.insert(current);
    current = base_of(current);
    if (current && searched.contains(current)) break;
  }
  part->target = found;
  return found;
}

FiNode* chk_resolve_base(FiNode* klass, FiNameRef* base_ref) {
  if (!klass || !base_ref) return nullptr;
  if (base_ref->name == klass->name) {
    report_at(klass, 31, text_of(klass->name));
    return nullptr;
  }
  bases_in_progress().insert(klass);
  FiNode* found = klass->parent ? chk_lookup(klass->parent, klass, base_ref, TK_TEST_CLASS) : nullptr;
  bases_in_progress().erase(klass);
  if (!found) {
    report_at(klass, 32, text_of(base_ref->name), text_of(klass->name));
    return nullptr;
  }
  chk_bind_parameters(found, base_ref, klass->where, klass->line);
  return found;
}

namespace {

// A PROC or PROPERTY looked up in the node's parent and then each ancestor.
FiNode* resolve_in_ancestors(FiNode* node, FiNameRef* ref, int kind, const char* what) {
  if (!ref) return nullptr;
  for (FiNode* scope = node->parent; scope; scope = scope->parent)
    if (FiNode* found = chk_lookup(scope, node, ref, kind)) {
      chk_bind_parameters(found, ref, node->where, node->line);
      return found;
    }
  report_at(node, 32, text_of(ref->name), what);
  return nullptr;
}

}  // namespace

FiNode* chk_resolve_call(FiNode* node, FiNameRef* ref) {
  return resolve_in_ancestors(node, ref, TK_PROC, "CALL");
}

FiNode* chk_resolve_property(FiNode* node, FiNameRef* ref) {
  return resolve_in_ancestors(node, ref, TK_PROPERTY, "CHECK PROPERTY");
}

FiNode* chk_resolve_run_element(FiNode* node, FiNameRef* path) {
  FiNode* run = node ? node->parent : nullptr;
  if (!run || run->kind != TK_RUN || !run->parent) return nullptr;
  FiNode* scope = run->parent;
  FiNode* found = nullptr;
  for (FiNameRef* part = path; part; part = part->next) {
    found = chk_lookup(scope, node, part, FI_RUNNABLE);
    if (!found) {
      report_at(node, 32, text_of(part->name), "RUN");
      return nullptr;
    }
    chk_bind_parameters(found, part, node->where, node->line);
    scope = found;
  }
  return found;
}

FiNode* chk_resolve_stub(FiNode* node) {
  FiNode* root = fi_root(node);
  if (!root || !node) return nullptr;
  return first_child_named(root, node->name, [](const FiNode*) { return true; });
}

FiNode* chk_find_enclosing(FiNode* node, FiText name) {
  for (FiNode* scope = node ? node->parent : nullptr; scope; scope = scope->parent)
    if (scope->name == name &&
        (scope->kind == TK_TEST_CLASS || scope->kind == TK_TEST_SUITE ||
         scope->kind == TK_TEST_CASE || scope->kind == TK_PROC))
      return scope;
  return nullptr;
}

FiNode* chk_find_state(FiNode* node, FiText name) {
  if (!node || !node->parent) return nullptr;
  return first_child_named(node->parent, name,
                           [](const FiNode* sibling) { return sibling->kind == TK_STATE; });
}

int chk_bind_parameters(FiNode* found, FiNameRef* part, FiText where, uint32_t line) {
  FiWord* formal = formal_parameters(found);
  FiWord* actual = part ? part->arguments : nullptr;
  for (; formal && actual; formal = formal->next, actual = actual->next) actual->param = formal->text;
  if (!formal && !actual) return 0;
  ot_report(33, where ? where->c_str() : nullptr, line, actual ? "many" : "few",
            part ? text_of(part->name) : std::string());
  return -1;
}

int chk_inheritance_cycle(FiNode* klass) {
  std::vector<FiNode*> list;
  std::unordered_set<const FiNode*> visited;
  for (FiNode* current = klass; current;) {
    if (!visited.insert(current).second) {
      size_t repeated = 0;
      while (list[repeated] != current) ++repeated;
      FiNode* before = repeated == 0 ? list.back() : list[repeated - 1];
      report_at(before, 36, text_of(before->name), text_of(current->name));
      return -1;
    }
    list.push_back(current);
    const auto* record = fi_rec<FiTestClassRec>(current);
    current = record ? record->baseNode : nullptr;
  }
  return 0;
}

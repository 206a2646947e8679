// The scope stack, declarations, visibility chains and use clauses.
#include "analysis/ada/scope.h"

#include "analysis/ada/fe.h"
#include "analysis/ada/messages.h"

#include <algorithm>

namespace {

struct ScopeState {
  FeScope* current = nullptr;
  FeScope* library = nullptr;
  std::vector<FeScope*> saved;
  fe_node* outermost_owner = nullptr;
  FeScope* stub_context = nullptr;
  FeScope* units = nullptr;
  FeScope* characters = nullptr;
};

ScopeState& st() {
  static ScopeState s;
  return s;
}

FeScope* first_solid(FeScope* s) {
  while (s && s->transparent) s = s->up;
  return s;
}

bool on_chain(const FeScope* scope) {
  for (FeScope* s = st().current; s; s = s->chain)
    if (s == scope) return true;
  return false;
}

}  // namespace

FeScope* scope_create(fe_node* owner) {
  ScopeState& s = st();
  if (!s.current) {
    if (!s.outermost_owner) {
      s.outermost_owner = node_new_lexical(fe_name_intern("--"), 0, nullptr, 0, 1, 1, 1);
      s.outermost_owner->in_scope |= 0x80;
    }
    auto* outer = new FeScope();
    outer->owner = s.outermost_owner;
    outer->open = true;
    outer->continuation = s.library;
    s.outermost_owner->in_scope |= 2;
    s.current = outer;
    if (fe_node* standard = fe_standard_with()) scope_add(standard, 0);
  }
  auto* scope = new FeScope();
  scope->up = scope->chain = s.current;
  scope->open = true;
  scope->owner = owner;
  if (owner) owner->in_scope |= 2;
  s.current = scope;
  return scope;
}

FeScope* scope_close() {
  ScopeState& s = st();
  FeScope* closing = s.current;
  if (!closing) return nullptr;
  closing->open = false;
  s.current = closing->up;
  if (s.current && !s.current->up) {
    s.current->open = false;
    s.current = nullptr;
  }
  return s.current;
}

FeScope* scope_current() { return st().current; }
FeScope* scope_library() { return st().library; }
FeScope* scope_current_or_library() { return st().current ? st().current : st().library; }

void scope_set_current(FeScope* scope) {
  st().current = scope;
  st().saved.clear();
}

void scope_set_library(FeScope* scope) { st().library = scope; }

void scope_switch_none() {
  st().saved.push_back(st().current);
  st().current = nullptr;
}

void scope_back() {
  if (st().saved.empty()) return;
  st().current = st().saved.back();
  st().saved.pop_back();
}

void scope_set_transparent() {
  if (st().current) st().current->transparent = true;
}

void scope_enter_stub_context() {
  scope_switch_none();
  ScopeState& s = st();
  if (!s.stub_context) s.stub_context = scope_create(nullptr);
  else s.current = s.stub_context;
}

FeScope* scope_stub_context() { return st().stub_context; }

void scope_set_owner(fe_node* list) {
  ScopeState& s = st();
  if (!list) return;
  if (!s.current || s.current->owner) {
    scope_create(list);
    return;
  }
  fe_node* last = list;
  while (last->next) last = last->next;
  s.current->owner = last;
  last->in_scope |= 2;
}

void scope_replace_owner(fe_node* list) {
  ScopeState& s = st();
  if (!list) return;
  if (!s.current) {
    scope_create(list);
    return;
  }
  fe_node* last = list;
  while (last->next) last = last->next;
  last->in_scope |= 2;
  if (s.current->owner) {
    s.current->owner->in_scope &= std::uint8_t(~0x7e);
    s.current->owner = last;
  }
}

void scope_insert(FeScope* scope) {
  ScopeState& s = st();
  if (!scope || !s.current || on_chain(scope)) return;
  scope->chain = s.current->chain;
  s.current->chain = scope;
}

void scope_insert_chain(FeScope* scope) {
  if (!scope) return;
  std::vector<FeScope*> chain;
  for (FeScope* c = scope->chain; c && c->chain; c = c->chain) chain.push_back(c);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) scope_insert(*it);
  scope_insert(scope);
}

void scope_insert_direct(FeScope* scope) {
  ScopeState& s = st();
  if (!scope || !s.current || scope == s.current) return;
  s.current->chain = scope;
}

void scope_link(FeScope* scope, FeScope* other) {
  if (scope && scope != other) scope->continuation = other;
}

void scope_assoc(FeScope* scope, FeScope* other, bool keep_chain) {
  if (!scope || !other) return;
  other->associate = scope;
  scope->continuation = other;
  if (!keep_chain) scope->chain = other->chain;
}

bool scope_is_open_scope(const FeScope* scope) {
  if (!scope) return false;
  if (scope->open || (scope->associate && scope->associate->open)) return true;
  for (FeScope* s = st().current; s; s = s->chain)
    if (s == scope || s->continuation == scope) return true;
  return false;
}

bool scope_is_open(const fe_node* node) { return node && scope_is_open_scope(node->scope); }

void scope_add_in(FeScope* target, fe_node* node, int mode) {
  if (!node) return;
  if (!target) {
    fe_report(FE_Erreur, 17, node);
    return;
  }
  auto& homonyms = target->declarations[node->name];
  if (mode == 2 || homonyms.empty()) {
    homonyms.push_back(node);
    node->in_scope |= 1;
    if (!node->scope) node->scope = target;
    return;
  }
  fe_node* declared = homonyms.back();
  if (declared == node) return;
  if (mode == 0) {
    fe_report(FE_Erreur, 22, node, {fe_name_text(node->name)});
    fe_report(FE_Information, 23, declared, {fe_name_text(declared->name)});
    return;
  }
  bool had_scope = node->scope != nullptr;
  node->next = declared->next;
  node_overwrite(node, declared);
  declared->in_scope |= 1;
  if (!had_scope) declared->scope = node->scope = target;
  node->in_scope &= 0x80;
  node_free(&node);
}

void scope_add(fe_node* node, int mode) {
  if (!st().current) {
    fe_report(FE_Erreur, 17, node);
    return;
  }
  scope_add_in(first_solid(st().current), node, mode);
}

void scope_add_up(fe_node* node, int mode) {
  FeScope* current = first_solid(st().current);
  if (!current || !current->chain) return;
  FeScope* target = current->chain;
  if (target->transparent) target = first_solid(target->up);
  if (!target) return;
  scope_add_in(target, node, mode);
}

void scope_add_or_replace(fe_node* node) {
  FeScope* current = st().current;
  if (current) {
    auto found = current->declarations.find(node->name);
    if (found != current->declarations.end() && !found->second.empty()) {
      found->second.back() = node;
      node->in_scope |= 1;
      if (!node->scope) node->scope = current;
      return;
    }
  }
  scope_add(node, 0);
}

void scope_add_library_unit(fe_node* node) {
  if (!st().library) return;
  scope_add_in(st().library, node, 2);
  node->in_scope |= 1;
}

void scope_add_unit(fe_node* node) {
  ScopeState& s = st();
  if (!s.units) {
    s.units = new FeScope();
    s.units->open = true;
  }
  scope_add_in(s.units, node, 2);
}

void scope_add_use(fe_node* node) {
  FeScope* current = st().current;
  if (!node || !current) return;
  fe_node* used = node;
  if (used->nature == N_WITH_UNIT && !used->V.with_unit.unit) {
    if (FeUnit* u = unit_find(fe_name_text(used->name))) used->V.with_unit.unit = u->spec_node;
    if (!used->V.with_unit.unit) fe_report(FE_Fatale, 21, node, {"WITH", fe_name_text(used->name)});
  }
  current->uses = cell_push(current->uses, used);
  used->in_scope |= 1;
}

void scope_add_use_type(fe_node* node) {
  FeScope* current = st().current;
  if (!node || !current) return;
  current->use_types = cell_push(current->use_types, node);
  node->in_scope |= 1 | 4;
}

void scope_add_character_literal(fe_node* literal) {
  ScopeState& s = st();
  if (!s.characters) {
    s.characters = new FeScope();
    s.characters->open = true;
  }
  s.characters->declarations[literal->name].push_back(literal);
}

FeScope* scope_character_literals() { return st().characters; }

fe_node* scope_lookup_name(FeScope* scope, const fe_name* name, ScopeCursor* cursor) {
  for (FeScope* s = scope; s; s = s->continuation) {
    auto found = s->declarations.find(name);
    if (found != s->declarations.end() && !found->second.empty()) {
      if (cursor) *cursor = {s, long(found->second.size()) - 1};
      return found->second.back();
    }
    if (s->continuation == scope) break;
  }
  if (cursor) *cursor = {};
  return nullptr;
}

fe_node* scope_lookup(FeScope* scope, const fe_node* name_node, ScopeCursor* cursor) {
  return name_node ? scope_lookup_name(scope, name_node->name, cursor) : nullptr;
}

fe_node* scope_lookup_next(const fe_name* name, ScopeCursor* cursor) {
  if (!cursor || !cursor->scope) return nullptr;
  auto found = cursor->scope->declarations.find(name);
  if (found != cursor->scope->declarations.end() && cursor->index > 0 &&
      cursor->index - 1 < long(found->second.size())) {
    cursor->index--;
    return found->second[std::size_t(cursor->index)];
  }
  FeScope* from = cursor->scope->continuation;
  return from ? scope_lookup_name(from, name, cursor) : (*cursor = {}, nullptr);
}

std::vector<fe_node*> scope_homonyms(const FeScope* scope, const fe_name* name) {
  std::vector<fe_node*> out;
  if (!scope) return out;
  auto found = scope->declarations.find(name);
  if (found == scope->declarations.end()) return out;
  out.assign(found->second.rbegin(), found->second.rend());
  return out;
}

bool scope_is_unique(const fe_node* node) {
  FeScope* current = st().current;
  if (!current || !node) return true;
  auto found = current->declarations.find(node->name);
  if (found == current->declarations.end()) return true;
  return std::find(found->second.begin(), found->second.end(), node) == found->second.end();
}

void scope_remove(FeScope* scope, fe_node* node) {
  if (!scope || !node) return;
  auto found = scope->declarations.find(node->name);
  if (found == scope->declarations.end()) return;
  auto& v = found->second;
  v.erase(std::remove(v.begin(), v.end(), node), v.end());
}

FeScope* scope_search_start() { return st().current ? st().current : st().library; }

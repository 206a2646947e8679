// Typedef scopes and inspected variables of the C instrumentor.
#include "instrument/c/scopes.h"
#include "foundation/run_state.h"

#include "instrument/c/alpha.h"
#include "instrument/c/messages.h"
#include "instrument/c/paths.h"
#include "instrument/c/pragmas.h"
#include "instrument/c/tree.h"

#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane C instrumentor scopes 7.0.0.1";

struct Scope {
  counted_list* hidden_typedefs = nullptr;
  counted_list* local_names = nullptr;
  counted_list* local_statics = nullptr;
  Scope* parent = nullptr;
};

DeclState g_decl;
Scope* g_scope = nullptr;
std::unordered_map<alpha*, bool> g_used_before;
counted_list* g_param_typedef_names = nullptr;
counted_list* g_file_typedefs = nullptr;
counted_list* g_inspected_globals = nullptr;
counted_list* g_noinspect_dirs = nullptr;

void free_scope(Scope* s);

// A run leaves its scopes and lists behind: they are freed (registered last,
// so run first) before the variables are put back.
[[maybe_unused]] const int run_state_kept =
    (run_state(g_decl, g_used_before, g_param_typedef_names, g_file_typedefs, g_inspected_globals, g_noinspect_dirs),
     run_state_add([] {
       while (g_scope) {
         Scope* parent = g_scope->parent;
         free_scope(g_scope);
         g_scope = parent;
       }
       counted_list_free(g_param_typedef_names);
       counted_list_free(g_file_typedefs);
       counted_list_free(g_inspected_globals);
     }),
     0);

void free_scope(Scope* s) {
  counted_list_free(s->hidden_typedefs);
  counted_list_free(s->local_names);
  counted_list_free(s->local_statics);
  delete s;
}

alpha* key(const counted_list* c) {
  return static_cast<alpha*>(c->key);
}

}  // namespace

DeclState& decl_state() {
  return g_decl;
}

void decl_register(alpha* name, CNode* declarator) {
  if (!name) msg_internal_error(tr_text("Internal Error", "C declarator with no name"));
  if (g_decl.storage == TYPEDEF) {
    bool was_typedef = (name->marks & MARK_TYPEDEF) != 0;
    name->marks |= MARK_TYPEDEF;
    if (g_decl.function_type) name->marks |= MARK_FUNCTION_TYPEDEF;
    // A block typedef of a name that already was one keeps the outer meaning after the block.
    if (!g_scope)
      counted_list_add(&g_file_typedefs, name);
    else
      counted_list_add(was_typedef ? &g_scope->hidden_typedefs : &g_scope->local_names, name);
  } else {
    bool was_typedef = (name->marks & MARK_TYPEDEF) != 0;
    name->marks &= ~static_cast<uint32_t>(MARK_TYPEDEF);
    bool plain = !g_decl.function_suffix_seen && !g_decl.old_style_seen;
    bool collects_extern = g_decl.storage != EXTERN || !g_decl.extern_excluded;
    if (g_scope) {
      // A typedef name hidden in a block gets its flag back when the block closes,
      // also when a function declaration hid it.
      if (was_typedef) counted_list_add(&g_scope->hidden_typedefs, name);
      if (plain) {
        if (!was_typedef) {
          counted_list_add(&g_scope->local_names, name);
          g_used_before[name] = (name->marks & MARK_USED) != 0;
        }
        bool block_static = g_decl.storage == STATIC || (g_decl.storage == EXTERN && collects_extern);
        if (block_static && decl_is_inspectable(g_decl.specs, declarator))
          counted_list_add(&g_scope->local_statics, name);
      }
    } else if (collects_extern && plain && decl_is_inspectable(g_decl.specs, declarator)) {
      counted_list_add(&g_inspected_globals, name);
    }
  }
  g_decl.function_suffix_seen = false;
  g_decl.function_type = false;
  g_decl.pointer_seen = false;
}

CNode* decl_mark_void_pointer(CNode* first_specifier, CNode* declarator) {
  if ((g_decl.function_suffix_seen || g_decl.old_style_seen) && first_specifier && first_specifier->kind == VOID &&
      declarator && declarator->kind == STAR && declarator->child && declarator->child->kind == IDENTIFIER &&
      declarator->child->text)
    declarator->child->text->marks |= MARK_RETURNS_VOID_POINTER;
  return declarator;
}

void scope_push() {
  auto* s = new Scope;
  s->parent = g_scope;
  g_scope = s;
  for (counted_list* c = g_param_typedef_names; c; c = c->next) {
    key(c)->marks &= ~static_cast<uint32_t>(MARK_TYPEDEF);
    counted_list_add(&s->hidden_typedefs, c->key);
  }
  g_param_typedef_names = counted_list_free(g_param_typedef_names);
  g_decl.function_suffix_seen = false;
  g_decl.function_type = false;
  g_decl.pointer_seen = false;
  // The declarations of an old-style function's body are ordinary block declarations.
  g_decl.old_style_seen = false;
  g_used_before.clear();
}

counted_list* scope_pop() {
  if (!g_scope) msg_panic();
  Scope* s = g_scope;
  counted_list* used = nullptr;
  for (counted_list* c = s->local_statics; c; c = c->next)
    if (key(c)->marks & MARK_USED) counted_list_add(&used, c->key);
  for (counted_list* c = s->hidden_typedefs; c; c = c->next) key(c)->marks |= MARK_TYPEDEF;
  for (counted_list* c = s->local_names; c; c = c->next) {
    alpha* name = key(c);
    name->marks &= ~static_cast<uint32_t>(MARK_TYPEDEF);
    auto it = g_used_before.find(name);
    if (it == g_used_before.end() || !it->second) name->marks &= ~static_cast<uint32_t>(MARK_USED);
  }
  g_used_before.clear();
  g_scope = s->parent;
  free_scope(s);
  return used;
}

void scope_unwind_all() {
  while (g_scope) counted_list_free(scope_pop());
}

bool decl_is_inspectable(CNode* s, CNode* d) {
  if (d && !dir_is_inspected(d->start.dir)) return false;
  if (!d) return false;
  if (s && (s->kind == STRUCT || s->kind == UNION) && d->kind != STAR) return false;
  if (s && s->kind == TYPE_NAME && s->text && (s->text->marks & MARK_FUNCTION_TYPEDEF)) return false;
  if (declarator_has_open_array(d)) return false;
  return true;
}

bool dir_is_inspected(alpha* dir) {
  if (!dir) return true;
  if (dir->marks & MARK_NO_INSPECT_DIR) return false;
  for (counted_list* c = g_noinspect_dirs; c; c = c->next)
    if (path_dir_within(alpha_view(dir), alpha_view(key(c)))) return false;
  return true;
}

bool declarator_has_open_array(const CNode* node) {
  // Depth-first over first-child and next-sibling links.
  std::vector<const CNode*> pending;
  if (node) pending.push_back(node);
  while (!pending.empty()) {
    const CNode* n = pending.back();
    pending.pop_back();
    if (n->kind == BRACKET && (!n->child || n->child->kind == BRACKET)) return true;
    if (n->next) pending.push_back(n->next);
    if (n->child) pending.push_back(n->child);
  }
  return false;
}

void scopes_parse_start(bool definition_mode, counted_list* noinspect_dirs, bool extern_excluded) {
  // Scopes left open by an abandoned parse are dropped as they are.
  while (g_scope) {
    Scope* parent = g_scope->parent;
    free_scope(g_scope);
    g_scope = parent;
  }
  if (definition_mode) {
    for (counted_list* c = g_file_typedefs; c; c = c->next) key(c)->marks &= ~static_cast<uint32_t>(MARK_TYPEDEF);
    g_file_typedefs = counted_list_free(g_file_typedefs);
  }
  g_inspected_globals = counted_list_free(g_inspected_globals);
  g_param_typedef_names = counted_list_free(g_param_typedef_names);
  g_used_before.clear();
  g_decl = DeclState{};
  g_decl.extern_excluded = extern_excluded;
  g_noinspect_dirs = noinspect_dirs;
}

void param_typedef_add(alpha* name) {
  counted_list_add(&g_param_typedef_names, name);
}

void param_typedef_clear() {
  g_param_typedef_names = counted_list_free(g_param_typedef_names);
}

counted_list* inspected_globals_take() {
  counted_list* list = g_inspected_globals;
  g_inspected_globals = nullptr;
  return list;
}

void parse_maps_free() {
  g_used_before.clear();
  prefix_call_map().clear();
}

// Tree building and declaration bookkeeping behind the C grammar, and the
// parse driver.
#include "instrument/c/grammar.h"
#include "foundation/run_state.h"

#include "instrument/c/alpha.h"
#include "instrument/c/lexer.h"
#include "instrument/c/messages.h"
#include "instrument/c/parser.h"
#include "instrument/c/paths.h"
#include "instrument/c/pragmas.h"
#include "instrument/c/scopes.h"

#include <QString>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane C instrumentor grammar 7.0.0.1";

// The storage class of a declarator list lives in its low bits; this bit tells a typed list.
constexpr uint32_t LIST_TYPED = 0x10000;

struct ParseState {
  CNode* root = nullptr;
  CNode* discarded = nullptr;
  CNode* discarded_tail = nullptr;
  int errors = 0;
  int last_token = 0;
  int armed = -1;
  std::vector<DeclState> struct_saves;
  std::vector<int> enum_saves;
};

ParseState p;
// The file being parsed, closed by a run that ends early.
FILE* g_input = nullptr;
// The parser's grown stacks; a run that ends in the middle of the parse
// leaves the live one behind.
std::vector<void*> g_stacks;
[[maybe_unused]] const int run_state_kept = (run_state_add([] {
  if (g_input) std::fclose(g_input);
  g_input = nullptr;
  for (void* block : g_stacks) std::free(block);
  g_stacks.clear();
}), run_state(p));

QString qs(std::string_view s) {
  return QString::fromLocal8Bit(s.data(), static_cast<qsizetype>(s.size()));
}

CNode* last_of(CNode* chain) {
  while (chain && chain->next) chain = chain->next;
  return chain;
}

// Keeps a subtree that is not part of the tree, so that it is freed with the parse.
void park(CNode* chain) {
  if (!chain) return;
  if (!p.discarded->child)
    p.discarded->child = chain;
  else
    p.discarded_tail->next = chain;
  p.discarded_tail = last_of(chain);
}

V value_at(const V* token) {
  V v{};
  if (token) v.pos = token->pos;
  return v;
}

// A node of `kind` starting at a token (its text not taken), with children; null ones are skipped.
CNode* node_at(int kind, const V* token, std::initializer_list<CNode*> children = {}) {
  V t = token ? *token : V{};
  t.text = nullptr;
  CNode* node = tree_new_node(kind, token ? &t : nullptr);
  for (CNode* child : children)
    if (child) tree_add_child(node, child);
  return node;
}

// The value of a construct that starts at `first` and builds `node`, ending at `end` when given.
V built(const V* first, CNode* node, const V* end = nullptr);

CNode* empty_node() {
  return tree_new_node(EMPTY, nullptr);
}

// Sets a node's text from its token; a token that spans lines or covers a group gives the
// lexer its span back first, since the parser may have read further tokens since.
void set_text_from(CNode* node, const V* token) {
  if (token->span_lines || token->span_columns)
    lex_pending_span() = LexPendingSpan{token->span_lines, token->span_columns, token->pos};
  tree_set_text(node, token->text);
}

void end_after(CNode* node, const V* token) {
  if (token) tree_set_end_after(node, token, token->length ? token->length : 1);
}

V built(const V* first, CNode* node, const V* end) {
  end_after(node, end);
  V v = value_at(first);
  v.node = node;
  return v;
}

// Sets the declaration state from a declarator's own flags before its name is registered.
void use_declarator_flags(uint32_t flags) {
  DeclState& d = decl_state();
  d.pointer_seen = (flags & DECL_POINTER) != 0;
  d.function_suffix_seen = (flags & DECL_FUNCTION_SUFFIX) != 0;
  d.function_type = (flags & DECL_FUNCTION_TYPE) != 0;
}

CNode* init_declarator(V* declarator, V* init, int storage) {
  CNode* node = tree_new_node(INIT_DECLARATOR, declarator);
  tree_add_child(node, declarator->node);
  if (init && init->node) {
    init->node->kind = storage == STATIC ? STATIC_INITIALIZER : INITIALIZER;
    tree_add_child(node, init->node);
  }
  return node;
}

V register_init_declarator(V* declarator, V* init, int storage, CNode* first_specifier, bool mark_void_pointer) {
  DeclState& d = decl_state();
  d.storage = storage;
  use_declarator_flags(declarator->flags);
  if (mark_void_pointer) decl_mark_void_pointer(first_specifier, declarator->node);
  d.specs = first_specifier;
  decl_register(declarator->text, declarator->node);
  V v = value_at(declarator);
  v.node = init_declarator(declarator, init, storage);
  return v;
}

const char* anachronism_text(int which) {
  switch (which) {
    case GRAM_ANACHRONISM_LABEL: return "syntax anachronism accepted:\n  <goto-label> :";
    case GRAM_ANACHRONISM_CASE: return "syntax anachronism accepted:\n  case <constant.expression> :";
    case GRAM_ANACHRONISM_DEFAULT: return "syntax anachronism accepted:\n  default :";
    default: return "syntax anachronism accepted:\n  <logical.OR.expression> ? : <conditional.expression>:\n  near";
  }
}

// The token that must follow for an anachronism to be accepted.
int anachronism_token(int which) {
  return which == GRAM_ANACHRONISM_QUESTION ? COLON : RBRACE;
}

}  // namespace

// ---- the parser's interface ----

int gram_lex(V* value) {
  int token = clex_next_token();
  // A pragma may map a word to a code beyond the int range; it must not read as the end.
  if (token < 0) token = INT_MAX;
  *value = lex_value();
  value->node = nullptr;
  value->flags = 0;
  value->aux = nullptr;
  p.last_token = token;
  return token;
}

void gram_syntax_error(const char* message) {
  cparse_error(std::strcmp(message, "memory exhausted") == 0 ? "yacc stack overflow" : "syntax error near");
}

void cparse_error(const char* message) {
  const alpha* text = lex_value().text;
  QString token = text ? qs(alpha_view(text)) : tr_text("Message", "<end-of-file>");
  if (p.last_token == 0) token = tr_text("Message", "<end-of-file>");
  QString reference = qs(lex_reference());
  // An armed anachronism is a warning only when the token it expects is there; anything
  // else is a genuine syntax error.
  if (p.armed >= 0 && p.last_token == anachronism_token(p.armed)) {
    msg_warning(tr_text("Message", anachronism_text(p.armed)) + token + reference);
    return;
  }
  msg_error(tr_text("Message", message) + " " + token + " " + reference);
  ++p.errors;
}

void gram_arm(GramAnachronism which) {
  p.armed = which;
}

void gram_disarm() {
  p.armed = -1;
}

// ---- file level ----

void gram_translation_unit(V* items) {
  p.root = tree_new_node(TRANSLATION_UNIT, nullptr);
  if (items->node) tree_add_child(p.root, items->node);
}

V gram_items_append(V* list, V* item) {
  V v = *list;
  if (!item->node) return v;
  if (!v.node) {
    v.node = item->node;
    v.pos = item->pos;
  } else {
    if (!v.aux) v.aux = last_of(v.node);
    v.aux->next = item->node;
  }
  v.aux = last_of(item->node);
  return v;
}

V gram_list_append(V* list, V* item) {
  return gram_items_append(list, item);
}

V gram_file_declaration(V* declaration) {
  park(declaration->node);
  param_typedef_clear();
  return V{};
}

V gram_file_error() {
  // Blocks the error cut short are closed, so that their names do not leak into what follows.
  scope_unwind_all();
  return V{};
}

void gram_discard(V* value) {
  if (value) park(value->node);
}

V gram_function_head(V* specs, V* declarator) {
  V v = value_at(declarator);
  v.text = declarator->text;
  CNode* head = tree_new_node(FUNCTION_HEAD, nullptr);
  if (specs && specs->node) tree_add_child(head, specs->node);
  tree_add_child(head, declarator->node);
  v.node = head;
  v.aux = declarator->node;
  v.flags = specs && specs->node && specs->node->kind == VOID;
  return v;
}

V gram_function_definition(V* head, V* body) {
  CNode* def = tree_new_node(FUNCTION_DEF, head);
  tree_set_text(def, head->text);
  tree_add_child(def, head->node);
  tree_add_child(def, body->node);
  CNode* d = head->aux;
  if (head->flags && d && d->kind == STAR && d->child && d->child->kind == IDENTIFIER && d->child->text)
    d->child->text->marks |= MARK_RETURNS_VOID_POINTER;
  V v = value_at(head);
  v.node = def;
  return v;
}

V gram_old_function_definition(V* head, V* body) {
  V v = gram_function_definition(head, body);
  decl_state().old_style_seen = false;
  return v;
}

// ---- declarations ----

V gram_declaration_without_declarator(V* specs) {
  V v = value_at(specs);
  v.node = specs->node;
  return v;
}

V gram_declaration(V* list, V* semicolon) {
  for (CNode* n = list->node; n; n = n->next) end_after(n, semicolon);
  park(list->aux);
  V v = value_at(list);
  v.node = list->node;
  return v;
}

V gram_first_init_declarator(V* specs, V* declarator, V* init, bool typed) {
  int storage = specs ? static_cast<int>(specs->flags) : 0;
  CNode* first = typed ? specs->node : nullptr;
  V v = register_init_declarator(declarator, init, storage, first, typed && storage == 0);
  if (specs) {
    v.pos = specs->pos;
    v.aux = specs->node;
  }
  v.flags = static_cast<uint32_t>(storage) | (typed ? LIST_TYPED : 0);
  return v;
}

V gram_next_init_declarator(V* list, V* declarator, V* init) {
  int storage = static_cast<int>(list->flags & ~LIST_TYPED);
  CNode* first = (list->flags & LIST_TYPED) && storage != 0 ? list->aux : nullptr;
  V item = register_init_declarator(declarator, init, storage, first, false);
  V v = *list;
  v.node = tree_concat(list->node, item.node);
  return v;
}

V gram_initializer(V* assign, V* init) {
  return built(assign, node_at(INITIALIZER, assign, {init->node}));
}

V gram_storage(V* token, int storage) {
  V v = value_at(token);
  v.flags = static_cast<uint32_t>(storage);
  return v;
}

V gram_keyword_node(V* token, int kind) {
  V v = value_at(token);
  v.node = tree_new_node(kind, token);
  return v;
}

V gram_no_node(V* token) {
  return value_at(token);
}

V gram_type_name_node(V* token) {
  return gram_leaf(token, TYPE_NAME);
}

V gram_specs_join(V* list, V* item) {
  V v = *list;
  v.node = tree_concat(list->node, item->node);
  if (item->flags) v.flags = item->flags;
  return v;
}

V gram_tag(V* keyword, V* name) {
  V v = value_at(keyword);
  v.node = tree_concat(keyword->node, name ? name->node : nullptr);
  return v;
}

void gram_struct_open() {
  // Member declarations must not disturb the declaration that holds the structure.
  p.struct_saves.push_back(decl_state());
  bool extern_excluded = decl_state().extern_excluded;
  decl_state() = DeclState{};
  decl_state().extern_excluded = extern_excluded;
}

void gram_struct_close() {
  if (p.struct_saves.empty()) return;
  decl_state() = p.struct_saves.back();
  p.struct_saves.pop_back();
}

void gram_enum_open() {
  DeclState& d = decl_state();
  p.enum_saves.push_back(d.storage);
  d.storage = 0;
  d.specs = nullptr;
  d.function_suffix_seen = d.function_type = d.pointer_seen = d.old_style_seen = false;
}

void gram_enum_close() {
  if (p.enum_saves.empty()) return;
  decl_state().storage = p.enum_saves.back();
  p.enum_saves.pop_back();
}

void gram_enumerator(V* name, V* value) {
  DeclState& d = decl_state();
  int saved = d.storage;
  d.storage = 0;
  d.specs = nullptr;
  use_declarator_flags(0);
  decl_register(name->text, nullptr);
  d.storage = saved;
  park(name->node);
  if (value) park(value->node);
}

// ---- declarators ----

V gram_declared_name(V* token, int kind) {
  V v = gram_leaf(token, kind);
  v.text = token->text;
  return v;
}

V gram_paren_name(V* paren, V* inner) {
  V v = *inner;
  v.pos = paren->pos;
  return v;
}

V gram_pointer_declarator(V* star, V* qualifiers, V* inner) {
  V v = value_at(star);
  v.text = inner->text;
  v.node = node_at(STAR, star, {qualifiers->node, inner->node});
  v.flags = inner->flags | DECL_POINTER;
  return v;
}

namespace {

// A function suffix makes the declarator a function type unless a pointer came before it.
uint32_t suffixed_flags(uint32_t declarator, uint32_t suffix) {
  if (!(suffix & DECL_FUNCTION_SUFFIX)) return declarator;
  uint32_t flags = declarator | DECL_FUNCTION_SUFFIX;
  if (declarator & DECL_POINTER)
    flags &= ~DECL_FUNCTION_TYPE;
  else
    flags |= DECL_FUNCTION_TYPE;
  return flags;
}

}  // namespace

V gram_suffixed_declarator(V* name, V* suffix) {
  V v = *name;
  v.node = tree_concat(name->node, suffix->node);
  v.flags = suffixed_flags(name->flags, suffix->flags);
  return v;
}

V gram_paren_declarator(V* paren, V* inner, V* suffix) {
  V v = value_at(paren);
  v.text = inner->text;
  if (!suffix) {
    v.node = inner->node;
    v.flags = inner->flags;
    return v;
  }
  v.node = node_at(PAREN_DECLARATOR, paren, {inner->node, suffix->node});
  v.flags = suffixed_flags(inner->flags, suffix->flags);
  return v;
}

V gram_old_declarator(V* name) {
  decl_state().old_style_seen = true;
  return *name;
}

V gram_function_suffix() {
  V v{};
  v.flags = DECL_FUNCTION_SUFFIX;
  return v;
}

V gram_array_suffix(V* previous, V* bracket, V* size, V* close) {
  CNode* node = node_at(BRACKET, bracket, {size->node});
  end_after(node, close);
  if (!previous) {
    V v = value_at(bracket);
    v.node = node;
    return v;
  }
  tree_add_child(previous->node, node);
  return *previous;
}

void gram_param_typedef_name(V* specs, V* name, V* suffix) {
  param_typedef_add(name->text);
  park(specs->node);
  if (suffix) park(suffix->node);
}

V gram_abstract_pointer(V* star, V* qualifiers, V* inner) {
  return built(star, node_at(STAR, star, {qualifiers->node, inner ? inner->node : nullptr}));
}

V gram_abstract_paren(V* paren, V* inner, V* suffix) {
  V v = value_at(paren);
  CNode* node = node_at(PAREN, paren, {inner->node});
  v.node = tree_concat(node, suffix ? suffix->node : nullptr);
  return v;
}

V gram_type_desc(V* specs, V* abstract) {
  return built(specs, node_at(TYPE_DESC, specs, {specs->node, abstract ? abstract->node : nullptr}));
}

V gram_brace_init(V* brace, V* list, V* close) {
  return built(brace, node_at(BRACE_INIT, brace, {list ? list->node : nullptr}), close);
}

// ---- statements ----

void gram_block_open() {
  scope_push();
}

V gram_block(V* brace, V* items, V* close) {
  counted_list* statics = scope_pop();
  CNode* list = nullptr;
  if (statics) {
    list = tree_new_node(LOCAL_STATICS, nullptr);
    list->text = reinterpret_cast<alpha*>(statics);
  }
  CNode* block = node_at(BLOCK, brace, {list, items->node});
  end_after(block, close);
  V v = value_at(brace);
  v.node = block;
  return v;
}

V gram_asm(V* token, V* semicolon) {
  V v = value_at(token);
  v.node = tree_new_node(EMPTY, token);
  if (semicolon)
    end_after(v.node, semicolon);
  else
    set_text_from(v.node, token);
  return v;
}

V gram_label(V* name, V* colon, V* statement) {
  return built(name, node_at(LABEL, name, {name->node, statement ? statement->node : empty_node()}), colon);
}

V gram_case(V* keyword, V* expr, V*, V* colon, V* statement) {
  return built(keyword, node_at(CASE, keyword, {expr->node, statement ? statement->node : empty_node()}), colon);
}

V gram_case_range(V* keyword, V* low, V* ellipsis, V* high, V* colon, V* statement) {
  CNode* range = node_at(ELLIPSIS, ellipsis, {low->node, high->node});
  V expr{};
  expr.node = range;
  return gram_case(keyword, &expr, nullptr, colon, statement);
}

V gram_default(V* keyword, V* colon, V* statement) {
  return built(keyword, node_at(DEFAULT, keyword, {statement ? statement->node : empty_node()}), colon);
}

V gram_expression_statement(V* expr, V* semicolon) {
  V v = value_at(semicolon);
  CNode* child = expr ? expr->node : node_at(EMPTY, semicolon);
  v.node = node_at(EXPR_STMT, semicolon, {child});
  end_after(v.node, semicolon);
  return v;
}

V gram_if(V* keyword, V* cond, V* then, V* else_keyword, V* else_statement) {
  V v = value_at(keyword);
  CNode* otherwise = else_keyword ? node_at(ELSE, else_keyword, {else_statement->node}) : nullptr;
  v.node = node_at(IF, keyword, {cond->node, then->node, otherwise});
  return v;
}

V gram_switch(V* keyword, V* expr, V* close, V* body) {
  return built(keyword, node_at(SWITCH, keyword, {expr->node, body->node}), close);
}

V gram_while(V* keyword, V* cond, V* body) {
  return built(keyword, node_at(WHILE, keyword, {cond->node, body->node}));
}

V gram_do(V* keyword, V* body, V* cond, V* semicolon) {
  return built(keyword, node_at(DO, keyword, {cond->node, body->node}), semicolon);
}

V gram_for(V* keyword, V* init, V* cond, V* step, V* body) {
  V v = value_at(keyword);
  auto or_empty = [](V* e) { return e && e->node ? e->node : empty_node(); };
  v.node = node_at(FOR, keyword, {or_empty(init), or_empty(cond), or_empty(step), body->node});
  return v;
}

void gram_for_open() {
  scope_push();
}

V gram_for_declaration(V* keyword, V* declaration, V* cond, V* step, V* body) {
  counted_list* statics = scope_pop();
  if (statics) {
    msg_warning(tr_text("User Warning", "Static variables used in for-init are ignored") + qs(lex_reference()));
    counted_list_free(statics);
  }
  V init{};
  CNode* first = declaration->node;
  if (first && first->next) {
    init.node = tree_new_node(DECL_GROUP, nullptr);
    tree_add_child(init.node, first);
  } else {
    init.node = first;
  }
  return gram_for(keyword, &init, cond, step, body);
}

V gram_goto(V* keyword, V* name, V* semicolon) {
  return built(keyword, node_at(GOTO, keyword, {name->node}), semicolon);
}

V gram_goto_computed(V* keyword, V* star, V* expr, V* semicolon) {
  CNode* target = node_at(STAR, star, {expr->node});
  return built(keyword, node_at(GOTO, keyword, {target}), semicolon);
}

V gram_jump(V* keyword, int kind, V* semicolon) {
  return built(keyword, node_at(kind, keyword), semicolon);
}

V gram_return(V* keyword, V* expr, V* semicolon) {
  return built(keyword, node_at(RETURN, keyword, {expr ? expr->node : empty_node()}), semicolon);
}

V gram_try(V* keyword, V* block, V* except, V* finally) {
  return built(keyword, node_at(TRY, keyword, {block->node, except ? except->node : nullptr,
                            finally ? finally->node : nullptr}));
}

V gram_keyword_unary(V* keyword, int kind, V* operand) {
  return built(keyword, node_at(kind, keyword, {operand->node}));
}

// ---- expressions ----

V gram_operator(V* token, int kind) {
  V v = *token;
  v.flags = static_cast<uint32_t>(kind);
  return v;
}

V gram_binary(V* op, int kind, V* left, V* right) {
  return built(left, node_at(kind, op, {left->node, right->node}));
}

V gram_unary(V* op, int kind, V* operand) {
  return built(op, node_at(kind, op, {operand->node}));
}

V gram_postfix(V* op, int kind, V* operand) {
  return built(operand, node_at(kind, op, {operand->node}), op);
}

V gram_question(V* cond, V* question, V* then, V* colon, V* otherwise) {
  CNode* else_part = node_at(COLON, colon, {otherwise->node});
  return built(cond, node_at(QUESTION, question, {cond->node, then ? then->node : empty_node(), else_part}));
}

V gram_cast(V* paren, V* type, V* close, V* operand) {
  park(type->node);
  return built(paren, node_at(CAST, paren, {operand->node}), close);
}

V gram_sizeof_type(V* keyword, V* type, V* close) {
  return built(keyword, node_at(SIZEOF, keyword, {type->node}), close);
}

V gram_subscript(V* array, V* bracket, V* index, V* close) {
  return built(array, node_at(BRACKET, bracket, {array->node, index->node}), close);
}

V gram_call(V* callee, V* paren, V* args, V* close) {
  return built(callee, node_at(CALL, paren, {callee->node, args ? args->node : nullptr}), close);
}

V gram_member(V* op, int kind, V* object, V* member) {
  return built(object, node_at(kind, op, {object->node, member->node}));
}

V gram_primary_identifier(V* token) {
  V v = gram_leaf(token, IDENTIFIER);
  if (token->text) token->text->marks |= MARK_USED;
  return v;
}

V gram_paren(V* paren, V* inner, V* close) {
  return built(paren, node_at(PAREN, paren, {inner->node}), close);
}

V gram_leaf(V* token, int kind) {
  V v = value_at(token);
  v.text = token->text;
  v.node = tree_new_node(kind, token);
  set_text_from(v.node, token);
  return v;
}

V gram_empty_constant(V* token) {
  V v = value_at(token);
  v.node = tree_new_node(EMPTY, token);
  return v;
}

V gram_string_concat(V* list, V* literal) {
  V leaf = gram_leaf(literal, STRING_LITERAL);
  return built(list, node_at(STRING_CONCAT, literal, {list->node, leaf.node}));
}

// ---- the parse driver ----

int cparse_file(const char* path, bool definition_mode, CNode** tree, counted_list** noinstr_dirs,
                counted_list* noinspect_dirs) {
  tree_concat_reset();
  FILE* in = std::fopen(path, "r");
  g_input = in;
  if (!in) msg_fatal_error(tr_text("Fatal Error", "Cannot open input file %1").arg(QString::fromLocal8Bit(path)));
  alpha *file, *dir;
  file_name_keys_cached(path, &file, &dir);
  lex_start(in, file, dir, definition_mode);
  nothing_before_clear();
  pragma_set_noinstr_dirs(noinstr_dirs);
  alpha* extern_word = alpha_intern("extern");
  bool extern_excluded = !definition_mode && (extern_word->marks & MARK_NO_INSPECT);
  scopes_parse_start(definition_mode, noinspect_dirs, extern_excluded);
  p = ParseState{};
  p.discarded = tree_new_node(DISCARDED, nullptr);
  int result = gram_run();
  lex_finish();
  std::fclose(in);
  g_input = nullptr;
  if (p.root && result == 0 && tree) {
    p.root->end.file = lex_file();
    p.root->end.dir = lex_dir();
    *tree = p.root;
  } else {
    tree_free(p.root);
  }
  p.root = nullptr;
  tree_free(p.discarded);
  p.discarded = nullptr;
  pragma_set_noinstr_dirs(nullptr);
  return p.errors ? p.errors : result;
}

void* gram_stack_alloc(std::size_t size) {
  void* block = std::malloc(size);
  if (block) g_stacks.push_back(block);
  return block;
}

void gram_stack_free(void* block) {
  for (auto it = g_stacks.begin(); it != g_stacks.end(); ++it)
    if (*it == block) {
      g_stacks.erase(it);
      break;
    }
  std::free(block);
}

std::size_t gram_stack_blocks() { return g_stacks.size(); }

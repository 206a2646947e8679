// Tree building and declaration bookkeeping behind the C grammar, and the
// parse driver.
#include "instrument/c/grammar.h"

#include "instrument/c/alpha.h"
#include "instrument/c/lexer.h"
#include "instrument/c/messages.h"
#include "instrument/c/parser.h"
#include "instrument/c/paths.h"
#include "instrument/c/pragmas.h"
#include "instrument/c/scopes.h"

#include <QString>

#include <cerrno>
#include <cstring>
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

CNode* node_at(int kind, const V* token) {
  V t = token ? *token : V{};
  t.text = nullptr;
  return tree_new_node(kind, token ? &t : nullptr);
}

CNode* empty_node() {
  return tree_new_node(EMPTY, nullptr);
}

void end_after(CNode* node, const V* token) {
  if (token) tree_set_end_after(node, token, token->length ? token->length : 1);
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
  V v = value_at(assign);
  v.node = tree_new_unary(INITIALIZER, nullptr, init->node);
  v.node->start = assign->pos;
  return v;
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
  v.node = tree_new_binary(STAR, nullptr, qualifiers->node, inner->node);
  v.node->start = star->pos;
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
  v.node = tree_new_binary(PAREN_DECLARATOR, nullptr, inner->node, suffix->node);
  v.node->start = paren->pos;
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
  CNode* node = tree_new_unary(BRACKET, nullptr, size->node);
  node->start = bracket->pos;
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
  V v = value_at(star);
  v.node = tree_new_binary(STAR, nullptr, qualifiers->node, inner ? inner->node : nullptr);
  v.node->start = star->pos;
  return v;
}

V gram_abstract_paren(V* paren, V* inner, V* suffix) {
  V v = value_at(paren);
  CNode* node = tree_new_unary(PAREN, nullptr, inner->node);
  node->start = paren->pos;
  v.node = tree_concat(node, suffix ? suffix->node : nullptr);
  return v;
}

V gram_type_desc(V* specs, V* abstract) {
  V v = value_at(specs);
  v.node = tree_new_binary(TYPE_DESC, nullptr, specs->node, abstract ? abstract->node : nullptr);
  v.node->start = specs->pos;
  return v;
}

V gram_brace_init(V* brace, V* list, V* close) {
  V v = value_at(brace);
  v.node = tree_new_unary(BRACE_INIT, nullptr, list ? list->node : nullptr);
  v.node->start = brace->pos;
  end_after(v.node, close);
  return v;
}

// ---- statements ----

void gram_block_open() {
  scope_push();
}

V gram_block(V* brace, V* items, V* close) {
  counted_list* statics = scope_pop();
  CNode* block = node_at(BLOCK, brace);
  if (statics) {
    CNode* list = tree_new_node(LOCAL_STATICS, nullptr);
    list->text = reinterpret_cast<alpha*>(statics);
    tree_add_child(block, list);
  }
  if (items->node) tree_add_child(block, items->node);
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
    tree_set_text(v.node, token->text);
  return v;
}

V gram_label(V* name, V* colon, V* statement) {
  V v = value_at(name);
  v.node = tree_new_binary(LABEL, nullptr, name->node, statement ? statement->node : empty_node());
  v.node->start = name->pos;
  end_after(v.node, colon);
  return v;
}

V gram_case(V* keyword, V* expr, V*, V* colon, V* statement) {
  V v = value_at(keyword);
  v.node = tree_new_binary(CASE, nullptr, expr->node, statement ? statement->node : empty_node());
  v.node->start = keyword->pos;
  end_after(v.node, colon);
  return v;
}

V gram_case_range(V* keyword, V* low, V* ellipsis, V* high, V* colon, V* statement) {
  CNode* range = tree_new_binary(ELLIPSIS, nullptr, low->node, high->node);
  range->start = ellipsis->pos;
  V expr{};
  expr.node = range;
  return gram_case(keyword, &expr, nullptr, colon, statement);
}

V gram_default(V* keyword, V* colon, V* statement) {
  V v = value_at(keyword);
  v.node = tree_new_unary(DEFAULT, nullptr, statement ? statement->node : empty_node());
  v.node->start = keyword->pos;
  end_after(v.node, colon);
  return v;
}

V gram_expression_statement(V* expr, V* semicolon) {
  V v = value_at(semicolon);
  CNode* child = expr ? expr->node : node_at(EMPTY, semicolon);
  v.node = tree_new_unary(EXPR_STMT, nullptr, child);
  v.node->start = semicolon->pos;
  end_after(v.node, semicolon);
  return v;
}

V gram_if(V* keyword, V* cond, V* then, V* else_keyword, V* else_statement) {
  V v = value_at(keyword);
  CNode* otherwise = nullptr;
  if (else_keyword) {
    otherwise = tree_new_unary(ELSE, nullptr, else_statement->node);
    otherwise->start = else_keyword->pos;
  }
  v.node = tree_new_ternary(IF, nullptr, cond->node, then->node, otherwise);
  v.node->start = keyword->pos;
  return v;
}

V gram_switch(V* keyword, V* expr, V* close, V* body) {
  V v = value_at(keyword);
  v.node = tree_new_binary(SWITCH, nullptr, expr->node, body->node);
  v.node->start = keyword->pos;
  end_after(v.node, close);
  return v;
}

V gram_while(V* keyword, V* cond, V* body) {
  V v = value_at(keyword);
  v.node = tree_new_binary(WHILE, nullptr, cond->node, body->node);
  v.node->start = keyword->pos;
  return v;
}

V gram_do(V* keyword, V* body, V* cond, V* semicolon) {
  V v = value_at(keyword);
  v.node = tree_new_binary(DO, nullptr, cond->node, body->node);
  v.node->start = keyword->pos;
  end_after(v.node, semicolon);
  return v;
}

V gram_for(V* keyword, V* init, V* cond, V* step, V* body) {
  V v = value_at(keyword);
  auto or_empty = [](V* e) { return e && e->node ? e->node : empty_node(); };
  v.node = tree_new_quaternary(FOR, nullptr, or_empty(init), or_empty(cond), or_empty(step), body->node);
  v.node->start = keyword->pos;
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
  V v = value_at(keyword);
  v.node = tree_new_unary(GOTO, nullptr, name->node);
  v.node->start = keyword->pos;
  end_after(v.node, semicolon);
  return v;
}

V gram_goto_computed(V* keyword, V* star, V* expr, V* semicolon) {
  CNode* target = node_at(STAR, star);
  tree_add_child(target, expr->node);
  V v = value_at(keyword);
  v.node = tree_new_unary(GOTO, nullptr, target);
  v.node->start = keyword->pos;
  end_after(v.node, semicolon);
  return v;
}

V gram_jump(V* keyword, int kind, V* semicolon) {
  V v = value_at(keyword);
  v.node = node_at(kind, keyword);
  end_after(v.node, semicolon);
  return v;
}

V gram_return(V* keyword, V* expr, V* semicolon) {
  V v = value_at(keyword);
  v.node = tree_new_unary(RETURN, nullptr, expr ? expr->node : empty_node());
  v.node->start = keyword->pos;
  end_after(v.node, semicolon);
  return v;
}

V gram_try(V* keyword, V* block, V* except, V* finally) {
  V v = value_at(keyword);
  v.node = tree_new_ternary(TRY, nullptr, block->node, except ? except->node : nullptr,
                            finally ? finally->node : nullptr);
  v.node->start = keyword->pos;
  return v;
}

V gram_keyword_unary(V* keyword, int kind, V* operand) {
  V v = value_at(keyword);
  v.node = tree_new_unary(kind, nullptr, operand->node);
  v.node->start = keyword->pos;
  return v;
}

// ---- expressions ----

V gram_operator(V* token, int kind) {
  V v = *token;
  v.flags = static_cast<uint32_t>(kind);
  return v;
}

V gram_binary(V* op, int kind, V* left, V* right) {
  V v = value_at(left);
  v.node = tree_new_binary(kind, nullptr, left->node, right->node);
  v.node->start = op->pos;
  return v;
}

V gram_unary(V* op, int kind, V* operand) {
  V v = value_at(op);
  v.node = tree_new_unary(kind, nullptr, operand->node);
  v.node->start = op->pos;
  return v;
}

V gram_postfix(V* op, int kind, V* operand) {
  V v = value_at(operand);
  v.node = tree_new_unary(kind, nullptr, operand->node);
  v.node->start = op->pos;
  end_after(v.node, op);
  return v;
}

V gram_question(V* cond, V* question, V* then, V* colon, V* otherwise) {
  CNode* else_part = tree_new_unary(COLON, nullptr, otherwise->node);
  else_part->start = colon->pos;
  V v = value_at(cond);
  v.node = tree_new_ternary(QUESTION, nullptr, cond->node, then ? then->node : empty_node(), else_part);
  v.node->start = question->pos;
  return v;
}

V gram_cast(V* paren, V* type, V* close, V* operand) {
  park(type->node);
  V v = value_at(paren);
  v.node = tree_new_unary(CAST, nullptr, operand->node);
  v.node->start = paren->pos;
  end_after(v.node, close);
  return v;
}

V gram_sizeof_type(V* keyword, V* type, V* close) {
  V v = value_at(keyword);
  v.node = tree_new_unary(SIZEOF, nullptr, type->node);
  v.node->start = keyword->pos;
  end_after(v.node, close);
  return v;
}

V gram_subscript(V* array, V* bracket, V* index, V* close) {
  V v = value_at(array);
  v.node = tree_new_binary(BRACKET, nullptr, array->node, index->node);
  v.node->start = bracket->pos;
  end_after(v.node, close);
  return v;
}

V gram_call(V* callee, V* paren, V* args, V* close) {
  V v = value_at(callee);
  v.node = tree_new_binary(CALL, nullptr, callee->node, args ? args->node : nullptr);
  v.node->start = paren->pos;
  end_after(v.node, close);
  return v;
}

V gram_member(V* op, int kind, V* object, V* member) {
  V v = value_at(object);
  v.node = tree_new_binary(kind, nullptr, object->node, member->node);
  v.node->start = op->pos;
  return v;
}

V gram_primary_identifier(V* token) {
  V v = gram_leaf(token, IDENTIFIER);
  if (token->text) token->text->marks |= MARK_USED;
  return v;
}

V gram_paren(V* paren, V* inner, V* close) {
  V v = value_at(paren);
  v.node = tree_new_unary(PAREN, nullptr, inner->node);
  v.node->start = paren->pos;
  end_after(v.node, close);
  return v;
}

V gram_leaf(V* token, int kind) {
  V v = value_at(token);
  v.text = token->text;
  v.node = tree_new_node(kind, token);
  tree_set_text(v.node, token->text);
  return v;
}

V gram_empty_constant(V* token) {
  V v = value_at(token);
  v.node = tree_new_node(EMPTY, token);
  return v;
}

V gram_string_concat(V* list, V* literal) {
  V leaf = gram_leaf(literal, STRING_LITERAL);
  V v = value_at(list);
  v.node = tree_new_binary(STRING_CONCAT, nullptr, list->node, leaf.node);
  v.node->start = literal->pos;
  return v;
}

// ---- the parse driver ----

int cparse_file(const char* path, bool definition_mode, CNode** tree, counted_list** noinstr_dirs,
                counted_list* noinspect_dirs) {
  tree_concat_reset();
  FILE* in = std::fopen(path, "r");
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

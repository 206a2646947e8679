// Stubs and class contracts: STUB, CLASS and SINGLE CLASS with their
// INVARIANT, WRAP, STATE and TRANSITION items.
#include "scripts/object/parse_internal.h"

namespace {

bool stub_item(ParseFile& f, const Tok& t, int depth, FiNode* parent) {
  switch (t.code) {
    case TK_PRINT: parse_print(f, depth, parent, t.text); return true;
    case TK_CHECK: parse_check(f, depth, parent); return true;
    case TK_ELLIPSIS: parse_ellipsis(f, depth, parent, t.text); return true;
    default: return parse_comment_or_native(f, t, depth, parent);
  }
}

bool class_item(ParseFile& f, const Tok& t, int depth, FiNode* parent) {
  switch (t.code) {
    case TK_INVARIANT: parse_invariant(f, depth, parent); return true;
    case TK_WRAP: parse_wrap(f, depth, parent); return true;
    case TK_STATE: parse_uml_state(f, depth, parent); return true;
    case TK_TRANSITION: parse_transition(f, depth, parent, t.text); return true;
    default: return false;
  }
}

bool state_item(ParseFile& f, const Tok& t, int depth, FiNode* parent) {
  if (t.code != TK_NATIVE_EXPR) return false;
  if (!fi_new_plain(place_here(f, depth, parent), TK_NATIVE_EXPR, t.text))
    report_node_failure(f, "UML STATE EXPRESSION", *t.text);
  return true;
}

}  // namespace

int parse_stub(ParseFile& f, int depth, FiNode* parent) {
  const uint32_t first_line = f.loc.first_line, first_column = f.loc.first_column;
  Tok name;
  if (require_name(f, name, "STUB") != 0) return -1;
  Tok colon;
  if (require_token(f, colon, TK_COLON, ":") != 0) return -1;
  FiText signature = nullptr;
  if (capture_signature(f, TK_STUB, signature) != 0) return -1;
  FiNode* node = fi_new_stub(place_here(f, depth, parent), name.text, signature);
  if (!node) {
    report_node_failure(f, "STUB", *name.text);
    return -1;
  }
  if (parse_condition_clause(f, TK_REQUIRE, depth, node) < 0) return -1;
  Tok brace;
  if (require_token(f, brace, TK_LBRACE, "{") != 0) return -1;
  if (read_body(f, depth, node, stub_item, "a `STUB'", "STUB is a keyword; do not translate",
                first_line, first_column) != 0)
    return -1;
  const int ensure = parse_condition_clause(f, TK_ENSURE, depth, node);
  if (ensure < 0) return -1;
  if (ensure > 0) finish_span(f, node, first_line, first_column);
  return 0;
}

int parse_class(ParseFile& f, int depth, FiNode* parent, int opening) {
  const uint32_t first_line = f.loc.first_line, first_column = f.loc.first_column;
  const char* construct = opening == TK_SINGLE_CLASS ? "SINGLE CLASS" : "CLASS";
  FiText signature = nullptr;
  if (capture_signature(f, TK_CLASS, signature) != 0) return -1;
  FiNode* node = fi_new_plain(place_here(f, depth, parent), opening, signature);
  if (!node) {
    report_node_failure(f, construct, *signature);
    return -1;
  }
  Tok brace;
  if (require_token(f, brace, TK_LBRACE, "{") != 0) return -1;
  return read_body(f, depth, node, class_item, "a `CLASS'", "CLASS is a keyword; do not translate",
                   first_line, first_column);
}

int parse_invariant(ParseFile& f, int depth, FiNode* parent) {
  const uint32_t first_line = f.loc.first_line, first_column = f.loc.first_column;
  Tok expression;
  if (require_expression(f, expression, "INVARIANT") != 0) return -1;
  const FiSpan span = token_span(f);
  return end_statement(f, depth, parent, first_line, first_column, "INVARIANT", *expression.text,
                       [&](const FiPlace& at) { return fi_new_invariant(at, expression.text, span); });
}

int parse_wrap(ParseFile& f, int depth, FiNode* parent) {
  const uint32_t first_line = f.loc.first_line, first_column = f.loc.first_column;
  FiText signature = nullptr;
  if (capture_signature(f, TK_WRAP, signature) != 0) return -1;
  FiNode* node = fi_new_plain(place_here(f, depth, parent), TK_WRAP, signature);
  if (!node) {
    report_node_failure(f, "WRAP", *signature);
    return -1;
  }
  if (parse_condition_clause(f, TK_REQUIRE, depth, node) < 0) return -1;
  if (parse_condition_clause(f, TK_ENSURE, depth, node) < 0) return -1;
  finish_span(f, node, first_line, first_column);
  return 0;
}

int parse_uml_state(ParseFile& f, int depth, FiNode* parent) {
  const uint32_t first_line = f.loc.first_line, first_column = f.loc.first_column;
  Tok name;
  if (require_name(f, name, "UML STATE") != 0) return -1;
  FiNode* node = fi_new_uml_state(place_here(f, depth, parent), name.text);
  if (!node) {
    report_node_failure(f, "UML STATE", *name.text);
    return -1;
  }
  Tok brace;
  if (require_token(f, brace, TK_LBRACE, "{") != 0) return -1;
  return read_body(f, depth, node, state_item, "a `UML STATE'",
                   "UML STATE is a keyword; do not translate", first_line, first_column);
}

int parse_transition(ParseFile& f, int depth, FiNode* parent, FiText keyword) {
  const uint32_t first_line = f.loc.first_line, first_column = f.loc.first_column;
  Tok from, to, word;
  if (require_name(f, from, "SOURCE STATE") != 0) return -1;
  if (require_token(f, word, TK_TO, "TO") != 0) return -1;
  if (require_name(f, to, "DESTINATION STATE") != 0) return -1;
  return end_statement(f, depth, parent, first_line, first_column, "TRANSITION", *keyword,
                       [&](const FiPlace& at) {
                         return fi_new_transition(at, keyword, from.text, to.text);
                       });
}

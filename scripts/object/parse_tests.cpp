// Test structure constructs: TEST CLASS, TEST SUITE, TEST CASE, PROLOGUE,
// EPILOGUE, PROPERTY, PROC and RUN lists with their elements.
#include "scripts/object/parse_internal.h"

namespace {

bool test_class_item(ParseFile& f, const Tok& t, int depth, FiNode* parent) {
  switch (t.code) {
    case TK_PROLOGUE: parse_prologue(f, depth, parent, t.text); return true;
    case TK_EPILOGUE: parse_epilogue(f, depth, parent, t.text); return true;
    case TK_PROPERTY: parse_property(f, depth, parent); return true;
    case TK_PROC: parse_proc(f, depth, parent); return true;
    case TK_RUN: parse_run(f, depth, parent, t.text); return true;
    case TK_ON_ERROR: parse_on_error(f, depth, parent, t.text); return true;
    case TK_TEST_CLASS: parse_test_class(f, depth, parent); return true;
    case TK_TEST_SUITE: parse_test_suite(f, depth, parent); return true;
    case TK_TEST_CASE: parse_test_case(f, depth, parent); return true;
    default: return false;
  }
}

bool test_suite_item(ParseFile& f, const Tok& t, int depth, FiNode* parent) {
  switch (t.code) {
    case TK_PROLOGUE: parse_prologue(f, depth, parent, t.text); return true;
    case TK_EPILOGUE: parse_epilogue(f, depth, parent, t.text); return true;
    case TK_PROPERTY: parse_property(f, depth, parent); return true;
    case TK_PROC: parse_proc(f, depth, parent); return true;
    case TK_ON_ERROR: parse_on_error(f, depth, parent, t.text); return true;
    case TK_TEST_SUITE: parse_test_suite(f, depth, parent); return true;
    case TK_TEST_CASE: parse_test_case(f, depth, parent); return true;
    default: return false;
  }
}

// A name starts a run element, which reads it again.
bool run_item(ParseFile& f, const Tok& t, int depth, FiNode* parent) {
  if (t.code != TK_IDENT) return false;
  give_back_token(f);
  parse_run_element(f, depth, parent);
  return true;
}

bool prologue_item(ParseFile& f, const Tok& t, int depth, FiNode* parent) {
  if (t.code == TK_PRINT) {
    parse_print(f, depth, parent, t.text);
    return true;
  }
  return parse_comment_or_native(f, t, depth, parent);
}

// An expression of a PROPERTY or STATE body.
bool expression_item(ParseFile& f, const Tok& t, int depth, FiNode* parent,
                     std::string_view construct) {
  if (t.code != TK_NATIVE_EXPR) return false;
  if (!fi_new_plain(place_here(f, depth, parent), TK_NATIVE_EXPR, t.text))
    report_node_failure(f, construct, *t.text);
  return true;
}

bool property_item(ParseFile& f, const Tok& t, int depth, FiNode* parent) {
  return expression_item(f, t, depth, parent, "PROPERTY EXPRESSION");
}

// A named block "keyword name { body }" (TEST SUITE, TEST CASE).
int parse_named_block(ParseFile& f, int depth, FiNode* parent, int kind, const char* construct,
                      BodyItem items, const char* description, const char* comment) {
  const uint32_t first_line = f.loc.first_line, first_column = f.loc.first_column;
  Tok name;
  if (require_name(f, name, construct) != 0) return -1;
  FiNode* node = fi_new_plain(place_here(f, depth, parent), kind, name.text);
  if (!node) {
    report_node_failure(f, construct, *name.text);
    return -1;
  }
  Tok brace;
  if (require_token(f, brace, TK_LBRACE, "{") != 0) return -1;
  return read_body(f, depth, node, items, description, comment, first_line, first_column);
}

// PROLOGUE or EPILOGUE.
int parse_keyword_block(ParseFile& f, int depth, FiNode* parent, int kind, FiText keyword,
                        const char* construct, const char* description, const char* comment) {
  const uint32_t first_line = f.loc.first_line, first_column = f.loc.first_column;
  FiNode* node = fi_new_plain(place_here(f, depth, parent), kind, keyword);
  if (!node) {
    report_node_failure(f, construct, *keyword);
    return -1;
  }
  Tok brace;
  if (require_token(f, brace, TK_LBRACE, "{") != 0) return -1;
  return read_body(f, depth, node, prologue_item, description, comment, first_line, first_column);
}

}  // namespace

int parse_test_class(ParseFile& f, int depth, FiNode* parent) {
  const uint32_t first_line = f.loc.first_line, first_column = f.loc.first_column;
  Tok name;
  if (require_name(f, name, "TEST CLASS") != 0) return -1;
  FiWord* params = nullptr;
  if (optional_list(f, false, params) < 0) return -1;
  FiNameRef* base = nullptr;
  Tok colon;
  const int has_base = look_ahead(f, colon, TK_COLON);
  if (has_base < 0) return -1;
  if (has_base) {
    Tok base_name;
    if (require_name(f, base_name, "TEST CLASS") != 0) return -1;
    FiWord* arguments = nullptr;
    if (optional_list(f, true, arguments) < 0) return -1;
    base = fi_append_name_ref(nullptr, base_name.text, arguments);
    if (!base) {
      report_here(f, 24);
      return -1;
    }
  }
  FiNode* node = fi_new_test_class(place_here(f, depth, parent), name.text, params, base);
  if (!node) {
    report_node_failure(f, "TEST CLASS", *name.text);
    return -1;
  }
  Tok brace;
  const int has_body = look_ahead(f, brace, TK_LBRACE);
  if (has_body < 0) return -1;
  if (!has_body) {
    finish_span(f, node, first_line, first_column);
    return 0;
  }
  return read_body(f, depth, node, test_class_item, "a `TEST CLASS'",
                   "TEST CLASS is keyword, do not translate", first_line, first_column);
}

int parse_test_suite(ParseFile& f, int depth, FiNode* parent) {
  return parse_named_block(f, depth, parent, TK_TEST_SUITE, "TEST SUITE", test_suite_item,
                           "a `TEST SUITE'", "TEST SUITE is keyword please do not translate");
}

int parse_test_case(ParseFile& f, int depth, FiNode* parent) {
  return parse_named_block(f, depth, parent, TK_TEST_CASE, "TEST CASE", parse_statement_item,
                           "a `TEST CASE'", "TEST CASE is keyword please do not translate");
}

int parse_prologue(ParseFile& f, int depth, FiNode* parent, FiText keyword) {
  return parse_keyword_block(f, depth, parent, TK_PROLOGUE, keyword, "PROLOGUE", "a `PROLOGUE'",
                             "PROLOGUE is keyword; do not translate");
}

int parse_epilogue(ParseFile& f, int depth, FiNode* parent, FiText keyword) {
  return parse_keyword_block(f, depth, parent, TK_EPILOGUE, keyword, "EPILOGUE", "an `EPILOGUE'",
                             "EPILOGUE is keyword; do not translate");
}

int parse_property(ParseFile& f, int depth, FiNode* parent) {
  const uint32_t first_line = f.loc.first_line, first_column = f.loc.first_column;
  Tok name;
  if (require_name(f, name, "PROPERTY") != 0) return -1;
  FiWord* params = nullptr;
  if (optional_list(f, false, params) < 0) return -1;
  FiNode* node = fi_new_with_value(place_here(f, depth, parent), TK_PROPERTY, name.text, params);
  if (!node) {
    report_node_failure(f, "PROPERTY", *name.text);
    return -1;
  }
  Tok brace;
  if (require_token(f, brace, TK_LBRACE, "{") != 0) return -1;
  return read_body(f, depth, node, property_item, "a `PROPERTY'",
                   "PROPERTY is a keyword ; do not translate", first_line, first_column);
}

int parse_proc(ParseFile& f, int depth, FiNode* parent) {
  const uint32_t first_line = f.loc.first_line, first_column = f.loc.first_column;
  Tok name;
  if (require_name(f, name, "PROC") != 0) return -1;
  FiWord* params = nullptr;
  if (optional_list(f, false, params) < 0) return -1;
  FiNode* node = fi_new_with_value(place_here(f, depth, parent), TK_PROC, name.text, params);
  if (!node) {
    report_node_failure(f, "PROC", *name.text);
    return -1;
  }
  if (parse_condition_clause(f, TK_REQUIRE, depth, node) < 0) return -1;
  Tok brace;
  if (require_token(f, brace, TK_LBRACE, "{") != 0) return -1;
  if (read_body(f, depth, node, parse_statement_item, "a `PROC'",
                "PROC is a keyword; do not translate", first_line, first_column) != 0)
    return -1;
  const int ensure = parse_condition_clause(f, TK_ENSURE, depth, node);
  if (ensure < 0) return -1;
  if (ensure > 0) finish_span(f, node, first_line, first_column);
  return 0;
}

int parse_run(ParseFile& f, int depth, FiNode* parent, FiText keyword) {
  const uint32_t first_line = f.loc.first_line, first_column = f.loc.first_column;
  FiNode* node = fi_new_plain(place_here(f, depth, parent), TK_RUN, keyword);
  if (!node) {
    report_node_failure(f, "RUN", *keyword);
    return -1;
  }
  Tok brace;
  if (require_token(f, brace, TK_LBRACE, "{") != 0) return -1;
  return read_body(f, depth, node, run_item, "a `RUN'", "RUN is a keyword; do not translate",
                   first_line, first_column);
}

int parse_run_element(ParseFile& f, int depth, FiNode* parent) {
  uint32_t first_line = 0, first_column = 0;
  FiNameRef* path = nullptr;
  FiText last = nullptr;
  for (bool first = true;; first = false) {
    Tok name = read_token(f);
    if (name.rc == -1) return -1;
    if (!name.is(TK_IDENT)) {
      report_here(f, 20, "TEST CLASS", "TEST SUITE", "TEST CASE", name.shown());
      return -1;
    }
    if (first) {
      first_line = f.loc.first_line;
      first_column = f.loc.first_column;
    }
    FiWord* arguments = nullptr;
    if (optional_list(f, true, arguments) < 0) return -1;
    path = fi_append_name_ref(path, name.text, arguments);
    if (!path) {
      report_here(f, 24);
      return -1;
    }
    last = name.text;
    Tok dot;
    const int more = look_ahead(f, dot, TK_DOT);
    if (more < 0) return -1;
    if (!more) break;
  }
  return end_statement(f, depth, parent, first_line, first_column, "RUN ELEMENT", *last,
                       [&](const FiPlace& at) { return fi_new_run_element(at, last, path); });
}

// Test statements: CALL, CHECK, CHECK PROPERTY, CHECK METHOD, CHECK
// EXCEPTION, CHECK STUB, ON ERROR and PRINT.
#include "scripts/object/parse_internal.h"

namespace {

bool print_item(ParseFile& f, const Tok& t, int depth, FiNode* parent) {
  if (t.code == TK_PRINT) {
    parse_print(f, depth, parent, t.text);
    return true;
  }
  return parse_comment_or_native(f, t, depth, parent);
}

bool check_stub_item(ParseFile& f, const Tok& t, int depth, FiNode* parent) {
  if (t.code == TK_CHECK) {
    parse_check(f, depth, parent);
    return true;
  }
  return print_item(f, t, depth, parent);
}

// After a head that may end with ";" or open "{ items }": 0 or -1.
int semicolon_or_body(ParseFile& f, int depth, FiNode* node, bool semicolon, BodyItem items,
                      const char* description, const char* comment, uint32_t first_line,
                      uint32_t first_column) {
  if (semicolon) {
    finish_span(f, node, first_line, first_column);
    return 0;
  }
  Tok brace = read_token(f);
  if (brace.rc == -1) return -1;
  if (!brace.is(TK_LBRACE)) {
    report_here(f, 15, ";", "{", brace.shown());
    return -1;
  }
  return read_body(f, depth, node, items, description, comment, first_line, first_column);
}

// The checked part ends at the token just read, and starts there too
// unless a label started it.
void checked_part_to_token(const ParseFile& f, bool started, FiSpan& check) {
  if (!started) {
    check.firstLine = f.loc.first_line;
    check.firstColumn = f.loc.first_column;
  }
  check.lastLine = f.loc.last_line;
  check.lastColumn = f.loc.last_column;
}

// An optional label string: its text and where the checked part starts.
int optional_label(ParseFile& f, FiText& label, uint32_t& line, uint32_t& column) {
  Tok t;
  const int found = look_ahead(f, t, TK_STRING);
  if (found > 0) {
    label = t.text;
    line = f.loc.first_line;
    column = f.loc.first_column;
  }
  return found;
}

}  // namespace

bool parse_statement_item(ParseFile& f, const Tok& t, int depth, FiNode* parent) {
  switch (t.code) {
    case TK_CALL: parse_call(f, depth, parent); return true;
    case TK_CHECK: parse_check(f, depth, parent); return true;
    case TK_CHECK_PROPERTY: parse_check_property(f, depth, parent); return true;
    case TK_CHECK_METHOD: parse_check_method(f, depth, parent); return true;
    case TK_CHECK_EXCEPTION: parse_check_exception(f, depth, parent); return true;
    case TK_CHECK_STUB: parse_check_stub(f, depth, parent); return true;
    case TK_ON_ERROR: parse_on_error(f, depth, parent, t.text); return true;
    default: return print_item(f, t, depth, parent);
  }
}

int parse_call(ParseFile& f, int depth, FiNode* parent) {
  const uint32_t first_line = f.loc.first_line, first_column = f.loc.first_column;
  Tok name;
  if (require_name(f, name, "PROC") != 0) return -1;
  FiWord* args = nullptr;
  if (optional_list(f, true, args) < 0) return -1;
  FiNameRef* ref = fi_append_name_ref(nullptr, name.text, args);
  if (!ref) {
    report_here(f, 24);
    return -1;
  }
  return end_statement(f, depth, parent, first_line, first_column, "CALL", *name.text,
                       [&](const FiPlace& at) { return fi_new_call(at, name.text, ref, args); });
}

int parse_check(ParseFile& f, int depth, FiNode* parent) {
  const uint32_t first_line = f.loc.first_line, first_column = f.loc.first_column;
  FiText label = nullptr;
  FiSpan check;
  if (optional_label(f, label, check.firstLine, check.firstColumn) < 0) return -1;
  Tok condition;
  if (require_expression(f, condition, "CHECK") != 0) return -1;
  checked_part_to_token(f, label != nullptr, check);
  return end_statement(f, depth, parent, first_line, first_column, "CHECK", *condition.text,
                       [&](const FiPlace& at) { return fi_new_check(at, label, condition.text, check); });
}

int parse_check_property(ParseFile& f, int depth, FiNode* parent) {
  const uint32_t first_line = f.loc.first_line, first_column = f.loc.first_column;
  FiText label = nullptr;
  FiSpan check;
  if (optional_label(f, label, check.firstLine, check.firstColumn) < 0) return -1;
  Tok name;
  if (require_name(f, name, "PROPERTY") != 0) return -1;
  checked_part_to_token(f, label != nullptr, check);
  FiWord* args = nullptr;
  const int has_args = optional_list(f, true, args);
  if (has_args < 0) return -1;
  if (has_args) checked_part_to_token(f, true, check);
  FiNameRef* ref = fi_append_name_ref(nullptr, name.text, args);
  if (!ref) {
    report_here(f, 24);
    return -1;
  }
  return end_statement(f, depth, parent, first_line, first_column, "CHECK PROPERTY", *name.text,
                       [&](const FiPlace& at) {
                         return fi_new_check_property(at, label, name.text, ref, args, check);
                       });
}

int parse_check_method(ParseFile& f, int depth, FiNode* parent) {
  const uint32_t first_line = f.loc.first_line, first_column = f.loc.first_column;
  FiText signature = nullptr;
  if (capture_signature(f, TK_CHECK_METHOD, signature) != 0) return -1;
  return end_statement(f, depth, parent, first_line, first_column, "CHECK METHOD", *signature,
                       [&](const FiPlace& at) { return fi_new_plain(at, TK_CHECK_METHOD, signature); });
}

int parse_check_exception(ParseFile& f, int depth, FiNode* parent) {
  const uint32_t first_line = f.loc.first_line, first_column = f.loc.first_column;
  Tok exception = read_token(f);
  if (exception.rc == -1) return -1;
  if (!exception.is(TK_NATIVE_EXPR)) {
    report_here(f, 14, ot_tr("DVO Error Parameter", "( Exception Signature )"), exception.shown());
    return -1;
  }
  Tok semicolon;
  const int ended = look_ahead(f, semicolon, TK_SEMICOLON);
  if (ended < 0) return -1;
  FiNode* node = fi_new_plain(place_here(f, depth, parent), TK_CHECK_EXCEPTION, exception.text);
  if (!node) {
    report_node_failure(f, "CHECK EXCEPTION", *exception.text);
    return -1;
  }
  return semicolon_or_body(f, depth, node, ended > 0, print_item, "a `CHECK EXCEPTION'",
                           "CHECK EXCEPTION is keyword; do not translate", first_line,
                           first_column);
}

int parse_check_stub(ParseFile& f, int depth, FiNode* parent) {
  const uint32_t first_line = f.loc.first_line, first_column = f.loc.first_column;
  Tok name;
  if (require_name(f, name, "STUB") != 0) return -1;
  Tok semicolon;
  const int ended = look_ahead(f, semicolon, TK_SEMICOLON);
  if (ended < 0) return -1;
  FiNode* node = fi_new_check_stub(place_here(f, depth, parent), name.text);
  if (!node) {
    report_node_failure(f, "CHECK STUB", *name.text);
    return -1;
  }
  return semicolon_or_body(f, depth, node, ended > 0, check_stub_item, "a `CHECK STUB'",
                           "CHECKSTUB is keyword; do not translate", first_line, first_column);
}

int parse_on_error(ParseFile& f, int depth, FiNode* parent, FiText keyword) {
  const uint32_t first_line = f.loc.first_line, first_column = f.loc.first_column;
  FiNode* node = fi_new_on_error(place_here(f, depth, parent), keyword);
  if (!node) {
    report_node_failure(f, "ON ERROR", *keyword);
    return -1;
  }
  Tok brace;
  const int has_body = look_ahead(f, brace, TK_LBRACE);
  if (has_body < 0) return -1;
  if (has_body &&
      read_body(f, depth, node, print_item, "an `ON ERROR'", "ON ERROR is a keyword; do not translate",
                first_line, first_column) != 0)
    return -1;
  Tok action = read_token(f);
  if (action.rc == -1) return -1;
  if (!action.is(TK_CONTINUE) && !action.is(TK_EXIT) && !action.is(TK_BYPASS)) {
    if (has_body)
      report_here(f, 16, "CONTINUE", "EXIT", "BYPASS", action.shown());
    else
      report_here(f, 17, "{", "CONTINUE", "EXIT", "BYPASS", action.shown());
    return -1;
  }
  auto* record = fi_rec<FiOnErrorRec>(node);
  record->action = action.code;
  if (action.code == TK_BYPASS) {
    Tok target;
    const int named = look_ahead(f, target, TK_IDENT);
    if (named < 0) return -1;
    if (named) record->bypassName = target.text;
  }
  Tok semicolon;
  if (require_token(f, semicolon, TK_SEMICOLON, ";") != 0) return -1;
  finish_span(f, node, first_line, first_column);
  return 0;
}

int parse_print(ParseFile& f, int depth, FiNode* parent, FiText keyword) {
  const uint32_t first_line = f.loc.first_line, first_column = f.loc.first_column;
  Tok list = read_token(f);
  if (list.rc == -1) return -1;
  if (!list.is(TK_NATIVE_EXPR)) {
    report_here(f, 14, ot_tr("DVO Error Parameter", "(actual parameters list)"), list.shown());
    return -1;
  }
  FiWord* args = fi_split_arguments(*list.text);
  if (!args) {
    report_here(f, 26, *list.text);
    return -1;
  }
  return end_statement(f, depth, parent, first_line, first_column, "PRINT", *keyword,
                       [&](const FiPlace& at) { return fi_new_with_value(at, TK_PRINT, keyword, args); });
}

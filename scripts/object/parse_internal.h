// What the construct routines of the parser share: the state of one script
// file, token reading with look-ahead, required tokens and their messages,
// node places and spans, block bodies, signature capture and clauses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "scripts/object/errors.h"
#include "scripts/object/form.h"
#include "scripts/object/scanner.h"

// One script file being read.
struct ParseFile {
  ScriptStream stream;
  FiText where = nullptr;  // display path: the file named in messages
  FiText dir = nullptr;
  FiText baseName = nullptr;
  TokenLocation loc;  // of the last token read
  uint32_t line = 1;
  uint32_t column = 1;
  // Where the last token read began to be read, so that it can be given back.
  size_t token_offset = 0;
  uint32_t token_line = 1, token_column = 1;

  const char* file() const { return where ? where->c_str() : ""; }
};

// A token read: the scanner's result, its code and text.
struct Tok {
  int rc = 0;
  int code = 0;
  FiText text = nullptr;

  bool ok() const { return rc == 0; }
  bool is(int c) const { return rc == 0 && code == c; }
  // The token's text, or "EOF" at the end of the input.
  std::string_view shown() const {
    if (rc == SCAN_EOF) return "EOF";
    return text ? std::string_view(*text) : std::string_view();
  }
};

// Reports `code` at the file's current line.
template <class... A>
void report_here(const ParseFile& f, int code, const A&... args) {
  ot_report(code, f.file(), f.line, args...);
}

// Reads the next token.
Tok read_token(ParseFile& f);
// Gives back the last token read: it is read again next.
void give_back_token(ParseFile& f);
// Reads one token and keeps it when its code is `c1` or `c2`; otherwise
// rewinds the stream and the counters (the location keeps the token's).
// 1 kept, 0 rewound, -1 a failed read.
int look_ahead(ParseFile& f, Tok& t, int c1, int c2 = -1);
// The next token must be `code`: message 14 with `shown` otherwise; 0 or -1.
int require_token(ParseFile& f, Tok& t, int code, std::string_view shown);
// The next token must be a name: message 18 with `shown` otherwise; 0 or -1.
int require_name(ParseFile& f, Tok& t, std::string_view shown);
// The next token must be a parenthesised expression: message 21; 0 or -1.
int require_expression(ParseFile& f, Tok& t, std::string_view shown);

// Looks ahead for "( text )" and splits it into words or (`arguments`)
// arguments; message 26 when it cannot be split. 1 read, 0 none, -1.
int optional_list(ParseFile& f, bool arguments, FiWord*& list);

// The place of a node made now: the last token's location and the line counter.
FiPlace place_here(const ParseFile& f, int depth, FiNode* parent);
// Sets a construct's final span: from its keyword to the byte before the column counter.
void finish_span(const ParseFile& f, FiNode* node, uint32_t first_line, uint32_t first_column);
// The span of the last token read.
FiSpan token_span(const ParseFile& f);
// Message 46 for a node that could not be made.
void report_node_failure(const ParseFile& f, std::string_view construct, std::string_view name);

// Ends a statement at its ";": makes its node with `make` (given the place)
// spanning from the keyword, or reports message 46 naming `construct` and
// `name`. 0 or -1.
template <class Make>
int end_statement(ParseFile& f, int depth, FiNode* parent, uint32_t first_line,
                  uint32_t first_column, std::string_view construct, std::string_view name,
                  Make make) {
  Tok semicolon;
  if (require_token(f, semicolon, TK_SEMICOLON, ";") != 0) return -1;
  FiNode* node = make(place_here(f, depth, parent));
  if (!node) {
    report_node_failure(f, construct, name);
    return -1;
  }
  finish_span(f, node, first_line, first_column);
  return 0;
}

// A body's item routine: reads the item opened by `t` under `parent` and
// returns true, or returns false when the body does not accept the token.
using BodyItem = bool (*)(ParseFile& f, const Tok& t, int depth, FiNode* parent);
// Reads "items }" after a "{" (message 23 with the translated `description`
// for a stray token); the span of `node` is set at "}". 0, or -1 at the end
// of the input (message 14).
int read_body(ParseFile& f, int depth, FiNode* node, BodyItem items, const char* description,
              const char* comment, uint32_t first_line, uint32_t first_column);

// Captures a C++ signature up to the terminating token of `construct`
// (STUB, CHECK METHOD, CLASS or WRAP: a TK_ code); the stream is left on the
// terminator. 0 with the text, or -1 after a message.
int capture_signature(ParseFile& f, int construct, FiText& signature);
// Looks ahead for a REQUIRE or ENSURE clause (`keyword`) and makes its
// child of `node`. 1 made, 0 no clause, -1 the construct is abandoned.
int parse_condition_clause(ParseFile& f, int keyword, int depth, FiNode* node);

// Leaf constructs: one node for the token just read.
int parse_comment(ParseFile& f, int depth, FiNode* parent, int code, FiText text);
int parse_native(ParseFile& f, int depth, FiNode* parent, int code, FiText text);
int parse_ellipsis(ParseFile& f, int depth, FiNode* parent, FiText text);
// Whether `code` is a native fragment or a comment clause token.
bool is_native_code(int code);
bool is_comment_code(int code);
// The common items of many bodies: comments and native fragments.
bool parse_comment_or_native(ParseFile& f, const Tok& t, int depth, FiNode* parent);

// Constructs of the file level and of test structure.
int parse_include(ParseFile& f, int depth, FiNode* parent);
int parse_test_class(ParseFile& f, int depth, FiNode* parent);
int parse_test_suite(ParseFile& f, int depth, FiNode* parent);
int parse_test_case(ParseFile& f, int depth, FiNode* parent);
int parse_prologue(ParseFile& f, int depth, FiNode* parent, FiText keyword);
int parse_epilogue(ParseFile& f, int depth, FiNode* parent, FiText keyword);
int parse_property(ParseFile& f, int depth, FiNode* parent);
int parse_proc(ParseFile& f, int depth, FiNode* parent);
int parse_run(ParseFile& f, int depth, FiNode* parent, FiText keyword);
int parse_run_element(ParseFile& f, int depth, FiNode* parent);

// Test statements.
int parse_call(ParseFile& f, int depth, FiNode* parent);
int parse_check(ParseFile& f, int depth, FiNode* parent);
int parse_check_property(ParseFile& f, int depth, FiNode* parent);
int parse_check_method(ParseFile& f, int depth, FiNode* parent);
int parse_check_exception(ParseFile& f, int depth, FiNode* parent);
int parse_check_stub(ParseFile& f, int depth, FiNode* parent);
int parse_on_error(ParseFile& f, int depth, FiNode* parent, FiText keyword);
int parse_print(ParseFile& f, int depth, FiNode* parent, FiText keyword);
// The items of a TEST CASE or PROC body.
bool parse_statement_item(ParseFile& f, const Tok& t, int depth, FiNode* parent);

// Stubs and class contracts.
int parse_stub(ParseFile& f, int depth, FiNode* parent);
int parse_class(ParseFile& f, int depth, FiNode* parent, int opening);
int parse_invariant(ParseFile& f, int depth, FiNode* parent);
int parse_wrap(ParseFile& f, int depth, FiNode* parent);
int parse_uml_state(ParseFile& f, int depth, FiNode* parent);
int parse_transition(ParseFile& f, int depth, FiNode* parent, FiText keyword);

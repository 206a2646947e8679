// The scanner's words and positions, and the run of one parse for a
// listener.
#include "tools/adakit/grammar_actions.h"
#include "ac_grammar.hpp"

#include <QString>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "tools/adakit/adakit.h"

int ac_yyparse();

namespace {

struct Keyword {
  const char* text;
  int code;
  bool ada95_only;
};

// The reserved words of Ada 95, sorted by text.
const Keyword kKeywords[] = {
    {"ABORT", K_ABORT, false},       {"ABS", K_ABS, false},         {"ABSTRACT", K_ABSTRACT, true},
    {"ACCEPT", K_ACCEPT, false},     {"ACCESS", K_ACCESS, false},   {"ALIASED", K_ALIASED, true},
    {"ALL", K_ALL, false},           {"AND", K_AND, false},         {"ARRAY", K_ARRAY, false},
    {"AT", K_AT, false},             {"BEGIN", K_BEGIN, false},     {"BODY", K_BODY, false},
    {"CASE", K_CASE, false},         {"CONSTANT", K_CONSTANT, false}, {"DECLARE", K_DECLARE, false},
    {"DELAY", K_DELAY, false},       {"DELTA", K_DELTA, false},     {"DIGITS", K_DIGITS, false},
    {"DO", K_DO, false},             {"ELSE", K_ELSE, false},       {"ELSIF", K_ELSIF, false},
    {"END", K_END, false},           {"ENTRY", K_ENTRY, false},     {"EXCEPTION", K_EXCEPTION, false},
    {"EXIT", K_EXIT, false},         {"FOR", K_FOR, false},         {"FUNCTION", K_FUNCTION, false},
    {"GENERIC", K_GENERIC, false},   {"GOTO", K_GOTO, false},       {"IF", K_IF, false},
    {"IN", K_IN, false},             {"IS", K_IS, false},           {"LIMITED", K_LIMITED, false},
    {"LOOP", K_LOOP, false},         {"MOD", K_MOD, false},         {"NEW", K_NEW, false},
    {"NOT", K_NOT, false},           {"NULL", K_NULL, false},       {"OF", K_OF, false},
    {"OR", K_OR, false},             {"OTHERS", K_OTHERS, false},   {"OUT", K_OUT, false},
    {"PACKAGE", K_PACKAGE, false},   {"PRAGMA", K_PRAGMA, false},   {"PRIVATE", K_PRIVATE, false},
    {"PROCEDURE", K_PROCEDURE, false}, {"PROTECTED", K_PROTECTED, true}, {"RAISE", K_RAISE, false},
    {"RANGE", K_RANGE, false},       {"RECORD", K_RECORD, false},   {"REM", K_REM, false},
    {"RENAMES", K_RENAMES, false},   {"REQUEUE", K_REQUEUE, true},  {"RETURN", K_RETURN, false},
    {"REVERSE", K_REVERSE, false},   {"SELECT", K_SELECT, false},   {"SEPARATE", K_SEPARATE, false},
    {"SUBTYPE", K_SUBTYPE, false},   {"TAGGED", K_TAGGED, true},    {"TASK", K_TASK, false},
    {"TERMINATE", K_TERMINATE, false}, {"THEN", K_THEN, false},     {"TYPE", K_TYPE, false},
    {"UNTIL", K_UNTIL, true},        {"USE", K_USE, false},         {"WHEN", K_WHEN, false},
    {"WHILE", K_WHILE, false},       {"WITH", K_WITH, false},       {"XOR", K_XOR, false},
};

struct ScanState {
  int line = 1;
  int column = 1;
  int pending = 0;
  bool ada83 = false;
  const char* last_text = "";
  std::deque<std::string> texts;
  AcEvents* events = nullptr;
};

ScanState& state() {
  static ScanState s;
  return s;
}

}  // namespace

const char* ac_keep(const char* text) {
  state().texts.emplace_back(text);
  return state().texts.back().c_str();
}

const char* ac_join(const char* a, const char* b) {
  state().texts.emplace_back(std::string(a) + "." + b);
  return state().texts.back().c_str();
}

void ac_scan_reset(bool ada83) {
  ScanState& s = state();
  s.line = 1;
  s.column = 1;
  s.pending = 0;
  s.ada83 = ada83;
  s.last_text = "";
}

void ac_advance(int length) {
  ScanState& s = state();
  s.column += s.pending;
  s.pending = length;
}

void ac_newline() {
  ScanState& s = state();
  s.line++;
  s.column = 1;
  s.pending = 0;
}

int ac_token(int code) {
  ac_yylval = AcTok{state().line, state().column, state().last_text};
  return code;
}

int ac_text_token(int code, const char* text) {
  state().last_text = ac_keep(text);
  return ac_token(code);
}

int ac_word(const char* text) {
  std::string upper(text);
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  const auto* end = std::end(kKeywords);
  const auto* k = std::lower_bound(std::begin(kKeywords), end, upper,
                                   [](const Keyword& kw, const std::string& t) { return t.compare(kw.text) > 0; });
  if (k != end && upper == k->text && !(k->ada95_only && state().ada83)) return ac_token(k->code);
  return ac_text_token(IDENTIFIER, text);
}

bool ac_word_after_name(int code) {
  return code == IDENTIFIER || code == K_ACCESS || code == K_ALL || code == K_DELTA || code == K_DIGITS;
}

void ac_scanner_failed(const char* message) {
  std::fprintf(stderr, "%s\n", message);
  std::exit(9);
}

int ac_scan_line() { return state().line; }
int ac_scan_column() { return state().column; }

void ac_yyerror(const char*) {
  if (state().events) state().events->syntax_error(state().line, state().column);
}

void ac_open(AcOpen what, const AcTok& name, const AcTok& first) {
  state().events->open(what, name.text ? name.text : "", first.line);
}

void ac_close(AcClose how, const AcTok& last) { state().events->close(how, last.line, last.column); }

void ac_generic_begin() { state().events->generic_begin(); }

void ac_separate_begin(const AcTok& parent) { state().events->separate_begin(parent.text, parent.line); }

void ac_separate_end() { state().events->separate_end(); }

bool ac_parse(std::FILE* input, bool ada83, AcEvents& events) {
  ScanState& s = state();
  s.texts.clear();
  s.events = &events;
  ac_scan_reset(ada83);
  ac_scan_start(input);
  int status = ac_yyparse();
  s.events = nullptr;
  return status == 0;
}

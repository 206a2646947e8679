// Internal interfaces shared by the preprocessor's source files (and its
// tests): character classes, the input stack, macros, conditionals.
#pragma once

#include "analysis/cxx/cxxpp.h"

#include <QString>

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// --- Character classes. ---

namespace ppchar {
enum : unsigned char { IDENT = 1, START = 2, BLANK = 4, WHITE = 8 };
struct Table {
  unsigned char flags[256]{};
  constexpr Table()
  {
    for (int c = 0; c < 256; ++c) {
      bool digit = c >= '0' && c <= '9';
      bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
      bool blank = c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
      flags[c] = static_cast<unsigned char>((digit || alpha ? IDENT : 0) | (alpha ? START : 0) |
                                            (blank ? BLANK : 0) | (blank || c == '\n' ? WHITE : 0));
    }
  }
};
inline constexpr Table table{};
}  // namespace ppchar

inline bool pp_is_ident(char c) { return ppchar::table.flags[static_cast<unsigned char>(c)] & ppchar::IDENT; }
inline bool pp_is_ident_start(char c) { return ppchar::table.flags[static_cast<unsigned char>(c)] & ppchar::START; }
inline bool pp_is_blank(char c) { return ppchar::table.flags[static_cast<unsigned char>(c)] & ppchar::BLANK; }
inline bool pp_is_white(char c) { return ppchar::table.flags[static_cast<unsigned char>(c)] & ppchar::WHITE; }
inline bool pp_is_digit(char c) { return c >= '0' && c <= '9'; }

// --- Macros. ---

// Macro types; user macros are 18, or 19 while their expansion is read.
enum PpMacroType : int {
  PP_LINE = 10, PP_DATE = 11, PP_FILE = 12, PP_BASE_FILE = 13, PP_INCLUDE_LEVEL = 14,
  PP_TIME = 16, PP_STDC = 17, PP_USER = 18, PP_DISABLED = 19, PP_DEFINED = 20
};

// One occurrence of a parameter in a compiled body.
struct PpParamRef {
  char quote = 0;              // '"' for #p, '\'' for #@p (traditional: the enclosing literal's)
  bool pasted_before = false;  // follows ## (traditional: directly follows a comment)
  bool pasted_after = false;   // ## follows
  int literal_length = 0;      // body text between the previous reference and this one
  int index = 0;               // parameter number, -1 for __VA_ARGS__
};

// A compiled macro definition.
struct PpMacroDef {
  int param_count = -1;         // -1 object-like, else parameters (variadic one included)
  int variadic = 0;             // 0 none, 1 named "name...", 2 anonymous "..."
  bool bracket = false;         // parameter list written with [ ]
  std::vector<PpParamRef> refs; // in body order
  std::string params;           // names joined by ", ", last to first
  std::string body;             // literal parts with their markers
};

// One entry of a macro table.
struct PpMacro {
  PpMacro* next = nullptr;
  PpMacro* prev = nullptr;
  PpMacro** head = nullptr;
  int type = PP_USER;
  std::string name;
  std::shared_ptr<const PpMacroDef> def;  // user macros
  int value = 0;                           // __STDC__
};

// Bucket of a name: h = h*4 + byte (32-bit), (h & 0x7FFFFFFF) % buckets.
int cxxpp_macro_hash(const char* name, int length, int buckets);
// Inserts a new entry at the head of its bucket (length < 0: the leading
// identifier characters; bucket < 0: computed).
PpMacro* cxxpp_macro_insert(const char* name, int length, int type,
                            std::shared_ptr<const PpMacroDef> def, int bucket);
// The newest entry with that name, or null.
PpMacro* cxxpp_macro_lookup(const char* name, int length, int bucket);
// Unlinks an entry; its memory is kept until no input can refer to it.
void cxxpp_macro_remove(PpMacro* entry);
// Inserts the built-in macros not yet in the table.
void cxxpp_register_builtins();
// Expands a macro whose name the scanner has taken off the output; for a
// function-like macro the top input's cursor stands on the opener.
void cxxpp_expand_macro(PpMacro* entry, struct PpOutput& out, char closer);
// Writes a built-in macro's value to the output.
void cxxpp_expand_builtin(PpMacro* entry, struct PpOutput& out);
// Frees the macros removed while inputs could still refer to them.
void cxxpp_release_removed_macros();

// --- Output, inputs and conditionals. ---

// An output buffer and the source line its next line stands for.
struct PpOutput {
  int line = 0;
  std::string text;
  int kind = 2;  // 2 main, 3 pragma alias, 4 #if operand, 5 #include operand, 8 argument
};

enum PpInputKind : int { PP_IN_MAIN = 1, PP_IN_SCRATCH = 3, PP_IN_FILE = 6, PP_IN_MACRO = 7 };

struct PpIncludeDir {
  std::string dir;
  bool has_dir = false;  // false: the bare name is tried
};

struct PpConditional {
  PpConditional* prev = nullptr;
  std::string file;
  int line = 0;
  int taken = 0;
  int state = 5;  // 3 #ifdef, 4 #ifndef, 5 #if, 6 after #else, 7 after #elif
};

struct PpGroup {
  PpConditional* cond = nullptr;
  bool skipping = false;
  int line = 0;
  PpGroup* next = nullptr;
};

// One input of the stack: a file, the main text, a scratch text or a macro expansion.
struct PpInputFrame {
  std::string name;
  bool named = false;
  int line = 0;
  char* text = nullptr;          // the text; *end == '\0'
  char* end = nullptr;
  char* cur = nullptr;
  PpMacro* macro = nullptr;      // the macro whose expansion this is
  PpConditional* mark = nullptr; // conditional-stack top when pushed
  std::string own;               // owned text
  std::shared_ptr<const PpMacroDef> keep;  // keeps a borrowed body alive
  int kind = PP_IN_SCRATCH;
  const PpIncludeDir* found = nullptr;     // include entry the file was found through
  bool bol = false;              // only blanks and comments so far on this line
  bool owns_quote_dir = false;   // pops the includer's directory entry when popped
  bool renamed = false;          // #line gave a new name not yet announced
  bool call_cut = false;         // a macro call already ran past this input's end
};

struct PpDirective;

// Process-wide preprocessor state.
struct PpState {
  bool ansi = false;
  bool traditional = false;
  bool prepro_only = false;
  int directives_only = 0;
  bool analysis = true;
  bool analyse_all = false;
  bool line_comment = false;
  bool resume = false;
  int error_count = 0;
  int language = 0;
  int output_line = 0;           // carried from one preprocess_string call to the next
  int partial_arguments = 0;     // pre-expansions of arguments cut off by an input's end
  size_t expanded = 0;           // bytes of macro bodies put in since the outermost input began
  PpMacro** table = nullptr;
  std::vector<PpInputFrame> frames;
  PpConditional* cond_top = nullptr;
  PpGroup* group_top = nullptr;
  std::list<PpIncludeDir> dirs;        // given, port and pragma directories
  std::list<PpIncludeDir> quote_dirs;  // directories of the including files, outermost first
  std::list<PpIncludeDir> host_dirs;   // /usr/include, /usr/local/include
  PpState();
};

extern PpState pp;

// Inputs at most on the stack (a push at depth 1999 is refused).
inline constexpr int PP_MAX_INPUTS = 2000;
// Bytes of expanded macro bodies at most for one outermost input, by
// default: macros that use their argument twice, nested, double the text at
// each level.
inline constexpr size_t PP_MAX_EXPANDED = size_t(64) << 20;

// Reports a diagnostic at `line` (null: the line of the innermost named input).
int cxxpp_diag(int severity, const int* line, const char* code, const QString& argument);
int cxxpp_diag(int severity, const int* line, const char* code, std::string_view argument = {});
inline int cxxpp_diag(int severity, const int* line, const char* code, const char* argument)
{
  return cxxpp_diag(severity, line, code, std::string_view(argument));
}
inline int cxxpp_diag(int severity, const int* line, const char* code, const std::string& argument)
{
  return cxxpp_diag(severity, line, code, std::string_view(argument));
}
// The innermost named input, or null.
PpInputFrame* cxxpp_named_input();
// The line to put on a message: `line` when the top input is named, else
// the line of the innermost named input; null when no input is named.
const int* cxxpp_current_line(const int* line);

// Pushes an input whose text is `text` (owned); names it when `name` is given.
PpInputFrame& cxxpp_push_input(int kind, const char* name, int line, std::string&& text);
// Pushes a macro expansion reading a shared body in place.
PpInputFrame& cxxpp_push_body(PpMacro* macro, std::shared_ptr<const PpMacroDef> def);
// Pops the top input (re-enables its macro, drops its includer directory).
void cxxpp_pop_input();
// True (after reporting NBRECURSI) when the stack cannot take another input.
bool cxxpp_stack_full();

// Scans the top input into `out` until it ends (included files are scanned too).
void cxxpp_scan(PpOutput& out, bool argument_mode);
// Scans a copy of [start, end) as a scratch input into a new output of `kind`.
PpOutput cxxpp_scan_text(const char* start, const char* end, bool argument_mode, int kind,
                         bool at_line_start = false);
// Line synchronisation of `out` with `frame`.
void cxxpp_sync_line(PpInputFrame& frame, PpOutput& out, bool relative);
// Skips a conditional group (or, with `stop`, up to the next known directive).
void cxxpp_skip_group(PpInputFrame& frame, bool stop);
// Skips a literal from its opening quote; counts lines; returns past it.
char* cxxpp_skip_literal(PpInputFrame& frame, char* p, bool& broken);
// Skips a comment from after its "//" or "/*"; counts lines; returns past it.
char* cxxpp_skip_comment(PpInputFrame& frame, char* p, bool block);
// Moves backslash-newlines between p[-1] == '/' and a following '*' or '/'
// behind that character; returns the number moved.
int cxxpp_splice_comment_start(char* p, char* end);

// Reads a file whole (NUL bytes become blanks, with a warning); false when
// it cannot be read.
bool cxxpp_read_file(const std::string& path, std::string& text);
// Pushes a file input found through `entry` and writes its line marker.
void cxxpp_push_file(const std::string& path, std::string&& text, PpOutput& out,
                     const PpIncludeDir* entry);

// Pushes a conditional; skips its group when `skip`.
void cxxpp_push_conditional(PpInputFrame& frame, PpOutput& out, bool skip, int state);
// Value of an #if / #elif operand.
intmax_t cxxpp_if_value(const char* text, size_t length);
// Evaluates a macro-expanded #if operand.
intmax_t cxxpp_eval_if(const char* text);

// Directive handlers: (operand start, operand end, frame, output, entry).
using PpHandler = void (*)(const char*, const char*, PpInputFrame&, PpOutput&, const PpDirective&);

struct PpDirective {
  int length;
  PpHandler handler;
  const char* name;
  int kind;
  bool angle;          // <...> operand is one unit
  bool keep_comments;  // traditional mode keeps comments in the operand
};

void cxxpp_define(const char*, const char*, PpInputFrame&, PpOutput&, const PpDirective&);
void cxxpp_undef(const char*, const char*, PpInputFrame&, PpOutput&, const PpDirective&);
void cxxpp_if(const char*, const char*, PpInputFrame&, PpOutput&, const PpDirective&);
void cxxpp_ifdef(const char*, const char*, PpInputFrame&, PpOutput&, const PpDirective&);
void cxxpp_elif(const char*, const char*, PpInputFrame&, PpOutput&, const PpDirective&);
void cxxpp_else(const char*, const char*, PpInputFrame&, PpOutput&, const PpDirective&);
void cxxpp_endif(const char*, const char*, PpInputFrame&, PpOutput&, const PpDirective&);
void cxxpp_include(const char*, const char*, PpInputFrame&, PpOutput&, const PpDirective&);
void cxxpp_pragma(const char*, const char*, PpInputFrame&, PpOutput&, const PpDirective&);
void cxxpp_line(const char*, const char*, PpInputFrame&, PpOutput&, const PpDirective&);

// The directive of that name, or null.
const PpDirective* cxxpp_find_directive(const char* name, size_t length);

// --- Pragmas, options and character rewriting. ---

// Skips text while analysis is off, up to a start_analyse pragma.
void cxxpp_skip_to_start(PpInputFrame& frame);
// Applies a -D text ("NAME", "NAME=VALUE").
void cxxpp_define_option(const char* text);
// Undefines a name through a pseudo-input.
void cxxpp_undef_name(const char* name);
// Rewrites trigraphs everywhere, keeping each line's length.
void cxxpp_replace_trigraphs(std::string& text);
// Rewrites digraphs outside literals and comments, keeping each line's length.
void cxxpp_replace_digraphs(std::string& text);
// Splits "name = value" (quoted mode) or "(name) = value" (plain mode).
size_t cxxpp_parse_name_value(const char* text, const char* end, std::string* name,
                              std::string* value, bool quoted);
// Index of the first pragma alias matching the operand, or -1.
int cxxpp_pragma_alias_find(const char* text, const char* end);
// Forgets every pragma alias.
void cxxpp_pragma_aliases_clear();
// Adds an include directory at the end of the list (and records it).
void cxxpp_add_include_dir(const std::string& dir);

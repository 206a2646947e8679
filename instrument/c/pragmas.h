// Directive lines of preprocessed C: line markers and the instrumentation
// pragmas ("#pragma dravo ..."), which teach the lexer the words of the
// target compiler's dialect and name functions and places that the probe
// inserter treats specially; and the lists those pragmas fill.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct alpha;
struct counted_list;

// Scans one directive line; returns the token it yields, or 0.
int directive_line_scan(std::string_view line);

// Empties every list that the pragmas fill (at start-up).
void accept_lists_init();
// Frees the lists (at the end of the run).
void accept_lists_free();

// Words that stand for a token code.
void accept_code_add(alpha* word, int code);
int accept_code_of(alpha* word);

// An "accept ... [up] to" entry: the word starts a sequence skipped up to one of the codes.
struct AcceptUptoEntry {
  alpha* word;
  std::vector<int> codes;
  bool up;
};
void accept_upto_add(alpha* word, bool up);
void accept_upto_add_code(int code);
// Makes the word's latest entry current and returns it (its `up` flag tells the form).
const AcceptUptoEntry& accept_upto_select(alpha* word);
bool accept_upto_has_code(int code);

// Substitutions that give other pragmas and directives the meaning of a dravo pragma.
void pragma_subst_add(const std::string& name, const std::string& text);
bool pragma_subst_any();
const std::string* pragma_subst_find(std::string_view name);
void directive_subst_add(const std::string& name, const std::string& text);
bool directive_subst_any();
const std::string* directive_subst_find(std::string_view name);

// Declared return types of functions.
void return_type_add(const std::string& name, const std::string& type);
const char* return_type_find(std::string_view name);

// Call identifier -> prefix of the prefix_call pragma.
std::map<alpha*, alpha*>& prefix_call_map();

// The line that follows the last nothingbefore pragma.
struct NothingBeforeMark {
  bool set;
  uint32_t phys_line;
  uint32_t column;
  alpha* file;
  alpha* dir;
  uint32_t line;
};
const NothingBeforeMark& nothing_before_mark();
void nothing_before_clear();

// Set when the inline-assembler extension is switched on.
bool ms_asm_enabled();

// Where insertion pragmas record their insertion points.
struct InsertionPoint {
  uint32_t phys_line;     // line of the pragma in the preprocessed input
  uint32_t end_column;    // last column to comment out
  uint32_t kind;          // 2, 4, 8, 16, 30 or 32
  uint32_t rel_column;    // column of "@RELFLINE", or 0
  uint32_t rel_end_column;
  alpha* file;
  alpha* dir;
  uint32_t line;          // logical line of the pragma
};
using InsertionPointSink = void (*)(const InsertionPoint& point);
void pragma_set_insertion_sink(InsertionPointSink sink);

// The list of not-instrumented directories that incl_std adds to (set by the parse driver).
void pragma_set_noinstr_dirs(counted_list** list);

// Deepest nesting of pragma and directive substitutions.
constexpr int PRAGMA_SUBST_MAX_DEPTH = 16;

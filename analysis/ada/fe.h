// The Ada front end: its driver, link files and unit registry, unit
// loading through the input stack, the trace file and the tree dump.
#pragma once

#include "analysis/ada/messages.h"
#include "analysis/ada/node.h"

#include <cstdio>
#include <string>
#include <vector>

// Start selectors queued before the first token of a parse (the grammar's
// own token enumeration defines them where it is included).
#ifndef FE_GRAMMAR_TOKENS
enum FeSelector {
  SEL_COMPILATION = 257, SEL_BEGIN = 258, SEL_DECLAR = 259, SEL_EXPR = 260, SEL_VAR = 261,
  SEL_STUB = 262, SEL_STUB_DECLS = 263, SEL_SEPARATE_STUB = 264, SEL_BEGIN_LINE = 265, SEL_CONST = 266
};
#endif

// Ways a unit is asked for (token codes of the words that ask).
enum FeLoadHow { FE_LOAD_BODY = 294, FE_LOAD_PACKAGE = 326, FE_LOAD_SEPARATE = 340, FE_LOAD_WITH = 351 };

// Operand classes that the expression rules hand to constr_oper.
enum FeOperandClass { FE_CLASS_ANY_TYPE = 0, FE_CLASS_ANY_BOOLEAN = 1, FE_CLASS_ANY_SCALAR = 2 };

// A library unit of the registry.
struct FeUnit {
  fe_name* name = nullptr;
  fe_name* spec_file = nullptr;
  fe_name* spec_link = nullptr;
  fe_name* body_file = nullptr;
  fe_name* body_link = nullptr;
  fe_node* spec_node = nullptr;
  fe_node* body_node = nullptr;
  bool spec_loading = false;
  bool body_loading = false;
  int flags = 0;  // bit 0 spec Ada 83, 1 body Ada 83, 2 spec locked, 3 body locked, 6 PROC entry
};

// Starts the front end (sizes other than 2 and 0 are fatal).
void fe_init(int user_data_size, int unit_user_data_size);
// Parses a text of the script (or, with a null text, only loads STANDARD).
fe_node* fe_parse(const char* text, const char* file, int line, int selector);
// Parses a source file as a compilation; the result is its list of units.
fe_node* fe_parse_file(const std::string& path, bool ada83);
// Lists the tokens of a file ("line:column code text"), scanned in the modes given.
void fe_list_tokens(const std::string& path, bool var, bool bracket, bool stub, bool ada83, std::FILE* out);
// Parses a unit named in the link files (its body or its specification).
fe_node* fe_parse_unit(const std::string& name, bool body);
// The tree stored by the last goal rule.
extern fe_node* fe_parse_result;

// Texts of a component-test script (script.cpp), each traced before it is
// parsed: the header's context clauses and the begin line (an N_PTU_MAIN;
// the program's scope is opened first, the header read in it), native
// declarations (their list) and a named constant (its object).
fe_node* fe_analyse_begin(const char* header, int header_line, const char* text, const char* file, int line);
fe_node* fe_analyse_declarations(const char* text, const char* file, int line);
fe_node* fe_analyse_constant(const char* text, const char* file, int line);
// A tested variable (the text of a VAR, ARRAY or STR statement after its
// keyword), read in VAR mode: its N_DRAVO_VAR_NODE, or null.
fe_node* fe_analyse_variable(const char* text, const char* file, int line);
// Opens scopes named "_<name>_<suffix>" until `level` script levels are open;
// closes them down to below `level`; the number open.
void fe_open_script_scopes(int level, const char* name, const char* suffix);
void fe_close_script_scopes(int level);
int fe_script_scope_level();

// Appends a link file to the list to read.
void link_file_add(const char* name, int kind);
// Reads every listed link file (and those they name).
void fe_read_link_files();
// Registers a unit entry: kind 0 body, 1 spec, 3 PROC, 4 parent only.
void unit_register(const std::string& name, fe_name* file, fe_name* link_file, int kind, bool ada83, bool ovr,
                   int link_line);
// The registry entry of a name (upper case, dotted), or null.
FeUnit* unit_find(const std::string& name);
// Records a parsed unit node under its dotted name (which 0 body, 1 spec).
void unit_set_node(const std::string& name, int which, fe_node* node, bool in_file);
// Every registry entry, in registry order.
std::vector<FeUnit*> fe_units();

// Loads a unit asked for by `how` (names joined with "."): the node when it
// is loaded already, else null (the unit's text follows in the input).
fe_node* fe_load_unit(const std::string& names, int how, fe_node** out_with);
// Loads a specification known in another file than the one being read.
void fe_load_spec_if_elsewhere(const std::string& names);
// Called by the grammar after a loaded unit's end marker.
void fe_continue_loading();
// Pushes a text or a file on the input stack.
void fe_push_text(const char* text, const char* file_name, int line, bool ada83);
bool fe_push_file(fe_name* file, fe_name* reference, fe_name* unit, int kind, bool ada83);
// Drops what an ended parse left on the input stack.
void fe_reset_input();
// Queues a token to return before scanning.
void fe_set_pending_token(int code);
// The with-unit node of STANDARD (null before STANDARD is parsed).
fe_node* fe_standard_with();
// Syntax-only runs: with clauses load nothing and names are not resolved.
void fe_set_syntax_only(bool on);
bool fe_syntax_only();
// The file record of the input being read.
FeFile* fe_current_file();

// The trace file "trace" of the working directory.
void fe_trace_open();
void fe_trace_printf(const char* format, ...);
void fe_trace_text(const char* text);

// One entry of the unit dump.
void fe_print_units(std::FILE* stream, fe_node* unit);
// Writes the registry's units to a stream.
void fe_dump_units(std::FILE* stream);
// The dump of one node, and of a list.
void fe_dump_node(fe_node* node);
void fe_dump_list(fe_node* node);
// The walk of the dump at a level and in a mode; `print` receives every piece.
void fe_dump(fe_node* node, int level, int mode);
void fe_dump_set_printer(void (*print)(const char*));

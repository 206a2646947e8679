// Tested variables: the records of a VAR, ARRAY or STR statement, their
// analysis, the value texts and dynamic value lists, the generation of
// initialisations and checks, and their description records.
#pragma once

#include <string>
#include <vector>

class NameTree;
struct ExprValue;
struct IndexedName;

// One part of a designator: the text before a range and the range's bounds.
struct RangePart {
  std::string text;
  bool has_range = false;
  std::string low;
  std::string high;
};

// What a statement says about one tested variable (clauses and type).
struct TestedVariable {
  std::string init, ev, max, min, delta;  // clause texts (DELTA without its "%")
  bool init_given = false;
  bool ev_given = false;
  bool max_given = false;
  bool min_given = false;
  bool init_absent = false;  // INIT ==: no initial value is assigned
  bool init_in = false;      // the initial values form a list
  int delta_kind = 0;        // 0 none, 1 percentage, 2 absolute
  bool init_from = false;    // the initial values form a range
  int init_from_kind = 0;    // 0 STEP, 1 NB_VALUE or NB_TIMES, 2 NB_RANDOM, 3 NB_RANDOM +BOUNDS
  bool ev_shown = false;     // EV ==: shown, not checked
  bool ev_in = false;        // the expected values form a list
  int ev_in_count = 0;
  std::string ev_selector;
  int ev_loop_counter = 0;
  int ev_loop_level = 0;
  std::string type_code;     // C++ type text given by the type mapping
  std::string type_word;     // the type word of the statement
  int type_class = 0;        // ScriptTypeClass
  int display_format = 6;    // DisplayFormat
  int size = 0;              // bits (negative: signed) or decimals
  std::string learned;       // the text of EV =>
  bool learned_known = false;
  int j_record = 0;
  bool first_element = false;
  bool walk_ended = false;
  std::string init_selector;
  int init_count = 0;        // values of an INIT list or range (0: unknown)
  int init_loop_counter = 0;
  int init_loop_level = 0;
  bool no_initial_value = false;
  // INIT or EV holds the harness expression of a dynamic list's current
  // value (written by the engine, not evaluated again).
  bool init_prepared = false;
  bool ev_prepared = false;
  // Typed against the analysed code under test: the clause texts are C++
  // expressions (brace lists included), never evaluated by the generic
  // analyser; `c_type` (when set) is the C type of the element, `c_size`
  // its width in bits (negative: signed) and `c_class` its class.
  bool analysed = false;
  std::string c_type;
  int c_size = 0;
  int c_class = 0;
};

// One analysed variable: its designator split at its ranges, and its clauses.
struct VarStatement {
  std::vector<RangePart> parts;
  TestedVariable var;
};

// --- Designator parts. ---

// Splits a designator at its index ranges; false (NOMVARINC) when malformed.
bool ptu_split_ranges(const std::string& designator, std::vector<RangePart>& parts);
// The designator rebuilt from its parts.
std::string ptu_ranges_text(const std::vector<RangePart>& parts);
bool ptu_has_range(const std::vector<RangePart>& parts);
// A text that is exactly the name of a script constant becomes its value text.
std::string ptu_constant_or_text(const std::string& text);

// --- Analysis of a statement (without analysis of the code under test). ---

// Analyses the operand of a variable statement for the next element of its
// walk; false after a reported error (the walk then ends).
struct VarWalk {
  int field_counter = 0;  // advanced by each call
  bool structure = false; // the type is a script structure
  bool generate = false;  // code is to be generated for this element
  bool last = false;      // the walk has ended
  bool aggregate = false; // the structure's fields are initialised as one aggregate
};
bool ptu_var_analyse(const std::string& operand, VarStatement& statement, std::string& designator,
                     VarWalk& walk);
// Reads the clauses of a statement into `v` (the type fields are kept).
bool ptu_var_parse_clauses(const std::string& clauses, TestedVariable& v);
// True when the text begins with INIT or the expected-value keyword followed
// by a blank, "(", "=" or "[".
bool ptu_var_name_is_clause(const std::string& text);
// True for the words that open a clause (INIT, VA, EV, MIN, MAX, DELTA).
bool ptu_is_clause_word(const std::string& word);
// The type declared for a designator by DECLARE at the enclosing levels,
// or "".
std::string ptu_declared_type(const std::string& designator);
// Maps a script type word: `type_text` becomes the C++ type text (or the
// type name written in parentheses); false for an unknown word, a bad display
// format or, with `check_name`, a missing type name (ENUTYPABS).
bool ptu_lookup_script_type(std::string& type_text, std::string& french, int& type_class,
                            int& format, bool check_name, int& size);
// Clause steps shared with the flavours that analyse the code under test.
// INIT FROM: the FROM, TO and third texts (joined by ",") and the kind
// (no count yet); false after TOATTENDU, STIMDOMAT, PLUSBOUND or VALHASARD.
bool ptu_split_init_from(TestedVariable& v, const std::string& after_keyword);
// A number of random values outside 0 to 256: VALUEINCO, and 10 values.
void ptu_check_random_count(TestedVariable& v);
// "(selector) IN list" or "(selector) WITH list"; false after STX_ERRRA.
bool ptu_split_selector(const std::string& value, std::string& selector, std::string& list);
// MIN or MAX "= value" (`name` for the messages), DELTA "= value" or "= value%".
bool ptu_clause_bound(std::string& text, bool& given, const char* name, const std::string& value);
bool ptu_clause_delta(TestedVariable& v, const std::string& value);
// How a compiler takes the texts of the INIT and VA (EV) clauses.
struct PtuClauseTexts {
  // A value (after "=", "==" or "=>", and the list after a selector).
  std::string (*value)(const std::string& text);
  // The list after IN (DANS).
  std::string (*in_list)(const std::string& text);
  // The number of values of a list; false after the error `code`.
  bool (*count_list)(const std::string& list, const char* code, int& count);
  // The selector of "(selector) IN list" as it is recorded.
  std::string (*selector)(const std::string& text);
  // The number of values of an INIT FROM form (0 when unknown).
  int (*from_count)(const TestedVariable& v);
  // "$" is a name character (IN$X is no IN list).
  bool dollar_names;
  // The texts are upper-cased when the target's names are.
  bool upper_names;
};
// INIT and VA (EV), given the text after the keyword: "== value" (none
// given), "= value", "=> value" (VA, learned), "IN list", "(selector) IN
// list" and "FROM ..." (INIT); DEFMULTIP, EGALABSEN, INITABSEN, STX_ERRRA.
bool ptu_clause_init(TestedVariable& v, const std::string& value, const PtuClauseTexts& texts);
bool ptu_clause_ev(TestedVariable& v, const std::string& value, const PtuClauseTexts& texts);
// The clauses of a variable ("INIT ..., VA ..., MIN ..., MAX ..., DELTA ...")
// read into `v` (INVMOTCLE for another word); false after an error.
bool ptu_read_clauses(const std::string& clauses, TestedVariable& v, const PtuClauseTexts& texts);
// The consistency of the clauses of a variable (INITABSEN, NOMVARINC,
// VAMIMAABS, VAMINABSE, VAMAXABSE, DELMINMAX, VA_MINMAX, MINMAXDEL, TYPEIFROM).
bool ptu_check_value_forms(TestedVariable& v, const std::string& designator);
// The forms an element may take: a list written as a plain value (LISTEINIT)
// outside a structure, a bound, a delta or a dynamic list in a structure
// (AUTOSTRUC).
bool ptu_check_element_forms(const TestedVariable& v, bool structure, bool ranged);
// Whether an element of a structure is generated from its share of the
// INIT and EV texts (INVAOMISE when only one of them has one).
bool ptu_structure_element_generated(TestedVariable& v, const std::string& clauses);
// Wraps a name holding an operator character in parentheses.
std::string ptu_parenthesize_operator_name(const std::string& name);

// --- Value texts and dynamic value lists. ---

// The value text of one clause (nothing when not `given`): `text` becomes
// the value text and " <clause>=<text>," is appended to `line`; `define`
// enters the clause name in the symbol table with the value, `delta` reads
// "%" as a percentage of VA, `code` writes the text for harness code.
bool ptu_value_text(bool given, std::string& text, const TestedVariable& v, bool define,
                    const char* clause, std::string& line, bool delta, bool code,
                    ExprValue* value);
// The text of an INIT FROM range; appends its description to `line`.
bool ptu_range_text(const TestedVariable& v, std::string& text, const char* clause,
                    std::string& line);
// The text of an INIT IN or EV IN list; appends " <clause> IN [...]," to `line`.
bool ptu_list_text(std::string& list, const TestedVariable& v, const char* clause,
                   std::string& line);
// Prepares the dynamic lists of a variable at its last designator part:
// its INIT or EV text becomes the harness expression of the current value.
bool ptu_dyn_init_in(TestedVariable& v);
bool ptu_dyn_init_selector(TestedVariable& v);
bool ptu_dyn_init_range(TestedVariable& v);
bool ptu_dyn_ev_in(TestedVariable& v);
// Under analysis: a clause text macro-expanded, parsed as a C++ expression
// and written back in its canonical form; the class of its type is compared
// with `check_class` (TYPEINCOM; -1 compares nothing). False (after a
// message) when the text is no expression; `allow_list`
// accepts a brace list (descriptions of tables) and refuses it otherwise.
bool ptu_cxx_value_text(const std::string& text, int check_class, bool allow_list,
                        std::string& out);
// Under analysis: whether a value text is a literal (number, character, string).
bool ptu_cxx_constant_text(const std::string& text);
// Under analysis: the brace lists of the clauses of `v` fitted to the
// bounds of the ranged parts from `at` on, as expressions over the loop
// variables from I<depth> on (LISTEINVA, INDICEINC, OMIVALTAB...).
void ptu_cxx_fit_lists(TestedVariable& v, const std::vector<RangePart>& parts, std::size_t at,
                       int depth);
// Under analysis: element `position` (from 0) of a brace-list clause text,
// the text itself when it is no list; false when the list has none.
bool ptu_cxx_list_element(const std::string& text, int position, std::string& out);
// A list written "[a, b]" becomes "{a, b}" (the C++ form of a value list).
std::string ptu_cxx_brace_list(const std::string& text);
// Splits a list text (with or without "[" "]") into its trimmed items.
std::vector<std::string> ptu_list_items(const std::string& list);
// Defines and removes the pseudo-macros INIT and VA of an element.
void ptu_remove_value_names();

// --- Generation of initialisations and checks. ---

// A variable checked element by element gets a check or a description
// record per element: a run checks at most this many elements so, and the
// VAR line that would pass the limit is refused (NBELEMVAR) before its
// description is written, rather than write gigabytes for a wrong range.
// ARRAY checks a table as one, whatever its size.
inline constexpr long long kPtuMaxElementsOneByOne = 100000;
// The limit in force (the fuzz targets lower it, so that each input stays quick).
void ptu_set_elements_limit(long long limit);
// False, after the error, when `elements` more would pass the run's limit;
// with `take` they are counted in.
bool ptu_elements_within_limit(long long elements, const std::string& designator, bool take);

// Generates the code of every element of an analysed variable; `count`
// receives the number of elements. False when an error was reported.
bool ptu_gen_var_checks(const VarStatement& statement, const std::string& prefix, int element,
                        const std::string& index, int& count, int depth, bool compressed);
// The mode wrappers of the check part: table mode, constant mode and
// learned blocks.
enum ModeWrapper : int { MODE_TABLE = 0, MODE_CONSTANT = 1, MODE_LEARNED = 2 };
void ptu_emit_mode(ModeWrapper mode, bool open, int number);

// --- Description records. ---

// The format field of a V record ("FORM=" with N or C and the display letter
// and size; `with_pointers` for pointers too, as in V records).
std::string ptu_display_form(const TestedVariable& v, bool with_pointers);
// The E12 and V records of every element of a variable.
void ptu_gen_var_records(const VarStatement& statement, const std::string& prefix, int depth);
// The A record of an array generated whole.
void ptu_gen_var_table_record(const VarStatement& statement, const std::string& designator);
// The R record of an INIT list or range (and its run-time count).
void ptu_gen_value_count_record(const VarStatement& statement);
// Set while an environment's variable is generated: its E12 is written already.
void ptu_set_location_written(bool written);
bool ptu_location_written();
// The expected part of a V record: " VA IN (loop) list", " VA=value"
// (with " +/- delta") or " VA=min<=VA<=max".
std::string ptu_expected_part(const TestedVariable& v);
// The V record of one element, after the E12 location record when the
// statement has not written it yet.
void ptu_write_value_record(const std::string& designator, const TestedVariable& v,
                            const std::string& init_part, const std::string& expected);

// --- Steps shared by the variables of an element and of its environments. ---

// EV IN: the loop of the expected values, from the EV selector's variable
// (VARLIEINC, VARLIENNB) or from the variable's own INIT IN (VAINIT_IN).
void ptu_var_resolve_ev_in(TestedVariable& v, const std::string& designator);
// The loop that iterates the initial values: the INIT selector's (true), or
// a new one given to `name` (false).
bool ptu_var_init_loop(TestedVariable& v, IndexedName& name);
// True under -RESTRICTION=NOEXCEP for the designator of an exception object.
bool ptu_var_skipped_exception(const std::string& designator);
// Learned values (EV =>): the J record and the constant-mode wrappers
// around the variable; returns the J record number of its walk.
int ptu_var_learned_open(TestedVariable& v, int j_record);
void ptu_var_learned_close(const TestedVariable& v, int j_record);
// The checks and description records of a variable (`compressed` with an
// index range: one table between the table-mode wrappers, one A record).
void ptu_var_generate(const VarStatement& statement, const std::string& designator,
                      bool compressed);

// --- The statements. ---

// VAR, ARRAY, STR: `compressed` generates arrays as one table,
// `structure` groups the fields of a structure, `silent` writes no
// description record and no check line.
void ptu_var_statement(const std::string& text, bool compressed, bool structure, bool silent);
// The element's tree of tested variables.
NameTree& ptu_element_names();
// The tree of DECLARE names of a nesting level.
NameTree& ptu_declare_tree(int level);

// The pieces of C text the C test harness is made of: the calls of the
// port's runtime macros (checks, recordings, results file), loops over
// array dimensions and value lists, value tables and the skeleton of the
// harness program. Each operation builds its piece and writes it through
// the engine's writers; strings are written as C string literals.
#pragma once

#include <string>
#include <vector>

struct CheckedVariable;
struct ExprValue;

// OPF_C and CLF_C of the results file, each followed by an empty line.
void ptuc_emit_open_results(const std::string& path);
void ptuc_emit_close_results(const std::string& path);
// "#define name value" of a script constant (to the constants file too);
// false when the value has no C text (the constant is skipped).
bool ptuc_emit_constant(const std::string& name, const ExprValue& value);

// A loop over an index of a tested array around the initialisation (unless
// `keep`, INIT ==) and the check; descending when `direction` is negative.
void ptuc_emit_loop_open(const std::string& low, const std::string& high, int direction,
                         const std::string& index, bool keep);
void ptuc_emit_loop_close(bool keep);
// The row break after the loop of `depth`; 0 under -NOEDIT.
int ptuc_emit_break(int depth);

// The check statement of one scalar (EDV_..._C): description number,
// value class, VA == flag, element text, MIN and MAX, dynamic-bounds flag
// ("0" or "1"), element offset, type letter ('u' unsigned, 'd' double),
// cast text and display kind. Without an offset the check carries the number
// alone; `script_values` puts string bounds in their normal form.
std::string ptuc_format_check(int number, int value_class, bool va_equal, const std::string& element,
                              std::string min, std::string max, const std::string& dynamic,
                              const std::string& offset, char type_letter, const std::string& cast,
                              int display_kind, bool script_values = true);
// The check, the assignment and the recording of one scalar: `record` when
// the initial value is not a constant, `bounds` when MIN and MAX are not both.
void ptuc_emit_scalar(const std::string& element, std::string init, const std::string& min,
                      const std::string& max, const CheckedVariable& variable, int number,
                      const std::string& offset, bool record, bool bounds);

// The selecting expression of a value table over loop J<loop>.
std::string ptuc_value_table_body(const std::vector<std::string>& items, int loop,
                                  const std::string& cast, bool cast_flag);
// The items of a list text, cut at its top-level commas and trimmed.
std::vector<std::string> ptuc_list_items(const std::string& list);
// Value tables in the auxiliary file: INIT IN (a new loop, given back in
// `loop`), EV IN and INIT with a selector (on loop J<loop>); `call` is
// the macro call that stands for the current value. A list of more than
// 100 items is the error NBVALLIST and is written all the same.
void ptuc_emit_init_in_table(const std::string& list, const std::string& cast, bool cast_flag,
                             std::string& call, std::string& loop);
void ptuc_emit_va_in_table(const std::string& list, const std::string& cast, int loop,
                           bool cast_flag, std::string& call);
void ptuc_emit_init_with_table(const std::string& list, const std::string& cast, int loop,
                               bool cast_flag, std::string& call);
// The same from items already split (the list size is checked by the caller).
void ptuc_emit_init_in_items(const std::vector<std::string>& items, const std::string& cast,
                             bool cast_flag, std::string& call, std::string& loop);
void ptuc_emit_selector_items(const char* name, const std::vector<std::string>& items,
                              const std::string& cast, int loop, bool cast_flag, std::string& call);
// The loop over the values of a list, around the test, on the current J.
void ptuc_emit_list_loop(int count);
// The repetition loop of a test; gives its loop name back.
std::string ptuc_emit_repeat_loop(const std::string& count);
// INIT FROM ... TO ...: kind 0 STEP, 1 number of values, 2 random values,
// 3 random values with the bounds; `value` receives the expression of the
// current value and `loop` the loop name.
void ptuc_emit_init_from(const std::string& cast, int kind, int count, const std::string& from,
                         const std::string& to, const std::string& third, std::string& value,
                         std::string& loop);

// The skeleton of the harness program.
void ptuc_emit_program_prologue(const std::string& program);
void ptuc_emit_procedure_header(const std::string& name);
void ptuc_emit_procedure_begin_comment(const std::string& name);
void ptuc_emit_procedure_end(const std::string& name);
void ptuc_emit_main_header();
void ptuc_emit_service_call(const std::string& service);
// Writes a long text to the harness in lines of at most 80 columns; 0 when
// generation is inactive.
int ptuc_emit_wrapped(const std::string& text);

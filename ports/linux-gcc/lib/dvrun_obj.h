/* Object-test side of the linux-gcc runtime: the names a harness written by
   dvoprepro calls (see OBJECT-TEST.md for the trace each one writes). */
#ifndef DVRUN_OBJ_H
#define DVRUN_OBJ_H

#include <sstream>

typedef int _dvo_Int;
typedef char _dvo_Car;
typedef unsigned long _dvo_Ulong;
typedef unsigned long _dvo_Id;

/* The harness's frame carries labels that no jump may use and a dump
   switch that a run without test cases never reads. */
#if defined(_DVO_GENERATED_FILE)
#pragma GCC diagnostic ignored "-Wunused-label"
#pragma GCC diagnostic ignored "-Wunused-variable"
#endif

#ifndef DVL_EXCEPTIONS
#if defined(__cpp_exceptions) || defined(__EXCEPTIONS)
#define DVL_EXCEPTIONS 1
#else
#define DVL_EXCEPTIONS 0
#endif
#endif

#if DVL_EXCEPTIONS
#define _DVO_TRY_BEGIN try {
#define _DVO_TRY_END }
#else
#define _DVO_TRY_BEGIN {
#define _DVO_TRY_END }
#endif

#define _DVO_OBSTOOLS_DUMP ((void)0)
#define _DVO_OBSTOOLS_SET_BLOCK_NAME(name) ((void)(name))

void _dvo_init(const _dvo_Car* tdf_name, _dvo_Ulong node_base, _dvo_Ulong message_base, _dvo_Ulong text_base);
_dvo_Int _dvo_add_source_file(_dvo_Ulong check_sum, _dvo_Ulong check_xor);
void _dvo_term();

void _dvo_enter_test_class(_dvo_Id id, _dvo_Int file, _dvo_Id caller, _dvo_Int caller_file);
void _dvo_enter_test_suite(_dvo_Id id, _dvo_Int file, _dvo_Id caller, _dvo_Int caller_file);
void _dvo_enter_test_case(_dvo_Id id, _dvo_Int file, _dvo_Id caller, _dvo_Int caller_file);
void _dvo_enter_proc(_dvo_Id id, _dvo_Int file, _dvo_Id caller, _dvo_Int caller_file);
void _dvo_enter_stub(_dvo_Id id, _dvo_Int file, _dvo_Id caller, _dvo_Int caller_file);
void _dvo_exit_test_class(_dvo_Int file, _dvo_Int caller_file);
void _dvo_exit_test_suite(_dvo_Int file, _dvo_Int caller_file);
void _dvo_exit_test_case(_dvo_Int file, _dvo_Int caller_file);
void _dvo_exit_proc(_dvo_Int file);
void _dvo_exit_stub(_dvo_Int file);

void _dvo_enter_error(_dvo_Id id, _dvo_Int file);
void _dvo_exit_error(_dvo_Id id);
void _dvo_unexpected_exception(_dvo_Id id, _dvo_Int file);
void _dvo_comment(_dvo_Id id, _dvo_Int file);

void _dvo_check(_dvo_Int verdict, _dvo_Id id, _dvo_Int file);
void _dvo_check_prepos(_dvo_Int verdict, _dvo_Id id, _dvo_Int file);
void _dvo_check_property(_dvo_Int verdict, _dvo_Id id, _dvo_Int file);
void _dvo_check_exception(_dvo_Int verdict, _dvo_Id id, _dvo_Int file);
void _dvo_check_method(_dvo_Int verdict, _dvo_Id id, _dvo_Int file);
void _dvo_check_stub(_dvo_Int verdict, _dvo_Id id, _dvo_Int file);

void _dvo_print_start(_dvo_Id id, _dvo_Int file);
/* One value of a PRINT, as a text, with the source text of its expression. */
void _dvo_print_text(const char* value, const _dvo_Car* text);
void _dvo_print_end();

/* Any value an output stream prints. */
template <class T>
void _dvo_print(const T& value, const _dvo_Car* text) {
  std::ostringstream out;
  out << std::boolalpha << value;
  _dvo_print_text(out.str().c_str(), text);
}

#endif

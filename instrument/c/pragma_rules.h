// Actions of the generated directive scanner, implemented by the pragma
// module. Each receives the matched line (from '#' to the newline) and
// returns the token the directive yields, or 0.
#pragma once

#include <cstddef>

int pragma_scan_text(const char* text, std::size_t length);

int pragma_rule_type_modifier(const char* line);
int pragma_rule_incl_std(const char* line);
int pragma_rule_stop_analyze();
int pragma_rule_start_analyze();
int pragma_rule_stop_instr();
int pragma_rule_start_instr();
int pragma_rule_exit_instr(const char* line);
int pragma_rule_ex_call(const char* line);
int pragma_rule_prefix_call(const char* line);
int pragma_rule_accept(const char* line);
int pragma_rule_accept_code(const char* line);
int pragma_rule_accept_upto(const char* line, bool up);
int pragma_rule_reduce(const char* line, unsigned kind);
int pragma_rule_reduce_code(const char* line);
int pragma_rule_fctreduce(const char* line);
int pragma_rule_nothing_before();
int pragma_rule_substitution(const char* line, bool pragma);
int pragma_rule_return_type(const char* line);
int pragma_rule_special_extension(const char* line);
int pragma_rule_no_interpret();
int pragma_rule_call_place(const char* line);
int pragma_rule_insert(const char* line);
int pragma_rule_unknown(const char* line);
int pragma_rule_other_pragma(const char* line);
int pragma_rule_line_marker(const char* line);
int pragma_rule_file_marker(const char* line);
int pragma_rule_other_directive(const char* line);

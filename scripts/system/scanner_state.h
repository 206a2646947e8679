// The state behind the generated scanner: sources and their line counts,
// the mode flags, the native-expression accumulator and INCLUDE.
#pragma once

#include "scripts/system/syntax_build.h"

#include <string>

// Called for every match before its action: counts the lines consumed.
void scan_consume(const char* text, int length);
// After yyless(keep): the lines of the text given back are taken back.
void scan_rewind(const char* text, int keep);
// Every token returned clears the at-statement-start flag and is remembered.
void scan_token(int token);
// A line end: false when it is skipped (a statement is not under way).
bool scan_newline();
// "(" and "," open a native expression while the line allows it.
void scan_open_expression();
// Keywords that clear the parentheses-open-expressions flag.
void scan_clear_open();
// INCLUDE: no line continuation until the line end.
void scan_set_include_line();
// Enters expression mode with an empty accumulator.
void scan_enter_expression();
// Forgets the text accumulated so far (REF met in an expression).
void scan_drop_expression();
// COMMTYPE and TRIGGER: `token`, or the unknown sequence once the other was used.
int scan_usage(int bit, int token);
// The text of a string token: quotes kept, backslashes before '"' and '\' removed.
std::string scan_string_text(const char* text);

// Expression mode.
void scan_append(const char* text);
void scan_depth_paren(int step);
void scan_depth_bracket(int step);
// A ")" in an expression: true when it ends the expression (else it is kept).
bool scan_closes_paren();
// True while a parenthesis or bracket is open.
bool scan_nested();
// The accumulated text followed by `terminator`; the accumulator is emptied.
std::string scan_take_expression(char terminator);
// Remembers the match keyword at the start of `text`.
void scan_set_match(const char* text);
// The token of the pending match keyword.
int scan_match_token();

// End of the current file: true when the includer's input goes on.
bool scan_end_of_file();

// Glue to the generated scanner (scanner.l).
int scan_start_condition(int mode);
void scan_set_start_condition(int condition);
int scan_get_start_condition();
void* scan_buffer_open(const std::string& text);
void scan_buffer_switch(void* buffer);
void scan_buffer_close(void* buffer);
void scan_reset_flex();

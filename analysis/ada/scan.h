// Private interface between the front end's scanner, its input stack and
// its grammar.
#pragma once

#include "analysis/ada/fe.h"

#include <cstdio>

int fe_scan_token(int code, const char* text, bool keep_text);
int fe_scan_word(const char* text);
bool fe_scan_after_name(int code);
void fe_scan_advance(int length);
void fe_scan_fix_length(int length);
void fe_scan_newline();
void fe_scan_illegal(const char* text, bool mode_dependent);
int fe_scan_end_of_input();
int fe_scan_plain_numeral();
bool fe_scan_var_mode();
bool fe_scan_stub_mode();
bool fe_scan_bracket_mode();
bool fe_scan_stub_or_var_mode();
[[noreturn]] void fe_scanner_failed(const char* message);
void* fe_scan_buffer_for_file(std::FILE* file);
void* fe_scan_buffer_for_text(const char* text);
void fe_scan_switch(void* buffer);
void fe_scan_delete(void* buffer);
void fe_scan_initial();
// The next token is read in the script-word condition (INIT, EV, VA, MIN,
// MAX are words there, then FROM, DE, DANS after INIT or EV).
void fe_scan_script_words();
int fe_yylex();
// Sets the scanner modes of a parse.
void fe_set_modes(bool var, bool bracket, bool stub);
// The scanner's Ada 83 mode.
void fe_set_ada83(bool ada83);
// The lexical node of the last token.
extern fe_node* fe_last_value;
// Syntax errors and illegal characters of the run.
extern int fe_scan_errors;

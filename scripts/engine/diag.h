// Reports of the script compiler (with the current script position), the
// generation-skip switches and the writer of the message (listing) file.
#pragma once

#include "foundation/messages.h"

#include <string>

// Reports at the current script position; warnings and errors are counted.
void ptu_info(const char* code, const MsgArg& text);
void ptu_warning(const char* code, const MsgArg& text);
void ptu_error(const char* code, const MsgArg& text);
// Removes the temporary outputs, reports and ends the run with status 7.
[[noreturn]] void ptu_fatal(const char* code, const MsgArg& text);
// Removes the temporary outputs, reports and ends the run with status 9.
[[noreturn]] void ptu_internal_error(const char* code, const MsgArg& text);

// Message callback of the analysers: sets the position, reports by kind
// (0 internal, 1 fatal, 2 error, 3 warning, 4 information).
void ptu_analyser_message(int kind, const char* code, const char* argument, const char* file,
                          int line);

// The current position of messages; line -1 means no line.
void ptu_set_current_file(const std::string& name);
const std::string& ptu_current_file();
void ptu_set_current_line(int line);
int ptu_current_line();
// Keeps the current file and line as the saved position; returns the file.
const std::string& ptu_save_position();
int ptu_saved_line();

// Errors counted so far.
int ptu_error_count();
// Opens the message (listing) file.
void ptu_open_error_file(const std::string& name);
// Writes a text into the message file, a line at each newline and after every 80 characters.
void ptu_log_text(const std::string& text);
// Removes the temporary outputs, prints the summary and exits (0, 3 or 5).
[[noreturn]] void ptu_end_run();
// Closes and deletes, without messages, every temporary output still open.
void ptu_remove_temp_files();

// Generation-skip switches 0 to 5 (0 SIMUL branch, 1 service, 2 test,
// 3 family, 4 IF branch, 5 description records and check lines).
void ptu_skip_set(int i);
void ptu_skip_clear(int i);
bool ptu_skip_is_set(int i);
// Harness text is written while switches 0 to 4 are clear.
bool ptu_generation_active();
// Description records and check lines are written while switch 5 is clear.
bool ptu_output_enabled();
bool ptu_if_branch_off();

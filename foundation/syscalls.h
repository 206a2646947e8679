// Checked system calls: leaving the process, deleting a file, closing a
// file whose failure must stop the run, closing the error file.
#pragma once

#include <QString>
#include <cstdio>

// Flushes the standard error stream, then the standard output stream, and
// ends the run with `status` through the installed end-of-run handler.
[[noreturn]] void cst_exit(int status);
// How a run ends: the default leaves the process (std::exit); a test or a
// fuzz target installs one that throws, so that a tool's code can be driven
// in process. A handler that returns is followed by std::exit.
using CstExitHandler = void (*)(int status);
// Installs `handler` (null restores the default) and returns the previous one.
CstExitHandler cst_set_exit_handler(CstExitHandler handler);
// What cst_throw_on_exit throws: the status the run would have exited with.
struct CstRunEnded {
  int status;
};
// An end-of-run handler that throws CstRunEnded{status}.
[[noreturn]] void cst_throw_on_exit(int status);
// Deletes a file; 0 when done, -1 when it failed (nothing is reported).
int cst_unlink(const char* path);
// Closes `file`; a failing close prints the fatal message for "fclose" and
// ends the run with status 7.
void cst_fclose(FILE* file);
// The first occurrence of `searched` in `text`, or null.
const char* cst_strstr(const char* text, const char* searched);
// Closes the message layer's error file when it is open (checked close).
void cst_close_message_file();
// Prints the fatal message of a failed system function on the standard error stream.
void cst_fatal_call(const QString& function);

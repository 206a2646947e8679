// The step runner of the compiler drivers: the run's private temporary
// directory and names, options files, the running of one command and the
// clean-up of a step.
#pragma once

#include "instrument/drivers/driver.h"

#include <string>

// One step: a command, the status to report when it fails and its files.
struct StepSpec {
  strlist words;              // word 0 is the program
  int status = 0;             // reported when the program fails
  std::string output;         // deleted when the program fails
  std::string second;         // always deleted
  strlist* files = nullptr;   // always deleted
  std::string redirect;       // the program's standard output goes into this file
  bool options_file = false;  // words from the second on go into an options file
  bool keep_inner = false;    // words holding \" go into the options file too
  strlist trailing;           // words after the options file
};

// A new temporary path <run dir>/_dvcNNNN<extension>; "" with *status set when
// the run's directory cannot be created.
std::string make_temp_path(Driver& d, const std::string& extension, int* status);
// The run's private directory, created on first use; "" with *status set on failure.
std::string run_temp_dir(Driver& d, int* status);
// Quotes words from the second on as an options file holds them.
void build_command_line(strlist& words);
// Moves words from the second on into a new options file; the command line
// then ends with @<file>. 0 or ST_CREATE.
int spill_to_options_file(Driver& d, strlist& words, bool keep_inner, std::string* file);
// Runs one command; 0, the program's non-zero status, or ST_SPAWN.
int run_command(Driver& d, const strlist& words, const std::string& redirect = {}, bool quiet_and_real = false);
// Runs a step and deletes its files; 0, its status, or ST_SYSTEM.
int run_step(Driver& d, StepSpec& step);
// Removes a regular file (nothing to do when there is none); 0 or -1.
int delete_file(Driver& d, const std::string& path);
// Renames a file; 0 or -1.
int move_file(Driver& d, const std::string& from, const std::string& to);
// Copies a file; 0 or -1 (the message argument names the file that could not be opened).
int copy_file(Driver& d, const std::string& from, const std::string& to);
// Prints the words separated by blanks and a newline.
void print_command_line(const strlist& words);
// Makes an interrupted run clean up its temporary directory before it ends.
void install_interrupt_handlers();

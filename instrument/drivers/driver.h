// The compiler driver's run: its records (settings, options, the sorted
// native command, the run state), the compiler families and the frame that
// preprocesses, instruments, compiles and links.
#pragma once

#include "instrument/drivers/utils.h"

#include <QString>

#include <string>

// Exit statuses of a driver run, each with a text (status_message).
enum DriverStatus : int {
  ST_OK = 0,
  ST_NO_MEMORY = 1,
  ST_NO_SEPARATOR = 2,
  ST_SEPARATOR_TWICE = 3,
  ST_OUTPUT_ALONE = 4,
  ST_OUTPUT_TWICE = 5,
  ST_NO_NATIVE = 6,
  ST_COMPILER = 8,
  ST_PREPROCESS = 9,
  ST_FILTER = 10,
  ST_INSTRUMENT = 11,
  ST_COMPILE = 12,
  ST_ARGUMENT_MISSING = 14,
  ST_UNKNOWN_COMMAND = 15,
  ST_OPEN = 16,
  ST_CREATE = 17,
  ST_INCOMPATIBLE = 18,
  ST_NO_C = 19,
  ST_NO_CPP = 20,
  ST_SPAWN = 21,
  ST_ENVIRONMENT = 26,
  ST_LIBRARY = 27,
  ST_HELP = 28,
  ST_NOT_IN_CMD = 29,
  ST_NO_DVLTGT = 30,
  ST_SYSTEM = 100,
};

// Settings read from the environment at start-up.
struct DriverSettings {
  std::string install_dir;   // KOLVANEDIR
  std::string dvltgt;        // the port directory, absolute
  std::string tool_dir;      // DRAVOBIN, else <install>/bin; absolute
  std::string scripts_dir;   // the port's own scripts (TDPBatchCC.pl)
  std::string perl_lib_dir;  // <install>/lib/perl
  std::string obj_dir;       // DRAVOOBJ ("" when unset)
  std::string over_set;      // DVL_OVER_SET
  std::string tmp_dir;       // DVL_TMP_DIR ("" when unset)
  std::string shared_tdp;    // DVL_SHARED_TDP
  std::string object_ext;    // DVL_EXT_OBJ or the family's
  std::string options_ext;   // DVL_EXT_TMP_CMD or "._op"
  bool obj_dir_set = false, over_set_set = false, tmp_dir_set = false, shared_tdp_set = false;
  bool ext_src_set = false, ext_srccp_set = false, ext_obj_set = false, ext_asm_set = false,
       ext_tmp_set = false;
  strlist c_table, cpp_table, asm_table;
  bool force_c = false, force_cpp = false, force_c_tdp = false, no_tdp_compile = false;
  bool no_instr_tp_file = false;
};

// Flags and lists filled from the driver's own options.
struct DriverOptions {
  bool verbose = false, dry_run = false, compact = false, count = false, force_tdp_cc = false;
  bool keep = false, comment_given = false, no_comment = false, no_stop = false;
  bool coverage = false, oti = false, mempro = false, perfpro = false, process_clock = false, trace = false;
  strlist instr_options;  // words handed to the instrumentor, in command-line order
  strlist settings;       // NAME[=VALUE] of --NAME=VALUE words
  strlist ignored;        // base names given to -IGNORE
};

// The native command line after "--", sorted for the driver's steps.
struct NativeCommand {
  bool separator_seen = false;
  std::string program;
  int program_index = -1;   // position of the program in argv, -1 when it came from a file
  strlist raw_words;        // the native words as read, after the program
  strlist sources;          // C, C++ and assembler sources to handle
  strlist native_sources;   // sources compiled as they are (-IGNORE, DVL_NO_INSTR_TP_FILE)
  strlist common, preprocess_only, compile_only;
  std::string output_name, output_option;
  int output_count = 0;
  std::string first_file, browse_option;
  std::string runtime_option = " ";
  bool runtime_given = false;
  bool compile_only_run = false, pass_through = false, tp_kept_back = false, asm_met = false;
  bool ignored_met = false, instr_met = false, existing_files = false, i_dash = false;
  std::string compile_mode, mode_extension;  // GNU: "-c" or "-S" and its output extension
  bool line_fixing = false;
  bool dependencies = false, dependency_file = false, dependency_target = false;  // GNU -MD/-MMD, -MF, -MT/-MQ
};

// What changes while the run goes on.
struct RunState {
  std::string file;         // the source being handled
  std::string step_word;    // "preprocessed", "instrumented", "compiled", "linked"
  std::string message_arg;  // the argument of the current failure
  int saved_errno = 0;
  bool c_checked = false, cpp_checked = false;
  strlist link_inputs;
  std::string temp_dir;     // the run's private directory, created on first use
  int temp_counter = 51;
  std::string dravocc1, dravoccp, ana_dir, library_object;
};

struct Driver;
class ArgReader;

// What differs between the compiler families.
struct DriverFamily {
  const char* word;              // the word after "dravocc" in messages
  const char* compiler_name;     // shown by -VERSION
  const char* object_extension;  // default object extension
  const char* preprocess_word;   // the native preprocessing option named in the instrumentor's comment
  bool redirects_preprocessing;  // the preprocessed text comes on standard output
  bool windows_words;            // leading '/' options and the repair of broken quoting
  // Sorts one native word (after the program); returns a status.
  int (*classify)(Driver&, ArgReader&, const std::string& word);
  // Preprocesses a source into a new temporary file named in *result.
  int (*preprocess)(Driver&, const std::string& source, std::string* result);
  // Compiles `file` (an instrumented file or assembler copy of `source`, deleted
  // after the step when `temporary`, or a source compiled as it is).
  int (*compile)(Driver&, const std::string& file, const std::string& source, bool temporary);
  // Links the instrumented files, objects and the runtime object.
  int (*link)(Driver&);
  // End of a run that does not link (runtime option memory), may be null.
  void (*end_without_link)(Driver&);
  // Writes the "# Other flags:" section of the settings script, may be null.
  void (*other_flags)(Driver&, std::string& script);
};

// One run of a driver.
struct Driver {
  const DriverFamily* family = nullptr;
  int argc = 0;
  char** argv = nullptr;
  DriverSettings settings;
  DriverOptions options;
  NativeCommand native;
  RunState run;
};

// Translates a text of the driver in a context, as a QString to fill with arg().
QString trq(const char* context, const char* text, const char* comment = nullptr);
// A byte string as a QString (local 8-bit encoding) and back.
QString local(const std::string& text);
std::string bytes(const QString& text);

// The text of a status (context "Message"); 100 gives the system's text of `saved_errno`.
std::string status_message(int status, int saved_errno = 0);
// The product's short name, translated in the context KolvIdent.
std::string product_prefix();
// Translates a text of the driver in a context.
std::string tr_driver(const char* context, const char* text, const char* comment = nullptr);
// Prints "<prefix> dravocc - <text>" on standard output.
void say_short(const Driver& d, const std::string& text);
// Prints "<prefix> dravocc <family> - <text>\n" on standard output.
void say_family(const Driver& d, const std::string& text);
// Prints a text as it is on standard output.
void say(const std::string& text);

// The whole run of a driver program; returns the exit status.
int driver_main(const DriverFamily& family, int argc, char** argv);
// The run proper once start-up is done; returns the exit status.
int analyse_command_line(Driver& d);
// Handles one source through preprocessing, instrumentation and compilation.
int handle_source(Driver& d, const std::string& source);
// Has the port build its runtime object; `link_step` names the node after the output.
int build_tdp_library(Driver& d, bool link_step);
// True when the runtime object joins the link command.
bool links_library(const Driver& d);
// The file name of a source without directory and extension, with `extension`.
std::string object_name_for(const std::string& source, const std::string& extension);
// The words of a native step: the program, the file, the common options, then `specific`.
strlist native_step_words(const Driver& d, const std::string& file, const strlist& specific);
// Prints that `kept` is the kept preprocessed file of `source`.
void say_kept_preprocessed(const Driver& d, const std::string& kept, const std::string& source);
// The comment handed to the instrumentor: the preprocessing command of `source`.
std::string preprocessing_comment(Driver& d, const std::string& source);
// Removes the run's private temporary directory and what is left in it.
void remove_temp_dir(Driver& d);

// The run of the object-test compiler: translations, banner, command line,
// the phases in their order, the end-of-run summary and the exit status.
#pragma once

#include "scripts/object/form.h"

// Option codes of the command line; any other argument is a script name.
enum : int {
  OPT_SCRIPT = 800,
  OPT_G = 801,
  OPT_O = 802,
  OPT_OTI = 803,
  OPT_TDF = 804,
  OPT_E = 805,
  OPT_NODLINE = 806,
  OPT_NOPATH = 807,
  OPT_STUDIO_LOG = 808,
};

// The whole run of dvoprepro; its exit status (0, -1, or 1 without translations).
int dvot_main(int argc, char** argv);
// Starts a run: counters, text pool, context and root; the root, or null
// after message 45 (nothing is left allocated then).
FiNode* dvot_begin_run();
// Parses every script named in the context under `root` and checks the tree.
void dvot_parse_and_check(FiNode* root);
// Closes the run's outputs and releases the tree, lists, pool and context.
void dvot_end_run(FiNode* root);
// The option code of an argument (letter case does not count).
int option_code(const char* argument);
// Decodes the arguments after the program name into the run's context;
// 0, or -1 after a message (the command line is refused).
int decode_options(int argc, char** argv);
// Prints the usage text.
void print_usage();
// Prints the banner.
void print_banner();
// Prints the end-of-run summary of `count` messages.
void print_summary(uint32_t count);

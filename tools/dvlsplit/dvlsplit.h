// The dump split launcher: checks its words, then runs the installation's
// BatchSplit.pl with the installation's Perl on the dump files.
#pragma once

#include "launcher.h"

#include <string>
#include <vector>

// Exit statuses of dvlsplit, each with a text (dvlsplit_status_text).
enum DvlsplitStatus : int {
  DS_OK = 0,
  DS_NO_MEMORY = 1,
  DS_BAD_OPTION = 7,
  DS_UNKNOWN_OPTION = 8,
  DS_NO_DUMP = 9,
  DS_SPLIT = 10,
  DS_SYSTEM = 100,
};

// One run: what the words asked for, the installation's places, the outcome.
struct Dvlsplit {
  Launcher l;                       // product, name, output sinks, option warnings
  std::string binary_dir;           // where Kolvaneperl lies
  std::vector<std::string> dumps;   // the dump files, in order
  std::string studio_log;           // -studio_log=<file>, empty when not given
  std::string item;                 // what the final error line names
  int status = DS_OK;
  std::string saved_errno_text;     // the system's text of the error behind DS_SYSTEM
};

// Decodes the words; prints the information block when they ask for it.
// Returns false when the run ends here (status set).
bool dvlsplit_decode(Dvlsplit& d, const std::vector<std::string>& words);
// The interpreter's argument vector: Kolvaneperl, -I<perl lib>, BatchSplit.pl, the log, the dumps.
std::vector<std::string> dvlsplit_command(const Dvlsplit& d);
// The whole run after decoding: the child, its failure report; the status.
int dvlsplit_run(Dvlsplit& d);
// The message of a status (context "Message").
std::string dvlsplit_status_text(int status, int saved_errno);
// The final error line, or nothing when the status is 0.
void dvlsplit_report(Dvlsplit& d);

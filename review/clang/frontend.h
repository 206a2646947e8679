// The analyser's front end: Clang's parser run over one translation unit,
// feeding the analysis session with files, pragmas, diagnostics and the
// cross-reference records.
#pragma once

#include "review/options.h"
#include "review/session.h"

#include <string>

// How the translation ended.
struct FrontEndOutcome {
  bool stopped = false;      // a catastrophic error ended it early
  std::string message;       // the front end's own message of the stop
  EventOrder cut_off;        // the place of the stop in the unit
  XobPosition stop_position; // the current token at the stop
};

// Prints the notices of the options file's severity requests that the
// front end does not apply as asked.
void front_end_check_severities(const FrontEndSettings& settings);
// Translates the source of `settings` as one unit; reports go to the session.
FrontEndOutcome run_front_end(const FrontEndSettings& settings, const ReviewOptions& options);
// The front end's numbers of its diagnostics that stand for rules, with the rules.
std::vector<std::pair<unsigned, int>> front_end_diagnostic_rules();
// The text of an options-file error in the front end's own form.
std::string front_end_options_error(const std::string& text);

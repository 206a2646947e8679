// The run of dravocc1: start-up, command line, the definition file and the
// source parsed into a tree, instrumentation, end of run.
#pragma once

#include <cstdio>
#include <string>

#include <memory>
#include <vector>

class QTranslator;

// The whole run; returns the exit status (fatal paths end the process themselves).
// It makes an application object only when the process has none.
int cc1_main(int argc, char** argv);
// Puts the globals of the instrumentor back as a fresh process has them,
// closing and removing what a run ended early left open, and empties the
// command-line decoder: one process may then run cc1_main again.
void cc1_reset_run_state();
// Start of a run, once the application object exists: translations, names, the
// version option, interned texts. Returns the installed translators.
std::vector<std::unique_ptr<QTranslator>> cc1_startup(int argc, char** argv);
// The translation directory: <KOLVANEDIR>/lib/locale.
std::string i18n_locale_dir();
// Writes the banner and ends the process when the only argument is the version option.
void cmd_handle_version(int argc, char** argv);
// True for "-VERSION" in any letter case, and nothing else.
bool is_version_option(const char* text);
// Writes the five banner lines, translated; returns 5.
int version_banner_translated(FILE* stream, const char* prefix, const char* suffix);
// Writes the five banner lines as they are; returns 5.
int version_banner_write(FILE* stream, const char* prefix, const char* suffix);

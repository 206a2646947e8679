// Test-template generators: the run state every generator shares, the
// profile that tells one generator build from another, and the steps of
// the shared driver (translations, banner, command line).
#pragma once

#include <span>
#include <string>
#include <vector>

class QCoreApplication;
struct CmdParameter;
struct CmdOption;

// Restriction flags, in the order the run state keeps them.
enum TmplRestriction { TMPL_NOEXCEP = 0, TMPL_NOIMAGE = 1, TMPL_KR = 2, TMPL_ANSI = 3 };

// Version of the generators, shown in the banner and in generated headers.
inline constexpr const char* TMPL_VERSION = "7.0.0.1.031.001";

// What the command line and the environment give one generator run.
struct TmplRunState {
  std::string tested_file;
  std::string generated_file;
  std::vector<std::string> integrated;    // -INTEGRATE
  std::vector<std::string> simulated;     // -SIMULATE
  std::vector<std::string> used;          // -USE
  std::vector<std::string> include_dirs;  // -INCL, existing directories only
  std::vector<std::string> defines;       // -DEFINE
  bool insert = false;                    // -INSERT
  bool prepro_only = false;               // -PREPRO_ONLY
  std::string std_define;                 // -STD_DEFINE
  std::string symbtab;                    // -SYMBTAB
  std::string adalink;                    // -ADALINK
  std::string standard;                   // -STANDARD
  std::string studio_log;                 // -STUDIO_LOG
  std::string service;                    // -SERVICE (builds that take it)
  bool service_given = false;
  std::string class_name = "DRAVO";       // -CLASS
  bool class_given = false;
  std::string metrics_dir;                // -METRICS
  bool metrics_given = false;
  int restrictions[4] = {0, 0, 0, 0};     // NOEXCEP, NOIMAGE, KR, ANSI
  int language = 2;                       // 0 French, 1 French with accents, 2 English
  std::string language_word;              // the build's own language word
  std::string command_echo;
};

// The run state of this process.
TmplRunState& tmpl_state();

// What tells the generator builds apart.
struct TmplBuild {
  const char* language_word = "C";             // "C++", "C", "ADA95"
  std::vector<const char*> translation_prefixes;
  void (*register_catalogues)() = nullptr;     // registered after the template catalogue
  void (*start)() = nullptr;                   // run once the application exists
  bool class_allowed = false;                  // -CLASS taken (else warning OPCLASSIMP)
  bool service_allowed = false;                // -SERVICE taken (else warning CMDERREUR)
  bool kr_allowed = false;                     // -RESTRICTION=KR taken when ANSI is not given
  int (*run)() = nullptr;                      // the work once the command line is decoded
};

// Steps 1 and 2 of every generator: translators, catalogues, DRAVOLAN.
void tmpl_start(QCoreApplication& app, const TmplBuild& build);
// The tool title of a language word ("C" gives "C Source Code Parser" ...), translated.
std::string tmpl_tool_title(const std::string& language_word);
// The banner (STARTEXEC) and, unless DRAVO_SUPPRESS_COPYRIGHT is set, COPYRIGHT.
void tmpl_banner(const std::string& title);
// Decodes the command line into the run state and builds the command echo;
// a bad command line ends the run (CMDFATALE, status 7). Returns the
// metrics directory, or null when -METRICS was not given.
const char* tmpl_decode_options(int argc, char** argv, const TmplBuild& build);
// Sets the restriction flag named exactly by `keyword` (NOEXCEP, NOIMAGE, KR, ANSI).
void tmpl_restriction_keyword(const std::string& keyword);
// The whole run of a C or C++ generator; returns the exit status.
int tmpl_main(int argc, char** argv, const TmplBuild& build);

// Pieces of an option table in the generators' three spellings: a text value
// (1 to `maximum` characters, 'Y' for a list), the -XT level list, an option
// named in French and English.
CmdParameter tmpl_text_value(const char* fr, const char* fr_accent, const char* en, char list = 'N',
                             int maximum = 255);
CmdParameter tmpl_level_value();
CmdOption tmpl_option(const char* fr, const char* en, CmdParameter* value);
// One usage line: English, French, French with accents (null: as French).
struct TmplUsageLine {
  const char* en;
  const char* fr;
  const char* fr_accent;
};
// The usage text "\nUsage <program>:\n" and a tab-led line each, in a spelling.
std::string tmpl_usage_text(const char* program, std::span<const TmplUsageLine> lines, int spelling);

// Settings of one run of a script compiler: the file parameters, the
// derived file names and the options of the command line.
#pragma once

#include <string>
#include <vector>

struct NameListNode;

// Restriction keywords of -RESTRICTION, as indices of PtuSettings::restrictions.
enum Restriction : int {
  R_NOEXCEP = 0, R_NOIMAGE = 1, R_KR = 2, R_ANSI = 3, R_NOSQLSAV = 4, R_SEPAR = 5,
  R_NOALLOC = 6, R_NOPOS = 7
};

// A selection option (-SERVICE, -TEST, ...): given or not, and its names.
struct Selection {
  bool given = false;
  NameListNode* names = nullptr;
};

struct PtuSettings {
  // Positional parameters.
  std::string script_param;
  std::string generated_param;
  std::string rio_directory;

  // The target language.
  int language_index = 6;
  std::string language_name = "C++";
  int secondary_codes[2] = {0, 5};
  bool analysed = false;  // the code under test is analysed
  bool database = false;

  std::string date_text;
  std::string command_echo;

  // Derived file names.
  std::string script_file;
  std::string generated_file;
  std::string tdc_file;
  std::string results_name;
  std::string results_path;
  std::string class_part_file;
  std::string segment_file;
  std::string listing_file;
  std::string base_name;
  std::string near_file;

  // Options.
  std::string version;
  std::string target;
  std::string class_name = "DRAVO";
  bool class_given = false;
  Selection services, tests, families, exservices, extests, exfamilies;
  std::vector<std::string> include_dirs;
  NameListNode* defines = nullptr;
  bool no_simulation = false;
  bool no_edit = false;
  bool no_path = false;
  bool with_separate = false;
  bool subsystem = false;
  bool learn = false;
  std::string data_file;
  bool data_given = false;
  std::string const_file;
  bool const_given = false;
  std::string source_file;
  bool source_given = false;
  std::string command;
  bool command_given = false;
  std::string strver;
  bool fast = true;
  bool compress = false;
  bool expand = false;
  std::string dbms;
  bool dbms_given = false;
  std::string std_define;
  std::string symbtab;
  std::string adalink;
  std::string standard;
  std::string studio_log;
  std::string rioname;
  bool restrictions[8] = {};
  int syscomp = 4;
  bool syscomp_matched = false;
  std::string syscomp_keyword;
  bool trace[10] = {};

  // The version of the source under test found by the include scan.
  std::string include_version;
};

// The settings of the running compilation.
PtuSettings& ptu_settings();
// True under -RESTRICTION=NOEXCEP: no exception handling in the harness.
bool ptu_noexcep();

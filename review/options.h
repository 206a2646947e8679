// The command line of the code-review analyser, the front end's argument
// vector built from it, and the table of words that vector (with the port's
// options file expanded into it) may hold.
#pragma once

#include <optional>
#include <string>
#include <vector>

// What the command line gives the analysis.
struct ReviewOptions {
  std::string source;                    // <src>
  std::string object;                    // <xob>
  std::string definitions;               // <def> joined to $DVLTGT/ana
  std::string analysis_options;          // <opp> joined to $DVLTGT/ana
  std::optional<std::string> rule_file;  // -RULE=
  std::vector<std::string> include_dirs;      // -INCL=
  std::vector<std::string> defines;           // -DEFINE=
  std::vector<std::string> undefines;         // -UNDEF=
  std::vector<std::string> std_include_dirs;  // -STD_INCL=
  bool check_sys_include = false;        // -CHECKSYSINCLUDE
};

// The process-wide -CHECKSYSINCLUDE flag, read by the reporting and the object file.
extern int check_sys_include;

// Outcome of decoding the command line.
enum class CommandLineStatus {
  decoded,
  decoder_failed,       // the decoder printed its message and the usage text
  definitions_path,     // <def> holds a directory part
  options_path          // <opp> holds a directory part
};

// Decodes the command line (response files expanded) into `options`.
// DVLTGT is read through env_required (fatal when unset).
CommandLineStatus review_decode_command_line(int argc, char** argv, ReviewOptions& options);
// The usage text of revscan.
const char* review_usage();
// True when `name` is its own base name (nothing before a "/", ":" or "\").
bool is_plain_file_name(const std::string& name);

// The front end's argument vector: the fixed words, the list options, the
// "@" word of the options file and the source, before expansion.
std::vector<std::string> front_end_vector(const ReviewOptions& options);

// A severity request of the options file for front-end diagnostics.
enum class DiagSeverity { suppress, remark, warning, error };

// What the expanded vector asks of the front end.
struct FrontEndSettings {
  bool cplusplus = false;                 // "--c++" (else "--c")
  bool gnu_mode = false;                  // "--gcc", "--g++": GNU compatibility
  std::string standard;                   // "--std=": the language standard, or empty
  std::string target;                     // "--target=": the target triple, or empty
  std::vector<std::string> preincludes;   // "--preinclude"
  // "--define_macro"/"-D" (true) and "--undefine_macro"/"-U" (false), in order.
  std::vector<std::pair<bool, std::string>> macros;
  std::vector<std::string> include_dirs;  // "--include_directory"/"-I"
  std::vector<std::string> system_dirs;   // "--sys_include", "--crc_sys_include"
  std::vector<std::pair<unsigned, DiagSeverity>> severities;  // "--diag_*" in order
  bool no_warnings = false;               // "--no_warnings"/"-w"
  std::vector<std::string> clang_args;    // "--clang": one front-end argument as it stands
  std::string source;                     // the one word that is no option
};

// Decodes the expanded vector (program name first) into `settings`; false
// with `error` set to the text of an options-file error.
bool decode_front_end_words(const std::vector<std::string>& words, FrontEndSettings& settings,
                            std::string& error);

// Settings shared by the script tools, their keyword tables, and the small
// environment services: message language, database helper path, date text.
#pragma once

#include <array>
#include <cstdio>
#include <string>

// A generated file that a fatal end must close and delete.
struct GeneratedFileSlot {
  FILE* stream = nullptr;
  std::string name;
};

// Process-wide settings, set by the tools' command-line handling.
struct ToolSettings {
  int current_language = 5;             // language code of the tool
  int message_language = 2;             // 0 French, 1 French with accents, 2 English
  int target_processor = 5;             // processor code; 5 none
  std::string harness_class = "DRAVO";  // class name of the generated test harness
  std::string dbms_name = "oracle";     // decides the database helper program
  std::string generated_files_list;     // the studio log; empty for none
  std::array<GeneratedFileSlot, 8> generated_slots;
  std::string spare_text;               // read by the tools; starts empty
  std::string undefined_text = "indefinie";
};

// The settings of this process.
ToolSettings& tool_settings();

// --- Keyword tables: the index of an entry is its code. ---

extern const char* const kw_languages[8];          // ADA … MODULA2
extern const char* const kw_processors[6];         // IAPX386 … M6805, ""
extern const char* const kw_display_formats[7];    // HEXA … DECIMAL_DEF
extern const char* const kw_expected_types[12];    // ENTIER … NORA
extern const char* const kw_run_modes[7];          // RA, RA_TEST, RA_COLLAPSE, RA_ERR, NORM, EXEC, FULL
extern const char* const kw_message_languages[3];  // FR, FA, GB
extern const char* const kw_verdicts[4];           // CORRECT, INCORRECT, VIDE, ABORT
extern const char* const kw_registers[7];          // REG32 … REGFLAG16
extern const char* const kw_file_roles[3];         // F_INC, F_SOURCE, F_PTU
extern const char* const kw_file_actions[5];       // A_OUVRIR … A_RESETER
extern const char* const kw_distances[2];          // NEAR, FAR
extern const char* const kw_value_classes[3][27];  // class names by message language
extern const char* const kw_test_levels[6];        // SIMUL, OPERATION, TEST, FAMILLE, "", ""
extern const char* const kw_test_level_codes[5];   // INDET, FTEST, OPE, TST, FAM
extern const char* const kw_variable_kinds[3];     // ARRAY, VARIAB, ""
extern const char* const kw_compile_flags[8];      // NOEXCEP … NOPOS
extern const char* const kw_systems[5];            // UNIX, OS2, DOS, VMS, NT
extern const char* const kw_loop_kinds[4];         // STEP, TIMES, RANDOM, BOUNDS
extern const char* const kw_listing_labels[3][3];  // [label: tool, file, command][message language]

// Comment texts by language code.
extern const char* const comment_percent_opener[8];
extern const char* const comment_opener[8];
extern const char* const comment_closer[8];
extern const char* const comment_ampersand_marker[8];
// Number base suffixes by display format and language code.
extern const char* const number_base_suffix[7][8];
// 1 when names are upper-cased, by processor code and language code.
extern const int case_table[6][8];

// True when names of `language` are upper-cased for the target processor setting.
bool names_upper_cased(int language);

// Sets the message language from DRAVOLAN (FR, FA, GB); `known` is 0 and
// `text` the upper-cased value when it is unset or unknown. Returns the language.
int lang_from_env(int& known, std::string& text);
// Path of the database helper program of `dbms` (the DBMS setting when null).
const char* dbms_exe_path(const char* dbms = nullptr);
// The current local date and time ("Wed Dec 16 03:14:14 2026").
void date_now_text(std::string& text);

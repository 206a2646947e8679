// Command-line decoder: a tool declares its positional parameters, options,
// keywords and forbidden combinations as static tables; the decoder reads
// the arguments (response files, environment references, abbreviations,
// NO forms, value lists) and leaves the result in the tables.
//
// Two builds share this header: the full build (library `foundation`:
// French, French with accents and English names, "/" options, %NAME%
// references) and the single-spelling build (library `foundation_cmd1`,
// linked before `foundation`: English names only, in spelling 0).
#pragma once

#include <QString>
#include <array>
#include <span>
#include <vector>

// Spellings a table name may have: 0 French, 1 French with accents,
// 2 English (the single-spelling build uses 0 alone, in English).
inline constexpr int CMD_MAX_SPELLINGS = 3;
using CmdNames = std::array<const char*, CMD_MAX_SPELLINGS>;

// One decoded value.
struct CmdValue {
  const char* text = nullptr;   // kind C: the text (valid until cmd_free_all)
  int number = 0;               // kinds I and L: the integer
  CmdValue* next = nullptr;
};

// A positional parameter, or the description of an option's value.
struct CmdParameter {
  CmdNames names{};
  char kind = 'C';              // 'C' text, 'I' integer, 'L' long integer
  char list = 'N';              // 'Y': several values, split at the list separator
  int minimum = 0;              // smallest value, or shortest length (kind C)
  int maximum = 0;              // largest value, or longest length
  int optional = 0;             // a positional parameter that may be left out
  CmdValue* values = nullptr;   // decoded, in the order given
};

// An allowed value of an option.
struct CmdKeyword {
  CmdNames names{};
  int chosen = 0;               // decoded: matched, or taken as the default
};

// An option.
struct CmdOption {
  CmdNames names{};
  int value_required = 0;       // must be written "=value" with a non-empty value
  CmdParameter* value = nullptr;  // description of its value; null: no value
  int state = 0;                // decoded: 0 absent, +1 given, -1 NO form or defaulted to it
  int no_allowed = 0;           // "NO<name>" is accepted
  int default_on = 0;           // absent counts as given
  int default_keyword = 0;      // 1-based keyword taken when none was chosen; 0 none
  std::vector<CmdKeyword> keywords{};  // allowed values; empty: any value
};

// Kinds of rule elements; the negated kind means "does not hold".
enum CmdElementKind : int { CMD_KEYWORD = 1, CMD_PARAMETER = 2, CMD_OPTION = 3 };

// Two elements that may not both hold. Kind 1: the keyword is chosen;
// 2: the parameter has a value; 3: the option's state is +1; -1, -2, -3:
// the opposite. `element` points at the CmdKeyword, CmdParameter or CmdOption.
struct CmdExclusionRule {
  int kind1 = 0;
  const void* element1 = nullptr;
  int kind2 = 0;
  const void* element2 = nullptr;
};

// The command line of one tool.
struct CmdDescription {
  char option_char = '-';
  char value_separator = '=';
  char list_separator = ',';
  std::vector<CmdParameter*> parameters{}; // positional, in order
  std::vector<CmdOption*> options{};       // positions count from 1 in this order
  std::vector<CmdExclusionRule> rules{};   // filled by install_rules, checked in order
  CmdNames usage{};                        // usage text of each spelling
  void (*install_rules)() = nullptr;       // the tool's cmd_install_rules
  bool bare_brand = false;                 // banner "Halcyra(R)  Command analysis"
};

// Makes `description` the table that the decoder works on.
void cmd_set_description(CmdDescription& description);
// The spelling used for every printed or returned name (2 full, 0 single).
int cmd_current_spelling();

// Rebuilds the argument vector: "@file" and "-OPTION=file" words are
// replaced by the words of the file, $NAME references are expanded;
// 0, or -1 after an error was printed.
int cmd_expand_response_files(int& argc, char**& argv);
// Decodes argv[1] … argv[argc-1] against the tables; 0, or -1 after an
// error was printed with the usage text.
int cmd_decode_arguments(int argc, const char* const* argv);
// +p when the option at position p (from 1) is given, -p when its state is
// -1, 0 when absent; an unknown name prints the decoder's internal error.
int cmd_option_state(const char* name);
// The n-th value (from 1) of the option at position |index|, or null.
CmdValue* cmd_option_value(int index, int n);
// The n-th value of the i-th positional parameter (both from 1), or null.
CmdValue* cmd_parameter_value(int i, int n);
// Frees every value, copy and rebuilt vector the decoder allocated.
void cmd_free_all();
// Same as cmd_free_all.
inline void cmd_release() { cmd_free_all(); }

// The option whose name in the current spelling is `name`, or null (for
// the tools' rule routines).
CmdOption* cmd_find_option(const char* name);
// Converts one value text by its descriptor (bounds, keywords); null after
// an error was printed.
CmdValue* cmd_convert_value(CmdParameter& descriptor, const char* text,
                            std::span<CmdKeyword> keywords);
// Same as cmd_convert_value.
inline CmdValue* cmd_parse_option_value(CmdParameter& descriptor, const char* text,
                                        std::span<CmdKeyword> keywords = {}) {
  return cmd_convert_value(descriptor, text, keywords);
}
// The banner of the decoder's messages, made from decoder text 18 or 19.
QString cmd_banner(int text_number);
// Prints the decoder's error text `number` (0 to 21) with `argument` and the
// usage text, as the decoder does for its own errors; it does not end the program.
void cmd_error_by_number(int number, const char* argument);

// The coding-rule catalogue shared by the code-review analyser and linker:
// 169 rules carried by index, their settings (label, severity, repeat,
// parameter, message, category) and the operations that read and adjust them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// Number of rules; a rule is carried as its index 0 … RULE_COUNT - 1.
inline constexpr int RULE_COUNT = 169;

// Indexes of the rules the analyser names in its own code.
enum RuleIndex : int {
  CRC_10_10 = 0, CRC_10_11 = 1, CRC_20_30 = 8, CRC_40_10 = 16, CRC_50_20 = 21, CRC_50_40 = 23,
  CRC_60_50 = 32, CRC_80_20 = 36, CRC_80_40 = 38, CRC_80_110 = 48, CRC_100_10 = 55,
  CRC_110_10 = 62, CRC_130_70 = 94, CRC_140_10 = 95, CRC_140_20 = 96, CRC_150_41 = 116,
  CRC_160_60 = 125, CRC_160_80 = 127, CRC_190_80 = 148, CRC_190_160 = 156, CRC_190_170 = 157,
  CRC_200_50 = 162, CRC_200_100 = 165, CRC_200_120 = 166, CRC_990_10 = 168
};

// A parameter function: converts a parameter text before it is stored.
using RuleParamFunction = std::string (*)(std::string_view);

// One rule of the catalogue.
struct RuleEntry {
  int index = 0;
  const char* identifier = "";
  int configured = 0;                        // set by the first rule element naming it
  int hits = 0;                              // advanced by rule_count_hit
  int repeat = 0;                            // carried for the linker
  int severity = 2;                          // 0 Info, 1 Warning, 2 Error (-1 after configuration)
  std::optional<std::string> label;          // unset: the identifier stands in its place
  std::optional<std::string> param;          // the parameter in force
  const char* default_param = nullptr;       // the catalogue's parameter, or none
  std::string message;                       // message template
  std::string category;                      // category name
  RuleParamFunction param_function = nullptr;
  bool analyser = false;                     // the analyser itself raises it
};

// The severity names "Info", "Warning", "Error" (empty for other values).
const char* rule_severity_name(int severity);

// Puts every entry, the confusion table and the identifier length back to
// the catalogue's initial state.
void rule_catalogue_reset();
// The entry with that index, or null.
RuleEntry* rule_entry(int index);
// The message template, or "??text not found??".
std::string rule_message(int index);
// The parameter in force, or "param not found??".
std::string rule_param(int index);
// The label, the identifier when unset, "UNDEFINED" for no such rule.
std::string rule_label(int index);
// The category, or the empty text.
std::string rule_category(int index);
// The severity, or 0.
int rule_severity(int index);
// The repeat setting, or 0.
int rule_repeat(int index);
// Adds one hit and returns the entry, or null.
RuleEntry* rule_count_hit(int index);
// Compares two rule names: letter case ignored, numbers by value.
int rule_name_compare(std::string_view a, std::string_view b);
// The entry whose identifier compares equal to `identifier`, or null.
RuleEntry* rule_find(std::string_view identifier);
// The first entry whose identifier or label compares equal, or null.
RuleEntry* rule_find_name_or_label(std::string_view text);
// Applies one rule element of the configuration file; the messages about
// unknown or already configured rules go through `out` (standard output).
void rule_configure(std::string_view identifier, std::string_view label, std::string_view message,
                    std::string_view param, int severity, int repeat, std::string_view category,
                    void (*out)(const std::string&));
// Gives every entry without a parameter its default parameter.
void rule_apply_default_params();
// 1 when "," + name + "," occurs in the rule's parameter, else 0.
int rule_param_lists_name(std::string_view name, int index);
// rule_param_lists_name for the base name of `path`.
int rule_param_lists_file(std::string_view path, int index);

// Parameter functions.
std::string memolistecsv(std::string_view param);
std::string define_linknamelength(std::string_view param);
std::string define_ambigus_char_set(std::string_view param);
// The significant identifier length set by define_linknamelength (default 31).
int rule_link_name_length();
// The confusion table rebuilt by define_ambigus_char_set.
const std::array<unsigned char, 256>& rule_confusion_table();

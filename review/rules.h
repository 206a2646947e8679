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
  CRC_10_10 = 0, CRC_10_11 = 1, CRC_20_20 = 7, CRC_20_30 = 8, CRC_30_40 = 13, CRC_40_10 = 16,
  CRC_40_20 = 17, CRC_50_20 = 21, CRC_50_40 = 23, CRC_60_30 = 29, CRC_60_31 = 30, CRC_60_40 = 31,
  CRC_60_50 = 32, CRC_70_10 = 33, CRC_80_10 = 34, CRC_80_11 = 35, CRC_80_20 = 36, CRC_80_30 = 37,
  CRC_80_40 = 38, CRC_80_50 = 39, CRC_80_51 = 40, CRC_80_60 = 41, CRC_80_110 = 48, CRC_80_120 = 49,
  CRC_80_500 = 50, CRC_90_10 = 51, CRC_90_20 = 52, CRC_90_30 = 53, CRC_90_100 = 54,
  CRC_100_10 = 55, CRC_100_11 = 56, CRC_100_20 = 57, CRC_100_30 = 58, CRC_100_40 = 59,
  CRC_100_60 = 61, CRC_110_10 = 62, CRC_110_20 = 63, CRC_110_30 = 64, CRC_110_40 = 65,
  CRC_110_41 = 66, CRC_110_50 = 67, CRC_120_10 = 68, CRC_120_30 = 70, CRC_120_40 = 71,
  CRC_120_41 = 72, CRC_120_50 = 73, CRC_120_60 = 74, CRC_120_61 = 75, CRC_120_70 = 76,
  CRC_120_80 = 77, CRC_120_90 = 78, CRC_120_100 = 79, CRC_120_130 = 82, CRC_120_510 = 83,
  CRC_120_520 = 84, CRC_120_530 = 85, CRC_120_550 = 86, CRC_130_10 = 87, CRC_130_11 = 88,
  CRC_130_30 = 90, CRC_130_70 = 94, CRC_140_10 = 95, CRC_140_20 = 96, CRC_140_30 = 97,
  CRC_140_40 = 98, CRC_140_50 = 99, CRC_140_60 = 100, CRC_140_70 = 101, CRC_140_71 = 102,
  CRC_140_80 = 103, CRC_140_81 = 104, CRC_140_82 = 105, CRC_140_83 = 106, CRC_140_90 = 107,
  CRC_140_91 = 108, CRC_140_92 = 109, CRC_140_100 = 110, CRC_150_10 = 111, CRC_150_20 = 112,
  CRC_150_30 = 113, CRC_150_31 = 114, CRC_150_40 = 115, CRC_150_41 = 116, CRC_150_50 = 117,
  CRC_150_100 = 118, CRC_160_10 = 119, CRC_160_30 = 122, CRC_160_40 = 123, CRC_160_50 = 124,
  CRC_160_60 = 125, CRC_160_70 = 126, CRC_160_80 = 127, CRC_160_90 = 128, CRC_160_100 = 129,
  CRC_170_40 = 134, CRC_170_50 = 135, CRC_180_10 = 137, CRC_180_40 = 140, CRC_190_10 = 141,
  CRC_190_30 = 143, CRC_190_40 = 144, CRC_190_50 = 145, CRC_190_60 = 146, CRC_190_80 = 148,
  CRC_190_90 = 149, CRC_190_100 = 150, CRC_190_110 = 151, CRC_190_120 = 152, CRC_190_130 = 153,
  CRC_190_140 = 154, CRC_190_150 = 155, CRC_190_160 = 156, CRC_190_170 = 157, CRC_200_10 = 158,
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

// The rule configuration file: a small XML dialect of nested groups and
// rules that adjusts the coding-rule catalogue before an analysis.
#pragma once

#include "review/revxml.h"

#include <optional>
#include <string>
#include <vector>

// How reading the configuration file ended.
enum class RuleConfigStatus {
  read,          // read to its end
  cannot_open,   // the file could not be opened (the caller's fatal error)
  syntax_error   // stopped at a syntax error (the line has been printed)
};

// Reads `path` and applies its rule elements to the catalogue; messages go
// to the console (review_console()).
RuleConfigStatus read_rule_config(const std::string& path);
// The same over a text already in memory; `name` stands for the path in messages.
RuleConfigStatus read_rule_config_text(const std::string& name, std::string_view text);

// State of one read, driven by the grammar's actions (ruleconf.y).
struct RuleConfigParse {
  XmlScanner* scanner = nullptr;
  std::string path;
  XmlLexeme current;                     // the last token read
  std::vector<std::string> values;       // texts of the value tokens, by number
  std::vector<std::string> labels;       // labels of the open groups
  std::string category;                  // label of the innermost open group
  std::optional<std::string> name, label, message, param;
  std::optional<int> severity, repeat;
  bool failed = false;
};

// Actions of the grammar.
int rule_config_lex(int* value, RuleConfigParse& parse);
void rule_config_error(RuleConfigParse& parse);
void rule_config_set(RuleConfigParse& parse, int attribute, int value);
void rule_config_push_group(RuleConfigParse& parse);
void rule_config_pop_group(RuleConfigParse& parse);
void rule_config_apply_rule(RuleConfigParse& parse);

// Reading the rule configuration file: the token translation for the
// grammar and the grammar's actions.
#include "review/ruleconf.h"

#include "review/console.h"
#include "review/rules.h"
#include "review/ruleconf_parse.hh"

#include <cstdio>
#include <cstdlib>

namespace {

int token_of(const XmlLexeme& lexeme) {
  switch (lexeme.token) {
    case XmlToken::end: return RULECONF_EOF;
    case XmlToken::declaration: return T_DECLARATION;
    case XmlToken::start_tag:
      return lexeme.element == CFG_GROUP ? T_GROUP : lexeme.element == CFG_RULE ? T_RULE : T_UNEXPECTED;
    case XmlToken::end_tag: return lexeme.element == CFG_GROUP ? T_END_GROUP : T_UNEXPECTED;
    case XmlToken::short_end_tag: return T_SHORT_END;
    case XmlToken::attribute:
      switch (lexeme.attribute) {
        case CFG_NAME: return T_NAME;
        case CFG_LABEL: return T_LABEL;
        case CFG_SEVERITY: return T_SEVERITY;
        case CFG_REPEAT: return T_REPEAT;
        case CFG_ERRMSG: return T_ERRMSG;
        case CFG_PARAM: return T_PARAM;
        default: return T_OTHER_ATTRIBUTE;
      }
    case XmlToken::value: return T_VALUE;
    case XmlToken::equal: return T_EQUAL;
    case XmlToken::close: return T_CLOSE;
    case XmlToken::empty_close: return T_EMPTY_CLOSE;
    default: return T_UNEXPECTED;
  }
}

void clear_attributes(RuleConfigParse& parse) {
  parse.name.reset();
  parse.label.reset();
  parse.message.reset();
  parse.param.reset();
  parse.severity.reset();
  parse.repeat.reset();
}

RuleConfigStatus run(RuleConfigParse& parse) {
  const int result = ruleconf_parse(parse);
  return (result != 0 || parse.failed) ? RuleConfigStatus::syntax_error : RuleConfigStatus::read;
}

}  // namespace

int rule_config_lex(int* value, RuleConfigParse& parse) {
  parse.current = parse.scanner->next();
  *value = 0;
  if (parse.current.token == XmlToken::value) {
    *value = int(parse.values.size());
    parse.values.push_back(parse.current.text);
  }
  return token_of(parse.current);
}

void rule_config_error(RuleConfigParse& parse) {
  parse.failed = true;
  console_out("error in config file " + parse.path + " line " + std::to_string(parse.current.line) +
              " !!! " + parse.current.text + " !!!\n");
}

void rule_config_set(RuleConfigParse& parse, int attribute, int value) {
  const std::string& text = parse.values[std::size_t(value)];
  auto keep_first = [&](auto& slot, auto v, const char* upper_name) {
    if (slot) {
      console_err(std::string(upper_name) + " option already set\n");
      return;
    }
    slot = v;
  };
  switch (attribute) {
    case CFG_NAME: keep_first(parse.name, text, "NAME"); break;
    case CFG_LABEL: keep_first(parse.label, text, "LABEL"); break;
    case CFG_SEVERITY: keep_first(parse.severity, std::atoi(text.c_str()), "SEVERITY"); break;
    case CFG_REPEAT: keep_first(parse.repeat, std::atoi(text.c_str()), "REPEAT"); break;
    case CFG_ERRMSG: keep_first(parse.message, text, "ERRMSG"); break;
    case CFG_PARAM: keep_first(parse.param, text, "PARAM"); break;
    default: break;
  }
}

void rule_config_push_group(RuleConfigParse& parse) {
  parse.labels.push_back(parse.label.value_or(std::string()));
  parse.category = parse.labels.back();
  clear_attributes(parse);
}

void rule_config_pop_group(RuleConfigParse& parse) {
  if (!parse.labels.empty()) parse.labels.pop_back();
  parse.category = parse.labels.empty() ? std::string() : parse.labels.back();
}

void rule_config_apply_rule(RuleConfigParse& parse) {
  rule_configure(parse.name.value_or(std::string()), parse.label.value_or(std::string()),
                 parse.message.value_or(std::string()), parse.param.value_or(std::string()),
                 parse.severity.value_or(-1), parse.repeat.value_or(-1), parse.category,
                 [](const std::string& text) { console_out(text); });
  clear_attributes(parse);
}

RuleConfigStatus read_rule_config(const std::string& path) {
  std::FILE* input = std::fopen(path.c_str(), "r");
  if (!input) return RuleConfigStatus::cannot_open;
  XmlScanner scanner(input, XmlMode::config);
  RuleConfigParse parse;
  parse.scanner = &scanner;
  parse.path = path;
  const RuleConfigStatus status = run(parse);
  std::fclose(input);
  return status;
}

RuleConfigStatus read_rule_config_text(const std::string& name, std::string_view text) {
  XmlScanner scanner(text, XmlMode::config);
  RuleConfigParse parse;
  parse.scanner = &scanner;
  parse.path = name;
  return run(parse);
}

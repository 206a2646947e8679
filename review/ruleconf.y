/* Grammar of the rule configuration file. Actions are one-line calls
   into ruleconf.cpp. */
%define api.pure full
%define api.prefix {ruleconf_}
%define api.value.type {int}
%parse-param {RuleConfigParse& parse}
%lex-param {RuleConfigParse& parse}

%code requires {
#include "review/ruleconf.h"
}

%code {
static int ruleconf_lex(int* value, RuleConfigParse& parse) { return rule_config_lex(value, parse); }
static void ruleconf_error(RuleConfigParse& parse, const char*) { rule_config_error(parse); }
}

%token T_DECLARATION T_GROUP T_RULE T_END_GROUP T_SHORT_END
%token T_NAME T_LABEL T_SEVERITY T_REPEAT T_ERRMSG T_PARAM T_OTHER_ATTRIBUTE
%token T_VALUE T_EQUAL T_CLOSE T_EMPTY_CLOSE T_UNEXPECTED

%%

file:
    T_DECLARATION group
  ;

group:
    T_GROUP group_attributes T_CLOSE { rule_config_push_group(parse); }
    content group_end { rule_config_pop_group(parse); }
  ;

group_end:
    T_END_GROUP
  | T_SHORT_END
  ;

content:
    %empty
  | content group
  | content rule
  ;

rule:
    T_RULE rule_attributes T_EMPTY_CLOSE { rule_config_apply_rule(parse); }
  ;

group_attributes:
    group_attribute
  | group_attributes group_attribute
  ;

group_attribute:
    T_LABEL T_EQUAL T_VALUE { rule_config_set(parse, CFG_LABEL, $3); }
  | T_OTHER_ATTRIBUTE T_EQUAL T_VALUE
  ;

rule_attributes:
    rule_attribute
  | rule_attributes rule_attribute
  ;

rule_attribute:
    T_NAME T_EQUAL T_VALUE { rule_config_set(parse, CFG_NAME, $3); }
  | T_LABEL T_EQUAL T_VALUE { rule_config_set(parse, CFG_LABEL, $3); }
  | T_SEVERITY T_EQUAL T_VALUE { rule_config_set(parse, CFG_SEVERITY, $3); }
  | T_REPEAT T_EQUAL T_VALUE { rule_config_set(parse, CFG_REPEAT, $3); }
  | T_ERRMSG T_EQUAL T_VALUE { rule_config_set(parse, CFG_ERRMSG, $3); }
  | T_PARAM T_EQUAL T_VALUE { rule_config_set(parse, CFG_PARAM, $3); }
  | T_OTHER_ATTRIBUTE T_EQUAL T_VALUE
  ;

%%

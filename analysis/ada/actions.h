// The actions of the front end's grammar: one call per rule.
#pragma once

#include "analysis/ada/fe.h"

fe_node* fe_append(fe_node* list, fe_node* node);
void fe_loaded_begin();
fe_node* fe_loaded_end(fe_node* list, fe_node* compilation);
fe_node* fe_with_unit(fe_node* dotted);
fe_node* fe_make_use(fe_node* keyword, fe_node* names, int nature);
fe_node* fe_wrap_name(fe_node* chain);
fe_node* fe_set_unit_param(fe_node* unit, fe_node* private_keyword);
fe_node* fe_subunit_begin(fe_node* separate_keyword, fe_node* parent);
fe_node* fe_subunit_end(fe_node* separate_node, fe_node* unit);
fe_node* fe_make_pragma(fe_node* keyword, fe_node* name, fe_node* args, fe_node* semicolon);
fe_node* fe_dotted(fe_node* prefix, fe_node* selector);
fe_node* fe_operator_symbol(fe_node* string);
fe_node* fe_select(fe_node* prefix, fe_node* dot, fe_node* selector);
fe_node* fe_suffix(fe_node* prefix, fe_node* aggregate);
fe_node* fe_attribute(fe_node* prefix, fe_node* tick, fe_node* designator);
fe_node* fe_qualified(fe_node* prefix, fe_node* tick, fe_node* aggregate);
fe_node* fe_aggregate(fe_node* open, fe_node* associations, fe_node* ancestor, fe_node* close);
fe_node* fe_assoc(fe_node* choices, fe_node* value);
fe_node* fe_unit_open(fe_node* keyword, fe_node* name, int nature);
fe_node* fe_unit_close(fe_node* unit, fe_node* last);
fe_node* fe_spgm_spec(fe_node* spec, fe_node* params, fe_node* result, int lookahead);
fe_node* fe_params(fe_node* identifiers, fe_node* mode, fe_node* type, fe_node* default_value);
fe_node* fe_spgm_close(fe_node* spec, int nature, fe_node* other, fe_node* unused, fe_node* last);
fe_node* fe_spgm_body(fe_node* spec, fe_node* is_keyword, fe_node* declarations, fe_node* begin_keyword,
                      fe_node* statements, fe_node* last);
fe_node* fe_package_head(fe_node* keyword, fe_node* name, int nature);
fe_node* fe_package_close(fe_node* unit, int nature, fe_node* part1, fe_node* part2, fe_node* unused, fe_node* last);

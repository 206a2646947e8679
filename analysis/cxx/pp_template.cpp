// Services of the preprocessor that the test-template generators use while
// they scan the directives of a tested file: the replacement text of a
// macro, definitions and removals from directive texts, and the template
// mode of "#pragma dravo".
#include "analysis/cxx/pp_internal.h"

int cxxpp_template_mode = 0;

bool cxxpp_macro_value(PpMacro** macro_table, const char* name, std::string& value)
{
  value.clear();
  if (macro_table == nullptr || name == nullptr || !pp_is_ident_start(*name))
    return false;
  pp.table = macro_table;
  const PpMacro* m = cxxpp_macro_lookup(name, -1, -1);
  if (m == nullptr || m->type != PP_USER || !m->def)
    return false;
  // The body keeps each white character behind a line feed marker; the
  // parameters of a function-like macro are left out.
  for (char c : m->def->body)
    if (c != '\n')
      value += c;
  const size_t first = value.find_first_not_of(" \t");
  if (first == std::string::npos) {
    value.clear();
    return false;
  }
  value.erase(0, first);
  value.erase(value.find_last_not_of(" \t") + 1);
  return true;
}

void cxxpp_define_text(PpMacro** macro_table, const char* text)
{
  if (macro_table == nullptr || text == nullptr)
    return;
  pp.table = macro_table;
  const char* end = text;
  while (pp_is_ident(*end))
    ++end;
  if (end == text || cxxpp_macro_lookup(text, static_cast<int>(end - text), -1) != nullptr)
    return;
  const std::string line(text);
  PpInputFrame none;
  PpOutput scratch;
  cxxpp_define(line.data(), line.data() + line.size(), none, scratch,
               *cxxpp_find_directive("define", 6));
}

void cxxpp_undefine_text(PpMacro** macro_table, const char* text)
{
  if (macro_table == nullptr || text == nullptr)
    return;
  pp.table = macro_table;
  const char* p = text;
  while (pp_is_blank(*p))
    ++p;
  const char* end = p;
  while (pp_is_ident(*end))
    ++end;
  if (end > p)
    cxxpp_undef_name(std::string(p, end).c_str());
}

// Queries to the C/C++ analyser.
#include "scripts/system/anaquery.h"

#include "analysis/cxx/cxxana.h"
#include "analysis/cxx/cxxsymtab.h"
#include "foundation/messages.h"
#include "foundation/ribbon.h"

namespace {

CxxScopeRef scope_of(const std::string& class_name)
{
  if (class_name.empty())
    return {0, nullptr};
  CxxTypeDesc* cls = cxx_symtab_find(strid_get(class_name.c_str()), &ana_symbols());
  return {1, cls};
}

bool same_scope(const CxxDecl* d, const CxxScopeRef& s)
{
  return d->scope_kind == s.kind && d->scope == s.scope;
}

}  // namespace

CxxSymbolTable& ana_symbols()
{
  static CxxSymbolTable table;
  return table;
}

CxxDecl* ana_find_declaration(const std::string& name, const std::string& class_name)
{
  const CxxScopeRef scope = scope_of(class_name);
  CxxSymbolEntry* e = cxx_lookup_symbol(strid_get(name.c_str()), &ana_symbols(), &scope);
  return e ? e->decl : nullptr;
}

CxxDecl* ana_find_member_declaration(const std::string& name, const std::string& class_name)
{
  const CxxScopeRef scope = scope_of(class_name);
  CxxDecl* d = ana_find_declaration(name, class_name);
  return d && same_scope(d, scope) ? d : nullptr;
}

CxxTypeDesc* ana_find_type_or_function(const std::string& name, const std::string& class_name)
{
  const CxxScopeRef scope = scope_of(class_name);
  const char* n = strid_get(name.c_str());
  std::vector<CxxDecl*> candidates;
  for (int kind : {CXX_CLASS, CXX_TEMPLATE})
    if (CxxSymbolEntry* e = cxx_lookup_tag(n, &ana_symbols(), kind, &scope))
      candidates.push_back(e->decl);
  if (CxxSymbolEntry* e = cxx_lookup_symbol(n, &ana_symbols(), &scope))
    if (e->decl->type && e->decl->type->kind == CXX_TYPEDEF &&
        cxx_tag_name(e->decl->type) == e->decl->name)
      candidates.push_back(e->decl);
  for (int kind : {CXX_ENUM, CXX_UNION})
    if (CxxSymbolEntry* e = cxx_lookup_tag(n, &ana_symbols(), kind, &scope))
      candidates.push_back(e->decl);
  for (CxxDecl* d : candidates)
    if (same_scope(d, scope))
      return d->type;
  // Else the first that an enclosing scope holds, walking outwards.
  for (CxxTypeDesc* s = scope.scope; s; s = s->scope)
    for (CxxDecl* d : candidates)
      if (d->scope == s->scope && d->scope_kind == s->scope_kind)
        return d->type;
  for (CxxDecl* d : candidates)
    if (d->scope_kind == 0)
      return d->type;
  return nullptr;
}

CxxTypeDesc* ana_type_of_expression(const std::string& text)
{
  const int errors = err_get_error_count();
  const std::string declaration = "__dravo_var(" + text + ");";
  cxx_analyse_text(declaration.c_str(), &ana_symbols(), "", cxx_analysis_file_name(), 0,
                   cxx_message_callback(), 0, 0);
  if (err_get_error_count() != errors)
    return nullptr;
  CxxDecl* d = ana_find_declaration("__dravo_var", "");
  return d ? d->type : nullptr;
}

void ana_release_type(CxxTypeDesc*)
{
  // The type belongs to the symbol table's entry of "__dravo_var".
}

void ana_list_file_declarations(const std::string& file_name, std::vector<CxxDecl*>& list)
{
  const char* skip = strid_get("__dravo_var");
  cxx_symtab_each(&ana_symbols(), CXX_FAMILY_NAMES, [&](CxxSymbolEntry* e) {
    CxxDecl* d = e->decl;
    if (d && d->origin && file_name == d->origin && d->scope_kind == 0 && d->name != skip)
      list.push_back(d);
  });
}

int ana_classify_declaration(const CxxDecl* d)
{
  bool data_object = true;
  if (d->type) {
    CxxTypeDesc* t = d->type;
    data_object = d->name && t->kind != CXX_FUNCTION &&
                  !((t->kind == CXX_CLASS || t->kind == CXX_UNION) && cxx_tag_name(t) == d->name);
  }
  if (!data_object)
    return 0;
  return (d->flags & CXX_FLAG_STATIC) ? 2 : 1;
}

// Development program: preprocesses a header and analyses its declarations
// as the analysing tools do, then prints what the symbol table holds.
//
//   cxxana_dump [-Idir]... [-Dname[=value]]... [-list|-oracle|-emit|-emit-c] [-stub] file
//
// -list (the default) prints every entry of the three families in bucket
// order: family, kind, scope, order numbers, name, and the declaration
// re-emitted as C++ text. -oracle prints one line per declared name (kind,
// qualified name, parameter count, enumerator value), the form the libclang
// dump prints. -emit writes C++ that, placed after the header, redeclares
// or checks everything the analyser read (a type mismatch fails to compile);
// -emit-c leaves out the checks of members, which need C++.
// Diagnostics go through the message layer; the exit status is its own.
#include "analysis/cxx/cxxana.h"
#include "dump_preprocess.h"
#include "analysis/cxx/cxxtypetext.h"
#include "foundation/messages.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

int usage()
{
  std::fputs("usage: cxxana_dump [-Idir]... [-Dname[=value]]... [-list|-oracle|-emit] [-stub] file\n",
             stderr);
  return 2;
}

const char* kind_word(const CxxTypeDesc* t)
{
  static const char* const words[] = {"integral", "floating", "kind2",    "pointer", "array",
                                      "enum",     "union",    "typedef",  "function", "void",
                                      "class",    "qualifier", "reference", "ellipsis", "template",
                                      "instance"};
  if (!t)
    return "none";
  return t->kind >= 0 && t->kind <= 15 ? words[t->kind] : "?";
}

std::string scope_text(int32_t kind, CxxTypeDesc* scope)
{
  if (!kind || !scope)
    return "::";
  std::string s;
  const CxxScopeRef ref{1, scope};
  cxx_mangle_operator_name(s, nullptr, &ref, "::", 1);
  return s.empty() ? "::" : s;
}

std::string qualified(const CxxDecl* d, const char* name)
{
  std::string s;
  const CxxScopeRef ref{d->scope_kind, d->scope};
  cxx_mangle_operator_name(s, name, &ref, "::", 1);
  return s;
}

std::string qualified_tag(CxxTypeDesc* t)
{
  std::string s;
  const CxxScopeRef ref{t->scope_kind ? 1 : 0, t->scope};
  cxx_mangle_operator_name(s, cxx_tag_name(t), &ref, "::", 1);
  return s;
}

bool is_typedef_name(const CxxDecl* d)
{
  return d->type && d->type->kind == CXX_TYPEDEF && d->type->data &&
         d->type->typedef_data()->name == d->name;
}

int parameter_count(CxxTypeDesc* t)
{
  if (!t || t->kind != CXX_FUNCTION || !t->data || !t->function_data()->details)
    return 0;
  int n = 0;
  for (CxxParamNode* p = t->function_data()->details->first_param; p; p = p->next) {
    CxxTypeDesc* pt = p->decl ? p->decl->type : nullptr;
    if (pt && pt->kind == CXX_ELLIPSIS)
      continue;
    if (pt && pt->kind == CXX_VOID && !p->next && p == t->function_data()->details->first_param &&
        !(p->decl && p->decl->name))
      continue;
    ++n;
  }
  return n;
}

bool in_template(const CxxTypeDesc* scope)
{
  for (int guard = 0; scope && guard < 100; ++guard, scope = scope->scope)
    if (scope->kind == CXX_TEMPLATE || (scope->kind == CXX_CLASS && scope->data &&
                                         scope->class_data()->template_relation != 0))
      return true;
  return false;
}

// The tag kinds the dumps describe, in the spelling of the libclang dump.
const char* tag_word(const CxxTypeDesc* t)
{
  if (t->kind == CXX_ENUM)
    return "enum";
  if (t->kind == CXX_UNION)
    return "union";
  if (t->kind == CXX_TEMPLATE)
    return "template";
  if (t->kind == CXX_CLASS && t->data)
    return t->class_data()->class_key == 3 ? "namespace" : "record";
  return nullptr;
}

// --- -list ---

void list_entries(CxxSymbolTable& table)
{
  static const char* const families[] = {"name", "tag", "enumerator"};
  // Each enumeration is evaluated once, when its first enumerator is listed,
  // and its enumerators are then found by name through an index.
  std::unordered_map<const CxxTypeDesc*, std::unordered_map<const char*, std::vector<CxxEnumerator*>>> enumerations;
  for (int f = 0; f < 3; ++f) {
    cxx_symtab_each(&table, f, [&](CxxSymbolEntry* e) {
      CxxDecl* d = e->decl;
      if (!d)
        return;
      const char* name = d->name ? d->name : (f == 1 ? cxx_tag_name(d->type) : nullptr);
      std::string text;
      if (f == 2) {
        text = "";
      } else if (d->type && d->type->kind == CXX_FUNCTION) {
        cxx_decl_to_text(d, text, d->name, CXX_MODE_PROTOTYPE, 0, 1, "", "");
      } else {
        cxx_decl_to_text(d, text, d->name, CXX_MODE_PLAIN, f == 1 ? 1 : 0, 1, "", "");
      }
      for (char& c : text)
        if (c == '\n')
          c = ' ';
      std::printf("%s %s %s decl=%d def=%d %s", families[f], kind_word(d->type),
                  scope_text(d->scope_kind, d->scope).c_str(), e->decl_order, e->def_order,
                  name ? name : "-");
      if (f == 2 && d->type && d->type->data) {
        auto [known, fresh] = enumerations.try_emplace(d->type);
        if (fresh) {
          cxx_enum_evaluate(d->type, nullptr, nullptr, 0);
          for (CxxEnumerator* n = d->type->enum_data()->first; n; n = n->next)
            known->second[n->name].push_back(n);
        }
        auto found = known->second.find(d->name);
        if (found != known->second.end())
          for (CxxEnumerator* n : found->second) {
            if (n->value_known)
              std::printf(" = %lld", cxx_enumerator_value(n));
            else if (n->value) {
              std::string v;
              cval_to_text(n->value, v);
              std::printf(" = %s", v.c_str());
            }
          }
      }
      if (!text.empty())
        std::printf(" | %s", text.c_str());
      std::printf("\n");
    });
  }
}

// --- -oracle ---

void oracle_members(CxxTypeDesc* cls, std::set<std::string>& out, int depth);

void oracle_decl(CxxDecl* d, std::set<std::string>& out, int depth)
{
  if (!d || !d->type || depth > 50)
    return;
  CxxTypeDesc* t = d->type;
  if (!d->name) {
    if ((t->kind == CXX_CLASS || t->kind == CXX_UNION) && t->data && cxx_tag_name(t) &&
        t->scope_kind == d->scope_kind && t->scope == d->scope) {
      out.insert(std::string(tag_word(t)) + " " + qualified_tag(t));
      oracle_members(t, out, depth + 1);
    }
    return;
  }
  if (in_template(d->scope))
    return;
  const bool member =
    d->scope_kind && d->scope && d->scope->data &&
    (d->scope->kind == CXX_UNION || (d->scope->kind == CXX_CLASS && d->scope->class_data()->class_key != 3));
  if (is_typedef_name(d))
    out.insert("typedef " + qualified(d, d->name));
  else if (t->kind == CXX_FUNCTION)
    out.insert(std::string(member ? "method " : "function ") + qualified(d, d->name) + " " +
               std::to_string(parameter_count(t)));
  else
    out.insert(std::string(member ? "field " : "variable ") + qualified(d, d->name));
}

void oracle_members(CxxTypeDesc* cls, std::set<std::string>& out, int depth)
{
  if (!cls || !cls->data || depth > 50)
    return;
  CxxMemberNode* m = cls->kind == CXX_CLASS   ? cls->class_data()->first_member
                     : cls->kind == CXX_UNION ? cls->union_data()->first_member
                                              : nullptr;
  for (; m; m = m->next) {
    if (!m->decl || m->is_access_decl || (m->decl->flags & CXX_FLAG_FRIEND))
      continue;
    if (!m->decl->name && m->decl->type &&
        (m->decl->type->kind == CXX_CLASS || m->decl->type->kind == CXX_UNION) &&
        !cxx_tag_name(m->decl->type))
      continue;
    oracle_decl(m->decl, out, depth);
  }
}

void oracle(CxxSymbolTable& table)
{
  std::set<std::string> out;
  cxx_symtab_each(&table, CXX_FAMILY_NAMES, [&](CxxSymbolEntry* e) {
    if (e->decl && e->decl->name && std::strncmp(e->decl->name, "__", 2) != 0)
      oracle_decl(e->decl, out, 0);
  });
  cxx_symtab_each(&table, CXX_FAMILY_TAGS, [&](CxxSymbolEntry* e) {
    CxxTypeDesc* t = e->decl ? e->decl->type : nullptr;
    if (!t || !cxx_tag_name(t) || !tag_word(t) || in_template(t->scope))
      return;
    if (t->kind == CXX_CLASS && t->class_data()->template_relation != 0)
      return;
    if (t->unnamed_namespace) {
      oracle_members(t, out, 0);
      return;
    }
    out.insert(std::string(tag_word(t)) + " " + qualified_tag(t));
    if (t->kind == CXX_CLASS || t->kind == CXX_UNION)
      oracle_members(t, out, 0);
  });
  cxx_symtab_each(&table, CXX_FAMILY_ENUMERATORS, [&](CxxSymbolEntry* e) {
    CxxDecl* d = e->decl;
    if (!d || !d->type || !d->type->data || in_template(d->scope))
      return;
    cxx_enum_evaluate(d->type, nullptr, nullptr, 0);
    for (CxxEnumerator* n = d->type->enum_data()->first; n; n = n->next)
      if (n->name == d->name)
        out.insert("enumerator " + qualified(d, d->name) + " " +
                   (n->value_known ? std::to_string(cxx_enumerator_value(n)) : std::string("?")));
  });
  for (const std::string& line : out)
    std::printf("%s\n", line.c_str());
}

// --- -emit ---

int g_check = 0;
bool g_c_mode = false;
std::vector<std::string> g_pointer_checks;

// "R (*check)(P) = &f;" for a function ("R (C::*check)(P) = &C::f;" for a
// method of `owner`), written outside any scope, default arguments left out.
std::string function_pointer_check(CxxDecl* d, const std::string& check,
                                   const std::string& owner = std::string())
{
  CxxTypeDesc* scope = d->type->scope;
  const int32_t scope_kind = d->type->scope_kind;
  d->type->scope = nullptr;
  d->type->scope_kind = 0;
  std::vector<CValueNode*> defaults;
  CxxFunctionDetails* det = d->type->data ? d->type->function_data()->details : nullptr;
  for (CxxParamNode* p = det ? det->first_param : nullptr; p; p = p->next)
    if (p->decl) {
      defaults.push_back(p->decl->value);
      p->decl->value = nullptr;
    }
  std::string p, m, s;
  cxx_type_to_text_chained(d->type, p, m, s, 0, "", 0, 0, 0, nullptr);
  size_t i = 0;
  for (CxxParamNode* q = det ? det->first_param : nullptr; q; q = q->next)
    if (q->decl)
      q->decl->value = defaults[i++];
  d->type->scope = scope;
  d->type->scope_kind = scope_kind;
  const std::string member = owner.empty() ? "" : owner + "::";
  return p + " " + m + "(" + member + "*" + check + ")" + s + " = &" + qualified(d, d->name) + ";";
}

void emit_members(CxxTypeDesc* cls, std::vector<std::string>& out, int depth);

void emit_decl(CxxDecl* d, std::vector<std::string>& out, int depth)
{
  if (!d || !d->type || depth > 50 || in_template(d->scope))
    return;
  CxxTypeDesc* t = d->type;
  std::string text;
  if (!d->name) {
    if ((t->kind == CXX_CLASS || t->kind == CXX_UNION) && t->data && cxx_tag_name(t) &&
        t->class_data() && !t->unnamed_namespace && t->scope_kind == d->scope_kind &&
        t->scope == d->scope)
      emit_members(t, out, depth + 1);
    return;
  }
  const bool member = d->scope_kind && d->scope && d->scope->kind == CXX_CLASS && d->scope->data &&
                      d->scope->class_data()->class_key != 3;
  const bool in_namespace = d->scope_kind && d->scope && d->scope->kind == CXX_CLASS &&
                            d->scope->data && d->scope->class_data()->class_key == 3;
  const std::string check = "check_" + std::to_string(++g_check);
  if (member) {
    // Members are checked through pointers to members of the emitted type
    // (C has none); a member of an unnamed type cannot be named.
    CxxTypeDesc* tag = t;
    while (tag && (tag->kind == CXX_POINTER || tag->kind == CXX_ARRAY || tag->kind == CXX_QUALIFIER))
      tag = cxx_type_target(tag);
    if (g_c_mode || (tag && (tag->kind == CXX_CLASS || tag->kind == CXX_UNION || tag->kind == CXX_ENUM) &&
                     !cxx_tag_name(tag)))
      return;
    if (d->flags & (CXX_FLAG_TYPEDEF | CXX_FLAG_FRIEND) || d->value ||
        d->name == cxx_tag_name(d->scope) || d->name[0] == '~' || std::strncmp(d->name, "operator", 8) == 0)
      return;
    std::string p, m, s;
    cxx_type_to_text_chained(t, p, m, s, 0, "", 0, 0, 0, nullptr);
    const std::string cls = qualified_tag(d->scope);
    const bool is_static = d->flags & CXX_FLAG_STATIC;
    if (t->kind == CXX_FUNCTION) {
      text = function_pointer_check(d, check, is_static ? std::string() : cls);
    } else if (is_static) {
      text = p + " " + m + "*" + check + s + " = &" + cls + "::" + d->name + ";";
      // A pointer to an array element type needs the declarator in parentheses.
      if (!s.empty())
        text = p + " " + m + "(*" + check + ")" + s + " = &" + cls + "::" + d->name + ";";
    } else {
      text = p + " " + m + "(" + cls + "::*" + check + ")" + s + " = &" + cls + "::" + d->name + ";";
    }
    out.push_back(text);
    return;
  }
  if (is_typedef_name(d)) {
    // A typedef of an unnamed class names a type no other text can name.
    CxxTypeDesc* target = d->type->typedef_data()->target;
    while (target && target->kind == CXX_QUALIFIER && target->data)
      target = target->qualifier_data()->target;
    if (target && (target->kind == CXX_CLASS || target->kind == CXX_UNION || target->kind == CXX_ENUM) &&
        !cxx_tag_name(target))
      return;
    cxx_decl_to_text(d, text, d->name, CXX_MODE_PLAIN, 0, 0, "", "");
  } else if (t->kind == CXX_FUNCTION) {
    // A redeclaration with other parameters would be an overload: the
    // pointer check before it must find the very signature.
    g_pointer_checks.push_back(function_pointer_check(d, check));
    cxx_decl_to_text(d, text, d->name, CXX_MODE_PROTOTYPE, 0, 0, "", "");
    if (!text.empty() && text.back() != ';')
      text += ";";
  } else {
    cxx_decl_to_text(d, text, d->name, CXX_MODE_PLAIN, 0, 0, "", "");
    text = "extern " + text;
  }
  if (in_namespace) {
    std::string ns = qualified_tag(d->scope);
    std::string open, close;
    size_t start = 0;
    while (true) {
      const size_t at = ns.find("::", start);
      open += "namespace " + ns.substr(start, at == std::string::npos ? std::string::npos : at - start) +
              " { ";
      close += "}";
      if (at == std::string::npos)
        break;
      start = at + 2;
    }
    text = open + text + " " + close;
  }
  out.push_back(text);
}

void emit_members(CxxTypeDesc* cls, std::vector<std::string>& out, int depth)
{
  if (!cls || !cls->data || depth > 50 || cls->kind != CXX_CLASS)
    return;
  bool is_public = cls->class_data()->class_key != 0;
  for (CxxMemberNode* m = cls->class_data()->first_member; m; m = m->next) {
    if (!m->decl) {
      is_public = m->access == CXX_ACCESS_PUBLIC;
      continue;
    }
    if (is_public && (m->access & CXX_ACCESS_PUBLIC) && !m->is_access_decl)
      emit_decl(m->decl, out, depth);
  }
}

void emit_checks(CxxSymbolTable& table)
{
  std::vector<std::string> out;
  cxx_symtab_each(&table, CXX_FAMILY_NAMES, [&](CxxSymbolEntry* e) {
    if (e->decl && e->decl->name && std::strncmp(e->decl->name, "__", 2) != 0)
      emit_decl(e->decl, out, 0);
  });
  cxx_symtab_each(&table, CXX_FAMILY_TAGS, [&](CxxSymbolEntry* e) {
    CxxTypeDesc* t = e->decl ? e->decl->type : nullptr;
    if (!t || !cxx_tag_name(t) || in_template(t->scope) || t->kind != CXX_CLASS || !t->data)
      return;
    if (t->class_data()->template_relation != 0)
      return;
    if (t->class_data()->class_key == 3) {
      for (CxxMemberNode* m = t->class_data()->first_member; m; m = m->next)
        if (m->decl && m->decl->name)
          emit_decl(m->decl, out, 0);
      return;
    }
    emit_members(t, out, 0);
  });
  cxx_symtab_each(&table, CXX_FAMILY_ENUMERATORS, [&](CxxSymbolEntry* e) {
    CxxDecl* d = e->decl;
    if (!d || !d->type || !d->type->data || in_template(d->scope))
      return;
    cxx_enum_evaluate(d->type, nullptr, nullptr, 0);
    for (CxxEnumerator* n = d->type->enum_data()->first; n; n = n->next)
      if (n->name == d->name && n->value_known)
        out.push_back("typedef char check_" + std::to_string(++g_check) + "[(" +
                      qualified(d, d->name) + " == " + std::to_string(cxx_enumerator_value(n)) +
                      "LL) ? 1 : -1];");
  });
  for (const std::string& line : g_pointer_checks)
    std::printf("%s\n", line.c_str());
  for (const std::string& line : out)
    std::printf("%s\n", line.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
  std::vector<std::string> dirs, defs;
  const char* file = nullptr;
  std::string mode = "-list";
  int stub = 0;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strncmp(a, "-I", 2) == 0 && (a[2] || i + 1 < argc))
      dirs.push_back(a[2] ? a + 2 : argv[++i]);
    else if (std::strncmp(a, "-D", 2) == 0 && (a[2] || i + 1 < argc))
      defs.push_back(a[2] ? a + 2 : argv[++i]);
    else if (!std::strcmp(a, "-list") || !std::strcmp(a, "-oracle") || !std::strcmp(a, "-emit"))
      mode = a;
    else if (!std::strcmp(a, "-emit-c"))
      mode = "-emit", g_c_mode = true;
    else if (!std::strcmp(a, "-stub"))
      stub = 1;
    else if (a[0] != '-' && !file)
      file = a;
    else
      return usage();
  }
  if (!file)
    return usage();

  const std::string text = dump_preprocess(file, dirs, defs, nullptr, 0, "cxxana_dump");

  static CxxSymbolTable table;
  cxx_symtab_reset(&table, file);
  cxx_analyse_text(text.c_str(), &table, "", file, 1, cxx_default_message, stub, stub);
  if (mode == "-oracle")
    oracle(table);
  else if (mode == "-emit")
    emit_checks(table);
  else
    list_entries(table);
  std::fflush(stdout);
  err_finish();
}

// The C++ template generator's sections: the C/C++ analyser reads the
// tested, integrated and simulated files; the types the script needs are
// declared in dependency order, global variables get extern declarations
// and environments, and one service is written for each function and each
// public method defined in the tested file (classes get an instance).
#include "templates/cc/tmpl_cxx.h"

#include "analysis/cxx/cxxana.h"
#include "analysis/cxx/cxxpp.h"
#include "analysis/cxx/cxxtypetext.h"
#include "foundation/files_settings.h"
#include "foundation/textlib.h"
#include "templates/cc/tmpl_cc.h"
#include "templates/cc/tmpl_words.h"
#include "templates/core/tmpl.h"
#include "templates/core/tmpl_files.h"
#include "templates/core/tmpl_script.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>

namespace {

// H: what the script includes; U: the used headers once more; F: one file at a time.
CxxSymbolTable table_h, table_u, table_f;
constexpr int kContextH = 0;
constexpr int kContextU = 1;
constexpr int kContextF = 2;

std::set<std::string> service_names;

const TmplText kTypesTitle = {"-- Declarations des types dont les methodes sont testees",
                              "-- D\xe9\x63larations des types dont les m\xe9thodes sont test\xe9\x65s",
                              "-- Declarations of the types whose parameters are tested"};

constexpr int kMaxTypeDepth = 200;


// The code under test is C++: its headers test __cplusplus.
const std::vector<std::string> kDefinitions = {"__cplusplus=201402L"};

// --- Analysis. ---

void analyse_into(CxxSymbolTable& table, const std::string& text, const std::string& scope,
                  const std::string& file)
{
  cxx_analyse_text(text.c_str(), &table, scope.c_str(), file.c_str(), 0, tmpl_analysis_message, 0, 0);
}

// The file table F holds now (empty when none): the sections that read
// the same file in turn share one analysis of it.
std::string file_in_f;

void release_f()
{
  if (file_in_f.empty())
    return;
  tmpl_pp_finish(kContextF);
  cxx_symtab_reset(&table_f, tmpl_state().class_name.c_str());
  file_in_f.clear();
}

void analyse_file_f(const std::string& file)
{
  if (file_in_f == file)
    return;
  release_f();
  file_in_f = file;
  tmpl_pp_start(kContextF, kDefinitions);
  analyse_into(table_f, tmpl_pp_file(kContextF, file), "", file);
}

void analyse_into_h(const std::string& text, const std::string& scope = "")
{
  analyse_into(table_h, text, scope, tmpl_script().name);
}

// --- Queries. ---

CxxTypeDesc* resolve(CxxTypeDesc* t)
{
  for (int guard = 0; t != nullptr && guard < kMaxTypeDepth; ++guard) {
    if ((t->kind == CXX_TYPEDEF || t->kind == CXX_QUALIFIER || t->kind == CXX_REFERENCE) &&
        t->data != nullptr && cxx_type_target(t) != nullptr)
      t = cxx_type_target(t);
    else
      break;
  }
  return t;
}

CxxFunctionDetails* details_of(const CxxDecl* d)
{
  CxxTypeDesc* t = resolve(d->type);
  if (t == nullptr || t->kind != CXX_FUNCTION || t->data == nullptr)
    return nullptr;
  return t->function_data()->details;
}

bool is_function(const CxxDecl* d)
{
  CxxTypeDesc* t = resolve(d->type);
  return t != nullptr && t->kind == CXX_FUNCTION;
}

bool has_body(const CxxDecl* d)
{
  const CxxFunctionDetails* det = details_of(d);
  return det != nullptr && det->has_body != 0;
}

bool is_typedef_of_itself(const CxxDecl* d)
{
  return d->type != nullptr && d->type->kind == CXX_TYPEDEF && d->type->data != nullptr &&
         d->type->typedef_data()->name == d->name;
}

std::string lower(std::string text)
{
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A declaration belongs to a file when the base names agree, letter case aside.
bool belongs(const char* declaring, const std::string& file)
{
  if (std::getenv("DVW_NOBASENAME") != nullptr)
    return true;
  return declaring != nullptr && lower(tmpl_base_name(declaring)) == lower(tmpl_base_name(file));
}

bool h_declares_name(const char* name)
{
  return name != nullptr && cxx_lookup_symbol(name, &table_h, nullptr) != nullptr;
}

bool is_tag_kind(int kind) { return kind == CXX_CLASS || kind == CXX_UNION || kind == CXX_ENUM; }

// The table entry of the declaration of a named type at file scope.
CxxSymbolEntry* declaration_in(CxxSymbolTable& table, CxxTypeDesc* t)
{
  const char* name = cxx_tag_name(t);
  if (name == nullptr)
    return nullptr;
  if (is_tag_kind(t->kind))
    return cxx_lookup_tag(name, &table, t->kind, nullptr);
  return cxx_lookup_type_name(name, &table, nullptr);
}

bool is_char(CxxTypeDesc* t)
{
  t = resolve(t);
  return t != nullptr && t->kind == CXX_INTEGRAL && t->data != nullptr && t->int_data()->is_char;
}

// --- Default values and variable lines. ---

bool is_data_member(const CxxMemberNode* m)
{
  const CxxDecl* d = m->decl;
  if (d == nullptr || d->name == nullptr || d->type == nullptr || (d->flags & CXX_FLAG_STATIC) ||
      (d->flags & CXX_FLAG_TYPEDEF) || is_typedef_of_itself(d) || is_function(d))
    return false;
  return d->type->kind != CXX_TEMPLATE;
}

std::string value_of(CxxTypeDesc* t, std::string& word_out, int mode, int depth)
{
  word_out = "VAR";
  if (t == nullptr || depth > kMaxTypeDepth)
    return "0";
  switch (t->kind) {
  case CXX_INTEGRAL: return "0";
  case CXX_FLOATING: return "0.0";
  case CXX_POINTER:
    return t->data != nullptr && is_char(t->pointer_data()->target) ? "\"\"" : "NIL";
  case CXX_ARRAY: {
    CxxTypeDesc* element = t->data != nullptr ? t->array_data()->element : nullptr;
    if (is_char(element))
      return "\"\"";
    std::string w;
    word_out = tmpl_word(TMPL_ARRAY_WORD);
    return "{ " + tmpl_word(TMPL_OTHERS_WORD) + " => " + value_of(element, w, 0, depth + 1) + " }";
  }
  case CXX_ENUM: {
    const CxxEnumData* ed = t->data != nullptr ? t->enum_data() : nullptr;
    if (ed == nullptr || ed->first == nullptr || ed->first->name == nullptr)
      return "0";
    std::string name;
    const CxxScopeRef scope{t->scope_kind, t->scope};
    cxx_mangle_operator_name(name, ed->first->name, &scope, "::", 1);
    return name;
  }
  case CXX_UNION: {
    const CxxUnionData* ud = t->data != nullptr ? t->union_data() : nullptr;
    for (CxxMemberNode* m = ud != nullptr ? ud->first_member : nullptr; m != nullptr; m = m->next) {
      if (!is_data_member(m))
        continue;
      std::string w;
      return std::string("{ ") + m->decl->name + " => " + value_of(m->decl->type, w, 0, depth + 1) + " }";
    }
    return "0";
  }
  case CXX_CLASS: {
    word_out = "STRUCTURE";
    const CxxClassData* cd = t->data != nullptr ? t->class_data() : nullptr;
    std::string text;
    // Its own members, then those it inherits.
    for (int pass = 0; pass < 2 && cd != nullptr; ++pass)
      for (CxxMemberNode* m = pass == 0 ? cd->first_member : cd->first_inherited; m != nullptr; m = m->next) {
        if (!is_data_member(m) || !cxx_member_accessible(m, 1, cd->unit_is_friend) ||
            cxx_type_is_const(m->decl->type))
          continue;
        std::string w;
        text += (text.empty() ? "" : ", ") + std::string(m->decl->name) + " => " +
                value_of(m->decl->type, w, 0, depth + 1);
      }
    return "{ " + text + " }";
  }
  case CXX_TYPEDEF:
  case CXX_QUALIFIER:
  case CXX_REFERENCE: return value_of(cxx_type_target(t), word_out, mode, depth + 1);
  case CXX_FUNCTION:
    if (mode == 1 && t->data != nullptr)
      return value_of(t->function_data()->return_type, word_out, 0, depth + 1);
    return "NIL";
  default: return "0";
  }
}

// An identifier made of a text: blanks dropped, other characters that an
// identifier cannot hold (the arguments of a template instance) as "_".
std::string identifier_of(const std::string& text)
{
  std::string id;
  for (char c : text)
    if (c != ' ')
      id += std::isalnum(static_cast<unsigned char>(c)) || c == '_' ? c : '_';
  return id;
}

std::string identifier_form(const char* name, const CxxScopeRef* scope)
{
  std::string id;
  cxx_mangle_operator_name(id, name, scope, "_", 0);
  return identifier_of(id);
}

// The variable line of a declaration in a mode (0 environment, 1 return,
// 5 constructor or destructor, 7 parameter); none for a void return.
void write_var(std::vector<std::string>& out, CxxDecl* d, const std::string& indent,
               const std::string& service, int mode)
{
  if (d == nullptr)
    return;
  const std::string ev = tmpl_text(TMPL_EV_WORD);
  if (d->type == nullptr) {
    out.push_back(tmpl_var_line(indent, "VAR", d->name != nullptr ? d->name : "", "0"));
    return;
  }
  std::string w;
  if (mode == 5) {
    const std::string pt = "pt_" + identifier_form(d->name[0] == '~' ? d->name + 1 : d->name, nullptr);
    if (d->name[0] == '~') {
      out.push_back(indent + "VAR " + pt + ",\t\tinit == ,\t\t" + ev + " = NIL");
    } else {
      CxxTypeDesc* cls = d->scope_kind ? d->scope : nullptr;
      const std::string value = value_of(cls, w, 0, 0);
      out.push_back(indent + w + " *" + pt + ",\t\tinit == ,\t\t" + ev + " = " + value);
    }
    return;
  }
  if (mode == 1) {
    CxxTypeDesc* fn = resolve(d->type);
    CxxTypeDesc* ret = fn != nullptr && fn->kind == CXX_FUNCTION && fn->data != nullptr
                           ? fn->function_data()->return_type
                           : nullptr;
    if (ret == nullptr || cxx_type_text(ret) == "void")
      return;
    const std::string value = value_of(ret, w, 0, 0);
    out.push_back(tmpl_var_line(indent, w, "ret_" + service, value));
    return;
  }
  if (d->name == nullptr)
    return;
  CxxTypeDesc* type = d->type;
  if (mode == 7) {
    CxxTypeDesc* r = resolve(type);
    if (r != nullptr && r->kind == CXX_POINTER && r->data != nullptr && !cxx_type_is_char_string(r)) {
      CxxTypeDesc* target = resolve(r->pointer_data()->target);
      if (target != nullptr && target->kind != CXX_FUNCTION && target->kind != CXX_ARRAY &&
          target->kind != CXX_VOID)
        type = r->pointer_data()->target;
    }
  }
  const std::string value = value_of(type, w, 0, 0);
  out.push_back(tmpl_var_line(indent, w, d->name, value));
}

// --- Type dependencies. ---

// Declarations to write, by their order in the analyser; tags in the type-declaration form.
struct Collected {
  std::map<int32_t, std::pair<CxxDecl*, bool>> by_order;
  void add(CxxSymbolEntry* e, bool tag)
  {
    if (e != nullptr && e->decl != nullptr)
      by_order.emplace(e->decl_order * 2 + (tag ? 0 : 1), std::make_pair(e->decl, tag));
  }
};

std::vector<CxxTypeDesc*> walk_path;

bool on_path(CxxTypeDesc* t) { return std::find(walk_path.begin(), walk_path.end(), t) != walk_path.end(); }

void collect(CxxTypeDesc* t, Collected& map, int depth);

void collect_class_contents(CxxTypeDesc* t, Collected& map, int depth)
{
  walk_path.push_back(t);
  if (t->kind == CXX_CLASS && t->data != nullptr) {
    for (CxxBaseNode* b = t->class_data()->first_base; b != nullptr; b = b->next)
      collect(b->type, map, depth + 1);
    for (CxxMemberNode* m = t->class_data()->first_member; m != nullptr; m = m->next)
      if (m->decl != nullptr)
        collect(m->decl->type, map, depth + 1);
  } else if (t->kind == CXX_UNION && t->data != nullptr) {
    for (CxxMemberNode* m = t->union_data()->first_member; m != nullptr; m = m->next)
      if (m->decl != nullptr)
        collect(m->decl->type, map, depth + 1);
  }
  walk_path.pop_back();
}

void collect(CxxTypeDesc* t, Collected& map, int depth)
{
  if (t == nullptr || depth > kMaxTypeDepth)
    return;
  switch (t->kind) {
  case CXX_POINTER:
    if (t->data != nullptr) {
      collect(t->pointer_data()->target, map, depth + 1);
      collect(t->pointer_data()->member_of, map, depth + 1);
    }
    return;
  case CXX_ARRAY:
  case CXX_REFERENCE:
  case CXX_QUALIFIER: collect(cxx_type_target(t), map, depth + 1); return;
  case CXX_FUNCTION:
    if (t->data != nullptr) {
      collect(t->function_data()->return_type, map, depth + 1);
      if (CxxFunctionDetails* det = t->function_data()->details) {
        for (CxxParamNode* p = det->first_param; p != nullptr; p = p->next)
          collect(p->decl != nullptr ? p->decl->type : p->type, map, depth + 1);
        for (CxxThrowNode* x = det->first_throw; x != nullptr; x = x->next)
          collect(x->type, map, depth + 1);
      }
    }
    return;
  case CXX_CLASS:
  case CXX_UNION:
  case CXX_ENUM:
  case CXX_TYPEDEF:
  case CXX_TEMPLATE: break;
  default: return;
  }
  if (on_path(t))
    return;
  // An instance needs its template (and its arguments), not a declaration of its own.
  if (t->kind == CXX_CLASS && t->data != nullptr && t->class_data()->template_relation == 1) {
    if (t->origin != nullptr)
      collect(t->origin, map, depth + 1);
    for (CxxParamNode* a = t->class_data()->first_template_param; a != nullptr; a = a->next)
      collect(a->decl != nullptr ? a->decl->type : a->type, map, depth + 1);
    return;
  }
  if (t->kind == CXX_CLASS && t->data != nullptr && t->class_data()->class_key == 3)
    return;
  if (t->scope_kind != 0) {
    if (t->scope != nullptr && t->scope->kind == CXX_CLASS && t->scope->data != nullptr &&
        t->scope->class_data()->class_key != 3)
      collect(t->scope, map, depth + 1);
    return;
  }
  if (cxx_tag_name(t) != nullptr) {
    if (declaration_in(table_h, t) != nullptr)
      return;
    if (CxxSymbolEntry* e = declaration_in(table_f, t)) {
      // What the declaration needs comes before it.
      CxxTypeDesc* declared = e->decl->type != nullptr ? e->decl->type : t;
      walk_path.push_back(t);
      if (declared->kind == CXX_TYPEDEF)
        collect(cxx_type_target(declared), map, depth + 1);
      else if (declared->kind == CXX_CLASS || declared->kind == CXX_UNION)
        collect_class_contents(declared, map, depth + 1);
      walk_path.pop_back();
      map.add(e, is_tag_kind(t->kind));
      return;
    }
  }
  if (t->kind == CXX_TYPEDEF)
    collect(cxx_type_target(t), map, depth + 1);
  else if (t->kind == CXX_CLASS || t->kind == CXX_UNION)
    collect_class_contents(t, map, depth + 1);
}

std::string declaration_text(CxxDecl* d, int mode, const char* name_text = nullptr, int expand = 0,
                             const char* object = nullptr)
{
  std::string out;
  cxx_decl_to_text(d, out, name_text, mode, expand, 0, "", object);
  return tmpl_trimmed(out);
}

void write_collected(const Collected& map, int mode)
{
  for (const auto& [order, item] : map.by_order) {
    (void)order;
    const auto& [decl, tag] = item;
    if (tag && declaration_in(table_h, decl->type) != nullptr)
      continue;
    const bool whole = tag || (decl->type != nullptr && decl->type->kind == CXX_TEMPLATE);
    const std::string text = whole ? declaration_text(decl, CXX_MODE_PLAIN, nullptr, 1)
                                   : declaration_text(decl, mode == 4 ? CXX_MODE_STUB : CXX_MODE_PLAIN);
    if (text.empty() || text == ";")
      continue;
    analyse_into_h(text);
    tmpl_write_native(text);
  }
}

// --- Sections. ---

bool is_type_name(const CxxDecl* d)
{
  return (d->flags & CXX_FLAG_TYPEDEF) || is_typedef_of_itself(d) || d->name == nullptr;
}

void file_declarations(const std::string& file)
{
  Collected deps;
  std::vector<CxxDecl*> externs;
  cxx_symtab_each(&table_f, CXX_FAMILY_NAMES, [&](CxxSymbolEntry* e) {
    CxxDecl* d = e->decl;
    if (d == nullptr || d->scope_kind != 0 || (d->flags & CXX_FLAG_STATIC) || !belongs(d->origin, file) ||
        is_type_name(d) || d->type == nullptr || d->type->kind == CXX_TEMPLATE)
      return;
    collect(d->type, deps, 0);
    externs.push_back(d);
  });
  write_collected(deps, 0);
  for (CxxDecl* d : externs) {
    if (h_declares_name(d->name))
      continue;
    std::string text = declaration_text(d, CXX_MODE_PROTOTYPE);
    if (text.empty() || text == ";")
      continue;
    if (text.back() != ';')
      text += ";";
    text = "extern " + text;
    analyse_into_h(text);
    tmpl_write_native(text);
  }
}

bool has_methods(CxxTypeDesc* t)
{
  if (t == nullptr || t->data == nullptr || t->kind != CXX_CLASS)
    return false;
  for (CxxMemberNode* m = t->class_data()->first_member; m != nullptr; m = m->next)
    if (m->decl != nullptr && m->decl->name != nullptr && is_function(m->decl))
      return true;
  return false;
}

void setup_contexts()
{
  const TmplRunState& s = tmpl_state();
  cxx_symtab_reset(&table_h, s.class_name.c_str());
  cxx_symtab_reset(&table_u, s.class_name.c_str());
  for (int context : {kContextH, kContextU}) {
    tmpl_pp_start(context, kDefinitions);
    if (!s.std_define.empty())
      analyse_into(context == kContextH ? table_h : table_u,
                   tmpl_pp_text(context, "#include \"" + s.std_define + "\""), "", s.std_define);
  }
}

void analyse_native(const std::string& text)
{
  analyse_into_h(tmpl_pp_text(kContextH, text, tmpl_state().tested_file));
}

void used_header(const std::string& header)
{
  analyse_into(table_h, tmpl_pp_file(kContextH, header), "", header);
  analyse_into(table_u, tmpl_pp_file(kContextU, header), "", header);
}

void inserted_file(const std::string& tested)
{
  analyse_into(table_h, tmpl_pp_file(kContextH, tested), "", tested);
}

void tested_declarations()
{
  const std::string& tested = tmpl_state().tested_file;
  analyse_file_f(tested);
  Collected deps;
  bool titled = false;
  cxx_symtab_each(&table_f, CXX_FAMILY_TAGS, [&](CxxSymbolEntry* e) {
    CxxDecl* d = e->decl;
    if (d == nullptr || d->type == nullptr || !belongs(d->origin, tested) || !has_methods(d->type))
      return;
    if (!titled) {
      tmpl_empty_line();
      tmpl_line(tmpl_word(kTypesTitle));
      tmpl_empty_line();
      titled = true;
    }
    collect(d->type, deps, 0);
  });
  write_collected(deps, 0);
  tmpl_globals_title();
  file_declarations(tested);
}

void integrated_file(const std::string& file)
{
  tmpl_integrated_title(file);
  analyse_file_f(file);
  file_declarations(file);
}

bool private_member(const CxxDecl* d)
{
  if (d->scope_kind == 0 || d->scope == nullptr || d->scope->data == nullptr ||
      d->scope->kind != CXX_CLASS)
    return false;
  for (CxxMemberNode* m = d->scope->class_data()->first_member; m != nullptr; m = m->next)
    if (m->decl == d)
      return (m->access & (CXX_ACCESS_PRIVATE | CXX_ACCESS_PROTECTED)) != 0;
  return false;
}

// The methods of a class to stub: public ones (all with the all-members
// mark) that are not defined inside the class.
void class_stubs(CxxTypeDesc* cls, const std::string& file, std::vector<std::string>& lines,
                 std::set<CxxDecl*>& seen, int depth)
{
  if (cls == nullptr || cls->data == nullptr || cls->kind != CXX_CLASS || depth > kMaxTypeDepth)
    return;
  const CxxClassData* cd = cls->class_data();
  for (CxxMemberNode* m = cd->first_member; m != nullptr; m = m->next) {
    CxxDecl* d = m->decl;
    if (d == nullptr || d->type == nullptr)
      continue;
    if (d->type->kind == CXX_CLASS && d->name == nullptr) {
      class_stubs(d->type, file, lines, seen, depth + 1);
      continue;
    }
    if (!is_function(d) || d->name == nullptr || seen.count(d) != 0)
      continue;
    const bool open = (m->access & CXX_ACCESS_PUBLIC) || cd->unit_is_friend;
    const bool inline_definition = (d->flags & CXX_FLAG_INLINE) && has_body(d);
    if (!open || inline_definition)
      continue;
    seen.insert(d);
    lines.push_back(declaration_text(d, CXX_MODE_STUB));
  }
}

void simulated_stubs(const std::string& file)
{
  analyse_file_f(file);
  tmpl_simulated_title(file);
  Collected deps;
  std::vector<std::string> lines;
  std::set<CxxDecl*> seen;
  cxx_symtab_each(&table_f, CXX_FAMILY_TAGS, [&](CxxSymbolEntry* e) {
    CxxDecl* d = e->decl;
    if (d == nullptr || d->type == nullptr || d->type->kind != CXX_CLASS || !belongs(d->origin, file))
      return;
    std::vector<std::string> methods;
    class_stubs(d->type, file, methods, seen, 0);
    if (methods.empty())
      return;
    collect(d->type, deps, 0);
    lines.insert(lines.end(), methods.begin(), methods.end());
  });
  cxx_symtab_each(&table_f, CXX_FAMILY_NAMES, [&](CxxSymbolEntry* e) {
    CxxDecl* d = e->decl;
    if (d == nullptr || d->type == nullptr || d->scope_kind != 0 || !belongs(d->origin, file) ||
        is_type_name(d) || d->type->kind == CXX_TEMPLATE)
      return;
    if (is_function(d)) {
      if (!has_body(d))
        return;
      collect(d->type, deps, 0);
      lines.push_back(declaration_text(d, CXX_MODE_STUB));
    } else {
      CxxSymbolEntry* in_h = cxx_lookup_symbol(d->name, &table_h, nullptr);
      if ((in_h != nullptr && !(in_h->decl->flags & CXX_FLAG_EXTERN)) || private_member(d))
        return;
      collect(d->type, deps, 0);
      lines.push_back(declaration_text(d, CXX_MODE_PLAIN));
    }
  });
  write_collected(deps, 0);
  tmpl_write_file_stubs(file, lines);
}

void file_environment(const std::string& file, bool statics)
{
  analyse_file_f(file);
  bool named_object = false;
  std::vector<std::string> lines;
  cxx_symtab_each(&table_f, CXX_FAMILY_NAMES, [&](CxxSymbolEntry* e) {
    CxxDecl* d = e->decl;
    if (d == nullptr || d->name == nullptr || d->type == nullptr || d->scope_kind != 0 ||
        !belongs(d->origin, file) || is_function(d) || d->type->kind == CXX_TEMPLATE || is_type_name(d))
      return;
    if ((d->flags & CXX_FLAG_STATIC) && !statics)
      return;
    named_object = true;
    if (!cxx_type_is_const(d->type))
      write_var(lines, d, "  ", "", 0);
  });
  if (named_object)
    tmpl_write_file_environment(file, lines);
}

// The service name made unique: "_2", "_3" ... after a name already written.
std::string service_header(const std::string& name)
{
  std::string unique = name;
  for (int n = 2; service_names.count(unique) != 0; ++n)
    unique = name + "_" + std::to_string(n);
  service_names.insert(unique);
  tmpl_write_service_header(unique, unique, tmpl_extern_word());
  return unique;
}

void service_parameters(CxxDecl* d, const std::string& service, TmplServiceBody& body,
                        std::vector<CxxDecl*>& parameters)
{
  const CxxFunctionDetails* det = details_of(d);
  for (CxxParamNode* p = det != nullptr ? det->first_param : nullptr; p != nullptr; p = p->next) {
    if (p->decl == nullptr || p->decl->name == nullptr || p->decl->type == nullptr ||
        p->decl->type->kind == CXX_ELLIPSIS)
      continue;
    const std::string text = declaration_text(p->decl, CXX_MODE_VARIABLE);
    analyse_into_h(text, service);
    body.parameters.push_back(text);
    parameters.push_back(p->decl);
  }
}

void function_service(CxxDecl* d)
{
  const CxxScopeRef scope{d->scope_kind, d->scope};
  const std::string service = service_header(identifier_form(d->name, &scope));
  TmplServiceBody body;
  std::vector<CxxDecl*> parameters;
  service_parameters(d, service, body, parameters);
  const std::string ret = declaration_text(d, CXX_MODE_RETURN_VALUE, service.c_str());
  if (!ret.empty() && ret != ";") {
    analyse_into_h(ret, service);
    body.return_declaration = ret;
  }
  for (CxxDecl* p : parameters)
    write_var(body.environment, p, "    ", service, 7);
  write_var(body.environment, d, "    ", service, 1);
  body.calls.push_back(declaration_text(d, CXX_MODE_CALL, service.c_str()));
  tmpl_write_service_body(service, body);
}

// The object pointer of a destructor is named as the constructor's
// (pt_C for both): the "~" is dropped from the name.
std::string destructor_pointer(std::string text, const char* name)
{
  const std::string from = "pt_" + identifier_form(name, nullptr);
  const std::string to = "pt_" + identifier_form(name + 1, nullptr);
  const std::size_t at = text.find(from);
  if (at != std::string::npos)
    text.replace(at, from.size(), to);
  return text;
}

bool template_in_tested(CxxTypeDesc* cls)
{
  return cls->data != nullptr && cls->class_data()->template_relation == 1 && cls->origin != nullptr &&
         cls->origin->kind == CXX_TEMPLATE && cls->origin->data != nullptr &&
         belongs(cls->origin->template_data()->decl_file, tmpl_state().tested_file);
}

void class_services(CxxTypeDesc* cls, int depth)
{
  if (cls == nullptr || cls->data == nullptr || depth > kMaxTypeDepth)
    return;
  const bool is_class = cls->kind == CXX_CLASS;
  CxxMemberNode* first = is_class ? cls->class_data()->first_member : cls->union_data()->first_member;
  const int all_members = is_class ? cls->class_data()->unit_is_friend : cls->union_data()->unit_is_friend;
  const bool in_namespace = is_class && cls->class_data()->class_key == 3;
  const bool instance_methods = template_in_tested(cls);
  const std::string& tested = tmpl_state().tested_file;
  std::set<std::string> written;
  for (CxxMemberNode* m = first; m != nullptr; m = m->next) {
    CxxDecl* d = m->decl;
    if (d == nullptr || d->type == nullptr)
      continue;
    if ((d->type->kind == CXX_CLASS || d->type->kind == CXX_UNION) && d->type->scope == cls &&
        (d->name == nullptr || d->name == cxx_tag_name(d->type))) {
      class_services(d->type, depth + 1);
      continue;
    }
    if (!is_function(d) || d->name == nullptr || m->is_access_decl)
      continue;
    if ((m->access & (CXX_ACCESS_PRIVATE | CXX_ACCESS_PROTECTED)) && !all_members)
      continue;
    if (m->access & CXX_ACCESS_INHERITED)
      continue;
    // Functions defined inside a namespace block are not inline methods.
    if ((d->flags & CXX_FLAG_INLINE) && has_body(d) && !instance_methods && !in_namespace)
      continue;
    if (!has_body(d) || (!instance_methods && !belongs(d->origin, tested)))
      continue;
    // A namespace function declared, then defined, is one member twice.
    if (!written.insert(declaration_text(d, CXX_MODE_PROTOTYPE)).second)
      continue;
    const CxxScopeRef scope{1, cls};
    const std::string service = service_header(identifier_form(d->name, &scope));
    const bool destructor = d->name[0] == '~';
    const bool constructor = !destructor && cxx_tag_name(cls) != nullptr &&
                             std::string(d->name) == cxx_tag_name(cls);
    TmplServiceBody body;
    std::vector<CxxDecl*> parameters;
    service_parameters(d, service, body, parameters);
    std::string ret = constructor || destructor
                          ? declaration_text(d, CXX_MODE_OBJECT_POINTER, service.c_str())
                          : declaration_text(d, CXX_MODE_RETURN_VALUE, service.c_str());
    if (destructor)
      ret = destructor_pointer(ret, d->name);
    if (!ret.empty() && ret != ";") {
      analyse_into_h(ret, service);
      body.return_declaration = ret;
    }
    // The class named from file scope, and its instance named after it.
    std::string qualified, instance;
    const CxxScopeRef outer{cls->scope_kind, cls->scope};
    cxx_mangle_operator_name(qualified, cxx_tag_name(cls), &outer, "::", 1);
    qualified = tmpl_trimmed(qualified);
    cxx_mangle_operator_name(instance, nullptr, &scope, "_", 0);
    instance = identifier_of(instance) + "_instance";
    CxxDecl* instance_decl = nullptr;
    if (!in_namespace) {
      if (!constructor && !destructor) {
        body.instance_declaration = qualified + " " + instance + ";";
        analyse_into_h(body.instance_declaration);
        CxxSymbolEntry* e = cxx_lookup_symbol(instance.c_str(), &table_h, nullptr);
        instance_decl = e != nullptr ? e->decl : nullptr;
      }
      body.blank_line = true;
    } else {
      body.blank_line = false;
    }
    for (CxxDecl* p : parameters)
      write_var(body.environment, p, "    ", service, 7);
    write_var(body.environment, d, "    ", service, constructor || destructor ? 5 : 1);
    if (instance_decl != nullptr)
      write_var(body.environment, instance_decl, "    ", service, 0);
    if (in_namespace)
      body.calls.push_back("using namespace " + qualified + ";");
    if (constructor)
      body.calls.push_back(declaration_text(d, CXX_MODE_CREATE, service.c_str()));
    else if (destructor)
      body.calls.push_back(destructor_pointer(declaration_text(d, CXX_MODE_DELETE, service.c_str()), d->name));
    else
      body.calls.push_back(declaration_text(d, CXX_MODE_CALL, service.c_str(), 0,
                                            in_namespace ? nullptr : instance.c_str()));
    tmpl_write_service_body(service, body);
  }
}

void services()
{
  const TmplRunState& s = tmpl_state();
  analyse_file_f(s.tested_file);
  std::vector<CxxDecl*> functions;
  std::set<CxxDecl*> seen;
  cxx_symtab_each(&table_f, CXX_FAMILY_NAMES, [&](CxxSymbolEntry* e) {
    CxxDecl* d = e->decl;
    if (d == nullptr || d->name == nullptr || d->scope_kind != 0 || !is_function(d) || !has_body(d) ||
        !belongs(d->origin, s.tested_file) || ((d->flags & CXX_FLAG_STATIC) && !s.insert) ||
        !seen.insert(d).second)
      return;
    functions.push_back(d);
  });
  for (CxxDecl* d : functions)
    function_service(d);
  std::vector<CxxTypeDesc*> classes;
  cxx_symtab_each(&table_f, CXX_FAMILY_TAGS, [&](CxxSymbolEntry* e) {
    CxxDecl* d = e->decl;
    if (d == nullptr || d->type == nullptr || d->type->scope_kind != 0 ||
        (d->type->kind != CXX_CLASS && d->type->kind != CXX_UNION))
      return;
    classes.push_back(d->type);
  });
  for (CxxTypeDesc* cls : classes)
    class_services(cls, 0);
}

// The symbol-table listing: a header, then each type and declaration of
// table H as one line of C++ text.
void symbol_listing(const std::string& command_echo)
{
  const TmplRunState& s = tmpl_state();
  analyse_file_f(s.tested_file);
  std::vector<std::string> names;
  cxx_symtab_each(&table_f, CXX_FAMILY_NAMES, [&](CxxSymbolEntry* e) {
    CxxDecl* d = e->decl;
    if (d != nullptr && d->name != nullptr && is_function(d) && has_body(d) &&
        !(d->flags & CXX_FLAG_STATIC) && belongs(d->origin, s.tested_file))
      names.push_back(d->name);
  });
  const std::string list = tmpl_function_list(names);
  std::string date;
  date_now_text(date);
  FILE* out = nullptr;
  tmpl_open_file(s.symbtab, out, 1);
  auto write = [&](const std::string& text) { tmpl_write_line(s.symbtab, out, text); };
  write("// " + tmpl_tool_title("C++") + " " + TMPL_VERSION);
  write("// command: " + command_echo);
  write("// date: " + date);
  write("// services: " + list);
  for (int family : {CXX_FAMILY_TAGS, CXX_FAMILY_NAMES}) {
    std::vector<CxxSymbolEntry*> entries;
    cxx_symtab_each(&table_h, family, [&entries](CxxSymbolEntry* e) { entries.push_back(e); });
    std::stable_sort(entries.begin(), entries.end(),
                     [](const CxxSymbolEntry* a, const CxxSymbolEntry* b) { return a->ordinal < b->ordinal; });
    for (CxxSymbolEntry* e : entries) {
      CxxDecl* d = e->decl;
      if (d == nullptr || d->type == nullptr)
        continue;
      std::string text;
      cxx_decl_to_text(d, text, d->name, is_function(d) ? CXX_MODE_PROTOTYPE : CXX_MODE_PLAIN,
                       family == CXX_FAMILY_TAGS ? 1 : 0, 1, "", "");
      for (char& c : text)
        if (c == '\n' || c == '\t')
          c = ' ';
      std::string collapsed;
      str_collapse_blanks(text, collapsed, 0);
      text = tmpl_trimmed(collapsed);
      if (!text.empty() && text != ";")
        write(text);
    }
  }
  tmpl_close_file(s.symbtab, out, 0);
}

void finish_contexts()
{
  release_f();
  tmpl_pp_finish(kContextU);
  tmpl_pp_finish(kContextH);
}

}  // namespace

const TmplLanguage& tmpl_cxx_language()
{
  static const TmplLanguage language = {
      TMPL_KIND_CPP,   setup_contexts,  analyse_native,  used_header,      inserted_file,
      tested_declarations, integrated_file, simulated_stubs, nullptr,      file_environment,
      services,        symbol_listing,  finish_contexts, true,
  };
  return language;
}

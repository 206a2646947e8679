// The C template generator's sections: the C analyser reads the tested,
// integrated and simulated files; structured variables are flattened into
// their members, the functions that the code under test calls without a
// definition are stubbed, and one service is written for each function of
// the tested file (or the one -SERVICE names).
#include "templates/cc/tmpl_c.h"

#include "analysis/c/cana_decl.h"
#include "analysis/c/cana_expr.h"
#include "analysis/c/cana_symtab.h"
#include "analysis/c/cana_text.h"
#include "foundation/files_settings.h"
#include "foundation/textlib.h"
#include "templates/cc/tmpl_cc.h"
#include "templates/cc/tmpl_words.h"
#include "templates/core/tmpl.h"
#include "templates/core/tmpl_files.h"
#include "templates/core/tmpl_script.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <unordered_map>

namespace {

// H: what the script includes; U: the used headers once more; F: one file at a time.
CanaSymbolTable table_h{}, table_u{}, table_f{};
constexpr int kContextH = 0;
constexpr int kContextU = 1;
constexpr int kContextF = 2;

// Service names written so far (upper-cased) and the running counter.
std::set<std::string> service_names;
int service_counter = 0;

const TmplText kUnitStubsTitle = {"-- DECLARATIONS DES MUETS DES UNITES TESTEES OU INTEGREES", nullptr,
                                  "-- STUB DECLARATIONS OF THE TESTED OR INTEGRATED UNITS"};
const TmplText kNoPrototypeFile = {"pas de fichier de prototype", nullptr, "no prototype file"};
const TmplText kNoPrototype = {"pas de prototype", nullptr, "no prototype"};

// Deeper nesting of types than this is not walked further (a guard against
// descriptors that lead back to themselves).
constexpr int kMaxTypeDepth = 200;


// --- Analysis. ---

void parse_into(CanaSymbolTable& table, const std::string& text, const std::string& owner,
                const std::string& source)
{
  cana_parse_declarations(text.c_str(), &table, owner.c_str(), source.c_str(), 0,
                          tmpl_analysis_message, 0);
}

// The declarations "extern ..." written inside function bodies (brace depth 1).
std::string block_externs(const std::string& text)
{
  std::string found;
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"' || c == '\'') {
      for (++i; i < text.size() && text[i] != c; ++i)
        if (text[i] == '\\')
          ++i;
    } else if (c == '{') {
      ++depth;
    } else if (c == '}') {
      --depth;
    } else if (depth == 1 && text.compare(i, 6, "extern") == 0 &&
               (i == 0 || !cana_is_ident_char(text[i - 1])) &&
               (i + 6 >= text.size() || !cana_is_ident_char(text[i + 6]))) {
      const std::size_t end = text.find(';', i);
      if (end == std::string::npos)
        break;
      found += text.substr(i, end + 1 - i) + "\n";
      i = end;
    } else if (cana_is_ident_char(c)) {
      while (i + 1 < text.size() && cana_is_ident_char(text[i + 1]))
        ++i;
    }
  }
  return found;
}

// The file table F holds now (empty when none): the sections that read
// the same file in turn share one analysis of it.
std::string file_in_f;

void release_f()
{
  if (file_in_f.empty())
    return;
  tmpl_pp_finish(kContextF);
  cana_symtab_free(&table_f);
  file_in_f.clear();
}

// Preprocesses a file in the context of F and analyses it into F; names
// used by the code are recorded when asked.
void analyse_file_f(const std::string& file, bool record)
{
  if (!file_in_f.empty() && file_in_f == file + (record ? "+" : "-"))
    return;
  release_f();
  file_in_f = file + (record ? "+" : "-");
  tmpl_pp_start(kContextF, {});
  const std::string text = tmpl_pp_file(kContextF, file);
  cana_settings().recording = record ? 1 : 0;
  const std::string externs = block_externs(text);
  if (!externs.empty())
    parse_into(table_f, externs, "", file);
  parse_into(table_f, text, "", file);
  cana_settings().recording = 0;
}

// Analyses a declaration text into H (written to the script right after).
void analyse_into_h(const std::string& text, const std::string& owner = "")
{
  parse_into(table_h, text, owner, tmpl_script().name);
}

// --- Queries. ---

// The type a typedef name stands for; a tag referred to by name, with its
// members: the declarations of the file in F (then those of H) complete them.
CanaTypeDesc* named_type(CanaTypeDesc* t)
{
  if (t == nullptr || t->kind != CANA_TYPEDEF || t->typedefData() == nullptr)
    return nullptr;
  if (t->typedefData()->named != nullptr)
    return t->typedefData()->named;
  for (const CanaSymbolTable* table : {&table_f, &table_h}) {
    CanaTypeDesc* declared = cana_declared_type(t, table);
    if (declared != nullptr && declared != t && declared->kind == CANA_TYPEDEF &&
        declared->typedefData() != nullptr && declared->typedefData()->named != nullptr)
      return declared->typedefData()->named;
  }
  return nullptr;
}

CanaTypeDesc* complete(CanaTypeDesc* t)
{
  if (t == nullptr || t->data == nullptr)
    return t;
  const bool empty_tag = ((t->kind == CANA_STRUCT || t->kind == CANA_UNION) && t->structData()->first == nullptr) ||
                         (t->kind == CANA_ENUM && t->enumData()->first == nullptr);
  if (!empty_tag)
    return t;
  for (const CanaSymbolTable* table : {&table_f, &table_h})
    if (CanaTypeDesc* declared = cana_declared_type(t, table))
      return declared;
  return t;
}

CanaTypeDesc* resolve(CanaTypeDesc* t)
{
  for (int guard = 0; t != nullptr && guard < kMaxTypeDepth; ++guard) {
    if (t->kind == CANA_TYPEDEF && named_type(t) != nullptr)
      t = named_type(t);
    else if (t->kind == CANA_QUALIFIER && t->qualifier() != nullptr && t->qualifier()->qualified != nullptr)
      t = t->qualifier()->qualified;
    else
      break;
  }
  return complete(t);
}

bool is_function(const CanaDecl* d) { return d->type != nullptr && resolve(d->type)->kind == CANA_FUNCTION; }

bool has_body(const CanaDecl* d)
{
  CanaTypeDesc* t = resolve(d->type);
  return t != nullptr && t->kind == CANA_FUNCTION && t->functionData() != nullptr &&
         t->functionData()->attributes != 0;
}

bool is_inline(const CanaDecl* d)
{
  for (CanaTypeDesc* t = d->type; t != nullptr && t->kind == CANA_QUALIFIER; t = t->qualifier()->qualified)
    if (t->qualifier()->word != nullptr && std::string(t->qualifier()->word).find("inline") != std::string::npos)
      return true;
  return false;
}

bool is_typedef_of_itself(const CanaDecl* d)
{
  return d->type != nullptr && d->type->kind == CANA_TYPEDEF && d->type->typedefData() != nullptr &&
         d->type->typedefData()->name == d->name;
}

bool is_static(const CanaDecl* d) { return (d->storage & CANA_STATIC) != 0; }

const char* tag_of(const CanaTypeDesc* t)
{
  if (t == nullptr || t->data == nullptr)
    return nullptr;
  if (t->kind == CANA_STRUCT || t->kind == CANA_UNION)
    return t->structData()->tag;
  if (t->kind == CANA_ENUM)
    return t->enumData()->tag;
  return nullptr;
}

bool belongs(const CanaDecl* d, const std::string& file) { return tmpl_same_file_c(d->unit, file); }

// A declaration that H holds for this name, other than an extern one.
bool h_declares(const char* name, bool extern_counts)
{
  if (name == nullptr)
    return false;
  CanaLink* l = cana_lookup_symbol(name, &table_h, nullptr);
  if (l == nullptr || l->decl == nullptr)
    return false;
  return extern_counts || (l->decl->storage & CANA_EXTERN) == 0;
}

// The register's entry of a name. The register only grows at its head, so
// the index takes in the entries added since the last lookup.
CanaUsedName* register_entry(const char* name)
{
  static std::unordered_map<std::string, CanaUsedName*> index;
  static CanaUsedName* indexed_head = nullptr;
  if (name == nullptr)
    return nullptr;
  CanaUsedName* head = cana_used_names();
  for (CanaUsedName* u = head; u != nullptr && u != indexed_head; u = u->next)
    if (u->name != nullptr)
      index.emplace(u->name, u);
  indexed_head = head;
  const auto found = index.find(name);
  return found == index.end() ? nullptr : found->second;
}

// An entry with the used mark; it becomes handled.
bool listed_as_used(const char* name)
{
  CanaUsedName* u = register_entry(name);
  if (u == nullptr || !u->seen)
    return false;
  u->defined = 1;
  return true;
}

template <class F> void each_link(CanaBucket* buckets, F f)
{
  for (int b = 0; b < 100; ++b)
    for (CanaLink* n = buckets[b].head; n != nullptr; n = n->next)
      if (n->decl != nullptr)
        f(n->decl);
}

// --- Declaration texts. ---

// A declaration in one of the text forms, without storage word and initialiser.
std::string entry_text(CanaDecl* d, int mode, const char* ret_name = nullptr, bool expand = false)
{
  std::string out;
  cana_entry_to_text(d, out, ret_name, mode, expand, "");
  return tmpl_trimmed(out);
}

// A declaration with its ";" (and initialiser), as cana writes it in a mode.
std::string decl_text(CanaDecl* d, int mode, const char* ret_name = nullptr, bool expand = false)
{
  std::string out;
  cana_decl_to_text(d, out, ret_name, mode, expand, false, "");
  return tmpl_trimmed(out);
}

// --- Default values and variable lines. ---

std::string value_of(CanaTypeDesc* type, std::string& word_out, int mode, int depth);

std::string members_value(CanaTypeDesc* t, int depth, bool first_only)
{
  CanaStructData* sd = t->structData();
  if (sd == nullptr || sd->first == nullptr)
    return "0";
  std::string text = "{ ";
  bool first = true;
  for (CanaMember* m = sd->first; m != nullptr; m = m->next) {
    if (m->decl == nullptr || m->decl->name == nullptr)
      continue;
    std::string w;
    if (!first)
      text += ", ";
    text += std::string(m->decl->name) + " => " + value_of(m->decl->type, w, 0, depth + 1);
    first = false;
    if (first_only)
      break;
  }
  return first ? "0" : text + " }";
}

bool is_char_type(CanaTypeDesc* t)
{
  t = resolve(t);
  return t != nullptr && t->kind == CANA_INTEGRAL && t->intData() != nullptr && t->intData()->charFlag;
}

std::string value_of(CanaTypeDesc* type, std::string& word_out, int mode, int depth)
{
  word_out = "VAR";
  if (type == nullptr || depth > kMaxTypeDepth)
    return "0";
  type = complete(type);
  switch (type->kind) {
  case CANA_INTEGRAL: return "0";
  case CANA_FLOATING: return "0.0";
  case CANA_POINTER: {
    CanaTypeDesc* pointee = type->box() != nullptr ? type->box()->pointee : nullptr;
    return is_char_type(pointee) ? "\"\"" : "NIL";
  }
  case CANA_ARRAY: {
    CanaTypeDesc* element = type->arrayData() != nullptr ? type->arrayData()->element : nullptr;
    if (is_char_type(element))
      return "\"\"";
    std::string w;
    word_out = tmpl_word(TMPL_ARRAY_WORD);
    return "{ " + tmpl_word(TMPL_OTHERS_WORD) + " => " + value_of(element, w, 0, depth + 1) + " }";
  }
  case CANA_ENUM: {
    const CanaEnumData* ed = type->enumData();
    return ed != nullptr && ed->first != nullptr && ed->first->name != nullptr ? ed->first->name : "0";
  }
  case CANA_UNION: return members_value(type, depth, true);
  case CANA_STRUCT:
    word_out = "STRUCTURE";
    return members_value(type, depth, false);
  case CANA_TYPEDEF: return value_of(named_type(type), word_out, mode, depth + 1);
  case CANA_QUALIFIER:
    return value_of(type->qualifier() != nullptr ? type->qualifier()->qualified : nullptr, word_out, mode,
                    depth + 1);
  case CANA_FUNCTION:
    if (mode == 1 && type->functionData() != nullptr)
      return value_of(type->functionData()->ret, word_out, 0, depth + 1);
    return "NIL";
  default: return "0";
  }
}

void emit_line(std::vector<std::string>& out, const std::string& line)
{
  for (const std::string& piece : tmpl_split_long_line(line))
    out.push_back(piece);
}

// The lines of one variable: a struct is written member by member under
// its name and ".", a union by its first member; a typedef name is one line.
void var_lines(std::vector<std::string>& out, CanaTypeDesc* type, const std::string& name,
               const std::string& indent, int mode, int depth)
{
  CanaTypeDesc* t = type;
  while (t != nullptr && t->kind == CANA_QUALIFIER && t->qualifier() != nullptr)
    t = t->qualifier()->qualified;
  t = complete(t);
  if (depth <= kMaxTypeDepth && t != nullptr && (t->kind == CANA_STRUCT || t->kind == CANA_UNION) &&
      t->structData() != nullptr && t->structData()->first != nullptr) {
    for (CanaMember* m = t->structData()->first; m != nullptr; m = m->next) {
      if (m->decl == nullptr || m->decl->name == nullptr)
        continue;
      var_lines(out, m->decl->type, name + "." + m->decl->name, indent, 0, depth + 1);
      if (t->kind == CANA_UNION)
        break;
    }
    return;
  }
  std::string w;
  const std::string value = value_of(type, w, mode, 0);
  emit_line(out, tmpl_var_line(indent, w, name, value));
}

// The variable lines of a declaration in a mode (0 environment, 1 return, 7 parameter).
void write_var_c(std::vector<std::string>& out, CanaDecl* d, const std::string& indent,
                 const std::string& service, int mode)
{
  if (d == nullptr)
    return;
  if (mode == 1) {
    CanaTypeDesc* fn = resolve(d->type);
    CanaTypeDesc* ret = fn != nullptr && fn->kind == CANA_FUNCTION ? fn->functionData()->ret : nullptr;
    CanaTypeDesc* r = resolve(ret);
    if (r == nullptr || r->kind == CANA_VOID)
      return;
    var_lines(out, ret, "ret_" + service, indent, 0, 0);
    return;
  }
  if (d->name == nullptr)
    return;
  CanaTypeDesc* type = d->type;
  if (mode == 7) {
    CanaTypeDesc* r = resolve(type);
    if (r != nullptr && r->kind == CANA_POINTER && !cana_type_is_char_string(r)) {
      CanaTypeDesc* pointee = r->box() != nullptr ? r->box()->pointee : nullptr;
      CanaTypeDesc* p = resolve(pointee);
      if (p != nullptr && p->kind != CANA_FUNCTION && p->kind != CANA_ARRAY && p->kind != CANA_VOID)
        type = pointee;
    }
  }
  var_lines(out, type, d->name, indent, mode, 0);
}

// --- Type declarations. ---

std::vector<CanaTypeDesc*> walk_path;

bool on_path(CanaTypeDesc* t)
{
  for (CanaTypeDesc* p : walk_path)
    if (p == t)
      return true;
  return false;
}

void write_decl_line(const std::string& text)
{
  analyse_into_h(text);
  tmpl_write_native(text);
}

CanaDecl* f_tag(const CanaTypeDesc* t)
{
  const char* tag = tag_of(t);
  if (tag == nullptr)
    return nullptr;
  CanaLink* l = cana_lookup_tag(tag, &table_f, t->kind);
  return l != nullptr ? l->decl : nullptr;
}

void write_type_decls(CanaTypeDesc* type, int depth);

void visit_members(CanaTypeDesc* t, int depth)
{
  walk_path.push_back(t);
  for (CanaMember* m = t->structData()->first; m != nullptr; m = m->next)
    if (m->decl != nullptr)
      write_type_decls(m->decl->type, depth + 1);
  walk_path.pop_back();
}

void write_type_decls(CanaTypeDesc* t, int depth)
{
  if (t == nullptr || depth > kMaxTypeDepth)
    return;
  switch (t->kind) {
  case CANA_POINTER:
    write_type_decls(t->box() != nullptr ? t->box()->pointee : nullptr, depth + 1);
    return;
  case CANA_ARRAY:
    write_type_decls(t->arrayData() != nullptr ? t->arrayData()->element : nullptr, depth + 1);
    return;
  case CANA_QUALIFIER:
    write_type_decls(t->qualifier() != nullptr ? t->qualifier()->qualified : nullptr, depth + 1);
    return;
  case CANA_FUNCTION:
    if (t->functionData() != nullptr) {
      write_type_decls(t->functionData()->ret, depth + 1);
      for (CanaParam* p = t->functionData()->first; p != nullptr; p = p->next)
        if (p->decl != nullptr)
          write_type_decls(p->decl->type, depth + 1);
    }
    return;
  case CANA_STRUCT:
  case CANA_UNION: {
    const char* tag = tag_of(t);
    if (tag == nullptr) {
      if (t->structData() != nullptr && !on_path(t))
        visit_members(t, depth);
      return;
    }
    if (cana_lookup_tag(tag, &table_h, t->kind) != nullptr)
      return;
    const std::string head = std::string(t->kind == CANA_STRUCT ? "struct " : "union ") + tag;
    CanaDecl* declared = f_tag(t);
    CanaTypeDesc* full = declared != nullptr ? declared->type : nullptr;
    if (on_path(t) || (full != nullptr && on_path(full))) {
      write_decl_line(head + ";");
      return;
    }
    if (full == nullptr || full->structData() == nullptr || full->structData()->first == nullptr)
      return;
    visit_members(full, depth);
    if (cana_lookup_tag(tag, &table_h, t->kind) == nullptr)
      write_decl_line(decl_text(declared, 0, nullptr, true));
    return;
  }
  case CANA_ENUM: {
    const char* tag = tag_of(t);
    if (tag == nullptr || cana_lookup_tag(tag, &table_h, CANA_ENUM) != nullptr)
      return;
    CanaDecl* declared = f_tag(t);
    if (declared != nullptr)
      write_decl_line(decl_text(declared, 0, nullptr, true));
    return;
  }
  case CANA_TYPEDEF: {
    const char* name = t->typedefData() != nullptr ? t->typedefData()->name : nullptr;
    if (name == nullptr || h_declares(name, true))
      return;
    CanaLink* l = cana_lookup_symbol(name, &table_f, nullptr);
    if (l == nullptr || l->decl == nullptr)
      return;
    write_type_decls(l->decl->type->typedefData() != nullptr ? l->decl->type->typedefData()->named : nullptr,
                     depth + 1);
    if (!h_declares(name, true))
      write_decl_line(decl_text(l->decl, 0));
    return;
  }
  default: return;
  }
}

// --- Sections. ---

// Type declarations, then extern declarations of what the code uses and H lacks.
void file_declarations(const std::string& file)
{
  auto each = [&file](CanaDecl* d) {
    if (is_static(d) || !belongs(d, file))
      return;
    write_type_decls(d->type, 0);
    if (d->name == nullptr || is_typedef_of_itself(d))
      return;
    CanaUsedName* entry = register_entry(d->name);
    if (entry == nullptr)
      return;
    if (!is_function(d) && (d->storage & CANA_EXTERN) == 0)
      entry->defined = 1;
    if (cana_type_is_const(d->type) || h_declares(d->name, true))
      return;
    const std::string text = "extern " + entry_text(d, 3) + ";";
    analyse_into_h(text);
    tmpl_write_native(text);
  };
  each_link(table_f.tags, each);
  each_link(table_f.symbols, each);
}

void setup_contexts()
{
  const TmplRunState& s = tmpl_state();
  cana_settings().language = s.language;
  cana_settings().prototypes = s.restrictions[TMPL_KR] ? 0 : 1;
  // Declarations read from these folders are the system's, never stubbed.
  for (const char* dir : {"/usr/include/", "/usr/local/include/", "/usr/lib/gcc/"})
    cana_add_system_prefix(dir);
  for (const char* variable : {"DVUTGT", "DVLTGT"})
    if (const char* target = std::getenv(variable))
      cana_add_system_prefix((std::string(target) + "/lib/").c_str());
  cana_symtab_free(&table_h);
  cana_symtab_free(&table_u);
  for (int context : {kContextH, kContextU}) {
    tmpl_pp_start(context, {});
    if (!s.std_define.empty()) {
      const std::string text = tmpl_pp_text(context, "#include \"" + s.std_define + "\"");
      parse_into(context == kContextH ? table_h : table_u, text, "", s.std_define);
    }
  }
}

void analyse_native(const std::string& text)
{
  analyse_into_h(tmpl_pp_text(kContextH, text, tmpl_state().tested_file));
}

void used_header(const std::string& header)
{
  parse_into(table_h, tmpl_pp_file(kContextH, header), "", header);
  parse_into(table_u, tmpl_pp_file(kContextU, header), "", header);
  // The functions of a used header are the header's business: never stubbed.
  cana_settings().recording = 1;
  each_link(table_u.symbols, [](CanaDecl* d) {
    if (d->name != nullptr && is_function(d))
      cana_record_defined(d->name);
  });
  cana_settings().recording = 0;
}

void inserted_file(const std::string& tested)
{
  cana_settings().recording = 1;
  parse_into(table_h, tmpl_pp_file(kContextH, tested), "", tested);
  cana_settings().recording = 0;
}

void tested_declarations()
{
  const std::string& tested = tmpl_state().tested_file;
  analyse_file_f(tested, true);
  tmpl_globals_title();
  file_declarations(tested);
}

void integrated_file(const std::string& file)
{
  tmpl_integrated_title(file);
  analyse_file_f(file, true);
  file_declarations(file);
}

bool same_base(const char* declaring, const std::string& file)
{
  if (declaring == nullptr)
    return false;
  return tmpl_same_name(tmpl_base_name(declaring), tmpl_base_name(file));
}

void simulated_stubs(const std::string& file)
{
  analyse_file_f(file, false);
  tmpl_simulated_title(file);
  std::vector<CanaDecl*> stubbed;
  each_link(table_f.symbols, [&](CanaDecl* d) {
    if (!same_base(d->unit, file) || d->name == nullptr || is_typedef_of_itself(d))
      return;
    if (is_function(d)) {
      if (!has_body(d) || !listed_as_used(d->name))
        return;
      write_type_decls(resolve(d->type), 0);
      stubbed.push_back(d);
    } else if (!h_declares(d->name, false) && d->type != nullptr && d->type->kind != CANA_TYPEDEF) {
      if (!listed_as_used(d->name))
        return;
      write_type_decls(d->type, 0);
      stubbed.push_back(d);
    }
  });
  std::vector<std::string> texts;
  for (CanaDecl* d : stubbed)
    texts.push_back(decl_text(d, is_function(d) ? 4 : 0));
  tmpl_write_file_stubs(file, texts);
}

void unit_stubs()
{
  const TmplRunState& s = tmpl_state();
  std::vector<CanaUsedName*> entries;
  for (CanaUsedName* u = cana_used_names(); u != nullptr; u = u->next)
    entries.push_back(u);
  // The register is kept newest first; the stubs follow the order of the code.
  std::reverse(entries.begin(), entries.end());
  auto handled = [&s](const CanaUsedName* u) {
    return u->defined || (s.insert && u->source != nullptr && tmpl_same_file_c(u->source, s.tested_file));
  };
  bool wanted = false;
  for (const CanaUsedName* u : entries)
    if (!handled(u) && (u->call || u->declText != nullptr))
      wanted = true;
  if (!wanted)
    return;
  tmpl_title_block(tmpl_word(kUnitStubsTitle));
  auto located = [](const CanaUsedName* u) {
    return std::string(u->declText) + " /* " +
           (u->source != nullptr ? std::string(u->source) : tmpl_word(kNoPrototypeFile)) + " */";
  };
  bool first = true;
  for (CanaUsedName* u : entries) {
    if (handled(u) || u->call || u->declText == nullptr)
      continue;
    if (first)
      tmpl_empty_line();
    first = false;
    tmpl_line(located(u));
    u->defined = 1;
  }
  bool header = false;
  for (CanaUsedName* u : entries) {
    if (handled(u) || !u->call)
      continue;
    if (!header) {
      tmpl_empty_line();
      tmpl_stub_block_open(tmpl_unit_word(s.tested_file, false));
      header = true;
    }
    if (u->declText != nullptr)
      tmpl_line(located(u));
    else
      tmpl_line(std::string("    #void ") + u->name + "(); /* " + tmpl_word(kNoPrototype) + " */");
    u->defined = 1;
  }
  if (header)
    tmpl_stub_block_close();
  tmpl_empty_line();
}

void file_environment(const std::string& file, bool statics)
{
  analyse_file_f(file, true);
  bool named_object = false;
  std::vector<std::string> lines;
  each_link(table_f.symbols, [&](CanaDecl* d) {
    if (d->name == nullptr || !belongs(d, file) || is_function(d) || is_typedef_of_itself(d) ||
        (d->type != nullptr && d->type->kind == CANA_TYPEDEF && (d->storage & CANA_TYPEDEF_CLASS)))
      return;
    if (is_static(d) && !statics)
      return;
    named_object = true;
    if (cana_type_is_const(d->type) || !listed_as_used(d->name))
      return;
    write_var_c(lines, d, "  ", "", 0);
  });
  if (named_object)
    tmpl_write_file_environment(file, lines);
}

std::string unique_service_name(const std::string& name)
{
  ++service_counter;
  std::string upper = name;
  str_to_upper(upper);
  if (service_names.count(upper) != 0)
    return std::to_string(service_counter) + "_" + name;
  service_names.insert(upper);
  return name;
}

void write_service(CanaDecl* d)
{
  const std::string name = d->name;
  const bool inline_function = is_inline(d);
  const std::string service = unique_service_name(name);
  tmpl_write_service_header(name, service, inline_function ? "inline" : tmpl_extern_word());
  TmplServiceBody body;
  CanaTypeDesc* fn = resolve(d->type);
  std::vector<CanaDecl*> parameters;
  for (CanaParam* p = fn->functionData()->first; p != nullptr; p = p->next)
    if (p->decl != nullptr && p->decl->name != nullptr)
      parameters.push_back(p->decl);
  for (CanaDecl* p : parameters) {
    const std::string text = decl_text(p, 7);
    analyse_into_h(text, service);
    body.parameters.push_back(text);
  }
  const std::string ret = decl_text(d, 1, service.c_str());
  if (ret != ";" && !ret.empty()) {
    analyse_into_h(ret, service);
    body.return_declaration = ret;
  }
  for (CanaDecl* p : parameters)
    write_var_c(body.environment, p, "    ", service, 7);
  write_var_c(body.environment, d, "    ", service, 1);
  body.calls.push_back(decl_text(d, 2, service.c_str()));
  tmpl_write_service_body(service, body);
}

void services()
{
  const TmplRunState& s = tmpl_state();
  analyse_file_f(s.tested_file, true);
  std::vector<CanaDecl*> taken;
  each_link(table_f.symbols, [&](CanaDecl* d) {
    if (d->name == nullptr || !has_body(d) || (is_static(d) && !s.insert))
      return;
    const bool inline_function = is_inline(d);
    const bool mine = belongs(d, s.tested_file) ||
                      (inline_function && d->unit != nullptr &&
                       tmpl_loose_same_file(tmpl_file_part(d->unit), tmpl_file_part(s.tested_file)));
    if (!mine)
      return;
    if (s.service_given && !inline_function && s.service != d->name)
      return;
    taken.push_back(d);
  });
  for (CanaDecl* d : taken)
    write_service(d);
}

void symbol_listing(const std::string& command_echo)
{
  const TmplRunState& s = tmpl_state();
  analyse_file_f(s.tested_file, false);
  std::vector<std::string> names;
  each_link(table_f.symbols, [&](CanaDecl* d) {
    if (d->name != nullptr && has_body(d) && !is_static(d) && belongs(d, s.tested_file))
      names.push_back(d->name);
  });
  const std::string list = tmpl_function_list(names);
  cana_set_current_table(&table_h);
  CanaExprNode* services_list = cana_parse_expression(list.c_str(), "", 0, tmpl_analysis_message);
  std::string date;
  date_now_text(date);
  FILE* out = nullptr;
  tmpl_open_file(s.symbtab, out, 1);
  cana_write_symbol_listing(out, s.symbtab.c_str(), &table_h, services_list,
                            tmpl_tool_title("C").c_str(), TMPL_VERSION, command_echo.c_str(),
                            date.c_str(), [](const char* name, FILE* f, const std::string& text) {
                              tmpl_write_line(name, f, text);
                            });
  tmpl_close_file(s.symbtab, out, 0);
  cana_expr_free(&services_list);
}

void finish_contexts()
{
  release_f();
  tmpl_pp_finish(kContextU);
  tmpl_pp_finish(kContextH);
}

}  // namespace

std::string tmpl_default_value_c(CanaTypeDesc* type, std::string& word_out, int mode)
{
  return value_of(type, word_out, mode, 0);
}

std::vector<std::string> tmpl_split_long_line(const std::string& line)
{
  std::vector<std::string> pieces;
  std::string rest = line;
  while (rest.size() > 256) {
    const std::size_t cut = rest.find(" => ", 256);
    if (cut == std::string::npos)
      break;
    pieces.push_back(rest.substr(0, cut));
    rest = "&" + rest.substr(cut + 1);
  }
  pieces.push_back(rest);
  return pieces;
}

bool tmpl_same_file_c(const char* declaring, const std::string& file)
{
  if (declaring == nullptr)
    return false;
  return tmpl_same_name(tmpl_file_part(declaring), tmpl_file_part(file));
}

bool tmpl_loose_same_file(const std::string& a, const std::string& b)
{
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (a[i] != b[j])
      return a.size() - i <= 2 || b.size() - j <= 2;
    const bool back = a[i] == '\\';
    ++i;
    ++j;
    if (back && i < a.size() && a[i] == '\\' && !(j < b.size() && b[j] == '\\'))
      ++i;
    else if (back && j < b.size() && b[j] == '\\' && !(i < a.size() && a[i] == '\\'))
      ++j;
  }
  return true;
}

const TmplLanguage& tmpl_c_language()
{
  static const TmplLanguage language = {
      TMPL_KIND_EXC,    setup_contexts,  analyse_native,  used_header,      inserted_file,
      tested_declarations, integrated_file, simulated_stubs, unit_stubs,     file_environment,
      services,         symbol_listing,  finish_contexts, false,
  };
  return language;
}

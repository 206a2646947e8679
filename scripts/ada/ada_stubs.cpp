// Stubs of Ada units: the DEFINE STUB blocks read and bound to the
// declarations of the code under test, completed with implicit stubs and
// numbered; the STUB instructions read, bound to the stub's formals and
// written as the statements that fill the call tables; at the end of the
// script the call-table packages, stub bodies, Check and Init procedures
// and the stub description lines.
#include "scripts/ada/ada_stubs.h"

#include "analysis/ada/fe.h"
#include "analysis/ada/image.h"
#include "analysis/ada/messages.h"
#include "analysis/ada/names.h"
#include "analysis/ada/sem.h"
#include "foundation/textlib.h"
#include "scripts/ada/ada_types.h"
#include "scripts/ada/ada_units.h"
#include "scripts/ada/ada_variables.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/output.h"
#include "scripts/engine/settings.h"
#include "scripts/engine/statements.h"
#include "scripts/engine/vocab.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>

namespace {

std::string n(long long value) { return std::to_string(value); }

// --- Tokens of stub texts ------------------------------------------------------

struct Tok {
  std::string text, up;
  std::size_t begin = 0, end = 0;
  char kind = 'p';  // i identifier, n number, s string, c character, p delimiter
};

std::vector<Tok> tokenize(const std::string& s)
{
  std::vector<Tok> out;
  std::size_t i = 0;
  const std::size_t size = s.size();
  while (i < size) {
    const char c = s[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    if (c == '-' && i + 1 < size && s[i + 1] == '-') {
      while (i < size && s[i] != '\n')
        ++i;
      continue;
    }
    Tok t;
    t.begin = i;
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      while (i < size && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_'))
        ++i;
      t.kind = 'i';
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      while (i < size && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_' || s[i] == '#' ||
                          (s[i] == '.' && i + 1 < size && s[i + 1] != '.')))
        ++i;
      t.kind = 'n';
    } else if (c == '"') {
      ++i;
      while (i < size) {
        if (s[i] == '"' && i + 1 < size && s[i + 1] == '"') {
          i += 2;
          continue;
        }
        if (s[i++] == '"')
          break;
      }
      t.kind = 's';
    } else if (c == '\'' && i + 2 < size && s[i + 2] == '\'' &&
               (out.empty() || (out.back().kind != 'i' && out.back().text != ")"))) {
      i += 3;
      t.kind = 'c';
    } else {
      static const char* const multi[] = {"<->", "=>", ":=", "..", "==", "/=", "<=", ">=", "**", "<>"};
      std::size_t len = 1;
      for (const char* m : multi)
        if (s.compare(i, std::char_traits<char>::length(m), m) == 0) {
          len = std::char_traits<char>::length(m);
          break;
        }
      i += len;
    }
    t.end = i;
    t.text = s.substr(t.begin, t.end - t.begin);
    t.up = ada_upper(t.text);
    out.push_back(t);
  }
  return out;
}

// A cursor over tokens with the source text they came from.
struct Cursor {
  const std::string& src;
  std::vector<Tok> toks;
  std::size_t at = 0;
  explicit Cursor(const std::string& text) : src(text), toks(tokenize(text)) {}
  bool done() const { return at >= toks.size(); }
  const std::string& up(std::size_t k = 0) const
  {
    static const std::string none;
    return at + k < toks.size() ? toks[at + k].up : none;
  }
  bool is(const char* word, std::size_t k = 0) const { return up(k) == word; }
  bool take(const char* word)
  {
    if (!is(word))
      return false;
    ++at;
    return true;
  }
  // The source text of tokens [from, to).
  std::string text(std::size_t from, std::size_t to) const
  {
    if (from >= to || from >= toks.size())
      return std::string();
    return src.substr(toks[from].begin, toks[to - 1].end - toks[from].begin);
  }
};

// --- The stub model --------------------------------------------------------------

enum { MODE_IN = 0, MODE_OUT = 1, MODE_IN_OUT = 2, MODE_ACCESS = 3, MODE_NO = 4 };
enum { STUB_STANDARD = 0, STUB_SEPARATE = 1, STUB_LIMITED = 2 };
enum UnitKind { UNIT_PACKAGE, UNIT_PROTECTED, UNIT_SUBPROGRAM, UNIT_SEPARATE };

struct Param {
  std::string name;
  int mode = MODE_IN;
  bool mode_present = false, nocheck = false, disable_in = false, disable_out = false;
  std::string type_text;  // as written in the stub declaration
  fe_node* type = nullptr;
  std::string variable;  // a global: the variable it stands for
  int number = 0;        // type number of its base type
  bool wrapper = false;

  bool has_in() const { return mode == MODE_IN || mode == MODE_IN_OUT || mode == MODE_ACCESS; }
  bool has_out() const { return mode == MODE_OUT || mode == MODE_IN_OUT || mode == MODE_ACCESS; }
};

struct Unit;

struct Spgm {
  std::string name;  // as written (an operator with its quotes)
  bool function = false, noreturn = false;
  std::vector<Param> params, globals;
  std::string return_text;
  fe_node* return_type = nullptr;
  int return_number = 0;
  bool return_wrapper = false;
  int mode = STUB_STANDARD;
  bool has_body = false;
  std::string declarations, statements, handlers;
  fe_node* decl = nullptr;  // the replaced subprogram's declaration
  Spgm* alias = nullptr;
  int number = 0;
  int cpt_max = 0, cpt_cur = 0, described_level = 32767;
  bool has_dis_ret = false;
  std::vector<std::string> exceptions;
  Unit* owner = nullptr;

  std::string key_name() const
  {
    const std::string op = ada_stub_operator_name(name);
    return op.empty() ? name : op;
  }
  // Whether a parameter or global carries the flag.
  bool any(bool Param::*flag) const
  {
    for (const std::vector<Param>* list : {&params, &globals})
      for (const Param& p : *list)
        if (p.*flag)
          return true;
    return false;
  }
  bool has_disable_in() const { return any(&Param::disable_in); }
  bool has_disable_out() const { return any(&Param::disable_out); }
};

struct Item {
  enum { SPGM, UNIT, USER, TASK } kind = USER;
  Spgm* spgm = nullptr;
  Unit* unit = nullptr;
  std::string text;
};

struct Unit {
  std::string name;
  int numstub = 0;
  int size = 10;
  UnitKind kind = UNIT_PACKAGE;
  fe_node* spec = nullptr;
  std::string separate_parent;  // "Separate (P)" of the replaced body
  std::vector<std::string> withs;
  std::vector<Item> items;
  Unit* parent = nullptr;
  std::string full_name;  // the replaced unit's full name
};

struct Stubs {
  std::vector<std::unique_ptr<Unit>> units;
  std::vector<std::unique_ptr<Spgm>> spgms;
  std::vector<Unit*> list;  // top-level stubs, the stub defined last first
  std::string block;        // lines of the open DEFINE STUB block
  int next_numstub = 1;
  int environment_level = 0;
  std::map<std::string, std::vector<Spgm*>> by_name;  // the accepted stubs by upper-case name
};
Stubs stubs;

Unit* new_unit()
{
  stubs.units.push_back(std::make_unique<Unit>());
  return stubs.units.back().get();
}

Spgm* new_spgm()
{
  stubs.spgms.push_back(std::make_unique<Spgm>());
  return stubs.spgms.back().get();
}

// Every stub subprogram of a unit, nested units included.
void each_spgm(Unit* u, const std::function<void(Spgm*)>& f)
{
  for (Item& it : u->items) {
    if (it.kind == Item::SPGM)
      f(it.spgm);
    else if (it.kind == Item::UNIT)
      each_spgm(it.unit, f);
  }
}

// --- Reading a DEFINE STUB block ------------------------------------------------

// Skips to the token after the ";" that ends a declaration at nesting 0;
// a record type declaration runs to its "END RECORD ;".
void skip_declaration(Cursor& c)
{
  int depth = 0;
  bool record = false;
  while (!c.done()) {
    const std::string& u = c.up();
    if (u == "(")
      ++depth;
    else if (u == ")")
      --depth;
    else if (u == "RECORD" && c.at > 0 && c.toks[c.at - 1].up != "END" && c.toks[c.at - 1].up != "NULL")
      record = true;
    else if (u == ";" && depth == 0 && (!record || (c.at >= 2 && c.toks[c.at - 1].up == "RECORD" &&
                                                    c.toks[c.at - 2].up == "END"))) {
      ++c.at;
      return;
    }
    ++c.at;
  }
}

// Reads a stub parameter's mode words.
void read_mode(Cursor& c, Param& p)
{
  if (c.take("_NOCHECK")) {
    p.nocheck = true;
  }
  if (c.is("_NO") || (c.is("NO") && !c.is(";", 1) && !c.is(")", 1))) {
    ++c.at;
    c.take("ACCESS");
    p.mode = MODE_NO;
    p.mode_present = true;
    return;
  }
  if (c.take("IN")) {
    p.mode_present = true;
    p.mode = c.take("OUT") ? MODE_IN_OUT : MODE_IN;
  } else if (c.take("OUT")) {
    p.mode_present = true;
    p.mode = MODE_OUT;
  } else if (c.take("ACCESS")) {
    p.mode_present = true;
    p.mode = MODE_ACCESS;
    if (c.take("_NO") || c.take("NO"))
      p.mode = MODE_NO;
  }
}

// Reads "(a, b : mode T := d; ...)" (or the bracketed globals "[x : mode V; ...]").
bool read_params(Cursor& c, std::vector<Param>& params, const char* close, bool global, std::string& problem)
{
  while (!c.done() && !c.is(close)) {
    std::vector<std::string> names;
    while (c.toks[c.at].kind == 'i') {
      names.push_back(c.toks[c.at].text);
      ++c.at;
      if (!c.take(","))
        break;
    }
    if (names.empty() || !c.take(":")) {
      problem = "bad parameter list";
      return false;
    }
    Param p;
    read_mode(c, p);
    const std::size_t from = c.at;
    int depth = 0;
    while (!c.done() && !(depth == 0 && (c.is(";") || c.is(close) || c.is(":=")))) {
      if (c.is("("))
        ++depth;
      else if (c.is(")"))
        --depth;
      ++c.at;
    }
    (global ? p.variable : p.type_text) = c.text(from, c.at);
    if (c.take(":=")) {
      while (!c.done() && !c.is(";") && !c.is(close))
        ++c.at;
    }
    for (const std::string& name : names) {
      Param q = p;
      q.name = name;
      params.push_back(q);
    }
    c.take(";");
  }
  if (!c.take(close)) {
    problem = "bad parameter list";
    return false;
  }
  return true;
}

// The end of a body: the END that closes the statements begun after BEGIN
// (nested blocks, ifs, loops, cases and selects counted). Returns the
// token index of the handlers' EXCEPTION (or npos) and leaves the cursor
// on that END.
std::size_t find_body_end(Cursor& c)
{
  int depth = 0;
  std::size_t handlers = std::string::npos;
  while (!c.done()) {
    const std::string& u = c.up();
    const bool after_end = c.at > 0 && c.toks[c.at - 1].up == "END";
    if (u == "END") {
      if (depth == 0)
        return handlers;
      --depth;
    } else if (!after_end && (u == "IF" || u == "LOOP" || u == "CASE" || u == "BEGIN" || u == "SELECT" ||
                              u == "RECORD")) {
      if (!(u == "RECORD" && c.at > 0 && c.toks[c.at - 1].up == "NULL"))
        ++depth;
    } else if (u == "EXCEPTION" && depth == 0) {
      handlers = c.at;
    }
    ++c.at;
  }
  return handlers;
}

bool read_items(Cursor& c, Unit* u, std::string& problem);

// PROCEDURE / FUNCTION stub.
bool read_spgm(Cursor& c, Unit* u, std::string& problem)
{
  Spgm* s = new_spgm();
  s->owner = u;
  s->function = c.is("FUNCTION");
  ++c.at;
  if (c.done()) {
    problem = "missing name";
    return false;
  }
  s->name = c.toks[c.at++].text;
  while (c.is(".") && c.at + 1 < c.toks.size()) {
    s->name = c.toks[c.at + 1].text;
    c.at += 2;
  }
  if (c.take("(") && !read_params(c, s->params, ")", false, problem))
    return false;
  if (c.take("[") && !read_params(c, s->globals, "]", true, problem))
    return false;
  if (s->function) {
    if (!c.take("RETURN")) {
      problem = "RETURN expected after FUNCTION " + s->name;
      return false;
    }
    if (c.take("_NO") || c.take("NO"))
      s->noreturn = true;
    const std::size_t from = c.at;
    while (!c.done() && !c.is(";") && !c.is("IS"))
      ++c.at;
    s->return_text = c.text(from, c.at);
  }
  if (c.take(";")) {
  } else if (c.take("IS")) {
    if (c.take("SEPARATE")) {
      s->mode = STUB_SEPARATE;
      c.take(";");
    } else {
      if (c.take("LIMITED"))
        s->mode = STUB_LIMITED;
      s->has_body = true;
      const std::size_t from = c.at;
      while (!c.done() && !c.is("BEGIN")) {
        // A nested body in the declarations is copied whole.
        ++c.at;
      }
      s->declarations = c.text(from, c.at);
      if (!c.take("BEGIN")) {
        problem = "BEGIN expected in the body of " + s->name;
        return false;
      }
      const std::size_t body = c.at;
      const std::size_t handlers = find_body_end(c);
      if (c.done()) {
        problem = "END expected in the body of " + s->name;
        return false;
      }
      if (handlers != std::string::npos) {
        s->statements = c.text(body, handlers);
        s->handlers = c.text(handlers + 1, c.at);
      } else {
        s->statements = c.text(body, c.at);
      }
      ++c.at;  // END
      while (!c.done() && !c.is(";"))
        ++c.at;
      c.take(";");
    }
  } else {
    problem = "\";\" expected after " + s->name;
    return false;
  }
  Item it;
  it.kind = Item::SPGM;
  it.spgm = s;
  u->items.push_back(it);
  return true;
}

bool read_items(Cursor& c, Unit* u, std::string& problem)
{
  while (!c.done() && !c.is("END") && !c.is("BEGIN")) {
    if (c.is("WITH") && u->items.empty()) {
      const std::size_t from = c.at;
      skip_declaration(c);
      u->withs.push_back(c.text(from, c.at));
    } else if (c.is("PROCEDURE") || c.is("FUNCTION")) {
      if (!read_spgm(c, u, problem))
        return false;
    } else if ((c.is("PACKAGE") || c.is("PROTECTED")) && c.is("BODY", 1)) {
      c.at += 2;
      Unit* nested = new_unit();
      nested->parent = u;
      nested->kind = c.toks[c.at - 2].up == "PROTECTED" ? UNIT_PROTECTED : UNIT_PACKAGE;
      nested->size = u->size;
      nested->name = c.done() ? std::string() : c.toks[c.at++].text;
      if (!c.take("IS") || !read_items(c, nested, problem))
        return problem.empty() ? (problem = "bad stub package body", false) : false;
      if (c.take("BEGIN")) {
        find_body_end(c);
      }
      if (!c.take("END")) {
        problem = "END expected for " + nested->name;
        return false;
      }
      while (!c.done() && !c.is(";"))
        ++c.at;
      c.take(";");
      Item it;
      it.kind = Item::UNIT;
      it.unit = nested;
      u->items.push_back(it);
    } else {
      const std::size_t from = c.at;
      skip_declaration(c);
      Item it;
      it.text = c.text(from, c.at);
      u->items.push_back(it);
    }
  }
  return true;
}

// --- Binding to the code under test --------------------------------------------

std::string upper_name(fe_node* d) { return d && d->name ? ada_upper(fe_name_text(d->name)) : std::string(); }

// The declaration list of a package, generic package or protected spec.
void spec_parts(fe_node* spec, fe_node*& pub, fe_node*& priv)
{
  pub = priv = nullptr;
  if (!spec)
    return;
  switch (spec->nature) {
    case N_PKG_SPEC:
    case N_GEN_PKG:
      pub = spec->V.pkg_spec.public_part;
      priv = spec->V.pkg_spec.private_part;
      break;
    case N_TYPE_PROTECTED_SPEC:
      pub = spec->V.type_protected_spec.public_part;
      priv = spec->V.type_protected_spec.private_part;
      break;
    case N_OBJECT_PROTECTED_SPEC:
      pub = spec->V.object_protected_spec.public_part;
      priv = spec->V.object_protected_spec.private_part;
      break;
    default:
      break;
  }
}

bool is_spgm(fe_node* d) { return d && (d->nature == N_SPGM_SPEC || d->nature == N_GEN_SPGM); }

// An entry of a protected unit is stubbed as a procedure with the same
// call table; its body opens on a barrier that is always true.
bool is_entry(fe_node* d) { return d && d->nature == N_ENTRY_DECLARATION; }

fe_node* result_of(fe_node* d) { return d && !is_entry(d) ? d->V.spgm_spec.type_return : nullptr; }

fe_node* body_stub_of(fe_node* d) { return d && !is_entry(d) ? d->V.spgm_spec.body_stub : nullptr; }

// The last identifier of a subtype mark's text ("Sensor.Level" -> "LEVEL").
std::string mark_tail(const std::string& text)
{
  std::string t = ada_upper(ada_trim(text));
  t = t.substr(0, t.find('('));
  const std::size_t range = t.find(" RANGE ");
  if (range != std::string::npos)
    t.erase(range);
  t = ada_trim(t);
  const std::size_t dot = t.rfind('.');
  return dot == std::string::npos ? t : t.substr(dot + 1);
}

std::vector<fe_node*> formals_of(fe_node* decl)
{
  std::vector<fe_node*> out;
  fe_node* first = is_entry(decl) ? decl->V.entry_declaration.parametres
                  : decl               ? decl->V.spgm_spec.formal_parameters
                                       : nullptr;
  for (fe_node* p = first; p; p = p->next)
    if (p->nature == N_PARAM_SPEC)
      out.push_back(p);
  return out;
}

// Whether a stub written by the user matches a declaration: same name,
// same number of parameters, same subtype marks.
bool profile_matches(const Spgm* s, fe_node* d)
{
  if (upper_name(d) != ada_upper(s->name))
    return false;
  const std::vector<fe_node*> formals = formals_of(d);
  if (formals.size() != s->params.size())
    return false;
  for (std::size_t i = 0; i < formals.size(); ++i) {
    const std::string declared = mark_tail(fe_image_text(formals[i]->V.param_spec.type, 6));
    if (!s->params[i].type_text.empty() && mark_tail(s->params[i].type_text) != declared)
      return false;
  }
  const bool function = !is_entry(d) && ((d->V.spgm_spec.flags & SF_FUNCTION) != 0 || result_of(d) != nullptr);
  return function == s->function;
}

// The subtype of a declaration's formal, and its declared mode.
int declared_mode(fe_node* formal)
{
  const long m = formal->V.param_spec.mode;
  return m >= 0 && m <= 3 ? static_cast<int>(m) : MODE_IN;
}

bool generic_type(fe_node* type)
{
  fe_node* base = type ? fe_base_type_of(type) : nullptr;
  return base && (base->nature == N_GENERIC_TYPE || base->generic_level != 0);
}

// Whether the call tables hold values of a type through its wrapper type
// (unconstrained arrays and class-wide types).
bool wrapper_type(fe_node* type)
{
  fe_node* base = type ? fe_base_type_of(type) : nullptr;
  if (!base)
    return false;
  const int nature = get_type_nature(base);
  return nature == TN_UNCONSTR_ARRAY || nature == TN_CLASSE;
}

// The type number and wrapper of a parameter, registered as a stub input
// when it has one.
void register_param(Param& p)
{
  if (p.mode == MODE_NO || p.type == nullptr)
    return;
  p.wrapper = wrapper_type(p.type);
  p.number = ada_type_number(p.type, "", p.has_in() ? USE_STUB : USE_PART);
}

// Gives a stub subprogram the formals, types and result of its declaration.
void bind_declaration(Spgm* s, fe_node* d, bool implicit)
{
  s->decl = d;
  const std::vector<fe_node*> formals = formals_of(d);
  if (implicit) {
    s->name = fe_name_text(d->name);
    s->function = result_of(d) != nullptr;
    s->params.clear();
    for (fe_node* f : formals) {
      Param p;
      p.name = fe_name_text(f->name);
      p.mode = declared_mode(f);
      p.mode_present = true;
      s->params.push_back(p);
    }
  }
  for (std::size_t i = 0; i < formals.size() && i < s->params.size(); ++i) {
    Param& p = s->params[i];
    p.type = formals[i]->V.param_spec.type;
    if (!p.mode_present)
      p.mode = declared_mode(formals[i]);
    if (p.mode != MODE_NO && generic_type(p.type)) {
      if (implicit) {
        p.mode = MODE_NO;
        fe_report(FE_Warning, 32, formals[i], {s->name, p.name});
      } else {
        fe_report(FE_Erreur, 31, formals[i], {p.name});
      }
    }
  }
  s->return_type = result_of(d);
  if (s->function && !s->noreturn && generic_type(s->return_type)) {
    if (implicit) {
      s->noreturn = true;
      fe_report(FE_Warning, 32, d, {s->name, "RETURN"});
    } else {
      fe_report(FE_Erreur, 31, d, {"RETURN"});
    }
  }
  for (Param& p : s->params)
    register_param(p);
  if (s->function && !s->noreturn && s->return_type) {
    s->return_wrapper = wrapper_type(s->return_type);
    s->return_number = ada_type_number(s->return_type, "", USE_PART);
  }
}

// Types the bracketed globals through the variables they stand for.
void bind_globals(Spgm* s)
{
  for (Param& g : s->globals) {
    AdaVariableType type;
    std::string problem;
    if (g.mode == MODE_NO)
      continue;
    if (!ada_type_variable(ada_trim(g.variable), type, problem)) {
      ptu_error("NOMVARINC", g.variable);
      g.mode = MODE_NO;
      continue;
    }
    g.type = type.node;
    register_param(g);
  }
}

std::string full_name_of(fe_node* d)
{
  const std::string name = d ? fe_full_name(d) : std::string();
  return name.empty() && d && d->name ? std::string(fe_name_text(d->name)) : name;
}

// Completes a stub of a package, generic package or protected unit: the
// user's stubs bound to their declarations, an implicit stub for every
// subprogram left without one (abstract and imported ones excepted), a
// nested stub for every nested package and protected unit without body;
// then the subprograms numbered, aliases taking their target's number.
void complete_unit(Unit* u)
{
  fe_node* pub = nullptr;
  fe_node* priv = nullptr;
  spec_parts(u->spec, pub, priv);
  std::vector<fe_node*> decls;
  for (fe_node* part : {pub, priv})
    for (fe_node* d = part; d; d = d->next)
      decls.push_back(d);
  // Subprograms imported by pragma Import or Interface get no stub.
  std::set<std::string> imported;
  for (fe_node* d : decls) {
    if (d->nature != N_PRAGMA || (upper_name(d) != "IMPORT" && upper_name(d) != "INTERFACE"))
      continue;
    fe_node* second = d->V.pragma.args ? d->V.pragma.args->next : nullptr;
    fe_node* entity = second && second->nature == N_ASSOC ? second->V.assoc.expression : second;
    if (entity)
      imported.insert(mark_tail(fe_image_text(entity, 0)));
  }
  std::vector<fe_node*> taken;
  auto is_taken = [&taken](fe_node* d) {
    for (fe_node* t : taken)
      if (t == d)
        return true;
    return false;
  };
  for (Item& it : u->items) {
    if (it.kind == Item::SPGM) {
      Spgm* s = it.spgm;
      fe_node* found = nullptr;
      for (fe_node* d : decls)
        if ((is_spgm(d) || (is_entry(d) && !s->function)) && !is_taken(d) && profile_matches(s, d)) {
          found = d;
          break;
        }
      if (found) {
        taken.push_back(found);
        bind_declaration(s, found, false);
      }
      bind_globals(s);
    } else if (it.kind == Item::UNIT) {
      Unit* nested = it.unit;
      for (fe_node* d : decls)
        if (!is_taken(d) && upper_name(d) == ada_upper(nested->name) &&
            (d->nature == N_PKG_SPEC || d->nature == N_TYPE_PROTECTED_SPEC ||
             d->nature == N_OBJECT_PROTECTED_SPEC)) {
          nested->spec = d;
          taken.push_back(d);
          break;
        }
      nested->full_name = full_name_of(nested->spec);
      complete_unit(nested);
    }
  }
  for (fe_node* d : decls) {
    if (is_taken(d))
      continue;
    if (is_spgm(d) || is_entry(d)) {
      const long flags = is_entry(d) ? 0 : d->V.spgm_spec.flags;
      if ((flags & (SF_ABSTRACT | SF_EXTERN_INTERFACE | SF_IMPLICIT | SF_DERIVED)) != 0 ||
          body_stub_of(d) != nullptr || (!is_entry(d) && imported.count(upper_name(d)) != 0))
        continue;
      Spgm* s = new_spgm();
      s->owner = u;
      bind_declaration(s, d, true);
      Item it;
      it.kind = Item::SPGM;
      it.spgm = s;
      u->items.push_back(it);
    } else if ((d->nature == N_OBJECT_TASK_SPEC && d->V.object_task_spec.body_task == nullptr &&
                d->V.object_task_spec.body_stub == nullptr) ||
               (d->nature == N_TYPE_TASK_SPEC && d->V.type_task_spec.body_task == nullptr &&
                d->V.type_task_spec.body_stub == nullptr)) {
      // A task without body: a body that does nothing.
      Item it;
      it.kind = Item::TASK;
      it.text = fe_name_text(d->name);
      u->items.push_back(it);
    } else if ((d->nature == N_PKG_SPEC && d->V.pkg_spec.body_stub == nullptr) ||
               (d->nature == N_TYPE_PROTECTED_SPEC && d->V.type_protected_spec.body_stub == nullptr) ||
               (d->nature == N_OBJECT_PROTECTED_SPEC && d->V.object_protected_spec.body_stub == nullptr)) {
      Unit* nested = new_unit();
      nested->parent = u;
      nested->kind = d->nature == N_PKG_SPEC ? UNIT_PACKAGE : UNIT_PROTECTED;
      nested->name = fe_name_text(d->name);
      nested->size = u->size;
      nested->spec = d;
      nested->full_name = full_name_of(d);
      complete_unit(nested);
      Item it;
      it.kind = Item::UNIT;
      it.unit = nested;
      u->items.push_back(it);
    }
  }
}

// The profile that decides aliases: the name, and the mode and subtype of
// each parameter that is not _NO.
std::string full_profile(const Spgm* s)
{
  std::string text = "#" + ada_upper(s->name);
  for (const Param& p : s->params)
    if (p.mode != MODE_NO)
      text += " " + n(p.mode) + ":" + (p.type ? ada_upper(full_name_of(fe_base_type_of(p.type))) : mark_tail(p.type_text));
  if (s->function)
    text += " return " + (s->return_type ? ada_upper(full_name_of(fe_base_type_of(s->return_type)))
                                         : mark_tail(s->return_text));
  return text;
}

void number_unit(Unit* u)
{
  int next = 1;
  std::map<std::string, Spgm*> seen;
  for (Item& it : u->items) {
    if (it.kind == Item::UNIT) {
      number_unit(it.unit);
      continue;
    }
    if (it.kind != Item::SPGM)
      continue;
    Spgm* s = it.spgm;
    const auto [earlier, fresh] = seen.emplace(full_profile(s), s);
    if (!fresh) {
      s->alias = earlier->second;
    } else {
      s->number = next++;
    }
  }
  for (Item& it : u->items)
    if (it.kind == Item::SPGM && it.spgm->alias)
      it.spgm->number = it.spgm->alias->number;
}

// The declaration a stub header names: a library package, generic
// package or subprogram, or (SEPARATE) a protected unit or subprogram
// declared in the parent unit.
bool locate_spec(Unit* u, const std::string& parent, const std::string& name)
{
  const std::string up = ada_upper(name);
  if (parent.empty()) {
    if (unit_find(up) == nullptr)
      return false;
    fe_node* tree = fe_parse_unit(up, false);
    if (FeUnit* entry = unit_find(up); tree == nullptr && entry != nullptr)
      tree = entry->spec_node;
    for (fe_node* top = tree; top; top = top->next) {
      if (top->nature == N_PKG_SPEC || top->nature == N_GEN_PKG) {
        u->spec = top;
        u->kind = UNIT_PACKAGE;
      } else if (is_spgm(top)) {
        u->spec = top;
        u->kind = UNIT_SUBPROGRAM;
      }
    }
    u->full_name = name;
    return u->spec != nullptr;
  }
  const std::string pup = ada_upper(parent);
  if (unit_find(pup) == nullptr)
    return false;
  std::vector<fe_node*> candidates;
  fe_node* spec_tree = fe_parse_unit(pup, false);
  for (fe_node* top = spec_tree; top; top = top->next) {
    fe_node* pub = nullptr;
    fe_node* priv = nullptr;
    spec_parts(top, pub, priv);
    for (fe_node* part : {pub, priv})
      for (fe_node* d = part; d; d = d->next)
        candidates.push_back(d);
  }
  FeUnit* entry = unit_find(pup);
  if (entry && entry->body_file) {
    fe_node* body_tree = fe_parse_unit(pup, true);
    for (fe_node* top = body_tree; top; top = top->next)
      if (top->nature == N_PKG_BODY)
        for (fe_node* d = top->V.pkg_body.decl_part; d; d = d->next)
          candidates.push_back(d->nature == N_SEPARATE_SPGM_BODY ? d->V.separate_stub.spec : d);
  }
  for (fe_node* d : candidates) {
    if (upper_name(d) != up)
      continue;
    if (is_spgm(d)) {
      u->spec = d;
      u->kind = UNIT_SEPARATE;
    } else if (d->nature == N_TYPE_PROTECTED_SPEC || d->nature == N_OBJECT_PROTECTED_SPEC) {
      u->spec = d;
      u->kind = UNIT_PROTECTED;
    }
    if (u->spec)
      break;
  }
  u->separate_parent = parent;
  u->full_name = parent + "." + name;
  return u->spec != nullptr;
}

// --- Reading and binding STUB instructions ---------------------------------------

// Splits a text at the top-level separators (outside parentheses, brackets
// and literals), as token ranges.
std::vector<std::pair<std::size_t, std::size_t>> split_tokens(const Cursor& c, std::size_t from, std::size_t to,
                                                              const char* separator)
{
  std::vector<std::pair<std::size_t, std::size_t>> out;
  int depth = 0;
  std::size_t start = from;
  for (std::size_t i = from; i < to; ++i) {
    const std::string& u = c.toks[i].up;
    if (u == "(" || u == "[")
      ++depth;
    else if (u == ")" || u == "]")
      --depth;
    else if (depth == 0 && u == separator) {
      out.emplace_back(start, i);
      start = i + 1;
    }
  }
  out.emplace_back(start, to);
  return out;
}

// The token index of the first top-level token `word` in [from, to), or npos.
std::size_t find_top(const Cursor& c, std::size_t from, std::size_t to, const char* word)
{
  int depth = 0;
  for (std::size_t i = from; i < to; ++i) {
    const std::string& u = c.toks[i].up;
    if (u == "(" || u == "[")
      ++depth;
    else if (u == ")" || u == "]")
      --depth;
    else if (depth == 0 && u == word)
      return i;
  }
  return std::string::npos;
}

// An in value: "<->" [: T], "a <-> b", or an expression.
bool read_in_value(const Cursor& c, std::size_t from, std::size_t to, AdaStubValue& v)
{
  if (from >= to)
    return false;
  const std::size_t arrow = find_top(c, from, to, "<->");
  if (arrow == from) {
    v.disable_in = true;
    return true;
  }
  if (arrow != std::string::npos) {
    v.in_min = c.text(from, arrow);
    v.in_max = c.text(arrow + 1, to);
    return !v.in_max.empty();
  }
  v.in_min = c.text(from, to);
  return true;
}

bool read_out_value(const Cursor& c, std::size_t from, std::size_t to, AdaStubValue& v)
{
  if (from >= to)
    return false;
  if (c.toks[from].up == "==") {
    v.disable_out = true;
    return true;
  }
  v.out = c.text(from, to);
  return true;
}

// One value of a description.
bool read_value(const Cursor& c, std::size_t from, std::size_t to, AdaStubValue& v)
{
  if (from >= to)
    return false;
  if (to - from >= 3 && c.toks[from].kind == 'i' && c.toks[from + 1].up == "=>") {
    v.name = c.toks[from].text;
    from += 2;
  }
  const std::string& first = c.toks[from].up;
  if (first == "==") {
    v.mode = MODE_OUT;
    v.disable_out = true;
    return true;
  }
  if (find_top(c, from, to, "<->") != std::string::npos) {
    v.mode = MODE_IN;
    return read_in_value(c, from, to, v);
  }
  // A parenthesised item: (IN => v), (OUT => w), both, or (in-range, w).
  if (first == "(" && c.toks[to - 1].up == ")") {
    const auto parts = split_tokens(c, from + 1, to - 1, ",");
    bool keyed = true;
    for (const auto& [a, b] : parts)
      keyed = keyed && b - a >= 2 && (c.toks[a].up == "IN" || c.toks[a].up == "OUT") && c.toks[a + 1].up == "=>";
    if (keyed && parts.size() <= 2) {
      bool in = false, out = false;
      for (const auto& [a, b] : parts) {
        if (c.toks[a].up == "IN") {
          if (in || !read_in_value(c, a + 2, b, v))
            return false;
          in = true;
        } else {
          if (out || !read_out_value(c, a + 2, b, v))
            return false;
          out = true;
        }
      }
      v.mode = in && out ? MODE_IN_OUT : in ? MODE_IN : MODE_OUT;
      return true;
    }
    if (parts.size() == 2 && (find_top(c, parts[0].first, parts[0].second, "<->") != std::string::npos ||
                              c.toks[parts[1].first].up == "==")) {
      v.mode = MODE_IN_OUT;
      return read_in_value(c, parts[0].first, parts[0].second, v) &&
             read_out_value(c, parts[1].first, parts[1].second, v);
    }
  }
  v.mode = MODE_NO;  // bare: the formal's mode decides
  v.bare = c.text(from, to);
  return true;
}

// The token that closes the bracket opening at `from` (or `to`).
std::size_t matching(const Cursor& c, std::size_t from, std::size_t to, const char* open, const char* close)
{
  int depth = 0;
  for (std::size_t i = from; i < to; ++i) {
    if (c.toks[i].up == open)
      ++depth;
    else if (c.toks[i].up == close && --depth == 0)
      return i;
  }
  return to;
}

// The comma-separated values of tokens [from, to).
bool read_values(const Cursor& c, std::size_t from, std::size_t to, std::vector<AdaStubValue>& out,
                 std::string& problem)
{
  if (to <= from)
    return true;
  for (auto [a, b] : split_tokens(c, from, to, ",")) {
    AdaStubValue v;
    if (!read_value(c, a, b, v)) {
      problem = c.text(a, b);
      return false;
    }
    out.push_back(v);
  }
  return true;
}

int literal(const std::string& text, bool& ok)
{
  ok = !text.empty() && text.size() < 9 && text.find_first_not_of("0123456789") == std::string::npos;
  return ok ? std::stoi(text) : 0;
}

}  // namespace

std::string ada_stub_operator_name(const std::string& symbol)
{
  static const std::pair<const char*, const char*> table[] = {
      {"\"+\"", "plus"},   {"\"-\"", "minus"},   {"\"*\"", "mult"},  {"\"/\"", "div"},   {"\"**\"", "expon"},
      {"\"=\"", "equal"},  {"\"/=\"", "differ"}, {"\"<\"", "less"},  {"\"<=\"", "lesseq"}, {"\">\"", "big"},
      {"\">=\"", "bigeq"}, {"\"&\"", "concat"},  {"\"AND\"", "and"}, {"\"OR\"", "or"},    {"\"XOR\"", "xor"},
      {"\"NOT\"", "not"},  {"\"MOD\"", "mod"},   {"\"ABS\"", "abs"}, {"\"REM\"", "rem"}};
  if (symbol.empty() || symbol.front() != '"')
    return std::string();
  const std::string up = ada_upper(symbol);
  for (const auto& [op, id] : table)
    if (up == op)
      return id;
  ptu_error("OPNOTFUND", symbol);
  return symbol;
}

bool ada_stub_read_calls(const std::string& text, std::string& name, std::vector<AdaStubCall>& calls,
                         std::string& problem)
{
  Cursor c(text);
  calls.clear();
  name.clear();
  // The stub's name: dotted simple names, or an operator symbol at the end.
  while (!c.done() && (c.toks[c.at].kind == 'i' || c.toks[c.at].kind == 's')) {
    const bool op = c.toks[c.at].kind == 's';
    name += op ? ada_upper(c.toks[c.at].text) : c.toks[c.at].text;
    ++c.at;
    if (op || !c.is("."))
      break;
    name += ".";
    ++c.at;
  }
  if (name.empty() || name.back() == '.') {
    problem = text;
    return false;
  }
  const auto descriptions = split_tokens(c, c.at, c.toks.size(), ",");
  for (auto [from, to] : descriptions) {
    AdaStubCall call;
    if (from >= to) {
      problem = text;
      return false;
    }
    // Choice.
    if (c.toks[from].up == "OTHERS" && from + 1 < to && c.toks[from + 1].up == "=>") {
      call.range_min = 1;
      call.range_max = 0;
      from += 2;
    } else if (c.toks[from].kind == 'n') {
      bool ok1 = false, ok2 = true;
      call.range_min = call.range_max = literal(c.toks[from].text, ok1);
      std::size_t k = from + 1;
      if (k < to && c.toks[k].up == "..") {
        if (k + 1 >= to) {
          ok2 = false;
        } else {
          call.range_max = literal(c.toks[k + 1].text, ok2);
          k += 2;
        }
      }
      if (!ok1 || !ok2 || k >= to || c.toks[k].up != "=>" || call.range_min < 1 ||
          call.range_max < call.range_min) {
        problem = c.text(from, to);
        return false;
      }
      from = k + 1;
    }
    if (from >= to || c.toks[from].up != "(") {
      problem = c.text(from, to);
      return false;
    }
    // The value list, then the bracketed globals.
    const std::size_t close = matching(c, from, to, "(", ")");
    if (close >= to || !read_values(c, from + 1, close, call.values, problem)) {
      if (problem.empty())
        problem = c.text(from, to);
      return false;
    }
    std::size_t k = close + 1;
    if (k < to && c.toks[k].up == "[") {
      const std::size_t bracket = matching(c, k, to, "[", "]");
      if (bracket >= to || !read_values(c, k + 1, bracket, call.globals, problem)) {
        if (problem.empty())
          problem = c.text(from, to);
        return false;
      }
      k = bracket + 1;
    }
    // Result part, then RAISE.
    std::size_t raise = find_top(c, k, to, "RAISE");
    const std::size_t result_end = raise == std::string::npos ? to : raise;
    if (k < result_end) {
      if (c.toks[k].up == "==")
        call.return_disabled = true;
      else
        call.return_value = c.text(k, result_end);
    }
    if (raise != std::string::npos) {
      call.exception = c.text(raise + 1, to);
      if (call.exception.empty()) {
        problem = c.text(from, to);
        return false;
      }
    }
    calls.push_back(call);
  }
  return !calls.empty();
}

namespace {

// Association of the values of one list with formals (positional first,
// then named); 0, 34 or 11.
int bind_list(std::vector<AdaStubValue>& values, const std::vector<AdaStubFormal>& formals, int offset)
{
  std::vector<int> owner(formals.size(), -1);
  bool named = false;
  std::size_t next = 0;
  for (std::size_t v = 0; v < values.size(); ++v) {
    AdaStubValue& value = values[v];
    if (value.name.empty()) {
      if (named)
        return 11;
      while (next < formals.size() && formals[next].mode == MODE_NO)
        ++next;
      if (next >= formals.size())
        return 34;
      owner[next] = static_cast<int>(v);
      value.formal = static_cast<int>(next++);
    } else {
      named = true;
      std::size_t f = 0;
      while (f < formals.size() && ada_upper(formals[f].name) != ada_upper(value.name))
        ++f;
      if (f >= formals.size() || formals[f].mode == MODE_NO || owner[f] >= 0)
        return 34;
      owner[f] = static_cast<int>(v);
      value.formal = static_cast<int>(f);
    }
  }
  for (std::size_t f = 0; f < formals.size(); ++f)
    if (formals[f].mode != MODE_NO && owner[f] < 0)
      return 34;
  // Each value takes its formal's direction; a bare value of an IN OUT or
  // ACCESS formal is a pair (input, output).
  for (AdaStubValue& value : values) {
    const int mode = formals[value.formal].mode;
    if (value.mode == MODE_NO) {
      if (mode == MODE_IN) {
        value.in_min = value.bare;
      } else if (mode == MODE_OUT) {
        value.out = value.bare;
      } else {
        const std::string b = ada_trim(value.bare);
        if (b.size() < 2 || b.front() != '(' || b.back() != ')')
          return 34;
        const std::vector<std::string> pair = ada_split_top_level(b.substr(1, b.size() - 2), ',');
        if (pair.size() != 2)
          return 34;
        value.in_min = ada_trim(pair[0]);
        value.out = ada_trim(pair[1]);
      }
      value.bare.clear();
    } else if ((value.mode == MODE_IN && mode == MODE_OUT) || (value.mode == MODE_OUT && mode == MODE_IN)) {
      return 34;
    } else if (value.mode == MODE_IN && mode != MODE_IN) {
      value.disable_out = true;  // only the input is described
    } else if (value.mode == MODE_OUT && mode != MODE_OUT) {
      value.disable_in = true;
    }
    value.mode = mode;
    value.formal += offset;
  }
  return 0;
}

}  // namespace

int ada_stub_bind(AdaStubCall& call, const std::vector<AdaStubFormal>& formals,
                  const std::vector<AdaStubFormal>& globals, bool function, bool noreturn)
{
  if (!function || noreturn) {
    if (!call.return_value.empty() || call.return_disabled)
      return 34;
  } else if (call.return_value.empty() && !call.return_disabled && call.exception.empty()) {
    return 34;
  }
  const int p = bind_list(call.values, formals, 0);
  if (p != 0)
    return p;
  return bind_list(call.globals, globals, static_cast<int>(formals.size()));
}

namespace {

std::vector<AdaStubFormal> formals_for(const std::vector<Param>& params)
{
  std::vector<AdaStubFormal> out;
  for (const Param& p : params)
    out.push_back({p.name, p.mode});
  return out;
}

// The stub subprograms a dotted name may designate, in the order tried.
std::vector<Spgm*> candidates(const std::string& name)
{
  std::string last = name, prefix;
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && name.back() != '"') {
    last = name.substr(dot + 1);
    prefix = ada_upper(name.substr(0, dot));
  } else if (name.back() == '"') {
    const std::size_t q = name.find('"');
    if (q > 0) {
      last = name.substr(q);
      prefix = ada_upper(name.substr(0, q - 1));
    }
  }
  std::vector<Spgm*> out;
  const auto named = stubs.by_name.find(ada_upper(last));
  if (named == stubs.by_name.end())
    return out;
  for (Spgm* s : named->second) {
    if (s->owner == nullptr)
      continue;
    if (!prefix.empty()) {
      const std::string owner = ada_upper(s->owner->full_name);
      bool ok = owner == prefix || (owner.size() > prefix.size() &&
                                    owner.compare(owner.size() - prefix.size(), prefix.size(), prefix) == 0 &&
                                    owner[owner.size() - prefix.size() - 1] == '.');
      if (!ok)
        continue;
    }
    out.push_back(s);
  }
  return out;
}

// The path of the call-table package of a stub subprogram.
std::string unit_path(const Unit* u)
{
  if (u == nullptr)
    return std::string();
  const std::string part = u->numstub != 0 ? "DVT_" + n(u->numstub) : "DVT_" + u->name;
  const std::string outer = unit_path(u->parent);
  return outer.empty() ? part : outer + "." + part;
}

std::string table_package(const Spgm* s)
{
  return ada_value_package() + "." + unit_path(s->owner) + ".DVT_" + n(s->number) + "_" + s->key_name();
}

int exception_index(Spgm* s, const std::string& name)
{
  const std::string up = ada_upper(ada_trim(name));
  for (std::size_t i = 0; i < s->exceptions.size(); ++i)
    if (ada_upper(s->exceptions[i]) == up)
      return static_cast<int>(i) + 1;
  s->exceptions.push_back(ada_trim(name));
  return static_cast<int>(s->exceptions.size());
}

Param& formal_of(Spgm* s, int index)
{
  return index < static_cast<int>(s->params.size()) ? s->params[index]
                                                    : s->globals[index - static_cast<int>(s->params.size())];
}

// The target parameter each parameter of an alias stands for (-1: none):
// in order, the alias's own _NO parameters passed over while the
// target's parameter is not _NO. False when the alias runs out first.
bool pairing(const Spgm* own, const Spgm* target, std::vector<int>& map)
{
  map.assign(own->params.size(), -1);
  std::size_t j = 0;
  for (std::size_t k = 0; k < own->params.size(); ++k) {
    const bool target_no = j < target->params.size() && target->params[j].mode == MODE_NO;
    if (own->params[k].mode == MODE_NO && !target_no)
      continue;
    if (j >= target->params.size())
      break;
    map[k] = static_cast<int>(j++);
  }
  for (; j < target->params.size(); ++j)
    if (target->params[j].mode != MODE_NO)
      return false;
  return true;
}

void fill_line(const std::string& text) { gen_write_wrapped(text, LANG_ADA); }

fe_message_handler run_handler = nullptr;

void swallow(int, int, const fe_name*, int, int, const FeArgs&) {}

// Whether a value's text fits a type, as the front end resolves it; a
// name the front end does not know leaves the question open (true). The
// trial reports nothing.
bool value_fits(fe_node* type, const std::string& text)
{
  if (type == nullptr || ada_trim(text).empty())
    return true;
  fe_set_message_handler(swallow);
  const std::string& file = ptu_current_file();
  fe_node* x = fe_parse(text.c_str(), file.c_str(), std::max(ptu_current_line(), 0), SEL_EXPR);
  bool fits = true;
  if (x == nullptr) {
    fits = false;
  } else if (x->nature != N_LEXICAL) {
    int fit = 0;
    fits = resolve_expected_type(type, x, 1, &fit, nullptr) != nullptr;
  }
  fe_set_message_handler(run_handler);
  return fits;
}

// A front-end message about a STUB instruction, at its script line.
void report_here(int number, const FeArgs& args = {})
{
  const std::string& file = ptu_current_file();
  fe_report_at(FE_Erreur, number, file.empty() ? nullptr : fe_name_intern(file), std::max(ptu_current_line(), 0), 0,
               args);
}

}  // namespace

void ada_stubs_reset() { stubs = Stubs(); }

void ada_stubs_message_handler(fe_message_handler handler) { run_handler = handler; }

bool ada_stubs_any() { return !stubs.list.empty(); }

void ada_stub_block_line(const std::string& text) { stubs.block += text + "\n"; }

void ada_stub_block_end(const std::string& operand)
{
  const std::string block = stubs.block;
  stubs.block.clear();
  if (!ptu_generation_active())
    return;
  // The header: "U [size]" or "SEPARATE (U) D [size]".
  Cursor h(operand);
  std::string parent, name, size_text;
  if (h.take("SEPARATE")) {
    if (!h.take("(")) {
      ptu_error("ASYNTAXER", operand);
      return;
    }
    const std::size_t from = h.at;
    while (!h.done() && !h.is(")"))
      ++h.at;
    parent = h.text(from, h.at);
    if (!h.take(")") || parent.empty()) {
      ptu_error("ASYNTAXER", operand);
      return;
    }
  }
  const std::size_t from = h.at;
  while (!h.done() && h.toks[h.at].kind != 'n')
    ++h.at;
  name = h.text(from, h.at);
  name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
  if (!h.done())
    size_text = h.toks[h.at++].text;
  bool ok = true;
  const int size = size_text.empty() ? 10 : literal(size_text, ok);
  if (name.empty() || !ok || !h.done()) {
    ptu_error("ASYNTAXER", operand);
    return;
  }
  Unit* u = new_unit();
  u->size = size == 0 ? 10 : size;
  u->name = name.substr(name.rfind('.') == std::string::npos ? 0 : name.rfind('.') + 1);
  if (!locate_spec(u, parent, name)) {
    ptu_error("ASYNTAXER", "Stub " + name + " undefined");
    return;
  }
  Cursor c(block);
  std::string problem;
  Unit* holder = u;
  if (u->kind == UNIT_SUBPROGRAM || u->kind == UNIT_SEPARATE) {
    // The block of a subprogram holds its one stub (or nothing).
    if (!read_items(c, u, problem) || !c.done()) {
      ptu_error("ASYNTAXER", problem.empty() ? block : problem);
      return;
    }
    Spgm* s = nullptr;
    for (Item& it : u->items)
      if (it.kind == Item::SPGM)
        s = it.spgm;
    if (s == nullptr) {
      s = new_spgm();
      s->owner = u;
      bind_declaration(s, u->spec, true);
      Item it;
      it.kind = Item::SPGM;
      it.spgm = s;
      u->items.push_back(it);
    } else {
      bind_declaration(s, u->spec, false);
      bind_globals(s);
    }
    s->number = 1;
  } else {
    if (!read_items(c, holder, problem) || !c.done()) {
      ptu_error("ASYNTAXER", problem.empty() ? block : problem);
      return;
    }
    complete_unit(u);
    number_unit(u);
  }
  // A user stub that found no declaration cannot replace anything.
  bool bad = false;
  each_spgm(u, [&bad](Spgm* s) {
    if (s->decl == nullptr) {
      ptu_error("ASYNTAXER", "Stub " + s->name + " undefined");
      bad = true;
    }
  });
  if (bad)
    return;
  u->numstub = stubs.next_numstub++;
  stubs.list.insert(stubs.list.begin(), u);
  each_spgm(u, [](Spgm* s) { stubs.by_name[ada_upper(s->name)].push_back(s); });
}

void ada_stubs_element_started()
{
  stubs.environment_level = 0;
  for (const auto& s : stubs.spgms) {
    s->cpt_cur = 0;
    s->described_level = 32767;
  }
}

void ada_stub_instruction(const std::string& operand, int environment_level)
{
  if (!ptu_generation_active())
    return;
  std::string name, problem;
  std::vector<AdaStubCall> calls;
  if (!ada_stub_read_calls(operand, name, calls, problem)) {
    ptu_error("ASYNTAXER", problem);
    return;
  }
  // The first stub of that name that accepts the first description; the
  // others must fit it too.
  Spgm* found = nullptr;
  std::vector<Spgm*> accepted;
  for (Spgm* s : candidates(name)) {
    AdaStubCall first = calls[0];
    if (ada_stub_bind(first, formals_for(s->params), formals_for(s->globals), s->function, s->noreturn) == 0)
      accepted.push_back(s);
  }
  // Homographs that take the description alike are told apart by the
  // types its values fit.
  for (Spgm* s : accepted) {
    if (found == nullptr)
      found = s;
    if (accepted.size() == 1)
      break;
    AdaStubCall first = calls[0];
    ada_stub_bind(first, formals_for(s->params), formals_for(s->globals), s->function, s->noreturn);
    bool fits = s->function && !s->noreturn ? value_fits(s->return_type, first.return_value) : true;
    for (const std::vector<AdaStubValue>* list : {&first.values, &first.globals})
      for (const AdaStubValue& v : *list) {
        const Param& p = formal_of(s, v.formal);
        for (const std::string* text : {&v.in_min, &v.in_max, &v.out})
          fits = fits && value_fits(p.type, *text);
      }
    if (fits) {
      found = s;
      break;
    }
  }
  if (found == nullptr) {
    AdaStubCall first = calls[0];
    const std::vector<Spgm*> named = candidates(name);
    if (!named.empty() &&
        ada_stub_bind(first, formals_for(named[0]->params), formals_for(named[0]->globals), named[0]->function,
                      named[0]->noreturn) == 11)
      report_here(11);
    else
      report_here(28, {name});
    return;
  }
  for (AdaStubCall& call : calls) {
    const int status =
        ada_stub_bind(call, formals_for(found->params), formals_for(found->globals), found->function, found->noreturn);
    if (status != 0) {
      report_here(status);
      return;
    }
  }
  if (found->mode != STUB_STANDARD) {
    // Separate and limited stubs keep no call table.
    ptu_error("NOTSUPPORTED", "STUB " + name);
    return;
  }
  Spgm* target = found->alias ? found->alias : found;
  std::vector<int> map;
  if (!pairing(found, target, map)) {
    ptu_error("INTERNERR", "genenation_muet_ada95");
    return;
  }
  if (target->described_level < environment_level)
    return;
  target->described_level = environment_level;
  const std::string prefix = table_package(target) + ".";
  const bool noexcep = ptu_noexcep();
  const bool noalloc = ptu_settings().restrictions[R_NOALLOC];
  const std::string& package = ada_value_package();
  for (AdaStubCall& call : calls) {
    fill_line("BEGIN");
    const int k = ++target->cpt_cur;
    const std::string S = prefix + "Slicerange(" + n(k) + ").", F = prefix + "tabfield(" + n(k) + ").";
    const int lo = call.range_min == -1 ? k : call.range_min, hi = call.range_min == -1 ? k : call.range_max;
    fill_line("  " + S + "min := " + n(lo) + ";");
    fill_line("  " + S + "max := " + n(hi) + ";");
    if (call.return_disabled) {
      target->has_dis_ret = true;
      fill_line("  " + F + "dis_ret := true;");
    } else if (!call.return_value.empty()) {
      if (target->return_wrapper)
        fill_line("  " + package + ".Dravo_Instanciate" + n(target->return_number) + "(" + F + "ret," +
                  call.return_value + ");");
      else
        fill_line("  " + F + "ret := " + call.return_value + ";");
    }
    if (!call.exception.empty())
      fill_line("  " + F + "To_Raise := " + n(exception_index(target, call.exception)) + ";");
    else if (!target->exceptions.empty())
      fill_line("  " + F + "To_Raise := 0;");
    std::vector<AdaStubValue*> values;
    for (AdaStubValue& v : call.values)
      values.push_back(&v);
    for (AdaStubValue& v : call.globals)
      values.push_back(&v);
    for (AdaStubValue* v : values) {
      const int own = static_cast<int>(found->params.size());
      const int index = v->formal < own ? map[v->formal] : v->formal - own + static_cast<int>(target->params.size());
      if (index < 0)
        continue;
      Param& p = formal_of(target, index);
      const std::string& c = p.name;
      if (p.has_in()) {
        if (v->disable_in) {
          p.disable_in = true;
          fill_line("  " + F + "dis_in." + c + " := Dravo.Uncheck;");
        } else if (p.wrapper) {
          fill_line("  " + package + ".Dravo_Instanciate" + n(p.number) + "(" + F + "min." + c + "," + v->in_min + ");");
          fill_line("  " + package + ".Dravo_Instanciate" + n(p.number) + "(" + F + "max." + c + "," +
                    (v->in_max.empty() ? v->in_min : v->in_max) + ");");
        } else {
          fill_line("  " + F + "min." + c + " := " + v->in_min + ";");
          fill_line("  " + F + "max." + c + " := " + (v->in_max.empty() ? F + "min." + c : v->in_max) + ";");
        }
      }
      if (p.has_out()) {
        if (v->disable_out) {
          p.disable_out = true;
          fill_line("  " + F + "dis_out." + c + " := Dravo.UnCheck;");
        } else if (p.wrapper) {
          fill_line("  " + package + ".Dravo_Instanciate" + n(p.number) + "(" + F + "vout." + c + "," + v->out + ");");
        } else {
          fill_line("  " + F + "vout." + c + " := " + v->out + ";");
        }
      }
    }
    if (!noexcep) {
      fill_line("Exception");
      fill_line("  When Others =>");
      fill_line("  Dravo.Excep_Ada(9);");
    }
    fill_line("END;");
  }
  (void)noalloc;
  target->cpt_max = std::max(target->cpt_max, target->cpt_cur);
}

void ada_stub_environment(const std::vector<std::pair<int, std::string>>& statements)
{
  bool any = false;
  for (const auto& [code, operand] : statements)
    any = any || code == ST_STUB;
  if (!any)
    return;
  const int level = ++stubs.environment_level;
  for (const auto& [code, operand] : statements)
    if (code == ST_STUB)
      ada_stub_instruction(operand, level);
}

void ada_stubs_register_types()
{
  for (const auto& s : stubs.spgms) {
    if (s->alias != nullptr || s->decl == nullptr)
      continue;
    for (std::vector<Param>* list : {&s->params, &s->globals})
      for (Param& p : *list)
        register_param(p);
    if (s->function && !s->noreturn && s->return_type) {
      s->return_wrapper = wrapper_type(s->return_type);
      s->return_number = ada_type_number(s->return_type, "", USE_PART);
    }
  }
  // An alias reads its target's type numbers.
  for (const auto& s : stubs.spgms) {
    std::vector<int> map;
    if (s->alias && pairing(s.get(), s->alias, map))
      for (std::size_t i = 0; i < s->params.size(); ++i)
        if (map[i] >= 0) {
          s->params[i].number = s->alias->params[static_cast<std::size_t>(map[i])].number;
          s->params[i].wrapper = s->alias->params[static_cast<std::size_t>(map[i])].wrapper;
        }
  }
}

namespace {

// --- Generation -------------------------------------------------------------------

struct Gen {
  const AdaStubWriters& out;
  std::string package;
  bool noexcep = false, noalloc = false;
  int counter = 1;  // the stub number of the next standard stub subprogram
  bool user_open = false;

  static std::string ind(int level) { return std::string(static_cast<std::size_t>(level) * 2, ' '); }
  void spec(int level, const std::string& t) const { out.spec(t.empty() ? t : ind(level) + t); }
  void body(int level, const std::string& t) const { out.body(t.empty() ? t : ind(level) + t); }
  void bodies(int level, const std::string& t) const { out.bodies(t.empty() ? t : ind(level) + t); }
  // Copied user text, re-indented line by line.
  void bodies_text(int level, const std::string& text) const
  {
    std::size_t start = 0;
    while (start <= text.size()) {
      const std::size_t end = text.find('\n', start);
      const std::string line = ada_trim(text.substr(start, end == std::string::npos ? end : end - start));
      if (!line.empty())
        bodies(level, line);
      if (end == std::string::npos)
        break;
      start = end + 1;
    }
  }
  std::string component(const Param& p) const { return p.name + (p.wrapper ? (noalloc ? ".Val" : ".All") : ""); }
  std::string type_text(const Param& p) const
  {
    if (p.wrapper)
      return "Dravo_UCT_" + n(p.number);
    return p.type ? fe_image_text(p.type, 6) : p.type_text;
  }
  std::string actual(const Param& p, bool global) const
  {
    if (global)
      return ada_trim(p.variable);
    return p.mode == MODE_ACCESS ? p.name + ".All" : p.name;
  }

  void close_user(int level)
  {
    if (!user_open)
      return;
    bodies(level, "-- end user code");
    bodies(0, "");
    user_open = false;
  }

  // The handler of Check or Init (none under NOEXCEP).
  void handler_part(int level, const char* when, int code) const
  {
    if (noexcep)
      return;
    body(level, "Exception");
    body(level + 1, when);
    body(level + 2, "Dravo.Excep_Ada(" + n(code) + ");");
  }

  void unit(Unit* u, int d, const std::string& prefix, int depth);
  void spgm(Spgm* s, int d, const std::string& prefix);
  void check_init(Unit* u, const std::string& prefix, bool check) const;
};

void Gen::unit(Unit* u, int d, const std::string& prefix, int depth)
{
  if (u->spec == nullptr)
    return;
  const std::string tag = u->numstub != 0 ? n(u->numstub) : u->name;
  spec(d, "Package Dvt_" + tag + " Is");
  body(d, "Package body Dvt_" + tag + " Is");
  if (depth == 0) {
    bodies(0, "With Dravo;");
    bodies(0, "With Dravo_Tag;");
    bodies(0, "With " + package + ";");
    bodies(0, "");
  }
  if (!u->withs.empty()) {
    if (!user_open)
      bodies(0, "-- begin user code");
    for (const std::string& w : u->withs)
      bodies_text(0, w);
    bodies(0, "-- end user code");
    bodies(0, "");
    user_open = false;
  } else if (user_open) {
    bodies(0, "-- end user code");
    bodies(0, "");
    user_open = false;
  }
  // The replaced unit's body opens and closes in pairs.
  bool opened = false;
  if (u->kind == UNIT_PACKAGE) {
    if (u->spec->nature == N_PKG_SPEC && u->spec->V.pkg_spec.body_stub != nullptr && u->parent == nullptr)
      bodies(d, "Separate (" + full_name_of(u->spec->parent) + ")");
    bodies(d, "Package Body " + std::string(fe_name_text(u->spec->name)) + " Is ");
    bodies(0, "");
    opened = true;
  } else if (u->kind == UNIT_PROTECTED) {
    if (u->parent == nullptr)
      bodies(d, "Separate (" + u->separate_parent + ")");
    bodies(d, "Protected Body " + std::string(fe_name_text(u->spec->name)) + " Is ");
    bodies(0, "");
    opened = true;
  } else {
    bodies(0, "");
  }
  const std::string inner = prefix + ".Dvt_" + tag;
  user_open = false;
  for (Item& it : u->items) {
    if (it.kind == Item::SPGM) {
      spgm(it.spgm, d + 1, inner);
    } else if (it.kind == Item::UNIT) {
      close_user(d + 1);
      unit(it.unit, d + 1, inner, depth + 1);
    } else if (it.kind == Item::TASK) {
      close_user(d + 1);
      bodies(d + 1, "Task Body " + it.text + " Is");
      bodies(d + 1, "Begin");
      bodies(d + 2, "Null;");
      bodies(d + 1, "End " + it.text + ";");
      bodies(0, "");
    } else {
      if (!user_open)
        bodies(d + 1, "-- begin user code");
      bodies_text(d + 1, it.text);
      user_open = true;
    }
  }
  close_user(d + 1);
  spec(d, "End; -- Package Dvt_" + tag);
  spec(0, "");
  if (opened) {
    bodies(d, "End; -- " + std::string(u->kind == UNIT_PROTECTED ? "Protected Body " : "Package Body ") +
                  fe_name_text(u->spec->name));
    bodies(0, "");
  }
  body(d, "End; -- Package body Dvt_" + tag);
  body(0, "");
}

// The object a function without a described result returns: of the
// result subtype, or of one element along each index of an unconstrained
// array result.
std::string virtual_return(fe_node* result)
{
  const std::string mark = fe_image_text(result, 6);
  fe_node* base = result ? fe_base_type_of(result) : nullptr;
  if (base == nullptr || get_type_nature(base) != TN_UNCONSTR_ARRAY || base->nature != N_TYPE)
    return "Virtual_return : " + mark + ";";
  std::string text = "Virtual_return : " + mark + "(";
  bool first = true;
  for (fe_node* i = base->V.type.p13.node; i; i = i->next) {
    fe_node* b = fe_base_type_of(i);
    if (b && is_pseudo_type(b))
      b = standard_type_of_universal(b);
    const std::string index = full_name_of(b);
    text += (first ? "" : ",") + index + "'First.." + index + "'First";
    first = false;
  }
  return text + ");";
}

// The Edp call of Check for parameter number p.
std::string edp_call(const Gen& g, const Param& p, int number, const std::string& c)
{
  const std::string mode =
      p.nocheck ? std::string("Dravo.Uncheck") : p.disable_in ? "Dravo_Args.dis_in." + p.name : std::string("Dravo.Check");
  return g.package + ".Edp" + n(p.number) + "(" + n(number) + "," + mode + ",Dravo.StdValue,1,Dravo_Err.Field." + c +
         ",Dravo_Args.Min." + c + ",Dravo_Args.Max." + c + ");";
}

void Gen::spgm(Spgm* s, int d, const std::string& prefix)
{
  close_user(d);
  Spgm* target = s->alias ? s->alias : s;
  int i = 0, j = 0;
  for (const std::vector<Param>* list : {&target->params, &target->globals})
    for (const Param& p : *list) {
      i += p.has_in() ? 1 : 0;
      j += p.has_out() ? 1 : 0;
    }
  std::vector<int> map;
  if (!pairing(s, target, map)) {
    ptu_error("INTERNERR", "generate_var_simule_stub_part");
    return;
  }
  const int size = target->owner ? target->owner->size : 10;
  const int N = counter;
  const std::string key = target->key_name();
  const std::string P = prefix + ".Dvt_" + n(target->number) + "_" + key;
  const bool ret = target->function && !target->noreturn;
  const bool handlers = !target->handlers.empty();
  const bool field = i > 0 || j > 0 || handlers || ret;
  const bool table = i > 0 || j > 0 || ret;
  const bool standard = s->mode == STUB_STANDARD;
  if (s->alias == nullptr && standard) {
    spec(d, "Package Dvt_" + n(s->number) + "_" + key + " Is");
    spec(d + 1, "-- local types");
    if (s->cpt_max > 0) {
      auto record = [&](bool in) {
        spec(d + 1, in ? "Type Data_in Is Record -- to store input parameters"
                       : "Type Data_Out Is Record -- to store output parameters");
        for (const std::vector<Param>* list : {&s->params, &s->globals})
          for (const Param& p : *list)
            if (in ? p.has_in() : p.has_out())
              spec(d + 2, p.name + " : " + type_text(p) + ";");
        spec(d + 1, in ? "End Record; -- type data_in" : "End Record; -- type data_out");
        spec(0, "");
        const bool dis = in ? s->has_disable_in() : s->has_disable_out();
        if (!dis)
          return;
        spec(d + 1, in ? "Type Disable_data_in Is Record -- to disable input parameters"
                       : "Type Disable_data_out Is Record -- to disable output parameters");
        for (const std::vector<Param>* list : {&s->params, &s->globals})
          for (const Param& p : *list)
            if (in ? (p.has_in() && p.disable_in) : (p.has_out() && p.disable_out))
              spec(d + 2, p.name + " : Dravo.ModeCheck;");
        spec(d + 1, in ? "End Record; -- type disable_data_in" : "End Record; -- type disable_data_out");
        spec(0, "");
      };
      if (i > 0)
        record(true);
      if (j > 0)
        record(false);
      if (field) {
        spec(d + 1, "Type Field Is Record -- to store all parameters");
        if (i > 0) {
          spec(d + 2, "Min : Data_in;");
          spec(d + 2, "Max : Data_in;");
          if (s->has_disable_in())
            spec(d + 2, "Dis_in : Disable_data_in;");
        }
        if (j > 0) {
          spec(d + 2, "Vout : Data_out;");
          if (s->has_disable_out())
            spec(d + 2, "Dis_out : Disable_data_out;");
        }
        if (!s->exceptions.empty())
          spec(d + 2, "To_Raise : Dravo.Dravo_Int := 0;");
        if (ret) {
          if (s->has_dis_ret)
            spec(d + 2, "dis_ret : Boolean;");
          spec(d + 2, s->return_wrapper ? "ret : Dravo_UCT_" + n(s->return_number) + ";"
                                        : "ret : " + fe_image_text(s->return_type, 6) + ";");
        }
        if (handlers)
          spec(d + 2, "Rais : Dravo.Dravo_int;");
        spec(d + 1, "End Record; -- type field");
        spec(0, "");
      }
      if (i > 0) {
        spec(d + 1, "Type Slice_err Is Record -- to store an error");
        spec(d + 2, "Index : Dravo.Dravo_int; -- error index");
        spec(d + 2, "Field : Data_in; -- bad values");
        spec(d + 1, "End Record; -- type slice_err");
        spec(0, "");
        spec(d + 1, "Type Repport Is Array(Dravo.Dravo_Int Range 1.." + n(size) + ") Of Slice_Err; -- error repport");
      }
      if (table) {
        spec(d + 1, "Type Tab_Of_Field Is Array(Dravo.Dravo_Int Range 1.." + n(s->cpt_max) +
                        ") Of Field; -- all the parameters");
        spec(0, "");
      }
      spec(d + 1, "-- local variables");
      spec(d + 1, "Slicerange : Dravo.Stub_Range(1.." + n(s->cpt_max) + "); -- parameters range");
      if (table)
        spec(d + 1, "Tabfield : Tab_Of_Field; -- all the parameters");
      if (i > 0) {
        spec(d + 1, "cpt_err : Dravo.Dravo_int := 0; -- number of errors");
        spec(d + 1, "err : repport; -- error repport");
      }
    }
    spec(d + 1, "Idx : Dravo.Dravo_Int := -1; -- number of calling");
    spec(d + 1, "Procedure Check;");
    spec(d + 1, "Procedure Init;");
    spec(d, "End; -- Package Dvt_" + n(s->number) + "_" + s->name);
    spec(0, "");
  }
  // The replaced subprogram's body.
  fe_node* decl = s->decl;
  if (decl == nullptr) {
    ptu_error("ASYNTAXER", "Stub " + s->name + " undefined");
    return;
  }
  if (body_stub_of(decl) != nullptr && s->owner && s->owner->kind == UNIT_SEPARATE)
    bodies(0, "Separate (" + s->owner->separate_parent + ") ");
  const bool entry = is_entry(decl);
  std::string head = std::string(entry ? "Entry " : s->function ? "Function " : "Procedure ") + fe_name_text(decl->name);
  if (entry && decl->V.entry_declaration.subtype_def)
    head += " (for Dravo_Family in " + fe_image_text(decl->V.entry_declaration.subtype_def, 6) + ")";
  const std::vector<fe_node*> formals = formals_of(decl);
  if (!formals.empty()) {
    head += "(";
    for (std::size_t k = 0; k < formals.size(); ++k) {
      fe_node* f = formals[k];
      head += fe_name_text(f->name);
      const char* modes[] = {"in ", "out ", "in out ", "access "};
      head += " : ";
      if (f->V.param_spec.mode_present || f->V.param_spec.mode != 0)
        head += modes[declared_mode(f)];
      head += fe_image_text(f->V.param_spec.type, 6);
      if (f->V.param_spec.default_value)
        head += " := " + fe_image_text(f->V.param_spec.default_value, 1);
      if (k + 1 < formals.size())
        head += "; ";
    }
    head += ")";
  }
  if (s->function)
    head += " return " + fe_image_text(decl->V.spgm_spec.type_return, 6);
  if (s->mode == STUB_SEPARATE) {
    bodies(d, head + " is separate;");
    return;
  }
  if (entry)
    head += " when True";
  bodies(d, head + " is");
  if (s->mode != STUB_LIMITED) {
    bodies(d + 1, "Package Dravo_f renames " + P + ";");
    bodies(d + 1, "Dravo_f_Idx : Dravo.Dravo_int renames Dravo_f.Idx;");
    bodies(d + 1, "Dravo_pos : Dravo.Dravo_int := -1;");
    bodies(d + 1, "Dravo_error : Dravo.Dravo_int := 0;");
  }
  if (!ada_trim(s->declarations).empty()) {
    bodies(d + 1, "-- begin user code");
    bodies_text(d + 1, s->declarations);
    bodies(d + 1, "-- end user code");
  }
  bodies(d, "Begin");
  auto user_statements = [&](int level) {
    if (ada_trim(s->statements).empty())
      return;
    bodies(level, "-- begin user code");
    bodies_text(level, s->statements);
    bodies(level, "-- end user code");
  };
  if (s->mode == STUB_LIMITED) {
    user_statements(d + 1);
  } else {
    bodies(d + 1, "If Standard.\">=\"(Dravo_f_Idx,0) Then");
    bodies(d + 2, "Dravo_f_Idx := Standard.\"+\"(Dravo_f_Idx,1);");
    const int e = d + 2;
    if (target->cpt_max == 0) {
      bodies(e, "Dravo.searchpos(Dravo_f_Idx,Dravo.Null_Range,Dravo_error,Dravo_pos);");
      user_statements(e);
      if (s->function) {
        bodies(e, "Declare");
        bodies(e + 1, virtual_return(decl->V.spgm_spec.type_return));
        bodies(e, "Begin");
        bodies(e + 1, "return Virtual_return;");
        bodies(e, "End; -- bloc declare");
      }
    } else {
      bodies(e, "Dravo.searchpos(Dravo_f_Idx,Dravo_f.Slicerange,Dravo_error,Dravo_pos);");
      if (!table) {
        bodies(e, "Dravo.Edv_Chrono_Muet_Ada(" + n(N) + ",Dravo_Error,Dravo_f_Idx);");
        user_statements(e);
      } else {
        bodies(e, "declare");
        bodies(e + 1, "Dravo_args : Dravo_f.field renames Dravo_f.tabfield(Dravo_pos);");
        bodies(e, "begin");
        if (i == 0 && j == 0)
          bodies(e + 1, "Null;");
        struct Role {
          const Param* own;
          const Param* tp;
          bool global;
        };
        std::vector<Role> roles;
        for (std::size_t k = 0; k < s->params.size(); ++k)
          if (map[k] >= 0)
            roles.push_back({&s->params[k], &target->params[static_cast<std::size_t>(map[k])], false});
        for (std::size_t k = 0; k < s->globals.size() && k < target->globals.size(); ++k)
          roles.push_back({&s->globals[k], &target->globals[k], true});
        if (i > 0) {
          for (const Role& r : roles) {
            if (!r.tp->has_in() || r.tp->nocheck)
              continue;
            int level = e + 1;
            if (r.tp->disable_in) {
              bodies(level++, "If (Dravo.\"=\"(Dravo_args.dis_in." + r.tp->name + ",Dravo.Check)) Then");
            }
            const std::string c = component(*r.tp);
            bodies(level, package + ".Check_in" + n(r.tp->number) + "(" + actual(*r.own, r.global) + ",Dravo_args.min." +
                              c + ",Dravo_args.max." + c + ",Dravo_error,1);");
            if (r.tp->disable_in)
              bodies(e + 1, "End if; -- Dravo_args.dis_in." + r.tp->name);
          }
          bodies(e + 1, "if Standard.\"=\"(Dravo_error ,1) then");
          bodies(e + 2, "Dravo_f.cpt_err := Standard.\"+\"(Dravo_f.cpt_err,1);");
          bodies(e + 2, "if Standard.\"<=\"(Dravo_f.cpt_err," + n(size) + ") then");
          bodies(e + 3, "declare");
          bodies(e + 4, "Dravo_err_field : Dravo_f.Slice_err renames Dravo_f.Err(Dravo_f.cpt_err);");
          bodies(e + 3, "begin");
          bodies(e + 4, "Dravo_err_field.Index := Dravo_f_Idx;");
          for (const Role& r : roles) {
            if (!r.tp->has_in())
              continue;
            if (r.tp->wrapper)
              bodies(e + 4, package + ".Dravo_Instanciate" + n(r.tp->number) + "(Dravo_err_field.field." + r.tp->name +
                                "," + actual(*r.own, r.global) + ");");
            else
              bodies(e + 4, "Dravo_err_field.field." + r.tp->name + " := " + actual(*r.own, r.global) + ";");
          }
          bodies(e + 3, "end; -- declare bloc");
          bodies(e + 2, "end if; -- Dravo_f.cpt_err <= " + n(size));
          bodies(e + 1, "end if; -- Dravo_error = 1");
        }
        bodies(e + 1, "Dravo.Edv_Chrono_Muet_Ada(" + n(N) + ",Dravo_Error,Dravo_f_Idx);");
        user_statements(e + 1);
        if (j > 0)
          for (const Role& r : roles) {
            if (!r.tp->has_out())
              continue;
            int level = e + 1;
            if (r.tp->disable_out)
              bodies(level++, "If (Dravo.\"=\"(Dravo_args.dis_out." + r.tp->name + ",Dravo.Check)) Then");
            bodies(level, "Begin -- Init bloc");
            bodies(level + 1, actual(*r.own, r.global) + " := Dravo_args.Vout." + component(*r.tp) + ";");
            if (!noexcep) {
              bodies(level, "Exception");
              bodies(level + 1, "When Others =>");
              bodies(level + 2, "Dravo_Error:=1;");
              bodies(level + 2, "Dravo.Excep_Ada(7);");
            }
            bodies(level, "End; -- Init bloc");
            if (r.tp->disable_out)
              bodies(e + 1, "End if; -- Dravo_args.dis_out." + r.tp->name);
          }
        if (!target->exceptions.empty()) {
          bodies(e + 1, "Case Dravo_args.To_Raise Is");
          for (std::size_t k = 0; k < target->exceptions.size(); ++k)
            bodies(e + 2, "When " + n(static_cast<long long>(k) + 1) + " => Raise " + target->exceptions[k] + ";");
          bodies(e + 2, "When Others => Null;");
          bodies(e + 1, "End Case; -- Dravo_args.To_Raise");
        }
        if (ret) {
          int level = e + 1;
          if (target->has_dis_ret)
            bodies(level++, "If Standard.\"not\"(Dravo_args.dis_ret) Then");
          bodies(level, target->return_wrapper ? (noalloc ? "return Dravo_args.ret.Val;" : "return Dravo_args.ret.all;")
                                               : "return Dravo_args.ret;");
          if (target->has_dis_ret)
            bodies(e + 1, "End If; -- Dravo_args.dis_ret");
        }
        bodies(e, "end; -- bloc declare");
      }
    }
    if (!ada_trim(s->statements).empty()) {
      bodies(d + 1, "else -- Dravo_f_Idx < 0");
      user_statements(d + 2);
    } else if (s->function) {
      // Called before the first element (while the code under test is
      // elaborated): a function without statements of its own still
      // returns, rather than ending in Program_Error.
      bodies(d + 1, "else -- Dravo_f_Idx < 0");
      bodies(d + 2, "Declare");
      bodies(d + 3, virtual_return(decl->V.spgm_spec.type_return));
      bodies(d + 2, "Begin");
      bodies(d + 3, "return Virtual_return;");
      bodies(d + 2, "End; -- bloc declare");
    }
    bodies(d + 1, "end if; -- Dravo_f_Idx >= 0");
  }
  if (handlers) {
    bodies(d + 1, "-- begin user code");
    bodies(d + 1, "EXCEPTION");
    bodies_text(d + 2, s->handlers);
    bodies(d + 1, "-- end user code");
  }
  bodies(d, std::string(entry ? "end; -- entry " : s->function ? "end; -- function " : "end; -- procedure ") + s->name);
  bodies(0, "");
  if (!standard || s->alias != nullptr)
    return;
  // The stub description, Check and Init.
  std::string header = "M" + n(N) + " " + (s->function ? "FUNCTION " : "PROCEDURE ") + full_name_of(decl);
  if (!s->params.empty()) {
    header += "(";
    for (std::size_t k = 0; k < s->params.size(); ++k)
      header += (k ? ";" : "") + (s->params[k].type ? full_name_of(fe_base_type_of(s->params[k].type))
                                                     : s->params[k].type_text);
    header += ")";
  }
  if (s->function)
    header += " RETURN " + full_name_of(fe_base_type_of(s->return_type));
  out.mdt(header);
  body(d, "Package body Dvt_" + n(s->number) + "_" + key + " Is");
  body(d + 1, "procedure Check is");
  body(d + 2, "Package Dravo_f renames " + P + ";");
  if (s->cpt_max > 0 && i > 0)
    body(d + 2, "Dravo_Error : Dravo.Dravo_int := 0;");
  body(d + 2, "Dravo_Pos   : Dravo.Dravo_int := -1;");
  body(d + 1, "Begin");
  body(d + 2, "Dravo.Begin_Check_Stub(" + n(N) + "," + (s->cpt_max > 0 ? "Dravo_f.Slicerange" : "Dravo.Null_Range") +
                  ",Dravo_f.Idx);");
  if (s->cpt_max > 0 && i > 0) {
    body(d + 2, "If Standard.\">\"(Dravo_f.Cpt_Err," + n(size) + ") then");
    body(d + 3, "Dravo_f.Cpt_Err := " + n(size) + ";");
    body(d + 2, "End if; -- Dravo_f.Cpt_Err > " + n(size));
    body(d + 2, "for I in Dravo.Dravo_Int range 1..Dravo_f.Cpt_Err loop");
    body(d + 3, "declare");
    body(d + 4, "Dravo_Err : Dravo_f.Slice_Err renames Dravo_f.Err(I);");
    body(d + 3, "begin");
    body(d + 4, "Dravo.Edv_Muet_Check(" + n(N) + ",Dravo_Err.Index);");
    body(d + 4, "Dravo.Searchpos(Dravo_Err.Index,Dravo_f.Slicerange,Dravo_Error,Dravo_Pos);");
    body(d + 4, "declare");
    body(d + 5, "Dravo_Args : Dravo_f.Field renames Dravo_f.Tabfield(Dravo_Pos);");
    body(d + 4, "begin");
    int p = 0;
    for (const std::vector<Param>* list : {&s->params, &s->globals})
      for (const Param& q : *list) {
        if (!q.has_in())
          continue;
        ++p;
        out.mdt("V" + n(p) + " " + n(q.number) + " 0_NAME " + (list == &s->globals ? ada_trim(q.variable) : q.name));
        body(d + 5, edp_call(*this, q, p, component(q)));
      }
    body(d + 4, "end; -- declare");
    body(d + 3, "end; -- declare");
    body(d + 2, "end loop; -- for");
  }
  handler_part(d + 1, "when others =>", 8);
  body(d + 1, "end Check;");
  body(0, "");
  body(d + 1, "Procedure Init is");
  body(d + 2, "Package Dravo_f renames " + P + ";");
  body(d + 1, "begin");
  body(d + 2, "Dravo_f.Idx := 0;");
  if (s->cpt_max > 0) {
    if (i > 0)
      body(d + 2, "Dravo_f.Cpt_err := 0;");
    body(d + 2, "Dravo_f.Slicerange := (Others => Dravo.Slice_Muet'(0,0));");
    if (s->has_dis_ret || s->has_disable_in() || s->has_disable_out() || !s->exceptions.empty()) {
      body(d + 2, "For I In Dravo_f.Tabfield'first..Dravo_f.Tabfield'last Loop");
      if (s->has_dis_ret)
        body(d + 3, "Dravo_f.Tabfield(i).dis_ret := False;");
      if (!s->exceptions.empty())
        body(d + 3, "Dravo_f.Tabfield(i).To_Raise := 0;");
      for (const std::vector<Param>* list : {&s->params, &s->globals})
        for (const Param& q : *list) {
          if (q.has_in() && q.disable_in)
            body(d + 3, "Dravo_f.Tabfield(i).dis_in." + q.name + " := Dravo.Check;");
          if (q.has_out() && q.disable_out)
            body(d + 3, "Dravo_f.Tabfield(i).dis_out." + q.name + " := Dravo.Check;");
        }
      body(d + 2, "End Loop; -- For I");
    }
  }
  handler_part(d + 1, "When Others =>", 1);
  body(d + 1, "End Init;");
  body(0, "");
  body(d, "End; -- Package Dvt_" + n(s->number) + "_" + s->name);
  body(0, "");
  out.mdt("M0");
  ++counter;
}

void Gen::check_init(Unit* u, const std::string& prefix, bool check) const
{
  const std::string inner = prefix + ".Dvt_" + (u->numstub != 0 ? n(u->numstub) : u->name);
  for (Item& it : u->items) {
    if (it.kind == Item::UNIT)
      check_init(it.unit, inner, check);
    else if (it.kind == Item::SPGM && it.spgm->alias == nullptr && it.spgm->mode == STUB_STANDARD)
      body(2, inner + ".Dvt_" + n(it.spgm->number) + "_" + it.spgm->key_name() + (check ? ".Check;" : ".Init;"));
  }
}

}  // namespace

void ada_stubs_generate(const AdaStubWriters& out, const std::string& package)
{
  Gen g{out, package};
  g.noexcep = ptu_noexcep();
  g.noalloc = ptu_settings().restrictions[R_NOALLOC];
  for (Unit* u : stubs.list)
    g.unit(u, 1, package, 0);
  if (stubs.list.empty())
    for (const char* text : {"Package Dravo_Unused Is", "    Type Unused is (Unused_1,Unused_2);", "End Dravo_Unused;"})
      out.bodies(text);
  out.spec("  Procedure Check_All;");
  out.spec("  Procedure Init_All;");
  out.spec("End; -- Package " + package);
  for (const bool check : {true, false}) {
    out.body(check ? "  Procedure Check_All is" : "  Procedure Init_All is");
    out.body("  Begin");
    if (stubs.list.empty())
      out.body("    Null;");
    for (Unit* u : stubs.list)
      g.check_init(u, package, check);
    if (check && !stubs.list.empty())
      out.body("    Dravo.Edv_Muet_Check(0,0);");
    out.body(check ? "  End; -- Procedure Check_All" : "  End; -- Procedure Init_All");
    out.body("");
  }
  out.body("End; -- Package body " + package);
}

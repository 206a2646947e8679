// The type registry and the support of registered types: numbers, usages
// and variants, the closing over parts, and the generated Init, Edp,
// Check_in, wrapper, default, position and NoNil texts with the type
// description file.
#include "scripts/ada/ada_types.h"

#include "analysis/ada/fe.h"
#include "analysis/ada/image.h"
#include "analysis/ada/names.h"
#include "analysis/ada/sem.h"
#include "scripts/ada/ada_units.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/settings.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <set>

namespace {

struct Variant {
  int number = 0;
  int flags = 0;  // bit 0 present, 1 init, 2 check, 3 stub input
  std::string text;
};

struct TypeField {
  fe_node* type = nullptr;  // the registered node
  int number = 0;
  int flags = 0;
  std::vector<Variant> variants;  // newest first
};

std::deque<TypeField> storage;
std::map<fe_node*, TypeField*> fields;  // a class-wide type and its root share one
std::vector<TypeField*> all_types;      // list_all_types
std::vector<std::string> units;         // newest first
int next_number = 1;
int next_variant = -2;
bool failed = false;
// Types the script declares at the program level, supported in the harness;
// those whose body stubs are still to be written; those with a position
// function.
std::set<fe_node*> script_types;
std::vector<TypeField*> script_pending;
std::set<TypeField*> script_positions;

void internal_error(const std::string& where)
{
  failed = true;
  ptu_error("ERRINTFCT", where);
}

std::string n(long long v) { return std::to_string(v); }

bool is_type(fe_node* t) { return t != nullptr && (t->nature == N_TYPE || t->nature == N_TYPEINC); }

int raw_nature(fe_node* t) { return t != nullptr && t->nature == N_TYPE ? type_nature(t) : -1; }

// The library unit (outermost enclosing package) of a declaration.
std::string unit_of(fe_node* t)
{
  fe_node* unit = nullptr;
  for (fe_node* p = t ? t->parent : nullptr; p; p = p->parent)
    if (p->nature == N_PKG_SPEC || p->nature == N_PKG_BODY)
      unit = p;
  if (unit == nullptr)
    return std::string();
  const std::string name = fe_full_name(unit);
  return ada_upper(name) == "STANDARD" ? std::string() : name;
}

void attach_unit(fe_node* t)
{
  const std::string u = unit_of(t);
  if (!u.empty() && std::find(units.begin(), units.end(), u) == units.end())
    units.insert(units.begin(), u);
}

// The type that carries a tagged hierarchy's support: the class-wide type
// of its root; other types stand for themselves.
fe_node* root_class(fe_node* t)
{
  for (int guard = 0; t && guard < 100; ++guard) {
    const int nature = raw_nature(t);
    if (nature == TN_CLASSE) {
      t = t->V.type.p12.node;
    } else if (nature == TN_TAG_EXTENDED) {
      t = fe_base_type_of(t->V.type.p13.node);
    } else {
      return t && t->nature == N_TYPE && t->V.type.tagged ? t->V.type.tagged : t;
    }
  }
  return t;
}

}  // namespace

// --- What the harness sees of a type ----------------------------------------

namespace {

// 0 scalar, 1 array, 2 record, 3 tagged record, 4 access, private and the
// rest, 5 class-wide, 6 string.
int what_type(fe_node* t)
{
  const int nature = get_type_nature(t);
  switch (nature) {
    case TN_CLASSE: return 5;
    case TN_UNCONSTR_ARRAY:
    case TN_CONSTR_ARRAY: {
      fe_node* element = fe_array_element_type(t);
      return get_array_dim(t) == 1 && element && get_type_nature(element) == TN_CHARACTER ? 6 : 1;
    }
    case TN_RECORD: return t->nature == N_TYPE && t->V.type.tagged ? 3 : 2;
    case TN_TAG_EXTENDED: return 3;
    case TN_BOOLEAN:
    case TN_ENUMERED:
    case TN_ENUMERED_CHAR:
    case TN_CHARACTER:
    case TN_WIDE_CHARACTER:
    case TN_INTEGER:
    case TN_MODULAR:
    case TN_FLOAT:
    case TN_FIXED:
    case TN_FIXED_DIGIT: return 0;
    default: return 4;
  }
}

bool is_enumeration(fe_node* t)
{
  const int nature = get_type_nature(t);
  return nature == TN_ENUMERED || nature == TN_ENUMERED_CHAR;
}

// The parent of a derived (untagged) type.
fe_node* derived_parent(fe_node* t)
{
  return raw_nature(t) == TN_DERIVED ? fe_base_type_of(fe_derived_from(t)) : nullptr;
}

std::string type_name(fe_node* t)
{
  if (raw_nature(t) == TN_CLASSE) {
    const std::string root = fe_full_name(t->V.type.p12.node);
    return root.empty() ? root : root + "'Class";
  }
  return fe_full_name(t);
}

// The package prefix of a full name ("Heater." of "Heater.Mode").
std::string name_prefix(const std::string& name)
{
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(0, dot + 1);
}

std::string unit_name_of(fe_node* t)
{
  const std::string name = type_name(t);
  const std::string prefix = name_prefix(name);
  return prefix.empty() ? std::string("Standard") : prefix.substr(0, prefix.size() - 1);
}

fe_node* index_base(fe_node* index)
{
  fe_node* b = fe_base_type_of(index);
  if (b && is_pseudo_type(b))
    b = standard_type_of_universal(b);
  return b;
}

// The index nodes of an array type as declared.
std::vector<fe_node*> index_nodes(fe_node* t)
{
  std::vector<fe_node*> out;
  fe_node* a = t;
  if (a && a->nature == N_TYPEINC && a->V.type.p12.node)
    a = a->V.type.p12.node;
  if (!a || a->nature != N_TYPE)
    return out;
  for (fe_node* i = a->V.type.p13.node; i; i = i->next)
    out.push_back(i);
  return out;
}

// The base types of the indexes of an array type.
std::vector<fe_node*> array_indexes(fe_node* t)
{
  std::vector<fe_node*> out;
  for (fe_node* i : index_nodes(t))
    out.push_back(index_base(i));
  return out;
}

bool unconstrained(fe_node* t) { return get_type_nature(t) == TN_UNCONSTR_ARRAY; }

struct Component {
  std::string name;
  fe_node* type = nullptr;  // the base type
  std::string subtype;      // the subtype mark as written, without a constraint
};

// The subtype mark of a subtype indication, without its constraint; the
// base type's name when it cannot be told.
std::string mark_of(fe_node* indication)
{
  std::string mark = indication ? fe_image_text(indication, 6) : std::string();
  if (mark.empty() || fe_image_failed())
    return type_name(fe_base_type_of(indication));
  mark = mark.substr(0, mark.find('('));
  // An index subtype definition is written "T range <>".
  const std::size_t range = ada_upper(mark).find(" RANGE ");
  return ada_trim(range == std::string::npos ? mark : mark.substr(0, range));
}

// The index subtypes of an array type as written ("STANDARD.POSITIVE").
std::vector<std::string> index_subtypes(fe_node* t)
{
  std::vector<std::string> out;
  for (fe_node* i : index_nodes(t))
    out.push_back(i->nature == N_SUBTYPE ? mark_of(i) : type_name(index_base(i)));
  return out;
}

// A record's structure: discriminants, components before the variant part
// and the variants of the variant part, each with its own structure.
struct RecordPart {
  std::vector<Component> components;
  std::string discriminant;
  std::vector<std::pair<std::string, RecordPart>> variants;
};

void component_list(fe_node* list, RecordPart& part)
{
  for (fe_node* d = list; d; d = d->next) {
    if (d->nature == N_OBJECT && d->name) {
      part.components.push_back(
          {fe_name_text(d->name), fe_base_type_of(d->V.object.object_type), mark_of(d->V.object.object_type)});
    } else if (d->nature == N_DISCRIM_CASE) {
      fe_node* dn = d->V.discrim_case.discriminant_name;
      part.discriminant = dn && dn->name ? fe_name_text(dn->name) : std::string();
      for (fe_node* v = d->V.discrim_case.variant_list; v; v = v->next) {
        if (v->nature != N_VARIANT)
          continue;
        std::string choices;
        for (fe_node* c = v->V.variant.lst_choice; c; c = c->next)
          choices += (choices.empty() ? "" : " | ") + fe_image_text(c, 3);
        RecordPart inner;
        component_list(v->V.variant.field_list, inner);
        part.variants.emplace_back(choices.empty() ? std::string("Others") : choices, std::move(inner));
      }
    }
  }
}

std::vector<Component> discriminants(fe_node* t)
{
  std::vector<Component> out;
  for (fe_node* d = fe_type_discriminants(t); d; d = d->next)
    if (d->nature == N_OBJECT && d->name)
      out.push_back(
          {fe_name_text(d->name), fe_base_type_of(d->V.object.object_type), mark_of(d->V.object.object_type)});
  return out;
}

bool discriminants_without_default(fe_node* t)
{
  for (fe_node* d = fe_type_discriminants(t); d; d = d->next)
    if (d->nature == N_OBJECT && d->V.object.expression == nullptr)
      return true;
  return false;
}

// The whole structure of a record or tag extension (inherited components first).
void record_structure(fe_node* t, RecordPart& part, int guard = 0)
{
  if (!t || guard > 50)
    return;
  if (raw_nature(t) == TN_TAG_EXTENDED) {
    record_structure(fe_base_type_of(t->V.type.p13.node), part, guard + 1);
    RecordPart own;
    component_list(t->V.type.p15.node, own);
    part.components.insert(part.components.end(), own.components.begin(), own.components.end());
    return;
  }
  if (raw_nature(t) == TN_RECORD) {
    for (const Component& c : discriminants(t))
      part.components.push_back(c);
    component_list(t->V.type.p12.node, part);
  }
}

// Every component of a record's structure, variants included, in order.
std::vector<Component> all_components(const RecordPart& part)
{
  std::vector<Component> out = part.components;
  for (const auto& v : part.variants) {
    const std::vector<Component> inner = all_components(v.second);
    out.insert(out.end(), inner.begin(), inner.end());
  }
  return out;
}

// The specific types of a class: its root and the extensions the root's
// package declares.
std::vector<fe_node*> class_members(fe_node* classwide)
{
  std::vector<fe_node*> out;
  fe_node* root = classwide->V.type.p12.node;
  if (root && root->nature == N_TYPEINC && root->V.type.p12.node)
    root = root->V.type.p12.node;
  if (!root)
    return out;
  out.push_back(root);
  for (fe_node* p = root->parent; p; p = p->parent) {
    if (p->nature != N_PKG_SPEC)
      continue;
    for (fe_node* list : {p->V.pkg_spec.public_part, p->V.pkg_spec.private_part})
      for (fe_node* d = list; d; d = d->next)
        if (raw_nature(d) == TN_TAG_EXTENDED && root_class(d) == classwide &&
            std::find(out.begin(), out.end(), d) == out.end())
          out.push_back(d);
    break;
  }
  return out;
}

bool needs_wrapper(fe_node* t)
{
  if (!t)
    return false;
  if (t->nature == N_TYPEINC && !type_flag(t, TF_IS_PRIVATE))
    return false;
  const int nature = get_type_nature(t);
  if (nature == TN_UNCONSTR_ARRAY || nature == TN_CLASSE)
    return true;
  return nature == TN_RECORD && discriminants_without_default(t);
}

bool limited(fe_node* t) { return t && is_type(t) && type_flag(t, TF_LIMITED); }

// A type the script declares (a class-wide type: its root) that has no
// support in the harness: nothing can call support procedures for it.
bool foreign_script_type(fe_node* t)
{
  if (t == nullptr || script_types.count(t) != 0)
    return false;
  fe_node* own = raw_nature(t) == TN_CLASSE && t->V.type.p12.node ? t->V.type.p12.node : t;
  return is_type_node(own) && type_flag(own, TF_FROM_PTU);
}

}  // namespace

// --- The registry ------------------------------------------------------------

namespace {

TypeField* field_of(fe_node* t)
{
  const auto found = fields.find(t);
  return found == fields.end() ? nullptr : found->second;
}

void add_variant(TypeField& f, const std::string& text, int usage)
{
  const int bit = usage == USE_INIT ? 2 : usage == USE_CHECK ? 4 : usage == USE_STUB ? 8 : 0;
  for (Variant& v : f.variants)
    if (v.text == text) {
      v.flags |= 1 | bit;
      return;
    }
  f.variants.insert(f.variants.begin(), Variant{next_variant--, 1 | bit, text});
}

TypeField* local_add(fe_node* t, TypeField* after, const std::string& variant, int usage, const TypeField* source)
{
  if (!t) {
    internal_error("local_add_to_list_all_types : no type to add");
    return nullptr;
  }
  TypeField* f = field_of(t);
  if (!f) {
    storage.push_back(TypeField{t, next_number++, 0, {}});
    f = &storage.back();
    fields[t] = f;
    if (raw_nature(t) == TN_CLASSE && t->V.type.p12.node)
      fields[t->V.type.p12.node] = f;
    const auto at = after ? std::find(all_types.begin(), all_types.end(), after) : all_types.end();
    if (at == all_types.end())
      all_types.insert(all_types.begin(), f);
    else
      all_types.insert(at + 1, f);
    attach_unit(t);
  }
  if (usage == USE_INIT)
    f->flags |= TYPE_INIT;
  else if (usage == USE_CHECK)
    f->flags |= TYPE_CHECK;
  else if (usage == USE_STUB)
    f->flags |= TYPE_STUB;
  if (source)
    f->flags |= source->flags & 31;
  if (!variant.empty())
    add_variant(*f, variant, usage);
  return f;
}

fe_node* registered_node(fe_node* entity)
{
  fe_node* t = is_type(entity) ? entity : fe_base_type_of(entity);
  if (t && is_type(t))
    t = fe_base_type_of(t) ? fe_base_type_of(t) : t;
  if (t && t->nature == N_TYPEINC && !type_flag(t, TF_IS_PRIVATE) && t->V.type.p12.node)
    t = t->V.type.p12.node;
  return t ? root_class(t) : nullptr;
}

// Registers the parts of a type right after it; true when one gained flags.
void register_parts(TypeField* f);

TypeField* add_part(fe_node* part, TypeField* owner)
{
  fe_node* t = registered_node(part);
  if (!t || (fe_full_name(t).empty() && raw_nature(t) != TN_CLASSE) || foreign_script_type(t))
    return nullptr;
  TypeField* existing = field_of(t);
  const int before = existing ? existing->flags : -1;
  TypeField* f = local_add(t, owner, "", USE_PART, nullptr);
  if (f && before != f->flags && f != owner)
    register_parts(f);
  return f;
}

// The types of a type's parts, for the passing down of usages.
std::vector<fe_node*> parts_of(fe_node* t)
{
  std::vector<fe_node*> out;
  if (fe_node* parent = derived_parent(t)) {
    out.push_back(parent);
    return out;
  }
  const int what = what_type(t);
  if (what == 1 || what == 6) {
    out.push_back(fe_array_element_type(t));
  } else if (what == 2 || what == 3 || what == 5) {
    for (fe_node* m : what == 5 ? class_members(t) : std::vector<fe_node*>{t}) {
      RecordPart part;
      record_structure(m, part);
      for (const Component& c : all_components(part))
        out.push_back(c.type);
    }
  }
  return out;
}

// Registers the parts of a type (and an array's index types) after it.
void register_parts(TypeField* f)
{
  fe_node* t = f->type;
  for (fe_node* part : parts_of(t))
    add_part(part, f);
  const int what = what_type(t);
  if (derived_parent(t) == nullptr && (what == 1 || what == 6))
    for (fe_node* i : array_indexes(t))
      add_part(i, f);
}

void propagate(TypeField* f, int guard = 0)
{
  if (guard > 100)
    return;
  for (fe_node* p : parts_of(f->type)) {
    TypeField* part = field_of(registered_node(p));
    if (!part || part == f)
      continue;
    const int gained = f->flags & 15 & ~part->flags;
    if (gained) {
      part->flags |= f->flags & 15;
      propagate(part, guard + 1);
    }
  }
  // A scalar's default is its first value.
  if (what_type(f->type) == 0 || (what_type(f->type) == 4 && get_type_nature(f->type) != TN_PRIVATE))
    f->flags &= ~TYPE_DEFAULT;
}

}  // namespace

void ada_types_reset()
{
  storage.clear();
  fields.clear();
  all_types.clear();
  units.clear();
  next_number = 1;
  next_variant = -2;
  failed = false;
  script_types.clear();
  script_pending.clear();
  script_positions.clear();
}

int ada_type_number(fe_node* entity, const std::string& variant, int usage)
{
  if (failed)
    return 0;
  fe_node* t = registered_node(entity);
  if (!t) {
    internal_error("get_type_number : no type");
    return 0;
  }
  // A type the script declares without support in the harness: its values
  // are initialised and checked in the harness itself.
  if (foreign_script_type(t))
    return 0;
  TypeField* f = local_add(t, nullptr, variant, usage, nullptr);
  if (!f)
    return 0;
  if (variant.empty())
    return f->number;
  for (const Variant& v : f->variants)
    if (v.text == variant)
      return v.number;
  internal_error("get_type_number (variant not found)");
  return 0;
}

int ada_type_initialised(fe_node* entity)
{
  fe_node* t = registered_node(entity);
  TypeField* f = field_of(t);
  if (failed || f == nullptr || !(f->flags & TYPE_INIT) || type_name(t).empty() || limited(t))
    return 0;
  return f->number;
}

int ada_type_checked(fe_node* entity)
{
  fe_node* t = registered_node(entity);
  TypeField* f = field_of(t);
  if (failed || f == nullptr || !(f->flags & TYPE_CHECK) || !(f->flags & TYPE_SINGLE) || type_name(t).empty() ||
      limited(t))
    return 0;
  return f->number;
}

void ada_type_set_flags(fe_node* entity, int flags)
{
  if (TypeField* f = field_of(registered_node(entity)))
    f->flags |= flags;
}

void ada_types_close()
{
  // DRAVO_TYPE_SUPPORT=ALL: every registered type gets every support
  // procedure (used to check a port's compiler against all of them).
  const char* all = std::getenv("DRAVO_TYPE_SUPPORT");
  if (all != nullptr && std::string(all) == "ALL")
    for (TypeField* f : all_types)
      f->flags |= TYPE_INIT | TYPE_CHECK | TYPE_STUB | TYPE_DEFAULT | TYPE_SINGLE;
  for (std::size_t i = 0; i < all_types.size(); ++i) {
    TypeField* f = all_types[i];
    if (f->flags & 31)
      register_parts(f);
    else if (f->flags & TYPE_GENERATED)
      attach_unit(f->type);
  }
  for (std::size_t i = 0; i < all_types.size(); ++i)
    propagate(all_types[i]);
  if (all != nullptr && std::string(all) == "ALL")
    for (TypeField* f : all_types)
      f->flags |= TYPE_DEFAULT;
}

std::vector<std::string> ada_type_units() { return units; }

int ada_mask_field(const std::string& text, int position)
{
  std::size_t at = 0;
  for (int k = 1; k < position; ++k) {
    const std::size_t comma = text.find(',', at);
    if (comma == std::string::npos)
      return 0;
    at = comma + 1;
  }
  const std::size_t comma = text.find(',', at);
  if (at >= text.size() || comma == std::string::npos)
    return 0;
  const std::string item = text.substr(at, comma - at);
  if (item.empty() || item.find_first_not_of("-0123456789") != std::string::npos ||
      item.find('-', 1) != std::string::npos || item == "-")
    return 0;
  return std::stoi(item);
}

// --- Generated texts -----------------------------------------------------------

namespace {

// A text sink with a level of indentation.
struct Sink {
  const std::function<void(const std::string&)>* out = nullptr;
  int level = 1;
  void operator()(const std::string& text) const { (*out)(std::string(2 * level, ' ') + text); }
};

struct Gen {
  const AdaTypeWriters* w = nullptr;
  std::string pkg;
  bool noexcep = false, noalloc = false, positions = false;
  Sink spec, body;
  // The support of a type the script declares: subunits of the harness
  // procedure, without declarations in the package.
  bool local = false;
  std::string harness;
};

// What a call of the support of a part's type is prefixed with.
std::string support(const Gen& g, fe_node* part)
{
  return script_types.count(registered_node(part)) != 0 ? std::string() : g.pkg + ".";
}

// The head of a subunit of the harness procedure.
void separate_head(const Gen& g, TypeField* f)
{
  if (!g.local)
    return;
  if (get_type_nature(f->type) == TN_ACCESS || get_type_nature(f->type) == TN_ACCESS_SUBPRG)
    g.body("With Unchecked_Conversion;");
  g.body("Separate(" + g.harness + ")");
}

// The body of a script type's support procedure that has nothing to do.
void null_body(const Gen& g, TypeField* f, const std::string& head, const std::string& name)
{
  separate_head(g, f);
  g.body(head + " Is");
  g.body("Begin");
  g.body("  Null;");
  g.body("End; -- Procedure " + name + "(" + type_name(f->type) + ")");
  g.body("");
}

const char* X = "DRAVO_X";

std::set<TypeField*> with_position;

bool has_position(TypeField* f) { return with_position.count(f) != 0; }

// The conversion that turns a scalar of the type into what the run time takes.
std::string conversion(fe_node* t)
{
  switch (get_type_nature(t)) {
    case TN_BOOLEAN: return "Standard.Boolean";
    case TN_CHARACTER: return "Standard.Character";
    case TN_WIDE_CHARACTER: return "Standard.Wide_Character";
    case TN_INTEGER:
    case TN_MODULAR: return "Dravo.Dravo_big_int";
    case TN_FLOAT:
    case TN_FIXED:
    case TN_FIXED_DIGIT: return "Dravo.Dravo_float";
    case TN_ENUMERED:
    case TN_ENUMERED_CHAR: {
      TypeField* f = field_of(registered_node(t));
      return f && has_position(f) ? "DRAVO_POS_" + n(f->number) : type_name(t) + "'POS";
    }
    default: return "Standard.String";
  }
}

bool is_access(fe_node* t)
{
  const int nature = get_type_nature(t);
  return nature == TN_ACCESS || nature == TN_ACCESS_SUBPRG;
}

int number_of(fe_node* t)
{
  TypeField* f = field_of(registered_node(t));
  return f ? f->number : 0;
}

// Whether the support of a part can be called (it is registered and named).
bool callable(fe_node* t)
{
  fe_node* r = registered_node(t);
  return field_of(r) != nullptr && !type_name(r).empty() && !limited(r);
}

std::string index_text(const char* prefix, std::size_t dims)
{
  std::string out = "(";
  for (std::size_t i = 1; i <= dims; ++i)
    out += (i > 1 ? "," : "") + std::string(prefix) + n(static_cast<long long>(i));
  return out + ")";
}

std::string mode_trans(const std::vector<fe_node*>& idx, const std::vector<std::string>& others)
{
  std::string out = "Mode_Trans : Constant Boolean := (";
  for (std::size_t i = 1; i <= idx.size(); ++i) {
    const std::string I = type_name(idx[i - 1]), k = n(static_cast<long long>(i));
    auto len = [&](const std::string& v) {
      return I + "'Pos(" + v + "'Last(" + k + "))-" + I + "'Pos(" + v + "'First(" + k + "))";
    };
    for (std::size_t o = 0; o < others.size(); ++o)
      out += std::string(i > 1 || o > 0 ? " And Then " : "") + "(" + len(X) + " = " + len(others[o]) + ")";
  }
  return out + ");";
}

std::string translation(const std::string& J, const std::string& I, std::size_t i, const std::string& other)
{
  const std::string k = n(static_cast<long long>(i));
  return J + k + ":=" + I + "'Val(" + I + "'Pos(I" + k + ")+" + I + "'Pos(" + other + "'First(" + k + "))-" + I +
         "'Pos(" + std::string(X) + "'First(" + k + ")));";
}

// For index level i of a loop over an array: the indices of the other
// values (J of Min or Value, K of Max) at the same offset from their first
// index when the lengths agree, and the element's position for masks.
void index_level(const Sink& in, const std::vector<fe_node*>& idx, std::size_t i,
                 std::initializer_list<std::pair<const char*, const char*>> sides)
{
  const std::string k = n(static_cast<long long>(i)), I = type_name(idx[i - 1]);
  for (const auto& [J, side] : sides) {
    in("If (Mode_Trans) Then");
    in("  " + translation(J, I, i, side));
    in("Else");
    in("  " + std::string(J) + k + ":=I" + k + ";");
    in("End If; -- Mode_Trans");
  }
}

void position_call(const Sink& in, const std::vector<fe_node*>& idx, std::size_t i)
{
  in("Dravo.Dravo_bcl(" + n(static_cast<long long>(idx.size() - i)) + "," + type_name(idx[i - 1]) + "'POS(I" +
     n(static_cast<long long>(i)) + "));");
}

// Opens one loop per index of DRAVO_X ("Dravo_Bcl" labels the outermost
// when `labelled`), with the indices of the other values (`sides`, for an
// unconstrained array) and the element positions; with `value_guard` the
// element is handled only where Value has one. Returns the sink inside.
Sink open_index_loops(Sink in, const std::vector<fe_node*>& idx, bool unc,
                      std::initializer_list<std::pair<const char*, const char*>> sides, bool value_guard,
                      bool labelled)
{
  if (labelled)
    in("Dravo_Bcl:");
  for (std::size_t i = 1; i <= idx.size(); ++i) {
    const std::string k = n(static_cast<long long>(i));
    in("For I" + k + " In " + X + "'First(" + k + ").." + std::string(X) + "'Last(" + k + ") Loop");
    ++in.level;
    if (unc) {
      index_level(in, idx, i, sides);
      if (value_guard) {
        in("If J" + k + " In Value'First(" + k + ")..Value'Last(" + k + ") Then");
        ++in.level;
      }
    }
    position_call(in, idx, i);
  }
  return in;
}

// Closes what open_index_loops opened.
void close_index_loops(Sink in, std::size_t dims, bool guarded, bool labelled)
{
  for (std::size_t i = dims; i >= 1; --i) {
    const std::string k = n(static_cast<long long>(i));
    if (guarded) {
      --in.level;
      in("End If; -- If I" + k + " In ...");
    }
    --in.level;
    in(std::string("End Loop") + (labelled && i == 1 ? " Dravo_Bcl" : "") + "; -- For I" + k);
  }
}

// The handler that ends a block, unless handlers are not allowed.
void handler(const Sink& out, const Gen& g, const std::string& call)
{
  if (g.noexcep)
    return;
  out("Exception");
  out("  When Others =>");
  out("    " + call);
}

// --- Position functions --------------------------------------------------

void gen_position(Gen& g, TypeField* f)
{
  fe_node* t = f->type;
  if (!g.positions || !is_enumeration(t) || (!(f->flags & 7) && !g.local))
    return;
  fe_node* full = t;
  while (full && full->nature == N_TYPE && raw_nature(full) == TN_DERIVED)
    full = fe_base_type_of(full->V.type.p13.node);
  if (!full || full->nature != N_TYPE)
    return;
  with_position.insert(f);
  const std::string T = type_name(t), prefix = name_prefix(fe_full_name(full)), num = n(f->number);
  separate_head(g, f);
  Sink& b = g.body;
  b("Function DRAVO_POS_" + num + "(" + X + " : " + T + ") return dravo.dravo_big_int is");
  std::vector<std::string> literals;
  for (fe_node* lit = full->V.type.p15.node; lit; lit = lit->next)
    literals.push_back(lit->name ? fe_name_text(lit->name) : std::string());
  ++b.level;
  b("TABLE:constant array (dravo.dravo_big_int range 0.." + n(static_cast<long long>(literals.size()) - 1) +
    ") of " + T + " := (");
  for (std::size_t i = 0; i < literals.size(); ++i)
    b("  " + n(static_cast<long long>(i)) + " => " + T + "'(" + prefix + literals[i] + ")" +
      (i + 1 == literals.size() ? ");" : ","));
  const std::string ne = prefix + "\"/=\"(" + X + ",TABLE(i))";
  for (const std::string& l : {std::string("min,max,i : dravo.dravo_big_int;")})
    b(l);
  --b.level;
  b("BEGIN");
  ++b.level;
  for (const std::string& l :
       {std::string("min:=TABLE'first;"), std::string("max:=TABLE'last;"), std::string("i:=((min+max)/2);"),
        "while (" + ne + " and then (min<=max))", std::string("loop"),
        "  if (" + prefix + "\"<\"(" + X + ",TABLE(i)))", std::string("  then"), std::string("    max:=i-1;"),
        std::string("  else"), std::string("    min:=i+1;"), std::string("  end if;"),
        std::string("  i:=((min+max)/2);"), std::string("end loop;"), "if (" + ne + ")", std::string("then"),
        std::string("  i:= -(min+1);"), std::string("end if;"), std::string("return(i);")})
    b(l);
  --b.level;
  b("End; -- Procedure Dravo_Pos_" + num + "(" + T + ")");
  b("");
}

// --- Init ----------------------------------------------------------------------

void scalar_init_report(const Sink& b, fe_node* t)
{
  const int nature = get_type_nature(t);
  if (nature == TN_ENUMERED || nature == TN_ENUMERED_CHAR)
    b("Dravo.Ptu_Ada(" + conversion(t) + "(" + X + "),N,0);");
  else if (nature == TN_WIDE_CHARACTER)
    b("Dravo_tag.Ptu_Ada(" + conversion(t) + "(" + X + "),N,10);");
  else if (is_access(t))
    b(std::string("Dravo.Ptu_Ada(conv(") + X + "),N,10);");
  else if (what_type(t) == 0)
    b("Dravo.Ptu_Ada(" + conversion(t) + "(" + X + "),N,10);");
}

// One call of a part's procedure for each group of variants that gives the
// part the same value (the whole value is variant 1 of value 1).
void variant_groups(const Sink& b, const TypeField* f, int position, int usage_bit, const std::string& on,
                    const std::function<std::string(const std::string&)>& call)
{
  std::vector<std::pair<int, int>> pairs = {{1, 1}};
  for (const Variant& v : f->variants)
    if (v.flags & usage_bit)
      pairs.emplace_back(ada_mask_field(v.text, position), -v.number);
  std::sort(pairs.begin(), pairs.end());
  b("Case Variant Is -- Variant on '" + on + "'");
  for (std::size_t i = 0; i < pairs.size();) {
    if (pairs[i].first == 0) {
      ++i;
      continue;
    }
    std::string when = "When " + n(pairs[i].second);
    std::size_t j = i + 1;
    for (; j < pairs.size() && pairs[j].first == pairs[i].first; ++j)
      when += " | " + n(pairs[j].second);
    b("  " + when + " =>");
    b("    " + call(n(pairs[i].first)));
    i = j;
  }
  b("  When Others =>");
  b("    Null;");
  b("End Case; -- Variant on '" + on + "'");
}

void record_walk(const Sink& b, const RecordPart& part, int& position,
                 const std::function<void(const Sink&, const Component&, int)>& component)
{
  for (const Component& c : part.components)
    component(b, c, position++);
  if (part.discriminant.empty() || part.variants.empty())
    return;
  b(std::string("Case ") + X + "." + part.discriminant + " Is");
  for (const auto& [choices, inner] : part.variants) {
    b("  When " + choices + " => -- " + X + "." + part.discriminant);
    Sink deeper = b;
    deeper.level += 2;
    const int before = position;
    record_walk(deeper, inner, position, component);
    if (position == before)
      deeper("Null;");
  }
  if (std::none_of(part.variants.begin(), part.variants.end(),
                   [](const auto& v) { return ada_upper(v.first).find("OTHERS") != std::string::npos; }))
    b("  When Others => Null;");
  b(std::string("End Case; -- ") + X + "." + part.discriminant);
}

// Writes a component's statement: the sink, the component, its position
// (from 1) and the member type its values are converted to ("" for none).
using ComponentWriter = std::function<void(const Sink&, const Component&, int, const std::string&)>;

// The statements of every component of a record type, or of each member of
// a class ("If DRAVO_X in C and Then <other> in C Then", its components
// converted to C); "Null;" where there is none.
void record_members(const Sink& in, fe_node* t, const std::vector<std::string>& others,
                    const ComponentWriter& component)
{
  if (raw_nature(t) != TN_CLASSE) {
    RecordPart part;
    record_structure(t, part);
    int position = 1;
    record_walk(in, part, position, [&](const Sink& s, const Component& c, int p) { component(s, c, p, ""); });
    if (position == 1)
      in("Null;");
    return;
  }
  const std::vector<fe_node*> members = class_members(t);
  for (std::size_t m = 0; m < members.size(); ++m) {
    const std::string C = fe_full_name(members[m]);
    std::string test = std::string(X) + " in " + C;
    for (const std::string& o : others)
      test += " and Then " + o + " in " + C;
    in(std::string(m == 0 ? "If " : "Elsif ") + test + " Then");
    RecordPart part;
    record_structure(members[m], part);
    Sink deeper = in;
    ++deeper.level;
    int position = 1;
    for (const Component& c : part.components)
      component(deeper, c, position++, C);
    if (position == 1)
      deeper("Null;");
  }
  in(members.empty() ? std::string("Null;") : std::string("End if; -- ") + X + " in class");
}

std::string init_head(TypeField* f)
{
  const std::string T = type_name(f->type);
  return "Procedure Init" + n(f->number) + "(N : IN Standard.Integer; Variant : In Standard.Integer; " + X +
         " : IN OUT " + T + "; Value : IN " + T + ")";
}

void gen_init(Gen& g, TypeField* f)
{
  if (!(f->flags & TYPE_INIT)) {
    if (g.local)
      null_body(g, f, init_head(f), "Init" + n(f->number));
    return;
  }
  fe_node* t = f->type;
  const std::string T = type_name(t), num = n(f->number);
  if (!(f->flags & TYPE_GENERATED)) {
    g.spec(init_head(f) + ";");
    g.spec("");
  }
  separate_head(g, f);
  Sink b = g.body;
  b(init_head(f) + " Is");
  const int what = what_type(t);
  const std::vector<fe_node*> idx = (what == 1 || what == 6) ? array_indexes(t) : std::vector<fe_node*>{};
  const bool unc = (what == 1 || what == 6) && unconstrained(t);
  ++b.level;
  if (is_access(t))
    b("Function Conv Is New Unchecked_Conversion(" + T + ",Dravo.Access_Proautan);");
  if (unc) {
    for (std::size_t i = 1; i <= idx.size(); ++i)
      b("J" + n(static_cast<long long>(i)) + " : " + type_name(idx[i - 1]) + ";");
    b(mode_trans(idx, {"Value"}));
  }
  --b.level;
  b("Begin");
  ++b.level;
  if (fe_node* parent = derived_parent(t)) {
    b(support(g, parent) + "Init" + n(number_of(parent)) + "(N,Variant," + type_name(parent) + "(" + X + ")," +
      type_name(parent) + "(Value));");
  } else if (what == 0 || what == 4) {
    b(std::string("Case Variant Is -- Variant on '") + X + "'");
    b("  When 1 =>");
    Sink inner = b;
    inner.level += 2;
    inner(std::string(X) + " := Value;");
    scalar_init_report(inner, t);
    b("  When Others =>");
    b("    Null;");
    b(std::string("End Case; -- Variant on '") + X + "'");
  } else if (what == 1 || what == 6) {
    fe_node* element = fe_array_element_type(t);
    const std::string dims = n(static_cast<long long>(idx.size()));
    b("Dravo.Set_Mode_Tab_Ada(Dravo.Dravo_Int(0),Dravo.Dravo_Int(" + dims + "));");
    b("Begin -- array bloc");
    Sink in = open_index_loops(b, idx, unc, {{"J", "Value"}}, true, false);
    const std::string Iidx = index_text("I", idx.size()), Jidx = index_text(unc ? "J" : "I", idx.size());
    const std::string last = type_name(idx.back()) + "'POS(I" + dims + ")";
    in(std::string("Case Variant Is -- Variant on '") + X + Iidx + "'");
    if (callable(element))
      in("  When 1 => " + support(g, element) + "Init" + n(number_of(element)) + "(" + last + ",1," + X + Iidx + ",Value" + Jidx +
         ");");
    else
      in("  When 1 => " + std::string(X) + Iidx + " := Value" + Jidx + ";");
    for (const Variant& v : f->variants)
      if (v.flags & 2)
        in("  When " + n(-v.number) + " => if (Dravo.Present(\"" + v.text + "\"," + dims + ") /= 0) Then " + X +
           Iidx + " := Value" + Jidx + "; End If;");
    in("  When Others =>");
    in("    Null;");
    in(std::string("End Case; -- Variant on '") + X + Iidx + "'");
    close_index_loops(in, idx.size(), unc, false);
    handler(b, g, "Dravo.Excep_Ada(1);");
    b("End; -- array bloc");
    b("Dravo.Unset_Mode_Tab_Ada(Dravo.Dravo_Int(0),Dravo.Dravo_Int(" + dims + "));");
    if (what == 6)
      b(std::string("Dravo.Ptu_Ada(Standard.String(") + X + "),N,10);");
  } else {
    b("Dravo.Set_Mode_Str_Ada(Dravo.Dravo_Int(N));");
    b("Begin -- str bloc");
    Sink in = b;
    ++in.level;
    auto component = [&g, f](const Sink& s, const Component& c, int p, const std::string& conv) {
      if (!callable(c.type))
        return;
      const std::string sel = "." + c.name;
      const std::string obj = conv.empty() ? X + sel : conv + "(" + X + ")" + sel;
      const std::string val = conv.empty() ? "Value" + sel : conv + "(Value)" + sel;
      variant_groups(s, f, p, 2, X + sel, [&](const std::string& v) {
        return support(g, c.type) + "Init" + n(number_of(c.type)) + "(" + n(p) + "," + v + "," + obj + "," + val + ");";
      });
    };
    if ((what == 2 && !fe_type_discriminants(t)) || what == 5) {
      record_members(in, t, {"Value"}, component);
    } else {
      in(std::string(X) + " := Value;");
    }
    handler(b, g, "Dravo.Excep_ada(1);");
    b("End; -- str bloc");
    b("Dravo.UnSet_Mode_Str_Ada(Dravo.Dravo_Int(N));");
  }
  --b.level;
  handler(b, g, "Dravo.Excep_ada(1);");
  b("End; -- Procedure Init" + num + "(" + T + ")");
  b("");
}

// --- Wrappers ----------------------------------------------------------------

bool scalar_nature(int nature)
{
  return (nature >= TN_BOOLEAN && nature <= TN_MODULAR) || (nature >= TN_FLOAT && nature <= TN_FIXED_DIGIT);
}

void gen_wrapper(Gen& g, TypeField* f)
{
  fe_node* t = f->type;
  const std::string T = type_name(t), num = n(f->number);
  Sink& s = g.spec;
  Sink& b = g.body;
  const std::string head =
      "Procedure Dravo_Instanciate" + num + "(" + X + " : In Out Dravo_UCT_" + num + "; Val : In " + T + ")";
  if (!g.noalloc) {
    s("Type Dravo_UCT_" + num + " Is Access " + T + ";");
    s(head + ";");
    s("");
    b(head + " Is");
    b("Begin");
    b("  " + std::string(X) + " := New " + T + "'(Val);");
    b("End; -- Procedure Dravo_Instanciate");
    b("");
    return;
  }
  if (get_type_nature(t) == TN_CLASSE)
    return;  // a class-wide value has no wrapper without allocators
  if (get_type_nature(t) == TN_UNCONSTR_ARRAY) {
    const std::vector<fe_node*> idx = array_indexes(t);
    for (std::size_t e = 1; e <= idx.size(); ++e) {
      const std::string I = type_name(idx[e - 1]), k = num + "_" + n(static_cast<long long>(e));
      s("SUBTYPE Dravo_UCT_F_" + k + " is " + I + " range " + I + "'first .. " + I + "'last;");
      s("SUBTYPE Dravo_UCT_L_" + k + " is " + I + " range " + I + "'first .. " + I + "'last;");
    }
    s("Type Dravo_UCT_" + num + " (");
    for (std::size_t e = 1; e <= idx.size(); ++e) {
      const std::string k = num + "_" + n(static_cast<long long>(e));
      s("      F_" + k + ":Dravo_UCT_F_" + k + ":=Dravo_UCT_F_" + k + "'first;");
      s("      L_" + k + ":Dravo_UCT_L_" + k + ":=Dravo_UCT_L_" + k + "'first" + (e == idx.size() ? ")" : ";"));
    }
    s("  Is record");
    std::string val = "    Val : " + T + "(";
    for (std::size_t e = 1; e <= idx.size(); ++e) {
      const std::string k = num + "_" + n(static_cast<long long>(e));
      val += "F_" + k + " .. L_" + k + (e == idx.size() ? ");" : ",");
    }
    s(val);
    s("  end record;");
    s(head + ";");
    s("");
    b(head + " Is");
    b("Begin");
    std::string store = "  " + std::string(X) + " := (";
    for (std::size_t e = 1; e <= idx.size(); ++e)
      store += "Val'first(" + n(static_cast<long long>(e)) + "),Val'last(" + n(static_cast<long long>(e)) + "),";
    b(store + "Val);");
    b("End; -- Procedure Dravo_Instanciate");
    b("");
    return;
  }
  const std::vector<Component> ds = discriminants(t);
  s("Type Dravo_UCT_" + num + " (");
  bool access_discriminant = false;
  for (std::size_t e = 1; e <= ds.size(); ++e) {
    const std::string S = type_name(ds[e - 1].type), k = num + "_" + n(static_cast<long long>(e));
    const char end = e == ds.size() ? ')' : ';';
    if (scalar_nature(get_type_nature(ds[e - 1].type)))
      s("      DRAVO_UTC_C_" + k + ":" + S + ":=" + S + "'first" + end);
    else
      s("      DRAVO_UTC_C_" + k + ":" + S + end);
    access_discriminant |= is_access(ds[e - 1].type);
  }
  if (access_discriminant)
    ptu_error("STXERROR", "Access discriminant is unsupported with noalloc restriction");
  s("  Is record");
  s("    Val : " + T + "(");
  for (std::size_t e = 1; e <= ds.size(); ++e)
    s("      DRAVO_UTC_C_" + num + "_" + n(static_cast<long long>(e)) + (e == ds.size() ? ");" : ","));
  s("  end record;");
  s(head + ";");
  s("");
  b(head + " Is");
  b("Begin");
  b("  " + std::string(X) + " := (");
  for (const Component& d : ds)
    b("    Val." + d.name + ",");
  b("    Val);");
  b("End; -- Procedure Dravo_Instanciate");
  b("");
}

// --- Edp -----------------------------------------------------------------------

void scalar_edp_report(const Sink& b, fe_node* t, const std::string& mn, const std::string& mx)
{
  const int nature = get_type_nature(t);
  const std::string C = conversion(t);
  const std::string v = C + "(" + X + ")", lo = C + "(" + mn + ")", hi = C + "(" + mx + ")";
  std::string call;
  switch (nature) {
    case TN_BOOLEAN:
    case TN_CHARACTER:
      call = "Dravo.Edv_Ada(Mode_Check," + v + ",Dravo.Dravo_int(N)," + lo + "," + hi + ",Mode_Valid);";
      break;
    case TN_WIDE_CHARACTER:
      call = "Dravo_tag.Edv_Ada(Mode_Check," + v + ",Dravo.Dravo_int(N)," + lo + "," + hi + ",Mode_Valid);";
      break;
    case TN_ENUMERED:
    case TN_ENUMERED_CHAR:
    case TN_FLOAT:
    case TN_FIXED:
    case TN_FIXED_DIGIT:
      call = "Dravo.Edv_Ada(Mode_Check," + v + ",Dravo.Dravo_int(N)," + lo + "," + hi + "," + X + " IN " + mn +
             ".." + mx + ",Mode_Valid);";
      break;
    case TN_INTEGER:
    case TN_MODULAR:
      call = "Dravo.Edv_Ada(Mode_Check," + v + ",Dravo.Dravo_int(N)," + lo + "," + hi + ",10,Mode_Valid);";
      break;
    case TN_ACCESS:
    case TN_ACCESS_SUBPRG:
      call = std::string("Dravo.Edv_Ada(Mode_Check,conv(") + X + "),Dravo.Dravo_int(N),conv(" + mn + "),Mode_Valid);";
      break;
    default:
      if (limited(t))
        call = "Null;";
      else
        call = "Dravo.Edv_Ada(Mode_Check,\"Private_type\",Dravo.Dravo_int(N),\"\",\"\"," + unit_name_of(t) +
               ".\"=\"(" + X + "," + mn + "),Mode_Valid);";
  }
  b(std::string("Case Variant Is -- Variant on '") + X + "'");
  b("  When 0 =>");
  b("    Null;");
  b("  When Others =>");
  b("    " + call);
  b(std::string("End Case; -- Variant on '") + X + "'");
}

std::string edp_head(TypeField* f, bool single)
{
  const std::string T = type_name(f->type), num = n(f->number);
  if (single)
    return "Procedure Edp" + num + "_1(N : IN Standard.Integer; Mode_Check : In Dravo.ModeCheck; Variant : In "
           "Standard.Integer; " + X + " : IN " + T + "; Ev : IN " + T + ")";
  return "Procedure Edp" + num + "(N : IN Standard.Integer; Mode_Check : In Dravo.ModeCheck; Mode_Valid : In "
         "Dravo.ModeValid; Variant : In Standard.Integer; " + X + " : IN " + T + "; Min : IN " + T +
         "; Max : IN " + T + ")";
}

void gen_edp(Gen& g, TypeField* f)
{
  if (!(f->flags & (TYPE_CHECK | TYPE_STUB))) {
    if (g.local) {
      null_body(g, f, edp_head(f, false), "Edp" + n(f->number));
      null_body(g, f, edp_head(f, true), "Edp" + n(f->number) + "_1");
    }
    return;
  }
  fe_node* t = f->type;
  const std::string T = type_name(t), num = n(f->number);
  if (!(f->flags & TYPE_GENERATED)) {
    if (needs_wrapper(t))
      gen_wrapper(g, f);
    g.spec(edp_head(f, false) + ";");
    g.spec("");
    if (f->flags & TYPE_SINGLE) {
      g.spec(edp_head(f, true) + ";");
      g.spec("");
    }
  }
  separate_head(g, f);
  Sink b = g.body;
  b(edp_head(f, false) + " Is");
  const int what = what_type(t);
  const std::vector<fe_node*> idx = (what == 1 || what == 6) ? array_indexes(t) : std::vector<fe_node*>{};
  const bool unc = what == 1 && unconstrained(t);
  ++b.level;
  if (is_access(t))
    b("Function Conv Is New Unchecked_Conversion(" + T + ",Dravo.Access_Proautan);");
  if (unc) {
    for (std::size_t i = 1; i <= idx.size(); ++i)
      b("J" + n(static_cast<long long>(i)) + ", K" + n(static_cast<long long>(i)) + " : " +
        type_name(idx[i - 1]) + ";");
    b(mode_trans(idx, {"Min", "Max"}));
  }
  --b.level;
  b("Begin");
  ++b.level;
  if (fe_node* parent = derived_parent(t)) {
    const std::string P = type_name(parent);
    b(support(g, parent) + "Edp" + n(number_of(parent)) + "(N,Mode_Check,Mode_Valid,Variant," + P + "(" + X + ")," + P +
      "(Min)," + P + "(Max));");
  } else if (what == 0 || what == 4) {
    b("If (Dravo.\"=\"(Mode_Valid,Dravo.StdValue)) Then");
    Sink in = b;
    ++in.level;
    scalar_edp_report(in, t, "Min", "Max");
    b("Else");
    scalar_edp_report(in, t, "Min", "Max");
    b("End if; -- Mode_Valid");
  } else if (what == 6) {
    b("if (Variant=1) Then ");
    b(std::string("  Dravo.Edv_Ada(Mode_Check,Standard.String(") + X +
      "),Dravo.Dravo_int(N),Standard.String(Min),Standard.String(Max),Mode_Valid);");
    b("End If;");
  } else if (what == 1) {
    fe_node* element = fe_array_element_type(t);
    const std::string dims = n(static_cast<long long>(idx.size()));
    b("Dravo.Set_Mode_Tab_Ada(Dravo.Dravo_Int(N),Dravo.Dravo_Int(" + dims + "));");
    b("Begin -- array bloc");
    Sink in = open_index_loops(b, idx, unc, {{"J", "Min"}, {"K", "Max"}}, false, false);
    const std::string Iidx = index_text("I", idx.size());
    const std::string Jidx = index_text(unc ? "J" : "I", idx.size()), Kidx = index_text(unc ? "K" : "I", idx.size());
    std::string cond = "If ((Dravo.\"=\"(Mode_Valid,Dravo.StdValue))";
    for (std::size_t i = 1; i <= idx.size(); ++i) {
      const std::string k = n(static_cast<long long>(i));
      cond += " And Then (" + std::string(unc ? "J" : "I") + k + " In Min'First(" + k + ")..Min'Last(" + k + "))";
      cond += " And Then (" + std::string(unc ? "K" : "I") + k + " In Max'First(" + k + ")..Max'Last(" + k + "))";
    }
    in(cond + ") Then");
    const std::string last = type_name(idx.back()) + "'POS(I" + dims + ")";
    const std::string e = support(g, element) + "Edp" + n(number_of(element));
    auto element_case = [&](bool valid) {
      Sink c = in;
      ++c.level;
      c(std::string("Case Variant Is -- Variant on '") + X + Iidx + "'");
      const std::string values = valid ? std::string(X) + Iidx + ",Min" + Jidx + ",Max" + Kidx
                                       : std::string(X) + Iidx + "," + X + Iidx + "," + X + Iidx;
      const std::string mode = valid ? "Mode_Valid" : "Dravo.BadValue";
      if (callable(element)) {
        c("  When 1 => " + e + "(" + last + ",Mode_Check," + mode + ",1," + values + ");");
        for (const Variant& v : f->variants)
          if (v.flags & 12)
            c("  When " + n(-v.number) + " => " + e + "(" + last + ",Mode_Check," + mode + ",Dravo.Present(\"" +
              v.text + "\"," + dims + ")," + values + ");");
      }
      c("  When Others =>");
      c("    Null;");
      c(std::string("End Case; -- Variant on '") + X + Iidx + "'");
    };
    element_case(true);
    in("Else");
    element_case(false);
    in("End if; -- Local_Mode_Valid = Dravo.StdValue");
    close_index_loops(in, idx.size(), false, false);
    handler(b, g, "Dravo.Erv_ada(Dravo.Dravo_int(N));");
    b("End; -- array bloc");
    b("Dravo.Unset_Mode_Tab_Ada(Dravo.Dravo_Int(N),Dravo.Dravo_Int(" + dims + "));");
  } else {
    auto report = [&](bool valid) {
      Sink in = b;
      ++in.level;
      in("Dravo.Set_Mode_Str_Ada(Dravo.Dravo_Int(N));");
      in("Begin -- str bloc");
      Sink c = in;
      ++c.level;
      const std::string mode = valid ? "Mode_Valid" : "Dravo.BadValue";
      if (what != 2)
        c(std::string("Dravo_Tag.Edv_Ada(Mode_Check,") + X + "'TAG,0," + (valid ? "Min" : X) + "'TAG," + mode + ");");
      auto component = [&](const Sink& s, const Component& comp, int p, const std::string& conv) {
        if (!callable(comp.type))
          return;
        const std::string sel = "." + comp.name;
        auto v = [&](const std::string& o) { return (conv.empty() ? o : conv + "(" + o + ")") + sel; };
        const std::string values = valid ? v(X) + "," + v("Min") + "," + v("Max") : v(X) + "," + v(X) + "," + v(X);
        variant_groups(s, f, p, 12, X + sel, [&](const std::string& var) {
          return support(g, comp.type) + "Edp" + n(number_of(comp.type)) + "(" + n(p) + ",Mode_Check," + mode + "," + var + "," +
                 values + ");";
        });
      };
      record_members(c, t, {"Min", "Max"}, component);
      handler(in, g, "Dravo.Erv_ada(Dravo.Dravo_int(N));");
      in("End; -- str bloc");
      in("Dravo.UnSet_Mode_Str_Ada(Dravo.Dravo_Int(N));");
    };
    b("If (Dravo.\"=\"(Mode_Valid,Dravo.StdValue)) Then");
    report(true);
    b("Else");
    report(false);
    b("End if; -- Mode_Valid");
  }
  --b.level;
  handler(b, g, "Dravo.Erv_ada(Dravo.Dravo_int(N));");
  b("End; -- Procedure Edp" + num + "(" + T + ")");
  b("");
  if ((f->flags & TYPE_SINGLE) || g.local) {
    separate_head(g, f);
    b(edp_head(f, true) + " Is");
    b("Begin -- only here to avoid some nasty sideboard effect");
    b("  Edp" + num + "(N,Mode_Check,Dravo.StdValue,Variant," + X + ",Ev,Ev);");
    b("End; -- Procedure Edp" + num + "_1(" + T + ")");
    b("");
  }
}

// --- Check_in -----------------------------------------------------------------

void gen_check_in(Gen& g, TypeField* f)
{
  if (!(f->flags & TYPE_STUB))
    return;
  fe_node* t = f->type;
  const std::string T = type_name(t), num = n(f->number);
  const std::string head = "Procedure Check_in" + num + "(" + X + " : IN " + T + "; Min : IN " + T +
                           "; Max : IN " + T + "; Error : IN OUT Dravo.Dravo_int; Variant : In Standard.Integer)";
  if (!(f->flags & TYPE_GENERATED)) {
    g.spec(head + ";");
    g.spec("");
  }
  Sink b = g.body;
  b(head + " Is");
  const int what = what_type(t);
  // An element of the value is compared with the elements of Min and Max
  // at the same offset from their first index when the lengths agree.
  const bool unc = (what == 1 || what == 6) && unconstrained(t);
  if (unc) {
    const std::vector<fe_node*> idx = array_indexes(t);
    for (std::size_t i = 1; i <= idx.size(); ++i)
      b("  J" + n(static_cast<long long>(i)) + ", K" + n(static_cast<long long>(i)) + " : " + type_name(idx[i - 1]) +
        ";");
    b("  " + mode_trans(idx, {"Min", "Max"}));
  }
  b("Begin");
  b("  If (Error = 0) Then");
  Sink in = b;
  in.level += 2;
  if (fe_node* parent = derived_parent(t)) {
    const std::string P = type_name(parent);
    in(g.pkg + ".Check_in" + n(number_of(parent)) + "(" + P + "(" + X + ")," + P + "(Min)," + P +
       "(Max),Error,Variant);");
  } else if (what == 0 || what == 4) {
    in(std::string("Case Variant Is -- Variant on '") + X + "'");
    in("  When 1 =>");
    if (what == 4 && limited(t))
      in("    Null;");
    else if (what == 4)
      in("    If " + unit_name_of(t) + ".\"/=\"(" + X + ",Min) Then Error := 1; End If;");
    else
      in(std::string("    If ") + X + " Not In Min..Max Then Error := 1; End If; -- " + X + " Not In Min..Max");
    in("  When Others =>");
    in("    Null;");
    in(std::string("End Case; -- Variant on ") + X);
  } else if (what == 1 || what == 6) {
    fe_node* element = fe_array_element_type(t);
    const std::vector<fe_node*> idx = array_indexes(t);
    const char* j = unc ? "J" : "I";
    const char* k_ = unc ? "K" : "I";
    std::string inside = "If ";
    for (std::size_t i = 1; i <= idx.size(); ++i) {
      const std::string k = n(static_cast<long long>(i));
      inside += std::string(i > 1 ? " Or Else " : "") + j + k + " Not In Min'First(" + k + ")..Min'Last(" + k +
                ") Or Else " + k_ + k + " Not In Max'First(" + k + ")..Max'Last(" + k + ")";
    }
    const Sink outer = in;
    in = open_index_loops(in, idx, unc, {{"J", "Min"}, {"K", "Max"}}, false, true);
    const std::string Iidx = index_text("I", idx.size());
    const std::string Jidx = index_text(j, idx.size()), Kidx = index_text(k_, idx.size());
    in(inside + " Then");
    in("  Error := 1;");
    if (callable(element)) {
      in("Else");
      const std::string call = g.pkg + ".Check_in" + n(number_of(element)) + "(" + X + Iidx + ",Min" + Jidx + ",Max" +
                               Kidx + ",Error,";
      in(std::string("  Case Variant Is -- Variant on '") + X + Iidx + "'");
      in("    When 1 => " + call + "1);");
      for (const Variant& v : f->variants)
        if (v.flags & 8)
          in("    When " + n(-v.number) + " => " + call + "Dravo.Present(\"" + v.text + "\"," +
             n(static_cast<long long>(idx.size())) + "));");
      in("    When Others => Null;");
      in(std::string("  End Case; -- Variant on '") + X + Iidx + "'");
    }
    in("End If;");
    in("Exit Dravo_Bcl When (Error = 1);");
    close_index_loops(in, idx.size(), false, true);
    in = outer;
  } else {
    if (what != 2)
      in(std::string("If not Dravo_Tag.Check_tag(") + X + "'TAG,Min'TAG) Then Error := 1; End If;");
    auto component = [&](const Sink& s, const Component& comp, int p, const std::string& conv) {
      if (!callable(comp.type))
        return;
      auto v = [&](const std::string& o) { return (conv.empty() ? o : conv + "(" + o + ")") + "." + comp.name; };
      variant_groups(s, f, p, 8, std::string(X) + "." + comp.name, [&](const std::string& var) {
        return g.pkg + ".Check_in" + n(number_of(comp.type)) + "(" + v(X) + "," + v("Min") + "," + v("Max") +
               ",Error," + var + ");";
      });
    };
    record_members(in, t, {"Min", "Max"}, component);
  }
  b("  End if; -- Error = 0");
  if (!g.noexcep) {
    b("Exception");
    b("  When Others =>");
    b("    Dravo.Excep_ada(8);");
    b("    Error := 1;");
  }
  b("End; -- Procedure Check_in" + num + "(" + T + ")");
  b("");
}

// --- Default values ----------------------------------------------------------

// The default of a scalar, access or string value of base type `t`, whose
// subtype is written `subtype`; empty for the types with a Dravo_Default.
std::string scalar_default(fe_node* t, const std::string& subtype)
{
  if (is_access(t))
    return "Null";
  if (what_type(t) == 6)
    return "\"\"";
  if (what_type(t) == 0)
    return (subtype.empty() ? type_name(t) : subtype) + "'First";
  return std::string();
}

void gen_default(Gen& g, TypeField* f)
{
  if (!(f->flags & TYPE_DEFAULT))
    return;
  fe_node* t = f->type;
  // An abstract type has no value of its own.
  fe_node* own = raw_nature(t) == TN_CLASSE ? t->V.type.p12.node : t;
  if (own && is_type(own) && type_flag(own, TF_ABSTRACT))
    return;
  std::string R = type_name(t);
  const int what = what_type(t);
  if (what == 5)
    R = fe_full_name(t->V.type.p12.node);
  if (needs_wrapper(t) && (what == 1 || what == 6)) {
    // One element at the first value of each index subtype (the index's
    // base type could lie outside the index subtype).
    const std::vector<std::string> idx = index_subtypes(t);
    std::string sub = "SubType Dravo_contr_" + n(f->number) + " is " + R + "(";
    for (std::size_t i = 0; i < idx.size(); ++i)
      sub += idx[i] + "'first.." + idx[i] + "'first" + (i + 1 == idx.size() ? ");" : ",");
    g.spec(sub);
    R = "Dravo_contr_" + n(f->number);
  }
  g.spec("Function Dravo_Default Return " + R + ";");
  g.spec("");
  Sink b = g.body;
  b("Function Dravo_Default Return " + R + " Is ");
  b("Begin");
  std::string value;
  if (fe_node* parent = derived_parent(t)) {
    // A derived scalar's own first value: its parent's may lie outside
    // the derived type's range.
    const std::string d = scalar_default(parent, std::string());
    value = what == 0 ? "Return " + R + "'First;"
                      : "Return " + R + "(" + (d.empty() ? g.pkg + ".Dravo_Default" : d) + ");";
  } else if (get_type_nature(t) == TN_PRIVATE) {
    b("  Declare");
    b("    Virtual_Value : " + R + ";");
    b("  Begin");
    b("    Return Virtual_Value;");
    b("  End;");
  } else if (what == 1 || what == 6) {
    fe_node* element = fe_array_element_type(t);
    const std::size_t dims = array_indexes(t).size();
    std::string d = what == 6 ? std::string("' '") : scalar_default(fe_base_type_of(element), mark_of(element));
    value = "Return (Others=>";
    for (std::size_t i = 1; i < dims; ++i)
      value += "(Others=>";
    value += (d.empty() ? std::string("Dravo_Default") : d) + std::string(dims - 1, ')') + ");";
  } else if (what == 2 || what == 3 || what == 5) {
    RecordPart part;
    record_structure(what == 5 ? t->V.type.p12.node : t, part);
    // The discriminant of the variant part takes the first choice of the
    // first variant, whose components follow.
    std::string chosen;
    const RecordPart* variant = nullptr;
    if (!part.discriminant.empty() && !part.variants.empty()) {
      std::string first = part.variants.front().first;
      first = first.substr(0, first.find(" | "));
      first = first.substr(0, first.find(".."));
      if (ada_upper(first).find("OTHERS") == std::string::npos) {
        chosen = ada_trim(first);
        variant = &part.variants.front().second;
      }
    }
    std::string items;
    auto add = [&](const std::vector<Component>& components) {
      for (const Component& c : components) {
        std::string d = ada_upper(c.name) == ada_upper(part.discriminant) && !chosen.empty() ? chosen
                                                                                           : scalar_default(c.type, c.subtype);
        items += (items.empty() ? "" : ",") + c.name + "=>" + (d.empty() ? g.pkg + ".Dravo_Default" : d);
      }
    };
    add(part.components);
    if (variant)
      add(variant->components);
    value = "Return (" + (items.empty() ? std::string("Null record") : items) + ");";
  } else {
    value = "Return (" + scalar_default(t, std::string()) + ");";
  }
  if (!value.empty())
    b("  " + value);
  b("End; -- Function Dravo_default return " + R + " ");
  b("");
}

// --- The type description file --------------------------------------------------

void describe(Gen& g, TypeField* f)
{
  const auto& ddt = g.w->ddt;
  fe_node* t = f->type;
  ddt("0_TYPE " + n(f->number) + " " + type_name(t));
  if (fe_node* parent = derived_parent(t)) {
    ddt("0_DERIVED");
    ddt(n(number_of(parent)));
  } else {
    const int what = what_type(t);
    if (what == 0 || what == 4 || what == 6) {
      ddt("0_TERMINAL");
      const int nature = get_type_nature(t);
      static_value range;
      switch (nature) {
        case TN_BOOLEAN: ddt("0_BOOLEAN"); break;
        case TN_ENUMERED:
        case TN_ENUMERED_CHAR: {
          fe_node* full = t;
          while (full && raw_nature(full) == TN_DERIVED)
            full = fe_base_type_of(full->V.type.p13.node);
          std::vector<std::string> literals;
          for (fe_node* lit = full ? full->V.type.p15.node : nullptr; lit; lit = lit->next)
            literals.push_back(lit->name ? fe_name_text(lit->name) : std::string());
          ddt("0_ENUM");
          ddt("0 " + n(static_cast<long long>(literals.size()) - 1));
          for (const std::string& l : literals)
            ddt(l);
          break;
        }
        case TN_CHARACTER:
        case TN_WIDE_CHARACTER:
          calc_RANGE_value(t, 0, range);
          ddt("0_CHAR");
          if (range.kind == 4) {
            std::string text = static_value_text(range);
            const std::size_t at = text.find(" .. ");
            ddt(at == std::string::npos ? text : text.replace(at, 4, " "));
          } else {
            ddt("0 255");
          }
          break;
        case TN_INTEGER:
          calc_RANGE_value(t, 0, range);
          ddt("0_INTEGER");
          if (range.kind == 4) {
            std::string text = static_value_text(range);
            const std::size_t at = text.find(" .. ");
            if (at != std::string::npos)
              text.replace(at, 4, "..");
            ddt(text);
          } else {
            internal_error("generate_terminal_edv_checkin_code_ddt : unable to resolve static expression");
          }
          break;
        case TN_MODULAR:
          ddt("0_MODULAR");
          if (t->nature == N_TYPE && t->V.type.p12.node)
            ddt(fe_image_text(t->V.type.p12.node, 0));
          break;
        case TN_ACCESS: ddt("0_ACCESS"); ddt(n(number_of(fe_access_designated(t)))); break;
        case TN_FLOAT:
        case TN_FIXED:
        case TN_FIXED_DIGIT: ddt("0_FLOAT"); break;
        case TN_UNCONSTR_ARRAY:
        case TN_CONSTR_ARRAY: ddt("0_STRING"); break;
        case TN_PRIVATE: ddt("0_PRIVATE"); break;
        default: break;
      }
    } else if (what == 1) {
      ddt("0_ARRAY");
      for (fe_node* i : array_indexes(t))
        ddt(n(number_of(i)));
      ddt(n(number_of(fe_array_element_type(t))));
    } else {
      ddt(what == 5 ? "0_TAGGED" : "0_RECORD");
      std::vector<fe_node*> members = what == 5 ? class_members(t) : std::vector<fe_node*>{t};
      if (what != 2)
        ddt(n(number_of(std_string_type())) + " 'TAG");
      std::set<std::string> written;
      for (fe_node* m : members) {
        RecordPart part;
        record_structure(m, part);
        for (const Component& c : all_components(part))
          if (written.insert(ada_upper(c.name)).second)
            ddt(n(number_of(c.type)) + " " + c.name);
      }
    }
  }
  for (const Variant& v : f->variants)
    ddt("0_VARIANT " + n(v.number) + " " + v.text);
  ddt("0_END");
}

}  // namespace

void ada_types_generate(const AdaTypeWriters& out, const std::string& package, const std::string& stamp)
{
  Gen g;
  g.w = &out;
  g.pkg = package;
  g.noexcep = ptu_noexcep();
  const PtuSettings& s = ptu_settings();
  g.noalloc = s.restrictions[R_NOALLOC];
  g.positions = s.restrictions[R_NOIMAGE] && s.restrictions[R_NOPOS];
  g.spec.out = &out.spec;
  g.body.out = &out.body;
  g.harness = out.harness;
  with_position.clear();
  // The tag's text is described as a string type.
  bool tagged = false;
  for (TypeField* f : all_types)
    tagged |= what_type(f->type) == 5;
  if (tagged)
    local_add(std_string_type(), nullptr, "", USE_NONE, nullptr);
  out.ddt("0_BEGIN");
  out.ddt("0_ENCRYPTION_KEY " + stamp);
  out.ddt("0_MAX_TYPE_NUMBER " + n(next_number));
  out.ddt("0_MAX_VARIANT_NUMBER " + n(-next_variant));
  for (TypeField* f : all_types) {
    if (failed)
      break;
    fe_node* t = f->type;
    const bool anonymous = type_name(t).empty() || limited(t);
    if (script_types.count(t) != 0) {
      // Declared in the harness: the bodies of the stubs written there.
      if (f->flags & TYPE_DECLARED) {
        Gen local = g;
        local.local = true;
        local.body.out = &out.local;
        local.body.level = 0;
        if (script_positions.count(f) != 0)
          gen_position(local, f);
        gen_init(local, f);
        gen_edp(local, f);
      }
    } else if (!anonymous) {
      gen_position(g, f);
      gen_init(g, f);
      gen_edp(g, f);
      gen_check_in(g, f);
      gen_default(g, f);
      f->flags |= TYPE_GENERATED;
    }
    describe(g, f);
  }
  out.ddt("0_END");
}

void ada_types_nonil(const AdaTypeWriters& out)
{
  std::vector<TypeField*> access;
  for (TypeField* f : all_types)
    if (get_type_nature(f->type) == TN_ACCESS && !type_name(f->type).empty() &&
        !(f->type->nature == N_TYPE && type_flag(f->type, TF_FROM_PTU)))
      access.push_back(f);
  out.spec("  Package P_Nonil Is");
  for (TypeField* f : access)
    out.spec("    Function NoNil return " + type_name(f->type) + ";");
  out.spec("  End; -- package NoNil");
  out.spec("");
  if (access.empty())
    return;
  out.body("  Package body P_Nonil Is");
  for (TypeField* f : access) {
    const std::string T = type_name(f->type);
    out.body("    Function NoNil return " + T + " Is");
    out.body("      Function Conv Is New Unchecked_Conversion(Dravo.Access_Proautan," + T + ");");
    out.body("    Begin");
    out.body("      Return Conv(Dravo.Cst_NoNil);");
    out.body("    End; -- Function NoNil");
    out.body("");
  }
  out.body("  End; -- package body P_Nonil");
  out.body("");
}

void ada_script_type_declared(fe_node* type)
{
  if (failed || type == nullptr || type->nature != N_TYPE || !type_flag(type, TF_FROM_PTU))
    return;
  fe_node* t = registered_node(type);
  if (t == nullptr || !is_type_node(t) || !type_flag(t, TF_FROM_PTU) || type_name(t).empty() || limited(t))
    return;
  const int what = what_type(t);
  if (what == 3 || what == 5 || get_type_nature(t) == TN_PRIVATE)
    return;
  // Every part must have support the harness can call.
  std::vector<fe_node*> parts = parts_of(t);
  if (derived_parent(t) == nullptr && (what == 1 || what == 6))
    for (fe_node* i : array_indexes(t))
      parts.push_back(i);
  for (fe_node* p : parts) {
    fe_node* r = registered_node(p);
    if (r == nullptr || foreign_script_type(r) || limited(r) || type_name(r).empty())
      return;
  }
  script_types.insert(t);
  if (TypeField* f = local_add(t, nullptr, "", USE_PART, nullptr))
    script_pending.push_back(f);
}

void ada_script_type_stubs(const std::function<void(const std::string&)>& out)
{
  const PtuSettings& s = ptu_settings();
  const bool positions = s.restrictions[R_NOIMAGE] && s.restrictions[R_NOPOS];
  for (TypeField* f : script_pending) {
    if (f->flags & TYPE_DECLARED)
      continue;
    const std::string num = n(f->number);
    if (positions && is_enumeration(f->type)) {
      out("Function DRAVO_POS_" + num + "(" + X + " : " + type_name(f->type) +
          ") return dravo.dravo_big_int is separate;");
      script_positions.insert(f);
    }
    for (const std::string& head : {edp_head(f, false), edp_head(f, true), init_head(f)}) {
      out(head + " is separate;");
      out("");
    }
    f->flags |= TYPE_DECLARED | TYPE_GENERATED;
  }
  script_pending.clear();
}

std::string ada_type_support_prefix(fe_node* entity, const std::string& package)
{
  return entity != nullptr && script_types.count(registered_node(entity)) != 0 ? std::string() : package + ".";
}

// Class and union data with the inherited members of a class, and the
// values of enumerators.
#include "analysis/cxx/cxxexpr_internal.h"
#include "analysis/cxx/cxxsymtab.h"
#include "analysis/cxx/cxxtypes.h"
#include "analysis/cxx/cxxtypetext.h"
#include "foundation/ribbon.h"

#include <QString>

#include <string>
#include <vector>

namespace {

// Sets a member list with its count and last node.
template <class Data> void set_members(Data* d, const char* name, CxxMemberNode* first_member)
{
  d->name = name;
  d->first_member = first_member;
  d->member_count = 0;
  d->last_member = nullptr;
  for (CxxMemberNode* m = first_member; m; m = m->next) {
    ++d->member_count;
    d->last_member = m;
  }
}

}  // namespace

CxxUnionData* cxx_union_data_new(CxxUnionData* into, const char* name, CxxMemberNode* first_member)
{
  CxxUnionData* d = into ? into : new CxxUnionData{};
  set_members(d, name, first_member);
  d->unit_is_friend = cxx_members_befriend(first_member, cxx_unit_name());
  return d;
}

CxxClassData* cxx_class_data_new(CxxClassData* into, const char* name, CxxMemberNode* first_member,
                                 CxxBaseNode* first_base, int32_t class_key)
{
  CxxClassData* d = into ? into : new CxxClassData{};
  set_members(d, name, first_member);
  d->first_base = first_base;
  d->last_base = nullptr;
  for (CxxBaseNode* b = first_base; b; b = b->next)
    d->last_base = b;
  d->unit_is_friend = cxx_members_befriend(first_member, cxx_unit_name());
  d->template_relation = 0;
  d->class_key = class_key;
  d->first_template_param = nullptr;
  d->first_inherited = d->last_inherited = nullptr;
  cxx_inherit_members(name, first_member, first_base, 0, &d->first_inherited, &d->last_inherited,
                      100);
  return d;
}

// --- Inherited members. ---

namespace {

struct Copy {
  CxxMemberNode* node;
  const char* base;   // name of the base class the member came from
};

const char* qualified(const char* base, const char* name)
{
  std::string s = base ? base : "";
  s += "::";
  s += name ? name : "";
  return strid_get(s.c_str());
}

std::string type_text(CxxTypeDesc* t)
{
  return t ? cxx_type_text(t) : std::string();
}

bool is_typedef_name(const CxxMemberNode* m)
{
  return m->decl && m->decl->type && m->decl->type->kind == CXX_TYPEDEF &&
         m->decl->type->data && m->decl->type->typedef_data()->name == m->decl->name;
}

int narrow(int base_access, int member_access)
{
  const int own = member_access & 7;
  if (base_access == CXX_ACCESS_PRIVATE || own == CXX_ACCESS_PRIVATE)
    return CXX_ACCESS_PRIVATE;
  if (base_access == CXX_ACCESS_PROTECTED)
    return CXX_ACCESS_PROTECTED;
  return own ? own : CXX_ACCESS_PUBLIC;
}

// Step 3: merges one copy into the list, renaming clashing members.
void merge_copy(std::vector<Copy>& list, Copy c)
{
  if (!is_typedef_name(c.node) && c.node->decl && c.node->decl->name) {
    const char* name = c.node->decl->name;
    for (Copy& m : list) {
      if (!m.node->decl || m.node->decl->name != name)
        continue;
      const bool either_untyped = !m.node->decl->type || !c.node->decl->type;
      if (!either_untyped && type_text(m.node->decl->type) != type_text(c.node->decl->type)) {
        m.node->decl->name = qualified(m.base, m.node->decl->name);
        c.node->decl->name = qualified(c.base, name);
        name = c.node->decl->name;
        continue;
      }
      if (m.node->virtual_base && c.node->virtual_base) {
        if (c.node->decl)
          delete c.node->decl;
        delete c.node;
        return;
      }
      m.node->decl->name = qualified(m.base, m.node->decl->name);
      c.node->decl->name = qualified(c.base, name);
      break;
    }
  }
  list.push_back(c);
}

// Step 4: the own members of a class applied to what it inherits.
void apply_own(std::vector<Copy>& list, CxxMemberNode* own_members)
{
  for (CxxMemberNode* o = own_members; o; o = o->next) {
    if (!o->decl || !o->decl->name)
      continue;
    if (o->is_access_decl) {
      bool removed = false;
      for (size_t i = 0; i < list.size(); ++i) {
        CxxDecl* d = list[i].node->decl;
        if (d && d->name == o->decl->name && d->scope_kind == o->decl->scope_kind &&
            d->scope == o->decl->scope) {
          delete list[i].node;
          list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
          removed = true;
          break;
        }
      }
      if (!removed)
        cxx_report(3, "MODACCINC", o->decl->name);
      continue;
    }
    for (Copy& m : list) {
      CxxDecl* d = m.node->decl;
      if (!d || d->name != o->decl->name || is_typedef_name(m.node))
        continue;
      const bool both_functions = d->type && o->decl->type && d->type->kind == CXX_FUNCTION &&
                                  o->decl->type->kind == CXX_FUNCTION;
      if (both_functions && type_text(d->type) != type_text(o->decl->type))
        continue;
      d->name = qualified(m.base, d->name);
    }
  }
}

void collect(const char* class_name, CxxBaseNode* bases, int virtual_path, int levels,
             std::vector<Copy>& out)
{
  if (levels <= 0)
    return;
  for (CxxBaseNode* b = bases; b; b = b->next) {
    CxxTypeDesc* t = cxx_type_resolve_typedefs(b->type);
    if (!t || t->kind != CXX_CLASS || !t->data)
      continue;
    CxxClassData* bd = t->class_data();
    const int vb = b->is_virtual || virtual_path ? 1 : 0;
    int extra = CXX_ACCESS_INHERITED;
    if (cxx_members_befriend(bd->first_member, class_name))
      extra |= CXX_ACCESS_BASE_FRIEND;
    if (bd->unit_is_friend)
      extra |= CXX_ACCESS_BASE_UNIT_FRIEND;
    std::vector<Copy> level;
    for (CxxMemberNode* m = bd->first_member; m; m = m->next) {
      if (m->decl && (m->decl->flags & CXX_FLAG_FRIEND))
        continue;
      CxxDecl* d = nullptr;
      if (m->decl) {
        d = cxx_decl_new(m->decl->name, nullptr, m->decl->scope_kind, m->decl->scope,
                         m->decl->origin);
        d->type = cxx_type_clone(nullptr, m->decl->type, cxx_symtab_current(), 0, nullptr, nullptr);
      }
      auto* n = cxx_member_node_new(d, narrow(b->access, m->access) | extra, m->is_access_decl,
                                    nullptr, nullptr);
      n->virtual_base = vb;
      level.push_back({n, bd->name});
    }
    // The bases of the base, seen through the base's own members.
    std::vector<Copy> deeper;
    collect(class_name, bd->first_base, vb, levels - 1, deeper);
    apply_own(deeper, bd->first_member);
    for (Copy& c : deeper) {
      c.node->access = narrow(b->access, c.node->access) | (c.node->access & ~7);
      level.push_back(c);
    }
    for (Copy& c : level)
      merge_copy(out, c);
  }
}

}  // namespace

void cxx_inherit_members(const char* class_name, CxxMemberNode* own_members, CxxBaseNode* first_base,
                         int virtual_path, CxxMemberNode** out_first, CxxMemberNode** out_last,
                         int levels)
{
  std::vector<Copy> list;
  collect(class_name, first_base, virtual_path, levels, list);
  apply_own(list, own_members);
  CxxMemberNode *head = nullptr, *tail = nullptr;
  for (Copy& c : list) {
    c.node->prev = tail;
    c.node->next = nullptr;
    if (tail)
      tail->next = c.node;
    else
      head = c.node;
    tail = c.node;
  }
  if (out_first)
    *out_first = head;
  if (out_last)
    *out_last = tail;
}

// --- Enumerator values. ---

namespace {

void pint_from_i64(Pint& out, long long v)
{
  unsigned long long u = static_cast<unsigned long long>(v);
  for (int k = 1; k <= 8; ++k) {
    out.b[static_cast<size_t>(k)] = static_cast<std::uint8_t>(u & 0xff);
    u >>= 8;
  }
  const std::uint8_t fill = v < 0 ? 0xff : 0;
  for (int k = 9; k <= 20; ++k)
    out.b[static_cast<size_t>(k)] = fill;
  out.b[0] = fill;
}

// The value of an enumerator's text as the expression analyser folds it
// (casts, sizeof of integral types, other enumerators), without messages.
bool folded_value(const char* text, const CxxScopeRef& scope, const char* file, int line, Pint* out)
{
  const AnaMessageCallback kept = cxx_set_message_callback(cxx_expr_quiet_message);
  CxxExprNode* tree = cxx_expr_parse_in(text, scope, file ? file : "", line);
  CxxExprNode* value = tree ? cxx_expr_evaluate_in(tree, scope, file ? file : "", line) : nullptr;
  const bool ok = value && value->kind == CXX_EXPR_INT;
  if (ok)
    *out = value->value;
  cxx_expr_free(&value);
  cxx_expr_free(&tree);
  cxx_set_message_callback(kept);
  return ok;
}

}  // namespace

void cxx_enum_evaluate(CxxTypeDesc* enum_type, const char*, const char* file, int line)
{
  if (!enum_type || enum_type->kind != CXX_ENUM || !enum_type->data)
    return;
  CxxEnumData* d = enum_type->enum_data();
  d->evaluated = 1;
  long long running = -1;
  const CValueNode* base = nullptr;
  const CxxScopeRef scope{enum_type->scope_kind, enum_type->scope};
  for (CxxEnumerator* e = d->first; e; e = e->next) {
    if (e->value) {
      std::string text;
      cval_to_text(e->value, text);
      long long v = 0;
      Pint folded{};
      if (folded_value(text.c_str(), scope, file, line, &folded)) {
        e->int_value = folded;
        v = cxx_enumerator_value(e);
        e->value_known = 1;
        running = v;
        base = nullptr;
      } else if (cxx_const_eval(text.c_str(), &scope, &v)) {
        pint_from_i64(e->int_value, v);
        e->value_known = 1;
        running = v;
        base = nullptr;
      } else {
        e->value_known = 0;
        base = e->value;
      }
    } else if (base) {
      std::string text;
      cval_to_text(base, text);
      text += "+1";
      e->value = cval_new(0, strid_get(text.c_str()));
      e->value_known = 0;
      base = e->value;
    } else {
      ++running;
      pint_from_i64(e->int_value, running);
      e->value_known = 1;
    }
  }
}

long long cxx_enumerator_value(const CxxEnumerator* e)
{
  if (!e)
    return 0;
  unsigned long long u = 0;
  for (int k = 8; k >= 1; --k)
    u = (u << 8) | e->int_value.b[static_cast<size_t>(k)];
  return static_cast<long long>(u);
}

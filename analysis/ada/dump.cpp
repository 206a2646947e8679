// The tree dump: every field of a node's variant, descending into what the
// node owns and naming what it only refers to.
#include "analysis/ada/fe.h"

#include <cstdio>
#include <string>

namespace {

void stdout_printer(const char* text) { std::fputs(text, stdout); }
void (*print_hook)(const char*) = stdout_printer;

void out(const std::string& s) { print_hook(s.c_str()); }

std::string fmt(const char* format, long a = 0, long b = 0, long c = 0) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, format, a, b, c);
  return buffer;
}

void indent(int level) {
  for (int i = 0; i < level; ++i) out("   ");
}

std::string identity(const void* p) { return fmt("0x%08lX", long(reinterpret_cast<std::uintptr_t>(p) & 0xffffffffu)); }

std::string pos(const FePos& p) { return fmt("%ld:%ld(%ld)", p.line, p.column, p.offset); }

const char* name_or(const fe_name* n) { return n ? fe_name_text(n) : "??? nullname"; }

void header(const fe_node* n, int level, bool with_name, bool with_parent = true) {
  indent(level);
  out("node : " + identity(n) + "  nature : " + fe_nature_name(n->nature));
  if (with_name) out(std::string("  name : ") + name_or(n->name));
  if (with_parent) out("  parent:" + identity(n->parent));
  out("\n");
  indent(level);
  out(std::string("fichier : ") + (n->file ? name_or(n->file->name) : "??? nullname") + " begin :" + pos(n->begin) +
      " end :" + pos(n->end) + "\n");
  indent(level + 1);
  out(fmt("->generic_level: %ld\n", n->generic_level));
  indent(level + 1);
  out(fmt("->note: %ld\n", n->note));
}

void num(int level, const std::string& label, long value) {
  indent(level + 1);
  out(label + fmt(": %ld\n", value));
}

void text(int level, const std::string& label, const std::string& value) {
  indent(level + 1);
  out(label + ": " + value + "\n");
}

void name_line(int level, const std::string& label, const fe_name* n) { text(level, label, name_or(n)); }

void pos_line(int level, const std::string& label, const FePos& p) { text(level, label, pos(p)); }

void flag(int level, const std::string& label, bool value) {
  indent(level + 1);
  out(label + (value ? ": TRUE\n" : ": FALSE\n"));
}

void ref(int level, const std::string& label, const fe_node* n) {
  indent(level + 1);
  out(label + "\n");
  if (!n) {
    indent(level + 2);
    out("(NULLNODE)\n");
    return;
  }
  header(n, level + 2, true, false);
}

void sub(int level, const std::string& label, fe_node* n, int mode) {
  if (level > 50) {
    out("niveau trop important pas de descente \n");
    ref(level, label, n);
    return;
  }
  out("(");
  indent(level + 1);
  out(label + ": \n");
  fe_dump(n, level + 2, mode);
  out(")");
}

void unit(int level, const t_signature* sig) {
  if (!sig) {
    indent(level);
    out("dsc_unit : NULL \n");
    return;
  }
  ref(level, "->parent_unit", sig->parent_unit);
  name_line(level, "->library_unit_name", sig->library_unit_name);
  name_line(level, "->signature", sig->signature);
  pos_line(level, "-> with_kw", sig->with_kw);
  pos_line(level, "-> private_kw", sig->private_kw);
  pos_line(level, "-> generic_kw", sig->generic_kw);
  pos_line(level, "-> separate_kw", sig->separate_kw);
  pos_line(level, "-> separate_name_begin", sig->separate_name_begin);
  pos_line(level, "-> separate_name_end", sig->separate_name_end);
  pos_line(level, "-> begin_name", sig->begin_name);
  pos_line(level, "-> end_name", sig->end_name);
  pos_line(level, "-> is_kw", sig->is_kw);
  pos_line(level, "-> begin_kw", sig->begin_kw);
  pos_line(level, "-> end_kw", sig->end_kw);
  sub(level, "-> with_unit", sig->with_unit, 1);
}

std::string full_name(const fe_node* n) {
  const t_signature* sig = fe_signature_of(const_cast<fe_node*>(n));
  return sig && sig->library_unit_name ? fe_name_text(sig->library_unit_name) : name_or(n->name);
}

void print_node(fe_node* n, int L, int m) {
  const char* modes[] = {"IN", "OUT", "IN OUT", "ACCESS", "NO"};
  switch (n->nature) {
    case N_FREED: case N_LEXICAL: case N_BOX: case N_STRING_VALUE: case N_NULL_PTR: case N_NONIL: case N_OTHERS:
      header(n, L, true);
      num(L, "->V.v_lexical.token", n->V.lex.token);
      flag(L, "->V.v_lexical.resolv_fail", n->V.lex.resolv_fail);
      break;
    case N_ATTRIBUTE:
      header(n, L, true);
      ref(L, "->V.v_attrib.type_return", n->V.attrib.type_return);
      text(L, "->V.v_attrib.att_nature", "att_unk");
      ref(L, "->V.v_attrib.value", n->V.attrib.value);
      ref(L, "->V.v_attrib.value2", n->V.attrib.value2);
      sub(L, "->V.v_attrib.left", n->V.attrib.left, 1);
      sub(L, "->V.v_attrib.args", n->V.attrib.args, 1);
      break;
    case N_WITH_UNIT:
      header(n, L, true);
      ref(L, "->V.v_with_unit.unit", n->V.with_unit.unit);
      break;
    case N_REFERENCE:
      header(n, L, true);
      pos_line(L, "->V.v_spgm_call.begin_name", n->V.call.begin_name);
      pos_line(L, "->V.v_spgm_call.end_name", n->V.call.end_name);
      ref(L, "->V.v_spgm_call.object", n->V.call.object);
      flag(L, "->V.v_spgm_call.unresolved", n->V.call.flags & 2);
      flag(L, "->V.v_spgm_call.implicit_deref", n->V.call.flags & 4);
      sub(L, "->V.v_spgm_call.family_idx", n->V.call.family_idx, m);
      sub(L, "->V.v_spgm_call.param_association", n->V.call.param_association, m);
      sub(L, "->V.v_spgm_call.selecteur", n->V.call.selecteur, m);
      break;
    case N_INT_VALUE: {
      header(n, L, true);
      std::string image;
      pint_image(n->V.int_value.value, 0, 0, image);
      text(L, "->V.v_int_value.value", image);
      break;
    }
    case N_FLOAT_VALUE: case N_USE_REFERENCE: case N_NULL_STATEMENT: case N_LABEL: case N_TERMINATE:
    case N_EXCEPTION: case N_CHOICE:
      header(n, L, true);
      break;
    case N_AGGREGATE:
      header(n, L, false);
      sub(L, "->V.v_aggregate.type_agregat", n->V.aggregate.type_agregat, 1);
      sub(L, "->V.v_aggregate.expression", n->V.aggregate.expression, 1);
      sub(L, "->V.v_aggregate.assoc_list", n->V.aggregate.assoc_list, 1);
      break;
    case N_ASSOC:
      header(n, L, false);
      sub(L, "->V.v_assoc.choice_list", n->V.assoc.choice_list, 1);
      sub(L, "->V.v_assoc.expression", n->V.assoc.expression, 1);
      break;
    case N_QUALIFIED:
      header(n, L, false);
      sub(L, "->V.v_qualified.type", n->V.slot[0].node, 0);
      sub(L, "->V.v_qualified.expression", n->V.slot[1].node, 0);
      break;
    case N_SPGM_SPEC: case N_GEN_SPGM: case N_SPGM_SPEC_RENAMES: {
      header(n, L, true);
      text(L, "get_full_name ", full_name(n));
      const v_spgm_spec& s = n->V.spgm_spec;
      if (n->nature != N_SPGM_SPEC_RENAMES) ref(L, "->V.v_spgm_spec.body_spgm", s.body_spgm);
      unit(L, s.sig);
      flag(L, "->V.v_spgm_spec.implicit", s.flags & 2);
      flag(L, "->V.v_spgm_spec.derived", s.flags & 4);
      flag(L, "->V.v_spgm_spec.function", s.flags & 1);
      flag(L, "->V.v_spgm_spec.abstract", s.flags & 16);
      flag(L, "->V.v_spgm_spec.body_spec", s.flags & 64);
      num(L, "->V.v_spgm_spec.min_param", s.min_param);
      num(L, "->V.v_spgm_spec.max_param", s.max_param);
      ref(L, "->V.v_spgm_spec.body_stub", s.body_stub);
      if (n->nature == N_SPGM_SPEC_RENAMES) sub(L, "->V.v_spgm_spec.body_spgm", s.body_spgm, 1);
      sub(L, "->V.v_spgm_spec.formal_parameters", s.formal_parameters, 2);
      sub(L, "->V.v_spgm_spec.type_return", s.type_return, 2);
      if (s.type_return) text(L, "typename", name_or(s.type_return->name));
      break;
    }
    case N_PARAM_SPEC:
      header(n, L, true);
      flag(L, "->V.v_param_spec.mode_present", n->V.param_spec.mode_present);
      text(L, "->V.v_param_spec.mode", modes[n->V.param_spec.mode & 7 % 5]);
      sub(L, "->V.v_param_spec.type", n->V.param_spec.type, 2);
      sub(L, "->V.v_param_spec.default_value", n->V.param_spec.default_value, 1);
      break;
    case N_SPGM_BODY: case N_SEPARATE_SPGM_BODY:
      header(n, L, true);
      text(L, "get_full_name ", full_name(n));
      unit(L, n->V.spgm_body.sig);
      if (n->nature == N_SPGM_BODY) {
        indent(L + 1);
        out("->V.v_spgm_body.specif: \n");
        if (n->V.spgm_body.specif) print_node(n->V.spgm_body.specif, L + 2, 0);
        sub(L, "->V.v_spgm_body.parameters", n->V.spgm_body.parameters, 1);
        sub(L, "->V.v_spgm_body.declaration", n->V.spgm_body.declaration, 1);
        sub(L, "->V.v_spgm_body.statements", n->V.spgm_body.statements, 1);
        sub(L, "->V.v_spgm_body.exceptions", n->V.spgm_body.exceptions, 1);
      }
      break;
    case N_PKG_SPEC: case N_GEN_PKG:
      header(n, L, true);
      text(L, "get_full_name ", full_name(n));
      unit(L, n->V.pkg_spec.sig);
      flag(L, "->V.v_pkg_spec.is_private", n->V.pkg_spec.is_private & 1);
      ref(L, "->V.v_pkg_spec.body_pkg", n->V.pkg_spec.body_pkg);
      ref(L, "->V.v_pkg_spec.body_stub", n->V.pkg_spec.body_stub);
      sub(L, "->V.v_pkg_spec.generic_parameters", n->V.pkg_spec.generic_parameters, 1);
      sub(L, "->V.v_pkg_spec.public_part", n->V.pkg_spec.public_part, 1);
      sub(L, "->V.v_pkg_spec.private_part", n->V.pkg_spec.private_part, 1);
      break;
    case N_PKG_BODY:
      header(n, L, true);
      text(L, "get_full_name ", full_name(n));
      unit(L, n->V.pkg_body.sig);
      ref(L, "->V.v_pkg_body.spec_pkg", n->V.pkg_body.spec_pkg);
      sub(L, "->V.v_pkg_body.decl_part", n->V.pkg_body.decl_part, 1);
      sub(L, "->V.v_pkg_body.body_part", n->V.pkg_body.body_part, 1);
      sub(L, "->V.v_pkg_body.exception_part", n->V.pkg_body.exception_part, 1);
      break;
    case N_PKG_RENAMES: case N_GEN_PKG_RENAMES: case N_GEN_SPGM_RENAMES:
      header(n, L, true);
      unit(L, n->V.unit_renames.sig);
      ref(L, "->V.v_pkg_renames.original_pkg_spec", n->V.unit_renames.original);
      break;
    case N_GEN_PKG_INST: case N_GEN_SPGM_INST:
      header(n, L, true);
      unit(L, n->V.gen_inst.sig);
      sub(L, "->V.v_gen_pkg_inst.model", n->V.gen_inst.model, 1);
      break;
    case N_SEPARATE_PKG: case N_SEPARATE_TASK: case N_SEPARATE_PROTECTED:
      header(n, L, true);
      text(L, "get_full_name ", full_name(n));
      unit(L, n->V.separate_stub.sig);
      ref(L, "->V.v_separate_stub.spec", n->V.separate_stub.spec);
      break;
    case N_PRAGMA:
      header(n, L, true);
      sub(L, "->V.v_pragma.args", n->V.pragma.args, 1);
      break;
    case N_OBJECT_TASK_SPEC: case N_TYPE_TASK_SPEC: case N_TASK_BODY: case N_OBJECT_PROTECTED_SPEC:
    case N_TYPE_PROTECTED_SPEC: case N_PROTECTED_BODY:
      header(n, L, true);
      unit(L, n->V.slot[0].sig);
      break;
    case N_USE: case N_USE_TYPE: case N_INIT: case N_STUB_TASK: case N_STUB_PROTECTED: case N_TAB_IDX:
      break;
    default:
      if (n->nature >= N_OVER1) break;
      header(n, L, true);
      break;
  }
}

}  // namespace

void fe_dump_set_printer(void (*print)(const char*)) { print_hook = print ? print : stdout_printer; }

void fe_dump(fe_node* node, int level, int mode) {
  if (!node) {
    indent(level);
    out("(NULLNODE)\n");
    return;
  }
  int nested = mode == 55 ? 1 : mode;
  for (fe_node* n = node; n; n = n->next) {
    if (!(n->in_scope & 0x80)) out("noeud non marque\n");
    print_node(n, level, nested);
    if (mode == 0 || mode == 55 || n->nature == N_INST_TYPE || n->nature == N_INSTANCE_OF) break;
    if (mode == 2 && (n->nature == N_TYPE || n->nature == N_TYPEINC)) break;
    if (n->next) {
      indent(level - 1);
      out("->next\n");
    }
  }
}

void fe_dump_node(fe_node* node) {
  fe_dump_set_printer(nullptr);
  fe_dump(node, 0, 55);
}

void fe_dump_list(fe_node* node) {
  fe_dump_set_printer(nullptr);
  fe_dump(node, 0, 1);
}

// The tree dump: every field of a node's variant, descending into what the
// node owns and naming what it only refers to.
#include "analysis/ada/fe.h"
#include "analysis/ada/sem.h"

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
  sub(level, "-> context_uses", sig->context_uses, 1);
}

std::string full_name(const fe_node* n) {
  const t_signature* sig = fe_signature_of(const_cast<fe_node*>(n));
  return sig && sig->library_unit_name ? fe_name_text(sig->library_unit_name) : name_or(n->name);
}

void enum_line(int level, const std::string& label, const char* value) { text(level, label, value); }

const char* mode_name(long mode) {
  static const char* const kModes[] = {"IN", "OUT", "IN OUT", "ACCESS", "NO"};
  return mode >= 0 && mode <= 4 ? kModes[mode] : "???";
}

void print_spgm_spec(fe_node* n, int L, bool renames) {
  header(n, L, true);
  text(L, "get_full_name ", full_name(n));
  const v_spgm_spec& s = n->V.spgm_spec;
  const std::string v = "->V.v_spgm_spec.";
  if (renames) unit(L, s.sig);
  else {
    ref(L, v + "body_spgm", s.body_spgm);
    unit(L, s.sig);
  }
  flag(L, v + "implicit", s.flags & SF_IMPLICIT);
  flag(L, v + "derived", s.flags & SF_DERIVED);
  flag(L, v + "function", s.flags & SF_FUNCTION);
  flag(L, v + "abstract", s.flags & SF_ABSTRACT);
  flag(L, v + "pragma_inline", s.flags & SF_PRAGMA_INLINE);
  flag(L, v + "generic_formal", s.flags & SF_GENERIC_FORMAL);
  flag(L, v + "body_spec", s.flags & SF_BODY_SPEC);
  flag(L, v + "is_private", s.flags & SF_IS_PRIVATE);
  if (!renames) flag(L, v + "primitive_tag", s.flags & SF_PRIMITIVE_TAG);
  flag(L, v + "extern_interface", s.flags & SF_EXTERN_INTERFACE);
  flag(L, v + "return_incomplet_type", s.flags & SF_RETURN_INCOMPLET_TYPE);
  num(L, v + "min_param", s.min_param);
  num(L, v + "max_param", s.max_param);
  ref(L, v + "body_stub", s.body_stub);
  sub(L, v + "signature", s.signature, 0);
  if (renames) sub(L, v + "body_spgm", s.body_spgm, 1);
  sub(L, v + "generic_parameters", s.generic_parameters, 1);
  sub(L, v + "formal_parameters", s.formal_parameters, 2);
  sub(L, v + "type_return", s.type_return, 2);
  if (s.type_return) {
    fe_node* t = get_object(s.type_return);
    text(L, "typename", name_or(t ? t->name : s.type_return->name));
  }
}

void print_type(fe_node* n, int L, int m) {
  header(n, L, true);
  const std::string v = "->V.v_type.";
  int tn = type_nature(n);
  enum_line(L, v + "type_nature", fe_type_nature_name(tn));
  ref(L, v + "private_in", n->V.type.private_in);
  ref(L, v + "type_inc", n->V.type.type_inc);
  flag(L, v + "is_boolean", type_flag(n, TF_IS_BOOLEAN));
  flag(L, v + "limited", type_flag(n, TF_LIMITED));
  flag(L, v + "abstract", type_flag(n, TF_ABSTRACT));
  flag(L, v + "from_ptu", type_flag(n, TF_FROM_PTU));
  sub(L, v + "tagged", n->V.type.tagged, m);
  ref(L, v + "rep_clause", n->V.type.rep_clause);
  if (m == 0) return;
  sub(L, v + "discriminant", n->V.type.discriminant, m);
  int m1 = m % 2 == 1 ? 1 : 0;
  const v_type& t = n->V.type;
  switch (tn) {
    case 1: case 2: case 3: case 4: case 5:
      num(L, v + "V.v_type_enum.first_pos", t.p13.num);
      num(L, v + "V.v_type_enum.last_pos", t.p14.num);
      flag(L, v + "V.v_type_enum.has_character", t.p12.num & 1);
      flag(L, v + "V.v_type_enum.restr_nopos", t.p12.num & 2);
      sub(L, v + "V.v_type_enum.liste_v", t.p15.node, m);
      break;
    case 6: sub(L, v + "V.v_type_integer.range", t.p12.node, m1); break;
    case 7: sub(L, v + "V.v_type_modular.modulus", t.p12.node, m1); break;
    case 8:
      flag(L, v + "V.v_type_access.access_all", t.p12.num & 1);
      sub(L, v + "V.v_type_access.target", t.p13.node, 0);
      break;
    case 9:
      sub(L, v + "V.v_type_float.digits", t.p12.node, m1);
      sub(L, v + "V.v_type_float.range", t.p13.node, m1);
      break;
    case 10:
      sub(L, v + "V.v_type_fixed.delta", t.p12.node, m1);
      sub(L, v + "V.v_type_fixed.range", t.p13.node, m1);
      break;
    case 11:
      sub(L, v + "V.v_type_fixed_digit.digits", t.p12.node, m);
      sub(L, v + "V.v_type_fixed_digit.delta", t.p13.node, m);
      sub(L, v + "V.v_type_fixed_digit.range", t.p14.node, m);
      break;
    case 12: case 13:
      sub(L, v + "V.v_type_array.elements", t.p12.node, m);
      sub(L, v + "V.v_type_array.array_index_definition", t.p13.node, 1);
      break;
    case 14: sub(L, v + "V.v_type_record.liste_v", t.p12.node, m); break;
    case 15:
      sub(L, v + "V.v_type_access_spgm.formal_parameters", t.p12.node, m);
      sub(L, v + "V.v_type_access_spgm.type_return", t.p13.node, m);
      break;
    case 16:
      sub(L, v + "V.v_type_der.derived_from", t.p13.node, m);
      sub(L, v + "V.v_type_der.derivation_constraint", t.p14.node, 1);
      break;
    case 17:
      sub(L, v + "V.v_type_der.derived_from", t.p13.node, m);
      sub(L, v + "V.v_type_der.derivation_constraint", t.p14.node, 0);
      sub(L, v + "V.v_type_der.liste_v", t.p15.node, 1);
      break;
    case 21: case 22: sub(L, v + "V.v_gtype_der.derived_from", t.p13.node, m); break;
    case 29:
      sub(L, v + "V.v_gtype_array.elements", t.p12.node, m);
      sub(L, v + "V.v_gtype_array.array_index_definition", t.p13.node, m);
      break;
    case 30: sub(L, v + "V.v_gtype_access.subtype_mark", t.p12.node, m); break;
    case 31:
      sub(L, v + "V.v_gtype_access_spgm.formal_parameters", t.p12.node, m);
      sub(L, v + "V.v_gtype_access_spgm.type_return", t.p13.node, m);
      break;
    case 34:
      ref(L + 1, "", t.p12.node);
      for (Cell* c = t.p13.cells; c; c = c->next) ref(L + 1, "", c->node);
      break;
    default: break;
  }
}

void print_node(fe_node* n, int L, int m) {
  switch (n->nature) {
    case N_FREED: case N_LEXICAL: case N_BOX: case N_STRING_VALUE: case N_NULL_PTR: case N_NONIL: case N_OTHERS:
      header(n, L, true);
      num(L, "->V.v_lexical.token", n->V.lex.token);
      flag(L, "->V.v_lexical.resolv_fail", n->V.lex.resolv_fail);
      break;
    case N_ATTRIBUTE:
      header(n, L, true);
      ref(L, "->V.v_attrib.type_return", n->V.attrib.type_return);
      enum_line(L, "->V.v_attrib.att_nature", fe_attribute_kind_name(int(n->V.attrib.att_nature)));
      ref(L, "->V.v_attrib.value", n->V.attrib.value);
      ref(L, "->V.v_attrib.value2", n->V.attrib.value2);
      sub(L, "->V.v_attrib.left", n->V.attrib.left, 1);
      sub(L, "->V.v_attrib.args", n->V.attrib.args, 1);
      break;
    case N_SIGNATURE:
      name_line(L, "->name", n->name);
      num(L, "->in_scope", n->in_scope & 0x7f);
      ref(L, "->V.v_signature.object", n->V.signature.object);
      break;
    case N_WITH_UNIT:
      header(n, L, true);
      ref(L, "->V.v_with_unit.unit", n->V.with_unit.unit);
      break;
    case N_REFERENCE: case N_REF_FIELD: case N_DEREF: case N_ACCESS_CALL: case N_ARRAY_INDEX: case N_TYPE_CONV:
    case N_ARRAY_SLICE:
      header(n, L, true);
      pos_line(L, "->V.v_spgm_call.begin_name", n->V.call.begin_name);
      pos_line(L, "->V.v_spgm_call.end_name", n->V.call.end_name);
      ref(L, "->V.v_spgm_call.object", n->V.call.object);
      flag(L, "->V.v_spgm_call.unresolved", n->V.call.flags & CF_UNRESOLVED);
      flag(L, "->V.v_spgm_call.implicit_deref", n->V.call.flags & CF_IMPLICIT_DEREF);
      sub(L, "->V.v_spgm_call.family_idx", n->V.call.family_idx, m);
      sub(L, "->V.v_spgm_call.param_association", n->V.call.param_association, m);
      sub(L, "->V.v_spgm_call.selecteur", n->V.call.selecteur, m);
      break;
    case N_USE_REFERENCE: case N_FLOAT_VALUE: case N_NULL_STATEMENT: case N_LABEL: case N_TERMINATE:
    case N_EXCEPTION: case N_CHOICE:
      header(n, L, true);
      break;
    case N_INT_VALUE: {
      header(n, L, true);
      std::string image;
      pint_image(n->V.int_value.value, 0, 0, image);
      text(L, "->V.v_int_value.value", image + "H");
      break;
    }
    case N_TYPE: case N_GENERIC_TYPE:
      print_type(n, L, m);
      break;
    case N_TYPEINC:
      header(n, L, true);
      ref(L, "->V.v_type.private_in", n->V.type.private_in);
      ref(L, "->V.v_type.type_inc", n->V.type.type_inc);
      flag(L, "->V.v_type.limited", type_flag(n, TF_LIMITED));
      flag(L, "->V.v_type.from_ptu", type_flag(n, TF_FROM_PTU));
      sub(L, "->V.v_type.tagged", n->V.type.tagged, m);
      flag(L, "->V.v_type.abstract", type_flag(n, TF_ABSTRACT));
      flag(L, "->V.v_type.is_private", type_flag(n, TF_IS_PRIVATE));
      sub(L, "->V.v_type.discriminant", n->V.type.discriminant, m);
      ref(L, "->V.v_type.V.v_type_inc.derived_from", n->V.type.p13.node);
      sub(L, "->V.v_type.V.v_type_inc.full_definition", n->V.type.p12.node, 0);
      break;
    case N_SUBTYPE:
      header(n, L, true);
      flag(L, "->V.v_subtype.is_boolean", n->V.subtype.is_boolean);
      flag(L, "->V.v_subtype.aliased", n->V.subtype.aliased);
      sub(L, "->V.v_subtype.type_parent", n->V.subtype.type_parent, 1);
      sub(L, "->V.v_subtype.constraint", n->V.subtype.constraint, 1);
      break;
    case N_OBJECT: case N_FOR_IND: case N_NAMED_NUMBER:
      header(n, L, true);
      flag(L, "->V.v_object.aliased", n->V.object.flags & OF_ALIASED);
      flag(L, "->V.v_object.constant", n->V.object.flags & OF_CONSTANT);
      flag(L, "->V.v_object.access_object", n->V.object.flags & OF_ACCESS_OBJECT);
      ref(L, "->V.v_object.private_decl", n->V.object.private_decl);
      ref(L, "->V.v_object.public_decl", n->V.object.public_decl);
      ref(L, "->V.v_object.current_value", n->V.object.current_value);
      sub(L, "->V.v_object.object_type", n->V.object.object_type, 2);
      sub(L, "->V.v_object.expression", n->V.object.expression, 1);
      break;
    case N_RANGE:
      header(n, L, false);
      sub(L, "->V.v_range.subtype", n->V.range.subtype, m);
      sub(L, "->V.v_range.first", n->V.range.first, m);
      sub(L, "->V.v_range.last", n->V.range.last, m);
      break;
    case N_DISCRIM_ASSOC:
      header(n, L, false);
      sub(L, "->V.v_discrim_assoc.discriminant_selector_name", n->V.discrim_assoc.discriminant_selector_name, 1);
      sub(L, "->V.v_discrim_assoc.expression", n->V.discrim_assoc.expression, 1);
      break;
    case N_DISCRIM_CASE:
      header(n, L, false);
      ref(L, "->V.v_discrim_case.current_variant", n->V.discrim_case.current_variant);
      sub(L, "->V.v_discrim_case.discriminant_name", n->V.discrim_case.discriminant_name, 1);
      sub(L, "->V.v_discrim_case.variant_list", n->V.discrim_case.variant_list, 1);
      break;
    case N_VARIANT:
      header(n, L, false);
      sub(L, "->V.v_variant.lst_choice", n->V.variant.lst_choice, 1);
      sub(L, "->V.v_variant.field_list", n->V.variant.field_list, 1);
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
    case N_ASSIGN:
      header(n, L, false);
      sub(L, "->V.v_assign.variable", n->V.assign.variable, 1);
      sub(L, "->V.v_assign.expression", n->V.assign.expression, 1);
      break;
    case N_IF:
      header(n, L, false);
      pos_line(L, "->V.v_if.then_kw", n->V.if_.then_kw);
      pos_line(L, "->V.v_if.else_kw", n->V.if_.else_kw);
      pos_line(L, "->V.v_if.end_kw", n->V.if_.end_kw);
      sub(L, "->V.v_if.condition", n->V.if_.condition, 1);
      sub(L, "->V.v_if.then_statements", n->V.if_.then_statements, 1);
      sub(L, "->V.v_if.first_elsif", n->V.if_.first_elsif, 1);
      sub(L, "->V.v_if.else_statements", n->V.if_.else_statements, 1);
      break;
    case N_ELSIF:
      header(n, L, false);
      pos_line(L, "->V.v_elsif.then_kw", n->V.elsif.then_kw);
      sub(L, "->V.v_elsif.condition", n->V.elsif.condition, 1);
      sub(L, "->V.v_elsif.then_statements", n->V.elsif.then_statements, 1);
      break;
    case N_CASE:
      header(n, L, false);
      sub(L, "->V.v_case.expression", n->V.case_.expression, 1);
      sub(L, "->V.v_case.when_statements", n->V.case_.when_statements, 1);
      break;
    case N_WHEN:
      header(n, L, false);
      flag(L, "->V.v_when.when_others", n->V.when.when_others);
      sub(L, "->V.v_when.choice_list", n->V.when.choice_list, 1);
      sub(L, "->V.v_when.statements", n->V.when.statements, 1);
      break;
    case N_LOOP:
      header(n, L, true);
      pos_line(L, "->V.v_loop.loop_kw", n->V.loop.loop_kw);
      pos_line(L, "->V.v_loop.end_kw", n->V.loop.end_kw);
      sub(L, "->V.v_loop.loop_statements", n->V.loop.loop_statements, 1);
      break;
    case N_LOOP_WHILE:
      header(n, L, true);
      pos_line(L, "->V.v_loop.loop_kw", n->V.loop.loop_kw);
      pos_line(L, "->V.v_loop.end_kw", n->V.loop.end_kw);
      sub(L, "->V.v_loop.ident_or_expr", n->V.loop.ident_or_expr, 1);
      sub(L, "->V.v_loop.loop_statements", n->V.loop.loop_statements, 1);
      break;
    case N_LOOP_FOR:
      header(n, L, false);
      pos_line(L, "->V.v_loop.loop_kw", n->V.loop.loop_kw);
      pos_line(L, "->V.v_loop.end_kw", n->V.loop.end_kw);
      flag(L, "->V.v_loop.reverse", n->V.loop.reverse);
      sub(L, "->V.v_loop.ident_or_expr", n->V.loop.ident_or_expr, 1);
      sub(L, "->V.v_loop.subtype_ref", n->V.loop.subtype_ref, 1);
      sub(L, "->V.v_loop.loop_statements", n->V.loop.loop_statements, 1);
      break;
    case N_BLOCK:
      header(n, L, true);
      unit(L, n->V.block.sig);
      sub(L, "->V.v_block.declaration", n->V.block.declaration, 1);
      sub(L, "->V.v_block.statements", n->V.block.statements, 1);
      sub(L, "->V.v_block.exceptions", n->V.block.exceptions, 1);
      break;
    case N_EXIT:
      header(n, L, false);
      ref(L, "->V.v_exit.boucle_avortee", n->V.exit.boucle_avortee);
      sub(L, "->V.v_exit.condition", n->V.exit.condition, 1);
      break;
    case N_GOTO:
      header(n, L, true);
      sub(L, "->V.v_goto.destination", n->V.goto_.destination, 1);
      break;
    case N_SPGM_SPEC: case N_GENERIC_SUBROUTINE_PARAM: case N_GEN_SPGM:
      print_spgm_spec(n, L, false);
      break;
    case N_SPGM_SPEC_RENAMES:
      print_spgm_spec(n, L, true);
      break;
    case N_PARAM_SPEC:
      header(n, L, true);
      flag(L, "->V.v_param_spec.mode_present", n->V.param_spec.mode_present);
      enum_line(L, "->V.v_param_spec.mode", mode_name(n->V.param_spec.mode));
      flag(L, "->V.v_param_spec.disable_in", n->V.param_spec.disable & 1);
      flag(L, "->V.v_param_spec.disable_out", n->V.param_spec.disable & 2);
      sub(L, "->V.v_param_spec.type", n->V.param_spec.type, 2);
      sub(L, "->V.v_param_spec.default_value", n->V.param_spec.default_value, 1);
      break;
    case N_SPGM_BODY: case N_SEPARATE_SPGM_BODY:
      header(n, L, true);
      text(L, "get_full_name ", full_name(n));
      if (n->nature == N_SEPARATE_SPGM_BODY) {
        unit(L, n->V.separate_stub.sig);
        ref(L, "->V.v_separate_stub.spec", n->V.separate_stub.spec);
        break;
      }
      unit(L, n->V.spgm_body.sig);
      indent(L + 1);
      out("->V.v_spgm_body.specif: \n");
      if (n->V.spgm_body.specif) print_spgm_spec(n->V.spgm_body.specif, L + 2, n->V.spgm_body.specif->nature == N_SPGM_SPEC_RENAMES);
      flag(L, "->V.v_spgm_body.is_private", n->V.spgm_body.is_private);
      sub(L, "->V.v_spgm_body.parameters", n->V.spgm_body.parameters, 1);
      sub(L, "->V.v_spgm_body.declaration", n->V.spgm_body.declaration, 1);
      sub(L, "->V.v_spgm_body.statements", n->V.spgm_body.statements, 1);
      sub(L, "->V.v_spgm_body.exceptions", n->V.spgm_body.exceptions, 1);
      break;
    case N_SEPARATE_PKG: case N_SEPARATE_TASK: case N_SEPARATE_PROTECTED:
      header(n, L, true);
      text(L, "get_full_name ", full_name(n));
      unit(L, n->V.separate_stub.sig);
      ref(L, "->V.v_separate_stub.spec", n->V.separate_stub.spec);
      break;
    case N_PARAM_ASSOC:
      header(n, L, true);
      sub(L, "->V.v_param_assoc.param_name", n->V.param_assoc.param_name, 0);
      sub(L, "->V.v_param_assoc.param_value", n->V.param_assoc.param_value, 1);
      flag(L, "->V.v_param_assoc.implicit_value", n->V.param_assoc.flags & 1);
      break;
    case N_RETURN:
      header(n, L, false);
      ref(L, "->V.v_return.entity", n->V.return_.entity);
      sub(L, "->V.v_return.expression", n->V.return_.expression, 1);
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
    case N_OBJECT_RENAMES:
      header(n, L, true);
      sub(L, "->V.v_object_renames.object_type", n->V.object_renames.object_type, 1);
      sub(L, "->V.v_object_renames.constraint", n->V.object_renames.constraint, 1);
      sub(L, "->V.v_object_renames.original_object", n->V.object_renames.original_object, 1);
      break;
    case N_EXCEPTION_RENAMES:
      header(n, L, true);
      sub(L, "->V.v_exception_renames.original_exception", n->V.exception_renames.original_exception, 1);
      break;
    case N_PKG_RENAMES:
      header(n, L, true);
      flag(L, "->V.v_pkg_renames.is_private", n->V.pkg_renames.is_private);
      flag(L, "->V.v_pkg_renames.instance", n->V.pkg_renames.instance);
      unit(L, n->V.pkg_renames.sig);
      ref(L, "->V.v_pkg_renames.original_pkg_spec", n->V.pkg_renames.original_pkg_spec);
      text(L, "get_full_name ", full_name(n));
      break;
    case N_SPGM_BODY_RENAMES:
      header(n, L, true);
      unit(L, n->V.spgm_body_renames.sig);
      ref(L, "->V.v_spgm_body_renames.original_spec", n->V.spgm_body_renames.original_spec);
      indent(L + 1);
      out("->V.v_spgm_body_renames.specif: \n");
      if (n->V.spgm_body_renames.specif) print_spgm_spec(n->V.spgm_body_renames.specif, L + 2, false);
      sub(L, "->V.v_spgm_body_renames.parameters", n->V.spgm_body_renames.parameters, 1);
      break;
    case N_GEN_PKG_RENAMES:
      header(n, L, true);
      flag(L, "->V.v_gen_pkg_renames.is_private", n->V.gen_renames.is_private);
      unit(L, n->V.gen_renames.sig);
      ref(L, "->V.v_gen_pkg_renames.original_spec", n->V.gen_renames.original_spec);
      break;
    case N_GEN_SPGM_RENAMES:
      header(n, L, true);
      flag(L, "->V.v_gen_spgm_renames.is_private", n->V.gen_renames.is_private);
      ref(L, "->V.v_gen_spgm_renames.original_spec", n->V.gen_renames.original_spec);
      unit(L, n->V.gen_renames.sig);
      break;
    case N_OBJECT_TASK_SPEC:
      header(n, L, true);
      ref(L, "->V.v_object_task_spec.body_task", n->V.object_task_spec.body_task);
      unit(L, n->V.object_task_spec.sig);
      ref(L, "->V.v_object_task_spec.body_stub", n->V.object_task_spec.body_stub);
      sub(L, "->V.v_object_task_spec.public_part", n->V.object_task_spec.public_part, 1);
      sub(L, "->V.v_object_task_spec.private_part", n->V.object_task_spec.private_part, 1);
      break;
    case N_TYPE_TASK_SPEC:
      header(n, L, true);
      ref(L, "->V.v_type_task_spec.body_task", n->V.type_task_spec.body_task);
      ref(L, "->V.v_type_task_spec.type_inc", n->V.type_task_spec.type_inc);
      ref(L, "->V.v_type_task_spec.body_stub", n->V.type_task_spec.body_stub);
      unit(L, n->V.type_task_spec.sig);
      sub(L, "->V.v_type_task_spec.discriminant", n->V.type_task_spec.discriminant, 1);
      sub(L, "->V.v_type_task_spec.public_part", n->V.type_task_spec.public_part, 1);
      sub(L, "->V.v_type_task_spec.private_part", n->V.type_task_spec.private_part, 1);
      break;
    case N_TASK_BODY:
      header(n, L, true);
      ref(L, "->V.v_task_body.spec_task", n->V.task_body.spec_task);
      unit(L, n->V.task_body.sig);
      sub(L, "->V.v_task_body.decl_part", n->V.task_body.decl_part, 1);
      sub(L, "->V.v_task_body.body_part", n->V.task_body.body_part, 1);
      sub(L, "->V.v_task_body.exception_part", n->V.task_body.exception_part, 1);
      break;
    case N_OBJECT_PROTECTED_SPEC:
      header(n, L, true);
      unit(L, n->V.object_protected_spec.sig);
      ref(L, "->V.v_object_protected_spec.body_protected", n->V.object_protected_spec.body_protected);
      ref(L, "->V.v_object_protected_spec.body_stub", n->V.object_protected_spec.body_stub);
      sub(L, "->V.v_object_protected_spec.public_part", n->V.object_protected_spec.public_part, 1);
      sub(L, "->V.v_object_protected_spec.private_part", n->V.object_protected_spec.private_part, 1);
      break;
    case N_TYPE_PROTECTED_SPEC:
      header(n, L, true);
      unit(L, n->V.type_protected_spec.sig);
      ref(L, "->V.v_type_protected_spec.body_stub", n->V.type_protected_spec.body_stub);
      ref(L, "->V.v_type_protected_spec.body_protected", n->V.type_protected_spec.body_protected);
      ref(L, "->V.v_type_protected_spec.type_inc", n->V.type_protected_spec.type_inc);
      sub(L, "->V.v_type_protected_spec.discriminant", n->V.type_protected_spec.discriminant, 1);
      sub(L, "->V.v_type_protected_spec.public_part", n->V.type_protected_spec.public_part, 1);
      sub(L, "->V.v_type_protected_spec.private_part", n->V.type_protected_spec.private_part, 1);
      break;
    case N_PROTECTED_BODY:
      header(n, L, true);
      unit(L, n->V.protected_body.sig);
      ref(L, "->V.v_protected_body.prot_spec", n->V.protected_body.prot_spec);
      sub(L, "->V.v_protected_body.body_part", n->V.protected_body.body_part, 1);
      break;
    case N_ENTRY_DECLARATION:
      header(n, L, true);
      unit(L, n->V.entry_declaration.sig);
      ref(L, "->V.v_entry_declaration.entry_body", n->V.entry_declaration.entry_body);
      ref(L, "->V.v_entry_declaration.signature", n->V.entry_declaration.signature);
      sub(L, "->V.v_entry_declaration.subtype_def", n->V.entry_declaration.subtype_def, 1);
      sub(L, "->V.v_entry_declaration.parametres", n->V.entry_declaration.parametres, 1);
      break;
    case N_ENTRY_SELECT:
      header(n, L, true);
      sub(L, "->V.v_entry_select.entry_decl", n->V.entry_select.entry_decl, 1);
      sub(L, "->V.v_entry_select.entry_index", n->V.entry_select.entry_index, 1);
      sub(L, "->V.v_entry_select.parametres", n->V.entry_select.parametres, 1);
      sub(L, "->V.v_entry_select.statements", n->V.entry_select.statements, 1);
      sub(L, "->V.v_entry_select.exceptions", n->V.entry_select.exceptions, 1);
      break;
    case N_ENTRY_BODY:
      header(n, L, true);
      text(L, "get_full_name ", full_name(n));
      unit(L, n->V.entry_body.sig);
      ref(L, "->V.v_entry_body.entry_decl", n->V.entry_body.entry_decl);
      sub(L, "->V.v_entry_body.entry_index_ident", n->V.entry_body.entry_index_ident, 1);
      sub(L, "->V.v_entry_body.entry_index_subtype", n->V.entry_body.entry_index_subtype, 1);
      sub(L, "->V.v_entry_body.parametres", n->V.entry_body.parametres, 1);
      sub(L, "->V.v_entry_body.entry_barrier_condition", n->V.entry_body.entry_barrier_condition, 1);
      sub(L, "->V.v_entry_body.declaration", n->V.entry_body.declaration, 1);
      sub(L, "->V.v_entry_body.statements", n->V.entry_body.statements, 1);
      sub(L, "->V.v_entry_body.exceptions", n->V.entry_body.exceptions, 1);
      break;
    case N_ENTRY_ACCEPT:
      header(n, L, true);
      unit(L, n->V.entry_accept.sig);
      ref(L, "->V.v_entry_accept.entry_decl", n->V.entry_accept.entry_decl);
      sub(L, "->V.v_entry_accept.entry_index", n->V.entry_accept.entry_index, 1);
      sub(L, "->V.v_entry_accept.parametres", n->V.entry_accept.parametres, 1);
      sub(L, "->V.v_entry_accept.statements", n->V.entry_accept.statements, 1);
      sub(L, "->V.v_entry_accept.exceptions", n->V.entry_accept.exceptions, 1);
      break;
    case N_REQUEUE:
      header(n, L, true);
      ref(L, "->V.v_requeue.entry_name_reference", n->V.requeue.entry_name_reference);
      flag(L, "->V.v_requeue.with_abort", n->V.requeue.with_abort);
      break;
    case N_DELAY:
      header(n, L, false);
      flag(L, "->V.v_delay.until", n->V.delay.until);
      sub(L, "->V.v_delay.expression", n->V.delay.expression, 1);
      break;
    case N_SELECT:
      header(n, L, false);
      pos_line(L, "->V.v_select.when_kw", n->V.select.when_kw);
      pos_line(L, "->V.v_select.rs_kw", n->V.select.rs_kw);
      pos_line(L, "->V.v_select.else_kw", n->V.select.else_kw);
      pos_line(L, "->V.v_select.end_kw", n->V.select.end_kw);
      sub(L, "->V.v_select.guard_condition", n->V.select.guard_condition, 1);
      sub(L, "->V.v_select.alternative", n->V.select.alternative, 1);
      sub(L, "->V.v_select.or_select", n->V.select.or_select, 1);
      sub(L, "->V.v_select.else_statements", n->V.select.else_statements, 1);
      break;
    case N_COND_SELECT:
      header(n, L, false);
      pos_line(L, "->V.v_select.else_kw", n->V.select.else_kw);
      pos_line(L, "->V.v_select.end_kw", n->V.select.end_kw);
      sub(L, "->V.v_select.alternative", n->V.select.alternative, 1);
      sub(L, "->V.v_select.else_statements", n->V.select.else_statements, 1);
      break;
    case N_TIMED_SELECT:
      header(n, L, false);
      pos_line(L, "->V.v_timed_select.or_kw", n->V.timed_select.or_kw);
      pos_line(L, "->V.v_timed_select.end_kw", n->V.timed_select.end_kw);
      sub(L, "->V.v_timed_select.alternative", n->V.timed_select.alternative, 1);
      sub(L, "->V.v_timed_select.or_select", n->V.timed_select.or_select, 1);
      break;
    case N_OR_SELECT:
      header(n, L, false);
      pos_line(L, "->V.v_or_select.or_kw", n->V.or_select.or_kw);
      pos_line(L, "->V.v_or_select.when_kw", n->V.or_select.when_kw);
      pos_line(L, "->V.v_or_select.rs_kw", n->V.or_select.rs_kw);
      sub(L, "->V.v_or_select.guard_condition", n->V.or_select.guard_condition, 1);
      sub(L, "->V.v_or_select.alternative", n->V.or_select.alternative, 1);
      break;
    case N_ASYNC_SELECT:
      header(n, L, false);
      pos_line(L, "->V.v_async_select.then_kw", n->V.async_select.then_kw);
      pos_line(L, "->V.v_async_select.abort_kw", n->V.async_select.abort_kw);
      pos_line(L, "->V.v_async_select.end_kw", n->V.async_select.end_kw);
      sub(L, "->V.v_async_select.alternative", n->V.async_select.alternative, 1);
      sub(L, "->V.v_async_select.then_abort_statements", n->V.async_select.then_abort_statements, 1);
      break;
    case N_ABORT:
      header(n, L, true);
      ref(L, "->V.v_abort.task_aborted", n->V.abort_.task_aborted);
      flag(L, "->V.v_abort.first_task", n->V.abort_.first_task);
      break;
    case N_WHEN_EXCEPTION:
      header(n, L, false);
      flag(L, "->V.v_when_exception.when_others", n->V.when_exception.when_others);
      pos_line(L, "->V.v_when_exception.pos_exception", n->V.when_exception.pos_exception);
      sub(L, "->V.v_when_exception.liste_choix", n->V.when_exception.liste_choix, 1);
      sub(L, "->V.v_when_exception.statements", n->V.when_exception.statements, 1);
      break;
    case N_RAISE:
      header(n, L, true);
      ref(L, "->V.v_raise.exception_handler", n->V.raise.exception_handler);
      sub(L, "->V.v_raise.exception_name", n->V.raise.exception_name, 1);
      break;
    case N_GENERIC_OBJECT:
      header(n, L, true);
      num(L, "->V.v_generic_object.mode", n->V.generic_object.mode);
      sub(L, "->V.v_generic_object.type_object", n->V.generic_object.type_object, 1);
      sub(L, "->V.v_generic_object.expression", n->V.generic_object.expression, 1);
      break;
    case N_GENERIC_PACKAGE_PARAM:
      header(n, L, true);
      sub(L, "->V.v_generic_package_param.model_package_name", n->V.generic_package_param.model_package_name, 1);
      sub(L, "->V.v_generic_package_param.list_assoc_param_generic",
          n->V.generic_package_param.list_assoc_param_generic, 1);
      break;
    case N_GEN_PKG_INST:
      header(n, L, true);
      flag(L, "->V.v_gen_pkg_inst.is_private", n->V.gen_pkg_inst.is_private);
      unit(L, n->V.gen_pkg_inst.sig);
      num(L, "->V.v_gen_pkg_inst.inst_rng", n->V.gen_pkg_inst.inst_rng);
      sub(L, "->V.v_gen_pkg_inst.model", n->V.gen_pkg_inst.model, 1);
      sub(L, "->V.v_gen_pkg_inst.param_inst", n->V.gen_pkg_inst.param_inst, 1);
      break;
    case N_GEN_SPGM_INST:
      header(n, L, true);
      unit(L, n->V.gen_spgm_inst.sig);
      ref(L, "->V.v_gen_spgm_inst.signature", n->V.gen_spgm_inst.signature);
      num(L, "->V.v_gen_spgm_inst.inst_rng", n->V.gen_spgm_inst.inst_rng);
      sub(L, "->V.v_gen_spgm_inst.model", n->V.gen_spgm_inst.model, 1);
      sub(L, "->V.v_gen_spgm_inst.param_inst", n->V.gen_spgm_inst.param_inst, 1);
      break;
    case N_QUALIFIED: case N_CODE_STAMNT:
      header(n, L, false);
      sub(L, "->V.v_qualified.type", n->V.qualified.type, 0);
      sub(L, "->V.v_qualified.expression", n->V.qualified.expression, 0);
      break;
    case N_ALLOC:
      header(n, L, false);
      sub(L, "->V.v_alloc.type", n->V.alloc.type, 0);
      sub(L, "->V.v_alloc.expression", n->V.alloc.expression, 0);
      break;
    case N_UNRESOLVED_CALL:
      header(n, L, true);
      num(L, "->V.v_unresolved_call.token", n->V.unresolved_call.token);
      flag(L, "->V.v_unresolved_call.resolv_fail", n->V.unresolved_call.resolv_fail);
      sub(L, "->V.v_unresolved_call.suite", n->V.unresolved_call.suite, 1);
      break;
    case N_PRAGMA:
      header(n, L, true);
      sub(L, "->V.v_pragma.args", n->V.pragma.args, 1);
      break;
    case N_CST_ENUM:
      header(n, L, true);
      ref(L, "->V.v_cst_enum.type_return", n->V.cst_enum.type_return);
      ref(L, "->V.v_cst_enum.signature", n->V.cst_enum.signature);
      num(L, "->V.v_cst_enum.pos", n->V.cst_enum.pos);
      num(L, "->V.v_cst_enum.internal_value", n->V.cst_enum.internal_value);
      break;
    case N_MULTI_SOL: {
      header(n, L, true);
      int k = 1;
      for (Cell* c = n->V.multi_sol.solutions; c; c = c->next, ++k) {
        num(L - 1, "==> solution ", k);
        fe_dump(c->node, L + 1, 1);
      }
      break;
    }
    case N_INST_TYPE: case N_INSTANCE_OF: {
      header(n, L, true);
      ref(L, "->V.v_inst_type.model", n->V.inst_type.model);
      int k = 0;
      for (Cell* c = n->V.inst_type.actuals; c; c = c->next, ++k) ref(L + k, "de:", c->node);
      break;
    }
    case N_PARENT:
      header(n, L, true);
      sub(L, "->V.v_parent.expr", n->V.parent_.expr, m);
      break;
    case N_REP_CLAUSE:
      header(n, L, true);
      sub(L, "->V.v_rep_clause.object", n->V.rep_clause.object, m);
      sub(L, "->V.v_rep_clause.description", n->V.rep_clause.description, m);
      break;
    case N_CONSTR_DELTA: case N_CONSTR_DIGIT:
      header(n, L, true);
      sub(L, "->V.v_constr.expr", n->V.constr.expr, m);
      sub(L, "->V.v_constr.range", n->V.constr.range, m);
      break;
    case N_DRAVO_VAR_NODE: {
      static const char* const kInit[] = {"FE_init_simple", "FE_init_in", "FE_init_with", "FE_init_step",
                                          "FE_init_value", "FE_init_random", "FE_init_bounds", "FE_init_novalue"};
      static const char* const kEv[] = {"FE_ev_simple", "FE_ev_minmax", "FE_ev_in", "FE_ev_with", "FE_ev_novalue",
                                        "FE_ev_learn"};
      const v_dravo_var_node& d = n->V.dravo_var_node;
      const std::string v = "->V.v_dravo_var_node.";
      header(n, L, true);
      num(L, v + "idx_loop", d.idx_loop);
      num(L, v + "init_variant", d.init_variant);
      num(L, v + "ev_variant", d.ev_variant);
      sub(L, v + "var_descriptor", d.var_descriptor, m);
      sub(L, v + "type_descriptor", d.type_descriptor, m);
      sub(L, v + "native_type_descriptor", d.native_type_descriptor, m);
      sub(L, v + "basis", d.basis, m);
      enum_line(L, v + "init_id", d.init_id >= 0 && d.init_id <= 7 ? kInit[d.init_id] : "???");
      sub(L, v + "dravo_var_node_field_1", d.dravo_var_node_field_1, m);
      sub(L, v + "dravo_var_node_field_2", d.dravo_var_node_field_2, m);
      sub(L, v + "dravo_var_node_field_3", d.dravo_var_node_field_3, m);
      enum_line(L, v + "ev_id", d.ev_id >= 0 && d.ev_id <= 5 ? kEv[d.ev_id] : "???");
      sub(L, v + "ev_value", d.ev_value, m);
      sub(L, v + "ev_expression", d.ev_expression, m);
      flag(L, v + "ev_delta_pourcent", d.ev_delta_pourcent & 1);
      sub(L, v + "ev_delta", d.ev_delta, m);
      break;
    }
    case N_STUB:
      header(n, L, true);
      num(L, "->V.v_stub.size", n->V.stub.size);
      ref(L, "->V.v_stub.spec", n->V.stub.spec);
      num(L, "->V.v_stub.numstub", n->V.stub.numstub);
      flag(L, "->V.v_stub.stub_spgm", n->V.stub.stub_spgm & 1);
      sub(L, "->V.v_stub.decl_part", n->V.stub.decl_part, 2);
      break;
    case N_STUB_SPGM: {
      static const char* const kStubModes[] = {"STUB_STANDARD", "STUB_SEPARATE", "STUB_LIMITED"};
      const v_stub_spgm& st = n->V.stub_spgm;
      header(n, L, true);
      num(L, "->V.v_stub_spgm.cpt_max", st.cpt_max);
      num(L, "->V.v_stub_spgm.cpt_cur", st.cpt_cur);
      num(L, "->V.v_stub_spgm.noreturn", (st.flags >> 4) & 1);
      enum_line(L, "->V.v_stub_spgm.mode", st.mode >= 0 && st.mode <= 2 ? kStubModes[st.mode] : "???");
      ref(L, "->V.v_stub_spgm.alias", st.alias);
      sub(L, "->V.v_stub_spgm.parameters", st.parameters, m);
      sub(L, "->V.v_stub_spgm.global_variable", st.global_variable, m);
      sub(L, "->V.v_stub_spgm.type_return", st.type_return, m);
      sub(L, "->V.v_stub_spgm.declaration", st.declaration, 2);
      sub(L, "->V.v_stub_spgm.body", st.body, 2);
      sub(L, "->V.v_stub_spgm.exception", st.exception, 2);
      indent(L);
      out("->V.v_stub_spgm.lstexception : ");
      for (Cell* c = st.lstexception; c; c = c->next) ref(L + 1, "Excep :", c->node);
      break;
    }
    case N_CALL_STUB:
      header(n, L, true);
      num(L, "->V.v_call_stub.range_min", n->V.call_stub.range_min ? 1 : 0);
      num(L, "->V.v_call_stub.range_max", n->V.call_stub.range_max ? 1 : 0);
      sub(L, "->V.v_call_stub.define", n->V.call_stub.define, 55);
      sub(L, "->V.v_call_stub.parameters", n->V.call_stub.parameters, m);
      sub(L, "->V.v_call_stub.global_variable", n->V.call_stub.global_variable, m);
      sub(L, "->V.v_call_stub.return_value", n->V.call_stub.return_value, m);
      sub(L, "->V.v_call_stub.exception", n->V.call_stub.exception, 2);
      break;
    case N_PARAMETER_STUB:
      header(n, L, true);
      enum_line(L, "->V.v_parameter_stub.mode", mode_name(n->V.parameter_stub.mode));
      flag(L, "->V.v_parameter_stub.disable_in", n->V.parameter_stub.disable & 1);
      flag(L, "->V.v_parameter_stub.disable_out", n->V.parameter_stub.disable & 2);
      sub(L, "->V.v_parameter_stub.formal_parameter", n->V.parameter_stub.formal_parameter, 55);
      sub(L, "->V.v_parameter_stub.value_in_min", n->V.parameter_stub.value_in_min, m);
      sub(L, "->V.v_parameter_stub.value_in_max", n->V.parameter_stub.value_in_max, m);
      sub(L, "->V.v_parameter_stub.value_out", n->V.parameter_stub.value_out, m);
      sub(L, "->V.v_parameter_stub.type", n->V.parameter_stub.type, m);
      sub(L, "->V.v_parameter_stub.undetermined", n->V.parameter_stub.undetermined, m);
      break;
    case N_PTU_MAIN: {
      const v_ptu_main& p = n->V.ptu_main;
      header(n, L, true);
      flag(L, "->V.v_ptu_main.mode_separate", p.flags & 1);
      flag(L, "->V.v_ptu_main.mode_generic", p.flags & 2);
      flag(L, "->V.v_ptu_main.generate_call", p.flags & 4);
      indent(L);
      out(std::string("->V.v_ptu_main.withunit : ") + (p.withunit ? fe_name_text(p.withunit) : "null") + "\n");
      sub(L, "->V.v_ptu_main.generic_package", p.generic_package, m);
      sub(L, "->V.v_ptu_main.instance_package", p.instance_package, m);
      sub(L, "->V.v_ptu_main.dravo_proc", p.dravo_proc, m);
      sub(L, "->V.v_ptu_main.contexte", p.contexte, m);
      sub(L, "->V.v_ptu_main.body", p.body, m);
      break;
    }
    case N_SPGM_CALL: case N_ENTRY_CALL:
      header(n, L, true);
      pos_line(L, "->V.v_spgm_call.begin_name", n->V.call.begin_name);
      pos_line(L, "->V.v_spgm_call.end_name", n->V.call.end_name);
      flag(L, "->V.v_spgm_call.operator_call", n->V.call.flags & CF_OPERATOR_CALL);
      flag(L, "->V.v_spgm_call.return_incomplet_type", n->V.call.flags & CF_RETURN_INCOMPLET_TYPE);
      flag(L, "->V.v_spgm_call.unresolved", n->V.call.flags & CF_UNRESOLVED);
      flag(L, "->V.v_spgm_call.implicit_deref", n->V.call.flags & CF_IMPLICIT_DEREF);
      ref(L, "->V.v_spgm_call.dispatch", n->V.call.dispatch);
      ref(L, "->V.v_spgm_call.object", n->V.call.object);
      sub(L, "->V.v_spgm_call.family_idx", n->V.call.family_idx, 1);
      sub(L, "->V.v_spgm_call.param_association", n->V.call.param_association, 1);
      sub(L, "->V.v_spgm_call.selecteur", n->V.call.selecteur, 1);
      break;
    case N_USE: case N_USE_TYPE: case N_INIT: case N_STUB_TASK: case N_STUB_PROTECTED: case N_TAB_IDX:
      break;
    default:
      if (n->nature >= N_OR_ELSE && n->nature <= N_NOT_IN) {
        header(n, L, true);
        pos_line(L, "->V.v_spgm_call.begin_name", n->V.call.begin_name);
        pos_line(L, "->V.v_spgm_call.end_name", n->V.call.end_name);
        flag(L, "->V.v_spgm_call.operator_call", n->V.call.flags & CF_OPERATOR_CALL);
        flag(L, "->V.v_spgm_call.return_incomplet_type", n->V.call.flags & CF_RETURN_INCOMPLET_TYPE);
        flag(L, "->V.v_spgm_call.unresolved", n->V.call.flags & CF_UNRESOLVED);
        flag(L, "->V.v_spgm_call.implicit_deref", n->V.call.flags & CF_IMPLICIT_DEREF);
        ref(L, "->V.v_spgm_call.dispatch", n->V.call.dispatch);
        ref(L, "->V.v_spgm_call.object", n->V.call.object);
        sub(L, "->V.v_spgm_call.family_idx", n->V.call.family_idx, 1);
        sub(L, "->V.v_spgm_call.param_association", n->V.call.param_association, 1);
        sub(L, "->V.v_spgm_call.selecteur", n->V.call.selecteur, 1);
        break;
      }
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

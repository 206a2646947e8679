// The pragmas the test tools give a meaning to (PACK, CONTROLED, INTERFACE
// and the tool's own DRAVO_RANGE, DRAVO_NOPOS, DRAVO_FQN), and the
// signature texts that name a subprogram with the type marks of its profile.
#include "analysis/ada/actions.h"
#include "analysis/ada/sem.h"

#include <cstring>
#include <string>

namespace {

fe_node* first_argument_value(fe_node* pragma) {
  fe_node* a = pragma->V.pragma.args;
  return a && a->nature == N_ASSOC ? a->V.assoc.expression : nullptr;
}

void set_first_argument_value(fe_node* pragma, fe_node* value) {
  fe_node* a = pragma->V.pragma.args;
  if (a && a->nature == N_ASSOC) {
    a->V.assoc.expression = value;
    if (value) value->parent = a;
  }
}

// The type a resolved argument names (an incomplete type stands for its
// completion when that is declared), or null.
fe_node* named_type(fe_node* resolved) {
  fe_node* d = get_object(resolved);
  if (d && d->nature == N_TYPEINC && d->V.type.p12.node && is_type_node(d->V.type.p12.node)) d = d->V.type.p12.node;
  return is_type_node(d) ? d : nullptr;
}

void attach_to_type(fe_node* pragma, fe_node* type) {
  pragma->work[0] = reinterpret_cast<long>(type->V.type.rep_clause);
  type->V.type.rep_clause = pragma;
}

// DRAVO_RANGE (T (1, 2, 3)) is read as the name T followed by an aggregate:
// the aggregate becomes the pragma's second argument. Returns the type named.
fe_node* split_name_and_values(fe_node* pragma, bool* had_values) {
  *had_values = false;
  fe_node* chain = first_argument_value(pragma);
  if (!chain) return nullptr;
  fe_node* aggregate = nullptr;
  if (chain->nature == N_LEXICAL || chain->nature == N_STRING_VALUE) {
    fe_node* last = fe_chain_last(chain);
    if (last != chain && last->nature == N_AGGREGATE) {
      for (fe_node* n = chain; n; n = n->next)
        if (n->next == last) n->next = nullptr;
      aggregate = last;
    }
  }
  if (aggregate) {
    *had_values = true;
    fe_node* second = node_new_at(N_ASSOC, nullptr, aggregate);
    second->V.assoc.expression = aggregate;
    second->end = aggregate->end;
    aggregate->parent = second;
    fe_node* first = pragma->V.pragma.args;
    second->next = first->next;
    first->next = second;
    second->parent = pragma;
  }
  fe_node* resolved = chain;
  if (fe_semantics() && (chain->nature == N_LEXICAL || chain->nature == N_STRING_VALUE)) {
    resolved = fe_single(resolve_name(chain, true));
    set_first_argument_value(pragma, resolved);
  }
  return named_type(resolved);
}

bool named(const fe_node* pragma, const char* text) {
  return pragma->name && !strcasecmp(fe_name_text(pragma->name), text);
}

// The text of a name as written: the components of a reference chain or of
// a chain of tokens joined by ".".
std::string written_name(fe_node* mark) {
  if (!mark) return std::string();
  if (mark->nature == N_PARENT) return written_name(mark->V.parent_.expr);
  if (mark->nature == N_MULTI_SOL) return written_name(nth_solution(mark, 0));
  if (mark->nature == N_REFERENCE || mark->nature == N_USE_REFERENCE || mark->nature == N_TYPE_CONV) {
    std::string text;
    if (mark->V.call.selecteur) text = written_name(mark->V.call.selecteur) + ".";
    const auto* token = reinterpret_cast<const fe_node*>(mark->work[1]);
    return text + fe_name_text(token && token->name ? token->name : mark->name);
  }
  if (mark->nature == N_ATTRIBUTE)
    return written_name(mark->V.attrib.left) + "'" + fe_name_text(mark->name);
  std::string text;
  for (const fe_node* n = mark; n; n = n->next) {
    if (!text.empty()) text += ".";
    text += fe_name_text(n->name);
  }
  return text;
}

const char* mode_name(long mode) {
  switch (mode) {
    case 1: return "OUT";
    case 2: return "IN OUT";
    case 3: return "ACCESS";
    case 4: return "NO";
    default: return "IN";
  }
}

}  // namespace

fe_name* note_fqn_pragma(fe_node* pragma) {
  fe_name* fqn = fe_name_intern("DRAVO_FQN");
  if (pragma && pragma->name && named(pragma, "DRAVO_FQN")) fe_set_fqn_switch();
  return fqn;
}

fe_node* analyse_pragma(fe_node* pragma) {
  if (!pragma || pragma->nature != N_PRAGMA) return pragma;
  if (named(pragma, "PACK") || named(pragma, "CONTROLED") || named(pragma, "CONTROLLED")) {
    fe_node* value = first_argument_value(pragma);
    if (value && fe_semantics()) {
      fe_node* resolved = value;
      if (value->nature == N_LEXICAL) {
        resolved = fe_single(resolve_name(value, true));
        set_first_argument_value(pragma, resolved);
      }
      if (fe_node* type = named_type(resolved)) attach_to_type(pragma, type);
    }
    return pragma;
  }
  if (named(pragma, "INTERFACE")) {
    fe_node* a = pragma->V.pragma.args;
    fe_node* second = a ? a->next : nullptr;
    fe_node* value = second && second->nature == N_ASSOC ? second->V.assoc.expression : nullptr;
    if (value && fe_semantics()) {
      fe_node* resolved = value->nature == N_LEXICAL ? resolve_name(value, true) : value;
      for (int i = 0; i < solution_count(resolved); ++i) {
        fe_node* d = get_object(nth_solution(resolved, i));
        if (d && d->nature == N_SPGM_SPEC) d->V.spgm_spec.flags |= SF_EXTERN_INTERFACE;
      }
      if (resolved && resolved->nature != N_MULTI_SOL) {
        second->V.assoc.expression = fe_single(resolved);
        second->V.assoc.expression->parent = second;
      }
    }
    return pragma;
  }
  if (named(pragma, "DRAVO_RANGE")) {
    bool values = false;
    fe_node* type = split_name_and_values(pragma, &values);
    if (values && type) attach_to_type(pragma, type);
    return nullptr;
  }
  if (named(pragma, "DRAVO_NOPOS")) {
    bool values = false;
    fe_node* type = split_name_and_values(pragma, &values);
    if (type) {
      attach_to_type(pragma, type);
      int tn = type_nature(type);
      if (tn >= TN_BOOLEAN && tn <= TN_WIDE_CHARACTER) type->V.type.p12.num |= 2;
      else if (tn == TN_G_DISCRETE) type->V.type.p12.num |= 1;
    }
    return nullptr;
  }
  return pragma;
}

void append_type_mark_text(fe_node* mark, std::string& text, int mode, bool instance, int param_mode) {
  (void)mode;
  if (mark && mark->nature == N_ATTRIBUTE) {
    text += written_name(mark->V.attrib.left) + "'" + fe_name_text(mark->name);
    return;
  }
  if (param_mode == 3) text += "ACCESS ";
  if (instance) {
    fe_node* t = fe_named_subtype_of(mark);
    if (t && t->name) {
      text += fe_name_text(t->name);
      return;
    }
  }
  text += written_name(mark);
}

fe_node* make_signature(fe_node* target, fe_node* spgm, int mode) {
  if (!target || !spgm) return target;
  int depth = instance_depth();
  fe_node* spec = spgm;
  bool instance = false;
  fe_node* result = nullptr;
  if (spgm->nature == N_GEN_SPGM_INST) {
    enter_instance(spgm);
    spec = get_object(spgm->V.gen_spgm_inst.model);
    while (spec && spec->nature == N_GEN_SPGM_RENAMES) spec = get_object(spec->V.gen_renames.original_spec);
    instance = true;
    if (spec && (spec->nature == N_GEN_SPGM || spec->nature == N_SPGM_SPEC)) result = spec->V.spgm_spec.type_return;
  } else {
    switch (spgm->nature) {
      case N_SPGM_SPEC: case N_SPGM_SPEC_RENAMES: case N_GENERIC_SUBROUTINE_PARAM: case N_GEN_SPGM:
        result = spgm->V.spgm_spec.type_return;
        break;
      case N_STUB_SPGM: result = spgm->V.stub_spgm.type_return; break;
      default: break;
    }
  }
  // The text has any length: two long profiles never share a text.
  std::string text = mode == 1 ? "#" : "!";
  text += fe_name_text(spgm->name);
  if (spgm->nature == N_ENTRY_DECLARATION && spgm->V.entry_declaration.subtype_def) {
    fe_node* family = spgm->V.entry_declaration.subtype_def;
    fe_node* index = family->nature == N_RANGE ? fe_named_subtype_of(family) : family;
    text += "(";
    if (family->nature == N_RANGE) text += index && index->name ? fe_name_text(index->name) : "";
    else text += written_name(index);
    text += ")";
  }
  bool any = false;
  for (fe_node* p = spec ? get_param(spec) : nullptr; p; p = p->next) {
    if (p->nature != N_PARAM_SPEC) continue;
    if (mode == 1 && p->V.param_spec.mode_copy == 4) continue;
    text += any ? "," : "(";
    any = true;
    if (mode == 1) {
      text += mode_name(p->V.param_spec.mode);
      text += " ";
    }
    append_type_mark_text(p->V.param_spec.type, text, mode, instance, int(p->V.param_spec.mode));
  }
  if (any) text += ")";
  else if (result) text += " ";
  if (result) {
    if (instance) {
      fe_node* t = fe_named_subtype_of(result);
      text += t && t->name ? fe_name_text(t->name) : written_name(result);
    } else {
      text += written_name(result);
    }
  }
  release_instance(depth);
  target->nature = N_SIGNATURE;
  std::memset(&target->V, 0, sizeof target->V);
  target->name = fe_name_intern(text);
  target->V.signature.object = spgm;
  return target;
}

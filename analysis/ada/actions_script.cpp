// The actions of the script texts: the begin line that names the unit the
// harness is a separate body of, the named constants of a script, and its
// tested variables (VAR, ARRAY, STR).
#include "analysis/ada/actions.h"
#include "analysis/ada/messages.h"
#include "analysis/ada/names.h"
#include "analysis/ada/scan.h"
#include "analysis/ada/scope.h"
#include "analysis/ada/sem.h"

#include <cstring>
#include <string>

fe_node* fe_begin_line(fe_node* parent, fe_node* instance, fe_node* procedure, bool generic) {
  fe_node* main = node_new_at(N_PTU_MAIN, nullptr, parent);
  v_ptu_main& p = main->V.ptu_main;
  p = v_ptu_main{};
  p.generic_package = parent;
  p.instance_package = instance;
  p.dravo_proc = procedure;
  if (parent) p.flags |= 1;
  if (generic) p.flags |= 2;
  return main;
}

fe_node* fe_script_constant(fe_node* identifier, fe_node* equal, fe_node* expression) {
  fe_node* value = expression;
  if (fe_semantics() && expression) value = fe_solve_value(expression, any_type_marker());
  fe_node* type = value ? fe_base_type_of(value) : nullptr;
  const bool universal = type && (type == universal_integer_type() || type == universal_integer_type2() ||
                                   type == universal_float_type() || type == universal_float_type2());
  // A numeric value is a named number, as the harness declares it, so that
  // expressions of any numeric type may use it.
  identifier->nature = universal ? N_NAMED_NUMBER : N_OBJECT;
  std::memset(static_cast<void*>(&identifier->V), 0, sizeof identifier->V);
  identifier->V.object.expression = value;
  identifier->V.object.flags = OF_CONSTANT;
  identifier->type = type;
  identifier->V.object.object_type = type;
  if (universal) named_number_type(identifier);
  fe_set_end(identifier, expression);
  if (value) value->parent = identifier;
  node_free(&equal);
  scope_add(identifier, 0);
  return identifier;
}

// --- Tested variables ------------------------------------------------------

namespace {

// Flag bits of a variable node beside the tolerance's percent (bit 0).
constexpr long kInitIndexRef = 2, kEvIndexRef = 4, kEv2IndexRef = 8, kEvInitRef = 16, kEv2InitRef = 32;

struct VarState {
  fe_node* variable = nullptr;   // the resolved variable
  fe_node* type = nullptr;       // its subtype
  bool index_ref = false;        // a value named an index object (I1, I2, ...)
  bool init_ref = false;         // a value named INIT
  long first_flags = 0;          // the first operand's flags of MIN/MAX
  bool reading = false;
};
VarState var_state;

fe_node* holder(fe_node* token) {
  token->nature = N_DRAVO_VAR_NODE;
  std::memset(static_cast<void*>(&token->V), 0, sizeof token->V);
  token->type = nullptr;
  return token;
}

fe_node* solved(fe_node* value, fe_node* type) {
  if (!value || !fe_semantics()) return value;
  return fe_solve_value(value, type ? type : any_type_marker());
}

fe_node* value_type() { return var_state.type ? fe_base_type_of(var_state.type) : nullptr; }

// The flags the references read since the last call, cleared.
long taken_flags(long index_bit, long init_bit) {
  long flags = (var_state.index_ref ? index_bit : 0) | (var_state.init_ref ? init_bit : 0);
  var_state.index_ref = var_state.init_ref = false;
  return flags;
}

}  // namespace

void fe_var_note_reference(const fe_node* declaration) {
  if (!var_state.reading || !declaration) return;
  if (declaration->nature == N_INIT) var_state.init_ref = true;
  else if (declaration->nature == N_OBJECT && (declaration->V.object.flags & OF_INDEX_OBJECT)) var_state.index_ref = true;
}

void fe_var_open() {
  fe_node* owner = node_new_lexical(fe_name_intern("_VAR_"), 0, nullptr, 0, 1, 1, 1);
  owner->scope = scope_create(owner);
  var_state = VarState{};
  var_state.reading = true;
}

void fe_var_variable(fe_node* expression, fe_node* comma) {
  fe_scan_script_words();
  var_state.variable = solved(expression, nullptr);
  var_state.type = var_state.variable ? fe_subtype_of(var_state.variable) : nullptr;
  if (!var_state.type && var_state.variable) var_state.type = fe_base_type_of(var_state.variable);
  // INIT names the variable's value before the call in the expected value.
  comma->nature = N_INIT;
  comma->name = fe_name_intern("INIT");
  std::memset(static_cast<void*>(&comma->V), 0, sizeof comma->V);
  comma->type = var_state.type;
  comma->V.object.object_type = var_state.type;
  scope_add(comma, 0);
  // An array's indexes are I1, I2, ... in the values.
  const int dimensions = var_state.type ? get_array_dim(var_state.type) : 0;
  fe_node* index = dimensions > 0 ? fe_array_index_definition(var_state.type) : nullptr;
  for (int i = 1; i <= dimensions; ++i) {
    const std::string name = "I" + std::to_string(i);
    fe_node* object = node_new_at(N_OBJECT, fe_name_intern(name), comma);
    fe_node* index_type = index ? fe_base_type_of(index) : nullptr;
    if (!index_type) index_type = std_integer_type();
    object->type = index_type;
    object->V.object.object_type = index_type;
    object->V.object.flags = OF_INDEX_OBJECT;
    scope_add(object, 0);
    if (index) index = index->next;
  }
  var_state.index_ref = var_state.init_ref = false;
}

fe_node* fe_var_head(fe_node* identifier, fe_node* basis, fe_node* native, fe_node* comma) {
  fe_node* h = holder(comma);
  h->V.dravo_var_node.type_descriptor = identifier;
  h->V.dravo_var_node.basis = basis;
  h->V.dravo_var_node.native_type_descriptor = native && fe_semantics() ? resolve_type_mark(native) : native;
  if (!h->V.dravo_var_node.native_type_descriptor) h->V.dravo_var_node.native_type_descriptor = native;
  fe_scan_script_words();
  var_state.index_ref = var_state.init_ref = false;
  return h;
}

fe_node* fe_var_list(fe_node* list, fe_node* comma, fe_node* expression) {
  fe_node* element = comma ? comma : node_new_at(N_ASSOC, nullptr, expression);
  element->nature = N_ASSOC;
  element->name = nullptr;
  std::memset(static_cast<void*>(&element->V), 0, sizeof element->V);
  element->next = nullptr;
  fe_node* value = solved(expression, value_type());
  element->V.assoc.expression = value;
  if (value) {
    element->begin = value->begin;
    element->end = value->end;
    value->parent = element;
  }
  if (!list) return element;
  fe_node* last = list;
  while (last->next) last = last->next;
  last->next = element;
  return list;
}

fe_node* fe_var_init(fe_node* word, int kind, fe_node* a, fe_node* b, fe_node* c, fe_node* count_word) {
  fe_node* h = holder(word);
  v_dravo_var_node& d = h->V.dravo_var_node;
  fe_node* type = value_type();
  switch (kind) {
    case 0: d.dravo_var_node_field_2 = solved(b, type); break;
    case 1: d.dravo_var_node_field_2 = b; break;
    case 2: d.dravo_var_node_field_1 = solved(a, nullptr); d.dravo_var_node_field_2 = b; break;
    case 7: d.dravo_var_node_field_2 = solved(b, nullptr); break;
    default: {
      d.dravo_var_node_field_1 = solved(a, type);
      d.dravo_var_node_field_2 = solved(b, type);
      if (kind == 6) {
        d.dravo_var_node_field_3 = c;
        break;
      }
      d.dravo_var_node_field_3 = solved(c, nullptr);
      const std::string w = count_word && count_word->name ? fe_name_text(count_word->name) : "";
      if (w == "STEP" || w == "INCREMENT") kind = 3;
      else if (w == "NB_VALUE" || w == "NB_VALEUR" || w == "NB_TIMES") kind = 4;
      else if (w == "NB_RANDOM" || w == "NB_HAZARD" || w == "NB_HASARD") kind = 5;
      else fe_report(FE_Erreur, 6, count_word, {w});
      break;
    }
  }
  d.init_id = kind;
  d.ev_delta_pourcent = taken_flags(kInitIndexRef, 0);
  var_state.init_ref = false;
  return h;
}

void fe_var_first_operand() { var_state.first_flags = taken_flags(kEvIndexRef, kEvInitRef); }

fe_node* fe_var_ev(fe_node* word, int kind, fe_node* value, fe_node* expression) {
  fe_node* h = holder(word);
  v_dravo_var_node& d = h->V.dravo_var_node;
  fe_node* type = value_type();
  d.ev_id = kind;
  switch (kind) {
    case 0: d.ev_value = solved(value, type); break;
    case 1: d.ev_value = solved(value, type); d.ev_expression = solved(expression, type); break;
    case 3: d.ev_value = value; d.ev_expression = solved(expression, nullptr); break;
    case 4: d.ev_value = solved(value, nullptr); break;
    default: d.ev_value = value; break;  // a list (2) or EV => (5, read as written)
  }
  if (kind == 1) {
    // MAX written first: its operand's flags belong to the second operand.
    const bool max_first = word->name && std::string(fe_name_text(word->name)) == "MAX";
    const long second = taken_flags(kEv2IndexRef, kEv2InitRef);
    const long first = var_state.first_flags;
    if (max_first)
      d.ev_delta_pourcent = ((first & kEvIndexRef) ? kEv2IndexRef : 0) | ((first & kEvInitRef) ? kEv2InitRef : 0) |
                            ((second & kEv2IndexRef) ? kEvIndexRef : 0) | ((second & kEv2InitRef) ? kEvInitRef : 0);
    else
      d.ev_delta_pourcent = first | second;
  } else {
    d.ev_delta_pourcent = taken_flags(kEvIndexRef, kEvInitRef);
  }
  return h;
}

fe_node* fe_var_tolerance(fe_node* expression, fe_node* percent) {
  fe_node* h = holder(percent ? percent : node_new_at(N_DRAVO_VAR_NODE, nullptr, expression));
  h->V.dravo_var_node.ev_delta = solved(expression, nullptr);
  h->V.dravo_var_node.ev_delta_pourcent = percent ? 1 : 0;
  var_state.index_ref = var_state.init_ref = false;
  return h;
}

fe_node* fe_var_assemble(fe_node* head, fe_node* init, fe_node* ev, fe_node* tolerance) {
  v_dravo_var_node& d = ev->V.dravo_var_node;
  d.var_descriptor = var_state.variable;
  if (head) {
    d.type_descriptor = head->V.dravo_var_node.type_descriptor;
    d.native_type_descriptor = head->V.dravo_var_node.native_type_descriptor;
    d.basis = head->V.dravo_var_node.basis;
    node_free(&head);
  }
  const long ev_flags = d.ev_delta_pourcent;
  d.ev_delta_pourcent = ev_flags & ~1L;
  if (tolerance && d.ev_id == 1) {
    fe_report(FE_Erreur, 6, ev, {fe_name_text(ev->name)});
    node_free(&tolerance);
  } else if (tolerance) {
    d.ev_delta = tolerance->V.dravo_var_node.ev_delta;
    d.ev_delta_pourcent |= tolerance->V.dravo_var_node.ev_delta_pourcent & 1;
    node_free(&tolerance);
  }
  if (init) {
    const v_dravo_var_node& i = init->V.dravo_var_node;
    d.init_id = i.init_id;
    d.ev_delta_pourcent |= i.ev_delta_pourcent & kInitIndexRef;
    d.dravo_var_node_field_1 = i.dravo_var_node_field_1;
    d.dravo_var_node_field_2 = i.dravo_var_node_field_2;
    if (i.init_id >= 3 && i.init_id <= 6) d.dravo_var_node_field_3 = i.dravo_var_node_field_3;
    node_free(&init);
  }
  return ev;
}

fe_node* fe_var_close(fe_node* variable) {
  scope_close();
  var_state.reading = false;
  if (!variable) return nullptr;
  v_dravo_var_node& d = variable->V.dravo_var_node;
  const bool init_index = d.ev_delta_pourcent & kInitIndexRef;
  if ((d.ev_delta_pourcent & kEvInitRef) && init_index) d.ev_delta_pourcent |= kEvIndexRef;
  if ((d.ev_delta_pourcent & kEv2InitRef) && init_index) d.ev_delta_pourcent |= kEv2IndexRef;
  if (d.init_id == 7) d.ev_id = 4;
  variable->name = nullptr;
  return variable;
}

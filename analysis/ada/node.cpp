// Node allocation, lists, copies, marking, the stacks of enclosing bodies
// and loops, and the conversion of numeric literals.
#include "analysis/ada/node.h"

#include "analysis/ada/fe.h"
#include "analysis/ada/messages.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string>

namespace {

const char* const kNatureNames[] = {
#define FE_NATURE(n) #n,
#include "analysis/ada/natures.inc"
#undef FE_NATURE
};

const char* const kTypeNatureNames[] = {
    "incomplet", "boolean_type", "enumered", "enumered_char", "character_type", "wide_character_type", "integer",
    "modular", "access_type", "float_type", "fixed_type", "fixed_digit_type", "unconstr_array", "constr_array",
    "record ", "access_subprg", "derived", "tag_extended", "type_private", "G_private", "G_limited_private",
    "G_derived", "G_derived_with_private", "G_discrete", "G_integer", "G_modular", "G_digits", "G_delta",
    "G_delta_digits", "G_array", "G_access", "G_access_spgm", "any_fixed", "any_scalar", "classe"};

const char* const kAttributeKinds[] = {"att_unk", "att_access", "att_val", " att_type", "att_range", "att_proc",
                                       "att_func"};

fe_node* free_list = nullptr;
fe_node* all_first = nullptr;
fe_node* all_last = nullptr;
long live_nodes = 0;
long append_steps = 0;
int generic_level = 0;
fe_node* return_top = nullptr;
fe_node* loop_top = nullptr;

void link_all(fe_node* n) {
  n->all_prev = all_last;
  n->all_next = nullptr;
  if (all_last) all_last->all_next = n;
  else all_first = n;
  all_last = n;
}

}  // namespace

void fe_internal_error(const char* text) {
  std::fprintf(stderr, "Internal Error: %s\n", text);
  std::fflush(nullptr);
  std::exit(9);
}

void* fe_checked_alloc(std::size_t size) {
  void* p = std::calloc(1, size);
  if (!p) fe_internal_error("memory overflow");
  return p;
}

const char* fe_nature_name(int nature) {
  if (nature < 0 || nature >= FE_NATURE_COUNT) return "N_UNKNOWN";
  return kNatureNames[nature];
}

const char* fe_type_nature_name(int nature) {
  if (nature < 0 || nature > TN_CLASSE) return "???";
  return kTypeNatureNames[nature];
}

const char* fe_attribute_kind_name(int kind) {
  if (kind < 0 || kind > 6) return "???";
  return kAttributeKinds[kind];
}

long fe_node_count() { return live_nodes; }
int fe_generic_level() { return generic_level; }
void fe_set_generic_level(int level) { generic_level = level; }

fe_node* node_new_lexical(fe_name* name, int token, FeFile* file, int line, int column, int offset, int length) {
  fe_node* n;
  if (free_list) {
    n = free_list;
    free_list = n->next;
    n->~fe_node();
  } else {
    n = static_cast<fe_node*>(fe_checked_alloc(sizeof(fe_node)));
  }
  new (n) fe_node();
  link_all(n);
  n->nature = N_LEXICAL;
  n->name = name;
  n->file = file;
  n->begin = {line, column, offset, 0};
  n->end = {line, column + length - 1, offset + length - 1, 0};
  n->name_pos = n->begin;
  n->generic_level = generic_level;
  n->V.lex.token = token;
  live_nodes++;
  return n;
}

fe_node* node_new_at(int nature, fe_name* name, const fe_node* where) {
  fe_node* n = where ? node_new_lexical(name, 0, where->file, where->begin.line, where->begin.column,
                                        where->begin.offset, 1)
                     : node_new_lexical(name, 0, nullptr, 0, 1, 1, 1);
  if (where) {
    n->end = where->end;
    n->name_pos = where->name_pos;
  }
  n->nature = nature;
  n->V.lex.token = 0;
  n->consumed = true;
  return n;
}

void node_free(fe_node** node) {
  if (!node || !*node) return;
  fe_node* n = *node;
  if (n->in_scope & 0x7f) {
    std::fprintf(stderr, "erreur liberation d'un noeud en scope  %s (%d/%d: %s) '%s [%d]'\n", fe_nature_name(n->nature),
                 n->begin.line, n->begin.column, n->file ? fe_name_text(n->file->name) : "--",
                 n->name ? fe_name_text(n->name) : "?!!?", n->in_scope & 0x7f);
    return;
  }
  if (n->nature == N_FREED) return;
  if (n->all_prev) n->all_prev->all_next = n->all_next;
  else all_first = n->all_next;
  if (n->all_next) n->all_next->all_prev = n->all_prev;
  else all_last = n->all_prev;
  n->nature = N_FREED;
  n->all_prev = n->all_next = nullptr;
  n->next = free_list;
  free_list = n;
  live_nodes--;
  *node = nullptr;
}

fe_node* node_list_append(fe_node* list, fe_node* node) {
  if (!node) return list;
  if (node->nature == N_FREED) fe_internal_error("a freed node is chained into a list");
  if (!list) return node;
  fe_node* last = list;
  for (fe_node* n = list;; n = n->next) {
    ++append_steps;
    if (n->nature == N_FREED) fe_internal_error("a list holds a freed node");
    if (n == node) fe_internal_error("a node is chained twice into one list");
    last = n;
    if (!n->next) break;
  }
  last->next = node;
  return list;
}

fe_node* node_list_extend(fe_node* list, fe_node* node) {
  if (!node) return list;
  if (node->nature == N_FREED) fe_internal_error("a freed node is chained into a list");
  if (!list) {
    node->list_tail = nullptr;
    return node;
  }
  // The kept tail is trusted while it is live and the head still has a
  // successor (a head cut from its list is its own tail); it is walked
  // forward should something else have appended past it.
  fe_node* last = list->list_tail;
  if (!last || !list->next || last->nature == N_FREED) last = list;
  for (;; last = last->next) {
    ++append_steps;
    if (last->nature == N_FREED) fe_internal_error("a list holds a freed node");
    if (last == node) fe_internal_error("a node is chained twice into one list");
    if (!last->next) break;
  }
  // A node already in the list leads to its last node: the appended chain
  // is walked for it and for its own end, the list's new tail.
  fe_node* tail = node;
  for (fe_node* n = node;; n = n->next) {
    ++append_steps;
    if (n == last || n == list) fe_internal_error("a node is chained twice into one list");
    if (n->nature == N_FREED) fe_internal_error("a list holds a freed node");
    tail = n;
    if (!n->next) break;
  }
  last->next = node;
  list->list_tail = tail;
  return list;
}

long fe_list_append_steps() { return append_steps; }

fe_node* node_copy(const fe_node* node) {
  fe_node* n = node_new_lexical(node->name, 0, node->file, node->begin.line, node->begin.column, node->begin.offset, 1);
  fe_node* prev = n->all_prev;
  fe_node* next = n->all_next;
  std::memcpy(static_cast<void*>(n), static_cast<const void*>(node), sizeof(fe_node));
  n->all_prev = prev;
  n->all_next = next;
  n->list_tail = nullptr;
  n->in_scope &= 0x80;
  return n;
}

void node_overwrite(const fe_node* source, fe_node* target) {
  fe_node* prev = target->all_prev;
  fe_node* next = target->all_next;
  FeScope* scope = target->scope;
  fe_node* tail = target->list_tail;
  std::memcpy(static_cast<void*>(target), static_cast<const void*>(source), sizeof(fe_node));
  target->all_prev = prev;
  target->all_next = next;
  target->scope = scope;
  target->list_tail = tail;
}

void node_set_parent(fe_node* parent, fe_node* list) {
  for (fe_node* n = list; n; n = n->next) {
    n->parent = parent;
    if (n->nature == N_TYPE || n->nature == N_TYPEINC || n->nature == N_GENERIC_TYPE) {
      if (n->V.type.tagged) n->V.type.tagged->parent = n;
      for (Cell* c = n->V.type.primitive_list; c; c = c->next)
        if (c->node && !c->node->parent) c->node->parent = n;
    }
    if (n->nature == N_SPGM_BODY && n->V.spgm_body.specif && !n->V.spgm_body.specif->parent)
      n->V.spgm_body.specif->parent = n;
  }
}

Cell* cell_push(Cell* list, fe_node* node) {
  auto* c = static_cast<Cell*>(fe_checked_alloc(sizeof(Cell)));
  c->node = node;
  c->next = list;
  return c;
}

namespace {

// The slots of a node's variant that the marking walk follows (a negative
// number -k stands for the nodes of the cell list in slot k).
void child_slots(const fe_node* n, int* out, int& count) {
  count = 0;
  auto add = [&](std::initializer_list<int> indexes) {
    for (int s : indexes) out[count++] = s;
  };
  switch (n->nature) {
    case N_ATTRIBUTE: add({0, 4, 5, 2, 3}); break;
    case N_SIGNATURE: case N_WITH_UNIT: case N_PARENT: case N_USE: case N_USE_TYPE: case N_GOTO:
    case N_EXCEPTION_RENAMES: case N_REQUEUE: case N_DELAY: case N_ABORT: case N_PRAGMA:
      add({0}); break;
    case N_REFERENCE: case N_REF_FIELD: case N_DEREF: case N_ACCESS_CALL: case N_ARRAY_INDEX: case N_TYPE_CONV:
    case N_USE_REFERENCE: case N_ARRAY_SLICE: case N_SPGM_CALL: case N_ENTRY_CALL:
      add({5, 2, 4}); break;
    case N_TYPE: case N_GENERIC_TYPE: {
      add({5, 9, 3, 2, -6});
      int tn = type_nature(n);
      if (tn >= 1 && tn <= 5) add({15});
      else if (tn == 6 || tn == 7 || tn == 14) add({12});
      else if (tn == 8 || tn == 21 || tn == 22) add({13});
      else if (tn == 9 || tn == 10 || tn == 12 || tn == 13 || tn == 15 || tn == 29 || tn == 31) add({12, 13});
      else if (tn == 11) add({12, 13, 14});
      else if (tn == 16) add({13, 14});
      else if (tn == 17) add({13, 14, 15});
      break;
    }
    case N_TYPEINC: add({5, 9, 2, -6, 13, 12}); break;
    case N_SUBTYPE: case N_DISCRIM_ASSOC: case N_DISCRIM_CASE: case N_VARIANT: case N_ASSOC: case N_ASSIGN:
    case N_ELSIF: case N_CASE: case N_WHEN: case N_OR_SELECT: case N_TIMED_SELECT: case N_ASYNC_SELECT:
    case N_WHEN_EXCEPTION: case N_QUALIFIED: case N_CODE_STAMNT: case N_ALLOC:
    case N_CST_ENUM: case N_CONSTR_DELTA: case N_CONSTR_DIGIT:
      add({0, 1}); break;
    case N_RANGE: add({2, 0, 1}); break;
    case N_OBJECT: case N_FOR_IND: case N_NAMED_NUMBER: case N_INIT: add({3, 4, 0, 2}); break;
    case N_AGGREGATE: case N_OBJECT_RENAMES: add({0, 1, 2}); break;
    case N_IF: case N_SELECT: add({0, 1, 2, 3}); break;
    case N_LOOP: add({3}); break;
    case N_LOOP_WHILE: add({0, 3}); break;
    case N_LOOP_FOR: add({0, 2, 3}); break;
    case N_BLOCK: add({1, 2, 3}); break;
    case N_EXIT: case N_PARAM_SPEC: case N_GENERIC_OBJECT: add({0, 2}); break;
    case N_SPGM_SPEC: case N_GEN_SPGM: case N_SPGM_SPEC_RENAMES: case N_GENERIC_SUBROUTINE_PARAM:
      add({4, 6, 5, 1, 2, 3}); break;
    case N_SPGM_BODY: case N_SEPARATE_SPGM_BODY: add({1, 2, 3, 4, 5}); break;
    case N_PARAM_ASSOC: add({0, 1, 3}); break;
    case N_RETURN: case N_RAISE: add({1, 0}); break;
    case N_PKG_SPEC: case N_GEN_PKG: add({2, 7, 1, 3, 4}); break;
    case N_PKG_BODY: case N_TASK_BODY: add({1, 2, 3, 4}); break;
    case N_PKG_RENAMES: case N_GEN_PKG_RENAMES: case N_GEN_SPGM_RENAMES: case N_SEPARATE_PKG: case N_SEPARATE_TASK:
    case N_SEPARATE_PROTECTED: case N_UNRESOLVED_CALL:
      add({1}); break;
    case N_SPGM_BODY_RENAMES: add({2, 1, 3}); break;
    case N_OBJECT_TASK_SPEC: case N_OBJECT_PROTECTED_SPEC: add({1, 4, 2, 3}); break;
    case N_TYPE_TASK_SPEC: add({2, 8, 5, 1, 3, 4}); break;
    case N_TYPE_PROTECTED_SPEC: add({5, 2, 9, 1, 3, 4}); break;
    case N_PROTECTED_BODY: add({2, 1}); break;
    case N_ENTRY_DECLARATION: add({3, 4, 1, 2}); break;
    case N_ENTRY_SELECT: add({0, 1, 2, 3, 4}); break;
    case N_ENTRY_BODY: add({1, 2, 3, 4, 5, 6, 7, 8}); break;
    case N_ENTRY_ACCEPT: add({1, 2, 3, 4, 5}); break;
    case N_COND_SELECT: add({1, 3}); break;
    // An instance keeps its associations, formal by formal, in slot 4.
    case N_GEN_PKG_INST: add({1, 3, 4}); break;
    case N_GEN_SPGM_INST: add({5, 1, 2, 4}); break;
    case N_GENERIC_PACKAGE_PARAM: add({0, 1, 4}); break;
    case N_REP_CLAUSE: add({1, 2, 0, 3}); break;
    case N_MULTI_SOL: add({-0x100}); break;
    case N_INST_TYPE: add({2, -3}); break;
    case N_PTU_MAIN: add({0, 1, 2, 3, 4}); break;
    default: break;
  }
}

}  // namespace

void node_for_each_child(fe_node* n, void (*visit)(fe_node*, void*), void* data) {
  int indexes[16];
  int count = 0;
  child_slots(n, indexes, count);
  for (int i = 0; i < count; ++i) {
    int s = indexes[i];
    if (s >= 0) {
      visit(n->V.slot[s].node, data);
    } else {
      int k = s == -0x100 ? 0 : -s;
      for (Cell* c = n->V.slot[k].cells; c; c = c->next) visit(c->node, data);
    }
  }
  if (t_signature* sig = fe_signature_of(n)) {
    visit(sig->with_unit, data);
    visit(sig->context_uses, data);
  }
}

namespace {

struct MarkData {
  int depth;
};

void mark_visit(fe_node* child, void* data) { node_mark(child, static_cast<MarkData*>(data)->depth); }

}  // namespace

namespace {

unsigned mark_walk = 0;
int mark_nesting = 0;

void mark_list(fe_node* list, int depth) {
  // The slow pointer catches a list that loops back on itself.
  fe_node* slow = list;
  long step = 0;
  for (fe_node* n = list; n; n = n->next, ++step) {
    if (step > 0) {
      if (step % 2 == 0) slow = slow->next;
      if (n == slow) break;
    }
    // One walk reaches a node once: references into the middle of long
    // lists (a literal's type, a formal's type) would walk them again.
    if (n->mark_walk == mark_walk) break;
    n->mark_walk = mark_walk;
    if (n->nature == N_FREED) {
      n->in_scope &= 0x7f;
      continue;
    }
    bool was = n->in_scope & 0x80;
    n->in_scope |= 0x80;
    int d = depth - (was ? 1 : 0);
    if (d != 0) {
      MarkData data{d};
      node_for_each_child(n, mark_visit, &data);
    }
  }
}

}  // namespace

void node_mark(fe_node* list, int depth) {
  if (mark_nesting++ == 0) ++mark_walk;
  mark_list(list, depth);
  mark_nesting--;
}

t_signature* fe_signature_of(fe_node* node) {
  if (!node) return nullptr;
  switch (node->nature) {
    case N_SPGM_SPEC: case N_SPGM_BODY: case N_PKG_SPEC: case N_PKG_BODY: case N_PKG_RENAMES:
    case N_SPGM_SPEC_RENAMES: case N_GEN_PKG_RENAMES: case N_GEN_SPGM_RENAMES: case N_TASK_BODY:
    case N_PROTECTED_BODY: case N_ENTRY_BODY: case N_GEN_PKG_INST: case N_GENERIC_SUBROUTINE_PARAM:
    case N_GEN_SPGM_INST: case N_GEN_PKG: case N_GEN_SPGM: case N_SEPARATE_SPGM_BODY: case N_SEPARATE_PKG:
    case N_SEPARATE_TASK: case N_SEPARATE_PROTECTED: case N_BLOCK: case N_OBJECT_TASK_SPEC:
    case N_TYPE_TASK_SPEC: case N_OBJECT_PROTECTED_SPEC: case N_TYPE_PROTECTED_SPEC: case N_ENTRY_DECLARATION:
    case N_ENTRY_ACCEPT: case N_SPGM_BODY_RENAMES:
      return node->V.slot[0].sig;
    default:
      return nullptr;
  }
}

t_signature* fe_new_signature(fe_node* owner) {
  auto* sig = new t_signature();
  sig->object = owner;
  return sig;
}

void push_return(fe_node* node) {
  int slot = node->nature == N_SPGM_BODY ? 9 : node->nature == N_ENTRY_BODY ? 12 : node->nature == N_ENTRY_ACCEPT ? 7 : -1;
  if (slot < 0) {
    fe_trace_printf("error push_return %s\n", fe_nature_name(node->nature));
    return_top = node;
    return;
  }
  node->V.slot[slot].node = return_top;
  return_top = node;
}

void pop_return(fe_node* node) {
  if (!return_top) return;
  int slot = return_top->nature == N_SPGM_BODY ? 9 : return_top->nature == N_ENTRY_BODY ? 12
             : return_top->nature == N_ENTRY_ACCEPT ? 7 : -1;
  if (slot < 0) {
    fe_trace_printf("error push_return %s\n", fe_nature_name(node ? node->nature : 0));
    return;
  }
  return_top = return_top->V.slot[slot].node;
}

fe_node* current_return() { return return_top; }

void push_loop(fe_node* loop) {
  loop->V.loop.next_loop = loop_top;
  loop_top = loop;
}

void pop_loop() {
  if (loop_top) loop_top = loop_top->V.loop.next_loop;
}

fe_node* current_loop() { return loop_top; }

FePos last_token_end(fe_node* node) {
  fe_node* n = node;
  while (n) {
    if ((n->nature == N_LEXICAL || n->nature == N_AGGREGATE) && n->next) {
      while (n->next) n = n->next;
      continue;
    }
    if ((n->nature == N_REFERENCE || n->nature == N_SPGM_CALL || n->nature == N_USE_REFERENCE) && n->V.call.following) {
      n = n->V.call.following;
      continue;
    }
    if (n->nature == N_MULTI_SOL && n->V.multi_sol.solutions) {
      n = n->V.multi_sol.solutions->node;
      continue;
    }
    break;
  }
  return n ? n->end : FePos{};
}

namespace {

int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return -1;
}

// value x base^exponent (a negative power divides a real).
void set_value(fe_node* n, const Pint& mantissa, bool real, int base, int exponent) {
  Pint pbase;
  pint_from_int(pbase, base);
  if (!real) {
    Pint scale, value = mantissa;
    if (exponent > 0) {
      pint_power(scale, pbase, exponent);
      pint_mul(value, value, scale);
    }
    n->nature = N_INT_VALUE;
    n->V.int_value.value = value;
    return;
  }
  Pfloat m, b, scale, value;
  pfloat_from_pint(m, mantissa);
  pfloat_from_pint(b, pbase);
  Pint e;
  pint_from_int(e, exponent);
  if (exponent == 0) value = m;
  else {
    pfloat_power_by_text(scale, b, e);
    pfloat_mul(value, m, scale);
  }
  n->nature = N_FLOAT_VALUE;
  std::memset(&n->V, 0, sizeof n->V);
  n->V.float_value.value = value;
}

}  // namespace

void fe_convert_numeral(fe_node* n) {
  std::string text = fe_name_text(n->name);
  long token = n->V.lex.token;
  Pint mantissa;
  std::memset(&n->V, 0, sizeof n->V);
  if (token == 384 || token == 385) {
    int base = token == 384 ? 16 : 2;
    std::string digits = text.substr(0, text.size() - 1);
    for (char c : digits)
      if (c != '_') {
        pint_mul_int(mantissa, mantissa, base);
        pint_add_int(mantissa, mantissa, digit_value(c));
      }
    set_value(n, mantissa, false, base, 0);
    n->name = fe_name_intern((token == 384 ? "16#" : "2#") + digits + "#");
    return;
  }
  std::size_t i = 0;
  int base = 10;
  bool real = false;
  int fraction = 0;
  if (token == 358) {
    std::size_t sharp = text.find_first_of("#:");
    base = std::atoi(text.substr(0, sharp).c_str());
    i = sharp + 1;
    for (; i < text.size() && text[i] != '#' && text[i] != ':'; ++i) {
      if (text[i] == '.') real = true;
      else if (text[i] != '_') {
        pint_mul_int(mantissa, mantissa, base);
        pint_add_int(mantissa, mantissa, digit_value(text[i]));
        if (real) fraction++;
      }
    }
    ++i;
  } else {
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E' && text[i] != '~'; ++i) {
      if (text[i] == '.') real = true;
      else if (text[i] != '_') {
        pint_mul_int(mantissa, mantissa, 10);
        pint_add_int(mantissa, mantissa, text[i] - '0');
        if (real) fraction++;
      }
    }
  }
  int exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == '~')) {
    ++i;
    bool minus = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) minus = text[i++] == '-';
    for (; i < text.size(); ++i)
      if (text[i] >= '0' && text[i] <= '9' && exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
    if (minus) exponent = -exponent;
  }
  if (!real && exponent < 0) exponent = 0;
  set_value(n, mantissa, real, base, real ? exponent - fraction : exponent);
}

namespace {

// The text of a type mark as written: dotted names, or a prefix, "'" and an attribute.
std::string mark_text(const fe_node* mark) {
  if (!mark) return std::string();
  switch (mark->nature) {
    case N_REFERENCE: case N_USE_REFERENCE: case N_TYPE_CONV: {
      std::string text;
      for (const fe_node* n = mark; n; n = n->V.call.selecteur) {
        if (n->nature == N_USE_REFERENCE && !n->work[1]) continue;
        text = text.empty() ? std::string(fe_name_text(n->name)) : std::string(fe_name_text(n->name)) + "." + text;
      }
      return text;
    }
    case N_ATTRIBUTE:
      return mark_text(mark->V.attrib.left) + "'" + fe_name_text(mark->name);
    case N_PARENT:
      return mark_text(mark->V.parent_.expr);
    case N_SUBTYPE:
      return mark_text(mark->V.subtype.type_parent);
    case N_LEXICAL: {
      std::string text;
      for (const fe_node* n = mark; n && n->nature == N_LEXICAL; n = n->next) {
        if (!text.empty()) text += ".";
        text += fe_name_text(n->name);
      }
      return text;
    }
    default:
      return fe_name_text(mark->name);
  }
}

std::string profile_text(const fe_node* spec) {
  std::string text;
  const fe_node* params = nullptr;
  const fe_node* result = nullptr;
  switch (spec->nature) {
    case N_SPGM_SPEC: case N_GEN_SPGM: case N_SPGM_SPEC_RENAMES: case N_GENERIC_SUBROUTINE_PARAM:
      params = spec->V.spgm_spec.formal_parameters;
      result = spec->V.spgm_spec.type_return;
      break;
    case N_ENTRY_DECLARATION:
      if (spec->V.entry_declaration.subtype_def) text += "(" + mark_text(spec->V.entry_declaration.subtype_def) + ")";
      params = spec->V.entry_declaration.parametres;
      break;
    case N_ENTRY_BODY:
      if (spec->V.entry_body.entry_index_ident) text += "()";
      params = spec->V.entry_body.parametres;
      break;
    default:
      return text;
  }
  if (params) {
    text += "(";
    for (const fe_node* p = params; p; p = p->next) {
      if (p != params) text += ",";
      text += mark_text(p->V.param_spec.type);
    }
    text += ")";
  }
  if (result) text += (params ? "" : " ") + mark_text(result);
  return text;
}

void full_names(fe_node* list, const std::string& enclosing);

void name_node(fe_node* n, const std::string& enclosing) {
  t_signature* sig = fe_signature_of(n);
  std::string own;
  if (sig && sig->library_unit_name) own = fe_name_text(sig->library_unit_name);
  else if (n->nature == N_BLOCK && !n->name) own = "DECLARE#" + std::to_string(n->begin.line);
  else own = fe_name_text(n->name);
  std::string text = enclosing.empty() || (sig && sig->library_unit_name) ? own : enclosing + "." + own;
  switch (n->nature) {
    case N_SPGM_SPEC: case N_GEN_SPGM: case N_SPGM_SPEC_RENAMES: case N_ENTRY_DECLARATION: case N_ENTRY_BODY:
      text += profile_text(n);
      break;
    case N_SPGM_BODY:
      if (n->V.spgm_body.specif) text += profile_text(n->V.spgm_body.specif);
      break;
    case N_GEN_SPGM_INST: {
      fe_node* model = n->V.gen_spgm_inst.model;
      while (model && (model->nature == N_REFERENCE || model->nature == N_USE_REFERENCE)) model = model->V.call.object;
      if (model) text += profile_text(model);
      break;
    }
    default:
      break;
  }
  if (sig) sig->signature = fe_name_intern(text);
  if (n->nature == N_SPGM_BODY && n->V.spgm_body.specif) {
    t_signature* spec_sig = fe_signature_of(n->V.spgm_body.specif);
    if (spec_sig && !spec_sig->signature) spec_sig->signature = sig->signature;
  }
  switch (n->nature) {
    case N_SPGM_BODY:
      full_names(n->V.spgm_body.declaration, text);
      break;
    case N_PKG_SPEC: case N_GEN_PKG:
      full_names(n->V.pkg_spec.public_part, text);
      full_names(n->V.pkg_spec.private_part, text);
      break;
    case N_PKG_BODY:
      full_names(n->V.pkg_body.decl_part, text);
      break;
    case N_TASK_BODY:
      full_names(n->V.task_body.decl_part, text);
      break;
    case N_OBJECT_TASK_SPEC:
      full_names(n->V.object_task_spec.public_part, text);
      full_names(n->V.object_task_spec.private_part, text);
      break;
    case N_TYPE_TASK_SPEC:
      full_names(n->V.type_task_spec.public_part, text);
      full_names(n->V.type_task_spec.private_part, text);
      break;
    case N_OBJECT_PROTECTED_SPEC:
      full_names(n->V.object_protected_spec.public_part, text);
      full_names(n->V.object_protected_spec.private_part, text);
      break;
    case N_TYPE_PROTECTED_SPEC:
      full_names(n->V.type_protected_spec.public_part, text);
      full_names(n->V.type_protected_spec.private_part, text);
      break;
    case N_PROTECTED_BODY:
      full_names(n->V.protected_body.body_part, text);
      break;
    case N_BLOCK:
      full_names(n->V.block.declaration, text);
      break;
    default:
      break;
  }
}

void full_names(fe_node* list, const std::string& enclosing) {
  for (fe_node* n = list; n; n = n->next)
    if (fe_signature_of(n)) name_node(n, enclosing);
}

}  // namespace

void fe_compute_full_names(fe_node* list) { full_names(list, std::string()); }

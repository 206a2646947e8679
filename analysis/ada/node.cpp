// Node allocation, lists, marking and the conversion of numeric literals.
#include "analysis/ada/node.h"

#include "analysis/ada/fe.h"
#include "analysis/ada/messages.h"

#include <cctype>
#include <initializer_list>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_set>

namespace {

const char* const kNatureNames[] = {
#define FE_NATURE(n) #n,
#include "analysis/ada/natures.inc"
#undef FE_NATURE
};

fe_node* free_list = nullptr;
fe_node* all_first = nullptr;
fe_node* all_last = nullptr;
long live_nodes = 0;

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

long fe_node_count() { return live_nodes; }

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
  std::memset(&n->V, 0, sizeof n->V);
  n->all_prev = all_last;
  if (all_last) all_last->all_next = n;
  else all_first = n;
  all_last = n;
  n->nature = N_LEXICAL;
  n->name = name;
  n->file = file;
  n->begin = {line, column, offset};
  n->end = {line, column + length - 1, offset + length - 1};
  n->generic_level = fe_generic_level();
  n->V.lex.token = token;
  live_nodes++;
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
    if (n->nature == N_FREED) fe_internal_error("a list holds a freed node");
    if (n == node) fe_internal_error("a node is chained twice into one list");
    last = n;
    if (!n->next) break;
  }
  last->next = node;
  return list;
}

void node_set_parent(fe_node* parent, fe_node* list) {
  for (fe_node* n = list; n; n = n->next) n->parent = parent;
}

namespace {

// The slots that the marking walk follows, by nature.
void mark_slots(fe_node* n, int depth) {
  auto walk = [&](std::initializer_list<int> indexes) {
    for (int s : indexes) node_mark(n->V.slot[s].node, depth);
  };
  switch (n->nature) {
    case N_ATTRIBUTE: walk({0, 4, 5, 2, 3}); break;
    case N_SIGNATURE: case N_WITH_UNIT: case N_PARENT: case N_USE: case N_USE_TYPE: case N_PRAGMA:
      walk({0}); break;
    case N_REFERENCE: case N_SPGM_CALL: case N_ENTRY_CALL: walk({5, 2, 4}); break;
    case N_AGGREGATE: walk({0, 1, 2}); break;
    case N_ASSOC: walk({0, 1}); break;
    case N_SPGM_SPEC: case N_GEN_SPGM: case N_SPGM_SPEC_RENAMES: walk({4, 6, 5, 1, 2, 3}); break;
    case N_SPGM_BODY: case N_SEPARATE_SPGM_BODY: walk({1, 2, 3, 4, 5}); break;
    case N_PARAM_SPEC: walk({0, 2}); break;
    case N_PKG_SPEC: case N_GEN_PKG: walk({2, 7, 1, 3, 4}); break;
    case N_PKG_BODY: case N_TASK_BODY: walk({1, 2, 3, 4}); break;
    case N_PKG_RENAMES: case N_GEN_PKG_RENAMES: case N_GEN_SPGM_RENAMES: case N_SEPARATE_PKG:
    case N_SEPARATE_TASK: case N_SEPARATE_PROTECTED: walk({1}); break;
    case N_GEN_PKG_INST: walk({1, 3}); break;
    case N_GEN_SPGM_INST: walk({5, 1, 2}); break;
    case N_PTU_MAIN: walk({0, 1, 2, 3, 4}); break;
    default: break;
  }
  if (t_signature* sig = fe_signature_of(n)) node_mark(sig->with_unit, depth);
}

}  // namespace

void node_mark(fe_node* list, int depth) {
  std::unordered_set<fe_node*> seen;
  for (fe_node* n = list; n && seen.insert(n).second; n = n->next) {
    if (n->nature == N_FREED) {
      n->in_scope &= 0x7f;
      continue;
    }
    bool was = n->in_scope & 0x80;
    n->in_scope |= 0x80;
    if (depth - (was ? 1 : 0) != 0) mark_slots(n, depth - (was ? 1 : 0));
  }
}

t_signature* fe_signature_of(fe_node* node) {
  if (!node) return nullptr;
  switch (node->nature) {
    case N_SPGM_SPEC: case N_SPGM_BODY: case N_PKG_SPEC: case N_PKG_BODY: case N_PKG_RENAMES:
    case N_SPGM_SPEC_RENAMES: case N_GEN_PKG_RENAMES: case N_GEN_SPGM_RENAMES: case N_TASK_BODY:
    case N_PROTECTED_BODY: case N_ENTRY_BODY: case N_GEN_PKG_INST: case N_GENERIC_SUBROUTINE_PARAM:
    case N_GEN_SPGM_INST: case N_GEN_PKG: case N_GEN_SPGM: case N_SEPARATE_SPGM_BODY: case N_SEPARATE_PKG:
    case N_SEPARATE_TASK: case N_SEPARATE_PROTECTED: case N_BLOCK:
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

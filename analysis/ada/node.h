// Tree nodes of the Ada front end: one record per token or construct, a
// common part and a variant part whose layout depends on the nature.
#pragma once

#include "analysis/ada/names.h"
#include "foundation/pint.h"

#include <cstdint>
#include <cstring>

enum FeNature {
#define FE_NATURE(n) n,
#include "analysis/ada/natures.inc"
#undef FE_NATURE
  FE_NATURE_COUNT
};

struct fe_node;
struct FeScope;

// A source file being read: its name and the units and with-units found in it.
struct FeFile {
  fe_name* name = nullptr;
  struct Cell* units = nullptr;
  fe_node* first_with = nullptr;
  fe_node* last_with = nullptr;
};

// A position in a source: line, column (both from 1) and character offset.
struct FePos {
  int line = 0;
  int column = 0;
  int offset = 0;
};

// A list cell {next, node}.
struct Cell {
  Cell* next;
  fe_node* node;
};

// The signature record of a unit-like node.
struct t_signature {
  fe_node* object = nullptr;
  fe_node* with_unit = nullptr;
  fe_node* parent_unit = nullptr;
  fe_name* library_unit_name = nullptr;
  fe_name* signature = nullptr;
  FePos with_kw, private_kw, generic_kw, separate_kw;
  FePos separate_name_begin, separate_name_end;
  FePos begin_name, end_name;
  FePos is_kw, begin_kw, end_kw;
  bool predefined = false;
  bool internal = false;
};

// One word of the variant part.
union FeSlot {
  fe_node* node;
  FeScope* scope;
  t_signature* sig;
  Cell* cells;
  fe_name* name;
  long num;
};

// Variant of lexical nodes (tokens, string values, NULL, boxes).
struct v_lexical {
  long token;
  FeSlot unused1;
  FePos position;  // slots 2-3
  long resolv_fail;
  FeScope* scope;
};

// Variant of names and calls.
struct v_spgm_call {
  fe_node* object;
  fe_node* following;
  fe_node* param_association;
  FeSlot unused3;
  fe_node* selecteur;
  fe_node* family_idx;
  fe_node* dispatch;
  FePos begin_name;  // slots 7-8
  FePos end_name;    // slots 9-10
  long flags;        // bit 0 operator_call, 1 unresolved, 2 implicit_deref, 3 return_incomplet_type
};

struct v_int_value {
  Pint value;
};

struct v_float_value {
  Pfloat value;
};

struct v_attrib {
  fe_node* type_return;
  long att_nature;
  fe_node* left;
  fe_node* args;
  fe_node* value;
  fe_node* value2;
  long att_index;
};

struct v_with_unit {
  fe_node* unit;
};

struct v_signature {
  fe_node* object;
};

struct v_aggregate {
  fe_node* type_agregat;
  fe_node* assoc_list;
  fe_node* expression;
};

struct v_assoc {
  fe_node* choice_list;
  fe_node* expression;
};

struct v_spgm_spec {
  t_signature* sig;
  fe_node* generic_parameters;
  fe_node* formal_parameters;
  fe_node* type_return;
  fe_node* body_spgm;
  fe_node* signature;
  fe_node* body_stub;
  FeSlot unused7, unused8;
  long min_param;
  long max_param;
  long flags;  // bit 0 function, 1 implicit, 2 derived, 3 primitive_tag, 4 abstract, 5 pragma_inline,
               // 6 body_spec, 7 generic_formal; bit 10 is_private, 11 extern_interface, 12 return_incomplet_type
  FeScope* scope;
};

struct v_param_spec {
  fe_node* type;
  FeSlot unused1;
  fe_node* default_value;
  fe_node* actual;
  long mode;  // 0 IN, 1 OUT, 2 IN OUT, 3 ACCESS, 4 NO
  FeSlot unused5;
  long disable;  // bit 0 disable_in, bit 1 disable_out
  long mode_present;
};

struct v_spgm_body {
  t_signature* sig;
  fe_node* specif;
  fe_node* parameters;
  fe_node* declaration;
  fe_node* statements;
  fe_node* exceptions;
  long is_private;
  FeSlot unused7;
  FeScope* scope;
  fe_node* next_return;
};

struct v_pkg_spec {
  t_signature* sig;
  fe_node* generic_parameters;
  fe_node* body_pkg;
  fe_node* public_part;
  fe_node* private_part;
  FeSlot unused5;
  fe_node* current_instance;
  fe_node* body_stub;
  Cell* private_types;
  FeSlot unused9;
  long is_private;  // bit 0 private unit, bit 1 full view
  FeScope* scope;
};

struct v_pkg_body {
  t_signature* sig;
  fe_node* spec_pkg;
  fe_node* decl_part;
  fe_node* body_part;
  fe_node* exception_part;
  Cell* private_types;
  FeScope* scope;
  long is_private;
};

struct v_separate_stub {
  t_signature* sig;
  fe_node* spec;
};

struct v_unit_renames {
  t_signature* sig;
  fe_node* original;
  long is_private;
};

struct v_gen_inst {
  t_signature* sig;
  fe_node* model;
  long is_private;
  fe_node* param_inst;
};

struct v_pragma {
  fe_node* args;
};

struct v_use {
  fe_node* names;
};

struct v_ptu_main {
  fe_node* generic_package;
  fe_node* instance_package;
  fe_node* dravo_proc;
  fe_node* contexte;
  fe_node* body;
  fe_name* withunit;
  long flags;
};

// A node: the common part, then the variant.
struct fe_node {
  fe_node* next = nullptr;
  fe_node* all_prev = nullptr;
  fe_node* all_next = nullptr;
  fe_node* parent = nullptr;
  FeScope* scope = nullptr;
  FeFile* file = nullptr;
  FePos begin, end;
  int nature = N_LEXICAL;
  std::uint8_t note = 0;
  std::uint8_t in_scope = 0;  // bits 0-6 flags; bit 7 the mark
  bool consumed = false;
  int generic_level = 0;
  fe_name* name = nullptr;
  fe_node* type = nullptr;
  long work[2] = {0, 0};
  union V_ {
    V_() { std::memset(static_cast<void*>(this), 0, sizeof *this); }
    FeSlot slot[17];
    v_lexical lex;
    v_spgm_call call;
    v_int_value int_value;
    v_float_value float_value;
    v_attrib attrib;
    v_with_unit with_unit;
    v_signature signature;
    v_aggregate aggregate;
    v_assoc assoc;
    v_spgm_spec spgm_spec;
    v_param_spec param_spec;
    v_spgm_body spgm_body;
    v_pkg_spec pkg_spec;
    v_pkg_body pkg_body;
    v_separate_stub separate_stub;
    v_unit_renames unit_renames;
    v_gen_inst gen_inst;
    v_pragma pragma;
    v_use use;
    v_ptu_main ptu_main;
  } V;
};

static_assert(sizeof(fe_node::V_) == 17 * sizeof(FeSlot), "the variant part is 17 slots");

// The name of a nature ("N_LEXICAL" ...).
const char* fe_nature_name(int nature);
// A new lexical node of a token at (line, column, offset) spanning `length` characters.
fe_node* node_new_lexical(fe_name* name, int token, FeFile* file, int line, int column, int offset, int length);
// Gives a node back to the free list (refused with a message while a scope names it).
void node_free(fe_node** node);
// Appends a node at the end of a list and returns the list; a freed or
// already listed node is an internal error.
fe_node* node_list_append(fe_node* list, fe_node* node);
// Marks the nodes reachable from a list, `depth` levels past marked ones.
void node_mark(fe_node* list, int depth);
// Sets the parent of every node of a list.
void node_set_parent(fe_node* parent, fe_node* list);
// The signature record of a unit-like node, or null.
t_signature* fe_signature_of(fe_node* node);
// A new signature record of a unit node.
t_signature* fe_new_signature(fe_node* owner);
// Converts a numeric literal token (decimal 357, based 358, script 384/385) in place.
void fe_convert_numeral(fe_node* node);
// Allocates node memory; exhaustion is an internal error.
void* fe_checked_alloc(std::size_t size);
// Ends the run as an internal error (status 9) after a line on standard error.
[[noreturn]] void fe_internal_error(const char* text);
// The number of live nodes.
long fe_node_count();

// Tree nodes of the Ada front end: one record per token or construct, a
// common part and a variant part of 17 word slots whose layout depends on
// the nature.
#pragma once

#include "analysis/ada/names.h"
#include "foundation/pint.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

enum FeNature {
#define FE_NATURE(n) n,
#include "analysis/ada/natures.inc"
#undef FE_NATURE
  FE_NATURE_COUNT
};

struct fe_node;
struct FeScope;

// A list cell {next, node}.
struct Cell {
  Cell* next;
  fe_node* node;
};

// A source file being read: its name and the units and with-units found in it.
struct FeFile {
  fe_name* name = nullptr;
  Cell* units = nullptr;
  Cell* units_tail = nullptr;
  fe_node* first_with = nullptr;
  fe_node* last_with = nullptr;
};

// A position in a source: line, column (both from 1) and character offset;
// two word slots where a variant holds one.
struct FePos {
  int line = 0;
  int column = 0;
  int offset = 0;
  int unused = 0;
};

// One component of a unit's dotted name, where it is written.
struct FeNamePart {
  fe_name* name = nullptr;
  FePos pos;
};

// The signature record of a unit-like node.
struct t_signature {
  fe_node* object = nullptr;
  fe_node* with_unit = nullptr;
  fe_node* context_uses = nullptr;  // the use clauses of the context clause
  fe_node* parent_unit = nullptr;
  fe_name* library_unit_name = nullptr;
  fe_name* signature = nullptr;
  FePos with_kw, private_kw, generic_kw, separate_kw;
  FePos separate_name_begin, separate_name_end;
  FePos begin_name, end_name;
  FePos is_kw, begin_kw, end_kw;
  bool predefined = false;
  bool internal = false;
  // The components of the unit's name after its keyword and after its END.
  std::vector<FeNamePart> head_parts, end_parts;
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

using Slot = FeSlot;

struct v_lexical {
  long token;
  Slot s1;
  FePos position;
  long resolv_fail;
  FeScope* scope;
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

struct v_signature {
  fe_node* object;
};

struct v_with_unit {
  fe_node* unit;
};

// Names, calls and operators; flags bit 0 operator_call, 1 unresolved,
// 2 implicit_deref, 3 return_incomplet_type.
struct v_spgm_call {
  fe_node* object;
  fe_node* following;
  fe_node* param_association;
  fe_node* formal_associations;
  fe_node* selecteur;
  fe_node* family_idx;
  fe_node* dispatch;
  FePos begin_name;
  FePos end_name;
  long flags;
};

struct v_int_value {
  Pint value;
};

struct v_float_value {
  Pfloat value;
};

// Types. flags: bits 0-6 type_nature, bit 7 from_ptu, bits 8-11 origin
// (1 internal, 2 pseudo), bit 12 is_boolean, 13 limited, 14 is_private,
// 15 abstract, bit 16 access to constant, bit 17 protected profile.
struct v_type {
  long flags;
  long range_of_instance;
  fe_node* discriminant;
  fe_node* rep_clause;
  Cell* instances;
  fe_node* private_in;
  Cell* primitive_list;
  FeScope* scope;
  fe_node* first_constant;
  fe_node* type_inc;
  fe_node* tagged;
  fe_node* anonymous_access;
  // The part by type nature (slots 12 to 15).
  Slot p12, p13, p14, p15;
  Cell* derivations;
};

struct v_subtype {
  fe_node* type_parent;
  fe_node* constraint;
  FeScope* scope;
  long is_boolean;
  long aliased;
};

// Objects, loop indexes, named numbers. flags bit 0 aliased, 1 constant,
// 2 access_object, 3 others value, 4 implicit index object, 5 declared in a
// private part.
struct v_object {
  fe_node* object_type;
  Slot s1;
  fe_node* expression;
  fe_node* private_decl;
  fe_node* public_decl;
  fe_node* current_value;
  long flags;
};

struct v_discrim_assoc {
  fe_node* discriminant_selector_name;
  fe_node* expression;
};

struct v_discrim_case {
  fe_node* discriminant_name;
  fe_node* variant_list;
  fe_node* current_variant;
};

struct v_variant {
  fe_node* lst_choice;
  fe_node* field_list;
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

struct v_assign {
  fe_node* variable;
  fe_node* expression;
};

struct v_if {
  fe_node* condition;
  fe_node* then_statements;
  fe_node* first_elsif;
  fe_node* else_statements;
  FePos then_kw, else_kw, end_kw;
};

struct v_elsif {
  fe_node* condition;
  fe_node* then_statements;
  FePos then_kw;
};

struct v_case {
  fe_node* expression;
  fe_node* when_statements;
};

struct v_when {
  fe_node* choice_list;
  fe_node* statements;
  long when_others;
};

struct v_loop {
  fe_node* ident_or_expr;
  long reverse;
  fe_node* subtype_ref;
  fe_node* loop_statements;
  FePos loop_kw, end_kw;
  fe_node* next_loop;
  FeScope* scope;
};

struct v_block {
  t_signature* sig;
  fe_node* declaration;
  fe_node* statements;
  fe_node* exceptions;
  FeScope* scope;
};

struct v_exit {
  fe_node* boucle_avortee;
  Slot s1;
  fe_node* condition;
};

struct v_goto {
  fe_node* destination;
};

// Subprogram specifications. flags: bit 0 function, 1 implicit, 2 derived,
// 3 primitive_tag, 4 abstract, 5 pragma_inline, 6 body_spec, 7
// generic_formal; bit 10 is_private, 11 extern_interface, 12
// return_incomplet_type.
struct v_spgm_spec {
  t_signature* sig;
  fe_node* generic_parameters;
  fe_node* formal_parameters;
  fe_node* type_return;
  fe_node* body_spgm;
  fe_node* signature;
  fe_node* body_stub;
  long search_mark;
  long open;
  long min_param;
  long max_param;
  long flags;
  FeScope* scope;
};

struct v_param_spec {
  fe_node* type;
  Slot s1;
  fe_node* default_value;
  fe_node* actual;
  long mode;
  long mode_copy;
  long disable;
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
  Slot s7;
  FeScope* scope;
  fe_node* next_return;
  // The specification as written at the body when the body completes an
  // earlier declaration (its profile's names are resolved there too).
  fe_node* written_spec;
};

// flags bit 0 implicit_value, bit 1 written with a name.
struct v_param_assoc {
  fe_node* param_name;
  fe_node* param_value;
  long flags;
  fe_node* next_assoc;
};

struct v_return {
  fe_node* expression;
  fe_node* entity;
};

// Package specifications; is_private bit 0 private unit, bit 1 full view,
// bit 2 body open.
struct v_pkg_spec {
  t_signature* sig;
  fe_node* generic_parameters;
  fe_node* body_pkg;
  fe_node* public_part;
  fe_node* private_part;
  Slot s5;
  fe_node* current_instance;
  fe_node* body_stub;
  Cell* private_types;
  Slot s9;
  long is_private;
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

struct v_object_renames {
  fe_node* object_type;
  fe_node* constraint;
  fe_node* original_object;
  long flags;
};

struct v_exception_renames {
  fe_node* original_exception;
};

struct v_pkg_renames {
  t_signature* sig;
  fe_node* original_pkg_spec;
  Slot s2;
  long is_private;
  long instance;
  FeScope* scope;
};

struct v_spgm_body_renames {
  t_signature* sig;
  fe_node* specif;
  fe_node* original_spec;
  fe_node* parameters;
};

struct v_gen_renames {
  t_signature* sig;
  fe_node* original_spec;
  long is_private;
};

struct v_object_task_spec {
  t_signature* sig;
  fe_node* body_task;
  fe_node* public_part;
  fe_node* private_part;
  fe_node* body_stub;
  FeScope* scope;
};

struct v_type_task_spec {
  t_signature* sig;
  fe_node* discriminant;
  fe_node* body_task;
  fe_node* public_part;
  fe_node* private_part;
  fe_node* body_stub;
  fe_node* anonymous_access;
  FeScope* scope;
  fe_node* type_inc;
  Slot s9;
  Cell* primitive_list;
};

struct v_task_body {
  t_signature* sig;
  fe_node* spec_task;
  fe_node* decl_part;
  fe_node* body_part;
  fe_node* exception_part;
  long is_private;
  Slot s6;
  FeScope* scope;
};

struct v_object_protected_spec {
  t_signature* sig;
  fe_node* body_protected;
  fe_node* public_part;
  fe_node* private_part;
  fe_node* body_stub;
  Slot s5;
  FeScope* scope;
};

struct v_type_protected_spec {
  t_signature* sig;
  fe_node* discriminant;
  fe_node* body_protected;
  fe_node* public_part;
  fe_node* private_part;
  fe_node* body_stub;
  fe_node* anonymous_access;
  FeScope* scope;
  Slot s8;
  fe_node* type_inc;
  Cell* primitive_list;
};

struct v_protected_body {
  t_signature* sig;
  fe_node* body_part;
  fe_node* prot_spec;
  long is_private;
  Slot s4;
  FeScope* scope;
};

struct v_entry_declaration {
  t_signature* sig;
  fe_node* subtype_def;
  fe_node* parametres;
  fe_node* entry_body;
  fe_node* signature;
  FeScope* scope;
};

struct v_entry_select {
  fe_node* entry_decl;
  fe_node* entry_index;
  fe_node* parametres;
  fe_node* statements;
  fe_node* exceptions;
  FeScope* scope;
};

struct v_entry_body {
  t_signature* sig;
  fe_node* entry_decl;
  fe_node* entry_index_ident;
  fe_node* entry_index_subtype;
  fe_node* parametres;
  fe_node* entry_barrier_condition;
  fe_node* declaration;
  fe_node* statements;
  fe_node* exceptions;
  long is_private;
  Slot s10;
  FeScope* scope;
  fe_node* next_return;
};

struct v_entry_accept {
  t_signature* sig;
  fe_node* entry_decl;
  fe_node* entry_index;
  fe_node* parametres;
  fe_node* statements;
  fe_node* exceptions;
  FeScope* scope;
  fe_node* next_return;
};

struct v_requeue {
  fe_node* entry_name_reference;
  long with_abort;
};

struct v_delay {
  fe_node* expression;
  long until;
};

struct v_select {
  fe_node* guard_condition;
  fe_node* alternative;
  fe_node* or_select;
  fe_node* else_statements;
  FePos when_kw, rs_kw, else_kw, end_kw;
};

struct v_or_select {
  fe_node* guard_condition;
  fe_node* alternative;
  FePos or_kw, when_kw, rs_kw;
};

struct v_timed_select {
  fe_node* alternative;
  fe_node* or_select;
  FePos or_kw, end_kw;
};

struct v_async_select {
  fe_node* alternative;
  fe_node* then_abort_statements;
  FePos then_kw, abort_kw, end_kw;
};

struct v_abort {
  fe_node* task_aborted;
  long first_task;
};

struct v_when_exception {
  fe_node* liste_choix;
  fe_node* statements;
  FePos pos_exception;
  long when_others;
};

struct v_raise {
  fe_node* exception_name;
  fe_node* exception_handler;
};

struct v_gen_pkg_inst {
  t_signature* sig;
  fe_node* model;
  long is_private;
  fe_node* param_inst;
  fe_node* formal_associations;
  FeScope* scope;
  Slot s6;
  long inst_rng;
};

struct v_generic_object {
  fe_node* type_object;
  long mode;
  fe_node* expression;
};

struct v_generic_package_param {
  fe_node* model_package_name;
  fe_node* list_assoc_param_generic;
  fe_node* actual;
  long instance_range;
  fe_node* formal_associations;
};

struct v_gen_spgm_inst {
  t_signature* sig;
  fe_node* model;
  fe_node* param_inst;
  long inst_rng;
  fe_node* formal_associations;
  fe_node* signature;
  long is_private;
};

struct v_qualified {
  fe_node* type;
  fe_node* expression;
};

struct v_alloc {
  fe_node* type;
  fe_node* expression;
};

struct v_unresolved_call {
  long token;
  fe_node* suite;
  long resolv_fail;
};

struct v_range {
  fe_node* first;
  fe_node* last;
  fe_node* subtype;
};

struct v_pragma {
  fe_node* args;
};

struct v_cst_enum {
  fe_node* type_return;
  fe_node* signature;
  long pos;
  long internal_value;
  long character;
  long search_mark;
};

struct v_multi_sol {
  Cell* solutions;
  Cell* tail;
  long count;
};

struct v_inst_type {
  long number;
  Slot s1;
  fe_node* model;
  Cell* actuals;
  Cell* operations;
};

struct v_rep_clause {
  Slot s0;
  fe_node* object;
  fe_node* description;
};

struct v_parent {
  fe_node* expr;
};

struct v_separate_stub {
  t_signature* sig;
  fe_node* spec;
};

struct v_constr {
  fe_node* expr;
  fe_node* range;
};

struct v_use {
  fe_node* names;
};

struct v_dravo_var_node {
  fe_node* var_descriptor;
  fe_node* type_descriptor;
  fe_node* native_type_descriptor;
  fe_node* basis;
  long init_id;
  long ev_id;
  fe_node* ev_value;
  fe_node* ev_expression;
  fe_node* ev_delta;
  long ev_delta_pourcent;
  fe_node* dravo_var_node_field_1;
  fe_node* dravo_var_node_field_2;
  fe_node* dravo_var_node_field_3;
  long idx_loop;
  long init_variant;
  long ev_variant;
};

struct v_stub {
  long size;
  fe_node* spec;
  fe_node* decl_part;
  fe_node* statements;
  fe_node* exceptions;
  FeScope* scope;
  fe_node* containing;
  long numstub;
  long stub_spgm;
};

struct v_stub_spgm {
  long cpt_max;
  long cpt_cur;
  Slot s2, s3;
  long mode;
  long flags;
  Slot s6;
  fe_node* body;
  fe_node* declaration;
  fe_node* exception;
  fe_node* global_variable;
  fe_node* parameters;
  fe_node* type_return;
  Slot s13, s14;
  fe_node* alias;
  Cell* lstexception;
};

struct v_call_stub {
  fe_node* define;
  fe_node* range_min;
  fe_node* range_max;
  fe_node* parameters;
  fe_node* global_variable;
  fe_node* return_value;
  fe_node* exception;
};

struct v_parameter_stub {
  fe_node* formal_parameter;
  fe_node* value_in_min;
  fe_node* value_in_max;
  fe_node* value_out;
  fe_node* type;
  long disable;
  long mode;
  fe_node* undetermined;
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
  // Where the identifier that names the node stands (its begin unless a
  // construct's span moved the begin to a keyword).
  FePos name_pos;
  int nature = N_LEXICAL;
  std::uint8_t note = 0;
  std::uint8_t in_scope = 0;  // bits 0-6 flags; bit 7 the mark
  bool consumed = false;
  // Chosen among interpretations that the language would leave open
  // (set on the preferred solution of a narrowing, cleared otherwise).
  bool ambiguous = false;
  int generic_level = 0;
  fe_name* name = nullptr;
  fe_node* type = nullptr;
  long work[2] = {0, 0};
  // The marking walk that last reached the node.
  unsigned mark_walk = 0;
  // On the head of a list the parser is building: its last node as the
  // last append left it (a hint, checked before use; see node_list_extend).
  fe_node* list_tail = nullptr;
  union V_ {
    V_() { std::memset(static_cast<void*>(this), 0, sizeof *this); }
    FeSlot slot[17];
    v_lexical lex;
    v_attrib attrib;
    v_signature signature;
    v_with_unit with_unit;
    v_spgm_call call;
    v_int_value int_value;
    v_float_value float_value;
    v_type type;
    v_subtype subtype;
    v_object object;
    v_discrim_assoc discrim_assoc;
    v_discrim_case discrim_case;
    v_variant variant;
    v_aggregate aggregate;
    v_assoc assoc;
    v_assign assign;
    v_if if_;
    v_elsif elsif;
    v_case case_;
    v_when when;
    v_loop loop;
    v_block block;
    v_exit exit;
    v_goto goto_;
    v_spgm_spec spgm_spec;
    v_param_spec param_spec;
    v_spgm_body spgm_body;
    v_param_assoc param_assoc;
    v_return return_;
    v_pkg_spec pkg_spec;
    v_pkg_body pkg_body;
    v_object_renames object_renames;
    v_exception_renames exception_renames;
    v_pkg_renames pkg_renames;
    v_spgm_body_renames spgm_body_renames;
    v_gen_renames gen_renames;
    v_object_task_spec object_task_spec;
    v_type_task_spec type_task_spec;
    v_task_body task_body;
    v_object_protected_spec object_protected_spec;
    v_type_protected_spec type_protected_spec;
    v_protected_body protected_body;
    v_entry_declaration entry_declaration;
    v_entry_select entry_select;
    v_entry_body entry_body;
    v_entry_accept entry_accept;
    v_requeue requeue;
    v_delay delay;
    v_select select;
    v_or_select or_select;
    v_timed_select timed_select;
    v_async_select async_select;
    v_abort abort_;
    v_when_exception when_exception;
    v_raise raise;
    v_gen_pkg_inst gen_pkg_inst;
    v_generic_object generic_object;
    v_generic_package_param generic_package_param;
    v_gen_spgm_inst gen_spgm_inst;
    v_qualified qualified;
    v_alloc alloc;
    v_unresolved_call unresolved_call;
    v_range range;
    v_pragma pragma;
    v_cst_enum cst_enum;
    v_multi_sol multi_sol;
    v_inst_type inst_type;
    v_rep_clause rep_clause;
    v_parent parent_;
    v_separate_stub separate_stub;
    v_constr constr;
    v_use use;
    v_dravo_var_node dravo_var_node;
    v_stub stub;
    v_stub_spgm stub_spgm;
    v_call_stub call_stub;
    v_parameter_stub parameter_stub;
    v_ptu_main ptu_main;
  } V;
};

static_assert(sizeof(fe_node::V_) == 17 * sizeof(FeSlot), "the variant part is 17 slots");

// Type natures (the code of a type node).
enum FeTypeNature {
  TN_INCOMPLET = 0, TN_BOOLEAN = 1, TN_ENUMERED = 2, TN_ENUMERED_CHAR = 3, TN_CHARACTER = 4,
  TN_WIDE_CHARACTER = 5, TN_INTEGER = 6, TN_MODULAR = 7, TN_ACCESS = 8, TN_FLOAT = 9, TN_FIXED = 10,
  TN_FIXED_DIGIT = 11, TN_UNCONSTR_ARRAY = 12, TN_CONSTR_ARRAY = 13, TN_RECORD = 14, TN_ACCESS_SUBPRG = 15,
  TN_DERIVED = 16, TN_TAG_EXTENDED = 17, TN_PRIVATE = 18, TN_G_PRIVATE = 19, TN_G_LIMITED_PRIVATE = 20,
  TN_G_DERIVED = 21, TN_G_DERIVED_WITH_PRIVATE = 22, TN_G_DISCRETE = 23, TN_G_INTEGER = 24, TN_G_MODULAR = 25,
  TN_G_DIGITS = 26, TN_G_DELTA = 27, TN_G_DELTA_DIGITS = 28, TN_G_ARRAY = 29, TN_G_ACCESS = 30,
  TN_G_ACCESS_SPGM = 31, TN_ANY_FIXED = 32, TN_ANY_SCALAR = 33, TN_CLASSE = 34
};

// Flag bits of the type flag word.
enum : long {
  TF_FROM_PTU = 1L << 7, TF_IS_BOOLEAN = 1L << 12, TF_LIMITED = 1L << 13, TF_IS_PRIVATE = 1L << 14,
  TF_ABSTRACT = 1L << 15, TF_ACCESS_CONSTANT = 1L << 16, TF_PROTECTED_PROFILE = 1L << 17
};

// Flag bits of subprogram specifications.
enum : long {
  SF_FUNCTION = 1, SF_IMPLICIT = 2, SF_DERIVED = 4, SF_PRIMITIVE_TAG = 8, SF_ABSTRACT = 16, SF_PRAGMA_INLINE = 32,
  SF_BODY_SPEC = 64, SF_GENERIC_FORMAL = 128, SF_IS_PRIVATE = 1L << 10, SF_EXTERN_INTERFACE = 1L << 11,
  SF_RETURN_INCOMPLET_TYPE = 1L << 12
};

// Flag bits of calls and references.
enum : long { CF_OPERATOR_CALL = 1, CF_UNRESOLVED = 2, CF_IMPLICIT_DEREF = 4, CF_RETURN_INCOMPLET_TYPE = 8 };

// Flag bits of objects.
enum : long {
  OF_ALIASED = 1, OF_CONSTANT = 2, OF_ACCESS_OBJECT = 4, OF_OTHERS_VALUE = 8, OF_INDEX_OBJECT = 16,
  OF_PRIVATE_PART = 32
};

inline int type_nature(const fe_node* t) { return int(t->V.type.flags & 0x7f); }
inline void set_type_nature(fe_node* t, int nature) { t->V.type.flags = (t->V.type.flags & ~0x7fL) | nature; }
inline int type_origin(const fe_node* t) { return int((t->V.type.flags >> 8) & 0xf); }
inline void set_type_origin(fe_node* t, int origin) {
  t->V.type.flags = (t->V.type.flags & ~(0xfL << 8)) | (long(origin & 0xf) << 8);
}
inline bool type_flag(const fe_node* t, long bit) { return t->V.type.flags & bit; }
inline void set_type_flag(fe_node* t, long bit, bool on) {
  t->V.type.flags = on ? (t->V.type.flags | bit) : (t->V.type.flags & ~bit);
}
inline bool is_type_node(const fe_node* n) {
  return n && (n->nature == N_TYPE || n->nature == N_TYPEINC || n->nature == N_GENERIC_TYPE);
}

// The name of a nature ("N_LEXICAL" ...).
const char* fe_nature_name(int nature);
// The name of a type nature ("incomplet" ...), of an attribute kind.
const char* fe_type_nature_name(int nature);
const char* fe_attribute_kind_name(int kind);
// A new lexical node of a token at (line, column, offset) spanning `length` characters.
fe_node* node_new_lexical(fe_name* name, int token, FeFile* file, int line, int column, int offset, int length);
// A new node of a nature at the position of another (or nowhere), token-consumed.
fe_node* node_new_at(int nature, fe_name* name, const fe_node* where);
// Gives a node back to the free list (refused with a message while a scope names it).
void node_free(fe_node** node);
// Appends a node at the end of a list and returns the list; a freed or
// already listed node is an internal error.
fe_node* node_list_append(fe_node* list, fe_node* node);
// The same for the lists the grammar builds one element at a time: the head
// keeps the list's last node, so an append walks only the appended chain.
// The freed-node and chained-twice checks cover the appended chain and the
// old tail. Only for a list that no other code cuts while it grows.
fe_node* node_list_extend(fe_node* list, fe_node* node);
// The nodes the appends have stepped over so far (for the tests).
long fe_list_append_steps();
// A new node at the same position holding a copy of the record.
fe_node* node_copy(const fe_node* node);
// Copies source over target, keeping target's all-nodes links, scope link and list tail.
void node_overwrite(const fe_node* source, fe_node* target);
// Marks the nodes reachable from a list, `depth` levels past marked ones.
void node_mark(fe_node* list, int depth);
// Calls `visit` on each child list head that the marking walk follows.
void node_for_each_child(fe_node* node, void (*visit)(fe_node* child, void* data), void* data);
// Sets the parent of every node of a list.
void node_set_parent(fe_node* parent, fe_node* list);
// The signature record of a unit-like node, or null.
t_signature* fe_signature_of(fe_node* node);
// A new signature record of a unit node.
t_signature* fe_new_signature(fe_node* owner);
// A new list cell pushed in front of a list.
Cell* cell_push(Cell* list, fe_node* node);
// Converts a numeric literal token (decimal 357, based 358, script 384/385) in place.
void fe_convert_numeral(fe_node* node);
// Allocates node memory; exhaustion is an internal error.
void* fe_checked_alloc(std::size_t size);
// Ends the run as an internal error (status 9) after a line on standard error.
[[noreturn]] void fe_internal_error(const char* text);
// The number of live nodes.
long fe_node_count();
// The current generic nesting level (kept by the grammar).
int fe_generic_level();
void fe_set_generic_level(int level);
// The stack of enclosing bodies: push, pop and top.
void push_return(fe_node* node);
void pop_return(fe_node* node);
fe_node* current_return();
// The stack of enclosing loops.
void push_loop(fe_node* loop);
void pop_loop();
fe_node* current_loop();
// Stores in each unit-like node of a list (and of what it encloses) its
// expanded name with the profile of subprograms.
void fe_compute_full_names(fe_node* list);
// The end position of the last token of an expression.
FePos last_token_end(fe_node* node);

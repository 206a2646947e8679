// Types and declarations of the code under test as the C/C++ analyser
// builds them: type descriptors, their data records and list nodes,
// declarations, symbol-table entries, and the operations on them.
#pragma once

#include "analysis/cxx/cvalue.h"
#include "foundation/pint.h"

#include <cstdint>
#include <string>

struct CxxTypeDesc;
struct CxxDecl;
struct CxxSymbolTable;
struct CxxTplItem;
struct CxxUsingDirective;
struct CxxUsingDecl;
struct CxxMemberNode;
struct CxxBaseNode;
struct CxxParamNode;
struct CxxThrowNode;
struct CxxInitializerNode;
struct CxxEnumerator;

// Kinds of CxxTypeDesc; other subsystems test these numbers.
enum CxxTypeKind : int32_t {
  CXX_INTEGRAL = 0,
  CXX_FLOATING = 1,
  CXX_KIND_UNUSED = 2,
  CXX_POINTER = 3,
  CXX_ARRAY = 4,
  CXX_ENUM = 5,
  CXX_UNION = 6,
  CXX_TYPEDEF = 7,
  CXX_FUNCTION = 8,
  CXX_VOID = 9,
  CXX_CLASS = 10,
  CXX_QUALIFIER = 11,
  CXX_REFERENCE = 12,
  CXX_ELLIPSIS = 13,
  CXX_TEMPLATE = 14,
  CXX_TEMPLATE_INSTANCE = 15,
};

// Declaration flags (also the storage-word bits of a scope entry).
enum : uint32_t {
  CXX_FLAG_TYPEDEF = 0x001,
  CXX_FLAG_EXTERN = 0x002,
  CXX_FLAG_STATIC = 0x004,
  CXX_FLAG_AUTO = 0x008,
  CXX_FLAG_REGISTER = 0x010,
  CXX_FLAG_FRIEND = 0x020,
  CXX_FLAG_OVERLOAD = 0x040,
  CXX_FLAG_INLINE = 0x080,
  CXX_FLAG_VIRTUAL = 0x100,
  CXX_FLAG_EXPORT = 0x200,
  CXX_FLAG_EXPLICIT = 0x400,
  CXX_FLAG_MUTABLE = 0x800,
  // The value of a data member is its default initialiser, not a bit-field width.
  CXX_FLAG_MEMBER_INIT = 0x1000,
};

// Member access bits.
enum : int32_t {
  CXX_ACCESS_PUBLIC = 0x01,
  CXX_ACCESS_PRIVATE = 0x02,
  CXX_ACCESS_PROTECTED = 0x04,
  CXX_ACCESS_INHERITED = 0x08,
  CXX_ACCESS_BASE_FRIEND = 0x10,
  CXX_ACCESS_BASE_UNIT_FRIEND = 0x20,
};

struct CxxIntData {
  const char* name;      // unique text, e.g. "unsigned int"
  int32_t signed_size;   // size in bits, negative when signed
  int32_t is_char;
};

struct CxxFloatData {
  const char* name;
};

struct CxxPointerData {
  CxxTypeDesc* member_of;  // class of a pointer to member (not owned)
  CxxTypeDesc* target;     // owned
};

struct CxxArrayData {
  CxxTypeDesc* element;    // owned
  const char* dim_text;    // the bound as written (shared)
  CValueNode* dim_value;   // owned
};

struct CxxEnumIndex;

struct CxxEnumData {
  const char* name;
  int32_t count;
  int32_t evaluated;
  CxxEnumerator* first;
  CxxEnumerator* last;
  CxxEnumIndex* index = nullptr;  // enumerators by name, made on a lookup (owned)
};

struct CxxUnionData {
  const char* name;
  int32_t member_count;
  CxxMemberNode* first_member;
  CxxMemberNode* last_member;
  int32_t selected_member;
  int32_t unit_is_friend;
};

struct CxxTypedefData {
  const char* name;
  CxxTypeDesc* target;     // owned
};

struct CxxFunctionDetails {
  int32_t param_count;
  CxxParamNode* first_param;
  CxxParamNode* last_param;
  CxxTypeDesc* this_qualifier;   // owned
  CxxThrowNode* first_throw;
  CxxThrowNode* last_throw;
  CxxInitializerNode* first_init;
  CxxInitializerNode* last_init;
  int32_t has_body;
  const char* body_text;
};

struct CxxFunctionData {
  CxxTypeDesc* return_type;      // owned
  CxxFunctionDetails* details;   // owned, null without parameter information
};

struct CxxClassData {
  const char* name;
  int32_t member_count;
  CxxMemberNode* first_member;
  CxxMemberNode* last_member;
  CxxMemberNode* first_inherited;
  CxxMemberNode* last_inherited;
  CxxBaseNode* first_base;
  CxxBaseNode* last_base;
  int32_t unit_is_friend;
  int32_t template_relation;   // 0 plain, 1 instance, 2 specialisation, 3 type parameter
  int32_t class_key;           // 0 class, nonzero struct, 3 namespace
  CxxParamNode* first_template_param;
};

struct CxxQualifierData {
  const char* word;
  CxxTypeDesc* target;     // owned
  int32_t postfix;
  int32_t at_marked;
};

// One-word record of a reference: its target (owned).
struct CxxNameBox {
  CxxTypeDesc* target;
};

// A boxed word.
struct CxxWordBox {
  const char* word;
};

struct CxxEllipsisData {
  int32_t after_comma;
};

// Node {template item tree, next} of a template's member-definition lists.
struct CxxTplListNode {
  CxxTplItem* item;
  CxxTplListNode* next;
};

struct CxxTemplateData {
  const char* name;
  CxxParamNode* first_param;
  CxxParamNode* last_param;
  int32_t is_struct;
  char* body_text;               // owned copy
  CxxTplListNode* spec_list_a;   // out-of-class member function definitions
  CxxTplListNode* spec_list_a_last;
  CxxTplListNode* spec_list_b;   // static data member definitions
  CxxTplListNode* spec_list_b_last;
  const char* decl_file;
  int32_t decl_line;
  CxxTplItem* declaration;       // function templates only
  int32_t defined;
};

// Data of a template instance: its argument nodes.
struct CxxInstanceData {
  CxxParamNode* first;
  CxxParamNode* last;
};

// One type of the code under test.
struct CxxTypeDesc {
  int32_t kind;
  int32_t value_class;
  int32_t aux_class;
  int32_t size;
  void* data;
  int32_t scope_kind;            // 0 file scope, 1 inside `scope`
  CxxTypeDesc* scope;            // not owned
  CxxTypeDesc* next_word;        // owned
  CxxTypeDesc* origin;           // template of an instance, not owned
  int32_t busy;
  CxxUsingDirective* using_directives;
  CxxUsingDecl* using_decls;
  CxxTypeDesc* same_namespace_next;
  int32_t unnamed_namespace;

  CxxIntData* int_data() const { return static_cast<CxxIntData*>(data); }
  CxxFloatData* float_data() const { return static_cast<CxxFloatData*>(data); }
  CxxPointerData* pointer_data() const { return static_cast<CxxPointerData*>(data); }
  CxxArrayData* array_data() const { return static_cast<CxxArrayData*>(data); }
  CxxEnumData* enum_data() const { return static_cast<CxxEnumData*>(data); }
  CxxUnionData* union_data() const { return static_cast<CxxUnionData*>(data); }
  CxxTypedefData* typedef_data() const { return static_cast<CxxTypedefData*>(data); }
  CxxFunctionData* function_data() const { return static_cast<CxxFunctionData*>(data); }
  CxxClassData* class_data() const { return static_cast<CxxClassData*>(data); }
  CxxQualifierData* qualifier_data() const { return static_cast<CxxQualifierData*>(data); }
  CxxNameBox* ref_data() const { return static_cast<CxxNameBox*>(data); }
  CxxEllipsisData* ellipsis_data() const { return static_cast<CxxEllipsisData*>(data); }
  CxxTemplateData* template_data() const { return static_cast<CxxTemplateData*>(data); }
  CxxInstanceData* instance_data() const { return static_cast<CxxInstanceData*>(data); }
};

struct CxxMemberNode {
  CxxDecl* decl;
  int32_t access;
  int32_t is_access_decl;
  int32_t virtual_base;
  int32_t names_tag_only;
  CxxMemberNode* next;
  CxxMemberNode* prev;
};

struct CxxBaseNode {
  CxxTypeDesc* type;
  int32_t is_virtual;
  int32_t access;
  CxxBaseNode* prev;
  CxxBaseNode* next;
};

struct CxxParamNode {
  CxxDecl* decl;
  CxxTypeDesc* type;
  CxxParamNode* next;
  CxxParamNode* prev;
  uint8_t flag;
};

struct CxxThrowNode {
  CxxTypeDesc* type;
  CxxThrowNode* next;
  CxxThrowNode* prev;
};

struct CxxInitializerNode {
  const char* name;
  CxxParamNode* first_arg;
  CxxParamNode* last_arg;
  CxxInitializerNode* next;
  CxxInitializerNode* prev;
};

struct CxxEnumerator {
  const char* name;
  CValueNode* value;       // owned
  Pint int_value;
  int32_t value_known;
  CxxEnumerator* next;
  CxxEnumerator* prev;
};

// One declared name.
struct CxxDecl {
  const char* name;        // unique text, null for unnamed
  CxxTypeDesc* type;       // owned
  int32_t scope_kind;
  CxxTypeDesc* scope;      // not owned
  uint32_t flags;
  const char* origin;
  const char* linkage;
  CValueNode* value;       // owned
  uint8_t recorded;
};

// One entry of a symbol-table bucket.
struct CxxSymbolEntry {
  CxxDecl* decl;
  int32_t decl_order;
  int32_t def_order;
  CxxSymbolEntry* next;
  CxxSymbolEntry* prev;
  const char* index_key;          // the name under which the entry is indexed
  const CxxTypeDesc* index_scope; // the declaration scope it is grouped under
  const CxxTypeDesc* type_scope;  // for a tag, the scope its type was declared in
  uint64_t ordinal;               // order of appending, for merging the groups
};

// The ten parameter-direction words; index/2 of the first eight is the direction.
extern const char* const cxx_direction_words[10];

// --- Constructors (all other fields zero). ---
CxxTypeDesc* cxx_type_new(int32_t kind, void* data, int32_t scope_kind, CxxTypeDesc* scope);
CxxDecl* cxx_decl_new(const char* name, CxxTypeDesc* type, int32_t scope_kind, CxxTypeDesc* scope,
                      const char* origin);
CxxSymbolEntry* cxx_entry_new(CxxDecl* decl, CxxSymbolEntry* next, CxxSymbolEntry* prev);
CxxIntData* cxx_int_type_data_new(const char* name, int32_t signed_size, int32_t is_char);
CxxFloatData* cxx_float_type_data_new(const char* name);
CxxNameBox* cxx_name_box_new(CxxTypeDesc* target);
CxxWordBox* cxx_word_box_new(const char* word);
CxxEllipsisData* cxx_ellipsis_data_new(int32_t after_comma);
CxxPointerData* cxx_pointer_data_new(CxxTypeDesc* target, CxxTypeDesc* member_of);
CxxArrayData* cxx_array_data_new(CxxTypeDesc* element, const char* dim_text, CValueNode* dim_value);
CxxEnumData* cxx_enum_data_new(const char* name, int32_t count, CxxEnumerator* first,
                               CxxEnumerator* last);
CxxEnumerator* cxx_enumerator_new(const char* name, CValueNode* value, CxxEnumerator* next,
                                  CxxEnumerator* prev);
// The first enumerator of a name in an enumeration, or null.
CxxEnumerator* cxx_enum_find(CxxEnumData* data, const char* name);
// Releases an enumeration's data with its enumerators.
void cxx_enum_data_free(CxxEnumData* data);
CxxTypedefData* cxx_typedef_data_new(CxxTypeDesc* target, const char* name);
CxxFunctionData* cxx_function_data_new(CxxTypeDesc* return_type, CxxFunctionDetails* details);
CxxFunctionDetails* cxx_function_details_new(int32_t param_count, CxxParamNode* first_param,
                                             CxxParamNode* last_param, CxxTypeDesc* this_qualifier,
                                             CxxThrowNode* first_throw, CxxThrowNode* last_throw,
                                             CxxInitializerNode* first_init,
                                             CxxInitializerNode* last_init, int32_t has_body,
                                             const char* body_text);
CxxQualifierData* cxx_qualifier_data_new(const char* word);
CxxTemplateData* cxx_template_data_new(const char* name, CxxParamNode* first_param,
                                       CxxParamNode* last_param, int32_t is_struct,
                                       const char* body_text, const char* decl_file,
                                       int32_t decl_line, CxxTplItem* declaration);
CxxMemberNode* cxx_member_node_new(CxxDecl* decl, int32_t access, int32_t is_access_decl,
                                   CxxMemberNode* next, CxxMemberNode* prev);
CxxBaseNode* cxx_base_node_new(CxxTypeDesc* type, int32_t is_virtual, int32_t access,
                               CxxBaseNode* prev, CxxBaseNode* next);
CxxParamNode* cxx_param_node_new(CxxDecl* decl, CxxParamNode* next, CxxParamNode* prev);
CxxThrowNode* cxx_throw_node_new(CxxTypeDesc* type, CxxThrowNode* next, CxxThrowNode* prev);
CxxInitializerNode* cxx_initializer_node_new(const char* name, CxxParamNode* first_arg,
                                             CxxParamNode* last_arg, CxxInitializerNode* next,
                                             CxxInitializerNode* prev);
// Fills `into` (or a new record) with union data over the member list.
CxxUnionData* cxx_union_data_new(CxxUnionData* into, const char* name, CxxMemberNode* first_member);
// Fills `into` (or a new record) with class data, inherited members included.
CxxClassData* cxx_class_data_new(CxxClassData* into, const char* name, CxxMemberNode* first_member,
                                 CxxBaseNode* first_base, int32_t class_key);

// --- Composition, copy and release. ---
// Puts type `b` into the partial type `a`; messages are located at file/line.
CxxTypeDesc* CPP_compose_type(CxxTypeDesc* a, CxxTypeDesc* b, const char* file, int line);
// A copy of `src`; `deep` copies tag descriptors too (into `into` when given);
// a union or class equal to `repl_old` is replaced by `repl_new`.
CxxTypeDesc* cxx_type_clone(CxxTypeDesc* into, CxxTypeDesc* src, CxxSymbolTable* table, int deep,
                            CxxTypeDesc* repl_new, CxxTypeDesc* repl_old);
// Releases the type in `slot` as far as the three flags allow; clears the slot.
void cxx_type_free(CxxTypeDesc** slot, CxxSymbolTable* table, int contents, int typedef_contents,
                   int descriptor);
// Cuts the references to tag descriptors owned elsewhere out of a type about to be released.
void cxx_type_detach_shared(CxxTypeDesc** slot, const char* owner_name, int inner);
// Frees a declaration with its type (released without contents) and value.
void cxx_decl_free(CxxDecl* decl, CxxSymbolTable* table);
// Frees a chain of parameter nodes with their declarations and types.
void cxx_param_chain_free(CxxParamNode* first, CxxSymbolTable* table);

// --- Enumerators, classes and small predicates. ---
// Computes the values of the enumerators of `enum_type`.
void cxx_enum_evaluate(CxxTypeDesc* enum_type, const char* context_a, const char* context_b,
                       int context_c);
// 1 when a friend member declares a class, typedef or template named `name`.
int cxx_members_befriend(CxxMemberNode* first_member, const char* name);
int cxx_type_is_const(CxxTypeDesc* type);
int cxx_type_is_char_string(CxxTypeDesc* type);
// The enum, union or class under `type` when it was declared inside `cls`.
CxxTypeDesc* cxx_type_local_tag(CxxTypeDesc* type, CxxTypeDesc* cls);
// 1 when `type` leads to exactly `tag`.
int cxx_type_refers_to(CxxTypeDesc* type, CxxTypeDesc* tag);
// Types the parameters of an old-style definition from its declarations.
void cxx_apply_param_declarations(CxxParamNode* params, CxxParamNode* declarations,
                                  const char* function_name, int param_count);
// Builds the inherited-member list of a class from its bases.
void cxx_inherit_members(const char* class_name, CxxMemberNode* own_members, CxxBaseNode* first_base,
                         int virtual_path, CxxMemberNode** out_first, CxxMemberNode** out_last,
                         int levels);
// Index 0..7 of the first direction word on the type (8: none); `clear` erases it.
int cxx_param_direction(CxxTypeDesc* type, int clear);
// Follows typedef-names with data to what they name.
CxxTypeDesc* cxx_type_resolve_typedefs(CxxTypeDesc* type);
// The name in a tag's data (enum, union, class, typedef, template), or null.
const char* cxx_tag_name(const CxxTypeDesc* type);

// The target of a pointer, qualifier, typedef or reference; the element of an array.
CxxTypeDesc* cxx_type_target(const CxxTypeDesc* type);
// The type seen through typedef-names, qualifiers and references.
CxxTypeDesc* cxx_type_strip_names(CxxTypeDesc* type);

// Appends `node` to the doubly linked list held by `first` and `last`.
template <class Node> void cxx_list_append(Node*& first, Node*& last, Node* node)
{
  node->prev = last;
  node->next = nullptr;
  if (last)
    last->next = node;
  else
    first = node;
  last = node;
}

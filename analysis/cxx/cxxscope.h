// State the declaration grammar shares while one text is analysed: the
// name hash, the deferred-release lists, the declaration scope stack with
// its using lists, the template instantiation state, the saving of all of
// it around a nested analysis, and the text helpers of the grammar.
#pragma once

#include "analysis/cxx/cxxtypes.h"

#include <string>

// Scope reference passed to lookups: kind 0 file scope, 1 inside `scope`.
struct CxxScopeRef {
  int32_t kind;
  CxxTypeDesc* scope;
};

// One entry of the declaration scope stack.
struct CxxScope {
  int32_t access;          // 1 public, 2 private, 4 protected
  int32_t kind;            // 0 plain, 1 class or namespace
  CxxTypeDesc* cls;
  const char* name;
  uint32_t specifiers;     // storage-word bits of the declaration being read
  int32_t reopened;
  CxxMemberNode* members;
  CxxBaseNode* bases;
  CxxScope* enclosing;
  CxxParamNode* parameters;
};

struct CxxUsingDirective {
  CxxUsingDirective* next;
  CxxTypeDesc* ns;
};

struct CxxUsingDecl {
  CxxUsingDecl* next;
  const char* qualified;
  const char* last_name;
};

struct CxxTemplateBinding {
  const char* name;
  CxxParamNode* parameter;
  CxxParamNode* argument;
  uint8_t owned;
  CxxTemplateBinding* next;
};

struct CxxClassNameNode {
  CxxTypeDesc* cls;
  const char* name;
  CxxClassNameNode* next;
};

struct CxxBindingFrame {
  CxxClassNameNode* classes;
  const char* instance;
  CxxBindingFrame* newer;
  CxxBindingFrame* older;
};

struct CxxDeferNode {
  CxxTypeDesc* type;
  CxxDeferNode* next;
};

// Everything a nested analysis puts aside.
struct CxxSavedState {
  CxxDeferNode* defer[4];
  CxxScope* scope_top;
  CxxTemplateBinding* bindings;
  const char* current_template;
  const char* current_instance;
};

// --- Name hash. ---
// First digit: sum of the (signed) character codes mod 10; second: length mod 10.
void cxx_name_hash(const char* name, int* first, int* second);

// --- Deferred release (lists 0 to 3). ---
CxxDeferNode* cxx_defer_push(CxxTypeDesc* type, int index);
void cxx_defer_pop(int index, int free_flag, CxxSymbolTable* table);
void cxx_defer_release(int index, CxxSymbolTable* table, int free_flag);

// --- Scope stack (queries on an empty stack answer public, 0, null). ---
void cxx_scope_push(int32_t access, int mode, const char* name, CxxTypeDesc* cls, int32_t class_kind);
void cxx_scope_pop();
int cxx_scope_any();
CxxScope* cxx_scope_top();
void cxx_scope_set_access(int32_t access);
void cxx_scope_set_name(const char* name);
void cxx_scope_set_reopened(int32_t flag);
void cxx_scope_clear_specifiers();
void cxx_scope_add_specifier(uint32_t bit);
void cxx_scope_set_members(CxxMemberNode* head);
void cxx_scope_set_bases(CxxBaseNode* head);
void cxx_scope_set_params(CxxParamNode* head);
int32_t cxx_scope_access();
int32_t cxx_scope_kind();
CxxTypeDesc* cxx_scope_class();
const char* cxx_scope_name();
uint32_t cxx_scope_specifiers();
int32_t cxx_scope_reopened();
uint32_t cxx_scope_outer_specifiers();
int32_t cxx_scope_class_scope_kind();
CxxTypeDesc* cxx_scope_class_scope_class();
int32_t cxx_scope_class_outer_kind();
CxxTypeDesc* cxx_scope_class_outer_class();
// The scope of the top entry as a reference (kind and class).
CxxScopeRef cxx_scope_ref();
// True when an entry of kind 1 holds `cls`; its name (searched further down) goes to *name.
bool cxx_scope_name_of_class(const CxxTypeDesc* cls, const char** name);
CxxMemberNode* cxx_scope_members_of(const CxxTypeDesc* cls);
CxxBaseNode* cxx_scope_bases_of(const CxxTypeDesc* cls);
CxxParamNode* cxx_scope_find_param(const char* name, const char** found);
CxxTypeDesc* cxx_scope_find_by_name(const char* name, int include_top);
CxxTypeDesc* cxx_enclosing_template(const CxxTypeDesc* cls);
void cxx_scope_discard_class();

// --- Using directives and declarations. ---
void cxx_add_using_directive(CxxTypeDesc* ns);
void cxx_add_using_decl(const char* qualified, const char* last_name);
CxxUsingDirective* cxx_global_using_directives();
CxxUsingDecl* cxx_global_using_decls();
// True when the entry's declaration is visible from `scope` (null: file scope).
bool cxx_decl_visible(const CxxSymbolEntry* entry, const CxxScopeRef* scope);

// --- Template instantiation state. ---
bool cxx_bind_template_args(const char* instance, CxxParamNode* parameters, CxxParamNode* arguments,
                            CxxClassNameNode* classes, const char* file, int line);
CxxClassNameNode* cxx_collect_arg_classes(CxxParamNode* arguments);
bool cxx_lookup_template_param(const char* name, const char** text, CxxTypeDesc** type);
bool cxx_lookup_arg_class_name(const char* name, CxxTypeDesc** cls, const char** found);
bool cxx_arg_class_name_of(const CxxTypeDesc* cls, const char** found);
CxxBindingFrame* cxx_binding_frame_find(const char* instance);
bool cxx_bindings_active();
CxxParamNode* cxx_first_binding_arg();
void cxx_bindings_free();
void cxx_frame_classes_free();
void cxx_class_names_free(CxxClassNameNode* list);
void cxx_set_current_instance(const char* tpl, const char* instance);
const char* cxx_current_template();
const char* cxx_current_instance_name();

// --- Saving around a nested analysis. ---
CxxSavedState* cxx_state_save();
void cxx_state_restore(CxxSavedState* saved);

// --- Text helpers. ---
// Deepest bracket nesting cxx_skip_balanced follows before giving up with a warning.
inline constexpr int CXX_SKIP_DEPTH_LIMIT = 256;
// Where the first stop character at depth 0 stands (past it with `after`), or null.
const char* cxx_skip_balanced(const char* text, const char* stop, int after, int* line);
// Cuts the text up to the stop out (see cxx_skip_balanced); null when nothing lies between.
const char* cxx_extract_text(const char** cursor, const char* stop, int after, int* line,
                             const char* prefix, int normalise);
int cxx_strpos(const char* text, const char* word);
// 1-based position of the last occurrence of `word`, 0 when absent.
int cxx_strrpos(const char* text, const char* word);
void cxx_squeeze_blanks(const char* source, char* destination);
// Blanks and tabs normalised as the text helpers do around punctuation.
std::string cxx_normalise_blanks(const std::string& text);

// --- Location of the analysis under way. ---
struct CxxLexContext;
// The input context the analysis reads (null outside an analysis).
CxxLexContext* cxx_current_context();
void cxx_set_current_context(CxxLexContext* context);
// File name and line of the current input context (empty and 0 without one).
const char* cxx_context_file();
int cxx_context_line();
// Reports a diagnostic located at the current input context.
void cxx_report(unsigned severity, const char* code, const char* argument);
// The class of the binding frames (newest first) held under `name`, or null.
CxxTypeDesc* cxx_frame_class_by_name(const char* name, const char** found);

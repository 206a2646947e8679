// Template item trees (kept declarations of function templates and of the
// out-of-class members of class templates), template argument lists,
// generalisation of instance types, and the type utilities the grammar shares.
#pragma once

#include "analysis/cxx/cxxscope.h"
#include "analysis/cxx/cxxtypes.h"

#include <string>

// Kinds of template items.
enum CxxTplKind {
  CXX_TPL_COMPOSE = 0,
  CXX_TPL_CLASS = 1,
  CXX_TPL_STRUCT = 2,
  CXX_TPL_UNION = 3,
  CXX_TPL_ENUM = 4,
  CXX_TPL_LIST = 5,
  CXX_TPL_QUALIFY = 6,
  CXX_TPL_PARENS = 7,
  CXX_TPL_TILDE = 8,
  CXX_TPL_STAR = 9,
  CXX_TPL_AMP = 10,
  CXX_TPL_NAME = 11,
  CXX_TPL_BOUND = 12,
  CXX_TPL_INIT = 13,
  CXX_TPL_ID = 14,
  CXX_TPL_THROW = 15,
  CXX_TPL_TYPE_NAME = 16,
  CXX_TPL_STORAGE = 17,
  CXX_TPL_QUALIFIER = 18,
};

struct CxxTplItem {
  int32_t kind;
  const char* text;
  CxxTypeDesc* type;
  int32_t line;
  CxxTplItem* inner;   // owned: the following part of a composition
  CxxTplItem* next;    // owned: the operand or first part
  CxxTplItem* outer;   // not owned
};

CxxTplItem* cxx_tpl_item_new(int32_t kind, int32_t line);
CxxTplItem* cxx_tpl_item_clone(const CxxTplItem* item);
void cxx_tpl_item_free(CxxTplItem** item);
void cxx_tpl_item_text(const CxxTplItem* item, std::string& out);
CxxTplItem* cxx_tpl_item_function(CxxTplItem* item);
// A composition of `first` then `second` (kind 0 or 6).
CxxTplItem* cxx_tpl_compose(int32_t kind, CxxTplItem* first, CxxTplItem* second, int32_t line);
// A prefix item over `operand`.
CxxTplItem* cxx_tpl_prefix(int32_t kind, CxxTplItem* operand, int32_t line);

const char* cxx_instance_name(const char* template_name, CxxParamNode* arguments);
int cxx_template_args_match(CxxParamNode* arguments, CxxParamNode* parameters);
int cxx_type_uses_template_param(CxxTypeDesc* type);
void cxx_template_args_free(CxxParamNode** list);
CxxSymbolEntry* cxx_find_function_template(const char* name, CxxTplItem* item,
                                           CxxSymbolTable* table);
CxxParamNode* cxx_template_binding_find(CxxTypeDesc* type, CxxParamNode* bindings);
CxxTypeDesc* cxx_type_generalise(CxxTypeDesc* type, CxxParamNode** first, CxxParamNode** last,
                                 CxxTypeDesc* scope_class, const char* file, int line);
int cxx_friend_template_signature(const char* name, CxxTypeDesc* fn_type, CxxParamNode** bindings,
                                  CxxTplItem** tree, CxxTypeDesc* tpl, const char* file, int line);
void cxx_type_rescope(CxxTypeDesc* type, CxxScopeRef old_scope, CxxScopeRef new_scope,
                      CxxSymbolTable* table);
CxxTypeDesc* cxx_type_from_text(const char* text, CxxSymbolTable* table, const char* file, int line);
CxxSymbolEntry* cxx_lookup_in_bases(const char* name, CxxBaseNode* bases, CxxSymbolTable* table);
CxxMemberNode* cxx_base_member_find(CxxTypeDesc* cls, const char* name, CxxTypeDesc** base);
int cxx_type_compare_direction(CxxTypeDesc* declared, CxxTypeDesc* stub, int direction);
int CPP_modify_param_name(CxxTypeDesc* decl_type, CxxTypeDesc* def_type, const char* file, int line);
int cxx_same_base_type(CxxTypeDesc* a, CxxTypeDesc* b);

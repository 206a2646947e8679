// What the actions of the declaration grammar hand over when a declaration
// needs more than a record: function definitions, enumerations, classes,
// templates, their instances, and friends. Private to the analyser.
#pragma once

#include "analysis/cxx/cxxtpl.h"
#include "analysis/cxx/cxxtypes.h"

// The declaration that stands for a defined function, or null.
CxxDecl* cppana_function_definition(CxxTypeDesc** spec_slot, CxxDecl* decl, const char* body,
                                    int spec_flag);
CxxTypeDesc* cppana_enum_type(const char* name, CxxEnumerator* first, int32_t scope_kind,
                              CxxTypeDesc* scope);
// Key 0 class, 1 struct, 2 union, 3 namespace; mode 0 plain, 1 instance reference, 2 specialisation.
CxxTypeDesc* cppana_class_type(int key, const char* name, CxxBaseNode* bases, CxxMemberNode* members,
                               int mode);
void cppana_class_template(CxxParamNode* params, int is_struct, const char* name, const char* body,
                           int line);
CxxTypeDesc* cppana_function_template(CxxParamNode* params, CxxTplItem* tree, CxxTypeDesc* tpl);
void cppana_function_template_definition(CxxTypeDesc* tpl, CxxParamNode* params, CxxTplItem* tree,
                                         const char* body);
void cppana_template_static_member(CxxTplItem* tree, CxxTplItem* second);
CxxTypeDesc* cppana_class_instance(int key, const char* template_name, CxxTypeDesc* tpl,
                                   CxxParamNode* args);
void cppana_instantiate_class_template(CxxTypeDesc* tpl, int is_struct, const char* instance,
                                       CxxParamNode* args);
void cppana_function_instance(CxxTypeDesc* spec, CxxDecl* decl);
void cppana_class_friends(CxxTypeDesc* cls, const char* file, int line);
void cppana_friend_instances(CxxTypeDesc* cls, const char* file, int line);
// Removes the tags declared in a dropped template's scope and frees its descriptor.
void cppana_drop_template(CxxTypeDesc* tpl);
// When `type` is the class a class named last in the enclosing namespace,
// takes that declaration back (a member declaration naming only the class
// declares a nested class instead).
bool cppana_forget_outer_reference(CxxTypeDesc* type);

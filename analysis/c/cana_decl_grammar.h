// Semantic actions of the C declaration grammar and the lexer state they
// share with it; private to the analyser.
#pragma once

#include <string>
#include <vector>

#include "analysis/c/cana_internal.h"

// A declarator being built; paren is 1 while it was written in parentheses
// and no suffix has been applied since.
struct CanaDeclHolder {
  CanaDecl* entry;
  int paren;
};

// An abstract declarator being built.
struct CanaAbsHolder {
  CanaTypeDesc* type;
  int paren;
};

// One input context: the line counter and the source name of the text.
struct CanaInputContext {
  int line;
  std::string name;
};

// Kinds of bracket the lexer has seen opened, for typedef names used as
// member names.
enum CanaBraceKind { CANA_BRACE_BODY, CANA_BRACE_OTHER };

// The state of one declaration parse.
struct CanaDeclParse {
  const char* text = nullptr;
  const char* cursor = nullptr;
  const char* lineStart = nullptr;
  bool end = false;
  std::vector<CanaInputContext> contexts;
  std::string token;
  int lastToken = 0;
  int beforeLastToken = 0;
  std::vector<CanaBraceKind> braces;
  std::vector<int> parens;
  bool eofReported = false;
  int storage = 0;
  const char* initValue = nullptr;
  const char* dimText = nullptr;
  const char* body = nullptr;
  int initLine = 0;
  int mode = 0;
  const char* owner = nullptr;
  CanaSymbolTable* table = nullptr;
};

// The parse in progress.
CanaDeclParse& cana_decl_state();
CanaInputContext& cana_decl_context();

int cana_decl_parse();
void cana_decl_error(const char* message);
// Raw text from the cursor to a stop at bracket level zero (cursor left on
// the stop); null after reporting when the text ends first.
const char* cana_decl_capture(const char* stops, bool* empty);

// Grammar actions.
// A raw-text capture must start right after the token before it: a
// lookahead token already read would be lost to it.
void act_capture_guard(bool noLookahead);
void act_external(CanaLink* chain);
void act_clear_body();
CanaLink* act_function_definition(CanaTypeDesc* specs, CanaDecl* decl, CanaParam* oldStyle);
void act_capture_body();
CanaParam* act_old_style(CanaTypeDesc* specs, CanaParam* declarators, int storage);
CanaParam* act_join_params(CanaParam* a, CanaParam* b);
CanaParam* act_param_list(CanaParam* list, CanaDecl* entry);
CanaLink* act_declaration(CanaTypeDesc* specs, CanaLink* chain);
CanaLink* act_discard_specifiers(CanaTypeDesc* specs, CanaTypeDesc* pointer);
CanaTypeDesc* act_storage(int storage, CanaTypeDesc* specs);
CanaTypeDesc* act_compose(CanaTypeDesc* first, CanaTypeDesc* second);
CanaLink* act_init_list(CanaLink* list, CanaDecl* entry);
CanaDecl* act_initialiser(CanaDecl* entry);
void act_skip_paren();
CanaTypeDesc* act_typedef_word(CanaLink* typedefNode);
CanaTypeDesc* act_qualifier(const char* word, int placed);
CanaTypeDesc* act_basic(int token);
CanaTypeDesc* act_discard_type(CanaTypeDesc* type);
const char* act_word(const char* spelling);
CanaTypeDesc* act_struct(int isStruct, const char* tag, CanaMember* members);
const char* act_typedef_tag(CanaLink* typedefNode);
CanaMember* act_join_members(CanaMember* a, CanaMember* b);
CanaMember* act_members(CanaTypeDesc* specs, CanaMember* members);
CanaMember* act_anonymous_member(CanaTypeDesc* specs);
CanaMember* act_member(CanaDecl* entry);
CanaMember* act_member_list(CanaMember* list, CanaMember* member);
void act_skip_width();
CanaMember* act_bitfield(CanaDecl* entry);
CanaDecl* act_member_pointer(CanaDecl* entry);
CanaDecl* act_member_name(CanaLink* typedefNode);
CanaDecl* act_member_array(CanaDecl* entry);
CanaTypeDesc* act_enum(const char* tag, CanaEnumerator* list, int braced);
CanaEnumerator* act_enumerator_list(CanaEnumerator* list, CanaEnumerator* e);
CanaEnumerator* act_enumerator(const char* name, int valued);
CanaDecl* act_unwrap(CanaDeclHolder* holder);
CanaDecl* act_pointer_declarator(CanaTypeDesc* pointer, CanaDeclHolder* holder);
CanaDeclHolder* act_name(const char* name);
CanaDeclHolder* act_paren(CanaDecl* entry, CanaTypeDesc* dropped);
CanaDeclHolder* act_array_suffix(CanaDeclHolder* holder);
CanaDeclHolder* act_function_suffix(CanaDeclHolder* holder, CanaParam* params);
CanaTypeDesc* act_pointer(CanaTypeDesc* qualifiers, CanaTypeDesc* inner);
CanaParam* act_ellipsis(CanaParam* list);
CanaParam* act_identifier(CanaParam* list, const char* name);
CanaParam* act_parameter(CanaTypeDesc* specs, CanaDecl* entry, int storage);
CanaParam* act_abstract_parameter(CanaTypeDesc* type, int storage);
CanaTypeDesc* act_type_name(CanaTypeDesc* specs, CanaTypeDesc* abstractType);
CanaTypeDesc* act_abstract_unwrap(CanaAbsHolder* holder);
CanaTypeDesc* act_abstract_pointer(CanaTypeDesc* pointer, CanaAbsHolder* holder);
CanaAbsHolder* act_abstract_paren(CanaTypeDesc* type);
CanaAbsHolder* act_abstract_array(CanaAbsHolder* holder);
CanaAbsHolder* act_abstract_function(CanaAbsHolder* holder, CanaParam* params);
void act_capture_dimension(bool raw);
void act_capture_init();
void act_capture_enum_value();
void act_free_holder(CanaDeclHolder* holder);
void act_free_abstract(CanaAbsHolder* holder);
void act_free_links(CanaLink* chain);
void act_free_members(CanaMember* chain);
void act_free_params(CanaParam* chain);
void act_free_enumerators(CanaEnumerator* chain);
void act_free_decl(CanaDecl* entry);

// Shared state of the test-data description scanner, parser and the
// actions they call (private to the reader).
#pragma once

#include "reports/unittest-ada/ddt.h"

namespace postproada {

struct DdtParse {
  DdtDescription* d = nullptr;
  fe_name* signature = nullptr;
  void* scanner = nullptr;
  int line = 1;
  std::string last_token;     // text of the last token read
  bool any_token = false;
  std::optional<DdtError> error;
};

// Scanner entry: the next token, its node in *value (0 at the end).
int ddt_scan(DdtNode** value, DdtParse& p);

// Actions of the grammar.
DdtNode* ddt_token(DdtParse& p, const char* text, std::size_t length);
DdtNode* ddt_new(DdtParse& p, DdtKind kind);
DdtNode* ddt_append(DdtNode* list, DdtNode* node);
bool ddt_header(DdtParse& p, DdtNode* key, DdtNode* types, DdtNode* variants);
void ddt_set_result_key(DdtParse& p, DdtNode* key);
bool ddt_define_type(DdtParse& p, DdtNode* number, DdtNode* name, DdtNode* definition);
bool ddt_define_variant(DdtParse& p, DdtNode* number, DdtNode* list);
bool ddt_check_type_number(DdtParse& p, int number);
DdtNode* ddt_make_kind(DdtNode* node, DdtKind kind);
DdtNode* ddt_make_private(DdtParse& p);
DdtNode* ddt_make_access(DdtParse& p, DdtNode* number);
DdtNode* ddt_make_derived(DdtParse& p, DdtNode* number);
DdtNode* ddt_make_integer(DdtParse& p, DdtNode* keyword, DdtNode* low, DdtNode* high);
DdtNode* ddt_make_enumeration(DdtParse& p, DdtNode* first, DdtNode* last, DdtNode* literals);
DdtNode* ddt_make_record(DdtNode* keyword, DdtNode* tagged, DdtNode* elements);
DdtNode* ddt_make_array(DdtParse& p, DdtNode* indexes, DdtNode* element);
DdtNode* ddt_make_component(DdtParse& p, DdtNode* number, DdtNode* name);
DdtNode* ddt_flag(DdtParse& p, DdtNode* number);
DdtNode* ddt_association(DdtParse& p, DdtNode* choices, DdtNode* target, DdtNode* nested);
DdtNode* ddt_choice_ident(DdtParse& p, DdtNode* ident);
DdtNode* ddt_choice_number(DdtNode* number);
DdtNode* ddt_choice_range(DdtNode* low, DdtNode* high);
void ddt_syntax_error(DdtParse& p);
void ddt_fail(DdtParse& p, const char* code, std::string argument);

// The leading integer of a token's text, as strtol reads it (saturated).
int ddt_leading_integer(const DdtNode* node);

}  // namespace postproada

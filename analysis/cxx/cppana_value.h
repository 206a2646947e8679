// The semantic value of the declaration grammar and the shared state its
// actions read; private to the analyser.
#pragma once

#include "analysis/cxx/cxxscope.h"
#include "analysis/cxx/cxxtpl.h"
#include "analysis/cxx/cxxtypes.h"

#include <cstdint>

union CppanaWord {
  void* ptr;
  const char* text;
  CxxTypeDesc* type;
  CxxDecl* decl;
  CxxSymbolEntry* entry;
  CxxMemberNode* member;
  CxxParamNode* param;
  CxxBaseNode* base;
  CxxThrowNode* thr;
  CxxInitializerNode* init;
  CxxEnumerator* enumerator;
  CValueNode* value;
  CxxTplItem* item;
  intptr_t num;
};

// Four words: the main value, then what the symbol's kind puts there (the
// lexer: the type a name denotes and whether it was found declared). Chains
// keep their last node in word 3.
struct CppanaValue {
  CppanaWord w[4];
};

// The token the lexer delivers next (0 at the end); fills *value for names
// and literals.
int cppana_next_token(CppanaValue* value);
// The text of the token the lexer read last.
const char* cppana_token_text();
// The grammar's error routine (SYNTAXERR quoting the line, or UNEXP_EOF).
void cppana_error(const char* message);
// Tells the lexer the type that qualifies the name after the next "::".
void cppana_set_name_type(CxxTypeDesc* type);
// Classifies an identifier: its token and value.
int cppana_classify_name(const char* text, CppanaValue* value);
// Handles a "#" line met in the analysed text; true when it set the line number.
bool cppana_directive_line(const char* line, const char* end);
// The cursor of the lexer and the line counter of its input context, which
// the actions that cut text out advance.
const char** cppana_cursor();
int* cppana_line_counter();

// The parser (generated): 0 accepted, 1 abandoned.
int cppana_parse();

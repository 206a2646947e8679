// Shared state of the supervisor script's scanner and parser.
#pragma once

#include "systest/supervisor/syntax.h"

#include <string>

namespace spv {

// The semantic value of every token and nonterminal.
struct Value {
  Node* node;
  const char* text;  // token text (stored in the program)
  int line;
};

// What the grammar actions call.
Node* make_node(int kind, Node* a = nullptr, Node* b = nullptr, Node* c = nullptr, const char* text = nullptr,
                int line = 0);
// Reports the syntax error of the token last read and counts it.
void report_syntax_error();

// The scanner's side.
int next_token(Value* value);  // the token stream the parser reads
bool scanner_open(Program& program, const std::string& file_name);
void scanner_close();
Program& current_program();

}  // namespace spv

#define SPV_YYSTYPE spv::Value

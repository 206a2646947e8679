// Actions of the generated C scanner, implemented by the lexer module.
// Each returns a token code, or 0 when the lexeme yields no token.
#pragma once

#include <cstddef>

void lex_rule_blanks(std::size_t length);
void lex_rule_newline();
int lex_rule_directive(const char* text, std::size_t length);
void lex_rule_comment(const char* text, std::size_t length, bool terminated);
int lex_rule_punct(int code, std::size_t length);
int lex_rule_identifier(const char* text, std::size_t length);
int lex_rule_literal(const char* text, std::size_t length, int code);
int lex_rule_constant(const char* text, std::size_t length, int code);
int lex_rule_lone_quote(char quote);
int lex_rule_other(char c);

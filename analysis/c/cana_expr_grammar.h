// Semantic actions of the test-value grammar and the state of the parse
// in progress; private to the analyser.
#pragma once

#include <string>

#include "analysis/c/cana_expr.h"
#include "analysis/c/cana_internal.h"

// The state of one expression parse.
struct CanaExprParse {
  const char* textStart = nullptr;
  const char* cursor = nullptr;
  int lastChar = ' ';
  std::string token;
  const char* file = nullptr;
  int line = 0;
  CanaExprNode* result = nullptr;
  bool tooDeep = false;
};

CanaExprParse& cana_expr_state();
int cana_expr_parse();
void cana_expr_error(const char* message);

// Grammar actions; each takes ownership of the nodes it is given.
void ex_result(CanaExprNode* node);
CanaExprNode* ex_list(CanaExprNode* element);
CanaExprNode* ex_list_append(CanaExprNode* list, CanaExprNode* element);
CanaExprNode* ex_designated(CanaExprNode* designator, CanaExprNode* end, CanaExprNode* value);
CanaExprNode* ex_reject(const char* code, CanaExprNode* a, CanaExprNode* b);
CanaExprNode* ex_bracket_range(CanaExprNode* low, CanaExprNode* high);
CanaExprNode* ex_conditional(CanaExprNode* condition, CanaExprNode* then, CanaExprNode* otherwise);
CanaExprNode* ex_binary(int op, CanaExprNode* left, CanaExprNode* right);
CanaExprNode* ex_unary(int op, CanaExprNode* operand);
CanaExprNode* ex_unary_node(int op, CanaExprNode* operand);
CanaExprNode* ex_wrap(int kind, CanaExprNode* operand);
CanaExprNode* ex_cast(CanaExprNode* typeName, CanaExprNode* operand);
CanaExprNode* ex_sizeof(CanaExprNode* operand);
CanaExprNode* ex_sizeof_type(CanaExprNode* sizeofWord, CanaExprNode* typeName);
CanaExprNode* ex_pair(int kind, CanaExprNode* a, CanaExprNode* b);
CanaExprNode* ex_slice(CanaExprNode* array, CanaExprNode* low, CanaExprNode* high);
CanaExprNode* ex_call(CanaExprNode* function, CanaExprNode* arguments);
CanaExprNode* ex_arguments(CanaExprNode* list, CanaExprNode* argument);
CanaExprNode* ex_member(CanaExprNode* object, CanaExprNode* member, int arrow);
CanaExprNode* ex_parenthesised(CanaExprNode* inner);
CanaExprNode* ex_strings(CanaExprNode* first, CanaExprNode* second);

// Folds a binary operator over two constants; null when they do not fold.
CanaExprNode* cana_fold_binary(int op, const CanaExprNode* left, const CanaExprNode* right);

// The keyword table shared by the declaration and expression lexers.
#pragma once

#include <cstddef>

// A keyword spelling and its expression-lexer code.
struct CanaKeyword {
  const char* spelling;
  int code;
};

// Keyword codes of the expression lexer (the declaration lexer maps them).
enum CanaKeywordCode {
  KW_SIZEOF = 260, KW_TYPEDEF = 297, KW_EXTERN = 298, KW_STATIC = 299, KW_AUTO = 300, KW_REGISTER = 301,
  KW_ASM = 302, KW_ATTRIBUTE = 303, KW_TYPEOF = 304, KW_ALIGNOF = 305, KW_INLINE = 306, KW_CHAR = 307,
  KW_SHORT = 308, KW_INT = 309, KW_LONG = 310, KW_SIGNED = 311, KW_UNSIGNED = 312, KW_FLOAT = 313,
  KW_DOUBLE = 314, KW_CONST = 315, KW_VOLATILE = 316, KW_VOID = 317, KW_STRUCT = 318, KW_UNION = 319,
  KW_ENUM = 320, KW_CASE = 323, KW_RETURN = 334
};

// The keyword spelled by text[0..length), or null; only lengths 2 to 13 can match.
const CanaKeyword* cana_keyword_lookup(const char* text, size_t length);

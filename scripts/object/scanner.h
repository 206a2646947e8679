// The hand-written scanner of object-test scripts: words, keywords and
// marks, quoted strings, parenthesised native expressions, COMMENT texts,
// documentation comments and native code fragments, each one token.
#pragma once

#include <cstdint>
#include <string>

#include "scripts/object/form.h"
#include "scripts/object/utils.h"

// Results of the scanner besides 0 and -1.
enum : int { SCAN_EOF = -99 };

// Codes that scan_word gives words that scan_next_token turns into others.
enum : int {
  KW_CPP = 1421,
  KW_JAVA = 1422,
  KW_COMMENT = 1403,
  KW_SINGLE = 1439,
  KW_TEST = 9600,
  KW_SUITE = 9602,
  KW_CASE = 9603,
  KW_EXCEPTION = 9604,
  KW_METHOD = 9605,
  KW_ON = 9607,
  KW_ERROR = 9609,
};

// Where a token stands: its first and last line and column.
struct TokenLocation {
  uint32_t first_line = 0;
  uint32_t last_line = 0;
  uint32_t first_column = 0;
  uint32_t last_column = 0;
};

// Language of a native fragment.
enum class NativeLanguage { neutral, cpp, java };

// The next token of the stream: 0 with `text` and `code`, SCAN_EOF at the
// end of the input, -1 after a reported error.
int scan_next_token(ScriptStream& stream, const char* file, FiText& text, int& code,
                    TokenLocation& location, uint32_t& line, uint32_t& column);
// One raw byte: 0, or SCAN_EOF at the end (the counters are not touched).
int scan_getc(ScriptStream& stream, unsigned char& byte);
// Reads a comment whose opening slash was just consumed: TK_COMMENT_BLOCK
// (documentation), TK_LINE_COMMENT or TK_BLOCK_COMMENT; 0 or -1.
int scan_comment(ScriptStream& stream, const char* file, uint32_t& line, FiText& text, int& code,
                 TokenLocation& location, uint32_t& column);
// Delivers the bytes between two offsets as one TK_SIGNATURE token, blanks
// trimmed at both ends; 0 or -1.
int scan_signature(ScriptStream& stream, const char* file, FiText& text, TokenLocation& location,
                   uint32_t& line, uint32_t& column, size_t start_offset, uint32_t start_line,
                   size_t end_offset, uint32_t end_line);
// One word, mark or documentation comment (no pairs, no readers): as scan_next_token.
int scan_word(ScriptStream& stream, const char* file, FiText& text, int& code,
              TokenLocation& location, uint32_t& line, uint32_t& column);
// The code scan_word gives a word: a keyword's code, else TK_IDENT.
int scan_keyword_code(const std::string& word);
// Whether `byte` is a word character (ASCII letter or digit, "_" or "+").
bool scan_is_word_char(unsigned char byte);

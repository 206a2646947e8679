// The scanner of object-test scripts. It keeps no state between calls: the
// stream position and the caller's line and column counters say it all.
#include "scripts/object/scanner.h"

#include <cstring>
#include <string_view>

#include "scripts/object/errors.h"

namespace {

struct Keyword {
  std::string_view word;  // upper case
  int code;
};

const Keyword kKeywords[] = {
    {"INCLUDE", TK_INCLUDE},   {"C++", KW_CPP},           {"JAVA", KW_JAVA},
    {"TEST", KW_TEST},         {"SINGLE", KW_SINGLE},     {"CLASS", TK_CLASS},
    {"SUITE", KW_SUITE},       {"CASE", KW_CASE},         {"RUN", TK_RUN},
    {"CHECK", TK_CHECK},       {"EXCEPTION", KW_EXCEPTION}, {"PROPERTY", TK_PROPERTY},
    {"STATE", TK_STATE},       {"STUB", TK_STUB},         {"METHOD", KW_METHOD},
    {"TRANSITION", TK_TRANSITION}, {"TO", TK_TO},         {"ON", KW_ON},
    {"ERROR", KW_ERROR},       {"PRINT", TK_PRINT},       {"BYPASS", TK_BYPASS},
    {"CALL", TK_CALL},         {"COMMENT", KW_COMMENT},   {"CONTINUE", TK_CONTINUE},
    {"ENSURE", TK_ENSURE},     {"EPILOGUE", TK_EPILOGUE}, {"EXIT", TK_EXIT},
    {"INVARIANT", TK_INVARIANT}, {"PROC", TK_PROC},       {"PROLOGUE", TK_PROLOGUE},
    {"REQUIRE", TK_REQUIRE},   {"WRAP", TK_WRAP},
};

// The code of a one-byte mark, or 0.
int mark_code(unsigned char c) {
  switch (c) {
    case '{': return TK_LBRACE;
    case '}': return TK_RBRACE;
    case '(': return TK_LPAREN;
    case ')': return TK_RPAREN;
    case ':': return TK_COLON;
    case ',': return TK_COMMA;
    case '*': return TK_STAR;
    case ';': return TK_SEMICOLON;
    case '#': return TK_HASH;
    case '.': return TK_DOT;
    case '"': return TK_QUOTE;
    case '[': return TK_LBRACKET;
    case ']': return TK_RBRACKET;
    case '<': return TK_LESS;
    case '>': return TK_GREATER;
    case '%': return TK_PERCENT;
    case '?': return TK_QUESTION;
    case '-': return TK_MINUS;
    case '^': return TK_CARET;
    case '&': return TK_AMPERSAND;
    case '|': return TK_BAR;
    case '~': return TK_TILDE;
    case '!': return TK_EXCLAIM;
    case '=': return TK_EQUAL;
    case '\\': return TK_BACKSLASH;
    case '`': return TK_BACKQUOTE;
    case '\'': return TK_APOSTROPHE;
    default: return 0;
  }
}

// The pair code of a first word and a second word, or 0.
int pair_code(int first, int second) {
  switch (first) {
    case KW_TEST:
      return second == TK_CLASS ? TK_TEST_CLASS
             : second == KW_SUITE ? TK_TEST_SUITE
             : second == KW_CASE  ? TK_TEST_CASE
                                  : 0;
    case TK_CHECK:
      return second == KW_EXCEPTION  ? TK_CHECK_EXCEPTION
             : second == TK_PROPERTY ? TK_CHECK_PROPERTY
             : second == TK_STUB     ? TK_CHECK_STUB
             : second == KW_METHOD   ? TK_CHECK_METHOD
                                     : 0;
    case KW_ON: return second == KW_ERROR ? TK_ON_ERROR : 0;
    case KW_SINGLE: return second == TK_CLASS ? TK_SINGLE_CLASS : 0;
    default: return 0;
  }
}

// One byte, or -1 at the end of the input.
int read_byte(ScriptStream& s) {
  if (s.pos >= s.bytes.size()) return -1;
  return static_cast<unsigned char>(s.bytes[s.pos++]);
}

// Gives back the byte read at `offset`.
void give_back(ScriptStream& s, size_t offset, uint32_t& column) {
  s.pos = offset;
  --column;
}

// Keeps a byte of a text that turns line breaks into blanks.
void keep_blanked(std::string& buffer, int c) {
  buffer.push_back(c == '\n' || c == '\r' ? ' ' : char(c));
}

std::string byte_text(int c) { return std::string(1, char(c)); }

// Keeps the bytes up to the end of the line (whose break is given back) or
// of the input, carriage returns as blanks.
void read_rest_of_line(ScriptStream& s, std::string& buffer, uint32_t& column) {
  for (;;) {
    const size_t offset = s.pos;
    const int c = read_byte(s);
    if (c < 0) return;
    ++column;
    if (c == '\n') {
      give_back(s, offset, column);
      return;
    }
    keep_blanked(buffer, c);
  }
}

// Keeps the bytes of a closed text up to `last`, or with `before` up to a
// `last` right after a kept `before` (which is then removed). Line breaks
// are counted and kept, as blanks unless `keep_breaks`. 0, or -1 after
// message 10 naming `closing` at the end of the input.
int read_closed_text(ScriptStream& s, const char* file, std::string& buffer, uint32_t& line,
                     uint32_t& column, int before, int last, const char* closing, bool keep_breaks) {
  bool before_kept = false;
  for (;;) {
    const int c = read_byte(s);
    if (c < 0) {
      ot_report(10, file, line, closing, "EOF");
      return -1;
    }
    ++column;
    if (c == last && (before < 0 || before_kept)) {
      if (before >= 0) buffer.pop_back();
      return 0;
    }
    if (c == '\n') {
      ++line;
      column = 1;
    }
    if (c == '\n' && keep_breaks)
      buffer.push_back('\n');
    else
      keep_blanked(buffer, c);
    before_kept = c == before;
  }
}

// Finishes a token: pools its text and sets its end.
int make_token(std::string_view buffer, FiText& text, int& code, int value,
               TokenLocation& location, uint32_t line, uint32_t column) {
  text = text_pool_intern(buffer);
  code = value;
  location.last_line = line;
  location.last_column = column - 1;
  return 0;
}

int scan_string(ScriptStream& s, const char* file, FiText& text, int& code,
                TokenLocation& location, uint32_t& line, uint32_t& column) {
  std::string buffer;
  bool escape = false;
  for (;;) {
    const size_t offset = s.pos;
    const int c = read_byte(s);
    if (c < 0) {
      ot_report(10, file, line, "\"", "EOF");
      return -1;
    }
    ++column;
    if (c == '\n') {
      give_back(s, offset, column);
      ot_report(10, file, line, "\"", "RETURN");
      return -1;
    }
    if (escape) {
      escape = false;
    } else if (c == '\\') {
      escape = true;
    } else if (c == '"') {
      return make_token(buffer, text, code, TK_STRING, location, line, column);
    }
    keep_blanked(buffer, c);
  }
}

int scan_dot(ScriptStream& s, FiText& text, int& code, TokenLocation& location, uint32_t& line,
             uint32_t& column) {
  const size_t behind_first = s.pos;
  const uint32_t column_behind_first = column;
  for (int dots = 1;;) {
    if (s.pos < s.bytes.size() && s.bytes[s.pos] == '.') {
      ++s.pos;
      ++column;
      if (++dots == 3) return make_token("...", text, code, TK_ELLIPSIS, location, line, column);
      continue;
    }
    break;
  }
  s.pos = behind_first;
  column = column_behind_first;
  return make_token(".", text, code, TK_DOT, location, line, column);
}

int scan_colon(ScriptStream& s, FiText& text, int& code, TokenLocation& location, uint32_t& line,
               uint32_t& column) {
  if (s.pos < s.bytes.size() && s.bytes[s.pos] == ':') {
    ++s.pos;
    ++column;
    return make_token("::", text, code, TK_SCOPE, location, line, column);
  }
  return make_token(":", text, code, TK_COLON, location, line, column);
}

int scan_native_expression(ScriptStream& s, const char* file, FiText& text, int& code,
                           TokenLocation& location, uint32_t& line, uint32_t& column) {
  std::string buffer;
  long depth = 1, doubles = 0, singles = 0;
  bool escape = false;
  for (;;) {
    const int c = read_byte(s);
    if (c < 0) {
      ot_report(10, file, line, ")", "EOF");
      return -1;
    }
    ++column;
    if (c == '\n') {
      ++line;
      column = 1;
    }
    if (escape) {
      escape = false;
    } else if (c == '\\') {
      escape = true;
    } else if (c == '"' && singles % 2 == 0) {
      ++doubles;
    } else if (c == '\'' && doubles % 2 == 0) {
      ++singles;
    } else if (doubles % 2 == 0 && singles % 2 == 0) {
      if (c == '(')
        ++depth;
      else if (c == ')' && --depth == 0)
        break;
    }
    keep_blanked(buffer, c);
  }
  if (text_is_blank(buffer)) ot_report(13, file, line);
  return make_token(buffer, text, code, TK_NATIVE_EXPR, location, line, column);
}

int scan_comment_text(ScriptStream& s, const char* file, FiText& text, int& code,
                      TokenLocation& location, uint32_t& line, uint32_t& column) {
  std::string buffer;
  int c;
  size_t offset;
  for (;;) {
    offset = s.pos;
    c = read_byte(s);
    if (c < 0) return make_token(buffer, text, code, TK_COMMENT_LINE, location, line, column);
    ++column;
    if (c != ' ' && c != '\t' && c != '\r') break;
  }
  if (c == '{') {
    if (read_closed_text(s, file, buffer, line, column, -1, '}', "}", false) != 0) return -1;
    return make_token(buffer, text, code, TK_COMMENT_BLOCK, location, line, column);
  }
  give_back(s, offset, column);
  read_rest_of_line(s, buffer, column);
  return make_token(buffer, text, code, TK_COMMENT_LINE, location, line, column);
}

int scan_native_fragment(ScriptStream& s, const char* file, FiText& text, int& code,
                         TokenLocation& location, uint32_t& line, uint32_t& column,
                         NativeLanguage language) {
  const char* word = language == NativeLanguage::cpp ? "c++" : "java";
  size_t offset;
  int c;
  if (language != NativeLanguage::neutral) {
    offset = s.pos;
    c = read_byte(s);
    const std::string with_hash = std::string(word) + "#";
    const std::string with_brace = with_hash + "{";
    if (c < 0) {
      ot_report(11, file, line, with_hash, with_brace, "EOF");
      return -1;
    }
    ++column;
    if (c == '\n') {
      give_back(s, offset, column);
      ot_report(11, file, line, with_hash, with_brace, "RETURN");
      return -1;
    }
    if (c != '#') {
      ot_report(11, file, line, with_hash, with_brace, byte_text(c));
      return -1;
    }
  }
  const int line_code = language == NativeLanguage::neutral ? TK_NATIVE_LINE
                        : language == NativeLanguage::cpp   ? TK_CPP_LINE
                                                            : TK_JAVA_LINE;
  std::string buffer;
  offset = s.pos;
  c = read_byte(s);
  if (c < 0) {
    if (language == NativeLanguage::neutral) {
      ot_report(11, file, line, "#", "#{", "EOF");
      return -1;
    }
    return make_token(buffer, text, code, line_code, location, line, column);
  }
  ++column;
  if (c == '{') {
    if (read_closed_text(s, file, buffer, line, column, '}', '#', "}#", true) != 0) return -1;
    return make_token(buffer, text, code, line_code + 1, location, line, column);
  }
  give_back(s, offset, column);
  read_rest_of_line(s, buffer, column);
  return make_token(buffer, text, code, line_code, location, line, column);
}

}  // namespace

bool scan_is_word_char(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '+';
}

int scan_keyword_code(const std::string& word) {
  const size_t length = word.size();
  if (length < 2 || length > 10) return TK_IDENT;
  char upper[11];
  for (size_t i = 0; i < length; ++i) upper[i] = ascii_upper(word[i]);
  for (const Keyword& keyword : kKeywords)
    if (keyword.word.size() == length && keyword.word[0] == upper[0] &&
        std::memcmp(keyword.word.data(), upper, length) == 0)
      return keyword.code;
  return TK_IDENT;
}

int scan_getc(ScriptStream& stream, unsigned char& byte) {
  const int c = read_byte(stream);
  if (c < 0) return SCAN_EOF;
  byte = static_cast<unsigned char>(c);
  return 0;
}

int scan_comment(ScriptStream& s, const char* file, uint32_t& line, FiText& text, int& code,
                 TokenLocation& location, uint32_t& column) {
  size_t offset = s.pos;
  int c = read_byte(s);
  if (c < 0) {
    ot_report(12, file, line, "//", "/*", "/**", "EOF");
    return -1;
  }
  ++column;
  std::string buffer;
  if (c == '/') {
    read_rest_of_line(s, buffer, column);
    return make_token(buffer, text, code, TK_LINE_COMMENT, location, line, column);
  }
  if (c != '*') {
    if (c == '\n') {
      give_back(s, offset, column);
      ot_report(12, file, line, "//", "/*", "/**", "RETURN");
    } else {
      ot_report(12, file, line, "//", "/*", "/**", byte_text(c));
    }
    return -1;
  }
  int kind = TK_BLOCK_COMMENT;
  if (s.pos < s.bytes.size() && s.bytes[s.pos] == '*') {
    ++s.pos;
    ++column;
    kind = TK_COMMENT_BLOCK;
  }
  if (read_closed_text(s, file, buffer, line, column, '*', '/', "*/", false) != 0) return -1;
  return make_token(buffer, text, code, kind, location, line, column);
}

int scan_word(ScriptStream& s, const char* file, FiText& text, int& code, TokenLocation& location,
              uint32_t& line, uint32_t& column) {
  std::string buffer;
  for (;;) {
    const size_t offset = s.pos;
    const int c = read_byte(s);
    if (c < 0) {
      if (buffer.empty()) return SCAN_EOF;
      break;
    }
    ++column;
    if (c == '\n') {
      if (buffer.empty()) {
        ++line;
        column = 1;
        continue;
      }
      give_back(s, offset, column);
      break;
    }
    if (c == ' ' || c == '\t' || c == '\r') {
      if (buffer.empty()) continue;
      give_back(s, offset, column);
      break;
    }
    if (buffer.empty()) {
      location.first_line = line;
      location.first_column = column - 1;
    }
    if (scan_is_word_char(static_cast<unsigned char>(c))) {
      buffer.push_back(char(c));
      continue;
    }
    if (!buffer.empty()) {
      give_back(s, offset, column);
      break;
    }
    if (int mark = mark_code(static_cast<unsigned char>(c)))
      return make_token(byte_text(c), text, code, mark, location, line, column);
    if (c == '/') {
      const int rc = scan_comment(s, file, line, text, code, location, column);
      if (rc != 0) return rc;
      if (code == TK_COMMENT_BLOCK) return 0;
      continue;
    }
    ot_report(9, file, line, byte_text(c));
    return -1;
  }
  return make_token(buffer, text, code, scan_keyword_code(buffer), location, line, column);
}

int scan_next_token(ScriptStream& s, const char* file, FiText& text, int& code,
                    TokenLocation& location, uint32_t& line, uint32_t& column) {
  int rc = scan_word(s, file, text, code, location, line, column);
  if (rc != 0) return rc;
  if (code == KW_TEST || code == TK_CHECK || code == KW_ON || code == KW_SINGLE) {
    const size_t offset = s.pos;
    const uint32_t noted_line = line, noted_column = column;
    TokenLocation scratch;
    FiText second = nullptr;
    int second_code = 0;
    if (scan_word(s, file, second, second_code, scratch, line, column) == 0) {
      if (int pair = pair_code(code, second_code)) {
        text = text_pool_intern(*text + " " + *second);
        code = pair;
        location.last_line = scratch.last_line;
        location.last_column = scratch.last_column;
        return 0;
      }
      s.pos = offset;
      line = noted_line;
      column = noted_column;
    }
  }
  switch (code) {
    case KW_TEST: case KW_SUITE: case KW_CASE: case KW_EXCEPTION: case KW_METHOD: case KW_ON:
    case KW_ERROR: case KW_SINGLE:
      code = TK_IDENT;
      return 0;
    case TK_QUOTE: return scan_string(s, file, text, code, location, line, column);
    case TK_DOT: return scan_dot(s, text, code, location, line, column);
    case TK_COLON: return scan_colon(s, text, code, location, line, column);
    case TK_LPAREN: return scan_native_expression(s, file, text, code, location, line, column);
    case KW_COMMENT: return scan_comment_text(s, file, text, code, location, line, column);
    case TK_HASH:
      return scan_native_fragment(s, file, text, code, location, line, column,
                                  NativeLanguage::neutral);
    case KW_CPP:
      return scan_native_fragment(s, file, text, code, location, line, column,
                                  NativeLanguage::cpp);
    case KW_JAVA:
      return scan_native_fragment(s, file, text, code, location, line, column,
                                  NativeLanguage::java);
    default: return 0;
  }
}

int scan_signature(ScriptStream& s, const char* file, FiText& text, TokenLocation& location,
                   uint32_t& line, uint32_t& column, size_t start_offset, uint32_t start_line,
                   size_t end_offset, uint32_t end_line) {
  line = end_line;
  if (start_offset > s.bytes.size() || end_offset > s.bytes.size() || end_offset < start_offset) {
    ot_report(8, file, line, "Signature");
    return -1;
  }
  s.pos = start_offset;
  line = start_line;
  std::string buffer;
  buffer.reserve(end_offset - start_offset);
  while (s.pos < end_offset) {
    const char c = s.bytes[s.pos++];
    if (c == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
    buffer.push_back(c == '\r' ? ' ' : c);
  }
  auto blank = [](char c) { return c == '\n' || c == '\r' || c == '\t' || c == ' '; };
  size_t first = 0, last = buffer.size();
  while (first < last && blank(buffer[first])) ++first;
  while (last > first && blank(buffer[last - 1])) --last;
  int code = 0;
  return make_token(std::string_view(buffer).substr(first, last - first), text, code,
                    TK_SIGNATURE, location, line, column);
}

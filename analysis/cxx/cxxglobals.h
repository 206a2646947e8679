// State the analyser's lexer, grammar and preprocessor share while one text
// is analysed: input contexts, recorded include directories, and the target
// integer model.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One input context of the analyser's lexer; contexts nest when one
// analysis starts another.
struct CxxLexContext {
  std::vector<char> buffer;            // work buffer, requested size + 2, starts empty
  std::vector<const char*> tokens;     // token pointers, requested count + 1
  int line;                            // current line, counted by the readers
  CxxLexContext* previous;             // the context current when this one was made
  CxxLexContext* next;                 // set on the previous context
  std::string source_name;
};

// A new context after `previous` for `source_name` starting at `first_line`.
CxxLexContext* cxx_lex_context_new(CxxLexContext* previous, const char* source_name,
                                   int first_line, int buffer_size, int pointer_count);
// Frees `context` and returns the previous one (null for null).
CxxLexContext* cxx_lex_context_free(CxxLexContext* context);

// Records an include directory (backslashes doubled, newest first); returns its length.
int cxx_record_include_dir(const char* directory);
// The recorded include directories, newest first.
const std::vector<std::string>& cxx_recorded_include_dirs();

// One record of the type-size list set by the sizeof pragma.
struct CxxTypeSize {
  std::string name;
  int bytes;
};

// Bit sizes of the target's integer types and the sign of plain char.
struct CxxTargetModel {
  int char_bits = 8;
  int short_bits = 16;
  int int_bits = 32;
  int long_bits = 32;
  int long_long_bits = 64;
  int char_unsigned = 0;                // 1 when plain char is unsigned
  std::vector<CxxTypeSize> type_sizes;  // newest last; lookups take the newest
};

// The process-wide target model.
extern CxxTargetModel cxx_target;

// Pushes a type-size record (`bytes` bytes for `name`).
void cxx_type_size_push(std::string_view name, int bytes);
// The newest type-size record of `name`, or null.
const CxxTypeSize* cxx_type_size_find(std::string_view name);

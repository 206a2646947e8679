// Lexer of preprocessed C: tokens with positions in the preprocessed input
// and in the original source (from line markers), directive lines handed to
// the pragma scanner, and the per-word rules that pragmas attach to names.
#pragma once

#include "instrument/c/tree.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

struct alpha;

// The last token that spans several lines: its position and where it ends.
struct LexPendingSpan {
  uint32_t lines;    // lines crossed
  uint32_t columns;  // column of the last character (when lines > 0), else columns added
  SrcPos pos;        // position of the token that started the span
};

// Receives the lines of the original sources that yield tokens.
struct LexLineSink {
  // A line of another file than the one of the previous report.
  void (*file_line)(alpha* file, alpha* dir, uint32_t line) = nullptr;
  // A further line of the file of the previous report.
  void (*line)(uint32_t line) = nullptr;
};

// The next token code, 0 at the end of the input; lex_value() holds its value.
int clex_next_token();
// The value of the last token returned.
const TokenValue& lex_value();
// Overrides the value of the last token (used by handlers that move a token).
void lex_set_value(const TokenValue& value);
// The keyword code of a word, or IDENTIFIER.
int keyword_lookup(const char* text, std::size_t length);
// Stamps the current value's position from the lexer state and reports its line.
void lex_stamp_token();
// Skips characters up to the `close` matching an `open` already read; the last character, -1 at the end.
int lex_skip_balanced(int open, int close);
// Reads up to `open` and its balanced group; returns `token` standing for the word and the group.
int lex_reduce_sequence(int token, int open, int close);
// Skips tokens up to one of the codes of the word's accept-up-to entry.
int lex_skip_upto(alpha* word);
// Actions of the directive scanner for "# n "file"" and "#file "name"".
void line_marker(const char* text);
void file_marker(const char* text);

// Where the dropped words (attributes, accepted words, __extension__) before a
// token begin, when some were dropped right before it.
bool lex_leading_position(const SrcPos& token, SrcPos* lead);
// Starts reading a file: the parse driver calls it before each parse.
void lex_start(FILE* in, alpha* file, alpha* dir, bool instr_stopped);
// Releases the scanner's buffer after a parse.
void lex_finish();
// The pending span of tree_set_text.
LexPendingSpan& lex_pending_span();
// The length of the lexeme just matched.
uint32_t lex_last_length();

// Current file, directory and logical line (for message references).
alpha* lex_file();
alpha* lex_dir();
uint32_t lex_line();
// Logical and physical line of the directive being scanned.
uint32_t lex_directive_line();
uint32_t lex_directive_phys_line();
// "[dir+file,line]" of the current position, or of a given line.
std::string lex_reference();
std::string lex_reference(uint32_t line);
std::string lex_reference(const SrcPos& pos);

bool lex_instr_stopped();
void lex_set_instr_stopped(bool stopped);
bool lex_analysis_stopped();
void lex_set_analysis_stopped(bool stopped);
void lex_set_no_interpret();
// Where the lexer reports the lines that yield tokens.
void lex_set_line_sink(const LexLineSink& sink);

// Services of the generated scanner (clex.l).
void clex_restart(FILE* in);
void clex_release();
int clex_scan();
int clex_input();
void clex_unput(int c);

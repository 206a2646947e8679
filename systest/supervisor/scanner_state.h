// The scanner's state between the flex rules and the token stream.
#pragma once

#include "systest/supervisor/parse_internal.h"

#include <cstdio>
#include <string>

namespace spv {

// What the rules remember of the current line.
struct ScanFlags {
  bool rest_after_colon = false;   // EXECUTE, DO: the text after ":" is one token
  bool rest_after_assign = false;  // SET: the text after "=" is one token
  bool hostname_after_is = false;  // HOST: the word after IS is a host name
  bool include_line = false;       // an INCLUDE line is never continued
};

ScanFlags& state();
int scan_raw_token();
// Rule actions: each records the token's text and line and returns its kind.
int token(int kind, const char* text);
int string_token(const char* text);
int rest_token(const char* text);
int line_end();
bool continuation();
// At the end of a file: a token to return, or -1 to go on with the including file.
int end_of_file();

// Buffer stack of the flex scanner.
void scanner_push_file(FILE* f);
bool scanner_pop_file();
void scanner_reset_mode();

}  // namespace spv

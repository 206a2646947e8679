// Private interface between the kit's scanner, grammar and analysis.
#pragma once

#include "tools/adakit/events.h"

#include <cstdio>

// The value of a token or of a name: its first position and its text.
struct AcTok {
  int line;
  int column;
  const char* text;
};

// Scanner state shared with the grammar.
void ac_scan_start(std::FILE* input);
void ac_scan_reset(bool ada83);
void ac_advance(int length);
void ac_newline();
int ac_token(int code);
int ac_text_token(int code, const char* text);
int ac_word(const char* text);
bool ac_word_after_name(int code);
[[noreturn]] void ac_scanner_failed(const char* message);
// Keeps a text for the rest of the analysis.
const char* ac_keep(const char* text);
// "a" "." "b" kept for the rest of the analysis.
const char* ac_join(const char* a, const char* b);

// The tokens of the line scanner and the entry points of its automaton.
#pragma once

#include <cstdio>

enum ScanToken : int {
  SCAN_END = 0,
  SCAN_EOL,
  SCAN_COMMA,
  SCAN_QMARK,
  SCAN_HEADER,
  SCAN_CODE,
  SCAN_NUMBER,
  SCAN_STRING,
  SCAN_ERROR,
};

typedef void* yyscan_t;
int dvsrioyylex_init_extra(int* line, yyscan_t* scanner);
void dvsrioyyset_in(FILE* in, yyscan_t scanner);
int dvsrioyylex(yyscan_t scanner);
int dvsrioyylex_destroy(yyscan_t scanner);
char* dvsrioyyget_text(yyscan_t scanner);
int dvsrioyyget_leng(yyscan_t scanner);
// Reads the rest of the current line, its line break included.
int dvsrio_skip_line(yyscan_t scanner);

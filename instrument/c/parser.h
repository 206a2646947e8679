// Parse driver of the C instrumentor: reads one preprocessed C file into the
// tree of its function definitions.
#pragma once

struct CNode;
struct counted_list;

// Parses a file; returns the syntax-error count, else 0 (accepted) or 1 (abandoned).
// In definition mode instrumentation starts stopped. The tree goes to *tree when asked for.
int cparse_file(const char* path, bool definition_mode, CNode** tree, counted_list** noinstr_dirs,
                counted_list* noinspect_dirs);
// Reports a syntax error (or, while an anachronism is armed, its warning).
void cparse_error(const char* message);

// What the grammar's actions and the scanner share inside the front end.
#pragma once

#include "scripts/system/syntax.h"

#include <string>

// A node of `kind` with its children, at the scanner's file and line.
SyntaxNode* pts_node(int kind, SyntaxNode* c1 = nullptr, SyntaxNode* c2 = nullptr,
                     SyntaxNode* c3 = nullptr);
// A node holding a token's text less its first `skip` characters (the text is freed).
SyntaxNode* pts_text_node(int kind, std::string* text, int skip);
// A native expression token: its last character dropped and blanks trimmed;
// an empty node when nothing is left.
SyntaxNode* pts_native_expression(std::string* text);
// A COMMENT node, or null when comments are not kept.
SyntaxNode* pts_comment(std::string* text);
// An INCLUDE of the string node's file (the string is freed).
SyntaxNode* pts_include(SyntaxNode* string_node);
// An instance section of a statement list (the end marker is freed).
SyntaxNode* pts_section(int kind, SyntaxNode* start, SyntaxNode* content, SyntaxNode* end,
                        SyntaxNode* next);
// Keeps the script node as the tree root.
SyntaxNode* pts_make_root(SyntaxNode* script);
// Reports the syntax error met at `token` (0 at the end of input).
void pts_syntax_error(int token);

// --- The scanner. ---
int ptsyylex();
// Starts scanning the open script `stream` named `name`.
void pts_scan_begin(std::FILE* stream, const std::string& name, ScriptFileList& files,
                    const std::vector<std::string>& include_dirs);
// Switches the input to the included file `name` until its end.
void pts_scan_include(const std::string& name);
// Releases the scanner's buffers; returns the usage flags.
int pts_scan_end();
// The last token the scanner returned (0 before any, and at the end).
int pts_scan_last_token();
// Where the scanner is.
int pts_scan_line();
const char* pts_scan_file_name();
int pts_scan_file_number();

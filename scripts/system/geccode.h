// The output layer of the generated tester source: one open file, an
// indentation level (one blank a level), and line, brace and directive writers.
#pragma once

#include <string>

// Opens `name` for writing (written beside it, renamed when closed) with the
// level at 0; failure is fatal FICERROPN.
void gec_open_output(const std::string& name);
// Closes the output and puts it in place (a failing close ends the run).
void gec_close_output();
// Writes `text` and a line end, indented by the level unless it begins with "#".
void gec_emit_line(const std::string& text);
// Level + 1, the line "{", level + 1.
void gec_open_brace();
// Level - 1, the line "}", level - 1.
void gec_close_brace();
// "#define name value", "#undef name", "#ifdef name", "#else", "#endif", never indented.
void gec_emit_define(const std::string& name, const std::string& value);
void gec_emit_undef(const std::string& name);
void gec_emit_ifdef(const std::string& name);
void gec_emit_else();
void gec_emit_endif();
// The current indentation level.
int gec_level();
// `path` with every backslash doubled; empty or "/"-rooted paths unchanged.
std::string gec_escape_backslashes(const std::string& path);

// The phases that follow the parse and the first check: the static outputs
// of every script file, the expansion of inherited members and the harness
// generation. Each returns 0, or -1 after a message.
#pragma once

#include <string_view>

#include "scripts/object/form.h"

// Writes the static trace file and the symbol file of every script file.
int stat_generate(FiNode* root);
// Writes the records of `node`, its descendants and its following siblings.
int stat_walk(FiNode* node);
// Writes a line to the symbol file of `file`, counted in its checksum pair.
int ots_put_line(FiSourceFile* file, std::string_view text);
// Writes a line to the static trace file of `file`, counted in its checksum pair.
int tsf_put_line(FiSourceFile* file, std::string_view line);
// Copies the members that test classes inherit into the classes.
int exp_expand(FiNode* root);
// Writes the harness and the instrumentation directives file.
int exp_generate(FiNode* root);

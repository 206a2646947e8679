// The parser of object-test scripts: reads driver scripts (.otd, .stb,
// .dcl) and contract scripts (.otc) into the internal form.
#pragma once

#include <string_view>

#include "scripts/object/form.h"

// Driver scripts named on the command line and accepted so far.
extern int driver_script_count;

// Reads the script `name` (as written) and what it includes under `root`;
// `base_dir` is the directory relative names are taken from (the current
// directory when null). 0, or -1 after a message.
int parse_source_file(std::string_view name, FiNode* root, bool included, FiText base_dir);
// Reads one driver or contract script at `dir` + `name` under `root`.
int parse_driver_script(FiText where, FiText dir, FiText name, FiNode* root);
int parse_contract_script(FiText where, FiText dir, FiText name, FiNode* root);

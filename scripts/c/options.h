// Command line of dravopreproC: the decoded options as run settings, the
// language table of -LANGUAGE and the script type names of the C compiler.
#pragma once

#include "scripts/engine/vocab.h"

#include <string>

struct PtuLanguageEntry;

// Decodes the command line into the run settings (ptu_settings) and builds
// the command text; ends the run (CMDFATALE, LANGINCON) when it cannot.
void ptuc_analyse_options(int argc, char** argv);

// The file named by -RENAME when it is kept, else "".
const std::string& ptuc_rename_file();

// The entries of -LANGUAGE: the option absent, "C" and "CSQL".
const PtuLanguageEntry* ptuc_languages(int& count);
// The entry a -LANGUAGE value selects (null: the option is absent): an exact
// name, else the longest name that begins the upper-cased value; fatal
// LANGINCON when none does.
const PtuLanguageEntry& ptuc_select_language(const char* value);

// A script type name and what it stands for in C: its C type, value family,
// value class (0 integer, 1 boolean, 2 character, 3 floating, 4 string,
// 6 pointer, 9 string pointer), need of a type argument and size in bits.
using ScriptTypeEntry = ScriptTypeWord;
// The script type named exactly `name`, or null.
const ScriptTypeEntry* ptuc_find_script_type(const std::string& name);
// Looks a script type text up ("int", "string(T)", "int#H16"...): the text
// becomes the C type text; 0 when the name is no script type (outputs
// untouched) or, with `check`, its required type argument is missing
// (ENUTYPABS); else the result of reading the display suffix.
int ptuc_lookup_script_type(std::string& type_text, std::string& family, int& value_class,
                            int& format, bool check, int& size);

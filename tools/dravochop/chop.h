// The Ada source splitter: one library unit a file, named after the unit.
#pragma once

#include <string>

// Naming conventions of the unit files.
enum ChopNaming { CHOP_GNAT, CHOP_VANTOR };

// The file name of a unit of a kind (SPEC, BODY or PROC) under a convention;
// empty for an unknown kind.
std::string chop_unit_file_name(const std::string& expanded_name, int kind, ChopNaming naming);
// Runs dravochop over its arguments and returns the exit status.
int chop_run(int argc, char** argv);

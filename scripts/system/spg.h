// The scenario-tree file (.spg): the scenarios, families, instances and
// rendezvous of a script, in the syntax of the studio's resource files.
#pragma once

#include "scripts/system/model.h"
#include "scripts/system/paths.h"

#include <string>

// The text of the scenario-tree file named `spg_name` (the script argument
// less its extension, followed by ".spg") for the model of a script.
std::string spg_text(const std::string& spg_name, const ScriptFileList& files, const SemModel& model);
// Writes that text into the file-name part of `spg_name` in the current
// directory (beside, then renamed); failure is fatal FICERROPN.
void spg_write(const std::string& spg_name, const ScriptFileList& files, const SemModel& model);

// adameter: the Ada metrics tool. Decodes its command line, collects the
// tested unit through the Ada front end and writes the metrics file of its
// source through the Ada metrics pass.
#pragma once

#include <string>
#include <vector>

struct fe_node;

// What the command line gives one run.
struct AdameterArgs {
  std::vector<std::string> tested;  // files or library unit names, in order
  std::string adalink;              // -ADALINK
  std::string standard;             // -STANDARD
  std::string studio_log;           // -STUDIO_LOG
  std::string metrics_dir = ".";    // -OUTPUT_DIR
};

// Decodes the command line; a bad one ends the run (CMDFATALE, status 7).
AdameterArgs adameter_parse_args(int argc, char** argv);
// Appends the units of one tested name (a file's compilation units, else the
// library unit of that name) to `units`, each once; "unit not found" ends
// the run. More than one unit: the several-units warning, and the list is
// cut back to its first unit.
void adameter_collect_unit(const std::string& argument, std::vector<fe_node*>& units);
// The whole run after the banner: front end, units, measure; returns when
// the metrics file was written or could not be.
void adameter_run(const AdameterArgs& args);
// The whole program; ends the process with the run's status.
[[noreturn]] void adameter_main(int argc, char** argv);

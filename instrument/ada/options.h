// Command line of dravoada: its options, the run's instrumentation settings,
// the unit-name lists and the link files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Coverage kinds of the mask.
enum AdaCoverage : uint16_t {
  COV_PROC = 0x0001, COV_RET = 0x0002, COV_CALL = 0x0004, COV_BLOCK = 0x0008, COV_IMPLICIT = 0x0020,
  COV_LOGICAL = 0x0040, COV_ATC = 0x0080, COV_COND = 0x0100, COV_MODIFIED = 0x0200, COV_MULTIPLE = 0x0400,
  COV_FORCE = 0x0800, COV_INJECT = 0x1000
};

// Generation modes of the probes.
enum AdaGeneration { GEN_INLINE = 0, GEN_COUNT = 1, GEN_FLOW = 2 };

// A unit name of the command line (upper case) and whether a unit matched it.
struct UnitName {
  std::string name;
  uint32_t flags = 0;
};
using UnitList = std::vector<UnitName>;

// The run's settings.
struct AdaSettings {
  std::string source, instrumented;
  uint16_t mask = 0;
  bool fdcdir_given = false;
  bool fdcdir_has_value = false;
  std::string fdcdir;
  bool fdcname_given = false;
  std::string fdcname;
  bool no_exception = false, generic_restriction = false, csmart = false;
  bool no_full_path_key = false, no_cvi = false, no_metrics = true, no_info = false, studio = false;
  UnitList dump_incoming, dump_returning, units, excluded_units, excluded_calls, mains, inject;
  int repository_kind = 2;  // 0 user name, 1 checksum, 2 file name
  bool repository_given = false;
  std::string user_name;
  std::string prefix;
  bool ada83 = false;       // the resolved language
  bool ada83_asked = false, ada95_asked = false;
  bool specification = false, forced = false, init_unsupported = false;
  int generation = GEN_COUNT;
  std::string inject_name = "DRAVO_TEST";
  std::vector<std::string> link_files;
};

// The settings of the run (valid after cmdarg_decode).
AdaSettings& ada_settings();
// Resets the settings; a second start is an internal error.
void cmdarg_init();
// Decodes the command line into the settings; errors are fatal (status 7).
void cmdarg_decode(int argc, char** argv);
// Warns about command-line unit names that matched no unit.
void cmdarg_report_unmatched();
// Frees the lists and marks the module stopped.
void cmdarg_end();
// Applies DRAVOCOV_ADA, then -ADA83/-ADA95, to the language.
void lang_resolve();
// Gathers the link files: -STDLINK or DVLTGT's standard file, DRAVOCOV_ADALINK, -LINK.
void link_list_build(const char* stdlink, const std::vector<std::string>& links);
// Appends a path unless the same text is listed already.
void link_list_add(const std::string& path);
// Hands the link files to the front end; none is fatal.
void link_files_register();

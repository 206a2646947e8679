// Command line of dravocc1: the run settings, the checks the decoder cannot
// make, the marks that option lists put on interned names, the -EXCALL file
// and the set-options file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>

struct alpha;
struct counted_list;

// Coverage types of the coverage mask.
enum CoverageBit : uint16_t {
  COV_PR = 0x1,    // procedures
  COV_RE = 0x2,    // procedure returns
  COV_AP = 0x4,    // calls
  COV_BS = 0x8,    // statement blocks
  COV_BT = 0x10,   // ternary-operator blocks
  COV_BI = 0x20,   // implicit blocks
  COV_BL = 0x40,   // logical blocks
  COV_CO = 0x100,  // conditions
  COV_CC = 0x600,  // modified / compound conditions
  COV_CF = 0x800,  // forced evaluation
};

// The run settings of dravocc1, filled once from the command line.
struct Cc1Options {
  std::string src;
  std::string instr;
  std::string def_file;
  uint16_t coverage = 0;
  std::optional<std::string> fdc_name;
  std::optional<std::string> fdc_dir = std::string();
  uint8_t scope = 3;
  alpha* comment = nullptr;
  alpha* main_name = nullptr;
  counted_list* files = nullptr;
  counted_list* exfiles = nullptr;
  counted_list* units = nullptr;
  counted_list* exunits = nullptr;
  counted_list* noinstr_dirs = nullptr;
  uint8_t no_path = 0;
  uint8_t no_full_path_key = 0;
  uint8_t no_include = 0;
  uint8_t compact = 0;
  uint8_t count = 0;
  uint8_t keep = 0;
  uint8_t duv = 0;
  uint8_t metrics = 0;
  uint8_t source = 0;
  uint8_t info = 1;
  uint8_t runtime = 0;
  uint8_t trace = 0;
  uint8_t before_return_expr = 0;
  uint8_t mempro = 0;
  uint8_t no_inspect_all = 0;
  counted_list* noinspect_dirs = nullptr;
  uint8_t perfpro = 0;
  uint8_t perfpro_process = 0;
  std::optional<std::string> tsf_name;
  std::optional<std::string> tsf_dir = std::string();
  uint8_t no_dline = 0;
  counted_list* set_names = nullptr;
};

// Decodes the command line into the run settings; false after a command-line error.
bool cc1_parse_options(int argc, char** argv, Cc1Options* options);
// Frees the settings' lists and the decoder's memory (set_names stays with its user).
void cc1_free_options(Cc1Options* options);
// Marks every name of an -EXCALL file as an excluded call.
void excall_file_read(const char* path);
// The key of a -FILE or -EXFILE value: absolute directory and name.
std::string file_option_key(const char* value);
// The key of a directory option value: the absolute directory without a final separator.
std::string directory_option_key(const char* value);

// The set-options table: lower-case name -> value.
using SetOptions = std::map<std::string, std::string>;
// Opens <KOLVANEDIR>/lib/cc1_ccp_set.opt; any fault ends the process with status 1.
FILE* setopt_open_file();
// Reads the set-options file.
SetOptions setopt_load();
// Reads set-options lines from an open stream (the stream is not closed).
SetOptions setopt_read(FILE* in);

// Static trace files (.tsf): one block of definition records per source
// file with observable routines (the source, its file instance, each
// routine with its first line, each file-and-line text), closed by the
// block's key and checksum; written apart and merged with the blocks of
// other sources that the existing file holds.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct alpha;

// The tracer name of the DB line.
constexpr const char* TSF_TRACER = "Hexorin-Tracer";
// The seed of every block's checksum.
constexpr uint32_t TSF_SEED = 0x4A4A4A4Au;
// The state of a routine record that takes a text identifier.
constexpr int TSF_STATE_TEXT_ID = 202;

// Feature bits of the US line.
enum TsfFeature : unsigned {
  TSF_TRACE = 8,
  TSF_MEMPRO = 4,
  TSF_PERFPRO = 2,
  TSF_PERFPRO_PROCESS = 1,
};

// The handle of one block being written.
struct tsf_file {
  FILE* stream = nullptr;
  bool finished = false;      // discarded or closed
  std::string final_path;
  std::string temp_path;      // empty when the block goes straight to the final path
  uint16_t number = 0;        // 1, 2, ... over the run: the static trace number of the probes
  uint32_t key = 0;
  uint32_t checksum = TSF_SEED;
  int64_t mtime = 0;          // of the source, 0 when unknown
  alpha* name = nullptr;
  alpha* dir = nullptr;
  uint32_t texts = 0;         // identifiers given so far
  uint32_t routines = 0;
};

// What the merge needs of one block of an existing file.
struct tsf_block {
  enum Kind {
    OURS,            // this instrumentor, these features: judged by its source
    OTHER_FEATURES,  // this instrumentor with other feature bits
    FOREIGN,         // another tool, tracer or version: kept as it is
  };
  Kind kind = OURS;
  std::string name, dir;      // of the source, as file_name_keys gives them
  int64_t mtime = 0;
  uint32_t checksum = 0;
  long start = 0;             // offset of its first line
  long end = 0;               // offset of the next block, or the file size
};

// Writer settings, made once per run.
void tsf_set_temporary_mode();
void tsf_set_file_name(const std::optional<std::string>& name);
// The -TSFDIR value (empty: the current directory; none: each source's directory); forgets every handle.
void tsf_set_directory(const std::optional<std::string>& dir);
void tsf_set_provider(unsigned features, const char* provider, const char* language);

// The handle of (name, dir), created with the head of its block on first use.
tsf_file* tsf_open(alpha* name, alpha* dir);
// A routine record; its identifier (a text identifier for the state 202).
uint32_t tsf_write_routine(tsf_file* f, std::string_view routine, uint32_t first_line, int state, bool no_checksum);
// A text record; its identifier.
uint32_t tsf_write_text(tsf_file* f, std::string_view text, uint32_t link, int state);
// Every handle, in order of creation.
const std::vector<tsf_file*>& tsf_files();
// True when the handle holds nothing beyond what its creation wrote.
bool tsf_is_empty(const tsf_file* f);
// Writes the ID and ED lines of every block.
void tsf_finish_all();
// Deletes what a handle wrote; an existing file stays as it was.
void tsf_discard(tsf_file* f);
// Closes every handle: studio log line, merge with the existing file.
void tsf_close_all();
// Frees every handle.
void tsf_free_all();
// The blocks of an existing file (none when it does not exist).
std::vector<tsf_block> tsf_read_blocks(const char* path);

// Identifiers of the n-th routine and the n-th text of a block (n from 1).
constexpr uint32_t tsf_routine_id(uint32_t n) { return (n & 31u) | ((n & ~31u) * 2u); }
constexpr uint32_t tsf_text_id(uint32_t n) { return tsf_routine_id(n) | 32u; }

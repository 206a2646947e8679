// Coverage description files (.fdc): one section per instrumentation of a
// source file, with its procedure, call, block and condition records, the
// checksum line, and the merge with the sections already in the file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct alpha;

// Kinds of PR records.
enum FdcProcKind { FDC_PROC = 0, FDC_ENDPROC = 1, FDC_RETURN = 2, FDC_TERM = 3 };
// Kinds of BL records.
enum FdcBlockKind { FDC_SIMPLE = 0, FDC_IMPLICIT = 1, FDC_LOGICAL = 2, FDC_ATC = 3 };

// The handle of one coverage description file being written.
struct fdc_file {
  FILE* stream = nullptr;
  bool discarded = false;
  std::string final_path;
  std::string temp_path;      // empty when the section goes straight to the final path
  uint32_t key = 0;
  uint32_t checksum = 0;
  int64_t date = 0;           // modification time of the source, 0 when unknown
  uint16_t mask = 0;
  alpha* name = nullptr;
  alpha* dir = nullptr;
  uint32_t procs = 0, calls = 0, blocks = 0, branches = 0;  // next numbers to give
  bool list_form = false;
  uint16_t number = 0;        // 1 for the first handle of the run
  alpha* function = nullptr;  // kept by the probe inserter
  uint32_t compound_count = 0;
};

// What the merge needs of one section of an existing file.
struct fdc_section {
  bool invalid = false;       // another version or instrumentation mark
  std::string name, dir;
  int64_t date = 0;
  uint16_t mask = 0;
  uint32_t checksum = 0;
  long start = 0;             // offset of its VE line
  long end = 0;               // offset of the next section, or the file size
};

// The seed of every checksum and file key.
constexpr uint32_t FDC_SEED = 0x4A4A4A4Au;

// Writer settings, made once per run.
void fdc_set_temporary_mode();
void fdc_set_file_name(const std::optional<std::string>& name);
// The -FDCDIR value (empty: the current directory; none: each source's directory); forgets every handle.
void fdc_set_directory(const std::optional<std::string>& dir);
void fdc_set_full_path_key(bool full);
bool fdc_full_path_key();
void fdc_set_instr_mark(const char* mark);
void fdc_set_tool_version(const char* version);

// The handle of (name, dir), created with its header lines on first use.
fdc_file* fdc_open(alpha* name, alpha* dir, uint16_t mask, alpha* comment);
// Record writers; each returns the number it wrote.
uint32_t fdc_write_proc(fdc_file* f, FdcProcKind kind, alpha* function, uint32_t first, uint32_t last);
uint32_t fdc_write_call(fdc_file* f, alpha* function, std::string_view called, uint32_t first, uint32_t last);
uint32_t fdc_write_block(fdc_file* f, FdcBlockKind kind, alpha* function, std::string_view path, uint32_t first,
                         uint32_t last);
uint32_t fdc_write_condition(fdc_file* f, alpha* function, std::string_view text, bool is_case, uint32_t first,
                             uint32_t last);
// A compound condition; `further` is -1 in forced-evaluation mode.
uint32_t fdc_write_compound(fdc_file* f, const std::vector<uint32_t>& numbers, uint32_t vectors,
                            std::string_view vectors_text, long further);
// Closes the checksum of every file and writes its DC line.
void fdc_finish_all();
// Reopens a file for appending (after its DC line) and closes it again.
void fdc_reopen(fdc_file* f);
void fdc_suspend(fdc_file* f);
// Every handle, in order of creation.
const std::vector<fdc_file*>& fdc_files();
// True when the file received a procedure, call, block or condition record.
bool fdc_has_records(const fdc_file* f);
// Deletes what a handle wrote; an existing file stays as it was.
void fdc_discard(fdc_file* f);
// Closes every handle: studio log line, merge with the existing file.
void fdc_close_all();
// Frees every handle.
void fdc_free_all();
// The sections of an existing file (none when it does not exist).
std::vector<fdc_section> fdc_read_sections(const char* path);
// Appends a blank and the quoted, escaped text.
void fdc_append_quoted(std::string* buffer, std::string_view text);

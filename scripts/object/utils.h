// Paths and files of the object-test compiler: directories and display
// paths of scripts, script kinds, numbered output names, the script stream,
// outputs noted in the studio log, and small text helpers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "scripts/object/form.h"

// Kinds of script file.
enum : int { SCRIPT_NONE = 100, SCRIPT_DRIVER = 101, SCRIPT_CONTRACT = 102 };

// Kinds of output file and their studio-log kinds.
enum : int {
  OUT_HARNESS = 200,      // "CPP"
  OUT_DIRECTIVES = 202,   // "OTI"
  OUT_SYMBOLS = 203,      // "OTS"
  OUT_TRACE = 204,        // "TSF"
  OUT_STUDIO_LOG = 205,   // the log itself, opened for appending
};

// A script read whole into memory, read byte by byte with a position that
// can be told and set.
struct ScriptStream {
  std::string bytes;
  size_t pos = 0;
  int32_t stamp = 0;  // last modification, seconds since 1970
};

// The process's current directory followed by "/".
std::string path_current_dir();
// The pooled current directory, or null after message 6 at `file`, `line`.
FiText current_dir_pooled(const char* file, uint32_t line);
// The directory part of `path` followed by "/" ("./" without one).
std::string path_dir_part(std::string_view path);
// The file name of `path` (after its last "/").
std::string path_file_name(std::string_view path);
// Whether `path` is relative.
bool path_is_relative(std::string_view path);
// `dir`, a "/" unless it ends with one, and `name`.
std::string path_join(std::string_view dir, std::string_view name);
// `dir` in clean form: no "." or ".." parts, no doubled "/", ending with "/".
std::string path_clean_dir(std::string_view dir);
// Splits `path` into its pooled directory (taken relative to `base` when
// relative, in clean form) and file name; 0, or -1 after a message.
int split_script_path(std::string_view base, std::string_view path, FiText& dir, FiText& name);
// The pooled display path of a script: "./" for the current directory, the
// directory relative to it below it, else the full directory; then the name.
FiText display_path(FiText dir, FiText name);
// SCRIPT_DRIVER, SCRIPT_CONTRACT or SCRIPT_NONE by the extension (from the
// first dot of the name).
int script_kind(std::string_view name);
// The pooled `name`, `number` as "%02d" and `extension`.
FiText numbered_name(std::string_view name, int number, std::string_view extension);
// Reads the script at `dir` + `name` into `stream`; false when it cannot be read.
bool script_open(std::string_view dir, std::string_view name, ScriptStream& stream);
// Opens an output for writing (noted in the studio log when it is open), or
// the studio log itself for appending (OUT_STUDIO_LOG); null when it fails.
FILE* output_open(const char* name, int kind);
// Closes a stream; 0, or -1 when closing failed.
int stream_close(FILE* stream);
// The pooled value of an environment variable, or null when unset or empty.
FiText env_pooled(const char* variable);
// 0 when the texts are equal without regard to letter case, else -1.
int text_differs(std::string_view a, std::string_view b);
// The byte with a to z made A to Z (other bytes unchanged).
inline char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
// 1 when `text` is empty or made of blanks, tabs, carriage returns and line feeds.
int text_is_blank(std::string_view text);

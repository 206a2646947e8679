// File names of the system-test compiler: extensions (also taken from
// environment variables), joined and relative paths, the 16-bit CRC, and the
// registry that numbers the script files of a run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>

// Removes the extension (the text after the last "." of the file-name part)
// from `name` and returns it; empty when there is none.
std::string path_split_ext(std::string& name);
// Appends "." and the value of `variable`, or `default_ext` when it is unset or empty.
void path_append_env_ext(std::string& name, const char* default_ext, const char* variable);
// Appends "." and `ext`.
void path_append_ext(std::string& name, const std::string& ext);
// `name` when it is absolute, `directory` when `name` is empty, else both joined by "/".
std::string path_join(const std::string& directory, const std::string& name);
// The path of `to` seen from `from` ("../" per level up, ending with "/"), empty when equal.
std::string path_relative(const std::string& from, const std::string& to);
// 1 when `a` and `b` agree up to and including the first `separator` or
// up to the end of either, 0 at the first difference.
int path_same_component(const char* a, const char* b, char separator);
// The directory part of `path` with its final "/" ("" when none).
std::string path_directory(const std::string& path);
// The file-name part of `path`.
std::string path_base_name(const std::string& path);

// CRC-16 of `count` bytes, polynomial 0x1021, most significant bit first.
// The register starts with the low byte of `mode` in both bytes while bit
// 15 of `mode` is clear, else with `initial`; a negative `reflect` takes
// every byte bit-reversed and returns the register bit-reversed (then
// `initial` is taken reversed as well).
uint16_t crc16_compute(uint16_t initial, const unsigned char* bytes, std::size_t count, int mode,
                       int reflect);

// Most distinct script files a run reads.
inline constexpr int kScriptFileLimit = 500;

// One script file read by a run.
struct ScriptFile {
  std::string name;          // the name it was opened under
  std::string canonical;     // its canonical path: the file's identity
  std::string directory;     // absolute directory (current directory joined with its own)
  long size = 0;             // bytes
  uint16_t crc = 0;          // CRC-16/KERMIT of its content
  int number = 0;            // from 1, in the order files are first met
  long identity = 0;         // size plus the sum of (character - 32) over `directory`,
                             // made unique among the files of the run
};

// The script files of a parse: the last one opened first, the main script last.
using ScriptFileList = std::list<ScriptFile>;

// Fills `file` from the open script at `name` (size, CRC, directories) and
// gives it its number: the number of the file with the same canonical path
// registered before, else the next one. Returns the number, or -1 when
// `kScriptFileLimit` files are already registered.
int file_registry_register(std::FILE* stream, const std::string& name, ScriptFile& file);
// The number of a registered canonical path, or -1.
int file_registry_find(const std::string& canonical);
// Forgets every registered file (a new run).
void file_registry_reset();

// File names and paths of the C instrumentor: joining, splitting and
// normalising paths, the keys that identify a file however its path is
// written, the 32-bit file key and running checksum of the description
// files, file operations with fatal errors and keyword-line readers.
//
// Both '/' and '\' are read as separators; '/' is the one written.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

struct alpha;

constexpr char PATH_SEPARATOR = '/';

// dir + separator + name, without doubling a separator that ends dir.
std::string path_join(std::string_view dir, std::string_view name);
// The part of a path after its last '/', '\' or ':'.
std::string_view path_basename(std::string_view path);
// The name with its extension (from the last '.') replaced or appended.
std::string path_change_extension(const char* name, const char* extension);
// The first '/' or '\' of a text, or nullptr.
const char* path_next_separator(const char* text);

// One component of a split path; a leading root is the component "/".
struct path_part {
  path_part* prev;
  path_part* next;
  char* text;
};

// A component holding a copy of the first n characters of text.
path_part* path_part_new(const char* text, std::size_t n);
// A component holding a copy of text.
path_part* path_part_new_text(const char* text);
// The components of a path, or nullptr for an empty path.
path_part* path_split(const char* path);
// Removes "." components and ".." components with the one before them.
void path_simplify(path_part** list);
// Frees a component list.
void path_parts_free(path_part* list);
// The simplified path, every component followed by a separator.
std::string path_normalize(const char* path);
// True when `dir` is `entry` or lies below it: whole path components only.
bool path_dir_within(std::string_view dir, std::string_view entry);
// True when the path exists; sets `expanded` when short name components were expanded.
bool path_expand_short_names(const char* path, std::optional<std::string>* expanded);
// The current directory followed by a separator (read once).
const std::string& cwd_get();

// The interned name part and absolute directory part (ending with a separator) of a path.
void file_name_keys(const char* path, alpha** name, alpha** dir);
// file_name_keys, answering a repeated path from its last result.
void file_name_keys_cached(const char* path, alpha** name, alpha** dir);
// True when both paths give the same keys.
bool same_file(const char* a, const char* b);
// The 32-bit key of a file name carried by the description files.
uint32_t file_key(const char* name);
// XORs the text's big-endian words into the checksum; returns the text's length.
std::size_t checksum_add_text(uint32_t* checksum, std::string_view text);

// True when the file's status can be read.
bool file_exists(const char* path);
// Modification time in seconds since 1970, or 0.
int64_t file_mtime(const char* path);
// Removes a file; a failure is fatal.
void file_remove(const char* path);
// Renames a file; a failure is fatal.
void file_rename(const char* from, const char* to);
// Copies a text stream without carriage returns; returns the line feeds copied.
long file_copy_text(FILE* in, FILE* out);
// Appends what is left of an open file to `text`, in one read where its size is known.
void file_read_rest(FILE* in, std::string* text);
// The name of the first directory entry matching a wildcard pattern, or nothing.
std::optional<std::string> dir_find_first(const char* pattern, bool directories_too);
// The system's text for the current error number.
std::string errno_text();

// "[name,line]".
std::string location_format(std::string_view name, long line);
// "[dirname,line]".
std::string location_format_dir(std::string_view dir, std::string_view name, long line);

// Keyword-line readers of the static trace files; each returns nullptr at the end.
const char* kw_read_keyword(FILE* in);
const char* kw_read_word(FILE* in);
const char* kw_read_quoted(FILE* in);
void kw_skip_line(FILE* in);

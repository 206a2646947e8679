// System services of the tools: file names and paths, readable files and
// directories, temporary names, file-kind extensions, logical names.
#pragma once

#include <string>
#include <string_view>

// Path separator of the names produced here.
inline constexpr char SYS_PATH_SEPARATOR = '/';

// Splits `path` into its directory (ending with the separator, "./" when
// there is none) and its file name; "/" and "\" both separate on input.
void file_split_path(std::string_view path, std::string& directory, std::string& name);
// Splits `name` at its last ".": extension after it, base before it (note
// the order: extension first). Without a ".", base is the whole name.
void file_split_extension(std::string_view name, std::string& extension, std::string& base);
// `path` made absolute against the current directory (a rooted path or a
// drive path is copied unchanged); a path ending with a separator keeps one.
void file_make_absolute(std::string& destination, std::string_view path);
// The absolute name of an existing file, or the empty text.
void file_full_name(const char* name, std::string& destination);
// 1 when the file cannot be opened for reading, else 0.
int file_unreadable(const char* name);
// 0 when `path` is an existing directory; else the warning INCLTYPER and 1.
int dir_check(const char* path);
// Base name (no extension) of a new temporary file "<prefix><time>_<pid>"
// inside a private directory created exclusively under $TEMP (else
// $TMPDIR, else /tmp); the caller adds the extension.
void tmp_file_base(std::string& destination, const char* prefix = "dv");
// A new temporary file name: tmp_file_base followed by `suffix` (".tmp").
void sys_temp_file_name(std::string& destination, const char* suffix);
// The installation directory named by DVUDIR, or null.
const char* env_install_dir();
// Extension of file kind 0..15 (DRAVOTDC … DRAVOEXI or the default); the
// result of a variable lives in a static buffer that the next call reuses.
const char* file_kind_extension(int kind);
// The value of environment variable `variable`; when it is unset, the
// warning NOLOGIDEF and `default_value`.
void env_logical_name(const char* variable, const char* default_value, std::string& destination);
// A pseudo-random number; the first call seeds the generator with the time.
int random_int();

// Strings, word lists, paths, program search and the per-user settings
// store of the compiler drivers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// An ordered list of owned words (a command line, a list of options or files).
using strlist = std::vector<std::string>;

// A blank-led separator starts a new word; any other glues separator and text to the last word.
void strlist_add_word(strlist& list, std::string_view text, std::string_view separator);
// Appends every word of `other` as a new word.
void strlist_add_list(strlist& list, const strlist& other);
// Puts a backslash before every comma.
void escape_commas(std::string& text);
// The words joined by single blanks.
std::string strlist_join(const strlist& list);

// True for '/' and '\'.
bool is_separator(char c);
// The part of a path after its last separator.
std::string path_basename(std::string_view path);
// The directory part of a path (without its final separator), "" when there is none.
std::string path_dirname(std::string_view path);
// [directory/]name, the extension of the file-name part replaced (or appended) when one is given.
std::string make_path(std::string_view name, const char* extension, std::string_view directory = {});
// The text from the last dot of the file-name part on, "" when there is none.
std::string path_extension(std::string_view name);
// True when the extension of `name` equals `extension`, letters compared without case.
bool has_extension(std::string_view name, std::string_view extension);
// True when `name` names an existing regular file whose extension is in `table`.
bool has_source_extension(const std::string& name, const strlist& table);
// True when the path names an existing regular file.
bool is_regular_file(const std::string& path);
// True when the path names an existing directory.
bool is_directory(const std::string& path);
// The absolute form of a path (against the current directory), without resolving links.
std::string absolute_path(const std::string& path);
// The current directory, read once; empty after printing why it cannot be read.
const std::string& current_directory();
// Compares two texts without case (ASCII letters).
bool same_text_nocase(std::string_view a, std::string_view b);
// Upper-cases ASCII letters.
std::string upper_ascii(std::string_view text);

// The directory that holds `name`: the name itself when it has a directory part
// and exists, else the first PATH directory holding an executable file of that name.
std::string find_program_dir(const std::string& name);
// Puts name=value into the environment; non-zero on failure.
int set_environment(const char* name, const std::string& value);
// The installation's programs directory, <install>/bin.
std::string driver_binary_dir(const std::string& install_dir);
// The installation's script directory <install>/lib/scripts and Perl library <install>/lib/perl.
void install_script_dirs(const std::string& install_dir, std::string* script_dir, std::string* perl_lib_dir);

// The per-user settings store that stands in for the registry: a text file of
// [key] sections and name=value lines under $XDG_CONFIG_HOME/kolvane (else
// $HOME/.config/kolvane). Writes are atomic; 1 when the store cannot be
// opened or created, 2 when the value cannot be written or read, else 0.
std::string registry_file();
int registry_write_string(const std::string& key, const std::string& name, const std::string& text);
int registry_read_value(const std::string& key, const std::string& name, std::string* value);

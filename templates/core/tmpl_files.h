// Messages and files of the test-template generators: the template
// catalogue, reports at the current location, the analysers' message
// callback, the script and its companions (open, write, close, backup,
// default extensions, the studio-log line).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

class QString;

// File kinds whose default extension completes a name without one.
enum TmplFileKind {
  TMPL_KIND_PTU = 4,
  TMPL_KIND_LIS = 6,
  TMPL_KIND_SMB = 7,
  TMPL_KIND_DEF = 8,
  TMPL_KIND_EXC = 9,
  TMPL_KIND_EXH = 10,
  TMPL_KIND_CPP = 11,
  TMPL_KIND_EXI = 15,
};

// Registers once the template generators' catalogue ("squelet").
void msg_load_squelet_catalogue();

// Information at the current location.
void tmpl_info(const char* code, const std::string& argument);
// Counted warning at the current location.
void tmpl_warning(const char* code, const std::string& argument);
// Counted error at the current location.
void tmpl_error(const char* code, const std::string& argument);
// Fatal error at the current location: the run ends with status 7.
[[noreturn]] void tmpl_fatal(const char* code, const std::string& argument);

// The message callback given to the analysers: located at `file` and
// `line`, reported by kind (0 internal, 1 fatal, 2 error, 3 warning, 4 information).
void tmpl_analysis_message(unsigned int kind, const char* code, const QString* argument,
                           const char* file, int line);

// Opens `name`: mode 0 reading, 1 writing (and the studio-log line of a
// ".ptu"), 2 update. Returns 1; failure is the fatal IMPOUVFIC.
int tmpl_open_file(const std::string& name, FILE*& handle, int mode);
// Closes the file and, with `remove_file`, deletes it; fatal IMPFERFIC on failure. Returns 1.
int tmpl_close_file(const std::string& name, FILE*& handle, int remove_file);
// Writes `text` and a line feed; fatal IMPECRFIC when the stream is in error.
void tmpl_write_line(const std::string& name, FILE* handle, std::string_view text);
// Appends the line "<kind padded to 3> <name>" to the studio log when one is given.
void tmpl_studio_log_line(const char* kind, const std::string& name);
// Moves `name` to its backup (the name without extension, then ".bck"),
// deleting an older backup first (fatal IMPFERFIC when it cannot). 0 on success.
int tmpl_backup_file(const std::string& name);
// Backs up an existing generated file: FICRENAME on success, fatal IMPFICREN otherwise.
void tmpl_backup_generated(const std::string& name);
// Gives a name without extension the default extension of `kind` and
// rebuilds it from its directory, base name and extension.
void tmpl_complete_file_name(std::string& name, int kind);
// Replaces every `from` of `text` by `to`.
void str_replace_char(std::string& text, char from, char to);
// True when both names are the same text, a doubled backslash in one
// matching a single one in the other.
bool tmpl_same_name(const std::string& a, const std::string& b);
// True when both names are the same text (a doubled backslash matching a
// single one) or name one existing file (same device and inode).
bool tmpl_same_file(const std::string& a, const std::string& b);
// Ends the run (fatal IMPOUVFIC) when the generated file is the tested
// file, a used, an integrated or a simulated file.
void tmpl_refuse_input_as_output(const std::string& generated);
// The base name of a path: no directory, no extension.
std::string tmpl_base_name(const std::string& path);
// The name of a path without its directory.
std::string tmpl_file_part(const std::string& path);

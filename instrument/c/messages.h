// Run-time base of the C instrumentor: messages in five severities, counts,
// checked memory, environment variables, temporaries cleaned up on a crash
// and the studio log.
#pragma once

#include <QString>
#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class QTranslator;

// Translates a text of the instrumentor in a catalogue context.
QString tr_text(const char* context, const char* text, const char* comment = nullptr);

// Loads the catalogues named by the prefixes ("cc1_", "common_"...) for the
// system's locale from a folder; translations hold while the result lives.
std::vector<std::unique_ptr<QTranslator>> msg_install_translators(std::initializer_list<const char*> prefixes,
                                                                   const std::string& locale_dir);

// What the version banner of a tool says of it.
struct VersionText {
  const char* product_title;
  const char* module;
  const char* full_version;
  const char* build_number;
  int year, month, day, hour, minute;  // when the version was built
};

// Writes the five translated lines of a tool's version banner, each between
// the prefix and the suffix.
void msg_write_version_banner(FILE* stream, const char* prefix, const char* suffix, const VersionText& version);

// Stores product, program and tool token; the first call installs the crash handler.
void msg_set_program(const QString& product, const QString& program, const char* token);
// The tool token given to msg_set_program, or nullptr.
const char* msg_tool_token();

// Prints a fatal error and ends the run with status 7.
[[noreturn]] void msg_fatal_error(const QString& text);
// Prints an internal error and its position line and ends the run with status 9.
[[noreturn]] void msg_internal_error(const QString& text, const char* file = nullptr, int line = 0);
// Prints the panic line and ends the run with status 7.
[[noreturn]] void msg_panic();
// Prints an error and counts it.
void msg_error(const QString& text);
// Prints a warning and counts it.
void msg_warning(const QString& text);
// Prints an information line.
void msg_info(const QString& text);
// The numbers of errors and warnings printed so far.
void msg_counts(int* errors, int* warnings);
// Writes a text to standard error in the local 8-bit encoding, as it is.
void msg_emit(const QString& text);
// The crash handler (segmentation violation): reports an internal error, status 9.
void msg_on_crash(int sig);

// A zero-filled block; exhaustion is a fatal error.
void* mem_alloc(std::size_t size);
// Resizes a block (or allocates when none); exhaustion is a fatal error.
void* mem_realloc(void* block, std::size_t size);
// Frees a block; none is ignored.
void mem_free(void* block);
// A copy with the bytes 'a' to 'z' upper-cased.
std::string str_dup_upper(const char* text);

// The value of an environment variable (empty counts as set); a missing required one is fatal.
const char* env_get(const char* name, bool required);
// Releases a value of env_get (values belong to the environment).
void env_release(const char* value);

// Opens the studio log for appending; a failure is a warning.
void log_open_studio_log(const char* path);
// Appends "<kind> <path>" to the studio log when it is open.
void log_studio_file(const char* kind, const char* path);
// Closes the studio log when it is open.
void log_close_studio_log();

// Registers a file that a crash or a fatal end must remove.
void msg_track_temp(const std::string& path);
// Forgets a file registered with msg_track_temp (it was completed or removed).
void msg_untrack_temp(const std::string& path);

// Message layer and portability helpers shared by the code-review analyser
// and the code-review linker: names of the error lines, translations, the
// fatal and internal error lines that end the program, text conversions,
// file and environment helpers.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Sets the product and executable names of the fatal and internal error lines.
void msg_set_names(const char* product, const char* executable);
// Creates the application object once and installs, in the given order, the
// catalogues "<prefix><locale>" found in msg_locale_dir().
void msg_init(int argc, char** argv, std::initializer_list<const char*> prefixes);
// Destroys the application object and the translators (normal end of a program).
void msg_finish();
// $KOLVANEDIR/lib/locale; without KOLVANEDIR the program ends with status 1.
std::string msg_locale_dir();
// Registers an operation run just before a fatal or internal end (one only).
void msg_set_exit_hook(void (*hook)());
// Prints "<product> <exe> - FATAL ERROR: <message>" on stderr and ends with 7.
[[noreturn]] void msg_fatal(const char* context, const char* text, const char* comment,
                            std::initializer_list<std::string_view> values = {});
// Prints the internal error line, "[file:line]" or an empty line, and ends with 9.
[[noreturn]] void msg_internal(const char* file, int line, const char* context, const char* text,
                               const char* comment,
                               std::initializer_list<std::string_view> values = {});
// The highest N of the placeholders "%N" in `text` ("%%" skipped), 0 for none.
int msg_highest_placeholder(std::string_view text);
// `text` translated in `context`, "%1" … "%n" replaced by the first n values.
std::string msg_translate(const char* context, const char* text, const char* comment,
                          const std::vector<std::string>& values);
// `text` read as Latin-1, in the local 8-bit encoding.
std::string latin1_to_local8(std::string_view text);
// `text` read in the local 8-bit encoding, as UTF-8.
std::string local8_to_utf8(std::string_view text);

// 1 when the file system reports a status for `path`, else 0.
int file_exists(const std::string& path);
// `directory`, a "/" unless it already ends with "/" or "\", then `name`.
std::string path_join(std::string_view directory, std::string_view name);
// The value of `variable`; unset: the fatal error "Environment variable not
// defined" when `mandatory`, else an empty result with `found` false.
std::string env_required(const char* variable, bool mandatory, bool* found = nullptr);
// The internal error "Please, contact your support" (status 9).
[[noreturn]] void internal_error_support();
// The current local time in the C library's 24-character form, without line feed.
std::string time_text();

// Message layer of the command-line tools: coded diagnostics, the error
// file, the end-of-run summary and exit status, translations, catalogues.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdio>
#include <string>
#include <string_view>

class QCoreApplication;

// Severity of a message wherever one travels as a number.
enum MsgKind : unsigned {
  MSG_INTERNAL = 0,  // letter S, ends the run with status 9
  MSG_FATAL = 1,     // letter F, ends the run with status 7
  MSG_ERROR = 2,     // letter E, counted
  MSG_WARNING = 3,   // letter W, counted
  MSG_INFO = 4       // letter I
};

// One message argument; built from a QString or from an 8-bit text in the
// local encoding (const char*, std::string, std::string_view).
class MsgArg {
public:
  MsgArg(const QString& text) : m_text(text) {}
  MsgArg(const char* text);
  MsgArg(const std::string& text);
  MsgArg(std::string_view text);
  const QString& text() const { return m_text; }

private:
  QString m_text;
};

// Process-wide state of the message layer.
struct ErrorState {
  bool echo = true;          // every line also goes to the standard error stream
  bool file_open = false;    // the error file receives every line
  FILE* file = nullptr;      // the open error file
  int error_count = 0;
  int warning_count = 0;
  QString file_name;         // kept after closing, for the deletion at the end
};

// The message layer's state (for the checked system calls and the tests).
ErrorState& err_state();

// --- Core: a code and two arguments (%1 and %2 of the catalogue text). ---

// Information line, not counted.
void err_info(const char* code, const MsgArg& a, const MsgArg& b);
// Error line; the error count grows by one.
void err_error(const char* code, const MsgArg& a, const MsgArg& b);
// Warning line; the warning count grows by one.
void err_warning(const char* code, const MsgArg& a, const MsgArg& b);
// Fatal line; removes tracked outputs, closes the error file, exits with 7.
[[noreturn]] void err_fatal(const char* code, const MsgArg& a, const MsgArg& b);
// Internal-error line; removes tracked outputs, closes the error file, exits with 9.
[[noreturn]] void err_internal(const char* code, const MsgArg& a, const MsgArg& b);

// Builds one message line ("Kolvane-<letter>-<code>,  " and the filled text)
// and writes it to the standard error stream and the error file.
void err_format_message(const char* code, char letter, const QString& a, const QString& b);

// Reports a code of kind `kind` (MsgKind) with the location prefix made from
// `file` (may be null) and `line` as %1 and `arg` as %2; a kind above 4 does nothing.
void err_display_positioned(unsigned kind, const char* code, const MsgArg& arg,
                            const char* file, int line);

// --- Location layer: the current file and line of messages. ---

// Sets the current file name (cut to 1003 bytes; null gives the empty name)
// and returns the location buffer, which stays valid for the whole run.
const char* err_set_file(const char* name);
// The current file name of message locations.
const char* err_get_file();
// Sets the current line of message locations.
void err_set_line(int line);
// The current line of message locations.
int err_get_line();

// Information at the current location.
void err_info_here(const char* code, const MsgArg& arg);
// Counted warning at the current location.
void err_warning_here(const char* code, const MsgArg& arg);
// Counted error at the current location.
void err_error_here(const char* code, const MsgArg& arg);
// Fatal error at the current location (status 7).
[[noreturn]] void err_fatal_here(const char* code, const MsgArg& arg);
// Internal error at the current location (status 9).
[[noreturn]] void err_internal_here(const char* code, const MsgArg& arg);

// --- Error file and end of run. ---

// Sets echo to (echo != 0) and, when `name` is not empty, opens (truncates)
// the error file; failure is the fatal error FICERROPN.
void err_open_message_file(const char* name, int echo);
// err_open_message_file with echo on unless told otherwise.
void err_open_file(const char* name, int echo = 1);
// Summary line, close of the error file (deleted when clean and asked), exit 0, 3 or 5.
[[noreturn]] void err_end_of_run(int delete_if_clean);
// The normal end of a tool: err_end_of_run deleting a clean error file.
[[noreturn]] void err_finish();
// Errors counted so far.
int err_get_error_count();
// Errors counted so far (same as err_get_error_count).
int err_error_count();
// Warnings counted so far.
int err_get_warning_count();
// Writes `text` unchanged to the error file when one is open.
void err_write_log(const char* text);
// Same as err_write_log.
void err_log_text(const char* text);

// Writes `text` in the local 8-bit encoding to `stream`, never as a format.
void msg_print_qstring(const QString& text, FILE* stream);

// Inserts a code and its text into the message catalogue (replacing a text).
void msg_catalogue_insert(const QString& code, const QString& text);
// The catalogue text of `code`; false when the code is not registered.
bool msg_catalogue_lookup(const QString& code, QString& text);

// --- Generated outputs removed by a fatal or internal end. ---

// Registers a file being generated; a fatal or internal end (or a crash
// signal) deletes it.
void err_track_output(const std::string& path);
// Forgets a registered output (it was completed or removed normally).
void err_untrack_output(const std::string& path);
// Deletes every registered output now and forgets them.
void err_remove_tracked_outputs();

// --- Translations and catalogue registration. ---

// Installs, for each prefix, the translation file "<prefix><locale>" found in
// $KOLVANEDIR/lib/locale; ends the run with status 7 when KOLVANEDIR is unset.
void i18n_install_translators(QCoreApplication& app, const QStringList& prefixes);
// Translates a Latin-1 source text in `context` with the translators installed.
QString i18n_translate(const char* context, const char* latin1_source,
                       const char* comment = nullptr);

// Registers once the catalogue of the C++ test-script compiler ("prepro").
void msg_load_prepro_catalogue();
// Registers once the base catalogue: summaries, error file, option file ("modbas").
void msg_load_modbas_catalogue();
// Registers once the catalogue shared by the script tools ("bibli").
void msg_load_bibli_catalogue();
// Registers once the catalogue of the C/C++ source analyser ("anaccpp").
void msg_load_anaccpp_catalogue();
// Registers the codes of "bibli" that no catalogue registered yet (the texts
// of codes it shares with a catalogue loaded before stay as they are).
void msg_load_bibli_missing_codes();

// The option module of the trace tools (dvtsplit, dvtloop): command-line
// words and option files, the file kinds chosen by extension, the checks at
// the end of the words, and the start-up every trace tool shares.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <functional>

// What a tool's own option word asks of the decoder.
enum TTWordKind {
  TT_NOT_OPTION,  // not one of the tool's options
  TT_FLAG,        // handled, nothing more
  TT_VALUE,       // the next word is its value (given to `value`)
  TT_STOP         // the run ends now (usage, version) with `stop_status`
};

// The decoder of one tool's words.
struct TTOptions {
  QString tool;                     // "dvtsplit": the prefix of every message
  QString tcf;                      // the trace configuration file
  QStringList tsf;                  // the static traces, in order
  QString tdf;                      // the dynamic trace
  const char* tcf_twice = "Error: TCF file already defined.\n";
  const char* tdf_twice = "Error: TDF file already defined.\n";
  const char* tsf_missing = "Error: TSF file must be defined.\n";
  // The tool's own words: the kind, and for TT_VALUE the receiver of the value.
  std::function<TTWordKind(const QString& word, std::function<void(const QString&)>& value)> option;
  int stop_status = 1;
  // Where messages go (standard error by default); `text` has its line end.
  std::function<void(const QString& text)> print;
};

// Decodes the words and the option files they name; 0 when the run goes on,
// else the status to end with (the message was printed).
int tt_decode(TTOptions& options, const QStringList& words);
// The number in a word's leading decimal digits (0 when it begins otherwise),
// at most INT_MAX.
int tt_leading_number(const QString& word);
// Loads the catalogues of the prefixes from <KOLVANEDIR>/lib/locale; the
// fatal message (status 1) when the variable or the directory is missing.
QString tt_install_translations(QCoreApplication& app, const QStringList& prefixes);
// The start of a trace tool's run: its catalogues ("<tool>_", "kolvident_"),
// and the usage when there is no word; 0 to go on, else the status to end with.
int tt_start(QCoreApplication& app, const char* tool, const QStringList& words, const std::function<void()>& usage);
// Writes a text on standard error as the local 8-bit encoding.
void tt_print_error(const QString& text);
// Writes a text on standard output as the local 8-bit encoding, at once.
void tt_print_out(const QString& text);
// The version block of a trace tool, on standard error.
void tt_print_version(const char* tool);
// A text of the tools' catalogues.
QString tt_tr(const char* context, const char* text);

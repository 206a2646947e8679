// The Ada quick parser kit: a scanner of Ada 83/95 tokens, a grammar of
// compilation units that reports the units it meets, the unit list and the
// small services shared by the Ada utilities (dravoalk, dravochop, adamarks).
#pragma once

#include <QCoreApplication>
#include <QString>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// Kinds of a library unit.
enum AcUnitKind { AC_SPEC = 0, AC_BODY = 1, AC_PROC = 2 };

// One library unit found in a source.
struct AcUnit {
  int kind = AC_SPEC;
  std::string expanded_name;  // parent "." name for a subunit, else the name
  std::string name;           // as written (dotted for a child unit)
  std::string file;
  std::string directory;      // the directory text set by the tool, or empty
  int end_line = 0;
  int end_column = 0;
  bool ada83 = false;
};

using AcUnitList = std::vector<AcUnit>;

// "SPEC", "BODY", "PROC", or "<UNKOWN>" for any other value.
const char* ac_kind_name(int kind);

// Translation start-up: KOLVANEDIR and its locale directory (status 7 when
// missing), then the "dizuziviviv_" and "kolvident_" catalogues.
void ac_start(QCoreApplication& app);
// Zero-filled memory; exhaustion ends the run with status 9.
void* ac_alloc(std::size_t size);
// Frees memory of ac_alloc; null is accepted.
void ac_free(void* pointer);
// Reports exhausted memory and ends the run with status 9.
[[noreturn]] void ac_out_of_memory(std::size_t size);

// True when the path exists and is a regular file.
bool ac_is_file(const std::string& path);
// True when the path exists and is a directory.
bool ac_is_dir(const std::string& path);
// True when the path does not exist or is a regular file.
bool ac_may_create(const std::string& path);

// An ordered list of file-name suffixes.
struct AcExtList {
  std::vector<std::string> suffixes;
};
// A new empty list.
std::unique_ptr<AcExtList> ac_ext_new();
// Appends a suffix after the last one.
void ac_ext_append(AcExtList& list, const std::string& suffix);
// Position of the first suffix strictly shorter than the name that ends it
// (letters in any case), or -1.
int ac_ext_find(const AcExtList& list, const std::string& file_name);

// Settings of one analysis.
struct AcAnalysis {
  std::FILE* input = nullptr;
  std::string file_name;
  std::string directory;
  bool ada83 = false;
};
// Analyses one source and appends the units it holds to the unit list.
// Returns false when the grammar found no way on. `error_flag` tells
// whether a syntax error was met.
bool ac_analyse(const AcAnalysis& analysis, bool& error_flag);
// The units of the analyses so far; the list is left empty.
AcUnitList ac_units_take();
// The last unit of the list, or null.
AcUnit* ac_units_last();
// Frees every unit after position `keep` (all units for -1).
void ac_units_drop_after(int keep);

// The translated text of a context.
QString ac_tr(const char* context, const char* text, const char* comment = nullptr);
// Writes a text to a stream in the local encoding.
void ac_print(std::FILE* stream, const QString& text);
// The version banner on standard output.
void ac_version();
// The banner with its date and system lines; ends the run with status 0.
[[noreturn]] void ac_version_long();

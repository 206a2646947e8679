// The outputs of the code-review linker: the code-review report (report
// document markup), the cross-reference Perl file, and the file they are
// written through (a temporary beside the target, renamed when complete).
#pragma once

#include "review/linkmodel.h"

#include <cstdio>
#include <optional>
#include <string>

// A file written under a temporary name and given its name by commit().
class OutputFile {
public:
  ~OutputFile();
  // Creates the temporary beside `path`; false when it cannot be created.
  bool open(const std::string& path);
  bool is_open() const { return m_file != nullptr; }
  void put(std::string_view text);
  // Flushes, closes and renames; false (temporary removed) on any failure.
  bool commit();
  // Removes the temporary.
  void abandon();

private:
  std::FILE* m_file = nullptr;
  std::string m_path;
  std::string m_temporary;
};

// `text` made safe inside an XML comment: no "--", no "-" before its end.
std::string xml_comment_text(std::string_view text);
// `text` as a Perl single-quoted literal.
std::string perl_quote(std::string_view text);
// The tag of a report path: its base name, the fourth-last character made '_'.
std::string report_tag(std::string_view path);
// The C library's ctime text of `seconds`, with its line feed.
std::string ctime_text(long long seconds);

// The report writer; every operation does nothing without an open stream.
struct ReportWriter {
  OutputFile* out = nullptr;
  int finding_counter = 1, function_counter = 1, file_counter = 1;
  bool inside_function = false;
  std::string extension;
  bool disabled_open = false, statistics_open = false;
};

// Writes the head of the report (document title and tag from `path`).
void xrd_open(ReportWriter& w, const std::string& path);
// The comment of one object file read.
void xrd_xob_comment(ReportWriter& w, const std::string& object_file, const XobNode* date,
                     const XobNode* command);
// The summary, files, functions, findings, disabled rules and statistics; `now` is the generation time.
void report_generate(ReportWriter& w, const std::string& path,
                     const std::optional<std::string>& rule_file, const std::string& now);

// Writes the cross-reference Perl file into `out`.
void xref_write(OutputFile& out);

// The reader of test-description and result-file lines: a header line
// opened by "DRAVO Gravenel", then record lines of a code, a number and
// values. Each file gets a scanner of its own.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace dvspost {

// One line as read: its code, number text and values.
struct ScanRecord {
  std::string code;
  std::string number;
  std::vector<std::string> values;
  int line = 0;  // 1-based line of the file
};

// An open file being scanned.
class ScanFile {
 public:
  // Opens `name`; a file that cannot be opened stops the run with CANNOTOPN.
  explicit ScanFile(const std::string& name);
  ~ScanFile();
  ScanFile(const ScanFile&) = delete;
  ScanFile& operator=(const ScanFile&) = delete;

  // Reads the header line; false when the file does not start with one.
  bool header(ScanRecord& record);
  // Reads the next well-formed record line; false at the end of the file.
  // Each line dropped on the way is reported with its number.
  bool next(ScanRecord& record);
  const std::string& name() const { return name_; }

 private:
  enum class LineEnd { Eol, Rest, End };
  int token();
  LineEnd value_list(ScanRecord& record, bool& too_many);
  void drop(const char* code, int line, const char* why);

  std::string name_;
  FILE* in_ = nullptr;
  void* scanner_ = nullptr;
  int line_ = 0;  // line breaks read
  std::string text_;
};

}  // namespace dvspost

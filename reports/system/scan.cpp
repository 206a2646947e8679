// The reader of test-description and result-file lines over the scanner's
// automaton. A bad line costs that line alone and is reported with its
// number; a line that the file ends inside is reported too.
#include "reports/system/scan.h"

#include "reports/system/diag.h"
#include "reports/system/scan_tokens.h"

namespace dvspost {

namespace {
constexpr std::size_t kMaxValues = 20;
}

ScanFile::ScanFile(const std::string& name) : name_(name) {
  in_ = std::fopen(name.c_str(), "rb");
  if (!in_) fatal("CANNOTOPN", location(name, 0), QString());
  dvsrioyylex_init_extra(&line_, &scanner_);
  dvsrioyyset_in(in_, scanner_);
}

ScanFile::~ScanFile() {
  if (scanner_) dvsrioyylex_destroy(scanner_);
  if (in_) std::fclose(in_);
}

int ScanFile::token() {
  const int t = dvsrioyylex(scanner_);
  if (t == SCAN_STRING || t == SCAN_QMARK || t == SCAN_CODE || t == SCAN_NUMBER ||
      t == SCAN_HEADER) {
    const char* s = dvsrioyyget_text(scanner_);
    const int n = dvsrioyyget_leng(scanner_);
    if (t == SCAN_STRING) {
      text_.clear();
      text_.reserve(n);
      for (int i = 1; i < n - 1; ++i) {
        text_ += s[i];
        if (s[i] == '"') ++i;  // a doubled quote stands for one
      }
    } else {
      text_.assign(s, n);
    }
  }
  return t;
}

void ScanFile::drop(const char* code, int line, const char* why) {
  note(Severity::Warning, code, location(name_, line), QString::fromLatin1(why));
}

// Stores the value just read and reads the ones after it; tells how the list ended.
ScanFile::LineEnd ScanFile::value_list(ScanRecord& record, bool& too_many) {
  record.values.push_back(text_);
  for (;;) {
    int t = token();
    if (t == SCAN_EOL) return LineEnd::Eol;
    if (t == SCAN_END) return LineEnd::End;
    if (t != SCAN_COMMA) return LineEnd::Rest;
    t = token();
    if (t == SCAN_STRING || t == SCAN_QMARK) {
      if (record.values.size() == kMaxValues) too_many = true;
      else record.values.push_back(text_);
      continue;
    }
    if (t == SCAN_EOL) return LineEnd::Eol;
    if (t == SCAN_END) return LineEnd::End;
    return LineEnd::Rest;
  }
}

bool ScanFile::header(ScanRecord& record) {
  record = ScanRecord{};
  record.line = line_ + 1;
  if (token() != SCAN_HEADER) return false;
  record.code = text_;
  record.number = "0";
  if (token() != SCAN_STRING) return false;
  bool too_many = false;
  const LineEnd end = value_list(record, too_many);
  if (end == LineEnd::Rest) dvsrio_skip_line(scanner_);
  return end != LineEnd::End && !too_many;
}

bool ScanFile::next(ScanRecord& record) {
  for (;;) {
    record = ScanRecord{};
    const int line = line_ + 1;
    record.line = line;
    int t = token();
    if (t == SCAN_END) return false;
    if (t == SCAN_EOL) continue;  // an empty line holds no record
    if (t != SCAN_CODE) {
      drop("ANANOWCOD", line, "line dropped");
      dvsrio_skip_line(scanner_);
      continue;
    }
    record.code = text_;
    t = token();
    if (t != SCAN_NUMBER) {
      drop("ANANOWFLD", line, "line dropped");
      if (t == SCAN_END) return false;
      if (t != SCAN_EOL) dvsrio_skip_line(scanner_);
      continue;
    }
    record.number = text_;
    t = token();
    if (t == SCAN_EOL) return true;
    if (t == SCAN_END) {
      drop("ANANOWFLD", line, "line without line break dropped");
      return false;
    }
    if (t != SCAN_STRING && t != SCAN_QMARK) {
      drop("ANANOWFLD", line, "line dropped");
      dvsrio_skip_line(scanner_);
      continue;
    }
    bool too_many = false;
    const LineEnd end = value_list(record, too_many);
    if (end == LineEnd::End) {
      drop("ANANOWFLD", line, "line without line break dropped");
      return false;
    }
    if (end == LineEnd::Rest) dvsrio_skip_line(scanner_);
    if (too_many) {
      drop("ANANOWFLD", line, "line of more than 20 values dropped");
      continue;
    }
    // A value list that breaks off keeps the values before the break.
    if (end == LineEnd::Rest) drop("ANANOWSEP", line, "rest of line dropped");
    return true;
  }
}

}  // namespace dvspost

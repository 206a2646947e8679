// The result-field builder: turns spans of result records, matched with the
// description records that describe them, into report items for the text
// report and the report data file, and writes the summary.
#pragma once

#include "reports/system/codes.h"
#include "reports/system/rod.h"
#include "reports/system/rotext.h"
#include "reports/system/settings.h"
#include "reports/system/symtab.h"

#include <cstdio>
#include <string>
#include <vector>

namespace dvspost {

// The description records by number.
class TdcIndex {
 public:
  explicit TdcIndex(const RecSymList& list);
  // The record numbered `number`, or null.
  const RecSymbol* find(int number) const;
  // The record numbered `number`; BADPARAMS when there is none.
  const RecSymbol* at(int number) const;
  const RecSymList& list() const { return list_; }

 private:
  const RecSymList& list_;
  std::vector<const RecSymbol*> by_number_;
};

class Builder {
 public:
  Builder(const TdcIndex& tdc, RecSymList& result, const RunSettings& settings,
          const std::string& language, const std::string& date);
  ~Builder();

  // Reports one span; true when the scenario itself was reported (its inner records may go).
  bool report_span(RecSymbol* first, RecSymbol* sb, RecSymbol* e, RecSymbol* zbb, RecSymbol* zb,
                   RecSymbol* za, RecSymbol* zae);
  // Reports the scenario ends and blocks from `first` to the end record.
  void report_tree(RecSymbol* first);
  // Writes the summary and closes both reports.
  void end(long long expected, bool truncated, long long duration, int trace_mode, int end_status);
  // After a stop on an incomplete or inconsistent result file: writes the
  // summary of what was reported and closes both reports.
  void end_after_stop();
  // Closes both reports with what they hold.
  void close_reports();
  // Drops both reports (before a stop that discards them).
  void discard_reports();
  // Writes the report header when it is not out yet.
  void header();

 private:
  struct Open {
    long long slot;
    int number;
  };
  struct Result {
    int name;
    int depth;
    int conclusion;
  };

  const RecSymbol& T(const RecSymbol* r) const { return *tdc_.at(r->number); }
  // Whether a result record opens its scope, told by its description record
  // (records put back by the analyser carry no values).
  bool opens(const RecSymbol* r) const { return codgest_is_opening(&T(r)); }
  bool ro() const { return !settings_.no_text_report && ro_.is_open(); }
  bool detail() const { return settings_.detail != 0; }
  void position(const RecSymbol& t);
  std::string timed(const std::string& time) const { return time + unit_; }
  std::string absolute(const std::string& time, long long offset) const;
  long long number_or(const std::string& text, long long fallback) const;
  bool shown(bool failed) const;
  std::string value_text(const std::string& expression, const std::string& value, bool blanks) const;

  void tree(RecSymbol* first, RecSymbol* limit, bool inclusive);
  void scenario(RecSymbol* sb, RecSymbol* e);
  void scenario_begin(RecSymbol* s, int conclusion);
  void scenario_close(RecSymbol* s, int conclusion, const RecSymbol& open);
  RecSymbol* block(RecSymbol* z);
  RecSymbol* item(RecSymbol* r);
  RecSymbol* call(RecSymbol* r);
  RecSymbol* send(RecSymbol* r);
  RecSymbol* waittil(RecSymbol* r);
  RecSymbol* interrecv(RecSymbol* r);
  RecSymbol* rendezvous(RecSymbol* r);
  RecSymbol* procedure(RecSymbol* r);
  RecSymbol* check(RecSymbol* r, int mode);
  RecSymbol* elements(RecSymbol* r, RecSymbol* stop, const std::string& prefix, int mode);
  void element(RecSymbol* r, const std::string& path, int mode);
  void error_item(int code, const RecSymbol& t);
  // An exchange whose opening record carries an error code: its ERROR line alone.
  bool error_coded(const RecSymbol* r, const RecSymbol& t);
  [[noreturn]] void incomplete();
  void unknown(const RecSymbol* r);

  long long summary(long long expected, bool truncated, long long duration, int trace_mode);
  void push_result(const std::string& name, int depth, int conclusion);
  int name_id(const std::string& name);

  const TdcIndex& tdc_;
  RecSymList& result_;
  const RunSettings& settings_;
  std::string language_, date_;
  RoWriter ro_;
  RodWriter rod_;
  bool header_written_ = false;
  bool closed_ = false;
  int depth_ = 0;
  long long total_time_ = 0;
  long long offset_ = 0;
  long long wait_offset_ = 0;
  int scope_conclusion_ = 0;
  std::string unit_ = " ms";
  // Scenario results are spooled in order of their beginning, so memory
  // stays flat however long the run.
  std::FILE* spool_ = nullptr;
  long long results_ = 0;
  std::vector<Open> open_;
  std::vector<std::string> names_;
};

}  // namespace dvspost

// The result-file analyser: reads a result file against its test
// description, repairs partial traces, hands each completed scenario to
// the builder and frees it, and ends the report.
#pragma once

#include "reports/system/builder.h"
#include "reports/system/scan.h"
#include "reports/system/settings.h"
#include "reports/system/symtab.h"

#include <memory>
#include <string>

namespace dvspost {

class RioAnalysis {
 public:
  RioAnalysis(const std::string& file, const RecSymList& tdc, const RunSettings& settings,
              const std::string& language, const std::string& date);
  ~RioAnalysis();

  // Reads the whole file and writes both reports.
  void run();
  // The builder, so a stop can close or drop its reports.
  Builder& builder() { return *builder_; }
  // The trace mode the description asks for (0, 5, 10, 20 or 50).
  int trace_mode() const { return mode_; }
  // The number of scenario executions the description expects.
  long long expected_executions() const { return expected_; }
  // The result records held now (for tests of the repair rules).
  const RecSymList& result() const { return result_; }
  // Stops before the summary, for tests of the repair rules.
  void set_keep_records(bool keep) { keep_records_ = keep; }

 private:
  RecSymbol* convert(ScanRecord& line);
  void read_header();
  const RecSymbol* T(const RecSymbol* r) const;
  RecSymbol* make_from(const RecSymbol* t);
  RecSymbol* insert_after(RecSymbol* at, const RecSymbol* t);
  RecSymbol* insert_before(RecSymbol* at, const RecSymbol* t);

  void repair(RecSymbol* cur);
  void repair_positional(RecSymbol* cur, const RecSymbol* b);
  void circular(RecSymbol* cur);
  void hand_over(RecSymbol* cur);
  void hand_over_scenario(RecSymbol* e, RecSymbol* cur);
  bool closes_scenario(const RecSymbol* r) const;
  void finish();
  void close_scope(RecSymbol* y);
  void close_positional(RecSymbol* y, const RecSymbol* k);

  std::string file_;
  const RecSymList& tdc_list_;
  TdcIndex tdc_;
  RecSymList result_;
  const RunSettings& settings_;
  std::unique_ptr<ScanFile> scan_;
  std::unique_ptr<Builder> builder_;
  int s0_ = 0;
  int mode_ = 0;
  long long expected_ = 0;
  int scenario_ends_ = 0;
  RecSymbol* next_block_ = nullptr;
  bool keep_records_ = false;
  // Circular-trace state.
  bool waiting_ = false;
  RecSymbol* wait_start_ = nullptr;
  RecSymbol* wait_before_ = nullptr;
  int s_count_ = 0, z_count_ = 0;
};

}  // namespace dvspost

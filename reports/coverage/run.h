// The state of one report run, shared by the trace reader and the writers it
// drives (text report, CIO file, cleaned trace, test-process measures).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <QString>

struct alpha;
struct ArgType;
struct counted_list;
struct cov_file;

// A test or service number that the trace did not give.
constexpr uint32_t TIO_NONE = 0xFFFFFFFF;

// Hit opcodes of a trace, by their position in the opcode table.
enum TioOpcode { OP_NT, OP_DT, OP_CO, OP_FT, OP_DC, OP_TP, OP_TA, OP_TB, OP_TE, OP_EI, OP_OTHER };


struct TioRun {
  FILE* report = nullptr;
  const ArgType* options = nullptr;
  int language = 0;
  uint16_t requested = 0;  // the types asked for on the command line
  uint16_t all_types = 0;  // the union of the types of every unit
  uint16_t effective = 0;  // requested, or all_types; writers change it for a while
  uint16_t types_seen = 0; // the types of every unit a section has summed

  std::string trace;  // the trace file being read
  QString qtrace;
  alpha* date = nullptr;
  cov_file* current = nullptr;
  alpha* default_name = nullptr;
  uint32_t test_number = TIO_NONE;
  alpha* test_name = nullptr;
  bool test_open = false;
  counted_list* test_names = nullptr;
  bool count_oriented = false;       // the current test carries counts
  bool co_met = false;               // some test carried counts
  bool uncounted_part_met = false;   // a selected file part of a test without counts was read
  bool counted_run = false;          // settled count mode of the final sections
  bool section_written = false;
  bool tell_unmatched = true;
  bool clean_pending = false;
  bool service_current = false;
  uint32_t service_number = TIO_NONE;

  // CIO file.
  FILE* cio = nullptr;
  bool cio_first_test = true;
  bool cio_first_service = true;

  // Cleaned trace.
  FILE* clean = nullptr;
};

// The text coverage report.
void cov_report_rule(TioRun& run);
void cov_report_header(TioRun& run);
// The section of the test that ends, or the single section of a global report.
void cov_report_test(TioRun& run, bool counted);
// The conclusion over all tests of a report without -GLOBAL.
void cov_report_conclusion(TioRun& run);
// The test-process database measures of every selected file.
void cov_write_measures(TioRun& run);

// The CIO file.
void cio_open(TioRun& run);
void cio_write_test(TioRun& run);
void cio_write_service(TioRun& run);
void cio_write_global(TioRun& run);
void cio_close(TioRun& run);

// The cleaned trace: stores one hit of the current unit, writes the pending test.
void AddTioBranch(TioRun& run, int opcode, uint32_t ident, uint32_t count);
void tio_write_clean(TioRun& run, bool merged);
// Completes the cleaned trace once everything is written.
void tio_close_clean(TioRun& run);

// The percentage printed for hits out of a total (never 100.0 unless complete, never 0.0 once hit).
double cov_rate(uint32_t hits, uint32_t total);
// The 24-character local-time text of a time.
std::string tio_date_text(int64_t time);
// Writes a text in the local 8-bit encoding.
void cov_put(FILE* out, const QString& text);

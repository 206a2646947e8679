// Pass 2: walks the description once more, matches every record with its
// result lines by record number, hands each check to the evaluation and
// drives the report writers; repeated tests are walked once per iteration
// from a copy of their records.
#include "reports/unittest/run.h"

#include "foundation/files_settings.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace postpro {
namespace {

bool digit(char c) {
  return c >= '0' && c <= '9';
}

ServiceEntry* current_service(Run& run) {
  int s = run.p2.service;
  if (s < 0 || s >= static_cast<int>(run.services.size())) return nullptr;
  return &run.services[static_cast<std::size_t>(s)];
}

TestEntry* current_entry(Run& run) {
  ServiceEntry* s = current_service(run);
  int t = run.p2.test;
  if (!s || t < 0 || t >= static_cast<int>(s->tests.size())) return nullptr;
  return &s->tests[static_cast<std::size_t>(t)];
}

// A check without its result line: "!! ? !!" and, unless a stop of the
// program was expected, an incorrect verdict and an interrupted test.
void mark_missing(Run& run, int exec, const RioLine* kept) {
  Pass2State& p = run.p2;
  CheckResult& r = p.result[exec];
  r.found = false;
  r.line = RioLine();
  r.line.kind = p.kind;
  r.line.number = p.number;
  r.line.value = rtxt(run, Txt::Missing);
  if (p.stop_expected) {
    r.line.verdict = kept ? kept->verdict : 0;
  } else {
    r.line.verdict = 0;
    p.interrupted = true;
  }
}

bool check_kind(char kind) {
  return kind == 'A' || kind == 'O' || kind == 'T' || kind == 'V' || kind == 'G';
}

// Reads the next line of results file `exec` once the current one is used.
void fill(Run& run, int exec) {
  ResultCursor& cur = run.p2.cursor[exec];
  if (!cur.consumed || cur.at_end) return;
  if (fic_read_record(run, exec == 0 ? CH_RIO : CH_RIO2, cur.line)) {
    cur.consumed = false;
    cur.decoded_ahead = false;
  } else {
    cur.at_end = true;
  }
}

const RioLine& decoded(Run& run, int exec) {
  ResultCursor& cur = run.p2.cursor[exec];
  if (!cur.decoded_ahead) {
    rio_decode_line(run, cur.line, exec == 0 ? CH_RIO : CH_RIO2, cur.decoded);
    cur.decoded_ahead = true;
  }
  return cur.decoded;
}

enum class Line { Check, Used, Blank, Joint };

// In compare mode, the lines walked with the other file's: stub blocks and
// their lines, call summaries and exceptions.
bool joint_kind(const Run& run, char kind) {
  if (!run.settings.compare_mode) return false;
  if (kind == 'M' || kind == 'L' || kind == 'W') return true;
  return run.p2.stub != 0 && std::string_view("AOTVB").find(kind) != std::string_view::npos;
}

// Handles the current line of results file `exec` when it is not a check
// line waiting for its record.
Line handle_line(Run& run, int exec) {
  Pass2State& p = run.p2;
  ResultCursor& cur = p.cursor[exec];
  const std::string& line = cur.line;
  const char kind = line.empty() ? 0 : line[0];
  const int channel = exec == 0 ? CH_RIO : CH_RIO2;
  RioLine d;
  if (kind == 0) {
    cur.consumed = true;
    return Line::Used;
  }
  if (joint_kind(run, kind) && kind != 'G') return Line::Joint;
  if (check_kind(kind)) {
    const RioLine& c = decoded(run, exec);
    if (p.stub == 0 || kind == 'G') return Line::Check;
    check_stub_param(run, &c, nullptr);
    cur.consumed = true;
    return Line::Used;
  }
  if (exec == 1 && (kind == 'C' || kind == 'D' || kind == 'H' || kind == 'R' || kind == 'Z')) {
    cur.consumed = true;
    return Line::Used;
  }
  if (std::string_view("BKXYLMWZ").find(kind) != std::string_view::npos) rio_decode_line(run, line, channel, d);
  switch (kind) {
    case 'B':
      if (p.stub != 0) {
        check_stub_return(run, &d, nullptr);
      } else if (d.number > p.number) {
        return Line::Check;
      }
      break;
    case 'C':
      wr_comment(run, trimmed(std::string_view(line).substr(1)));
      break;
    case 'D':
    case 'H':
    case 'R':
      break;
    case 'J':
      ws_add_value(run, line);
      break;
    case 'K':
    case 'X':
    case 'Y':
      check_element(run, exec == 0 ? &d : nullptr, exec == 1 ? &d : nullptr);
      break;
    case 'L':
      check_stub_calls(run, d, exec);
      break;
    case 'M':
      check_stub_block(run, d, exec);
      break;
    case 'N': {
      std::string_view text = std::string_view(line).substr(1);
      std::size_t blank = text.find(' ');
      if (starts_with_digit(text)) {
        int number = str_parse_int(run, text.substr(0, blank));
        p.evaluated[exec][number] =
            blank == std::string_view::npos ? std::string() : trimmed(text.substr(blank + 1));
      }
      break;
    }
    case 'W':
      check_exception(run, &d, nullptr);
      break;
    case 'Z':
      if (starts_with_digit(d.value)) dim_set_count(run, p.dims, str_parse_int(run, d.value), d.number);
      break;
    case ' ':
      if (run.settings.compare_mode)
        rep_internal_qs(run, "INCTDCRIO", rep_tr(exec == 0 ? " / pass #2 / file RIO1" : " / pass #2 / file RIO2"));
      rep_warning_qs(run, "INCTDCRIO", rep_tr(" / pass2 "));
      cur.consumed = true;
      return Line::Blank;
    default:
      // Results the runtime never writes: the file is damaged.
      fic_damaged(run, channel, "unknown type of line: " + line.substr(0, 1));
  }
  cur.consumed = true;
  return Line::Used;
}

// Advances the results to the current record (one results file).
bool synchro_rio1(Run& run) {
  Pass2State& p = run.p2;
  ResultCursor& cur = p.cursor[0];
  p.result[0] = CheckResult();
  for (;;) {
    fill(run, 0);
    if (cur.at_end) {
      if (p.kind == 'T' || p.kind == 'O') wr_stop(run);
      if (p.kind == 0) return false;
      mark_missing(run, 0, nullptr);
      return false;
    }
    Line l = handle_line(run, 0);
    if (l == Line::Used) continue;
    if (l == Line::Blank) {
      mark_missing(run, 0, nullptr);
      return false;
    }
    const RioLine& d = cur.decoded;
    if (cur.line[0] == 'B') {
      mark_missing(run, 0, nullptr);
      return false;
    }
    if (d.number == p.number) {
      cur.consumed = true;
      p.stop_expected = false;
      p.result[0].found = true;
      p.result[0].line = d;
      if (d.kind == 'G') p.table_result = d.value;
      return true;
    }
    if (d.number < p.number) wr_stop(run);
    mark_missing(run, 0, &d);
    return false;
  }
}

// True when results file `exec` waits on an element line of an array.
bool element_waiting(Run& run, int exec) {
  const ResultCursor& cur = run.p2.cursor[exec];
  if (cur.at_end || cur.consumed || cur.line.empty() || run.p2.stub != 0) return false;
  char kind = cur.line[0];
  return kind == 'K' || kind == 'X' || kind == 'Y';
}

// Prints the element lines waiting in both files: equal elements side by
// side, otherwise the smaller one alone.
void pair_elements(Run& run) {
  Pass2State& p = run.p2;
  bool waiting0 = element_waiting(run, 0), waiting1 = element_waiting(run, 1);
  const RioLine* first = waiting0 ? &decoded(run, 0) : nullptr;
  const RioLine* second = waiting1 ? &decoded(run, 1) : nullptr;
  if (first && second) {
    int order;
    if (first->kind == 'K' && second->kind == 'K') order = fic_compare_test_paths(run);
    else if (first->kind == 'K') order = 1;
    else if (second->kind == 'K') order = -1;
    else order = first->number == second->number ? 0 : first->number < second->number ? 1 : -1;
    if (order > 0) second = nullptr;
    else if (order < 0) first = nullptr;
  }
  check_element(run, first, second);
  if (first) p.cursor[0].consumed = true;
  if (second) p.cursor[1].consumed = true;
}

// The kind of the waiting line of results file `exec`, or 0.
char waiting_kind(Run& run, int exec) {
  const ResultCursor& cur = run.p2.cursor[exec];
  return cur.at_end || cur.consumed || cur.line.empty() ? 0 : cur.line[0];
}

// The number after the stub number of an M line: its call, or 0 for the
// check of the number of calls.
long call_number(const RioLine& m) {
  return std::atol(m.value.c_str());
}

// The M lines waiting in both files: a block of the same stub and call in
// both is opened once and walked side by side; otherwise the block of the
// smaller stub (or call) number is opened alone. M0 ends the stub checks.
void stub_blocks(Run& run, bool at0, bool at1) {
  const RioLine* m[2] = {at0 ? &decoded(run, 0) : nullptr, at1 ? &decoded(run, 1) : nullptr};
  bool take[2] = {at0, at1};
  if (at0 && at1) {
    const RioLine& a = *m[0];
    const RioLine& b = *m[1];
    if ((a.number == 0) != (b.number == 0)) {
      // One file ends its stub checks while the other opens a block.
      take[0] = a.number != 0;
      take[1] = b.number != 0;
    } else if (a.number != b.number || a.value != b.value) {
      const bool first = a.number != b.number ? a.number < b.number : call_number(a) < call_number(b);
      take[0] = first;
      take[1] = !first;
    }
  }
  const int opener = take[0] ? 0 : 1;
  check_stub_block(run, *m[opener], opener);
  for (int exec = 0; exec < 2; ++exec)
    if (take[exec]) run.p2.cursor[exec].consumed = true;
}

// The lines of the open stub block waiting in either file: equal parameter
// numbers (or two return values) side by side, otherwise the smaller alone.
void stub_lines(Run& run, bool in0, bool in1) {
  const RioLine* line[2] = {in0 ? &decoded(run, 0) : nullptr, in1 ? &decoded(run, 1) : nullptr};
  if (line[0] && line[1]) {
    const bool returns0 = line[0]->kind == 'B', returns1 = line[1]->kind == 'B';
    if (returns0 != returns1 || (!returns0 && line[0]->number != line[1]->number)) {
      const bool first = returns0 != returns1 ? !returns0 : line[0]->number < line[1]->number;
      line[first ? 1 : 0] = nullptr;
    }
  }
  const RioLine* shown = line[0] ? line[0] : line[1];
  if (shown->kind == 'B') check_stub_return(run, line[0], line[1]);
  else check_stub_param(run, line[0], line[1]);
  for (int exec = 0; exec < 2; ++exec)
    if (line[exec]) run.p2.cursor[exec].consumed = true;
}

// The exception lines waiting in either file: the same exception (or the
// outcomes 5 and 6 of an expected one) on one line, otherwise each alone.
void exception_lines(Run& run, bool at0, bool at1) {
  const RioLine* line[2] = {at0 ? &decoded(run, 0) : nullptr, at1 ? &decoded(run, 1) : nullptr};
  if (line[0] && line[1]) {
    auto outcome = [](int n) { return n == 5 || n == 6; };
    const int a = line[0]->number, b = line[1]->number;
    if (a != b && !(outcome(a) && outcome(b))) line[a < b ? 1 : 0] = nullptr;
  }
  check_exception(run, line[0], line[1]);
  for (int exec = 0; exec < 2; ++exec)
    if (line[exec]) run.p2.cursor[exec].consumed = true;
}

// Handles the lines both files walk together (compare mode); false when
// neither waits on one.
bool joint_lines(Run& run) {
  char kind[2] = {waiting_kind(run, 0), waiting_kind(run, 1)};
  bool joint[2] = {kind[0] != 0 && joint_kind(run, kind[0]), kind[1] != 0 && joint_kind(run, kind[1])};
  auto is = [&](int exec, std::string_view kinds) {
    return joint[exec] && kinds.find(kind[exec]) != std::string_view::npos;
  };
  if (run.p2.stub != 0 && (is(0, "AOTVB") || is(1, "AOTVB"))) {
    stub_lines(run, is(0, "AOTVB"), is(1, "AOTVB"));
  } else if (is(0, "M") || is(1, "M")) {
    stub_blocks(run, is(0, "M"), is(1, "M"));
  } else if (is(0, "W") || is(1, "W")) {
    exception_lines(run, is(0, "W"), is(1, "W"));
  } else if (is(0, "L") || is(1, "L")) {
    // Each execution has its own call summary.
    for (int exec = 0; exec < 2; ++exec) {
      if (!is(exec, "L")) continue;
      check_stub_calls(run, decoded(run, exec), exec);
      run.p2.cursor[exec].consumed = true;
    }
  } else {
    return false;
  }
  return true;
}

// Advances both results files to the current record and reconciles them.
bool synchro_rio2(Run& run) {
  Pass2State& p = run.p2;
  p.result[0] = CheckResult();
  p.result[1] = CheckResult();
  int number[2];
  for (;;) {
    for (int exec = 0; exec < 2; ++exec) {
      ResultCursor& cur = p.cursor[exec];
      for (;;) {
        fill(run, exec);
        if (cur.at_end || element_waiting(run, exec)) break;
        if (handle_line(run, exec) != Line::Used) break;
      }
    }
    if (joint_lines(run)) continue;
    if (!element_waiting(run, 0) && !element_waiting(run, 1)) break;
    pair_elements(run);
  }
  for (int exec = 0; exec < 2; ++exec) {
    const ResultCursor& cur = p.cursor[exec];
    number[exec] = cur.at_end || cur.consumed ? INT_MAX : (cur.line[0] == 'B' ? INT_MAX - 1 : cur.decoded.number);
  }
  const int n = p.number;
  if (p.cursor[0].at_end || p.cursor[1].at_end) {
    if (p.kind == 'T' || p.kind == 'O') wr_stop(run);
    if (p.kind == 0 && p.cursor[0].at_end && p.cursor[1].at_end) return false;
  }
  bool found = false;
  for (int exec = 0; exec < 2; ++exec) {
    if (number[exec] == n) {
      ResultCursor& cur = p.cursor[exec];
      cur.consumed = true;
      p.result[exec].found = true;
      p.result[exec].line = cur.decoded;
      if (cur.decoded.kind == 'G' && exec == 0) p.table_result = cur.decoded.value;
      found = true;
    }
  }
  if (number[0] < n || number[1] < n) wr_stop(run);
  for (int exec = 0; exec < 2; ++exec)
    if (!p.result[exec].found) mark_missing(run, exec, nullptr);
  if (found) p.stop_expected = false;
  return found;
}

bool advance(Run& run) {
  return run.settings.compare_mode ? synchro_rio2(run) : synchro_rio1(run);
}

void reset_test_state(Run& run) {
  Pass2State& p = run.p2;
  p.item_kind = 1;
  if (p.stub != 0) wr_stub_end(run);
  p.stub = 0;
  p.stub_call.clear();
  p.element_blocks = 0;
  p.block_index = 0;
  p.pending_env = false;
  p.structure = StructureAcc();
  p.saved_structure = StructureAcc();
  p.evaluated[0].clear();
  p.evaluated[1].clear();
  p.element_lines.clear();
  p.pending_array = false;
}

void close_test(Run& run) {
  Pass2State& p = run.p2;
  if (p.item_kind < 4 || p.item_kind > 7) return;
  wr_test_conclusion(run);
  if (p.interrupted && !p.stop_expected) {
    wr_interrupted(run);
    if (TestEntry* t = current_entry(run)) t->verdict = 1;
  }
  p.interrupted = false;
  reset_test_state(run);
}

void free_arrays(Run& run) {
  run.ws.rows.clear();
  run.p2.dims.clear();
}

bool has_next_iteration(Run& run) {
  ServiceEntry* s = current_service(run);
  int next = run.p2.test + 1;
  return s && next < static_cast<int>(s->tests.size()) &&
         s->tests[static_cast<std::size_t>(next)].iteration_kind == 0;
}

void start_test(Run& run, TestEntry& entry, const std::string& name) {
  Pass2State& p = run.p2;
  run.wr.incorrect_variables = run.wr.incorrect_exceptions = run.wr.incorrect_fields = 0;
  entry.name = name;
  entry.description_line = p.line;
  p.verdict = entry.verdict;
  p.item_kind = 3;
  p.interrupted = false;
  reset_test_state(run);
  p.item_kind = 3;
  if (entry.verdict == 3) wr_init_problem(run);
  WriterState& w = run.wr;
  if (run.settings.report_mode == 3 && entry.iteration_kind != 1 && entry.verdict == 0) {
    if (!w.collapsing) {
      w.collapsing = true;
      w.collapse_first = name;
    }
    w.collapse_last = name;
    return;
  }
  wr_flush_collapse(run);
  wr_test_header(run, p.service, p.test);
}

std::string iteration_name(Run& run, const TestEntry& entry) {
  Pass2State& p = run.p2;
  ++p.running_index;
  if (entry.iteration_kind == 1) return p.test_name;
  return rep_iteration_name(run, p.test_name, p.running_index);
}

// Copies a repeated test's records into the scratch copy, which is then
// read once per iteration.
void copy_repeated_test(Run& run, const std::string& record) {
  Pass2State& p = run.p2;
  fic_open(run, "", CH_TDC_TMP);
  fic_write_folded(run, record);
  std::string next;
  while (fic_read_record(run, CH_TDC, next)) {
    ++p.line;
    if (next.size() > 1 && (next[0] == 'T' || next[0] == 'O') && digit(next[1])) {
      p.kept_record = next;
      break;
    }
    fic_write_folded(run, next);
  }
  fic_write_line(run, CH_TDC_TMP, "#EOF");
  fic_rewind(run, CH_TDC_TMP);
  p.reading_from = CH_TDC_TMP;
  p.first_iteration = true;
}

void test_record(Run& run, const std::string& record) {
  Pass2State& p = run.p2;
  const bool from_copy = p.reading_from == CH_TDC_TMP;
  if (!from_copy || (!p.first_iteration && has_next_iteration(run))) advance(run);
  close_test(run);
  if (!from_copy) {
    char kind;
    tdc_decode_for_pass2(run, record, kind, p.test_name, nullptr);
    ServiceEntry* s = current_service(run);
    if (!s || p.test + 1 >= static_cast<int>(s->tests.size())) wr_stop(run);
    ++p.test;
    TestEntry& e = s->tests[static_cast<std::size_t>(p.test)];
    p.running_index = 0;
    if (e.iteration_kind == 1) {
      start_test(run, e, iteration_name(run, e));
      return;
    }
    rep_set_factors(run, e.repetition.empty() ? std::string("1,") : e.repetition);
    copy_repeated_test(run, record);
    return;
  }
  if (p.first_iteration) {
    TestEntry* e = current_entry(run);
    if (!e) wr_stop(run);
    start_test(run, *e, iteration_name(run, *e));
    return;
  }
  if (!has_next_iteration(run)) {
    fic_close(run, CH_TDC_TMP, true);
    free_arrays(run);
    p.reading_from = CH_TDC;
    return;
  }
  ++p.test;
  TestEntry* e = current_entry(run);
  start_test(run, *e, iteration_name(run, *e));
}

void service_record(Run& run, int number) {
  Pass2State& p = run.p2;
  advance(run);
  close_test(run);
  wr_flush_collapse(run);
  free_arrays(run);
  p.item_kind = 2;
  ++p.service;
  p.test = -1;
  ServiceEntry* s = current_service(run);
  if (s) s->line = number;
  wr_service_header(run, p.service);
}

void element_block(Run& run) {
  Pass2State& p = run.p2;
  // A test with an element block is open: it gets its conclusion even
  // without a family or a variable record.
  if (p.item_kind == 3) p.item_kind = 4;
  p.evaluated[0].clear();
  p.evaluated[1].clear();
  ++p.element_blocks;
  if (p.element_blocks == 1) {
    p.block_index = 0;
    if (p.verdict == 1 || (p.verdict == 0 && run.settings.report_mode <= 1)) {
      if (!wr_collapsed(run)) wr_columns(run);
    } else if (p.verdict != 0 && p.verdict != 2) {
      rep_internal_qs(run, "ERRINTERN", QStringLiteral("traite2_FAM  - type of test not recognized"));
    }
  } else {
    ++p.block_index;
  }
  wr_element_block(run, p.element_blocks);
}

void array_record(Run& run, const std::string& record, char kind) {
  Pass2State& p = run.p2;
  char k;
  std::string text;
  tdc_decode_for_pass2(run, record, k, text, &p.array);
  p.pending_array = true;
  p.array_kind = kind;
  p.array_number = p.number;
  p.element_lines.clear();
  if (fic_peek_char(run, p.reading_from) == 'K') ext_read_rows(run, p.reading_from);
  p.dims.clear();
  if (p.array.name.find("..") != std::string::npos)
    dim_build(run, p.array.name, p.array.initial_list, p.array.expected_list, p.dims);
  p.item_kind = 5;
  advance(run);
  check_variable(run, p.array, kind);
}

void handle_record(Run& run, const std::string& record) {
  Pass2State& p = run.p2;
  if (record.empty()) return;
  const char kind = record[0];
  if (kind == '#') {
    if (record.compare(1, std::string::npos, "EOF") == 0) {
      fic_rewind(run, CH_TDC_TMP);
      p.first_iteration = false;
    }
    return;
  }
  if (kind == 'E') {
    wr_copy_record(run, record);
    return;
  }
  if (record.size() < 2 || !digit(record[1])) return;
  if ((kind == 'C' || kind == 'H') && record[1] == '0' && (record.size() == 2 || record[2] == ' ')) return;
  p.kind = kind;
  p.number = str_parse_int(run, std::string_view(record).substr(1));
  char k;
  std::string text;
  switch (kind) {
    case 'A':
    case 'N':
      array_record(run, record, kind);
      break;
    case 'B':
      element_block(run);
      break;
    case 'C':
      tdc_decode_for_pass2(run, record, k, text, nullptr);
      wr_comment(run, text);
      break;
    case 'D':
      tdc_decode_for_pass2(run, record, k, text, nullptr);
      check_coverage(run, text);
      break;
    case 'F':
      tdc_decode_for_pass2(run, record, k, text, nullptr);
      p.item_kind = 4;
      wr_family(run, text);
      break;
    case 'G':
      p.item_kind = 7;
      advance(run);
      check_table(run, record);
      break;
    case 'J':
      ws_insert(run, record);
      break;
    case 'M':
      if (p.number != 0) {
        std::size_t blank = record.find(' ');
        stub_select(run, p.number);
        stub_set_name(run, p.number, blank == std::string::npos ? std::string() : trimmed(record.substr(blank + 1)));
      }
      break;
    case 'L': {
      std::size_t blank = record.find(' ');
      stub_set_param_name(run, p.number, blank == std::string::npos ? std::string() : stub_parameter_name(record.substr(blank + 1)));
      break;
    }
    case 'O':
      service_record(run, p.number);
      break;
    case 'P':
      check_structure_record(run, record);
      break;
    case 'R': {
      std::size_t blank = record.find(' ');
      std::string second = blank == std::string::npos ? std::string() : trimmed(record.substr(blank + 1));
      if (p.number != 0) p.var_index = ++p.var_running;
      else p.var_index = starts_with_digit(second) ? str_parse_int(run, second) : 0;
      break;
    }
    case 'T':
      test_record(run, record);
      break;
    case 'U':
      tdc_decode_for_pass2(run, record, k, text, nullptr);
      wr_environment(run, text);
      break;
    case 'V': {
      VariableRecord v;
      tdc_decode_for_pass2(run, record, k, text, &v);
      p.item_kind = 6;
      advance(run);
      check_variable(run, v, 'V');
      break;
    }
    case 'W':
      p.stop_expected = true;
      break;
    default:
      break;
  }
}

// Deletes the table result files named by the run; only files directly
// inside the results directory are taken (a plain name, or that directory's
// path followed by a plain name).
void delete_table_files(Run& run) {
  std::size_t slash = run.root.find_last_of('/');
  std::string dir = slash == std::string::npos ? std::string() : run.root.substr(0, slash + 1);
  for (std::string name : run.p2.table_files) {
    if (!dir.empty() && dir[0] == '/' && name.compare(0, dir.size(), dir) == 0) name.erase(0, dir.size());
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\:") != std::string::npos) continue;
    std::string path = dir + name;
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (!f) {
      rep_warning(run, "INCLINCON", name);
      continue;
    }
    std::fclose(f);
    ::unlink(path.c_str());
  }
}

}  // namespace

void pass2_run(Run& run) {
  Pass2State& p = run.p2;
  if (!run.header.language.empty()) {
    std::string upper = run.header.language;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    bool known = false;
    for (const char* l : kw_languages) known = known || upper == l;
    if (!known) rep_fatal(run, "LANGINCON", run.header.language);
  }
  p = Pass2State();
  wr_setup(run);
  fic_rewind(run, CH_TDC);
  fic_rewind(run, CH_RIO);
  if (run.settings.compare_mode) fic_rewind(run, CH_RIO2);
  wr_open_outputs(run);
  std::string record;
  for (;;) {
    if (p.reading_from == CH_TDC && p.kept_record) {
      record = std::move(*p.kept_record);
      p.kept_record.reset();
    } else if (!fic_read_record(run, p.reading_from, record)) {
      break;
    } else if (p.reading_from == CH_TDC) {
      ++p.line;
    }
    handle_record(run, record);
  }
  p.kind = 0;
  p.number = 1;
  advance(run);
  close_test(run);
  wr_flush_collapse(run);
  if (run.header.database) delete_table_files(run);
  wr_report_end(run);
  if (!run.header.e30.empty() && run.ws.constants_read) ws_write_constants(run, run.header.e30);
  fic_close(run, CH_RO, false);
  fic_close(run, CH_ROD, false);
  fic_close(run, CH_TDC, false);
  fic_close(run, CH_RIO, false);
  fic_close(run, CH_RIO2, false);
  fic_close(run, CH_TDC_TMP, true);
  fic_close(run, CH_VIO1, true);
  fic_close(run, CH_VIO2, true);
}

}  // namespace postpro

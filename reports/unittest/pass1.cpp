// Pass 1: one scan of the test description in step with the results. It
// collects the header, the services with their tests and verdicts, the
// families, stubs and includes, the durations and the sizes of extended
// arrays, and stops reading the results when they cannot belong to the
// description.
#include "reports/unittest/run.h"

#include "foundation/files_settings.h"

#include <algorithm>
#include <climits>
#include <tuple>

namespace postpro {
namespace {

enum class Sync { Found, NotFound, EndFound, Stopped };

std::string after_key(std::string_view line, std::size_t key_length) {
  if (line.size() <= key_length) return std::string();
  return trimmed(line.substr(key_length));
}

bool header_record(Run& run, const std::string& line) {
  char c = line[0];
  if (c != 'C' && c != 'E' && c != 'H') return false;
  std::string word = line.substr(0, line.find(' '));
  DescriptionHeader& h = run.header;
  if (word == "C0") {
    h.c0 = after_key(line, 2);
    return true;
  }
  if (word == "H0") {
    if (!h.h0_seen) {
      h.h0 = after_key(line, 2);
      h.h0_seen = true;
    }
    return true;
  }
  if (c != 'E' || word.size() < 2 || word.size() > 3) return false;
  for (std::size_t i = 1; i < word.size(); ++i)
    if (word[i] < '0' || word[i] > '9') return false;
  int key = std::stoi(word.substr(1));
  std::string text = after_key(line, word.size());
  if (key <= 8) {
    h.e[key] = text;
  } else if (key == 9) {
    std::string first = text.substr(0, text.find(' '));
    std::string second = text.find(' ') == std::string::npos ? std::string() : trimmed(text.substr(text.find(' ')));
    int index = -1;
    for (int i = 0; i < 8; ++i)
      if (first == kw_languages[i]) index = i;
    if (index < 0) rep_fatal(run, "LANGINCON", first);
    h.language = first;
    h.language_extra = second;
    run.lang_code = index;
  } else if (key == 10) {
    h.e10 = text;
  } else if (key == 20) {
    h.e20 = text;
    h.database = true;
  } else if (key == 30) {
    h.e30 = line.size() < 5 ? std::string() : text;
    if (!h.e30.empty()) ws_read_constants(run, h.e30);
  } else if (key == 99) {
    rep_fatal_qs(run, "TDCINCOHE",
                 rep_tr(": Trying to open an ADA95 tdc file with the old postprocessor. Use newer version instead"));
  }
  return true;
}

ServiceEntry& current_service(Run& run) {
  if (run.services.empty()) run.services.emplace_back();
  return run.services.back();
}

// The pieces of one results file's walk for one description record.
struct SyncRequest {
  std::string_view accepted;
  bool extra = false;
  int n = 0;
  bool count_failures = true;
  bool boundary_ok = false;  // a T or O line ends the walk without a failure
};

struct SyncAnswer {
  Sync status = Sync::NotFound;
  bool failed = false;
  RioLine line;
};

bool accepts(std::string_view accepted, char kind) {
  return accepted.find(kind) != std::string_view::npos;
}

void mark_block(Run& run, int number) {
  Pass1State& p = run.p1;
  for (std::size_t i = 0; i < p.blocks.size(); ++i) {
    if (p.blocks[i].record == number) {
      p.current_block = static_cast<int>(i);
      if (p.blocks[i].first < 0) p.blocks[i].first = number;
      p.blocks[i].last = number;
      return;
    }
  }
  // A block entered without its description record still counts as entered.
  if (p.blocks.empty()) p.blocks.push_back({number, number, number, 0});
}

// Walks results file `file` (0 first, 1 second) up to the line of a
// description record.
SyncAnswer sync_one(Run& run, int file, const SyncRequest& rq) {
  Pass1State& p = run.p1;
  SyncCursor& cur = p.cursor[file];
  const int channel = file == 0 ? CH_RIO : CH_RIO2;
  SyncAnswer answer;
  for (;;) {
    if (!cur.held && !cur.at_end) {
      if (fic_read_record(run, channel, cur.line)) cur.held = true;
      else cur.at_end = true;
    }
    if (cur.at_end) {
      if ((!accepts(rq.accepted, 'T') && !accepts(rq.accepted, 'O')) || rq.extra) {
        if (!rq.extra && rq.count_failures) answer.failed = true;
        answer.status = Sync::EndFound;
        answer.line.kind = 'V';
        answer.line.number = rq.n;
        answer.line.verdict = rq.extra ? 1 : 0;
        return answer;
      }
      p.stopped = true;
      answer.status = Sync::Stopped;
      return answer;
    }
    const std::string& line = cur.line;
    char kind = line.empty() ? 0 : line[0];
    if (kind == ' ') {
      QString text = (file == 0 ? rep_tr(" / pass1 ") : rep_tr(": synchro_rio2 "));
      text += "/" + QString::fromLocal8Bit(p.cursor[0].line) + "/" + QString::fromLocal8Bit(p.cursor[1].line);
      rep_warning_qs(run, "INCTDCRIO", text);
      answer.failed = true;
      cur.held = false;
      continue;
    }
    RioLine d;
    switch (kind) {
      case 'A':
      case 'O':
      case 'R':
      case 'T':
      case 'V': {
        rio_decode_line(run, line, channel, d);
        if (cur.in_stub) {
          cur.stub_largest = std::max(cur.stub_largest, d.number);
          if (kind != 'R' && d.verdict == 0) answer.failed = true;
          cur.held = false;
          continue;
        }
        int m = d.number;
        if ((m == rq.n || rq.extra) && accepts(rq.accepted, kind)) {
          cur.held = false;
          if (kind != 'R' && d.verdict == 0 && rq.count_failures) answer.failed = true;
          if (kind == 'T') cur.last_test = rq.extra ? m : rq.n;
          if (kind == 'R') {
            std::string count = d.value;
            int value = starts_with_digit(count) ? str_parse_int(run, count) : 0;
            auto [known, inserted] = cur.r_counts.try_emplace(m, value);
            if (!inserted && known->second != value) {
              p.stopped = true;
              answer.status = Sync::Stopped;
              return answer;
            }
            d.value = std::to_string(value);
          }
          answer.status = Sync::Found;
          answer.line = d;
          return answer;
        }
        if (m < cur.last_test) {
          QString text = rep_tr(" / Error during the EXECUTION of test program/%1/%2");
          rep_fatal_qs(run, "INCTDCRIO",
                       text.arg(QString::fromLocal8Bit(p.cursor[0].line), QString::fromLocal8Bit(p.cursor[1].line)));
        }
        if (rq.boundary_ok && (kind == 'T' || kind == 'O')) {
          answer.status = Sync::NotFound;
          answer.line = d;
          return answer;
        }
        if (file == 1 && m <= rq.n) {
          rep_fatal_qs(run, "RIOCOMPAR", QString::fromLocal8Bit(line));
        }
        if (!p.stop_expected) answer.failed = true;
        answer.status = Sync::NotFound;
        answer.line = d;
        return answer;
      }
      case 'B':
        if (file == 0 && line.size() > 1 && line[1] >= '0' && line[1] <= '9')
          mark_block(run, str_parse_int(run, std::string_view(line).substr(1)));
        cur.held = false;
        continue;
      case 'G':
        // The result file of a table check, when a table record asks for it.
        if (accepts(rq.accepted, 'G') && !cur.in_stub) {
          rio_decode_line(run, line, channel, d);
          if (d.number == rq.n || rq.extra) {
            cur.held = false;
            answer.status = Sync::Found;
            answer.line = d;
            return answer;
          }
          if (d.number > rq.n) {
            if (!p.stop_expected) answer.failed = true;
            answer.status = Sync::NotFound;
            answer.line = d;
            return answer;
          }
        }
        cur.held = false;
        continue;
      case 'J':
      case 'C':
      case 'N':
      case 'Z':
        cur.held = false;
        continue;
      case 'D': {
        std::size_t blank = line.find(' ');
        if (blank == std::string::npos) {
          rep_warning(run, "STXERRRIO", line);
          answer.failed = true;
        } else if (file == 0) {
          int unit = line.size() > 1 && line[1] >= '0' && line[1] <= '4' ? line[1] - '0' : 0;
          int decimals = 0;
          std::string value = trimmed(std::string_view(line).substr(blank + 1));
          double duration = starts_with_digit(value) ? str_parse_real(run, value, decimals) : 0;
          p.duration = p.duration < 0 ? duration : p.duration + duration;
          p.decimals = std::max(p.decimals, decimals);
          p.duration_unit = unit;
        }
        cur.held = false;
        continue;
      }
      case 'H': {
        std::size_t blank = line.find(' ');
        if (blank == std::string::npos) rep_fatal(run, "STXERRRIO", line);
        if (file == 0) {
          run.header.h0 = trimmed(std::string_view(line).substr(blank + 1));
          run.header.from_results = true;
        }
        cur.held = false;
        continue;
      }
      case 'K':
        rio_note_k_line(run, line);
        if (rq.count_failures || cur.in_stub) answer.failed = true;
        cur.held = false;
        continue;
      case 'L':
        rio_decode_line(run, line, channel, d);
        stub_select(run, d.number);
        cur.held = false;
        continue;
      case 'M':
        rio_decode_line(run, line, channel, d);
        if (cur.in_stub) stub_note_param(run, cur.stub, cur.stub_largest);
        cur.in_stub = false;
        if (d.number != 0) {
          cur.in_stub = true;
          cur.stub = d.number;
          cur.stub_largest = 0;
          stub_select(run, d.number);
          p.stub_called = true;
          if (file == 1 && run.settings.compare_strict && !p.cmp_stub_reported) {
            p.cmp_stub_reported = true;
            rep_info(run, "CMPSTRINCSTU", "");
          }
        }
        cur.held = false;
        continue;
      case 'W':
        rio_decode_line(run, line, channel, d);
        if (d.number != 4 && d.number != 6) answer.failed = true;
        // The outcome of an expected exception is a check of the test.
        if (file == 0 && (d.number == 5 || d.number == 6)) ++p.checks_done;
        if (file == 0 && (d.number == 5 || d.number == 6)) {
          p.exception = d.number;
          if (p.current_block >= 0 && p.current_block < static_cast<int>(p.blocks.size()))
            p.blocks[static_cast<std::size_t>(p.current_block)].exception = d.number;
        }
        cur.held = false;
        continue;
      case 'X':
      case 'Y':
        if (rq.count_failures || cur.in_stub) answer.failed = true;
        cur.held = false;
        continue;
      default: {
        QString text = file == 0 ? rep_tr(" / SYNCHRO_RIO  - type of line not recognized : %1")
                                 : rep_tr(": synchro_rio2  - unknown type of line/%1/%2");
        text = file == 0 ? text.arg(QString(QChar::fromLatin1(kind)))
                         : text.arg(QString(QChar::fromLatin1(kind)), QString::fromLocal8Bit(line));
        rep_warning_qs(run, "UNKNOWLIN", text);
        answer.failed = true;
        cur.held = false;
        continue;
      }
    }
  }
}

// Advances the results (both files in compare mode) to a description
// record; `failed` tells that a failure was met on the way.
Sync rio_sync(Run& run, const SyncRequest& rq, bool& failed, RioLine* found = nullptr) {
  SyncAnswer first = sync_one(run, 0, rq);
  failed = first.failed;
  if (found) *found = first.line;
  if (first.status == Sync::Stopped || !run.settings.compare_mode) return first.status;
  SyncAnswer second = sync_one(run, 1, rq);
  failed = failed || second.failed;
  if (second.status == Sync::Stopped) return Sync::Stopped;
  Pass1State& p = run.p1;
  if (run.settings.compare_strict) {
    if (first.status == Sync::Found && first.line.kind == 'A' && !p.cmp_table_reported) {
      p.cmp_table_reported = true;
      rep_info(run, "CMPSTRINCTAB", "");
    }
    if (first.status == Sync::Found && second.status == Sync::Found && first.line.kind == 'V' &&
        second.line.kind == 'V' && first.line.value != second.line.value)
      failed = true;
  }
  if (first.status == Sync::Found && second.status == Sync::Found && first.line.kind == 'R' &&
      first.line.value != second.line.value) {
    p.stopped = true;
    return Sync::Stopped;
  }
  return first.status;
}

bool is_found(Sync s) {
  return s == Sync::Found || s == Sync::EndFound;
}

void start_test(Run& run, int record) {
  Pass1State& p = run.p1;
  p.test_pending = true;
  p.test_failed = false;
  p.checks_done = 0;
  p.stub_called = false;
  p.repetition.clear();
  p.r_index = 0;
  p.product = 1;
  p.blocks.clear();
  p.current_block = -1;
  p.test_record = record;
  p.exception = 0;
  for (SyncCursor& c : p.cursor) {
    c.r_counts.clear();
  }
}

bool block_entered(const std::vector<ElementBlock>& blocks) {
  for (const ElementBlock& b : blocks)
    if (b.first >= 0) return true;
  return false;
}

TestEntry take_entry(Run& run, long long iteration_kind) {
  Pass1State& p = run.p1;
  TestEntry e;
  e.duration = p.duration;
  e.decimals = p.decimals;
  e.duration_unit = p.duration_unit;
  e.iteration_kind = iteration_kind;
  e.blocks = p.blocks;
  e.record_number = p.test_record;
  p.duration = -1;
  p.decimals = 0;
  p.duration_unit = 0;
  return e;
}

// Judges the result file of a table check at an iteration of its test.
bool table_incorrect(Run& run, const std::string& record, const RioLine& result, long long iteration) {
  TableCheck t;
  if (!tdc_decode_table_check(record, t)) return false;
  return table_judge(t, result.kind == 'G', result.value, run.p1.repetition, iteration).incorrect;
}

// Reads the further iterations of a repeated test from the results.
void read_iterations(Run& run, ServiceEntry& service, int first_checks) {
  Pass1State& p = run.p1;
  std::vector<ElementBlock> fresh = p.blocks;
  for (ElementBlock& b : fresh) b.first = b.last = -1;
  // Where the results are read up to: an iteration that finds no start and
  // moves nowhere leaves every later one to find the same nothing.
  auto reached = [&run, &p]() {
    return std::make_tuple(run.channel[CH_RIO].record_line, run.channel[CH_RIO2].record_line, p.cursor[0].held,
                           p.cursor[0].at_end, p.cursor[1].held, p.cursor[1].at_end);
  };
  for (long long it = 2; it <= p.product; ++it) {
    const auto before = reached();
    bool failed = false;
    Sync s = rio_sync(run, {"T", false, p.test_record, true}, failed);
    if (s == Sync::Stopped || p.cursor[0].at_end) {
      p.stopped = true;
      TestEntry e = take_entry(run, 0);
      e.verdict = 3;
      service.all_passed = false;
      service.tests.push_back(std::move(e));
      return;
    }
    p.test_failed = false;
    p.checks_done = 0;
    p.stub_called = false;
    p.blocks = fresh;
    if (s != Sync::Found) p.test_failed = true;
    for (;;) {
      SyncCursor& c = p.cursor[0];
      if (c.at_end) break;
      RioLine line;
      Sync v = rio_sync(run, {"VARG", true, 1, true, true}, failed, &line);
      if (failed) p.test_failed = true;
      if (v == Sync::Stopped) break;
      if (v != Sync::Found) break;
      if (line.kind == 'V' || line.kind == 'A' || line.kind == 'G') ++p.checks_done;
      if (line.kind == 'G') {
        auto record = p.table_records.find(line.number);
        if (record == p.table_records.end() || table_incorrect(run, record->second, line, it))
          p.test_failed = true;
      }
    }
    TestEntry e = take_entry(run, 0);
    if (p.test_failed || p.checks_done != first_checks) e.verdict = 1;
    else if (p.checks_done > 0 || p.stub_called || block_entered(p.blocks)) e.verdict = 0;
    else e.verdict = 2;
    if (p.stopped) e.verdict = 3;
    if (e.verdict == 1 || e.verdict == 3) service.all_passed = false;
    service.tests.push_back(std::move(e));
    if (p.stopped) return;
    // The results hold no further iteration of the test (a repetition count
    // of billions would otherwise list as many failed ones).
    if (s != Sync::Found && reached() == before) return;
  }
}

void test_close(Run& run) {
  Pass1State& p = run.p1;
  if (!p.test_pending) return;
  p.test_pending = false;
  ServiceEntry& service = current_service(run);
  bool repeated = p.product != 1;
  if (repeated) {
    // The lines that end the first iteration (durations, exceptions) are
    // its own, not the second iteration's.
    bool failed = false;
    Sync s = rio_sync(run, {"", false, INT_MAX, false, true}, failed);
    if (failed) p.test_failed = true;
    if (s == Sync::Stopped) p.stopped = true;
  }
  TestEntry e = take_entry(run, repeated ? p.product : 1);
  e.repetition = repeated ? p.repetition : std::string();
  if (p.r_index < 0) e.verdict = 3;  // a repetition count could not be read
  else if (p.test_failed) e.verdict = 1;
  else if (p.checks_done == 0 && !p.stub_called && !block_entered(p.blocks)) e.verdict = 2;
  else e.verdict = 0;
  if (e.verdict == 1 || e.verdict == 3) service.all_passed = false;
  int first_checks = p.checks_done;
  bool init_problem = e.verdict == 3;
  service.tests.push_back(std::move(e));
  if (repeated && !init_problem && !p.stopped) read_iterations(run, service, first_checks);
}

// The synchronisation and the closing of the pending test at a T or O record.
void boundary(Run& run, char kind, int number) {
  Pass1State& p = run.p1;
  const char accepted[2] = {kind, 0};
  bool failed = false;
  if (p.test_pending && p.product != 1) {
    test_close(run);
    if (p.stopped) return;
    rio_sync(run, {accepted, false, number, true}, failed);
    return;
  }
  // A test whose results end early is still recorded with what was read.
  rio_sync(run, {accepted, false, number, true}, failed);
  if (failed && p.test_pending) p.test_failed = true;
  test_close(run);
}

void check_record(Run& run, std::string_view accepted, int number, const std::string& format) {
  Pass1State& p = run.p1;
  bool display_only = !format.empty() && (format[0] == 'N' || format[0] == 'n');
  bool failed = false;
  Sync s = rio_sync(run, {accepted, false, number, !display_only}, failed);
  if (s == Sync::Stopped) return;
  if (is_found(s)) ++p.checks_done;
  if (failed && !display_only) {
    p.test_failed = true;
    current_service(run).all_passed = false;
  }
}

void table_record(Run& run, int number, const std::string& record) {
  Pass1State& p = run.p1;
  p.table_records[number] = record;
  bool failed = false;
  RioLine result;
  Sync s = rio_sync(run, {"G", false, number, true}, failed, &result);
  if (s == Sync::Stopped) return;
  if (is_found(s)) ++p.checks_done;
  if (s == Sync::Found && table_incorrect(run, record, result, 1)) failed = true;
  if (failed) {
    p.test_failed = true;
    current_service(run).all_passed = false;
  }
}

void repetition_record(Run& run, int number, const std::string& name, int count) {
  Pass1State& p = run.p1;
  if (number != 0) ++p.r_index;
  if (name == "?") {
    bool failed = false;
    RioLine line;
    Sync s = rio_sync(run, {"R", false, number, true}, failed, &line);
    if (s == Sync::Found && line.kind == 'R') {
      count = starts_with_digit(line.value) ? str_parse_int(run, line.value) : 0;
    } else {
      current_service(run).all_passed = false;
      p.r_index = -1;
      count = 0;
    }
  }
  p.product = rep_saturated_product(p.product, count);
  p.repetition += std::to_string(count) + ",";
}

void block_record(Run& run, const std::string& name, int number) {
  Pass1State& p = run.p1;
  if (name == "1") {
    p.blocks.clear();
  } else if (p.blocks.empty()) {
    rep_fatal(run, "TDCINCOHE", "");
  }
  p.blocks.push_back({number, -1, -1, 0});
}

}  // namespace

void pass1_run(Run& run) {
  const ReportSettings& s = run.settings;
  fic_open(run, run.root, CH_TDC);
  if (!fic_open(run, run.root, CH_RIO)) rep_fatal(run, "IMPOUVFIC", run.root + s.ext_rio);
  if (s.compare_mode && !fic_open(run, run.root, CH_RIO2)) rep_fatal(run, "IMPOUVFIC", run.root + s.ext_rio2);
  // A program that stopped before its first result leaves nothing to report:
  // the reports of an earlier run stay as they are.
  if (fic_peek_char(run, CH_RIO) == 0) rep_fatal(run, "EXE_ABORT", run.channel[CH_RIO].name + ": no result");
  pass1_scan_description(run);
}

bool pass1_stopped(const Run& run) {
  return run.p1.stopped;
}

void pass1_scan_description(Run& run) {
  Pass1State& p = run.p1;
  std::string line;
  int running = 0;
  std::string name, format;
  bool test_met = false;
  while (!p.stopped && fic_read_record(run, CH_TDC, line)) {
    if (line.size() < 2) rep_fatal(run, "STXERRTDC", line);
    if (header_record(run, line)) continue;
    if (line[0] != 'C' && line[0] != 'I' && quote_left_open(line, run.lang_code))
      fic_damaged(run, CH_TDC, "a quote left open in " + line);
    test_met = test_met || line[0] == 'T';
    char kind = 0;
    int count = 0;
    int number = tdc_decode_record(run, line, kind, name, format, count);
    if (number < 0) continue;
    bool unnumbered = kind == 'K' || kind == 'L' || kind == 'W' ||
                      ((kind == 'M' || kind == 'R') && number == 0);
    if (!unnumbered) {
      // Record numbers are read up to the largest int: the count stops there.
      if (running < INT_MAX) ++running;
      if (number > running) running = number;
      if (number < running) rep_fatal(run, "STXERRTDC", line);
    }
    switch (kind) {
      case 'O':
        boundary(run, 'O', number);
        if (p.stopped) break;
        run.services.emplace_back();
        run.services.back().name = name;
        break;
      case 'T':
        boundary(run, 'T', number);
        if (p.stopped) break;
        current_service(run);
        start_test(run, number);
        break;
      case 'R':
        repetition_record(run, number, name, count);
        break;
      case 'V':
        check_record(run, "V", number, format);
        break;
      case 'A':
      case 'N':
        check_record(run, "A", number, format);
        break;
      case 'G':
        table_record(run, number, line);
        break;
      case 'F':
        family_add_list(current_service(run), name);
        break;
      case 'S':
        current_service(run).comment = name;
        break;
      case 'I':
        run.includes.push_back(name);
        break;
      case 'K':
        tdc_note_k_record(run, line);
        break;
      case 'M':
        if (number != 0) {
          stub_select(run, number);
          stub_set_name(run, number, name);
        }
        break;
      case 'L':
        stub_set_param_name(run, number, name);
        break;
      case 'B':
        block_record(run, name, number);
        break;
      case 'W':
        p.stop_expected = true;
        break;
      default:
        break;
    }
  }
  if (!test_met && !p.stopped) rep_inconsistent(run, "no test");
  if (p.stopped || !p.test_pending) return;
  if (p.product != 1) {
    test_close(run);
    if (p.stopped) return;
    bool failed = false;
    rio_sync(run, {"", false, INT_MAX, false}, failed);
    return;
  }
  bool failed = false;
  Sync s = rio_sync(run, {"", false, INT_MAX, false}, failed);
  if (s == Sync::Stopped) return;
  if (failed) p.test_failed = true;
  test_close(run);
}

void family_add_list(ServiceEntry& service, std::string_view text) {
  std::size_t start = 0;
  for (;;) {
    std::size_t comma = text.find(',', start);
    std::string name = trimmed(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (!name.empty()) {
      auto it = std::lower_bound(service.families.begin(), service.families.end(), name,
                                 [](const FamilyCount& f, const std::string& n) { return f.name < n; });
      if (it != service.families.end() && it->name == name) ++it->count;
      else service.families.insert(it, {name, 1});
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
}

void stub_select(Run& run, int number) {
  run.stubs.try_emplace(number);
}

void stub_note_param(Run& run, int number, int count) {
  StubEntry& s = run.stubs[number];
  s.param_count = std::max(s.param_count, count);
}

void stub_set_name(Run& run, int number, const std::string& text) {
  StubEntry& s = run.stubs[number];
  if (!s.named) {
    s.name = text;
    s.named = true;
  }
  run.last_named_stub = number;
}

void stub_set_param_name(Run& run, int index, const std::string& text) {
  auto it = run.stubs.find(run.last_named_stub);
  if (it == run.stubs.end()) return;
  StubEntry& s = it->second;
  if (index < 1 || index > s.param_count) return;
  // Kept by number: the count comes from the files and may be any number.
  s.param_names[index] = text;
}

std::string stub_name(const Run& run, int number) {
  auto it = run.stubs.find(number);
  return it == run.stubs.end() ? std::string() : it->second.name;
}

std::string stub_param_name(const Run& run, int number, int index) {
  auto it = run.stubs.find(number);
  if (it == run.stubs.end()) return std::string();
  auto name = it->second.param_names.find(index);
  return name == it->second.param_names.end() ? std::string() : name->second;
}

}  // namespace postpro

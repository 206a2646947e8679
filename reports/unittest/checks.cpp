// Judging the checks: variables, arrays, lists, elements of arrays,
// structures, exceptions, stub parameters and calls, coverage checks and
// tables. The verdict comes from the results; this module combines it with
// the report options and what is missing, and lays out the four columns.
#include "reports/unittest/run.h"

#include "foundation/expr.h"
#include "foundation/textlib.h"

#include <algorithm>
#include <cctype>

namespace postpro {
namespace {

bool display_only_format(std::string_view format) {
  return !format.empty() && (format[0] == 'N' || format[0] == 'n');
}

std::string join_sides(const std::string& a, const std::string& b) {
  if (a == b) return a;
  return (a.empty() ? std::string("?") : a) + " / " + (b.empty() ? std::string("?") : b);
}

// The evaluated value of the current record in one results file.
bool evaluated(const Run& run, int exec, std::string& value) {
  auto it = run.p2.evaluated[exec].find(run.p2.number);
  if (it == run.p2.evaluated[exec].end()) return false;
  value = it->second;
  return true;
}

std::string initial_column(Run& run, const std::string& initial) {
  const int mode = run.settings.eval_mode;
  std::string e1, e2;
  bool f1 = evaluated(run, 0, e1);
  if (!run.settings.compare_mode) {
    if (mode == 0 || !f1) return initial;
    return mode == 1 ? e1 : initial + " -> " + e1;
  }
  bool f2 = evaluated(run, 1, e2);
  if (mode == 0 || (!f1 && !f2)) return initial;
  std::string e;
  if (f1 && f2) e = e1 == e2 ? e1 : e1 + " / " + e2;
  else e = f1 ? e1 + " / " + " ? " : std::string(" ? ") + " / " + e2;
  if (mode == 1) return e;
  return initial == e ? initial : initial + " = " + e;
}

std::string expected_column(Run& run, const std::string& expected, const std::string& format) {
  std::string m = format_value(run, run.p2.result[0].line.minimum, format);
  std::string M = format_value(run, run.p2.result[0].line.maximum, format);
  if (run.settings.compare_mode) {
    m = join_sides(m, format_value(run, run.p2.result[1].line.minimum, format));
    M = join_sides(M, format_value(run, run.p2.result[1].line.maximum, format));
  }
  const int mode = run.settings.eval_mode;
  if (mode == 0 || m.empty()) return expected;
  if (m == M) {
    if (mode == 1) return m;
    return expected == m ? expected : expected + " -> " + m;
  }
  std::string range = m + "<=..<=" + M;
  if (mode == 1) return range;
  return expected == range ? expected : expected + " -> " + range;
}

std::string obtained_text(Run& run, const RioLine& line, const std::string& format, char kind) {
  std::string value = format_value(run, line.value, format);
  if (kind == 'A') {
    if (value == "BAD") return rtxt(run, Txt::BadArray);
    if (value == "OK") return rtxt(run, Txt::ArrayOk);
  } else if (kind == 'N') {
    if (value == "BAD") return rtxt(run, Txt::BadList);
    if (value == "OK") return rtxt(run, Txt::ListOk);
  }
  return value;
}

void accumulate(Run& run, const CheckLine& c, bool incorrect_first, bool incorrect_second) {
  StructureAcc& s = run.p2.structure;
  s.initial += c.initial + ",";
  s.expected += c.expected + ",";
  if (incorrect_first) s.incorrect[0] = true;
  if (incorrect_second) s.incorrect[1] = true;
}

void print_elements(Run& run) {
  std::vector<CheckLine> lines;
  lines.swap(run.p2.element_lines);
  for (const CheckLine& c : lines)
    if (check_printed(run, c.incorrect, false)) wr_check(run, c);
}

std::string range_text(const RioLine& line, const char* joint) {
  if (line.minimum.empty()) return std::string();
  if (line.minimum == line.maximum) return line.minimum;
  return line.minimum + joint + line.maximum;
}

}  // namespace

bool check_printed(const Run& run, bool incorrect, bool display_only) {
  const int mode = run.settings.report_mode;
  if (mode <= 1) return true;
  if (incorrect && !display_only) return true;
  return (mode == 2 || mode == 3) && run.p2.verdict == 1;
}

std::string format_value(Run& run, std::string_view text, std::string_view format) {
  if (text.empty() || format.size() < 2) return std::string(text);
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(format[1])));
  int code;
  switch (letter) {
    case 'H': code = FMT_HEXA; break;
    case 'D': code = FMT_DECIMAL; break;
    case 'B': code = FMT_BINAIRE; break;
    case 'U': code = FMT_UNSIGNED; break;
    case 'F': code = FMT_FLOAT; break;
    case 'E': code = FMT_REAL; break;
    default: return std::string(text);
  }
  bool digit = std::isdigit(static_cast<unsigned char>(text[0])) ||
               (text[0] == '-' && text.size() > 1 && std::isdigit(static_cast<unsigned char>(text[1])));
  if (!digit) return std::string(text);
  int size = 0;
  for (std::size_t i = 2; i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])); ++i)
    size = std::min(size * 10 + (format[i] - '0'), 100000);
  if (letter == 'D') size = -size;
  const bool real = code == FMT_FLOAT || code == FMT_REAL;
  const int type = real ? TYPE_REEL : TYPE_ENTIER;
  ExprValue v;
  if (!expr_parse(text, v, run.lang_code, PROC_NONE, 0, type, 0)) return std::string(text);
  if (v.cls != ExprClass::INTEGER_CST && v.cls != ExprClass::REAL_CST) return std::string(text);
  std::string out;
  if (!expr_value_text(v, run.lang_code, PROC_NONE, type, code, size, out)) return std::string(text);
  return out;
}

void check_variable(Run& run, const VariableRecord& record, char kind) {
  const bool display_only = display_only_format(record.format);
  const CheckResult& r0 = run.p2.result[0];
  const CheckResult& r1 = run.p2.result[1];
  bool bad0 = r0.line.verdict == 0;
  bool bad1 = run.settings.compare_mode && r1.line.verdict == 0;
  if (run.settings.compare_strict && !r0.line.value.empty() && !r1.line.value.empty() &&
      r0.line.value != r1.line.value)
    bad0 = bad1 = true;
  bool incorrect = !display_only && (bad0 || bad1);
  CheckLine c;
  c.name = record.name;
  c.initial = initial_column(run, record.initial);
  c.expected = expected_column(run, record.expected, record.format);
  c.obtained[0] = obtained_text(run, r0.line, record.format, kind);
  if (run.settings.compare_mode) c.obtained[1] = obtained_text(run, r1.line, record.format, kind);
  c.incorrect = incorrect;
  if (run.p2.structure.open) {
    accumulate(run, c, !display_only && bad0, !display_only && bad1);
    if (incorrect) wr_check(run, c);
  } else if (check_printed(run, incorrect, display_only)) {
    wr_check(run, c);
  }
  if (kind == 'A' || kind == 'N') {
    run.p2.pending_array = false;
    print_elements(run);
  }
}

void check_element(Run& run, const RioLine* first, const RioLine* second) {
  const RioLine& line = first ? *first : *second;
  CheckLine c;
  const VariableRecord& a = run.p2.array;
  if (line.kind == 'K') {
    auto it = run.ws.rows.find(line.number);
    std::string value = line.value.substr(line.index_path.size());
    if (it != run.ws.rows.end()) {
      c.name = ext_element_name(line.index_path, it->second.name);
      c.initial = ext_element_name(line.index_path, it->second.initial);
      c.expected = ext_element_name(line.index_path, it->second.expected);
      value = format_value(run, value, it->second.format);
    } else {
      c.name = a.name + "[" + line.index_path.substr(0, line.index_path.size() - 1) + "]";
    }
    c.obtained[0] = value;
  } else {
    if (!run.p2.dims.empty()) {
      dim_element(run, run.p2.dims, line.number, a, c.name, c.initial, c.expected);
    } else {
      c.name = a.name + "[" + std::to_string(line.number) + "]";
    }
    c.obtained[0] = line.kind == 'X' ? format_value(run, line.value, a.format) : line.value;
  }
  if (c.expected.empty() || line.kind != 'K') {
    std::string range = range_text(line, "<=VA<=");
    if (!range.empty() && (c.expected.empty() || c.expected.find("..") != std::string::npos)) c.expected = range;
  }
  if (run.settings.compare_mode) {
    // Both executions' values stand side by side; a side without the
    // element had a correct value.
    if (!first) std::swap(c.obtained[0], c.obtained[1]);
    for (int exec = 0; exec < 2; ++exec)
      if (!(exec == 0 ? first : second)) c.obtained[exec] = rtxt(run, Txt::CorrectValue);
    if (first && second)
      c.obtained[1] = second->kind == 'K' ? second->value.substr(second->index_path.size()) : second->value;
  }
  c.incorrect = (first && first->verdict == 0) || (second && second->verdict == 0);
  if (run.p2.pending_array) {
    run.p2.element_lines.push_back(std::move(c));
  } else if (check_printed(run, c.incorrect, false)) {
    wr_check(run, c);
  }
}

void check_structure_record(Run& run, std::string_view record) {
  std::size_t blank = record.find(' ');
  std::string name = blank == std::string_view::npos ? std::string() : trimmed(record.substr(blank + 1));
  StructureAcc& s = run.p2.structure;
  if (!name.empty() && name != "*") {
    if (s.open) return;
    s = StructureAcc();
    s.open = true;
    s.name = name;
    s.initial.assign(1, '[');
    s.expected.assign(1, '[');
    return;
  }
  if (name == "*") {
    if (s.open) {
      s.initial += ",";
      s.expected += ",";
    }
    return;
  }
  if (!s.open) rep_inconsistent(run, "the end of a structure without its start");
  for (std::string* list : {&s.initial, &s.expected}) {
    if (!list->empty() && list->back() == ',') list->back() = ']';
    else *list += "]";
  }
  bool incorrect = s.incorrect[0] || s.incorrect[1];
  s.open = false;
  if (!check_printed(run, incorrect, false)) return;
  CheckLine c;
  c.name = s.name;
  c.initial = s.initial;
  c.expected = s.expected;
  c.obtained[0] = rtxt(run, s.incorrect[0] ? Txt::BadStructure : Txt::StructureOk);
  if (run.settings.compare_mode) c.obtained[1] = rtxt(run, s.incorrect[1] ? Txt::BadStructure : Txt::StructureOk);
  c.incorrect = incorrect;
  c.counted = false;  // its incorrect fields were counted on their own
  wr_check(run, c);
}

namespace {

// The name, initial and obtained columns of an exception line of execution
// `exec`; false when the exception makes the check incorrect.
bool exception_columns(Run& run, const RioLine& line, int exec, CheckLine& c) {
  const std::string& value = line.value;
  switch (line.number) {
    case 0: c.name = rtxt(run, Txt::GeneralError); break;
    case 1: c.name = rtxt(run, Txt::ExcInit); c.obtained[exec] = rtxt(run, Txt::Raised); break;
    case 2:
      c.name = rtxt(run, Txt::ExcExec);
      c.obtained[exec] = value.empty() ? rtxt(run, Txt::Raised) : value;
      break;
    case 3: c.name = rtxt(run, Txt::ExcDisplay); c.obtained[exec] = rtxt(run, Txt::Raised); break;
    case 4: c.name = rtxt(run, Txt::UnableDisplay); c.obtained[exec] = rtxt(run, Txt::Raised); break;
    case 5:
      c.name = rtxt(run, Txt::ExceptionTitle);
      c.initial = value;
      c.obtained[exec] = rtxt(run, Txt::NotRaised);
      break;
    case 6:
      c.name = rtxt(run, Txt::ExceptionTitle);
      c.initial = value;
      c.obtained[exec] = rtxt(run, Txt::Raised);
      return true;
    case 7: c.name = rtxt(run, Txt::ExcOutParam); c.obtained[exec] = rtxt(run, Txt::Raised); break;
    default:
      c.name = rtxt(run, Txt::Warning) + "W" + std::to_string(line.number) + (value.empty() ? "" : " " + value) +
               rtxt(run, Txt::NotImplemented);
      break;
  }
  return false;
}

// In compare mode, the column of an execution that has no line here.
void mark_absent(const Run& run, CheckLine& c, const RioLine* first, const RioLine* second) {
  if (!run.settings.compare_mode) return;
  if (!first) c.obtained[0] = "---";
  if (!second) c.obtained[1] = "---";
}

}  // namespace

void check_exception(Run& run, const RioLine* first, const RioLine* second) {
  CheckLine c;
  c.exception = true;
  bool correct = true;
  if (first) correct = exception_columns(run, *first, 0, c) && correct;
  if (second) correct = exception_columns(run, *second, 1, c) && correct;
  c.incorrect = !correct;
  mark_absent(run, c, first, second);
  if (!c.incorrect && !check_printed(run, false, false)) return;
  wr_check(run, c);
}

void check_stub_block(Run& run, const RioLine& line, int exec) {
  (void)exec;
  Pass2State& p = run.p2;
  if (p.stub != 0) {
    wr_stub_end(run);
    p.structure = p.saved_structure;
  }
  p.stub = line.number;
  p.stub_call.clear();
  if (line.number == 0) return;
  p.stub_call = line.value;
  p.saved_structure = p.structure;
  p.structure = StructureAcc();
  wr_stub_header(run, stub_name(run, line.number), p.stub_call);
}

void check_stub_param(Run& run, const RioLine* first, const RioLine* second) {
  const RioLine& line = first ? *first : *second;
  CheckLine c;
  c.stub_param = true;
  if (run.p2.stub_call.empty()) {
    c.name = rtxt(run, Txt::NumberOfCalls);
  } else {
    c.name = stub_param_name(run, run.p2.stub, line.number);
    if (c.name.empty()) c.name = "???";
  }
  c.initial.assign(1, '-');
  c.expected = range_text(line, "<=..<=");
  if (first) c.obtained[0] = first->value;
  if (second) c.obtained[1] = second->value;
  mark_absent(run, c, first, second);
  c.incorrect = (first && first->verdict == 0) || (second && second->verdict == 0);
  if (check_printed(run, c.incorrect, false)) wr_check(run, c);
}

void check_stub_return(Run& run, const RioLine* first, const RioLine* second) {
  CheckLine c;
  c.stub_param = true;
  c.name = "???";
  c.initial.assign(1, '-');
  if (first) c.obtained[0] = first->value;
  if (second) c.obtained[1] = second->value;
  mark_absent(run, c, first, second);
  if (check_printed(run, false, false)) wr_check(run, c);
}

void check_stub_calls(Run& run, const RioLine& line, int exec) {
  bool incorrect = line.value.compare(0, 1, "N") == 0;
  if (!check_printed(run, incorrect, false)) return;
  wr_stub_summary(run, stub_name(run, line.number), line.value, incorrect, exec);
}

void check_coverage(Run& run, std::string_view text) {
  // Without a coverage report there is nothing to judge the item against.
  if (run.settings.cio_file.empty()) return;
  TestEntry* t = nullptr;
  if (run.p2.service >= 0 && run.p2.test >= 0) {
    ServiceEntry& s = run.services[static_cast<std::size_t>(run.p2.service)];
    if (run.p2.test < static_cast<int>(s.tests.size())) t = &s.tests[static_cast<std::size_t>(run.p2.test)];
  }
  bool covered = cio_has_line(run, 'T', t ? t->record_number : 0, text);
  CheckLine c;
  c.name = std::string(text);
  c.initial = rtxt(run, Txt::NotCovered);
  c.expected = rtxt(run, Txt::Covered);
  c.obtained[0] = rtxt(run, covered ? Txt::Covered : Txt::NotCovered);
  c.incorrect = !covered;
  if (!covered) {
    run.p2.verdict = 1;
    if (t) t->verdict = 1;
  }
  if (check_printed(run, c.incorrect, false)) wr_check(run, c);
}

void check_table(Run& run, std::string_view record) {
  TableCheck t;
  if (!tdc_decode_table_check(record, t)) return;
  const std::string number = std::to_string(run.p2.number);
  const RioLine& result = run.p2.result[0].line;
  const bool found = run.p2.result[0].found && !result.value.empty();
  if (found) run.p2.table_files.push_back(result.value);
  // The iteration of a repeated test picks the files of list forms.
  std::string counts;
  for (int v : run.factors.value) counts += std::to_string(v) + ",";
  const TableJudgement j = table_judge(t, found, result.value, counts, std::max(1, run.p2.running_index));
  if (run.settings.report_mode <= 1) wr_table_block(run, number, t.field[3], t.field[4]);
  // The table's own line, then one line a difference; the differences are
  // the incorrect fields of the test.
  CheckLine c;
  c.name = t.field[1];
  c.initial = t.field[3];
  c.expected = j.compared ? j.expected_file : t.field[4];
  c.obtained[0] = rtxt(run, j.incorrect ? Txt::BadTable : Txt::TableOk);
  c.incorrect = j.incorrect;
  c.counted = false;
  if (check_printed(run, c.incorrect, false)) wr_check(run, c);
  for (const TableDifference& d : j.differences) {
    static const Txt kAction[] = {Txt::ChangedRow, Txt::MissingRow, Txt::ExtraRow, Txt::MissingColumn,
                                  Txt::FileNotRead};
    CheckLine line;
    line.name = d.name;
    line.initial = rtxt(run, kAction[d.kind]);
    line.expected = d.expected;
    line.obtained[0] = d.obtained;
    line.incorrect = true;
    wr_check(run, line);
  }
  if (run.settings.report_mode <= 1) wr_table_end(run, number);
}

}  // namespace postpro

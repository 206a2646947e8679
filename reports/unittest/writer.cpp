// The block writers of the test report (.ro, 132 columns in landscape, 80
// in portrait) and of the report data (.rod), which they write side by side.
#include "reports/unittest/run.h"

#include <algorithm>

namespace postpro {
namespace {

// Columns and widths of one page orientation.
struct Layout {
  int W, dashed, M, block_rule;
  int label, name_piece, verdict_col, header_indent, service_rule_indent;
  int col1[4];
  int col_db[2];
  int col2[5];
  int ta, tc, tv, tp;           // report head title lines
  int include_piece;
  int sa, sc, sv, sp, sname;    // service header
  int cl_label, cl_colon, cl_piece;
  int cl_exec, cl_other, cl_list;
  int s_label, s_name_piece, s_cont;
  int fam_col, fam_piece, fam_count;
  int table_piece, table_cont;
  int family_piece, family_cont;
};

const Layout kLandscape = {132, 129, 4, 125, 20, 40, 70, 21, 4, {46, 23, 23, 23}, {46, 23},
                           {30, 24, 24, 17, 17}, 3, 50, 52, 75, 125, 5, 75, 80, 50, 65, 8, 38,
                           75, 45, 40, 40, 36, 130, 38, 12, 25, 48, 84, 38, 105, 82};
const Layout kPortrait = {80, 77, 4, 73, 20, 22, 48, 21, 1, {24, 13, 13, 13}, {24, 13},
                          {20, 10, 10, 10, 10}, 3, 45, 47, 30, 74, 2, 45, 47, 30, 42, 3, 38,
                          30, 45, 40, 40, 29, 78, 32, 7, 25, 48, 30, 20, 55, 32};

const Layout& layout(const Run& run) {
  return run.settings.portrait ? kPortrait : kLandscape;
}

void ro(Run& run, std::string_view text) {
  fic_write_line(run, CH_RO, text);
}

std::string blanks(int n) {
  return std::string(static_cast<std::size_t>(std::max(n, 0)), ' ');
}

// From column a+1 to column b, a repeated character after a blanks.
std::string rule_text(Run& run, int a, int b, char c) {
  if (a >= b) rep_internal(run, "ERRINTFCT", "ECR_LIG_SYMB - width");
  return blanks(a) + std::string(static_cast<std::size_t>(b - a), c);
}

void rule(Run& run, int a, int b, char c) {
  ro(run, rule_text(run, a, b, c));
}

void dashed(Run& run) {
  const Layout& L = layout(run);
  rule(run, L.M, L.dashed, '-');
}

void equals(Run& run) {
  const Layout& L = layout(run);
  rule(run, L.M, L.dashed, '=');
}

void equals_full(Run& run) {
  const Layout& L = layout(run);
  rule(run, L.M, L.W, '=');
}

void blank_line(Run& run) {
  ro(run, " ");
}


// Pads `line` with blanks to `column` characters (nothing when longer).
void pad_to(std::string& line, int column) {
  int w = static_cast<int>(text_width(line));
  if (w < column) line.append(static_cast<std::size_t>(column - w), ' ');
}

// Writes `text` after `lead`, and what does not fit in the page on further
// lines after `indent` blanks.
void ro_wrapped(Run& run, const std::string& lead, int indent, std::string_view text) {
  const int W = layout(run).W;
  int room = std::max(W - static_cast<int>(text_width(lead)), 1);
  std::string_view rest = text;
  std::string line = lead;
  for (;;) {
    const std::string piece = text_left(rest, static_cast<std::size_t>(room));
    line += piece;
    rest.remove_prefix(piece.size());
    ro(run, line);
    if (rest.empty()) return;
    line = blanks(indent);
    room = std::max(W - indent, 1);
  }
}

// Centred text; one too long for the page runs on over further lines.
void ro_centred(Run& run, std::string_view text) {
  const int W = layout(run).W;
  const int len = static_cast<int>(text_width(text));
  if (len <= W) ro(run, blanks((W - len) / 2) + std::string(text));
  else ro_wrapped(run, "", 0, text);
}

// The first piece of `rest` that fits `width` columns, cut at a break
// character where possible; `rest` moves past it. The cut is made in a
// window at the front of `rest`: a break further than four bytes a column
// away cannot give a piece that fits, so a long value is neither copied nor
// scanned again for each of its pieces.
std::string fold_front(Run& run, std::string_view& rest, std::string_view break_before, std::string_view break_after,
                       int width) {
  const std::size_t window = width > 0 ? 4 * static_cast<std::size_t>(width) + 8 : rest.size();
  std::string piece, tail;
  str_fold_for_width(rest.substr(0, std::min(rest.size(), window)), break_before, break_after, width, run.lang_code,
                     piece, tail);
  rest.remove_prefix(piece.size());
  return piece;
}

// Cuts a value into pieces of at most `width` characters at blanks, commas
// and slashes where possible.
std::vector<std::string> pieces(Run& run, std::string_view text, int width) {
  std::vector<std::string> out;
  std::string_view rest = text;
  do {
    out.push_back(fold_front(run, rest, "/", " ,", width));
    if (out.back().empty()) break;
  } while (!rest.empty());
  return out;
}

// A title line: fill character in column 1 and up to the label at column a,
// ":" in column c, the value from column v (pieces of p characters, the
// rest on continuation lines) and the closing character in column W.
void title_line(Run& run, char fill, char close, std::string_view label, int a, int c, int v, int p,
                std::string_view value) {
  const int W = layout(run).W;
  std::string err;
  if (a <= 1) err = "ED_LIGNE_TITRE - 1";
  else if (a - 1 + static_cast<int>(text_width(label)) >= c) err = "ED_LIGNE_TITRE - 2";
  else if (!run.settings.portrait && c >= v) err = "ED_LIGNE_TITRE - 3";
  else if (v + p >= W) err = std::to_string(p) + " + " + std::to_string(v) + " < " + std::to_string(W) +
                             " ED_LIGNE_TITRE - 4";
  if (!err.empty()) {
    ro(run, rtxt(run, Txt::Error));
    rep_internal(run, "ERRINTFCT", err);
  }
  std::vector<std::string> parts = pieces(run, value, p);
  std::string line(static_cast<std::size_t>(a - 1), fill);
  line += label;
  pad_to(line, c - 1);
  line += ':';
  pad_to(line, v - 1);
  line += parts.front();
  pad_to(line, W - 1);
  line += close;
  ro(run, line);
  for (std::size_t i = 1; i < parts.size(); ++i) {
    std::string more(1, fill);
    pad_to(more, v - 1);
    more += parts[i];
    pad_to(more, W - 1);
    more += close;
    ro(run, more);
  }
}

std::string verdict_word(const Run& run, int verdict) {
  return verdict == 1 ? rtxt(run, Txt::Incorrect) : verdict == 2 ? rtxt(run, Txt::Empty) : rtxt(run, Txt::Correct);
}

std::string options_text(const Run& run) {
  const ReportSettings& s = run.settings;
  std::string out = "/";
  switch (s.report_mode) {
    case 0:
    case 1: out += rtxt(run, Txt::RaPlain); break;
    case 2: out += rtxt(run, Txt::RaTest); break;
    case 3: out += rtxt(run, Txt::RaCollapse); break;
    case 4: out += rtxt(run, Txt::RaErr); break;
    default: out += rtxt(run, Txt::Unknown); break;
  }
  out += "/";
  switch (s.eval_mode) {
    case 0: out += rtxt(run, Txt::VaNoeval); break;
    case 1: out += rtxt(run, Txt::VaEval); break;
    case 2: out += rtxt(run, Txt::VaCombined); break;
    default: out += rtxt(run, Txt::Unknown); break;
  }
  out += "/";
  switch (s.report_language) {
    case 0: out += rtxt(run, Txt::LeFr); break;
    case 1: out += rtxt(run, Txt::LeFa); break;
    case 2: out += rtxt(run, Txt::LeGb); break;
    default: out += rtxt(run, Txt::Unknown); break;
  }
  if (s.compare_mode) {
    out += "/" + rtxt(run, Txt::Compare);
    if (s.compare_strict) out += "=STRICT";
  }
  if (!s.write_rod) out += " /NOROD";
  out += s.portrait ? " /PORTRAIT" : " /LANDSCAPE";
  if (!s.cio_file.empty()) out += " /CIO=" + s.cio_file;
  return out;
}

const ServiceEntry* service_at(const Run& run, int index) {
  if (index < 0 || index >= static_cast<int>(run.services.size())) return nullptr;
  return &run.services[static_cast<std::size_t>(index)];
}

TestEntry* current_test(Run& run) {
  if (run.p2.service < 0 || run.p2.service >= static_cast<int>(run.services.size())) return nullptr;
  ServiceEntry& s = run.services[static_cast<std::size_t>(run.p2.service)];
  if (run.p2.test < 0 || run.p2.test >= static_cast<int>(s.tests.size())) return nullptr;
  return &s.tests[static_cast<std::size_t>(run.p2.test)];
}

std::string current_service_name(const Run& run) {
  const ServiceEntry* s = service_at(run, run.p2.service);
  return s ? s->name : std::string();
}

std::string current_test_name(Run& run) {
  TestEntry* t = current_test(run);
  return t ? t->name : std::string();
}

// The element-block and environment headers waiting for the next printed line.
void flush_pending(Run& run) {
  const Layout& L = layout(run);
  WriterState& w = run.wr;
  if (w.pending_block_header && !wr_collapsed(run)) {
    std::string line = blanks(L.M) + std::string(10, '-') + " " + rtxt(run, Txt::ElementBlock) +
                       std::to_string(w.block_number);
    int target = L.M + L.block_rule;
    int width = static_cast<int>(text_width(line));
    if (width < target) line.append(static_cast<std::size_t>(target - width), '-');
    ro(run, line);
    bool quiet = run.settings.report_mode >= 2 && run.p2.verdict != 1;
    if (!run.settings.viewer_enabled && !quiet) rod_record(run, "NB", std::to_string(w.block_number));
  }
  w.pending_block_header = false;
  if (run.p2.pending_env) {
    run.p2.pending_env = false;
    std::string title = rtxt(run, run.settings.compare_mode ? Txt::EnvShort : Txt::Environment) + run.p2.env_name;
    const int* cols = run.settings.compare_mode ? L.col2 : L.col1;
    int ncols = run.settings.compare_mode ? 5 : 4;
    std::string cell = text_left(title, static_cast<std::size_t>(cols[0]));
    int free = cols[0] - static_cast<int>(text_width(cell));
    std::string name_col = std::string(static_cast<std::size_t>(free / 2), '=') + cell +
                           std::string(static_cast<std::size_t>(free - free / 2), '=');
    std::string line = blanks(L.M) + name_col;
    for (int i = 1; i < ncols; ++i) line += " | " + blanks(cols[i]);
    dashed(run);
    ro(run, line);
    dashed(run);
    rod_record(run, "EN", run.p2.env_name);
  }
  if (run.wr.pending_stub_header) {
    run.wr.pending_stub_header = false;
    run.wr.stub_open = true;
    ro_wrapped(run, blanks(L.M), L.M + 3, run.wr.stub_header);
  }
}

void check_rows(Run& run, const CheckLine& c) {
  const Layout& L = layout(run);
  const bool two = run.settings.compare_mode;
  const int n = two ? 5 : 4;
  const int* cols = two ? L.col2 : L.col1;
  int db_cols[4] = {L.col_db[0], L.col_db[1], L.col1[2], L.col1[3]};
  if (run.header.database && !two) cols = db_cols;
  std::string_view rest[5] = {c.name, c.initial, c.expected, c.obtained[0],
                              two ? std::string_view(c.obtained[1]) : std::string_view()};
  bool first = true;
  for (;;) {
    bool any = false;
    for (int i = 0; i < n; ++i)
      if (!rest[i].empty()) any = true;
    if (!any && !first) break;
    std::string line = first && c.incorrect ? "==> " : "    ";
    for (int i = 0; i < n; ++i) {
      const std::string piece = fold_front(run, rest[i], "]),", "[(", cols[i]);
      if (i > 0) line += " | ";
      line += pad(piece, static_cast<std::size_t>(cols[i]));
    }
    line += first && c.incorrect ? " ***" : "    ";
    ro(run, line);
    first = false;
  }
}

void run_end_counts(const ServiceEntry& s, int& empty, int& correct, int& incorrect, Run& run) {
  empty = correct = incorrect = 0;
  for (const TestEntry& t : s.tests) {
    switch (t.verdict) {
      case 0: ++correct; break;
      case 1: ++incorrect; break;
      case 2: ++empty; break;
      default: rep_internal(run, "ERRINTFCT", "ED_BIL_OPE - type of test not recognized");
    }
  }
}

}  // namespace

void rod_record(Run& run, std::string_view code, std::string_view value) {
  std::string line = trimmed(std::string(code) + " " + std::string(value));
  fic_write_line(run, CH_ROD, line);
}

bool wr_collapsed(const Run& run) {
  return run.wr.collapsing;
}

void wr_setup(Run& run) {
  run.wr = WriterState();
  run.wr.width = layout(run).W;
}

void wr_open_outputs(Run& run) {
  if (run.settings.write_ro) fic_open(run, run.report_name, CH_RO);
  if (run.settings.write_rod) fic_open(run, run.report_name, CH_ROD);
  if (run.settings.viewer_enabled) fic_write_line(run, CH_ROD, "DRAVO Brenvik ROD:1.1.2 generated result file.");
  wr_head(run, true);
  wr_includes(run);
}

void wr_head(Run& run, bool first) {
  const Layout& L = layout(run);
  const DescriptionHeader& h = run.header;
  const int W = L.W;
  const std::string box = "*" + blanks(W - 2) + "*";
  const std::string separator = "*" + std::string(static_cast<std::size_t>(W - 2), '-') + "*";
  rule(run, 0, W, '*');
  ro(run, box);
  const std::string& title = rtxt(run, Txt::ReportTitle);
  std::string line = "*";
  pad_to(line, (W - static_cast<int>(text_width(title)) - 1) / 2);
  line += title;
  pad_to(line, W - 1);
  ro(run, line + "*");
  ro(run, box);
  rule(run, 0, W, '*');
  auto title_row = [&](Txt label, const std::string& value) {
    title_line(run, '*', '*', rtxt(run, label), L.ta, L.tc, L.tv, L.tp, value);
  };
  title_row(Txt::ResultsFromModule, h.e[1]);
  title_row(Txt::ModuleVersion, h.e[2]);
  ro(run, separator);
  title_row(Txt::GeneralType, h.e[3]);
  title_row(Txt::SourceFile, h.e[4]);
  title_row(Txt::SourceVersion, h.e[5]);
  title_row(Txt::ProgramName, h.e[6]);
  title_row(Txt::ProgramVersion, h.e10);
  title_row(Txt::ProductLine, h.e[8]);
  ro(run, separator);
  title_row(Txt::TargetMachine, h.e[7]);
  title_row(h.from_results ? Txt::ExecutionDate : Txt::PreprocessorDate, h.h0);
  ro(run, separator);
  title_row(Txt::CommandLine, h.c0);
  const std::string options = options_text(run);
  title_row(Txt::Options, options);
  rule(run, 0, W, '*');
  if (!first) return;
  rod_record(run, "MO", h.e[1]);
  rod_record(run, "VM", h.e[2]);
  rod_record(run, "TG", h.e[3]);
  rod_record(run, "SO", h.e[4]);
  rod_record(run, "VS", h.e[5]);
  rod_record(run, "PT", h.e[6]);
  rod_record(run, "VP", h.e10);
  rod_record(run, "VO", h.e[8]);
  rod_record(run, "CI", h.e[7]);
  rod_record(run, h.from_results ? "DE" : "DP", h.h0);
  rod_record(run, "CP", h.c0);
  rod_record(run, "OP", options);
  img_emit_kl_lines(run, 'G', 0);
}

void wr_includes(Run& run) {
  const Layout& L = layout(run);
  const int W = L.W;
  rod_record(run, "DI", "");
  if (!run.includes.empty()) {
    blank_line(run);
    rule(run, 0, W, '*');
    const std::string& title = rtxt(run, Txt::IncludedTitle);
    std::string line = "*";
    pad_to(line, (W - static_cast<int>(text_width(title))) / 2);
    line += title;
    pad_to(line, W - 1);
    ro(run, line + "*");
    rule(run, 0, W, '*');
    for (const std::string& entry : run.includes) {
      std::string row = "*    " + text_left(entry, static_cast<std::size_t>(L.include_piece));
      pad_to(row, W - 1);
      ro(run, row + "*");
      std::string parts[3];
      std::string_view rest = entry;
      for (int i = 0; i < 2; ++i) {
        std::size_t cut = rest.find("/ ");
        if (cut == std::string_view::npos) {
          parts[i] = std::string(rest);
          rest = std::string_view();
          break;
        }
        parts[i] = std::string(rest.substr(0, cut));
        rest = rest.substr(cut + 2);
      }
      parts[2] = std::string(rest);
      for (std::string& p : parts) p = trimmed(p);
      if (!parts[1].empty() && parts[1][0] == '-') parts[1].clear();
      rod_record(run, "FI", parts[0]);
      rod_record(run, "NI", parts[1]);
      rod_record(run, "FA", parts[2]);
    }
    rule(run, 0, W, '*');
  }
  rod_record(run, "FO", run.settings.compare_mode ? "COMPARE" : "NORMAL");
}

void wr_service_header(Run& run, int service) {
  const Layout& L = layout(run);
  const ServiceEntry* s = service_at(run, service);
  if (!s) fic_damaged(run, CH_RIO, "results of a service the description does not hold");
  std::string type = s->comment ? *s->comment : run.header.e[3];
  if (type.empty()) type = rtxt(run, Txt::NotInformed);
  blank_line(run);
  blank_line(run);
  const std::string& label = rtxt(run, Txt::ServiceNameLabel);
  // The name is cut so that the label stays clear of the colon column.
  int room = std::min(L.sname, L.sc - L.sa - static_cast<int>(text_width(label)));
  std::string name = text_left(s->name, static_cast<std::size_t>(std::max(room, 0)));
  title_line(run, ' ', ' ', label + name, L.sa, L.sc, L.sv, L.sp, rtxt(run, Txt::ServiceLabel) + type);
  ro(run, blanks(L.service_rule_indent) + rtxt(run, Txt::ServiceRule));
  blank_line(run);
  rod_record(run, "NS", s->name);
  rod_record(run, "TS", type);
  img_emit_kl_lines(run, 'O', s->line);
}

void wr_test_header(Run& run, int service, int test) {
  const Layout& L = layout(run);
  const TestEntry& t = run.services[static_cast<std::size_t>(service)].tests[static_cast<std::size_t>(test)];
  std::string word = t.verdict == 1 ? rtxt(run, Txt::Incorrect) : t.verdict == 2 ? rtxt(run, Txt::Empty) : "";
  blank_line(run);
  equals(run);
  blank_line(run);
  std::string head = blanks(L.header_indent) + pad(rtxt(run, Txt::TestNumber), static_cast<std::size_t>(L.label)) + " : ";
  // The verdict stays inside the page: the name gives way when it must.
  int verdict_at = std::min(L.header_indent + L.verdict_col, L.W - static_cast<int>(text_width(word)));
  int room = std::min(L.name_piece, verdict_at - static_cast<int>(text_width(head)) - 1);
  std::string line = head + text_left(t.name, static_cast<std::size_t>(std::max(room, 0)));
  if (!word.empty()) {
    pad_to(line, verdict_at);
    line += word;
  }
  ro(run, line);
  rod_record(run, "NT", t.name);
  rod_record(run, "RT", verdict_word(run, t.verdict));
  img_emit_kl_lines(run, 'T', t.record_number);
}

void wr_flush_collapse(Run& run) {
  WriterState& w = run.wr;
  if (!w.collapsing) return;
  w.collapsing = false;
  const Layout& L = layout(run);
  std::string name = w.collapse_first == w.collapse_last ? w.collapse_first : w.collapse_first + " .. " + w.collapse_last;
  blank_line(run);
  equals(run);
  blank_line(run);
  std::string line = blanks(L.header_indent) + pad(rtxt(run, Txt::TestNumber), static_cast<std::size_t>(L.label)) + " : " +
                     text_left(name, static_cast<std::size_t>(L.name_piece));
  ro(run, line);
  rod_record(run, "NT", name);
  rod_record(run, "RT", rtxt(run, Txt::Correct));
}

void wr_family(Run& run, std::string_view families) {
  if (wr_collapsed(run)) return;
  const Layout& L = layout(run);
  std::string text = families.empty() ? rtxt(run, Txt::NotInformedF) : std::string(families);
  std::string indent = blanks(L.header_indent);
  std::string family_head = indent + pad(rtxt(run, Txt::Family), static_cast<std::size_t>(L.label)) + " : ";
  ro_wrapped(run, family_head, static_cast<int>(text_width(family_head)), text);
  std::string head = indent + pad(rtxt(run, Txt::Service), static_cast<std::size_t>(L.label)) + " : ";
  int head_width = static_cast<int>(text_width(head));
  std::string name = current_service_name(run);
  int first = std::min(L.family_piece, L.W - head_width);
  int more = std::min(L.family_cont, L.W - head_width);
  ro(run, head + text_left(name, static_cast<std::size_t>(first)));
  std::string rest = text_after(name, static_cast<std::size_t>(first));
  while (!rest.empty()) {
    ro(run, blanks(head_width) + text_left(rest, static_cast<std::size_t>(more)));
    rest = text_after(rest, static_cast<std::size_t>(more));
  }
  rod_record(run, "FT", text);
}

void wr_element_block(Run& run, int number) {
  run.wr.block_number = number;
  run.wr.pending_block_header = true;
  bool quiet = run.settings.report_mode >= 2 && run.p2.verdict != 1;
  if (run.settings.viewer_enabled && !wr_collapsed(run) && !quiet)
    rod_record(run, "NB", std::to_string(number));
}

void wr_environment(Run& run, std::string_view name) {
  run.p2.pending_env = true;
  run.p2.env_name = trimmed(name);
}

void wr_columns(Run& run) {
  const Layout& L = layout(run);
  const bool two = run.settings.compare_mode;
  const bool portrait = run.settings.portrait;
  std::string line = blanks(L.M);
  if (two) {
    Txt heads[5] = {Txt::Name, portrait ? Txt::InitialShort : Txt::Initialization,
                    portrait ? Txt::ExpectedTiny : Txt::ExpectedValue, portrait ? Txt::Exec1Short : Txt::Exec1,
                    portrait ? Txt::Exec2Short : Txt::Exec2};
    for (int i = 0; i < 5; ++i) {
      if (i > 0) line += " | ";
      line += pad(rtxt(run, heads[i]), static_cast<std::size_t>(L.col2[i]));
    }
  } else {
    bool db = run.header.database;
    if (db && run.wr.db_heading_printed) return;
    run.wr.db_heading_printed = db;
    Txt heads[4] = {db ? Txt::NameField : Txt::Name,
                    db ? (portrait ? Txt::InitActionShort : Txt::InitAction)
                       : (portrait ? Txt::InitialShort : Txt::Initialization),
                    portrait ? Txt::ExpectedShort : Txt::ExpectedValue, portrait ? Txt::ObtainedShort : Txt::Obtained};
    const int* cols = db ? nullptr : L.col1;
    for (int i = 0; i < 4; ++i) {
      int width = cols ? cols[i] : (i < 2 ? L.col_db[i] : L.col1[i]);
      if (i > 0) line += " | ";
      line += pad(rtxt(run, heads[i]), static_cast<std::size_t>(width));
    }
    line += "    ";
  }
  dashed(run);
  ro(run, line);
  dashed(run);
  run.wr.heading_printed = true;
}

void wr_check(Run& run, const CheckLine& c) {
  flush_pending(run);
  if (run.header.database && run.wr.after_table) {
    dashed(run);
    run.wr.after_table = false;
  }
  const std::string verdict = c.incorrect ? rtxt(run, Txt::Incorrect) : rtxt(run, Txt::Correct);
  if (c.stub_param && run.settings.viewer_enabled) {
    rod_record(run, "MP", c.name);
  } else {
    rod_record(run, "NV", c.name);
    rod_record(run, "IN", c.stub_param ? std::string("-") : c.initial);
  }
  rod_record(run, "VA", c.expected);
  rod_record(run, "V1", c.obtained[0]);
  if (run.settings.compare_mode) rod_record(run, "V2", c.obtained[1]);
  rod_record(run, "RV", verdict);
  check_rows(run, c);
  if (c.incorrect && c.counted) {
    if (c.exception) ++run.wr.incorrect_exceptions;
    else if (run.header.database) ++run.wr.incorrect_fields;
    else ++run.wr.incorrect_variables;
  }
}

void wr_comment(Run& run, std::string_view text) {
  if (wr_collapsed(run)) return;
  flush_pending(run);
  ro_wrapped(run, blanks(layout(run).M) + "-- ", layout(run).M + 3, text);
  rod_record(run, "CO", text);
}

void wr_stub_header(Run& run, const std::string& name, const std::string& call) {
  WriterState& w = run.wr;
  w.stub_header = rtxt(run, Txt::StubPrefix) + name;
  if (!call.empty()) w.stub_header += rtxt(run, Txt::ParamsOfCall) + call;
  w.pending_stub_header = true;
  w.stub_open = false;
  if (run.settings.viewer_enabled) {
    if (call.empty()) rod_record(run, "MN", name);
    else rod_record(run, "MC", call);
  } else {
    rod_record(run, "NB", call.empty() ? name : "..... " + rtxt(run, Txt::ParamsOfCall) + call);
  }
}

void wr_stub_end(Run& run) {
  if (run.wr.stub_open) dashed(run);
  run.wr.stub_open = false;
  run.wr.pending_stub_header = false;
}

void wr_stub_summary(Run& run, const std::string& name, const std::string& calls, bool incorrect, int exec) {
  (void)incorrect;
  flush_pending(run);
  const int W = layout(run).W;
  std::string verdict_letter = calls.substr(0, calls.find(' '));
  std::string numbers = calls.find(' ') == std::string::npos ? std::string() : trimmed(calls.substr(calls.find(' ')));
  bool bad = verdict_letter == "N";
  std::string line = bad ? "==> " : "    ";
  if (run.settings.compare_mode) line += rtxt(run, exec == 0 ? Txt::Execution1 : Txt::Execution2);
  line += rtxt(run, Txt::Stub);
  std::string tail = rtxt(run, Txt::CallNumber) + numbers;
  if (bad) tail += rtxt(run, Txt::IncorrectParams);
  else if (verdict_letter == "O") tail += rtxt(run, Txt::CorrectParams);
  // A long stub name gives way so that the line stays inside the page.
  int room = W - static_cast<int>(text_width(line) + text_width(tail)) - (bad ? 4 : 0);
  line += text_left(name, static_cast<std::size_t>(std::max(room, 1))) + tail;
  if (bad) {
    pad_to(line, W - 4);
    line += " ***";
  }
  ro(run, line);
}

void wr_table_block(Run& run, const std::string& number, const std::string& init_file,
                    const std::string& expected_file) {
  const Layout& L = layout(run);
  flush_pending(run);
  dashed(run);
  std::string lead = rtxt(run, Txt::Table) + number + " ";
  auto file_lines = [&](const std::string& first_label, const std::string& file, bool first) {
    std::string head = blanks(L.M) + (first ? lead : blanks(static_cast<int>(text_width(lead)))) + first_label;
    ro(run, head + text_left(file, static_cast<std::size_t>(L.table_piece)));
    std::string rest = text_after(file, static_cast<std::size_t>(L.table_piece));
    int width = L.W - L.table_cont;
    while (!rest.empty()) {
      ro(run, blanks(L.table_cont) + text_left(rest, static_cast<std::size_t>(width)));
      rest = text_after(rest, static_cast<std::size_t>(width));
    }
  };
  file_lines(rtxt(run, Txt::InitFile), init_file, true);
  file_lines(rtxt(run, Txt::ExpectedFile), expected_file, false);
  dashed(run);
  rod_record(run, "BD", number + " " + init_file + " " + expected_file);
  run.wr.after_table = true;
}

void wr_table_end(Run& run, const std::string& number) {
  rod_record(run, "FB", number);
}

void wr_copy_record(Run& run, std::string_view record) {
  if (wr_collapsed(run) || record.size() < 3 || record[1] != '1') return;
  if (record[2] == '1') rod_record(run, "FX", record.substr(3));
  else if (record[2] >= '2' && record[2] <= '7') fic_write_line(run, CH_ROD, trimmed("FP" + std::string(record.substr(2))));
}

void wr_test_conclusion(Run& run) {
  const Layout& L = layout(run);
  WriterState& w = run.wr;
  TestEntry* t = current_test(run);
  if (!t) rep_inconsistent(run, "a test's end without its test");
  if (!wr_collapsed(run)) {
    static const Txt units[] = {Txt::Ms, Txt::MicroSec, Txt::Cycles, Txt::Tops, Txt::NanoSec};
    std::string duration = t->duration < 0 ? rtxt(run, Txt::NotMeasured)
                                           : real_to_text(t->duration, t->decimals) +
                                                 rtxt(run, units[std::clamp(t->duration_unit, 0, 4)]);
    std::string indent = blanks(L.M);
    std::string label_pad = blanks(20);
    dashed(run);
    ro(run, indent + pad(rtxt(run, Txt::Duration), 20) + " : " + duration);
    ro(run, indent + pad(rtxt(run, Txt::TestConclusion), 20) + " : " + std::to_string(w.incorrect_variables) +
                rtxt(run, w.incorrect_variables > 1 ? Txt::IncorrectVariables : Txt::IncorrectVariable));
    if (run.header.database)
      ro(run, indent + label_pad + " : " + std::to_string(w.incorrect_fields) +
                  rtxt(run, w.incorrect_fields > 1 ? Txt::IncorrectFields : Txt::IncorrectField));
    if (w.incorrect_exceptions > 0)
      ro(run, indent + label_pad + " : " + std::to_string(w.incorrect_exceptions) +
                  rtxt(run, w.incorrect_exceptions > 1 ? Txt::IncorrectExceptions : Txt::IncorrectException));
    cio_print(run, 'T', t->record_number);
    equals(run);
    blank_line(run);
    rod_record(run, "DT", duration);
    rod_record(run, "VI", std::to_string(w.incorrect_variables));
    if (run.header.database) rod_record(run, "IC", std::to_string(w.incorrect_fields));
    if (w.incorrect_exceptions > 0) rod_record(run, "EI", std::to_string(w.incorrect_exceptions));
  }
  w.incorrect_variables = w.incorrect_exceptions = w.incorrect_fields = 0;
  w.heading_printed = false;
  w.db_heading_printed = false;
  w.after_table = false;
  w.pending_block_header = false;
  w.pending_stub_header = false;
}

void wr_interrupted(Run& run) {
  flush_pending(run);
  equals(run);
  ro_centred(run, rtxt(run, Txt::Caution));
  dashed(run);
  ro_centred(run, rtxt(run, Txt::TestProblem) + current_test_name(run));
  dashed(run);
  ro_centred(run, rtxt(run, Txt::CurrentService) + current_service_name(run));
  equals(run);
  if (!run.wr.interrupted_reported) {
    run.wr.interrupted_reported = true;
    rod_record(run, "AT", current_test_name(run) + " " + current_service_name(run));
    rep_warning(run, "EXE_ABORT", "");
  }
}

namespace {

// Closes the files normally, keeping the reports, then ends the run.
[[noreturn]] void end_on_abort(Run& run) {
  rod_record(run, "AS", current_test_name(run) + " " + current_service_name(run));
  fic_close(run, CH_RO, false);
  fic_close(run, CH_ROD, false);
  rep_fatal(run, "EXE_ABORT", "");
}

}  // namespace

void wr_stop(Run& run) {
  wr_flush_collapse(run);
  run.wr.stop_reported = true;
  blank_line(run);
  blank_line(run);
  blank_line(run);
  equals_full(run);
  dashed(run);
  ro_centred(run, rtxt(run, Txt::Caution));
  dashed(run);
  ro_centred(run, rtxt(run, Txt::StopTitle));
  dashed(run);
  equals(run);
  ro_centred(run, rtxt(run, Txt::AbortService) + current_service_name(run));
  dashed(run);
  ro_centred(run, rtxt(run, Txt::AbortTest) + current_test_name(run));
  dashed(run);
  equals(run);
  end_on_abort(run);
}

void wr_init_problem(Run& run) {
  wr_flush_collapse(run);
  equals(run);
  ro_centred(run, rtxt(run, Txt::Caution));
  dashed(run);
  ro_centred(run, rtxt(run, Txt::InitProblem));
  dashed(run);
  ro_centred(run, rtxt(run, Txt::CurrentService) + current_service_name(run));
  equals(run);
  end_on_abort(run);
}

void wr_report_end(Run& run) {
  const Layout& L = layout(run);
  const int W = L.W;
  wr_flush_collapse(run);
  fic_write_page_break(run, CH_RO);
  wr_head(run, false);
  rod_record(run, "DB", "");
  blank_line(run);
  blank_line(run);
  equals_full(run);
  blank_line(run);
  std::string module_line = rtxt(run, Txt::ModuleConclusion) + run.header.e[1];
  ro(run, blanks((W - static_cast<int>(text_width(module_line)) - L.M) / 2) + module_line);
  blank_line(run);
  int all_empty = 0, all_correct = 0, all_incorrect = 0;
  for (std::size_t si = 0; si < run.services.size(); ++si) {
    const ServiceEntry& s = run.services[si];
    int empty, correct, incorrect;
    run_end_counts(s, empty, correct, incorrect, run);
    all_empty += empty;
    all_correct += correct;
    all_incorrect += incorrect;
    blank_line(run);
    rule(run, L.M, W, '-');
    blank_line(run);
    std::string head = (incorrect > 0 ? "==> " : "    ") + pad(rtxt(run, Txt::ServiceNameConcl), static_cast<std::size_t>(L.s_label)) + " : ";
    int first_room = std::max(L.s_name_piece - static_cast<int>(text_width(head)), 1);
    int more_room = std::max(L.s_name_piece - L.s_cont, 1);
    ro(run, head + text_left(s.name, static_cast<std::size_t>(first_room)));
    std::string rest = text_after(s.name, static_cast<std::size_t>(first_room));
    while (!rest.empty()) {
      ro(run, blanks(L.s_cont) + text_left(rest, static_cast<std::size_t>(more_room)));
      rest = text_after(rest, static_cast<std::size_t>(more_room));
    }
    title_line(run, ' ', ' ', rtxt(run, Txt::ExecutedTests), L.cl_label, L.cl_colon, L.cl_exec, L.cl_piece,
               std::to_string(correct + incorrect));
    rod_record(run, "NS", s.name);
    rod_record(run, "TE", std::to_string(correct + incorrect));
    for (const FamilyCount& f : s.families) {
      std::string upper = f.name;
      for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      title_line(run, ' ', ' ', text_left(upper, static_cast<std::size_t>(L.fam_piece)), L.fam_col, L.cl_colon,
                 L.fam_count, L.cl_piece, std::to_string(f.count));
      rod_record(run, "TF", upper + " " + std::to_string(f.count));
    }
    blank_line(run);
    title_line(run, ' ', ' ', rtxt(run, Txt::EmptyTests), L.cl_label, L.cl_colon, L.cl_other, L.cl_piece,
               std::to_string(empty));
    title_line(run, ' ', ' ', rtxt(run, Txt::CorrectTests), L.cl_label, L.cl_colon, L.cl_other, L.cl_piece,
               std::to_string(correct));
    title_line(run, ' ', ' ', rtxt(run, Txt::IncorrectTests), L.cl_label, L.cl_colon, L.cl_other, L.cl_piece,
               std::to_string(incorrect));
    rod_record(run, "TV", std::to_string(empty));
    rod_record(run, "TC", std::to_string(correct));
    rod_record(run, "TI", std::to_string(incorrect));
    rod_record(run, "RS", incorrect > 0 ? rtxt(run, Txt::Incorrect) : rtxt(run, Txt::Correct));
    if (incorrect > 0) {
      std::string list;
      for (const TestEntry& t : s.tests) {
        if (t.verdict != 1) continue;
        if (!list.empty()) list += ",";
        list += t.name;
        rod_record(run, "LI", t.name);
      }
      title_line(run, ' ', ' ', rtxt(run, Txt::IncorrectList), L.cl_label, L.cl_colon, L.cl_list, L.cl_piece, list);
    }
    cio_print(run, 'O', s.line);
  }
  blank_line(run);
  equals_full(run);
  blank_line(run);
  blank_line(run);
  blank_line(run);
  blank_line(run);
  equals_full(run);
  blank_line(run);
  std::string global = rtxt(run, Txt::GlobalConclusion);
  ro(run, blanks((W - static_cast<int>(text_width(global)) - L.M) / 2) + global);
  blank_line(run);
  rule(run, L.M, W, '-');
  if (run.wr.stop_reported) {
    ro_centred(run, rtxt(run, Txt::StopTitle));
    rule(run, L.M, W, '-');
  }
  blank_line(run);
  std::string indent = blanks(L.M);
  ro(run, indent + pad(rtxt(run, Txt::ExecutedTests), 30) + " : " + std::to_string(all_correct + all_incorrect));
  ro(run, indent + pad(rtxt(run, Txt::NumberEmpty), 30) + " : " + std::to_string(all_empty));
  ro(run, indent + pad(rtxt(run, Txt::NumberCorrect), 30) + " : " + std::to_string(all_correct));
  ro(run, indent + pad(rtxt(run, Txt::NumberIncorrect), 30) + " : " + std::to_string(all_incorrect));
  cio_print(run, 'G', 0);
  blank_line(run);
  equals_full(run);
  rod_record(run, "BG", "");
  rod_record(run, "TE", std::to_string(all_correct + all_incorrect));
  rod_record(run, "TV", std::to_string(all_empty));
  rod_record(run, "TC", std::to_string(all_correct));
  rod_record(run, "TI", std::to_string(all_incorrect));
  if (all_incorrect > 0) rep_warning(run, "TEST_ERRO", "");
}

}  // namespace postpro

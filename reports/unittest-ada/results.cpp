// Result reading and matching: test after test of the description, the
// runs the results files give for it, matched to the variables, stubs and
// parameters of the description's tree.
#include "reports/unittest-ada/results.h"

#include "foundation/pint.h"

#include <QString>
#include <algorithm>
#include <climits>

namespace postproada {
namespace {

using postpro::CH_RIO;
using postpro::CH_RIO2;
using postpro::CH_TDC;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string trim(std::string_view s) {
  const std::size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  const std::size_t e = s.find_last_not_of(" \t");
  return std::string(s.substr(b, e - b + 1));
}

// A decimal number that fits an int, with an optional leading "-".
bool parse_int(std::string_view s, int& out) {
  bool negative = false;
  if (!s.empty() && s[0] == '-') {
    negative = true;
    s.remove_prefix(1);
  }
  if (s.empty() || s.size() > 10) return false;
  long long v = 0;
  for (char c : s) {
    if (!is_digit(c)) return false;
    v = v * 10 + (c - '0');
  }
  if (negative) v = -v;
  if (v > INT_MAX || v < INT_MIN) return false;
  out = static_cast<int>(v);
  return true;
}

// Leading decimal number of a text (after blanks); false when none fits.
bool leading_int(std::string_view s, int& out, std::size_t* end = nullptr) {
  std::size_t i = s.find_first_not_of(" \t");
  if (i == std::string_view::npos) return false;
  std::size_t j = i;
  if (j < s.size() && s[j] == '-') ++j;
  while (j < s.size() && is_digit(s[j])) ++j;
  if (end) *end = j;
  return parse_int(s.substr(i, j - i), out);
}

int record_number(const std::string& record) {
  int n = -1;
  if (record.size() < 2 || !leading_int(std::string_view(record).substr(1), n)) return -1;
  return n;
}

bool is_run_letter(char c) { return c == 'T' || c == 'R'; }

const DdtNode* scalar_type(const DdtDescription& ddt, const DdtNode* type) {
  for (int guard = 0; type && guard < 64; ++guard) {
    if (type->kind == DDT_DERIVED) type = ddt_type(ddt, type->parent);
    else if (type->kind == DDT_COMPONENT) type = ddt_type(ddt, type->component_type);
    else return type;
  }
  return nullptr;
}

}  // namespace

bool result_key_parse(const std::string& record, ResultKey& out) {
  out = ResultKey();
  out.record = record;
  if (record.empty()) return false;
  out.letter = record[0];
  const std::size_t blank = record.find(' ');
  const std::string key = record.substr(1, blank == std::string::npos ? std::string::npos : blank - 1);
  std::size_t start = 0;
  bool first = true;
  while (true) {
    const std::size_t bar = key.find('|', start);
    const std::string part = key.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    int value = 0;
    if (!parse_int(part, value) || (first && value < 0)) return false;
    if (first) out.number = value;
    else out.path.push_back(value);
    first = false;
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  if (blank != std::string::npos) {
    out.has_text = true;
    out.text = trim(std::string_view(record).substr(blank + 1));
  }
  return true;
}

bool rio_decode_call_count(const std::string& text, int& obtained, int& expected, bool& verdict) {
  const std::size_t ra = text.find(" RA=");
  if (ra == std::string::npos) return false;
  if (!leading_int(text.substr(0, ra), obtained)) obtained = 0;
  const char v = ra + 4 < text.size() ? text[ra + 4] : 0;
  if (v == 'T' || v == 't' || v == '1') verdict = true;
  else if (v == 'F' || v == 'f' || v == '0') verdict = false;
  const std::size_t mi = text.find(" MI=", ra);
  if (mi == std::string::npos) {
    expected = verdict ? obtained : -2;
    return true;
  }
  const std::size_t ma = text.find(" MA=", mi);
  if (ma == std::string::npos) return false;
  const std::string low = trim(std::string_view(text).substr(mi + 4, ma - mi - 4));
  const std::string high = trim(std::string_view(text).substr(ma + 4));
  int value = 0;
  expected = low == high && parse_int(low, value) ? value : -1;
  return true;
}

bool strict_texts_differ(const DdtDescription& ddt, const DdtNode* type, const fe_name* first,
                         const fe_name* second) {
  if (!type || !first || !second) return true;
  if (first == second) return false;
  const DdtNode* scalar = scalar_type(ddt, type);
  if (!scalar || scalar->kind != DDT_FLOAT) return true;
  auto read = [](std::string_view text, bool& negative, Pfloat& out) {
    text = std::string_view(text).substr(std::min(text.find_first_not_of(' '), text.size()));
    negative = !text.empty() && text[0] == '-';
    if (negative || (!text.empty() && text[0] == '+')) text.remove_prefix(1);
    if (text.empty() || !(is_digit(text[0]) || text[0] == '.')) return false;
    pfloat_from_text(out, text);
    return true;
  };
  Pfloat a, b;
  bool na = false, nb = false;
  if (!read(fe_name_text(first), na, a) || !read(fe_name_text(second), nb, b)) return true;
  if (pfloat_compare(a, b) != 0) return true;
  Pfloat zero;
  pfloat_from_text(zero, "0");
  return na != nb && pfloat_compare(a, zero) != 0;
}

ResultMatcher::ResultMatcher(postpro::Run& run, ReportTree& tree, TdcReader& reader, Image image)
    : m_run(run), m_tree(tree), m_reader(reader), m_image(std::move(image)) {
  m_compare = run.settings.compare_mode;
  m_strict = run.settings.compare_strict;
  m_form = run.settings.report_mode;
}

void ResultMatcher::warn(const char* code, const std::string& argument) { postpro::rep_warning(m_run, code, argument); }

ValueWarn ResultMatcher::warner() {
  return [this](const char* c, const std::string& a) { warn(c, a); };
}

void ResultMatcher::warn_tr(const char* code, const char* text) {
  postpro::rep_warning_qs(m_run, code, postpro::rep_tr(text));
}

bool ResultMatcher::channel_open(int channel) const { return m_run.channel[channel].open; }

bool ResultMatcher::peek_at(int channel, std::size_t k, const std::string*& record) {
  Lookahead& a = m_ahead[channel];
  while (a.size() <= k) {
    std::string line;
    if (!channel_open(channel) || !postpro::fic_read_record(m_run, channel, line)) return false;
    a.push_back(std::move(line));
  }
  record = &a[k];
  return true;
}

bool ResultMatcher::peek(int channel, const std::string*& record) { return peek_at(channel, 0, record); }

bool ResultMatcher::next(int channel, std::string& record) {
  const std::string* ahead = nullptr;
  if (!peek(channel, ahead)) return false;
  record = std::move(m_ahead[channel].front());
  m_ahead[channel].pop_front();
  return true;
}

char ResultMatcher::peek_letter(int channel) {
  const std::string* r = nullptr;
  if (!peek(channel, r)) return 0;
  return r->empty() ? ' ' : (*r)[0];
}

// The number of the run that the next record starts: a T record gives its
// own number; R records (the iteration values of a run) give the number of
// the T record after them, since the runtime numbers them by variable.
int ResultMatcher::peek_run_number(int channel, bool& is_run) {
  is_run = false;
  const std::string* r = nullptr;
  if (!peek(channel, r) || r->size() < 2 || !is_run_letter((*r)[0]) || !is_digit((*r)[1])) return 0;
  for (std::size_t k = 0; peek_at(channel, k, r); ++k) {
    if (r->size() >= 2 && (*r)[0] == 'R' && is_digit((*r)[1])) continue;
    int n = 0;
    if (r->size() < 2 || (*r)[0] != 'T' || !leading_int(std::string_view(*r).substr(1), n)) break;
    is_run = true;
    return n;
  }
  // R records not followed by a T record: numbered by the first of them.
  int n = 0;
  peek(channel, r);
  if (!leading_int(std::string_view(*r).substr(1), n)) return 0;
  is_run = true;
  return n;
}

ReportNode* ResultMatcher::current_service() const {
  return m_tree.header->children.empty() ? nullptr : m_tree.header->children.back();
}

ReportNode* ResultMatcher::current_test() const { return m_test; }

// ------------------------------------------------------------ description

void ResultMatcher::description_record(const std::string& record) {
  const bool numbered = record.size() >= 2 && is_digit(record[1]);
  if (numbered && record[0] == 'T') m_in_tests = true;
  if (m_in_tests && numbered) {
    if (record[0] == 'B') stub_table_reset();
    if (record[0] == 'O') m_new_service = true;
    if (record[0] == 'D') virtual_coverage(record);
  }
  if (auto error = m_reader.record(record)) {
    if (error->code == "ERRINTFCT") postpro::rep_internal(m_run, error->code.c_str(), error->argument);
    postpro::rep_fatal(m_run, error->code.c_str(), error->argument);
  }
  if (m_in_tests && numbered && record[0] == 'T') {
    m_test = nullptr;
    ReportNode* service = current_service();
    if (service && !service->children.empty() && service->children.back()->record_number == record_number(record))
      m_test = service->children.back();
  }
}

void ResultMatcher::tdc_read_header() {
  std::string record;
  while (true) {
    const std::string* ahead = nullptr;
    if (!peek(CH_TDC, ahead)) return;
    if (ahead->size() >= 2 && (*ahead)[0] == 'T' && is_digit((*ahead)[1])) return;
    next(CH_TDC, record);
    description_record(record);
  }
}

// Reads one test of the description: its T record and what follows up to
// the next T record. False at the end of the description.
bool ResultMatcher::tdc_read_test() {
  std::string record;
  if (!next(CH_TDC, record)) return false;
  description_record(record);
  while (true) {
    const std::string* ahead = nullptr;
    if (!peek(CH_TDC, ahead)) return true;
    if (ahead->size() >= 2 && (*ahead)[0] == 'T' && is_digit((*ahead)[1])) return true;
    next(CH_TDC, record);
    description_record(record);
  }
}

void ResultMatcher::virtual_coverage(const std::string& record) {
  // D<n> <entry> <text>; D0 records carry nothing.
  if (record.size() < 2 || record[1] == '0') return;
  ReportNode* test = current_test();
  if (!test) {
    warn_tr("STXERRTDC", "misplaced virtual coverage variable (not in test)");
    return;
  }
  const std::size_t blank = record.find(' ');
  int entry = 0;
  std::size_t end = 0;
  if (blank == std::string::npos || !leading_int(std::string_view(record).substr(blank + 1), entry, &end)) {
    warn("STXERRTDC", record);
    return;
  }
  const std::string text = trim(std::string_view(record).substr(blank + 1 + end));
  ReportNode* v = m_tree.make(VARLINE);
  v->name = fe_name_intern(text);
  v->parent = test;
  v->failed = !postpro::cio_has_line(m_run, 'T', entry, text);
  if (v->failed) test->correct = false;
  test->coverage_variable = v;
}

// -------------------------------------------------------------- the run

void ResultMatcher::read_headers() {
  tdc_read_header();
  m_pool.set_max_dimensions(m_tree.ddt.max_dimensions);
  rio_read_header(CH_RIO);
  if (m_compare) rio_read_header(CH_RIO2);
}

void ResultMatcher::process_tests() {
  if (!m_image) m_image = [](ReportNode*) {};
  m_image(m_tree.header);
  m_image(current_service());
  while (tdc_read_test()) {
    std::optional<int> next_test;
    const std::string* ahead = nullptr;
    int n = 0;
    if (peek(CH_TDC, ahead) && leading_int(std::string_view(*ahead).substr(1), n)) next_test = n;
    rpt_process_test(next_test);
  }
  m_tree.header->at_end = true;
  m_image(m_tree.header);
}

void ResultMatcher::rpt_process_test(std::optional<int> next_test) {
  ReportNode* test = current_test();
  ReportNode* service = test ? test->parent : nullptr;
  auto below = [&](int r) { return !next_test || r < *next_test; };
  if (!test || !service) {
    // A test the description refused: its runs are passed over.
    std::string record;
    for (int channel : {CH_RIO, CH_RIO2}) {
      bool is_run = false;
      while (channel_open(channel) && below(peek_run_number(channel, is_run)) && is_run) {
        next(channel, record);
        while (peek_letter(channel) != 0 && (peek_run_number(channel, is_run), !is_run)) next(channel, record);
      }
    }
    return;
  }
  int& r1 = m_next_result[CH_RIO];
  int& r2 = m_next_result[CH_RIO2];
  bool run1 = false, run2 = false;
  auto refresh = [this](int channel, bool& is_run, int& r) {
    const int n = peek_run_number(channel, is_run);
    if (is_run) r = n;
  };
  refresh(CH_RIO, run1, r1);
  if (m_compare) refresh(CH_RIO2, run2, r2);
  bool first = peek_letter(CH_RIO) == 0 || (m_compare && peek_letter(CH_RIO2) == 0);
  while (((first || run1) && below(r1)) || (m_compare && run2 && below(r2))) {
    first = false;
    m_no_results = true;
    m_result_element = nullptr;
    // Every run reports the calls of every stub again.
    stub_table_reset();
    if (run1 && below(r1)) {
      m_string_value = nullptr;
      rio_read_test(CH_RIO);
      m_stub_index = -1;
      m_element_index = 0;
      refresh(CH_RIO, run1, r1);
    }
    if (m_compare && run2 && below(r2)) {
      m_string_value = nullptr;
      rio_read_test(CH_RIO2);
      m_stub_index = -1;
      m_element_index = 0;
      refresh(CH_RIO2, run2, r2);
    }
    test->at_end = false;
    m_image(test);
    test->at_end = true;
    const bool another = (run1 && below(r1)) || (m_compare && run2 && below(r2));
    if (another && test->correct && m_form == RA_COLLAPSE) {
      test->run.push_back(test->qualified_name ? test->qualified_name : test->name);
    } else {
      m_image(test);
    }
    if (test->empty) {
      ++service->tests_empty;
      ++m_tree.header->tests_empty;
    } else {
      ++service->tests_run;
      ++m_tree.header->tests_run;
    }
    fe_name* family = test->family;
    auto f = std::find_if(service->families.begin(), service->families.end(),
                          [family](const auto& e) { return e.first == family; });
    if (f != service->families.end()) ++f->second;
    else service->families.emplace_back(family, 1);
    if (!test->correct) {
      ReportNode* false_test = m_tree.make(FALSE_TEST);
      false_test->name = test->qualified_name ? test->qualified_name : test->name;
      false_test->parent = service;
      service->incorrect_tests.push_back(false_test);
      ++service->tests_incorrect;
      ++m_tree.header->tests_incorrect;
      service->all_correct = false;
      m_tree.header->all_correct = false;
    } else if (!test->empty) {
      ++service->tests_correct;
      ++m_tree.header->tests_correct;
    }
    clear_tdc_end_repeat(test, m_pool, warner());
    if (m_new_service) {
      m_new_service = false;
      if (peek_letter(CH_RIO) == 0 || (m_compare && peek_letter(CH_RIO2) == 0)) m_emit_service = true;
    }
    if (m_emit_service) {
      m_emit_service = false;
      m_image(current_service());
    }
  }
  reset_rio_report_tree(test, m_pool, warner());
}

// ------------------------------------------------------------ results

void ResultMatcher::rio_read_header(int channel) {
  std::string record;
  while (true) {
    const std::string* ahead = nullptr;
    if (!peek(channel, ahead)) return;
    if (!ahead->empty() && is_run_letter((*ahead)[0]) && ahead->size() >= 2 && is_digit((*ahead)[1])) return;
    next(channel, record);
    if (record.size() < 2) {
      warn("STXERRTDC", record);
      continue;
    }
    std::string key, text;
    tdc_split_record(record, key, text);
    if (key == "E97") {
      if (fe_name_intern(text) != m_tree.fields.result_key(m_tree.ddt))
        postpro::rep_info(m_run, "RIOMATCH",
                          postpro::rep_tr("RIO file doesn't match with tdc file").toStdString());
    } else if (key == "H0") {
      m_tree.header->rio_date[channel] = fe_name_intern(record.size() > 3 ? record.substr(3) : std::string());
    } else if (record[0] == 'C') {
      ResultNode* c = m_pool.make(RIO_COMMENT);
      c->text = fe_name_intern(text);
      m_tree.header->results[static_cast<std::size_t>(channel)].push_back(c);
    }
  }
}

void ResultMatcher::rio_read_test(int channel) {
  std::string record;
  while (peek_letter(channel) == 'R') {
    next(channel, record);
    rio_decode_iteration_record(record, channel);
  }
  bool first = true;
  while (true) {
    bool is_run = false;
    peek_run_number(channel, is_run);
    if (!first && is_run) break;
    if (!next(channel, record)) break;
    first = false;
    if (!record.empty() && record[0] != 'T') m_no_results = false;
    rio_decode_test_record(record, channel);
  }
  m_search.forget();
}

void ResultMatcher::rio_decode_iteration_record(const std::string& record, int channel) {
  (void)channel;
  ReportNode* test = current_test();
  ResultKey key;
  if (!test || !result_key_parse(record, key)) return;
  int k = 0, v = 0;
  std::size_t end = 0;
  // "R<n> <count>" gives the repetition count only: no iteration value.
  if (!leading_int(key.text, k, &end) || !leading_int(std::string_view(key.text).substr(end), v)) return;
  for (ResultNode* r : test->iterations) {
    if (r->loop_key == k) {
      r->loop_value = v;
      return;
    }
  }
  ResultNode* r = m_pool.make(RIO_REPEAT);
  r->loop_key = k;
  r->loop_value = v;
  test->iterations.push_back(r);
}

void ResultMatcher::rio_decode_test_record(const std::string& record, int channel) {
  ReportNode* test = current_test();
  if (!test || record.empty()) return;
  const char letter = record[0];
  if (letter == '*' || letter == 'X') return;
  if (letter == 'E') {
    std::string key, text;
    tdc_split_record(record, key, text);
    if (key.size() == 3 && key[0] == 'E' && key[1] == '1' && key[2] >= '3' && key[2] <= '7')
      warn_tr("NOTSUPPORTED", "pos code in tdc");
    return;
  }
  if (letter == 'H') return;
  if (std::string_view("MLOVNACWDUBTPSIFKGJ").find(letter) == std::string_view::npos) {
    warn("INCLIGTDC", record);
    return;
  }
  if (record.size() < 2 || !is_digit(record[1])) {
    warn("STXERRTDC", record);
    return;
  }
  ResultKey key;
  // A number the key cannot hold would be used as an index: the results are damaged.
  if (!result_key_parse(record, key)) postpro::rep_fatal(m_run, "STXERRRIO", record);
  switch (letter) {
    case 'M': {
      if (key.number == 0) {
        m_in_stub = false;
        m_stub_index = -1;
        m_call = nullptr;
        if (static_cast<std::size_t>(m_element_index) < m_tree.stub_calls.size())
          m_tree.stub_calls[static_cast<std::size_t>(m_element_index)].closed = true;
        ++m_element_index;
        return;
      }
      m_in_stub = true;
      m_call = nullptr;
      int call = 0;
      if (key.has_text && !key.text.empty() && !leading_int(key.text, call))
        postpro::rep_fatal(m_run, "STXERRRIO", record);
      // A stub the description lacks selects none: its records must not
      // be counted to the stub selected before.
      const long s = static_cast<long>(key.number) - m_tree.first_stub_record;
      const bool known = m_tree.first_stub_record >= 0 && s >= 0 && s < static_cast<long>(m_tree.stubs.size());
      m_stub_index = known ? static_cast<int>(s) : -1;
      if (call == 0 || m_stub_index < 0) return;
      StubEntry& entry = stub_table_block(m_element_index).entries[static_cast<std::size_t>(m_stub_index)];
      auto at = std::lower_bound(entry.calls.begin(), entry.calls.end(), call,
                                 [](const ReportNode* n, int c) { return n->call_number < c; });
      if (at != entry.calls.end() && (*at)->call_number == call) {
        m_call = *at;
      } else {
        m_call = m_tree.make(STUBCAL);
        m_call->call_number = call;
        m_call->verdict = true;
        m_call->parent = m_tree.stubs[static_cast<std::size_t>(m_stub_index)];
        entry.calls.insert(at, m_call);
      }
      return;
    }
    case 'L':
      test->empty = false;
      return;
    case 'O':
      m_emit_service = true;
      return;
    case 'V':
    case 'N':
      if (m_in_stub) {
        if (letter == 'N') return;
        if (key.number != 0) {
          save_rio_param_line(key, channel);
          return;
        }
        if (m_stub_index < 0) return;
        {
          StubEntry& entry = stub_table_block(m_element_index).entries[static_cast<std::size_t>(m_stub_index)];
          const int c = channel == CH_RIO2 ? 1 : 0;
          bool verdict = entry.ok[c];
          if (!rio_decode_call_count(key.text, entry.count[c], entry.expected_calls[c], verdict)) {
            warn("STXERRRIO", record);
            return;
          }
          entry.ok[c] = verdict;
          if (!verdict) test->correct = false;
        }
        return;
      }
      m_variable_number = key.number;
      m_last_was_n = letter == 'N';
      save_rio_var_line(key, test, channel);
      return;
    case 'A':
      if (m_in_stub) {
        rio_decode_stub_check_record(key, channel);
        return;
      }
      m_variable_number = key.number;
      m_last_was_n = false;
      rio_decode_check_record(key, test, channel);
      return;
    case 'C':
      comment_record(key.text, channel);
      return;
    case 'W':
      exception_record(key, channel, record);
      return;
    case 'D':
      duration_record(record.substr(1), channel);
      return;
    default:
      return;
  }
}

ResultNode* ResultMatcher::follow_path(ResultNode*& root, const DdtNode* type, const std::vector<int>& path,
                                       bool quiet) {
  const ValueWarn w = warner();
  if (!root) root = copy_tdc_tree_into_rio(m_pool, m_tree.ddt, type, w);
  ResultNode* cursor = root;
  bool misfit = false;
  const ValueWarn step = [&](const char* c, const std::string& a) {
    misfit = true;
    if (!quiet) warn(c, a);
  };
  for (int index : path) {
    search_current_rio_instance(m_pool, m_search, cursor, index, step);
    if (misfit) return quiet ? nullptr : cursor;
  }
  return cursor;
}

void ResultMatcher::fail_variable(ReportNode* variable, ReportNode* test) {
  test->correct = false;
  if (!variable->failed) ++test->incorrect_variables;
  variable->failed = true;
  ++test->incorrect_checks;
}

void ResultMatcher::fail_parameter(ReportNode* parameter, ReportNode* test) {
  test->correct = false;
  if (m_call) m_call->verdict = false;
  if (parameter) parameter->failed = true;
  ++test->incorrect_variables;
}

// The V text of a terminal: "obtained RA=v [MI=min MA=max]". False when the
// text is damaged; `failed` tells whether the check failed.
bool ResultMatcher::accept_value(ResultNode* node, const std::string& text, int channel, bool& failed) {
  const std::size_t c = channel == CH_RIO2 ? 1 : 0;
  failed = false;
  const std::size_t ra = text.find(" RA=");
  if (ra == std::string::npos) return false;
  ResultNode::Run& half = node->run[c];
  half.flags |= kResultPresent;
  half.obtained = fe_name_intern(trim(std::string_view(text).substr(0, ra)));
  const char v = ra + 4 < text.size() ? text[ra + 4] : 0;
  if (v == 'F') {
    half.flags &= ~kResultCorrect;
    failed = true;
  } else if (v == 'T') {
    half.flags |= kResultCorrect;
    if (m_strict && channel == CH_RIO2 &&
        strict_texts_differ(m_tree.ddt, node->type, node->run[0].obtained, node->run[1].obtained)) {
      half.flags &= ~kResultCorrect;
      failed = true;
    }
  } else {
    return false;
  }
  const std::size_t mi = text.find(" MI=", ra);
  if (mi != std::string::npos) {
    const std::size_t ma = text.find(" MA=", mi);
    if (ma == std::string::npos) return false;
    half.expected = fe_name_intern(trim(std::string_view(text).substr(mi + 4, ma - mi - 4)));
    half.expected_max = fe_name_intern(trim(std::string_view(text).substr(ma + 4)));
  }
  return true;
}

void ResultMatcher::save_rio_var_line(const ResultKey& key, ReportNode* test, int channel) {
  const std::string& record = key.record;
  if (!key.has_text) {
    warn("STXERRRIO", record);
    return;
  }
  // Initial values (N) only complete what the checks show. The runtime
  // reports those of nested brackets under the key of the bracket around
  // them (or 0), which need not fit the variable: they are passed over
  // without a message when they do not.
  const bool initial = key.letter == 'N';
  ReportNode* variable = find_variable(key.number);
  if (!variable) {
    if (!initial) warn("STXERRRIO", record);
    return;
  }
  ResultNode* node = follow_path(variable->value_tree, ddt_type(m_tree.ddt, variable->type), key.path, initial);
  if (initial && (!node || node->kind != RIO_TERMINAL)) return;
  if (!key.text.empty() && key.text[0] == '?') {
    fail_variable(variable, test);
    return;
  }
  if (!node || node->kind != RIO_TERMINAL) {
    warn("INTERNERR", "save_rio_var_line_into_tdc : bad node nature");
    return;
  }
  const std::size_t c = channel == CH_RIO2 ? 1 : 0;
  if (key.letter == 'N') {
    // An initial value alone does not show the value: the parts of a
    // value compared whole get theirs without a check of their own.
    node->run[c].init = fe_name_intern(key.text);
    return;
  }
  m_string_value = node;
  bool failed = false;
  const bool ok = accept_value(node, key.text, channel, failed);
  if (node->run[c].present()) variable->not_evaluated = false;
  if (failed) fail_variable(variable, test);
  if (!ok) warn("STXERRRIO", record);
}

// The value tree of the current call's parameter, found or made; null when
// the stub has no parameter at that position.
ResultNode* ResultMatcher::param_tree(const ResultKey& key, ReportNode*& descriptor) {
  descriptor = nullptr;
  if (!m_call || m_stub_index < 0) return nullptr;
  ReportNode* stub = m_tree.stubs[static_cast<std::size_t>(m_stub_index)];
  if (key.number < 1 || static_cast<std::size_t>(key.number) > stub->variables.size()) return nullptr;
  descriptor = stub->variables[static_cast<std::size_t>(key.number - 1)];
  if (descriptor->kind != VARLINE) return nullptr;
  auto at = std::lower_bound(m_call->values.begin(), m_call->values.end(), key.number,
                             [](const ResultNode* n, int p) { return n->number < p; });
  if (at != m_call->values.end() && (*at)->number == key.number) return *at;
  const ValueWarn w = warner();
  ResultNode* tree = copy_tdc_tree_into_rio(m_pool, m_tree.ddt, ddt_type(m_tree.ddt, descriptor->type), w);
  if (!tree) return nullptr;
  tree->number = key.number;
  m_call->values.insert(at, tree);
  return tree;
}

void ResultMatcher::save_rio_param_line(const ResultKey& key, int channel) {
  ReportNode* test = current_test();
  const std::string& record = key.record;
  if (!key.has_text) {
    warn("STXERRRIO", record);
    return;
  }
  ReportNode* descriptor = nullptr;
  ResultNode* root = param_tree(key, descriptor);
  if (!root) {
    if (m_call) warn("STXERRRIO", record);
    return;
  }
  ResultNode* node = root;
  const ValueWarn w = warner();
  for (int index : key.path) search_current_rio_instance(m_pool, m_search, node, index, w);
  if (!key.text.empty() && key.text[0] == '?') {
    fail_parameter(descriptor, test);
    return;
  }
  if (!node || node->kind != RIO_TERMINAL) {
    warn("INTERNERR", "save_rio_param_line_into_tdc");
    return;
  }
  bool failed = false;
  const bool ok = accept_value(node, key.text, channel, failed);
  if (failed) fail_parameter(descriptor, test);
  if (!ok) warn("STXERRRIO", record);
}

void ResultMatcher::rio_decode_check_record(const ResultKey& key, ReportNode* test, int channel) {
  const std::string& record = key.record;
  const std::size_t blank = key.text.find(' ');
  const std::string word = key.text.substr(0, blank);
  const std::size_t ra = key.text.find("RA=");
  const char v = ra != std::string::npos && ra + 3 < key.text.size() ? key.text[ra + 3] : 0;
  if ((word != "OK" && word != "BAD") || ra == std::string::npos || (word == "OK") != (v == 'T') ||
      (v != 'T' && v != 'F')) {
    warn("STXERRRIO", record);
    return;
  }
  if (word == "BAD") return;
  ReportNode* variable = find_variable(key.number);
  if (!variable) {
    warn("STXERRRIO", record);
    return;
  }
  ResultNode* node = follow_path(variable->value_tree, ddt_type(m_tree.ddt, variable->type), key.path);
  const std::size_t c = channel == CH_RIO2 ? 1 : 0;
  const DdtNode* scalar = node ? scalar_type(m_tree.ddt, node->type) : nullptr;
  if (node && node->kind == RIO_TERMINAL && scalar && scalar->kind == DDT_STRING) {
    m_string_value = node;
    node->run[c].flags |= kResultPresent | kResultCorrect;
    node->run[c].obtained = fe_name_intern("OK");
    node->run[c].expected = node->run[c].expected_max = nullptr;
    variable->not_evaluated = false;
  } else if (node && (node->kind == RIO_ARRAY_DESC || node->kind == RIO_RECORD)) {
    // A record (or a class-wide value) compared whole reports its verdict
    // the way an array does.
    node->whole_ok[c] = true;
    variable->not_evaluated = false;
  } else {
    warn("STXERRRIO", record);
  }
}

void ResultMatcher::rio_decode_stub_check_record(const ResultKey& key, int channel) {
  const std::string& record = key.record;
  const std::string word = key.text.substr(0, key.text.find(' '));
  const std::size_t ra = key.text.find("RA=");
  const char v = ra != std::string::npos && ra + 3 < key.text.size() ? key.text[ra + 3] : 0;
  if ((word != "OK" && word != "BAD") || (word == "OK") != (v == 'T') || (v != 'T' && v != 'F')) {
    warn("STXERRRIO", record);
    return;
  }
  if (word == "BAD") return;
  ReportNode* descriptor = nullptr;
  ResultNode* node = param_tree(key, descriptor);
  const ValueWarn w = warner();
  for (int index : key.path) search_current_rio_instance(m_pool, m_search, node, index, w);
  if (!node || (node->kind != RIO_ARRAY_DESC && node->kind != RIO_RECORD)) {
    warn("STXERRRIO", record);
    return;
  }
  node->whole_ok[channel == CH_RIO2 ? 1 : 0] = true;
  descriptor->not_evaluated = false;
}

void ResultMatcher::comment_record(const std::string& text, int channel) {
  ResultNode* c = m_pool.make(RIO_COMMENT);
  c->text = fe_name_intern(text);
  const std::size_t ch = channel == CH_RIO2 ? 1 : 0;
  if (m_string_value && m_string_value->kind == RIO_TERMINAL) {
    m_string_value->run[ch].attached.push_back(c);
    return;
  }
  ReportNode* target = m_result_element ? m_result_element : current_test();
  target->results[static_cast<std::size_t>(channel)].push_back(c);
}

void ResultMatcher::exception_record(const ResultKey& key, int channel, const std::string& record) {
  ReportNode* test = current_test();
  const int n = key.number;
  const std::size_t ch = channel == CH_RIO2 ? 1 : 0;
  if (n == 5 || n == 6) {
    if (n == 5) {
      test->correct = false;
      ++test->exception_failures;
    }
    ReportNode* from = nullptr;
    bool found = false;
    std::size_t k = 0;
    if (m_variable_number && find_variable(*m_variable_number, &k)) {
      found = true;
      from = m_last_was_n ? test->children[k] : k + 1 < test->children.size() ? test->children[k + 1] : nullptr;
    }
    if (!found && !test->children.empty()) from = test->children.front();
    m_result_element = from;
    if (!from) {
      warn_tr("STXERRTDC", "misplaced exception in rio");
      return;
    }
    for (ResultNode* e : from->exceptions) {
      if (e->code == 6) {
        (ch ? e->code2 : e->code1) = n;
        return;
      }
    }
    ResultNode* e = m_pool.make(RIO_EXCEPTION);
    e->code = 6;
    e->text = record.size() > 3 ? fe_name_intern(trim(std::string_view(record).substr(3))) : nullptr;
    (ch ? e->code2 : e->code1) = n;
    from->exceptions.push_back(e);
    return;
  }
  test->correct = false;
  ++test->exception_failures;
  if (m_string_value && m_string_value->kind == RIO_TERMINAL) {
    if (n < 0 || n > 8) {
      warn("ASYNTAXER",
           postpro::rep_tr("traite_exception_rio_rio : unsupported exception : %1").arg(n).toStdString());
      return;
    }
    ResultNode* e = m_pool.make(RIO_EXCEPTION);
    e->code = n;
    (ch ? e->code2 : e->code1) = n;
    m_string_value->run[ch].attached.push_back(e);
    return;
  }
  ReportNode* target = m_result_element ? m_result_element
                       : !test->children.empty() ? test->children.front()
                                                 : test;
  ResultNode* e = m_pool.make(RIO_EXCEPTION);
  e->code = n;
  (ch ? e->code2 : e->code1) = n;
  target->results[CH_RIO].push_back(e);
}

void ResultMatcher::duration_record(const std::string& text, int channel) {
  ReportNode* test = current_test();
  const std::size_t blank = text.find(' ');
  int unit = 0;
  if (blank == std::string::npos || !leading_int(text.substr(0, blank), unit) || unit < 0) {
    warn("ASYNTAXER", text);
    return;
  }
  const std::string value = trim(std::string_view(text).substr(blank + 1));
  char* end = nullptr;
  const double d = std::strtod(value.c_str(), &end);
  if (end == value.c_str()) {
    warn("ASYNTAXER", text);
    return;
  }
  test->duration_unit = static_cast<unsigned>(unit);
  double& slot = test->duration[channel == CH_RIO2 ? 1 : 0];
  slot = slot < 0 ? d : slot + d;
}

StubBlock& ResultMatcher::stub_table_block(int element) {
  if (m_tree.stub_calls.size() <= static_cast<std::size_t>(element))
    m_tree.stub_calls.resize(static_cast<std::size_t>(element) + 1);
  StubBlock& block = m_tree.stub_calls[static_cast<std::size_t>(element)];
  if (!block.used) {
    block.used = true;
    block.entries.assign(m_tree.stubs.size(), StubEntry());
  }
  return block;
}

void ResultMatcher::stub_table_reset() {
  const ValueWarn w = warner();
  for (StubBlock& block : m_tree.stub_calls)
    for (StubEntry& entry : block.entries)
      for (ReportNode* call : entry.calls) clear_tdc_end_repeat(call, m_pool, w);
  // The blocks are made again as the next run needs them.
  m_tree.stub_calls.clear();
  m_stub_index = -1;
  m_element_index = 0;
}

// The variable of the current test with that number, through an index of
// the test's variables made on first use (the first in description order
// wins, as a walk of the elements would find it), with the element that
// holds it.
ReportNode* ResultMatcher::find_variable(int number, std::size_t* element) {
  ReportNode* test = current_test();
  if (!test) return nullptr;
  if (m_index_test != test) {
    m_index_test = test;
    m_variables.clear();
    for (std::size_t k = 0; k < test->children.size(); ++k) {
      ReportNode* e = test->children[k];
      for (ReportNode* v : e->variables) m_variables.emplace(v->number, std::make_pair(v, k));
      for (ReportNode* g : e->groups)
        for (ReportNode* v : g->variables) m_variables.emplace(v->number, std::make_pair(v, k));
    }
  }
  auto found = m_variables.find(number);
  if (found == m_variables.end()) return nullptr;
  if (element) *element = found->second.second;
  return found->second.first;
}

}  // namespace postproada

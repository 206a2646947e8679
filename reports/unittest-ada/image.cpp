// The report image: the header, services, tests, elements, environments,
// variables and stubs of the report tree, and the values the results gave,
// written as the lines of the report data file.
#include "reports/unittest-ada/image.h"

#include <QString>
#include <cstdio>

namespace postproada {
namespace {

const char* text_of(const fe_name* name) { return name ? fe_name_text(name) : ""; }

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string trim_blanks(std::string_view s) {
  const std::size_t begin = s.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  const std::size_t end = s.find_last_not_of(" \t");
  return std::string(s.substr(begin, end - begin + 1));
}

// The text of an exception kind.
std::string exception_text(int code) {
  static const char* const kTexts[] = {"general execution exception",
                                       "init exception",
                                       "user code exception",
                                       "display exception",
                                       "one var exception",
                                       "expected exception unrealised",
                                       "expected exception realised",
                                       "exception on out stub parameter",
                                       "exception on stub",
                                       "exception on stub's data initialisation"};
  if (code >= 0 && code <= 9) return kTexts[code];
  return "unknown exception'" + std::to_string(code) + "'";
}

// Units of a measured duration; the compared results know no "ns". The
// micro sign is written in UTF-8, the encoding the report data's readers
// take (a lone Latin-1 byte would reach them as a replacement character).
const char* duration_unit(unsigned unit, bool second) {
  static const char* const kUnits[] = {"ms", "\xC2\xB5s", "cycles", "tops", "ns"};
  if (unit < (second ? 4u : 5u)) return kUnits[unit];
  return "???";
}

}  // namespace

void ReportImage::warn(const char* code, const std::string& argument) {
  m_sink.report(postpro::Severity::Warning, code, QString::fromStdString(argument));
}

void ReportImage::position(const char* code, int first, int second) {
  if (first >= 0) m_out.x_disp(std::string(code) + " %d %d", {first, second});
}

void ReportImage::position(const char* code, const int (&pair)[2]) { position(code, pair[0], pair[1]); }

void ReportImage::image(ReportNode* node) { dispatch(node); }

void ReportImage::dispatch(ReportNode* node) {
  if (!node) return;
  switch (node->kind) {
    case HEADER:
      m_header = node;
      if (node->at_end) header_end();
      else header();
      return;
    case FALSE_TEST:
      m_out.x_disp("CO %z", {node->name});
      return;
    case SERVICE:
      m_service = node;
      if (node->at_end) service_end(node);
      else service();
      return;
    case TEST:
      m_test = node;
      if (!m_service) warn("INTERNERR", "report_image_dispatch");
      if (!m_header) warn("INTERNERR", "report_image_dispatch");
      if (node->at_end) test_end(node);
      else test_first(node);
      return;
    case ELEMENT: element(node); return;
    case GROUP: environment(node); return;
    case VARLINE: varline(node); return;
    case STUB:
    case STUBCAL:
    case ITERATION: return;
    case FREEDR: warn("INTERNERR", "report_image_FREEDR"); return;
  }
  warn("DEBORDCASE", "create_report_node");
}

// The comments of the description, then what each results file reported
// on the node.
void ReportImage::results(const ReportNode* node) {
  for (const std::string& c : node->comments) m_out.x_disp("CO %s", {std::string_view(c)});
  for (const auto& list : node->results) rio_list(node, list);
}

void ReportImage::header() {
  const TdcHeader& h = m_tree.fields;
  m_out.x_disp("%s%d.%d.%d generated result file.", {std::string_view("DRAVO Brenvik ROD:"), 1, 1, 2});
  static const std::pair<const char*, const char*> kFields[] = {
      {"MO %z", "E1"}, {"VM %z", "E2"}, {"TG %z", "E3"}, {"SO %z", "E4"},  {"VS %z", "E5"},
      {"PT %z", "E6"}, {"VP %z", "E10"}, {"VO %z", "E8"}, {"CI %z", "E7"}, {"DP %z", "H0"}};
  for (const auto& [format, key] : kFields) m_out.x_disp(format, {h.text(key)});
  const fe_name* rio_date = m_header->rio_date[1];
  if (rio_date && *fe_name_text(rio_date)) m_out.x_disp("DE %z", {rio_date});
  m_out.x_disp("CP %z", {h.text("C0")});
  m_out.x_disp("OP %z", {options});
  m_out.write_line("DI");
  for (const auto& entry : m_tree.info) {
    if (!entry[0]) continue;
    m_out.x_disp("FI %z", {entry[0]});
    m_out.x_disp("NI %z", {entry[1]});
    m_out.x_disp("FA %z", {entry[2]});
  }
  m_out.write_line(m_compare ? "FO COMPARE" : "FO NORMAL");
  for (const auto& [number, label] : m_tree.labels) m_out.x_disp("FX  %d %z", {number, label});
  if (coverage_comments) coverage_comments('G', 0);
  results(m_header);
}

void ReportImage::header_end() {
  m_out.write_line("DB");
  for (ReportNode* s : m_header->children) {
    if (s->kind != SERVICE) continue;
    s->at_end = true;
    service_end(s);
  }
  m_out.write_line("BG");
  m_out.x_disp("TE %d", {m_header->tests_run});
  m_out.x_disp("TV %d", {m_header->tests_empty});
  m_out.x_disp("TC %d", {m_header->tests_correct});
  m_out.x_disp("TI %d", {m_header->tests_incorrect});
  if (m_header->tests_incorrect != 0) warn("TEST_ERRO", "");
}

void ReportImage::service() {
  position("FP7", m_service->position);
  m_out.x_disp("NS %z", {m_service->name});
  if (m_service->info) m_out.x_disp("TS %z", {m_service->info});
  else m_out.write_line("TS NOT SPECIFIED");
  if (coverage_comments) coverage_comments('O', m_service->record_number);
  results(m_service);
}

void ReportImage::service_end(ReportNode* s) {
  m_out.x_disp("NS %z", {s->name});
  m_out.x_disp("TE %d", {s->tests_run});
  for (const auto& [family, count] : s->families) m_out.x_disp("TF %z %d", {family, count});
  m_out.x_disp("TV %d", {s->tests_empty});
  m_out.x_disp("TC %d", {s->tests_correct});
  m_out.x_disp("TI %d", {s->tests_incorrect});
  if (!s->all_correct) m_out.write_line("RS INCORRECT");
  else if (s->tests_run == 0) m_out.write_line("RS VIDE");
  else m_out.write_line("RS CORRECT");
  for (const ReportNode* f : s->incorrect_tests) m_out.x_disp("LI %z", {f->name});
}

void ReportImage::test_first(ReportNode* t) {
  std::string name = text_of(t->name);
  for (const ResultNode* r : t->iterations) name += "_" + std::to_string(r->loop_value);
  t->qualified_name = fe_name_intern(name);
}

void ReportImage::test_end(ReportNode* t) {
  const bool pending = m_form == 3 && !t->run.empty();
  position("FP6", t->position);
  if (pending && !t->correct) {
    // The correct runs gathered so far, then this incorrect one.
    if (t->run.size() <= 1) m_out.x_disp("NT %z ", {t->run.front()});
    else m_out.x_disp("NT %z .. %z (%d)", {t->run.front(), t->run.back(), static_cast<int>(t->run.size())});
    m_out.write_line(t->empty ? "RT VIDE" : "RT CORRECT");
    t->run.clear();
    m_out.x_disp("NT %z", {t->qualified_name});
  } else if (pending) {
    m_out.x_disp("NT %z .. %z (%d)", {t->run.front(), t->qualified_name, static_cast<int>(t->run.size()) + 1});
    t->run.clear();
  } else {
    m_out.x_disp("NT %z", {t->qualified_name});
  }

  if (no_results) {
    m_out.write_line("RT INCORRECT");
    m_out.x_disp("AT %z", {t->qualified_name});
    t->correct = false;
  } else if (!t->correct) {
    m_out.write_line("RT INCORRECT");
  } else {
    m_out.write_line(t->empty ? "RT VIDE" : "RT CORRECT");
  }
  if (coverage_comments) coverage_comments('T', t->record_number);
  m_out.x_disp("FT %z", {t->family});
  results(t);
  if (!t->correct || m_form < 2)
    for (ReportNode* e : t->children) dispatch(e);

  if (const ReportNode* cv = t->coverage_variable) {
    m_out.x_disp("NV %z", {cv->name});
    m_out.write_line("IN not covered");
    m_out.write_line("VA covered");
    m_out.write_line(cv->failed ? "V1 not covered" : "V1 covered");
    m_out.write_line(cv->failed ? "RV INCORRECT" : "RV CORRECT");
  }
  for (int i = 0; i < (m_compare ? 2 : 1); ++i) {
    if (t->duration[i] < 0) m_out.write_line("DT not measured");
    else m_out.x_disp("DT %f %s", {t->duration[i], std::string_view(duration_unit(t->duration_unit, i == 1))});
  }
  m_out.x_disp("VI %d", {t->incorrect_variables});
  m_out.x_disp("EI %d", {t->exception_failures});
  m_out.x_disp("IC %d", {t->incorrect_checks});
}

void ReportImage::element(ReportNode* e) {
  position("FP4", e->position);
  m_out.x_disp("NB %d", {e->element_number});
  results(e);
  for (const ResultNode* x : e->exceptions) rio_exception(x);
  if (!m_tree.stubs.empty())
    for (std::size_t s = m_tree.stubs.size(); s-- > 0;) stub(s, e->element_number - 1);
  for (ReportNode* v : e->variables) dispatch(v);
  for (ReportNode* g : e->groups) dispatch(g);
}

void ReportImage::environment(ReportNode* g) {
  if (!g->variables.empty()) {
    position("FP5", g->position);
    m_out.x_disp("EN %z", {g->name});
  }
  for (ReportNode* v : g->variables) dispatch(v);
}

void ReportImage::varline(ReportNode* v) {
  m_top_level = true;
  if (!v->value_tree || v->not_evaluated) {
    // No result for the variable: what the description expected.
    position("FP2", v->c, v->d);
    m_out.x_disp("NV %z", {v->name});
    m_out.f_init();
    m_out.f_write("IN ");
    if (is_no(v->init)) m_out.f_write("==");
    else display_column(v, nullptr, 0);
    m_out.f_flush();
    expected_columns(v, nullptr);
    m_out.write_line("V1 ???");
    if (m_compare) m_out.write_line("V2 ???");
    m_out.write_line("RV INCORRECT");
  }
  rio(v, v->value_tree);
  results(v);
}

void ReportImage::stub(std::size_t stub_index, int element_index) {
  if (element_index < 0 || static_cast<std::size_t>(element_index) >= m_tree.stub_calls.size()) return;
  const StubBlock& block = m_tree.stub_calls[static_cast<std::size_t>(element_index)];
  if (!block.used || stub_index >= block.entries.size()) return;
  const StubEntry& entry = block.entries[stub_index];
  const ReportNode* s = m_tree.stubs[stub_index];
  position("FP3", s->position);
  m_out.x_disp("MN %z", {s->name});
  const int expected = entry.expected_calls[0];
  if (expected == -2) m_out.write_line("VA ???");
  else if (expected == -1) m_out.write_line("VA any");
  else m_out.x_disp("VA %d", {expected});
  m_out.x_disp("V1 %d", {entry.count[0]});
  if (m_compare) m_out.x_disp("V2 %d", {entry.count[1]});
  m_out.write_line(!entry.ok[0] || (m_compare && !entry.ok[1]) ? "RV INCORRECT" : "RV CORRECT");
  for (const ReportNode* call : entry.calls) {
    m_out.x_disp("MC %d", {call->call_number});
    m_stub_mode = true;
    for (ResultNode* value : call->values) {
      // The parameter a value belongs to; the first for a number of 1 or less.
      const std::size_t p = value->number <= 1 ? 0 : static_cast<std::size_t>(value->number - 1);
      if (p < s->variables.size()) rio(s->variables[p], value);
    }
    m_stub_mode = false;
  }
}

// ---------------------------------------------------------------------------
// Values and results.

bool ReportImage::rio_list(const ReportNode* variable, const std::vector<ResultNode*>& list) {
  bool verdict = true;
  for (ResultNode* r : list) verdict = rio(variable, r) && verdict;
  return verdict;
}

bool ReportImage::rio(const ReportNode* variable, ResultNode* node) {
  if (!variable || !node) return true;
  switch (node->kind) {
    case RIO_COMMENT: m_out.x_disp("CO %z", {node->text}); return true;
    case RIO_TERMINAL: return rio_terminal(variable, node);
    case RIO_RECORD: return rio_record(variable, node);
    case RIO_ARRAY_DESC: return rio_array(variable, node);
    case RIO_ARRAY_ELEM:
      m_top_level = false;
      return !node->present || rio(variable, node->element_value);
    case RIO_OPT:
    case RIO_REPEAT: return true;
    case RIO_FREED: warn("INTERNERR", "report_image_RIO_FREED"); return false;
    case RIO_EXCEPTION: rio_exception(node); return true;
  }
  warn("DEBORDCASE", "report_image_RIO_dispatch");
  return true;
}

void ReportImage::rio_exception(const ResultNode* x) {
  if (!x) return;
  const std::string text = x->text ? fe_name_text(x->text) : exception_text(x->code);
  const std::string_view t(text);
  if (x->code == 5 || x->code == 6) {
    m_out.x_disp("NV <Expected exception %s>", {t});
    m_out.write_line("IN");
    m_out.write_line("VA <Raised>");
    const int v = 10 * x->code1 + (m_compare ? 1 : 0) * x->code2;
    const char* const raised = "<Raised>";
    const char* const not_raised = "<Not raised>";
    const char* v1 = nullptr;
    const char* v2 = nullptr;
    bool ok = false;
    switch (v) {
      case 60: v1 = raised, ok = true; break;
      case 66: v1 = raised, v2 = raised, ok = true; break;
      case 65: v1 = raised, v2 = not_raised; break;
      case 59: v1 = raised, v2 = "???", ok = true; break;
      case 50: v1 = not_raised; break;
      case 55: v1 = not_raised, v2 = not_raised; break;
      case 56: v1 = not_raised, v2 = raised; break;
      case 49: v1 = not_raised, v2 = "???"; break;
      case -5: v1 = "???", v2 = not_raised; break;
      case -4: v1 = "???", v2 = raised, ok = true; break;
      default: break;
    }
    if (v1) {
      m_out.x_disp("V1 %s", {std::string_view(v1)});
      if (v2) m_out.x_disp("V2 %s", {std::string_view(v2)});
    } else {
      m_out.x_disp("V1 ???%d", {x->code1});
      m_out.x_disp("V2 ???%d", {x->code2});
    }
    m_out.write_line(ok ? "RV CORRECT" : "RV INCORRECT");
    return;
  }
  m_out.x_disp("NV <Unexpected %s>", {t});
  m_out.write_line("IN");
  m_out.write_line("VA <NOT Raised>");
  m_out.write_line(x->code1 == x->code ? "V1 <Raised>" : "V2 <Raised>");
  m_out.write_line("RV INCORRECT");
}

// The "VA" line of a variable as the description gives it.
void ReportImage::expected_columns(const ReportNode* variable, const ResultNode* node) {
  const fe_name* expected = column_text(variable, 1);
  if (!expected) {
    m_out.write_line("VA ???");
    return;
  }
  if (is_no(expected)) {
    m_out.write_line("VA ==");
    return;
  }
  m_out.f_init();
  m_out.f_write("VA ");
  display_column(variable, node, 1);
  const fe_name* maximum = column_text(variable, 2);
  if (maximum && maximum != expected) {
    m_out.f_write("<=EV<=");
    display_column(variable, node, 2);
  }
  m_out.f_flush();
}

// The position and the name line of a value: "MP" for a stub parameter,
// "NV" for a variable.
void ReportImage::name_line(const ReportNode* variable, ResultNode* node) {
  position("FP2", variable->c, variable->d);
  m_out.f_init();
  m_out.f_write(m_stub_mode ? "MP " : "NV ");
  display_name(variable, node);
  m_out.f_flush();
}

bool ReportImage::rio_terminal(const ReportNode* variable, ResultNode* node) {
  const ResultNode::Run& r1 = node->run[0];
  const ResultNode::Run& r2 = node->run[1];
  if (!r1.present() && !r2.present()) return true;
  bool verdict = r1.correct();
  if (m_compare) verdict = (!r1.present() || r1.correct()) && (!r2.present() || r2.correct());
  const Scalar kind = scalar_kind(node->type);
  if (verdict && m_form == 4) return true;

  name_line(variable, node);
  if (!m_stub_mode) {
    m_out.f_init();
    m_out.f_write("IN ");
    if (r1.init) display_value(fe_name_text(r1.init), node->type, kind);
    else if (r2.init) display_value(fe_name_text(r2.init), node->type, kind);
    else if (is_no(variable->init)) m_out.f_write("==");
    else display_column(variable, node, 0);
    m_out.f_flush();
  }
  const ResultNode::Run* given = r1.expected ? &r1 : r2.expected ? &r2 : nullptr;
  if (given) {
    m_out.f_init();
    m_out.f_write("VA ");
    display_value(fe_name_text(given->expected), node->type, kind);
    if (given->expected_max && given->expected_max != given->expected) {
      m_out.f_write("<=EV<=");
      display_value(fe_name_text(given->expected_max), node->type, kind);
    }
    m_out.f_flush();
  } else {
    expected_columns(variable, node);
  }
  m_out.f_init();
  m_out.f_write("V1 ");
  if (r1.obtained) display_value(fe_name_text(r1.obtained), node->type, kind);
  else if (!(m_stub_mode && m_compare)) m_out.f_write("???");
  m_out.f_flush();
  if (r2.obtained) {
    m_out.f_init();
    m_out.f_write("V2 ");
    display_value(fe_name_text(r2.obtained), node->type, kind);
    m_out.f_flush();
  }
  m_out.write_line(verdict ? "RV CORRECT" : "RV INCORRECT");
  rio_list(variable, r1.attached);
  rio_list(variable, r2.attached);
  return verdict;
}

bool ReportImage::rio_record(const ReportNode* variable, ResultNode* node) {
  // A record that is the variable itself is judged whole by the results,
  // as an array is, and has a line of its own after its components.
  const bool root = m_top_level && !node->parent;
  bool verdict = rio(variable, node->variant_part);
  for (ResultNode* c : node->components) {
    m_top_level = false;
    if (!rio(variable, c)) verdict = false;
  }
  if (!root) return verdict;
  const bool whole = node->whole_ok[0] && (!m_compare || node->whole_ok[1]);
  whole_line(variable, node, whole);
  return whole;
}

bool ReportImage::rio_array(const ReportNode* variable, ResultNode* node) {
  const bool shown = (!node->elements.empty() && node->elements.front()->present) || m_top_level ||
                     node->whole_ok[0] || node->whole_ok[1];
  bool verdict = true;
  for (ResultNode* e : node->elements)
    if (!rio(variable, e)) verdict = false;
  const bool whole = node->whole_ok[0] && (!m_compare || node->whole_ok[1]);
  if (whole) verdict = true;
  if (!shown) return verdict;
  node->show_indices = false;
  whole_line(variable, node, whole);
  node->show_indices = true;
  return verdict;
}

// The line of an array or a record judged whole: its name, the
// description's values and the verdicts of the results.
void ReportImage::whole_line(const ReportNode* variable, ResultNode* node, bool whole) {
  name_line(variable, node);
  if (!m_stub_mode) {
    const fe_name* init = column_text(variable, 0);
    if (!init) {
      m_out.write_line("IN ???");
    } else if (is_no(init)) {
      m_out.write_line("IN ==");
    } else {
      m_out.f_init();
      m_out.f_write("IN ");
      display_column(variable, node, 0);
      m_out.f_flush();
    }
  }
  expected_columns(variable, node);
  m_out.write_line(node->whole_ok[0] ? "V1 OK" : "V1 BAD");
  if (m_compare) m_out.write_line(node->whole_ok[1] ? "V2 OK" : "V2 BAD");
  m_out.write_line(whole ? "RV CORRECT" : "RV INCORRECT");
}

// ---------------------------------------------------------------------------
// Names and values.

const DdtNode* ReportImage::resolve(const DdtNode* type) const {
  // A derived type stands for its parent, a component for its type; a
  // chain longer than the table is a loop and ends the walk.
  for (std::size_t hops = 0; type && hops <= m_tree.ddt.types.size() + 1; ++hops) {
    if (type->kind == DDT_DERIVED) type = type_of(type->parent);
    else if (type->kind == DDT_COMPONENT) type = type_of(type->component_type);
    else return type;
  }
  return nullptr;
}

ReportImage::Scalar ReportImage::scalar_kind(const DdtNode* type) const {
  const DdtNode* t = resolve(type);
  if (!t) return {};
  if (t->kind == DDT_ENUMERATION) return {true, false};
  if (t->kind == DDT_CHARACTER) return {false, true};
  return {};
}

std::string ReportImage::enum_literal(const DdtNode* e, long long position) const {
  const long long k = position - e->first;
  if (k >= 0 && k < static_cast<long long>(e->literals.size())) return text_of(e->literals[static_cast<std::size_t>(k)]);
  return std::to_string(position);
}

void ReportImage::display_value(std::string_view text, const DdtNode* type, Scalar kind) {
  const bool negative = !text.empty() && text[0] == '-';
  const std::string_view digits = negative ? text.substr(1) : text;
  if (!(kind.is_enum || kind.is_char) || !all_digits(digits) || digits.size() > 18) {
    m_out.f_write(text);
    return;
  }
  long long n = std::stoll(std::string(digits));
  if (negative) n = -n;
  if (kind.is_char) {
    if (n < 32 || n > 126) {
      m_out.f_write("Character'val(");
      m_out.f_write(text);
      m_out.f_write(")");
    } else {
      const char c[] = {'\'', static_cast<char>(n), '\'', 0};
      m_out.f_write(c);
    }
    return;
  }
  const DdtNode* e = resolve(type);
  if (!e || e->kind != DDT_ENUMERATION) {
    m_out.f_write(text);
    return;
  }
  const long long last = e->last;
  if (n >= 0 && n <= last) {
    m_out.f_write(enum_literal(e, n));
  } else if (n > last || n == -(last + 2)) {
    m_out.f_write("Illegal value after ");
    m_out.f_write(enum_literal(e, last));
  } else if (n == -1) {
    m_out.f_write("Illegal value before ");
    m_out.f_write(enum_literal(e, 0));
  } else {
    m_out.f_write("Illegal value between ");
    m_out.f_write(enum_literal(e, -n - 2));
    m_out.f_write(" and ");
    m_out.f_write(enum_literal(e, -n - 1));
  }
}

std::string ReportImage::trim_constraint(std::string_view name) {
  std::string text(name);
  while (!text.empty() && text.back() == ')') {
    int depth = 0;
    bool range = false;
    std::size_t open = std::string::npos;
    for (std::size_t i = text.size(); i-- > 0;) {
      if (text[i] == ')') ++depth;
      else if (text[i] == '(' && --depth == 0) {
        open = i;
        break;
      }
      if (i > 0 && text[i] == '.' && text[i - 1] == '.') range = true;
    }
    if (open == std::string::npos || !range) break;
    text.erase(open);
  }
  return text;
}

void ReportImage::display_name(const ReportNode* variable, ResultNode* node) {
  // The path from the root of the value tree down to the node.
  std::vector<ResultNode*> path;
  for (ResultNode* n = node; n; n = n->parent) {
    if (n->parent) n->parent->down = n;
    path.push_back(n);
    if (path.size() > 100000) break;
  }
  const ResultNode* root = path.back();
  const DdtNode* root_type = resolve(root->type);
  if (root_type && root_type->kind == DDT_ARRAY && root->show_indices)
    m_out.f_write(trim_constraint(text_of(variable->name)));
  else
    m_out.f_write(text_of(variable->name));
  bool indices = true;
  const DdtNode* array = nullptr;
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    const ResultNode* n = *it;
    const DdtNode* type = n->type;
    if (type) {
      switch (type->kind) {
        case DDT_COMPONENT:
          if (n->parent) m_out.f_write(".");
          m_out.f_write(text_of(type->value));
          type = type_of(type->component_type);
          break;
        case DDT_FREED:
        case DDT_INTEGER_VALUE:
        case DDT_REAL_VALUE:
        case DDT_OPTIONAL:
        case DDT_TOKEN:
          warn("INTERNERR", "image_display_name");
          return;
        default:
          if (static_cast<int>(type->kind) == 17) {
            warn("INTERNERR", "image_display_name");
            return;
          }
          break;
      }
    }
    if (n->kind == RIO_ARRAY_DESC) {
      array = resolve(type);
      indices = n->show_indices;
    } else if (n->kind == RIO_ARRAY_ELEM && indices && array && array->kind == DDT_ARRAY) {
      m_out.f_write("(");
      for (int k = 0; k < array->dimensions; ++k) {
        if (k > 0) m_out.f_write(",");
        const int index = static_cast<std::size_t>(k) < n->indices.size() ? n->indices[static_cast<std::size_t>(k)] : 0;
        const DdtNode* index_type =
            static_cast<std::size_t>(k) < array->index_types.size() ? type_of(array->index_types[static_cast<std::size_t>(k)]) : nullptr;
        const Scalar kind = scalar_kind(index_type);
        if (kind.is_enum) {
          const DdtNode* e = resolve(index_type);
          m_out.f_write(enum_literal(e, index));
        } else if (kind.is_char && index >= 32 && index <= 126) {
          const char c[] = {'\'', static_cast<char>(index), '\'', 0};
          m_out.f_write(c);
        } else if (kind.is_char) {
          m_out.f_write("Character'val(" + std::to_string(index) + ")");
        } else {
          m_out.f_write(std::to_string(index));
        }
      }
      m_out.f_write(")");
    }
  }
}

std::string ReportImage::select_field(std::string_view text, int n) {
  static constexpr std::string_view kSep = " 0_SEP ";
  std::vector<std::string_view> fields;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t at = text.find(kSep, begin);
    if (at == std::string_view::npos) {
      fields.push_back(text.substr(begin));
      break;
    }
    fields.push_back(text.substr(begin, at - begin));
    begin = at + kSep.size();
  }
  if (n >= 1 && static_cast<std::size_t>(n) <= fields.size()) return std::string(fields[static_cast<std::size_t>(n - 1)]);
  return std::string(fields.back());
}

fe_name* ReportImage::column_text(const ReportNode* variable, int column) {
  switch (column) {
    case 0: return variable->init;
    case 1: return variable->expected ? variable->expected : variable->minimum;
    default: return variable->expected ? nullptr : variable->maximum;
  }
}

void ReportImage::display_column(const ReportNode* variable, const ResultNode* node, int column) {
  const std::string text = text_of(column_text(variable, column));
  const DdtNode* type = node ? node->type : nullptr;
  const Scalar kind = node ? scalar_kind(type) : Scalar{};
  if (const ReportNode* it = variable->iteration; it && m_test && (column == 0 ? it->has_init : it->has_expected)) {
    const int key = column == 0 ? it->init1 : it->expected1;
    for (const ResultNode* r : m_test->iterations) {
      if (r->loop_key != key) continue;
      display_value(select_field(text, r->loop_value), type, kind);
      return;
    }
  }
  const std::size_t no = text.find("0_NO ");
  if (no != std::string::npos) {
    m_out.f_write("== ");
    display_value(trim_blanks(std::string_view(text).substr(no + 5)), type, kind);
    return;
  }
  display_value(text, type, kind);
}

}  // namespace postproada

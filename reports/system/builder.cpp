// The result-field builder.
#include "reports/system/builder.h"

#include "reports/system/codes.h"
#include "reports/system/diag.h"
#include "reports/system/texts.h"

#include <cstdlib>

namespace dvspost {

namespace {

enum CheckMode { kStatement, kCondition, kEvent };

bool unknown_text(const std::string& t) { return t == "?" || t == "??"; }

// Item state of a result text: 1 success, 0 failure, 2 in a callback, 3 other message type.
int state_of(const std::string& t) {
  if (t == "0") return 1;
  if (t == "1" || t == "??") return 0;
  if (t == "2") return 2;
  if (t == "3") return 3;
  fatal("BADSTARES", QString::fromLocal8Bit(t.c_str()));
}

int conclusion_of(const std::string& t) {
  if (t == "0") return 0;
  if (t == "1" || t == "??") return 1;
  if (t == "2") return 2;
  fatal("BADSTARES", QString::fromLocal8Bit(t.c_str()));
}

const char* ok_ko(int state) { return state == 1 ? "OK" : "KO"; }

bool is_decimal(const std::string& t) {
  if (t.empty()) return false;
  std::size_t i = t[0] == '-' ? 1 : 0;
  if (i == t.size()) return false;
  for (; i < t.size(); ++i)
    if (t[i] < '0' || t[i] > '9') return false;
  return true;
}

}  // namespace

TdcIndex::TdcIndex(const RecSymList& list) : list_(list) {
  for (const RecSymbol* s = list.head(); s; s = s->next) {
    if (s->number >= static_cast<int>(by_number_.size())) by_number_.resize(s->number + 1, nullptr);
    if (!by_number_[s->number]) by_number_[s->number] = s;
  }
}

const RecSymbol* TdcIndex::find(int number) const {
  return number >= 0 && number < static_cast<int>(by_number_.size()) ? by_number_[number] : nullptr;
}

const RecSymbol* TdcIndex::at(int number) const {
  const RecSymbol* s = find(number);
  if (!s) internal("BADPARAMS", QStringLiteral("bldfld"));
  return s;
}

Builder::Builder(const TdcIndex& tdc, RecSymList& result, const RunSettings& settings,
                 const std::string& language, const std::string& date)
    : tdc_(tdc), result_(result), settings_(settings), language_(language), date_(date) {
  spool_ = std::tmpfile();
  if (!spool_) fatal("FICERROPN", QStringLiteral("tmpfile"));
}

Builder::~Builder() {
  if (spool_) std::fclose(spool_);
}

void Builder::close_reports() {
  if (closed_) return;
  closed_ = true;
  rod_.close();
  ro_.close();
}

void Builder::discard_reports() {
  closed_ = true;
  rod_.discard();
  ro_.discard();
}

void Builder::position(const RecSymbol& t) {
  const RecordCode* entry = codgest_lookup(t.code, 1);
  const int n = entry ? entry->field_count : static_cast<int>(t.values.size());
  rod_.field(n >= 2 ? t.field(n - 1) : std::string("-1"));
  rod_.field(n >= 2 ? t.field(n) : std::string("-1"));
}

long long Builder::number_or(const std::string& text, long long fallback) const {
  return is_decimal(text) ? std::strtoll(text.c_str(), nullptr, 10) : fallback;
}

std::string Builder::absolute(const std::string& time, long long offset) const {
  // A time the tester did not know stays unknown in the sum.
  if (!is_decimal(time)) return time;
  return std::to_string(std::strtoll(time.c_str(), nullptr, 10) + offset);
}

bool Builder::shown(bool failed) const {
  if (!detail()) return false;
  if (settings_.report_level == 1) return scope_conclusion_ != 0;
  if (settings_.report_level == 2) return failed;
  return true;
}

std::string Builder::value_text(const std::string& expression, const std::string& value,
                                bool blanks) const {
  if (settings_.value_mode == 1) return expression;
  if (settings_.value_mode == 2 && !unknown_text(expression) && expression != value)
    return expression + (blanks ? " --> " : "-->") + value;
  return value;
}

int Builder::name_id(const std::string& name) {
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return static_cast<int>(i);
  names_.push_back(name);
  return static_cast<int>(names_.size() - 1);
}

void Builder::push_result(const std::string& name, int depth, int conclusion) {
  Result r{name_id(name), depth, conclusion};
  std::fseek(spool_, static_cast<long>(results_ * sizeof(Result)), SEEK_SET);
  std::fwrite(&r, sizeof r, 1, spool_);
  ++results_;
}

void Builder::header() {
  if (header_written_) return;
  header_written_ = true;
  rod_.open(settings_.data_file);
  if (!settings_.no_text_report) ro_.open(settings_.report_file, settings_.landscape != 0, settings_.language);
  const int lang = settings_.language;

  const RecSymbol *e = nullptr, *f = nullptr, *g = nullptr, *h = nullptr;
  std::vector<const RecSymbol*> cf;
  for (const RecSymbol* t = tdc_.list().head(); t; t = t->next) {
    if (t->code == "E" && !e) e = t;
    else if (t->code == "F" && !f) f = t;
    else if (t->code == "G" && !g) g = t;
    else if (t->code == "H" && !h) h = t;
    else if (t->code == "CF") cf.push_back(t);
  }
  if (!e || !f || !g || !h || cf.empty()) internal("MISSLETER");

  const RecSymbol *rh = nullptr, *rf = nullptr, *rie = nullptr, *rg = nullptr;
  bool end_found = false;
  for (const RecSymbol* r = result_.head(); r; r = r->next) {
    if (r->code == "x") { end_found = true; break; }
    if (r->code == "h" && !rh) rh = r;
    else if (r->code == "f" && !rf) rf = r;
    else if (r->code == "ie" && !rie) rie = r;
    else if (r->code == "g" && !rg) rg = r;
  }
  // Without the end record the preamble must be whole.
  if (!end_found && (!rh || !rf || !rie || !rg)) fatal("UNEXENDPO");
  if (rh) unit_ = time_unit(rh->field(2));

  std::string interfaces;
  for (int i = 2; f->value(i); ++i) interfaces += (i > 2 ? ", " : "") + *f->value(i);
  std::string filters = rf && rf->field(1) != "??" ? rf->field(1) : "";

  rod_.start("DRAVO Gravenel");
  for (const std::string& v : {std::string(kFormatVersion), language_, std::string("ROD file"), date_})
    rod_.field(v);
  rod_.start("RE");
  rod_.field(e->field(1));
  rod_.field(e->field(2));
  rod_.field(e->field(3));
  rod_.start("SC");
  rod_.field(f->field(1));
  rod_.field(kFormatVersion);
  rod_.field(kToolVersion);
  rod_.start("IT");
  rod_.field(interfaces);
  rod_.start("DE");
  rod_.field(rh ? rh->field(1) : std::string("??"));
  rod_.start("PR");
  rod_.field(g->field(1));
  rod_.start("PE");
  rod_.field(h->field(1));
  if (rf) {
    rod_.start("RU");
    rod_.field(rf->field(1));
  }
  if (rie) {
    const std::string& path = settings_.result_file;
    const std::size_t slash = path.rfind('/');
    rod_.start("IE");
    rod_.field(rie->field(1).empty() ? "0" : "1");
    rod_.field((slash == std::string::npos ? path : path.substr(slash + 1)) + " " + filters);
    rod_.field(rie->field(1));
    rod_.field(rie->field(2));
    rod_.field(rie->field(3) == "D" ? "DEBUG" : "");
  }
  for (const RecSymbol* c : cf) {
    rod_.start("CF");
    for (int i = 1; i <= 5; ++i) rod_.field(c->field(i));
  }
  if (rg) {
    rod_.start("SY");
    for (int i = 1; i <= 5; ++i) rod_.field(rg->field(i));
    rod_.field(unit_);
  }
  rod_.start("PO");
  rod_.field(settings_.options);

  if (ro()) {
    ro_.banner();
    ro_.header_line(label(TX_TEST_RESULTS, lang), e->field(1));
    ro_.header_line(label(TX_VERSION, lang), e->field(2));
    ro_.header_line(label(TX_PLAN_VERSION, lang), e->field(3));
    ro_.header_line(label(TX_TOOL_VERSION, lang), kToolVersion);
    ro_.header_line(label(TX_SCENARIO_FILE, lang), f->field(1));
    ro_.header_line(label(TX_INTERFACES, lang), interfaces);
    ro_.header_line(label(TX_TEST_EXECUTION, lang), rh ? rh->field(1) : std::string("??"));
    ro_.header_line(label(TX_EXEC_COMMAND, lang), g->field(1));
    ro_.header_line(label(TX_TEST_GENERATION, lang), h->field(1));
    ro_.header_line(label(TX_EXEC_FILTERS, lang), filters);
    if (rie) {
      ro_.header_line(label(TX_EXEC_INSTANCE, lang), rie->field(1) + "_" + rie->field(2));
      if (rie->field(3) == "D") ro_.header_line(label(TX_EXEC_MODE, lang), "DEBUG");
    }
    ro_.header_line(label(TX_OPTIONS, lang), settings_.options, true);
    ro_.separator();
  }
}

void Builder::incomplete() { fatal("UNEXENDPO"); }

void Builder::end_after_stop() {
  if (closed_ || !header_written_) return;
  ro_.reset_row();
  summary(0, true, 0, 0);
}

void Builder::unknown(const RecSymbol* r) {
  internal("UNKNWNLTR", QString::fromLocal8Bit(r->code.c_str()),
           QString::fromLocal8Bit(settings_.result_file.c_str()));
}

bool Builder::report_span(RecSymbol* first, RecSymbol* sb, RecSymbol* e, RecSymbol* zbb,
                          RecSymbol* zb, RecSymbol* za, RecSymbol* zae) {
  (void)zb;
  header();
  if (!first || !sb || !e) internal("BADPARAMS", QStringLiteral("bldfld"));
  result_.renumber();
  RecSymbol* anchor = zbb ? zbb : sb;
  if (first->index > anchor->index) {
    tree(first, zae ? zae : e, true);
    return false;
  }
  if (first != anchor) tree(first, anchor, false);
  if (zbb) block(zbb);
  scenario(sb, e);
  if (za) block(za);
  return true;
}

void Builder::report_tree(RecSymbol* first) {
  header();
  result_.renumber();
  tree(first, nullptr, true);
}

void Builder::scenario_begin(RecSymbol* s, int conclusion) {
  const RecSymbol& t = T(s);
  offset_ = number_or(s->field(4), 0);
  const std::string occurrence = t.field(4) == "?" ? "" : " (" + s->field(3) + "/" + t.field(4) + ")";
  if (detail()) {
    if (ro()) ro_.scenario(t.field(1), occurrence, t.field(3));
    rod_.start("DS");
    rod_.field(t.field(1));
    rod_.field(t.field(3));
    rod_.field(t.field(2));
    rod_.field(occurrence);
    rod_.field(s->field(4));
    position(t);
  }
  push_result(t.field(1), depth_, conclusion);
}

void Builder::scenario_close(RecSymbol* s, int conclusion, const RecSymbol& open) {
  const std::string duration = s->field(2);
  total_time_ += number_or(duration, 0);
  if (!detail()) return;
  if (ro()) ro_.scenario_end(open.field(1), timed(duration), conclusion);
  rod_.start("FS");
  rod_.field(open.field(1));
  rod_.field(duration);
  rod_.field(std::to_string(conclusion));
  position(open);
}

void Builder::scenario(RecSymbol* sb, RecSymbol* e) {
  const int conclusion = conclusion_of(e->field(1));
  scenario_begin(sb, conclusion);
  const int saved = scope_conclusion_;
  scope_conclusion_ = conclusion;
  RecSymbol* r = sb->next;
  while (r != e) {
    if (!r) incomplete();
    if (r->code == "s" && opens(r)) {
      // A nested scenario is reported by its own span.
      int depth = 0;
      for (; r && r != e; r = r->next) {
        if (r->code != "s") continue;
        depth += opens(r) ? 1 : -1;
        if (depth == 0) break;
      }
      if (!r || r == e) break;
      r = r->next;
      continue;
    }
    r = item(r);
  }
  scope_conclusion_ = saved;
  scenario_close(e, conclusion, T(sb));
}

void Builder::tree(RecSymbol* first, RecSymbol* limit, bool inclusive) {
  RecSymbol* r = first;
  while (r) {
    if (r == limit && !inclusive) return;
    RecSymbol* next = r->next;
    if (r->code == "s") {
      if (opens(r)) {
        open_.push_back(Open{results_, r->number});
        scenario_begin(r, -1);
        ++depth_;
      } else {
        const RecSymbol& t = T(r);
        const RecSymbol& open = t.beginScope ? *t.beginScope : t;
        const int conclusion = conclusion_of(r->field(1));
        for (std::size_t i = open_.size(); i-- > 0;) {
          if (open_[i].number != open.number) continue;
          Result res;
          std::fseek(spool_, static_cast<long>(open_[i].slot * sizeof(Result)), SEEK_SET);
          if (std::fread(&res, sizeof res, 1, spool_) == 1) {
            res.conclusion = conclusion;
            std::fseek(spool_, static_cast<long>(open_[i].slot * sizeof(Result)), SEEK_SET);
            std::fwrite(&res, sizeof res, 1, spool_);
          }
          open_.erase(open_.begin() + static_cast<long>(i));
          break;
        }
        if (depth_ > 0) --depth_;
        scenario_close(r, conclusion, open);
      }
    } else if (r->code == "z") {
      next = block(r);
    } else if (r->code == "x") {
      // The end record with scenarios still open: the file ended inside them.
      if (!open_.empty()) item(r);
      return;
    } else {
      // Records outside any scenario: what a circular trace kept of an earlier one.
      next = item(r);
    }
    // The limit may lie inside the block just reported.
    if (limit && limit->index >= r->index && (!next || limit->index < next->index)) return;
    r = next;
  }
}

RecSymbol* Builder::block(RecSymbol* z) {
  const RecSymbol& t = T(z);
  const RecSymbol& open = codgest_is_opening(&t) ? t : *t.beginScope;
  const std::string kind = open.field(1);
  const int begin = kind == "0" ? TX_INIT : kind == "1" ? TX_TERM : TX_EXCEPTION;
  const char* tag_begin = kind == "0" ? "XI" : kind == "1" ? "DT" : "XE";
  const char* tag_end = kind == "0" ? "YI" : kind == "1" ? "YT" : "FE";
  const int close_number = open.endScope ? open.endScope->number : -1;
  // The block's conclusion, read ahead from its closing record.
  RecSymbol* close = nullptr;
  int conclusion = 1;
  for (RecSymbol* r = z->next; r; r = r->next) {
    if (r->code == "s" || r->code == "x" || r->code == "q") break;
    if (r->code == "z" && r->number == close_number) {
      close = r;
      conclusion = r->field(1) == "0" ? 0 : 1;
      break;
    }
  }
  offset_ = number_or(z->field(2), 0);
  if (detail()) {
    if (ro()) ro_.block(begin);
    rod_.start(tag_begin);
    rod_.field(z->field(2));
    position(open);
  }
  const int saved = scope_conclusion_;
  scope_conclusion_ = conclusion;
  RecSymbol* r = z->next;
  while (r != close) {
    if (!r) incomplete();
    // A partial trace that lost the closing record: the block ends before the next scenario.
    if (r->code == "s" || r->code == "q") break;
    r = item(r);
  }
  scope_conclusion_ = saved;
  if (detail()) {
    if (ro()) ro_.block(begin + 1);
    rod_.start(tag_end);
    position(close ? T(close) : open.endScope ? *open.endScope : open);
  }
  return close ? close->next : r;
}

bool Builder::error_coded(const RecSymbol* r, const RecSymbol& t) {
  const std::string code = r->field(1);
  if (!is_decimal(code) || code == "0") return false;
  if (shown(true)) error_item(std::atoi(code.c_str()), t);
  return true;
}

void Builder::error_item(int code, const RecSymbol& t) {
  if (!detail()) return;
  const std::string& text = error_text(code, settings_.language);
  if (ro()) ro_.error(text);
  rod_.start("ER");
  rod_.field(text);
  position(t);
}

RecSymbol* Builder::item(RecSymbol* r) {
  const std::string& c = r->code;
  if (c == "a") return call(r);
  if (c == "k") return check(r, kStatement);
  if (c == "w") return waittil(r);
  if (c == "sd") return send(r);
  if (c == "ic") return interrecv(r);
  if (c == "n") return rendezvous(r);
  if (c == "p") return procedure(r);
  if (c == "z") return block(r);
  if (c == "x") {
    // The end of the result file inside a scope: what is missing is said, then the run stops.
    if (detail()) {
      const std::string& text = error_text(7, settings_.language);
      if (ro()) ro_.plain(text);
      rod_.start("XX");
      rod_.field(text);
      rod_.field("0");
      rod_.field("0");
    }
    incomplete();
  }
  if (c == "c") {
    if (settings_.comments && shown(false)) {
      const RecSymbol& t = T(r);
      if (ro()) ro_.comment(t.field(1));
      rod_.start("CO");
      rod_.field(t.field(1));
      position(t);
    }
  } else if (c == "m") {
    if (shown(false)) {
      const RecSymbol& t = T(r);
      if (ro()) ro_.print(t.field(1), t.field(2), r->field(1));
      rod_.start("PT");
      rod_.field(t.field(1));
      rod_.field(t.field(2));
      rod_.field(r->field(1));
      position(t);
    }
  } else if (c == "fb") {
    if (shown(true)) {
      if (ro()) ro_.buffer_full();
      rod_.start("FB");
      rod_.field(r->field(1));
      rod_.field("-1");
      rod_.field("-1");
    }
  } else if (c == "ft" || c == "tn" || c == "tf") {
    if (shown(false)) {
      const int l = c == "ft" ? TX_FLUSH_TRACE : c == "tn" ? TX_TRACE_ON : TX_TRACE_OFF;
      if (ro()) ro_.trace(l, timed(r->field(1)));
      rod_.start(c == "ft" ? "FT" : c == "tn" ? "TN" : "TF");
      rod_.field(r->field(1));
      position(T(r));
    }
  } else if (c == "o") {
    const std::string code = r->field(1);
    const int n = unknown_text(code) || !is_decimal(code) ? 7 : std::atoi(code.c_str());
    if (shown(true)) error_item(n, T(r));
  } else if (c == "q") {
    if (shown(true)) {
      if (ro()) ro_.exit_item();
      rod_.start("EX");
      position(T(r));
    }
  } else if (c == "u" || c == "j") {
    if (settings_.report_level != 2 && shown(false)) {
      const RecSymbol& t = T(r);
      if (ro()) ro_.set_filters(c == "u", t.field(1), r->field(1));
      rod_.start(c == "u" ? "UN" : "SE");
      rod_.field(t.field(1));
      rod_.field(r->field(1));
      position(t);
    }
  } else if (c == "id") {
    const int state = state_of(r->field(1));
    if (shown(state != 1)) {
      const RecSymbol& t = T(r);
      if (ro()) ro_.intersend(state != 1, r->field(3), r->field(4), timed(r->field(2)));
      rod_.start("ID");
      rod_.field(r->field(3));
      rod_.field(r->field(4));
      rod_.field(ok_ko(state));
      rod_.field(r->field(2));
      rod_.field(absolute(r->field(2), offset_));
      position(t);
    }
  } else if (c == "v" || c == "y" || c == "t" || c == "i" || c == "d" || c == "b" || c == "l" ||
             c == "r") {
    // Parts of a check or an exchange met on their own (a partial trace):
    // nothing to report without their opening record.
  } else {
    unknown(r);
  }
  return r->next;
}

RecSymbol* Builder::call(RecSymbol* r) {
  const RecSymbol& t = T(r);
  RecSymbol* close = nullptr;
  for (RecSymbol* q = r->next; q && q->code != "x"; q = q->next) {
    if (q->code == "a") {
      if (!opens(q)) close = q;
      break;
    }
    if (q->code != "r") break;
  }
  const std::string state_text = close ? close->field(1) : std::string("??");
  const int state = state_of(state_text);
  RecSymbol* after = close ? close->next : r->next;
  if (close == nullptr)
    for (after = r->next; after && after->code == "r"; after = after->next) {}
  if (!shown(state != 1)) return after;
  const std::string end = close && close->field(2) != "??" ? close->field(2) : std::string("?");
  if (ro()) ro_.call(state != 1, t.field(1), timed(r->field(1)), timed(end));
  rod_.start("DA");
  rod_.field(state_text);
  rod_.field(t.field(1));
  rod_.field(r->field(1));
  rod_.field(end);
  rod_.field(absolute(r->field(1), offset_));
  position(t);
  int number = 0;
  for (RecSymbol* q = r->next; q && q != after && q->code == "r"; q = q->next) {
    ++number;
    const RecSymbol& tr = T(q);
    const bool failed = q->field(1) != "0";
    if (settings_.report_level == 2 && !failed) continue;
    std::string name = tr.field(4);
    if (unknown_text(name))
      name = tr.field(3) != "0" ? "argument " + std::to_string(number)
                                : return_value_name(settings_.language);
    const std::string init = value_text(tr.field(1), q->field(2), true);
    const std::string expected = value_text(tr.field(2), q->field(3), true);
    if (ro()) ro_.argument(failed, name, init, expected, q->field(4));
    rod_.start("PA");
    rod_.field(q->field(1));
    rod_.field(name);
    rod_.field(init);
    rod_.field(expected);
    rod_.field(q->field(4));
    position(tr);
  }
  return after;
}

RecSymbol* Builder::send(RecSymbol* r) {
  const RecSymbol& t = T(r);
  if (error_coded(r, t)) return r->next;
  RecSymbol* close = nullptr;
  RecSymbol* dump = nullptr;
  for (RecSymbol* q = r->next; q; q = q->next) {
    if (q->code == "x") incomplete();
    if (q->code == "sd") {
      close = q;
      break;
    }
    if (q->code == "k" && !dump) dump = q;
  }
  if (!close) incomplete();
  const int state = state_of(close->field(1));
  if (!shown(state != 1)) return close->next;
  if (ro()) ro_.send(state != 1, t.field(1), t.field(2), timed(r->field(2)), timed(close->field(2)));
  rod_.start("SN");
  rod_.field(t.field(1));
  rod_.field(t.field(2));
  rod_.field(ok_ko(state));
  rod_.field(r->field(2));
  rod_.field(close->field(2));
  rod_.field(absolute(r->field(2), offset_));
  position(t);
  if (dump) check(dump, kEvent);
  return close->next;
}

RecSymbol* Builder::interrecv(RecSymbol* r) {
  const RecSymbol& t = T(r);
  if (error_coded(r, t)) return r->next;
  RecSymbol* close = r->next;
  if (!close || close->code != "ic") incomplete();
  const int state = state_of(close->field(1));
  if (!shown(state != 1)) return close->next;
  const std::string start = r->field(4);
  const std::string end = is_decimal(start) && is_decimal(close->field(4))
                              ? std::to_string(number_or(start, 0) + number_or(close->field(4), 0))
                              : close->field(4);
  if (ro()) ro_.interrecv(state != 1, close->field(2), close->field(3), timed(start), timed(end));
  rod_.start("IC");
  rod_.field(close->field(2));
  rod_.field(close->field(3));
  rod_.field(ok_ko(state));
  rod_.field(start);
  rod_.field(end);
  rod_.field(absolute(start, offset_));
  rod_.field(absolute(end, offset_));
  position(t);
  return close->next;
}

RecSymbol* Builder::rendezvous(RecSymbol* r) {
  const RecSymbol& t = T(r);
  RecSymbol* close = r->next && r->next->code == "n" ? r->next : nullptr;
  const std::string state_text = close ? close->field(1) : std::string("1");
  const std::string end = close ? close->field(2) : std::string("??");
  const int state = state_of(state_text);
  RecSymbol* after = close ? close->next : r->next;
  if (!shown(state != 1)) return after;
  if (ro()) ro_.rendezvous(state != 1, t.field(1), timed(r->field(2)), timed(end));
  rod_.start("RD");
  rod_.field(t.field(1));
  rod_.field(state_text);
  rod_.field(r->field(2));
  rod_.field(end);
  rod_.field(is_decimal(r->field(2)) && is_decimal(end)
                 ? std::to_string(number_or(r->field(2), 0) + number_or(end, 0) + offset_)
                 : end);
  position(t);
  return after;
}

RecSymbol* Builder::procedure(RecSymbol* r) {
  const RecSymbol& t = T(r);
  if (!codgest_is_opening(&t)) return r->next;  // a closing record met on its own
  const int close_number = t.endScope ? t.endScope->number : -1;
  const long long saved = offset_;
  if (detail()) {
    if (ro()) ro_.procedure(t.field(1));
    rod_.start("DP");
    rod_.field(t.field(1));
    rod_.field(r->field(2));
    position(t);
  }
  offset_ = number_or(r->field(2), 0);
  RecSymbol* q = r->next;
  while (!(q && q->code == "p" && q->number == close_number)) {
    if (!q || q->code == "s") incomplete();
    q = item(q);
  }
  offset_ = saved;
  if (detail()) {
    if (ro()) ro_.procedure_end(t.field(1));
    rod_.start("FP");
    position(t);
  }
  return q->next;
}

RecSymbol* Builder::waittil(RecSymbol* r) {
  const RecSymbol& t = T(r);
  if (error_coded(r, t)) return r->next;
  const int close_number = t.endScope ? t.endScope->number : -1;
  RecSymbol* close = nullptr;
  for (RecSymbol* q = r->next; q; q = q->next) {
    if (q->code == "x" || q->code == "s") incomplete();
    if (q->code == "w" && q->number == close_number) {
      close = q;
      break;
    }
  }
  if (!close) incomplete();
  const int state = state_of(close->field(1));
  if (!shown(state != 1)) return close->next;
  wait_offset_ = number_or(close->field(2), 0) + offset_;
  if (ro())
    ro_.waittil(state != 1, t.field(1), t.field(2), timed(close->field(2)), timed(close->field(3)));
  rod_.start("DW");
  rod_.field(ok_ko(state));
  rod_.field(t.field(1) + ", " + t.field(2));
  rod_.field(close->field(2));
  rod_.field(close->field(3));
  rod_.field(absolute(close->field(2), offset_));
  position(t);
  RecSymbol* q = r->next;
  while (q && q != close) {
    if (q->code == "y") {
      const RecSymbol& ty = T(q);
      const bool holds = q->field(1) == "0" && !unknown_text(ty.field(1));
      if (ro()) ro_.condition(ty.field(1), holds);
      rod_.start("DX");
      rod_.field(ty.field(1));
      rod_.field(holds ? "OK" : "KO");
      position(ty);
      q = q->next;
      while (q && q != close && q->code == "v") q = q->next;
      if (q && q->code == "k") q = check(q, kCondition);
    } else if (q->code == "t" && opens(q)) {
      const RecSymbol& tt = T(q);
      RecSymbol* dump = q->next && q->next->code == "k" ? q->next : nullptr;
      RecSymbol* end = q->next;
      while (end && end != close && !(end->code == "t" && !opens(end))) end = end->next;
      std::string message;
      if (end && end != close && end->next && end->next->code == "v") {
        const RecSymbol* tv = tdc_.find(end->next->number);
        if (tv) message = tv->field(1);
      }
      const RecSymbol* channel = tdc_.find(static_cast<int>(number_or(q->field(3), -1)));
      if (ro()) ro_.event(tt.field(1), message, timed(q->field(1)), q->field(2));
      rod_.start("EV");
      rod_.field(tt.field(1));
      rod_.field(message.empty() ? "?" : message);
      rod_.field(q->field(1));
      rod_.field(q->field(2));
      rod_.field(absolute(q->field(1), wait_offset_));
      rod_.field(channel ? channel->field(1) : std::string("??"));
      rod_.field(channel ? channel->field(2) : std::string("??"));
      rod_.field(channel ? channel->field(3) : std::string("??"));
      if (dump) check(dump, kEvent);
      q = end && end != close ? end->next : end;
    } else {
      q = q->next;
    }
  }
  if (state == 2) error_item(2, t);
  if (state == 3) error_item(8, t);
  return close->next;
}

RecSymbol* Builder::check(RecSymbol* r, int mode) {
  const RecSymbol& t = T(r);
  // The list ends at its closing k record, or, when a partial trace lost
  // that record, at the first record that cannot stand in a check list.
  const int close_number = t.endScope ? t.endScope->number : -1;
  RecSymbol* close = nullptr;
  RecSymbol* after = r->next;
  for (; after; after = after->next) {
    const std::string& c = after->code;
    if (c == "k" && after->number == close_number) {
      close = after;
      after = after->next;
      break;
    }
    if (c != "i" && c != "d" && c != "b" && c != "l" && c != "p" && c != "v" && c != "k") break;
  }
  const std::string verdict = close ? close->field(1) : std::string("??");
  const bool known = verdict == "0" || verdict == "1";
  const bool failed = verdict == "1";
  if (unknown_text(t.field(1))) return after;
  bool write = detail();
  if (settings_.report_level == 1) write = write && scope_conclusion_ != 0;
  if (settings_.report_level == 2) write = write && known && failed;
  if (!write) return after;
  if (mode == kStatement) {
    if (ro()) ro_.var(failed, t.field(1));
    rod_.start("PP");
    rod_.field(verdict);
    rod_.field(t.field(1));
    position(t);
  }
  elements(r->next, close ? close : after, "", mode);
  return after;
}

void Builder::element(RecSymbol* r, const std::string& path, int mode) {
  const RecSymbol& t = T(r);
  const bool failed = r->field(1) != "0";
  if (settings_.report_level == 2 && !failed) return;
  const std::string marked = (failed ? "==> " : "    ") + path;
  if (mode == kStatement) {
    const std::string value = value_text(t.field(2), r->field(4), false);
    if (ro()) ro_.var_element(marked, value, r->field(5));
    rod_.start("PQ");
    rod_.field(r->field(1));
    rod_.field(path);
    rod_.field(value);
    rod_.field(r->field(5));
  } else {
    if (ro()) ro_.check_element(marked, r->field(5), mode == kEvent);
    rod_.start("CH");
    rod_.field((failed ? "==> " : "    ") + path);
    rod_.field(r->field(5));
  }
  position(t);
}

RecSymbol* Builder::elements(RecSymbol* r, RecSymbol* stop, const std::string& prefix, int mode) {
  bool in_part = false;  // inside an array part (l records)
  long long next_index = 0;
  bool unknown_index = false;
  const std::string& group = prefix;
  while (r && r != stop) {
    const RecSymbol& t = T(r);
    auto extend = [&](const std::string& base) {
      std::string p = base;
      const std::string name = t.field(1);
      if (!unknown_text(name) && !name.empty() && name != " ") p += (p.empty() ? "" : ".") + name;
      return p;
    };
    if (r->code == "i") {
      std::string path = extend(group);
      const std::string f2 = r->field(2), f3 = r->field(3);
      if (!unknown_text(f2))
        path += "[" + f2 + (f3 != f2 ? ".." + f3 : "") + "]";
      else if (in_part)
        path += "[" + (unknown_index ? std::string("?") : std::to_string(next_index)) + "]";
      if (in_part) ++next_index;
      element(r, path, mode);
      r = r->next;
    } else if (r->code == "d") {
      if (!codgest_is_opening(&t)) return r->next;
      r = elements(r->next, stop, extend(group), mode);
    } else if (r->code == "b") {
      if (!codgest_is_opening(&t)) return r->next;
      r = elements(r->next, stop, extend(group), mode);
    } else if (r->code == "l") {
      in_part = codgest_is_opening(&t);
      if (in_part) {
        const std::string lo = r->field(1);
        unknown_index = !is_decimal(lo);
        next_index = number_or(lo, 0);
      }
      r = r->next;
    } else if (r->code == "p" || r->code == "v") {
      r = r->next;
    } else if (r->code == "x") {
      return r;
    } else {
      unknown(r);
    }
  }
  return r;
}

void Builder::end(long long expected, bool truncated, long long duration, int trace_mode,
                  int end_status) {
  header();
  const long long failed = summary(expected, truncated, duration, trace_mode);
  if (truncated) fatal("MSGENDWRN");
  if (failed > 0 || end_status != 0) note(Severity::Warning, "MSGENDPOS");
}

long long Builder::summary(long long expected, bool truncated, long long duration, int trace_mode) {
  if (ro()) ro_.summary_title();
  rod_.start("DB");
  long long counts[3] = {0, 0, 0};
  std::fflush(spool_);
  std::rewind(spool_);
  Result res;
  for (long long i = 0; i < results_; ++i) {
    if (std::fread(&res, sizeof res, 1, spool_) != 1) break;
    const std::string& name = names_[res.name];
    const bool ko = res.conclusion != 0;
    if (ro()) ro_.summary_line(res.depth, ko, name);
    rod_.start("BC");
    rod_.field(name);
    rod_.field(std::to_string(res.depth));
    rod_.field(ko ? "KO" : "OK");
    counts[res.conclusion == 0 ? 0 : res.conclusion == 2 ? 2 : 1]++;
  }
  long long executed = results_;
  long long correct = counts[0];
  if (trace_mode != 0) {
    executed = expected;
    correct = expected - counts[1] - counts[2];
  }
  const long long total = truncated ? total_time_ : duration;
  if (ro()) ro_.statistics(executed, correct, counts[1], counts[2], std::to_string(total) + unit_);
  rod_.start("BF");
  rod_.field(std::to_string(executed));
  rod_.field(std::to_string(correct));
  rod_.field(std::to_string(counts[1]));
  rod_.field(std::to_string(counts[2]));
  rod_.field(std::to_string(total));
  close_reports();
  return counts[1] + counts[2];
}

}  // namespace dvspost

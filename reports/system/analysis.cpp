// The result-file analyser.
#include "reports/system/analysis.h"

#include "reports/system/codes.h"
#include "reports/system/diag.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace dvspost {

namespace {

bool code_in(const RecSymbol* r, std::initializer_list<const char*> codes) {
  for (const char* c : codes)
    if (r->code == c) return true;
  return false;
}

int int_value(const std::string* text, int fallback) {
  if (!text || text->empty()) return fallback;
  char* end = nullptr;
  const long v = std::strtol(text->c_str(), &end, 10);
  return *end ? fallback : static_cast<int>(v);
}

// The scenario count of an opening S record: its repeat factor times one
// plus the counts of the scenarios nested directly in it.
long long scenario_count(const RecSymbol* s) {
  long long nested = 0;
  const RecSymbol* end = s->endScope;
  for (const RecSymbol* r = s->next; r && r != end; r = r->next) {
    if (r->code == "S" && codgest_is_opening(r)) {
      nested += scenario_count(r);
      if (!r->endScope) break;
      r = r->endScope;
    }
  }
  const std::string* factor = s->value(4);
  const long long f = factor && *factor != "?" ? int_value(factor, 1) : 1;
  return f * (1 + nested);
}

}  // namespace

RioAnalysis::RioAnalysis(const std::string& file, const RecSymList& tdc, const RunSettings& settings,
                         const std::string& language, const std::string& date)
    : file_(file), tdc_list_(tdc), tdc_(tdc), settings_(settings) {
  builder_ = std::make_unique<Builder>(tdc_, result_, settings, language, date);
  scan_ = std::make_unique<ScanFile>(file);
  const RecSymbol* s0 = nullptr;
  for (const RecSymbol* t = tdc.head(); t; t = t->next)
    if (t->code == "S") {
      s0 = t;
      break;
    }
  if (!s0) internal("BADTKINDX");
  s0_ = s0->number;
  expected_ = scenario_count(s0);
  for (const RecSymbol* t = tdc.head(); t; t = t->next)
    if (t->code == "F") {
      mode_ = t->next ? int_value(t->next->value(1), 0) : 0;
      break;
    }
}

RioAnalysis::~RioAnalysis() = default;

const RecSymbol* RioAnalysis::T(const RecSymbol* r) const {
  const RecSymbol* t = tdc_.find(r->number);
  if (!t) internal("BADPARAMS", QStringLiteral("rio"));
  return t;
}

RecSymbol* RioAnalysis::convert(ScanRecord& line) {
  const RecordCode* entry = codgest_lookup(line.code, 2);
  if (!entry || line.code == "DRAVO Gravenel") fatal("ANAUKNTKN", location(file_, line.line));
  const int count = static_cast<int>(line.values.size());
  if (mode_ == 0 && count != entry->field_count) fatal("ANABADCOD", location(file_, line.line));
  if (count < entry->field_count) fatal("ERRINTERN");
  char* end = nullptr;
  const long long n = std::strtoll(line.number.c_str(), &end, 10);
  if (*end || n < 0 || n > INT_MAX) internal("BADTKINDX");
  auto* r = new RecSymbol;
  r->code = std::move(line.code);
  r->number = static_cast<int>(n);
  line.values.resize(entry->field_count);
  r->values = std::move(line.values);
  return r;
}

void RioAnalysis::read_header() {
  ScanRecord line;
  if (!scan_->header(line) || line.values.size() != 4 || line.values[2] != "RIO file")
    fatal("NORIOFILE");
  if (line.values[0] != "v2.6a") fatal("RIOBADVER");
  const RecSymbol* head = tdc_list_.head();
  if (!head || !head->value(4) || *head->value(4) != line.values[3]) fatal("TIMESTAMP");
  for (int i = 0; i < 4; ++i) {
    if (!scan_->next(line)) fatal("MSGENDWRN");
    RecSymbol* r = convert(line);
    T(r);
    result_.append(r);
  }
}

RecSymbol* RioAnalysis::make_from(const RecSymbol* t) {
  auto* r = new RecSymbol;
  r->code = t->code;
  for (char& c : r->code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  r->number = t->number;
  return r;
}

RecSymbol* RioAnalysis::insert_after(RecSymbol* at, const RecSymbol* t) {
  result_.set_current(at);
  result_.insert_after(make_from(t));
  return result_.current();
}

RecSymbol* RioAnalysis::insert_before(RecSymbol* at, const RecSymbol* t) {
  if (!at) {
    result_.append(make_from(t));
    return result_.current();
  }
  result_.set_current(at);
  result_.insert_before(make_from(t));
  return result_.current();
}

void RioAnalysis::run() {
  read_header();
  ScanRecord line;
  while (scan_->next(line)) {
    RecSymbol* r = convert(line);
    T(r);
    result_.append(r);
    if (mode_ != 0) {
      if (mode_ == 50) circular(r);
      repair(r);
    }
    hand_over(r);
  }
  if (!keep_records_) finish();
}

// Repair of the scope around a record of a partial trace: the opening
// record of its scope is put back when the trace lost it.
void RioAnalysis::repair(RecSymbol* cur) {
  const RecSymbol* t = T(cur);
  const RecSymbol* b = t->beginScope;
  if (!b) return;
  const std::string& scope = b->code;
  static const std::initializer_list<const char*> kSteps = {
      "a", "c", "tn", "tf", "ft", "e", "j", "m", "n", "o", "fb", "p", "q", "r", "s", "u", "w", "x", "z"};
  if (scope == "B" || scope == "D" || scope == "K" || scope == "L") {
    const int close = b->endScope ? b->endScope->number : INT_MAX;
    RecSymbol* r = cur->prev;
    while (r && r->number > b->number && r->number < close) r = r->prev;
    if (!r) internal("BADPARAMS", QStringLiteral("rio"));
    if (r->number != b->number) repair(insert_after(r, b));
  } else if (scope == "P") {
    if (cur->code != "p") return;
    RecSymbol* r = cur->prev;
    while (r) {
      if (r->code == "p" && r->number == b->number) return;
      if (r->code == "s" || r->code == "z") break;
      if (code_in(r, {"c", "tn", "tf", "ft", "j", "m", "n", "o", "fb", "x", "q", "u"})) {
        r = r->prev;
        continue;
      }
      // A record of a nested scope: go back before its opening record.
      const RecSymbol* open = T(r)->beginScope;
      RecSymbol* q = r->prev;
      while (open && q && q->number != open->number && q->code != "s" && q->code != "z") q = q->prev;
      if (q && (q->code == "s" || q->code == "z")) {
        r = q;
        break;
      }
      r = q ? q->prev : nullptr;
      if (!r) internal("BADPARAMS", QStringLiteral("rio"));
    }
    if (!r) internal("BADPARAMS", QStringLiteral("rio"));
    repair(insert_after(r, b));
  } else if (scope == "S") {
    if (!t->endScope) return;
    for (RecSymbol* r = cur->prev;; r = r->prev) {
      if (!r) fatal("UNEXENDPO");
      if (r->number < 5) {
        repair(insert_after(r, b));
        return;
      }
      if (r->code == "s" && r->number == b->number) {
        repair(r);
        return;
      }
      if ((r->code == "s" || r->code == "z") && r->number < b->number) {
        repair(insert_after(r, b));
        return;
      }
      if (r->code == "z" && r->number == b->number) return;
    }
  } else if (scope == "Z") {
    RecSymbol* r = cur->prev;
    while (r && r->code != "s" && r->code != "z" && r->number >= 4) r = r->prev;
    if (!r) internal("BADPARAMS", QStringLiteral("rio"));
    if (!(r->code == "z" && r->number == b->number)) insert_after(r, b);
  } else if (scope == "T") {
    RecSymbol* r = cur->prev;
    std::initializer_list<const char*> stops = {"a", "c", "tn", "tf", "ft", "e", "j", "m", "n", "o",
                                                "fb", "p", "q", "r", "s", "u", "w", "x", "z", "t"};
    while (r && !code_in(r, stops) && r->number >= b->number && r->number <= t->number) r = r->prev;
    if (!r) fatal("UNEXENDPO");
    // The dump of a sent message uses the description of its type, with no event around it.
    if (r->code == "sd") return;
    if (!(r->code == "t" && r->number == b->number)) insert_after(r, b);
  } else if (scope == "W" || scope == "SD") {
    const bool send = scope == "SD";
    RecSymbol* r = cur->prev;
    while (r && r->number > 4 && !code_in(r, kSteps) && !(send && r->code == "sd")) r = r->prev;
    if (!r) fatal("UNEXENDPO");
    const char* want = send ? "sd" : "w";
    if (!(r->code == want && r->number == b->number)) insert_after(r, b);
  } else {
    repair_positional(cur, b);
  }
}

void RioAnalysis::repair_positional(RecSymbol* cur, const RecSymbol* b) {
  if (cur->number == s0_) return;
  const bool above = cur->number > s0_;
  RecSymbol* r = cur;
  const RecSymbol* u = T(cur);
  for (;;) {
    while (r->prev && r->prev->number == r->number) r = r->prev;
    if (r->number <= b->number && (!above || r->number >= s0_)) break;
    if (u->number == r->number) {
      if (!r->prev) break;
      r = r->prev;
      if (above && u->prev) u = u->prev;
    } else if (r->number < u->number) {
      if (above && r->number < s0_) {
        if (!r->prev) break;
        r = r->prev;
      } else {
        if (!u->prev) break;
        u = u->prev;
      }
    } else {
      break;
    }
  }
  if (r->number != b->number) insert_after(r, b);
}

// The rules of a circular trace, whose buffer keeps the newest records.
void RioAnalysis::circular(RecSymbol* cur) {
  // A scenario record written twice: the earlier one goes, the analysis goes on.
  if (cur->code == "s" && cur->field(2) != "?" && cur->prev && cur->prev->number == cur->number &&
      cur->prev->code == "s") {
    RecSymbol* dup = cur->prev;
    if (next_block_ == dup) next_block_ = cur;
    if (wait_start_ == dup || wait_before_ == dup) waiting_ = false;
    result_.remove(dup);
  }
  if (!waiting_) {
    if (cur->code == "s") {
      s_count_ = cur->field(4) == "?" ? 0 : s_count_ + 1;
    } else if (cur->code == "z") {
      z_count_ = cur->field(2) == "?" ? 0 : z_count_ + 1;
    } else if (s_count_ == 0 && z_count_ == 0) {
      waiting_ = true;
      wait_start_ = cur;
      wait_before_ = cur->prev;
    }
  } else if (cur->code == "s") {
    if (cur->field(2) != "?") {
      const RecSymbol* t = T(cur);
      const RecSymbol* open = nullptr;
      for (const RecSymbol* q = t->prev; q; q = q->prev)
        if (q->code == "S") {
          open = q;
          break;
        }
      bool present = false;
      if (open && wait_before_)
        for (RecSymbol* q = wait_before_->next; q && q != wait_start_; q = q->next)
          if (q->code == "s" && q->number == open->number) present = true;
      if (open && wait_before_ && !present) {
        RecSymbol* s = insert_after(wait_before_, open);
        s->values = {"0", "?", "0", "0"};
        result_.renumber();
      }
    }
    s_count_ = 0;
    waiting_ = false;
  }
  // Unmatched procedure records before a scenario or block boundary get their closing records.
  if ((cur->code == "s" && cur->field(4) == "?") || (cur->code == "z" && cur->field(2) == "?")) {
    int depth = 0;
    for (RecSymbol* q = cur->prev; q && q->code != "s" && q->code != "z"; q = q->prev) {
      if (q->number < 5) return;
      if (q->code != "p") continue;
      const std::string* v = q->value(1);
      if (!v || *v == "b") {
        if (--depth < 0) {
          const RecSymbol* tp = T(q);
          const RecSymbol* close = nullptr;
          for (const RecSymbol* n = tp->next; n; n = n->next)
            if (n->code == "P") {
              close = n;
              break;
            }
          if (close) {
            RecSymbol* a = insert_before(cur, close);
            a->values = {"a", "0"};
          }
          depth = 0;
        }
      } else {
        ++depth;
      }
    }
  }
}

// Hands the previous scenario over once the next one has ended.
void RioAnalysis::hand_over(RecSymbol* cur) {
  if (!closes_scenario(cur)) return;
  if (++scenario_ends_ < 2) return;
  RecSymbol* e = cur->prev;
  while (e && !closes_scenario(e)) e = e->prev;
  if (e) hand_over_scenario(e, cur);
}

bool RioAnalysis::closes_scenario(const RecSymbol* r) const {
  if (r->code != "s" || r->number < s0_) return false;
  const RecSymbol* t = T(r);
  return t->code == "S" && !codgest_is_opening(t);
}

// Reports the scenario that `e` closes with what comes before it since the
// last hand-over, and frees it; `cur` is the record that ended the next one.
void RioAnalysis::hand_over_scenario(RecSymbol* e, RecSymbol* cur) {
  const RecSymbol* bt = T(e)->beginScope;
  RecSymbol* sb = nullptr;
  if (bt)
    for (RecSymbol* q = e->prev; q; q = q->prev)
      if (q->number == bt->number) {
        sb = q;
        break;
      }
  RecSymbol* zb = nullptr;
  RecSymbol* zbb = nullptr;
  if (sb && sb->prev && sb->prev->code == "z") {
    const RecSymbol* tz = T(sb->prev);
    const RecSymbol* open = codgest_is_opening(tz) ? tz : tz->beginScope;
    if (open && open->field(1) == "0") {
      for (RecSymbol* q = sb->prev->prev; q; q = q->prev)
        if (q->number == open->number) {
          zbb = q;
          break;
        }
      if (zbb) zb = sb->prev;
    }
  }
  RecSymbol* za = nullptr;
  RecSymbol* zae = nullptr;
  if (e->next && e->next->code == "z" && e->next != cur) {
    // A block after the scenario travels with it unless it is the
    // initialization of the next one.
    const RecSymbol* tz = T(e->next);
    const RecSymbol* open = codgest_is_opening(tz) ? tz : tz->beginScope;
    if (open && open->field(1) != "0") {
      for (RecSymbol* q = e->next->next; q && q != cur; q = q->next)
        if (q->code == "z" && !codgest_is_opening(T(q))) {
          zae = q;
          break;
        }
      if (zae) za = e->next;
    }
  }
  RecSymbol* first = next_block_;
  if (!first) {
    first = result_.head();
    for (int i = 0; i < 4 && first; ++i) first = first->next;
  }
  if (!first) return;
  RecSymbol* last = zae ? zae : e;
  if (sb) builder_->report_span(first, sb, e, zbb, zb, za, zae);
  else builder_->report_span(first, first, last, nullptr, nullptr, nullptr, nullptr);
  next_block_ = last->next;
  if (keep_records_) return;
  // Free what was reported, keeping the opening records of the scenarios still open around it.
  std::vector<RecSymbol*> opened;
  std::vector<RecSymbol*> doomed;
  for (RecSymbol* q = first;; q = q->next) {
    if (q->code == "s" && q->number >= s0_) {
      if (codgest_is_opening(T(q))) opened.push_back(q);
      else if (!opened.empty()) opened.pop_back();
    }
    doomed.push_back(q);
    if (q == last) break;
  }
  // The opening record of the scenario handed over goes with it when an
  // earlier span reported it (a scenario around others).
  if (sb && std::find(doomed.begin(), doomed.end(), sb) == doomed.end() && sb->number >= s0_)
    doomed.push_back(sb);
  for (RecSymbol* q : doomed) {
    if (std::find(opened.begin(), opened.end(), q) != opened.end()) continue;
    if (q == wait_start_ || q == wait_before_) waiting_ = false, wait_start_ = wait_before_ = nullptr;
    result_.remove(q);
  }
}

void RioAnalysis::finish() {
  RecSymbol* last = result_.tail();
  const RecSymbol* final_tdc = tdc_list_.tail();
  bool truncated = false;
  long long duration = 0;
  int status = 0;
  if (last && final_tdc && last->number == final_tdc->number && last->code == "x") {
    duration = int_value(last->value(2), 0);
    status = int_value(last->value(1), 0);
  } else {
    truncated = true;
    if (last && last->number >= 4 && final_tdc) {
      // The last description record closes the run; it is put back unless it was read.
      RecSymbol* appended = nullptr;
      if (last->number != final_tdc->number) {
        appended = make_from(final_tdc);
        result_.append(appended);
      }
      RecSymbol* start = nullptr;
      for (RecSymbol* q = result_.head(); q; q = q->next)
        if (q->number == s0_) {
          start = q->next;
          break;
        }
      if (!start) start = next_block_;
      for (RecSymbol* y = start; y && y != appended; y = y->next) close_scope(y);
      // The hand-over runs on the records put after the last one read, each once.
      for (RecSymbol* y = last->next; y; y = y->next) hand_over(y);
    }
  }
  // The last scenario to end (the outermost one) has no later one to hand it over.
  RecSymbol* e = result_.tail();
  while (e && !closes_scenario(e)) e = e->prev;
  bool pending = e != nullptr;
  if (e && next_block_) {
    pending = false;
    for (RecSymbol* q = next_block_; q && !pending; q = q->next) pending = q == e;
  }
  if (pending) {
    hand_over_scenario(e, nullptr);
  } else if (!next_block_) {
    // No scenario ended: what was read is reported up to the end record.
    RecSymbol* first = result_.head();
    for (int i = 0; i < 4 && first; ++i) first = first->next;
    if (first && first->code != "x") builder_->report_tree(first);
  }
  if (next_block_ && next_block_->code != "x") builder_->report_tree(next_block_);
  builder_->end(expected_, truncated, duration, mode_, status);
}

// Applies the closing rule of the scope that a record's description closes.
void RioAnalysis::close_scope(RecSymbol* y) {
  const RecSymbol* k = T(y)->endScope;
  if (!k) return;
  const std::string& scope = k->code;
  const RecSymbol* open = k->beginScope;
  const int open_number = open ? open->number : -1;
  RecSymbol* r = y->next;
  if (scope == "A") {
    while (r && r->code == "r") r = r->next;
    if (!r) internal("BADPARAMS", QStringLiteral("rio"));
    if (!(r->code == "a" && r->number == k->number)) insert_before(r, k);
  } else if (scope == "B" || scope == "D" || scope == "K" || scope == "L" || scope == "W") {
    const bool wait = scope == "W";
    while (r && ((r->number > open_number && r->number < k->number && !(wait && r->code == "w")) ||
                 (wait && r->number < s0_)))
      r = r->next;
    if (!r) internal("BADPARAMS", QStringLiteral("rio"));
    if (r->number != k->number) insert_before(r, k);
  } else if (scope == "S") {
    while (r && !((r->code == "s" || r->code == "z") && r->number >= k->number)) r = r->next;
    if (!r) fatal("UNEXENDPO");
    if (r->number != k->number) insert_before(r, k);
  } else if (scope == "Z") {
    while (r && r->code != "s" && r->code != "z") r = r->next;
    if (!r) internal("BADPARAMS", QStringLiteral("rio"));
    if (!(r->code == "z" && r->number == k->number)) insert_before(r, k);
  } else if (scope == "SD") {
    while (r && !code_in(r, {"sd", "s", "z", "a", "c", "tn", "tf", "ft", "e", "j", "m", "n", "o",
                             "fb", "p", "q", "r", "u", "w", "x"}))
      r = r->next;
    if (!r) fatal("UNEXENDPO");
    if (!(r->code == "sd" && r->number == k->number)) insert_before(r, k);
  } else if (scope == "P") {
    for (RecSymbol* q = y; q && q->code != "s" && q->code != "z"; q = q->next)
      if (q->number == k->number) return;
    close_positional(y, k);
  } else {
    close_positional(y, k);
  }
}

void RioAnalysis::close_positional(RecSymbol* y, const RecSymbol* k) {
  if (y->number == s0_) return;
  const bool above = y->number > s0_;
  RecSymbol* r = y;
  const RecSymbol* u = T(y);
  for (;;) {
    while (r->next && r->next->number == r->number) r = r->next;
    if (r->number == k->number || (r->number > k->number && (!above || r->number >= s0_))) break;
    if (u->number == r->number) {
      if (!r->next) break;
      r = r->next;
      if (above && u->next) u = u->next;
    } else if (r->number > u->number) {
      if (above && r->number < s0_) {
        if (!r->next) break;
        r = r->next;
      } else {
        if (!u->next) break;
        u = u->next;
      }
    } else {
      break;
    }
  }
  if (r->number != k->number) insert_before(r, k);
}

}  // namespace dvspost

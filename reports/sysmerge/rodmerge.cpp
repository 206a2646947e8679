// Merging of the shaped report data of every tester into one tree, the file
// description records, the clock alignment and the printer of the merged
// result description.
#include "reports/sysmerge/rod.h"

#include "reports/sysmerge/merge.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <list>
#include <map>
#include <iterator>
#include <sstream>

namespace dvsmerge {

namespace {

namespace fs = std::filesystem;

bool tag_is(const RodRecord& r, const char* tag) { return r.tag.size() >= 2 && r.tag.compare(0, 2, tag) == 0; }

bool is_block_of(const RodElem& e, const char* tag) {
  return e.kind == RodElem::Block && !e.items.empty() && e.items[0].kind == RodElem::Record &&
         tag_is(e.items[0].rec, tag);
}

long long num(const RodValue& v) {
  const auto* n = std::get_if<long long>(&v);
  return n ? *n : 0;
}

std::string text(const RodValue& v) {
  const auto* s = std::get_if<std::string>(&v);
  return s ? *s : std::to_string(std::get<long long>(v));
}

std::string in_quotes(const std::string& s) { return "\"" + s + "\""; }

// The time of a record, or none.
const long long* record_time(const RodRecord& r) {
  static const long long fixed = 33;
  if (r.type == 13 || r.type == 14 || r.type == 15 || r.type == 25) return &fixed;
  const int te = rod_time_element(r.type);
  if (!te || te > static_cast<int>(r.elems.size())) return nullptr;
  return std::get_if<long long>(&r.at(te));
}

// The time of a record or of a block (its first timed record directly in it).
const long long* time_of(const RodElem& e) {
  if (e.kind == RodElem::Record) return record_time(e.rec);
  if (e.kind != RodElem::Block) return nullptr;
  for (const RodElem& i : e.items)
    if (i.kind == RodElem::Record)
      if (const long long* t = record_time(i.rec)) return t;
  return nullptr;
}

// Inserts from[first, last) by time into `into` from its element `lead` on,
// in front of its last `keep` elements (a merged block's end record stays last).
// Each element goes before the first later element, behind those of the same
// time, the elements placed before it counting like the others. That first
// later element is always one later than everything in front of it (a step),
// so only the steps are kept, by time, and each place is found among them.
void insert_all(std::vector<RodElem>& into, size_t lead, size_t keep, std::vector<RodElem>& from, size_t first,
                size_t last) {
  const size_t end = into.size() - keep;
  std::list<RodElem> seq;
  std::map<std::uint32_t, std::list<RodElem>::iterator> steps;
  for (size_t i = lead; i < end; ++i) {
    const long long* u = time_of(into[i]);
    const bool step = u && (steps.empty() || static_cast<std::uint32_t>(*u) > steps.rbegin()->first);
    const std::uint32_t key = u ? static_cast<std::uint32_t>(*u) : 0;
    const auto at = seq.insert(seq.end(), std::move(into[i]));
    if (step) steps.emplace_hint(steps.end(), key, at);
  }
  long long previous = 0;
  bool have = false;
  for (size_t i = first; i < last; ++i) {
    // An element with no time of its own (a matching report written behind
    // the events it waited for) goes by the time of the one before it in its file.
    const long long* t = time_of(from[i]);
    const bool timed = t != nullptr;
    if (timed) {
      previous = *t;
      have = true;
    }
    if (!have) throw MergeStop{"UNEXPTEOF", ""};
    const auto key = static_cast<std::uint32_t>(previous);
    const auto later = steps.upper_bound(key);
    const auto at = seq.insert(later == steps.end() ? seq.end() : later->second, std::move(from[i]));
    if (timed && (later == steps.begin() || std::prev(later)->first < key)) steps.emplace_hint(later, key, at);
  }
  std::vector<RodElem> out;
  out.reserve(lead + seq.size() + keep);
  for (size_t i = 0; i < lead; ++i) out.push_back(std::move(into[i]));
  for (RodElem& e : seq) out.push_back(std::move(e));
  for (size_t i = end; i < into.size(); ++i) out.push_back(std::move(into[i]));
  into = std::move(out);
}

// Inserts the contents of a block (begin and end records excepted) into a
// merged block, before its end record.
void insert_contents(std::vector<RodElem>& into, std::vector<RodElem>& from) {
  if (from.size() > 2) insert_all(into, 1, 1, from, 1, from.size() - 1);
}

void walk(std::vector<RodElem>& list, const std::function<void(RodRecord&)>& fn) {
  for (RodElem& e : list) {
    if (e.kind == RodElem::Record) fn(e.rec);
    else walk(e.items, fn);
  }
}

void walk_tree(RodTree& t, const std::function<void(RodRecord&)>& fn) {
  walk(t.heads, fn);
  walk(t.body, fn);
  walk(t.tails, fn);
}

RodElem* find_block(RodElem& run, const char* tag) {
  for (RodElem& b : run.items)
    if (is_block_of(b, tag)) return &b;
  return nullptr;
}

size_t index_of_block(RodElem& run, const char* tag) {
  for (size_t i = 0; i < run.items.size(); ++i)
    if (is_block_of(run.items[i], tag)) return i;
  return std::string::npos;
}

// The ids that a record stands for: its pairs behind its fields.
std::vector<long long> ids_of(const RodRecord& r) {
  std::vector<long long> ids;
  for (size_t k = static_cast<size_t>(r.nfields); k < r.elems.size(); k += 2) ids.push_back(num(r.elems[k]));
  return ids;
}

bool lists_id(const RodRecord& r, long long id) {
  const auto ids = ids_of(r);
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void append_pairs(RodRecord& into, const RodRecord& from) {
  into.elems.insert(into.elems.end(), from.elems.begin() + from.nfields, from.elems.end());
}

void merge_runs(RodElem& merged_runs, RodElem&& new_runs);

// Joins a new record into a merged one: element k becomes the earlier
// (begin records) or the later (end records) of the two times, compared
// unsigned, and the new record's pairs follow the merged record's.
void join_record(RodRecord& into, const RodRecord& from, int k, bool later) {
  const auto a = static_cast<unsigned long long>(num(into.at(k)));
  const auto b = static_cast<unsigned long long>(num(from.at(k)));
  into.at(k) = static_cast<long long>(later ? std::max(a, b) : std::min(a, b));
  append_pairs(into, from);
}

// Two blocks of one kind: begin and end records joined, the contents ordered by time.
void merge_blocks(RodElem& into, RodElem&& from) {
  join_record(into.items.front().rec, from.items.front().rec, 1, false);
  join_record(into.items.back().rec, from.items.back().rec, 1, true);
  insert_contents(into.items, from.items);
}

int rank(const std::string& conclusion) { return conclusion == "\"1\"" ? 2 : conclusion == "\"2\"" ? 1 : 0; }

void merge_scenarios(RodElem& into, RodElem&& from) {
  join_record(into.items.front().rec, from.items.front().rec, 5, false);
  RodRecord& fs = into.items.back().rec;
  const RodRecord& nfs = from.items.back().rec;
  if (fs.nfields >= 3 && nfs.nfields >= 3 && rank(text(nfs.at(3))) > rank(text(fs.at(3))) && text(fs.at(3)) != "\"1\"")
    fs.at(3) = nfs.at(3);
  append_pairs(fs, nfs);
  if (from.items.size() > 1 && from.items[1].kind == RodElem::Runs) {
    if (into.items.size() > 1 && into.items[1].kind == RodElem::Runs)
      merge_runs(into.items[1], std::move(from.items[1]));
    else
      into.items.insert(into.items.begin() + 1, std::move(from.items[1]));
    return;
  }
  insert_contents(into.items, from.items);
}

void merge_run(RodElem& into, RodElem&& from) {
  for (const char* kind : {"XI", "DS", "DT", "XE"}) {
    RodElem* nb = find_block(from, kind);
    if (!nb) continue;
    RodElem* mb = find_block(into, kind);
    if (mb) {
      if (kind[1] == 'S') merge_scenarios(*mb, std::move(*nb));
      else merge_blocks(*mb, std::move(*nb));
      continue;
    }
    size_t at = 0;
    if (kind[0] == 'D' && kind[1] == 'S') {
      const size_t xi = index_of_block(into, "XI");
      at = xi == std::string::npos ? 0 : xi + 1;
    } else if (kind[0] == 'D') {
      const size_t ds = index_of_block(into, "DS");
      if (ds == std::string::npos) throw MergeStop{"UNEXPTEOF", ""};
      at = ds + 1;
    } else if (kind[1] == 'E') {
      size_t prev = index_of_block(into, "DT");
      if (prev == std::string::npos) prev = index_of_block(into, "DS");
      if (prev == std::string::npos) throw MergeStop{"UNEXPTEOF", ""};
      at = prev + 1;
    }
    into.items.insert(into.items.begin() + static_cast<long>(at), std::move(*nb));
  }
}

void merge_one_run(RodElem& runs, RodElem&& run) {
  RodElem* ds = find_block(run, "DS");
  if (ds) {
    const RodRecord& nds = ds->items.front().rec;
    const long long first_id = nds.elems.size() > static_cast<size_t>(nds.nfields) ? num(nds.elems[nds.nfields]) : 0;
    for (RodElem& m : runs.items) {
      RodElem* mds = find_block(m, "DS");
      bool match = false;
      if (mds) {
        const RodRecord& r = mds->items.front().rec;
        match = text(r.at(1)) == text(nds.at(1)) && text(r.at(4)) == text(nds.at(4));
      } else if (RodElem* xi = find_block(m, "XI")) {
        match = !lists_id(xi->items.front().rec, first_id);
      }
      if (match) return merge_run(m, std::move(run));
    }
    const auto line = static_cast<unsigned long long>(num(nds.at(7)));
    auto at = std::find_if(runs.items.begin(), runs.items.end(), [&](RodElem& m) {
      RodElem* mds = find_block(m, "DS");
      return mds && static_cast<unsigned long long>(num(mds->items.front().rec.at(7))) > line;
    });
    runs.items.insert(at, std::move(run));
    return;
  }
  RodElem* xi = find_block(run, "XI");
  const long long id = xi ? num(xi->items.front().rec.elems[xi->items.front().rec.nfields]) : 0;
  for (RodElem& m : runs.items) {
    RodElem* ref = find_block(m, "XI");
    if (!ref) ref = find_block(m, "DS");
    if (!ref) throw MergeStop{"ERRINTERN", ""};
    if (lists_id(ref->items.front().rec, id)) continue;
    if (!xi) return;
    if (RodElem* mxi = find_block(m, "XI")) merge_blocks(*mxi, std::move(*xi));
    else m.items.insert(m.items.begin(), std::move(*xi));
    return;
  }
  runs.items.push_back(std::move(run));
}

void merge_runs(RodElem& merged_runs, RodElem&& new_runs) {
  for (RodElem& run : new_runs.items) merge_one_run(merged_runs, std::move(run));
}

std::vector<RodRecord*> find_all(std::vector<RodElem>& list, const char* tag) {
  std::vector<RodRecord*> found;
  walk(list, [&](RodRecord& r) {
    if (tag_is(r, tag)) found.push_back(&r);
  });
  return found;
}

void shift_times(RodTree& t, long long d) {
  walk_tree(t, [d](RodRecord& r) {
    if (tag_is(r, "SY") && r.nfields >= 5) {
      long long t1 = num(r.at(2)), t2 = num(r.at(3));
      const long long conv = num(r.at(4));
      while (static_cast<unsigned long long>(t2) < static_cast<unsigned long long>(d) && conv > 0) {
        t2 += conv;
        --t1;
      }
      r.at(2) = t1;
      r.at(3) = t2 - d;
      return;
    }
    const int te = rod_time_element(r.type);
    if (te && te <= r.nfields)
      if (auto* v = std::get_if<long long>(&r.at(te))) *v += d;
  });
}

std::vector<int> scaled_elements(int type) {
  switch (type) {
    case 10: case 11: case 12: case 16: case 25: case 40: return {rod_time_element(type) ? rod_time_element(type) : 2};
    case 18: return {5};
    case 19: case 21: case 31: case 41: return {3, 4, 5};
    case 23: return {3, 5};
    case 26: return {4, 5, 6};
    case 50: case 51: case 52: case 53: return {1, 2};
    case 54: return {5, 7};
    case 55: return {4, 5};
    default: return {};
  }
}

// A time in one fine unit brought onto a unit `num`/`den` times finer,
// rounded to the nearest count (half away from zero).
long long rescale(long long v, long long num, long long den) {
  const __int128 p = static_cast<__int128>(v) * num;
  const __int128 q = (p >= 0 ? p + den / 2 : p - den / 2) / den;
  return static_cast<long long>(q);
}

// Brings a tree from `from_ms` to `to_ms` milliseconds per fine unit: the
// scaled elements grow by the exact ratio (3 against 2 is 1.5, not 1).
void scale_times(RodTree& t, long long from_ms, long long to_ms) {
  walk_tree(t, [&](RodRecord& r) {
    if (tag_is(r, "SY") && r.nfields >= 5) {
      r.at(3) = rescale(num(r.at(3)), from_ms, to_ms);
      r.at(4) = rescale(num(r.at(4)), from_ms, to_ms);
      r.at(5) = to_ms;
      return;
    }
    for (int e : scaled_elements(r.type))
      if (e <= r.nfields)
        if (auto* v = std::get_if<long long>(&r.at(e))) *v = rescale(*v, from_ms, to_ms);
  });
}

// Shifts one of the trees so that a time of the new one meets the merged one's: d = merged - new.
void align(RodTree& merged, RodTree& file, long long d) {
  if (d > 0) shift_times(file, d);
  else if (d < 0) shift_times(merged, -d);
}

const RodRecord* first_record(const std::vector<RodElem>& list) {
  for (const RodElem& e : list) {
    if (e.kind == RodElem::Record) return &e.rec;
    if (const RodRecord* r = first_record(e.items)) return r;
  }
  return nullptr;
}

const RodRecord* first_timed_record(const std::vector<RodElem>& list) {
  for (const RodElem& e : list) {
    if (e.kind == RodElem::Record && record_time(e.rec)) return &e.rec;
    if (e.kind != RodElem::Record)
      if (const RodRecord* r = first_timed_record(e.items)) return r;
  }
  return nullptr;
}

// The start of a body's first run. Merged by time, a body holds no run
// records at all, so its first timed record stands for its start.
long long run_start(const std::vector<RodElem>& body, bool timed) {
  const RodRecord* r = first_record(body);
  if (timed && r && !(tag_is(*r, "XI") || tag_is(*r, "DS"))) r = first_timed_record(body);
  if (!r) throw MergeStop{"UNEXPTEOF", ""};
  if (tag_is(*r, "XI") || tag_is(*r, "DS")) return num(r->at(tag_is(*r, "XI") ? 1 : 5));
  if (!timed) throw MergeStop{"UNEXPTEOF", ""};
  return *record_time(*r);
}

void print_record(std::FILE* out, const RodRecord& r) {
  if (r.type == 40 || (r.type >= 42 && r.type <= 49)) return;
  const bool whole = r.type <= 8 || (r.type >= 35 && r.type <= 39);
  std::string line = r.tag + " ";
  for (size_t k = 1; k <= r.elems.size(); ++k) {
    if (!whole && (static_cast<int>(k) == r.nfields - 1 || static_cast<int>(k) == r.nfields)) continue;
    const RodValue& v = r.elems[k - 1];
    line += std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : in_quotes(std::to_string(num(v)));
    line += ' ';
  }
  line += '\n';
  std::fputs(line.c_str(), out);
}

void print_list(std::FILE* out, const std::vector<RodElem>& list) {
  for (const RodElem& e : list) {
    if (e.kind == RodElem::Record) print_record(out, e.rec);
    else print_list(out, e.items);
  }
}

}  // namespace

unsigned rod_crc16(const std::string& data) {
  unsigned crc = 0;
  for (unsigned char c : data) {
    crc ^= c;
    for (int i = 0; i < 8; ++i) crc = (crc & 1) ? (crc >> 1) ^ 0x8408 : crc >> 1;
  }
  return crc & 0xffff;
}

void rod_add_file_info(RodTree& tree, const std::string& path, int id) {
  bool before_xi = true;
  const auto drop_cf = [&](std::vector<RodElem>& list, auto& self) -> void {
    for (size_t i = 0; i < list.size() && before_xi;) {
      RodElem& e = list[i];
      if (e.kind == RodElem::Record && tag_is(e.rec, "XI")) {
        before_xi = false;
        return;
      }
      if (e.kind == RodElem::Record && tag_is(e.rec, "CF")) {
        list.erase(list.begin() + static_cast<long>(i));
        continue;
      }
      if (e.kind != RodElem::Record) self(e.items, self);
      ++i;
    }
  };
  drop_cf(tree.heads, drop_cf);
  drop_cf(tree.body, drop_cf);
  drop_cf(tree.tails, drop_cf);

  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  if (!in || !(content << in.rdbuf())) throw MergeStop{"FICERROPN", path};
  const std::string data = content.str();
  const fs::path p(path);
  std::error_code ec;
  const fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
  const fs::path abs = fs::absolute(dir, ec).lexically_normal();
  fs::path rel = abs.lexically_relative(fs::current_path(ec));
  std::string abs_text = abs.string();
  if (abs_text.size() > 1 && abs_text.back() == '/') abs_text.pop_back();
  std::string rel_text = rel.string() == "." ? "" : rel.string();
  RodRecord cf;
  cf.tag = "CF";
  cf.type = rod_type_of_tag("CF");
  cf.nfields = 5;
  for (RodValue v : {RodValue(in_quotes(p.filename().string())), RodValue(in_quotes(rel_text)), RodValue(in_quotes(abs_text)),
                     RodValue(static_cast<long long>(data.size())), RodValue(static_cast<long long>(rod_crc16(data))),
                     RodValue(static_cast<long long>(id)), RodValue(0LL)})
    cf.elems.push_back(std::move(v));
  const auto insert_cf = [&](std::vector<RodElem>& list, auto& self) -> bool {
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i].kind == RodElem::Record && tag_is(list[i].rec, "IE")) {
        list.insert(list.begin() + static_cast<long>(i) + 1, RodElem{RodElem::Record, cf, {}});
        return true;
      }
      if (list[i].kind != RodElem::Record && self(list[i].items, self)) return true;
    }
    return false;
  };
  insert_cf(tree.heads, insert_cf) || insert_cf(tree.body, insert_cf) || insert_cf(tree.tails, insert_cf);
}

void rod_synchronise(RodTree& merged, RodTree& file, bool timed) {
  if (merged.heads.empty()) return;
  auto msy = find_all(merged.heads, "SY");
  auto nsy = find_all(file.heads, "SY");
  {
    auto more = find_all(merged.body, "SY");
    msy.insert(msy.end(), more.begin(), more.end());
    more = find_all(file.body, "SY");
    nsy.insert(nsy.end(), more.begin(), more.end());
  }
  // Files without a clock record of the expected shape are aligned by their first runs.
  const auto usable = [](const std::vector<RodRecord*>& l) { return !l.empty() && l.front()->nfields >= 6; };
  if (usable(msy) && usable(nsy)) {
    const long long m2ms = num(msy.front()->at(5)), n2ms = num(nsy.front()->at(5));
    if (m2ms != n2ms && m2ms > 0 && n2ms > 0) {
      const bool scale_merged = m2ms > n2ms;
      const RodValue unit = (scale_merged ? nsy : msy).front()->at(6);
      scale_times(scale_merged ? merged : file, std::max(m2ms, n2ms), std::min(m2ms, n2ms));
      for (RodRecord* r : scale_merged ? msy : nsy) r->at(6) = unit;
    }
    const RodValue host = nsy.front()->at(1);
    if (std::all_of(msy.begin(), msy.end(), [&](RodRecord* r) { return text(r->at(1)) == text(host); })) {
      const RodRecord& m = *msy.front();
      const RodRecord& n = *nsy.front();
      const long long nconv = num(n.at(4));
      const long long ratio = nconv ? num(m.at(4)) / nconv : 0;
      const long long d = (num(m.at(2)) - num(n.at(2))) * ratio * nconv + (num(m.at(3)) - num(n.at(3)));
      if (d > 0) shift_times(merged, d);
      else if (d < 0) shift_times(file, -d);
      return;
    }
  }
  const auto mrd = find_all(merged.body, "RD");
  const auto nrd = find_all(file.body, "RD");
  long long sum = 0, count = 0;
  size_t from = 0;
  for (RodRecord* n : nrd) {
    for (size_t i = from; i < mrd.size(); ++i)
      if (text(mrd[i]->at(1)) == text(n->at(1))) {
        sum += num(mrd[i]->at(4)) - num(n->at(4));
        ++count;
        from = i + 1;
        break;
      }
  }
  if (count) return align(merged, file, sum / count);
  align(merged, file, run_start(merged.body, timed) - run_start(file.body, timed));
}

void rod_merge(RodTree& merged, RodTree&& file, bool timed) {
  const bool first = merged.heads.empty() && merged.tails.empty();
  for (RodElem& h : file.heads) merged.heads.push_back(std::move(h));
  for (RodElem& t : file.tails) merged.tails.push_back(std::move(t));
  if (first || !merged.has_body) {
    merged.body = std::move(file.body);
    merged.has_body = file.has_body;
    return;
  }
  if (timed) {
    insert_all(merged.body, 0, 0, file.body, 0, file.body.size());
    return;
  }
  if (!file.body.empty() && file.body.front().kind == RodElem::Runs) {
    if (!merged.body.empty() && merged.body.front().kind == RodElem::Runs)
      merge_runs(merged.body.front(), std::move(file.body.front()));
    else
      merged.body.insert(merged.body.begin(), std::move(file.body.front()));
  }
}

void rod_number_duplicates(RodTree& merged) {
  std::vector<RodValue*> names;
  walk_tree(merged, [&](RodRecord& r) {
    if (tag_is(r, "IE") && r.nfields >= 3) names.push_back(&r.at(text(r.at(1)) == "\"0\"" ? 2 : 3));
  });
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string name = text(*names[i]);
    int counter = 2;
    for (size_t j = i + 1; j < names.size(); ++j)
      if (text(*names[j]) == name && name.size() >= 2)
        *names[j] = name.substr(0, name.size() - 1) + " " + std::to_string(counter++) + "\"";
  }
}

void rod_print_tree(std::FILE* out, const RodTree& merged) {
  print_list(out, merged.heads);
  print_list(out, merged.body);
  print_list(out, merged.tails);
}

}  // namespace dvsmerge

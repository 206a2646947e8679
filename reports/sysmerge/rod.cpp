// Reading and shaping of one report data file: lines into records, records
// pruned, typed, given time points and end records, nested into blocks and
// grouped into runs.
#include "reports/sysmerge/rod.h"

#include "reports/sysmerge/merge.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <initializer_list>

namespace dvsmerge {

namespace {

constexpr const char* kTags[] = {
    "SY", "RE", "SC", "IT", "DE", "PR", "PE", "RU", "PO", "XX", "XI", "DT", "XE", "YI",
    "YT", "FE", "DP", "FP", "DS", "DA", "PA", "DW", "DX", "EV", "CH", "FS", "SN", "UN",
    "CO", "ER", "PT", "RD", "EX", "PP", "PQ", "BF", "BC", "DB", "IE", "CF", "TP", "FW",
    "FF", "FQ", "FV", "FX", "FO", "FA", "FN", "FR", "FT", "TN", "TF", "FB", "IC", "ID"};

[[noreturn]] void eof() { throw MergeStop{"UNEXPTEOF", ""}; }

bool tag_in(const std::string& tag, std::initializer_list<const char*> tags) {
  for (const char* t : tags)
    if (tag.compare(0, 2, t) == 0 && tag.size() >= 2) return true;
  return false;
}

// Numeric elements of each type.
std::vector<int> numeric_elements(int type) {
  switch (type) {
    case 0: return {2, 3, 4, 5};
    case 10: return {1, 2, 3};
    case 11: case 12: case 13: case 14: case 15: return {1};
    case 16: case 25: return {2};
    case 18: return {5, 6, 7};
    case 19: case 21: case 31: return {3, 4, 5};
    case 23: return {3, 5};
    case 26: return {4, 5, 6};
    case 50: case 51: case 52: case 53: return {1, 2};
    case 54: return {5, 7};
    case 55: return {4, 5};
    default: return {};
  }
}

RodRecord make_record(const char* tag) {
  RodRecord r;
  r.tag = tag;
  r.type = rod_type_of_tag(r.tag);
  return r;
}

long long parse_number(const std::string& text) {
  if (text == "\"??\"") return 0;
  if (text.size() < 3 || text.front() != '"' || text.back() != '"') return 0;
  const std::string inner = text.substr(1, text.size() - 2);
  size_t i = (inner[0] == '-' || inner[0] == '+') ? 1 : 0;
  if (i == inner.size()) return 0;
  for (size_t j = i; j < inner.size(); ++j)
    if (inner[j] < '0' || inner[j] > '9') return 0;
  try {
    return std::stoll(inner);
  } catch (...) {
    return 0;
  }
}

void prune(std::vector<RodRecord>& recs, bool timed) {
  static const std::initializer_list<const char*> full = {
      "RE", "SC", "IT", "DE", "PR", "PE", "CF", "SY", "PO", "RU", "XX", "YT", "DB", "BC",
      "BF", "XI", "DS", "FS", "DW", "DX", "YI", "CH", "EV", "DT", "XE", "FE", "ER", "RD",
      "EX", "IE", "SN", "FT", "TN", "TF", "FB", "DA", "PA", "PP", "PQ", "IC", "ID"};
  std::vector<RodRecord> kept;
  for (size_t i = 0; i < recs.size(); ++i) {
    const std::string& tag = recs[i].tag;
    bool keep = tag_in(tag, full) && !(timed && tag_in(tag, {"YT", "XI", "DS", "FS", "YI", "DT", "XE", "FE"}));
    if (!keep && tag_in(tag, {"CO"})) {
      size_t j = i + 1;
      while (j < recs.size() && tag_in(recs[j].tag, {"CO"})) ++j;
      if (j == recs.size()) eof();
      keep = tag_in(recs[j].tag, {"DW", "SN"});
    } else if (!keep && !timed) {
      keep = !tag_in(tag, {"PT", "DP", "FP", "SE", "UN"});
    }
    if (keep) kept.push_back(std::move(recs[i]));
  }
  recs = std::move(kept);
}

void add_time_points(std::vector<RodRecord>& recs) {
  long long now = 0;
  std::vector<RodRecord> out;
  for (RodRecord& r : recs) {
    const int te = rod_time_element(r.type);
    if (te && r.type != 40 && r.type != 41 && te <= r.nfields) now = std::get<long long>(r.at(te));
    const bool point = r.type == 9 || r.type == 29 || r.type == 32 || r.type == 33;
    out.push_back(std::move(r));
    if (point) {
      RodRecord tp = make_record("TP");
      tp.elems.push_back(now);
      tp.nfields = 1;
      out.push_back(std::move(tp));
    }
  }
  recs = std::move(out);
}

// One closing step from `from`: the position of the first record behind the
// next block's continuation records (where its end record goes), or npos
// when no block begins from there on; `j` gets the block's first record.
size_t close_once(const std::vector<RodRecord>& recs, size_t from, std::initializer_list<const char*> begin,
                  std::initializer_list<const char*> cont, size_t& j) {
  j = from;
  while (j < recs.size() && !tag_in(recs[j].tag, begin)) ++j;
  if (j >= recs.size()) return std::string::npos;
  size_t k = j + 1;
  while (k < recs.size()) {
    if (k == recs.size() - 1) eof();
    if (!tag_in(recs[k].tag, cont)) break;
    ++k;
  }
  return k;
}

// The end record of the block that begins with `first`.
RodRecord closing_record(const RodRecord& first, const char* end) {
  if (std::strcmp(end, "FW") != 0) return make_record(end);
  RodRecord closing = first;
  closing.tag = "FW";
  closing.type = rod_type_of_tag("FW");
  auto& e = closing.elems;
  if (closing.nfields >= 5) {
    const long long len = std::get<long long>(e[3]);
    e[4] = std::get<long long>(e[4]) + len;
    e[2] = std::get<long long>(e[2]) + len;
  }
  return closing;
}

// Puts the end record of the next block from `from` on in place; returns the
// position behind it, or npos.
size_t close_in_place(std::vector<RodRecord>& recs, size_t from, std::initializer_list<const char*> begin,
                      std::initializer_list<const char*> cont, const char* end) {
  size_t j = 0;
  const size_t k = close_once(recs, from, begin, cont, j);
  if (k == std::string::npos) return k;
  recs.insert(recs.begin() + static_cast<long>(k), closing_record(recs[j], end));
  return k + 1;
}

void close_each(std::vector<RodRecord>& recs, std::initializer_list<const char*> begin,
                std::initializer_list<const char*> cont, const char* end) {
  // One pass: the records are copied over with each closing record put in
  // behind its block's last continuation record.
  const size_t n = recs.size();
  std::vector<RodRecord> out;
  out.reserve(n + n / 8);
  size_t at = 0;
  while (at + 1 < n) {
    size_t j = 0;
    const size_t k = close_once(recs, at, begin, cont, j);
    if (k == std::string::npos) break;
    RodRecord closing = closing_record(recs[j], end);
    for (; at < k; ++at) out.push_back(std::move(recs[at]));
    out.push_back(std::move(closing));
  }
  for (; at < n; ++at) out.push_back(std::move(recs[at]));
  recs = std::move(out);
}

void close_blocks(std::vector<RodRecord>& recs) {
  recs.insert(recs.begin(), make_record("SY"));
  recs.front().tag = "  ";
  close_each(recs, {"PP"}, {"PQ", "TP"}, "FQ");
  close_each(recs, {"DA"}, {"PA"}, "FA");
  close_each(recs, {"EV"}, {"CH"}, "FV");
  close_each(recs, {"DX"}, {"CH"}, "FX");
  close_each(recs, {"SN"}, {"CH"}, "FN");
  close_each(recs, {"DW"}, {"DX", "FX", "CH"}, "FF");
  close_each(recs, {"DW"}, {"DX", "FX", "FF", "EV", "FV", "CH"}, "FW");
  for (size_t i = 0; i < recs.size();) {
    if (!tag_in(recs[i].tag, {"CO"})) {
      ++i;
      continue;
    }
    while (i < recs.size() && tag_in(recs[i].tag, {"CO"})) ++i;
    size_t next = (i < recs.size() && tag_in(recs[i].tag, {"DW"}))
                      ? close_in_place(recs, i, {"DW"}, {"DX", "FX", "CH", "FF"}, "FO")
                      : close_in_place(recs, i, {"SN"}, {"CH", "FN"}, "FO");
    if (next == std::string::npos) eof();
    i = next;
  }
  close_each(recs, {"RE"}, {"SC", "IT", "DE", "PR", "PE", "RU", "SY", "PO", "IE", "CF"}, "FR");
  recs.erase(recs.begin());
}

bool is_record_of(const RodElem& e, const char* tag) {
  return e.kind == RodElem::Record && e.rec.tag.size() >= 2 && e.rec.tag.compare(0, 2, tag) == 0;
}

void group_flat(std::vector<RodElem>& top, const char* begin, const char* end) {
  std::vector<RodElem> out;
  for (size_t i = 0; i < top.size(); ++i) {
    if (!is_record_of(top[i], begin)) {
      out.push_back(std::move(top[i]));
      continue;
    }
    size_t j = i;
    while (j < top.size() && !is_record_of(top[j], end)) ++j;
    if (j == top.size()) eof();
    RodElem block;
    block.kind = RodElem::Block;
    for (size_t k = i; k <= j; ++k) block.items.push_back(std::move(top[k]));
    out.push_back(std::move(block));
    i = j;
  }
  top = std::move(out);
}

void group_nested(std::vector<RodElem>& top, const char* begin, const char* end) {
  std::vector<std::vector<RodElem>> open;
  std::vector<RodElem> out;
  for (RodElem& e : top) {
    if (is_record_of(e, begin)) {
      open.emplace_back();
      open.back().push_back(std::move(e));
    } else if (is_record_of(e, end)) {
      if (open.empty()) eof();
      RodElem block;
      block.kind = RodElem::Block;
      block.items = std::move(open.back());
      block.items.push_back(std::move(e));
      open.pop_back();
      (open.empty() ? out : open.back()).push_back(std::move(block));
    } else {
      (open.empty() ? out : open.back()).push_back(std::move(e));
    }
  }
  if (!open.empty()) eof();
  top = std::move(out);
}

bool is_block(const RodElem& e) { return e.kind == RodElem::Block; }

bool is_block_of(const RodElem& e, const char* tag) { return is_block(e) && is_record_of(e.items[0], tag); }

bool has_flag(const RodElem& block) {
  for (const RodElem& e : block.items)
    if (e.kind == RodElem::Record && e.rec.nfields >= 1) {
      const auto* text = std::get_if<std::string>(&e.rec.at(1));
      if (text && *text == "\"1\"") return true;
    }
  return false;
}

void drop_unflagged(std::vector<RodElem>& list) {
  std::erase_if(list, [](const RodElem& e) {
    return (is_block_of(e, "PP") || is_block_of(e, "DA")) && !has_flag(e);
  });
  for (RodElem& e : list)
    if (e.kind != RodElem::Record) drop_unflagged(e.items);
}

void group_runs(std::vector<RodElem>& v, size_t from);

// Groups the runs at v[from...] into one list of runs in their place.
void take_runs(std::vector<RodElem>& v, size_t from) {
  RodElem runs;
  runs.kind = RodElem::Runs;
  size_t p = from;
  while (p < v.size() && is_block(v[p])) {
    RodElem run;
    run.kind = RodElem::Run;
    if (is_block_of(v[p], "XI")) run.items.push_back(std::move(v[p++]));
    if (p < v.size() && is_block_of(v[p], "DS")) {
      group_runs(v[p].items, 1);
      run.items.push_back(std::move(v[p++]));
    }
    if (p < v.size() && (is_block_of(v[p], "DT") || is_block_of(v[p], "XE"))) run.items.push_back(std::move(v[p++]));
    if (run.items.empty()) break;
    runs.items.push_back(std::move(run));
  }
  if (runs.items.empty()) return;
  v.erase(v.begin() + static_cast<long>(from), v.begin() + static_cast<long>(p));
  v.insert(v.begin() + static_cast<long>(from), std::move(runs));
}

void group_runs(std::vector<RodElem>& v, size_t from) {
  // Runs begin at the first block that has an "XI" or "DS" block at or after it.
  size_t last = v.size();
  for (size_t i = v.size(); i-- > from;)
    if (is_block_of(v[i], "XI") || is_block_of(v[i], "DS")) {
      last = i;
      break;
    }
  for (size_t p = from; p < v.size(); ++p) {
    if (last < v.size() && p <= last && is_block(v[p])) {
      take_runs(v, p);
      return;
    }
    if (is_block(v[p])) group_runs(v[p].items, 0);
  }
}

}  // namespace

// The element that holds a record type's time, 0 for types without one.
int rod_time_element(int type) {
  switch (type) {
    case 10: case 11: case 12: case 40: return 1;
    case 16: case 50: case 51: case 52: case 53: return 2;
    case 18: case 19: case 21: case 23: case 31: case 41: case 55: return 5;
    case 26: return 6;
    case 54: return 7;
    default: return 0;
  }
}

int rod_type_of_tag(const std::string& tag) {
  for (int i = 0; i < static_cast<int>(std::size(kTags)); ++i)
    if (tag.size() >= 2 && tag.compare(0, 2, kTags[i]) == 0) return i;
  throw MergeStop{"ERRINTERN", ""};
}

RodRecord rod_parse_line(const std::string& line) {
  RodRecord r;
  size_t end = line.find_first_of("\"\n");
  if (end == std::string::npos) end = line.size();
  r.tag = line.substr(0, end);
  while (!r.tag.empty() && r.tag.back() == ' ') r.tag.pop_back();
  size_t at = line.size() > 2 ? line.find('"', 2) : std::string::npos;
  while (at != std::string::npos) {
    size_t close = at + 1;
    for (;;) {
      close = line.find('"', close);
      if (close == std::string::npos) eof();
      if (close + 1 < line.size() && line[close + 1] == '"') {
        close += 2;
        continue;
      }
      break;
    }
    r.elems.emplace_back(line.substr(at, close - at + 1));
    at = line.find('"', close + 1);
  }
  return r;
}

RodTree rod_load_file(const std::string& path, int id, bool timed, RodRecord& first) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw MergeStop{"FICERROPN", path};
  std::vector<RodRecord> recs;
  std::string line;
  // Lines are taken in pieces of at most 5119 characters, as the line buffer holds them.
  char c;
  while (in.get(c)) {
    line += c;
    if (c == '\n' || line.size() == 5119) {
      recs.push_back(rod_parse_line(line));
      line.clear();
    }
  }
  if (!line.empty()) recs.push_back(rod_parse_line(line));
  if (recs.empty()) eof();
  first = std::move(recs.front());
  recs.erase(recs.begin());
  long long num = 0;
  for (RodRecord& r : recs) {
    r.nfields = static_cast<int>(r.elems.size());
    r.elems.emplace_back(static_cast<long long>(id));
    r.elems.emplace_back(++num);
  }
  prune(recs, timed);
  for (RodRecord& r : recs) {
    r.type = rod_type_of_tag(r.tag);
    for (int k : numeric_elements(r.type)) {
      if (k > r.nfields) throw MergeStop{"UNEXPTEOF", ""};
      r.at(k) = parse_number(std::get<std::string>(r.at(k)));
    }
  }
  add_time_points(recs);
  if (recs.empty()) eof();
  close_blocks(recs);
  std::vector<RodElem> top;
  for (RodRecord& r : recs) top.push_back(RodElem{RodElem::Record, std::move(r), {}});
  group_flat(top, "XX", "TP");
  group_flat(top, "ER", "TP");
  group_flat(top, "EX", "TP");
  group_nested(top, "DA", "FA");
  group_nested(top, "PP", "FQ");
  group_nested(top, "EV", "FV");
  group_flat(top, "CO", "FO");
  group_flat(top, "SN", "FN");
  group_flat(top, "DW", "FF");
  group_nested(top, "XI", "YI");
  group_nested(top, "DT", "YT");
  group_nested(top, "XE", "FE");
  group_nested(top, "DS", "FS");
  group_nested(top, "RE", "FR");
  group_nested(top, "DB", "BF");
  // A file of fewer than two elements has no distinct head and tail.
  if (top.size() < 2) eof();
  RodTree tree;
  tree.heads.push_back(std::move(top.front()));
  tree.tails.push_back(std::move(top.back()));
  tree.has_body = top.size() > 2;
  for (size_t i = 1; i + 1 < top.size(); ++i) tree.body.push_back(std::move(top[i]));
  drop_unflagged(tree.body);
  drop_unflagged(tree.tails);
  group_runs(tree.body, 0);
  return tree;
}

}  // namespace dvsmerge

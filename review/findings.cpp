// The finding table: every rule occurrence of the run with the markers of
// source files and functions and the justifications, ordered by place so
// that one walk visits each file's content in line order.
#include "review/linkmodel.h"

#include "review/rules.h"

#include <climits>

namespace {

NameEntry* place_name(const LinkModel& m, int file, bool full) {
  if (file < 0 || std::size_t(file) >= m.files.size()) return nullptr;
  return full ? m.files[file]->full_name : m.files[file]->file_name;
}

int compare_place(const LinkModel& m, const Place& a, const Place& b) {
  if (a.file != b.file) {
    const NameEntry* fa = place_name(m, a.file, true);
    const NameEntry* fb = place_name(m, b.file, true);
    if (!fa || !fb) {
      fa = place_name(m, a.file, false);
      fb = place_name(m, b.file, false);
    }
    if (fa && fb && fa != fb) {
      const int c = fa->text.compare(fb->text);
      if (c != 0) return c < 0 ? -1 : 1;
    }
    return a.file < b.file ? -1 : 1;
  }
  if (a.line != b.line) return a.line < b.line ? -1 : 1;
  if (a.row != b.row) return a.row < b.row ? -1 : 1;
  return 0;
}

FindingEntry* find_or_insert(const FindingKey& key, bool& created) {
  auto& table = link_model().findings;
  auto [it, inserted] = table.try_emplace(key);
  created = inserted;
  if (inserted) {
    it->second.place = key.place;
    it->second.kind = key.kind;
    it->second.rule = key.rule;
    it->second.second = key.second;
  }
  return &it->second;
}

}  // namespace

bool FindingLess::operator()(const FindingKey& a, const FindingKey& b) const {
  if (int c = compare_place(*model, a.place, b.place)) return c < 0;
  if (a.kind != b.kind) return a.kind < b.kind;
  if (a.rule != b.rule) return a.rule < b.rule;
  if (a.kind == FINDING && b.kind == FINDING) return compare_place(*model, a.second, b.second) < 0;
  return false;
}

Place place_of(const XobNode* position) {
  if (!position) return Place{};
  return Place{position->file, position->line, position->row};
}

FindingEntry* finding_add_source(NameEntry* full_name, bool begin, long long date, bool system) {
  LinkModel& m = link_model();
  FindingKey key;
  key.kind = begin ? SOURCE_BEGIN : SOURCE_END;
  key.place.file = file_number_of(full_name);
  if (!begin) key.place.line = key.place.row = INT_MAX;
  bool created = false;
  FindingEntry* e = find_or_insert(key, created);
  if (begin) {
    if (created) {
      e->flag = system ? 1 : 0;
      e->date = date;
      if (!system) ++m.analysed_files;
      if (full_name) full_name->source_begin = e;
    }
    m.source_stack.push_back(e);
    m.inside_system = system;
  } else {
    if (!m.source_stack.empty()) m.source_stack.pop_back();
    m.inside_system = !m.source_stack.empty() && m.source_stack.back()->flag != 0;
  }
  return e;
}

FindingEntry* finding_add_function(bool begin, NameEntry* name, const Place& place) {
  FindingKey key;
  key.kind = begin ? FUNCTION_BEGIN : FUNCTION_END;
  key.place = place;
  bool created = false;
  FindingEntry* e = find_or_insert(key, created);
  if (created) e->text = name;
  link_model().current_function = begin ? e : nullptr;
  return e;
}

FindingEntry* finding_add_justification(int rule, const Place& place, int lines, bool all,
                                        NameEntry* comment) {
  FindingKey key;
  key.kind = JUSTIFICATION;
  key.rule = rule;
  key.place = Place{place.file, place.line, 0};
  bool created = false;
  FindingEntry* e = find_or_insert(key, created);
  if (created) {
    e->lines = lines;
    e->flag = all ? 1 : 0;
    e->text = comment;
  }
  return e;
}

FindingEntry* finding_current_source() {
  const auto& stack = link_model().source_stack;
  return stack.empty() ? nullptr : stack.back();
}

void finding_record(int rule, const XobNode* place, const XobNode* second, NameEntry* param) {
  LinkModel& m = link_model();
  if (rule_severity(rule) == 0 || m.inside_system) return;
  FindingEntry* source = finding_current_source();
  const bool repeated = rule_repeat(rule) != 0 && rule >= 0 && rule < RULE_COUNT;
  if (repeated && source && source->first[rule]) {
    ++source->first[rule]->flag;
    return;
  }
  FindingKey key;
  key.kind = FINDING;
  key.rule = rule;
  key.place = place_of(place);
  if (!place && source) key.place.file = source->place.file;
  key.second = second ? place_of(second) : Place{0, -1, 0};
  bool created = false;
  FindingEntry* e = find_or_insert(key, created);
  if (!created) return;
  e->flag = 1;
  e->text = param;
  FindingEntry* counted = source;
  if (!counted) {
    NameEntry* full = file_full_name(key.place.file);
    counted = full ? full->source_begin : nullptr;
  }
  if (counted) {
    // A file counts among the files with findings from its first finding on,
    // whether the reader or a link check found it.
    if (counted->counter == 0 && counted->flag == 0) ++m.files_with_findings;
    ++counted->counter;
  }
  if (repeated && source) source->first[rule] = e;
}

void finding_record_pair(int rule, const XobNode* place, const XobNode* second,
                         NameEntry* first_name, NameEntry* second_name) {
  if (!second_name) {
    finding_record(rule, place, second, first_name);
    return;
  }
  const std::string text = (first_name ? first_name->text : std::string("??")) + "#" + second_name->text;
  finding_record(rule, place, second, name_intern(text));
}

FindingEntry* justification_find(std::vector<FindingEntry*>& list, const FindingEntry& finding) {
  if (list.empty() || list.front()->place.file != finding.place.file) return nullptr;
  for (std::size_t i = list.size(); i-- > 0;) {
    FindingEntry* j = list[i];
    if (j->rule == finding.rule && (j->counter == 0 || j->flag != 0) &&
        j->place.line <= finding.place.line &&
        static_cast<long long>(j->place.line) + j->lines >= finding.place.line) {
      ++j->counter;
      return j;
    }
  }
  return nullptr;
}

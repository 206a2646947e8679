// The coding-rule catalogue: the static table, the settings the
// configuration file and the parameter functions change, and the lookups.
#include "review/rules.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct RuleRow {
  const char* identifier;
  int category;
  int severity;
  bool analyser;
  const char* message;
};

constexpr RuleRow kRows[RULE_COUNT] = {
#include "review/rules_table.inc"
};

const char* const kCategories[] = {
    "", "Code", "Environment", "Language extensions", "Documentation", "Character sets",
    "Identifiers", "Types", "Constants", "Declarations and definitions", "Initialization",
    "Arithmetic type conversions", "Pointer type conversions", "Expressions",
    "Control statement expressions", "Control flow", "Switch statements", "Functions",
    "Pointers and arrays", "Structures and unions", "Preprocessing directives",
    "Standard libraries", "Run-time failures", "user rule"};

struct DefaultParam {
  const char* identifier;
  const char* param;
  RuleParamFunction function;
};

const DefaultParam kDefaultParams[] = {
    {"CRC_50_10", "31", define_linknamelength},
    {"CRC_50_11", "1lI,0O,2Z,5S,nh,NH", define_ambigus_char_set},
    {"CRC_200_50", ",errno,", memolistecsv},
    {"CRC_200_60", ",offsetof,", memolistecsv},
    {"CRC_200_100",
     ",malloc,free,calloc,realloc,strdup,setjmp,longjmp,atof,atoi,atol,abort,exit,getenv,system,",
     memolistecsv},
    {"CRC_200_120", ",stdio.h,time.h,signal.h,", memolistecsv},
};

struct Catalogue {
  std::vector<RuleEntry> entries;
  int link_name_length = 31;
  std::array<unsigned char, 256> confusion{};
};

Catalogue make_catalogue() {
  Catalogue c;
  c.entries.resize(RULE_COUNT);
  for (int i = 0; i < RULE_COUNT; ++i) {
    RuleEntry& e = c.entries[std::size_t(i)];
    const RuleRow& row = kRows[i];
    e.index = i;
    e.identifier = row.identifier;
    e.severity = row.severity;
    e.repeat = (std::string_view(row.identifier) == "CRC_60_31") ? 1 : 0;
    e.message = row.message;
    e.category = kCategories[row.category];
    e.analyser = row.analyser;
  }
  for (const DefaultParam& d : kDefaultParams) {
    for (RuleEntry& e : c.entries) {
      if (std::string_view(e.identifier) == d.identifier) {
        e.default_param = d.param;
        e.param_function = d.function;
      }
    }
  }
  for (int b = 0; b < 256; ++b) c.confusion[std::size_t(b)] = (unsigned char)b;
  return c;
}

Catalogue& catalogue() {
  static Catalogue c = make_catalogue();
  return c;
}

char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
bool digit(char c) { return c >= '0' && c <= '9'; }

std::string param_text(const RuleEntry& e, std::string_view text) {
  return e.param_function ? e.param_function(text) : std::string(text);
}

std::string_view base_name(std::string_view path) {
  std::size_t cut = path.rfind('/');
  if (cut == std::string_view::npos) cut = path.rfind('\\');
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

}  // namespace

const char* rule_severity_name(int severity) {
  switch (severity) {
    case 0: return "Info";
    case 1: return "Warning";
    case 2: return "Error";
    default: return "";
  }
}

void rule_catalogue_reset() { catalogue() = make_catalogue(); }

RuleEntry* rule_entry(int index) {
  if (index < 0 || index >= RULE_COUNT) return nullptr;
  return &catalogue().entries[std::size_t(index)];
}

std::string rule_message(int index) {
  const RuleEntry* e = rule_entry(index);
  return e ? e->message : "??text not found??";
}

std::string rule_param(int index) {
  const RuleEntry* e = rule_entry(index);
  return (e && e->param) ? *e->param : "param not found??";
}

std::string rule_label(int index) {
  const RuleEntry* e = rule_entry(index);
  if (!e) return "UNDEFINED";
  return e->label ? *e->label : e->identifier;
}

std::string rule_category(int index) {
  const RuleEntry* e = rule_entry(index);
  return e ? e->category : std::string();
}

int rule_severity(int index) {
  const RuleEntry* e = rule_entry(index);
  return e ? e->severity : 0;
}

int rule_repeat(int index) {
  const RuleEntry* e = rule_entry(index);
  return e ? e->repeat : 0;
}

RuleEntry* rule_count_hit(int index) {
  RuleEntry* e = rule_entry(index);
  if (e) ++e->hits;
  return e;
}

int rule_name_compare(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  for (;;) {
    const char ca = i < a.size() ? a[i] : '\0';
    const char cb = j < b.size() ? b[j] : '\0';
    if (digit(ca) && digit(cb)) {
      // Whole numbers compare by value, so "CRC_90_10" comes before
      // "CRC_100_10" and "CRC_120_010" equals "CRC_120_10".
      while (i < a.size() && a[i] == '0') ++i;
      while (j < b.size() && b[j] == '0') ++j;
      std::size_t ei = i, ej = j;
      while (ei < a.size() && digit(a[ei])) ++ei;
      while (ej < b.size() && digit(b[ej])) ++ej;
      if (ei - i != ej - j) return (ei - i) < (ej - j) ? -1 : 1;
      const int c = a.substr(i, ei - i).compare(b.substr(j, ej - j));
      if (c != 0) return c < 0 ? -1 : 1;
      i = ei;
      j = ej;
      continue;
    }
    if (upper(ca) != upper(cb)) return (unsigned char)upper(ca) < (unsigned char)upper(cb) ? -1 : 1;
    if (ca == '\0') return 0;
    ++i;
    ++j;
  }
}

RuleEntry* rule_find(std::string_view identifier) {
  int low = 0, high = RULE_COUNT - 1;
  while (low <= high) {
    const int mid = (low + high) / 2;
    RuleEntry& e = catalogue().entries[std::size_t(mid)];
    const int c = rule_name_compare(identifier, e.identifier);
    if (c == 0) return &e;
    if (c < 0)
      high = mid - 1;
    else
      low = mid + 1;
  }
  return nullptr;
}

RuleEntry* rule_find_name_or_label(std::string_view text) {
  for (RuleEntry& e : catalogue().entries) {
    if (rule_name_compare(text, e.identifier) == 0) return &e;
    if (e.label && rule_name_compare(text, *e.label) == 0) return &e;
  }
  return nullptr;
}

void rule_configure(std::string_view identifier, std::string_view label, std::string_view message,
                    std::string_view param, int severity, int repeat, std::string_view category,
                    void (*out)(const std::string&)) {
  RuleEntry* e = rule_find(identifier);
  if (e && !e->configured) {
    e->configured = 1;
    e->repeat = repeat;
    e->severity = severity;
    e->label = std::string(label);
    if (!param.empty()) e->param = param_text(*e, param);
    e->message = std::string(message);
    e->category = std::string(category);
    return;
  }
  std::string block = e ? "rule already set name:  " : "rule not found name:  ";
  block += std::string(identifier) + "\n     label: " + std::string(label) + "\n     errmsg:" +
           std::string(message) + "\n     param: " + std::string(param) +
           "\n     severity:  " + std::to_string(severity) + "\n     repeat:   " +
           std::to_string(repeat) + "\n";
  if (out) out(block);
}

void rule_apply_default_params() {
  auto& entries = catalogue().entries;
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    if (it->default_param && !it->param) it->param = param_text(*it, it->default_param);
}

int rule_param_lists_name(std::string_view name, int index) {
  const RuleEntry* e = rule_entry(index);
  if (!e || !e->param) return 0;
  const std::string wanted = "," + std::string(name) + ",";
  return e->param->find(wanted) != std::string::npos ? 1 : 0;
}

int rule_param_lists_file(std::string_view path, int index) {
  return rule_param_lists_name(base_name(path), index);
}

std::string memolistecsv(std::string_view param) {
  std::string out = ",";
  for (char c : param)
    if (c != ' ' && c != '\t') out += c;
  out += ',';
  return out;
}

std::string define_linknamelength(std::string_view param) {
  const std::string text(param);
  catalogue().link_name_length = std::atoi(text.c_str());
  return text;
}

std::string define_ambigus_char_set(std::string_view param) {
  auto& table = catalogue().confusion;
  table.fill(0);
  std::size_t start = 0;
  while (start <= param.size()) {
    std::size_t end = param.find(',', start);
    if (end == std::string_view::npos) end = param.size();
    const std::string_view group = param.substr(start, end - start);
    for (char c : group) {
      unsigned char& slot = table[(unsigned char)c];
      if (slot == 0) slot = (unsigned char)group.front();
    }
    start = end + 1;
  }
  for (int b = 0; b < 256; ++b)
    if (table[std::size_t(b)] == 0) table[std::size_t(b)] = (unsigned char)b;
  return std::string(param);
}

int rule_link_name_length() { return catalogue().link_name_length; }

const std::array<unsigned char, 256>& rule_confusion_table() { return catalogue().confusion; }

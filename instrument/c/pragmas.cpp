// Instrumentation pragmas of preprocessed C and the lists they fill.
#include "instrument/c/pragmas.h"
#include "foundation/run_state.h"

#include "instrument/c/alpha.h"
#include "instrument/c/lexer.h"
#include "instrument/c/messages.h"
#include "instrument/c/paths.h"
#include "instrument/c/pragma_rules.h"

#include <QString>

#include <cstring>
#include <optional>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane C instrumentor pragmas 7.0.0.1";

std::vector<std::pair<alpha*, int>> g_codes;
std::vector<AcceptUptoEntry> g_uptos;
const AcceptUptoEntry* g_upto_current = nullptr;
std::vector<std::pair<std::string, std::string>> g_pragma_substs;
std::vector<std::pair<std::string, std::string>> g_directive_substs;
std::vector<std::pair<std::string, std::string>> g_return_types;
std::map<alpha*, alpha*> g_prefix_calls;
NothingBeforeMark g_nothing_before{};
bool g_ms_asm = false;
InsertionPointSink g_insertion_sink = nullptr;
counted_list** g_noinstr_dirs = nullptr;

// Offset of the '#' in the directive line being scanned, and the nesting of substitutions.
std::size_t g_hash_offset = 0;
int g_subst_depth = 0;
// Where the analysis was stopped, for the message at the end of the input.
std::string g_stop_reference;
[[maybe_unused]] const int run_state_kept =
    run_state(g_codes, g_uptos, g_upto_current, g_pragma_substs, g_directive_substs, g_return_types, g_prefix_calls,
              g_nothing_before, g_ms_asm, g_insertion_sink, g_noinstr_dirs, g_hash_offset, g_subst_depth,
              g_stop_reference);

QString qs(std::string_view s) {
  return QString::fromLocal8Bit(s.data(), static_cast<qsizetype>(s.size()));
}

std::string reference() {
  return lex_reference(lex_directive_line());
}

void warn_ref(const char* text) {
  msg_warning(tr_text("User Warning", text).arg(qs(reference())));
}

void warn_ref2(const char* text, std::string_view what) {
  msg_warning(tr_text("User Warning", text).arg(qs(what), qs(reference())));
}

// The quoted strings of a line, in order; their characters are kept as written.
std::vector<std::string> quoted_items(std::string_view line) {
  std::vector<std::string> items;
  std::size_t i = 0;
  while ((i = line.find('"', i)) != std::string_view::npos) {
    std::size_t j = i + 1;
    while (j < line.size() && line[j] != '"') j += (line[j] == '\\' && j + 1 < line.size()) ? 2 : 1;
    if (j >= line.size()) break;
    items.emplace_back(line.substr(i + 1, j - i - 1));
    i = j + 1;
  }
  return items;
}

// The decimal numbers after the last quoted string of a line; nothing for a number beyond 32 bits.
std::vector<std::optional<uint32_t>> numbers_after_quotes(std::string_view line) {
  std::vector<std::optional<uint32_t>> numbers;
  std::size_t start = line.rfind('"');
  start = start == std::string_view::npos ? 0 : start + 1;
  for (std::size_t i = start; i < line.size();) {
    if (line[i] < '0' || line[i] > '9') {
      ++i;
      continue;
    }
    uint64_t value = 0;
    bool overflow = false;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
      value = value * 10 + static_cast<uint64_t>(line[i] - '0');
      if (value > 0xFFFFFFFFu) overflow = true;
    }
    numbers.push_back(overflow ? std::nullopt : std::optional<uint32_t>(static_cast<uint32_t>(value)));
  }
  return numbers;
}

// A directive line that cannot be read as its form (a part missing, a quote
// left open, a NUL byte inside) ends the run as input the tool cannot read.
void need(bool ok, const char* text) {
  if (!ok) msg_fatal_error(tr_text("Assertion", text) + QStringLiteral(" ") + qs(reference()));
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The identifier that follows `after` in the line (blanks skipped).
std::string_view word_after(std::string_view line, std::size_t after) {
  std::size_t i = after;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  std::size_t j = i;
  while (j < line.size() && (std::isalnum(static_cast<unsigned char>(line[j])) || line[j] == '_' || line[j] == '$')) ++j;
  return line.substr(i, j - i);
}

void set_reduce(alpha* word, uint32_t kind) {
  word->marks = (word->marks & ~static_cast<uint32_t>(MARK_REDUCE_MASK)) | kind;
}

int scan_substitution(const std::string& text) {
  if (g_subst_depth >= PRAGMA_SUBST_MAX_DEPTH) {
    msg_warning(tr_text("User Warning", "Pragma or directive substitutions nested more than %1 levels deep, substitution ignored : %2")
                    .arg(PRAGMA_SUBST_MAX_DEPTH)
                    .arg(qs(reference())));
    return 0;
  }
  ++g_subst_depth;
  int token = directive_line_scan(text);
  --g_subst_depth;
  return token;
}

void record_insertion_point(uint32_t end_column, uint32_t kind, uint32_t rel_column) {
  if (!g_insertion_sink) return;
  InsertionPoint point{lex_directive_phys_line(), end_column, kind, rel_column,
                       rel_column ? rel_column + 8 : 0, lex_file(), lex_dir(), lex_directive_line()};
  g_insertion_sink(point);
}

}  // namespace

int directive_line_scan(std::string_view line) {
  std::size_t hash = line.find('#');
  if (hash == std::string_view::npos)
    msg_fatal_error(tr_text("Fatal Error", "Cannot find '#' in %1").arg(qs(line)));
  std::string text(line.substr(hash));
  if (text.empty() || text.back() != '\n') text += '\n';
  std::size_t saved_offset = g_hash_offset;
  g_hash_offset = hash;
  int token = pragma_scan_text(text.data(), text.size());
  g_hash_offset = saved_offset;
  return token;
}

void accept_lists_init() {
  accept_lists_free();
}

void accept_lists_free() {
  g_codes.clear();
  g_uptos.clear();
  g_upto_current = nullptr;
  g_pragma_substs.clear();
  g_directive_substs.clear();
  g_return_types.clear();
  g_prefix_calls.clear();
  g_nothing_before = {};
  g_ms_asm = false;
}

void accept_code_add(alpha* word, int code) {
  g_codes.emplace_back(word, code);
}

int accept_code_of(alpha* word) {
  if (!word) msg_internal_error(tr_text("Assertion", "Attempt to find bad alpha"));
  for (auto it = g_codes.rbegin(); it != g_codes.rend(); ++it)
    if (it->first == word) return it->second;
  msg_internal_error(tr_text("Assertion", "Attempt to find unexisting pragma dravo accept ="));
}

void accept_upto_add(alpha* word, bool up) {
  g_uptos.push_back(AcceptUptoEntry{word, {}, up});
  g_upto_current = nullptr;
}

void accept_upto_add_code(int code) {
  if (!g_uptos.empty()) g_uptos.back().codes.push_back(code);
}

const AcceptUptoEntry& accept_upto_select(alpha* word) {
  if (!word) msg_internal_error(tr_text("Assertion", "Attempt to find bad alpha"));
  for (auto it = g_uptos.rbegin(); it != g_uptos.rend(); ++it)
    if (it->word == word) {
      g_upto_current = &*it;
      return *it;
    }
  msg_internal_error(tr_text("Assertion", "Attempt to find unexisting pragma dravo accept"));
}

bool accept_upto_has_code(int code) {
  if (!g_upto_current) return false;
  for (int c : g_upto_current->codes)
    if (c == code) return true;
  return false;
}

namespace {

const std::string* subst_find(const std::vector<std::pair<std::string, std::string>>& list, std::string_view name) {
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (it->first == name) return &it->second;
  return nullptr;
}

}  // namespace

void pragma_subst_add(const std::string& name, const std::string& text) {
  g_pragma_substs.emplace_back(name, text);
}

bool pragma_subst_any() {
  return !g_pragma_substs.empty();
}

const std::string* pragma_subst_find(std::string_view name) {
  return subst_find(g_pragma_substs, name);
}

void directive_subst_add(const std::string& name, const std::string& text) {
  g_directive_substs.emplace_back(name, text);
}

bool directive_subst_any() {
  return !g_directive_substs.empty();
}

const std::string* directive_subst_find(std::string_view name) {
  return subst_find(g_directive_substs, name);
}

void return_type_add(const std::string& name, const std::string& type) {
  g_return_types.emplace_back(name, type);
}

const char* return_type_find(std::string_view name) {
  const std::string* type = subst_find(g_return_types, name);
  return type ? type->c_str() : nullptr;
}

std::map<alpha*, alpha*>& prefix_call_map() {
  return g_prefix_calls;
}

const NothingBeforeMark& nothing_before_mark() {
  return g_nothing_before;
}

void nothing_before_clear() {
  g_nothing_before = {};
}

bool ms_asm_enabled() {
  return g_ms_asm;
}

void pragma_set_insertion_sink(InsertionPointSink sink) {
  g_insertion_sink = sink;
}

void pragma_set_noinstr_dirs(counted_list** list) {
  g_noinstr_dirs = list;
}

// ---- actions of the directive scanner ----

int pragma_rule_type_modifier(const char* line) {
  std::string_view text(line);
  std::size_t eq = text.find('=');
  std::string_view name = eq == std::string_view::npos ? std::string_view() : word_after(text, eq + 1);
  need(!name.empty(), "Pragma dravo type_modifier construct name not readable");
  alpha_intern(name)->marks |= MARK_TYPE_MODIFIER;
  return 0;
}

int pragma_rule_incl_std(const char* line) {
  std::string_view text(line);
  std::size_t eq = text.find('=');
  if (eq == std::string_view::npos) return 0;
  std::string_view rest = text.substr(eq + 1);
  while (!rest.empty()) {
    std::size_t comma = rest.find(',');
    std::string_view item = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    while (!item.empty() && std::strchr(" \t\r\n", item.front())) item.remove_prefix(1);
    while (!item.empty() && std::strchr(" \t\r\n", item.back())) item.remove_suffix(1);
    if (item.size() >= 2 && item.front() == '"' && item.back() == '"') item = item.substr(1, item.size() - 2);
    if (item.empty()) continue;
    std::string name(item);
    std::optional<std::string> expanded;
    path_expand_short_names(name.c_str(), &expanded);
    std::string key = path_normalize(expanded ? expanded->c_str() : name.c_str());
    alpha* dir = alpha_intern(std::string_view(key));
    if (!dir) continue;
    dir->marks |= MARK_EXCLUDED;
    if (g_noinstr_dirs) counted_list_add(g_noinstr_dirs, dir);
  }
  return 0;
}

int pragma_rule_stop_analyze() {
  if (lex_analysis_stopped()) {
    warn_ref("Analysis is already stopped : %1");
    return 0;
  }
  std::string stop_reference = reference();
  lex_set_analysis_stopped(true);
  for (;;) {
    int token = clex_next_token();
    if (token == 0) {
      msg_warning(tr_text("User Warning",
                          "End of file encountered but no #pragma dravo start_analyze; check #pragma dravo stop_analyze at %1")
                      .arg(qs(stop_reference)));
      lex_set_analysis_stopped(false);
      return 0;
    }
    if (!lex_analysis_stopped()) return token;
  }
}

int pragma_rule_start_analyze() {
  if (!lex_analysis_stopped())
    warn_ref("Analysis is already started : %1");
  else
    lex_set_analysis_stopped(false);
  return 0;
}

int pragma_rule_stop_instr() {
  if (lex_instr_stopped())
    warn_ref("Instrumentation is already stopped : %1");
  else
    lex_set_instr_stopped(true);
  return 0;
}

int pragma_rule_start_instr() {
  if (!lex_instr_stopped())
    warn_ref("Instrumentation is already running : %1");
  else
    lex_set_instr_stopped(false);
  return 0;
}

namespace {

int mark_named_functions(const char* line, uint32_t mark, const char* empty_text, const char* unreadable_text) {
  std::vector<std::string> names = quoted_items(line);
  need(!names.empty(), unreadable_text);
  for (const std::string& name : names) {
    if (name.empty()) {
      warn_ref(empty_text);
      continue;
    }
    alpha_intern(std::string_view(name))->marks |= mark;
  }
  return 0;
}

}  // namespace

int pragma_rule_exit_instr(const char* line) {
  return mark_named_functions(line, MARK_EXIT_INSTR, "Pragma dravo exit_instr function name is empty : %1",
                              "Exit instruction name not readable");
}

int pragma_rule_ex_call(const char* line) {
  return mark_named_functions(line, MARK_EXCLUDED_CALL, "Pragma dravo ex_call function name is empty : %1",
                              "Pragma dravo ex_call function name not readable");
}

int pragma_rule_prefix_call(const char* line) {
  std::vector<std::string> items = quoted_items(line);
  need(!items.empty(), "Cannot get prefix string in pragma dravo prefix_call");
  need(items.size() >= 2, "Cannot get identifier string in pragma dravo prefix_call");
  if (items[0].empty()) {
    warn_ref("Pragma dravo prefix_call prefix string is empty : %1");
    return 0;
  }
  alpha* prefix = alpha_intern(std::string_view(items[0]));
  for (std::size_t i = 1; i < items.size(); ++i) {
    if (items[i].empty()) {
      warn_ref("Pragma dravo prefix_call call identifier is empty : %1");
      break;
    }
    alpha* call = alpha_intern(std::string_view(items[i]));
    auto it = g_prefix_calls.find(call);
    if (it != g_prefix_calls.end() && it->second != prefix)
      msg_warning(tr_text("User Warning",
                          "%1 in pragma dravo prefix_call, the call identifier %2 is already to be prefixed by %3; "
                          "this prefix is no longer used: %4 will be used instead")
                      .arg(qs(reference()), qs(alpha_view(call)), qs(alpha_view(it->second)), qs(alpha_view(prefix))));
    g_prefix_calls[call] = prefix;
  }
  return 0;
}

namespace {

// The first quoted word of a pragma, interned; nullptr (after the warning) when it is empty.
alpha* pragma_word(const char* line, const char* unreadable, const char* empty_warning) {
  std::vector<std::string> items = quoted_items(line);
  need(!items.empty(), unreadable);
  if (items[0].empty()) {
    warn_ref(empty_warning);
    return nullptr;
  }
  return alpha_intern(std::string_view(items[0]));
}

// The code after the word of an accept or reduce pragma; nothing (after the warning) beyond 32 bits.
std::optional<int> pragma_code(const char* line, const char* unreadable) {
  auto numbers = numbers_after_quotes(line);
  need(!numbers.empty(), unreadable);
  if (!numbers[0]) {
    warn_ref("Pragma dravo accept = code value to large : %1");
    return std::nullopt;
  }
  return static_cast<int>(*numbers[0]);
}

}  // namespace

int pragma_rule_accept(const char* line) {
  if (alpha* word = pragma_word(line, "Pragma dravo accept string not readable", "Pragma dravo accept string is empty : %1"))
    word->marks |= MARK_ACCEPT;
  return 0;
}

int pragma_rule_accept_code(const char* line) {
  alpha* word = pragma_word(line, "Pragma dravo accept = string not readable", "Pragma dravo accept = string is empty : %1");
  if (!word) return 0;
  std::optional<int> code = pragma_code(line, "Pragma dravo accept = code value not readable");
  if (!code) return 0;
  word->marks |= MARK_ACCEPT_CODE;
  accept_code_add(word, *code);
  return 0;
}

int pragma_rule_accept_upto(const char* line, bool up) {
  alpha* word = pragma_word(line, "Pragma dravo accept [up] to string not readable",
                            "Pragma dravo accept [up] to string is empty : %1");
  if (!word) return 0;
  auto numbers = numbers_after_quotes(line);
  need(!numbers.empty(), "Pragma dravo accept [up] to code value not readable");
  word->marks |= MARK_ACCEPT_UPTO;
  accept_upto_add(word, up);
  // A code beyond 32 bits ends the list; the codes before it stay.
  for (const auto& number : numbers) {
    if (!number) {
      warn_ref("Pragma dravo accept = code value to large : %1");
      break;
    }
    accept_upto_add_code(static_cast<int>(*number));
  }
  return 0;
}

int pragma_rule_reduce(const char* line, unsigned kind) {
  if (alpha* word = pragma_word(line, "Pragma reduce string not readable", "Pragma dravo reduce string is empty : %1"))
    set_reduce(word, kind);
  return 0;
}

int pragma_rule_reduce_code(const char* line) {
  alpha* word = pragma_word(line, "Pragma reduce string not readable", "Pragma dravo reduce string is empty : %1");
  if (!word) return 0;
  std::optional<int> code = pragma_code(line, "Pragma dravo reduce to code value not readable");
  if (!code) return 0;
  set_reduce(word, MARK_REDUCE_CODE);
  accept_code_add(word, *code);
  return 0;
}

int pragma_rule_fctreduce(const char* line) {
  if (alpha* word = pragma_word(line, "Pragma fctreduce string not readable", "Pragma dravo fctreduce string is empty : %1"))
    word->marks |= MARK_FCTREDUCE;
  return 0;
}

int pragma_rule_nothing_before() {
  g_nothing_before = NothingBeforeMark{true, lex_directive_phys_line() + 1, 1, lex_file(), lex_dir(), lex_line()};
  return 0;
}

int pragma_rule_substitution(const char* line, bool pragma) {
  std::vector<std::string> items = quoted_items(line);
  need(!items.empty(), pragma ? "Cannot get identifier string in pragma dravo pragma"
                              : "Cannot get identifier string in pragma dravo directive");
  need(items.size() >= 2, pragma ? "Cannot get replacement string in pragma dravo pragma"
                                 : "Cannot get replacement string in pragma dravo directive");
  if (items[0].empty()) {
    warn_ref(pragma ? "Pragma dravo pragma ident is empty : %1" : "Pragma dravo directive ident is empty : %1");
    return 0;
  }
  if (items[1].empty()) {
    warn_ref(pragma ? "Pragma dravo pragma replacement text is empty : %1"
                    : "Pragma dravo directive replacement text is empty : %1");
    return 0;
  }
  if (pragma)
    pragma_subst_add(lower(items[0]), items[1] + "\n");
  else
    directive_subst_add(lower(items[0]), items[1] + "\n");
  return 0;
}

int pragma_rule_return_type(const char* line) {
  std::vector<std::string> items = quoted_items(line);
  need(items.size() >= 2, "Cannot get identifier string in pragma dravo return_type");
  if (items[0].empty()) {
    warn_ref("Pragma dravo return_type ident is empty : %1");
    return 0;
  }
  if (items[1].empty()) {
    warn_ref("Pragma dravo return_type identifier return_type is empty : %1");
    return 0;
  }
  alpha_intern(std::string_view(items[0]))->marks |= MARK_RETURN_TYPE;
  return_type_add(items[0], items[1]);
  return 0;
}

int pragma_rule_special_extension(const char* line) {
  std::vector<std::string> items = quoted_items(line);
  need(!items.empty(), "No string found in PragmaSpecialExtension()");
  const std::string& text = items[0];
  if (text.rfind("microsoft#", 0) == 0) {
    std::string feature = text.substr(10);
    if (feature == "_asm") {
      alpha_intern("_asm")->marks |= MARK_SPECIAL_EXTENSION;
      alpha_intern("__asm")->marks |= MARK_SPECIAL_EXTENSION;
      g_ms_asm = true;
    } else if (feature == "seh") {
      alpha* w = alpha_intern("__try");
      w->marks |= MARK_ACCEPT_CODE;
      accept_code_add(w, TRY);
      w = alpha_intern("__except");
      set_reduce(w, MARK_REDUCE_CODE);
      accept_code_add(w, EXCEPT);
      w = alpha_intern("__finally");
      w->marks |= MARK_ACCEPT_CODE;
      accept_code_add(w, FINALLY);
      w = alpha_intern("__leave");
      w->marks |= MARK_ACCEPT_CODE;
      accept_code_add(w, LEAVE);
    } else {
      warn_ref2("Unknown microsoft extension : %1 at %2", feature);
    }
  } else if (text.rfind("gnu#", 0) == 0) {
    std::string feature = text.substr(4);
    if (feature == "__extension__")
      alpha_intern("__extension__")->marks |= MARK_SPECIAL_EXTENSION | 0x100;
    else
      warn_ref2("Unknown gnu extension : %1 at %2", feature);
  } else {
    warn_ref2("Unknown special extension : %1 at %2", text);
  }
  return 0;
}

int pragma_rule_no_interpret() {
  lex_set_no_interpret();
  return 0;
}

int pragma_rule_call_place(const char* line) {
  std::string_view text(line);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  record_insertion_point(static_cast<uint32_t>(g_hash_offset + text.size()), 32, 0);
  return 0;
}

int pragma_rule_insert(const char* line) {
  std::string_view text(line);
  std::size_t dravo = text.find("dravo");
  std::size_t at = text.find("insert", dravo);
  need(at != std::string_view::npos, "Bad pragma dravo (dv[ctpq]_)?insert in PragmaDvxInsert()");
  uint32_t kind = 30;
  char before = at > 0 ? text[at - 1] : '\0';
  if (before == '_' && at >= 4) {
    switch (text[at - 2]) {
      case 'c': kind = 2; break;
      case 't': kind = 4; break;
      case 'p': kind = 8; break;
      case 'q': kind = 16; break;
      default: need(false, "Bad pragma dravo (dv[ctpq]_)?insert in PragmaDvxInsert()");
    }
  } else {
    need(before == ' ' || before == '\t', "Bad pragma dravo (dv[ctpq]_)?insert in PragmaDvxInsert()");
  }
  std::size_t after = at + 6;
  std::size_t marker = text.find("@RELFLINE", after);
  uint32_t rel_column = marker == std::string_view::npos ? 0 : static_cast<uint32_t>(g_hash_offset + marker + 1);
  record_insertion_point(static_cast<uint32_t>(g_hash_offset + after), kind, rel_column);
  return 0;
}

int pragma_rule_unknown(const char* line) {
  std::string_view text(line);
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  warn_ref2("Unknown dravo pragma: %1 at %2", text);
  return 0;
}

int pragma_rule_other_pragma(const char* line) {
  if (!pragma_subst_any()) return 0;
  std::string_view text(line);
  std::size_t at = text.find("pragma");
  need(at != std::string_view::npos, "Cannot read \"pragma\" in pragma");
  std::string_view word = word_after(text, at + 6);
  need(!word.empty(), "Cannot get identifier in pragma");
  const std::string* replacement = pragma_subst_find(lower(word));
  return replacement ? scan_substitution(*replacement) : 0;
}

int pragma_rule_other_directive(const char* line) {
  if (!directive_subst_any()) return 0;
  std::string_view word = word_after(line, 1);
  const std::string* replacement = directive_subst_find(lower(word));
  return replacement ? scan_substitution(*replacement) : 0;
}

int pragma_rule_line_marker(const char* line) {
  line_marker(line);
  return 0;
}

int pragma_rule_file_marker(const char* line) {
  file_marker(line);
  return 0;
}

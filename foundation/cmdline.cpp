// Command-line decoder. This one source gives both builds: the full build
// (three spellings, "/" options, %NAME% references) and, compiled with
// DV_CMD_SINGLE_SPELLING, the single-spelling build.
#include "foundation/cmdline.h"

#include "foundation/messages.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

#ifdef DV_CMD_SINGLE_SPELLING
constexpr int kSpellings = 1;
constexpr int kCurrent = 0;
constexpr bool kFullBuild = false;
constexpr const char* kJoinWord[kSpellings] = {"and"};
#else
constexpr int kSpellings = 3;
constexpr int kCurrent = 2;
constexpr bool kFullBuild = true;
constexpr const char* kJoinWord[kSpellings] = {"et", "et", "and"};
#endif

// DV_CMD_NO_ENV_REFERENCES: a build that takes every argument word as it
// stands, without replacing $NAME references.
#ifdef DV_CMD_NO_ENV_REFERENCES
constexpr bool kEnvReferences = false;
#else
constexpr bool kEnvReferences = true;
#endif

// The decoder's texts, kept in English and translated when printed.
enum CmdError {
  ErrValueTooSmall = 0, ErrValueTooLarge = 1, ErrLengthTooSmall = 2, ErrLengthTooLarge = 3,
  ErrTooManyArguments = 4, ErrListForbiddenArgument = 5, ErrUnknownOption = 6,
  ErrInvalidCharacter = 7, ErrOptionTwice = 8, ErrMandatoryArgument = 9, ErrNoArgument = 10,
  ErrListForbiddenOption = 11, ErrArgumentMissing = 12, ErrAmbiguousOption = 13,
  ErrUnknownValue = 14, ErrAmbiguousValue = 15, ErrIllegalCombination = 16,
  ErrFileNotFound = 17, TextNoMemory = 18, TextBanner = 19, ErrBadOptionName = 20,
  ErrNotANumber = 21
};

const char* const kTexts[] = {
    "Arg value too small,",
    "Arg value too large,",
    "Arg length too small,",
    "Arg length too large,",
    "Too many arguments invalid argument,",
    "List forbidden invalid argument,",
    "Unknown option,",
    "Invalid character following option,",
    "An option can't be used twice,",
    "Mandatory argument for this option,",
    "No argument for this option,",
    "List forbidden invalid option,",
    "Argument missing,",
    "Ambiguous option,",
    "Unknown value of option,",
    "Ambiguous value of option,",
    "Illegal combination of command elements,",
    "File not found",
    "Command analysis: No memory left",
    "Command analysis",
    "Internal error, bad option name",
    "Not a number,",
};

CmdDescription g_empty_description;

struct DecoderState {
  CmdDescription* desc = &g_empty_description;
  std::vector<void*> blocks;     // everything allocated, freed by cmd_free_all
  std::vector<char*> arguments;  // the vector being rebuilt
};

DecoderState& state() {
  static DecoderState s;
  return s;
}

CmdDescription& desc() { return *state().desc; }

QString tr(const char* context, const char* text) {
  return QCoreApplication::translate(context, text);
}

// --------------------------------------------------------------- messages

void report_error(const char* message, const char* parameter, const QString* usage) {
  QString line = cmd_banner(TextBanner) + QStringLiteral(" : ") + tr("CAB", message);
  if (parameter) line += u' ' + tr("Command-line", parameter);
  if (usage) line += *usage;
  line += u'\n';
  msg_print_qstring(line, stderr);
}

void error_by_number(int n, const char* parameter) {
  const char* usage_text = desc().usage[kCurrent];
  QString usage = tr("Command-line", usage_text ? usage_text : "");
  static const QRegularExpression hidden_xt(QStringLiteral("\t\\[-XT.*\n"));
  usage.remove(hidden_xt);
  report_error(kTexts[n], parameter, &usage);
}

void report_no_memory() { msg_print_qstring(cmd_banner(TextNoMemory), stderr); }

// ------------------------------------------------------ allocation list

void* cmd_alloc(std::size_t n) {
  if (n == 0) return nullptr;
  void* p = std::malloc(n);
  if (!p) {
    report_no_memory();
    return nullptr;
  }
  state().blocks.push_back(p);
  return p;
}

char* copy_text(const char* text, std::size_t length) {
  char* p = static_cast<char*>(cmd_alloc(length + 1));
  if (!p) return nullptr;
  std::memcpy(p, text, length);
  p[length] = '\0';
  return p;
}

CmdValue* new_value() {
  void* p = cmd_alloc(sizeof(CmdValue));
  return p ? new (p) CmdValue : nullptr;
}

// ----------------------------------------------------------- matching

bool same_letter(char a, char b) {
  auto up = [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; };
  return up(a) == up(b);
}

// Length of `word` matching the start of `name`, ignoring letter case: the
// name's length when the whole name matched; otherwise the count when the
// word ends there (or reaches the value separator), else 0.
int match_prefix(const char* word, const char* name) {
  int k = 0;
  while (word[k] && name[k] && same_letter(word[k], name[k])) ++k;
  if (!name[k]) return k;
  if (!word[k] || word[k] == desc().value_separator) return k;
  return 0;
}

const char* name_of(const CmdNames& names, int spelling) {
  const char* n = names[std::size_t(spelling)];
  return (n && *n) ? n : nullptr;
}

const char* current_name(const CmdNames& names) {
  const char* n = name_of(names, kCurrent);
  return n ? n : "";
}

// The first occurrence of `c` at a position from 1 on that does not
// follow a backslash.
const char* find_unescaped(const char* text, char c) {
  if (!*text) return nullptr;
  for (const char* p = text + 1; *p; ++p)
    if (*p == c && p[-1] != '\\') return p;
  return nullptr;
}

// On this platform "/" also starts absolute paths: a word is taken as a
// "/" option only when it names no existing file and its name part (up to
// the value separator) holds no further "/".
bool is_slash_option(const char* word) {
  if (!kFullBuild || word[0] != '/') return false;
  const char* end = std::strchr(word, desc().value_separator);
  const std::size_t name_len = end ? std::size_t(end - word) : std::strlen(word);
  if (std::memchr(word + 1, '/', name_len - 1)) return false;
  struct stat st {};
  return ::stat(word, &st) != 0;
}

bool is_option_word(const char* word) {
  return word[0] == desc().option_char || is_slash_option(word);
}

// -------------------------------------------------------------- values

// Reads a whole decimal integer (blanks around it allowed); false for
// anything else, so that "abc" or "12x" is not taken as a number.
bool read_integer(const char* text, long long& value) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (*p < '0' || *p > '9') return false;
  long long v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + (*p - '0');
    if (v > (1LL << 40)) v = 1LL << 40;  // far beyond any bound; keeps its side
  }
  while (*p == ' ' || *p == '\t') ++p;
  if (*p) return false;
  value = negative ? -v : v;
  return true;
}

// Checks a length or a value against the descriptor's bounds, printing
// `too_small` or `too_large` with the text when it falls outside.
bool within_bounds(const CmdParameter& descriptor, long long v, int too_small, int too_large,
                   const char* text) {
  if (v < descriptor.minimum || v > descriptor.maximum) {
    error_by_number(v < descriptor.minimum ? too_small : too_large, text);
    return false;
  }
  return true;
}

int match_keyword_value(std::span<CmdKeyword> keywords, CmdValue& node) {
  CmdKeyword* best = nullptr;
  bool ambiguous = false;
  int best_len = 0;
  for (int s = 0; s < kSpellings; ++s) {
    for (CmdKeyword& k : keywords) {
      const char* name = name_of(k.names, s);
      if (!name) continue;
      const int m = match_prefix(node.text, name);
      if (m == int(std::strlen(name))) {
        best = &k;
        ambiguous = false;
        goto chosen;
      }
      if (m > 0 && m == best_len && best != &k) ambiguous = true;
      if (m > best_len) {
        best = &k;
        best_len = m;
        ambiguous = false;
      }
    }
  }
  if (best_len == 0) {
    error_by_number(ErrUnknownValue, node.text);
    return -1;
  }
  if (ambiguous) {
    error_by_number(ErrAmbiguousValue, node.text);
    return -1;
  }
chosen:
  node.text = current_name(best->names);
  best->chosen = 1;
  return 0;
}

void append_value(CmdParameter& descriptor, CmdValue* node) {
  CmdValue** tail = &descriptor.values;
  while (*tail) tail = &(*tail)->next;
  *tail = node;
}

// Splits `text` at unescaped list separators and appends the converted
// pieces to the descriptor's values; false when a conversion failed.
bool add_values(CmdParameter& descriptor, char* text, std::span<CmdKeyword> keywords) {
  while (*text) {
    char* cut = const_cast<char*>(find_unescaped(text, desc().list_separator));
    char* next = text + std::strlen(text);
    if (cut) {
      *cut = '\0';
      next = cut + 1;
    }
    CmdValue* node = cmd_convert_value(descriptor, text, keywords);
    if (!node) return false;
    append_value(descriptor, node);
    text = next;
  }
  return true;
}

// ------------------------------------------------------------- options

int decode_option(char* text) {
  CmdOption* best = nullptr;
  bool ambiguous = false;
  int best_len = 0;
  int sign = 0;
  auto consider = [&](CmdOption* o, const char* name, int as) -> bool {
    int m = match_prefix(text, name);
    const int len = int(std::strlen(name));
    if (m == len && text[m] != '\0' && text[m] != desc().value_separator) m = 0;
    if (m == len) {
      best = o;
      best_len = m;
      sign = as;
      ambiguous = false;
      return true;
    }
    if (m > 0 && m == best_len && best != o) ambiguous = true;
    if (m > best_len) {
      best = o;
      best_len = m;
      sign = as;
      ambiguous = false;
    }
    return false;
  };
  for (int s = 0; s < kSpellings; ++s) {
    for (CmdOption* o : desc().options) {
      const char* name = name_of(o->names, s);
      if (!name) continue;
      if (consider(o, name, +1)) goto found;
      if (o->no_allowed && consider(o, (std::string("no") + name).c_str(), -1)) goto found;
    }
  }
  if (best_len == 0) {
    error_by_number(ErrUnknownOption, text);
    return -1;
  }
  if (ambiguous) {
    error_by_number(ErrAmbiguousOption, text);
    return -1;
  }
found : {
  const char after = text[best_len];
  const bool has_separator = after == desc().value_separator;
  if (after != '\0' && !has_separator) {
    error_by_number(ErrInvalidCharacter, text);
    return -1;
  }
  if (best->state != 0 && !(best->value && best->value->list == 'Y')) {
    error_by_number(ErrOptionTwice, text);
    return -1;
  }
  best->state = sign;
  if (best->value_required && !(has_separator && text[best_len + 1] != '\0')) {
    error_by_number(ErrMandatoryArgument, text);
    return -1;
  }
  if (!best->value && has_separator) {
    error_by_number(ErrNoArgument, text);
    return -1;
  }
  if (!has_separator) return 1;
  // Errors below print the option word, so convert a copy of the value.
  char* value = copy_text(text + best_len + 1, std::strlen(text + best_len + 1));
  if (!value) return -1;
  if (find_unescaped(value, desc().list_separator) && best->value->list != 'Y') {
    error_by_number(ErrListForbiddenOption, text);
    return -1;
  }
  return add_values(*best->value, value, best->keywords) ? 1 : -1;
}
}

int decode_parameter(char* word, int n) {
  auto& params = desc().parameters;
  const std::size_t index = n <= 1 ? 0 : std::size_t(n - 1);
  if (index >= params.size()) return -2;
  CmdParameter& p = *params[index];
  if (find_unescaped(word, desc().list_separator) && p.list != 'Y') {
    error_by_number(ErrListForbiddenArgument, word);
    return -1;
  }
  if (p.values && p.list != 'Y') {
    error_by_number(ErrTooManyArguments, word);
    return -1;
  }
  char* text = copy_text(word, std::strlen(word));
  if (!text) return -1;
  return add_values(p, text, {}) ? 0 : -1;
}

void apply_defaults() {
  for (CmdOption* o : desc().options) {
    if (o->default_on && o->state == 0) o->state = 1;
    if (!o->default_on && o->state == 0 && o->no_allowed) o->state = -1;
    const std::size_t k = std::size_t(o->default_keyword);
    if (o->keywords.empty() || k == 0 || k > o->keywords.size() || !o->value) continue;
    bool any_chosen = false;
    for (const CmdKeyword& kw : o->keywords) any_chosen = any_chosen || kw.chosen;
    if (any_chosen) continue;
    CmdValue* node = cmd_convert_value(*o->value, current_name(o->keywords[k - 1].names),
                                       std::span<CmdKeyword>(o->keywords).subspan(k - 1));
    if (node) o->value->values = node;
  }
}

const char* element_name(int kind, const void* element) {
  switch (kind < 0 ? -kind : kind) {
    case CMD_KEYWORD: return current_name(static_cast<const CmdKeyword*>(element)->names);
    case CMD_PARAMETER: return current_name(static_cast<const CmdParameter*>(element)->names);
    default: return current_name(static_cast<const CmdOption*>(element)->names);
  }
}

bool element_holds(int kind, const void* element) {
  if (!element) return false;
  bool holds;
  switch (kind < 0 ? -kind : kind) {
    case CMD_KEYWORD: holds = static_cast<const CmdKeyword*>(element)->chosen != 0; break;
    case CMD_PARAMETER: holds = static_cast<const CmdParameter*>(element)->values != nullptr; break;
    default: holds = static_cast<const CmdOption*>(element)->state == 1; break;
  }
  return kind < 0 ? !holds : holds;
}

int check_rules() {
  for (const CmdExclusionRule& r : desc().rules) {
    if (element_holds(r.kind1, r.element1) && element_holds(r.kind2, r.element2)) {
      const std::string text = std::string(element_name(r.kind1, r.element1)) + ' ' +
                               kJoinWord[kCurrent] + ' ' + element_name(r.kind2, r.element2);
      error_by_number(ErrIllegalCombination, text.c_str());
      return 1;
    }
  }
  return 0;
}

// ------------------------------------------------- rebuilding argv

// Expands $NAME (and %NAME% in the full build) references, unless the
// build takes words as they stand, and appends the word to the vector
// being rebuilt.
int append_argument(const char* word) {
  std::string out;
  const std::size_t n = std::strlen(word);
  for (std::size_t i = 0; i < n;) {
    const char c = word[i];
    if (kEnvReferences && c == '$') {
      std::size_t j = i + 1;
      while (j < n && (std::isalnum(static_cast<unsigned char>(word[j])) || word[j] == '_')) ++j;
      const std::string name(word + i + 1, j - i - 1);
      const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
      out += value ? std::string(value) : std::string(word + i, j - i);
      i = j;
      continue;
    }
    if (kFullBuild && c == '%') {
      const char* close = std::strchr(word + i + 1, '%');
      if (!close) {
        out += c;
        ++i;
        continue;
      }
      const std::size_t k = std::size_t(close - word);
      const std::string name(word + i + 1, k - i - 1);
      const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
      out += value ? std::string(value) : std::string(word + i, k - i + 1);
      i = k + 1;
      continue;
    }
    out += c;
    ++i;
  }
  char* copy = copy_text(out.data(), out.size());
  if (!copy) return -1;
  state().arguments.push_back(copy);
  return 0;
}

int read_response_file(const char* name) {
  FILE* f = std::fopen(name, "r");
  if (!f) {
    error_by_number(ErrFileNotFound, name);
    return -1;
  }
  std::string word;
  bool quoted = false, comment = false, line_start = true;
  int result = 0;
  auto flush = [&] {
    if (!word.empty() && append_argument(word.c_str()) != 0) result = -1;
    word.clear();
  };
  for (int c; result == 0 && (c = std::getc(f)) != EOF;) {
    if (c == '\n') {
      comment = false;
      line_start = true;
      if (quoted)
        word += char(c);
      else
        flush();
      continue;
    }
    if (comment) continue;
    if (line_start) {
      if (c == '#') {
        comment = true;
        continue;
      }
      if (c != ' ' && c != '\t') line_start = false;
    }
    if (c == ' ' || c == '\t' || c == '\r') {
      if (quoted)
        word += char(c);
      else
        flush();
      continue;
    }
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if (c == '\\') {
      const int d = std::getc(f);
      if (d == EOF) break;
      // A backslash at a line end joins the next line to the word.
      if (d == '\r' || d == '\n') continue;
      word += '\\';
      word += char(d);
      continue;
    }
    word += char(c);
  }
  if (result == 0) flush();
  std::fclose(f);
  return result;
}

// "-OPTION=<file>" in any case of the letters: the file name, else null.
const char* option_file(const char* word) {
  if (!is_option_word(word)) return nullptr;
  static const char kWord[] = "OPTION";
  for (int i = 0; kWord[i]; ++i)
    if (!same_letter(word[1 + i], kWord[i])) return nullptr;
  return word[7] == desc().value_separator ? word + 8 : nullptr;
}

}  // namespace

// --------------------------------------------------------------- public

void cmd_set_description(CmdDescription& description) { state().desc = &description; }

int cmd_current_spelling() { return kCurrent; }

void cmd_error_by_number(int number, const char* argument) {
  if (number >= 0 && number < int(std::size(kTexts))) error_by_number(number, argument);
}

QString cmd_banner(int text_number) {
  const QString text = tr("CAB", kTexts[text_number]);
  if (desc().bare_brand)
    return QStringLiteral("%1 %2 %3").arg(tr("CAB", "Halcyra(R)"), QString(), text);
  return QStringLiteral("%1 %2").arg(tr("CAB", "Halcyra(R) Kolvane"), text);
}

CmdValue* cmd_convert_value(CmdParameter& descriptor, const char* text,
                            std::span<CmdKeyword> keywords) {
  CmdValue* node = new_value();
  if (!node) return nullptr;
  if (descriptor.kind == 'C') {
    const auto length = static_cast<long long>(std::strlen(text));
    if (!within_bounds(descriptor, length, ErrLengthTooSmall, ErrLengthTooLarge, text))
      return nullptr;
    char* value = copy_text(text, std::strlen(text));
    if (!value) return nullptr;
    // A backslash keeps a list separator in the value and goes.
    char* out = value;
    for (const char* p = value; *p; ++p)
      if (!(*p == '\\' && p[1] == desc().list_separator)) *out++ = *p;
    *out = '\0';
    node->text = value;
    if (!keywords.empty() && match_keyword_value(keywords, *node) != 0) return nullptr;
    return node;
  }
  long long number = 0;
  if (!read_integer(text, number)) {
    error_by_number(ErrNotANumber, text);
    return nullptr;
  }
  if (!within_bounds(descriptor, number, ErrValueTooSmall, ErrValueTooLarge, text)) return nullptr;
  node->number = int(number);
  node->text = copy_text(text, std::strlen(text));
  return node;
}

int cmd_expand_response_files(int& argc, char**& argv) {
  DecoderState& s = state();
  s.arguments.clear();
  if (argc > 0 && append_argument(argv[0]) != 0) return -1;
  for (int i = 1; i < argc; ++i) {
    const char* word = argv[i];
    const char* file = word[0] == '@' ? word + 1 : option_file(word);
    const int r = file ? read_response_file(file) : append_argument(word);
    if (r != 0) return -1;
  }
  char** vector = static_cast<char**>(cmd_alloc((s.arguments.size() + 1) * sizeof(char*)));
  if (!vector) return -1;
  std::copy(s.arguments.begin(), s.arguments.end(), vector);
  vector[s.arguments.size()] = nullptr;
  argc = int(s.arguments.size());
  argv = vector;
  s.arguments.clear();
  return 0;
}

int cmd_decode_arguments(int argc, const char* const* argv) {
  int filled = 0;
  for (int i = 1; i < argc; ++i) {
    char* word = copy_text(argv[i], std::strlen(argv[i]));
    if (!word) return -1;
    if (is_option_word(word)) {
      if (decode_option(word + 1) < 0) return -1;
      continue;
    }
    int r = decode_parameter(word, filled + 1);
    if (r == 0) {
      ++filled;
    } else if (r == -2) {
      // No parameter left: the word goes to the last one filled.
      r = decode_parameter(word, filled);
    }
    if (r == -1) return -1;
  }
  for (CmdParameter* p : desc().parameters) {
    if (!p->values && !p->optional) {
      error_by_number(ErrArgumentMissing, current_name(p->names));
      return -1;
    }
  }
  apply_defaults();
  if (desc().install_rules) desc().install_rules();
  return check_rules() ? -1 : 0;
}

CmdOption* cmd_find_option(const char* name) {
  for (CmdOption* o : desc().options) {
    const char* n = name_of(o->names, kCurrent);
    if (n && name && std::strcmp(n, name) == 0) return o;
  }
  return nullptr;
}

int cmd_option_state(const char* name) {
  int position = 0;
  for (CmdOption* o : desc().options) {
    ++position;
    const char* n = name_of(o->names, kCurrent);
    if (n && name && std::strcmp(n, name) == 0) return o->state * position;
  }
  report_error(kTexts[ErrBadOptionName], name ? name : "", nullptr);
  return 0;
}

CmdValue* cmd_option_value(int index, int n) {
  const std::size_t position = std::size_t(index < 0 ? -index : index);
  if (index == 0 || n <= 0 || position > desc().options.size()) return nullptr;
  const CmdOption* o = desc().options[position - 1];
  if (!o->value) return nullptr;
  CmdValue* v = o->value->values;
  for (int k = 1; v && k < n; ++k) v = v->next;
  return v;
}

CmdValue* cmd_parameter_value(int i, int n) {
  if (i <= 0 || n <= 0 || std::size_t(i) > desc().parameters.size()) return nullptr;
  CmdValue* v = desc().parameters[std::size_t(i - 1)]->values;
  for (int k = 1; v && k < n; ++k) v = v->next;
  return v;
}

void cmd_free_all() {
  DecoderState& s = state();
  // Value lists point into the blocks freed here.
  for (CmdParameter* p : s.desc->parameters) p->values = nullptr;
  for (CmdOption* o : s.desc->options)
    if (o->value) o->value->values = nullptr;
  for (void* b : s.blocks) std::free(b);
  s.blocks.clear();
  s.arguments.clear();
}

// The scan of the tested file's preprocessor directives: conditional
// regions evaluated with the definitions met so far, definitions restated
// before each include, code lines met before an include replayed as native
// lines, and the evaluator of #if conditions.
#include "templates/cc/tmpl_cc.h"

#include "analysis/cxx/cxxpp.h"
#include "analysis/cxx/pp_internal.h"
#include "templates/core/tmpl.h"
#include "templates/core/tmpl_files.h"
#include "templates/core/tmpl_script.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace {

struct Definition {
  std::string name;
  std::string value;
  bool expanding = false;
  bool active = true;
};

struct ReplayEntry {
  std::string text;
  bool define;
};

struct ScanState {
  std::vector<Definition> definitions;  // newest last
  std::vector<ReplayEntry> replay;      // oldest first
  std::string pending_code;
  bool include_title = true;
  int open_braces = 0;                  // of the replayed code lines
};

ScanState scan;

const TmplText kIncludeTitle = {"-- FICHIERS EN INCLUSION DU FICHIER TESTE ", nullptr,
                                "-- TESTED FILE INCLUDE DIRECTIVES "};

// Nesting of condition evaluations (macros and parentheses) before the
// evaluator gives up as the preprocessor does.
constexpr int kMaxDepth = 1999;

bool is_ident(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string skip_blanks(const std::string& text)
{
  std::size_t i = 0;
  while (i < text.size() && is_blank(text[i]))
    ++i;
  return text.substr(i);
}

std::string first_word(const std::string& text)
{
  const std::string t = skip_blanks(text);
  std::size_t i = 0;
  while (i < t.size() && is_ident(t[i]))
    ++i;
  return t.substr(0, i);
}

Definition* find_definition(const std::string& name)
{
  for (auto it = scan.definitions.rbegin(); it != scan.definitions.rend(); ++it)
    if (it->active && it->name == name)
      return &*it;
  return nullptr;
}

// --- Condition evaluation. ---

class Condition {
public:
  Condition(const std::string& text, int depth) : m_text(text), m_depth(depth) {}

  long long value() { return parse_or(); }

private:
  const std::string& m_text;
  std::size_t m_pos = 0;
  bool m_ended = false;
  int m_depth;

  // Skips blanks, "#" and block comments; a line comment ends the text.
  void skip()
  {
    while (m_pos < m_text.size()) {
      const char c = m_text[m_pos];
      if (is_blank(c) || c == '\n' || c == '\r' || c == '#') {
        ++m_pos;
      } else if (m_text.compare(m_pos, 2, "/*") == 0) {
        const std::size_t end = m_text.find("*/", m_pos + 2);
        m_pos = end == std::string::npos ? m_text.size() : end + 2;
      } else if (m_text.compare(m_pos, 2, "//") == 0) {
        m_pos = m_text.size();
      } else {
        break;
      }
    }
  }

  bool take(const char* token)
  {
    if (m_ended)
      return false;
    skip();
    const std::size_t n = std::char_traits<char>::length(token);
    if (m_text.compare(m_pos, n, token) != 0)
      return false;
    // "!" is not the start of "!=", "<" not of "<=", "-" stands alone.
    if ((n == 1 && (token[0] == '!' || token[0] == '<' || token[0] == '>')) &&
        m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '=')
      return false;
    m_pos += n;
    return true;
  }

  long long parse_or()
  {
    long long v = parse_and();
    while (take("||")) {
      const long long r = parse_and();
      v = (v != 0 || r != 0) ? 1 : 0;
    }
    return v;
  }

  long long parse_and()
  {
    long long v = parse_comparison();
    while (take("&&")) {
      const long long r = parse_comparison();
      v = (v != 0 && r != 0) ? 1 : 0;
    }
    return v;
  }

  long long parse_comparison()
  {
    const long long a = parse_unary();
    static const char* const ops[] = {"!=", "==", ">=", "<=", ">", "<"};
    for (int i = 0; i < 6; ++i) {
      if (!take(ops[i]))
        continue;
      const long long b = parse_unary();
      switch (i) {
      case 0: return a != b;
      case 1: return a == b;
      case 2: return a >= b;
      case 3: return a <= b;
      case 4: return a > b;
      default: return a < b;
      }
    }
    return a;
  }

  long long parse_unary()
  {
    if (take("!"))
      return parse_unary() == 0 ? 1 : 0;
    if (take("-"))
      return -parse_unary();
    return parse_primary();
  }

  std::string identifier()
  {
    const std::size_t start = m_pos;
    while (m_pos < m_text.size() && is_ident(m_text[m_pos]))
      ++m_pos;
    return m_text.substr(start, m_pos - start);
  }

  long long number()
  {
    const std::string digits = identifier();
    long long v = 0;
    std::size_t i = 0;
    int base = 10;
    if (digits.size() > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
      base = 16;
      i = 2;
    } else if (digits[0] == '0') {
      base = 8;
    }
    for (; i < digits.size(); ++i) {
      const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(digits[i])));
      int d;
      if (c >= '0' && c <= '9')
        d = c - '0';
      else if (base == 16 && c >= 'a' && c <= 'f')
        d = c - 'a' + 10;
      else
        break;  // an integer suffix (u, l) ends the digits
      if (d >= base)
        break;
      v = static_cast<long long>(static_cast<unsigned long long>(v) * base + d);
    }
    return v;
  }

  long long parse_primary()
  {
    if (m_ended)
      return 0;
    skip();
    if (m_pos >= m_text.size()) {
      m_ended = true;
      return 0;
    }
    const char c = m_text[m_pos];
    if (c == '(') {
      ++m_pos;
      return parenthesised();
    }
    if (std::isdigit(static_cast<unsigned char>(c)))
      return number();
    if (is_ident(c)) {
      const std::string name = identifier();
      if (name == "defined")
        return defined_operand();
      return identifier_value(name);
    }
    m_ended = true;
    return 0;
  }

  // The inside of parentheses, evaluated one level deeper; the cursor
  // ends after the closing parenthesis.
  long long parenthesised()
  {
    if (m_depth >= kMaxDepth)
      tmpl_fatal("NBRECURSI", "(");
    Condition inner(m_text, m_depth + 1);
    inner.m_pos = m_pos;
    const long long v = inner.parse_or();
    m_pos = inner.m_pos;
    if (!take(")"))
      m_ended = true;
    return v;
  }

  long long defined_operand()
  {
    skip();
    if (m_pos < m_text.size() && m_text[m_pos] == '(') {
      ++m_pos;
      skip();
      const std::string name = identifier();
      if (!name.empty() && take(")"))
        return tmpl_is_defined(name) ? 1 : 0;
      m_ended = true;
      return 0;
    }
    identifier();
    return 0;
  }

  long long identifier_value(const std::string& name)
  {
    Definition* d = find_definition(name);
    if (d == nullptr) {
      std::string value;
      if (!cxxpp_macro_value(tmpl_macros(0), name.c_str(), value))
        return 0;
      scan.definitions.push_back({name, value});
      d = &scan.definitions.back();
    }
    if (d->expanding || m_depth >= kMaxDepth)
      tmpl_fatal("NBRECURSI", name);
    d->expanding = true;
    const std::string value = d->value;
    const std::size_t index = static_cast<std::size_t>(d - scan.definitions.data());
    const long long v = Condition(value, m_depth + 1).value();
    // The list may have grown while the value was evaluated.
    scan.definitions[index].expanding = false;
    return v;
  }
};

// --- Includes. ---

// The text of an include as written: its name with quotes or brackets,
// without what follows the closing one.
std::string include_operand(const std::string& rest)
{
  std::string t = skip_blanks(rest);
  if (!t.empty() && (t[0] == '"' || t[0] == '<')) {
    const std::size_t close = t.find(t[0] == '"' ? '"' : '>', 1);
    if (close != std::string::npos)
      return t.substr(0, close + 1);
  }
  return t;
}

std::string include_file_name(const std::string& operand)
{
  std::string name = operand;
  if (!name.empty() && (name[0] == '<' || name[0] == '"'))
    name.erase(0, 1);
  const std::size_t cut = name.find_first_of(">\"");
  if (cut != std::string::npos)
    name.resize(cut);
  return name;
}

bool names_an_input(const std::string& file, const TmplLanguage& language)
{
  const TmplRunState& s = tmpl_state();
  std::string header = file;
  tmpl_complete_file_name(header, TMPL_KIND_EXH);
  for (const std::string& used : s.used)
    if (tmpl_same_file(header, used))
      return true;
  std::string source = file;
  tmpl_complete_file_name(source, language.source_kind);
  for (const std::string& integrated : s.integrated)
    if (tmpl_same_file(source, integrated))
      return true;
  return false;
}

// Braces opened and not closed by replayed code (strings, characters and comments skipped).
int brace_balance(const std::string& code)
{
  int balance = 0;
  bool block_comment = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (block_comment) {
      if (c == '*' && i + 1 < code.size() && code[i + 1] == '/') {
        block_comment = false;
        ++i;
      }
    } else if (c == '/' && i + 1 < code.size() && code[i + 1] == '*') {
      block_comment = true;
      ++i;
    } else if (c == '/' && i + 1 < code.size() && code[i + 1] == '/') {
      i = code.find('\n', i);
      if (i == std::string::npos)
        break;
    } else if (c == '"' || c == '\'') {
      for (++i; i < code.size() && code[i] != c && code[i] != '\n'; ++i)
        if (code[i] == '\\')
          ++i;
    } else if (c == '{') {
      ++balance;
    } else if (c == '}') {
      --balance;
    }
  }
  return balance;
}

void on_include(const std::string& rest, const TmplLanguage& language)
{
  const std::string operand = include_operand(rest);
  const std::string file = include_file_name(operand);
  if (file.empty() || names_an_input(file, language))
    return;
  if (scan.include_title) {
    scan.include_title = false;
    tmpl_title_block(tmpl_text(kIncludeTitle));
    tmpl_empty_line();
  }
  for (const ReplayEntry& r : scan.replay) {
    const std::string word = r.define ? "define " : "undef ";
    tmpl_line("##" + word + r.text);
    tmpl_pp_text(0, "#" + word + r.text);
  }
  scan.replay.clear();
  if (!scan.pending_code.empty()) {
    language.analyse_native(scan.pending_code);
    std::string written = scan.pending_code;
    for (std::size_t i = 0; i + 1 < written.size(); ++i)
      if (written[i] == '\n')
        written[i + 1] = '#';
    scan.open_braces += brace_balance(scan.pending_code);
    tmpl_line(written);
    scan.pending_code.clear();
  }
  language.analyse_native("#include " + operand + "\n");
  tmpl_line("##include " + operand);
}

// --- Reading lines. ---

// The logical lines of a file: continuations joined, "#" inside block
// comments blanked, trigraphs and digraphs replaced, trailing blanks cut.
std::vector<std::string> logical_lines(const std::string& file)
{
  std::vector<std::string> lines;
  std::ifstream in(file, std::ios::binary);
  if (!in)
    return lines;
  std::ostringstream all;
  all << in.rdbuf();
  std::string text = all.str();
  cxxpp_replace_trigraphs(text);
  cxxpp_replace_digraphs(text);
  bool in_comment = false;
  std::string current;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos)
      end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (in_comment) {
        if (line[i] == '#')
          line[i] = ' ';
        else if (line[i] == '*' && i + 1 < line.size() && line[i + 1] == '/') {
          in_comment = false;
          ++i;
        }
      } else if (line[i] == '/' && i + 1 < line.size() && line[i + 1] == '*') {
        in_comment = true;
        ++i;
      } else if (line[i] == '/' && i + 1 < line.size() && line[i + 1] == '/') {
        break;
      } else if (line[i] == '"' || line[i] == '\'') {
        const char q = line[i];
        for (++i; i < line.size() && line[i] != q; ++i)
          if (line[i] == '\\')
            ++i;
      }
    }
    if (!line.empty() && line.back() == '\\') {
      line.pop_back();
      current += line;
      continue;
    }
    current += line;
    while (!current.empty() && is_blank(current.back()))
      current.pop_back();
    lines.push_back(std::move(current));
    current.clear();
  }
  if (!current.empty())
    lines.push_back(std::move(current));
  return lines;
}

// One conditional block of the scan.
struct Block {
  bool outer_active;
  bool branch_active;
  bool taken;
};

bool starts_with(const std::string& text, const char* word)
{
  return text.compare(0, std::char_traits<char>::length(word), word) == 0;
}

void scan_file(const std::string& file, bool record, const TmplLanguage& language)
{
  std::vector<Block> blocks;
  auto active = [&blocks]() { return blocks.empty() || blocks.back().branch_active; };
  for (const std::string& line : logical_lines(file)) {
    const std::string t = skip_blanks(line);
    if (t.empty() || t[0] != '#') {
      if (active() && record)
        scan.pending_code += "\n " + line;
      continue;
    }
    std::string directive = skip_blanks(t.substr(1));
    std::size_t word_end = 0;
    while (word_end < directive.size() && is_ident(directive[word_end]))
      ++word_end;
    const std::string rest = directive.substr(word_end);
    if (starts_with(directive, "include")) {
      if (active())
        on_include(rest, language);
    } else if (starts_with(directive, "ifdef") || starts_with(directive, "ifndef")) {
      const bool outer = active();
      bool branch = tmpl_is_defined(rest);
      if (starts_with(directive, "ifndef"))
        branch = !branch;
      blocks.push_back({outer, outer && branch, branch});
    } else if (starts_with(directive, "if")) {
      const bool outer = active();
      const bool branch = outer && tmpl_if_eval(rest) != 0;
      blocks.push_back({outer, branch, branch});
    } else if (starts_with(directive, "undef")) {
      if (active())
        tmpl_on_undef(rest, record);
    } else if (starts_with(directive, "define")) {
      if (active())
        tmpl_on_define(rest, record);
    } else if (starts_with(directive, "elif")) {
      if (blocks.empty())
        continue;
      Block& b = blocks.back();
      const bool branch = !b.taken && b.outer_active && tmpl_if_eval(rest) != 0;
      b.branch_active = b.outer_active && branch;
      b.taken = b.taken || branch;
    } else if (starts_with(directive, "else")) {
      if (blocks.empty())
        continue;
      Block& b = blocks.back();
      b.branch_active = b.outer_active && !b.taken;
      b.taken = true;
    } else if (starts_with(directive, "endif")) {
      if (!blocks.empty())
        blocks.pop_back();
    }
  }
}

}  // namespace

void tmpl_scan_reset()
{
  scan = ScanState{};
}

void tmpl_on_define(const std::string& text, bool record)
{
  const std::string t = skip_blanks(text);
  if (record)
    scan.replay.push_back({t, true});
  cxxpp_define_text(tmpl_macros(0), t.c_str());
  const std::size_t end = t.find_first_of(" \t(=");
  const std::string name = t.substr(0, end);
  std::string value = end == std::string::npos ? std::string() : skip_blanks(t.substr(end));
  if (!value.empty() && value[0] == '=')
    value.erase(0, 1);
  scan.definitions.push_back({name, value});
}

void tmpl_on_undef(const std::string& text, bool record)
{
  const std::string t = skip_blanks(text);
  if (record)
    scan.replay.push_back({t, false});
  cxxpp_undefine_text(tmpl_macros(0), t.c_str());
  if (Definition* d = find_definition(first_word(t)))
    d->active = false;
}

bool tmpl_is_defined(const std::string& text)
{
  const std::string name = first_word(text);
  if (name.empty())
    return false;
  if (find_definition(name) != nullptr)
    return true;
  std::string value;
  return cxxpp_macro_value(tmpl_macros(0), name.c_str(), value);
}

long long tmpl_if_eval(const std::string& text) { return Condition(text, 0).value(); }

void tmpl_scan_tested_file(const TmplLanguage& language, const std::string& tested)
{
  const TmplRunState& s = tmpl_state();
  tmpl_scan_reset();
  for (const std::string& d : s.defines)
    tmpl_on_define(d, false);
  if (!s.std_define.empty())
    scan_file(s.std_define, false, language);
  scan_file(tested, true, language);
  if (language.closes_open_block && scan.open_braces > 0)
    tmpl_line("#}");
  tmpl_scan_reset();
}

// The preprocessor's entry points, its file inputs and the include search.
#include "analysis/cxx/pp_internal.h"

#include "analysis/cxx/cmodif.h"
#include "analysis/cxx/cxxglobals.h"
#include "foundation/messages.h"
#include "foundation/syscalls.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

// Set by the build from the host compiler; empty where it has none.
#ifndef CXXPP_HOST_MULTIARCH
#define CXXPP_HOST_MULTIARCH ""
#endif
#ifndef CXXPP_HOST_GCC_INCLUDE
#define CXXPP_HOST_GCC_INCLUDE ""
#endif

#ifdef CXXANA_DVS
#define CXXPP_TARGET_VARIABLE "DVSTGT"
#define CXXPP_BUILD_MACRO "USE_DVS"
#else
#define CXXPP_TARGET_VARIABLE "DVUTGT"
#define CXXPP_BUILD_MACRO "USE_DVU"
#endif

void cxxpp_close_conditionals();

namespace {

// The file at `path` exists and is no directory.
bool is_readable_file(const std::string& path)
{
  struct stat st;
  return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string trimmed(const char* p, const char* end)
{
  while (p < end && pp_is_white(*p))
    ++p;
  while (end > p && pp_is_white(end[-1]))
    --end;
  return std::string(p, end);
}

bool is_header_name(const std::string& s)
{
  return s.size() >= 2 &&
         ((s.front() == '"' && s.back() == '"') || (s.front() == '<' && s.back() == '>'));
}

// Directory part of a path; empty when it has none.
std::string directory_of(const std::string& path)
{
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos)
    return std::string();
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The include search order: listed directories, the directories of the
// including files, then the host's directories.
std::vector<const PpIncludeDir*> search_order()
{
  std::vector<const PpIncludeDir*> order;
  order.reserve(pp.dirs.size() + pp.quote_dirs.size() + pp.host_dirs.size());
  for (const auto& d : pp.dirs)
    order.push_back(&d);
  for (const auto& d : pp.quote_dirs)
    order.push_back(&d);
  for (const auto& d : pp.host_dirs)
    order.push_back(&d);
  return order;
}

void add_host_dir(const char* dir)
{
  pp.host_dirs.push_back({dir, true});
  cxx_record_include_dir(dir);
}

void add_host_dir_if_present(const std::string& dir, bool known)
{
  struct stat st {};
  if (known && stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    add_host_dir(dir.c_str());
}

}  // namespace

bool cxxpp_read_file(const std::string& path, std::string& text)
{
  if (!is_readable_file(path))
    return false;
  FILE* fp = std::fopen(path.c_str(), "rb");
  if (!fp)
    return false;
  // Read straight into the text, sized from the file; a file that grows
  // meanwhile is read on to its end.
  struct stat st;
  size_t used = 0;
  text.assign(fstat(fileno(fp), &st) == 0 && st.st_size > 0 ? static_cast<size_t>(st.st_size) + 1 : 65536,
              '\0');
  for (;;) {
    const size_t n = std::fread(text.data() + used, 1, text.size() - used, fp);
    used += n;
    if (used < text.size())
      break;
    text.resize(text.size() * 2);
  }
  text.resize(used);
  cst_fclose(fp);
  return true;
}

void cxxpp_push_file(const std::string& path, std::string&& text, PpOutput& out,
                     const PpIncludeDir* entry)
{
  if (cxxpp_stack_full())
    return;
  // A NUL byte would end the text early for every reader after us.
  int nul_line = 0;
  const size_t first_nul = text.find('\0');
  if (first_nul != std::string::npos) {
    nul_line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(first_nul), '\n'));
    std::replace(text.begin() + static_cast<std::ptrdiff_t>(first_nul), text.end(), '\0', ' ');
  }
  cxxpp_replace_trigraphs(text);
  cxxpp_replace_digraphs(text);
  if (!text.empty() && text.back() != '\n')
    text += '\n';
  PpInputFrame& f = cxxpp_push_input(PP_IN_FILE, path.c_str(), 1, std::move(text));
  f.found = entry;
  if (nul_line)
    cxxpp_diag(MSG_WARNING, &nul_line, "CHAINUTIL", "\\0");
  cxxpp_sync_line(f, out, false);
  if (pp.directives_only > 0)
    cxxpp_skip_group(f, true);
}

void cxxpp_include(const char* text, const char* end, PpInputFrame& f, PpOutput& out,
                   const PpDirective& d)
{
  std::string operand = trimmed(text, end);
  if (!is_header_name(operand)) {
    PpOutput expanded = cxxpp_scan_text(operand.data(), operand.data() + operand.size(), false, 5);
    operand = trimmed(expanded.text.data(), expanded.text.data() + expanded.text.size());
    if (!is_header_name(operand)) {
      cxxpp_diag(MSG_WARNING, nullptr, "ERINCLUDE");
      return;
    }
  }
  const bool quoted = operand.front() == '"';
  const std::string name = operand.substr(1, operand.size() - 2);
  if (quoted) {
    const PpInputFrame* includer = cxxpp_named_input();
    const std::string dir = includer ? directory_of(includer->name) : std::string();
    pp.quote_dirs.push_back({dir, !dir.empty()});
  }

  const std::vector<const PpIncludeDir*> order = search_order();
  size_t first = 0;
  if (d.length == 12 && !quoted && f.found) {
    for (size_t i = 0; i < order.size(); ++i)
      if (order[i] == f.found)
        first = i + 1;
  }
  std::string path;
  const PpIncludeDir* found_through = nullptr;
  bool found = is_readable_file(name);
  if (found)
    path = name;
  for (size_t i = first; !found && i < order.size(); ++i) {
    path = order[i]->has_dir ? order[i]->dir + "/" + name : name;
    if (is_readable_file(path)) {
      found = true;
      found_through = order[i];
    }
  }
  std::string contents;
  if (found && !cxxpp_read_file(path, contents))
    found = false;
  if (!found) {
    cxxpp_diag(pp.prepro_only ? MSG_WARNING : MSG_FATAL, nullptr,
               pp.prepro_only ? "FILNOTANA" : "IMPOUVFIC", name);
    if (quoted)
      pp.quote_dirs.pop_back();
    return;
  }
  const size_t depth = pp.frames.size();
  cxxpp_push_file(path, std::move(contents), out, found_through);
  if (pp.frames.size() > depth)
    pp.frames.back().owns_quote_dir = quoted;
  else if (quoted)
    pp.quote_dirs.pop_back();
}

// --- Entry points. ---

void cxxpp_set_preprocess_only(int on)
{
  pp.prepro_only = on != 0;
}

void cxxpp_run_file(int ansi, int traditional, int language, const char* const* definitions,
                    const char* const* include_dirs, const char* file, PpMacro** macro_table,
                    int directory_setup)
{
  pp.language = language;
  pp.table = macro_table;
  pp.directives_only = 0;
  // Each run starts with analysis on and its output at line 0.
  pp.analysis = true;
  pp.output_line = 0;

  if (directory_setup) {
    for (const char* const* d = include_dirs; d && *d; ++d)
      pp.dirs.push_back({*d, true});
    const char* target = std::getenv(CXXPP_TARGET_VARIABLE);
    if (!target)
      target = std::getenv("DVLTGT");
    if (target) {
      const std::string lib = std::string(target) + "/lib";
      pp.dirs.push_back({lib, true});
      cxx_record_include_dir(lib.c_str());
    }
    // The host's own headers come last, after every directory of the
    // target and of the including files, so that they never hide those.
    pp.host_dirs.clear();
    if (!std::getenv("DVW_NO_USR_INCLUDE")) {
      add_host_dir("/usr/include");
      add_host_dir("/usr/local/include");
      // The compiler's multiarch folder and its own headers (stddef.h, stdarg.h...).
      add_host_dir_if_present(std::string("/usr/include/") + CXXPP_HOST_MULTIARCH, *CXXPP_HOST_MULTIARCH);
      add_host_dir_if_present(CXXPP_HOST_GCC_INCLUDE, *CXXPP_HOST_GCC_INCLUDE == '/');
    }
  }

  PpInputFrame none;
  PpOutput scratch;
  const PpDirective& define = *cxxpp_find_directive("define", 6);
  for (const char* predefined : {"DVL_WIN32 1", CXXPP_BUILD_MACRO " 1", "DVL_CPLUSPLUS_LANGUAGE 1"}) {
    const std::string text(predefined);
    cxxpp_define(text.data(), text.data() + text.size(), none, scratch, define);
  }

  pp.ansi = ansi != 0;
  pp.traditional = traditional != 0;
  cxxpp_register_builtins();

  for (const char* const* d = definitions; d && *d; ++d)
    cxxpp_define_option(*d);

  ++pp.directives_only;
  if (file) {
    std::string contents;
    if (!cxxpp_read_file(file, contents)) {
      cxxpp_diag(pp.prepro_only ? MSG_WARNING : MSG_FATAL, nullptr,
                 pp.prepro_only ? "FILNOTANA" : "IMPOUVFIC", file);
    } else {
      PpOutput out;
      const size_t depth = pp.frames.size();
      cxxpp_push_file(file, std::move(contents), out, nullptr);
      if (pp.frames.size() > depth) {
        cxxpp_scan(out, false);
        cxxpp_pop_input();
      }
    }
  }
  --pp.directives_only;
}

int cxxpp_preprocess_string(const char* text, int analyse_all, const char* pseudo_name,
                            int first_line, std::string& output, PpMacro** macro_table,
                            AnaMessageCallback callback)
{
  pp.error_count = 0;
  pp.analyse_all = analyse_all != 0;
  cxx_set_message_callback(callback);
  pp.table = macro_table;
  pp.line_comment = false;

  PpOutput out;
  out.line = pp.output_line;
  std::string copy = text ? text : "";
  cxxpp_replace_trigraphs(copy);
  cxxpp_replace_digraphs(copy);
  PpInputFrame& f =
    cxxpp_push_input(PP_IN_MAIN, pseudo_name ? pseudo_name : "", first_line, std::move(copy));
  f.mark = nullptr;
  cxxpp_sync_line(f, out, true);
  pp.resume = true;
  cxxpp_scan(out, false);
  cxxpp_pop_input();
  pp.output_line = out.line;
  output = std::move(out.text);
  return pp.error_count;
}

namespace {

// [p, end) holds no newline, trigraph or digraph: the character rewriting
// leaves it alone and it is one line. Only the characters such a sequence
// holds are looked at.
bool unrewritten_line(const char* p, const char* end)
{
  const size_t n = static_cast<size_t>(end - p);
  if (std::memchr(p, '\n', n))
    return false;
  for (const char key : {'?', ':', '%'}) {
    for (auto* q = static_cast<const char*>(std::memchr(p, key, n)); q;
         q = static_cast<const char*>(std::memchr(q + 1, key, static_cast<size_t>(end - q - 1)))) {
      const char before = q > p ? q[-1] : '\0';
      const char after = q + 1 < end ? q[1] : '\0';
      if (key == '?' ? after == '?'
          : key == ':' ? before == '<' || before == '%' || after == '>'
                       : before == '<' || after == '>' || after == ':')
        return false;
    }
  }
  return true;
}

// A name that a "#line" operand carries through unchanged: no blank, quote
// or backslash either.
bool plain_line_name(const char* name)
{
  // Calls mostly name the file of the one before.
  static std::string last;
  if (!last.empty() && last == name)
    return true;
  const char* end = name + std::strlen(name);
  for (const char* p = name; p < end; ++p)
    if (pp_is_blank(*p) || *p == '"' || *p == '\\')
      return false;
  if (name == end || !unrewritten_line(name, end))
    return false;
  last.assign(name, end);
  return true;
}

bool plain_body(const std::string& body, std::string& shown);

// What the scanner leaves alone in the unrewritten line [p, end): no
// comment, closed literals only. With `out` set, also no directive or
// continuation, and the only macros (none unless `macros`) are
// object-like ones whose body is such a text without macros: `out`
// receives the text as the scanner writes it, those macros replaced by
// their bodies.
bool plain_text(const char* p, const char* end, std::string* out, bool macros = true)
{
  const char* copied = p;
  while (p < end) {
    const char c = *p;
    if (c == '/' && p + 1 < end && (p[1] == '/' || p[1] == '*'))
      return false;
    if (c == '"' || c == '\'') {
      for (++p;; ++p) {
        if (p >= end)
          return false;
        if (*p == c)
          break;
        if (*p == '\\' && ++p >= end)
          return false;
      }
      ++p;
      continue;
    }
    if (!out) {
      ++p;
      continue;
    }
    if (c == '#' || c == '\\')
      return false;
    if (pp_is_digit(c)) {
      // A number takes identifier characters, dots and an exponent's sign.
      for (;;) {
        if (p < end && pp_is_ident(*p)) {
          const char e = *p++;
          if ((e == 'e' || e == 'E') && p < end && (*p == '+' || *p == '-'))
            ++p;
        } else if (p < end && *p == '.' && !(p + 1 < end && p[1] == '.')) {
          ++p;
        } else {
          break;
        }
      }
      continue;
    }
    if (pp_is_ident(c)) {
      const char* s = p;
      while (p < end && pp_is_ident(*p))
        ++p;
      if (const PpMacro* m = cxxpp_macro_lookup(s, static_cast<int>(p - s), -1)) {
        std::string shown;
        if (!macros || m->type != PP_USER || m->def->param_count >= 0 ||
            !plain_body(m->def->body, shown))
          return false;
        out->append(copied, s);
        out->append(shown);
        copied = p;
      }
      continue;
    }
    ++p;
  }
  if (out)
    out->append(copied, end);
  return true;
}

// A macro body whose expansion the scanner writes without a line end and
// without looking up a macro: `shown` receives what it writes (a marker of
// a blank writes the blank, one of a token end nothing).
bool plain_body(const std::string& body, std::string& shown)
{
  shown.clear();
  char quote = '\0';
  for (size_t i = 0; i < body.size(); ++i) {
    const char c = body[i];
    if (c == '\0')
      return false;
    if (quote) {
      if (c == '\n')
        return false;
      shown += c;
      if (c == '\\' && i + 1 < body.size()) {
        if (body[i + 1] == '\n')
          return false;
        shown += body[++i];
      } else if (c == quote) {
        quote = '\0';
      }
    } else if (c == '"' || c == '\'') {
      quote = c;
      shown += c;
    } else if (c == '\n') {
      if (i + 1 >= body.size() || !(body[i + 1] == '-' || pp_is_blank(body[i + 1])))
        return false;
      if (body[++i] != '-')
        shown += body[i];
    } else {
      shown += c;
    }
  }
  std::string copy;
  return !quote && unrewritten_line(shown.data(), shown.data() + shown.size()) &&
         plain_text(shown.data(), shown.data() + shown.size(), &copy, false) && copy == shown;
}

}  // namespace

int cxxpp_preprocess_located(const char* text, const char* name, int line, std::string& output,
                             PpMacro** macro_table, AnaMessageCallback callback)
{
  const int first = std::max(line, 1);
  // A one-line text that the scanner would copy, or a "#define" or "#undef"
  // with such an operand, needs neither the line marker read back nor a
  // scan: its output, diagnostics and state are those of the full run below.
  pp.table = macro_table;
  if (pp.frames.empty() && !pp.traditional && pp.directives_only <= 0 && !pp.group_top &&
      first < 100000000 && plain_line_name(name)) {
    const char* end = text + std::strlen(text);
    const PpDirective* directive = nullptr;
    const char* operand = text;
    if (*text == '#') {
      for (const char* word : {"define", "undef"}) {
        const size_t n = std::strlen(word);
        if (std::strncmp(text + 1, word, n) == 0 && !pp_is_ident(text[1 + n])) {
          directive = cxxpp_find_directive(word, n);
          operand = text + 1 + n;
        }
      }
    }
    std::string expanded;
    // An operand naming "dravo" could be a type pragma's, which goes on to the output.
    if ((directive ? std::string_view(operand, end - operand).find("dravo") == std::string_view::npos
                   : *text != '#') &&
        unrewritten_line(text, end) && plain_text(operand, end, directive ? nullptr : &expanded)) {
      pp.error_count = 0;
      pp.analyse_all = true;
      cxx_set_message_callback(callback);
      pp.line_comment = false;
      pp.resume = false;
      // The marker of the line before, as the line synchronisation writes it.
      std::string& out = output;
      out.clear();
      auto marker = [&out, name](int number) {
        out += "#line ";
        out += std::to_string(number);
        out += " \"";
        out += name;
        out += "\"\n";
      };
      const int ahead = first - 1 - pp.output_line;
      if (ahead >= 1 && ahead <= 7) {
        if (pp.prepro_only)
          out.append(static_cast<size_t>(ahead), '\n');
      } else if (ahead != 0) {
        marker(first - 1);
      }
      out += '\n';
      marker(first);
      if (directive) {
        PpInputFrame& f = cxxpp_push_input(PP_IN_MAIN, name, first, std::string());
        f.mark = nullptr;
        PpOutput scratch;
        directive->handler(operand, end, f, scratch, *directive);
        cxxpp_pop_input();
      } else {
        out += expanded;
      }
      pp.output_line = first;
      return pp.error_count;
    }
  }
  std::string input = "#line " + std::to_string(first) + " \"";
  for (const char* p = name; *p; ++p) {
    if (*p == '\\' || *p == '"')
      input += '\\';
    input += *p;
  }
  input += "\"\n";
  input += text;
  return cxxpp_preprocess_string(input.c_str(), 1, name, first - 1, output, macro_table, callback);
}

void cxxpp_finish(PpMacro** macro_table, int free_directories)
{
  pp.table = macro_table;
  // Inputs left open by a run that a fatal diagnostic ended (in a tool that
  // goes on, or a test that drives it) are closed first.
  while (!pp.frames.empty())
    cxxpp_pop_input();
  cxxpp_close_conditionals();
  std::vector<std::string> names;
  for (int b = 0; macro_table && b < CXXPP_MACRO_BUCKETS; ++b)
    for (PpMacro* m = macro_table[b]; m; m = m->next)
      if (m->type == PP_USER || m->type == PP_DISABLED)
        names.push_back(m->name);
  for (const std::string& name : names)
    cxxpp_undef_name(name.c_str());
  cmodif_clear(&cmodif_first);
  cxxpp_pragma_aliases_clear();
  if (free_directories) {
    pp.dirs.clear();
    pp.quote_dirs.clear();
    pp.host_dirs.clear();
  }
  cxxpp_release_removed_macros();
}

// The preprocessor's input stack and scanner: copies the top input to the
// output, recognises directives, comments and literals, finds macro calls,
// skips conditional groups and keeps the output's lines in step.
#include "analysis/cxx/pp_internal.h"

#include "foundation/messages.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <pthread.h>

PpState pp;

PpState::PpState()
{
  // Frames are referred to by address while inputs are pushed above them.
  frames.reserve(PP_MAX_INPUTS);
}

// --- Diagnostics. ---

PpInputFrame* cxxpp_named_input()
{
  for (auto it = pp.frames.rbegin(); it != pp.frames.rend(); ++it)
    if (it->named)
      return &*it;
  return nullptr;
}

const int* cxxpp_current_line(const int* line)
{
  if (!pp.frames.empty() && pp.frames.back().named)
    return line;
  const PpInputFrame* f = cxxpp_named_input();
  return f ? &f->line : nullptr;
}

int cxxpp_diag(int severity, const int* line, const char* code, const QString& argument)
{
  const PpInputFrame* f = cxxpp_named_input();
  const int where = line ? *line : (f ? f->line : 0);
  cxx_emit_message(static_cast<unsigned>(severity), code, &argument, f ? f->name.c_str() : "",
                   where);
  if (severity == MSG_ERROR)
    ++pp.error_count;
  return 0;
}

int cxxpp_diag(int severity, const int* line, const char* code, std::string_view argument)
{
  return cxxpp_diag(severity, line, code,
                    QString::fromLocal8Bit(argument.data(), static_cast<qsizetype>(argument.size())));
}

// --- The input stack. ---

namespace {

// Bytes of this thread's stack below the current frame.
size_t stack_room()
{
  static const char* lowest = [] {
    pthread_attr_t attr;
    void* base = nullptr;
    size_t size = 0;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
      pthread_attr_getstack(&attr, &base, &size);
      pthread_attr_destroy(&attr);
    }
    return static_cast<const char*>(base);
  }();
  const char* here = static_cast<const char*>(__builtin_frame_address(0));
  return lowest && here > lowest ? static_cast<size_t>(here - lowest) : SIZE_MAX;
}

// Stack kept free for the work between two pushes (a sanitised build's
// frames are several times larger than a plain one's).
constexpr size_t kStackReserve = 256 * 1024;

}  // namespace

bool cxxpp_stack_full()
{
  // Nested inputs recurse through the scanner (argument pre-expansion,
  // pragma aliases): a small stack ends them before the input limit does.
  if (static_cast<int>(pp.frames.size()) < PP_MAX_INPUTS && stack_room() > kStackReserve)
    return false;
  cxxpp_diag(MSG_FATAL, nullptr, "NBRECURSI");
  return true;
}

PpInputFrame& cxxpp_push_input(int kind, const char* name, int line, std::string&& text)
{
  if (pp.frames.empty())
    pp.expanded = 0;
  PpInputFrame& f = pp.frames.emplace_back();
  f.kind = kind;
  if (name) {
    f.name = name;
    f.named = true;
  }
  f.line = line;
  f.mark = pp.cond_top;
  f.own = std::move(text);
  f.text = f.own.data();
  f.end = f.text + f.own.size();
  f.cur = f.text;
  f.bol = true;
  return f;
}

PpInputFrame& cxxpp_push_body(PpMacro* macro, std::shared_ptr<const PpMacroDef> def)
{
  PpInputFrame& f = pp.frames.emplace_back();
  f.kind = PP_IN_MACRO;
  f.mark = pp.cond_top;
  f.macro = macro;
  f.keep = std::move(def);
  // The body is only read, never spliced, while it is an input.
  f.text = const_cast<char*>(f.keep->body.data());
  f.end = f.text + f.keep->body.size();
  f.cur = f.text;
  return f;
}

void cxxpp_pop_input()
{
  PpInputFrame& f = pp.frames.back();
  if (f.kind == PP_IN_MACRO && f.macro && f.macro->type == PP_DISABLED)
    f.macro->type = PP_USER;
  if (f.owns_quote_dir && !pp.quote_dirs.empty())
    pp.quote_dirs.pop_back();
  pp.frames.pop_back();
  if (pp.frames.empty())
    cxxpp_release_removed_macros();
}

PpOutput cxxpp_scan_text(const char* start, const char* end, bool argument_mode, int kind,
                         bool at_line_start)
{
  PpOutput o;
  o.kind = kind;
  o.line = 1;
  if (cxxpp_stack_full())
    return o;
  PpInputFrame& f = cxxpp_push_input(PP_IN_SCRATCH, nullptr, 1, std::string(start, end));
  f.bol = at_line_start;
  cxxpp_scan(o, argument_mode);
  cxxpp_pop_input();
  return o;
}

// --- Line synchronisation. ---

void cxxpp_sync_line(PpInputFrame& frame, PpOutput& out, bool relative)
{
  if (!frame.named || pp.directives_only > 0) {
    out.line = frame.line;
    return;
  }
  if (relative && !frame.renamed) {
    const int ahead = frame.line - out.line;
    if (ahead == 0)
      return;
    if (ahead >= 1 && ahead <= 7) {
      if (pp.prepro_only) {
        out.text.append(static_cast<size_t>(ahead), '\n');
        out.line = frame.line;
      }
      return;
    }
  }
  std::string& o = out.text;
  if (!o.empty() && o.back() != '\n')
    o += '\n';
  o += "#line ";
  o += std::to_string(frame.line);
  o += " \"";
  const bool plain = pp.prepro_only && std::getenv("DVU_START_PREPRO_ONLY_NO_DOUBLE_BACKSLASH");
  for (char c : frame.name) {
    if (!plain && (c == '\\' || c == '"'))
      o += '\\';
    o += c;
  }
  o += "\"\n";
  out.line = frame.line;
  frame.renamed = false;
}

// --- Literals, comments and splices. ---

static bool at_continuation(const char* p, int* width)
{
  if (p[0] != '\\')
    return false;
  if (p[1] == '\n') {
    *width = 2;
    return true;
  }
  if (p[1] == '\r' && p[2] == '\n') {
    *width = 3;
    return true;
  }
  return false;
}

// At `p`, a "*" and (after continuations) a "/" end a block comment;
// returns the position after them, or null; `lines` counts the continuations.
static char* comment_closer(char* p, char* end, int& lines)
{
  if (*p != '*')
    return nullptr;
  char* q = p + 1;
  int width;
  int n = 0;
  while (q < end && at_continuation(q, &width)) {
    q += width;
    ++n;
  }
  if (q >= end || *q != '/')
    return nullptr;
  lines = n;
  return q + 1;
}

char* cxxpp_skip_literal(PpInputFrame& frame, char* p, bool& broken)
{
  const char quote = *p++;
  const int first_line = frame.line;
  broken = false;
  for (;;) {
    if (p >= frame.end) {
      cxxpp_diag(MSG_WARNING, cxxpp_current_line(&first_line), "UNTERSTRI");
      broken = true;
      return frame.end;
    }
    const char c = *p;
    if (c == quote)
      return p + 1;
    int width;
    if (at_continuation(p, &width)) {
      p += width;
      ++frame.line;
      continue;
    }
    if (c == '\\') {
      p += p + 1 < frame.end ? 2 : 1;
      continue;
    }
    if (c == '\n') {
      if (pp.traditional) {
        broken = true;
        return p;
      }
      // As in active text, an ANSI string ends at the newline: otherwise one
      // stray quote in a skipped group would swallow its #endif.
      if (quote == '\'' || pp.ansi) {
        cxxpp_diag(MSG_WARNING, cxxpp_current_line(&first_line), "UNTERSTRI");
        broken = true;
        return p;
      }
      ++frame.line;
    }
    ++p;
  }
}

char* cxxpp_skip_comment(PpInputFrame& frame, char* p, bool block)
{
  if (!block) {
    while (p < frame.end && *p != '\n')
      ++p;
    return p;
  }
  const int first_line = frame.line;
  for (; p < frame.end; ++p) {
    int lines;
    if (*p == '\n')
      ++frame.line;
    else if (char* after = comment_closer(p, frame.end, lines)) {
      frame.line += lines;
      return after;
    }
  }
  cxxpp_diag(MSG_WARNING, cxxpp_current_line(&first_line), "UNTERCOMM");
  return frame.end;
}

int cxxpp_splice_comment_start(char* p, char* end)
{
  char* q = p;
  int count = 0;
  int width;
  while (q < end && at_continuation(q, &width)) {
    q += width;
    ++count;
  }
  if (count == 0 || q >= end || (*q != '*' && *q != '/'))
    return 0;
  const char opener = *q;
  std::memmove(p + 1, p, static_cast<size_t>(q - p));
  *p = opener;
  return count;
}

// --- Directive table. ---

static const PpDirective k_directives[] = {
  {6, cxxpp_define, "define", 1, false, true},
  {2, cxxpp_if, "if", 5, false, false},
  {5, cxxpp_ifdef, "ifdef", 3, false, false},
  {6, cxxpp_ifdef, "ifndef", 4, false, false},
  {5, cxxpp_endif, "endif", 9, false, false},
  {4, cxxpp_else, "else", 6, false, false},
  {4, cxxpp_elif, "elif", 7, false, false},
  {7, cxxpp_include, "include", 2, true, false},
  {12, cxxpp_include, "include_next", 2, true, false},
  {5, cxxpp_undef, "undef", 8, false, false},
  {6, cxxpp_pragma, "pragma", 22, false, false},
  {4, cxxpp_line, "line", 23, false, false},
  {-1, nullptr, nullptr, 21, false, false},
};

const PpDirective* cxxpp_find_directive(const char* name, size_t length)
{
  for (const PpDirective* d = k_directives; d->length >= 0; ++d)
    if (static_cast<size_t>(d->length) == length && std::memcmp(d->name, name, length) == 0)
      return d;
  return nullptr;
}

// Skips blanks, block comments and continuations (counting lines), then
// reads an identifier (continuations inside it are passed over).
static char* read_directive_word(PpInputFrame& f, char* p, std::string& word)
{
  int width;
  for (;;) {
    if (pp_is_blank(*p))
      ++p;
    else if (at_continuation(p, &width)) {
      p += width;
      ++f.line;
    } else if (*p == '/' && p[1] == '*')
      p = cxxpp_skip_comment(f, p + 2, true);
    else
      break;
  }
  word.clear();
  for (;;) {
    if (pp_is_ident(*p))
      word += *p++;
    else if (!word.empty() && at_continuation(p, &width) && pp_is_ident(p[width])) {
      p += width;
      ++f.line;
    } else
      break;
  }
  return p;
}

// Copies the text of [from, to) into `text` without its continuations.
static void append_without_continuations(std::string& text, const char* from, const char* to)
{
  int width;
  while (from < to) {
    if (at_continuation(from, &width)) {
      from += width;
      continue;
    }
    text += *from++;
  }
}

// Collects a directive's operand up to its newline into `text` (comments
// made blanks, continuations joined); returns the position of the newline.
static char* collect_operand(PpInputFrame& f, char* p, const PpDirective& d, std::string& text,
                             bool& broken)
{
  const bool keep_comments = pp.traditional && d.keep_comments;
  broken = false;
  int width;
  while (p < f.end && *p != '\n') {
    const char c = *p;
    if (c == '"' || c == '\'') {
      char* start = p;
      bool lit_broken;
      p = cxxpp_skip_literal(f, p, lit_broken);
      append_without_continuations(text, start, p);
      if (lit_broken) {
        broken = true;
        return p;
      }
    } else if (c == '/' && (p[1] == '*' || p[1] == '/')) {
      char* start = p;
      p = cxxpp_skip_comment(f, p + 2, p[1] == '*');
      if (keep_comments)
        text.append(start, p);
      else if (!pp.traditional)
        text += ' ';
    } else if (c == '<' && d.angle) {
      char* q = p + 1;
      while (q < f.end && *q != '>' && *q != '\n')
        ++q;
      if (q < f.end && *q == '>') {
        append_without_continuations(text, p, q + 1);
        p = q + 1;
      } else {
        text += c;
        ++p;
      }
    } else if (at_continuation(p, &width)) {
      p += width;
      ++f.line;
      size_t run = text.size();
      while (run > 0 && pp_is_blank(text[run - 1]))
        --run;
      if (run < text.size()) {
        text.resize(run + 1);
        while (pp_is_blank(*p))
          ++p;
      } else if (pp_is_blank(*p)) {
        text += *p++;
        while (pp_is_blank(*p))
          ++p;
      }
    } else {
      text += c;
      ++p;
    }
  }
  return p;
}

// True when the operand starts with "dravo" and a leading part of
// "sizeof" or "signof": such lines go on to the analyser.
static bool is_type_pragma(const std::string& text)
{
  size_t i = 0;
  while (i < text.size() && pp_is_blank(text[i]))
    ++i;
  size_t w = i;
  while (w < text.size() && pp_is_ident(text[w]))
    ++w;
  if (text.compare(i, w - i, "dravo") != 0 || w - i != 5)
    return false;
  while (w < text.size() && pp_is_blank(text[w]))
    ++w;
  size_t e = w;
  while (e < text.size() && pp_is_ident(text[e]))
    ++e;
  const std::string_view word(text.data() + w, e - w);
  return !word.empty() && (std::string_view("sizeof").starts_with(word) ||
                           std::string_view("signof").starts_with(word));
}

// Processes the directive whose '#' stands before the cursor; false when
// the word is no directive (the caller puts everything back).
static bool process_directive(PpInputFrame& f, PpOutput& out)
{
  std::string word;
  char* p = read_directive_word(f, f.cur, word);
  if (word.empty() && (p >= f.end || *p == '\n')) {
    f.cur = p;
    return true;
  }
  const PpDirective* d = cxxpp_find_directive(word.data(), word.size());
  if (!d)
    return false;
  std::string text;
  bool broken;
  p = collect_operand(f, p, *d, text, broken);
  f.cur = p;
  if (broken && !pp.traditional)
    return true;
  if (is_type_pragma(text)) {
    out.text += '#';
    out.text += d->name;
    out.text += text;
  }
  d->handler(text.data(), text.data() + text.size(), f, out, *d);
  return true;
}

// --- Skipping a conditional group. ---

void cxxpp_skip_group(PpInputFrame& f, bool stop)
{
  char* p = f.cur;
  bool bol = f.bol;
  int width;
  while (p < f.end) {
    const char c = *p;
    if (c == '\n') {
      ++f.line;
      bol = true;
      ++p;
    } else if (pp_is_blank(c)) {
      ++p;
    } else if (at_continuation(p, &width)) {
      p += width;
      ++f.line;
    } else if (c == '/' && (p[1] == '*' || p[1] == '/')) {
      p = cxxpp_skip_comment(f, p + 2, p[1] == '*');
    } else if (c == '"' || c == '\'') {
      bool broken;
      p = cxxpp_skip_literal(f, p, broken);
      bol = false;
    } else if (c == '#' && bol) {
      char* hash = p;
      const int hash_line = f.line;
      std::string word;
      p = read_directive_word(f, p + 1, word);
      bol = false;
      const PpDirective* d = cxxpp_find_directive(word.data(), word.size());
      if (!d)
        continue;
      if (stop) {
        f.cur = hash;
        f.line = hash_line;
        f.bol = true;
        return;
      }
      switch (d->kind) {
      case 5:
      case 3:
      case 4: {
        auto* cond = new PpConditional;
        cond->prev = pp.cond_top;
        cond->file = f.name;
        cond->line = f.line;
        cond->state = d->kind;
        pp.cond_top = cond;
        break;
      }
      case 6:
      case 7:
      case 9:
        if (pp.cond_top == f.mark) {
          cxxpp_diag(MSG_WARNING, nullptr, "NOCONDITI", d->name);
          break;
        }
        if (pp.group_top && pp.group_top->cond == pp.cond_top) {
          f.cur = hash;
          f.line = hash_line;
          f.bol = true;
          return;
        }
        if (d->kind == 9) {
          PpConditional* cond = pp.cond_top;
          pp.cond_top = cond->prev;
          delete cond;
        } else {
          if (pp.cond_top->state == 6)
            cxxpp_diag(MSG_WARNING, nullptr, "ELIFAELSE",
                       i18n_translate("Warning Parameter", "else or elif",
                                      "Used as a parameter for 'ELIFAELSE' warning message; "
                                      "'else' and 'elif' areC keyword, please do not translate them"));
          pp.cond_top->state = d->kind;
        }
        break;
      default:
        break;
      }
    } else {
      // Up to the next line end, continuation, comment or literal nothing
      // matters: a directive needs a line start.
      bol = false;
      ++p;
      while (p < f.end && *p != '\n' && *p != '\\' && *p != '/' && *p != '"' && *p != '\'')
        ++p;
    }
  }
  f.cur = f.end;
  f.bol = bol;
}

// --- The scanner. ---

namespace {

// The identifier being gathered: where it starts in the output.
struct Ident {
  bool active = false;
  size_t start = 0;
};

// Where a function-like macro's opener was found by the look-ahead.
struct Opener {
  bool found = false;
  size_t frame = 0;
  char* pos = nullptr;
  int newlines = 0;
  char closer = 0;
};

// Looks past white space and comments (and finished macro expansions) for
// the opener of a call, changing nothing.
Opener find_opener(bool bracket)
{
  Opener r;
  size_t i = pp.frames.size() - 1;
  char* p = pp.frames[i].cur;
  int newlines = 0;
  int width;
  for (;;) {
    PpInputFrame& f = pp.frames[i];
    if (p >= f.end) {
      if (f.kind != PP_IN_MACRO || i == 0)
        return r;
      --i;
      p = pp.frames[i].cur;
      newlines = 0;
      continue;
    }
    const char c = *p;
    if (pp_is_blank(c)) {
      ++p;
      continue;
    }
    if (f.kind == PP_IN_MACRO) {
      if (c == '\n') {
        if (p[1] == '-')
          return r;
        p += pp_is_white(p[1]) ? 2 : 1;
        continue;
      }
    } else {
      if (c == '\n') {
        ++newlines;
        ++p;
        continue;
      }
      if (at_continuation(p, &width)) {
        p += width;
        ++newlines;
        continue;
      }
      if (c == '/' && p[1] == '*') {
        char* q = p + 2;
        int lines = 0;
        while (q < f.end && !(*q == '*' && q[1] == '/'))
          lines += *q++ == '\n';
        if (q >= f.end)
          return r;
        newlines += lines;
        p = q + 2;
        continue;
      }
      if (c == '/' && p[1] == '/') {
        while (p < f.end && *p != '\n')
          ++p;
        continue;
      }
    }
    if (c == '(' || (c == '[' && bracket)) {
      r.found = true;
      r.frame = i;
      r.pos = p;
      r.newlines = newlines;
      r.closer = c == '(' ? ')' : ']';
    }
    return r;
  }
}

// Ends the identifier being gathered: a macro name is taken off the output
// and expanded. True when the scan must go on at the (new) top input.
bool finish_ident(PpOutput& out, bool argument_mode, Ident& id)
{
  id.active = false;
  std::string& o = out.text;
  PpMacro* m = cxxpp_macro_lookup(o.data() + id.start, static_cast<int>(o.size() - id.start), -1);
  if (!m)
    return false;
  if (m->type == PP_DISABLED) {
    if (argument_mode)
      o += "\n-";
    return false;
  }
  if (m->type != PP_USER) {
    o.resize(id.start);
    cxxpp_expand_builtin(m, out);
    return true;
  }
  if (m->def->param_count < 0) {
    o.resize(id.start);
    cxxpp_expand_macro(m, out, 0);
    return true;
  }
  const Opener op = find_opener(m->def->bracket);
  if (!op.found)
    return false;
  while (pp.frames.size() - 1 > op.frame)
    cxxpp_pop_input();
  PpInputFrame& g = pp.frames.back();
  g.line += op.newlines;
  g.cur = op.pos;
  o.resize(id.start);
  cxxpp_expand_macro(m, out, op.closer);
  return true;
}

// Copies a number: identifier characters and dots, a sign after an
// exponent letter; stops before "..".
char* copy_number(char* p, std::string& o)
{
  for (;;) {
    const char c = *p;
    if (pp_is_ident(c)) {
      o += c;
      ++p;
      if ((c == 'e' || c == 'E') && (*p == '+' || *p == '-')) {
        o += *p++;
        if (pp.traditional)
          return p;
      }
    } else if (c == '.' && p[1] != '.') {
      o += c;
      ++p;
    } else {
      return p;
    }
  }
}

// Copies a string or character literal from its opening quote.
void copy_literal(PpOutput& out, PpInputFrame* f, size_t base)
{
  std::string& o = out.text;
  char* p = f->cur;
  const char quote = *p++;
  const int first_line = f->line;
  o += quote;
  int width;
  for (;;) {
    if (p >= f->end) {
      if (pp.traditional && f->kind == PP_IN_MACRO && pp.frames.size() > base) {
        f->cur = p;
        cxxpp_pop_input();
        f = &pp.frames.back();
        p = f->cur;
        continue;
      }
      cxxpp_diag(MSG_WARNING, cxxpp_current_line(&first_line), "UNTERSTRI");
      break;
    }
    const char c = *p;
    if (c == quote) {
      o += c;
      ++p;
      break;
    }
    if (f->kind != PP_IN_MACRO && at_continuation(p, &width)) {
      p += width;
      ++f->line;
      continue;
    }
    if (c == '\\') {
      o += c;
      ++p;
      if (p < f->end && *p != '\n')
        o += *p++;
      continue;
    }
    if (c == '\n') {
      if (f->kind == PP_IN_MACRO) {
        if (!pp.traditional)
          cxxpp_diag(MSG_WARNING, cxxpp_current_line(&first_line), "UNTERSTRI");
        break;
      }
      if (pp.traditional)
        break;
      if (pp.ansi || quote == '\'') {
        cxxpp_diag(MSG_WARNING, cxxpp_current_line(&first_line), "UNTERSTRI");
        break;
      }
      o += c;
      ++p;
      ++f->line;
      ++out.line;
      continue;
    }
    o += c;
    ++p;
  }
  f->cur = p;
}

// Copies a block comment as one blank (none in traditional mode) and the
// newlines inside it.
void copy_block_comment(PpOutput& out, PpInputFrame& f)
{
  const int first_line = f.line;
  if (!pp.traditional)
    out.text += ' ';
  char* p = f.cur + 2;
  for (; p < f.end; ++p) {
    int lines;
    if (*p == '\n') {
      out.text += '\n';
      ++f.line;
      ++out.line;
    } else if (char* after = comment_closer(p, f.end, lines)) {
      f.line += lines;
      f.cur = after;
      return;
    }
  }
  cxxpp_diag(MSG_WARNING, cxxpp_current_line(&first_line), "UNTERCOMM");
  f.cur = f.end;
}

// A file input has ended: pop it and announce the input below again.
void end_of_file(PpOutput& out)
{
  cxxpp_pop_input();
  cxxpp_sync_line(pp.frames.back(), out, false);
}

}  // namespace

void cxxpp_scan(PpOutput& out, bool argument_mode)
{
  const size_t base = pp.frames.size();
  {
    PpInputFrame& f = pp.frames.back();
    if (pp.directives_only > 0 && f.named)
      cxxpp_skip_group(f, true);
    if (pp.resume) {
      pp.resume = false;
      if (pp.group_top && pp.group_top->skipping)
        cxxpp_skip_group(f, false);
    }
    out.text.reserve(out.text.size() + static_cast<size_t>(f.end - f.cur));
  }
  std::string& o = out.text;
  Ident id;
  for (;;) {
    PpInputFrame& f = pp.frames.back();
    if (!pp.analysis && !pp.analyse_all) {
      if (id.active && finish_ident(out, argument_mode, id))
        continue;
      cxxpp_skip_to_start(f);
    }
    if (pp.line_comment) {
      pp.line_comment = false;
      f.cur = cxxpp_skip_comment(f, f.cur, false);
      if (f.cur >= f.end)
        pp.line_comment = true;
    }
    char* p = f.cur;
    const char c = *p;

    if (p >= f.end) {
      if (f.kind == PP_IN_MACRO && pp.frames.size() > base) {
        // In traditional mode an identifier may run on into the input below.
        if (id.active && !(pp.traditional && pp_is_ident(pp.frames[pp.frames.size() - 2].cur[0]))) {
          if (finish_ident(out, argument_mode, id))
            continue;
        }
        cxxpp_pop_input();
        continue;
      }
      if (id.active && finish_ident(out, argument_mode, id))
        continue;
      if (pp.frames.size() <= base) {
        pp.line_comment = false;
        return;
      }
      end_of_file(out);
      continue;
    }

    // Preprocess-only output puts a token that white space separates from
    // the one before on its own physical line, also after continuations and
    // macro calls over several lines.
    if (pp.prepro_only && !id.active && f.line > out.line && f.named && !pp_is_white(c) &&
        !o.empty() && pp_is_white(o.back()))
      cxxpp_sync_line(f, out, true);

    if (pp_is_ident(c)) {
      if (!id.active) {
        if (pp_is_digit(c)) {
          f.cur = copy_number(p, o);
          f.bol = false;
          continue;
        }
        id.active = true;
        id.start = o.size();
      }
      // The rest of the identifier within this input goes in one step, as
      // the character-by-character loop would copy it.
      char* q = p + 1;
      if (pp.analysis || pp.analyse_all)
        while (q < f.end && pp_is_ident(*q))
          ++q;
      o.append(p, q);
      f.cur = q;
      f.bol = false;
      continue;
    }

    int width;
    if (id.active) {
      if (c == '\n' && f.kind == PP_IN_MACRO && p[1] == '-')
        id.active = false;
      else if (!at_continuation(p, &width) && finish_ident(out, argument_mode, id))
        continue;
    }

    switch (c) {
    case '\n':
      if (f.kind == PP_IN_MACRO) {
        const char d = p[1];
        if (d == '-') {
          if (argument_mode)
            o += "\n-";
          f.cur = p + 2;
        } else if (pp_is_white(d) && p + 1 < f.end) {
          if (argument_mode) {
            o += '\n';
            o += d;
          } else {
            o += d;
            if (d == '\n')
              ++out.line;
          }
          f.cur = p + 2;
        } else {
          // A newline standing alone in an expansion is a line break.
          if (argument_mode)
            o += "\n\n";
          else {
            o += '\n';
            ++out.line;
          }
          f.cur = p + 1;
        }
        continue;
      }
      o += '\n';
      f.cur = p + 1;
      ++f.line;
      ++out.line;
      f.bol = true;
      if (f.line != out.line || f.renamed)
        cxxpp_sync_line(f, out, true);
      if (pp.directives_only > 0 && f.named)
        cxxpp_skip_group(f, true);
      continue;

    case '"':
    case '\'':
      copy_literal(out, &f, base);
      pp.frames.back().bol = false;
      continue;

    case '#':
      if (f.kind != PP_IN_MACRO && f.bol) {
        const int line = f.line;
        f.cur = p + 1;
        if (process_directive(f, out))
          continue;
        f.line = line;
        if (pp.directives_only > 0 && f.named) {
          f.bol = false;
          cxxpp_skip_group(f, true);
          continue;
        }
      }
      o += '#';
      f.cur = p + 1;
      f.bol = false;
      continue;

    case '/':
      if (f.kind != PP_IN_MACRO)
        cxxpp_splice_comment_start(p + 1, f.end);
      if (p[1] == '/') {
        o += ' ';
        f.cur = cxxpp_skip_comment(f, p + 2, false);
        if (f.cur >= f.end)
          pp.line_comment = true;
        continue;
      }
      if (p[1] == '*' && f.kind != PP_IN_MACRO) {
        copy_block_comment(out, f);
        continue;
      }
      o += '/';
      f.cur = p + 1;
      f.bol = false;
      continue;

    case '\\':
      if (f.kind != PP_IN_MACRO && at_continuation(p, &width)) {
        f.cur = p + width;
        ++f.line;
        continue;
      }
      o += '\\';
      f.cur = p + 1;
      if (p + 1 < f.end && p[1] != '\n') {
        o += p[1];
        f.cur = p + 2;
      }
      f.bol = false;
      continue;

    default: {
      // The characters up to the next one the scanner looks at go in one
      // step, unless the line synchronisation or the skipping of a part
      // not analysed may act between two of them.
      char* q = p + 1;
      bool blank = pp_is_blank(c);
      if ((pp.analysis || pp.analyse_all) &&
          !(pp.prepro_only && f.named && f.line > out.line)) {
        while (q < f.end && !pp_is_ident(*q) && *q != '\n' && *q != '"' && *q != '\'' &&
               *q != '#' && *q != '/' && *q != '\\') {
          blank = blank && pp_is_blank(*q);
          ++q;
        }
      }
      o.append(p, q);
      f.cur = q;
      if (!blank)
        f.bol = false;
      continue;
    }
    }
  }
}

// The output layer of the Ada skeleton script: lines built from pieces,
// indented two blanks a level, folded before a piece that would bring them
// to 99 characters ("#" lines go on with "#", comments with "--", the rest
// with "&"), written to the script through a sink.
#include "templates/ada/ada_tmpl.h"

#include "foundation/messages.h"
#include "templates/core/tmpl_files.h"

#include <cstdio>

namespace {

constexpr std::size_t kFoldAt = 99;
constexpr std::size_t kLineLimit = 8191;
constexpr std::size_t kPieceLimit = 1001;

struct OutState {
  std::function<void(const std::string&)> sink;
  std::string line;
  bool comment_lines = false;  // continuation lines start with "--"
};

OutState out;

void flush_line()
{
  if (out.sink)
    out.sink(out.line);
  out.line.clear();
}

// The mark a continuation of the current line starts with.
std::string continuation_mark()
{
  std::size_t i = out.line.find_first_not_of(" \t");
  if (i != std::string::npos && out.line[i] == '#')
    return "#";
  if (i != std::string::npos && out.line.compare(i, 2, "--") == 0)
    return "--";
  return "&";
}

void append_piece(const std::string& text)
{
  if (!out.line.empty() && (out.line.size() + text.size() >= kFoldAt || out.line.size() + text.size() >= kLineLimit)) {
    const std::string mark = continuation_mark();
    flush_line();
    out.line = out.comment_lines ? "--" : "";
    if (out.line.empty())
      out.line = mark;
  }
  out.line += text;
}

}  // namespace

void ada_out_install(std::function<void(const std::string&)> sink)
{
  out.sink = std::move(sink);
  out.line.clear();
  out.comment_lines = false;
}

void ada_out_start(int level)
{
  if (!out.sink) {
    tmpl_error("ERRINTFCT", "f_init not set");
    return;
  }
  out.line.assign(static_cast<std::size_t>(2 * (level < 0 ? 0 : level)), ' ');
}

void ada_out_text(const std::string& text)
{
  if (!out.sink) {
    tmpl_error("ERRINTFCT", "f_flush not set");
    return;
  }
  append_piece(text);
}

void ada_out_end()
{
  if (!out.sink) {
    tmpl_error("ERRINTFCT", "f_flush not set");
    return;
  }
  flush_line();
}

void ada_out_blank()
{
  ada_out_start(0);
  ada_out_end();
}

void x_disp(int level, const char* format, std::initializer_list<XArg> args)
{
  const std::string f = format != nullptr ? format : "";
  const bool saved = out.comment_lines;
  if (f.size() > 2 && f.compare(0, 2, "--") == 0)
    out.comment_lines = true;
  ada_out_start(level);
  const XArg* arg = args.begin();
  std::string literal;
  auto pass_literal = [&] {
    for (std::size_t i = 0; i < literal.size(); i += kPieceLimit)
      ada_out_text(literal.substr(i, kPieceLimit));
    literal.clear();
  };
  auto next_arg = [&]() -> const XArg* { return arg != args.end() ? arg++ : nullptr; };
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (f[i] != '%') {
      literal += f[i];
      continue;
    }
    const char c = i + 1 < f.size() ? f[i + 1] : '\0';
    ++i;
    if (c == '%') {
      literal += '%';
      continue;
    }
    pass_literal();
    const XArg* a = next_arg();
    if (c == 's') {
      ada_out_text(a != nullptr && a->kind == XArg::TEXT ? a->text : std::string());
    } else if (c == 'd') {
      ada_out_text(std::to_string(a != nullptr ? a->integer : 0));
    } else if (c == 'f') {
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, "%lf", a != nullptr ? a->real : 0.0);
      ada_out_text(buffer);
    } else {
      err_internal_here("ERRINTFCT", "x_disp");
    }
  }
  pass_literal();
  ada_out_end();
  out.comment_lines = saved;
}

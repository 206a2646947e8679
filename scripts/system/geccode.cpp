// The generated-source writer.
#include "scripts/system/geccode.h"

#include "foundation/messages.h"
#include "foundation/syscalls.h"

#include <cstdio>

namespace {

std::FILE* g_output = nullptr;
int g_level = 0;

void write_raw(const std::string& text)
{
  if (g_output && std::fwrite(text.data(), 1, text.size(), g_output) != text.size()) {
    cst_fatal_call(QStringLiteral("fprintf"));
    cst_exit(7);
  }
}

}  // namespace

void gec_open_output(const std::string& name)
{
  g_level = 0;
  g_output = std::fopen(name.c_str(), "w");
  if (!g_output)
    err_fatal("FICERROPN", name, "");
}

void gec_close_output()
{
  if (g_output)
    cst_fclose(g_output);
  g_output = nullptr;
}

void gec_emit_line(const std::string& text)
{
  if (text.empty() || text[0] != '#')
    write_raw(std::string(std::size_t(g_level > 0 ? g_level : 0), ' '));
  write_raw(text);
  write_raw("\n");
}

void gec_open_brace()
{
  ++g_level;
  gec_emit_line("{");
  ++g_level;
}

void gec_close_brace()
{
  --g_level;
  gec_emit_line("}");
  --g_level;
}

void gec_emit_define(const std::string& name, const std::string& value)
{
  gec_emit_line("#define " + name + " " + value);
}

void gec_emit_undef(const std::string& name) { gec_emit_line("#undef " + name); }
void gec_emit_ifdef(const std::string& name) { gec_emit_line("#ifdef " + name); }
void gec_emit_else() { gec_emit_line("#else"); }
void gec_emit_endif() { gec_emit_line("#endif"); }
int gec_level() { return g_level; }

std::string gec_escape_backslashes(const std::string& path)
{
  if (path.empty() || path[0] == '/')
    return path;
  std::string out;
  for (const char c : path) {
    out += c;
    if (c == '\\')
      out += '\\';
  }
  return out;
}

// The generated-source writer.
#include "scripts/system/geccode.h"

#include "scripts/system/outfile.h"

#include <memory>

namespace {

std::unique_ptr<DvsOutputFile> g_output;
int g_level = 0;

void write_raw(const std::string& text)
{
  if (g_output)
    g_output->write(text);
}

}  // namespace

void gec_open_output(const std::string& name)
{
  g_level = 0;
  g_output.reset();
  g_output = std::make_unique<DvsOutputFile>(name);
}

void gec_close_output()
{
  if (g_output)
    g_output->commit();
  g_output.reset();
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

// The static trace context of a system-test script: one definition block for
// the system under test, then one per script file with the statements that
// the tester's live sequence diagram refers to by text number.
#include "scripts/system/writers.h"

#include "foundation/messages.h"
#include "scripts/system/outfile.h"

namespace {

// A text as the trace reader reads it: quotes and backslashes escaped.
std::string trace_text(const std::string& text)
{
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\')
      out += '\\';
    out += c == '\n' || c == '\r' ? ' ' : c;
  }
  return out + '"';
}

std::string translated(const char* text)
{
  return i18n_translate("TsfGen context", text).toUtf8().toStdString();
}

class TsfWriter {
public:
  TsfWriter(const DvsWriterOptions& o) : m_o(o), m_out(o.static_trace_path) {}

  void write(const SemModel& model)
  {
    m_out.line("DB \"Gravenel-Tracer\"");
    m_out.line("ID 1 1");
    m_out.line("IN \"Sut\" 1 " + trace_text(translated("System under test")));
    m_out.line("ED");
    for (const ScriptFile* f : dvs_files_by_number(*m_o.files)) {
      m_file = f;
      m_text = 3;
      std::string dir = f->directory;
      while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
      const std::string base = path_base_name(f->name);
      m_out.line("DB \"Gravenel-Tracer\"");
      m_out.line("ID " + std::to_string(f->identity) + " " +
                 std::to_string(dvs_trace_check_number(m_o, *f)));
      m_out.line("SO " + trace_text(path_join(dir, base)) + " 0000 \"txt\"");
      m_out.line("IN \"File\" 1 " + trace_text(base));
      m_out.line("SI 1");
      m_out.line("IN \"VirtualTester\" 2 " + trace_text(translated("default tester")));
      walk(model.root);
      m_out.line("ED");
    }
    m_out.commit();
  }

private:
  const DvsWriterOptions& m_o;
  DvsOutputFile m_out;
  const ScriptFile* m_file = nullptr;
  int m_text = 3;

  bool in_file(const SemEntry* e) const { return m_file->name == (e->file_name ? e->file_name : ""); }

  // ST, LK and a TX or MS line; returns the text number used.
  int statement(int code, int line, const char* opcode, const std::string& text)
  {
    m_out.line("ST " + std::to_string(code));
    m_out.line("LK " + std::to_string(line));
    m_out.line(std::string(opcode) + " " + std::to_string(m_text) + " " + trace_text(text));
    return m_text++;
  }

  void walk(const SemScope* scope)
  {
    for (SemEntry* e = scope ? scope->first : nullptr; e; e = e->next)
      entry(e);
  }

  void entry(SemEntry* e)
  {
    SemDescriptor* d = e->descriptor;
    switch (e->kind) {
      case SE_SCENARIO:
        if (!e->name.empty() && in_file(e)) {
          d->trace_text = statement(390, d->body_line ? d->body_line : e->line, "TX", e->name);
          statement(393, e->line, "TX", e->name);
        }
        walk(d->subscope);
        break;
      case SE_PROC:
        if (d->used)
          walk(d->subscope);
        break;
      case SE_WHILE: walk(d->subscope); break;
      case SE_WAITTIL:
        if (in_file(e)) {
          statement(433, e->line, "TX", "WAITTIL");
          d->trace_text = statement(380, e->line, "MS", "...");
          statement(433, e->line, "TX",
                    i18n_translate("TsfGen context", "END %1").arg("WAITTIL").toUtf8().toStdString());
        }
        break;
      case SE_INITIALIZATION: case SE_TERMINATION: case SE_EXCEPTION: {
        const int code = e->kind == SE_INITIALIZATION ? 400 : e->kind == SE_TERMINATION ? 410 : 420;
        const char* word = e->kind == SE_INITIALIZATION ? "INITIALIZATION"
                         : e->kind == SE_TERMINATION    ? "TERMINATION"
                                                        : "EXCEPTION";
        if (in_file(e)) {
          d->trace_text = statement(code, e->line, "TX", word);
          statement(code, d->block_line ? d->block_line : e->line, "TX", word);
        }
        walk(d->subscope);
        break;
      }
      case SE_RENDEZVOUS:
        if (in_file(e))
          d->trace_text = statement(310, e->line, "TX", e->name);
        break;
      case SE_SEND:
        if (in_file(e))
          d->trace_text = statement(383, e->line, "MS", d->message ? d->message->name : "");
        break;
      case SE_INTERSEND: case SE_INTERRECV:
        if (in_file(e))
          d->trace_text = statement(383, e->line, "MS", "...");
        break;
      case SE_DECLARE_INSTANCE:
        m_out.line("SI 1");
        m_out.line("IN \"VirtualTester\" " + std::to_string(m_text++) + " " + trace_text(e->name));
        break;
      default:
        break;
    }
  }
};

}  // namespace

void tsf_generate(const DvsWriterOptions& o, const SemModel& model)
{
  TsfWriter(o).write(model);
}

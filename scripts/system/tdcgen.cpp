// The test description of a system-test script: one numbered record per
// step that can produce a result, the numbers stored in the model for the
// code generators, and the first pass of the probe header.
#include "scripts/system/writers.h"

#include "scripts/system/messages.h"
#include "scripts/system/outfile.h"

#include <algorithm>
#include <memory>

#include <unistd.h>

namespace {

std::string quoted(const std::string& text)
{
  std::string out = "\"";
  for (const char c : text) {
    out += c;
    if (c == '"')
      out += '"';
  }
  return out + '"';
}

// A header field kept as written: its own quotes go.
std::string unquoted(const std::string& text)
{
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    return text.substr(1, text.size() - 2);
  return text;
}

std::string current_directory()
{
  char buffer[4096];
  return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string(".");
}

std::string without_final_slash(std::string path)
{
  while (path.size() > 1 && path.back() == '/')
    path.pop_back();
  return path;
}

// The probe header between its passes.
std::unique_ptr<DvsOutputFile> g_probe_header;

class TdcWriter {
public:
  TdcWriter(const DvsWriterOptions& o) : m_o(o), m_out(o.description_path)
  {
    if (o.probe_kind) {
      g_probe_header = std::make_unique<DvsOutputFile>(o.probe_header_path);
      m_probe = true;
    }
  }

  void write(const SemModel& model)
  {
    header();
    global(model.root);
    walk(model.root);
    m_out.commit();
    if (m_probe) {
      probe(strf_define("DVL_TDC_LAST_SEND", m_max_send));
      probe(strf_define("DVL_TDC_LAST_ID", std::max(m_max_send, m_max_wait)));
    }
  }

private:
  const DvsWriterOptions& m_o;
  DvsOutputFile m_out;
  int m_number = 0;
  std::string m_line;
  bool m_first = true;
  bool m_probe = false;
  int m_max_send = 0, m_max_wait = 0;

  static std::string strf_define(const std::string& name, int value)
  {
    return "#define " + name + " " + std::to_string(value) + "\n";
  }
  void probe(const std::string& text)
  {
    if (m_probe)
      g_probe_header->write(text);
  }
  void probe_id(const std::string& name) { probe(strf_define(name, m_number)); }

  int begin(const std::string& tag)
  {
    m_line = tag + std::to_string(m_number);
    m_first = true;
    return m_number++;
  }
  void separate()
  {
    m_line += m_first ? " " : ", ";
    m_first = false;
  }
  void field(const std::string& text)
  {
    separate();
    m_line += quoted(text);
  }
  void unknown()
  {
    separate();
    m_line += '?';
  }
  void position(const SemEntry* e)
  {
    field(std::to_string(dvs_file_index(*m_o.files, e->file_name)));
    field(std::to_string(e->line));
  }
  void end() { m_out.line(m_line); }

  // The entry's opening record number, its closing one in the descriptor.
  static void number(SemEntry* e, int n) { e->number = n; }
  static void closing(SemEntry* e, int c)
  {
    if (e->descriptor)
      e->descriptor->closing_number = c;
  }

  void header()
  {
    const std::string id = dvs_generation_id(m_o);
    probe("#ifndef DVL_PROBE_H\n#define DVL_PROBE_H\n\n#define DVL_TDC_END_SEND 1\n"
          "#define DVL_TDC_END_RECV 2\n\n");
    probe("#define DVL_TDC_gen \"" + id + "\"\n");
    m_out.line("DRAVO Gravenel " + quoted("v2.6a") + ", " + quoted(m_o.tool) + ", " +
               quoted("TDC file") + ", " + quoted(id));
  }

  void global(const SemScope* root)
  {
    begin("G"), field(m_o.command_text), end();
    begin("H"), field(m_o.date_text), end();
    begin("F"), field(m_o.script_path), end();
    begin("F"), field(std::to_string(m_o.trace_level)), end();
    begin("IL");
    if (m_o.instance_mode == 0) {
      field("");
    } else if (m_o.instance_mode == 1) {
      field(m_o.instance.value_or(""));
    } else if (m_o.instance_mode == 2 || m_o.instance_mode == 3) {
      if (m_o.instance)
        err_internal_c("BADPARAMS", "", "");
      bool any = false;
      for (const SemEntry* e = root->first; e; e = e->next)
        if (e->kind == SE_DECLARE_INSTANCE) {
          field(e->name);
          any = true;
        }
      // The list keeps one value for its readers.
      if (!any)
        field("");
    } else {
      err_internal_c("BADPARAMS", "", "");
    }
    end();
    begin("FB"), field(""), end();
    const std::string cwd = current_directory();
    for (const ScriptFile& f : *m_o.files) {
      const std::string dir = without_final_slash(f.directory);
      begin("CF");
      field(path_base_name(f.name));
      field(path_relative(cwd, dir));
      field(dir);
      field(std::to_string(f.size));
      field(std::to_string(f.crc));
      end();
    }
  }

  void walk(const SemScope* scope)
  {
    for (SemEntry* e = scope ? scope->first : nullptr; e; e = e->next)
      entry(e);
  }

  static const char* block_kind(int kind)
  {
    return kind == SE_INITIALIZATION ? "0" : kind == SE_TERMINATION ? "1" : "2";
  }

  void entry(SemEntry* e)
  {
    SemDescriptor* d = e->descriptor;
    switch (e->kind) {
      case SE_HEADER:
        number(e, begin("E"));
        field(unquoted(e->name)), field(unquoted(d->field2)), field(unquoted(d->field3));
        position(e), end();
        break;
      case SE_SCENARIO: scenario(e); break;
      case SE_PROC:
        if (!d->used)
          break;
        number(e, begin("P")), field(e->name), position(e), end();
        walk(d->subscope);
        closing(e, begin("P")), unknown(), position(e), end();
        break;
      case SE_CALL: call(e); break;
      case SE_COMMENT: number(e, begin("C")), field(e->name), position(e), end(); break;
      case SE_WAITTIL: waittil(e); break;
      case SE_WHILE: case SE_CASE: case SE_WHEN_BRANCH: walk(d->subscope); break;
      case SE_IF: walk(d->subscope), walk(d->else_scope); break;
      case SE_ERROR: case SE_NO_MESSAGE: case SE_MESSAGE_DATE: case SE_ADD_ID:
        number(e, begin("O"));
        field(e->kind == SE_ERROR          ? "ERROR"
              : e->kind == SE_NO_MESSAGE   ? "NOMSG"
              : e->kind == SE_MESSAGE_DATE ? "MSGDATE"
                                           : "ADD_ID");
        position(e), end();
        break;
      case SE_EXIT: number(e, begin("Q")), position(e), end(); break;
      case SE_INITIALIZATION: case SE_TERMINATION: case SE_EXCEPTION:
        number(e, begin("Z")), field(block_kind(e->kind));
        if (d->proc)
          field(std::to_string(d->proc->number));
        else
          unknown();
        position(e), end();
        walk(d->subscope);
        closing(e, begin("Z")), unknown(), unknown(), position(e), end();
        break;
      case SE_VALUE_CHECK:
        if (d->code == SD_VALUE_CHECK)
          check_list(e, SD_VALUE_CHECK);
        break;
      case SE_SET: case SE_UNSET:
        number(e, begin(e->kind == SE_SET ? "J" : "U")), field(e->name), position(e), end();
        break;
      case SE_RENDEZVOUS:
        probe_id("DVL_TDC_RDV_" + e->name);
        number(e, begin("N")), field(e->name), position(e), end();
        break;
      case SE_PRINT:
        number(e, begin("M")), field(e->name), field(d->expression), position(e), end();
        break;
      case SE_SEND: {
        const std::string msg = d->message ? d->message->name : "", chan = d->channel ? d->channel->name : "";
        probe_id("DVL_TDC_SEND_" + msg + "_" + chan);
        m_max_send = std::max(m_max_send, m_number);
        number(e, begin("SD")), field(msg), field(chan), position(e), end();
        closing(e, begin("SD")), unknown(), unknown(), position(e), end();
        break;
      }
      case SE_FLUSH_TRACE: case SE_TRACE_ON: case SE_TRACE_OFF:
        number(e, begin(e->kind == SE_FLUSH_TRACE ? "FT" : e->kind == SE_TRACE_ON ? "TN" : "TF"));
        position(e), end();
        break;
      case SE_INTERSEND: case SE_INTERRECV:
        number(e, begin(e->kind == SE_INTERSEND ? "ID" : "IC")), unknown(), position(e), end();
        break;
      case SE_CALLBACK: case SE_PROCSEND:
        if (d->used)
          walk(d->subscope);
        break;
      case SE_MESSAGE_TYPE: message_type(e); break;
      case SE_CHANNEL:
        if (!d->used)
          break;
        probe_id("DVL_TDC_CH_" + e->name);
        number(e, begin("CN")), field(e->name), end();
        break;
      default:
        break;
    }
  }

  void scenario(SemEntry* e)
  {
    SemDescriptor* d = e->descriptor;
    if (!d->selected)
      return;
    probe_id(d->leaf ? "DVL_TDC_Sscn" : "DVL_TDC_Spts");
    number(e, begin("S"));
    field(e->name), field(d->file);
    std::string families;
    for (const SemEntry* f = d->families ? d->families->first : nullptr; f; f = f->next)
      families += (families.empty() ? "" : ", ") + f->name;
    field(families);
    if (d->loop_count > 0)
      field(std::to_string(d->loop_count));
    else
      unknown();
    position(e), end();
    walk(d->subscope);
    probe_id(d->leaf ? "DVL_TDC_Escn" : "DVL_TDC_Epts");
    closing(e, begin("S"));
    field(e->name), unknown(), unknown(), unknown(), position(e), end();
  }

  void call(SemEntry* e)
  {
    SemDescriptor* d = e->descriptor;
    number(e, begin("A")), field(e->name), field(d->expression), position(e), end();
    for (SemEntry* a = d->subscope ? d->subscope->first : nullptr; a; a = a->next) {
      if (a->kind != SE_CALL_ARG)
        continue;
      SemDescriptor* ad = a->descriptor;
      number(a, begin("R"));
      const std::string& input = ad->argument_text;
      if (input.find_first_not_of(" \t") == std::string::npos)
        unknown();
      else
        field(input);
      if (d->proc || ad->expected.empty())
        unknown();
      else
        field(ad->expected);
      field("1");
      const std::string variable = dvs_argument_variable(a);
      field(!variable.empty() ? variable : ad->pass_mode == 1 ? "&(" + input + ")" : input);
      position(a), end();
    }
    if (!d->receiver.empty()) {
      begin("R");
      unknown();
      if (d->expected.empty())
        unknown();
      else
        field(d->expected);
      field("0");
      if (d->holder_generated)
        unknown();
      else
        field(d->receiver);
      position(e), end();
    }
    closing(e, begin("A")), unknown(), unknown(), position(e), end();
  }

  void waittil(SemEntry* e)
  {
    SemDescriptor* d = e->descriptor;
    const SemEntry* first = d->bindings ? d->bindings->first : nullptr;
    if (first && first->descriptor->message && first->descriptor->channel)
      probe_id("DVL_TDC_RECV_" + first->descriptor->message->name + "_" +
               first->descriptor->channel->name);
    m_max_wait = std::max(m_max_wait, m_number);
    number(e, begin("W")), field(d->condition_text), field(d->timeout_text), position(e), end();
    for (SemEntry* y = d->subscope ? d->subscope->first : nullptr; y; y = y->next)
      if (y->kind == SE_MATCH_ITEM)
        number(y, begin("Y")), field(y->descriptor->script_form), position(y), end();
    closing(e, begin("W")), unknown(), unknown(), position(e), end();
  }

  void message_type(SemEntry* t)
  {
    SemDescriptor* d = t->descriptor;
    if (!d->checks)
      return;
    probe_id("DVL_TDC_EVT_" + t->name);
    number(t, begin("T")), field(t->name), position(t), end();
    for (SemEntry* c = d->checks->first; c; c = c->next)
      if (c->kind == SE_VALUE_CHECK)
        check_list(c, 145);
    probe_id("DVL_TDC_EEVT_" + t->name);
    closing(t, begin("T")), unknown(), position(t), end();
    for (SemEntry* v = d->checks->first; v; v = v->next) {
      if (v->kind != SE_MESSAGE_VALUE)
        continue;
      SemEntry* values = v->descriptor->checks ? v->descriptor->checks->first : nullptr;
      if (!values || !values->descriptor || !values->descriptor->subscope ||
          !values->descriptor->subscope->first)
        continue;
      const std::string name = v->descriptor->message ? v->descriptor->message->name : "";
      probe_id("DVL_TDC_DEFM_" + name);
      number(v, begin("V")), field(name), position(t), end();
      check_list(values, 144);
    }
  }

  // A K list: the check entry, its items in mode `mode`, the closing K.
  void check_list(SemEntry* e, int mode)
  {
    number(e, begin("K")), field(mode != SD_VALUE_CHECK && e->name == "dvl_msgrcv" ? "msg" : e->name);
    position(e), end();
    items(e->descriptor->subscope, mode, false);
    closing(e, begin("K")), unknown(), position(e), end();
  }

  void items(const SemScope* scope, int mode, bool in_element)
  {
    for (SemEntry* e = scope ? scope->first : nullptr; e; e = e->next) {
      SemDescriptor* d = e->descriptor;
      const bool received = mode != SD_VALUE_CHECK && e->name == "dvl_msgrcv";
      switch (e->kind) {
        case SE_ARRAY_LEVEL:
          number(e, begin("B"));
          if (received)
            field("msg");
          else if (!e->has_name || in_element)
            unknown();
          else
            field(e->name);
          field(std::to_string(d->low)), field(std::to_string(d->high));
          position(e), end();
          items(d->subscope, mode, false);
          closing(e, begin("B")), unknown(), unknown(), unknown(), position(e), end();
          break;
        case SE_STRUCT_LEVEL: case SE_UNION_LEVEL:
          number(e, begin("D"));
          field(received || !e->has_name || in_element ? "" : e->name);
          position(e), end();
          items(d->subscope, mode, false);
          closing(e, begin("D")), unknown(), position(e), end();
          break;
        case SE_ELEMENT:
          number(e, begin("L")), field(" "), position(e), end();
          items(d->subscope, mode, true);
          closing(e, begin("L")), unknown(), position(e), end();
          break;
        case SE_LEAF_VALUE: case SE_LEAF_RANGE: case SE_LEAF_OTHER:
          number(e, begin("I"));
          if (in_element || !e->has_name)
            unknown();
          else
            field(received ? "msg" : e->name);
          if (e->kind == SE_LEAF_RANGE)
            field("[" + d->value_text + ".." + d->value_max + "]");
          else if (d->value_text.empty())
            unknown();
          else
            field(d->value_text);
          position(e), end();
          break;
        default:
          break;
      }
    }
  }
};

}  // namespace

std::string dvs_generation_id(const DvsWriterOptions& o)
{
  return o.date_text + " " + std::to_string(o.process_id);
}

int dvs_file_index(const ScriptFileList& files, const char* file_name)
{
  const std::string name = file_name ? file_name : "";
  int index = int(files.size());
  for (const ScriptFile& f : files) {
    if (f.name == name)
      return index;
    --index;
  }
  return 0;
}

long dvs_text_sum(const std::string& text)
{
  long sum = 0;
  for (const char c : text)
    sum += static_cast<signed char>(c) - 32;
  return sum;
}

long dvs_trace_check_number(const DvsWriterOptions& o, const ScriptFile& file)
{
  return long(o.process_id) + long(file.crc) + dvs_text_sum(o.date_text);
}

std::vector<const ScriptFile*> dvs_files_by_number(const ScriptFileList& files)
{
  std::vector<const ScriptFile*> out;
  for (int n = 1;; ++n) {
    const ScriptFile* found = nullptr;
    for (const ScriptFile& f : files)
      if (f.number == n) {
        found = &f;
        break;
      }
    if (!found)
      return out;
    out.push_back(found);
  }
}

std::string dvs_argument_variable(const SemEntry* argument)
{
  const SemDescriptor* d = argument->descriptor;
  if (d->declaration_entry)
    return d->declaration_entry->name;
  return d->receiver;
}

void tdc_generate(const DvsWriterOptions& o, const SemModel& model)
{
  TdcWriter(o).write(model);
}

void probe_header_append(const std::string& text)
{
  if (g_probe_header)
    g_probe_header->write(text);
}

void probe_header_commit()
{
  if (g_probe_header)
    g_probe_header->commit();
  g_probe_header.reset();
}

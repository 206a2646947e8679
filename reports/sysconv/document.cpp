// The report document of a system test: the "Report Information" section,
// then one section per virtual-tester occurrence with its event sections,
// written from that tester's report data file through the level-1 writer.
#include "reports/sysconv/dvsuml.h"

#include "reports/xmlwriter/studioheader.h"
#include "reports/xmlwriter/xmllevel1.h"

#include <QCoreApplication>

#include <cstdlib>
#include <cstring>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane dvs2studxrd 7.0.0.1";

const char* const MODULE = "dvs2studxrd";
const char* const CONTEXT = "DvsUml context";

enum { STATE_NEUTRAL = 0, STATE_HEADER = 2, STATE_PASSED = 3, STATE_FAILED = 4 };

struct DocumentState {
  FILE* file = nullptr;
  std::string path;
  int instance_id = 0;
  long line = 0;
  const HrepList* link_headers = nullptr;
  std::optional<std::string> unit;
  // The occurrence's header in the result description: its scenario results.
  const HrepHeader* results = nullptr;
  std::size_t scenarios = 0;
  // Nodes the event sections opened and have not closed yet.
  int open_nodes = 0;
};

DocumentState g_doc;

std::string tr(const char* text) {
  return dvs_utf8(QCoreApplication::translate(CONTEXT, text));
}

QString local(const char* text) {
  return QString::fromLocal8Bit(text ? text : "");
}

std::string title_style(int state) {
  const int level = xml_node_depth();
  const int n = level < 0 ? 0 : std::min(level + 1, 6);
  switch (state) {
    case STATE_NEUTRAL: return "Title" + std::to_string(n);
    case STATE_PASSED: return "Title" + std::to_string(n) + " Passed";
    case STATE_FAILED: return "Title" + std::to_string(n) + " Failed";
    default: return "Normal";
  }
}

const char* array_style(int state) {
  switch (state) {
    case STATE_HEADER: return "Array Title";
    case STATE_PASSED: return "Array Passed";
    case STATE_FAILED: return "Array Failed";
    default: return "Array";
  }
}

std::string status_word(int state) {
  switch (state) {
    case STATE_HEADER: return tr("Status");
    case STATE_PASSED: return tr("Passed");
    default: return tr("Failed");
  }
}

void write_section_title(const std::string& text, int state, const std::optional<std::string>& link) {
  XmlItems items;
  items.emplace_back(XI_STYLE, title_style(state));
  if (link) items.emplace_back(XI_TARGET, *link);
  if (state == STATE_FAILED) items.emplace_back(XI_ICON, "badreport.xpm");
  items.emplace_back(XI_TEXT, text);
  xml_write_title(1, true, g_doc.file, xml_node_depth_text(), items);
}

void write_pair_row(const std::string& label, const std::string& value, int state) {
  xml_write_row(2, g_doc.file,
                {XmlItem(XI_STYLE, array_style(state)), XmlItem(XI_TEXT, label), XmlItem(XI_STYLE, array_style(state)),
                 XmlItem(XI_TEXT, value)});
}

void write_banner_row(const std::string& text) {
  xml_write_row(1, g_doc.file, {XmlItem(XI_STYLE, "Array Title"), XmlItem(XI_COLSPAN, "1"), XmlItem(XI_TEXT, text)});
}

void write_cells_row(int state, const std::vector<std::string>& cells) {
  if (state != STATE_HEADER && state != STATE_PASSED && state != STATE_FAILED) return;
  XmlItems items{XmlItem(XI_STYLE, array_style(state))};
  for (std::size_t i = 0; i < cells.size(); ++i) {
    items.emplace_back(XI_TEXT, cells[i]);
    if (i == 0) items.emplace_back(XI_TEXT, status_word(state));
  }
  xml_write_row(static_cast<int>(cells.size()) + 1, g_doc.file, items);
}

void write_time(const char* value) {
  if (!value) return;
  QString text;
  if (g_doc.unit)
    text = QCoreApplication::translate(CONTEXT, "Time: %1 %2", "%1 is the value, %2 the unit")
               .arg(local(value), QString::fromUtf8(g_doc.unit->c_str()));
  else
    text = QCoreApplication::translate(CONTEXT, "Time: %1", "%1 is the value").arg(local(value));
  xml_write_text(g_doc.file, nullptr, dvs_utf8(text).c_str());
}

std::string current_from_tag() {
  return XrdTagFrom(std::to_string(g_doc.instance_id).c_str(), std::to_string(g_doc.line).c_str());
}

void set_pending_tag(const std::string& tag) {
  xml_set_tag(xrd_tag_from_text(dvs_utf8(tag.c_str()).c_str()).c_str());
}

RddRecord* next_record(RddStream* stream, bool track) {
  RddRecord* record = rep_next(stream);
  if (record && track) g_doc.line = record->line_index;
  return record;
}

// The next record when it has the tag (taken, line tracked); else the cursor stays.
RddRecord* take_if(RddStream* stream, int tag) {
  const std::size_t at = stream->cursor;
  RddRecord* record = rep_next(stream);
  if (record && record->tag == tag) {
    g_doc.line = record->line_index;
    return record;
  }
  stream->cursor = at;
  return nullptr;
}

std::string field(const RddRecord* record, const char* name) {
  return dvs_utf8(rep_get(record, name));
}

std::string decoded(const RddRecord* record, const char* name) {
  return dvs_utf8(xrd_decode_octal(rep_get(record, name)).c_str());
}

void close_node() {
  if (g_doc.open_nodes <= 0) return;
  --g_doc.open_nodes;
  xml_close(g_doc.file, XML_NODE);
}

struct Section {
  std::string name;
  const char* type;
  const char* state;  // null: no state attribute
  const char* icon;
  int title_state;
  const char* time_field = nullptr;
  const char* sum = nullptr;
  bool link = true;
  std::optional<std::string> title{};
};

// Opens the node of a record, writes its title and time; the node stays open.
void open_section(const RddRecord* record, const Section& s) {
  xml_open_node(g_doc.file, s.name.c_str(), s.type, s.state, s.sum, s.icon);
  ++g_doc.open_nodes;
  set_pending_tag(current_from_tag());
  write_section_title(s.title ? *s.title : s.name, s.title_state,
                      s.link ? xrd_build_pts_link(record) : std::nullopt);
  if (s.time_field) write_time(rep_get(record, s.time_field));
}

std::string name_of(const char* format, const RddRecord* record, const char* name, bool translated = false) {
  const QString text = translated ? QCoreApplication::translate(CONTEXT, format) : QString::fromLatin1(format);
  return dvs_utf8(text.arg(local(rep_get(record, name))));
}

Section checked(std::string name, const char* type, bool ok, const char* icon_ok, const char* icon_ko,
                const char* time_field) {
  return Section{std::move(name), type, ok ? "ok" : "ko", ok ? icon_ok : icon_ko, ok ? STATE_PASSED : STATE_FAILED,
                 time_field};
}

void open_table() {
  xml_open_table(g_doc.file, "1", nullptr, nullptr);
}

// A field table of the CH records that follow.
void field_table(RddStream* stream) {
  open_table();
  write_pair_row(tr("Field"), tr("Value"), STATE_HEADER);
  while (const RddRecord* ch = take_if(stream, RDD_CH))
    write_pair_row(field(ch, "field_name"), decoded(ch, "val_init"), STATE_NEUTRAL);
}

void process_dx(RddStream* stream, RddRecord* record) {
  for (RddRecord* dx = record; dx; dx = take_if(stream, RDD_DX)) {
    set_pending_tag(current_from_tag());
    xml_node_depth_inc();
    write_section_title(field(dx, "ident_name"), STATE_NEUTRAL, xrd_build_pts_link(dx));
    xml_node_depth_dec();
    field_table(stream);
    xml_close(g_doc.file, XML_TABLE);
  }
}

void process_ev(RddStream* stream, RddRecord* record) {
  for (RddRecord* ev = record; ev; ev = take_if(stream, RDD_EV)) {
    set_pending_tag(current_from_tag());
    xml_node_depth_inc();
    const std::string title = dvs_utf8(rep_get_msg_ref_name(ev)) + " (" + field(ev, "channel") + " )";
    write_section_title(title, STATE_NEUTRAL, xrd_build_pts_link(ev));
    xml_node_depth_dec();
    write_time(rep_get(ev, "abs_date_str"));
    field_table(stream);
    xml_close(g_doc.file, XML_TABLE);
  }
}

void process_waittil(RddStream* stream, RddRecord* record) {
  const bool ok = rep_get_equals(record, "state", "OK");
  open_section(record, checked(name_of("WAITTIL (%1)", record, "expr_KO"), "Waittil", ok, "time_ok.xpm",
                               "time_ko.xpm", "relative_date"));
  if (RddRecord* dx = take_if(stream, RDD_DX)) {
    xml_node_depth_inc();
    write_section_title(tr("WAITED EVENTS"), STATE_NEUTRAL, xrd_build_pts_link(dx));
    xml_node_depth_dec();
    process_dx(stream, dx);
  }
  if (RddRecord* ev = take_if(stream, RDD_EV)) {
    xml_node_depth_inc();
    write_section_title(tr("RECEIVED EVENTS"), STATE_NEUTRAL, xrd_build_pts_link(ev));
    xml_node_depth_dec();
    write_time(rep_get(ev, "abs_date_str"));
    process_ev(stream, ev);
  }
  close_node();
}

bool block_passed(RddStream* stream, const RddRecord* record, const char* open, const char* close) {
  rep_set_current(stream, record);
  const bool passed = rep_block_passed(stream, -1, open, close);
  rep_set_current(stream, record);
  return passed;
}

void process_record(RddStream* stream, RddRecord* r) {
  FILE* file = g_doc.file;
  switch (r->tag) {
    case RDD_DS: {
      // The n-th scenario of the tester takes the n-th scenario result of the result description.
      ++g_doc.scenarios;
      const bool ok = g_doc.results && g_doc.scenarios <= g_doc.results->bc.size() &&
                      Rep_IsBCResultOK(g_doc.results->bc[g_doc.scenarios - 1]);
      const char* loop = rep_get(r, "loop");
      std::string name = (loop && *loop) ? dvs_utf8(QStringLiteral("SCENARIO %1 %2")
                                                        .arg(local(rep_get(r, "scenario_name")), local(loop)))
                                         : name_of("SCENARIO %1", r, "scenario_name");
      Section s = checked(std::move(name), "Scenario", ok, "class.xpm", "class.xpm", "date");
      s.sum = "1";
      open_section(r, s);
      break;
    }
    case RDD_XI:
      open_section(r, checked("INITIALIZATION", "Initialization", block_passed(stream, r, "XI", "YI"), "class.xpm",
                              "class.xpm", "date"));
      break;
    case RDD_DT:
      open_section(r, checked("TERMINATION", "Termination", block_passed(stream, r, "DT", "YT"), "class.xpm",
                              "class.xpm", "date"));
      break;
    case RDD_XE:
      open_section(r, checked("EXCEPTION", "Exception", block_passed(stream, r, "XE", "FE"), "class.xpm", "class.xpm",
                              "date"));
      break;
    case RDD_DP:
      open_section(r, checked(name_of("PROC %1", r, "proc_name"), "Procedure", block_passed(stream, r, "DP", "FP"),
                              "stub_node_ok.xpm", "stub_node_ko.xpm", "date"));
      break;
    case RDD_DA: {
      open_section(r, checked(name_of("CALL %1", r, "proc_name"), "Call", rep_get_equals(r, "proc_status", "0"),
                              "stub_node_ok.xpm", "stub_node_ko.xpm", "abs_date_str"));
      open_table();
      write_cells_row(STATE_HEADER, {tr("Parameter"), tr("Init Value"), tr("Expected Value"), tr("Obtained Value")});
      while (const RddRecord* pa = take_if(stream, RDD_PA))
        write_cells_row(rep_get_equals(pa, "code_ctrl", "0") ? STATE_PASSED : STATE_FAILED,
                        {field(pa, "id_name"), decoded(pa, "vinit"), decoded(pa, "va"), decoded(pa, "vr")});
      close_node();
      break;
    }
    case RDD_PP: {
      open_section(r, checked(name_of("VAR %1", r, "var"), "Var", rep_get_equals(r, "code", "0"), "variable_ok.xpm",
                              "variable_ko.xpm", nullptr));
      open_table();
      write_cells_row(STATE_HEADER, {tr("Variable"), tr("Expected Value"), tr("Obtained Value")});
      while (const RddRecord* pq = take_if(stream, RDD_PQ))
        write_cells_row(rep_get_equals(pq, "code", "0") ? STATE_PASSED : STATE_FAILED,
                        {field(pq, "var"), decoded(pq, "expected_expr"), decoded(pq, "final_expr")});
      close_node();
      break;
    }
    case RDD_SN: {
      const std::string name = dvs_utf8(QStringLiteral("SEND (%1,%2)")
                                            .arg(local(rep_get(r, "msg_name")), local(rep_get(r, "channel_name"))));
      open_section(r, checked(name, "Send Events", rep_get_equals(r, "state", "OK"), "prev_ok.xpm", "prev_ko.xpm",
                              "time_send"));
      field_table(stream);
      close_node();
      break;
    }
    case RDD_DW: process_waittil(stream, r); break;
    case RDD_FW: {
      const bool ok = rep_get_equals(r, "expr_OK_KO", "OK");
      open_section(r, checked(name_of("END WAITTIL (%1)", r, "matching_expr"), "Waittil", ok, "method.xpm",
                              "method.xpm", "abs_start"));
      close_node();
      break;
    }
    case RDD_RD:
      open_section(r, checked(name_of("RENDEZVOUS %1", r, "ident"), "Rendez Vous", rep_get_equals(r, "rval", "0"),
                              "waiting_ok.xpm", "waiting_ko.xpm", "link"));
      close_node();
      break;
    case RDD_TN: case RDD_TF: case RDD_FT: {
      const char* name = r->tag == RDD_TN ? "TRACE ON" : r->tag == RDD_TF ? "TRACE OFF" : "FLUSH TRACE";
      const char* type = r->tag == RDD_TN ? "Trace On" : r->tag == RDD_TF ? "Trace Off" : "Flush Trace";
      open_section(r, Section{name, type, "NO_STATE", "instr.xpm", STATE_NEUTRAL, "abs_date_str"});
      close_node();
      break;
    }
    case RDD_SE: case RDD_UN: {
      const bool set = r->tag == RDD_SE;
      open_section(r, Section{set ? "SET FILTER " : "UNSET FILTER ", set ? "Set Filters" : "Unset Filters", "NO_STATE",
                              "instr.xpm", STATE_NEUTRAL});
      open_table();
      write_pair_row(tr("Modified Filter"), tr("Activated Filter"), STATE_HEADER);
      write_pair_row(field(r, "modified_filters"), field(r, "active_filters"), STATE_NEUTRAL);
      close_node();
      break;
    }
    case RDD_PT:
      open_section(r, Section{name_of("PRINT %1", r, "ident"), "Print", nullptr, "instr.xpm", STATE_NEUTRAL});
      open_table();
      write_pair_row(tr("Field"), tr("Value"), STATE_HEADER);
      write_pair_row(tr("Identifier"), field(r, "ident"), STATE_NEUTRAL);
      write_pair_row(tr("Expression"), field(r, "expr"), STATE_NEUTRAL);
      write_pair_row(tr("Value"), decoded(r, "value"), STATE_NEUTRAL);
      close_node();
      break;
    case RDD_ER:
      open_section(r, Section{name_of("ERROR (%1)", r, "text"), "Error", "ko", "instr_ko.xpm", STATE_FAILED});
      close_node();
      break;
    case RDD_FB:
      open_section(r, Section{tr("CIRCULAR BUFFER OVERFLOW"), "Circular Buffer Over", "ko", "instr_ko.xpm", STATE_FAILED,
                              "abs_date_str"});
      close_node();
      break;
    case RDD_EX:
      open_section(r, Section{"EXIT ", "Exit", "ko", "instr_ko.xpm", STATE_FAILED});
      close_node();
      break;
    case RDD_XX: {
      Section s{"UNKNOWNEXIT", "Exit", "ko", "instr_ko.xpm", STATE_FAILED};
      s.link = false;
      open_section(r, s);
      close_node();
      break;
    }
    case RDD_IC: case RDD_ID: {
      const bool in = r->tag == RDD_IC;
      const bool ok = rep_get_equals(r, "status", "OK");
      Section s = checked(tr(in ? "INTER RECEIVE" : "INTER SEND"), in ? "Intersend Received Events" : "Intersend Sent Events",
                          ok, in ? "next_ok.xpm" : "prev_ok.xpm", in ? "next_ko.xpm" : "prev_ko.xpm",
                          in ? "date_eff_abs" : "date_abs");
      s.title = tr(in ? "RECEIVED INTER EVENT" : "SENT INTER EVENT");
      open_section(r, s);
      open_table();
      write_pair_row(tr("Field"), tr("Value"), STATE_HEADER);
      write_pair_row(tr("CONTENT"), decoded(r, "msg_content"), STATE_NEUTRAL);
      if (in)
        write_pair_row(tr("FROM"), field(r, "instance_from"), STATE_NEUTRAL);
      else
        write_pair_row(tr("TO"), field(r, "instance_to"), STATE_NEUTRAL);
      close_node();
      break;
    }
    case RDD_FS:
      xml_write_anchor(file, xrd_tag_from_text(dvs_utf8(current_from_tag().c_str()).c_str()).c_str(), nullptr);
      close_node();
      break;
    case RDD_YI: case RDD_YT: case RDD_FE: case RDD_FP: close_node(); break;
    case RDD_CO:
      if (const char* text = rep_get(r, "text")) {
        xml_write_text(file, nullptr, " ");
        xml_write_text(file, nullptr, dvs_utf8(text).c_str());
      }
      break;
    default: break;
  }
}

// The event sections of one occurrence, from its report data file.
void process_loop(RddStream* stream) {
  rep_rewind(stream);
  g_doc.open_nodes = 0;
  for (RddRecord* record = rep_current(stream); record; record = next_record(stream, true)) {
    rep_load(stream, record);
    process_record(stream, record);
    rep_unload(record);
  }
  // A block left open by the file is closed with the occurrence.
  while (g_doc.open_nodes > 0) close_node();
}

void report_information(const char* generation_time, const HrepList& headers, const std::string& report_path,
                        long passed, long failed) {
  FILE* file = g_doc.file;
  xml_open_section(file, nullptr, true);
  xml_node_depth_inc();
  write_section_title(tr("Report Information"), STATE_NEUTRAL, std::nullopt);
  xml_node_depth_dec();
  xml_write_text(file, nullptr, " ");
  open_table();
  write_banner_row("Kolvane System Testing");
  write_banner_row("Copyright Kolvane workbench developers, all rights reserved");
  const auto value = [](const char* text) { return dvs_utf8(text); };
  write_pair_row(tr("Project"), value(xml_project_name()), STATE_NEUTRAL);
  write_pair_row(tr("Project File"), value(xml_project_file()), STATE_NEUTRAL);
  write_pair_row(tr("Workspace"), value(xml_workspace_name()), STATE_NEUTRAL);
  write_pair_row(tr("Test Node"), value(xml_node_name()), STATE_NEUTRAL);
  write_pair_row(tr("Report File"), value(report_path.c_str()), STATE_NEUTRAL);
  write_pair_row(tr("Generation Time"), value(generation_time), STATE_NEUTRAL);
  write_pair_row(tr("Test Script Version"), value(hrep_module_ver(headers.front().get())), STATE_NEUTRAL);
  write_pair_row(tr("Passed"), std::to_string(passed), failed == 0 ? STATE_PASSED : STATE_NEUTRAL);
  write_pair_row(tr("Failed"), std::to_string(failed), failed != 0 ? STATE_FAILED : STATE_NEUTRAL);
  write_pair_row(tr("Total"), std::to_string(passed + failed), STATE_NEUTRAL);
  xml_close(file, XML_TABLE);
  xml_write_text(file, nullptr, " ");
  for (const auto& h : headers) {
    open_table();
    write_pair_row(tr("Virtual Tester"), value(hrep_instance_name(h.get())), STATE_NEUTRAL);
    write_pair_row(tr("Virtual Tester Occurence Id"), value(hrep_occ_id(h.get())), STATE_NEUTRAL);
    const char* host = hrep_host(h.get());
    write_pair_row(tr("Machine"), host ? "\"" + value(host) + "\"" : std::string(), STATE_NEUTRAL);
    xml_close(file, XML_TABLE);
    xml_write_text(file, nullptr, " ");
  }
  xml_free_studio_header();
  xml_close(file, XML_SECTION);
}

void occurrence_section(const HrepHeader* header) {
  FILE* file = g_doc.file;
  g_doc.line = 0;
  g_doc.instance_id = header->id;
  const std::string rod = GetFullLinkName(header);
  if (rod.empty()) dvs_fatal(DVS_UNKNOWN, MODULE, " process xrd file, can not build rod name");
  std::unique_ptr<RddStream> stream = rep_open(rod);
  if (!stream) {
    dvs_report_internal(DVS_UNKNOWN, MODULE, " process xrd file, can not build api rod");
    return;
  }
  const HrepList own = hrep_load_headers(stream.get());
  g_doc.link_headers = &own;
  g_doc.results = header;
  g_doc.scenarios = 0;

  std::string name = hrep_instance_name(header) ? hrep_instance_name(header) : "";
  if (!name.empty() && name.back() == ' ') name.pop_back();
  const char* occ = hrep_occ_id(header);
  const std::string display = name + "_" + std::to_string(occ ? std::atoi(occ) : 0);
  const bool passed = hrep_all_bc_ok(header);
  set_pending_tag(XrdTagSectionFrom(std::to_string(header->id).c_str()));
  xml_open_section(file, nullptr, true);
  const std::string node = dvs_utf8(QCoreApplication::translate(CONTEXT, "INSTANCE %1").arg(local(display.c_str())));
  xml_open_node(file, node.c_str(), "Global Instance Status", passed ? "ok" : "ko", nullptr, "testscript.xpm");
  write_section_title(node, passed ? STATE_PASSED : STATE_FAILED, std::nullopt);
  g_doc.unit = dvs_utf8(hrep_unit(header).c_str());
  process_loop(stream.get());
  xml_write_page_break(file);
  xml_close(file, XML_SECTION);
  g_doc.link_headers = nullptr;
  g_doc.results = nullptr;
  rep_close(stream);
}

}  // namespace

void xrd_set_link_headers(const HrepList* headers) {
  g_doc.link_headers = headers;
}

std::string xrd_decode_octal(const char* text) {
  std::string out;
  if (!text) return out;
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  for (const char* p = text; *p; ++p) {
    if (p[0] == '\\' && digit(p[1]) && digit(p[2]) && digit(p[3])) {
      const int value = (64 * (p[1] - '0') + 8 * (p[2] - '0') + (p[3] - '0')) % 256;
      // Only printable characters are decoded: the rest stays escaped, so a
      // control byte never reaches the document.
      if (value >= 32 && value <= 126) {
        out += static_cast<char>(value);
        p += 3;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

std::optional<std::string> xrd_build_pts_link(const RddRecord* record) {
  if (!g_doc.link_headers || g_doc.link_headers->empty() || !record) return std::nullopt;
  const HrepHeader* header = g_doc.link_headers->front().get();
  const char* id = rep_get_id(record);
  const char* name = id ? hrep_cf_from_end(header, id, false) : nullptr;
  const char* dir = id ? hrep_cf_from_end(header, id, true) : nullptr;
  if (!name) {
    // Without a script position, the test script itself.
    const char* script = hrep_scen_file_name(header);
    for (const RddRecord* cf : header->cf) {
      const char* n = rep_get(cf, "pts_name");
      if (n && script && std::strcmp(n, script) == 0) {
        name = n;
        dir = rep_get(cf, "abs_path");
      }
    }
    if (!name && !header->cf.empty()) {
      name = rep_get(header->cf.back(), "pts_name");
      dir = rep_get(header->cf.back(), "abs_path");
    }
  }
  if (!name || !*name) return std::nullopt;
  std::string path = name;
  if (name[0] != '/' && !std::strchr(name, ':') && dir && *dir) {
    path = dir;
    if (path.back() != '/') path += '/';
    path += name;
  }
  const char* num = rep_get_num(record);
  char* end = nullptr;
  const long line = num ? std::strtol(num, &end, 10) : 0;
  const bool has_line = num && end != num && *end == '\0' && line > 0;
  return dvs_utf8((has_line ? *xml_build_target(path.c_str(), line) : path).c_str());
}

void xrd_count_tests(const HrepList& headers, long& passed, long& failed) {
  for (const auto& h : headers) {
    const std::string rod = GetFullLinkName(h.get());
    if (rod.empty()) {
      dvs_report_internal(DVS_UNKNOWN, MODULE, " Count test xrd file, can not build rod name");
      continue;
    }
    std::unique_ptr<RddStream> stream = rep_open(rod);
    if (!stream) {
      dvs_report_internal(DVS_UNKNOWN, MODULE, " Count test xrd, can not build api rod");
      continue;
    }
    rep_count_scenarios(stream.get(), passed, failed);
    rep_close(stream);
  }
}

void xrd_open(const std::string& path) {
  g_doc = DocumentState{};
  if (path.empty()) {
    dvs_report_internal(DVS_UNKNOWN, MODULE, " Xrd Init no name given");
    return;
  }
  g_doc.path = path;
  g_doc.file = dvs_create_output(path);
  // A run that cannot write its report document does not end as if it had.
  if (!g_doc.file) throw DvsumlExit{-1};
}

void xrd_write(const char* generation_time, const HrepList* headers, const std::string& report_name,
               const std::string& report_directory) {
  if (!headers || headers->empty() || !g_doc.file) return;
  FILE* file = g_doc.file;
  xml_init_stack();
  xml_freeze_node_depth(false);
  xml_format_int(-1);
  xml_write_header(file);
  xml_open_xrod(file);
  xml_open_repdoc(file);
  const std::optional<std::string> doc_tag = XrdTagDoc();
  if (doc_tag) set_pending_tag(*doc_tag);
  long passed = 0, failed = 0;
  xrd_count_tests(*headers, passed, failed);
  const std::string module = dvs_utf8(hrep_module(headers->front().get()));
  xml_open_document(file, module.c_str(), nullptr, module.c_str());
  xml_read_studio_header();
  report_information(generation_time, *headers, report_directory + report_name, passed, failed);
  for (const auto& h : *headers) occurrence_section(h.get());
  xml_close(file, XML_XROD);
  xml_end_stack();
}

void xrd_close() {
  if (g_doc.file) {
    FILE* file = g_doc.file;
    g_doc.file = nullptr;
    if (!dvs_close_output(file)) throw DvsumlExit{-1};
  }
  g_doc = DocumentState{};
}

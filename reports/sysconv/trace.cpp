// The sequence-diagram trace of a system test: one lifeline per
// virtual-tester occurrence and per channel of the system under test, and
// the events of the result description as messages, notes, rendezvous and
// actions, each linked to its place in the report document.
#include "reports/sysconv/dvsuml.h"

#include "reports/xmlwriter/xmllevel1.h"

#include <QCoreApplication>

#include <cstdlib>
#include <cstring>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane at2sttdf 7.0.0.1";

const char* const MODULE = "at2sttdf";

enum { KIND_TESTER = 0, KIND_CHANNEL = 1 };

struct Note {
  int style;
  std::string text, link;
};

struct Block {
  long id1 = 0, id2 = 0, sequence = 0, count = 5;
  FILE* file = nullptr;
  std::string name;
};

struct Instance {
  int kind = KIND_TESTER;
  int sequence = 0;
  int rod_id = 0;
  int occurrence = 0;
  std::string name, displayed;
  long number = 0;    // in the definition block
  long class_id = 0;
  std::optional<Note> note;
  std::string scenario_file;
  Block* block = nullptr;
  bool owns_block = false;
};

struct TraceState {
  FILE* tdf = nullptr;
  FILE* tsf = nullptr;
  std::string tsf_path;
  std::vector<std::unique_ptr<Instance>> instances;
  std::unique_ptr<Block> block;
  unsigned long last_time = 0;
  bool suppress_ci = false;
  MatchingList pending;
  bool probe = false;
  long class_counter = 27091999;
  int sequence_counter = 0;
  long block_id1 = 28121970, block_id2 = 27091999, block_sequence = 1;
  RddStream* stream = nullptr;
  const HrepList* headers = nullptr;
  const HrepSutList* channels = nullptr;
};

TraceState g_trace;

QString translate(const char* context, const char* text) {
  return QCoreApplication::translate(context, text);
}

void time_record(unsigned long t) {
  if (t) g_trace.last_time = t;
  std::fprintf(g_trace.tdf, "TM %lu\n", g_trace.last_time);
}

void style_record(int style) {
  if (style) std::fprintf(g_trace.tdf, "ST  %d\n", style);
}

void set_instance(const Instance* c) {
  if (g_trace.suppress_ci) {
    g_trace.suppress_ci = false;
    return;
  }
  std::fprintf(g_trace.tdf, "CI %ld\n", c->class_id);
}

long declare(const Instance* instance, const char* opcode, const std::string& text, const std::string* link) {
  Block* block = instance->block;
  const long n = block->count++;
  if (link) std::fprintf(block->file, "LK \"%s\"\n", xml_escape(dvs_utf8(link->c_str())).c_str());
  std::fprintf(block->file, "%s %ld %s\n", opcode, n, tdf_quote(text).c_str());
  return n;
}

void select_block(const Instance* c) {
  std::fprintf(g_trace.tdf, "CS %ld\n", c->block->sequence);
}

// An action ("AC") or a synchronisation ("SY") on an instance.
void event_on(const char* opcode, const Instance* c, int style, const std::string& text, const std::string& link,
              unsigned long t) {
  const long n = declare(c, "TX", text, &link);
  set_instance(c);
  select_block(c);
  time_record(t);
  style_record(style);
  std::fprintf(g_trace.tdf, "%s %ld %ld\n", opcode, n, c->class_id);
}

void action_on(const Instance* c, int style, const std::string& text, const std::string& link, unsigned long t) {
  event_on("AC", c, style, text, link, t);
}

void note_on(const Instance* c, int style, const std::string& text, const std::string& link, unsigned long t) {
  const long n = declare(c, "TX", text, &link);
  select_block(c);
  time_record(t);
  style_record(style);
  std::fprintf(g_trace.tdf, "NO %ld\n", n);
  set_instance(c);
}

void message(Instance* sender, Instance* receiver, int style, const std::string& text, const std::string& link,
             unsigned long t) {
  set_instance(receiver);
  select_block(receiver);
  time_record(t);
  if (receiver->note) {
    const Note note = *receiver->note;
    receiver->note.reset();
    const long n = declare(sender, "TX", note.text, &note.link);
    set_instance(sender);
    select_block(sender);
    time_record(0);
    style_record(note.style);
    std::fprintf(g_trace.tdf, "NO %ld\n", n);
    g_trace.suppress_ci = true;
  }
  const long m = declare(sender, "MS", text, &link);
  set_instance(sender);
  select_block(sender);
  time_record(t);
  style_record(style);
  std::fprintf(g_trace.tdf, "ME %ld %ld\n", m, receiver->class_id);
}

Instance* class_from_rod_id(int rod_id) {
  for (auto& i : g_trace.instances)
    if (i->rod_id == rod_id) return i.get();
  dvs_report(DVS_UNKNOWN, MODULE,
             translate("Internal Error DvsUml context", "Error in function GetClassFromRodId, wrong rod id used"));
  return nullptr;
}

// A label or text of the static trace, quoted.
void static_record(FILE* file, const char* opcode, const char* kind, long number, const std::string& label) {
  std::fprintf(file, "%s \"%s\" %ld %s\n", opcode, kind, number, tdf_quote(label).c_str());
}

void create_class(int kind, const std::string& name, int rod_id, int occurrence, const std::string& scenario_file,
                  const std::string& report_name, const std::string& directory) {
  auto entry = std::make_unique<Instance>();
  entry->kind = kind;
  entry->sequence = g_trace.sequence_counter++;
  entry->rod_id = rod_id;
  entry->occurrence = occurrence;
  entry->name = name;
  std::string shown = name;
  if (!shown.empty() && shown.back() == ' ') shown.pop_back();
  entry->displayed = shown + "_" + std::to_string(occurrence);
  entry->class_id = g_trace.class_counter++;
  entry->scenario_file = scenario_file;
  const std::string label = dvs_utf8(kind == KIND_CHANNEL ? name.c_str() : entry->displayed.c_str());
  if (g_trace.instances.empty()) {
    g_trace.block = std::make_unique<Block>();
    Block* block = g_trace.block.get();
    block->id1 = g_trace.block_id1;
    block->id2 = g_trace.block_id2;
    block->sequence = g_trace.block_sequence;
    block->file = dvs_create_scratch(g_trace.tsf_path, block->name);
    if (!block->file) {
      dvs_report(DVS_OPEN, MODULE, QString::fromLocal8Bit(g_trace.tsf_path.c_str()));
      throw DvsumlExit{-1};
    }
    entry->block = block;
    entry->owns_block = true;
    entry->number = 4;
  } else {
    const Instance* same = nullptr;
    for (const auto& i : g_trace.instances)
      if (i->kind == kind && i->name == name) same = i.get();
    if (same) {
      entry->number = same->number;
      entry->block = same->block;
    } else {
      Block* block = g_trace.instances.front()->block;
      entry->block = block;
      entry->number = block->count++;
      std::fprintf(block->file, "SI %d\n", kind == KIND_CHANNEL ? 2 : 3);
      static_record(block->file, "IN", kind == KIND_CHANNEL ? "Sut" : "VirtualTester", entry->number, label);
    }
  }
  if (entry->owns_block) {
    FILE* f = entry->block->file;
    std::fprintf(f, "DB \"Gravenel-Tracer\"\n");
    std::fprintf(f, "SO %s 9060901234  \"xrd\"\n", tdf_quote(dvs_utf8((directory + report_name).c_str())).c_str());
    static_record(f, "IN", "File", 1, dvs_utf8(report_name.c_str()));
    const char* const context = "DvsUml context,Instance for System under test or virtual tester";
    std::fprintf(f, "SI 1\n");
    static_record(f, "IN", "Sut", 2, dvs_utf8(translate(context, "SUT")));
    std::fprintf(f, "SI 1\n");
    static_record(f, "IN", "VirtualTester", 3, dvs_utf8(translate(context, "VT")));
    std::fprintf(f, "SI %d\n", kind == KIND_CHANNEL ? 2 : 3);
    static_record(f, "IN", kind == KIND_CHANNEL ? "Sut" : "VirtualTester", 4, label);
  }
  std::fprintf(g_trace.tdf, "SF %ld %ld %ld\n", entry->block->sequence, entry->block->id1, entry->block->id2);
  std::fprintf(g_trace.tdf, "TM %lu\n", g_trace.last_time);
  std::fprintf(g_trace.tdf, "NI %ld %ld\n", entry->number, entry->class_id);
  g_trace.instances.push_back(std::move(entry));
}

void declare_instances(const HrepList& headers, const HrepSutList& channels, const std::string& report_name,
                       const std::string& directory) {
  if (headers.empty()) dvs_fatal(DVS_UNKNOWN, MODULE, " No handle to declare instances");
  if (report_name.empty() || directory.empty()) dvs_fatal(DVS_UNKNOWN, MODULE, " No name and path to declare instances");
  for (const auto& h : headers) {
    const char* name = hrep_instance_name(h.get());
    const char* script = hrep_scen_file_name(h.get());
    create_class(KIND_TESTER, name ? name : "", h->id, h->occ_id, script ? script : "", report_name, directory);
  }
  for (const HrepSut& s : channels) create_class(KIND_CHANNEL, s.name, s.number, 0, "SUT", report_name, directory);
}

std::string text_of(const char* text) {
  return dvs_utf8(text);
}

std::string end_text(const char* what) {
  return dvs_utf8(translate("DvsUml context", "END %1").arg(QString::fromLocal8Bit(what ? what : "")));
}

// The record's own occurrence.
Instance* tester_of(const RddRecord* record) {
  return class_from_rod_id(rep_get_id_int(record));
}

Instance* channel_named(const char* name) {
  return class_from_rod_id(hrep_sut_find(*g_trace.channels, name));
}

// The (id, line) pairs of a record that stands for several occurrences.
std::vector<std::pair<int, unsigned long>> involved(const RddRecord* record, const char* what) {
  const std::vector<int> ids = GetExtraIdInvolved(record);
  const std::vector<unsigned long> lines = GetExtraNumLineInvolved(record);
  if (ids.size() != lines.size()) dvs_report_internal(DVS_UNKNOWN, MODULE, (std::string(" ") + what + " amount !=").c_str());
  std::vector<std::pair<int, unsigned long>> pairs;
  for (std::size_t i = 0; i < std::min(ids.size(), lines.size()); ++i) pairs.emplace_back(ids[i], lines[i]);
  return pairs;
}

void each_involved(const RddRecord* record, const char* what, int style, const std::string& text, unsigned long t) {
  for (const auto& [id, line] : involved(record, what))
    if (Instance* c = class_from_rod_id(id))
      action_on(c, style, text, XrdFullTagFrom(static_cast<unsigned>(id), line), t);
}

void process_scenario(const RddRecord* record) {
  bool ok = false;
  const std::string text = text_of(rep_get(record, "scenario_name"));
  const char* loop = rep_get(record, "loop");
  const unsigned long t = rep_get_ulong(record, "date");
  for (const auto& [id, line] : involved(record, "ProcessScenari")) {
    if (HrepHeader* header = hrep_find_by_id(*g_trace.headers, id)) {
      ++header->scen_index;
      ++header->scen_count;
      ok = hrep_next_bc_result(header);
      header->scen_times.push_back(t);
    } else {
      dvs_report_internal(DVS_UNKNOWN, MODULE, " ProcessScenari cannot get result");
    }
    Instance* c = class_from_rod_id(id);
    if (!c) continue;
    const std::string link = XrdFullTagFrom(static_cast<unsigned>(id), line);
    action_on(c, ok ? 390 : 392, text, link, t);
    if (loop && *loop) note_on(c, 321, text_of(loop), link, t);
  }
}

void process_end_scenario(const RddRecord* record) {
  const std::string text = end_text(rep_get(record, "scen_name"));
  const unsigned long elapsed = rep_get_ulong(record, "ellapsed_time");
  for (const auto& [id, line] : involved(record, "ProcessEndScenari")) {
    int style = 395;
    unsigned long t = 0;
    if (HrepHeader* header = hrep_find_by_id(*g_trace.headers, id)) {
      if (!header->bc_results.empty()) {
        if (!header->scen_times.empty()) {
          t = header->scen_times.back() + elapsed;
          header->scen_times.pop_back();
        }
        style = Rep_IsBCResultOK(header->bc_results.back()) ? 393 : 395;
        header->bc_results.pop_back();
        --header->scen_index;
      } else {
        dvs_report_internal(DVS_UNKNOWN, MODULE, " ProcessScenari cannot get result 2");
      }
    } else {
      dvs_report_internal(DVS_UNKNOWN, MODULE, " ProcessScenari cannot get result");
    }
    if (Instance* c = class_from_rod_id(id)) action_on(c, style, text, XrdFullTagFrom(static_cast<unsigned>(id), line), t);
  }
}

void process_block(const RddRecord* record, const char* what, const char* text, const char* open, const char* close,
                   int passed_style) {
  const unsigned long t = rep_get_ulong(record, "date");
  for (const auto& [id, line] : involved(record, what)) {
    rep_set_current(g_trace.stream, record);
    const bool passed = rep_block_passed(g_trace.stream, id, open, close);
    if (Instance* c = class_from_rod_id(id))
      action_on(c, passed ? passed_style : passed_style + 2, text, XrdFullTagFrom(static_cast<unsigned>(id), line), t);
  }
  rep_set_current(g_trace.stream, record);
}

// A WAITTIL: its action and note, then the expected events that follow it.
void process_waittil(RddRecord* record) {
  Instance* c = tester_of(record);
  const bool ok = rep_get_equals(record, "state", "OK");
  const unsigned long t = rep_get_ulong(record, "relative_date");
  const std::string link = XrdFullTag(record);
  const char* expression = rep_get(record, "expr_KO");
  if (c) {
    action_on(c, ok ? 433 : 435, "WAITTIL", link, t);
    note_on(c, ok ? 430 : 432, text_of(expression), link, t);
  }
  if (!ok) return;
  const int id = rep_get_id_int(record);
  RddStream* stream = g_trace.stream;
  // The cursor stays on the last record taken (the last DX or its last CH),
  // so the dispatch goes on after them.
  for (;;) {
    const std::size_t at = stream->cursor;
    RddRecord* dx = rep_next(stream);
    if (!dx || dx->tag != RDD_DX) {
      stream->cursor = at;
      return;
    }
    std::vector<MatchingField> fields = matching_fields_of(stream);
    if (!rep_get_equals(dx, "state", "OK")) continue;
    MatchingDatas entry;
    entry.expression = expression ? expression : "";
    const char* name = rep_get(dx, "ident_name");
    entry.ident = name ? name : "";
    entry.id = id;
    entry.fields = std::move(fields);
    g_trace.pending.push_back(std::move(entry));
  }
}

void process_reception(RddRecord* record) {
  Instance* receiver = tester_of(record);
  const int id = rep_get_id_int(record);
  const std::string link = XrdFullTag(record);
  if (!g_trace.pending.empty()) {
    RddStream* stream = g_trace.stream;
    rep_set_current(stream, record);
    const std::vector<MatchingField> received = matching_fields_of(stream);
    std::optional<std::string> note = AllMatch(received, g_trace.pending, id);
    if (!note && rep_peek_wait_end(stream, id)) note = matching_expr_of(g_trace.pending, id);
    if (note && receiver) receiver->note = Note{430, text_of(note->c_str()), link};
    rep_set_current(stream, record);
  }
  Instance* channel = channel_named(rep_get(record, "channel"));
  if (channel && receiver)
    message(channel, receiver, 380, text_of(rep_get_msg_ref_name(record)), link, rep_get_ulong(record, "abs_date_str"));
}

void single_action(const RddRecord* record, int style, const std::string& text, const char* time_field) {
  if (Instance* c = tester_of(record))
    action_on(c, style, text, XrdFullTag(record), time_field ? rep_get_ulong(record, time_field) : 0);
}

void dispatch(RddRecord* record) {
  switch (record->tag) {
    case RDD_ID: {
      Instance* from = tester_of(record);
      Instance* to = class_from_rod_id(hrep_id_from_name(*g_trace.headers, rep_get(record, "instance_to")));
      if (from && to)
        message(from, to, rep_get_equals(record, "status", "OK") ? 383 : 385, "INTER MESSAGE", XrdFullTag(record),
                rep_get_ulong(record, "date_abs"));
      break;
    }
    case RDD_SN: {
      Instance* from = tester_of(record);
      Instance* to = channel_named(rep_get(record, "channel_name"));
      if (from && to)
        message(from, to, rep_get_equals(record, "state", "OK") ? 380 : 382, text_of(rep_get(record, "msg_name")),
                XrdFullTag(record), rep_get_ulong(record, "time_send"));
      break;
    }
    case RDD_EV: process_reception(record); break;
    case RDD_DW:
      if (!g_trace.probe) process_waittil(record);
      break;
    case RDD_FW:
      if (g_trace.probe) break;
      single_action(record, rep_get_equals(record, "expr_OK_KO", "OK") ? 433 : 435,
                    dvs_utf8(QCoreApplication::translate("DvsUml context", "END %1")
                                 .arg(QCoreApplication::translate("DvsUml context", "WAITTIL"))),
                    "abs_start");
      matching_remove(rep_get(record, "matching_expr"), rep_get_id_int(record), g_trace.pending);
      break;
    case RDD_RD:
      if (Instance* c = tester_of(record))
        event_on("SY", c, rep_get_equals(record, "rval", "0") ? 310 : 312, text_of(rep_get(record, "ident")),
                 XrdFullTag(record), rep_get_ulong(record, "link"));
      break;
    case RDD_DS: process_scenario(record); break;
    case RDD_FS: process_end_scenario(record); break;
    case RDD_XI: process_block(record, "ProcessInit", "INITIALIZATION", "XI", "YI", 400); break;
    case RDD_XE: process_block(record, "ProcessEndScenari", "EXCEPTION", "XE", "FE", 420); break;
    case RDD_DT: process_block(record, "ProcessEndScenari", "TERMINATION", "DT", "YT", 410); break;
    case RDD_ER:
      each_involved(record, "ProcessError", 442,
                    dvs_utf8(QStringLiteral("ERROR %1").arg(QString::fromLocal8Bit(rep_get(record, "text") ? rep_get(record, "text") : ""))),
                    0);
      break;
    case RDD_EX: each_involved(record, "ProcessExit", 452, "EXIT", 0); break;
    case RDD_PP:
      single_action(record, 372, "VAR " + text_of(rep_get(record, "var")), nullptr);
      break;
    case RDD_DA:
      single_action(record, 352, "CALL " + text_of(rep_get(record, "proc_name")), "abs_date_str");
      break;
    case RDD_TF: single_action(record, 482, "TRACE OFF", "abs_date_str"); break;
    case RDD_TN: single_action(record, 481, "TRACE ON", "abs_date_str"); break;
    case RDD_FT: single_action(record, 480, "FLUSH_TRACE", "abs_date_str"); break;
    case RDD_FB: single_action(record, 462, "BUFFER OVERFLOW", "abs_date_str"); break;
    case RDD_SE: single_action(record, 472, "SET FILTER", nullptr); break;
    case RDD_UN: single_action(record, 473, "UNSET FILTER", nullptr); break;
    default: break;
  }
}

}  // namespace

std::string tdf_quote(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

void tdf_init(const std::string& tdf_path, const std::string& tsf_path, const std::string& unit) {
  g_trace = TraceState{};
  g_trace.probe = std::getenv("PROBE") != nullptr;
  g_trace.tsf_path = tsf_path;
  g_trace.tsf = dvs_create_output(tsf_path);
  if (!g_trace.tsf) throw DvsumlExit{-1};
  g_trace.tdf = dvs_create_output(tdf_path);
  if (!g_trace.tdf) throw DvsumlExit{-1};
  std::fprintf(g_trace.tdf, "NT \"Kolvane System Testing report\"\n");
  if (!unit.empty()) std::fprintf(g_trace.tdf, "TU %s\n", tdf_quote(unit).c_str());
}

void tdf_process_file(RddStream* stream, const HrepList& headers, const HrepSutList& channels,
                      const std::string& report_name, const std::string& directory) {
  if (!stream) dvs_fatal(DVS_UNKNOWN, MODULE, " No handle in process file");
  g_trace.stream = stream;
  g_trace.headers = &headers;
  g_trace.channels = &channels;
  declare_instances(headers, channels, report_name, directory);
  rep_rewind(stream);
  for (RddRecord* record = rep_current(stream); record; record = rep_next(stream)) {
    rep_load(stream, record);
    dispatch(record);
    // Only the record at hand needs its text: a large file is walked in little memory.
    rep_unload(record);
  }
}

void tdf_end() {
  g_trace.pending.clear();
  for (const auto& c : g_trace.instances) {
    set_instance(c.get());
    select_block(c.get());
    std::fprintf(g_trace.tdf, "TM %lu\n", g_trace.last_time);
    std::fprintf(g_trace.tdf, "DI %ld \n", c->class_id);
  }
  if (Block* block = g_trace.block.get()) {
    std::fprintf(block->file, "ID %ld %ld\n", block->id1, block->id2);
    std::fprintf(block->file, "ED\n");
    std::fflush(block->file);
    std::rewind(block->file);
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, block->file)) > 0) std::fwrite(buffer, 1, n, g_trace.tsf);
    const bool failed = std::ferror(block->file) != 0;
    dvs_close_scratch(block->file);
    block->file = nullptr;
    if (failed) {
      dvs_report(DVS_WRITE, MODULE, QString::fromLocal8Bit(g_trace.tsf_path.c_str()));
      throw DvsumlExit{-1};
    }
  }
  const bool tdf_ok = dvs_close_output(g_trace.tdf);
  const bool tsf_ok = dvs_close_output(g_trace.tsf);
  g_trace = TraceState{};
  if (!tdf_ok || !tsf_ok) throw DvsumlExit{-1};
}

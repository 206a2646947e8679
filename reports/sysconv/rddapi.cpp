// The record API: opening and indexing, the cursor, fields by position and
// by name, the reporter of its coded messages and the lists of the
// sequence listing.
#include "reports/sysconv/rddapi.h"

#include <QCoreApplication>
#include <QString>

#include <cstring>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane rep_api 7.0.0.1";

const char* const RDD_CONTEXT = "RepApi context";

struct TagInfo {
  const char* name;
  std::vector<const char*> fields;
};

// The tags and their named fields, in tag order.
const TagInfo k_tags[RDD_TAG_COUNT] = {
    {"DRAVO", {"", "", "", "", "", ""}},
    {"BC", {"name", "niveau", "resultat"}},
    {"BF", {"nbr_scen", "nbr_scen_c", "nbr_scen_inc", "nbr_scen_p_inc", "ellapsed_time"}},
    {"CF", {"pts_name", "rel_path", "abs_path", "size", "crc"}},
    {"CH", {"field_name", "val_init"}},
    {"CO", {"text"}},
    {"DA", {"proc_status", "proc_name", "date", "abs_date_str", "ellapsed_time"}},
    {"DB", {}},
    {"DE", {"date"}},
    {"DP", {"proc_name", "date"}},
    {"DS", {"scenario_name", "family_list", "include_name", "loop", "date"}},
    {"DT", {"date"}},
    {"DW", {"state", "expr_KO", "call_start", "time_out", "relative_date"}},
    {"DX", {"ident_name", "state"}},
    {"ER", {"text"}},
    {"EV", {"ident_name", "msg_ref_name", "date", "log_date", "abs_date_str", "channel"}},
    {"EX", {}},
    {"FB", {"relative_date", "abs_date_str"}},
    {"FE", {}},
    {"FP", {}},
    {"FS", {"scen_name", "ellapsed_time", "conclusion"}},
    {"FT", {"rel_date", "abs_date_str"}},
    {"FW", {"expr_OK_KO", "matching_expr", "rel_start", "abs_start", "ellapsed_time"}},
    // The report generator writes the sender of an inter-tester reception before its content.
    {"IC", {"instance_from", "msg_content", "status", "date_wait_rel", "date_wait_abs", "date_eff_rel", "date_eff_abs"}},
    {"ID", {"msg_content", "instance_to", "status", "date_rel", "date_abs"}},
    {"IE", {"instance", "rio_name", "instance_name", "occ_id", "debug"}},
    {"IT", {"interface_list"}},
    {"PA", {"code_ctrl", "id_name", "vinit", "va", "vr"}},
    {"PE", {"date"}},
    {"PO", {"text"}},
    {"PP", {"code", "var"}},
    {"PQ", {"code", "var", "expected_expr", "final_expr"}},
    {"PR", {"text"}},
    {"PT", {"ident", "expr", "value"}},
    {"RD", {"ident", "rval", "start_time", "end_time", "link"}},
    {"RE", {"module", "module_ver", "pti_ver"}},
    {"RU", {"filters"}},
    {"SC", {"scen_file_name", "version", "verkolv"}},
    {"SE", {"modified_filters", "active_filters"}},
    {"SN", {"msg_name", "channel_name", "state", "call_start", "send_time", "time_send"}},
    {"SY", {"host", "time_1", "time_2", "conv_1_2", "conv_2_ms", "unit"}},
    {"TF", {"rel_date", "abs_date_str"}},
    {"TN", {"rel_date", "abs_date_str"}},
    {"UN", {"modified_filters", "active_filters"}},
    {"XI", {"date"}},
    {"XE", {"date"}},
    {"XX", {"text"}},
    {"YI", {}},
    {"YT", {}},
};

// Reporting sites of this module.
enum Place { P_OPEN = 1, P_HEADER, P_INDEX, P_TAG, P_FIELD, P_NAME, P_COUNT, P_CLOSE };

[[noreturn]] void fatal(int code, int place, const std::vector<std::string>& texts = {}) {
  rep_error(REP_FATAL, code, "rep_api", place, texts);
  throw DvsumlExit{1};
}

// Reads one line from the file's position: false at the end of the file and
// for a last line without a line feed; `empty` tells an empty line.
bool read_line(FILE* file, std::string& line, bool& empty) {
  static char* buffer = nullptr;
  static std::size_t capacity = 0;
  line.clear();
  empty = false;
  const ssize_t n = getline(&buffer, &capacity, file);
  if (n <= 0 || buffer[n - 1] != '\n') return false;
  line.assign(buffer, static_cast<std::size_t>(n));
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  // A NUL byte cannot stand in a field of the split form.
  for (char& c : line)
    if (c == '\0') c = ' ';
  empty = line.empty();
  return true;
}

int tag_of_line(const std::string& line) {
  if (line.compare(0, 5, "DRAVO") == 0) return RDD_DRAVO;
  if (line.size() >= 2)
    for (int t = 1; t < RDD_TAG_COUNT; ++t)
      if (line[0] == k_tags[t].name[0] && line[1] == k_tags[t].name[1]) return t;
  fatal(REP_TOKEN_ID_RANGE_ERR, P_TAG);
}

// One header token: the characters up to the next double quote, then blanks and quotes skipped.
bool header_token(FILE* file, std::string& token) {
  token.clear();
  int c;
  while ((c = std::getc(file)) != EOF && c != '"') token += static_cast<char>(c);
  if (c == EOF) return false;
  while ((c = std::getc(file)) != EOF) {
    if (c == ' ' || c == '"') continue;
    if (c == '\r') {
      std::getc(file);
      continue;
    }
    if (c == '\n') break;
    std::ungetc(c, file);
    break;
  }
  return true;
}

bool kept_tag(int tag) {
  switch (tag) {
    case RDD_BC: case RDD_CF: case RDD_DE: case RDD_IE: case RDD_IT: case RDD_PE:
    case RDD_PO: case RDD_PR: case RDD_RE: case RDD_RU: case RDD_SC: case RDD_SY:
      return true;
    default: return false;
  }
}

std::size_t index_of(const RddStream* stream, const RddRecord* record) {
  return static_cast<std::size_t>(record - stream->records.data());
}

std::string skip_blanks(const char* text) {
  if (!text) return std::string();
  while (*text == ' ') ++text;
  return text;
}

}  // namespace

RddStream::~RddStream() {
  if (file) std::fclose(file);
}

void rep_error(int severity, int code, const char* module, int place, const std::vector<std::string>& texts) {
  static const char* const severities[] = {"API_ROD_Information", "API_ROD_Warning", "API_ROD_Error",
                                           "API_ROD_Fatale", "API_ROD_Trace"};
  static const char* const names[] = {
      "NULL_PTR", "OPEN_FILE_ERR", "CLOSE_FILE_ERR", "ARG_NBR_ERR", "TOKEN_PARSE_ERR", "REP_FIRST_LINE_ERR",
      "TOKEN_ID_RANGE_ERR", "CSV_LIN_OUT_OF_RANGE", "CSV_COL_OUT_OF_RANGE", "CSV_ZERO_LIN_COL_UNAUTH",
      "WALK_MODE_ERR", "SEQ_SYNTAX_ERR", "BLK_SYNTAX_ERR", "INSTR_FREE_ERR", "TREE_ROD_INDEX_ERR", "EMPTY_FILE_ERR",
      "NOT_A_RDD_ERR", "SD_FILE_OPEN_ERR", "OLD_RDD_FORMAT_ERR"};
  static const char* const texts_of[] = {
      "NULL pointer assignment in %1",
      "Open ROD/RDD file %1 : error",
      "Close ROD/RDD file %1 : error",
      "Bad number of arguments, usage : %1 rod_file_name",
      "Token parse error : %1",
      "Invalid ROD/RDD first line in %1, product code : '%2' not recognized !",
      "The ROD/RDD TOKEN id is out of bounds",
      "The line param is out of range ",
      "The column param is out of range ",
      "The 0 index is not allowed in a CSV Cell col/lin param",
      "The ROD/RDD tree walk mod must be WALK_POSTFIX or WALK_INFIX or WALK_PREFIX",
      "Wrong sequence instr syntax in the current ROD (try to pop a NULL elem)",
      "Wrong block instr syntax in the current ROD (try to pop a NULL elem)",
      "Cannot free a NULL instrcuction",
      "There is no ROD/RDD index tree : FATAL ERROR !!!",
      "This ROD/RDD file is empty !",
      "the file %1 is not a RDD file. SD files are built from a RDD file",
      "Sequence diagram file (.xd) creation %1 : error",
      "%1 RDD format not supported (too old) : should be a %2 or higher"};
  if (severity < 0 || severity > 4 || code < 0 || code > REP_OLD_RDD_FORMAT_ERR) return;
  QString text = QCoreApplication::translate(RDD_CONTEXT, texts_of[code]);
  for (const std::string& t : texts) text = text.arg(QString::fromLocal8Bit(t.c_str()));
  const QByteArray sev = QCoreApplication::translate(RDD_CONTEXT, severities[severity]).toLocal8Bit();
  const QByteArray name = QCoreApplication::translate(RDD_CONTEXT, names[code]).toLocal8Bit();
  const QByteArray body = text.toLocal8Bit();
  std::fflush(stdout);
  if (module)
    std::fprintf(stderr, "%s-%s %s [%s:%d/%d] %s\n", "Kolvane-F", sev.constData(), name.constData(), module, place, 0,
                 body.constData());
  else
    std::fprintf(stderr, "%s-%s %s [--:%d/%d] %s\n", "Kolvane-F", sev.constData(), name.constData(), place, 0,
                 body.constData());
  std::fflush(stderr);
}

std::string rep_split_fields(const std::string& line, unsigned& count) {
  std::string out;
  count = 0;
  std::size_t at = 0;
  for (;;) {
    const std::size_t open = line.find('"', at);
    if (open == std::string::npos) {
      out += '\0';
      ++count;
      return out;
    }
    std::size_t i = open + 1;
    std::string field;
    while (i < line.size()) {
      if (line[i] == '"') {
        if (i + 1 < line.size() && line[i + 1] == '"') {
          field += '"';
          i += 2;
          continue;
        }
        break;
      }
      if (line[i] == '\n') break;
      field += line[i++];
    }
    // The field's NUL separates it from the next one; an embedded NUL byte cannot occur in a read line.
    out += field;
    out += '\0';
    ++count;
    at = i < line.size() ? i + 1 : line.size();
    if (at >= line.size()) {
      out += '\0';
      ++count;
      return out;
    }
  }
}

std::unique_ptr<RddStream> rep_open(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    rep_error(REP_ERROR, REP_OPEN_FILE_ERR, nullptr, P_OPEN, {path});
    return nullptr;
  }
  auto stream = std::make_unique<RddStream>();
  stream->file = file;
  stream->path = path;
  // The header: five tokens, the first naming the product.
  std::string token;
  for (int i = 1; i <= 5; ++i) {
    if (!header_token(file, token)) {
      if (i == 1) fatal(REP_FIRST_LINE_ERR, P_HEADER, {path, std::string()});
      break;
    }
    stream->header[i] = token;
  }
  if (stream->header[1].find("DRAVO") == std::string::npos)
    fatal(REP_FIRST_LINE_ERR, P_HEADER, {path, stream->header[1]});
  // The index: one record a line, no text kept. An empty line is passed over.
  std::rewind(file);
  std::string line;
  bool empty = false;
  if (!read_line(file, line, empty) || empty) fatal(REP_NULL_PTR, P_INDEX, {"rep_build_index"});
  stream->records.push_back(RddRecord{tag_of_line(line), 0, 0});
  long index = 1;
  for (;;) {
    const long long offset = ftello(file);
    if (!read_line(file, line, empty)) break;
    if (empty) continue;
    stream->records.push_back(RddRecord{tag_of_line(line), offset, index++});
  }
  stream->position = -1;
  stream->cursor = 0;
  return stream;
}

void rep_close(std::unique_ptr<RddStream>& stream) {
  if (!stream) return;
  FILE* file = stream->file;
  stream->file = nullptr;
  const std::string path = stream->path;
  stream.reset();
  if (file && std::fclose(file) != 0) fatal(REP_CLOSE_FILE_ERR, P_CLOSE, {path});
}

void rep_rewind(RddStream* stream) {
  if (!stream) return;
  std::rewind(stream->file);
  stream->position = 0;
  stream->cursor = 0;
}

RddRecord* rep_current(RddStream* stream) {
  if (!stream || stream->cursor >= stream->records.size()) return nullptr;
  return &stream->records[stream->cursor];
}

void rep_load(RddStream* stream, RddRecord* record) {
  if (!stream || !record || record->loaded) return;
  if (stream->position != record->offset) fseeko(stream->file, record->offset, SEEK_SET);
  std::string line;
  bool empty = false;
  read_line(stream->file, line, empty);
  stream->position = ftello(stream->file);
  record->text = rep_split_fields(line, record->field_count);
  record->loaded = true;
}

RddRecord* rep_next(RddStream* stream) {
  if (!stream || stream->cursor >= stream->records.size()) return nullptr;
  if (++stream->cursor >= stream->records.size()) return nullptr;
  RddRecord* record = &stream->records[stream->cursor];
  rep_load(stream, record);
  return record;
}

// The searches step over the records they pass without reading them: the
// index knows every tag.
RddRecord* rep_find(RddStream* stream, const char* tag_name) {
  if (!stream) return nullptr;
  for (; stream->cursor < stream->records.size(); ++stream->cursor) {
    RddRecord* record = &stream->records[stream->cursor];
    if (std::strcmp(rep_tag_name_of(record->tag), tag_name) == 0) {
      rep_load(stream, record);
      ++stream->cursor;
      return record;
    }
  }
  return nullptr;
}

RddRecord* rep_next_event(RddStream* stream) {
  if (!stream) return nullptr;
  for (; stream->cursor < stream->records.size(); ++stream->cursor) {
    RddRecord* record = &stream->records[stream->cursor];
    if (record->tag == RDD_EV || record->tag == RDD_SN) {
      rep_load(stream, record);
      rep_next(stream);
      return record;
    }
  }
  return nullptr;
}

void rep_set_current(RddStream* stream, const RddRecord* record) {
  if (!stream) return;
  stream->cursor = record ? index_of(stream, record) : stream->records.size();
}

void rep_unload(RddRecord* record) {
  if (!record || kept_tag(record->tag)) return;
  record->loaded = false;
  std::string().swap(record->text);
  record->field_count = 0;
}

void rep_release(RddStream* stream) {
  if (!stream) return;
  rep_rewind(stream);
  for (RddRecord& record : stream->records) {
    if (kept_tag(record.tag)) {
      rep_load(stream, &record);
      continue;
    }
    rep_unload(&record);
  }
  rep_rewind(stream);
}

const char* rep_tag_name_of(int tag) {
  if (tag < 0 || tag >= RDD_TAG_COUNT) fatal(REP_TOKEN_ID_RANGE_ERR, P_NAME);
  return k_tags[tag].name;
}

const char* rep_tag_name(const RddRecord* record) {
  return record ? rep_tag_name_of(record->tag) : nullptr;
}

bool rep_is(const RddRecord* record, const char* name) {
  return record && name && std::strcmp(rep_tag_name(record), name) == 0;
}

const char* rep_field(const RddRecord* record, int i) {
  if (!record) return nullptr;
  if (!record->loaded) {
    rep_error(REP_ERROR, REP_NULL_PTR, "rep_api", P_FIELD, {"rep_field"});
    return nullptr;
  }
  if (i < 0 || static_cast<unsigned>(i) >= record->field_count) return nullptr;
  const char* p = record->text.c_str();
  for (int k = 0; k < i; ++k) p += std::strlen(p) + 1;
  return p;
}

int rep_field_index(int tag, const char* name) {
  if (tag < 1 || tag >= RDD_TAG_COUNT || !name) return 0;
  const auto& fields = k_tags[tag].fields;
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (std::strcmp(fields[i], name) == 0) return static_cast<int>(i);
  return 0;
}

bool rep_has_field(int tag, const char* name) {
  if (tag < 1 || tag >= RDD_TAG_COUNT || !name) return false;
  for (const char* f : k_tags[tag].fields)
    if (std::strcmp(f, name) == 0) return true;
  return false;
}

const char* rep_field_by_name(const RddRecord* record, const char* name) {
  if (!record) return nullptr;
  return rep_field(record, rep_field_index(record->tag, name));
}

int rep_named_count(const RddRecord* record) {
  if (!record) return 0;
  if (record->tag < 1 || record->tag >= RDD_TAG_COUNT) fatal(REP_TOKEN_ID_RANGE_ERR, P_COUNT);
  return static_cast<int>(k_tags[record->tag].fields.size());
}

int rep_extra_count(const RddRecord* record) {
  if (!record || !record->loaded) return 0;
  const int extra = static_cast<int>(record->field_count) - rep_named_count(record) - 1;
  return extra > 0 ? extra : 0;
}

const char* rep_extra_field(const RddRecord* record, int i) {
  if (!record || i < 0 || i >= rep_extra_count(record)) return nullptr;
  return rep_field(record, rep_named_count(record) + i);
}

const char* rep_id_num(const RddRecord* record, const char* which) {
  if (!which) return nullptr;
  if (std::strcmp(which, "id") == 0) return rep_extra_field(record, 0);
  if (std::strcmp(which, "num") == 0) return rep_extra_field(record, 1);
  return nullptr;
}

long rep_line_index(const RddRecord* record) {
  return record ? record->line_index : 0;
}

std::vector<RddChannelValue> rep_channel_tree(RddStream* stream) {
  std::vector<RddChannelValue> list;
  for (RddRecord* record = rep_current(stream); record && record->tag == RDD_CH; record = rep_next(stream)) {
    rep_load(stream, record);
    list.push_back({skip_blanks(rep_field(record, 0)), skip_blanks(rep_field(record, 1)), {}});
  }
  return list;
}

std::vector<RddInstanceEntry> rep_instance_table(RddStream* stream) {
  std::vector<RddInstanceEntry> table;
  rep_rewind(stream);
  while (const RddRecord* record = rep_find(stream, "IE")) {
    RddInstanceEntry entry;
    const char* id = rep_field(record, 5);
    entry.name = id ? id : "";
    const char* name = rep_field(record, 2);
    if (!name || !*name) name = rep_field(record, 1);
    if (name) entry.value = std::make_unique<std::string>(name);
    table.push_back(std::move(entry));
  }
  return table;
}

const std::string* rep_instance_lookup(const std::vector<RddInstanceEntry>& table, const char* name) {
  static const std::string empty_inst = "__EMPTY_INST__", empty_list = "__EMPTY_LIST__",
                           not_found = "__NOT_FOUND__", none;
  if (!name) return &empty_inst;
  if (table.empty()) return &empty_list;
  for (const RddInstanceEntry& entry : table)
    if (entry.name == name) return entry.value ? entry.value.get() : &none;
  return &not_found;
}

std::vector<RddEventEntry> rep_event_list(std::vector<RddInstanceEntry>& table, RddStream* stream) {
  std::vector<RddEventEntry> events;
  rep_rewind(stream);
  while (const RddRecord* record = rep_next_event(stream)) {
    RddEventEntry event;
    const std::string* instance = rep_instance_lookup(table, rep_field(record, 6));
    for (RddInstanceEntry& entry : table)
      if (entry.value.get() == instance)
        for (char& c : *entry.value)
          if (c == '.') c = '_';
    event.instance = instance;
    const auto copy = [](const char* text) { return std::string(text ? text : ""); };
    if (record->tag == RDD_SN) {
      event.out = true;
      event.time = copy(rep_field(record, 5));
      event.channel = copy(rep_field(record, 1));
      event.message = copy(rep_field(record, 0));
    } else {
      event.time = copy(rep_field(record, 4));
      event.channel = copy(rep_field(record, 5));
      const char* message = rep_field(record, 1);
      if (message && std::strcmp(message, "?") == 0) message = rep_field(record, 0);
      event.message = copy(message);
    }
    event.values = rep_channel_tree(stream);
    events.push_back(std::move(event));
  }
  return events;
}

void rep_print_channel_tree(FILE* file, const std::vector<RddChannelValue>& list) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::fprintf(file, " %s", list[i].name.c_str());
    if (list[i].children.empty()) {
      std::fprintf(file, "=>%s", list[i].value.c_str());
    } else {
      std::fputs("=>{", file);
      rep_print_channel_tree(file, list[i].children);
    }
    std::fputs(i + 1 < list.size() ? "," : " }", file);
  }
}

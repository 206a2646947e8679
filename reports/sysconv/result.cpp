// Result loading and matching: headers and scenario results of the
// occurrences, the channel list, accessors, look-ahead over the records,
// the expected events of WAITTIL statements, and the module reports.
#include "reports/sysconv/result.h"

#include "reports/xmlwriter/xmllevel1.h"

#include <QCoreApplication>

#include <cstdlib>
#include <cstring>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane at2strept 7.0.0.1";

const char* const MODULE = "at2strept";

bool text_is(const char* text, const char* value) {
  return text && std::strcmp(text, value) == 0;
}

// One leading blank skipped when the text is longer than one character.
const char* skip_one_blank(const char* text) {
  if (text && text[0] == ' ' && text[1]) return text + 1;
  return text;
}

bool is_header_tag(int tag) {
  switch (tag) {
    case RDD_DE: case RDD_IT: case RDD_PE: case RDD_PO: case RDD_PR: case RDD_RU:
    case RDD_SC: case RDD_IE: case RDD_CF: case RDD_SY:
      return true;
    default: return false;
  }
}

// The name of an occurrence as inter-tester messages name it: the instance name cut at its last blank, "_", occ_id.
std::string occurrence_name(const HrepHeader* header) {
  std::string name = hrep_instance_name(header) ? hrep_instance_name(header) : "";
  const std::size_t blank = name.rfind(' ');
  if (blank != std::string::npos) name.resize(blank);
  return name + "_" + std::to_string(header->occ_id);
}

}  // namespace

// --- Reports ---

void dvs_report(int form, const char* module, const QString& data) {
  const char* const context = "Error message for the dvsuml tool";
  QString text;
  switch (form) {
    case DVS_MEMORY:
      text = QCoreApplication::translate(context, "%1-MEMPB \"%2\", \"%3\".")
                 .arg(QStringLiteral("Kolvane-F"), QString::fromLatin1(module), data);
      break;
    case DVS_WRITE:
      text = QCoreApplication::translate(context, "%1-WRITEFILEPB Unable to write to \"%2\".")
                 .arg(QStringLiteral("Kolvane-F"), data);
      break;
    case DVS_OPEN:
      text = QCoreApplication::translate(context, "%1-OPENFILEPB Unable to open file \"%2\".")
                 .arg(QStringLiteral("Kolvane-F"), data);
      break;
    default:
      text = QCoreApplication::translate(context, "%1-UNKNOWN \"%2\" Unknown error. %3.")
                 .arg(QStringLiteral("Kolvane-F"), QString::fromLatin1(module), data);
  }
  const QByteArray bytes = (text + QLatin1Char('\n')).toLocal8Bit();
  std::fflush(stdout);
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
  std::fflush(stderr);
}

QString dvs_internal(const char* detail) {
  return QCoreApplication::translate("Internal Error DvsUml context", "Error in module %1")
      .arg(QString::fromLocal8Bit(detail));
}

void dvs_report_internal(int form, const char* module, const char* detail) {
  dvs_report(form, module, dvs_internal(detail));
}

void dvs_fatal(int form, const char* module, const char* detail) {
  dvs_report_internal(form, module, detail);
  throw DvsumlExit{-1};
}

std::string dvs_utf8(const QString& text) {
  return xml_clean_text(text);
}

std::string dvs_utf8(const char* text) {
  return text ? xml_clean_text(QString::fromLocal8Bit(text)) : std::string();
}

// --- Model ---

HrepList hrep_load_headers(RddStream* stream) {
  HrepList headers;
  if (!stream) return headers;
  rep_rewind(stream);
  while (RddRecord* re = rep_find(stream, "RE")) {
    auto header = std::make_unique<HrepHeader>();
    header->re = re;
    RddRecord* record = rep_current(stream);
    rep_load(stream, record);
    while (record && is_header_tag(record->tag)) {
      switch (record->tag) {
        case RDD_DE: header->de = record; break;
        case RDD_IT: header->it = record; break;
        case RDD_PE: header->pe = record; break;
        case RDD_PO: header->po = record; break;
        case RDD_PR: header->pr = record; break;
        case RDD_RU: header->ru = record; break;
        case RDD_SC: header->sc = record; break;
        case RDD_SY: header->sy = record; break;
        case RDD_IE:
          header->ie = record;
          header->instance = std::atoi(rep_get(record, "instance") ? rep_get(record, "instance") : "0");
          header->id = rep_get_id_int(record);
          header->occ_id = std::atoi(rep_get(record, "occ_id") ? rep_get(record, "occ_id") : "0");
          break;
        case RDD_CF:
          // The run of CF records; the filling goes on at the first record after it.
          while (record && record->tag == RDD_CF) {
            header->cf.push_back(record);
            record = rep_next(stream);
          }
          continue;
      }
      record = rep_next(stream);
    }
    headers.push_back(std::move(header));
  }
  // The scenario results: one group a DB record, its BC records behind it.
  rep_rewind(stream);
  while (RddRecord* db = rep_find(stream, "DB")) {
    HrepHeader* header = hrep_find_by_id(headers, rep_get_id_int(db));
    if (!header) continue;
    for (RddRecord* bc = rep_current(stream); bc && bc->tag == RDD_BC; bc = rep_next(stream)) {
      rep_load(stream, bc);
      header->bc.push_back(bc);
    }
  }
  rep_rewind(stream);
  return headers;
}

int hrep_max_id(const HrepList& headers) {
  int max = 0;
  for (const auto& h : headers)
    if (h->id > max) max = h->id;
  return max;
}

HrepHeader* hrep_find_by_id(const HrepList& headers, int id) {
  for (const auto& h : headers)
    if (h->id == id) return h.get();
  return nullptr;
}

HrepSutList hrep_load_suts(RddStream* stream, int base) {
  HrepSutList list;
  if (!stream) return list;
  rep_rewind(stream);
  for (RddRecord& record : stream->records) {
    if (record.tag != RDD_SN && record.tag != RDD_EV) continue;
    const bool was_loaded = record.loaded;
    rep_load(stream, &record);
    const char* name = rep_get(&record, record.tag == RDD_SN ? "channel_name" : "channel");
    if (name && !hrep_sut_find(list, name)) list.push_back({base + static_cast<int>(list.size()) + 1, name});
    if (!was_loaded) rep_unload(&record);
  }
  rep_rewind(stream);
  return list;
}

int hrep_sut_find(const HrepSutList& list, const char* name) {
  if (!name) return 0;
  for (const HrepSut& s : list)
    if (s.name == name) return s.number;
  return 0;
}

bool Rep_IsBCResultOK(const RddRecord* record) {
  return text_is(rep_get(record, "resultat"), "OK");
}

bool hrep_next_bc_result(HrepHeader* header) {
  if (!header || header->scen_count < 1 || static_cast<std::size_t>(header->scen_count) > header->bc.size())
    return false;
  RddRecord* bc = header->bc[static_cast<std::size_t>(header->scen_count - 1)];
  header->bc_results.push_back(bc);
  return Rep_IsBCResultOK(bc);
}

bool hrep_all_bc_ok(const HrepHeader* header) {
  if (!header || header->bc.empty()) return false;
  for (const RddRecord* bc : header->bc)
    if (!Rep_IsBCResultOK(bc)) return false;
  return true;
}

bool rep_count_scenarios(RddStream* stream, long& passed, long& failed) {
  if (!stream) return false;
  const std::size_t cursor = stream->cursor;
  rep_rewind(stream);
  while (const RddRecord* fs = rep_find(stream, "FS")) {
    if (text_is(rep_get(fs, "conclusion"), "0"))
      ++passed;
    else
      ++failed;
  }
  stream->cursor = cursor;
  stream->position = -1;
  return true;
}

// --- Accessors ---

const char* rep_get(const RddRecord* record, const char* field) {
  if (!record || !record->loaded || !rep_has_field(record->tag, field)) return nullptr;
  return rep_field_by_name(record, field);
}

unsigned long rep_get_ulong(const RddRecord* record, const char* field) {
  const char* text = rep_get(record, field);
  return text ? std::strtoul(text, nullptr, 10) : 0;
}

bool rep_get_equals(const RddRecord* record, const char* field, const char* value) {
  return text_is(rep_get(record, field), value);
}

const char* rep_get_msg_ref_name(const RddRecord* record) {
  const char* name = rep_get(record, "msg_ref_name");
  if (text_is(name, "?")) return rep_get(record, "ident_name");
  return name;
}

const char* rep_get_id(const RddRecord* record) {
  return rep_id_num(record, "id");
}

const char* rep_get_num(const RddRecord* record) {
  return rep_id_num(record, "num");
}

int rep_get_id_int(const RddRecord* record) {
  const char* id = rep_get_id(record);
  return std::atoi(id ? id : "0");
}

const char* hrep_module(const HrepHeader* header) {
  return header ? rep_get(header->re, "module") : nullptr;
}

const char* hrep_module_ver(const HrepHeader* header) {
  return header ? rep_get(header->re, "module_ver") : nullptr;
}

const char* hrep_rio_name(const HrepHeader* header) {
  return header ? rep_get(header->ie, "rio_name") : nullptr;
}

const char* hrep_instance_name(const HrepHeader* header) {
  if (!header) return nullptr;
  const char* name = rep_get(header->ie, "instance_name");
  if (name && !*name) return hrep_rio_name(header);
  return name;
}

const char* hrep_occ_id(const HrepHeader* header) {
  return header ? rep_get(header->ie, "occ_id") : nullptr;
}

const char* hrep_host(const HrepHeader* header) {
  return header ? skip_one_blank(rep_get(header->sy, "host")) : nullptr;
}

const char* hrep_conv_2_ms(const HrepHeader* header) {
  return header ? skip_one_blank(rep_get(header->sy, "conv_2_ms")) : nullptr;
}

std::string hrep_unit(const HrepHeader* header) {
  if (!header) return std::string();
  const char* conv = hrep_conv_2_ms(header);
  if (text_is(conv, "1000")) return "ms";
  if (text_is(conv, "1")) return "us";
  if (text_is(conv, "1000000")) return "s";
  const char* unit = skip_one_blank(rep_get(header->sy, "unit"));
  return unit ? unit : "";
}

const char* hrep_scen_file_name(const HrepHeader* header) {
  return header ? rep_get(header->sc, "scen_file_name") : nullptr;
}

std::vector<int> GetExtraIdInvolved(const RddRecord* record) {
  const int count = rep_extra_count(record);
  if (count <= 0) dvs_fatal(DVS_UNKNOWN, MODULE, " GetExtraIdInvolved no extra fields");
  std::vector<int> ids;
  for (int i = 0; i < count; i += 2) ids.push_back(std::atoi(rep_extra_field(record, i)));
  return ids;
}

std::vector<unsigned long> GetExtraNumLineInvolved(const RddRecord* record) {
  const int count = rep_extra_count(record);
  if (count <= 0) dvs_fatal(DVS_UNKNOWN, MODULE, " GetExtraNumLineInvolved no extra fields");
  std::vector<unsigned long> lines;
  for (int i = 1; i < count; i += 2) lines.push_back(std::strtoul(rep_extra_field(record, i), nullptr, 10));
  return lines;
}

bool rep_involves_id(const RddRecord* record, int id) {
  const int count = rep_extra_count(record);
  for (int i = 0; i < count; i += 2)
    if (std::atoi(rep_extra_field(record, i)) == id) return true;
  return false;
}

const char* hrep_cf_by_pattern(const HrepHeader* header, const char* pattern, bool dir) {
  if (!header || !pattern) return nullptr;
  for (const RddRecord* cf : header->cf) {
    const char* name = rep_get(cf, "pts_name");
    if (name && std::strstr(name, pattern)) return dir ? rep_get(cf, "abs_path") : name;
  }
  return nullptr;
}

const char* hrep_cf_from_end(const HrepHeader* header, const char* text, bool dir) {
  if (!header || !text) return nullptr;
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  if (end == text || n < 1 || static_cast<std::size_t>(n) > header->cf.size()) return nullptr;
  const RddRecord* cf = header->cf[header->cf.size() - static_cast<std::size_t>(n)];
  return rep_get(cf, dir ? "abs_path" : "pts_name");
}

std::string GetFullLinkName(const HrepHeader* header) {
  const char* name = hrep_cf_by_pattern(header, ".rod", false);
  const char* dir = hrep_cf_by_pattern(header, ".rod", true);
  if (!name || !dir) return std::string();
  if (std::strchr(name, ':') || name[0] == '/' || !*dir) return name;
  const char separator = dir[0] == '/' ? '/' : '\\';
  std::string path = dir;
  if (path.back() != separator) path += separator;
  return path + name;
}

int hrep_id_from_name(const HrepList& headers, const char* name) {
  if (!name) return 0;
  std::string wanted;
  for (const char* p = name; *p; ++p)
    if (*p != '"') wanted += *p;
  if (wanted.empty()) return 0;
  for (const auto& h : headers)
    if (occurrence_name(h.get()) == wanted) return h->id;
  // Testers name the receiver with their own count of its occurrences
  // ("boiler_0"): a name that only one occurrence bears still finds it.
  const std::size_t underscore = wanted.rfind('_');
  if (underscore == std::string::npos) return 0;
  const std::string bare = wanted.substr(0, underscore);
  int found = 0;
  for (const auto& h : headers) {
    const std::string name = occurrence_name(h.get());
    if (name.substr(0, name.rfind('_')) != bare) continue;
    if (found) return 0;
    found = h->id;
  }
  return found;
}

bool rep_peek_wait_end(RddStream* stream, int id) {
  if (!stream || stream->cursor >= stream->records.size()) return false;
  const std::size_t cursor = stream->cursor;
  bool answer = false;
  RddRecord* record = rep_next(stream);
  if (id == -1) {
    while (record && record->tag == RDD_CH) record = rep_next(stream);
    answer = !record || record->tag != RDD_EV;
    if (cursor + 1 >= stream->records.size()) answer = false;
  } else {
    while (record && record->tag != RDD_EV && record->tag != RDD_FW) record = rep_next(stream);
    answer = id != 0 && record && record->tag == RDD_FW;
  }
  stream->cursor = cursor;
  return answer;
}

bool rep_is_failure(const RddRecord* record) {
  if (!record) return true;
  switch (record->tag) {
    case RDD_DW: return !rep_get_equals(record, "state", "OK");
    case RDD_DA: return !rep_get_equals(record, "proc_status", "0");
    case RDD_PP: return !rep_get_equals(record, "code", "0");
    case RDD_SN: return !rep_get_equals(record, "state", "OK");
    case RDD_ID: return !rep_get_equals(record, "status", "OK");
    case RDD_ER: case RDD_EX: case RDD_XX: return true;
    default: return false;
  }
}

bool rep_block_passed(RddStream* stream, int id, const char* open_tag, const char* close_tag) {
  RddRecord* record = rep_current(stream);
  if (!record || !rep_is(record, open_tag)) return true;
  const std::size_t cursor = stream->cursor;
  rep_load(stream, record);
  bool passed = true;
  int depth = 0;
  while (record) {
    const bool counts = id == -1 || rep_involves_id(record, id);
    if (counts && rep_is(record, open_tag))
      ++depth;
    else if (counts && rep_is(record, close_tag))
      --depth;
    else if (counts && rep_is_failure(record))
      passed = false;
    if (depth <= 0) break;
    record = rep_next(stream);
  }
  stream->cursor = cursor;
  return passed;
}

// --- Matching ---

std::vector<MatchingField> matching_fields_of(RddStream* stream) {
  std::vector<MatchingField> fields;
  if (!stream || stream->cursor >= stream->records.size()) return fields;
  for (;;) {
    const std::size_t at = stream->cursor;
    RddRecord* next = rep_next(stream);
    if (!next || next->tag != RDD_CH) {
      stream->cursor = at;
      break;
    }
    const char* name = rep_get(next, "field_name");
    const char* value = rep_get(next, "val_init");
    fields.push_back({name ? name : "", value ? value : ""});
  }
  return fields;
}

bool matching_fields_satisfied(const std::vector<MatchingField>& expected, const std::vector<MatchingField>& received) {
  if (received.empty()) return true;
  for (const MatchingField& e : expected) {
    bool found = false;
    for (const MatchingField& r : received)
      if (r.name == e.name && r.value == e.value) found = true;
    if (!found) return false;
  }
  return true;
}

std::optional<std::string> AllMatch(const std::vector<MatchingField>& received, const MatchingList& pending, int id) {
  std::optional<std::string> joined;
  for (const MatchingDatas& entry : pending) {
    if (entry.id != id) continue;
    const bool negated = entry.ident.find("NOT") != std::string::npos;
    if (matching_fields_satisfied(entry.fields, received) == negated) continue;
    joined = joined ? *joined + " && " + entry.ident : entry.ident;
  }
  return joined;
}

std::optional<std::string> matching_expr_of(const MatchingList& pending, int id) {
  for (const MatchingDatas& entry : pending)
    if (entry.id == id) return entry.expression;
  return std::nullopt;
}

void matching_remove(const char* expression, int id, MatchingList& pending) {
  const std::string text = expression ? expression : "";
  std::erase_if(pending, [&](const MatchingDatas& e) { return e.id == id && e.expression == text; });
}

// The model dvsuml builds from a result description: one header per
// virtual-tester occurrence with its scenario results, the channels of the
// system under test, field accessors, look-ahead questions over the records
// and the expected events of WAITTIL statements.
#pragma once

#include "reports/sysconv/rddapi.h"

#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// --- Reports of dvsuml's modules ---

// Forms of the fatal report: 1 memory, 2 write, 3 open, other unknown.
enum DvsReportForm { DVS_MEMORY = 1, DVS_WRITE = 2, DVS_OPEN = 3, DVS_UNKNOWN = 4 };
// Prints one report line of a module on the standard error stream.
void dvs_report(int form, const char* module, const QString& data);
// "Error in module %1" with the operation's text, translated.
QString dvs_internal(const char* detail);
// Reports an internal error of a module in that form and goes on.
void dvs_report_internal(int form, const char* module, const char* detail);
// Reports an internal error of a module and ends the run with status -1.
[[noreturn]] void dvs_fatal(int form, const char* module, const char* detail);
// A record text as UTF-8 that a document or a trace can hold (control bytes as \ooo).
std::string dvs_utf8(const char* text);
std::string dvs_utf8(const QString& text);

// --- Model ---

// One virtual-tester occurrence.
struct HrepHeader {
  int instance = 0;
  int id = 0;
  int occ_id = 0;
  RddRecord *re = nullptr, *de = nullptr, *it = nullptr, *pe = nullptr, *po = nullptr, *pr = nullptr,
            *ru = nullptr, *sc = nullptr, *ie = nullptr, *sy = nullptr;
  std::vector<RddRecord*> cf, bc, bc_results;
  int scen_count = 0;
  int scen_index = -1;
  std::vector<unsigned long> scen_times;
};
using HrepList = std::vector<std::unique_ptr<HrepHeader>>;

// One channel of the system under test.
struct HrepSut {
  int number;
  std::string name;
};
using HrepSutList = std::vector<HrepSut>;

struct MatchingField {
  std::string name, value;
};
// One expected event of a WAITTIL.
struct MatchingDatas {
  std::string expression, ident;
  int id = 0;
  std::vector<MatchingField> fields;
};
using MatchingList = std::vector<MatchingDatas>;

HrepList hrep_load_headers(RddStream* stream);
int hrep_max_id(const HrepList& headers);
HrepHeader* hrep_find_by_id(const HrepList& headers, int id);
HrepSutList hrep_load_suts(RddStream* stream, int base);
// The number of the channel, or 0 when there is none of that name.
int hrep_sut_find(const HrepSutList& list, const char* name);

bool Rep_IsBCResultOK(const RddRecord* record);
bool hrep_next_bc_result(HrepHeader* header);
bool hrep_all_bc_ok(const HrepHeader* header);
bool rep_count_scenarios(RddStream* stream, long& passed, long& failed);

// --- Accessors ---

// A field of the record by name; null when the record's tag has no such field or the record lacks it.
const char* rep_get(const RddRecord* record, const char* field);
unsigned long rep_get_ulong(const RddRecord* record, const char* field);
bool rep_get_equals(const RddRecord* record, const char* field, const char* value);
// msg_ref_name, or ident_name when it is "?".
const char* rep_get_msg_ref_name(const RddRecord* record);
const char* rep_get_id(const RddRecord* record);
const char* rep_get_num(const RddRecord* record);
int rep_get_id_int(const RddRecord* record);

const char* hrep_module(const HrepHeader* header);
const char* hrep_module_ver(const HrepHeader* header);
const char* hrep_rio_name(const HrepHeader* header);
// instance_name, or rio_name when it is empty.
const char* hrep_instance_name(const HrepHeader* header);
const char* hrep_occ_id(const HrepHeader* header);
const char* hrep_host(const HrepHeader* header);
const char* hrep_conv_2_ms(const HrepHeader* header);
// The time unit: "ms", "us" or "s" from the conversion factor, else the unit text.
std::string hrep_unit(const HrepHeader* header);
const char* hrep_scen_file_name(const HrepHeader* header);

std::vector<int> GetExtraIdInvolved(const RddRecord* record);
std::vector<unsigned long> GetExtraNumLineInvolved(const RddRecord* record);
bool rep_involves_id(const RddRecord* record, int id);

// pts_name or abs_path (`dir`) of CF records of a header.
const char* hrep_cf_by_pattern(const HrepHeader* header, const char* pattern, bool dir);
const char* hrep_cf_from_end(const HrepHeader* header, const char* text, bool dir);
// The report data file of the occurrence (its CF record naming a .rod), or empty.
std::string GetFullLinkName(const HrepHeader* header);

// The id of the header named NAME_OCC (quotes removed), 0 when none.
int hrep_id_from_name(const HrepList& headers, const char* name);

bool rep_peek_wait_end(RddStream* stream, int id);
bool rep_is_failure(const RddRecord* record);
bool rep_block_passed(RddStream* stream, int id, const char* open_tag, const char* close_tag);

// --- Matching ---

std::vector<MatchingField> matching_fields_of(RddStream* stream);
bool matching_fields_satisfied(const std::vector<MatchingField>& expected, const std::vector<MatchingField>& received);
// The idents of the pending entries of the id that match, joined with " && "; none when none matches.
std::optional<std::string> AllMatch(const std::vector<MatchingField>& received, const MatchingList& pending, int id);
std::optional<std::string> matching_expr_of(const MatchingList& pending, int id);
void matching_remove(const char* expression, int id, MatchingList& pending);

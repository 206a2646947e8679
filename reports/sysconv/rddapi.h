// The record API of result descriptions (.rdd) and report data files
// (.rod): an index of every line built in one pass, a cursor over it, and
// the fields of a record read back from the file when the cursor reaches it.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// Ends the run of dvsuml with a status; thrown by the fatal reports, caught by the program.
struct DvsumlExit {
  int status;
};

// Tag numbers of the records (0 is the header line).
enum RddTag {
  RDD_DRAVO, RDD_BC, RDD_BF, RDD_CF, RDD_CH, RDD_CO, RDD_DA, RDD_DB, RDD_DE, RDD_DP, RDD_DS, RDD_DT, RDD_DW,
  RDD_DX, RDD_ER, RDD_EV, RDD_EX, RDD_FB, RDD_FE, RDD_FP, RDD_FS, RDD_FT, RDD_FW, RDD_IC, RDD_ID, RDD_IE,
  RDD_IT, RDD_PA, RDD_PE, RDD_PO, RDD_PP, RDD_PQ, RDD_PR, RDD_PT, RDD_RD, RDD_RE, RDD_RU, RDD_SC, RDD_SE,
  RDD_SN, RDD_SY, RDD_TF, RDD_TN, RDD_UN, RDD_XI, RDD_XE, RDD_XX, RDD_YI, RDD_YT, RDD_TAG_COUNT
};

// One line of the file: its tag, where it starts, its line index and, once loaded, its fields.
struct RddRecord {
  int tag = 0;
  long long offset = 0;
  long line_index = 0;
  bool loaded = false;
  // The fields, each ended by a NUL.
  std::string text{};
  unsigned field_count = 0;
};

// One open result description or report data file.
struct RddStream {
  FILE* file = nullptr;
  std::string path;
  std::string header[6];  // header texts 1 to 5
  std::vector<RddRecord> records;
  std::size_t cursor = 0;  // records.size(): none
  long long position = -1;  // file position after the last line read (-1: unknown)
  ~RddStream();
};

// Error reporter of the API: prints the coded message; a fatal one (severity 3) ends the run with status 1.
enum RepSeverity { REP_INFORMATION, REP_WARNING, REP_ERROR, REP_FATAL, REP_TRACE };
enum RepCode {
  REP_NULL_PTR, REP_OPEN_FILE_ERR, REP_CLOSE_FILE_ERR, REP_ARG_NBR_ERR, REP_TOKEN_PARSE_ERR, REP_FIRST_LINE_ERR,
  REP_TOKEN_ID_RANGE_ERR, REP_CSV_LIN_OUT_OF_RANGE, REP_CSV_COL_OUT_OF_RANGE, REP_CSV_ZERO_LIN_COL_UNAUTH,
  REP_WALK_MODE_ERR, REP_SEQ_SYNTAX_ERR, REP_BLK_SYNTAX_ERR, REP_INSTR_FREE_ERR, REP_TREE_ROD_INDEX_ERR,
  REP_EMPTY_FILE_ERR, REP_NOT_A_RDD_ERR, REP_SD_FILE_OPEN_ERR, REP_OLD_RDD_FORMAT_ERR
};
void rep_error(int severity, int code, const char* module, int place, const std::vector<std::string>& texts);

// Opens a file, checks its header and indexes its lines; null when it cannot be opened (reported).
std::unique_ptr<RddStream> rep_open(const std::string& path);
void rep_close(std::unique_ptr<RddStream>& stream);

void rep_rewind(RddStream* stream);
RddRecord* rep_current(RddStream* stream);
// Moves the cursor onto the next record and loads it; null after the last.
RddRecord* rep_next(RddStream* stream);
// The first record of that tag name from the cursor on; the cursor goes past it.
RddRecord* rep_find(RddStream* stream, const char* tag_name);
// The first EV or SN record from the cursor on; the cursor goes one past it.
RddRecord* rep_next_event(RddStream* stream);
void rep_set_current(RddStream* stream, const RddRecord* record);
// Drops the texts of every record but those of the header tags kept for the run.
void rep_release(RddStream* stream);
// Drops the text of a record, unless its tag is one kept for the run.
void rep_unload(RddRecord* record);
// Loads the record's fields when they are not loaded.
void rep_load(RddStream* stream, RddRecord* record);

const char* rep_tag_name(const RddRecord* record);
const char* rep_tag_name_of(int tag);
bool rep_is(const RddRecord* record, const char* name);
// Field i over all fields (named, then extra), or null.
const char* rep_field(const RddRecord* record, int i);
// The position of a named field of a tag (0 when the name is not one of its fields).
int rep_field_index(int tag, const char* name);
// True when the name is one of the tag's named fields.
bool rep_has_field(int tag, const char* name);
const char* rep_field_by_name(const RddRecord* record, const char* name);
int rep_named_count(const RddRecord* record);
int rep_extra_count(const RddRecord* record);
const char* rep_extra_field(const RddRecord* record, int i);
// "id" or "num": extra field 0 or 1.
const char* rep_id_num(const RddRecord* record, const char* which);
long rep_line_index(const RddRecord* record);

// The split form of a line: the text of every quoted field, and one empty field where the quotes end.
std::string rep_split_fields(const std::string& line, unsigned& count);

// Sequence-listing support.
struct RddChannelValue {
  std::string name, value;
  std::vector<RddChannelValue> children;
};
struct RddInstanceEntry {
  std::string name;
  std::unique_ptr<std::string> value;
};
struct RddEventEntry {
  std::string time;
  const std::string* instance = nullptr;
  bool out = false;
  std::string channel, message;
  std::vector<RddChannelValue> values;
};
std::vector<RddChannelValue> rep_channel_tree(RddStream* stream);
std::vector<RddInstanceEntry> rep_instance_table(RddStream* stream);
const std::string* rep_instance_lookup(const std::vector<RddInstanceEntry>& table, const char* name);
std::vector<RddEventEntry> rep_event_list(std::vector<RddInstanceEntry>& table, RddStream* stream);
void rep_print_channel_tree(FILE* file, const std::vector<RddChannelValue>& list);

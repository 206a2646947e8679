// State of one run of the unit-test report generator and the operations its
// modules offer each other (channels, records, passes, checks, writers).
#pragma once

#include "reports/unittest/postpro.h"

#include <climits>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace postpro {

// a * b, or the nearest end of the range when the product does not fit
// (repetition counts of billions).
inline long long rep_saturated_product(long long a, long long b) {
  long long product = 0;
  if (__builtin_mul_overflow(a, b, &product))
    return (a < 0) != (b < 0) ? LLONG_MIN : LLONG_MAX;
  return product;
}

// ---------------------------------------------------------------- channels

enum Channel : int {
  CH_TDC = 0,      // test description
  CH_RIO = 1,      // results
  CH_RIO2 = 2,     // second results (compare mode)
  CH_TDC_TMP = 3,  // copy of a repeated test's description
  CH_RO = 4,       // text report
  CH_VIO1 = 5,     // evaluated values of the first results
  CH_VIO2 = 6,     // evaluated values of the second results
  CH_ROD = 7,      // report data
  CHANNEL_COUNT = 8
};

struct FileChannel {
  std::FILE* stream = nullptr;
  bool open = false;
  std::string name;          // the file's name as the user and the messages know it
  std::string path;          // where the bytes go: a temporary name for staged outputs
  bool staged = false;       // written under `path`, renamed to `name` when closed
  bool announce = false;     // a studio log line is due once the file is in place
  bool failed = false;       // a write failed: the staged file must not replace `name`
  bool pushed = false;       // a line was read ahead
  std::string pushed_line;
  long lines_read = 0;       // physical lines read so far
  long pushed_line_number = 0;
  long record_line = 0;      // the line where the record read last begins
};

// ----------------------------------------------------------------- records

// One decoded result line.
struct RioLine {
  char kind = 0;
  int number = 0;
  bool has_number = false;
  std::string value;
  std::string minimum;
  std::string maximum;
  std::string index_path;  // K lines: the index path followed by "!"
  int verdict = 1;         // 1 correct, 0 incorrect
};

// The fields of a variable record (A, N, V) of the description.
struct VariableRecord {
  std::string name;
  std::string format;
  std::string initial;
  std::string expected;
  bool initial_list = false;
  int list_count = 0;
  bool expected_list = false;
};

// The seven fields of a table-check record (G).
struct TableCheck {
  std::string field[7];
  int init_kind = 0;
  int expected_kind = 0;
};

// A data file of a database test: its column names and its rows.
struct TableField {
  bool null = false;
  std::string text;
};
struct TableFile {
  std::vector<std::string> columns;
  std::vector<std::vector<TableField>> rows;
};

// One difference between the expected rows of a table and what the call
// left: a changed field, a missing or extra row, a missing column, a file
// that could not be read.
struct TableDifference {
  enum Kind { Changed, Missing, Extra, MissingColumn, NotRead } kind = Changed;
  std::string name;
  std::string expected;
  std::string obtained;
};

// The verdict of a table check; `compared` is false when nothing is
// expected of the table (VA ==, learned contents).
struct TableJudgement {
  bool compared = false;
  bool incorrect = false;
  std::string expected_file;
  std::vector<TableDifference> differences;
};

// ------------------------------------------------------------------ pass 1

struct DescriptionHeader {
  std::string c0;               // command line of the script compiler
  std::string h0;               // date: of the compilation, or of the run
  bool h0_seen = false;
  bool from_results = false;    // an H result line replaced the date
  std::string e[9];             // E0 to E8
  std::string language;         // first word of E9
  std::string language_extra;   // second word of E9
  std::string e10;
  std::string e20;              // database name
  bool database = false;
  std::string e30;              // constants file
};

struct ElementBlock {
  int record = 0;
  int first = -1;   // first result number seen in the block
  int last = -1;    // last result number seen in the block
  int exception = 0;
};

struct TestEntry {
  std::string name;            // set by pass 2
  int verdict = 0;             // 0 correct, 1 incorrect, 2 empty, 3 initialisation problem
  double duration = -1;
  int decimals = 0;
  int duration_unit = 0;
  long long iteration_kind = 1;  // 1 plain test, 0 later iteration, else the iteration product
  std::string repetition;      // the repetition counts, each followed by ","
  std::vector<ElementBlock> blocks;
  int description_line = 0;    // set by pass 2
  int record_number = 0;       // number of its T record
};

struct FamilyCount {
  std::string name;
  int count = 0;
};

struct ServiceEntry {
  std::string name;
  std::optional<std::string> comment;  // text of the last S record
  bool all_passed = true;
  std::vector<FamilyCount> families;   // sorted by byte value
  std::vector<TestEntry> tests;
  int line = 0;
};

struct StubEntry {
  int param_count = 0;
  std::string name;
  bool named = false;
  std::map<int, std::string> param_names;  // by parameter number, from 1
};

// A results file as pass 1 walks it.
struct SyncCursor {
  std::string line;      // the current line, kept for a later record
  bool held = false;
  bool at_end = false;
  int last_test = 0;     // number of the last T line matched
  bool in_stub = false;  // inside a stub block
  int stub = 0;          // stub of the open block
  int stub_largest = 0;  // largest number seen in the block
  std::map<int, int> r_counts;  // repetition counts read, by R record number
};

struct Pass1State {
  bool stopped = false;
  bool stop_expected = false;
  bool stub_called = false;
  bool test_failed = false;
  int checks_done = 0;
  bool test_pending = false;
  long long product = 1;
  std::string repetition;
  int r_index = 0;
  int exception = 0;
  std::vector<ElementBlock> blocks;
  int current_block = -1;
  double duration = -1;
  int decimals = 0;
  int duration_unit = 0;
  int test_record = 0;
  bool cmp_table_reported = false;
  bool cmp_stub_reported = false;
  SyncCursor cursor[2];
  std::map<int, std::string> table_records;  // the G records of the description by number
};

// ---------------------------------------------------- constants workspace

struct WsConstant {
  std::string name;
  std::string value;
  std::string old_value;   // the value read from the file
  bool from_file = false;
  char state = ' ';        // ' ' untouched, 'I' inserted, 'M' modified, 'E' too long
  int number = 0;
  int value_count = 0;
};

// One extended-array row: the templates of a K record cut at "..".
struct ExtRow {
  std::vector<std::string> name;
  std::string format;
  std::vector<std::string> initial;
  std::vector<std::string> expected;
};

struct ArrayDimension {
  std::string text;        // text before the bracket
  long long low = 0;
  bool low_is_char = false;
  long long count = 0;     // high - low (0 for one element), or UNKNOWN
  bool descending = false;
  long long stride = 1;
  bool initial_list = false;
  bool expected_list = false;
};

inline constexpr long long DIM_UNKNOWN = 2147483647;

struct Workspace {
  std::vector<WsConstant> constants;
  bool constants_read = false;
  int largest_k_number = 0;
  int largest_index_count = 0;
  std::size_t largest_k_record = 0;
  std::map<int, ExtRow> rows;  // by K record number, filled on demand
};

// ------------------------------------------------------ coverage, factors

struct CioEntry {
  char kind = 'G';
  int number = 0;
  std::vector<std::string> lines;
  bool printed = false;
  bool copied = false;
};

struct CoverageReport {
  bool loaded = false;
  std::vector<CioEntry> entries;
  int last_test = 0;
};

struct Factors {
  std::vector<long long> value;   // at most 16 kept
  std::vector<long long> stride;
  int given = 0;                  // number of factors in the text
  std::string total;              // product in decimal
  int counter = 0;
};

// ----------------------------------------------------------------- writer

// One check line as the writers lay it out.
struct CheckLine {
  std::string name;
  std::string initial;
  std::string expected;
  std::string obtained[2];
  bool incorrect = false;
  bool exception = false;      // counted as an exception, not a variable
  bool counted = true;         // an incorrect line counts for the test
  bool stub_param = false;     // a stub parameter (viewer flavour: MP record)
};

// ------------------------------------------------------------------ pass 2

// A result file as pass 2 walks it.
struct ResultCursor {
  std::string line;
  RioLine decoded;
  bool consumed = true;
  bool at_end = false;
  bool decoded_ahead = false;
};

// What a check found in one results file.
struct CheckResult {
  bool found = false;
  RioLine line;
};

// A structure being accumulated from P records.
struct StructureAcc {
  bool open = false;
  std::string name;
  std::string initial;
  std::string expected;
  bool incorrect[2] = {false, false};
};

struct Pass2State {
  int item_kind = 0;
  int verdict = 0;        // pass-1 verdict of the current test
  bool stop_expected = false;
  bool interrupted = false;
  int stub = 0;           // stub block number, 0 outside
  std::string stub_call;  // call number of the open block
  int element_blocks = 0;
  std::size_t block_index = 0;
  bool pending_env = false;
  std::string env_name;
  bool pending_array = false;
  char array_kind = 0;
  int array_number = 0;
  StructureAcc structure;
  StructureAcc saved_structure;
  int reading_from = CH_TDC;   // CH_TDC or CH_TDC_TMP
  bool first_iteration = false;
  std::optional<std::string> kept_record;
  char kind = 0;
  int number = 0;
  int line = 0;
  int service = -1;            // index of the current service
  int test = -1;               // index of the current test entry
  int var_index = 0;
  int var_running = 0;
  int running_index = 0;     // iterations named so far in the current test
  std::string test_name;     // name of the current T record
  ResultCursor cursor[2];
  CheckResult result[2];
  std::string table_result;
  std::vector<std::string> table_files;
  std::vector<ArrayDimension> dims;
  VariableRecord array;        // the decoded pending array or list
  std::vector<CheckLine> element_lines;  // element lines shown after their array line
  std::map<int, std::string> evaluated[2];  // evaluated values of the element, by record
};


struct WriterState {
  int width = 80;
  bool heading_printed = false;
  bool db_heading_printed = false;
  bool after_table = false;
  int incorrect_variables = 0;
  int incorrect_exceptions = 0;
  int incorrect_fields = 0;
  bool stop_reported = false;
  bool interrupted_reported = false;
  bool pending_block_header = false;
  int block_number = 0;
  bool pending_stub_header = false;
  std::string stub_header;
  bool stub_open = false;
  // A run of correct iterations shown under one header (-RA=COLLAPSE).
  bool collapsing = false;
  std::string collapse_first;
  std::string collapse_last;
  int collapse_service = -1;
};

// ------------------------------------------------------------------- run

struct Run {
  ReportSettings settings;
  MessageSink* sink = nullptr;
  std::string root;
  std::string report_name;
  FileChannel channel[CHANNEL_COUNT];
  std::string tmp_base;
  std::vector<int> test_path[2];
  int lang_code = 5;
  DescriptionHeader header;
  std::vector<ServiceEntry> services;
  std::map<int, StubEntry> stubs;
  int last_named_stub = 0;
  std::vector<std::string> includes;
  Pass1State p1;
  Workspace ws;
  CoverageReport cio;
  Factors factors;
  Pass2State p2;
  WriterState wr;
};

// ------------------------------------------------------------- messages

void rep_info(Run& run, const char* code, std::string_view argument);
void rep_warning(Run& run, const char* code, std::string_view argument);
void rep_warning_qs(Run& run, const char* code, const QString& argument);
void rep_error(Run& run, const char* code, std::string_view argument);
// Closes every channel, reports the fatal error and ends the run (status 7).
[[noreturn]] void rep_fatal(Run& run, const char* code, std::string_view argument);
[[noreturn]] void rep_fatal_qs(Run& run, const char* code, const QString& argument);
// Ends the run on a description whose records do not fit together: the
// fatal error TDCINCOHE naming the description and what is wrong.
[[noreturn]] void rep_inconsistent(Run& run, std::string_view what);
// Closes every channel, reports the internal error and ends the run (status 9).
[[noreturn]] void rep_internal(Run& run, const char* code, std::string_view argument);
// Reports an internal error without closing the channels first (status 9).
[[noreturn]] void rep_internal_qs(Run& run, const char* code, const QString& argument);
// A text of the "Error Parameter" context in the message language.
QString rep_tr(const char* text);

// ------------------------------------------------------------- channels

bool fic_open(Run& run, const std::string& name, int channel);
bool fic_read_record(Run& run, int channel, std::string& out);
char fic_peek_char(Run& run, int channel);
void fic_write_line(Run& run, int channel, std::string_view text);
void fic_write_folded(Run& run, std::string_view text);
void fic_write_page_break(Run& run, int channel);
void fic_close(Run& run, int channel, bool remove);
void fic_rewind(Run& run, int channel);
void fic_close_all(Run& run);
void fic_set_test_path(Run& run, int number, std::string_view text, int channel);
int fic_compare_test_paths(const Run& run);
// The text report's and the report data's names made from the report name.
std::string fic_ro_name(const Run& run, const std::string& report_name);
std::string fic_rod_name(const Run& run, const std::string& report_name);
// True when the first two characters of `line` are a key of another result kind.
bool fic_foreign_result_line(std::string_view line);
// Where the record read last on an input channel stands: "<file>:<line>".
std::string fic_where(const Run& run, int channel);
// Ends the run on a damaged input: the fatal error STXERRTDC (description) or
// STXERRRIO (results) naming the file, the line of the record read last and
// what is wrong.
[[noreturn]] void fic_damaged(Run& run, int channel, std::string_view what);

// -------------------------------------------------------------- records

// True when a double quote of `record` is left open: quotes escaped by a
// backslash (languages 3 and 6) and character literals such as '"' do not count.
bool quote_left_open(std::string_view record, int lang);
int str_parse_int(Run& run, std::string_view text);
double str_parse_real(Run& run, std::string_view text, int& decimals);
std::string real_to_text(double value, int decimals);
bool str_fold_for_width(std::string_view text, std::string_view break_before,
                        std::string_view break_after, int width, int lang,
                        std::string& first, std::string& rest);
void rio_decode_line(Run& run, std::string_view line, int channel, RioLine& out);
int tdc_decode_record(Run& run, std::string_view record, char& kind, std::string& name,
                      std::string& format, int& count);
void tdc_decode_variable(Run& run, std::string_view record, VariableRecord& out);
int tdc_decode_for_pass2(Run& run, std::string_view record, char& kind, std::string& text,
                         VariableRecord* variable);
bool tdc_decode_table_check(std::string_view record, TableCheck& out);
std::string tdc_format_of(std::string_view record);
void rio_note_k_line(Run& run, std::string_view line);
void tdc_note_k_record(Run& run, std::string_view record);
bool starts_with_digit(std::string_view text);
std::string trimmed(std::string_view text);
std::string stub_parameter_name(std::string_view text);

// ---------------------------------------------------------------- pass 1

void pass1_run(Run& run);
void pass1_scan_description(Run& run);
bool pass1_stopped(const Run& run);
void stub_select(Run& run, int number);
void stub_note_param(Run& run, int number, int count);
void stub_set_name(Run& run, int number, const std::string& text);
void stub_set_param_name(Run& run, int index, const std::string& text);
std::string stub_name(const Run& run, int number);
std::string stub_param_name(const Run& run, int number, int index);
void family_add_list(ServiceEntry& service, std::string_view text);

// ----------------------------------------------------- constants workspace

void ws_read_constants(Run& run, const std::string& file);
void ws_insert(Run& run, std::string_view record);
void ws_add_value(Run& run, std::string_view line);
void ws_simplify(Run& run, std::string& value);
void ws_write_constants(Run& run, const std::string& file);
WsConstant* ws_find(Run& run, std::string_view name, int number);
void ext_read_rows(Run& run, int channel);
std::vector<std::string> ext_split_template(std::string_view text, int max_parts);
std::string ext_element_name(std::string_view path_and_value,
                             const std::vector<std::string>& parts);
bool dim_build(Run& run, std::string_view designator, bool initial_list, bool expected_list,
               std::vector<ArrayDimension>& chain);
void dim_element(Run& run, const std::vector<ArrayDimension>& chain, long long n,
                 const VariableRecord& record, std::string& name, std::string& initial,
                 std::string& expected);
void dim_set_count(Run& run, std::vector<ArrayDimension>& chain, long long count, int n);

// ---------------------------------------------------- coverage, factors

void cio_print(Run& run, char kind, int number);
void img_emit_kl_lines(Run& run, char kind, int number);
bool cio_has_line(Run& run, char kind, int number, std::string_view text);
void rep_set_factors(Run& run, std::string_view text);
std::string rep_iteration_name(Run& run, std::string_view test_name, long long iteration,
                               std::vector<long long>* indexes = nullptr);

// ---------------------------------------------------------------- pass 2

void pass2_run(Run& run);

// ---------------------------------------------------------------- checks

void check_variable(Run& run, const VariableRecord& record, char kind);
// An exception line of one execution, or of both side by side (compare
// mode); an absent side is null.
void check_exception(Run& run, const RioLine* first, const RioLine* second);
void check_structure_record(Run& run, std::string_view record);
// A parameter check or a return value inside a stub block, of one execution
// or of both side by side; an absent side is null.
void check_stub_param(Run& run, const RioLine* first, const RioLine* second);
void check_stub_return(Run& run, const RioLine* first, const RioLine* second);
void check_stub_calls(Run& run, const RioLine& line, int exec);
void check_stub_block(Run& run, const RioLine& line, int exec);
void check_coverage(Run& run, std::string_view text);
void check_table(Run& run, std::string_view record);

// ---------------------------------------------------------------- tables

// Reads a data file (a line of column names, then one line a row, fields
// separated by tabs); false when it cannot be read or has no first line.
bool table_read(const std::string& path, TableFile& out);
// The differences of the obtained rows from the expected ones, on the
// expected file's columns kept by the limitation (mode 1 INCLUS, 2 EXCLUS,
// names in lower case).
std::vector<TableDifference> table_compare(const std::string& table, const TableFile& expected,
                                           const TableFile& obtained, int limit_mode,
                                           const std::vector<std::string>& limits);
// Judges a table check of the description against the result file its G
// result line named, at iteration `iteration` of a test repeated by the
// counts `repetition` ("2,3,").
TableJudgement table_judge(const TableCheck& record, bool result_found, const std::string& result_file,
                           const std::string& repetition, long long iteration);
// An element line of an array or list; in compare mode either side may be
// missing (null), the other execution then counts as correct.
void check_element(Run& run, const RioLine* first, const RioLine* second);
bool check_printed(const Run& run, bool incorrect, bool display_only);
std::string format_value(Run& run, std::string_view text, std::string_view format);

// ---------------------------------------------------------------- writer

void wr_setup(Run& run);
void wr_open_outputs(Run& run);
void wr_head(Run& run, bool first);
void wr_includes(Run& run);
void wr_service_header(Run& run, int service);
void wr_test_header(Run& run, int service, int test);
void wr_family(Run& run, std::string_view families);
void wr_element_block(Run& run, int number);
void wr_environment(Run& run, std::string_view name);
void wr_columns(Run& run);
void wr_check(Run& run, const CheckLine& line);
void wr_comment(Run& run, std::string_view text);
void wr_stub_header(Run& run, const std::string& name, const std::string& call);
void wr_stub_end(Run& run);
void wr_stub_summary(Run& run, const std::string& name, const std::string& calls, bool incorrect,
                     int exec);
void wr_table_block(Run& run, const std::string& number, const std::string& init_file,
                    const std::string& expected_file);
void wr_table_end(Run& run, const std::string& number);
void wr_copy_record(Run& run, std::string_view record);
void wr_test_conclusion(Run& run);
void wr_interrupted(Run& run);
[[noreturn]] void wr_stop(Run& run);
[[noreturn]] void wr_init_problem(Run& run);
void wr_report_end(Run& run);
void wr_flush_collapse(Run& run);
bool wr_collapsed(const Run& run);
void rod_record(Run& run, std::string_view code, std::string_view value);

// ---------------------------------------------------------------- texts

// Fixed texts of the reports, in the three report languages.
enum class Txt {
  CorrectValue, Missing, GeneralError, ExcInit, ExcOutParam, ExcExec, ExcDisplay,
  UnableDisplay, ExceptionTitle, NotRaised, Raised, Warning, NotImplemented, Error,
  BadArray, ArrayOk, BadList, ListOk, ExpectedItem, NotExpectedItem, BadItem, BadStructure,
  StructureOk, InitProblem, Caution, StopTitle, AbortService, AbortTest, TestProblem,
  CurrentService, RaPlain, RaErr, RaTest, RaCollapse, VaNoeval, VaEval, VaCombined, LeFr,
  LeFa, LeGb, Unknown, Compare, ReportTitle, ResultsFromModule, ModuleVersion, GeneralType,
  SourceFile, SourceVersion, ProgramName, ProgramVersion, ProductLine, TargetMachine,
  ExecutionDate, PreprocessorDate, CommandLine, Options, IncludedTitle, ServiceNameLabel,
  ServiceLabel, NotInformed, ServiceRule, TestNumber, Correct, Incorrect, Empty,
  NotInformedF, Family, Service, Name, Initialization, InitialShort, ExpectedValue,
  ExpectedShort, ExpectedTiny, ObtainedShort, Obtained, Exec1, Exec2, Exec1Short,
  Exec2Short, NameField, InitAction, InitActionShort, Table, InitFile, ExpectedFile,
  Environment, EnvShort, ElementBlock, Duration, Ms, MicroSec, Cycles, Tops, NanoSec,
  NotMeasured, IncorrectVariable, IncorrectVariables, IncorrectException,
  IncorrectExceptions, TestConclusion, IncorrectField, IncorrectFields, ServiceNameConcl,
  ExecutedTests, EmptyTests, CorrectTests, IncorrectTests, IncorrectList, ModuleConclusion,
  GlobalConclusion, NumberEmpty, NumberCorrect, NumberIncorrect, StubPrefix, ParamsOfCall,
  CallNumber, NumberOfCalls, Execution1, Execution2, Stub, Blank, CorrectParams,
  IncorrectParams, NotCovered, Covered, BadTable, TableOk, ChangedRow, MissingRow, ExtraRow,
  MissingColumn, FileNotRead, Count_
};

// The text in report language `language` (0 FR, 1 FA, 2 GB).
const std::string& txt(Txt id, int language);
// The text in the run's report language.
const std::string& rtxt(const Run& run, Txt id);

// --------------------------------------------------------------- layout

// Number of characters of a UTF-8 text.
std::size_t text_width(std::string_view text);
// The first `n` characters of a text.
std::string text_left(std::string_view text, std::size_t n);
// The text after its first `n` characters.
std::string text_after(std::string_view text, std::size_t n);
// The text cut or padded with blanks to exactly `n` characters.
std::string pad(std::string_view text, std::size_t n);

}  // namespace postpro

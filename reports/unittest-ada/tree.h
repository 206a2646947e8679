// The report tree of an Ada test: the services, tests, elements,
// environments and variables of the test description, and the stubs of
// its stub description.
#pragma once

#include "reports/unittest-ada/description.h"
#include "reports/unittest/postpro.h"

#include <array>
#include <deque>
#include <map>
#include <vector>

namespace postproada {

struct ResultNode;

enum ReportKind { HEADER = 0, FALSE_TEST = 1, SERVICE = 2, TEST = 3, ELEMENT = 4, GROUP = 5, VARLINE = 6, STUB = 7,
                  STUBCAL = 8, FREEDR = 9, ITERATION = 10 };

// Whole numbers a record did not give.
constexpr int kAbsent = -32567;

struct ReportNode {
  ReportKind kind = HEADER;
  ReportNode* parent = nullptr;
  fe_name* name = nullptr;
  int position[2] = {kAbsent, kAbsent};
  int record_number = kAbsent;
  std::vector<ReportNode*> children;   // services of the header, tests of a service, elements of a test
  std::vector<ReportNode*> groups;     // environments of an element
  std::vector<ReportNode*> variables;  // of an element, an environment, a stub's parameters
  std::vector<std::string> comments;   // comments of the description
  fe_name* info = nullptr;             // service text
  fe_name* family = nullptr;           // test family
  int element_number = 0;
  bool empty = true;                   // a test with no variable
  // A variable line.
  int number = kAbsent, a = kAbsent, b = 0, type = kAbsent, c = kAbsent, d = kAbsent;
  fe_name *init = nullptr, *expected = nullptr, *minimum = nullptr, *maximum = nullptr;
  ReportNode* iteration = nullptr;
  // An iteration record.
  bool has_init = false, has_second = false, has_expected = false;
  int init1 = 0, init2 = 0, expected1 = 0, expected2 = 0;

  // What the results give, read by the report image.
  std::array<std::vector<ResultNode*>, 3> results;  // per channel: 0 description, 1 and 2 the results files
  // Header and service totals.
  int tests_run = 0, tests_empty = 0, tests_correct = 0, tests_incorrect = 0;
  bool at_end = false;                              // header, service, test: the closing call of the image
  bool all_correct = true;                          // header, service
  std::vector<ReportNode*> incorrect_tests;         // service: FALSE_TEST nodes naming its incorrect tests
  std::vector<std::pair<fe_name*, int>> families;   // service: family and test count, in order of appearance
  fe_name* rio_date[3] = {};                        // header: the H0 date of each results file
  // A test run.
  bool correct = true;
  unsigned duration_unit = 0;
  double duration[2] = {-1, -1};                    // per results file; negative when not measured
  int incorrect_variables = 0, incorrect_checks = 0, exception_failures = 0;
  std::vector<fe_name*> run;                        // qualified names of the collapsed correct runs
  fe_name* qualified_name = nullptr;                // the name with the iteration values of the run
  ReportNode* coverage_variable = nullptr;          // virtual coverage variable of the test
  std::vector<ResultNode*> iterations;              // RIO_REPEAT values of the current run
  std::vector<ResultNode*> exceptions;              // element: its expected exception entries
  // A variable line.
  bool not_evaluated = true, failed = false;
  ResultNode* value_tree = nullptr;
  // A stub call.
  int call_number = 0;
  bool verdict = true;
  std::vector<ResultNode*> values;                  // parameter value trees by parameter number
};

// What the results say of one stub in one element of a test run.
struct StubEntry {
  int count[2] = {0, 0};                  // calls obtained per results file
  int expected_calls[2] = {-2, -2};       // -1 any count, -2 not given
  bool ok[2] = {true, true};              // the count's verdict per results file
  std::vector<ReportNode*> calls;         // STUBCAL nodes by call number
};

// The stubs of one element of a test run, one entry a stub of the stub table.
struct StubBlock {
  bool used = false, closed = false;
  std::vector<StubEntry> entries;
};

struct ReportTree {
  ReportNode* header = nullptr;
  TdcHeader fields;                           // the header records
  DdtDescription ddt;                         // the test-data description
  std::map<int, fe_name*> labels;             // E11 labels by number
  std::vector<std::array<fe_name*, 3>> info;  // I records, in order
  std::array<std::array<int, 2>, 8> pairs{};  // E12 to E17 position pairs
  std::vector<ReportNode*> stubs;             // the stub description's stubs, in order
  int first_stub_record = -1;
  std::vector<StubBlock> stub_calls;          // stub instance table: index = element number - 1
  std::deque<ReportNode> pool;                // owns every node
  ReportTree();
  ReportNode* make(ReportKind kind);
};

// Reads the records of a test description (one call a record, in order) and
// its stub description into the tree. Warnings and errors go to `sink`; a
// fatal error is returned and ends the reading.
class TdcReader {
public:
  using FileReader = std::function<bool(const std::string&, std::string&)>;
  // `read_file` reads the test-data and stub descriptions the records name.
  TdcReader(ReportTree& tree, postpro::MessageSink& sink, FileReader read_file = tdc_read_file)
      : m_tree(tree), m_sink(sink), m_read_file(std::move(read_file)) {}
  std::optional<DdtError> record(const std::string& record);
  // Reads a stub description's text.
  std::optional<DdtError> read_stubs(const std::string& text);

private:
  void header_record(const std::string& key, const std::string& text, const std::string& record);
  bool pair_record(const std::string& key, const std::string& text, const std::string& record);
  void test_record(char letter, int number, const std::string& text, const std::string& record);
  ReportNode* variable(int number, const std::string& text, const std::string& record);
  ReportNode* stub_variable(int number, const std::string& text, const std::string& record);
  ReportNode* iteration(const std::string& text, const std::string& record);
  void warn(const char* code, const std::string& argument);
  void error(const char* code, const std::string& argument);

  ReportTree& m_tree;
  postpro::MessageSink& m_sink;
  FileReader m_read_file;
  bool m_in_tests = false;
  ReportNode *m_service = nullptr, *m_test = nullptr, *m_element = nullptr, *m_group = nullptr,
             *m_stub = nullptr, *m_pending = nullptr;
  int m_element_counter = 1;
};

// Joins "&" continuation lines and drops "*" comment lines of a text.
std::vector<std::string> tdc_records(const std::string& text);

}  // namespace postproada

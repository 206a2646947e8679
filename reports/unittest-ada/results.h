// Result reading and matching of the Ada report generator: the test
// description is read test by test, the runs of each test are read from
// the results file (and from the second one in compare mode), matched to
// the description's variables and stubs, handed to the report image, and
// cleared again.
#pragma once

#include "reports/unittest-ada/tree.h"
#include "reports/unittest-ada/values.h"
#include "reports/unittest/run.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

namespace postproada {

// Report forms of -RA.
enum ReportForm { RA_ABSENT = 0, RA_ALL = 1, RA_TEST = 2, RA_COLLAPSE = 3, RA_ERROR = 4 };

// The parts of a result record's key: "V12|3|1 text".
struct ResultKey {
  char letter = 0;
  int number = 0;
  std::vector<int> path;  // the indexes after the number, each after "|"
  std::string text;       // after the first blank, trimmed
  bool has_text = false;  // the record had a blank
  std::string record;     // the whole record, for messages
};

// Splits a result record; false when a number of the key is not a decimal
// number that fits (the record cannot be matched safely).
bool result_key_parse(const std::string& record, ResultKey& out);

// Reads the obtained count, verdict and expected count of a stub's call
// count text ("2 RA=T MI=1 MA=3"); false when " RA=" or " MA=" is missing.
bool rio_decode_call_count(const std::string& text, int& obtained, int& expected, bool& verdict);

// Strict comparison of two obtained texts of one terminal: different texts
// differ, except equal reals of a floating type.
bool strict_texts_differ(const DdtDescription& ddt, const DdtNode* type, const fe_name* first,
                         const fe_name* second);

class ResultMatcher {
public:
  using Image = std::function<void(ReportNode*)>;
  // The channels of `run` must be open as the driver left them (results
  // channels may be closed: the run goes on without results).
  ResultMatcher(postpro::Run& run, ReportTree& tree, TdcReader& reader, Image image = {});

  // The whole run: description header, results headers, every test, the
  // closing summary.
  void rpt_process() {
    read_headers();
    process_tests();
  }
  // The run in two steps, so that the report file is created only once
  // the description's header has been read.
  void read_headers();
  void process_tests();
  void set_image(Image image) { m_image = std::move(image); }

  // True while the current test run has read no result record.
  bool no_results() const { return m_no_results; }
  ResultPool& pool() { return m_pool; }

private:
  // Records read ahead of a channel, oldest first.
  using Lookahead = std::deque<std::string>;
  bool peek_at(int channel, std::size_t k, const std::string*& record);
  bool peek(int channel, const std::string*& record);
  bool next(int channel, std::string& record);
  char peek_letter(int channel);
  int peek_run_number(int channel, bool& is_run);
  bool channel_open(int channel) const;

  void description_record(const std::string& record);
  void tdc_read_header();
  bool tdc_read_test();
  void rpt_process_test(std::optional<int> next_test);
  void rio_read_header(int channel);
  void rio_read_test(int channel);
  void rio_decode_iteration_record(const std::string& record, int channel);
  void rio_decode_test_record(const std::string& record, int channel);
  void save_rio_var_line(const ResultKey& key, ReportNode* test, int channel);
  void save_rio_param_line(const ResultKey& key, int channel);
  void rio_decode_check_record(const ResultKey& key, ReportNode* test, int channel);
  void rio_decode_stub_check_record(const ResultKey& key, int channel);
  void exception_record(const ResultKey& key, int channel, const std::string& record);
  void duration_record(const std::string& text, int channel);
  void comment_record(const std::string& text, int channel);
  void virtual_coverage(const std::string& record);

  // The node an index path designates in a variable's value tree (made
  // when missing); `quiet`: a path that does not fit gives null, silently.
  ResultNode* follow_path(ResultNode*& root, const DdtNode* type, const std::vector<int>& path, bool quiet = false);
  ResultNode* param_tree(const ResultKey& key, ReportNode*& descriptor);
  void fail_variable(ReportNode* variable, ReportNode* test);
  void fail_parameter(ReportNode* parameter, ReportNode* test);
  bool accept_value(ResultNode* node, const std::string& text, int channel, bool& failed);
  StubBlock& stub_table_block(int element);
  void stub_table_reset();
  ReportNode* current_test() const;
  ReportNode* current_service() const;
  void warn(const char* code, const std::string& argument);
  void warn_tr(const char* code, const char* text);
  ValueWarn warner();

  postpro::Run& m_run;
  ReportTree& m_tree;
  TdcReader& m_reader;
  Image m_image;
  ResultPool m_pool;
  ElementSearch m_search;
  Lookahead m_ahead[3];
  bool m_compare = false, m_strict = false;
  int m_form = RA_ABSENT;
  bool m_in_tests = false;
  bool m_no_results = true;
  int m_next_result[3] = {0, 0, 0};
  ResultNode* m_string_value = nullptr;
  ReportNode* m_result_element = nullptr;
  std::optional<int> m_variable_number;
  bool m_last_was_n = false;
  bool m_new_service = false, m_emit_service = false;
  bool m_in_stub = false;
  int m_stub_index = -1, m_element_index = 0;
  ReportNode* m_call = nullptr;
  ReportNode* m_test = nullptr;  // the test of the description being run
  ReportNode* find_variable(int number, std::size_t* element = nullptr);
  ReportNode* m_index_test = nullptr;
  std::unordered_map<int, std::pair<ReportNode*, std::size_t>> m_variables;  // of m_index_test
};

// Clearing between runs and after the last run of a test.
void clear_tdc_end_repeat(ReportNode* node, ResultPool& pool, const ValueWarn& warn);
void reset_rio_report_tree(ReportNode* node, ResultPool& pool, const ValueWarn& warn);
// Hands a value tree (or one result node) back to the pool.
void free_rio_tree(ResultNode* node, ResultPool& pool, const ValueWarn& warn);
// Clears the results a value tree holds, keeping its shape.
void reset_rio_node(ResultNode* node, ResultPool& pool, const ValueWarn& warn);

}  // namespace postproada

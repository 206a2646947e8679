// The report image of an Ada test: the report tree, with what the results
// gave, written as the lines of the report data file (.rod) that the
// report converters and viewers read.
#pragma once

#include "reports/unittest-ada/output.h"
#include "reports/unittest-ada/tree.h"
#include "reports/unittest-ada/values.h"

#include <functional>

namespace postproada {

class ReportImage {
public:
  // `report_form`: -RA (0 absent, 1 no value, 2 TEST, 3 COLLAPSE, 4 ERROR).
  ReportImage(ReportOutput& out, ReportTree& tree, postpro::MessageSink& sink, bool compare, int report_form)
      : m_out(out), m_tree(tree), m_sink(sink), m_compare(compare), m_form(report_form) {}

  // Writes the lines of one node: the header (its closing totals once its
  // `at_end` is set), a service (its totals once `at_end` is set), a test
  // (nothing but its qualified name on the first call, its block on the
  // call after `at_end` is set), an element, an environment, a variable.
  void image(ReportNode* node);

  // The options text shown in the header.
  const fe_name* options = nullptr;
  // Set by the caller while no result record was read for the test run:
  // the test is then written incorrect, with an "AT" line.
  bool no_results = false;
  // Writes the coverage comments ("KL" lines) of one coverage entry.
  std::function<void(char kind, int number)> coverage_comments;

  // Pieces of a value line, exposed for the tests: the text of a name
  // without its trailing range constraints, and field `n` of a value text
  // with one field an iteration.
  static std::string trim_constraint(std::string_view name);
  static std::string select_field(std::string_view text, int n);

private:
  struct Scalar {
    bool is_enum = false, is_char = false;
  };

  void dispatch(ReportNode* node);
  void header();
  void header_end();
  void service();
  void service_end(ReportNode* s);
  void test_first(ReportNode* t);
  void test_end(ReportNode* t);
  void element(ReportNode* e);
  void environment(ReportNode* g);
  void varline(ReportNode* v);
  void stub(std::size_t stub_index, int element_index);
  void results(const ReportNode* node);
  void position(const char* code, const int (&pair)[2]);
  void position(const char* code, int first, int second);

  bool rio(const ReportNode* variable, ResultNode* node);
  bool rio_list(const ReportNode* variable, const std::vector<ResultNode*>& list);
  bool rio_terminal(const ReportNode* variable, ResultNode* node);
  bool rio_record(const ReportNode* variable, ResultNode* node);
  bool rio_array(const ReportNode* variable, ResultNode* node);
  void whole_line(const ReportNode* variable, ResultNode* node, bool whole);
  void rio_exception(const ResultNode* node);
  void name_line(const ReportNode* variable, ResultNode* node);
  void expected_columns(const ReportNode* variable, const ResultNode* node);

  const DdtNode* type_of(int number) const { return ddt_type(m_tree.ddt, number); }
  const DdtNode* resolve(const DdtNode* type) const;
  Scalar scalar_kind(const DdtNode* type) const;
  std::string enum_literal(const DdtNode* enumeration, long long position) const;
  void display_value(std::string_view text, const DdtNode* type, Scalar kind);
  void display_name(const ReportNode* variable, ResultNode* node);
  void display_column(const ReportNode* variable, const ResultNode* node, int column);
  static fe_name* column_text(const ReportNode* variable, int column);
  bool is_no(const fe_name* name) const { return name && name == m_no; }
  void warn(const char* code, const std::string& argument);

  ReportOutput& m_out;
  ReportTree& m_tree;
  postpro::MessageSink& m_sink;
  bool m_compare;
  int m_form;
  ReportNode *m_header = nullptr, *m_service = nullptr, *m_test = nullptr;
  bool m_top_level = false;
  bool m_stub_mode = false;
  fe_name* m_no = fe_name_intern("0_NO");
};

}  // namespace postproada

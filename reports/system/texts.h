// The report texts in the three report languages (0 FR, 1 FA, 2 GB).
#pragma once

#include <string>

namespace dvspost {

enum Label : int {
  TX_TITLE, TX_TEST_RESULTS, TX_VERSION, TX_PLAN_VERSION, TX_SCENARIO_FILE, TX_TOOL_VERSION,
  TX_INTERFACES, TX_SELECTED_INTERFACES, TX_TEST_EXECUTION, TX_EXEC_COMMAND, TX_TEST_GENERATION,
  TX_EXEC_FILTERS, TX_EXEC_INSTANCE, TX_EXEC_MODE, TX_OPTIONS, TX_SCENARIO, TX_INIT, TX_END_INIT,
  TX_TERM, TX_END_TERM, TX_EXCEPTION, TX_END_EXCEPTION, TX_PROCEDURE, TX_END_PROCEDURE,
  TX_END_SCENARIO, TX_CALL, TX_ARG_INIT, TX_ARG_EXPECTED, TX_ARG_RETURNED, TX_PRINT, TX_EXPECTED,
  TX_RETURNED, TX_WAITTIL, TX_SEND, TX_INTERSEND, TX_INTERRECV, TX_FLUSH_TRACE, TX_TRACE_ON,
  TX_TRACE_OFF, TX_TRUE, TX_FALSE, TX_EVENT, TX_INIT2, TX_VAR, TX_VAR_EXPECTED, TX_VAR_TRUE,
  TX_DURATION, TX_CONCLUSION, TX_CORRECT, TX_INCORRECT, TX_PARTIAL, TX_SET, TX_UNSET, TX_ERROR,
  TX_BUFFER_FULL, TX_EXIT, TX_RENDEZVOUS, TX_MODIFIED_FILTERS, TX_ACTIVE_FILTERS, TX_SUMMARY,
  TX_SUMMARY_RULE, TX_TESTS_CONCLUSION, TX_STATISTICS, TX_EXECUTED, TX_CORRECT_COUNT,
  TX_INCORRECT_COUNT, TX_PARTIAL_COUNT, TX_TOTAL_TIME, TX_COUNT
};

// A label in a language, as bytes of the report (Latin-1 for FA).
const std::string& label(Label l, int language);
// The error text of an error code (0 to 8) in a language.
const std::string& error_text(int code, int language);
// The name of a CALL's return value.
const std::string& return_value_name(int language);
// The time-unit text of the h record's unit field.
std::string time_unit(const std::string& unit);

// Product title and version shown in the reports.
inline constexpr const char* kToolVersion = "7.0.0.1.031.001";
inline constexpr const char* kFormatVersion = "v2.6a";

}  // namespace dvspost

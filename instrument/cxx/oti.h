// The instrumentation directives (.oti) that dvoprepro writes for the C++
// instrumentor: classes with their invariants, wrapped methods and state
// charts, checked methods and stubs, each carrying the code to insert.
#pragma once

#include <string>
#include <vector>

namespace cxxi {

// A place in a script: the "@SLI@" value "file:line".
struct OtiSource {
  std::string file;
  unsigned long line = 0;
};

// A wrapped method: its signature and the code run at entry (REQUIRE) and
// at each exit (ENSURE), in script order.
struct OtiWrap {
  std::string signature;
  OtiSource source;
  std::vector<std::string> pre;
  std::vector<std::string> post;
};

// A class (@CLS@) or single class (@CSS@) of a contract script.
struct OtiClass {
  std::string signature;
  bool single = false;
  OtiSource source;
  unsigned long checkSum = 0, checkXor = 0;
  unsigned long id = 0;
  std::vector<std::string> invariants;
  std::vector<OtiWrap> wraps;
  std::string stateTables;      // @SCF@: the transition tables and the chart
  std::string stateEvaluation;  // @SCB@: the evaluation after a member function
  std::string stateConditions;  // @SCK@: the body of _dvk_check_state
  bool hasStates() const { return !stateEvaluation.empty(); }
};

// A method whose calls a CHECK METHOD counts.
struct OtiMethod {
  std::string signature;
  OtiSource source;
  std::string counter;
};

// A stub of the harness with the code of its entry and of its exit.
struct OtiStub {
  std::string signature;
  OtiSource source;
  std::string entry;
  std::string exit;
};

// Everything one or several directives files hold.
struct OtiDirectives {
  std::vector<OtiClass> classes;
  std::vector<OtiMethod> methods;
  std::vector<OtiStub> stubs;
  bool empty() const { return classes.empty() && methods.empty() && stubs.empty(); }
};

// Reads the text of one directives file (named `name` in messages) into
// `into`; false with `error` set when the text is not a directives file.
bool oti_read(const std::string& text, const std::string& name, OtiDirectives& into, std::string& error);

}  // namespace cxxi

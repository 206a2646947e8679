// The text dravoccp inserts: the members a contract adds to its class, the
// code at the entry of an instrumented function with the guard that runs
// its exit code, and the prelude of an instrumented file.
#pragma once

#include <string>
#include <vector>

#include "instrument/cxx/oti.h"

namespace cxxi {

// What one function definition gets.
struct FunctionPlan {
  std::vector<std::string> counters;     // CHECK METHOD counters incremented at entry
  const OtiStub* stub = nullptr;         // the stub sections of a marked function
  const OtiClass* klass = nullptr;       // the contract of the function's class, when it is checked
  bool invariantAtEntry = false;         // a public member function or the destructor
  bool invariantAtExit = false;          // a public member function or a constructor
  bool stateAtExit = false;              // the same, when the class has a state chart
  bool constructor = false;              // nothing of the class is checked after a throw
  std::vector<const OtiWrap*> wraps;     // REQUIRE at entry, ENSURE at each exit
  bool empty() const;
};

// The members inserted before the closing brace of a contract's class named
// `self` (its own name in its scope).
std::string class_members(const OtiClass& klass, const std::string& self);

// The code inserted after the opening brace of a function body.
std::string function_entry(const FunctionPlan& plan);

// The first lines of an instrumented file: the port's definition file and
// the counters of checked methods.
std::string file_prelude(const std::string& definitions, const std::vector<std::string>& counters,
                         const std::string& input_name);

// "#line N "file"" on a line of its own, the name escaped.
std::string line_reset(unsigned long line, const std::string& file);

}  // namespace cxxi

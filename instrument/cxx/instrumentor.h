// The C++ contract instrumentor: reads one preprocessed C++ file with
// Clang's front end, finds the classes, methods and stubs the directives
// name, and writes a copy with their code inserted.
#pragma once

#include <string>
#include <vector>

#include "instrument/cxx/oti.h"

namespace cxxi {

struct InstrumentRequest {
  std::string input;                       // the preprocessed file
  std::string output;                      // the instrumented copy
  std::string definitions;                 // the port's dvl.hpp, included by the copy
  std::vector<std::string> frontEndFlags;  // the port's dvl.opp
  const OtiDirectives* directives = nullptr;
};

// Instruments one file; 0, or 1 with the reasons in `messages` (one a line).
// A file the directives do not concern is copied byte for byte.
int cxx_instrument(const InstrumentRequest& request, std::vector<std::string>& messages);

}  // namespace cxxi

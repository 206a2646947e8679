// What dvsload's scanner and grammar share while one file is parsed.
#pragma once

#include "reports/sysmerge/arblod.h"

#include <cstdint>

namespace dvsload {

struct ParseState {
  int num_rod = 0;                 // the file's column
  std::int64_t remembered = 0;     // third field of the last DW or SN line
  std::int64_t offset = 0;         // time offset, taken up on each CH line
  ElementList result;              // the file's elements once parsed
};

}  // namespace dvsload

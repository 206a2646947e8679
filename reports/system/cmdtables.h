// Builders of the command-line tables of the system-test report tools
// (dvspostpro and dvsmerge), over the foundation's decoder.
#pragma once

#include "foundation/cmdline.h"

#include <utility>
#include <vector>

namespace dvscmd {

inline CmdNames same(const char* name) { return {name, name, name}; }

// A text value of 1 to `longest` characters; `list` 'Y' takes several.
inline CmdParameter text_value(CmdNames names, int longest, char list = 'N') {
  CmdParameter p;
  p.names = names;
  p.kind = 'C';
  p.list = list;
  p.minimum = 1;
  p.maximum = longest;
  return p;
}

inline CmdOption option(const char* name, CmdParameter* value, int no_allowed, int default_on,
                        std::vector<CmdKeyword> keywords = {}, int default_keyword = 0) {
  CmdOption o;
  o.names = same(name);
  o.value = value;
  o.no_allowed = no_allowed;
  o.default_on = default_on;
  o.keywords = std::move(keywords);
  o.default_keyword = default_keyword;
  return o;
}

}  // namespace dvscmd

// The test-description reader: one RecSymbol a line, each linked to the
// scope it stands in.
#pragma once

#include "reports/system/symtab.h"

#include <memory>
#include <string>

namespace dvspost {

// Reads `name`; `generator` receives the header's generator identifier.
std::unique_ptr<RecSymList> tdc_read(const std::string& name, std::string& generator);

}  // namespace dvspost

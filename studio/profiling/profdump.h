// A readable listing of memory-profiling and performance-profiling models
// (profdump, tests): one line per unit, test, event, frame, snapshot row
// and routine, in a fixed form that an independent reader can reproduce.
#pragma once

#include <QStringList>

#include <memory>
#include <vector>

class TMF;
class TZF;

namespace ProfDump {
// The units of a memory-profiling file.
QStringList tmfLines(const std::vector<std::unique_ptr<TMF>>& units);
// The data sets of performance-profiling files: tests, merged list and top routines.
QStringList tzfLines(const std::vector<std::unique_ptr<TZF>>& sets);
}  // namespace ProfDump

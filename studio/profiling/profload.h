// Whole-file loading for the profiling viewers and tools: the static traces
// into a trace database, a memory-profiling file into one reader per unit
// (a unit starts at a "PU" line), a performance-profiling file into one
// reader per data set (a data set starts at a "QU" line), and the page
// reload of a memory-profiling test. Lines are read whole, whatever their
// length.
#pragma once

#include "tmf.h"
#include "tzf.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TDF;

// Loads each static trace into the database; false when one could not be opened (reported).
bool loadStaticTraces(TDF& database, const QStringList& files);

// The units of a memory-profiling file; the shared test counter and node
// name are reset first. False when the file cannot be opened ("Can't open file", reported).
bool loadTMFFile(const QString& fileName, const TDFBlockList* blocks, std::vector<std::unique_ptr<TMF>>& units);

// Reads the given page of a test again from its place in the file. False
// when the file cannot be opened.
bool reloadTMFPage(TMFTest* test, uint32_t page);

// The data sets of a performance-profiling file, appended to `sets` (the
// shared counter and node name are left to the caller: one load may read several files).
bool loadTZFFile(const QString& fileName, const TDFBlockList* blocks, std::vector<std::unique_ptr<TZF>>& sets);

// dvw2xrd: report data of component tests (.rod) converted into report
// documents (.xrd) with part documents of split services, curve files (.kvx)
// of test loops and measures of the test-process database.
#pragma once

#include "reports/xrd/rod.h"

#include <QString>

#include <cstdio>
#include <string>
#include <vector>

// Receives each message of the converter, formatted and translated.
using XrdMessageSink = RodMessageSink;

// The converter's own message: 0 memory, 2 unable to open a file (first:
// its name), 3 bad option value (first: the value, second: the option).
QString xrd_message_text(int number, const QString& first = QString(), const QString& second = QString());

// What writing one document produced.
struct XrdDocumentResult {
  std::vector<std::string> parts;  // the part documents opened, in order
  bool failed = false;             // a part document could not be written
};

// Writes the document of a report into an open file, the XML declaration
// already written; split_size -1 keeps every service whole.
XrdDocumentResult xrd_write_document(FILE* file, const RodReport& report, const std::string& document_path,
                                     int split_size, const XrdMessageSink& sink);

// The part file name made of a service name: separators and control characters become '_'.
std::string xrd_part_name(const std::string& service);

// Writes the curve files of the report's test loops as <base>_<n>.kvx,
// noting each in the studio log when one is named; false when a file could
// not be written (the loops after it get none).
bool kvx_write_loops(const RodReport& report, const std::string& base, const std::string* log_path,
                     const XrdMessageSink& sink);
// Appends "<line>\n" to the studio log; false when it cannot be written.
bool append_log_line(const std::string& log_path, const std::string& line);
// A value of the report data as it is written in a curve file; `unsigned_mode`
// keeps character codes of 128 and above as they are.
std::string kvx_value(const RodText& value, bool unsigned_mode);
// True when a value has a number for a curve.
bool kvx_numeric(const RodText& value);

// Adds the measure of a converted report to the test-process database when
// DRAVO_TPM_ROOT is set (nothing otherwise).
void tpm_add_report(const std::string& document_path, const RodReport& report, const XrdMessageSink& sink);

// Appends one record of a measure family ("UnitTesting", key, time 0 = now,
// values) under the family's lock; 0 on success, 1 after a message.
int tpm_write_measure(const char* measure, uint32_t key, uint32_t time, const std::vector<int32_t>& values,
                      const XrdMessageSink& sink);

// The run of dvw2xrd on its command line; returns the exit status.
int dvw2xrd_main(int argc, char** argv);

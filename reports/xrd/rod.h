// The report data (.rod) of a component test read into a result tree: the
// report, its services, tests and elements with their variables,
// environments and stubs, comment and coverage lines, source locations, and
// the verdicts and counts the converters ask of the tree.
#pragma once

#include <QString>

#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

// A text of the tree; none (absent) is distinct from an empty text.
using RodText = std::optional<std::string>;
// A list of comment, coverage or text lines.
using RodLines = std::deque<RodText>;

// Where an object's source is: a file and a line; no file and line 0 when unknown.
struct RodLocation {
  RodText file;
  long line = 0;
};

struct RodVariable {
  RodText name;
  RodLocation location;
  RodLines comments;
  RodText initial, expected, obtained, obtained2, verdict;
  bool coverage = false;     // named "DVLCOV_..." in the data
  bool table_begin = false;  // BD
  bool table_end = false;    // FB
};

struct RodCall {
  RodText name;
  std::deque<RodVariable> parameters;
};

struct RodStub {
  RodText name;
  RodLocation location;
  RodText expected, obtained, obtained2, verdict;  // counts of calls
  std::deque<RodCall> calls;
};

struct RodEnvironment {
  RodText name;
  RodLocation location;
  std::deque<RodVariable> variables;
};

struct RodElement {
  RodText name;
  RodLocation location;
  RodLines comments;
  std::deque<RodVariable> variables;
  std::deque<RodEnvironment> environments;
  std::deque<RodStub> stubs;
};

struct RodTest {
  RodText name;
  RodLocation location;
  RodLines comments, coverage;
  RodText family, verdict, test_abort, service_abort, time, vi, ei, ic;
  std::deque<RodElement> elements;
};

struct RodService {
  RodText name;
  RodLocation location;
  RodLines comments, coverage, text_lines;
  RodText type, verdict, te, tv, tc, ti, li;
  std::deque<RodTest> tests;
};

struct RodInclude {
  RodText name, ni, fa;
};

struct RodReport {
  std::string path;
  RodLines comments, coverage;
  // The report's texts by record code (MO, VM, VP, PT, TG, SO, VS, VO, CI, DP,
  // DE, CP, OP, FO, and TE, TV, TC, TI given before any service).
  std::map<std::string, std::string> texts;
  std::deque<RodInclude> includes;
  std::deque<RodService> services;
  // File numbers to names, from the FX records.
  std::map<long, std::string> files;

  // The text of a record code, or none.
  RodText text(const char* code) const;
};

// Receives each message of the reader, formatted and translated.
using RodMessageSink = std::function<void(const QString& message)>;

// Reads a report data file; none after a message when the file cannot be
// opened, is not report data or has another major version.
std::unique_ptr<RodReport> rod_read(const std::string& path, const RodMessageSink& sink);
// Reads report data from an open stream; `path` names it in messages and in the tree.
std::unique_ptr<RodReport> rod_read_stream(FILE* file, const std::string& path, const RodMessageSink& sink);

// Verdicts: true when the object passes.
bool rod_passed(const RodVariable& v);
bool rod_passed(const RodCall& c);
bool rod_passed(const RodStub& s);
bool rod_passed(const RodEnvironment& e);
bool rod_passed(const RodElement& e);
bool rod_passed(const RodTest& t);
bool rod_passed(const RodService& s);
bool rod_passed(const RodReport& r);
// "CORRECT" when passed, else "INCORRECT".
template <class T>
const char* rod_verdict(const T& object) {
  return rod_passed(object) ? "CORRECT" : "INCORRECT";
}

// Tests, passed tests and failed tests of a service or of the whole report.
int rod_test_count(const RodService& s);
int rod_passed_count(const RodService& s);
int rod_failed_count(const RodService& s);
int rod_test_count(const RodReport& r);
int rod_passed_count(const RodReport& r);
int rod_failed_count(const RodReport& r);

// A stub's count (expected, obtained or second obtained), "0" when absent.
const std::string& rod_stub_count(const RodText& count);
// A decimal text as an integer, 0 when absent or not a number.
int rod_int(const RodText& text);
// Replaces each backslash and three decimal digits by the character of that
// code (modulo 256) when it is 32 or more; texts of 5096 characters or more
// stay as they are; none gives an empty text.
std::string rod_unescape(const RodText& text);

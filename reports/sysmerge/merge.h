// dvsmerge: pairs the result files of a system test with their test
// descriptions and runs the report generator on every pairing.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace dvsmerge {

// A fatal stop of the run: its message code and first argument.
struct MergeStop {
  const char* code;
  std::string arg;
};

// Where messages that do not end the run go (kind as the message layer numbers it).
using MergeSink = std::function<void(unsigned kind, const char* code, const std::string& arg)>;

// What the command line asked for.
struct MergeOptions {
  std::vector<std::string> files;        // result files and test descriptions, in order
  std::vector<std::string> postpro_args; // the report generator's options, one word each
  bool log = false;
  bool time = false;
  std::string rdd = "dvsrdd.rdd";
};

// Decodes the command line; false after the decoder printed why.
bool cmdline_decode(int argc, char** argv, MergeOptions& options);

// One result file or test description, by its position on the command line.
struct InputSlot {
  std::string name;
  std::string first_line;  // masked: the marker and the kind word made 'X'
  std::string cf_line;     // test descriptions: the first line starting "CF"
  std::vector<int> pairs;  // test descriptions: their result slots; results: their descriptions
  bool dropped = false;
};

// The result and description slots, in command-line order.
struct Pairing {
  std::vector<InputSlot> rios, tdcs;
};

// Reads the heads of the files, classifies and pairs them; throws MergeStop.
Pairing verif_files(const std::vector<std::string>& files, const MergeSink& sink);

// The report data file that the report generator writes for a result file.
std::string rod_name_of(const std::string& rio);

// Runs the report generator found in `tool_dir` on every pairing, one at a
// time; returns the report data names by result slot and counts the runs
// that ended with warnings. Throws MergeStop (POSTFAILD) when one failed.
std::vector<std::string> exec_postpro_all(const Pairing& pairing, const MergeOptions& options,
                                          const std::string& tool_dir, const MergeSink& sink,
                                          int& warning_runs);

// Starts the converter found in `tool_dir` on the written result description
// and judges how it ended; throws MergeStop (POSTFAILD) when the name is not a
// result description's or the converter failed. Returns false, after a
// warning, when no converter is installed there.
bool exec_converter(const std::string& rdd, const std::string& tool_dir);

// Runs a program from its argument vector and waits for it; -1 when it could not run.
int run_child(const std::vector<std::string>& argv);

// The program.
int merge_main(int argc, char** argv);

}  // namespace dvsmerge

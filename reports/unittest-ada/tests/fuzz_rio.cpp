// Fuzz target of the Ada report generator's results reader: the input is
// the results file of the `match` fixture's description (stubs, an array,
// a record, iterations), matched and written through the report image.
// An input of odd length is also read as the second results file, with
// -COMPARE=STRICT; its first byte picks the -RA form.
#include "reports/unittest-ada/image.h"
#include "reports/unittest-ada/results.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <stdio.h>  // fmemopen
#include <cstdlib>
#include <string>

namespace {

class QuietSink : public postpro::MessageSink {
public:
  void report(postpro::Severity severity, const char*, const QString&) override {
    // An internal error is a fault of the reader; a fatal one ends the run.
    if (severity == postpro::Severity::Internal) std::abort();
    if (severity == postpro::Severity::Fatal) throw postpro::RunEnded{7};
  }
};

const char* const kTdc =
    "E97 424242\nE99 match.ddt\nE98 match.mdt\nO1 REGULATE\nT2 GOOD\nF3 nominal\nB4 1\n"
    "V1 1 1 1 0_LINE 0 11 0_NAME Power 0_INIT 0 0_EV 100\n"
    "V2 1 1 3 0_LINE 0 12 0_NAME Measured 0_INIT 0.0 0_EV 1.0\n"
    "T5 BAD\nB7 1\nU8 ENV\nV3 1 1 2 0_LINE 0 21 0_NAME State 0_INIT Off 0_EV High\n"
    "V4 1 1 5 0_LINE 0 22 0_NAME Last 0_INIT (0.0, OFF) 0_EV (1.0, LOW)\n"
    "T10 STUBBED\nB11 1\nV5 1 1 1 0_LINE 0 41 0_NAME Power 0_INIT 0 0_EV 3\n"
    "M1\nV1 1 1 1 0_LINE 0 42 0_NAME Code 0_INIT 0 0_EV 4\nM0\nB12 2\n"
    "T13 LOOP\nB14 1\nR6 0_INIT 1 3 0_EV 1 3\n"
    "V6 1 1 1 0_LINE 0 51 0_NAME Power 0_INIT 1 0_SEP 2 0_EV 10 0_SEP 20\n"
    "O15 WATCH\nT16 GRID\nB17 1\nV7 1 0 4 0_LINE 0 61 0_NAME Grid 0_INIT 0_NO 0_EV 0_NO\n"
    "V8 1 1 6 0_LINE 0 62 0_NAME Table 0_INIT 0_NO 0_EV 0_NO\n";
const char* const kDdt =
    "0_BEGIN\n0_ENCRYPTION_KEY 424242\n0_MAX_TYPE_NUMBER 7\n0_MAX_VARIANT_NUMBER 2\n"
    "0_TYPE 1 I\n0_TERMINAL\n0_INTEGER\n-100..100\n0_END\n"
    "0_TYPE 2 MODE\n0_TERMINAL\n0_ENUM\n0 2\nOFF\nLOW\nHIGH\n0_END\n"
    "0_TYPE 3 F\n0_TERMINAL\n0_FLOAT\n0_END\n"
    "0_TYPE 4 GRID\n0_ARRAY\n1\n1\n3\n0_END\n"
    "0_TYPE 5 READING\n0_RECORD\n3 VALUE\n2 MODE\n0_END\n"
    "0_TYPE 6 TABLE\n0_ARRAY\n2\n5\n0_END\n0_END\n";
const char* const kMdt =
    "E97 424242\nM1 PROCEDURE LOG(I)\nV1 1 0_NAME Code\nV2 5 0_NAME Reading\nM0\n"
    "M2 FUNCTION SCALE(I) RETURN I\nV1 4 0_NAME X\nM0\n";

bool open_text(postpro::Run& run, int channel, const std::string& text) {
  std::FILE* f = ::fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  if (!f) return false;
  run.channel[channel].stream = f;
  run.channel[channel].open = true;
  run.channel[channel].name = "fuzz";
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace postproada;
  // fmemopen wants a buffer of at least one byte.
  const std::string results = size ? std::string(reinterpret_cast<const char*>(data), size) : std::string("\n");
  const std::string description = kTdc;
  QuietSink sink;
  postpro::Run run;
  run.sink = &sink;
  run.settings.compare_mode = size % 2 == 1;
  run.settings.compare_strict = run.settings.compare_mode;
  run.settings.report_mode = size ? data[0] % 5 : 0;
  ReportTree tree;
  TdcReader reader(tree, sink, [](const std::string& name, std::string& out) {
    out = name == "match.mdt" ? kMdt : kDdt;
    return true;
  });
  std::string lines;
  try {
    if (!open_text(run, postpro::CH_TDC, description) || !open_text(run, postpro::CH_RIO, results)) return 0;
    if (run.settings.compare_mode && !open_text(run, postpro::CH_RIO2, results)) {
      postpro::fic_close_all(run);
      return 0;
    }
    ResultMatcher matcher(run, tree, reader);
    matcher.read_headers();
    ReportOutput out([&lines](std::string_view line) { lines.append(line).push_back('\n'); });
    ReportImage image(out, tree, sink, run.settings.compare_mode, run.settings.report_mode);
    image.coverage_comments = [](char, int) {};
    matcher.set_image([&image, &matcher](ReportNode* node) {
      image.no_results = matcher.no_results();
      image.image(node);
    });
    matcher.process_tests();
  } catch (const postpro::RunEnded&) {
  }
  postpro::fic_close_all(run);
  return 0;
}

// Program entry of the Ada report generator: start-up, command line, the
// opening of the inputs, the test description and the report data file.
#include "reports/unittest-ada/postproada.h"

#include "reports/unittest-ada/tree.h"
#include "reports/unittest-ada/image.h"
#include "reports/unittest-ada/output.h"
#include "reports/unittest-ada/results.h"
#include "reports/unittest/run.h"

#include "foundation/files_settings.h"
#include "foundation/messages.h"
#include "foundation/system.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

namespace postproada {
namespace {

const char* const kBanner = "Ostrand(R) Halcyra(R) Kolvane C and Ada Test Report Generator 7.0.0.1.031.001";

}  // namespace

std::string postproada_report_root(const std::string& report_name) {
  const std::size_t dot = report_name.rfind('.');
  if (dot == std::string::npos || dot == 0) return report_name;
  const std::string suffix = report_name.substr(dot);
  return suffix == ".ro" || suffix == ".rod" ? report_name.substr(0, dot) : report_name;
}

AdaRunSummary postproada_run(const postpro::ReportSettings& settings, const std::string& root,
                             const std::string& report_name, const std::string& options_text,
                             postpro::MessageSink& sink) {
  using namespace postpro;
  auto run = std::make_unique<Run>();
  run->settings = settings;
  run->sink = &sink;
  run->root = root;
  run->report_name = report_name;
  AdaRunSummary summary;
  try {
    fic_open(*run, root, CH_TDC);
    bool results = fic_open(*run, root, CH_RIO);
    if (!results) rep_error(*run, "IMPOUVFIC", root + settings.ext_rio);
    if (results && settings.compare_mode && !fic_open(*run, root, CH_RIO2)) {
      rep_error(*run, "IMPOUVFIC", root + settings.ext_rio2);
      fic_close(*run, CH_RIO, false);
    }

    ReportTree tree;
    TdcReader reader(tree, sink);
    ResultMatcher matcher(*run, tree, reader);
    matcher.read_headers();
    summary.unknown_choices = tree.ddt.unknown_choices;

    summary.report_file = postproada_report_root(report_name) + ".rod";
    run->settings.ext_rod = ".rod";
    fic_open(*run, summary.report_file, CH_ROD);
    ReportOutput out([&run](std::string_view line) { fic_write_line(*run, CH_ROD, line); });
    ReportImage image(out, tree, sink, settings.compare_mode, settings.report_mode);
    image.options = fe_name_intern(options_text);
    image.coverage_comments = [&run](char kind, int number) { img_emit_kl_lines(*run, kind, number); };
    matcher.set_image([&image, &matcher](ReportNode* node) {
      image.no_results = matcher.no_results();
      image.image(node);
    });
    matcher.process_tests();
    fic_close_all(*run);
  } catch (const RunEnded&) {
    throw;
  } catch (...) {
    fic_close_all(*run);
    throw;
  }
  return summary;
}

int postproada_main(int argc, char** argv) {
  using namespace postpro;
  QCoreApplication app(argc, argv);
  rep_load_messages(app);
  // No handler is installed for a segmentation fault: nothing the message
  // layer does may run inside a signal handler.

  ReportSettings settings;
  rep_set_extensions(settings);
  int known = 0;
  std::string unknown;
  settings.message_language = lang_from_env(known, unknown);
  settings.report_language = settings.message_language;
  err_info_here("STARTEXEC", kBanner);
  if (!std::getenv("DRAVO_SUPPRESS_COPYRIGHT"))
    err_info_here("COPYRIGHT", "Copyright (C) the Kolvane workbench developers. All rights reserved.");
  settings.option_ro_env = std::getenv("DRAVO_OPTION_RO") != nullptr;

  MessageSink& sink = rep_message_layer_sink();
  std::string root, report_name;
  rep_decode_command_line(argc, argv, root, report_name, settings, sink);
  err_open_message_file("", 1);
  std::string options;
  for (int i = 1; i < argc; ++i) options += (i > 1 ? " " : "") + std::string(argv[i]);
  try {
    const AdaRunSummary summary = postproada_run(settings, root, report_name, options, sink);
    for (int i = 0; i < summary.unknown_choices; ++i) std::fputs("erreur\n", stdout);
  } catch (const std::bad_alloc&) {
    err_internal_here("ERRINTFCT", "memory overflow");
  }
  err_finish();
}

}  // namespace postproada

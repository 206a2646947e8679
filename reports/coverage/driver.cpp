// The run of dravocov.
#include "reports/coverage/driver.h"

#include "reports/coverage/covmsg.h"
#include "reports/coverage/fdc_reader.h"
#include "reports/coverage/flow.h"
#include "reports/coverage/lines.h"
#include "reports/coverage/listing.h"
#include "reports/coverage/model.h"
#include "reports/coverage/options.h"
#include "reports/coverage/output.h"
#include "reports/coverage/tio_reader.h"

#include "instrument/c/alpha.h"
#include "instrument/c/driver.h"

#include <QCoreApplication>
#include <QTranslator>

#include <memory>
#include <vector>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane coverage report generator dravocov 7.0.0.1.031.001";

const char kProgram[] = "dravocov";
const char kProductTitle[] = "Ostrand Halcyra Kolvane";
const char kModule[] = "Coverage Report Generator";
const char kFullVersion[] = "7.0.0.1.031.001";
const char kBuildNumber[] = "031.001";

}  // namespace

void covreport_print_version(FILE* stream, const char* prefix, const char* suffix) {
  msg_write_version_banner(stream, prefix, suffix, {kProductTitle, kModule, kFullVersion, kBuildNumber, 2007, 1, 31, 18, 16});
}

int covreport_main(int argc, char** argv) {
  ArgType options;
  // The application object serves translations and text codecs only.
  QCoreApplication app(argc, argv);
  auto translators = msg_install_translators({"cov_", "common_", "cab_", "kolvident_"}, i18n_locale_dir());
  msg_set_program(tr_text("KolvIdent", "Kolvane"), QString::fromLatin1(kProgram), nullptr);
  if (argc == 2 && is_version_option(argv[1])) {
    covreport_print_version(stdout, "", "");
    std::fflush(stdout);
    return 0;
  }
  alpha_table_init(nullptr);
  if (!cov_parse_arguments(argc, argv, &options))
    msg_fatal_error(tr_text("Fatal Error", "Errors in command line"));

  std::vector<std::string> traces;
  for (const std::string& file : options.files) fdc_load_file(file, options.coverageTypes, &traces);

  OutputFile report;
  FILE* out = stdout;
  if (options.outputFile) {
    if (!report.open(*options.outputFile))
      msg_fatal_error(cov_tr("Fatal Error", "Cannot create output file %1", nullptr, qlocal(*options.outputFile)));
    out = report.stream();
  }
  int language = cov_report_language();
  tio_run(out, traces, options, language);
  if (options.outputFile) {
    if (!report.commit())
      msg_fatal_error(cov_tr("Fatal Error", "Cannot create output file %1", nullptr, qlocal(*options.outputFile)));
  } else {
    std::fflush(stdout);
  }

  if (options.listing) lst_run(options);

  if (options.flowFile) {
    OutputFile flow;
    if (!flow.open(*options.flowFile))
      msg_fatal_error(cov_tr("Fatal Error", "Cannot create flow output file %1", nullptr, qlocal(*options.flowFile)));
    language = cov_report_language();
    flow_generate(flow.stream(), traces, options, language);
    if (!flow.commit())
      msg_fatal_error(cov_tr("Fatal Error", "Cannot create flow output file %1", nullptr, qlocal(*options.flowFile)));
  }

  cov_release_arguments(&options);
  // The loaded descriptions stay until the process ends (cov_files_free is
  // for callers that go on).
  alpha_table_free(nullptr);
  for (auto& t : translators) QCoreApplication::removeTranslator(t.get());
  return cov_run_failed() ? COVREPORT_STATUS_ERRORS : 0;
}

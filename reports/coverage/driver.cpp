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
#include <QDate>
#include <QLocale>
#include <QTime>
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

void write_local(FILE* stream, const QString& text) {
  QByteArray bytes = text.toLocal8Bit();
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

std::vector<std::unique_ptr<QTranslator>> install_translators(const std::string& locale_dir) {
  std::vector<std::unique_ptr<QTranslator>> translators;
  for (const char* prefix : {"cov_", "common_", "cab_", "kolvident_"}) {
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(QString::fromLatin1(prefix) + QLocale::system().name(), qlocal(locale_dir))) {
      QCoreApplication::installTranslator(translator.get());
      translators.push_back(std::move(translator));
    }
  }
  return translators;
}

}  // namespace

void covreport_print_version(FILE* stream, const char* prefix, const char* suffix) {
  QString pre = qlocal(prefix), post = qlocal(suffix);
  write_local(stream, tr_text("Version", "%1 %2 %3 %4 %5\n", "%1 is a prefix, %2 a product name, %3 a module name")
                          .arg(pre, tr_text("KolvIdent", kProductTitle), tr_text("Version", kModule),
                               QString::fromLatin1(kFullVersion), post));
  write_local(stream, tr_text("Version", "%1 Build Number: %2 %3\n", "%1 is a prefix, %2 a build number, %3 a suffix")
                          .arg(pre, QString::fromLatin1(kBuildNumber), post));
  write_local(stream, tr_text("Version", "%1 Copyright Ostrand Halcyra %2 %3\n",
                              "%1 is a prefix, %2 the year of compilation, %3 a suffix")
                          .arg(pre, QStringLiteral("2007"), post));
  write_local(stream, tr_text("Version", "%1   Date : %2 %3 %4\n", "%1 is a prefix, %2 a date, %3 a time, %4 a suffix")
                          .arg(pre, QDate(2007, 1, 31).toString(Qt::ISODate), QTime(18, 16).toString(Qt::ISODate),
                               post));
  write_local(stream, tr_text("Version", "%1    OS : %2 %3\n",
                              "%1 is a string prefix, %2 the operating system name, %3 a string suffix")
                          .arg(pre, tr_text("Version", "ms-dos", "Operating system name"), post));
}

int covreport_main(int argc, char** argv) {
  ArgType options;
  // The application object serves translations and text codecs only.
  QCoreApplication app(argc, argv);
  auto translators = install_translators(i18n_locale_dir());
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
  cov_files_free();
  alpha_table_free(nullptr);
  for (auto& t : translators) QCoreApplication::removeTranslator(t.get());
  return cov_run_failed() ? COVREPORT_STATUS_ERRORS : 0;
}

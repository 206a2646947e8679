// The run of dvspostpro: start messages, the description, the analysis of
// the result file and the end of the run through the message layer.
#include "reports/system/postpro.h"

#include "reports/system/analysis.h"
#include "reports/system/diag.h"
#include "reports/system/outfile.h"
#include "reports/system/tdcread.h"

#include "foundation/messages.h"
#include "foundation/syscalls.h"
#include "scripts/system/messages.h"

#include <QCoreApplication>

#include <ctime>

namespace dvspost {

namespace {

std::string date_text() {
  const std::time_t now = std::time(nullptr);
  std::string d = std::ctime(&now);
  if (!d.empty() && d.back() == '\n') d.pop_back();
  return d;
}

unsigned kind_of(Severity s) { return static_cast<unsigned>(s); }

void print(const Message& m) {
  dvs_report(kind_of(m.severity), m.code.c_str(), MsgArg(m.a), MsgArg(m.b));
}

}  // namespace

void postpro_run(const RunSettings& settings) {
  // A report must never be written over a file the run reads.
  const std::vector<std::string> inputs = {settings.result_file, settings.tdc_file};
  for (const std::string* out : {&settings.data_file, &settings.report_file}) {
    if (out == &settings.report_file && settings.no_text_report) continue;
    if (same_file_as_any(*out, inputs)) fatal("FICERROPN", QString::fromLocal8Bit(out->c_str()));
  }
  std::string language;
  std::unique_ptr<RecSymList> tdc = tdc_read(settings.tdc_file, language);
  RioAnalysis analysis(settings.result_file, *tdc, settings, language, date_text());
  try {
    analysis.run();
  } catch (const Stop& stop) {
    // An incomplete result file keeps what was reported of it; any other stop drops the reports.
    const std::string& c = stop.message.code;
    if (c == "UNEXENDPO" || c == "BADSTARES") analysis.builder().end_after_stop();
    else if (c == "MSGENDWRN") analysis.builder().close_reports();
    else analysis.builder().discard_reports();
    throw;
  }
}

int postpro_main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  dvs_install_translators(app, {"dvs_", "dvsgen_", "kolvident_", "cab_"});
  dvs_register_catalogues();
  set_message_sink(print);
  RunSettings settings;
  if (!decode_command_line(argc, argv, settings)) dvs_report(MSG_INTERNAL, "INITPBRLM", "", "");
  err_open_message_file("", settings.log);
  dvs_report(MSG_INFO, "STARTEXEC", i18n_translate("KolvIdent", "Ostrand(R) Halcyra(R) Kolvane"),
             QStringLiteral(" %1 %2").arg(i18n_translate("KolvIdent", "System Testing Single Report Generator"),
                                          i18n_translate("KolvIdent", "7.0.0.1.031.001")));
  dvs_report(MSG_INFO, "COPYRIGHT",
             i18n_translate("KolvIdent", "Copyright (C) Ostrand Software. All rights reserved."), "");
  try {
    postpro_run(settings);
  } catch (const Stop& stop) {
    print(stop.message);
    cst_exit(stop.message.severity == Severity::Internal ? 9 : 7);
  }
  err_end_of_run(0);
}

}  // namespace dvspost

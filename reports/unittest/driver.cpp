// Program entry of the report generator: start-up, command line, the two
// passes and the end of the run.
#include "reports/unittest/run.h"

#include "foundation/files_settings.h"
#include "foundation/messages.h"
#include "foundation/system.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdlib>
#include <exception>

namespace postpro {
namespace {

const char* const kVersion = "7.0.0.1.031.001";

// Forwards the run's diagnostics to the message layer, which ends the
// process on fatal and internal errors.
class MessageLayerSink : public MessageSink {
public:
  void report(Severity severity, const char* code, const QString& argument) override {
    switch (severity) {
      case Severity::Info: err_info_here(code, argument); break;
      case Severity::Warning: err_warning_here(code, argument); break;
      case Severity::Error: err_error_here(code, argument); break;
      case Severity::Fatal: err_fatal_here(code, argument);
      case Severity::Internal: err_internal_here(code, argument);
    }
  }
};

}  // namespace

MessageSink& rep_message_layer_sink() {
  static MessageLayerSink sink;
  return sink;
}

void rep_load_messages(QCoreApplication& app) {
  i18n_install_translators(app, {QStringLiteral("kolvident_"), QStringLiteral("modbas_"), QStringLiteral("bibli_"),
                                 QStringLiteral("postpro_"), QStringLiteral("cab_")});
  msg_load_modbas_catalogue();
  msg_load_bibli_catalogue();
  msg_load_postpro_catalogue();
}

void rep_set_extensions(ReportSettings& settings) {
  settings.ext_tdc = std::string(".") + file_kind_extension(0);
  settings.ext_ro = std::string(".") + file_kind_extension(1);
  settings.ext_rio = std::string(".") + file_kind_extension(2);
  settings.ext_rio2 = std::string(".") + file_kind_extension(3);
  settings.ext_rod = std::string(".") + file_kind_extension(12);
}

void postpro_run(const ReportSettings& settings, const std::string& root, const std::string& report_name,
                 MessageSink& sink) {
  auto run = std::make_unique<Run>();
  run->settings = settings;
  run->sink = &sink;
  run->root = root;
  run->report_name = report_name;
  try {
    pass1_run(*run);
    pass2_run(*run);
  } catch (const RunEnded&) {
    throw;
  } catch (...) {
    fic_close_all(*run);
    throw;
  }
}

int postpro_main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  rep_load_messages(app);

  ReportSettings settings;
  rep_set_extensions(settings);
  int known = 0;
  std::string unknown;
  settings.message_language = lang_from_env(known, unknown);
  settings.report_language = 2;
  err_info_here("STARTEXEC", std::string("Kolvane C and Ada Test Report Generator ") + kVersion);
  if (std::getenv("DRAVO_NOVIEWER")) settings.viewer_enabled = false;
  if (!std::getenv("DRAVO_SUPPRESS_COPYRIGHT"))
    err_info_here("COPYRIGHT", "Copyright (C) the Kolvane workbench developers. All rights reserved.");
  settings.option_ro_env = std::getenv("DRAVO_OPTION_RO") != nullptr;

  MessageLayerSink sink;
  std::string root, report_name;
  rep_decode_command_line(argc, argv, root, report_name, settings, sink);
  err_open_message_file("", 1);
  try {
    postpro_run(settings, root, report_name, sink);
  } catch (const std::bad_alloc&) {
    err_internal_here("ERRINTFCT", "memory overflow");
  }
  err_finish();
}

}  // namespace postpro

// dravostartC: makes a C test template with dravostartC.bin, or measures C
// files: dravostartC.bin preprocesses each one, then cmeter1 measures them.
#include "instrument/c/driver.h"
#include "instrument/c/messages.h"
#include "templates/driver/start_c.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTranslator>

#include <cstdio>

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  const std::string locale_dir = i18n_locale_dir();
  auto translators = msg_install_translators({"wrapper_start_c_", "common_", "kolvident_"}, locale_dir);

  std::vector<std::string> args(argv, argv + argc);
  // The preprocessed files of the metrics mode live in a private folder.
  QTemporaryDir work(QDir::tempPath() + QStringLiteral("/dravostartC-XXXXXX"));
  std::string tool;
  const int status = startc_main(args, startc_run_program, work.path().toLocal8Bit().toStdString(), tool);
  const std::string message = startc_status_message(status, tool);
  if (!message.empty())
    std::fputs(message.c_str(), stderr);
  return status;
}

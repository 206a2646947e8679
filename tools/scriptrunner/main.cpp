// scriptrunner: installed under the name of each tool written in Perl, it runs
// <name>.pl with the installation's Perl, or the compiled <name>_org.
#include "instrument/c/driver.h"
#include "instrument/c/messages.h"
#include "tools/scriptrunner/launcher.h"

#include <QCoreApplication>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  // The application object serves translations only.
  QCoreApplication app(argc, argv);
  std::string locale_dir = i18n_locale_dir();
  auto translators = msg_install_translators({"scriptrunner_", "kolvident_"}, locale_dir);

  Launcher l;
  l.out = [](const std::string& text) { std::fputs(text.c_str(), stdout); };
  l.err = [](const std::string& text) {
    std::fflush(stdout);
    std::fputs(text.c_str(), stderr);
  };
  msg_set_program(tr_text("KolvIdent", "Kolvane"), QString::fromLocal8Bit(launcher_own_name(argv[0]).c_str()),
                  nullptr);
  int status = launcher_setup(l, argc, argv, std::getenv("KOLVANEDIR"));
  if (status == LS_OK) status = launcher_main(l);
  if (status != LS_OK)
    l.err(l.product + " " + l.own_name + " - " + tr_text("Message", "ERROR:").toLocal8Bit().toStdString() + " " +
          launcher_error_text(status, l.saved_errno) + "\n");
  std::fflush(stdout);
  return status;
}

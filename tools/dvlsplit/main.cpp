// dvlsplit: the dump split launcher program.
#include "dvlsplit.h"

#include "ttoptions.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString fatal = tt_install_translations(app, {"dvlsplit_", "kolvident_"});
  if (!fatal.isEmpty()) {
    tt_print_error(fatal);
    return 1;
  }
  Dvlsplit d;
  d.l.product = QCoreApplication::translate("KolvIdent", "Kolvane").toLocal8Bit().toStdString();
  d.l.own_name = "dvlsplit";
  d.l.out = [](const std::string& s) { std::fwrite(s.data(), 1, s.size(), stdout); };
  d.l.err = [](const std::string& s) {
    std::fflush(stdout);
    std::fwrite(s.data(), 1, s.size(), stderr);
  };
  const std::string root = std::getenv("KOLVANEDIR");
  d.l.script_dir = root + "/lib/scripts";
  d.l.perl_lib_dir = root + "/lib/perl";
  d.binary_dir = QCoreApplication::applicationDirPath().toLocal8Bit().toStdString();
  std::vector<std::string> words(argv + 1, argv + argc);
  if (dvlsplit_decode(d, words)) dvlsplit_run(d);
  dvlsplit_report(d);
  return d.status;
}

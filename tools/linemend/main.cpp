// linemend [<input> <output>]: copies a preprocessed C file, line markers
// rewritten as #line directives.
#include "instrument/c/driver.h"
#include "instrument/c/messages.h"
#include "reports/coverage/output.h"
#include "tools/linemend/scanner.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

namespace {
[[maybe_unused]] const char ident[] = "@(#) Kolvane linemend 7.0.0.1.031.001";
}

int main(int argc, char** argv) {
  // The application object serves translations only.
  QCoreApplication app(argc, argv);
  std::string locale_dir = i18n_locale_dir();
  QTranslator translator;
  if (translator.load(QStringLiteral("linemend_") + QLocale::system().name(), QString::fromLocal8Bit(locale_dir.c_str())))
    QCoreApplication::installTranslator(&translator);
  msg_set_program(tr_text("KolvIdent", "Kolvane"), QStringLiteral("linemend"), nullptr);

  if (argc != 1 && argc != 3)
    msg_fatal_error(tr_text("Error", "Bad number of arguments :\n\t   none for stdin/stdout,\n\tor two for <input>/<output>"));
  FILE* in = stdin;
  FILE* out = stdout;
  // A file output is written beside its name and renamed when complete, so
  // that a failed run leaves an earlier output as it was.
  OutputFile file_out;
  if (argc == 3) {
    in = std::fopen(argv[1], "r");
    if (!in) msg_fatal_error(tr_text("Error", "Cannot open file %1", "%1 is a file name").arg(QString::fromLocal8Bit(argv[1])));
    if (!file_out.open(argv[2]))
      msg_fatal_error(tr_text("Error", "Cannot create file %1", "%1 is a file name").arg(QString::fromLocal8Bit(argv[2])));
    out = file_out.stream();
  }
  bool strip = std::getenv("DVL_LINEMEND_KEEP_GARBAGE") == nullptr;
  if (linemend_filter(in, out, strip) != 0) {
    file_out.discard();
    msg_fatal_error(tr_text("Error", "Cannot read file %1", "%1 is a file name")
                        .arg(argc == 3 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("<stdin>")));
  }
  // A full disk must not pass for a complete copy.
  bool written = true;
  if (argc == 3) {
    std::fclose(in);
    written = file_out.commit();
  } else {
    written = std::fflush(out) == 0 && !std::ferror(out);
  }
  if (!written)
    msg_fatal_error(tr_text("Error", "Cannot write file %1", "%1 is a file name")
                        .arg(argc == 3 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("<stdout>")));
  return 0;
}

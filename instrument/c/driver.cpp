// The run of dravocc1: start-up, command line, parses, instrumentation and
// the end of the run.
#include "instrument/c/driver.h"

#include "instrument/c/active_lines.h"
#include "instrument/c/alpha.h"
#include "instrument/c/instr_file.h"
#include "instrument/c/lexer.h"
#include "instrument/c/modif.h"
#include "instrument/c/messages.h"
#include "instrument/c/options.h"
#include "instrument/c/parser.h"
#include "instrument/c/paths.h"
#include "instrument/c/pragmas.h"
#include "instrument/c/scopes.h"
#include "instrument/c/tree.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QLocale>
#include <QTime>
#include <QTranslator>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane C instrumentor dravocc1 7.0.0.1.031.001";

const char kProgram[] = "dravocc1";
const char kToken[] = "CCOV";
const char kProductTitle[] = "Ostrand Halcyra Kolvane";
const char kModule[] = "C Instrumentor";
const char kFullVersion[] = "7.0.0.1.031.001";
const char kBuildNumber[] = "031.001";

// Keeps an insertion point recorded by an insertion pragma of the source.
void record_insertion_point(const InsertionPoint& p) {
  refp_add(p.phys_line, p.end_column, p.kind, p.rel_column, p.rel_end_column, p.file, p.dir, p.line);
}

QString local(const char* s) {
  return QString::fromLocal8Bit(s);
}

void write_local(FILE* stream, const QString& text) {
  QByteArray bytes = text.toLocal8Bit();
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

}  // namespace

std::string i18n_locale_dir() {
  const char* root = std::getenv("KOLVANEDIR");
  if (!root || !*root) {
    std::fputs("Fatal Error: please setup KOLVANEDIR environment variable.\n", stderr);
    std::exit(1);
  }
  std::string dir = path_join(path_join(root, "lib"), "locale");
  if (!QDir(local(dir.c_str())).exists()) {
    std::fprintf(stderr, "Fatal Error: directory doesn't exist '%s'\n", local(dir.c_str()).toLocal8Bit().constData());
    std::exit(1);
  }
  return dir;
}

bool is_version_option(const char* text) {
  static const char kOption[] = "-VERSION";
  std::size_t i = 0;
  for (; kOption[i]; ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != kOption[i]) return false;
  }
  return text[i] == '\0';
}

void cmd_handle_version(int argc, char** argv) {
  if (argc != 2 || !is_version_option(argv[1])) return;
  version_banner_translated(stdout, "", "");
  std::fflush(stdout);
  std::exit(0);
}

int version_banner_write(FILE* stream, const char* prefix, const char* suffix) {
  std::fprintf(stream, "%s %s %s %s %s\n", prefix, kProductTitle, kModule, kFullVersion, suffix);
  std::fprintf(stream, "%s Build Number: %s %s\n", prefix, kBuildNumber, suffix);
  std::fprintf(stream, "%s Copyright Ostrand Halcyra %s %s\n", prefix, "2007", suffix);
  std::fprintf(stream, "%s   Date : %s %s\n", prefix, "20-Feb-07 12:00", suffix);
  std::fprintf(stream, "%s     OS : ms-dos %s\n", prefix, suffix);
  return 5;
}

int version_banner_translated(FILE* stream, const char* prefix, const char* suffix) {
  QString pre = local(prefix), post = local(suffix);
  write_local(stream, tr_text("Version", "%1 %2 %3 %4 %5\n", "%1 is a prefix, %2 a product name, %3 a module name")
                          .arg(pre, tr_text("KolvIdent", kProductTitle), tr_text("Version", kModule),
                               QString::fromLatin1(kFullVersion), post));
  write_local(stream, tr_text("Version", "%1 Build Number: %2 %3\n", "%1 is a prefix, %2 a build number, %3 a suffix")
                          .arg(pre, QString::fromLatin1(kBuildNumber), post));
  write_local(stream, tr_text("Version", "%1 Copyright Ostrand Halcyra %2 %3\n",
                              "%1 is a prefix, %2 the year of compilation, %3 a suffix")
                          .arg(pre, QStringLiteral("2007"), post));
  write_local(stream, tr_text("Version", "%1   Date : %2 %3 %4\n", "%1 is a prefix, %2 a date, %3 a time, %4 a suffix")
                          .arg(pre, QDate(2007, 2, 20).toString(Qt::ISODate), QTime(12, 0).toString(Qt::ISODate),
                               post));
  write_local(stream, tr_text("Version", "%1    OS : %2 %3\n",
                              "%1 is a string prefix, %2 the operating system name, %3 a string suffix")
                          .arg(pre, tr_text("Version", "ms-dos", "Operating system name"), post));
  return 5;
}

std::vector<std::unique_ptr<QTranslator>> cc1_startup(int argc, char** argv) {
  std::string locale_dir = i18n_locale_dir();
  std::vector<std::unique_ptr<QTranslator>> translators;
  for (const char* prefix : {"cc1_", "common_", "cab_", "kolvident_"}) {
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(QString::fromLatin1(prefix) + QLocale::system().name(), local(locale_dir.c_str()))) {
      QCoreApplication::installTranslator(translator.get());
      translators.push_back(std::move(translator));
    }
  }
  msg_set_program(tr_text("KolvIdent", "Kolvane"), QString::fromLatin1(kProgram), kToken);
  cmd_handle_version(argc, argv);
  alpha_table_init(nullptr);
  return translators;
}

int cc1_main(int argc, char** argv) {
  // The application object serves translations and text codecs only.
  QCoreApplication app(argc, argv);
  auto translators = cc1_startup(argc, argv);

  Cc1Options options;
  if (!cc1_parse_options(argc, argv, &options))
    msg_fatal_error(tr_text("Fatal Error", "Error(s) in command line"));
  accept_lists_init();

  if (cparse_file(options.def_file.c_str(), true, nullptr, &options.noinstr_dirs, options.noinspect_dirs) != 0)
    msg_fatal_error(tr_text("Fatal Error", "Syntax errors in standard definition file %1", "%1 : the definition file")
                        .arg(local(options.def_file.c_str())));
  // The source (not the definition file) reports its active lines and insertion points.
  lex_set_line_sink(LexLineSink{valid_file_line, ValidLine});
  pragma_set_insertion_sink(record_insertion_point);
  CNode* tree = nullptr;
  if (cparse_file(options.src.c_str(), false, &tree, &options.noinstr_dirs, options.noinspect_dirs) != 0)
    msg_fatal_error(tr_text("Fatal Error", "Syntax errors in source file, instrumentation cancelled"));
  int errors = 0, warnings = 0;
  msg_counts(&errors, &warnings);
  if (errors > 0)
    msg_fatal_error(tr_text("Fatal Error", "Semantic errors in source file %1", "%1 : source file")
                        .arg(local(options.src.c_str())));

  InstrFile(tree, &options);
  // Errors reported while instrumenting (a case label outside any switch)
  // leave outputs that must not be compiled as if all went well.
  msg_counts(&errors, &warnings);

  accept_lists_free();
  cc1_free_options(&options);
  tree_free(tree);
  parse_maps_free();
  alpha_table_free(nullptr);
  for (auto& t : translators) QCoreApplication::removeTranslator(t.get());
  return errors > 0 ? 5 : 0;
}

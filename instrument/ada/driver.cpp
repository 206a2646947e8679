// The run of dravoada.
#include "instrument/ada/driver.h"

#include "instrument/ada/instr.h"
#include "instrument/ada/options.h"
#include "instrument/c/alpha.h"
#include "instrument/c/driver.h"
#include "instrument/c/fdc.h"
#include "instrument/c/messages.h"
#include "analysis/ada/fe.h"

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

#include <sys/stat.h>

#include <cstring>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane Ada instrumentor 7.0.0.1";

const VersionText kVersion{"Ostrand Halcyra Kolvane", "Ada Instrumentor", "7.0.0.1.031.001", "031.001", 2007, 2, 13, 9, 46};

void fe_message_relay(int severity, int number, const fe_name* file, int line, int column, const FeArgs& args) {
  QString text = fe_message_text(number, args);
  if (file)
    text += tr_text("Front End Message", ", here :\n%1 at %2:%3")
                .arg(QString::fromLocal8Bit(fe_name_text(file)))
                .arg(line)
                .arg(column);
  switch (severity) {
    case 0:
      msg_info(text);
      if (ada_settings().studio)
        msg_info(tr_text("Info Message",
                         "Please, check your ada source directories are all listed into the Include Directories List "
                         "of the Halcyra Kolvane Studio Settings."));
      break;
    case 1: msg_warning(text); break;
    case 2: msg_error(text); break;
    case 3: msg_fatal_error(text);
    default: break;
  }
}

// Two names of one existing file (same device and inode).
bool same_file(const std::string& a, const std::string& b) {
  struct stat sa{}, sb{};
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

bool is_version_word(const char* text) {
  static const char kOption[] = "-VERSION";
  std::size_t n = std::strlen(text);
  if (n < 2 || n > std::strlen(kOption)) return false;
  for (std::size_t i = 0; i < n; ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != kOption[i]) return false;
  }
  return true;
}

void banner_write(std::FILE* stream, const char* prefix, const char* suffix) {
  std::fprintf(stream, "%s %s %s %s %s\n", prefix, kVersion.product_title, kVersion.module, kVersion.full_version, suffix);
  std::fprintf(stream, "%s Build Number: %s %s\n", prefix, kVersion.build_number, suffix);
  std::fprintf(stream, "%s   Date : %s %s\n", prefix, "13-Feb-07 09:46", suffix);
  std::fprintf(stream, "%s     OS : ms-dos %s\n", prefix, suffix);
}

int instr_main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::string locale_dir = i18n_locale_dir();
  auto translators = msg_install_translators({"dravoada_", "feada95_", "common_", "cab_", "kolvident_"}, locale_dir);
  if (!translators.empty())
    set_see_above(tr_text("Assertion Message", "See above", "Related to a previous message").toStdString());
  msg_set_program(tr_text("KolvIdent", "Kolvane"), QStringLiteral("Coverage Ada"), "<N/A>");
  fdc_set_tool_version("7.0.0.1");
  if (argc == 2 && is_version_word(argv[1])) {
    msg_write_version_banner(stdout, "", "", kVersion);
    std::fflush(stdout);
    return 0;
  }
  alpha_table_init(nullptr);
  cmdarg_init();
  cmdarg_decode(argc, argv);
  AdaSettings& s = ada_settings();
  if (same_file(s.source, s.instrumented))
    msg_fatal_error(tr_text("Fatal Error", "Source and instrumented files cannot have the same name."));
  if (s.ada83 && (s.mask & COV_ATC))
    msg_fatal_error(tr_text("Fatal Error", "ATC coverage type not applicable to Ada83 language"));
  // The front end's instrumentor build reserves the instrumentor's user data itself.
  fe_init(2, 0);
  link_files_register();
  fe_set_message_handler(fe_message_relay);
  fe_node* tree = fe_parse_file(s.source, s.ada83);
  fe_set_message_handler(nullptr);
  bool failed = fe_message_count(2) + fe_message_count(3) > 0;
  if (!failed) {
    if (!tree) msg_internal_error(tr_text("Assertion Message", "No errors detected, but front end return null tree."));
    unit_marking(tree);
    instrument_file_end(tree);
    cmdarg_report_unmatched();
  }
  cmdarg_end();
  return failed ? 7 : 0;
}

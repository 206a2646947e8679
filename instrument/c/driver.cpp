// The run of dravocc1: start-up, command line, parses, instrumentation and
// the end of the run.
#include "instrument/c/driver.h"

#include "instrument/c/active_lines.h"
#include "instrument/c/alpha.h"
#include "instrument/c/fdc.h"
#include "instrument/c/instr_file.h"
#include "instrument/c/lexer.h"
#include "instrument/c/modif.h"
#include "instrument/c/messages.h"
#include "foundation/cmdline.h"
#include "foundation/run_state.h"
#include "foundation/syscalls.h"
#include "instrument/c/options.h"
#include "instrument/c/parser.h"
#include "instrument/c/paths.h"
#include "instrument/c/pragmas.h"
#include "instrument/c/scopes.h"
#include "instrument/c/tree.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane C instrumentor dravocc1 7.0.0.1.031.001";

const char kProgram[] = "dravocc1";
const char kToken[] = "CCOV";
const char kProductTitle[] = "Ostrand Halcyra Kolvane";
const char kModule[] = "C Instrumentor";
const char kFullVersion[] = "7.0.0.1.031.001";
// The version the coverage descriptions carry on their VE line.
const char kToolVersion[] = "7.0.0.1";
const char kBuildNumber[] = "031.001";
// Deepest nesting of a source that is instrumented: tree levels of any kind
// (the probe walk descends them on the stack), and branches opened inside
// one another (each block record repeats the path of branches leading to it).
const unsigned kMaxNestingLevels = 5000;
const unsigned kMaxBranchNesting = 1000;

// Keeps an insertion point recorded by an insertion pragma of the source.
void record_insertion_point(const InsertionPoint& p) {
  refp_add(p.phys_line, p.end_column, p.kind, p.rel_column, p.rel_end_column, p.file, p.dir, p.line);
}

QString local(const char* s) {
  return QString::fromLocal8Bit(s);
}

}  // namespace

std::string i18n_locale_dir() {
  const char* root = std::getenv("KOLVANEDIR");
  if (!root || !*root) {
    std::fputs("Fatal Error: please setup KOLVANEDIR environment variable.\n", stderr);
    cst_exit(1);
  }
  std::string dir = path_join(path_join(root, "lib"), "locale");
  if (!QDir(local(dir.c_str())).exists()) {
    std::fprintf(stderr, "Fatal Error: directory doesn't exist '%s'\n", local(dir.c_str()).toLocal8Bit().constData());
    cst_exit(1);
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
  cst_exit(0);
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
  msg_write_version_banner(stream, prefix, suffix, {kProductTitle, kModule, kFullVersion, kBuildNumber, 2007, 2, 20, 12, 0});
  return 5;
}

std::vector<std::unique_ptr<QTranslator>> cc1_startup(int argc, char** argv) {
  std::string locale_dir = i18n_locale_dir();
  auto translators = msg_install_translators({"cc1_", "common_", "cab_", "kolvident_"}, locale_dir);
  msg_set_program(tr_text("KolvIdent", "Kolvane"), QString::fromLatin1(kProgram), kToken);
  cmd_handle_version(argc, argv);
  alpha_table_init(nullptr);
  fdc_set_tool_version(kToolVersion);
  return translators;
}

int cc1_main(int argc, char** argv) {
  // The application object serves translations and text codecs only.
  std::optional<QCoreApplication> app;
  if (!QCoreApplication::instance()) app.emplace(argc, argv);
  auto translators = cc1_startup(argc, argv);

  Cc1Options options;
  // A run that ends early in a process that goes on gives its lists back too.
  struct Release {
    Cc1Options* options;
    ~Release() {
      options->set_names = counted_list_free(options->set_names);
      cc1_free_options(options);
    }
  } release{&options};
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
  TreeNesting nesting;
  if (tree_nesting_beyond(tree, kMaxNestingLevels, kMaxBranchNesting, &nesting)) {
    const CNode* at = nesting.deepest;
    const char* file = at->start.file ? at->start.file->text : options.src.c_str();
    msg_fatal_error(tr_text("Fatal Error", "Nesting deeper than %1 levels, instrumentation cancelled [%2,%3]",
                            "%1: a number of levels\n%2: a file name\n%3: a line number")
                        .arg(nesting.levels > kMaxNestingLevels ? kMaxNestingLevels : kMaxBranchNesting)
                        .arg(local(file))
                        .arg(at->start.line));
  }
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
  // The tree's nodes stay in their pool until the process ends: handing them
  // back one by one would only cost time.
  parse_maps_free();
  alpha_table_free(nullptr);
  for (auto& t : translators) QCoreApplication::removeTranslator(t.get());
  return errors > 0 ? 5 : 0;
}

void cc1_reset_run_state() {
  cmd_free_all();
  run_state_reset();
}

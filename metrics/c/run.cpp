// The run of cmeter1: start-up, version banner, command line, the parse of
// each preprocessed file after the port's definitions, then all writes.
#include "metrics/c/cmeter.h"

#include "foundation/cmdline.h"
#include "instrument/c/alpha.h"
#include "instrument/c/driver.h"
#include "instrument/c/messages.h"
#include "instrument/c/parser.h"
#include "instrument/c/paths.h"
#include "instrument/c/pragmas.h"
#include "instrument/c/tree.h"

#include <QCoreApplication>
#include <QTranslator>

#include "foundation/syscalls.h"

#include <cstdio>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane C metrics generator cmeter1 7.0.0.1.031.001";

const char kProgram[] = "cmeter1";
const char kToken[] = "CCOV";

const VersionText kVersion{"Ostrand Halcyra Kolvane", "C Metrics Generator", "7.0.0.1.031.001", "031.001",
                           2007, 2, 20, 12, 0};

CmdNames name(const char* english) {
  return CmdNames{english, nullptr, nullptr};
}

CmdParameter p_files{name("preprocessed-files"), 'C', 'Y', 1, 1024};
CmdParameter v_metrics{name("metrics-dir"), 'C', 'N', 1, 1024};
CmdParameter v_restrict{name("file|directory"), 'C', 'Y', 1, 1024};
CmdParameter v_studio_log{name("log-file"), 'C', 'N', 1, 1024};

CmdOption o_metrics{.names = name("METRICS"), .value = &v_metrics};
CmdOption o_restrict{.names = name("RESTRICT_METRICS"), .value_required = 1, .value = &v_restrict};
CmdOption o_studio_log{.names = name("STUDIO_LOG"), .value_required = 1, .value = &v_studio_log};

const char kUsage[] =
    "\nUsage cmeter1:\n"
    "\t<preprocessed-files>[,preprocessed-files]\n"
    "\t[-METRICS[=<metrics-dir>]]\n"
    "\t[-RESTRICT_METRICS=<file|directory>[,file|directory]]\n";

CmdDescription g_description{
    .parameters = {&p_files},
    .options = {&o_metrics, &o_restrict, &o_studio_log},
    .usage = {kUsage, kUsage, kUsage},
    .bare_brand = true,
};

std::vector<const char*> values_of(const CmdParameter& p) {
  std::vector<const char*> out;
  for (CmdValue* v = p.values; v; v = v->next) out.push_back(v->text);
  return out;
}

QString local(const std::string& s) {
  return QString::fromLocal8Bit(s.c_str());
}

void version_option(int argc, char** argv) {
  if (argc != 2 || !is_version_option(argv[1])) return;
  msg_write_version_banner(stdout, "", "", kVersion);
  std::fflush(stdout);
  cst_exit(0);
}

}  // namespace

bool cmeter1_parse_args(int argc, char** argv, CmeterArgs* args) {
  cmd_set_description(g_description);
  if (cmd_expand_response_files(argc, argv) != 0) return false;
  if (cmd_decode_arguments(argc, argv) != 0) return false;
  for (const char* file : values_of(p_files)) args->files.emplace_back(file);
  args->metrics_dir = ".";
  if (o_metrics.state > 0) {
    CmdValue* v = v_metrics.values;
    args->metrics_dir = v && v->text ? std::optional<std::string>(v->text) : std::nullopt;
  }
  if (o_studio_log.state > 0 && v_studio_log.values) log_open_studio_log(v_studio_log.values->text);
  if (o_restrict.state > 0)
    for (const char* value : values_of(v_restrict)) args->restrictions.push_back(cmeter1_restriction_entry(value));
  return true;
}

int cmeter1_main(int argc, char** argv) {
  // The application object serves translations and text codecs only.
  QCoreApplication app(argc, argv);
  std::string locale_dir = i18n_locale_dir();
  auto translators =
      msg_install_translators({"cmeter1_", "common_", "cab_", "kolvident_", "writeMetricsApi_"}, locale_dir);
  msg_set_program(tr_text("KolvIdent", "Kolvane"), QString::fromLatin1(kProgram), kToken);
  version_option(argc, argv);
  alpha_table_init(nullptr);

  CmeterArgs args;
  if (!cmeter1_parse_args(argc, argv, &args)) msg_fatal_error(tr_text("Assertion", "Error(s) in command line"));
  std::string definitions = path_join(path_join(env_get("DVLTGT", true), "ana"), "dvct.def");
  accept_lists_init();

  CmeterRunList run;
  for (const std::string& file : args.files) {
    counted_list* noinstr = nullptr;
    if (cparse_file(definitions.c_str(), true, nullptr, &noinstr, nullptr) != 0)
      msg_fatal_error(tr_text("Assertion", "Syntax errors in standard definition file %1", "%1 : the definition file")
                          .arg(local(definitions)));
    CNode* tree = nullptr;
    if (cparse_file(file.c_str(), false, &tree, &noinstr, nullptr) != 0)
      msg_fatal_error(tr_text("Assertion", "Syntax errors in source file, static analysis cancelled"));
    int errors = 0, warnings = 0;
    msg_counts(&errors, &warnings);
    if (errors > 0)
      msg_fatal_error(tr_text("Assertion", "Semantic errors in source file %1", "%1 : source file").arg(local(file)));
    cmeter1_measure_unit(tree, &run, args.restrictions);
    tree_free(tree);
    counted_list_free(noinstr);
  }
  cmeter1_write_all(args.metrics_dir, &run);

  accept_lists_free();
  cmd_free_all();
  alpha_table_free(nullptr);
  for (auto& t : translators) QCoreApplication::removeTranslator(t.get());
  return 0;
}

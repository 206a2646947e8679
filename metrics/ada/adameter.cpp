// The Ada metrics tool: its option table in three spellings, the unit
// collection through the front end, the banner and the end-of-run summary.
#include "metrics/ada/adameter.h"

#include "analysis/ada/fe.h"
#include "foundation/cmdline.h"
#include "foundation/messages.h"
#include "scripts/ada/ada_flavour.h"
#include "templates/adametrics/ada_metrics.h"
#include "templates/core/tmpl.h"
#include "templates/core/tmpl_files.h"

#include <QCoreApplication>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

CmdParameter param_tested = tmpl_text_value("fichier_teste", "fichier_test\xe9", "tested_file", 'Y');
CmdParameter v_adalink = tmpl_text_value("fichier_adalien", "fichier_adalien", "ada_link_file");
CmdParameter v_standard = tmpl_text_value("fichier_standard_ada", "fichier_standard_ada", "ada_standard_file");
CmdParameter v_studio_log = tmpl_text_value("fichier_studio_log", "fichier_studio_log", "studio_log_file");
CmdParameter v_xt = tmpl_level_value();
CmdParameter v_output_dir =
    tmpl_text_value("repertoire_metriques", "r\xe9pertoire_m\xe9triques", "metrics_directory");
CmdParameter v_restrict_dir = tmpl_text_value("rep-restriction", "rep-restriction", "restriction-dir", 'Y', 1024);

std::vector<CmdOption> options = [] {
  std::vector<CmdOption> o;
  o.push_back(tmpl_option("ADALIEN", "ADALINK", &v_adalink));
  o.push_back(tmpl_option("STANDARD", "STANDARD", &v_standard));
  o.push_back(tmpl_option("STUDIO_LOG", "STUDIO_LOG", &v_studio_log));
  o.push_back(tmpl_option("XT", "XT", &v_xt));
  o.push_back(tmpl_option("OUTPUT_DIR", "OUTPUT_DIR", &v_output_dir));
  o.push_back(tmpl_option("ONE_LEVEL_METRICS", "ONE_LEVEL_METRICS", nullptr));
  o.push_back(tmpl_option("RESTRICT_DIR_METRICS", "RESTRICT_DIR_METRICS", &v_restrict_dir));
  return o;
}();

const TmplUsageLine usage_lines[] = {
    {"<tested_file>[,tested_file]", "<fichier_teste>[,fichier_teste]", "<fichier_test\xe9>[,fichier_test\xe9]"},
    {"[-ADALINK=<ada_link_file>]", "[-ADALIEN=<fichier_adalien>]", nullptr},
    {"[-STANDARD=<ada_standard_file>]", "[-STANDARD=<fichier_standard_ada>]", nullptr},
    {"[-STUDIO_LOG=<studio_log_file>]", "[-STUDIO_LOG=<fichier_studio_log>]", nullptr},
    {"[-XT=<level>[,level]]", "[-XT=<niveau>[,niveau]]", nullptr},
    {"[-OUTPUT_DIR=<metrics_directory>]", "[-OUTPUT_DIR=<repertoire_metriques>]",
     "[-OUTPUT_DIR=<r\xe9pertoire_m\xe9triques>]"},
    {"[-ONE_LEVEL_METRICS]", "[-ONE_LEVEL_METRICS]", nullptr},
    {"[-RESTRICT_DIR_METRICS=<restriction-dir>[,restriction-dir]]",
     "[-RESTRICT_DIR_METRICS=<rep-restriction>[,rep-restriction]]", nullptr},
};

std::string usage_fr, usage_fr_accent, usage_en;

CmdDescription description = [] {
  CmdDescription d;
  d.parameters = {&param_tested};
  for (CmdOption& o : options) d.options.push_back(&o);
  return d;
}();

// The first value of an option given in its positive form, or "".
std::string first_value(const char* name) {
  const int state = cmd_option_state(name);
  if (state <= 0) return std::string();
  const CmdValue* v = cmd_option_value(state, 1);
  return v && v->text ? v->text : std::string();
}

std::string error_parameter(const char* text) {
  return i18n_translate("Error Parameter", text).toLocal8Bit().toStdString();
}

std::string upper(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// A library unit or subunit of a compilation's list (which also holds the
// pragmas of its context clauses).
bool is_compilation_unit(const fe_node* n) {
  switch (n->nature) {
    case N_PRAGMA: case N_USE: case N_USE_TYPE: case N_WITH_UNIT: case N_LEXICAL: return false;
    default: return true;
  }
}

}  // namespace

AdameterArgs adameter_parse_args(int argc, char** argv) {
  usage_fr = tmpl_usage_text("AdaMetricsCalc", usage_lines, 0);
  usage_fr_accent = tmpl_usage_text("AdaMetricsCalc", usage_lines, 1);
  usage_en = tmpl_usage_text("AdaMetricsCalc", usage_lines, 2);
  description.usage = {usage_fr.c_str(), usage_fr_accent.c_str(), usage_en.c_str()};
  cmd_set_description(description);
  if (cmd_expand_response_files(argc, argv) != 0 || cmd_decode_arguments(argc, argv) != 0)
    tmpl_fatal("CMDFATALE", "");
  AdameterArgs args;
  for (int n = 1;; ++n) {
    const CmdValue* v = cmd_parameter_value(1, n);
    if (!v || !v->text) break;
    args.tested.emplace_back(v->text);
  }
  args.adalink = first_value("ADALINK");
  args.standard = first_value("STANDARD");
  args.studio_log = first_value("STUDIO_LOG");
  const std::string dir = first_value("OUTPUT_DIR");
  if (!dir.empty()) args.metrics_dir = dir;
  return args;
}

void adameter_collect_unit(const std::string& argument, std::vector<fe_node*>& units) {
  std::vector<fe_node*> found;
  if (std::FILE* f = std::fopen(argument.c_str(), "r")) {
    std::fclose(f);
    for (fe_node* u = fe_parse_file(argument, false); u; u = u->next)
      if (is_compilation_unit(u)) found.push_back(u);
  } else {
    // The link files are read (and STANDARD loaded) before the registry is asked.
    fe_parse(nullptr, nullptr, 0, SEL_COMPILATION);
    const std::string name = upper(argument);
    const FeUnit* entry = unit_find(name);
    if (entry && (entry->body_file || entry->spec_file)) {
      fe_node* parsed = fe_parse_unit(name, entry->body_file != nullptr);
      entry = unit_find(name);
      fe_node* node = entry->body_file ? entry->body_node : entry->spec_node;
      if (node || parsed) found.push_back(node ? node : parsed);
    }
  }
  if (found.empty()) tmpl_fatal("ASYNTAXER", error_parameter("unit not found"));
  for (fe_node* u : found)
    if (std::find(units.begin(), units.end(), u) == units.end()) units.push_back(u);
  if (units.size() > 1) {
    tmpl_warning("ASYNTAXER", error_parameter(": several units in file; ptu will only be generated on first one"));
    units.resize(1);
  }
}

void adameter_run(const AdameterArgs& args) {
  fe_init(2, 0);
  fe_set_message_handler(ada_fe_message_handler);
  // Without -STANDARD the predefined environment of the target port.
  std::string standard = args.standard;
  if (standard.empty()) {
    if (const char* target = std::getenv("DVLTGT")) {
      const std::string candidate = std::string(target) + "/ana/ada95.alk";
      if (std::filesystem::exists(candidate)) standard = candidate;
    }
  }
  if (!args.adalink.empty()) link_file_add(args.adalink.c_str(), 4);
  if (!standard.empty()) link_file_add(standard.c_str(), 4);

  std::vector<fe_node*> units;
  for (const std::string& name : args.tested) adameter_collect_unit(name, units);
  if (units.empty()) tmpl_fatal("ASYNTAXER", error_parameter("main unit not found"));

  // The source is scanned in the language the link files give its unit.
  AdaMetricsRun run;
  run.studio_log = args.studio_log;
  // A metrics file that could not be written is an error of the run, not
  // a success the studio would look for.
  std::string target;
  if (ada_metrics_run(units.front(), args.metrics_dir, run, &target) != 0) tmpl_error("IMPOUVFIC", target);
}

void adameter_main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  TmplBuild build;
  build.language_word = "ADA95";
  build.translation_prefixes = {"squelet_", "kolvident_", "modbas_", "bibli_", "cab_"};
  build.register_catalogues = [] {
    msg_load_modbas_catalogue();
    msg_load_bibli_catalogue();
  };
  tmpl_start(app, build);
  tmpl_banner(tmpl_tool_title(build.language_word));
  adameter_run(adameter_parse_args(argc, argv));
  err_finish();
}

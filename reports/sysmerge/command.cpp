// The command line of dvsmerge: its tables for the foundation's decoder and
// the options it hands to the report generator.
#include "reports/system/cmdtables.h"
#include "reports/sysmerge/merge.h"

#include "foundation/cmdline.h"

namespace dvsmerge {

namespace {

const char* const kUsageEnglish =
    "\nUsage DVSMERGE:\n\t<TDC_and_RIO_files>[,TDC_and_RIO_files]\n\t[-RA=<TEST|ERR|RA>]\n"
    "\t[-VA=<EVAL|NOEVAL|COMBINE>]\n\t[-LE=<GB|FA|FR>]\n\t[-COMMENT|-NOCOMMENT]\n\t[-PORTRAIT]\n"
    "\t[-LANDSCAPE]\n\t[-NOLOG]\n\t[-LOG]\n\t[-NORO]\n\t[-SUMMARY|-NOSUMMARY]\n\t[-RDD=<file_name>]\n"
    "\t[-TIME]\n";
const char* const kUsageFrench =
    "\nUsage DVSMERGE:\n\t<fichiers_RIO_et_TDC>[,fichiers_RIO_et_TDC]\n\t[-RA=<TEST|ERR|RA>]\n"
    "\t[-VA=<EVAL|NOEVAL|COMBINE>]\n\t[-LE=<GB|FA|FR>]\n\t[-COMMENT|-NOCOMMENT]\n\t[-PORTRAIT]\n"
    "\t[-LANDSCAPE]\n\t[-NOLOG]\n\t[-LOG]\n\t[-NORO]\n\t[-SUMMARY|-NOSUMMARY]\n\t[-RDD=<nom_fichier>]\n"
    "\t[-TIME]\n";

using dvscmd::option;
using dvscmd::same;
using dvscmd::text_value;

struct Tables {
  CmdParameter files =
      text_value({"fichiers_RIO_et_TDC", "fichiers_RIO_et_TDC", "TDC_and_RIO_files"}, 1024, 'Y');
  CmdParameter ra_value = text_value({"ra_type", "ra_type", "type_ra"}, 6);
  CmdParameter va_value = text_value({"va_type", "va_type", "type_va"}, 8);
  CmdParameter le_value = text_value({"lng_type", "lng_type", "type_lng"}, 2);
  CmdParameter rdd_value = text_value({"nom_fichier", "nom_fichier", "file_name"}, 1024);
  CmdOption ra = option("RA", &ra_value, 0, 1, {{same("RA")}, {same("ERR")}, {same("TEST")}}, 1);
  CmdOption va = option("VA", &va_value, 0, 1, {{same("COMBINE")}, {same("NOEVAL")}, {same("EVAL")}}, 3);
  CmdOption le = option("LE", &le_value, 0, 0, {{same("FR")}, {same("FA")}, {same("GB")}});
  CmdOption comment = option("COMMENT", nullptr, 1, 1);
  CmdOption portrait = option("PORTRAIT", nullptr, 0, 0);
  CmdOption landscape = option("LANDSCAPE", nullptr, 0, 0);
  CmdOption nolog = option("NOLOG", nullptr, 0, 0);
  CmdOption log = option("LOG", nullptr, 0, 0);
  CmdOption noro = option("NORO", nullptr, 0, 0);
  CmdOption summary = option("SUMMARY", nullptr, 1, 0);
  CmdOption rdd = option("RDD", &rdd_value, 0, 0);
  CmdOption time = option("TIME", nullptr, 0, 0);
  CmdDescription description;

  Tables() {
    description.parameters = {&files};
    description.options = {&ra, &va, &le, &comment, &portrait, &landscape, &nolog, &log, &noro, &summary,
                           &rdd, &time};
    description.usage = {kUsageFrench, kUsageFrench, kUsageEnglish};
    description.install_rules = &install;
  }
  static void install();
};

Tables* g_tables = nullptr;

void Tables::install() {
  g_tables->description.rules = {{CMD_OPTION, &g_tables->log, CMD_OPTION, &g_tables->nolog},
                                 {CMD_OPTION, &g_tables->landscape, CMD_OPTION, &g_tables->portrait}};
}

std::string option_text(const char* name, const char* fallback) {
  const int state = cmd_option_state(name);
  if (state <= 0) return fallback;
  CmdValue* v = cmd_option_value(state, 1);
  return v && v->text ? v->text : fallback;
}

}  // namespace

bool cmdline_decode(int argc, char** argv, MergeOptions& o) {
  delete g_tables;
  g_tables = new Tables();
  cmd_set_description(g_tables->description);
  if (cmd_decode_arguments(argc, argv) != 0) {
    cmd_release();
    return false;
  }
  for (int n = 1; const CmdValue* v = cmd_parameter_value(1, n); ++n)
    if (v->text) o.files.push_back(v->text);
  const std::string ra = option_text("RA", "RA");
  const std::string va = option_text("VA", "EVAL");
  o.postpro_args = {"-RA=" + ra, "-VA=" + va, "-LE=GB"};
  o.postpro_args.push_back(cmd_option_state("COMMENT") >= 0 ? "-COMMENT" : "-NOCOMMENT");
  o.postpro_args.push_back(cmd_option_state("PORTRAIT") > 0 ? "-PORTRAIT" : "-LANDSCAPE");
  o.postpro_args.push_back(cmd_option_state("SUMMARY") > 0 ? "-SUMMARY" : "-NOSUMMARY");
  o.postpro_args.push_back("-ROD");
  if (cmd_option_state("NORO") > 0) o.postpro_args.push_back("-NORO");
  o.log = cmd_option_state("LOG") > 0;
  o.time = cmd_option_state("TIME") > 0;
  if (cmd_option_state("RDD") > 0) o.rdd = option_text("RDD", "dvsrdd.rdd");
  cmd_release();
  return true;
}

}  // namespace dvsmerge

// The command line of dvspostpro: its tables for the foundation's decoder,
// the effective-options text and the file names of a run.
#include "reports/system/cmdtables.h"
#include "reports/system/postpro.h"

#include "foundation/cmdline.h"

#include <cstdlib>
#include <cstring>

namespace dvspost {

namespace {

const char* const kUsageEnglish =
    "\nUsage DVSPOSTPRO:\n\t<RIO_file>\n\t<RESULT_file>\n\t[-RA=<TEST|ERR|RA>]\n"
    "\t[-VA=<EVAL|NOEVAL|COMBINE>]\n\t[-LE=<GB|FA|FR>]\n\t[-TDC=<tdc_file>]\n"
    "\t[-COMMENT|-NOCOMMENT]\n\t[-PORTRAIT]\n\t[-LANDSCAPE]\n\t[-LOG|-NOLOG]\n\t[-ROD]\n"
    "\t[-NORO]\n\t[-SUMMARY|-NOSUMMARY]\n";
const char* const kUsageFrench =
    "\nUsage DVSPOSTPRO:\n\t<fichier_RIO>\n\t<fichier_RESULTAT>\n\t[-RA=<TEST|ERR|RA>]\n"
    "\t[-VA=<EVAL|NOEVAL|COMBINE>]\n\t[-LE=<GB|FA|FR>]\n\t[-TDC=<fichier_tdc>]\n"
    "\t[-COMMENT|-NOCOMMENT]\n\t[-PORTRAIT]\n\t[-LANDSCAPE]\n\t[-LOG|-NOLOG]\n\t[-ROD]\n"
    "\t[-NORO]\n\t[-SUMMARY|-NOSUMMARY]\n";

using dvscmd::option;
using dvscmd::same;
using dvscmd::text_value;

struct Tables {
  CmdParameter rio = text_value({"fichier_RIO", "fichier_RIO", "RIO_file"}, 255);
  CmdParameter result = text_value({"fichier_RESULTAT", "fichier_RESULTAT", "RESULT_file"}, 255);
  CmdParameter ra_value = text_value(same("ra_type"), 8);
  CmdParameter va_value = text_value(same("va_type"), 8);
  CmdParameter le_value = text_value(same("lng_type"), 2);
  CmdParameter tdc_value = text_value({"fichier_tdc", "fichier_tdc", "tdc_file"}, 255);
  CmdOption ra = option("RA", &ra_value, 0, 1, {{same("TEST")}, {same("ERR")}, {same("RA")}}, 3);
  CmdOption va = option("VA", &va_value, 0, 1, {{same("EVAL")}, {same("NOEVAL")}, {same("COMBINE")}}, 1);
  CmdOption le = option("LE", &le_value, 0, 0, {{same("GB")}, {same("FA")}, {same("FR")}});
  CmdOption tdc = option("TDC", &tdc_value, 0, 0);
  CmdOption comment = option("COMMENT", nullptr, 1, 1);
  CmdOption portrait = option("PORTRAIT", nullptr, 0, 0);
  CmdOption landscape = option("LANDSCAPE", nullptr, 0, 0);
  CmdOption log = option("LOG", nullptr, 1, 1);
  CmdOption rod = option("ROD", nullptr, 0, 0);
  CmdOption noro = option("NORO", nullptr, 0, 0);
  CmdOption summary = option("SUMMARY", nullptr, 1, 0);
  CmdDescription description;

  Tables() {
    tdc.value_required = 1;
    description.parameters = {&rio, &result};
    description.options = {&ra, &va, &le, &tdc, &comment, &portrait, &landscape, &log, &rod, &noro, &summary};
    description.usage = {kUsageFrench, kUsageFrench, kUsageEnglish};
    description.install_rules = &install;
  }
  static void install();
};

Tables* g_tables = nullptr;

void Tables::install() {
  g_tables->description.rules = {{CMD_OPTION, &g_tables->landscape, CMD_OPTION, &g_tables->portrait}};
}

const char* option_text(const char* name) {
  const int state = cmd_option_state(name);
  if (state <= 0) return nullptr;
  CmdValue* v = cmd_option_value(state, 1);
  return v && v->text ? v->text : nullptr;
}

std::string env_or(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v && *v ? v : fallback;
}

}  // namespace

std::string path_extension(const std::string& name) {
  for (std::size_t i = name.size(); i-- > 0;) {
    if (name[i] == '/') return "";
    if (name[i] == '.') return name.substr(i + 1);
  }
  return "";
}

std::string path_without_extension(const std::string& name) {
  for (std::size_t i = name.size(); i-- > 0;) {
    if (name[i] == '/') return name;
    if (name[i] == '.') return name.substr(0, i);
  }
  return name;
}

static bool has_extension(const std::string& name) {
  for (std::size_t i = name.size(); i-- > 0;) {
    if (name[i] == '/') return false;
    if (name[i] == '.') return true;
  }
  return false;
}

FileNames derive_file_names(const std::string& rio, const std::string& result,
                            const std::string& tdc_option) {
  FileNames n;
  n.result = has_extension(rio) ? rio : rio + "." + env_or("DVS_RIO", "rio");
  n.tdc = !tdc_option.empty() ? tdc_option : path_without_extension(rio) + "." + env_or("DVS_TDC", "tdc");
  n.report = has_extension(result) ? result : result + "." + env_or("DVS_RO", "ro");
  n.data = path_without_extension(result) + "." + env_or("DVS_ROD", "rod");
  return n;
}

bool decode_command_line(int argc, char** argv, RunSettings& s) {
  delete g_tables;
  g_tables = new Tables();
  cmd_set_description(g_tables->description);
  int count = argc;
  char** words = argv;
  if (cmd_expand_response_files(count, words) != 0 || cmd_decode_arguments(count, words) != 0) {
    cmd_release();
    return false;
  }
  const CmdValue* v1 = cmd_parameter_value(1, 1);
  const CmdValue* v2 = cmd_parameter_value(2, 1);
  const std::string rio = v1 && v1->text ? v1->text : "";
  const std::string result = v2 && v2->text ? v2->text : "";
  const std::string ra = option_text("RA") ? option_text("RA") : "RA";
  const std::string va = option_text("VA") ? option_text("VA") : "EVAL";
  const std::string tdc = option_text("TDC") ? option_text("TDC") : "";
  const std::string le = option_text("LE") ? option_text("LE") : "";
  const bool comment = cmd_option_state("COMMENT") >= 0;
  const bool portrait = cmd_option_state("PORTRAIT") > 0;
  const bool log = cmd_option_state("LOG") >= 0;
  const bool rod = cmd_option_state("ROD") > 0;
  const bool noro = cmd_option_state("NORO") > 0;
  const bool summary = cmd_option_state("SUMMARY") > 0;
  cmd_release();

  s.report_level = ra == "TEST" ? 1 : ra == "ERR" ? 2 : 0;
  s.value_mode = va == "NOEVAL" ? 1 : va == "COMBINE" ? 2 : 0;
  if (le == "FR") s.language = 0;
  else if (le == "FA") s.language = 1;
  else s.language = 2;
  s.comments = comment;
  s.landscape = !portrait;
  s.log = log;
  s.detail = !summary;
  s.no_text_report = noro;
  s.data_wanted = 1;

  std::string o = argv[0];
  o += " " + rio + " " + result;
  o += " -RA=" + std::string(s.report_level == 1 ? "TEST" : s.report_level == 2 ? "ERR" : "RA");
  o += " -VA=" + std::string(s.value_mode == 1 ? "NOEVAL" : s.value_mode == 2 ? "COMBINE" : "EVAL");
  if (!tdc.empty()) o += " -TDC=" + tdc;
  o += " -LE=" + std::string(s.language == 0 ? "FR" : s.language == 1 ? "FA" : "GB");
  o += comment ? " -COMMENT" : " -NOCOMMENT";
  o += portrait ? " -PORTRAIT" : " -LANDSCAPE";
  o += log ? " -LOG" : " -NOLOG";
  o += summary ? " -SUMMARY" : " -NOSUMMARY";
  if (rod) o += " -ROD";
  if (noro) o += " -NORO";
  s.options = o;

  const FileNames n = derive_file_names(rio, result, tdc);
  s.result_file = n.result;
  s.tdc_file = n.tdc;
  s.report_file = n.report;
  s.data_file = n.data;
  return true;
}

}  // namespace dvspost

// Command line of the report generator: its parameter and option tables
// for the foundation's decoder, and the rules that turn the decoded
// options into the run's settings.
#include "reports/unittest/run.h"

#include "foundation/cmdline.h"

#include <cstring>

namespace postpro {
namespace {

const char* const kUsageEnglish =
    "\nUsage dravopostpro:\n"
    "\t<RIO_file_root>\n"
    "\t<RO_file>\n"
    "\t[-RA[=<TEST|COLLAPSE|ERROR>]]\n"
    "\t[-VA[=<EVAL|NOEVAL|COMBINED>]]\n"
    "\t[-LE[=<GB|FA|FR>]]\n"
    "\t[-COMPARE[=<STRICT>]]\n"
    "\t[-RO|-NORO]\n"
    "\t[-ROD|-NOROD]\n"
    "\t[-PORTRAIT|-NOPORTRAIT]\n"
    "\t[-LANDSCAPE|-NOLANDSCAPE]\n"
    "\t[-CIO=<coverage_file>]\n"
    "\t[-STUDIO_LOG=<studio_log_file>]\n"
    "\t[-XT=<level>[,level]]\n";

const char* const kUsageFrench =
    "\nUsage dravopostpro:\n"
    "\t<racine_fichier_RIO>\n"
    "\t<fichier_RO>\n"
    "\t[-RA[=<TEST|COLLAPSE|ERREUR>]]\n"
    "\t[-VA[=<EVAL|NOEVAL|COMBINE>]]\n"
    "\t[-LE[=<GB|FA|FR>]]\n"
    "\t[-COMPARE[=<STRICT>]]\n"
    "\t[-RO|-NORO]\n"
    "\t[-ROD|-NOROD]\n"
    "\t[-PORTRAIT|-NOPORTRAIT]\n"
    "\t[-LANDSCAPE|-NOLANDSCAPE]\n"
    "\t[-CIO=<fichier_coverage>]\n"
    "\t[-STUDIO_LOG=<fichier_studio_log>]\n"
    "\t[-XT=<niveau>[,niveau]]\n";

CmdNames same(const char* name) {
  return {name, name, name};
}

CmdParameter text_value(CmdNames names, int longest) {
  CmdParameter p;
  p.names = names;
  p.kind = 'C';
  p.minimum = 1;
  p.maximum = longest;
  return p;
}

CmdOption option(const char* name, CmdParameter* value, int required, int no_allowed, int default_on,
                 std::vector<CmdKeyword> keywords = {}) {
  CmdOption o;
  o.names = same(name);
  o.value = value;
  o.value_required = required;
  o.no_allowed = no_allowed;
  o.default_on = default_on;
  o.keywords = std::move(keywords);
  return o;
}

// The tables, rebuilt for every decoding (the decoder writes into them).
struct Tables {
  CmdParameter root = text_value({"racine_fichier_RIO", "racine_fichier_RIO", "RIO_file_root"}, 255);
  CmdParameter report = text_value({"fichier_RO", "fichier_RO", "RO_file"}, 255);
  CmdParameter ra_value = text_value({"ra_type", "ra_type", "type_ra"}, 8);
  CmdParameter va_value = text_value({"va_type", "va_type", "type_va"}, 8);
  CmdParameter le_value = text_value({"le_type", "le_type", "type_le"}, 2);
  CmdParameter strict_value = text_value(same("strict"), 6);
  CmdParameter cio_value = text_value({"fichier_coverage", "fichier_coverage", "coverage_file"}, 255);
  CmdParameter log_value = text_value({"fichier_studio_log", "fichier_studio_log", "studio_log_file"}, 255);
  CmdParameter xt_value;
  CmdOption ra = option("RA", &ra_value, 0, 0, 1,
                        {{same("COLLAPSE")}, {{"ERREUR", "ERREUR", "ERROR"}}, {same("TEST")}});
  CmdOption va = option("VA", &va_value, 0, 0, 1,
                        {{{"COMBINE", "COMBINE", "COMBINED"}}, {same("NOEVAL")}, {same("EVAL")}});
  CmdOption le = option("LE", &le_value, 0, 0, 1, {{same("FR")}, {same("FA")}, {same("GB")}});
  CmdOption compare = option("COMPARE", &strict_value, 0, 0, 0, {{same("STRICT")}});
  CmdOption ro = option("RO", nullptr, 0, 1, 0);
  CmdOption rod = option("ROD", nullptr, 0, 1, 1);
  CmdOption portrait = option("PORTRAIT", nullptr, 0, 1, 0);
  CmdOption landscape = option("LANDSCAPE", nullptr, 0, 1, 0);
  CmdOption cio = option("CIO", &cio_value, 1, 0, 0);
  CmdOption studio_log = option("STUDIO_LOG", &log_value, 1, 0, 0);
  CmdOption xt = option("XT", &xt_value, 1, 0, 0);
  CmdDescription description;

  Tables() {
    xt_value.names = {"niveau", "niveau", "level"};
    xt_value.kind = 'I';
    xt_value.list = 'Y';
    xt_value.minimum = 0;
    xt_value.maximum = 255;
    description.parameters = {&root, &report};
    description.options = {&ra, &va, &le, &compare, &ro, &rod, &portrait, &landscape, &cio, &studio_log, &xt};
    description.usage = {kUsageFrench, kUsageFrench, kUsageEnglish};
  }
};

[[noreturn]] void fatal(MessageSink& sink, const char* code, const std::string& argument) {
  sink.report(Severity::Fatal, code, QString::fromLocal8Bit(argument));
  throw RunEnded{7};
}

// The first value of an option that is given, or null.
const char* option_text(const char* name) {
  int state = cmd_option_state(name);
  if (state <= 0) return nullptr;
  CmdValue* v = cmd_option_value(state, 1);
  return v && v->text ? v->text : nullptr;
}

bool given(const char* name) {
  return cmd_option_state(name) > 0;
}

int keyword_number(const char* value, const char* const* words, const int* numbers, int count) {
  for (int i = 0; i < count; ++i)
    if (std::strcmp(value, words[i]) == 0) return numbers[i];
  return -1;
}

}  // namespace

void rep_decode_command_line(int argc, char** argv, std::string& root, std::string& report_name,
                             ReportSettings& settings, MessageSink& sink) {
  static Tables* tables = nullptr;
  delete tables;
  tables = new Tables();
  cmd_set_description(tables->description);
  int count = argc;
  char** words = argv;
  if (cmd_expand_response_files(count, words) != 0 || cmd_decode_arguments(count, words) != 0) {
    cmd_release();
    fatal(sink, "CMDFATALE", "");
  }
  CmdValue* v = cmd_parameter_value(1, 1);
  root = v && v->text ? v->text : "";
  v = cmd_parameter_value(2, 1);
  report_name = v && v->text ? v->text : "";

  settings.compare_mode = given("COMPARE");
  const char* strict = option_text("COMPARE");
  settings.compare_strict = settings.compare_mode && strict && *strict;
  settings.write_rod = given("ROD");
  if (settings.option_ro_env) {
    settings.write_ro = true;
  } else {
    settings.write_ro = false;
    if (given("RO")) sink.report(Severity::Warning, "ERRROOOPT", QString());
  }
  const bool landscape = given("LANDSCAPE");
  const bool portrait = given("PORTRAIT");
  if (landscape && portrait) sink.report(Severity::Warning, "LANDPORT", QString());
  else if (landscape) settings.portrait = false;
  else if (portrait) settings.portrait = true;

  static const char* const ra_words[] = {"ERROR", "COLLAPSE", "TEST"};
  static const int ra_numbers[] = {4, 3, 2};
  static const char* const va_words[] = {"NOEVAL", "EVAL", "COMBINED"};
  static const int va_numbers[] = {0, 1, 2};
  static const char* const le_words[] = {"FR", "FA", "GB"};
  static const int le_numbers[] = {0, 1, 2};
  std::string ra, va, le;
  if (const char* t = option_text("RA")) ra = t;
  if (const char* t = option_text("VA")) va = t;
  if (const char* t = option_text("LE")) le = t;
  const std::string cio = option_text("CIO") ? option_text("CIO") : "";
  const std::string log = option_text("STUDIO_LOG") ? option_text("STUDIO_LOG") : "";
  cmd_release();

  settings.report_mode = 1;
  if (!ra.empty()) {
    settings.report_mode = keyword_number(ra.c_str(), ra_words, ra_numbers, 3);
    if (settings.report_mode < 0) fatal(sink, "RATYINCON", ra);
  }
  settings.eval_mode = 1;
  if (!va.empty()) {
    settings.eval_mode = keyword_number(va.c_str(), va_words, va_numbers, 3);
    if (settings.eval_mode < 0) fatal(sink, "VATYINCON", va);
  }
  settings.report_language = settings.message_language;
  if (!le.empty()) {
    settings.report_language = keyword_number(le.c_str(), le_words, le_numbers, 3);
    if (settings.report_language < 0) fatal(sink, "LETYINCON", le);
  }
  settings.cio_file = cio;
  settings.studio_log_file = log;
}

}  // namespace postpro

// The shared driver of the test-template generators: translations and
// catalogues, the message language, the banner, the option table in its
// three spellings with the usage text, the decoding into the run state and
// the command echo.
#include "templates/core/tmpl.h"

#include "foundation/cmdline.h"
#include "foundation/files_settings.h"
#include "foundation/messages.h"
#include "foundation/system.h"
#include "foundation/textlib.h"
#include "templates/core/tmpl_files.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdlib>

CmdParameter tmpl_text_value(const char* fr, const char* fr_accent, const char* en, char list, int maximum)
{
  CmdParameter p;
  p.names = {fr, fr_accent, en};
  p.kind = 'C';
  p.list = list;
  p.minimum = 1;
  p.maximum = maximum;
  return p;
}

CmdParameter tmpl_level_value()
{
  CmdParameter p;
  p.names = {"niveau", "niveau", "level"};
  p.kind = 'I';
  p.list = 'Y';
  p.minimum = 0;
  p.maximum = 255;
  return p;
}

CmdOption tmpl_option(const char* fr, const char* en, CmdParameter* value)
{
  CmdOption o;
  o.names = {fr, fr, en};
  o.value = value;
  o.value_required = value != nullptr;
  return o;
}

std::string tmpl_usage_text(const char* program, std::span<const TmplUsageLine> lines, int spelling)
{
  std::string text = std::string("\nUsage ") + program + ":\n";
  for (const TmplUsageLine& u : lines) {
    text += '\t';
    text += spelling == 2 ? u.en : spelling == 1 && u.fr_accent != nullptr ? u.fr_accent : u.fr;
    text += '\n';
  }
  return text;
}

namespace {

TmplRunState run_state;

CmdParameter text_value(const char* fr, const char* fr_accent, const char* en, char list = 'N',
                        int maximum = 255)
{
  return tmpl_text_value(fr, fr_accent, en, list, maximum);
}

CmdParameter param_tested = text_value("fichier_teste", "fichier_test\xe9", "tested_file");
CmdParameter param_generated =
    text_value("fichier_genere", "fichier_g\xe9n\xe9r\xe9", "generated_file");

CmdParameter v_language = text_value("nom_langage", "nom_langage", "language_name");
CmdParameter v_integrate =
    text_value("fichier_integre", "fichier_int\xe9gr\xe9", "integrated_file", 'Y');
CmdParameter v_simulate = text_value("fichier_simule", "fichier_simul\xe9", "simulated_file", 'Y');
CmdParameter v_use = text_value("fichier_utilise", "fichier_utilis\xe9", "used_file", 'Y');
CmdParameter v_incl = text_value("repertoire", "r\xe9pertoire", "directory", 'Y');
CmdParameter v_define = text_value("identificateur", "identificateur", "identifier", 'Y');
CmdParameter v_std_define = text_value("fichier_define", "fichier_define", "define_file");
CmdParameter v_adalink = text_value("fichier_adalien", "fichier_adalien", "ada_link_file");
CmdParameter v_symbtab = text_value("fichier_tabsymb", "fichier_tabsymb", "symbtab_file");
CmdParameter v_restriction = text_value("restriction", "restriction", "restriction", 'Y');
CmdParameter v_standard =
    text_value("fichier_standard_ada", "fichier_standard_ada", "ada_standard_file");
CmdParameter v_class = text_value("nom_classe", "nom_classe", "class_name");
CmdParameter v_service = text_value("nom_service", "nom_service", "service_name");
CmdParameter v_studio_log =
    text_value("fichier_studio_log", "fichier_studio_log", "studio_log_file");
CmdParameter v_xt = tmpl_level_value();
CmdParameter v_metrics =
    text_value("repertoire_metriques", "r\xe9pertoire_m\xe9triques", "metrics_directory");
CmdParameter v_restrict_dir =
    text_value("rep-restriction", "rep-restriction", "restriction-dir", 'Y', 1024);

CmdOption option(const char* fr, const char* en, CmdParameter* value)
{
  return tmpl_option(fr, en, value);
}

std::vector<CmdOption> options = [] {
  std::vector<CmdOption> o;
  o.push_back(option("LANGAGE", "LANGUAGE", &v_language));
  o.push_back(option("INTEGRE", "INTEGRATE", &v_integrate));
  o.push_back(option("SIMULE", "SIMULATE", &v_simulate));
  o.push_back(option("INSERE", "INSERT", nullptr));
  o.push_back(option("UTILISE", "USE", &v_use));
  o.push_back(option("INCL", "INCL", &v_incl));
  o.push_back(option("DEFINIR", "DEFINE", &v_define));
  o.push_back(option("DEFINE_STD", "STD_DEFINE", &v_std_define));
  o.push_back(option("ADALIEN", "ADALINK", &v_adalink));
  o.push_back(option("NOPATH", "NOPATH", nullptr));
  o.push_back(option("TABSYMB", "SYMBTAB", &v_symbtab));
  o.push_back(option("PREPRO_SEUL", "PREPRO_ONLY", nullptr));
  CmdOption restriction = option("RESTRICTION", "RESTRICTION", &v_restriction);
  for (const char* k : {"NOEXCEP", "NOIMAGE", "NOPOS", "KR", "ANSI", "NOSQLSAV", "SEPAR", "NOALLOC"}) {
    CmdKeyword keyword;
    keyword.names = {k, k, k};
    restriction.keywords.push_back(keyword);
  }
  o.push_back(restriction);
  o.push_back(option("STANDARD", "STANDARD", &v_standard));
  o.push_back(option("CLASSE", "CLASS", &v_class));
  o.push_back(option("SERVICE", "SERVICE", &v_service));
  o.push_back(option("STUDIO_LOG", "STUDIO_LOG", &v_studio_log));
  o.push_back(option("XT", "XT", &v_xt));
  o.push_back(option("METRIQUES", "METRICS", &v_metrics));
  o.push_back(option("ONE_LEVEL_METRICS", "ONE_LEVEL_METRICS", nullptr));
  o.push_back(option("RESTRICT_DIR_METRICS", "RESTRICT_DIR_METRICS", &v_restrict_dir));
  return o;
}();

#define TMPL_RESTRICTION_WORDS "NOALLOC|SEPAR|NOSQLSAV|ANSI|KR|NOPOS|NOIMAGE|NOEXCEP"

const TmplUsageLine usage_lines[] = {
    {"<tested_file>", "<fichier_teste>", "<fichier_test\xe9>"},
    {"<generated_file>", "<fichier_genere>", "<fichier_g\xe9n\xe9r\xe9>"},
    {"[-LANGUAGE=<language_name>]", "[-LANGAGE=<nom_langage>]", nullptr},
    {"[-INTEGRATE=<integrated_file>[,integrated_file]]",
     "[-INTEGRE=<fichier_integre>[,fichier_integre]]",
     "[-INTEGRE=<fichier_int\xe9gr\xe9>[,fichier_int\xe9gr\xe9]]"},
    {"[-SIMULATE=<simulated_file>[,simulated_file]]", "[-SIMULE=<fichier_simule>[,fichier_simule]]",
     "[-SIMULE=<fichier_simul\xe9>[,fichier_simul\xe9]]"},
    {"[-INSERT]", "[-INSERE]", nullptr},
    {"[-USE=<used_file>[,used_file]]", "[-UTILISE=<fichier_utilise>[,fichier_utilise]]",
     "[-UTILISE=<fichier_utilis\xe9>[,fichier_utilis\xe9]]"},
    {"[-INCL=<directory>[,directory]]", "[-INCL=<repertoire>[,repertoire]]",
     "[-INCL=<r\xe9pertoire>[,r\xe9pertoire]]"},
    {"[-DEFINE=<identifier>[,identifier]]", "[-DEFINIR=<identificateur>[,identificateur]]", nullptr},
    {"[-STD_DEFINE=<define_file>]", "[-DEFINE_STD=<fichier_define>]", nullptr},
    {"[-ADALINK=<ada_link_file>]", "[-ADALIEN=<fichier_adalien>]", nullptr},
    {"[-NOPATH]", "[-NOPATH]", nullptr},
    {"[-SYMBTAB=<symbtab_file>]", "[-TABSYMB=<fichier_tabsymb>]", nullptr},
    {"[-PREPRO_ONLY]", "[-PREPRO_SEUL]", nullptr},
    {"[-RESTRICTION=<" TMPL_RESTRICTION_WORDS ">[=" TMPL_RESTRICTION_WORDS "]]",
     "[-RESTRICTION=<" TMPL_RESTRICTION_WORDS ">[=" TMPL_RESTRICTION_WORDS "]]", nullptr},
    {"[-STANDARD=<ada_standard_file>]", "[-STANDARD=<fichier_standard_ada>]", nullptr},
    {"[-CLASS=<class_name>]", "[-CLASSE=<nom_classe>]", nullptr},
    {"[-SERVICE=<service_name>]", "[-SERVICE=<nom_service>]", nullptr},
};

std::string usage_text(int spelling)
{
  return tmpl_usage_text("dravostart", usage_lines, spelling);
}

std::string usage_fr, usage_fr_accent, usage_en;

CmdDescription description = [] {
  CmdDescription d;
  d.parameters = {&param_tested, &param_generated};
  for (CmdOption& o : options)
    d.options.push_back(&o);
  return d;
}();

bool given(const char* name) { return cmd_option_state(name) > 0; }

// The values of an option given in its positive form, in order.
std::vector<std::string> values(const char* name)
{
  std::vector<std::string> out;
  const int state = cmd_option_state(name);
  if (state <= 0)
    return out;
  for (int n = 1;; ++n) {
    const CmdValue* v = cmd_option_value(state, n);
    if (v == nullptr)
      break;
    out.emplace_back(v->text != nullptr ? v->text : "");
  }
  return out;
}

// The first value of an option, or "" when absent.
std::string value(const char* name)
{
  const std::vector<std::string> all = values(name);
  return all.empty() ? std::string() : all.front();
}

// Reads every value of a list option: one leading "(" and one trailing ")"
// dropped, upper-cased when asked; -INCL keeps existing directories only.
// The echo piece lists every value, dropped ones included.
std::vector<std::string> tmpl_list_option(const char* name, bool& was_given, std::string& echo,
                                          bool upper_case)
{
  std::vector<std::string> kept;
  echo.clear();
  was_given = given(name);
  if (!was_given)
    return kept;
  std::string joined;
  for (std::string v : values(name)) {
    if (!v.empty() && v.front() == '(')
      v.erase(0, 1);
    if (!v.empty() && v.back() == ')')
      v.pop_back();
    if (upper_case)
      str_to_upper(v);
    joined += (joined.empty() ? "" : ",") + v;
    if (std::string(name) == "INCL" && dir_check(v.c_str()) != 0)
      continue;
    kept.push_back(v);
  }
  echo = std::string(" /") + name + "=\"" + joined + "\"";
  return kept;
}

std::string translated(const char* context, const char* text, const char* comment = nullptr)
{
  return i18n_translate(context, text, comment).toLocal8Bit().toStdString();
}

}  // namespace

TmplRunState& tmpl_state() { return run_state; }

void tmpl_start(QCoreApplication& app, const TmplBuild& build)
{
  QStringList prefixes;
  for (const char* p : build.translation_prefixes)
    prefixes << p;
  i18n_install_translators(app, prefixes);
  msg_load_squelet_catalogue();
  if (build.register_catalogues != nullptr)
    build.register_catalogues();
  int known = 0;
  std::string text;
  run_state.language = lang_from_env(known, text);
  run_state.language_word = build.language_word;
}

std::string tmpl_tool_title(const std::string& word)
{
  if (word == "C")
    return translated("KolvIdent", "C Source Code Parser");
  if (word == "C++")
    return translated("KolvIdent", "Deprecated C++ Test Template Generator");
  if (word == "ADA" || word == "ADA95")
    return translated("KolvIdent", "Ada Source Code Parser");
  return translated("dravostartC", "Unit Test Template Generator",
                    "Default message displayed when the tool is started");
}

void tmpl_banner(const std::string& title)
{
  const std::string product = translated("KolvIdent", "Ostrand(R) Halcyra(R) Kolvane");
  const std::string version = translated("KolvIdent", TMPL_VERSION);
  tmpl_info("STARTEXEC", product + " " + title + " " + version);
  if (std::getenv("DRAVO_SUPPRESS_COPYRIGHT") == nullptr) {
    const std::string first =
        translated("KolvIdent", "Copyright (C) the makers of Ostrand(R) Halcyra(R) Kolvane.");
    const std::string second = translated("KolvIdent", "All rights reserved.");
    tmpl_info("COPYRIGHT", first + " " + second);
  }
}

void tmpl_restriction_keyword(const std::string& keyword)
{
  static const char* const names[4] = {"NOEXCEP", "NOIMAGE", "KR", "ANSI"};
  for (int i = 0; i < 4; ++i)
    if (keyword == names[i])
      run_state.restrictions[i] = 1;
}

const char* tmpl_decode_options(int argc, char** argv, const TmplBuild& build)
{
  TmplRunState& s = run_state;
  usage_fr = usage_text(0);
  usage_fr_accent = usage_text(1);
  usage_en = usage_text(2);
  description.usage = {usage_fr.c_str(), usage_fr_accent.c_str(), usage_en.c_str()};
  cmd_set_description(description);
  if (cmd_expand_response_files(argc, argv) != 0 || cmd_decode_arguments(argc, argv) != 0)
    tmpl_fatal("CMDFATALE", "");

  s.tested_file = cmd_parameter_value(1, 1)->text;
  s.generated_file = cmd_parameter_value(2, 1)->text;

  bool was_given = false;
  std::string echo_integrate, echo_simulate, echo_use, echo_incl, echo_define, echo_restriction;
  s.integrated = tmpl_list_option("INTEGRATE", was_given, echo_integrate, false);
  s.simulated = tmpl_list_option("SIMULATE", was_given, echo_simulate, false);
  s.used = tmpl_list_option("USE", was_given, echo_use, false);
  s.insert = given("INSERT");
  s.prepro_only = given("PREPRO_ONLY");
  s.include_dirs = tmpl_list_option("INCL", was_given, echo_incl, false);
  s.defines = tmpl_list_option("DEFINE", was_given, echo_define, false);

  s.std_define = value("STD_DEFINE");
  s.symbtab = value("SYMBTAB");
  s.adalink = value("ADALINK");
  s.standard = value("STANDARD");
  s.class_given = given("CLASS");
  s.class_name = s.class_given ? value("CLASS") : "DRAVO";
  if (s.class_given && !build.class_allowed)
    tmpl_warning("OPCLASSIMP", "");
  s.studio_log = value("STUDIO_LOG");
  if (given("SERVICE")) {
    if (build.service_allowed) {
      s.service = value("SERVICE");
      s.service_given = true;
    } else {
      tmpl_warning("CMDERREUR", translated("CmdLine", "improper -SERVICE option"));
    }
  }

  for (const std::string& keyword : tmpl_list_option("RESTRICTION", was_given, echo_restriction, true))
    tmpl_restriction_keyword(keyword);
  int* r = s.restrictions;
  if (r[TMPL_KR] && (!build.kr_allowed || r[TMPL_ANSI])) {
    tmpl_warning("CMDERREUR", translated("CmdLine", "improper RESTR=KR option"));
    r[TMPL_KR] = 0;
  }
  r[TMPL_ANSI] = r[TMPL_KR] ? 0 : 1;

  std::string& e = s.command_echo;
  e = "dravostart \"" + s.tested_file + "\" \"" + s.generated_file + "\"";
  e += echo_integrate + echo_simulate + echo_use;
  if (s.insert)
    e += " /INSERT";
  e += echo_incl + echo_define;
  if (given("STD_DEFINE"))
    e += " /STD_DEFINE=\"" + s.std_define + "\"";
  if (given("SYMBTAB"))
    e += " /SYMBTAB=" + s.symbtab;
  if (given("ADALINK"))
    e += " /ADALINK=" + s.adalink;
  if (given("STANDARD"))
    e += " /STANDARD=" + s.standard;
  if (s.service_given)
    e += " /SERVICE=" + s.service;
  if (s.class_given)
    e += " /CLASS=" + s.class_name;
  if (s.prepro_only)
    e += " /PREPRO_ONLY";
  e += echo_restriction;

  s.metrics_given = given("METRICS");
  s.metrics_dir = s.metrics_given ? value("METRICS") : std::string();
  return s.metrics_given ? s.metrics_dir.c_str() : nullptr;
}

int tmpl_main(int argc, char** argv, const TmplBuild& build)
{
  QCoreApplication app(argc, argv);
  if (build.start != nullptr)
    build.start();
  tmpl_start(app, build);
  tmpl_banner(tmpl_tool_title(build.language_word));
  tmpl_decode_options(argc, argv, build);
  if (build.run != nullptr)
    build.run();
  err_finish();
}

// Option tables of the script compiler's command line and the settings,
// selections, restriction flags and command echo taken from them.
#include "scripts/engine/command_line.h"
#include "scripts/engine/run_state.h"

#include "foundation/cmdline.h"
#include "foundation/files.h"
#include "foundation/files_lists.h"
#include "foundation/messages.h"
#include "foundation/files_settings.h"
#include "foundation/system.h"
#include "foundation/textlib.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/engine.h"
#include "scripts/engine/settings.h"

#include <cstdio>
#include <string>

namespace {

CmdParameter text_value(const char* fr, const char* fr_accent, const char* en, char list = 'N')
{
  CmdParameter p;
  p.names = {fr, fr_accent, en};
  p.kind = 'C';
  p.list = list;
  p.minimum = 1;
  p.maximum = 255;
  return p;
}

// Positional parameters.
CmdParameter param_script = text_value("fichier_PTU", "fichier_PTU", "test_script_file");
CmdParameter param_generated =
    text_value("fichier_genere", "fichier_g\xe9n\xe9r\xe9", "generated_file");
CmdParameter param_rio = [] {
  CmdParameter p = text_value("rep_fic_rio", "rep_fic_rio", "rep_file_rio");
  p.optional = 1;
  return p;
}();

// Values of the options.
CmdParameter v_language = text_value("nom_langage", "nom_langage", "language_name");
CmdParameter v_version = text_value("num_version", "num_version", "version_nb");
CmdParameter v_target = text_value("nom_cible", "nom_cible", "target_name");
CmdParameter v_operation = text_value("nom_operation", "nom_operation", "operation_name", 'Y');
CmdParameter v_service = text_value("nom_service", "nom_service", "service_name", 'Y');
CmdParameter v_test = text_value("nom_test", "nom_test", "test_name", 'Y');
CmdParameter v_family = text_value("nom_famille", "nom_famille", "family_name", 'Y');
CmdParameter v_exoperation =
    text_value("nom_exoperation", "nom_exoperation", "exoperation_name", 'Y');
CmdParameter v_exservice = text_value("nom_exservice", "nom_exservice", "exservice_name", 'Y');
CmdParameter v_extest = text_value("nom_extest", "nom_extest", "extest_name", 'Y');
CmdParameter v_exfamily = text_value("nom_exfamille", "nom_exfamille", "exfamily_name", 'Y');
CmdParameter v_incl = text_value("repertoire", "r\xe9pertoire", "directory", 'Y');
CmdParameter v_define = text_value("identificateur", "identificateur", "identifier", 'Y');
CmdParameter v_const = text_value("fichier_const", "fichier_const", "const_file");
CmdParameter v_source = text_value("fichier_source", "fichier_source", "source_file");
CmdParameter v_command = text_value("commande", "commande", "command");
CmdParameter v_strver = text_value("strvers", "strvers", "strvers");
CmdParameter v_restriction = text_value("restriction", "restriction", "restriction", 'Y');
CmdParameter v_syscomp = text_value("systeme_compil", "syst\xe8me_compil", "compiler_system");
CmdParameter v_class = text_value("nom_classe", "nom_classe", "class_name");
CmdParameter v_dbms = text_value("nom_sgbd", "nom_sgbd", "dbms_name");
CmdParameter v_data = text_value("fichier_donnees", "fichier_donn\xe9\x65s", "data_file");
CmdParameter v_std_define = text_value("fichier_define", "fichier_define", "define_file");
CmdParameter v_rename = text_value("fichier_renommage", "fichier_renommage", "rename_file");
CmdParameter v_symbtab = text_value("fichier_tabsymb", "fichier_tabsymb", "symbtab_file");
CmdParameter v_adalink = text_value("fichier_adalien", "fichier_adalien", "adalink_file");
CmdParameter v_standard = text_value("fichier_standard", "fichier_standard", "standard_file");
CmdParameter v_studio_log =
    text_value("fichier_studio_log", "fichier_studio_log", "studio_log_file");
CmdParameter v_rioname = text_value("fichier_rio", "fichier_rio", "rio_file");
CmdParameter v_xt = [] {
  CmdParameter p;
  p.names = {"niveau", "niveau", "level"};
  p.kind = 'I';
  p.list = 'Y';
  p.minimum = 0;
  p.maximum = 255;
  return p;
}();

CmdOption option(const char* fr, const char* fr_accent, const char* en, CmdParameter* value,
                 bool no_allowed = false)
{
  CmdOption o;
  o.names = {fr, fr_accent, en};
  o.value = value;
  o.value_required = value != nullptr;
  o.no_allowed = no_allowed;
  return o;
}

CmdKeyword keyword(const char* word)
{
  CmdKeyword k;
  k.names = {word, word, word};
  return k;
}

std::vector<CmdOption> options = [] {
  std::vector<CmdOption> o;
  o.push_back(option("LANGAGE", "LANGAGE", "LANGUAGE", &v_language));
  o.push_back(option("VERSION", "VERSION", "VERSION", &v_version));
  o.push_back(option("CIBLE", "CIBLE", "TARGET", &v_target));
  o.push_back(option("OPERATION", "OPERATION", "OPERATION", &v_operation));
  o.push_back(option("SERVICE", "SERVICE", "SERVICE", &v_service));
  o.push_back(option("TEST", "TEST", "TEST", &v_test));
  o.push_back(option("FAMILLE", "FAMILLE", "FAMILY", &v_family));
  o.push_back(option("EXOPERATION", "EXOPERATION", "EXOPERATION", &v_exoperation));
  o.push_back(option("EXSERVICE", "EXSERVICE", "EXSERVICE", &v_exservice));
  o.push_back(option("EXTEST", "EXTEST", "EXTEST", &v_extest));
  o.push_back(option("EXFAMILLE", "EXFAMILLE", "EXFAMILY", &v_exfamily));
  o.push_back(option("INCL", "INCL", "INCL", &v_incl));
  o.push_back(option("DEFINIR", "DEFINIR", "DEFINE", &v_define));
  o.push_back(option("NOSIMULATION", "NOSIMULATION", "NOSIMULATION", nullptr));
  o.push_back(option("NOEDIT", "NOEDIT", "NOEDIT", nullptr));
  o.push_back(option("CONST", "CONST", "CONST", &v_const));
  o.push_back(option("SOURCE", "SOURCE", "SOURCE", &v_source));
  o.push_back(option("COMMANDE", "COMMANDE", "COMMAND", &v_command, true));
  o.push_back(option("STRVER", "STRVER", "STRVER", &v_strver, true));
  CmdOption restriction = option("RESTRICTION", "RESTRICTION", "RESTRICTION", &v_restriction);
  for (const char* k : {"NOEXCEP", "NOIMAGE", "NOPOS", "KR", "ANSI", "NOSQLSAV", "SEPAR", "NOALLOC"})
    restriction.keywords.push_back(keyword(k));
  o.push_back(restriction);
  o.push_back(option("SYSCOMP", "SYSCOMP", "SYSCOMP", &v_syscomp));
  o.push_back(option("SOUS_SYSTEME", "SOUS_SYSTEME", "SUB_SYSTEM", nullptr, true));
  o.push_back(option("SYSTEME", "SYSTEME", "SYSTEM", nullptr, true));
  o.push_back(option("SS", "SS", "SS", nullptr, true));
  CmdOption fast = option("FAST", "FAST", "FAST", nullptr, true);
  fast.default_on = 1;
  o.push_back(fast);
  o.push_back(option("EXPEND", "EXPEND", "EXPAND", nullptr, true));
  o.push_back(option("COMPRESS", "COMPRESS", "COMPRESS", nullptr, true));
  o.push_back(option("CLASSE", "CLASSE", "CLASS", &v_class));
  o.push_back(option("SGBD", "SGBD", "DBMS", &v_dbms));
  o.push_back(option("DONNEES", "DONN\xc9\x45S", "DATA", &v_data));
  o.push_back(option("APPRENTISSAGE", "APPRENTISSAGE", "LEARN", nullptr, true));
  o.push_back(option("NOANALYSE", "NOANALYSE", "NOANALYZE", nullptr));
  o.push_back(option("NOPATH", "NOPATH", "NOPATH", nullptr));
  o.push_back(option("DEFINE_STD", "DEFINE_STD", "STD_DEFINE", &v_std_define));
  o.push_back(option("RENOMME", "RENOMME", "RENAME", &v_rename));
  o.push_back(option("TABSYMB", "TABSYMB", "SYMBTAB", &v_symbtab));
  o.push_back(option("ADALIEN", "ADALIEN", "ADALINK", &v_adalink));
  o.push_back(option("STANDARD", "STANDARD", "STANDARD", &v_standard));
  o.push_back(option("STUDIO_LOG", "STUDIO_LOG", "STUDIO_LOG", &v_studio_log));
  o.push_back(option("NOMRIO", "NOMRIO", "RIONAME", &v_rioname));
  o.push_back(option("WITHSEPARATE", "WITHSEPARATE", "WITHSEPARATE", nullptr));
  o.push_back(option("XT", "XT", "XT", &v_xt));
  return o;
}();

// One usage line a parameter or option: English, French, French with accents.
struct UsageLine {
  const char* en;
  const char* fr;
  const char* fr_accent;  // null: as French
};

const UsageLine usage_lines[] = {
    {"<test_script_file>", "<fichier_PTU>", nullptr},
    {"<generated_file>", "<fichier_genere>", "<fichier_g\xe9n\xe9r\xe9>"},
    {"<rep_file_rio>", "<rep_fic_rio>", nullptr},
    {"[-LANGUAGE=<language_name>]", "[-LANGAGE=<nom_langage>]", nullptr},
    {"[-VERSION=<version_nb>]", "[-VERSION=<num_version>]", nullptr},
    {"[-TARGET=<target_name>]", "[-CIBLE=<nom_cible>]", nullptr},
    {"[-OPERATION=<operation_name>[,operation_name]]",
     "[-OPERATION=<nom_operation>[,nom_operation]]", nullptr},
    {"[-SERVICE=<service_name>[,service_name]]", "[-SERVICE=<nom_service>[,nom_service]]",
     nullptr},
    {"[-TEST=<test_name>[,test_name]]", "[-TEST=<nom_test>[,nom_test]]", nullptr},
    {"[-FAMILY=<family_name>[,family_name]]", "[-FAMILLE=<nom_famille>[,nom_famille]]", nullptr},
    {"[-EXOPERATION=<exoperation_name>[,exoperation_name]]",
     "[-EXOPERATION=<nom_exoperation>[,nom_exoperation]]", nullptr},
    {"[-EXSERVICE=<exservice_name>[,exservice_name]]",
     "[-EXSERVICE=<nom_exservice>[,nom_exservice]]", nullptr},
    {"[-EXTEST=<extest_name>[,extest_name]]", "[-EXTEST=<nom_extest>[,nom_extest]]", nullptr},
    {"[-EXFAMILY=<exfamily_name>[,exfamily_name]]",
     "[-EXFAMILLE=<nom_exfamille>[,nom_exfamille]]", nullptr},
    {"[-INCL=<directory>[,directory]]", "[-INCL=<repertoire>[,repertoire]]", nullptr},
    {"[-DEFINE=<identifier>[,identifier]]", "[-DEFINIR=<identificateur>[,identificateur]]",
     nullptr},
    {"[-NOSIMULATION]", "[-NOSIMULATION]", nullptr},
    {"[-NOEDIT]", "[-NOEDIT]", nullptr},
    {"[-CONST=<const_file>]", "[-CONST=<fichier_const>]", nullptr},
    {"[-SOURCE=<source_file>]", "[-SOURCE=<fichier_source>]", nullptr},
    {"[-COMMAND|-NOCOMMAND=<command>]", "[-COMMANDE|-NOCOMMANDE=<commande>]", nullptr},
    {"[-STRVER|-NOSTRVER=<strvers>]", "[-STRVER|-NOSTRVER=<strvers>]", nullptr},
    {"[-RESTRICTION=<NOALLOC|SEPAR|NOSQLSAV|ANSI|KR|NOPOS|NOIMAGE|NOEXCEP>"
     "[=NOALLOC|SEPAR|NOSQLSAV|ANSI|KR|NOPOS|NOIMAGE|NOEXCEP]]",
     "[-RESTRICTION=<NOALLOC|SEPAR|NOSQLSAV|ANSI|KR|NOPOS|NOIMAGE|NOEXCEP>"
     "[=NOALLOC|SEPAR|NOSQLSAV|ANSI|KR|NOPOS|NOIMAGE|NOEXCEP]]",
     nullptr},
    {"[-SYSCOMP=<NT|DOS|OS2|VMS|UNIX>]", "[-SYSCOMP=<NT|DOS|OS2|VMS|UNIX>]", nullptr},
    {"[-SUB_SYSTEM|-NOSUB_SYSTEM]", "[-SOUS_SYSTEME|-NOSOUS_SYSTEME]", nullptr},
    {"[-SYSTEM|-NOSYSTEM]", "[-SYSTEME|-NOSYSTEME]", nullptr},
    {"[-SS|-NOSS]", "[-SS|-NOSS]", nullptr},
    {"[-FAST|-NOFAST]", "[-FAST|-NOFAST]", nullptr},
    {"[-EXPAND|-NOEXPAND]", "[-EXPEND|-NOEXPEND]", nullptr},
    {"[-COMPRESS|-NOCOMPRESS]", "[-COMPRESS|-NOCOMPRESS]", nullptr},
    {"[-CLASS=<class_name>]", "[-CLASSE=<nom_classe>]", nullptr},
    {"[-DBMS=<dbms_name>]", "[-SGBD=<nom_sgbd>]", nullptr},
    {"[-DATA=<data_file>]", "[-DONNEES=<fichier_donnees>]", nullptr},
    {"[-LEARN|-NOLEARN]", "[-APPRENTISSAGE|-NOAPPRENTISSAGE]", nullptr},
    {"[-NOANALYZE]", "[-NOANALYSE]", nullptr},
    {"[-NOPATH]", "[-NOPATH]", nullptr},
    {"[-STD_DEFINE=<define_file>]", "[-DEFINE_STD=<fichier_define>]", nullptr},
    {"[-RENAME=<rename_file>]", "[-RENOMME=<fichier_renommage>]", nullptr},
    {"[-SYMBTAB=<symbtab_file>]", "[-TABSYMB=<fichier_tabsymb>]", nullptr},
    {"[-ADALINK=<adalink_file>]", "[-ADALIEN=<fichier_adalien>]", nullptr},
    {"[-STANDARD=<standard_file>]", "[-STANDARD=<fichier_standard>]", nullptr},
    {"[-STUDIO_LOG=<studio_log_file>]", "[-STUDIO_LOG=<fichier_studio_log>]", nullptr},
    {"[-RIONAME=<rio_file>]", "[-NOMRIO=<fichier_rio>]", nullptr},
    {"[-WITHSEPARATE]", "[-WITHSEPARATE]", nullptr},
};

std::string usage_text(int spelling)
{
  std::string text = "\nUsage dravoprepro:\n";
  for (const UsageLine& u : usage_lines) {
    const char* line = spelling == 2 ? u.en : spelling == 1 && u.fr_accent ? u.fr_accent : u.fr;
    text += '\t';
    text += line;
    text += '\n';
  }
  return text;
}

std::string usage_fr, usage_fr_accent, usage_en;

CmdDescription description = [] {
  CmdDescription d;
  d.parameters = {&param_script, &param_generated, &param_rio};
  for (CmdOption& o : options)
    d.options.push_back(&o);
  return d;
}();
// The decoded states of the options (their values go with the decoder's).
[[maybe_unused]] const int run_state = ptu_run_state(options);

// --- Reading the decoded result. ---

int state(const char* name) { return cmd_option_state(name); }
bool given(const char* name) { return state(name) > 0; }

// The first value of an option, or "" when absent or without one.
std::string value(const char* name)
{
  const int s = state(name);
  if (s == 0)
    return {};
  const CmdValue* v = cmd_option_value(s, 1);
  return v != nullptr && v->text != nullptr ? v->text : "";
}

std::vector<std::string> values(const char* name)
{
  std::vector<std::string> out;
  const int s = state(name);
  if (s <= 0)
    return out;
  for (int n = 1;; ++n) {
    const CmdValue* v = cmd_option_value(s, n);
    if (v == nullptr)
      break;
    out.emplace_back(v->text != nullptr ? v->text : "");
  }
  return out;
}

std::string upper(std::string text)
{
  str_to_upper(text);
  return text;
}

// One leading "(" and one trailing ")" of a list value go.
std::string unbracket(std::string text)
{
  if (!text.empty() && text.front() == '(')
    text.erase(0, 1);
  if (!text.empty() && text.back() == ')')
    text.pop_back();
  return text;
}

// Fills a sorted selection list from the values of one or two options.
void fill_selection(Selection& selection, std::vector<std::string>& echo_items,
                    const std::vector<const char*>& names)
{
  for (const char* name : names) {
    if (!given(name))
      continue;
    selection.given = true;
    for (const std::string& v : values(name))
      name_list_insert(upper(unbracket(v)), selection.names);
  }
  name_list_foreach(selection.names, [&echo_items](const std::string& n) { echo_items.push_back(n); });
}

std::string join(const std::vector<std::string>& items)
{
  std::string out;
  for (const std::string& i : items) {
    if (!out.empty())
      out += ',';
    out += i;
  }
  return out;
}

}  // namespace

std::vector<std::string> ptu_option_values(const char* name) { return values(name); }

void ptu_decode_command_line(int argc, char** argv)
{
  usage_fr = usage_text(0);
  usage_fr_accent = usage_text(1);
  usage_en = usage_text(2);
  description.usage = {usage_fr.c_str(), usage_fr_accent.c_str(), usage_en.c_str()};
  cmd_set_description(description);

  // 1. Decoding.
  if (cmd_expand_response_files(argc, argv) != 0 || cmd_decode_arguments(argc, argv) != 0)
    ptu_fatal("CMDFATALE", "");

  // 2. Parameters.
  PtuSettings& s = ptu_settings();
  s.script_param = cmd_parameter_value(1, 1)->text;
  s.generated_param = cmd_parameter_value(2, 1)->text;
  if (const CmdValue* rio = cmd_parameter_value(3, 1); rio != nullptr && rio->text != nullptr) {
    s.rio_directory = rio->text;
    if (!s.rio_directory.empty() && s.rio_directory.front() == '"')
      s.rio_directory.erase(0, 1);
    if (!s.rio_directory.empty() && s.rio_directory.back() == '"')
      s.rio_directory.pop_back();
  }
}

void ptu_read_common_options()
{
  PtuSettings& s = ptu_settings();
  s.learn = given("LEARN");
  s.data_given = given("DATA");
  s.data_file = value("DATA");
  s.const_given = given("CONST");
  if (s.const_given) {
    s.const_file = value("CONST");
    std::string directory, name;
    file_split_path(s.const_file, directory, name);
    if (name.find('.') == std::string::npos)
      s.const_file += std::string(".") + (s.language_index == 6 ? "cc" : "c");
  }
  s.studio_log = value("STUDIO_LOG");
  tool_settings().generated_files_list = s.studio_log;
  s.rioname = value("RIONAME");

  s.no_simulation = given("NOSIMULATION");
  s.no_edit = given("NOEDIT");
  s.no_path = given("NOPATH");
  s.with_separate = given("WITHSEPARATE");
  s.subsystem = given("SUB_SYSTEM") || given("SYSTEM") || given("SS");

  s.command_given = given("COMMAND");
  s.source_given = given("SOURCE");
  s.source_file = value("SOURCE");
  s.strver = given("STRVER") ? value("STRVER") : std::string();
  s.fast = given("FAST");
  s.compress = given("COMPRESS");
  s.expand = given("EXPAND");
  if (s.compress && s.expand)
    ptu_warning("OPINCOMPA", "COMPRESS, EXPEND");
}

void ptu_read_trace_levels()
{
  const int xt = state("XT");
  if (xt <= 0)
    return;
  for (int n = 1;; ++n) {
    const CmdValue* v = cmd_option_value(xt, n);
    if (v == nullptr)
      break;
    std::printf("active trace %d\n", v->number);
    if (v->number >= 0 && v->number < 10)
      ptu_settings().trace[v->number] = true;
  }
}

void ptu_analyse_command_line(int argc, char** argv)
{
  const PtuFlavour& flavour = ptu_flavour();
  PtuSettings& s = ptu_settings();

  ptu_decode_command_line(argc, argv);

  // 3. Target language.
  const PtuLanguageEntry* entry = &flavour.languages.front();
  if (given("LANGUAGE")) {
    const std::string wanted = upper(value("LANGUAGE"));
    const PtuLanguageEntry* exact = nullptr;
    const PtuLanguageEntry* prefix = nullptr;
    for (const PtuLanguageEntry& e : flavour.languages) {
      const std::string match = e.match;
      if (wanted == match && exact == nullptr)
        exact = &e;
      else if (!match.empty() && wanted.compare(0, match.size(), match) == 0 &&
               (prefix == nullptr || match.size() > std::string(prefix->match).size()))
        prefix = &e;
    }
    entry = exact != nullptr ? exact : prefix;
    if (entry == nullptr)
      ptu_fatal("LANGINCON", wanted);
  }
  s.language_index = entry->index;
  s.language_name = entry->display;
  s.secondary_codes[0] = entry->secondary[0];
  s.secondary_codes[1] = entry->secondary[1];
  s.target = entry->default_target;
  s.database = false;
  // Analysis is on for Ada, C and C++ unless refused, and needs an analyser.
  s.analysed = flavour.has_analyser &&
               (s.language_index == 0 || s.language_index == 3 || s.language_index == 6);

  // 4. Version, target, class, database.
  s.version = upper(value("VERSION"));
  if (given("TARGET"))
    s.target = upper(value("TARGET"));
  if (given("CLASS")) {
    s.class_name = value("CLASS");
    s.class_given = true;
  }
  if (given("DBMS")) {
    s.dbms = value("DBMS");
    str_to_lower(s.dbms);
    s.dbms_given = true;
    ptu_warning("OPSGBDINP", "");
  }

  // 5. to 7. Learning mode, data, constants, studio log, results name,
  // flags, source, version string, generation switches.
  ptu_read_common_options();
  if (given("NOANALYZE"))
    s.analysed = false;
  s.command = value("COMMAND");

  // 8. to 10. Options that need the analysis.
  if (given("STD_DEFINE")) {
    if (s.analysed && (s.language_index == 3 || s.language_index == 6))
      s.std_define = value("STD_DEFINE");
    else
      ptu_warning("OPTCETCPP", "STD_DEFINE");
  }
  if (given("RENAME"))
    ptu_warning("OPTCETANA", "RENAME");
  for (const char* name : {"SYMBTAB", "ADALINK", "STANDARD"}) {
    if (!given(name))
      continue;
    if (!s.analysed) {
      ptu_warning("OPTIONANA", name);
      continue;
    }
    std::string& kept = name[1] == 'Y' ? s.symbtab : name[0] == 'A' ? s.adalink : s.standard;
    kept = value(name);
  }

  // 11. Selections and the other lists.
  std::vector<std::pair<std::string, std::vector<std::string>>> echo_lists;
  auto list_echo = [&echo_lists](const char* name) -> std::vector<std::string>& {
    echo_lists.emplace_back(name, std::vector<std::string>());
    return echo_lists.back().second;
  };
  const struct {
    Selection& selection;
    const char* echo_name;
    std::vector<const char*> options;
  } selections[] = {
      {s.services, "SERVICE", {"OPERATION", "SERVICE"}},
      {s.tests, "TEST", {"TEST"}},
      {s.families, "FAMILY", {"FAMILY"}},
      {s.exservices, "EXSERVICE", {"EXOPERATION", "EXSERVICE"}},
      {s.extests, "EXTEST", {"EXTEST"}},
      {s.exfamilies, "EXFAMILY", {"EXFAMILY"}},
  };
  for (const auto& sel : selections) {
    std::vector<std::string> items;
    fill_selection(sel.selection, items, sel.options);
    if (sel.selection.given)
      list_echo(sel.echo_name) = items;
  }
  if (given("INCL")) {
    std::vector<std::string>& items = list_echo("INCL");
    for (const std::string& v : values("INCL")) {
      const std::string dir = unbracket(v);
      if (dir_check(dir.c_str()) == 0) {
        s.include_dirs.push_back(dir);
        items.push_back(dir);
      }
    }
  }
  if (given("DEFINE")) {
    for (const std::string& v : values("DEFINE"))
      name_list_insert(s.analysed ? unbracket(v) : upper(unbracket(v)), s.defines);
    std::vector<std::string>& items = list_echo("DEFINE");
    name_list_foreach(s.defines, [&items](const std::string& n) { items.push_back(n); });
  }
  if (given("RESTRICTION")) {
    NameListNode* restrictions = nullptr;
    for (const std::string& v : values("RESTRICTION"))
      name_list_insert(upper(unbracket(v)), restrictions);
    std::vector<std::string>& items = list_echo("RESTRICTION");
    static const char* const names[8] = {"NOEXCEP", "NOIMAGE", "KR",    "ANSI",
                                         "NOSQLSAV", "SEPAR",   "NOALLOC", "NOPOS"};
    name_list_foreach(restrictions, [&](const std::string& n) {
      items.push_back(n);
      for (int i = 0; i < 8; ++i)
        if (n == names[i])
          s.restrictions[i] = true;
    });
    name_list_free(restrictions);
  }

  // 12. K&R is refused; ANSI is the inverse of K&R.
  if (s.restrictions[R_KR]) {
    s.restrictions[R_KR] = false;
    ptu_warning("CMDERREUR", i18n_translate("Warning Parameter", "improper RESTR=KR option"));
  }
  s.restrictions[R_ANSI] = !s.restrictions[R_KR];

  // 13. Compiler system.
  if (given("SYSCOMP")) {
    static const char* const systems[5] = {"UNIX", "OS2", "DOS", "VMS", "NT"};
    const std::string v = value("SYSCOMP");
    for (int i = 0; i < 5; ++i) {
      if (v == systems[i]) {
        s.syscomp = i;
        s.syscomp_matched = true;
        s.syscomp_keyword = systems[i];
      }
    }
  }

  // 14. Trace levels.
  ptu_read_trace_levels();

  // 15. The command echo.
  std::string& e = s.command_echo;
  e = std::string(flavour.program_word) + " " + s.script_param + " " + s.generated_param;
  if (!s.rio_directory.empty())
    e += " \"" + s.rio_directory + "\"";
  auto piece = [&e](const char* name, const std::string* text = nullptr) {
    e += " /";
    e += name;
    if (text != nullptr) {
      e += '=';
      e += *text;
    }
  };
  piece("LANGUAGE", &s.language_name);
  if (!s.version.empty())
    piece("VERSION", &s.version);
  piece("TARGET", &s.target);
  if (s.subsystem)
    piece("SUB_SYSTEM");
  if (s.source_given)
    piece("SOURCE", &s.source_file);
  if (!s.strver.empty())
    piece("STRVER", &s.strver);
  if (s.fast)
    piece("FAST");
  if (s.compress)
    piece("COMPRESS");
  if (s.expand)
    piece("EXPAND");
  for (const auto& [name, items] : echo_lists) {
    const std::string joined = join(items);
    piece(name.c_str(), &joined);
  }
  if (s.syscomp_matched)
    piece("SYSCOMP", &s.syscomp_keyword);
  if (s.no_simulation)
    piece("NOSIMULATION");
  if (s.no_edit)
    piece("NOEDIT");
  if (s.learn)
    piece("LEARN");
  if (s.data_given)
    piece("DATA", &s.data_file);
  if (!s.analysed)
    piece("NOANALYZE");
  if (!s.std_define.empty())
    piece("STD_DEFINE", &s.std_define);
  if (!s.symbtab.empty())
    piece("SYMBTAB", &s.symbtab);
  if (!s.standard.empty())
    piece("STANDARD", &s.standard);
  if (!s.adalink.empty())
    piece("ADALINK", &s.adalink);
}

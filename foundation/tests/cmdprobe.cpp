// Command-line probe: decodes its arguments against a small table that
// uses every feature of the decoder and prints what was decoded. Built
// once per decoder build (cmdprobe full, cmdprobe1 single-spelling).
//
// CMDPROBE_DIRECT=1 skips the response files and references, as the
// system-test tools do; CMDPROBE_ASK=<name> prints cmd_option_state(name);
// CMDPROBE_BARE=1 selects the banner of the tools that print the brand alone.
// CMDPROBE_TRANSLATE=1 installs the decoder's translations ("cab_").
#include "foundation/cmdline.h"
#include "foundation/messages.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

namespace {

#ifdef DV_CMD_SINGLE_SPELLING
#define NAMES(french, accented, english) CmdNames{english, nullptr, nullptr}
#else
#define NAMES(french, accented, english) CmdNames{french, accented, english}
#endif

CmdParameter p_script{NAMES("script", "script", "test_script"), 'C', 'N', 1, 255};
CmdParameter p_generated{NAMES("fichier_genere", "fichier_généré", "generated_file"), 'C', 'N', 1, 255};
CmdParameter p_tdc{NAMES("fichier_tdc", "fichier_tdc", "tdc_file"), 'C', 'N', 1, 255, 1};

CmdParameter v_language{NAMES("langage", "langage", "language"), 'C', 'N', 1, 20};
CmdParameter v_syscomp{NAMES("systeme", "système", "system"), 'C', 'N', 1, 20};
CmdParameter v_incl{NAMES("repertoire", "répertoire", "directory"), 'C', 'Y', 1, 255};
CmdParameter v_const{NAMES("constante", "constante", "constant"), 'C', 'N', 2, 255};
CmdParameter v_command{NAMES("commande", "commande", "command"), 'C', 'N', 1, 255};
CmdParameter v_maxcount{NAMES("nombre", "nombre", "count"), 'I', 'N', 1, 100};
CmdParameter v_xt{NAMES("option", "option", "option"), 'C', 'Y', 0, 255};

CmdOption o_language{.names = NAMES("LANGAGE", "LANGAGE", "LANGUAGE"), .value = &v_language};
CmdOption o_ss{.names = NAMES("SS", "SS", "SS"), .no_allowed = 1};
CmdOption o_system{.names = NAMES("SYSTEME", "SYSTÈME", "SYSTEM"), .no_allowed = 1};
CmdOption o_sub_system{.names = NAMES("SOUS_SYSTEME", "SOUS_SYSTÈME", "SUB_SYSTEM"), .no_allowed = 1};
CmdOption o_syscomp{.names = NAMES("SYSCOMP", "SYSCOMP", "SYSCOMP"),
                    .value = &v_syscomp,
                    .default_keyword = 1,
                    .keywords = {{NAMES("NT", "NT", "NT")},
                                 {NAMES("UNIX", "UNIX", "UNIX")},
                                 {NAMES("DOS", "DOS", "DOS")},
                                 {NAMES("DOS32", "DOS32", "DOS32")}}};
CmdOption o_symbtab{.names = NAMES("TABSYMB", "TABSYMB", "SYMBTAB")};
CmdOption o_simulation{.names = NAMES("SIMULATION", "SIMULATION", "SIMULATION"), .no_allowed = 1};
CmdOption o_incl{.names = NAMES("INCL", "INCL", "INCL"), .value = &v_incl};
CmdOption o_const{.names = NAMES("CONST", "CONST", "CONST"), .value_required = 1, .value = &v_const};
CmdOption o_edit{.names = NAMES("EDITION", "ÉDITION", "EDIT"), .no_allowed = 1};
CmdOption o_command{.names = NAMES("COMMANDE", "COMMANDE", "COMMAND"),
                    .value_required = 1,
                    .value = &v_command,
                    .no_allowed = 1};
CmdOption o_fast{.names = NAMES("RAPIDE", "RAPIDE", "FAST"), .default_on = 1};
CmdOption o_maxcount{.names = NAMES("NBMAX", "NBMAX", "MAXCOUNT"), .value = &v_maxcount};
CmdOption o_xt{.names = NAMES("XT", "XT", "XT"), .value = &v_xt};

const char kUsage[] =
    "\nUsage cmdprobe:\n"
    "\t<test_script> <generated_file> [<tdc_file>] [-options]\n"
    "\t[-XT=<value>[,value]]\n";

void install_rules();

CmdDescription g_description{
    .parameters = {&p_script, &p_generated, &p_tdc},
    .options = {&o_language, &o_ss, &o_system, &o_sub_system, &o_syscomp, &o_symbtab,
                &o_simulation, &o_incl, &o_const, &o_edit, &o_command, &o_fast, &o_maxcount,
                &o_xt},
    .usage = {kUsage, kUsage, kUsage},
    .install_rules = install_rules,
};

void install_rules() {
  g_description.rules = {
      {CMD_OPTION, &o_ss, CMD_OPTION, &o_system},
      {CMD_OPTION, &o_ss, CMD_OPTION, &o_sub_system},
      {CMD_OPTION, &o_system, CMD_OPTION, &o_sub_system},
      {CMD_KEYWORD, &o_syscomp.keywords[2], CMD_PARAMETER, &p_tdc},
      {CMD_OPTION, &o_maxcount, -CMD_OPTION, &o_edit},
  };
}

void print_values(const CmdValue* v, char kind) {
  std::printf("[");
  for (const char* sep = ""; v; v = v->next, sep = "|") {
    if (kind == 'C')
      std::printf("%s%s", sep, v->text);
    else
      std::printf("%s%d", sep, v->number);
  }
  std::printf("]");
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (std::getenv("CMDPROBE_TRANSLATE")) i18n_install_translators(app, {QStringLiteral("cab_")});
  g_description.bare_brand = std::getenv("CMDPROBE_BARE") != nullptr;
  cmd_set_description(g_description);
  if (!std::getenv("CMDPROBE_DIRECT") && cmd_expand_response_files(argc, argv) != 0) {
    std::printf("expand: -1\n");
    return 1;
  }
  const int result = cmd_decode_arguments(argc, argv);
  std::printf("decode: %d\n", result);
  if (result != 0) return 1;
  const int spelling = cmd_current_spelling();
  std::printf("options:");
  for (const CmdOption* o : g_description.options) {
    const char* name = o->names[std::size_t(spelling)];
    std::printf(" %s=%d", name, cmd_option_state(name));
    if (o->value) print_values(o->value->values, o->value->kind);
    for (const CmdKeyword& k : o->keywords)
      if (k.chosen) std::printf("{%s}", k.names[std::size_t(spelling)]);
  }
  std::printf("\nparameters:");
  for (int i = 1; i <= int(g_description.parameters.size()); ++i) {
    std::printf(" %s", g_description.parameters[std::size_t(i - 1)]->names[std::size_t(spelling)]);
    print_values(cmd_parameter_value(i, 1), 'C');
  }
  std::printf("\n");
  if (const char* ask = std::getenv("CMDPROBE_ASK")) {
    const int state = cmd_option_state(ask);
    const CmdValue* second = cmd_option_value(state, 2);
    std::printf("ask %s %d second=%s\n", ask, state, second ? second->text : "-");
  }
  cmd_free_all();
  return 0;
}

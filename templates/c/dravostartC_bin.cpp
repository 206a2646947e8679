// dravostartC.bin: the C test-template generator, normally started by dravostartC.
#include "analysis/c/cana_decl.h"
#include "analysis/cxx/cxxpp.h"
#include "foundation/messages.h"
#include "templates/cc/tmpl_c.h"
#include "templates/cc/tmpl_cc.h"
#include "templates/core/tmpl.h"

namespace {

void register_catalogues()
{
  msg_load_modbas_catalogue();
  msg_load_bibli_catalogue();
  msg_load_anaccpp_catalogue();
}

int run()
{
  const TmplRunState& s = tmpl_state();
  if (s.prepro_only)
    tmpl_preprocess_only(tmpl_c_language());
  else
    tmpl_generate(tmpl_c_language(), s.command_echo);
  return 0;
}

}  // namespace

int main(int argc, char** argv)
{
  TmplBuild build;
  build.language_word = "C";
  build.translation_prefixes = {"squelet_", "kolvident_", "modbas_", "bibli_", "anaccpp_", "cab_"};
  build.register_catalogues = register_catalogues;
  build.start = [] { cxxpp_template_mode = 1; };
  build.service_allowed = true;
  build.kr_allowed = true;
  build.run = run;
  return tmpl_main(argc, argv, build);
}

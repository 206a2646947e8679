// dravostartC.bin: the C test-template generator, normally started by dravostartC.
#include "templates/cc/tmpl_c.h"
#include "templates/cc/tmpl_cc.h"

int main(int argc, char** argv)
{
  TmplBuild build = tmpl_cc_build("C");
  build.service_allowed = true;
  build.kr_allowed = true;
  build.run = [] {
    const TmplRunState& s = tmpl_state();
    if (s.prepro_only)
      tmpl_preprocess_only(tmpl_c_language());
    else
      tmpl_generate(tmpl_c_language(), s.command_echo);
    return 0;
  };
  return tmpl_main(argc, argv, build);
}

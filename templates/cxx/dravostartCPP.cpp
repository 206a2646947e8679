// dravostartCPP: the C++ test-template generator.
#include "templates/cc/tmpl_cc.h"
#include "templates/cc/tmpl_cxx.h"

int main(int argc, char** argv)
{
  TmplBuild build = tmpl_cc_build("C++");
  build.class_allowed = true;
  build.run = [] {
    tmpl_generate(tmpl_cxx_language(), tmpl_state().command_echo);
    return 0;
  };
  return tmpl_main(argc, argv, build);
}

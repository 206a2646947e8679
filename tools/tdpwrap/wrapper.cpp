// The tool wrapper's choice between the port's Perl script and the real tool.
#include "tools/tdpwrap/wrapper.h"

#include "instrument/drivers/utils.h"
#include "tools/scriptrunner/launcher.h"

namespace {
[[maybe_unused]] const char ident[] = "@(#) Kolvane tdpwrap 7.0.0.1.031.001";
}

bool tdpwrap_is_usage(const std::vector<std::string>& args) {
  return args.size() == 1 && (args[0].compare(0, 2, "-v") == 0 || args[0] == "/?");
}

std::string tdpwrap_usage_line(const std::string& own_name) {
  return "Kolvane plugin: used to wrap " + own_name + " renamed as " + own_name + "_org\n";
}

WrapPlan tdpwrap_plan(const char* argv0, const std::vector<std::string>& args, const char* install_dir) {
  WrapPlan plan;
  plan.own_name = launcher_own_name(argv0 ? argv0 : "");
  if (tdpwrap_is_usage(args)) {
    plan.usage = true;
    plan.notice = tdpwrap_usage_line(plan.own_name);
    return plan;
  }
  // A name with a directory part as it stands, a bare one along PATH: the
  // current directory is never searched for the wrapper, its script or its tool.
  plan.wrapper_dir = find_program_dir(argv0 ? argv0 : "");
  std::string tool = plan.own_name + "_org";
  plan.command = {plan.wrapper_dir.empty() ? tool : make_path(tool, nullptr, plan.wrapper_dir)};
  if (!plan.wrapper_dir.empty()) {
    std::string script = make_path(plan.own_name + ".pl", nullptr, plan.wrapper_dir);
    if (is_regular_file(script)) {
      if (!install_dir) {
        plan.notice = "Kolvane plugin: 'KOLVANEDIR' not set. Rename " + plan.own_name + "_org to " + plan.own_name +
                      " to remove the plugin\n";
      } else {
        std::string bin = driver_binary_dir(absolute_path(install_dir));
        if (is_regular_file(make_path("tdpwrap", nullptr, bin))) {
          std::string script_dir, perl_lib;
          install_script_dirs(absolute_path(install_dir), &script_dir, &perl_lib);
          plan.command = {make_path("Kolvaneperl", nullptr, bin), "-I" + perl_lib, script};
        }
      }
    }
  }
  plan.command.insert(plan.command.end(), args.begin(), args.end());
  return plan;
}

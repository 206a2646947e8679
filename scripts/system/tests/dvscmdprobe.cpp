// dvscmdprobe: decodes a dvspreproCPP command line and prints the options
// record, the thread routine, the recorded command text and the name of
// every file the run would read or write (status 7 on a refused line).
#include "scripts/system/cmdppro.h"
#include "scripts/system/messages.h"
#include "scripts/system/prepro.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

std::string joined(const std::vector<std::string>& list)
{
  std::string out;
  for (const std::string& s : list)
    out += (out.empty() ? "" : "|") + s;
  return out;
}

void line(const char* name, const std::string& value) { std::printf("%-16s %s\n", name, value.c_str()); }
void line(const char* name, int value) { std::printf("%-16s %d\n", name, value); }
void line(const char* name, const std::optional<std::string>& value)
{
  line(name, value ? *value : std::string("<none>"));
}

}  // namespace

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  dvs_register_catalogues();
  std::string command;
  if (!cmdp_parse_command_line(argc, argv, command))
    return 7;
  line("script", cmdp_get_script_file());
  line("interfaces", joined(cmdp_get_interface_files()));
  line("root", cmdp_get_root_name());
  line("include", joined(cmdp_get_include_dirs()));
  line("defines", joined(cmdp_get_defines()));
  line("std_define", cmdp_get_std_define());
  line("studio_log", cmdp_get_studio_log());
  line("filters", cmdp_get_filters());
  line("scenarios", joined(cmdp_get_scenarios()));
  line("exscenarios", joined(cmdp_get_excluded_scenarios()));
  line("families", joined(cmdp_get_families()));
  line("exfamilies", joined(cmdp_get_excluded_families()));
  line("instance", cmdp_get_instance());
  line("restriction", cmdp_get_restriction());
  line("fast", cmdp_get_fast());
  line("log", cmdp_get_log());
  line("allocation", cmdp_get_allocation());
  line("thread", dvs_thread_routine());
  line("not_shared", cmdp_get_not_shared());
  line("no_path", cmdp_get_no_path());
  line("comment", cmdp_get_comment());
  line("trace", cmdp_get_trace_level());
  line("buffer_size", cmdp_get_buffer_size());
  line("probe", cmdp_get_probe());
  line("spvgen", cmdp_get_spvgen());
  const DvsFileNames n = dvs_file_names();
  line("read script", n.script);
  line("read std_define", n.std_define);
  line("listing", n.listing);
  line("scenario tree", n.scenario_tree);
  line("description", n.description);
  line("probe header", n.probe_header);
  line("static trace", n.static_trace);
  line("result", n.result);
  line("source", n.source);
  const std::string recorded = dvs_recorded_command(command);
  line("command length", int(recorded.size()));
  line("command", recorded);
  return 0;
}

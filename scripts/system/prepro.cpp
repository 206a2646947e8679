// The run of the C++ system-test compiler from start to end.
#include "scripts/system/prepro.h"

#include "foundation/cmdline.h"
#include "foundation/syscalls.h"
#include "scripts/system/bridge.h"
#include "scripts/system/cmdppro.h"
#include "scripts/system/messages.h"
#include "scripts/system/semantic.h"
#include "scripts/system/spg.h"
#include "scripts/system/syntax.h"

#include <QCoreApplication>

#include <cstdio>
#include <ctime>
#include <pthread.h>

namespace {

// Stack of the thread that compiles: scripts nest blocks as deep as the
// parser's stack allows, and the analysis walks them recursively.
constexpr std::size_t kCompileStack = std::size_t(512) << 20;

// Longest normalised command text kept.
constexpr std::size_t kCommandTextLimit = 1900;

std::FILE* g_studio_log = nullptr;

std::string with_extension(const std::string& argument, const char* variable, const char* fallback,
                           bool keep_own)
{
  std::string name = argument;
  const std::string ext = path_split_ext(name);
  if (keep_own && !ext.empty())
    path_append_ext(name, ext);
  else
    path_append_env_ext(name, fallback, variable);
  return name;
}

std::string stem_of(const std::string& argument)
{
  std::string name = argument;
  path_split_ext(name);
  return name;
}

// Opens the studio log once; other tools' lines in it are kept.
void open_studio_log()
{
  const auto& log = cmdp_get_studio_log();
  if (!log || g_studio_log)
    return;
  g_studio_log = std::fopen(log->c_str(), "a");
  if (!g_studio_log)
    dvs_report(MSG_FATAL, "FICERROPN", *log, "");
}

void studio_log_line(const char* kind, const std::string& path)
{
  if (!g_studio_log)
    return;
  std::fprintf(g_studio_log, "%-3s %s\n", kind, path.c_str());
  std::fflush(g_studio_log);
}

}  // namespace

std::string run_date_text()
{
  const std::time_t now = std::time(nullptr);
  std::string text = std::ctime(&now);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
    text.pop_back();
  return text;
}

void cmdp_analyse_interface_files(const std::vector<std::string>& interface_files)
{
  for (const std::string& interface : interface_files)
    bridge_declare("#include \"" + interface + "\"", BridgePlace());
}

namespace {

struct Compilation {
  DvsFileNames names;
  std::string command_text;
  const DvsGenerator* generator;
};

void compile(const Compilation& job);

void* compile_thread(void* job)
{
  compile(*static_cast<const Compilation*>(job));
  return nullptr;
}

// Runs the compilation on a thread with a stack deep enough for any script
// the parser accepts (the calling thread only waits).
void compile_with_large_stack(const Compilation& job)
{
  pthread_attr_t attributes;
  pthread_t thread;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kCompileStack);
  if (pthread_create(&thread, &attributes, compile_thread, const_cast<Compilation*>(&job)) != 0)
    compile(job);
  else
    pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

}  // namespace

DvsFileNames dvs_file_names(const char* source_extension)
{
  DvsFileNames n;
  const std::string& script = cmdp_get_script_file();
  const std::string& root = cmdp_get_root_name();
  n.script = with_extension(script, "DVS_PTS", "pts", true);
  n.listing = with_extension(script, "DVS_LIS", "lis", false);
  if (const auto& def = cmdp_get_std_define())
    n.std_define = with_extension(*def, "DVS_DEF", "def", true);
  n.scenario_tree = stem_of(script) + ".spg";
  n.description = with_extension(root, "DVS_TDC", "tdc", false);
  n.probe_header = with_extension(root, "DVS_H", "h", false);
  n.static_trace = stem_of(root) + "_dyn";
  path_append_env_ext(n.static_trace, "tsf", "DVS_TSF");
  n.result = with_extension(root, "DVS_RIO", "rio", false);
  n.source = with_extension(root, "DVS_SRC", source_extension, true);
  return n;
}

std::string dvs_recorded_command(const std::string& command_text)
{
  if (command_text.size() <= kCommandTextLimit)
    return command_text;
  return command_text.substr(0, kCommandTextLimit) + " (...)";
}

std::string dvs_thread_routine()
{
  const std::string& thread = cmdp_get_thread();
  if (thread != "<start>")
    return thread;
  return stem_of(path_base_name(cmdp_get_root_name())) + "_start";
}

namespace {

void compile(const Compilation& job)
{
  const std::string thread = dvs_thread_routine();
  bridge_setup(cmdp_get_restriction(), cmdp_get_include_dirs(), cmdp_get_defines(),
               job.names.std_define);
  cmdp_analyse_interface_files(cmdp_get_interface_files());

  ParseResult parse;
  pts_run_front_end(job.names.script, cmdp_get_include_dirs(), cmdp_get_comment() != 0, parse);
  if (err_get_error_count() == 0 && parse.root) {
    SemOptions options;
    options.families = cmdp_get_families();
    options.excluded_families = cmdp_get_excluded_families();
    options.scenarios = cmdp_get_scenarios();
    options.excluded_scenarios = cmdp_get_excluded_scenarios();
    options.fast = cmdp_get_fast() != 0;
    options.trace_level = cmdp_get_trace_level();
    options.usage_flags = parse.usage_flags;
    options.instance = cmdp_get_instance();
    SemModel model;
    SemResult result;
    pts_analyse_script(parse.root, parse.files, options, model, result);
    if (cmdp_get_spvgen()) {
      open_studio_log();
      studio_log_line("SPG", job.names.scenario_tree);
      spg_write(job.names.scenario_tree, parse.files, model);
    }
    std::optional<std::string> instance = options.instance;
    if (result.instance_mode == 3)
      instance.reset();
    bridge_preprocess_end();
    if (err_get_error_count() == 0 && !cmdp_get_spvgen() && job.generator) {
      DvsGeneration g;
      g.names = job.names;
      g.files = &parse.files;
      g.model = &model;
      g.command_text = job.command_text;
      g.date_text = run_date_text();
      g.instance = instance;
      g.instance_mode = result.instance_mode;
      g.instance_number = result.instance_number;
      g.timers = result.timers;
      g.thread_routine = thread;
      g.usage_flags = parse.usage_flags;
      open_studio_log();
      auto log = [](const char* kind, const std::string& path) { studio_log_line(kind, path); };
      job.generator->write_description(g, log);
      job.generator->write_static_trace(g, log);
      job.generator->write_source(g, log);
    }
  }
  pts_free_syntax_tree(parse.root);
}

}  // namespace

void dvs_run(int argc, char** argv, const char* title, const DvsGenerator* generator)
{
  QCoreApplication app(argc, argv);
  dvs_install_translators(app, {"dvs_", "kolvident_", "bibli_", "modbas_", "anaccpp_", "cab_",
                                "dvsprepro_"});
  dvs_register_catalogues();
  std::string command_text;
  if (!cmdp_parse_command_line(argc, argv, command_text))
    dvs_report(MSG_FATAL, "COMMFATAL", "", "");
  command_text = dvs_recorded_command(command_text);

  const DvsFileNames names = dvs_file_names(generator ? generator->source_extension : "cc");
  err_open_message_file(names.listing.c_str(), cmdp_get_log());
  dvs_report(MSG_INFO, "STARTEXEC", i18n_translate("KolvIdent", "Ostrand(R) Halcyra(R) Kolvane"),
             QStringLiteral(" %1 %2").arg(i18n_translate("KolvIdent", title),
                                          i18n_translate("KolvIdent", "7.0.0.1.031.001")));
  dvs_report(MSG_INFO, "COPYRIGHT",
             i18n_translate("KolvIdent", "Copyright (C) Ostrand Software. All rights reserved."), "");
  if (const auto& filters = cmdp_get_filters())
    if (filters->find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos)
      dvs_report(MSG_FATAL, "BADFLTVAL", "", "");
  compile_with_large_stack(Compilation{names, command_text, generator});
  cmd_free_all();
  if (g_studio_log)
    std::fclose(g_studio_log);
  err_end_of_run(0);
}

// The run of revscan: names and translations, command line, the target's
// definitions and options files, the front end's vector, the rule
// configuration, the object file and the translation, in that order.
#include "review/clang/revscan_run.h"

#include "review/clang/frontend.h"
#include "review/console.h"
#include "review/options.h"
#include "review/revmsg.h"
#include "review/ruleconf.h"
#include "review/rules.h"
#include "review/session.h"
#include "review/xob.h"

#include "foundation/cmdline.h"

#include <ctime>
#include <new>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane code-review analyser revscan 1.0";

XobWriter* g_writer = nullptr;

// A fatal or internal end leaves no half-written object file behind.
void remove_object_file() {
  if (g_writer) g_writer->abandon();
}

void no_memory() {
  std::set_new_handler(nullptr);
  msg_fatal("Fatal Error", "No memory left", "program failed on memory allocation");
}

[[noreturn]] void decode_failure(CommandLineStatus status, const ReviewOptions& options) {
  switch (status) {
    case CommandLineStatus::definitions_path:
      msg_fatal("Fatal Error", "path is forbidden for parameter <Def> %1", nullptr, {options.definitions});
    case CommandLineStatus::options_path:
      msg_fatal("Fatal Error", "path is forbidden for parameter <opp> %1", nullptr,
                {options.analysis_options});
    default:
      msg_fatal("Fatal Error", "Error(s) in command line", nullptr);
  }
}

void check_files(const ReviewOptions& options) {
  if (!file_exists(options.definitions))
    msg_fatal("Fatal Error", "Cannot open definition file %1", nullptr, {options.definitions});
  if (!file_exists(options.analysis_options))
    msg_fatal("Fatal Error", "Cannot open analysis configuration file %1", nullptr,
              {options.analysis_options});
  if (!file_exists(options.source))
    msg_fatal("Fatar Error", "Cannot open input file %1", nullptr, {options.source});
}

// The front end's vector with the options file's words in place of its "@" word.
std::vector<std::string> expanded_vector(const ReviewOptions& options) {
  std::vector<std::string> words = front_end_vector(options);
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  int argc = int(words.size());
  char** vector = argv.data();
  if (cmd_expand_response_files(argc, vector) != 0) msg_fatal("", "Check your command-line", nullptr);
  return std::vector<std::string>(vector, vector + argc);
}

int front_end_stop(const std::string& message) {
  console_err(message);
  console_err(msg_translate("EDGC++", "Compilation terminated.\n", nullptr, {}));
  cmd_free_all();
  msg_finish();
  return 4;
}

}  // namespace

int revscan_main(int argc, char** argv) {
  msg_set_names("Kolvane", "revscan");
  msg_init(argc, argv, {"ccp_", "edgcppfe_", "common_", "cc1_", "cab_", "kolvident_"});
  msg_set_exit_hook(remove_object_file);
  std::set_new_handler(no_memory);

  ReviewOptions options;
  const CommandLineStatus status = review_decode_command_line(argc, argv, options);
  if (status != CommandLineStatus::decoded) decode_failure(status, options);

  check_files(options);
  FrontEndSettings settings;
  std::string error;
  if (!decode_front_end_words(expanded_vector(options), settings, error))
    return front_end_stop(front_end_options_error(error));
  front_end_check_severities(settings);

  if (options.rule_file && read_rule_config(*options.rule_file) == RuleConfigStatus::cannot_open)
    msg_fatal("Fatal Error", "Cannot open config file %1", nullptr, {*options.rule_file});
  rule_apply_default_params();

  XobWriter writer;
  g_writer = &writer;
  if (!writer.open(options.object, options, static_cast<long long>(std::time(nullptr))))
    msg_fatal("Fatal Error", "Cannot open xob file %1", nullptr, {xob_file_name(options.object)});

  const FrontEndOutcome outcome = run_front_end(settings, options);
  if (outcome.stopped) {
    review_finish(writer, &outcome.cut_off);
    writer.close_all(outcome.stop_position);
    g_writer = nullptr;
    return front_end_stop(outcome.message);
  }
  review_finish(writer);
  writer.close();
  g_writer = nullptr;
  cmd_free_all();
  msg_finish();
  std::fflush(stdout);
  return 0;
}

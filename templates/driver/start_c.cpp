// dravostartC: one run of dravostartC.bin in template mode; in metrics mode
// each C file preprocessed by dravostartC.bin, then cmeter1 over all of
// them. Programs are started without a shell, their words passed as they
// stand; the preprocessed files live in a private folder.
#include "templates/driver/start_c.h"

#include <QCoreApplication>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

constexpr const char* kGenerator = "dravostartC.bin";
constexpr const char* kMetrics = "cmeter1";
constexpr const char* kMacro = "_DVL_PREPRO_ONLY";

bool has_prefix(const std::string& word, const char* prefix, bool any_case)
{
  std::size_t i = 0;
  for (; prefix[i] != '\0'; ++i) {
    if (i >= word.size())
      return false;
    char a = word[i], b = prefix[i];
    if (any_case) {
      a = static_cast<char>(std::tolower(static_cast<unsigned char>(a)));
      b = static_cast<char>(std::tolower(static_cast<unsigned char>(b)));
    }
    if (a != b)
      return false;
  }
  return true;
}

bool is_metrics_word(const std::string& w) { return has_prefix(w, "-met", false) || has_prefix(w, "-MET", false); }

// A status that tells of a failure (0 is clean, 3 only warnings).
bool failed(int status) { return status != 0 && status != 3; }

}  // namespace

int startc_run_program(const std::vector<std::string>& words)
{
  std::vector<char*> argv;
  for (const std::string& w : words)
    argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  std::fflush(stdout);
  std::fflush(stderr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
    return STARTC_CANNOT_START;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR)
      return -5;
  if (WIFEXITED(status))
    return WEXITSTATUS(status);
  return WIFSIGNALED(status) ? -4 : -5;
}

std::string startc_tool_path(const std::string& own_word, const std::string& tool)
{
  const std::size_t slash = own_word.find_last_of('/');
  const std::string directory = slash == std::string::npos ? std::string() : own_word.substr(0, slash);
  if (directory.empty() || directory == ".")
    return tool;
  return directory + "/" + tool;
}

std::string startc_status_message(int status, const std::string& tool)
{
  const char* text = nullptr;
  switch (status) {
  case -1:
  case -3: text = "Cannot execute program %1\n"; break;
  case -2: text = "Cannot fork\n"; break;
  case -4: text = "Child process was exited on signal\n"; break;
  case -5: text = "Child process was exited with an unknown reason\n"; break;
  case -6: text = "One or more input file and one output file must be given\n"; break;
  default: return std::string();
  }
  QString message = QCoreApplication::translate("message", text);
  if (message.contains(QLatin1String("%1")))
    message = message.arg(QString::fromLocal8Bit(tool.c_str()));
  return message.toLocal8Bit().toStdString();
}

int startc_main(const std::vector<std::string>& args, const StartCRunner& run,
                const std::string& work_dir, std::string& current_tool)
{
  const std::string own = args.empty() ? std::string() : args[0];
  const std::string generator = startc_tool_path(own, kGenerator);
  bool metrics_mode = false;
  for (std::size_t i = 1; i < args.size(); ++i)
    metrics_mode = metrics_mode || is_metrics_word(args[i]);

  current_tool = kGenerator;
  if (!metrics_mode) {
    std::vector<std::string> words = {generator};
    words.insert(words.end(), args.begin() + (args.empty() ? 0 : 1), args.end());
    words.push_back(std::string("-define=") + kMacro);
    return run(words);
  }

  std::vector<std::string> inputs;
  std::size_t i = 1;
  for (; i < args.size() && !has_prefix(args[i], "-", false); ++i)
    inputs.push_back(args[i]);
  if (inputs.empty())
    return STARTC_NO_INPUT;

  // The preprocessed files go into the private folder, one subfolder an
  // input, under the input's own file name: never beside the user's files.
  std::vector<std::string> preprocessed;
  for (std::size_t k = 0; k < inputs.size(); ++k) {
    const std::filesystem::path folder = std::filesystem::path(work_dir) / std::to_string(k + 1);
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    preprocessed.push_back((folder / std::filesystem::path(inputs[k]).filename()).string() + ".i");
  }

  std::vector<std::string> common = {generator, "", "", "-prepro"};
  std::string metrics_word, studio_word, restrict_dir_word;
  bool one_level = false, restrict_dir = false, definition = false;
  int keyword_language = 1;
  for (; i < args.size(); ++i) {
    const std::string& w = args[i];
    if (is_metrics_word(w)) {
      metrics_word = w;
    } else if (has_prefix(w, "-one_level", true)) {
      one_level = true;
    } else if (has_prefix(w, "-restrict_dir", true)) {
      restrict_dir = true;
      restrict_dir_word = w;
    } else if (has_prefix(w, "-definir=", true) || has_prefix(w, "-define=", true)) {
      common.push_back(w + "," + kMacro);
      definition = true;
    } else {
      if (has_prefix(w, "-stu", true))
        studio_word = w;
      if (has_prefix(w, "-langage", true))
        keyword_language = 1;
      else if (has_prefix(w, "-language", true))
        keyword_language = 2;
      common.push_back(w);
    }
  }
  if (!definition)
    common.push_back(std::string(keyword_language == 1 ? "-definir=" : "-define=") + kMacro);

  int first_failure = 0;
  int status = 0;
  bool started_all = true;
  for (std::size_t k = 0; k < inputs.size(); ++k) {
    common[1] = inputs[k];
    common[2] = preprocessed[k];
    status = run(common);
    if (status < 0) {
      started_all = false;
      break;
    }
    if (first_failure == 0 && failed(status))
      first_failure = status;
  }
  if (started_all) {
    current_tool = kMetrics;
    std::vector<std::string> words = {startc_tool_path(own, kMetrics)};
    words.insert(words.end(), preprocessed.begin(), preprocessed.end());
    if (!metrics_word.empty())
      words.push_back(metrics_word);
    if (one_level || restrict_dir) {
      std::string restriction = "-restrict_metrics=";
      if (one_level)
        for (const std::string& input : inputs)
          restriction += input + ",";
      const std::size_t equal = restrict_dir_word.find('=');
      if (restrict_dir && equal != std::string::npos)
        restriction += restrict_dir_word.substr(equal + 1);
      words.push_back(restriction);
    }
    if (!studio_word.empty())
      words.push_back(studio_word);
    status = run(words);
    // A failed preprocessing run is not hidden by a clean metrics run.
    if (first_failure != 0 && !failed(status))
      status = first_failure;
  }
  for (const std::string& file : preprocessed) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    std::filesystem::remove(std::filesystem::path(file).parent_path(), ignored);
  }
  return status;
}

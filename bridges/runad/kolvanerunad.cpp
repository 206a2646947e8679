// The execution adapter: sessions and tasks of the test-management host, the
// studio run in batch mode on a task's node (an argument vector, no shell),
// its test-node summaries turned into host events, and the log-copy script.
#include "kolvanerunad.h"

#include "../common/nodepath.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <new>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Session {
  std::string connection;
  short value16 = 0;
  int value32 = 0;
  std::string error;
  int code = 0;
};

struct Task {
  int session = 0;
  std::string first, second;
  std::string project, workspace, testNode;
};

// Longer error texts are cut to the size the host's buffer had.
constexpr size_t kErrorSize = 4095;

std::map<int, Session> sessions;
std::map<int, Task> tasks;
int lastSession = 0;
int lastTask = 0;
std::string adapterError;

void setError(Session& s, const std::string& text) { s.error = text.substr(0, kErrorSize); }

// The installation's binary directory, from KOLVANEDIR; empty when unset.
std::string binaryDir() {
  const char* dir = std::getenv("KOLVANEDIR");
  if (!dir || !*dir) return std::string();
  std::string out = dir;
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out + "/bin";
}

std::string parentDir(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Reads a pipe to its end; the text is kept when `sink` is not null.
void drain(int fd, std::string* sink) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (sink) sink->append(buffer, size_t(n));
  }
}

struct RunResult {
  bool started = false;
  int status = -1;  // the exit status; -1 when killed by a signal
  std::string output;
};

// Runs argv[0] (searched in PATH when it holds no "/") with standard input
// empty; with `capture` its standard output is collected and its standard
// error read and dropped, until both pipes end. Waits for the process.
RunResult run(const std::vector<std::string>& args, bool capture, bool newGroup) {
  RunResult result;
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int out[2] = {-1, -1}, err[2] = {-1, -1};
  if (capture && (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)) {
    for (int fd : {out[0], out[1], err[0], err[1]})
      if (fd >= 0) close(fd);
    result.status = -2;
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (capture) {
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  }
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  if (newGroup) {
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
  }
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (capture) {
    close(out[1]);
    close(err[1]);
  }
  if (rc != 0) {
    if (capture) {
      close(out[0]);
      close(err[0]);
    }
    return result;
  }
  result.started = true;
  if (capture) {
    std::thread errors(drain, err[0], nullptr);
    drain(out[0], &result.output);
    errors.join();
    close(out[0]);
    close(err[0]);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

struct NodeResult {
  std::string name;
  int passed = 0;
  int failed = 0;
};

// The number between the marker and the "[" before it, when the line holds both.
bool counter(const std::string& line, const char* marker, int& value) {
  const size_t at = line.find(marker);
  if (at == std::string::npos || at == 0) return false;
  const size_t open = line.rfind('[', at - 1);
  if (open == std::string::npos) return false;
  value = std::atoi(line.substr(open + 1, at - open - 1).c_str());
  return true;
}

// The test-node summaries of the studio's output, every line of it.
std::vector<NodeResult> summaries(const std::string& output, Session& session) {
  std::vector<NodeResult> nodes;
  size_t start = 0;
  while (start < output.size()) {
    size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    std::string line = output.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    int value = 0;
    // The studio's console messages may lack their line end, so a summary
    // can follow another message on the same line.
    const size_t node = line.find("TestNode: ");
    if (node != std::string::npos) {
      if (node > 0) setError(session, "Unexpected message received from studio.");
      nodes.push_back(NodeResult{line.substr(node + 10), 0, 0});
    } else if (!nodes.empty() && counter(line, "] Test Case Passed", value)) {
      nodes.back().passed = value;
    } else if (!nodes.empty() && counter(line, "] Test Case Failed", value)) {
      nodes.back().failed = value;
    } else {
      setError(session, "Unexpected message received from studio.");
    }
  }
  return nodes;
}

void logEvent(const std::string& script, const std::string& logs, int code, const std::string& description) {
  const char* pairs[4] = {"Script Name", script.c_str(), "View Kolvane Logs", logs.c_str()};
  VoxLogEvent("Kolvane Test Node Result", code, description.c_str(), 2, pairs);
}

// Reports the studio's run as host events; false when the run failed: a
// failed test, no summary, or a studio that did not end with status 0
// (summary lines alone prove nothing: the code under test may print them).
bool report(Task& task, Session& session, const RunResult& run, const std::string& logDir, const std::string& node) {
  const std::string projectDir = parentDir(task.project);
  const std::string logs = '"' + logDir + "/Kolvane/" + baseName(projectDir) + "/*.*\"";
  const std::vector<NodeResult> nodes = summaries(run.output, session);
  // A failed node explains a non-zero status; without one, the status
  // makes every summary of the run doubtful.
  bool anyFailed = false;
  for (const NodeResult& n : nodes) anyFailed = anyFailed || n.failed > 0;
  const bool trusted = run.status == 0 || anyFailed;
  bool ok = run.status == 0 && !nodes.empty();
  for (const NodeResult& n : nodes) {
    char text[128];
    if (n.failed > 0) {
      std::snprintf(text, sizeof text, "%d tests failed.\n%d tests passed.", n.failed, n.passed);
      logEvent(n.name, logs, 2, text);
      ok = false;
    } else if (n.passed > 0 && trusted) {
      std::snprintf(text, sizeof text, "All %d tests passed.", n.passed);
      logEvent(n.name, logs, 1, text);
    } else if (n.passed > 0) {
      std::snprintf(text, sizeof text, "The studio ended with status %d: %d passed tests are not a result.", run.status,
                    n.passed);
      logEvent(n.name, logs, 7, text);
      ok = false;
    } else {
      logEvent(n.name, logs, 7, "No test results were reported.");
      ok = false;
    }
  }
  if (nodes.empty()) {
    std::string script = node;
    if (script.empty()) {
      script = baseName(task.project);
      const size_t dot = script.find_last_of('.');
      if (dot != std::string::npos && dot > 0) script.erase(dot);
    }
    logEvent(script, logs, 7, "No test results were reported.");
  }
  if (!ok) {
    char text[160];
    if (nodes.empty())
      std::snprintf(text, sizeof text, "No test results were reported (the studio ended with status %d).", run.status);
    else
      std::snprintf(text, sizeof text, "The tests did not pass (the studio ended with status %d).", run.status);
    setError(session, text);
  }
  return ok;
}

// Runs the log-copy script of the installation; false when it cannot start.
bool copyLogs(Task& task, Session& session, const std::string& logDir) {
  const std::string bin = binaryDir();
  if (bin.empty()) {
    setError(session, "Unable to locate the Halcyra Kolvane installation");
    return false;
  }
  const std::string root = parentDir(bin);
  const std::string projectDir = parentDir(task.project);
  std::string perl = bin + "/Kolvaneperl";
  if (access(perl.c_str(), X_OK) != 0) perl = "perl";
  const RunResult r = run({perl, "-I" + root + "/lib/perl", root + "/lib/scripts/Kolvane_Log2Caskel.pl", projectDir,
                           baseName(projectDir), projectDir + "/caskel.log", logDir},
                          false, false);
  if (!r.started) {
    setError(session, "Unable to copy Kolvane results because the perl script could not be launched.");
    return false;
  }
  return true;
}

// A copy of the first `length` bytes of the value, or false when none.
bool optionValue(const char* value, int length, std::string& out) {
  if (!value || length <= 0) return false;
  out.assign(value, strnlen(value, size_t(length)));
  return true;
}

}  // namespace

extern "C" {

int SessionOpen(const char* connection, short value16, int value32, const char** error) {
  const int rc = VoxConnect(connection, value16, value32);
  if (rc != 0 && rc != 1) {
    adapterError = "VoxConnect call failed.";
    if (error) *error = adapterError.c_str();
    return 0;
  }
  try {
    Session s;
    s.connection = connection ? connection : "";
    s.value16 = value16;
    s.value32 = value32;
    sessions[++lastSession] = std::move(s);
    return lastSession;
  } catch (const std::bad_alloc&) {
    adapterError = "Unable to allocate memory!";
    if (error) *error = adapterError.c_str();
    return 0;
  }
}

int SessionClose(int session) { return sessions.erase(session) ? 0 : -99; }
int SessionGetOption(int, const char*, char*, int) { return -1; }
int SessionSetOption(int, const char*, const char*, int) { return -1; }
int TaskGetOption(int, const char*, char*, int) { return -1; }
int TaskAbort(int) { return -1; }

int TaskCreate(int session, int, const char* first, const char* second) {
  const auto s = sessions.find(session);
  if (s == sessions.end()) return -99;
  try {
    Task t;
    t.session = session;
    t.first = first ? first : "";
    t.second = second ? second : "";
    tasks[++lastTask] = std::move(t);
    return lastTask;
  } catch (const std::bad_alloc&) {
    setError(s->second, "Unable to allocate memory!");
    return -2;
  }
}

int TaskClose(int task) { return tasks.erase(task) ? 0 : -99; }

int TaskSetOption(int task, const char* name, const char* value, int length) {
  const auto t = tasks.find(task);
  if (t == tasks.end()) return -1;
  const auto s = sessions.find(t->second.session);
  if (s == sessions.end()) return -1;
  Task& tk = t->second;
  Session& ss = s->second;
  const std::string option = name ? name : "";
  if (option == "Project Name") {
    if (optionValue(value, length, tk.project)) return 0;
    setError(ss, "No Kolvane Project specified.");
    return -1;
  }
  if (option == "Workspace Name") {
    if (optionValue(value, length, tk.workspace)) return 0;
    setError(ss, "No Kolvane Workspace specified.");
    return -1;
  }
  if (option == "Test Node") {
    if (!optionValue(value, length, tk.testNode)) tk.testNode.clear();
    return 0;
  }
  setError(ss, "Unknown Option: " + option);
  return -1;
}

int TaskExecute(int task) {
  const auto t = tasks.find(task);
  if (t == tasks.end()) return -99;
  const auto s = sessions.find(t->second.session);
  if (s == sessions.end()) return -99;
  Task& tk = t->second;
  Session& ss = s->second;
  if (tk.project.empty()) {
    setError(ss, "You must specify a Kolvane project to execute a test.");
    return -1;
  }
  const std::string bin = binaryDir();
  if (bin.empty()) {
    setError(ss, "Unable to locate the Kolvane BINDIR in the registry.  Is Kolvane properly installed?");
    return -1;
  }
  // The node path is one argument, whatever characters it holds.
  std::string node = tk.workspace;
  const std::string testNode = kolvane_unquote_node_path(tk.testNode);
  if (!node.empty() && !testNode.empty()) node += '.';
  node += testNode;
  std::vector<std::string> args{bin + "/studio", "-r"};
  if (!node.empty()) args.push_back(node);
  args.push_back(tk.project);
  const RunResult r = run(args, true, true);
  if (r.status == -2) return -2;
  if (!r.started) {
    setError(ss, "Unable to launch studio.exe.  Verify that Halcyra Kolvane is installed.");
    return -1;
  }
  const char* logPath = VoxGetPath(2);
  const std::string logDir = logPath ? logPath : "";
  const bool passed = report(tk, ss, r, logDir, node);
  if (!logPath) {
    setError(ss, "The host gave no log directory: the Kolvane logs were not copied.");
    return -1;
  }
  const bool copied = copyLogs(tk, ss, logDir);
  return passed && copied ? 0 : -1;
}

int RunadError(int session, const char** text) {
  const auto s = sessions.find(session);
  if (s == sessions.end()) return -99;
  if (text) *text = s->second.error.c_str();
  return s->second.code;
}

}  // extern "C"

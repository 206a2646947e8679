// The children of dvsmerge: the report generator once per pairing, each
// started from its argument vector and waited for before the next.
#include "reports/sysmerge/merge.h"

#include "foundation/messages.h"
#include "reports/system/postpro.h"

#include <cstdio>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace dvsmerge {

int run_child(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string rod_name_of(const std::string& rio) {
  return dvspost::derive_file_names(rio, dvspost::path_without_extension(rio), "-").data;
}

std::vector<std::string> exec_postpro_all(const Pairing& pairing, const MergeOptions& options,
                                          const std::string& tool_dir, const MergeSink& sink,
                                          int& warning_runs) {
  std::vector<std::string> rod_names(pairing.rios.size());
  const std::string exe = tool_dir + "/dvspostpro";
  bool failed = false;
  for (const InputSlot& tdc : pairing.tdcs) {
    if (tdc.dropped) continue;
    for (int r : tdc.pairs) {
      const std::string& rio = pairing.rios[r].name;
      rod_names[r] = rod_name_of(rio);
      // The second argument names both reports: the result file's name without its extension.
      std::vector<std::string> argv = {exe, rio, dvspost::path_without_extension(rio)};
      argv.insert(argv.end(), options.postpro_args.begin(), options.postpro_args.end());
      argv.push_back("-TDC=" + tdc.name);
      argv.push_back(options.log ? "-LOG" : "-NOLOG");
      if (options.log) sink(MSG_INFO, "MERGEPOST", rio);
      const int status = run_child(argv);
      if (!options.log) sink(MSG_INFO, "MERGEPOST", rio);
      if (status == 3) {
        ++warning_runs;
        if (!options.log) sink(MSG_WARNING, "MSGENDPOS", "");
      } else if (status != 0) {
        failed = true;
        // Run it again with its messages, so the user sees why it failed.
        if (!options.log) {
          argv.back() = "-LOG";
          run_child(argv);
        }
      }
    }
  }
  if (failed) throw MergeStop{"POSTFAILD", ""};
  return rod_names;
}

bool exec_converter(const std::string& rdd, const std::string& tool_dir) {
  const std::size_t slash = rdd.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : rdd.substr(0, slash);
  const std::string name = slash == std::string::npos ? rdd : rdd.substr(slash + 1);
  const auto ends_with = [&](const char* tail) {
    return name.size() >= 5 && name.compare(name.size() - 4, 4, tail) == 0;
  };
  if (!ends_with(".rdd") && !ends_with(".RDD")) throw MergeStop{"POSTFAILD", ""};
  const std::string exe = tool_dir + "/dvsuml";
  if (access(exe.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "dvsmerge: no dvsuml in %s, no report document or trace made from %s\n",
                 tool_dir.c_str(), rdd.c_str());
    return false;
  }
  // The name goes as it was written: on this host OUT.RDD and OUT.rdd are two files.
  const int status = run_child({exe, "-path", dir, "-name", name, "-nobanner"});
  if (status != 0) {
    std::fflush(stdout);
    std::fprintf(stderr, "dvsmerge: dvsuml ended with status %d on %s\n", status, rdd.c_str());
    throw MergeStop{"POSTFAILD", ""};
  }
  return true;
}

}  // namespace dvsmerge

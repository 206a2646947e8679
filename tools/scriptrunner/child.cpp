// Starting a program from an argument vector and waiting for it.
#include "tools/scriptrunner/child.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {
[[maybe_unused]] const char ident[] = "@(#) Kolvane launcher child runner 7.0.0.1";
}

ChildEnd child_run(const std::vector<std::string>& argv) {
  ChildEnd end;
  if (argv.empty()) {
    end.spawn_errno = EINVAL;
    return end;
  }
  std::vector<char*> words;
  words.reserve(argv.size() + 1);
  for (const std::string& w : argv) words.push_back(const_cast<char*>(w.c_str()));
  words.push_back(nullptr);

  std::fflush(stdout);
  std::fflush(stderr);
  // As system() does: the terminal's interrupt reaches the child, which gets
  // the default handling back; the launcher waits for it and reports.
  struct sigaction ignore{}, old_int{}, old_quit{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &old_int);
  sigaction(SIGQUIT, &ignore, &old_quit);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);

  pid_t pid = 0;
  int err = posix_spawn(&pid, words[0], nullptr, &attr, words.data(), environ);
  posix_spawnattr_destroy(&attr);
  if (err != 0) {
    end.spawn_errno = err;
  } else {
    int wstatus = 0;
    while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(wstatus)) {
      end.status = WEXITSTATUS(wstatus);
    } else {
      end.signalled = true;
      end.status = 128 + (WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0);
    }
  }
  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  return end;
}

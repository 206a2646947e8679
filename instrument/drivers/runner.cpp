// Step runner of the compiler drivers: temporary names in a private
// directory, options files, child processes and the clean-up of steps.
#include "instrument/drivers/runner.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane compiler drivers step runner 7.0.0.1";

volatile std::sig_atomic_t g_signal = 0;

void on_interrupt(int sig) {
  g_signal = sig;
}

// Ends the process the way the signal would have, once the run's files are gone.
[[noreturn]] void end_on_signal(Driver& d) {
  int sig = g_signal;
  remove_temp_dir(d);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
  std::_Exit(128 + sig);
}

bool contains_blank(const std::string& w) {
  return w.find_first_of(" \t") != std::string::npos;
}

}  // namespace

void install_interrupt_handlers() {
  struct sigaction sa{};
  sa.sa_handler = on_interrupt;
  sigemptyset(&sa.sa_mask);
  // No SA_RESTART: the wait for a child returns, so the run can clean up.
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
}

std::string run_temp_dir(Driver& d, int* status) {
  if (!d.run.temp_dir.empty()) return d.run.temp_dir;
  std::string base = d.settings.tmp_dir_set ? d.settings.tmp_dir : std::string(".");
  std::string pattern = make_path("_dvc.XXXXXX", nullptr, base);
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) == nullptr) {
    d.run.saved_errno = errno;
    d.run.message_arg = base;
    *status = ST_CREATE;
    return {};
  }
  d.run.temp_dir = buffer.data();
  return d.run.temp_dir;
}

std::string make_temp_path(Driver& d, const std::string& extension, int* status) {
  std::string dir = run_temp_dir(d, status);
  if (dir.empty()) return {};
  char base[16];
  std::snprintf(base, sizeof base, "_dvc%04d", d.run.temp_counter % 10000);
  ++d.run.temp_counter;
  return make_path(std::string(base) + extension, nullptr, dir);
}

void remove_temp_dir(Driver& d) {
  if (d.run.temp_dir.empty()) return;
  if (DIR* dir = ::opendir(d.run.temp_dir.c_str())) {
    while (struct dirent* e = ::readdir(dir)) {
      if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
      ::unlink(make_path(e->d_name, nullptr, d.run.temp_dir).c_str());
    }
    ::closedir(dir);
  }
  ::rmdir(d.run.temp_dir.c_str());
  d.run.temp_dir.clear();
}

void build_command_line(strlist& words) {
  for (std::size_t i = 1; i < words.size(); ++i) {
    std::string& w = words[i];
    std::string out;
    for (std::size_t k = 0; k < w.size(); ++k) {
      if (w[k] == '"' && k > 0 && w[k - 1] != '\\') out += '\\';
      out += w[k];
    }
    // A reader of options files takes a line that starts with '#' for a comment.
    if (contains_blank(out) || (!out.empty() && out.front() == '#')) out = "\"" + out + "\"";
    w.swap(out);
  }
}

int spill_to_options_file(Driver& d, strlist& words, bool keep_inner, std::string* file) {
  if (words.size() < 2) return ST_OK;
  strlist quoted = words;
  build_command_line(quoted);
  int status = ST_OK;
  *file = make_temp_path(d, d.settings.options_ext, &status);
  if (file->empty()) return status;
  FILE* f = std::fopen(file->c_str(), "w");
  if (!f) {
    d.run.saved_errno = errno;
    d.run.message_arg = *file;
    return ST_CREATE;
  }
  if (d.options.verbose) {
    say(bytes(trq("Message", "In options file %1:\n").arg(local(*file))));
    for (std::size_t i = 1; i < quoted.size(); ++i) say("\t" + quoted[i] + "\n");
    std::fflush(stdout);
  }
  strlist kept{words[0]};
  for (std::size_t i = 1; i < quoted.size(); ++i) {
    std::string w = quoted[i];
    std::size_t pair = w.find("\\\"");
    if (pair != std::string::npos && pair + 2 != w.size() && !keep_inner) {
      // The native tools do not read such a word back from a file: it stays on the command line.
      kept.push_back(words[i]);
      continue;
    }
    if (pair != std::string::npos && pair + 2 == w.size()) w.pop_back();
    std::fputs(w.c_str(), f);
    std::fputc('\n', f);
  }
  bool ok = std::fflush(f) == 0 && !std::ferror(f);
  if (std::fclose(f) != 0) ok = false;
  if (!ok) {
    d.run.saved_errno = errno;
    d.run.message_arg = *file;
    return ST_CREATE;
  }
  kept.push_back("@" + *file);
  words.swap(kept);
  return ST_OK;
}

void print_command_line(const strlist& words) {
  say(strlist_join(words) + "\n");
}

int run_command(Driver& d, const strlist& words, const std::string& redirect, bool quiet_and_real) {
  if (!quiet_and_real && d.options.verbose)
    say(strlist_join(words) + (redirect.empty() ? std::string() : bytes(QStringLiteral(" > %1").arg(local(redirect)))) +
        "\n");
  if (!quiet_and_real && d.options.dry_run) return 0;
  std::fflush(stdout);
  d.run.saved_errno = 0;
  int result = 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int fd = -1;
  if (!redirect.empty()) {
    fd = ::open(redirect.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
      d.run.saved_errno = errno;
      result = ST_SPAWN;
    } else {
      posix_spawn_file_actions_adddup2(&actions, fd, 1);
    }
  }
  if (result == 0) {
    std::vector<char*> argv;
    for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int err = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    if (err != 0) {
      d.run.saved_errno = err;
      result = ST_SPAWN;
    } else {
      int wstatus = 0;
      bool forwarded = false;
      while (::waitpid(pid, &wstatus, 0) < 0) {
        if (errno != EINTR) break;
        // A terminal's interrupt reaches the child too; a signal sent to the driver alone is passed on.
        if (g_signal && !forwarded) {
          ::kill(pid, g_signal);
          forwarded = true;
        }
      }
      if (WIFEXITED(wstatus))
        result = WEXITSTATUS(wstatus);
      else
        result = 128 + (WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0);
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  if (fd >= 0) ::close(fd);
  if (g_signal) end_on_signal(d);
  if (result == 0) return 0;
  if (d.run.saved_errno != 0) {
    say(std::string(std::strerror(d.run.saved_errno)) + "\n");
    d.run.saved_errno = 0;
  }
  if (d.options.verbose && !quiet_and_real) {
    say_short(d, tr_driver("Message", "The preceding command-line caused an error\n"));
  } else {
    say_short(d, tr_driver("Message", "The following command-line caused an error\n"));
    print_command_line(words);
  }
  return result;
}

int run_step(Driver& d, StepSpec& step) {
  std::string options_file;
  if (step.options_file) {
    int status = spill_to_options_file(d, step.words, step.keep_inner, &options_file);
    if (status != ST_OK) return status;
  }
  strlist_add_list(step.words, step.trailing);
  int result = run_command(d, step.words, step.redirect);
  step.words.clear();
  bool deletion_failed = false;
  std::string failed_file;
  int failed_errno = 0;
  auto remove = [&](const std::string& path) {
    if (path.empty()) return;
    if (delete_file(d, path) != 0) {
      deletion_failed = true;
      failed_file = path;
      failed_errno = d.run.saved_errno;
    }
  };
  remove(options_file);
  remove(step.second);
  if (step.files) {
    for (const std::string& f : *step.files) remove(f);
    step.files->clear();
  }
  if (result != 0) {
    remove(step.output);
    if (step.files != &d.run.link_inputs) {
      for (const std::string& f : d.run.link_inputs) remove(f);
      d.run.link_inputs.clear();
    }
    d.run.message_arg.clear();
    return step.status;
  }
  if (deletion_failed) {
    d.run.message_arg = failed_file;
    d.run.saved_errno = failed_errno;
    return ST_SYSTEM;
  }
  return ST_OK;
}

int delete_file(Driver& d, const std::string& path) {
  if (!is_regular_file(path)) return 0;
  if (d.options.verbose) say("del " + path + "\n");
  if (d.options.dry_run) return 0;
  if (::unlink(path.c_str()) != 0) {
    d.run.saved_errno = errno;
    return -1;
  }
  return 0;
}

int copy_file(Driver& d, const std::string& from, const std::string& to) {
  if (d.options.verbose) say("copy " + from + " " + to + "\n");
  if (d.options.dry_run) return 0;
  FILE* in = std::fopen(from.c_str(), "rb");
  if (!in) {
    d.run.saved_errno = errno;
    d.run.message_arg = from;
    return -1;
  }
  FILE* out = std::fopen(to.c_str(), "wb");
  if (!out) {
    d.run.saved_errno = errno;
    d.run.message_arg = to;
    std::fclose(in);
    return -1;
  }
  char buffer[65536];
  bool ok = true;
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) {
    if (std::fwrite(buffer, 1, n, out) != n) {
      ok = false;
      break;
    }
  }
  if (std::ferror(in)) ok = false;
  std::fclose(in);
  if (std::fclose(out) != 0) ok = false;
  if (!ok) {
    d.run.saved_errno = errno;
    d.run.message_arg = to;
    return -1;
  }
  return 0;
}

int move_file(Driver& d, const std::string& from, const std::string& to) {
  if (d.options.verbose) say("move " + from + " " + to + "\n");
  if (d.options.dry_run) return 0;
  if (std::rename(from.c_str(), to.c_str()) == 0) return 0;
  if (errno != EXDEV) {
    d.run.saved_errno = errno;
    return -1;
  }
  // Across file systems: copy, then remove the original.
  bool verbose = d.options.verbose;
  d.options.verbose = false;
  int r = copy_file(d, from, to);
  d.options.verbose = verbose;
  if (r != 0) return r;
  if (::unlink(from.c_str()) != 0) {
    d.run.saved_errno = errno;
    return -1;
  }
  return 0;
}

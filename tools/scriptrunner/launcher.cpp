// The Perl-script launcher: start-up, its options, the information block, the
// choice of what to run and the run itself.
#include "tools/scriptrunner/launcher.h"

#include "instrument/c/messages.h"
#include "instrument/drivers/utils.h"
#include "tools/scriptrunner/child.h"

#include <QString>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane scriptrunner 7.0.0.1.031.001";

const char kProductVersion[] = "7.0.0.1.031.001";

const char* const kStatusTexts[] = {
    nullptr,
    "No memory left",
    "Can't spawnvp()",
    "Can't fork()",
    "Can't execvp()",
    "Child exit on uncatched signal",
    "Child unknown exit",
    "Not enough environment space",
    "Bad installation; expecting this binary in a 'cmd' directory",
    "Error during perl script run",
    "Cannot retrieve DVLTGT automatically,\n  please set DVLTGT variable",
};

std::string tr(const char* context, const char* text, const char* comment = nullptr) {
  return tr_text(context, text, comment).toLocal8Bit().toStdString();
}

QString local(const std::string& text) {
  return QString::fromLocal8Bit(text.c_str());
}

std::string bytes(const QString& text) {
  return text.toLocal8Bit().toStdString();
}

// "<product> <own name> - " before a message.
std::string prefix(const Launcher& l) {
  return l.product + " " + l.own_name + " - ";
}

char upper(char c) {
  return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// True when the word reads back unchanged from a POSIX shell without quotes.
bool plain_word(const std::string& word) {
  if (word.empty()) return false;
  for (unsigned char c : word) {
    bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                std::strchr("-_./=:,+%@", c) != nullptr;
    if (!safe) return false;
  }
  return true;
}

}  // namespace

std::string launcher_own_name(std::string_view argv0) {
  std::string name = path_basename(argv0);
  if (name.size() > 4 && same_text_nocase(std::string_view(name).substr(name.size() - 4), ".exe"))
    name.resize(name.size() - 4);
  return name;
}

bool launcher_match_option(Launcher& l, const std::string& arg, const char* option, char terminator,
                           std::size_t min_length) {
  if (arg.c_str()[0] == terminator) {
    l.err(prefix(l) + bytes(tr_text("Message", "WARNING: Unknown option \"%1\" ignored\n", "%1 is an option")
                                .arg(local(arg))));
    return false;
  }
  std::size_t n = 0;
  while (option[n] && n < arg.size() && upper(arg[n]) == upper(option[n])) ++n;
  bool ends = n == arg.size() || arg[n] == terminator;
  if (!ends) return false;
  if (n >= min_length) return true;
  if (!l.warned) {
    l.err(prefix(l) + bytes(tr_text("Message", "WARNING: Ambiguous option \"%1\", do you mean %2 ?\n",
                                    "%1 and %2 are options")
                                .arg(local(arg), QString::fromLatin1(option))));
  } else {
    l.err(bytes(tr_text("Message", "                          or do you mean %1 ?\n", "%1 is an option")
                    .arg(QString::fromLatin1(option))));
  }
  l.warned = true;
  return false;
}

int launcher_setup(Launcher& l, int argc, char** argv, const std::string& install_dir) {
  l.product = tr("KolvIdent", "Kolvane");
  l.install_dir = install_dir;
  l.own_name = launcher_own_name(argc > 0 ? argv[0] : "");
  // Found as the shell found it: a name with a directory part is taken as
  // it stands, a bare name along PATH, never from the current directory.
  l.launcher_dir = find_program_dir(argc > 0 ? argv[0] : "");
  for (int i = 1; i < argc; ++i) l.args.emplace_back(argv[i]);

  if (const char* dvltgt = std::getenv("DVLTGT"); dvltgt && *dvltgt) {
    l.port_dir = dvltgt;
  } else {
    if (l.launcher_dir.empty()) return LS_NO_DVLTGT;
    l.port_dir = l.launcher_dir;
    if (same_text_nocase(path_basename(l.port_dir), "cmd")) {
      l.port_dir = path_dirname(l.port_dir);
      if (set_environment("DVLTGT", l.port_dir) != 0) return LS_ENVIRONMENT;
    }
  }
  // The interpreter comes from the installation, never from the current
  // directory or PATH.
  std::string install = absolute_path(install_dir);
  if (const char* bin = std::getenv("DRAVOBIN"); bin && *bin)
    l.perl_dir = absolute_path(bin);
  else
    l.perl_dir = driver_binary_dir(install);
  install_script_dirs(install, &l.script_dir, &l.perl_lib_dir);
  return LS_OK;
}

void launcher_print_info(const Launcher& l) {
  l.out(l.product + " " + l.own_name + " - " + tr("Info", "INFO") + "\n");
  l.out(bytes(tr_text("Info", "  Product version   : %1\n", "%1 is the product version")
                  .arg(QString::fromLatin1(kProductVersion))));
  l.out(tr("Info", "  Current settings  :\n"));
  l.out(bytes(tr_text("Info", "    Path to cmd     = %1\n", "%1 is a path").arg(local(l.launcher_dir))));
  l.out("    DVLTGT          = " + l.port_dir + "\n");
  l.out("    KOLVANEDIR       = " + l.install_dir + "\n");
}

int launcher_main(Launcher& l) {
  if (l.args.empty()) {
    launcher_print_info(l);
  } else if (l.args.size() == 1 && launcher_match_option(l, l.args[0], "-VERSION", '\0', 2)) {
    launcher_print_info(l);
    return LS_OK;
  }
  for (const std::string& arg : l.args) {
    if (arg.compare(0, 3, "-##") == 0) {
      l.verbose = true;
      l.dry_run = true;
    } else if (launcher_match_option(l, arg, "-VERBOSE", '\0', 2)) {
      l.verbose = true;
    } else {
      l.extra.push_back(arg);
    }
  }
  if (l.verbose && set_environment("DRAVOSTUDIO_VERBOSE", "on") != 0) return LS_ENVIRONMENT;
  if (set_environment("DRAVOBIN", l.perl_dir) != 0) return LS_ENVIRONMENT;
  return launcher_run_command(l);
}

std::vector<std::string> launcher_command(const Launcher& l, std::vector<std::string>* echo_words) {
  std::vector<std::string> argv;
  std::string perl = make_path("Kolvaneperl", nullptr, l.perl_dir);
  if (is_regular_file(perl)) {
    // tool.bat runs tool.pl: the text from the last dot on becomes ".pl".
    std::string script_name = make_path(l.own_name, ".pl");
    std::string script;
    if (!l.launcher_dir.empty()) script = make_path(script_name, nullptr, l.launcher_dir);
    if (script.empty() || !is_regular_file(script)) script = make_path(script_name, nullptr, l.script_dir);
    argv = {perl, "-I" + l.perl_lib_dir, script};
  } else {
    // The compiled tool lies beside the launcher; without a known directory
    // there is nothing safe to start (see launcher_run_command).
    std::string tool = l.own_name + "_org";
    argv = {l.launcher_dir.empty() ? tool : make_path(tool, nullptr, l.launcher_dir)};
  }
  if (echo_words) {
    *echo_words = argv;
    echo_words->insert(echo_words->end(), l.extra.begin(), l.extra.end());
  }
  argv.insert(argv.end(), l.args.begin(), l.args.end());
  return argv;
}

std::string launcher_command_text(const std::vector<std::string>& argv) {
  std::string text;
  for (const std::string& word : argv) {
    if (!text.empty()) text += ' ';
    if (plain_word(word)) {
      text += word;
      continue;
    }
    text += '\'';
    for (char c : word) {
      if (c == '\'')
        text += "'\\''";
      else
        text += c;
    }
    text += '\'';
  }
  return text;
}

int launcher_run_command(Launcher& l) {
  l.saved_errno = 0;
  std::vector<std::string> echo;
  std::vector<std::string> argv = launcher_command(l, &echo);
  if (l.verbose) {
    l.err(launcher_command_text(argv) + "\n");
    if (l.dry_run) return LS_OK;
  }
  bool failed = false;
  if (argv[0].find('/') == std::string::npos) {
    // No launcher directory: a bare name would be taken from the current directory.
    l.saved_errno = ENOENT;
    failed = true;
  } else {
    ChildEnd end = child_run(argv);
    if (end.spawn_errno != 0) l.saved_errno = end.spawn_errno;
    failed = end.spawn_errno != 0 || end.status != 0 || end.signalled;
  }
  if (!failed) return LS_OK;
  if (l.saved_errno != 0) {
    l.err(std::string(std::strerror(l.saved_errno)) + "\n");
    l.saved_errno = 0;
  }
  if (l.verbose) {
    l.err(prefix(l) + tr("Message", "The preceding command-line caused an error\n"));
  } else {
    std::string line = prefix(l) + tr("Message", "The following command-line caused an error\n");
    for (const std::string& w : echo) line += w + " ";
    l.err(line + "\n");
  }
  return LS_SCRIPT;
}

std::string launcher_error_text(int status, int saved_errno) {
  if (status == LS_SYSTEM) return std::strerror(saved_errno);
  if (status > 0 && status < int(sizeof kStatusTexts / sizeof kStatusTexts[0]))
    return tr("Message", kStatusTexts[status]);
  return tr("Message", "No message for this error status");
}

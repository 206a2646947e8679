// The dump split launcher.
#include "dvlsplit.h"

#include "child.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

const char kProductVersion[] = "7.0.0.1.031.001";

std::string tr(const char* context, const char* text) {
  return QCoreApplication::translate(context, text).toLocal8Bit().toStdString();
}

std::string arg1(const std::string& text, const std::string& value) {
  return QString::fromLocal8Bit(text.c_str()).arg(QString::fromLocal8Bit(value.c_str())).toLocal8Bit().toStdString();
}

std::string prefix(const Dvlsplit& d) { return d.l.product + " dvlsplit - "; }

void printInfo(const Dvlsplit& d) {
  const char* root = std::getenv("KOLVANEDIR");
  d.l.out(d.l.product + " dvlsplit - " + tr("Info", "INFO") + "\n");
  d.l.out(arg1(tr("Info", "  Product version   : %1\n"), kProductVersion));
  d.l.out(tr("Info", "  Current settings  :\n"));
  d.l.out(arg1(tr("Info", "    Path to Binary  = %1\n"), d.binary_dir));
  d.l.out(std::string("    KOLVANEDIR       = ") + (root ? root : "") + "\n");
  d.l.out(arg1(tr("Info", "  Usage:\n    %1 [options] <dvlout.spt>\n"), "dvlsplit"));
  d.l.out(tr("Info", "  Options:   -studio_log=<log-file>\n             -verbose\n"
                     "             -# (verbose w/o command execution)\n\n"));
}

}  // namespace

bool dvlsplit_decode(Dvlsplit& d, const std::vector<std::string>& words) {
  if (words.empty() || (words.size() == 1 && launcher_match_option(d.l, words[0], "-VERSION", '\0', 2))) {
    printInfo(d);
    d.status = DS_OK;
    return false;
  }
  for (const std::string& w : words) {
    if (w == "-#") {
      d.l.verbose = true;
      d.l.dry_run = true;
    } else if (launcher_match_option(d.l, w, "-STUDIO_LOG", '=', 2)) {
      const std::size_t eq = w.find('=');
      if (eq == std::string::npos || eq + 1 == w.size()) {
        d.status = DS_BAD_OPTION;
        d.item = tr("Message", "(-studio_log=<log-file>)");
        return false;
      }
      d.studio_log = w.substr(eq + 1);
    } else if (launcher_match_option(d.l, w, "-VERBOSE", '\0', 2)) {
      d.l.verbose = true;
    } else if (!w.empty() && w[0] == '-') {
      d.status = DS_UNKNOWN_OPTION;
      d.item = w;
      return false;
    } else {
      d.dumps.push_back(w);
    }
  }
  if (d.dumps.empty()) {
    d.status = DS_NO_DUMP;
    return false;
  }
  return true;
}

std::vector<std::string> dvlsplit_command(const Dvlsplit& d) {
  std::vector<std::string> argv;
  argv.push_back(d.binary_dir.empty() ? "Kolvaneperl" : d.binary_dir + "/Kolvaneperl");
  argv.push_back("-I" + d.l.perl_lib_dir);
  argv.push_back(d.l.script_dir + "/BatchSplit.pl");
  if (!d.studio_log.empty()) {
    argv.push_back("-studio_log");
    argv.push_back(d.studio_log);
  }
  argv.insert(argv.end(), d.dumps.begin(), d.dumps.end());
  return argv;
}

int dvlsplit_run(Dvlsplit& d) {
  if (d.l.verbose && setenv("DRAVOSTUDIO_VERBOSE", "on", 1) != 0) return d.status = DS_OK;
  const std::vector<std::string> argv = dvlsplit_command(d);
  if (d.l.verbose) {
    d.l.err(launcher_command_text(argv) + "\n");
    if (d.l.dry_run) return d.status = DS_OK;
  }
  int saved_errno = 0;
  bool failed;
  if (argv[0].find('/') == std::string::npos) {
    // Without a binary directory a bare name would come from the current directory.
    saved_errno = ENOENT;
    failed = true;
  } else {
    // The vector goes to the interpreter as it stands: no shell, no re-quoting.
    const ChildEnd end = child_run(argv);
    saved_errno = end.spawn_errno;
    failed = end.spawn_errno != 0 || end.status != 0 || end.signalled;
  }
  if (!failed) return d.status = DS_OK;
  if (saved_errno != 0) d.l.err(std::string(std::strerror(saved_errno)) + "\n");
  if (d.l.verbose)
    d.l.err(prefix(d) + tr("Message", "The preceding command-line caused an error\n"));
  else
    d.l.err(prefix(d) + tr("Message", "The following command-line caused an error\n") + launcher_command_text(argv) +
            "\n");
  d.saved_errno_text = saved_errno != 0 ? std::strerror(saved_errno) : "";
  return d.status = saved_errno != 0 ? DS_SYSTEM : DS_SPLIT;
}

std::string dvlsplit_status_text(int status, int saved_errno) {
  switch (status) {
    case 1: return tr("Message", "No memory left");
    case 2: return tr("Message", "Can't spawnvp()");
    case 3: return tr("Message", "Can't fork()");
    case 4: return tr("Message", "Can't execvp()");
    case 5: return tr("Message", "Child exit on uncatched signal");
    case 6: return tr("Message", "Child unknown exit");
    case 7: return tr("Message", "Bad option use");
    case 8: return tr("Message", "Unknown option");
    case 9: return tr("Message", "<dvlout.spt> missing, this parameter is mandatory");
    case 10: return tr("Message", "Error during traces split");
    case 100: return std::strerror(saved_errno);
    default: return tr("Message", "No message for this error status");
  }
}

void dvlsplit_report(Dvlsplit& d) {
  if (d.status == DS_OK) return;
  std::string text = d.status == DS_SYSTEM ? d.saved_errno_text : dvlsplit_status_text(d.status, 0);
  d.l.err(d.l.product + " dvlsplit - " + tr("Message", "ERROR:") + " " + text + (d.item.empty() ? "" : " " + d.item) +
          "\n");
}

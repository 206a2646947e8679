// The splitter: decodes its arguments, analyses each source and copies the
// text of each unit, up to the end of its last line, into a file of its own.
#include "tools/dravochop/chop.h"

#include "tools/adakit/adakit.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

QString qs(const std::string& s) { return QString::fromLocal8Bit(s.c_str()); }

void error(const QString& text) { ac_print(stderr, text); }

const char* naming_name(ChopNaming n) { return n == CHOP_GNAT ? "GNAT" : "VANTOR"; }

bool parse_naming(const std::string& text, ChopNaming& naming) {
  std::string upper = text;
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  if (upper == "GNAT") naming = CHOP_GNAT;
  else if (upper == "VANTOR") naming = CHOP_VANTOR;
  else return false;
  return true;
}

void usage(ChopNaming naming, bool from_env) {
  auto u = [](const char* t, const char* c = nullptr) { return ac_tr("Chop Usage", t, c); };
  QString text;
  text += u("Usage: dravochop [options] <file> [..<file>] [<dir>]\n");
  text += u(" <file>     : ada source file to split.\n");
  text += u(" <dir>      : output directory (default: working directory).\n");
  text += u("\nOptions:\n");
  text += u(" -v,-version: print version informations.\n");
  text += u(" -l         : print on stdout generated file name only.\n");
  text += u(" -w         : allow file overwrite.\n");
  text += u(" -n <naming>: force naming convention (see below).\n");
  text += u("Current %1 chop naming is \"%2\"\n", "%1 is 'default' or 'DRAVOCHOP', %2 is a string")
              .arg(from_env ? QStringLiteral("DRAVOCHOP") : u("default"), QString::fromLatin1(naming_name(naming)));
  text += u("You can use DRAVOCHOP environment variable to change default naming convention.\n");
  text += u("Supported naming conventions are: \"GNAT\", \"VANTOR\" \n", "GNAT and VANTOR are ada compiler name");
  ac_print(stdout, text);
}

struct Settings {
  ChopNaming naming = CHOP_GNAT;
  bool list_only = false;
  bool overwrite = false;
  std::string output_directory;
  std::FILE* studio_log = nullptr;
};

// The temporary copy of a source, removed whatever way the split ends.
class TemporaryCopy {
 public:
  ~TemporaryCopy() { remove(); }
  bool create(const std::string& source) {
    std::FILE* in = std::fopen(source.c_str(), "rb");
    if (!in) {
      error(ac_tr("Error", "Error: can't open source file \"%1\"\n").arg(qs(source)));
      return false;
    }
    const char* tmpdir = std::getenv("TMPDIR");
    path_ = std::string(tmpdir && *tmpdir ? tmpdir : "/tmp") + "/dravochopXXXXXX";
    int fd = ::mkstemp(path_.data());
    if (fd < 0) {
      error(ac_tr("Error", "Error: can't open temporary file \"%1\"\n").arg(qs(path_)));
      path_.clear();
      std::fclose(in);
      return false;
    }
    std::vector<char> block(10000);
    bool ok = true;
    std::size_t n;
    while ((n = std::fread(block.data(), 1, block.size(), in)) > 0)
      if (::write(fd, block.data(), n) != static_cast<ssize_t>(n)) ok = false;
    std::fclose(in);
    if (::close(fd) != 0) ok = false;
    if (!ok) {
      error(ac_tr("Error", "Error: writing temporary file.\n"));
      return false;
    }
    return true;
  }
  const std::string& path() const { return path_; }
  void remove() {
    if (path_.empty()) return;
    if (::unlink(path_.c_str()) != 0) error(ac_tr("Error", "Error: can't remove temporary file.\n"));
    path_.clear();
  }

 private:
  std::string path_;
};

// Splits one source by its units; returns the number of files written, or
// -1 when a unit file exists and may not be overwritten. Ends the run on
// the fatal errors.
int split_source(const std::string& source, const AcUnitList& units, const Settings& s) {
  if (!s.list_only) std::printf("From %s\n", source.c_str());
  TemporaryCopy copy;
  if (!copy.create(source)) std::exit(7);
  std::FILE* in = std::fopen(copy.path().c_str(), "rb");
  if (!in) {
    error(ac_tr("Error", "Error : can't open file \"%1\" for chopping.\n").arg(qs(copy.path())));
    std::exit(7);
  }
  int line = 1;
  int written = 0;
  std::FILE* out = nullptr;
  auto finish = [&](int status) {
    if (out) std::fclose(out);
    std::fclose(in);
    copy.remove();
    if (status >= 0) std::exit(status);
  };
  for (const AcUnit& unit : units) {
    std::string name = chop_unit_file_name(unit.expanded_name, unit.kind, s.naming);
    if (name.empty()) {
      error(s.naming == CHOP_GNAT ? ac_tr("Internal Error", "Internal Error: unknown unit type value.\n")
                                  : ac_tr("Internal Error", "Internal Error: unknwon unit type value.\n"));
      finish(9);
    }
    if (!s.output_directory.empty())
      name = s.output_directory + (s.output_directory.back() == '/' ? "" : "/") + name;
    if (!s.overwrite) {
      if (std::FILE* existing = std::fopen(name.c_str(), "r")) {
        std::fclose(existing);
        error(ac_tr("Error", "Error:\"%1\" already exist, use -w to overwrite.\n").arg(qs(name)));
        finish(-1);
        return -1;
      }
    }
    if (out) std::fclose(out);
    out = std::fopen(name.c_str(), "wb");
    if (!out) {
      error(ac_tr("Error", "Error : Can't open \"%1\" for writting, cannot continue.\n").arg(qs(name)));
      finish(7);
    }
    written++;
    if (s.list_only) std::printf("%s\n", name.c_str());
    else ac_print(stdout, ac_tr("Message", "Writting %1\n", "%1 is a file name").arg(qs(name)));
    if (s.studio_log) std::fprintf(s.studio_log, "ADA %s\n", name.c_str());
    if (unit.end_line <= 0) {
      error(ac_tr("Internal Error", "Internal Error : unit %1 have no end position.\n", "%1 is an ada unit name")
                .arg(qs(unit.expanded_name)));
      finish(9);
    }
    int c;
    while (line <= unit.end_line && (c = std::fgetc(in)) != EOF) {
      std::fputc(c, out);
      if (c == '\n') line++;
    }
  }
  // What follows the last unit (comments, blank lines) goes with it.
  if (out) {
    int c;
    while ((c = std::fgetc(in)) != EOF) std::fputc(c, out);
  }
  finish(-1);
  return written;
}

}  // namespace

std::string chop_unit_file_name(const std::string& expanded_name, int kind, ChopNaming naming) {
  if (kind != AC_SPEC && kind != AC_BODY && kind != AC_PROC) return std::string();
  std::string name;
  for (char c : expanded_name) {
    char l = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    name += (naming == CHOP_GNAT && l == '.') ? '-' : l;
  }
  if (naming == CHOP_GNAT) {
    if (name.size() > 1 && name[1] == '-' && std::strchr("agis", name[0])) name[1] = '~';
    return name + (kind == AC_SPEC ? ".ads" : ".adb");
  }
  return name + (kind == AC_SPEC ? ".1.ada" : ".2.ada");
}

int chop_run(int argc, char** argv) {
  Settings s;
  bool from_env = false;
  if (const char* env = std::getenv("DRAVOCHOP")) {
    from_env = true;
    if (!parse_naming(env, s.naming)) s.naming = CHOP_GNAT;
  }
  std::vector<std::string> sources;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "-l") s.list_only = true;
    else if (a == "-w") s.overwrite = true;
    else if (a == "-h") {
      usage(s.naming, from_env);
      ac_version();
      return 7;
    } else if (a == "-v" || a == "-version") ac_version_long();
    else if (a == "-n" || a == "-studio_log") {
      if (i + 1 >= argc) {
        error(ac_tr("Error", "Error: missing parameter for option \"%1\"\n", "%1 is an option").arg(qs(a)));
        return 7;
      }
      std::string value = argv[++i];
      if (a == "-n") {
        if (!parse_naming(value, s.naming)) {
          error(ac_tr("Error", "Error: unknown naming convention \"%1\".\n").arg(qs(value)));
          return 7;
        }
      } else {
        if (s.studio_log) std::fclose(s.studio_log);
        s.studio_log = std::fopen(value.c_str(), "a");
        if (!s.studio_log) {
          error(ac_tr("Error", "Error : can't open file \"%1\"\n").arg(qs(value)));
          return 7;
        }
      }
    } else sources.push_back(a);
  }
  if (sources.empty()) {
    error(ac_tr("Error", "Error: missing source file.\n"));
    usage(s.naming, from_env);
    return 7;
  }
  if (sources.size() >= 2) {
    const std::string& last = sources.back();
    if (::access(last.c_str(), F_OK) != 0) {
      error(ac_tr("Error", "Error: can't stat file '%1'", "%1 is a file name").arg(qs(last)) + QStringLiteral("\n"));
      return 7;
    }
    if (ac_is_dir(last)) {
      s.output_directory = last;
      sources.pop_back();
    }
  }
  int total = 0;
  bool refused = false;
  for (const std::string& source : sources) {
    std::FILE* input = std::fopen(source.c_str(), "r");
    if (!input) {
      error(ac_tr("Error", "Error : can't open file \"%1\"\n").arg(qs(source)));
      return 7;
    }
    AcAnalysis analysis{input, source, std::string(), false};
    bool error_flag = false;
    ac_analyse(analysis, error_flag);
    std::fclose(input);
    AcUnitList units = ac_units_take();
    int written = split_source(source, units, s);
    if (written < 0) refused = true;
    else total += written;
  }
  if (!s.list_only) ac_print(stdout, ac_tr("Message", "Chopped %1 files.\n", "%1 is a number").arg(total));
  if (s.studio_log) std::fclose(s.studio_log);
  std::fflush(stdout);
  return refused ? 7 : 0;
}

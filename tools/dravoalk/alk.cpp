// The link-file builder: directory scans, the incremental reuse of an
// earlier link file, the analysis of each source and the writing of the
// link file beside its old version.
#include "tools/dravoalk/alk.h"

#include "tools/adakit/adakit.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <set>
#include <unordered_map>

namespace {

struct FileRecord {
  std::string name;
  std::string directory;
  int suffix = 0;
  int state = 1;  // 1 analysed, 2 taken from the previous link file
  AcUnitList units;
  const AlkOldRecord* old = nullptr;
  long long time = 0;
};

struct Options {
  bool relative = false;
  bool silent = false;
  bool force = false;
};

QString qs(const std::string& s) { return QString::fromLocal8Bit(s.c_str()); }

void error(const QString& text) { ac_print(stderr, text); }

void usage(const AcExtList& authorized, bool from_env, const AcExtList& forbidden) {
  auto u = [](const char* t, const char* c = nullptr) { return ac_tr("Alk Usage", t, c); };
  QString text;
  text += u("\n");
  text += u("Usage: dravoalk [options] <link-file-name> <directory> {<directory>} ...\n");
  text += u("options:\n");
  text += u(" -v,-version : generate version informations.\n");
  text += u(" -r          : generate relative path rather then absolute path.\n");
  text += u(" -s,-silent  : be silent, except for errors.\n");
  text += u(" -f          : force analyse (do not run in incremental mode).\n");
  text += u(" -h,-help    : this help.\n");
  text += u("\n");
  auto list = [](const AcExtList& l) {
    QStringList items;
    for (const auto& s : l.suffixes) items << QStringLiteral("\"%1\"").arg(qs(s));
    return items.join(QStringLiteral(", "));
  };
  text += from_env ? u("Authorized DRAVOALK_EXT extensions : ", "DRAVOALK_EXT is an environment variable name")
                   : u("Authorized default extensions : ");
  text += list(authorized);
  text += u("\n");
  if (forbidden.suffixes.empty())
    text += u("Forbidden extensions : none.");
  else
    text += u("Forbidden DRAVOALK_NOEXT extensions : ") + list(forbidden);
  text += u("\n\n");
  text += u("You can use DRAVOALK_EXT environment variable to set authorized extensions\n");
  text += u("and use DRAVOALK_NOEXT environment variable to forbid extensions.\n");
  text += u("For example : authorize \".ada\" and forbid \"_.ada\" extension.\n");
  text += u("You can use dot in your extension name but it's not mandatory.\n");
  text += u("\n");
  ac_print(stdout, text);
}

// Reads a list of suffixes separated by ";"; false when an item is too long.
bool read_extensions(const char* variable, AcExtList& list) {
  const char* value = std::getenv(variable);
  if (!value) return true;
  std::string all(value);
  std::size_t start = 0;
  while (start <= all.size()) {
    std::size_t end = all.find(';', start);
    if (end == std::string::npos) end = all.size();
    std::string item = all.substr(start, end - start);
    if (item.size() >= 255) return false;
    if (!item.empty()) ac_ext_append(list, item);
    start = end + 1;
  }
  return true;
}

std::string current_directory() {
  std::string buffer(PATH_MAX, '\0');
  if (!::getcwd(buffer.data(), buffer.size())) return std::string();
  buffer.resize(std::strlen(buffer.c_str()));
  return buffer;
}

std::string canonical(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return path;
  std::string result(real);
  std::free(real);
  return result;
}

long long modification_time(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return 0;
  return static_cast<long long>(st.st_mtime);
}

// The sources of the working directory, in the order of the link file.
std::vector<FileRecord> scan_directory(const AcExtList& authorized, const AcExtList& forbidden, bool& failed) {
  std::vector<FileRecord> files;
  DIR* dir = ::opendir(".");
  if (!dir) {
    failed = true;
    return files;
  }
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (!ac_is_file(name)) continue;
    int position = ac_ext_find(authorized, name);
    if (position < 0 || ac_ext_find(forbidden, name) >= 0) continue;
    if (std::FILE* f = std::fopen(name.c_str(), "r")) {
      std::fclose(f);
    } else {
      error(ac_tr("Error", "Error : can't open file \"%1\"\n").arg(qs(name)));
      failed = true;
      continue;
    }
    FileRecord record;
    record.name = name;
    record.suffix = position;
    files.push_back(std::move(record));
  }
  ::closedir(dir);
  std::sort(files.begin(), files.end(), [](const FileRecord& a, const FileRecord& b) {
    if (a.suffix != b.suffix) return a.suffix < b.suffix;
    return a.name < b.name;
  });
  return files;
}

// Analyses one file, again in Ada 83 mode when Ada 95 fails.
void analyse_file(FileRecord& record, bool& failed) {
  std::FILE* input = std::fopen(record.name.c_str(), "r");
  if (!input) {
    error(ac_tr("Error", "Error : can't open file \"%1\"\n").arg(qs(record.name)));
    failed = true;
    return;
  }
  AcAnalysis analysis{input, record.name, record.directory, false};
  bool error_flag = false;
  ac_analyse(analysis, error_flag);
  if (error_flag) {
    ac_units_drop_after(-1);
    ac_print(stderr, ac_tr("Message", "%1: Trying to re-analyse in Ada 83 mode.\n", "%1 is a file name").arg(qs(record.name)));
    std::fclose(input);
    input = std::fopen(record.name.c_str(), "r");
    if (!input) {
      error(ac_tr("Error", "Error : can't open file \"%1\"\n").arg(qs(record.name)));
      failed = true;
      return;
    }
    analysis.input = input;
    analysis.ada83 = true;
    ac_analyse(analysis, error_flag);
    if (!error_flag) {
      record.units = ac_units_take();
      for (AcUnit& u : record.units) u.ada83 = true;
    }
  }
  std::fclose(input);
  AcUnitList found = ac_units_take();
  record.units.insert(record.units.end(), found.begin(), found.end());
}

// A file name the link-file syntax can carry.
bool writable_name(const std::string& text) {
  return text.find('"') == std::string::npos && text.find('\n') == std::string::npos &&
         text.find('\r') == std::string::npos;
}

std::string unit_line(const AcUnit& unit) {
  std::string line = "\"";
  if (!unit.directory.empty()) line += unit.directory + "/";
  line += unit.file + "\" " + unit.expanded_name + " " + ac_kind_name(unit.kind);
  if (unit.ada83) line += " ada83";
  return line + "\n";
}

// Writes the link file beside the old one and renames it over it.
bool write_link_file(const std::string& name, const std::vector<FileRecord>& files) {
  std::string temporary = name + ".tmpXXXXXX";
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  std::FILE* out = ::fdopen(fd, "w");
  if (!out) {
    ::close(fd);
    ::unlink(temporary.c_str());
    return false;
  }
  for (const FileRecord& f : files) {
    std::string path = alk_header_path(f.directory, f.name);
    std::fprintf(out, "--file-info:%s:%lld\n", path.c_str(), f.state == 2 ? f.old->time : f.time);
    if (f.state == 2)
      for (const std::string& l : f.old->unit_lines) std::fputs(l.c_str(), out);
    else
      for (const AcUnit& u : f.units) std::fputs(unit_line(u).c_str(), out);
  }
  bool ok = std::fflush(out) == 0 && !std::ferror(out);
  ok = (std::fclose(out) == 0) && ok;
  // The new file keeps the permissions an ordinary creation would give it.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(temporary.c_str(), 0666 & ~mask);
  if (!ok || std::rename(temporary.c_str(), name.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

std::vector<AlkOldRecord> alk_read_link_file(const std::string& name) {
  std::vector<AlkOldRecord> records;
  std::ifstream in(name, std::ios::binary);
  if (!in) return records;
  std::string line;
  while (std::getline(in, line)) {
    bool newline = !in.eof();
    if (line.compare(0, 12, "--file-info:") == 0) {
      AlkOldRecord record;
      std::size_t colon = line.rfind(':');
      record.path = line.substr(12, colon > 12 ? colon - 12 : 0);
      record.time = std::atoll(line.c_str() + colon + 1);
      records.push_back(std::move(record));
    } else if (!records.empty()) {
      records.back().unit_lines.push_back(line + (newline ? "\n" : "\n"));
    }
  }
  return records;
}

std::string alk_relative_path(const std::string& base, const std::string& target) {
  if (target.rfind("//", 0) == 0) return target;
  auto split = [](const std::string& p) {
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i < p.size()) {
      std::size_t j = p.find('/', i);
      if (j == std::string::npos) j = p.size();
      if (j > i) parts.push_back(p.substr(i, j - i));
      i = j + 1;
    }
    return parts;
  };
  std::vector<std::string> b = split(base), t = split(target);
  std::size_t common = 0;
  while (common < b.size() && common < t.size() && b[common] == t[common]) common++;
  std::string result;
  for (std::size_t i = common; i < b.size(); ++i) result += "../";
  for (std::size_t i = common; i < t.size(); ++i) result += t[i] + "/";
  if (!result.empty()) result.pop_back();
  return result.empty() ? "." : result;
}

std::string alk_header_path(const std::string& directory, const std::string& file) {
  if (directory.empty() || directory == ".") return file;
  if (directory.back() == '/') return directory + file;
  return directory + "/" + file;
}

int alk_run(int argc, char** argv) {
  auto authorized = ac_ext_new();
  auto forbidden = ac_ext_new();
  bool from_env = std::getenv("DRAVOALK_EXT") != nullptr;
  if (!read_extensions("DRAVOALK_EXT", *authorized) || !read_extensions("DRAVOALK_NOEXT", *forbidden)) {
    error(ac_tr("Internal Error", "Internal Error : buffer overflow while retrieving DRAVOALK_EXT environment variable.\n"));
    return 9;
  }
  if (!from_env)
    for (const char* s : {".ads", ".adb", ".ada"}) ac_ext_append(*authorized, s);

  Options options;
  int i = 1;
  for (; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "-v" || a == "-version") ac_version_long();
    else if (a == "-r") options.relative = true;
    else if (a == "-s" || a == "-silent") options.silent = true;
    else if (a == "-f") options.force = true;
    else if (a == "-h" || a == "-help") {
      usage(*authorized, from_env, *forbidden);
      ac_version();
      return 7;
    } else break;
  }
  const QString hint = ac_tr("Error", "Please use -h command line option for more detail.\n");
  if (i >= argc) {
    error(ac_tr("Error", "Error : missing link file name on command line.\n") + hint);
    return 7;
  }
  const std::string given_link_file = argv[i];
  std::string link_file = argv[i++];
  if (i >= argc) {
    error(ac_tr("Error", "Error : missing at last one directory on command line.\n") + hint);
    return 7;
  }
  if (!ac_may_create(link_file)) {
    error(ac_tr("Error", "Problem when attempting to create link file \"%1\"\nMaybe a directory with the same name exists\n",
                "%1 is a file name")
              .arg(qs(link_file)));
    return 7;
  }
  std::vector<AlkOldRecord> old;
  if (!options.force) old = alk_read_link_file(link_file);
  std::string start = current_directory();
  if (start.empty()) {
    error(ac_tr("Error", "Error : Cannot get current working directory.\n"));
    return 7;
  }
  // The link file is named from the start directory whatever directory is current.
  if (link_file[0] != '/') link_file = start + "/" + link_file;

  std::unordered_map<std::string, const AlkOldRecord*> old_by_path;
  for (const AlkOldRecord& o : old) old_by_path.emplace(o.path, &o);
  bool failed = false;
  std::set<std::string> seen;
  std::vector<FileRecord> all;
  for (; i < argc; ++i) {
    std::string argument = argv[i];
    std::string dir_path = argument[0] == '/' ? argument : start + "/" + argument;
    if (!ac_is_dir(dir_path)) {
      error(ac_tr("Error", "Error : \"%1\" is not a directory name.\n", "%1 is a string").arg(qs(argument)));
      return 7;
    }
    if (!seen.insert(canonical(dir_path)).second) {
      if (!options.silent)
        ac_print(stdout, ac_tr("Message", "Warning: Duplicate directory on command line (ignored): \"%1\"\n",
                               "%1 is a directory name")
                             .arg(qs(argument)));
      continue;
    }
    if (::chdir(dir_path.c_str()) != 0) {
      error(ac_tr("Error", "Error : Cannot change current working directory to \"%1\"\n").arg(qs(argument)));
      failed = true;
      continue;
    }
    std::string here = current_directory();
    if (here.empty()) {
      error(ac_tr("Error", "Error : Cannot get current working directory.\n"));
      return 7;
    }
    std::string text = options.relative ? alk_relative_path(start, here) : here;
    std::vector<FileRecord> files = scan_directory(*authorized, *forbidden, failed);
    if (!options.silent) ac_print(stdout, ac_tr("Message", "Checking directory \"%1\" ...\n").arg(qs(argument)));
    for (FileRecord& f : files) {
      f.directory = text;
      if (!writable_name(f.name) || !writable_name(text)) {
        error(ac_tr("Error", "Error : the name of file \"%1\" cannot be written in a link file.\n")
                  .arg(qs(alk_header_path(text, f.name))));
        failed = true;
        f.state = 0;
        continue;
      }
      long long now_time = modification_time(f.name);
      std::string path = alk_header_path(text, f.name);
      const AlkOldRecord* match = nullptr;
      if (!options.force) {
        auto found = old_by_path.find(path);
        if (found != old_by_path.end() && found->second->time == now_time && now_time != 0) match = found->second;
      }
      if (match) {
        f.state = 2;
        f.old = match;
      } else {
        f.state = 1;
        analyse_file(f, failed);
        // A file changed in the second it was examined may change again
        // within that second unnoticed: it is recorded as not examined.
        f.time = now_time >= static_cast<long long>(std::time(nullptr)) ? 0 : now_time;
      }
    }
    for (FileRecord& f : files)
      if (f.state != 0) all.push_back(std::move(f));
    if (::chdir(start.c_str()) != 0) {
      error(ac_tr("Error", "Error : Cannot come back to directory \"%1\"\n", "%1 is a directory name").arg(qs(start)));
      return 7;
    }
  }
  if (!write_link_file(link_file, all)) {
    error(ac_tr("Error", "Error : Can't open link file \"%1\" for writting.\n", "%1 is a file name").arg(qs(given_link_file)));
    return 7;
  }
  if (!options.silent) ac_print(stdout, ac_tr("Message", "\nFile \"%1\" created \n").arg(qs(given_link_file)));
  return failed ? 7 : 0;
}

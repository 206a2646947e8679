// System services: paths, readable files, directories, temporary names,
// file-kind extensions, logical names and random numbers.
#include "foundation/system.h"

#include "foundation/messages.h"

#include <QDir>
#include <QFileInfo>
#include <cstdlib>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }

struct FileKind {
  const char* variable;
  const char* default_extension;
};

const FileKind kFileKinds[16] = {
    {"DRAVOTDC", "tdc"}, {"DRAVORO", "ro"},   {"DRAVORIO", "rio"}, {"DRAVORIO2", "ri2"},
    {"DRAVOPTU", "ptu"}, {"DRAVOSEG", "seg"}, {"DRAVOLIS", "lis"}, {"DRAVOSMB", "smb"},
    {"DRAVODEF", "def"}, {"DRAVOEXC", "c"},   {"DRAVOEXH", "h"},   {"DRAVOCPP", "cc"},
    {"DRAVOROD", "rod"}, {"DRAVODDT", "ddt"}, {"DRAVOMDT", "mdt"}, {"DRAVOEXI", "i"},
};

// Private temporary directories of this process, removed at exit when the
// files made in them are gone.
std::vector<std::string>& temp_dirs() {
  static auto* dirs = new std::vector<std::string>;
  return *dirs;
}

void remove_temp_dirs() {
  for (const std::string& d : temp_dirs()) ::rmdir(d.c_str());
}

std::string temp_root() {
  for (const char* var : {"TEMP", "TMPDIR"}) {
    const char* v = std::getenv(var);
    if (v && *v) return v;
  }
  return "/tmp";
}

std::string hex(unsigned long v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lx", v);
  return buf;
}

bool g_random_unseeded = true;

}  // namespace

void file_split_path(std::string_view path, std::string& directory, std::string& name) {
  std::size_t cut = path.size();
  while (cut > 0 && !is_separator(path[cut - 1])) --cut;
  std::string file(path.substr(cut));
  std::string dir;
  if (cut == 0) {
    dir = std::string(".") + SYS_PATH_SEPARATOR;
  } else {
    dir.assign(path.substr(0, cut));
    for (char& c : dir)
      if (is_separator(c)) c = SYS_PATH_SEPARATOR;
  }
  directory = std::move(dir);
  name = std::move(file);
}

void file_split_extension(std::string_view name, std::string& extension, std::string& base) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) {
    std::string whole(name);
    extension.clear();
    base = std::move(whole);
    return;
  }
  std::string ext(name.substr(dot + 1));
  std::string b(name.substr(0, dot));
  extension = std::move(ext);
  base = std::move(b);
}

void file_make_absolute(std::string& destination, std::string_view path) {
  const bool rooted = !path.empty() && (is_separator(path[0]) || path[0] == ':');
  const bool drive = path.size() > 2 && path[1] == ':' && (is_separator(path[2]) || path[2] == ':');
  if (rooted || drive || QDir::currentPath().isEmpty()) {
    destination.assign(path);
    return;
  }
  const QString local = QString::fromLocal8Bit(path.data(), qsizetype(path.size()));
  std::string out = QFileInfo(local).absoluteFilePath().toLocal8Bit().toStdString();
  const char last = path.empty() ? '\0' : path.back();
  if ((is_separator(last) || last == ':') && (out.empty() || out.back() != SYS_PATH_SEPARATOR))
    out += SYS_PATH_SEPARATOR;
  destination = std::move(out);
}

void file_full_name(const char* name, std::string& destination) {
  struct stat st {};
  if (!name || ::stat(name, &st) != 0) {
    destination.clear();
    return;
  }
  std::string dir, file, absolute;
  file_split_path(name, dir, file);
  file_make_absolute(absolute, dir);
  destination = absolute + file;
}

int file_unreadable(const char* name) { return (name && ::access(name, R_OK) == 0) ? 0 : 1; }

int dir_check(const char* path) {
  struct stat st {};
  if (path && ::stat(path, &st) == 0 && S_ISDIR(st.st_mode)) return 0;
  err_warning_here("INCLTYPER", path ? path : "");
  return 1;
}

void tmp_file_base(std::string& destination, const char* prefix) {
  // The name keeps its usual form, but lives in a directory made for it
  // alone (mode 0700), so nobody can guess or take it beforehand.
  std::string root = temp_root();
  if (!is_separator(root.back())) root += SYS_PATH_SEPARATOR;
  std::string pattern = root + (prefix ? prefix : "") + "XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) {
    err_fatal_here("IMPOUVFIC", pattern);
  }
  const std::string dir(buf.data());
  if (temp_dirs().empty()) std::atexit(remove_temp_dirs);
  temp_dirs().push_back(dir);
  const unsigned long seconds = static_cast<unsigned long>(std::time(nullptr) % 43200);
  destination = dir + SYS_PATH_SEPARATOR + (prefix ? prefix : "") + hex(seconds) + "_" +
                hex(static_cast<unsigned long>(::getpid()));
}

void sys_temp_file_name(std::string& destination, const char* suffix) {
  std::string base;
  tmp_file_base(base, "dv");
  destination = base + (suffix ? suffix : "");
}

const char* env_install_dir() { return std::getenv("DVUDIR"); }

const char* file_kind_extension(int kind) {
  static char value[4];
  if (kind < 0 || kind > 15) return "";
  const char* v = std::getenv(kFileKinds[kind].variable);
  if (!v) return kFileKinds[kind].default_extension;
  const std::size_t keep = kind == 3 ? 2 : 3;
  std::size_t n = 0;
  while (n < keep && v[n]) {
    value[n] = v[n];
    ++n;
  }
  value[n] = '\0';
  return value;
}

void env_logical_name(const char* variable, const char* default_value, std::string& destination) {
  const char* v = variable ? std::getenv(variable) : nullptr;
  if (v) {
    destination = v;
    return;
  }
  err_warning_here("NOLOGIDEF", variable ? variable : "");
  destination = default_value ? default_value : "";
}

int random_int() {
  if (g_random_unseeded) {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    g_random_unseeded = false;
  }
  return std::rand();
}

// Strings, word lists, paths, program search and the per-user settings store
// of the compiler drivers.
#include "instrument/drivers/utils.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane compiler drivers utilities 7.0.0.1";

char lower_ascii(char c) {
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Start of the file-name part of a path.
std::size_t name_start(std::string_view path) {
  for (std::size_t i = path.size(); i > 0; --i)
    if (is_separator(path[i - 1])) return i;
  return 0;
}

}  // namespace

void strlist_add_word(strlist& list, std::string_view text, std::string_view separator) {
  if (list.empty() || (!separator.empty() && separator.front() == ' ')) {
    list.emplace_back(text);
    return;
  }
  list.back().append(separator).append(text);
}

void strlist_add_list(strlist& list, const strlist& other) {
  list.insert(list.end(), other.begin(), other.end());
}

void escape_commas(std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == ',') out += '\\';
    out += c;
  }
  text.swap(out);
}

std::string strlist_join(const strlist& list) {
  std::string out;
  for (const std::string& w : list) {
    if (!out.empty()) out += ' ';
    out += w;
  }
  return out;
}

bool is_separator(char c) {
  return c == '/' || c == '\\';
}

std::string path_basename(std::string_view path) {
  return std::string(path.substr(name_start(path)));
}

std::string path_dirname(std::string_view path) {
  std::size_t start = name_start(path);
  if (start == 0) return {};
  if (start == 1) return std::string(path.substr(0, 1));
  return std::string(path.substr(0, start - 1));
}

// Only a dot of the file-name part starts an extension: a dotted directory
// (sub.d/foo) must not lose the name that follows it.
std::string make_path(std::string_view name, const char* extension, std::string_view directory) {
  std::string out;
  if (!directory.empty()) {
    out.append(directory);
    if (!is_separator(out.back())) out += '/';
  }
  std::size_t base = out.size();
  out.append(name);
  if (extension) {
    std::size_t dot = out.rfind('.');
    std::size_t start = base + name_start(name);
    if (dot != std::string::npos && dot >= start)
      out.replace(dot, std::string::npos, extension);
    else
      out += extension;
  }
  return out;
}

std::string path_extension(std::string_view name) {
  std::size_t start = name_start(name);
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot < start) return {};
  return std::string(name.substr(dot));
}

bool same_text_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
  return true;
}

std::string upper_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return out;
}

bool has_extension(std::string_view name, std::string_view extension) {
  std::string ext = path_extension(name);
  return !ext.empty() && same_text_nocase(ext, extension);
}

bool is_regular_file(const std::string& path) {
  struct stat st{};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool is_directory(const std::string& path) {
  struct stat st{};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool has_source_extension(const std::string& name, const strlist& table) {
  std::string ext = path_extension(name);
  if (ext.empty()) return false;
  for (const std::string& entry : table)
    if (same_text_nocase(ext, entry)) return is_regular_file(name);
  return false;
}

const std::string& current_directory() {
  static std::string dir;
  static bool read = false;
  if (!read) {
    read = true;
    std::vector<char> buffer(1024);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
      if (errno != ERANGE) return dir;
      buffer.resize(buffer.size() * 2);
    }
    dir = buffer.data();
  }
  return dir;
}

std::string absolute_path(const std::string& path) {
  if (path.empty() || path.front() == '/') return path;
  const std::string& cwd = current_directory();
  if (cwd.empty()) return path;
  std::string rel = path;
  while (rel.size() >= 2 && rel[0] == '.' && rel[1] == '/') rel.erase(0, 2);
  if (rel == ".") rel.clear();
  if (rel.empty()) return cwd;
  return make_path(rel, nullptr, cwd);
}

std::string find_program_dir(const std::string& name) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) {
    struct stat st{};
    if (::stat(name.c_str(), &st) != 0) return {};
    std::string dir = path_dirname(name);
    return absolute_path(dir.empty() ? std::string(".") : dir);
  }
  const char* path = std::getenv("PATH");
  if (!path) return {};
  std::string_view rest(path);
  while (true) {
    std::size_t colon = rest.find(':');
    std::string_view entry = rest.substr(0, colon);
    std::string dir(entry.empty() ? std::string_view(".") : entry);
    std::string candidate = make_path(name, nullptr, dir);
    if (is_regular_file(candidate) && ::access(candidate.c_str(), X_OK) == 0) return absolute_path(dir);
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return {};
}

int set_environment(const char* name, const std::string& value) {
  return ::setenv(name, value.c_str(), 1);
}

std::string driver_binary_dir(const std::string& install_dir) {
  return make_path("bin", nullptr, install_dir);
}

void install_script_dirs(const std::string& install_dir, std::string* script_dir, std::string* perl_lib_dir) {
  *script_dir = make_path("lib/scripts", nullptr, install_dir);
  *perl_lib_dir = make_path("lib/perl", nullptr, install_dir);
}

std::string registry_file() {
  std::string base;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
    base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = std::string(home) + "/.config";
  else
    return {};
  return base + "/kolvane/registry.ini";
}

namespace {

struct RegistryLine {
  std::string section;
  std::string name;
  std::string text;  // the whole line, as read
};

bool read_registry(const std::string& file, std::vector<RegistryLine>* lines) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return errno == ENOENT;
  std::string line, section;
  while (std::getline(in, line)) {
    RegistryLine entry{section, {}, line};
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      entry.section = section;
    } else if (std::size_t eq = line.find('='); eq != std::string::npos) {
      entry.name = line.substr(0, eq);
    }
    lines->push_back(std::move(entry));
  }
  return true;
}

int make_dirs(const std::string& dir) {
  if (dir.empty() || is_directory(dir)) return 0;
  std::string parent = path_dirname(dir);
  if (!parent.empty() && parent != dir && make_dirs(parent) != 0) return -1;
  return ::mkdir(dir.c_str(), 0777) == 0 || errno == EEXIST ? 0 : -1;
}

}  // namespace

int registry_write_string(const std::string& key, const std::string& name, const std::string& text) {
  std::string file = registry_file();
  if (file.empty() || make_dirs(path_dirname(file)) != 0) return 1;
  std::vector<RegistryLine> lines;
  if (!read_registry(file, &lines)) return 1;
  // Values hold one line: a newline would start a line of its own.
  std::string value = text;
  for (char& c : value)
    if (c == '\n' || c == '\r') c = ' ';
  std::string entry = name + "=" + value;
  bool placed = false;
  std::size_t section_end = std::string::npos;
  for (std::size_t i = 0; i < lines.size() && !placed; ++i) {
    if (lines[i].section != key) continue;
    section_end = i + 1;
    if (lines[i].name == name) {
      lines[i].text = entry;
      placed = true;
    }
  }
  if (!placed) {
    if (section_end == std::string::npos) {
      lines.push_back({key, {}, "[" + key + "]"});
      section_end = lines.size();
    }
    lines.insert(lines.begin() + long(section_end), RegistryLine{key, name, entry});
  }
  std::string temp = file + ".tmp." + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    for (const RegistryLine& l : lines) out << l.text << '\n';
    out.flush();
    if (!out) {
      std::remove(temp.c_str());
      return 2;
    }
  }
  if (std::rename(temp.c_str(), file.c_str()) != 0) {
    std::remove(temp.c_str());
    return 2;
  }
  return 0;
}

int registry_read_value(const std::string& key, const std::string& name, std::string* value) {
  std::string file = registry_file();
  if (file.empty()) return 1;
  std::ifstream probe(file, std::ios::binary);
  if (!probe) return 1;
  std::vector<RegistryLine> lines;
  if (!read_registry(file, &lines)) return 1;
  for (const RegistryLine& l : lines) {
    if (l.section == key && !l.name.empty() && l.name == name) {
      *value = l.text.substr(name.size() + 1);
      return 0;
    }
  }
  return 2;
}

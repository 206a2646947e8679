// Paths and files of the object-test compiler.
#include "scripts/object/utils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "scripts/object/errors.h"

std::string path_current_dir() {
  std::vector<char> buffer(4096);
  while (!getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
  std::string dir(buffer.data());
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

FiText current_dir_pooled(const char* file, uint32_t line) {
  if (fi_compilation && fi_compilation->currentDir) return fi_compilation->currentDir;
  std::string dir = path_current_dir();
  if (dir.empty()) {
    ot_report(6, file, line, "");
    return nullptr;
  }
  return text_pool_intern(dir);
}

std::string path_dir_part(std::string_view path) {
  size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return "./";
  return std::string(path.substr(0, slash)) + '/';
}

std::string path_file_name(std::string_view path) {
  size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool path_is_relative(std::string_view path) { return path.empty() || path[0] != '/'; }

std::string path_join(std::string_view dir, std::string_view name) {
  std::string out(dir);
  if (out.empty() || out.back() != '/') out += '/';
  out += name;
  return out;
}

std::string path_clean_dir(std::string_view dir) {
  const bool absolute = !dir.empty() && dir[0] == '/';
  std::vector<std::string_view> parts;
  size_t i = 0;
  while (i <= dir.size()) {
    size_t slash = dir.find('/', i);
    if (slash == std::string_view::npos) slash = dir.size();
    std::string_view part = dir.substr(i, slash - i);
    if (part == "..") {
      if (!parts.empty() && parts.back() != "..")
        parts.pop_back();
      else if (!absolute)
        parts.push_back(part);
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = slash + 1;
  }
  std::string out = absolute ? "/" : "";
  for (std::string_view part : parts) {
    out += part;
    out += '/';
  }
  if (out.empty()) out = "./";
  return out;
}

int split_script_path(std::string_view base, std::string_view path, FiText& dir, FiText& name) {
  // The directory is kept in clean form, so that one file named in two ways
  // (x.otd, ./x.otd, sub/../x.otd) is one file to the INCLUDE check.
  std::string part = path_dir_part(path);
  if (path_is_relative(part)) part = path_join(base, part);
  const std::string where(path);
  dir = text_pool_intern(path_clean_dir(part));
  if (!dir) {
    ot_report(6, where.c_str(), 0, part);
    return -1;
  }
  name = text_pool_intern(path_file_name(path));
  if (!name) {
    ot_report(47, nullptr, 0, path);
    return -1;
  }
  return 0;
}

FiText display_path(FiText dir, FiText name) {
  if (!dir || !name) return nullptr;
  std::string shown;
  FiText cwd = fi_compilation ? fi_compilation->currentDir : nullptr;
  if (cwd && *dir == *cwd)
    shown = "./";
  else if (cwd && dir->compare(0, cwd->size(), *cwd) == 0)
    shown = dir->substr(cwd->size());
  else
    shown = *dir;
  shown += *name;
  return text_pool_intern(shown);
}

int script_kind(std::string_view name) {
  size_t dot = name.find('.');
  if (dot == std::string_view::npos) return SCRIPT_NONE;
  std::string_view extension = name.substr(dot);
  for (const char* driver : {".otd", ".stb", ".dcl"})
    if (text_differs(extension, driver) == 0) return SCRIPT_DRIVER;
  if (text_differs(extension, ".otc") == 0) return SCRIPT_CONTRACT;
  return SCRIPT_NONE;
}

FiText numbered_name(std::string_view name, int number, std::string_view extension) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", number);
  std::string out(name);
  out += digits;
  out += extension;
  return text_pool_intern(out);
}

bool script_open(std::string_view dir, std::string_view name, ScriptStream& stream) {
  const std::string path = std::string(dir) + std::string(name);
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  struct stat info {};
  if (fstat(fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) {
    std::fclose(file);
    return false;
  }
  stream.bytes.clear();
  stream.pos = 0;
  stream.stamp = int32_t(info.st_mtime);
  char chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) stream.bytes.append(chunk, n);
  const bool ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}

FILE* output_open(const char* name, int kind) {
  if (!name) return nullptr;
  if (kind == OUT_STUDIO_LOG) return std::fopen(name, "a");
  FILE* stream = std::fopen(name, "w");
  if (!stream) return nullptr;
  const char* word = kind == OUT_HARNESS      ? "CPP"
                     : kind == OUT_DIRECTIVES ? "OTI"
                     : kind == OUT_SYMBOLS    ? "OTS"
                     : kind == OUT_TRACE      ? "TSF"
                                              : nullptr;
  if (word && fi_compilation && fi_compilation->studioLog) {
    std::fprintf(fi_compilation->studioLog, "%s %s\n", word, name);
    std::fflush(fi_compilation->studioLog);
  }
  return stream;
}

int stream_close(FILE* stream) {
  if (!stream) return 0;
  return std::fclose(stream) == 0 ? 0 : -1;
}

FiText env_pooled(const char* variable) {
  const char* value = std::getenv(variable);
  if (!value || !*value) return nullptr;
  return text_pool_intern(value);
}

int text_differs(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return -1;
  for (size_t i = 0; i < a.size(); ++i)
    if (ascii_upper(a[i]) != ascii_upper(b[i])) return -1;
  return 0;
}

int text_is_blank(std::string_view text) {
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return 0;
  return 1;
}

// File names, keys, checksums and file operations of the C instrumentor.
#include "instrument/c/paths.h"
#include "foundation/run_state.h"

#include "instrument/c/alpha.h"
#include "instrument/c/messages.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <glob.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane C instrumentor paths 7.0.0.1";

bool is_separator(char c) {
  return c == '/' || c == '\\';
}

}  // namespace

std::string path_join(std::string_view dir, std::string_view name) {
  std::string out(dir);
  if (dir.empty() || !is_separator(dir.back())) out += PATH_SEPARATOR;
  out += name;
  return out;
}

std::string_view path_basename(std::string_view path) {
  std::size_t cut = path.find_last_of("/\\:");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

std::string path_change_extension(const char* name, const char* extension) {
  if (!name || !*name)
    msg_internal_error(tr_text("Assertion", "Source file name empty while changing extension"));
  if (!extension || !*extension)
    msg_internal_error(tr_text("Assertion", "Extension empty while changing it to a file"));
  if (*extension != '.')
    msg_internal_error(tr_text("Assertion", "Extension not beginning with period while changing it to a file"));
  // Only the last component's extension changes: a dot in a directory name
  // ("build.d/foo") is not an extension.
  std::string out(name);
  std::size_t start = 0;
  for (std::size_t i = out.size(); i > 0; --i)
    if (is_separator(out[i - 1])) {
      start = i;
      break;
    }
  std::size_t dot = out.rfind('.');
  if (dot != std::string::npos && dot >= start) out.erase(dot);
  return out + extension;
}

const char* path_next_separator(const char* text) {
  for (; text && *text; ++text)
    if (is_separator(*text)) return text;
  return nullptr;
}

path_part* path_part_new(const char* text, std::size_t n) {
  auto* part = static_cast<path_part*>(mem_alloc(sizeof(path_part)));
  part->text = static_cast<char*>(mem_alloc(n + 1));
  std::memcpy(part->text, text, n);
  part->text[n] = '\0';
  return part;
}

path_part* path_part_new_text(const char* text) {
  return path_part_new(text, std::strlen(text));
}

path_part* path_split(const char* path) {
  if (!path || !*path) return nullptr;
  path_part* head = nullptr;
  path_part* tail = nullptr;
  auto append = [&](path_part* part) {
    part->prev = tail;
    if (tail) tail->next = part; else head = part;
    tail = part;
  };
  const char* p = path;
  if (is_separator(*p)) {
    append(path_part_new_text("/"));
    ++p;
  }
  for (const char* sep; (sep = path_next_separator(p)) != nullptr; p = sep + 1)
    append(path_part_new(p, static_cast<std::size_t>(sep - p)));
  if (*p) append(path_part_new_text(p));
  return head;
}

namespace {

void unlink_part(path_part** list, path_part* part) {
  if (part->prev) part->prev->next = part->next; else *list = part->next;
  if (part->next) part->next->prev = part->prev;
  mem_free(part->text);
  mem_free(part);
}

}  // namespace

void path_simplify(path_part** list) {
  for (path_part* part = *list; part;) {
    path_part* next = part->next;
    if (std::strcmp(part->text, ".") == 0) {
      unlink_part(list, part);
    } else if (std::strcmp(part->text, "..") == 0 && part->prev &&
               std::strcmp(part->prev->text, "..") != 0) {
      unlink_part(list, part->prev);
      unlink_part(list, part);
    }
    part = next;
  }
}

void path_parts_free(path_part* list) {
  while (list) {
    path_part* next = list->next;
    mem_free(list->text);
    mem_free(list);
    list = next;
  }
}

std::string path_normalize(const char* path) {
  path_part* list = path_split(path);
  path_simplify(&list);
  std::string out;
  path_part* part = list;
  if (part && std::strcmp(part->text, "/") == 0) {
    out += PATH_SEPARATOR;
    part = part->next;
  }
  for (; part; part = part->next) {
    out += part->text;
    out += PATH_SEPARATOR;
  }
  path_parts_free(list);
  return out;
}

// Linux has no short 8.3 names, so an existing path is already in its long form.
bool path_expand_short_names(const char* path, std::optional<std::string>* expanded) {
  expanded->reset();
  return file_exists(path);
}

const std::string& cwd_get() {
  static std::string cwd;
  if (cwd.empty()) {
    std::string buffer(4096, '\0');
    if (!getcwd(buffer.data(), buffer.size()))
      msg_fatal_error(tr_text("Assertion", "Cannot stat current working directory:", "Followed by a system-dependent message") +
                      QString::fromLocal8Bit(errno_text().c_str()));
    cwd = buffer.c_str();
    if (cwd.empty() || cwd.back() != PATH_SEPARATOR) cwd += PATH_SEPARATOR;
  }
  return cwd;
}

void file_name_keys(const char* path, alpha** name, alpha** dir) {
  QFileInfo info(QString::fromLocal8Bit(path));
  *name = alpha_intern(std::string_view(info.fileName().toLocal8Bit().toStdString()));
  std::string directory = info.absolutePath().toLocal8Bit().toStdString();
  if (directory.empty() || directory.back() != PATH_SEPARATOR) directory += PATH_SEPARATOR;
  *dir = alpha_intern(std::string_view(directory));
}

namespace {

// A preprocessed file names its sources again at every line marker: the keys
// of each path are worked out once (the current folder does not change). Its
// keys are interned texts, so it goes with them at the end of a run.
std::unordered_map<alpha*, std::pair<alpha*, alpha*>> known;
[[maybe_unused]] const int known_kept = run_state(known);

}  // namespace

void file_name_keys_cached(const char* path, alpha** name, alpha** dir) {
  alpha* key = alpha_intern(path);
  if (key) {
    auto found = known.find(key);
    if (found != known.end()) {
      *name = found->second.first;
      *dir = found->second.second;
      return;
    }
  }
  std::optional<std::string> expanded;
  path_expand_short_names(path, &expanded);
  file_name_keys(expanded ? expanded->c_str() : path, name, dir);
  if (key) known.emplace(key, std::make_pair(*name, *dir));
}

bool same_file(const char* a, const char* b) {
  alpha *na, *da, *nb, *db;
  file_name_keys_cached(a, &na, &da);
  file_name_keys_cached(b, &nb, &db);
  return na == nb && da == db;
}

uint32_t file_key(const char* name) {
  if (!name) msg_internal_error(tr_text("Assertion", "Cannot eval file key"));
  // The length is taken as a signed 16-bit number, as the description files expect.
  int16_t length = static_cast<int16_t>(std::strlen(name));
  int padded = (length / 4) * 4 + 4;
  uint32_t key = 0x4A4A4A4Au;
  for (int i = 0; i < padded; i += 4) {
    uint32_t word = 0;
    for (int k = 0; k < 4; ++k) {
      int idx = i + k;
      int8_t b = idx < length ? static_cast<int8_t>(name[idx]) : 0;
      word += static_cast<uint32_t>(static_cast<int32_t>(b)) << (8 * (3 - k));
    }
    key ^= word;
  }
  return key;
}

std::size_t checksum_add_text(uint32_t* checksum, std::string_view text) {
  std::size_t length = text.size();
  for (std::size_t i = 0; i < length; i += 4) {
    uint32_t word = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      unsigned char b = i + k < length ? static_cast<unsigned char>(text[i + k]) : 0;
      word |= static_cast<uint32_t>(b) << (8 * (3 - k));
    }
    *checksum ^= word;
  }
  return length;
}

bool file_exists(const char* path) {
  struct stat st;
  if (stat(path, &st) != 0) {
    errno = 0;
    return false;
  }
  return true;
}

void file_read_rest(FILE* in, std::string* text) {
  struct stat st;
  long at = std::ftell(in);
  if (fstat(fileno(in), &st) == 0 && S_ISREG(st.st_mode) && at >= 0 && st.st_size > at) {
    std::size_t base = text->size();
    std::size_t want = static_cast<std::size_t>(st.st_size - at);
    text->resize(base + want);
    std::size_t got = std::fread(text->data() + base, 1, want, in);
    text->resize(base + got);
    if (got < want) return;
  }
  char chunk[1 << 16];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;) text->append(chunk, n);
}

int64_t file_mtime(const char* path) {
  struct stat st;
  if (stat(path, &st) != 0) {
    errno = 0;
    return 0;
  }
  return static_cast<int64_t>(st.st_mtime);
}

void file_remove(const char* path) {
  if (std::remove(path) != 0)
    msg_fatal_error(tr_text("Assertion", "%1 cannot be removed:\n\t%2", "%1 is the file name, %2 a system-dependent error message")
                        .arg(QString::fromLocal8Bit(path), QString::fromLocal8Bit(errno_text().c_str())));
}

void file_rename(const char* from, const char* to) {
  if (std::rename(from, to) != 0)
    msg_fatal_error(tr_text("Assertion", "Cannot rename %1 to %2:\n\t%3",
                            "%1 is the old file name, %2 the new file name and %3 a system-dependent error message")
                        .arg(QString::fromLocal8Bit(from), QString::fromLocal8Bit(to),
                             QString::fromLocal8Bit(errno_text().c_str())));
}

long file_copy_text(FILE* in, FILE* out) {
  long lines = 0;
  std::string chunk(1 << 16, '\0');
  std::string kept;
  for (std::size_t n; (n = std::fread(chunk.data(), 1, chunk.size(), in)) > 0;) {
    kept.clear();
    for (std::size_t i = 0; i < n; ++i) {
      if (chunk[i] == '\r') continue;
      if (chunk[i] == '\n') ++lines;
      kept += chunk[i];
    }
    if (std::fwrite(kept.data(), 1, kept.size(), out) != kept.size()) break;
  }
  return lines;
}

std::optional<std::string> dir_find_first(const char* pattern, bool directories_too) {
  glob_t found{};
  std::optional<std::string> result;
  if (glob(pattern, GLOB_NOSORT | GLOB_MARK, nullptr, &found) == 0) {
    for (std::size_t i = 0; i < found.gl_pathc; ++i) {
      std::string entry = found.gl_pathv[i];
      bool is_dir = !entry.empty() && entry.back() == '/';
      if (is_dir && !directories_too) continue;
      if (is_dir) entry.pop_back();
      result = std::string(path_basename(entry));
      break;
    }
  }
  globfree(&found);
  return result;
}

std::string errno_text() {
  return std::strerror(errno);
}

std::string location_format(std::string_view name, long line) {
  return location_format_dir({}, name, line);
}

std::string location_format_dir(std::string_view dir, std::string_view name, long line) {
  std::string out;
  out.reserve(dir.size() + name.size() + 24);
  out.append(1, '[').append(dir).append(name).append(1, ',').append(std::to_string(line)).append(1, ']');
  return out;
}

namespace {

// The readers share one word buffer of 1024 bytes: longer words are cut.
constexpr std::size_t KW_WORD_MAX = 1023;
std::string g_kw_word;
bool g_kw_eol = false;
[[maybe_unused]] const int run_state_kept = run_state(g_kw_word, g_kw_eol);

void kw_store(int c) {
  if (g_kw_word.size() < KW_WORD_MAX) g_kw_word += static_cast<char>(c);
}

}  // namespace

const char* kw_read_keyword(FILE* in) {
  g_kw_eol = false;
  g_kw_word.clear();
  int c = std::fgetc(in);
  if (c == EOF) return nullptr;
  if (c == '\n') {
    g_kw_eol = true;
    g_kw_word.assign(1, '\n');
    return g_kw_word.c_str();
  }
  kw_store(c);
  for (int i = 1; i < 3; ++i) {
    c = std::fgetc(in);
    if (c == EOF) return nullptr;
    if (c == '\n') g_kw_eol = true;
    kw_store(c);
    if (c == '\n') break;
  }
  return g_kw_word.c_str();
}

const char* kw_read_word(FILE* in) {
  g_kw_word.clear();
  int c = std::fgetc(in);
  while (c == ' ') c = std::fgetc(in);
  if (c == EOF) return nullptr;
  if (c == '\n') {
    g_kw_eol = true;
    return nullptr;
  }
  while (c != EOF && c != ' ' && c != '\r' && c != '\n') {
    kw_store(c);
    c = std::fgetc(in);
  }
  if (c == '\n') g_kw_eol = true;
  return g_kw_word.c_str();
}

const char* kw_read_quoted(FILE* in) {
  g_kw_word.clear();
  int c;
  do {
    c = std::fgetc(in);
    if (c == EOF || c == '\r' || c == '\n') return nullptr;
  } while (c != '"');
  for (;;) {
    c = std::fgetc(in);
    if (c == '\\') c = std::fgetc(in);
    else if (c == '"') return g_kw_word.c_str();
    if (c == EOF || c == '\r' || c == '\n') return nullptr;
    kw_store(c);
  }
}

void kw_skip_line(FILE* in) {
  if (g_kw_eol) return;
  for (int c; (c = std::fgetc(in)) != EOF && c != '\n';) {
  }
}

bool path_dir_within(std::string_view dir, std::string_view entry) {
  if (entry.empty() || dir.substr(0, entry.size()) != entry) return false;
  if (dir.size() == entry.size() || is_separator(entry.back())) return true;
  return is_separator(dir[entry.size()]);
}

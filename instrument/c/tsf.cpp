// Static trace files of the C instrumentor: the writer of the blocks, the
// reader of the blocks of an existing file and the merge at close.
#include "instrument/c/tsf.h"
#include "foundation/run_state.h"

#include "instrument/c/alpha.h"
#include "instrument/c/desc_io.h"
#include "instrument/c/fdc.h"
#include "instrument/c/messages.h"
#include "instrument/c/paths.h"

#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <memory>
#include <unistd.h>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane C instrumentor static trace 7.0.0.1";

QString qs(std::string_view text) {
  return QString::fromLocal8Bit(text.data(), static_cast<int>(text.size()));
}

std::string utf8(std::string_view local) {
  return qs(local).toUtf8().toStdString();
}

std::string local8(std::string_view utf) {
  return QString::fromUtf8(utf.data(), static_cast<int>(utf.size())).toLocal8Bit().toStdString();
}

[[noreturn]] void internal(const char* context, const char* text) {
  msg_internal_error(tr_text(context, text));
}

[[noreturn]] void fatal(const char* text, const std::string& path) {
  msg_fatal_error(tr_text("tsfE-Error", text).arg(qs(path)));
}

[[noreturn]] void fatal_errno(const char* text, const std::string& path) {
  // The reason is taken first: finding the translation may change errno.
  const auto reason = qs(errno_text());
  msg_fatal_error(tr_text("tsfE-Error", text).arg(qs(path), reason));
}

struct Settings {
  bool temporary = false;
  std::optional<std::string> name;
  std::optional<std::string> dir;
  unsigned features = 0;
  std::optional<std::string> provider;
  std::optional<std::string> language;
};
Settings g_settings;

std::vector<std::unique_ptr<tsf_file>> g_handles;
std::vector<tsf_file*> g_handle_list;
tsf_file* g_current = nullptr;
uint16_t g_counter = 0;
bool g_cleanup_registered = false;

void exit_cleanup() {
  for (tsf_file* f : g_handle_list) {
    if (f->stream) std::fclose(f->stream);
    f->stream = nullptr;
    if (f->finished) continue;
    std::remove(f->temp_path.empty() ? f->final_path.c_str() : f->temp_path.c_str());
  }
  g_handle_list.clear();
  g_handles.clear();
  g_current = nullptr;
}

// A run ended early leaves its files open and unfinished: they go as at the
// end of the process. The clean-up at exit stays registered.
[[maybe_unused]] const int run_state_kept = (run_state_add([] {
  exit_cleanup();
  g_current = nullptr;
}), run_state(g_settings, g_counter));

std::string final_path_of(alpha* name, alpha* dir) {
  if (g_settings.name) return *g_settings.name;
  std::string file = path_change_extension(name->text, ".tsf");
  if (!g_settings.dir) return path_join(alpha_view(dir), file);
  if (g_settings.dir->empty()) return file;
  return path_join(*g_settings.dir, file);
}

// Creates the temporary file of a final path exclusively: the final path with
// the extension ".tsg", whose last letter runs up from "g" to "z" and the
// letter before it down from "s" while names are taken.
FILE* create_temporary(const std::string& final_path, std::string* temp_path) {
  std::string path = path_change_extension(final_path.c_str(), ".tsg");
  for (;;) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) {
      *temp_path = path;
      return fdopen(fd, "w");
    }
    if (errno != EEXIST) {
      // The check of the final file must not replace the reason of the failure.
      const int error = errno;
      const bool final_missing = !file_exists(final_path.c_str());
      errno = error;
      if (final_missing) fatal_errno("Cannot create TSF file %1 (%2)", final_path);
      fatal_errno("Cannot create temporary TSF file %1 (%2)", path);
    }
    std::size_t last = path.size() - 1;
    if (path[last] != 'z') {
      ++path[last];
    } else if (path[last - 1] > 'a') {
      path[last] = 'g';
      --path[last - 1];
    } else {
      fatal("Please remove all temporary files remaining for %1", final_path);
    }
  }
}

// Makes a handle current, with its stream open for appending.
void make_current(tsf_file* f) {
  if (g_current && g_current != f && g_current->stream) {
    std::fclose(g_current->stream);
    g_current->stream = nullptr;
  }
  g_current = f;
  if (f->stream) return;
  const std::string& path = f->temp_path.empty() ? f->final_path : f->temp_path;
  f->stream = std::fopen(path.c_str(), "a");
  if (!f->stream) fatal("Cannot reopen TSF file %1", path);
}

void put(tsf_file* f, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), f->stream);
}

void suspend(tsf_file* f) {
  if (f->stream) std::fclose(f->stream);
  f->stream = nullptr;
  if (g_current == f) g_current = nullptr;
}

uint32_t next_text_id(tsf_file* f) {
  return tsf_text_id(++f->texts);
}

uint32_t next_routine_id(tsf_file* f) {
  return tsf_routine_id(++f->routines);
}

// "LK <link>", an "ST" line for a state other than 0, then "<kw> <id>" and the quoted text.
std::string record(uint32_t link, int state, const char* keyword, uint32_t id, std::string_view text) {
  std::string r = "LK " + std::to_string(link) + "\n";
  if (state != 0) r += "ST " + std::to_string(state) + "\n";
  r += std::string(keyword) + " " + std::to_string(id);
  fdc_append_quoted(&r, text);
  r += '\n';
  return r;
}

void write_record(tsf_file* f, const std::string& text, bool checksum) {
  make_current(f);
  if (checksum) checksum_add_text(&f->checksum, text);
  put(f, text);
}

// ---- reading existing files ----

bool begins_with(std::string_view line, std::string_view head) {
  return line.substr(0, head.size()) == head;
}

// What follows the closing quote of the first quoted text.
std::string_view after_quoted(std::string_view line) {
  std::size_t i = line.find('"');
  for (++i; i < line.size() && line[i] != '"'; ++i)
    if (line[i] == '\\') ++i;
  return i < line.size() ? line.substr(i + 1) : std::string_view();
}

struct BlockReader {
  std::string path;
  LineReader lines;

  void check(bool failed, int number) const {
    if (failed)
      msg_fatal_error(tr_text("tsfE-Error", "%1 is not a valid tsf file (#%2)").arg(qs(path)).arg(number));
  }

  uint64_t parse_decimal(std::string_view word) const {
    uint64_t n = 0;
    for (char c : word) {
      if (c < '0' || c > '9') break;
      n = n * 10 + static_cast<uint64_t>(c - '0');
    }
    return n;
  }

  // Whether a line's keyword is the one that starts the block's lines and the blocks after it.
  static bool starts_block(std::string_view line, std::string_view keyword) {
    std::vector<std::string_view> w = words_of(line);
    return !w.empty() && w[0] == keyword;
  }

  // The next line of the block that begins with one of the heads, the reader
  // left after it; none when the block ends first (the reader stays).
  std::optional<std::string_view> find(std::initializer_list<const char*> heads, std::string_view block_keyword) {
    std::size_t saved = lines.offset;
    std::size_t start;
    std::string_view line;
    while (lines.next(&start, &line)) {
      if (starts_block(line, block_keyword)) break;
      for (const char* head : heads)
        if (begins_with(line, head)) return line;
    }
    lines.offset = saved;
    return std::nullopt;
  }

  std::string_view expect(const char* head, std::string_view block_keyword) {
    std::optional<std::string_view> line = find({head}, block_keyword);
    if (!line)
      msg_fatal_error(tr_text("tsfE-Error", "%1 expected but not found in %2")
                          .arg(QString::fromLatin1(head).trimmed(), qs(path)));
    return *line;
  }

  // Decides what kind of block a DB line begins.
  tsf_block::Kind classify(std::string_view db_line) {
    std::vector<std::string_view> db = words_of(db_line);
    check(db.size() < 2, 3);
    std::string_view tracer = db[1];
    if (tracer.size() < 2 || tracer.front() != '"' || tracer.back() != '"' ||
        tracer.substr(1, tracer.size() - 2) != TSF_TRACER)
      return tsf_block::FOREIGN;
    std::size_t saved = lines.offset;
    std::optional<std::string_view> us = find({"US ", "ID "}, "DB");
    lines.offset = saved;
    if (!us || !begins_with(*us, "US ")) return tsf_block::FOREIGN;
    std::vector<std::string_view> w = words_of(*us);
    check(w.size() < 2, 3);
    if (w[1] != g_settings.provider.value_or("")) return tsf_block::FOREIGN;
    check(w.size() < 3, 4);
    check(w.size() < 4, 5);
    if (!begins_with(w[3], "3.0e")) return tsf_block::FOREIGN;
    std::string_view bits = w[2];
    bool digits = !bits.empty() && bits.size() <= 2 &&
                  std::all_of(bits.begin(), bits.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits || parse_decimal(bits) != g_settings.features) return tsf_block::OTHER_FEATURES;
    return tsf_block::OURS;
  }

  void read_source(tsf_block* b) {
    std::string_view so = expect("SO ", "DB");
    std::vector<std::string> texts = quoted_of(so);
    check(texts.empty(), 6);
    std::vector<std::string_view> rest = words_of(after_quoted(so));
    check(rest.empty(), 7);
    alpha *name, *dir;
    file_name_keys(local8(texts.front()).c_str(), &name, &dir);
    b->name = alpha_view(name);
    b->dir = alpha_view(dir);
    b->mtime = static_cast<int64_t>(parse_decimal(rest[0]));
    std::vector<std::string_view> id = words_of(expect("ID ", "DB"));
    check(id.size() < 2, 8);
    check(id.size() < 3, 9);
    b->checksum = static_cast<uint32_t>(parse_decimal(id[2]));
  }

  std::vector<tsf_block> read() {
    std::vector<tsf_block> blocks;
    std::size_t start;
    std::string_view line;
    while (lines.next(&start, &line)) {
      std::vector<std::string_view> w = words_of(line);
      check(w.empty(), 1);
      check(w[0] != "DB" && w[0] != "tsf", 2);
      tsf_block b;
      b.start = static_cast<long>(start);
      std::string_view keyword = w[0] == "DB" ? "DB" : "tsf";
      b.kind = keyword == "DB" ? classify(line) : tsf_block::FOREIGN;
      if (b.kind == tsf_block::OURS) read_source(&b);
      // The block runs to the next line that starts one of its kind.
      std::size_t end = lines.data.size();
      std::size_t at;
      std::string_view next;
      for (std::size_t saved = lines.offset; lines.next(&at, &next); saved = lines.offset) {
        if (starts_block(next, keyword)) {
          end = at;
          lines.offset = saved;
          break;
        }
      }
      b.end = static_cast<long>(end);
      blocks.push_back(b);
    }
    return blocks;
  }
};

bool keep_block(const tsf_block& b, const tsf_file* f) {
  switch (b.kind) {
    case tsf_block::FOREIGN:
      return true;
    case tsf_block::OTHER_FEATURES:
      return false;
    case tsf_block::OURS:
      break;
  }
  if (b.name != alpha_view(f->name) || b.dir != alpha_view(f->dir)) return true;
  return b.mtime == f->mtime && b.checksum != f->checksum;
}

// Puts the new block in place: with the kept blocks of the existing file behind
// it, under the directory's lock, then one rename replaces the file.
void merge(tsf_file* f) {
  DirLock lock(f->final_path);
  std::string data;
  bool exists = false;
  std::vector<tsf_block> blocks;
  if (read_file(f->final_path, &data, &exists)) {
    blocks = BlockReader{f->final_path, LineReader{data}}.read();
  } else if (exists) {
    fatal("Cannot open TSF file %1", f->final_path);
  }
  bool any_kept = false, any_dropped = false;
  for (const tsf_block& b : blocks) (keep_block(b, f) ? any_kept : any_dropped) = true;
  if (any_kept) {
    FILE* out = std::fopen(f->temp_path.c_str(), "ab");
    if (!out) fatal("Cannot open temporary TSF file %1", f->temp_path);
    if (!any_dropped) {
      std::string kept;
      kept.reserve(data.size());
      for (char c : data)
        if (c != '\r') kept += c;
      std::fwrite(kept.data(), 1, kept.size(), out);
    } else {
      for (const tsf_block& b : blocks)
        if (keep_block(b, f)) std::fwrite(data.data() + b.start, 1, static_cast<std::size_t>(b.end - b.start), out);
    }
    if (std::fclose(out) != 0) fatal("Cannot open temporary TSF file %1", f->temp_path);
  }
  file_rename(f->temp_path.c_str(), f->final_path.c_str());
}

void tsf_close(tsf_file* f) {
  if (!f) internal("tsfE-Assertion", "Bad attempt to close TSF file");
  if (f->finished) return;
  suspend(f);
  log_studio_file("TSF", f->final_path.c_str());
  if (f->temp_path.empty()) {
    msg_untrack_temp(f->final_path);
  } else {
    merge(f);
    msg_untrack_temp(f->temp_path);
    f->temp_path.clear();
  }
  f->finished = true;
}

}  // namespace

void tsf_set_temporary_mode() {
  g_settings.temporary = true;
}

void tsf_set_file_name(const std::optional<std::string>& name) {
  g_settings.name = name;
}

void tsf_set_directory(const std::optional<std::string>& dir) {
  g_settings.dir = dir;
  g_handle_list.clear();
  g_current = nullptr;
}

void tsf_set_provider(unsigned features, const char* provider, const char* language) {
  g_settings.features = features;
  g_settings.provider = provider ? std::optional<std::string>(provider) : std::nullopt;
  g_settings.language = language ? std::optional<std::string>(language) : std::nullopt;
}

tsf_file* tsf_open(alpha* name, alpha* dir) {
  for (tsf_file* f : g_handle_list)
    if (f->name == name && f->dir == dir) return f;
  if (!name) internal("tsfE-Error", "No source name while creating TSF file");
  if (!dir) internal("tsfE-Error", "No source directory while creating TSF file");

  auto handle = std::make_unique<tsf_file>();
  tsf_file* f = handle.get();
  std::string source = path_join(alpha_view(dir), alpha_view(name));
  f->final_path = final_path_of(name, dir);
  FILE* stream;
  if (g_settings.temporary) {
    // Every block is written apart and put in place at close, so that runs
    // on the same file never see one another's half-written blocks.
    stream = create_temporary(f->final_path, &f->temp_path);
    msg_track_temp(f->temp_path);
  } else {
    stream = std::fopen(f->final_path.c_str(), "w");
    if (!stream) fatal_errno("Cannot create TSF file %1 (%2)", f->final_path);
    msg_track_temp(f->final_path);
  }
  if (!g_cleanup_registered) {
    g_cleanup_registered = true;
    std::atexit(exit_cleanup);
  }
  f->number = ++g_counter;
  f->key = file_key(source.c_str());
  int64_t mtime = file_mtime(source.c_str());
  f->mtime = mtime > 0 ? mtime : 0;
  f->name = name;
  f->dir = dir;
  if (g_current && g_current->stream) {
    std::fclose(g_current->stream);
    g_current->stream = nullptr;
  }
  f->stream = stream;
  g_current = f;
  g_handles.push_back(std::move(handle));
  g_handle_list.push_back(f);

  if (!g_settings.provider || !g_settings.language) internal("tsfE-Assertion", "Provider not set !");
  std::string head = "DB";
  fdc_append_quoted(&head, TSF_TRACER);
  head.append("\nUS ").append(*g_settings.provider).append(" ").append(std::to_string(g_settings.features));
  head.append(" 3.0e\nSO");
  fdc_append_quoted(&head, utf8(source));
  head.append(" ").append(std::to_string(f->mtime)).append(" \"txt\"\nLK 1\nIN \"File\" ");
  head.append(std::to_string(next_text_id(f)));
  fdc_append_quoted(&head, utf8(alpha_view(name)));
  head += '\n';
  put(f, head);
  return f;
}

uint32_t tsf_write_routine(tsf_file* f, std::string_view routine, uint32_t first_line, int state, bool no_checksum) {
  if (!f) internal("tsfE-Assertion", "Bad TSF descriptor while writing");
  uint32_t id = state == TSF_STATE_TEXT_ID ? next_text_id(f) : next_routine_id(f);
  write_record(f, record(first_line, state, "MS", id, routine), !no_checksum);
  return id;
}

uint32_t tsf_write_text(tsf_file* f, std::string_view text, uint32_t link, int state) {
  if (!f) internal("tsfE-Assertion", "Bad TSF descriptor while writing");
  uint32_t id = next_text_id(f);
  write_record(f, record(link, state, "TX", id, utf8(text)), true);
  return id;
}

const std::vector<tsf_file*>& tsf_files() {
  return g_handle_list;
}

bool tsf_is_empty(const tsf_file* f) {
  return f->texts <= 1 && f->routines == 0;
}

void tsf_finish_all() {
  for (tsf_file* f : g_handle_list) {
    if (f->finished) continue;
    make_current(f);
    put(f, "ID " + std::to_string(f->key) + " " + std::to_string(f->checksum) + "\nED\n");
    suspend(f);
  }
}

void tsf_discard(tsf_file* f) {
  if (!f) internal("tsfE-Assertion", "Bad attempt to close TSF file");
  suspend(f);
  const std::string& path = f->temp_path.empty() ? f->final_path : f->temp_path;
  file_remove(path.c_str());
  msg_untrack_temp(path);
  f->temp_path.clear();
  f->finished = true;
}

void tsf_close_all() {
  for (tsf_file* f : g_handle_list) tsf_close(f);
}

void tsf_free_all() {
  g_handle_list.clear();
  g_handles.clear();
  g_current = nullptr;
}

std::vector<tsf_block> tsf_read_blocks(const char* path) {
  std::string data;
  bool exists = false;
  if (!read_file(path, &data, &exists)) {
    if (!exists) return {};
    fatal("Cannot open TSF file %1", path);
  }
  return BlockReader{path, LineReader{data}}.read();
}

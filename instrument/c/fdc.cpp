// Coverage description files of the C instrumentor: the writer, the reader
// of existing sections and the merge at close.
#include "instrument/c/fdc.h"
#include "foundation/run_state.h"

#include "instrument/c/alpha.h"
#include "instrument/c/desc_io.h"
#include "instrument/c/messages.h"
#include "instrument/c/paths.h"

#include <QString>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane C instrumentor coverage description 7.0.0.1";

QString qs(std::string_view text) {
  return QString::fromLocal8Bit(text.data(), static_cast<int>(text.size()));
}

[[noreturn]] void internal(const char* text) {
  msg_internal_error(tr_text("Assertion", text));
}

// A description file that cannot be created, opened or written (a folder
// without write permission, a full disk) ends the run as a fatal error.
[[noreturn]] void fatal_io(const char* text, const std::string& path) {
  msg_fatal_error(tr_text("Fatal Error", text).arg(qs(path), qs(errno_text())));
}

[[noreturn]] void fatal_path(const char* text, const std::string& path) {
  msg_fatal_error(tr_text("Fatal Error", text).arg(qs(path)));
}

struct Settings {
  bool temporary = false;
  std::optional<std::string> name;
  std::optional<std::string> dir;  // none until set
  bool full_path_key = true;
  std::optional<std::string> mark;
  std::optional<std::string> version;
};
Settings g_settings;

std::vector<std::unique_ptr<fdc_file>> g_handles;
std::vector<fdc_file*> g_handle_list;
fdc_file* g_current = nullptr;
bool g_cleanup_registered = false;

// The coverage types in the order of the TC line.
struct CoverageType {
  const char* keyword;
  uint16_t bits;
};
const CoverageType kTypes[] = {
  {"PR", 0x1}, {"RE", 0x2}, {"AP", 0x4}, {"BS", 0x8}, {"BT", 0x10}, {"BI", 0x20},
  {"BL", 0x40}, {"BA", 0x80}, {"CO", 0x100}, {"CC", 0x600}, {"CF", 0x800},
};

const char* const kProcKinds[] = {"proc", "endproc", "return", "term"};
const char* const kBlockKinds[] = {"simple", "implicit", "logical", "atc"};

void exit_cleanup() {
  for (fdc_file* f : g_handle_list) {
    if (f->stream) std::fclose(f->stream);
    f->stream = nullptr;
    if (f->discarded) continue;
    std::remove(f->temp_path.empty() ? f->final_path.c_str() : f->temp_path.c_str());
  }
  g_handle_list.clear();
  g_handles.clear();
}

// A run ended early leaves its files open and unfinished: they go as at the
// end of the process. The clean-up at exit stays registered.
[[maybe_unused]] const int run_state_kept = (run_state_add([] {
  exit_cleanup();
  g_current = nullptr;
}), run_state(g_settings));

std::string final_path_of(alpha* name, alpha* dir) {
  if (g_settings.name) return *g_settings.name;
  std::string file = path_change_extension(name->text, ".fdc");
  if (!g_settings.dir) return path_join(alpha_view(dir), file);
  if (g_settings.dir->empty()) return file;
  return path_join(*g_settings.dir, file);
}

// Creates the temporary file of a final path exclusively: the final path with the
// extension ".fdd", whose last two letters run from "d" to "z" while names are taken.
FILE* create_temporary(const std::string& final_path, std::string* temp_path) {
  std::string path = path_change_extension(final_path.c_str(), ".fdd");
  for (;;) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) {
      *temp_path = path;
      return fdopen(fd, "w");
    }
    if (errno != EEXIST) {
      const int open_errno = errno;
      if (!file_exists(final_path.c_str())) {
        errno = open_errno;
        fatal_io("Cannot create FDC file %1: %2", final_path);
      }
      errno = open_errno;
      fatal_io("Cannot create temporary FDC file %1 %2", path);
    }
    std::size_t last = path.size() - 1;
    if (path[last] != 'z') {
      ++path[last];
    } else if (path[last - 1] != 'z') {
      path[last] = 'd';
      ++path[last - 1];
    } else {
      fatal_path("Please remove all temporary files remaining for %1", final_path);
    }
  }
}

// Makes a handle current, with its stream open for appending.
void make_current(fdc_file* f) {
  if (g_current && g_current != f && g_current->stream) {
    std::fclose(g_current->stream);
    g_current->stream = nullptr;
  }
  g_current = f;
  if (f->stream) return;
  const std::string& path = f->temp_path.empty() ? f->final_path : f->temp_path;
  f->stream = std::fopen(path.c_str(), "a");
  if (!f->stream) fatal_io("Cannot reopen FDC file %1 %2", path);
}

void put_line(fdc_file* f, const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), f->stream);
}

// Writes one record line, folded into the checksum.
void write_record(fdc_file* f, const std::string& line) {
  if (!f) internal("Bad FDC descriptor while writing");
  make_current(f);
  checksum_add_text(&f->checksum, line);
  put_line(f, line);
}

// Appends a blank and a number.
void add_number(std::string& line, uint64_t n) {
  line += ' ';
  line += std::to_string(n);
}

// The keyword of a line and its first number.
std::string line_head(const char* keyword, uint64_t n) {
  std::string line(keyword);
  add_number(line, n);
  return line;
}

// The logical lines that end a record.
void add_lines(std::string& line, uint32_t first, uint32_t last) {
  add_number(line, first);
  add_number(line, last);
  line += '\n';
}

// ---- reading existing files ----

bool head_is(std::string_view line, const char* keyword) {
  return line.size() >= 2 && line[0] == keyword[0] && line[1] == keyword[1];
}

// Reads the lines of a section up to the one with the keyword.
std::string_view expect_line(LineReader& reader, const char* keyword, const std::string& path) {
  std::size_t start;
  std::string_view line;
  while (reader.next(&start, &line))
    if (head_is(line, keyword)) return line;
  msg_fatal_error(tr_text("Fatal Error", "%1 expected but not found in %2").arg(QString::fromLatin1(keyword), qs(path)));
}

// Finds where a section ends: at the next VE line, unless an annotated-structure
// part has begun, in which case only after the marker that ends it ("/RIK").
// Inside the part only "@" matters, so it is skipped from one "@" to the next
// rather than a line at a time.
std::size_t section_end(LineReader& reader) {
  std::string_view data = reader.data;
  std::size_t start;
  std::string_view line;
  while (reader.next(&start, &line)) {
    if (head_is(line, "VE")) return start;
    std::size_t first = line.find('@');
    if (first == std::string_view::npos) continue;
    bool in_marker = false;
    std::size_t marker_from = 0;
    std::size_t i = start + first;
    for (;;) {
      if (!in_marker) {
        if (i + 1 < data.size() && data[i + 1] == '@') {
          ++i;  // an escaped "@"
        } else {
          in_marker = true;
          marker_from = i + 1;
        }
      } else {
        in_marker = false;
        if (i - marker_from >= 4 && data.compare(i - 4, 4, "/RIK") == 0) {
          // The rest of the line is skipped; the next line tells.
          std::size_t nl = data.find('\n', i);
          reader.offset = nl == std::string_view::npos ? data.size() : nl + 1;
          break;
        }
      }
      i = data.find('@', i + 1);
      if (i == std::string_view::npos) return data.size();
    }
  }
  return data.size();
}

bool keep_section(const fdc_section& s, const fdc_file* f) {
  // Sections of other tools and versions are not ours to judge: they stay.
  if (s.invalid) return true;
  if (s.name != alpha_view(f->name) || s.dir != alpha_view(f->dir)) return true;
  return s.date == f->date && s.mask == f->mask && s.checksum != f->checksum;
}

void fdc_close(fdc_file* f) {
  if (!f) internal("Bad attempt to close FDC file");
  if (f->discarded) return;
  if (f->stream) std::fclose(f->stream);
  f->stream = nullptr;
  if (g_current == f) g_current = nullptr;
  log_studio_file("FDC", f->final_path.c_str());
  if (f->temp_path.empty()) {
    msg_untrack_temp(f->final_path);
    f->discarded = true;
    return;
  }
  {
    DirLock lock(f->final_path);
    std::vector<fdc_section> sections = fdc_read_sections(f->final_path.c_str());
    bool any_kept = false, any_dropped = false;
    for (const fdc_section& s : sections) (keep_section(s, f) ? any_kept : any_dropped) = true;
    if (any_kept) {
      FILE* out = std::fopen(f->temp_path.c_str(), "ab");
      if (!out) fatal_io("Cannot open temporary FDC file %1 %2", f->temp_path);
      std::string data;
      bool exists = false;
      if (!read_file(f->final_path, &data, &exists)) fatal_io("Cannot open FDC file %1 %2", f->final_path);
      if (!any_dropped) {
        std::string kept;
        kept.reserve(data.size());
        for (char c : data)
          if (c != '\r') kept += c;
        std::fwrite(kept.data(), 1, kept.size(), out);
      } else {
        for (const fdc_section& s : sections)
          if (keep_section(s, f))
            std::fwrite(data.data() + s.start, 1, static_cast<std::size_t>(s.end - s.start), out);
      }
      if (std::fclose(out) != 0) fatal_io("Cannot open temporary FDC file %1 %2", f->temp_path);
    }
    // One rename replaces the file, so a reader sees the old file or the new one.
    file_rename(f->temp_path.c_str(), f->final_path.c_str());
  }
  msg_untrack_temp(f->temp_path);
  f->temp_path.clear();
  f->discarded = true;
}

}  // namespace

void fdc_set_temporary_mode() {
  g_settings.temporary = true;
}

void fdc_set_file_name(const std::optional<std::string>& name) {
  g_settings.name = name;
}

void fdc_set_directory(const std::optional<std::string>& dir) {
  g_settings.dir = dir;
  g_handle_list.clear();
  g_handles.clear();
  g_current = nullptr;
}

void fdc_set_full_path_key(bool full) {
  g_settings.full_path_key = full;
}

bool fdc_full_path_key() {
  return g_settings.full_path_key;
}

void fdc_set_instr_mark(const char* mark) {
  g_settings.mark = mark ? std::optional<std::string>(mark) : std::nullopt;
}

void fdc_set_tool_version(const char* version) {
  g_settings.version = version ? std::optional<std::string>(version) : std::nullopt;
}

fdc_file* fdc_open(alpha* name, alpha* dir, uint16_t mask, alpha* comment) {
  for (fdc_file* f : g_handle_list)
    if (f->name == name && f->dir == dir) return f;
  if (!name) internal("No source name while creating FDC file");
  if (!dir) internal("No source directory while creating FDC file");

  auto handle = std::make_unique<fdc_file>();
  fdc_file* f = handle.get();
  std::string source = path_join(alpha_view(dir), alpha_view(name));
  f->final_path = final_path_of(name, dir);
  FILE* stream;
  if (g_settings.temporary) {
    // Every section is written apart and put in place at close, so that
    // runs on the same file never see one another's half-written sections.
    stream = create_temporary(f->final_path, &f->temp_path);
    msg_track_temp(f->temp_path);
  } else {
    stream = std::fopen(f->final_path.c_str(), "w");
    if (!stream)
      msg_fatal_error(tr_text("Fatal Error", "Cannot create FDC file %1: %2").arg(qs(f->final_path), qs(errno_text())));
    msg_track_temp(f->final_path);
  }
  if (!g_cleanup_registered) {
    g_cleanup_registered = true;
    std::atexit(exit_cleanup);
  }
  f->number = static_cast<uint16_t>(g_handle_list.size() + 1);
  f->name = name;
  f->dir = dir;
  f->key = file_key(g_settings.full_path_key ? source.c_str() : name->text);
  f->checksum = FDC_SEED;
  f->mask = mask;
  int64_t date = file_mtime(source.c_str());
  f->date = date > 0 ? date : 0;
  if (g_current && g_current->stream) {
    std::fclose(g_current->stream);
    g_current->stream = nullptr;
  }
  f->stream = stream;
  g_current = f;

  std::string header = "VE 3.0e ";
  header += msg_tool_token() ? msg_tool_token() : "";
  for (const std::optional<std::string>* word : {&g_settings.mark, &g_settings.version}) {
    if (!*word) continue;
    header += ' ';
    header += **word;
  }
  header += "\nFC";
  fdc_append_quoted(&header, alpha_view(name));
  fdc_append_quoted(&header, alpha_view(dir));
  if (comment) fdc_append_quoted(&header, alpha_view(comment));
  header += "\nFD " + std::to_string(f->date) + "\nTC";
  for (const CoverageType& t : kTypes)
    if (mask & t.bits) header += std::string(" ") + t.keyword;
  header += "\n";
  put_line(f, header);
  if (f->date == 0) f->list_form = true;

  g_handles.push_back(std::move(handle));
  g_handle_list.push_back(f);
  return f;
}

uint32_t fdc_write_proc(fdc_file* f, FdcProcKind kind, alpha* function, uint32_t first, uint32_t last) {
  if (!f) internal("Bad FDC descriptor while writing");
  std::string line = line_head("PR", f->procs);
  line += ' ';
  line += kProcKinds[kind];
  fdc_append_quoted(&line, alpha_view(function));
  add_lines(line, first, last);
  write_record(f, line);
  return f->procs++;
}

uint32_t fdc_write_call(fdc_file* f, alpha* function, std::string_view called, uint32_t first, uint32_t last) {
  if (!f) internal("Bad FDC descriptor while writing");
  std::string line = line_head("AP", f->calls);
  fdc_append_quoted(&line, alpha_view(function));
  fdc_append_quoted(&line, called);
  add_lines(line, first, last);
  write_record(f, line);
  return f->calls++;
}

uint32_t fdc_write_block(fdc_file* f, FdcBlockKind kind, alpha* function, std::string_view path, uint32_t first,
                         uint32_t last) {
  if (!f) internal("Bad FDC descriptor while writing");
  std::string line = line_head("BL", f->blocks);
  line += ' ';
  line += kBlockKinds[kind];
  fdc_append_quoted(&line, alpha_view(function));
  line += " ";
  line += path;
  add_lines(line, first, last);
  write_record(f, line);
  return f->blocks++;
}

uint32_t fdc_write_condition(fdc_file* f, alpha* function, std::string_view text, bool is_case, uint32_t first,
                             uint32_t last) {
  if (!f) internal("Bad FDC descriptor while writing");
  std::string line = line_head(is_case ? "CA" : "CE", f->branches);
  fdc_append_quoted(&line, alpha_view(function));
  fdc_append_quoted(&line, text);
  add_lines(line, first, last);
  write_record(f, line);
  uint32_t n = f->branches;
  f->branches += is_case ? 1 : 2;
  return n;
}

uint32_t fdc_write_compound(fdc_file* f, const std::vector<uint32_t>& numbers, uint32_t vectors,
                            std::string_view vectors_text, long further) {
  if (!f) internal("Bad FDC descriptor while writing");
  std::string line = line_head("CC", f->branches);
  add_number(line, numbers.size());
  for (uint32_t n : numbers) add_number(line, n);
  add_number(line, vectors);
  line += ' ';
  line += vectors_text;
  if (further >= 0) add_number(line, static_cast<uint64_t>(further));
  line += '\n';
  write_record(f, line);
  uint32_t n = f->branches;
  f->branches += vectors;
  return n;
}

void fdc_finish_all() {
  const char* tag = msg_tool_token();
  for (fdc_file* f : g_handle_list) {
    if (f->discarded) continue;
    checksum_add_text(&f->checksum, tag ? tag : "");
    make_current(f);
    std::string line = line_head("DC", f->checksum);
    if (!g_settings.full_path_key) add_number(line, f->key);
    line += '\n';
    put_line(f, line);
    fdc_suspend(f);
  }
}

void fdc_reopen(fdc_file* f) {
  make_current(f);
}

void fdc_suspend(fdc_file* f) {
  if (f->stream) std::fclose(f->stream);
  f->stream = nullptr;
  if (g_current == f) g_current = nullptr;
}

const std::vector<fdc_file*>& fdc_files() {
  return g_handle_list;
}

bool fdc_has_records(const fdc_file* f) {
  return f->procs || f->calls || f->blocks || f->branches;
}

void fdc_discard(fdc_file* f) {
  if (!f) internal("Bad attempt to close FDC file");
  if (f->stream) std::fclose(f->stream);
  f->stream = nullptr;
  if (g_current == f) g_current = nullptr;
  const std::string& path = f->temp_path.empty() ? f->final_path : f->temp_path;
  file_remove(path.c_str());
  msg_untrack_temp(path);
  f->temp_path.clear();
  f->discarded = true;
}

void fdc_close_all() {
  for (fdc_file* f : g_handle_list) fdc_close(f);
}

void fdc_free_all() {
  g_handle_list.clear();
  g_handles.clear();
  g_current = nullptr;
}

std::vector<fdc_section> fdc_read_sections(const char* path) {
  std::vector<fdc_section> sections;
  std::string data;
  bool exists = false;
  if (!read_file(path, &data, &exists)) {
    if (!exists) return sections;
    fatal_io("Cannot open FDC file %1 %2", path);
  }
  LineReader reader{data};
  std::size_t start;
  std::string_view line;
  if (!reader.next(&start, &line) || !head_is(line, "VE")) fatal_path("%1 is not a valid FDC file", path);
  for (;;) {
    fdc_section s;
    s.start = static_cast<long>(start);
    std::vector<std::string_view> words = words_of(line);
    if (words.size() < 3) fatal_path("%1 is not a valid FDC file", path);
    std::optional<std::string> mark;
    for (std::size_t i = 3; i < words.size() && !mark; ++i)
      if (words[i].front() == '#') mark = std::string(words[i]);
    s.invalid = words[1] != "3.0e" || mark != g_settings.mark;
    if (!s.invalid) {
      std::vector<std::string> texts = quoted_of(expect_line(reader, "FC", path));
      if (texts.size() < 2) fatal_path("%1 is not a valid FDC file", path);
      s.name = texts[0];
      s.dir = texts[1];
      std::vector<std::string_view> fd = words_of(expect_line(reader, "FD", path));
      if (fd.size() < 2) fatal_path("%1 is not a valid FDC file", path);
      s.date = std::strtoll(std::string(fd[1]).c_str(), nullptr, 10);
      std::vector<std::string_view> tc = words_of(expect_line(reader, "TC", path));
      for (std::size_t i = 1; i < tc.size(); ++i) {
        const CoverageType* found = nullptr;
        for (const CoverageType& t : kTypes)
          if (tc[i] == t.keyword) found = &t;
        if (!found) fatal_path("Unknown coverage type in FDC file %1", path);
        s.mask = static_cast<uint16_t>(s.mask | found->bits);
      }
      if (s.mask == 0) fatal_path("%1 has no selected coverage type", path);
      std::vector<std::string_view> dc = words_of(expect_line(reader, "DC", path));
      if (dc.size() < 2) fatal_path("%1 is not a valid FDC file", path);
      s.checksum = static_cast<uint32_t>(std::strtoul(std::string(dc[1]).c_str(), nullptr, 10));
    }
    std::size_t end = section_end(reader);
    s.end = static_cast<long>(end);
    sections.push_back(s);
    if (end >= data.size()) break;
    reader.offset = end;
    reader.next(&start, &line);
  }
  return sections;
}

void fdc_append_quoted(std::string* buffer, std::string_view text) {
  *buffer += " \"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      *buffer += '\\';
      *buffer += c;
    } else if (c == '\n') {
      *buffer += "\\n";
    } else {
      *buffer += c;
    }
  }
  *buffer += '"';
}

// Output files under temporary names, deferred sections kept in memory,
// the line writers with wrapping at column 80, and the listing head.
#include "scripts/engine/output.h"
#include "scripts/engine/run_state.h"

#include "foundation/files.h"
#include "foundation/system.h"
#include "foundation/messages.h"
#include "foundation/textlib.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/vocab.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Temporaries that a crash must remove, kept as plain texts so that the
// signal handler only calls unlink.
constexpr int kSignalSlots = 8;
constexpr std::size_t kSignalPathSize = 4096;
char signal_paths[kSignalSlots][kSignalPathSize];
volatile std::sig_atomic_t signal_used[kSignalSlots];

int signal_slot_take(const std::string& path)
{
  if (path.size() >= kSignalPathSize)
    return -1;
  for (int i = 0; i < kSignalSlots; ++i) {
    if (!signal_used[i]) {
      std::memcpy(signal_paths[i], path.c_str(), path.size() + 1);
      signal_used[i] = 1;
      return i;
    }
  }
  return -1;
}

void signal_slot_release(int slot)
{
  if (slot >= 0)
    signal_used[slot] = 0;
}

// Every OutputFile currently open, for the discard of a fatal end.
std::vector<OutputFile*>& open_outputs()
{
  static std::vector<OutputFile*> files;
  return files;
}

mode_t creation_mode()
{
  static const mode_t mode = [] {
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
  }();
  return mode;
}

}  // namespace

OutputFile::~OutputFile()
{
  discard();
}

void OutputFile::create(const std::string& final_path)
{
  discard();
  m_final = final_path;
  std::string directory, name;
  file_split_path(final_path, directory, name);
  std::string pattern = directory + "." + name + ".XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const int fd = mkstemp(buffer.data());
  if (fd < 0)
    ptu_fatal("IMPOUVFIC", final_path);
  fchmod(fd, creation_mode());
  m_temp = buffer.data();
  m_stream = fdopen(fd, "w");
  if (m_stream == nullptr) {
    ::close(fd);
    unlink(m_temp.c_str());
    ptu_fatal("IMPOUVFIC", final_path);
  }
  err_track_output(m_temp);
  m_signal_slot = signal_slot_take(m_temp);
  open_outputs().push_back(this);
}

void OutputFile::write_line(std::string_view text)
{
  if (m_stream == nullptr)
    return;
  std::fwrite(text.data(), 1, text.size(), m_stream);
  std::fputc('\n', m_stream);
  if (std::ferror(m_stream))
    ptu_fatal("IMPECRFIC", m_final);
}

void OutputFile::close(bool keep)
{
  if (m_stream == nullptr)
    return;
  FILE* stream = m_stream;
  m_stream = nullptr;
  std::erase(open_outputs(), this);
  const bool written = std::fflush(stream) == 0 && !std::ferror(stream);
  const bool closed = std::fclose(stream) == 0;
  if (!keep) {
    unlink(m_temp.c_str());
    unlink(m_final.c_str());
  } else if (!written || !closed) {
    unlink(m_temp.c_str());
    ptu_fatal(written ? "IMPFERFIC" : "IMPECRFIC", m_final);
  } else {
    if (std::rename(m_temp.c_str(), m_final.c_str()) != 0) {
      unlink(m_temp.c_str());
      ptu_fatal("IMPFERFIC", m_final);
    }
    gio_announce_output(m_final.c_str());
  }
  err_untrack_output(m_temp);
  signal_slot_release(m_signal_slot);
  m_signal_slot = -1;
}

void OutputFile::discard()
{
  if (m_stream == nullptr)
    return;
  std::fclose(m_stream);
  m_stream = nullptr;
  unlink(m_temp.c_str());
  err_untrack_output(m_temp);
  signal_slot_release(m_signal_slot);
  m_signal_slot = -1;
  std::erase(open_outputs(), this);
}

void ptu_discard_outputs_on_signal()
{
  for (int i = 0; i < kSignalSlots; ++i)
    if (signal_used[i])
      unlink(signal_paths[i]);
}

std::string gen_c_string(std::string_view text)
{
  static const char digits[] = "01234567";
  std::string out = "\"";
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c < 32 || c == 127) {
          out += '\\';
          out += digits[(c >> 6) & 7];
          out += digits[(c >> 3) & 7];
          out += digits[c & 7];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
  return out;
}

void ptu_check_name_characters(const std::string& name)
{
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 32 || c == 127)
      ptu_fatal("CHARINVAL", name);
  }
}

std::string gen_include_name(std::string_view path)
{
  // A header name has no escapes: a double quote cannot be written at all.
  const std::string name(path);
  ptu_check_name_characters(name);
  if (name.find('"') != std::string::npos)
    ptu_fatal("CHARINVAL", name);
  return "\"" + name + "\"";
}

// --- The outputs of a compilation and the deferred sections. ---

namespace {

OutputFile generated_file;
OutputFile class_part_file;
OutputFile const_file;
bool generated_opened;
bool class_part_opened;

// Deferred sections: a, b (test), c, d (element), e (program start),
// f (program end), h (redirection); g is never used.
struct Section {
  bool open = false;
  std::vector<std::string> lines;
};
Section sec_a, sec_b, sec_c, sec_d, sec_e, sec_f, sec_h;
bool section0_open;
bool section1_open;

void write_listing_head(OutputFile& file, int language_index, const std::string& echo,
                        const std::string& date)
{
  const LanguageConstants& lc = ptu_language_constants(language_index);
  gio_write_listing_header(file.path().c_str(), file.stream(), lc.comment_start, lc.comment_end,
                           echo.c_str(), date.c_str());
}

// Writes one line to the generated file (the only output slot of this compiler).
bool separate_output = false;
std::vector<std::string> separate_lines;
[[maybe_unused]] const int run_state = [] {
  ptu_run_state_add([] {
    generated_file.discard();
    class_part_file.discard();
    const_file.discard();
  });
  return ptu_run_state(generated_opened, class_part_opened, sec_a, sec_b, sec_c, sec_d, sec_e, sec_f,
                       sec_h, section0_open, section1_open, separate_output, separate_lines);
}();

void slot_write(std::string_view text)
{
  if (separate_output)
    separate_lines.emplace_back(text);
  else
    generated_file.write_line(text);
}

void section_write(Section& s, std::string_view text)
{
  if (s.open)
    s.lines.emplace_back(text);
}

void section_open(Section& s)
{
  s.open = true;
  s.lines.clear();
}

// Copies a section through gen_write_line and closes it.
void section_merge(Section& s)
{
  std::vector<std::string> lines;
  lines.swap(s.lines);
  s.open = false;
  for (const std::string& line : lines)
    gen_write_line(line);
}

}  // namespace

void ptu_discard_outputs()
{
  std::vector<OutputFile*> files = open_outputs();
  for (OutputFile* f : files)
    f->discard();
  for (Section* s : {&sec_a, &sec_b, &sec_c, &sec_d, &sec_e, &sec_f, &sec_h}) {
    s->open = false;
    s->lines.clear();
  }
  section0_open = section1_open = false;
}

bool ptu_open_generated(const std::string& name, int language_index, const std::string& echo,
                        const std::string& date)
{
  generated_file.create(name);
  generated_opened = true;
  write_listing_head(generated_file, language_index, echo, date);
  return true;
}

bool ptu_open_class_part(const std::string& name, int language_index, const std::string& echo,
                         const std::string& date)
{
  class_part_file.create(name);
  class_part_opened = true;
  write_listing_head(class_part_file, language_index, echo, date);
  return true;
}

bool ptu_open_const_file(const std::string& name, int language_index, const std::string& echo,
                         const std::string& date)
{
  if (name.empty())
    return true;
  const_file.create(name);
  write_listing_head(const_file, language_index, echo, date);
  return true;
}

void ptu_close_generated(bool remove) { generated_file.close(!remove); }
void ptu_close_class_part(bool remove) { class_part_file.close(!remove); }
void ptu_close_const_file(bool remove) { const_file.close(!remove); }
bool ptu_const_file_open() { return const_file.is_open(); }

std::vector<std::string> gen_wrap_pieces(std::string_view text, int language_code)
{
  std::vector<std::string> pieces;
  // The rest to cut is line[at, end): each piece is cut off in place.
  std::string line(text);
  std::size_t at = 0;
  if (language_code != LANG_ASM) {
    while (line.size() - at >= 81) {
      const std::string_view rest = std::string_view(line).substr(at);
      const std::size_t cut = str_width_cut(rest, "", " ,;()", 80, language_code);
      if (cut == 0)
        break;
      pieces.emplace_back(rest.substr(0, cut));
      at += cut;
      // An Ada comment cut in two stays a comment on the next line: "--"
      // goes over the end of the piece (which holds those two characters).
      if (language_code == LANG_ADA && str_index_unquoted(pieces.back(), "--", LANG_ADA) >= 0) {
        at -= 2;
        line[at] = '-';
        line[at + 1] = '-';
      }
    }
  }
  pieces.push_back(line.substr(at));
  return pieces;
}

void gen_set_separate_output(bool on) { separate_output = on; }

std::vector<std::string> gen_take_separate_lines()
{
  std::vector<std::string> lines;
  lines.swap(separate_lines);
  return lines;
}

void gen_write_line(std::string_view text)
{
  if (!ptu_generation_active())
    return;
  if (section0_open && section1_open)
    section_write(sec_c, text);
  else if (section0_open)
    section_write(sec_a, text);
  else
    slot_write(text);
}

void gen_write_wrapped(std::string_view text, int language_code)
{
  if (!ptu_generation_active())
    return;
  for (const std::string& piece : gen_wrap_pieces(text, language_code)) {
    if (section0_open)
      section_write(sec_a, piece);
    else
      slot_write(piece);
  }
}

void gen_write_wrapped_main(std::string_view text, int language_code)
{
  if (!ptu_generation_active() || !section0_open)
    return;
  for (const std::string& piece : gen_wrap_pieces(text, language_code))
    slot_write(piece);
}

void gen_write_test_trailer(std::string_view text)
{
  if (!ptu_generation_active() || !section0_open)
    return;
  section_write(sec_b, text);
}

void gen_write_element_trailer(std::string_view text, int language_code)
{
  if (!ptu_generation_active() || !ptu_output_enabled())
    return;
  for (const std::string& piece : gen_wrap_pieces(text, language_code))
    section_write(sec_d, piece);
}

void gen_write_start_section(std::string_view text)
{
  if (ptu_generation_active())
    section_write(sec_e, text);
}

void gen_write_end_section(std::string_view text)
{
  if (ptu_generation_active())
    section_write(sec_f, text);
}

void gen_write_wrapped_aux(std::string_view text, int language_code)
{
  if (!ptu_generation_active())
    return;
  if (language_code == LANG_C || language_code == LANG_ASM || language_code == LANG_CPP) {
    class_part_file.write_line(text);
    return;
  }
  for (const std::string& piece : gen_wrap_pieces(text, language_code))
    class_part_file.write_line(piece);
}

void gen_write_const_only(std::string_view text)
{
  const_file.write_line(text);
}

void gen_write_const_line(std::string_view text)
{
  const_file.write_line(text);
  slot_write(text);
}

bool gen_open_section(int kind)
{
  switch (kind) {
    case 0:
      section_open(sec_a);
      section_open(sec_b);
      section0_open = true;
      gen_write_line("");
      gen_write_element_trailer("", LANG_CPP);
      return true;
    case 1:
      section_open(sec_c);
      section_open(sec_d);
      section1_open = true;
      gen_write_line("");
      gen_write_element_trailer("", LANG_CPP);
      return true;
    case 3: section_open(sec_e); return true;
    case 4: section_open(sec_f); return true;
    case 6: section_open(sec_h); return true;
    default: return false;
  }
}

bool gen_flush_section(int kind)
{
  switch (kind) {
    case 0:
      section0_open = false;
      section_merge(sec_a);
      section_merge(sec_b);
      return true;
    case 1:
      section1_open = false;
      section_merge(sec_c);
      section_merge(sec_d);
      return true;
    case 3:
    case 4:
    case 6: {
      Section& s = kind == 3 ? sec_e : kind == 4 ? sec_f : sec_h;
      if (s.open) {
        section1_open = false;
        section_merge(s);
      }
      return true;
    }
    default: return false;
  }
}

bool gen_section_open(int kind)
{
  switch (kind) {
    case 0: return section0_open;
    case 1: return section1_open;
    case 3: return sec_e.open;
    case 4: return sec_f.open;
    case 6: return sec_h.open;
    default: return false;
  }
}

// --- Listing head. ---

namespace {

// "* LABEL : text" completed to 78 columns, continued on "*" + 12 blanks lines.
void listing_framed(const std::string& prefix, const std::string& text)
{
  auto put = [](std::string line) {
    if (line.size() > 76) {
      line += " *";
    } else {
      line.resize(77, ' ');
      line += '*';
    }
    ptu_log_text(line);
  };
  if (text.size() < 64) {
    put(prefix + text);
    return;
  }
  std::string_view rest = std::string_view(text).substr(0, 8191);
  std::string line_prefix = prefix;
  while (rest.size() > 63) {
    const std::size_t cut = str_width_cut(rest, "/", " ,;()", 63, LANG_RIRAD);
    if (cut == 0)
      break;
    put(line_prefix + std::string(rest.substr(0, cut)));
    line_prefix = "*            ";
    rest.remove_prefix(cut);
  }
  if (!rest.empty())
    put(line_prefix + std::string(rest));
}

}  // namespace

void ptu_write_listing_header(const std::string& title, const std::string& listing,
                              const std::string& echo, const std::string& date)
{
  const std::string stars(78, '*');
  std::string line = title + " 7.0.0.1.031.001";
  line.resize(77, ' ');
  ptu_log_text(stars);
  ptu_log_text(line + "*");
  std::string blank = "*";
  blank.resize(77, ' ');
  blank += '*';
  ptu_log_text(blank);
  listing_framed("* COMMANDE : ", echo);
  listing_framed("* FICHIER : ", listing);
  listing_framed("* DATE : ", date);
  ptu_log_text(blank);
  ptu_log_text(stars);
}

namespace {
int loop_index;
int table_number;
[[maybe_unused]] const int numbers_state = ptu_run_state(loop_index, table_number);
}  // namespace

void gen_reset_loop_index() { loop_index = 0; }
int gen_loop_index() { return loop_index; }
int gen_next_loop_index() { return loop_index + 1; }
int gen_take_loop_index() { return ++loop_index; }
int gen_take_table_number() { return ++table_number; }

// Checked file operations, the studio log of generated files, framed
// listing headers and the plain-text message helpers.
#include "foundation/files.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "foundation/messages.h"
#include "foundation/textlib.h"

namespace {
[[maybe_unused]] const char ident[] = "@(#) Kolvane foundation files 1.0";

// Kind of a generated file in the studio log, by the end of its name.
struct LogKind {
  const char* suffix;
  const char* kind;
};

const LogKind log_kinds[] = {
    {".a", "ADA"},   {".ada", "ADA"}, {".ads", "ADA"},  {".adb", "ADA"},  {".h", "H"},
    {".c", "C"},     {".ic", "C"},    {".ro", "RO"},    {".C", "CPP"},    {".iC", "CPP"},
    {".cc", "CPP"},  {".icc", "CPP"}, {".cpp", "CPP"},  {".icpp", "CPP"}, {".rod", "ROD"},
    {".xrd", "XRD"}, {".tdc", "TDC"}, {".ddt", "DDT"},  {".mdt", "MDT"}};

const char* log_kind(std::string_view name) {
  for (const LogKind& k : log_kinds)
    if (name.ends_with(k.suffix)) return k.kind;
  return nullptr;
}

// Appends the line of a new output to the studio log, when one is named.
void announce_output(const char* name) {
  const std::string& list = tool_settings().generated_files_list;
  if (list.empty()) return;
  FILE* log = std::fopen(list.c_str(), "a");
  if (!log) err_fatal_text("IMPOUVFIC", list);
  const char* kind = log_kind(name);
  // The kind is three characters wide, shorter kinds padded with blanks.
  if (kind) std::fprintf(log, "%-3s %s\n", kind, name);
  bool failed = std::ferror(log) != 0;
  if (std::fclose(log) != 0 || failed) err_fatal_text("IMPECRFIC", list);
}

// Forgets the stream of a generated-file slot that is being closed normally.
void release_slot(FILE* stream) {
  for (GeneratedFileSlot& slot : tool_settings().generated_slots)
    if (slot.stream == stream) {
      slot.stream = nullptr;
      slot.name.clear();
    }
}

// One framed line: prefix, the opening, the text padded to `width`, " *", suffix.
void write_frame(const char* name, FILE* stream, std::string_view prefix, std::string_view suffix,
                 std::string_view opening, std::string_view text, int width) {
  std::string padded;
  str_pad_right(text, ' ', width, padded);
  std::string line;
  xstrcpy(line, {prefix, opening, padded, " *", suffix});
  gio_write_line(name, stream, line);
}

// Cuts the next piece of a framed text: at a blank or comma (or before "/")
// within `width` characters when possible, else the first `room` characters.
void cut_piece(std::string_view text, int width, int room, std::string& piece, std::string& rest) {
  std::string head, tail;
  if (str_split_for_width(text, "/", " ,", width, 5, head, tail) && !head.empty() &&
      int(head.size()) <= width) {
    piece = head;
    rest = tail;
    return;
  }
  piece = std::string(text.substr(0, std::size_t(room)));
  rest = std::string(text.substr(std::min(text.size(), std::size_t(room))));
}
}  // namespace

void err_info_text(const char* code, std::string_view text) { err_info_here(code, MsgArg(text)); }

void err_warning_text(const char* code, std::string_view text) {
  err_warning_here(code, MsgArg(text));
}

void err_error_text(const char* code, std::string_view text) { err_error_here(code, MsgArg(text)); }

void err_fatal_text(const char* code, std::string_view text) {
  gio_discard_generated();
  err_fatal_here(code, MsgArg(text));
}

void err_internal_text(const char* code, std::string_view text) {
  gio_discard_generated();
  err_internal_here(code, MsgArg(text));
}

void gio_discard_generated() {
  for (GeneratedFileSlot& slot : tool_settings().generated_slots) {
    if (!slot.stream) continue;
    FILE* stream = slot.stream;
    slot.stream = nullptr;
    gio_discard(slot.name.c_str(), stream);
    slot.name.clear();
  }
}

int gio_create_output(const char* name, FILE*& stream) {
  stream = std::fopen(name, "w+");
  if (!stream) err_fatal_text("IMPOUVFIC", name);
  err_track_output(name);
  announce_output(name);
  return 1;
}

void gio_announce_output(const char* name) { announce_output(name); }

bool gio_try_open_read(const char* name, FILE*& stream) {
  stream = std::fopen(name, "r");
  return stream != nullptr;
}

bool gio_open_read(const char* name, FILE*& stream) {
  if (!gio_try_open_read(name, stream)) err_fatal_text("IMPOUVFIC", name);
  return true;
}

bool gio_open_append(const char* name, FILE*& stream) {
  stream = std::fopen(name, "a+");
  if (!stream) err_fatal_text("IMPOUVFIC", name);
  return true;
}

int gio_rewind(const char* name, FILE* stream) {
  if (std::fseek(stream, 0, SEEK_SET) != 0 || std::ferror(stream))
    err_fatal_text("IMPRESFIC", name);
  return 1;
}

void gio_close(const char* name, FILE*& stream, int remove_file) {
  if (!stream) return;
  FILE* closing = stream;
  stream = nullptr;
  release_slot(closing);
  if (std::fclose(closing) != 0) err_fatal_text("IMPFERFIC", name);
  if (remove_file && std::remove(name) != 0) err_fatal_text("IMPFERFIC", name);
  err_untrack_output(name);
}

void gio_discard(const char* name, FILE*& stream) {
  if (!stream) return;
  release_slot(stream);
  std::fclose(stream);
  stream = nullptr;
  if (name && *name) {
    std::remove(name);
    err_untrack_output(name);
  }
}

int gio_write_line(const char* name, FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fputc('\n', stream);
  if (std::ferror(stream)) err_fatal_text("IMPECRFIC", name);
  return int(text.size()) + 1;
}

void gio_get_line(FILE* stream, std::string& text) { gio_read_line(stream, text); }

int gio_read_line(FILE* stream, std::string& text, int size) {
  text.clear();
  if (!stream) return 0;
  bool got_any = false;
  // The characters gather in a small buffer and join the text in runs: the
  // readers read their files line by line, and most lines are short.
  char run[256];
  std::size_t filled = 0;
  std::size_t taken = 0;
  const std::size_t limit = size > 0 ? std::size_t(size - 1) : SIZE_MAX;
  int c;
  flockfile(stream);
  while (taken < limit && (c = getc_unlocked(stream)) != EOF) {
    got_any = true;
    ++taken;
    run[filled++] = char(c);
    if (filled == sizeof run) {
      text.append(run, filled);
      filled = 0;
    }
    if (c == '\n') break;
  }
  funlockfile(stream);
  text.append(run, filled);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text.empty() && !got_any ? 0 : 1;
}

void gio_write_framed_line(const char* name, FILE* stream, std::string_view prefix,
                           std::string_view suffix, std::string_view text) {
  if (text.size() <= 68) {
    write_frame(name, stream, prefix, suffix, "* ", text, 68);
    return;
  }
  // Nothing is cut off: a piece without a break point is cut at the width.
  std::string piece, rest;
  cut_piece(text, 68, 68, piece, rest);
  write_frame(name, stream, prefix, suffix, "* ", piece, 68);
  while (rest.size() > 65) {
    std::string next;
    cut_piece(rest, 65, 66, piece, next);
    write_frame(name, stream, prefix, suffix, "*   ", piece, 66);
    rest = next;
  }
  if (!rest.empty()) write_frame(name, stream, prefix, suffix, "*   ", rest, 66);
}

void gio_write_listing_header(const char* name, FILE* stream, std::string_view prefix,
                              std::string_view suffix, std::string_view command,
                              std::string_view date) {
  int lang = tool_settings().message_language;
  if (lang < 0 || lang > 2) lang = 2;
  std::string stars(72, '*'), line;
  auto framed = [&](std::string_view text) {
    gio_write_framed_line(name, stream, prefix, suffix, text);
  };
  gio_write_line(name, stream, xstrcpy(line, {prefix, stars, suffix}));
  framed(xstrcpy(line, {kw_listing_labels[0][lang], " : ", "Riza Dora Dedirozi", " VERSION ",
                        "7.0.0.1.031.001"}));
  framed("");
  framed(xstrcpy(line, {kw_listing_labels[2][lang], " : ", command}));
  framed("");
  framed(xstrcpy(line, {kw_listing_labels[1][lang], " : ", name}));
  framed("");
  framed(xstrcpy(line, {"DATE : ", date}));
  gio_write_line(name, stream, xstrcpy(line, {prefix, stars, suffix}));
}

// Source modifications and insertion points of the C instrumentor.
#include "instrument/c/modif.h"
#include "foundation/run_state.h"

#include "instrument/c/messages.h"
#include "instrument/c/paths.h"
#include "instrument/c/tree.h"

#include <algorithm>
#include <cstring>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane C instrumentor source modifications 7.0.0.1";

[[noreturn]] void assertion(const char* text) {
  msg_internal_error(tr_text("Assertion", text));
}

// Orders positions the way the probe inserter expects: a position on line 0
// (a node without position) sorts first, so that applying refuses it.
int position_rank(const modif& m) {
  if (!m.positioned) return 2;
  return m.pos.line == 0 ? 0 : 1;
}

void sort_list(modif_list* list) {
  if (list->sorted) return;
  std::stable_sort(list->items.begin(), list->items.end(), modif_before);
  list->sorted = true;
}

// The input being copied: the whole file in memory, the read offset and the
// line and column of the last character read.
struct Copier {
  std::string data;
  std::size_t offset = 0;
  uint32_t line = 1;
  uint32_t column = 0;
  FILE* out;
  std::string pending;

  // Copies data[from, to) less its carriage returns.
  void put_run(std::size_t from, std::size_t to) {
    while (from < to) {
      const void* cr = std::memchr(data.data() + from, '\r', to - from);
      std::size_t stop = cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - data.data()) : to;
      pending.append(data, from, stop - from);
      from = cr ? stop + 1 : to;
    }
    if (pending.size() >= (1u << 16)) flush();
  }
  void flush() {
    std::fwrite(pending.data(), 1, pending.size(), out);
    pending.clear();
  }

  // Copies up to the character at (line, column): with `after` that character
  // is copied too, else the copy stops just before it.
  void copy_upto(ModifPos pos, bool after) {
    while (line < pos.line) {
      const void* nl = offset < data.size() ? std::memchr(data.data() + offset, '\n', data.size() - offset) : nullptr;
      if (!nl) assertion("Attempt to modify text after last line");
      std::size_t end = static_cast<const char*>(nl) - data.data();
      put_run(offset, end + 1);
      offset = end + 1;
      ++line;
      column = 0;
    }
    if (line != pos.line) assertion("Bad line count during analyzis");
    uint32_t target = after ? pos.column : pos.column - 1;
    if (column < target) {
      std::size_t n = target - column;
      std::size_t left = data.size() - offset;
      if (std::memchr(data.data() + offset, '\n', std::min(n, left))) assertion("Bad line count during analyzis");
      if (n > left) assertion("Attempt to modify text after last line");
      put_run(offset, offset + n);
      offset += n;
      column = target;
    }
    if (column != target) assertion("Bad column count during analyzis");
  }
};

long count_line_ends(const char* text) {
  long n = 0;
  for (; *text; ++text)
    if (*text == '\n') ++n;
  return n;
}

std::vector<refp> g_points;
std::size_t g_cursor = 0;
[[maybe_unused]] const int run_state_kept = run_state(g_points, g_cursor);

bool pos_before(ModifPos a, ModifPos b) {
  return a.line < b.line || (a.line == b.line && a.column < b.column);
}

}  // namespace

bool source_pos_before(const ModifPos* a, int32_t key_a, const ModifPos* b, int32_t key_b) {
  auto by_key = [&] { return key_b != key_a ? key_b > key_a : key_a > 0; };
  if (!a && !b) return by_key();
  if (!a) return false;
  if (!b) return true;
  if (a->line == 0 || b->line == 0) return false;
  if (a->line != b->line) return a->line < b->line;
  if (a->column != b->column) return a->column < b->column;
  return by_key();
}

ModifPos modif_pos(const SrcPos& pos) {
  return ModifPos{pos.phys_line, pos.column};
}

bool modif_before(const modif& a, const modif& b) {
  int ra = position_rank(a), rb = position_rank(b);
  if (ra != rb) return ra < rb;
  if (ra == 1) {
    if (a.pos.line != b.pos.line) return a.pos.line < b.pos.line;
    if (a.pos.column != b.pos.column) return a.pos.column < b.pos.column;
  }
  if (a.key != b.key) return a.key < b.key;
  return a.key > 0 ? a.seq < b.seq : a.seq > b.seq;
}

void modif_add(modif_list* list, const ModifPos* pos, int32_t key, bool after, bool copy, const char* text) {
  modif m{};
  m.positioned = pos != nullptr;
  if (pos) m.pos = *pos;
  m.key = after ? key : -key;
  if (copy) {
    list->owned.emplace_back(text);
    m.text = list->owned.back().c_str();
  } else {
    m.text = text;
  }
  m.seq = list->next_seq++;
  if (list->sorted && !list->items.empty() && !modif_before(list->items.back(), m)) list->sorted = false;
  list->items.push_back(m);
}

const modif* modif_first(modif_list* list) {
  sort_list(list);
  return list->items.empty() ? nullptr : &list->items.front();
}

long modif_apply(const char* input, FILE* out, modif_list* list, bool binary) {
  (void)binary;  // carriage returns are dropped in both modes on this host
  FILE* in = std::fopen(input, "rb");
  if (!in)
    msg_fatal_error(tr_text("Assertion", "Cannot open src file %1", "%1 is the file name").arg(QString::fromLocal8Bit(input)));
  Copier copier;
  copier.out = out;
  file_read_rest(in, &copier.data);
  std::fclose(in);

  sort_list(list);
  if (!list->items.empty() && list->items.front().positioned && list->items.front().pos.line == 0)
    assertion("Attempt to modify text at line 0");
  long lines = 1;
  for (const modif& m : list->items) {
    if (!m.positioned) continue;
    uint32_t before_line = copier.line;
    copier.copy_upto(m.pos, m.key > 0);
    lines += copier.line - before_line;
    copier.pending += m.text;
  }
  lines += std::count(copier.data.begin() + static_cast<std::ptrdiff_t>(copier.offset), copier.data.end(), '\n');
  copier.put_run(copier.offset, copier.data.size());
  copier.offset = copier.data.size();
  for (const modif& m : list->items) {
    if (m.positioned) continue;
    copier.pending += m.text;
    lines += count_line_ends(m.text);
  }
  copier.flush();
  return lines;
}

void modif_free(modif_list* list) {
  list->items.clear();
  list->owned.clear();
  list->next_seq = 0;
  list->sorted = true;
}

void refp_add(uint32_t pragma_line, uint32_t end_column, uint32_t kind, uint32_t rel_column, uint32_t rel_end_column,
              alpha* file, alpha* dir, uint32_t orig_line) {
  if (g_points.empty()) g_cursor = 0;
  g_points.push_back(refp{{pragma_line, 1}, {pragma_line, end_column}, kind, {pragma_line, rel_column},
                          {pragma_line, rel_end_column}, file, dir, orig_line});
}

void refp_activate(modif_list* list, ModifPos body_start, ModifPos body_end, uint32_t active_kinds, alpha* file,
                   alpha* dir, uint32_t function_line) {
  while (g_cursor < g_points.size() && pos_before(g_points[g_cursor].start, body_start)) ++g_cursor;
  for (; g_cursor < g_points.size() && !pos_before(body_end, g_points[g_cursor].end); ++g_cursor) {
    const refp& p = g_points[g_cursor];
    if (!(p.kind & active_kinds)) continue;
    modif_add(list, &p.start, 1, false, false, "/*");
    modif_add(list, &p.end, 1, true, false, "*/");
    if (p.rel_start.column == 0) continue;
    // A pragma placed before its function's first line (line markers going
    // backwards) gives a negative offset, written with its sign.
    int64_t offset = p.file == file && p.dir == dir
                         ? static_cast<int64_t>(p.orig_line) - static_cast<int64_t>(function_line)
                         : 0;
    modif_add(list, &p.rel_start, 1, false, false, "/*");
    modif_add(list, &p.rel_end, 1, true, true, ("*/" + std::to_string(offset)).c_str());
  }
}

const refp* refp_find_kind(uint32_t kind) {
  for (const refp& p : g_points)
    if (p.kind == kind) return &p;
  return nullptr;
}

void refp_free_all() {
  g_points.clear();
  g_cursor = 0;
}

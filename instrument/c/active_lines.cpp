// Active lines, spans and conditional regions of the instrumented sources.
#include "instrument/c/active_lines.h"
#include "foundation/run_state.h"

#include "instrument/c/messages.h"

#include <algorithm>
#include <list>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane C instrumentor active lines 7.0.0.1";

// Newest first, as records are created; the list keeps their addresses stable.
std::list<valid_file> g_files;
valid_file* g_current = nullptr;
[[maybe_unused]] const int run_state_kept = run_state(g_files, g_current);

}  // namespace

void valid_file_line(alpha* file, alpha* dir, uint32_t line) {
  valid_file* record = valid_file_find(file, dir);
  if (!record) {
    g_files.push_front(valid_file{file, dir, {}, 0});
    record = &g_files.front();
    record->ranges.reserve(16);
  }
  g_current = record;
  ValidLine(line);
}

void ValidLine(uint32_t n) {
  if (!g_current) msg_internal_error(tr_text("Assertion", "No CurrentValidFile in ValidLine()"));
  std::vector<uint32_t>& r = g_current->ranges;
  g_current->sum += n;
  if (r.empty()) {
    r.insert(r.end(), {n - 1, n});
    return;
  }
  if (n == r.back() + 1) {
    r.back() = n;
    return;
  }
  if (n >= r.back()) {
    r.insert(r.end(), {n - 1, n});
    return;
  }
  // The last entry not above n: inside a pair, just after one, or between pairs.
  long j = static_cast<long>(r.size()) - 1;
  while (j >= 0 && r[static_cast<std::size_t>(j)] > n) --j;
  if (j >= 0 && j % 2 == 0) return;
  if (j >= 0 && r[static_cast<std::size_t>(j)] + 1 == n) {
    r[static_cast<std::size_t>(j)] = n;
    return;
  }
  r.insert(r.begin() + (j + 1), {n - 1, n});
  for (std::size_t k = 0; k + 1 < r.size(); k += 2)
    if (r[k + 1] <= r[k]) r[k] = r[k + 1] - 1;
}

valid_file* valid_file_find(alpha* file, alpha* dir) {
  for (valid_file& f : g_files)
    if (f.file == file && f.dir == dir) return &f;
  return nullptr;
}

uint32_t valid_lines_sum(alpha* file, alpha* dir) {
  valid_file* record = valid_file_find(file, dir);
  return record ? record->sum : 0;
}

void valid_files_free() {
  g_files.clear();
  g_current = nullptr;
}

void span_list_add(span_list* list, long begin, long end) {
  list->push_back(span{begin, end});
}

void span_list_free(span_list* list) {
  list->clear();
}

std::size_t ifdef_region_add(ifdef_region_list* list, uint32_t first_line, uint32_t last_line) {
  list->push_back(ifdef_region{false, first_line, last_line});
  return list->size() - 1;
}

void SetIfdefs(ifdef_region_list* regions, alpha* file, alpha* dir) {
  valid_file* record = valid_file_find(file, dir);
  if (!record) msg_internal_error(tr_text("Internal Error", "No ValidFileTypeP in SetIfdefs()."));
  const std::vector<uint32_t>& r = record->ranges;
  std::size_t pair = 0;
  for (ifdef_region& region : *regions) {
    while (pair + 1 < r.size() && r[pair + 1] < region.first_line) pair += 2;
    if (pair + 1 >= r.size()) break;
    if (r[pair] < region.last_line) region.active = true;
  }
}

std::size_t ifdef_next_inactive(const ifdef_region_list& regions, std::size_t from, uint32_t line) {
  for (std::size_t i = from; i < regions.size(); ++i)
    if (!regions[i].active && regions[i].first_line >= line) return i;
  return regions.size();
}

void ifdef_regions_free(ifdef_region_list* list) {
  list->clear();
}

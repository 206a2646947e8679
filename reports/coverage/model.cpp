// The coverage model: units, parts and branches, their lookups and marking.
#include "reports/coverage/model.h"

#include "reports/coverage/covmsg.h"

#include "instrument/c/alpha.h"

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane coverage model 7.0.0.1";

// Made once and never destroyed: a report loads many thousands of small
// records, which the end of the process hands back at once.
std::vector<std::unique_ptr<cov_file>>& g_files = *new std::vector<std::unique_ptr<cov_file>>;

// Adds the branch to the unit's index; a second branch of the same class
// and ident makes the unit fall back to the ordered search.
void index_add(cov_file* unit, int trace_class, const BranchRef& ref) {
  auto& index = unit->branch_index[static_cast<std::size_t>(trace_class - 1)];
  if (!index.add(ref.branch->ident, ref)) unit->index_ambiguous = true;
}

void index_build(cov_file* unit) {
  unit->index_ready = true;
  for (auto& part : unit->parts) {
    if (part.entry) index_add(unit, TRACE_TP, {&part, &*part.entry, COV_PR, -1});
    for (std::size_t i = 0; i < part.exits.size(); ++i)
      index_add(unit, TRACE_TP, {&part, &part.exits[i].branch, COV_RE, static_cast<int32_t>(i)});
    for (std::size_t i = 0; i < part.calls.size(); ++i)
      index_add(unit, TRACE_TA, {&part, &part.calls[i].branch, COV_AP, static_cast<int32_t>(i)});
    for (std::size_t i = 0; i < part.blocks.size(); ++i) {
      static const uint16_t kinds[] = {COV_BS, COV_BI, COV_BL, COV_BA};
      index_add(unit, TRACE_TB, {&part, &part.blocks[i].branch, kinds[part.blocks[i].kind & 3], static_cast<int32_t>(i)});
    }
    for (std::size_t i = 0; i < part.conds.size(); ++i)
      index_add(unit, TRACE_TE,
                {&part, &part.conds[i].branch, part.conds[i].kind == 2 ? COV_CC : COV_CO, static_cast<int32_t>(i)});
  }
}

template <class Cells>
std::optional<BranchRef> find_in(cov_part* part, Cells& cells, uint32_t ident, uint16_t type) {
  for (std::size_t i = 0; i < cells.size(); ++i)
    if (cells[i].branch.ident == ident) return BranchRef{part, &cells[i].branch, type, static_cast<int32_t>(i)};
  return std::nullopt;
}

void count_hit(cov_counters& counters, uint16_t type) {
  switch (type) {
    case COV_PR: counters[CNT_PROC] = 1; ++counters[CNT_PROC_EXITS]; break;
    case COV_RE: ++counters[CNT_PROC_EXITS]; break;
    case COV_AP: ++counters[CNT_CALLS]; break;
    case COV_BS: ++counters[CNT_SIMPLE]; break;
    case COV_BI: ++counters[CNT_IMPLICIT]; break;
    case COV_BL: ++counters[CNT_LOGICAL]; break;
    case COV_BA: ++counters[CNT_ATC]; break;
    case COV_CO: ++counters[CNT_BASIC]; break;
    case COV_CM: ++counters[CNT_MODIFIED]; break;
    case COV_CC: ++counters[CNT_COMPOUND]; break;
    default: break;
  }
}

uint32_t capped_sum(uint32_t a, uint32_t b) {
  uint64_t sum = static_cast<uint64_t>(a) + b;
  return sum > COV_COUNT_MAX ? COV_COUNT_MAX : static_cast<uint32_t>(sum);
}

}  // namespace

const std::vector<std::unique_ptr<cov_file>>& cov_files() {
  return g_files;
}

void cov_files_add(std::unique_ptr<cov_file> unit) {
  g_files.push_back(std::move(unit));
}

void cov_files_append(std::vector<std::unique_ptr<cov_file>> units) {
  for (auto& u : units) g_files.push_back(std::move(u));
}

void cov_files_free() {
  g_files.clear();
}

std::unique_ptr<cov_file> cov_file_new() {
  return std::make_unique<cov_file>();
}

cov_part* cov_part_select(cov_file* unit, alpha* name) {
  if (unit->current_part && unit->current_part->name == name) return unit->current_part;
  auto found = unit->part_index.find(name);
  if (found != unit->part_index.end()) return unit->current_part = found->second;
  cov_part& part = unit->parts.emplace_back();
  part.name = name;
  unit->part_index.emplace(name, &part);
  return unit->current_part = &part;
}

std::optional<BranchRef> cov_part_find_branch(cov_part* part, int trace_class, uint32_t ident) {
  switch (trace_class) {
    case TRACE_TP:
      if (part->entry && part->entry->ident == ident) return BranchRef{part, &*part->entry, COV_PR, -1};
      return find_in(part, part->exits, ident, COV_RE);
    case TRACE_TA:
      return find_in(part, part->calls, ident, COV_AP);
    case TRACE_TB:
      for (std::size_t i = 0; i < part->blocks.size(); ++i)
        if (part->blocks[i].branch.ident == ident) {
          static const uint16_t kinds[] = {COV_BS, COV_BI, COV_BL, COV_BA};
          return BranchRef{part, &part->blocks[i].branch, kinds[part->blocks[i].kind & 3], static_cast<int32_t>(i)};
        }
      return std::nullopt;
    case TRACE_TE:
      for (std::size_t i = 0; i < part->conds.size(); ++i)
        if (part->conds[i].branch.ident == ident)
          return BranchRef{part, &part->conds[i].branch, part->conds[i].kind == 2 ? COV_CC : COV_CO,
                           static_cast<int32_t>(i)};
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

cov_file* cov_file_find(uint32_t key, uint32_t checksum, bool* key_seen) {
  *key_seen = false;
  for (auto& unit : g_files) {
    if (unit->key != key) continue;
    if (unit->checksum == checksum) {
      unit->current_part = nullptr;
      return unit.get();
    }
    *key_seen = true;
  }
  return nullptr;
}

std::optional<BranchRef> cov_find_branch(cov_file* unit, int trace_class, uint32_t ident) {
  if (trace_class < TRACE_TP || trace_class > TRACE_TE) return std::nullopt;
  if (!unit->index_ready) index_build(unit);
  if (!unit->index_ambiguous) {
    const BranchRef* found = unit->branch_index[static_cast<std::size_t>(trace_class - 1)].find(ident);
    if (!found) return std::nullopt;
    unit->current_part = found->part;
    return *found;
  }
  // Duplicate idents: the first match from the current part on, then from the first part.
  std::size_t start = 0;
  if (unit->current_part)
    for (std::size_t i = 0; i < unit->parts.size(); ++i)
      if (&unit->parts[i] == unit->current_part) start = i;
  for (std::size_t n = 0; n < unit->parts.size(); ++n) {
    cov_part* part = &unit->parts[(start + n) % unit->parts.size()];
    if (auto ref = cov_part_find_branch(part, trace_class, ident)) {
      unit->current_part = part;
      return ref;
    }
  }
  return std::nullopt;
}

void cov_hit(cov_file* unit, int trace_class, uint32_t ident, uint32_t count, bool add) {
  auto ref = cov_find_branch(unit, trace_class, ident);
  if (!ref)
    msg_fatal_error(cov_tr("fdcL-Error", "Cannot find instrumentation ID for specified trace in FDC file %1",
                           "%1 is a file name", qlocal(unit->fdc_path)));
  cov_branch_mark(ref->part, ref->branch, ref->type, count, add);
}

void cov_branch_mark(cov_part* part, cov_branch* branch, uint16_t type, uint32_t count, bool add) {
  // A count of zero reaches nothing; counting it would count the branch again at its next hit.
  if (add && count == 0) return;
  if (branch->test_count == 0) count_hit(part->test_hits, type);
  if (!(branch->flags & EVER_HIT)) {
    count_hit(part->all_hits, type);
    branch->flags |= EVER_HIT;
  }
  branch->flags |= NEW_HIT;
  if (add) {
    branch->test_count = capped_sum(branch->test_count, count);
    branch->total_count = capped_sum(branch->total_count, count);
  } else {
    branch->test_count = branch->total_count = count > COV_COUNT_MAX ? COV_COUNT_MAX : count;
  }
}

void tio_reset_test_hits() {
  for (auto& unit : g_files)
    for (auto& part : unit->parts) {
      part.test_hits = {};
      cov_part_each_branch(part, [](cov_branch& b, int) { b.test_count = 0; });
    }
}

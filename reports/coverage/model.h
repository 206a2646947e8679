// The coverage model: one unit (`cov_file`) per described source file, one
// part (`cov_part`) per procedure, one branch (`cov_branch`) per coverage
// point, with the compound conditions and their modified-condition records;
// lookups and the marking of hits.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct alpha;
class QString;

// Coverage types (the `TC` keywords of a description and the options).
enum CovType : uint16_t {
  COV_PR = 0x001,  // procedure inputs
  COV_RE = 0x002,  // procedure inputs and exits
  COV_AP = 0x004,  // calls
  COV_BS = 0x008,  // simple (statement) blocks
  COV_BT = 0x010,  // no counter of its own
  COV_BI = 0x020,  // implicit blocks
  COV_BL = 0x040,  // logical blocks
  COV_BA = 0x080,  // asynchronous transfer blocks
  COV_CO = 0x100,  // basic conditions
  COV_CM = 0x200,  // modified conditions
  COV_CC = 0x400,  // compound conditions
  COV_CF = 0x800,  // forced conditions
};

// Counter indexes of `cov_counters`.
enum CovCounter {
  CNT_PROC = 0, CNT_PROC_EXITS = 1, CNT_CALLS = 2, CNT_SIMPLE = 3, CNT_IMPLICIT = 4, CNT_LOGICAL = 5,
  CNT_ATC = 6, CNT_BASIC = 7, CNT_MODIFIED = 8, CNT_COMPOUND = 9, CNT_COUNT = 10
};

// Ten counts by coverage category.
using cov_counters = std::array<uint32_t, CNT_COUNT>;

// Flags of a branch.
enum BranchFlag : uint8_t { NEW_HIT = 0x01, SERVICE_HIT = 0x02, EVER_HIT = 0x10 };

// Counts stop at this value.
constexpr uint32_t COV_COUNT_MAX = 0x7FFFFFFF;

// One coverage point.
struct cov_branch {
  uint32_t test_count = 0;
  uint32_t total_count = 0;
  uint8_t flags = 0;
  uint32_t ident = 0;
  uint32_t first_line = 0;
  uint32_t last_line = 0;
};

struct exit_cell {
  cov_branch branch;
  uint8_t kind = 1;  // 1 endproc, 2 return, 3 term
};

struct call_cell {
  cov_branch branch;
  alpha* callee = nullptr;
};

struct block_cell {
  cov_branch branch;
  uint8_t kind = 0;  // 0 simple, 1 implicit, 2 logical, 3 atc
  std::string text;
};

struct cond_cell {
  cov_branch branch;
  uint8_t kind = 0;  // 0 outcome of a decision, 1 case, 2 vector of a composition
  // The two outcomes of one decision share their text (compared by identity).
  std::shared_ptr<const std::string> text;
};

struct vector_couple {
  cond_cell* first = nullptr;
  cond_cell* second = nullptr;
};

// One basic condition of a composition, marked like a branch.
struct mc_condition {
  cov_branch branch;
  cond_cell* cond = nullptr;
  std::string pairs_text;
  std::vector<vector_couple> couples;  // in the order found (the newest is last)
};

// One compound condition.
struct composition {
  cond_cell* first_vector = nullptr;
  std::vector<cond_cell*> vectors;  // the n_cases vector cells, case 0 first
  std::vector<mc_condition> mc_conditions;
  int16_t n_conds = 0;
  std::vector<uint32_t> cond_ids;
  uint32_t n_cases = 0;
  std::string cases;
  uint32_t frontier = 0;  // 0xFFFFFFFF: expression form
  std::string results;    // expression form: the outcome of each case
};

// One procedure (a service of the reports).
// A list of a function's cells: they never move once added (other cells
// point at them), and the list takes no memory until its first cell, since
// most functions have none of several kinds.
template <class T>
class part_list {
 public:
  using iterator = typename std::deque<T>::iterator;
  using const_iterator = typename std::deque<T>::const_iterator;

  template <class... Args>
  T& emplace_back(Args&&... args) {
    if (!cells_) cells_ = std::make_unique<std::deque<T>>();
    return cells_->emplace_back(std::forward<Args>(args)...);
  }
  std::size_t size() const { return cells_ ? cells_->size() : 0; }
  bool empty() const { return size() == 0; }
  T& operator[](std::size_t i) { return (*cells_)[i]; }
  const T& operator[](std::size_t i) const { return (*cells_)[i]; }
  T& at(std::size_t i) {
    if (i >= size()) throw std::out_of_range("part_list::at");
    return (*cells_)[i];
  }
  T& back() { return cells_->back(); }
  const T& back() const { return cells_->back(); }
  iterator begin() { return cells_ ? cells_->begin() : iterator(); }
  iterator end() { return cells_ ? cells_->end() : iterator(); }
  const_iterator begin() const { return cells_ ? cells_->cbegin() : const_iterator(); }
  const_iterator end() const { return cells_ ? cells_->cend() : const_iterator(); }

 private:
  std::unique_ptr<std::deque<T>> cells_;
};

struct cov_part {
  alpha* name = nullptr;
  cov_counters totals{}, test_hits{}, all_hits{};
  std::optional<cov_branch> entry;
  part_list<exit_cell> exits;
  part_list<call_cell> calls;
  part_list<block_cell> blocks;
  part_list<cond_cell> conds;
  part_list<composition> compositions;
  uint32_t first_line = 0xFFFFFFFF;
  uint32_t last_line = 0;
};

// Trace classes of the hit lines.
enum TraceClass { TRACE_TP = 1, TRACE_TA = 2, TRACE_TB = 3, TRACE_TE = 4 };

// Where a branch was found: its part, the branch, its coverage type and the
// index of its cell in the part's list of that kind (-1 for the entry).
struct BranchRef {
  cov_part* part = nullptr;
  cov_branch* branch = nullptr;
  uint16_t type = 0;
  int32_t index = -1;
};

// The branches of one trace class by ident: idents are numbered from 0, so
// most sit in a table by number; a far one (a damaged file) in a map.
class branch_by_ident {
 public:
  // False when the ident already has a branch.
  bool add(uint32_t ident, const BranchRef& ref) {
    if (ident < kDenseLimit) {
      if (ident >= dense_.size()) dense_.resize(std::max<std::size_t>(ident + 1, dense_.size() * 2));
      if (dense_[ident].branch) return false;
      dense_[ident] = ref;
      return true;
    }
    return sparse_.emplace(ident, ref).second;
  }
  const BranchRef* find(uint32_t ident) const {
    if (ident < kDenseLimit) return ident < dense_.size() && dense_[ident].branch ? &dense_[ident] : nullptr;
    auto found = sparse_.find(ident);
    return found == sparse_.end() ? nullptr : &found->second;
  }

 private:
  static constexpr uint32_t kDenseLimit = 1u << 18;
  std::vector<BranchRef> dense_;
  std::unordered_map<uint32_t, BranchRef> sparse_;
};

// One coverage-description unit (one instrumented source file).
struct cov_file {
  std::string fdc_path;  // only on the first unit of a description file
  uint32_t key = 0;
  uint32_t checksum = 0;
  uint32_t source_date = 0;
  uint16_t cov_types = 0;
  alpha* source_name = nullptr;
  alpha* source_dir = nullptr;
  alpha* source_label = nullptr;
  uint32_t n_tp = 0, n_ta = 0, n_tb = 0, n_te = 0;
  // Kept by the trace reader: blank units for unknown trace parts, and the
  // hits stored for the cleaned trace (one sparse store per trace class).
  bool growable = false;
  bool count_oriented = false;
  bool other_checksum = false;
  std::array<std::map<uint32_t, uint32_t>, 4> hit_stores;
  std::array<bool, 4> store_made{};
  std::array<uint32_t, 4> store_size{};
  std::deque<cov_part> parts;
  std::array<alpha*, 4> ve_tokens{};
  // The part where the last lookup ended.
  cov_part* current_part = nullptr;
  // Lookup of parts by name and of branches by class and ident.
  std::unordered_map<alpha*, cov_part*> part_index;
  std::array<branch_by_ident, 4> branch_index;
  bool index_ready = false;
  bool index_ambiguous = false;
};

// The loaded units, in list order.
const std::vector<std::unique_ptr<cov_file>>& cov_files();
// Appends one unit at the end of the list.
void cov_files_add(std::unique_ptr<cov_file> unit);
// Appends units at the end of the list, in the order given.
void cov_files_append(std::vector<std::unique_ptr<cov_file>> units);
// Frees every unit and empties the list.
void cov_files_free();
// A blank unit.
std::unique_ptr<cov_file> cov_file_new();

// Makes the part of that name current in the unit, creating it at the end when new.
cov_part* cov_part_select(cov_file* unit, alpha* name);
// The branch of a trace class and ident within one part.
std::optional<BranchRef> cov_part_find_branch(cov_part* part, int trace_class, uint32_t ident);
// The unit of a key and checksum; `key_seen` tells whether a unit had the key with another checksum.
cov_file* cov_file_find(uint32_t key, uint32_t checksum, bool* key_seen);
// Finds a branch in a unit, from its current part on and round; the part found becomes current.
std::optional<BranchRef> cov_find_branch(cov_file* unit, int trace_class, uint32_t ident);
// Marks the branch of a hit; a branch that the unit lacks ends the run.
void cov_hit(cov_file* unit, int trace_class, uint32_t ident, uint32_t count, bool add);
// Marks one branch (or modified condition) of a part.
void cov_branch_mark(cov_part* part, cov_branch* branch, uint16_t type, uint32_t count, bool add);
// Zeroes the per-test hits of every part, branch and modified condition.
void tio_reset_test_hits();
// Calls fn on every branch of a part (entry, exits, calls, blocks, conditions) with its counter index.
template <class Fn>
void cov_part_each_branch(cov_part& part, Fn fn) {
  if (part.entry) fn(*part.entry, CNT_PROC);
  for (auto& e : part.exits) fn(e.branch, CNT_PROC_EXITS);
  for (auto& c : part.calls) fn(c.branch, CNT_CALLS);
  for (auto& b : part.blocks) fn(b.branch, CNT_SIMPLE + b.kind);
  for (auto& c : part.conds) fn(c.branch, c.kind == 2 ? CNT_COMPOUND : CNT_BASIC);
  for (auto& comp : part.compositions)
    for (auto& m : comp.mc_conditions) fn(m.branch, CNT_MODIFIED);
}

// Compound conditions: reads the rest of a `CC` line into a composition of
// the unit's current part (`path` names the description in messages).
void fdc_read_cc(cov_file* unit, uint32_t ident, const QString& path);
// The outcome ('T' or 'F') of a prefix expression for one combination of its basic conditions.
char calc_vector(const std::string& expression, uint32_t combination);
// True when vectors a and b differ at condition c (neither X) and agree (or X) elsewhere.
bool vector_is_pair(const char* a, const char* b, int c, int n_conds);
// Marks the modified conditions whose couple of vectors was reached.
void mc_compute_coverage();

// The walk of dravoada over one Ada source file: unit marking, the unit frame,
// the statement handlers, probe texts and branch registration, the annotated
// structure, the coverage data package and the end of the file.
#include "instrument/ada/instr.h"

#include "instrument/ada/metrics.h"
#include "instrument/ada/options.h"
#include "instrument/c/alpha.h"
#include "instrument/c/cond_vectors.h"
#include "instrument/c/fdc.h"
#include "instrument/c/messages.h"
#include "instrument/c/modif.h"
#include "analysis/ada/fe.h"
#include "analysis/ada/sem.h"

#include <QString>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdarg>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

constexpr int32_t PROBE_KEY = 2147483646;

// Node marks of the instrumentor.
enum : uint32_t {
  M_DUMP_IN = 0x1, M_DUMP_RET = 0x2, M_MAIN = 0x4, M_INJECT = 0x8, M_SELECTED = 0x10, M_HOLDS_SELECTED = 0x20,
  M_SPEC_SEEN = 0x40, M_BODY_SEEN = 0x80, M_COMPILATION = 0x100, M_NO_RETURN = 512, M_JUMP = 1024,
  M_ENDLESS = 4096, M_PROBES = 0x8000, M_PROCESSED = 0x10000, M_DISABLED = 0x100000, M_PREELAB = 0x200000
};

std::unordered_map<const fe_node*, uint32_t> g_marks;

uint32_t marks(const fe_node* n) {
  auto it = g_marks.find(n);
  return it == g_marks.end() ? 0 : it->second;
}
void mark(const fe_node* n, uint32_t bits) {
  if (n) g_marks[n] |= bits;
}
void unmark(const fe_node* n, uint32_t bits) {
  if (n) g_marks[n] &= ~bits;
}

QString qs(const std::string& s) {
  return QString::fromLocal8Bit(s.c_str());
}

std::string format(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  va_list copy;
  va_copy(copy, ap);
  int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  std::string out(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(out.data(), out.size() + 1, fmt, ap);
  va_end(ap);
  return out;
}

bool known(const FePos& p) {
  return p.line != 0 && p.column != 0;
}

ModifPos at(const FePos& p, int offset = 0) {
  return ModifPos{static_cast<uint32_t>(p.line), static_cast<uint32_t>(p.column + offset)};
}

// ---- run state of one file ----

struct PendingFlow {
  ModifPos begin, end;
  int32_t key;
  std::string list;
  bool is_if;
};

struct Temps {
  int current[3] = {0, 0, 0};
  int highest[3] = {0, 0, 0};
};

// One decision: its elementary conditions and, for modified and multiple
// conditions, its outcome vectors.
struct McRecord {
  long id = 0;
  bool evaluable = true;  // every condition is evaluated (no short-circuit, or forced)
  int count = 0;
  std::string composition;
  bool overflow = false;
  fe_node* node = nullptr;
  std::vector<fe_node*> operators;  // the nodes the walk took as operators
  std::vector<long> branches;       // the first branch of each condition
  std::vector<std::string> texts;   // the excerpt of each condition
  std::vector<std::pair<ModifPos, ModifPos>> extents;
  std::string vectors;
  uint32_t vector_count = 0;
  long true_rows = -1;
  long first = -1;
  std::string type_name;  // the decision's type when it is not STANDARD.BOOLEAN
  ModifPos begin{0, 0}, end{0, 0};
  int32_t key = 0;
};

// Parameter defaults: what the instrumentation of a declaration's default
// expressions inserted (one list per parameter, in the order of the profile),
// replayed in its body's profile so that the two stay conformant.
struct DefaultModification {
  int kind;  // 0 call, 1 condition
  std::string open, close;
};
struct DefaultRecording {
  std::string file;   // the source the declaration lies in
  uint16_t mask = 0;  // the coverage the declaration was instrumented with
  std::vector<std::vector<DefaultModification>> params;
};

// Recordings of the run, by declaration node (those of other files come from the reference pass).
std::map<const fe_node*, DefaultRecording> g_recordings;

// The drill function of a type: the instance that wraps calls returning it.
struct Drill {
  long number;
  std::string name;
  std::string trace;  // the trace its calls name, when not the unit's (the library drill package's own renaming)
};

// The library drill package of a compilation unit: declared in front of it,
// for calls whose drill function has no place inside the unit (its profile or
// generic formal part, or with -RESTRICTION=NOGENERIC a type of another library unit).
struct RootDrill {
  long number;
  std::string type_name;  // full expanded name
  bool explicit_function;
};

struct State {
  std::string source_path, source_name, source_dir, source_text;
  modif_list mods;  // the instrumented copy
  modif_list rik;   // the annotated structure
  int depth = 10;
  std::vector<uint16_t> masks;
  std::vector<fe_node*> units;
  std::vector<std::string> short_names;
  std::vector<std::string> record_names;  // names FDC records carry, innermost non-block unit last
  std::vector<std::string> block_path;
  std::string trace = "COVVAR";
  long vg = 0;
  long decision_ids = 0;
  std::map<fe_node*, Drill> drills;
  long drill_count = 0;
  std::unordered_set<const fe_node*> walked;
  fdc_file* fdc = nullptr;
  bool any_branch = false;
  uint16_t types_used = 0;
  bool flow_ends = false, jump_seen = false, in_handlers = false, in_block = false;
  std::vector<std::pair<fe_node*, long>> branch_table;
  std::vector<std::vector<PendingFlow>> pending;
  std::vector<Temps> temps;
  bool need_runtime = false, need_system = false;
  ModifPos with_location{0, 0};
  bool with_known = false;
  std::vector<std::pair<ModifPos, std::string>> with_queue;  // data package WITH before, renaming after
  bool preelaborated = false;
  // Per subprogram: whether LHIT and LDUMP are needed.
  std::vector<std::pair<bool, bool>> return_functions;
  std::vector<long> line_starts;  // byte offset of each line of the source
  std::vector<fe_node*> loops;  // open loops, for EXIT
  // RAISE statements whose local handler has no branch number yet: the handler, the shortcut's place.
  std::vector<std::pair<fe_node*, ModifPos>> raise_shortcuts;
  // Decisions analysed for modified or multiple conditions, declared in the data package.
  std::vector<struct McRecord> mc_records;
  std::vector<bool> exit_seen;
  // Parameter defaults: the recording being made, or the one being replayed (parameter, next modification).
  bool param_mode = false;
  DefaultRecording* recording = nullptr;
  const DefaultRecording* replay = nullptr;
  std::size_t replay_param = 0, replay_next = 0;
  std::set<std::string> warned_files;  // files told to be instrumented with the same options
  // Another file walked only to number its branches and record its defaults.
  bool reference = false;
  // A generic formal part is being walked.
  bool formal_mode = false;
  // Compilation units that dump, by the number their dump calls carry until
  // the file is walked (see dump_text).
  std::vector<fe_node*> dumping_units;
  std::vector<RootDrill> root_drills;
};

State* g = nullptr;

AdaSettings& S() {
  return ada_settings();
}

int32_t key_now() {
  return PROBE_KEY - g->depth;
}

void insert(const ModifPos& p, bool after, const std::string& text, int32_t key) {
  modif_add(&g->mods, &p, key, after, true, text.c_str());
}

void rik_add(const ModifPos& p, bool after, const std::string& text, int32_t key) {
  if (S().no_cvi) return;
  modif_add(&g->rik, &p, key, after, true, text.c_str());
}

const char* runtime() {
  return S().ada83 ? "DRAVOCOV" : "DVW.COVERAGE";
}
const char* access_attr() {
  return S().ada83 ? "'ADDRESS" : "'ACCESS";
}
const char* link_type() {
  return S().ada83 ? "SYSTEM.ADDRESS" : "DVW.COVERAGE.P_LINK";
}
const char* branch_type() {
  return S().ada83 ? "SYSTEM.ADDRESS" : "DVW.COVERAGE.P_BRANCH";
}

// ---- source excerpts and names ----

std::string excerpt(int begin, int end, std::size_t size = 1024) {
  bool cut = false;
  return source_excerpt(g->source_text, begin, end, size, false, true, &cut);
}

// The position of a byte offset of the source.
FePos pos_of_offset(long offset) {
  const std::vector<long>& starts = g->line_starts;
  auto it = std::upper_bound(starts.begin(), starts.end(), offset);
  long line = it - starts.begin();  // starts[0] is 0, so line >= 1
  FePos p;
  p.line = static_cast<int>(line);
  p.column = static_cast<int>(offset - starts[static_cast<std::size_t>(line - 1)] + 1);
  p.offset = static_cast<int>(offset);
  return p;
}

bool word_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Where the code of the line holding an offset ends: at its comment, if any.
long code_end_of_line(long line_start, long line_end) {
  const std::string& t = g->source_text;
  bool in_string = false;
  for (long i = line_start; i < line_end; ++i) {
    char c = t[static_cast<std::size_t>(i)];
    if (c == '"') in_string = !in_string;
    else if (!in_string && c == '\'' && i + 2 < line_end && t[static_cast<std::size_t>(i) + 2] == '\'') i += 2;
    else if (!in_string && c == '-' && i + 1 < line_end && t[static_cast<std::size_t>(i) + 1] == '-') return i;
  }
  return line_end;
}

// The word (or the delimiter character) of code that ends before an offset, blanks and comments skipped,
// lower-cased, and where it starts.
std::pair<std::string, long> previous_word(long offset) {
  const std::string& t = g->source_text;
  long i = std::min<long>(offset, static_cast<long>(t.size())) - 1;
  FePos here = pos_of_offset(std::max<long>(i, 0));
  long line_start = g->line_starts[static_cast<std::size_t>(here.line - 1)];
  long limit = code_end_of_line(line_start, i + 1);
  if (i >= limit) i = limit - 1;
  for (;;) {
    while (i >= line_start && std::isspace(static_cast<unsigned char>(t[static_cast<std::size_t>(i)]))) --i;
    if (i >= line_start) break;
    if (line_start == 0) return {std::string(), -1};
    // The line before: its code ends at its comment.
    long end = line_start - 1;
    FePos prev = pos_of_offset(end > 0 ? end - 1 : 0);
    line_start = g->line_starts[static_cast<std::size_t>(prev.line - 1)];
    i = code_end_of_line(line_start, end) - 1;
  }
  long e = i;
  if (!word_char(t[static_cast<std::size_t>(i)])) return {std::string(1, t[static_cast<std::size_t>(i)]), i};
  while (i >= 0 && word_char(t[static_cast<std::size_t>(i)])) --i;
  std::string w = t.substr(static_cast<std::size_t>(i + 1), static_cast<std::size_t>(e - i));
  for (char& c : w) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return {w, i + 1};
}

[[noreturn]] void internal(const char* text) {
  msg_internal_error(tr_text("Assertion Message", text));
}


void sourced_warning(const QString& text, const fe_node* node) {
  // Another file walked for its numbering tells its own run's warnings there.
  if (g && g->reference) return;
  QString where = tr_text("User Warning", "  %1 at %2:%3")
                      .arg(node && node->file ? QString::fromLocal8Bit(fe_name_text(node->file->name))
                                              : tr_text("User Warning", "<no-file-descriptor>"))
                      .arg(node ? node->begin.line : 0)
                      .arg(node ? node->begin.column : 0);
  msg_warning(text + where);
}

void sourced_warning(const char* text, const fe_node* node) {
  sourced_warning(tr_text("User Warning", text), node);
}

std::string g_see_above;

// The text of an internal error that follows a warning which explains it.
QString see_above() {
  return QString::fromUtf8(g_see_above.c_str());
}

// In an Ada 83 run, a construct of Ada 95 ends the run (status 7) with a message at the node.
void ada95_feature_check(const fe_node* node, const char* feature) {
  if (!S().ada83) return;
  QString text = *feature ? tr_text("Checking Ada95 Feature", feature) +
                                tr_text("User Warning", " is an Ada95 feature and can not be used with -ada83 option")
                          : tr_text("User Warning", "Found Ada95 feature which is incompatible with -ada83 option");
  QString where = tr_text("User Warning", "  %1 at %2:%3")
                      .arg(node && node->file ? QString::fromLocal8Bit(fe_name_text(node->file->name))
                                              : tr_text("User Warning", "<no-file-descriptor>"))
                      .arg(node ? node->begin.line : 0)
                      .arg(node ? node->begin.column : 0);
  msg_fatal_error(text + where);
}

// A child unit names its parent and is no subunit.
bool is_child_unit(fe_node* unit) {
  t_signature* sig = unit ? fe_signature_of(unit) : nullptr;
  return sig && sig->parent_unit && !known(sig->separate_kw);
}

// Every WITH of a child unit in a context clause.
void check_child_with(t_signature* sig) {
  if (!sig) return;
  for (fe_node* w = sig->with_unit; w; w = w->next)
    if (w->nature == N_WITH_UNIT && is_child_unit(w->V.with_unit.unit)) ada95_feature_check(w, "With clause with child unit");
}

// ---- coverage kinds ----

const char* kind_word(uint16_t type) {
  switch (type) {
    case COV_PROC: return "PROC";
    case COV_RET: return "RET";
    case COV_CALL: return "CALL";
    case COV_BLOCK: return "BLOCK";
    case COV_IMPLICIT: return "IMPLICIT";
    case COV_LOGICAL: return "LOGICAL";
    case COV_ATC: return "ATC";
    case COV_COND: case COV_MODIFIED: case COV_MULTIPLE: return "COND";
    default: return "<instr:UnhandledCOV>";
  }
}

const char* array_name(uint16_t type) {
  switch (type) {
    case COV_PROC: case COV_RET: return "TP";
    case COV_CALL: return "TA";
    case COV_BLOCK: case COV_IMPLICIT: case COV_LOGICAL: case COV_ATC: return "TB";
    case COV_COND: case COV_MODIFIED: case COV_MULTIPLE: return "TE";
    default: return "<instr:UnhandledCOV>";
  }
}

bool enabled(uint16_t type) {
  return !g->masks.empty() && (g->masks.back() & type);
}

void bad_generation() {
  msg_internal_error(tr_text("Internal Error", "Undefined opt_generation_type value : %1").arg(S().generation));
}

std::string probe_hit_text(const std::string& before, uint16_t type, long n, const std::string& after) {
  const std::string& T = g->trace;
  switch (S().generation) {
    case GEN_INLINE:
      return format("%s\n%s.%s(%lu) := 1;%s", before.c_str(), T.c_str(), array_name(type), n, after.c_str());
    case GEN_COUNT:
      if (S().init_unsupported)
        return format("%s\nDVW_COVERAGE_COUNT_HIT( %s.%s(%lu)%s );%s", before.c_str(), T.c_str(), array_name(type),
                      n, access_attr(), after.c_str());
      return format("%s\n%s.%s%s( %s.%s(%lu)%s );%s", before.c_str(), runtime(), "COUNT_", "HIT", T.c_str(),
                    array_name(type), n, access_attr(), after.c_str());
    case GEN_FLOW:
      if (S().init_unsupported)
        return format("%s\nDVW_COVERAGE_FLOW_HIT( %s%s, %s.%s, %lu );%s", before.c_str(), T.c_str(), access_attr(),
                      runtime(), kind_word(type), n, after.c_str());
      return format("%s\n%s.%s%s( %s%s, %s.%s, %lu );%s", before.c_str(), runtime(), "FLOW_", "HIT", T.c_str(),
                    access_attr(), runtime(), kind_word(type), n, after.c_str());
  }
  bad_generation();
  return {};
}

std::string probe_get_branch_text(uint16_t type, long n) {
  const std::string& T = g->trace;
  switch (S().generation) {
    case GEN_INLINE: return format("%s.%s(%lu);", T.c_str(), array_name(type), n);
    case GEN_COUNT:
      if (S().init_unsupported)
        return format("DVW_COVERAGE_GET_BRANCH( %s.%s(%lu)%s );", T.c_str(), array_name(type), n, access_attr());
      return format("%s.%s%s(\n %s.%s(%lu)%s );", runtime(), "COUNT_", "GET_BRANCH", T.c_str(), array_name(type), n,
                    access_attr());
    case GEN_FLOW:
      if (S().init_unsupported)
        return format("DVW_COVERAGE_GET_BRANCH( %s%s, %s.%s, %lu );", T.c_str(), access_attr(), runtime(),
                      kind_word(type), n);
      return format("%s.%s%s(\n %s%s, %s.%s, %lu );", runtime(), "FLOW_", "GET_BRANCH", T.c_str(), access_attr(),
                    runtime(), kind_word(type), n);
  }
  bad_generation();
  return {};
}

std::string probe_unhit_text(uint16_t type, long n, const std::string& value) {
  const std::string& T = g->trace;
  const char* A = array_name(type);
  switch (S().generation) {
    case GEN_INLINE:
      return format("if %s.\">\"(%s.%s(%lu),%s) then %s.%s(%lu) := %s; end if;", runtime(), T.c_str(), A, n,
                    value.c_str(), T.c_str(), A, n, value.c_str());
    case GEN_COUNT:
      return format("%s.%s%s(\n %s.%s(%lu)%s, %s );", runtime(), "COUNT_", "UNHIT", T.c_str(), A, n, access_attr(),
                    value.c_str());
    case GEN_FLOW:
      return format("%s.%s%s(\n %s%s, %s.%s, %lu, %s );", runtime(), "FLOW_", "UNHIT", T.c_str(), access_attr(),
                    runtime(), kind_word(type), n, value.c_str());
  }
  bad_generation();
  return {};
}

std::string probe_unhit_from_temp(uint16_t type, long n, int index) {
  return probe_unhit_text(type, n, format("%s(%lu)", "DVC_BRANCH", static_cast<unsigned long>(index)));
}

// ---- annotated structure ----

int sum_code(uint16_t type) {
  switch (type) {
    case COV_PROC: return 0;
    case COV_RET: return 1;
    case COV_CALL: return 10;
    case COV_BLOCK: return 20;
    case COV_IMPLICIT: return 21;
    case COV_LOGICAL: return 22;
    case COV_ATC: return 23;
    case COV_COND: return 30;
    case COV_MODIFIED: return 31;
    case COV_MULTIPLE: return 32;
    default: return -1;
  }
}

std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '"') out += '\\';
    out += c;
  }
  return out;
}

void rik_branch(long n, uint16_t type, ModifPos begin, bool begin_after, ModifPos end, bool end_after, int32_t key) {
  rik_add(begin, begin_after, format("@BRANCH MARK=%s ID=%lu SUM=%d@", array_name(type), n, sum_code(type)), key);
  if (begin_after == end_after && begin.line == end.line && begin.column == end.column)
    rik_add(begin, begin_after, "-- EMPTY BRANCH", key);
  rik_add(end, end_after, "@/BRANCH@", key);
}

void rik_branch_no(ModifPos begin, bool begin_after, ModifPos end, bool end_after, int32_t key) {
  rik_add(begin, begin_after, "@BRANCH NO@", key);
  rik_add(end, end_after, "@/BRANCH@", key);
}

void rik_node(const std::string& name, const char* type, long vg, ModifPos begin, ModifPos end, int32_t key,
              bool with_branch) {
  std::string vg_text = vg != 0 && !S().no_metrics ? format("VG=%lu ", vg) : std::string();
  rik_add(begin, false,
          format("@NODE TYPE=%s NAME=\"%s\" %s%s@", type, escaped(name).c_str(), vg_text.c_str(),
                 with_branch ? "BRANCH NO" : ""),
          key);
  rik_add(end, true, format("@%s/NODE@", with_branch ? "/BRANCH " : ""), key);
}

void rik_decision_ids(ModifPos begin, ModifPos end, const std::string& ids, int32_t key) {
  if (ids.find('|') == std::string::npos) return;
  if (!enabled(COV_BLOCK)) return;
  bool implicit = enabled(COV_IMPLICIT);
  rik_add(begin, false, format("@DECISION SUM=%d%s ID=%s@", 20, implicit ? "+21" : "", ids.c_str()), key);
  rik_add(end, true, "@/DECISION@", key);
}

void rik_link(ModifPos p, bool after, const std::string& name, const char* suffix) {
  rik_add(p, after, format("@LINK NAME=\"%s%s\"@", escaped(name).c_str(), suffix), 2);
}

void rik_jump(ModifPos begin, ModifPos end, const std::string& name, const char* suffix) {
  rik_add(begin, false, format("@JUMP NAME=\"%s%s\"@", escaped(name).c_str(), suffix), 1);
  rik_add(end, true, "@/JUMP@", 1);
}

void rik_shortcut(ModifPos p, long n) {
  if (n < 0 || !enabled(COV_BLOCK)) return;
  rik_add(p, true, format("@SHORTCUT MARK=TB ID=%lu@", n), 1);
}

void rik_unreachable(ModifPos p, bool after, int32_t key) {
  rik_add(p, after, "@BRANCH UNREACHABLE@", key);
}

// Every comment of the source, found by a scan that skips string and character literals.
void rik_comments() {
  const std::string& t = g->source_text;
  uint32_t line = 1, column = 1;
  for (std::size_t i = 0; i < t.size();) {
    char c = t[i];
    if (c == '\n') {
      ++line;
      column = 1;
      ++i;
      continue;
    }
    if (c == '"') {
      std::size_t e = i + 1;
      while (e < t.size() && t[e] != '"' && t[e] != '\n') ++e;
      if (e < t.size() && t[e] == '"') ++e;
      column += static_cast<uint32_t>(e - i);
      i = e;
      continue;
    }
    if (c == '\'' && i + 2 < t.size() && t[i + 2] == '\'' && !(i > 0 && (std::isalnum(static_cast<unsigned char>(t[i - 1])) || t[i - 1] == ')'))) {
      i += 3;
      column += 3;
      continue;
    }
    if (c == '-' && i + 1 < t.size() && t[i + 1] == '-') {
      std::size_t e = t.find('\n', i);
      if (e == std::string::npos) e = t.size();
      std::size_t last = e;
      while (last > i + 2 && t[last - 1] == '\r') --last;
      ModifPos b{line, column};
      ModifPos en{line, column + static_cast<uint32_t>(last - i) - 1};
      modif_add(&g->rik, &b, 1, false, false, "@COMMENT@");
      modif_add(&g->rik, &en, 1, true, false, "@/COMMENT@");
      column += static_cast<uint32_t>(e - i);
      i = e;
      continue;
    }
    ++column;
    ++i;
  }
}

// ---- branches ----

std::string record_name() {
  return g->record_names.empty() ? std::string() : g->record_names.back();
}

std::string block_path_text() {
  std::string out;
  for (const std::string& w : g->block_path) out += "/" + w;
  return out;
}

void fdc_open_on_first_branch() {
  if (g->fdc) return;
  g->fdc = fdc_open(alpha_intern(g->source_name), alpha_intern(g->source_dir), S().mask, nullptr);
  if (!g->fdc) msg_fatal_error(tr_text("Fatal Error", "Error creating FDC file."));
}

void unit_mark_instrumented() {
  if (!g->units.empty()) mark(g->units.front(), M_PROBES);
  g->need_runtime = true;
  if (S().ada83) g->need_system = true;
}

const FdcBlockKind kBlockKinds[] = {FDC_SIMPLE, FDC_IMPLICIT, FDC_LOGICAL, FDC_ATC};

FdcBlockKind block_kind_of(uint16_t type) {
  switch (type) {
    case COV_IMPLICIT: return FDC_IMPLICIT;
    case COV_LOGICAL: return FDC_LOGICAL;
    case COV_ATC: return FDC_ATC;
    default: return FDC_SIMPLE;
  }
}

// Registers a block branch: its record, its probe (unless the probe position
// is none) and its annotated-structure region.
long branch_add_block(uint16_t type, const ModifPos* insert_at, bool after, ModifPos begin, bool begin_before,
                      ModifPos end, bool end_before, const std::string& before_text = "",
                      const std::string& after_text = "\n", const std::string& extra_word = "") {
  if (!enabled(type)) return -1;
  fdc_open_on_first_branch();
  g->any_branch = true;
  std::string path = block_path_text();
  if (!extra_word.empty()) path += "/" + extra_word;
  long n = fdc_write_block(g->fdc, block_kind_of(type), alpha_intern(record_name()), path, begin.line, end.line);
  g->types_used |= type;
  unit_mark_instrumented();
  if (insert_at) insert(*insert_at, after, probe_hit_text(before_text, type, n, after_text), key_now());
  if (type != COV_IMPLICIT && type != COV_LOGICAL) rik_branch(n, type, begin, !begin_before, end, !end_before, key_now());
  return n;
}

long branch_add_proc(uint16_t type, FdcProcKind kind, const ModifPos* insert_at, bool after, ModifPos begin,
                     bool begin_before, ModifPos end, bool end_before, bool probe = true) {
  if (!enabled(type)) return -1;
  fdc_open_on_first_branch();
  g->any_branch = true;
  long n = fdc_write_proc(g->fdc, kind, alpha_intern(record_name()), begin.line, end.line);
  g->types_used |= type;
  unit_mark_instrumented();
  if (probe && insert_at) insert(*insert_at, after, probe_hit_text("", type, n, "\n"), key_now());
  rik_branch(n, type, begin, !begin_before, end, !end_before, key_now());
  return n;
}

// ---- unit context ----

fe_node* last_of(fe_node* list) {
  while (list && list->next) list = list->next;
  return list;
}

fe_node* current_unit() {
  for (auto it = g->units.rbegin(); it != g->units.rend(); ++it)
    if ((*it)->nature != N_BLOCK) return *it;
  return nullptr;
}

bool unit_dumps(fe_node* unit) {
  return unit && (marks(unit) & (M_DUMP_RET | M_MAIN));
}

// The dump call of the current unit. When the data package is reached
// through INIT, its link is described before the dump, so that the dump
// writes it even when none of the unit's probes ran; whether the unit has
// probes (and so the INIT renaming) is known once the file is walked, so
// the call carries a mark that resolve_dump_marks replaces.
std::string dump_text() {
  std::string text = format("%s.%s;", runtime(), "DUMP");
  if (!S().init_unsupported || g->units.empty()) return text;
  g->dumping_units.push_back(g->units.front());
  return format("\x01%zu\x01", g->dumping_units.size() - 1) + text;
}

void resolve_dump_marks() {
  if (g->dumping_units.empty()) return;
  for (modif& m : g->mods.items) {
    if (!std::strchr(m.text, '\x01')) continue;
    std::string text = m.text;
    std::size_t open;
    while ((open = text.find('\x01')) != std::string::npos) {
      std::size_t close = text.find('\x01', open + 1);
      std::size_t n = std::stoul(text.substr(open + 1, close - open - 1));
      bool described = g->any_branch && (marks(g->dumping_units[n]) & M_PROBES);
      text.replace(open, close + 1 - open, described ? "DVW_COVERAGE_INIT; " : "");
    }
    g->mods.owned.push_back(std::move(text));
    m.text = g->mods.owned.back().c_str();
  }
}

bool insert_dump_call(ModifPos p, bool after, int32_t key) {
  if (!unit_dumps(current_unit())) return false;
  insert(p, after, "\n" + dump_text() + "\n", key);
  g->need_runtime = true;
  if (S().ada83) g->need_system = true;
  return true;
}

void pending_flow_open() {
  g->pending.emplace_back();
}

void pending_flow_merge() {
  std::vector<PendingFlow> top = std::move(g->pending.back());
  g->pending.pop_back();
  // What is left open passes to the enclosing list.
  if (!g->pending.empty())
    for (PendingFlow& f : top) g->pending.back().push_back(std::move(f));
  else
    for (PendingFlow& f : top)
      if (f.is_if) rik_decision_ids(f.begin, f.end, f.list, f.key);
}

void pending_flow_flush() {
  if (g->pending.empty()) return;
  for (PendingFlow& f : g->pending.back())
    if (f.is_if) rik_decision_ids(f.begin, f.end, f.list, f.key);
  g->pending.back().clear();
}

// A block for the statements that follow a compound statement holding a jump.
void seq_block_after(fe_node* statement) {
  if (g->pending.empty() || g->pending.back().empty() || !statement->next) return;
  fe_node* last = last_of(statement);
  g->depth -= 10;
  g->block_path.push_back("seq");
  ModifPos after_end = at(statement->end);
  long n = branch_add_block(COV_BLOCK, &after_end, true, after_end, false, at(last->end), false);
  g->block_path.pop_back();
  g->depth += 10;
  for (PendingFlow& f : g->pending.back()) {
    std::string ids = n >= 0 ? "(" + f.list + ")|" + std::to_string(n) : f.list;
    rik_decision_ids(f.begin, f.end, ids, f.key);
  }
  g->pending.back().clear();
}

void warn_unreachable(fe_node* s) {
  if (!s->next) return;
  const char* text;
  switch (s->nature) {
    case N_LABEL: text = "Possible unreachable code near label, here :\n"; break;
    case N_RETURN: text = "Unreachable code after return statement, here :\n"; break;
    case N_EXIT: text = "Unreachable code after exit statement, here :\n"; break;
    case N_RAISE: text = "Unreachable code after raise statement, here :\n"; break;
    case N_GOTO: text = "Unreachable code after goto statement, here :\n"; break;
    default: text = "Unreachable code, here :\n"; break;
  }
  sourced_warning(text, s->next);
}

int temp_alloc(int array) {
  Temps& t = g->temps.back();
  int index = ++t.current[array];
  if (index > t.highest[array]) t.highest[array] = index;
  return index;
}

void temp_release(int array) {
  Temps& t = g->temps.back();
  if (t.current[array] <= 0) internal("Temporaries released below zero.");
  --t.current[array];
}

void temp_declare(fe_node* unit, t_signature* sig) {
  const Temps& t = g->temps.back();
  if (unit->nature == N_PROTECTED_BODY || !sig) return;
  std::string text;
  if (t.highest[0] > 0) text += format("\n%s : ARRAY (1..%lu) OF %s ;\n", "DVC_INT", (unsigned long)t.highest[0], "STANDARD.INTEGER");
  if (t.highest[1] > 0) text += format("\n%s : ARRAY (1..%lu) OF %s ;\n", "DVC_BOOL", (unsigned long)t.highest[1], "STANDARD.BOOLEAN");
  if (t.highest[2] > 0)
    text += format("\n%s : ARRAY (1..%lu) OF %s.%s ;\n", "DVC_BRANCH", (unsigned long)t.highest[2], runtime(), "BRANCH");
  if (text.empty()) return;
  if (!S().ada83 && known(sig->begin_kw)) insert(at(sig->begin_kw), false, text, key_now());
  else if (known(sig->is_kw)) insert(at(sig->is_kw, 1), true, text, key_now());
}

void instr_list(fe_node* first);
void instr_node(fe_node* node);
void instr_unit(fe_node* node);

// ---- statements ----

// Walks a statement list and reports whether it ends the flow and holds a jump.
std::pair<bool, bool> walk_part(fe_node* list) {
  bool saved_ends = g->flow_ends, saved_jump = g->jump_seen;
  g->flow_ends = false;
  g->jump_seen = false;
  ++g->depth;
  pending_flow_open();
  instr_list(list);
  pending_flow_merge();
  --g->depth;
  std::pair<bool, bool> result{g->flow_ends, g->jump_seen};
  g->flow_ends = saved_ends;
  g->jump_seen = saved_jump;
  return result;
}

std::string signature_text(t_signature* sig) {
  return sig && sig->signature ? fe_name_text(sig->signature) : std::string();
}

bool is_specification(const fe_node* node);

// ---- decisions and conditions ----

void expr_walk_as(fe_node* node, bool ops);

bool predefined_operator(fe_node* n) {
  fe_node* decl = n->V.call.object;
  return decl && decl->nature == N_SPGM_SPEC && (decl->V.spgm_spec.flags & (SF_IMPLICIT | SF_DERIVED));
}

// The operands of an operator node: its parameter associations, or the expression in parentheses.
fe_node* operand(fe_node* n, int which) {
  if (n->nature == N_PARENT) return which == 0 ? n->V.parent_.expr : nullptr;
  fe_node* a = n->V.call.param_association;
  for (int i = 0; a && i < which; ++i) a = a->next;
  return a ? a->V.param_assoc.param_value : nullptr;
}

fe_node* second_operand(fe_node* n) {
  fe_node* r = operand(n, 1);
  if (!r) internal("Cannot get second operand (it doesn't exist).");
  return r;
}

bool is_array_of_boolean(fe_node* type) {
  int nature = get_type_nature(type);
  if (nature != TN_UNCONSTR_ARRAY && nature != TN_CONSTR_ARRAY) return false;
  fe_node* element = fe_array_element_type(fe_root_type(type));
  return element && is_boolean(element);
}

// Whether a node is an operator of a decision. Short-circuit operators count
// in the unit's decisions and, under forced evaluation, lose their second word.
bool is_condition_operator(fe_node* n) {
  if (!n) return false;
  switch (n->nature) {
    case N_OR_ELSE: case N_AND_THEN:
      ++g->vg;
      if (enabled(COV_FORCE)) {
        ModifPos word = at(n->V.call.end_name, -3);
        insert(word, false, "--", key_now());
        insert(at(n->V.call.end_name), true, "\n", key_now());
      }
      break;
    case N_OR: case N_AND: case N_XOR: case N_NOT:
      if (!n->V.call.object) {
        sourced_warning("Call without object, cannot process condition here :\n", n);
        return false;
      }
      if (!predefined_operator(n)) return false;
      break;
    case N_PARENT: return true;
    default: return false;
  }
  fe_node* type = n->type ? n->type : fe_base_type_of(n);
  if (!type) {
    sourced_warning("Cannot retrieve type of operator here :\n", n);
    msg_internal_error(see_above());
  }
  if (is_boolean(n)) return true;
  if (is_array_of_boolean(type) && enabled(0x0F00))
    sourced_warning("Due to boolean array (or compatible), conditions not done here :\n   ", n);
  return false;
}

bool taken_as_operator(const McRecord& rec, const fe_node* n) {
  return std::find(rec.operators.begin(), rec.operators.end(), n) != rec.operators.end();
}

std::string hitce_name() {
  return S().init_unsupported ? std::string("DVW_COVERAGE_HITCE") : format("%s.%s", runtime(), "HITCE");
}

// ---- parameter defaults ----

// Keeps what a probe inserted in a default expression of a declaration.
void record_modification(int kind, const std::string& open, const std::string& close) {
  if (g->param_mode && g->recording && !g->recording->params.empty())
    g->recording->params.back().push_back({kind, open, close});
}

// Inserts around a call or condition of a body's default what its declaration received.
void replay_modification(int kind, ModifPos begin, ModifPos end) {
  if (!g->param_mode) internal("Cannot replay modification out of parameter instrumentation.");
  const DefaultRecording* r = g->replay;
  if (!r) internal("Cannot replay modification without replay informations");
  if (g->replay_param >= r->params.size()) internal("Want to replay with bad argument position.");
  const std::vector<DefaultModification>& mods = r->params[g->replay_param];
  if (g->replay_next >= mods.size()) internal("Cannot replay null modification.");
  const DefaultModification& m = mods[g->replay_next++];
  if (m.kind != kind) internal("Want to replay bat nature modification");
  if (m.open.empty() && m.close.empty()) return;
  // The texts name branches of the other file's description: it must be instrumented alike.
  if (r->file != g->source_path && g->warned_files.insert(r->file).second)
    msg_warning(tr_text("User Warning", "File %1 must be instrumented with same parameters as command line.")
                    .arg(qs(r->file)));
  insert(begin, false, m.open, key_now());
  insert(end, true, m.close, key_now());
}

// The probe of one elementary condition: HITCE records its two outcomes.
long probe_decision(fe_node* node, bool convert, bool close_here, const std::string& type_name,
                    const std::string& text, ModifPos begin, ModifPos end, McRecord& rec, int32_t key) {
  if (!enabled(COV_COND)) return -1;
  if (g->replay) {
    replay_modification(1, begin, end);
    return -1;
  }
  fdc_open_on_first_branch();
  g->any_branch = true;
  long n = fdc_write_condition(g->fdc, alpha_intern(record_name()), text, false, begin.line, end.line);
  g->types_used |= COV_COND;
  unit_mark_instrumented();
  std::string open, close;
  if (convert) {
    if (close_here) open = format("\n%s(", type_name.c_str());
    open += format("\n%s(%s(\n%s'(\n", hitce_name().c_str(), "STANDARD.BOOLEAN", type_name.c_str());
  } else {
    open = format(" \n%s(\n", hitce_name().c_str());
  }
  close = format("\n%s, %s%s, %lu %s)\n", convert ? "))--bool\n" : "", g->trace.c_str(), access_attr(), n,
                 convert && close_here ? ")\n" : "");
  if (convert && !close_here) {
    // The conversion back to the condition's type encloses the vector's record of the condition.
    open = open.substr(open.find('\n', 1));
    insert(begin, false, format("\n%s(", type_name.c_str()), key - 2);
    insert(end, true, ")\n", key - 2);
  }
  (void)rec;
  (void)node;
  record_modification(1, open, close);
  insert(begin, false, open, key);
  insert(end, true, close, key);
  rik_add(begin, false, "@POPUP@", key);
  rik_add(end, true,
          format("@-POPUP@%s\n@BRANCH MARK=TE ID=%lu SUM=%d@%s@/BRANCH@\n@BRANCH MARK=TE ID=%lu SUM=%d@%s@/BRANCH /POPUP@",
                 "Basic conditions:", n, 30, "True", n + 1, 30, "False"),
          key);
  return n;
}

// Registers one elementary condition of a decision.
void condition_register(fe_node* node, McRecord& rec, bool mc, int32_t key) {
  if (!enabled(COV_COND)) return;
  fe_node* type = node->type ? node->type : fe_base_type_of(node);
  bool convert = false;
  std::string type_name;
  if (!type) {
    sourced_warning("Cannot retrieve type of elementary condition (assuming Standard.Boolean), here :\n", node);
  } else {
    if (!is_boolean(node)) {
      if (enabled(0x0F00)) sourced_warning("Bad type for elementary condition, cancelling condition here :\n   ", node);
      return;
    }
    fe_node* base = fe_base_type_of(type);
    if (base && base != std_boolean_type()) {
      convert = true;
      type_name = fe_full_name(base);
      if (type_name.empty())
        msg_internal_error(tr_text("Assertion Message", "Cannot retrieve type name of elementary condition line %1\n")
                               .arg(node->begin.line));
    }
  }
  ModifPos begin = at(node->begin);
  ModifPos end = at(last_token_end(node));
  bool cut = false;
  std::string text = source_excerpt(g->source_text, node->begin.offset, last_token_end(node).offset, 128, true, true, &cut);
  long n = probe_decision(node, convert, !mc, type_name, text, begin, end, rec, key);
  rec.branches.push_back(n);
  rec.texts.push_back(text);
  rec.extents.emplace_back(begin, end);
  ++rec.count;
}

void decision_walk(fe_node* node, bool is_operator, McRecord& rec, bool mc, int32_t key) {
  auto letter = [&](char c) {
    if (rec.overflow || rec.composition.size() + 1 >= 512) {
      rec.overflow = true;
      return;
    }
    rec.composition += c;
  };
  if (is_operator && node->nature == N_PARENT) {
    rec.operators.push_back(node);
    fe_node* inner = node->V.parent_.expr;
    decision_walk(inner, is_condition_operator(inner), rec, mc, key);
    return;
  }
  if (is_operator) {
    rec.operators.push_back(node);
    switch (node->nature) {
      case N_OR_ELSE: letter('o'); rec.evaluable = rec.evaluable && enabled(COV_FORCE); break;
      case N_AND_THEN: letter('a'); rec.evaluable = rec.evaluable && enabled(COV_FORCE); break;
      case N_OR: letter('O'); break;
      case N_AND: letter('A'); break;
      case N_XOR: letter('X'); break;
      case N_NOT: letter('N'); break;
      default: internal("Unhandled condition operator");
    }
    fe_node* l = operand(node, 0);
    decision_walk(l, is_condition_operator(l), rec, mc, key);
    if (node->nature != N_NOT) {
      fe_node* r = second_operand(node);
      decision_walk(r, is_condition_operator(r), rec, mc, key);
    }
    return;
  }
  // Calls inside the condition lie within its probes.
  g->depth += 6;
  expr_walk_as(node, true);
  g->depth -= 6;
  condition_register(node, rec, mc, key);
  letter('.');
}

// Vector sets of a decision (true, false, any), over the operators the walk took.
struct VectorSets {
  cvec t, f, a;
};

VectorSets vector_sets(const McRecord& rec, fe_node* n) {
  if (!taken_as_operator(rec, n)) return {cvec_new(1, 1, "T"), cvec_new(1, 1, "F"), cvec_new(1, 1, "X")};
  if (n->nature == N_PARENT) return vector_sets(rec, n->V.parent_.expr);
  VectorSets l = vector_sets(rec, operand(n, 0));
  if (n->nature == N_NOT) return {l.f, l.t, l.a};
  VectorSets r = vector_sets(rec, operand(n, 1));
  cvec both_r = cvec_concat(&r.t, &r.f);
  VectorSets out;
  out.a = cvec_product(&l.a, &r.a);
  bool forced = enabled(COV_FORCE);
  switch (n->nature) {
    case N_OR_ELSE:
      if (!forced) {
        cvec x = cvec_product(&l.t, &r.a), y = cvec_product(&l.f, &r.t);
        out.t = cvec_concat(&x, &y);
        out.f = cvec_product(&l.f, &r.f);
        break;
      }
      [[fallthrough]];
    case N_OR: {
      cvec x = cvec_product(&l.t, &both_r), y = cvec_product(&l.f, &r.t);
      out.t = cvec_concat(&x, &y);
      out.f = cvec_product(&l.f, &r.f);
      break;
    }
    case N_AND_THEN:
      if (!forced) {
        out.t = cvec_product(&l.t, &r.t);
        cvec x = cvec_product(&l.t, &r.f), y = cvec_product(&l.f, &r.a);
        out.f = cvec_concat(&x, &y);
        break;
      }
      [[fallthrough]];
    case N_AND: {
      out.t = cvec_product(&l.t, &r.t);
      cvec x = cvec_product(&l.t, &r.f), y = cvec_product(&l.f, &both_r);
      out.f = cvec_concat(&x, &y);
      break;
    }
    case N_XOR: {
      cvec x = cvec_product(&l.t, &r.f), y = cvec_product(&l.f, &r.t);
      out.t = cvec_concat(&x, &y);
      cvec u = cvec_product(&l.t, &r.t), v = cvec_product(&l.f, &r.f);
      out.f = cvec_concat(&u, &v);
      break;
    }
    default: internal("Unhandled condition operator");
  }
  return out;
}

// How many vectors the sets above hold, saturated, so that a decision too big is refused before it is built.
struct VectorCounts {
  double t, f, a;
};

VectorCounts vector_counts(const McRecord& rec, fe_node* n) {
  if (!taken_as_operator(rec, n)) return {1, 1, 1};
  if (n->nature == N_PARENT) return vector_counts(rec, n->V.parent_.expr);
  VectorCounts l = vector_counts(rec, operand(n, 0));
  if (n->nature == N_NOT) return {l.f, l.t, l.a};
  VectorCounts r = vector_counts(rec, operand(n, 1));
  bool forced = enabled(COV_FORCE);
  switch (n->nature) {
    case N_OR_ELSE: if (!forced) return {l.t * r.a + l.f * r.t, l.f * r.f, l.a * r.a}; [[fallthrough]];
    case N_OR: return {l.t * (r.t + r.f) + l.f * r.t, l.f * r.f, l.a * r.a};
    case N_AND_THEN: if (!forced) return {l.t * r.t, l.t * r.f + l.f * r.a, l.a * r.a}; [[fallthrough]];
    case N_AND: return {l.t * r.t, l.t * r.f + l.f * (r.t + r.f), l.a * r.a};
    default: return {l.t * r.f + l.f * r.t, l.t * r.t + l.f * r.f, l.a * r.a};
  }
}

std::string composition_text(const McRecord& rec, fe_node* n) {
  if (!taken_as_operator(rec, n)) return ".";
  bool forced = enabled(COV_FORCE);
  switch (n->nature) {
    case N_PARENT: return composition_text(rec, n->V.parent_.expr);
    case N_NOT: return "N" + composition_text(rec, operand(n, 0));
    case N_OR_ELSE: return (forced ? "O" : "o") + composition_text(rec, operand(n, 0)) + composition_text(rec, operand(n, 1));
    case N_AND_THEN: return (forced ? "A" : "a") + composition_text(rec, operand(n, 0)) + composition_text(rec, operand(n, 1));
    case N_OR: return "O" + composition_text(rec, operand(n, 0)) + composition_text(rec, operand(n, 1));
    case N_AND: return "A" + composition_text(rec, operand(n, 0)) + composition_text(rec, operand(n, 1));
    default: return "X" + composition_text(rec, operand(n, 0)) + composition_text(rec, operand(n, 1));
  }
}

// The pop-up of a decision whose conditions may be skipped: each condition with the
// couples of vectors that show its effect, then the vectors no couple uses.
void rik_mc_popup(const McRecord& rec) {
  int w = rec.count;
  uint32_t rows = rec.vector_count;
  auto row = [&](uint32_t r) { return std::string_view(rec.vectors).substr(static_cast<std::size_t>(r) * w, w); };
  std::vector<bool> used(rows, false);
  std::string out = format("@-POPUP@%s", "Modified and multiple conditions:");
  for (int c = 0; c < w; ++c) {
    std::string pairs_text, list;
    bool first_pair = true;
    for (uint32_t j = 0; j < static_cast<uint32_t>(rec.true_rows); ++j)
      for (uint32_t k = static_cast<uint32_t>(rec.true_rows); k < rows; ++k) {
        if (!compose_pair_differs_at(row(j), row(k), c, w)) continue;
        if (!first_pair) pairs_text += "\n or\n";
        pairs_text += format(" @BRANCH MARK=TE ID=%lu SUM=%d@", rec.first + j, 32) + std::string(row(j)) + "@/BRANCH@=T, " +
                      format("@BRANCH MARK=TE ID=%lu SUM=%d@", rec.first + k, 32) + std::string(row(k)) + "@/BRANCH@=F";
        used[j] = used[k] = true;
        list += format("%s%lu&%lu", first_pair ? "" : "|", rec.first + j, rec.first + k);
        first_pair = false;
      }
    out += "\n\n@BRANCH MARK=TE ID=" + list +
           format(" SUM=%d@%s@/BRANCH@ %s\n", 31, escaped(rec.texts[static_cast<std::size_t>(c)]).c_str(), "needs:") + pairs_text;
  }
  bool heading = false;
  for (uint32_t r = 0; r < rows; ++r) {
    if (used[r]) continue;
    if (!heading) out += format("\n\n%s", "Other multiple conditions:");
    heading = true;
    out += format("\n @BRANCH MARK=TE ID=%lu SUM=%d@", rec.first + r, 32) + std::string(row(r)) +
           format("@/BRANCH@=%s", static_cast<long>(r) < rec.true_rows ? "T" : "F");
  }
  out += "@/POPUP@";
  rik_add(rec.begin, false, "@POPUP@", rec.key);
  rik_add(rec.end, true, out, rec.key);
}

void rik_bitcond_popup(const McRecord& rec) {
  std::string out = format("@-POPUP BITCOND=(@%s@,@\n@,@ %s\n @,@\n%s@,@\n\n%s\n@,@\n @,\"%s\",%lu,TE,%d,%d",
                           "Modified and multiple conditions:", "needs:", " or\n", "Other multiple conditions:",
                           rec.vectors.c_str(), rec.first, 31, 32);
  for (const std::string& t : rec.texts) out += format(",@\n%s@", escaped(t).c_str());
  out += ") /POPUP@";
  rik_add(rec.begin, false, "@POPUP@", rec.key);
  rik_add(rec.end, true, out, rec.key);
}

// The multiple-condition rewrite: every basic condition recorded in the decision's
// vector, the vector reported with the decision's value.
void mc_condition_rewrite(const McRecord& rec) {
  const char* R = runtime();
  const char* X = access_attr();
  std::string P = data_package_name(g->source_path);
  long n = rec.id;
  for (std::size_t i = 0; i < rec.extents.size(); ++i) {
    insert(rec.extents[i].first, false, format("\n %s.%s( \n%s\n.%s%ld%s, %d,", R, "MCVSET", P.c_str(), "COVMCV", n, X,
                                               static_cast<int>(i + 1)),
           rec.key - 2);
    insert(rec.extents[i].second, true, ")\n", rec.key - 2);
  }
  bool other = !rec.type_name.empty();
  bool bits = rec.evaluable;
  std::string hit = S().init_unsupported ? P + "." + (bits ? "HITBC" : "HITCC") : format("%s.%s", R, bits ? "HITBC" : "HITCC");
  std::string open = format("\n%s%s %s.%s( \n", other ? rec.type_name.c_str() : "", other ? "(" : "", R, "MCDEFAULT");
  open += format("%s\n", P.c_str()) + format(".%s%ld%s ) and then (\n", "COVMCV", n, X);
  open += hit + "(\n";
  open += format("%s\n.%s%s,\n", P.c_str(), "TRACES", X);
  if (bits) open += "\n \n";
  else open += format("%s\n", P.c_str()) + format("%s%s%ld%s%s \n", ".", "COVMCI", n, X, ",");
  open += format("%s\n", P.c_str()) + format(".%s%ld%s, %lu,\n", "COVMCV", n, X, rec.first);
  if (other) open += format("%s%s%s%s\n", "STANDARD.BOOLEAN", "(", rec.type_name.c_str(), "'(");
  insert(rec.begin, false, open, rec.key + 1);
  insert(rec.end, true, format("))%s%s\n", other ? "))" : "", other ? ")" : ""), rec.key + 1);
}

// Writes the vector set of a decision to the description and rewrites it.
long probe_multiple_condition(McRecord& rec) {
  if (!enabled(COV_MODIFIED | COV_MULTIPLE)) return -1;
  fe_node* type = rec.node->type ? rec.node->type : fe_base_type_of(rec.node);
  if (!type) msg_internal_error(tr_text("Assertion Message", "Condition without type line %1").arg(rec.node->begin.line));
  fe_node* base = fe_base_type_of(type);
  if (base && base != std_boolean_type()) rec.type_name = fe_full_name(base);
  fdc_open_on_first_branch();
  std::vector<uint32_t> numbers(rec.branches.begin(), rec.branches.end());
  rec.first = fdc_write_compound(g->fdc, numbers, rec.vector_count, rec.vectors, rec.evaluable ? -1 : rec.true_rows);
  g->types_used |= COV_MULTIPLE;
  unit_mark_instrumented();
  if (rec.evaluable) rik_bitcond_popup(rec);
  else rik_mc_popup(rec);
  mc_condition_rewrite(rec);
  return rec.first;
}

// A decision: its conditions registered, and with modified or multiple
// conditions its vectors described and its probe written.
void decision_instrument(fe_node* node, bool is_condition) {
  if (!node || (marks(node) & M_PROCESSED)) return;
  // A default expression, whose texts a body replays, gets its basic conditions only.
  bool mc = enabled(COV_MODIFIED | COV_MULTIPLE) && !g->param_mode;
  McRecord rec;
  rec.id = ++g->decision_ids;
  rec.node = node;
  rec.begin = at(node->begin);
  rec.end = at(last_token_end(node));
  g->depth += 3;
  rec.key = key_now();
  decision_walk(node, is_condition, rec, mc && is_condition, rec.key + 1);
  g->depth -= 3;
  mark(node, M_PROCESSED);
  if (!mc || rec.count < 2 || !enabled(COV_COND)) return;
  bool too_big = rec.overflow || rec.count > 30;
  if (!too_big && !rec.evaluable) {
    VectorCounts c = vector_counts(rec, node);
    too_big = c.t + c.f > 65536;
  }
  if (too_big) {
    sourced_warning(tr_text("User Warning", "Multiple condition too big to be instrumented (%1 elements), here :\n")
                        .arg(rec.count),
                    node);
    return;
  }
  if (rec.evaluable) {
    rec.vectors = composition_text(rec, node);
    rec.true_rows = -1;
    rec.vector_count = 1u << rec.count;
  } else {
    if (rec.count > 9)
      msg_warning(tr_text("User Warning", "Due to big multiple condition (%1 elementary conditions, at %2:%3), "
                                          "instrumentation time and generated files size may be increased.")
                      .arg(rec.count)
                      .arg(node->begin.line)
                      .arg(node->begin.column));
    VectorSets sets = vector_sets(rec, node);
    rec.vectors = sets.t.text + sets.f.text;
    rec.vector_count = sets.t.count + sets.f.count;
    rec.true_rows = sets.t.count;
  }
  probe_multiple_condition(rec);
  g->mc_records.push_back(std::move(rec));
}

void decision_instrument_auto(fe_node* node) {
  if (!node || (marks(node) & M_PROCESSED)) return;
  decision_instrument(node, is_condition_operator(node));
}

// ---- calls ----

void expr_walk_as(fe_node* node, bool ops);

void expr_walk(fe_node* node) {
  expr_walk_as(node, false);
}

// The outermost node of a declaration's parents (its compilation unit).
fe_node* outermost(fe_node* node) {
  while (node && node->parent) node = node->parent;
  return node;
}

// Operators that the language declares: implicit ones and those of STANDARD.
bool callee_is_predefined(fe_node* decl) {
  if (!decl) return true;
  switch (decl->nature) {
    case N_SPGM_SPEC: case N_GEN_SPGM: {
      if (decl->V.spgm_spec.flags & (SF_IMPLICIT | SF_DERIVED)) return true;
      t_signature* sig = fe_signature_of(outermost(decl));
      return sig && sig->predefined && decl->name && fe_name_text(decl->name)[0] == '"';
    }
    case N_ATTRIBUTE: case N_CST_ENUM: return true;
    default: return false;
  }
}

bool predefined_operator(fe_node* n);

// Whether a call gets no call branch (with the reason told when there is one).
bool call_skip(fe_node* call) {
  if (!enabled(COV_CALL)) return true;
  fe_node* decl = call->V.call.object;
  if (!decl || callee_is_predefined(decl)) return true;
  if (decl->nature != N_SPGM_SPEC && decl->nature != N_GEN_SPGM && decl->nature != N_SPGM_SPEC_RENAMES &&
      decl->nature != N_GEN_SPGM_INST)
    return true;
  if (S().ada83) return false;
  if (call->V.call.dispatch) {
    sourced_warning("Cannot instrument dispatching function call; call coverage cannot be done, here:\n", call);
    return true;
  }
  return false;
}

bool is_function(fe_node* decl) {
  if (decl->nature == N_SPGM_SPEC || decl->nature == N_GEN_SPGM) return decl->V.spgm_spec.flags & SF_FUNCTION;
  return decl->nature == N_SPGM_SPEC_RENAMES || decl->nature == N_GEN_SPGM_INST ? decl->type != nullptr : false;
}

// Types that a generic formal "private" cannot take.
bool limited_type(fe_node* t) {
  t = fe_full_view(fe_root_type(t));
  if (!t) return true;
  if (t->nature == N_TYPE_TASK_SPEC || t->nature == N_TYPE_PROTECTED_SPEC || t->nature == N_TYPEINC) return true;
  return t->nature == N_TYPE && type_flag(t, TF_LIMITED);
}

// The drill function that wraps the calls returning one type: a generic
// instance of the runtime, declared where the type is visible.
// The stem of the drill functions declared in a unit: a specification's and a body's
// differ, so that those of a package body never clash with those of its specification.
std::string drill_stem(const fe_node* unit) {
  return S().prefix + (unit && is_specification(unit) ? "DVCFCTs" : "DVCFCTb");
}

// The name of the library drill package of the compilation unit.
std::string root_drill_package() {
  fe_node* unit = g->units.front();
  return drill_stem(unit) + ident_from_text(fe_full_name(unit));
}

const char* hitcall_word() {
  return S().generation == GEN_INLINE ? "INLINE_" : S().generation == GEN_COUNT ? "COUNT_" : "FLOW_";
}

// The profile of an explicit drill function (after its name) and its statements.
std::string drill_profile(long n, const std::string& type) {
  const char* T = type.c_str();
  return S().generation == GEN_FLOW
             ? format("%s%ld( %s:in\n%s\n;%s:IN %s;\n %s:IN %s.T_COVERAGE;\n %s:IN %s ) RETURN\n%s", "AP", n, "DVC_VL", T,
                      "DVC_LK", "SYSTEM.ADDRESS", "DVC_CT", runtime(), "DVC_BN", "STANDARD.NATURAL", T)
             : format("%s%ld( %s:in\n%s\n; %s:IN %s ) RETURN\n%s", "AP", n, "DVC_VL", T, "DVC_BN", "SYSTEM.ADDRESS", T);
}
std::string drill_statements() {
  const char* R = runtime();
  return (S().generation == GEN_FLOW ? format("%s.%s%s(\n%s,\n%s,\n%s);\n", R, "FLOW_", "HIT", "DVC_LK", "DVC_CT", "DVC_BN")
                                     : format("%s.%s%s(\n%s);\n", R, hitcall_word(), "HIT", "DVC_BN")) +
         format("RETURN %s; END;\n", "DVC_VL");
}

// A drill function of the library drill package.
const Drill* drill_register_root(fe_node* type) {
  std::string type_name = fe_full_name(type);
  if (type_name.empty()) msg_internal_error(tr_text("Assertion Message", "Cannot retrieve full type name."));
  long n = ++g->drill_count;
  bool explicit_function = S().generic_restriction;
  g->root_drills.push_back({n, type_name, explicit_function});
  std::string package = root_drill_package();
  Drill d{n, format("%s.%s%ld", package.c_str(), "AP", n), package + ".\nCOVVAR"};
  return &g->drills.emplace(type, d).first->second;
}

const Drill* drill_register(fe_node* call, fe_node* type) {
  auto found = g->drills.find(type);
  if (found != g->drills.end()) return &found->second;
  // Where the type is declared: an open unit (declare the function right after the
  // type, or after the nested unit holding it), else outside (at the compilation unit).
  fe_node* open = nullptr;
  fe_node* child = type;
  for (fe_node* p = type->parent; p; child = p, p = p->parent)
    if (std::find(g->units.begin(), g->units.end(), p) != g->units.end()) {
      open = p;
      break;
    }
  ModifPos where;
  ModifPos body_where{0, 0};  // where the body of an explicit function goes
  std::string type_name;
  auto body_position = [&](fe_node* unit) {
    t_signature* sig = unit->nature == N_BLOCK ? unit->V.block.sig : fe_signature_of(unit);
    if (sig && known(sig->begin_kw)) body_where = at(sig->begin_kw);
  };
  if (open) {
    body_position(open);
    where = at(last_token_end(child));
    if (child == type) {
      type_name = type->name ? fe_name_text(type->name) : std::string();
    } else {
      std::string full = fe_full_name(type), outer = fe_full_name(open);
      type_name = full.compare(0, outer.size() + 1, outer + ".") == 0 ? full.substr(outer.size() + 1) : full;
    }
  } else {
    fe_node* unit = g->units.front();
    t_signature* sig = unit->nature == N_BLOCK ? unit->V.block.sig : fe_signature_of(unit);
    // The profile or formal part of the compilation unit sees nothing declared inside it.
    bool outside = (g->param_mode || g->formal_mode) && g->units.size() == 1;
    if (S().generic_restriction || outside || !sig || !known(sig->is_kw)) return drill_register_root(type);
    where = at(sig->is_kw, 1);
    type_name = fe_full_name(type);
    body_position(unit);
  }
  if (type_name.empty()) msg_internal_error(tr_text("Assertion Message", "Cannot retrieve type name."));
  // A formal part holds no declaration: a type declared in it (a formal type) gets no drill function.
  if (g->formal_mode && open == g->units.back()) return nullptr;
  (void)call;
  long n = ++g->drill_count;
  std::string stem = drill_stem(open ? open : g->units.front());
  const char* word = hitcall_word();
  const char* T = type_name.c_str();
  const char* R = runtime();
  if (!S().generic_restriction) {
    Drill d{n, format("%sg%s%ld", stem.c_str(), "AP", n), {}};
    insert(where, true, format("\nFUNCTION %s%sg%s%ld is new %s.%sHITCALL(\n%s);\n", stem.c_str(), "", "AP", n, R, word, T), 1);
    return &g->drills.emplace(type, d).first->second;
  }
  // An explicit function in a package of its own; its body follows it, or in Ada 83 (where
  // bodies come after every declaration) closes the declarative part.
  Drill d{n, format("%s%ld.%s%ld", stem.c_str(), n, "AP", n), {}};
  std::string profile = drill_profile(n, type_name);
  std::string spec = format("\nPACKAGE %s%s%ld IS", stem.c_str(), "", n) + "\nFUNCTION " + profile + ";END;\n";
  std::string body = format("\nPACKAGE BODY %s%s%ld IS\n", stem.c_str(), "", n) + "FUNCTION " + profile + " IS\nBEGIN " +
                     drill_statements() + format("END %s%s%ld;\n", stem.c_str(), "", n);
  insert(where, true, spec, 1);
  if (S().ada83 && body_where.line) insert(body_where, false, body, 1);
  else insert(where, true, body, 1);
  return &g->drills.emplace(type, d).first->second;
}

// The target a jump to a callee names: the link of its unit (its specification's with "-S").
void rik_call_jump(fe_node* call, fe_node* decl) {
  t_signature* sig = fe_signature_of(decl);
  std::string name = signature_text(sig);
  if (name.empty() || !known(call->V.call.begin_name)) return;
  bool spec = !(decl->nature == N_SPGM_SPEC && (decl->V.spgm_spec.flags & SF_BODY_SPEC));
  rik_jump(at(call->V.call.begin_name), at(call->V.call.end_name), name, spec ? "-S" : "");
}

// A call branch: its AP record, then the wrapper of a function call or the probe before a call statement.
long probe_call(fe_node* call, fe_node* type, bool statement) {
  fe_node* decl = call->V.call.object;
  if (g->replay && !statement) {
    replay_modification(0, at(call->begin), at(last_token_end(call)));
    return -1;
  }
  const Drill* drill = nullptr;
  if (!statement && !(drill = drill_register(call, type))) {
    record_modification(0, std::string(), std::string());
    return -1;
  }
  fdc_open_on_first_branch();
  g->any_branch = true;
  std::string called = known(call->V.call.begin_name)
                           ? excerpt(call->V.call.begin_name.offset, call->V.call.end_name.offset)
                           : fe_name_text(call->name);
  // A call statement ends at its semicolon.
  ModifPos begin = at(call->begin), end = statement ? at(call->end) : at(last_token_end(call));
  long n = fdc_write_call(g->fdc, alpha_intern(record_name()), called, begin.line, end.line);
  g->types_used |= COV_CALL;
  unit_mark_instrumented();
  g->need_system = true;
  if (statement) {
    insert(end, true, probe_hit_text("", COV_CALL, n, "\n"), key_now());
  } else {
    std::string open = format("\n%s(\n", drill->name.c_str());
    const std::string& trace = drill->trace.empty() ? g->trace : drill->trace;
    std::string close = S().generation == GEN_FLOW
                            ? format("\n,%s%s, %s.%s, %lu )\n", trace.c_str(), "'ADDRESS", runtime(), "CALL", n)
                            : format("\n, %s.%s(%lu)%s )\n", trace.c_str(), "TA", n, "'ADDRESS");
    record_modification(0, open, close);
    insert(begin, false, open, key_now());
    insert(end, true, close, key_now());
  }
  rik_branch(n, COV_CALL, begin, false, end, true, key_now());
  rik_call_jump(call, decl);
  return n;
}

void expr_walk_args(fe_node* first) {
  for (fe_node* a = first; a; a = a->next) expr_walk(a->nature == N_PARAM_ASSOC ? a->V.param_assoc.param_value : a);
}

// A call in an expression (or a call statement): its arguments first, then its own branch.
void call_instrument(fe_node* call, bool statement) {
  if (marks(call) & M_PROCESSED) return;
  mark(call, M_PROCESSED);
  if (call->V.call.flags & CF_UNRESOLVED) {
    sourced_warning("Cannot resolve call, no call instrumented here :\n", call);
    return;
  }
  bool skip = call_skip(call);
  ++g->depth;
  expr_walk_args(call->V.call.param_association);
  --g->depth;
  if (!skip) {
    fe_node* decl = call->V.call.object;
    if (statement) {
      probe_call(call, nullptr, true);
    } else if (is_function(decl)) {
      fe_node* type = fe_named_subtype_of(call);
      if (!type) type = fe_base_type_of(call);
      if (!type) sourced_warning("Cannot resolve call, no call instrumented here :\n", call);
      else if (!limited_type(type)) probe_call(call, type, false);
    }
  }
  ++g->depth;
  expr_walk(call->V.call.following);
  --g->depth;
}

void expr_walk_as(fe_node* node, bool ops) {
  // Each node once: names of the tree may lead back to a node already met.
  if (!node || !g->walked.insert(node).second) return;
  switch (node->nature) {
    case N_ATTRIBUTE:
      expr_walk(node->V.attrib.left);
      for (fe_node* a = node->V.attrib.args; a; a = a->next) expr_walk(a);
      break;
    case N_REFERENCE: case N_ARRAY_INDEX: case N_TYPE_CONV: case N_ARRAY_SLICE: case N_DEREF:
      ++g->depth;
      expr_walk_args(node->V.call.param_association);
      expr_walk(node->V.call.selecteur);
      expr_walk(node->V.call.following);
      --g->depth;
      break;
    case N_AGGREGATE:
      for (fe_node* a = node->V.aggregate.assoc_list; a; a = a->next) expr_walk(a);
      if (node->V.aggregate.expression) {
        ada95_feature_check(node, "Extension Aggregates");
        expr_walk_as(node->V.aggregate.expression, true);
      }
      break;
    case N_ASSOC: expr_walk(node->V.assoc.expression); break;
    case N_RANGE:
      expr_walk(node->V.range.first);
      expr_walk(node->V.range.last);
      break;
    case N_QUALIFIED: expr_walk(node->V.qualified.expression); break;
    case N_ALLOC: expr_walk(node->V.alloc.expression); break;
    case N_SPGM_CALL: call_instrument(node, false); break;
    case N_ENTRY_CALL: sourced_warning("Entry call cannot appear in expression.", node); break;
    case N_OR_ELSE: case N_AND_THEN: case N_OR: case N_AND: case N_XOR: case N_NOT:
      if (ops) {
        expr_walk_args(node->V.call.param_association);
      } else if (!(marks(node) & M_PROCESSED)) {
        if (is_condition_operator(node)) decision_instrument(node, true);
        else call_instrument(node, false);
      }
      break;
    case N_IN: case N_NOT_IN: break;
    case N_MULTI_SOL: sourced_warning("Resolved too many solutions; instrumentation may be incomplete here :\n", node); break;
    case N_PARENT: expr_walk_as(node->V.parent_.expr, ops); break;
    default:
      if (node->nature >= N_OR && node->nature <= N_NOT_IN) call_instrument(node, false);
      break;
  }
}

long branch_table_find(fe_node* node) {
  for (auto it = g->branch_table.rbegin(); it != g->branch_table.rend(); ++it)
    if (it->first == node) return it->second;
  return -2;
}

void instrument_exit(fe_node* s) {
  fe_node* loop = s->V.exit.boucle_avortee;
  if (!loop) {
    sourced_warning("Exit statement cannot appear outside of a loop, here :\n", s);
    return;
  }
  if (s->V.exit.condition) {
    ++g->vg;
    decision_instrument_auto(s->V.exit.condition);
    // The block after EXIT WHEN runs to the last statement before the next EXIT WHEN.
    fe_node* last = s;
    for (fe_node* n = s->next; n; n = n->next) {
      if (n->nature == N_EXIT && n->V.exit.condition) break;
      last = n;
    }
    g->block_path.push_back("exit_when");
    --g->depth;
    ModifPos after_exit = at(s->end);
    branch_add_block(COV_BLOCK, &after_exit, true, after_exit, false, at(last->end), false);
    ++g->depth;
    g->block_path.pop_back();
  } else {
    long n = branch_table_find(loop);
    if (n == -2 && enabled(COV_BLOCK))
      msg_internal_error(tr_text("Assertion Message", "Bad BS_loop for exit at line %1").arg(s->begin.line));
    rik_shortcut(at(s->end), n);
    if (s->next) {
      warn_unreachable(s);
      rik_unreachable(at(s->end), true, key_now());
    }
    mark(s, M_NO_RETURN | M_JUMP);
  }
  for (std::size_t i = 0; i < g->loops.size(); ++i)
    if (g->loops[i] == loop) g->exit_seen[i] = true;
}

void instrument_loop(fe_node* s) {
  const char* word = s->nature == N_LOOP_WHILE ? "while" : s->nature == N_LOOP_FOR ? "for" : "loop";
  if (s->nature != N_LOOP && s->nature != N_LOOP_WHILE && s->nature != N_LOOP_FOR)
    msg_internal_error(tr_text("Assertion Message", "Incredible loop node (%1).").arg(fe_nature_name(s->nature)));
  g->block_path.push_back(word);
  if (s->nature != N_LOOP) ++g->vg;
  const v_loop& l = s->V.loop;
  if (s->nature == N_LOOP_WHILE) decision_instrument_auto(l.ident_or_expr);
  fe_node* first = l.loop_statements;
  if (enabled(COV_LOGICAL) && first) {
    ModifPos loop_kw = at(l.loop_kw);
    ModifPos loop_end = at(s->end);
    bool zero = s->nature != N_LOOP;
    long n0 = -1;
    if (zero) n0 = branch_add_block(COV_LOGICAL, nullptr, false, loop_kw, true, loop_end, false, "", "\n", "0");
    long n1 = branch_add_block(COV_LOGICAL, nullptr, false, loop_kw, true, loop_end, false, "", "\n", "1");
    long n2 = branch_add_block(COV_LOGICAL, nullptr, false, loop_kw, true, loop_end, false, "", "\n", "2+");
    int k = temp_alloc(0), j = temp_alloc(2);
    std::string before = format("\n%s(%lu) := 1;\n", "DVC_INT", (unsigned long)k);
    if (zero)
      before += format("%s%s(%lu) := %s\n%s\n", "", "DVC_BRANCH", (unsigned long)j,
                       probe_get_branch_text(COV_LOGICAL, n0).c_str(), probe_hit_text("", COV_LOGICAL, n0, "").c_str());
    insert(at(s->begin), false, before, key_now());
    std::string body = format("CASE %s(%lu) IS\nWHEN 1 => %s \n  %s(%lu) := %s\n  %s\n  %s(%lu) := 2;", "DVC_INT",
                              (unsigned long)k, zero ? probe_unhit_from_temp(COV_LOGICAL, n0, j).c_str() : "",
                              "DVC_BRANCH", (unsigned long)j, probe_get_branch_text(COV_LOGICAL, n1).c_str(),
                              probe_hit_text("", COV_LOGICAL, n1, "").c_str(), "DVC_INT", (unsigned long)k);
    body += format("%s\nWHEN 2 => %s \n  %s\n  %s(%lu) := 3;\nWHEN OTHERS => NULL ;\nEND CASE ;\n", "",
                   probe_unhit_from_temp(COV_LOGICAL, n1, j).c_str(), probe_hit_text("", COV_LOGICAL, n2, "").c_str(),
                   "DVC_INT", (unsigned long)k);
    insert(at(l.loop_kw, 3), true, "\n" + body, key_now());
    if (!S().no_cvi) {
      std::string popup = format("@-POPUP@%s:\n", "Logical blocks");
      if (zero) popup += format("  @BRANCH MARK=TB ID=%lu SUM=%d@%s@/BRANCH@\n", n0, 22, "0 loop");
      popup += format("  @BRANCH MARK=TB ID=%lu SUM=%d@%s@/BRANCH@\n  @BRANCH MARK=TB ID=%lu SUM=%d@%s@/BRANCH /POPUP@",
                      n1, 22, "1 loop", n2, 22, "2 loops or more");
      ModifPos kw_end = at(l.loop_kw, 3);
      rik_add(loop_kw, false, "@POPUP@", key_now());
      rik_add(kw_end, true, popup, key_now());
    }
    temp_release(0);
    temp_release(2);
  }
  ++g->depth;
  long body = -1;
  if (first) {
    ModifPos p = at(first->begin);
    body = branch_add_block(COV_BLOCK, &p, false, at(l.loop_kw), true, at(s->end), false);
  }
  g->branch_table.emplace_back(s, body);
  g->loops.push_back(s);
  g->exit_seen.push_back(false);
  auto [ends, jump] = walk_part(first);
  bool exited = g->exit_seen.back();
  g->loops.pop_back();
  g->exit_seen.pop_back();
  if (g->branch_table.empty() || g->branch_table.back().first != s) internal("Unbalanced BSInfo stack.");
  g->branch_table.pop_back();
  --g->depth;
  g->block_path.pop_back();
  if (ends) mark(s, M_NO_RETURN);
  if (jump || exited) mark(s, M_JUMP);
  if (s->nature == N_LOOP && !exited && !ends) {
    mark(s, M_ENDLESS | M_NO_RETURN);
    sourced_warning("Possible infinite loop, here :\n", s);
  }
  if (s->nature != N_LOOP && (jump || exited) && !g->pending.empty())
    g->pending.back().push_back(PendingFlow{at(s->begin), at(s->end), key_now(), std::to_string(body), false});
  seq_block_after(s);
}

void instrument_case(fe_node* s) {
  expr_walk(s->V.case_.expression);
  ++g->depth;
  g->block_path.push_back("case");
  g->block_path.push_back("when");
  std::string ids;
  bool all_end = true, any_jump = false, any = false;
  for (fe_node* w = s->V.case_.when_statements; w; w = w->next) {
    if (w->nature == N_PRAGMA) continue;
    if (w->nature != N_WHEN) internal("Case alternative neither WHEN nor PRAGMA");
    ++g->vg;
    g->block_path.back() = w->V.when.when_others ? "when_others" : "when";
    fe_node* first = w->V.when.statements;
    fe_node* last = last_of(first);
    long n = -1;
    if (first) {
      ModifPos p = at(first->begin);
      n = branch_add_block(COV_BLOCK, &p, false, at(w->begin), true, at(last->end), false);
    }
    if (n >= 0) ids += (ids.empty() ? "" : "|") + std::to_string(n);
    auto [ends, jump] = walk_part(first);
    if (ends) mark(w, M_NO_RETURN);
    if (jump) mark(w, M_JUMP);
    all_end = all_end && ends;
    any_jump = any_jump || jump;
    any = true;
  }
  g->block_path.pop_back();
  g->block_path.pop_back();
  if (any && all_end) {
    mark(s, M_NO_RETURN);
    g->flow_ends = true;
  }
  if (any_jump) {
    mark(s, M_JUMP);
    g->jump_seen = true;
  }
  g->depth += 5;
  rik_decision_ids(at(s->begin), at(s->end), ids, key_now());
  g->depth -= 5;
  --g->depth;
  seq_block_after(s);
}

void instrument_if(fe_node* s) {
  const v_if& i = s->V.if_;
  ++g->vg;
  decision_instrument_auto(i.condition);
  std::string ids;
  auto add_id = [&](long n) {
    if (n >= 0) ids += (ids.empty() ? "" : "|") + std::to_string(n);
  };
  // Where each part's region ends: before the next ELSIF, ELSE or END.
  std::vector<fe_node*> elsifs;
  for (fe_node* e = i.first_elsif; e; e = e->next) elsifs.push_back(e);
  auto region_end = [&](std::size_t part) {
    if (part < elsifs.size()) return at(elsifs[part]->begin);
    if (i.else_statements && known(i.else_kw)) return at(i.else_kw);
    return at(i.end_kw);
  };
  bool all_end = true, any_jump = false, last_then_jump = false;
  g->block_path.push_back("then");
  ModifPos then_end = at(i.then_kw, 3);
  add_id(branch_add_block(COV_BLOCK, &then_end, true, at(i.then_kw), true, region_end(0), true));
  auto [ends0, jump0] = walk_part(i.then_statements);
  g->block_path.pop_back();
  all_end = ends0;
  any_jump = jump0;
  last_then_jump = jump0;
  for (std::size_t k = 0; k < elsifs.size(); ++k) {
    fe_node* e = elsifs[k];
    ++g->vg;
    decision_instrument_auto(e->V.elsif.condition);
    g->block_path.push_back("elsif");
    g->block_path.push_back("then");
    ModifPos p = at(e->V.elsif.then_kw, 3);
    add_id(branch_add_block(COV_BLOCK, &p, true, at(e->begin), true, region_end(k + 1), true));
    auto [ends, jump] = walk_part(e->V.elsif.then_statements);
    g->block_path.pop_back();
    g->block_path.pop_back();
    all_end = all_end && ends;
    any_jump = any_jump || jump;
    last_then_jump = jump;
  }
  if (i.else_statements) {
    g->block_path.push_back("else");
    ModifPos p = at(i.else_kw, 3);
    add_id(branch_add_block(COV_BLOCK, &p, true, at(i.else_kw), true, at(i.end_kw), true, "", ""));
    auto [ends, jump] = walk_part(i.else_statements);
    g->block_path.pop_back();
    all_end = all_end && ends;
    any_jump = any_jump || jump;
  } else {
    all_end = false;
    if (enabled(COV_IMPLICIT)) {
      g->block_path.push_back("else");
      ModifPos p = at(i.end_kw);
      long n = branch_add_block(COV_IMPLICIT, &p, false, at(s->begin), true, at(s->end), false, "ELSE", "\n");
      g->block_path.pop_back();
      add_id(n);
      if (n >= 0 && !S().no_cvi) {
        ModifPos anchor = elsifs.empty() ? at(s->begin) : at(elsifs.back()->begin);
        ModifPos anchor_end = elsifs.empty() ? at(s->begin, 1) : at(elsifs.back()->begin, 4);
        rik_add(anchor, false, "@POPUP@", key_now());
        rik_add(anchor_end, true,
                format("@-POPUP BRANCH MARK=TB ID=%lu SUM=%d@%s@/BRANCH /POPUP@", n, 21, "implicit else"), key_now());
      }
    }
  }
  if (all_end) {
    mark(s, M_NO_RETURN);
    g->flow_ends = true;
  }
  if (any_jump) {
    mark(s, M_JUMP);
    g->jump_seen = true;
  }
  if (!i.else_statements && last_then_jump && !g->pending.empty()) {
    g->pending.back().push_back(PendingFlow{at(s->begin), at(s->end), key_now() - 1, ids, true});
  } else {
    ++g->depth;
    rik_decision_ids(at(s->begin), at(s->end), ids, key_now());
    --g->depth;
  }
  seq_block_after(s);
}

void instrument_label(fe_node* s) {
  g->flow_ends = false;
  g->jump_seen = false;
  fe_node* last = last_of(s);
  g->block_path.push_back("label");
  ModifPos p = at(s->end);
  branch_add_block(COV_BLOCK, &p, true, at(s->begin), true, at(last->end), false);
  g->block_path.pop_back();
}

void instrument_goto(fe_node* s) {
  if (s->next && s->next->nature != N_LABEL) warn_unreachable(s);
  g->jump_seen = true;
  mark(s, M_JUMP);
}

long handler_or_unit_branch() {
  for (auto it = g->branch_table.rbegin(); it != g->branch_table.rend(); ++it)
    if (it->first->nature == N_WHEN_EXCEPTION || it->first->nature == N_SPGM_BODY ||
        it->first->nature == N_PKG_BODY || it->first->nature == N_TASK_BODY || it->first->nature == N_ENTRY_BODY)
      return it->second;
  return -1;
}

void instrument_raise(fe_node* s) {
  fe_node* handler = s->V.raise.exception_handler;
  if (!handler) {
    insert_dump_call(at(s->begin), false, key_now());
    ModifPos p = at(s->begin);
    branch_add_proc(COV_RET, FDC_TERM, &p, false, at(s->begin), true, at(s->end), false);
    rik_shortcut(at(s->end), handler_or_unit_branch());
  } else {
    // A local handler is registered after the statements it covers: its number comes later.
    long n = branch_table_find(handler);
    if (n == -2) g->raise_shortcuts.emplace_back(handler, at(s->end));
    else rik_shortcut(at(s->end), n);
  }
  g->flow_ends = true;
  mark(s, M_NO_RETURN | M_JUMP);
  if (s->next) rik_unreachable(at(s->end), true, key_now());
}

std::string type_text(fe_node* type_mark) {
  if (!type_mark) return {};
  return excerpt(type_mark->begin.offset, type_mark->end.offset);
}

void instrument_return(fe_node* s) {
  ++g->depth;
  expr_walk(s->V.return_.expression);
  --g->depth;
  fe_node* unit = current_unit();
  if (!unit) internal("cannot retrieve current unit.");
  if (unit->nature == N_SPGM_BODY) {
    fe_node* spec = unit->V.spgm_body.specif;
    bool function = spec && (spec->V.spgm_spec.flags & SF_FUNCTION);
    if (function) {
      fe_node* e = s->V.return_.expression;
      if (!e) {
        msg_error(tr_text("User Error", "Return without expression near line %1").arg(s->begin.line));
      } else if (enabled(COV_RET)) {
        long n = branch_add_proc(COV_RET, FDC_RETURN, nullptr, false, at(s->begin), true, at(s->end), false, false);
        ModifPos after_kw = at(s->begin, 5);
        ModifPos closing = at(s->end);
        insert(after_kw, true, format("\n%s(\n", "LHIT"), key_now());
        std::string tail;
        switch (S().generation) {
          case GEN_INLINE: tail = format("\n,%lu )", n); break;
          case GEN_COUNT: tail = format("\n,%s.%s(%lu)%s )", g->trace.c_str(), "TP", n, access_attr()); break;
          default: tail = format("\n,%s%s, %s.%s, %lu )", g->trace.c_str(), access_attr(), runtime(), "RET", n); break;
        }
        insert(closing, false, tail, key_now());
        if (!g->return_functions.empty()) g->return_functions.back().first = true;
        if (unit_dumps(unit)) {
          insert(after_kw, true, format("\n%s(\n", "LDUMP"), key_now() + 1);
          insert(closing, false, "\n )", key_now() + 1);
          if (!g->return_functions.empty()) g->return_functions.back().second = true;
        }
      } else if (unit_dumps(unit)) {
        insert(at(s->begin, 5), true, format("\n%s(\n", "LDUMP"), key_now());
        insert(at(s->end), false, "\n )", key_now());
        if (!g->return_functions.empty()) g->return_functions.back().second = true;
      }
    } else {
      insert_dump_call(at(s->begin), false, key_now());
      ModifPos p = at(s->begin);
      branch_add_proc(COV_RET, FDC_RETURN, &p, false, at(s->begin), true, at(s->end), false);
    }
    g->flow_ends = true;
    g->jump_seen = true;
    mark(s, M_NO_RETURN | M_JUMP);
    rik_shortcut(at(s->end), handler_or_unit_branch());
  } else if (unit->nature == N_PKG_BODY) {
    sourced_warning("Possible bad location for return, here :\n", s);
  } else {
    g->jump_seen = true;
    mark(s, M_JUMP);
  }
  if (s->next) rik_unreachable(at(s->end), true, key_now());
}

// The END keyword of a unit, whose descriptor may give the last character of "END name;".
FePos end_keyword(const FePos& end_kw) {
  if (!known(end_kw)) return FePos{};
  long at_offset = end_kw.offset + 1;
  for (int words = 0; words < 16; ++words) {
    auto [word, start] = previous_word(at_offset);
    if (start < 0) break;
    if (word == "end") return pos_of_offset(start);
    at_offset = start;
  }
  return FePos{};
}

// Declares the injected test procedure in a unit named by -INJECT.
void inject_test_procedure(fe_node* unit, ModifPos p, bool separate) {
  if (!(marks(unit) & M_INJECT)) return;
  insert(p, false, format("\nPROCEDURE %s %s;\n", S().inject_name.c_str(), separate ? "IS SEPARATE" : ""), key_now());
}

// Where the EXCEPTION keyword in front of a handler list stands.
FePos exception_keyword(fe_node* first) {
  if (!first || first->nature != N_WHEN_EXCEPTION) return FePos{};
  if (known(first->V.when_exception.pos_exception)) return first->V.when_exception.pos_exception;
  auto [word, start] = previous_word(first->begin.offset);
  return word == "exception" ? pos_of_offset(start) : FePos{};
}

void instrument_exception_handlers(fe_node* first, const FePos& end_kw, bool in_block) {
  if (S().no_exception) return;
  fe_node* unit = current_unit();
  g->block_path.push_back("exception");
  g->depth += 2;
  bool has_others = false, all_end = first != nullptr, any_jump = false, any_branch = false;
  bool saved_handlers = g->in_handlers;
  g->in_handlers = true;
  for (fe_node* h = first; h; h = h->next) {
    if (h->nature != N_WHEN_EXCEPTION) continue;
    ++g->vg;
    bool others = h->V.when_exception.when_others != 0;
    has_others = has_others || others;
    g->block_path.push_back(others ? "when_others" : "when");
    fe_node* stmts = h->V.when_exception.statements;
    fe_node* last = last_of(stmts);
    if (!stmts) sourced_warning("When without statements resolved here :\n", h);
    long n = -1;
    if (stmts) {
      ModifPos p = at(stmts->begin);
      n = branch_add_block(COV_BLOCK, &p, false, at(h->begin), true, at(last->end), false);
    }
    any_branch = any_branch || n >= 0;
    for (auto it = g->raise_shortcuts.begin(); it != g->raise_shortcuts.end();) {
      if (it->first != h) {
        ++it;
        continue;
      }
      rik_shortcut(it->second, n);
      it = g->raise_shortcuts.erase(it);
    }
    g->branch_table.emplace_back(h, n);
    auto [ends, jump] = walk_part(stmts);
    g->branch_table.pop_back();
    g->block_path.pop_back();
    if (!ends && !in_block && last) {
      g->block_path.push_back("");
      ModifPos p = at(last->end);
      branch_add_proc(COV_RET, FDC_TERM, &p, true, at(last->begin), true, at(last->end), false);
      g->block_path.pop_back();
      insert_dump_call(at(last->end), true, key_now() - 1);
    }
    all_end = all_end && ends;
    any_jump = any_jump || jump;
  }
  g->in_handlers = saved_handlers;
  FePos exception_kw = exception_keyword(first);
  if (any_branch && known(exception_kw)) rik_branch_no(at(exception_kw), false, at(exception_kw, 8), true, key_now());
  FePos end_word = end_keyword(end_kw);
  if (!in_block && !has_others && unit_dumps(unit) && known(end_word)) {
    insert(at(end_word), false,
           format("%sWHEN OTHERS =>", first ? "" : "EXCEPTION\n") + "\n" + dump_text() + "\n" + "RAISE;\n",
           key_now());
  }
  g->depth -= 2;
  g->block_path.pop_back();
  if (all_end && (has_others || in_block)) g->flow_ends = true;
  if (any_jump) g->jump_seen = true;
}

// ---- declarations ----

// Record components: their default values, and the components of each variant.
void instr_record_components(fe_node* first) {
  for (fe_node* c = first; c; c = c->next) {
    if (c->nature == N_OBJECT) {
      expr_walk(c->V.object.expression);
    } else if (c->nature == N_DISCRIM_CASE) {
      for (fe_node* v = c->V.discrim_case.variant_list; v; v = v->next)
        if (v->nature == N_VARIANT) instr_record_components(v->V.variant.field_list);
    }
  }
}

void instr_subtype_constraint(fe_node* subtype) {
  if (subtype && subtype->nature == N_SUBTYPE)
    for (fe_node* c = subtype->V.subtype.constraint; c; c = c->next) expr_walk(c);
}

// A type declaration: the expressions it elaborates (component defaults, index ranges,
// constraints), and the Ada 95 features it uses. Discriminant defaults, which a partial
// and a full view repeat, are left as written so that the two stay conformant.
void instr_type(fe_node* t) {
  switch (type_nature(t)) {
    case TN_MODULAR: ada95_feature_check(t, "Modular Type"); break;
    case TN_UNCONSTR_ARRAY: instr_subtype_constraint(t->V.type.p12.node); break;
    case TN_CONSTR_ARRAY:
      instr_subtype_constraint(t->V.type.p12.node);
      for (fe_node* i = t->V.type.p13.node; i; i = i->next) {
        if (i->nature == N_RANGE) expr_walk(i);
        else if (i->nature == N_SUBTYPE) instr_subtype_constraint(i);
      }
      break;
    case TN_RECORD:
      if (t->V.type.tagged) ada95_feature_check(t, "Tagged Record");
      instr_record_components(t->V.type.p12.node);
      break;
    case TN_ACCESS_SUBPRG: ada95_feature_check(t, "Access to subprogram"); break;
    case TN_TAG_EXTENDED:
      ada95_feature_check(t, "Record Extension");
      instr_record_components(t->V.type.p15.node);
      break;
    default: break;
  }
}

// ---- select, accept and call statements ----

// Statements of one part of a select, walked in their own pending-flow list.
std::pair<bool, bool> walk_select_part(fe_node* list) {
  return walk_part(list);
}

void instrument_accept(fe_node* s);

// The branch of a terminate alternative: the hit function guards it (or joins its guard).
long terminate_branch(fe_node* t, const FePos& when_kw, const FePos& arrow, ModifPos region_begin) {
  if (!enabled(COV_BLOCK)) return -1;
  fdc_open_on_first_branch();
  g->any_branch = true;
  long n = fdc_write_block(g->fdc, FDC_SIMPLE, alpha_intern(record_name()), block_path_text(), region_begin.line, t->end.line);
  g->types_used |= COV_BLOCK;
  unit_mark_instrumented();
  const char* R = runtime();
  const char* W = S().generation == GEN_INLINE ? "INLINE_" : S().generation == GEN_COUNT ? "COUNT_" : "FLOW_";
  bool flow = S().generation == GEN_FLOW;
  // The runtime's hit function (the Boolean form of the hit procedure).
  std::string hit = format("%s.%s%s", R, W, "HIT");
  if (known(when_kw) && known(arrow)) {
    insert(at(when_kw, 3), true, format("\n%s(\n", hit.c_str()), key_now());
    insert(at(arrow), false,
           flow ? format("\n,%s%s, %s.%s, %lu )\n", g->trace.c_str(), access_attr(), R, "BLOCK", n)
                : format("\n,%s.%s(%lu)%s )\n", g->trace.c_str(), "TB", n, access_attr()),
           key_now());
  } else {
    insert(at(t->begin), false,
           flow ? format("\nWHEN %s( %s%s, %s.%s, %lu ) =>\n", hit.c_str(), g->trace.c_str(), access_attr(), R, "BLOCK", n)
                : format("\nWHEN %s( %s.%s(%lu)%s ) =>\n", hit.c_str(), g->trace.c_str(), "TB", n, access_attr()),
           key_now());
  }
  rik_branch(n, COV_BLOCK, at(t->begin), false, at(t->end), true, key_now());
  return n;
}

// One alternative of a selective accept: its branch after the accept or delay that opens it.
long select_alternative(fe_node* first, ModifPos probe_at, ModifPos end, const FePos& when_kw, const FePos& arrow,
                        bool* terminate_seen, bool* ends, bool* jump) {
  fe_node* s = first;
  while (s && (s->nature == N_PRAGMA || s->nature == N_LABEL)) s = s->next;
  if (!s) return -1;
  long n = -1;
  switch (s->nature) {
    case N_ENTRY_ACCEPT: case N_DELAY: {
      ModifPos after = at(s->end);
      n = branch_add_block(COV_BLOCK, &after, true, probe_at, false, end, true);
      g->branch_table.emplace_back(s, n);
      if (s->nature == N_ENTRY_ACCEPT) instrument_accept(s);
      g->branch_table.pop_back();
      std::tie(*ends, *jump) = walk_select_part(s->next);
      break;
    }
    case N_TERMINATE:
      if (*terminate_seen) sourced_warning("Only one terminate alternative is allowed in a select statement, here :\n", s);
      *terminate_seen = true;
      n = terminate_branch(s, when_kw, arrow, probe_at);
      break;
    default:
      msg_internal_error(tr_text("Assertion Message", "Unexpected alternative statement %1.", "%1 is a node type name")
                             .arg(fe_nature_name(s->nature)));
  }
  return n;
}

// The end of a select: its decision (or a pending flow when a part jumps) and the block after it.
void select_end(fe_node* s, const std::string& ids, bool jump) {
  if (jump) {
    mark(s, M_JUMP);
    g->jump_seen = true;
    if (!g->pending.empty()) g->pending.back().push_back(PendingFlow{at(s->begin), at(s->end), key_now() - 1, ids, true});
  } else {
    rik_decision_ids(at(s->begin), at(s->end), ids, key_now());
  }
  seq_block_after(s);
}

void add_id(std::string& ids, long n) {
  if (n >= 0) ids += (ids.empty() ? "" : "|") + std::to_string(n);
}

void instrument_select(fe_node* s) {
  const v_select& v = s->V.select;
  ++g->depth;
  g->block_path.push_back("select");
  std::vector<fe_node*> ors;
  for (fe_node* o = v.or_select; o; o = o->next) ors.push_back(o);
  auto part_end = [&](std::size_t k) {
    if (k < ors.size()) return at(ors[k]->V.or_select.or_kw);
    return v.else_statements && known(v.else_kw) ? at(v.else_kw) : at(v.end_kw);
  };
  std::string ids;
  bool terminate_seen = false, any_jump = false, all_end = true;
  bool ends = false, jump = false;
  ModifPos probe_at = v.guard_condition && known(v.rs_kw) ? at(v.rs_kw, 1) : at(s->begin, 5);
  if (v.guard_condition) decision_instrument_auto(v.guard_condition);
  add_id(ids, select_alternative(v.alternative, probe_at, part_end(0), v.when_kw, v.rs_kw, &terminate_seen, &ends, &jump));
  all_end = all_end && ends;
  any_jump = any_jump || jump;
  for (std::size_t k = 0; k < ors.size(); ++k) {
    const v_or_select& o = ors[k]->V.or_select;
    ++g->vg;
    ends = jump = false;
    ModifPos p = o.guard_condition && known(o.rs_kw) ? at(o.rs_kw, 1) : at(o.or_kw, 1);
    if (o.guard_condition) decision_instrument_auto(o.guard_condition);
    g->block_path.push_back("or");
    add_id(ids, select_alternative(o.alternative, p, part_end(k + 1), o.when_kw, o.rs_kw, &terminate_seen, &ends, &jump));
    g->block_path.pop_back();
    all_end = all_end && ends;
    any_jump = any_jump || jump;
  }
  if (v.else_statements) {
    ++g->vg;
    if (terminate_seen) sourced_warning("Else alternative not allowed with delay or terminate alternative, here :\n", v.else_statements);
    g->block_path.push_back("else");
    ModifPos p = at(v.else_kw, 3);
    add_id(ids, branch_add_block(COV_BLOCK, &p, true, p, false, at(v.end_kw), true));
    std::tie(ends, jump) = walk_select_part(v.else_statements);
    g->block_path.pop_back();
    all_end = all_end && ends;
    any_jump = any_jump || jump;
  }
  g->block_path.pop_back();
  select_end(s, ids, any_jump);
  --g->depth;
}

// Conditional and timed entry calls: the call's part and the else (or delay) part.
void instrument_call_select(fe_node* s) {
  bool timed = s->nature == N_TIMED_SELECT;
  fe_node* call_part = timed ? s->V.timed_select.alternative : s->V.select.alternative;
  fe_node* other = timed ? s->V.timed_select.or_select : s->V.select.else_statements;
  FePos other_kw = timed ? s->V.timed_select.or_kw : s->V.select.else_kw;
  FePos end_kw = timed ? s->V.timed_select.end_kw : s->V.select.end_kw;
  ++g->vg;
  g->depth += 2;
  g->block_path.push_back("select");
  std::string ids;
  ModifPos after_select = at(s->begin, 5);
  ModifPos after_call = call_part ? at(call_part->end) : after_select;
  add_id(ids, branch_add_block(COV_BLOCK, &after_call, true, after_select, false, at(other_kw), true));
  auto [ends1, jump1] = walk_select_part(call_part);
  g->block_path.push_back(timed ? "or" : "else");
  ModifPos after_other = timed ? at(other_kw, 1) : at(other_kw, 3);
  fe_node* rest = other;
  ModifPos probe = after_other;
  if (timed && other && other->nature == N_DELAY) {
    probe = at(other->end);
    rest = other->next;
  }
  add_id(ids, branch_add_block(COV_BLOCK, &probe, true, after_other, false, at(end_kw), true));
  auto [ends2, jump2] = walk_select_part(rest);
  g->block_path.pop_back();
  g->block_path.pop_back();
  if (ends1 && ends2) {
    mark(s, M_NO_RETURN);
    g->flow_ends = true;
  }
  select_end(s, ids, jump1 || jump2);
  g->depth -= 2;
}

// Asynchronous select: the triggering and abortable parts, and with -BLOCK=ATC whether
// and when control was transferred.
void instrument_async_select(fe_node* s) {
  ada95_feature_check(s, "Asynchronous Select");
  const v_async_select& v = s->V.async_select;
  g->vg += 2;
  ++g->depth;
  bool saved_ends = g->flow_ends, saved_jump = g->jump_seen;
  g->block_path.push_back("select");
  fe_node* trigger = v.alternative;
  ModifPos after_select = at(s->begin, 5);
  ModifPos after_trigger = trigger ? at(trigger->end) : after_select;
  ModifPos after_abort = at(v.abort_kw, 4);
  bool atc = enabled(COV_ATC) && !g->temps.empty();
  int b = 0, r = 0;
  if (atc) {
    fdc_open_on_first_branch();
    g->any_branch = true;
    long f = -1;
    for (const char* word : {"Never", "Occur", "Immediatly"}) {
      long n = fdc_write_block(g->fdc, FDC_ATC, alpha_intern(record_name()), block_path_text() + "/" + word,
                               s->begin.line, after_select.line);
      if (f < 0) f = n;
      unit_mark_instrumented();
    }
    g->types_used |= COV_ATC;
    rik_add(at(s->begin), false, "@POPUP@", 1);
    rik_add(after_select, true,
            format("@-POPUP@%s:\n @BRANCH MARK=TB ID=%lu SUM=%d@%s@/BRANCH@\n @BRANCH MARK=TB ID=%lu SUM=%d@%s@/BRANCH@\n "
                   "@BRANCH MARK=TB ID=%lu SUM=%d@%s@/BRANCH@\n@/POPUP@",
                   "Asynchronous transfer control blocks", f, 23, "Control never transfered", f + 1, 23,
                   "Control transfered", f + 2, 23, "Control immedialty transfered"),
            1);
    b = temp_alloc(1);
    r = temp_alloc(2);
    insert(at(s->begin), false, format("\n%s(%d) := %s;\n%s(%d) := %s;\n", "DVC_BOOL", b, "TRUE", "DVC_BRANCH", r, "0"),
           key_now());
    insert(after_trigger, true,
           format("\nIF %s(%d) THEN\n%s\nELSE\n%s\n%s\nEND IF;\n", "DVC_BOOL", b, probe_hit_text("", COV_ATC, f + 2, "").c_str(),
                  probe_unhit_from_temp(COV_ATC, f, r).c_str(), probe_hit_text("", COV_ATC, f + 1, "").c_str()),
           key_now() - 1);
    insert(after_abort, true,
           format("\n%s(%d) := %s;\n%s(%d) := %s\n%s\n", "DVC_BOOL", b, "FALSE", "DVC_BRANCH", r,
                  probe_get_branch_text(COV_ATC, f).c_str(), probe_hit_text("", COV_ATC, f, "").c_str()),
           key_now() - 1);
  }
  std::string ids;
  add_id(ids, branch_add_block(COV_BLOCK, &after_trigger, true, after_select, false, at(v.then_kw), true));
  auto [ends1, jump1] = walk_select_part(trigger);
  g->block_path.push_back("then_abort");
  add_id(ids, branch_add_block(COV_BLOCK, &after_abort, true, after_abort, false, at(v.end_kw), true));
  auto [ends2, jump2] = walk_select_part(v.then_abort_statements);
  g->block_path.pop_back();
  g->block_path.pop_back();
  --g->depth;
  g->flow_ends = saved_ends;
  g->jump_seen = saved_jump;
  if (ends1 && ends2) {
    mark(s, M_NO_RETURN);
    g->flow_ends = true;
  }
  if (atc) {
    temp_release(1);
    temp_release(2);
  }
  select_end(s, ids, jump1 || jump2);
}

// An accept: the branch of its do part (one is added when it has none), linked to its entry.
void instrument_accept(fe_node* s) {
  const v_entry_accept& v = s->V.entry_accept;
  if (!v.entry_decl || v.entry_decl->nature != N_ENTRY_DECLARATION)
    msg_internal_error(tr_text("Internal Error", "Accept without entry declaration link, line %1",
                               "Accept is an ada statement name, %1 is a line number")
                           .arg(s->begin.line));
  g->block_path.push_back("accept");
  if (v.statements) {
    FePos first_exception = exception_keyword(v.exceptions);
    ModifPos before_first = at(v.statements->begin);
    long n = branch_add_block(COV_BLOCK, &before_first, false, at(s->begin), true,
                              known(first_exception) ? at(first_exception) : at(s->end), known(first_exception));
    g->branch_table.emplace_back(s, n);
    walk_part(v.statements);
    g->branch_table.pop_back();
    if (v.exceptions && v.sig) instrument_exception_handlers(v.exceptions, v.sig->end_kw, true);
  } else if (enabled(COV_BLOCK)) {
    fdc_open_on_first_branch();
    g->any_branch = true;
    long n = fdc_write_block(g->fdc, FDC_SIMPLE, alpha_intern(record_name()), block_path_text(), s->begin.line, s->end.line);
    g->types_used |= COV_BLOCK;
    unit_mark_instrumented();
    insert(at(s->end), false, probe_hit_text(" DO", COV_BLOCK, n, " END\n"), key_now());
    rik_branch(n, COV_BLOCK, at(s->begin), false, at(s->end), true, key_now());
  }
  std::string name = signature_text(v.sig);
  if (!name.empty() && known(v.sig->begin_name)) {
    rik_link(at(v.sig->begin_name), false, name, "");
    rik_jump(at(v.sig->begin_name), at(v.sig->end_name), name, "-S");
  }
  g->block_path.pop_back();
}

// ---- parameter defaults ----

// One parameter's default expression, walked in parameter mode.
void instrument_param_spec(fe_node* p) {
  if (p->nature != N_PARAM_SPEC) internal("Bad nature in parameter specification instrumentation.");
  g->param_mode = true;
  if (g->recording) g->recording->params.emplace_back();
  g->replay_next = 0;
  ++g->depth;
  expr_walk(p->V.param_spec.default_value);
  --g->depth;
  g->param_mode = false;
  ++g->replay_param;
}

// The default expressions of a profile: recorded for its body when `spec` is
// given, replayed from a declaration's recording when `replay` is, else
// instrumented as they stand (a body that is its own declaration).
void instr_profile(fe_node* first, const fe_node* spec, const DefaultRecording* replay) {
  DefaultRecording* saved_recording = g->recording;
  const DefaultRecording* saved_replay = g->replay;
  std::size_t saved_param = g->replay_param, saved_next = g->replay_next;
  g->recording = nullptr;
  if (spec) {
    DefaultRecording& r = g_recordings[spec];
    r = DefaultRecording{};
    r.file = g->source_path;
    r.mask = g->masks.back();
    g->recording = &r;
  }
  g->replay = replay;
  g->replay_param = 0;
  // The body decides what to probe as its declaration did.
  if (replay) g->masks.push_back(replay->mask);
  for (fe_node* p = first; p; p = p->next)
    if (p->nature == N_PARAM_SPEC) instrument_param_spec(p);
  if (replay) g->masks.pop_back();
  g->recording = saved_recording;
  g->replay = saved_replay;
  g->replay_param = saved_param;
  g->replay_next = saved_next;
}

// ---- generic formal parts ----

bool has_constraint(const fe_node* subtype) {
  return subtype && subtype->nature == N_SUBTYPE && subtype->V.subtype.constraint;
}

void instr_generic_type(fe_node* t) {
  switch (type_nature(t)) {
    case TN_G_ARRAY:
      // A constrained component subtype is legal Ada: told, and the walk goes on.
      if (has_constraint(t->V.type.p12.node))
        sourced_warning("Seen unexpected constraint on subtype of generic array, here :", t);
      break;
    case TN_G_ACCESS:
      if (has_constraint(t->V.type.p12.node))
        msg_warning(tr_text("User Warning", "Subtype constraint for generic access type not yet supported (line %1)",
                            "%1 is a line number")
                        .arg(t->begin.line));
      break;
    case TN_G_ACCESS_SPGM:
      for (fe_node* p = t->V.type.p12.node; p; p = p->next)
        if (p->nature == N_PARAM_SPEC) instrument_param_spec(p);
      break;
    default: break;
  }
}

// A generic formal part: the defaults of formal objects, formal subprograms'
// parameters and the actuals of formal packages. Of a library unit, the part
// sees the data package (through the unit's context clause) but nothing
// declared inside the unit: its probes name the data package's trace, and
// its calls' drill functions go to the library drill package.
void instr_generic_formals(fe_node* first) {
  if (!first) return;
  bool saved_mode = g->formal_mode;
  std::string saved_trace = g->trace;
  DefaultRecording* saved_recording = g->recording;
  g->recording = nullptr;
  g->formal_mode = true;
  if (g->units.size() == 1) g->trace = data_package_name(g->source_path) + ".TRACES";
  for (fe_node* f = first; f; f = f->next) {
    switch (f->nature) {
      case N_PARAM_SPEC: instrument_param_spec(f); break;
      case N_GENERIC_OBJECT: expr_walk(f->V.generic_object.expression); break;
      case N_GENERIC_TYPE: instr_generic_type(f); break;
      case N_GENERIC_SUBROUTINE_PARAM:
        for (fe_node* p = f->V.spgm_spec.formal_parameters; p; p = p->next)
          if (p->nature == N_PARAM_SPEC) instrument_param_spec(p);
        break;
      case N_GENERIC_PACKAGE_PARAM:
        for (fe_node* a = f->V.generic_package_param.list_assoc_param_generic; a; a = a->next) {
          fe_node* v = a->nature == N_PARAM_ASSOC ? a->V.param_assoc.param_value
                       : a->nature == N_ASSOC     ? a->V.assoc.expression
                                                  : a;
          if (v && (v->nature < N_GENERIC_OBJECT || v->nature > N_GENERIC_PACKAGE_PARAM)) expr_walk(v);
        }
        break;
      case N_USE: break;
      case N_USE_TYPE: ada95_feature_check(f, "Use Type"); break;
      default:
        msg_internal_error(tr_text("Assertion Message", "Unhandled generic parameter (%1) line %2\n",
                                   "%1 is a node type name, %2 a line number")
                               .arg(fe_nature_name(f->nature))
                               .arg(f->begin.line));
    }
  }
  g->formal_mode = saved_mode;
  g->trace = saved_trace;
  g->recording = saved_recording;
}

// ---- the walk ----

void instr_list(fe_node* first) {
  for (fe_node* n = first; n; n = n->next) {
    instr_node(n);
    if (marks(n) & M_NO_RETURN) {
      warn_unreachable(n);
      g->flow_ends = true;
    }
    if (marks(n) & M_JUMP) g->jump_seen = true;
  }
}

void instr_declarations(fe_node* list) {
  ++g->depth;
  pending_flow_open();
  bool ends = g->flow_ends, jump = g->jump_seen;
  instr_list(list);
  g->flow_ends = ends;
  g->jump_seen = jump;
  pending_flow_merge();
  --g->depth;
}

void instr_node(fe_node* node) {
  switch (node->nature) {
    case N_LEXICAL: sourced_warning("Due to incomplete resolution; instrumentation may be incomplete here :\n", node); break;
    case N_LABEL: instrument_label(node); break;
    case N_IF: instrument_if(node); break;
    case N_CASE: instrument_case(node); break;
    case N_LOOP: case N_LOOP_WHILE: case N_LOOP_FOR: instrument_loop(node); break;
    case N_EXIT: instrument_exit(node); break;
    case N_GOTO: instrument_goto(node); break;
    case N_RETURN: instrument_return(node); break;
    case N_RAISE: instrument_raise(node); break;
    case N_ASSIGN:
      expr_walk(node->V.assign.variable);
      expr_walk(node->V.assign.expression);
      break;
    case N_SPGM_CALL: case N_ENTRY_CALL: call_instrument(node, true); break;
    case N_SELECT: instrument_select(node); break;
    case N_COND_SELECT: case N_TIMED_SELECT: instrument_call_select(node); break;
    case N_ASYNC_SELECT: instrument_async_select(node); break;
    case N_ENTRY_ACCEPT:
      instrument_accept(node);
      seq_block_after(node);
      break;
    case N_DELAY: expr_walk(node->V.delay.expression); break;
    case N_PRAGMA:
      // A preelaborated unit cannot depend on the data package, which has elaboration code.
      if (!S().init_unsupported && node->name && str_dup_upper(fe_name_text(node->name)) == "PREELABORATE") {
        sourced_warning("Option -INIT_UNSUPPORTED should be used to not comment the pragma Preelaborate, here: \n", node);
        insert(at(node->begin), false, "--COVERAGE: ", key_now());
      }
      break;
    case N_OBJECT: expr_walk(node->V.object.expression); break;
    case N_TYPE: instr_type(node); break;
    case N_SUBTYPE: instr_subtype_constraint(node); break;
    case N_BLOCK: case N_SPGM_BODY: case N_PKG_BODY: case N_PKG_SPEC: case N_GEN_PKG: case N_GEN_SPGM:
    case N_SPGM_SPEC: case N_TASK_BODY: case N_OBJECT_TASK_SPEC: case N_TYPE_TASK_SPEC: case N_PROTECTED_BODY:
    case N_OBJECT_PROTECTED_SPEC: case N_TYPE_PROTECTED_SPEC: case N_ENTRY_DECLARATION: case N_ENTRY_BODY:
    case N_GEN_PKG_INST: case N_GEN_SPGM_INST:
      instr_unit(node);
      break;
    default: break;
  }
}

// The display name of a unit as written: a subunit is prefixed by its parent.
std::string short_name(fe_node* node, t_signature* sig) {
  if (node->nature == N_BLOCK) return format("declare#%d", node->begin.line);
  if (!sig || !known(sig->begin_name)) return fe_name_text(node->name);
  std::string own = excerpt(sig->begin_name.offset, sig->end_name.offset);
  if (known(sig->separate_kw) && known(sig->separate_name_begin))
    return excerpt(sig->separate_name_begin.offset, sig->separate_name_end.offset) + "." + own;
  return own;
}

// The full display name: enclosing short names, then the own text up to IS (with the profile).
std::string full_name(fe_node* node, t_signature* sig) {
  std::string out;
  for (std::size_t i = 0; i + 1 < g->short_names.size(); ++i) out += g->short_names[i] + ".";
  if (node->nature == N_BLOCK) return out + format("declare#%d", node->begin.line);
  std::string own;
  if (sig && known(sig->begin_name)) {
    int end = known(sig->is_kw) && sig->is_kw.offset > sig->begin_name.offset ? sig->is_kw.offset - 1 : sig->end_name.offset;
    own = excerpt(sig->begin_name.offset, end);
    if (known(sig->separate_kw) && known(sig->separate_name_begin))
      own = excerpt(sig->separate_name_begin.offset, sig->separate_name_end.offset) + "." + own;
  } else {
    own = fe_name_text(node->name);
  }
  // Any depth and length: the enclosing names are not held in a fixed reserve.
  return out + own;
}


void queue_trace_renaming(fe_node* unit, ModifPos p, bool spec) {
  if (!(marks(unit) & M_COMPILATION) || !(marks(unit) & M_PROBES)) return;
  g->with_queue.emplace_back(p, spec ? "COVVARs" : "COVVAR");
}

void emit_return_functions(fe_node* body, t_signature* sig, bool lhit, bool ldump) {
  // The profile as written at the body: its type mark is text of this file.
  fe_node* spec = body->V.spgm_body.written_spec ? body->V.spgm_body.written_spec : body->V.spgm_body.specif;
  if (!spec || !known(sig->begin_kw) || (!lhit && !ldump)) return;
  fe_node* mark_node = spec->V.spgm_spec.type_return;
  std::string type = mark_node && mark_node->file == body->file ? type_text(mark_node) : std::string();
  if (type.empty()) msg_internal_error(tr_text("Assertion Message", "Cannot retrieve function return type name."));
  std::string text;
  const char* init = S().init_unsupported ? "\nDVW_COVERAGE_INIT; " : "";
  if (ldump)
    text += format("\nFUNCTION %s( v:in\n%s\n) RETURN \n%s\nIS BEGIN %s RETURN v; END;\n", "LDUMP", type.c_str(),
                   type.c_str(), dump_text().c_str());
  if (lhit) {
    const char* T = type.c_str();
    switch (S().generation) {
      case GEN_INLINE:
        text += format("\nFUNCTION %s( %s:in\n%s\n; %s:IN %s) RETURN\n%s\n IS BEGIN %s%s.%s(%s):=1;\n RETURN \n%s'(%s); END;\n",
                       "LHIT", "DVC_VL", T, "DVC_BN", "STANDARD.NATURAL", T, init, g->trace.c_str(), "TP", "DVC_BN", T,
                       "DVC_VL");
        break;
      case GEN_COUNT:
        text += format("\nFUNCTION %s( %s:in\n%s\n; %s:IN %s) RETURN\n%s\n IS BEGIN %s%s.%s%s(\n%s);\n RETURN \n%s'(%s); END;\n",
                       "LHIT", "DVC_VL", T, "DVC_BN", branch_type(), T, init, runtime(), "COUNT_", "HIT", "DVC_BN", T,
                       "DVC_VL");
        break;
      default:
        text += format("\nFUNCTION %s( %s:in\n%s\n;%s:IN %s;\n %s:IN %s.T_COVERAGE;\n %s:IN %s ) RETURN\n%s\n IS BEGIN "
                       "%s%s.%s%s( \n%s,\n%s,\n%s );\n RETURN \n%s'(%s); END;\n",
                       "LHIT", "DVC_VL", T, "DVC_LK", link_type(), "DVC_CT", runtime(), "DVC_BN", "STANDARD.NATURAL", T,
                       init, runtime(), "FLOW_", "HIT", "DVC_LK", "DVC_CT", "DVC_BN", T, "DVC_VL");
        break;
    }
  }
  insert(at(sig->begin_kw), false, text, key_now());
  if (S().ada83) g->need_system = true;
}

// Where a unit is written: its keyword (PROCEDURE, FUNCTION, PACKAGE ...) in front of its name.
ModifPos unit_start(fe_node* node, t_signature* sig) {
  if (!sig || !known(sig->begin_name)) return at(node->begin);
  auto [word, start] = previous_word(sig->begin_name.offset);
  if (word == "body") std::tie(word, start) = previous_word(start);
  for (const char* keyword : {"procedure", "function", "package", "task", "protected", "entry"})
    if (word == keyword) return at(pos_of_offset(start));
  return at(node->begin);
}

// A body's statements with its body, entry and end branches and its handlers.
enum class BodyKind { subprogram, package, task, entry };

void walk_body(fe_node* node, t_signature* sig, fe_node* statements, fe_node* handlers, BodyKind kind) {
  bool is_package = kind == BodyKind::package;
  ModifPos after_begin = at(sig->begin_kw, 4);
  FePos first_exception = exception_keyword(handlers);
  ModifPos region_end = known(first_exception) ? at(first_exception) : at(node->end);
  // The entry region of a subprogram ends after IS, that of a task or an entry body before BEGIN.
  auto add_entry = [&] {
    if (kind == BodyKind::task || kind == BodyKind::entry)
      branch_add_proc(COV_PROC, FDC_PROC, &after_begin, true, unit_start(node, sig), true, at(sig->begin_kw), true);
    else
      branch_add_proc(COV_PROC, FDC_PROC, &after_begin, true, unit_start(node, sig), true,
                      known(sig->is_kw) ? at(sig->is_kw, 1) : is_package ? at(node->begin) : at(sig->begin_kw), false);
  };
  g->block_path.push_back("");
  long body = branch_add_block(COV_BLOCK, &after_begin, true, at(sig->begin_kw), true, region_end, !known(first_exception) ? false : true);
  if (!is_package) add_entry();
  g->block_path.pop_back();
  g->branch_table.emplace_back(node, body);
  g->flow_ends = false;
  g->jump_seen = false;
  ++g->depth;
  pending_flow_open();
  instr_list(statements);
  pending_flow_merge();
  --g->depth;
  g->branch_table.pop_back();
  if (is_package) add_entry();
  fe_node* last = last_of(statements);
  if (!g->flow_ends && last) {
    fe_node* spec = node->nature == N_SPGM_BODY ? node->V.spgm_body.specif : nullptr;
    if (spec && (spec->V.spgm_spec.flags & SF_FUNCTION)) {
      sourced_warning("This function may end without a return statement, here :\n", last);
    } else {
      bool own_word = kind == BodyKind::subprogram || kind == BodyKind::entry;
      if (own_word) g->block_path.push_back("");
      ModifPos p = at(last->end);
      branch_add_proc(COV_RET, FDC_ENDPROC, &p, true, at(last->begin), true, at(last->end), false);
      if (own_word) g->block_path.pop_back();
      insert_dump_call(at(last->end), true, key_now());
    }
  }
  instrument_exception_handlers(handlers, sig->end_kw, false);
}

// The annotated-structure node of a unit with its link anchor and its jump to the other part.
void rik_unit(fe_node* node, t_signature* sig, const char* type, long vg, const char* link_suffix,
              const char* jump_suffix, bool with_branch = true) {
  ModifPos begin = node->nature == N_GEN_SPGM || node->nature == N_GEN_PKG
                       ? (sig && known(sig->generic_kw) ? at(sig->generic_kw) : unit_start(node, sig))
                       : unit_start(node, sig);
  rik_node(g->short_names.back(), type, vg, begin, at(node->end), key_now(), with_branch);
  std::string sig_text = signature_text(sig);
  if (!sig || !known(sig->begin_name) || sig_text.empty()) return;
  if (link_suffix) rik_link(at(sig->begin_name), false, sig_text, link_suffix);
  if (jump_suffix) rik_jump(at(sig->begin_name), at(sig->end_name), sig_text, jump_suffix);
}

// Where the context clauses of a compilation unit begin.
FePos with_keyword(t_signature* sig) {
  return known(sig->with_kw) ? sig->with_kw
         : known(sig->separate_kw) ? sig->separate_kw
         : known(sig->private_kw) ? sig->private_kw
         : sig->generic_kw;
}
ModifPos with_location(fe_node* node, t_signature* sig) {
  FePos where = with_keyword(sig);
  return known(where) ? at(where) : unit_start(node, sig);
}

// The library drill package of a closed compilation unit, in front of it (and
// of its context clauses, whose text it repeats so that it sees the same
// units), and the unit's WITH of it; the bodies of its explicit functions
// follow the unit.
void root_drill_package_write(fe_node* node, t_signature* sig) {
  const char* R = runtime();
  std::string P = data_package_name(g->source_path);
  std::string S = root_drill_package();
  std::string context;
  if (known(sig->with_kw)) {
    FePos end = known(sig->separate_kw) ? sig->separate_kw
                : known(sig->private_kw) ? sig->private_kw
                : known(sig->generic_kw) ? sig->generic_kw
                                         : FePos{};
    long stop = known(end) ? end.offset : [&] {
      ModifPos u = unit_start(node, sig);
      return g->line_starts[u.line - 1] + static_cast<long>(u.column) - 1;
    }();
    if (stop > sig->with_kw.offset) context = g->source_text.substr(sig->with_kw.offset, stop - sig->with_kw.offset);
  }
  std::string text = format("WITH %s; WITH %s; WITH\n%s;\n", "SYSTEM", R, P.c_str());
  text += format("\n%s%s\nPACKAGE %s%s IS\n", "", context.c_str(), S.c_str(), "");
  text += format("\n%s : %s.%s RENAMES\n%s.%s;", "COVVAR", R, "T_LINK", P.c_str(), "TRACES");
  std::string bodies;
  for (const RootDrill& d : g->root_drills) {
    if (d.explicit_function) {
      text += "\nFUNCTION " + drill_profile(d.number, d.type_name) + ";\n";
      bodies += "FUNCTION " + drill_profile(d.number, d.type_name) + " IS\nBEGIN " + drill_statements();
    } else {
      text += format("\nFUNCTION %s%ld is new %s.%sHITCALL(\n%s);\n", "AP", d.number, R, hitcall_word(),
                     d.type_name.c_str());
    }
  }
  text += format("END %s%s;\n", S.c_str(), "") + format("WITH %s%s;\n", S.c_str(), "");
  // Before every context clause that the unit's closing adds at the same place.
  insert(with_location(node, sig), false, text, 2);
  if (!bodies.empty())
    insert(at(node->end), true, format("\nPACKAGE BODY %s%s IS\n", S.c_str(), "") + bodies + format("END %s%s;\n", S.c_str(), ""),
           1);
  g->root_drills.clear();
}

// The units that declare what another part completes.
bool is_specification(const fe_node* node) {
  switch (node->nature) {
    case N_SPGM_SPEC: case N_PKG_SPEC: case N_GEN_PKG: case N_GEN_SPGM: case N_OBJECT_TASK_SPEC:
    case N_TYPE_TASK_SPEC: case N_OBJECT_PROTECTED_SPEC: case N_TYPE_PROTECTED_SPEC: case N_ENTRY_DECLARATION:
      return true;
    default: return false;
  }
}

// The unit frame of every unit-like node and declare block.
void instr_unit(fe_node* node) {
  t_signature* sig = node->nature == N_BLOCK ? node->V.block.sig : fe_signature_of(node);
  fe_node* spec = nullptr;
  switch (node->nature) {
    case N_SPGM_BODY: spec = node->V.spgm_body.specif; break;
    case N_PKG_BODY: spec = node->V.pkg_body.spec_pkg; break;
    case N_TASK_BODY: spec = node->V.task_body.spec_task; break;
    case N_PROTECTED_BODY: spec = node->V.protected_body.prot_spec; break;
    case N_ENTRY_BODY: spec = node->V.entry_body.entry_decl; break;
    default: break;
  }
  if ((marks(node) | marks(spec)) & M_DISABLED) return;
  if (spec && (marks(spec) & M_PREELAB)) g->preelaborated = true;
  if (node->nature == N_BLOCK && !sig)
    msg_internal_error(tr_text("Assertion Message", "No descriptor found for declaration block line %1\n").arg(node->begin.line));
  if (node->nature != N_BLOCK) check_child_with(sig);
  if (node->nature != N_BLOCK && is_child_unit(node)) ada95_feature_check(node, "Child unit");

  // Inside a declare block, a unit follows the unit around the block.
  fe_node* enclosing = g->units.empty() ? nullptr : g->units.back();
  if (enclosing && (enclosing->nature == N_BLOCK || node->nature == N_BLOCK)) {
    if (!(marks(enclosing) & M_SELECTED)) unmark(node, M_SELECTED);
    else if (!is_specification(node) || S().specification) mark(node, M_SELECTED);
  }

  bool is_spec = is_specification(node);
  if (is_spec && !S().specification) unmark(node, M_SELECTED);

  g->short_names.push_back(short_name(node, sig));
  g->masks.push_back((marks(node) & M_SELECTED) ? S().mask : 0);
  g->units.push_back(node);
  if (node->nature != N_BLOCK) {
    g->temps.emplace_back();
    g->return_functions.emplace_back(false, false);
  }
  long saved_vg = g->vg;
  std::string saved_trace = g->trace;
  if (marks(node) & M_COMPILATION) g->trace = is_spec ? "COVVARs" : "COVVAR";
  bool saved_block = g->in_block;
  if (node->nature != N_BLOCK) {
    g->vg = 0;
    ++g->depth;
    g->record_names.push_back(full_name(node, sig));
  } else if (node->V.block.declaration) {
    g->vg = 0;
  }

  switch (node->nature) {
    case N_SPGM_BODY: {
      // The defaults of a body that completes a declaration repeat what the declaration
      // received; those of a nested body that is its own declaration are walked here.
      if (fe_node* written = node->V.spgm_body.written_spec) {
        auto recorded = g_recordings.find(spec);
        if (recorded != g_recordings.end()) instr_profile(written->V.spgm_spec.formal_parameters, nullptr, &recorded->second);
      } else if (spec && !(sig && known(sig->separate_kw))) {
        // (A subunit's profile repeats its stub's, which stays as written.)
        if (spec->nature == N_GEN_SPGM) instr_generic_formals(spec->V.spgm_spec.generic_parameters);
        std::string saved_trace = g->trace;
        if (marks(node) & M_COMPILATION) g->trace = data_package_name(g->source_path) + ".TRACES";
        instr_profile(spec->V.spgm_spec.formal_parameters, nullptr, nullptr);
        g->trace = saved_trace;
      }
      instr_declarations(node->V.spgm_body.declaration);
      if (!sig || !known(sig->begin_kw)) break;
      walk_body(node, sig, node->V.spgm_body.statements, node->V.spgm_body.exceptions, BodyKind::subprogram);
      bool function = spec && (spec->V.spgm_spec.flags & SF_FUNCTION);
      std::string sig_text = signature_text(sig);
      if (sig_text.empty())
        msg_internal_error(tr_text("Assertion Message", "Missing signature for subprogram body line %1\n").arg(node->begin.line));
      rik_node(g->short_names.back(), function ? "FUNCTION" : "PROCEDURE", g->vg + 1, unit_start(node, sig),
               at(node->end), key_now(), true);
      if (known(sig->begin_name)) {
        rik_link(at(sig->begin_name), false, sig_text, "");
        if (spec && !(spec->V.spgm_spec.flags & SF_BODY_SPEC)) rik_jump(at(sig->begin_name), at(sig->end_name), sig_text, "-S");
      }
      if (function) emit_return_functions(node, sig, g->return_functions.back().first, g->return_functions.back().second);
      if (known(sig->is_kw)) queue_trace_renaming(node, at(sig->is_kw, 1), false);
      break;
    }
    case N_PKG_BODY: {
      instr_list(node->V.pkg_body.decl_part);
      if (node->V.pkg_body.body_part && sig && known(sig->begin_kw))
        walk_body(node, sig, node->V.pkg_body.body_part, node->V.pkg_body.exception_part, BodyKind::package);
      if (sig) {
        FePos before = node->V.pkg_body.body_part && known(sig->begin_kw) ? sig->begin_kw : end_keyword(sig->end_kw);
        if (known(before)) inject_test_procedure(node, at(before), true);
      }
      std::string sig_text = signature_text(sig);
      rik_node(g->short_names.back(), "PACKAGE", g->vg + 1, unit_start(node, sig), at(node->end), key_now(), true);
      if (sig && known(sig->begin_name)) {
        rik_link(at(sig->begin_name), false, sig_text, "");
        rik_jump(at(sig->begin_name), at(sig->end_name), sig_text, "-S");
      }
      if (sig && known(sig->is_kw)) queue_trace_renaming(node, at(sig->is_kw, 1), false);
      break;
    }
    case N_PKG_SPEC: case N_GEN_PKG: {
      if (node->nature == N_GEN_PKG) instr_generic_formals(node->V.pkg_spec.generic_parameters);
      instr_list(node->V.pkg_spec.public_part);
      instr_list(node->V.pkg_spec.private_part);
      if (sig) {
        FePos before = end_keyword(sig->end_kw);
        inject_test_procedure(node, known(before) ? at(before) : at(node->end), false);
      }
      std::string sig_text = signature_text(sig);
      rik_node(g->short_names.back(), node->nature == N_GEN_PKG ? "PACKAGE_GEN" : "PACKAGE_SPEC", g->vg,
               unit_start(node, sig), at(node->end), key_now(), true);
      if (sig && known(sig->begin_name)) {
        rik_link(at(sig->begin_name), false, sig_text, "-S");
        rik_jump(at(sig->begin_name), at(sig->end_name), sig_text, "");
      }
      if (sig && known(sig->is_kw)) queue_trace_renaming(node, at(sig->is_kw, 1), true);
      break;
    }
    case N_TASK_BODY: {
      instr_declarations(node->V.task_body.decl_part);
      if (!sig || !known(sig->begin_kw)) break;
      walk_body(node, sig, node->V.task_body.body_part, node->V.task_body.exception_part, BodyKind::task);
      rik_unit(node, sig, "TASK", g->vg + 1, "", "-S");
      if (known(sig->is_kw)) queue_trace_renaming(node, at(sig->is_kw, 1), false);
      break;
    }
    case N_ENTRY_BODY: {
      instr_declarations(node->V.entry_body.declaration);
      if (!sig || !known(sig->begin_kw)) break;
      walk_body(node, sig, node->V.entry_body.statements, node->V.entry_body.exceptions, BodyKind::entry);
      decision_instrument_auto(node->V.entry_body.entry_barrier_condition);
      rik_unit(node, sig, "ENTRY_BODY", g->vg + 1, "", "-S");
      if (known(sig->is_kw)) queue_trace_renaming(node, at(sig->is_kw, 1), false);
      break;
    }
    case N_PROTECTED_BODY:
      instr_declarations(node->V.protected_body.body_part);
      rik_unit(node, sig, "PROTECTED", 0, "", "-S");
      break;
    case N_SPGM_SPEC: case N_GEN_SPGM: {
      mark(node, M_PROCESSED);
      if (node->nature == N_GEN_SPGM) instr_generic_formals(node->V.spgm_spec.generic_parameters);
      if (S().specification) {
        // A library unit's profile sees the data package, not what the unit declares.
        std::string saved_trace = g->trace;
        if (marks(node) & M_COMPILATION) g->trace = data_package_name(g->source_path) + ".TRACES";
        instr_profile(node->V.spgm_spec.formal_parameters, node, nullptr);
        g->trace = saved_trace;
      }
      bool function = node->V.spgm_spec.flags & SF_FUNCTION;
      const char* type = node->nature == N_GEN_SPGM ? (function ? "FUNCTION_GEN" : "PROCEDURE_GEN")
                                                    : (function ? "FUNCTION_DECL" : "PROCEDURE_DECL");
      rik_unit(node, sig, type, g->vg, "-S", "");
      break;
    }
    case N_OBJECT_TASK_SPEC: case N_TYPE_TASK_SPEC: {
      mark(node, M_PROCESSED);
      bool object = node->nature == N_OBJECT_TASK_SPEC;
      instr_list(object ? node->V.object_task_spec.public_part : node->V.type_task_spec.public_part);
      fe_node* priv = object ? node->V.object_task_spec.private_part : node->V.type_task_spec.private_part;
      if (priv) ada95_feature_check(node, "Task with private part");
      if (!object && node->V.type_task_spec.discriminant) ada95_feature_check(node, "Task Type with discriminant");
      instr_list(priv);
      rik_unit(node, sig, object ? "TASK_OBJECT" : "TASK_TYPE", g->vg, "-S", "");
      break;
    }
    case N_OBJECT_PROTECTED_SPEC: case N_TYPE_PROTECTED_SPEC: {
      mark(node, M_PROCESSED);
      bool object = node->nature == N_OBJECT_PROTECTED_SPEC;
      instr_list(object ? node->V.object_protected_spec.public_part : node->V.type_protected_spec.public_part);
      instr_list(object ? node->V.object_protected_spec.private_part : node->V.type_protected_spec.private_part);
      rik_unit(node, sig, object ? "PROTECTED_OBJECT" : "PROTECTED_TYPE", g->vg, "-S", "");
      break;
    }
    case N_ENTRY_DECLARATION:
      mark(node, M_PROCESSED);
      rik_unit(node, sig, "ENTRY_DECL", g->vg, "-S", "");
      break;
    case N_GEN_PKG_INST:
      rik_unit(node, sig, "PACKAGE_INST", 0, "-S", nullptr);
      break;
    case N_GEN_SPGM_INST: {
      fe_node* model = node->V.gen_spgm_inst.model;
      bool function = model && (model->nature == N_GEN_SPGM || model->nature == N_SPGM_SPEC) &&
                      (model->V.spgm_spec.flags & SF_FUNCTION);
      rik_unit(node, sig, function ? "FUNCTION_INST" : "PROCEDURE_INST", g->vg, "-S", nullptr);
      break;
    }
    case N_BLOCK: {
      bool has_decls = node->V.block.declaration != nullptr;
      // A block written without DECLARE begins with its BEGIN.
      if (!known(sig->begin_kw) && !has_decls) sig->begin_kw = node->begin;
      g->block_path.push_back("declare");
      ++g->depth;
      g->in_block = true;
      instr_declarations(node->V.block.declaration);
      fe_node* handlers = node->V.block.exceptions;
      long n = -1;
      bool pushed = false;
      if (handlers && known(sig->begin_kw) && known(exception_keyword(handlers))) {
        pushed = true;
        ModifPos p = at(sig->begin_kw, 4);
        n = branch_add_block(COV_BLOCK, &p, true, at(sig->begin_kw), true, at(exception_keyword(handlers)), true);
        g->branch_table.emplace_back(node, n);
      }
      auto [ends, jump] = walk_part(node->V.block.statements);
      if (pushed) g->branch_table.pop_back();
      bool saved_ends = g->flow_ends, saved_jump = g->jump_seen;
      g->flow_ends = false;
      g->jump_seen = false;
      instrument_exception_handlers(handlers, sig->end_kw, true);
      bool h_ends = g->flow_ends, h_jump = g->jump_seen;
      g->flow_ends = saved_ends;
      g->jump_seen = saved_jump;
      if (has_decls && known(sig->begin_kw)) {
        rik_branch_no(at(node->begin), false, at(sig->begin_kw), false, key_now());
        rik_node("DECLARE", "DECLARE", g->vg + 1, at(node->begin), at(node->end), key_now(), false);
      }
      --g->depth;
      g->block_path.pop_back();
      if (ends && (!handlers || h_ends)) mark(node, M_NO_RETURN);
      if (jump || h_jump) mark(node, M_JUMP);
      break;
    }
    default: break;
  }

  if (node->nature != N_BLOCK) {
    pending_flow_flush();
    if ((marks(node) & M_DUMP_IN) && sig && known(sig->begin_kw) &&
        (node->nature != N_PKG_BODY || node->V.pkg_body.body_part)) {
      insert(at(sig->begin_kw, 4), true, "\n" + dump_text() + "\n", key_now());
      g->need_runtime = true;
    }
    temp_declare(node, sig);
    g->temps.pop_back();
    g->return_functions.pop_back();
    g->record_names.pop_back();
    --g->depth;
    g->vg = saved_vg;
  } else if (node->V.block.declaration) {
    g->vg = saved_vg;
  }
  // A closed compilation unit gets its library drill package and its context clauses.
  if (g->units.size() == 1 && sig && !g->root_drills.empty()) root_drill_package_write(node, sig);
  if (g->units.size() == 1 && g->need_runtime && sig) {
    ModifPos p = with_location(node, sig);
    insert(p, false, format("\nWITH %s;\n", runtime()), 1);
    if (g->need_system) insert(p, false, format("\nWITH %s ;\n", "SYSTEM"), 1);
    g->with_queue.emplace_back(p, std::string());
    g->need_runtime = false;
    g->need_system = false;
  }
  g->in_block = saved_block;
  g->trace = saved_trace;
  g->units.pop_back();
  g->masks.pop_back();
  g->short_names.pop_back();
  (void)kBlockKinds;
}

// ---- unit marking ----

bool name_in_list(const std::string& name, UnitList& list) {
  bool found = false;
  for (UnitName& u : list)
    if (u.name == name) {
      u.flags |= 1;
      found = true;
    }
  return found;
}

bool pragma_disables(fe_node* unit, fe_node* decls) {
  if (marks(unit) & M_DISABLED) return true;
  bool disabled = false;
  for (fe_node* d = decls; d; d = d->next) {
    if (d->nature != N_PRAGMA || !d->name) continue;
    std::string id = str_dup_upper(fe_name_text(d->name));
    if (id == "PURE" || id == "SHARED_PASSIVE") {
      QString text = tr_text("User Warning", "%1 found in unit %2, instrumentation will be disabled for this unit:\n")
                         .arg(id == "PURE" ? "pragma pure" : "pragma shared_passive")
                         .arg(qs(fe_full_name(unit)));
      QString where = tr_text("User Warning", "  %1 at %2:%3")
                          .arg(d->file ? QString::fromLocal8Bit(fe_name_text(d->file->name)) : QString())
                          .arg(d->begin.line)
                          .arg(d->begin.column);
      msg_warning(text + where);
      disabled = true;
    } else if (id == "PREELABORATE") {
      mark(unit, M_PREELAB);
    }
  }
  if (disabled) mark(unit, M_DISABLED);
  return disabled;
}

int unit_mark(fe_node* node, int dflt);

int unit_select(fe_node* node, fe_node* decls, int dflt) {
  std::string name = fe_full_name(node);
  if (name.empty()) msg_internal_error(tr_text("Internal Error", "Cannot get identifier name."));
  int selected = dflt;
  bool disabled = pragma_disables(node, decls);
  if (disabled) {
    selected = 0;
  } else {
    if (!S().excluded_units.empty() && name_in_list(name, S().excluded_units)) selected = 0;
    if (!S().units.empty() && name_in_list(name, S().units)) selected = 1;
    if (selected) mark(node, M_SELECTED);
    int inner = selected;
    for (fe_node* d = decls; d; d = d->next)
      if (unit_mark(d, inner)) {
        mark(node, M_HOLDS_SELECTED);
        selected = 1;
      }
  }
  if (name_in_list(name, S().dump_incoming)) mark(node, M_DUMP_IN);
  if (name_in_list(name, S().dump_returning)) mark(node, M_DUMP_RET);
  if (node->nature == N_SPGM_BODY && name_in_list(name, S().mains)) {
    fe_node* spec = node->V.spgm_body.specif;
    if (spec && !(spec->V.spgm_spec.flags & SF_FUNCTION) && (marks(node) & M_COMPILATION))
      mark(node, M_MAIN);
    else
      msg_warning(tr_text("Displaying Warning Message", "near line %1 : %2")
                      .arg(node->begin.line)
                      .arg(tr_text("User Warning", "unit %1 is not a procedure compilation unit as expected by the -main option.")
                               .arg(qs(name))));
  }
  if (name_in_list(name, S().inject)) mark(node, M_INJECT);
  return selected;
}

int unit_mark(fe_node* node, int dflt) {
  switch (node->nature) {
    case N_SPGM_BODY:
      mark(node, M_BODY_SEEN | M_SPEC_SEEN);
      return unit_select(node, node->V.spgm_body.declaration, dflt);
    case N_PKG_BODY: {
      mark(node, M_BODY_SEEN);
      // A pragma of the package's declaration that forbids instrumentation holds for the body too.
      fe_node* spec = node->V.pkg_body.spec_pkg;
      if (spec && (spec->nature == N_PKG_SPEC || spec->nature == N_GEN_PKG) &&
          (pragma_disables(spec, spec->V.pkg_spec.public_part) || pragma_disables(spec, spec->V.pkg_spec.private_part)))
        mark(node, M_DISABLED);
      return unit_select(node, node->V.pkg_body.decl_part, dflt);
    }
    case N_PKG_SPEC: case N_GEN_PKG: {
      mark(node, M_SPEC_SEEN);
      if (S().specification)
        return unit_select(node, node->V.pkg_spec.public_part, dflt) | unit_select(node, node->V.pkg_spec.private_part, dflt);
      pragma_disables(node, node->V.pkg_spec.public_part);
      pragma_disables(node, node->V.pkg_spec.private_part);
      for (fe_node* d = node->V.pkg_spec.public_part; d; d = d->next)
        if (unit_mark(d, 0)) mark(node, M_HOLDS_SELECTED);
      for (fe_node* d = node->V.pkg_spec.private_part; d; d = d->next)
        if (unit_mark(d, 0)) mark(node, M_HOLDS_SELECTED);
      if (name_in_list(fe_full_name(node), S().inject)) mark(node, M_INJECT);
      return 0;
    }
    case N_TASK_BODY:
      mark(node, M_SPEC_SEEN | M_BODY_SEEN);
      return unit_select(node, node->V.task_body.decl_part, dflt);
    case N_PROTECTED_BODY:
      mark(node, M_BODY_SEEN);
      return unit_select(node, node->V.protected_body.body_part, dflt);
    case N_ENTRY_BODY:
      mark(node, M_BODY_SEEN);
      return unit_select(node, node->V.entry_body.declaration, dflt);
    case N_GEN_PKG_INST: case N_GEN_SPGM_INST:
      mark(node, M_BODY_SEEN);
      return unit_select(node, nullptr, dflt);
    case N_SPGM_SPEC: case N_GEN_SPGM: case N_ENTRY_DECLARATION:
      mark(node, M_SPEC_SEEN);
      return S().specification ? unit_select(node, nullptr, dflt) : 0;
    case N_OBJECT_TASK_SPEC: case N_TYPE_TASK_SPEC: case N_OBJECT_PROTECTED_SPEC: case N_TYPE_PROTECTED_SPEC: {
      mark(node, M_SPEC_SEEN);
      bool task = node->nature == N_OBJECT_TASK_SPEC || node->nature == N_TYPE_TASK_SPEC;
      fe_node* first = node->nature == N_OBJECT_TASK_SPEC     ? node->V.object_task_spec.public_part
                       : node->nature == N_TYPE_TASK_SPEC     ? node->V.type_task_spec.public_part
                       : node->nature == N_OBJECT_PROTECTED_SPEC ? node->V.object_protected_spec.public_part
                                                                 : node->V.type_protected_spec.public_part;
      fe_node* second = node->nature == N_OBJECT_TASK_SPEC     ? node->V.object_task_spec.private_part
                        : node->nature == N_TYPE_TASK_SPEC     ? node->V.type_task_spec.private_part
                        : node->nature == N_OBJECT_PROTECTED_SPEC ? node->V.object_protected_spec.private_part
                                                                  : node->V.type_protected_spec.private_part;
      if (S().specification) return unit_select(node, first, dflt) | unit_select(node, second, dflt);
      if (task) {
        pragma_disables(node, first);
        pragma_disables(node, second);
      }
      return 0;
    }
    default: return 0;
  }
}

}  // namespace

// ---- helpers offered to the driver and tests ----

std::string letter_code4_xor(uint32_t a, uint32_t b) {
  uint32_t v = (a ^ b) & 0xFFFF;
  std::string out;
  for (int shift = 12; shift >= 0; shift -= 4) out += static_cast<char>('A' + ((v >> shift) & 0xF));
  return out;
}

std::string ident_from_text(const std::string& text) {
  std::string out;
  bool letter = false;
  for (unsigned char c : text) {
    if (std::isalpha(c)) {
      out += static_cast<char>(c);
      letter = true;
    } else if (std::isdigit(c)) {
      if (letter) out += static_cast<char>(c);
    } else if (!out.empty() && out.back() != '_') {
      out += '_';
    }
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  return out;
}

std::string hex_digits_reversed(uint32_t value) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  do {
    out += kDigits[value & 0xF];
    value >>= 4;
  } while (value);
  return out;
}

std::string source_excerpt(const std::string& text, int begin, int end, std::size_t size, bool drop_line_ends,
                           bool mark_cut, bool* cut) {
  std::string out;
  bool comment = false, blank = false;
  long i = begin < 0 ? 0 : begin;
  long last = std::min<long>(end, static_cast<long>(text.size()) - 1);
  for (; i <= last && out.size() + 1 < size; ++i) {
    char c = text[static_cast<std::size_t>(i)];
    if (comment) {
      if (c == '\n') {
        comment = false;
        blank = blank || !drop_line_ends;
      }
      continue;
    }
    if (c == '-' && i + 1 <= last && text[static_cast<std::size_t>(i) + 1] == '-') {
      comment = true;
      ++i;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      if (c != '\n' || !drop_line_ends) blank = true;
      continue;
    }
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out += c;
  }
  *cut = i <= last;
  if (*cut && mark_cut) {
    if (out.size() >= 3) out.replace(out.size() - 3, 3, "...");
    else out = "...";
  }
  return out;
}

std::string data_package_name(const std::string& source) {
  const AdaSettings& s = ada_settings();
  std::string base = source.substr(source.find_last_of('/') == std::string::npos ? 0 : source.find_last_of('/') + 1);
  switch (s.repository_kind) {
    case 0: return s.user_name;
    case 1: {
      struct stat st{};
      int64_t date = ::stat(source.c_str(), &st) == 0 ? st.st_mtime : 0;
      uint32_t key = 0x4A4A4A4Au;
      // The same file key the description uses.
      std::string text = base;
      text.append((4 - text.size() % 4) % 4 + (text.size() % 4 == 0 ? 4 : 0), '\0');
      for (std::size_t i = 0; i + 3 < text.size(); i += 4)
        key ^= (static_cast<uint32_t>(static_cast<unsigned char>(text[i])) << 24) |
               (static_cast<uint32_t>(static_cast<unsigned char>(text[i + 1])) << 16) |
               (static_cast<uint32_t>(static_cast<unsigned char>(text[i + 2])) << 8) |
               static_cast<uint32_t>(static_cast<unsigned char>(text[i + 3]));
      return s.prefix + "DVC_" + letter_code4_xor(key, static_cast<uint32_t>(date));
    }
    case 2: return s.prefix + "DVC_" + ident_from_text(base);
  }
  msg_internal_error(tr_text("Internal Error", "Undefined data package name mode."));
}

void set_see_above(const std::string& text) {
  g_see_above = text;
}

void unit_marking(fe_node* first) {
  int dflt = ada_settings().units.empty() ? 1 : 0;
  for (fe_node* u = first; u; u = u->next) {
    mark(u, M_COMPILATION);
    unit_mark(u, dflt);
  }
}

namespace {

std::string absolute_dir(const std::string& path) {
  std::string dir = path.find('/') == std::string::npos ? std::string(".") : path.substr(0, path.find_last_of('/'));
  if (dir.empty()) dir = "/";
  char* real = ::realpath(dir.c_str(), nullptr);
  std::string out = real ? real : dir;
  std::free(real);
  if (out.empty() || out.back() != '/') out += '/';
  return out;
}

// The vector of a multiple condition and, when its conditions may be skipped, its table of outcomes.
void write_mc_declarations(std::FILE* out, const McRecord& rec) {
  const char* aliased = ada_settings().ada83 ? "" : "ALIASED";
  std::fprintf(out, "\n%s%ld : %s %s.%s( %d );\n", "COVMCV", rec.id, aliased, runtime(), "T_MCVECTOR", rec.count);
  if (rec.evaluable) return;
  unsigned long t = static_cast<unsigned long>(rec.true_rows);
  unsigned long f = rec.vector_count - t;
  std::string text = format("%s%ld : %s %s( %lu, %lu, %lu ) := \n", "COVMCI", rec.id, aliased, "T_MCINFO", t, f,
                            static_cast<unsigned long>(rec.count));
  text += format("( %s=>%lu, %s=>%lu, %s=>%lu,\n", "N_CTRUE", t, "N_CFALSE", f, "N_ELEMENT", static_cast<unsigned long>(rec.count));
  std::size_t line_start = text.size();
  auto rows = [&](unsigned long from, unsigned long count) {
    text += count == 1 ? "(1=>" : "(";
    for (unsigned long r = from; r < from + count; ++r) {
      text += r == from ? "(" : ",(";
      for (int c = 0; c < rec.count; ++c) {
        char v = rec.vectors[r * static_cast<unsigned long>(rec.count) + static_cast<unsigned long>(c)];
        text += c ? "," : "";
        text += v == 'F' ? '0' : v == 'T' ? '1' : '2';
        if (text.size() - line_start > 74) {
          text += '\n';
          line_start = text.size();
        }
      }
      text += ")";
    }
  };
  text += format("%s=>", "CTRUE");
  rows(0, t);
  text += "),";
  text += format("\n%s=>", "CFALSE");
  rows(t, f);
  text += "));\n";
  std::fputs(text.c_str(), out);
}

void write_data_package(std::FILE* out, const std::string& P) {
  const AdaSettings& s = ada_settings();
  const char* R = runtime();
  const char* aliased = s.ada83 ? "" : "ALIASED";
  std::fprintf(out, "WITH %s; USE %s;\n", R, R);
  if (s.ada83 || s.generation == GEN_FLOW) std::fprintf(out, "WITH SYSTEM; \n");
  std::fprintf(out, "PACKAGE %s IS\n", P.c_str());
  if (g->preelaborated && s.init_unsupported) std::fprintf(out, "  PRAGMA PREELABORATE;\n");
  std::fprintf(out, " %s : %s %s( %d,%lu, %d,%lu, %d,%lu, %d,%lu );\n", "TRACES", aliased, "T_LINK", 0,
               (unsigned long)g->fdc->blocks, 0, (unsigned long)g->fdc->procs, 0, (unsigned long)g->fdc->calls, 0,
               (unsigned long)g->fdc->branches);
  for (const McRecord& rec : g->mc_records) write_mc_declarations(out, rec);
  std::string key = format("%10s", hex_digits_reversed(g->fdc->key).c_str());
  std::string checksum = format("%10s", hex_digits_reversed(g->fdc->checksum).c_str());
  if (s.init_unsupported) {
    const char* LT = link_type();
    const char* BT = branch_type();
    std::string hit, get, args;
    if (s.generation == GEN_COUNT) {
      hit = format("PROCEDURE HIT( C: in %s )", BT);
      get = format("FUNCTION  GET_BRANCH( C: in %s ) RETURN BRANCH", BT);
      args = "C";
    } else {
      hit = format("PROCEDURE HIT( L : in %s; C : in %s.T_COVERAGE; B: IN STANDARD.NATURAL )", LT, R);
      get = format("FUNCTION  GET_BRANCH( L : in %s; C : in %s.T_COVERAGE; B: IN STANDARD.NATURAL ) RETURN BRANCH", LT, R);
      args = "L, C, B";
    }
    const char* word = s.generation == GEN_COUNT ? "COUNT_" : "FLOW_";
    std::fprintf(out, " %s;\n", hit.c_str());
    std::fprintf(out, " %s;\n", get.c_str());
    std::fprintf(out, " FUNCTION  HITCE( C: BOOLEAN; L: IN %s; B : IN NATURAL ) RETURN BOOLEAN;\n", LT);
    // Multiple conditions report through INIT too, so that their hits always match the description.
    std::string hitcc = format("FUNCTION HITCC( L : IN %s; I : IN %s; V : IN %s; B : IN NATURAL; C : IN BOOLEAN ) RETURN BOOLEAN",
                               LT, s.ada83 ? "SYSTEM.ADDRESS" : "P_MCINFO", s.ada83 ? "SYSTEM.ADDRESS" : "P_MCVECTOR");
    std::string hitbc = format("FUNCTION HITBC( L : IN %s; V : IN %s; B : IN NATURAL; C : IN BOOLEAN ) RETURN BOOLEAN", LT,
                               s.ada83 ? "SYSTEM.ADDRESS" : "P_MCVECTOR");
    if (!g->mc_records.empty()) std::fprintf(out, " %s;\n %s;\n", hitcc.c_str(), hitbc.c_str());
    std::fprintf(out, " PROCEDURE INIT;\n");
    std::fprintf(out, "END %s;\n", P.c_str());
    std::fprintf(out, "PACKAGE BODY %s IS\n", P.c_str());
    std::fprintf(out, " DO_INIT : BOOLEAN := TRUE;\n");
    std::fprintf(out, " PROCEDURE INIT IS BEGIN\n");
    std::fprintf(out, "    IF DO_INIT THEN\n");
    std::fprintf(out, "      %s( %s%s, \"%s\", \"%s\" );\n", "LINK_DESC", "TRACES", access_attr(), key.c_str(), checksum.c_str());
    std::fprintf(out, "      DO_INIT := FALSE;\n");
    std::fprintf(out, "    END IF;\n");
    std::fprintf(out, " END;\n");
    std::fprintf(out, " %s IS\n BEGIN\n    INIT;\n    %sHIT( %s );\n END;\n", hit.c_str(), word, args.c_str());
    std::fprintf(out, " %s IS\n BEGIN\n   INIT;\n   RETURN %sGET_BRANCH( %s );\n END;\n", get.c_str(), word, args.c_str());
    std::fprintf(out, " FUNCTION HITCE( C: BOOLEAN; L: IN %s; B : IN NATURAL ) RETURN BOOLEAN IS\n", LT);
    std::fprintf(out, " BEGIN\n    INIT;\n    RETURN %s.HITCE( C, L, B );\n END;\n", R);
    if (!g->mc_records.empty()) {
      std::fprintf(out, " %s IS\n BEGIN\n    INIT;\n    RETURN %s.HITCC( L, I, V, B, C );\n END;\n", hitcc.c_str(), R);
      std::fprintf(out, " %s IS\n BEGIN\n    INIT;\n    RETURN %s.HITBC( L, V, B, C );\n END;\n", hitbc.c_str(), R);
    }
  } else {
    std::fprintf(out, " PROCEDURE %s;\n", "NEED_BODY");
    std::fprintf(out, "END %s;\n", P.c_str());
    std::fprintf(out, "PACKAGE BODY %s IS\n", P.c_str());
    std::fprintf(out, " PROCEDURE %s IS BEGIN NULL; END;\n", "NEED_BODY");
    std::fprintf(out, "BEGIN \n");
    std::fprintf(out, "%s.%s( %s%s, \"%s\", \"%s\" );\n", R, "LINK_DESC", "TRACES", access_attr(), key.c_str(),
                 checksum.c_str());
  }
  std::fprintf(out, "END %s;\n", P.c_str());
}

void emit_with_and_renamings(const std::string& P) {
  const AdaSettings& s = ada_settings();
  for (auto& [pos, renaming] : g->with_queue) {
    if (renaming.empty()) {
      insert(pos, false, format("\nWITH %s;\n", P.c_str()), 1);
      continue;
    }
    std::string text = format("\n%s : %s.%s RENAMES\n%s.%s;", renaming.c_str(), runtime(), "T_LINK", P.c_str(), "TRACES");
    if (s.init_unsupported) {
      const char* R = runtime();
      if (s.generation == GEN_COUNT)
        text += format("\nPROCEDURE DVW_COVERAGE_COUNT_HIT(\n C : in %s ) RENAMES\n%s.HIT ;", branch_type(), P.c_str()) +
                format("\nFUNCTION DVW_COVERAGE_GET_BRANCH(\n C : in %s ) RETURN %s.BRANCH RENAMES\n%s.GET_BRANCH ;",
                       branch_type(), R, P.c_str());
      else
        text += format("\nPROCEDURE DVW_COVERAGE_FLOW_HIT(\n L : in %s; C : in %s.T_COVERAGE; B: IN STANDARD.NATURAL ) "
                       "RENAMES\n%s.HIT ;",
                       link_type(), R, P.c_str()) +
                format("\nFUNCTION DVW_COVERAGE_GET_BRANCH(\n L : in %s; C : in %s.T_COVERAGE; B: IN STANDARD.NATURAL ) "
                       "RETURN %s.BRANCH RENAMES\n%s.GET_BRANCH ;",
                       link_type(), R, R, P.c_str());
      text += format("\nPROCEDURE DVW_COVERAGE_INIT RENAMES\n%s.INIT;", P.c_str()) +
              format("\nFUNCTION DVW_COVERAGE_HITCE(\n VALUE : IN STANDARD.BOOLEAN; L : IN %s; B: IN STANDARD.NATURAL ) "
                     "RETURN STANDARD.BOOLEAN RENAMES\n%s.HITCE ;",
                     link_type(), P.c_str());
    }
    insert(pos, true, text, 1);
  }
  g->with_queue.clear();
}

// Copies the source into the annotated structure with every "@" doubled,
// the markup anchors moved with the characters they stand at.
void rik_write(const MetricsCounts& m) {
  const AdaSettings& s = ada_settings();
  fdc_file* f = g->fdc;
  fdc_reopen(f);
  std::FILE* out = f->stream;
  std::string h = "@RIK\n";
  h += " ENCODING=\"UTF-8\"\n";
  h += format(" TOKEN=\"%s\"\n SRC=\"%s\"\n DIR=\"%s\"\n DATE=%lu\n", "<N/A>", escaped(g->source_name).c_str(),
              escaped(g->source_dir).c_str(), (unsigned long)f->date);
  if (s.no_full_path_key) h += format(" CHECKSUM=%lu&%lu\n", (unsigned long)f->checksum, (unsigned long)f->key);
  else h += format(" CHECKSUM=%lu\n", (unsigned long)f->checksum);
  uint16_t mk = s.mask;
  auto sel = [&](uint16_t bits, const char* sum) { return (mk & bits) == bits ? sum : ""; };
  h += " SUMS";
  h += format("  ( \"%s\" %s,\n    \"%s\" %s,\n    \"%s\" %s ),\n", "&Functions", sel(0x1, "=0"), "-&Exits", sel(0x2, "=1"),
              "Functions and exits", sel(0x3, "=0+1"));
  h += format("  ( \"%s\" %s ),\n", "&Calls", sel(0x4, "=10"));
  h += format("  ( \"%s\" %s,\n    \"%s\" %s,\n    \"%s\" %s,\n    \"%s\" %s,\n    \"%s\" %s ),\n", "Statement &blocks",
              sel(0x8, "=20"), "-&Implicit blocks", sel(0x20, "=21"), "Decisions", sel(0x28, "=20+21"), "&Loops",
              sel(0x40, "=22"), "&Asynchronous transfer control", sel(0x80, "=23"));
  h += format("  ( \"%s\" %s,\n    \"%s\" %s,\n    \"%s\" %s )\n", "Basic &conditions", sel(0x100, "=30"),
              s.forced ? "Forced &Modified conditions" : "&Modified conditions", sel(0x200, "=31"),
              s.forced ? "Forced M&ultiple conditions" : "M&ultiple conditions", sel(0x400, "=32"));
  h += " ERRORS\n";
  h += format("  49=\"%s\",\n", "a composition of conditions evaluates in an unexpected result, contact your vendor");
  h += format("  50=\"%s\",\n", "a composition of conditions reached with an unexpected input vector, contact your vendor");
  h += format("  51=\"%s\"\n", "an element of binary condition evaluates in an unexpected result, contact your vendor");
  h += "@";
  h += "@NODE TYPE=FILE NAME=\"" + escaped(g->source_name) + "\"";
  h += s.no_metrics ? std::string("@") : format(" HALS=%lu,%lu,%lu,%lu@", (unsigned long)m.n1, (unsigned long)m.n2,
                                                 (unsigned long)m.N1, (unsigned long)m.N2);
  std::fputs(h.c_str(), out);

  // The source with "@" doubled; anchors after an "@" on a line move right.
  std::vector<std::vector<uint32_t>> ats(1);
  std::string doubled;
  uint32_t line = 1, column = 0;
  for (char c : g->source_text) {
    if (c == '\r') continue;
    ++column;
    if (c == '\n') {
      ++line;
      column = 0;
      ats.emplace_back();
    }
    if (c == '@') {
      ats[line - 1].push_back(column);
      doubled += '@';
    }
    doubled += c;
  }
  // Columns were counted without carriage returns; the anchors count them.
  std::string temp = g->fdc->final_path + ".src";
  msg_track_temp(temp);
  {
    std::ofstream o(temp, std::ios::binary);
    o << doubled;
  }
  // Carriage returns dropped: recompute each anchor's column on its line.
  std::vector<std::vector<uint32_t>> cr(1);
  line = 1;
  column = 0;
  for (char c : g->source_text) {
    ++column;
    if (c == '\n') {
      ++line;
      column = 0;
      cr.emplace_back();
      continue;
    }
    if (c == '\r') cr[line - 1].push_back(column);
  }
  for (modif& mo : g->rik.items) {
    if (!mo.positioned || mo.pos.line == 0 || mo.pos.line > ats.size()) continue;
    uint32_t col = mo.pos.column;
    uint32_t crs = 0;
    for (uint32_t c : cr[mo.pos.line - 1])
      if (c < col) ++crs;
    col -= crs;
    uint32_t shift = 0;
    for (uint32_t a : ats[mo.pos.line - 1])
      if (a < col || (a == col && mo.key > 0)) ++shift;
    mo.pos.column = col + shift;
  }
  g->rik.sorted = false;
  std::fflush(out);
  modif_apply(temp.c_str(), out, &g->rik, true);
  std::remove(temp.c_str());
  msg_untrack_temp(temp);
  std::fputs("@/NODE /RIK@\n", out);
  fdc_suspend(f);
  modif_free(&g->rik);
}

}  // namespace

namespace {

// The run state of one source file.
void state_open(State& state, const std::string& source) {
  g = &state;
  g->depth = 10;
  g->source_path = source;
  std::size_t slash = source.find_last_of('/');
  g->source_name = slash == std::string::npos ? source : source.substr(slash + 1);
  g->source_dir = absolute_dir(source);
  {
    std::ifstream in(source, std::ios::binary);
    g->source_text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  g->line_starts.push_back(0);
  for (std::size_t i = 0; i < g->source_text.size(); ++i)
    if (g->source_text[i] == '\n') g->line_starts.push_back(static_cast<long>(i) + 1);
}

// The declarations that the bodies of this file complete in other files: each such
// file is walked as its own instrumentation would walk it, with nothing written
// (its description goes to a scratch file, deleted), so that the bodies replay
// the texts and branch numbers its parameter defaults receive.
void reference_pass(fe_node* first) {
  std::vector<FeFile*> files;
  for (fe_node* u = first; u; u = u->next) {
    fe_node* spec = u->nature == N_PKG_BODY ? u->V.pkg_body.spec_pkg
                    : u->nature == N_SPGM_BODY ? u->V.spgm_body.specif
                                               : nullptr;
    if (spec && spec->file && spec->file != u->file && spec->file->name &&
        std::find(files.begin(), files.end(), spec->file) == files.end())
      files.push_back(spec->file);
  }
  if (files.empty()) return;
  const char* tmpdir = std::getenv("TMPDIR");
  std::string scratch = std::string(tmpdir && *tmpdir ? tmpdir : "/tmp") + "/dravoada-XXXXXX";
  int fd = ::mkstemp(scratch.data());
  if (fd < 0) msg_fatal_error(tr_text("Fatal Error", "Error creating FDC file."));
  ::close(fd);
  int dflt = S().units.empty() ? 1 : 0;
  for (FeFile* file : files) {
    State state;
    state_open(state, fe_name_text(file->name));
    g->reference = true;
    fdc_set_file_name(scratch);
    for (Cell* c = file->units; c; c = c->next) {
      mark(c->node, M_COMPILATION);
      unit_mark(c->node, dflt);
    }
    for (Cell* c = file->units; c; c = c->next) instr_unit(c->node);
    if (g->fdc) fdc_discard(g->fdc);
    fdc_free_all();
    modif_free(&g->mods);
    modif_free(&g->rik);
    g = nullptr;
  }
  std::remove(scratch.c_str());
}

}  // namespace

void instrument_file_end(fe_node* first) {
  AdaSettings& s = ada_settings();
  if (s.specification && (s.mask & (COV_CALL | COV_COND))) reference_pass(first);
  State state;
  state_open(state, s.source);
  if (s.fdcname_given) fdc_set_file_name(s.fdcname);
  else fdc_set_file_name(std::nullopt);
  if (!s.fdcdir_given) fdc_set_directory(std::string());
  else if (s.fdcdir_has_value) fdc_set_directory(s.fdcdir);
  else fdc_set_directory(std::nullopt);
  fdc_set_full_path_key(!s.no_full_path_key);

  for (fe_node* u = first; u; u = u->next) instr_unit(u);
  if (!S().no_cvi) rik_comments();

  // The instrumented copy is written beside its final name and renamed once complete.
  std::string temp = s.instrumented + ".dvtmp";
  std::FILE* out = std::fopen(temp.c_str(), "wb");
  if (!out)
    msg_fatal_error(tr_text("Fatal Error", "Cannot create instrumented file : %1").arg(qs(s.instrumented)));
  msg_track_temp(temp);
  if (!s.no_info) {
    std::fprintf(out, "-- %s %s %s %s\n", "Ostrand Halcyra Kolvane", "Ada Instrumentor", "7.0.0.1.031.001", "");
    std::fprintf(out, "-- Build Number: %s %s\n", "031.001", "");
    std::fprintf(out, "--   Date : %s %s\n", "13-Feb-07 09:46", "");
    std::fprintf(out, "--     OS : ms-dos %s\n", "");
  }
  std::string P = data_package_name(s.source);
  resolve_dump_marks();
  if (g->any_branch) {
    emit_with_and_renamings(P);
    write_data_package(out, P);
  }
  bool nothing = g->mods.items.empty();
  std::fflush(out);
  modif_apply(s.source.c_str(), out, &g->mods, true);
  if (std::fclose(out) != 0)
    msg_fatal_error(tr_text("Fatal Error", "Cannot create instrumented file : %1").arg(qs(s.instrumented)));
  if (std::rename(temp.c_str(), s.instrumented.c_str()) != 0)
    msg_fatal_error(tr_text("Fatal Error", "Cannot create instrumented file : %1").arg(qs(s.instrumented)));
  msg_untrack_temp(temp);
  fdc_finish_all();
  if (g->fdc) {
    MetricsCounts m;
    if (!s.no_metrics && !metrics_count_file(s.source, s.ada83, &m))
      msg_internal_error(tr_text("Internal Error", "Cannot process metrics for this file."));
    if (!s.no_cvi) rik_write(m);
    fdc_close_all();
  } else if (s.mask != 0x1000) {
    msg_warning(tr_text("User Warning", "No branch; FDC file not created."));
  }
  if (nothing) msg_warning(tr_text("User Warning", "No instrumentation requested; instrumented file not created."));
  modif_free(&g->mods);
  modif_free(&g->rik);
  fdc_free_all();
  g = nullptr;
}

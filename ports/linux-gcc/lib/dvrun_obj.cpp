// Object-test side of the linux-gcc runtime: writes the dynamic trace of an
// object-test harness, read by the object-test report generator (SF, CS, OT,
// NO) and drawn by the trace viewer against the static trace files (SF, CS,
// NI, CI, ME, MR, ST, AC, NO). OBJECT-TEST.md gives the records.
#include "dvrun_obj.h"
#include "dvrun_dvk.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

namespace {

// A component that runs: its lifeline and the message that started it.
struct Frame {
  _dvo_Id id;
  _dvo_Int file;
  _dvo_Id model;        // message id of the start (caller id + message base)
  _dvo_Int modelFile;   // the trace file id of the caller's block
  unsigned long lifeline;
  bool stub;
  std::vector<std::pair<_dvo_Id, _dvo_Int>> errors;  // open error modes: message id, file
};

struct Trace {
  std::mutex lock;
  FILE* out = nullptr;
  std::string name;
  _dvo_Ulong messageBase = 1000000, textBase = 2000000;
  _dvo_Int files = 0;
  _dvo_Int current = 0;          // the trace file id records refer to now
  unsigned long lifelines = 0;   // the last dynamic instance number given
  std::vector<Frame> frames;
  // The PRINT being written.
  _dvo_Id printId = 0;
  _dvo_Int printFile = 0;
  std::string printText;
  bool registered = false;
  bool initialized = false;  // _dvo_init was called: contract records may go out
  std::vector<std::pair<_dvo_Ulong, _dvo_Ulong>> sums;  // checksum pair of each trace file id
};

Trace& trace() {
  static Trace* t = new Trace;  // outlives the static objects that end before exit
  return *t;
}

void close_trace() {
  Trace& t = trace();
  std::lock_guard<std::mutex> guard(t.lock);
  if (t.out) {
    std::fclose(t.out);
    t.out = nullptr;
  }
}

// The stream, opened at the first record (named by _dvo_init, else by
// DVO_TDF_NAME, else "dvotest.tdf").
FILE* stream(Trace& t) {
  if (t.out) return t.out;
  if (t.name.empty()) {
    const char* env = std::getenv("DVO_TDF_NAME");
    t.name = env && *env ? env : "dvotest.tdf";
  }
  t.out = std::fopen(t.name.c_str(), "w");
  if (!t.out) {
    std::fprintf(stderr, "dvrun_obj: cannot create the trace file %s\n", t.name.c_str());
    t.out = std::fopen("/dev/null", "w");
  }
  if (!t.registered) {
    t.registered = true;
    std::atexit(close_trace);
  }
  return t.out;
}

void put(Trace& t, const char* format, ...) __attribute__((format(printf, 2, 3)));
void put(Trace& t, const char* format, ...) {
  FILE* f = stream(t);
  va_list args;
  va_start(args, format);
  std::vfprintf(f, format, args);
  va_end(args);
}

void select(Trace& t, _dvo_Int file) {
  if (file <= 0 || file == t.current) return;
  put(t, "CS %xh\n", unsigned(file));
  t.current = file;
}

unsigned long running(const Trace& t) { return t.frames.empty() ? 0 : t.frames.back().lifeline; }

// A text between double quotes, UTF-8 as given, with the quote and the
// backslash escaped and the control characters as blanks: one line a record.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
  }
  return out + "\"";
}

void enter(_dvo_Id id, _dvo_Int file, _dvo_Id caller, _dvo_Int caller_file, bool stub) {
  Trace& t = trace();
  std::lock_guard<std::mutex> guard(t.lock);
  const unsigned long source = running(t);
  const unsigned long lifeline = ++t.lifelines;
  select(t, file);
  put(t, "NI %lxh %lxh\n", id, lifeline);
  put(t, "OT %lxh\n", id);
  select(t, caller_file);
  put(t, "CI %lxh\n", source);
  put(t, "ME %lxh %lxh\n", caller + t.messageBase, lifeline);
  t.frames.push_back(Frame{id, file, caller + t.messageBase, caller_file, lifeline, stub, {}});
}

// Returns from the error modes still open in the frame, then from the frame.
void leave(bool stub) {
  Trace& t = trace();
  std::lock_guard<std::mutex> guard(t.lock);
  if (t.frames.empty() || t.frames.back().stub != stub) return;
  Frame& f = t.frames.back();
  for (auto e = f.errors.rbegin(); e != f.errors.rend(); ++e) {
    select(t, e->second);
    put(t, "MR %lxh\n", e->first);
  }
  select(t, f.modelFile);
  put(t, "MR %lxh\n", f.model);
  t.frames.pop_back();
}

// A verdict: the outcome for the report, a coloured action for the viewer.
// Set while an instrumented function is left by an exception.
thread_local bool muted = false;
bool post_muted() { return muted; }

void verdict(_dvo_Int passed, _dvo_Id id, _dvo_Int file) {
  Trace& t = trace();
  std::lock_guard<std::mutex> guard(t.lock);
  select(t, file);
  put(t, "OT %lxh %d\n", id, passed ? 1 : 0);
  put(t, "ST %d\n", passed ? 150 : 164);
  put(t, "AC %lxh %lxh\n", id + t.textBase, running(t));
}

}  // namespace

void _dvo_init(const _dvo_Car* tdf_name, _dvo_Ulong, _dvo_Ulong message_base, _dvo_Ulong text_base) {
  Trace& t = trace();
  std::lock_guard<std::mutex> guard(t.lock);
  const char* env = std::getenv("DVO_TDF_NAME");
  t.name = env && *env ? env : tdf_name ? tdf_name : "";
  t.messageBase = message_base;
  t.textBase = text_base;
  if (t.out) std::fclose(t.out);
  t.out = nullptr;
  t.initialized = true;
  stream(t);
}

_dvo_Int _dvo_add_source_file(_dvo_Ulong check_sum, _dvo_Ulong check_xor) {
  Trace& t = trace();
  std::lock_guard<std::mutex> guard(t.lock);
  const _dvo_Int file = ++t.files;
  put(t, "SF %xh %lxh %lxh\n", unsigned(file), check_sum, check_xor);
  t.current = file;
  t.sums.push_back({check_sum, check_xor});
  return file;
}

void _dvo_term() {
  {
    Trace& t = trace();
    std::lock_guard<std::mutex> guard(t.lock);
    while (!t.frames.empty()) t.frames.pop_back();
  }
  close_trace();
}

void _dvo_enter_test_class(_dvo_Id id, _dvo_Int file, _dvo_Id caller, _dvo_Int caller_file) {
  enter(id, file, caller, caller_file, false);
}
void _dvo_enter_test_suite(_dvo_Id id, _dvo_Int file, _dvo_Id caller, _dvo_Int caller_file) {
  enter(id, file, caller, caller_file, false);
}
void _dvo_enter_test_case(_dvo_Id id, _dvo_Int file, _dvo_Id caller, _dvo_Int caller_file) {
  enter(id, file, caller, caller_file, false);
}
void _dvo_enter_proc(_dvo_Id id, _dvo_Int file, _dvo_Id caller, _dvo_Int caller_file) {
  enter(id, file, caller, caller_file, false);
}
void _dvo_enter_stub(_dvo_Id id, _dvo_Int file, _dvo_Id caller, _dvo_Int caller_file) {
  enter(id, file, caller, caller_file, true);
}
void _dvo_exit_test_class(_dvo_Int, _dvo_Int) { leave(false); }
void _dvo_exit_test_suite(_dvo_Int, _dvo_Int) { leave(false); }
void _dvo_exit_test_case(_dvo_Int, _dvo_Int) { leave(false); }
void _dvo_exit_proc(_dvo_Int) { leave(false); }
void _dvo_exit_stub(_dvo_Int) { leave(true); }

void _dvo_enter_error(_dvo_Id id, _dvo_Int file) {
  Trace& t = trace();
  std::lock_guard<std::mutex> guard(t.lock);
  const _dvo_Id model = id ? id + t.messageBase : 0xffffffffUL;
  const unsigned long lifeline = running(t);
  select(t, file);
  put(t, "CI %lxh\n", lifeline);
  put(t, "ST 164\n");
  put(t, "ME %lxh %lxh\n", model, lifeline);
  if (!t.frames.empty()) t.frames.back().errors.push_back({model, file});
}

void _dvo_exit_error(_dvo_Id) {
  Trace& t = trace();
  std::lock_guard<std::mutex> guard(t.lock);
  if (t.frames.empty() || t.frames.back().errors.empty()) return;
  const auto e = t.frames.back().errors.back();
  t.frames.back().errors.pop_back();
  select(t, e.second);
  put(t, "MR %lxh\n", e.first);
}

void _dvo_unexpected_exception(_dvo_Id id, _dvo_Int file) {
  Trace& t = trace();
  std::lock_guard<std::mutex> guard(t.lock);
  select(t, file);
  put(t, "OT %lxh 0\n", id);
  put(t, "ST 164\n");
  put(t, "AC fffffffeh %lxh\n", running(t));
}

void _dvo_comment(_dvo_Id id, _dvo_Int file) {
  Trace& t = trace();
  std::lock_guard<std::mutex> guard(t.lock);
  select(t, file);
  put(t, "OT %lxh\n", id);
  put(t, "AC %lxh %lxh\n", id + t.textBase, running(t));
}

void _dvo_check(_dvo_Int v, _dvo_Id id, _dvo_Int file) { verdict(v, id, file); }
void _dvo_check_prepos(_dvo_Int v, _dvo_Id id, _dvo_Int file) {
  if (!post_muted()) verdict(v, id, file);
}
void _dvo_check_property(_dvo_Int v, _dvo_Id id, _dvo_Int file) { verdict(v, id, file); }
void _dvo_check_exception(_dvo_Int v, _dvo_Id id, _dvo_Int file) { verdict(v, id, file); }
void _dvo_check_method(_dvo_Int v, _dvo_Id id, _dvo_Int file) { verdict(v, id, file); }
void _dvo_check_stub(_dvo_Int v, _dvo_Id id, _dvo_Int file) { verdict(v, id, file); }

void _dvo_print_start(_dvo_Id id, _dvo_Int file) {
  Trace& t = trace();
  std::lock_guard<std::mutex> guard(t.lock);
  t.printId = id;
  t.printFile = file;
  t.printText.clear();
}

void _dvo_print_text(const char* value, const _dvo_Car* text) {
  Trace& t = trace();
  std::lock_guard<std::mutex> guard(t.lock);
  std::string label = text ? text : "";
  label.erase(0, label.find_first_not_of(" \t\r\n"));
  if (!t.printText.empty()) t.printText += "; ";
  t.printText += label + " = " + (value ? value : "");
}

void _dvo_print_end() {
  Trace& t = trace();
  std::lock_guard<std::mutex> guard(t.lock);
  select(t, t.printFile);
  put(t, "NO %s\n", quoted(t.printText).c_str());
  put(t, "OT %lxh\n", t.printId);
  put(t, "CI %lxh\n", running(t));
  t.printText.clear();
}

// ---- Contracts: the code dravoccp inserts from the .oti directives ----

_dvo_Int _dvk_class_file(_dvo_Ulong check_sum, _dvo_Ulong check_xor) {
  Trace& t = trace();
  std::lock_guard<std::mutex> guard(t.lock);
  // Before _dvo_init (a static object's constructor) nothing is traced.
  if (!t.initialized) return 0;
  for (size_t i = 0; i < t.sums.size(); ++i)
    if (t.sums[i].first == check_sum && t.sums[i].second == check_xor) return _dvo_Int(i + 1);
  const _dvo_Int file = ++t.files;
  put(t, "SF %xh %lxh %lxh\n", unsigned(file), check_sum, check_xor);
  t.current = file;
  t.sums.push_back({check_sum, check_xor});
  return file;
}

void _dvk_assert_invariant(_dvo_Int v, _dvo_Id id, _dvo_Int file) {
  if (file > 0) verdict(v, id, file);
}
void _dvk_assert_pre_cond(_dvo_Int v, _dvo_Id id, _dvo_Int file) {
  if (file > 0) verdict(v, id, file);
}
void _dvk_assert_post_cond(_dvo_Int v, _dvo_Id id, _dvo_Int file) {
  if (file > 0 && !post_muted()) verdict(v, id, file);
}

namespace {

// One record of the state chart: the node marked (with an outcome when
// `outcome` is not negative), then an action on the running lifeline.
void state_record(_dvo_Id id, _dvo_Int file, int outcome, _dvo_Ulong action, bool failed) {
  if (file <= 0) return;
  Trace& t = trace();
  std::lock_guard<std::mutex> guard(t.lock);
  select(t, file);
  if (outcome < 0)
    put(t, "OT %lxh\n", id);
  else
    put(t, "OT %lxh %d\n", id, outcome);
  if (failed) put(t, "ST 164\n");
  if (action) put(t, "AC %lxh %lxh\n", action, running(t));
}

}  // namespace

void _dvk_fire_transition(_dvo_Id id, _dvo_Int file) { state_record(id, file, -1, 0, false); }
void _dvk_current_state(_dvo_Id id, _dvo_Int file) {
  state_record(id, file, -1, id + trace().textBase, false);
}
void _dvk_illegal_transition(_dvo_Id id, _dvo_Int file) { state_record(id, file, 2, 0xfffffffcUL, true); }
void _dvk_multiple_transitions(_dvo_Id id, _dvo_Int file) { state_record(id, file, 3, 0xfffffffbUL, true); }

int _dvk_uncaught() { return std::uncaught_exceptions(); }

bool _dvk_mute_post(bool on) {
  const bool saved = muted;
  muted = on;
  return saved;
}

// The scanner's words, positions and modes, the input stack of texts and
// files, and the loading of library units in the middle of a parse.
#include "analysis/ada/scan.h"

#include "analysis/ada/scope.h"
#include "analysis/ada/sem.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

fe_node* fe_last_value = nullptr;
int fe_scan_errors = 0;

namespace {

struct Keyword {
  const char* text;
  int code;
  bool ada95_only;
  bool after_name;
};

const Keyword kKeywords[] = {
    {"ABORT", 282, false, false}, {"ABS", 283, false, false}, {"ABSTRACT", 284, true, false},
    {"ACCEPT", 285, false, false}, {"ACCESS", 286, false, true}, {"ALIASED", 287, true, false},
    {"ALL", 289, false, true}, {"AND", 290, false, false}, {"ARRAY", 291, false, false},
    {"AT", 292, false, false}, {"BEGIN", 293, false, false}, {"BODY", 294, false, false},
    {"CASE", 295, false, false}, {"CONSTANT", 296, false, false}, {"DECLARE", 297, false, false},
    {"DELAY", 298, false, false}, {"DELTA", 299, false, true}, {"DIGITS", 300, false, true},
    {"DO", 301, false, false}, {"ELSE", 302, false, false}, {"ELSIF", 303, false, false},
    {"END", 304, false, false}, {"ENTRY", 305, false, false}, {"EXCEPTION", 306, false, false},
    {"EXIT", 307, false, false}, {"FOR", 308, false, false}, {"FUNCTION", 309, false, false},
    {"GENERIC", 310, false, false}, {"GOTO", 311, false, false}, {"IF", 312, false, false},
    {"IN", 313, false, false}, {"IS", 315, false, false}, {"LIMITED", 316, false, false},
    {"LOOP", 317, false, false}, {"MOD", 318, false, false}, {"NEW", 319, false, false},
    {"NO", 355, false, false}, {"NOT", 320, false, false}, {"NULL", 321, false, false},
    {"OF", 322, false, false}, {"OR", 323, false, false}, {"OTHERS", 324, false, false},
    {"OUT", 325, false, false}, {"PACKAGE", 326, false, false}, {"PRAGMA", 327, false, false},
    {"PRIVATE", 328, false, false}, {"PROCEDURE", 329, false, false}, {"PROTECTED", 330, true, false},
    {"RAISE", 331, false, false}, {"RANGE", 332, false, false}, {"RECORD", 333, false, false},
    {"REM", 334, false, false}, {"RENAMES", 335, false, false}, {"REQUEUE", 336, true, false},
    {"RETURN", 337, false, false}, {"REVERSE", 338, false, false}, {"SELECT", 339, false, false},
    {"SEPARATE", 340, false, false}, {"SUBTYPE", 341, false, false}, {"TAGGED", 342, true, false},
    {"TASK", 343, false, false}, {"TERMINATE", 344, false, false}, {"THEN", 345, false, false},
    {"TYPE", 346, false, false}, {"UNTIL", 347, true, false}, {"USE", 348, false, false},
    {"WHEN", 349, false, false}, {"WHILE", 350, false, false}, {"WITH", 351, false, false},
    {"XOR", 352, false, false}, {"_INTERNAL", 367, false, false}, {"_NO", 361, false, false},
    {"_NOCHECK", 362, false, false},
};

struct Frame {
  Frame* older = nullptr;
  std::FILE* file = nullptr;
  void* buffer = nullptr;
  int saved_line = 0, saved_column = 0, saved_offset = 0;
  bool saved_ada83 = false;
  FeFile* saved_file = nullptr;
  fe_name* unit = nullptr;
  int kind = 1;
  FeFile* record = nullptr;
};

struct ScanState {
  int line = 1, column = 1, offset = 0, pending = 0;
  bool ada83 = false;
  bool var = false, bracket = false, stub = false;
  int pending_token = 0;
  FeFile* file = nullptr;
  Frame* top = nullptr;
  int depth = 0;
  bool continue_loading = false;
  Frame* finished = nullptr;
  std::FILE* trace = nullptr;
};

ScanState& st() {
  static ScanState s;
  return s;
}

std::string upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

void fe_trace_open() { st().trace = std::fopen("trace", "w"); }

void fe_trace_printf(const char* format, ...) {
  if (!st().trace) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(st().trace, format, args);
  va_end(args);
}

void fe_trace_text(const char* text) { fe_trace_printf("%s", text); }

void fe_scanner_failed(const char* message) {
  std::fprintf(stderr, "Internal Error: %s\n", message);
  std::exit(9);
}

void fe_set_modes(bool var, bool bracket, bool stub) {
  st().var = var;
  st().bracket = bracket;
  st().stub = stub;
}
void fe_set_ada83(bool ada83) { st().ada83 = ada83; }
bool fe_scan_var_mode() { return st().var; }
bool fe_scan_stub_mode() { return st().stub; }
bool fe_scan_bracket_mode() { return st().bracket; }
bool fe_scan_stub_or_var_mode() { return st().stub || st().var; }
void fe_set_pending_token(int code) { st().pending_token = code; }
FeFile* fe_current_file() { return st().file; }

void fe_scan_advance(int length) {
  ScanState& s = st();
  s.column += s.pending;
  s.offset += s.pending;
  s.pending = length;
}

void fe_scan_fix_length(int length) { st().pending = length; }

void fe_scan_newline() {
  ScanState& s = st();
  s.line++;
  s.column = 1;
  s.offset += s.pending;
  s.pending = 0;
}

int fe_scan_token(int code, const char* text, bool keep_text) {
  ScanState& s = st();
  fe_name* name = keep_text || code < 256 ? fe_name_intern(text) : fe_name_intern(upper(text));
  fe_last_value = node_new_lexical(name, code, s.file, s.line, s.column, s.offset, s.pending);
  return code;
}

int fe_scan_word(const char* text) {
  std::string u = upper(text);
  const auto* end = std::end(kKeywords);
  const auto* k = std::lower_bound(std::begin(kKeywords), end, u,
                                   [](const Keyword& kw, const std::string& t) { return std::strcmp(kw.text, t.c_str()) < 0; });
  if (k != end && u == k->text && !(k->ada95_only && st().ada83)) return fe_scan_token(k->code, u.c_str(), false);
  // A word after a dot is a selector (a component named Step), never a
  // script word.
  const bool selector = fe_last_value && fe_last_value->nature == N_LEXICAL && fe_last_value->V.lex.token == '.';
  if (st().var && !selector) {
    static const std::pair<const char*, int> words[] = {
        {"NB_VALEUR", 373}, {"NB_HAZARD", 374}, {"BORNES", 375}, {"INCREMENT", 380},
        {"NB_VALUE", 373},  {"NB_RANDOM", 374}, {"BOUNDS", 375}, {"STEP", 380}};
    for (const auto& w : words)
      if (u == w.first) return fe_scan_token(w.second, u.c_str(), false);
  }
  return fe_scan_token(354, u.c_str(), false);
}

bool fe_scan_after_name(int code) { return code == 354 || code == 286 || code == 289 || code == 299 || code == 300; }

void fe_scan_illegal(const char* text, bool mode_dependent) {
  ScanState& s = st();
  char argument[16];
  if (mode_dependent) std::snprintf(argument, sizeof argument, "'%c'", text[0]);
  else std::snprintf(argument, sizeof argument, "%02x", static_cast<unsigned char>(text[0]));
  fe_scan_errors++;
  fe_report_at(FE_Erreur, 7, s.file ? s.file->name : nullptr, s.line, s.column, {argument});
}

int fe_yylex() {
  ScanState& s = st();
  if (s.pending_token) {
    int t = s.pending_token;
    s.pending_token = 0;
    return t;
  }
  extern int fe_yylex_raw();
  int t = fe_yylex_raw();
  if (s.pending_token && t != 360 && t != 0) {
    int queued = s.pending_token;
    s.pending_token = t;
    t = queued;
  }
  if (fe_last_value) fe_last_value->consumed = true;
  return t < 0 ? 0 : t;
}

namespace {

void push_frame(Frame* f, int line, bool ada83) {
  ScanState& s = st();
  if (s.top) {
    s.top->saved_line = s.line;
    s.top->saved_column = s.column + s.pending;
    s.top->saved_offset = s.offset + s.pending;
    s.top->saved_ada83 = s.ada83;
    s.top->saved_file = s.file;
  }
  s.pending = 0;
  f->older = s.top;
  s.top = f;
  s.depth++;
  s.line = line;
  s.column = 1;
  s.offset = 0;
  s.ada83 = ada83;
  s.file = f->record;
  fe_scan_switch(f->buffer);
  if (s.depth == 1) fe_scan_initial();
  fe_trace_printf("loading : %s\n", fe_name_text(f->record->name));
}

}  // namespace

void fe_push_text(const char* text, const char* file_name, int line, bool ada83) {
  auto* f = new Frame();
  f->record = new FeFile();
  f->record->name = fe_name_intern(file_name);
  f->buffer = fe_scan_buffer_for_text(text);
  push_frame(f, line, ada83);
}

bool fe_push_file(fe_name* file, fe_name* reference, fe_name* unit, int kind, bool ada83) {
  std::string path = fe_name_text(file);
  if (reference && !path.empty() && path[0] != '/') {
    std::string ref = fe_name_text(reference);
    std::size_t slash = ref.rfind('/');
    path = (slash == std::string::npos ? std::string("./") : ref.substr(0, slash + 1)) + path;
  }
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) {
    fe_report_at(FE_Fatale, 8, nullptr, 0, 0, {"source", path});
    return false;
  }
  auto* f = new Frame();
  f->file = in;
  f->unit = unit;
  f->kind = kind;
  f->record = new FeFile();
  f->record->name = fe_name_intern(path);
  f->buffer = fe_scan_buffer_for_file(in);
  push_frame(f, 1, ada83);
  return true;
}

int fe_scan_end_of_input() {
  ScanState& s = st();
  if (s.continue_loading) fe_continue_loading();
  s.pending = 0;
  Frame* f = s.top;
  if (!f) return 0;
  if (s.depth <= 1) {
    if (f->file) std::fclose(f->file);
    fe_trace_printf("end loading : %s\n", fe_name_text(f->record->name));
    s.top = nullptr;
    s.depth = 0;
    fe_scan_delete(f->buffer);
    delete f;
    return 0;
  }
  Frame* below = f->older;
  fe_scan_switch(below->buffer);
  fe_scan_delete(f->buffer);
  f->buffer = nullptr;
  if (f->file) std::fclose(f->file);
  f->file = nullptr;
  fe_trace_printf("end loading : %s\n", fe_name_text(f->record->name));
  s.line = below->saved_line;
  s.column = below->saved_column;
  s.offset = below->saved_offset;
  s.ada83 = below->saved_ada83;
  s.file = below->saved_file;
  s.finished = f;
  s.continue_loading = true;
  fe_scan_initial();
  return 360;
}

void fe_continue_loading() {
  ScanState& s = st();
  if (!s.continue_loading) return;
  Frame* f = s.finished;
  scope_back();
  s.top = f->older;
  s.depth--;
  FeFile* below = s.top ? s.top->record : nullptr;
  if (f->unit) {
    if (FeUnit* u = unit_find(fe_name_text(f->unit))) {
      fe_node* node = f->kind == 0 ? u->body_node : u->spec_node;
      if (node) scope_insert_chain(get_sub_scope(node));
    }
  } else if (below && below->last_with && !below->last_with->V.with_unit.unit) {
    if (FeUnit* u = unit_find(fe_name_text(below->last_with->name))) below->last_with->V.with_unit.unit = u->spec_node;
  }
  fe_trace_printf("continue loading : %s\n", below ? fe_name_text(below->name) : "");
  delete f;
  s.finished = nullptr;
  s.continue_loading = false;
}

void fe_reset_input() {
  ScanState& s = st();
  if (!s.top && !s.finished) return;
  // A parse that ended in the middle of loaded units leaves their frames.
  while (s.top) {
    Frame* f = s.top;
    s.top = f->older;
    if (f->file) std::fclose(f->file);
    if (f->buffer) fe_scan_delete(f->buffer);
    delete f;
  }
  delete s.finished;
  s.finished = nullptr;
  s.depth = 0;
  s.continue_loading = false;
  s.pending_token = 0;
  for (FeUnit* u : fe_units()) {
    if (!u->spec_node) u->spec_loading = false;
    if (!u->body_node) u->body_loading = false;
  }
  scope_set_current(nullptr);
}

namespace {

// Declares a with-unit node where the unit's context clause is visible.
void declare_with(fe_node* with, bool current_scope) {
  FeScope* current = scope_current();
  if (!current) return;
  FeScope* target = current_scope ? current : current->chain;
  if (!target) return;
  for (fe_node* d : scope_homonyms(target, with->name))
    if (d->nature == N_WITH_UNIT) return;
  if (current_scope) scope_add(with, 0);
  else scope_add_up(with, 0);
}

}  // namespace

fe_node* fe_load_unit(const std::string& names, int how, fe_node** out_with) {
  std::string name = upper(names);
  if (how == FE_LOAD_PACKAGE) {
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return nullptr;
    name = name.substr(0, dot);
  }
  if (name.empty()) return nullptr;
  FeUnit* u = unit_find(name);
  bool body = how == FE_LOAD_SEPARATE;
  ScanState& s = st();
  auto make_with = [&](fe_node* unit) {
    fe_node* w = node_new_lexical(fe_name_intern(name), 0, s.file, 0, 0, 0, 1);
    w->nature = N_WITH_UNIT;
    w->V.with_unit.unit = unit;
    w->in_scope |= 0x80;
    if (s.file) {
      if (!s.file->first_with) s.file->first_with = w;
      else if (s.file->last_with && s.file->last_with != w) s.file->last_with->next = w;
      s.file->last_with = w;
    }
    if (out_with) *out_with = w;
    return w;
  };
  fe_node* node = u ? (body ? u->body_node : u->spec_node) : nullptr;
  if (node) {
    if (how == FE_LOAD_WITH) declare_with(make_with(node), s.bracket);
    else if (how == FE_LOAD_PACKAGE) scope_insert_chain(get_sub_scope(node));
    return node;
  }
  fe_name* file = u ? (body ? u->body_file : u->spec_file) : nullptr;
  if (!file) {
    fe_report_at(FE_Fatale, 12, s.file ? s.file->name : nullptr, s.line, s.column, {name});
    return nullptr;
  }
  bool& loading = body ? u->body_loading : u->spec_loading;
  if (loading) {
    fe_report_at(FE_Erreur, 5, s.file ? s.file->name : nullptr, s.line, s.column);
    return nullptr;
  }
  if (how == FE_LOAD_WITH) declare_with(make_with(nullptr), false);
  loading = true;
  scope_switch_none();
  fe_push_file(file, body ? u->body_link : u->spec_link, (how == FE_LOAD_WITH || how == FE_LOAD_BODY) ? nullptr : u->name,
               body ? 0 : 1, u->flags & (body ? 2 : 1));
  // The loaded unit's text follows the token the parser holds.
  s.pending_token = 359;
  return nullptr;
}

void fe_load_spec_if_elsewhere(const std::string& names) {
  FeUnit* u = unit_find(upper(names));
  if (!u || u->spec_node || !u->spec_file || u->spec_loading) return;
  ScanState& s = st();
  std::string path = fe_name_text(u->spec_file);
  if (u->spec_link && path[0] != '/') {
    std::string ref = fe_name_text(u->spec_link);
    std::size_t slash = ref.rfind('/');
    path = (slash == std::string::npos ? std::string("./") : ref.substr(0, slash + 1)) + path;
  }
  if (s.file) {
    struct stat a, b;
    if (path == fe_name_text(s.file->name)) return;
    if (::stat(path.c_str(), &a) == 0 && ::stat(fe_name_text(s.file->name), &b) == 0 && a.st_dev == b.st_dev &&
        a.st_ino == b.st_ino)
      return;
  }
  u->spec_loading = true;
  scope_switch_none();
  fe_push_file(u->spec_file, u->spec_link, nullptr, 1, u->flags & 1);
  s.pending_token = 359;
}

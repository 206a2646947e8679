// Runtime-analysis probes: each observable function pushes a stack record
// on entry and pops it on every way out, with the reports of tracing,
// memory profiling and performance profiling beside it; the routine and
// text records they name go into the static trace of the function's file.
#include "instrument/c/probes_trace.h"
#include "foundation/run_state.h"

#include "instrument/c/active_lines.h"
#include "instrument/c/alpha.h"
#include "instrument/c/instr_file.h"
#include "instrument/c/messages.h"
#include "instrument/c/modif.h"
#include "instrument/c/options.h"
#include "instrument/c/paths.h"
#include "instrument/c/pragmas.h"
#include "instrument/c/probes.h"
#include "instrument/c/scopes.h"
#include "instrument/c/tree.h"
#include "instrument/c/tsf.h"

#include <QString>

#include <string>
#include <vector>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane C instrumentor runtime analysis probes 7.0.0.1";

// The kind of insertion point that a generated harness's call place records.
constexpr uint32_t START_OF_MAIN_POINT = 32;
// The owned text of the typed return form is bounded like the head's C text.
constexpr std::size_t TYPED_TEXT_MAX = 2047;

TraceState g_trace;
const refp* g_start_of_main = nullptr;
// The list of inspected globals goes (registered last, so first) before the
// state is put back.
[[maybe_unused]] const int run_state_kept =
    (run_state(g_trace, g_start_of_main), run_state_add([] { counted_list_free(g_trace.globals); }), 0);

ProbeState& st() {
  return probe_state();
}

const Cc1Options& opt() {
  return *st().options;
}

int32_t depth_key(int32_t key) {
  return key - st().depth;
}

QString qs(std::string_view text) {
  return QString::fromLocal8Bit(text.data(), static_cast<int>(text.size()));
}

alpha* function_name() {
  return st().function_name;
}

bool marked(const alpha* name, uint32_t mark) {
  return name && (name->marks & mark) == mark;
}

// "<prefix>(<static trace number>)" or "<prefix>(<number>,<value>)".
std::string trace_text(const char* prefix) {
  return std::string(prefix) + "(" + std::to_string(g_trace.tsf->number) + ")";
}
std::string trace_text(const char* prefix, long long value) {
  return std::string(prefix) + "(" + std::to_string(g_trace.tsf->number) + "," + std::to_string(value) + ")";
}

// The identifier a call calls, looking through parentheses; null for another callee.
const CNode* called_identifier(const CNode* call) {
  const CNode* c = call->child;
  while (c && c->kind == PAREN) c = c->child;
  return c && c->kind == IDENTIFIER && c->text ? c : nullptr;
}

// Preorder walk of a subtree (node, its children, then its following siblings
// within the subtree); stops when the visitor returns true and gives that node.
template <typename Visit>
const CNode* preorder_find(const CNode* root, Visit visit) {
  std::vector<const CNode*> pending;
  if (root) pending.push_back(root);
  while (!pending.empty()) {
    const CNode* n = pending.back();
    pending.pop_back();
    if (visit(n)) return n;
    std::vector<const CNode*> children;
    for (const CNode* c = n->child; c; c = c->next) children.push_back(c);
    for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(*it);
  }
  return nullptr;
}

bool is_declaration_item(const CNode* n) {
  switch (n->kind) {
    case INIT_DECLARATOR: case DECL_GROUP: case IDENTIFIER: case TYPE_NAME: case EXTRA_QUALIFIER:
    case VOID: case CHAR: case SHORT: case INT: case LONG: case FLOAT: case DOUBLE: case SIGNED:
    case UNSIGNED: case CONST: case VOLATILE: case STRUCT: case UNION: case ENUM:
      return true;
    default:
      return false;
  }
}

// Whether a declaration item declares the name.
bool declares(const CNode* item, const alpha* name) {
  if (item->kind == INIT_DECLARATOR) return item->text == name;
  if (item->kind != DECL_GROUP) return false;
  for (const CNode* c = item->child; c; c = c->next)
    if (c->kind == INIT_DECLARATOR && c->text == name) return true;
  return false;
}

bool wants_dump_stream() {
  return opt().coverage || opt().mempro || opt().perfpro;
}

// The dump texts around a construct: the results of coverage and profiling,
// then the trace's, opened before `open_at` and closed after `close_at`.
void insert_dumps(const SrcPos& open_at, const SrcPos& close_at, const char* results, const char* trace,
                  const char* close) {
  int32_t key = depth_key(PROBE_KEY);
  if (wants_dump_stream()) {
    insert_before(open_at, key, results);
    insert_after(close_at, key, close);
  }
  if (opt().trace) {
    insert_before(open_at, key, trace);
    insert_after(close_at, key, close);
  }
}

// The inspected globals the trailer may parse: none when no variable of the
// list is used in an expression and left to inspection.
counted_list* effective_globals() {
  if (!g_trace.globals_taken) {
    g_trace.globals_taken = true;
    g_trace.globals = inspected_globals_take();
    bool any = false;
    for (counted_list* c = g_trace.globals; c && !any; c = c->next) {
      auto* name = static_cast<alpha*>(c->key);
      any = (name->marks & MARK_USED) && !(name->marks & MARK_NO_INSPECT);
    }
    if (!any) g_trace.globals = counted_list_free(g_trace.globals);
  }
  return g_trace.globals;
}

bool traces_or_harness() {
  return !tsf_files().empty() || g_trace.start_of_main;
}

// ---- return statements ----

enum class ReturnForm { Statement, Expression, Typed, Void };

struct ReturnShape {
  ReturnForm form = ReturnForm::Statement;
  std::string type;    // typed form: the type text
  bool function_type = false;  // typed form of a function returning a function pointer
};

bool is_comparison_or_cast(int kind) {
  switch (kind) {
    case LE_OP: case GE_OP: case EQ_OP: case NE_OP: case LT: case GT: case CAST:
      return true;
    default:
      return false;
  }
}

// The text of the function head that names its return type: the head's C text
// cut where the function's name begins (class 1) or at its last "*" (class 2).
std::string head_type_text(const CNode* head, int cls, std::size_t room) {
  std::string text = tree_print_expr(head, room);
  std::size_t cut = std::string::npos;
  if (cls == 2) {
    cut = text.rfind('*');
  } else {
    std::string_view name = alpha_view(function_name());
    if (!name.empty()) cut = text.rfind(name);
  }
  if (cut != std::string::npos) text.erase(cut);
  return text;
}

ReturnShape return_shape(const CNode* expr, const CNode* call) {
  ReturnShape shape;
  if (opt().before_return_expr || !call) return shape;
  alpha* name = function_name();
  const CNode* head = st().function->child;
  const CNode* first = head ? head->child : nullptr;
  const CNode* second = first ? first->next : nullptr;
  bool pragma = marked(name, MARK_RETURN_TYPE);
  bool is_void = first && first->kind == VOID && second && second->kind == IDENTIFIER && second->text == name;
  bool void_pointer = marked(name, MARK_RETURNS_VOID_POINTER);
  if (!void_pointer) {
    const CNode* callee = called_identifier(call);
    if (callee && marked(callee->text, MARK_RETURNS_VOID_POINTER)) {
      const CNode* seen = preorder_find(expr, [&](const CNode* n) { return n == call || is_comparison_or_cast(n->kind); });
      void_pointer = seen == call;
    }
  }
  int cls = 0;
  for (const CNode* c = first; c && cls == 0; c = c->next) {
    switch (c->kind) {
      case DOUBLE: case FLOAT: case STRUCT: case UNION: case VOID: case TYPE_NAME:
        cls = 1;
        break;
      case PAREN_DECLARATOR:
        if (c->child && c->child->kind == STAR) cls = 2;
        break;
      default:
        break;
    }
  }
  if (!pragma && is_void && !void_pointer) {
    shape.form = ReturnForm::Void;
    return shape;
  }
  if (!pragma && !void_pointer && cls == 0) {
    shape.form = ReturnForm::Expression;
    return shape;
  }
  shape.form = ReturnForm::Typed;
  shape.function_type = !pragma && cls == 2;
  if (pragma) {
    const char* type = return_type_find(alpha_view(name));
    if (!type)
      msg_fatal_error(tr_text("Fatal Error", "No return type to function %1", "%1 : function name").arg(qs(alpha_view(name))));
    shape.type = type;
  } else if (void_pointer) {
    shape.type = second && second->kind == CONST ? "void const *" : "void *";
  } else {
    std::size_t prefix = std::string_view("*/_DVL_STACK_OUT_EXPR_FTYPE_START(").size();
    shape.type = head_type_text(head, cls, TYPED_TEXT_MAX - prefix);
  }
  return shape;
}

// The exit reports of the three runtimes in one of the expression texts.
void exit_reports_expr(const SrcPos& at, int32_t key) {
  if (opt().trace) insert_after(at, key, "+_DVT_OUT_EXPR");
  if (opt().mempro) {
    InstrLineOffset(nullptr, &at, true);
    insert_after(at, key, "+_DVP_OUT_EXPR");
  }
  if (opt().perfpro) insert_after(at, key, "+_DVQ_OUT_EXPR");
  if (in_main_function()) insert_after(at, key, "+_DVL_END_EXEC_EXPR");
}

SrcPos after_keyword(const SrcPos& keyword, uint32_t length) {
  SrcPos pos = keyword;
  pos.column += length - 1;
  return pos;
}

}  // namespace

TraceState& trace_state() {
  return g_trace;
}

void trace_writer_setup(const Cc1Options* o) {
  tsf_set_temporary_mode();
  tsf_set_file_name(o->tsf_name);
  tsf_set_directory(o->tsf_dir);
  unsigned bits = (o->trace ? TSF_TRACE : 0u) | (o->mempro ? TSF_MEMPRO : 0u) | (o->perfpro ? TSF_PERFPRO : 0u) |
                  (o->perfpro_process ? TSF_PERFPRO_PROCESS : 0u);
  tsf_set_provider(bits, "DVT", "C");
}

void trace_state_start() {
  trace_state_free();
  g_trace = TraceState{};
  g_start_of_main = nullptr;
}

void trace_state_free() {
  g_trace.globals = counted_list_free(g_trace.globals);
  g_trace.tsf = nullptr;
}

bool runtime_analysis() {
  return st().options && st().options->runtime;
}

bool UseFileTsf(const SrcPos& pos) {
  if (!runtime_analysis()) return false;
  if (pos.phys_line == 0 || !pos.dir || !pos.file) return false;
  if (!FileIsInstrumented(pos.dir, pos.file) || !DirectoryIsInstrumented(pos.dir)) return false;
  tsf_file*& f = g_trace.tsf;
  if (!f || f->name != pos.file || f->dir != pos.dir) {
    std::size_t known = tsf_files().size();
    f = tsf_open(pos.file, pos.dir);
    // A new block's checksum starts from the active lines of its source.
    if (tsf_files().size() != known && f->checksum == TSF_SEED) f->checksum ^= valid_lines_sum(pos.file, pos.dir);
  }
  return true;
}

bool trace_observable() {
  return g_trace.routine != 0;
}

void TraceTopLevelStart() {
  g_start_of_main = refp_find_kind(START_OF_MAIN_POINT);
  g_trace.start_of_main = g_start_of_main != nullptr;
}

void TraceTopLevelEnd() {
  if (!g_start_of_main) return;
  modif_list* list = &st().modifs;
  modif_add(list, &g_start_of_main->start, LINK_KEY, false, false, "/*");
  modif_add(list, &g_start_of_main->end, LINK_KEY, true, false, opt().mempro ? "*/ _DVU_DVP_START_OF_MAIN" : "*/");
}

void InstrFunctionRename(CNode* fd) {
  alpha* name = fd->text;
  const CNode* id = preorder_find(fd, [&](const CNode* n) { return n->kind == IDENTIFIER && n->text == name; });
  if (!id)
    msg_internal_error(tr_text("Assertion", "InstrFunctionRename(): cannot retrieve name of function"));
  bool remove = marked(name, MARK_REMOVE);
  insert_before(id->start, depth_key(PROBE_KEY), remove ? "_dvl_remove_" : "_dvu_stub_");
  if (!remove) msg_info(tr_text("User Info", "Function %1 renamed").arg(qs(alpha_view(name))));
}

void TraceFunctionRename(CNode* fd) {
  alpha* name = fd->text;
  if (!marked(name, MARK_RENAME) || fd->start.stopped || !fd->start.dir || !fd->start.file) return;
  if (FileIsInstrumented(fd->start.dir, fd->start.file) && DirectoryIsInstrumented(fd->start.dir))
    InstrFunctionRename(fd);
}

void TraceFunctionRoutine(CNode* fd) {
  g_trace.routine = 0;
  CNode* body = fd->child ? fd->child->next : nullptr;
  if (!body || !UseFileTsf(body->start)) return;
  g_trace.routine = tsf_write_routine(g_trace.tsf, alpha_view(fd->text), body->start.line, 0, false);
}

void TraceBlockStatics(CNode* block) {
  if (!opt().mempro || opt().no_inspect_all || !trace_observable()) return;
  if (block->child && block->child->kind == LOCAL_STATICS) InstrExternStatic(block);
}

void InstrExternStatic(CNode* block) {
  if (!block || block->kind != BLOCK || !block->child || block->child->kind != LOCAL_STATICS)
    msg_internal_error(tr_text("Assertion", "Bad tree when calling InstrExternStatic()"));
  auto* statics = reinterpret_cast<counted_list*>(block->child->text);
  for (counted_list* c = statics; c; c = c->next) {
    auto* name = static_cast<alpha*>(c->key);
    if (name->marks & MARK_NO_INSPECT) continue;
    uint32_t k = g_trace.deep_globals++;
    // The probe follows the run of declarations that begins with the variable's.
    CNode* item = block->child->next;
    while (item && !declares(item, name)) item = item->next;
    if (!item) item = block->child;
    while (item && (item->kind == LOCAL_STATICS || is_declaration_item(item))) item = item->next;
    std::string text = "_DVP_USE_DEEP_GLOBAL(" + std::string(alpha_view(name)) + "," + std::to_string(k) + ")";
    Extent e = item ? SubtreeExtent(item) : Extent{nullptr, nullptr};
    if (e.first)
      insert_before(statement_start(e.first), depth_key(PROBE_KEY), text);
    else
      insert_before(block->end, depth_key(PROBE_KEY), text);
  }
}

void InstrLineOffset(const SrcPos* a, const SrcPos* b, bool after) {
  if (!a && !b) msg_internal_error(tr_text("Assertion", "Nothing to do here"));
  const SrcPos& p = a ? *a : *b;
  const CNode* fd = st().function;
  const CNode* body = fd->child->next;
  long long value;
  if (p.file == fd->start.file && p.dir == fd->start.dir) {
    // Written signed: a line marker may take a line back before the body.
    value = static_cast<long long>(p.line) - static_cast<long long>(body->start.line);
  } else {
    value = tsf_write_text(g_trace.tsf, location_format_dir(alpha_view(p.dir), alpha_view(p.file), p.line), 0, 0);
  }
  const char* prefix = a && b ? "(_DVP_LINE_OFFSET_EXPR_START" : a ? " _DVP_LINE_OFFSET" : "+_DVP_LINE_OFFSET_EXPR";
  std::string text = trace_text(prefix, value);
  if (a && b) text += ",(";
  int32_t key = depth_key(PROBE_KEY);
  if (after)
    insert_after(p, key, text);
  else
    insert_before(p, key, text);
  if (a && b) insert_after(*b, key, "))");
}

void TraceEntryDumps(CNode* fd) {
  if (!instrumenting() || !marked(fd->text, MARK_DUMP_INCOMING)) return;
  CNode* body = fd->child->next;
  insert_dumps(body->start, body->end, "{_DVCPQ_DUMP(_DVCPQ_RESET);", "{_DVT_START_DUMP", "}");
}

void TraceEntryProbes(CNode* fd) {
  if (!trace_observable()) return;
  CNode* body = fd->child->next;
  int32_t key = depth_key(PROBE_KEY);
  if (opt().trace) insert_before(body->start, key, trace_text("_DVT_IN"));
  if (opt().mempro) insert_before(body->start, key, trace_text("_DVP_IN"));
  if (opt().perfpro) insert_before(body->start, key, trace_text("_DVQ_IN"));
  insert_before(body->start, key, trace_text("{_DVL_STACK_IN", g_trace.routine));
  insert_after(body->end, depth_key(INNER_KEY), "}");
}

void TraceEndDumps(CNode* body) {
  if (!instrumenting() || !marked(function_name(), MARK_DUMP_RETURNING)) return;
  int32_t key = depth_key(PROBE_KEY);
  if (wants_dump_stream()) insert_before(body->end, key, " _DVCPQ_DUMP(_DVCPQ_RESET);");
  if (opt().trace) insert_before(body->end, key, " _DVT_START_DUMP");
}

void TraceEndProbes(CNode* body) {
  if (!trace_observable()) return;
  int32_t key = depth_key(PROBE_KEY);
  insert_before(body->end, key, " _DVL_STACK_OUT");
  if (opt().trace) insert_before(body->end, key, " _DVT_OUT");
  if (opt().mempro) {
    insert_before(body->end, key, " _DVP_OUT");
    InstrLineOffset(&body->end, nullptr, false);
  }
  if (opt().perfpro) insert_before(body->end, key, " _DVQ_OUT");
}

void TraceReturnDumps(CNode* s) {
  if (!instrumenting() || !marked(function_name(), MARK_DUMP_RETURNING)) return;
  insert_dumps(s->start, s->end, "{_DVCPQ_DUMP(_DVCPQ_RESET);", "{_DVT_START_DUMP ", "}");
}

void TraceReturnProbes(CNode* s) {
  if (!trace_observable()) return;
  const CNode* expr = s->child && s->child->kind != EMPTY ? s->child : nullptr;
  const CNode* call = preorder_find(expr, [](const CNode* n) { return n->kind == CALL; });
  ReturnShape shape = return_shape(expr, call);
  int32_t key = depth_key(PROBE_KEY);
  const SrcPos& keyword = s->start;
  const SrcPos& semicolon = s->end;
  if (shape.form == ReturnForm::Statement) {
    insert_before(keyword, key, " _DVL_STACK_OUT ");
    if (opt().trace) insert_before(keyword, key, " _DVT_OUT");
    if (opt().mempro) {
      insert_before(keyword, key, " _DVP_OUT");
      InstrLineOffset(&keyword, nullptr, false);
    }
    if (opt().perfpro) insert_before(keyword, key, " _DVQ_OUT");
    insert_before(keyword, key, "{");
    insert_after(semicolon, key, "}");
    return;
  }
  Extent e = SubtreeExtent(expr);
  const SrcPos& first = e.first->start;
  const SrcPos& last = e.last->end;
  SrcPos return_end = after_keyword(keyword, 6);
  if (shape.form == ReturnForm::Expression) {
    insert_before(first, key, "((");
    insert_after(last, key, ")_DVL_STACK_OUT_EXPR_END(");
    exit_reports_expr(last, key);
    insert_after(last, key, "))");
    return;
  }
  insert_before(keyword, CLOSEST_KEY, "{/*");
  if (shape.form == ReturnForm::Typed) {
    const char* f = shape.function_type ? "F" : "";
    insert_after(return_end, key, std::string("*/_DVL_STACK_OUT_EXPR_") + f + "TYPE_START(" + shape.type + ")(");
    insert_after(last, key, std::string(")_DVL_STACK_OUT_EXPR_") + f + "TYPE_END(");
    exit_reports_expr(last, key);
    insert_after(last, key, ")");
    insert_after(semicolon, key, "}");
    return;
  }
  insert_after(return_end, key, "*/");
  insert_after(last, key, ";_DVL_STACK_OUT ");
  if (opt().trace) insert_after(last, key, " _DVT_OUT");
  if (opt().mempro) {
    InstrLineOffset(&last, nullptr, true);
    insert_after(last, key, " _DVP_OUT");
  }
  if (opt().perfpro) insert_after(last, key, " _DVQ_OUT");
  if (in_main_function()) insert_after(last, key, " _DVL_END_EXEC");
  insert_after(semicolon, key, " return;}");
}

void TraceCallDumps(CNode* call, const CNode* first, const CNode* last) {
  const CNode* id = called_identifier(call);
  if (!instrumenting() || !id || !marked(id->text, MARK_DUMP_CALLING)) return;
  insert_dumps(first->start, last->end, "(_DVCPQ_DUMP(_DVCPQ_RESET),", "(_DVT_START_DUMP_EXPR,", ")");
}

void TraceCallLineOffset(const CNode* first, const CNode* last) {
  if (opt().mempro && trace_observable()) InstrLineOffset(&first->start, &last->end, false);
}

void TraceExitCall(const CNode* first, const CNode* last) {
  int32_t key = depth_key(PROBE_KEY);
  const SrcPos& at = first->start;
  insert_before(at, key, "+_DVL_END_EXEC_EXPR),");
  if (opt().trace) insert_before(at, key, "+_DVT_OUT_EXPR");
  if (opt().mempro) {
    insert_before(at, key, "+_DVP_OUT_EXPR");
    InstrLineOffset(nullptr, &at, false);
  }
  if (opt().perfpro) insert_before(at, key, "+_DVQ_OUT_EXPR");
  insert_before(at, key, "(_DVL_STACK_OUT_VOID_EXPR_START(");
  insert_after(last->end, key, ")");
}

const char* trace_parse_globals_needed() {
  bool needed = traces_or_harness() && !opt().no_inspect_all && (effective_globals() || g_trace.deep_globals != 0);
  return needed ? "#define _DVP_PARSE_GLOBALS_NEEDED 1\n" : "#define _DVP_PARSE_GLOBALS_NEEDED 0\n";
}

void WriteTraceHeader(FILE* out) {
  const Cc1Options& o = opt();
  for (const tsf_file* f : tsf_files()) {
    if (tsf_is_empty(f)) continue;
    char text[128];
    std::snprintf(text, sizeof text, "_DVL_STACK_DECLARE(%d,0x%lXUL,0x%lXUL)\n\n", f->number,
                  static_cast<unsigned long>(f->key), static_cast<unsigned long>(f->checksum));
    std::string declaration = text;
    if (o.perfpro) declaration += "_DVQ_DECLARE(" + std::to_string(f->number) + "," + std::to_string(f->routines) + ")\n\n";
    HeaderPut(out, declaration.c_str());
  }
  if (!o.mempro || !traces_or_harness()) return;
  if (o.no_inspect_all || (!effective_globals() && g_trace.deep_globals == 0)) {
    HeaderPut(out, "#define _DVP_LINK_PARSE_GLOBALS\n\n");
    return;
  }
  HeaderPut(out, "_DVP_DEFINE_PARSE_GLOBALS\n#define _DVP_LINK_PARSE_GLOBALS _DVP_LINK_PARSE_GLOBALS_\n");
  if (g_trace.deep_globals != 0)
    HeaderPut(out, ("_DVP_DEFINE_DEEP_GLOBAL(" + std::to_string(g_trace.deep_globals) + ")\n\n").c_str());
}

void WriteMemproTrailer(FILE* out, long lines, const char* instr) {
  const Cc1Options& o = opt();
  if (!o.mempro || o.no_inspect_all || !traces_or_harness()) return;
  counted_list* globals = effective_globals();
  if (!globals && g_trace.deep_globals == 0) return;
  std::string text;
  if (!o.no_dline && (!ms_asm_enabled() || lines + 1 < 65536)) {
    std::string path(instr);
    for (char& c : path)
      if (c == '\\') c = '/';
    text += "\n#line " + std::to_string(lines + 1) + " \"" + path + "\"\n";
  }
  text += "_DVP_START_PARSE_GLOBALS\n";
  for (counted_list* c = globals; c; c = c->next) {
    auto* name = static_cast<alpha*>(c->key);
    if ((name->marks & MARK_USED) && !(name->marks & MARK_NO_INSPECT))
      text += "  _DVP_PARSE_GLOBAL(" + std::string(alpha_view(name)) + ")\n";
  }
  if (g_trace.deep_globals != 0) text += "  _DVP_PARSE_DEEP_GLOBALS(" + std::to_string(g_trace.deep_globals) + ")\n";
  text += "_DVP_END_PARSE_GLOBALS\n";
  std::fputs(text.c_str(), out);
}

void trace_finish() {
  tsf_finish_all();
}

void trace_discard_empty(const SrcPos& end_of_unit) {
  const std::vector<tsf_file*>& files = tsf_files();
  bool all_discarded = true;
  for (tsf_file* f : files) {
    if (tsf_is_empty(f))
      tsf_discard(f);
    else
      all_discarded = false;
  }
  if (!files.empty() && all_discarded && runtime_analysis() && FileNotExcluded(end_of_unit))
    msg_info(tr_text("User Info", "No observable routine can be found in file %1, no TSF generated", "%1 : the source file")
                 .arg(qs(alpha_view(end_of_unit.file))));
}

void trace_close() {
  tsf_close_all();
  tsf_free_all();
  trace_state_free();
}

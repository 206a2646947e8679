// The Ada metrics pass: a walk over the front end's tree that counts, for
// each measured unit, its decisions (VG), its statements and its deepest
// nesting, plus the line and Halstead counts of the file's scanner.
#include "templates/adametrics/ada_metrics.h"

#include "analysis/ada/fe.h"
#include "analysis/ada/node.h"
#include "analysis/ada/sem.h"
#include "foundation/messages.h"
#include "instrument/ada/metrics.h"

#include <algorithm>
#include <cstdio>

namespace {

// The counters of one unit being measured (or of the file, outermost).
struct WalkState {
  int32_t vg = 0;
  int32_t statements = 0;
  int32_t depth = 0;
  int32_t max_depth = 0;
  MetFile* file = nullptr;
  SourceItem* item = nullptr;

  void enter() {
    ++depth;
    max_depth = std::max(max_depth, depth);
  }
  void leave() { --depth; }
};

class Walk {
 public:
  explicit Walk(const AdaMetricsRun& run) : run_(run) {}

  void visit_stmts(fe_node* list, WalkState& s) {
    for (fe_node* n = list; n; n = n->next) visit_stmt(n, s);
  }

  void visit_stmt(fe_node* n, WalkState& s);

 private:
  void visit_unit(fe_node* n, WalkState& outer);
  void walk_unit(fe_node* n, WalkState& s);
  void visit_handlers(fe_node* list, WalkState& s);
  void visit_accept(fe_node* n, WalkState& s);
  void visit_alternative(fe_node* list, WalkState& s);
  void note(const char* text) {
    if (run_.note) {
      run_.note(text);
    } else {
      std::fputs(text, stderr);
    }
  }

  const AdaMetricsRun& run_;
};

// A decision for an expression whose top operator is a short-circuit one;
// nothing below it is searched, so A and then B and then C counts one.
void count_short_circuit(const fe_node* e, WalkState& s) {
  if (e && (e->nature == N_AND_THEN || e->nature == N_OR_ELSE)) ++s.vg;
}

// The same for a condition, seen through its parentheses.
void count_condition(const fe_node* e, WalkState& s) {
  while (e && e->nature == N_PARENT) e = e->V.parent_.expr;
  count_short_circuit(e, s);
}

// The value of an actual parameter of an instantiation or a call.
const fe_node* actual_value(const fe_node* a) {
  if (a && a->nature == N_PARAM_ASSOC) return a->V.param_assoc.param_value;
  if (a && a->nature == N_ASSOC) return a->V.assoc.expression;
  return a;
}

// Default expressions of record components, those of each variant included.
void count_components(const fe_node* list, WalkState& s) {
  for (const fe_node* c = list; c; c = c->next) {
    if (c->nature == N_OBJECT) {
      count_short_circuit(c->V.object.expression, s);
    } else if (c->nature == N_DISCRIM_CASE) {
      for (const fe_node* v = c->V.discrim_case.variant_list; v; v = v->next)
        if (v->nature == N_VARIANT) count_components(v->V.variant.field_list, s);
    }
  }
}

// A type declaration: the defaults of its discriminants and components.
void count_type(const fe_node* t, WalkState& s) {
  for (const fe_node* d = t->V.type.discriminant; d; d = d->next)
    if (d->nature == N_OBJECT) count_short_circuit(d->V.object.expression, s);
  if (t->nature != N_TYPE) return;
  if (type_nature(t) == TN_RECORD) count_components(t->V.type.p12.node, s);
  else if (type_nature(t) == TN_TAG_EXTENDED) count_components(t->V.type.p15.node, s);
}

bool is_function_spec(const fe_node* spec) {
  return spec && (spec->nature == N_SPGM_SPEC || spec->nature == N_GEN_SPGM) &&
         (spec->V.spgm_spec.flags & SF_FUNCTION);
}

// The item kind of a unit node; -1 for a node that makes no item.
int unit_item_kind(fe_node* n) {
  switch (n->nature) {
    case N_BLOCK: return MET_DECLARE;
    case N_SPGM_BODY: return is_function_spec(n->V.spgm_body.specif) ? MET_FUNCTION : MET_PROCEDURE;
    case N_SPGM_BODY_RENAMES:
      return is_function_spec(n->V.spgm_body_renames.specif) ? MET_FUNCTION : MET_PROCEDURE;
    case N_PKG_BODY: return MET_PACKAGE;
    case N_TASK_BODY: return MET_TASK;
    case N_PROTECTED_BODY: return MET_PROTECTED;
    case N_ENTRY_BODY: case N_ENTRY_ACCEPT: return MET_ENTRY_BODY;
    case N_GEN_PKG_INST: return MET_PACKAGE_INST;
    case N_GEN_SPGM_INST: {
      const fe_node* generic = get_object(n->V.gen_spgm_inst.model);
      const bool function = generic ? is_function_spec(generic) : n->work[0] != 0;
      return function ? MET_FUNCTION_INST : MET_PROCEDURE_INST;
    }
    case N_GEN_PKG: return MET_PACKAGE_GEN;
    case N_GEN_SPGM: return is_function_spec(n) ? MET_FUNCTION_GEN : MET_PROCEDURE_GEN;
    default: return -1;
  }
}

void Walk::visit_handlers(fe_node* list, WalkState& s) {
  if (!list) return;
  s.enter();
  for (fe_node* h = list; h; h = h->next) {
    ++s.vg;
    if (h->nature == N_WHEN_EXCEPTION) visit_stmts(h->V.when_exception.statements, s);
  }
  s.leave();
}

void Walk::visit_accept(fe_node* n, WalkState& s) {
  s.enter();
  ++s.vg;
  visit_stmts(n->V.entry_accept.parametres, s);
  visit_stmts(n->V.entry_accept.statements, s);
  s.leave();
}

// One alternative of a selective accept: its accept (counted in the unit
// that holds the select) or delay, then the statements after it.
void Walk::visit_alternative(fe_node* list, WalkState& s) {
  fe_node* first = list;
  while (first && (first->nature == N_PRAGMA || first->nature == N_LABEL)) first = first->next;
  if (!first) return;
  if (first->nature == N_ENTRY_ACCEPT) {
    visit_accept(first, s);
    visit_stmts(first->next, s);
  } else if (first->nature == N_DELAY) {
    visit_stmts(first->next, s);
  }
}

// The contents of a measured unit, with the unit's own counters.
void Walk::walk_unit(fe_node* n, WalkState& s) {
  switch (n->nature) {
    case N_BLOCK: {
      const v_block& b = n->V.block;
      s.enter();
      ++s.vg;
      visit_stmts(b.declaration, s);
      visit_stmts(b.statements, s);
      visit_handlers(b.exceptions, s);
      s.leave();
      break;
    }
    case N_SPGM_BODY: {
      const v_spgm_body& b = n->V.spgm_body;
      ++s.vg;
      s.enter();
      visit_stmts(b.declaration, s);
      visit_stmts(b.statements, s);
      visit_handlers(b.exceptions, s);
      s.leave();
      break;
    }
    case N_SPGM_BODY_RENAMES: visit_stmts(n->V.spgm_body_renames.parameters, s); break;
    case N_PKG_BODY: {
      const v_pkg_body& b = n->V.pkg_body;
      s.enter();
      ++s.vg;
      visit_stmts(b.decl_part, s);
      if (b.body_part) {
        visit_stmts(b.body_part, s);
        visit_handlers(b.exception_part, s);
      }
      s.leave();
      break;
    }
    case N_TASK_BODY: {
      const v_task_body& b = n->V.task_body;
      s.enter();
      ++s.vg;
      visit_stmts(b.decl_part, s);
      visit_handlers(b.exception_part, s);
      visit_stmts(b.body_part, s);
      s.leave();
      break;
    }
    case N_PROTECTED_BODY:
      s.enter();
      visit_stmts(n->V.protected_body.body_part, s);
      s.leave();
      break;
    case N_ENTRY_BODY: {
      // The barrier is not a decision of the entry.
      const v_entry_body& b = n->V.entry_body;
      s.enter();
      ++s.vg;
      visit_stmts(b.declaration, s);
      visit_handlers(b.exceptions, s);
      visit_stmts(b.statements, s);
      s.leave();
      break;
    }
    case N_ENTRY_ACCEPT: visit_accept(n, s); break;
    case N_GEN_PKG_INST:
      for (const fe_node* a = n->V.gen_pkg_inst.param_inst; a; a = a->next) count_short_circuit(actual_value(a), s);
      break;
    case N_GEN_SPGM_INST:
      for (const fe_node* a = n->V.gen_spgm_inst.param_inst; a; a = a->next) count_short_circuit(actual_value(a), s);
      break;
    default:
      // A generic unit's formal part holds no statements: its item carries zeros.
      break;
  }
}

void Walk::visit_unit(fe_node* n, WalkState& outer) {
  const int kind = unit_item_kind(n);
  if (kind < 0) return;
  WalkState s;
  s.file = outer.item ? nullptr : outer.file;
  s.item = metrics_item_new(outer.item ? nullptr : outer.file, outer.item, kind, n->begin.line,
                            fe_name_text(n->name));
  outer.enter();
  walk_unit(n, s);
  if (s.item) {
    metrics_item_set(*s.item, "VG", s.vg);
    metrics_item_set(*s.item, "Statements", s.statements);
    metrics_item_set(*s.item, "NestedLevel", s.max_depth);
  }
  outer.max_depth = std::max(outer.max_depth, s.max_depth + outer.depth - 1);
  if (n->nature == N_BLOCK) {
    outer.vg += s.vg;
    outer.statements += s.statements;
  }
  outer.leave();
}

void Walk::visit_stmt(fe_node* n, WalkState& s) {
  switch (n->nature) {
    case N_BLOCK: case N_SPGM_SPEC: case N_SPGM_BODY: case N_PKG_SPEC: case N_PKG_BODY:
    case N_SPGM_SPEC_RENAMES: case N_SPGM_BODY_RENAMES: case N_OBJECT_TASK_SPEC: case N_TYPE_TASK_SPEC:
    case N_TASK_BODY: case N_OBJECT_PROTECTED_SPEC: case N_TYPE_PROTECTED_SPEC: case N_PROTECTED_BODY:
    case N_ENTRY_DECLARATION: case N_ENTRY_BODY: case N_ENTRY_ACCEPT: case N_GEN_PKG: case N_GEN_SPGM:
    case N_GEN_PKG_INST: case N_GEN_SPGM_INST: case N_SEPARATE_SPGM_BODY: case N_SEPARATE_PKG:
    case N_SEPARATE_TASK: case N_SEPARATE_PROTECTED:
      visit_unit(n, s);
      break;
    case N_GOTO: case N_SPGM_CALL: case N_ENTRY_CALL: case N_RETURN: case N_RAISE: ++s.statements; break;
    case N_ASSIGN:
      ++s.statements;
      count_short_circuit(n->V.assign.variable, s);
      count_short_circuit(n->V.assign.expression, s);
      break;
    case N_EXIT:
      if (n->V.exit.condition) {
        ++s.vg;
        ++s.statements;
        count_condition(n->V.exit.condition, s);
      }
      break;
    case N_IF: {
      const v_if& v = n->V.if_;
      ++s.vg;
      ++s.statements;
      count_condition(v.condition, s);
      s.enter();
      visit_stmts(v.then_statements, s);
      s.leave();
      for (fe_node* e = v.first_elsif; e; e = e->next) {
        ++s.vg;
        ++s.statements;
        count_condition(e->V.elsif.condition, s);
        s.enter();
        visit_stmts(e->V.elsif.then_statements, s);
        s.leave();
      }
      if (v.else_statements) {
        s.enter();
        visit_stmts(v.else_statements, s);
        s.leave();
      }
      break;
    }
    case N_CASE:
      ++s.statements;
      s.enter();
      for (fe_node* w = n->V.case_.when_statements; w; w = w->next) {
        ++s.vg;
        if (w->nature == N_WHEN) visit_stmts(w->V.when.statements, s);
      }
      s.leave();
      break;
    case N_LOOP: case N_LOOP_WHILE: case N_LOOP_FOR:
      s.enter();
      ++s.vg;
      if (n->nature != N_LOOP) ++s.statements;
      if (n->nature == N_LOOP_WHILE) count_condition(n->V.loop.ident_or_expr, s);
      visit_stmts(n->V.loop.loop_statements, s);
      s.leave();
      break;
    case N_SELECT: {
      const v_select& v = n->V.select;
      visit_alternative(v.alternative, s);
      for (fe_node* o = v.or_select; o; o = o->next) {
        ++s.vg;
        count_condition(o->V.or_select.guard_condition, s);
        visit_alternative(o->V.or_select.alternative, s);
      }
      break;
    }
    // Timed and conditional entry calls: both parts, the entry call a
    // statement of the first.
    case N_TIMED_SELECT:
      ++s.vg;
      visit_stmts(n->V.timed_select.alternative, s);
      visit_stmts(n->V.timed_select.or_select, s);
      break;
    case N_COND_SELECT:
      ++s.vg;
      visit_stmts(n->V.select.alternative, s);
      visit_stmts(n->V.select.else_statements, s);
      break;
    case N_ASYNC_SELECT:
      s.vg += 2;
      visit_stmts(n->V.async_select.then_abort_statements, s);
      visit_stmts(n->V.async_select.alternative, s);
      break;
    case N_OBJECT: count_short_circuit(n->V.object.expression, s); break;
    case N_TYPE: case N_TYPEINC: count_type(n, s); break;
    case N_PARAM_SPEC: count_short_circuit(n->V.param_spec.default_value, s); break;
    case N_SUBTYPE:
      for (const fe_node* c = n->V.subtype.constraint; c; c = c->next) count_short_circuit(c, s);
      break;
    case N_ATTRIBUTE:
      count_short_circuit(n->V.attrib.left, s);
      for (const fe_node* a = n->V.attrib.args; a; a = a->next) count_short_circuit(a, s);
      break;
    case N_DELAY: count_short_circuit(n->V.delay.expression, s); break;
    case N_ACCESS_CALL:
      for (const fe_node* a = n->V.call.param_association; a; a = a->next) count_short_circuit(actual_value(a), s);
      break;
    case N_UNRESOLVED_CALL: note("Cannot resolve call, no call instrumented here : \n"); break;
    case N_LEXICAL: note("Due to incomplete resolution; instrumentation may be incomplete here :\n"); break;
    default: break;
  }
}

// The language of a unit: Ada 83 when the link files that registered it say so.
bool unit_is_ada83(const fe_node* unit) {
  for (const FeUnit* u : fe_units()) {
    if (u->body_node == unit) return (u->flags & 2) != 0;
    if (u->spec_node == unit) return (u->flags & 1) != 0;
  }
  return false;
}

}  // namespace

std::unique_ptr<MetFile> ada_metrics_measure(fe_node* unit, const AdaMetricsRun& run) {
  const std::string path = unit && unit->file ? fe_name_text(unit->file->name) : "";
  auto file = metrics_file_new(path);
  WalkState outermost;
  outermost.file = file.get();
  Walk walk(run);
  // The tested unit and the units after it in its own file.
  for (fe_node* n = unit; n && n->file == unit->file; n = n->next) walk.visit_stmt(n, outermost);

  MetricsCounts m;
  const bool ada83 = run.ada83 ? *run.ada83 : unit_is_ada83(unit);
  if (!path.empty() && metrics_count_file(path, ada83, &m)) {
    metrics_set(*file, "n1", m.n1);
    metrics_set(*file, "N1", m.N1);
    metrics_set(*file, "n2", m.n2);
    metrics_set(*file, "N2", m.N2);
    metrics_set(*file, "Total", m.total);
    // The scanner's code lines already leave the mixed lines out.
    metrics_set(*file, "Src1", m.code);
    metrics_set(*file, "Src2", m.mixed);
    metrics_set(*file, "Comment1", m.comment);
    metrics_set(*file, "Comment2", m.comment + m.mixed);
    metrics_set(*file, "Empty", m.empty);
  } else {
    metrics_file_add_output(
        *file, i18n_translate("Metrics", "Error while processing halstead and line metrics").toStdString());
  }
  return file;
}

int ada_metrics_run(fe_node* unit, const std::string& metrics_dir, const AdaMetricsRun& run,
                    std::string* written) {
  std::unique_ptr<MetFile> file = ada_metrics_measure(unit, run);
  const std::string target = metrics_dir + "/" + metrics_file_name(*file) + ".met";
  if (written) *written = target;
  metrics_file_set_detail(*file, 0);
  if (metrics_file_write(*file, target) != 0) return 1;
  // The studio is told only of a metrics file that exists.
  if (!run.studio_log.empty()) {
    if (std::FILE* log = std::fopen(run.studio_log.c_str(), "a+")) {
      std::fprintf(log, "MET %s\n", target.c_str());
      std::fclose(log);
    }
  }
  return 0;
}

// Statement and scope rules: if/else, loops, switch clauses, jumps and
// returns, null statements, const pointers and the first use of a local
// variable; the expression context is reset at every statement.
#include "review/clang/rulewalk.h"

#include "review/rules.h"

#include <clang/AST/ExprObjC.h>
#include <clang/AST/StmtCXX.h>
#include <clang/Lex/Lexer.h>

namespace revclang {

void WalkBase::trap_once(int rule, clang::SourceLocation location) const {
  if (a.first_report(rule, location)) trap(rule, location);
}

clang::SourceLocation WalkBase::token_after(clang::SourceLocation location) const {
  const clang::SourceLocation file = sm.getExpansionLoc(location);
  const llvm::Optional<clang::Token> next = clang::Lexer::findNextToken(file, sm, ctx.getLangOpts());
  return next ? next->getLocation() : file;
}

bool WalkBase::in_review(clang::SourceLocation location) const {
  SourcePosition p;
  return a.locate(location, p) == Analysis::Place::file;
}

namespace {

bool is_compound(const clang::Stmt* s) { return s && llvm::isa<clang::CompoundStmt>(s); }

// A pointer whose pointed-to object could be declared const.
bool is_const_candidate_type(clang::QualType type) {
  const clang::QualType t = type.getCanonicalType();
  if (!t->isPointerType()) return false;
  const clang::QualType pointee = t->getPointeeType();
  return !pointee.isConstQualified() && !pointee->isFunctionType();
}

}  // namespace

void BodyWalker::function(const clang::FunctionDecl* f) {
  const clang::Stmt* body = f->getBody();
  if (!body) return;
  m_function = f;
  m_nesting = 0;
  m_returns = 0;
  m_frames.clear();
  m_switches.clear();
  m_cfg.reset();
  m_cfg_built = false;
  m_label_blocks.clear();
  m_reachable.clear();
  m_locals.clear();
  for (const clang::ParmVarDecl* p : f->parameters()) declare(p, true);
  statement(body);
  std::vector<const clang::VarDecl*> parameters(f->param_begin(), f->param_end());
  report_candidates(parameters);
  report_candidates(m_locals);
  m_function = nullptr;
}

void BodyWalker::initializer(const clang::VarDecl* v) {
  m_ctx = {};
  if (const clang::Expr* init = v->getInit()) {
    release_if_non_const_pointer(v->getType(), init);
    m_sequence_tops.insert(init);
    expr(init);
  }
}

void BodyWalker::file_static(const clang::VarDecl* v) {
  if (!is_const_candidate_type(v->getType()) || v->getName().empty()) return;
  m_variables[v].const_candidate = true;
  m_file_statics.push_back(v);
}

void BodyWalker::finish() { report_candidates(m_file_statics); }

void BodyWalker::declare(const clang::VarDecl* v, bool parameter) {
  VariableState& state = m_variables[v];
  if (!v->getName().empty() && is_const_candidate_type(v->getType()) &&
      (parameter || !v->hasExternalStorage()))
    state.const_candidate = true;
  if (!parameter) {
    m_locals.push_back(v);
    state.first_use_open = v->hasLocalStorage() && !v->hasInit();
  }
}

void BodyWalker::report_candidates(const std::vector<const clang::VarDecl*>& variables) {
  for (const clang::VarDecl* v : variables) {
    const auto it = m_variables.find(v);
    if (it == m_variables.end() || !it->second.const_candidate) continue;
    it->second.const_candidate = false;
    if (!in_review(v->getLocation())) continue;
    trap_name(llvm::isa<clang::ParmVarDecl>(v) ? CRC_160_70 : CRC_80_500, v->getLocation(),
              v->getName().str());
  }
}

void BodyWalker::statement(const clang::Stmt* s) {
  if (!s) return;
  m_ctx = {};
  if (const auto* e = llvm::dyn_cast<clang::Expr>(s)) {
    expression_statement(e);
    return;
  }
  switch (s->getStmtClass()) {
    case clang::Stmt::CompoundStmtClass: {
      m_frames.push_back({Frame::block, s});
      compound(llvm::cast<clang::CompoundStmt>(s));
      m_frames.pop_back();
      return;
    }
    case clang::Stmt::IfStmtClass: if_statement(llvm::cast<clang::IfStmt>(s)); return;
    case clang::Stmt::SwitchStmtClass: switch_statement(llvm::cast<clang::SwitchStmt>(s)); return;
    case clang::Stmt::WhileStmtClass: {
      const auto* w = llvm::cast<clang::WhileStmt>(s);
      if (const clang::DeclStmt* d = w->getConditionVariableDeclStmt()) declaration(d);
      condition(w->getCond(), !w->getConditionVariable(), w->getWhileLoc());
      if (!is_compound(w->getBody())) trap(CRC_140_81, w->getWhileLoc());
      loop_body(s, w->getBody());
      return;
    }
    case clang::Stmt::DoStmtClass: {
      const auto* d = llvm::cast<clang::DoStmt>(s);
      if (!is_compound(d->getBody())) trap(CRC_140_82, d->getDoLoc());
      loop_body(s, d->getBody());
      m_ctx = {};
      condition(d->getCond(), false, d->getDoLoc());
      return;
    }
    case clang::Stmt::ForStmtClass: {
      const auto* f = llvm::cast<clang::ForStmt>(s);
      statement(f->getInit());
      m_ctx = {};
      if (const clang::DeclStmt* d = f->getConditionVariableDeclStmt()) declaration(d);
      if (f->getCond()) condition(f->getCond(), !f->getConditionVariable(), f->getForLoc());
      m_ctx = {};
      if (const clang::Expr* inc = f->getInc()) {
        m_for_increment = true;
        expression_statement(inc);
        m_for_increment = false;
      }
      m_ctx = {};
      if (!is_compound(f->getBody())) trap(CRC_140_83, f->getForLoc());
      loop_body(s, f->getBody());
      return;
    }
    case clang::Stmt::CXXForRangeStmtClass: {
      const auto* f = llvm::cast<clang::CXXForRangeStmt>(s);
      statement(f->getInit());
      m_ctx = {};
      if (const clang::Expr* range = f->getRangeInit()) expr(range);
      if (const clang::VarDecl* v = f->getLoopVariable()) declare(v, false);
      if (!is_compound(f->getBody())) trap(CRC_140_83, f->getForLoc());
      loop_body(s, f->getBody());
      return;
    }
    case clang::Stmt::BreakStmtClass: {
      for (auto it = m_frames.rbegin(); it != m_frames.rend(); ++it) {
        if (it->kind == Frame::switch_body) break;
        if (it->kind != Frame::loop) continue;
        if (it->break_seen) trap(CRC_140_60, s->getBeginLoc());
        it->break_seen = true;
        break;
      }
      return;
    }
    case clang::Stmt::ContinueStmtClass: trap(CRC_140_50, s->getBeginLoc()); return;
    case clang::Stmt::GotoStmtClass:
    case clang::Stmt::IndirectGotoStmtClass: trap(CRC_140_40, s->getBeginLoc()); return;
    case clang::Stmt::ReturnStmtClass: {
      const auto* r = llvm::cast<clang::ReturnStmt>(s);
      if (m_nesting > 0) trap(CRC_140_71, r->getReturnLoc());
      else if (m_returns > 0) trap(CRC_140_70, r->getReturnLoc());
      ++m_returns;
      if (const clang::Expr* value = r->getRetValue()) {
        if (m_function) release_if_non_const_pointer(m_function->getReturnType(), value);
        m_sequence_tops.insert(value);
        expr(value);
      }
      return;
    }
    case clang::Stmt::NullStmtClass: null_statement(llvm::cast<clang::NullStmt>(s)); return;
    case clang::Stmt::DeclStmtClass: declaration(llvm::cast<clang::DeclStmt>(s)); return;
    case clang::Stmt::CaseStmtClass:
    case clang::Stmt::DefaultStmtClass:
      switch_label(llvm::cast<clang::SwitchCase>(s), false);
      return;
    case clang::Stmt::LabelStmtClass: statement(llvm::cast<clang::LabelStmt>(s)->getSubStmt()); return;
    case clang::Stmt::AttributedStmtClass:
      statement(llvm::cast<clang::AttributedStmt>(s)->getSubStmt());
      return;
    case clang::Stmt::GCCAsmStmtClass:
    case clang::Stmt::MSAsmStmtClass: return;
    default:
      for (const clang::Stmt* child : s->children()) {
        if (const auto* e = llvm::dyn_cast_or_null<clang::Expr>(child)) {
          m_ctx = {};
          expr(e);
        } else {
          statement(child);
        }
      }
  }
}

void BodyWalker::compound(const clang::CompoundStmt* block) {
  const bool switch_body = !m_switches.empty() && m_switches.back().stmt->getBody() == block;
  for (const clang::Stmt* s : block->body()) {
    if (switch_body) {
      if (const auto* label = llvm::dyn_cast<clang::SwitchCase>(s)) {
        switch_label(label, true);
        continue;
      }
    }
    statement(s);
  }
}

void BodyWalker::dependent(const clang::Stmt* s) {
  ++m_nesting;
  statement(s);
  --m_nesting;
}

void BodyWalker::loop_body(const clang::Stmt* loop, const clang::Stmt* body) {
  m_frames.push_back({Frame::loop, loop});
  dependent(body);
  m_frames.pop_back();
}

void BodyWalker::condition(const clang::Expr* e, bool constant_test, clang::SourceLocation keyword) {
  if (!e) return;
  if (constant_test && !e->isValueDependent() && !e->isTypeDependent() && !e->HasSideEffects(ctx) &&
      e->isEvaluatable(ctx))
    trap(CRC_130_70, keyword);
  ++m_ctx.controlling_depth;
  bool_operand(e);
  --m_ctx.controlling_depth;
}

void BodyWalker::if_statement(const clang::IfStmt* s) {
  statement(s->getInit());
  m_ctx = {};
  if (const clang::DeclStmt* d = s->getConditionVariableDeclStmt()) declaration(d);
  if (!s->isConsteval())
    condition(s->getCond(), !s->isConstexpr() && !s->getConditionVariable(), s->getIfLoc());
  if (!is_compound(s->getThen())) trap(CRC_140_90, s->getIfLoc());
  m_frames.push_back({Frame::if_then, s});
  dependent(s->getThen());
  m_frames.pop_back();
  if (const clang::Stmt* e = s->getElse()) {
    if (llvm::isa<clang::IfStmt>(e)) trap(CRC_140_92, s->getElseLoc());
    else if (!is_compound(e)) trap(CRC_140_91, s->getElseLoc());
    m_frames.push_back({Frame::if_else, s});
    dependent(e);
    m_frames.pop_back();
    return;
  }
  // The end of an "if ... else if" chain without a final else.
  if (!m_frames.empty() && m_frames.back().kind == Frame::if_else &&
      llvm::cast<clang::IfStmt>(m_frames.back().stmt)->getElse() == s)
    trap(CRC_140_100, s->getIfLoc());
}

void BodyWalker::switch_statement(const clang::SwitchStmt* s) {
  statement(s->getInit());
  m_ctx = {};
  if (const clang::DeclStmt* d = s->getConditionVariableDeclStmt()) declaration(d);
  ++m_ctx.switch_depth;
  expr(s->getCond());
  --m_ctx.switch_depth;
  if (m_ctx.operand_class == OperandClass::boolean) trap(CRC_150_40, s->getSwitchLoc());
  if (!is_compound(s->getBody())) trap(CRC_140_80, s->getSwitchLoc());
  m_switches.push_back({s});
  m_frames.push_back({Frame::switch_body, s});
  if (is_compound(s->getBody())) {
    ++m_nesting;
    m_frames.push_back({Frame::block, s->getBody()});
    compound(llvm::cast<clang::CompoundStmt>(s->getBody()));
    m_frames.pop_back();
    --m_nesting;
  } else if (const auto* label = llvm::dyn_cast_or_null<clang::SwitchCase>(s->getBody())) {
    // A body that is one labelled statement: its label is the switch's own.
    ++m_nesting;
    switch_label(label, true);
    --m_nesting;
  } else {
    dependent(s->getBody());
  }
  m_frames.pop_back();
  const SwitchState state = m_switches.back();
  m_switches.pop_back();
  if (state.clauses == 0 || !state.case_seen) trap(CRC_150_50, s->getSwitchLoc());
  if (state.clauses > 0 && state.default_clause != state.clause)
    trap(state.default_seen ? CRC_150_31 : CRC_150_30, s->getSwitchLoc());
}

void BodyWalker::switch_label(const clang::SwitchCase* label, bool direct) {
  SwitchState* state = m_switches.empty() ? nullptr : &m_switches.back();
  const clang::SwitchCase* first = label;
  const clang::Stmt* body = label;
  // Consecutive labels make one clause.
  for (;;) {
    const auto* l = llvm::dyn_cast<clang::SwitchCase>(body);
    if (!l) break;
    if (state) {
      if (llvm::isa<clang::CaseStmt>(l)) state->case_seen = true;
      else state->default_seen = true;
    }
    if (!direct) trap(CRC_150_10, l->getKeywordLoc());
    if (const auto* c = llvm::dyn_cast<clang::CaseStmt>(l)) {
      m_ctx = {};
      expr(c->getLHS());
    }
    body = l->getSubStmt();
  }
  if (direct && state) {
    if (state->clause) fall_through(first, state->clause);
    state->clause = first;
    ++state->clauses;
    for (const clang::Stmt* l = first; llvm::isa<clang::SwitchCase>(l);
         l = llvm::cast<clang::SwitchCase>(l)->getSubStmt())
      if (llvm::isa<clang::DefaultStmt>(l)) state->default_clause = first;
  }
  statement(body);
}

// CRC_150_20: the point before `label` is reachable from the clause
// begun by `previous` (it falls through), by Clang's control-flow graph.
void BodyWalker::fall_through(const clang::SwitchCase* label, const clang::SwitchCase* previous) {
  if (!m_function) return;
  if (!m_cfg_built) {
    m_cfg_built = true;
    clang::CFG::BuildOptions options;
    m_cfg = clang::CFG::buildCFG(m_function, m_function->getBody(), &ctx, options);
    if (m_cfg) {
      for (const clang::CFGBlock* b : *m_cfg)
        if (const clang::Stmt* l = b->getLabel()) m_label_blocks[l] = b;
      std::vector<const clang::CFGBlock*> work = {&m_cfg->getEntry()};
      while (!work.empty()) {
        const clang::CFGBlock* b = work.back();
        work.pop_back();
        if (!m_reachable.insert(b).second) continue;
        for (const clang::CFGBlock::AdjacentBlock& next : b->succs())
          if (const clang::CFGBlock* r = next.getReachableBlock()) work.push_back(r);
      }
    }
  }
  const auto it = m_label_blocks.find(label);
  if (it == m_label_blocks.end()) return;
  for (const clang::CFGBlock::AdjacentBlock& p : it->second->preds()) {
    const clang::CFGBlock* pred = p.getReachableBlock();
    if (!pred || !m_reachable.count(pred)) continue;
    if (llvm::isa_and_nonnull<clang::SwitchStmt>(pred->getTerminatorStmt())) continue;
    trap(CRC_150_20, previous->getKeywordLoc());
    return;
  }
}

void BodyWalker::declaration(const clang::DeclStmt* s) {
  for (const clang::Decl* d : s->decls()) {
    const auto* v = llvm::dyn_cast<clang::VarDecl>(d);
    if (!v) continue;
    m_ctx = {};
    if (const clang::Expr* init = v->getInit()) {
      release_if_non_const_pointer(v->getType(), init);
      m_sequence_tops.insert(init);
      expr(init);
    }
    declare(v, false);
  }
}

void BodyWalker::null_statement(const clang::NullStmt* s) {
  const clang::SourceLocation semi = s->getSemiLoc();
  if (semi.isInvalid() || semi.isMacroID() || s->hasLeadingEmptyMacro()) return;
  const std::optional<SourceLine> line = source_line(sm, semi);
  if (line && !null_statement_conforms(std::string_view(line->text.data(), line->text.size()), line->column))
    trap(CRC_140_30, semi);
}

// CRC_140_20 and CRC_160_100: a statement whose expression neither has a
// side effect nor uses the value of the function it calls.
void BodyWalker::expression_statement(const clang::Expr* e) {
  const clang::Expr* top = e->IgnoreParens();
  if (const auto* full = llvm::dyn_cast<clang::FullExpr>(top)) top = full->getSubExpr()->IgnoreParens();
  if (const auto* bind = llvm::dyn_cast<clang::CXXBindTemporaryExpr>(top)) top = bind->getSubExpr();
  while (const auto* cast = llvm::dyn_cast<clang::ImplicitCastExpr>(top))
    top = cast->getSubExpr()->IgnoreParens();
  int rule = -1;
  if (const auto* u = llvm::dyn_cast<clang::UnaryOperator>(top)) {
    if (!u->isIncrementDecrementOp()) rule = CRC_140_20;
  } else if (const auto* b = llvm::dyn_cast<clang::BinaryOperator>(top)) {
    if (!b->isAssignmentOp() && !b->isCommaOp()) rule = CRC_140_20;
  } else if (const auto* op = llvm::dyn_cast<clang::CXXOperatorCallExpr>(top)) {
    const clang::OverloadedOperatorKind k = op->getOperator();
    const bool effect = op->isAssignmentOp() || k == clang::OO_PlusPlus || k == clang::OO_MinusMinus;
    if (!effect && !op->getCallReturnType(ctx)->isVoidType()) rule = CRC_160_100;
  } else if (const auto* c = llvm::dyn_cast<clang::CallExpr>(top)) {
    const clang::Expr* callee = c->getCallee()->IgnoreParenImpCasts();
    bool indirect = false;
    if (const auto* m = llvm::dyn_cast<clang::MemberExpr>(callee))
      if (const auto* method = llvm::dyn_cast<clang::CXXMethodDecl>(m->getMemberDecl()))
        indirect = method->isVirtual() && !m->hasQualifier();
    if (const auto* pm = llvm::dyn_cast<clang::BinaryOperator>(callee)) indirect = pm->isPtrMemOp();
    if (indirect) rule = CRC_140_20;
    else if (!c->getType()->isVoidType() && !c->getType()->isDependentType()) rule = CRC_160_100;
  } else if (llvm::isa<clang::ExplicitCastExpr, clang::AbstractConditionalOperator,
                       clang::ArraySubscriptExpr, clang::MemberExpr,
                       clang::UnaryExprOrTypeTraitExpr>(top)) {
    rule = CRC_140_20;
  }
  if (rule >= 0 && in_review(e->getBeginLoc())) trap(rule, e->getBeginLoc());
  expr(e);
}

}  // namespace revclang

// The rule triggers of declarations, expressions and statements, from one
// walk of the finished tree that carries the expression context in source
// order. Private to revclang.
#pragma once

#include "review/checks.h"
#include "review/clang/analysis.h"

#include <clang/AST/ASTContext.h>
#include <clang/AST/Decl.h>
#include <clang/AST/Expr.h>
#include <clang/AST/ExprCXX.h>
#include <clang/AST/Stmt.h>
#include <clang/Analysis/CFG.h>

#include <llvm/ADT/DenseMap.h>
#include <llvm/ADT/DenseSet.h>

#include <memory>
#include <optional>
#include <vector>

namespace revclang {

// Walks the unit parsed so far and raises its rules.
void walk_rules(Analysis& analysis, clang::ASTContext& context);

// Small services of the walk on Clang's view.
struct WalkBase {
  WalkBase(Analysis& analysis, clang::ASTContext& context)
      : a(analysis), ctx(context), sm(context.getSourceManager()) {}

  SourcePosition at(clang::SourceLocation location) const { return a.position(location); }
  void trap(int rule, clang::SourceLocation location) const { crc_trap(rule, at(location)); }
  void trap_name(int rule, clang::SourceLocation location, const std::string& name) const {
    crc_trap_name(rule, at(location), name);
  }
  // Reports once for a place (several walks may reach one construct).
  void trap_once(int rule, clang::SourceLocation location) const;
  // The location of the token after the one at `location`.
  clang::SourceLocation token_after(clang::SourceLocation location) const;
  // True when `location` lies in a file of the review (not a front-end buffer).
  bool in_review(clang::SourceLocation location) const;

  Analysis& a;
  clang::ASTContext& ctx;
  const clang::SourceManager& sm;
};

// Per variable facts of the statement rules.
struct VariableState {
  bool const_candidate = false;  // a pointer not used to change what it points to
  bool first_use_open = false;   // uninitialised, not yet referenced
};

// The statement and expression walk of one function body (or initializer).
class BodyWalker : public WalkBase {
public:
  BodyWalker(Analysis& analysis, clang::ASTContext& context) : WalkBase(analysis, context) {}

  // The body of a function definition, with its parameters.
  void function(const clang::FunctionDecl* f);
  // The initializer of a variable outside any function.
  void initializer(const clang::VarDecl* v);
  // A file-scope static variable: a candidate of the const-pointer rule.
  void file_static(const clang::VarDecl* v);
  // The end of the unit: the file-scope candidates still set.
  void finish();

private:
  // --- statements ---
  void statement(const clang::Stmt* s);
  void compound(const clang::CompoundStmt* block);
  void dependent(const clang::Stmt* s);
  void if_statement(const clang::IfStmt* s);
  void switch_statement(const clang::SwitchStmt* s);
  void switch_label(const clang::SwitchCase* label, bool direct);
  void loop_body(const clang::Stmt* loop, const clang::Stmt* body);
  void declaration(const clang::DeclStmt* s);
  void expression_statement(const clang::Expr* e);
  void condition(const clang::Expr* e, bool constant_test, clang::SourceLocation keyword);
  void null_statement(const clang::NullStmt* s);
  void fall_through(const clang::SwitchCase* label, const clang::SwitchCase* previous);

  // --- expressions ---
  void expr(const clang::Expr* e);
  void bool_operand(const clang::Expr* e);
  void list_item(const clang::Expr* e);
  void unary(const clang::UnaryOperator* e);
  void binary(const clang::BinaryOperator* e);
  void conditional(const clang::AbstractConditionalOperator* e);
  void call(const clang::CallExpr* e);
  void operator_call(const clang::CXXOperatorCallExpr* e);
  void cast(const clang::CastExpr* e);
  void reference(const clang::DeclRefExpr* e);
  void note(OpToken token, clang::SourceLocation location);
  void side_effect(int base_rule, clang::SourceLocation location);
  void call_side_effect(const clang::CallExpr* e);
  void operand_checks(const clang::Expr* e);
  void operand_side_effect(const clang::Expr* o);
  void binary_rules(const clang::BinaryOperator* e);
  void signedness(const clang::Expr* lhs, const clang::Expr* rhs);

  // --- conversions ---
  void implicit_conversion(const clang::ImplicitCastExpr* e);
  void explicit_conversion(const clang::ExplicitCastExpr* e);
  void conversion_check(clang::QualType target, clang::QualType source, bool implicit,
                        clang::SourceLocation where, const clang::Expr* converted,
                        const clang::Expr* constant);
  void pointer_conversion_check(clang::QualType target, clang::QualType source,
                                clang::SourceLocation where);

  // --- variables ---
  void declare(const clang::VarDecl* v, bool parameter);
  void mark_written(const clang::Expr* e);
  void release_pointer(const clang::Expr* e);
  void release_if_non_const_pointer(clang::QualType target, const clang::Expr* e);
  void report_candidates(const std::vector<const clang::VarDecl*>& variables);

  ExpressionContext m_ctx;

  // The control statements and blocks being walked.
  struct Frame {
    enum Kind { block, if_then, if_else, loop, switch_body } kind;
    const clang::Stmt* stmt = nullptr;
    bool break_seen = false;
  };
  std::vector<Frame> m_frames;

  struct SwitchState {
    const clang::SwitchStmt* stmt = nullptr;
    const clang::SwitchCase* clause = nullptr;   // label that began the open clause
    const clang::SwitchCase* default_clause = nullptr;
    int clauses = 0;
    bool case_seen = false, default_seen = false;
  };
  std::vector<SwitchState> m_switches;

  // The function being walked.
  const clang::FunctionDecl* m_function = nullptr;
  int m_nesting = 0;
  int m_returns = 0;
  bool m_for_increment = false;
  std::unique_ptr<clang::CFG> m_cfg;
  llvm::DenseMap<const clang::Stmt*, const clang::CFGBlock*> m_label_blocks;
  llvm::DenseSet<const clang::CFGBlock*> m_reachable;
  bool m_cfg_built = false;

  llvm::DenseMap<const clang::VarDecl*, VariableState> m_variables;
  std::vector<const clang::VarDecl*> m_locals;        // declared in the function
  std::vector<const clang::VarDecl*> m_file_statics;  // file scope, static
  llvm::DenseSet<const clang::DeclRefExpr*> m_writes;    // names that are modified
  llvm::DenseSet<const clang::DeclRefExpr*> m_function_names_ok;  // called or address taken
  llvm::DenseSet<const clang::Expr*> m_arithmetic_operands;  // converted by a binary operator
  llvm::DenseSet<const clang::Expr*> m_sequence_tops;  // arguments, initializers, returned and assigned values
};

}  // namespace revclang

// Expression rules: the operator context driven in the order the source
// writes the operators, side effects under sizeof, conditions and switch
// selectors, operator operands, conversions, and the references that
// decide the first use of a variable and its const-pointer candidacy.
#include "review/clang/rulewalk.h"

#include "review/rules.h"

#include <clang/AST/ExprCXX.h>

namespace revclang {
namespace {

OpToken binary_token(clang::BinaryOperatorKind k) {
  using B = clang::BinaryOperatorKind;
  switch (k) {
    case B::BO_Mul: return OpToken::star;
    case B::BO_Div: return OpToken::slash;
    case B::BO_Rem: return OpToken::percent;
    case B::BO_Add: return OpToken::plus;
    case B::BO_Sub: return OpToken::minus;
    case B::BO_Shl: return OpToken::shl;
    case B::BO_Shr: return OpToken::shr;
    case B::BO_LT: return OpToken::less;
    case B::BO_GT: return OpToken::greater;
    case B::BO_LE: return OpToken::lessequal;
    case B::BO_GE: return OpToken::greaterequal;
    case B::BO_EQ: return OpToken::equalequal;
    case B::BO_NE: return OpToken::exclaimequal;
    case B::BO_And: return OpToken::amp;
    case B::BO_Xor: return OpToken::caret;
    case B::BO_Or: return OpToken::pipe;
    case B::BO_LAnd: return OpToken::ampamp;
    case B::BO_LOr: return OpToken::pipepipe;
    case B::BO_Assign: return OpToken::equal;
    case B::BO_MulAssign: return OpToken::star_equal;
    case B::BO_DivAssign: return OpToken::slash_equal;
    case B::BO_RemAssign: return OpToken::percent_equal;
    case B::BO_AddAssign: return OpToken::plus_equal;
    case B::BO_SubAssign: return OpToken::minus_equal;
    case B::BO_ShlAssign: return OpToken::shl_equal;
    case B::BO_ShrAssign: return OpToken::shr_equal;
    case B::BO_AndAssign: return OpToken::amp_equal;
    case B::BO_XorAssign: return OpToken::caret_equal;
    case B::BO_OrAssign: return OpToken::pipe_equal;
    case B::BO_Comma: return OpToken::comma;
    default: return OpToken::other;
  }
}

// The binary operator of an overloaded operator call, when it is one.
std::optional<clang::BinaryOperatorKind> overloaded_binary(clang::OverloadedOperatorKind k) {
  if (k == clang::OO_Call || k == clang::OO_Subscript || k == clang::OO_Arrow ||
      k == clang::OO_ArrowStar || k == clang::OO_PlusPlus || k == clang::OO_MinusMinus ||
      k == clang::OO_Spaceship || k == clang::OO_None || k == clang::OO_New ||
      k == clang::OO_Delete || k == clang::OO_Array_New || k == clang::OO_Array_Delete ||
      k == clang::OO_Coawait || k == clang::OO_Conditional)
    return std::nullopt;
  return clang::BinaryOperator::getOverloadedOpcode(k);
}

// The operand class a binary operator leaves.
void class_after(clang::BinaryOperatorKind k, ExpressionContext& c) {
  if (clang::BinaryOperator::isComparisonOp(k) || clang::BinaryOperator::isLogicalOp(k))
    c.operand_class = OperandClass::boolean;
  else if (k != clang::BO_Assign && k != clang::BO_Comma && k != clang::BO_PtrMemD &&
           k != clang::BO_PtrMemI)
    c.operand_class = OperandClass::arithmetic;
}

// The type of an operand before the conversions applied to it.
clang::QualType own_type(const clang::Expr* e) { return e->IgnoreParenImpCasts()->getType(); }

bool signed_or_enum(clang::QualType t) {
  return t->isEnumeralType() || (t->isSignedIntegerType() && !t->isEnumeralType());
}

// The variable an expression names, through parentheses and casts.
const clang::DeclRefExpr* named_variable(const clang::Expr* e) {
  const auto* ref = llvm::dyn_cast<clang::DeclRefExpr>(e->IgnoreParenCasts());
  return ref && llvm::isa<clang::VarDecl>(ref->getDecl()) ? ref : nullptr;
}

}  // namespace

void BodyWalker::note(OpToken token, clang::SourceLocation location) {
  const int rule = operator_context_note(token, m_ctx);
  if (rule >= 0 && in_review(location)) trap(rule, location);
}

// The side-effect rules of ++, -- and the assignments; `base_rule` is
// CRC_130_10 for "=" and CRC_130_11 for the others.
void BodyWalker::side_effect(int base_rule, clang::SourceLocation location) {
  if (!in_review(location)) return;
  if (m_ctx.sizeof_depth > 0) trap(CRC_120_30, location);
  if (m_ctx.switch_depth > 0) trap(CRC_150_100, location);
  if (m_ctx.conditional_operand_depth > 0) trap(CRC_120_40, location);
  else if (m_ctx.controlling_depth > 0) trap(base_rule, location);
}

void BodyWalker::call_side_effect(const clang::CallExpr* e) {
  const clang::Expr* callee = e->getCallee();
  if (!callee || !in_review(e->getBeginLoc())) return;
  const clang::SourceLocation paren = token_after(callee->getEndLoc());
  if (m_ctx.sizeof_depth > 0) {
    trap(CRC_120_30, paren);
  } else if (m_ctx.conditional_operand_depth > 0) {
    const clang::FunctionDecl* f = e->getDirectCallee();
    if (!f || f->getBuiltinID() == 0) trap(CRC_120_41, paren);
  }
}

// A list element (argument, subscript, initializer): its operators meet
// none of the enclosing expression's.
void BodyWalker::list_item(const clang::Expr* e) {
  const OpToken op = m_ctx.operator_context;
  const OperandClass cls = m_ctx.operand_class;
  expr(e);
  m_ctx.operator_context = op;
  m_ctx.operand_class = cls;
}

// An operand converted to bool by its context: the conversion is the
// condition's, not one the review checks.
void BodyWalker::bool_operand(const clang::Expr* e) {
  if (const auto* cast = llvm::dyn_cast<clang::ImplicitCastExpr>(e)) {
    switch (cast->getCastKind()) {
      case clang::CK_IntegralToBoolean:
      case clang::CK_FloatingToBoolean:
      case clang::CK_PointerToBoolean:
      case clang::CK_MemberPointerToBoolean:
        expr(cast->getSubExpr());
        return;
      default: break;
    }
  }
  expr(e);
}

void BodyWalker::expr(const clang::Expr* e) {
  if (!e) return;
  switch (e->getStmtClass()) {
    case clang::Stmt::ParenExprClass: {
      const auto* p = llvm::cast<clang::ParenExpr>(e);
      const OpToken saved = m_ctx.operator_context;
      m_ctx.operator_context = OpToken::other;
      m_ctx.operand_class = OperandClass::parenthesis;
      expr(p->getSubExpr());
      const int rule = parenthesis_close_check(saved, m_ctx.operand_class, m_ctx);
      if (rule >= 0 && in_review(p->getRParen())) trap(rule, p->getRParen());
      return;
    }
    case clang::Stmt::ImplicitCastExprClass: {
      const auto* c = llvm::cast<clang::ImplicitCastExpr>(e);
      implicit_conversion(c);
      if (c->getCastKind() == clang::CK_ArrayToPointerDecay) mark_written(c->getSubExpr());
      expr(c->getSubExpr());
      return;
    }
    case clang::Stmt::CStyleCastExprClass:
    case clang::Stmt::CXXFunctionalCastExprClass:
    case clang::Stmt::CXXStaticCastExprClass:
    case clang::Stmt::CXXConstCastExprClass:
    case clang::Stmt::CXXReinterpretCastExprClass:
    case clang::Stmt::CXXDynamicCastExprClass:
      cast(llvm::cast<clang::CastExpr>(e));
      return;
    case clang::Stmt::UnaryOperatorClass: unary(llvm::cast<clang::UnaryOperator>(e)); return;
    case clang::Stmt::BinaryOperatorClass:
    case clang::Stmt::CompoundAssignOperatorClass:
      binary(llvm::cast<clang::BinaryOperator>(e));
      return;
    case clang::Stmt::ConditionalOperatorClass:
    case clang::Stmt::BinaryConditionalOperatorClass:
      conditional(llvm::cast<clang::AbstractConditionalOperator>(e));
      return;
    case clang::Stmt::CXXOperatorCallExprClass:
      operator_call(llvm::cast<clang::CXXOperatorCallExpr>(e));
      return;
    case clang::Stmt::CallExprClass:
    case clang::Stmt::CXXMemberCallExprClass:
    case clang::Stmt::UserDefinedLiteralClass:
      call(llvm::cast<clang::CallExpr>(e));
      return;
    case clang::Stmt::ArraySubscriptExprClass: {
      const auto* s = llvm::cast<clang::ArraySubscriptExpr>(e);
      expr(s->getLHS());
      note(OpToken::other, s->getRBracketLoc());
      list_item(s->getRHS());
      return;
    }
    case clang::Stmt::MemberExprClass: {
      const auto* m = llvm::cast<clang::MemberExpr>(e);
      if (!m->isImplicitAccess()) expr(m->getBase());
      note(OpToken::other, m->getOperatorLoc());
      return;
    }
    case clang::Stmt::UnaryExprOrTypeTraitExprClass: {
      const auto* s = llvm::cast<clang::UnaryExprOrTypeTraitExpr>(e);
      if (!s->isArgumentType()) {
        ++m_ctx.sizeof_depth;
        expr(s->getArgumentExpr());
        --m_ctx.sizeof_depth;
      }
      m_ctx.operand_class = OperandClass::arithmetic;
      return;
    }
    case clang::Stmt::DeclRefExprClass: reference(llvm::cast<clang::DeclRefExpr>(e)); return;
    case clang::Stmt::InitListExprClass: {
      for (const clang::Expr* init : llvm::cast<clang::InitListExpr>(e)->inits())
        if (init && !llvm::isa<clang::ImplicitValueInitExpr, clang::NoInitExpr>(init)) list_item(init);
      return;
    }
    case clang::Stmt::CXXConstructExprClass:
    case clang::Stmt::CXXTemporaryObjectExprClass: {
      for (const clang::Expr* arg : llvm::cast<clang::CXXConstructExpr>(e)->arguments())
        if (!llvm::isa<clang::CXXDefaultArgExpr>(arg)) list_item(arg);
      return;
    }
    case clang::Stmt::StmtExprClass: {
      // A GNU statement expression: its statements, the last one unchecked.
      const ExpressionContext outer = m_ctx;
      const clang::CompoundStmt* body = llvm::cast<clang::StmtExpr>(e)->getSubStmt();
      const clang::Stmt* last = body->body_empty() ? nullptr : body->body_back();
      for (const clang::Stmt* s : body->body()) {
        if (s == last && llvm::isa<clang::Expr>(s)) {
          m_ctx = {};
          expr(llvm::cast<clang::Expr>(s));
        } else {
          statement(s);
        }
      }
      m_ctx = outer;
      return;
    }
    case clang::Stmt::LambdaExprClass: {
      BodyWalker inner(a, ctx);
      inner.function(llvm::cast<clang::LambdaExpr>(e)->getCallOperator());
      return;
    }
    case clang::Stmt::CXXDefaultArgExprClass:
    case clang::Stmt::CXXDefaultInitExprClass:
    case clang::Stmt::ImplicitValueInitExprClass:
    case clang::Stmt::OpaqueValueExprClass:
    case clang::Stmt::TypeTraitExprClass:
    case clang::Stmt::RecoveryExprClass: return;
    default:
      for (const clang::Stmt* child : e->children())
        if (const auto* c = llvm::dyn_cast_or_null<clang::Expr>(child)) expr(c);
  }
}

void BodyWalker::unary(const clang::UnaryOperator* e) {
  const clang::Expr* sub = e->getSubExpr();
  const clang::SourceLocation op = e->getOperatorLoc();
  switch (e->getOpcode()) {
    case clang::UO_PostInc:
    case clang::UO_PostDec:
      mark_written(sub);
      expr(sub);
      note(e->isIncrementOp() ? OpToken::plusplus : OpToken::minusminus, op);
      side_effect(CRC_130_11, op);
      if (sub->getType()->isPointerType() && in_review(op)) trap(CRC_170_40, op);
      m_ctx.operand_class = OperandClass::arithmetic;
      break;
    case clang::UO_PreInc:
    case clang::UO_PreDec:
      note(e->isIncrementOp() ? OpToken::plusplus : OpToken::minusminus, op);
      side_effect(CRC_130_11, op);
      if (sub->getType()->isPointerType() && in_review(op)) trap(CRC_170_40, op);
      mark_written(sub);
      expr(sub);
      m_ctx.operand_class = OperandClass::arithmetic;
      break;
    case clang::UO_LNot:
      note(OpToken::exclaim, op);
      bool_operand(sub);
      m_ctx.operand_class = OperandClass::boolean;
      break;
    case clang::UO_Not: {
      note(OpToken::tilde, op);
      const clang::QualType t = own_type(sub);
      if (t->isIntegralOrEnumerationType() && signed_or_enum(t) && in_review(op))
        trap(CRC_120_70, sub->getBeginLoc());
      expr(sub);
      m_ctx.operand_class = OperandClass::arithmetic;
      break;
    }
    case clang::UO_Minus: {
      const clang::QualType t = sub->getType();
      if (t->isIntegralOrEnumerationType() &&
          (t->isEnumeralType() || !t->isSignedIntegerType()) && in_review(op))
        trap(CRC_120_90, sub->getBeginLoc());
      expr(sub);
      m_ctx.operand_class = OperandClass::arithmetic;
      break;
    }
    case clang::UO_Plus:
      expr(sub);
      m_ctx.operand_class = OperandClass::arithmetic;
      break;
    case clang::UO_AddrOf:
      if (const auto* ref = llvm::dyn_cast<clang::DeclRefExpr>(sub->IgnoreParens()))
        m_function_names_ok.insert(ref);
      mark_written(sub);
      expr(sub);
      break;
    default:
      expr(sub);
  }
  operand_checks(e);
}

void BodyWalker::binary(const clang::BinaryOperator* e) {
  const clang::BinaryOperatorKind k = e->getOpcode();
  const clang::SourceLocation op = e->getOperatorLoc();
  const clang::Expr* lhs = e->getLHS();
  const clang::Expr* rhs = e->getRHS();
  if (k == clang::BO_Assign) {
    m_sequence_tops.insert(rhs);
  } else {
    m_arithmetic_operands.insert(lhs);
    m_arithmetic_operands.insert(rhs);
  }
  if (e->isAssignmentOp()) {
    mark_written(lhs);
    expr(lhs);
    note(binary_token(k), op);
    side_effect(k == clang::BO_Assign ? CRC_130_10 : CRC_130_11, op);
    if (k == clang::BO_Assign) release_if_non_const_pointer(lhs->getType(), rhs);
    if ((k == clang::BO_AddAssign || k == clang::BO_SubAssign) && lhs->getType()->isPointerType() &&
        rhs->getType()->isIntegralOrEnumerationType() && in_review(op))
      trap(CRC_170_40, op);
    if (k != clang::BO_Assign && k != clang::BO_ShlAssign && k != clang::BO_ShrAssign)
      signedness(lhs, rhs);
    expr(rhs);
    // The result of a compound assignment goes back to the left operand's
    // type: Clang keeps that conversion inside the operator.
    if (const auto* compound = llvm::dyn_cast<clang::CompoundAssignOperator>(e)) {
      const clang::QualType result = compound->getComputationResultType();
      if (!result.isNull() && !result->isPointerType() && !lhs->getType()->isPointerType() &&
          !result->isDependentType() && !lhs->getType()->isDependentType() && in_review(op))
        conversion_check(lhs->getType(), result, true, op, e, nullptr);
    }
  } else if (e->isLogicalOp()) {
    bool_operand(lhs);
    note(binary_token(k), op);
    ++m_ctx.conditional_operand_depth;
    bool_operand(rhs);
    --m_ctx.conditional_operand_depth;
  } else {
    expr(lhs);
    note(binary_token(k), op);
    if (k == clang::BO_Comma && in_review(op)) trap(CRC_120_100, op);
    binary_rules(e);
    expr(rhs);
  }
  class_after(k, m_ctx);
  if (k != clang::BO_Comma && !e->isPtrMemOp()) operand_checks(e);
}

// Shifts, bitwise operators, floating equality, pointer arithmetic and
// mixed signedness.
void BodyWalker::binary_rules(const clang::BinaryOperator* e) {
  const clang::BinaryOperatorKind k = e->getOpcode();
  const clang::SourceLocation op = e->getOperatorLoc();
  if (!in_review(op) || e->isTypeDependent() || e->isValueDependent()) return;
  const clang::Expr* lhs = e->getLHS();
  const clang::Expr* rhs = e->getRHS();
  if (k == clang::BO_Shl || k == clang::BO_Shr) {
    const clang::QualType left = own_type(lhs);
    if (left->isIntegralOrEnumerationType() && signed_or_enum(left)) trap(CRC_120_70, lhs->getBeginLoc());
    clang::Expr::EvalResult value;
    if (!rhs->isValueDependent() && rhs->EvaluateAsInt(value, ctx)) {
      const llvm::APSInt& v = value.Val.getInt();
      const uint64_t bits = ctx.getTypeSize(left);
      if (v.isNegative() || v.getMinSignedBits() > 32 || v.getExtValue() >= int64_t(bits))
        trap(CRC_120_80, lhs->getBeginLoc());
    }
    return;
  }
  if (k == clang::BO_And || k == clang::BO_Or || k == clang::BO_Xor) {
    for (const clang::Expr* operand : {lhs, rhs}) {
      const clang::QualType t = operand->getType();
      if (t->isIntegralOrEnumerationType() && signed_or_enum(t)) trap(CRC_120_70, operand->getBeginLoc());
    }
  }
  if ((k == clang::BO_EQ || k == clang::BO_NE) && lhs->getType()->isRealFloatingType() &&
      rhs->getType()->isRealFloatingType())
    trap(CRC_130_30, op);
  if ((k == clang::BO_Add || k == clang::BO_Sub) && lhs->getType()->isPointerType())
    trap(CRC_170_40, op);
  if (e->isMultiplicativeOp() || e->isAdditiveOp() || e->isComparisonOp() || e->isBitwiseOp())
    signedness(lhs, rhs);
}

// CRC_100_60 and CRC_100_11: the usual arithmetic conversions between
// operands of different signedness (the signed one converted).
void BodyWalker::signedness(const clang::Expr* lhs, const clang::Expr* rhs) {
  const clang::Expr* operands[2] = {rhs, lhs};
  clang::QualType types[2];
  for (int i = 0; i < 2; ++i) {
    clang::QualType t = own_type(operands[i]);
    if (!t->isIntegralOrEnumerationType() || t->isDependentType()) return;
    if (t->isPromotableIntegerType()) t = ctx.getPromotedIntegerType(t);
    types[i] = t;
  }
  const bool right_signed = types[0]->isSignedIntegerType();
  if (right_signed == types[1]->isSignedIntegerType()) return;
  const clang::Expr* signed_operand = right_signed ? rhs : lhs;
  if (!signed_operand->isValueDependent() && signed_operand->isIntegerConstantExpr(ctx))
    trap_once(CRC_100_60, signed_operand->getBeginLoc());
  else
    trap_once(CRC_100_11, rhs->getBeginLoc());
}

void BodyWalker::conditional(const clang::AbstractConditionalOperator* e) {
  const auto* binary = llvm::dyn_cast<clang::BinaryConditionalOperator>(e);
  bool_operand(binary ? binary->getCommon() : e->getCond());
  note(OpToken::question, e->getQuestionLoc());
  const bool here = in_review(e->getQuestionLoc());
  if (here) trap(CRC_120_510, e->getQuestionLoc());
  if (binary && here) trap(CRC_120_520, e->getColonLoc());
  ++m_ctx.conditional_operand_depth;
  if (!binary) expr(e->getTrueExpr());
  note(OpToken::colon, e->getColonLoc());
  expr(e->getFalseExpr());
  --m_ctx.conditional_operand_depth;
  m_ctx.operand_class = OperandClass::arithmetic;
  if (here && !binary && ctx.getLangOpts().CPlusPlus && !e->isTypeDependent()) {
    const clang::QualType t = own_type(e->getTrueExpr()).getCanonicalType().getUnqualifiedType();
    const clang::QualType f = own_type(e->getFalseExpr()).getCanonicalType().getUnqualifiedType();
    if (t != f) trap(CRC_120_530, token_after(e->getFalseExpr()->getEndLoc()));
  }
  operand_checks(e);
}

void BodyWalker::call(const clang::CallExpr* e) {
  const clang::Expr* callee = e->getCallee();
  if (const auto* ref = llvm::dyn_cast_or_null<clang::DeclRefExpr>(callee ? callee->IgnoreImpCasts() : nullptr))
    m_function_names_ok.insert(ref);
  expr(callee);
  call_side_effect(e);
  if (callee) note(OpToken::other, token_after(callee->getEndLoc()));
  const clang::FunctionDecl* f = e->getDirectCallee();
  unsigned i = 0;
  for (const clang::Expr* arg : e->arguments()) {
    if (llvm::isa<clang::CXXDefaultArgExpr>(arg)) break;
    clang::QualType target = arg->getType();
    if (f && i < f->getNumParams()) target = f->getParamDecl(i)->getType();
    release_if_non_const_pointer(target, arg);
    m_sequence_tops.insert(arg);
    list_item(arg);
    ++i;
  }
  // A non-const member function called through a pointer may change
  // what it points to.
  if (const auto* m = llvm::dyn_cast<clang::CXXMemberCallExpr>(e))
    if (const clang::CXXMethodDecl* method = m->getMethodDecl())
      if (!method->isConst()) release_pointer(m->getImplicitObjectArgument());
  operand_checks(e);
}

void BodyWalker::operator_call(const clang::CXXOperatorCallExpr* e) {
  const clang::OverloadedOperatorKind k = e->getOperator();
  const clang::SourceLocation op = e->getOperatorLoc();
  if ((k == clang::OO_PlusPlus || k == clang::OO_MinusMinus) && e->getNumArgs() >= 1) {
    const OpToken token = k == clang::OO_PlusPlus ? OpToken::plusplus : OpToken::minusminus;
    const bool postfix = e->getNumArgs() == 2;
    if (!postfix) note(token, op);
    side_effect(CRC_130_11, op);
    mark_written(e->getArg(0));
    expr(e->getArg(0));
    if (postfix) note(token, op);
    m_ctx.operand_class = OperandClass::arithmetic;
    operand_checks(e);
    return;
  }
  const std::optional<clang::BinaryOperatorKind> b = overloaded_binary(k);
  if (b && e->getNumArgs() == 2) {
    if (clang::BinaryOperator::isAssignmentOp(*b)) mark_written(e->getArg(0));
    expr(e->getArg(0));
    note(binary_token(*b), op);
    if (clang::BinaryOperator::isAssignmentOp(*b))
      side_effect(*b == clang::BO_Assign ? CRC_130_10 : CRC_130_11, op);
    if (*b == clang::BO_LAnd || *b == clang::BO_LOr) ++m_ctx.conditional_operand_depth;
    expr(e->getArg(1));
    if (*b == clang::BO_LAnd || *b == clang::BO_LOr) --m_ctx.conditional_operand_depth;
    class_after(*b, m_ctx);
    operand_checks(e);
    return;
  }
  if (k == clang::OO_Call || k == clang::OO_Subscript) {
    expr(e->getArg(0));
    call_side_effect(e);
    note(OpToken::other, op);
    for (unsigned i = 1; i < e->getNumArgs(); ++i) list_item(e->getArg(i));
    operand_checks(e);
    return;
  }
  // Prefix operators (! ~ - + * &) and the others.
  if (k == clang::OO_Exclaim) note(OpToken::exclaim, op);
  if (k == clang::OO_Tilde) note(OpToken::tilde, op);
  for (const clang::Expr* arg : e->arguments()) expr(arg);
  if (k == clang::OO_Exclaim) m_ctx.operand_class = OperandClass::boolean;
  operand_checks(e);
}

void BodyWalker::cast(const clang::CastExpr* e) {
  explicit_conversion(llvm::cast<clang::ExplicitCastExpr>(e));
  // The conversions Clang places under a cast are the cast's own.
  const clang::Expr* operand = e->getSubExpr();
  while (const auto* inner = llvm::dyn_cast<clang::ImplicitCastExpr>(operand)) {
    if (inner->getCastKind() == clang::CK_ArrayToPointerDecay) mark_written(inner->getSubExpr());
    operand = inner->getSubExpr();
  }
  // The operand of a functional or named cast is a list of its own.
  if (llvm::isa<clang::CStyleCastExpr>(e)) expr(operand);
  else list_item(operand);
  operand_checks(e);
}

void BodyWalker::reference(const clang::DeclRefExpr* e) {
  const clang::ValueDecl* d = e->getDecl();
  if (llvm::isa<clang::FunctionDecl>(d)) {
    if (!m_function_names_ok.count(e) && in_review(e->getLocation()))
      trap(CRC_160_90, e->getLocation());
    return;
  }
  const auto* v = llvm::dyn_cast<clang::VarDecl>(d);
  if (!v || m_for_increment) return;
  const auto it = m_variables.find(v);
  if (it == m_variables.end() || !it->second.first_use_open) return;
  it->second.first_use_open = false;
  if (!m_writes.count(e) && in_review(e->getLocation())) trap(CRC_90_10, e->getLocation());
}

// --- Operands ---

void BodyWalker::operand_checks(const clang::Expr* e) {
  if (const auto* u = llvm::dyn_cast<clang::UnaryOperator>(e)) {
    operand_side_effect(u->getSubExpr());
  } else if (const auto* b = llvm::dyn_cast<clang::BinaryOperator>(e)) {
    operand_side_effect(b->getLHS());
    operand_side_effect(b->getRHS());
  } else if (const auto* c = llvm::dyn_cast<clang::ConditionalOperator>(e)) {
    operand_side_effect(c->getCond());
    operand_side_effect(c->getTrueExpr());
    operand_side_effect(c->getFalseExpr());
  } else if (const auto* op = llvm::dyn_cast<clang::CXXOperatorCallExpr>(e)) {
    const clang::OverloadedOperatorKind k = op->getOperator();
    if (k == clang::OO_Subscript || k == clang::OO_Arrow || k == clang::OO_Comma) return;
    for (const clang::Expr* arg : op->arguments()) operand_side_effect(arg);
  } else if (const auto* call = llvm::dyn_cast<clang::CallExpr>(e)) {
    operand_side_effect(call->getCallee());
    for (const clang::Expr* arg : call->arguments()) operand_side_effect(arg);
  } else if (const auto* cast = llvm::dyn_cast<clang::ExplicitCastExpr>(e)) {
    operand_side_effect(cast->getSubExpr());
  }
}

void BodyWalker::operand_side_effect(const clang::Expr* o) {
  if (!o) return;
  o = o->IgnoreParenCasts();
  if (const auto* full = llvm::dyn_cast<clang::MaterializeTemporaryExpr>(o)) o = full->getSubExpr()->IgnoreParenCasts();
  const clang::SourceLocation at = o->getExprLoc();
  if (!in_review(at)) return;
  if (const auto* u = llvm::dyn_cast<clang::UnaryOperator>(o)) {
    if (u->isIncrementDecrementOp()) trap(CRC_120_130, at);
  } else if (const auto* b = llvm::dyn_cast<clang::BinaryOperator>(o)) {
    if (b->isAssignmentOp()) trap(CRC_120_550, at);
  } else if (const auto* op = llvm::dyn_cast<clang::CXXOperatorCallExpr>(o)) {
    const clang::OverloadedOperatorKind k = op->getOperator();
    if (k == clang::OO_PlusPlus || k == clang::OO_MinusMinus) trap(CRC_120_130, at);
    else if (op->isAssignmentOp()) trap(CRC_120_550, at);
  }
}

// --- Variables ---

// The variable that an lvalue names, through member selections with "."
// and subscripts of arrays: it is modified.
void BodyWalker::mark_written(const clang::Expr* e) {
  release_pointer(e);
  for (;;) {
    e = e->IgnoreParenCasts();
    if (const auto* m = llvm::dyn_cast<clang::MemberExpr>(e)) {
      if (m->isArrow()) return;
      e = m->getBase();
      continue;
    }
    if (const auto* s = llvm::dyn_cast<clang::ArraySubscriptExpr>(e)) {
      if (!s->getBase()->IgnoreParenImpCasts()->getType()->isArrayType()) return;
      e = s->getBase();
      continue;
    }
    break;
  }
  if (const auto* ref = llvm::dyn_cast<clang::DeclRefExpr>(e)) m_writes.insert(ref);
}

// The pointer variable an expression changes, or reaches the pointed
// object through (p, *p, p->f, p[i], p + n …): no longer a candidate.
void BodyWalker::release_pointer(const clang::Expr* e) {
  for (int guard = 0; e && guard < 64; ++guard) {
    e = e->IgnoreParenCasts();
    if (const auto* ref = named_variable(e)) {
      const auto it = m_variables.find(llvm::cast<clang::VarDecl>(ref->getDecl()));
      if (it != m_variables.end()) it->second.const_candidate = false;
      return;
    }
    if (const auto* u = llvm::dyn_cast<clang::UnaryOperator>(e)) {
      e = u->getSubExpr();
    } else if (const auto* m = llvm::dyn_cast<clang::MemberExpr>(e)) {
      e = m->getBase();
    } else if (const auto* s = llvm::dyn_cast<clang::ArraySubscriptExpr>(e)) {
      e = s->getBase();
    } else if (const auto* b = llvm::dyn_cast<clang::BinaryOperator>(e)) {
      if (b->isAdditiveOp()) e = b->getLHS()->getType()->isPointerType() ? b->getLHS() : b->getRHS();
      else if (b->isAssignmentOp() || b->isCommaOp()) e = b->getLHS();
      else return;
    } else if (const auto* c = llvm::dyn_cast<clang::ConditionalOperator>(e)) {
      release_pointer(c->getTrueExpr());
      e = c->getFalseExpr();
    } else {
      return;
    }
  }
}

void BodyWalker::release_if_non_const_pointer(clang::QualType target, const clang::Expr* e) {
  const clang::QualType t = target.getCanonicalType();
  if (t->isReferenceType() && !t.getNonReferenceType().isConstQualified()) mark_written(e);
  else if (t->isPointerType() && !t->getPointeeType().isConstQualified()) release_pointer(e);
}

}  // namespace revclang

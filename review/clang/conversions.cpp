// Conversion rules: Clang's implicit conversions (by their cast kinds) and
// the casts written in the source, checked for narrowing, widening of
// complex expressions, signedness and pointer targets.
#include "review/clang/rulewalk.h"

#include "review/rules.h"

namespace revclang {
namespace {

// True when the expression's top is an operator other than indirection,
// subscript, member selection, cast or call.
bool is_complex(const clang::Expr* e) {
  e = e->IgnoreParenImpCasts();
  if (const auto* u = llvm::dyn_cast<clang::UnaryOperator>(e)) {
    switch (u->getOpcode()) {
      case clang::UO_Minus:
      case clang::UO_Plus:
      case clang::UO_LNot:
      case clang::UO_Not:
      case clang::UO_PreInc:
      case clang::UO_PreDec:
      case clang::UO_PostInc:
      case clang::UO_PostDec: return true;
      default: return false;
    }
  }
  if (const auto* b = llvm::dyn_cast<clang::BinaryOperator>(e)) return !b->isPtrMemOp();
  return llvm::isa<clang::AbstractConditionalOperator>(e);
}

bool is_constant(const clang::Expr* e, const clang::ASTContext& ctx) {
  return !e->isValueDependent() && !e->isTypeDependent() && !e->HasSideEffects(ctx) &&
         e->isEvaluatable(ctx);
}

// An integral type no wider than int, named without typedef or qualifier.
bool is_plain_small_int(clang::QualType t) {
  if (t.hasQualifiers() || llvm::isa<clang::TypedefType>(t.getTypePtr())) return false;
  const auto* b = llvm::dyn_cast<clang::BuiltinType>(t.getTypePtr());
  if (!b) return false;
  switch (b->getKind()) {
    case clang::BuiltinType::Char_S:
    case clang::BuiltinType::Char_U:
    case clang::BuiltinType::SChar:
    case clang::BuiltinType::UChar:
    case clang::BuiltinType::Short:
    case clang::BuiltinType::UShort:
    case clang::BuiltinType::Int:
    case clang::BuiltinType::UInt: return true;
    default: return false;
  }
}

bool is_integral(clang::QualType t) { return t->isIntegralOrEnumerationType(); }

bool same_function_type(const clang::ASTContext& ctx, clang::QualType a, clang::QualType b) {
  if (ctx.hasSameType(a, b)) return true;
  const auto* fa = a->getAs<clang::FunctionProtoType>();
  const auto* fb = b->getAs<clang::FunctionProtoType>();
  if (!fa || !fb || !ctx.hasSameType(fa->getReturnType(), fb->getReturnType()) ||
      fa->getNumParams() != fb->getNumParams())
    return false;
  for (unsigned i = 0; i < fa->getNumParams(); ++i)
    if (!ctx.hasSameType(fa->getParamType(i), fb->getParamType(i))) return false;
  return true;
}

}  // namespace

void BodyWalker::implicit_conversion(const clang::ImplicitCastExpr* e) {
  const clang::Expr* sub = e->getSubExpr();
  const clang::SourceLocation where = sub->getBeginLoc();
  if (!in_review(where) || e->isValueDependent() || e->isTypeDependent()) return;
  switch (e->getCastKind()) {
    case clang::CK_IntegralCast:
    case clang::CK_IntegralToFloating:
    case clang::CK_IntegralToBoolean:
    case clang::CK_FloatingCast:
    case clang::CK_FloatingToIntegral:
    case clang::CK_FloatingToBoolean: break;
    default: return;
  }
  const clang::QualType target = e->getType();
  const clang::QualType source = sub->getType();
  // A truth value has no size or sign to lose (in C the same comparison
  // is an int and needs no conversion).
  if (source->isBooleanType()) return;
  const bool operand = m_arithmetic_operands.count(e) > 0;
  const bool constant = is_constant(sub, ctx);
  if (is_integral(source) && is_integral(target) && !operand) {
    const bool source_signed = source->isSignedIntegerType() &&
                               !(ctx.getLangOpts().CPlusPlus && source->isEnumeralType());
    // An enumeration's sign is the compiler's choice, not the program's.
    if (constant && !target->isSignedIntegerType() && !target->isEnumeralType() && source_signed) {
      trap_once(CRC_100_60, where);
      return;
    }
    // C++: the conversion sequence of an argument, initializer, return
    // value or assigned value that changes signedness.
    if (ctx.getLangOpts().CPlusPlus && e->getCastKind() == clang::CK_IntegralCast &&
        m_sequence_tops.count(e) && !source->isEnumeralType() &&
        source->isSignedIntegerType() != target->isSignedIntegerType() && !constant)
      trap_once(CRC_100_11, where);
  }
  conversion_check(target, source, true, where, constant ? nullptr : sub, constant ? sub : nullptr);
}

void BodyWalker::explicit_conversion(const clang::ExplicitCastExpr* e) {
  const clang::Expr* sub = e->getSubExpr();
  if (!in_review(e->getBeginLoc()) || e->isValueDependent() || e->isTypeDependent()) return;
  const clang::QualType target = e->getTypeAsWritten();
  const clang::QualType source = sub->IgnoreImpCasts()->getType();
  if (target->isDependentType() || source->isDependentType() || target->isVoidType()) return;
  const bool constant = is_constant(sub, ctx);
  if (source->isPointerType() || sub->IgnoreImpCasts()->getType()->isArrayType() ||
      source->isFunctionType()) {
    if (llvm::isa<clang::CStyleCastExpr>(e))
      pointer_conversion_check(target, sub->getType(), e->getBeginLoc());
    return;
  }
  conversion_check(target, source, false, e->getBeginLoc(), constant ? nullptr : sub,
                   constant ? sub : nullptr);
}

void BodyWalker::conversion_check(clang::QualType target, clang::QualType source, bool implicit,
                                  clang::SourceLocation where, const clang::Expr* converted,
                                  const clang::Expr* constant) {
  const clang::QualType t = target.getCanonicalType();
  const clang::QualType s = source.getCanonicalType();
  if (t->isVoidType()) return;
  const auto size = [this](clang::QualType q) {
    return q->isIncompleteType() || q->isDependentType() ? 0 : int(ctx.getTypeSizeInChars(q).getQuantity());
  };
  ConversionFacts facts;
  facts.target_size = size(t);
  facts.source_size = size(s);
  facts.complex_expression = converted && is_complex(converted);
  int rule = -1;
  if (is_integral(s)) {
    facts.target_same_kind = is_integral(t);
    if (constant && facts.target_same_kind) {
      clang::Expr::EvalResult value;
      const clang::QualType ct = constant->IgnoreParens()->getType();
      if (constant->EvaluateAsInt(value, ctx))
        facts.constant_fits = constant_fits(value.Val.getInt().getExtValue(), ct->isSignedIntegerType(),
                                            is_plain_small_int(ct), facts.target_size);
    }
    rule = integer_conversion_rule(facts, implicit);
  } else if (s->isRealFloatingType() || s->isComplexType()) {
    facts.target_same_kind = t->isRealFloatingType() || t->isComplexType();
    rule = floating_conversion_rule(facts, implicit);
  } else if (s->isPointerType()) {
    pointer_conversion_check(target, source, where);
    return;
  }
  if (rule >= 0) trap_once(rule, where);
}

void BodyWalker::pointer_conversion_check(clang::QualType target, clang::QualType source,
                                          clang::SourceLocation where) {
  const clang::QualType t = target.getCanonicalType();
  const clang::QualType s = source.getCanonicalType();
  if (!s->isPointerType()) return;
  const clang::QualType S = s->getPointeeType();
  const clang::QualType T = t->isPointerType() ? t->getPointeeType() : clang::QualType();
  const bool integral_target = is_integral(t) && !(ctx.getLangOpts().CPlusPlus && t->isEnumeralType());
  if (S->isFunctionType()) {
    if (!T.isNull() && T->isFunctionType() && same_function_type(ctx, T, S)) return;
    if (integral_target) return;
    trap_once(CRC_110_10, where);
    return;
  }
  if (!T.isNull() && ctx.hasSameUnqualifiedType(S, T)) {
    // Down the pointer levels: a qualifier of the source that the target drops.
    clang::QualType from = S, to = T;
    for (int guard = 0; guard < 32; ++guard) {
      if ((from.isConstQualified() && !to.isConstQualified()) ||
          (from.isVolatileQualified() && !to.isVolatileQualified())) {
        trap_once(CRC_110_50, where);
        return;
      }
      if (!from->isPointerType() || !to->isPointerType()) return;
      from = from->getPointeeType();
      to = to->getPointeeType();
    }
    return;
  }
  if (integral_target) {
    trap_once(CRC_110_30, where);
    return;
  }
  const bool target_void = !T.isNull() && T->isVoidType() && !T.hasQualifiers();
  if (target_void) return;
  if (T.isNull()) {
    trap_once(CRC_110_20, where);
    return;
  }
  if (S->isVoidType() && !S.hasQualifiers()) return;
  const bool same_layout = !S->isIncompleteType() && !T->isIncompleteType() &&
                           ctx.getTypeSize(S) == ctx.getTypeSize(T) &&
                           ctx.getTypeAlign(S) == ctx.getTypeAlign(T);
  trap_once(same_layout ? CRC_110_40 : CRC_110_41, where);
}

}  // namespace revclang

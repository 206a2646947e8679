// The cross-reference records and the analyser's own diagnostics, from a
// walk of the finished tree (the session puts them back in source order).
#include "review/clang/xref.h"

#include "review/clang/diagnostics.h"
#include "review/xob.h"

#include <clang/AST/RecursiveASTVisitor.h>

#include <unordered_map>
#include <unordered_set>

namespace revclang {
namespace {

// Integer kinds in the order of their codes: char -5 … unsigned long long -15.
int builtin_code(const clang::BuiltinType* t) {
  using K = clang::BuiltinType::Kind;
  switch (t->getKind()) {
    case K::Char_S:
    case K::Char_U: return -5;
    case K::SChar: return -6;
    case K::UChar:
    case K::Bool:
    case K::Char8: return -7;
    case K::Short: return -8;
    case K::UShort:
    case K::Char16: return -9;
    case K::Int:
    case K::WChar_S: return -10;
    case K::UInt:
    case K::WChar_U:
    case K::Char32: return -11;
    case K::Long: return -12;
    case K::ULong: return -13;
    case K::LongLong: return -14;
    case K::ULongLong: return -15;
    case K::Float: return -16;
    case K::Double: return -17;
    case K::LongDouble: return -18;
    case K::Void: return -22;
    // Types the catalogue of codes does not name get codes of their own.
    case K::Int128: return -26;
    case K::UInt128: return -27;
    case K::Half:
    case K::Float16: return -28;
    case K::Float128: return -29;
    default: return 0;
  }
}

int complex_code(const clang::ComplexType* t) {
  const auto* element = t->getElementType()->getAs<clang::BuiltinType>();
  if (!element) return 0;
  switch (element->getKind()) {
    case clang::BuiltinType::Float: return -30;
    case clang::BuiltinType::Double: return -31;
    case clang::BuiltinType::LongDouble: return -32;
    default: return 0;
  }
}

const void* key_of(const clang::Decl* d) { return d ? d->getCanonicalDecl() : nullptr; }

int tag_code(const clang::TagDecl* tag) {
  if (tag->isUnion()) return -2;
  if (tag->isClass()) return -3;
  if (tag->isEnum()) return -4;
  return -1;
}

int storage_of(const clang::VarDecl* v) {
  switch (v->getStorageClass()) {
    case clang::SC_Extern:
    case clang::SC_PrivateExtern: return XOB_EXTERN;
    case clang::SC_Static: return XOB_STATIC;
    case clang::SC_Auto: return XOB_AUTO;
    case clang::SC_Register: return XOB_REGISTER;
    default: break;
  }
  if (v->hasLocalStorage()) return XOB_AUTO;
  if (v->isStaticDataMember()) return XOB_STATIC;
  return v->getFormalLinkage() == clang::InternalLinkage ? XOB_STATIC : XOB_EXTERN;
}

class Walker : public clang::RecursiveASTVisitor<Walker> {
public:
  Walker(Analysis& analysis, clang::ASTContext& context) : m_a(analysis), m_context(context) {}

  bool shouldVisitTemplateInstantiations() const { return false; }
  bool shouldVisitImplicitCode() const { return false; }

  bool TraverseCompoundStmt(clang::CompoundStmt* block) {
    ++m_blocks;
    bool unreachable = false;
    for (clang::Stmt* s : block->body()) {
      if (llvm::isa<clang::LabelStmt, clang::SwitchCase>(s)) unreachable = false;
      m_unreachable += unreachable ? 1 : 0;
      TraverseStmt(s);
      m_unreachable -= unreachable ? 1 : 0;
      if (llvm::isa<clang::ReturnStmt, clang::BreakStmt, clang::ContinueStmt, clang::GotoStmt>(s))
        unreachable = true;
    }
    --m_blocks;
    return true;
  }

  bool VisitTagDecl(clang::TagDecl* tag) {
    if (tag->isImplicit() || in_hidden(tag->getLocation())) return true;
    if (const auto* record = llvm::dyn_cast<clang::CXXRecordDecl>(tag))
      if (record->isLambda() || llvm::isa<clang::ClassTemplateSpecializationDecl>(record)) return true;
    const int level = level_of(tag);
    m_tag_levels[key_of(tag)] = level;
    // A class type is recorded where it is first declared; an enumeration at
    // every specifier.
    if (!tag->isEnum() && tag->getPreviousDecl()) return true;
    TypeWalk walk;
    walk.steps.push_back({key_of(tag), 0});
    walk.terminal = tag_code(tag);
    xob_typedef(tag->getName().str(), level, m_a.position(tag->getLocation()), key_of(tag), walk,
                false);
    return true;
  }

  bool VisitElaboratedTypeLoc(clang::ElaboratedTypeLoc loc) {
    // "enum E x;": an enum specifier that names an existing enumeration.
    const clang::ElaboratedType* type = loc.getTypePtr();
    if (type->getKeyword() != clang::ETK_Enum || type->getOwnedTagDecl()) return true;
    const auto* named = type->getNamedType()->getAs<clang::EnumType>();
    if (!named) return true;
    const clang::EnumDecl* e = named->getDecl();
    const auto level = m_tag_levels.find(key_of(e));
    TypeWalk walk;
    walk.steps.push_back({key_of(e), 0});
    walk.terminal = -4;
    xob_typedef(e->getName().str(), level == m_tag_levels.end() ? level_of(e) : level->second,
                m_a.position(loc.getNamedTypeLoc().getBeginLoc()), key_of(e), walk, false);
    return true;
  }

  bool VisitEnumConstantDecl(clang::EnumConstantDecl* c) {
    const auto* e = llvm::dyn_cast<clang::EnumDecl>(c->getDeclContext());
    xob_enum(c->getName().str(), m_a.position(c->getLocation()), key_of(e));
    return true;
  }

  bool VisitTypedefNameDecl(clang::TypedefNameDecl* t) {
    if (t->isImplicit() || in_hidden(t->getLocation())) return true;
    TypeWalk walk = type_walk(m_context, t->getUnderlyingType());
    walk.steps.insert(walk.steps.begin(), TypeWalk::Step{key_of(t), 0});
    xob_typedef(t->getName().str(), level_of(t), m_a.position(t->getLocation()), key_of(t),
                std::move(walk), true);
    return true;
  }

  bool VisitFieldDecl(clang::FieldDecl* f) {
    if (f->isImplicit() && !f->isAnonymousStructOrUnion()) return true;
    xob_field(f->getName().str(), m_a.position(f->getLocation()), key_of(f->getParent()),
              type_walk(m_context, f->getType()));
    if (f->isBitField() && !f->getBitWidth()->isValueDependent() &&
        f->getBitWidthValue(m_context) == 1 && f->getType()->isSignedIntegerType() &&
        !f->getType()->isEnumeralType())
      own_diagnostic(m_a, OWN_SIGNED_BIT_FIELD, f->getLocation());
    return true;
  }

  bool VisitVarDecl(clang::VarDecl* v) {
    if (llvm::isa<clang::ParmVarDecl>(v) || v->isImplicit() || v->getName().empty() ||
        llvm::isa<clang::DecompositionDecl>(v))
      return true;
    const bool definition = v->isThisDeclarationADefinition() != clang::VarDecl::DeclarationOnly;
    xob_variable(v->getName().str(), definition, level_of(v), storage_of(v),
                 type_walk(m_context, v->getType()), m_a.position(v->getLocation()), 0);
    // A non-const reference bound to a variable may change it.
    if (v->getType()->isReferenceType() && !v->getType().getNonReferenceType().isConstQualified())
      if (const clang::Expr* init = v->getInit()) mark_written(init);
    return true;
  }

  bool TraverseFunctionDecl(clang::FunctionDecl* f) { return traverse_function(f); }
  bool TraverseCXXMethodDecl(clang::CXXMethodDecl* f) { return traverse_function(f); }
  bool TraverseCXXConstructorDecl(clang::CXXConstructorDecl* f) { return traverse_function(f); }
  bool TraverseCXXDestructorDecl(clang::CXXDestructorDecl* f) { return traverse_function(f); }
  bool TraverseCXXConversionDecl(clang::CXXConversionDecl* f) { return traverse_function(f); }

  bool VisitBinaryOperator(clang::BinaryOperator* op) {
    if (op->isAssignmentOp()) mark_written(op->getLHS());
    return true;
  }

  bool VisitUnaryOperator(clang::UnaryOperator* op) {
    if (op->isIncrementDecrementOp() || op->getOpcode() == clang::UO_AddrOf)
      mark_written(op->getSubExpr());
    return true;
  }

  bool VisitCallExpr(clang::CallExpr* call) {
    if (llvm::isa<clang::CXXOperatorCallExpr>(call)) return true;
    if (const clang::FunctionDecl* callee = call->getDirectCallee()) {
      unsigned i = 0;
      for (const clang::ParmVarDecl* p : callee->parameters()) {
        if (i >= call->getNumArgs()) break;
        const clang::QualType t = p->getType();
        if (t->isLValueReferenceType() && !t.getNonReferenceType().isConstQualified())
          mark_written(call->getArg(i));
        ++i;
      }
    }
    const auto* name = llvm::dyn_cast<clang::DeclRefExpr>(call->getCallee()->IgnoreParenImpCasts());
    if (!name) return true;
    m_callees.insert(name);
    const clang::ValueDecl* d = name->getDecl();
    if (!llvm::isa<clang::FunctionDecl, clang::VarDecl>(d) || m_unreachable > 0) return true;
    const clang::Decl* declared = d->getCanonicalDecl();
    if (declared->getLocation().isInvalid()) return true;
    SourcePosition where;
    if (m_a.locate(name->getLocation(), where) == Analysis::Place::hidden) return true;
    xob_reference(d->getNameAsString(), XOB_CALL, m_a.position(declared->getLocation()), where);
    return true;
  }

  bool VisitDeclRefExpr(clang::DeclRefExpr* ref) {
    // A function named without a call (its address taken, in a body or an
    // initialiser) is read: the linker must not take it for never referenced.
    if (const auto* f = llvm::dyn_cast<clang::FunctionDecl>(ref->getDecl())) {
      const clang::Decl* declared = f->getCanonicalDecl();
      SourcePosition where;
      if (m_callees.count(ref) || f->isOverloadedOperator() || m_unreachable > 0 ||
          declared->getLocation().isInvalid() ||
          m_a.locate(ref->getLocation(), where) == Analysis::Place::hidden)
        return true;
      xob_reference(f->getNameAsString(), XOB_READ, m_a.position(declared->getLocation()), where);
      return true;
    }
    const auto* v = llvm::dyn_cast<clang::VarDecl>(ref->getDecl());
    if (!v || v->getName().empty() || m_callees.count(ref)) return true;
    SourcePosition where;
    if (m_a.locate(ref->getLocation(), where) == Analysis::Place::hidden) return true;
    const int mode = m_written.count(ref) ? XOB_WRITE : XOB_READ;
    xob_reference(v->getName().str(), mode, m_a.position(v->getCanonicalDecl()->getLocation()),
                  where);
    return true;
  }

  bool VisitSwitchStmt(clang::SwitchStmt* s) {
    const clang::Expr* condition = s->getCond();
    if (condition && !condition->isValueDependent() && !condition->isTypeDependent() &&
        condition->IgnoreParenImpCasts()->isIntegerConstantExpr(m_context))
      own_diagnostic(m_a, OWN_CONSTANT_SELECTOR, condition->getBeginLoc());
    return true;
  }

  bool VisitImplicitCastExpr(clang::ImplicitCastExpr* cast) {
    if (m_context.getLangOpts().CPlusPlus || cast->getCastKind() != clang::CK_IntegralCast) return true;
    const auto* target = cast->getType()->getAs<clang::EnumType>();
    if (!target) return true;
    const clang::Expr* source = cast->getSubExpr()->IgnoreParenImpCasts();
    if (const auto* from = source->getType()->getAs<clang::EnumType>())
      if (from->getDecl()->getCanonicalDecl() == target->getDecl()->getCanonicalDecl()) return true;
    if (const auto* ref = llvm::dyn_cast<clang::DeclRefExpr>(source))
      if (const auto* constant = llvm::dyn_cast<clang::EnumConstantDecl>(ref->getDecl()))
        if (key_of(llvm::cast<clang::EnumDecl>(constant->getDeclContext())) == key_of(target->getDecl()))
          return true;
    own_diagnostic(m_a, OWN_ENUM_MIXED, cast->getBeginLoc());
    return true;
  }

private:
  bool in_hidden(clang::SourceLocation location) const {
    SourcePosition p;
    return m_a.locate(location, p) != Analysis::Place::file;
  }

  // The scope depth: namespaces and classes around the declaration, and
  // the blocks it lies in.
  int level_of(const clang::Decl* d) const {
    int level = 0;
    for (const clang::DeclContext* c = d->getDeclContext(); c && !c->isTranslationUnit(); c = c->getParent())
      if (!c->isTransparentContext() && !c->isFunctionOrMethod() && !llvm::isa<clang::LinkageSpecDecl>(c))
        ++level;
    return level + m_blocks;
  }

  // The variable an lvalue expression names, looking through parentheses,
  // casts, member selections with "." and subscripts of arrays.
  void mark_written(const clang::Expr* e) {
    for (;;) {
      e = e->IgnoreParenCasts();
      if (const auto* member = llvm::dyn_cast<clang::MemberExpr>(e)) {
        if (member->isArrow()) return;
        e = member->getBase();
        continue;
      }
      if (const auto* subscript = llvm::dyn_cast<clang::ArraySubscriptExpr>(e)) {
        const clang::Expr* base = subscript->getBase()->IgnoreParenImpCasts();
        if (!base->getType()->isArrayType()) return;
        e = base;
        continue;
      }
      break;
    }
    if (const auto* ref = llvm::dyn_cast<clang::DeclRefExpr>(e)) m_written.insert(ref);
  }

  bool traverse_function(clang::FunctionDecl* f) {
    const bool body = f->doesThisDeclarationHaveABody() && !f->isImplicit() &&
                      !f->isDefaulted() && f->getBody() && !in_hidden(f->getLocation());
    if (!body) {
      traverse_function_parts(f);
      return true;
    }
    SourcePosition name = m_a.position(f->getLocation());
    xob_function_begin(f->getNameAsString(), "",
                       f->getStorageClass() == clang::SC_Static ? XOB_STATIC : XOB_EXTERN, name);
    for (const clang::ParmVarDecl* p : f->parameters()) {
      if (p->getName().empty()) continue;
      xob_variable(p->getName().str(), true, 1, XOB_AUTO, type_walk(m_context, p->getType()),
                   m_a.position(p->getLocation()), 4, false);
    }
    const int blocks = m_blocks;
    m_blocks = 0;
    traverse_function_parts(f);
    m_blocks = blocks;
    xob_function_end(m_a.position(f->getBody()->getEndLoc()));
    return true;
  }

  void traverse_function_parts(clang::FunctionDecl* f);

  Analysis& m_a;
  clang::ASTContext& m_context;
  int m_blocks = 0;
  int m_unreachable = 0;
  std::unordered_set<const clang::DeclRefExpr*> m_written;
  std::unordered_set<const clang::DeclRefExpr*> m_callees;
  std::unordered_map<const void*, int> m_tag_levels;
};

// The function's parts through the visitor's own traversal of its kind, so
// that its parameters, initializers and body are walked as usual.
void Walker::traverse_function_parts(clang::FunctionDecl* f) {
  if (auto* m = llvm::dyn_cast<clang::CXXConstructorDecl>(f))
    RecursiveASTVisitor::TraverseCXXConstructorDecl(m);
  else if (auto* m = llvm::dyn_cast<clang::CXXDestructorDecl>(f))
    RecursiveASTVisitor::TraverseCXXDestructorDecl(m);
  else if (auto* m = llvm::dyn_cast<clang::CXXConversionDecl>(f))
    RecursiveASTVisitor::TraverseCXXConversionDecl(m);
  else if (auto* m = llvm::dyn_cast<clang::CXXMethodDecl>(f))
    RecursiveASTVisitor::TraverseCXXMethodDecl(m);
  else
    RecursiveASTVisitor::TraverseFunctionDecl(f);
}

}  // namespace

TypeWalk type_walk(const clang::ASTContext& context, clang::QualType type) {
  TypeWalk walk;
  const clang::Type* t = type.getTypePtrOrNull();
  for (int guard = 0; t && guard < 256; ++guard) {
    if (const auto* typedef_type = llvm::dyn_cast<clang::TypedefType>(t)) {
      walk.steps.push_back({key_of(typedef_type->getDecl()), 0});
      t = typedef_type->getDecl()->getUnderlyingType().getTypePtrOrNull();
      continue;
    }
    if (const auto* pointer = llvm::dyn_cast<clang::PointerType>(t)) {
      walk.steps.push_back({nullptr, '*'});
      t = pointer->getPointeeType().getTypePtrOrNull();
      continue;
    }
    if (const auto* reference = llvm::dyn_cast<clang::ReferenceType>(t)) {
      walk.steps.push_back({nullptr, '*'});
      t = reference->getPointeeType().getTypePtrOrNull();
      continue;
    }
    if (const auto* array = llvm::dyn_cast<clang::ArrayType>(t)) {
      walk.steps.push_back({nullptr, '['});
      t = array->getElementType().getTypePtrOrNull();
      continue;
    }
    if (const auto* tag = llvm::dyn_cast<clang::TagType>(t)) {
      walk.steps.push_back({key_of(tag->getDecl()), 0});
      walk.terminal = tag_code(tag->getDecl());
      return walk;
    }
    if (const auto* builtin = llvm::dyn_cast<clang::BuiltinType>(t)) {
      walk.terminal = builtin_code(builtin);
      return walk;
    }
    if (const auto* complex = llvm::dyn_cast<clang::ComplexType>(t)) {
      walk.terminal = complex_code(complex);
      return walk;
    }
    // Sugar other than typedef names (elaborated, parenthesised, attributed,
    // typeof …) stands for the type it names.
    const clang::Type* desugared = t->getLocallyUnqualifiedSingleStepDesugaredType().getTypePtrOrNull();
    if (desugared == t) break;
    t = desugared;
  }
  (void)context;
  return walk;
}

void walk_translation_unit(Analysis& analysis, clang::ASTContext& context) {
  Walker walker(analysis, context);
  walker.TraverseDecl(context.getTranslationUnitDecl());
}

}  // namespace revclang

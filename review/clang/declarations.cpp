// Declaration rules (specifiers, bit-fields, initializers, enumerators,
// prototypes, pointer levels, definitions and redeclarations), the walk of
// every function body, and the end-of-unit checks (incomplete types,
// directives inside function bodies).
#include "review/clang/rulewalk.h"

#include "review/rules.h"

#include <clang/AST/RecursiveASTVisitor.h>
#include <clang/Lex/Lexer.h>

#include <algorithm>

namespace revclang {
namespace {

// The part of a declarator's type written by its declaration specifiers.
clang::TypeLoc specifier_loc(clang::TypeLoc tl) {
  for (int guard = 0; !tl.isNull() && guard < 64; ++guard) {
    if (auto q = tl.getAs<clang::QualifiedTypeLoc>()) tl = q.getUnqualifiedLoc();
    else if (auto p = tl.getAs<clang::PointerTypeLoc>()) tl = p.getPointeeLoc();
    else if (auto r = tl.getAs<clang::ReferenceTypeLoc>()) tl = r.getPointeeLoc();
    else if (auto m = tl.getAs<clang::MemberPointerTypeLoc>()) tl = m.getPointeeLoc();
    else if (auto a = tl.getAs<clang::ArrayTypeLoc>()) tl = a.getElementLoc();
    else if (auto f = tl.getAs<clang::FunctionTypeLoc>()) tl = f.getReturnLoc();
    else if (auto p = tl.getAs<clang::ParenTypeLoc>()) tl = p.getInnerLoc();
    else if (auto a = tl.getAs<clang::AttributedTypeLoc>()) tl = a.getModifiedLoc();
    else if (auto m = tl.getAs<clang::MacroQualifiedTypeLoc>()) tl = m.getInnerLoc();
    else break;
  }
  return tl;
}

const char* type_keyword(clang::TypeSpecifierType t, bool cplusplus) {
  switch (t) {
    case clang::TST_char: return "char";
    case clang::TST_int: return "int";
    case clang::TST_float: return "float";
    case clang::TST_double: return "double";
    case clang::TST_bool: return cplusplus ? "bool" : "_Bool";
    case clang::TST_wchar: return "wchar_t";
    default: return nullptr;
  }
}

bool is_basic_keyword(llvm::StringRef word) {
  return word == "char" || word == "int" || word == "float" || word == "double" ||
         word == "_Bool" || word == "bool" || word == "wchar_t";
}

// An int declared with the word signed, through typedef names.
bool written_signed(clang::TypeLoc tl) {
  for (int guard = 0; guard < 32; ++guard) {
    tl = specifier_loc(tl);
    if (auto b = tl.getAs<clang::BuiltinTypeLoc>())
      return b.getWrittenSignSpec() == clang::TypeSpecifierSign::Signed;
    if (auto e = tl.getAs<clang::ElaboratedTypeLoc>()) {
      tl = e.getNamedTypeLoc();
      continue;
    }
    auto t = tl.getAs<clang::TypedefTypeLoc>();
    if (!t) return false;
    const clang::TypeSourceInfo* info = t.getTypedefNameDecl()->getTypeSourceInfo();
    if (!info) return false;
    tl = info->getTypeLoc();
  }
  return false;
}

std::string written_type(clang::QualType t, const clang::PrintingPolicy& policy) {
  return t.getAsString(policy);
}

class DeclarationChecks : public clang::RecursiveASTVisitor<DeclarationChecks>, public WalkBase {
public:
  DeclarationChecks(Analysis& analysis, clang::ASTContext& context)
      : WalkBase(analysis, context), m_body(analysis, context), m_policy(context.getLangOpts()) {
    m_policy.SuppressTagKeyword = false;
  }

  bool shouldVisitTemplateInstantiations() const { return false; }
  bool shouldVisitImplicitCode() const { return false; }

  void finish(clang::TranslationUnitDecl* unit) {
    incomplete_types(unit);
    m_body.finish();
    block_directives();
  }

  // --- Declaration specifiers ---

  bool VisitTypedefNameDecl(clang::TypedefNameDecl* d) {
    const clang::TypeSourceInfo* info = d->getTypeSourceInfo();
    if (!info || !in_review(d->getLocation())) return true;
    // Where the word typedef stands among the specifiers.
    clang::SourceLocation typedef_at = sm.getExpansionLoc(d->getBeginLoc());
    if (llvm::isa<clang::TypedefDecl>(d)) {
      const std::vector<clang::Token> tokens = raw_tokens(d->getBeginLoc(), d->getLocation());
      for (const clang::Token& t : tokens)
        if (t.is(clang::tok::raw_identifier) && t.getRawIdentifier() == "typedef") {
          typedef_at = t.getLocation();
          break;
        }
    }
    const clang::TypeLoc spec = specifier_loc(info->getTypeLoc());
    if (spec.getBeginLoc().isValid()) m_typedef_words[spec.getBeginLoc().getRawEncoding()] = typedef_at;
    declarator(d, info->getTypeLoc(), d->getName().str());
    return true;
  }

  bool VisitBuiltinTypeLoc(clang::BuiltinTypeLoc tl) {
    const clang::SourceRange range = tl.getLocalSourceRange();
    if (range.isInvalid() || !in_review(range.getBegin())) return true;
    if (!m_specifiers.insert(range.getBegin().getRawEncoding()).second) return true;
    const auto word = m_typedef_words.find(range.getBegin().getRawEncoding());
    const clang::SourceLocation typedef_at =
        word == m_typedef_words.end() ? clang::SourceLocation() : word->second;
    const auto before_typedef = [&](clang::SourceLocation at) {
      return typedef_at.isInvalid() || sm.isBeforeInTranslationUnit(sm.getExpansionLoc(at), typedef_at);
    };
    const clang::TypeSpecifierType type = tl.getWrittenTypeSpec();
    if (const char* keyword = type_keyword(type, ctx.getLangOpts().CPlusPlus)) {
      clang::SourceLocation at = sm.getExpansionLoc(range.getBegin());
      std::string spelling = keyword;
      // The keyword's own place and spelling among the written words.
      for (const clang::Token& t : raw_tokens(range.getBegin(), range.getEnd())) {
        if (!t.is(clang::tok::raw_identifier) || !is_basic_keyword(t.getRawIdentifier())) continue;
        spelling = t.getRawIdentifier().str();
        if (range.getBegin().isFileID()) at = t.getLocation();
      }
      if (before_typedef(at)) trap_name(CRC_60_30, at, spelling);
      return true;
    }
    if (type != clang::TST_unspecified) return true;
    const clang::SourceLocation after = token_after(range.getEnd());
    if (typedef_at.isValid()) {
      trap(CRC_60_31, after);
      return true;
    }
    const clang::TypeSpecifierWidth width = tl.getWrittenWidthSpec();
    const clang::TypeSpecifierSign sign = tl.getWrittenSignSpec();
    if (width != clang::TypeSpecifierWidth::Unspecified)
      trap_name(CRC_60_30, after, width == clang::TypeSpecifierWidth::Short ? "short" : "long");
    else if (sign != clang::TypeSpecifierSign::Unspecified)
      trap_name(CRC_60_30, after, sign == clang::TypeSpecifierSign::Signed ? "signed" : "unsigned");
    else
      trap(CRC_60_31, after);
    return true;
  }

  bool VisitElaboratedTypeLoc(clang::ElaboratedTypeLoc tl) {
    if (tl.getTypePtr()->getKeyword() == clang::ETK_Union && in_review(tl.getElaboratedKeywordLoc()))
      trap_once(CRC_180_40, tl.getElaboratedKeywordLoc());
    return true;
  }

  bool VisitRecordDecl(clang::RecordDecl* d) {
    if (!d->isUnion() || d->isImplicit() || !in_review(d->getBeginLoc())) return true;
    bool invalid = false;
    const char* text = sm.getCharacterData(sm.getSpellingLoc(d->getBeginLoc()), &invalid);
    if (!invalid && llvm::StringRef(text).startswith("union"))
      trap_once(CRC_180_40, d->getBeginLoc());
    return true;
  }

  // --- Function declarators ---

  bool VisitFunctionTypeLoc(clang::FunctionTypeLoc tl) {
    const clang::SourceLocation open = tl.getLParenLoc(), close = tl.getRParenLoc();
    if (open.isInvalid() || close.isInvalid() || !in_review(close)) return true;
    if (!m_declarators.insert(close.getRawEncoding()).second) return true;
    const std::vector<clang::Token> inside = raw_tokens(open, close);
    // The tokens between the parentheses (the first is "(", the last ")").
    const bool raw = inside.size() >= 2 && close.isFileID() && open.isFileID();
    if (tl.getNumParams() == 0 && raw && inside.size() == 2) trap(CRC_160_50, close);
    const auto* proto = tl.getTypePtr()->getAs<clang::FunctionProtoType>();
    if (proto && proto->isVariadic()) {
      clang::SourceLocation ellipsis = close;
      if (raw)
        for (const clang::Token& t : inside)
          if (t.is(clang::tok::ellipsis)) ellipsis = t.getLocation();
      const auto name = m_function_names.find(close.getRawEncoding());
      if (name != m_function_names.end()) trap_name(CRC_160_10, ellipsis, name->second);
      else crc_trap_name(CRC_160_10, at(ellipsis), std::nullopt);
    }
    if (proto) {
      for (const clang::ParmVarDecl* p : tl.getParams())
        if (p && p->getName().empty()) {
          trap(CRC_160_30, close);
          break;
        }
    }
    return true;
  }

  // CRC_170_50 and the name that a function declarator declares.
  void declarator(const clang::NamedDecl* d, clang::TypeLoc tl, const std::string& name) {
    if (tl.isNull()) return;
    clang::TypeLoc outer = tl;
    if (auto r = outer.getAs<clang::ReferenceTypeLoc>()) outer = r.getPointeeLoc();
    // Array and function parts are written after the name.
    for (int guard = 0; guard < 64; ++guard) {
      if (auto q = outer.getAs<clang::QualifiedTypeLoc>()) outer = q.getUnqualifiedLoc();
      else if (auto p = outer.getAs<clang::ParenTypeLoc>()) outer = p.getInnerLoc();
      else if (auto a = outer.getAs<clang::AttributedTypeLoc>()) outer = a.getModifiedLoc();
      else if (auto a = outer.getAs<clang::ArrayTypeLoc>()) outer = a.getElementLoc();
      else if (auto f = outer.getAs<clang::FunctionTypeLoc>()) {
        m_function_names[f.getRParenLoc().getRawEncoding()] = name;
        outer = f.getReturnLoc();
      } else break;
    }
    // The function type of a pointer declarator names the declared object.
    for (clang::TypeLoc inner = outer; !inner.isNull();) {
      if (auto p = inner.getAs<clang::PointerTypeLoc>()) inner = p.getPointeeLoc();
      else if (auto p = inner.getAs<clang::ParenTypeLoc>()) inner = p.getInnerLoc();
      else if (auto f = inner.getAs<clang::FunctionTypeLoc>()) {
        m_function_names.try_emplace(f.getRParenLoc().getRawEncoding(), name);
        break;
      } else break;
    }
    int levels = 0;
    clang::QualType t = outer.getType();
    for (; levels < 3 && !t.isNull(); ++levels) {
      t = t.getCanonicalType();
      if (!t->isPointerType()) break;
      t = t->getPointeeType();
    }
    if (levels < 3) return;
    clang::SourceLocation where = d->getLocation();
    if (auto p = outer.getAs<clang::PointerTypeLoc>()) where = p.getStarLoc();
    if (where.isValid() && in_review(where)) trap_once(CRC_170_50, where);
  }

  bool VisitDeclaratorDecl(clang::DeclaratorDecl* d) {
    if (d->isImplicit() || !in_review(d->getLocation())) return true;
    const clang::TypeSourceInfo* info = d->getTypeSourceInfo();
    if (!info) return true;
    declarator(d, info->getTypeLoc(), d->getNameAsString());
    // No type specifier at all (implicit int): Clang writes no place for it.
    if (auto b = specifier_loc(info->getTypeLoc()).getAs<clang::BuiltinTypeLoc>())
      if (b.getLocalSourceRange().isInvalid() && b.getWrittenTypeSpec() == clang::TST_unspecified &&
          !llvm::isa<clang::CXXConstructorDecl, clang::CXXDestructorDecl, clang::CXXConversionDecl>(d))
        trap_once(CRC_60_31, d->getLocation());
    return true;
  }

  // --- Objects ---

  bool VisitFieldDecl(clang::FieldDecl* f) {
    if (!f->isBitField() || !in_review(f->getLocation())) return true;
    const clang::QualType t = f->getType().getCanonicalType();
    if (!t->isIntegralOrEnumerationType() || t->isDependentType()) return true;
    const bool unsigned_int = t->isSpecificBuiltinType(clang::BuiltinType::UInt);
    const bool signed_int = t->isSpecificBuiltinType(clang::BuiltinType::Int) && f->getTypeSourceInfo() &&
                            written_signed(f->getTypeSourceInfo()->getTypeLoc());
    if (!unsigned_int && !signed_int) trap_once(CRC_60_40, f->getBeginLoc());
    return true;
  }

  bool VisitVarDecl(clang::VarDecl* v) {
    if (v->isImplicit() || llvm::isa<clang::ParmVarDecl>(v) || !in_review(v->getLocation())) return true;
    const clang::VarDecl::DefinitionKind kind = v->isThisDeclarationADefinition();
    const bool definition = kind != clang::VarDecl::DeclarationOnly;
    const bool linkage = v->isFileVarDecl() || v->isStaticDataMember();
    const std::string name = v->getNameAsString();
    if (!name.empty() && definition && !written_initializer(v) && (linkage || v->isStaticLocal()))
      trap_name(CRC_90_100, v->getLocation(), name);
    if (!name.empty() && definition && linkage && included(v->getLocation()))
      trap_name(CRC_80_51, v->getLocation(), name);
    if ((!definition || (kind == clang::VarDecl::TentativeDefinition && !v->hasInit())) &&
        incomplete_here(v))
      trap(CRC_80_120, v->getLocation());
    if (v->isFileVarDecl() && v->getStorageClass() == clang::SC_Static) m_body.file_static(v);
    brace_elision(v->getInit());
    if (!v->getParentFunctionOrMethod() && v->getInit()) m_body.initializer(v);
    return true;
  }

  bool VisitEnumDecl(clang::EnumDecl* e) {
    if (!e->isThisDeclarationADefinition() || !in_review(e->getLocation())) return true;
    bool initialised_so_far = true;
    for (const clang::EnumConstantDecl* c : e->enumerators()) {
      if (const clang::Expr* value = c->getInitExpr()) {
        if (!initialised_so_far) trap(CRC_90_30, value->getBeginLoc());
        initialised_so_far = true;
      } else {
        initialised_so_far = false;
      }
    }
    return true;
  }

  bool VisitCompoundLiteralExpr(clang::CompoundLiteralExpr* e) {
    brace_elision(e->getInitializer());
    return true;
  }

  // --- Functions ---

  bool VisitFunctionDecl(clang::FunctionDecl* f) {
    if (f->isImplicit() || !in_review(f->getLocation())) return true;
    const std::string name = f->getNameAsString();
    const clang::FunctionDecl* earlier = f->getPreviousDecl();
    while (earlier && earlier->isImplicit()) earlier = earlier->getPreviousDecl();
    if (earlier) redeclaration(f, earlier);
    if (f->isLocalExternDecl()) trap(CRC_80_60, f->getLocation());
    if (!f->doesThisDeclarationHaveABody()) return true;
    const auto* method = llvm::dyn_cast<clang::CXXMethodDecl>(f);
    const bool in_class = method && !f->isOutOfLine();
    if (!earlier && !in_class) trap_name(CRC_80_10, f->getLocation(), name);
    const clang::Stmt* body = f->getBody();
    if (body && included(body->getBeginLoc())) trap_name(CRC_80_50, f->getLocation(), name);
    if (body) note_body(body);
    m_body.function(f);
    return true;
  }

private:
  std::vector<clang::Token> raw_tokens(clang::SourceLocation from, clang::SourceLocation to) const {
    return revclang::raw_tokens(sm, ctx.getLangOpts(), from, to);
  }

  // CRC_90_20: an aggregate element whose braces were left out (Clang
  // builds its list without any "{" in the source).
  void brace_elision(const clang::Expr* init) {
    const auto* list = llvm::dyn_cast_or_null<clang::InitListExpr>(init ? init->IgnoreImplicit() : nullptr);
    if (!list) return;
    if (list->isSyntacticForm() && list->getSemanticForm()) list = list->getSemanticForm();
    for (const clang::Expr* element : list->inits()) {
      const auto* inner = llvm::dyn_cast_or_null<clang::InitListExpr>(element);
      if (!inner) continue;
      const clang::SourceLocation brace = inner->getLBraceLoc();
      if (brace.isValid() && in_review(brace)) {
        bool invalid = false;
        const char* text = sm.getCharacterData(sm.getSpellingLoc(brace), &invalid);
        if (!invalid && *text != '{') trap_once(CRC_90_20, brace);
      }
      brace_elision(inner);
    }
  }

  // True when `location` lies in a file entered by #include.
  bool included(clang::SourceLocation location) const {
    SourcePosition p = at(location);
    return p.valid() && p.file != a.main_file && !review_file(p.file).preincluded;
  }

  static bool written_initializer(const clang::VarDecl* v) {
    const clang::Expr* init = v->getInit();
    if (!init) return false;
    if (const auto* construct = llvm::dyn_cast<clang::CXXConstructExpr>(init->IgnoreImplicit()))
      return construct->getNumArgs() > 0 || construct->getParenOrBraceRange().isValid();
    return true;
  }

  // The declared type is incomplete at the declaration (an array without
  // size, a struct or union not yet defined).
  bool incomplete_here(const clang::VarDecl* v) const {
    const clang::TypeSourceInfo* info = v->getTypeSourceInfo();
    const clang::QualType t = (info ? info->getType() : v->getType()).getCanonicalType();
    if (t->isIncompleteArrayType()) return true;
    const clang::RecordDecl* record = t->getAsRecordDecl();
    if (!record) return false;
    const clang::RecordDecl* definition = record->getDefinition();
    return !definition || sm.isBeforeInTranslationUnit(v->getLocation(), definition->getLocation());
  }

  void redeclaration(const clang::FunctionDecl* f, const clang::FunctionDecl* earlier) {
    const auto written = [](const clang::FunctionDecl* d) -> clang::FunctionTypeLoc {
      const clang::TypeSourceInfo* info = d->getTypeSourceInfo();
      return info ? info->getTypeLoc().getAsAdjusted<clang::FunctionTypeLoc>() : clang::FunctionTypeLoc();
    };
    const clang::FunctionTypeLoc now = written(f), before = written(earlier);
    bool differs = false;
    if (now && before)
      differs = written_type(now.getReturnLoc().getType(), m_policy) !=
                written_type(before.getReturnLoc().getType(), m_policy);
    bool names_differ = false;
    const unsigned common = std::min(f->getNumParams(), earlier->getNumParams());
    for (unsigned i = 0; i < common; ++i) {
      const clang::ParmVarDecl* p = f->getParamDecl(i);
      const clang::ParmVarDecl* q = earlier->getParamDecl(i);
      const clang::QualType pt = p->getTypeSourceInfo() ? p->getTypeSourceInfo()->getType() : p->getType();
      const clang::QualType qt = q->getTypeSourceInfo() ? q->getTypeSourceInfo()->getType() : q->getType();
      differs = differs || written_type(pt, m_policy) != written_type(qt, m_policy);
      if (!p->getName().empty() && !q->getName().empty() && p->getName() != q->getName())
        names_differ = true;
    }
    if (differs) trap(CRC_80_30, f->getLocation());
    if (names_differ) trap(CRC_160_40, f->getLocation());
  }

  // --- End of the unit ---

  void incomplete_types(const clang::DeclContext* scope) {
    for (const clang::Decl* d : scope->decls()) {
      if (const auto* ns = llvm::dyn_cast<clang::NamespaceDecl>(d)) {
        incomplete_types(ns);
        continue;
      }
      if (const auto* linkage = llvm::dyn_cast<clang::LinkageSpecDecl>(d)) {
        incomplete_types(linkage);
        continue;
      }
      const auto* record = llvm::dyn_cast<clang::RecordDecl>(d);
      if (!record || record->isImplicit() || record->getPreviousDecl()) continue;
      if (const auto* cxx = llvm::dyn_cast<clang::CXXRecordDecl>(record))
        if (cxx->getDescribedClassTemplate() || llvm::isa<clang::ClassTemplateSpecializationDecl>(cxx))
          continue;
      const clang::RecordDecl* definition = record->getDefinition();
      if (!definition) {
        if (in_review(record->getLocation())) trap(CRC_180_10, record->getLocation());
        continue;
      }
      if (definition->getTagKind() == clang::TTK_Class) incomplete_types(definition);
    }
  }

  void note_body(const clang::Stmt* body) {
    const clang::SourceLocation b = body->getBeginLoc(), e = body->getEndLoc();
    if (!b.isFileID() || !e.isFileID()) return;
    const std::pair<clang::FileID, unsigned> from = sm.getDecomposedLoc(b), to = sm.getDecomposedLoc(e);
    if (from.first == to.first) m_bodies.push_back({from.first, from.second, to.second});
  }

  // CRC_190_50: a #define or #undef inside a function body.
  void block_directives() {
    std::sort(m_bodies.begin(), m_bodies.end(), [](const Body& x, const Body& y) {
      return x.file != y.file ? x.file < y.file : x.begin < y.begin;
    });
    for (const Analysis::BlockDirective& d : a.block_directives) {
      const auto it = std::upper_bound(m_bodies.begin(), m_bodies.end(), Body{d.file, d.offset, 0},
                                       [](const Body& x, const Body& y) {
                                         return x.file != y.file ? x.file < y.file : x.begin < y.begin;
                                       });
      if (it == m_bodies.begin()) continue;
      const Body& body = *(it - 1);
      if (body.file == d.file && d.offset > body.begin && d.offset < body.end)
        crc_trap(CRC_190_50, d.position);
    }
  }

  struct Body {
    clang::FileID file;
    unsigned begin, end;
  };

  BodyWalker m_body;
  clang::PrintingPolicy m_policy;
  llvm::DenseMap<unsigned, clang::SourceLocation> m_typedef_words;
  llvm::DenseMap<unsigned, std::string> m_function_names;
  llvm::DenseSet<unsigned> m_specifiers;
  llvm::DenseSet<unsigned> m_declarators;
  std::vector<Body> m_bodies;
};

}  // namespace

void walk_rules(Analysis& analysis, clang::ASTContext& context) {
  DeclarationChecks checks(analysis, context);
  checks.TraverseDecl(context.getTranslationUnitDecl());
  checks.finish(context.getTranslationUnitDecl());
}

}  // namespace revclang

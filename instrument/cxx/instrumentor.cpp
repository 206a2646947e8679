// The contract instrumentor on Clang's front end: the preprocessed file is
// parsed, the class definitions and function bodies outside system headers
// are collected, the directives are matched to them by name, and the copy
// is the input with text spliced in at byte offsets.
#include "instrument/cxx/instrumentor.h"

#include <clang/AST/ASTConsumer.h>
#include <clang/AST/ASTContext.h>
#include <clang/AST/DeclCXX.h>
#include <clang/AST/DeclTemplate.h>
#include <clang/AST/RecursiveASTVisitor.h>
#include <clang/AST/StmtCXX.h>
#include <clang/Basic/SourceManager.h>
#include <clang/Frontend/CompilerInstance.h>
#include <clang/Frontend/FrontendAction.h>
#include <clang/Lex/Pragma.h>
#include <clang/Lex/Preprocessor.h>
#include <clang/Tooling/Tooling.h>
#include <llvm/ADT/SmallString.h>
#include <llvm/Support/MemoryBuffer.h>
#include <llvm/Support/VirtualFileSystem.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include <unistd.h>

#include "instrument/cxx/fragments.h"
#include "instrument/cxx/signature.h"

namespace cxxi {
namespace {

// A place in the copy and the line a compiler names there.
struct Place {
  unsigned offset = 0;
  unsigned long line = 0;
  std::string file;
};

struct RecordInfo {
  const clang::CXXRecordDecl* decl = nullptr;
  std::vector<std::string> name;
  std::string self;
  Place close;  // the closing brace
  bool isUnion = false;
};

struct FunctionInfo {
  const clang::FunctionDecl* decl = nullptr;
  std::vector<std::string> name;
  const clang::CXXRecordDecl* record = nullptr;  // the class of a member function
  Place open;                                    // after the opening brace of the body
  unsigned begin = 0;                            // where the definition starts
  std::string where;                             // "file:line" for messages
  bool hasBody = true, tryBlock = false, isPublic = false, isStatic = false, isConstructor = false,
       isDestructor = false, isConstexpr = false, isConst = false;
  std::vector<std::string> parameterTypes;
  std::string signature;  // the text of the definition up to its body, normalized
};

// Everything the parse gives the matching.
struct Collected {
  std::vector<RecordInfo> records;
  std::vector<FunctionInfo> functions;  // definitions with a body
  std::vector<FunctionInfo> declarations;  // every declaration of a member function (for "matches nothing")
  std::vector<unsigned> stubPragmas;    // offsets of "#pragma dravo dvo_stub"
  std::vector<std::string> errors;
};

// Blanks only where two name characters meet: "operator const char *" and
// "operator const char*" are one name.
std::string name_key(const std::string& name) {
  std::string out;
  auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == ' ') {
      if (!out.empty() && word(out.back()) && i + 1 < name.size() && word(name[i + 1])) out += ' ';
      continue;
    }
    out += name[i];
  }
  return out;
}

// The names of the scopes around a declaration, outermost first; inline and
// anonymous namespaces are not written in names.
std::vector<std::string> scope_names(const clang::DeclContext* context) {
  std::vector<std::string> parts;
  for (const clang::DeclContext* c = context; c && !c->isTranslationUnit(); c = c->getParent()) {
    if (const auto* ns = llvm::dyn_cast<clang::NamespaceDecl>(c)) {
      if (ns->isInline() || ns->isAnonymousNamespace()) continue;
      parts.push_back(ns->getNameAsString());
    } else if (const auto* r = llvm::dyn_cast<clang::RecordDecl>(c)) {
      parts.push_back(r->getNameAsString());
    }
  }
  std::reverse(parts.begin(), parts.end());
  return parts;
}

// True when `name` is `written` or ends with it part by part.
bool ends_with(const std::vector<std::string>& name, const std::vector<std::string>& written) {
  if (written.empty() || written.size() > name.size()) return false;
  const size_t skip = name.size() - written.size();
  for (size_t i = 0; i < written.size(); ++i)
    if (name_key(name[skip + i]) != name_key(written[i])) return false;
  return true;
}

class Collector : public clang::RecursiveASTVisitor<Collector> {
public:
  Collector(clang::ASTContext& context, Collected& out)
      : m_sm(context.getSourceManager()), m_lang(context.getLangOpts()), m_out(out) {}

  bool TraverseDecl(clang::Decl* d) {
    // The system headers hold nothing a contract may name.
    if (d && !llvm::isa<clang::TranslationUnitDecl>(d) && d->getLocation().isValid() &&
        m_sm.isInSystemHeader(d->getLocation()))
      return true;
    return clang::RecursiveASTVisitor<Collector>::TraverseDecl(d);
  }

  bool VisitCXXRecordDecl(clang::CXXRecordDecl* r) {
    if (r->isImplicit() || r->isLambda() || !r->isThisDeclarationADefinition() ||
        llvm::isa<clang::ClassTemplateSpecializationDecl>(r) || r->getName().empty())
      return true;
    const clang::SourceLocation close = r->getBraceRange().getEnd();
    if (!in_main_file(close)) return true;
    RecordInfo info;
    info.decl = r;
    info.name = scope_names(r->getDeclContext());
    info.name.push_back(r->getNameAsString());
    info.self = r->getNameAsString();
    info.close = place(close, false);
    info.isUnion = r->isUnion();
    m_out.records.push_back(info);
    return true;
  }

  bool VisitFunctionDecl(clang::FunctionDecl* f) {
    if (f->isImplicit() || f->isTemplateInstantiation()) return true;
    const auto* method = llvm::dyn_cast<clang::CXXMethodDecl>(f);
    if (method && method->getParent()->isLambda()) return true;
    if (method && llvm::isa<clang::ClassTemplateSpecializationDecl>(method->getParent())) return true;
    FunctionInfo info;
    info.decl = f;
    info.name = scope_names(f->getDeclContext());
    if (llvm::isa<clang::CXXConstructorDecl>(f)) {
      info.isConstructor = true;
      info.name.push_back(method->getParent()->getNameAsString());
    } else if (llvm::isa<clang::CXXDestructorDecl>(f)) {
      info.isDestructor = true;
      info.name.push_back("~" + method->getParent()->getNameAsString());
    } else {
      info.name.push_back(f->getNameAsString());
    }
    if (method) {
      info.record = method->getParent();
      info.isStatic = method->isStatic();
      info.isConst = method->isConst();
      info.isPublic = method->getCanonicalDecl()->getAccess() == clang::AS_public;
    }
    info.isConstexpr = f->isConstexpr();
    for (const clang::ParmVarDecl* p : f->parameters())
      info.parameterTypes.push_back(normalized(p->getType().getAsString(printing())));
    info.where = where(f->getLocation());
    const bool definition = f->isThisDeclarationADefinition() && f->doesThisDeclarationHaveABody() &&
                            !f->isDeleted() && !f->isDefaulted();
    if (method) m_out.declarations.push_back(info);
    if (!definition || !f->getBody()) return true;
    const clang::Stmt* body = f->getBody();
    clang::SourceLocation open;
    if (const auto* block = llvm::dyn_cast<clang::CompoundStmt>(body)) {
      open = block->getLBracLoc();
    } else {
      info.tryBlock = true;
      open = body->getBeginLoc();
    }
    if (!in_main_file(open)) return true;
    info.open = place(open, true);
    info.begin = m_sm.getFileOffset(m_sm.getExpansionLoc(f->getSourceRange().getBegin()));
    const llvm::StringRef text = m_sm.getBufferData(m_sm.getMainFileID());
    if (info.begin < info.open.offset) info.signature = normalized(text.substr(info.begin, info.open.offset - 1 - info.begin).str());
    m_out.functions.push_back(info);
    return true;
  }

private:
  clang::PrintingPolicy printing() const {
    clang::PrintingPolicy policy(m_lang);
    policy.SuppressTagKeyword = true;
    return policy;
  }

  bool in_main_file(clang::SourceLocation loc) const {
    return loc.isValid() && loc.isFileID() && m_sm.isWrittenInMainFile(loc);
  }

  // The offset just after the brace (`after`) or at it, with the line it shows.
  Place place(clang::SourceLocation loc, bool after) const {
    Place p;
    p.offset = m_sm.getFileOffset(loc) + (after ? 1 : 0);
    const clang::PresumedLoc presumed = m_sm.getPresumedLoc(loc);
    if (presumed.isValid()) {
      p.line = presumed.getLine();
      p.file = presumed.getFilename();
    }
    return p;
  }

  std::string where(clang::SourceLocation loc) const {
    const clang::PresumedLoc presumed = m_sm.getPresumedLoc(loc);
    if (presumed.isInvalid()) return "?";
    return std::string(presumed.getFilename()) + ":" + std::to_string(presumed.getLine());
  }

  const clang::SourceManager& m_sm;
  const clang::LangOptions& m_lang;
  Collected& m_out;
};

// "#pragma dravo dvo_stub" marks the function definition that follows.
class StubPragma : public clang::PragmaHandler {
public:
  explicit StubPragma(Collected& out) : PragmaHandler("dravo"), m_out(out) {}
  void HandlePragma(clang::Preprocessor& pp, clang::PragmaIntroducer introducer, clang::Token&) override {
    clang::Token word;
    pp.Lex(word);
    const clang::IdentifierInfo* id = word.getIdentifierInfo();
    const clang::SourceManager& sm = pp.getSourceManager();
    if (id && id->getName() == "dvo_stub" && sm.isWrittenInMainFile(introducer.Loc))
      m_out.stubPragmas.push_back(sm.getFileOffset(sm.getExpansionLoc(introducer.Loc)));
  }

private:
  Collected& m_out;
};

// Errors of the parse outside the system headers (gcc's headers use builtins
// that Clang lacks: their errors do not concern the code under test).
class Diagnostics : public clang::DiagnosticConsumer {
public:
  explicit Diagnostics(Collected& out) : m_out(out) {}
  void HandleDiagnostic(clang::DiagnosticsEngine::Level level, const clang::Diagnostic& info) override {
    clang::DiagnosticConsumer::HandleDiagnostic(level, info);
    if (level < clang::DiagnosticsEngine::Error) return;
    std::string position;
    if (info.hasSourceManager() && info.getLocation().isValid()) {
      const clang::SourceManager& sm = info.getSourceManager();
      if (level != clang::DiagnosticsEngine::Fatal && sm.isInSystemHeader(info.getLocation())) return;
      const clang::PresumedLoc presumed = sm.getPresumedLoc(info.getLocation());
      if (presumed.isValid())
        position = std::string(presumed.getFilename()) + ":" + std::to_string(presumed.getLine()) + ": ";
    }
    llvm::SmallString<256> text;
    info.FormatDiagnostic(text);
    m_out.errors.push_back(position + "error: " + text.str().str());
  }

private:
  Collected& m_out;
};

struct Edit {
  unsigned offset;
  size_t order;
  std::string text;
};

// One run: what it is given, and what the parse and the matching give.
// The matching runs while the front end's tree is alive.
struct Job {
  const InstrumentRequest* request = nullptr;
  Collected collected;
  std::vector<std::string>* messages = nullptr;
  bool matched = false;
  std::vector<Edit> edits;
};

void match_and_plan(Job& job);

class CollectConsumer : public clang::ASTConsumer {
public:
  explicit CollectConsumer(Job& job) : m_job(job) {}
  void HandleTranslationUnit(clang::ASTContext& context) override {
    Collector(context, m_job.collected).TraverseDecl(context.getTranslationUnitDecl());
    if (m_job.collected.errors.empty()) match_and_plan(m_job);
  }

private:
  Job& m_job;
};

class CollectAction : public clang::ASTFrontendAction {
public:
  explicit CollectAction(Job& job) : m_job(job) {}

protected:
  std::unique_ptr<clang::ASTConsumer> CreateASTConsumer(clang::CompilerInstance& compiler, llvm::StringRef) override {
    compiler.getPreprocessor().AddPragmaHandler(new StubPragma(m_job.collected));
    return std::make_unique<CollectConsumer>(m_job);
  }

private:
  Job& m_job;
};

bool read_file(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return !in.bad();
}

// Written beside, renamed over: a failed run leaves no half copy.
bool write_file(const std::string& path, const std::string& text, std::string& error) {
  const std::string temporary = path + ".tmp" + std::to_string(::getpid());
  FILE* f = std::fopen(temporary.c_str(), "wb");
  if (!f) {
    error = "cannot create " + temporary + ": " + std::strerror(errno);
    return false;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = std::fflush(f) == 0 && ok;
  if (std::fclose(f) != 0) ok = false;
  if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

// True when the text may hold something the directives name: the last part
// of a name, or a stub mark, as an identifier of the text. A file without
// any is copied unparsed. The identifiers are gathered once, so the test
// stays linear in the text however many classes the directives hold.
bool may_concern(const std::string& text, const OtiDirectives& d) {
  std::unordered_set<std::string_view> words;
  auto head = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; };
  auto tail = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  for (size_t i = 0; i < text.size();) {
    if (!head(text[i])) {
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < text.size() && tail(text[i])) ++i;
    words.insert(std::string_view(text).substr(start, i - start));
  }
  if (words.count("dvo_stub")) return true;
  for (const OtiClass& c : d.classes) {
    const std::vector<std::string> name = class_signature_name(c.signature);
    if (!name.empty() && words.count(name.back())) return true;
  }
  for (const OtiMethod& m : d.methods) {
    FunctionSignature s;
    if (!function_signature(m.signature, s)) return true;
    std::string name = s.name.back();
    if (name.compare(0, 8, "operator") == 0) name = "operator";
    if (!name.empty() && name[0] == '~') name.erase(0, 1);
    if (words.count(name)) return true;
  }
  return false;
}

// A directory whose headers are the system's.
bool system_path(const std::string& file) {
  static const char* const kRoots[] = {"/usr/include/", "/usr/lib/gcc/", "/usr/local/include/", "<built-in>",
                                       "<command-line>"};
  for (const char* root : kRoots)
    if (file.compare(0, std::strlen(root), root) == 0) return true;
  return false;
}

// The text the front end reads: every line directive ("# 12 "f.h" 1 3",
// or "#line 12 "f.h"" as the line fixer writes it) becomes "# 12 "f.h"",
// with the flag 3 when f.h is a system header, padded to its length so that
// offsets in the parse are offsets in the input. Include flags go: the
// front end has no include stack to push or pop.
std::string parse_text(const std::string& text) {
  std::string out = text;
  size_t start = 0;
  while (start < out.size()) {
    size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    size_t i = start;
    if (out[i] == '#') {
      ++i;
      while (i < end && (out[i] == ' ' || out[i] == '\t')) ++i;
      if (out.compare(i, 4, "line") == 0) i += 4;
      const size_t digits = i;
      while (i < end && (out[i] == ' ' || out[i] == '\t')) ++i;
      const size_t number = i;
      while (i < end && std::isdigit(static_cast<unsigned char>(out[i]))) ++i;
      const size_t after_number = i;
      while (i < end && (out[i] == ' ' || out[i] == '\t')) ++i;
      if (after_number > number && digits < number && i < end && out[i] == '"') {
        size_t close = i + 1;
        while (close < end && out[close] != '"') close += out[close] == '\\' ? 2 : 1;
        if (close < end) {
          const std::string name = out.substr(i + 1, close - i - 1);
          bool system = system_path(name) || out.find(" 3", close) < end;
          std::string line = "# " + out.substr(number, after_number - number) + " " + out.substr(i, close + 1 - i);
          if (system && line.size() + 2 <= end - start) line += " 3";
          if (line.size() <= end - start) out.replace(start, end - start, line + std::string(end - start - line.size(), ' '));
        }
      }
    }
    start = end + 1;
  }
  return out;
}

class Matcher {
public:
  Matcher(const OtiDirectives& d, const Collected& c, const std::string& input, std::vector<std::string>& messages)
      : m_d(d), m_c(c), m_input(input), m_messages(messages) {
    // Indexes of the parse, so that matching stays linear in the size of
    // the file and of the directives.
    for (const RecordInfo& r : m_c.records) m_recordsNamed[name_key(r.name.back())].push_back(&r);
    for (const FunctionInfo& f : m_c.functions) {
      m_definitionsOf[f.decl->getCanonicalDecl()].push_back(&f);
      if (f.record) m_definitionsIn[f.record->getCanonicalDecl()].push_back(&f);
      else m_freeFunctionsNamed[name_key(f.name.back())].push_back(&f);
      m_byBegin.push_back(&f);
    }
    for (const FunctionInfo& f : m_c.declarations)
      if (f.record) m_declarationsIn[f.record->getCanonicalDecl()].push_back(&f);
    std::stable_sort(m_byBegin.begin(), m_byBegin.end(),
                     [](const FunctionInfo* a, const FunctionInfo* b) { return a->begin < b->begin; });
  }

  bool match() {
    for (const OtiClass& k : m_d.classes) match_class(k);
    for (const OtiMethod& m : m_d.methods) match_method(m);
    match_stubs();
    return m_ok;
  }

  std::vector<Edit> edits(const std::string& definitions) {
    std::vector<Edit> out;
    size_t order = 0;
    for (const auto& [record, klass] : m_classes) {
      const RecordInfo& r = *record;
      out.push_back(Edit{r.close.offset, order++,
                         class_members(*klass, r.self) + line_reset(r.close.line, r.close.file)});
    }
    for (const auto& [function, plan] : m_plans) {
      if (plan.empty()) continue;
      out.push_back(Edit{function->open.offset, order++,
                         function_entry(plan) + line_reset(function->open.line, function->open.file)});
    }
    if (!out.empty()) {
      std::vector<std::string> counters;
      for (const OtiMethod* m : m_counted) counters.push_back(m->counter);
      out.push_back(Edit{0, order++, file_prelude(definitions, counters, m_input)});
    }
    std::stable_sort(out.begin(), out.end(), [](const Edit& a, const Edit& b) { return a.offset < b.offset; });
    return out;
  }

private:
  void error(const std::string& where, const std::string& text) {
    m_messages.push_back(where + ": error: " + text);
    m_ok = false;
  }

  static std::string source(const OtiSource& s) { return s.file + ":" + std::to_string(s.line); }

  void match_class(const OtiClass& k) {
    const std::vector<std::string> name = class_signature_name(k.signature);
    if (name.empty()) return error(source(k.source), "no class name in \"" + k.signature + "\"");
    std::vector<const RecordInfo*> found;
    for (const RecordInfo* r : lookup(m_recordsNamed, name_key(name.back())))
      if (ends_with(r->name, name)) found.push_back(r);
    // A source without the class's definition has nothing of it to check.
    if (found.empty()) return;
    if (found.size() > 1) {
      std::string list;
      for (const RecordInfo* r : found) list.append(" ").append(joined_name(r->name));
      return error(source(k.source), "class " + joined_name(name) + " names several classes:" + list);
    }
    const RecordInfo& r = *found.front();
    if (r.isUnion) return error(source(k.source), "a union cannot carry a class contract: " + joined_name(r.name));
    if (k.invariants.empty() && k.wraps.empty() && !k.hasStates()) return;
    m_classes.push_back({&r, &k});
    const clang::CXXRecordDecl* record = r.decl->getCanonicalDecl();
    // Every definition of a member function of the class in this file.
    for (const FunctionInfo* member : lookup(m_definitionsIn, record)) {
      const FunctionInfo& f = *member;
      const bool checked = (f.isPublic || f.isConstructor || f.isDestructor) && !f.isStatic;
      if (!checked || f.isConstexpr) continue;
      FunctionPlan& p = plan_of(f);
      if (f.tryBlock) {
        error(f.where, joined_name(f.name) + ": a function-try-block cannot carry the contract of its class");
        continue;
      }
      p.klass = &k;
      p.constructor = f.isConstructor;
      p.invariantAtEntry = !f.isConstructor;
      p.invariantAtExit = !f.isDestructor;
      p.stateAtExit = !f.isDestructor;
    }
    for (const OtiWrap& w : k.wraps) match_wrap(r, w);
  }

  void match_wrap(const RecordInfo& r, const OtiWrap& w) {
    FunctionSignature s;
    if (!function_signature(w.signature, s))
      return error(source(w.source), "no method name in \"" + w.signature + "\"");
    const clang::CXXRecordDecl* record = r.decl->getCanonicalDecl();
    std::vector<const FunctionInfo*> declared;
    for (const FunctionInfo* f : lookup(m_declarationsIn, record))
      if (ends_with(f->name, {s.name.back()})) declared.push_back(f);
    if (s.name.size() > 1 && !ends_with(r.name, std::vector<std::string>(s.name.begin(), s.name.end() - 1)))
      return error(source(w.source), "the wrapped method " + joined_name(s.name) + " is not a member of " +
                                         joined_name(r.name));
    const std::vector<const clang::FunctionDecl*> chosen = choose(declared, s, w.source, "wrapped method");
    if (chosen.size() != 1) return;
    for (const FunctionInfo* f : lookup(m_definitionsOf, chosen.front())) {
      if (!usable(*f, "wrapped method")) return;
      plan_of(*f).wraps.push_back(&w);
    }
  }

  void match_method(const OtiMethod& m) {
    FunctionSignature s;
    if (!function_signature(m.signature, s))
      return error(source(m.source), "no method name in \"" + m.signature + "\"");
    std::vector<const FunctionInfo*> declared;
    if (s.name.size() > 1) {
      // A member function: the class must be here for the method to be looked for.
      const std::vector<std::string> owner(s.name.begin(), s.name.end() - 1);
      std::vector<const RecordInfo*> classes;
      for (const RecordInfo* r : lookup(m_recordsNamed, name_key(owner.back())))
        if (ends_with(r->name, owner)) classes.push_back(r);
      if (classes.empty()) return;
      for (const RecordInfo* r : classes)
        for (const FunctionInfo* f : lookup(m_declarationsIn, r->decl->getCanonicalDecl()))
          if (name_key(f->name.back()) == name_key(s.name.back())) declared.push_back(f);
      if (declared.empty())
        return error(source(m.source), "the checked method " + joined_name(s.name) + " is not a member of " +
                                           joined_name(owner));
    } else {
      for (const FunctionInfo* f : lookup(m_freeFunctionsNamed, name_key(s.name.back())))
        if (ends_with(f->name, s.name)) declared.push_back(f);
      if (declared.empty()) return;
    }
    const std::vector<const clang::FunctionDecl*> chosen = choose(declared, s, m.source, "checked method");
    if (chosen.size() != 1) return;
    for (const FunctionInfo* f : lookup(m_definitionsOf, chosen.front())) {
      if (!usable(*f, "checked method")) return;
      plan_of(*f).counters.push_back(m.counter);
      if (std::find(m_counted.begin(), m_counted.end(), &m) == m_counted.end()) m_counted.push_back(&m);
    }
  }

  void match_stubs() {
    for (unsigned pragma : m_c.stubPragmas) {
      // The first definition that begins after the mark.
      const auto next = std::upper_bound(m_byBegin.begin(), m_byBegin.end(), pragma,
                                         [](unsigned at, const FunctionInfo* f) { return at < f->begin; });
      const FunctionInfo* marked = next == m_byBegin.end() ? nullptr : *next;
      if (!marked) {
        m_messages.push_back(m_input + ": error: a \"#pragma dravo dvo_stub\" without a function after it");
        m_ok = false;
        continue;
      }
      std::vector<const OtiStub*> found;
      for (const OtiStub& s : m_d.stubs) {
        FunctionSignature sig;
        if (function_signature(s.signature, sig) && ends_with(marked->name, sig.name)) found.push_back(&s);
      }
      if (found.size() > 1) {
        // Stubs of overloads: the whole signature tells them apart.
        std::vector<const OtiStub*> same;
        for (const OtiStub* s : found)
          if (normalized(s->signature) == marked->signature) same.push_back(s);
        found = same;
      }
      if (found.size() != 1) {
        error(marked->where, "the stub " + joined_name(marked->name) +
                                 (found.empty() ? " matches no stub of the directives"
                                                : " matches several stubs of the directives"));
        continue;
      }
      if (!usable(*marked, "stub")) continue;
      FunctionPlan& p = plan_of(*marked);
      if (p.stub) {
        error(marked->where, "the stub " + joined_name(marked->name) + " is marked twice");
        continue;
      }
      p.stub = found.front();
    }
  }

  // A function whose body can take the code.
  bool usable(const FunctionInfo& f, const char* what) {
    if (f.tryBlock) {
      error(f.where, std::string("the ") + what + " " + joined_name(f.name) + " has a function-try-block");
      return false;
    }
    if (f.isConstexpr) {
      error(f.where, std::string("the ") + what + " " + joined_name(f.name) + " is constexpr: no check can run in it");
      return false;
    }
    return true;
  }

  // The one declaration a signature names among `declared` (several
  // declarations of one function count once); overloads are told apart by
  // the number of parameters, const, then the types; reports none or several.
  std::vector<const clang::FunctionDecl*> choose(const std::vector<const FunctionInfo*>& declared,
                                                 const FunctionSignature& s, const OtiSource& where,
                                                 const char* what) {
    std::vector<const FunctionInfo*> candidates;
    std::set<const clang::FunctionDecl*> seen;
    for (const FunctionInfo* f : declared)
      if (seen.insert(f->decl->getCanonicalDecl()).second) candidates.push_back(f);
    auto narrow = [&](auto keep) {
      std::vector<const FunctionInfo*> kept;
      for (const FunctionInfo* f : candidates)
        if (keep(*f)) kept.push_back(f);
      candidates = kept;
    };
    if (candidates.size() > 1) {
      narrow([&](const FunctionInfo& f) {
        return f.parameterTypes.size() == s.parameters.size() && f.decl->isVariadic() == s.variadic;
      });
    }
    if (candidates.size() > 1) narrow([&](const FunctionInfo& f) { return f.isConst == s.isConst; });
    if (candidates.size() > 1) {
      // Each written parameter begins with its type as Clang spells it.
      narrow([&](const FunctionInfo& f) {
        for (size_t i = 0; i < f.parameterTypes.size(); ++i)
          if (s.parameters[i].compare(0, f.parameterTypes[i].size(), f.parameterTypes[i]) != 0) return false;
        return true;
      });
    }
    if (candidates.empty()) {
      error(source(where), std::string("the ") + what + " " + joined_name(s.name) + " matches nothing");
      return {};
    }
    if (candidates.size() > 1) {
      std::string list;
      for (const FunctionInfo* f : candidates) list += " " + f->where;
      error(source(where), std::string("the ") + what + " " + joined_name(s.name) + " matches several functions:" + list);
      return {};
    }
    return {candidates.front()->decl->getCanonicalDecl()};
  }

  FunctionPlan& plan_of(const FunctionInfo& f) {
    const auto [at, added] = m_planOf.emplace(&f, m_plans.size());
    if (added) m_plans.push_back({&f, FunctionPlan()});
    return m_plans[at->second].second;
  }

  // The entries of an index under `key`, none when it has none.
  template <class Map, class Key>
  static const typename Map::mapped_type& lookup(const Map& map, const Key& key) {
    static const typename Map::mapped_type none;
    const auto at = map.find(key);
    return at == map.end() ? none : at->second;
  }

  const OtiDirectives& m_d;
  const Collected& m_c;
  std::string m_input;
  std::vector<std::string>& m_messages;
  bool m_ok = true;
  std::vector<std::pair<const RecordInfo*, const OtiClass*>> m_classes;
  std::vector<std::pair<const FunctionInfo*, FunctionPlan>> m_plans;
  std::unordered_map<const FunctionInfo*, size_t> m_planOf;
  std::unordered_map<std::string, std::vector<const RecordInfo*>> m_recordsNamed;
  std::unordered_map<std::string, std::vector<const FunctionInfo*>> m_freeFunctionsNamed;
  std::unordered_map<const clang::FunctionDecl*, std::vector<const FunctionInfo*>> m_definitionsOf;
  std::unordered_map<const clang::CXXRecordDecl*, std::vector<const FunctionInfo*>> m_definitionsIn;
  std::unordered_map<const clang::CXXRecordDecl*, std::vector<const FunctionInfo*>> m_declarationsIn;
  std::vector<const FunctionInfo*> m_byBegin;  // definitions in the order they begin
  std::vector<const OtiMethod*> m_counted;
};

void match_and_plan(Job& job) {
  Matcher matcher(*job.request->directives, job.collected, job.request->input, *job.messages);
  job.matched = true;
  if (matcher.match()) job.edits = matcher.edits(job.request->definitions);
  else job.matched = false;
}

}  // namespace

int cxx_instrument(const InstrumentRequest& request, std::vector<std::string>& messages) {
  std::string text;
  if (!read_file(request.input, text)) {
    messages.push_back(request.input + ": error: cannot read: " + std::strerror(errno));
    return 1;
  }
  std::string failure;
  if (!request.directives || request.directives->empty() || !may_concern(text, *request.directives)) {
    if (!write_file(request.output, text, failure)) {
      messages.push_back(failure);
      return 1;
    }
    return 0;
  }

  Job job;
  job.request = &request;
  job.messages = &messages;
  Collected& collected = job.collected;
  std::vector<std::string> command{"dravoccp", "-fsyntax-only", "-ferror-limit=0", "-w",
                                   "-fno-caret-diagnostics"};
  command.insert(command.end(), request.frontEndFlags.begin(), request.frontEndFlags.end());
  command.insert(command.end(), {"-x", "c++", request.input});
  // The front end reads the input with its line directives made plain.
  llvm::IntrusiveRefCntPtr<llvm::vfs::OverlayFileSystem> overlay(
      new llvm::vfs::OverlayFileSystem(llvm::vfs::getRealFileSystem()));
  llvm::IntrusiveRefCntPtr<llvm::vfs::InMemoryFileSystem> memory(new llvm::vfs::InMemoryFileSystem);
  overlay->pushOverlay(memory);
  memory->addFile(request.input, 0, llvm::MemoryBuffer::getMemBufferCopy(parse_text(text), request.input));
  llvm::IntrusiveRefCntPtr<clang::FileManager> files(new clang::FileManager(clang::FileSystemOptions(), overlay));
  Diagnostics diagnostics(collected);
  clang::tooling::ToolInvocation invocation(command, std::make_unique<CollectAction>(job), files.get());
  invocation.setDiagnosticConsumer(&diagnostics);
  // Errors in system headers make run() fail: only the others count.
  invocation.run();
  if (!collected.errors.empty()) {
    messages.insert(messages.end(), collected.errors.begin(), collected.errors.end());
    messages.push_back(request.input + ": error: the source does not parse: nothing instrumented");
    return 1;
  }

  if (!job.matched) {
    if (messages.empty()) messages.push_back(request.input + ": error: the source was not translated");
    return 1;
  }
  const std::vector<Edit>& edits = job.edits;
  std::string out;
  out.reserve(text.size() + 4096 * edits.size());
  size_t at = 0;
  for (const Edit& e : edits) {
    out.append(text, at, e.offset - at);
    out += e.text;
    at = e.offset;
  }
  out.append(text, at, std::string::npos);
  if (!write_file(request.output, out, failure)) {
    messages.push_back(failure);
    return 1;
  }
  return 0;
}

}  // namespace cxxi

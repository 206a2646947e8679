// The translation: Clang's driver and parser run over the source with the
// analysis hooked in (files, pragmas, diagnostics, the tree walk).
#include "review/clang/frontend.h"

#include "review/clang/analysis.h"
#include "review/clang/diagnostics.h"
#include "review/clang/files.h"
#include "review/clang/lexical.h"
#include "review/clang/pragma_handlers.h"
#include "review/clang/rulewalk.h"
#include "review/clang/xref.h"

#include <clang/AST/ASTConsumer.h>
#include <clang/Basic/DiagnosticSema.h>
#include <clang/Frontend/CompilerInstance.h>
#include <clang/Frontend/FrontendAction.h>
#include <clang/Tooling/Tooling.h>

namespace revclang {
namespace {

// The words of Clang's command line for the settings of the options file.
std::vector<std::string> clang_command_line(const FrontEndSettings& s) {
  // Clang's own program name lets its driver find the compiler installation
  // (libstdc++, gcc's headers) as clang itself does.
  std::vector<std::string> args = {REVIEW_CLANG_PROGRAM, "-fsyntax-only", "-x",
                                   s.cplusplus ? "c++" : "c"};
  if (!s.standard.empty()) args.push_back("-std=" + s.standard);
  if (!s.target.empty()) args.push_back("--target=" + s.target);
  args.insert(args.end(), {"-resource-dir", REVIEW_CLANG_RESOURCE_DIR, "-ferror-limit=0",
                           "-fno-caret-diagnostics", "-fno-color-diagnostics",
                           // Warnings that stand for rules and are off by default.
                           "-Wunreachable-code", "-Wshadow", "-Wtautological-unsigned-zero-compare",
                           "-Wimplicit-int", "-Wundef", "-Wimplicit-function-declaration"});
  for (const auto& [define, text] : s.macros) args.push_back((define ? "-D" : "-U") + text);
  for (const std::string& d : s.include_dirs) args.push_back("-I" + d);
  for (const std::string& d : s.system_dirs) args.insert(args.end(), {"-isystem", d});
  for (const std::string& f : s.preincludes) args.insert(args.end(), {"-include", f});
  args.insert(args.end(), s.clang_args.begin(), s.clang_args.end());
  args.push_back(s.source);
  return args;
}

class ReviewConsumer : public clang::ASTConsumer {
public:
  ReviewConsumer(Analysis& analysis, clang::CompilerInstance& compiler)
      : m_analysis(analysis), m_compiler(compiler) {}

  bool HandleTopLevelDecl(clang::DeclGroupRef) override {
    if (!m_analysis.stopped) return true;
    // A catastrophic error: what was parsed so far is walked, and the
    // translation ends here.
    walk(m_compiler.getASTContext());
    return false;
  }

  void HandleTranslationUnit(clang::ASTContext& context) override { walk(context); }

private:
  void walk(clang::ASTContext& context) {
    if (m_walked) return;
    m_walked = true;
    walk_translation_unit(m_analysis, context);
    walk_rules(m_analysis, context);
  }

  Analysis& m_analysis;
  clang::CompilerInstance& m_compiler;
  bool m_walked = false;
};

class ReviewAction : public clang::ASTFrontendAction {
public:
  explicit ReviewAction(Analysis& analysis) : m_analysis(analysis) {}

protected:
  std::unique_ptr<clang::ASTConsumer> CreateASTConsumer(clang::CompilerInstance& compiler,
                                                        llvm::StringRef) override {
    m_analysis.sm = &compiler.getSourceManager();
    m_analysis.pp = &compiler.getPreprocessor();
    // Warnings inside system headers reach the review, which filters them
    // by its own list of system directories.
    compiler.getDiagnostics().setSuppressSystemWarnings(false);
    clang::Preprocessor& pp = compiler.getPreprocessor();
    pp.addPPCallbacks(std::make_unique<FileTracker>(m_analysis));
    add_pragma_handlers(pp, m_analysis);
    add_lexical_checks(pp, m_analysis);
    review_set_current_order([this] { return m_analysis.current_order(); });
    return std::make_unique<ReviewConsumer>(m_analysis, compiler);
  }

private:
  Analysis& m_analysis;
};

}  // namespace
}  // namespace revclang

FrontEndOutcome run_front_end(const FrontEndSettings& settings, const ReviewOptions& options) {
  using namespace revclang;
  Analysis analysis(settings, options);
  for (const auto& [number, severity] : settings.severities) {
    // The undeclared-identifier diagnostic is never lowered below a warning.
    const bool protect = number == clang::diag::err_undeclared_var_use && severity != DiagSeverity::error;
    analysis.severities[number] = protect ? DiagSeverity::warning : severity;
  }
  review_set_diagnostic_rules(front_end_diagnostic_rules());
  ReviewDiagnostics diagnostics(analysis);
  llvm::IntrusiveRefCntPtr<clang::FileManager> files(
      new clang::FileManager(clang::FileSystemOptions()));
  clang::tooling::ToolInvocation invocation(clang_command_line(settings),
                                            std::make_unique<ReviewAction>(analysis), files.get());
  invocation.setDiagnosticConsumer(&diagnostics);
  invocation.run();
  review_set_current_order(nullptr);
  analysis.sm = nullptr;
  analysis.pp = nullptr;

  // Errors of the set-up (an unreadable source, arguments the front end
  // refuses) and a source never entered stop the run: no review of nothing.
  if (!analysis.stopped && (analysis.main_file < 0 || !analysis.setup_errors.empty())) {
    analysis.stopped = true;
    analysis.stop_position = SourcePosition{};
    for (const std::string& e : analysis.setup_errors) analysis.stop_message += e;
    if (analysis.stop_message.empty())
      analysis.stop_message = "catastrophic error: " + settings.source + " was not translated\n\n";
  }
  FrontEndOutcome outcome;
  if (analysis.stopped) {
    outcome.stopped = true;
    outcome.message = analysis.stop_message;
    if (analysis.stop_position.valid()) {
      outcome.cut_off = review_order(analysis.stop_position);
      outcome.stop_position = xob_position_of(analysis.stop_position);
    } else {
      outcome.cut_off = EventOrder{analysis.main_file, 0, -1};
    }
  }
  return outcome;
}

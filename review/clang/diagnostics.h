// Clang's diagnostics in the review: the ones that stand for rules, the
// ordinary ones as violations of CRC_10_10 and CRC_10_11, and the ones that
// stop the translation, printed in the front end's own form.
#pragma once

#include "review/clang/analysis.h"

#include <clang/Basic/Diagnostic.h>

namespace revclang {

class ReviewDiagnostics : public clang::DiagnosticConsumer {
public:
  explicit ReviewDiagnostics(Analysis& analysis) : m_analysis(analysis) {}
  void HandleDiagnostic(clang::DiagnosticsEngine::Level level, const clang::Diagnostic& info) override;

private:
  void stop(const clang::Diagnostic& info, const std::string& text);

  Analysis& m_analysis;
};

// Reports one of the analyser's own diagnostics (OwnDiagnostic) at `location`.
void own_diagnostic(Analysis& analysis, unsigned number, clang::SourceLocation location);

}  // namespace revclang

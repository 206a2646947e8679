// Pragmas: the "dravo" family goes to crc_pragma with the text of its line,
// a pragma Clang does not know goes to pragma_word_check; a stop word skips
// the source, read as raw tokens, up to a start word.
#include "review/clang/pragma_handlers.h"

#include "review/pragmas.h"

#include <clang/Lex/HeaderSearch.h>
#include <clang/Lex/Lexer.h>
#include <clang/Lex/MacroInfo.h>
#include <clang/Lex/Pragma.h>

namespace revclang {
namespace {

// The front end's side of a pragma: the directive at `introducer`.
class ClangPragmaActions : public PragmaActions {
public:
  ClangPragmaActions(clang::Preprocessor& pp, Analysis& analysis,
                     const clang::PragmaIntroducer& introducer)
      : m_pp(pp), m_analysis(analysis), m_introducer(introducer) {}

  void skip_to_start_word() override;
  void define_empty_macro(const std::string& word) override {
    clang::IdentifierInfo* name = m_pp.getIdentifierInfo(word);
    clang::MacroInfo* macro = m_pp.AllocateMacroInfo(m_introducer.Loc);
    macro->setIsUsed(true);
    m_pp.appendDefMacroDirective(name, macro);
  }
  void add_system_include(const std::string& directory) override {
    const bool known = m_analysis.is_system_directory(directory);
    m_analysis.add_system_directory(directory);
    if (known) return;
    clang::HeaderSearch& search = m_pp.getHeaderSearchInfo();
    if (auto entry = m_pp.getFileManager().getOptionalDirectoryRef(directory))
      search.AddSystemSearchPath(clang::DirectoryLookup(*entry, clang::SrcMgr::C_System, false));
  }
  void justify(const std::string& rule, const std::string& lines, bool all,
               const std::string& comment) override {
    justify_pragma(rule, m_analysis.position(m_introducer.Loc), lines, all, comment);
  }

private:
  clang::Preprocessor& m_pp;
  Analysis& m_analysis;
  const clang::PragmaIntroducer& m_introducer;
};

// Finds, from `offset` of the file's text, the line after the first pragma
// whose word is a start word; the end of the text when there is none.
std::uint32_t find_start_word(const clang::Preprocessor& pp, clang::FileID file,
                              std::uint32_t offset) {
  const clang::SourceManager& sm = pp.getSourceManager();
  bool invalid = false;
  const llvm::StringRef text = sm.getBufferData(file, &invalid);
  if (invalid || offset >= text.size()) return std::uint32_t(text.size());
  clang::Lexer raw(sm.getLocForStartOfFile(file), pp.getLangOpts(), text.begin(),
                   text.begin() + offset, text.end());
  clang::Token token;
  // 0: looking for "#", 1: after "#", 2: after "# pragma".
  int state = 0;
  for (;;) {
    const bool at_end = raw.LexFromRawLexer(token);
    if (token.is(clang::tok::eof)) break;
    if (state == 2 && token.is(clang::tok::raw_identifier) &&
        pragma_word_kind(token.getRawIdentifier().str()) == PRAGMA_START_WORD) {
      const std::uint32_t end = sm.getFileOffset(token.getEndLoc());
      const std::size_t eol = text.find('\n', end);
      return eol == llvm::StringRef::npos ? std::uint32_t(text.size()) : std::uint32_t(eol + 1);
    }
    if (state == 1 && token.is(clang::tok::raw_identifier) && token.getRawIdentifier() == "pragma")
      state = 2;
    else
      state = token.is(clang::tok::hash) ? 1 : 0;
    if (at_end) break;
  }
  return std::uint32_t(text.size());
}

void ClangPragmaActions::skip_to_start_word() {
  // A pragma written as _Pragma(...) has no lines of its own to skip from.
  if (m_introducer.Kind != clang::PIK_HashPragma) return;
  clang::PreprocessorLexer* current = m_pp.getCurrentFileLexer();
  if (!current || current != m_pp.getCurrentLexer()) return;
  auto* lexer = static_cast<clang::Lexer*>(current);
  m_pp.DiscardUntilEndOfDirective();
  const clang::SourceManager& sm = m_pp.getSourceManager();
  const clang::FileID file = lexer->getFileID();
  const std::uint32_t target = find_start_word(m_pp, file, sm.getFileOffset(lexer->getSourceLocation()));
  // The preprocessor's own lexer moves on line by line, read as plain text,
  // so nothing of the skipped lines is preprocessed or parsed.
  for (std::uint32_t at = sm.getFileOffset(lexer->getSourceLocation()); at < target;) {
    lexer->setParsingPreprocessorDirective(true);
    lexer->ReadToEndOfLine();
    const std::uint32_t next = sm.getFileOffset(lexer->getSourceLocation());
    if (next <= at) break;
    at = next;
  }
}

class DravoHandler : public clang::PragmaHandler {
public:
  explicit DravoHandler(Analysis& analysis) : PragmaHandler("dravo"), m_analysis(analysis) {}

  void HandlePragma(clang::Preprocessor& pp, clang::PragmaIntroducer introducer,
                    clang::Token&) override {
    const clang::SourceManager& sm = pp.getSourceManager();
    const std::optional<SourceLine> line = source_line(sm, sm.getExpansionLoc(introducer.Loc));
    if (!line) return;
    ClangPragmaActions actions(pp, m_analysis, introducer);
    crc_pragma(line->text.str(), actions);
  }

private:
  Analysis& m_analysis;
};

class UnknownPragmaHandler : public clang::PragmaHandler {
public:
  explicit UnknownPragmaHandler(Analysis& analysis) : PragmaHandler(""), m_analysis(analysis) {}

  void HandlePragma(clang::Preprocessor& pp, clang::PragmaIntroducer introducer,
                    clang::Token& first) override {
    const clang::IdentifierInfo* word = first.getIdentifierInfo();
    if (!word) return;
    ClangPragmaActions actions(pp, m_analysis, introducer);
    pragma_word_check(word->getName().str(), actions);
  }

private:
  Analysis& m_analysis;
};

}  // namespace

void add_pragma_handlers(clang::Preprocessor& pp, Analysis& analysis) {
  pp.AddPragmaHandler(new DravoHandler(analysis));
  pp.AddPragmaHandler(new UnknownPragmaHandler(analysis));
}

}  // namespace revclang

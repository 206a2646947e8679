// The lexical and preprocessing rules. Clang decides much before the
// review sees it (skipped groups, the operands of `defined`, the spelling
// of directives), so those places are read again as raw tokens.
#include "review/clang/lexical.h"

#include "review/checks.h"
#include "review/rules.h"

#include <clang/Lex/HeaderSearch.h>
#include <clang/Lex/Lexer.h>
#include <clang/Lex/MacroArgs.h>
#include <clang/Lex/MacroInfo.h>
#include <clang/Lex/PPCallbacks.h>

#include <array>

namespace revclang {
namespace {

// Macros the front end defines itself, which a source may not change.
bool is_protected_name(llvm::StringRef name) {
  static constexpr std::array kNames = {"__STDC__", "__STDC_VERSION__", "__STDC_HOSTED__",
                                        "__cplusplus", "__FILE__", "__LINE__", "__DATE__",
                                        "__TIME__", "defined"};
  for (const char* n : kNames)
    if (name == n) return true;
  return false;
}

// Raw tokens of the text from `begin` (a file location) to the end of its line.
std::vector<clang::Token> raw_line(const clang::Preprocessor& pp, clang::SourceLocation begin) {
  std::vector<clang::Token> tokens;
  const clang::SourceManager& sm = pp.getSourceManager();
  const std::pair<clang::FileID, unsigned> at = sm.getDecomposedLoc(begin);
  bool invalid = false;
  const llvm::StringRef text = sm.getBufferData(at.first, &invalid);
  if (invalid || at.second > text.size()) return tokens;
  clang::Lexer raw(sm.getLocForStartOfFile(at.first), pp.getLangOpts(), text.begin(),
                   text.begin() + at.second, text.end());
  raw.SetKeepWhitespaceMode(false);
  clang::Token token;
  for (bool first = true;; first = false) {
    raw.LexFromRawLexer(token);
    if (token.is(clang::tok::eof) || (!first && token.isAtStartOfLine())) break;
    tokens.push_back(token);
  }
  return tokens;
}

bool is_raw_word(const clang::Token& t, llvm::StringRef word) {
  return t.is(clang::tok::raw_identifier) && t.getRawIdentifier() == word;
}

bool is_literal(clang::tok::TokenKind kind) {
  return kind == clang::tok::numeric_constant || clang::tok::isStringLiteral(kind) ||
         kind == clang::tok::char_constant || kind == clang::tok::wide_char_constant ||
         kind == clang::tok::utf8_char_constant || kind == clang::tok::utf16_char_constant ||
         kind == clang::tok::utf32_char_constant;
}

// A non-zero integer constant written in octal.
bool is_octal_constant(llvm::StringRef s) {
  if (s.size() < 2 || s[0] != '0' || s[1] < '0' || s[1] > '9') return false;
  bool nonzero = false;
  for (std::size_t i = 1; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '.' || c == 'e' || c == 'E') return false;  // a floating constant
    if (c >= '0' && c <= '9') nonzero = nonzero || c != '0';
    else if (c != '\'') break;
  }
  return nonzero;
}

class LexicalChecks : public clang::PPCallbacks {
public:
  LexicalChecks(clang::Preprocessor& pp, Analysis& analysis) : m_pp(pp), m_a(analysis) {}

  // Every token the preprocessor hands on: the file's code has begun;
  // constants and literals written in the file (or in a macro argument).
  void on_token(const clang::Token& token) {
    if (token.isOneOf(clang::tok::eof, clang::tok::eod) || token.getLocation().isInvalid()) return;
    const clang::SourceManager& sm = m_pp.getSourceManager();
    const clang::SourceLocation location = token.getLocation();
    m_code_seen.insert(sm.getFileID(sm.getExpansionLoc(location)));
    if (!is_literal(token.getKind())) return;
    if (location.isMacroID() && !sm.isMacroArgExpansion(location)) return;
    check_literal(token, sm.getSpellingLoc(location));
  }

  void InclusionDirective(clang::SourceLocation hash, const clang::Token& include, llvm::StringRef,
                          bool, clang::CharSourceRange, const clang::FileEntry*, llvm::StringRef,
                          llvm::StringRef, const clang::Module*,
                          clang::SrcMgr::CharacteristicKind) override {
    const clang::SourceManager& sm = m_pp.getSourceManager();
    if (hash.isMacroID()) return;
    // The operand as written: a macro that computes the header name.
    bool invalid = false;
    const char* after = sm.getCharacterData(include.getEndLoc(), &invalid);
    if (!invalid) {
      while (*after == ' ' || *after == '\t') ++after;
      if (*after != '<' && *after != '"') crc_trap(CRC_190_30, m_a.position(hash));
    }
    if (m_code_seen.count(sm.getFileID(hash))) crc_trap(CRC_190_10, m_a.position(hash));
  }

  void MacroDefined(const clang::Token& name_token, const clang::MacroDirective* directive) override {
    const clang::SourceLocation at = name_token.getLocation();
    if (at.isInvalid() || !m_a.sm || m_a.sm->isWrittenInBuiltinFile(at)) return;
    const clang::MacroInfo* macro = directive->getMacroInfo();
    const llvm::StringRef name = name_token.getIdentifierInfo()->getName();
    const SourcePosition position = m_a.position(at);
    if (!position.valid()) return;
    note_block_directive(at, position);
    const clang::MacroDirective* previous = directive->getPrevious();
    const clang::MacroInfo* earlier = previous ? previous->getMacroInfo() : nullptr;
    if ((earlier && earlier->isBuiltinMacro()) || is_protected_name(name)) {
      crc_trap_name(CRC_200_10, position, name.str());
      // The protected macro keeps its definition.
      if (earlier)
        m_pp.appendDefMacroDirective(name_token.getIdentifierInfo(),
                                     const_cast<clang::MacroInfo*>(earlier), at);
    } else if (is_reserved_keyword(name)) {
      crc_trap_name(CRC_200_10, position, name.str());
    }
    if (macro->isFunctionLike()) check_parameters(at);
    check_replacement_list(*macro, position);
  }

  void MacroUndefined(const clang::Token& name_token, const clang::MacroDefinition& definition,
                      const clang::MacroDirective*) override {
    const clang::SourceLocation at = name_token.getLocation();
    if (at.isInvalid() || at.isMacroID()) return;
    const clang::SourceLocation hash = directive_hash(at);
    const SourcePosition position = m_a.position(hash);
    if (!position.valid()) return;
    note_block_directive(hash, position);
    crc_trap(CRC_190_60, position);
    const llvm::StringRef name = name_token.getIdentifierInfo()->getName();
    const clang::MacroInfo* macro = definition.getMacroInfo();
    const bool protect = (macro && macro->isBuiltinMacro()) || is_protected_name(name);
    // In the GNU modes a protected macro is undefined without a report.
    if (protect && !m_a.settings.gnu_mode) crc_trap_name(CRC_200_10, position, name.str());
  }

  void MacroExpands(const clang::Token& name_token, const clang::MacroDefinition& definition,
                    clang::SourceRange, const clang::MacroArgs* args) override {
    if (!args || name_token.getLocation().isMacroID()) return;
    const clang::MacroInfo* macro = definition.getMacroInfo();
    const unsigned count = args->getNumMacroArguments();
    for (unsigned i = 0; i < count; ++i) {
      // An omitted variable part is no empty argument.
      if (macro && macro->isVariadic() && i + 1 == count) break;
      const clang::Token* first = args->getUnexpArgument(i);
      if (!first->is(clang::tok::eof) || first->getLocation().isMacroID()) continue;
      crc_trap(CRC_190_80, m_a.position(first->getLocation()));
    }
  }

  void If(clang::SourceLocation, clang::SourceRange condition, ConditionValueKind) override {
    check_defined_operands(condition);
  }
  void Elif(clang::SourceLocation, clang::SourceRange condition, ConditionValueKind,
            clang::SourceLocation) override {
    check_defined_operands(condition);
  }

  void SourceRangeSkipped(clang::SourceRange range, clang::SourceLocation) override {
    static constexpr std::array kKnown = {
        "if",      "ifdef",  "ifndef", "elif",  "elifdef", "elifndef", "else",  "endif",
        "define",  "undef",  "include", "include_next", "import", "line", "error", "warning",
        "pragma",  "ident",  "sccs",   "assert", "unassert"};
    const std::vector<clang::Token> tokens = raw_tokens(m_pp.getSourceManager(), m_pp.getLangOpts(), range.getBegin(), range.getEnd());
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
      if (!tokens[i].is(clang::tok::hash) || !tokens[i].isAtStartOfLine()) continue;
      const clang::Token& word = tokens[i + 1];
      if (word.isAtStartOfLine() || !word.is(clang::tok::raw_identifier)) continue;
      bool known = false;
      for (const char* k : kKnown) known = known || word.getRawIdentifier() == k;
      if (!known) crc_trap(CRC_190_160, m_a.position(tokens[i].getLocation()));
    }
  }

  void PragmaDirective(clang::SourceLocation at, clang::PragmaIntroducerKind kind) override {
    if (at.isInvalid()) return;
    const clang::SourceManager& sm = m_pp.getSourceManager();
    const clang::SourceLocation place = sm.getExpansionLoc(at);
    std::string word;
    const std::vector<clang::Token> tokens = raw_line(m_pp, sm.getSpellingLoc(at));
    if (kind == clang::PIK_HashPragma) {
      if (tokens.size() >= 3 && is_raw_word(tokens[1], "pragma") &&
          tokens[2].is(clang::tok::raw_identifier))
        word = tokens[2].getRawIdentifier().str();
    } else if (kind == clang::PIK__Pragma && tokens.size() >= 3 &&
               clang::tok::isStringLiteral(tokens[2].getKind())) {
      // _Pragma("word ..."): the first word of the string.
      const llvm::StringRef text(tokens[2].getLiteralData(), tokens[2].getLength());
      const llvm::StringRef body = text.drop_until([](char c) { return c == '"'; }).drop_front();
      word = body.ltrim().take_while([](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }).str();
    }
    if (!word.empty() && word != "dravo") crc_trap_name(CRC_30_40, m_a.position(place), word);
  }

private:
  void note_block_directive(clang::SourceLocation at, const SourcePosition& position) {
    const std::pair<clang::FileID, unsigned> place = m_pp.getSourceManager().getDecomposedLoc(at);
    m_a.block_directives.push_back({place.first, place.second, position});
  }

  // The "#" that opens the directive holding `at`.
  clang::SourceLocation directive_hash(clang::SourceLocation at) const {
    const clang::SourceManager& sm = m_pp.getSourceManager();
    const std::pair<clang::FileID, unsigned> place = sm.getDecomposedLoc(at);
    bool invalid = false;
    const llvm::StringRef text = sm.getBufferData(place.first, &invalid);
    if (invalid) return at;
    const std::size_t hash = text.rfind('#', place.second);
    return hash == llvm::StringRef::npos ? at : at.getLocWithOffset(int(hash) - int(place.second));
  }

  // Parameters that carry a directive's name.
  void check_parameters(clang::SourceLocation name) {
    const std::vector<clang::Token> tokens = raw_line(m_pp, name);
    for (std::size_t i = 2; i < tokens.size() && !tokens[i].is(clang::tok::r_paren); ++i) {
      if (!tokens[i].is(clang::tok::raw_identifier)) continue;
      const llvm::StringRef parameter = tokens[i].getRawIdentifier();
      if (is_directive_name(parameter))
        crc_trap_name(CRC_190_90, m_a.position(tokens[i].getLocation()), parameter.str());
    }
  }

  void check_replacement_list(const clang::MacroInfo& macro, const SourcePosition& name) {
    const llvm::ArrayRef<clang::Token> list = macro.tokens();
    const bool function_like = macro.isFunctionLike();
    int operators = 0;
    std::vector<MacroToken> shape;
    shape.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
      const clang::Token& t = list[i];
      const bool stringify = function_like && t.isOneOf(clang::tok::hash, clang::tok::hashat);
      if (stringify || t.is(clang::tok::hashhash))
        crc_trap(operators++ == 0 ? CRC_190_130 : CRC_190_120, m_a.position(t.getLocation()));
      if (is_literal(t.getKind())) check_literal(t, t.getLocation());
      if (const clang::IdentifierInfo* id = t.getIdentifierInfo()) {
        shape.push_back({MacroToken::identifier, id->getName().str()});
        if (function_like && macro.getParameterNum(id) >= 0) check_parameter_use(list, i);
      } else {
        shape.push_back({is_literal(t.getKind()) ? MacroToken::literal : MacroToken::punctuator,
                         m_pp.getSpelling(t)});
      }
    }
    if (macro_list_violates(shape))
      crc_trap(CRC_190_40, list.size() == 1 ? m_a.position(list.front().getLocation()) : name);
  }

  // A parameter used without parentheses, outside the operands of # and ##.
  void check_parameter_use(llvm::ArrayRef<clang::Token> list, std::size_t i) {
    const clang::Token* before = i > 0 ? &list[i - 1] : nullptr;
    const clang::Token* after = i + 1 < list.size() ? &list[i + 1] : nullptr;
    if (after && after->is(clang::tok::hashhash)) return;
    if (before && before->isOneOf(clang::tok::hash, clang::tok::hashat, clang::tok::hashhash)) return;
    if (before && after && before->is(clang::tok::l_paren) && after->is(clang::tok::r_paren)) return;
    const clang::SourceLocation at =
        after ? after->getLocation() : list[i].getLocation().getLocWithOffset(int(list[i].getLength()));
    crc_trap_name(CRC_190_100, m_a.position(at), list[i].getIdentifierInfo()->getName().str());
  }

  // Octal constants and the escapes \v and \e of a literal spelled at `spelling`.
  void check_literal(const clang::Token& token, clang::SourceLocation spelling) {
    if (!spelling.isFileID()) return;
    llvm::SmallString<64> buffer;
    bool invalid = false;
    const llvm::StringRef text = m_pp.getSpelling(token, buffer, &invalid);
    if (invalid) return;
    if (token.is(clang::tok::numeric_constant)) {
      if (is_octal_constant(text) && m_a.first_report(CRC_70_10, spelling)) {
        SourcePosition p = m_a.position(spelling);
        p.column = 0;
        crc_trap(CRC_70_10, p);
      }
      return;
    }
    // The spelling is the token's text as written unless it holds a
    // line splice; escapes are then placed at the literal's start.
    const bool exact = text.size() == token.getLength();
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
      if (text[i] != '\\') continue;
      const char e = text[i + 1];
      if (e == 'v' || (e == 'e' && m_a.settings.gnu_mode)) {
        const clang::SourceLocation at = exact ? spelling.getLocWithOffset(int(i)) : spelling;
        if (m_a.first_report(CRC_40_10, at)) crc_trap(CRC_40_10, m_a.position(at));
      }
      ++i;
    }
  }

  // `defined` with a parenthesised operand that is not one identifier and ")".
  void check_defined_operands(clang::SourceRange condition) {
    if (condition.isInvalid() || condition.getBegin().isMacroID()) return;
    const std::vector<clang::Token> tokens = raw_tokens(m_pp.getSourceManager(), m_pp.getLangOpts(), condition.getBegin(), condition.getEnd());
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      if (!is_raw_word(tokens[i], "defined")) continue;
      if (i + 1 >= tokens.size() || !tokens[i + 1].is(clang::tok::l_paren)) continue;
      const bool single = i + 3 < tokens.size() && tokens[i + 2].is(clang::tok::raw_identifier) &&
                          tokens[i + 3].is(clang::tok::r_paren);
      if (!single) crc_trap(CRC_190_140, m_a.position(tokens[i].getLocation()));
    }
  }

  clang::Preprocessor& m_pp;
  Analysis& m_a;
  llvm::DenseSet<clang::FileID> m_code_seen;
};

// Comments begun with "//".
class CommentChecks : public clang::CommentHandler {
public:
  explicit CommentChecks(Analysis& analysis) : m_a(analysis) {}
  bool HandleComment(clang::Preprocessor& pp, clang::SourceRange comment) override {
    bool invalid = false;
    const char* text = pp.getSourceManager().getCharacterData(comment.getBegin(), &invalid);
    if (!invalid && text[0] == '/' && text[1] == '/') crc_trap(CRC_20_20, m_a.position(comment.getBegin()));
    return false;
  }

private:
  Analysis& m_a;
};

}  // namespace

void add_lexical_checks(clang::Preprocessor& pp, Analysis& analysis) {
  auto checks = std::make_unique<LexicalChecks>(pp, analysis);
  LexicalChecks* hook = checks.get();
  pp.addPPCallbacks(std::move(checks));
  pp.setTokenWatcher([hook](const clang::Token& token) { hook->on_token(token); });
  analysis.comment_handler = std::make_unique<CommentChecks>(analysis);
  pp.addCommentHandler(analysis.comment_handler.get());
}

}  // namespace revclang

// The state shared by the parts of the Clang front end.
#include "review/clang/analysis.h"

#include <clang/Lex/Lexer.h>
#include <llvm/ADT/SmallString.h>
#include <llvm/Support/FileSystem.h>
#include <llvm/Support/Path.h>

namespace revclang {

std::optional<SourceLine> source_line(const clang::SourceManager& sm, clang::SourceLocation location) {
  const std::pair<clang::FileID, unsigned> place = sm.getDecomposedLoc(location);
  bool invalid = false;
  const llvm::StringRef text = sm.getBufferData(place.first, &invalid);
  if (invalid || place.second > text.size()) return std::nullopt;
  const std::size_t begin = text.rfind('\n', place.second) + 1;
  std::size_t end = text.find('\n', place.second);
  if (end == llvm::StringRef::npos) end = text.size();
  if (begin > place.second) return SourceLine{text.substr(place.second, end - place.second), 0};
  return SourceLine{text.substr(begin, end - begin), unsigned(place.second - begin)};
}

std::vector<clang::Token> raw_tokens(const clang::SourceManager& sm, const clang::LangOptions& options,
                                     clang::SourceLocation from, clang::SourceLocation to) {
  std::vector<clang::Token> tokens;
  const std::pair<clang::FileID, unsigned> start = sm.getDecomposedLoc(sm.getSpellingLoc(from));
  const std::pair<clang::FileID, unsigned> end = sm.getDecomposedLoc(sm.getSpellingLoc(to));
  if (start.first != end.first || end.second < start.second) return tokens;
  bool invalid = false;
  const llvm::StringRef text = sm.getBufferData(start.first, &invalid);
  if (invalid || end.second > text.size()) return tokens;
  clang::Lexer raw(sm.getLocForStartOfFile(start.first), options, text.begin(),
                   text.begin() + start.second, text.end());
  clang::Token token;
  for (;;) {
    raw.LexFromRawLexer(token);
    if (token.is(clang::tok::eof) || sm.getFileOffset(token.getLocation()) > end.second) break;
    tokens.push_back(token);
  }
  return tokens;
}

std::string absolute_path(const std::string& path) {
  llvm::SmallString<256> full(path);
  llvm::sys::fs::make_absolute(full);
  llvm::sys::path::remove_dots(full, true);
  return std::string(full.str());
}

Analysis::Analysis(const FrontEndSettings& s, const ReviewOptions& o) : settings(s), options(o) {
  for (const std::string& d : s.system_dirs) add_system_directory(d);
  // The front end's own headers (stddef.h, stdarg.h …) are system headers too.
  add_system_directory(REVIEW_CLANG_RESOURCE_DIR "/include");
}

Analysis::Place Analysis::locate(clang::SourceLocation location, SourcePosition& position) const {
  position = SourcePosition{};
  if (location.isInvalid() || !sm) return Place::none;
  const clang::SourceLocation file_location = sm->getExpansionLoc(location);
  const std::pair<clang::FileID, unsigned> decomposed = sm->getDecomposedLoc(file_location);
  const auto it = files.find(decomposed.first);
  if (it == files.end()) return Place::hidden;
  bool invalid = false;
  position.file = it->second;
  position.offset = decomposed.second;
  position.line = int(sm->getLineNumber(decomposed.first, decomposed.second, &invalid));
  position.column = int(sm->getColumnNumber(decomposed.first, decomposed.second, &invalid));
  return Place::file;
}

SourcePosition Analysis::position(clang::SourceLocation location) const {
  SourcePosition p;
  locate(location, p);
  return p;
}

// The directory with links resolved (the driver names directories such as
// /usr/lib/gcc/…/../../../../include, where /lib may be a link), else as
// absolute_path gives it.
std::string real_directory(const std::string& directory) {
  llvm::SmallString<256> real;
  if (!llvm::sys::fs::real_path(directory, real)) return std::string(real.str());
  return absolute_path(directory);
}

bool Analysis::is_system_directory(const std::string& directory) const {
  if (directory.empty()) return false;
  const std::string full = real_directory(directory);
  for (const std::string& d : m_system_directories) {
    if (full == d) return true;
    if (full.size() > d.size() && full.compare(0, d.size(), d) == 0 &&
        (d.back() == '/' || full[d.size()] == '/'))
      return true;
  }
  return false;
}

void Analysis::add_system_directory(const std::string& directory) {
  std::string full = real_directory(directory);
  while (full.size() > 1 && full.back() == '/') full.pop_back();
  for (const std::string& d : m_system_directories)
    if (d == full) return;
  m_system_directories.push_back(full);
}

bool Analysis::first_report(int rule, clang::SourceLocation location) {
  return m_reported.insert({rule, location.getRawEncoding()}).second;
}

EventOrder Analysis::current_order() const {
  if (pp) {
    if (clang::PreprocessorLexer* lexer = pp->getCurrentFileLexer()) {
      const auto it = files.find(lexer->getFileID());
      if (it != files.end()) {
        const clang::SourceLocation here = static_cast<clang::Lexer*>(lexer)->getSourceLocation();
        return EventOrder{it->second, sm->getFileOffset(here), 0};
      }
    }
  }
  return EventOrder{main_file, 0, 1};
}

}  // namespace revclang

// The file entries of the translation: each file Clang enters becomes an
// entry of the session with its number, names, place in the unit and
// system flag; leaving the definitions file opens the analysis gate.
#include "review/clang/files.h"

#include "review/rules.h"

#include <clang/Lex/HeaderSearch.h>

#include <sys/stat.h>

namespace revclang {
namespace {

// The offset just past the end of the line that holds `offset`.
std::uint32_t end_of_line(const clang::SourceManager& sm, clang::FileID file, std::uint32_t offset) {
  bool invalid = false;
  const llvm::StringRef buffer = sm.getBufferData(file, &invalid);
  if (invalid) return offset;
  const std::size_t eol = buffer.find('\n', offset);
  return eol == llvm::StringRef::npos ? std::uint32_t(buffer.size()) : std::uint32_t(eol + 1);
}

void stat_file(const std::string& path, SourceFile& file) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return;
  file.date = st.st_mtime > st.st_ctime ? st.st_mtime : st.st_ctime;
  file.size = static_cast<unsigned long long>(st.st_size);
}

}  // namespace

void FileTracker::InclusionDirective(clang::SourceLocation, const clang::Token&,
                                     llvm::StringRef file_name, bool, clang::CharSourceRange,
                                     const clang::FileEntry* file, llvm::StringRef search_path,
                                     llvm::StringRef, const clang::Module*,
                                     clang::SrcMgr::CharacteristicKind) {
  if (!file) {
    m_analysis.inclusion.reset();
    return;
  }
  m_analysis.inclusion = Analysis::Inclusion{file_name.str(), search_path.str()};
}

void FileTracker::FileSkipped(const clang::FileEntryRef&, const clang::Token&,
                              clang::SrcMgr::CharacteristicKind) {
  m_analysis.inclusion.reset();
}

void FileTracker::FileChanged(clang::SourceLocation location, FileChangeReason reason,
                              clang::SrcMgr::CharacteristicKind, clang::FileID previous) {
  const clang::SourceManager& sm = *m_analysis.sm;
  if (reason == EnterFile) {
    // The includer is found from the entered file's include location.
    const clang::FileID id = sm.getFileID(location);
    m_entered.push_back(id);
    const clang::SourceLocation from = sm.getIncludeLoc(id);
    enter(id, from.isValid() ? sm.getFileID(sm.getExpansionLoc(from)) : clang::FileID());
  } else if (reason == ExitFile && !m_entered.empty()) {
    // The file left is the last one entered (a line marker of the front
    // end's own buffer enters and leaves no file of its own).
    const clang::FileID left = m_entered.back();
    m_entered.pop_back();
    if (left != sm.getFileID(location)) leave(left);
  }
  (void)previous;
}

void FileTracker::EndOfMainFile() {
  if (m_analysis.main_file >= 0) review_leave_file(m_analysis.main_file);
}

void FileTracker::enter(clang::FileID id, clang::FileID includer) {
  Analysis& a = m_analysis;
  const clang::SourceManager& sm = *a.sm;
  const llvm::Optional<clang::FileEntryRef> entry = sm.getFileEntryRefForID(id);
  if (!entry) {
    // The predefined macros and the command line: no file of the review.
    a.hidden.insert(id);
    a.inclusion.reset();
    return;
  }
  SourceFile file;
  file.opened = entry->getName().str();
  file.full = absolute_path(file.opened);
  stat_file(file.full, file);
  const auto parent = includer.isValid() ? a.files.find(includer) : a.files.end();
  if (includer.isInvalid() && a.main_file < 0) {
    file.written = a.options.source;
    file.opened = a.options.source;
    const int index = review_enter_file(std::move(file));
    a.files[id] = index;
    a.main_file = index;
    return;
  }
  if (parent == a.files.end()) {
    // Included from the front end's own buffer: a preincluded file, placed
    // at the start of the source. The first one is the definitions file.
    file.written = a.inclusion ? a.inclusion->written : file.opened;
    file.order_path = {0};
    file.preincluded = !a.preincluded_seen;
    file.before_gate = !a.preincluded_seen;
    if (a.inclusion) file.system = a.is_system_directory(a.inclusion->search_path);
    const bool definitions = !a.preincluded_seen;
    a.preincluded_seen = true;
    const int index = review_enter_file(std::move(file));
    a.files[id] = index;
    if (definitions) {
      a.definitions_file = index;
      a.definitions_id = id;
    }
    a.inclusion.reset();
    return;
  }
  const SourceFile& including = review_file(parent->second);
  file.written = a.inclusion ? a.inclusion->written : file.opened;
  const clang::SourceLocation include_location = sm.getExpansionLoc(sm.getIncludeLoc(id));
  const std::pair<clang::FileID, unsigned> at = sm.getDecomposedLoc(include_location);
  const std::uint32_t line_end = end_of_line(sm, at.first, at.second);
  // A header whose name the rule's list forbids, at the end of the #include line.
  if (rule_param_lists_file(file.written, CRC_200_120)) {
    SourcePosition end;
    a.locate(include_location.getLocWithOffset(int(line_end) - int(at.second) - 1), end);
    crc_trap_name(CRC_200_120, end, file.written);
  }
  file.system = a.inclusion && a.is_system_directory(a.inclusion->search_path);
  file.before_gate = including.before_gate;
  file.order_path = including.order_path;
  file.order_path.push_back(line_end);
  a.inclusion.reset();
  const int index = review_enter_file(std::move(file));
  a.files[id] = index;
}

void FileTracker::leave(clang::FileID id) {
  const auto it = m_analysis.files.find(id);
  if (it == m_analysis.files.end()) return;
  // An included header not guarded against a second inclusion.
  const SourceFile& file = review_file(it->second);
  const clang::SourceManager& sm = *m_analysis.sm;
  const clang::FileEntry* entry = sm.getFileEntryForID(id);
  if (it->second != m_analysis.main_file && !file.preincluded && entry && m_analysis.pp &&
      !m_analysis.pp->getHeaderSearchInfo().isFileMultipleIncludeGuarded(entry))
    crc_trap(CRC_190_150, m_analysis.position(sm.getLocForEndOfFile(id)));
  review_leave_file(it->second);
  if (id == m_analysis.definitions_id) review_open_gate();
}

}  // namespace revclang

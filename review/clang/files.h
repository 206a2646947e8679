// The file entries of the translation, taken from Clang's preprocessor.
#pragma once

#include "review/clang/analysis.h"

#include <clang/Lex/PPCallbacks.h>

namespace revclang {

class FileTracker : public clang::PPCallbacks {
public:
  explicit FileTracker(Analysis& analysis) : m_analysis(analysis) {}

  void InclusionDirective(clang::SourceLocation hash, const clang::Token& include,
                          llvm::StringRef file_name, bool angled, clang::CharSourceRange range,
                          const clang::FileEntry* file, llvm::StringRef search_path,
                          llvm::StringRef relative_path, const clang::Module* imported,
                          clang::SrcMgr::CharacteristicKind kind) override;
  void FileSkipped(const clang::FileEntryRef& file, const clang::Token& name,
                   clang::SrcMgr::CharacteristicKind kind) override;
  void FileChanged(clang::SourceLocation location, FileChangeReason reason,
                   clang::SrcMgr::CharacteristicKind kind, clang::FileID previous) override;
  void EndOfMainFile() override;

private:
  void enter(clang::FileID id, clang::FileID includer);
  void leave(clang::FileID id);

  Analysis& m_analysis;
  std::vector<clang::FileID> m_entered;  // files entered and not yet left
};

}  // namespace revclang

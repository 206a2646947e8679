// What the parts of the Clang front end share during one translation: the
// source manager and preprocessor, the file entries met so far, the system
// include directories and the stop state. Private to revclang.
#pragma once

#include "review/clang/frontend.h"

#include <clang/Basic/SourceManager.h>
#include <clang/Lex/Preprocessor.h>
#include <llvm/ADT/DenseMap.h>
#include <llvm/ADT/DenseSet.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace revclang {

// Diagnostic numbers of the analyser's own checks, above those of Clang.
enum OwnDiagnostic : unsigned {
  OWN_SIGNED_BIT_FIELD = 9001,      // signed bit field of length 1
  OWN_CONSTANT_SELECTOR,            // selector expression is constant
  OWN_ENUM_MIXED,                   // enumerated type mixed with another type
  OWN_OPTIONS_ERROR                 // error in the front end's options
};

class Analysis {
public:
  Analysis(const FrontEndSettings& settings, const ReviewOptions& options);

  // Where a location lies: nowhere (invalid), in a file entry, or in one of
  // the front end's own buffers (predefined macros, command line).
  enum class Place { none, file, hidden };
  // Resolves `location` (its expansion) into a source position.
  Place locate(clang::SourceLocation location, SourcePosition& position) const;
  // The position of `location`, invalid unless it lies in a file entry.
  SourcePosition position(clang::SourceLocation location) const;
  // True when `directory` is, or lies under, a system include directory.
  bool is_system_directory(const std::string& directory) const;
  // Adds a system include directory (the -STD_INCL=, options-file and incl_std ones).
  void add_system_directory(const std::string& directory);
  // The place of the front end's current token in the unit.
  EventOrder current_order() const;

  const FrontEndSettings& settings;
  const ReviewOptions& options;
  clang::SourceManager* sm = nullptr;
  clang::Preprocessor* pp = nullptr;
  llvm::DenseMap<clang::FileID, int> files;  // file entries of the session
  llvm::DenseSet<clang::FileID> hidden;      // the front end's own buffers
  int main_file = -1;
  int definitions_file = -1;
  clang::FileID definitions_id;
  bool preincluded_seen = false;

  // The #include being processed, until its file is entered.
  struct Inclusion {
    std::string written;
    std::string search_path;
  };
  std::optional<Inclusion> inclusion;

  // Severity requests of the options file by diagnostic number.
  llvm::DenseMap<unsigned, DiagSeverity> severities;

  // Errors of the set-up (driver, command line, reading the source) met
  // before the source was entered, in the front end's own form.
  std::vector<std::string> setup_errors;

  // A #define (at its name) or #undef (at its "#") whose place in a
  // function body is decided once the tree is known.
  struct BlockDirective {
    clang::FileID file;
    unsigned offset;
    SourcePosition position;
  };
  std::vector<BlockDirective> block_directives;
  // Owned by the analysis, registered with the preprocessor.
  std::unique_ptr<clang::CommentHandler> comment_handler;
  // True the first time `rule` is raised at the place `location`.
  bool first_report(int rule, clang::SourceLocation location);

  // A catastrophic error.
  bool stopped = false;
  std::string stop_message;
  SourcePosition stop_position;  // the stop's place, when it lies in a file entry

private:
  std::vector<std::string> m_system_directories;
  llvm::DenseSet<std::pair<int, unsigned>> m_reported;
};

// The line of text that holds a file location, and the location's 0-based
// column in it.
struct SourceLine {
  llvm::StringRef text;
  unsigned column = 0;
};
std::optional<SourceLine> source_line(const clang::SourceManager& sm, clang::SourceLocation location);
// The raw tokens from `from` to `to` (spelled in one file), both included.
std::vector<clang::Token> raw_tokens(const clang::SourceManager& sm, const clang::LangOptions& options,
                                     clang::SourceLocation from, clang::SourceLocation to);

// Absolute, with "." and ".." removed.
std::string absolute_path(const std::string& path);
// The directory with its links resolved, or absolute_path when it does not exist.
std::string real_directory(const std::string& directory);

}  // namespace revclang

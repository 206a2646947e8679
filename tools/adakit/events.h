// What the kit's grammar reports while it reads a source: the unit-like
// constructs it opens and closes, generic parts, subunit clauses and
// syntax errors. The unit list and the tags writer listen to it.
#pragma once

#include <cstdio>
#include <string>

// A construct whose name has just been read.
enum AcOpen {
  AC_OPEN_PROCEDURE, AC_OPEN_FUNCTION, AC_OPEN_PACKAGE, AC_OPEN_PACKAGE_BODY,
  AC_OPEN_TASK, AC_OPEN_TASK_TYPE, AC_OPEN_TASK_BODY,
  AC_OPEN_PROTECTED, AC_OPEN_PROTECTED_TYPE, AC_OPEN_PROTECTED_BODY,
  AC_OPEN_ENTRY, AC_OPEN_BLOCK
};

// How a construct ended.
enum AcClose {
  AC_SPGM_DECL, AC_SPGM_BODY, AC_SPGM_RENAMES, AC_SPGM_INST, AC_SPGM_STUB, AC_SPGM_ABSTRACT,
  AC_PKG_SPEC, AC_PKG_BODY, AC_PKG_RENAMES, AC_PKG_INST, AC_PKG_STUB,
  AC_TASK_SPEC, AC_TASK_TYPE, AC_TASK_BODY, AC_TASK_STUB,
  AC_PROT_SPEC, AC_PROT_TYPE, AC_PROT_BODY, AC_PROT_STUB,
  AC_ENTRY_DECL, AC_ENTRY_BODY, AC_BLOCK
};

// The listener of one analysis.
class AcEvents {
 public:
  virtual ~AcEvents() = default;
  // A construct's name was read; `line` is that of its first word.
  virtual void open(AcOpen what, const std::string& name, int line) = 0;
  // The innermost open construct ended; (line, column) is its last token.
  virtual void close(AcClose how, int line, int column) = 0;
  // The word `generic` began a generic unit.
  virtual void generic_begin() {}
  // `separate (parent)` was read before a subunit.
  virtual void separate_begin(const std::string& /*parent*/, int /*line*/) {}
  // The subunit that followed `separate` ended.
  virtual void separate_end() {}
  // A syntax error at the start of a recovery.
  virtual void syntax_error(int line, int column) = 0;
};

// Scans and parses one source; returns false when recovery found no way
// on. `ada83` delivers the Ada 95 words as identifiers.
bool ac_parse(std::FILE* input, bool ada83, AcEvents& events);
// Line and column of the scanner (the last token read).
int ac_scan_line();
int ac_scan_column();

/* Test oracle: the types libclang gives the typedefs "probe_<n>" of a file,
 * one line each, "<n> <canonical type>", and "error <line>" for every
 * error libclang reports.
 *
 *   cxxexpr_clang file [clang arguments...] */
#include <clang-c/Index.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static enum CXChildVisitResult visit(CXCursor c, CXCursor parent, CXClientData data)
{
  (void)parent;
  (void)data;
  if (clang_getCursorKind(c) != CXCursor_TypedefDecl)
    return CXChildVisit_Continue;
  CXString name = clang_getCursorSpelling(c);
  const char* n = clang_getCString(name);
  if (n && strncmp(n, "probe_", 6) == 0) {
    CXType t = clang_getCanonicalType(clang_getTypedefDeclUnderlyingType(c));
    CXString s = clang_getTypeSpelling(t);
    printf("%s %s\n", n + 6, clang_getCString(s));
    clang_disposeString(s);
  }
  clang_disposeString(name);
  return CXChildVisit_Continue;
}

int main(int argc, char** argv)
{
  if (argc < 2) {
    fprintf(stderr, "usage: cxxexpr_clang file [clang arguments...]\n");
    return 2;
  }
  CXIndex index = clang_createIndex(0, 0);
  CXTranslationUnit tu = clang_parseTranslationUnit(index, argv[1], (const char* const*)(argv + 2),
                                                    argc - 2, NULL, 0, CXTranslationUnit_None);
  if (!tu) {
    fprintf(stderr, "cxxexpr_clang: cannot parse %s\n", argv[1]);
    return 1;
  }
  clang_visitChildren(clang_getTranslationUnitCursor(tu), visit, NULL);
  for (unsigned i = 0; i < clang_getNumDiagnostics(tu); ++i) {
    CXDiagnostic d = clang_getDiagnostic(tu, i);
    if (clang_getDiagnosticSeverity(d) >= CXDiagnostic_Error) {
      unsigned line = 0;
      clang_getSpellingLocation(clang_getDiagnosticLocation(d), NULL, &line, NULL, NULL);
      printf("error %u\n", line);
    }
    clang_disposeDiagnostic(d);
  }
  clang_disposeTranslationUnit(tu);
  clang_disposeIndex(index);
  return 0;
}

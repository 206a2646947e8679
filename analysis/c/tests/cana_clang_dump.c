/* Oracle for the analyser's tests: the declarations, tags, members and
   parameter counts of a C file as libclang sees them, in the format of
   "cana_probe dump" (one line each, unsorted; the tests sort). */
#include <clang-c/Index.h>
#include <stdio.h>
#include <string.h>

static void print_spelling(CXCursor c) {
  CXString s = clang_getCursorSpelling(c);
  fputs(clang_getCString(s), stdout);
  clang_disposeString(s);
}

static int is_anonymous(CXCursor c) {
  return clang_Cursor_isAnonymous(c) || clang_Cursor_isAnonymousRecordDecl(c);
}

static enum CXChildVisitResult field(CXCursor c, CXCursor parent, CXClientData data) {
  (void)parent;
  (void)data;
  enum CXCursorKind kind = clang_getCursorKind(c);
  /* A C11 anonymous struct or union member has no field of its own. */
  if ((kind == CXCursor_StructDecl || kind == CXCursor_UnionDecl) && clang_Cursor_isAnonymousRecordDecl(c))
    fputs(" <anon>", stdout);
  if (kind != CXCursor_FieldDecl) return CXChildVisit_Continue;
  CXString s = clang_getCursorSpelling(c);
  const char* name = clang_getCString(s);
  /* An unnamed bit-field is padding, not a member. */
  if (*name || !clang_Cursor_isBitField(c)) printf(" %s", *name ? name : "<anon>");
  clang_disposeString(s);
  return CXChildVisit_Continue;
}

static enum CXChildVisitResult enumerator(CXCursor c, CXCursor parent, CXClientData data) {
  (void)parent;
  (void)data;
  if (clang_getCursorKind(c) == CXCursor_EnumConstantDecl) {
    fputc(' ', stdout);
    print_spelling(c);
  }
  return CXChildVisit_Continue;
}

static enum CXChildVisitResult top(CXCursor c, CXCursor parent, CXClientData data);

static void tag(CXCursor c, const char* keyword) {
  if (is_anonymous(c)) {
    clang_visitChildren(c, top, NULL);
    return;
  }
  CXString s = clang_getCursorSpelling(c);
  const char* name = clang_getCString(s);
  /* A reference to a tag defined elsewhere in the file adds nothing. */
  int reference = !clang_isCursorDefinition(c) && !clang_Cursor_isNull(clang_getCursorDefinition(c));
  if (!reference && *name && strncmp(name, "struct (", 8) && strncmp(name, "union (", 7) && strncmp(name, "enum (", 6)) {
    printf("%s %s", keyword, name);
    if (clang_isCursorDefinition(c)) {
      fputs(" {", stdout);
      clang_visitChildren(c, strcmp(keyword, "enum") == 0 ? enumerator : field, NULL);
      fputs(" }", stdout);
    }
    fputc('\n', stdout);
  }
  clang_disposeString(s);
  /* Tags defined inside a body are file-scope tags in C. */
  clang_visitChildren(c, top, NULL);
}

static enum CXChildVisitResult top(CXCursor c, CXCursor parent, CXClientData data) {
  (void)parent;
  (void)data;
  switch (clang_getCursorKind(c)) {
    case CXCursor_VarDecl:
      fputs("var ", stdout);
      print_spelling(c);
      fputc('\n', stdout);
      break;
    case CXCursor_FunctionDecl: {
      CXType t = clang_getCursorType(c);
      int n = clang_Cursor_getNumArguments(c);
      fputs("func ", stdout);
      print_spelling(c);
      /* Only a prototype says whether a function takes further arguments. */
      int variadic = t.kind == CXType_FunctionProto && clang_isFunctionTypeVariadic(t);
      printf(" %d%s\n", n < 0 ? 0 : n, variadic ? " ..." : "");
      break;
    }
    case CXCursor_TypedefDecl:
      fputs("typedef ", stdout);
      print_spelling(c);
      fputc('\n', stdout);
      break;
    case CXCursor_StructDecl:
      tag(c, "struct");
      break;
    case CXCursor_UnionDecl:
      tag(c, "union");
      break;
    case CXCursor_EnumDecl:
      tag(c, "enum");
      break;
    case CXCursor_FieldDecl:
      /* Anonymous members' own tags are visited through their records. */
      break;
    default:
      break;
  }
  return CXChildVisit_Continue;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fputs("usage: cana_clang_dump FILE.c [clang options]\n", stderr);
    return 2;
  }
  CXIndex index = clang_createIndex(0, 0);
  CXTranslationUnit tu = clang_parseTranslationUnit(index, argv[1], (const char* const*)argv + 2, argc - 2, NULL,
                                                    0, CXTranslationUnit_None);
  if (!tu) {
    fprintf(stderr, "cana_clang_dump: cannot parse %s\n", argv[1]);
    return 1;
  }
  int errors = 0;
  for (unsigned i = 0; i < clang_getNumDiagnostics(tu); i++) {
    CXDiagnostic d = clang_getDiagnostic(tu, i);
    if (clang_getDiagnosticSeverity(d) >= CXDiagnostic_Error) {
      CXString s = clang_formatDiagnostic(d, clang_defaultDiagnosticDisplayOptions());
      fprintf(stderr, "%s\n", clang_getCString(s));
      clang_disposeString(s);
      errors++;
    }
    clang_disposeDiagnostic(d);
  }
  clang_visitChildren(clang_getTranslationUnitCursor(tu), top, NULL);
  clang_disposeTranslationUnit(tu);
  clang_disposeIndex(index);
  return errors ? 1 : 0;
}

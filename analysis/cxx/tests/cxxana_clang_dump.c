/* Test oracle: the declarations libclang finds in a file, one line each,
 * in the form "cxxana_dump -oracle" prints (kind, qualified name, parameter
 * count, enumerator value).
 *
 *   cxxana_clang_dump file [clang arguments...]
 *
 * Templates are listed by name and not entered, nor are their explicit
 * specialisations and members defined outside them; anonymous records and
 * everything inside them are left out; an anonymous namespace adds nothing
 * to the names inside it. */
#include <clang-c/Index.h>

#include <stdio.h>
#include <string.h>

static int qualify(CXCursor c, char* out, size_t size, int depth);

/* The scope that names `c`: its semantic parent, passing over extern "C"
 * blocks (unexposed in libclang 14) and, for an enumerator, its enumeration. */
static CXCursor naming_scope(CXCursor c)
{
  CXCursor p = clang_getCursorSemanticParent(c);
  for (int guard = 0; guard < 64 && !clang_Cursor_isNull(p); ++guard) {
    enum CXCursorKind k = clang_getCursorKind(p);
    if (k != CXCursor_LinkageSpec && k != CXCursor_UnexposedDecl &&
        !(k == CXCursor_EnumDecl && clang_getCursorKind(c) == CXCursor_EnumConstantDecl))
      break;
    p = clang_getCursorSemanticParent(p);
  }
  return p;
}

/* Appends the qualified name of `c` to `out` (0 when it leads through an
 * anonymous record). */
static int qualify(CXCursor c, char* out, size_t size, int depth)
{
  if (depth > 64)
    return 0;
  CXCursor parent = naming_scope(c);
  if (!clang_Cursor_isNull(parent) && clang_getCursorKind(parent) != CXCursor_TranslationUnit)
    if (!qualify(parent, out, size, depth + 1))
      return 0;
  CXString name = clang_getCursorSpelling(c);
  const char* text = clang_getCString(name);
  int ok = 1;
  enum CXCursorKind kind = clang_getCursorKind(c);
  if (kind == CXCursor_Namespace && (!text || !*text || clang_Cursor_isAnonymous(c))) {
    /* nothing: its names are reached from the enclosing scope */
  } else if ((kind == CXCursor_StructDecl || kind == CXCursor_UnionDecl ||
              kind == CXCursor_ClassDecl || kind == CXCursor_EnumDecl) &&
             (clang_Cursor_isAnonymous(c) || !text || !*text || strchr(text, ' '))) {
    ok = kind == CXCursor_EnumDecl && depth > 0;
  } else {
    size_t n = strlen(out);
    snprintf(out + n, size - n, "%s%s", text, depth > 0 ? "::" : "");
  }
  clang_disposeString(name);
  return ok;
}

static const char* kind_word(CXCursor c)
{
  CXCursor parent = clang_getCursorSemanticParent(c);
  enum CXCursorKind pk = clang_getCursorKind(parent);
  int in_record = pk == CXCursor_StructDecl || pk == CXCursor_ClassDecl || pk == CXCursor_UnionDecl;
  switch (clang_getCursorKind(c)) {
  case CXCursor_FunctionDecl: return "function";
  case CXCursor_CXXMethod:
  case CXCursor_Constructor:
  case CXCursor_Destructor:
  case CXCursor_ConversionFunction: return "method";
  case CXCursor_VarDecl: return in_record ? "field" : "variable";
  case CXCursor_FieldDecl: return "field";
  case CXCursor_TypedefDecl: return "typedef";
  case CXCursor_StructDecl:
  case CXCursor_ClassDecl: return "record";
  case CXCursor_UnionDecl: return "union";
  case CXCursor_EnumDecl: return "enum";
  case CXCursor_Namespace:
  case CXCursor_NamespaceAlias: return "namespace";
  case CXCursor_ClassTemplate:
  case CXCursor_FunctionTemplate:
  case CXCursor_ClassTemplatePartialSpecialization: return "template";
  case CXCursor_EnumConstantDecl: return "enumerator";
  default: return NULL;
  }
}

static enum CXChildVisitResult visit(CXCursor c, CXCursor parent, CXClientData data)
{
  (void)parent;
  (void)data;
  const char* word = kind_word(c);
  enum CXCursorKind kind = clang_getCursorKind(c);
  /* extern "C" blocks (libclang 14 shows them as unexposed declarations). */
  if (kind == CXCursor_LinkageSpec || kind == CXCursor_UnexposedDecl)
    return CXChildVisit_Recurse;
  if (!word)
    return CXChildVisit_Continue;
  /* Explicit specialisations and the members of class templates defined
     outside them are kept by the analyser as text of their template. */
  if (!clang_Cursor_isNull(clang_getSpecializedCursorTemplate(c)))
    return CXChildVisit_Continue;
  if (clang_getCursorKind(clang_getCursorSemanticParent(c)) == CXCursor_ClassTemplate)
    return CXChildVisit_Continue;
  char name[4096] = "";
  int named = qualify(c, name, sizeof name, 0);
  size_t n = strlen(name);
  int anonymous_namespace = kind == CXCursor_Namespace && (n == 0 || name[n - 1] == ':');
  if (named && n && !anonymous_namespace && name[n - 1] != ':') {
    if (kind == CXCursor_FunctionDecl || kind == CXCursor_CXXMethod || kind == CXCursor_Constructor ||
        kind == CXCursor_Destructor || kind == CXCursor_ConversionFunction)
      printf("%s %s %d\n", word, name, clang_Cursor_getNumArguments(c));
    else if (kind == CXCursor_EnumConstantDecl)
      printf("%s %s %lld\n", word, name, clang_getEnumConstantDeclValue(c));
    else
      printf("%s %s\n", word, name);
  }
  /* The enumerators of an anonymous enumeration belong to the scope around it. */
  if (kind == CXCursor_EnumDecl)
    return CXChildVisit_Recurse;
  if (!named || !strcmp(word, "template") || !strcmp(word, "function") || !strcmp(word, "method"))
    return CXChildVisit_Continue;
  return CXChildVisit_Recurse;
}

int main(int argc, char** argv)
{
  if (argc < 2) {
    fprintf(stderr, "usage: cxxana_clang_dump file [clang arguments...]\n");
    return 2;
  }
  CXIndex index = clang_createIndex(0, 0);
  CXTranslationUnit unit = clang_parseTranslationUnit(
    index, argv[1], (const char* const*)(argv + 2), argc - 2, NULL, 0, CXTranslationUnit_None);
  if (!unit) {
    fprintf(stderr, "cxxana_clang_dump: %s cannot be parsed\n", argv[1]);
    return 1;
  }
  clang_visitChildren(clang_getTranslationUnitCursor(unit), visit, NULL);
  clang_disposeTranslationUnit(unit);
  clang_disposeIndex(index);
  return 0;
}

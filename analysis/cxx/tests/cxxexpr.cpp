// Development program of the expression analyser: analyses a header, then
// parses, types, evaluates and prints each expression given, or turns a
// value list into per-field values or an array selector expression.
//
//   cxxexpr [-I dir] [-D def] [-host] [-class C]
//           [-struct T | -array lo..hi[,lo..hi]... | -array-of V] header expression...
//
// One line per result, "<what><TAB><text>": kind, text, type, value (the
// evaluation), check (index messages), field <n>, selector (for the
// bounds given, or those of the array variable V); every message
// as "msg<TAB><code> <argument>". An expression "-" reads one per line from
// the standard input.
#include "analysis/cxx/cxxana.h"
#include "analysis/cxx/cxxexpr.h"
#include "analysis/cxx/cxxglobals.h"
#include "analysis/cxx/cxxtypetext.h"
#include "analysis/cxx/tests/dump_preprocess.h"
#include "foundation/messages.h"
#include "foundation/ribbon.h"

#include <QString>

#include <climits>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

void print_message(unsigned int, const char* code, const QString* argument, const char*, int)
{
  std::printf("msg\t%s %s\n", code, argument ? argument->toStdString().c_str() : "");
}

int usage()
{
  std::fprintf(stderr, "usage: cxxexpr [-I dir] [-D def] [-host] [-class C] "
                       "[-struct T | -array lo..hi[,lo..hi]... | -array-of V] header expression...\n");
  return 2;
}

std::string text_of(const CxxExprNode* t)
{
  std::string s;
  cxx_expr_to_text(t, s, "cxxexpr", 1, print_message);
  return s;
}

// Bounds "lo..hi" separated by commas, outermost first.
CxxDimBounds* parse_bounds(const std::string& spec)
{
  CxxDimBounds* first = nullptr;
  CxxDimBounds** tail = &first;
  size_t start = 0;
  while (start <= spec.size()) {
    size_t comma = spec.find(',', start);
    if (comma == std::string::npos)
      comma = spec.size();
    const std::string dim = spec.substr(start, comma - start);
    const size_t dots = dim.find("..");
    auto* b = new CxxDimBounds{};
    if (dots != std::string::npos) {
      b->low = cxx_parse_expression(dim.substr(0, dots).c_str(), nullptr, "cxxexpr", 1, print_message);
      b->high = cxx_parse_expression(dim.substr(dots + 2).c_str(), nullptr, "cxxexpr", 1, print_message);
    }
    *tail = b;
    tail = &b->next;
    start = comma + 1;
  }
  return first;
}

// The bounds 0..n-1 of each dimension of the array variable `name`.
CxxDimBounds* bounds_of(const char* name, CxxSymbolTable* table)
{
  CxxSymbolEntry* e = cxx_lookup_symbol(strid_get(name), table, nullptr);
  CxxTypeDesc* t = e && e->decl ? cxx_type_strip_names(e->decl->type) : nullptr;
  CxxDimBounds* first = nullptr;
  CxxDimBounds** tail = &first;
  for (; t && t->kind == CXX_ARRAY && t->data; t = cxx_type_strip_names(t->array_data()->element)) {
    auto* b = new CxxDimBounds{};
    CxxExprNode* dim = cxx_parse_expression(t->array_data()->dim_text, nullptr, "cxxexpr", 1,
                                            print_message);
    CxxExprNode* size = cxx_expr_evaluate(dim, nullptr, "cxxexpr", 1);
    if (size && size->kind == CXX_EXPR_INT) {
      int n = 0;
      pint_to_int(n, size->value);
      b->low = cxx_parse_expression("0", nullptr, "cxxexpr", 1, print_message);
      b->high = cxx_parse_expression(std::to_string(n - 1).c_str(), nullptr, "cxxexpr", 1,
                                     print_message);
    }
    cxx_expr_free(&dim);
    cxx_expr_free(&size);
    *tail = b;
    tail = &b->next;
  }
  if (!first)
    std::fprintf(stderr, "cxxexpr: %s is not an array variable\n", name);
  return first;
}

void free_bounds(CxxDimBounds* b)
{
  while (b) {
    CxxDimBounds* next = b->next;
    cxx_expr_free(&b->low);
    cxx_expr_free(&b->high);
    delete b;
    b = next;
  }
}

// The structure named T: a class, struct or union tag ("struct" or "union"
// before it is allowed), else a typedef name.
CxxTypeDesc* struct_type(std::string name, CxxSymbolTable* table)
{
  for (const char* key : {"struct ", "union ", "class "})
    if (name.rfind(key, 0) == 0)
      name = name.substr(std::strlen(key));
  const CxxScopeRef file_scope{0, nullptr};
  for (int kind : {CXX_CLASS, CXX_UNION})
    if (CxxSymbolEntry* e = cxx_lookup_tag(strid_get(name.c_str()), table, kind, &file_scope))
      if (e->decl && e->decl->type)
        return e->decl->type;
  CxxSymbolEntry* e = cxx_lookup_symbol(strid_get(name.c_str()), table, nullptr);
  return e && e->decl ? e->decl->type : nullptr;
}

void analyse(const char* expr, const char* cls, const char* struct_name, CxxDimBounds* bounds,
             CxxSymbolTable* table)
{
  std::printf("expr\t%s\n", expr);
  std::fflush(stdout);
  CxxExprNode* tree = cxx_parse_expression(expr, cls, "cxxexpr", 1, print_message);
  if (!tree) {
    std::printf("kind\tnone\n");
    return;
  }
  std::printf("kind\t%d\n", tree->kind);
  std::printf("text\t%s\n", text_of(tree).c_str());
  if (struct_name) {
    CxxTypeDesc* t = struct_type(struct_name, table);
    cxx_expr_struct_values(&tree, t ? cxx_type_strip_names(t) : nullptr, "cxxexpr", 1);
    for (int i = 0; tree && tree->kind == CXX_EXPR_LIST && i < tree->count; ++i)
      std::printf("field %d\t%s\n", i + 1, text_of(tree->elements[i]).c_str());
  } else if (bounds) {
    int depth = 1;
    cxx_expr_array_values(&tree, bounds, &depth, cls, "cxxexpr", 1);
    std::printf("selector\t%s\n", text_of(tree).c_str());
  } else {
    CxxTypeDesc* type = cxx_expression_type(tree, "cxxexpr", 1, cls, print_message);
    std::printf("type\t%s\n", type ? cxx_type_text(type).c_str() : "(none)");
    CxxExprNode* value = cxx_expr_evaluate(tree, cls, "cxxexpr", 1);
    std::printf("value\t%s\n", value ? text_of(value).c_str() : "(none)");
    cxx_expr_free(&value);
    cxx_expr_check_indexes(tree, cls, "cxxexpr", 1, print_message);
  }
  cxx_expr_free(&tree);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
  std::vector<std::string> dirs, defs;
  const char* header = nullptr;
  const char* cls = nullptr;
  const char* struct_name = nullptr;
  std::string array;
  const char* array_of = nullptr;
  bool host = false;
  std::vector<const char*> exprs;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    const bool more = i + 1 < argc;
    if (std::strncmp(a, "-I", 2) == 0 && (a[2] || more))
      dirs.push_back(a[2] ? a + 2 : argv[++i]);
    else if (std::strncmp(a, "-D", 2) == 0 && (a[2] || more))
      defs.push_back(a[2] ? a + 2 : argv[++i]);
    else if (!std::strcmp(a, "-host"))
      host = true;
    else if (!std::strcmp(a, "-class") && more)
      cls = argv[++i];
    else if (!std::strcmp(a, "-struct") && more)
      struct_name = argv[++i];
    else if (!std::strcmp(a, "-array") && more)
      array = argv[++i];
    else if (!std::strcmp(a, "-array-of") && more)
      array_of = argv[++i];
    else if (!header && a[0] != '-')
      header = a;
    else if (header)
      exprs.push_back(a);
    else
      return usage();
  }
  if (!header)
    return usage();
  if (host) {
    // The model of the machine running this program, for comparisons with its compiler.
    cxx_target.long_bits = static_cast<int>(sizeof(long) * CHAR_BIT);
    cxx_target.char_unsigned = static_cast<char>(-1) > 0 ? 1 : 0;
  }
  const std::string text = dump_preprocess(header, dirs, defs, nullptr, 0, "cxxexpr");
  static CxxSymbolTable table;
  cxx_symtab_reset(&table, header);
  cxx_analyse_text(text.c_str(), &table, "", header, 1, print_message, 0, 0);
  cxx_symtab_set_current(&table);
  CxxDimBounds* bounds = array_of      ? bounds_of(array_of, &table)
                       : array.empty() ? nullptr
                                       : parse_bounds(array);
  if (array_of && !bounds)
    return 2;
  for (const char* e : exprs) {
    if (std::strcmp(e, "-") != 0) {
      analyse(e, cls, struct_name, bounds, &table);
      continue;
    }
    std::string line;
    while (std::getline(std::cin, line))
      analyse(line.c_str(), cls, struct_name, bounds, &table);
  }
  free_bounds(bounds);
  std::fflush(stdout);
  err_finish();
}

// Composition of type words and declarators into one type.
#include "analysis/cxx/cerror.h"
#include "analysis/cxx/cxxglobals.h"
#include "analysis/cxx/cxxscope.h"
#include "analysis/cxx/cxxtypes.h"
#include "foundation/ribbon.h"

#include <QString>

#include <cstring>
#include <string>

namespace {

struct Where {
  const char* file;
  int line;
};

void say(const Where& w, unsigned severity, const char* code, const std::string& argument)
{
  const QString arg = QString::fromStdString(argument);
  cxx_emit_message(severity, code, &arg, w.file ? w.file : "", w.line);
}

CxxTypeDesc* internal_error(const Where& w, CxxTypeDesc* a, CxxTypeDesc* b)
{
  cxx_defer_push(a, 0);
  cxx_defer_push(b, 0);
  say(w, 0, "ERRINTERN", "CPP_compose_type");
  return nullptr;
}

CxxTypeDesc* construct(const Where& w, CxxTypeDesc* a, CxxTypeDesc* b, const std::string& arg = {})
{
  cxx_defer_push(a, 0);
  cxx_defer_push(b, 0);
  say(w, 3, "CONSTRUCT", arg);
  return nullptr;
}

bool contains(const char* text, const char* word)
{
  return text && std::strstr(text, word);
}

int count_of(const std::string& text, const char* word)
{
  int n = 0;
  for (size_t p = text.find(word); p != std::string::npos; p = text.find(word, p + 1))
    ++n;
  return n;
}

// Merges two integral words. The size follows the whole merged name, so
// that "unsigned long int" has the size of long and "long long" its own.
CxxTypeDesc* merge_integral(const Where& w, CxxTypeDesc* a, CxxTypeDesc* b)
{
  const char* A = a->data ? a->int_data()->name : "";
  const char* B = b->data ? b->int_data()->name : "";
  if (!A)
    A = "";
  if (!B)
    B = "";
  const std::string both = std::string(A) + " " + B;
  if ((contains(A, "unsigned") && contains(B, "signed")) ||
      (contains(A, "signed") && contains(B, "unsigned")) ||
      (contains(A, "short") && contains(B, "long")) || (contains(A, "long") && contains(B, "short")))
    return construct(w, a, b, both);
  if (!contains(A, "unsigned") && !contains(A, "signed") && !contains(A, "long") &&
      !contains(A, "short"))
    return construct(w, a, b, both);
  cxx_defer_push(a, 0);
  cxx_defer_push(b, 0);
  const bool is_char = contains(both.c_str(), "char");
  int bits;
  if (is_char)
    bits = cxx_target.char_bits;
  else if (count_of(both, "long") >= 2)
    bits = cxx_target.long_long_bits;
  else if (contains(both.c_str(), "long"))
    bits = cxx_target.long_bits;
  else if (contains(both.c_str(), "short"))
    bits = cxx_target.short_bits;
  else if (contains(both.c_str(), "bool"))
    bits = cxx_target.char_bits;
  else
    bits = cxx_target.int_bits;
  const bool is_unsigned = contains(both.c_str(), "unsigned");
  const int32_t size = is_unsigned ? bits : -bits;
  const int32_t char_flag = contains(A, "unsigned") || contains(A, "signed")
                              ? (b->data ? b->int_data()->is_char : 0)
                              : (is_char ? 1 : 0);
  CxxTypeDesc* r = cxx_type_new(CXX_INTEGRAL, cxx_int_type_data_new(both.c_str(), size, char_flag),
                                b->scope_kind, b->scope);
  return r;
}

void move_chains(const Where& w, CxxTypeDesc* r, CxxTypeDesc* a, CxxTypeDesc* b)
{
  CxxTypeDesc* an = a->next_word;
  CxxTypeDesc* bn = b->next_word;
  a->next_word = nullptr;
  b->next_word = nullptr;
  r->next_word = CPP_compose_type(an, bn, w.file, w.line);
}

bool is_plain_word(int kind)
{
  return kind == CXX_ENUM || kind == CXX_UNION || kind == CXX_TYPEDEF || kind == CXX_VOID ||
         kind == CXX_CLASS || kind == CXX_TEMPLATE;
}

}  // namespace

CxxTypeDesc* CPP_compose_type(CxxTypeDesc* a, CxxTypeDesc* b, const char* file, int line)
{
  if (!a)
    return b;
  if (!b)
    return a;
  const Where w{file, line};
  if (b->kind == CXX_QUALIFIER && b->data)
    b->qualifier_data()->postfix = 1;
  const int ak = a->kind;
  switch (b->kind) {
  case CXX_KIND_UNUSED:
  case CXX_TEMPLATE_INSTANCE: return nullptr;
  case CXX_ELLIPSIS: return internal_error(w, a, b);
  default: break;
  }
  if (ak == CXX_TEMPLATE_INSTANCE || ak == CXX_KIND_UNUSED)
    return internal_error(w, a, b);

  switch (b->kind) {
  case CXX_INTEGRAL:
  case CXX_FLOATING:
  case CXX_ENUM:
  case CXX_UNION:
  case CXX_TYPEDEF:
  case CXX_VOID:
  case CXX_CLASS:
  case CXX_TEMPLATE:
    if (ak == CXX_POINTER && a->data) {
      a->pointer_data()->target = CPP_compose_type(b, a->pointer_data()->target, file, line);
      return a;
    }
    if (ak == CXX_QUALIFIER && a->data) {
      a->qualifier_data()->target = CPP_compose_type(a->qualifier_data()->target, b, file, line);
      return a;
    }
    if (b->kind == CXX_INTEGRAL && ak == CXX_INTEGRAL) {
      CxxTypeDesc* r = merge_integral(w, a, b);
      if (r)
        move_chains(w, r, a, b);
      return r;
    }
    if (b->kind == CXX_FLOATING && ak == CXX_INTEGRAL) {
      const char* A = a->data ? a->int_data()->name : nullptr;
      if (!contains(A, "long"))
        return construct(w, a, b);
      cxx_defer_push(a, 0);
      cxx_defer_push(b, 0);
      const std::string name =
        std::string(A) + " " + (b->data && b->float_data()->name ? b->float_data()->name : "");
      CxxTypeDesc* r = cxx_type_new(CXX_FLOATING, cxx_float_type_data_new(name.c_str()),
                                    b->scope_kind, b->scope);
      move_chains(w, r, a, b);
      return r;
    }
    if (b->kind == CXX_INTEGRAL || b->kind == CXX_FLOATING)
      return construct(w, a, b);
    if (is_plain_word(b->kind))
      return a == b ? a : construct(w, a, b);
    return nullptr;
  default: break;
  }

  // Declarator kinds.
  if (ak == CXX_ELLIPSIS)
    return internal_error(w, a, b);
  switch (b->kind) {
  case CXX_POINTER:
    if (!b->data)
      return b;
    if (ak == CXX_REFERENCE && a->data) {
      a->ref_data()->target = CPP_compose_type(a->ref_data()->target, b, file, line);
      return a;
    }
    b->pointer_data()->target = CPP_compose_type(a, b->pointer_data()->target, file, line);
    return b;
  case CXX_ARRAY:
    if (!b->data)
      return b;
    if (ak == CXX_ARRAY && a->data) {
      a->array_data()->element = CPP_compose_type(a->array_data()->element, b, file, line);
      return a;
    }
    b->array_data()->element = CPP_compose_type(a, b->array_data()->element, file, line);
    return b;
  case CXX_REFERENCE:
    if (!b->data)
      return b;
    if (ak == CXX_REFERENCE && a->data) {
      a->ref_data()->target = CPP_compose_type(a->ref_data()->target, b, file, line);
      return a;
    }
    b->ref_data()->target = CPP_compose_type(a, b->ref_data()->target, file, line);
    return b;
  case CXX_FUNCTION:
    if (!b->data)
      return b;
    b->function_data()->return_type =
      CPP_compose_type(a, b->function_data()->return_type, file, line);
    return b;
  case CXX_QUALIFIER: {
    if (!b->data)
      return b;
    CxxQualifierData* q = b->qualifier_data();
    if (ak == CXX_FUNCTION) {
      q->target = a->data ? CPP_compose_type(a->function_data()->return_type, q->target, file, line)
                          : nullptr;
      return b;
    }
    if (ak == CXX_QUALIFIER && a->data) {
      bool direction = false;
      for (int i = 0; i < 8 && q->word; ++i)
        direction = direction || std::strcmp(q->word, cxx_direction_words[i]) == 0;
      if (!direction && !q->target && !a->qualifier_data()->target) {
        a->next_word = b;
        return a;
      }
      q->target = CPP_compose_type(a, q->target, file, line);
      return b;
    }
    if (ak == CXX_REFERENCE) {
      CxxTypeDesc* r = CPP_compose_type(a, q->target, file, line);
      if (r) {
        q->target = nullptr;
        r->next_word = CPP_compose_type(r->next_word, b, file, line);
      }
      return r;
    }
    q->target = CPP_compose_type(a, q->target, file, line);
    return b;
  }
  default: return internal_error(w, a, b);
  }
}

// Composition of declaration words: basic type words combined, base types
// placed into declarators, qualifiers placed before or after their type.
#include <string>

#include "analysis/c/cana_internal.h"
#include "analysis/c/cana_types.h"

namespace {

const char* kComposeWhere = "C_compose_type";

// The words of an integral type name, counted.
struct WordSet {
  int longs = 0, shorts = 0, ints = 0, chars = 0, signeds = 0, unsigneds = 0, others = 0;
  void add(const char* name) {
    std::string s = name ? name : "";
    size_t i = 0;
    while (i < s.size()) {
      size_t j = s.find(' ', i);
      if (j == std::string::npos) j = s.size();
      std::string w = s.substr(i, j - i);
      if (w == "long") longs++;
      else if (w == "short") shorts++;
      else if (w == "int") ints++;
      else if (w == "char") chars++;
      else if (w == "signed") signeds++;
      else if (w == "unsigned") unsigneds++;
      else if (!w.empty()) others++;
      i = j + 1;
    }
  }
  // The combinations C accepts (a repeated signed or unsigned is tolerated).
  bool valid() const {
    if (others || longs > 2 || shorts > 1 || ints > 1 || chars > 1) return false;
    if (signeds && unsigneds) return false;
    if (shorts && longs) return false;
    if (chars && (shorts || longs || ints)) return false;
    return true;
  }
};

CanaTypeDesc* refuse(CanaTypeDesc* first, CanaTypeDesc* second, const std::string& argument, const char* file,
                     int line) {
  cana_emit(3, "CONSTRUCT", argument, file, line);
  cana_discard(first);
  cana_discard(second);
  return nullptr;
}

CanaTypeDesc* internal(CanaTypeDesc* first, CanaTypeDesc* second, const char* file, int line) {
  cana_emit_message(0, "ERRINTERN", kComposeWhere, file, line);
  cana_discard(first);
  cana_discard(second);
  return nullptr;
}


// The result of combining two words: what followed either of them follows
// the result; the two words themselves go.
CanaTypeDesc* combined(CanaTypeDesc* result, CanaTypeDesc* first, CanaTypeDesc* second, const char* file, int line) {
  CanaTypeDesc* n1 = first->next;
  CanaTypeDesc* n2 = second->next;
  first->next = nullptr;
  second->next = nullptr;
  result->next = cana_compose_type(n1, n2, file, line);
  cana_discard(first);
  cana_discard(second);
  return result;
}

// Two integral words make one integral type; its size and signedness come
// from the whole set of words, so the order they are written in is free.
CanaTypeDesc* combine_words(CanaTypeDesc* first, CanaTypeDesc* second, const char* file, int line) {
  const char* f = first->intData()->name;
  const char* s = second->intData()->name;
  std::string joined = std::string(f ? f : "") + " " + (s ? s : "");
  WordSet words;
  words.add(f);
  words.add(s);
  if (!words.valid()) return refuse(first, second, joined, file, line);
  const CanaSettings& cfg = cana_settings();
  int size;
  int charFlag = 0;
  if (words.chars) {
    size = cfg.charSize;
    charFlag = 1;
  } else if (words.shorts) {
    size = cfg.shortSize;
  } else if (words.longs == 2) {
    size = 64;
  } else if (words.longs == 1) {
    size = cfg.longSize;
  } else {
    size = cfg.intSize;
  }
  bool isUnsigned = words.unsigneds || (words.chars && !words.signeds && cfg.charUnsigned);
  CanaTypeDesc* t = cana_type_new(CANA_INTEGRAL, cana_int_data_new(cana_intern(joined), isUnsigned ? size : -size, charFlag));
  return combined(t, first, second, file, line);
}

// "long" before "double", or "double" before "long".
CanaTypeDesc* long_double(CanaTypeDesc* first, CanaTypeDesc* second, const char* name, const char* file, int line) {
  CanaTypeDesc* t = cana_type_new(CANA_FLOATING, cana_float_data_new(cana_intern(name)));
  return combined(t, first, second, file, line);
}

bool named(const char* text, const char* word) {
  return text && std::string(text) == word;
}

CanaTypeDesc* into_qualifier(CanaTypeDesc* first, CanaTypeDesc* second, const char* file, int line) {
  CanaQualifier* q = first->qualifier();
  q->qualified = cana_compose_type(q->qualified, second, file, line);
  return first;
}

CanaTypeDesc* second_is_qualifier(CanaTypeDesc* first, CanaTypeDesc* second, const char* file, int line) {
  CanaQualifier* q = second->qualifier();
  q->placement = 1;
  switch (first->kind) {
    case CANA_INTEGRAL:
    case CANA_FLOATING:
    case CANA_POINTER:
    case CANA_ARRAY:
    case CANA_VOID: {
      CanaTypeDesc* inner = q->qualified;
      q->qualified = nullptr;
      CanaTypeDesc* r = cana_compose_type(first, inner, file, line);
      if (!r) {
        cana_discard(second);
        return nullptr;
      }
      r->next = cana_compose_type(r->next, second, file, line);
      return r;
    }
    case CANA_STRUCT:
    case CANA_ENUM:
    case CANA_UNION:
    case CANA_TYPEDEF:
      q->qualified = cana_compose_type(first, q->qualified, file, line);
      return second;
    case CANA_FUNCTION: {
      CanaTypeDesc* ret = nullptr;
      if (first->functionData()) {
        ret = first->functionData()->ret;
        first->functionData()->ret = nullptr;
      }
      q->qualified = ret ? cana_compose_type(ret, q->qualified, file, line) : nullptr;
      cana_discard(first);
      return second;
    }
    case CANA_QUALIFIER: {
      CanaQualifier* fq = first->qualifier();
      if (!fq->qualified) {
        q->word = cana_intern(std::string(fq->word ? fq->word : "") + " " + (q->word ? q->word : ""));
        cana_discard(first);
        return second;
      }
      fq->qualified = cana_compose_type(fq->qualified, second, file, line);
      CanaTypeDesc* r = fq->qualified;
      if (r && r->kind == CANA_QUALIFIER) {
        CanaQualifier* rq = r->qualifier();
        rq->word = cana_intern(std::string(fq->word ? fq->word : "") + " " + (rq->word ? rq->word : ""));
        fq->qualified = nullptr;
        cana_discard(first);
        return r;
      }
      return first;
    }
    default:
      return internal(first, second, file, line);
  }
}

}  // namespace

CanaTypeDesc* cana_compose_type(CanaTypeDesc* first, CanaTypeDesc* second, const char* file, int line) {
  if (!first) return second;
  if (!second) return first;
  if (second->kind < 0 || second->kind > CANA_QUALIFIER || first->kind < 0 || first->kind > CANA_QUALIFIER)
    return internal(first, second, file, line);
  switch (second->kind) {
    case CANA_INTEGRAL:
      if (first->kind == CANA_INTEGRAL) return combine_words(first, second, file, line);
      if (first->kind == CANA_QUALIFIER) return into_qualifier(first, second, file, line);
      if (first->kind == CANA_FLOATING && named(first->floatData()->name, "double") &&
          named(second->intData()->name, "long"))
        return long_double(first, second, "double long", file, line);
      return refuse(first, second, "", file, line);
    case CANA_FLOATING:
      if (first->kind == CANA_INTEGRAL) {
        if (named(first->intData()->name, "long") && named(second->floatData()->name, "double"))
          return long_double(first, second, "long double", file, line);
        return refuse(first, second, "", file, line);
      }
      if (first->kind == CANA_QUALIFIER) return into_qualifier(first, second, file, line);
      return refuse(first, second, "", file, line);
    case CANA_STRUCT:
    case CANA_UNION:
    case CANA_ENUM:
    case CANA_VOID:
      if (first->kind == CANA_QUALIFIER) return into_qualifier(first, second, file, line);
      return refuse(first, second, "", file, line);
    case CANA_POINTER: {
      if (first->kind == CANA_ELLIPSIS) return internal(first, second, file, line);
      CanaPointerBox* box = second->box();
      box->pointee = cana_compose_type(first, box->pointee, file, line);
      return second;
    }
    case CANA_ARRAY: {
      if (first->kind == CANA_ELLIPSIS) return internal(first, second, file, line);
      if (first->kind == CANA_POINTER) {
        CanaTypeDesc* p = first;
        while (p->box() && p->box()->pointee && p->box()->pointee->kind == CANA_POINTER) p = p->box()->pointee;
        CanaTypeDesc* a = p->box() ? p->box()->pointee : nullptr;
        if (a && a->kind == CANA_ARRAY) {
          a->arrayData()->element = cana_compose_type(a->arrayData()->element, second, file, line);
          return first;
        }
      } else if (first->kind == CANA_ARRAY) {
        first->arrayData()->element = cana_compose_type(first->arrayData()->element, second, file, line);
        return first;
      }
      second->arrayData()->element = cana_compose_type(first, second->arrayData()->element, file, line);
      return second;
    }
    case CANA_TYPEDEF:
      if (first->kind == CANA_QUALIFIER) return into_qualifier(first, second, file, line);
      cana_discard(first);
      cana_discard(second);
      return nullptr;
    case CANA_FUNCTION: {
      if (first->kind == CANA_ELLIPSIS) return internal(first, second, file, line);
      CanaFunctionData* fd = second->functionData();
      fd->ret = cana_compose_type(first, fd->ret, file, line);
      return second;
    }
    case CANA_ELLIPSIS:
      cana_emit_message(3, "CONSTRUCT", kComposeWhere, file, line);
      cana_discard(first);
      cana_discard(second);
      return nullptr;
    case CANA_QUALIFIER:
      return second_is_qualifier(first, second, file, line);
  }
  return internal(first, second, file, line);
}

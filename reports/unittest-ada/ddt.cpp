// Actions of the test-data description grammar: the type and variant
// tables, number conversion and the checks that keep every number the file
// gives inside the tables its header sizes.
#include "reports/unittest-ada/ddt_parse.h"

#include "reports/unittest-ada/ddt_grammar.hh"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace postproada {

void ddt_scan_text(DdtParse& p, const std::string& text, void (*run)(DdtParse&));

namespace {

std::string text_of(const DdtNode* node) { return node ? fe_name_text(node->value) : ""; }

bool bad_table(DdtParse& p, const std::string& what) {
  ddt_fail(p, "STXERRTDC", what);
  return false;
}

// Integer and real values of a range bound: digits before a "." build the
// integer, all digits the mantissa; "E" or "e" starts the exponent.
void convert_number(DdtNode* node) {
  const std::string text = text_of(node);
  bool negative = false, in_exponent = false, exponent_negative = false, fraction = false;
  long long exponent = 0, fraction_digits = 0;
  long double integer = 0, mantissa = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      const int digit = c - '0';
      if (in_exponent) {
        if (exponent < 100000) exponent = exponent * 10 + digit;
        continue;
      }
      if (fraction) ++fraction_digits;
      else integer = integer * 10 + digit;
      mantissa = mantissa * 10 + digit;
    } else if (c == 'E' || c == 'e') {
      in_exponent = true;
      exponent = 0;
      exponent_negative = false;
    } else if (c == '-') {
      if (in_exponent) exponent_negative = true;
      else negative = true;
    } else if (c == '.') {
      fraction = true;
      fraction_digits = 0;
    }
  }
  const long long signed_exponent = exponent_negative ? -exponent : exponent;
  // A zero stays zero whatever its exponent (zero times an overflowing
  // power would be no number at all).
  if (fraction) {
    long double v =
        mantissa == 0 ? 0.0L : mantissa * std::pow(10.0L, static_cast<long double>(signed_exponent - fraction_digits));
    node->kind = DDT_REAL_VALUE;
    node->pfloat = static_cast<double>(negative ? -v : v);
    return;
  }
  long double v =
      integer == 0 ? 0.0L : integer * std::pow(10.0L, static_cast<long double>(signed_exponent < 0 ? 0 : signed_exponent));
  if (negative) v = -v;
  node->kind = DDT_INTEGER_VALUE;
  // Values outside 64 bits are kept at the nearest end.
  if (v >= 9223372036854775807.0L) node->pint = LLONG_MAX;
  else if (v <= -9223372036854775808.0L) node->pint = LLONG_MIN;
  else node->pint = static_cast<long long>(v);
}

void parse_all(DdtParse& p) {
  const int status = ddt_parse(p);
  if (status != 0 && !p.error) ddt_fail(p, "ERRINTFCT", "memory overflow");
}

}  // namespace

int ddt_leading_integer(const DdtNode* node) {
  const std::string text = text_of(node);
  errno = 0;
  const long v = std::strtol(text.c_str(), nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

void ddt_fail(DdtParse& p, const char* code, std::string argument) {
  if (!p.error) p.error = DdtError{code, std::move(argument)};
}

void ddt_syntax_error(DdtParse& p) {
  // A scanner failure has already said what went wrong.
  ddt_fail(p, "LEXERRTDC", (p.any_token ? p.last_token : std::string()) + " : " + std::to_string(p.line));
}

DdtNode* ddt_new(DdtParse& p, DdtKind kind) {
  DdtNode& node = p.d->pool.emplace_back();
  node.kind = kind;
  return &node;
}

DdtNode* ddt_token(DdtParse& p, const char* text, std::size_t length) {
  DdtNode* node = ddt_new(p, DDT_TOKEN);
  p.last_token.assign(text, length);
  p.any_token = true;
  node->value = fe_name_intern(p.last_token);
  return node;
}

DdtNode* ddt_append(DdtNode* list, DdtNode* node) {
  if (!list) return node;
  DdtNode* last = list;
  while (last->next) last = last->next;
  last->next = node;
  return list;
}

bool ddt_header(DdtParse& p, DdtNode* key, DdtNode* types, DdtNode* variants) {
  if (!p.signature || key->value != p.signature)
    return bad_table(p, "DDT file doesn't match with tdc file");
  const int type_count = ddt_leading_integer(types);
  const int variant_count = ddt_leading_integer(variants);
  if (type_count < 0 || variant_count < 0)
    return bad_table(p, "negative table size in the DDT header");
  // The tables grow as entries are defined: a header count costs nothing.
  p.d->type_count = type_count;
  p.d->variant_count = variant_count;
  return true;
}

void ddt_set_result_key(DdtParse& p, DdtNode* key) { p.d->result_key = key->value; }

bool ddt_check_type_number(DdtParse& p, int number) {
  if (number >= 0 && number < p.d->type_count) return true;
  return bad_table(p, "type number " + std::to_string(number) + " outside the DDT type table (" +
                          std::to_string(p.d->type_count) + " entries)");
}

bool ddt_define_type(DdtParse& p, DdtNode* number, DdtNode* name, DdtNode* definition) {
  const int n = ddt_leading_integer(number);
  if (!ddt_check_type_number(p, n)) return false;
  definition->value = name ? name->value : fe_name_intern("");
  p.d->types[n] = definition;
  return true;
}

bool ddt_define_variant(DdtParse& p, DdtNode* number, DdtNode* list) {
  const long k = -static_cast<long>(ddt_leading_integer(number));
  if (k < 0 || k >= p.d->variant_count)
    return bad_table(p, "variant number " + text_of(number) + " outside the DDT variant table (" +
                            std::to_string(p.d->variant_count) + " entries)");
  p.d->variants[static_cast<int>(k)] = list;
  return true;
}

DdtNode* ddt_make_kind(DdtNode* node, DdtKind kind) {
  node->kind = kind;
  return node;
}

DdtNode* ddt_make_private(DdtParse& p) {
  DdtNode* node = ddt_new(p, DDT_PRIVATE);
  node->value = fe_name_intern("PRIVATE");
  return node;
}

DdtNode* ddt_make_access(DdtParse& p, DdtNode* number) {
  const int n = ddt_leading_integer(number);
  if (!ddt_check_type_number(p, n)) return nullptr;
  number->kind = DDT_ACCESS;
  number->designated = n;
  return number;
}

DdtNode* ddt_make_derived(DdtParse& p, DdtNode* number) {
  const int n = ddt_leading_integer(number);
  if (!ddt_check_type_number(p, n)) return nullptr;
  number->kind = DDT_DERIVED;
  number->parent = n;
  return number;
}

DdtNode* ddt_make_integer(DdtParse&, DdtNode* keyword, DdtNode* low, DdtNode* high) {
  keyword->kind = DDT_INTEGER;
  if (low && high) {
    convert_number(low);
    convert_number(high);
    keyword->range = low;
  }
  return keyword;
}

DdtNode* ddt_make_enumeration(DdtParse& p, DdtNode* first, DdtNode* last, DdtNode* literals) {
  first->kind = DDT_ENUMERATION;
  first->first = ddt_leading_integer(first);
  first->last = ddt_leading_integer(last);
  for (DdtNode* l = literals; l; l = l->next) first->literals.push_back(l->value);
  const long long positions = static_cast<long long>(first->last) - first->first + 1;
  if (positions < 0 || static_cast<long long>(first->literals.size()) != positions) {
    bad_table(p, "enumeration of positions " + std::to_string(first->first) + " to " +
                     std::to_string(first->last) + " lists " + std::to_string(first->literals.size()) +
                     " literals");
    return nullptr;
  }
  return first;
}

DdtNode* ddt_make_record(DdtNode* keyword, DdtNode* tagged, DdtNode* elements) {
  keyword->kind = DDT_RECORD;
  keyword->tagged_element = tagged;
  keyword->components = elements;
  return keyword;
}

DdtNode* ddt_make_array(DdtParse& p, DdtNode* indexes, DdtNode* element) {
  for (DdtNode* i = indexes; i; i = i->next) {
    const int n = ddt_leading_integer(i);
    if (!ddt_check_type_number(p, n)) return nullptr;
    element->index_types.push_back(n);
  }
  const int e = ddt_leading_integer(element);
  if (!ddt_check_type_number(p, e)) return nullptr;
  element->kind = DDT_ARRAY;
  element->element_type = e;
  element->dimensions = static_cast<int>(element->index_types.size());
  if (element->dimensions > p.d->max_dimensions) p.d->max_dimensions = element->dimensions;
  return element;
}

DdtNode* ddt_make_component(DdtParse& p, DdtNode* number, DdtNode* name) {
  const int n = ddt_leading_integer(number);
  if (!ddt_check_type_number(p, n)) return nullptr;
  name->kind = DDT_COMPONENT;
  name->component_type = n;
  return name;
}

DdtNode* ddt_flag(DdtParse& p, DdtNode* number) {
  DdtNode* node = ddt_choice_number(number);
  if (node->kind != DDT_CHOICE_VALUE) {
    bad_table(p, "component flag " + text_of(number) + " is no whole number");
    return nullptr;
  }
  // 0 absent, positive present, -k: described by variant k.
  const long k = node->number > 0 ? 1 : -static_cast<long>(node->number);
  if (node->number < 0 && k >= p.d->variant_count) {
    bad_table(p, "component flag " + text_of(number) + " outside the DDT variant table (" +
                     std::to_string(p.d->variant_count) + " entries)");
    return nullptr;
  }
  node->number = static_cast<int>(k);
  return node;
}

DdtNode* ddt_association(DdtParse& p, DdtNode* choices, DdtNode* target, DdtNode* nested) {
  DdtNode* node = ddt_new(p, DDT_RANGE);
  node->choices = choices;
  node->nested = nested;
  if (target) node->low = node->high = ddt_leading_integer(target);
  return node;
}

DdtNode* ddt_choice_ident(DdtParse& p, DdtNode* ident) {
  if (text_of(ident) != "o") ++p.d->unknown_choices;
  ident->kind = DDT_RANGE;
  ident->others = 1;
  return ident;
}

DdtNode* ddt_choice_number(DdtNode* number) {
  const std::string text = text_of(number);
  const int n = ddt_leading_integer(number);
  const std::size_t dot = text.find('.');
  if (dot == std::string::npos) {
    number->kind = DDT_CHOICE_VALUE;
    number->number = n;
    return number;
  }
  number->kind = DDT_RANGE;
  number->low = n;
  const long high = std::strtol(text.c_str() + dot + 1, nullptr, 10);
  number->high = high > INT_MAX ? INT_MAX : high < INT_MIN ? INT_MIN : static_cast<int>(high);
  return number;
}

DdtNode* ddt_choice_range(DdtNode* low, DdtNode* high) {
  low->kind = DDT_RANGE;
  low->low = ddt_leading_integer(low);
  low->high = ddt_leading_integer(high);
  return low;
}

std::optional<DdtError> ddt_read_text(const std::string& text, fe_name* signature, DdtDescription& out) {
  DdtParse p;
  p.d = &out;
  p.signature = signature;
  ddt_scan_text(p, text, parse_all);
  return p.error;
}

const DdtNode* ddt_type(const DdtDescription& d, int number) {
  auto found = d.types.find(number);
  return found == d.types.end() ? nullptr : found->second;
}

const DdtNode* ddt_variant(const DdtDescription& d, int number) {
  auto found = d.variants.find(number);
  return found == d.variants.end() ? nullptr : found->second;
}

const char* ddt_kind_name(DdtKind kind) {
  switch (kind) {
    case DDT_INTEGER: return "INTEGER";
    case DDT_FLOAT: return "FLOAT";
    case DDT_BOOLEAN: return "BOOLEAN";
    case DDT_CHARACTER: return "CHARACTER";
    case DDT_STRING: return "STRING";
    case DDT_ACCESS: return "ACCESS";
    case DDT_MODULAR: return "MODULAR";
    case DDT_PRIVATE: return "PRIVATE";
    case DDT_ENUMERATION: return "ENUMERATION";
    case DDT_DERIVED: return "DERIVED";
    case DDT_RECORD: return "RECORD";
    case DDT_ARRAY: return "ARRAY";
    case DDT_FREED: return "FREED";
    case DDT_CHOICE_VALUE: return "CHOICE";
    case DDT_INTEGER_VALUE: return "INTEGER_VALUE";
    case DDT_REAL_VALUE: return "REAL_VALUE";
    case DDT_OPTIONAL: return "OPT";
    case DDT_COMPONENT: return "COMPONENT";
    case DDT_RANGE: return "RANGE";
    case DDT_TOKEN: return "TOKEN";
  }
  return "?";
}

namespace {

std::string dump_value(const DdtNode* v) {
  if (!v) return "?";
  if (v->kind == DDT_INTEGER_VALUE) return std::to_string(v->pint);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%g", v->pfloat);
  return buffer;
}

std::string dump_choices(const DdtNode* list) {
  std::string out;
  for (const DdtNode* c = list; c; c = c->next) {
    if (!out.empty()) out += "|";
    if (c->kind == DDT_CHOICE_VALUE) out += std::to_string(c->number);
    else if (c->others) out += "others";
    else out += std::to_string(c->low) + ".." + std::to_string(c->high);
  }
  return out;
}

std::string dump_associations(const DdtNode* list) {
  std::string out = "(";
  for (const DdtNode* a = list; a; a = a->next) {
    if (a != list) out += ", ";
    out += dump_choices(a->choices);
    out += a->nested ? " " + dump_associations(a->nested) : " => " + std::to_string(a->low);
  }
  return out + ")";
}

}  // namespace

std::string ddt_dump(const DdtDescription& d) {
  std::string out = "types " + std::to_string(d.type_count) + " variants " + std::to_string(d.variant_count) +
                    " dimensions " + std::to_string(d.max_dimensions) + " key " +
                    (d.result_key ? fe_name_text(d.result_key) : "-") + "\n";
  for (const auto& [i, t] : d.types) {
    out += "T" + std::to_string(i) + " " + fe_name_text(t->value) + " " + ddt_kind_name(t->kind);
    switch (t->kind) {
      case DDT_INTEGER:
        if (t->range) out += " " + dump_value(t->range) + ".." + dump_value(t->range->next);
        break;
      case DDT_ACCESS: out += " " + std::to_string(t->designated); break;
      case DDT_DERIVED: out += " " + std::to_string(t->parent); break;
      case DDT_ENUMERATION:
        out += " " + std::to_string(t->first) + ".." + std::to_string(t->last);
        for (fe_name* l : t->literals) out += std::string(" ") + fe_name_text(l);
        break;
      case DDT_ARRAY:
        out += " (";
        for (std::size_t k = 0; k < t->index_types.size(); ++k) out += (k ? "," : "") + std::to_string(t->index_types[k]);
        out += ") of " + std::to_string(t->element_type);
        break;
      case DDT_RECORD:
        if (t->tagged_element) out += " tagged";
        for (const DdtNode* e = t->tagged_element ? t->tagged_element : t->components; e;
             e = e == t->tagged_element ? t->components : e->next) {
          if (e->kind == DDT_OPTIONAL) out += " OPT";
          else out += " " + std::to_string(e->component_type) + ":" + fe_name_text(e->value);
        }
        break;
      default: break;
    }
    out += "\n";
  }
  for (const auto& [k, v] : d.variants) {
    out += "V" + std::to_string(k);
    if (v->kind == DDT_CHOICE_VALUE) {
      for (const DdtNode* f = v; f; f = f->next) out += " " + std::to_string(f->number);
    } else {
      out += " " + dump_associations(v);
    }
    out += "\n";
  }
  return out;
}

}  // namespace postproada

// The actions of the object-file grammar: tokens of the XML scanner turned
// into the grammar's terminals, attribute values into nodes, and elements
// merged into the link model and the finding table.
#include "review/xobread.h"

#include "review/console.h"
#include "review/linkout.h"
#include "review/rules.h"
#include "review/xob_parse.hh"

#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

// Own file and type numbers the reader accepts; others are syntax errors.
constexpr long long kNumberLimit = 1000000;
constexpr long long kLowestBaseCode = -99;

int element_token(int element, bool start) {
  static const int starts[] = {STAGDECL, STAGDEF, STAGENU, STAGFIELD, STAGFIL, STAGFCT, STAGJUS,
                               STAGOBJ, STAGPOS, STAGREF, STAGSRC, STAGTRAP, STAGTYP, STAGXOB};
  static const int ends[] = {ZTAGDECL, ZTAGDEF, ZTAGENU, ZTAGFIELD, ZTAGFIL, ZTAGFCT, ZTAGJUS,
                             ZTAGOBJ, ZTAGPOS, ZTAGREF, ZTAGSRC, ZTAGTRAP, ZTAGTYP, ZTAGXOB};
  if (element < 0 || element >= int(std::size(starts))) return start ? STAG : ZTAG;
  return start ? starts[element] : ends[element];
}

int attribute_token(int attribute) {
  static const int tokens[] = {AALL, AOLDNUM, ACLE, ACOMMAND, ACOMMENT, ADATE, AENUM, FILENAME,
                               AFILENUM, FULLDEF, FULLNAME, AINDIR, ALEVEL, ALINE, OMODE,
                               ONAME, ANBLINE, TRAPPARAM, AROW, ASCOPE, ASTORAGE, ASTRUCT,
                               ASYSINCLUDE, ANEWNUM};
  if (attribute < 0 || attribute >= int(std::size(tokens))) return IDNT;
  return tokens[attribute];
}

long long number_of(const XobNode* n) { return n ? n->number : 0; }
NameEntry* name_of(const XobNode* n) { return n ? n->name : nullptr; }
int clamp_int(long long v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : int(v); }

// A file or type number of the object file: false (a syntax error printed)
// when it lies outside what any object file numbers.
bool own_number_ok(XobParse& p, const XobNode* n, long long lowest) {
  if (!n || (n->number >= lowest && n->number < kNumberLimit)) return true;
  xob_syntax_error(p);
  return false;
}

// Restores the run-wide reading state after an object file, read to its
// end or abandoned.
void end_of_object_file() {
  LinkModel& m = link_model();
  m.context.clear();
  m.source_stack.clear();
  m.inside_system = false;
  m.current_function = nullptr;
}

// Parses what the scanner reads; `name` stands for the file in messages.
XobReadStatus parse(XmlScanner& scanner, const std::string& name, ReportWriter* report) {
  XobParse p;
  p.scanner = &scanner;
  p.file = name;
  p.report = report;
  link_maps_clear();
  const char* level = std::getenv("YYDEBUG");
  xob_debug = level && std::isdigit(static_cast<unsigned char>(level[0])) ? level[0] - '0' : 0;
  const int result = xob_parse(p);
  end_of_object_file();
  return result == 0 ? XobReadStatus::read : XobReadStatus::abandoned;
}

}  // namespace

XobReadStatus xob_read_file(const std::string& path, ReportWriter* report) {
  std::FILE* input = std::fopen(path.c_str(), "rb");
  if (!input) return XobReadStatus::cannot_open;
  XmlScanner scanner(input, XmlMode::object);
  const XobReadStatus status = parse(scanner, path, report);
  std::fclose(input);
  return status;
}

XobReadStatus xob_read_text(const std::string& name, std::string_view text, ReportWriter* report) {
  XmlScanner scanner(text, XmlMode::object);
  return parse(scanner, name, report);
}

int xob_next_token(XobNode** value, XobParse& p) {
  *value = nullptr;
  p.current = p.scanner->next();
  const bool after_close_start = p.after_close_start;
  p.after_close_start = false;
  switch (p.current.token) {
    case XmlToken::end: return 0;
    case XmlToken::declaration: return SXML;
    case XmlToken::start_tag: return element_token(p.current.element, true);
    case XmlToken::end_tag: return element_token(p.current.element, false);
    case XmlToken::short_end_tag: return ZTAG;
    case XmlToken::bad_end_tag: p.after_close_start = true; return CTAG;
    case XmlToken::text: return after_close_start && p.current.text == ">" ? ETAG : TEXT;
    case XmlToken::attribute: return attribute_token(p.current.attribute);
    case XmlToken::value: {
      XobNode* n = node_alloc(NodeKind::a_string);
      n->raw = p.current.text;
      *value = n;
      return STRG;
    }
    case XmlToken::equal: return EQ;
    case XmlToken::close: return ETAG;
    case XmlToken::empty_close: return XTAG;
    case XmlToken::other: return OTHER;
  }
  return OTHER;
}

void xob_syntax_error(XobParse& p) {
  console_out("error in xob file " + p.file + " line " + std::to_string(p.current.line) + " !!! " +
              p.current.text + " !!!\n");
}

void xob_trace(XobParse& p, const char* marker) {
  console_out(std::string(marker) + " : " + p.current.text + " \n");
}

int xob_trace_printf(void*, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(length > 0 ? std::size_t(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
  va_end(args);
  console_out(text);
  return length;
}

XobNode* xob_string(XobParse&, XobNode* token) {
  if (!token) return nullptr;
  token->name = name_intern(token->raw);
  token->raw.clear();
  return token;
}

XobNode* xob_number(XobParse&, XobNode* token) {
  if (!token) return nullptr;
  token->kind = NodeKind::a_number;
  // The decimal integer at the start of the text, with its sign; 0 without digits.
  const std::string& t = token->raw;
  std::size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
  long long v = 0;
  for (; i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); ++i)
    if (v < LLONG_MAX / 100) v = v * 10 + (t[i] - '0');
  token->number = negative ? -v : v;
  token->raw.clear();
  return token;
}

XobNode* xob_object_begin(XobParse& p, XobNode* filename, XobNode* date, XobNode* command) {
  link_maps_clear();
  XobNode* source = node_new_source(name_of(filename), nullptr, false);
  if (p.report) xrd_xob_comment(*p.report, name_text(name_of(filename)), date, command);
  context_push(source);
  return source;
}

XobNode* xob_object_end(XobParse&, XobNode* source, XobNode* blocks) {
  if (source) source->body = blocks;
  context_pop();
  return source;
}

void xob_module(XobParse&, XobNode* object) {
  if (!object || object->linked) return;
  object->linked = true;
  link_model().objects.push_back(object);
}

XobNode* xob_source_begin(XobParse& p, XobNode* filename, XobNode* fullname, XobNode* date,
                          XobNode* sysinclude, XobNode* filenum) {
  const bool system = sysinclude != nullptr;
  XobNode* source = node_new_source(name_of(filename), name_of(fullname), system);
  if (filenum && own_number_ok(p, filenum, 0))
    file_register(filenum->number, source);
  else
    file_global_number(name_of(fullname), name_of(filename), system);
  finding_add_source(name_of(fullname), true, number_of(date), system);
  return source;
}

XobNode* xob_source_end(XobParse&, XobNode* source, XobNode* blocks) {
  if (!source) return nullptr;
  finding_add_source(source->full_name, false, 0, false);
  if (!source->body) source->body = blocks;
  return source;
}

XobNode* xob_file(XobParse& p, XobNode* fullname, XobNode* sysinclude, XobNode* filenum) {
  XobNode* source = node_new_source(nullptr, name_of(fullname), sysinclude != nullptr);
  if (filenum && own_number_ok(p, filenum, 0)) file_register(filenum->number, source);
  return source;
}

XobNode* xob_function_begin(XobParse&, XobNode* name, XobNode* fulldef, XobNode* storage,
                            XobNode* position) {
  if (!name) return nullptr;
  XobNode* f = link_function(name->name, name_of(fulldef), name_of(storage), position);
  ident_check_name(name->name, f);
  finding_add_function(true, name->name, place_of(position));
  context_push(f);
  return f;
}

XobNode* xob_function_end(XobParse&, XobNode* function, XobNode* blocks, XobNode* position) {
  if (!function) return nullptr;
  if (!function->body) function->body = blocks;
  context_pop();
  finding_add_function(false, function->name, place_of(position));
  return function;
}

XobNode* xob_define(XobParse& p, XobNode* name, XobNode* level, XobNode* storage, XobNode* type,
                    XobNode* indirection, XobNode* scope, XobNode* position) {
  if (!name || !own_number_ok(p, type, kLowestBaseCode)) return nullptr;
  XobNode* d = link_define(name->name, clamp_int(number_of(level)), name_of(storage), position,
                           number_of(type), name_of(indirection), clamp_int(number_of(scope)));
  ident_check_name(name->name, d);
  return d;
}

XobNode* xob_declare(XobParse&, XobNode* name, XobNode* level, XobNode* storage, XobNode* position) {
  if (!name) return nullptr;
  XobNode* d = link_declare(name->name, clamp_int(number_of(level)), name_of(storage), position);
  ident_check_name(name->name, d);
  return d;
}

XobNode* xob_typedef(XobParse& p, XobNode* name, XobNode* level, XobNode* type, XobNode* base,
                     XobNode* indirection, XobNode* position) {
  if (!name || !own_number_ok(p, type, kLowestBaseCode) || !own_number_ok(p, base, kLowestBaseCode))
    return nullptr;
  const bool typed = type && base && indirection;
  XobNode* t = link_typedef(name->name, clamp_int(number_of(level)), position, typed, number_of(type),
                            number_of(base), name_of(indirection));
  ident_check_name(name->name, t);
  return t;
}

XobNode* xob_field(XobParse& p, XobNode* name, XobNode* structure, XobNode* type, XobNode* indirection,
                   XobNode* position) {
  if (!name || !own_number_ok(p, structure, kLowestBaseCode) || !own_number_ok(p, type, kLowestBaseCode))
    return nullptr;
  link_field(name->name, number_of(structure), number_of(type), name_of(indirection), position);
  return nullptr;
}

XobNode* xob_enum(XobParse& p, XobNode* name, XobNode* enumeration, XobNode* position) {
  if (!name || !own_number_ok(p, enumeration, kLowestBaseCode)) return nullptr;
  link_enum(name->name, number_of(enumeration), position);
  return nullptr;
}

XobNode* xob_object(XobParse&, XobNode* name, XobNode* mode, XobNode* position) {
  if (!name) return nullptr;
  return link_object(name->name, name_of(mode), position);
}

XobNode* xob_reference(XobParse&, XobNode* mode, XobNode* object, XobNode* position) {
  if (!object) return nullptr;
  if (object->kind == NodeKind::a_function) object->referenced = true;
  return node_new_reference(name_of(mode), object, position);
}

XobNode* xob_trap(XobParse&, XobNode* name, XobNode* param, XobNode* first, XobNode* second) {
  if (!name) return nullptr;
  if (const RuleEntry* rule = rule_find(name_text(name->name)))
    finding_record(rule->index, first, second, name_of(param));
  return nullptr;
}

XobNode* xob_justify(XobParse&, XobNode* name, XobNode* lines, XobNode* comment, XobNode* all,
                     XobNode* position) {
  if (!name) return nullptr;
  if (const RuleEntry* rule = rule_find_name_or_label(name_text(name->name)))
    finding_add_justification(rule->index, place_of(position), clamp_int(number_of(lines)), all != nullptr,
                              name_of(comment));
  return nullptr;
}

XobNode* xob_position_by_name(XobParse&, XobNode* filename, XobNode* fullname, XobNode* line, XobNode* row) {
  const int file = fullname ? file_global_number(fullname->name, name_of(filename), false) : 0;
  return node_new_position(file, clamp_int(number_of(line)), clamp_int(number_of(row)));
}

XobNode* xob_position_by_number(XobParse& p, XobNode* filenum, XobNode* line, XobNode* row) {
  int file = 0;
  if (own_number_ok(p, filenum, 0)) {
    const int g = file_map_get(number_of(filenum));
    file = g < 0 ? 0 : g;
  }
  return node_new_position(file, clamp_int(number_of(line)), clamp_int(number_of(row)));
}

XobNode* xob_blocks_append(XobParse& p, XobNode* list, XobNode* block) {
  if (!block || block->linked) return list;
  block->linked = true;
  if (!list) {
    p.tails[block] = block;
    return block;
  }
  XobNode*& tail = p.tails[list];
  if (!tail) tail = list;
  tail->sibling = block;
  tail = block;
  return list;
}

// The analyser bridge: native text of the script handed to the C/C++
// analyser in named contexts, and its answers reduced to type classes.
#include "scripts/system/bridge.h"

#include "analysis/cxx/cxxana.h"
#include "analysis/cxx/cxxexpr.h"
#include "analysis/cxx/cxxpp.h"
#include "analysis/cxx/cxxtypetext.h"
#include "foundation/ribbon.h"
#include "scripts/system/anaquery.h"
#include "scripts/system/messages.h"

#include <QString>

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <set>

namespace {

PpMacro* g_macros[CXXPP_MACRO_BUCKETS];
int g_restriction = 2;
std::map<std::string, int> g_formats;  // type text -> display format

void analyser_message(unsigned severity, const char* code, const QString* argument,
                      const char* file, int line)
{
  err_display_positioned_dvs(severity, code, MsgArg(argument ? *argument : QString()), file, line);
}

std::string trim(const std::string& s)
{
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
    ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
    --e;
  return s.substr(b, e - b);
}

const char* context_or_null(const BridgePlace& place)
{
  return place.context.empty() ? nullptr : place.context.c_str();
}

// Parses an expression text (preprocessed and flattened) in the place's context.
CxxExprNode* parse(const std::string& text, const BridgePlace& place)
{
  const std::string flat = pts_flatten_text(pts_preprocess_text(text, place));
  if (flat.empty())
    return nullptr;
  cxx_symtab_set_current(&ana_symbols());
  return cxx_parse_expression(flat.c_str(), context_or_null(place), place.file, place.line,
                              analyser_message);
}

CxxTypeDesc* type_of(CxxExprNode* tree, const BridgePlace& place)
{
  if (!tree || tree->kind == CXX_EXPR_INVALID || tree->kind == CXX_EXPR_EMPTY)
    return nullptr;
  return cxx_expression_type(tree, place.file, place.line, context_or_null(place),
                             analyser_message);
}

CxxTypeDesc* class_type(const std::string& name)
{
  CxxTypeDesc* t = ana_find_type_or_function(name, "");
  t = t ? cxx_type_strip_names(t) : nullptr;
  return t && t->kind == CXX_CLASS ? t : nullptr;
}

// A parameter list written "(void)".
bool is_void_list(const CxxFunctionDetails* details)
{
  if (!details || details->param_count != 1 || !details->first_param)
    return false;
  const CxxParamNode* p = details->first_param;
  CxxTypeDesc* t = cxx_type_strip_names(p->type ? p->type : (p->decl ? p->decl->type : nullptr));
  return t && t->kind == CXX_VOID && !(p->decl && p->decl->name);
}

// The function type a call text calls, or null.
CxxTypeDesc* called_function(const std::string& call_text, const BridgePlace& place)
{
  CxxExprNode* tree = parse(call_text, place);
  CxxTypeDesc* fn = nullptr;
  if (tree && tree->kind == CXX_EXPR_CALL) {
    const CxxScopeRef scope{0, nullptr};
    CxxDecl* d = cxx_resolve_call(tree->callee, &ana_symbols(), tree->first_arg, place.file,
                                  place.line, &scope);
    if (!d)
      if (const char* name = cxx_called_name(tree->callee))
        d = ana_find_declaration(name, place.context);
    CxxTypeDesc* t = d ? cxx_type_strip_names(d->type) : nullptr;
    if (t && t->kind == CXX_FUNCTION)
      fn = t;
  }
  cxx_expr_free(&tree);
  return fn;
}

}  // namespace

void bridge_setup(int restriction, const std::vector<std::string>& include_dirs,
                  const std::vector<std::string>& definitions, const std::string& std_define)
{
  g_restriction = restriction;
  cxx_symtab_reset(&ana_symbols(), "DRAVO");
  cxx_symtab_set_current(&ana_symbols());
  cxx_set_message_callback(analyser_message);
  std::vector<const char*> defs, dirs;
  for (const std::string& d : definitions)
    defs.push_back(d.c_str());
  for (const std::string& d : include_dirs)
    dirs.push_back(d.c_str());
  defs.push_back(nullptr);
  dirs.push_back(nullptr);
  cxxpp_macro_table_clear(g_macros);
  cxxpp_set_preprocess_only(1);
  cxxpp_run_file(restriction == 1, restriction == 0, 6, defs.data(), dirs.data(), nullptr,
                 g_macros, 1);
  if (!std_define.empty())
    bridge_declare("#include \"" + std_define + "\"", BridgePlace());
}

void bridge_preprocess_end() { cxxpp_finish(g_macros, 1); }

std::string pts_preprocess_text(const std::string& text, const BridgePlace& place)
{
  std::string input = text;
  // The output names the script line of the text's first line.
  if (place.file && *place.file) {
    std::string quoted;
    for (const char c : std::string(place.file))
      quoted += c == '\\' || c == '"' ? std::string("\\") + c : std::string(1, c);
    input = "#line " + std::to_string(std::max(place.line, 1)) + " \"" + quoted + "\"\n" + text;
  }
  std::string out;
  cxxpp_preprocess_string(input.c_str(), 1, place.file ? place.file : "",
                          std::max(place.line - 1, 0), out, g_macros, analyser_message);
  return out;
}

std::string pts_flatten_text(const std::string& text)
{
  std::string out;
  char quote = 0;
  bool line_start = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!quote && line_start && c == '#') {
      // A line directive: dropped up to its line end.
      const std::size_t end = text.find('\n', i);
      if (end == std::string::npos)
        break;
      i = end;
      out += ' ';
      continue;
    }
    line_start = c == '\n';
    if (quote) {
      if (c == '\\' && i + 1 < text.size() && text[i + 1] != '\n') {
        out += c;
        out += text[++i];
        continue;
      }
      if (c == quote)
        quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    }
    out += c == '\n' ? ' ' : c;
  }
  return trim(out);
}

int pts_analyse_code(const std::string& text, const BridgePlace& place)
{
  const int errors = err_get_error_count();
  cxx_analyse_text(text.c_str(), &ana_symbols(), place.context.c_str(), place.file, place.line,
                   analyser_message, 0, 0);
  return err_get_error_count() - errors;
}

int bridge_declare(const std::string& text, const BridgePlace& place)
{
  const std::string expanded = pts_preprocess_text(text, place);
  if (pts_flatten_text(expanded).empty())
    return 0;
  return pts_analyse_code(expanded, place);
}

int bridge_type_class(CxxTypeDesc* type, std::string* text)
{
  CxxTypeDesc* t = type ? cxx_type_strip_names(type) : nullptr;
  if (!t)
    return TC_NONE;
  if (text)
    *text = cxx_type_text(type);
  switch (t->kind) {
    case CXX_INTEGRAL:
      if (t->int_data()->is_char)
        return TC_CHAR;
      return t->int_data()->name && std::strstr(t->int_data()->name, "long") ? TC_LONG : TC_INT;
    case CXX_FLOATING:
      return t->float_data()->name && std::strcmp(t->float_data()->name, "double") == 0
                 ? TC_DOUBLE : TC_FLOAT;
    case CXX_POINTER: {
      CxxTypeDesc* target = cxx_type_strip_names(t->pointer_data()->target);
      return target && target->kind == CXX_INTEGRAL && target->int_data()->is_char ? TC_STRING
                                                                                    : TC_POINTER;
    }
    case CXX_ARRAY: {
      CxxTypeDesc* element = cxx_type_strip_names(t->array_data()->element);
      return element && element->kind == CXX_INTEGRAL && element->int_data()->is_char
                 ? TC_CHAR_ARRAY : TC_ARRAY;
    }
    case CXX_ENUM: return TC_ENUM;
    case CXX_UNION: return TC_UNION;
    case CXX_FUNCTION: return TC_FUNCTION;
    case CXX_VOID: return TC_VOID;
    case CXX_CLASS: return TC_CLASS;
    case CXX_ELLIPSIS: return TC_ELLIPSIS;
    default: return TC_UNKNOWN;
  }
}

int bridge_name_class(const std::string& name, const BridgePlace& place, std::string* text)
{
  CxxDecl* d = ana_find_declaration(name, place.context);
  return d ? bridge_type_class(d->type, text) : TC_NONE;
}

int bridge_expression_class(const std::string& text, const BridgePlace& place,
                            std::string* type_text)
{
  if (trim(text) == "NONIL")
    return TC_NONIL;
  CxxExprNode* tree = parse(text, place);
  const int cls = bridge_type_class(type_of(tree, place), type_text);
  cxx_expr_free(&tree);
  return cls;
}

bool bridge_compatible(int a, int b)
{
  if (a == TC_ELLIPSIS || a == TC_UNKNOWN || b == TC_ELLIPSIS || b == TC_UNKNOWN || a == b)
    return true;
  if ((a == TC_NONIL || a == TC_POINTER) && b <= TC_POINTER)
    return true;
  if ((b == TC_NONIL || b == TC_POINTER) && a <= TC_POINTER)
    return true;
  if ((a == TC_STRING || a == TC_CHAR_ARRAY) && (b == TC_STRING || b == TC_CHAR_ARRAY))
    return true;
  return a >= TC_ENUM && a <= TC_DOUBLE && b >= TC_ENUM && b <= TC_DOUBLE;
}

bool bridge_function_signature(const std::string& call_text, const BridgePlace& place,
                               int position, std::string* name, int* cls, std::string* text)
{
  CxxTypeDesc* fn = called_function(call_text, place);
  if (!fn)
    return false;
  if (name)
    name->clear();
  if (position == 0) {
    *cls = bridge_type_class(fn->function_data()->return_type, text);
    return true;
  }
  CxxFunctionDetails* details = fn->function_data()->details;
  if (!details || details->param_count == 0) {
    *cls = g_restriction == 0 ? TC_UNKNOWN : (position == 1 && g_restriction == 1 ? TC_VOID : TC_NONE);
    return true;
  }
  if (is_void_list(details)) {
    *cls = TC_NONE;
    return true;
  }
  int n = 1;
  CxxParamNode* p = details->first_param;
  CxxParamNode* last = nullptr;
  for (; p && n < position; p = p->next, ++n)
    last = p;
  if (!p) {
    const bool ellipsis = last && last->type && last->type->kind == CXX_ELLIPSIS;
    *cls = ellipsis ? TC_ELLIPSIS : TC_NONE;
    return true;
  }
  CxxTypeDesc* type = p->type ? p->type : (p->decl ? p->decl->type : nullptr);
  *cls = bridge_type_class(type, text);
  if (name && p->decl && p->decl->name)
    *name = p->decl->name;
  return true;
}

int bridge_function_arity(const std::string& call_text, const BridgePlace& place)
{
  CxxTypeDesc* fn = called_function(call_text, place);
  if (!fn || !fn->function_data()->details)
    return -1;
  const CxxFunctionDetails* details = fn->function_data()->details;
  return is_void_list(details) ? 0 : details->param_count;
}

int bridge_class_distance(const std::string& cls, const std::string& base)
{
  CxxTypeDesc* start = class_type(cls);
  CxxTypeDesc* goal = class_type(base);
  if (!start || !goal)
    return -1;
  std::deque<std::pair<CxxTypeDesc*, int>> queue{{start, 0}};
  std::set<CxxTypeDesc*> seen;
  while (!queue.empty()) {
    auto [c, distance] = queue.front();
    queue.pop_front();
    if (c == goal)
      return distance;
    if (!seen.insert(c).second)
      continue;
    for (CxxBaseNode* b = c->class_data()->first_base; b; b = b->next)
      if (CxxTypeDesc* t = cxx_type_strip_names(b->type); t && t->kind == CXX_CLASS)
        queue.push_back({t, distance + 1});
  }
  return -1;
}

bool bridge_type_known(const std::string& type_name, const BridgePlace& place)
{
  CxxTypeDesc* t = cxx_parse_type_name(type_name.c_str(), &ana_symbols(), place.file, place.line);
  return t && cxx_type_strip_names(t) && cxx_type_strip_names(t)->kind != CXX_VOID;
}

bool bridge_pointer_to_class(const std::string& type_name, std::string* cls)
{
  CxxTypeDesc* t = cxx_parse_type_name(type_name.c_str(), &ana_symbols(), "", 0);
  t = t ? cxx_type_strip_names(t) : nullptr;
  if (!t || t->kind != CXX_POINTER)
    return false;
  CxxTypeDesc* target = cxx_type_strip_names(t->pointer_data()->target);
  if (!target || target->kind != CXX_CLASS || !target->class_data()->name)
    return false;
  *cls = target->class_data()->name;
  return true;
}

bool bridge_has_virtual(const std::string& cls)
{
  CxxTypeDesc* c = class_type(cls);
  std::set<CxxTypeDesc*> seen;
  std::vector<CxxTypeDesc*> work{c};
  while (!work.empty()) {
    CxxTypeDesc* t = work.back();
    work.pop_back();
    if (!t || !seen.insert(t).second)
      continue;
    for (CxxMemberNode* m = t->class_data()->first_member; m; m = m->next)
      if (m->decl && (m->decl->flags & CXX_FLAG_VIRTUAL))
        return true;
    for (CxxBaseNode* b = t->class_data()->first_base; b; b = b->next)
      if (CxxTypeDesc* s = cxx_type_strip_names(b->type); s && s->kind == CXX_CLASS)
        work.push_back(s);
  }
  return false;
}

int bridge_name_declared(const std::string& name, const std::string& context)
{
  if (!context.empty() && ana_find_member_declaration(name, context))
    return 1;
  if (ana_find_member_declaration(name, ""))
    return 2;
  return -1;
}

bool bridge_is_static_variable(const std::string& name)
{
  CxxDecl* d = ana_find_member_declaration(name, "");
  return d && ana_classify_declaration(d) == 2;
}

bool bridge_is_constant(const std::string& text)
{
  CxxExprNode* tree = parse(text, BridgePlace());
  const CxxExprNode* n = tree;
  while (n && (n->kind == CXX_EXPR_UNARY || n->kind == CXX_EXPR_CAST || n->kind == CXX_EXPR_PAREN))
    n = n->operand;
  const bool constant = n && (n->kind == CXX_EXPR_INT || n->kind == CXX_EXPR_FLOAT ||
                              n->kind == CXX_EXPR_STRING);
  cxx_expr_free(&tree);
  return constant;
}

bool bridge_is_macro(const std::string& name)
{
  std::string value;
  if (cxxpp_macro_value(g_macros, name.c_str(), value))
    return true;
  const std::string probe = "#ifdef " + name + "\n1\n#else\n0\n#endif";
  return pts_flatten_text(pts_preprocess_text(probe, BridgePlace())) == "1";
}

void bridge_end_level(int) {}

std::vector<BridgeStaticVariable> bridge_file_static_variables(const std::string& file_name)
{
  std::vector<CxxDecl*> decls;
  ana_list_file_declarations(file_name, decls);
  std::vector<BridgeStaticVariable> out;
  for (CxxDecl* d : decls) {
    const int kind = ana_classify_declaration(d);
    if (kind != 2 || !d->name)
      continue;
    BridgeStaticVariable v;
    v.name = d->name;
    v.variable = true;
    cxx_decl_to_text(d, v.declaration, d->name, 0, 0, 0, "", nullptr);
    if (!v.declaration.empty() && v.declaration.back() != ';')
      v.declaration += ';';
    out.push_back(v);
  }
  return out;
}

void bridge_record_format(const std::string& format_text, const std::string& expression,
                          const BridgePlace& place)
{
  std::string type_text;
  if (bridge_expression_class(expression, place, &type_text) == TC_NONE)
    return;
  // The display letter after "#" of the FORMAT text ("int#H"); 6 when none.
  const std::size_t hash = format_text.find('#');
  int code = 6;
  if (hash != std::string::npos && hash + 1 < format_text.size())
    code = static_cast<unsigned char>(format_text[hash + 1]);
  g_formats[type_text] = code;
}

namespace {

// The data members of a class or union that a value names.
std::vector<CxxDecl*> data_members(CxxTypeDesc* t)
{
  std::vector<CxxDecl*> fields;
  CxxMemberNode* first = t->kind == CXX_UNION ? t->union_data()->first_member
                                              : t->class_data()->first_member;
  for (CxxMemberNode* m = first; m; m = m->next)
    if (m->decl && m->decl->name && m->decl->type && cxx_type_strip_names(m->decl->type) &&
        cxx_type_strip_names(m->decl->type)->kind != CXX_FUNCTION &&
        !(m->decl->flags & (CXX_FLAG_STATIC | CXX_FLAG_TYPEDEF)))
      fields.push_back(m->decl);
  return fields;
}

struct Expander {
  const BridgePlace& place;
  std::vector<ValueItem>& items;
  bool ok = true;

  void report(const char* code, const std::string& arg, unsigned kind = MSG_ERROR)
  {
    err_display_positioned_dvs(kind, code, arg, place.file, place.line);
  }

  static bool is_others(const CxxExprNode* n)
  {
    return n && n->kind == CXX_EXPR_NAME && n->name && QString::fromLatin1(n->name).toUpper() == "OTHERS";
  }

  static std::string text_of(const CxxExprNode* n)
  {
    std::string out;
    cxx_expr_to_text(n, out, "", 0, cxx_note_message);
    return out;
  }

  void leaf(CxxTypeDesc* type, const CxxExprNode* value, const std::string& field)
  {
    ValueItem item;
    item.field = field;
    std::string type_text;
    const int expected = bridge_type_class(type, &type_text);
    item.value = text_of(value);
    const auto format = g_formats.find(type_text);
    item.format = format == g_formats.end() ? 6 : format->second;
    // A pointer whose recorded format is the default one shows as an address.
    if (format != g_formats.end() && item.format == 6 &&
        (expected == TC_POINTER || expected == TC_STRING))
      item.format = 0;
    int cls;
    if (value->kind == CXX_EXPR_NAME && value->name && std::strcmp(value->name, "NONIL") == 0)
      cls = TC_NONIL;
    else
      cls = bridge_type_class(cxx_expression_type(const_cast<CxxExprNode*>(value), place.file,
                                                  place.line, context_or_null(place),
                                                  analyser_message));
    item.cls = cls;
    item.target = expected;
    if (!bridge_compatible(cls, expected))
      report("INCOMPTYP", item.value);
    items.push_back(item);
  }

  void walk(CxxTypeDesc* type, const CxxExprNode* value, const std::string& field)
  {
    CxxTypeDesc* t = type ? cxx_type_strip_names(type) : nullptr;
    if (!value || value->kind != CXX_EXPR_LIST) {
      if (value)
        leaf(type, value, field);
      return;
    }
    const std::string list_text = text_of(value);
    if (value->count == 0 || (value->count == 1 && value->elements[0]->kind == CXX_EXPR_EMPTY)) {
      report("FORBEMPTY", list_text);
      return;
    }
    int named = 0, positional = 0;
    for (int i = 0; i < value->count; ++i) {
      const CxxExprNode* e = value->elements[i];
      const bool others = e->kind == CXX_EXPR_ASSOC && is_others(e->low);
      if (others && i != value->count - 1)
        report("ENDOTHERS", list_text);
      if (!others)
        (e->kind == CXX_EXPR_ASSOC ? named : positional)++;
    }
    if (named && positional)
      report("VARPOSNAM", list_text);
    if (!t) {
      items.push_back({ValueItem::STRUCT_BEGIN});
      items.push_back({ValueItem::STRUCT_END});
      return;
    }
    if (t->kind == CXX_ARRAY)
      walk_array(t, value, field, list_text);
    else if (t->kind == CXX_CLASS || t->kind == CXX_UNION)
      walk_record(t, value, field, list_text);
    else
      report("INCOMPTYP", list_text);
  }

  void walk_array(CxxTypeDesc* t, const CxxExprNode* value, const std::string& field,
                  const std::string& list_text)
  {
    long long size = 0;
    const char* dim = t->array_data()->dim_text;
    const bool sized = dim && cxx_const_eval(dim, nullptr, &size);
    ValueItem begin{ValueItem::ARRAY_BEGIN};
    begin.field = field;
    begin.low = 0;
    begin.high = sized ? long(size) - 1 : -1;
    items.push_back(begin);
    std::vector<std::pair<long, long>> ranges;
    long position = 0;
    for (int i = 0; i < value->count; ++i) {
      const CxxExprNode* e = value->elements[i];
      ValueItem range{ValueItem::RANGE_BEGIN};
      const CxxExprNode* element = e;
      if (e->kind == CXX_EXPR_ASSOC) {
        element = e->value_node;
        if (is_others(e->low)) {
          range.others = true;
        } else {
          long long lo = 0, hi = 0;
          const std::string low_text = text_of(e->low);
          const std::string high_text = e->high ? text_of(e->high) : low_text;
          if (!cxx_const_eval(low_text.c_str(), nullptr, &lo) ||
              !cxx_const_eval(high_text.c_str(), nullptr, &hi)) {
            report("CHAMPINCO", low_text, MSG_WARNING);
            continue;
          }
          range.low = long(lo);
          range.high = long(hi);
        }
      } else {
        range.low = range.high = position++;
      }
      if (!range.others) {
        for (const auto& [lo, hi] : ranges)
          if (range.low <= hi && lo <= range.high)
            report("COMBNDSEC", list_text);
        ranges.push_back({range.low, range.high});
      }
      items.push_back(range);
      walk(t->array_data()->element, element, field);
      items.push_back({ValueItem::RANGE_END});
    }
    items.push_back({ValueItem::ARRAY_END});
  }

  void walk_record(CxxTypeDesc* t, const CxxExprNode* value, const std::string& field,
                   const std::string& list_text)
  {
    const bool is_union = t->kind == CXX_UNION;
    const std::vector<CxxDecl*> fields = data_members(t);
    if (is_union && value->count > 1)
      report("ONEFLDUNN", list_text);
    ValueItem begin{is_union ? ValueItem::UNION_BEGIN : ValueItem::STRUCT_BEGIN};
    begin.field = field;
    items.push_back(begin);
    std::set<std::string> given;
    std::size_t position = 0;
    for (int i = 0; i < value->count; ++i) {
      const CxxExprNode* e = value->elements[i];
      CxxDecl* member = nullptr;
      const CxxExprNode* element = e;
      if (e->kind == CXX_EXPR_ASSOC) {
        element = e->value_node;
        const std::string name = e->low && e->low->name ? e->low->name : text_of(e->low);
        if (is_others(e->low))
          continue;
        if (!given.insert(name).second)
          report("STRFLDALR", name);
        for (CxxDecl* f : fields)
          if (name == f->name)
            member = f;
        if (!member) {
          report("CHAMPINCO", name, MSG_WARNING);
          continue;
        }
      } else {
        if (!is_union && t->class_data()->first_base)
          report("INHERITED", list_text);
        if (position >= fields.size()) {
          report("NBVALINCO", list_text);
          break;
        }
        member = fields[position++];
      }
      walk(member->type, element, member->name);
    }
    items.push_back({is_union ? ValueItem::UNION_END : ValueItem::STRUCT_END});
  }
};

}  // namespace

namespace {

// Every member of `type` down to its scalars; `depth` guards against
// types that the analyser could not finish.
void expand_type(CxxTypeDesc* type, const std::string& field, std::vector<ValueItem>& items,
                 int depth)
{
  std::string type_text;
  const int cls = bridge_type_class(type, &type_text);
  CxxTypeDesc* t = type ? cxx_type_strip_names(type) : nullptr;
  if (depth < 64 && t && t->kind == CXX_ARRAY && cls != TC_CHAR_ARRAY) {
    long long size = 0;
    const char* dim = t->array_data()->dim_text;
    if (dim && cxx_const_eval(dim, nullptr, &size) && size > 0) {
      ValueItem begin{ValueItem::ARRAY_BEGIN};
      begin.field = field;
      begin.high = long(size) - 1;
      items.push_back(begin);
      ValueItem range{ValueItem::RANGE_BEGIN};
      range.high = long(size) - 1;
      items.push_back(range);
      expand_type(t->array_data()->element, field, items, depth + 1);
      items.push_back({ValueItem::RANGE_END});
      items.push_back({ValueItem::ARRAY_END});
      return;
    }
  }
  if (depth < 64 && t && (t->kind == CXX_CLASS || t->kind == CXX_UNION) &&
      (cls == TC_CLASS || cls == TC_UNION)) {
    const bool is_union = t->kind == CXX_UNION;
    ValueItem begin{is_union ? ValueItem::UNION_BEGIN : ValueItem::STRUCT_BEGIN};
    begin.field = field;
    items.push_back(begin);
    for (CxxDecl* member : data_members(t))
      expand_type(member->type, member->name, items, depth + 1);
    items.push_back({is_union ? ValueItem::UNION_END : ValueItem::STRUCT_END});
    return;
  }
  ValueItem leaf;
  leaf.field = field;
  leaf.cls = leaf.target = cls < 0 ? TC_UNKNOWN : cls;
  const auto format = g_formats.find(type_text);
  leaf.format = format == g_formats.end() ? 6 : format->second;
  items.push_back(leaf);
}

}  // namespace

bool bridge_expand_reception(const std::string& type_name, const std::string& root,
                             std::vector<ValueItem>& items)
{
  items.clear();
  CxxTypeDesc* type = ana_find_type_or_function(type_name, "");
  if (!type)
    return false;
  expand_type(type, root, items, 0);
  return true;
}

bool bridge_expand_value(const std::string& expression, const std::string& value_text,
                         const BridgePlace& place, std::vector<ValueItem>& items,
                         bool* reception)
{
  items.clear();
  const std::size_t eq = value_text.find('=');
  const std::string value = trim(eq == std::string::npos ? value_text : value_text.substr(eq + 1));
  if (reception)
    *reception = value == "dvl_msgrcv";
  const int errors = err_get_error_count();
  CxxExprNode* target = parse(expression, place);
  CxxTypeDesc* type = type_of(target, place);
  bool ok = type != nullptr && err_get_error_count() == errors;
  // An interval "[min..max]" checks both bounds.
  const std::size_t dots = value.find("..");
  if (ok && value.size() > 2 && value.front() == '[' && value.back() == ']' &&
      dots != std::string::npos) {
    ValueItem item;
    item.field = expression;
    item.interval = true;
    item.value = trim(value.substr(1, dots - 1));
    item.value_max = trim(value.substr(dots + 2, value.size() - dots - 3));
    item.cls = bridge_type_class(type);
    item.target = item.cls;
    for (const std::string& bound : {item.value, item.value_max})
      if (!bridge_compatible(bridge_expression_class(bound, place), item.cls))
        err_display_positioned_dvs(MSG_ERROR, "INCOMPTYP", bound, place.file, place.line);
    items.push_back(item);
  } else if (ok) {
    CxxExprNode* tree = parse(value, place);
    ok = tree && tree->kind != CXX_EXPR_INVALID && tree->kind != CXX_EXPR_EMPTY;
    if (ok) {
      Expander expander{place, items};
      expander.walk(type, tree, expression);
      ok = expander.ok;
    }
    cxx_expr_free(&tree);
  }
  cxx_expr_free(&target);
  if (!ok || err_get_error_count() != errors) {
    if (!ok)
      err_display_positioned_dvs(MSG_ERROR, "VARNOGOOD", expression, place.file, place.line);
    items.clear();
    return false;
  }
  return true;
}

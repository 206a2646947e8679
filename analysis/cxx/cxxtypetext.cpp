// C++ text of types and declarations in every output mode, specifier
// words, re-indentation, identifier forms of names, member queries.
#include "analysis/cxx/cxxtypetext.h"

#include "analysis/cxx/cerror.h"
#include "analysis/cxx/cxxsymtab.h"
#include "analysis/cxx/cxxtpl.h"
#include "foundation/ribbon.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

void tabs(std::string& out, const char* indent, int depth)
{
  if (indent)
    out += indent;
  for (int i = 0; i < depth; ++i)
    out += '\t';
}

bool same_scope_as(const CxxTypeDesc* t, const CxxTypeDesc* context)
{
  if (!t->scope_kind)
    return context == nullptr;
  return t->scope == context;
}

// Declared inside a class or namespace other than the context.
bool foreign_scope(const CxxTypeDesc* t, const CxxTypeDesc* context)
{
  return t->scope_kind && t->scope && t->scope != context;
}

std::string qualified_tag(const CxxTypeDesc* t)
{
  std::string out;
  const CxxScopeRef scope{t->scope_kind ? 1 : 0, t->scope};
  cxx_mangle_operator_name(out, cxx_tag_name(t), &scope, "::", 1);
  return out;
}

bool signed_char_type(CxxTypeDesc* t)
{
  t = cxx_type_strip_names(t);
  return t && t->kind == CXX_INTEGRAL && t->data && t->int_data()->is_char &&
         t->int_data()->signed_size < 0;
}

// Characters of a string literal text (adjacent literals joined), terminator
// included; 0 when the text is no string literal.
int string_literal_size(const std::string& text)
{
  int n = 0;
  size_t i = 0;
  bool any = false;
  while (i < text.size()) {
    if (text[i] == 'L')
      ++i;
    if (i >= text.size() || text[i] != '"')
      return 0;
    any = true;
    for (++i; i < text.size() && text[i] != '"'; ++i, ++n) {
      if (text[i] != '\\')
        continue;
      ++i;
      if (i < text.size() && text[i] >= '0' && text[i] <= '7')
        for (int k = 0; k < 2 && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '7'; ++k)
          ++i;
      else if (i < text.size() && text[i] == 'x')
        while (i + 1 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])))
          ++i;
    }
    ++i;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
      ++i;
  }
  return any ? n + 1 : 0;
}

// The bound of an array declared without one: its value is the initialiser,
// whose element count (or string size) is the bound.
std::string bound_from_value(const CValueNode* value, int mode)
{
  if (value->kind == 1)
    return std::to_string(value->count);
  std::string text = value->text ? value->text : "";
  const size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos)
    return mode == CXX_MODE_VARIABLE ? "100" : "";
  if (const int n = string_literal_size(text.substr(start)))
    return std::to_string(n);
  return "1";
}

class Writer {
public:
  Writer(const char* indent, int definition) : m_indent(indent ? indent : ""), m_definition(definition) {}

  void write(CxxTypeDesc* t, std::string& prefix, std::string& middle, std::string& suffix,
             int expand, int depth, int mode, CxxTypeDesc* context, bool chain)
  {
    if (++m_depth > 400) {
      --m_depth;
      return;
    }
    write_kind(t, prefix, middle, suffix, expand, depth, mode, context, chain);
    --m_depth;
  }

private:
  const char* m_indent;
  int m_definition;
  int m_depth = 0;

  void chain_words(CxxTypeDesc* chain, std::string& out, int depth, int mode, CxxTypeDesc* context)
  {
    if (!chain)
      return;
    std::string p, m, s;
    write(chain, p, m, s, 0, depth, mode, context, true);
    out += " ";
    out += p + m + s;
  }

  void write_kind(CxxTypeDesc* t, std::string& prefix, std::string& middle, std::string& suffix,
                  int expand, int depth, int mode, CxxTypeDesc* context, bool chain)
  {
    if (!t) {
      prefix += "int";
      return;
    }
    switch (t->kind) {
    case CXX_INTEGRAL:
    case CXX_FLOATING:
    case CXX_VOID:
      if (t->kind == CXX_VOID)
        prefix += "void";
      else if (t->data)
        prefix += t->kind == CXX_INTEGRAL ? (t->int_data()->name ? t->int_data()->name : "")
                                          : (t->float_data()->name ? t->float_data()->name : "");
      if (chain)
        chain_words(t->next_word, prefix, depth, mode, context);
      return;
    case CXX_KIND_UNUSED: return;
    case CXX_POINTER: pointer(t, prefix, middle, suffix, expand, depth, mode, context, chain); return;
    case CXX_ARRAY: array(t, prefix, middle, suffix, expand, depth, mode, context); return;
    case CXX_ENUM: enumeration(t, prefix, expand, depth, mode, context); return;
    case CXX_TYPEDEF: {
      const char* name = cxx_tag_name(t);
      if (foreign_scope(t, context)) {
        prefix += qualified_tag(t);
      } else {
        if (!t->scope_kind && context && mode != CXX_MODE_VARIABLE)
          prefix += "::";
        prefix += name ? name : "";
      }
      return;
    }
    case CXX_UNION:
    case CXX_CLASS: record(t, prefix, middle, suffix, expand, depth, mode, context); return;
    case CXX_FUNCTION: function(t, prefix, middle, suffix, expand, depth, mode, context); return;
    case CXX_QUALIFIER: qualifier(t, prefix, middle, suffix, expand, depth, mode, context, chain); return;
    case CXX_REFERENCE: {
      CxxTypeDesc* target = t->data ? t->ref_data()->target : nullptr;
      if (mode == CXX_MODE_RETURN_VALUE || mode == CXX_MODE_VARIABLE) {
        const int m = mode == CXX_MODE_VARIABLE && cxx_type_is_char_string(target) ? 0 : mode;
        write(target, prefix, middle, suffix, expand, depth, m, context, true);
        return;
      }
      write(target, prefix, middle, suffix, expand, depth, mode, context, true);
      middle += "&";
      if (chain)
        chain_words(t->next_word, middle, depth, mode, context);
      return;
    }
    case CXX_ELLIPSIS:
      prefix += t->data && t->ellipsis_data()->after_comma ? ", ..." : "...";
      return;
    case CXX_TEMPLATE: tpl(t, prefix, suffix, expand, depth, mode); return;
    case CXX_TEMPLATE_INSTANCE: instance(t, prefix, depth); return;
    default: return;
    }
  }

  void pointer(CxxTypeDesc* t, std::string& prefix, std::string& middle, std::string& suffix,
               int expand, int depth, int mode, CxxTypeDesc* context, bool chain)
  {
    CxxTypeDesc* target = t->data ? t->pointer_data()->target : nullptr;
    CxxTypeDesc* seen = cxx_type_strip_names(target);
    if (mode == CXX_MODE_VARIABLE) {
      if (signed_char_type(target)) {
        prefix += "char ";
        suffix += "[200]";
        return;
      }
      if (!(seen && (seen->kind == CXX_FUNCTION || seen->kind == CXX_ARRAY ||
                     seen->kind == CXX_VOID))) {
        if (!target)
          prefix += "int";
        else
          write(target, prefix, middle, suffix, expand, depth, mode, context, true);
        return;
      }
      mode = CXX_MODE_PLAIN;
    }
    const bool wraps = target && (target->kind == CXX_ARRAY || target->kind == CXX_FUNCTION);
    if (wraps)
      suffix += ")";
    CxxTypeDesc* saved_return = nullptr;
    if (target && target->kind == CXX_FUNCTION && target->data) {
      CxxTypeDesc* r = target->function_data()->return_type;
      if (r && r->kind == CXX_QUALIFIER && r->data) {
        for (CxxTypeDesc* q = r; q && q->kind == CXX_QUALIFIER && q->data; q = q->next_word) {
          middle += q->qualifier_data()->word ? q->qualifier_data()->word : "";
          middle += " ";
        }
        saved_return = r;
        target->function_data()->return_type = r->qualifier_data()->target;
      }
    }
    middle += "*";
    if (chain && t->next_word) {
      std::string p, m, s;
      write(t->next_word, p, m, s, 0, depth, mode, context, true);
      middle += " " + p + m + s + " ";
    }
    std::string p, m, s;
    write(target, p, m, s, expand, depth, mode, context, true);
    if (saved_return)
      target->function_data()->return_type = saved_return;
    prefix += p;
    middle += m;
    suffix += s;
    if (wraps)
      prefix += " (";
    else if (t->data && t->pointer_data()->member_of) {
      CxxTypeDesc* cls = t->pointer_data()->member_of;
      prefix += " ";
      std::string name;
      const char* n = nullptr;
      if (cxx_scope_name_of_class(cls, &n) && n)
        name = n;
      else
        name = qualified_tag(cls);
      prefix += name + "::";
    }
  }

  void array(CxxTypeDesc* t, std::string& prefix, std::string& middle, std::string& suffix,
             int expand, int depth, int mode, CxxTypeDesc* context)
  {
    suffix += "[";
    CxxArrayData* a = t->array_data();
    if (a && a->dim_text) {
      std::string text = a->dim_text;
      bool blank = true;
      for (char& c : text) {
        if (c == '\t' || c == '\n' || c == '\r')
          c = ' ';
        blank = blank && c == ' ';
      }
      suffix += text;
      if (blank)
        suffix += "100";
    } else if (a && a->dim_value) {
      suffix += bound_from_value(a->dim_value, mode);
    } else if (mode == CXX_MODE_VARIABLE) {
      suffix += "100";
    }
    suffix += "]";
    write(a ? a->element : nullptr, prefix, middle, suffix, expand, depth, mode, context, true);
  }

  void enumeration(CxxTypeDesc* t, std::string& prefix, int expand, int depth, int mode,
                   CxxTypeDesc* context)
  {
    const char* name = cxx_tag_name(t);
    std::string head;
    if (foreign_scope(t, context)) {
      head = qualified_tag(t);
    } else if (!t->scope_kind && context && mode != CXX_MODE_VARIABLE) {
      head = std::string("::") + (name ? name : "");
    } else {
      prefix += "enum ";
      head = name ? name : "";
    }
    if (!head.empty())
      prefix += head + " ";
    if (!expand && name)
      return;
    CxxEnumData* d = t->enum_data();
    if (!d)
      return;
    for (CxxEnumerator* e = d->first; e; e = e->next) {
      if (e == d->first)
        prefix += "{\n";
      tabs(prefix, m_indent, depth);
      prefix += e->name ? e->name : "";
      if (e->value) {
        std::string v;
        cval_to_text(e->value, v);
        prefix += " = " + v;
      }
      prefix += e->next ? ",\n" : "\n";
      if (!e->next) {
        tabs(prefix, m_indent, depth);
        prefix += "}";
      }
    }
  }

  void record(CxxTypeDesc* t, std::string& prefix, std::string& middle, std::string& suffix,
              int expand, int depth, int mode, CxxTypeDesc* context)
  {
    (void)middle;
    (void)suffix;
    const char* name = cxx_tag_name(t);
    const char* open_name = nullptr;
    if (cxx_scope_name_of_class(t, &open_name) && open_name) {
      prefix += open_name;
      return;
    }
    if (t->busy) {
      prefix += name ? name : "";
      return;
    }
    t->busy = 1;
    std::string head;
    if (foreign_scope(t, context)) {
      head = qualified_tag(t);
    } else if (!t->scope_kind && context && mode != CXX_MODE_VARIABLE) {
      head = std::string("::") + (name ? name : "");
    } else {
      head = name ? name : "";
      if (t->kind == CXX_UNION) {
        if (same_scope_as(t, context))
          prefix += "union ";
      } else {
        CxxClassData* c = t->class_data();
        const int rel = c ? c->template_relation : 0;
        const bool keyword =
          mode == CXX_MODE_CLASS_KEY || expand ||
          (mode != CXX_MODE_NO_CLASS_KEY && c && rel != 1 && rel != 2 &&
           (rel != 3 || mode == CXX_MODE_TEMPLATE_ARGS) && same_scope_as(t, context));
        if (keyword)
          prefix += c && c->class_key == 0 ? "class " : c && c->class_key == 3 ? "namespace " : "struct ";
      }
    }
    prefix += head;
    if (!expand && name) {
      t->busy = 0;
      return;
    }
    CxxMemberNode* members = nullptr;
    CxxBaseNode* bases = nullptr;
    if (t->data) {
      if (t->kind == CXX_UNION) {
        members = t->union_data()->first_member;
      } else {
        members = t->class_data()->first_member;
        bases = t->class_data()->first_base;
      }
    }
    prefix += " ";
    for (CxxBaseNode* b = bases; b; b = b->next) {
      prefix += b == bases ? ": " : ", ";
      if (b->is_virtual)
        prefix += "virtual ";
      prefix += b->access == CXX_ACCESS_PRIVATE     ? "private "
                : b->access == CXX_ACCESS_PROTECTED ? "protected "
                                                    : "public ";
      if (b->type && b->type->kind == CXX_TEMPLATE) {
        std::string p, m, s;
        write(b->type, p, m, s, 0, depth, mode, nullptr, true);
        prefix += p + m + s;
      } else if (b->type) {
        prefix += qualified_tag(b->type);
      }
    }
    if (members || bases) {
      prefix += "{\n";
      tabs(prefix, m_indent, depth);
    }
    for (CxxMemberNode* m = members; m; m = m->next) {
      member(t, members, m, prefix, depth, mode);
      if (m->next)
        tabs(prefix, m_indent, depth);
    }
    if (members)
      tabs(prefix, m_indent, depth);
    if (members || bases)
      prefix += "}";
    t->busy = 0;
  }

  void member(CxxTypeDesc* cls, CxxMemberNode* first, CxxMemberNode* m, std::string& out, int depth,
              int mode)
  {
    CxxDecl* d = m->decl;
    if (!d) {
      out += "\n";
      tabs(out, m_indent, depth - 1);
      out += "  ";
      out += m->access == CXX_ACCESS_PRIVATE     ? "private:\n"
             : m->access == CXX_ACCESS_PROTECTED ? "protected:\n"
                                                 : "public:\n";
      return;
    }
    const char* name = d->name ? d->name : "";
    std::string spec;
    cxx_specifier_words(d->flags, spec);
    if (m->is_access_decl) {
      if (d->name) {
        std::string q;
        const CxxScopeRef scope{d->scope_kind, d->scope};
        cxx_mangle_operator_name(q, d->name, &scope, "::", 1);
        out += q;
      } else {
        std::string p, mm, s;
        write(d->type, p, mm, s, 0, depth + 1, mode, cls, true);
        out += p;
      }
      out += ";\n";
      return;
    }
    if (!d->type) {
      out += std::string("int ") + name + ";\n";
      return;
    }
    std::string p, mm, s;
    if (CxxTypeDesc* tag = cxx_type_local_tag(d->type, cls)) {
      bool first_mention = !m->names_tag_only;
      for (CxxMemberNode* o = first; o && o != m && first_mention; o = o->next)
        if (o->decl && cxx_type_refers_to(o->decl->type, tag))
          first_mention = false;
      write(d->type, p, mm, s, first_mention ? 1 : 0, depth + 1, mode, cls, true);
      out += spec + p + " " + mm + name + s + ";\n";
      return;
    }
    if (d->flags & CXX_FLAG_FRIEND) {
      out += spec;
      CxxTypeDesc* ft = d->type;
      if (ft->kind == CXX_CLASS && cxx_tag_name(ft)) {
        out += "class ";
        out += qualified_tag(ft);
        out += ";\n";
        return;
      }
      write(ft, p, mm, s, 0, depth + 1, mode, cls->scope_kind ? cls->scope : nullptr, true);
      std::string q;
      const CxxScopeRef scope{d->scope_kind, d->scope};
      cxx_mangle_operator_name(q, d->name, &scope, "::", 1);
      out += p + mm + " " + q + s + ";\n";
      return;
    }
    if (d->type->kind == CXX_TYPEDEF && d->type->data && d->type->typedef_data()->name == d->name) {
      CxxTypeDesc* target = d->type->typedef_data()->target;
      bool expand_target = false;
      if (CxxTypeDesc* tag = cxx_type_local_tag(target, cls)) {
        (void)tag;
        expand_target = true;
        for (CxxMemberNode* o = first; o && o != m; o = o->next)
          if (o->decl && o->decl->type &&
              (o->decl->type == target || cxx_same_base_type(o->decl->type, target)))
            expand_target = false;
      }
      write(target, p, mm, s, expand_target ? 1 : 0, depth + 1, mode, cls, true);
      out += "typedef " + p + " " + mm + name + s + ";\n";
      return;
    }
    const bool is_function = d->type->kind == CXX_FUNCTION;
    const int with_body =
      (d->flags & CXX_FLAG_INLINE) && !d->value && mode != CXX_MODE_STUB ? 1 : 0;
    const int saved = m_definition;
    m_definition = with_body;
    write(d->type, p, mm, s, 0, depth + 1, mode, cls, true);
    m_definition = saved;
    out += spec + p + " " + mm + name + s;
    if (d->value && !(d->flags & CXX_FLAG_STATIC)) {
      std::string v;
      cval_to_text(d->value, v);
      out += (is_function || (d->flags & CXX_FLAG_MEMBER_INIT) ? "\t= " : "\t: ") + v;
    }
    out += !out.empty() && out.back() == '}' ? "\n" : ";\n";
  }

  void function(CxxTypeDesc* t, std::string& prefix, std::string& middle, std::string& suffix,
                int expand, int depth, int mode, CxxTypeDesc* context)
  {
    (void)middle;
    (void)context;
    CxxFunctionData* f = t->function_data();
    CxxTypeDesc* scope_ctx = t->scope_kind ? t->scope : nullptr;
    std::string rp, rm, rs;
    const bool has_return = f && f->return_type;
    if (has_return)
      write(f->return_type, rp, rm, rs, expand, depth, mode, scope_ctx, true);
    prefix += rp + rm;
    suffix += "(";
    CxxFunctionDetails* d = f ? f->details : nullptr;
    for (CxxParamNode* p = d ? d->first_param : nullptr; p; p = p->next) {
      CxxDecl* pd = p->decl;
      const bool ellipsis = pd && pd->type && pd->type->kind == CXX_ELLIPSIS;
      if (p != d->first_param && !ellipsis)
        suffix += ", ";
      if (!pd) {
        suffix += "int";
        continue;
      }
      std::string pp, pm, ps;
      write(pd->type, pp, pm, ps, 0, depth, mode, m_param_context ? m_param_context : context,
            true);
      suffix += pp + pm;
      if (pd->name && !ellipsis) {
        suffix += " ";
        suffix += pd->name;
      }
      suffix += ps;
      if (pd->value) {
        std::string v;
        cval_to_text(pd->value, v);
        suffix += " = " + v;
      }
    }
    suffix += ")";
    suffix += rs;
    if (d && d->this_qualifier) {
      // The qualifier of a member function qualifies no type of its own.
      for (CxxTypeDesc* q = d->this_qualifier; q; q = q->next_word)
        if (q->kind == CXX_QUALIFIER && q->data && q->qualifier_data()->word)
          suffix += std::string(" ") + q->qualifier_data()->word;
    }
    for (CxxThrowNode* th = d ? d->first_throw : nullptr; th; th = th->next) {
      if (th == d->first_throw)
        suffix += " throw (";
      if (th->type) {
        std::string tp, tm, ts;
        write(th->type, tp, tm, ts, 0, depth, CXX_MODE_PLAIN, scope_ctx, true);
        suffix += tp + tm + ts;
      }
      suffix += th->next ? ", " : ")";
    }
    if (m_definition && d && d->has_body) {
      for (CxxInitializerNode* i = d->first_init; i; i = i->next) {
        suffix += i == d->first_init ? " : " : ", ";
        suffix += i->name ? i->name : "";
        suffix += "(";
        for (CxxParamNode* a = i->first_arg; a; a = a->next) {
          if (a != i->first_arg)
            suffix += ", ";
          if (a->decl && a->decl->name)
            suffix += a->decl->name;
        }
        suffix += ")";
      }
      suffix += "\n";
      tabs(suffix, m_indent, depth);
      suffix += "{";
      std::string body;
      cxx_reindent_text(d->body_text, nullptr, m_indent, depth + 1, 1, body);
      suffix += body;
      tabs(suffix, m_indent, depth);
      suffix += "}";
    }
  }

  void qualifier(CxxTypeDesc* t, std::string& prefix, std::string& middle, std::string& suffix,
                 int expand, int depth, int mode, CxxTypeDesc* context, bool chain)
  {
    CxxQualifierData* q = t->qualifier_data();
    if (!q)
      return;
    const bool postfix = q->postfix;
    if (!postfix) {
      if (q->word)
        prefix += std::string(q->word) + " ";
      if (chain)
        for (CxxTypeDesc* c = t->next_word; c; c = c->next_word)
          if (c->kind == CXX_QUALIFIER && c->data && c->qualifier_data()->word)
            prefix += std::string(c->qualifier_data()->word) + " ";
      if (mode == CXX_MODE_RETURN_VALUE || mode == CXX_MODE_VARIABLE) {
        const size_t at = prefix.find("const");
        if (at != std::string::npos)
          prefix.erase(at, 5);
      }
    }
    write(q->target, prefix, middle, suffix, expand, depth, mode, context, true);
    if (postfix) {
      if (!middle.empty()) {
        prefix += " " + middle;
        middle.clear();
      }
      if (q->word)
        prefix += std::string(" ") + q->word;
      if (chain)
        for (CxxTypeDesc* c = t->next_word; c; c = c->next_word)
          if (c->kind == CXX_QUALIFIER && c->data && c->qualifier_data()->word)
            prefix += std::string(" ") + c->qualifier_data()->word;
    }
  }

  void tpl(CxxTypeDesc* t, std::string& prefix, std::string& suffix, int expand, int depth, int mode)
  {
    (void)mode;
    CxxTemplateData* d = t->template_data();
    prefix += "template ";
    if (!d)
      return;
    for (CxxParamNode* p = d->first_param; p; p = p->next) {
      if (p == d->first_param)
        prefix += "<";
      std::string pp, pm, ps;
      write(p->decl ? p->decl->type : nullptr, pp, pm, ps, 0, depth, CXX_MODE_TEMPLATE_ARGS, t, true);
      prefix += pp + pm;
      if (p->decl && p->decl->name) {
        prefix += " ";
        prefix += p->decl->name;
      }
      prefix += ps;
      if (p->type) {
        std::string dp, dm, ds;
        write(p->type, dp, dm, ds, 0, depth, CXX_MODE_TEMPLATE_ARGS, t, true);
        prefix += " = " + dp + dm + ds;
      }
      prefix += p->next ? ", " : "> ";
    }
    if (d->declaration) {
      std::string text;
      cxx_tpl_item_text(d->declaration, text);
      std::string body;
      cxx_reindent_text(text.c_str(), nullptr, m_indent, depth + 1, 0, body);
      prefix += " " + body;
      return;
    }
    prefix += d->is_struct ? "struct " : "class ";
    prefix += d->name ? d->name : "";
    prefix += " ";
    if (expand && d->body_text) {
      std::string body;
      cxx_reindent_text(d->body_text, nullptr, m_indent, depth + 1, 0, body);
      suffix += body;
    }
  }

  void instance(CxxTypeDesc* t, std::string& prefix, int depth)
  {
    if (t->origin)
      prefix += cxx_tag_name(t->origin) ? cxx_tag_name(t->origin) : "";
    CxxInstanceData* d = t->instance_data();
    for (CxxParamNode* a = d ? d->first : nullptr; a; a = a->next) {
      if (a == d->first)
        prefix += "<";
      if (a->decl) {
        std::string p, m, s;
        if (a->decl->type) {
          write(a->decl->type, p, m, s, 0, depth, CXX_MODE_TEMPLATE_ARGS, nullptr, true);
          prefix += p + m + s;
        }
        if (a->decl->name) {
          if (a->decl->type)
            prefix += " ";
          prefix += a->decl->name;
        }
      }
      prefix += a->next ? ", " : "> ";
    }
  }

public:
  CxxTypeDesc* m_param_context = nullptr;
};

}  // namespace

int cxx_type_to_text(CxxTypeDesc* type, std::string& prefix, std::string& middle,
                     std::string& suffix, int expand, const char* indent, int depth, int definition,
                     int mode, CxxTypeDesc* context_class, int chain)
{
  Writer w(indent, definition);
  if (type && type->kind == CXX_FUNCTION && mode == CXX_MODE_STUB)
    w.m_param_context = type->scope_kind ? type->scope : nullptr;
  w.write(type, prefix, middle, suffix, expand, depth, mode, context_class, chain != 0);
  return 1;
}

int cxx_type_to_text_chained(CxxTypeDesc* type, std::string& prefix, std::string& middle,
                             std::string& suffix, int expand, const char* indent, int depth,
                             int definition, int mode, CxxTypeDesc* context_class)
{
  return cxx_type_to_text(type, prefix, middle, suffix, expand, indent, depth, definition, mode,
                          context_class, 1);
}

std::string cxx_type_text(CxxTypeDesc* type, int mode, CxxTypeDesc* context_class)
{
  std::string p, m, s;
  cxx_type_to_text_chained(type, p, m, s, 0, "", 0, 0, mode, context_class);
  return p + m + s;
}

void cxx_specifier_words(uint32_t flags, std::string& out)
{
  out.clear();
  static const struct {
    uint32_t bit;
    const char* word;
  } words[] = {{CXX_FLAG_TYPEDEF, "typedef "},   {CXX_FLAG_FRIEND, "friend "},
               {CXX_FLAG_EXTERN, "extern "},     {CXX_FLAG_STATIC, "static "},
               {CXX_FLAG_AUTO, "auto "},         {CXX_FLAG_REGISTER, "register "},
               {CXX_FLAG_OVERLOAD, "overload "}, {CXX_FLAG_INLINE, "inline "}};
  for (const auto& w : words)
    if (flags & w.bit)
      out += w.word;
  static const struct {
    uint32_t bit;
    const char* word;
  } replacing[] = {{CXX_FLAG_VIRTUAL, "virtual "},
                   {CXX_FLAG_EXPORT, "export "},
                   {CXX_FLAG_EXPLICIT, "explicit "},
                   {CXX_FLAG_MUTABLE, "mutable "}};
  for (const auto& w : replacing)
    if (flags & w.bit)
      out = w.word;
}

void cxx_reindent_text(const char* text, const char* work, const char* indent, int count,
                       int final_newline, std::string& out)
{
  out.clear();
  const char* p = text ? text : work;
  if (!p)
    return;
  bool in_string = false, in_char = false;
  while (*p) {
    const char c = *p;
    if ((in_string || in_char) && c == '\\' && p[1]) {
      out += c;
      out += p[1];
      p += 2;
      continue;
    }
    if (c == '"' && !in_char)
      in_string = !in_string;
    else if (c == '\'' && !in_string)
      in_char = !in_char;
    if (c == '\n' && !in_string && !in_char) {
      // A run of line ends (with blanks between them) is one line end.
      const char* q = p;
      const char* last_newline = p;
      while (*q == '\n' || *q == ' ' || *q == '\t' || *q == '\r') {
        if (*q == '\n')
          last_newline = q;
        ++q;
      }
      out += '\n';
      tabs(out, indent, count - 1);
      p = last_newline + 1;
      continue;
    }
    out += c;
    ++p;
  }
  if (final_newline)
    out += '\n';
}

namespace {

struct OperatorWord {
  const char* token;
  const char* word;
};

// Longest tokens first, so that "<<=" is not read as "<<" and "=".
const OperatorWord operator_words[] = {
  {"->*", "arrow_star"}, {"<<=", "left_shift_assign"}, {">>=", "right_shift_assign"},
  {"!=", "not_equal"},   {"%=", "mod_assign"},         {"&&", "and"},
  {"&=", "and_assign"},  {"()", "function_call"},      {"*=", "mul_assign"},
  {"++", "increment"},   {"+=", "add_assign"},         {"--", "decrement"},
  {"-=", "sub_assign"},  {"->", "ptr"},                {".*", "dot_star"},
  {"/=", "div_assign"},  {"<<", "left_shift"},         {"<=", "less_equal"},
  {"==", "equal"},       {">=", "greater_equal"},      {">>", "right_shift"},
  {"[]", "subscript"},   {"^=", "xor_assign"},         {"|=", "or_assign"},
  {"||", "or"},          {"!", "not"},                 {"%", "mod"},
  {"&", "andbit"},       {"*", "mul"},                 {"+", "plus"},
  {"-", "minus"},        {".", "dot"},                 {"/", "div"},
  {"<", "less"},         {"=", "assign"},              {">", "greater"},
  {"^", "xorbit"},       {"|", "orbit"},               {"~", "invbit"},
};

void identifier_of(std::string& out, const char* name)
{
  if (std::strncmp(name, "operator", 8) == 0) {
    out += "operator_";
    const char* p = name + 8;
    if (*p)
      ++p;
    while (*p) {
      if (*p == ' ' || *p == ':') {
        out += '_';
        ++p;
        continue;
      }
      bool hit = false;
      for (const OperatorWord& w : operator_words) {
        const size_t n = std::strlen(w.token);
        if (std::strncmp(p, w.token, n) == 0) {
          out += w.word;
          p += n;
          hit = true;
          break;
        }
      }
      if (hit)
        continue;
      if (*p == '(' || *p == '[') {
        ++p;
        continue;
      }
      out += *p++;
    }
    return;
  }
  if (name[0] == '~') {
    out += "destructor_";
    out += name + 1;
    return;
  }
  for (const char* p = name; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
      out += *p;
    else if (*p != ' ')
      out += '_';
  }
}

void scope_path(std::string& out, const CxxTypeDesc* d, const char* separator, int depth)
{
  if (!d || depth > 100)
    return;
  const char* name = nullptr;
  if ((cxx_scope_name_of_class(d, &name) && name) || cxx_arg_class_name_of(d, &name)) {
    if (name) {
      const CxxScopeRef outer{d->scope_kind ? 1 : 0, d->scope};
      if (outer.kind && outer.scope)
        scope_path(out, outer.scope, separator, depth + 1);
      out += name;
      out += separator;
      return;
    }
  }
  if ((d->kind == CXX_UNION || d->kind == CXX_CLASS) && d->data) {
    if (d->scope_kind && d->scope)
      scope_path(out, d->scope, separator, depth + 1);
    // An unnamed namespace is reached from its enclosing scope through the
    // using-directive it comes with; its generated name is no C++ name.
    if (d->unnamed_namespace)
      return;
    const char* own = cxx_tag_name(d);
    out += own ? own : "";
    out += separator;
  } else if (d->kind == CXX_TEMPLATE) {
    if (d->scope_kind && d->scope)
      scope_path(out, d->scope, separator, depth + 1);
  }
}

}  // namespace

void cxx_mangle_operator_name(std::string& out, const char* name, const CxxScopeRef* scope,
                              const char* separator, int keep)
{
  if (scope && scope->kind == 1 && scope->scope) {
    std::string path;
    scope_path(path, scope->scope, separator ? separator : "::", 0);
    if (!name && !path.empty() && separator) {
      const size_t n = std::strlen(separator);
      if (path.size() >= n)
        path.erase(path.size() - n);
    }
    out += path;
  }
  if (!name)
    return;
  if (keep)
    out += name;
  else
    identifier_of(out, name);
}

// --- Declaration text. ---

namespace {

const char* storage_word(uint32_t flags)
{
  const char* word = nullptr;
  if (flags & CXX_FLAG_EXTERN)
    word = "extern ";
  if (flags & CXX_FLAG_STATIC)
    word = "static ";
  if (flags & CXX_FLAG_AUTO)
    word = "auto ";
  if (flags & CXX_FLAG_REGISTER)
    word = "register ";
  if (flags & CXX_FLAG_EXPORT)
    word = "export ";
  if (flags & CXX_FLAG_MUTABLE)
    word = "mutable ";
  return word;
}

bool pointer_to_object(CxxTypeDesc* t)
{
  if (!t || t->kind != CXX_POINTER || cxx_type_is_char_string(t))
    return false;
  CxxTypeDesc* target = t->data ? cxx_type_strip_names(t->pointer_data()->target) : nullptr;
  return !target || !(target->kind == CXX_ARRAY || target->kind == CXX_FUNCTION ||
                      target->kind == CXX_VOID);
}

void argument_list(CxxFunctionDetails* d, std::string& out, bool parentheses_always)
{
  if (!parentheses_always && (!d || !d->first_param))
    return;
  out += "(";
  bool first = true;
  for (CxxParamNode* p = d ? d->first_param : nullptr; p; p = p->next) {
    if (!p->decl || !p->decl->name)
      continue;
    if (p->decl->type && p->decl->type->kind == CXX_ELLIPSIS)
      continue;
    if (!first)
      out += ", ";
    first = false;
    if (pointer_to_object(cxx_type_resolve_typedefs(p->decl->type)))
      out += "&";
    out += p->decl->name;
  }
  out += ")";
}

std::string class_part(CxxDecl* decl)
{
  std::string q;
  if (decl->scope_kind == 1 && decl->scope) {
    const CxxScopeRef scope{1, decl->scope};
    cxx_mangle_operator_name(q, nullptr, &scope, "::", 1);
  }
  return q;
}

}  // namespace

int cxx_decl_to_text(CxxDecl* decl, std::string& out, const char* name_text, int mode, int expand,
                     int with_storage, const char* indent, const char* object_text)
{
  out = indent ? indent : "";
  if (!decl)
    return 1;
  if (with_storage)
    if (const char* w = storage_word(decl->flags))
      out = w;
  const char* name = decl->name ? decl->name : "";
  const char* ntext = name_text ? name_text : "";
  CxxTypeDesc* t = decl->type;
  CxxTypeDesc* context =
    mode == CXX_MODE_RETURN_VALUE || mode == CXX_MODE_VARIABLE ? nullptr
    : decl->scope_kind                                         ? decl->scope
                                                               : nullptr;
  if (!t) {
    out += name;
    return 1;
  }
  std::string p, m, s;
  switch (t->kind) {
  case CXX_KIND_UNUSED:
  case CXX_ELLIPSIS: return 1;
  case CXX_TEMPLATE:
    cxx_type_to_text_chained(t, p, m, s, expand, indent, 1, 0, mode, t->scope_kind ? t->scope : nullptr);
    out += p + s + ";";
    return 1;
  case CXX_TYPEDEF:
    if (t->data && t->typedef_data()->name == decl->name) {
      cxx_type_to_text_chained(t->typedef_data()->target, p, m, s, expand, indent, 1, 0, mode,
                               context);
      out += "typedef " + p + " " + m + name + s + ";";
      return 1;
    }
    break;
  case CXX_FUNCTION: break;
  default: break;
  }
  if (t->kind != CXX_FUNCTION) {
    cxx_type_to_text_chained(t, p, m, s, expand, indent, 1, 0, mode, context);
    out += p + " " + m + name + s + ";";
    return 1;
  }
  CxxFunctionData* f = t->function_data();
  CxxFunctionDetails* d = f ? f->details : nullptr;
  CxxTypeDesc* fscope = t->scope_kind ? t->scope : (decl->scope_kind ? decl->scope : nullptr);
  std::string rp, rm, rs;
  auto return_text = [&](CxxTypeDesc* ctx, int rmode) {
    rp.clear();
    rm.clear();
    rs.clear();
    if (f && f->return_type)
      cxx_type_to_text_chained(f->return_type, rp, rm, rs, 0, indent, 1, 0, rmode, ctx);
  };
  switch (mode) {
  case CXX_MODE_PLAIN:
  case CXX_MODE_VARIABLE: return 1;
  case CXX_MODE_RETURN_VALUE:
    return_text(nullptr, mode);
    if (rp + rm == "void" || !f || !f->return_type)
      return 1;
    out += rp + rm + " ret_" + ntext + rs + ";";
    return 1;
  case CXX_MODE_CALL: {
    return_text(fscope, mode);
    if (f && f->return_type && rp + rm != "void")
      out += std::string("ret_") + ntext + " = ";
    if (object_text && *object_text)
      out += std::string(object_text) + ".";
    out += name;
    argument_list(d, out, true);
    out += ";";
    return 1;
  }
  case CXX_MODE_PROTOTYPE:
    cxx_type_to_text_chained(t, p, m, s, expand, indent, 1, 0, mode, nullptr);
    out += p + " " + m + name + s;
    if (!((decl->flags & CXX_FLAG_INLINE) && decl->scope_kind == 1 && d && d->has_body))
      out += ";";
    return 1;
  case CXX_MODE_STUB: {
    return_text(nullptr, mode);
    if (f && f->return_type)
      out += rp + " " + rm;
    const char* shown = name;
    if (decl->scope_kind == 1 && decl->scope && decl->scope->kind == CXX_CLASS &&
        decl->scope->data && decl->scope->class_data()->template_relation == 1 &&
        decl->scope->origin && cxx_tag_name(decl->scope) && decl->name == cxx_tag_name(decl->scope))
      shown = cxx_tag_name(decl->scope->origin);
    {
      const CxxScopeRef scope{decl->scope_kind, decl->scope};
      cxx_mangle_operator_name(out, shown, &scope, "::", 1);
    }
    out += "(";
    int count = 0;
    for (CxxParamNode* q = d ? d->first_param : nullptr; q; q = q->next)
      ++count;
    for (CxxParamNode* q = d ? d->first_param : nullptr; q; q = q->next) {
      CxxDecl* pd = q->decl;
      if (q != d->first_param)
        out += ", ";
      if (pd && pd->type && pd->type->kind == CXX_ELLIPSIS) {
        out += " ...";
        continue;
      }
      CxxTypeDesc* pt = pd ? pd->type : nullptr;
      std::string pp, pm, ps;
      CxxTypeDesc* resolved = cxx_type_resolve_typedefs(pt);
      const bool is_pointer = resolved && resolved->kind == CXX_POINTER;
      CxxTypeDesc* target = is_pointer && resolved->data ? resolved->pointer_data()->target : nullptr;
      CxxTypeDesc* seen = cxx_type_strip_names(target);
      const bool to_void = seen && seen->kind == CXX_VOID;
      if (is_pointer && cxx_type_is_char_string(resolved)) {
        pp = "char";
        ps = "[200]";
      } else if (is_pointer && !to_void) {
        cxx_type_to_text_chained(target, pp, pm, ps, 0, indent, 1, 0, CXX_MODE_PLAIN, fscope);
      } else {
        cxx_type_to_text_chained(pt, pp, pm, ps, 0, indent, 1, 0, CXX_MODE_PLAIN, fscope);
      }
      out += pp;
      if (pd && pd->name) {
        out += " " + pm + " ";
        out += is_pointer && !to_void ? "_inout" : "_in";
        out += " ";
        out += pd->name;
      } else if (count > 1) {
        cxx_report(3, "NOMPARINC", ntext);
      }
      out += ps;
    }
    out += ");";
    return 1;
  }
  case CXX_MODE_OBJECT_POINTER: {
    std::string cls = class_part(decl);
    if (cls.empty())
      cls = name[0] == '~' ? name + 1 : name;
    std::string id;
    cxx_mangle_operator_name(id, name, nullptr, "_", 0);
    out += cls + " *pt_" + id + ";";
    return 1;
  }
  case CXX_MODE_CREATE: {
    std::string id;
    cxx_mangle_operator_name(id, name, nullptr, "_", 0);
    out += "pt_" + id + " = new ";
    if (object_text && *object_text) {
      out += object_text;
    } else {
      const std::string cls = class_part(decl);
      out += cls.empty() ? id : cls;
    }
    argument_list(d, out, false);
    out += ";";
    return 1;
  }
  case CXX_MODE_DELETE: {
    std::string id;
    cxx_mangle_operator_name(id, name, nullptr, "_", 0);
    out += "delete pt_" + id + ";";
    return 1;
  }
  default: return 1;
  }
}

// --- Member queries. ---

int cxx_member_accessible(const CxxMemberNode* member, int include_functions, int unit_is_friend)
{
  if (!member || !member->decl)
    return 0;
  const int a = member->access;
  const bool inherited = a & CXX_ACCESS_INHERITED;
  if (!((a & CXX_ACCESS_PUBLIC) ||
        (inherited && (a & (CXX_ACCESS_BASE_FRIEND | CXX_ACCESS_BASE_UNIT_FRIEND))) ||
        (unit_is_friend && !inherited)))
    return 0;
  CxxDecl* d = member->decl;
  CxxTypeDesc* t = d->type;
  if (!t)
    return 1;
  if (t->kind == CXX_TYPEDEF)
    return d->name && t->data && t->typedef_data()->name != d->name ? 1 : 0;
  if (t->kind == CXX_FUNCTION)
    return d->name && include_functions != 1 ? 1 : 0;
  CxxTypeDesc* s = t;
  int guard = 0;
  while (s && s->kind == CXX_QUALIFIER && s->data && ++guard < 100)
    s = s->qualifier_data()->target;
  if (s && s->kind == CXX_CLASS && !d->name)
    return 0;
  if (s && (s->kind == CXX_CLASS || s->kind == CXX_UNION)) {
    for (CxxTypeDesc* c = d->scope_kind ? d->scope : nullptr; c && ++guard < 200;
         c = c->scope_kind ? c->scope : nullptr)
      if (c == s)
        return 0;
    return 1;
  }
  return d->name ? 1 : 0;
}

int cxx_member_index(CxxTypeDesc* type, const char* name, int include_functions)
{
  if (!type || !name)
    return 1;
  switch (type->kind) {
  case CXX_ENUM: {
    int i = 1;
    for (CxxEnumerator* e = type->data ? type->enum_data()->first : nullptr; e; e = e->next, ++i)
      if (e->name && std::strcmp(e->name, name) == 0)
        return i;
    return 0;
  }
  case CXX_UNION: {
    int i = 1;
    for (CxxMemberNode* m = type->data ? type->union_data()->first_member : nullptr; m;
         m = m->next, ++i)
      if (m->decl && m->decl->name && std::strcmp(m->decl->name, name) == 0)
        return i;
    return 0;
  }
  case CXX_TYPEDEF:
  case CXX_QUALIFIER: return cxx_member_index(cxx_type_target(type), name, include_functions);
  case CXX_TEMPLATE: return 0;
  case CXX_CLASS: {
    if (!type->data)
      return 0;
    CxxClassData* c = type->class_data();
    int i = 0;
    for (int pass = 0; pass < 2; ++pass)
      for (CxxMemberNode* m = pass ? c->first_inherited : c->first_member; m; m = m->next) {
        if (!cxx_member_accessible(m, include_functions, c->unit_is_friend))
          continue;
        ++i;
        if (m->decl->name) {
          std::string squeezed(std::strlen(m->decl->name) + 1, '\0');
          cxx_squeeze_blanks(m->decl->name, squeezed.data());
          if (std::strcmp(squeezed.c_str(), name) == 0)
            return i;
        } else if (m->decl->type && m->decl->type->kind == CXX_UNION &&
                   cxx_member_index(m->decl->type, name, include_functions) > 0) {
          return i;
        }
      }
    return 0;
  }
  default: return 1;
  }
}

int cxx_scalar_count(CxxTypeDesc* type, int flatten, int include_functions)
{
  return cxx_type_field_count(type, flatten, include_functions, 1000);
}

CxxMemberNode* cxx_member_path(CxxTypeDesc* type, int n, int* counter, std::string& path,
                               int flatten)
{
  int local = 0;
  if (!counter)
    counter = &local;
  for (int guard = 0; guard < 1000; ++guard) {
    type = cxx_type_strip_names(type);
    if (!type || !type->data)
      return nullptr;
    if (type->kind == CXX_UNION) {
      for (CxxMemberNode* m = type->union_data()->first_member; m; m = m->next) {
        if (*counter + 1 == n) {
          path += ".";
          path += m->decl && m->decl->name ? m->decl->name : "";
          return m;
        }
        ++*counter;
      }
      return nullptr;
    }
    if (type->kind != CXX_CLASS)
      return nullptr;
    CxxClassData* c = type->class_data();
    CxxMemberNode* hit = nullptr;
    for (int pass = 0; pass < 2 && !hit; ++pass)
      for (CxxMemberNode* m = pass ? c->first_inherited : c->first_member; m && !hit; m = m->next) {
        if (!cxx_member_accessible(m, 1, c->unit_is_friend))
          continue;
        const int count = flatten ? cxx_scalar_count(m->decl->type, flatten, 1) : 1;
        if (flatten ? *counter + count < n : *counter + 1 != n) {
          *counter += count;
          continue;
        }
        hit = m;
      }
    if (!hit)
      return nullptr;
    path += ".";
    path += hit->decl->name ? hit->decl->name : "";
    CxxTypeDesc* inner = cxx_type_resolve_typedefs(hit->decl->type);
    if (!(flatten && inner && inner->kind == CXX_CLASS))
      return hit;
    type = inner;
  }
  return nullptr;
}

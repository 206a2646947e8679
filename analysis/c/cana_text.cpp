// C text of types and declarations: the three-part form of a type and the
// declaration, prototype, return-variable, call and stub-header forms.
#include <string>

#include "analysis/c/cana_internal.h"
#include "analysis/c/cana_text.h"

namespace {

std::string tabs(int depth) {
  return std::string(depth > 0 ? static_cast<size_t>(depth) : 0, '\t');
}

std::string blanks_for_line_ends(const char* text) {
  std::string s = text ? text : "";
  for (char& c : s)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return s;
}

bool is_array_or_function(const CanaTypeDesc* t) {
  return t && (t->kind == CANA_ARRAY || t->kind == CANA_FUNCTION);
}

void write_members(CanaTypeDesc* t, std::string& base, const char* indent, int depth, bool chained) {
  auto* sd = t->structData();
  if (!sd || !sd->first) return;
  std::string lineStart = std::string(indent ? indent : "") + tabs(depth);
  base += "{\n" + lineStart;
  for (CanaMember* m = sd->first; m; m = m->next) {
    CanaTypeDesc* mt = m->decl ? m->decl->type : nullptr;
    const char* name = m->decl && m->decl->name ? m->decl->name : "";
    if (t->kind == CANA_STRUCT && mt && mt->kind == CANA_POINTER && mt->box() && mt->box()->pointee == t) {
      base += std::string("struct ") + (sd->tag ? sd->tag : "") + " *" + name;
    } else {
      std::string b, p, s;
      cana_type_text_parts(mt, b, p, s, false, indent, depth + 1, 0, chained);
      base += b + " " + p + name + s;
    }
    if (m->width) base += std::string(" : ") + m->width;
    base += ";\n" + lineStart;
  }
  base += "}";
}

// The chained next word of a pointer, written as " word ".
std::string next_word_text(CanaTypeDesc* next, const char* indent, int depth, int mode) {
  std::string b, p, s;
  cana_type_text_parts(next, b, p, s, false, indent, depth, mode, true);
  return " " + b + p + s + " ";
}

void write_pointer(CanaTypeDesc* t, std::string& base, std::string& prefix, std::string& suffix, bool expand,
                   const char* indent, int depth, int mode, bool chained) {
  CanaTypeDesc* pointee = t->box() ? t->box()->pointee : nullptr;
  if (mode == 7) {
    CanaTypeDesc* r = cana_type_resolve(pointee);
    if (cana_type_is_char_string(t)) {
      base += "char ";
      suffix += "[200]";
      return;
    }
    if (!r || (r->kind != CANA_ARRAY && r->kind != CANA_FUNCTION && r->kind != CANA_VOID)) {
      cana_type_text_parts(pointee, base, prefix, suffix, expand, indent, depth, 7, chained);
      return;
    }
    mode = 0;
  }
  // The pointed-to type is the inner part of the declarator: its prefix
  // stands further from the name than this pointer's star.
  std::string b, p, s;
  cana_type_text_parts(pointee, b, p, s, expand, indent, depth, mode, chained);
  std::string star = "*";
  if (chained && t->next) star += next_word_text(t->next, indent, depth, mode);
  if (is_array_or_function(pointee)) {
    if (p.empty()) {
      base += b + " (";
      prefix += star;
    } else {
      base += b;
      prefix += p + "(" + star;
    }
    suffix += ")" + s;
  } else {
    base += b;
    prefix += p + star;
    suffix += s;
  }
}

void write_array(CanaTypeDesc* t, std::string& base, std::string& prefix, std::string& suffix, bool expand,
                 const char* indent, int depth, int mode, bool chained) {
  auto* ad = t->arrayData();
  suffix += "[";
  if (ad->dimText) {
    std::string dim = blanks_for_line_ends(ad->dimText);
    suffix += dim;
    if (dim.find_first_not_of(' ') == std::string::npos) suffix += "100";
  } else {
    int count = ad->dimValue ? cana_initializer_count(ad->dimValue, cana_current_unit()) : -1;
    if (count >= 0) suffix += std::to_string(count);
    else if (mode == 4 || mode == 7) suffix += "10";
  }
  suffix += "]";
  cana_type_text_parts(ad->element, base, prefix, suffix, expand, indent, depth, mode, chained);
}

void write_function(CanaTypeDesc* t, std::string& base, std::string& suffix, bool expand, const char* indent,
                    int depth, int mode, bool chained) {
  auto* fd = t->functionData();
  std::string b, p, s;
  cana_type_text_parts(fd->ret, b, p, s, expand, indent, depth, mode, chained);
  base += b + p;
  suffix += "(";
  for (CanaParam* prm = fd->first; prm; prm = prm->next) {
    std::string pp, ps;
    cana_type_text_parts(prm->decl ? prm->decl->type : nullptr, suffix, pp, ps, false, indent, depth, mode, chained);
    suffix += pp;
    if (prm->decl && prm->decl->name) suffix += std::string(" ") + prm->decl->name;
    suffix += ps;
    if (prm->next) suffix += ", ";
  }
  suffix += ")" + s;
}

}  // namespace

int cana_type_text_parts(CanaTypeDesc* t, std::string& base, std::string& prefix, std::string& suffix, bool expand,
                         const char* indent, int depth, int mode, bool chained) {
  if (!t) {
    base += "int";
    return 1;
  }
  auto withNext = [&](const char* word) {
    base += word ? word : "";
    if (chained && t->next) {
      base += " ";
      cana_type_text_parts(t->next, base, prefix, suffix, false, indent, depth, mode, chained);
    }
  };
  switch (t->kind) {
    case CANA_INTEGRAL:
      withNext(t->intData()->name);
      break;
    case CANA_FLOATING:
      withNext(t->floatData()->name);
      break;
    case CANA_VOID:
      withNext("void");
      break;
    case CANA_ELLIPSIS:
      base += "...";
      break;
    case CANA_TYPEDEF:
      base += t->typedefData() && t->typedefData()->name ? t->typedefData()->name : "";
      break;
    case CANA_STRUCT:
    case CANA_UNION: {
      const char* tag = t->structData() ? t->structData()->tag : nullptr;
      base += t->kind == CANA_STRUCT ? "struct " : "union ";
      if (tag) base += std::string(tag) + " ";
      if (tag && !expand) break;
      write_members(t, base, indent, depth, chained);
      break;
    }
    case CANA_ENUM: {
      auto* ed = t->enumData();
      const char* tag = ed ? ed->tag : nullptr;
      base += "enum ";
      if (tag) base += std::string(tag) + " ";
      if ((tag && !expand) || !ed) break;
      for (CanaEnumerator* e = ed->first; e; e = e->next) {
        if (e == ed->first) base += "{\n";
        base += std::string(indent ? indent : "") + "\t" + (e->name ? e->name : "");
        if (e->valueExpr) base += std::string(" = ") + e->valueExpr;
        base += e->next ? ",\n" : "\n" + std::string(indent ? indent : "") + "}";
      }
      break;
    }
    case CANA_POINTER:
      write_pointer(t, base, prefix, suffix, expand, indent, depth, mode, chained);
      break;
    case CANA_ARRAY:
      write_array(t, base, prefix, suffix, expand, indent, depth, mode, chained);
      break;
    case CANA_FUNCTION:
      write_function(t, base, suffix, expand, indent, depth, mode, chained);
      break;
    case CANA_QUALIFIER: {
      auto* q = t->qualifier();
      std::string word = q->word ? q->word : "";
      bool suppressed = word == "inline" || (word == "const" && (mode == 1 || mode == 7));
      bool shown = !suppressed && (!q->chainedOnly || chained);
      if (shown && q->placement == 0) base += " " + word + " ";
      if (q->qualified) cana_type_text_parts(q->qualified, base, prefix, suffix, false, indent, depth, mode, chained);
      if (shown && q->placement == 1) base += " " + word + " ";
      break;
    }
    default:
      break;
  }
  return 1;
}

int cana_type_to_text(CanaTypeDesc* t, std::string& base, std::string& prefix, std::string& suffix, bool expand,
                      const char* indent, int depth, int mode) {
  return cana_type_text_parts(t, base, prefix, suffix, expand, indent, depth, mode, false);
}

int cana_type_to_text_chained(CanaTypeDesc* t, std::string& base, std::string& prefix, std::string& suffix,
                              bool expand, const char* indent, int depth, int mode) {
  return cana_type_text_parts(t, base, prefix, suffix, expand, indent, depth, mode, true);
}

// ---------------------------------------------------------------------------
// Declarations.

namespace {

bool non_void(CanaTypeDesc* t) {
  CanaTypeDesc* r = cana_type_resolve(t);
  return !r || r->kind != CANA_VOID;
}

bool is_unnamed_void(const CanaParam* p) {
  return p && p->decl && !p->decl->name && p->decl->type && p->decl->type->kind == CANA_VOID;
}

void call_text(CanaDecl* e, CanaFunctionData* fd, std::string& out, const char* retName) {
  if (non_void(fd->ret)) out += std::string("ret_") + (retName ? retName : "") + " = ";
  out += std::string(e->name ? e->name : "") + "(";
  for (CanaParam* p = fd->first; p; p = p->next) {
    if (!p->decl || !p->decl->name) continue;
    CanaTypeDesc* t = cana_type_resolve(p->decl->type);
    if (t && t->kind == CANA_POINTER && !cana_type_is_char_string(t)) {
      CanaTypeDesc* pe = cana_type_resolve(t->box() ? t->box()->pointee : nullptr);
      if (!pe || (pe->kind != CANA_ARRAY && pe->kind != CANA_FUNCTION && pe->kind != CANA_VOID)) out += "&";
    }
    out += p->decl->name;
    bool beforeEllipsis = p->next && !p->next->next && p->next->decl && p->next->decl->type &&
                          p->next->decl->type->kind == CANA_ELLIPSIS;
    if (p->next && !beforeEllipsis) out += ", ";
  }
  out += ")";
}

void prototype_text(CanaDecl* e, CanaFunctionData* fd, std::string& out, const std::string& r,
                    const std::string& retSuffix) {
  out += r + " " + (e->name ? e->name : "");
  if (!cana_settings().prototypes) {
    out += "()";
  } else {
    out += "(";
    if (fd->count == 0 || (fd->first && !fd->first->next && is_unnamed_void(fd->first))) {
      out += "void";
    } else {
      for (CanaParam* p = fd->first; p; p = p->next) {
        std::string b, pre, suf;
        cana_type_to_text_chained(p->decl ? p->decl->type : nullptr, b, pre, suf, false, "", 0, 0);
        out += b;
        if (!pre.empty()) out += " " + pre;
        if (p->decl && p->decl->name) out += std::string(" ") + p->decl->name;
        out += suf;
        if (p->next) out += ", ";
      }
    }
    out += ")";
  }
  out += retSuffix;
}

void stub_header_text(CanaDecl* e, CanaFunctionData* fd, std::string& out, const std::string& r,
                      const std::string& retSuffix, const char* retName, const char* indent) {
  out += r + " " + (e->name ? e->name : "") + "(";
  int unnamed = 0;
  for (CanaParam* p = fd->first; p; p = p->next) {
    CanaTypeDesc* pt = p->decl ? p->decl->type : nullptr;
    std::string b, pre, suf;
    bool modifiable = cana_is_modifiable_pointer(pt);
    if (!modifiable) {
      cana_type_to_text_chained(pt, b, pre, suf, false, indent, 1, 4);
    } else if (cana_type_is_char_string(pt)) {
      b = "char";
      suf = "[200]";
    } else {
      cana_type_to_text_chained(cana_pointee_type(pt), b, pre, suf, false, indent, 1, 4);
    }
    out += b;
    bool isVoid = pt && pt->kind == CANA_VOID;
    bool isEllipsis = pt && pt->kind == CANA_ELLIPSIS;
    if (p->decl && !p->decl->name && !isVoid && !isEllipsis)
      p->decl->name = cana_intern("p" + std::to_string(++unnamed));
    if (p->decl && p->decl->name) {
      out += " " + pre + " ";
      if (modifiable) out += "_inout";
      else if (!cana_is_function_pointer(pt)) out += "_in";
      out += std::string(" ") + p->decl->name;
    } else if (isVoid && fd->count > 1) {
      cana_emit_message(3, "PARAMINCO", retName, nullptr, 0);
    }
    out += suf;
    if (p->next) out += ", ";
  }
  // A function returning a pointer to a function or an array closes its
  // declarator after the parameters.
  out += ")" + retSuffix;
}

bool is_typedef_entry(const CanaDecl* e) {
  return e->type && e->type->kind == CANA_TYPEDEF && e->type->data && e->type->typedefData()->name == e->name;
}

}  // namespace

int cana_entry_to_text(CanaDecl* e, std::string& out, const char* retName, int mode, bool expand,
                       const char* indent) {
  if (!e) return 1;
  const char* name = e->name ? e->name : "";
  CanaTypeDesc* t = e->type;
  if (!t) {
    out += name;
    return 1;
  }
  if (t->kind <= CANA_UNION || t->kind == CANA_QUALIFIER) {
    std::string b, p, s;
    cana_type_to_text_chained(t, b, p, s, expand, indent, 1, mode);
    if (cana_settings().recording && t->kind == CANA_ARRAY) {
      for (CanaTypeList* l = e->further; l; l = l->next) {
        if (!l->type || l->type->kind != CANA_ARRAY) continue;
        std::string fb, fp, fs;
        cana_type_to_text_chained(l->type, fb, fp, fs, expand, indent, 1, mode);
        if (fs.size() > s.size()) s = fs;
      }
    }
    out += b + " " + p + name + s;
    return 1;
  }
  switch (t->kind) {
    case CANA_TYPEDEF: {
      std::string b, p, s;
      if (is_typedef_entry(e)) {
        out += "typedef ";
        cana_type_to_text_chained(t->typedefData()->named, b, p, s, false, indent, 1, mode);
      } else {
        cana_type_to_text_chained(t, b, p, s, false, indent, 1, mode);
      }
      out += b + " " + p + name + s;
      break;
    }
    case CANA_VOID:
      out += std::string("void ") + name;
      break;
    case CANA_FUNCTION: {
      auto* fd = t->functionData();
      std::string rb, rp, rs;
      cana_type_to_text_chained(fd->ret, rb, rp, rs, expand, indent, 1, mode);
      std::string r = rb + rp;
      if (rs.size() > 2000) rs.resize(2000);
      switch (mode) {
        case 1:
          if (non_void(fd->ret)) out += r + " ret_" + (retName ? retName : "");
          break;
        case 2:
          call_text(e, fd, out, retName);
          break;
        case 3:
          prototype_text(e, fd, out, r, rs);
          break;
        case 4:
          stub_header_text(e, fd, out, r, rs, retName, indent);
          break;
        default:
          break;
      }
      break;
    }
    default:
      break;
  }
  return 1;
}

int cana_decl_to_text(CanaDecl* e, std::string& out, const char* retName, int mode, bool expand, bool storage,
                      const char* indent) {
  out = indent ? indent : "";
  if (storage && e) {
    if (e->storage & CANA_EXTERN) out = "extern ";
    if (e->storage & CANA_STATIC) out = "static ";
    if (e->storage & CANA_AUTO) out = "auto ";
    if (e->storage & CANA_REGISTER) out = "register ";
  }
  int r = cana_entry_to_text(e, out, retName, mode, expand, indent);
  if (out.empty()) return r;
  if (e && e->init && out.rfind("extern ", 0) != 0) out += std::string(" = ") + e->init;
  out += ";";
  return r;
}

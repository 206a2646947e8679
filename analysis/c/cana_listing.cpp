// The symbol-table listing: framed header and titles, global and local
// variables and the declared tag types, described in words.
#include <string>
#include <vector>

#include "analysis/c/cana_expr.h"
#include "analysis/c/cana_internal.h"
#include "analysis/c/cana_text.h"

namespace {

enum Word {
  W_TOOL, W_VERSION, W_COMMAND, W_FILE, W_DATE, W_TITLE, W_GLOBALS, W_LOCALS, W_TYPES, W_INTEGER, W_UNSIGNED,
  W_CHARACTER, W_REAL, W_ARRAY, W_POINTER, W_FUNCTION, W_STRUCTURE, W_UNION, W_ENUM, W_SELF, W_UNSPECIFIED
};

// The words of the listing in French, French with accents (ISO 8859-1) and English.
const char* const kWords[][3] = {
    {"OUTIL", "OUTIL", "TOOL"},
    {"VERSION", "VERSION", "VERSION"},
    {"COMMANDE", "COMMANDE", "COMMAND"},
    {"FICHIER", "FICHIER", "FILE"},
    {"DATE", "DATE", "DATE"},
    {"TABLE DES SYMBOLES", "TABLE DES SYMBOLES", "SYMBOLS TABLE"},
    {"Variables globales", "Variables globales", "Global variables"},
    {"Variables locales au service %s", "Variables locales au service %s", "Variables for %s's service"},
    {"Types declares", "Types declar\xE9s", "Declared types"},
    {"entier", "entier", "integer"},
    {"entier non signe", "entier non sign\xE9", "unsigned integer"},
    {"caractere", "caract\xE8re", "character"},
    {"reel", "r\xE9\x65l", "real"},
    {"tableau [%s] de", "tableau [%s] de", "array [%s] of"},
    {"pointeur sur", "pointeur sur", "pointer on"},
    {"fonction retournant", "fonction retournant", "function returning"},
    {"structure", "structure", "structure"},
    {"union", "union", "union"},
    {"enum", "enum", "enum"},
    {"%s pointeur sur la structure en cours", "%s pointeur sur la structure en cours",
     "%s pointer on the current structure"},
    {"type non precise", "type non precis\xE9", "type not specified"},
};

std::string word(Word w) {
  int lang = cana_settings().language;
  if (lang < 0 || lang > 2) lang = 2;
  return kWords[w][lang];
}

std::string with_argument(Word w, const std::string& argument) {
  std::string s = word(w);
  size_t p = s.find("%s");
  if (p != std::string::npos) s.replace(p, 2, argument);
  return s;
}

// The line writer of the listing being written.
CanaLineWriter& writer() {
  static CanaLineWriter w;
  return w;
}

void write_line(const char* fileName, FILE* file, const std::string& text) {
  if (writer()) writer()(fileName, file, text);
}

std::string framed(const std::string& text, const char* fill) {
  std::string s = text;
  cana_comment_line(s, fill);
  return s;
}

void blank_line(FILE* f, const char* name) { write_line(name, f, framed("", " ")); }
void star_line(FILE* f, const char* name) { write_line(name, f, framed("", "*")); }

CanaTypeDesc* skip_qualifiers(CanaTypeDesc* t) {
  while (t && t->kind == CANA_QUALIFIER) t = t->qualifier() ? t->qualifier()->qualified : nullptr;
  return t;
}

bool is_typedef_entry(const CanaDecl* e) {
  return e->type && e->type->kind == CANA_TYPEDEF && e->type->data && e->type->typedefData()->name == e->name;
}

bool is_tag_kind(const CanaTypeDesc* t) {
  return t && (t->kind == CANA_STRUCT || t->kind == CANA_UNION || t->kind == CANA_ENUM);
}

const char* tag_name(const CanaTypeDesc* t) {
  if (!t || !t->data) return nullptr;
  return t->kind == CANA_ENUM ? t->enumData()->tag : t->structData()->tag;
}

// The structs whose bodies are being described, so that types which refer
// to each other through members named like their tags are not described
// without end.
std::vector<const CanaTypeDesc*>& open_bodies() {
  static std::vector<const CanaTypeDesc*> open;
  return open;
}

void describe(CanaTypeDesc* t, std::string& text, const char* listed);

void describe_struct(CanaTypeDesc* t, std::string& text, const char* listed) {
  bool isStruct = t->kind == CANA_STRUCT;
  text += " " + word(isStruct ? W_STRUCTURE : W_UNION);
  const char* tag = tag_name(t);
  bool open = false;
  for (const CanaTypeDesc* o : open_bodies()) open = open || o == t;
  if ((tag && !cana_same_text(tag, listed)) || open) {
    if (tag) text += std::string(" ") + tag;
    return;
  }
  open_bodies().push_back(t);
  text += " {\n";
  for (CanaMember* m = t->structData() ? t->structData()->first : nullptr; m; m = m->next) {
    text += "\t";
    CanaTypeDesc* mt = m->decl ? m->decl->type : nullptr;
    const char* name = m->decl ? m->decl->name : nullptr;
    if (isStruct && mt && mt->kind == CANA_POINTER && mt->box() && mt->box()->pointee == t) {
      text += with_argument(W_SELF, name ? name : "");
    } else {
      if (name) text += isStruct ? std::string(name) + " " : std::string(" ") + name;
      describe(mt, text, name);
    }
    if (m->width) text += std::string(": ") + m->width;
    text += ";\n";
  }
  text += "}";
  open_bodies().pop_back();
}

void describe_enum(CanaTypeDesc* t, std::string& text, const char* listed) {
  text += " " + word(W_ENUM);
  const char* tag = tag_name(t);
  if (tag && !cana_same_text(tag, listed)) {
    text += std::string(" ") + tag;
    return;
  }
  text += " {\n";
  for (CanaEnumerator* e = t->enumData() ? t->enumData()->first : nullptr; e; e = e->next) {
    text += "\t";
    if (e->name) {
      text += std::string(" ") + e->name;
      if (e->valueExpr) text += std::string(" = ") + e->valueExpr;
      text += e->next ? ",\n" : "\n";
    } else if (e->next) {
      text += " ,";
    }
  }
  text += "}";
}

void describe(CanaTypeDesc* t, std::string& text, const char* listed) {
  if (!t) {
    text += " int(" + word(W_UNSPECIFIED) + ")";
    return;
  }
  switch (t->kind) {
    case CANA_INTEGRAL: {
      auto* d = t->intData();
      text += " " + word(d->signedSize > 0 ? W_UNSIGNED : d->charFlag ? W_CHARACTER : W_INTEGER);
      break;
    }
    case CANA_FLOATING:
      text += " " + word(W_REAL);
      break;
    case CANA_STRUCT:
    case CANA_UNION:
      describe_struct(t, text, listed);
      break;
    case CANA_ENUM:
      describe_enum(t, text, listed);
      break;
    case CANA_POINTER:
      text += " " + word(W_POINTER);
      describe(t->box() ? t->box()->pointee : nullptr, text, listed);
      break;
    case CANA_ARRAY: {
      auto* ad = t->arrayData();
      std::string dim;
      if (ad->dimText) {
        dim = ad->dimText;
        for (char& c : dim)
          if (c == '\n' || c == '\r') c = ' ';
      } else if (ad->dimValue) {
        int count = cana_initializer_count(ad->dimValue, "");
        if (count >= 0) dim = std::to_string(count);
      }
      text += " " + with_argument(W_ARRAY, dim);
      describe(ad->element, text, listed);
      break;
    }
    case CANA_TYPEDEF:
      if (t->typedefData() && !cana_same_text(t->typedefData()->name, listed)) {
        text += " ";
        describe(t->typedefData()->named, text, listed);
      }
      break;
    case CANA_FUNCTION: {
      auto* fd = t->functionData();
      text += " " + word(W_FUNCTION);
      describe(fd->ret, text, listed);
      text += " (";
      for (CanaParam* p = fd->first; p; p = p->next) {
        text += "\t";
        if (p->decl && p->decl->name) text += p->decl->name;
        describe(p->decl ? p->decl->type : nullptr, text, p->decl ? p->decl->name : nullptr);
        if (p->next) text += ",\n";
      }
      text += ")";
      break;
    }
    case CANA_VOID:
      text += " void (" + word(W_UNSPECIFIED) + ")";
      break;
    case CANA_QUALIFIER:
      if (t->qualifier()->word && *t->qualifier()->word) {
        text += ' ';
        text += t->qualifier()->word;
      }
      describe(t->qualifier()->qualified, text, listed);
      break;
    default:
      text += " ...";
      break;
  }
}

}  // namespace

void cana_type_listing_text(CanaTypeDesc* type, std::string& text, const char* listedName) {
  describe(type, text, listedName);
}

void cana_comment_line(std::string& text, const char* fill) {
  char f = fill && *fill ? *fill : ' ';
  std::string w = "/*";
  size_t breaks = 0;
  for (char c : text) {
    if ((w.size() + 3 - breaks) % 72 == 0) {
      w += " */\n/*  ";
      breaks++;
    }
    w += c;
  }
  while ((w.size() + 2 - breaks) % 72 != 0) w += f;
  w += "*/";
  text = w;
}

void cana_listing_header(FILE* f, const char* name, const char* tool, const char* version, const char* command,
                         const char* date) {
  auto s = [](const char* t) { return std::string(t ? t : ""); };
  star_line(f, name);
  blank_line(f, name);
  write_line(name, f, framed("  " + word(W_TOOL) + ": " + s(tool) + "        " + word(W_VERSION) + ": " + s(version), " "));
  blank_line(f, name);
  write_line(name, f, framed("  " + word(W_COMMAND) + ": " + s(command), " "));
  blank_line(f, name);
  write_line(name, f, framed("  " + word(W_FILE) + ": " + s(name), " "));
  blank_line(f, name);
  write_line(name, f, framed("  " + word(W_DATE) + ": " + s(date), " "));
  blank_line(f, name);
  star_line(f, name);
  blank_line(f, name);
  write_line(name, f, framed(std::string(16, ' ') + word(W_TITLE), " "));
  blank_line(f, name);
  star_line(f, name);
  write_line(name, f, "");
}

void cana_listing_title(FILE* f, const char* name, const char* title) {
  star_line(f, name);
  blank_line(f, name);
  write_line(name, f, framed(std::string(8, ' ') + (title ? title : ""), " "));
  blank_line(f, name);
  star_line(f, name);
  write_line(name, f, "");
}

void cana_listing_declaration(FILE* f, const char* name, CanaSymbolTable*, CanaDecl* e) {
  std::string text = std::string(e->name ? e->name : "") + " :";
  if (text.size() < 24) text.append(24 - text.size(), ' ');
  describe(e->type, text, nullptr);
  write_line(name, f, text);
}

void cana_listing_tag(FILE* f, const char* name, CanaSymbolTable*, CanaDecl* e) {
  CanaTypeDesc* t = e->type;
  const char* tag = is_tag_kind(t) ? tag_name(t) : nullptr;
  if (!tag) return;
  std::string text = std::string(tag) + " :";
  describe(t, text, tag);
  write_line(name, f, text);
  write_line(name, f, "");
}

void cana_listing_globals(FILE* f, const char* name, CanaSymbolTable* table) {
  bool titled = false;
  for (int b = 0; b < 100; b++)
    for (CanaLink* n = table->symbols[b].head; n; n = n->next) {
      CanaDecl* e = n->decl;
      if (!e || e->owner) continue;
      CanaTypeDesc* t = skip_qualifiers(e->type);
      if (!t || is_typedef_entry(e) || t->kind == CANA_FUNCTION || t->kind == CANA_ELLIPSIS) continue;
      if (is_tag_kind(t) && !e->name) continue;
      if (!titled) cana_listing_title(f, name, word(W_GLOBALS).c_str());
      titled = true;
      cana_listing_declaration(f, name, table, e);
    }
  write_line(name, f, "");
}

void cana_listing_locals(FILE* f, const char* name, CanaSymbolTable* table, const char* service) {
  const char* owner = cana_intern(service ? service : "");
  bool titled = false;
  for (int b = 0; b < 100; b++)
    for (CanaLink* n = table->symbols[b].head; n; n = n->next) {
      CanaDecl* e = n->decl;
      if (!e || !e->owner || e->owner != owner) continue;
      if (!titled) cana_listing_title(f, name, with_argument(W_LOCALS, owner).c_str());
      titled = true;
      CanaTypeDesc* t = skip_qualifiers(e->type);
      if (!t) {
        cana_listing_declaration(f, name, table, e);
        continue;
      }
      switch (t->kind) {
        case CANA_STRUCT:
        case CANA_UNION:
        case CANA_ENUM:
          if (e->name) cana_listing_declaration(f, name, table, e);
          else cana_listing_tag(f, name, table, e);
          break;
        case CANA_TYPEDEF:
          if (!is_typedef_entry(e)) cana_listing_declaration(f, name, table, e);
          break;
        case CANA_FUNCTION:
          cana_emit_message(2, "PROCIMBRI", "", name, 0);
          break;
        case CANA_ELLIPSIS:
          break;
        default:
          cana_listing_declaration(f, name, table, e);
          break;
      }
    }
  if (titled) write_line(name, f, "");
}

void cana_listing_services(FILE* f, const char* name, CanaSymbolTable* table, const CanaExprNode* services) {
  if (!services || services->kind != CANA_EXPR_LIST) return;
  for (const CanaExprNode* e : services->items)
    if (e && e->kind == CANA_EXPR_NAME) cana_listing_locals(f, name, table, e->text);
}

void cana_listing_types(FILE* f, const char* name, CanaSymbolTable* table) {
  bool titled = false;
  for (int b = 0; b < 100; b++)
    for (CanaLink* n = table->tags[b].head; n; n = n->next) {
      CanaDecl* e = n->decl;
      if (!e || e->owner || !e->type || e->name || !is_tag_kind(e->type)) continue;
      if (!titled) cana_listing_title(f, name, word(W_TYPES).c_str());
      titled = true;
      cana_listing_tag(f, name, table, e);
    }
}

void cana_write_symbol_listing(FILE* f, const char* name, CanaSymbolTable* table, const CanaExprNode* services,
                               const char* tool, const char* version, const char* command, const char* date,
                               const CanaLineWriter& lineWriter) {
  CanaLineWriter saved = writer();
  writer() = lineWriter;
  cana_listing_header(f, name, tool, version, command, date);
  cana_listing_globals(f, name, table);
  cana_listing_services(f, name, table, services);
  cana_listing_types(f, name, table);
  writer() = saved;
}

// Process-wide state of the C analyser: settings and the type-size pragmas,
// the message slot, deferred-release lists, modifier words, used-name
// recording and the bracket-aware scanner of raw texts.
#include <QString>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "analysis/c/cana_internal.h"
#include "analysis/c/cana_text.h"
#include "analysis/cxx/cmodif.h"
#include "foundation/files_lists.h"
#include "foundation/ribbon.h"

const char* cana_intern(std::string_view text) {
  if (text.empty()) return nullptr;
  return strid_get(std::string(text).c_str());
}

int cana_strrpos(const char* text, const char* word) {
  if (!text || !word || !*word) return 0;
  std::string_view t(text);
  size_t p = t.rfind(word);
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

// ---------------------------------------------------------------------------
// Settings and the size list.

CanaSettings& cana_settings() {
  static CanaSettings settings;
  return settings;
}

static std::vector<CanaSizeRecord>& size_list() {
  static std::vector<CanaSizeRecord> list;
  return list;
}

int cana_size_list_find(const char* name) {
  auto& list = size_list();
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (name && it->name == name) return it->bytes;
  return -1;
}

// Splits "name value", "(name) value" or "name=value": the name only when
// something follows it, the value only when not empty.
static bool split_name_value(const char* text, const char* end, std::string& name, std::string& value,
                             bool& hasName) {
  const char* p = text;
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (p < end && blank(*p)) p++;
  if (p < end && *p == '(') p++;
  while (p < end && blank(*p)) p++;
  const char* n0 = p;
  while (p < end && cana_is_ident_char(static_cast<unsigned char>(*p))) p++;
  if (p == n0) return false;
  name.assign(n0, p);
  hasName = p < end;
  while (p < end && (blank(*p) || *p == ')' || *p == '=')) p++;
  const char* v0 = p;
  while (p < end && cana_is_ident_char(static_cast<unsigned char>(*p))) p++;
  value.assign(v0, p);
  return true;
}

// The integral type behind a typedef name of the current table, or null.
static CanaIntData* typedef_integral(const std::string& name) {
  CanaLink* l = cana_lookup_symbol(name.c_str(), cana_current_table(), nullptr);
  if (!l || !l->decl->type || l->decl->type->kind != CANA_TYPEDEF) return nullptr;
  CanaTypeDesc* t = l->decl->type;
  while (t && t->kind == CANA_TYPEDEF) t = t->data ? t->typedefData()->named : nullptr;
  return t && t->kind == CANA_INTEGRAL ? t->intData() : nullptr;
}

static bool is_basic_word(const std::string& name) {
  return name == "int" || name == "short" || name == "long" || name == "char";
}

void cana_pragma_sizeof(const char* text, const char* end) {
  std::string name, value;
  bool hasName = false;
  if (!text || !split_name_value(text, end, name, value, hasName) || !hasName) return;
  if (value.empty()) return;
  int bits = std::atoi(value.c_str());
  size_list().push_back({name, bits / 8});
  CanaSettings& s = cana_settings();
  if (is_basic_word(name)) {
    if (name == "int") s.intSize = bits;
    else if (name == "short") s.shortSize = bits;
    else if (name == "long") s.longSize = bits;
    else s.charSize = bits;
    return;
  }
  if (CanaIntData* d = typedef_integral(name)) d->signedSize = bits;
}

void cana_pragma_signof(const char* text, const char* end) {
  std::string name, value;
  bool hasName = false;
  if (!text || !split_name_value(text, end, name, value, hasName) || !hasName || value.empty()) return;
  if (is_basic_word(name)) {
    if (name == "char") {
      if (value == "signed") cana_settings().charUnsigned = 0;
      else if (value == "unsigned") cana_settings().charUnsigned = 1;
    }
    return;
  }
  if (CanaIntData* d = typedef_integral(name)) {
    int magnitude = std::abs(d->signedSize);
    if (value == "signed") d->signedSize = -magnitude;
    else if (value == "unsigned") d->signedSize = magnitude;
  }
}

// ---------------------------------------------------------------------------
// Messages.

namespace {
struct MessageSlot {
  const char* unit = nullptr;
  CanaSymbolTable* table = nullptr;
  const char* owner = nullptr;
};
MessageSlot& slot() {
  static MessageSlot s;
  return s;
}
}  // namespace

const char* cana_current_unit() { return slot().unit; }
void cana_set_current_unit(const char* unit) { slot().unit = unit; }
CanaSymbolTable* cana_current_table() { return slot().table; }
void cana_set_current_table(CanaSymbolTable* table) { slot().table = table; }
const char* cana_current_owner() { return slot().owner; }
void cana_set_current_owner(const char* owner) { slot().owner = owner; }

void cana_emit_message(unsigned severity, const char* code, const char* argument, const char* file, int line) {
  QString arg = QString::fromLatin1(argument ? argument : "");
  cxx_emit_message(severity, code, &arg, file ? file : "", line);
}

// ---------------------------------------------------------------------------
// Deferred-release lists.

static std::vector<CanaTypeDesc*>& deferred(int index) {
  static std::vector<CanaTypeDesc*> lists[4];
  return lists[index];
}

void cana_defer_push(CanaTypeDesc* type, int index) {
  if (index < 0 || index > 3) return;
  deferred(index).push_back(type);
}

CanaTypeDesc* cana_defer_find(CanaTypeDesc* type, int index) {
  if (index < 0 || index > 3 || !type) return nullptr;
  for (CanaTypeDesc* t : deferred(index))
    if (t == type) return type;
  return nullptr;
}

void cana_defer_pop(int index, bool free, CanaSymbolTable* table) {
  if (index < 0 || index > 3 || deferred(index).empty()) return;
  CanaTypeDesc* t = deferred(index).back();
  deferred(index).pop_back();
  if (free && t) cana_type_free(&t, table, false, false, false);
}

void cana_defer_release(int index, bool free, CanaSymbolTable* table) {
  if (index < 0 || index > 3) return;
  while (!deferred(index).empty()) cana_defer_pop(index, free, table);
}

// ---------------------------------------------------------------------------
// Scanning raw texts.

bool cana_is_ident_char(int c) {
  c &= 0xFF;
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

static bool contains(const char* stops, char c) {
  for (; *stops; stops++)
    if (*stops == c) return true;
  return false;
}

static bool ident_start(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

static bool ident_part(char c) {
  return ident_start(c) || (c >= '0' && c <= '9');
}

// The scan keeps a stack of the closing brackets it waits for, so that deep
// nesting costs memory, not native stack.
static const char* scan(const char* p, const char* stops, bool after, int* line) {
  const bool recordNames = cana_settings().recording != 0;
  std::vector<char> closers;
  while (*p) {
    char c = *p;
    char inner[2] = {closers.empty() ? '\0' : closers.back(), '\0'};
    const char* current = closers.empty() ? stops : inner;
    if (ident_start(c) || (c >= '0' && c <= '9')) {
      const char* start = p;
      while (ident_part(*p)) p++;
      if (recordNames && ident_start(c) && *p) {
        const char* q = p;
        while (*q == ' ' || *q == '\t' || *q == '\n' || *q == '\r') q++;
        cana_record_name(std::string(start, p).c_str(), *q == '(' ? 1 : 0);
      }
      continue;
    }
    switch (c) {
      case ',': case ')': case ';': case '>': case ']': case '}':
        if (contains(current, c)) {
          if (closers.empty()) return after ? p + 1 : p;
          closers.pop_back();
        }
        p++;
        break;
      case '(': case '{': case '[':
        closers.push_back(c == '(' ? ')' : c == '{' ? '}' : ']');
        p++;
        break;
      case '<':
        if (contains(current, '>')) closers.push_back('>');
        p++;
        break;
      case '\'': case '"': {
        p++;
        while (*p && *p != c) {
          if (*p == '\\' && p[1]) p++;
          if (*p == '\n' && line) ++*line;
          p++;
        }
        if (*p) p++;
        break;
      }
      case ' ': case '\t': case '\n': case '\r': {
        const char* run = p;
        while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') {
          if (*p == '\n') {
            if (contains(current, '\n')) return after ? p : run;
            if (line) ++*line;
          }
          p++;
        }
        break;
      }
      default:
        p++;
        break;
    }
  }
  return nullptr;
}

const char* cana_scan_balanced(const char* text, const char* stops, bool after, int* line) {
  if (!text) return nullptr;
  return scan(text, stops ? stops : "", after, line);
}

// ---------------------------------------------------------------------------
// Used-name recording.

namespace {
struct Recording {
  CanaUsedName* used = nullptr;
  std::unordered_map<std::string_view, CanaUsedName*> usedIndex;
  bool ignoreLoaded = false;
  std::unordered_set<std::string_view> ignore;
  std::vector<std::string> systemPrefixes;
};
Recording& recording() {
  static Recording r;
  return r;
}

void load_ignore_list() {
  Recording& r = recording();
  r.ignoreLoaded = true;
  for (const char* w : {"asm", "int", "char", "long", "short", "float", "double", "unsigned", "signed", "struct",
                        "typedef", "enum", "union", "static", "extern", "const", "main", "for", "switch", "case",
                        "default", "break", "continue", "if", "then", "else", "while", "goto", "do", "return",
                        "sizeof", "typeof"})
    r.ignore.insert(cana_intern(w));
  const char* dir = std::getenv("DVUTPDIR");
  if (!dir || !*dir) return;
  std::ifstream in(std::string(dir) + "/system.def");
  std::string word;
  while (in >> word)
    if (const char* w = cana_intern(word)) r.ignore.insert(w);
}

std::string declaration_text(CanaDecl* d, int mode) {
  std::string out;
  cana_decl_to_text(d, out, nullptr, mode, false, false, "    #");
  return out;
}
}  // namespace

CanaUsedName* cana_used_names() { return recording().used; }

void cana_add_system_prefix(const char* directory) {
  if (directory && *directory) recording().systemPrefixes.push_back(directory);
}

void cana_record_name(const char* text, int call) {
  const char* name = cana_intern(text ? text : "");
  if (!name) return;
  Recording& r = recording();
  if (!r.ignoreLoaded) load_ignore_list();
  if (r.ignore.count(name)) return;
  auto it = r.usedIndex.find(name);
  if (it != r.usedIndex.end()) {
    it->second->seen = 1;
    it->second->call |= call;
    return;
  }
  auto* u = new CanaUsedName{nullptr, name, nullptr, call, 0, 1, nullptr};
  CanaLink* l = cana_lookup_symbol(name, cana_current_table(), nullptr);
  CanaDecl* d = l ? l->decl : nullptr;
  if (d && d->unit) {
    for (const std::string& prefix : r.systemPrefixes)
      if (std::string_view(d->unit).substr(0, prefix.size()) == prefix) {
        r.ignore.insert(name);
        delete u;
        return;
      }
  }
  if (d && !(d->storage & CANA_STATIC)) {
    bool typedefDecl = d->type && d->type->kind == CANA_TYPEDEF && d->type->data && d->type->typedefData()->name == d->name;
    if (d->type && d->type->kind == CANA_FUNCTION) {
      u->call = 1;
      u->declText = cana_intern(declaration_text(d, 4));
      u->source = d->unit;
    } else if (!typedefDecl) {
      u->declText = cana_intern(declaration_text(d, 3));
      u->source = d->unit;
    }
  }
  u->next = r.used;
  r.used = u;
  r.usedIndex[name] = u;
}

void cana_record_defined(const char* text) {
  if (!cana_settings().recording || !text) return;
  const char* name = cana_intern(text);
  if (!name) return;
  Recording& r = recording();
  auto it = r.usedIndex.find(name);
  if (it != r.usedIndex.end()) {
    it->second->defined = 1;
    return;
  }
  auto* u = new CanaUsedName{r.used, name, nullptr, 1, 1, 0, nullptr};
  r.used = u;
  r.usedIndex[name] = u;
}

int cana_defer_size(int index) {
  if (index < 0 || index > 3) return 0;
  return static_cast<int>(deferred(index).size());
}

void cana_defer_release_to(int index, int size, CanaSymbolTable* table) {
  while (cana_defer_size(index) > size) cana_defer_pop(index, true, table);
}

void cana_reset_run() {
  cana_settings() = CanaSettings{};
  size_list().clear();
  for (int i = 0; i < 4; i++) deferred(i).clear();
  cmodif_clear(&cmodif_first);
  cxx_set_message_callback(nullptr);
  Recording& r = recording();
  for (CanaUsedName* u = r.used; u;) {
    CanaUsedName* next = u->next;
    delete u;
    u = next;
  }
  r = Recording{};
  slot() = MessageSlot{};
  cana_enum_constants_reset();
  cana_anonymous_members() = 0;
  cana_placement_suffixes() = false;
  cana_multibyte() = CanaMultibyte{};
}

int name_list_mark_in(const char* text, NameListNode* list, Ribbon* ribbon) {
  std::string_view t = text ? text : "";
  NameListNode* last = nullptr;
  for (NameListNode* n = list; n && ribbon_compare(n->name, t, ribbon) >= 0; n = n->next) last = n;
  if (!last || ribbon_compare(last->name, t, ribbon) != 0) return 0;
  last->used = 1;
  return 1;
}

// C declaration parser entry point and the analyser's settings, deferred
// lists, used-name recording and bracket-aware text scanning.
#pragma once

#include <string>

#include "analysis/c/cana_symtab.h"

// Parses declaration text into table; mode 1 keeps function bodies.
void cana_parse_declarations(const char* text, CanaSymbolTable* table, const char* owner, const char* source,
                             int line, AnaMessageCallback callback, int mode);

// Analyser settings (sizes in bits), kept for the whole run.
struct CanaSettings {
  int charSize = 8;
  int shortSize = 16;
  int intSize = 32;
  int longSize = 32;
  int charUnsigned = 0;
  int recording = 0;
  int prototypes = 1;
  int language = 2;
};
CanaSettings& cana_settings();

// The size list filled by the sizeof pragma: bytes of a type name, newest first.
struct CanaSizeRecord {
  std::string name;
  int bytes;
};
// Size in bytes last given to name by a sizeof pragma, or -1.
int cana_size_list_find(const char* name);

// Type-size pragma texts (after "sizeof" or "signof"), up to end.
void cana_pragma_sizeof(const char* text, const char* end);
void cana_pragma_signof(const char* text, const char* end);

// The four deferred-release lists of type descriptors.
void cana_defer_push(CanaTypeDesc* type, int index);
CanaTypeDesc* cana_defer_find(CanaTypeDesc* type, int index);
void cana_defer_pop(int index, bool free, CanaSymbolTable* table);
void cana_defer_release(int index, bool free, CanaSymbolTable* table);

// First stop character at bracket level zero (or just after it), or null;
// newlines passed are counted into *line.
const char* cana_scan_balanced(const char* text, const char* stops, bool after, int* line);
bool cana_is_ident_char(int c);

// One recorded use of a name by analysed code.
struct CanaUsedName {
  CanaUsedName* next;
  const char* name;
  const char* source;
  int call;
  int defined;
  int seen;
  const char* declText;
};
// Head of the used-name list (newest first).
CanaUsedName* cana_used_names();
void cana_record_name(const char* name, int call);
void cana_record_defined(const char* name);
// Records a directory whose headers are system headers.
void cana_add_system_prefix(const char* directory);

// The unit name of new entries (the source of the last declaration parse).
const char* cana_current_unit();
void cana_set_current_unit(const char* unit);
// Hands a diagnostic to the analysers' message callback (cxx_emit_message).
void cana_emit_message(unsigned severity, const char* code, const char* argument, const char* file, int line);

// The symbol table and owner set by the last parse entry point.
CanaSymbolTable* cana_current_table();
void cana_set_current_table(CanaSymbolTable* table);
const char* cana_current_owner();
void cana_set_current_owner(const char* owner);

struct NameListNode;
struct Ribbon;
// Marks the entry equal to text of an ascending name list held in ribbon;
// 1 when found, else 0.
int name_list_mark_in(const char* text, NameListNode* list, Ribbon* ribbon);

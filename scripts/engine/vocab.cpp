// Keyword tables, message words, language constants, the runtime header
// include and the structure list of the script language.
#include "scripts/engine/vocab.h"
#include "scripts/engine/run_state.h"

#include "foundation/ribbon.h"
#include "foundation/system.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/output.h"

#include <cstdio>
#include <cstdlib>

namespace {

const std::vector<KeywordSpelling> statement_keywords = {
    {"ENTETE", ST_HEADER, KW_FRENCH, 'W'},
    {"OPERATION", ST_SERVICE, KW_BOTH, 'R'},
    {"SERVICE", ST_SERVICE, KW_BOTH, 'R'},
    {"FOP", ST_FSERV, KW_FRENCH, '-'},
    {"FSERV", ST_FSERV, KW_FRENCH, '-'},
    {"TEST", ST_TEST, KW_BOTH, 'R'},
    {"FTEST", ST_FTEST, KW_FRENCH, '-'},
    {"FAMILLE", ST_FAMILY, KW_FRENCH, 'W'},
    {"FFAM", ST_FFAM, KW_FRENCH, '-'},
    {"ELEMENT", ST_ELEMENT, KW_BOTH, '-'},
    {"FEL", ST_FEL, KW_FRENCH, '-'},
    {"VAR", ST_VAR, KW_BOTH, 'R'},
    {"REGISTRE", ST_REGISTER, KW_FRENCH, 'R'},
    {"SIMUL", ST_SIMUL, KW_BOTH, '-'},
    {"FSIMUL", ST_FSIMUL, KW_FRENCH, '-'},
    {"ELSE_SIMUL", ST_ELSE_SIMUL, KW_BOTH, '-'},
    {"CONST", ST_CONST, KW_BOTH, 'R'},
    {"COMMENT", ST_COMMENT, KW_BOTH, '-'},
    {"ENVIRONNEMENT", ST_ENVIRONMENT, KW_FRENCH, 'R'},
    {"FENVIR", ST_FENVIR, KW_FRENCH, '-'},
    {"UTILISE", ST_USE, KW_FRENCH, 'R'},
    {"SEGMENT", ST_SEGMENT, KW_BOTH, 'R'},
    {"FSEGMENT", ST_FSEGMENT, KW_FRENCH, '-'},
    {"SYSTEME", ST_SYSTEM, KW_FRENCH, 'R'},
    {"FAR", ST_FAR, KW_BOTH, '-'},
    {"FFAR", ST_FFAR, KW_FRENCH, '-'},
    {"NEAR", ST_NEAR, KW_BOTH, '-'},
    {"FNEAR", ST_FNEAR, KW_FRENCH, '-'},
    {"DEBUT", ST_BEGIN, KW_FRENCH, '-'},
    {"TYPE_SERVICE", ST_SERVICE_TYPE, KW_FRENCH, 'W'},
    {"FIN", ST_END, KW_FRENCH, 'W'},
    {"TAB", ST_ARRAY, KW_FRENCH, 'R'},
    {"HEADER", ST_HEADER, KW_ENGLISH, 'W'},
    {"FAMILY", ST_FAMILY, KW_ENGLISH, 'W'},
    {"REGISTER", ST_REGISTER, KW_ENGLISH, 'R'},
    {"ENVIRONMENT", ST_ENVIRONMENT, KW_ENGLISH, 'R'},
    {"USE", ST_USE, KW_ENGLISH, 'R'},
    {"SYSTEM", ST_SYSTEM, KW_ENGLISH, 'R'},
    {"BEGIN", ST_BEGIN, KW_ENGLISH, '-'},
    {"SERVICE_TYPE", ST_SERVICE_TYPE, KW_ENGLISH, 'W'},
    {"END", ST_END, KW_ENGLISH, 'W'},
    {"ARRAY", ST_ARRAY, KW_ENGLISH, 'R'},
    {"EXCEPTION", ST_EXCEPTION, KW_BOTH, 'R'},
    {"INCLUDE", ST_INCLUDE, KW_ENGLISH, 'R'},
    {"INCLURE", ST_INCLUDE, KW_FRENCH, 'R'},
    {"DEFINIR", ST_DEFINE, KW_FRENCH, 'R'},
    {"DEFINE", ST_DEFINE, KW_ENGLISH, 'R'},
    {"CHAMP", ST_FIELD, KW_FRENCH, 'R'},
    {"FIELD", ST_FIELD, KW_ENGLISH, 'R'},
    {"SI", ST_IF, KW_FRENCH, 'R'},
    {"IF", ST_IF, KW_ENGLISH, 'R'},
    {"SINON", ST_ELSE, KW_FRENCH, '-'},
    {"ELSE", ST_ELSE, KW_ENGLISH, '-'},
    {"FINSI", ST_ENDIF, KW_FRENCH, '-'},
    {"ENDIF", ST_ENDIF, KW_ENGLISH, '-'},
    {"STRUCTURE", ST_STRUCTURE, KW_BOTH, 'R'},
    {"DECLARE", ST_DECLARE, KW_BOTH, 'R'},
    {"INITIALISATION", ST_INITIALIZATION, KW_BOTH, '-'},
    {"TERMINAISON", ST_TERMINATION, KW_FRENCH, '-'},
    {"TERMINATION", ST_TERMINATION, KW_ENGLISH, '-'},
    {"SINON_SIMUL", ST_ELSE_SIMUL, KW_FRENCH, '-'},
    {"ACCES", ST_ACCESS, KW_FRENCH, 'R'},
    {"ACCESS", ST_ACCESS, KW_ENGLISH, 'R'},
    {"ACCES_SERVICE", ST_SERVICE_ACCESS, KW_FRENCH, 'R'},
    {"SERVICE_ACCESS", ST_SERVICE_ACCESS, KW_ENGLISH, 'R'},
    {"TABLE", ST_TABLE, KW_BOTH, 'R'},
    {"FORMAT", ST_FORMAT, KW_BOTH, 'R'},
    {"HERITE", ST_INHERITE, KW_FRENCH, 'R'},
    {"INHERITE", ST_INHERITE, KW_ENGLISH, 'R'},
    {"MUET", ST_STUB, KW_FRENCH, 'R'},
    {"STUB", ST_STUB, KW_ENGLISH, 'R'},
    {"INIT_BASE", ST_INIT_BASE, KW_BOTH, 'R'},
    {"STR", ST_STRUCTURE, KW_BOTH, 'R'},
    {"TEST_SUITE", ST_NEXT_TEST, KW_FRENCH, '-'},
    {"NEXT_TEST", ST_NEXT_TEST, KW_ENGLISH, '-'},
    {"SEQUENCE", ST_SEQUENCE, KW_BOTH, '-'},
    {"COV", ST_COV, KW_ENGLISH, 'R'},
    {"COUV", ST_COV, KW_FRENCH, 'R'},
    {"LIST", ST_LIST, KW_ENGLISH, 'R'},
    {"LISTE", ST_LIST, KW_FRENCH, 'R'},
    {"INITIALIZATION", ST_INITIALIZATION, KW_ENGLISH, '-'},
};

const std::vector<KeywordSpelling> end_keywords = {
    {"OPERATION", END_SERVICE, KW_BOTH, '-'},
    {"SERVICE", END_SERVICE, KW_BOTH, '-'},
    {"TEST", END_TEST, KW_BOTH, '-'},
    {"FAMILLE", END_FAMILY, KW_FRENCH, '-'},
    {"FAMILY", END_FAMILY, KW_ENGLISH, '-'},
    {"ELEMENT", END_ELEMENT, KW_BOTH, '-'},
    {"SIMUL", END_SIMUL, KW_BOTH, '-'},
    {"ENVIRONNEMENT", END_ENVIRONMENT, KW_FRENCH, '-'},
    {"ENVIRONMENT", END_ENVIRONMENT, KW_ENGLISH, '-'},
    {"SEGMENT", END_SEGMENT, KW_BOTH, '-'},
    {"FAR", END_FAR, KW_BOTH, '-'},
    {"NEAR", END_NEAR, KW_BOTH, '-'},
    {"DEFINIR", END_DEFINE, KW_FRENCH, '-'},
    {"DEFINE", END_DEFINE, KW_ENGLISH, '-'},
    {"SI", END_IF, KW_FRENCH, '-'},
    {"IF", END_IF, KW_ENGLISH, '-'},
    {"INITIALISATION", END_INITIALIZATION, KW_BOTH, '-'},
    {"INITIALIZATION", END_INITIALIZATION, KW_ENGLISH, '-'},
    {"TERMINAISON", END_TERMINATION, KW_FRENCH, '-'},
    {"TERMINATION", END_TERMINATION, KW_ENGLISH, '-'},
    {"SEQUENCE", END_SEQUENCE, KW_BOTH, '-'},
};

const std::vector<KeywordSpelling> include_keywords = {
    {"CODE", 0, KW_BOTH, '-'},
    {"PTU", 1, KW_BOTH, '-'},
    {"SEGMENT", 2, KW_BOTH, '-'},
};

const std::vector<KeywordSpelling> define_keywords = {
    {"STRUCTURE", 1, KW_BOTH, '-'},
    {"MUET", 2, KW_FRENCH, '-'},
    {"STUB", 2, KW_ENGLISH, '-'},
};

// French and English forms, in the order of the Word enumeration.
const char* const words[W_COUNT][2] = {
    {"ENTETE", "HEADER"},
    {"Source : ", "Origin : "},
    {"DEBUT", "BEGIN"},
    {"REGISTRE ", "REGISTER "},
    {"NOM constante", "Constant NAME"},
    {"VALEUR constante", "Constant VALUE"},
    {"SERVICE", "SERVICE"},
    {" FIN SERVICE", " SERVICE END"},
    {"ENVIRONNEMENT", "ENVIRONMENT"},
    {"FIN ENVIRONNEMENT", "END ENVIRONMENT"},
    {"DEFINIR STRUCTURE", "DEFINE STRUCTURE"},
    {"CHAMP", "FIELD"},
    {"HERITE", "INHERITE"},
    {"FIN DEFINIR", "END DEFINE"},
    {"DEFINIR MUET", "DEFINE STUB"},
    {"MUET", "STUB"},
    {"TEST", "TEST"},
    {"FIN TEST", "END TEST"},
    {"FAMILLE", "FAMILY"},
    {"FIN FAMILLE", "END FAMILY"},
    {"ELEMENT", "ELEMENT"},
    {"FIN ELEMENT", "END ELEMENT"},
    {"VAR ", "VAR "},
    {"SIMUL", "SIMUL"},
    {"FIN SIMUL", "FIN SIMUL"},
    {"ELSE_SIMUL", "ELSE_SIMUL"},
    {"FIN SI", "END IF"},
    {"SYSTEME", "SYSTEM"},
    {"SEGMENT", "SEGMENT"},
    {"INCLURE SEGMENT", "INCLUDE SEGMENT"},
    {"FIN SEGMENT", "END SEGMENT"},
    {"FAR", "FAR"},
    {"FIN FAR", "END FAR"},
    {"NEAR", "NEAR"},
    {"FIN NEAR", "END NEAR"},
    {"INITIALISATION", "INITIALIZATION"},
    {"TERMINAISON", "TERMINATION"},
    {"FIN INITIALISATION", "END INITIALIZATION"},
    {"FIN TERMINAISON", "END TERMINATION"},
    {"TYPE_SERVICE", "SERVICE_TYPE"},
    {"FIN", "END"},
    {"INCLURE", "INCLUDE"},
    {"DEFINIR", "DEFINE"},
    {"CAR , CHAINE", "CHAR , STRING"},
    {"ACCES", "ACCESS"},
    {"ACCES_SERVICE", "SERVICE_ACCESS"},
    {"INIT_BASE", "INIT_BASE"},
    {"autres", "others"},
};

const LanguageConstants language_constants[8] = {
    {"ada", "--", "", "ADA"},
    {"pas", "(*", "*)", "PASCAL"},
    {"plm", "/*", "*/", "PLM"},
    {"c", "/*", "*/", "C"},
    {"asm", ";", "", "ASM"},
    {"", "", "", ""},
    {"cc", "//", "", "C++"},
    {"mod", "(*", "*)", "MODULA2"},
};

std::string runtime_include = "\"TP.h\"";

ScriptStructure* structures;  // ordered by name, descending
Ribbon* level_ribbons[4];
[[maybe_unused]] const int run_state = [] {
  ptu_run_state_add([] {
    while (structures != nullptr) {
      ScriptStructure* gone = structures;
      structures = gone->next;
      delete gone;
    }
    // The texts go; the ribbons themselves are kept for the next run.
    for (Ribbon* ribbon : level_ribbons)
      ribbon_clear(ribbon);
  });
  return ptu_run_state(runtime_include);
}();

}  // namespace

const std::vector<KeywordSpelling>& ptu_statement_keywords() { return statement_keywords; }
const std::vector<KeywordSpelling>& ptu_end_keywords() { return end_keywords; }
const std::vector<KeywordSpelling>& ptu_include_keywords() { return include_keywords; }
const std::vector<KeywordSpelling>& ptu_define_keywords() { return define_keywords; }

const KeywordSpelling* ptu_find_keyword(const std::vector<KeywordSpelling>& table,
                                        std::string_view word)
{
  for (const KeywordSpelling& k : table)
    if (word == k.word)
      return &k;
  return nullptr;
}

const char* ptu_word(Word word, int language)
{
  return words[word][language == 2 ? 1 : 0];
}

const LanguageConstants& ptu_language_constants(int language_index)
{
  return language_constants[language_index >= 0 && language_index < 8 ? language_index : 5];
}

void ptu_init_constants(bool no_path, const char* override_variable)
{
  const char* dir = std::getenv("DVUTGT");
  if (dir == nullptr)
    dir = std::getenv("DVLTGT");
  bool found = false;
  if (dir != nullptr) {
    for (const char* header : {"TP.h", "brenvik.h"}) {
      const std::string path = std::string(dir) + "/lib/" + header;
      if (file_unreadable(path.c_str()) == 0) {
        runtime_include = gen_include_name(no_path ? std::string(header) : path);
        found = true;
        break;
      }
    }
  }
  if (!found) {
    ptu_warning("BADRUNTIM", "");
    runtime_include = "\"TP.h\"";
  }
  const char* over = override_variable ? std::getenv(override_variable) : nullptr;
  if (over != nullptr && *over != '\0')
    runtime_include = gen_include_name(over);
}

const std::string& ptu_runtime_include() { return runtime_include; }

Ribbon*& ptu_level_ribbon(int level)
{
  return level_ribbons[level < 0 ? 0 : level > 3 ? 3 : level];
}

ScriptStructure* ptu_struct_define(const std::string& name, int level)
{
  if (name.empty())
    ptu_warning("STRUCTNOM", "");
  ScriptStructure** link = &structures;
  while (*link != nullptr) {
    const int order = ribbon_compare((*link)->name, name, (*link)->ribbon);
    if (order == 0) {
      ptu_error("DUPSTRNAM", name);
      return *link;
    }
    if (order > 0)
      break;
    link = &(*link)->next;
  }
  auto* s = new ScriptStructure;
  s->level = level;
  s->ribbon = ptu_level_ribbon(level);
  s->name = ribbon_intern(name, ptu_level_ribbon(level));
  s->ribbon = ptu_level_ribbon(level);
  s->next = *link;
  *link = s;
  return s;
}

ScriptStructure* ptu_struct_find(const std::string& name)
{
  for (ScriptStructure* s = structures; s != nullptr; s = s->next) {
    const int order = ribbon_compare(s->name, name, s->ribbon);
    if (order == 0)
      return s;
    if (order > 0)
      return nullptr;
  }
  return nullptr;
}

void ptu_free_structs_of_level(int level)
{
  Ribbon* last = nullptr;
  for (ScriptStructure** link = &structures; *link != nullptr;) {
    if ((*link)->level == level) {
      ScriptStructure* gone = *link;
      *link = gone->next;
      last = gone->ribbon;
      delete gone;
    } else {
      link = &(*link)->next;
    }
  }
  if (last != nullptr)
    ribbon_clear(last);
}

void ptu_struct_add_field(const StructField& field, ScriptStructure* structure, int amount)
{
  if (structure == nullptr)
    ptu_internal_error("ERRINTFCT", "AJOUTE_CHAMP");
  structure->count = structure->fields.empty() ? amount : structure->count + amount;
  structure->fields.push_back(field);
}

namespace {

const ScriptTypeWord script_types[] = {
    {"boolean", "int", "booleen", 1, false, 0},
    {"char", "char", "caractere", 2, false, 0},
    {"double", "double", "double", 3, false, 0},
    {"enum", "int", "entier", 0, false, -32},
    {"float", "float", "float", 3, false, 0},
    {"int", "long", "entier", 0, false, -32},
    {"integer", "long", "entier", 0, false, -32},
    {"pointer", "void*", "pointeur", 6, false, 32},
    {"string", "char*", "chaine", 4, true, 0},
    {"string_ptr", "char*", "ptr_chaine", 9, true, 0},
    {"unsigned", "unsigned", "unsigned", 0, false, 32},
    {"longdouble", "long double", "longdouble", 3, false, 0},
};

}  // namespace

const ScriptTypeWord* ptu_lookup_script_type_word(const std::string& type_text)
{
  std::string text;
  for (const char c : type_text)
    if (c != ' ' && c != '\t')
      text += c;
  text = text.substr(0, text.find('#'));
  text = text.substr(0, text.find('('));
  for (const ScriptTypeWord& w : script_types)
    if (text == w.word)
      return &w;
  return nullptr;
}

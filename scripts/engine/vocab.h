// Vocabulary of the component-test script language: statement keywords and
// the words that follow END, INCLUDE and DEFINE, the message word triples,
// the per-language constants of generated code, the runtime header include
// and the structures declared by DEFINE STRUCTURE.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct Ribbon;
struct RibbonEntry;

// Language mark of a keyword spelling.
enum KeywordMark : int { KW_FRENCH = 0, KW_ENGLISH = 1, KW_BOTH = 2 };

// What a statement keyword expects after it.
enum OperandRule : char { OPERAND_REQUIRED = 'R', OPERAND_EXPECTED = 'W', OPERAND_NONE = '-' };

// One spelling of a keyword.
struct KeywordSpelling {
  const char* word;
  int code;
  int mark;
  char operand;  // OperandRule; unused outside the statement table
};

// The statement keywords, in the order they are searched (81 spellings).
const std::vector<KeywordSpelling>& ptu_statement_keywords();
// The words after END (21 spellings), after INCLUDE and after DEFINE.
const std::vector<KeywordSpelling>& ptu_end_keywords();
const std::vector<KeywordSpelling>& ptu_include_keywords();
const std::vector<KeywordSpelling>& ptu_define_keywords();
// The first spelling equal to `word` in `table`, or null.
const KeywordSpelling* ptu_find_keyword(const std::vector<KeywordSpelling>& table,
                                        std::string_view word);

// Statement codes of the dispatcher.
enum StatementCode : int {
  ST_CONST = 1, ST_HEADER = 2, ST_SERVICE = 3, ST_FSERV = 4, ST_TEST = 5, ST_FTEST = 6,
  ST_FAMILY = 7, ST_FFAM = 8, ST_ELEMENT = 9, ST_FEL = 10, ST_VAR = 11, ST_ARRAY = 12,
  ST_REGISTER = 13, ST_SIMUL = 14, ST_FSIMUL = 15, ST_ELSE_SIMUL = 16, ST_COMMENT = 17,
  ST_ENVIRONMENT = 18, ST_FENVIR = 19, ST_USE = 20, ST_SEGMENT = 21, ST_FSEGMENT = 22,
  ST_SYSTEM = 23, ST_FAR = 24, ST_FFAR = 25, ST_NEAR = 26, ST_FNEAR = 27, ST_BEGIN = 28,
  ST_SERVICE_TYPE = 29, ST_END = 30, ST_EXCEPTION = 31, ST_INCLUDE = 32, ST_DEFINE = 34,
  ST_FIELD = 35, ST_IF = 36, ST_ELSE = 37, ST_ENDIF = 38, ST_STRUCTURE = 39, ST_DECLARE = 40,
  ST_INITIALIZATION = 41, ST_TERMINATION = 42, ST_ACCESS = 43, ST_SERVICE_ACCESS = 44,
  ST_TABLE = 45, ST_FORMAT = 46, ST_INHERITE = 47, ST_STUB = 48, ST_INIT_BASE = 49,
  ST_NEXT_TEST = 59, ST_SEQUENCE = 60, ST_COV = 61, ST_LIST = 62
};

// Codes of the words after END.
enum EndCode : int {
  END_SERVICE = 1, END_TEST = 2, END_FAMILY = 3, END_ELEMENT = 4, END_SIMUL = 5,
  END_ENVIRONMENT = 6, END_SEGMENT = 7, END_FAR = 8, END_NEAR = 9, END_DEFINE = 10,
  END_IF = 11, END_INITIALIZATION = 12, END_TERMINATION = 13, END_SEQUENCE = 14
};

// The message word triples, each French and English (the accented French
// column equals the French one).
enum Word : int {
  W_HEADER, W_ORIGIN, W_BEGIN, W_REGISTER, W_CONST_NAME, W_CONST_VALUE, W_SERVICE,
  W_SERVICE_END, W_ENVIRONMENT, W_END_ENVIRONMENT, W_DEFINE_STRUCTURE, W_FIELD, W_INHERITE,
  W_END_DEFINE, W_DEFINE_STUB, W_STUB, W_TEST, W_END_TEST, W_FAMILY, W_END_FAMILY, W_ELEMENT,
  W_END_ELEMENT, W_VAR, W_SIMUL, W_FIN_SIMUL, W_ELSE_SIMUL, W_END_IF, W_SYSTEM, W_SEGMENT,
  W_INCLUDE_SEGMENT, W_END_SEGMENT, W_FAR, W_END_FAR, W_NEAR, W_END_NEAR, W_INITIALIZATION,
  W_TERMINATION, W_END_INITIALIZATION, W_END_TERMINATION, W_SERVICE_TYPE, W_END, W_INCLUDE,
  W_DEFINE, W_CHAR_STRING, W_ACCESS, W_SERVICE_ACCESS, W_INIT_BASE, W_OTHERS, W_COUNT
};

// The word in the script language `language` (0 French, 1 accented French, 2 English).
const char* ptu_word(Word word, int language);

// Constants of generated code for language index 0 to 7.
struct LanguageConstants {
  const char* extension;      // source extension, "" when none
  const char* comment_start;  // "" when none
  const char* comment_end;    // "" when none
  const char* tdc_name;       // language name written in record E9
};
const LanguageConstants& ptu_language_constants(int language_index);

// Computes the runtime header include text (a quoted file name) from DVUTGT
// or DVLTGT and the override variable `override_variable` (DRAVOCPPINC for
// C++); reports BADRUNTIM when the port's header is not found.
void ptu_init_constants(bool no_path, const char* override_variable);
// The runtime header include text computed by ptu_init_constants.
const std::string& ptu_runtime_include();

// --- Structures declared by DEFINE STRUCTURE. ---

struct ScriptStructure;

// A field of a structure; `type_detail` is the script type description
// (filled by the variable statements) or the structure the field names.
struct StructField {
  RibbonEntry* name = nullptr;  // none for an inherited structure
  RibbonEntry* type_text = nullptr;
  bool is_script_type = false;
  int dimensions = 0;
  const void* type_detail = nullptr;
  ScriptStructure* structure = nullptr;
};

struct ScriptStructure {
  RibbonEntry* name = nullptr;
  int level = 0;
  bool aggregate = false;  // DEFINE STRUCTURE ... AGGREGATE: its fields are initialised together
  std::vector<StructField> fields;
  int count = 0;
  Ribbon* ribbon = nullptr;
  ScriptStructure* next = nullptr;
};

// Inserts a new structure at its place by name; an existing name is the
// error DUPSTRNAM and gives the existing structure; an empty name the warning STRUCTNOM.
ScriptStructure* ptu_struct_define(const std::string& name, int level);
// The ribbon of nesting level 0 to 3, where that level's declarations keep their texts.
Ribbon*& ptu_level_ribbon(int level);
// The structure of that name, or null.
ScriptStructure* ptu_struct_find(const std::string& name);
// Removes every structure of `level` and clears the level's ribbon.
void ptu_free_structs_of_level(int level);
// Appends a field and adds `amount` to the structure's count.
void ptu_struct_add_field(const StructField& field, ScriptStructure* structure, int amount);

// --- Script type words of tested variables and structure fields. ---

struct ScriptTypeWord {
  const char* word;       // script word ("int", "string", ...)
  const char* cpp_type;   // C++ type text
  const char* french;     // French word
  int type_class;         // ScriptTypeClass
  bool needs_name;        // a type name in parentheses is required
  int default_size;       // bits, negative when signed; 0 none
};

// The script type word of a type text (blanks dropped, cut at its "#"
// display format and at a "(" type name), or null.
const ScriptTypeWord* ptu_lookup_script_type_word(const std::string& type_text);

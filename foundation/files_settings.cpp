// Settings shared by the script tools, their keyword tables, the message
// language from the environment, the database helper path and the date text.
#include "foundation/files_settings.h"

#include <cstdlib>
#include <ctime>

#include "foundation/system.h"
#include "foundation/textlib.h"

namespace {
[[maybe_unused]] const char ident[] = "@(#) Kolvane foundation settings 1.0";
}

ToolSettings& tool_settings() {
  static ToolSettings settings;
  return settings;
}

const char* const kw_languages[8] = {"ADA", "PASCAL", "PLM", "C", "ASM", "RIRAD", "C++", "MODULA2"};
const char* const kw_processors[6] = {"IAPX386", "IAPX186", "M68HC11", "TMS370", "M6805", ""};
const char* const kw_display_formats[7] = {"HEXA",  "DECIMAL", "BINAIRE",    "UNSIGNED",
                                           "FLOAT", "REAL",    "DECIMAL_DEF"};
const char* const kw_expected_types[12] = {"ENTIER",  "BOOLEEN", "CARACTERE",  "REEL",
                                           "CHAINE",  "ENUM",    "POINTEUR",   "BIT",
                                           "INCONNU", "PTR_CHAINE", "PRIVATE", "NORA"};
const char* const kw_run_modes[7] = {"RA", "RA_TEST", "RA_COLLAPSE", "RA_ERR", "NORM", "EXEC", "FULL"};
const char* const kw_message_languages[3] = {"FR", "FA", "GB"};
const char* const kw_verdicts[4] = {"CORRECT", "INCORRECT", "VIDE", "ABORT"};
const char* const kw_registers[7] = {"REG32", "REG16", "REG8", "FLAG", "REGSEG", "REGFLAG32", "REGFLAG16"};
const char* const kw_file_roles[3] = {"F_INC", "F_SOURCE", "F_PTU"};
const char* const kw_file_actions[5] = {"A_OUVRIR", "A_OUVRIR_ECR", "A_FERMER_SAUV", "A_FERMER_DEL",
                                        "A_RESETER"};
const char* const kw_distances[2] = {"NEAR", "FAR"};

namespace {
#define DV_FRENCH_CLASSES                                                                       \
  {"OPERATEUR", "IDENTIFICATEUR", "CST_ENTIERE", "CST_REELLE", "CST_STRING",                    \
   "EXPRESSION_IRREDUCTIBLE", "PG", "PD", "CG", "CD", "POINT", "POINT_POINT", "POINTEUR",        \
   "QUOTE", "CH_POINT", "AROBASQUE", "VIRGULE", "END_LEX", "ERREUR", "DIESE", "FLECHE_ETOILE",   \
   "POINT_ETOILE", "OPER_RESOLUTION_PORTEE", "INFERIEUR", "SUPERIEUR", "ACCOLADE_G", "ACCOLADE_D"}
}  // namespace

const char* const kw_value_classes[3][27] = {
    DV_FRENCH_CLASSES,
    DV_FRENCH_CLASSES,
    {"OPERATOR", "IDENTIFIER", "INTEGER_CST", "REAL_CST", "STRING_CST", "IRREDUCTIBLE_EXPRESSION",
     "LP", "RP", "LSB", "RSB", "DOT", "DOT_DOT", "POINTER", "QUOTE", "STR_POINT", "AROBASQUE",
     "COMMA", "END_LEX", "ERROR", "SHARP", "ARROW_STAR", "DOT_STAR", "SCOPE_RESOLUTION_OERATOR",
     "INFERIOR", "SUPERIOR", "L_BRACKET", "R_BRACKET"}};
#undef DV_FRENCH_CLASSES

const char* const kw_test_levels[6] = {"SIMUL", "OPERATION", "TEST", "FAMILLE", "", ""};
const char* const kw_test_level_codes[5] = {"INDET", "FTEST", "OPE", "TST", "FAM"};
const char* const kw_variable_kinds[3] = {"ARRAY", "VARIAB", ""};
const char* const kw_compile_flags[8] = {"NOEXCEP", "NOIMAGE", "KR",    "ANSI",
                                         "NOSQLSAV", "SEPAR",  "NOALLOC", "NOPOS"};
const char* const kw_systems[5] = {"UNIX", "OS2", "DOS", "VMS", "NT"};
const char* const kw_loop_kinds[4] = {"STEP", "TIMES", "RANDOM", "BOUNDS"};
const char* const kw_listing_labels[3][3] = {
    {"OUTIL", "OUTIL", "TOOL"}, {"FICHIER", "FICHIER", "FILE"}, {"COMMANDE", "COMMANDE", "COMMAND"}};

const char* const comment_percent_opener[8] = {"--%", "(*%", "/*%", "/*%", ";$", "", "//", "(*%"};
const char* const comment_opener[8] = {"--", "(*", "/*", "/*", ";", "", "//", "(*"};
const char* const comment_closer[8] = {"", "*)", "*/", "*/", "", "", "", "*)"};
const char* const comment_ampersand_marker[8] = {"--&", "", "", "", ";&", "", "", ""};

const char* const number_base_suffix[7][8] = {
    {",16", ",16", "$H", ",16", "H", ",16", ",16", ",16"},
    {",10", ",10", "", ",10", "", ",10", ",10", ",10"},
    {",2", ",2", "$B", ",2", "B", ",2", ",2", ",2"},
    {",10", ",10", "", ",10", "", ",10", ",10", ",10"},
    {",10", ",10", "", ",10", "", ",10", ",10", ",10"},
    {",10", ",10", "", ",10", "", ",10", ",10", ",10"},
    {",10", ",10", "", ",10", "", ",10", ",10", ",10"}};

const int case_table[6][8] = {
    {1, 1, 1, 0, 1, 0, 0, 0}, {1, 0, 1, 0, 1, 0, 0, 0}, {1, 1, 1, 0, 1, 0, 0, 0},
    {1, 1, 1, 0, 0, 0, 0, 0}, {1, 1, 1, 0, 1, 0, 0, 0}, {1, 1, 1, 0, 0, 0, 0, 0}};

bool names_upper_cased(int language) {
  int processor = tool_settings().target_processor;
  if (processor < 0 || processor > 5 || language < 0 || language > 7) return false;
  return case_table[processor][language] == 1;
}

int lang_from_env(int& known, std::string& text) {
  ToolSettings& s = tool_settings();
  known = 1;
  text.clear();
  const char* value = std::getenv("DRAVOLAN");
  s.message_language = 2;
  if (!value) {
    known = 0;
    return s.message_language;
  }
  std::string upper = value;
  str_to_upper(upper);
  for (int i = 0; i < 3; ++i)
    if (upper == kw_message_languages[i]) {
      s.message_language = i;
      return i;
    }
  known = 0;
  text = upper;
  return s.message_language;
}

const char* dbms_exe_path(const char* dbms) {
  // This system is built for the UNIX family: directory, "/", helper name.
  static std::string path;
  const char* dir = env_install_dir();
  std::string name = dbms ? dbms : tool_settings().dbms_name;
  path = std::string(dir ? dir : "/usr/local/kolvane") + "/" +
         (name == "ingres" ? "dravo_ingres" : "dravo_oracle");
  return path.c_str();
}

void date_now_text(std::string& text) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[64];
  std::strftime(buffer, sizeof buffer, "%a %b %e %H:%M:%S %Y", &local);
  text = buffer;
}

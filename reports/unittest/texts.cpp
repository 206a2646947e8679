// Fixed texts of the test report and the report data in the three report
// languages, and the column arithmetic of the text report.
#include "reports/unittest/run.h"

#include <array>

namespace postpro {
namespace {

struct TextRow {
  const char* gb;
  const char* fr;
  const char* fa;  // null: the French text
};

// In the order of Txt.
const TextRow kTexts[] = {
    {"correct value", "valeur correcte", nullptr},
    {"!! ? !!", "!! ? !!", nullptr},
    {"GENERAL EXECUTION ERROR", "ERREUR GENERALE D'EXECUTION ", nullptr},
    {"EXCEPTION RAISED DURING TEST INITIALIZATION ", "EXCEPTION LORS DE L'INITIALISATION DU TEST", nullptr},
    {"EXCEPTION RAISED DURING OUT PARAMETER INITIALIZATION ",
     "EXCEPTION LORS DE L'INITIALISATION D'UN PARAMETRE OUT", nullptr},
    {"EXCEPTION RAISED DURING TEST EXECUTION", "EXCEPTION EN COURS D'EXECUTION DU TEST", nullptr},
    {"EXCEPTION RAISED DURING VALUE DISPLAY ", "EXCEPTION EN COURS D'AFFICHAGE DE VALEUR ", nullptr},
    {"UNABLE TO DISPLAY NEXT VARIABLE", "LA VARIABLE QUI SUIT N'A PAS PU ETRE EDITEE", nullptr},
    {"****** E X C E P T I O N *****", "****** E X C E P T I O N *****", nullptr},
    {"NOT RAISED", "NON LEVEE", nullptr},
    {"RAISED", "LEVEE", nullptr},
    {"WARNING   --> ", "Attention --> ", nullptr},
    {" : ### NOT IMPLEMENTED ! ### ", " : ### NON IMPLEMENTE ! ### ", nullptr},
    {"error", "erreur", nullptr},
    {"BAD ARRAY", "TABLEAU ERRONE", nullptr},
    {"ARRAY OK", "TABLEAU EXACT", nullptr},
    {"BAD LIST", "LISTE ERRONEE", nullptr},
    {"LIST OK", "LISTE EXACTE", nullptr},
    {"EXPECTED ITEM", "ELEMENT ATTENDU", nullptr},
    {"NOT EXPECTED ITEM", "ELEMENT NON ATTENDU", "ELEMENT .ATTENDU"},
    {"BAD ITEM", "ELEMENT ERRONE", nullptr},
    {"BAD STRUCTURE", "STRUCTURE ERRONEE", nullptr},
    {"STRUCTURE OK", "STRUCTURE EXACTE", nullptr},
    {"PROBLEM  ENCOUNTERED  DURING  INIT FROM ... TO  INSTRUCTION  EVALUATION !",
     "PROBLEME  LORS  DE  L'EVALUATION  D'UNE  INSTRUCTION  INIT  DE ... A !", nullptr},
    {"CAUTION !      CAUTION !      CAUTION !", "ATTENTION !    ATTENTION !    ATTENTION !", nullptr},
    {"  S T O P   D U R I N G   E X E C U T I O N   O F   T H E    P R O G R A M !",
     "A R R E T   E N   C O U R S   D' E X E C U T I O N   D U   P R O G R A M M E !", nullptr},
    {"CURRENT SERVICE NAME BEFORE ABORT  : ", "NOM DU SERVICE EN COURS LORS DE L'ARRET  : ", nullptr},
    {"CURRENT TEST NAME BEFORE ABORT : ", "NOM DU TEST COURANT : ", nullptr},
    {"PROBLEM  ENCOUNTERED  DURING  TEST  EXECUTION :  ",
     "P R O B L E M E   L O R S   D E   L' E X E C U T I O N   D U   T E S T  :  ", nullptr},
    {"CURRENT SERVICE NAME  : ", "NOM DU SERVICE EN COURS   : ", nullptr},
    {"RA ", "RA ", nullptr},
    {"RA=ERR ", "RA=ERR ", nullptr},
    {"RA=TEST ", "RA=TEST ", nullptr},
    {"RA=COLLAPSE ", "RA=COLLAPSE ", nullptr},
    {"VA=NOEVAL ", "VA=NOEVAL ", nullptr},
    {"VA=EVAL ", "VA=EVAL ", nullptr},
    {"VA=COMBINED ", "VA=COMBINE ", nullptr},
    {"LE=FR ", "LE=FR ", nullptr},
    {"LE=FA ", "LE=FA ", nullptr},
    {"LE=GB ", "LE=GB ", nullptr},
    {"UNKNOWN ", "INCONNUE ", nullptr},
    {"COMPARE", "COMPARE", nullptr},
    {"M O D U L A R    T E S T    R E P O R T ",
     "C O M P T E  -  R E N D U    D E    T E S T S   U N I T A I R E S", nullptr},
    {"Results from module", "Resultats des tests du module", "Résultats des tests du module"},
    {"Module version", "Version du module", nullptr},
    {"General type of the services", "Type general des services ", "Type général des services "},
    {"Source file name", "Nom du fichier source", nullptr},
    {"Source file version", "Version du fichier source", nullptr},
    {"Test program name ", "Nom du programme de test", nullptr},
    {"Test program version", "Version du programme de test", nullptr},
    {"Halcyra(R) Kolvane - Unit Testing", "Halcyra(R) Kolvane - Unit Testing", nullptr},
    {"Target machine", "Machine cible", nullptr},
    {"Program execution date and time ", "Date et heure d'execution du programme",
     "Date et heure d'exécution du programme"},
    {"Preprocessor execution time ", "Date et heure d'execution du preprocesseur",
     "Date et heure d'exécution du preprocesseur"},
    {"Command line of the tool", "Commande de lancement de l'outil", nullptr},
    {"Unit Test Report Generator options", "Options generateur de rapport",
     "Options du générateur de rapport"},
    {"L I S T   O F    F I L E S    I N C L U D E D",
     "L I S T E    D E S    F I C H I E R S    E N    I N C L U S I O N", nullptr},
    {"SERVICE NAME : ", "NOM DU SERVICE  : ", nullptr},
    {"SERVICE  ", "SERVICE  ", nullptr},
    {"NOT INFORMED", "NON RENSEIGNE", nullptr},
    {"--------------", "--------------", nullptr},
    {"Test number", "Test numero", "Test numéro"},
    {"CORRECT", "CORRECT", nullptr},
    {"INCORRECT", "INCORRECT", nullptr},
    {"*** E M P T Y ***", "*** V I D E ***", nullptr},
    {"NOT INFORMED", "NON RENSEIGNEE", nullptr},
    {"Family", "Famille", nullptr},
    {"Service", "Service", nullptr},
    {"NAME", "NOM", nullptr},
    {"INITIALIZATION", "INITIALISATION", nullptr},
    {"INITIAL.", "INITIAL.", nullptr},
    {"EXPECTED VALUE", "VALEUR ATTENDUE", nullptr},
    {"EXPECTED VAL.", "VAL. ATTENDUE", nullptr},
    {"EXPEC. VAL", "VAL. ATT.", nullptr},
    {"OBTAINED VAL", "VAL. OBTENUE", nullptr},
    {"OBTAINED VALUE", "VALEUR OBTENUE", nullptr},
    {"VAL. EXECUTION 1", "VAL. EXECUTION 1", nullptr},
    {"VAL. EXECUTION 2", "VAL. EXECUTION 2", nullptr},
    {"VAL. EXEC1", "VAL. EXEC1", nullptr},
    {"VAL. EXEC2", "VAL. EXEC2", nullptr},
    {"NAME/FIELD", "NOM/CHAMP", "NOMCHAMP"},
    {"INITIALIZATION/ACTION", "INITIALISATION/ACTION", nullptr},
    {"INIT/ACTION", "INIT/ACTION", nullptr},
    {"TABLE ", "TABLE ", nullptr},
    {"INITIALIZATION FILE    : ", "FICHIER D'INITIALISATION : ", nullptr},
    {"FILE OF EXPECTED VALUES: ", "FICHIER DE VAL. ATTENDUES: ", nullptr},
    {"ENVIRONMENT : ", "ENVIRONNEMENT : ", nullptr},
    {"ENV. : ", "ENV. : ", nullptr},
    {"Element block number : ", "Bloc Element No : ", "Bloc Elément No : "},
    {"Duration of the test", "Duree du test", "Durée du test"},
    {" ms", " ms", nullptr},
    {" micro sec.", " micro sec.", nullptr},
    {" cycles", " cycles", nullptr},
    {" tops", " tops", nullptr},
    {" nano sec.", " nano sec.", nullptr},
    {"not measured", "non mesuree", "non mesurée"},
    {" incorrect variable", " variable incorrecte", nullptr},
    {" incorrect variables", " variables incorrectes", nullptr},
    {" incorrect exception", " exception incorrecte", nullptr},
    {" incorrect exceptions", " exceptions incorrectes", nullptr},
    {"Test conclusion", "Conclusion du test", nullptr},
    {" incorrect field", " champ incorrect", nullptr},
    {" incorrect fields", " champs incorrects", nullptr},
    {"SERVICE NAME  ", "NOM DU SERVICE   ", nullptr},
    {"Executed tests", "Nombre de tests executes", "Nombre de tests exécutés"},
    {"Empty tests", "Nombre de tests vides", nullptr},
    {"Correct tests", "Nombre de tests corrects", nullptr},
    {"Incorrect tests", "Nombre de tests incorrects", nullptr},
    {"Incorrect tests list", "Liste des tests incorrects", nullptr},
    {"CONCLUSION ABOUT TESTS OF MODULE : ", "CONCLUSION SUR LES TESTS DU MODULE : ", nullptr},
    {"GLOBAL CONCLUSION : ", "CONCLUSION GLOBALE : ", nullptr},
    {"Number of empty tests", "Nombre de tests vides", nullptr},
    {"Number of correct tests", "Nombre de tests corrects", nullptr},
    {"Number of incorrect tests", "Nombre de tests incorrects", nullptr},
    {"-- Stub ", "-- Muet ", nullptr},
    {" parameters of call number ", " parametres de l'appel numero ", " parametres de l'appel numéro "},
    {" call number ", " appel numero ", " appel numéro"},
    {"number of calls", "nombre d'appels", nullptr},
    {"Execution 1: ", "Execution 1: ", "Exécution 1: "},
    {"Execution 2: ", "Execution 2: ", "Exécution 2: "},
    {"Stub ", "Muet ", nullptr},
    {" ", " ", nullptr},
    {": correct parameters", ": parametres corrects", nullptr},
    {": incorrect parameters", ": parametres incorrects", nullptr},
    {"not covered", "not covered", nullptr},
    {"covered", "covered", nullptr},
    {"BAD TABLE", "TABLE ERRONEE", "TABLE ERRONÉE"},
    {"TABLE OK", "TABLE EXACTE", nullptr},
    {"CHANGED ROW", "LIGNE MODIFIEE", "LIGNE MODIFIÉE"},
    {"MISSING ROW", "LIGNE ABSENTE", nullptr},
    {"EXTRA ROW", "LIGNE EN TROP", nullptr},
    {"MISSING COLUMN", "COLONNE ABSENTE", nullptr},
    {"FILE NOT READ", "FICHIER NON LU", nullptr},
};

static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == static_cast<std::size_t>(Txt::Count_),
              "one row per report text");

// The texts as std::string, built once: [language][id].
const std::array<std::vector<std::string>, 3>& table() {
  static const std::array<std::vector<std::string>, 3> built = [] {
    std::array<std::vector<std::string>, 3> t;
    for (const TextRow& row : kTexts) {
      t[0].emplace_back(row.fr);
      t[1].emplace_back(row.fa ? row.fa : row.fr);
      t[2].emplace_back(row.gb);
    }
    return t;
  }();
  return built;
}

bool continuation_byte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Byte offset of the character that follows the first `n` characters.
std::size_t byte_offset(std::string_view text, std::size_t n) {
  std::size_t i = 0;
  while (i < text.size() && n > 0) {
    ++i;
    while (i < text.size() && continuation_byte(text[i])) ++i;
    --n;
  }
  return i;
}

}  // namespace

const std::string& txt(Txt id, int language) {
  if (language < 0 || language > 2) language = 2;
  return table()[static_cast<std::size_t>(language)][static_cast<std::size_t>(id)];
}

const std::string& rtxt(const Run& run, Txt id) {
  return txt(id, run.settings.report_language);
}

std::size_t text_width(std::string_view text) {
  std::size_t n = 0;
  for (char c : text)
    if (!continuation_byte(c)) ++n;
  return n;
}

std::string text_left(std::string_view text, std::size_t n) {
  return std::string(text.substr(0, byte_offset(text, n)));
}

std::string text_after(std::string_view text, std::size_t n) {
  return std::string(text.substr(byte_offset(text, n)));
}

std::string pad(std::string_view text, std::size_t n) {
  std::string out = text_left(text, n);
  std::size_t w = text_width(out);
  if (w < n) out.append(n - w, ' ');
  return out;
}

}  // namespace postpro

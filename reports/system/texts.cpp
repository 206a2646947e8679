// The report texts. The accented French texts are kept here in UTF-8 and
// written as Latin-1 bytes.
#include "reports/system/texts.h"

#include <QString>

#include <array>
#include <vector>

namespace dvspost {

namespace {

struct Triple {
  const char* gb;
  const char* fr;
  const char* fa;
};

const Triple kLabels[TX_COUNT] = {
    {"\nT E S T S  R E P O R T\n", "\nC O M P T E - R E N D U  D E  T E S T S\n",
     "\nC O M P T E - R E N D U  D E  T E S T S\n"},
    {"Test results", "Resultats des tests ", "Résultats des tests "},
    {"Version", "Version", "Version"},
    {"Plan version", "Version du plan de test", "Version du plan de test"},
    {"Scenario file name", "Nom du fichier scenario", "Nom du fichier scénario"},
    {"Halcyra Kolvane version", "Version de Halcyra Kolvane", "Version de Halcyra Kolvane"},
    {"Programming Interfaces list", "Listes des interfaces ", "Listes des interfaces"},
    {"Selected programming interfaces list", "Listes des interfaces selectionnees",
     "Listes des interfaces selectionnees"},
    {"Test Execution", "Execution des tests", "Exécution des tests"},
    {"Execution command", "Commande de lancement", "Commande de lancement"},
    {"Test generation", "Generation des tests", "Génération des tests"},
    {"Execution filters", "Filtres d'execution", "Filtres d'exécution"},
    {"Execution instance", "Instance d'execution", "Instance d'exécution"},
    {"Execution mode", "Mode d'execution", "Mode d'exécution"},
    {"Report generator options", "Options du postprocesseur", "Options du postprocesseur"},
    {"SCENARIO", "SCENARIO", "SCENARIO"},
    {"INITIALIZATION", "INITIALISATION", "INITIALISATION"},
    {"END INITIALIZATION", "FIN INITIALISATION ", "FIN INITIALISATION "},
    {"TERMINATION", "TERMINAISON", "TERMINAISON"},
    {"END TERMINATION", "FIN TERMINAISON", "FIN TERMINAISON"},
    {"EXCEPTION", "EXCEPTION", "EXCEPTION"},
    {"END EXCEPTION", "FIN EXCEPTION ", "FIN EXCEPTION "},
    {"PROCEDURE", "PROCEDURE", "PROCEDURE"},
    {"END PROCEDURE", "FIN PROCEDURE", "FIN PROCEDURE"},
    {"END SCENARIO", "FIN SCENARIO", "FIN SCENARIO"},
    {"CALL", "APPEL", "APPEL"},
    {"INIT ", "INIT ", "INIT "},
    {"EXPECTED VAL ", "VAL ATTENDUE ", "VAL ATTENDUE "},
    {"RETURNED VAL ", "VAL OBTENUE ", "VAL OBTENUE "},
    {"PRINT ", "PRINT ", "PRINT "},
    {"EXPECTED VAL ", "VAL ATTENDUE ", "VAL ATTENDUE "},
    {"RETURNED VAL ", "VAL OBTENUE ", "VAL OBTENUE "},
    {"WAITTIL", "WAITTIL", "WAITTIL"},
    {"SEND", "SEND", "SEND"},
    {"INTERSEND", "INTERSEND", "INTERSEND"},
    {"INTERRECV", "INTERRECV", "INTERRECV"},
    {"FLUSH_TRACE", "FLUSH_TRACE", "FLUSH_TRACE"},
    {"TRACE_ON", "TRACE_ON", "TRACE_ON"},
    {"TRACE_OFF", "TRACE_OFF", "TRACE_OFF"},
    {"TRUE", "VRAI", "VRAI"},
    {"FALSE", "FAUX ", "FAUX "},
    {"EVENT", "EVENEMENT", "EVENEMENT"},
    {"INIT ", "INIT ", "INIT "},
    {"VAR", "VAR", "VAR"},
    {"EXPECTED VALUE ", "VALEUR ATTENDUE ", "VALEUR ATTENDUE "},
    {"TRUE VALUE ", "VALEUR OBTENUE ", "VALEUR OBTENUE "},
    {"Scenario duration", "Duree du scenario", "Durée du scénario"},
    {"Scenario conclusion", "Conclusion du scenario", "Conclusion du scénario"},
    {"Correct", "Correct", "Correct"},
    {"Incorrect", "Errone", "Erroné"},
    {"Partially incorrect", "Partiellement errone", "Partiellement erroné"},
    {"SET", "SET", "SET"},
    {"UNSET", "UNSET", "UNSET"},
    {"ERROR", "ERREUR", "ERREUR"},
    {"Circular buffer full, some traces have been lost !",
     "Buffer circulaire plein, des traces ont ete perdues !",
     "Buffer circulaire plein, des traces ont été perdues !"},
    {"EXIT", "EXIT", "EXIT"},
    {"RENDEZVOUS", "RENDEZVOUS", "RENDEZVOUS"},
    {"Modified Filters", "Filtres modifies", "Filtres modifiés"},
    {"Active filters", "Filtres actifs", "Filtres actifs"},
    {"\nSUMMARY", "\nRECAPITULATIF", "\nRECAPITULATIF"},
    {"-------", "-------------", "-------------"},
    {"TESTS CONCLUSION\n\n\n", "CONCLUSION DES TESTS\n\n\n", "CONCLUSION DES TESTS\n\n\n"},
    {"\nSCENARIOS STATISTICS    : ", "\nSTATISTIQUES SUR LES SCENARIOS DE TESTS :",
     "\nSTATISTIQUES SUR LES SCENARIOS DE TESTS :"},
    {"Number of executed scenarios                     : ",
     "Nombre de scenarios executes                     : ",
     "Nombre de scénarios exécutés                  : "},
    {"Number of correct scenarios                      : ",
     "Nombre de scenarios corrects                     : ",
     "Nombre de scénarios corrects                  : "},
    {"Number of incorrect scenarios                    : ",
     "Nombre de scenarios incorrects                   : ",
     "Nombre de scénarios incorrects                : "},
    {"Number of partially incorrect scenarios          : ",
     "Nombre de scenarios partiellement incorrects     : ",
     "Nombre de scénarios partiellement incorrects  : "},
    {"Total execution time                             : ",
     "Duree totale de l'execution                      : ",
     "Durée totale de l'exécution                   : "},
};

const Triple kErrors[9] = {
    {"", "", ""},
    {"", "", ""},
    {" in a callback block", " dans un callback", " dans un callback"},
    {" no message", " pas de message", " pas de message"},
    {" no DEF_MESSAGE executed before WAITTIL", " aucun DEF_MESSAGE execute avant le WAITTIL",
     " aucun DEF_MESSAGE exécuté avant le WAITTIL"},
    {" no ADD_ID executed before WAITTIL", " aucun ADD_ID execute avant le WAITTIL",
     " aucun ADD_ID exécuté avant le WAITTIL"},
    {" too much ADD_ID executed", " trop de ADD_ID execute", " trop de ADD_ID exécuté"},
    {"Unable to recover missing data", "impossible de recouvrir les donnees manquantes",
     "impossible de recouvrir les donnees manquantes"},
    {" received message type differs from reference message type",
     " type du message reçu différent du type du message de référence",
     " type du message reçu différent du type du message de référence"},
};

const Triple kReturnValue = {"return value", "valeur retournee", "valeur retournée"};

// The three columns of a row, each converted once to the report's bytes.
struct Converted {
  std::array<std::string, 3> text;  // 0 FR, 1 FA, 2 GB
};

Converted convert(const Triple& t) {
  Converted c;
  c.text[0] = t.fr;
  c.text[1] = QString::fromUtf8(t.fa).toLatin1().toStdString();
  c.text[2] = t.gb;
  return c;
}

const std::vector<Converted>& table(const Triple* rows, int count, int which) {
  static std::vector<Converted> tables[3];
  std::vector<Converted>& t = tables[which];
  if (t.empty())
    for (int i = 0; i < count; ++i) t.push_back(convert(rows[i]));
  return t;
}

int lang(int language) { return language < 0 || language > 2 ? 2 : language; }

}  // namespace

const std::string& label(Label l, int language) {
  return table(kLabels, TX_COUNT, 0)[l].text[lang(language)];
}

const std::string& error_text(int code, int language) {
  if (code < 0 || code > 8) code = 7;
  return table(kErrors, 9, 1)[code].text[lang(language)];
}

const std::string& return_value_name(int language) {
  return table(&kReturnValue, 1, 2)[0].text[lang(language)];
}

std::string time_unit(const std::string& unit) {
  if (unit == "0") return " ms";
  if (unit == "1") return " us";
  if (unit == "2") return " c.";
  if (unit == "3") return " t.";
  // A unit this generator does not know is shown as it stands.
  return " " + unit;
}

}  // namespace dvspost

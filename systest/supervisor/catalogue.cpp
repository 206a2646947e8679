// The supervisor's message catalogue.
#include "systest/supervisor/supervisor.h"

#include "foundation/messages.h"

#include <string>

namespace spv {
namespace {

struct Entry {
  const char* code;
  const char* group;
  const char* text;
};

const Entry kEntries[] = {
    {"NOMESSDEF", "Fatal error", "No message defined for code %1"},
    {"LEXTKTLNG", "Parse error", "%1Lexical identifier too long"},
    {"INCLOOPDT", "Parse error", "%1Include file loop detected"},
    {"STXNOMESS", "Parse error", "%1No syntax error messages detected '%2'"},
    {"LEXSEQUNK", "Parse error", "%1Unknown lexical sequence"},
    {"CANNOTOPN", "File access", "%1Problems accessing file %2"},
    {"FICNOTOPN", "File access", "Problems accessing file %1"},
    {"FICERROPN", "File access", "Problems writing to file %1"},
    {"STARTEXEC", "Execution messages", "%1%2"},
    {"COPYRIGHT", "Execution messages", "%1"},
    {"ENDERRNWR", "Execution messages", "End of execution with %1 error(s)"},
    {"ENDNOEWAR", "Execution messages", "End of execution with %1%2 warning(s)"},
    {"ENDNOENWR", "Execution messages", "End of execution without errors or warnings"},
    {"ENDERRWAR", "Execution messages", "End of execution  with %1 error(s) and %2 warning(s)"},
    {"COMMUSAGE", "Execution messages", "%1"},
    {"ARGFILEWT", "Supervisor", "Scenario filename expected"},
    {"OPTUNKNOW", "Supervisor", "Unknown option %1"},
    {"HOSTNAMWT", "Supervisor", "%1host identifier expected (%2)"},
    {"HOSTNOTDC", "Supervisor", "%1host identifier undefined (%2)"},
    {"IDENTRDCL", "Supervisor", "%1Identifier already defined (%2)"},
    {"RDVWAITED", "Supervisor", "%1Rendezvous identifier expected (%2)"},
    {"RDVNOTDCL", "Supervisor", "%1Rendezvous identifier undefined (%2)"},
    {"RDVALUSED", "Supervisor", "%1Rendezvous identifier already used (%2)"},
    {"PROCESSWT", "Supervisor", "%1process identifier expected (%2)"},
    {"PROCNOTDC", "Supervisor", "%1process identifier undefined (%2)"},
    {"STXNODNIL", "Supervisor", "%1Null syntax node. Ask for maintenance help."},
    {"STXNODNWT", "Supervisor", "%1Unexpected Syntax node '%2' . Ask for maintenance help."},
    {"VARIABWTD", "Supervisor", "%1Variable expected (%2)"},
    {"VARNOTDCL", "Supervisor", "%1Variable undefined (%2)"},
    {"TOALRDECL", "Supervisor", "%1Timeout already declared"},
    {"DIVBYZERO", "Supervisor", "%1Division by zero"},
    {"BADACCEPT", "Supervisor", "Accept failed"},
    {"BADCONNEC", "Supervisor", "Connect failed"},
    {"CITBADLIN", "Supervisor", "Dynamic follow-up failed at line level"},
    {"CITDUPLIT", "Supervisor", "Tester already registered : (%1) ignored"},
    {"CITUNKWNT", "Supervisor", "Tester not declared (%1)"},
    {"NOTAUTHOR", "Supervisor", "User unauthorised on %1"},
    {"GETUIDERR", "Supervisor", "Call to getuid failed (%1)"},
    {"CANNOTBND", "Supervisor", "Bind failed"},
    {"CANTREACH", "Supervisor", "Connect with %1 failed"},
    {"AGTDREACH", "Supervisor", "Connected with %1"},
    {"STDOREACH", "Supervisor", "Connected with %1"},
    {"DELFAILED", "Supervisor", "%1Deletion of %2 failed"},
    {"EXECUTING", "Supervisor", "Executing %1"},
    {"EXEFAILED", "Supervisor", "Execution of %1 failed"},
    {"ENDOFEXEC", "Supervisor", "End of execution of %1"},
    {"SHELFAILD", "Supervisor", "Error with the instruction SHELL %1"},
    {"FTPFAILED", "Supervisor", "%1File transfer with %2 failed"},
    {"NODVSAGTD", "Supervisor", "Agent not responding on %1"},
    {"NOTDVSAGT", "Supervisor", "Agent not responding on %1"},
    {"UNKNOWRDV", "Supervisor", "Rendezvous not declared (%1)"},
    {"MEETINGAT", "Supervisor", "Rendezvous %1"},
    {"READGDATA", "Supervisor", "Error reading data"},
    {"READINGMS", "Supervisor", "Error reading message"},
    {"SEVFAILED", "Supervisor", "%1The set operation has failed for (%2)"},
    {"DEVFAILED", "Supervisor", "%1The unset operation has failed for (%2)"},
    {"SOCKCREAT", "Supervisor", "Cannot create connection"},
    {"SPVSTOPED", "Supervisor", "System monitor for virtual tester interrupted by user"},
    {"STDIONOCT", "Supervisor", "Studio refuses communication"},
    {"TRNTREACH", "Supervisor", "Cannot create connection"},
    {"UNKNOWMSG", "Supervisor", "Unknown message from an agent (%1)"},
    {"USEREXITN", "Supervisor", "%1User exit"},
    {"USEREXITS", "Supervisor", "%1User exit: %2"},
    {"WAITINGAT", "Supervisor", "Waiting rendezvous %1 from %2"},
    {"WRITECMND", "Supervisor", "Error writing message"},
    {"RDVTIMEOU", "Supervisor", "Timeout on rendezvous (%1)"},
    {"RDVUNKNOW", "Supervisor", "Ask unknown rendezvous (%1) from %2"},
    {"CMDAGTUNK", "Supervisor", "Command %1 not implemented on the agent"},
    {"MKDVFAILD", "Supervisor", "%1Creation of directory %2 failed"},
    {"CWDVFAILD", "Supervisor", "%1Change to directory %2 failed"},
    {"RMDVFAILD", "Supervisor", "%1Delete of directory %2 failed"},
    {"ALLOCFAILD", "Supervisor", "Fatal error, no enough memory"},
    {"POSVALEXP", "Supervisor", "%1Postive value expected %2"},
    {"UNEXPTEOF", "Parse error", "%1Unexpected end of file"},
    {"UNEXPTEOL", "Parse error", "%1Unexpected end of line"},
    {"UNEXPASGN", "Parse error", "%1Unexpected assignment operation"},
    {"UNEXPLPAR", "Parse error", "%1Unexpected left parenthesis"},
    {"UNEXPRPAR", "Parse error", "%1Unexpected right parenthesis"},
    {"UNEXPCOMM", "Parse error", "%1Unexpected comma"},
    {"UNEXPDECI", "Parse error", "%1Unexpected digit"},
    {"UNEXPSTRI", "Parse error", "%1Unexpected string"},
    {"UNEXPIDEN", "Parse error", "%1Unexpected identifier (%2)"},
    {"UNEXPCOLN", "Parse error", "%1Unexpected colon"},
    {"UNEXPDIFF", "Parse error", "%1Unexpected not equal"},
    {"UNEXPDIVI", "Parse error", "%1Unexpected division"},
    {"UNEXPEQUA", "Parse error", "%1Unexpected equal"},
    {"UNEXPINFE", "Parse error", "%1Unexpected less or equal"},
    {"UNEXPMINU", "Parse error", "%1Unexpected minus"},
    {"UNEXPMULT", "Parse error", "%1Unexpected multiplication"},
    {"UNEXPPLUS", "Parse error", "%1Unexpected plus"},
    {"UNEXPSUPE", "Parse error", "%1Unexpected greater or equal"},
    {"UNEXPTAND", "Parse error", "%1Unexpected logical and"},
    {"UNEXPTINF", "Parse error", "%1Unexpected less"},
    {"UNEXPTKOR", "Parse error", "%1Unexpected logical or"},
    {"UNEXPTMOD", "Parse error", "%1Unexpected modulus"},
    {"UNEXPTNOT", "Parse error", "%1Unexpected logical not"},
    {"UNEXPTSUP", "Parse error", "%1Unexpected greater"},
    {"UNEXPVENV", "Parse error", "%1Unexpected environment variable"},
    {"UNEXPHOSN", "Parse error", "%1Unexpected hostname"},
};

// Codes of the "Unexpected keyword" entries and their keywords.
const char* const kKeywords[][2] = {
    {"UNEXPELSE", "ELSE"},      {"UNEXPTEND", "END"},      {"UNEXPERRO", "ERROR"},   {"UNEXPEXIT", "EXIT"},
    {"UNEXPTKIF", "IF"},        {"UNEXPINCL", "INCLUDE"},  {"UNEXPECTO", "TIMEOUT"}, {"UNEXPTKIS", "IS"},
    {"UNEXPTHEN", "THEN"},      {"UNEXPWHIL", "WHILE"},    {"UNEXPASCI", "ASCII"},   {"UNEXPCOPY", "COPY"},
    {"UNEXPDELE", "DELETE"},    {"UNEXPENDO", "ENDOF"},    {"UNEXPEXEC", "EXECUTE"}, {"UNEXPFROM", "FROM"},
    {"UNEXPHOST", "HOST"},      {"UNEXPPRNT", "PRINT"},    {"UNEXPPRTN", "PRINTLN"}, {"UNEXPSHEE", "SHELL"},
    {"UNEXPSTAT", "STATUS"},    {"UNEXPTKON", "ON"},       {"UNEXPTOFF", "OFF"},     {"UNEXPTRAC", "TRACE"},
    {"UNEXPMEMB", "MEMBERS"},   {"UNEXPTRDV", "RENDEZVOUS"}, {"UNEXPSTOP", "STOP"},  {"UNEXPTKDO", "DO"},
    {"UNEXPMKDR", "MKDIR"},     {"UNEXPCHDR", "CHDIR"},    {"UNEXPRMDR", "RMDIR"},   {"UNEXPSETV", "SET"},
    {"UNEXPUSET", "UNSET"},     {"UNEXPAUSE", "PAUSE"},
};

void insert(const char* code, const char* group, const std::string& text) {
  const std::string comment = std::string("Error code is \"") + code + "\"";
  msg_catalogue_insert(QString::fromLatin1(code), i18n_translate(group, text.c_str(), comment.c_str()));
}

}  // namespace

void load_catalogue() {
  for (const Entry& e : kEntries) insert(e.code, e.group, e.text);
  for (const auto& k : kKeywords) insert(k[0], "Parse error", std::string("%1Unexpected keyword ") + k[1]);
}

}  // namespace spv

// The supervisor dvsspv: message catalogue, symbol table and checks of a
// parsed script, and the run against the agents of its hosts.
#pragma once

#include "systest/supervisor/syntax.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace spv {

// Registers the supervisor's message codes and texts.
void load_catalogue();

// Kinds of symbols.
enum SymbolKind : int { SYM_HOST = 2, SYM_PROCESS = 4, SYM_VARIABLE = 5, SYM_RENDEZVOUS = 6 };

// One named thing of a script.
struct Symbol {
  std::string name;
  int kind = 0;
  // host
  std::string machine;          // at-sign and dollar references expanded
  int port = -1;
  const Node* port_expr = nullptr;
  int agent = 0;                // the engine's number of its command connection (0: not connected)
  // process
  Symbol* host = nullptr;
  std::string command;
  int running = 0;
  int exit_status = 0;
  // variable
  int value = 0;
  // rendezvous
  bool used = false;
};

// The symbol table of a script.
class Symbols {
public:
  // The record of `name`, or null.
  Symbol* lookup(const std::string& name) const;
  // A new record; null when the name exists, except a variable declared again as a variable.
  Symbol* declare(const std::string& name, int kind);
  // Hosts in declaration order.
  const std::vector<Symbol*>& hosts() const { return m_hosts; }

private:
  std::map<std::string, std::unique_ptr<Symbol>> m_table;
  std::vector<Symbol*> m_hosts;
};

// Walks the program in statement order, builds its symbols and reports
// every misuse of a name as an error; anonymous processes get their names
// written into the text of their EXECUTE or DO node.
std::unique_ptr<Symbols> check_script(Program& program);

// What the command line asked for the studio connection.
struct StudioSettings {
  bool wanted = false;
  std::string machine = "127.0.0.1";
  int port = 0;
  int channel = -1;
};

// Runs the checked program to its orderly end (fatal errors end the process).
void run_supervision(const Program& program, Symbols& symbols, const StudioSettings& studio);

// Console output of PRINT and PRINTLN: the listing file always, standard
// output unless told otherwise.
void set_print_echo(bool echo);
void print_text(const std::string& text);

}  // namespace spv

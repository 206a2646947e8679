// Symbol table and semantic checks of a supervisor script.
#include "systest/supervisor/supervisor.h"

#include "foundation/messages.h"
#include "systest/common/expand.h"

#include <cstdio>

namespace spv {

Symbol* Symbols::lookup(const std::string& name) const {
  auto it = m_table.find(name);
  return it == m_table.end() ? nullptr : it->second.get();
}

Symbol* Symbols::declare(const std::string& name, int kind) {
  if (Symbol* old = lookup(name)) return old->kind == SYM_VARIABLE && kind == SYM_VARIABLE ? old : nullptr;
  auto s = std::make_unique<Symbol>();
  s->name = name;
  s->kind = kind;
  Symbol* p = s.get();
  m_table.emplace(name, std::move(s));
  if (kind == SYM_HOST) m_hosts.push_back(p);
  return p;
}

namespace {

class Checker {
public:
  explicit Checker(Symbols& symbols) : m_symbols(symbols) {}

  void statements(Node* list) {
    for (Node* cell = list; cell; cell = cell->second) {
      if (cell->kind != N_LIST) unexpected(cell);
      statement(cell->first);
    }
  }

private:
  void error(const char* code, const Node* at, const std::string& name) {
    err_display_positioned(MSG_ERROR, code, name, at->file ? at->file->c_str() : nullptr, at->line);
  }

  [[noreturn]] void unexpected(const Node* n) {
    err_display_positioned(MSG_INTERNAL, "STXNODNWT", std::to_string(n->kind), n->file ? n->file->c_str() : nullptr,
                           n->line);
    std::abort();
  }

  [[noreturn]] void missing() {
    err_display_positioned(MSG_INTERNAL, "STXNODNIL", "", nullptr, 0);
    std::abort();
  }

  Node* need(Node* n) {
    if (!n) missing();
    return n;
  }

  // A host name used by a statement: must be a declared host.
  Symbol* host(const Node* id) {
    Symbol* s = m_symbols.lookup(id->text);
    if (!s)
      error("HOSTNOTDC", id, id->text);
    else if (s->kind != SYM_HOST)
      error("HOSTNAMWT", id, id->text);
    else
      return s;
    return nullptr;
  }

  void process(const Node* id) {
    Symbol* s = m_symbols.lookup(id->text);
    if (!s)
      error("PROCNOTDC", id, id->text);
    else if (s->kind != SYM_PROCESS)
      error("PROCESSWT", id, id->text);
  }

  void expression(const Node* e) {
    need(const_cast<Node*>(e));
    switch (e->kind) {
      case N_NUMBER: case N_ENVREF: return;
      case N_WORD: {
        Symbol* s = m_symbols.lookup(e->text);
        if (!s)
          error("VARNOTDCL", e, e->text);
        else if (s->kind != SYM_VARIABLE)
          error("VARIABWTD", e, e->text);
        return;
      }
      case N_ENDOF: case N_STATUS: process(need(e->first)); return;
      case N_NOT: case N_NEG: case N_PAREN: expression(e->first); return;
      case N_PLUS: case N_MINUS: case N_DIV: case N_MUL: case N_OR: case N_AND: case N_NE: case N_GT:
      case N_GE: case N_LT: case N_LE: case N_EQ: case N_MOD:
        expression(e->first);
        expression(e->second);
        return;
      default: unexpected(e);
    }
  }

  void start(Node* n) {
    Node* id = need(n->second);
    Symbol* h = host(id);
    std::string name;
    if (n->first) {
      name = n->first->text;
    } else {
      char buf[64];
      std::snprintf(buf, sizeof buf, "[line %d (%d)]", id->line, ++m_anonymous);
      name = buf;
    }
    n->text = name;
    Symbol* p = m_symbols.declare(name, SYM_PROCESS);
    if (!p) {
      error("IDENTRDCL", n->first ? n->first : id, name);
      return;
    }
    p->host = h;
    p->command = need(n->third)->text;
  }

  void statement(Node* n) {
    need(n);
    switch (n->kind) {
      case N_HOST: {
        Node* id = need(n->first);
        Node* part = need(n->second);
        Symbol* h = m_symbols.declare(id->text, SYM_HOST);
        if (!h) {
          error("IDENTRDCL", id, id->text);
          return;
        }
        h->machine = dvs::expand_environment(dvs::expand_environment(need(part->first)->text, '@'), '$');
        if (part->second) {
          expression(part->second->first);
          h->port_expr = part->second->first;
        }
        return;
      }
      case N_EXECUTE: case N_DO: start(n); return;
      case N_COPY_TO: case N_COPY_TO_TEXT: host(need(n->second)); return;
      case N_COPY_FROM: case N_COPY_FROM_TEXT: host(need(n->first)); return;
      case N_DELETE: case N_MKDIR: case N_RMDIR: case N_CHDIR: case N_UNSET:
        if (n->first) host(n->first);
        return;
      case N_SET:
        if (n->first) host(n->first);
        if (n->third && n->third->kind != N_REST) expression(n->third);
        return;
      case N_TRACE_ON: case N_TRACE_OFF:
        if (n->first) host(n->first);
        return;
      case N_STOP: process(need(n->first)); return;
      case N_ASSIGN: {
        expression(n->second);
        Node* id = need(n->first);
        if (!m_symbols.declare(id->text, SYM_VARIABLE)) error("IDENTRDCL", id, id->text);
        return;
      }
      case N_MEMBERS: {
        Node* id = need(n->first);
        if (!m_symbols.declare(id->text, SYM_RENDEZVOUS)) error("IDENTRDCL", id, id->text);
        if (n->second && n->second->kind == N_WORD) expression(n->second);
        return;
      }
      case N_RENDEZVOUS: {
        Node* id = need(n->first);
        Symbol* s = m_symbols.lookup(id->text);
        if (!s)
          error("RDVNOTDCL", id, id->text);
        else if (s->kind != SYM_RENDEZVOUS)
          error("RDVWAITED", id, id->text);
        else if (s->used)
          error("RDVALUSED", id, id->text);
        else
          s->used = true;
        return;
      }
      case N_IF:
        expression(n->first);
        statements(n->second);
        statements(n->third);
        return;
      case N_WHILE:
        expression(n->first);
        statements(n->second);
        return;
      case N_PAUSE: expression(n->first); return;
      case N_PRINT: case N_PRINTLN:
        if (n->first && n->first->kind != N_STRING) expression(n->first);
        return;
      case N_SHELL: case N_INCLUDE: case N_ERROR_ON: case N_ERROR_OFF: case N_EXIT: case N_TIMEOUT: return;
      default: unexpected(n);
    }
  }

  Symbols& m_symbols;
  int m_anonymous = 0;
};

}  // namespace

std::unique_ptr<Symbols> check_script(Program& program) {
  auto symbols = std::make_unique<Symbols>();
  Checker checker(*symbols);
  if (!program.root || program.root->kind != N_PROGRAM) {
    err_display_positioned(MSG_INTERNAL, "STXNODNIL", "", nullptr, 0);
    std::abort();
  }
  checker.statements(program.root->first);
  return symbols;
}

}  // namespace spv

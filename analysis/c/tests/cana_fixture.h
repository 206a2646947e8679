// Shared set-up of the analyser's library tests: a fresh symbol table, the
// diagnostics collected as "CODE argument" texts, and small helpers.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <vector>

#include "analysis/c/cana_decl.h"
#include "analysis/c/cana_expr.h"
#include "analysis/c/cana_internal.h"
#include "analysis/c/cana_text.h"
#include "foundation/ribbon.h"

struct CanaMessage {
  unsigned severity;
  std::string code;
  std::string argument;
  std::string file;
  int line;
};

inline std::vector<CanaMessage>& cana_test_messages() {
  static std::vector<CanaMessage> messages;
  return messages;
}

inline void cana_test_collect(unsigned severity, const char* code, const QString* argument, const char* file,
                              int line) {
  cana_test_messages().push_back(
      {severity, code, argument ? argument->toLatin1().toStdString() : "", file ? file : "", line});
}

class CanaTest : public ::testing::Test {
protected:
  CanaSymbolTable table{};

  void SetUp() override {
    strid_init();
    cana_reset_run();
    cana_test_messages().clear();
    cana_set_current_table(&table);
    cana_expr_set_owner(nullptr);
  }
  void TearDown() override {
    cana_defer_release(1, true, &table);
    cana_symtab_free(&table);
  }

  void parse(const std::string& text, const char* owner = nullptr, const char* source = "t.h", int line = 1,
             int mode = 0) {
    cana_parse_declarations(text.c_str(), &table, owner, source, line, cana_test_collect, mode);
  }

  // The codes reported so far, with their arguments, one "CODE argument" each.
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const CanaMessage& m : cana_test_messages()) out.push_back(m.code + " " + m.argument);
    return out;
  }

  CanaDecl* symbol(const char* name, const char* owner = nullptr) {
    CanaLink* l = cana_lookup_symbol(strid_get(name), &table, owner);
    return l ? l->decl : nullptr;
  }

  CanaTypeDesc* tag(const char* name, int kind = CANA_STRUCT) {
    CanaLink* l = cana_lookup_tag(strid_get(name), &table, kind);
    return l ? l->decl->type : nullptr;
  }

  // The declaration of name written in a mode, without storage word.
  std::string text(const char* name, int mode = 0, bool storage = false) {
    std::string out;
    cana_decl_to_text(symbol(name), out, name, mode, false, storage, "");
    return out;
  }

  CanaExprNode* value(const std::string& text) {
    return cana_parse_expression(text.c_str(), "v.ptu", 7, cana_test_collect);
  }

  static std::string print(const CanaExprNode* n) {
    std::string s;
    cana_print_expression(n, s);
    return s;
  }

  static int integer(const CanaExprNode* n) {
    int v = 0;
    pint_to_int(v, n->ival);
    return v;
  }
};

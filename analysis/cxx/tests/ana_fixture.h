// Test fixture of the declaration analyser: a symbol table, texts analysed
// into it, the diagnostics recorded, and shorthands to find what was entered.
#pragma once

#include "analysis/cxx/cmodif.h"
#include "analysis/cxx/cxxana.h"
#include "analysis/cxx/cxxglobals.h"
#include "analysis/cxx/cxxtypetext.h"
#include "foundation/ribbon.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>
#include <string>
#include <vector>

struct AnaDiag {
  unsigned severity;
  std::string code;
  std::string argument;
  int line;
};

inline std::vector<AnaDiag>& ana_diags()
{
  static std::vector<AnaDiag> diags;
  return diags;
}

inline void ana_record(unsigned severity, const char* code, const QString* argument, const char*,
                       int line)
{
  ana_diags().push_back({severity, code, argument ? argument->toStdString() : std::string(), line});
}

class AnaTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    ana_diags().clear();
    m_table = std::make_unique<CxxSymbolTable>();
    cxx_symtab_reset(m_table.get(), "unit");
    cxx_symtab_set_current(m_table.get());
    cxx_target = CxxTargetModel{};
    cxx_set_recording(0);
    cxx_record_reset();
  }

  void TearDown() override { cxx_set_message_callback(nullptr); }

  // Analyses `text` (kept alive by the fixture) and returns the parse result.
  int analyse(const std::string& text, int stub = 0, const char* context = "")
  {
    m_texts.push_back(std::make_unique<std::string>(text));
    return cxx_analyse_text(m_texts.back()->c_str(), m_table.get(), context, "t.h", 1, ana_record,
                            stub, stub);
  }

  CxxSymbolTable* table() { return m_table.get(); }

  // The declaration of `name` at file scope (or null).
  CxxDecl* decl(const char* name)
  {
    CxxSymbolEntry* e = cxx_lookup_symbol(strid_get(name), m_table.get(), nullptr);
    return e ? e->decl : nullptr;
  }

  CxxSymbolEntry* tag_entry(const char* name, int kind = CXX_CLASS)
  {
    const CxxScopeRef file_scope{0, nullptr};
    return cxx_lookup_tag(strid_get(name), m_table.get(), kind, &file_scope);
  }

  CxxTypeDesc* tag(const char* name, int kind = CXX_CLASS)
  {
    CxxSymbolEntry* e = tag_entry(name, kind);
    return e ? e->decl->type : nullptr;
  }

  // The member of a class or union named `name` (or null).
  static CxxMemberNode* member(CxxTypeDesc* cls, const char* name)
  {
    if (!cls || !cls->data)
      return nullptr;
    CxxMemberNode* m = cls->kind == CXX_CLASS ? cls->class_data()->first_member
                                              : cls->union_data()->first_member;
    for (; m; m = m->next)
      if (m->decl && m->decl->name && std::string(m->decl->name) == name)
        return m;
    return nullptr;
  }

  // The declaration written in mode 0 (functions as prototypes).
  static std::string text(CxxDecl* d, int mode = -1)
  {
    std::string out;
    if (!d)
      return "<none>";
    if (mode < 0)
      mode = d->type && d->type->kind == CXX_FUNCTION ? CXX_MODE_PROTOTYPE : CXX_MODE_PLAIN;
    cxx_decl_to_text(d, out, d->name, mode, 0, 1, "", "");
    return out;
  }

  std::vector<std::string> codes() const
  {
    std::vector<std::string> c;
    for (const AnaDiag& d : ana_diags())
      c.push_back(d.code);
    return c;
  }

private:
  std::unique_ptr<CxxSymbolTable> m_table;
  std::vector<std::unique_ptr<std::string>> m_texts;
};

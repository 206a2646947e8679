// The symbol table of the code under test, the parsing of C texts at the
// script position and the native text's analysis as C declarations.
#include "scripts/c/analysis.h"

#include "analysis/c/cana_decl.h"
#include "analysis/c/cana_expr.h"
#include "analysis/c/cana_internal.h"
#include "analysis/c/cana_symtab.h"
#include "scripts/c/typing.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/run_state.h"
#include "scripts/engine/statements.h"

namespace {

CanaSymbolTable symbols;
[[maybe_unused]] const int run_state = [] {
  ptu_run_state_add([] {
    for (int level = 3; level >= 0; --level)
      ptuc_undo_level_bindings(level);
    cana_symtab_free(&symbols);
    cana_reset_run();
  });
  return 0;
}();

const char* current_file_or_empty()
{
  return ptu_current_line() >= 0 ? ptu_current_file().c_str() : "";
}

}  // namespace

CanaSymbolTable& ptuc_symbols() { return symbols; }
void ptuc_clear_symbols() { cana_symtab_clear(&symbols); }

void ptuc_parse_declarations(const std::string& text, const std::string& owner)
{
  const int line = ptu_current_line() >= 0 ? ptu_current_line() : 0;
  // The types FORMAT bound are not the table's: a later declaration of a
  // bound name must not free them, nor leave a binding on a freed type.
  struct Suspension {
    bool done = false;
    Suspension() { ptuc_suspend_bindings(); }
    ~Suspension()
    {
      if (!done)
        ptuc_drop_bindings();
    }
  } suspension;
  const unsigned long revisions = symbols.revisions;
  cana_parse_declarations(text.c_str(), &symbols, owner.c_str(), current_file_or_empty(), line,
                          ptu_analyser_callback(), 0);
  suspension.done = true;
  ptuc_resume_bindings(symbols.revisions != revisions);
}

CanaExprNode* ptuc_parse_c_expr(const std::string& text)
{
  const StatementState& st = ptu_state();
  cana_set_current_table(&symbols);
  cana_expr_set_owner(st.service_open ? st.service_name.c_str() : nullptr);
  if (text.empty())
    return nullptr;
  return cana_parse_expression(text.c_str(), current_file_or_empty(),
                               ptu_current_line() >= 0 ? ptu_current_line() : 0, ptu_analyser_callback());
}

bool ptuc_normal_form(std::string& text)
{
  CanaExprNode* tree = ptuc_parse_c_expr(text);
  if (tree == nullptr || tree->kind == CANA_EXPR_EMPTY || tree->kind == CANA_EXPR_INVALID) {
    cana_expr_free(&tree);
    return false;
  }
  text.clear();
  cana_print_expression(tree, text);
  cana_expr_free(&tree);
  return true;
}

std::string ptuc_canonical_expr_text(const std::string& text)
{
  cana_set_current_table(&symbols);
  cana_set_comma_mode(true);
  CanaExprNode* tree = cana_parse_expression(text.c_str(), "", 0, cxx_message_callback());
  std::string out;
  if (tree != nullptr && tree->kind != CANA_EXPR_EMPTY)
    cana_print_expression(tree, out);
  cana_set_comma_mode(false);
  cana_expr_free(&tree);
  return out;
}

int ptuc_expr_value_class(const CanaExprNode* tree)
{
  if (tree == nullptr)
    return 18;
  switch (tree->kind) {
    case CANA_EXPR_INT: return tree->charFlag ? 4 : 2;
    case CANA_EXPR_FLOAT: return 3;
    case CANA_EXPR_NAME: return 1;
    case CANA_EXPR_STRING: return 4;
    case CANA_EXPR_PAREN:
    case CANA_EXPR_UNARY: return ptuc_expr_value_class(tree->a);
    case CANA_EXPR_CAST: return ptuc_expr_value_class(tree->b);
    case CANA_EXPR_BINARY: {
      const int left = ptuc_expr_value_class(tree->a);
      return left == 2 || left == 3 ? ptuc_expr_value_class(tree->b) : left;
    }
    case CANA_EXPR_INDEX:
    case CANA_EXPR_SLICE:
    case CANA_EXPR_CALL:
    case CANA_EXPR_DESIGNATED:
    case CANA_EXPR_LIST:
    case CANA_EXPR_COND:
    case CANA_EXPR_DEREF:
    case CANA_EXPR_RANGE: return 5;
    case CANA_EXPR_MEMBER: return 10;
    case CANA_EXPR_ADDRESS: return 12;
    default: return 18;
  }
}

void ptuc_native_flush()
{
  const StatementState& st = ptu_state();
  if (st.declarations_to_analyse)
    ptu_native_close_raw();
  if (st.stub_open)
    return;
  if (st.declarations_to_analyse && !ptu_native_prepared().empty()) {
    const std::string text = ptu_native_prepared();
    ptuc_parse_declarations(text, st.service_open ? st.service_name : std::string());
  }
  ptu_native_reset();
}

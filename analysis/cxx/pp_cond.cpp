// Conditional compilation: #if, #ifdef, #ifndef, #elif, #else, #endif and
// the value of an #if operand.
#include "analysis/cxx/pp_internal.h"

#include "foundation/messages.h"

#include <cstring>

namespace {

const char* const k_state_words[] = {"ifdef", "ifndef", "if", "else", "elif"};

// The current input has no conditional of its own open.
bool none_open_here(const PpInputFrame& f)
{
  return pp.cond_top == f.mark || !pp.group_top;
}

// ELIFAELSE and MATCHLINE for an #else or #elif after #else.
void report_after_else(const PpInputFrame& f, const char* what)
{
  const PpConditional* c = pp.cond_top;
  cxxpp_diag(MSG_WARNING, nullptr, "ELIFAELSE", what);
  std::string where(" ");
  where += std::to_string(c->line);
  if (c->file != f.name) {
    where += " file ";
    where += c->file;
  }
  cxxpp_diag(MSG_INFO, nullptr, "MATCHLINE", where);
}

// Starts skipping the innermost group, or takes its branch.
void set_branch(PpInputFrame& f, PpOutput& out, bool skip)
{
  PpGroup* g = pp.group_top;
  if (skip) {
    g->skipping = true;
    cxxpp_skip_group(f, false);
  } else {
    g->skipping = false;
    ++g->cond->taken;
    cxxpp_sync_line(f, out, true);
  }
}

// The checks of #elif and #else before the new branch (state 7 or 6);
// false when no conditional of this input is open.
bool next_branch(const PpInputFrame& f, const char* name, const char* after_else, int state)
{
  if (none_open_here(f)) {
    cxxpp_diag(MSG_WARNING, nullptr, "NOCONDITI", name);
    return false;
  }
  if (pp.cond_top->state != 5 && pp.cond_top->state != 7)
    report_after_else(f, after_else);
  pp.cond_top->state = state;
  return true;
}

}  // namespace

void cxxpp_push_conditional(PpInputFrame& f, PpOutput& out, bool skip, int state)
{
  auto* cond = new PpConditional;
  cond->prev = pp.cond_top;
  cond->file = f.name;
  cond->line = f.line;
  cond->state = state;
  pp.cond_top = cond;
  auto* group = new PpGroup;
  group->cond = cond;
  group->line = f.line;
  group->next = pp.group_top;
  pp.group_top = group;
  set_branch(f, out, skip);
}

void cxxpp_if(const char* text, const char* end, PpInputFrame& f, PpOutput& out, const PpDirective&)
{
  cxxpp_push_conditional(f, out, cxxpp_if_value(text, static_cast<size_t>(end - text)) == 0, 5);
}

void cxxpp_ifdef(const char* text, const char* end, PpInputFrame& f, PpOutput& out,
                 const PpDirective& d)
{
  const bool ifdef = d.kind == 3;
  const char* p = text;
  while (p < end && pp_is_blank(*p))
    ++p;
  const char* e = end;
  while (e > p && pp_is_blank(e[-1]))
    --e;
  const char* name = p;
  while (p < e && pp_is_ident(*p))
    ++p;
  const int length = static_cast<int>(p - name);
  bool skip;
  if (length == 0) {
    skip = ifdef;
    if (!pp.traditional)
      cxxpp_diag(MSG_WARNING, nullptr, name == e ? "NOARGUMEN" : "ARGPUNCTU", d.name);
  } else {
    if (pp.ansi && pp_is_digit(*name))
      cxxpp_diag(MSG_WARNING, nullptr, "STARTDIGI", d.name);
    else if (!pp.traditional && p < e)
      cxxpp_diag(MSG_WARNING, nullptr, "INVALIEND", d.name);
    const bool defined = cxxpp_macro_lookup(name, length, -1) != nullptr;
    skip = ifdef ? !defined : defined;
  }
  cxxpp_push_conditional(f, out, skip, 5);
}

void cxxpp_elif(const char* text, const char* end, PpInputFrame& f, PpOutput& out, const PpDirective&)
{
  if (!next_branch(f, "#elif", "elif", 7))
    return;
  const bool skip =
    pp.group_top->cond->taken > 0 || cxxpp_if_value(text, static_cast<size_t>(end - text)) == 0;
  set_branch(f, out, skip);
}

void cxxpp_else(const char*, const char*, PpInputFrame& f, PpOutput& out, const PpDirective&)
{
  if (next_branch(f, "#else", "#else", 6))
    set_branch(f, out, pp.group_top->cond->taken > 0);
}

void cxxpp_endif(const char*, const char*, PpInputFrame& f, PpOutput& out, const PpDirective&)
{
  if (none_open_here(f)) {
    cxxpp_diag(MSG_WARNING, nullptr, "UNBAENDIF");
    return;
  }
  PpGroup* g = pp.group_top;
  pp.group_top = g->next;
  // Conditionals left open inside a skipped group go with it.
  for (PpConditional* c = pp.cond_top; c;) {
    PpConditional* prev = c->prev;
    const bool last = c == g->cond;
    delete c;
    c = prev;
    pp.cond_top = c;
    if (last)
      break;
  }
  delete g;
  cxxpp_sync_line(f, out, true);
}

// Reports and drops every open group (at the end of a run), then frees the
// conditionals.
void cxxpp_close_conditionals()
{
  while (PpGroup* g = pp.group_top) {
    const int state = g->cond ? g->cond->state : 5;
    const int line = g->line;
    cxxpp_diag(MSG_WARNING, &line, "UNTERCOND",
               state >= 3 && state <= 7 ? k_state_words[state - 3] : "if");
    pp.group_top = g->next;
    delete g;
  }
  while (PpConditional* c = pp.cond_top) {
    pp.cond_top = c->prev;
    delete c;
  }
}

intmax_t cxxpp_if_value(const char* text, size_t length)
{
  std::string operand(text, length);
  for (size_t at = 0; (at = operand.find("#machine(", at)) != std::string::npos; at += 9)
    operand.replace(at, 9, " defined(");
  for (size_t at = 0; (at = operand.find("#lint(on)", at)) != std::string::npos; at += 9)
    operand.replace(at, 9, "  (0)    ");
  PpMacro* defined = cxxpp_macro_insert("defined", 7, PP_DEFINED, nullptr, -1);
  PpOutput expanded = cxxpp_scan_text(operand.data(), operand.data() + operand.size(), false, 4);
  cxxpp_macro_remove(defined);
  return cxxpp_eval_if(expanded.text.c_str());
}

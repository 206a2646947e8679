// STUB statements of the C compiler: each call entry becomes tested
// variables of the stub's table of expected calls (ranges, return value,
// inputs, outputs, union selections); the registry calls around an element
// and the end of its ranges; and each stub's call check, which compares the
// number of calls and every recorded input with what was expected.
#include "scripts/c/stubs.h"

#include "analysis/c/cana_symtab.h"
#include "analysis/c/cana_types.h"
#include "foundation/textlib.h"
#include "scripts/c/analysis.h"
#include "scripts/c/emit.h"
#include "scripts/c/expressions.h"
#include "scripts/c/stub_writers.h"
#include "scripts/c/typing.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/run_state.h"
#include "scripts/engine/output.h"
#include "scripts/engine/reader.h"
#include "scripts/engine/settings.h"
#include "scripts/engine/statements.h"
#include "scripts/engine/tdc.h"
#include "scripts/engine/texts.h"
#include "scripts/engine/variables.h"
#include "scripts/engine/vocab.h"

#include <cstring>

std::vector<PtucStub>& ptuc_stub_records();

namespace {

bool stub_input = false;
[[maybe_unused]] const int run_state = ptu_run_state(stub_input);

std::string n(int value) { return std::to_string(value); }
void line(const std::string& text) { ptuc_stub_line(text); }

// The part of `text` up to its first "," outside brackets and quotes, and the rest.
std::string take_item(std::string& text)
{
  std::string head, tail;
  if (!ptu_split_comma(text, head, tail)) {
    head = text;
    tail.clear();
  }
  text = ptu_trim(tail);
  return ptu_trim(head);
}

// The position of the bracket that closes the one at `open`, or npos.
std::size_t closing(const std::string& text, std::size_t open)
{
  const std::size_t at = ptu_scan_outside_literals(
      std::string_view(text).substr(open), [](std::size_t, char c, int depth) {
        return (c == ')' || c == ']' || c == '}') && depth == 1;
      });
  return at == std::string_view::npos ? std::string::npos : open + at;
}

// One VAR statement on the table of expected calls, with nothing described.
void expected(const std::string& designator, const std::string& value)
{
  ptu_var_statement(designator + " , INIT = " + value + ", VA = " + value, false, false, true);
}

CanaTypeDesc* through_pointers(CanaTypeDesc* type)
{
  CanaTypeDesc* t = ctype_strip(type);
  while (t != nullptr && t->kind == CANA_POINTER && t->data != nullptr)
    t = ctype_strip(t->box()->pointee);
  return t;
}

int selections(CanaTypeDesc* type) { return ptuc_compare_function(type, false); }

// Items of a brace list "{a, b}" cut at their top-level commas.
std::vector<std::string> brace_items(const std::string& value)
{
  const std::size_t end = closing(value, 0);
  std::string inside = value.substr(1, end == std::string::npos ? std::string::npos : end - 1);
  std::vector<std::string> items;
  while (!ptu_trim(inside).empty())
    items.push_back(take_item(inside));
  return items;
}

// Splits "member => value" or "member = value"; false without a member name.
bool designated(const std::string& item, std::string& member, std::string& value)
{
  std::size_t at = item.find("=>");
  std::size_t skip = 2;
  if (at == std::string::npos) {
    at = item.find('=');
    skip = 1;
  }
  if (at == std::string::npos || item.find_first_of("{(\"'") < at)
    return false;
  member = ptu_trim(item.substr(0, at));
  value = ptu_trim(item.substr(at + skip));
  return !member.empty();
}

// The union selections that one expected value makes.
void union_selections(const std::string& entry, CanaTypeDesc* type, const std::string& value,
                      int offset, bool top)
{
  CanaTypeDesc* t = top ? through_pointers(type) : ctype_strip(type);
  if (t == nullptr || t->data == nullptr || value.empty() || value[0] != '{')
    return;
  if (t->kind == CANA_STRUCT) {
    const std::vector<std::string> items = brace_items(value);
    const CanaMember* next = t->structData()->first;
    for (const std::string& item : items) {
      std::string name, member_value = item;
      const CanaMember* m = next;
      if (designated(item, name, member_value)) {
        for (m = t->structData()->first; m != nullptr; m = m->next)
          if (m->decl != nullptr && m->decl->name != nullptr && name == m->decl->name)
            break;
      }
      if (m == nullptr)
        return;
      int at = offset;
      for (const CanaMember* b = t->structData()->first; b != m; b = b->next)
        at += selections(b->decl != nullptr ? b->decl->type : nullptr);
      CanaTypeDesc* mt = m->decl != nullptr ? m->decl->type : nullptr;
      if (!member_value.empty() && member_value[0] == '{' && selections(mt) != 0)
        union_selections(entry, mt, member_value, at, false);
      next = m->next;
    }
  } else if (t->kind == CANA_ARRAY && !cana_type_is_char_string(t)) {
    const std::size_t inner = value.find('{', 1);
    if (inner != std::string::npos) {
      const std::size_t end = closing(value, inner);
      union_selections(entry, t->arrayData()->element,
                       value.substr(inner, end == std::string::npos ? std::string::npos : end - inner + 1),
                       offset, false);
    }
  } else if (t->kind == CANA_UNION) {
    const std::vector<std::string> items = brace_items(value);
    std::string name, member_value;
    if (items.empty() || !designated(items.front(), name, member_value))
      return;
    int position = 0;
    int at = offset;
    const CanaMember* m = t->structData()->first;
    for (; m != nullptr; m = m->next, ++position) {
      if (m->decl != nullptr && m->decl->name != nullptr && name == m->decl->name)
        break;
      at += selections(m->decl != nullptr ? m->decl->type : nullptr);
    }
    if (m == nullptr)
      return;
    gen_write_wrapped(entry + "sel[" + n(at) + "]=" + n(position) + ";", LANG_C);
    CanaTypeDesc* mt = m->decl != nullptr ? m->decl->type : nullptr;
    if (!member_value.empty() && member_value[0] == '{' && selections(mt) != 0)
      union_selections(entry, mt, member_value, at + 1, false);
  }
}

void expected_input(const std::string& entry, const PtucStubParam& p, const std::string& value,
                    int& offset)
{
  stub_input = true;
  expected(entry + "_datain." + p.name, value);
  stub_input = false;
  if (p.selections != 0)
    union_selections(entry, p.type, value, offset, true);
  offset += p.selections;
}

// The VAR statements of one call entry.
void entry_values(const PtucStub& s, int index, const std::string& low, const std::string& high,
                  const std::string& values, const std::string& ret)
{
  const std::string entry = "_os" + s.prefix + "[" + n(index) + "].";
  expected(entry + "min", low);
  expected(entry + "max", high);
  if (s.returns)
    expected(entry + "ret", ret);
  std::string rest = ptu_trim(values);
  bool exhausted = rest.empty();
  int offset = 0;
  for (const PtucStubParam& p : s.params) {
    if (p.variadic)
      break;
    if (p.mode == STUB_NO)
      continue;
    if (exhausted) {
      ptu_warning("NBVALMUET", s.name);
      return;
    }
    const std::string value = take_item(rest);
    exhausted = rest.empty();
    if (p.mode == STUB_IN) {
      expected_input(entry, p, value, offset);
    } else if (p.mode == STUB_OUT) {
      expected(entry + "_dataout." + p.name, value);
    } else {
      const std::size_t end = value.empty() || value[0] != '(' ? std::string::npos : closing(value, 0);
      if (end == std::string::npos) {
        ptu_warning("VALOMIPAR", p.name);
        return;
      }
      std::string pair = value.substr(1, end - 1);
      const std::string first = take_item(pair);
      expected_input(entry, p, first, offset);
      expected(entry + "_dataout." + p.name, ptu_trim(pair));
    }
  }
  if (!rest.empty())
    ptu_warning("NBVALMUET", s.name);
}

// --- The call check of a stub. ---

struct Loop {
  std::string dimension;
  int depth;
};

struct CheckWriter {
  const PtucStubFunction& f;
  int check = 1;

  void scalar(const std::string& path, const std::string& display, CanaTypeDesc* type,
              const std::vector<Loop>& loops)
  {
    const PtucTypeDescription d = ptuc_describe_type(type);
    const PtucDisplay shown = ptuc_type_class(type);
    const int value_class = shown.format_class >= 0 ? shown.format_class : d.value_class;
    const char letter = d.name.empty() ? ' ' : d.name[0];
    const int base = shown.base;
    const std::string macro =
        ptuc_format_check(check, value_class, false, "Dravo_ptr_in->_datain." + path,
                          "Dravo_ptr_out->_datain." + path, "Dravo_ptr_out->_datain." + path, "1", "",
                          letter, d.c_text, base, false);
    if (!loops.empty()) {
      line("  SET_MODE_TAB_C(" + n(check) + ");");
      for (const Loop& l : loops) {
        const std::string i = "I" + n(l.depth);
        line("  for( " + i + "=0;" + i + " < " + l.dimension + ";++" + i + "){");
      }
    }
    line("      " + macro);
    for (std::size_t k = loops.size(); k-- > 0;) {
      line("     }");
      line(k != 0 ? "    RUPT(" + n(loops[k].depth) + ");" : "  UNSET_MODE_TAB_C(" + n(check) + ");");
    }
    CanaTypeDesc* s = ctype_strip(type);
    const bool integral = s == nullptr || s->kind == CANA_INTEGRAL || s->kind == CANA_ENUM;
    ptu_tdc_write("L" + n(check) + " " + display +
                  (integral ? " RA=FORM=CD64, INIT=, VA=" : " RA=FORM=C, INIT=, VA="));
    ++check;
  }

  void value(const std::string& path, const std::string& display, CanaTypeDesc* type, int depth,
             int offset, std::vector<Loop>& loops)
  {
    CanaTypeDesc* t = ctype_strip(type);
    if (t == nullptr || t->data == nullptr) {
      scalar(path, display, type, loops);
      return;
    }
    switch (t->kind) {
      case CANA_STRUCT:
        for (const CanaMember* m = t->structData()->first; m != nullptr; m = m->next) {
          const std::string name = m->decl != nullptr && m->decl->name != nullptr ? m->decl->name : "";
          CanaTypeDesc* mt = m->decl != nullptr ? m->decl->type : nullptr;
          value(path + "." + name, display + "." + name, mt, depth, offset, loops);
          offset += ptuc_compare_function(mt, false);
        }
        return;
      case CANA_UNION: {
        line("  switch (Dravo_ptr_out->sel[" + n(offset) + "]) {");
        int i = 0;
        for (const CanaMember* m = t->structData()->first; m != nullptr; m = m->next, ++i) {
          const std::string name = m->decl != nullptr && m->decl->name != nullptr ? m->decl->name : "";
          line("    case(" + n(i) + "):{");
          value(path + "." + name, display + "." + name, m->decl != nullptr ? m->decl->type : nullptr,
                depth, offset + 1, loops);
          line("    break;}");
        }
        line("  }");
        return;
      }
      case CANA_ARRAY:
        if (!cana_type_is_char_string(t)) {
          const char* dim = t->arrayData()->dimText;
          const std::string d = dim != nullptr ? ptu_trim(dim) : std::string();
          loops.push_back(Loop{d, depth});
          value(path + "[I" + n(depth) + "]", display + "[0.." + d + "-1]", t->arrayData()->element,
                depth + 1, offset, loops);
          loops.pop_back();
          return;
        }
        break;
      default:
        break;
    }
    scalar(path, display, type, loops);
  }
};

}  // namespace

bool ptuc_stub_input() { return stub_input; }

void ptuc_stub_call_statement(const std::string& group, const std::string& name,
                              const std::string& entries, bool environment)
{
  PtucStub* s = ptuc_find_stub(group, name);
  if (s == nullptr) {
    ptu_warning("MUETUNDEF", name);
    return;
  }
  if (environment && s->entries_given != 0)
    return;
  CanaLink* declared = cana_lookup_symbol(name.c_str(), &ptuc_symbols(), "");
  if (declared == nullptr)
    return;
  CanaTypeDesc* type = cana_type_resolve(declared->decl->type);
  if (type == nullptr || type->kind != CANA_FUNCTION) {
    ptu_warning("MUETUNDEF", name);
    return;
  }
  const std::string others = ptu_word(W_OTHERS, ptu_script_language());
  std::string rest = ptu_trim(entries);
  while (!rest.empty()) {
    ++s->entries;
    std::string low, high;
    if (rest[0] == '(') {
      if (s->explicit_range)
        ptu_error("SLICEREQ", name);
      low = high = n(s->entries);
    } else {
      // The range stands before "=>", or before the "(" of the values.
      const std::size_t open = rest.find('(');
      const std::size_t arrow = rest.find("=>");
      const bool arrowed = arrow != std::string::npos && (open == std::string::npos || arrow < open);
      std::string range = ptu_trim(rest.substr(0, arrowed ? arrow : open));
      if (range == others) {
        low = "0";
        high = "(~0)";
        s->others = true;
      } else if (const std::size_t dots = range.find(".."); dots != std::string::npos) {
        low = ptu_trim(range.substr(0, dots));
        high = ptu_trim(range.substr(dots + 2));
      } else {
        low = high = range;
      }
      s->explicit_range = true;
      rest = arrowed ? ptu_trim(rest.substr(arrow + 2))
                     : open == std::string::npos ? std::string() : rest.substr(open);
    }
    // The entry: its parameter values in parentheses, then its return value.
    std::string entry = take_item(rest);
    const std::size_t end = !entry.empty() && entry[0] == '(' ? closing(entry, 0) : std::string::npos;
    const std::string values = end == std::string::npos ? std::string() : entry.substr(1, end - 1);
    const std::string ret = end == std::string::npos ? entry : ptu_trim(entry.substr(end + 1));
    // The generated tables hold the history size's number of entries.
    if (s->size > 0 && s->entries > s->size) {
      if (s->entries == s->size + 1)
        ptu_error("NBAPPMUET", name);
      continue;
    }
    entry_values(*s, s->entries - 1, low, high, values, ret);
  }
}

void ptuc_mark_stub_entries_given()
{
  for (PtucStub& s : ptuc_stub_records())
    if (s.entries != 0)
      s.entries_given = s.entries;
}

namespace {
bool element_entries_marked = false;
[[maybe_unused]] const int marks_state = ptu_run_state(element_entries_marked);
}

void ptuc_mark_element_entries_given()
{
  if (element_entries_marked)
    return;
  element_entries_marked = true;
  ptuc_mark_stub_entries_given();
}

// The preparation part of an element, which comes before its own lines.
void ptuc_call_stub_init() { gen_write_wrapped("_dv_init_muets();", LANG_C); }

void ptuc_call_stub_check() { gen_write_element_trailer("_dv_check_muets();", LANG_C); }

void ptuc_reset_stub_ranges()
{
  for (PtucStub& s : ptuc_stub_records()) {
    const std::string table = "_os" + s.prefix;
    const std::string end = "[" + n(s.entries) + "]";
    if (s.entries != 0 && s.size == 0) {
      // A history size this compiler cannot evaluate (an enumerator...):
      // the C compiler refuses more entries than the tables hold, and the
      // end of the ranges is written only when there is room for it.
      gen_write_wrapped("{extern char _dv_too_many_calls" + s.prefix + "[(" + n(s.entries) + ")<=(" +
                            s.size_text + ")?1:-1];}",
                        LANG_C);
      if (!s.others)
        gen_write_wrapped("if ((" + n(s.entries) + ")<(" + s.size_text + ")){" + table + end +
                              ".min=0;" + table + end + ".max=0;}",
                          LANG_C);
    } else if (s.entries != 0 && s.entries < s.size && !s.others) {
      gen_write_wrapped(table + end + ".min=0;", LANG_C);
      gen_write_wrapped(table + end + ".max=0;", LANG_C);
    }
    s.entries = 0;
    s.explicit_range = false;
    s.entries_given = 0;
    s.others = false;
  }
  element_entries_marked = false;
}

void ptuc_stub_checkin(const PtucStubFunction& f, int number)
{
  const std::string& p = f.prefix;
  const std::string& size = f.size;
  const std::string k = n(number);
  line("void checkin" + p + (ptu_settings().restrictions[R_ANSI] ? "(void)" : "()"));
  line("{");
  if (f.has_inputs) {
    line("struct _si" + p + " * Dravo_ptr_in;");
    line("unsigned int i;");
  }
  line("  struct _so" + p + " * Dravo_ptr_out;");
  line("int _Dravo_i;");
  line("  for (_Dravo_i=0;((_Dravo_i<(" + size + "-1))&&(_os" + p + "[_Dravo_i].min));++_Dravo_i);");
  line("  if ((_Dravo_i)&&(!_os" + p + "[_Dravo_i].max))_Dravo_i--;");
  line("  EDV_MUET_CHECK(" + k + ",0);");
  line("if (_os" + p + "[_Dravo_i].min)");
  line("  {");
  line("\t EDV_INTEGER_C(1,0,(dvu_integer)(_ix" + p + "),0,10,(dvu_integer)_os" + p +
       "[_Dravo_i].max,(dvu_integer)_os" + p + "[_Dravo_i].max);");
  line("  }");
  line("else");
  line("  {");
  line("\t EDV_UNSIGNED_C(1,0,(dvu_unsigned)(_ix" + p + "),0,10,(dvu_unsigned)_os" + p +
       "[_Dravo_i].min,(dvu_unsigned)_os" + p + "[_Dravo_i].max);");
  line("  }");
  if (f.has_inputs) {
    line("for (i=0;i<_it" + p + ";++i){");
    line("  Dravo_ptr_in=&(_is" + p + "[i]);");
    line("  {");
    line("    for (_Dravo_i=0;");
    line("         ((_Dravo_i<" + size + "-1)");
    line("\t   &&(_os" + p + "[_Dravo_i].min)");
    line("\t   &&(  (_os" + p + "[_Dravo_i].min>Dravo_ptr_in->indice)");
    line("\t      ||(_os" + p + "[_Dravo_i].max<Dravo_ptr_in->indice)));");
    line("\t  ++_Dravo_i);");
    line("    Dravo_ptr_out=&(_os" + p + "[_Dravo_i]);");
    line("  }");
    line("  EDV_MUET_CHECK(" + k + ", Dravo_ptr_in->indice);");
    CheckWriter writer{f};
    for (const PtucStubParameter& q : f.params) {
      if (!q.input())
        continue;
      std::vector<Loop> loops;
      writer.value(q.name, q.name, q.stored, 1, q.offset, loops);
    }
    line("  }");
  }
  line("}");
  ptu_tdc_write("M0");
}

// The C text of a stub: the comparison functions of the composite types of
// its inputs, its data (call counter, recorded inputs, expected calls), the
// stub function that checks, records and answers each call, and the
// registry that initialises and checks every stub around an element.
#include "scripts/c/stubs.h"

#include "analysis/c/cana_symtab.h"
#include "analysis/c/cana_text.h"
#include "foundation/textlib.h"
#include "scripts/c/analysis.h"
#include "scripts/c/emit.h"
#include "scripts/c/expressions.h"
#include "scripts/c/stub_writers.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/run_state.h"
#include "scripts/engine/output.h"
#include "scripts/engine/settings.h"
#include "scripts/engine/tdc.h"
#include "scripts/engine/texts.h"

#include <algorithm>
#include <map>

namespace {

bool ansi() { return ptu_settings().restrictions[R_ANSI]; }
std::string n(int value) { return std::to_string(value); }
void line(const std::string& text) { ptuc_stub_line(text); }
void empty_line() { gen_write_line(""); }

// The comparison functions written so far, by the text of their type.
std::map<std::string, int> functions;
int function_counter = 0;
bool helpers_written = false;
[[maybe_unused]] const int run_state = ptu_run_state(functions, function_counter, helpers_written);

CanaTypeDesc* member_type(const CanaMember* m) { return m->decl != nullptr ? m->decl->type : nullptr; }
std::string member_name(const CanaMember* m)
{
  return m->decl != nullptr && m->decl->name != nullptr ? m->decl->name : "";
}

// The type under its typedef and qualifier layers, and the text that names
// it in a comparison function: the last typedef name met, else its own.
struct Named {
  CanaTypeDesc* type = nullptr;
  std::string before;  // T
  std::string after;   // D
};

Named named(CanaTypeDesc* type)
{
  Named r;
  std::string typedef_name;
  CanaTypeDesc* t = type;
  while (t != nullptr && t->data != nullptr && (t->kind == CANA_TYPEDEF || t->kind == CANA_QUALIFIER)) {
    if (t->kind == CANA_TYPEDEF) {
      typedef_name = t->typedefData()->name != nullptr ? t->typedefData()->name : "";
      t = t->typedefData()->named;
    } else {
      t = t->qualifier()->qualified;
    }
  }
  r.type = t;
  if (!typedef_name.empty()) {
    r.before = typedef_name;
    return r;
  }
  const PtucTypeText text = ptuc_type_text(ptuc_type_without_const(t));
  r.before = text.prefix.empty() ? text.specifier : text.specifier + " " + text.prefix;
  r.after = text.suffix;
  return r;
}

bool char_array(CanaTypeDesc* t) { return t != nullptr && t->kind == CANA_ARRAY && cana_type_is_char_string(t); }

// What a member or an element is for its comparison line and its store.
enum class Part { Scalar, Composite, CharPointer, Pointer, CharArray, Array };

Part part_of(CanaTypeDesc* type)
{
  CanaTypeDesc* t = ctype_strip(type);
  if (t == nullptr)
    return Part::Scalar;
  switch (t->kind) {
    case CANA_STRUCT:
    case CANA_UNION: return Part::Composite;
    case CANA_POINTER: return ctype_is_char_pointer(t) ? Part::CharPointer : Part::Pointer;
    case CANA_ARRAY: return char_array(t) ? Part::CharArray : Part::Array;
    default: return Part::Scalar;
  }
}

bool has_store(CanaTypeDesc* type)
{
  const Part p = part_of(type);
  return p != Part::Composite && p != Part::Array;
}

int function_of(CanaTypeDesc* type)
{
  const Named t = named(type);
  const auto found = functions.find(t.before + t.after);
  return found == functions.end() ? 0 : found->second;
}

// The comparison of one member or element (value, reference, memory texts).
void compare_line(CanaTypeDesc* type, const std::string& v, const std::string& r,
                  const std::string& mm, int offset)
{
  switch (part_of(type)) {
    case Part::Scalar: line("  res|=(" + v + "!=" + r + ");"); break;
    case Part::Composite:
      line("  res|=_dvcc" + n(function_of(type)) + "(&(" + v + "),&(" + r + "),&(" + mm +
           "),store,&(sel[" + n(offset) + "]));");
      break;
    case Part::CharPointer: line("  res|=_dvcc_str(" + v + "," + r + ");"); break;
    case Part::Pointer: line("  res|=_dvcc_ptr((void *) " + v + ",(void *) " + r + ");"); break;
    case Part::CharArray: line("  res|=strcmp(" + v + ", " + r + ");"); break;
    case Part::Array:
      line("  res|=_dvcc" + n(function_of(type)) + "(" + v + "," + r + "," + mm + ",store,&(sel[" +
           n(offset) + "]));");
      break;
  }
}

void store_line(CanaTypeDesc* type, const std::string& indent, const std::string& mm,
                const std::string& p)
{
  if (part_of(type) == Part::CharArray)
    line("  DVU_STRCPY(" + indent + mm + "," + p + ");");
  else
    line(indent + mm + "=" + p + ";");
}

void const_guard()
{
  if (function_counter != 0)
    return;
  empty_line();
  line("#ifndef _dvcc_const");
  line("#define _dvcc_const");
  line("#endif");
  empty_line();
}

// The head of a comparison function over `*p` (pointer form) or `p[]`.
void function_head(int m, const Named& t, bool pointers)
{
  const std::string p = pointers ? " *p" : " p" + t.after;
  const std::string ref = pointers ? " *ref" : " ref" + t.after;
  const std::string mem = pointers ? " *mem" : " mem" + t.after;
  if (ansi()) {
    line("int _dvcc" + n(m) + "( _dvcc_const " + t.before + p + "," + t.before + ref + "," +
         t.before + mem + ",void * store,int * sel)");
  } else {
    line("int _dvcc" + n(m) + "( p,ref,mem,store,sel)");
    line("_dvcc_const " + t.before + p + ";");
    line(t.before + ref + ";");
    line(t.before + mem + ";");
    line("char * store;");
    line("int * sel;");
  }
  line("{");
}

void pointer_helpers()
{
  if (helpers_written)
    return;
  helpers_written = true;
  if (ansi()) {
    line("static int _dvcc_ptr(void *ptr, void *ref)");
  } else {
    line("static int _dvcc_ptr(ptr, ref)");
    line("char * ptr;");
    line("char * ref;");
  }
  line("{");
  line(" if (ref==NONIL) { return(ptr==NULL); } else { return(ref!=ptr); }");
  line("}");
  if (ansi()) {
    line("static int _dvcc_str(char *str, char *ref)");
  } else {
    line("static int _dvcc_str(str, ref)");
    line("char * str;");
    line("char * ref;");
  }
  line("{");
  line(" if (ref==NONIL) { return(str==NULL); } else { return(COMP_STR_C(ref,str)); }");
  line("}");
}

int count_of(CanaTypeDesc* type, bool write, bool top);

int take_number(const Named& t, bool& fresh)
{
  const std::string key = t.before + t.after;
  const auto found = functions.find(key);
  fresh = found == functions.end();
  if (!fresh)
    return found->second;
  const_guard();
  functions[key] = ++function_counter;
  return function_counter;
}

int struct_function(CanaTypeDesc* type, bool write)
{
  const Named t = named(type);
  const CanaStructData* s = t.type->structData();
  std::vector<int> counts;
  int total = 0;
  for (const CanaMember* m = s->first; m != nullptr; m = m->next) {
    counts.push_back(count_of(member_type(m), write, false));
    total += counts.back();
  }
  if (!write)
    return total;
  bool fresh = false;
  const int number = take_number(t, fresh);
  if (!fresh)
    return total;
  function_head(number, t, true);
  line("  int res;");
  line("  res=0;");
  bool any_store = false;
  for (const CanaMember* m = s->first; m != nullptr; m = m->next)
    any_store = any_store || has_store(member_type(m));
  if (any_store) {
    line("  if (store){");
    for (const CanaMember* m = s->first; m != nullptr; m = m->next)
      if (has_store(member_type(m)))
        store_line(member_type(m), "", "mem->" + member_name(m), "p->" + member_name(m));
    line("  }");
  }
  int offset = 0;
  std::size_t i = 0;
  for (const CanaMember* m = s->first; m != nullptr; m = m->next, ++i) {
    const std::string f = member_name(m);
    compare_line(member_type(m), "p->" + f, "ref->" + f, "mem->" + f, offset);
    offset += counts[i];
  }
  line("  return (res);");
  line("}");
  return total;
}

int union_function(CanaTypeDesc* type, bool write)
{
  const Named t = named(type);
  const CanaStructData* s = t.type->structData();
  int most = 0;
  for (const CanaMember* m = s->first; m != nullptr; m = m->next)
    most = std::max(most, count_of(member_type(m), write, false));
  if (!write)
    return most + 1;
  bool fresh = false;
  const int number = take_number(t, fresh);
  if (!fresh)
    return most + 1;
  function_head(number, t, true);
  line("  int res;");
  line("  res=0;");
  empty_line();
  int i = 0;
  bool opened = false;
  for (const CanaMember* m = s->first; m != nullptr; m = m->next, ++i) {
    if (!has_store(member_type(m)))
      continue;
    if (!opened) {
      line("  if (store){");
      line("    switch(sel[0]){");
      opened = true;
    }
    line("      case (" + n(i) + "):{");
    store_line(member_type(m), "      ", "mem->" + member_name(m), "p->" + member_name(m));
    line("      break;");
    line("      }");
  }
  if (opened)
    line("  }}");
  line("  switch(sel[0]){");
  i = 0;
  for (const CanaMember* m = s->first; m != nullptr; m = m->next, ++i) {
    const std::string f = member_name(m);
    line("  case (" + n(i) + "):{");
    compare_line(member_type(m), "p->" + f, "ref->" + f, "mem->" + f, 1);
    line("  break;");
    line("  }");
  }
  line("  }");
  line("  return (res);");
  line("}");
  return most + 1;
}

int array_function(CanaTypeDesc* type, bool write)
{
  const Named t = named(type);
  CanaTypeDesc* element = t.type->arrayData()->element;
  const int count = count_of(element, write, false);
  if (!write)
    return count;
  bool fresh = false;
  const int number = take_number(t, fresh);
  if (!fresh)
    return count;
  function_head(number, t, false);
  line("  int res;");
  line("  int I;");
  line("  res=0;");
  const char* dim = t.type->arrayData()->dimText;
  const std::string d = dim != nullptr ? ptu_trim(dim) : std::string();
  if (d.empty()) {
    ptu_error("UNKARRSIZ", t.before + t.after);
  } else {
    if (has_store(element)) {
      line("  if (store){");
      line("    for(I=0;I<" + d + ";++I){");
      store_line(element, "    ", "mem[I]", "p[I]");
      line("    }}");
    }
    line("  for(I=0;I<" + d + ";++I){");
    compare_line(element, "p[I]", "ref[I]", "mem[I]", 0);
    line("  }");
  }
  line("  return (res);");
  line("}");
  return count;
}

int count_of(CanaTypeDesc* type, bool write, bool top)
{
  CanaTypeDesc* t = ctype_strip(type);
  if (t == nullptr || t->data == nullptr)
    return 0;
  switch (t->kind) {
    case CANA_STRUCT: return struct_function(type, write);
    case CANA_UNION: return union_function(type, write);
    case CANA_ARRAY: return char_array(t) ? 0 : array_function(type, write);
    case CANA_POINTER:
      if (write) {
        pointer_helpers();
        return 0;
      }
      return top ? count_of(t->box()->pointee, false, false) : 0;
    default: return 0;
  }
}

// --- Texts of the parameters. ---

std::string field(CanaTypeDesc* stored, const std::string& name)
{
  if (stored == nullptr)
    return "int " + name;
  const PtucTypeText t = ptuc_type_text(stored);
  return t.specifier + " " + t.prefix + name + t.suffix;
}

// The parameter as the signature writes it (ANSI form).
std::string parameter(const PtucStubParameter& p)
{
  if (p.ellipsis)
    return " ...";
  if (p.lone_void)
    return "void";
  return field(p.c_type, p.name);
}

CanaTypeDesc* stripped(CanaTypeDesc* t) { return ctype_strip(t); }

bool is_struct_or_union(CanaTypeDesc* t)
{
  CanaTypeDesc* s = stripped(t);
  return s != nullptr && (s->kind == CANA_STRUCT || s->kind == CANA_UNION);
}

bool is_array(CanaTypeDesc* t)
{
  CanaTypeDesc* s = stripped(t);
  return s != nullptr && s->kind == CANA_ARRAY;
}

// The specifier of a pointer's pointed type ("int" for "void *" casts).
std::string stored_specifier(CanaTypeDesc* stored)
{
  return stored == nullptr ? "int" : ptuc_type_text(stored).specifier;
}


const char* const in_field = "Dravo_ptr_in->_datain.";
const char* const out_field = "Dravo_ptr_out->_datain.";
const char* const answer_field = "Dravo_ptr_out->_dataout.";

// The checks of the inputs; the number of inputs checked by value.
int check_inputs(const PtucStubFunction& f)
{
  int checked = 0;
  for (const PtucStubParameter& p : f.params) {
    if (!p.input())
      continue;
    const std::string& v = p.name;
    const std::string in = in_field + v;
    const std::string out = out_field + v;
    const std::string call = "  res|=_dvcc" + n(p.function) + "(";
    const std::string rest = ",Dravo_ptr_in,&(Dravo_ptr_out->sel[" + n(p.offset) + "]));";
    const bool by_address = ctype_is_pointer(p.c_type);
    CanaTypeDesc* s = stripped(p.stored);
    if (is_struct_or_union(p.stored)) {
      if (by_address)
        line(call + v + "," + (p.nocheck ? v : "&(" + out + ")") + ",&(" + in + ")" + rest);
      else
        line(call + "&" + v + "," + (p.nocheck ? "&" + v : "&(" + out + ")") + ",&(" + in + ")" + rest);
      continue;
    }
    if (is_array(p.stored) && !char_array(s)) {
      line(call + v + "," + (p.nocheck ? v : out) + "," + in + rest);
      continue;
    }
    ++checked;
    if (p.nocheck)
      continue;
    if (char_array(s)) {
      line("  res|=COMP_STR_C(" + out + "," + v + ");");
    } else if (s != nullptr && s->kind == CANA_POINTER) {
      if (p.mode == STUB_INOUT)
        line("  res|=(" + out + " != *" + v + ");");
      else if (ctype_is_char_pointer(s))
        line("  res|=_dvcc_str(" + v + "," + out + ");");
      else
        line("  res|=_dvcc_ptr((void *) " + v + ",(void *) " + out + ");");
    } else if (!by_address) {
      line("  res|=(" + out + " != " + v + ");");
    } else if (ctype_is_void_pointer(p.c_type)) {
      line("  res|=(" + out + " != *(" + stored_specifier(p.stored) + " *)" + v + ");");
    } else {
      line("  res|=(" + out + " != *" + v + ");");
    }
  }
  return checked;
}

void store_inputs(const PtucStubFunction& f)
{
  for (const PtucStubParameter& p : f.params) {
    if (!p.input() || is_struct_or_union(p.stored))
      continue;
    CanaTypeDesc* s = stripped(p.stored);
    const std::string& v = p.name;
    const std::string in = std::string("      ") + in_field + v;
    if (char_array(s))
      line("      INI_STR_C(" + std::string(in_field) + v + ", (int)0, (long)0, " + v + ");");
    else if (is_array(p.stored))
      continue;
    else if (s != nullptr && s->kind == CANA_POINTER)
      line(in + (p.mode == STUB_INOUT ? " = *" : " = ") + v + ";");
    else if (!ctype_is_pointer(p.c_type))
      line(in + " = " + v + ";");
    else if (ctype_is_void_pointer(p.c_type))
      line(in + " = *(" + stored_specifier(p.stored) + " *)" + v + ";");
    else
      line(in + " = *" + v + ";");
  }
}

void set_outputs(const PtucStubFunction& f)
{
  for (const PtucStubParameter& p : f.params) {
    if (!p.output())
      continue;
    CanaTypeDesc* s = stripped(p.stored);
    const std::string& v = p.name;
    const std::string answer = answer_field + v;
    const bool by_address = ctype_is_pointer(p.c_type);
    if (is_struct_or_union(p.stored)) {
      if (by_address)
        line("  DVU_MEMCPY(" + v + ", &(" + answer + "), sizeof(*" + v + "));");
      else
        line("  DVU_MEMCPY(&" + v + ", &(" + answer + "), sizeof(" + v + "));");
    } else if (s != nullptr && s->kind == CANA_POINTER) {
      line("  *" + v + " = " + answer + ";");
    } else if (char_array(s)) {
      line("  INI_STR_C(" + v + ", (int)0, (long)0, " + answer + ");");
    } else if (is_array(p.stored)) {
      line("  DVU_MEMCPY(" + v + ", " + answer + ", sizeof(" + answer + "));");
    } else if (!by_address) {
      line("  " + v + " = " + answer + ";");
    } else if (ctype_is_void_pointer(p.c_type)) {
      line("  *(" + stored_specifier(p.stored) + " *)" + v + " = " + answer + ";");
    } else {
      line("  *" + v + " = " + answer + ";");
    }
  }
}

// The return type's text before the name ("int ", "char *").
std::string return_text(const PtucStubFunction& f)
{
  if (f.ret == nullptr)
    return "int ";
  const PtucTypeText t = ptuc_type_text(f.ret);
  return t.specifier + " " + t.prefix;
}

}  // namespace

void ptuc_stub_line(const std::string& text) { ptuc_emit_wrapped(text); }

int ptuc_compare_function(CanaTypeDesc* type, bool write, int* function)
{
  const int count = count_of(type, write, true);
  if (function != nullptr)
    *function = function_of(type);
  return count;
}

void ptuc_stub_compare_functions(PtucStubFunction& f)
{
  int offset = 0;
  for (PtucStubParameter& p : f.params) {
    if (!p.input())
      continue;
    p.selections = ptuc_compare_function(p.stored, true, &p.function);
    p.offset = offset;
    offset += p.selections;
  }
  f.selection_total = offset;
  // The expected values of composite parameters are typed by the harness's
  // own type of the parameter, which may be reached through a pointer.
  for (PtucStubParameter& p : f.params)
    if (!p.input() && !p.ellipsis && !p.lone_void)
      p.selections = ptuc_compare_function(p.c_type, false);
}

void ptuc_stub_data_decl(const PtucStubFunction& f)
{
  const std::string& p = f.prefix;
  const std::string& size = f.size;
  std::vector<std::string> inputs, outputs;
  for (const PtucStubParameter& q : f.params) {
    if (q.input())
      inputs.push_back(field(q.stored, q.name) + ";");
    if (q.output())
      outputs.push_back(field(q.stored, q.name) + ";");
  }
  std::vector<std::string> so;
  so.push_back("static struct _so" + p + " {");
  so.push_back(" unsigned int min;");
  so.push_back(" unsigned int max;");
  if (!f.void_return)
    so.push_back(ptuc_stub_ret_decl(f.ret, f.ret != nullptr) + ";");
  if (f.has_inputs)
    so.push_back(" int sel[" + n(f.selection_total == 0 ? 1 : f.selection_total) + "];");
  if (!outputs.empty()) {
    so.push_back(" struct {");
    for (const std::string& o : outputs)
      so.push_back("  " + o);
    so.push_back("        } _dataout;");
  }
  if (f.has_inputs) {
    so.push_back(" struct {");
    for (const std::string& i : inputs)
      so.push_back(" " + i);
    so.push_back("        } _datain;");
  }
  so.push_back("} _os" + p + "[" + size + "];");

  const std::string counter = "long int _ix" + p + " = -1;";
  const std::string recorded = "unsigned int _it" + p + ";";
  line(counter);
  if (f.has_inputs)
    line(recorded);
  empty_line();
  std::string joined;
  for (const std::string& s : so) {
    line(s);
    joined += s;
  }
  if (!inputs.empty()) {
    empty_line();
    line("static struct _si" + p + " {");
    line("unsigned int indice;");
    line("struct {");
    for (const std::string& i : inputs)
      line(" " + i);
    line("  } _datain;");
    line("} _is" + p + "[" + size + "];");
  }
  // The expected calls are tested variables of the STUB statements.
  std::string declarations = counter + "\n" + (f.has_inputs ? recorded + "\n" : "") + joined;
  std::string expanded;
  ptu_preprocess_text(declarations, ptu_current_line(), true, expanded);
  ptuc_parse_declarations(expanded.empty() ? declarations : expanded, "");
}

void ptuc_stub_body(const PtucStubFunction& f, int number)
{
  const std::string& p = f.prefix;
  const std::string& size = f.size;
  const bool inputs = f.has_inputs;
  const std::string k = n(number);

  std::string head = return_text(f) + f.name + "(";
  std::vector<std::string> old_style;
  for (std::size_t i = 0; i < f.params.size(); ++i) {
    const PtucStubParameter& q = f.params[i];
    if (i != 0)
      head += ", ";
    if (ansi() || q.ellipsis || q.lone_void) {
      head += parameter(q);
    } else {
      head += q.name;
      old_style.push_back(field(q.c_type, q.name) + ";");
    }
  }
  head += ")";
  line(head);
  for (const std::string& d : old_style)
    line(d);
  CanaLink* known = cana_lookup_symbol(f.name.c_str(), &ptuc_symbols(), "");
  if (known == nullptr || cana_type_resolve(known->decl->type) == nullptr ||
      cana_type_resolve(known->decl->type)->kind != CANA_FUNCTION) {
    std::string text = head;
    for (const std::string& d : old_style)
      text += "\n" + d;
    ptuc_parse_declarations(text + "\n{}", "");
  }

  line("{");
  if (inputs)
    line("struct _si" + p + " * Dravo_ptr_in;");
  // Set before any call is counted, so that the outputs of a call made
  // outside the elements come from a known entry.
  line("struct _so" + p + " * Dravo_ptr_out = _os" + p + ";");
  line("unsigned int _Dravo_i;");
  if (inputs) {
    for (const char* text : {"char res;", "res=0;"})
      line(text);
    line("  if (_ix" + p + " >= 0)");
    line("    {");
    line("  if (_it" + p + "<" + size + ")");
    line("    {");
    line("       Dravo_ptr_in = &(_is" + p + "[_it" + p + "]);");
    line("       Dravo_ptr_in->indice=0;");
    line("    }");
    line("  else");
    line("    {");
    line("       Dravo_ptr_in = (struct _si" + p + " *)0;");
    line("    }");
  }
  line("  _ix" + p + "++;");
  line("  {");
  line("    for (_Dravo_i=0;");
  line("         ((_Dravo_i<" + size + "-1)");
  line("\t   &&(_os" + p + "[_Dravo_i].min)");
  line("\t   &&(  (_os" + p + "[_Dravo_i].min>(unsigned int)_ix" + p + ")");
  line("\t      ||(_os" + p + "[_Dravo_i].max<(unsigned int)_ix" + p + ")));");
  line("\t  ++_Dravo_i);");
  line("  if ((_Dravo_i)&&(!_os" + p + "[_Dravo_i].max))_Dravo_i--;");
  line("    Dravo_ptr_out=&(_os" + p + "[_Dravo_i]);");
  line("  }");
  const int checked = inputs ? check_inputs(f) : 0;
  if (!ptu_settings().no_edit) {
    ptu_tdc_write("M" + k + " " + f.group + " " + f.name);
    ptu_next_item();
    line("  EDV_CHRONO_MUET_C( " + k + (inputs ? ", res,_ix" : ", 0,_ix") + p + " );");
  }
  if (inputs) {
    line("  if (res && Dravo_ptr_in)");
    line("    {");
    line("      Dravo_ptr_in->indice=_ix" + p + ";");
    if (checked != 0)
      store_inputs(f);
    line("      _it" + p + "++;");
    line("    }");
    line("     }");
  }
  if (!f.simulation.empty())
    line(f.simulation);
  set_outputs(f);
  if (!f.void_return) {
    line("  if (_ix" + p + " >= 0)");
    line("    {");
    line("      return(Dravo_ptr_out->ret);");
    line("    }");
    line("#ifndef DVU_NO_STUB_RETURN_VALUE");
    std::string zero;
    ctype_zero_initializer(f.ret, zero);
    if (f.ret != nullptr && is_struct_or_union(f.ret)) {
      line("{" + ptuc_stub_ret_decl(f.ret, true) + " = " + zero + ";");
      line("  return ret;");
      line("}");
    } else {
      line("  return " + zero + ";");
    }
    line("#endif");
  }
  line("}");
}

void ptuc_emit_stub_registry()
{
  const std::string v = ansi() ? "(void)" : "()";
  line("void _dv_check_muets" + v);
  line("{");
  for (const PtucStub& s : ptuc_stubs())
    line("checkin" + s.prefix + "();");
  line("EDV_MUET_CHECK(0,0);");
  line("}");
  line("void _dv_init_muets" + v);
  line("{");
  for (const PtucStub& s : ptuc_stubs()) {
    line("_ix" + s.prefix + "=0;");
    line("_os" + s.prefix + "[0].min=0;");
    line("_os" + s.prefix + "[0].max=0;");
    if (s.has_inputs)
      line("_it" + s.prefix + "=0;");
  }
  line("}");
}

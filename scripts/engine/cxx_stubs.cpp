// C++ stubs: the DEFINE STUB blocks (their functions written as stubs that
// record their inputs, answer scripted outputs and count their calls, with
// the data arrays in an environment of their own) and the STUB statements
// (the expected calls of a test, turned into variable statements on those
// arrays).
#include "scripts/engine/cxx_stubs.h"
#include "scripts/engine/run_state.h"

#include "analysis/cxx/cmodif.h"
#include "analysis/cxx/cxxana.h"
#include "analysis/cxx/cxxsymtab.h"
#include "analysis/cxx/cxxtypetext.h"
#include "foundation/ribbon.h"
#include "scripts/engine/cxx_analysis.h"
#include "scripts/engine/cxx_typing.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/output.h"
#include "scripts/engine/reader.h"
#include "scripts/engine/settings.h"
#include "scripts/engine/statements.h"
#include "scripts/engine/tdc.h"
#include "scripts/engine/texts.h"
#include "scripts/engine/variables.h"
#include "scripts/engine/vocab.h"

#include <map>
#include <set>

namespace {

std::vector<StubRecord> records;
[[maybe_unused]] const int run_state = ptu_run_state(records);

void line(const std::string& text) { gen_write_line(text); }
int language() { return ptu_script_language(); }
const char* others_word() { return language() == 2 ? "others" : "autres"; }

// The stub data declaration `text`: analysed into the unit and written.
void data_line(const std::string& text)
{
  ptu_analyse_declarations(ptu_expand_script_text(text), "");
  line(text);
}

// A pointer to characters: its texts are recorded in arrays of characters.
bool char_pointer(CxxTypeDesc* type)
{
  CxxTypeDesc* t = cxx_type_strip_names(type);
  return t != nullptr && t->kind == CXX_POINTER && cxx_type_is_char_string(t);
}

CxxTypeDesc* strip(CxxTypeDesc* t) { return cxx_type_strip_names(t); }

bool is_void(CxxTypeDesc* t)
{
  t = strip(t);
  return t == nullptr || t->kind == CXX_VOID;
}

// The scope path of a declaration ("A::B"), empty at file scope.
std::string scope_path(const CxxDecl* decl, const char* separator)
{
  std::vector<std::string> names;
  for (CxxTypeDesc* s = decl->scope_kind != 0 ? decl->scope : nullptr; s != nullptr;
       s = s->scope_kind != 0 ? s->scope : nullptr) {
    const char* name = cxx_tag_name(s);
    names.insert(names.begin(), name != nullptr ? name : "");
    if (names.size() > 64)
      break;
  }
  std::string out;
  for (const std::string& n : names)
    out += n + separator;
  return out;
}

// What the code under test declared of a function before the block: the
// texts and pointer flags of its parameters.
struct Reference {
  struct Param {
    std::string base, prefix, suffix;
    bool pointer = false;
  };
  std::vector<Param> params;
};
std::map<const CxxDecl*, Reference> snapshot_functions()
{
  std::map<const CxxDecl*, Reference> out;
  cxx_symtab_each(&ptu_cxx_symbols(), CXX_FAMILY_NAMES, [&out](CxxSymbolEntry* e) {
    CxxDecl* d = e->decl;
    if (d == nullptr || d->type == nullptr || d->type->kind != CXX_FUNCTION || d->type->data == nullptr)
      return;
    CxxFunctionDetails* det = d->type->function_data()->details;
    Reference r;
    for (CxxParamNode* p = det != nullptr ? det->first_param : nullptr; p != nullptr; p = p->next) {
      CxxTypeDesc* t = p->type != nullptr ? p->type : p->decl != nullptr ? p->decl->type : nullptr;
      Reference::Param rp;
      ptu_type_parts(t, rp.base, rp.prefix, rp.suffix);
      CxxTypeDesc* s = strip(t);
      rp.pointer = s != nullptr && (s->kind == CXX_POINTER || s->kind == CXX_ARRAY);
      r.params.push_back(rp);
    }
    out[d] = r;
  });
  return out;
}

// --- Zero values. ---

bool zero_value(CxxTypeDesc* type, std::string& out, bool& array, bool& structure,
                bool skip_unions, int depth)
{
  CxxTypeDesc* t = strip(type);
  if (t == nullptr || depth > 32) {
    out += "0";
    return true;
  }
  switch (t->kind) {
    case CXX_FLOATING: out += "0.0"; return true;
    case CXX_POINTER:
    case CXX_FUNCTION:
      out += cxx_type_is_char_string(t) ? "\"\"" : "NIL";
      return true;
    case CXX_ARRAY: {
      if (cxx_type_is_char_string(t)) {
        out += "\"\"";
        return true;
      }
      array = true;
      out += std::string("{ ") + others_word() + " => ";
      bool inner_array = false, inner_structure = false;
      const bool ok = zero_value(t->array_data()->element, out, inner_array, inner_structure,
                                 skip_unions, depth + 1);
      out += " }";
      return ok;
    }
    case CXX_ENUM: {
      const CxxEnumData* d = t->enum_data();
      if (d == nullptr || d->first == nullptr || d->first->name == nullptr) {
        out += "0";
        return true;
      }
      CxxDecl holder{};
      holder.scope_kind = t->scope_kind;
      holder.scope = t->scope;
      out += scope_path(&holder, "::") + d->first->name;
      return true;
    }
    case CXX_UNION: {
      const CxxUnionData* d = t->union_data();
      CxxMemberNode* m = d != nullptr ? d->first_member : nullptr;
      if (m == nullptr || m->decl == nullptr || m->decl->name == nullptr) {
        out += "0";
        return false;
      }
      out += std::string("{ ") + m->decl->name + " => ";
      bool a = false, s = false;
      zero_value(m->decl->type, out, a, s, skip_unions, depth + 1);
      out += " }";
      return false;
    }
    case CXX_CLASS: {
      structure = true;
      out += "{ ";
      bool first = true;
      const CxxClassData* d = t->class_data();
      for (CxxMemberNode* m = d != nullptr ? d->first_member : nullptr; m != nullptr; m = m->next) {
        if (m->decl == nullptr || m->decl->name == nullptr || m->decl->type == nullptr ||
            !cxx_member_accessible(m, 1, d->unit_is_friend) || cxx_type_is_const(m->decl->type) ||
            (m->decl->flags & (CXX_FLAG_STATIC | CXX_FLAG_TYPEDEF)) != 0)
          continue;
        CxxTypeDesc* mt = strip(m->decl->type);
        if (mt == nullptr || mt->kind == CXX_FUNCTION || mt->kind == CXX_TEMPLATE)
          continue;
        std::string value;
        bool a = false, s = false;
        const bool plain = zero_value(m->decl->type, value, a, s, skip_unions, depth + 1);
        if (!plain && skip_unions)
          continue;
        out += std::string(first ? "" : ", ") + m->decl->name + " => " + value;
        first = false;
      }
      out += " }";
      return true;
    }
    case CXX_TEMPLATE: return true;
    default: out += "0"; return true;
  }
}

// --- One stubbed function. ---

// The declarations stubbed so far in the run.
std::set<const CxxDecl*> stubbed;
[[maybe_unused]] const int stubbed_state = ptu_run_state(stubbed);

struct Writer {
  const std::string stub_name;
  const std::string capacity;  // the capacity text N
  std::map<const CxxDecl*, Reference>& references;

  void function(CxxDecl* decl, CxxTypeDesc* cls);

private:
  void params(CxxDecl* decl, StubRecord& r, std::vector<std::string>& header_params);
  void data(CxxDecl* decl, StubRecord& r);
  void copy_code(const StubRecord& r, const std::string& index, bool input);
  void body(CxxDecl* decl, const StubRecord& r, const std::string& header);
};

bool returns_value(CxxDecl* decl, CxxTypeDesc* cls)
{
  CxxTypeDesc* ret = decl->type->function_data()->return_type;
  if (ret != nullptr)
    return !is_void(ret);
  const char* class_name = cls != nullptr ? cxx_tag_name(cls) : nullptr;
  if (class_name != nullptr && decl->name != nullptr &&
      (std::string(decl->name) == class_name || std::string(decl->name) == std::string("~") + class_name))
    return false;
  return true;
}

void Writer::function(CxxDecl* decl, CxxTypeDesc* cls)
{
  line("");
  const std::string qualified = scope_path(decl, "::") + decl->name;
  if (qualified == "__dravo_var")
    return;
  line("/* simulation: " + qualified + " */");
  line("");
  StubRecord r;
  r.stub_name = stub_name;
  r.qualified = qualified;
  r.capacity_text = capacity;
  ptu_eval_const_text(ptu_expand_script_text(capacity), r.capacity);
  // The function name as an identifier (destructors and operators included).
  const CxxScopeRef scope{decl->scope_kind, decl->scope};
  cxx_mangle_operator_name(r.mangled, decl->name, &scope, "_", 0);
  for (const StubRecord& old : records)
    if (old.stub_name == stub_name && old.qualified == qualified)
      ++r.overload;
  r.prefix = ptu_stub_prefix(stub_name, r.mangled, r.overload);
  r.returns = returns_value(decl, cls);
  std::vector<std::string> header_params;
  params(decl, r, header_params);
  data(decl, r);
  line("");
  // The header: return type, qualified name, parameters, exception list.
  std::string header;
  CxxTypeDesc* ret = decl->type->function_data()->return_type;
  if (ret != nullptr) {
    std::string base, prefix, suffix;
    ptu_type_parts(ret, base, prefix, suffix);
    header = base + " " + prefix;
  }
  header += qualified + "(";
  for (std::size_t i = 0; i < header_params.size(); ++i)
    header += (i > 0 ? ", " : "") + header_params[i];
  header += ")";
  CxxFunctionDetails* det = decl->type->function_data()->details;
  // The qualifiers of a member function qualify no type of their own.
  for (CxxTypeDesc* q = det != nullptr ? det->this_qualifier : nullptr; q != nullptr; q = q->next_word)
    if (q->kind == CXX_QUALIFIER && q->data != nullptr && q->qualifier_data()->word != nullptr)
      header += std::string(" ") + q->qualifier_data()->word;
  if (det != nullptr && det->first_throw != nullptr) {
    header += " throw(";
    for (CxxThrowNode* t = det->first_throw; t != nullptr; t = t->next)
      header += (t != det->first_throw ? "," : "") + cxx_type_text(t->type);
    header += ") ";
  }
  // The base and member initialisers of a constructor.
  for (CxxInitializerNode* i = det != nullptr ? det->first_init : nullptr; i != nullptr; i = i->next) {
    header += std::string(i == det->first_init ? ": " : ", ") + (i->name != nullptr ? i->name : "") + "(";
    for (CxxParamNode* a = i->first_arg; a != nullptr; a = a->next)
      header += std::string(a != i->first_arg ? ", " : "") +
                (a->decl != nullptr && a->decl->name != nullptr ? a->decl->name : "");
    header += ")";
  }
  body(decl, r, header);
  records.push_back(r);
}

void Writer::params(CxxDecl* decl, StubRecord& r, std::vector<std::string>& header_params)
{
  CxxFunctionDetails* det = decl->type->function_data()->details;
  const auto found = references.find(decl);
  const Reference* ref = found != references.end() ? &found->second : nullptr;
  int n = 0;
  for (CxxParamNode* p = det != nullptr ? det->first_param : nullptr; p != nullptr; p = p->next) {
    ++n;
    StubParam sp;
    CxxTypeDesc* t = p->type != nullptr ? p->type : p->decl != nullptr ? p->decl->type : nullptr;
    const bool named = p->decl != nullptr && p->decl->name != nullptr;
    sp.name = named ? p->decl->name : "_" + std::to_string(n);
    sp.has_default = p->decl != nullptr && p->decl->value != nullptr;
    CxxTypeDesc* s = strip(t);
    if (s == nullptr || s->kind == CXX_ELLIPSIS ||
        (s->kind == CXX_VOID && !named && det->first_param->next == nullptr)) {
      sp.no_value = true;
      header_params.push_back(s != nullptr && s->kind == CXX_ELLIPSIS ? "..." : "void");
      r.params.push_back(sp);
      continue;
    }
    const int word = cxx_type_mode_word(t, 1);
    sp.mode = word == 8 ? 0 : (word / 2) * 2;
    CxxTypeDesc* element = t;
    if (element->kind == CXX_REFERENCE && element->data != nullptr)
      element = element->ref_data()->target;
    sp.element = element;
    std::string zero;
    zero_value(element, zero, sp.zero_array, sp.zero_structure, true, 0);
    sp.type_word = ptu_type_word(element);
    // The stub's own parameter: the code under test's declaration when there
    // is one, else derived from the written type.
    std::string text;
    const std::size_t index = static_cast<std::size_t>(n - 1);
    if (ref != nullptr && index < ref->params.size() && word != 8) {
      const Reference::Param& rp = ref->params[index];
      text = rp.base + " " + rp.prefix + sp.name + rp.suffix;
      sp.stub_pointer = rp.pointer;
    } else {
      if (ref != nullptr && index >= ref->params.size())
        ptu_warning("PARINCDEC", sp.name);
      std::string base, prefix, suffix;
      ptu_type_parts(t, base, prefix, suffix);
      const bool by_pointer = sp.mode == 2 || sp.mode == 4 || s->kind == CXX_CLASS ||
                              s->kind == CXX_UNION;
      if (s->kind == CXX_ARRAY && cxx_type_is_char_string(s)) {
        text = "char *" + sp.name;
        sp.stub_pointer = true;
      } else if (by_pointer && t->kind != CXX_REFERENCE) {
        text = base + " *" + prefix + sp.name + suffix;
        sp.stub_pointer = true;
      } else {
        text = base + " " + prefix + sp.name + suffix;
        sp.stub_pointer = s->kind == CXX_POINTER;
      }
    }
    header_params.push_back(text);
    r.params.push_back(sp);
  }
  if (ref != nullptr && ref->params.size() > r.params.size())
    ptu_warning("LISPARINC", decl->name);
}

void Writer::data(CxxDecl* decl, StubRecord& r)
{
  const std::string& P = r.prefix;
  const std::string env = "ENV" + P;
  ptu_environment(env);
  auto statement = [](const std::string& designator, CxxTypeDesc* type, bool silent) {
    // No type: a recorded text.
    std::string zero = type == nullptr ? "\"\"" : "";
    bool array = false, structure = false;
    if (type != nullptr)
      zero_value(type, zero, array, structure, true, 0);
    ptu_var_statement(designator + ", init = " + zero + ", va = init", array, structure, silent);
  };
  data_line("int " + P + "indice = -1;");
  ptu_var_statement(P + "indice, init = 0, va = init", false, false, false);
  if (r.returns) {
    CxxTypeDesc* ret = decl->type->function_data()->return_type;
    std::string declaration;
    if (ret == nullptr) {
      declaration = "int " + P + "ret[" + capacity + "]";
    } else if (cxx_type_is_char_string(ret) && strip(ret)->kind == CXX_POINTER) {
      declaration = "char " + P + "ret[" + capacity + "][DVU_STRING_SIZE]";
    } else {
      std::string base, prefix, suffix;
      ptu_type_parts(ret, base, prefix, suffix);
      declaration = base + " " + prefix + P + "ret[" + capacity + "]" + suffix;
    }
    data_line(declaration + ";");
    statement(P + "ret", ret, true);
  }
  for (StubParam& sp : r.params) {
    if (sp.no_value || sp.mode == 6)
      continue;
    std::string base, prefix, suffix;
    ptu_type_parts(sp.element, base, prefix, suffix);
    for (const bool input : {true, false}) {
      if (input ? sp.mode == 2 : sp.mode == 0)
        continue;
      const std::string name = P + sp.name + (input ? "_in" : "_out");
      // The text a character pointer points to is recorded, not the pointer.
      if (input && sp.mode == 0 && char_pointer(sp.element))
        data_line("char " + name + "[" + capacity + "][DVU_STRING_SIZE];");
      else
        data_line(base + " " + prefix + name + "[" + capacity + "]" + suffix + ";");
      (input ? sp.in_array : sp.out_array) = true;
      statement(name, input && sp.mode == 0 && char_pointer(sp.element) ? nullptr : sp.element,
                !input);
    }
  }
  ptu_end_environment();
  ptu_use(env);
}

void Writer::copy_code(const StubRecord& r, const std::string& index, bool input)
{
  for (const StubParam& sp : r.params) {
    if (sp.no_value || !(input ? sp.in_array : sp.out_array))
      continue;
    const std::string in = r.prefix + sp.name + "_in[" + index + "]";
    const std::string out = r.prefix + sp.name + "_out[" + index + "]";
    const std::string& x = sp.name;
    CxxTypeDesc* t = strip(sp.element);
    std::string text;
    if (input && sp.mode == 0 && char_pointer(t)) {
      text = "dravo_run.STR_COPY_CPP(" + in + ", sizeof " + in + ", " + x + ");";
    } else if (t != nullptr && t->kind == CXX_ARRAY && cxx_type_is_char_string(t)) {
      text = input ? "dravo_run.INI_STR_CPP(" + in + ", (int)0, (int)0, " + x + ");"
                   : "dravo_run.INI_STR_CPP(" + x + ", (int)0, (int)0, " + out + ");";
    } else if (t != nullptr && t->kind == CXX_ARRAY) {
      const char* dim = t->array_data()->dim_text;
      const std::string size = dim != nullptr ? dim : "1";
      text = input ? "{for(int i=0; i<" + size + "; i++) " + in + "[i] = " + x + "[i];}"
                   : "{for(int i=0; i<" + size + "; i++) " + x + "[i] = " + out + "[i];}";
    } else if (t != nullptr && (t->kind == CXX_ELLIPSIS || t->kind == CXX_TEMPLATE)) {
      continue;
    } else if (t != nullptr && t->kind == CXX_POINTER) {
      text = input ? in + " = " + (sp.out_array ? "*" : "") + x + ";" : "*" + x + " = " + out + ";";
    } else {
      const bool through = sp.stub_pointer;
      text = input ? in + " = " + (through ? "*" : "") + x + ";"
                   : (through ? "*" : "") + x + " = " + out + ";";
    }
    line("      " + text);
  }
}

void Writer::body(CxxDecl* decl, const StubRecord& r, const std::string& header)
{
  const std::string I = r.prefix + "indice";
  const std::string& N = capacity;
  line(header);
  line("{");
  line("  if (" + I + " >= 0)");
  line("    {");
  if (!ptu_settings().no_edit) {
    const int item = ptu_next_item();
    ptu_tdc_write("M" + std::to_string(item) + " " + r.stub_name + " " + r.qualified);
    ptu_tdc_write("M0");
    line("  dravo_run.EDV_CHRONO_MUET_CPP(" + std::to_string(item) + ",0," + I + "+1);");
  }
  auto guarded = [&](bool input) {
    line("  if (" + I + "<" + N + ")");
    line("    {");
    copy_code(r, I, input);
    line("    }");
    line("  else");
    line("    {");
    copy_code(r, N + "-1", input);
    line("    }");
  };
  guarded(true);
  CxxFunctionDetails* det = decl->type->function_data()->details;
  if (det != nullptr && det->has_body && det->body_text != nullptr)
    line(ptu_flatten_cpp_text(det->body_text));
  guarded(false);
  line("  " + I + "++;");
  line("    }");
  if (r.returns) {
    line("  if (" + I + " >= 0)");
    line("    {");
    line("  if (" + I + "-1<" + N + ")");
    line("    {");
    line("      return " + r.prefix + "ret[" + I + " - 1];");
    line("    }");
    line("    }");
    line("  return " + r.prefix + "ret[" + N + "-1];");
  }
  line("}");
}

const char* const mode_words[10] = {"_in", "_IN", "_out", "_OUT", "_inout",
                                    "_INOUT", "_no", "_NO", "_nocheck", "_NOCHECK"};

void modes_declare()
{
  for (int i = 0; i < 10; ++i)
    if (cmodif_find(mode_words[i], &cmodif_first, &cmodif_last) == nullptr)
      cmodif_add(mode_words[i], i, &cmodif_first, &cmodif_last);
}

void modes_forget()
{
  for (const char* w : mode_words)
    cmodif_remove(w, &cmodif_first, &cmodif_last);
}

[[maybe_unused]] const int modes_state = [] {
  ptu_run_state_add(modes_forget);
  return 0;
}();

}  // namespace

const std::vector<StubRecord>& ptu_stub_records() { return records; }

std::string ptu_stub_prefix(const std::string& stub_name, const std::string& mangled, int overload)
{
  std::string p = "_" + stub_name + "_" + mangled + "_";
  if (overload >= 1)
    p += std::to_string(overload) + "_";
  return p;
}

bool ptu_stub_zero_value(CxxTypeDesc* type, std::string& out, bool& array, bool& structure,
                         bool skip_unions)
{
  return zero_value(type, out, array, structure, skip_unions, 0);
}

void ptu_cxx_define_stub(const std::string& operand)
{
  StatementState& st = ptu_state();
  std::string text = operand;
  if (ptu_upper_names())
    str_to_upper(text);
  ptu_close_init_term();
  ptu_require_begin();
  ptu_close_environment_message();
  ptu_close_define_message();
  if (st.service_open)
    ptu_warning("MUETSERVI", operand);
  text = ptu_trim(text);
  if (text.empty()) {
    ptu_warning("STXMETAIN", ptu_word(W_DEFINE_STUB, language()));
    return;
  }
  const std::size_t blank = text.find_first_of(" \t");
  st.stub_name = text.substr(0, blank);
  st.stub_rest = blank == std::string::npos ? std::string() : ptu_trim(text.substr(blank));
  st.stub_open = true;
}

void ptu_cxx_stub_block_end()
{
  const StatementState& st = ptu_state();
  const std::string block = ptu_cxx_native_take();
  if (!ptu_generation_active())
    return;
  const std::string name = st.stub_name;
  const std::string capacity = st.stub_rest.empty() ? std::string("10") : st.stub_rest;
  // The capacity dimensions the stub's arrays: a constant must be at least 1.
  int calls = 0;
  if (ptu_eval_const_text(ptu_expand_script_text(capacity), calls) && calls < 1) {
    ptu_error("VALUEINCO", capacity);
    return;
  }
  const bool french = language() != 2;
  line(std::string("/* ") + (french ? "debut muet " : "begin stub ") + name + " */");
  modes_declare();
  const std::string flat = ptu_flatten_cpp_text(block);
  std::map<const CxxDecl*, Reference> references = snapshot_functions();
  cxx_record_reset();
  cxx_set_record_origin(strid_get(name.c_str()));
  cxx_set_recording(1);
  const std::string file = ptu_current_line() >= 0 ? ptu_current_file() : std::string();
  cxx_analyse_text(flat.c_str(), &ptu_cxx_symbols(), "", file.c_str(),
                   std::max(ptu_current_line(), 0), ptu_cxx_message_callback(), 1, 1);
  cxx_set_recording(0);
  ptu_set_current_file(file);
  const std::vector<CxxDecl*> declared = cxx_recorded_decls();
  cxx_set_record_origin(nullptr);
  for (CxxDecl* d : declared) {
    if (d == nullptr || d->type == nullptr || d->type->kind == CXX_FUNCTION)
      continue;
    if (d->type->kind == CXX_TYPEDEF && d->type->data != nullptr &&
        d->type->typedef_data()->name == d->name)
      continue;
    if (d->type->kind == CXX_CLASS || d->type->kind == CXX_UNION || d->type->kind == CXX_ENUM)
      continue;
    std::string text;
    cxx_decl_to_text(d, text, nullptr, CXX_MODE_PLAIN, 1, 1, "", nullptr);
    if (!ptu_trim(text).empty())
      line(ptu_trim(text));
  }
  Writer writer{name, capacity, references};
  for (CxxDecl* d : declared) {
    if (d == nullptr || d->type == nullptr)
      continue;
    // A function a block declares again keeps the stub it has already.
    if (d->type->kind == CXX_FUNCTION && d->type->data != nullptr) {
      if (stubbed.insert(d).second)
        writer.function(d, d->scope_kind != 0 ? d->scope : nullptr);
    } else if (d->type->kind == CXX_CLASS && d->type->data != nullptr) {
      for (CxxMemberNode* m = d->type->class_data()->first_member; m != nullptr; m = m->next)
        if (m->decl != nullptr && m->decl->type != nullptr && m->decl->type->kind == CXX_FUNCTION &&
            m->decl->type->data != nullptr && m->decl->name != nullptr &&
            stubbed.insert(m->decl).second)
          writer.function(m->decl, d->type);
    }
  }
  modes_forget();
  line(std::string("/* fin ") + (french ? "muet " : "stub ") + name + " */");
  cxx_stub_mode_end();
  cxx_symtab_set_current(&ptu_cxx_symbols());
}

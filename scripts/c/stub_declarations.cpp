// DEFINE STUB blocks of the C compiler: the block statement, the analysis
// of the block's declarations in a table of their own (the types they use
// copied from the code under test, the parameter modes read and reconciled
// with the declarations under test), the variables the block defines, the
// order in which each stub is written, and the rename file.
#include "scripts/c/stubs.h"

#include "analysis/c/cana_decl.h"
#include "analysis/c/cana_expr.h"
#include "analysis/c/cana_symtab.h"
#include "analysis/c/cana_text.h"
#include "analysis/cxx/cmodif.h"
#include "foundation/textlib.h"
#include "scripts/c/analysis.h"
#include "scripts/c/expressions.h"
#include "scripts/c/options.h"
#include "scripts/c/stub_writers.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/run_state.h"
#include "scripts/engine/output.h"
#include "scripts/engine/reader.h"
#include "scripts/engine/settings.h"
#include "scripts/engine/statements.h"
#include "scripts/engine/tdc.h"
#include "scripts/engine/texts.h"
#include "scripts/engine/vocab.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>

namespace {

std::vector<PtucStub> stubs;
CanaSymbolTable stub_table;
// The open block was refused: its declarations are dropped at its end.
bool block_refused = false;

// A text that lives as long as the run (names handed to the analyser).
const char* intern(const std::string& text)
{
  static std::set<std::string> texts;
  return texts.insert(text).first->c_str();
}

const char* word(Word w) { return ptu_word(w, ptu_script_language()); }
bool english() { return ptu_script_language() == 2; }

const char* location() { return ptu_current_line() >= 0 ? ptu_current_file().c_str() : ""; }
int line_number() { return ptu_current_line() >= 0 ? ptu_current_line() : 0; }

void parse_into(CanaSymbolTable* table, const std::string& text, int mode)
{
  // The declarations a stub copies are written back by the analyser: one
  // declaration can never outgrow this, whatever the code under test holds.
  if (text.size() > 99999)
    ptu_fatal("ERRINTERN", "(scratch_buffer out of bound)");
  cana_parse_declarations(text.c_str(), table, "", location(), line_number(),
                          ptu_analyser_callback(), mode);
}

// --- Mode words. ---

// The mode words this compiler added to the analyser's list (removed again).
std::vector<const char*> added_words;

void register_mode_words()
{
  for (int code = 0; code < 10; ++code) {
    const char* w = cmodif_direction_words[code];
    if (cmodif_find(w, &cmodif_first, &cmodif_last) == nullptr) {
      cmodif_add(w, code, &cmodif_first, &cmodif_last);
      added_words.push_back(w);
    }
  }
}

void unregister_mode_words()
{
  for (const char* w : added_words)
    cmodif_remove(w, &cmodif_first, &cmodif_last);
  added_words.clear();
}

bool is_mode_word(const std::string& w)
{
  return cmodif_find(w.c_str(), &cmodif_first, &cmodif_last) != nullptr;
}

std::vector<std::string> words_of(const char* text)
{
  std::vector<std::string> out;
  std::istringstream in(text != nullptr ? text : "");
  for (std::string w; in >> w;)
    out.push_back(w);
  return out;
}

std::string joined(const std::vector<std::string>& words)
{
  std::string out;
  for (const std::string& w : words)
    out += (out.empty() ? "" : " ") + w;
  return out;
}

// The slot that holds the qualifier whose words follow a parameter's type:
// a pointer's trailing words, else the innermost words of the chain.
CanaTypeDesc** mode_slot(CanaTypeDesc** slot)
{
  CanaTypeDesc* t = *slot;
  if (t == nullptr)
    return nullptr;
  if (t->kind == CANA_POINTER)
    return t->next != nullptr && t->next->kind == CANA_QUALIFIER ? &t->next : nullptr;
  if (t->kind == CANA_ARRAY && t->data != nullptr)
    return mode_slot(&t->arrayData()->element);
  if (t->kind == CANA_QUALIFIER && t->data != nullptr) {
    if (CanaTypeDesc** inner = mode_slot(&t->qualifier()->qualified))
      return inner;
    if (t->next == nullptr && t->qualifier()->placement == 1)
      return slot;
  }
  if (t->next != nullptr && t->next->kind == CANA_QUALIFIER)
    return &t->next;
  return nullptr;
}

// Rewrites the qualifier in `slot` with the words left, or unlinks it.
void set_words(CanaTypeDesc** slot, const std::vector<std::string>& left)
{
  CanaTypeDesc* q = *slot;
  if (!left.empty()) {
    CanaQualifier* data = q->qualifier();
    *slot = cana_qualifier_type_new(intern(joined(left)));
    CanaQualifier* fresh = (*slot)->qualifier();
    fresh->qualified = data->qualified;
    fresh->placement = data->placement;
    fresh->chainedOnly = data->chainedOnly;
    (*slot)->next = q->next;
    return;
  }
  *slot = q->qualifier()->qualified != nullptr ? q->qualifier()->qualified : q->next;
}

// Removes every "_nocheck" word; true when there was one.
bool take_nocheck(CanaTypeDesc** type)
{
  CanaTypeDesc** slot = mode_slot(type);
  if (slot == nullptr)
    return false;
  std::vector<std::string> all = words_of((*slot)->qualifier()->word);
  const auto end = std::remove_if(all.begin(), all.end(), [](const std::string& w) {
    return w == "_nocheck" || w == "_NOCHECK";
  });
  if (end == all.end())
    return false;
  all.erase(end, all.end());
  set_words(slot, all);
  return true;
}

// The mode the last word gives (removed): 0 in, 2 out, 4 inout, 6 no;
// 8 when the last word is no mode word (the words stay).
int take_mode(CanaTypeDesc** type)
{
  CanaTypeDesc** slot = mode_slot(type);
  if (slot == nullptr)
    return 8;
  std::vector<std::string> all = words_of((*slot)->qualifier()->word);
  if (all.empty())
    return 8;
  static const char* const modes[] = {"_in", "_IN", "_out", "_OUT", "_inout", "_INOUT", "_no", "_NO"};
  for (int i = 0; i < 8; ++i) {
    if (all.back() == modes[i]) {
      all.pop_back();
      set_words(slot, all);
      return i / 2 * 2;
    }
  }
  return 8;
}

// A copy of the type with the words `drop` tells to go taken out of its
// qualifiers (qualifiers left without a word disappear).
CanaTypeDesc* without_words(CanaTypeDesc* type, bool consts)
{
  if (type == nullptr)
    return nullptr;
  auto drop = [consts](const std::string& w) { return (consts && w == "const") || is_mode_word(w); };
  auto cleaned = [&](CanaTypeDesc* q) -> CanaTypeDesc* {
    std::vector<std::string> all = words_of(q->qualifier()->word);
    all.erase(std::remove_if(all.begin(), all.end(), drop), all.end());
    CanaTypeDesc* inner = without_words(q->qualifier()->qualified, consts);
    CanaTypeDesc* next = without_words(q->next, consts);
    if (all.empty())
      return inner != nullptr ? inner : next;
    CanaTypeDesc* t = cana_qualifier_type_new(intern(joined(all)));
    t->qualifier()->qualified = inner;
    t->qualifier()->placement = q->qualifier()->placement;
    t->qualifier()->chainedOnly = q->qualifier()->chainedOnly;
    t->next = next;
    return t;
  };
  switch (type->kind) {
    case CANA_QUALIFIER:
      return type->data != nullptr ? cleaned(type) : type;
    case CANA_POINTER: {
      CanaTypeDesc* t = cana_type_new(CANA_POINTER,
                                      cana_pointer_box_new(without_words(type->box()->pointee, consts)));
      t->next = without_words(type->next, consts);
      return t;
    }
    case CANA_ARRAY: {
      const CanaArrayData* a = type->arrayData();
      CanaTypeDesc* t = cana_type_new(
          CANA_ARRAY, new CanaArrayData{without_words(a->element, consts), a->dimText, a->dimValue});
      t->next = without_words(type->next, consts);
      return t;
    }
    case CANA_INTEGRAL:
    case CANA_FLOATING:
    case CANA_TYPEDEF:
    case CANA_VOID: {
      if (type->next == nullptr)
        return type;
      CanaTypeDesc* t = cana_type_clone(nullptr, type, nullptr, false, nullptr, nullptr);
      t->next = without_words(type->next, consts);
      return t;
    }
    default:
      return type;
  }
}

// --- Types of the code under test copied into the stub table. ---

std::set<std::string> importing;

bool complete(CanaTypeDesc* t)
{
  return t != nullptr && t->data != nullptr && t->structData()->first != nullptr;
}

std::string declaration(CanaDecl* entry)
{
  std::string text;
  cana_decl_to_text(entry, text, nullptr, 0, true, false, "");
  return text;
}

bool is_typedef_entry(const CanaDecl* d);
void import_type(CanaTypeDesc* t);

void import_tag(CanaTypeDesc* t)
{
  const char* tag = t->data != nullptr ? t->structData()->tag : nullptr;
  if (tag == nullptr) {
    for (CanaMember* m = t->data != nullptr ? t->structData()->first : nullptr; m; m = m->next)
      import_type(m->decl != nullptr ? m->decl->type : nullptr);
    return;
  }
  const std::string key = std::string(t->kind == CANA_STRUCT ? "struct " : "union ") + tag;
  if (importing.count(key) != 0) {
    if (cana_lookup_tag(tag, &stub_table, t->kind) == nullptr)
      parse_into(&stub_table, key + ";", 0);
    return;
  }
  CanaLink* mine = cana_lookup_tag(tag, &stub_table, t->kind);
  if (mine != nullptr && complete(mine->decl->type))
    return;
  CanaLink* theirs = cana_lookup_tag(tag, &ptuc_symbols(), t->kind);
  if (theirs == nullptr || !complete(theirs->decl->type))
    return;
  importing.insert(key);
  for (CanaMember* m = theirs->decl->type->structData()->first; m; m = m->next) {
    CanaTypeDesc* member = m->decl != nullptr ? m->decl->type : nullptr;
    CanaTypeDesc* pointee = cana_pointee_type(member);
    if (pointee != nullptr && pointee->data == theirs->decl->type->data)
      continue;
    import_type(member);
  }
  parse_into(&stub_table, declaration(theirs->decl), 0);
  importing.erase(key);
}

void import_type(CanaTypeDesc* t)
{
  if (t == nullptr || t->data == nullptr)
    return;
  switch (t->kind) {
    case CANA_STRUCT:
    case CANA_UNION:
      import_tag(t);
      break;
    case CANA_ENUM: {
      const char* tag = t->enumData()->tag;
      if (tag == nullptr || cana_lookup_tag(tag, &stub_table, CANA_ENUM) != nullptr)
        break;
      if (CanaLink* theirs = cana_lookup_tag(tag, &ptuc_symbols(), CANA_ENUM))
        parse_into(&stub_table, declaration(theirs->decl), 0);
      break;
    }
    case CANA_TYPEDEF: {
      const char* name = t->typedefData()->name;
      if (name == nullptr || cana_lookup_symbol(name, &stub_table, "") != nullptr)
        break;
      import_type(t->typedefData()->named);
      if (cana_lookup_symbol(name, &stub_table, "") != nullptr)
        break;
      CanaLink* theirs = cana_lookup_symbol(name, &ptuc_symbols(), "");
      if (theirs != nullptr && is_typedef_entry(theirs->decl))
        parse_into(&stub_table, declaration(theirs->decl), 0);
      break;
    }
    case CANA_POINTER:
      import_type(t->box()->pointee);
      break;
    case CANA_ARRAY:
      import_type(t->arrayData()->element);
      break;
    case CANA_QUALIFIER:
      import_type(t->qualifier()->qualified);
      break;
    case CANA_FUNCTION:
      import_type(t->functionData()->ret);
      for (CanaParam* p = t->functionData()->first; p; p = p->next)
        import_type(p->decl != nullptr ? p->decl->type : nullptr);
      break;
    default:
      break;
  }
}

template <typename F>
void for_each_entry(const CanaBucket (&buckets)[100], F f)
{
  for (const CanaBucket& b : buckets)
    for (CanaLink* l = b.head; l != nullptr; l = l->next)
      if (l->decl != nullptr)
        f(l->decl);
}

void import_types()
{
  importing.clear();
  for_each_entry(ptuc_symbols().tags, [](CanaDecl* d) { import_type(d->type); });
  for_each_entry(ptuc_symbols().symbols, [](CanaDecl* d) { import_type(d->type); });
}

// --- The block. ---

bool is_typedef_entry(const CanaDecl* d)
{
  return (d->storage & CANA_TYPEDEF_CLASS) != 0 ||
         (d->type != nullptr && d->type->kind == CANA_TYPEDEF && d->type->data != nullptr &&
          d->type->typedefData()->name != nullptr && d->name != nullptr &&
          std::strcmp(d->type->typedefData()->name, d->name) == 0);
}

CanaFunctionData* function_of(CanaTypeDesc* t)
{
  CanaTypeDesc* r = cana_type_resolve(t);
  return r != nullptr && r->kind == CANA_FUNCTION && r->data != nullptr ? r->functionData() : nullptr;
}

// Variables of the block: defined in the harness unless the code under
// test defines them.
void define_block_variables()
{
  std::vector<CanaDecl*> variables;
  for_each_entry(stub_table.symbols, [&variables](CanaDecl* d) {
    if (d->name != nullptr && function_of(d->type) == nullptr && !is_typedef_entry(d))
      variables.push_back(d);
  });
  for (CanaDecl* d : variables) {
    CanaLink* theirs = cana_lookup_symbol(d->name, &ptuc_symbols(), "");
    if (theirs != nullptr && (theirs->decl->storage & CANA_EXTERN) == 0)
      continue;
    std::string text;
    cana_decl_to_text(d, text, nullptr, 0, false, false, "");
    ptuc_parse_declarations(text, "");
    gen_write_line(text);
  }
}

// Integral type names in one spelling ("long int" and "signed long" are "long").
std::string integral_name(const char* name)
{
  std::vector<std::string> w = words_of(name);
  const bool is_char = std::find(w.begin(), w.end(), "char") != w.end();
  std::erase_if(w, [&](const std::string& x) {
    return (x == "int" && w.size() > 1) || (x == "signed" && !is_char);
  });
  std::sort(w.begin(), w.end());
  return w.empty() ? "int" : joined(w);
}

// True when two parameter types agree (qualifiers aside).
bool same_type(CanaTypeDesc* a, CanaTypeDesc* b)
{
  a = ctype_strip(a);
  b = ctype_strip(b);
  if (a == nullptr || b == nullptr) {
    CanaTypeDesc* other = a != nullptr ? a : b;
    return other == nullptr || (other->kind == CANA_INTEGRAL && integral_name(other->intData()->name) == "int");
  }
  auto element = [](CanaTypeDesc* t) {
    return t->kind == CANA_POINTER ? t->box()->pointee : t->arrayData()->element;
  };
  const bool a_sequence = a->kind == CANA_POINTER || a->kind == CANA_ARRAY;
  const bool b_sequence = b->kind == CANA_POINTER || b->kind == CANA_ARRAY;
  if (a_sequence && b_sequence && a->data != nullptr && b->data != nullptr)
    return same_type(element(a), element(b));
  if (a->kind != b->kind || a->data == nullptr || b->data == nullptr)
    return a->kind == b->kind;
  switch (a->kind) {
    case CANA_INTEGRAL: return integral_name(a->intData()->name) == integral_name(b->intData()->name);
    case CANA_FLOATING: return std::strcmp(a->floatData()->name, b->floatData()->name) == 0;
    case CANA_STRUCT:
    case CANA_UNION: {
      const char* ta = a->structData()->tag;
      const char* tb = b->structData()->tag;
      return a->data == b->data || (ta != nullptr && tb != nullptr && std::strcmp(ta, tb) == 0);
    }
    case CANA_ENUM: {
      const char* ta = a->enumData()->tag;
      const char* tb = b->enumData()->tag;
      return a->data == b->data || (ta != nullptr && tb != nullptr && std::strcmp(ta, tb) == 0);
    }
    case CANA_FUNCTION: return same_type(a->functionData()->ret, b->functionData()->ret);
    default: return true;
  }
}

// The parameter's type in the harness when the code under test does not
// give it: composites and the outputs of scalars are passed by address, a
// character array as a character pointer.
CanaTypeDesc* storage_type(CanaTypeDesc* written, int mode)
{
  CanaTypeDesc* clean = without_words(written, false);
  CanaTypeDesc* t = ctype_strip(clean);
  if (t != nullptr && (t->kind == CANA_STRUCT || t->kind == CANA_UNION))
    return cana_type_new(CANA_POINTER, cana_pointer_box_new(clean));
  if (t != nullptr && t->kind == CANA_ARRAY && cana_type_is_char_string(t)) {
    CanaTypeDesc* element = t->arrayData()->element;
    CanaTypeDesc* c = cana_type_new(CANA_INTEGRAL,
                                    cana_int_data_new("char", -cana_settings().charSize, 1));
    if (element != nullptr && element->kind == CANA_QUALIFIER && element->data != nullptr) {
      CanaTypeDesc* q = cana_qualifier_type_new(element->qualifier()->word);
      q->qualifier()->qualified = c;
      c = q;
    }
    return cana_type_new(CANA_POINTER, cana_pointer_box_new(c));
  }
  if (t != nullptr && t->kind == CANA_ARRAY)
    return clean;
  if (mode == STUB_OUT || mode == STUB_INOUT)
    return cana_type_new(CANA_POINTER, cana_pointer_box_new(clean));
  return clean;
}

// The parameters of one stub, reconciled with the function the code under
// test declares; returns whether the stub has inputs.
bool analyse_params(CanaDecl* entry, PtucStubFunction& f)
{
  CanaFunctionData* fd = function_of(entry->type);
  CanaLink* declared_link = cana_lookup_symbol(entry->name, &ptuc_symbols(), "");
  CanaFunctionData* dd = declared_link != nullptr ? function_of(declared_link->decl->type) : nullptr;
  const bool declared_params = dd != nullptr && dd->first != nullptr;

  // Names missing on one side come from the other; the stub's name wins.
  for (CanaParam *p = fd->first, *q = declared_params ? dd->first : nullptr; p && q;
       p = p->next, q = q->next) {
    if (p->decl == nullptr || q->decl == nullptr)
      continue;
    if (p->decl->name == nullptr)
      p->decl->name = q->decl->name;
    else if (q->decl->name == nullptr || std::strcmp(q->decl->name, p->decl->name) != 0)
      q->decl->name = p->decl->name;
  }

  bool has_inputs = false;
  CanaParam* q = declared_params ? dd->first : nullptr;
  int number = 0;
  for (CanaParam* p = fd->first; p != nullptr; p = p->next, q = q != nullptr ? q->next : nullptr) {
    ++number;
    PtucStubParameter param;
    CanaTypeDesc** written = p->decl != nullptr ? &p->decl->type : nullptr;
    const char* name = p->decl != nullptr ? p->decl->name : nullptr;
    param.named = name != nullptr;
    param.name = name != nullptr ? name : "_" + std::to_string(number);
    CanaTypeDesc* resolved = written != nullptr ? cana_type_resolve(*written) : nullptr;
    if (written != nullptr && *written != nullptr && (*written)->kind == CANA_ELLIPSIS) {
      param.ellipsis = true;
      f.params.push_back(param);
      continue;
    }
    if (resolved != nullptr && resolved->kind == CANA_VOID && name == nullptr && fd->count == 1) {
      param.lone_void = true;
      param.c_type = resolved;
      f.params.push_back(param);
      continue;
    }
    param.nocheck = written != nullptr && take_nocheck(written);
    const int mode = written != nullptr ? take_mode(written) : 8;
    param.mode = mode == 8 ? STUB_IN : mode;
    if (param.mode == STUB_IN || param.mode == STUB_INOUT)
      has_inputs = true;
    CanaTypeDesc* type = written != nullptr ? *written : nullptr;
    CanaTypeDesc* derived = storage_type(type, param.mode);
    if (q != nullptr && q->decl != nullptr) {
      param.c_type = q->decl->type;
      if (!same_type(derived, q->decl->type))
        ptu_warning("LISPARINC", param.name);
    } else {
      if (declared_params)
        ptu_warning("PARINCDEC", param.name);
      param.c_type = derived;
    }
    param.stored = ptuc_type_without_const(type);
    f.params.push_back(param);
  }
  if (q != nullptr) {
    const bool lone_void = dd->count == 1 && q->decl != nullptr && q->decl->name == nullptr &&
                           ctype_is_void(q->decl->type);
    if (fd->first == nullptr && lone_void) {
      PtucStubParameter param;
      param.lone_void = true;
      param.name = "_1";
      param.c_type = q->decl->type;
      f.params.push_back(param);
    } else {
      ptu_warning("LISPARINC", entry->name);
    }
  }
  // A declaration without parameters receives the stub's.
  if (dd != nullptr && dd->first == nullptr && !f.params.empty()) {
    for (const PtucStubParameter& param : f.params) {
      CanaTypeDesc* t = param.ellipsis ? cana_type_new(CANA_ELLIPSIS, nullptr) : param.c_type;
      CanaDecl* d = cana_decl_new(param.named ? intern(param.name) : nullptr, t, "");
      CanaParam* np = cana_param_new(d, nullptr, dd->last);
      if (dd->last != nullptr)
        dd->last->next = np;
      else
        dd->first = np;
      dd->last = np;
      ++dd->count;
    }
  }
  return has_inputs;
}

void stub_function(CanaDecl* entry, const std::string& group, const std::string& size)
{
  gen_write_line("");
  if (std::strcmp(entry->name, "__dravo_var") == 0)
    return;
  gen_write_line(std::string("/* simulation: ") + entry->name + " */");
  gen_write_line("");

  CanaFunctionData* fd = function_of(entry->type);
  PtucStubFunction f;
  f.name = entry->name;
  f.group = group;
  f.size = size;
  const int number = ptu_item_number();
  f.prefix = "_" + std::to_string(number) + "_" + group + "_" + f.name;
  f.ret = fd->ret;
  f.void_return = fd->ret != nullptr && ctype_is_void(fd->ret) && !ctype_is_pointer(fd->ret);
  if (fd->aux != nullptr)
    f.simulation = ptu_flatten_cpp_text(static_cast<const char*>(fd->aux));
  f.has_inputs = analyse_params(entry, f);

  PtucStub record;
  record.group = group;
  record.name = f.name;
  record.size_text = size;
  record.prefix = f.prefix;
  record.has_inputs = f.has_inputs;
  record.returns = !f.void_return;
  {
    std::string expanded;
    ptu_preprocess_text(size, 1, false, expanded);
    const std::string value = expanded.empty() ? size : ptu_flatten_cpp_text(expanded);
    CanaExprNode* tree = ptuc_parse_c_expr(value);
    if (ptuc_expr_value_class(tree) == 2)
      record.size = ptuc_eval_const_expr(tree);
    cana_expr_free(&tree);
  }

  ptuc_stub_compare_functions(f);
  gen_write_line("");
  ptuc_stub_data_decl(f);
  gen_write_line("");
  // Without M record (-NOEDIT) the stub takes no number: its checks carry the one before.
  ptuc_stub_body(f, number);
  record.number = ptu_settings().no_edit ? number - 1 : number;
  for (const PtucStubParameter& p : f.params) {
    PtucStubParam q;
    q.name = p.name;
    q.mode = p.mode;
    q.nocheck = p.nocheck;
    q.variadic = p.ellipsis || p.lone_void;
    q.selections = p.selections;
    q.type = p.c_type;
    record.params.push_back(q);
  }
  ptuc_rename_list_add(f.name);
  ptuc_stub_checkin(f, record.number);
  stubs.push_back(record);
}

// --- The rename file. ---

std::string rename_text;
bool rename_open = false;
bool rename_failed = false;
[[maybe_unused]] const int run_state = [] {
  ptu_run_state_add([] {
    stubs.clear();
    unregister_mode_words();
    cana_symtab_free(&stub_table);
  });
  return ptu_run_state(block_refused, importing, rename_text, rename_open, rename_failed);
}();

}  // namespace

const std::vector<PtucStub>& ptuc_stubs() { return stubs; }

PtucStub* ptuc_find_stub(const std::string& group, const std::string& name)
{
  for (PtucStub& s : stubs)
    if (s.name == name && (group.empty() || s.group == group))
      return &s;
  return nullptr;
}

std::vector<PtucStub>& ptuc_stub_records() { return stubs; }

PtucTypeText ptuc_type_text(CanaTypeDesc* type)
{
  PtucTypeText t;
  cana_type_to_text_chained(type, t.specifier, t.prefix, t.suffix, false, "", 0, 0);
  std::string squeezed;
  str_collapse_blanks(t.specifier, squeezed, 0);
  t.specifier = ptu_trim(squeezed);
  str_collapse_blanks(t.prefix, squeezed, 0);
  t.prefix = ptu_trim(squeezed);
  str_collapse_blanks(t.suffix, squeezed, 0);
  t.suffix = ptu_trim(squeezed);
  return t;
}

CanaTypeDesc* ptuc_type_without_const(CanaTypeDesc* type) { return without_words(type, true); }

std::string ptuc_stub_ret_decl(CanaTypeDesc* ret, bool declared)
{
  if (!declared)
    return " int ret";
  if (ctype_is_void(ret) && !ctype_is_pointer(ret))
    return "";
  if (ctype_is_char_pointer(ret))
    return " char ret[DVU_STRING_SIZE]";
  const PtucTypeText t = ptuc_type_text(without_words(ret, true));
  return " " + t.specifier + " " + t.prefix + "ret";
}

void ptuc_define_stub(const std::string& operand)
{
  StatementState& st = ptu_state();
  ptu_close_init_term();
  ptu_require_begin();
  ptu_close_environment_message();
  ptu_close_define_message();
  // The registry that initialises and checks the stubs is written at the
  // first SERVICE: a stub defined after it would pass unchecked.
  block_refused = st.header_include_written;
  if (block_refused)
    ptu_error("MAL_PLACE", word(W_DEFINE_STUB));
  else if (st.service_open)
    ptu_warning("MUETSERVI", operand);
  const std::string text = ptu_trim(operand);
  if (text.empty())
    ptu_warning("STXMETAIN", word(W_DEFINE_STUB));
  const PtucWordAndRest words = ptuc_first_word(text);
  st.stub_name = words.word;
  st.stub_rest = words.rest;
  st.stub_open = true;
}

void ptuc_end_stub_block()
{
  const StatementState& st = ptu_state();
  const std::string text = ptu_native_take();
  const bool refused = block_refused;
  block_refused = false;
  if (refused || !ptu_settings().analysed || !ptu_generation_active())
    return;
  ptuc_generate_stubs(st.stub_name, st.stub_rest, text);
}

void ptuc_generate_stubs(const std::string& group, const std::string& size_text,
                         const std::string& text)
{
  cana_symtab_clear(&stub_table);
  gen_write_line(std::string("/* ") + (english() ? "begin" : "debut") + " " +
                 (english() ? "stub" : "muet") + " " + group + " */");
  register_mode_words();
  import_types();
  const int line = ptu_current_line() > 0 ? ptu_current_line() - 1 : 0;
  cana_parse_declarations(text.c_str(), &stub_table, "", location(), line, ptu_analyser_callback(),
                          1);
  define_block_variables();
  const std::string size = size_text.empty() ? "10" : size_text;
  std::vector<CanaDecl*> functions;
  for_each_entry(stub_table.symbols, [&functions](CanaDecl* d) {
    if (d->name != nullptr && function_of(d->type) != nullptr && !is_typedef_entry(d))
      functions.push_back(d);
  });
  for (CanaDecl* d : functions)
    stub_function(d, group, size);
  unregister_mode_words();
  gen_write_line(std::string("/* fin ") + (english() ? "stub" : "muet") + " " + group + " */");
  // The block's own types stay referenced by the stubs' parameters.
  cana_symtab_clear(&stub_table);
  cana_set_current_table(&ptuc_symbols());
}

void ptuc_rename_list_add(const std::string& name)
{
  const std::string& file = ptuc_rename_file();
  if (file.empty() || rename_failed)
    return;
  if (!rename_open) {
    // Opened for appending only to learn that it can be written: the file
    // is replaced once the run has ended well.
    FILE* probe = std::fopen(file.c_str(), "a");
    if (probe == nullptr) {
      ptu_warning("IMPOUVFIC", file);
      rename_failed = true;
      return;
    }
    std::fclose(probe);
    rename_open = true;
    rename_text = "-RENAME";
  }
  rename_text += (rename_text == "-RENAME" ? "=" : ",\\\n") + name;
}

void ptuc_rename_list_close()
{
  if (!rename_open)
    return;
  rename_open = false;
  if (ptu_error_count() != 0)
    return;
  const std::string& file = ptuc_rename_file();
  const std::string temp = file + ".part";
  FILE* out = std::fopen(temp.c_str(), "w");
  bool ok = out != nullptr && std::fwrite(rename_text.data(), 1, rename_text.size(), out) ==
                                  rename_text.size();
  if (out != nullptr)
    ok = std::fclose(out) == 0 && ok;
  if (!ok || std::rename(temp.c_str(), file.c_str()) != 0) {
    std::remove(temp.c_str());
    ptu_warning("IMPOUVFIC", file);
  }
}

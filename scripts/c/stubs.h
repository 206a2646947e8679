// Stubs of the C compiler: the DEFINE STUB blocks, analysed against the
// code under test and written as C functions that check, record and answer
// their calls; the STUB statements that give each element its expected
// calls; and the registry that initialises and checks every stub around an
// element.
#pragma once

#include <string>
#include <vector>

struct CanaTypeDesc;

// One parameter of a stub, as the expected calls of STUB statements use it.
struct PtucStubParam {
  std::string name;              // "_<n>" when the parameter has no name
  int mode = 0;                  // 0 in, 2 out, 4 inout, 6 no
  bool nocheck = false;          // "_nocheck": the input is not compared
  bool variadic = false;         // an ellipsis or a lone void: takes no value
  int selections = 0;            // union-selection slots its comparison needs
  CanaTypeDesc* type = nullptr;  // its C type in the symbol table of the code under test
};

// A stub: one function of a DEFINE STUB block, in the order of creation.
struct PtucStub {
  std::string group;      // the block's name
  std::string name;       // the function's name
  std::string size_text;  // history size: the number of call entries of an element
  int size = 0;           // its value when it is a constant, else 0
  std::string prefix;     // "_<k>_<group>_<function>", in every generated name
  int number = 0;         // test-description number of its M record
  bool has_inputs = false;
  bool returns = false;   // the return type is not void
  std::vector<PtucStubParam> params;
  // The current element: call entries given, an entry with an explicit
  // range seen, entries marked as given (environments leave the stub
  // alone), an OTHERS range given.
  int entries = 0;
  bool explicit_range = false;
  int entries_given = 0;
  bool others = false;
};

// The stubs of the run, in the order of creation.
const std::vector<PtucStub>& ptuc_stubs();
// The first stub of that function and, unless `group` is empty, that group.
PtucStub* ptuc_find_stub(const std::string& group, const std::string& name);

// DEFINE STUB <group> [<history size>]: opens the block whose native lines
// are the declarations of the stubs. A block after the stub registry was
// written (the first SERVICE) is refused with an error: its stubs could
// not be initialised and checked by the registry.
void ptuc_define_stub(const std::string& operand);
// The end of the open block (END DEFINE, or a statement that closes it):
// its declarations become the stubs, unless generation is inactive.
void ptuc_end_stub_block();
// The stubs of one block: the declarations text analysed in a table of its
// own, the types it uses taken from the code under test, its variables
// defined, and each function written as a stub; `counter` is the
// description record counter (one M record a stub).
void ptuc_generate_stubs(const std::string& group, const std::string& size_text,
                         const std::string& text);

// STUB <group.>name entries: the expected calls of a stub in the current
// element (`environment`: a STUB of an environment in use, which leaves a
// stub whose entries were given alone).
void ptuc_stub_call_statement(const std::string& group, const std::string& name,
                              const std::string& entries, bool environment);
// Marks the stubs that have call entries in the element as given.
void ptuc_mark_stub_entries_given();
// The same once per element, before the first environment is written:
// the element's own entries then take precedence.
void ptuc_mark_element_entries_given();
// The calls of the registry around an element, and the end of the ranges
// of each stub at END ELEMENT (then the element's words are cleared).
void ptuc_call_stub_init();
void ptuc_call_stub_check();
void ptuc_reset_stub_ranges();
// The two registry functions, written once after the include of the
// auxiliary harness file.
void ptuc_emit_stub_registry();
// True while the expected inputs of a STUB statement are analysed: a
// pointer input may then be NONIL (any pointer but null).
bool ptuc_stub_input();

// The rename file (-RENAME): the names of the stubbed functions, written at
// the end of a run without errors.
void ptuc_rename_list_add(const std::string& name);
void ptuc_rename_list_close();

// --- Helpers shared by the stub writers. ---

// The declaration pieces of a type: specifier, text before the declared
// name and text after it (blanks squeezed, chained words included).
struct PtucTypeText {
  std::string specifier, prefix, suffix;
};
PtucTypeText ptuc_type_text(CanaTypeDesc* type);
// The return declaration of a stub's data (" int ret", " char ret[DVU_STRING_SIZE]"),
// empty for a void return.
std::string ptuc_stub_ret_decl(CanaTypeDesc* ret, bool declared);
// A copy of the type without its "const" words and the mode words of stubs.
CanaTypeDesc* ptuc_type_without_const(CanaTypeDesc* type);
// The selection count of a type (union slots of its comparison); with
// `write`, also writes the comparison functions it needs. `function`
// receives the number of its comparison function (0 for none).
int ptuc_compare_function(CanaTypeDesc* type, bool write, int* function = nullptr);

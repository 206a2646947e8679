// C++ stubs: DEFINE STUB blocks analysed against the code under test and
// written as stub functions with their data arrays, and the STUB
// statements that describe the expected calls of a test.
#pragma once

#include <string>
#include <vector>

struct CxxTypeDesc;

// One parameter of a stub. Unnamed parameters are called "_<n>" in every
// generated name.
struct StubParam {
  std::string name;
  int mode = 0;               // 0 input, 2 output, 4 input and output, 6 none
  bool no_value = false;      // the ellipsis or a lone void: takes no value
  bool has_default = false;   // declared with a default value
  bool stub_pointer = false;  // the stub's parameter is a pointer
  CxxTypeDesc* element = nullptr;  // type of its data arrays (while the stub is written)
  bool zero_array = false;         // marks of the zero value of that type
  std::string type_word;           // its script type word (which values fit it)
  bool zero_structure = false;
  bool in_array = false;      // P + name + "_in" is declared
  bool out_array = false;     // P + name + "_out" is declared
};

// One stubbed function, in the order of creation.
struct StubRecord {
  std::string stub_name;
  std::string qualified;      // scope path and name joined by "::"
  std::string capacity_text;
  int capacity = 0;           // its value; 0 when not a constant
  std::string mangled;        // scope path and name joined by "_"
  int overload = 0;
  std::string prefix;         // "_" + stub + "_" + mangled + "_" [+ overload + "_"]
  bool returns = false;       // P + "ret" is declared
  std::vector<StubParam> params;
};

const std::vector<StubRecord>& ptu_stub_records();
// The prefix of a stub's harness objects.
std::string ptu_stub_prefix(const std::string& stub_name, const std::string& mangled, int overload);

// DEFINE STUB <name> [<capacity>] (the block opens).
void ptu_cxx_define_stub(const std::string& operand);
// The end of the open block: its functions become stubs.
void ptu_cxx_stub_block_end();
// STUB [<stub>.]<function> (<values>)<return>, ...
void ptu_cxx_stub(const std::string& operand);
// The zero value of a type (the stub data's initial value); `array` and
// `structure` tell how the value is marked. False for a union or an array
// of unions (after writing the value).
bool ptu_stub_zero_value(CxxTypeDesc* type, std::string& out, bool& array, bool& structure,
                         bool skip_unions);

// The function of a stub as its writers see it (parameters analysed, with
// their C types in the harness and the types their expected values are
// kept in), and the writers of its data, body and call check. Private to
// the stub modules of the C compiler.
#pragma once

#include <string>
#include <vector>

struct CanaTypeDesc;

// Parameter modes of a stub.
enum PtucStubMode : int { STUB_IN = 0, STUB_OUT = 2, STUB_INOUT = 4, STUB_NO = 6 };

struct PtucStubParameter {
  std::string name;               // as written in the harness; "_<n>" when unnamed
  bool named = false;             // the signature and the data carry the name
  int mode = STUB_IN;
  bool nocheck = false;
  bool ellipsis = false;          // "..."
  bool lone_void = false;         // the "void" of an empty parameter list
  CanaTypeDesc* c_type = nullptr; // the parameter's type in the harness
  CanaTypeDesc* stored = nullptr; // the type of its expected and recorded values
  int selections = 0;
  int offset = 0;                 // its first slot among the selections of an expected call
  int function = 0;               // its comparison function, 0 for none
  bool input() const { return !ellipsis && !lone_void && (mode == STUB_IN || mode == STUB_INOUT); }
  bool output() const { return mode == STUB_OUT || mode == STUB_INOUT; }
};

struct PtucStubFunction {
  std::string name;
  std::string group;
  std::string prefix;
  std::string size;               // history size text
  CanaTypeDesc* ret = nullptr;    // null: no return type (int)
  bool void_return = false;
  std::string simulation;         // the body written for the stub in the block
  std::vector<PtucStubParameter> params;
  bool has_inputs = false;
  int selection_total = 0;
};

// The comparison functions of the input parameters' types (selection
// counts and offsets set), the data, the stub function and the call check.
void ptuc_stub_compare_functions(PtucStubFunction& f);
void ptuc_stub_data_decl(const PtucStubFunction& f);
// Writes the body; `number` is the stub's description number (M record).
void ptuc_stub_body(const PtucStubFunction& f, int number);
void ptuc_stub_checkin(const PtucStubFunction& f, int number);

// One line of the harness through the writer of long lines.
void ptuc_stub_line(const std::string& text);

// Stubs of Ada units: DEFINE STUB blocks bound to the declarations of the
// code under test and completed with a stub for every subprogram left
// without one, the STUB instructions of test elements turned into the
// statements that fill the call tables, and the call-table packages, stub
// bodies, Check and Init procedures and stub description lines.
#pragma once

#include "analysis/ada/messages.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

// Forgets every stub (a new run).
void ada_stubs_reset();
// The run's front-end message handler, put back after the trials that
// tell overloaded stubs apart.
void ada_stubs_message_handler(fe_message_handler handler);
// A native line met while a DEFINE STUB block is open (its text without "#").
void ada_stub_block_line(const std::string& text);
// The end of a DEFINE STUB block: `operand` is what followed DEFINE STUB
// ("U [size]" or "SEPARATE (U) D [size]").
void ada_stub_block_end(const std::string& operand);
// A STUB instruction of the current element (level 0) or of an environment
// generated at the end of it (levels 1, 2, ... in generation order).
void ada_stub_instruction(const std::string& operand, int environment_level);
// The STUB instructions an environment keeps, written at the end of an
// element; each environment raises the level by one.
void ada_stub_environment(const std::vector<std::pair<int, std::string>>& statements);
// A test element starts: the counts of described calls start again.
void ada_stubs_element_started();
// Registers the types of every stub's parameters (before the registry closes).
void ada_stubs_register_types();
// Whether the script defines a stub.
bool ada_stubs_any();

// Writers of the stub files: the stub-variables package declaration and
// body, the stub bodies file, and the stub description file (.mdt).
struct AdaStubWriters {
  std::function<void(const std::string&)> spec, body, bodies, mdt;
};
// Writes the call-table packages, the stub bodies, Check_All and Init_All
// (with a unit of no use in the bodies file when there is no stub).
void ada_stubs_generate(const AdaStubWriters& out, const std::string& package);

// --- Reading and binding, open to the tests. ---

// One value of a call description: `name =>` (or positional), the input
// (single value, range, or not checked), the output (a value or left).
struct AdaStubValue {
  std::string name;
  int mode = 4;  // 0 IN, 1 OUT, 2 IN OUT, 4 decided by the formal's mode
  std::string in_min, in_max, out, bare;
  bool disable_in = false, disable_out = false;
  int formal = -1;  // the formal it is bound to (index among parameters, then globals)
};
// One call description: the calls it covers (-1 -1: its position; 1 0:
// OTHERS), values, global values, result and exception.
struct AdaStubCall {
  int range_min = -1, range_max = -1;
  std::vector<AdaStubValue> values, globals;
  std::string return_value;
  bool return_disabled = false;
  std::string exception;
};
// Reads the text after STUB: the stub's name and its call descriptions;
// false with `problem` set when it is malformed.
bool ada_stub_read_calls(const std::string& text, std::string& name, std::vector<AdaStubCall>& calls,
                         std::string& problem);
// A formal as the binding sees it: name, mode (0 IN, 1 OUT, 2 IN OUT,
// 3 ACCESS, 4 _NO).
struct AdaStubFormal {
  std::string name;
  int mode = 0;
};
// Binds the values of one description to the formals (and its result
// part to a function's result): 0 when it fits, 34 when it does not, 11
// for a positional value after a named one.
int ada_stub_bind(AdaStubCall& call, const std::vector<AdaStubFormal>& formals,
                  const std::vector<AdaStubFormal>& globals, bool function, bool noreturn);
// The identifier of an operator symbol in package names ("+" plus ...);
// empty for a name that is no operator.
std::string ada_stub_operator_name(const std::string& symbol);

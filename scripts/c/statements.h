// Statement processor of the C compiler: the statements whose C form
// differs from the engine's (HEADER, STUB, EXCEPTION, COV, LIST) and the
// steps the engine hands to the flavour (native lines, repetition counts
// under analysis).
#pragma once

#include <string>
#include <utility>
#include <vector>

// A statement after the engine's keyword and parameter checks: hands the
// native declarations to the analyser, then runs the statements whose C
// form is its own; false leaves the statement to the engine.
bool ptuc_statement(int code, const std::string& statement, const std::string& operand);
// HEADER: module name, module version and test-plan version (E1, E2, E10, E0).
void ptuc_header(const std::string& operand);
// STUB: the call description of a stub in an element or an environment.
void ptuc_stub(const std::string& operand);
// FORMAT <variable> = <type or display format>: binds the display format
// (and the class of a script type) to the variable's type at this level.
void ptuc_format(const std::string& operand);
// The STUB statements (and database columns) of an environment in use,
// written into the element before its records or after its variables.
void ptuc_environment_statements(const std::vector<std::pair<int, std::string>>& statements,
                                 bool after_variables);
// The repetition count of a TEST under analysis, parsed as C: a name or a
// composite value counts at run time, an integer constant must be at least
// 1 (VALBOUCER), anything else is refused (TYPBOUCLE).
bool ptuc_repeat_count(std::string& count, bool& constant);

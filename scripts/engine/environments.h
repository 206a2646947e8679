// Environments: named, optionally parameterised sets of tested variables
// declared by ENVIRONMENT blocks and applied to elements by USE; the stack
// of environments in use and their generation into each element.
#pragma once

#include <string>
#include <vector>

struct VarStatement;

// Starts the environment of an ENVIRONMENT statement at `level`; false
// after DUPENVNAM (the block is then parsed but nothing of it is kept).
bool ptu_env_create(const std::string& name, int level, int file, int line);
// True while the environment being declared was accepted.
bool ptu_env_declaring();
// Adds a formal parameter to the environment being declared.
void ptu_env_add_parameter(const std::string& name);
// The EXCEPTION of the environment being declared (DBL_EXCEP for a second one).
void ptu_env_set_exception(const std::string& name);
// Stores a variable of the environment being declared (kind 1: generated
// as one table); false, after the message, for a designator that cannot be
// kept (a bound too large for an int, an index that cannot be followed).
bool ptu_env_store_var(const VarStatement& statement, const std::string& designator, int kind,
                       bool silent);
// Stores a statement that the flavour takes (STUB, TABLE) in the
// environment being declared; the flavour gets it back when the environment
// is written into an element, its formal parameters replaced.
void ptu_env_store_statement(int code, const std::string& operand);
// True when the environment being declared holds variables or statements.
bool ptu_env_has_entries();
// Ends the declaration of the environment.
void ptu_env_close();

// USE at `level` with the actual parameter texts (ENV_INCON, NBPARADIF).
void ptu_env_use(const std::string& name, int level, const std::vector<std::string>& arguments);
// True when at least one environment is in use.
bool ptu_envs_in_use();
// The end of a level (1 service, 2 test, 3 element): its USE entries go.
void ptu_pop_used_envs(int level);
// Frees every environment declared at `level`.
void ptu_free_envs_of_level(int level);
// Generates every environment in use into the current element; its
// exception becomes the element's expected one when that is empty.
// Returns whether any environment was generated.
bool ptu_env_generate_used(std::string& expected_exception);

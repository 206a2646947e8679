// The type registry of the Ada harness: every type whose values the harness
// initialises, checks or passes through a stub gets a number, support
// procedures in the stub-variables package (Init, Edp, Check_in, wrapper
// types, default values, position functions, NoNil) and a block in the type
// description file (.ddt) that the report generator reads.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct fe_node;

// Usages of a registered type: 0 initialised, 1 checked, 2 stub input,
// 3 and 4 registered only.
enum AdaTypeUsage { USE_INIT = 0, USE_CHECK = 1, USE_STUB = 2, USE_PART = 3, USE_NONE = 4 };

// Flag bits of a registered type.
enum AdaTypeFlag {
  TYPE_INIT = 1, TYPE_CHECK = 2, TYPE_STUB = 4, TYPE_DEFAULT = 8, TYPE_SINGLE = 16, TYPE_GENERATED = 32,
  TYPE_DECLARED = 64
};

// Forgets every registered type (a new run).
void ada_types_reset();
// The number of the type of an entity (object, subtype or type), registering
// it with the usage; with a variant text (a component mask "1,0,1,") the
// number of that variant (-2, -3, ...). 0 when it cannot be told.
int ada_type_number(fe_node* entity, const std::string& variant, int usage);
// The number of the type of an entity registered for initialisation, when
// its Init procedure can be called from the harness (a named, non-limited
// type); 0 otherwise.
int ada_type_initialised(fe_node* entity);
// The number of the type of an entity registered for checks, when its Edp
// procedures can be called from the harness (a named, non-limited type
// declared in a unit); 0 otherwise.
int ada_type_checked(fe_node* entity);
// Sets flag bits of the registered type of an entity.
void ada_type_set_flags(fe_node* entity, int flags);
// Closes the registry: the parts of every registered type (parents,
// elements, indexes, components, class members) are registered, and the
// usages passed down to them.
void ada_types_close();
// The library units that declare registered types (for the with clauses of
// the stub-variables package).
std::vector<std::string> ada_type_units();

// Writers of the generated texts: the package declaration and body of the
// stub-variables package and the type description file.
// `local` takes the bodies of the support of the types the script declares:
// subunits of the harness procedure `harness`, in the stub bodies file.
struct AdaTypeWriters {
  std::function<void(const std::string&)> spec, body, ddt, local;
  std::string harness;
};
// Writes the support of every registered type and the type description
// file; `package` is the stub-variables package, `stamp` the run stamp.
void ada_types_generate(const AdaTypeWriters& out, const std::string& package, const std::string& stamp);

// Types the script declares in the harness procedure's own declarative part
// (the program level). The stub-variables package cannot see them: their
// Edp, Edp_1 and Init procedures (and position function) are declared in the
// harness as body stubs, and their bodies are subunits of the harness
// procedure. A type of the script that cannot have them (tagged, limited,
// with a part of another such type) keeps 0 as its number.
void ada_script_type_declared(fe_node* type);
// The body stubs of the support of the script types declared since the last
// call, written through `out` (the harness procedure's declarative part).
void ada_script_type_stubs(const std::function<void(const std::string&)>& out);
// What a call of the support of the type of an entity is prefixed with: the
// stub-variables package `package` and a dot, or nothing for a type the
// script declares.
std::string ada_type_support_prefix(fe_node* entity, const std::string& package);
// The P_Nonil package, in the package declaration and its body (NoNil
// functions of access types).
void ada_types_nonil(const AdaTypeWriters& out);

// The value of the position-th (from 1) comma-separated item of a variant's
// mask text; 0 when the text has fewer items or the item is malformed.
int ada_mask_field(const std::string& text, int position);

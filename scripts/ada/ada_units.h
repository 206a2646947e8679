// The code under test as the Ada front end sees it: the front end started
// with the run's link files, and the tested variables typed from the
// declarations of the units that hold them.
#pragma once

#include <string>
#include <vector>

struct fe_node;

// What the harness needs of the type of a tested variable.
enum AdaValueKind {
  ADA_KIND_INTEGER,   // integer and modular types
  ADA_KIND_DISCRETE,  // enumerations, Boolean, characters
  ADA_KIND_REAL,      // floating and fixed point types
  ADA_KIND_STRING,    // arrays of Standard.Character
  ADA_KIND_ARRAY,     // other arrays
  ADA_KIND_RECORD,    // records and tagged records
  ADA_KIND_ACCESS,    // access values
  ADA_KIND_CLASSWIDE, // class-wide values: values converted, compared whole
  ADA_KIND_OTHER      // private and other types: compared whole
};

struct AdaVariableType {
  AdaValueKind kind = ADA_KIND_OTHER;
  int nature = 0;              // the front end's type nature of the base type
  std::string subtype;         // the subtype's full name as the harness writes it
  std::string root;            // the root object's name as written (Pkg.X)
  int dimensions = 0;          // an array's number of indices
  std::string element;         // an array's element subtype, as the harness writes it
  // The index ranges of an array object's anonymous constraint ("1..10"),
  // which the subtype mark leaves out.
  std::vector<std::string> index_ranges;
  fe_node* node = nullptr;     // the subtype as the front end knows it
};

// A text in upper case, and without its leading and trailing blanks.
std::string ada_upper(std::string text);
std::string ada_trim(const std::string& text);

// A component of a record: its name and its subtype mark as the harness
// writes it (without an anonymous constraint).
struct AdaComponent {
  std::string name;
  std::string type;
};

// Starts the front end with the standard and the project link files.
void ada_units_start(const std::string& standard_link, const std::string& project_link);
// The object of that name the script's own declarations made visible in
// the current block, or null.
fe_node* ada_script_object(const std::string& name);
// Types a designator (Pkg.X, Pkg.X.F, Pkg.X(3)); false with `problem` set
// when the variable is not found or its type cannot be told.
bool ada_type_variable(const std::string& designator, AdaVariableType& type, std::string& problem);
// The components of a record without discriminants, in declaration order;
// false for any other type.
bool ada_record_components(const std::string& designator, std::vector<AdaComponent>& components);
// The structure of a record with discriminants, names in upper case: its
// discriminants, the components before its variant part and those of its
// variants; false for any other type.
bool ada_discriminated_record(const std::string& designator, std::vector<std::string>& discriminants,
                              std::vector<std::string>& common, std::vector<std::string>& in_variants);

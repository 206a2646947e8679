// The test-data description (.ddt) of an Ada test: the type table, the
// variant table and the closing key, read by a flex scanner and a bison
// parser. The reader returns its first error; it never prints or exits.
#pragma once

#include "analysis/ada/names.h"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace postproada {

// What a node of the description is; the numbers are part of the tables'
// interface.
enum DdtKind : int {
  DDT_INTEGER = 0,
  DDT_FLOAT = 1,
  DDT_BOOLEAN = 2,
  DDT_CHARACTER = 3,
  DDT_STRING = 4,
  DDT_ACCESS = 5,
  DDT_MODULAR = 6,
  DDT_PRIVATE = 7,
  DDT_ENUMERATION = 8,
  DDT_DERIVED = 9,
  DDT_RECORD = 10,
  DDT_ARRAY = 11,
  DDT_FREED = 12,
  DDT_CHOICE_VALUE = 13,
  DDT_INTEGER_VALUE = 14,
  DDT_REAL_VALUE = 15,
  DDT_OPTIONAL = 16,
  DDT_COMPONENT = 18,
  DDT_RANGE = 19,
  DDT_TOKEN = 20
};

// One node of the description; the fields a kind does not use stay zero.
struct DdtNode {
  fe_name* value = nullptr;   // token text; a type's or a component's name
  DdtNode* next = nullptr;    // next node of the list it belongs to
  DdtKind kind = DDT_TOKEN;
  DdtNode* range = nullptr;           // DDT_INTEGER: low, then high (linked by next)
  int designated = 0;                 // DDT_ACCESS
  int first = 0, last = 0;            // DDT_ENUMERATION positions
  std::vector<fe_name*> literals;     // DDT_ENUMERATION, in the order written
  int parent = 0;                     // DDT_DERIVED
  DdtNode* tagged_element = nullptr;  // DDT_RECORD of a tagged type
  DdtNode* components = nullptr;      // DDT_RECORD elements
  std::vector<int> index_types;       // DDT_ARRAY
  int element_type = 0;               // DDT_ARRAY
  int dimensions = 0;                 // DDT_ARRAY
  int number = 0;                     // DDT_CHOICE_VALUE
  long long pint = 0;                 // DDT_INTEGER_VALUE
  double pfloat = 0;                  // DDT_REAL_VALUE
  int component_type = 0;             // DDT_COMPONENT
  int low = 0, high = 0;              // DDT_RANGE bounds, or an association's target
  DdtNode* nested = nullptr;          // DDT_RANGE: inner associations
  DdtNode* choices = nullptr;         // DDT_RANGE: its choices
  int others = 0;                     // DDT_RANGE: 1 for the catch-all choice
};

// What a description leaves for the run.
struct DdtDescription {
  int type_count = 0;              // size of the type table the header gives
  int variant_count = 0;           // size of the variant table the header gives
  std::map<int, DdtNode*> types;     // the defined types by number
  std::map<int, DdtNode*> variants;  // the defined variants by number
  int max_dimensions = 1;          // largest dimension count of an array type
  fe_name* result_key = nullptr;   // the closing key, when the file has one
  int unknown_choices = 0;         // choice identifiers other than "o" (taken as the catch-all)
  std::deque<DdtNode> pool;        // owns every node
};

// The first error of a reading: a message code and its argument.
struct DdtError {
  std::string code;
  std::string argument;
};

// Reads the description `text`; its header key must be `signature`.
std::optional<DdtError> ddt_read_text(const std::string& text, fe_name* signature, DdtDescription& out);

// The node at a type number, or null when the number is outside the table.
const DdtNode* ddt_type(const DdtDescription& d, int number);
// The description of a variant number, or null.
const DdtNode* ddt_variant(const DdtDescription& d, int number);

// The kind name of a node ("DDT_RECORD"), for dumps.
const char* ddt_kind_name(DdtKind kind);

// A readable dump of the tables, one line a type and a variant (for tests).
std::string ddt_dump(const DdtDescription& d);

}  // namespace postproada

// C analyser type model: descriptors of the types of the code under test,
// the records under them, their copy and release, queries and composition.
#pragma once

#include <cstdint>
#include <string>

#include "analysis/cxx/cerror.h"
#include "foundation/pint.h"

struct CanaTypeDesc;
struct CanaDecl;
struct CanaMember;
struct CanaParam;
struct CanaEnumerator;
struct CanaSymbolTable;

// Kinds of CanaTypeDesc.
enum CanaKind : int32_t {
  CANA_INTEGRAL = 0,
  CANA_FLOATING = 1,
  CANA_STRUCT = 2,
  CANA_POINTER = 3,
  CANA_ARRAY = 4,
  CANA_ENUM = 5,
  CANA_UNION = 6,
  CANA_TYPEDEF = 7,
  CANA_FUNCTION = 8,
  CANA_VOID = 9,
  CANA_ELLIPSIS = 10,
  CANA_QUALIFIER = 11,
};

// Integral basic type: its name, signed size in bits (negative when signed)
// and the character flag.
struct CanaIntData {
  const char* name;
  int32_t signedSize;
  int32_t charFlag;
};

// Floating basic type: its name ("float", "double", "long double").
struct CanaFloatData {
  const char* name;
};

// The box of a pointer type: the pointed-to type.
struct CanaPointerBox {
  CanaTypeDesc* pointee;
};

// Struct or union: tag, member list and (unions only) the selected member.
struct CanaStructData {
  const char* tag;
  int32_t count;
  CanaMember* first;
  CanaMember* last;
  int32_t selected;
};
using CanaUnionData = CanaStructData;

// Enum: tag and enumerator list; valuesComputed is set by cana_enum_values.
struct CanaEnumData {
  const char* tag;
  int32_t count;
  int16_t valuesComputed;
  CanaEnumerator* first;
  CanaEnumerator* last;
};

// Array: element type, normalised dimension text, and the declaration's
// initialiser text, which gives the size of an array declared with [].
struct CanaArrayData {
  CanaTypeDesc* element;
  const char* dimText;
  const char* dimValue;
};

// Typedef name: the name and the type it stands for.
struct CanaTypedefData {
  const char* name;
  CanaTypeDesc* named;
};

// Function: return type, tool-owned auxiliary reference and attribute bits,
// parameter list (an ellipsis counts as a parameter).
struct CanaFunctionData {
  CanaTypeDesc* ret;
  const void* aux;
  uint32_t attributes;
  int32_t count;
  CanaParam* first;
  CanaParam* last;
};

// Qualifier word (const, volatile, a modifier word, or several joined by
// blanks) and the type it qualifies; placement 1 when written after the type.
struct CanaQualifier {
  const char* word;
  CanaTypeDesc* qualified;
  int32_t placement;
  int32_t chainedOnly;
};

// One type of the code under test.
struct CanaTypeDesc {
  int32_t kind;
  int32_t size;
  int32_t valueClass;
  int32_t subClass;
  void* data;
  CanaTypeDesc* next;

  CanaIntData* intData() const { return static_cast<CanaIntData*>(data); }
  CanaFloatData* floatData() const { return static_cast<CanaFloatData*>(data); }
  CanaPointerBox* box() const { return static_cast<CanaPointerBox*>(data); }
  CanaStructData* structData() const { return static_cast<CanaStructData*>(data); }
  CanaEnumData* enumData() const { return static_cast<CanaEnumData*>(data); }
  CanaArrayData* arrayData() const { return static_cast<CanaArrayData*>(data); }
  CanaTypedefData* typedefData() const { return static_cast<CanaTypedefData*>(data); }
  CanaFunctionData* functionData() const { return static_cast<CanaFunctionData*>(data); }
  CanaQualifier* qualifier() const { return static_cast<CanaQualifier*>(data); }
};

// A struct or union member; width is the bit-field width text or null.
struct CanaMember {
  CanaDecl* decl;
  CanaMember* next;
  CanaMember* prev;
  uint32_t flags;
  const char* width;
};

// A function parameter with the fields the tools keep beside it.
struct CanaParam {
  CanaDecl* decl;
  CanaParam* next;
  CanaParam* prev;
  CanaTypeDesc* second;
  uint8_t flag1;
  uint8_t flag2;
  int32_t word;
};

// An enumerator: name, value expression text (null without "="), and the
// value computed by cana_enum_values.
struct CanaEnumerator {
  const char* name;
  const char* valueExpr;
  Pint value;
  int16_t valueKnown;
  CanaEnumerator* next;
  CanaEnumerator* prev;
};

// Constructors.
CanaTypeDesc* cana_type_new(int32_t kind, void* data);
// A qualifier type (kind 11) for the word, qualifying nothing yet.
CanaTypeDesc* cana_qualifier_type_new(const char* word);
// A qualifier entry for the word, with no qualified type and both flags 0.
CanaQualifier* cana_entry_new(const char* word);
CanaIntData* cana_int_data_new(const char* name, int32_t signedSize, int32_t charFlag);
CanaFloatData* cana_float_data_new(const char* name);
CanaPointerBox* cana_pointer_box_new(CanaTypeDesc* pointee);
CanaStructData* cana_struct_data_new(const char* tag, int32_t count, CanaMember* first, CanaMember* last);
CanaUnionData* cana_union_data_new(const char* tag, int32_t count, CanaMember* first, CanaMember* last);
// Enum data; also records the enumerator constants used in dimensions.
CanaEnumData* cana_enum_data_new(const char* tag, int32_t count, CanaEnumerator* first, CanaEnumerator* last);
// Array data whose dimension text is normalised and interned.
CanaArrayData* cana_array_data_new(CanaTypeDesc* element, const char* dimText, const char* dimValue);
CanaFunctionData* cana_function_data_new(CanaTypeDesc* ret, int32_t count, CanaParam* first, CanaParam* last);
CanaTypedefData* cana_typedef_data_new(CanaTypeDesc* named, const char* name);
CanaMember* cana_member_new(CanaDecl* decl, CanaMember* next, CanaMember* prev);
CanaParam* cana_param_new(CanaDecl* decl, CanaParam* next, CanaParam* prev);
CanaEnumerator* cana_enumerator_new(const char* name, const char* valueExpr, CanaEnumerator* next,
                                    CanaEnumerator* prev);

// Copy of a type; deep also copies tag types; references to self inside a
// struct copy become replacement.
CanaTypeDesc* cana_type_clone(CanaTypeDesc* target, CanaTypeDesc* source, CanaSymbolTable* table, bool deep,
                              CanaTypeDesc* replacement, CanaTypeDesc* self);
// Releases the type in the slot within the limits the three flags set.
void cana_type_free(CanaTypeDesc** slot, CanaSymbolTable* table, bool tagFlag, bool typedefFlag,
                    bool descriptorFlag);

// Queries.
CanaTypeDesc* cana_type_resolve(CanaTypeDesc* type);
CanaTypeDesc* cana_pointee_type(CanaTypeDesc* type);
int cana_is_modifiable_pointer(CanaTypeDesc* type);
int cana_is_function_pointer(CanaTypeDesc* type);
int cana_type_is_char_string(CanaTypeDesc* type);
int cana_type_is_const(CanaTypeDesc* type);
int cana_scalar_count(CanaTypeDesc* type);
// The member of the n-th (1-based) field; its access path is appended to text.
CanaMember* cana_member_path(CanaTypeDesc* type, int n, int* counter, std::string& text, bool flatten);
int cana_member_index(CanaTypeDesc* type, const char* name);
// 0 same, 1 convertible, 2 incompatible.
int cana_type_compare(CanaTypeDesc* a, CanaTypeDesc* b);
// Computes the values of the enumerators of an enum type in place.
void cana_enum_values(CanaTypeDesc* type, const char* owner, const char* location, int line);
// Casts, integer suffixes and enumerator constants removed or replaced.
void cana_normalize_dimension(std::string& text);
int cana_type_word_length(const char* text);

// Joins two declaration pieces into one type (see the composition rules);
// descriptors that do not survive go to deferred list 0.
CanaTypeDesc* cana_compose_type(CanaTypeDesc* first, CanaTypeDesc* second, const char* file, int line);

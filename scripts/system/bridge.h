// The bridge between the script and the C/C++ analyser: set-up, preprocessing
// and analysis of native text in named contexts, type classes and their
// compatibility, function signatures, class facts and the expansion of
// expected values into value items.
#pragma once

#include <string>
#include <vector>

struct CxxTypeDesc;

// Type classes.
enum DvsClass : int {
  TC_NONE = -1, TC_ENUM = 0, TC_CHAR = 1, TC_INT = 2, TC_LONG = 3, TC_FLOAT = 4, TC_DOUBLE = 5,
  TC_STRING = 6, TC_CHAR_ARRAY = 7, TC_NONIL = 8, TC_POINTER = 9, TC_CLASS = 10, TC_ARRAY = 11,
  TC_UNION = 12, TC_FUNCTION = 13, TC_VOID = 14, TC_ELLIPSIS = 15, TC_UNKNOWN = 17,
};

// Where the analyser's messages are located: file, context name, line.
struct BridgePlace {
  const char* file = "";
  std::string context;
  int line = 0;
};

// Sets the analyser up for a run: restriction (0 K&R, 1 ANSI, 2 none),
// include directories, macro definitions and the standard-definitions file.
void bridge_setup(int restriction, const std::vector<std::string>& include_dirs,
                  const std::vector<std::string>& definitions, const std::string& std_define);
// Ends preprocessing (open conditionals are reported).
void bridge_preprocess_end();
// `text` macro-expanded as lines of the script from `place.line` on.
std::string pts_preprocess_text(const std::string& text, const BridgePlace& place);
// Preprocessed text on one line: line ends become blanks, line directives go.
std::string pts_flatten_text(const std::string& text);
// Analyses declarations or statements in the place's context; returns the
// number of errors the analysis reported.
int pts_analyse_code(const std::string& text, const BridgePlace& place);
// Preprocesses `text` at the place, then analyses it there.
int bridge_declare(const std::string& text, const BridgePlace& place);

// The class of a type (typedef-names, qualifiers and references followed)
// and its text for generated code.
int bridge_type_class(CxxTypeDesc* type, std::string* text = nullptr);
// The class of a declared name seen from the context, or -1.
int bridge_name_class(const std::string& name, const BridgePlace& place,
                      std::string* text = nullptr);
// The class of an expression (NONIL gives 8), or -1 when it has no type.
int bridge_expression_class(const std::string& text, const BridgePlace& place,
                            std::string* type_text = nullptr);
// Whether classes a and b may meet.
bool bridge_compatible(int a, int b);
// The function a call text calls: position 0 its return, n its n-th
// parameter (name, class and text); false when the text calls no known function.
bool bridge_function_signature(const std::string& call_text, const BridgePlace& place,
                               int position, std::string* name, int* cls, std::string* text);
// The number of parameters of the function a call text calls (-1: unknown).
int bridge_function_arity(const std::string& call_text, const BridgePlace& place);

// 0 for the same class, the inheritance levels up to `base`, -1 when it is none of its bases.
int bridge_class_distance(const std::string& cls, const std::string& base);
// Whether `type_name` names a type the analyser knows (void excluded).
bool bridge_type_known(const std::string& type_name, const BridgePlace& place);
// When `type_name` is a pointer to a class, that class's name.
bool bridge_pointer_to_class(const std::string& type_name, std::string* cls);
// Whether a class has a virtual member (its own or a base's).
bool bridge_has_virtual(const std::string& cls);
// 1 declared in the context, 2 at file scope, -1 not declared.
int bridge_name_declared(const std::string& name, const std::string& context);
// Whether `name` is a static variable at file scope.
bool bridge_is_static_variable(const std::string& name);
// Whether an expression text is a constant (a literal under unary operators or casts).
bool bridge_is_constant(const std::string& text);
// Whether `name` is a macro of the run.
bool bridge_is_macro(const std::string& name);
// Drops what the analyser recorded at a nesting level (bodies are contexts of their own).
void bridge_end_level(int level);

// One item of an expanded value.
struct ValueItem {
  enum Kind { ARRAY_BEGIN, ARRAY_END, RANGE_BEGIN, RANGE_END, STRUCT_BEGIN, STRUCT_END,
              UNION_BEGIN, UNION_END, LEAF };
  ValueItem(Kind k = LEAF) : kind(k) {}
  Kind kind;
  long low = 0, high = 0;          // RANGE_BEGIN: indices; ARRAY_BEGIN: array bounds
  bool others = false;             // RANGE_BEGIN: the OTHERS range
  std::string field;               // the field or element the item stands for
  int cls = TC_UNKNOWN;            // LEAF: class of the value
  int target = TC_UNKNOWN;         // LEAF: class of the variable checked
  bool interval = false;
  std::string value, value_max;    // LEAF: the value, or the bounds of an interval
  int format = 6;                  // LEAF: display format
};

// Expands `value_text` ("INIT=...", "VA=...", "EV=...") for the variable
// expression `expression`; false (after VARNOGOOD) when either cannot be
// analysed. `reception` is set for the value "dvl_msgrcv".
bool bridge_expand_value(const std::string& expression, const std::string& value_text,
                         const BridgePlace& place, std::vector<ValueItem>& items,
                         bool* reception);
// The items of a whole received message of type `type_name`, named from
// `root` ("dvl_msgrcv"): every member down to its scalars, arrays as one
// range over all their elements; false when the type is unknown.
bool bridge_expand_reception(const std::string& type_name, const std::string& root,
                             std::vector<ValueItem>& items);
// A file-scope static variable of a script file and its declaration text.
struct BridgeStaticVariable {
  std::string name;
  bool variable = false;
  std::string declaration;
};
// The static variables declared at file scope by the native lines of `file_name`.
std::vector<BridgeStaticVariable> bridge_file_static_variables(const std::string& file_name);
// Records the display format of a FORMAT head for an expression.
void bridge_record_format(const std::string& format_text, const std::string& expression,
                          const BridgePlace& place);

// The code-review linker's picture of the whole application: nodes merged
// across object files through one pool of names, the numbering of files and
// types, the finding table with its justifications, and the link checks.
#pragma once

#include <array>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct XobNode;
struct FindingEntry;

// Where a node of a name lies, for finding the node of a place at once.
struct NamedPlace {
  int kind = 0, file = 0, line = 0, row = 0;
  bool operator==(const NamedPlace&) const = default;
};
struct NamedPlaceHash {
  std::size_t operator()(const NamedPlace& p) const {
    return (std::size_t(p.kind) * 1000003u) ^ (std::size_t(p.file) * 7919u) ^ (std::size_t(p.line) << 12) ^
           std::size_t(p.row);
  }
};

// An interned text: equal texts are one entry, compared by identity. The
// nodes created under it are reached through their places and the newest
// of each kind.
struct NameEntry {
  std::string text;
  int file = -1;                       // global number of a registered full name
  FindingEntry* source_begin = nullptr;  // SourceBegin of a registered full name
  std::unordered_map<NamedPlace, XobNode*, NamedPlaceHash> at;  // newest node of a kind at a place
  XobNode* newest_declaration = nullptr;
  XobNode* newest_definition = nullptr;
  XobNode* newest_function = nullptr;   // with a position
  XobNode* newest_typedef = nullptr;
  XobNode* newest_extern_function = nullptr;  // with a position, storage class not "static"
  XobNode* pending_call = nullptr;      // made by a call, no definition read yet
  std::vector<XobNode*> unbound;        // declarations waiting for a definition
};

enum class NodeKind {
  free_xob, a_number, a_string, a_position, a_declaration, a_definition, a_reference,
  a_function, a_source, a_typedef, a_enum, a_field
};

// One node of the link model; the fields used depend on the kind.
struct XobNode {
  NodeKind kind = NodeKind::free_xob;
  XobNode* owner = nullptr;    // the source or function being read when it was made
  XobNode* sibling = nullptr;  // next node of its blocks list
  bool linked = false;         // member of a blocks list
  long long number = 0;        // a_number
  std::string raw;             // a value token's text, before it is typed
  NameEntry* name = nullptr;   // a_string and named nodes
  int file = 0, line = 0, row = 0;  // a_position
  XobNode* position = nullptr;
  XobNode* bound = nullptr;        // a_declaration: its definition
  XobNode* next_bound = nullptr;   // a_declaration: next one bound to the same definition
  XobNode* first_bound = nullptr;  // a_definition: first bound declaration
  int level = 0;
  NameEntry* storage = nullptr;
  bool system = false;         // a_declaration, a_source: read inside a system include
  int type = 0;                // a_definition, a_typedef (global number), a_enum, a_field
  int base = 0;                // a_typedef: base type; a_field: structure type
  NameEntry* indirection = nullptr;
  int scope = 0;
  XobNode* object = nullptr;   // a_reference
  NameEntry* mode = nullptr;   // a_reference
  NameEntry* fulldef = nullptr;  // a_function
  XobNode* body = nullptr;     // a_function, a_source: first node of the blocks list
  bool called = false, recursive = false, on_path = false, explored = false;
  bool referenced = false;     // a_function: named by a reference anywhere
  int depth = 0;
  NameEntry* file_name = nullptr;  // a_source
  NameEntry* full_name = nullptr;  // a_source
};

// Kinds of the finding table's entries, in their order at one place.
enum FindingKind : int {
  SOURCE_BEGIN = 0, FUNCTION_BEGIN, JUSTIFICATION, FINDING, FUNCTION_END, SOURCE_END
};

// A place in the application.
struct Place {
  int file = 0, line = 0, row = 0;
};

// One entry of the finding table.
struct FindingEntry {
  Place place;
  int kind = FINDING;
  int rule = 0;
  int flag = 0;                 // SourceBegin: system include; Justification: "all"; Finding: occurrences
  NameEntry* text = nullptr;    // function name, justification comment, finding parameter
  Place second{0, -1, 0};       // Finding: the earlier place (line -1: none)
  long long date = 0;           // SourceBegin: the file's date
  int lines = 0;                // Justification: lines covered after its own
  int counter = 0;              // SourceBegin, FunctionBegin: findings inside; Justification: uses
  std::array<FindingEntry*, 169> first{};  // SourceBegin: first Finding of each repeated rule
};

// Order of the finding table: place (files by full name), kind, rule, second place.
struct FindingKey {
  Place place;
  int kind = 0;
  int rule = 0;
  Place second{0, -1, 0};
};
struct LinkModel;
struct FindingLess {
  const LinkModel* model = nullptr;
  bool operator()(const FindingKey& a, const FindingKey& b) const;
};

// Everything one run of the linker builds.
struct LinkModel {
  std::deque<XobNode> nodes;
  std::map<std::string, NameEntry> names;
  std::vector<XobNode*> files;           // by global file number
  std::unordered_map<long long, int> file_map;  // object file's filenum -> global number
  std::vector<XobNode*> typedefs;        // by global type-definition number
  std::unordered_map<long long, int> type_map;  // object file's type number -> global number
  std::vector<XobNode*> objects;         // a_source of each object file
  std::vector<XobNode*> definitions, enums, fields;
  std::vector<XobNode*> context;         // ContextStack
  std::vector<XobNode*> watched;         // declarations made without definition
  bool test_switch = false;

  // The finding table and its run-wide state.
  std::map<FindingKey, FindingEntry, FindingLess> findings{FindingLess{this}};
  std::vector<FindingEntry*> source_stack;
  bool inside_system = false;
  FindingEntry* current_function = nullptr;
  int analysed_files = 0;
  int files_with_findings = 0;

  // The identifier tables of the three similarity rules.
  struct IdentKey {
    NameEntry* first = nullptr;
    std::vector<XobNode*> nodes;  // oldest first
  };
  std::array<std::map<std::string, IdentKey>, 3> ident_tables;

  LinkModel() = default;
  LinkModel(const LinkModel&) = delete;
  LinkModel& operator=(const LinkModel&) = delete;
};

// Rule indexes the linker records itself.
enum LinkRule : int {
  RULE_IDENT_LENGTH = 18, RULE_IDENT_CONFUSED = 19, RULE_IDENT_REPEATED = 20,
  RULE_HIDES = 21, RULE_TYPEDEF_CLASH = 22, RULE_STATIC_CLASH = 24, RULE_SCOPE_CLASH = 26,
  RULE_UNDEFINED = 43, RULE_FUNCTION_CLASH = 44, RULE_DECLARE_CLASH = 45, RULE_DEFINE_CLASH = 46,
  RULE_DIRECT_RECURSION = 120, RULE_RECURSION = 121, RULE_NEVER_CALLED = 130
};

// The model the linker works on (one a process; tests reset it).
LinkModel& link_model();
// Drops everything the model holds and starts an empty one.
void link_model_reset();

// Builders.
XobNode* node_alloc(NodeKind kind);
NameEntry* name_intern(std::string_view text);
const std::string& name_text(const NameEntry* name);
XobNode* node_new_number(long long value);
XobNode* node_new_string(NameEntry* name);
XobNode* node_new_position(int file, int line, int row);
XobNode* node_new_source(NameEntry* file_name, NameEntry* full_name, bool system);
XobNode* node_new_reference(NameEntry* mode, XobNode* object, XobNode* position);

// Files and types.
void file_register(long long own_number, XobNode* source);
int file_number_of(NameEntry* full_name);
// The global number of a full name, registering the file when it is new.
int file_global_number(NameEntry* full_name, NameEntry* file_name, bool system);
// The global number the object file's own number stands for, -1 when unmapped.
int file_map_get(long long own_number);
NameEntry* file_full_name(int number);
NameEntry* file_short_name(int number);
int type_map_get(long long own_number);
void type_map_set(long long own_number, int global);
// Clears the per-object-file number maps.
void link_maps_clear();

// Merges; each returns the node that now stands for the element.
XobNode* link_declare(NameEntry* name, int level, NameEntry* storage, XobNode* position);
XobNode* link_define(NameEntry* name, int level, NameEntry* storage, XobNode* position,
                     long long own_type, NameEntry* indirection, int scope);
XobNode* link_function(NameEntry* name, NameEntry* fulldef, NameEntry* storage, XobNode* position);
XobNode* link_typedef(NameEntry* name, int level, XobNode* position, bool typed,
                      long long own_type, long long own_base, NameEntry* indirection);
XobNode* link_enum(NameEntry* name, long long own_enum, XobNode* position);
XobNode* link_field(NameEntry* name, long long own_struct, long long own_type,
                    NameEntry* indirection, XobNode* position);
XobNode* link_object(NameEntry* name, NameEntry* mode, XobNode* position);
void context_push(XobNode* node);
void context_pop();
XobNode* node_position(const XobNode* node);
NameEntry* node_name(const XobNode* node);
void check_undefined_declarations();

// The finding table.
Place place_of(const XobNode* position);
FindingEntry* finding_add_source(NameEntry* full_name, bool begin, long long date, bool system);
FindingEntry* finding_add_function(bool begin, NameEntry* name, const Place& place);
FindingEntry* finding_add_justification(int rule, const Place& place, int lines, bool all,
                                        NameEntry* comment);
void finding_record(int rule, const XobNode* place, const XobNode* second, NameEntry* param);
void finding_record_pair(int rule, const XobNode* place, const XobNode* second,
                         NameEntry* first_name, NameEntry* second_name);
// The justification of the list (the current file's, in walk order) covering `finding`.
FindingEntry* justification_find(std::vector<FindingEntry*>& list, const FindingEntry& finding);
// The source stack's innermost file, or none.
FindingEntry* finding_current_source();

// The link checks.
void ident_check_name(NameEntry* name, XobNode* node);
int calltree_walk(XobNode* list);
void tree_visit(XobNode* list, int (*callback)(XobNode*));
int check_not_called(XobNode* node);

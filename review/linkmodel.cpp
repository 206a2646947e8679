// The link model: nodes, the name pool, the numbering of files and types,
// and the merges of declarations, definitions, functions and types read from
// several object files, with the clashes they reveal.
#include "review/linkmodel.h"

#include <cctype>
#include <memory>

namespace {

std::unique_ptr<LinkModel> g_model;

bool same_place(const XobNode* a, const XobNode* b) {
  return a && b && a->file == b->file && a->line == b->line && a->row == b->row;
}

XobNode* current_context() {
  LinkModel& m = link_model();
  return m.context.empty() ? nullptr : m.context.back();
}

bool reading_system_include() { return link_model().inside_system; }

// Records a clash, its rule decided by the owners of the two nodes.
void link_report_clash(XobNode* earlier_owner, int rule, const XobNode* position,
                       const XobNode* earlier_position, NameEntry* name) {
  XobNode* current = current_context();
  if (earlier_owner && current) {
    const NodeKind a = earlier_owner->kind, b = current->kind;
    if (a == NodeKind::a_function && b == NodeKind::a_function && earlier_owner != current)
      rule = RULE_SCOPE_CLASH;
    else if (a == NodeKind::a_source && b == NodeKind::a_source && earlier_owner != current)
      rule = RULE_SCOPE_CLASH;
    else if ((a == NodeKind::a_function && b == NodeKind::a_source) ||
             (a == NodeKind::a_source && b == NodeKind::a_function))
      rule = RULE_HIDES;
  }
  finding_record(rule, position, earlier_position, name);
}

void link_bind_declaration(XobNode* declaration, XobNode* definition) {
  if (declaration->kind != NodeKind::a_declaration || definition->kind != NodeKind::a_definition)
    return;
  if (!declaration->bound) declaration->bound = definition;
  declaration->next_bound = definition->first_bound;
  definition->first_bound = declaration;
}

void decl_watch(XobNode* declaration) {
  if (!declaration->bound) link_model().watched.push_back(declaration);
}

NamedPlace named_place(NodeKind kind, const XobNode* position) {
  return position ? NamedPlace{int(kind), position->file, position->line, position->row}
                  : NamedPlace{int(kind), -1, -1, -1};
}

// The newest node of that kind and name at the position's place, or none.
XobNode* node_at(NameEntry* name, NodeKind kind, const XobNode* position) {
  if (!position) return nullptr;
  const auto it = name->at.find(named_place(kind, position));
  return it == name->at.end() ? nullptr : it->second;
}

XobNode* named_node(NodeKind kind, NameEntry* name, XobNode* position) {
  XobNode* n = node_alloc(kind);
  n->name = name;
  n->position = position;
  if (position) name->at[named_place(kind, position)] = n;
  return n;
}

// The clash of a new node with the newest earlier one of a kind, when that
// one lies elsewhere. One finding a merge: a name used in many places is
// reported once at each new place, against the latest place before it.
void clash_with(XobNode* earlier, bool with_owner, int rule, const XobNode* position, NameEntry* name) {
  if (earlier && earlier->position && !same_place(earlier->position, position))
    link_report_clash(with_owner ? earlier->owner : nullptr, rule, position, earlier->position, name);
}

}  // namespace

LinkModel& link_model() {
  if (!g_model) g_model = std::make_unique<LinkModel>();
  return *g_model;
}

void link_model_reset() { g_model = std::make_unique<LinkModel>(); }

XobNode* node_alloc(NodeKind kind) {
  LinkModel& m = link_model();
  XobNode& n = m.nodes.emplace_back();
  n.kind = kind;
  n.owner = current_context();
  return &n;
}

NameEntry* name_intern(std::string_view text) {
  auto& names = link_model().names;
  auto it = names.find(std::string(text));
  if (it == names.end()) {
    it = names.emplace(std::string(text), NameEntry{}).first;
    it->second.text = std::string(text);
  }
  return &it->second;
}

const std::string& name_text(const NameEntry* name) {
  static const std::string empty;
  return name ? name->text : empty;
}

XobNode* node_new_number(long long value) {
  XobNode* n = node_alloc(NodeKind::a_number);
  n->number = value;
  return n;
}

XobNode* node_new_string(NameEntry* name) {
  XobNode* n = node_alloc(NodeKind::a_string);
  n->name = name;
  return n;
}

XobNode* node_new_position(int file, int line, int row) {
  XobNode* n = node_alloc(NodeKind::a_position);
  n->file = file;
  n->line = line;
  n->row = row;
  return n;
}

XobNode* node_new_source(NameEntry* file_name, NameEntry* full_name, bool system) {
  XobNode* n = node_alloc(NodeKind::a_source);
  n->file_name = file_name;
  n->full_name = full_name;
  n->system = system;
  return n;
}

XobNode* node_new_reference(NameEntry* mode, XobNode* object, XobNode* position) {
  XobNode* n = node_alloc(NodeKind::a_reference);
  n->mode = mode;
  n->object = object;
  n->position = position;
  return n;
}

int file_number_of(NameEntry* full_name) {
  if (!full_name) return -1;
  LinkModel& m = link_model();
  const int g = full_name->file;
  if (g >= 0 && std::size_t(g) < m.files.size() && m.files[g]->full_name == full_name) return g;
  for (std::size_t i = 0; i < m.files.size(); ++i)
    if (m.files[i]->full_name == full_name) return full_name->file = int(i);
  return -1;
}

void file_register(long long own_number, XobNode* source) {
  LinkModel& m = link_model();
  int g = file_number_of(source->full_name);
  if (g < 0) {
    g = int(m.files.size());
    m.files.push_back(source);
  }
  if (source->full_name) source->full_name->file = g;
  m.file_map[own_number] = g;
}

int file_global_number(NameEntry* full_name, NameEntry* file_name, bool system) {
  const int g = file_number_of(full_name);
  if (g >= 0) return g;
  LinkModel& m = link_model();
  XobNode* source = node_new_source(file_name ? file_name : full_name, full_name, system);
  m.files.push_back(source);
  return full_name->file = int(m.files.size() - 1);
}

int file_map_get(long long own_number) {
  const auto& map = link_model().file_map;
  const auto it = map.find(own_number);
  return it == map.end() ? -1 : it->second;
}

NameEntry* file_full_name(int number) {
  const auto& files = link_model().files;
  return number >= 0 && std::size_t(number) < files.size() ? files[number]->full_name : nullptr;
}

NameEntry* file_short_name(int number) {
  const auto& files = link_model().files;
  return number >= 0 && std::size_t(number) < files.size() ? files[number]->file_name : nullptr;
}

int type_map_get(long long own_number) {
  if (own_number < 0) return int(own_number);
  const auto& map = link_model().type_map;
  const auto it = map.find(own_number);
  return it == map.end() ? 0 : it->second;
}

void type_map_set(long long own_number, int global) { link_model().type_map[own_number] = global; }

void link_maps_clear() {
  link_model().file_map.clear();
  link_model().type_map.clear();
}

XobNode* link_declare(NameEntry* name, int level, NameEntry* storage, XobNode* position) {
  if (XobNode* same = node_at(name, NodeKind::a_declaration, position))
    if (same->level == level && same->storage == storage) return same;
  clash_with(name->newest_declaration, true, RULE_DECLARE_CLASH, position, name);
  XobNode* d = named_node(NodeKind::a_declaration, name, position);
  d->level = level;
  d->storage = storage;
  d->system = reading_system_include();
  name->newest_declaration = d;
  if (name->newest_definition) link_bind_declaration(d, name->newest_definition);
  clash_with(name->newest_function, true, RULE_DEFINE_CLASH, position, name);
  clash_with(name->newest_typedef, false, RULE_TYPEDEF_CLASH, position, name);
  if (!d->bound) name->unbound.push_back(d);
  decl_watch(d);
  return d;
}

XobNode* link_define(NameEntry* name, int level, NameEntry* storage, XobNode* position,
                     long long own_type, NameEntry* indirection, int scope) {
  if (XobNode* same = node_at(name, NodeKind::a_definition, position))
    if (same->level == level && same->storage == storage) return same;
  clash_with(name->newest_definition, true, RULE_DEFINE_CLASH, position, name);
  XobNode* d = named_node(NodeKind::a_definition, name, position);
  d->level = level;
  d->storage = storage;
  d->type = type_map_get(own_type);
  d->indirection = indirection;
  d->scope = scope;
  name->newest_definition = d;
  link_model().definitions.push_back(d);
  for (XobNode* declaration : name->unbound) link_bind_declaration(declaration, d);
  name->unbound.clear();
  clash_with(name->newest_function, true, RULE_DEFINE_CLASH, position, name);
  clash_with(name->newest_typedef, false, RULE_TYPEDEF_CLASH, position, name);
  return d;
}

XobNode* link_function(NameEntry* name, NameEntry* fulldef, NameEntry* storage, XobNode* position) {
  NameEntry* static_word = name_intern("static");
  XobNode* f = name->pending_call;
  if (f) {
    // Made by a call read before the definition: it becomes the definition.
    name->pending_call = nullptr;
    f->position = position;
    f->fulldef = fulldef;
    f->storage = storage;
    f->body = nullptr;
    if (position) name->at[named_place(NodeKind::a_function, position)] = f;
  } else {
    if (XobNode* same = node_at(name, NodeKind::a_function, position))
      if (same->fulldef == fulldef && same->storage == storage) return same;
    XobNode* earlier = name->newest_function;
    if (earlier && earlier->position && !same_place(earlier->position, position)) {
      if (earlier->storage == static_word || storage == static_word)
        link_report_clash(nullptr, RULE_STATIC_CLASH, position, earlier->position, name);
      else
        link_report_clash(earlier->owner, RULE_FUNCTION_CLASH, position, earlier->position, name);
    }
    f = named_node(NodeKind::a_function, name, position);
    f->fulldef = fulldef;
    f->storage = storage;
    clash_with(name->newest_definition, true, RULE_DEFINE_CLASH, position, name);
    clash_with(name->newest_typedef, false, RULE_TYPEDEF_CLASH, position, name);
  }
  name->newest_function = f;
  if (storage != static_word) name->newest_extern_function = f;
  return f;
}

XobNode* link_typedef(NameEntry* name, int level, XobNode* position, bool typed,
                      long long own_type, long long own_base, NameEntry* indirection) {
  XobNode* result = node_at(name, NodeKind::a_typedef, position);
  if (result && result->level != level) result = nullptr;
  if (!result) {
    if (!name->text.empty()) clash_with(name->newest_typedef, false, RULE_TYPEDEF_CLASH, position, name);
    LinkModel& m = link_model();
    result = named_node(NodeKind::a_typedef, name, position);
    result->level = level;
    result->type = int(m.typedefs.size());
    m.typedefs.push_back(result);
    if (typed) {
      result->base = type_map_get(own_base);
      result->indirection = indirection;
    }
    name->newest_typedef = result;
    clash_with(name->newest_definition, true, RULE_DEFINE_CLASH, position, name);
    clash_with(name->newest_function, true, RULE_DEFINE_CLASH, position, name);
  }
  if (typed) type_map_set(own_type, result->type);
  return result;
}

XobNode* link_enum(NameEntry* name, long long own_enum, XobNode* position) {
  if (XobNode* same = node_at(name, NodeKind::a_enum, position)) return same;
  XobNode* e = named_node(NodeKind::a_enum, name, position);
  e->type = type_map_get(own_enum);
  link_model().enums.push_back(e);
  return e;
}

XobNode* link_field(NameEntry* name, long long own_struct, long long own_type,
                    NameEntry* indirection, XobNode* position) {
  if (XobNode* same = node_at(name, NodeKind::a_field, position)) return same;
  XobNode* f = named_node(NodeKind::a_field, name, position);
  f->base = type_map_get(own_struct);
  f->type = type_map_get(own_type);
  f->indirection = indirection;
  link_model().fields.push_back(f);
  return f;
}

XobNode* link_object(NameEntry* name, NameEntry* mode, XobNode* position) {
  for (NodeKind kind : {NodeKind::a_definition, NodeKind::a_declaration, NodeKind::a_function})
    if (XobNode* same = node_at(name, kind, position)) return same;
  if (name->newest_extern_function) return name->newest_extern_function;
  // A static function of the object file being read, named where its
  // prototype stands.
  const auto& context = link_model().context;
  XobNode* local = name->newest_function;
  if (local && !context.empty() && local->owner == context.front()) return local;
  if (name->pending_call) return name->pending_call;
  std::string word = name_text(mode);
  for (char& c : word) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (word == "call") {
    XobNode* f = node_alloc(NodeKind::a_function);
    f->name = name;
    name->pending_call = f;
    return f;
  }
  XobNode* d = named_node(NodeKind::a_declaration, name, position);
  d->level = -1;
  d->system = reading_system_include();
  if (name->newest_definition)
    link_bind_declaration(d, name->newest_definition);
  else
    name->unbound.push_back(d);
  decl_watch(d);
  return d;
}

void context_push(XobNode* node) { link_model().context.push_back(node); }

void context_pop() {
  auto& c = link_model().context;
  if (!c.empty()) c.pop_back();
}

XobNode* node_position(const XobNode* node) {
  if (!node) return nullptr;
  switch (node->kind) {
    case NodeKind::a_position: return const_cast<XobNode*>(node);
    case NodeKind::a_declaration: case NodeKind::a_definition: case NodeKind::a_reference:
    case NodeKind::a_function: case NodeKind::a_typedef:
      return node->position;
    default: return nullptr;
  }
}

NameEntry* node_name(const XobNode* node) {
  if (!node) return nullptr;
  switch (node->kind) {
    case NodeKind::a_declaration: case NodeKind::a_definition: case NodeKind::a_function:
    case NodeKind::a_typedef:
      return node->name;
    case NodeKind::a_reference: return node->object ? node_name(node->object) : nullptr;
    default: return nullptr;
  }
}

void check_undefined_declarations() {
  auto& watched = link_model().watched;
  for (std::size_t i = watched.size(); i-- > 0;) {
    XobNode* d = watched[i];
    if (!d->bound && !d->system) finding_record(RULE_UNDEFINED, d->position, nullptr, d->name);
  }
}

// Scopes, entries and descriptors of the semantic model.
#include "scripts/system/model.h"

#include "scripts/system/messages.h"

namespace {

SemEntry* make_entry(SemModel& model, SemScope* scope, int kind, const std::string* name,
                     const SemOrigin& origin)
{
  if (!scope)
    err_display_positioned_dvs(MSG_INTERNAL, "SCPBADPTR", "", origin.file_name, origin.line);
  if (kind < 0 || kind > kSemKindMax)
    err_display_positioned_dvs(MSG_INTERNAL, "ENTCODUNK", std::to_string(kind), origin.file_name,
                               origin.line);
  model.entries.push_back(std::make_unique<SemEntry>());
  SemEntry* e = model.entries.back().get();
  e->scope = scope;
  e->kind = kind;
  if (name) {
    e->has_name = true;
    e->name = *name;
  }
  if (origin.filter) {
    e->has_filter = true;
    e->filter = *origin.filter;
  }
  e->line = origin.line;
  e->file_name = origin.file_name ? origin.file_name : "";
  e->file_number = origin.file_number;
  return e;
}

std::string index_key(int kind, const std::string& name)
{
  return std::to_string(kind) + '\x01' + name;
}

// Links `e` into its scope before `before` (null: at the end).
void link_before(SemEntry* e, SemEntry* before)
{
  SemScope* s = e->scope;
  // Entries looked up by name are appended, so the first one made is the
  // first one in list order.
  if (e->has_name)
    s->named.emplace(index_key(e->kind, e->name), e);
  if (!before) {
    e->previous = s->last;
    if (s->last)
      s->last->next = e;
    else
      s->first = e;
    s->last = e;
    return;
  }
  e->next = before;
  e->previous = before->previous;
  if (before->previous)
    before->previous->next = e;
  else
    s->first = e;
  before->previous = e;
}

bool is_function_body(const SemScope* s)
{
  if (!s->owner || !s->owner->owner)
    return true;
  switch (s->owner->owner->kind) {
    case SE_SCENARIO: case SE_PROC: case SE_INITIALIZATION: case SE_TERMINATION:
    case SE_EXCEPTION: case SE_CALLBACK: case SE_PROCSEND: case SE_NATIVE_SECTION_BEGIN:
      return true;
    default:
      return false;
  }
}

SemEntry* find_root(const SemModel& model, int kind, const std::string& name)
{
  return model.root ? pts_find_in_scope(model.root, kind, name) : nullptr;
}

}  // namespace

SemScope* pts_new_scope(SemModel& model, SemDescriptor* owner, SemScope* parent)
{
  model.scopes.push_back(std::make_unique<SemScope>());
  SemScope* s = model.scopes.back().get();
  s->parent = parent;
  s->owner = owner;
  if (owner)
    owner->subscope = s;
  return s;
}

SemEntry* pts_add_entry(SemModel& model, SemScope* scope, int kind, const std::string* name,
                        const SemOrigin& origin)
{
  SemEntry* e = make_entry(model, scope, kind, name, origin);
  link_before(e, nullptr);
  return e;
}

SemEntry* pts_insert_entry_ordered(SemModel& model, SemScope* scope, int kind, long key,
                                   const SemOrigin& origin)
{
  SemEntry* e = make_entry(model, scope, kind, nullptr, origin);
  SemEntry* before = scope->first;
  while (before && !(before->descriptor && before->descriptor->low > key))
    before = before->next;
  link_before(e, before);
  return e;
}

SemEntry* pts_prepend_entry(SemModel& model, SemScope* scope, int kind, const std::string* name,
                            const SemOrigin& origin)
{
  SemEntry* e = make_entry(model, scope, kind, name, origin);
  link_before(e, scope ? scope->first : nullptr);
  return e;
}

SemEntry* pts_hoist_entry(SemModel& model, SemScope* scope, int kind, const std::string* name,
                          const SemOrigin& origin)
{
  SemScope* s = scope;
  while (s && s->parent && !is_function_body(s))
    s = s->parent;
  return pts_prepend_entry(model, s, kind, name, origin);
}

SemEntry* pts_insert_before_scenarios(SemModel& model, SemScope* scope, int kind,
                                      const std::string* name, const SemOrigin& origin)
{
  SemEntry* e = make_entry(model, scope, kind, name, origin);
  SemEntry* before = scope->first;
  while (before && before->kind != SE_SCENARIO)
    before = before->next;
  link_before(e, before);
  return e;
}

SemDescriptor* pts_attach_descriptor(SemModel& model, SemEntry* entry, int code)
{
  if (code < 101 || code > 157)
    err_display_positioned_dvs(MSG_INTERNAL, "DSCCODUNK", std::to_string(code), entry->file_name,
                               entry->line);
  model.descriptors.push_back(std::make_unique<SemDescriptor>());
  SemDescriptor* d = model.descriptors.back().get();
  d->owner = entry;
  d->code = code;
  entry->descriptor = d;
  return d;
}

SemEntry* pts_find_in_scope(const SemScope* scope, int kind, const std::string& name)
{
  if (!scope)
    return nullptr;
  const auto it = scope->named.find(index_key(kind, name));
  return it == scope->named.end() ? nullptr : it->second;
}

SemEntry* pts_find_procedure(const SemModel& m, const std::string& n) { return find_root(m, SE_PROC, n); }
SemEntry* pts_find_message(const SemModel& m, const std::string& n) { return find_root(m, SE_MESSAGE, n); }
SemEntry* pts_find_message_type(const SemModel& m, const std::string& n)
{
  return find_root(m, SE_MESSAGE_TYPE, n);
}
SemEntry* pts_find_instance(const SemModel& m, const std::string& n)
{
  return find_root(m, SE_DECLARE_INSTANCE, n);
}

SemEntry* pts_find_comm_type(const SemModel& m, const std::string& n)
{
  SemEntry* e = find_root(m, SE_COMMTYPE, n);
  if (e && e->descriptor)
    e->descriptor->used = true;
  return e;
}

SemEntry* pts_find_channel(const SemModel& m, const std::string& n)
{
  SemEntry* e = find_root(m, SE_CHANNEL, n);
  if (e && e->descriptor)
    e->descriptor->used = true;
  return e;
}

void pts_chain_entry(SemModel& model, SemEntry* entry)
{
  entry->chain = model.root->numbered;
  model.root->numbered = entry;
}

void pts_free_semantic_tree(SemModel* model)
{
  if (model)
    *model = SemModel();
}

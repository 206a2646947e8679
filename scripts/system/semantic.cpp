// The semantic analysis: predefined names, header, instance plan,
// declarations, the scenario tree and its selection, and the end checks.
#include "scripts/system/sem_internal.h"

#include "scripts/system/messages.h"

#include <cstdlib>
#include <functional>

namespace {

std::string format(const char* pattern, const std::string& a, const std::string& b = "")
{
  std::string out;
  int arg = 0;
  for (const char* p = pattern; *p; ++p) {
    if (p[0] == '%' && p[1] == 's') {
      out += arg++ == 0 ? a : b;
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

void declare(SemContext& c, const std::string& text, const SyntaxNode* at)
{
  bridge_declare(text, place_of(c, at));
}

// The names of a list of identifier elements (child1 identifier, next in child2).
std::vector<const SyntaxNode*> list_items(const SyntaxNode* list)
{
  std::vector<const SyntaxNode*> items;
  for (const SyntaxNode* e = list; e; e = e->child2)
    if (e->child1)
      items.push_back(e->child1);
  return items;
}

void predefine(SemContext& c)
{
  static const char* const names[] = {
      "long WTIME;", "int DVL_NOTMATCHED_1(int);", "int DVL_MATCHED_1(int);",
      "int DVL_MATCHING_1(int);", "int DVL_NOTMATCHING_1(int);",
      "int DVL_NOTMATCHED_2(int,int);", "int DVL_MATCHED_2(int,int);",
      "int DVL_MATCHING_2(int,int);", "int DVL_NOTMATCHING_2(int,int);",
      "unsigned long DVL_TIMEOUT;", "int dvl_state_channel[][];",
      "unsigned long TIME(unsigned long timer);"};
  const BridgePlace top;
  for (const char* n : names)
    pts_analyse_code(n, top);
  std::string loops;
  for (int i = 0; i <= 20; ++i)
    loops += "int I" + std::to_string(i) + ";int J" + std::to_string(i) + ";";
  pts_analyse_code(loops, top);
  bridge_declare("#define NIL 0", top);
  pts_analyse_code("void *NONIL;int DVL_OCCID;int DVL_NUMINSTANCE;", top);
  (void)c;
}

std::string header_field(const SyntaxNode* n)
{
  if (!n)
    return std::string();
  if (n->kind == SN_ENV_VARIABLE) {
    const char* value = std::getenv(n->text.c_str() + 1);
    return value ? value : "";
  }
  return n->text;
}

// A message type entry for `type`, made when first met.
SemEntry* message_type(SemContext& c, const std::string& type, const SyntaxNode* at)
{
  if (SemEntry* t = pts_find_message_type(c.model, type))
    return t;
  SemEntry* t = pts_add_entry(c.model, c.model.root, SE_MESSAGE_TYPE, &type, origin_of(at));
  SemDescriptor* d = pts_attach_descriptor(c.model, t, SD_MESSAGE_TYPE);
  d->type_number = c.message_types++;
  declare(c, format("int dvl_msg_%s[];", type), at);
  if (c.trigger_comm)
    ++c.trigger_comm->descriptor->count;
  return t;
}

SemEntry* find_handler(const SemContext& c, int kind, SemEntry* comm, SemEntry* type)
{
  for (SemEntry* e = c.model.root->first; e; e = e->next)
    if (e->kind == kind && e->descriptor && e->descriptor->commtype == comm &&
        e->descriptor->message_type == type)
      return e;
  return nullptr;
}

void trigger_callback(SemContext& c, SemEntry* type, const SyntaxNode* at)
{
  SemEntry* comm = c.trigger_comm;
  const std::string channel = "dvl_v1_3_ch_" + std::to_string(comm->descriptor->count - 1);
  SemEntry* ch = pts_add_entry(c.model, c.model.root, SE_CHANNEL, &channel, origin_of(at));
  SemDescriptor* chd = pts_attach_descriptor(c.model, ch, SD_CHANNEL);
  chd->commtype = comm;
  chd->index = comm->descriptor->count - 1;
  if (find_handler(c, SE_CALLBACK, comm, type))
    return;
  const std::string name = format("%s_ON_%s", type->name, comm->name);
  SemEntry* cb = pts_add_entry(c.model, c.model.root, SE_CALLBACK, &name, origin_of(at));
  SemDescriptor* d = pts_attach_descriptor(c.model, cb, SD_CALLBACK);
  d->commtype = comm;
  d->message_type = type;
  d->multiplexing = true;
  d->message_variable = "dvl_msg";
  d->connection_variable = "dvl_ids";
  d->count_variable = "dvl_n";
  SemScope* body = pts_new_scope(c.model, d, c.model.root);
  const SemOrigin o = origin_of(at);
  const std::string fd = "int fd;";
  const std::string comment = format("Entree dans le callback %s", name);
  const std::string poll = format(
      "if (fd=dvl_pollevt(dvl_ids, dvl_n)) {  %s_Init(&dvl_msg, fd); dvl_msgdate ( "
      "&(dvl_ctx->dvl_ctxrun),0 );} else return (DVL_NO_MESSAGE);",
      type->name);
  pts_add_entry(c.model, body, SE_HASH_LINE, &fd, o);
  pts_add_entry(c.model, body, SE_COMMENT, &comment, o);
  pts_add_entry(c.model, body, SE_HASH_LINE, &poll, o);
}

// TRIGGER type names, and MESSAGE type ":" names.
void declare_messages(SemContext& c, const SyntaxNode* n, bool trigger)
{
  const std::string type = ident(n->child1);
  if (!bridge_type_known(type, place_of(c, n))) {
    report(MSG_ERROR, "UKNEVTSTC", type, n);
    return;
  }
  const bool first = !pts_find_message_type(c.model, type);
  SemEntry* t = message_type(c, type, n);
  if (trigger && first && c.trigger_comm)
    trigger_callback(c, t, n);
  for (const SyntaxNode* id : list_items(n->child2)) {
    const std::string name = ident(id);
    if (pts_find_message(c.model, name)) {
      report(MSG_ERROR, "TRGALRDEC", name, id);
      return;
    }
    SemEntry* m = pts_add_entry(c.model, c.model.root, SE_MESSAGE, &name, origin_of(id));
    SemDescriptor* d = pts_attach_descriptor(c.model, m, SD_MESSAGE);
    d->message_type = t;
    d->index = t->descriptor->count++;
    declare(c, format("%s %s;", type, name), id);
  }
}

void declare_commtype(SemContext& c, const SyntaxNode* n)
{
  const std::string name = ident(n->child1), id_type = ident(n->child2);
  if (pts_find_in_scope(c.model.root, SE_COMMTYPE, name))
    report(MSG_ERROR, "COMALRDEC", name, n);
  if (!bridge_type_known(id_type, place_of(c, n)))
    report(MSG_ERROR, "IDCNOTDEC", id_type, n);
  SemEntry* e = pts_add_entry(c.model, c.model.root, SE_COMMTYPE, &name, origin_of(n));
  SemDescriptor* d = pts_attach_descriptor(c.model, e, SD_COMMTYPE);
  d->id_type = id_type;
  for (const SyntaxNode* p : list_items(n->child3)) {
    (void)p;
    if (d->multiplexing)
      report(MSG_ERROR, "PROPALDEC", "MULTIPLEXING", n);
    d->multiplexing = true;
  }
  if (d->multiplexing)
    declare(c, format("typedef %s dvl_tabid_%s[];", id_type, name), n);
}

void declare_channels(SemContext& c, const SyntaxNode* n)
{
  const std::string type = ident(n->child1);
  SemEntry* comm = pts_find_comm_type(c.model, type);
  if (!comm) {
    report(MSG_ERROR, "COMMNODEC", type, n);
    return;
  }
  for (const SyntaxNode* id : list_items(n->child2)) {
    const std::string name = ident(id);
    if (pts_find_in_scope(c.model.root, SE_CHANNEL, name)) {
      report(MSG_ERROR, "CHAALRDEC", name, id);
      return;
    }
    SemEntry* e = pts_add_entry(c.model, c.model.root, SE_CHANNEL, &name, origin_of(id));
    SemDescriptor* d = pts_attach_descriptor(c.model, e, SD_CHANNEL);
    d->commtype = comm;
    d->index = comm->descriptor->count++;
  }
}

// CALLBACK, PROCSEND and their VIRTUAL forms.
void declare_handler(SemContext& c, SyntaxNode* n)
{
  const bool callback = n->kind == SN_CALLBACK || n->kind == SN_VIRTUAL_CALLBACK;
  const bool is_virtual = n->kind == SN_VIRTUAL_CALLBACK || n->kind == SN_VIRTUAL_PROCSEND;
  const std::string msg_type = ident(n->child1->child1), msg_var = ident(n->child1->child2);
  const std::string comm_name = ident(n->child2->child1), id_var = ident(n->child2->child2);
  const SyntaxNode* index = n->child2->child3;
  const std::string name = format(callback ? "%s_ON_%s" : "%s_ON_%s_for_procsend", msg_type,
                                  comm_name);
  const int kind = callback ? SE_CALLBACK : SE_PROCSEND;
  if (pts_find_in_scope(c.model.root, kind, name)) {
    report(MSG_ERROR, callback ? "CBALRDEFI" : "PSALRDEFI", name, n);
    return;
  }
  SemEntry* e = pts_add_entry(c.model, c.model.root, kind, &name, origin_of(n));
  SemDescriptor* d = pts_attach_descriptor(c.model, e, callback ? SD_CALLBACK : SD_PROCSEND);
  d->is_virtual = is_virtual;
  d->message_variable = msg_var;
  d->connection_variable = id_var;
  if (index)
    d->count_variable = ident(index);
  SemEntry* comm = pts_find_comm_type(c.model, comm_name);
  if (!comm)
    report(MSG_ERROR, "COMMNODEC", comm_name, n);
  d->commtype = comm;
  if (comm)
    d->multiplexing = comm->descriptor->multiplexing;
  if (!is_virtual) {
    d->message_type = pts_find_message_type(c.model, msg_type);
    if (!d->message_type)
      report(MSG_ERROR, "UKNMSGTYP", msg_type, n);
  } else {
    std::string cls;
    if (!bridge_pointer_to_class(msg_type, &cls)) {
      report(MSG_ERROR, callback ? "CBNPTTYPE" : "PSNPTTYPE", msg_type, n);
    } else {
      if (!bridge_has_virtual(cls))
        report(MSG_ERROR, "CBWRNTYPE", cls, n);
      d->message_type = pts_find_in_scope(c.model.root, SE_OBJECT_TYPE, cls);
      if (!d->message_type)
        d->message_type = pts_add_entry(c.model, c.model.root, SE_OBJECT_TYPE, &cls, origin_of(n));
    }
  }
  if (callback && comm && (index != nullptr) != comm->descriptor->multiplexing)
    report(MSG_ERROR, "CBNOMATCH", "MULTIPLEXING", n);
  const std::string saved = c.context;
  c.context = name;
  if (index)
    declare(c, format("int %s;", ident(index)), n);
  const std::string id_type = comm ? comm->descriptor->id_type : "int";
  declare(c, format(index ? "%s %s[];" : "%s %s;", id_type, id_var), n);
  declare(c, format("%s %s;", msg_type, msg_var), n);
  const int saved_body = c.body_kind;
  c.body_kind = kind;
  c.instruction_seen = false;
  SemScope* body = pts_new_scope(c.model, d, c.model.root);
  analyse_statement_list(c, n->child3, body);
  c.body_kind = saved_body;
  c.context = saved;
}

void declare_proc(SemContext& c, SyntaxNode* n)
{
  const std::string name = ident(n->child1);
  if (pts_find_procedure(c.model, name)) {
    report(MSG_ERROR, "PROCALREX", name, n);
    return;
  }
  SemEntry* e = pts_add_entry(c.model, c.model.root, SE_PROC, &name, origin_of(n));
  SemDescriptor* d = pts_attach_descriptor(c.model, e, SD_PROC);
  d->parameters = pts_new_scope(c.model, nullptr, c.model.root);
  const std::string saved = c.context;
  c.context = name;
  pts_analyse_code(";", place_of(c, n));
  for (const SyntaxNode* el = n->child2; el; el = el->child2) {
    const SyntaxNode* p = el->child1;
    const std::string type = ident(p->child1), pname = ident(p->child2);
    declare(c, format("%s %s;", type, pname), p);
    std::string text;
    int cls = bridge_name_class(pname, place_of(c, p), &text);
    if (cls == TC_NONE) {
      report(MSG_ERROR, "UKNNATTYP", type, p);
      cls = TC_UNKNOWN;
      text = type;
    }
    SemEntry* pe = pts_add_entry(c.model, d->parameters, SE_PROC_PARAM, &pname, origin_of(p));
    SemDescriptor* pd = pts_attach_descriptor(c.model, pe, SD_PROC_PARAM);
    pd->type_class = cls;
    pd->type_text = text;
  }
  if (!n->child2) {
    SemEntry* pe = pts_add_entry(c.model, d->parameters, SE_PROC_PARAM, nullptr, origin_of(n));
    pts_attach_descriptor(c.model, pe, SD_PROC_PARAM)->type_class = TC_VOID;
  }
  const int saved_body = c.body_kind;
  c.body_kind = SE_PROC;
  c.instruction_seen = false;
  SemScope* body = pts_new_scope(c.model, d, c.model.root);
  analyse_statement_list(c, n->child3, body);
  bridge_end_level(1);
  c.body_kind = saved_body;
  c.context = saved;
}

void declare_instances(SemContext& c, const SyntaxNode* n)
{
  for (const SyntaxNode* id : list_items(n->child1)) {
    const std::string name = ident(id);
    if (pts_find_instance(c.model, name)) {
      report(MSG_ERROR, "ISTNALRDEC", name, id);
      return;
    }
    SemEntry* e = pts_add_entry(c.model, c.model.root, SE_DECLARE_INSTANCE, &name, origin_of(id));
    pts_attach_descriptor(c.model, e, SD_DECLARE_INSTANCE)->index = c.instance_index++;
  }
}

bool lists_instance(const SyntaxNode* names, const std::string& instance)
{
  for (const SyntaxNode* id : list_items(names))
    if (ident(id) == instance)
      return true;
  return false;
}

void analyse_declaration(SemContext& c, SyntaxNode* n);

void analyse_instance_block(SemContext& c, SyntaxNode* n)
{
  if (c.instance_depth > 0)
    report(MSG_INTERNAL, "ISTBADLVL", "", n);
  ++c.instance_depth;
  if (!c.options.instance) {
    pts_add_entry(c.model, c.model.root, SE_INSTANCE_DECL_BEGIN, nullptr, origin_of(n));
    for (const SyntaxNode* id : list_items(n->child1)) {
      const std::string name = ident(id);
      SemEntry* e = pts_add_entry(c.model, c.model.root, SE_BLOCK_INSTANCE, &name, origin_of(id));
      SemEntry* decl = pts_find_instance(c.model, name);
      if (!decl)
        report(MSG_ERROR, "UNDECISTN", name, id);
      pts_attach_descriptor(c.model, e, SD_BLOCK_INSTANCE)->declaration_entry = decl;
    }
  }
  if (!c.options.instance || lists_instance(n->child1, *c.options.instance))
    for (SyntaxNode* el = n->child2; el; el = el->child3)
      if (el->child1)
        analyse_declaration(c, el->child1);
  if (!c.options.instance)
    pts_add_entry(c.model, c.model.root, SE_INSTANCE_DECL_END, nullptr, origin_of(n));
  --c.instance_depth;
}

void analyse_declaration(SemContext& c, SyntaxNode* n)
{
  if (n->kind != SN_HASH_LINE && n->kind != SN_EMPTY && n->kind != SN_CATCH)
    flush_native(c);
  switch (n->kind) {
    case SN_HASH_LINE: add_native_line(c, c.model.root, n); break;
    case SN_AT_LINE: pts_add_entry(c.model, c.model.root, SE_AT_LINE, &n->text, origin_of(n)); break;
    case SN_INCLUDE: case SN_EMPTY: break;
    case SN_PROC: declare_proc(c, n); break;
    case SN_TRIGGER: declare_messages(c, n, true); break;
    case SN_MESSAGE: declare_messages(c, n, false); break;
    case SN_CHANNEL: declare_channels(c, n); break;
    case SN_COMMTYPE: declare_commtype(c, n); break;
    case SN_CALLBACK: case SN_VIRTUAL_CALLBACK: case SN_PROCSEND: case SN_VIRTUAL_PROCSEND:
      declare_handler(c, n);
      break;
    case SN_SHARE: {
      const std::string name = ident(n->child1);
      if (bridge_is_static_variable(name))
        pts_add_entry(c.model, c.model.root, SE_SHARE, &name, origin_of(n));
      else
        report(MSG_ERROR, "NOTSTATIC", name, n);
      break;
    }
    case SN_FORMAT: case SN_TIMER: case SN_CATCH:
      analyse_instruction(c, n, c.model.root, nullptr);
      break;
    default:
      report(MSG_INTERNAL, "STXNODNWT", std::to_string(n->kind), n);
  }
}

void analyse_scenario_items(SemContext& c, SyntaxNode* items, SemEntry* scenario);

// INITIALIZATION, TERMINATION and EXCEPTION.
void analyse_block(SemContext& c, SyntaxNode* n, SemEntry* scenario)
{
  SemScope* scope = scenario->descriptor->subscope;
  const int kind = n->kind == SN_INITIALIZATION ? SE_INITIALIZATION
                 : n->kind == SN_TERMINATION    ? SE_TERMINATION
                                                : SE_EXCEPTION;
  const int code = kind == SE_INITIALIZATION ? SD_INITIALIZATION
                 : kind == SE_TERMINATION    ? SD_TERMINATION
                                             : SD_EXCEPTION;
  for (SemEntry* e = scope->first; e; e = e->next)
    if (e->kind == kind) {
      report(MSG_ERROR, kind == SE_INITIALIZATION ? "TOOMCHINI"
                        : kind == SE_TERMINATION  ? "TOOMCHTER"
                                                  : "TOOMCHEXC",
             "", n);
      break;
    }
  c.instruction_seen = false;
  if (n->child1) {
    const std::string name = ident(n->child1);
    SemEntry* proc = pts_find_procedure(c.model, name);
    if (!proc)
      report(MSG_ERROR, "UNKCLPROC", name, n);
    SemEntry* e = pts_insert_before_scenarios(c.model, scope, kind, &name, origin_of(n));
    SemDescriptor* d = pts_attach_descriptor(c.model, e, code);
    d->proc = proc;
    d->block_line = n->line;
    if (proc) {
      mark_used(c, proc);
      check_proc_arguments(c, proc, n->child3, e, n);
    }
    return;
  }
  SemOrigin o = origin_of(n);
  o.line = (n->child3 ? n->child3->line : n->line) - 1;
  SemEntry* e = pts_insert_before_scenarios(c.model, scope, kind, nullptr, o);
  SemDescriptor* d = pts_attach_descriptor(c.model, e, code);
  d->block_line = o.line;
  pts_chain_entry(c.model, e);
  const std::string saved = c.context;
  c.context = scenario->descriptor->path +
              (kind == SE_INITIALIZATION ? "@init" : kind == SE_TERMINATION ? "@term" : "@excp");
  pts_analyse_code(";", place_of(c, n));
  const int saved_body = c.body_kind;
  c.body_kind = kind;
  analyse_statement_list(c, n->child2, pts_new_scope(c.model, d, scope));
  bridge_end_level(1);
  c.body_kind = saved_body;
  c.context = saved;
}

bool family_passes(const SemContext& c, const SemScope* families)
{
  auto listed = [&](const std::vector<std::string>& list) {
    for (SemEntry* f = families ? families->first : nullptr; f; f = f->next)
      for (const std::string& n : list)
        if (n == f->name)
          return true;
    return false;
  };
  if (!c.options.families.empty())
    return listed(c.options.families);
  if (!c.options.excluded_families.empty())
    return !listed(c.options.excluded_families);
  return true;
}

SemEntry* analyse_scenario(SemContext& c, SyntaxNode* n, SemScope* scope, SemEntry* parent)
{
  const std::string name = n->child1 ? n->child1->text : std::string();
  if (pts_find_in_scope(scope, SE_SCENARIO, name))
    report(MSG_ERROR, "SCENALREX", name, n);
  SemEntry* e = pts_add_entry(c.model, scope, SE_SCENARIO, &name, origin_of(n));
  SemDescriptor* d = pts_attach_descriptor(c.model, e, SD_SCENARIO);
  pts_chain_entry(c.model, e);
  d->file = n->file_name ? n->file_name : "";
  if (parent) {
    const std::string& pp = parent->descriptor->path;
    d->path = pp.empty() ? name : pp + "." + name;
    parent->descriptor->leaf = false;
  }
  SyntaxNode* body = n->child2;
  d->body_line = n->child1 ? n->child1->line : n->line;
  if (body->child1)
    d->loop_count = std::strtol(body->child1->text.c_str(), nullptr, 0);
  d->families = pts_new_scope(c.model, nullptr, scope);
  bool has_family_line = body->child2 && body->child2->kind == SN_FAMILY;
  if (has_family_line) {
    std::set<std::string> seen;
    for (const SyntaxNode* id : list_items(body->child2->child1)) {
      const std::string fname = ident(id);
      if (!seen.insert(fname).second) {
        report(MSG_WARNING, "FNAMNOTUS", fname, id);
        continue;
      }
      pts_add_entry(c.model, d->families, SE_FAMILY, &fname, origin_of(id));
    }
  }
  const bool family_ok = !has_family_line || family_passes(c, d->families);
  d->selected = family_ok && sem_path_selected(d->path, c.options.scenarios,
                                               c.options.excluded_scenarios);
  SemScope* content_scope = pts_new_scope(c.model, d, scope);
  SyntaxNode* content = body->child3;
  const bool items = content && content->kind == SN_SCENARIO_ITEM_ELEMENT;
  if (!(c.options.fast && !d->selected) && content) {
    const std::string saved = c.context;
    c.context = d->path;
    c.instruction_seen = false;
    if (items) {
      analyse_scenario_items(c, content, e);
    } else {
      pts_analyse_code(";", place_of(c, n));
      const int saved_body = c.body_kind;
      c.body_kind = SE_SCENARIO;
      analyse_statement_list(c, content, content_scope);
      c.body_kind = saved_body;
    }
    bridge_end_level(1);
    c.context = saved;
  }
  if (items && d->selected) {
    bool any = false;
    for (SemEntry* s = content_scope->first; s; s = s->next)
      any = any || (s->kind == SE_SCENARIO && s->descriptor->selected);
    d->selected = any;
  }
  return e;
}

void analyse_scenario_items(SemContext& c, SyntaxNode* items, SemEntry* scenario)
{
  for (SyntaxNode* el = items; el; el = el->child2) {
    SyntaxNode* item = el->child1;
    if (!item)
      continue;
    if (item->kind == SN_SCENARIO)
      analyse_scenario(c, item, scenario->descriptor->subscope, scenario);
    else if (item->kind == SN_INITIALIZATION || item->kind == SN_TERMINATION ||
             item->kind == SN_EXCEPTION)
      analyse_block(c, item, scenario);
  }
}

// Whether a body (its nested blocks and the procedures it calls) holds an entry of `kind`.
bool body_holds(const SemScope* scope, int kind, std::set<const SemScope*>& seen)
{
  if (!scope || !seen.insert(scope).second)
    return false;
  for (const SemEntry* e = scope->first; e; e = e->next) {
    if (e->kind == kind)
      return true;
    const SemDescriptor* d = e->descriptor;
    if (!d)
      continue;
    if (body_holds(d->subscope, kind, seen) || body_holds(d->else_scope, kind, seen))
      return true;
    if (e->kind == SE_CALL && d->proc && body_holds(d->proc->descriptor->subscope, kind, seen))
      return true;
  }
  return false;
}

}  // namespace

bool sem_path_selected(const std::string& path, const std::vector<std::string>& scenarios,
                       const std::vector<std::string>& excluded)
{
  if (path.empty())
    return true;
  auto on_path = [](const std::string& shorter, const std::string& longer) {
    return longer.compare(0, shorter.size(), shorter) == 0 &&
           (longer.size() == shorter.size() || longer[shorter.size()] == '.');
  };
  if (!scenarios.empty()) {
    for (const std::string& s : scenarios)
      if (s.size() <= path.size() ? on_path(s, path) : on_path(path, s))
        return true;
    return false;
  }
  for (const std::string& s : excluded)
    if (on_path(s, path))
      return false;
  return true;
}

void pts_analyse_script(SyntaxNode* root, const ScriptFileList& files, const SemOptions& options,
                        SemModel& model, SemResult& result)
{
  (void)files;
  model = SemModel();
  result = SemResult();
  if (!root || root->kind != SN_SCRIPT) {
    report(MSG_INTERNAL, "STXNODNWT", std::to_string(root ? root->kind : -1), root);
    return;
  }
  SemContext c(model, options);
  predefine(c);
  model.root = pts_new_scope(model, nullptr, nullptr);
  SyntaxNode* h = root->child1;
  const std::string field1 = header_field(h ? h->child1 : nullptr);
  SemEntry* header = pts_add_entry(model, model.root, SE_HEADER, &field1, origin_of(h ? h : root));
  SemDescriptor* hd = pts_attach_descriptor(model, header, SD_HEADER);
  hd->field2 = header_field(h ? h->child2 : nullptr);
  hd->field3 = header_field(h ? h->child3 : nullptr);
  if (options.usage_flags == PTS_USES_TRIGGER) {
    const std::string name = "dvl_socket";
    c.trigger_comm = pts_add_entry(model, model.root, SE_COMMTYPE, &name, origin_of(root));
    SemDescriptor* d = pts_attach_descriptor(model, c.trigger_comm, SD_COMMTYPE);
    d->id_type = "int";
    d->multiplexing = true;
  }
  // The instance plan.
  int declared = 0;
  for (const SyntaxNode* el = root->child2; el; el = el->child3)
    if (el->child2 && el->child2->kind == SN_DECLARE_INSTANCE)
      for (const SyntaxNode* id : list_items(el->child2->child1)) {
        ++declared;
        if (options.instance && ident(id) == *options.instance && c.instance_number == 0)
          c.instance_number = declared;
      }
  if (options.instance) {
    c.instance_mode = c.instance_number ? 1 : 3;
    if (c.instance_mode == 3)
      dvs_report(MSG_INFO, "ISTNOPLAN", *options.instance, "");
  } else {
    c.instance_mode = declared ? 2 : 0;
  }
  for (SyntaxNode* el = root->child2; el; el = el->child3) {
    if (el->child1)
      analyse_declaration(c, el->child1);
    if (el->child2) {
      flush_native(c);
      if (el->child2->kind == SN_DECLARE_INSTANCE)
        declare_instances(c, el->child2);
      else
        analyse_instance_block(c, el->child2);
    }
  }
  flush_native(c);
  // The anonymous root scenario.
  if (root->child3 && root->child3->child1) {
    SemEntry* top = analyse_scenario(c, root->child3->child1, model.root, nullptr);
    if (!top->descriptor->selected)
      dvs_report(MSG_ERROR, "NOSCENGEN", "", "");
  }
  // End checks.
  bool any_wait = false;
  for (SemEntry* e = model.root->first; e; e = e->next)
    any_wait = any_wait || e->kind == SE_WAIT_CONDITION;
  for (SemEntry* e = model.root->first; e; e = e->next) {
    if (e->kind == SE_PROC && !e->descriptor->used)
      err_display_positioned_dvs(MSG_INFO, "NOPROCCAL", e->name, e->file_name, e->line);
    if (e->kind == SE_CALLBACK && e->descriptor->subscope && e->descriptor->commtype != c.trigger_comm) {
      std::set<const SemScope*> seen;
      if (!body_holds(e->descriptor->subscope, SE_MESSAGE_DATE, seen))
        err_display_positioned_dvs(MSG_ERROR, "NOMSGDCAL", e->name, e->file_name, e->line);
      seen.clear();
      if (!body_holds(e->descriptor->subscope, SE_NO_MESSAGE, seen))
        err_display_positioned_dvs(MSG_ERROR, "NONMSGCAL", e->name, e->file_name, e->line);
    }
  }
  if (any_wait && c.def_messages == 1)
    dvs_report(MSG_INFO, "NODEFMESS", " ", "");
  if (c.ignored_trace_on)
    dvs_report(MSG_INFO, "IGNEDTRON", " ", "");
  if (c.ignored_trace_off)
    dvs_report(MSG_INFO, "IGNEDTROF", " ", "");
  if (c.ignored_flush)
    dvs_report(MSG_INFO, "IGNEDFTRC", " ", "");
  result.instance_mode = c.instance_mode;
  result.instance_number = c.instance_number;
  result.timers = c.timers;
}

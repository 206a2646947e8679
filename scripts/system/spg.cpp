// The scenario-tree writer: collects the scenarios, procedures, calls,
// blocks and rendezvous of the model, works out which instances take part
// in each rendezvous, and writes the groups the studio reads.
#include "scripts/system/spg.h"

#include "scripts/system/messages.h"

#include <QSaveFile>

#include <algorithm>
#include <deque>
#include <list>
#include <map>
#include <set>
#include <memory>
#include <vector>

namespace {

using Members = std::deque<const SemEntry*>;

struct ProcRecord;

struct CallRecord {
  const SemEntry* entry;
  ProcRecord* target = nullptr;
  Members members;
};

struct ProcRecord {
  const SemEntry* entry;
  std::deque<CallRecord> callers;  // most recent first
  Members members;
};

struct BlockRecord {
  const SemEntry* entry;
  ProcRecord* proc;
};

struct RdvRecord {
  const SemEntry* entry;
  ProcRecord* proc = nullptr;
  const SemEntry* scenario = nullptr;
  Members members;
  bool has_members = false;
};

struct Collection {
  std::vector<const SemEntry*> scenarios, instances;
  std::list<ProcRecord> procs;
  std::list<CallRecord> calls;
  std::vector<BlockRecord> blocks[3];  // TERMINATION, INITIALIZATION, EXCEPTION
  std::list<RdvRecord> rdvs;
  std::set<const ProcRecord*> used_procs;  // named by a call or a block
};

const SemScope* body(const SemEntry* e) { return e->descriptor ? e->descriptor->subscope : nullptr; }

int block_index(int kind)
{
  return kind == SE_TERMINATION ? 0 : kind == SE_INITIALIZATION ? 1 : 2;
}

void collect(Collection& c, const SemScope* scope)
{
  for (const SemEntry* e = scope ? scope->first : nullptr; e; e = e->next) {
    switch (e->kind) {
      case SE_SCENARIO: c.scenarios.push_back(e); collect(c, body(e)); break;
      case SE_PROC: c.procs.push_back(ProcRecord{e, {}, {}}); collect(c, body(e)); break;
      case SE_CALL: c.calls.push_back(CallRecord{e, nullptr, {}}); break;
      case SE_WHEN_BRANCH: collect(c, body(e)); break;
      case SE_INITIALIZATION: case SE_TERMINATION: case SE_EXCEPTION: {
        ProcRecord* proc = nullptr;
        if (e->has_name)
          for (ProcRecord& p : c.procs)
            if (p.entry->name == e->name) {
              proc = &p;
              break;
            }
        c.blocks[block_index(e->kind)].push_back({e, proc});
        collect(c, body(e));
        break;
      }
      case SE_RENDEZVOUS: c.rdvs.push_back(RdvRecord{e, nullptr, nullptr, {}, false}); break;
      case SE_DECLARE_INSTANCE: c.instances.push_back(e); collect(c, body(e)); break;
      default: break;
    }
  }
}

bool is_end_marker(int kind)
{
  return kind == SE_INSTANCE_DECL_END || kind == SE_NATIVE_SECTION_END ||
         kind == SE_INSTR_SECTION_END;
}

void dedupe(Members& m)
{
  Members out;
  for (const SemEntry* e : m)
    if (std::none_of(out.begin(), out.end(), [&](const SemEntry* o) { return o->name == e->name; }))
      out.push_back(e);
  m = out;
}

// The instances named in the header of the INSTANCE block around `e`, in order.
Members block_instances(const SemEntry* e)
{
  Members result;
  for (const SemEntry* p = e->previous; p; p = p->previous) {
    if (is_end_marker(p->kind))
      break;
    if (p->kind == SE_BLOCK_INSTANCE)
      result.push_front(p);
    else if (!result.empty())
      break;
  }
  dedupe(result);
  return result;
}

Members block_or_all(const SemEntry* e, const Collection& c)
{
  Members m = block_instances(e);
  if (m.empty())
    m.assign(c.instances.begin(), c.instances.end());
  return m;
}

// The members of `a` whose name a member of `b` has, for each member of b in turn.
Members intersect(const Members& a, const Members& b)
{
  Members out;
  for (const SemEntry* y : b)
    for (const SemEntry* x : a)
      if (x->name == y->name)
        out.push_front(x);
  return out;
}

Members reversed(const Members& m) { return Members(m.rbegin(), m.rend()); }

void unite(const Members& n, Members& u)
{
  if (u.empty()) {
    u = n;
  } else {
    const Members common = intersect(n, reversed(u));
    u.insert(u.end(), n.begin(), n.end());
    Members kept;
    for (const SemEntry* e : u)
      if (std::none_of(common.begin(), common.end(),
                       [&](const SemEntry* x) { return x->name == e->name; }))
        kept.push_back(e);
    kept.insert(kept.end(), common.begin(), common.end());
    u = kept;
  }
  dedupe(u);
}

void work_out_members(Collection& c)
{
  // Where each body is: the procedure, scenario or unnamed block that owns it.
  std::map<std::string, ProcRecord*> procs_by_name;
  std::map<const SemScope*, ProcRecord*> proc_bodies;
  for (ProcRecord& p : c.procs) {
    procs_by_name.emplace(p.entry->name, &p);
    proc_bodies[body(p.entry)] = &p;
  }
  std::map<const SemScope*, const SemEntry*> scenario_bodies;
  for (const SemEntry* sc : c.scenarios)
    scenario_bodies[body(sc)] = sc;
  std::set<const SemScope*> block_bodies;
  std::set<const ProcRecord*> used;
  for (const auto& list : c.blocks)
    for (const BlockRecord& b : list) {
      if (!b.entry->has_name)
        block_bodies.insert(body(b.entry));
      if (b.proc)
        used.insert(b.proc);
    }
  for (CallRecord& call : c.calls) {
    const auto it = procs_by_name.find(call.entry->name);
    if (it != procs_by_name.end()) {
      call.target = it->second;
      used.insert(it->second);
    }
  }
  c.used_procs = used;
  for (ProcRecord& p : c.procs)
    p.members = block_or_all(p.entry, c);
  // A rendezvous or a call directly in a procedure meets the procedure's
  // instances; directly in a scenario or an unnamed block, its section's.
  for (RdvRecord& r : c.rdvs) {
    const auto proc = proc_bodies.find(r.entry->scope);
    const auto scenario = scenario_bodies.find(r.entry->scope);
    if (proc != proc_bodies.end()) {
      r.proc = proc->second;
      if (used.count(r.proc))
        r.members = intersect(r.proc->members, block_or_all(r.entry, c));
    } else if (scenario != scenario_bodies.end()) {
      r.members = block_instances(r.entry);
      r.scenario = scenario->second;
    } else if (block_bodies.count(r.entry->scope)) {
      r.members = block_instances(r.entry);
    }
  }
  for (CallRecord& call : c.calls) {
    const auto proc = proc_bodies.find(call.entry->scope);
    if (proc != proc_bodies.end())
      call.members = intersect(proc->second->members, block_or_all(call.entry, c));
    else if (scenario_bodies.count(call.entry->scope) || block_bodies.count(call.entry->scope))
      call.members = block_instances(call.entry);
  }
  // What is left takes every declared instance.
  const Members all(c.instances.begin(), c.instances.end());
  for (RdvRecord& r : c.rdvs)
    if (r.members.empty())
      r.members = all;
  for (CallRecord& call : c.calls)
    if (call.members.empty())
      call.members = all;
  // Callers of each procedure, most recent first.
  for (const CallRecord& call : c.calls)
    if (call.target)
      call.target->callers.push_front(call);
  // A rendezvous in a procedure meets the instances of its callers.
  for (RdvRecord& r : c.rdvs) {
    if (!r.proc || r.proc->callers.empty())
      continue;
    Members u;
    for (const CallRecord& caller : r.proc->callers)
      unite(intersect(caller.members, reversed(r.members)), u);
    r.members = u;
  }
}

void collect_families(const SemScope* scope, Members& families)
{
  for (const SemEntry* e = scope ? scope->first : nullptr; e; e = e->next) {
    if (e->kind == SE_SCENARIO) {
      for (const SemEntry* f = e->descriptor->families ? e->descriptor->families->first : nullptr;
           f; f = f->next)
        families.push_back(f);
      collect_families(body(e), families);
    } else if (e->kind == SE_WHEN_BRANCH) {
      collect_families(body(e), families);
    }
  }
}

// A text inside double quotes; the quote, "&" and control bytes are written
// "&#HH;" as the resource-file reader expects them.
std::string quoted(const std::string& text)
{
  static const char hex[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (const unsigned char c : text) {
    if (c < 0x20 || c == '"' || c == '&')
      out += std::string("&#") + hex[c >> 4] + hex[c & 15] + ";";
    else
      out += char(c);
  }
  return out + "\"";
}

std::string quoted_list(const std::vector<std::string>& items, const char* separator)
{
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i)
    out += quoted(items[i]) + (i + 1 < items.size() ? separator : "");
  return out;
}

std::vector<std::string> names(const Members& m)
{
  std::vector<std::string> out;
  for (const SemEntry* e : m)
    out.push_back(e->name);
  return out;
}

void tree_lines(std::string& out, const SemEntry* first, int depth)
{
  for (const SemEntry* e = first; e && e->kind == SE_SCENARIO; e = e->next) {
    out += std::string(std::size_t(depth), '\t');
    out += e->previous && e->previous->kind == SE_SCENARIO ? "  ," : "   ";
    out += quoted(e->name) + "\n";
    const SemEntry* child = body(e) ? body(e)->first : nullptr;
    while (child && child->kind != SE_SCENARIO)
      child = child->next;
    if (child) {
      out += std::string(std::size_t(depth + 1), '\t') + ",(\n";
      tree_lines(out, child, depth + 1);
      out += std::string(std::size_t(depth + 1), '\t') + ")\n";
    }
  }
}

}  // namespace

std::string spg_text(const std::string& spg_name, const ScriptFileList& files, const SemModel& model)
{
  Collection c;
  collect(c, model.root);
  work_out_members(c);
  Members families;
  collect_families(model.root, families);
  dedupe(families);

  const std::string stem = spg_name.size() >= 4 ? spg_name.substr(0, spg_name.size() - 4) : "";
  std::string out = "SPG_FILE = {\n\n";
  out += "\tSPG_FILE_NAME = " + quoted(stem + ".spg") + ";\n\n";
  out += "\tPTS_FILE_NAME = " + quoted(stem + ".pts") + ";\n\n";
  std::vector<std::string> included;
  for (auto it = files.begin(); it != files.end() && std::next(it) != files.end(); ++it)
    included.push_back(it->name);
  out += "\tHTS_FILE_LIST = (" + quoted_list(included, ", ") + ");\n\n";
  out += "\tINSTANCE_LIST = (" + quoted_list(names(Members(c.instances.begin(), c.instances.end())), ", ") +
         ");\n\n";
  out += "\tFAMILY_LIST   = (" + quoted_list(names(families), ",") + ");\n\n";
  out += "\tSCENARIO_TREE = (\n";
  if (c.scenarios.size() >= 2)
    tree_lines(out, c.scenarios[1], 1);
  out += "\t);\n\n";
  out += "\tSCENARII_LIST = {\n";
  for (std::size_t i = 1; i < c.scenarios.size(); ++i) {
    const SemEntry* s = c.scenarios[i];
    Members own;
    for (const SemEntry* f = s->descriptor->families ? s->descriptor->families->first : nullptr; f;
         f = f->next)
      own.push_back(f);
    out += "\t\t SCENARIO  {\n";
    out += "\t\t\tNAME        = " + quoted(s->descriptor->path) + ";\n";
    out += "\t\t\tFILE        = " + quoted(s->file_name) + ";\n";
    out += "\t\t\tLINE        = \"" + std::to_string(s->line) + "\";\n";
    out += "\t\t\tFAMILY_LIST = (" + quoted_list(names(own), ",") + ");\n\t\t    };\n\n";
  }
  out += "\t};\n\n";
  out += "\tRDV_LIST = {\n";
  for (const RdvRecord& r : c.rdvs) {
    out += "\n\t\tRDV {\n";
    if (r.scenario)
      out += "\t\t\tSCENARIO     = " + quoted(r.scenario->descriptor->path) + ";\n";
    else if (r.proc)
      out += "\t\t\tPROC         = " + quoted(r.proc->entry->name) + ";\n";
    out += "\t\t\tRDV_NAME     = " + quoted(r.entry->name) + ";\n";
    out += "\t\t\tFROM_FILE    = {\n";
    if (r.entry->file_name && *r.entry->file_name)
      out += "\t\t\t\tNAME = " + quoted(r.entry->file_name) + ";\n";
    if (r.entry->line != 0)
      out += "\t\t\t\tLINE = \"" + std::to_string(r.entry->line) + "\";\n";
    out += "\t\t\t};\n";
    out += "\t\t\tMEMBERS_LIST = (";
    if (!r.proc || c.used_procs.count(r.proc))
      out += quoted_list(names(r.members), ", ");
    out += ");\n\t\t};\n";
  }
  out += "\t};\n";
  out += "};\n";
  return out;
}

void spg_write(const std::string& spg_name, const ScriptFileList& files, const SemModel& model)
{
  const std::string text = spg_text(spg_name, files, model);
  const std::string target = path_base_name(spg_name);
  QSaveFile file(QString::fromLocal8Bit(target.c_str()));
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.commit())
    dvs_report(MSG_FATAL, "FICERROPN", target, "");
}

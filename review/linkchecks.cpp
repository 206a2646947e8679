// The checks that need the whole application: identifiers too similar to
// one another, recursion through the call tree, and functions never called.
#include "review/linkmodel.h"

#include "review/rules.h"

namespace {

void ident_table_add(const std::string& key, int table, NameEntry* name, int rule, XobNode* node) {
  auto& entries = link_model().ident_tables[table];
  auto [it, created] = entries.try_emplace(key);
  LinkModel::IdentKey& entry = it->second;
  if (created) {
    entry.first = name;
    entry.nodes.push_back(node);
    return;
  }
  if (entry.first == name) return;
  XobNode* head = entry.nodes.back();
  finding_record_pair(rule, node_position(node), node_position(head), node_name(head), name);
  entry.nodes.push_back(node);
}

// The call path of the walk, the walked function on top.
std::vector<XobNode*>& call_path() {
  static std::vector<XobNode*> path;
  return path;
}

// A call of `f` met while walking: its depth.
int call_depth(XobNode* f) {
  auto& path = call_path();
  if (f->on_path) {
    if (!f->recursive) {
      f->recursive = true;
      if (!path.empty() && path.back() == f) {
        finding_record(RULE_DIRECT_RECURSION, f->position, nullptr, f->name);
      } else {
        // Every function of the cycle, from the caller down to f, is recursive
        // when calling the one walked just before it (f for the caller).
        XobNode* callee = f;
        std::size_t i = path.size();
        while (i-- > 0) {
          XobNode* entry = path[i];
          if (entry->recursive) {
            finding_record_pair(RULE_RECURSION, entry->position, nullptr, entry->name, callee->name);
            break;
          }
          entry->recursive = true;
          finding_record_pair(RULE_RECURSION, entry->position, nullptr, entry->name, callee->name);
          callee = entry;
        }
        if (i > 0)
          for (std::size_t k = i; k < path.size(); ++k) path[k]->called = true;
      }
    }
    return 0;
  }
  if (f->explored) return f->depth;
  const bool caller_recursive = !path.empty() && path.back()->recursive;
  f->on_path = true;
  path.push_back(f);
  f->depth = calltree_walk(f->body);
  path.pop_back();
  f->on_path = false;
  if (!path.empty() && path.back()->recursive == caller_recursive) {
    f->called = true;
    f->explored = true;
  }
  return f->depth;
}

}  // namespace

void ident_check_name(NameEntry* name, XobNode* node) {
  if (!name || !node) return;
  const std::string& text = name->text;
  const int length = rule_link_name_length();
  ident_table_add(length >= 0 && text.size() >= std::size_t(length) ? text.substr(0, std::size_t(length)) : text,
                  0, name, RULE_IDENT_LENGTH, node);
  const auto& table = rule_confusion_table();
  std::string confused = text;
  for (char& c : confused) c = char(table[static_cast<unsigned char>(c)]);
  ident_table_add(confused, 1, name, RULE_IDENT_CONFUSED, node);
  std::string single;
  for (char c : text)
    if (single.empty() || single.back() != c) single += c;
  ident_table_add(single, 2, name, RULE_IDENT_REPEATED, node);
}

int calltree_walk(XobNode* list) {
  int r = 0;
  for (XobNode* n = list; n; n = n->sibling) {
    if (n->kind == NodeKind::a_source) {
      calltree_walk(n->body);
    } else if (n->kind == NodeKind::a_function) {
      n->on_path = true;
      call_path().push_back(n);
      const int depth = calltree_walk(n->body);
      call_path().pop_back();
      n->on_path = false;
      n->depth = depth;
    } else if (n->kind == NodeKind::a_reference && n->object &&
               n->object->kind == NodeKind::a_function) {
      const int depth = call_depth(n->object);
      if (depth + 1 > r) r = depth + 1;
    }
  }
  return r;
}

void tree_visit(XobNode* list, int (*callback)(XobNode*)) {
  for (XobNode* n = list; n; n = n->sibling) {
    if (callback(n) == 0) continue;
    if (n->kind == NodeKind::a_function) {
      n->on_path = true;
      tree_visit(n->body, callback);
      n->on_path = false;
    } else if (n->kind == NodeKind::a_source) {
      tree_visit(n->body, callback);
    }
  }
}

int check_not_called(XobNode* node) {
  // A function named by any reference (a call on a cycle, its address taken
  // by an initialiser) is referenced, and so is the program's entry point.
  if (node->kind == NodeKind::a_function && !node->called && !node->referenced && name_text(node->name) != "main")
    finding_record(RULE_NEVER_CALLED, node->position, nullptr, node->name);
  return 1;
}

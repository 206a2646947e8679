// Value trees of initial values and bounds: building, copying, printing.
#include "analysis/cxx/cvalue.h"

namespace {

CValueNode* new_leaf(const char* text)
{
  return new CValueNode{0, text, nullptr, 0, nullptr};
}

void append_text(const CValueNode* tree, std::string& out)
{
  if (!tree)
    return;
  if (tree->kind == 0) {
    if (tree->text)
      out += tree->text;
    return;
  }
  out += '{';
  append_text(tree->first, out);
  for (const CValueCell* c = tree->rest; c; c = c->next) {
    out += ", ";
    append_text(c->value, out);
  }
  out += '}';
}

}  // namespace

CValueNode* cval_new(int list, const char* text)
{
  if (!list)
    return new_leaf(text);
  return new CValueNode{1, nullptr, new_leaf(text), 1, nullptr};
}

CValueNode* cval_append(CValueNode* tree, CValueNode* value)
{
  if (!tree)
    return value;
  if (tree->kind == 0) {
    CValueNode* list = cval_new(1, tree->text);
    cval_free(&tree);
    tree = list;
  }
  if (!value)
    return tree;
  tree->count++;
  CValueCell** link = &tree->rest;
  while (*link)
    link = &(*link)->next;
  *link = new CValueCell{value, 0, nullptr};
  return tree;
}

int cval_free(CValueNode** tree)
{
  if (!tree)
    return 1;
  if (!*tree)
    return 0;
  CValueNode* node = *tree;
  if (node->kind != 0) {
    cval_free(&node->first);
    for (CValueCell* c = node->rest; c;) {
      CValueCell* next = c->next;
      cval_free(&c->value);
      delete c;
      c = next;
    }
  }
  delete node;
  *tree = nullptr;
  return 1;
}

int cval_to_text(const CValueNode* tree, std::string& out)
{
  out.clear();
  append_text(tree, out);
  return 1;
}

CValueNode* cval_clone(const CValueNode* tree)
{
  if (!tree)
    return nullptr;
  if (tree->kind == 0)
    return new_leaf(tree->text);
  auto* copy = new CValueNode{1, nullptr, cval_clone(tree->first), tree->count, nullptr};
  CValueCell** link = &copy->rest;
  for (const CValueCell* c = tree->rest; c; c = c->next) {
    *link = new CValueCell{cval_clone(c->value), c->reserved, nullptr};
    link = &(*link)->next;
  }
  return copy;
}

// Value trees: an initial value or an array size as the analyser keeps it,
// one text or a brace list of values.
#pragma once

#include <string>

struct CValueCell;

// A leaf (kind 0, one text) or a brace list (kind 1, count elements).
struct CValueNode {
  int kind;             // 0 leaf, 1 brace list
  const char* text;     // leaf: the value text (not copied; callers pass interned texts)
  CValueNode* first;    // list: the first element
  int count;            // list: number of elements, at least 1
  CValueCell* rest;     // list: the second and later elements
};

// One further element of a list.
struct CValueCell {
  CValueNode* value;
  int reserved;         // always 0, copied unchanged
  CValueCell* next;
};

// list == 0: a leaf holding `text`; else a one-element list of such a leaf.
CValueNode* cval_new(int list, const char* text);
// Appends `value` to `tree` and returns the tree (see the rules in cvalue.cpp).
CValueNode* cval_append(CValueNode* tree, CValueNode* value);
// Frees the whole tree and nulls the pointer; 0 when it held no tree, else 1.
int cval_free(CValueNode** tree);
// Writes the text form ("{1, {2, 3}}") into `out`; returns 1.
int cval_to_text(const CValueNode* tree, std::string& out);
// Deep copy sharing the leaf texts; null for null.
CValueNode* cval_clone(const CValueNode* tree);

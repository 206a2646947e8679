// Expansion of test classes: members a derived TEST CLASS inherits are
// copied into it, with the base's parameters replaced by the arguments the
// derived class gives, and the generation walk's substitution helpers.
#pragma once

#include <string_view>

#include "scripts/object/form.h"

// One parameter replacement: the formal text, the actual text and the count
// of the blocks that switch it off (0: active).
struct SubstPair {
  FiText formal = nullptr;
  FiText actual = nullptr;
  int blocked = 0;
  SubstPair* next = nullptr;
};

// One pair switched off by a node's own parameter.
struct SubstBlock {
  SubstPair* pair = nullptr;
  SubstBlock* next = nullptr;
};

// Expands `node` and, depth first, all its descendants; 0 or -1.
int exp_expand(FiNode* node);
// Copies the members of `base` that `derived` does not define into `derived`.
int exp_inherit_members(FiNode* derived, FiNode* base);
// Copies `source` and its descendants as the last child of `parent`; the copy or null.
FiNode* exp_copy_subtree(FiNode* parent, FiNode* source);
// Copies one node with its record as the last child of `parent`; the copy or null.
FiNode* exp_copy_node(FiNode* parent, FiNode* source);
// A new reference list of the same names and (copied) argument lists, unresolved.
FiNameRef* exp_copy_name_refs(const FiNameRef* list);
// Appends the pairs of every component of a reference list; the list.
SubstPair* exp_build_substitution(const FiNameRef* base_refs, SubstPair* list);
// Appends one pair per bound argument; the list.
SubstPair* exp_subst_pairs(const FiWord* arguments, SubstPair* list);
// Releases a pair list.
void exp_free_pairs(SubstPair* list);
// Applies the pairs to the texts of `node` and its descendants; 0 or -1.
int exp_substitute_tree(FiNode* node, SubstPair* pairs);
// Switches off the pairs whose formal is one of `parameters`; the blocks made.
SubstBlock* exp_block_pairs(const FiWord* parameters, SubstPair* pairs);
// Switches the blocked pairs on again and releases the blocks.
void exp_unblock_pairs(SubstBlock* blocks);
// Applies the pairs to every argument text of a reference list; 0 or -1.
int exp_substitute_refs(FiNameRef* list, SubstPair* pairs);
// Applies the pairs to each text of a word list; 0 or -1.
int exp_substitute_words(FiWord* list, SubstPair* pairs);
// `text` with every active pair applied in list order (pooled).
FiText exp_substitute_text(FiText text, const SubstPair* pairs);
// `text` with every whole-word `formal` outside strings, characters and
// comments replaced by `actual` (pooled; `text` itself when nothing changed).
FiText exp_replace_word(FiText text, FiText formal, FiText actual);

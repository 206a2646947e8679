// Component masks of arrays: the text that tells which elements of an
// array a statement covers, read, subtracted ("!") and written back.
//
// A mask is ":" value (a leaf: 0 nothing, 1 everything, n >= 2 the n-th
// registered mask of the element type) or one list per index level,
// "(" group {"," group} ")", a group being intervals joined by "|" and
// the sub-mask they share; an interval is "k", "low.high" or "o" (others:
// every index no other interval of the list names). (1.5|7:1,o:0) covers
// elements 1 to 5 and 7; (o(o:1)) a whole two-dimensional array.
#pragma once

#include <functional>
#include <string>
#include <vector>

// The remainder of one leaf value minus another (for element types with
// masks of their own); null: elements are scalars (0 or 1 only).
using MaskLeafSubtract = std::function<int(int a, int b)>;
// Registers a partial mask text and gives its number (2 or more).
using MaskRegister = std::function<int(const std::string& text)>;

// Evaluates masks joined by "!" (the first minus each of the others):
// 0 when nothing remains, 1 when everything does, else the number that
// `register_mask` gave the remainder, whose text then replaces `text`.
// A malformed text is -1 with `error` set.
int mask_subtract_text(std::string& text, const MaskRegister& register_mask, std::string& error,
                       const MaskLeafSubtract& leaf = nullptr);
// An Ada condition that holds for the index tuples a mask covers (leaf
// values other than 0 count as covered), over the index names given one a
// level; "" after a malformed text.
std::string mask_condition(const std::string& text, const std::vector<std::string>& indices);
// The mask of the elements one designator's index lists name: "(3(1.2:1))"
// for (3, 1..2); false when an index is not a whole number or a range of two.
bool mask_of_indices(const std::vector<std::string>& indices, std::string& mask);
// The full mask of an array of `dimensions` indices: (o(o:1)) for two.
std::string mask_full_array(int dimensions);

// The Ada source image of front-end trees.
#pragma once

#include "analysis/ada/node.h"

#include <functional>
#include <string>
#include <vector>

// Receives the image piece by piece: line flags (bit 0 begin a new line
// before the text, bit 1 end the line after it, bit 2 a keyword between two
// parts of one construct), an indentation change (negative: applied before
// the text, positive: after it) and the text.
using FeImageCallback = std::function<void(int flags, int indent, const char* text)>;

// Writes the image of a node in a mode (0 as written, 1 slices as their
// prefix, 2 declarations in full, 3 qualified names, 4 compact labels, 5 the
// value of `entity`, 6 mode 2 qualified, 7 constraint values, 8 references
// by their own names). `init_value` stands for the script's INIT node;
// `prefix` (or null) is written with a "." before every Dravo_Default.
void fe_emit_image(fe_node* node, const FeImageCallback& callback, fe_node* init_value, int mode, fe_node* entity,
                   const char* prefix);
// The image on one line.
std::string fe_image_text(fe_node* node, int mode, fe_node* entity = nullptr, const char* prefix = nullptr);
// A pragma of the context clause, written after the with and use clauses of
// the next unit whose context clause is written.
void fe_image_context_pragma(fe_node* pragma);
// True when the last image met a value it could not write (an error was reported).
bool fe_image_failed();
// The types whose Dravo_Default value an image used, in the order met.
bool fe_needs_default(fe_node* type);
const std::vector<fe_node*>& fe_default_types();

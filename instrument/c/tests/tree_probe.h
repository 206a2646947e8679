// Helpers of the tests: parse a file with an optional definition file, dump
// a tree, and check that every leaf stands where its text is in the input.
#pragma once

#include <string>
#include <vector>

struct CNode;

// Sets up the run-wide state a parse needs (messages, interned texts, pragma lists).
void probe_init();
// Parses the definition file (when given) then the source; returns the source's result.
int probe_parse(const char* def_file, const char* source, CNode** tree);
// One line per node: depth, kind, start and end positions, text.
std::string probe_dump(const CNode* root);
// The leaves whose text is not found at their position in the input; empty when all are.
std::vector<std::string> probe_misplaced_leaves(const CNode* root, const std::string& input_path);

// Helpers of the tests: parse a file with an optional definition file, dump
// a tree, and check that every leaf stands where its text is in the input.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct CNode;
struct counted_list;

// Sets up the run-wide state a parse needs (messages, interned texts, pragma lists).
void probe_init();
// Parses the definition file (when given) then the source; returns the source's result.
int probe_parse(const char* def_file, const char* source, CNode** tree, counted_list* noinspect_dirs = nullptr);
// One line per node: depth, kind, start and end positions, text.
std::string probe_dump(const CNode* root);
// The leaves whose text is not found at their position in the input; empty when all are.
std::vector<std::string> probe_misplaced_leaves(const CNode* root, const std::string& input_path);
// A compact rendering of a subtree: KIND, KIND:text, KIND(children,...).
std::string probe_sexpr(const CNode* node);
// Starts afresh (interned texts, pragma lists) and parses `source` after `definitions`,
// both written to files in a scratch folder; the tree goes to *tree.
int probe_parse_text(const std::string& definitions, const std::string& source, CNode** tree,
                     counted_list* noinspect_dirs = nullptr, const std::function<void()>& before = {});
// The path of the source file that probe_parse_text wrote last.
std::string probe_source_path();

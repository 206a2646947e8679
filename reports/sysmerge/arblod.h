// The element tree of dvsload: the scenarios, messages and printed values of
// report data files, merged level by level across the files of one run.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dvsload {

// Element kinds, numbered as the printed table knows them.
enum ElementType { kMessage = 1, kSend = 2, kPrint = 3, kProcedure = 4, kScenario = 5, kWaittil = 6 };

struct LoadElement;
using ElementList = std::vector<std::unique_ptr<LoadElement>>;

// One element: its kind, label, one value a file (kinds 1, 2, 3, 5) and children.
struct LoadElement {
  int type = 0;
  std::string label;
  std::vector<std::optional<std::string>> values;  // empty for kinds 4 and 6
  ElementList init, body, end;                     // body is the child list of kinds 4 and 6
};

// A message, send or print element of one file among `nb_rods`.
std::unique_ptr<LoadElement> make_element(int type, std::string label, std::string value, int num_rod,
                                          int nb_rods);
// A scenario with its initialization, body and end lists.
std::unique_ptr<LoadElement> make_scenario(std::string label, std::string value, ElementList init,
                                           ElementList body, ElementList end, int num_rod, int nb_rods);
// A procedure or a wait with its children.
std::unique_ptr<LoadElement> make_procedure(std::string label, ElementList children);
std::unique_ptr<LoadElement> make_waittil(std::string label, ElementList children);

// Merges a file's list into the merged list as file `numero` of `nb_rods`.
void merge_element_list(ElementList& merged, const ElementList& file, int numero, int nb_rods);

// The text of the n-th (from 1) quoted field of a record line; empty when absent.
std::string nth_field(int n, const std::string& line);
// The decimal number at the start of `text` (blanks and a sign allowed; none gives 0).
std::int64_t leading_number(const std::string& text);

// Prints the merged list depth-first, one line an element that has one.
void print_elements(const ElementList& list, const std::string& separator, int count, FILE* out);

}  // namespace dvsload

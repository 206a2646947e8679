// C++ harness texts of tested variables and lists: checks and
// initialisations, loops, mode wrappers, dynamic value lists and the list
// macros, as calls of the port's runtime.
#pragma once

#include "scripts/engine/engine.h"

#include <string>
#include <vector>

// The texts of one element of a tested variable.
struct ElementTexts {
  std::string check;                 // the runtime check call; empty when none
  std::vector<std::string> init;     // initialisation and report of the initial value
  bool pointer_without_init = false; // INIT NONIL on a pointer: POINOINIT
};

// Builds the check and initialisation texts of one element (designator D,
// INIT, MIN and MAX texts, element number, index expression).
ElementTexts cxx_element_texts(const std::string& designator, const std::string& init,
                               const std::string& min, const std::string& max,
                               const CheckedVariable& variable, int element,
                               const std::string& index, bool init_not_constant,
                               bool bound_not_constant);

// The value of a list of items taken by the loop variable J<j>.
std::string gen_list_item_expression(const std::vector<std::string>& items, int j,
                                     bool pointer, const std::string& type_word);
// The factors of a random table of `count` values (kind 2 or 3).
std::vector<std::string> gen_random_factors(int kind, int count);

// The C++ texts of tested variables and lists (the hook table of the C++ flavour).
const PtuVariableTexts& cxx_variable_texts();

// The state a compilation leaves in the globals of the compilers, and how to
// put it back as a fresh process has it, so that one process may compile
// script after script (the fuzz targets do; the tools compile one and end).
#pragma once

#include <functional>
#include <type_traits>

// Adds a way to put one piece of state back (run by ptu_reset_run_state).
void ptu_run_state_add(std::function<void()> reset);

// Registers a variable: it is put back to the value it has now, that is,
// when called at static initialisation, the value a fresh process starts
// with; an array element by element.
template <class T>
void ptu_run_state_keep(T& variable)
{
  if constexpr (std::is_array_v<T>) {
    for (auto& element : variable)
      ptu_run_state_keep(element);
  } else {
    ptu_run_state_add([&variable, first = variable] { variable = first; });
  }
}

// Registers variables as ptu_run_state_keep does; returns 0, so that a file
// can register its state in the initialiser of a constant.
template <class... T>
int ptu_run_state(T&... variables)
{
  (ptu_run_state_keep(variables), ...);
  return 0;
}

// Puts back every registered piece of state (last registered first), the
// message layer and the command-line decoder, closing what the compilation
// left open.
void ptu_reset_run_state();

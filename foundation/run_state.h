// The state a tool's run leaves in the globals of its libraries, and how to
// put it back as a fresh process has it, so that one process may run the
// tool again and again (the fuzz targets and some tests do; the tools run
// once and end).
#pragma once

#include <functional>
#include <type_traits>

// Adds a way to put one piece of state back (run by run_state_reset).
void run_state_add(std::function<void()> reset);

// Registers a variable: it is put back to the value it has now, that is,
// when called at static initialisation, the value a fresh process starts
// with; an array element by element.
template <class T>
void run_state_keep(T& variable)
{
  if constexpr (std::is_array_v<T>) {
    for (auto& element : variable)
      run_state_keep(element);
  } else {
    run_state_add([&variable, first = variable] { variable = first; });
  }
}

// Registers variables as run_state_keep does; returns 0, so that a file can
// register its state in the initialiser of a constant.
template <class... T>
int run_state(T&... variables)
{
  (run_state_keep(variables), ...);
  return 0;
}

// Puts back every registered piece of state, last registered first.
void run_state_reset();

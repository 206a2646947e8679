// The state a compilation leaves in the globals of the compilers, and how to
// put it back as a fresh process has it, so that one process may compile
// script after script (the fuzz targets do; the tools compile one and end).
#pragma once

#include "foundation/run_state.h"

// The foundation's registry of run state (foundation/run_state.h), under
// the compilers' names.
inline void ptu_run_state_add(std::function<void()> reset) { run_state_add(std::move(reset)); }

template <class T>
void ptu_run_state_keep(T& variable)
{
  run_state_keep(variable);
}

template <class... T>
int ptu_run_state(T&... variables)
{
  return run_state(variables...);
}

// Puts back every registered piece of state (last registered first), the
// message layer and the command-line decoder, closing what the compilation
// left open.
void ptu_reset_run_state();

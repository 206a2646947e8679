// Set-up shared by the library tests: the message catalogues and the script
// preprocessor of a run, without the host's headers or a port.
#pragma once

#include "foundation/messages.h"
#include "scripts/c/analysis.h"
#include "scripts/engine/statements.h"

#include <cstdlib>
#include <string>
#include <vector>

inline void ptuc_test_setup(const std::vector<std::string>& definitions)
{
  setenv("DVW_NO_USR_INCLUDE", "1", 1);
  unsetenv("DVUTGT");
  unsetenv("DVLTGT");
  msg_load_modbas_catalogue();
  msg_load_bibli_catalogue();
  msg_load_anaccpp_catalogue();
  msg_load_prepro_catalogue();
  // The tests set the state of declarations themselves.
  const bool declarations = ptu_state().declarations_to_analyse;
  ptu_preprocessor_start(true, false, 0, definitions);
  ptu_state().declarations_to_analyse = declarations;
}

// The registry of the compilers' run state.
#include "scripts/engine/run_state.h"

#include "foundation/cmdline.h"
#include "foundation/messages.h"
#include "foundation/syscalls.h"

#include <vector>

namespace {

// Built on first use: registrations run during static initialisation.
std::vector<std::function<void()>>& resets()
{
  static std::vector<std::function<void()>> list;
  return list;
}

}  // namespace

void ptu_run_state_add(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void ptu_reset_run_state()
{
  cmd_free_all();
  for (auto it = resets().rbegin(); it != resets().rend(); ++it)
    (*it)();
  err_remove_tracked_outputs();
  cst_close_message_file();
  err_state() = ErrorState{};
}

// The reset of the compilers' run state.
#include "scripts/engine/run_state.h"

#include "foundation/cmdline.h"
#include "foundation/messages.h"
#include "foundation/syscalls.h"

void ptu_reset_run_state()
{
  cmd_free_all();
  run_state_reset();
  err_remove_tracked_outputs();
  cst_close_message_file();
  err_state() = ErrorState{};
}

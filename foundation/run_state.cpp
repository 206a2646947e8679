// The registry of the libraries' run state.
#include "foundation/run_state.h"

#include <vector>

namespace {

// Built on first use: registrations run during static initialisation.
std::vector<std::function<void()>>& resets()
{
  static std::vector<std::function<void()>> list;
  return list;
}

}  // namespace

void run_state_add(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void run_state_reset()
{
  for (auto it = resets().rbegin(); it != resets().rend(); ++it)
    (*it)();
}

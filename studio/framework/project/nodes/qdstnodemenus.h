// The context menus of the node kinds: test nodes (with their report,
// add-child and action entries), file references, component-test and
// system-test scripts, user commands, virtual testers, system-testing
// nodes, libraries and Java-testing nodes. The widget library registers
// them with the model's user interface when it is loaded.
#pragma once

namespace QDStNodeMenus {
// Registers the menus by class (done once at load; again is harmless).
void install();
}  // namespace QDStNodeMenus

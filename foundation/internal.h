// Helpers shared by the foundation's own sources; not for the tools.
#pragma once

// Reports memory exhaustion (internal error ERRINTFCT "memory overflow")
// and ends the run with status 9.
[[noreturn]] void mem_report_exhausted();

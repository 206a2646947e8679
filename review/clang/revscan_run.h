// The run of revscan: command line, target files, front end, statuses.
#pragma once

// Runs revscan and returns its exit status (fatal ends exit by themselves).
int revscan_main(int argc, char** argv);

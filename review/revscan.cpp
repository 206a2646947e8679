// revscan: reviews one C or C++ source file against the coding rules.
#include "review/clang/revscan_run.h"

int main(int argc, char** argv) { return revscan_main(argc, argv); }

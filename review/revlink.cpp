// revlink: links the code-review object files of an application and writes
// its code-review report or its cross-reference file.
#include "review/linkrun.h"

int main(int argc, char** argv) { return revlink_main(argc, argv); }

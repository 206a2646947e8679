// dvoprepro: compiles object-test scripts of C++ classes.
#include "scripts/object/dvot.h"

int main(int argc, char** argv) { return dvot_main(argc, argv); }

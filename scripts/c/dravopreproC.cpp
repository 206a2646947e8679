// dravopreproC: compiles a component-test script for C code under test into
// a C test harness, its auxiliary file, the test description and a listing.
#include "scripts/c/c_flavour.h"
#include "scripts/engine/engine.h"

int main(int argc, char** argv) { ptu_main(argc, argv, ptuc_flavour()); }

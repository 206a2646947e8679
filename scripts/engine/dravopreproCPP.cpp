// dravopreproCPP: compiles a component-test script into a C++ test harness
// and its test description.
#include "scripts/engine/engine.h"

int main(int argc, char** argv)
{
  ptu_main(argc, argv, ptu_cxx_flavour());
}

// dravopreproADA: compiles a component-test script into an Ada test
// harness and its test description.
#include "scripts/ada/ada_flavour.h"

int main(int argc, char** argv)
{
  ptu_main(argc, argv, ptu_ada_flavour());
}

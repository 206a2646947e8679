// dvspreproCPP: compiles a system-test script and its interface files.
#include "scripts/system/cgen.h"

int main(int argc, char** argv)
{
  dvs_run(argc, argv, "System C++ Test Compiler", dvs_cpp_generator());
}

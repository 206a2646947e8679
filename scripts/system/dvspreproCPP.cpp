// dvspreproCPP: compiles a system-test script and its interface files.
#include "scripts/system/prepro.h"

int main(int argc, char** argv)
{
  dvs_run(argc, argv, "System C++ Test Compiler", nullptr);
}

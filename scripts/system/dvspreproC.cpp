// dvspreproC: compiles a system-test script and its C interface files into
// a C virtual tester.
#include "scripts/system/cgenc.h"

int main(int argc, char** argv)
{
  dvs_run(argc, argv, "System Testing Script Compiler", dvs_c_generator());
}

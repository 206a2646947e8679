// dravopostpro: the unit-test report generator of C and C++ component tests.
#include "reports/unittest/postpro.h"

int main(int argc, char** argv) {
  return postpro::postpro_main(argc, argv);
}

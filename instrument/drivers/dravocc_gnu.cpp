// dravocc_gnu: the instrumenting compiler driver for a GNU-based cross compiler.
#include "instrument/drivers/families.h"

int main(int argc, char** argv) {
  return driver_main(kGnuFamily, argc, argv);
}

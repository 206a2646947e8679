// dravocc_cvisual7: the instrumenting compiler driver for Microsoft Visual C++ 7.
#include "instrument/drivers/families.h"

int main(int argc, char** argv) {
  return driver_main(kVisual7Family, argc, argv);
}

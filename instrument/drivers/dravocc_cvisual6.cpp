// dravocc_cvisual6: the instrumenting compiler driver for Microsoft Visual C++ 6.
#include "instrument/drivers/families.h"

int main(int argc, char** argv) {
  return driver_main(kVisual6Family, argc, argv);
}

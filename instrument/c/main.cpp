// dravocc1: instruments one preprocessed C source file.
#include "instrument/c/driver.h"

int main(int argc, char** argv) {
  return cc1_main(argc, argv);
}

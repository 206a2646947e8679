// dravoada: instruments one Ada source file for code coverage.
#include "instrument/ada/driver.h"

int main(int argc, char** argv) {
  return instr_main(argc, argv);
}

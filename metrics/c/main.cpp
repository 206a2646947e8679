// cmeter1: static metrics of preprocessed C files, one metrics file per source.
#include "metrics/c/cmeter.h"

int main(int argc, char** argv) {
  return cmeter1_main(argc, argv);
}

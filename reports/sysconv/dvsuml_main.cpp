// dvsuml: converts the merged result of a system test into its report
// document, sequence-diagram trace and sequence listing.
#include "reports/sysconv/dvsuml.h"

int main(int argc, char** argv) {
  return dvsuml_main(argc, argv);
}

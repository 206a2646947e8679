// dravocov: the coverage report generator.
#include "reports/coverage/driver.h"

int main(int argc, char** argv) {
  return covreport_main(argc, argv);
}

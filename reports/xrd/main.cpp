// dvw2xrd: converts report data of component tests into report documents.
#include "reports/xrd/xrd.h"

int main(int argc, char** argv) {
  return dvw2xrd_main(argc, argv);
}

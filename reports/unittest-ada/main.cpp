// dravopostproada: the report generator of Ada component tests.
#include "reports/unittest-ada/postproada.h"

int main(int argc, char** argv) {
  return postproada::postproada_main(argc, argv);
}

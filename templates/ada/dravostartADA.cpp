// dravostartADA: the Ada test-template generator.
#include "templates/ada/ada_tmpl.h"

int main(int argc, char** argv) { return ada_tmpl_main(argc, argv); }

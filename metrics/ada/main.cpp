// adameter: static metrics of an Ada source file into its metrics file.
#include "metrics/ada/adameter.h"

int main(int argc, char** argv) { adameter_main(argc, argv); }

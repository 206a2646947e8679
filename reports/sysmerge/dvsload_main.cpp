// dvsload: the report data of several runs side by side.
#include "reports/sysmerge/load.h"

int main(int argc, char** argv) { return dvsload::load_main(argc, argv); }

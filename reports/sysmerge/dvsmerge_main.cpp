// dvsmerge: the results of all virtual testers of a system test.
#include "reports/sysmerge/merge.h"

int main(int argc, char** argv) { return dvsmerge::merge_main(argc, argv); }

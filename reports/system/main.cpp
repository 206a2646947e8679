// dvspostpro: the report generator of one virtual tester's run.
#include "reports/system/postpro.h"

int main(int argc, char** argv) { return dvspost::postpro_main(argc, argv); }

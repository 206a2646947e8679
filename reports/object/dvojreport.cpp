// dvojreport: the report document of an object test of Java classes.
#include "reports/object/otsresult.h"

int main(int argc, char** argv) { return ots_main(argc, argv, ReportFlavour::Java); }

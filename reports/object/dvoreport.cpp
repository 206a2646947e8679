// dvoreport: the report document of an object test of C++ classes.
#include "reports/object/otsresult.h"

int main(int argc, char** argv) { return ots_main(argc, argv, ReportFlavour::Cpp); }

// dravoccp: inserts the object-test contracts of .oti directives into one
// preprocessed C++ file.
#include "instrument/cxx/options.h"

int main(int argc, char** argv) { return cxxi::dravoccp_main(argc, argv); }

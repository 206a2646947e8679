// The C flavour of the script compiler engine (dravopreproC): its hook
// table, the preparation of the C preprocessor and the symbol listing.
#pragma once

#include <string>

struct PtuFlavour;

// The flavour table that dravopreproC runs the engine with.
const PtuFlavour& ptuc_flavour();
// Prepares the analysis of the code under test: an empty symbol table, the
// C preprocessor with -INCL, -DEFINE and the restrictions, and the
// declarations of the -STD_DEFINE file.
void ptuc_preprocessor_setup();
// Writes the symbol-table listing named by -SYMBTAB.
void ptuc_write_symbol_listing(const std::string& command);

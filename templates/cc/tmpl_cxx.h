// The C++ template generator: what the C/C++ analyser puts inside the
// frame of the skeleton script (type declarations, extern declarations,
// stubs of the simulated files, environments, services of functions and
// public methods, the symbol-table listing).
#pragma once

struct TmplLanguage;

// The hooks of the C++ build.
const TmplLanguage& tmpl_cxx_language();

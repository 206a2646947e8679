// The C template generator: what the C analyser puts inside the frame of
// the skeleton script (declarations, flattened variables, stubs of the
// simulated files and of the functions called without a definition,
// environments and services).
#pragma once

#include <string>
#include <vector>

struct CanaTypeDesc;
struct TmplLanguage;

// The hooks of the C build.
const TmplLanguage& tmpl_c_language();

// Default test value of a C type and its script word (VAR, ARRAY, STRUCTURE).
std::string tmpl_default_value_c(CanaTypeDesc* type, std::string& word, int mode);
// A variable line longer than 256 characters cut before " => ", each
// continuation starting with "&".
std::vector<std::string> tmpl_split_long_line(const std::string& line);
// The file part of the declaring file equals the file part of `file`
// (a doubled backslash matching a single one).
bool tmpl_same_file_c(const char* declaring, const std::string& file);
// Names equal but for a tail of at most two characters on either side.
bool tmpl_loose_same_file(const std::string& a, const std::string& b);

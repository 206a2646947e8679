// The Ada instrumentor: the walk over one source file's units, the probes
// and branches it registers, the annotated structure, the coverage data
// package and the outputs of the file.
#pragma once

#include <cstdint>
#include <string>

struct fe_node;

// The shared text of internal errors that follow a warning explaining them.
void set_see_above(const std::string& text);
// Marks the compilation units of the tree for instrumentation, dumps and injection.
void unit_marking(fe_node* first);
// Instruments the units of the tree and writes the instrumented file, the
// coverage description and its annotated structure.
void instrument_file_end(fe_node* first);
// Letters "A" to "P" for the low 16 bits of a XOR b, high nibble first.
std::string letter_code4_xor(uint32_t a, uint32_t b);
// An Ada identifier made of a text: letters, digits after a letter, single "_".
std::string ident_from_text(const std::string& text);
// Lower-case hexadecimal digits, least significant first.
std::string hex_digits_reversed(uint32_t value);
// The name of the data package of a source file.
std::string data_package_name(const std::string& source);
// The source text between two byte offsets, comments dropped and white space
// folded; at most `size` - 1 characters, "..." ending a cut text.
std::string source_excerpt(const std::string& text, int begin, int end, std::size_t size, bool drop_line_ends,
                           bool mark_cut, bool* cut);

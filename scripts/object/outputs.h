// Text helpers shared by the writers of the compiler's outputs: the escape
// rule of quoted texts, the conversion of script text to UTF-8, formatting
// into growable strings, and the safe forms of texts that end up inside
// C++ comments, string literals and identifiers of the harness.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "scripts/object/form.h"

// `text` with a backslash before every double quote and every backslash.
std::string ot_escape(std::string_view text);
// The pooled escaped copy of a pooled text (null for null).
FiText ot_escape_pooled(FiText text);
// `text` read in the local 8-bit encoding, written in UTF-8.
std::string ot_to_utf8(std::string_view text);
// printf into a string, as long as the result needs.
std::string ot_format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// `text` fit to stand inside a C++ block comment: "*/" is written "* /".
std::string ot_comment_safe(std::string_view text);
// `text` fit to stand between the double quotes of a C++ string literal:
// escaped, with line breaks as blanks.
std::string ot_literal_safe(std::string_view text);
// `text` fit to stand in a C++ identifier: every byte that is no letter,
// digit or underscore is written "_" and its two hexadecimal digits.
std::string ot_identifier_safe(std::string_view text);
// The text of a pooled text ("" for null).
inline std::string_view ot_text(FiText text) { return text ? std::string_view(*text) : std::string_view(); }

// Reading the text files of the coverage report generator: whole lines of
// any length, words and quoted texts cut from the current line, the decimal
// numbers of coverage descriptions and the reversed hexadecimal numbers of
// coverage traces; and the report language.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

class QString;

// Reads the next line (its line end kept) into the current line; null when
// nothing more can be read (a last line without line end is the end).
const char* read_text_line(FILE* stream);
// True when the last read_text_line met the end of the file after some
// characters of a line without its line end: the file was cut in a record.
bool line_cut_at_end();
// The next blank-separated word of the current line, or null at its end.
const char* line_next_token();
// The next quoted text of the current line, quotes included, escapes undone; none leaves the cursor.
std::optional<std::string> line_next_quoted();
// The text of the current line that is still to read.
const char* line_rest();

// The value of a decimal word; a missing, malformed or too large word is fatal.
uint32_t read_decimal(const char* word, const QString& file);
uint32_t read_decimal_time(const char* word, const QString& file);
// The value of a reversed hexadecimal word (lowest digit first, at most eight digits).
uint32_t read_rhex(const char* word, const QString& file);
uint32_t read_rhex_time(const char* word, const QString& file);
// The reversed hexadecimal text of a value (lowest digit first, lower case).
std::string rhex_image(uint32_t value);

// 1 for French, 0 for English, from DRAVOCOV_LAN (a bad value warns).
int cov_report_language();

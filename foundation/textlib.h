// Checked memory, the hash code of the string-id store, and the library of
// 8-bit text operations (quote-aware where a language code is given).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// Language codes: select the quoting rules (C rules for C and C++, Ada
// rules for Ada, common rules for the others).
enum LangCode : int {
  LANG_ADA = 0, LANG_PASCAL = 1, LANG_PLM = 2, LANG_C = 3,
  LANG_ASM = 4, LANG_RIRAD = 5, LANG_CPP = 6, LANG_MODULA2 = 7
};

// Display formats of value texts.
enum DisplayFormat : int {
  FMT_HEXA = 0, FMT_DECIMAL = 1, FMT_BINAIRE = 2, FMT_UNSIGNED = 3,
  FMT_FLOAT = 4, FMT_REAL = 5, FMT_DECIMAL_DEF = 6
};

// Longest result of the concatenating operations, in characters.
inline constexpr std::size_t TEXT_CONCAT_LIMIT = 24576;
// Number of buckets of the string-id store (the range of hash_code).
inline constexpr int HASH_BUCKETS = 19997;

// --- Checked memory: never returns null; exhaustion is the internal
// error ERRINTFCT "memory overflow" (status 9). ---

// Allocates `size` bytes.
void* xmalloc(std::size_t size);
// Resizes `block` (null allocates).
void* xrealloc(void* block, std::size_t size);
// Allocates count × size zero bytes.
void* xcalloc(std::size_t count, std::size_t size);
// Frees a block of the functions above; null is ignored.
void xfree(void* block);
// Writes `count` zero bytes.
void mem_zero(void* buffer, std::size_t count);
// Copy of `text` in a block from xmalloc.
char* xstrdup(const char* text);

// Hash code of a text, 0 to 19996.
int hash_code(std::string_view text);

// --- Basic operations. ---

// dst = src.
std::string& str_copy(std::string& destination, std::string_view source);
// Copies `source` (null writes the empty text); returns the end of the
// source, or null for null (note the order: source first).
const char* str_copy_end(const char* source, std::string& destination);
// 0 when equal, else the difference of the first differing (signed)
// characters; -1 when either text is null.
int str_compare_null(const char* a, const char* b);
// 1 when `c` is not a letter, digit, "_" or "$", else 0.
int char_not_ident(int c);
// The first occurrence of `c` in `text`, or null.
const char* str_find_char(const char* text, char c);
// 0-based position of the first occurrence of `pattern`, or -1 (nothing
// is found in an empty text; an empty pattern is found at 0).
int str_index(std::string_view text, std::string_view pattern);
// As str_index, ignoring the case of ASCII letters.
int str_index_nocase(std::string_view text, std::string_view pattern);
// At most `length` characters of `source` from 1-based `position`.
std::string& str_substring(std::string_view source, int position, int length, std::string& destination);
// At most `n` characters of `source` padded with `fill` to exactly `n`.
std::string& str_pad_right(std::string_view source, char fill, int n, std::string& destination);
// The unsigned 64-bit value high:low in decimal.
std::string& u64_to_decimal(std::uint32_t low, std::uint32_t high, std::string& destination);

// --- Blanks (space and tab) and case (ASCII letters only). ---

// Skips leading blanks: `first` = their count, `length` = the rest without
// trailing blanks; returns the rest.
std::string_view str_trim_bounds(std::string_view text, int& first, int& length);
// `source` without leading and trailing blanks (destination may be the source).
std::string& str_trim(std::string_view source, std::string& destination);
// Trimmed, each inner run of blanks one space; upper-cased when `upper`.
std::string& str_collapse_blanks(std::string_view source, std::string& destination, int upper);
// Each tab becomes a space; upper-cased when `upper`.
std::string& str_tabs_to_blanks(std::string_view source, std::string& destination, int upper);
// Blanks dropped except one between words inside parentheses; "$" kept
// only with `keep_dollar`; upper-cased when `upper`.
std::string& str_strip_blanks(std::string_view source, std::string& destination, int upper,
                              int keep_dollar);
// Lower-cases the ASCII letters in place.
void str_to_lower(std::string& text);
// Upper-cases the ASCII letters in place.
void str_to_upper(std::string& text);
// Upper-cases in place the letters outside literals of language `lang`.
void str_upper_unquoted(std::string& text, int lang);
// Blanks outside literals dropped, except one between identifier characters.
std::string& str_squeeze_blanks(std::string_view source, std::string& destination, int lang);

// --- Splitting and searching. ---

// Splits at the first `separator`: 1 with the two sides, or 0 with `before`
// empty and `after` the whole source.
int str_split_at(std::string_view source, std::string_view separator, std::string& before,
                 std::string& after);
// `before` = characters ahead of the first one in `set`, `rest` = from it
// on; 1 when found, else 0 (before = source, rest empty).
int str_split_at_charset(std::string_view source, std::string_view set, std::string& before,
                         std::string& rest);
// The first word (letters, digits, "_", "$"; upper-cased) and the rest
// after the following blanks.
void split_word(std::string_view source, std::string& word, std::string& rest);
// The first position of `pattern` outside literals, or -1.
int str_index_unquoted(std::string_view text, std::string_view pattern, int lang);
// Cuts a long line for wrapping at a break point outside literals (see
// the text library's notes); 1 when cut or short enough, else 0.
int str_split_for_width(std::string_view source, std::string_view break_before,
                        std::string_view break_after, int width, int lang, std::string& head,
                        std::string& tail);
// Where str_split_for_width cuts a text longer than `width` (the length of
// the head), or 0 when it finds no break point.
std::size_t str_width_cut(std::string_view source, std::string_view break_before,
                          std::string_view break_after, int width, int lang);
// Splits at the first stop character outside brackets and literals and
// checks the nesting (error ERRPARENT, result 0).
int str_split_top_level(std::string_view source, std::string_view stop_set, std::string& head,
                        std::string& tail, int lang);
// Element `n` (from 1) of a bracketed list "[a, b, …]"; a text without
// brackets is its own only element; a short list is the error ELEMLISTE, 0.
int str_list_item(std::string_view source, int n, std::string& item, int lang);
// Splits a line at the first comment `marker` outside literals; 1 when found.
int split_comment(std::string_view line, std::string_view marker, std::string& code,
                  std::string& comment, int c_rules);
// The first of ")", ",", ";", "]", "}" that is in `delimiters` and stands
// outside nested brackets and literals, or null.
const char* str_skip_to_delimiter(const char* text, const char* delimiters, int c_rules);
// Replaces in place every whole-word occurrence of `word` by `replacement`.
void str_replace_word(std::string& text, std::string_view word, std::string_view replacement);

// --- Numbers and formats. ---

// `value` in format 0 (hexadecimal, suffix "H"), 1 (decimal) or 2
// (binary, suffix "B"); the third argument is not used.
std::string& int_image(int value, int format, int unused, std::string& destination);
// Reads the display-format suffix "#<letter or base>[size]" of `text`
// (trimming what follows "#" in place); 1, or 0 after BASEINCON,
// TAILLEERR or TAILLEDIV.
int str_parse_display_format(std::string& text, int& format, int& size);

// --- Concatenation (at most 24576 characters in all). ---

// Copies the texts, ended by a null pointer, into `destination`.
char* xstrcpy(char* destination, ...);
// Appends the texts, ended by a null pointer, to `destination`.
char* xstrcat(char* destination, ...);
// The texts, ended by a null pointer, joined in a block from xmalloc.
char* xstrdup_concat(const char* first, ...);
// destination = the texts joined.
std::string& xstrcpy(std::string& destination, std::initializer_list<std::string_view> texts);
// Appends the texts to destination.
std::string& xstrcat(std::string& destination, std::initializer_list<std::string_view> texts);

// dvsuml: the system-test report converter. From a merged result
// description (.rdd) it writes a report document (.xrd), a sequence-diagram
// trace (.tdf and .tsf) and a sequence listing (.xdf).
#pragma once

#include "reports/sysconv/result.h"

#include <cstdio>
#include <optional>
#include <string>

// --- The run ---

// The whole program: command line, banner, conversion; the exit status.
int dvsuml_main(int argc, char** argv);
// The conversion of DIR/NAME; the status the run ends with.
int dvsuml_convert(const std::string& name, const std::string& path, bool write_listing);
// The path with its last three characters ("rdd" in any case) replaced by the extension.
std::optional<std::string> ExchangeExtension(const std::string& path, const char* extension);

// --- Outputs: written beside their final names, put in place when the run ends well ---

// Creates an exclusive temporary in the directory of `path`; null when it cannot (reported).
FILE* dvs_create_output(const std::string& path);
// Closes an output; false (reported) when it could not be written whole.
bool dvs_close_output(FILE* file);
// Renames every closed output onto its final name; false when one could not be.
bool dvs_commit_outputs();
// Removes every output not yet put in place.
void dvs_discard_outputs();
// A scratch file beside `beside`, opened for writing and reading; its name in `name`.
FILE* dvs_create_scratch(const std::string& beside, std::string& name);
// Closes and removes a scratch file.
void dvs_close_scratch(FILE* file);

// --- Report tags ---

void XrdTagSetHeaders(const HrepList* headers);
void XrdTagEnd();
std::string XrdTagFrom(const char* id_text, const char* line_text);
std::string XrdTag(const RddRecord* record);
std::string XrdTagSectionFrom(const char* id_text);
std::string XrdTagSection(const RddRecord* record);
std::optional<std::string> XrdTagDoc();
std::string XrdFullTag(const RddRecord* record);
std::string XrdFullTagFrom(unsigned id, unsigned long line);
// A tag text without blanks, double quotes, '#', '&', '.', '/', ':', '\' and control bytes.
std::string xrd_tag_clean(const std::string& text);

// --- Sequence-diagram trace ---

void tdf_init(const std::string& tdf_path, const std::string& tsf_path, const std::string& unit);
void tdf_process_file(RddStream* stream, const HrepList& headers, const HrepSutList& channels,
                      const std::string& report_name, const std::string& directory);
void tdf_end();
// A text between double quotes as the trace reader takes it: '"' and '\' after a backslash.
std::string tdf_quote(const std::string& text);

// --- Report document ---

void xrd_open(const std::string& path);
void xrd_write(const char* generation_time, const HrepList* headers, const std::string& report_name,
               const std::string& report_directory);
void xrd_close();
// A record text with \ddd sequences of printable values (32 to 126) decoded.
std::string xrd_decode_octal(const char* text);
// The target of a record's link to its test-script line (or to the script alone); none without a script.
std::optional<std::string> xrd_build_pts_link(const RddRecord* record);
// Sets the header list of the report data file being written (for the links to the script).
void xrd_set_link_headers(const HrepList* headers);
void xrd_count_tests(const HrepList& headers, long& passed, long& failed);

// --- Sequence listing ---

void sd_write(RddStream* stream, const std::string& path);

// Source comparison of the annotated structure: copies a source file into
// the markup line by line while walking the preprocessed input in step with
// it, so that markers counted on the input land at the matching places of
// the source; input text with no counterpart in the source (a macro use and
// its expansion) is shown as an alternative, comments and inactive
// conditional code as comments.
#pragma once

#include "instrument/c/active_lines.h"
#include "instrument/c/modif.h"

#include <cstdint>
#include <string>
#include <vector>

// One of the two files being compared.
struct cmp_reader {
  std::string path;
  std::string data;              // the whole file, line ends read as "\n"
  std::size_t next = 0;          // offset of the next line to read
  std::size_t line_offset = 0;   // offset of the current line
  bool has_line = false;
  std::string line;              // the current line with its line end
  uint32_t number = 1;           // number of the current line
  std::size_t position = 0;      // next character of the line to write
  bool shown = false;            // the source: comments and inactive regions are marked
  bool current = false;          // its text is the one being copied
};

// A token of one line.
struct cmp_token {
  int kind;  // 1 word, 2 number, 3 literal, 4 "(", 5 ")", 6 other, 7 "/*", 8 "*/", 9 "//"
  uint32_t start;
  uint32_t length;
};

// One step of the alignment of a source line with its input line.
struct cmp_entry {
  int kind;  // 0 match, 1 word without counterpart, 2 word and arguments, 3 lines differ
  uint32_t src_start, src_length;
  uint32_t in_start, in_length;
  uint32_t in_line;
};

// The tokens of a line, less those of a comment that ends on it.
std::vector<cmp_token> cmp_tokenize(const std::string& line);
// Aligns two lines; false when they cannot be aligned.
bool cmp_align_lines(const std::string& source, const std::string& input, uint32_t input_line,
                     std::vector<cmp_entry>* entries);

// One comparison: the source and input readers and where the text goes.
class SourceCompare {
 public:
  SourceCompare(std::string* out, const span_list& comments, const ifdef_region_list& regions);

  // Opens a reader over a file; a failure is a fatal error.
  void open(cmp_reader* reader, const char* path, bool shown);
  // Opens a reader over a text.
  static void open_text(cmp_reader* reader, std::string text, const std::string& path, bool shown);
  // Copies text up to where a marker goes: the source line and the input position
  // of an item; `include` puts the character at that position before the marker.
  void emit_upto(cmp_reader* source, cmp_reader* input, uint32_t line, ModifPos position, bool include);
  // After the last marker: the input reader, then the source reader (the rest of the source).
  void finish(cmp_reader* reader);
  // Writes a marker or any text as it stands.
  void put_raw(std::string_view text) { out_->append(text); }
  // Writes a text with every "@" doubled.
  void put_text(std::string_view text);
  // Within a comment of the source or an inactive region.
  bool in_comment() const { return span_open_ || region_open_; }
  // How many markers the writer has open; an alternative remembers it when it opens.
  int depth = 0;
  // Before the closing marker of a construct whose contents go `depth` deep:
  // an alternative of one line that opened inside it ends here, its input
  // text written whole, so that the markers nest. False when none was open.
  bool close_inner_alternative(int depth);

 private:
  void put_run(const std::string& line, std::size_t from, std::size_t to);
  void write_upto(cmp_reader* r, std::size_t end);
  void write_rest(cmp_reader* r) { write_upto(r, r->line.size()); }
  void write_rest_but_last(cmp_reader* r) { write_upto(r, r->line.empty() ? 0 : r->line.size() - 1); }
  bool read_line(cmp_reader* r);
  void end_line(cmp_reader* r, bool close_alternative, bool write_last);
  void copy_lines(cmp_reader* r, uint32_t line);
  void region_ends(uint32_t number);
  void skip_to_line(cmp_reader* r, uint32_t line);
  void read_pair_line(cmp_reader* r);
  void make_current(cmp_reader* r);
  void close_alternative();
  void open_comment_marker();
  void close_comment_marker();

  std::string* out_;
  const span_list& comments_;
  const ifdef_region_list& regions_;
  std::size_t comment_ = 0;  // the next comment
  std::size_t region_ = 0;   // the next inactive region
  bool span_open_ = false;
  bool region_open_ = false;
  uint32_t last_source_line_ = 0;
  bool lines_equal_ = false;
  bool in_alternative_ = false;
  int alternative_depth_ = 0;
  bool later_line_ = false;
  bool alternative_closed_ = false;  // by finishing the input: the source takes over
  std::vector<cmp_entry> entries_;
  std::size_t cursor_ = 0;
  cmp_reader* source_ = nullptr;
  cmp_reader* input_ = nullptr;
};

// The source comparison of the annotated structure: line pairs, their
// token alignment (memoised, so that lines full of macros stay fast) and
// the copying of both texts around the markers.
#include "instrument/c/srccompare.h"

#include "instrument/c/halstead.h"
#include "instrument/c/messages.h"

#include <QString>

#include <cstring>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane C instrumentor source comparison 7.0.0.1";

QString qs(std::string_view text) {
  return QString::fromLocal8Bit(text.data(), static_cast<int>(text.size()));
}

bool word_char(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' || c >= 0x80;
}
bool digit(unsigned char c) {
  return c >= '0' && c <= '9';
}

// The alignment of one line pair.
class Aligner {
 public:
  Aligner(const std::string& source, const std::string& input, uint32_t input_line)
      : source_(source), input_(input), input_line_(input_line), src_(cmp_tokenize(source)), in_(cmp_tokenize(input)) {
    // Most lines have few tokens: their results sit in a table by key.
    std::size_t keys = (src_.size() + 1) * (in_.size() + 1);
    if (keys <= kDenseMemo) dense_memo_.assign(keys, kUnknown);
  }

  bool run(std::vector<cmp_entry>* entries) {
    int result = align(0, 0);
    if (result == kFail) return false;
    for (; result >= 0; result = nodes_[static_cast<std::size_t>(result)].next)
      entries->push_back(nodes_[static_cast<std::size_t>(result)].entry);
    return true;
  }

 private:
  static constexpr int kFail = -2;
  static constexpr int kEmpty = -1;
  static constexpr int kUnknown = -3;
  static constexpr std::size_t kDenseMemo = 4096;

  // The remembered result of a key, kUnknown when none.
  int memo_find(uint64_t key) const {
    if (!dense_memo_.empty()) return dense_memo_[key];
    auto found = memo_.find(key);
    return found == memo_.end() ? kUnknown : found->second;
  }
  void memo_set(uint64_t key, int result) {
    if (!dense_memo_.empty())
      dense_memo_[key] = result;
    else
      memo_[key] = result;
  }
  // The input's words after its first token, gathered when first asked for.
  bool input_has_word(std::string_view word) {
    if (!input_words_ready_) {
      for (std::size_t i = 1; i < in_.size(); ++i)
        if (in_[i].kind == 1) input_words_.insert(text(input_, in_[i]));
      input_words_ready_ = true;
    }
    return input_words_.count(word) != 0;
  }

  struct Node {
    cmp_entry entry;
    int next;
  };

  static std::string_view text(const std::string& line, const cmp_token& t) {
    return std::string_view(line).substr(t.start, t.length);
  }
  bool equal(std::size_t s, std::size_t t) const {
    return src_[s].kind == in_[t].kind && text(source_, src_[s]) == text(input_, in_[t]);
  }
  // Past the comment tokens at i: from "/*" to the token after the next "*/", "//" to the end.
  static std::size_t skip_comments(const std::vector<cmp_token>& tokens, std::size_t i) {
    while (i < tokens.size()) {
      if (tokens[i].kind == 9) return tokens.size();
      if (tokens[i].kind != 7) return i;
      while (i < tokens.size() && tokens[i].kind != 8) ++i;
      if (i < tokens.size()) ++i;
    }
    return i;
  }
  uint32_t line_end(const std::string& line) const {
    return line.empty() ? 0 : static_cast<uint32_t>(line.size() - 1);
  }
  int node(cmp_entry entry, int next) {
    nodes_.push_back(Node{entry, next});
    return static_cast<int>(nodes_.size() - 1);
  }
  // One entry of a kind covering the rest of both lines from s and t.
  int rest_of_lines(int kind, std::size_t s, std::size_t t) {
    uint32_t a = src_[s].start, b = in_[t].start;
    return node(cmp_entry{kind, a, line_end(source_) - a, b, line_end(input_) - b, input_line_}, kEmpty);
  }

  int align(std::size_t s, std::size_t t);
  int mismatch(std::size_t s, std::size_t t);

  const std::string& source_;
  const std::string& input_;
  uint32_t input_line_;
  std::vector<cmp_token> src_, in_;
  std::unordered_set<std::string_view> input_words_;
  bool input_words_ready_ = false;
  std::vector<Node> nodes_;
  std::vector<int> dense_memo_;
  std::unordered_map<uint64_t, int> memo_;
};

// The alignment from source token s and input token t: matching tokens are
// followed without recursion; every result is remembered.
int Aligner::align(std::size_t s, std::size_t t) {
  struct Step {
    uint64_t key;
    bool matched;
    std::size_t s, t;
  };
  std::vector<Step> steps;
  int result;
  for (;;) {
    uint64_t key = static_cast<uint64_t>(s) * (in_.size() + 1) + t;
    int known = memo_find(key);
    if (known != kUnknown) {
      result = known;
      break;
    }
    std::size_t s2 = skip_comments(src_, s), t2 = skip_comments(in_, t);
    bool src_end = s2 >= src_.size(), in_end = t2 >= in_.size();
    if (src_end || in_end) {
      steps.push_back({key, false, s2, t2});
      result = src_end && in_end ? kEmpty : kFail;
      break;
    }
    if (equal(s2, t2)) {
      steps.push_back({key, true, s2, t2});
      s = s2 + 1;
      t = t2 + 1;
      continue;
    }
    // Remembered as failing while it is worked out: a cycle cannot align.
    memo_set(key, kFail);
    steps.push_back({key, false, s2, t2});
    result = mismatch(s2, t2);
    break;
  }
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
    if (it->matched && result != kFail)
      result = node(cmp_entry{0, src_[it->s].start, src_[it->s].length, in_[it->t].start, in_[it->t].length,
                              input_line_},
                    result);
    memo_set(it->key, result);
  }
  return result;
}

// A source word that the input has not: a macro use and what it expanded into.
int Aligner::mismatch(std::size_t s, std::size_t t) {
  if (src_[s].kind != 1 || input_has_word(text(source_, src_[s]))) return kFail;
  if (s + 1 >= src_.size()) return rest_of_lines(1, s, t);
  int kind = 1;
  std::size_t follow = s + 1;
  uint32_t part_end = src_[s].start + src_[s].length;
  if (src_[s + 1].kind == 4) {
    // The argument list: up to the matching parenthesis, comments left out.
    int depth = 0;
    std::size_t i = s + 1;
    for (; i < src_.size(); ++i) {
      std::size_t j = skip_comments(src_, i);
      if (j != i) {
        if (j >= src_.size()) break;
        i = j;
      }
      if (src_[i].kind == 4) ++depth;
      if (src_[i].kind == 5 && --depth == 0) break;
    }
    if (i >= src_.size()) return kFail;
    kind = 2;
    part_end = src_[i].start + src_[i].length;
    follow = i + 1;
  }
  std::size_t f = skip_comments(src_, follow);
  if (f >= src_.size()) return rest_of_lines(kind, s, t);
  int result = kFail;
  for (std::size_t u = t; u < in_.size(); ++u) {
    if (!equal(f, u)) continue;
    int rest = align(f, u);
    if (rest == kFail) continue;
    if (result != kFail) return rest_of_lines(kind, s, t);
    uint32_t in_length = u == t ? in_[t].length : in_[u - 1].start + in_[u - 1].length - in_[t].start;
    result = node(cmp_entry{kind, src_[s].start, part_end - src_[s].start, in_[t].start, in_length, input_line_},
                  rest);
  }
  return result;
}

}  // namespace

std::vector<cmp_token> cmp_tokenize(const std::string& line) {
  std::vector<cmp_token> tokens;
  std::size_t n = line.size();
  for (std::size_t i = 0; i < n;) {
    auto c = static_cast<unsigned char>(line[i]);
    auto next = i + 1 < n ? static_cast<unsigned char>(line[i + 1]) : 0;
    std::size_t start = i;
    int kind;
    if (c <= ' ') {
      ++i;
      continue;
    }
    if (word_char(c)) {
      kind = 1;
      for (++i; i < n && (word_char(static_cast<unsigned char>(line[i])) || digit(static_cast<unsigned char>(line[i])));) ++i;
    } else if (digit(c)) {
      kind = 2;
      for (++i; i < n && (word_char(static_cast<unsigned char>(line[i])) || digit(static_cast<unsigned char>(line[i])));) ++i;
    } else if (c == '"' || c == '\'') {
      kind = 3;
      // To the first equal quote after an even run of backslashes, or the end of the line.
      bool escaped = false;
      for (++i; i < n; ++i) {
        if (escaped) {
          escaped = false;
        } else if (line[i] == '\\') {
          escaped = true;
        } else if (static_cast<unsigned char>(line[i]) == c) {
          ++i;
          break;
        }
      }
      if (i > n) i = n;
    } else if (c == '/' && next == '*') {
      kind = 7;
      i += 2;
    } else if (c == '*' && next == '/') {
      kind = 8;
      i += 2;
    } else if (c == '/' && next == '/') {
      kind = 9;
      i += 2;
    } else {
      kind = c == '(' ? 4 : c == ')' ? 5 : 6;
      ++i;
    }
    tokens.push_back(cmp_token{kind, static_cast<uint32_t>(start), static_cast<uint32_t>(i - start)});
  }
  // The end of a comment begun on an earlier line: the line starts after it.
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind == 7) break;
    if (tokens[i].kind == 8) {
      tokens.erase(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(i + 1));
      break;
    }
  }
  return tokens;
}

bool cmp_align_lines(const std::string& source, const std::string& input, uint32_t input_line,
                     std::vector<cmp_entry>* entries) {
  Aligner aligner(source, input, input_line);
  return aligner.run(entries);
}

SourceCompare::SourceCompare(std::string* out, const span_list& comments, const ifdef_region_list& regions)
    : out_(out), comments_(comments), regions_(regions) {
  region_ = ifdef_next_inactive(regions_, 0, 1);
}

void SourceCompare::open(cmp_reader* reader, const char* path, bool shown) {
  std::string text;
  if (!read_text_file(path, &text))
    msg_fatal_error(tr_text("Code Coverage", "Can't open file %1", "%1 : the filename").arg(qs(path)));
  open_text(reader, std::move(text), path, shown);
}

void SourceCompare::open_text(cmp_reader* reader, std::string text, const std::string& path, bool shown) {
  *reader = cmp_reader{};
  reader->path = path;
  reader->data = std::move(text);
  reader->shown = shown;
}

void SourceCompare::put_text(std::string_view text) {
  for (char c : text) {
    if (c == '@') out_->push_back('@');
    out_->push_back(c);
  }
}

void SourceCompare::open_comment_marker() {
  out_->append("@COMMENT@");
}

void SourceCompare::close_comment_marker() {
  out_->append("@/COMMENT@");
}

// Writes characters [from, to) of a line, every "@" doubled.
void SourceCompare::put_run(const std::string& line, std::size_t from, std::size_t to) {
  while (from < to) {
    const char* at = static_cast<const char*>(std::memchr(line.data() + from, '@', to - from));
    std::size_t stop = at ? static_cast<std::size_t>(at - line.data()) + 1 : to;
    out_->append(line, from, stop - from);
    if (at) out_->push_back('@');
    from = stop;
  }
}

// Writes a reader's line up to `end`; the source's comments are marked as they
// are crossed, so the text goes out in runs between comment boundaries.
void SourceCompare::write_upto(cmp_reader* r, std::size_t end) {
  if (end > r->line.size()) end = r->line.size();
  while (r->position < end) {
    std::size_t stop = end;
    if (r->shown) {
      long offset = static_cast<long>(r->line_offset + r->position);
      if (!span_open_) {
        // Comments wholly passed over (a line end left out) are not marked.
        while (comment_ < comments_.size() && comments_[comment_].end <= offset) ++comment_;
        if (comment_ < comments_.size() && comments_[comment_].begin <= offset) {
          if (!region_open_) open_comment_marker();
          span_open_ = true;
        }
      }
      if (comment_ < comments_.size()) {
        long boundary = span_open_ ? comments_[comment_].end : comments_[comment_].begin;
        std::size_t until = static_cast<std::size_t>(boundary) - r->line_offset;
        if (until < stop) stop = until;
      }
    }
    put_run(r->line, r->position, stop);
    r->position = stop;
    if (r->shown && span_open_) {
      long offset = static_cast<long>(r->line_offset + r->position);
      if (comments_[comment_].end <= offset) {
        span_open_ = false;
        if (!region_open_) close_comment_marker();
        ++comment_;
      }
    }
  }
}

bool SourceCompare::read_line(cmp_reader* r) {
  if (r->has_line) return true;
  if (r->next >= r->data.size()) return false;
  std::size_t nl = r->data.find('\n', r->next);
  std::size_t end = nl == std::string::npos ? r->data.size() : nl + 1;
  r->line.assign(r->data, r->next, end - r->next);
  if (r->line.back() != '\n') r->line.push_back('\n');
  r->line_offset = r->next;
  r->next = end;
  r->position = 0;
  r->has_line = true;
  return true;
}

void SourceCompare::make_current(cmp_reader* r) {
  if (source_) source_->current = r == source_;
  if (input_) input_->current = r == input_;
}

void SourceCompare::close_alternative() {
  out_->append("@/ALT@");
  if (in_comment()) open_comment_marker();
  in_alternative_ = false;
}

void SourceCompare::end_line(cmp_reader* r, bool close, bool write_last) {
  if (!r->has_line) return;
  if (r->current) {
    write_rest_but_last(r);
    if (close && in_alternative_) close_alternative();
    if (write_last) write_rest(r);
    r->current = false;
  }
  ++r->number;
  r->position = 0;
  r->has_line = false;
  r->line.clear();
}

// Closes the inactive region under the cursor when the source has reached its last line.
void SourceCompare::region_ends(uint32_t number) {
  if (!region_open_ || regions_[region_].last_line == 0 || number < regions_[region_].last_line) return;
  region_open_ = false;
  if (!span_open_) close_comment_marker();
  region_ = ifdef_next_inactive(regions_, region_ + 1, number);
}

void SourceCompare::copy_lines(cmp_reader* r, uint32_t line) {
  if (r->number >= line) return;
  end_line(r, false, true);
  while (r->number < line && read_line(r)) {
    if (r->shown) {
      // A region whose last line went by in a line pair ends here.
      region_ends(r->number);
      // Regions whose first line went by in a line pair are not marked.
      while (!region_open_ && region_ < regions_.size() && regions_[region_].first_line < r->number)
        region_ = ifdef_next_inactive(regions_, region_ + 1, r->number);
      if (!region_open_ && region_ < regions_.size() && regions_[region_].first_line == r->number) {
        if (!span_open_) open_comment_marker();
        region_open_ = true;
      }
    }
    write_rest(r);
    ++r->number;
    r->has_line = false;
    r->line.clear();
    if (r->shown) region_ends(r->number);
  }
}

void SourceCompare::skip_to_line(cmp_reader* r, uint32_t line) {
  if (r->number >= line) return;
  end_line(r, true, true);
  while (r->number < line && read_line(r)) {
    ++r->number;
    r->has_line = false;
  }
}

void SourceCompare::read_pair_line(cmp_reader* r) {
  if (!read_line(r))
    msg_fatal_error(tr_text("Code Coverage", "Error while reading file %1", "%1 : the filename").arg(qs(r->path)));
}

void SourceCompare::emit_upto(cmp_reader* src, cmp_reader* in, uint32_t line, ModifPos pos, bool include) {
  source_ = src;
  input_ = in;
  std::size_t column = pos.column == 0 ? 0 : pos.column - 1 + (include ? 1 : 0);
  if (line > last_source_line_) {
    // A new pair of lines.
    if (in_alternative_ && !later_line_ && cursor_ + 1 < entries_.size()) {
      const cmp_entry& e = entries_[cursor_];
      write_upto(in, e.in_start + e.in_length);
      close_alternative();
      make_current(src);
    }
    entries_.clear();
    cursor_ = 0;
    skip_to_line(in, pos.line);
    copy_lines(src, line);
    later_line_ = false;
    read_pair_line(src);
    read_pair_line(in);
    last_source_line_ = src->number;
    src->position = 0;
    if (src->line == in->line) {
      lines_equal_ = true;
      make_current(src);
    } else {
      lines_equal_ = false;
      make_current(in);
      if (!cmp_align_lines(src->line, in->line, in->number, &entries_)) {
        uint32_t a = src->line.empty() ? 0 : static_cast<uint32_t>(src->line.size() - 1);
        uint32_t b = in->line.empty() ? 0 : static_cast<uint32_t>(in->line.size() - 1);
        entries_.assign(1, cmp_entry{3, 0, a, 0, b, in->number});
      }
      in_alternative_ = false;
    }
    in->position = 0;
  } else if (in->number < pos.line) {
    // The construct goes on over later input lines: shown in an alternative.
    if (!in_alternative_) {
      // The source line stops before its line end: the input lines take its place.
      if (src->current) end_line(src, false, false);
      out_->append("@ALT@ @-ALT@");
      make_current(in);
      in_alternative_ = true;
      alternative_depth_ = depth;
    }
    write_rest_but_last(in);
    later_line_ = true;
    copy_lines(in, pos.line);
    read_pair_line(in);
    lines_equal_ = false;
    make_current(in);
  }
  if (lines_equal_) {
    write_upto(src, column);
    return;
  }
  if (!later_line_) {
    std::size_t saved = cursor_;
    if (cursor_ < entries_.size() && entries_[cursor_].kind != 3)
      while (cursor_ < entries_.size() && entries_[cursor_].in_line == pos.line &&
             entries_[cursor_].in_start + entries_[cursor_].in_length < pos.column)
        ++cursor_;
    if (in_alternative_ && cursor_ != saved) {
      const cmp_entry& e = entries_[saved];
      write_upto(in, e.in_start + e.in_length);
      close_alternative();
    }
    if (cursor_ >= entries_.size()) {
      write_rest_but_last(src);
      make_current(src);
      return;
    }
    const cmp_entry& e = entries_[cursor_];
    if (e.kind == 0) {
      write_upto(src, e.src_start + (include ? e.src_length : 0));
      make_current(src);
      return;
    }
    if (!in_alternative_ && !include && column <= e.in_start && (e.kind == 1 || e.kind == 2) &&
        cursor_ + 1 < entries_.size()) {
      // A marker in front of a mismatch goes before its alternative, which
      // opens with the first marker inside it: what it encloses may go on
      // past the mismatch.
      write_upto(src, e.src_start);
      make_current(src);
      return;
    }
    if (!in_alternative_) {
      // A mismatch begins here.
      write_upto(src, e.src_start);
      in->position = e.in_start;
      bool was_in_comment = in_comment();
      if (!was_in_comment) out_->append("@ALT@");
      make_current(in);
      in_alternative_ = true;
      alternative_depth_ = depth;
      std::string hidden = tr_text("Code Coverage", "Hidden branches").toLocal8Bit().toStdString();
      bool last = cursor_ + 1 >= entries_.size();
      if (!last) {
        write_upto(src, e.src_start + e.src_length);
      } else if (src->line.size() > 1) {
        write_rest_but_last(src);
      } else if (was_in_comment) {
        out_->append("/* " + hidden + " */");
      } else {
        out_->append("@COMMENT@/*@/COMMENT@ " + hidden + " @COMMENT@*/@/COMMENT@");
      }
      if (was_in_comment)
        out_->append((in_comment() ? "@/COMMENT ALT@ " : "@ALT@ ") + hidden);
      else if (in_comment())
        close_comment_marker();
      out_->append("@-ALT@");
      if (last) write_rest(src);
    }
  }
  write_upto(in, column);
}

bool SourceCompare::close_inner_alternative(int inner) {
  if (!in_alternative_ || later_line_ || alternative_depth_ < inner || cursor_ >= entries_.size()) return false;
  const cmp_entry& e = entries_[cursor_];
  if (e.kind == 3 || !input_ || !source_) return false;
  write_upto(input_, e.in_start + e.in_length);
  close_alternative();
  ++cursor_;
  make_current(source_);
  return true;
}

void SourceCompare::finish(cmp_reader* r) {
  if (!r->shown) {
    input_ = r;
    if (in_alternative_) {
      if (!later_line_ && cursor_ + 1 < entries_.size()) {
        const cmp_entry& e = entries_[cursor_];
        write_upto(r, e.in_start + e.in_length);
        close_alternative();
        r->current = false;
        alternative_closed_ = true;
      } else {
        // No text of the source follows the alternative: it closes with its input line.
        end_line(r, true, true);
      }
    }
    return;
  }
  source_ = r;
  if (alternative_closed_) {
    make_current(r);
    alternative_closed_ = false;
  }
  entries_.clear();
  end_line(r, false, true);
  copy_lines(r, std::numeric_limits<uint32_t>::max());
  // A comment or region left open by the end of the file closes with it.
  if (in_comment()) close_comment_marker();
  span_open_ = region_open_ = false;
}

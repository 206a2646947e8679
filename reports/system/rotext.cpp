// The text report: the column engine and the item writers.
#include "reports/system/rotext.h"

#include "reports/system/diag.h"
#include "reports/system/outfile.h"
#include "reports/system/texts.h"

namespace dvspost {

namespace {

constexpr int kLineWidth = 150;

int left_margin(const ColumnType& t) { return t.left ? 2 : 1; }
int inner_width(const ColumnType& t) { return t.width - left_margin(t) - (t.right ? 2 : 1); }

ColumnType plain_column(int width) {
  ColumnType t;
  t.width = width;
  return t;
}

ColumnType right_bar(int width) {
  ColumnType t = plain_column(width);
  t.right = '|';
  return t;
}

const TextAttr kLeft{768, 3, ' ', -1};
const TextAttr kLeftCut{768, 2, ' ', -1};
const TextAttr kRightTime{512, 3, '-', -1};
const TextAttr kOperation{768, 3, '-', -1};
const TextAttr kCentred{256, 3, ' ', -1};

std::string align(const std::string& piece, int width, const TextAttr& attr) {
  const int room = width - static_cast<int>(piece.size());
  if (room <= 0) return piece;
  if (attr.align == 256) {
    const int before = room / 2;
    return std::string(before, attr.fill) + piece + std::string(room - before, attr.fill);
  }
  if (attr.align == 512) return std::string(room, attr.fill) + piece;
  return piece + std::string(room, attr.fill);
}

}  // namespace

ColumnSet make_set(const std::vector<ColumnType>& types) {
  ColumnSet set;
  int start = 0;
  for (const ColumnType& t : types) {
    if (inner_width(t) < 1) internal("BADCOLWID", QString::number(t.width));
    if (start + t.width > kLineWidth) internal("COLOUTBND");
    set.columns.push_back(Column{t, start, 0});
    start += t.width;
  }
  return set;
}

std::vector<std::string> cut_text(const std::string& source, int width, int start,
                                  const TextAttr& attr) {
  if (attr.align != 256 && attr.align != 512 && attr.align != 768) internal("TRTOUTBND");
  if (attr.mode < 1 || attr.mode > 3) internal("POSOUTBND");
  std::string text = source;
  if (attr.max_length >= 0 && static_cast<int>(text.size()) > attr.max_length)
    text.resize(attr.max_length);
  std::vector<std::string> pieces;
  std::string piece;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\n') {
      pieces.push_back(align(piece, width, attr));
      piece.clear();
      ++i;
      continue;
    }
    if (static_cast<int>(piece.size()) == width) {
      std::string rest;
      const std::size_t blank = piece.rfind(' ');
      if (attr.mode == 3 && blank != std::string::npos && blank > 0) {
        rest = piece.substr(blank + 1);
        piece.resize(blank);
      }
      pieces.push_back(align(piece, width, attr));
      piece = rest;
      continue;
    }
    if (c == '\t') {
      const int column = start + static_cast<int>(piece.size());
      int blanks = 8 - column % 8;
      while (blanks-- > 0 && static_cast<int>(piece.size()) < width) piece += ' ';
    } else {
      piece += c;
    }
    ++i;
  }
  if (!piece.empty() || pieces.empty()) pieces.push_back(align(piece, width, attr));
  return pieces;
}

std::string RowEngine::frame_line() const {
  std::string line(kLineWidth, ' ');
  for (const Column& c : set_->columns) {
    if (c.type.left) line[c.start] = c.type.left;
    if (c.type.right) line[c.start + c.type.width - 1] = c.type.right;
  }
  return line;
}

void RowEngine::begin_row(ColumnSet& set) {
  if (set_) internal("NOEMPTBUF");
  set_ = &set;
  lines_.clear();
  bool top = false;
  for (const Column& c : set.columns) top = top || c.type.top;
  std::string first = top ? std::string(kLineWidth, ' ') : frame_line();
  for (Column& c : set.columns) {
    c.row = top ? 1 : 0;
    if (!top || !c.type.top) continue;
    for (int i = 0; i < c.type.width; ++i) first[c.start + i] = c.type.top;
    if (c.type.top_left) first[c.start] = c.type.top_left;
    if (c.type.top_right) first[c.start + c.type.width - 1] = c.type.top_right;
  }
  lines_.push_back(first);
}

void RowEngine::write(int column, const TextAttr& attr, const std::string& text) {
  if (!set_) internal("BADBUFPTR", QStringLiteral("EDIchaine()"));
  Column& c = set_->columns.at(column);
  const int offset = c.start + left_margin(c.type);
  for (const std::string& piece : cut_text(text, inner_width(c.type), c.start, attr)) {
    while (static_cast<int>(lines_.size()) <= c.row) lines_.push_back(frame_line());
    lines_[c.row].replace(offset, piece.size(), piece);
    ++c.row;
  }
}

void RowEngine::end_row(std::FILE* out) {
  if (!set_) internal("BADBUFPTR", QStringLiteral("EDIfinligne()"));
  bool bottom = false;
  for (const Column& c : set_->columns) bottom = bottom || c.type.bottom;
  if (bottom) {
    std::string last(kLineWidth, ' ');
    for (const Column& c : set_->columns) {
      if (!c.type.bottom) continue;
      for (int i = 0; i < c.type.width; ++i) last[c.start + i] = c.type.bottom;
      if (c.type.bottom_left) last[c.start] = c.type.bottom_left;
      if (c.type.bottom_right) last[c.start + c.type.width - 1] = c.type.bottom_right;
    }
    lines_.push_back(last);
  }
  for (std::string& line : lines_) {
    const std::size_t end = line.find_last_not_of(' ');
    line.resize(end == std::string::npos ? 0 : end + 1);
    line += '\n';
    if (out) std::fwrite(line.data(), 1, line.size(), out);
  }
  lines_.clear();
  set_ = nullptr;
}

RoWriter::~RoWriter() { discard(); }

const std::string& RoWriter::text(int l) const { return label(static_cast<Label>(l), language_); }

void RoWriter::open(const std::string& name, bool landscape, int language) {
  name_ = name;
  landscape_ = landscape;
  language_ = language;
  out_ = open_output(name, temp_);
  ColumnType star = plain_column(w(80, 132));
  star.top = star.bottom = star.left = star.right = '*';
  star.top_left = star.top_right = star.bottom_left = star.bottom_right = '*';
  banner_ = make_set({star});
  ColumnType h1 = plain_column(w(26, 44)), h2 = plain_column(3), h3 = plain_column(w(51, 85));
  h1.left = '*';
  h3.right = '*';
  header_ = make_set({h1, h2, h3});
  for (ColumnType* t : {&h1, &h2, &h3}) t->bottom = '-';
  header_rule_ = make_set({h1, h2, h3});
  body_ = make_set({plain_column(w(80, 132))});
  arguments_ = make_set({right_bar(w(23, 48)), right_bar(w(19, 28)), right_bar(w(19, 28)),
                         right_bar(w(19, 28))});
  elements_ = make_set({right_bar(w(42, 48)), right_bar(w(19, 42)), right_bar(w(19, 42))});
  var_ = make_set({right_bar(w(42, 48)), right_bar(w(19, 42)), right_bar(w(19, 42))});
  scenario_ = make_set({plain_column(w(35, 56)), plain_column(w(15, 25)), plain_column(w(30, 51))});
  key_value_ = make_set({plain_column(w(26, 44)), plain_column(3), plain_column(w(51, 85))});
  operation_ = make_set({right_bar(w(61, 104)), right_bar(w(19, 28))});
  wait_ = make_set({right_bar(w(61, 90)), right_bar(w(19, 42))});
}

void RoWriter::close() { commit_output(out_, temp_, name_); }
void RoWriter::discard() { drop_output(out_, temp_); }

void RoWriter::row(ColumnSet& set, const std::vector<std::pair<TextAttr, std::string>>& texts) {
  engine_.begin_row(set);
  for (std::size_t i = 0; i < texts.size(); ++i) engine_.write(static_cast<int>(i), texts[i].first, texts[i].second);
  engine_.end_row(out_);
  args_header_last_ = false;
}

void RoWriter::two(ColumnSet& set, const std::string& left, const std::string& right) {
  row(set, {{kOperation, left}, {kRightTime, right}});
}

void RoWriter::banner() { row(banner_, {{kCentred, text(TX_TITLE)}}); }

void RoWriter::header_line(const std::string& l, const std::string& value, bool rule) {
  row(rule ? header_rule_ : header_, {{kLeft, l}, {kLeft, ":"}, {kLeft, value}});
}

void RoWriter::separator() { row(body_, {{kLeft, ""}}); }

void RoWriter::scenario(const std::string& name, const std::string& occurrence,
                        const std::string& description) {
  std::string shown = "(" + description + ")";
  if (description.size() > 22) shown = "(..." + description.substr(description.size() - 22) + ")";
  separator();
  row(scenario_, {{kLeft, text(TX_SCENARIO) + " " + name + occurrence}, {kLeft, shown}});
}

void RoWriter::scenario_end(const std::string& name, const std::string& duration, int conclusion) {
  row(body_, {{kLeft, text(TX_END_SCENARIO) + " " + name}});
  row(key_value_, {{kLeft, text(TX_DURATION)}, {kLeft, ":"}, {kLeft, duration}});
  const int l = conclusion == 0 ? TX_CORRECT : conclusion == 2 ? TX_PARTIAL : TX_INCORRECT;
  row(key_value_, {{kLeft, text(TX_CONCLUSION)}, {kLeft, ":"}, {kLeft, text(l)}});
}

void RoWriter::block(int l) {
  separator();
  row(body_, {{kLeft, text(l)}});
}

void RoWriter::procedure(const std::string& name) {
  separator();
  row(body_, {{kLeft, text(TX_PROCEDURE) + " " + name}});
}

void RoWriter::procedure_end(const std::string& name) {
  row(body_, {{kLeft, text(TX_END_PROCEDURE) + " " + name}});
}

void RoWriter::call(bool failed, const std::string& name, const std::string& start,
                    const std::string& end) {
  two(operation_, failed ? "==> " + text(TX_CALL) + " " + name + " " : text(TX_CALL) + " " + name + " ",
      "[" + start + "," + end + "]");
}

void RoWriter::argument(bool failed, const std::string& name, const std::string& init,
                        const std::string& expected, const std::string& obtained) {
  if (!args_header_last_) {
    row(arguments_, {{kLeft, ""}, {kLeft, text(TX_ARG_INIT)}, {kLeft, text(TX_ARG_EXPECTED)},
                     {kLeft, text(TX_ARG_RETURNED)}});
  }
  row(arguments_, {{kLeft, (failed ? "==> " : "    ") + name}, {kLeft, init}, {kLeft, expected},
                   {kLeft, obtained}});
  args_header_last_ = true;
}

void RoWriter::send(bool failed, const std::string& message, const std::string& channel,
                    const std::string& start, const std::string& end) {
  const std::string what = text(TX_SEND) + " (" + message + "," + channel + ")";
  two(wait_, failed ? "==> " + what : what, "[" + start + " , " + end + "]");
}

void RoWriter::intersend(bool failed, const std::string& value, const std::string& destination,
                         const std::string& time) {
  two(wait_, failed ? "==> " + text(TX_INTERSEND) + " (" + value + ")"
                    : text(TX_INTERSEND) + " (" + value + "," + destination + ")",
      "[" + time + "]");
}

void RoWriter::interrecv(bool failed, const std::string& sender, const std::string& info,
                         const std::string& start, const std::string& end) {
  two(wait_, failed ? "==> " + text(TX_INTERRECV) + " (" + sender + ")"
                    : text(TX_INTERRECV) + " (" + sender + ", " + info + ")",
      "[" + start + "," + end + "]");
}

void RoWriter::waittil(bool failed, const std::string& a, const std::string& b,
                       const std::string& start, const std::string& end) {
  two(wait_, failed ? "==> " + text(TX_WAITTIL) + " (" + a + " , " + b + ")"
                    : text(TX_WAITTIL) + " (" + a + ", " + b + ")",
      "[" + start + "," + end + "]");
}

void RoWriter::condition(const std::string& c, bool holds) {
  row(elements_, {{kLeft, c + "-->" + text(holds ? TX_TRUE : TX_FALSE)}});
}

void RoWriter::event(const std::string& name, const std::string& message, const std::string& start,
                     const std::string& end) {
  two(wait_, message.empty() ? text(TX_EVENT) + " " + name : text(TX_EVENT) + " " + name + ": " + message,
      "[" + start + "," + end + "]");
}

void RoWriter::var(bool failed, const std::string& name) {
  row(var_, {{kLeft, failed ? "==> " + text(TX_VAR) + " " + name + " " : text(TX_VAR) + " " + name + " "},
             {kLeft, text(TX_VAR_EXPECTED)}, {kLeft, text(TX_VAR_TRUE)}});
}

void RoWriter::var_element(const std::string& path, const std::string& value,
                           const std::string& obtained) {
  row(var_, {{kLeftCut, path}, {kLeft, value}, {kLeft, obtained}});
}

void RoWriter::check_element(const std::string& path, const std::string& obtained, bool event) {
  if (event) row(elements_, {{kLeftCut, path}, {kLeft, ""}, {kLeft, obtained}});
  else row(elements_, {{kLeftCut, path}, {kLeft, obtained}});
}

void RoWriter::print(const std::string& a, const std::string& b, const std::string& value) {
  row(elements_, {{kLeft, text(TX_PRINT) + a}, {kLeft, b}, {kLeft, value}});
}

void RoWriter::rendezvous(bool failed, const std::string& name, const std::string& start,
                          const std::string& end) {
  two(operation_, failed ? "==>" + text(TX_RENDEZVOUS) + " " + name : text(TX_RENDEZVOUS) + " " + name,
      "[" + start + "," + end + "]");
}

void RoWriter::set_filters(bool unset, const std::string& modified, const std::string& active) {
  row(elements_, {{kLeft, text(unset ? TX_UNSET : TX_SET)}, {kLeft, text(TX_MODIFIED_FILTERS)},
                  {kLeft, text(TX_ACTIVE_FILTERS)}});
  row(elements_, {{kLeft, ""}, {kLeft, modified}, {kLeft, active}});
}

void RoWriter::comment(const std::string& c) { row(body_, {{kLeft, "-- " + c}}); }
void RoWriter::error(const std::string& e) { row(body_, {{kLeft, "==>" + text(TX_ERROR) + e}}); }
void RoWriter::exit_item() { row(body_, {{kLeft, "==>" + text(TX_EXIT)}}); }
void RoWriter::buffer_full() { row(body_, {{kLeft, "==>" + text(TX_BUFFER_FULL)}}); }
void RoWriter::trace(int l, const std::string& time) { two(wait_, text(l), "[" + time + "]"); }
void RoWriter::plain(const std::string& t) { row(body_, {{kLeft, t}}); }

void RoWriter::summary_title() {
  separator();
  row(body_, {{kCentred, text(TX_SUMMARY)}});
  row(body_, {{kCentred, text(TX_SUMMARY_RULE)}});
}

void RoWriter::summary_line(int depth, bool ko, const std::string& name) {
  std::string indent;
  for (int i = 0; i < depth; ++i) indent += "   ";
  row(body_, {{kLeft, indent + (ko ? "==>" : "   ") + " " + name + " " + (ko ? "KO" : "OK")}});
}

void RoWriter::statistics(long long executed, long long correct, long long incorrect,
                          long long partial, const std::string& total) {
  ColumnType framed = plain_column(w(80, 132));
  framed.top = framed.bottom = '=';
  ColumnSet box = make_set({framed});
  row(box, {{kCentred, text(TX_TESTS_CONCLUSION)}});
  row(body_, {{kLeft, std::string(static_cast<std::size_t>(w(78, 130)), '-')}});
  row(body_, {{kLeft, text(TX_STATISTICS)}});
  row(body_, {{kLeft, " " + text(TX_EXECUTED) + std::to_string(executed)}});
  row(body_, {{kLeft, " " + text(TX_CORRECT_COUNT) + std::to_string(correct)}});
  row(body_, {{kLeft, " " + text(TX_INCORRECT_COUNT) + std::to_string(incorrect)}});
  row(body_, {{kLeft, " " + text(TX_PARTIAL_COUNT) + std::to_string(partial)}});
  row(body_, {{kLeft, " " + text(TX_TOTAL_TIME) + total}});
}

}  // namespace dvspost

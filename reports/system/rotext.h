// The text report (.ro): a column engine that lays texts out in bordered
// columns and writes them row by row, and one writer per report item.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace dvspost {

// A column type: its width and border characters (0: none).
struct ColumnType {
  int width = 0;
  char top = 0, bottom = 0, left = 0, right = 0;
  char top_left = 0, top_right = 0, bottom_left = 0, bottom_right = 0;
};

// A column of a set: its type, start in the line and next free row.
struct Column {
  ColumnType type;
  int start = 0;
  int row = 0;
};

// A text attribute: alignment (256 centred, 512 right, 768 left), cutting mode (1 to 3), fill.
struct TextAttr {
  int align = 768;
  int mode = 3;
  char fill = ' ';
  int max_length = -1;
};

// Columns side by side, left to right.
struct ColumnSet {
  std::vector<Column> columns;
};

// Builds a set from its types (COLOUTBND past 150 characters).
ColumnSet make_set(const std::vector<ColumnType>& types);
// Cuts `text` into the pieces a column of inner width `width` starting at `start` shows.
std::vector<std::string> cut_text(const std::string& text, int width, int start, const TextAttr& attr);

// The engine: one row at a time, written to the file when it ends.
class RowEngine {
 public:
  void begin_row(ColumnSet& set);
  void write(int column, const TextAttr& attr, const std::string& text);
  void end_row(std::FILE* out);
  // Drops a row left open by a stop.
  void reset() { set_ = nullptr; lines_.clear(); }

 private:
  std::string frame_line() const;
  ColumnSet* set_ = nullptr;
  std::vector<std::string> lines_;
};

// The report and its item writers.
class RoWriter {
 public:
  RoWriter() = default;
  RoWriter(const RoWriter&) = delete;
  RoWriter& operator=(const RoWriter&) = delete;
  ~RoWriter();

  void open(const std::string& name, bool landscape, int language);
  bool is_open() const { return out_ != nullptr; }
  void close();
  void discard();
  void reset_row() { engine_.reset(); }

  void banner();
  void header_line(const std::string& caption, const std::string& value, bool rule = false);
  void separator();
  void scenario(const std::string& name, const std::string& occurrence, const std::string& description);
  void scenario_end(const std::string& name, const std::string& duration, int conclusion);
  void block(int label);
  void procedure(const std::string& name);
  void procedure_end(const std::string& name);
  void call(bool failed, const std::string& name, const std::string& start, const std::string& end);
  void argument(bool failed, const std::string& name, const std::string& init,
                const std::string& expected, const std::string& obtained);
  void send(bool failed, const std::string& message, const std::string& channel,
            const std::string& start, const std::string& end);
  void intersend(bool failed, const std::string& value, const std::string& destination,
                 const std::string& time);
  void interrecv(bool failed, const std::string& sender, const std::string& info,
                 const std::string& start, const std::string& end);
  void waittil(bool failed, const std::string& a, const std::string& b, const std::string& start,
               const std::string& end);
  void condition(const std::string& text, bool holds);
  void event(const std::string& name, const std::string& message, const std::string& start,
             const std::string& end);
  void var(bool failed, const std::string& name);
  void var_element(const std::string& path, const std::string& value, const std::string& obtained);
  void check_element(const std::string& path, const std::string& obtained, bool event);
  void print(const std::string& a, const std::string& b, const std::string& value);
  void rendezvous(bool failed, const std::string& name, const std::string& start,
                  const std::string& end);
  void set_filters(bool unset, const std::string& modified, const std::string& active);
  void comment(const std::string& text);
  void error(const std::string& text);
  void exit_item();
  void buffer_full();
  void trace(int label, const std::string& time);
  void plain(const std::string& text);
  void summary_title();
  void summary_line(int depth, bool ko, const std::string& name);
  void statistics(long long executed, long long correct, long long incorrect, long long partial,
                  const std::string& total);

 private:
  void row(ColumnSet& set, const std::vector<std::pair<TextAttr, std::string>>& texts);
  void two(ColumnSet& set, const std::string& left, const std::string& right);
  const std::string& text(int l) const;
  int w(int portrait, int landscape) const { return landscape_ ? landscape : portrait; }

  std::FILE* out_ = nullptr;
  std::string name_, temp_;
  bool landscape_ = true;
  int language_ = 2;
  bool args_header_last_ = false;
  RowEngine engine_;
  ColumnSet banner_, header_rule_, header_, body_, arguments_, elements_, var_, scenario_,
      key_value_, operation_, wait_;
};

}  // namespace dvspost

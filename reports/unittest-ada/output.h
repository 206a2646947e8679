// Output layer of the Ada report generator: one line of the report data
// file is built at a time and handed to a line writer.
#pragma once

#include "analysis/ada/names.h"

#include <functional>
#include <string>
#include <string_view>
#include <variant>

namespace postproada {

// One argument of `x_disp`: a text (%s), a name (%z), a number (%d, %f).
using DispArg = std::variant<std::string_view, const fe_name*, int, double>;

class ReportOutput {
public:
  // Lines at least this long are emitted before more text is added.
  static constexpr std::size_t kLineLimit = 8191;

  // `write` receives every finished line, without its line end.
  explicit ReportOutput(std::function<void(std::string_view)> write) : m_write(std::move(write)) {}

  // Starts an empty line.
  void f_init() { m_line.clear(); }
  // Appends a text; a non-empty line that it would bring to the limit is
  // emitted first, so a single text of any length stays whole.
  void f_write(std::string_view text);
  // Emits the line and starts an empty one.
  void f_flush();
  // Writes `text` as one line.
  void write_line(std::string_view text);
  // Writes one line from a format with %s, %z, %d, %f and %%; false (and
  // nothing written) for any other directive or a missing argument.
  bool x_disp(std::string_view format, std::initializer_list<DispArg> args);

private:
  std::function<void(std::string_view)> m_write;
  std::string m_line;
};

}  // namespace postproada

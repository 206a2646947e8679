// Building the lines of the report data file.
#include "reports/unittest-ada/output.h"

#include <cstdio>

namespace postproada {

void ReportOutput::f_write(std::string_view text) {
  if (!m_line.empty() && m_line.size() + text.size() >= kLineLimit) {
    f_flush();
    f_init();
  }
  m_line.append(text);
}

void ReportOutput::f_flush() {
  m_write(m_line);
  m_line.clear();
}

void ReportOutput::write_line(std::string_view text) {
  f_init();
  f_write(text);
  f_flush();
}

bool ReportOutput::x_disp(std::string_view format, std::initializer_list<DispArg> args) {
  // Check the format against the arguments first, so that a bad call
  // writes nothing.
  std::size_t wanted = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    if (++i >= format.size()) return false;
    const char d = format[i];
    if (d == '%') continue;
    if (wanted >= args.size()) return false;
    const DispArg& a = args.begin()[wanted++];
    const bool fits = (d == 's' && std::holds_alternative<std::string_view>(a)) ||
                      (d == 'z' && std::holds_alternative<const fe_name*>(a)) ||
                      (d == 'd' && std::holds_alternative<int>(a)) ||
                      (d == 'f' && std::holds_alternative<double>(a));
    if (!fits) return false;
  }
  f_init();
  std::string chunk;
  const DispArg* arg = args.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      chunk += format[i];
      if (chunk.size() > 1000) {
        f_write(chunk);
        chunk.clear();
      }
      continue;
    }
    f_write(chunk);
    chunk.clear();
    const char d = format[++i];
    char number[400];
    switch (d) {
      case '%': chunk = "%"; break;
      case 's': f_write(std::get<std::string_view>(*arg++)); break;
      case 'z': f_write(fe_name_text(std::get<const fe_name*>(*arg++))); break;
      case 'd':
        std::snprintf(number, sizeof number, "%d", std::get<int>(*arg++));
        f_write(number);
        break;
      default:
        std::snprintf(number, sizeof number, "%lf", std::get<double>(*arg++));
        f_write(number);
        break;
    }
  }
  f_write(chunk);
  f_flush();
  return true;
}

}  // namespace postproada

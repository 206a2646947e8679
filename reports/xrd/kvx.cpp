// Curve files of test loops: one column per numeric value of the loop's
// variables and one line per iteration, for the curve viewer.
#include "reports/xrd/xrd.h"

#include <QCoreApplication>

#include <cstring>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane curve output of test loops 7.0.0.1";

std::string skip_blanks(const std::string& text) {
  const std::size_t at = text.find_first_not_of(' ');
  return at == std::string::npos ? std::string() : text.substr(at);
}

bool char_literal(const std::string& t) {
  if (!t.empty() && t[0] == '\\') return true;
  return t.size() >= 3 && t[0] == '\'' && (t[1] == '\\' || t[2] == '\'');
}

// A range "low<=..<=high" as the report generator writes it: the two parts.
bool split_range(const std::string& t, std::string* low, std::string* high) {
  const std::size_t at = t.find("<=");
  if (at == std::string::npos || at + 4 > t.size() || t.compare(at + 4, 2, "<=") != 0) return false;
  *low = t.substr(0, at);
  *high = t.substr(at + 6);
  return true;
}

bool numeric_text(const std::string& t) {
  if (t.empty()) return false;
  const char c = t[0];
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f') || c == '+' || c == ',' ||
         c == '-' || c == '.' || char_literal(t);
}

// The character code of a character literal, before the signed or unsigned rule.
int literal_code(const std::string& t) {
  auto code = [&](std::size_t i) { return i < t.size() ? static_cast<int>(static_cast<signed char>(t[i])) : 0; };
  if (t.size() >= 3) {
    if (t.find("''") != std::string::npos) return 39;
    if (t[0] == '\'' && t[2] == '\'') return code(1);
  }
  if (t.size() >= 3 && t[2] >= '0' && t[2] <= '9') {
    // Digits beyond an escape's three wrap around rather than overflow.
    uint32_t value = 0;
    for (std::size_t i = 2; i < t.size() && t[i] != '\''; ++i)
      value = value * 8 + static_cast<uint32_t>(t[i] - '0');
    return static_cast<int32_t>(value);
  }
  if (t.find("\\t") != std::string::npos) return 9;
  if (t.find("\\n") != std::string::npos) return 10;
  if (t.find("\\f") != std::string::npos) return 12;
  if (t.find("\\r") != std::string::npos) return 13;
  if (t.find('\'') != std::string::npos) return 39;
  return code(2);
}

// The decimal value of the leading run of digits of a base (2 or 16, upper-case letters only).
std::string leading_run(const std::string& t, int base) {
  unsigned long long value = 0;
  for (char c : t) {
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 99;
    if (digit >= base) break;
    value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
  }
  return std::to_string(value);
}

struct Column {
  const char* prefix;
  const RodText RodVariable::*value;
  enum Part { WHOLE, LOW, HIGH } part;
  bool unsigned_mode;
};

const Column INI{"ini_", &RodVariable::initial, Column::WHOLE, false};
const Column MIN{"min_", &RodVariable::expected, Column::LOW, false};
const Column MAX{"max_", &RodVariable::expected, Column::HIGH, false};
const Column OBT{"obt_", &RodVariable::obtained, Column::WHOLE, false};
const Column UINI{"uchar_ini_", &RodVariable::initial, Column::WHOLE, true};
const Column UMIN{"uchar_min_", &RodVariable::expected, Column::LOW, true};
const Column UMAX{"uchar_max_", &RodVariable::expected, Column::HIGH, true};
const Column UOBT{"uchar_obt_", &RodVariable::obtained, Column::WHOLE, true};

bool literal_value(const RodText& v) {
  return v && char_literal(skip_blanks(*v));
}

// The columns a variable has, by its values.
std::vector<const Column*> columns_of(const RodVariable& v) {
  std::vector<const Column*> columns;
  const bool ini = kvx_numeric(v.initial), exp = kvx_numeric(v.expected), obt = kvx_numeric(v.obtained);
  if (ini) columns.push_back(&INI);
  if (exp) {
    columns.insert(columns.end(), {&MIN, &MAX});
    if (obt) columns.push_back(&OBT);
  }
  if (literal_value(v.initial) || literal_value(v.expected) || literal_value(v.obtained)) {
    if (ini) columns.push_back(&UINI);
    if (exp) {
      columns.insert(columns.end(), {&UMIN, &UMAX});
      if (obt) columns.push_back(&UOBT);
    }
  }
  return columns;
}

std::string column_value(const RodVariable& v, const Column& c) {
  const RodText& value = v.*c.value;
  std::string low, high;
  if (c.part != Column::WHOLE && value && split_range(skip_blanks(*value), &low, &high))
    return kvx_value(c.part == Column::LOW ? low : high, c.unsigned_mode);
  return kvx_value(value, c.unsigned_mode);
}

// The variables of a test in curve order: each element's variables, then its environments' variables.
template <class F>
void for_each_variable(const RodTest& t, F f) {
  for (const RodElement& e : t.elements) {
    for (const RodVariable& v : e.variables) f(v);
    for (const RodEnvironment& env : e.environments)
      for (const RodVariable& v : env.variables) f(v);
  }
}

// Writes fields separated by tabs, the first one without.
class CurveLine {
 public:
  void add(const std::string& field) {
    if (!m_line.empty() || m_started) m_line += '\t';
    m_line += field;
    m_started = true;
  }
  std::string take() {
    std::string line = m_line + "\n";
    m_line.clear();
    m_started = false;
    return line;
  }

 private:
  std::string m_line;
  bool m_started = false;
};

void print(const XrdMessageSink& sink, const QString& text) {
  if (sink) sink(text + QLatin1Char('\n'));
}

QString open_error(const std::string& name) {
  return QCoreApplication::translate("Error message for the dvw2xrd tool", "(%1) Error : Unable to open the file %2.",
                                     "%1 is the name of the tool, %2 is the name of the file to open")
      .arg(QStringLiteral("dvwkvx"), QString::fromLocal8Bit(name.c_str()));
}

// A loop starts at a test named "WORD (1/N)" with N above 1: its name and N.
bool loop_start(const RodText& name, std::string* word, int* count) {
  if (!name) return false;
  char first[480];
  int i = 0, n = 0;
  if (std::sscanf(name->c_str(), "%479s (%d/%d)", first, &i, &n) != 3 || i != 1 || n <= 1) return false;
  *word = first;
  const std::size_t cut = word->find("_1");
  if (cut != std::string::npos) word->resize(cut);
  *count = n;
  return true;
}

}  // namespace

bool kvx_numeric(const RodText& value) {
  if (!value) return false;
  const std::string t = skip_blanks(*value);
  std::string low, high;
  if (split_range(t, &low, &high)) return numeric_text(skip_blanks(low)) && numeric_text(skip_blanks(high));
  return numeric_text(t);
}

std::string kvx_value(const RodText& value, bool unsigned_mode) {
  if (!kvx_numeric(value)) return "0";
  const std::string t = skip_blanks(*value);
  if (char_literal(t)) {
    int code = literal_code(t);
    if (!unsigned_mode && code >= 128) code -= 256;
    return std::to_string(code);
  }
  const char last = t.back();
  if (last == 'B' || last == 'b') return leading_run(t, 2);
  if (last == 'H' || last == 'h') return leading_run(t, 16);
  return t;
}

bool kvx_write_loops(const RodReport& report, const std::string& base, const std::string* log_path,
                     const XrdMessageSink& sink) {
  int counter = 0;
  bool written = true;
  for (const RodService& s : report.services) {
    const std::string service = s.name.value_or(std::string());
    for (std::size_t first = 0; first < s.tests.size(); ++first) {
      std::string name;
      int n = 0;
      if (!loop_start(s.tests[first].name, &name, &n)) continue;
      const std::string file_name = base + "_" + std::to_string(++counter) + ".kvx";
      FILE* file = std::fopen(file_name.c_str(), "w");
      if (!file) {
        print(sink, open_error(file_name));
        return false;
      }
      print(sink, QCoreApplication::translate("Warning message for the dvw2xrd tool",
                                              "(%1) Generation of graphic results \"%2\" for %3/%4.",
                                              "%1 is the name of the tool, %2 is the name of the file to open, %3 and "
                                              "%4 the name of specific section of the test script file")
                      .arg(QStringLiteral("dvw2xrd"), QString::fromLocal8Bit(file_name.c_str()),
                           QString::fromLocal8Bit(service.c_str()), QString::fromLocal8Bit(name.c_str())));
      // A log that cannot be written loses the line; the curve file is still written.
      if (log_path && !append_log_line(*log_path, "KVX " + file_name)) {
        print(sink, open_error(*log_path));
        written = false;
      }
      CurveLine line;
      for_each_variable(s.tests[first], [&](const RodVariable& v) {
        const std::string var = QString::fromLocal8Bit(v.name.value_or(std::string()).c_str()).toUtf8().toStdString();
        for (const Column* c : columns_of(v)) line.add(c->prefix + var);
      });
      std::string text = line.take();
      const std::size_t end = std::min(s.tests.size(), first + static_cast<std::size_t>(n));
      for (std::size_t i = first; i < end; ++i) {
        for_each_variable(s.tests[i], [&](const RodVariable& v) {
          for (const Column* c : columns_of(v)) line.add(column_value(v, *c));
        });
        text += line.take();
      }
      const bool complete = std::fwrite(text.data(), 1, text.size(), file) == text.size();
      if (std::fclose(file) != 0 || !complete) {
        print(sink, open_error(file_name));
        return false;
      }
      first = end - 1;
    }
  }
  return written;
}

bool append_log_line(const std::string& log_path, const std::string& line) {
  FILE* log = std::fopen(log_path.c_str(), "a");
  if (!log) return false;
  const std::string text = line + "\n";
  const bool complete = std::fwrite(text.data(), 1, text.size(), log) == text.size();
  return std::fclose(log) == 0 && complete;
}

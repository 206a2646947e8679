// Table checks of database tests: the data file the harness unloaded a
// table into after the call, compared row by row with the expected-values
// file the description names for the check's iteration.
#include "reports/unittest/run.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>

namespace postpro {
namespace {

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool starts_with(std::string_view text, std::string_view head) {
  return text.substr(0, head.size()) == head;
}

// The items of a bracketed list "[a,b]" (the brackets may be absent).
std::vector<std::string> list_items(std::string_view text) {
  std::string list = trimmed(text);
  if (!list.empty() && list.front() == '[') list.erase(0, 1);
  if (!list.empty() && list.back() == ']') list.pop_back();
  std::vector<std::string> items;
  std::size_t start = 0;
  for (;;) {
    std::size_t comma = list.find(',', start);
    items.push_back(trimmed(std::string_view(list).substr(start, comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return items;
}

// The position (from 1) of loop level `level` in iteration `iteration` of a
// test repeated by the counts "c1,c2,..." (the first level outermost).
long long loop_position(const std::string& repetition, int level, long long iteration) {
  std::vector<long long> counts;
  for (const std::string& c : list_items(repetition))
    if (!c.empty()) counts.push_back(std::max(1LL, std::atoll(c.c_str())));
  if (level < 1 || level > static_cast<int>(counts.size())) return 1;
  long long inner = 1;
  for (std::size_t m = static_cast<std::size_t>(level); m < counts.size(); ++m) inner *= counts[m];
  return ((iteration - 1) / inner) % counts[static_cast<std::size_t>(level - 1)] + 1;
}

// The file a list form "<key> (n) DANS [..]" or "<key> DANS [..]" gives at
// the iteration, with its position; a form "<key>=file" gives the file.
std::string file_of(const std::string& part, std::size_t key_length, const std::string& repetition,
                    long long iteration, long long& position) {
  std::string_view rest = std::string_view(part).substr(std::min(key_length, part.size()));
  std::size_t dans = rest.find("DANS");
  if (dans == std::string_view::npos) {
    position = 1;
    rest = rest.substr(rest.find_first_not_of("= ") == std::string_view::npos ? rest.size()
                                                                             : rest.find_first_not_of("= "));
    if (!rest.empty() && rest.front() == '?') rest.remove_prefix(1);
    return trimmed(rest);
  }
  int level = 1;
  std::size_t open = rest.find('(');
  if (open != std::string_view::npos && open < dans) level = std::atoi(std::string(rest.substr(open + 1)).c_str());
  if (position <= 0) position = loop_position(repetition, level, iteration);
  const std::vector<std::string> items = list_items(rest.substr(dans + 4));
  if (position > static_cast<long long>(items.size())) return std::string();
  return items[static_cast<std::size_t>(position - 1)];
}

bool whole_number(const std::string& text, long double& value) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtold(text.c_str(), &end);
  return end != nullptr && *end == '\0' && errno == 0;
}

// Numbers compare by value (1.5 and 1.50), other fields as texts; NULL
// equals only NULL.
bool same_field(const TableField& a, const TableField& b) {
  if (a.null || b.null) return a.null == b.null;
  if (a.text == b.text) return true;
  long double x, y;
  return whole_number(a.text, x) && whole_number(b.text, y) && x == y;
}

std::string shown(const TableField& f) {
  return f.null ? std::string("NULL") : f.text;
}

// The alignment of two row sequences: pairs (i, j) of equal rows, in order.
std::vector<std::pair<std::size_t, std::size_t>> common_rows(
    const std::vector<std::vector<TableField>>& a, const std::vector<std::vector<TableField>>& b,
    const std::vector<std::pair<std::size_t, std::size_t>>& columns) {
  auto equal = [&](std::size_t i, std::size_t j) {
    for (const auto& [x, y] : columns)
      if (!same_field(a[i][x], b[j][y])) return false;
    return true;
  };
  std::vector<std::pair<std::size_t, std::size_t>> pairs;
  const std::size_t n = a.size(), m = b.size();
  // Beyond a few million cells the rows are paired by position.
  if (n * m > 4000000) {
    for (std::size_t i = 0; i < std::min(n, m); ++i)
      if (equal(i, i)) pairs.emplace_back(i, i);
    return pairs;
  }
  std::vector<std::vector<unsigned>> longest(n + 1, std::vector<unsigned>(m + 1, 0));
  for (std::size_t i = n; i-- > 0;)
    for (std::size_t j = m; j-- > 0;)
      longest[i][j] = equal(i, j) ? longest[i + 1][j + 1] + 1 : std::max(longest[i + 1][j], longest[i][j + 1]);
  for (std::size_t i = 0, j = 0; i < n && j < m;) {
    if (equal(i, j) && longest[i][j] == longest[i + 1][j + 1] + 1) {
      pairs.emplace_back(i++, j++);
    } else if (longest[i + 1][j] >= longest[i][j + 1]) {
      ++i;
    } else {
      ++j;
    }
  }
  return pairs;
}

TableDifference row_difference(TableDifference::Kind kind, const std::string& table, std::size_t row,
                               const std::vector<TableField>& fields,
                               const std::vector<std::size_t>& columns) {
  TableDifference d;
  d.kind = kind;
  d.name = table + "[" + std::to_string(row + 1) + "]";
  std::string text;
  for (std::size_t c : columns) text += (text.empty() ? "" : ", ") + shown(fields[c]);
  (kind == TableDifference::Missing ? d.expected : d.obtained) = text;
  return d;
}

}  // namespace

bool table_read(const std::string& path, TableFile& out) {
  out = TableFile();
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  bool first = true;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<TableField> fields;
    std::size_t start = 0;
    for (;;) {
      std::size_t tab = line.find('\t', start);
      std::string raw = line.substr(start, tab - start);
      TableField f;
      if (raw == "\\N") {
        f.null = true;
      } else {
        for (std::size_t i = 0; i < raw.size(); ++i) {
          if (raw[i] == '\\' && i + 1 < raw.size()) {
            char e = raw[++i];
            // A blob keeps its "\x" form: compared as a text.
            if (e == 'x' && i == 1) f.text += "\\x";
            else f.text += e == 't' ? '\t' : e == 'n' ? '\n' : e == 'r' ? '\r' : e;
          } else {
            f.text += raw[i];
          }
        }
      }
      fields.push_back(std::move(f));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    if (first) {
      for (TableField& f : fields) out.columns.push_back(f.text);
      first = false;
    } else {
      fields.resize(out.columns.size());
      out.rows.push_back(std::move(fields));
    }
  }
  return !first;
}

std::vector<TableDifference> table_compare(const std::string& table, const TableFile& expected,
                                           const TableFile& obtained, int limit_mode,
                                           const std::vector<std::string>& limits) {
  std::vector<TableDifference> diffs;
  std::vector<std::pair<std::size_t, std::size_t>> columns;
  std::vector<std::size_t> expected_columns, obtained_columns;
  for (std::size_t x = 0; x < expected.columns.size(); ++x) {
    const std::string name = lower(expected.columns[x]);
    const bool listed = std::find(limits.begin(), limits.end(), name) != limits.end();
    if ((limit_mode == 1 && !listed) || (limit_mode == 2 && listed)) continue;
    std::size_t y = 0;
    while (y < obtained.columns.size() && lower(obtained.columns[y]) != name) ++y;
    if (y == obtained.columns.size()) {
      TableDifference d;
      d.kind = TableDifference::MissingColumn;
      d.name = table + "." + expected.columns[x];
      d.expected = expected.columns[x];
      diffs.push_back(std::move(d));
      continue;
    }
    columns.emplace_back(x, y);
    expected_columns.push_back(x);
    obtained_columns.push_back(y);
  }
  if (!diffs.empty()) return diffs;
  const auto pairs = common_rows(expected.rows, obtained.rows, columns);
  std::size_t i = 0, j = 0;
  auto gap = [&](std::size_t until_i, std::size_t until_j) {
    // A row missing and a row left over side by side are one changed row
    // when they agree on at least as many fields as they differ on.
    for (; i < until_i && j < until_j; ++i, ++j) {
      std::size_t same = 0;
      for (const auto& [x, y] : columns) same += same_field(expected.rows[i][x], obtained.rows[j][y]) ? 1 : 0;
      if (2 * same < columns.size()) {
        diffs.push_back(row_difference(TableDifference::Missing, table, i, expected.rows[i], expected_columns));
        diffs.push_back(row_difference(TableDifference::Extra, table, j, obtained.rows[j], obtained_columns));
        continue;
      }
      for (const auto& [x, y] : columns) {
        if (same_field(expected.rows[i][x], obtained.rows[j][y])) continue;
        TableDifference d;
        d.kind = TableDifference::Changed;
        d.name = table + "[" + std::to_string(i + 1) + "]." + expected.columns[x];
        d.expected = shown(expected.rows[i][x]);
        d.obtained = shown(obtained.rows[j][y]);
        diffs.push_back(std::move(d));
      }
    }
    for (; i < until_i; ++i)
      diffs.push_back(row_difference(TableDifference::Missing, table, i, expected.rows[i], expected_columns));
    for (; j < until_j; ++j)
      diffs.push_back(row_difference(TableDifference::Extra, table, j, obtained.rows[j], obtained_columns));
  };
  for (const auto& [a, b] : pairs) {
    gap(a, b);
    i = a + 1;
    j = b + 1;
  }
  gap(expected.rows.size(), obtained.rows.size());
  return diffs;
}

TableJudgement table_judge(const TableCheck& record, bool result_found, const std::string& result_file,
                           const std::string& repetition, long long iteration) {
  TableJudgement j;
  const std::string& table = record.field[1];
  const std::string& init = record.field[3];
  const std::string& va = record.field[4];
  // Nothing is expected of the table (VA ==), or its contents were learned.
  if (starts_with(va, "VA==") || trimmed(va) == "VA=?") return j;
  long long position = 0;
  std::string expected_file = file_of(va, 2, repetition, iteration, position);
  if (expected_file == "init" || expected_file == "INIT") {
    const bool kept = starts_with(init, "INIT==");
    expected_file = file_of(init, kept ? 6 : 4, repetition, iteration, position);
  }
  j.compared = true;
  j.expected_file = expected_file;
  std::vector<std::string> limits;
  int limit_mode = 0;
  const std::string& limitation = record.field[6];
  if (starts_with(limitation, "INCLUS=") || starts_with(limitation, "EXCLUS=")) {
    limit_mode = limitation[0] == 'I' ? 1 : 2;
    for (const std::string& item : list_items(std::string_view(limitation).substr(7))) limits.push_back(lower(item));
  }
  TableFile expected, obtained;
  auto unread = [&](const std::string& file, bool expected_side) {
    TableDifference d;
    d.kind = TableDifference::NotRead;
    d.name = table;
    (expected_side ? d.expected : d.obtained) = file;
    j.differences.push_back(std::move(d));
  };
  if (!table_read(expected_file, expected)) unread(expected_file, true);
  if (!result_found || !table_read(result_file, obtained)) unread(result_found ? result_file : std::string(), false);
  if (j.differences.empty()) j.differences = table_compare(table, expected, obtained, limit_mode, limits);
  j.incorrect = !j.differences.empty();
  return j;
}

}  // namespace postpro

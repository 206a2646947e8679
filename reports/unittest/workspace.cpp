// The constants workspace (CONST name=value files that tests fill from the
// values the program computed) and the element naming of extended arrays
// and of arrays declared with index ranges.
#include "reports/unittest/run.h"

#include "foundation/expr.h"
#include "foundation/files.h"
#include "foundation/textlib.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace postpro {
namespace {

constexpr std::size_t kConstantLimit = 8192;

bool has_bracket(std::string_view text) {
  return text.find_first_of("[]") != std::string_view::npos;
}

void parse_constant_line(Run& run, const std::string& file, const std::string& line) {
  std::size_t blank = line.find_first_of(" \t");
  if (blank == std::string::npos) {
    rep_warning(run, "LIGCSTINC", file);
    rep_warning(run, "LIGNTRAIT", line);
    return;
  }
  std::string keyword = trimmed(std::string_view(line).substr(0, blank));
  std::string rest = trimmed(std::string_view(line).substr(blank + 1));
  if (keyword != "CONST") {
    rep_warning(run, "LIGCSTINC", file);
    rep_warning(run, "SYNTAXERR", "CONST");
    rep_warning(run, "LIGNTRAIT", line);
    return;
  }
  std::size_t eq = rest.find('=');
  if (eq == std::string::npos) {
    rep_warning(run, "LIGCSTINC", file);
    rep_warning(run, "SYNTAXERR", "'='");
    rep_warning(run, "LIGNTRAIT", line);
    return;
  }
  WsConstant c;
  c.name = trimmed(std::string_view(rest).substr(0, eq));
  c.value = trimmed(std::string_view(rest).substr(eq + 1));
  c.old_value = c.value;
  c.from_file = true;
  run.ws.constants.push_back(std::move(c));
}

// The integer value of a bound, or nothing when it is not an integer.
struct Bound {
  ExprClass cls = ExprClass::ERROR;
  long long value = 0;
  bool single_char = false;
};

Bound type_bound(Run& run, const std::string& text) {
  Bound b;
  ExprValue v;
  std::string t = trimmed(text);
  if (t.size() == 3 && (t[0] == '\'') && t[2] == '\'') {
    b.cls = ExprClass::STRING_CST;
    b.single_char = true;
    b.value = static_cast<unsigned char>(t[1]);
    return b;
  }
  if (!expr_parse(t, v, run.lang_code, PROC_NONE, 0, TYPE_INCONNU, 0)) {
    b.cls = ExprClass::IDENTIFIER;
    return b;
  }
  b.cls = v.cls;
  if (v.cls == ExprClass::INTEGER_CST) {
    int n = 0;
    if (pint_fits_signed(v.integer, 31)) pint_to_int(n, v.integer);
    b.value = n;
  } else if (v.cls == ExprClass::STRING_CST) {
    std::string s = v.text;
    if (s.size() >= 2 && (s.front() == '\'' || s.front() == '"') && s.back() == s.front())
      s = s.substr(1, s.size() - 2);
    b.single_char = s.size() == 1;
    if (b.single_char) b.value = static_cast<unsigned char>(s[0]);
  }
  return b;
}

bool unknown_class(ExprClass c) {
  return c == ExprClass::IDENTIFIER || c == ExprClass::IRREDUCTIBLE_EXPRESSION ||
         c == ExprClass::ERROR;
}

}  // namespace

void ws_read_constants(Run& run, const std::string& file) {
  std::FILE* f = std::fopen(file.c_str(), "r");
  if (!f) rep_fatal(run, "IMPOUVFIC", file);
  run.ws.constants_read = true;
  std::string logical;
  bool have = false;
  std::string line;
  auto flush = [&] {
    if (have) parse_constant_line(run, file, logical);
    have = false;
    logical.clear();
  };
  while (gio_read_line(f, line)) {
    std::string t = trimmed(line);
    if (t.compare(0, 2, "--") == 0) continue;
    if (!t.empty() && t[0] == '&') {
      logical += trimmed(std::string_view(t).substr(1));
      continue;
    }
    flush();
    if (t.empty()) continue;
    logical = t;
    have = true;
  }
  flush();
  std::fclose(f);
}

WsConstant* ws_find(Run& run, std::string_view name, int number) {
  for (WsConstant& c : run.ws.constants) {
    if (number != 0 ? c.number == number : c.name == name) return &c;
  }
  return nullptr;
}

void ws_insert(Run& run, std::string_view record) {
  std::size_t blank = record.find(' ');
  if (blank == std::string_view::npos) rep_fatal(run, "STXERRTDC", record);
  int number = str_parse_int(run, record.substr(1));
  std::string name = trimmed(record.substr(blank + 1));
  if (WsConstant* c = ws_find(run, name, 0)) {
    c->number = number;
    c->value.clear();
    c->value_count = 0;
    if (c->state != 'I') c->state = 'M';
    return;
  }
  WsConstant c;
  c.name = name;
  c.number = number;
  c.state = 'I';
  run.ws.constants.push_back(std::move(c));
}

void ws_add_value(Run& run, std::string_view line) {
  std::size_t blank = line.find(' ');
  if (blank == std::string_view::npos) rep_fatal(run, "STXERRRIO", line);
  int number = line.size() > 1 && line[1] >= '0' && line[1] <= '9' ? str_parse_int(run, line.substr(1)) : 0;
  WsConstant* c = number != 0 ? ws_find(run, "", number) : nullptr;
  if (!c) {
    rep_warning(run, "INCLIGRIO", line);
    rep_warning(run, "LIGNTRAIT", line);
    return;
  }
  std::string part = trimmed(line.substr(blank + 1));
  if (c->state == 'E') return;
  if (c->value.size() + part.size() >= kConstantLimit) {
    rep_warning(run, "CSTTOLONG", c->name);
    c->state = 'E';
    return;
  }
  if (c->value_count == 0) {
    c->value = part;
  } else if (!part.empty() && part[0] == '*') {
    // a filler part: nothing to add
  } else if (!part.empty() && part[0] == '[') {
    if (c->value.empty() || c->value.back() != '[') c->value += ',';
    c->value += part;
  } else if (!part.empty() && part[0] == ']') {
    c->value += part;
    ws_simplify(run, c->value);
  } else {
    if (c->value.empty() || c->value.back() != '[') c->value += ',';
    c->value += part;
  }
  ++c->value_count;
}

void ws_simplify(Run& run, std::string& value) {
  std::size_t open = value.rfind('[');
  if (open == std::string::npos)
    rep_internal(run, "ERRINTFCT", "simplifier_valeur_constante");
  if (value.size() < open + 2) return;
  std::string inside = value.substr(open + 1, value.size() - open - 2);
  if (has_bracket(inside)) return;
  std::vector<std::string> items;
  std::size_t start = 0;
  for (;;) {
    std::size_t comma = inside.find(',', start);
    items.push_back(inside.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  for (const std::string& item : items)
    if (item != items.front()) return;
  value = value.substr(0, open) + items.front();
}

void ws_write_constants(Run& run, const std::string& file) {
  // The file is rebuilt beside itself and replaces the old one only when
  // complete, so a failed run leaves the previous constants intact.
  std::string temp = file + ".XXXXXX";
  std::vector<char> pattern(temp.begin(), temp.end());
  pattern.push_back('\0');
  int fd = mkstemp(pattern.data());
  std::FILE* f = fd < 0 ? nullptr : fdopen(fd, "w");
  if (!f) {
    if (fd >= 0) ::close(fd);
    rep_fatal(run, "IMPOUVFIC", file);
  }
  temp = pattern.data();
  const int lang = run.settings.report_language;
  const std::string rule(132, '-');
  std::string out;
  out += rule + "\n";
  out += "-- " + txt(Txt::ExecutionDate, lang) + ": " + run.header.h0 + "\n";
  out += "-- " + txt(Txt::CommandLine, lang) + ": " + run.header.c0 + "\n";
  out += "-- \n";
  for (const WsConstant& c : run.ws.constants) {
    if (c.state == 'E')
      out += std::string("-- ") + (lang == 2 ? "Error: too long constant: " : "Erreur: constante trop longue: ") +
             " " + c.name + "\n";
    else if (c.state == 'I')
      out += std::string("-- ") + (lang == 2 ? "Insertion of" : "Insertion de") + " " + c.name + "\n";
    else if (c.state == 'M')
      out += std::string("-- ") + (lang == 2 ? "Modification of" : "Modification de") + " " + c.name + "\n";
  }
  out += rule + "\n";
  for (const WsConstant& c : run.ws.constants) {
    // A constant whose new value is unusable, or that got none, keeps the
    // value the file had; one that never had a value is left out.
    bool keep_old = c.state == 'E' || (c.state != ' ' && c.value_count == 0);
    if (keep_old && !c.from_file) continue;
    out += "CONST " + c.name + "=" + (keep_old ? c.old_value : c.value) + "\n";
  }
  bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  ok = std::fclose(f) == 0 && ok;
  if (!ok) {
    ::unlink(temp.c_str());
    rep_fatal(run, "IMPECRFIC", file);
  }
  if (std::rename(temp.c_str(), file.c_str()) != 0) {
    ::unlink(temp.c_str());
    rep_fatal(run, "IMPFERFIC", file);
  }
}

void ext_read_rows(Run& run, int channel) {
  std::string record;
  while (fic_peek_char(run, channel) == 'K') {
    if (!fic_read_record(run, channel, record)) break;
    if (record.size() < 2 || record[1] < '0' || record[1] > '9') continue;
    int number = str_parse_int(run, std::string_view(record).substr(1));
    // Only rows that a result line can name are kept.
    if (number < 1 || number > run.ws.largest_k_number) continue;
    VariableRecord v;
    tdc_decode_variable(run, record, v);
    int parts = run.ws.largest_index_count + 1;
    ExtRow row;
    row.name = ext_split_template(v.name, parts);
    row.format = v.format;
    row.initial = ext_split_template(v.initial, parts);
    row.expected = ext_split_template(v.expected, parts);
    run.ws.rows[number] = std::move(row);
  }
}

std::vector<std::string> ext_split_template(std::string_view text, int max_parts) {
  std::vector<std::string> parts;
  std::size_t quote = text.find('"');
  std::size_t start = 0;
  while (static_cast<int>(parts.size()) + 1 < std::max(max_parts, 1)) {
    std::size_t mark = text.find("..", start);
    if (mark == std::string_view::npos || (quote != std::string_view::npos && mark > quote)) break;
    parts.emplace_back(text.substr(start, mark - start));
    start = mark + 2;
  }
  parts.emplace_back(text.substr(start));
  return parts;
}

std::string ext_element_name(std::string_view path_and_value, const std::vector<std::string>& parts) {
  std::string_view path = path_and_value.substr(0, path_and_value.find('!'));
  std::vector<std::string> indexes;
  std::size_t start = 0;
  for (;;) {
    std::size_t comma = path.find(',', start);
    indexes.push_back(trimmed(path.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    out += parts[i];
    if (i + 1 < parts.size()) out += i < indexes.size() ? indexes[i] : std::string("..");
  }
  return out;
}

bool dim_build(Run& run, std::string_view designator, bool initial_list, bool expected_list,
               std::vector<ArrayDimension>& chain) {
  chain.clear();
  VarRangePart* head = nullptr;
  int ok = var_range_parse(designator, head);
  for (const VarRangePart* p = head; p; p = p->next) {
    ArrayDimension d;
    d.text = p->text;
    d.initial_list = initial_list;
    d.expected_list = expected_list;
    if (!p->has_range) {
      d.count = -1;  // a plain text part: no index of its own
      chain.push_back(d);
      continue;
    }
    Bound low = type_bound(run, p->low);
    Bound high = type_bound(run, p->high);
    d.low = low.value;
    if (low.cls == high.cls) {
      if (unknown_class(low.cls)) {
        d.count = DIM_UNKNOWN;
      } else if (low.cls == ExprClass::INTEGER_CST) {
        d.count = high.value - low.value;
      } else if (low.cls == ExprClass::STRING_CST) {
        if (low.single_char && high.single_char) {
          d.count = high.value - low.value;
          d.low_is_char = true;
        } else {
          rep_error(run, "TYPESMISM", rep_tr("CHAR, STRING").toLocal8Bit().toStdString());
          d.count = DIM_UNKNOWN;
        }
      } else {
        rep_error(run, "TYPEBORNE", std::to_string(static_cast<int>(low.cls)));
        d.count = DIM_UNKNOWN;
      }
    } else {
      rep_error(run, "TYPESMISM",
                std::to_string(static_cast<int>(low.cls)) + " , " + std::to_string(static_cast<int>(high.cls)));
      d.count = DIM_UNKNOWN;
    }
    if (d.count != DIM_UNKNOWN && d.count < 0) {
      d.count = -d.count;
      d.descending = true;
    }
    chain.push_back(d);
  }
  var_range_free(head);
  // Strides from the last dimension back to the first.
  long long next = 1;
  for (std::size_t i = chain.size(); i-- > 0;) {
    ArrayDimension& d = chain[i];
    if (d.count < 0) {
      d.stride = next;
      continue;
    }
    if (d.count == DIM_UNKNOWN || next == DIM_UNKNOWN) d.stride = DIM_UNKNOWN;
    else d.stride = std::min<long long>((d.count + 1) * next, DIM_UNKNOWN);
    next = d.stride;
  }
  return ok != 0;
}

void dim_element(Run& run, const std::vector<ArrayDimension>& chain, long long n,
                 const VariableRecord& record, std::string& name, std::string& initial,
                 std::string& expected) {
  if (chain.empty()) rep_internal(run, "ERRINTFCT", "calc_nomvar - local_var a NIL");
  name.clear();
  initial = record.initial;
  expected = record.expected;
  long long r = n - 1;
  for (std::size_t i = 0; i < chain.size(); ++i) {
    const ArrayDimension& d = chain[i];
    name += d.text;
    if (d.count < 0) continue;
    long long next = 1;
    for (std::size_t j = i + 1; j < chain.size(); ++j)
      if (chain[j].count >= 0) {
        next = chain[j].stride;
        break;
      }
    if (next <= 0 || next == DIM_UNKNOWN) next = 1;
    long long index = r / next;
    std::string item;
    if (d.initial_list && str_list_item(initial, static_cast<int>(index + 1), item, run.lang_code))
      initial = item;
    if (d.expected_list && str_list_item(expected, static_cast<int>(index + 1), item, run.lang_code))
      expected = item;
    long long value = d.descending ? d.low - index : d.low + index;
    if (d.low_is_char) {
      name += "'";
      name += static_cast<char>(value);
      name += "'";
    } else {
      Pint p;
      pint_from_int(p, static_cast<int>(value));
      std::string text;
      expr_value_text(expr_integer(p), run.lang_code, PROC_NONE, TYPE_ENTIER, FMT_DECIMAL_DEF, 0, text);
      name += text;
    }
    r %= next;
  }
}

void dim_set_count(Run& run, std::vector<ArrayDimension>& chain, long long count, int n) {
  std::size_t reached = 0;
  int links = n - 2;
  std::size_t i = 0;
  for (; i < chain.size(); ++i) {
    if (chain[i].count < 0) continue;
    if (static_cast<int>(reached) == links) break;
    ++reached;
  }
  if (links < 0 || i >= chain.size()) {
    rep_warning_qs(run, "INCTDCRIO", rep_tr("incoherent dimension in the current array"));
    return;
  }
  chain[i].stride = count;
}

}  // namespace postpro

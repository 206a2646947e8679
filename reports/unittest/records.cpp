// Decoding of result lines (.rio) and description records (.tdc), and the
// number and text helpers the report generator reads and writes them with.
#include "reports/unittest/run.h"

#include "foundation/textlib.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace postpro {
namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool is_hex(char c) {
  return is_digit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

int hex_value(char c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'a') return c - 'a' + 10;
  return c - 'A' + 10;
}

// The first word of the trimmed text (up to a blank).
std::string first_word(std::string_view text) {
  std::string t = trimmed(text);
  std::size_t blank = t.find_first_of(" \t");
  if (blank != std::string::npos) t.resize(blank);
  return t;
}

std::string after_first_blank(std::string_view text) {
  std::size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return std::string();
  return trimmed(text.substr(blank + 1));
}

[[noreturn]] void bad_result_line(Run& run, std::string_view line) {
  rep_fatal(run, "STXERRRIO", line);
}

// Reads the number written right after the kind letter; without digits the
// line is malformed.
int leading_number(Run& run, std::string_view line) {
  if (line.size() < 2 || !is_digit(line[1])) bad_result_line(run, line);
  return str_parse_int(run, line.substr(1));
}

constexpr std::string_view kRecordKinds = "ABCDFGIJKLMNOPRSTUVW";

}  // namespace

bool starts_with_digit(std::string_view text) {
  return !text.empty() && is_digit(text[0]);
}

std::string trimmed(std::string_view text) {
  std::string out;
  str_trim(text, out);
  return out;
}

// A stub parameter record carries the parameter's path and then, as a
// variable record does, its format and values (" RA=FORM=..."); the name is
// the path alone.
std::string stub_parameter_name(std::string_view text) {
  std::string name = trimmed(text);
  std::size_t attributes = name.find(" RA=");
  if (attributes != std::string::npos) name = trimmed(std::string_view(name).substr(0, attributes));
  return name;
}

bool quote_left_open(std::string_view record, int lang) {
  const bool backslash = lang == 3 || lang == 6;
  bool open = false;
  for (std::size_t i = 0; i < record.size(); ++i) {
    const char c = record[i];
    if (open) {
      if (backslash && c == '\\') ++i;
      else if (c == '"') open = false;
      continue;
    }
    if (c == '\'' && i + 2 < record.size() && record[i + 2] == '\'') {
      i += 2;
    } else if (c == '\'' && backslash && i + 3 < record.size() && record[i + 1] == '\\' && record[i + 3] == '\'') {
      i += 3;
    } else if (c == '"') {
      open = true;
    }
  }
  return open;
}

int str_parse_int(Run& run, std::string_view text) {
  std::string word = first_word(text);
  if (word.empty() || !is_digit(word[0])) rep_fatal(run, "TRFSTRINT", text);
  long long value = 0;
  if (word.back() == 'H' || word.back() == 'h') {
    for (char c : word) {
      if (!is_hex(c)) break;
      value = std::min<long long>(value * 16 + hex_value(c), 2147483647);
    }
  } else {
    for (char c : word) {
      if (!is_digit(c)) break;
      value = std::min<long long>(value * 10 + (c - '0'), 2147483647);
    }
  }
  return static_cast<int>(value);
}

double str_parse_real(Run& run, std::string_view text, int& decimals) {
  decimals = 0;
  std::string word = first_word(text);
  if (word.empty() || !is_digit(word[0])) rep_fatal(run, "TRFSTRINT", text);
  if (word.back() == 'H' || word.back() == 'h') return str_parse_int(run, word);
  double value = 0;
  std::size_t i = 0;
  for (; i < word.size() && is_digit(word[i]); ++i) value = value * 10 + (word[i] - '0');
  if (i < word.size() && (word[i] == '.' || word[i] == ',')) {
    double scale = 0.1;
    for (++i; i < word.size() && is_digit(word[i]); ++i) {
      value += (word[i] - '0') * scale;
      scale /= 10;
      ++decimals;
    }
  }
  return value;
}

std::string real_to_text(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  std::string out = value < 0 ? "-" : "";
  long double v = std::fabs(static_cast<long double>(value));
  long double unit = std::pow(10.0L, decimals);
  // Add half a unit of the last decimal, then cut.
  long double scaled = std::floor(v * unit + 0.5L);
  char digits[128];
  std::snprintf(digits, sizeof digits, "%.0Lf", scaled);
  std::string d = digits;
  if (decimals == 0) return out + d;
  if (static_cast<int>(d.size()) <= decimals) d.insert(0, decimals - d.size() + 1, '0');
  out += d.substr(0, d.size() - static_cast<std::size_t>(decimals));
  out += '.';
  out += d.substr(d.size() - static_cast<std::size_t>(decimals));
  return out;
}

bool str_fold_for_width(std::string_view text, std::string_view break_before,
                        std::string_view break_after, int width, int lang, std::string& first,
                        std::string& rest) {
  if (width <= 0 || static_cast<int>(text_width(text)) < width) {
    first = std::string(text);
    rest.clear();
    return true;
  }
  std::string head, tail;
  str_split_for_width(text, break_before, break_after, width, lang, head, tail);
  if (head.empty() || static_cast<int>(text_width(head)) > width) {
    first = text_left(text, static_cast<std::size_t>(width));
    rest = text_after(text, static_cast<std::size_t>(width));
  } else {
    first = std::move(head);
    rest = std::move(tail);
  }
  return true;
}

void rio_decode_line(Run& run, std::string_view line, int channel, RioLine& out) {
  out = RioLine();
  if (line.empty()) {
    rep_warning_qs(run, "UNKNOWLIN", rep_tr("DECRIO2 : empty line, not handled"));
    return;
  }
  out.kind = line[0];
  switch (out.kind) {
    case 'A':
    case 'K':
    case 'V':
    case 'X':
    case 'Y': {
      std::string_view after_kind = line.substr(1);
      std::size_t blank = after_kind.find(' ');
      if (blank == std::string_view::npos || !starts_with_digit(after_kind)) bad_result_line(run, line);
      out.number = str_parse_int(run, after_kind.substr(0, blank));
      out.has_number = true;
      std::string rest(after_kind.substr(blank + 1));
      if (out.kind == 'K') {
        std::string path, value_part;
        if (!str_split_top_level(rest, "!", path, value_part, run.lang_code)) bad_result_line(run, line);
        out.index_path = trimmed(path) + "!";
        fic_set_test_path(run, out.number, out.index_path, channel);
        rest = value_part;
      }
      std::string value, remainder;
      if (!str_split_top_level(rest, " \t", value, remainder, run.lang_code)) bad_result_line(run, line);
      out.value = trimmed(value);
      if (out.kind == 'K') out.value = out.index_path + out.value;
      if (out.kind == 'Y' && !out.value.empty()) {
        int lang = run.settings.message_language;
        if (out.value[0] == '!') out.value = txt(Txt::NotExpectedItem, lang);
        else if (out.value[0] == '#') out.value = txt(Txt::BadItem, lang);
        else if (out.value[0] == '?') out.value = txt(Txt::ExpectedItem, lang);
      }
      std::size_t ra = remainder.find("RA=");
      if (ra == std::string::npos) bad_result_line(run, line);
      std::size_t v = ra + 3;
      while (v < remainder.size() && (remainder[v] == ' ' || remainder[v] == '\t')) ++v;
      if (v >= remainder.size() || (remainder[v] != 'T' && remainder[v] != 'F')) bad_result_line(run, line);
      out.verdict = remainder[v] == 'T' ? 1 : 0;
      std::string_view bounds = std::string_view(remainder).substr(v + 1);
      std::size_t mi = bounds.find("MI=");
      if (mi != std::string_view::npos) {
        std::size_t ma = bounds.find("MA=", mi + 3);
        if (ma == std::string_view::npos) bad_result_line(run, line);
        out.minimum = trimmed(bounds.substr(mi + 3, ma - mi - 3));
        out.maximum = trimmed(bounds.substr(ma + 3));
      }
      return;
    }
    case 'B':
      if (line.size() > 1 && is_digit(line[1])) {
        out.number = str_parse_int(run, line.substr(1));
        out.has_number = true;
      }
      return;
    case 'G':
    case 'L':
    case 'M':
    case 'Z':
    case 'O':
    case 'T':
    case 'W':
      out.number = leading_number(run, line);
      out.has_number = true;
      out.value = after_first_blank(line);
      return;
    case 'C':
    case 'D':
    case 'H':
    case 'J':
    case 'N':
    case 'R':
      if (line.size() > 1 && is_digit(line[1])) {
        out.number = str_parse_int(run, line.substr(1));
        out.has_number = true;
      }
      out.value = after_first_blank(line);
      return;
    default: {
      QString text = rep_tr("DECRIO2 - unknown type of line : %1");
      rep_warning_qs(run, "UNKNOWLIN", text.arg(QString::fromLocal8Bit(line.substr(0, 1).data(), 1)));
      return;
    }
  }
}

int tdc_decode_record(Run& run, std::string_view record, char& kind, std::string& name,
                      std::string& format, int& count) {
  kind = 0;
  name.clear();
  format.clear();
  count = 0;
  if (record.empty() || kRecordKinds.find(record[0]) == std::string_view::npos) {
    rep_warning(run, "INCLIGTDC", record);
    return -1;
  }
  if (record.size() < 2 || !is_digit(record[1])) {
    rep_warning(run, "STXERRTDC", record);
    return -1;
  }
  kind = record[0];
  int number = str_parse_int(run, record.substr(1));
  switch (kind) {
    case 'B':
    case 'F':
    case 'I':
    case 'L':
    case 'M':
    case 'O':
    case 'R':
    case 'S':
    case 'T': {
      std::size_t blank = record.find(' ');
      if (blank == std::string_view::npos) {
        if (kind == 'M' && number == 0) return number;
        rep_fatal(run, "STXERRTDC", record);
      }
      name = kind == 'L' ? stub_parameter_name(record.substr(blank + 1)) : trimmed(record.substr(blank + 1));
      if (kind == 'R') {
        if (name == "?") count = 0;
        else if (starts_with_digit(name)) count = str_parse_int(run, name);
        else rep_fatal(run, "STXERRTDC", record);
      }
      break;
    }
    case 'A':
    case 'G':
    case 'N':
    case 'V':
      format = tdc_format_of(record);
      break;
    default:
      break;
  }
  return number;
}

std::string tdc_format_of(std::string_view record) {
  std::size_t form = record.find("FORM");
  if (form == std::string_view::npos) return std::string();
  std::size_t eq = record.find('=', form + 4);
  if (eq == std::string_view::npos) return std::string();
  std::string_view rest = record.substr(eq + 1);
  std::size_t comma = rest.find(',');
  return trimmed(rest.substr(0, comma));
}

void tdc_decode_variable(Run& run, std::string_view record, VariableRecord& out) {
  out = VariableRecord();
  std::size_t blank = record.find(' ');
  std::string rest = blank == std::string_view::npos ? std::string() : std::string(record.substr(blank + 1));
  std::string name, tail;
  str_split_top_level(rest, " \t", name, tail, run.lang_code);
  out.name = trimmed(name);
  std::size_t ra = tail.find("RA=");
  if (ra == std::string::npos) return;
  std::string fields = tail.substr(ra + 3);
  if (fields.compare(0, 5, "FORM=") == 0) {
    std::size_t comma = fields.find(',');
    out.format = trimmed(fields.substr(5, comma == std::string::npos ? std::string::npos : comma - 5));
  }
  std::size_t init = fields.find("INIT");
  std::string after_init = fields;
  if (init != std::string::npos) {
    std::string_view t = std::string_view(fields).substr(init + 4);
    // The script compilers write "INIT=" and "INIT IN".
    while (!t.empty() && t[0] == ' ') t.remove_prefix(1);
    std::string head, rest_after;
    if (!t.empty() && t[0] == '=') {
      str_split_top_level(t.substr(1), ",", head, rest_after, run.lang_code);
      out.initial = trimmed(head);
    } else if (!t.empty() && (t[0] == 'I' || t[0] == 'i')) {
      std::string_view list = t.size() > 1 ? t.substr(2) : std::string_view();
      str_split_top_level(list, ",", head, rest_after, run.lang_code);
      out.initial = trimmed(head);
      out.initial_list = true;
    } else {
      rep_fatal(run, "STXERRRIO", record);
    }
    after_init = rest_after;
  }
  std::size_t va = std::string::npos;
  for (std::size_t p = after_init.find("VA"); p != std::string::npos; p = after_init.find("VA", p + 1)) {
    if (p == 0 || after_init[p - 1] == ' ' || after_init[p - 1] == ',') {
      va = p;
      break;
    }
  }
  if (va != std::string::npos) {
    std::string_view t = std::string_view(after_init).substr(va + 2);
    if (!t.empty() && t[0] == '=') {
      out.expected = trimmed(t.substr(1));
    } else if (t.size() >= 2 && (t[0] == ' ' || t[0] == 'I' || t[0] == 'i')) {
      std::string s = trimmed(t);
      if (s.size() < 2 || (s[0] != 'I' && s[0] != 'i')) rep_fatal(run, "STXERRRIO", record);
      s = trimmed(std::string_view(s).substr(2));
      out.expected_list = true;
      if (s.compare(0, 2, "()") == 0) {
        out.list_count = 0;
        out.expected = trimmed(std::string_view(s).substr(2));
      } else if (!s.empty() && s[0] == '(') {
        std::size_t close = s.find(')');
        if (close == std::string::npos) rep_fatal(run, "STXERRRIO", record);
        std::string count = trimmed(std::string_view(s).substr(1, close - 1));
        out.list_count = starts_with_digit(count) ? str_parse_int(run, count) : 0;
        out.expected = trimmed(std::string_view(s).substr(close + 1));
      } else {
        out.expected = s;
      }
    } else {
      rep_fatal(run, "STXERRRIO", record);
    }
  }
  if (!out.expected.empty() && std::strchr(",.;", out.expected.back())) {
    out.expected.pop_back();
    out.expected = trimmed(out.expected);
  }
}

int tdc_decode_for_pass2(Run& run, std::string_view record, char& kind, std::string& text,
                         VariableRecord* variable) {
  kind = record.empty() ? 0 : record[0];
  text.clear();
  if (record.size() < 2 || !is_digit(record[1])) rep_fatal(run, "STXERRRIO", record);
  int number = str_parse_int(run, record.substr(1));
  switch (kind) {
    case 'B':
    case 'C':
    case 'D':
    case 'F':
    case 'O':
    case 'T':
    case 'U':
      text = after_first_blank(record);
      break;
    case 'A':
    case 'N':
    case 'V':
      if (variable) tdc_decode_variable(run, record, *variable);
      break;
    default:
      break;
  }
  return number;
}

bool tdc_decode_table_check(std::string_view record, TableCheck& out) {
  out = TableCheck();
  std::size_t blank = record.find(' ');
  out.field[0] = trimmed(record.substr(0, blank));
  std::string rest = blank == std::string_view::npos ? std::string() : std::string(record.substr(blank + 1));
  for (int f = 1; f < 7; ++f) {
    std::string head, tail;
    if (f < 6) str_split_top_level(rest, ",", head, tail, LANG_RIRAD);
    else head = rest;
    out.field[f] = trimmed(head);
    rest = tail;
  }
  std::size_t form = out.field[2].find("FORM");
  std::size_t vo = out.field[5].find("VO");
  if (form == std::string::npos || out.field[2].find('=', form) == std::string::npos ||
      vo == std::string::npos || out.field[5].find('=', vo) == std::string::npos)
    return false;
  out.field[2] = trimmed(out.field[2].substr(out.field[2].find('=', form) + 1));
  out.field[5] = trimmed(out.field[5].substr(out.field[5].find('=', vo) + 1));
  const std::string& init = out.field[3];
  if (init.find("DANS") != std::string::npos) out.init_kind = init.find('(') != std::string::npos ? 3 : 2;
  else if (init.find("==") != std::string::npos) out.init_kind = 0;
  else if (init.find('=') != std::string::npos) out.init_kind = 1;
  const std::string& va = out.field[4];
  if (va.find("DANS") != std::string::npos) out.expected_kind = 2;
  else if (va.find("==") != std::string::npos) out.expected_kind = 0;
  else if (va.find("=?") != std::string::npos) out.expected_kind = 3;
  else if (va.find('=') != std::string::npos) out.expected_kind = 1;
  std::string& sel = out.field[6];
  for (const char* key : {"EXCLUS", "INCLUS"}) {
    if (sel.compare(0, std::strlen(key), key) == 0) {
      std::string_view after = std::string_view(sel).substr(std::strlen(key));
      if (!after.empty() && after[0] == '=') after.remove_prefix(1);
      sel = std::string(key) + "=" + trimmed(after);
      return true;
    }
  }
  sel.clear();
  return true;
}

void rio_note_k_line(Run& run, std::string_view line) {
  std::string_view after_kind = line.size() > 1 ? line.substr(1) : std::string_view();
  if (!starts_with_digit(after_kind)) return;
  int number = str_parse_int(run, after_kind);
  run.ws.largest_k_number = std::max(run.ws.largest_k_number, number);
  std::size_t blank = after_kind.find(' ');
  if (blank == std::string_view::npos) return;
  std::string_view value = after_kind.substr(blank + 1);
  std::size_t bang = value.find('!');
  if (bang != std::string_view::npos) value = value.substr(0, bang);
  int commas = static_cast<int>(std::count(value.begin(), value.end(), ','));
  run.ws.largest_index_count = std::max(run.ws.largest_index_count, commas + 1);
}

void tdc_note_k_record(Run& run, std::string_view record) {
  run.ws.largest_k_record = std::max(run.ws.largest_k_record, record.size());
}

}  // namespace postpro

// Reading an Ada test description and its stub description into the
// report tree.
#include "reports/unittest-ada/tree.h"

#include <QString>
#include <cstdlib>

namespace postproada {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The text between `from` and the next occurrence of `to` (or the end).
bool between(const std::string& s, const std::string& from, const std::string& to, std::string& out,
             std::size_t& at) {
  const std::size_t begin = s.find(from, at);
  if (begin == std::string::npos) return false;
  const std::size_t start = begin + from.size();
  const std::size_t end = to.empty() ? std::string::npos : s.find(to, start);
  if (!to.empty() && end == std::string::npos) return false;
  out = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
  at = end == std::string::npos ? s.size() : end;
  return true;
}

}  // namespace

ReportTree::ReportTree() {
  for (auto& p : pairs) p = {-1, -1};
  header = make(HEADER);
}

ReportNode* ReportTree::make(ReportKind kind) {
  ReportNode& node = pool.emplace_back();
  node.kind = kind;
  return &node;
}

std::vector<std::string> tdc_records(const std::string& text) {
  std::vector<std::string> out;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(begin, end - begin);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    begin = end + 1;
    if (!line.empty() && line[0] == '*') continue;
    if (!line.empty() && line[0] == '&' && !out.empty()) {
      out.back().append(line, 1, std::string::npos);
      continue;
    }
    out.push_back(std::move(line));
  }
  return out;
}

void TdcReader::warn(const char* code, const std::string& argument) {
  m_sink.report(postpro::Severity::Warning, code, QString::fromStdString(argument));
}

void TdcReader::error(const char* code, const std::string& argument) {
  m_sink.report(postpro::Severity::Error, code, QString::fromStdString(argument));
}

bool TdcReader::pair_record(const std::string& key, const std::string& text, const std::string& record) {
  if (key.size() != 3 || key[0] != 'E' || key[1] != '1' || key[2] < '2' || key[2] > '7') return false;
  char* end = nullptr;
  const long first = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != ' ') {
    error("STXERRTDC", record);
    return true;
  }
  const long second = std::strtol(end + 1, nullptr, 10);
  m_tree.pairs[static_cast<std::size_t>(key[2] - '0')] = {static_cast<int>(first), static_cast<int>(second)};
  return true;
}

void TdcReader::header_record(const std::string& key, const std::string& text, const std::string& record) {
  if (pair_record(key, text, record)) return;
  if (key == "E11") {
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != ' ') {
      warn("STXERRRIO", record);
      return;
    }
    m_tree.labels[static_cast<int>(number)] = fe_name_intern(end + 1);
    return;
  }
  if (key == "E9") {
    const std::string word = text.substr(0, text.find(' '));
    static const char* const kLanguages[] = {"ADA", "PASCAL", "PLM", "C", "ASM", "RIRAD", "C++", "MODULA2"};
    bool known = false;
    for (const char* l : kLanguages) known |= word == l;
    if (!known) warn("LANGINCON", word);
  }
  if (key == "E30" && !text.empty()) warn("NOTSUPPORTED", "workspace");
}

ReportNode* TdcReader::variable(int number, const std::string& text, const std::string& record) {
  // a b type 0_LINE c d 0_NAME name 0_INIT init (0_EV expected | 0_MIN min 0_MAX max)
  ReportNode* v = m_tree.make(VARLINE);
  v->number = number;
  std::size_t at = 0;
  std::string numbers, line, name, init, expected, minimum, maximum;
  const std::string padded = " " + text;
  if (!between(padded, " ", " 0_LINE ", numbers, at) || !between(padded, " 0_LINE ", " 0_NAME ", line, at) ||
      !between(padded, " 0_NAME ", " 0_INIT ", name, at)) {
    warn("STXERRTDC", record);
    return nullptr;
  }
  const std::size_t init_at = at;
  std::size_t ev_at = init_at;
  if (between(padded, " 0_INIT ", " 0_EV ", init, ev_at)) {
    between(padded, " 0_EV ", "", expected, ev_at);
    v->expected = fe_name_intern(expected);
  } else {
    std::size_t mm = init_at;
    if (!between(padded, " 0_INIT ", " 0_MIN ", init, mm) || !between(padded, " 0_MIN ", " 0_MAX ", minimum, mm) ||
        !between(padded, " 0_MAX ", "", maximum, mm)) {
      warn("STXERRTDC", record);
      return nullptr;
    }
    v->minimum = fe_name_intern(minimum);
    v->maximum = fe_name_intern(maximum);
  }
  int values[3] = {kAbsent, 0, kAbsent};
  const char* p = numbers.c_str();
  for (int& value : values) {
    char* end = nullptr;
    const long n = std::strtol(p, &end, 10);
    if (end == p) {
      warn("STXERRTDC", record);
      return nullptr;
    }
    value = static_cast<int>(n);
    p = end;
  }
  v->a = values[0];
  v->b = values[1];
  v->type = values[2];
  char* end = nullptr;
  v->c = static_cast<int>(std::strtol(line.c_str(), &end, 10));
  v->d = static_cast<int>(std::strtol(end, nullptr, 10));
  v->name = fe_name_intern(name);
  v->init = fe_name_intern(init);
  return v;
}

ReportNode* TdcReader::stub_variable(int number, const std::string& text, const std::string& record) {
  const std::size_t at = text.find(" 0_NAME ");
  if (at == std::string::npos) {
    warn("STXERRTDC", record);
    return nullptr;
  }
  ReportNode* v = m_tree.make(VARLINE);
  v->number = number;
  v->type = std::atoi(text.c_str());
  v->name = fe_name_intern(text.substr(at + 8));
  return v;
}

ReportNode* TdcReader::iteration(const std::string& text, const std::string& record) {
  ReportNode* it = m_tree.make(ITERATION);
  if (text.find("0_LOOP ") != std::string::npos) return it;
  // The repetition count of a test ("R7 2", "R7 ?") carries no values.
  if (text == "?" || (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos)) return it;
  std::size_t search = 0;
  const std::size_t init = text.find("0_INIT ");
  if (init != std::string::npos) {
    const char* p = text.c_str() + init + 7;
    char* end = nullptr;
    it->init1 = static_cast<int>(std::strtol(p, &end, 10));
    it->has_init = true;
    if (*end != ' ') {
      warn("STXERRTDC", record);
      return it;
    }
    const std::string rest = end + 1;
    if (rest.rfind("0_NO", 0) == 0) it->has_second = false;
    else {
      it->init2 = std::atoi(rest.c_str());
      it->has_second = true;
    }
    if (rest.find(' ') == std::string::npos) return it;
    search = init + 7;
  }
  const std::size_t ev = text.find("0_EV ", search);
  if (ev == std::string::npos) {
    warn("STXERRTDC", record);
    return it;
  }
  char* end = nullptr;
  it->expected1 = static_cast<int>(std::strtol(text.c_str() + ev + 5, &end, 10));
  if (*end != ' ') {
    warn("STXERRTDC", record);
    return it;
  }
  it->expected2 = static_cast<int>(std::strtol(end + 1, nullptr, 10));
  it->has_expected = true;
  return it;
}

void TdcReader::test_record(char letter, int number, const std::string& text, const std::string& record) {
  auto attach = [this](std::vector<ReportNode*>& list, ReportNode* node, ReportNode* parent) {
    node->parent = parent;
    list.push_back(node);
  };
  switch (letter) {
    case 'O':
      m_service = m_tree.make(SERVICE);
      m_service->record_number = number;
      m_service->name = fe_name_intern(text);
      m_service->position[0] = m_tree.pairs[7][0];
      m_service->position[1] = m_tree.pairs[7][1];
      attach(m_tree.header->children, m_service, m_tree.header);
      m_test = m_element = m_group = nullptr;
      return;
    case 'S':
      if (m_service) m_service->info = fe_name_intern(text);
      return;
    case 'I': {
      // First, third and the rest after the fourth word.
      std::array<fe_name*, 3> entry{};
      std::size_t a = text.find(' ');
      std::size_t b = a == std::string::npos ? a : text.find(' ', a + 1);
      std::size_t c = b == std::string::npos ? b : text.find(' ', b + 1);
      if (c == std::string::npos) error("STXERRTDC", record);
      entry[0] = fe_name_intern(text.substr(0, a));
      if (b != std::string::npos) entry[1] = fe_name_intern(text.substr(b + 1, c == std::string::npos ? c : c - b - 1));
      if (c != std::string::npos) entry[2] = fe_name_intern(text.substr(c + 1));
      m_tree.info.push_back(entry);
      return;
    }
    case 'C':
      (m_group ? m_group : m_element ? m_element : m_test ? m_test : m_service ? m_service : m_tree.header)
          ->comments.push_back(text);
      return;
    case 'T':
      // A test belongs to a service; one before any service is refused.
      if (!m_service) {
        error("STXERRTDC", record);
        return;
      }
      m_test = m_tree.make(TEST);
      m_test->record_number = number;
      m_test->name = fe_name_intern(text);
      m_test->position[0] = m_tree.pairs[6][0];
      m_test->position[1] = m_tree.pairs[6][1];
      attach(m_service->children, m_test, m_service);
      m_element = m_group = m_stub = m_pending = nullptr;
      m_element_counter = 1;
      return;
    case 'F':
      if (m_test) m_test->family = fe_name_intern(text);
      return;
    case 'B':
      if (!m_test) {
        error("STXERRTDC", record);
        return;
      }
      m_element = m_tree.make(ELEMENT);
      m_element->record_number = number;
      m_element->element_number = m_element_counter++;
      m_element->position[0] = m_tree.pairs[4][0];
      m_element->position[1] = m_tree.pairs[4][1];
      attach(m_test->children, m_element, m_test);
      m_group = m_stub = nullptr;
      return;
    case 'U':
      if (!m_element) {
        error("STXERRTDC", record);
        return;
      }
      m_group = m_tree.make(GROUP);
      m_group->name = fe_name_intern(text);
      m_group->position[0] = m_tree.pairs[5][0];
      m_group->position[1] = m_tree.pairs[5][1];
      attach(m_element->groups, m_group, m_element);
      return;
    case 'M':
      if (number == 0) {
        m_stub = nullptr;
      } else {
        const long s = static_cast<long>(number) - m_tree.first_stub_record;
        if (m_tree.first_stub_record >= 0 && s >= 0 && s < static_cast<long>(m_tree.stubs.size()))
          m_stub = m_tree.stubs[static_cast<std::size_t>(s)];
      }
      return;
    case 'R':
      m_pending = iteration(text, record);
      m_pending->record_number = number;
      return;
    case 'V': {
      // A variable joins an environment, a stub or an element; one that
      // comes before any element is refused.
      if (!m_group && !m_stub && !m_element) {
        error("STXERRTDC", record);
        return;
      }
      if (!m_group && m_stub) {
        if (ReportNode* v = stub_variable(number, text, record)) attach(m_stub->variables, v, m_stub);
        return;
      }
      ReportNode* v = variable(number, text, record);
      if (!v) return;
      v->iteration = m_pending;
      m_pending = nullptr;
      attach(m_group ? m_group->variables : m_element->variables, v, m_group ? m_group : m_element);
      m_test->empty = false;
      return;
    }
    case 'D':
    case 'X':
      return;
    default:
      error("STXERRTDC", record);
  }
}

std::optional<DdtError> TdcReader::record(const std::string& record) {
  if (record.empty()) return std::nullopt;
  std::string key, text;
  tdc_split_record(record, key, text);
  const char letter = record[0];
  const bool numbered = record.size() >= 2 && is_digit(record[1]);
  if (letter == 'T' && numbered) m_in_tests = true;
  if (!m_in_tests) {
    if (letter == 'H' || letter == 'E' || key == "C0") {
      if (auto e = tdc_header_record(record, m_tree.fields, m_tree.ddt, m_read_file)) return e;
      if (key == "E98") {
        std::string contents;
        if (!m_read_file(text, contents)) return DdtError{"IMPOUVFIC", text};
        if (auto e = read_stubs(contents)) return e;
      }
      header_record(key, text, record);
      return std::nullopt;
    }
    if (letter == 'O' || letter == 'S' || letter == 'I' || letter == 'C') {
      test_record(letter, std::atoi(key.c_str() + 1), text, record);
      return std::nullopt;
    }
    if (letter == 'R' || letter == 'F' || letter == 'B' || letter == 'X' || letter == '*') return std::nullopt;
    warn("STXERRTDC", record);
    return std::nullopt;
  }
  if (letter == 'E') {
    if (key == "E11" || pair_record(key, text, record)) {
      if (key == "E11") header_record(key, text, record);
      return std::nullopt;
    }
    if (key == "E3") return std::nullopt;
    error("STXERRTDC", record);
    return std::nullopt;
  }
  if (!numbered) {
    if (letter != 'X') error("STXERRTDC", record);
    return std::nullopt;
  }
  test_record(letter, std::atoi(key.c_str() + 1), text, record);
  return std::nullopt;
}

std::optional<DdtError> TdcReader::read_stubs(const std::string& text) {
  ReportNode* last = nullptr;
  for (const std::string& record : tdc_records(text)) {
    std::string key, rest;
    tdc_split_record(record, key, rest);
    if (key == "E97") {
      if (fe_name_intern(rest) != m_tree.fields.signature)
        return DdtError{"STXERRTDC", "MDT file doesn't match with tdc file"};
      continue;
    }
    if (pair_record(key, rest, record)) continue;
    if (key.size() < 2 || !is_digit(key[1])) continue;
    const int number = std::atoi(key.c_str() + 1);
    if (key[0] == 'M' && number != 0) {
      last = m_tree.make(STUB);
      last->name = fe_name_intern(rest);
      last->record_number = number;
      last->position[0] = m_tree.pairs[3][0];
      last->position[1] = m_tree.pairs[3][1];
      if (m_tree.stubs.empty()) m_tree.first_stub_record = number;
      m_tree.stubs.push_back(last);
    } else if (key[0] == 'V') {
      // A parameter before any stub has nothing to join.
      if (!last) {
        warn("STXERRTDC", record);
        continue;
      }
      if (ReportNode* v = stub_variable(number, rest, record)) {
        v->parent = last;
        last->variables.push_back(v);
      }
    }
  }
  return std::nullopt;
}

}  // namespace postproada

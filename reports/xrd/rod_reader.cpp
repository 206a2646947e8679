// Reading a report data file: the header line, then one record a line
// attached to the objects the cursors point at.
#include "reports/xrd/rod.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane report data reader 7.0.0.1";

const char* const ROD_CONTEXT = "Error message for the dvwrod api";
// Lines are read in pieces of at most this many characters.
constexpr std::size_t ROD_LINE_PIECE = 51199;

QString local(const std::string& text) {
  return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

void report_message(const RodMessageSink& sink, int number, const std::string& path, long line = 0,
                    const std::string& token = std::string()) {
  const char* same = "%1 is the file name of the api involved, %2 a filename";
  QString text;
  switch (number) {
    case 0:
      text = QCoreApplication::translate(ROD_CONTEXT, "%1: Unable to open file \"%2\".",
                                         "%1 is the file name of the api involved, %2 a name of file");
      break;
    case 1:
      text = QCoreApplication::translate(ROD_CONTEXT, "%1: \"%2\", line %3: Invalid token '%4'.",
                                         "%1 is the file name of the api involved,%2 a name of file,  %3 a number "
                                         "of line, %4 a name of variable");
      break;
    case 3: text = QCoreApplication::translate(ROD_CONTEXT, "%1: File \"%2\" not recognized.", same); break;
    case 4: text = QCoreApplication::translate(ROD_CONTEXT, "%1: Error, invalid version for \"%2\".", same); break;
    default: text = QCoreApplication::translate(ROD_CONTEXT, "%1: Warning, invalid version for \"%2\".", same);
  }
  text = text.arg(QStringLiteral("dvwrod"), local(path));
  if (number == 1) text = text.arg(line).arg(local(token));
  if (sink) sink(text + QLatin1Char('\n'));
}

// Reads the next piece of a line as fgets would: up to the line feed
// (kept) or ROD_LINE_PIECE characters; false at the end of the file.
bool read_piece(FILE* file, std::string& piece) {
  piece.clear();
  int c;
  while (piece.size() < ROD_LINE_PIECE && (c = getc_unlocked(file)) != EOF) {
    piece += static_cast<char>(c);
    if (c == '\n') break;
  }
  return !piece.empty();
}

// An object of the tree and the list it is in, so the next one goes after it.
template <class T>
struct Cursor {
  T* item = nullptr;
  std::deque<T>* list = nullptr;
  explicit operator bool() const { return item != nullptr; }
  void clear() { item = nullptr, list = nullptr; }
  T& add(std::deque<T>& into, T value) {
    into.push_back(std::move(value));
    list = &into;
    item = &into.back();
    return *item;
  }
};

class RodParser {
 public:
  RodParser(RodReport& report, const RodMessageSink& sink) : r(report), m_sink(sink) {}
  void record(const std::string& line, long number);

 private:
  RodReport& r;
  const RodMessageSink& m_sink;
  RodService* S = nullptr;
  RodTest* T = nullptr;
  RodElement* E = nullptr;
  RodEnvironment* V = nullptr;
  RodStub* M = nullptr;
  Cursor<RodCall> C;
  Cursor<RodVariable> A;
  Cursor<RodText> K, L;
  RodInclude* I = nullptr;
  RodLocation pending[8];  // by object kind: 2 variable ... 7 service

  RodText value_of(const std::string& line, bool keep_blanks) const;
  void add_comment(const RodText& text);
  void abort_record(const RodText& value, bool service);
  RodElement& new_element_of_test(const char* name);
  void table_variable(RodVariable v, const char* element_name);
  void location(const std::string& line);
  void file_name(const std::string& line);
};

RodText RodParser::value_of(const std::string& line, bool keep_blanks) const {
  std::size_t at = line.find(' ');
  if (at == std::string::npos) return std::nullopt;
  ++at;
  if (!keep_blanks) at = line.find_first_not_of(' ', at);
  if (at == std::string::npos || at >= line.size()) return std::nullopt;
  return line.substr(at);
}

void RodParser::add_comment(const RodText& text) {
  std::deque<RodText>* list = K ? K.list
                              : A  ? &A.item->comments
                              : E  ? &E->comments
                              : T  ? &T->comments
                              : S  ? &S->comments
                                   : &r.comments;
  K.add(*list, text);
}

void RodParser::abort_record(const RodText& value, bool service) {
  QString cause = value ? local(*value)
                        : QCoreApplication::translate("Warning  message for the dvwrod api", "Warning");
  QString text = service ? QCoreApplication::translate(ROD_CONTEXT, "%1: *** SERVICE EXECUTION ABORTED ***",
                                                       "%1 is the cause of the failure in the service")
                         : QCoreApplication::translate(ROD_CONTEXT, "%1: *** TEST EXECUTION ABORTED ***",
                                                       "%1 is the cause of the failure in the test");
  add_comment(text.arg(cause).toLocal8Bit().toStdString());
  const std::string stored = value.value_or(std::string());
  if (T) {
    (service ? T->service_abort : T->test_abort) = stored;
    T->verdict = "INCORRECT";
  }
  if (S) S->verdict = "INCORRECT";
}

// A new element that becomes the current one of the test (the test has none yet).
RodElement& RodParser::new_element_of_test(const char* name) {
  T->elements.push_back(RodElement{});
  E = &T->elements.back();
  E->name = name;
  return *E;
}

void RodParser::table_variable(RodVariable v, const char* element_name) {
  std::deque<RodVariable>* list = A ? A.list : V ? &V->variables : E ? &E->variables : nullptr;
  if (!list) {
    if (!T) return;
    list = &new_element_of_test(element_name).variables;
  }
  A.add(*list, std::move(v));
}

void RodParser::location(const std::string& line) {
  if (line.size() < 3 || line[2] < '2' || line[2] > '7') return;
  RodLocation& at = pending[line[2] - '0'];
  at = RodLocation{};
  long number = 0, source_line = 0;
  if (line.size() < 5 || std::sscanf(line.c_str() + 4, "%ld %ld", &number, &source_line) != 2) return;
  auto named = r.files.find(number);
  if (named == r.files.end() || source_line < 0) return;
  at.file = named->second;
  at.line = source_line;
}

void RodParser::file_name(const std::string& line) {
  if (line.size() < 5) return;
  char* end = nullptr;
  const char* digits = line.c_str() + 4;
  const long number = std::strtol(digits, &end, 10);
  if (end == digits || number < 0) return;
  std::size_t at = line.find_first_not_of(' ', 2);
  at = line.find_first_not_of("0123456789", at == std::string::npos ? line.size() : at);
  at = line.find_first_not_of(' ', at == std::string::npos ? line.size() : at);
  // Only named numbers are kept: a sparse table, however large the number.
  if (at == std::string::npos || at >= line.size())
    r.files.erase(number);
  else
    r.files[number] = line.substr(at);
}

void RodParser::record(const std::string& line, long number) {
  const std::string code = line.substr(0, 2);
  auto is = [&](const char* c) { return code == c; };
  const bool keeps_blanks = is("CO") || is("KL") || is("AS") || is("AT");
  const RodText value = value_of(line, keeps_blanks);

  if (is("AS") || is("AT")) {
    abort_record(value, is("AS"));
  } else if (is("BD")) {
    RodVariable v;
    v.table_begin = true;
    std::size_t at = 2;
    RodText* words[] = {&v.name, &v.initial, &v.expected};
    for (RodText* word : words) {
      at = line.find_first_not_of(' ', at);
      if (at == std::string::npos) break;
      std::size_t end = line.find(' ', at);
      *word = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
      at = end == std::string::npos ? line.size() : end;
    }
    const bool placed = A || V || E || T;
    table_variable(std::move(v), "sql table");
    if (placed) K.clear(), M = nullptr, C.clear();
  } else if (is("BG")) {
    S = nullptr, T = nullptr, E = nullptr, V = nullptr, M = nullptr;
    C.clear(), A.clear(), K.clear(), L.clear();
  } else if (is("CI") || is("CP") || is("DE") || is("DP") || is("FO") || is("MO") || is("OP") || is("PT") ||
             is("SO") || is("TG") || is("VM") || is("VO") || is("VP") || is("VS")) {
    if (value)
      r.texts[code] = *value;
    else
      r.texts.erase(code);
    if (is("MO")) {
      S = nullptr, T = nullptr, E = nullptr, V = nullptr, M = nullptr;
      C.clear(), A.clear(), L.clear();
    }
  } else if (is("CO")) {
    add_comment(value);
  } else if (is("DB") || is("DI")) {
  } else if (is("DT") || is("EI") || is("FT") || is("IC") || is("VI")) {
    if (T)
      (is("DT") ? T->time : is("EI") ? T->ei : is("FT") ? T->family : is("IC") ? T->ic : T->vi) = value;
  } else if (is("EN")) {
    std::deque<RodEnvironment>* list = E ? &E->environments : T ? &new_element_of_test("Environment").environments
                                                                : nullptr;
    if (list) {
      list->push_back(RodEnvironment{value, pending[5], {}});
      V = &list->back();
      M = nullptr, C.clear(), A.clear(), K.clear();
    }
  } else if (is("FA") || is("NI")) {
    if (I) (is("FA") ? I->fa : I->ni) = value;
  } else if (is("FB")) {
    RodVariable v;
    v.name = "End of sql table";
    v.table_end = true;
    const bool placed = A || V || E || T;
    table_variable(std::move(v), "End of sql table");
    if (placed) K.clear();
  } else if (is("FI")) {
    r.includes.push_back(RodInclude{value, {}, {}});
    I = &r.includes.back();
  } else if (is("FP")) {
    location(line);
  } else if (is("FX")) {
    file_name(line);
  } else if (is("IN")) {
    if (A) A.item->initial = value;
  } else if (is("KL")) {
    std::deque<RodText>* list = L ? L.list : T ? &T->coverage : S ? &S->coverage : &r.coverage;
    L.add(*list, value);
  } else if (is("LI")) {
    if (S && value) S->li = S->li ? *S->li + ", " + *value : *value;
  } else if (is("MC")) {
    std::deque<RodCall>* list = C ? C.list : M ? &M->calls : nullptr;
    if (list) {
      C.add(*list, RodCall{value, {}});
      K.clear(), A.clear();
    }
  } else if (is("MN")) {
    std::deque<RodStub>* list = E ? &E->stubs : T ? &new_element_of_test("Stub").stubs : nullptr;
    if (list) {
      list->push_back(RodStub{value, pending[3], {}, {}, {}, {}, {}});
      M = &list->back();
      C.clear(), A.clear();
    }
  } else if (is("MP")) {
    std::deque<RodVariable>* list = A ? A.list : C ? &C.item->parameters : nullptr;
    if (list) {
      RodVariable v;
      v.name = value;
      A.add(*list, std::move(v));
      K.clear();
    }
  } else if (is("NB")) {
    if (T) {
      T->elements.push_back(RodElement{value, pending[4], {}, {}, {}, {}});
      E = &T->elements.back();
      V = nullptr, A.clear(), K.clear(), M = nullptr, C.clear();
    }
  } else if (is("NS")) {
    T = nullptr, E = nullptr, V = nullptr, M = nullptr;
    C.clear(), A.clear(), K.clear(), L.clear();
    S = nullptr;
    if (value)
      for (RodService& s : r.services)
        if (!s.name || *s.name == *value) {
          S = &s;
          break;
        }
    if (!S) {
      r.services.push_back(RodService{});
      S = &r.services.back();
      S->name = value;
      S->location = pending[7];
    }
  } else if (is("NT")) {
    if (S) {
      S->tests.push_back(RodTest{});
      T = &S->tests.back();
      T->name = value;
      T->location = pending[6];
      E = nullptr, V = nullptr, M = nullptr, C.clear(), A.clear(), K.clear(), L.clear();
    }
  } else if (is("NV")) {
    if (M || C) M = nullptr, C.clear(), A.clear();
    std::deque<RodVariable>* list = A ? A.list : V ? &V->variables : E ? &E->variables : nullptr;
    if (!list && T) {
      T->elements.push_back(RodElement{});
      E = &T->elements.back();
      E->name = "Exception";
      list = &E->variables;
    }
    if (list) {
      RodVariable v;
      v.name = value;
      if (value && value->compare(0, 7, "DVLCOV_") == 0) {
        v.name = "Coverage " + value->substr(7);
        v.coverage = true;
      }
      v.location = pending[2];
      A.add(*list, std::move(v));
      K.clear();
    }
  } else if (is("RS")) {
    if (S && !S->verdict) S->verdict = value;
  } else if (is("RT")) {
    if (T && !T->verdict) T->verdict = value;
  } else if (is("RV")) {
    if (M && !C)
      M->verdict = value;
    else if (A)
      A.item->verdict = value;
  } else if (is("TC") || is("TE") || is("TI") || is("TV")) {
    if (S)
      (is("TC") ? S->tc : is("TE") ? S->te : is("TI") ? S->ti : S->tv) = value;
    else if (value)
      r.texts[code] = *value;
    else
      r.texts.erase(code);
  } else if (is("TF")) {
    if (S) S->text_lines.push_back(value);
  } else if (is("TS")) {
    if (S) S->type = value;
  } else if (is("V1") || is("V2") || is("VA")) {
    if (M && !C)
      (is("V1") ? M->obtained : is("V2") ? M->obtained2 : M->expected) = value;
    else if (A)
      (is("V1") ? A.item->obtained : is("V2") ? A.item->obtained2 : A.item->expected) = value;
  } else {
    report_message(m_sink, 1, r.path, number, code);
  }
}

// The version after the header's mark: 0 read, 3 not three numbers, 4 wrong major, 5 other minor.
int header_version(const std::string& line) {
  int major = 0, minor = 0, patch = 0;
  if (std::sscanf(line.c_str() + std::strlen("DRAVO Brenvik ROD:"), "%d.%d.%d", &major, &minor, &patch) != 3)
    return 3;
  if (major != 1) return 4;
  return minor != 1 ? 5 : 0;
}

}  // namespace

RodText RodReport::text(const char* code) const {
  auto it = texts.find(code);
  return it == texts.end() ? RodText() : RodText(it->second);
}

std::unique_ptr<RodReport> rod_read(const std::string& path, const RodMessageSink& sink) {
  FILE* file = std::fopen(path.c_str(), "r");
  if (!file) {
    report_message(sink, 0, path);
    return nullptr;
  }
  std::unique_ptr<RodReport> report = rod_read_stream(file, path, sink);
  std::fclose(file);
  return report;
}

std::unique_ptr<RodReport> rod_read_stream(FILE* file, const std::string& path, const RodMessageSink& sink) {
  std::string line;
  if (!read_piece(file, line)) {
    report_message(sink, std::ferror(file) ? 0 : 3, path);
    return nullptr;
  }
  if (line.compare(0, 18, "DRAVO Brenvik ROD:") == 0) {
    const int version = header_version(line);
    if (version != 0) report_message(sink, version, path);
    if (version == 3 || version == 4) return nullptr;
  } else if (line.compare(0, 2, "MO") == 0) {
    report_message(sink, 5, path);
    std::rewind(file);
  } else {
    report_message(sink, 3, path);
    return nullptr;
  }
  auto report = std::make_unique<RodReport>();
  report->path = path;
  RodParser parser(*report, sink);
  for (long number = 1; read_piece(file, line); ++number) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (!line.empty()) parser.record(line, number);
  }
  if (std::ferror(file)) report_message(sink, 0, path);
  return report;
}

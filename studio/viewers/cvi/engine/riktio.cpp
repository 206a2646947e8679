// The coverage trace reader: tests, their file parts and the probe hits of
// a .tio file, with reversed hexadecimal numbers and optional counts. Hits
// are kept sparse, so an id as large as FFFFFFFF costs one entry.
#include "rikmodel.h"

#include <QDateTime>

namespace {

enum TioTok { K_EOF, K_KEYWORD, K_NUMBER, K_STRING, K_NEWLINE };

struct TioToken {
  TioTok type = K_EOF;
  int keyword = -1;  // EI NT DT CO FT DC TP TA TB TE
  uint32_t number = 0;
  bool overflow = false;
  QByteArray text;
};

const char* const kTioKeywords[] = {"EI", "NT", "DT", "CO", "FT", "DC", "TP", "TA", "TB", "TE"};
enum { EI, NT, DT, CO, FT, DC, TP, TA, TB, TE };

struct TioError {};

class TioReader {
public:
  TioReader(RikContext* context, const QByteArray& data, const QString& path)
      : m_context(context), m_data(data), m_path(path) {}

  std::unique_ptr<RikTraceFile> run() {
    auto file = std::make_unique<RikTraceFile>();
    m_file = file.get();
    const bool merged = m_context->merge && !m_context->traces.empty();
    try {
      advance();
      while (m_tok.type != K_EOF) record(merged);
    } catch (const TioError&) {
      return nullptr;
    }
    if (!m_current) return nullptr;
    if (merged) file->tests.clear();
    return file;
  }

private:
  [[noreturn]] void fail(const char* message, const char* key = "APIRIK_MSG_SYNTAX_ERROR") {
    rik_message(2, key, {QStringLiteral("bad trace file:"), QString::fromLatin1(message),
                         QStringLiteral("[%1:%2]").arg(m_path).arg(m_line)});
    throw TioError();
  }

  void advance() {
    m_tok = TioToken();
    const qsizetype n = m_data.size();
    while (m_pos < n) {
      const char c = m_data[m_pos];
      if (m_lineStart && m_pos + 1 < n) {
        for (int k = 0; k < 10; ++k)
          if (c == kTioKeywords[k][0] && m_data[m_pos + 1] == kTioKeywords[k][1]) {
            m_pos += 2;
            m_lineStart = false;
            m_tok.type = K_KEYWORD;
            m_tok.keyword = k;
            return;
          }
      }
      if (c == '\n') {
        ++m_pos;
        m_tok.type = K_NEWLINE;
        m_lineStart = true;
        ++m_nextLine;
        return;
      }
      m_lineStart = false;
      if (c == ' ' || c == '\t' || c == '\r') { ++m_pos; continue; }
      if (std::isxdigit(static_cast<unsigned char>(c))) {
        int digits = 0;
        uint32_t value = 0;
        while (m_pos < n && std::isxdigit(static_cast<unsigned char>(m_data[m_pos]))) {
          const char d = m_data[m_pos];
          const uint32_t v = std::isdigit(static_cast<unsigned char>(d)) ? uint32_t(d - '0') : uint32_t(std::tolower(d) - 'a' + 10);
          if (digits < 8) value |= v << (4 * digits);
          else m_tok.overflow = true;
          ++digits;
          ++m_pos;
        }
        m_tok.type = K_NUMBER;
        m_tok.number = value;
        return;
      }
      if (c == '"') {
        qsizetype p = m_pos + 1;
        while (p < n && m_data[p] != '"' && m_data[p] != '\n') ++p;
        if (p < n && m_data[p] == '"') {
          m_tok.type = K_STRING;
          m_tok.text = m_data.mid(m_pos + 1, p - m_pos - 1);
          m_pos = p + 1;
          return;
        }
      }
      ++m_pos;
      rik_message(2, "APIRIK_MSG_LEXICAL_ERROR",
                  {QString(QChar::fromLatin1(c)), QStringLiteral("[%1:%2]").arg(m_path).arg(m_nextLine), QStringLiteral("0")});
    }
  }

  // The line of the token just read (a newline belongs to the line it ends).
  void take() {
    m_line = m_nextLine - (m_tok.type == K_NEWLINE ? 1 : 0);
    advance();
  }

  uint32_t number(const char* message) {
    if (m_tok.type != K_NUMBER) fail(message);
    if (m_tok.overflow) {
      rik_message(2, "APIRIK_MSG_LEXICAL_ERROR",
                  {QStringLiteral("Maybe this Coverage Trace file has been generated using an older version of the Divize Dizizivazo Dazi"),
                   QString(), QString(), QStringLiteral("0")});
      fail("Number overflow while reading file", "APIRIK_MSG_LEXICAL_ERROR");
    }
    const uint32_t v = m_tok.number;
    take();
    return v;
  }
  void newline(const char* message) {
    if (m_tok.type != K_NEWLINE && m_tok.type != K_EOF) fail(message);
    if (m_tok.type == K_NEWLINE) take();
  }

  void record(bool merged) {
    m_line = m_nextLine;
    if (m_tok.type == K_NEWLINE) { take(); return; }
    if (m_tok.type != K_KEYWORD) fail("unknown construction");
    const int k = m_tok.keyword;
    take();
    switch (k) {
      case EI: {
        const uint32_t code = number("waiting for number after EI");
        newline("waiting for new-line after EI");
        m_context->ei.emplace_back(code, m_path);
        return;
      }
      case NT: testStart(merged); return;
      case FT: {
        if (!m_current) fail("No current test");
        const uint32_t key = number("waiting for number after FT");
        newline("waiting for new-line after FT");
        if (!(m_tok.type == K_KEYWORD && m_tok.keyword == DC)) fail("waiting for DC after FT");
        take();
        const uint32_t checksum = number("waiting for number after DC");
        newline("waiting for new-line after DC");
        selectPart(key, checksum);
        return;
      }
      case TP: case TA: case TB: case TE: {
        if (!m_current) fail("no current test");
        if (!m_part) fail("no current file-part");
        const uint32_t id = number("waiting for number after T*");
        uint32_t count = 1;
        if (m_testCounts) count = number("waiting for number after T*");
        newline("waiting for new-line after T*");
        auto& slot = m_part->hits[k - TP][id];
        if (m_part->counts) slot = uint32_t(std::min<uint64_t>(uint64_t(slot) + count, 0xFFFFFFFFull));
        else slot = 1;
        return;
      }
      default: fail("unknown construction");
    }
  }

  void testStart(bool merged) {
    QByteArray name;
    bool hasName = false;
    if (m_tok.type == K_STRING) { name = m_tok.text; hasName = true; take(); }
    if (m_tok.type == K_NUMBER) {
      number("waiting for new-line after NT");
      if (m_tok.type == K_NUMBER) number("waiting for new-line after NT");
    }
    newline("waiting for new-line after NT");
    QByteArray date;
    bool counts = false;
    if (m_tok.type == K_KEYWORD && m_tok.keyword == DT) {
      take();
      if (m_tok.type == K_STRING) {
        date = m_tok.text;
        take();
      } else if (m_tok.type == K_NUMBER) {
        const uint32_t seconds = number("bad DT line");
        if (!merged && seconds > 0)
          date = QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("ddd MMM dd HH:mm:ss yyyy")).toLocal8Bit();
      } else {
        fail("bad DT line");
      }
      newline("waiting for new-line after DT");
    }
    if (m_tok.type == K_KEYWORD && m_tok.keyword == CO) {
      take();
      newline("waiting for new-line after CO");
      counts = true;
    }
    if (!m_context->countSeen) {
      m_context->countSeen = true;
      m_context->countFirst = counts;
    } else if (m_context->countFirst != counts && !m_context->countReported) {
      m_context->countReported = true;
      rik_message(2, "APIRIK_MSG_NO_MORE_COUNT");
    }
    m_testCounts = counts;
    m_part = nullptr;
    if (merged) {
      m_current = m_context->traces.front()->tests.empty() ? nullptr : m_context->traces.front()->tests.front().get();
      if (m_current) return;
    } else if (m_current && m_context->merge) {
      // Merged mode, first trace file: every test adds to the first one.
      return;
    }
    auto test = std::make_unique<RikTest>();
    test->hasName = true;
    test->name = hasName && !m_context->merge ? name : QStringLiteral("Test #%1").arg(++m_context->testCounter).toLatin1();
    if (!m_context->merge) test->date = date;
    test->owner = m_file;
    test->counts = counts;
    m_current = test.get();
    m_file->tests.push_back(std::move(test));
  }

  void selectPart(uint32_t key, uint32_t checksum) {
    RikFilePart* found = nullptr;
    for (auto& p : m_current->parts)
      if (p->key == key && p->checksum == checksum) found = p.get();
    if (!found) {
      auto part = std::make_unique<RikFilePart>();
      part->key = key;
      part->checksum = checksum;
      part->counts = m_testCounts;
      found = part.get();
      m_current->parts.push_back(std::move(part));
    } else if (found->counts && !m_testCounts) {
      for (auto& array : found->hits)
        for (auto& [id, value] : array) value = value ? 1 : 0;
      found->counts = false;
    }
    m_part = found;
  }

  RikContext* m_context;
  const QByteArray& m_data;
  QString m_path;
  qsizetype m_pos = 0;
  bool m_lineStart = true;
  unsigned m_line = 1, m_nextLine = 1;
  TioToken m_tok;
  RikTraceFile* m_file = nullptr;
  RikTest* m_current = nullptr;
  RikFilePart* m_part = nullptr;
  bool m_testCounts = false;
};

}  // namespace

std::unique_ptr<RikTraceFile> rik_read_tio(RikContext* context, const QByteArray& data, const QString& path) {
  TioReader reader(context, data, path);
  return reader.run();
}

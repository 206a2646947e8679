// The line driver of the trace database: the opcode, the dispatch by mode,
// the token readers shared by every record, the error limit and the
// whole-file loader.
#include "tdf.h"
#include "tdflinereader.h"
#include "tdfmessages.h"

#include <QCoreApplication>
#include <QTextCodec>

namespace {

QString tr(const char* context, const char* text, const char* comment = nullptr) {
  return QCoreApplication::translate(context, text, comment);
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Removes the backslashes of escapes: each one goes, the character after it stays.
QString unescape(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    QChar c = text.at(i);
    if (c == QLatin1Char('\\') && i + 1 < text.size()) c = text.at(++i);
    out.append(c);
  }
  return out;
}

}  // namespace

// ---- dispatch ----

TDF::Handler TDF::normalHandler(int op) {
  switch (op) {
    case 'A' * 256 + 'C': return &TDF::recAC;
    case 'B' * 256 + 'A': return &TDF::recBA;
    case 'C' * 256 + 'I': return &TDF::recCI;
    case 'C' * 256 + 'S': return &TDF::recCS;
    case 'D' * 256 + 'A': return &TDF::recDA;
    case 'D' * 256 + 'B': return &TDF::recDB;
    case 'D' * 256 + 'I': return &TDF::recDI;
    case 'E' * 256 + 'T': return &TDF::recET;
    case 'G' * 256 + 'A': return &TDF::recGA;
    case 'G' * 256 + 'L': return &TDF::recGL;
    case 'G' * 256 + 'S': return &TDF::recGS;
    case 'H' * 256 + 'S': return &TDF::recHS;
    case 'L' * 256 + 'E': return &TDF::recLE;
    case 'L' * 256 + 'K': return &TDF::recLK;
    case 'L' * 256 + 'S': return &TDF::recLS;
    case 'M' * 256 + 'C': return &TDF::recMC;
    case 'M' * 256 + 'E': return &TDF::recME;
    case 'M' * 256 + 'R': return &TDF::recMR;
    case 'N' * 256 + 'I': return &TDF::recNI;
    case 'N' * 256 + 'O': return &TDF::recNO;
    case 'N' * 256 + 'T': return &TDF::recNT;
    case 'S' * 256 + 'A': return &TDF::recSA;
    case 'S' * 256 + 'F': return &TDF::recSF;
    case 'S' * 256 + 'T': return &TDF::recST;
    case 'S' * 256 + 'Y': return &TDF::recSY;
    case 'T' * 256 + 'I': return &TDF::recTI;
    case 'T' * 256 + 'M': return &TDF::recTM;
    case 'T' * 256 + 'S': return &TDF::recTS;
    case 'T' * 256 + 'U': return &TDF::recTU;
    default: return nullptr;
  }
}

TDF::Handler TDF::blockHandler(int op) {
  switch (op) {
    case 'E' * 256 + 'D': return &TDF::recED;
    case 'I' * 256 + 'D': return &TDF::recID;
    case 'I' * 256 + 'N': return &TDF::recIN;
    case 'L' * 256 + 'K': return &TDF::recBlockLK;
    case 'M' * 256 + 'S': return &TDF::recMS;
    case 'S' * 256 + 'I': return &TDF::recSI;
    case 'S' * 256 + 'O': return &TDF::recSO;
    case 'S' * 256 + 'T': return &TDF::recBlockST;
    case 'T' * 256 + 'X': return &TDF::recTX;
    default: return nullptr;
  }
}

TDFObject* TDF::parseLine(const char* line, bool* created, int* instanceStatus) {
  if (instanceStatus) *instanceStatus = 0;
  ++m_lineCounter;
  if (!line) line = "";
  const char* p = line;
  char c0 = *p;
  if (c0) ++p;
  char c1 = *p;
  if (c1) ++p;
  const int op = opcode(c0, c1);
  skipBlanks(p);
  // A line that holds only a line feed.
  const bool lineFeedOnly = c0 == '\n' && c1 == '\0';
  const bool ignored = lineFeedOnly || op == opcode('O', 'T') || op == opcode('U', 'S');

  if (m_actionNesting > 0) {
    if (op == opcode('B', 'A')) return recBA(p, created, instanceStatus);
    if (op == opcode('E', 'A')) return recEA(p, created, instanceStatus);
    return nullptr;
  }
  Handler handler = nullptr;
  if (!m_blockMode) {
    handler = normalHandler(op);
  } else if (m_defining && m_defining->isValid()) {
    handler = blockHandler(op);
  } else {
    return op == opcode('E', 'D') ? recED(p, created, instanceStatus) : nullptr;
  }
  if (handler) return (this->*handler)(p, created, instanceStatus);
  if (!ignored) reportError(tr("Error", "unknown opcode or unexpected opcode"));
  return nullptr;
}

// ---- tokens ----

void TDF::skipBlanks(const char*& p) {
  while (isBlank(*p)) ++p;
}

bool TDF::readNumber(const char*& p, uint32_t& value) {
  const char* q = p;
  int digits = 0;    // counted digits, before and after the h
  int buffered = 0;  // digits read before the h
  int leadingZeros = 0;
  int buffer[10];
  uint64_t hexValue = 0;
  bool afterH = false, pendingHex = false, hFirst = false;
  for (;; ++q) {
    const char c = *q;
    const bool first = q == p;
    const int d = digitValue(c);
    if (d >= 0) {
      if (!afterH) {
        if (c == '0' && digits == 0) {
          ++leadingZeros;
          continue;
        }
        if (digits == 10) {
          p = q;
          reportError(tr("Error", "number overflow"));
          return false;
        }
        buffer[buffered++] = d;
        ++digits;
        if (d >= 10) pendingHex = true;
      } else {
        // After the h each digit is more significant than the one before.
        if (digits < 16) hexValue += static_cast<uint64_t>(d) << (4 * digits);
        ++digits;
      }
      continue;
    }
    if (c == 'h' || c == 'H') {
      afterH = true;
      pendingHex = false;
      if (first) hFirst = true;
      continue;
    }
    if (isBlank(c)) {
      ++q;
      break;
    }
    if (c == '\0' && !first) break;
    if (first) return false;
    p = q;
    reportError(tr("Error", "bad number"));
    return false;
  }
  p = q;
  if (pendingHex) {
    reportError(tr("Error", "hexadecimal number must be terminated by 'h'"));
    return false;
  }
  uint32_t result = 0;
  if (afterH) {
    if (digits > 8) {
      reportError(tr("Error", "32 bits number overflow"));
      return false;
    }
    uint64_t v = hexValue;
    if (!hFirst)
      for (int i = 0; i < buffered; ++i) v = v * 16 + static_cast<uint64_t>(buffer[i]);
    result = static_cast<uint32_t>(v);
  } else {
    for (int i = 0; i < buffered; ++i) result = result * 10u + static_cast<uint32_t>(buffer[i]);
  }
  if (digits == 0 && leadingZeros == 0) {
    // A lone h.
    value = 0;
    return false;
  }
  value = result;
  return true;
}

bool TDF::readString(const char*& p, QString& text, bool optional) {
  text = QString();
  if (*p != '"') return optional;
  const char* body = p + 1;
  if (!m_codec) {
    // UTF-8: backslash and quote bytes never occur inside a multi-byte
    // character, so the closing quote is found on the bytes themselves.
    const char* q = body;
    while (*q && *q != '"') {
      if (*q == '\\') {
        if (!q[1]) return false;
        q += 2;
      } else {
        ++q;
      }
    }
    if (*q != '"') return false;
    text = unescape(QString::fromUtf8(body, q - body));
    if (text.isNull()) text = QLatin1String("");
    p = q + 1;
    if (*p) ++p;
    return true;
  }
  const QString decoded = m_codec->toUnicode(body);
  qsizetype i = 0;
  while (i < decoded.size() && decoded.at(i) != QLatin1Char('"')) {
    if (decoded.at(i) == QLatin1Char('\\')) {
      if (i + 1 >= decoded.size()) return false;
      i += 2;
    } else {
      ++i;
    }
  }
  if (i >= decoded.size()) return false;
  const QString matched = decoded.left(i + 1);
  const qsizetype bytes = m_codec->fromUnicode(matched).size();
  const qsizetype available = static_cast<qsizetype>(strlen(body));
  p = body + std::min(bytes, available);
  if (*p) ++p;
  text = unescape(decoded.left(i));
  if (text.isNull()) text = QLatin1String("");
  return true;
}

// ---- reporting ----

void TDF::reportError(const QString& text) {
  if (m_errorCount > 100 || m_skipping) return;
  const QString message = m_errorCount == 100 ? tr("Error", "error limit reached, continue to parsing silently.\n") : text;
  reportTraceError(message, m_fileName.isEmpty() ? QStringLiteral("<tdf>") : m_fileName, m_lineCounter, 0);
  ++m_errorCount;
}

void TDF::reportWarning(const QString& text) {
  if (m_errorCount > 100 || m_skipping) return;
  reportTraceWarning(text, m_fileName.isEmpty() ? QStringLiteral("<tdf>") : m_fileName, m_lineCounter, 0);
}

void TDF::startSkipping() {
  m_skipping = true;
  m_skipStart = m_lineCounter;
}

void TDF::endSkipping() {
  if (!m_skipping) return;
  m_skipping = false;
  reportWarning(tr("Warning", "due to previous error, restart analyzing at this line (%1 lines skipped)",
                   "%1 is the number of line skipped")
                    .arg(m_lineCounter - m_skipStart));
}

void TDF::setFileName(const QString& name) {
  m_fileName = name;
  m_lineCounter = 0;
}

bool TDF::load(const QString& fileName) {
  TDFLineReader reader;
  if (!reader.open(fileName)) {
    reportTraceError(tr("Load TDF", "Can't open file \"%1\"").arg(fileName), QString(), 0, 0);
    return false;
  }
  setFileName(fileName);
  QByteArray line;
  while (reader.readLine(line)) parseLine(line.constData());
  return true;
}

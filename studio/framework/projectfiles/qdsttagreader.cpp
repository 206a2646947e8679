// The tag output reader: a scanner of the tokens of a tag line and the
// grammar of one line.
#include "projectfiles/qdsttagreader.h"

#include <QCoreApplication>

namespace {

const char* const kKeywords[] = {"file:",   "namespace:", "class:",     "struct:", "union:",
                                 "interface:", "inherits:", "outer:",   "from:",   "parent:",
                                 "separate:", "access:",   "implementation:", "signature:"};

bool isControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

}  // namespace

QDStTagReader::QDStTagReader(const QByteArray& text, std::function<bool()> stop)
    : m_text(text), m_stop(std::move(stop)) {
  while (m_pos < m_text.size()) {
    if (m_stop && m_stop()) break;
    parseLine();
  }
}

void QDStTagReader::error(const QString& message) {
  m_errors.append(QCoreApplication::translate("qdstfile_display", "Syntax error: %1 in file ./ctags: line %2",
                                              "%1 is the message, %2 is the line number")
                      .arg(message)
                      .arg(m_recordLine));
}

QDStTagReader::Token QDStTagReader::next() {
  for (;;) {
    if (m_pos >= m_text.size()) return End;
    const char c = m_text[m_pos];
    if (c == '\n' || (c == '\r' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\n')) {
      m_pos += c == '\n' ? 1 : 2;
      ++m_line;
      m_atLineStart = true;
      return Eol;
    }
    const bool lineStart = m_atLineStart;
    m_atLineStart = false;
    if (lineStart && c == '!') {
      while (m_pos < m_text.size() && m_text[m_pos] != '\n') ++m_pos;
      continue;
    }
    if (c == '\t') {
      ++m_pos;
      return Tab;
    }
    if (c == ',') {
      ++m_pos;
      return Comma;
    }
    if (c == ';' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '"') {
      m_pos += 2;
      return Separator;
    }
    for (const char* k : kKeywords) {
      const qsizetype n = qsizetype(qstrlen(k));
      if (m_text.mid(m_pos, n) == k) {
        m_token = QString::fromLatin1(k);
        m_pos += n;
        return Keyword;
      }
    }
    if (c == '"') {
      // A quoted string may hold tabs, commas and line ends.
      qsizetype end = m_text.indexOf('"', m_pos + 1);
      if (end < 0) end = m_text.size();
      m_token = QString::fromUtf8(m_text.mid(m_pos + 1, end - m_pos - 1));
      m_pos = qMin(end + 1, m_text.size());
      return Text;
    }
    if (isControl(c) || c == ':' || c == ';' || c == '!' || c == '0') {
      ++m_pos;
      m_warnings.append(QStringLiteral("Unknown token ") + QChar::fromLatin1(c));
      return Unknown;
    }
    const qsizetype start = m_pos;
    bool digits = true;
    while (m_pos < m_text.size()) {
      const char d = m_text[m_pos];
      if (d == '\t' || d == ',' || d == '\n' || d == '\r' || isControl(d)) break;
      // A line number ends where the extension separator begins.
      if (digits && d == ';' && m_pos > start && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '"') break;
      if (d == ':') {
        if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == ':') {
          m_pos += 2;
          digits = false;
          continue;
        }
        ++m_pos;
        digits = false;
        // key:value gives "key:" and "value"; a drive letter stays inside.
        if (m_pos - 1 - start >= 2) break;
        continue;
      }
      if (d < '0' || d > '9') digits = false;
      ++m_pos;
    }
    m_token = QString::fromUtf8(m_text.mid(start, m_pos - start));
    return digits ? Number : Text;
  }
}

void QDStTagReader::skipLine() {
  for (Token t = next(); t != Eol && t != End; t = next()) {
  }
}

void QDStTagReader::parseLine() {
  Token t = next();
  while (t == Eol || t == Unknown) t = next();
  if (t == End) return;
  QDStTagRecord r;
  r.lineNumber = m_recordLine = m_line;
  auto fail = [this](const QString& message) {
    error(message);
    skipLine();
  };
  if (t != Text && t != Number) return fail(QStringLiteral("expecting an identifier"));
  r.name = m_token;
  if (next() != Tab) return fail(QStringLiteral("expecting a tab"));
  if (next() != Text) return fail(QStringLiteral("expecting a file"));
  r.file = m_token;
  if (next() != Tab) return fail(QStringLiteral("expecting a tab"));
  if (next() != Number) return fail(QStringLiteral("expecting a line number"));
  r.line = m_token.toInt();
  t = next();
  if (t == Eol || t == End) {
    m_records.append(r);
    return;
  }
  if (t != Separator) return fail(QStringLiteral("expecting the extension separator"));
  if (next() != Tab) return fail(QStringLiteral("expecting a tab"));
  if (next() != Text) return fail(QStringLiteral("expecting a kind"));
  r.kind = m_token;
  QString pendingKey;
  for (t = next(); t != Eol && t != End; t = next()) {
    if (m_stop && m_stop()) break;
    if (t == Keyword) {
      const QString keyword = m_token;
      if (keyword == QLatin1String("file:")) continue;
      if (keyword == QLatin1String("inherits:")) {
        for (t = next(); t == Text || t == Comma || t == Number; t = next()) {
        }
        if (t == Eol || t == End) break;
        continue;
      }
      const char* missing = keyword == QLatin1String("parent:")      ? "expecting a parent name"
                            : keyword == QLatin1String("signature:") ? "expecting a signature"
                            : (keyword == QLatin1String("access:") || keyword == QLatin1String("implementation:"))
                                ? "expecting an identifier"
                                : "expecting an implementation name";
      t = next();
      if (t != Text && t != Number) {
        error(QString::fromLatin1(missing));
        if (t != Eol && t != End) skipLine();
        break;
      }
      QString value = m_token;
      if (keyword == QLatin1String("signature:")) {
        for (t = next(); t == Text || t == Comma || t == Number; t = next()) value += t == Comma ? QStringLiteral(",") : m_token;
        r.fields.append({keyword, value});
        if (t == Eol || t == End) break;
        continue;
      }
      r.fields.append({keyword, value});
      if (keyword == QLatin1String("outer:")) {
        t = next();
        if (t == Comma) t = next();
        if (t == Eol || t == End) break;
      }
      continue;
    }
    if (t == Text) {
      if (m_token.endsWith(u':') && !m_token.endsWith(QLatin1String("::"))) {
        pendingKey = m_token.chopped(1);
      } else if (!pendingKey.isNull()) {
        r.fields.append({pendingKey + u':', m_token});
        pendingKey = QString();
      }
    }
  }
  m_records.append(r);
}

// Location of a tool message: the leftmost, longest existing file named in
// it, then the first line-number form that follows it.
#include "toolkit/qdanalysemsg.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

bool namesFile(const QString& text) {
  const QString upper = text.toUpper();
  if (upper == QLatin1String("CON") || upper.startsWith(QLatin1String("A:")) || upper.startsWith(QLatin1String("B:")))
    return false;
  if (text.endsWith(u' ')) return false;
  const QFileInfo info(text);
  return info.exists() && info.isFile();
}

}  // namespace

bool QDStAnalyseMsg::analyze(const QString& message) {
  m_fileName = QString();
  m_line = m_column = 0;
  const qsizetype n = message.size();
  if (n < 2) return false;
  qsizetype end = -1;
  for (qsizetype s = 0; s + 2 <= n && end < 0; ++s) {
    for (qsizetype len = n - s; len >= 2; --len) {
      if (namesFile(message.mid(s, len))) {
        m_fileName = message.mid(s, len);
        end = s + len;
        break;
      }
    }
  }
  if (end < 0) return false;

  static const struct {
    const char* prefix;
    const char* suffix;
  } rules[] = {{",line ", ":"}, {" at ", ":"}, {":", ":"}, {"\", line ", "\\."},
               {",?[ \\t]*line:?[ \\t]*", nullptr}, {",", nullptr}, {"\\(", "\\)"}, {"/Line ", nullptr}};
  static const QRegularExpression digits(QStringLiteral("[0-9]+"));
  for (const auto& rule : rules) {
    const QRegularExpression prefix(QString::fromLatin1(rule.prefix));
    const QRegularExpressionMatch p = prefix.match(message, end);
    if (!p.hasMatch()) continue;
    const QRegularExpressionMatch number =
        digits.match(message, p.capturedEnd(), QRegularExpression::NormalMatch,
                     QRegularExpression::AnchorAtOffsetMatchOption);
    if (!number.hasMatch()) continue;
    m_line = number.captured().toInt();
    if (rule.suffix) {
      const QRegularExpression suffix(QString::fromLatin1(rule.suffix));
      const QRegularExpressionMatch sm = suffix.match(message, number.capturedEnd(), QRegularExpression::NormalMatch,
                                                      QRegularExpression::AnchorAtOffsetMatchOption);
      if (sm.hasMatch()) {
        const QRegularExpressionMatch col = digits.match(message, sm.capturedEnd(), QRegularExpression::NormalMatch,
                                                         QRegularExpression::AnchorAtOffsetMatchOption);
        if (col.hasMatch()) m_column = col.captured().toInt();
      }
    }
    break;
  }
  static const QRegularExpression anchor(QStringLiteral("^(.+)#(.+)$"),
                                         QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch a = anchor.match(message);
  if (a.hasMatch()) m_tag = a.captured(2);
  return true;
}

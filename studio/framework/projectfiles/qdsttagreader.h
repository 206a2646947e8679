// The reader of a tag output file: one line per element of a source file,
// tab-separated (name, file, line number, then an extension separator, the
// kind and the extension fields). Bad lines are reported and skipped; the
// reader never stops the process and always reaches the end of its input.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

struct QDStTagRecord {
  int lineNumber = 0;  // line of the record in the tag file
  QString name;
  QString file;
  int line = 0;
  // Empty when the line ends after its line number (no tag).
  QString kind;
  // Extension fields in order: a keyword with its colon ("class:",
  // "signature:" ...) or a key of the form key:value, and the value.
  QList<QPair<QString, QString>> fields;
};

class QDStTagReader {
public:
  // Reads the text; `stop`, when given, is asked at the start of each line
  // and after each extension field, and ends the reading when true.
  explicit QDStTagReader(const QByteArray& text, std::function<bool()> stop = {});
  // The records of the lines that name an element, in order.
  const QList<QDStTagRecord>& records() const { return m_records; }
  // "Syntax error: <message> in file ./ctags: line <n>" for each bad line.
  const QStringList& errors() const { return m_errors; }
  // "Unknown token <c>" for each character no token starts with.
  const QStringList& warnings() const { return m_warnings; }
  // Offset reached (the whole text unless stopped).
  qsizetype position() const { return m_pos; }

private:
  enum Token { End, Eol, Tab, Comma, Separator, Keyword, Number, Text, Unknown };
  Token next();
  void error(const QString& message);
  void skipLine();
  void parseLine();

  QByteArray m_text;
  std::function<bool()> m_stop;
  qsizetype m_pos = 0;
  int m_line = 1;
  int m_recordLine = 1;
  QString m_token;
  bool m_atLineStart = true;
  QList<QDStTagRecord> m_records;
  QStringList m_errors;
  QStringList m_warnings;
};

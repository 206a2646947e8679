// Finds the source file, line and column named in a tool message, so the
// studio can open the file at that place.
#pragma once

#include <QString>

class QDStAnalyseMsg {
public:
  // Fills the fields from a message; true when it names an existing file.
  bool analyze(const QString& message);
  // The file found; null when none.
  QString filename() const { return m_fileName; }
  // The text after the last "#" of the message.
  QString tag() const { return m_tag; }
  int line() const { return m_line; }
  int column() const { return m_column; }

private:
  QString m_fileName;
  QString m_tag;
  int m_line = 0;
  int m_column = 0;
};

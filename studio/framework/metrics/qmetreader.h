// Metrics files read into one document (a ROOT element holding the FILE
// element of each file), and the query the wizards read metric values with.
#pragma once

#include "qmetmodel.h"

#include <QDomDocument>
#include <QObject>
#include <QStringList>

#include <memory>

class QMetReader : public QObject {
  Q_OBJECT
public:
  explicit QMetReader(const QString& path, QMetTree* tree = nullptr, const char* name = nullptr);
  explicit QMetReader(const QStringList& paths, QMetTree* tree = nullptr, const char* name = nullptr);

  // The ROOT element holding one FILE element per file read.
  QDomElement root() const { return m_root; }
  QDomDocument document() const { return m_document; }
  // Appends the file's element to ROOT when it reads.
  void addMetFile(const QString& path);
  // Reads each distinct path once, in the order of its last occurrence.
  void addMetFiles(const QStringList& paths);
  // Each distinct path once, in the order of its last occurrence.
  static QStringList distinctPaths(const QStringList& paths);
  // The document element of the file; null when it cannot be opened (silently)
  // or does not parse (a message to the studio's console when there is a studio).
  QDomElement readXmlFile(const QString& path);

private:
  void start(const char* name);

  QDomDocument m_document;
  QDomElement m_root;
};

// Metric values of files and of the items starting at a line, as text right
// aligned in 10 characters ("-" when there is none).
class QMetQuery {
public:
  explicit QMetQuery(const QString& path);
  explicit QMetQuery(const QStringList& paths);

  // The tree (shared by copies of the query).
  QMetTree* tree() const { return m_tree.get(); }
  QStroudNumber* stroudNumber() const { return m_stroud.get(); }

  // File level: Src1 + Src2, N1_N2, Difficulty, Statements_SUM, VG_SUM.
  QString getSourceLinesValue(const QString& file) const;
  QString getSizeValue(const QString& file) const;
  QString getDifficultyValue(const QString& file) const;
  QString getTotalStatementsValue(const QString& file) const;
  QString getVgSumValue(const QString& file) const;
  // Item level: the item of the file that starts at the line (a class gives its complete-class sum).
  QString getVgValue(const QString& file, int line) const;
  QString getStatementsValue(const QString& file, int line) const;
  QString getNestedValue(const QString& file, int line) const;
  QString getExtCompCallValue(const QString& file, int line) const;
  QString getExtVarUseValue(const QString& file, int line) const;

  // The FILE element of the source at `path` (same directory and name), the last read; null when none.
  QMetElement* fileElement(const QString& path) const;
  // The element of that file whose line is `line` (depth first), or null.
  QMetElement* itemElement(const QString& path, int line) const;
  // The metric behind the file-level and item-level texts, or null.
  QMetMetric* fileMetric(const QString& path, const QString& key) const;
  QMetMetric* itemMetric(const QString& path, int line, const QString& key) const;

  // A value in the six-digit general format, right aligned in 10 characters.
  static QString cellText(float value);
  // "-" right aligned in 10 characters.
  static QString missingText();

private:
  static QMetElement* findLine(QMetElement* element, const QString& line);
  QString fileText(const QString& path, const QString& key) const;
  QString itemText(const QString& path, int line, const QString& key) const;

  std::shared_ptr<QMetTree> m_tree;
  std::shared_ptr<QStroudNumber> m_stroud;
};

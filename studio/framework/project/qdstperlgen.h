// Perl text written for the build scripts: the one escaper of Perl literals
// and the common part of an item's environment file.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QDProperty;
class QDStConfiguration;
class QDStData;
class QTextStream;

class QDStPerlGen {
public:
  QDStPerlGen() = delete;
  // The text ready to stand between apostrophes in a Perl literal: the
  // item's macros expanded (none without an item), then every backslash and
  // every apostrophe preceded by a backslash, and a carriage return
  // written as '."\r".' (closing and reopening the literal), so Perl reads
  // the text back unchanged whatever it holds.
  static QString safeStr(const QString& text, QDStData* node = nullptr);
  // The same for a path.
  static QString safePath(const QString& path, QDStData* node = nullptr);
  // The text as a Perl literal, apostrophes included (no macro expansion).
  static QString quote(const QString& text);
  // "$NAME='text';" and a newline.
  static QString stringStatement(const QString& name, const QString& text);
  // "$NAME=n;" and a newline.
  static QString numberStatement(const QString& name, qint64 value);
  // "@NAME=('a', 'b');" and a newline, items joined by the separator.
  static QString listStatement(const QString& name, const QStringList& items, const QString& separator = QStringLiteral(", "));
  // True for a plain Perl variable name ([A-Za-z_] then word characters).
  static bool isVariableName(const QString& name);
  // Writes one statement per definition that names a Perl variable, with the
  // configuration's values; definitions whose variable name is not a plain
  // Perl name are left out with a warning.
  static void generatePerlVariables(QTextStream& stream, const QList<QDProperty*>& definitions,
                                    QDStConfiguration* configuration, QDStData* node);
  // Writes the common part of the item's environment: the install, the
  // project and the studio, then the node, its configuration and its run.
  static void generateEnv(QTextStream& stream, QDStData* item);
  // True when the last generateEnv met a macro it could not expand (a
  // prompt in an unattended run).
  static bool lastGenerationFailed();
};

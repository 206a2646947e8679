// Perl text written for the build scripts: the one escaper of Perl literals
// and the common part of an item's environment file.
#pragma once

#include <QString>
#include <QStringList>

class QDStData;
class QTextStream;

class QDStPerlGen {
public:
  QDStPerlGen() = delete;
  // The text ready to stand between apostrophes in a Perl literal: every
  // backslash and every apostrophe gets a backslash, so Perl reads the
  // text back unchanged.
  static QString safeStr(const QString& text, QDStData* node = nullptr);
  // The same for a path.
  static QString safePath(const QString& path, QDStData* node = nullptr);
  // The text as a Perl literal, apostrophes included.
  static QString quote(const QString& text);
  // "$NAME='text';" and a newline.
  static QString stringStatement(const QString& name, const QString& text);
  // "$NAME=n;" and a newline.
  static QString numberStatement(const QString& name, qint64 value);
  // "@NAME=('a', 'b');" and a newline, items joined by the separator.
  static QString listStatement(const QString& name, const QStringList& items, const QString& separator = QStringLiteral(", "));
  // True for a plain Perl variable name ([A-Za-z_] then word characters).
  static bool isVariableName(const QString& name);
  // Writes the common part of the item's environment: the install, the
  // project and the studio, then the node, its configuration and its run.
  static void generateEnv(QTextStream& stream, QDStData* item);
};

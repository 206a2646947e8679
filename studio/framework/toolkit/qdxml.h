// The text form of typed values in XML settings and project files: each
// value is the text of one simple element.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

class QTextStream;

// Text values are escaped for element text: "," becomes "#comma#", "<" and
// ">" become "&lt;" and "&gt;", then every "&" becomes "&amp;"; a "#" is
// written "#hash#" (and an "&" that would read as "&lt;" or "&gt;" "#amp#")
// so that every text comes back as it was written.
class QDXML {
public:
  // Two blanks per level.
  static void indent(QTextStream& out, int level);
  static QString fromString(const QString& value);
  // Undoes fromString on element text that an XML parser has decoded.
  static QString toString(const QString& text);
  static QString fromBool(bool value);
  // True only for exactly "true".
  static bool toBool(const QString& text);
  static QString fromInt(int value);
  // 0 when the text is not an integer.
  static int toInt(const QString& text);
  static QString fromUInt(uint value);
  static uint toUInt(const QString& text);
  // The shortest text that reads back as the same double.
  static QString fromDouble(double value);
  // 0 when the text is not a number.
  static double toDouble(const QString& text);
  // Escaped elements joined with ",".
  static QString fromStringList(const QStringList& list);
  // Split at ",", empty parts dropped, each unescaped.
  static QStringList toStringList(const QString& text);
  // "key=value" parts in key order joined with ","; keys and values escaped
  // (an "=" inside them as "#equal#").
  static QString fromMap(const QMap<QString, QVariant>& map);
  // The map of a fromMap text; every value is a string.
  static QMap<QString, QVariant> toMap(const QString& text);
  // The text of a value by its kind; "null" for kinds without a text form.
  static QString fromVariant(const QVariant& value);
  // Writes the indent, then <name>text</name> and a newline (text as given).
  static void toStream(QTextStream& out, const QString& name, const QString& text, int level);
  static void toStream(QTextStream& out, const QString& name, const QVariant& value, int level);
};

// Readable Java signatures.
#include "javasig.h"

QString javaTypeListText(const QString& descriptors) {
  QString result;
  int dimensions = 0;
  bool openPrefix = false, separator = false;
  for (int i = 0; i < descriptors.size(); ++i) {
    if (!openPrefix) {
      for (; dimensions > 0; --dimensions) result += QLatin1String("[]");
    }
    if (separator) {
      result += QLatin1Char(',');
      separator = false;
    }
    const QChar c = descriptors[i];
    const char* word = nullptr;
    switch (c.unicode()) {
      case 'B': word = "byte"; break;
      case 'C': word = "char"; break;
      case 'D': word = "double"; break;
      case 'F': word = "float"; break;
      case 'I': word = "integer"; break;
      case 'J': word = "long"; break;
      case 'S': word = "short"; break;
      case 'Z': word = "boolean"; break;
      case 'V': word = "void"; break;
      case '[':
        ++dimensions;
        openPrefix = true;
        continue;
      case 'L': {
        const int end = descriptors.indexOf(QLatin1Char(';'), i + 1);
        // An unfinished class name ends the list.
        if (end < 0) return result;
        result += descriptors.mid(i + 1, end - i - 1);
        i = end;
        openPrefix = false;
        separator = true;
        continue;
      }
      default: continue;
    }
    result += QLatin1String(word);
    openPrefix = false;
    separator = true;
  }
  if (!openPrefix)
    for (; dimensions > 0; --dimensions) result += QLatin1String("[]");
  return result;
}

QString javaMethodText(const QString& method) {
  const int open = method.indexOf(QLatin1Char('('));
  if (open < 0) return method;
  const int close = method.indexOf(QLatin1Char(')'));
  if (close < 0) return method;
  // The character before "(" (the blank of "name (") is dropped; a text
  // that starts with "(" has an empty name.
  const QString name = method.left(open > 0 ? open - 1 : 0);
  const QString parameters = close == open + 1 || close < open ? QString() : javaTypeListText(method.mid(open + 1, close - open - 1));
  const QString returned = javaTypeListText(method.mid(close + 1));
  QString text = returned + QLatin1Char(' ') + name + QLatin1Char('(') + parameters + QLatin1Char(')');
  text.replace(QLatin1Char('/'), QLatin1Char('.'));
  return text;
}

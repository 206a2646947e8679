// Typed values to and from element text.
#include "toolkit/qdxml.h"

#include <QLocale>
#include <QTextStream>

namespace {

QString escape(const QString& value, bool mapPart) {
  QString out;
  out.reserve(value.size() + 8);
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar c = value[i];
    switch (c.unicode()) {
      case u'#': out += QLatin1String("#hash#"); break;
      case u',': out += QLatin1String("#comma#"); break;
      case u'<': out += QLatin1String("&amp;lt;"); break;
      case u'>': out += QLatin1String("&amp;gt;"); break;
      case u'&': {
        const QStringView rest = QStringView(value).mid(i);
        out += rest.startsWith(u"&lt;") || rest.startsWith(u"&gt;") ? QLatin1String("#amp#")
                                                                    : QLatin1String("&amp;");
        break;
      }
      case u'=':
        out += mapPart ? QLatin1String("#equal#") : QLatin1String("=");
        break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

void QDXML::indent(QTextStream& out, int level) {
  for (int i = 0; i < level; ++i) out << "  ";
}

QString QDXML::fromString(const QString& value) {
  return escape(value, false);
}

QString QDXML::toString(const QString& text) {
  static const struct {
    const char16_t* marker;
    QChar value;
  } markers[] = {{u"#comma#", u','}, {u"#hash#", u'#'}, {u"#amp#", u'&'}, {u"#equal#", u'='},
                 {u"&lt;", u'<'},    {u"&gt;", u'>'}};
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size();) {
    bool replaced = false;
    if (text[i] == u'#' || text[i] == u'&') {
      const QStringView rest = QStringView(text).mid(i);
      for (const auto& m : markers) {
        if (rest.startsWith(QStringView(m.marker))) {
          out += m.value;
          i += QStringView(m.marker).size();
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out += text[i++];
  }
  return out;
}

QString QDXML::fromBool(bool value) {
  return value ? QStringLiteral("true") : QStringLiteral("false");
}

bool QDXML::toBool(const QString& text) {
  return text == QLatin1String("true");
}

QString QDXML::fromInt(int value) {
  return QString::number(value);
}

int QDXML::toInt(const QString& text) {
  return text.toInt();
}

QString QDXML::fromUInt(uint value) {
  return QString::number(value);
}

uint QDXML::toUInt(const QString& text) {
  return text.toUInt();
}

QString QDXML::fromDouble(double value) {
  return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

double QDXML::toDouble(const QString& text) {
  return text.toDouble();
}

QString QDXML::fromStringList(const QStringList& list) {
  QStringList parts;
  for (const QString& s : list) parts << fromString(s);
  return parts.join(u',');
}

QStringList QDXML::toStringList(const QString& text) {
  QStringList list;
  for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) list << toString(part);
  return list;
}

QString QDXML::fromMap(const QMap<QString, QVariant>& map) {
  QStringList parts;
  for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
    const QVariant& v = it.value();
    const bool text = v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray;
    // A nested list or map is kept whole as the text of its value.
    const QString value = text ? v.toString() : fromVariant(v);
    parts << escape(it.key(), true) + u'=' + escape(value, true);
  }
  return parts.join(u',');
}

QMap<QString, QVariant> QDXML::toMap(const QString& text) {
  QMap<QString, QVariant> map;
  for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) {
    const QStringList pieces = part.split(u'=', Qt::SkipEmptyParts);
    if (pieces.isEmpty()) continue;
    map.insert(toString(pieces[0]), QVariant(pieces.size() > 1 ? toString(pieces[1]) : QString(QLatin1String(""))));
  }
  return map;
}

QString QDXML::fromVariant(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::QVariantMap: return fromMap(value.toMap());
    case QMetaType::QString: return fromString(value.toString());
    case QMetaType::QStringList: return fromStringList(value.toStringList());
    case QMetaType::Int: return fromInt(value.toInt());
    case QMetaType::UInt: return fromUInt(value.toUInt());
    case QMetaType::Bool: return fromBool(value.toBool());
    case QMetaType::QByteArray: return fromString(QString::fromUtf8(value.toByteArray()));
    case QMetaType::Double: return fromDouble(value.toDouble());
    default: return QStringLiteral("null");
  }
}

void QDXML::toStream(QTextStream& out, const QString& name, const QString& text, int level) {
  indent(out, level);
  out << '<' << name << '>' << text << "</" << name << ">\n";
}

void QDXML::toStream(QTextStream& out, const QString& name, const QVariant& value, int level) {
  toStream(out, name, fromVariant(value), level);
}

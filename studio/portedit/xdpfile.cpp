// Port description files: DOM helpers, reading, atomic writing, names and
// the installed-port scan.
#include "xdpfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// The element childText and setChildText work on.
QDomElement childAt(const QDomElement& parent, const QString& tag, int depth) {
  QDomElement level = parent;
  for (int d = 1; d < depth && !level.isNull(); ++d) level = level.firstChild().toElement();
  if (level.isNull()) return {};
  return level.firstChildElement(tag);
}

const QString kForbidden = QStringLiteral(" \\/+*?~|,:\"'`");

}  // namespace

QString childText(const QDomElement& parent, const QString& tag, int depth) {
  const QDomElement e = childAt(parent, tag, depth);
  if (e.isNull()) return {};
  const QDomNode first = e.firstChild();
  return first.isText() ? first.toText().data() : QString();
}

void setChildText(const QString& text, const QString& tag, const QDomElement& parent, int depth) {
  QDomElement e = childAt(parent, tag, depth);
  if (e.isNull()) return;
  QDomNode first = e.firstChild();
  if (first.isText()) {
    first.toText().setData(text);
  } else {
    QDomDocument doc = ownerDocument(e);
    if (!doc.isNull()) e.appendChild(doc.createTextNode(text));
  }
}

QDomDocument ownerDocument(const QDomNode& node) {
  for (QDomNode n = node; !n.isNull(); n = n.parentNode())
    if (n.isDocument()) return n.toDocument();
  return {};
}

QString xdpLabel(const QDomElement& element) {
  return QCoreApplication::translate("XDP Labels", element.attribute(QStringLiteral("Label")).toUtf8().constData());
}

namespace xdp {

QString portDisplayName(const QDomElement& root) {
  const QString name = root.attribute(QStringLiteral("Name"));
  return root.attribute(QStringLiteral("type")) == QLatin1String("CCPP") ? QStringLiteral("C++ ") + name
                                                                          : QStringLiteral("Ada ") + name;
}

QString baseName(const QString& path) {
  QString name = QFileInfo(path).fileName();
  if (name.endsWith(QLatin1String(".xdp"))) name.chop(4);
  return name;
}

bool isValidFileName(const QString& fileName) {
  for (QChar c : fileName)
    if (kForbidden.contains(c)) return false;
  return true;
}

QString invalidFileNameText() {
  return QStringLiteral("The name of a .xdp file cannot contain one of the following characters:") +
         QStringLiteral("\n\t[\\ /+*?~|, :\"'`]");
}

bool readDescription(const QString& path, QDomDocument& document, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("Cannot open file %1").arg(path);
    return false;
  }
  const QByteArray bytes = file.readAll();
  QString message;
  int line = 0, column = 0;
  bool ok;
  auto utf8 = QStringDecoder(QStringDecoder::Utf8);
  const QString asUtf8 = utf8(bytes);
  if (!bytes.startsWith("<?xml") && utf8.hasError())
    ok = document.setContent(QString::fromLatin1(bytes), &message, &line, &column);
  else
    ok = document.setContent(bytes, &message, &line, &column);
  if (!ok && error) *error = QStringLiteral("%1:%2:%3: %4").arg(path).arg(line).arg(column).arg(message);
  return ok;
}

namespace {

QString escaped(const QString& text, bool attribute) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    switch (c.unicode()) {
      case '&': out += QLatin1String("&amp;"); break;
      case '<': out += QLatin1String("&lt;"); break;
      case '>': out += QLatin1String("&gt;"); break;
      case '"': out += attribute ? QLatin1String("&quot;") : QLatin1String("\""); break;
      case '\n': out += attribute ? QLatin1String("&#10;") : QLatin1String("\n"); break;
      case '\r': out += QLatin1String("&#13;"); break;
      case '\t': out += attribute ? QLatin1String("&#9;") : QLatin1String("\t"); break;
      default: out += c;
    }
  }
  return out;
}

// Writes a node: attributes sorted by name (the DOM keeps no order of its
// own), one element a line unless the element holds text, whose layout is
// kept as it stands.
void writeNode(const QDomNode& node, QString& out, bool inText) {
  if (node.isText() || node.isCDATASection()) {
    out += escaped(node.nodeValue(), false);  // nothing for an empty text
    return;
  }
  if (node.isComment()) {
    out += QLatin1String("<!--") + node.nodeValue() + QLatin1String("-->");
    if (!inText) out += QLatin1Char('\n');
    return;
  }
  if (node.isProcessingInstruction()) {
    const QDomProcessingInstruction pi = node.toProcessingInstruction();
    out += QLatin1String("<?") + pi.target() + QLatin1Char(' ') + pi.data() + QLatin1String("?>");
    if (!inText) out += QLatin1Char('\n');
    return;
  }
  if (!node.isElement()) return;
  const QDomElement e = node.toElement();
  out += QLatin1Char('<') + e.tagName();
  const QDomNamedNodeMap attributes = e.attributes();
  QStringList names;
  for (int i = 0; i < attributes.count(); ++i) names << attributes.item(i).nodeName();
  names.sort();
  for (const QString& name : names)
    out += QLatin1Char(' ') + name + QLatin1String("=\"") + escaped(e.attribute(name), true) + QLatin1Char('"');
  // Empty texts are not written: a reread file would not have them.
  bool empty = true;
  for (QDomNode c = e.firstChild(); !c.isNull() && empty; c = c.nextSibling())
    empty = (c.isText() || c.isCDATASection()) && c.nodeValue().isEmpty();
  if (empty) {
    out += QLatin1String("/>");
  } else {
    bool text = inText;
    for (QDomNode c = e.firstChild(); !c.isNull() && !text; c = c.nextSibling())
      text = (c.isText() || c.isCDATASection()) && !c.nodeValue().isEmpty();
    out += QLatin1Char('>');
    if (!text) out += QLatin1Char('\n');
    for (QDomNode c = e.firstChild(); !c.isNull(); c = c.nextSibling()) writeNode(c, out, text);
    out += QLatin1String("</") + e.tagName() + QLatin1Char('>');
  }
  if (!inText) out += QLatin1Char('\n');
}

}  // namespace

QByteArray serialize(const QDomElement& root) {
  QString body = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE TDP SYSTEM \"tdp.dtd\">\n");
  writeNode(root, body, false);
  return body.toUtf8();
}

bool writeDescription(const QDomElement& root, const QString& path, QString* error) {
  QSaveFile file(path);
  // Unbuffered, so that a short write (a full disk) shows in the count.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    if (error) *error = file.errorString();
    return false;
  }
  const QByteArray bytes = serialize(root);
  if (file.write(bytes) != bytes.size()) {
    if (error) *error = file.errorString();
    file.cancelWriting();
    file.commit();
    return false;
  }
  if (!file.commit()) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}

bool canWrite(const QString& path) {
  if (path.isEmpty()) return false;
  const QFileInfo info(path);
  if (info.exists()) return info.isFile() && info.isWritable();
  const QFileInfo dir(info.absolutePath());
  return dir.isDir() && dir.isWritable();
}

}  // namespace xdp

void PortList::scan(const QString& directory, QStringList* warnings) {
  m_entries.clear();
  const QDir dir(directory);
  if (!dir.exists()) {
    if (warnings) warnings->append(QStringLiteral("%1 directory doesn't exists").arg(directory));
    return;
  }
  if (!QFileInfo(directory).isReadable()) {
    if (warnings) warnings->append(QStringLiteral("This directory is not readable"));
    return;
  }
  // The parent's .ini files are not ports: "." and ".." are left out.
  const QFileInfoList subdirs =
      dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& sub : subdirs) {
    if (!sub.isReadable()) continue;
    const QFileInfoList inis = QDir(sub.absoluteFilePath()).entryInfoList({QStringLiteral("*.ini")}, QDir::Files);
    for (const QFileInfo& ini : inis) {
      QFile f(ini.absoluteFilePath());
      if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
      while (!f.atEnd()) {
        const QString line = QString::fromLocal8Bit(f.readLine()).remove(QLatin1Char('\n'));
        QString cut = line;
        cut.remove(QStringLiteral("NAME="));
        if (cut != line) m_entries.push_back({sub.fileName(), cut.remove(QLatin1Char('"'))});
      }
    }
  }
}

int PortList::find(const QString& directory, const QString& displayName) const {
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].directory == directory && m_entries[i].displayName == displayName) return int(i);
  return -1;
}

bool PortList::nameIsFree(const QString& baseName, const QString& displayName) const {
  for (const PortEntry& e : m_entries)
    if (e.displayName == displayName && e.directory != baseName) return false;
  return true;
}

void PortList::removeAt(int index) {
  if (index >= 0 && index < int(m_entries.size())) m_entries.erase(m_entries.begin() + index);
}

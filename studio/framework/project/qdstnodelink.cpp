// Link nodes.
#include "project/qdstnodelink.h"

#include "project/qdstdatafactory.h"

#include <QDomElement>
#include <QTextStream>

namespace {
const QString g_icon = QStringLiteral("libraryref_xpm");

const bool g_registered = QDStDataFactory::registerCreator(
    QStringLiteral("link"), [](const QDomElement& e, int v, QDStData* p, QDStData* a) -> QDStData* {
      return new QDStNodeLink(e, v, p, a);
    });
}  // namespace

QDStNodeLink::QDStNodeLink(QDStNode* node, QDStData* parent, QDStData* after)
    : QDStNode(tr("Link to ") + (node ? node->name() : QString()), g_icon, parent, after),
      m_linkedQuid(node ? node->quid() : 0), m_className(node ? QString::fromLatin1(node->metaObject()->className()) : QString()),
      m_linkedNode(node) {}

QDStNodeLink::QDStNodeLink(const QDomElement& element, int version, QDStData* parent, QDStData* after)
    : QDStNode(element.firstChildElement(), version, parent, after) {
  setIcon(g_icon);
  init(element);
}

QDStNodeLink::QDStNodeLink(QDRes* group, QDStData* parent, QDStData* after) : QDStNode(group, parent, after) {
  setIcon(g_icon);
}

void QDStNodeLink::init(const QDomElement& element) {
  if (!CHECK_TAG(element, QStringLiteral("link"))) return;
  const QDomElement quid = element.firstChildElement(QStringLiteral("linked_node"));
  if (!quid.isNull()) m_linkedQuid = xmlValueToUInt(quid.text());
  const QDomElement name = element.firstChildElement(QStringLiteral("class_name"));
  if (!name.isNull()) m_className = xmlValueToString(name.text());
}

void QDStNodeLink::write(QTextStream& stream, int indent) {
  indentXML(stream, indent);
  stream << "<link>\n";
  QDStNode::write(stream, indent + 1);
  toStream(stream, QStringLiteral("linked_node"), uintToXMLValue(m_linkedQuid), indent + 1);
  toStream(stream, QStringLiteral("class_name"), stringToXMLValue(m_className), indent + 1);
  indentXML(stream, indent);
  stream << "</link>\n";
}

QDStNode* QDStNodeLink::linkedNode() {
  if (m_linkedNode) return m_linkedNode;
  QDStData* p = project();
  if (!p || m_className.isEmpty()) return nullptr;
  const QByteArray className = m_className.toLatin1();
  for (QDStData* d : p->childrenOfClass(className.constData(), true))
    if (d->quid() == m_linkedQuid && d != this) {
      m_linkedNode = toNode(d);
      break;
    }
  return m_linkedNode;
}

void QDStNodeLink::outFileNames(const QString& kind, QStringList& files) {
  const QString k = kind.toUpper();
  if (!provideReports() || k == QLatin1String("OBJ") || (state() == ReportFilesOnly && k == QLatin1String("LIB")))
    return;
  if (QDStNode* n = linkedNode())
    n->outFileNames(kind, files);
  else
    QDStNode::outFileNames(kind, files);
}

QString QDStNodeLink::outFileName(const QString& kind) {
  if (!provideReports() || (state() == ReportFilesOnly && kind.toUpper() == QLatin1String("LIB"))) return QString();
  QDStNode* n = linkedNode();
  return n ? n->outFileName(kind) : QDStNode::outFileName(kind);
}

bool QDStNodeLink::outFileNameContains(const QString& kind) {
  QDStNode* n = linkedNode();
  return n ? n->outFileNameContains(kind) : QDStNode::outFileNameContains(kind);
}

void QDStNodeLink::listOutFileNames(QStringList& files) {
  if (!provideReports()) return;
  if (QDStNode* n = linkedNode())
    n->listOutFileNames(files);
  else
    QDStNode::listOutFileNames(files);
}

void QDStNodeLink::outFileNameForViewer(const QString& feature, QStringList& files, QUnknownInterface** viewer) {
  if (QDStNode* n = linkedNode())
    n->outFileNameForViewer(feature, files, viewer);
  else
    QDStNode::outFileNameForViewer(feature, files, viewer);
}

const QMap<QString, QStringList>& QDStNodeLink::outFileNameMap() const {
  if (!provideReports() && m_linkedNode) return m_linkedNode->outFileNameMap();
  return QDStNode::outFileNameMap();
}

void QDStNodeLink::paste() {
  delete clipboardContentToData();
  QDStNode::paste();
}

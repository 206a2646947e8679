// What the node kinds share: their own element around the element of
// their base kind, one indent level deeper, and their registration with
// the item factory.
#pragma once

#include "project/qdstdata.h"
#include "project/qdstdatafactory.h"

#include <QTextStream>

// Writes <tag>, what `body` writes (at indent + 1), then </tag>.
template <typename Body>
void writeNodeElement(QTextStream& stream, int indent, const char* tag, Body body) {
  QDStData::indentXML(stream, indent);
  stream << '<' << tag << ">\n";
  body(indent + 1);
  QDStData::indentXML(stream, indent);
  stream << "</" << tag << ">\n";
}

// Makes the kind the item of its element and of new nodes of that element name.
template <typename Kind>
void registerNodeKind(const char* element) {
  const QString name = QString::fromLatin1(element);
  QDStDataFactory::registerCreator(name, [](const QDomElement& e, int v, QDStData* p, QDStData* a) -> QDStData* {
    return new Kind(e, v, p, a);
  });
  QDStDataFactory::registerNodeMaker(name, [](const QString& n, QDStData* p, QDStData* a) -> QDStData* {
    return new Kind(n, p, a);
  });
}

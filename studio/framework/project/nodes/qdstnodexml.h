// The XML form the node kinds share: a kind's own element around the
// element of its base kind, one indent level deeper.
#pragma once

#include "project/qdstdata.h"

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

// Source nodes: the instrumentation mode, its XML form and its Perl line.
#include "project/nodes/qdstnodesource.h"

#include "project/nodes/qdstnodetestscript.h"
#include "project/qdstdatafactory.h"
#include "toolkit/qdres.h"

#include <QDomElement>
#include <QTextStream>

namespace {

const QString g_referenceIcon = QStringLiteral("referencefile_xpm");
const QString g_integratedIcon = QStringLiteral("integratedfile_xpm");

const bool g_registered = QDStDataFactory::registerCreator(
    QStringLiteral("source"), [](const QDomElement& e, int v, QDStData* p, QDStData* a) -> QDStData* {
      return new QDStNodeSource(e, v, p, a);
    });

}  // namespace

QDStNodeSource::QDStNodeSource(QDStData* file, QDStData* parent, QDStData* after)
    : QDStNodeFileRef(file, g_referenceIcon, parent, after) {
  m_mode = int(Reference);
  setPerlScriptAfterChildren(QStringLiteral("Source.pl"));
}

QDStNodeSource::QDStNodeSource(const QDomElement& element, int version, QDStData* parent, QDStData* after)
    : QDStNodeFileRef(element.firstChildElement(), version, parent, after) {
  setMode(Reference);
  setPerlScriptAfterChildren(QStringLiteral("Source.pl"));
  init(element, version);
}

QDStNodeSource::QDStNodeSource(QDRes* group, QDStData* parent, QDStData* after)
    : QDStNodeFileRef(group, parent, after) {
  setMode(Reference);
  setPerlScriptAfterChildren(QStringLiteral("Source.pl"));
  init(group);
}

void QDStNodeSource::init(const QDomElement& element, int version) {
  if (!CHECK_TAG(element, QStringLiteral("source"))) return;
  const QDomElement integrated = element.firstChildElement().nextSiblingElement();
  if (integrated.tagName() == QLatin1String("integrated")) setMode(xmlValueToBool(integrated.text()) ? 1 : 0);
  const QDomElement children = element.firstChildElement(QStringLiteral("source_child"));
  if (!children.isNull()) initChildren(children, version, {QStringLiteral("QDStNodeUser")});
}

void QDStNodeSource::init(QDRes* group) {
  QDRes* first = group && group->toResGroup() ? group->toResGroup()->child() : nullptr;
  QDStAttribute<QString> key;
  readStrVal(first, "key", key);
  if (key.isSet()) setKey(key.value());
  QDRes* integrated = first ? first->search("integrated") : nullptr;
  if (integrated && integrated->toResBoolean()) setMode(integrated->toResBoolean()->value() ? 1 : 0);
}

void QDStNodeSource::setMode(int mode) {
  m_mode = mode;
  if (mode == Reference) setIcon(g_referenceIcon);
  if (mode == Integrated) setIcon(g_integratedIcon);
}

void QDStNodeSource::write(QTextStream& stream, int indent) {
  indentXML(stream, indent);
  stream << "<source>\n";
  QDStNodeFileRef::write(stream, indent + 1);
  toStream(stream, QStringLiteral("integrated"), boolToXMLValue(integratedSource()), indent);
  indentXML(stream, indent);
  stream << "<source_child>\n";
  for (QDStData* c = child(); c; c = c->next()) c->write(stream, indent + 1);
  indentXML(stream, indent);
  stream << "</source_child>\n";
  indentXML(stream, indent);
  stream << "</source>\n";
}

QDPropertyGroup* QDStNodeSource::propertyGroup() {
  QDPropertyGroup* group = QDStNodeFileRef::propertyGroup();
  auto* instrumented = new QDPropertyAttrComboInt(QStringLiteral("integrated"), &m_mode);
  instrumented->setName(tr("Instrumented", "Property Name"));
  instrumented->insertItem(tr("Yes", "Property Data Text"), Reference);
  instrumented->insertItem(tr("No", "Property Data Text"), Integrated);
  instrumented->setReadOnly(languageType() == 8);
  group->addChild(instrumented);
  return group;
}

void QDStNodeSource::propertyModified(QDProperty* property) {
  if (property && property->tag() == QLatin1String("integrated")) {
    setMode(property->value().toInt());
    setModified(true);
    return;
  }
  QDStNodeFileRef::propertyModified(property);
}

void QDStNodeSource::generateEnv(QTextStream& stream) {
  QDStNodeFileRef::generateEnv(stream);
  stream << "$CODE_INSERTION=" << (mode() == Reference ? 1 : 0) << ";\n";
  QDStData* p = parent();
  if (!p) return;
  const bool objectTesting = qstrcmp(p->metaObject()->className(), "QDStNodeObjectTesting") == 0;
  if (objectTesting || !p->childrenOfClass("QDStNodeTestScript", true).isEmpty())
    stream << "@OTIFILES=(" << QDStNodeTestScript::otiFilesBelow(p, this, nullptr) << ");\n";
}

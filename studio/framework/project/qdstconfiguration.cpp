// Node configurations: values with inheritance, and their XML form.
#include "project/qdstconfiguration.h"

#include "project/qdstnode.h"
#include "toolkit/qdres.h"
#include "toolkit/qdxml.h"

#include <QDomElement>
#include <QTextStream>

namespace {
QDPropertyMapGroup* g_definitions = nullptr;
}  // namespace

QDStConfiguration::QDStConfiguration(const QString& name, QDStNode* node) : m_node(node) {
  setProperty(QStringLiteral("name"), name);
}

QDStConfiguration& QDStConfiguration::operator=(const QDStConfiguration& other) {
  QDPropertyStore::operator=(other);
  return *this;
}

QString QDStConfiguration::name() { return property(QStringLiteral("name")).toString(); }
void QDStConfiguration::setName(const QString& name) { setProperty(QStringLiteral("name"), name); }

QDPropertyStore* QDStConfiguration::inheritOf() const {
  return m_node ? m_node->inheritConfiguration(this) : nullptr;
}

unsigned QDStConfiguration::languageType() {
  const QString language = property(QStringLiteral("sourceLanguage")).toString().toUpper();
  if (language == QLatin1String("CPP")) return 2;
  if (language == QLatin1String("ADA") || language == QLatin1String("ADA83") || language == QLatin1String("ADA95"))
    return 4;
  if (language == QLatin1String("JAVA")) return 8;
  return 1;
}

void QDStConfiguration::setSettingsDefinitions(QDPropertyMapGroup* definitions) { g_definitions = definitions; }
QDPropertyMapGroup* QDStConfiguration::settingsDefinitions() { return g_definitions; }

QDPropertyMapGroup* QDStConfiguration::propertyDescriptor() {
  if (g_definitions) g_definitions->setPropertyStore(this);
  return g_definitions;
}

void QDStConfiguration::write(QTextStream& stream, int indent) {
  QDXML::indent(stream, indent);
  stream << "<configuration>\n";
  QDXML::toStream(stream, QStringLiteral("name"), QDXML::fromString(name()), indent + 1);
  if (QDPropertyMapGroup* definitions = propertyDescriptor()) {
    QDPropertySerializer serializer;
    serializer.write(this, definitions, stream, indent + 1);
  }
  QDXML::indent(stream, indent);
  stream << "</configuration>\n";
}

void QDStConfiguration::init(const QDomElement& element, int) {
  const QDomElement data = element.firstChildElement(QStringLiteral("data"));
  const QDomElement from = data.isNull() ? element : data;
  const QDomElement name = from.firstChildElement(QStringLiteral("name"));
  if (!name.isNull()) setName(QDXML::toString(name.text()));
  if (QDPropertyMapGroup* definitions = propertyDescriptor()) {
    QDPropertySerializer serializer;
    serializer.read(this, definitions, element);
  }
}

void QDStConfiguration::init(QDRes* group) {
  QDResGroup* g = group ? group->toResGroup() : nullptr;
  if (!g || !g->child()) return;
  if (QDRes* n = g->child()->search("name"); n && n->toResString()) setName(n->toResString()->value());
  if (QDPropertyMapGroup* definitions = propertyDescriptor()) {
    QDPropertySerializer serializer;
    serializer.read(this, definitions, group);
  }
}

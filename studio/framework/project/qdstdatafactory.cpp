// Project items from their elements: the vocabulary of the model, and the
// node and tag plug-ins for every other element name.
#include "project/qdstdatafactory.h"

#include "project/qdstdata.h"
#include "project/qdsttrace.h"

#include <QDomElement>
#include <QUuid>

namespace {

struct PluginAnswer {
  int family;  // 0 configuration, 1 node, 2 tag plug-ins
  QUuid id;
};

const char* const g_vocabulary[] = {"tag", "folder", "file", "class", "function", "method", "struct", "package",
                                    "source", "test_script", "application", "library", "group", "sub_project",
                                    "unit_testing", "unittesting_script", "system_testing", "systemtesting_script",
                                    "object_testing", "java_testing", "javatesting_script", "user", "virtual_tester",
                                    "link"};
constexpr int g_pluginKind = 24;

QMap<QString, int>& vocabulary() {
  static QMap<QString, int> map;
  if (map.isEmpty()) {
    qCWarning(lcModelTrace, "initialization of map element");
    for (int i = 0; i < g_pluginKind; ++i) map.insert(QString::fromLatin1(g_vocabulary[i]), i);
  }
  return map;
}

QDStDataFactory::Creator* creators() {
  static QDStDataFactory::Creator table[g_pluginKind] = {};
  return table;
}

QDStDataFactory::NodeMaker* nodeMakers() {
  static QDStDataFactory::NodeMaker table[g_pluginKind] = {};
  return table;
}

QMap<QString, PluginAnswer>& pluginCache() {
  static QMap<QString, PluginAnswer> cache;
  return cache;
}

}  // namespace

int QDStDataFactory::kindOf(const QString& elementName) { return vocabulary().value(elementName, g_pluginKind); }

bool QDStDataFactory::registerCreator(const QString& elementName, Creator creator) {
  const int kind = kindOf(elementName);
  if (kind == g_pluginKind) return false;
  creators()[kind] = creator;
  return true;
}

bool QDStDataFactory::registerNodeMaker(const QString& elementName, NodeMaker maker) {
  const int kind = kindOf(elementName);
  if (kind == g_pluginKind) return false;
  nodeMakers()[kind] = maker;
  return true;
}

QDStDataFactory::NodeMaker QDStDataFactory::nodeMaker(const QString& elementName) {
  const int kind = kindOf(elementName);
  return kind == g_pluginKind ? nullptr : nodeMakers()[kind];
}

void QDStDataFactory::clearPluginCache() { pluginCache().clear(); }

namespace {
QMap<QString, QDStDataFactory::ResourceCreator>& resourceCreators() {
  static QMap<QString, QDStDataFactory::ResourceCreator> map;
  return map;
}
}  // namespace

void QDStDataFactory::registerResourceCreator(const QString& typeName, ResourceCreator creator) {
  resourceCreators().insert(typeName, creator);
}

QDStData* QDStDataFactory::createFromResource(const QString& typeName, QDRes* group, QDStData* parent,
                                              QDStData* after) {
  ResourceCreator make = resourceCreators().value(typeName, nullptr);
  return make ? make(group, parent, after) : nullptr;
}

QDStData* QDStDataFactory::create(const QDomElement& element, int version, QDStData* parent, QDStData* after) {
  const QString name = element.tagName();
  const int kind = kindOf(name);
  if (kind != g_pluginKind) {
    if (Creator make = creators()[kind]) return make(element, version, parent, after);
    qWarning("No item kind built for element %s", qPrintable(name));
    return nullptr;
  }
  QDStNodePluginCenter* center = QDStNodePluginCenter::nodePluginCenter();
  auto cached = pluginCache().constFind(name);
  PluginAnswer answer{-1, QUuid()};
  QUnknownInterface* iface = nullptr;
  if (cached != pluginCache().constEnd()) {
    answer = *cached;
    if (answer.family != 0) center->queryComponentInterface(name, answer.id, &iface);
  } else {
    const PluginAnswer order[] = {{0, QDStInterfaceId::configuration}, {1, QDStInterfaceId::node},
                                  {2, QDStInterfaceId::tag}};
    for (const PluginAnswer& a : order) {
      center->queryComponentInterface(name, a.id, &iface);
      if (iface) {
        answer = a;
        pluginCache().insert(name, a);
        break;
      }
    }
  }
  QDStData* item = nullptr;
  if (answer.family == 1 || answer.family == 2) {
    if (auto* plugin = dynamic_cast<QDStTestNodePlugin*>(iface))
      item = plugin->createItem(name, element, version, parent, after);
  }
  if (iface) iface->release();
  if (answer.family <= 0) qWarning("No plugin found for feature %s", qPrintable(name));
  return item;
}

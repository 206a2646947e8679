// Project items made from their elements: the element name chooses the
// item kind; names outside the model's vocabulary are offered to the node
// and tag plug-ins.
#pragma once

#include <QMap>
#include <QString>

class QDStData;
class QDRes;
class QDomElement;

class QDStDataFactory {
public:
  // Makes an item of one kind from its element, attached under parent after `after`.
  using Creator = QDStData* (*)(const QDomElement& element, int version, QDStData* parent, QDStData* after);

  // The item of the element, attached under parent after `after`, or null.
  static QDStData* create(const QDomElement& element, int version, QDStData* parent, QDStData* after);
  // The kind number of an element name (24 for names offered to the plug-ins).
  static int kindOf(const QString& elementName);
  // Installs the maker of a kind of the vocabulary ("group", "link" ...);
  // each item class installs its own. False for a name outside the vocabulary.
  static bool registerCreator(const QString& elementName, Creator creator);
  // Makes a new node of one kind with a name under parent after `after`.
  using NodeMaker = QDStData* (*)(const QString& name, QDStData* parent, QDStData* after);
  // Installs the maker of new nodes of a kind of the vocabulary; the creation
  // commands of the menus use it. False for a name outside the vocabulary.
  static bool registerNodeMaker(const QString& elementName, NodeMaker maker);
  // The maker of new nodes of a kind, or null while that kind is not built.
  static NodeMaker nodeMaker(const QString& elementName);
  // Forgets which plug-in answered for which element name.
  static void clearPluginCache();

  // Makes an item of one kind from a `node` group of an old resource-format project.
  using ResourceCreator = QDStData* (*)(QDRes* group, QDStData* parent, QDStData* after);
  // Installs the maker of the items of an old `type` name ("QDStNodeGroup", "Group" ...).
  static void registerResourceCreator(const QString& typeName, ResourceCreator creator);
  // The item of an old `node` group of that type, or null for a type no kind reads.
  static QDStData* createFromResource(const QString& typeName, QDRes* group, QDStData* parent, QDStData* after);
};

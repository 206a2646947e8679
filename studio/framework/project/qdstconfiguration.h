// A named set of build and run settings of one node: a property store whose
// missing values come from the configuration of the same name one node up.
#pragma once

#include "toolkit/qdpropertystore.h"

class QDStNode;
class QDRes;
class QDomElement;
class QTextStream;

class QDStConfiguration : public QDPropertyStore {
  Q_OBJECT
public:
  // An empty configuration of the node (the setting "name" set).
  QDStConfiguration(const QString& name, QDStNode* node);
  // Copies the other configuration's values; the node stays.
  QDStConfiguration& operator=(const QDStConfiguration& other);

  QString name();
  void setName(const QString& name);
  QDStNode* node() const { return m_node; }
  // The configuration missing values are inherited from (the node decides).
  QDPropertyStore* inheritOf() const override;
  // From "sourceLanguage": 1 C (and anything unknown), 2 C++, 4 Ada, 8 Java.
  unsigned languageType();

  // Reads a `configuration` element; `version` is the project file's format.
  void init(const QDomElement& element, int version);
  // Reads a configuration of the old resource form.
  void init(QDRes* group);
  // Writes the `configuration` element: the name, then the values this
  // configuration holds itself for every defined setting.
  virtual void write(QTextStream& stream, int indent);
  // The shared setting definitions, bound to this configuration; null while none are installed.
  virtual QDPropertyMapGroup* propertyDescriptor();

  // Installs the setting definitions shared by every configuration (not owned).
  static void setSettingsDefinitions(QDPropertyMapGroup* definitions);
  static QDPropertyMapGroup* settingsDefinitions();

private:
  QDStNode* m_node;
};

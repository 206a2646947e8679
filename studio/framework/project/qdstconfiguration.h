// A named set of build and run settings of one node: a property store whose
// missing values come from the configuration of the same name one node up.
// The setting definitions (which settings exist, their types, editors,
// initial values and Perl variables) are shared by every configuration.
#pragma once

#include "toolkit/qdpropertystore.h"

#include <QList>

class QDStNode;
class QDStTargetPackage;
class QDRes;
class QDomElement;
class QTextStream;
class StudioInterface;

class QDStConfiguration : public QDPropertyStore {
  Q_OBJECT
public:
  // An empty configuration of the node (the setting "name" set).
  QDStConfiguration(const QString& name, QDStNode* node);
  // Copies the other configuration's values and takes its node.
  QDStConfiguration(const QDStConfiguration& other);
  // Copies the other configuration's values; the node stays.
  QDStConfiguration& operator=(const QDStConfiguration& other);

  QString name();
  void setName(const QString& name);
  QDStNode* node() const { return m_node; }
  // The configuration missing values are inherited from (the node decides).
  QDPropertyStore* inheritOf() const override;
  // From "sourceLanguage": 1 C (and anything unknown), 2 C++, 4 Ada, 8 Java.
  unsigned languageType();

  // Gives every setting its default: the built-in defaults, then the
  // definitions' initial values, then the configuration plug-ins'.
  void init();
  void init(const QDStConfiguration& other) { *this = other; }
  // Takes a target package's settings and default values.
  void init(const QDStTargetPackage* package);
  // Forgets what a target package gave, so that inherited values show again.
  void reset(const QDStTargetPackage* package);
  // Reads a `configuration` element; `version` is the project file's format.
  void init(const QDomElement& element, int version);
  // Reads a configuration of the old resource form.
  void init(QDRes* group);
  // Writes the `configuration` element: the name, then the values this
  // configuration holds itself for every defined setting.
  virtual void write(QTextStream& stream, int indent);
  // The shared setting definitions, bound to this configuration; null while none are installed.
  virtual QDPropertyMapGroup* propertyDescriptor();
  // The definitions that name a Perl variable, depth first (values are read
  // from the configuration given to the Perl writer, not from the binding).
  virtual QList<QDProperty*> perlVariables();
  // The value of a definition for this configuration, converted to its type.
  QVariant definitionValue(QDProperty* definition);

  // Loads the shared definitions once per process from the installation's
  // "plugins/Common/lib/kolvaneprojectsettings.properties" and the
  // configuration plug-ins; false (and nothing installed) when they do not load.
  static bool initialize(StudioInterface* studio, QDRes* settings);
  // The same from a given definitions file.
  static bool initialize(StudioInterface* studio, const QString& definitionsFile);
  // Drops the shared definitions.
  static void terminate(StudioInterface* studio = nullptr, QDRes* settings = nullptr);
  // The definitions file the installation offers.
  static QString definitionsFile();
  // Installs setting definitions shared by every configuration (not owned).
  static void setSettingsDefinitions(QDPropertyMapGroup* definitions);
  static QDPropertyMapGroup* settingsDefinitions();

private:
  QDStNode* m_node;
};

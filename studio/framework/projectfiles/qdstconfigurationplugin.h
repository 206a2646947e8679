// The interface of configuration plug-ins ("conf:" features): their own
// group of settings and the steps of a configuration's life they join.
#pragma once

#include "project/qdstplugin.h"

class QDPropertyMapGroup;
class QDStConfiguration;
class QDStTargetPackage;
class QDomElement;

class QDStConfigurationPlugin : public QDStStaticInterface {
public:
  QList<QUuid> interfaceIds() const override { return {QDStInterfaceId::configuration}; }
  // The plug-in's settings group (kept by the plug-in).
  virtual QDPropertyMapGroup* settingsGroup(const QString& feature) = 0;
  // Reads the plug-in's block of a configuration element.
  virtual void readExtensionBlock(const QString&, QDStConfiguration*, const QDomElement&, int) {}
  // Sets the plug-in's settings of a configuration that takes a target package.
  virtual void initFromTargetPackage(const QString&, QDStConfiguration*, const QDStTargetPackage*) {}
  // Sets the built-in defaults of the plug-in's settings.
  virtual void initDefaults(const QString&, QDStConfiguration*) {}
  // Removes what initFromTargetPackage set, when the configuration forgets its package.
  virtual void resetFromTargetPackage(const QString&, QDStConfiguration*, const QDStTargetPackage*) {}
};

// The start page's activities: the runtime-analysis, component-testing and
// system-testing wizards started on the current project.
#pragma once

#include "plugins/qdstplugincomponent.h"

class QDStKolvaneActivitiesPlugin : public QDStActivityPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QDStPluginBase_iid FILE "kolvaneactivities.json")
public:
  Q_INVOKABLE QDStKolvaneActivitiesPlugin() = default;

  QStringList featureList() const override;
  QString title(const QString& feature) const override;
  QString logo(const QString& feature) const override;
  QString description(const QString& feature) const override;
  void start(const QString& feature, QUnknownInterface* studio, QWidget* parent) override;

  QString pluginName() override;
  QString pluginIcon() override { return QString(); }
  QString pluginDescription() override;
  QString pluginCompanyName() override;
  QString pluginCompanyIcon() override { return QStringLiteral("logo_90x90.xpm"); }
  QString pluginCompanyDescription() override;
  QString pluginCopyRight() override;
  QString pluginVersion() override;
  QDate pluginCreation() override { return QDate::currentDate(); }
};

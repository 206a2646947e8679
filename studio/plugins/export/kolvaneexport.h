// The HTML export plug-in: the reports of the project, or of the selected
// node, as a directory of pages that each report's viewer writes, with an
// index page linking them.
#pragma once

#include "plugins/qdstplugincomponent.h"

#include <QIcon>
#include <QPointer>

class ExportHTMLDialog;
class QDStNode;
class StudioInterface;

class QDStKolvaneExportPlugin : public QDStExportPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QDStPluginBase_iid FILE "kolvaneexport.json")
public:
  Q_INVOKABLE QDStKolvaneExportPlugin() = default;

  QStringList featureList() const override;
  QString title(const QString& feature) const override;
  QString logo(const QString& feature) const override;
  QString description(const QString& feature) const override;
  void doExport(const QString& feature, QUnknownInterface* studio, QWidget* parent) override;

  QString pluginName() override;
  QString pluginIcon() override { return QString(); }
  QString pluginDescription() override;
  QString pluginCompanyName() override;
  QString pluginCompanyIcon() override { return QStringLiteral("logo_90x90.xpm"); }
  QString pluginCompanyDescription() override;
  QString pluginCopyRight() override;
  QString pluginVersion() override;
  QDate pluginCreation() override { return QDate::currentDate(); }

  StudioInterface* getStudioInterface() const { return m_studio; }

  // Writes `directory`/index.html linking label i to feature i's entry page
  // with icon i, and copies the logo; false (after telling why) when the page cannot be written.
  static bool generateIndex(const QString& directory, const QString& title, const QStringList& labels,
                            const QStringList& features, const QList<QIcon>& icons, StudioInterface* studio,
                            QWidget* parent);

public slots:
  // Enables the report boxes of the kinds the node (true) or the project (false) has results of.
  void activeReport(bool selectedNodeOnly);

private:
  // A failure: an error of the studio's message sink in a run without a user, else a warning box.
  void fail(QWidget* parent, const QString& text);

  StudioInterface* m_studio = nullptr;
  QDStNode* m_project = nullptr;
  QDStNode* m_focus = nullptr;
  QStringList m_viewers;
  ExportHTMLDialog* m_dialog = nullptr;
};

// The component interfaces a studio plug-in answers besides those the
// project model already knows (project/qdstplugin.h): their identifiers, the
// "no such interface" result, and one abstract class per interface.
#pragma once

#include "project/qdstplugin.h"

#include <QDate>
#include <QString>
#include <QStringList>

class PDataInterface;
class PreferenceItem;
class QDRes;
class QDStudioWidget;
class QDomElement;
class QTextStream;
class QVariant;
template <typename K, typename V> class QMap;

// The result of queryInterface for an identifier the component does not answer.
inline constexpr long QDStNoInterface = 0x80000004L;

namespace QDStInterfaceId {
inline const QUuid unknown{"{1d8518cd-e8f5-4366-99e8-879fd7e482de}"};
inline const QUuid featureList{"{3f8fdc44-3015-4f3e-b6d6-e4aaaabdeaad}"};
inline const QUuid componentInformation{"{5f3968a5-f451-45b1-96fb-061ad98f926e}"};
inline const QUuid library{"{d16111d4-e1e7-4c47-8599-24483dae2e07}"};
inline const QUuid editor{"{1c806854-1bdd-446a-ad87-ac228781ddff}"};
inline const QUuid activity{"{7bf2204b-bf89-47dc-9459-49d0d50a1793}"};
inline const QUuid import{"{de367243-e893-43c8-966a-7c29d25e2481}"};
inline const QUuid exporter{"{a9d4d25f-9f62-47b4-9572-c8714760012c}"};
inline const QUuid project{"{40b3f9a8-a24e-47fc-9aae-6ba680932e38}"};
inline const QUuid studioPlugin{"{c8b159d2-d874-46b2-8a72-76a53c3660b9}"};
// The second identifier of the studio plug-in interface (viewers and projects).
inline const QUuid studioPlugin2{"{e31609f4-ce31-4606-8a54-4d9b635a2318}"};
inline const QUuid pluginInformation{"{434df0d6-0158-4965-8921-681dbdb4f77c}"};
}  // namespace QDStInterfaceId

// Name, description, author and version of a component.
class QComponentInformationInterface : public QUnknownInterface {
public:
  virtual QString name() const = 0;
  virtual QString description() const = 0;
  virtual QString author() const = 0;
  virtual QString version() const = 0;
};

// The features a component offers.
class QFeatureListInterface : public QUnknownInterface {
public:
  virtual QStringList featureList() const = 0;
};

// What the host asks of the library that holds a component.
class QLibraryInterface : public QUnknownInterface {
public:
  virtual bool init() = 0;
  // Deletes every window the component created and still tracks.
  virtual void cleanup() = 0;
  virtual bool canUnload() const = 0;
};

// The studio's side of viewers, editors and the project plug-in.
class QDStStudioPluginInterface : public QUnknownInterface {
public:
  // The first call: the studio (ask it for QDStInterfaceId::studio) and its settings.
  virtual void initialize(QUnknownInterface* studio, QDRes* settings) = 0;
  // The preferences dialog and its accepted or rejected signal.
  virtual void connectAccepted(QObject* sender, const char* signal) = 0;
  virtual void connectRejected(QObject* sender, const char* signal) = 0;
  virtual PreferenceItem* preferenceSettings() = 0;
};

// What the plug-in library says of itself.
class QDStPluginInformationInterface : public QUnknownInterface {
public:
  virtual QString pluginName() = 0;
  virtual QString pluginIcon() = 0;
  virtual QString pluginDescription() = 0;
  virtual QString pluginCompanyName() = 0;
  virtual QString pluginCompanyIcon() = 0;
  virtual QString pluginCompanyDescription() = 0;
  virtual QString pluginCopyRight() = 0;
  virtual QString pluginVersion() = 0;
  virtual QDate pluginCreation() = 0;
};

class QDStEditorWindow;

// A source editor plug-in.
class QDStEditorInterface : public QUnknownInterface {
public:
  virtual QStringList accept() = 0;
  virtual QStringList filters() = 0;
  virtual QDStEditorWindow* create(QWidget* parent, const char* name) = 0;
  virtual QDStEditorWindow* openedWindow(const QString& file) = 0;
};

// Activities, importers and exporters: features described one by one and run.
class QDStFeatureRunInterface : public QFeatureListInterface {
public:
  virtual QString title(const QString& feature) const = 0;
  virtual QString logo(const QString& feature) const = 0;
  virtual QString description(const QString& feature) const = 0;
  // Runs the feature (start, import or doExport of the plug-in).
  virtual void run(const QString& feature, QUnknownInterface* studio, QWidget* parent) = 0;
};

// A test-node plug-in as the node plug-in centre sees it: the model's
// interface plus its feature list and its start-up call.
class QDStTestNodeInterface : public QDStTestNodePlugin {
public:
  virtual QStringList featureList() const = 0;
  virtual void startUp() = 0;
};

// The project plug-in: the studio opens, builds, runs and saves projects through it.
class ProjectInterface : public QUnknownInterface {
public:
  // The argument of executionTerminated: 0 when the node path named no node.
  enum ExecutionState { NodeNotFound = 0, Succeeded = 1, Failed = 2, Stopped = 3 };
  virtual QStringList accept() = 0;
  virtual QStringList filters() = 0;
  virtual QString projectName() const = 0;
  virtual QDStudioWidget* create(const QStringList& files, QWidget* parent, const char* name) = 0;
  virtual QDStudioWidget* createnew(QWidget* parent, const char* name) = 0;
  virtual void setBatchMode(bool on) = 0;
  virtual QDStudioWidget* projectWindow() = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
  virtual void build(const QString& node, QObject* receiver, const char* member) = 0;
  virtual void rebuild(const QString& node, QObject* receiver, const char* member) = 0;
  virtual void execute(const QString& node, QObject* receiver, const char* member) = 0;
  virtual void clean(const QString& node, QObject* receiver, const char* member) = 0;
  virtual void exportHTML(const QString& file, const QString& title) = 0;
  virtual void setCurrentConfiguration(const QString& name) = 0;
  virtual QString currentConfiguration() = 0;
  virtual QString directory() const = 0;
  virtual QString absFilePath() const = 0;
  virtual void save() = 0;
  virtual void saveAs() = 0;
  virtual bool modified() const = 0;
  virtual void getSelectedNode(QTextStream& stream) = 0;
  virtual PDataInterface* projectObject() = 0;
  virtual PDataInterface* focusObject() = 0;
  virtual void addNewProject() = 0;
  virtual void addExistingProject() = 0;
  virtual void importProject() = 0;
  virtual bool isRunning() const = 0;
  virtual QStringList tdpDirList() const = 0;
  virtual void addFiles(const QStringList& files, PDataInterface* where) = 0;
};

// A project plug-in that holds a given project, focus item and project
// window, and counts the new-project requests (the export and activity tests).
#pragma once

#include "plugins/qdstplugininterfaces.h"
#include "project/qdstdata.h"

#include <QTextStream>

class FakeProjectPlugin : public ProjectInterface {
public:
  long queryInterface(const QUuid&, QUnknownInterface** result) override {
    *result = this;
    return 0;
  }
  unsigned long addRef() override { return 1; }
  unsigned long release() override { return 1; }
  QStringList accept() override { return {}; }
  QStringList filters() override { return {}; }
  QString projectName() const override { return {}; }
  QDStudioWidget* create(const QStringList&, QWidget*, const char*) override { return nullptr; }
  QDStudioWidget* createnew(QWidget*, const char*) override {
    ++created;
    return nullptr;
  }
  void setBatchMode(bool) override {}
  QDStudioWidget* projectWindow() override { return window; }
  void close() override {}
  bool isOpen() const override { return project != nullptr; }
  void build(const QString&, QObject*, const char*) override {}
  void rebuild(const QString&, QObject*, const char*) override {}
  void execute(const QString&, QObject*, const char*) override {}
  void clean(const QString&, QObject*, const char*) override {}
  void exportHTML(const QString&, const QString&) override {}
  void setCurrentConfiguration(const QString&) override {}
  QString currentConfiguration() override { return {}; }
  QString directory() const override { return {}; }
  QString absFilePath() const override { return {}; }
  void save() override {}
  void saveAs() override {}
  bool modified() const override { return false; }
  void getSelectedNode(QTextStream&) override {}
  PDataInterface* projectObject() override { return project; }
  PDataInterface* focusObject() override { return focus; }
  void addNewProject() override {}
  void addExistingProject() override {}
  void importProject() override {}
  bool isRunning() const override { return false; }
  QStringList tdpDirList() const override { return {}; }
  void addFiles(const QStringList&, PDataInterface*) override {}

  QDStData* project = nullptr;
  QDStData* focus = nullptr;
  QDStudioWidget* window = nullptr;
  int created = 0;
};

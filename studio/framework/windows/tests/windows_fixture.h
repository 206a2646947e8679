// What the window tests and screenshots share: a studio with a main window
// over the staged installation (its consoles keeping their lines, its
// scripts directory replaceable), the installation's settings definitions,
// a user interface that answers from a queue, and a sample project: a
// suite holding a library and an application, with two configurations.
#pragma once

#include "../../projectfiles/tests/headless_studio.h"

#include "project/nodes/qdstnodeapplication.h"
#include "project/qdstconfiguration.h"
#include "project/qdstnodegroup.h"
#include "project/qdstproject.h"
#include "project/qdstprojectpref.h"
#include "project/qdstui.h"
#include "project/nodes/qdstnodesource.h"
#include "projectfiles/qdstatag.h"
#include "projectfiles/qdstfile.h"
#include "projectfiles/qdsttargetpackage.h"
#include "plugins/qdstplugininterfaces.h"

#include <QDate>
#include <QFile>

#include <QMainWindow>
#include <QMenuBar>
#include <QTemporaryDir>

#include <memory>

class WindowStudio : public HeadlessStudio {
public:
  WindowStudio() : HeadlessStudio(true) {
    for (const char* title : {"&File", "&Edit", "&View", "&Tools", "&Window", "&Help"})
      main.menuBar()->addMenu(QString::fromLatin1(title));
  }
  QMainWindow main;
  bool withMain = true;
  QString scripts;  // the scripts directory when not empty
  QStringList links;  // help links opened
  // Viewer features the studio offers, and their components (not owned).
  QStringList viewerFeatures;
  QMap<QString, QUnknownInterface*> viewerComponents;
  QStringList featureList(const QUuid& id) override {
    return id == QDStInterfaceId::viewer ? viewerFeatures : HeadlessStudio::featureList(id);
  }
  void queryFeatureInterface(const QString& feature, const QUuid& id, QUnknownInterface** result) override {
    *result = nullptr;
    if (QUnknownInterface* c = viewerComponents.value(feature)) c->queryInterface(id, result);
  }
  QWidget* mainWindow() override { return withMain ? &main : nullptr; }
  QString scriptsDir() override { return scripts.isEmpty() ? HeadlessStudio::scriptsDir() : scripts; }
  QStringList perlCommand() override { return {QStringLiteral("perl")}; }
  void openFile(const QString& text, int, int) override { links.append(text); }
};

// Answers questions with `answer` and records the messages.
class QueueUi : public QDStUserInterface {
public:
  Answer answer = Yes;
  QStringList questions, messages;
  Answer question(const QString& caption, const QString&) override {
    questions.append(caption);
    return answer;
  }
  void message(MessageKind, const QString&, const QString& text, bool) override { messages.append(text); }
};

// The studio of the process, set up once.
inline WindowStudio& windowStudio() {
  static WindowStudio* studio = [] {
    auto* s = new WindowStudio;
    QDStData::initialize(s, nullptr);
    QDStData::preferences()->setAutoTag(false);
    QDStTargetPackage::initialize(s, nullptr);
    QDStConfiguration::initialize(s, nullptr);
    return s;
  }();
  return *studio;
}

// The sample project: "demo" with Suite (Lib, App), configurations Debug and Release.
struct SampleProject {
  QTemporaryDir dir;
  std::unique_ptr<QDStProject> project;
  QDStNodeGroup* suite = nullptr;
  QDStNodeLibrary* lib = nullptr;
  QDStNodeApplication* app = nullptr;

  SampleProject() {
    windowStudio();
    project = std::make_unique<QDStProject>(dir.path() + QStringLiteral("/demo.kvp"));
    for (const char* name : {"Debug", "Release"}) project->addConfiguration(QString::fromLatin1(name));
    project->setCurrentConfiguration(QStringLiteral("Debug"));
    suite = new QDStNodeGroup(QStringLiteral("Suite"), project.get(), nullptr);
    lib = new QDStNodeLibrary(QStringLiteral("Lib"), suite, nullptr);
    app = new QDStNodeApplication(QStringLiteral("App"), suite, lib);
  }
};

// Two files: a.c (f, the declaration g, class C with method m) and b.c (package body P, function h).
struct TaggedProject : SampleProject {
  QDStFile *a = nullptr, *b = nullptr;
  QDStAFunctionTag *f = nullptr, *g = nullptr, *h = nullptr;
  QDStAClassTag* c = nullptr;
  QDStAMethodTag* m = nullptr;
  QDStAPackageTag* p = nullptr;
  QDStNodeSource *sa = nullptr, *sb = nullptr;

  TaggedProject() {
    for (const char* name : {"a.c", "b.c"}) {
      QFile file(dir.path() + u'/' + QString::fromLatin1(name));
      file.open(QIODevice::WriteOnly);
    }
    a = static_cast<QDStFile*>(project->addFile(dir.path() + QStringLiteral("/a.c")));
    b = static_cast<QDStFile*>(project->addFile(dir.path() + QStringLiteral("/b.c")));
    f = new QDStAFunctionTag(QStringLiteral("f"), a->fileKey(), 1, a, nullptr);
    g = new QDStAFunctionTag(QStringLiteral("g"), a->fileKey(), 2, a, f);
    g->setQualifier(QDStATag::QualDeclaration);
    c = new QDStAClassTag(QStringLiteral("C"), a->fileKey(), 3, a, g);
    m = new QDStAMethodTag(QStringLiteral("m"), QStringLiteral("C"), a->fileKey(), 4, c, nullptr);
    p = new QDStAPackageTag(QStringLiteral("P"), b->fileKey(), 1, b, nullptr);
    p->setQualifier(QDStATag::QualBody);
    h = new QDStAFunctionTag(QStringLiteral("h"), b->fileKey(), 5, b, p);
    sa = new QDStNodeSource(a, app, nullptr);
    sb = new QDStNodeSource(b, app, sa);
  }
};

// A viewer component answering the viewer and information interfaces.
class FakeViewer : public QDStViewerPlugin {
public:
  FakeViewer(QString name, QStringList patterns) : m_info(std::move(name)), m_patterns(std::move(patterns)) {}
  long queryInterface(const QUuid& id, QUnknownInterface** result) override {
    if (id == QDStInterfaceId::pluginInformation) {
      *result = &m_info;
      return 0;
    }
    return QDStViewerPlugin::queryInterface(id, result);
  }
  QStringList accept() override { return m_patterns; }
  QDStViewerWindow* create(QStringList& files, QWidget*, const char*) override {
    opened.append(files);
    return nullptr;
  }
  QStringList opened;

private:
  struct Info : QDStPluginInformationInterface {
    explicit Info(QString n) : name(std::move(n)) {}
    long queryInterface(const QUuid&, QUnknownInterface** r) override {
      *r = nullptr;
      return -1;
    }
    unsigned long addRef() override { return 1; }
    unsigned long release() override { return 0; }
    QString pluginName() override { return name; }
    QString pluginIcon() override { return {}; }
    QString pluginDescription() override { return {}; }
    QString pluginCompanyName() override { return {}; }
    QString pluginCompanyIcon() override { return {}; }
    QString pluginCompanyDescription() override { return {}; }
    QString pluginCopyRight() override { return {}; }
    QString pluginVersion() override { return {}; }
    QDate pluginCreation() override { return {}; }
    QString name;
  } m_info;
  QStringList m_patterns;
};

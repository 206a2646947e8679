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
#include "projectfiles/qdsttargetpackage.h"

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

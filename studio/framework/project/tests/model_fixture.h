// What the model's tests share: a recording user interface, a small set of
// setting definitions, a temporary project and a few builders of trees.
#pragma once

#include "project/qdstconfiguration.h"
#include "project/qdstnodegroup.h"
#include "project/qdstproject.h"
#include "project/qdstprojectpref.h"
#include "project/qdstui.h"
#include "project/qdstundo.h"
#include "project/qdstdatafactory.h"

#include <QDomDocument>

#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <memory>

// Answers questions from queues and records what it was shown.
class ScriptedUi : public QDStUserInterface {
public:
  QStringList texts;           // answers of askText, in order (empty: cancelled)
  QStringList checked;         // answer of askChecked
  Answer answer = Yes;         // answer of question
  QStringList messages;        // "kind|caption|text"
  QStringList questions;
  int progressSteps = 0;
  int cancelAfter = -1;        // stepProgress answers false after that many steps

  QString askText(const QString&, const QString& label) override {
    questions.append(label);
    return texts.isEmpty() ? QString() : texts.takeFirst();
  }
  QStringList askChecked(const QString&, const QString&, const QStringList& items) override {
    questions.append(items.join(u'|'));
    return checked;
  }
  Answer question(const QString& caption, const QString&) override {
    questions.append(caption);
    return answer;
  }
  void message(MessageKind kind, const QString& caption, const QString& text, bool) override {
    messages.append(QString::number(kind) + u'|' + caption + u'|' + text);
  }
  bool stepProgress(const QString&) override { return ++progressSteps != cancelAfter; }
};

// The setting definitions the tests' configurations are saved with.
inline QDPropertyMapGroup* testDefinitions() {
  static QDPropertyMapGroup* group = [] {
    auto* g = new QDPropertyMapGroup(QStringLiteral("settings"));
    g->addChild(new QDPropertyMapInt(QStringLiteral("executionFlag"), 0, 0x7FFFFFFF, 1));
    g->addChild(new QDPropertyMapLineEdit(QStringLiteral("intdir")));
    g->addChild(new QDPropertyMapLineEdit(QStringLiteral("outdir")));
    g->addChild(new QDPropertyMapLineEdit(QStringLiteral("dvt_tdf_name")));
    g->addChild(new QDPropertyMapListBox(QStringLiteral("ge_incdir")));
    return g;
  }();
  return group;
}

// A project in a temporary directory with one configuration "Debug".
class ModelTest : public ::testing::Test {
protected:
  void SetUp() override {
    QDStConfiguration::setSettingsDefinitions(testDefinitions());
    QDStUserInterface::install(&ui);
    QDStData::undoManager()->clear();
    QDStData::_lastErrorString.clear();
    project = std::make_unique<QDStProject>(QStringLiteral("P"), dir.path());
    project->addConfiguration(QStringLiteral("Debug"));
    project->setCurrentConfiguration(QStringLiteral("Debug"));
    conf()->setProperty(QStringLiteral("intdir"), QStringLiteral("obj"));
    conf()->setProperty(QStringLiteral("outdir"), QStringLiteral("out"));
    conf()->setProperty(QStringLiteral("executionFlag"), 63);
  }
  void TearDown() override {
    QDStData::undoManager()->clear();
    project.reset();
    QDStUserInterface::install(nullptr);
  }
  QDStConfiguration* conf() { return project->currentConfiguration(); }
  QDStNodeGroup* group(const QString& name, QDStData* parent, QDStData* after = nullptr) {
    auto* g = new QDStNodeGroup(name, parent, after);
    if (parent) parent->addChild(g, after);
    return g;
  }
  static QString text(QDStData* item) { return item->toString(); }
  // The names of the children in order, joined with ",".
  static QString childNames(QDStData* item) {
    QStringList names;
    for (QDStData* c = item->child(); c; c = c->next()) names.append(c->name());
    return names.join(u',');
  }

  QTemporaryDir dir;
  ScriptedUi ui;
  std::unique_ptr<QDStProject> project;
};

// The viewer plug-ins of the library's tests: each opens its accepted files
// in an empty window, offers one preference page, records its set-up and
// the settings tree it was given, and saves one value as settings.
#pragma once

#include "plugins/qdstwindowplugins.h"
#include "project/qdstplugin.h"
#include "project/qdstpreference.h"
#include "toolkit/qdres.h"

#include "../../../studio/framework/project/tests/null_viewer.h"

#include <QLabel>

#include <map>

// A page whose widget is a label; apply, cancel and defaults are counted.
class TestPage : public PreferenceItem {
public:
  using PreferenceItem::PreferenceItem;
  QWidget* createWidget(QWidget* parent) override { return new QLabel(title(), parent); }
  void updateContents() override {}
  void apply() override { ++applied; }
  void cancel() override { ++cancelled; }
  void defaults() override { ++defaulted; }
  int applied = 0, cancelled = 0, defaulted = 0;
};

class TestViewerBase : public QDStViewerPluginBase, public QDResProducer {
  Q_OBJECT
  Q_PROPERTY(int initialized READ initialized)
  Q_PROPERTY(int accepted READ accepted)
  Q_PROPERTY(QString value READ value)
public:
  TestViewerBase(const QString& feature, const QStringList& accepted) : m_feature(feature), m_accept(accepted) {
    m_page = new TestPage(feature + QStringLiteral(" general"), feature, QString());
    m_page->setChild(new TestPage(feature + QStringLiteral(" colours"), feature + QStringLiteral("_c"), QString()));
  }
  QString name() const override { return m_feature; }
  // What the plug-in objects of one feature share: the settings side and
  // the viewer side are separate objects of the same library.
  struct State {
    int initialized = 0;
    int accepted = 0;
    QString value = QStringLiteral("100%");
  };
  State& state() const {
    static std::map<QString, State> states;
    return states[m_feature];
  }
  int initialized() const { return state().initialized; }
  int accepted() const { return state().accepted; }
  QString value() const { return state().value; }

  void initialize(QUnknownInterface* studio, QDRes* settings) override {
    ++state().initialized;
    StudioInterface* s = studioInterfaceOf(studio);
    if (s) s->addResourceProducer(this);
    if (settings) {
      if (QDRes* v = settings->search(qPrintable(QStringLiteral("LumeResources.") + m_feature + QStringLiteral(".value"))))
        if (QDResString* str = v->toResString()) state().value = str->value();
    }
  }
  QDRes* toResources(const QByteArray&) override {
    return new QDResGroup(m_feature.toLatin1(), new QDResString("value", state().value));
  }
  QStringList accept() override { return m_accept; }
  QStringList filters() override { return {}; }
  QDStViewerWindow* create(QStringList& files, QWidget* parent, const char* name) override {
    auto* window = new NullViewer(parent, name);
    window->setObjectName(m_feature);
    window->setFiles(&files, nullptr, 0);
    window->setWindowTitle(m_feature + QStringLiteral(" - /results/") + (files.isEmpty() ? QString() : files.first().section(u'/', -1)));
    return window;
  }
  void connectAccepted(QObject* sender, const char* signal) override {
    connect(sender, signal, this, SLOT(onAccepted()));
  }
  void connectRejected(QObject*, const char*) override {}
  PreferenceItem* preferenceSettings() override { return m_page; }
  QString pluginName() override { return m_feature; }
  QString pluginIcon() override { return {}; }
  QString pluginDescription() override { return {}; }
  QString pluginCompanyName() override { return {}; }
  QString pluginCompanyIcon() override { return {}; }
  QString pluginCompanyDescription() override { return {}; }
  QString pluginCopyRight() override { return {}; }
  QString pluginVersion() override { return QStringLiteral("1.0"); }
  QDate pluginCreation() override { return QDate(2026, 1, 1); }
public slots:
  void onAccepted() {
    ++state().accepted;
    state().value = QStringLiteral("accepted %1").arg(state().accepted);
  }

private:
  QString m_feature;
  QStringList m_accept;
  TestPage* m_page;
};

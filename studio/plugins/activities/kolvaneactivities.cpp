// The activities plug-in.
#include "kolvaneactivities.h"

#include "project/qdstplugin.h"
#include "project/qdstproject.h"
#include "project/qdsttrace.h"
#include "toolkit/qdmessagebox.h"
#include "windows/qdstbuildtoolbar.h"
#include "windows/qdstprojectview.h"
#include "wizards/qdstgravenelwizard.h"
#include "wizards/qdstobservationwizard.h"
#include "wizards/qdstunittestingwizard.h"
#include "wizards/qdwizard.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>

namespace {

QString labels(const char* text) { return QCoreApplication::translate("Wizards Labels", text); }

struct Activity {
  const char* name;
  const char* title;
  const char* description;
  const char* logo;
};
const Activity kActivities[] = {
    {"KolvaneActivity1", QT_TRANSLATE_NOOP("Wizards Labels", "Runtime Analysis"),
     QT_TRANSLATE_NOOP("Wizards Labels",
                       "Perform memory profiling, performance profiling, code coverage analysis and runtime tracing."),
     "observation_activity.xpm"},
    {"KolvaneActivity2", QT_TRANSLATE_NOOP("Wizards Labels", "Component Testing"),
     QT_TRANSLATE_NOOP("Wizards Labels",
                       "Perform unit and integration testing of C functions, Ada procedures and packages, or C++ and "
                       "Java classes - with or without runtime analysis."),
     "component_activity.xpm"},
    {"KolvaneActivity3", QT_TRANSLATE_NOOP("Wizards Labels", "System Testing for C"),
     QT_TRANSLATE_NOOP("Wizards Labels",
                       "Perform message-based unit and integration testing of C threads, tasks, processes and nodes."),
     "gravenel_activity.xpm"},
};

const Activity* activityOf(const QString& name) {
  for (const Activity& a : kActivities)
    if (name == QLatin1String(a.name)) return &a;
  return nullptr;
}

bool interactive() {
  return QDMessageBox::hasAnswerer() ||
         (!QDStProject::modeBatch() && QGuiApplication::platformName() != QLatin1String("offscreen"));
}

const QString kStartPage = QStringLiteral("page://getstarted:");

}  // namespace

QStringList QDStKolvaneActivitiesPlugin::featureList() const {
  QStringList list;
  for (const Activity& a : kActivities) list.append(QLatin1String(a.name));
  return list;
}

QString QDStKolvaneActivitiesPlugin::title(const QString& feature) const {
  const Activity* a = activityOf(feature);
  return a ? labels(a->title) : QString();
}

QString QDStKolvaneActivitiesPlugin::logo(const QString& feature) const {
  const Activity* a = activityOf(feature);
  return a ? QLatin1String(a->logo) : QString();
}

QString QDStKolvaneActivitiesPlugin::description(const QString& feature) const {
  const Activity* a = activityOf(feature);
  return a ? labels(a->description) : QString();
}

QString QDStKolvaneActivitiesPlugin::pluginName() { return tr("Halcyra Kolvane Activities", "Plugin Name"); }
QString QDStKolvaneActivitiesPlugin::pluginDescription() {
  return tr("The activities of the start page", "Plugin Description");
}
QString QDStKolvaneActivitiesPlugin::pluginCompanyName() { return tr("Halcyra Software", "Plugin Company Name"); }
QString QDStKolvaneActivitiesPlugin::pluginCompanyDescription() {
  return tr("Halcyra and Kolvane are trademarks of Halcyra Software.", "Plugin Company Description");
}
QString QDStKolvaneActivitiesPlugin::pluginCopyRight() {
  return tr("Copyright Halcyra Software. All rights reserved.", "Plugin CopyRight");
}
QString QDStKolvaneActivitiesPlugin::pluginVersion() { return tr("Version 1.1.0", "Plugin Version"); }

void QDStKolvaneActivitiesPlugin::start(const QString& feature, QUnknownInterface* component, QWidget*) {
  StudioInterface* studio = studioInterfaceOf(component);
  if (!studio) {
    QDMessageBox::warning(nullptr, interactive(), QStringLiteral("Halcyra Kolvane"),
                          tr("Activity not connected to Studio."));
    return;
  }
  ProjectInterface* projects = studio->projectInterface();
  if (!projects) {
    QDMessageBox::warning(nullptr, interactive(), studio->productName(),
                          tr("No Project Interface found.\nPlease first create or open a project from the start page."));
    studio->openLink(kStartPage, 0, true);
    return;
  }
  QWidget* main = studio->mainWindow();
  QDStProject* project = nullptr;
  auto* view = qobject_cast<QDStProjectView*>(projects->projectWindow());
  if (QDStData* focus = view ? view->selectedData() : nullptr) {
    qCDebug(lcModelTrace, "-- the focus node is %s --", qPrintable(focus->name()));
    project = qobject_cast<QDStProject*>(focus);
    if (!project) project = qobject_cast<QDStProject*>(focus->project());
    if (!project) return;
  } else {
    qCDebug(lcModelTrace, "-- no focus node found --");
    PDataInterface* item = projects->projectObject();
    project = item ? qobject_cast<QDStProject*>(item->object()) : nullptr;
    if (!project) {
      if (QDMessageBox::information(main, interactive(), studio->productName(),
                                    tr("You must create or open a project first.\nDo you want to create it?"),
                                    QMessageBox::Yes, QMessageBox::No) == QMessageBox::Yes)
        projects->createnew(main, nullptr);
      else
        studio->openLink(kStartPage, 0, true);
      return;
    }
  }
  if (!project->isOpen()) return;
  if (feature == QLatin1String("KolvaneActivity1")) {
    QDStObservationWizard wizard(project, main, "Observation Wizard");
    QDStackWizard::execDialog(&wizard);
  } else if (feature == QLatin1String("KolvaneActivity2")) {
    QDStUnitTestingWizard wizard(project, main, "Component Testing Wizard");
    QDStackWizard::execDialog(&wizard);
  } else if (feature == QLatin1String("KolvaneActivity3")) {
    QDStGravenelWizard::start(project, main, "System Testing Wizard", false);
  }
}

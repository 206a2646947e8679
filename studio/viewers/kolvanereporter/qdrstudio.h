// The studio as the report viewers see it: the services they ask of the
// component the studio hands to `initialize`, under QDStInterfaceId::studio.
// Every service has a neutral answer, so a host offers only what it has.
#pragma once

#include "project/qdstplugin.h"

#include <QString>

class QDResProducer;
class QDStOutputWidget;
class QMenu;
class QWidget;
class RavelinInterface;

class QDRStudioInterface : public QDStStaticInterface {
public:
  QList<QUuid> interfaceIds() const override { return {QDStInterfaceId::studio}; }
  // The studio's main window (parent of dialogs, owner of the shared toolbar), or null.
  virtual QWidget* mainWindow() { return nullptr; }
  virtual QDStOutputWidget* outputConsole() { return nullptr; }
  virtual void showOutputConsole(QDStOutputWidget*) {}
  virtual QString installDir() { return QStringLiteral("."); }
  // Where the HTML export configuration "dhtml.cfg" lies.
  virtual QString libraryDir() { return installDir() + QStringLiteral("/lib"); }
  virtual QString pixmapDir() { return QString(); }
  virtual void startProgress(int, const QString&, const QString&) {}
  virtual void setProgress(int) {}
  virtual void endProgress() {}
  // Opens a link text: "file line N" in the editor (kind 3), "xrd#" links in the report viewer.
  virtual void openLink(const QString&, int, bool) {}
  virtual void addSettingsProducer(QDResProducer*) {}
  // Inserts a menu into the studio's menu bar; its id, -1 when the studio has none.
  virtual int insertMenu(const QString&, QMenu*) { return -1; }
  virtual void removeMenu(int) {}
  // The defect-tracker client, or null when none is configured.
  virtual RavelinInterface* defectTracker() { return nullptr; }
  virtual QString productName() { return QStringLiteral("Kolvane"); }
};

// The studio services behind the component a host gives to `initialize`, or null.
inline QDRStudioInterface* queryStudio(QUnknownInterface* component) {
  if (!component) return nullptr;
  QUnknownInterface* answer = nullptr;
  if (component->queryInterface(QDStInterfaceId::studio, &answer) != 0 || !answer) return nullptr;
  // Interfaces are handed out as the class their identifier names.
  auto* studio = static_cast<QDRStudioInterface*>(answer);
  studio->release();
  return studio;
}

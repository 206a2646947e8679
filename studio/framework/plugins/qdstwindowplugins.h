// The bases of the plug-ins that open windows in the studio's workspace:
// result viewers and source editors.
#pragma once

#include "plugins/qdstplugincomponent.h"

class QDStViewerWindow;
class QDStEditorWindow;

// A result viewer. Its component answers the component information, the
// viewer interface (QDStViewerPlugin as the model knows it), the studio
// plug-in interface under both identifiers, the plug-in information and the
// library interface; windows made by `create` die with the component.
class QDStViewerPluginBase : public QDStPluginBase, public QDStStudioOps, public QDStInformationOps {
  Q_OBJECT
public:
  using QDStPluginBase::QDStPluginBase;
  // The patterns of the files the viewer opens, each a ";"-separated wildcard list.
  virtual QStringList accept() = 0;
  // The file-dialog filters: a label, then the patterns in parentheses.
  virtual QStringList filters() = 0;
  // A window for the result files (the list may be edited).
  virtual QDStViewerWindow* create(QStringList& files, QWidget* parent, const char* name) = 0;
  // The window already showing the file, or null.
  virtual QDStViewerWindow* openedWindow(const QString&) { return nullptr; }
  void addInterfaces(QDStPluginComponent& component) override;
};

// A source editor. Its component answers the component information, the
// editor interface, the studio plug-in interface (first identifier only)
// and the library interface, which lets the library go once no window it
// made is open.
class QDStEditorPlugin : public QDStPluginBase, public QDStStudioOps {
  Q_OBJECT
public:
  using QDStPluginBase::QDStPluginBase;
  virtual QStringList accept() = 0;
  virtual QStringList filters() = 0;
  virtual QDStEditorWindow* create(QWidget*, const char*) { return nullptr; }
  virtual QDStEditorWindow* openedWindow(const QString&) { return nullptr; }
  void addInterfaces(QDStPluginComponent& component) override;
};

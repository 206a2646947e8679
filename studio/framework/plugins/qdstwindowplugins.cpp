// Components of viewer and editor plug-ins: their windows are tracked.
#include "plugins/qdstwindowplugins.h"

#include "project/qdstudiowindow.h"
#include "windows/qdsteditorwindow.h"

namespace {

class Viewer : public QDStSubInterface<QDStViewerPlugin> {
public:
  Viewer(QDStPluginComponent* c, QDStViewerPluginBase* p) : QDStSubInterface(c), m_p(p) {}
  QStringList accept() override { return m_p->accept(); }
  QStringList filters() override { return m_p->filters(); }
  QDStViewerWindow* create(QStringList& files, QWidget* parent, const char* name) override {
    QDStViewerWindow* window = m_p->create(files, parent, name);
    if (window) m_component->track(window);
    return window;
  }
  QDStViewerWindow* openedWindow(const QString& file) override { return m_p->openedWindow(file); }

private:
  QDStViewerPluginBase* m_p;
};

class Editor : public QDStSubInterface<QDStEditorInterface> {
public:
  Editor(QDStPluginComponent* c, QDStEditorPlugin* p) : QDStSubInterface(c), m_p(p) {}
  QStringList accept() override { return m_p->accept(); }
  QStringList filters() override { return m_p->filters(); }
  QDStEditorWindow* create(QWidget* parent, const char* name) override {
    QDStEditorWindow* window = m_p->create(parent, name);
    if (window) m_component->track(window);
    return window;
  }
  QDStEditorWindow* openedWindow(const QString& file) override { return m_p->openedWindow(file); }

private:
  QDStEditorPlugin* m_p;
};

}  // namespace

void QDStViewerPluginBase::addInterfaces(QDStPluginComponent& component) {
  QDStPluginParts::addComponentInformation(component, this, {QDStInterfaceId::componentInformation});
  component.addInterface({QDStInterfaceId::viewer}, new Viewer(&component, this));
  QDStPluginParts::addStudioPlugin(component, this, true);
  QDStPluginParts::addInformation(component, this);
  QDStPluginParts::addLibrary(component, false);
}

void QDStEditorPlugin::addInterfaces(QDStPluginComponent& component) {
  QDStPluginParts::addComponentInformation(component, this, {QDStInterfaceId::componentInformation});
  component.addInterface({QDStInterfaceId::editor}, new Editor(&component, this));
  QDStPluginParts::addStudioPlugin(component, this, false);
  QDStPluginParts::addLibrary(component, true);
}

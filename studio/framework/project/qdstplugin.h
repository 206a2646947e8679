// What the project model sees of the studio and of the plug-ins: the
// studio's interface, the reference-counted component interfaces of the
// plug-ins with their identifiers, the node plug-in centre, and the record
// that tells a viewer window which node its files belong to.
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUuid>

class ProjectInterface;
class QComboBox;
class QDILogMonitor;
class QDResProducer;
class QDStOutputWidget;
class RavelinInterface;
class QDStData;
class QDStViewerWindow;
class QMenu;
class QDomElement;
class QObject;
class QTextStream;
class QWidget;
class PreferencePageInterface;

// Interface identifiers of the plug-in components the model asks for.
namespace QDStInterfaceId {
inline const QUuid studio{"{cedeb1c6-d23b-431d-a038-1275cd056913}"};
inline const QUuid viewer{"{3fe266ce-eb90-409d-b762-c7f0d6a85233}"};
inline const QUuid node{"{f4e6ebcf-9aa1-4e26-b544-4f214de0d5e5}"};
inline const QUuid tag{"{f538bd56-7b21-4443-a127-186db6b94053}"};
inline const QUuid configuration{"{5e54dafe-c11f-4838-a823-25975645fa79}"};
inline const QUuid environment{"{df594ab2-2eea-42f4-af2e-6ffe41f3a2d4}"};
}  // namespace QDStInterfaceId

// The base of every component interface: asked for further interfaces by
// identifier, and released by whoever received it.
class QUnknownInterface {
public:
  virtual ~QUnknownInterface();
  // Sets *result to the interface of that identifier (referenced) or null;
  // 0 on success.
  virtual long queryInterface(const QUuid& id, QUnknownInterface** result) = 0;
  virtual unsigned long addRef() = 0;
  // Drops one reference; the component may delete itself at zero.
  virtual unsigned long release() = 0;
};

// A component interface that lives as long as its owner: its references
// are counted but never delete it. The usual base of built-in components.
class QDStStaticInterface : public QUnknownInterface {
public:
  long queryInterface(const QUuid& id, QUnknownInterface** result) override;
  unsigned long addRef() override { return ++m_refs; }
  unsigned long release() override { return m_refs ? --m_refs : 0; }
  // The references currently held by callers.
  unsigned long references() const { return m_refs; }
  // The identifiers this component answers with itself.
  virtual QList<QUuid> interfaceIds() const = 0;

private:
  unsigned long m_refs = 0;
};

// A viewer plug-in: the file patterns it accepts (";"-separated wildcard
// groups) and the creation of a viewer window for files.
class QDStViewerPlugin : public QDStStaticInterface {
public:
  QList<QUuid> interfaceIds() const override { return {QDStInterfaceId::viewer}; }
  virtual QStringList accept() = 0;
  virtual QStringList filters() { return QStringList(); }
  // A new window for the files, or null.
  virtual QDStViewerWindow* create(QStringList& files, QWidget* parent, const char* name) = 0;
  virtual QDStViewerWindow* openedWindow(const QString&) { return nullptr; }
};

// A test-node or tag plug-in: items of its element names, and nodes of its features.
class QDStTestNodePlugin : public QDStStaticInterface {
public:
  QList<QUuid> interfaceIds() const override { return {QDStInterfaceId::node}; }
  // An item read from an element, attached under parent after `after`, or null.
  virtual QDStData* createItem(const QString& tagName, const QDomElement& element, int version,
                               QDStData* parent, QDStData* after) = 0;
  // The text shown for the feature in menus.
  virtual QString displayName(const QString& feature) { return feature; }
  // A new node of the feature with that name, or null.
  virtual QDStData* createNode(const QString&, const QString&, QDStData*, QDStData*) { return nullptr; }
};

// A configuration plug-in's contribution to the Perl environment of items.
class QDStEnvironmentPlugin : public QDStStaticInterface {
public:
  QList<QUuid> interfaceIds() const override { return {QDStInterfaceId::environment}; }
  // Writes Perl lines for the item.
  virtual void generateEnvironment(const QString& feature, QDStData* item, QTextStream& stream) = 0;
};

// The plug-in components that extend the model, by feature and interface.
// Components are registered by whoever loads them (the plug-in loader of the
// studio, or a test); registration does not transfer ownership.
class QDStNodePluginCenter {
public:
  // The single centre.
  static QDStNodePluginCenter* nodePluginCenter();
  // Offers a component for a feature under an interface identifier.
  void registerComponent(const QString& feature, const QUuid& interfaceId, QUnknownInterface* component);
  // Withdraws every registration of the component.
  void unregisterComponent(QUnknownInterface* component);
  // The features offered under the interface, in registration order.
  QStringList featureList(const QUuid& interfaceId) const;
  // Sets *result to the feature's component (referenced) or null; 0, or -1
  // for an identifier the centre does not know.
  long queryComponentInterface(const QString& feature, const QUuid& interfaceId, QUnknownInterface** result);
  // Number of queries answered so far (for tests of caching callers).
  int queryCount() const { return m_queries; }

private:
  struct Entry {
    QString feature;
    QUuid id;
    QUnknownInterface* component;
  };
  QList<Entry> m_entries;
  int m_queries = 0;
};

// Which project node a viewer window's files belong to.
struct nodeData {
  int number = 0;
  // The dotted path of the node: its ancestors' names from the root, then its own.
  QString name;
};

class QTextEdit;

// The studio as the model and the plug-ins see it. Until an interface is
// given to QDStData::initialize the model answers neutrally. Plug-ins get it
// as the component handed to their `initialize` (see studioInterfaceOf).
// The studio's own object lives as long as the studio: references are not
// counted, and it answers the studio's and Qt's base identifiers with itself.
class StudioInterface : public QUnknownInterface {
public:
  ~StudioInterface() override;
  long queryInterface(const QUuid& id, QUnknownInterface** result) override;
  unsigned long addRef() override { return 1; }
  unsigned long release() override { return 1; }
  // Sets *result to the component offering the feature under the interface, or null.
  virtual void queryFeatureInterface(const QString& feature, const QUuid& interfaceId, QUnknownInterface** result) = 0;
  // The features the studio's plug-ins offer under the interface.
  virtual QStringList featureList(const QUuid& interfaceId) = 0;
  // The parent of dialogs and message boxes.
  virtual QWidget* mainWindow() = 0;
  // The message sinks of the "Build" and "Messages" output pages.
  virtual QDILogMonitor* buildConsole() = 0;
  virtual QDILogMonitor* messageConsole() = 0;
  // Empties an output page (0 "Build", 1 "Messages").
  virtual void clearConsole(int console) = 0;
  // Brings an output page to the front.
  virtual void showConsole(int console) = 0;
  virtual QString installDir() = 0;
  virtual QString scriptsDir() = 0;
  virtual QString binaryDir() = 0;
  virtual QString helpDir() = 0;
  virtual QString targetDir() = 0;
  // The Perl interpreter and its library option.
  virtual QStringList perlCommand() = 0;
  virtual QString userName() = 0;
  // The port of the studio's command server.
  virtual int port() = 0;
  // The product name, caption of the model's message boxes.
  virtual QString caption() = 0;
  // The output console text widget the live splitters of test runs are given; null when none.
  virtual QTextEdit* outputConsole() { return nullptr; }
  // A free channel of the command server for live trace lines, its number
  // written to `channel`; null (and -1) when none is free.
  virtual QObject* allocateTraceChannel(int& channel) {
    channel = -1;
    return nullptr;
  }
  // Connects the channel's "tdfLineArrived(const char *)" to the receiver's slot.
  virtual void connectTraceChannel(QObject*, QObject*, const char*) {}
  // Frees a channel; -1 does nothing.
  virtual void releaseTraceChannel(int) {}
  // The path of the icon file the studio finds for a name; null when none.
  virtual QString pixmapPath(const QString& fileName) = 0;
  // Opens "file:line" (kind 0) or a help topic "help://#topic" (kind 3).
  virtual void openFile(const QString& text, int kind, int flag) = 0;
  virtual void addPreferencePage(PreferencePageInterface* page) = 0;
  // The parent of new viewer windows.
  virtual QWidget* workspace() = 0;
  // Shows a new window in the workspace.
  virtual void addWindow(QWidget* window) = 0;
  virtual void enableViewerMenu(bool enable) = 0;
  // Saves every open studio window.
  virtual void saveAllFiles() = 0;

  // Services with neutral answers for studios that do not offer them.
  // The installation's plug-ins directory.
  virtual QString pluginsDir() { return QString(); }
  // The sink of errors found while loading settings and target packages.
  virtual QDILogMonitor* logMonitor() { return messageConsole(); }
  // The CSV preferences: field, decimal and thousands separators.
  virtual QString csvSeparator() { return QStringLiteral(","); }
  virtual QString csvDecimalSeparator() { return QStringLiteral("."); }
  virtual QString csvThousandSeparator() { return QStringLiteral(""); }
  // The default source-control tool; null when none is chosen.
  virtual QString sourceControlTool() { return QString(); }
  // A new menu of the actions of a user tool, or of the tools that open files; null when none.
  virtual QMenu* sourceControlMenu(QWidget*, const QString&) { return nullptr; }
  virtual QMenu* openWithMenu(QWidget*) { return nullptr; }
  // Takes a producer whose state the studio saves with its settings (not owned).
  virtual void addResourceProducer(QDResProducer*) {}
  // Puts the widget as a tab with the label at the position of the output window, and makes it current.
  virtual void addOutputPage(QWidget*, const QString&, int) {}
  // Brings the output window's page of the widget to the front.
  virtual void showOutputPage(QWidget*) {}

  // The services plug-ins ask for, each with a neutral answer.
  // The plug-in component of a feature under an interface; 0, or
  // 0x80000004 for an identifier the studio has no plug-ins of.
  virtual long queryPluginInterface(const QString& feature, const QUuid& interfaceId, QUnknownInterface** result);
  // Opens files as the studio's File > Open does.
  virtual void openFiles(const QStringList&) {}
  // The project plug-in holding the open project, or null.
  virtual ProjectInterface* projectInterface() { return nullptr; }
  virtual void addFileFilter(const QString&) {}
  // Shows a window; nothing for null.
  virtual void showWindow(QWidget* window) {
    if (window) addWindow(window);
  }
  // The widgets of the "Build" and "Messages" output pages, or null.
  virtual QDStOutputWidget* buildOutputWidget() { return nullptr; }
  virtual QDStOutputWidget* messagesOutputWidget() { return nullptr; }
  // Install-layout directories of the studio's installation.
  virtual QString libraryDir();
  virtual QString pixmapDir();
  virtual QString syntaxDir();
  // The progress report of the main window: one at a time.
  virtual void beginProgress(int /*total*/, const QString& /*label*/, const QString& /*cancelText*/, int /*tag*/ = 0,
                             bool /*cancellable*/ = false) {}
  virtual void advanceProgress(int /*done*/) {}
  virtual void endProgress() {}
  virtual bool progressRunning() { return false; }
  virtual bool progressCancelled() { return false; }
  virtual void setProgressTag(int) {}
  virtual int progressTag() { return 0; }
  // The picture of the viewer toolbar's filter button.
  virtual void setFilterActive(bool) {}
  // Follows a link text: "file line N" or "file:N" into the editor, a help
  // topic, a report link; the kind has no effect.
  virtual void openLink(const QString&, int /*kind*/, bool /*raise*/) {}
  // A menu of a plug-in in the menu bar, before the Tools menu; its id, or -1.
  virtual void setPluginMenuEnabled(bool) {}
  virtual int insertPluginMenu(const QString&, QMenu*) { return -1; }
  virtual void removePluginMenu(int) {}
  // The defect-tracker client, or null when none is configured.
  virtual RavelinInterface* ravelinInterface() { return nullptr; }
  // The product's display name.
  virtual QString productName() { return caption(); }
  // The zoom box of the viewer toolbar, or null.
  virtual QComboBox* zoomComboBox() { return nullptr; }
  // Live trace channels of the command server (the same as the trace
  // channel services above, under the names plug-ins use).
  QObject* openTdfChannel(int* channel = nullptr) {
    int number = -1;
    QObject* object = allocateTraceChannel(number);
    if (channel) *channel = object ? number : -1;
    return object;
  }
  virtual bool connectTdfChannel(QObject* channel, QObject* receiver, const char* member);
  void closeTdfChannel(int channel) { releaseTraceChannel(channel); }
  // The user tools: every name, those marked as editors, those that are
  // configuration-management tools.
  virtual QStringList toolNames() { return QStringList(); }
  virtual QStringList editorToolNames() { return QStringList(); }
  virtual QStringList vcsToolNames() { return QStringList(); }
  QString defaultVcsToolName() { return sourceControlTool(); }
  // A new popup of the named tool's actions, or of every tool; null when the studio has none.
  virtual QMenu* toolActionsMenu(QWidget*, const QString&) { return nullptr; }
  virtual QMenu* toolsMenu(QWidget*) { return nullptr; }
  void saveAll() { saveAllFiles(); }
  virtual QString csvEscapeSeparator() { return QStringLiteral(";"); }
  QString decimalSeparator() { return csvDecimalSeparator(); }
  QString thousandSeparator() { return csvThousandSeparator(); }
};

// The studio interface behind the component a plug-in receives in
// `initialize`, or null when the component is not a studio. Hosts other
// than the studio derive from NullStudio (project/qdstnullstudio.h).
StudioInterface* studioInterfaceOf(QUnknownInterface* component);

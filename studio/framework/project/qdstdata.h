// The base of every project item: the item tree, name, icon, identifier
// (quid) and flags, modified and valid state, the result of the last script
// run, the XML form, undo, clipboard and drag and drop, the Perl runs of
// items and the studio services the model reaches through one interface.
#pragma once

#include "project/qdstattribute.h"
#include "project/qdstplugin.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

class QDProcess;
class QDProperty;
class QDPropertyGroup;
class QDRes;
class QDStDataUndoActionManager;
class QDStProjectPref;
class QDomElement;
class QMenu;
class QMimeData;
class QTextStream;
class QWidget;

// How plug-ins see a project item.
class PDataInterface {
public:
  virtual ~PDataInterface();
  virtual QString name() const = 0;
  // The item's icon: a built-in pixmap name or an icon file name.
  virtual QString icon() const = 0;
  virtual QString directory() const = 0;
  virtual bool isModified() const = 0;
  virtual bool isRunning() const = 0;
  virtual void generateEnv(QTextStream& stream) = 0;
  virtual QString environmentFileName() const = 0;
  virtual QObject* object() const = 0;
};

class QDStData : public QObject, public PDataInterface {
  Q_OBJECT
public:
  enum ExecutionResult { ExecSucceeded = 0, ExecFailed = 1, ExecStopped = 2, ExecRunning = 3,
                         ExecRunningBusy = 4, ExecUnknown = 5 };
  enum Console { BuildConsole = 0, MessageConsole = 1 };

  // A new item with a name and an icon (built-in pixmap name), attached
  // under parent after `after` (first when `after` is null or the parent).
  QDStData(const QString& name, const QString& icon, QDStData* parent, QDStData* after);
  // An item read from the old resource form.
  QDStData(QDRes* group, QDStData* parent, QDStData* after);
  // An item read from its `data` element.
  QDStData(const QDomElement& element, int version, QDStData* parent, QDStData* after);
  QDStData(const QDStData&) = delete;
  QDStData& operator=(const QDStData&) = delete;
  // Removes the item (telling the parent and the views), then deletes its children.
  ~QDStData() override;

  // --- PDataInterface ---
  QString name() const override { return m_name.value(); }
  QString icon() const override { return m_icon; }
  QString directory() const override;
  bool isModified() const override;
  bool isRunning() const override;
  void generateEnv(QTextStream& stream) override;
  QString environmentFileName() const override;
  QObject* object() const override { return const_cast<QDStData*>(this); }

  // --- tree ---
  // Attaches (or re-announces) a child after `after`; see the model's README.
  virtual void addChild(QDStData* child, QDStData* after);
  // Detaches the item from its parent, telling both and the views.
  virtual void remove();
  virtual QString displayName() const { return name(); }
  // This item when it is a project, else the nearest project above it.
  virtual QDStData* project() const;
  // The root of the tree when it is a project.
  virtual QDStData* rootProject() const;
  virtual QDStData* root() const;
  virtual QDStData* parent() const { return m_parent; }
  QDStData* child() const { return m_firstChild; }
  QDStData* next() const { return m_next; }
  QDStData* previous() const { return m_previous; }
  QDStData* last() const;
  // Deletes every child; the item's own childRemoved signals are not sent.
  void deleteChildren();

  // --- identity and flags ---
  quint32 quid() const { return m_quid; }
  QString iconFileName() const { return m_iconFileName.value(); }
  virtual void setIcon(const QString& icon);
  // An icon chosen by file: kept in the XML form; marks the item modified.
  virtual void setIconByFileName(const QString& fileName);
  virtual void setAlphabeticallySorted(bool on, bool recursive);
  virtual void setRenameable(bool on) { m_renameable = on; }
  virtual void setDuplicable(bool on) { m_duplicable = on; }
  virtual void setDeletable(bool on) { m_deletable = on; }
  bool isRenameable() const { return m_renameable; }
  bool isDuplicable() const { return m_duplicable; }
  bool isDeletable() const { return m_deletable; }
  bool isExtended() const { return m_extended; }
  void setExtended(bool on) { m_extended = on; }
  bool isAlphabeticallySorted() const { return m_sorted; }
  void setModified(bool on) { m_modified = on; }
  // The own valid flag and that of every descendant.
  bool isValid() const;
  ExecutionResult lastExecutionResult() const { return m_lastExecutionResult; }
  void setLastExecutionResult(ExecutionResult result) { m_lastExecutionResult = result; }
  Console console() const { return m_console; }
  // The item recorded as running; nothing records one.
  static QDStData* runningData() { return nullptr; }

  // --- lookups ---
  QDStData* parentOfClass(const char* className) const;
  QList<QDStData*> parentsOfClass(const char* className) const;
  QList<QDStData*> childrenOfClass(const char* className, bool recursive) const;
  // The first child of that name whose class is exactly className (any when null).
  QDStData* searchChildOfClass(const QString& name, const char* className, bool recursive) const;
  // The item at a dotted path of names below this one, or null.
  QDStData* findNode(const QString& path) const;
  QString determineRelativePathFile(const QString& file) const;
  QString determineAbsolutePathFile(const QString& file) const;
  void determineRelativePathFiles(QStringList& files) const;
  void determineAbsolutePathFiles(QStringList& files) const;
  // The live item with that quid in this item's tree, or null.
  QDStData* findQuid(quint32 quid) const;
  // Gives every item of this subtree whose quid another item of the whole
  // tree already holds a fresh quid (copies and loaded duplicates).
  void makeQuidsUnique();

  // --- properties ---
  // A new group "properties" with the "name" property (owned by the caller).
  virtual QDPropertyGroup* propertyGroup();

  // --- menus and actions (built by the installed user interface) ---
  virtual QMenu* popupMenu(QWidget* parent);
  virtual QMenu* addChildPopupMenu(QWidget* parent);
  virtual QMenu* addNextPopupMenu(QWidget* parent);
  virtual QMenu* viewPopupMenu(QWidget* parent);
  virtual void localActionMenuItems(QMenu* menu);
  // The paths source-control actions apply to.
  virtual QStringList vcsItems() { return QStringList(); }

  // --- drag and drop ---
  // Whether the item may be dropped or pasted on this one.
  virtual bool acceptDrop(QDStData* item) const;
  // Takes dropped data: a move of a live item of this process, or a copy as XML.
  virtual void drop(const QMimeData* data);
  virtual void dropData(QDStData* item, const QMimeData* data);
  // The drag data of the item (owned by the caller): its XML when copying,
  // else a reference to the live item.
  virtual QMimeData* dragObject(bool copy, QWidget* source);

  // --- XML ---
  // Writes the `data` element at the indent level.
  virtual void write(QTextStream& stream, int indent);
  // The item's whole element as write() gives it at level 0.
  QString toString();
  // Makes child items of the element's children; keeps those inheriting one of `allowedClasses`.
  void initChildren(const QDomElement& element, int version, const QStringList& allowedClasses);

  static QString stringToXMLValue(const QString& text);
  static QString xmlValueToString(const QString& text);
  static QString boolToXMLValue(bool value);
  static bool xmlValueToBool(const QString& text);
  static QString intToXMLValue(int value);
  static int xmlValueToInt(const QString& text);
  static QString uintToXMLValue(uint value);
  static uint xmlValueToUInt(const QString& text);
  static QString stringListToXMLValue(const QStringList& list);
  static QStringList xmlValueToStringList(const QString& text);
  static QString stringMapToXMLValue(const QDStStringMap& map);
  static QDStStringMap xmlValueToStringMap(const QString& text);
  static void indentXML(QTextStream& stream, int level);
  static void toStream(QTextStream& stream, const QString& elementName, const QString& value, int indent);
  // True when the node is an element named `expected`; otherwise appends
  // the reason to the error text.
  static bool CHECK_TAG(const QDomElement& element, const QString& expected);
  // The reading errors of the current load.
  static QString _lastErrorString;

  static void readStrVal(QDRes* res, const char* path, QDStAttribute<QString>& attribute);
  static void readBoolVal(QDRes* res, const char* path, QDStAttribute<bool>& attribute);
  static void readIntVal(QDRes* res, const char* path, QDStAttribute<int>& attribute);
  static void readStrListVal(QDRes* res, const char* path, QDStAttribute<QStringList>& attribute);
  static void readStrMapVal(QDRes* res, const char* path, QDStAttribute<QDStStringMap>& attribute);

  // --- undo and clipboard ---
  static void undo();
  static void redo();
  static bool isUndoAvailable();
  static bool isRedoAvailable();
  static QDStDataUndoActionManager* undoManager();
  // A detached item made from an XML text, or null.
  static QDStData* stringContentToData(const QString& text);
  static QDStData* clipboardContentToData();

  // --- scripts ---
  // Opens the item's environment file on the stream; false (with a message) when it cannot.
  virtual bool createEnvironmentFile(QTextStream& stream);
  static QStringList perlCommand();

  // --- studio services ---
  static void initialize(StudioInterface* iface, QDRes* settings);
  static StudioInterface* studioIFace() { return _studio; }
  static QDStProjectPref* preferences() { return _projectpref; }
  static QString installDir();
  static QString scriptsDir();
  static QString binaryDir();
  static QString helpDir();
  static QString targetDir();
  static QString userName();
  static int port();
  // The path of the icon file the studio finds for a name; null outside the studio.
  static QString pixmap(const QString& fileName);
  static QWidget* mainWindow();
  static QString caption();
  static void displayMessage(Console console, const QString& text);
  static void clearMessage(Console console);
  static void editFile(const QString& file, int line);
  static int getViewerIdByName(const QString& name);
  static QString getViewerNameById(int id);

  // The live item a drag reference names, or null (unknown, dead or from another process).
  static QDStData* liveItem(quint64 liveId);
  quint64 liveId() const { return m_liveId; }

signals:
  void perlScriptStarted();
  void perlScriptTerminated();
  void childAdded(QDStData* child);
  void childRemoved(QDStData* child);
  void added();
  void removed();
  void renamed(const QString& name);
  void iconChanged(const QString& icon);
  void editProperties();
  void sortChildrenRequired();
  void updated();

public slots:
  virtual void setName(const QString& name);
  virtual void charReceived(const QString& text);
  virtual void sortChildren();
  virtual void properties() { emit editProperties(); }
  virtual void cut();
  virtual void copy();
  virtual void paste();
  virtual void del();
  virtual void propertyModified(QDProperty* property);
  virtual void stop();
  virtual void processTerminated(bool normalExit, int status);
  // Runs the item's default action.
  virtual void doubleClickAction() {}

protected:
  // Hooks of attaching and detaching.
  virtual void addEvent() {}
  virtual void removeEvent() {}
  virtual void parentAddEvent(QDStData*) {}
  virtual void parentRemoveEvent(QDStData*) {}
  virtual void childAddEvent(QDStData*) { m_modified = true; }
  virtual void childRemoveEvent(QDStData*) { m_modified = true; }

  // Reads the `data` element.
  void init(const QDomElement& element, int version);
  // Reads the old resource form.
  void init(QDRes* group);
  // Runs a Perl script of the installation for the item; see the model's README.
  void executePerlScript(const QString& script, const QString& directory, QTextStream* environment,
                         bool asynchronous, Console console, QStringList* processEnvironment);
  QDProcess* process() const { return m_process; }
  void setProcess(QDProcess* process) { m_process = process; }
  void setConsole(Console console) { m_console = console; }
  // Every descendant, depth first, a parent before its children.
  QList<QDStData*> descendants() const;
  // A quid no item of this process has had.
  static quint32 freshQuid();

  QDStAttribute<QString> m_name;

private:
  void attach(QDStData* parent, QDStData* after);
  void setQuid(quint32 quid);

  ExecutionResult m_lastExecutionResult = ExecUnknown;
  bool m_modified = false;
  bool m_valid = true;
  QDProcess* m_process = nullptr;
  QDStData* m_firstChild = nullptr;
  QDStData* m_parent = nullptr;
  QDStData* m_next = nullptr;
  QDStData* m_previous = nullptr;
  QDStAttribute<QString> m_iconFileName;
  QString m_icon;
  quint32 m_quid = 0;
  bool m_renameable = true;
  bool m_duplicable = true;
  bool m_deletable = true;
  bool m_extended = true;
  bool m_sorted = false;
  Console m_console = BuildConsole;
  quint64 m_liveId = 0;

  static StudioInterface* _studio;
  static QMap<QString, int> _menuMap;
  static QDStProjectPref* _projectpref;
};

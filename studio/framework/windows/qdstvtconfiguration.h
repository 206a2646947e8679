// The configuration of a system-test script's virtual-tester drivers (new,
// copy, remove; INSTANCE, target package, API sources, scenarios and
// families of each) and its component-testing variant (services and
// families of a script). Every action writes straight into the nodes.
#pragma once

#include <QDialog>
#include <QFrame>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QDRes;
class QDStNodeSystemTestingScript;
class QDStNodeTestScript;
class QDStNodeVirtualTester;
class QDStSystemTestingVirtualTesterFrame;
class QDStUnitTestingVirtualTesterFrame;
class QDStVirtualTesterGeneralTab;

// A page choosing, in a tree of check boxes, elements of the script's
// tagged data; a choice is a list of dotted paths, a checked entry standing
// for its whole subtree. Each change is handed to the frame holding the page.
class QDStVirtualTesterQLVTab : public QWidget {
  Q_OBJECT
public:
  QDStVirtualTesterQLVTab(QWidget* parent, const char* name, Qt::WindowFlags flags, const QString& title);
  QDStVirtualTesterQLVTab(const QDStVirtualTesterQLVTab&) = delete;
  QDStVirtualTesterQLVTab& operator=(const QDStVirtualTesterQLVTab&) = delete;

  void initialize(QDStSystemTestingVirtualTesterFrame* frame);
  void initialize(QDStUnitTestingVirtualTesterFrame* frame);
  virtual void fromResources(QDRes* tagged) = 0;
  // Entries for the strings of a list, nested lists below the entry made last.
  void addItems(QTreeWidget* tree, QDRes* list);
  void addItems(QTreeWidgetItem* parent, QDRes* list);
  QStringList getSelectedElements();
  // Shows a selection and hands its normal form back.
  void setSelectedElements(const QStringList& paths);
  QTreeWidget* listView() const { return m_tree; }
  QPushButton* selectAllButton() const { return m_all; }
  QPushButton* selectNoneButton() const { return m_none; }

public slots:
  void checkTree(QTreeWidgetItem* item);
  void checkAll();
  void checkNone();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  virtual void changeVtSelElements(const QStringList& paths) = 0;
  // The list of that name in the group "SPG_FILE", or null.
  static QDRes* spgList(QDRes* tagged, const char* name);
  QWidget* holdingFrame() const;
  bool m_clicksHandled = true;

private:
  void uncheckAll();
  void collect(QTreeWidgetItem* item, const QString& prefix);

  QTreeWidget* m_tree;
  QPushButton* m_all;
  QPushButton* m_none;
  QString m_title;
  QStringList m_selection;
};

class QDStVirtualTesterScenarioTab : public QDStVirtualTesterQLVTab {
  Q_OBJECT
public:
  explicit QDStVirtualTesterScenarioTab(QWidget* parent = nullptr, const char* name = nullptr,
                                        Qt::WindowFlags flags = {});
  void fromResources(QDRes* tagged) override;

protected:
  void changeVtSelElements(const QStringList& paths) override;
};

class QDStVirtualTesterFamilyTab : public QDStVirtualTesterQLVTab {
  Q_OBJECT
public:
  explicit QDStVirtualTesterFamilyTab(QWidget* parent = nullptr, const char* name = nullptr,
                                      Qt::WindowFlags flags = {});
  void fromResources(QDRes* tagged) override;

protected:
  void changeVtSelElements(const QStringList& paths) override;
};

// Services: once an entry below a top-level test is chosen, only that test stays available.
class QDStVirtualTesterServiceTab : public QDStVirtualTesterQLVTab {
  Q_OBJECT
public:
  explicit QDStVirtualTesterServiceTab(QWidget* parent = nullptr, const char* name = nullptr,
                                       Qt::WindowFlags flags = {});
  void fromResources(QDRes* tagged) override;

protected:
  void changeVtSelElements(const QStringList& paths) override;

private:
  void selectOneTest(const QStringList& paths, const QString& prefix);
};

class QDStVirtualTesterGeneralTab : public QWidget {
  Q_OBJECT
public:
  explicit QDStVirtualTesterGeneralTab(QWidget* parent = nullptr, const char* name = nullptr,
                                       Qt::WindowFlags flags = {});
  QDStVirtualTesterGeneralTab(const QDStVirtualTesterGeneralTab&) = delete;
  QDStVirtualTesterGeneralTab& operator=(const QDStVirtualTesterGeneralTab&) = delete;
  void initialize(QDStSystemTestingVirtualTesterFrame* frame);
  void fromResources(QDRes* tagged);
  void setVtName(const QString& name);
  // Shows the entry of that text, else the first one; the node is not changed.
  void setVtInstance(const QString& instance);
  void setVtTdp(const QString& name);
  void updateApiList();
  // Attaches a file of the project to the driver shown as an integrated source.
  bool addApiSourcetoNode(const QString& path);
  QLabel* nameLabel() const { return m_name; }
  QComboBox* instanceBox() const { return m_instance; }
  QComboBox* targetBox() const { return m_target; }
  QTreeWidget* apiList() const { return m_api; }
  QPushButton* apiRemoveButton() const { return m_apiRemove; }

public slots:
  void updateBt(QTreeWidgetItem* item);
  void addApiSource();
  void remApiSource();
  void changeVtInstance(const QString& instance);
  void changeVtTdp(const QString& name);
  void openSettings();

private:
  QLabel* m_name;
  QComboBox* m_instance;
  QComboBox* m_target;
  QPushButton* m_settings;
  QTreeWidget* m_api;
  QPushButton* m_apiRemove;
  QDStSystemTestingVirtualTesterFrame* m_frame = nullptr;
};

class QDStSystemTestingVirtualTesterTab : public QTabWidget {
  Q_OBJECT
public:
  explicit QDStSystemTestingVirtualTesterTab(QWidget* parent = nullptr, const char* name = nullptr,
                                             Qt::WindowFlags flags = {});
  void initialize(QDStSystemTestingVirtualTesterFrame* frame);
  void setVtName(const QString& name);
  void setVtInstance(const QString& instance);
  void setVtTdp(const QString& name);
  void updateApiList();
  // A stored selection, the first showing in the process of an empty one selecting all.
  void setVtSelScenarios(const QStringList& paths);
  void setVtSelFamilies(const QStringList& paths);
  QDStVirtualTesterGeneralTab* generalTab() const { return m_general; }
  QDStVirtualTesterScenarioTab* scenarioTab() const { return m_scenario; }
  QDStVirtualTesterFamilyTab* familyTab() const { return m_family; }

private:
  QDStVirtualTesterGeneralTab* m_general;
  QDStVirtualTesterScenarioTab* m_scenario;
  QDStVirtualTesterFamilyTab* m_family;
  QDStSystemTestingVirtualTesterFrame* m_frame = nullptr;
};

class QDStUnitTestingVirtualTesterTab : public QTabWidget {
  Q_OBJECT
public:
  explicit QDStUnitTestingVirtualTesterTab(QWidget* parent = nullptr, const char* name = nullptr,
                                           Qt::WindowFlags flags = {});
  void initialize(QDStUnitTestingVirtualTesterFrame* frame);
  void setVtSelServices(const QStringList& paths);
  void setVtSelFamilies(const QStringList& paths);
  QDStVirtualTesterServiceTab* serviceTab() const { return m_service; }
  QDStVirtualTesterFamilyTab* familyTab() const { return m_family; }

private:
  QDStVirtualTesterServiceTab* m_service;
  QDStVirtualTesterFamilyTab* m_family;
  QDStUnitTestingVirtualTesterFrame* m_frame = nullptr;
};

class QDStSystemTestingVirtualTesterFrame : public QFrame {
  Q_OBJECT
public:
  explicit QDStSystemTestingVirtualTesterFrame(QWidget* parent = nullptr, const char* name = nullptr,
                                               Qt::WindowFlags flags = {});
  QDStSystemTestingVirtualTesterFrame(const QDStSystemTestingVirtualTesterFrame&) = delete;
  QDStSystemTestingVirtualTesterFrame& operator=(const QDStSystemTestingVirtualTesterFrame&) = delete;
  void initialize(QDStNodeSystemTestingScript* script, QDRes* tagged, const QStringList* names);
  // A new driver of that name (whitespace simplified); false when the name is taken or refused.
  bool addVT(const QString& name);
  void setDefaultApi(const QStringList& files) { m_defaultApi = files; }
  void setInstance(const QString& instance);
  void setTdp(const QString& name);
  void setSelectedScenarios(const QStringList& paths);
  void setSelectedFamilies(const QStringList& paths);
  QDStNodeSystemTestingScript* vtesterScript() const { return m_script; }
  QDStNodeVirtualTester* vtesterNode() const { return m_driver; }
  QDRes* vtesterRes() const { return m_tagged; }
  QTreeWidget* driverList() const { return m_list; }
  QDStSystemTestingVirtualTesterTab* tabs() const { return m_tabs; }
  QPushButton* newButton() const { return m_new; }
  QPushButton* copyButton() const { return m_copy; }
  QPushButton* removeButton() const { return m_remove; }

public slots:
  void updatevt(QTreeWidgetItem* item);
  void newvt();
  void copyvt();
  void removevt();

private:
  bool taken(const QString& name) const;
  void setDriversEnabled(bool on);
  QTreeWidgetItem* appendEntry(const QString& name);

  QPushButton *m_new, *m_copy, *m_remove;
  QTreeWidget* m_list;
  QDStSystemTestingVirtualTesterTab* m_tabs;
  QDStNodeSystemTestingScript* m_script = nullptr;
  QDStNodeVirtualTester* m_driver = nullptr;
  QDRes* m_tagged = nullptr;
  const QStringList* m_names = nullptr;
  QStringList m_defaultApi;
};

class QDStUnitTestingVirtualTesterFrame : public QFrame {
  Q_OBJECT
public:
  explicit QDStUnitTestingVirtualTesterFrame(QWidget* parent = nullptr, const char* name = nullptr,
                                             Qt::WindowFlags flags = {});
  void initialize(QDStNodeTestScript* script, QDRes* tagged);
  void setSelectedFamilies(const QStringList& paths);
  void setSelectedServices(const QStringList& paths);
  QDStNodeTestScript* vtesterScript() const { return m_script; }
  QDRes* vtesterRes() const { return m_tagged; }
  QDStUnitTestingVirtualTesterTab* tabs() const { return m_tabs; }

private:
  QDStUnitTestingVirtualTesterTab* m_tabs;
  QDStNodeTestScript* m_script = nullptr;
  QDRes* m_tagged = nullptr;
};

class QDStSystemTestingVirtualTesterDialog : public QDialog {
  Q_OBJECT
public:
  explicit QDStSystemTestingVirtualTesterDialog(QWidget* parent = nullptr, const char* name = nullptr,
                                                bool modal = true, Qt::WindowFlags flags = {});
  void initialize(QDStNodeSystemTestingScript* script, QDRes* tagged, const QStringList* names);
  QDStSystemTestingVirtualTesterFrame* frame() const { return m_frame; }

public slots:
  void help();

private:
  QDStSystemTestingVirtualTesterFrame* m_frame;
};

class QDStUnitTestingVirtualTesterDialog : public QDialog {
  Q_OBJECT
public:
  explicit QDStUnitTestingVirtualTesterDialog(QWidget* parent = nullptr, const char* name = nullptr,
                                              bool modal = true, Qt::WindowFlags flags = {});
  void initialize(QDStNodeTestScript* script, QDRes* tagged);
  QDStUnitTestingVirtualTesterFrame* frame() const { return m_frame; }

public slots:
  void help();

private:
  QDStUnitTestingVirtualTesterFrame* m_frame;
};

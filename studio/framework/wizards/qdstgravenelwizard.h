// The system testing wizard: the test script (new or existing) and its
// interface files, the include directories, a new script and messaging API
// generated from a message type, the virtual testers, their deployment and
// a summary, over a system-testing node made by `start`.
#pragma once

#include "project/nodes/qdstnodesystemtestingscript.h"
#include "wizards/qdwizard.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTextEdit;
class QDGenerationResultPage;
class QDPathBox;
class QDPathItem;
class QDStNodeSystemTesting;
class QDStProject;
#include "windows/qdstvtconfiguration.h"
#include "windows/qdstvtdeployment.h"
class QDWizardPage;

class QDStGravenelWizard : public QDStackWizard {
  Q_OBJECT
public:
  // Asks for a node name, makes a system-testing node in the project and
  // runs the wizard on it; the node stays when the wizard is accepted and is
  // deleted otherwise. The node made, or null.
  static QDStNodeSystemTesting* start(QDStProject* project, QWidget* parent = nullptr, const char* name = nullptr,
                                      bool modal = true);
  // The name typed made unique among the project's nodes: name, name2, name3 ...
  static QString uniqueNodeName(QDStProject* project, const QString& name);

  QDStGravenelWizard(QDStNodeSystemTesting* node, QWidget* parent = nullptr, const char* name = nullptr,
                     bool modal = true, Qt::WindowFlags flags = {});
  ~QDStGravenelWizard() override;

  QDStNodeSystemTestingScript* getNodeTestScript() const { return m_script; }
  QDStNodeTestScript* getNodeSPV() const { return nullptr; }
  // The summary or the first lines and the last ones of a long text.
  static QString format(const QStringList& lines);

  // Widgets the steps are made of.
  QCheckBox* createNewCheckBox() const { return m_createNew; }
  QDPathItem* scriptPathItem() const { return m_scriptPath; }
  QDPathBox* interfaceBox() const { return m_interfaces; }
  QGroupBox* interfaceGroup() const { return m_interfaceGroup; }
  QDPathBox* includeBox() const { return m_includes; }
  QComboBox* typeCombo() const { return m_typeCombo; }
  QLabel* typeDescription() const { return m_typeDescription; }
  QComboBox* apiCombo() const { return m_apiCombo; }
  QLineEdit* apiBaseName() const { return m_apiBaseName; }
  QLineEdit* apiDirectory() const { return m_apiPath; }
  QDPathBox* adaptationLayers() const { return m_layers; }
  QCheckBox* instanceCheckBox() const { return m_instance; }
  QDGenerationResultPage* generationResultPage() const { return m_stepGenerateResult; }
  QDStSystemTestingVirtualTesterFrame* virtualTesterFrame() const { return m_vtFrame; }
  QDStVirtualTesterDeploymentFrame* deploymentFrame() const { return m_deployFrame; }
  QTextEdit* summaryView() const { return m_summary; }
  bool generationPassed() const { return m_generationPassed; }
  TypedefNodeList typedefs() const { return m_typedefs; }
  // The step shown, 1 to 7.
  int step() const;

public slots:
  void typeSelected(const QString& name);
  void apiSelected(int index);
  void back() override;
  void next() override;

protected slots:
  void init() {}
  void destroy() {}
  void finished() {}
  void enableVTPage(const QString& path);
  void enableNextTestScriptPage();
  void createNew(bool on);
  void help() override;
  void ptsAnalyseTerminated();
  void analyseHeaderFilesTerminated(TypedefNodeList list);
  void generateNewTestScriptTerminated();
  void setApiDir();

private:
  void setupStepTestScript();
  void setupStepIncDir();
  void setupStepVT();
  void setupStepDeploy();
  void setupStepGenerateNew();
  QWidget* setupStepGenerateNewAttr(QWidget* parent);
  void setupStepGenerateNewResult();
  void setupStepEnd();
  bool createNodeTestScript();
  void analyseHeaderFiles();
  void generateNewTestScript();
  void analyseNodeTestScript();
  void fillSummary(bool withTesters);
  void goTo(QWidget* page);

  QPointer<QDStNodeSystemTesting> m_node;
  QPointer<QDStNodeSystemTestingScript> m_script;
  QString m_newScriptName;
  TypedefNodeList m_typedefs;
  QStringList m_vtNames;
  QStringList m_includeList;
  bool m_firstVisit = true;
  bool m_generationPassed = false;
  bool m_existingChosen = false;
  bool m_createNewOn = false;

  QDWizardPage *m_stepTestScript, *m_stepIncDir, *m_stepVT, *m_stepDeploy, *m_stepGenerateNew, *m_stepEnd;
  QDGenerationResultPage* m_stepGenerateResult;
  QCheckBox* m_createNew;
  QDPathItem* m_scriptPath;
  QGroupBox* m_interfaceGroup;
  QDPathBox* m_interfaces;
  QDPathBox* m_includes;
  QStackedWidget* m_generateStack;
  QTextEdit* m_generateOutput;
  QComboBox* m_typeCombo;
  QLabel* m_typeDescription;
  QCheckBox* m_instance;
  QComboBox* m_apiCombo;
  QStackedWidget* m_apiStack;
  QLineEdit* m_apiBaseName;
  QLineEdit* m_apiPath;
  QDPathBox* m_layers;
  QStackedWidget* m_vtStack;
  QTextEdit* m_vtOutput;
  QPointer<QDStSystemTestingVirtualTesterFrame> m_vtFrame;
  QPointer<QDStVirtualTesterDeploymentFrame> m_deployFrame;
  QTextEdit* m_summary;
};

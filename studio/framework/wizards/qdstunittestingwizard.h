// The component testing wizard: the application's files, their analysis
// and metrics, the components chosen for test, their generation settings, a
// summary, the generation of the test scripts through the port's start
// scripts, and the test nodes added to the project on Finish.
#pragma once

#include "project/nodes/qdstnodetest.h"
#include "project/qdstnodegroup.h"
#include "start/qdstmetricmanager.h"
#include "start/qdststartcomponent.h"
#include "wizards/qdwizard.h"

#include <QHash>
#include <QMap>
#include <QPointer>

#include <memory>
#include <vector>

class QCheckBox;
class QDGenerationResultPage;
class QDPathBox;
class QDStCheckTestedTagItem;
class QDStComponentSelectionPage;
class QDStFile;
class QDStProject;
class QDStStartSettingsPage;
class QDSummaryPage;
class QDWizardPage;

class QDStUnitTestingWizard : public QDWizard {
  Q_OBJECT
public:
  QDStUnitTestingWizard(QDStProject* project, QWidget* parent = nullptr, const char* name = nullptr);
  ~QDStUnitTestingWizard() override;

  QDStNodeGroup* testGroup() const { return m_group; }
  int language() const { return m_language; }
  quint32 settingsMask() const { return m_mask; }
  QStringList fileFilters() const { return m_filters; }
  QStringList projectFiles() const;
  QDStStartComponentTestingList startComponents() const { return m_components; }
  // The test node of a start component while it lives, else null.
  QDStNodeTest* nodeOf(QDStStartComponentTesting* component) const;
  QList<QDStFile*> addedFiles() const { return m_addedFiles; }
  QDStMetricManager* metricManager() const { return m_metricManager; }

  QDWizardPage* page1() const { return m_page1; }
  QDStComponentSelectionPage* page2() const { return m_page2; }
  QDStStartSettingsPage* page3() const { return m_page3; }
  QDSummaryPage* page4() const { return m_page4; }
  QDGenerationResultPage* page5() const { return m_page5; }
  QDPathBox* filesBox() const { return m_filesBox; }
  QCheckBox* metricsCheck() const { return m_metricsCheck; }

  void showPage(QWidget* page) override;
  // Shared with the item wizard: the summary block of each start component.
  void fillSummaryPage();

public slots:
  void generate() override;
  void next() override;
  void back() override;
  void nextEnabled(bool);
  void nextEnabled();
  void projectSettings();
  void settingsPage1Commited();
  void settings();
  void help() override;

private slots:
  void updateTagSelector();
  void metricsComputed();

protected:
  void finish() override;
  void cancel() override;

private:
  void setupEnvironment();
  void setupPage1();
  void setupPage2();
  void setupPage3();
  void setupPage6();
  void setupPage7();
  void updatePage1();
  void nextPage1();
  void nextPage2();
  void nextPage3();
  void nextPage6();
  void toPage2();
  QDStStartComponentTestingList createDatis(bool grouped);
  void deleteDatis();
  bool createDir(const QDStStartComponentTestingList& components);
  void generateOtlNames();
  void generateScript();
  bool ask(const QString& text);
  // A start component of the wizard's language on tags, for a new test node under the group.
  // `onList`: the kind's constructor on a list of tags, even of one.
  QDStStartComponentTesting* makeComponent(const QList<QDStATag*>& tags, const QString& nodeName, bool onList);

  QPointer<QDStProject> m_project;
  QPointer<QDStNodeGroup> m_group;
  int m_language = 0;
  quint32 m_mask = 0x10000000;
  QStringList m_filters;
  std::vector<std::unique_ptr<QDStStartComponentTesting>> m_owned;
  QDStStartComponentTestingList m_components;
  QHash<QDStStartComponentTesting*, QPointer<QDStNodeTest>> m_nodes;
  QMap<QString, QPointer<QDStData>> m_nodeTags;
  QList<QDStFile*> m_addedFiles;
  QPointer<QDStMetricManager> m_metricManager;
  QList<QDStCheckTestedTagItem*> m_fileItems;
  QMap<QString, QList<QDStCheckTestedTagItem*>> m_componentItems;
  QDWizardPage* m_page1 = nullptr;
  QDStComponentSelectionPage* m_page2 = nullptr;
  QDStStartSettingsPage* m_page3 = nullptr;
  QDSummaryPage* m_page4 = nullptr;
  QDGenerationResultPage* m_page5 = nullptr;
  QDPathBox* m_filesBox = nullptr;
  QCheckBox* m_metricsCheck = nullptr;
  bool m_settingsCommitted = false;
  QString m_otdMarker = QStringLiteral("<default>");
  QString m_otcMarker = QStringLiteral("<default>");
  bool m_savedAutoTag = true;
  bool m_finished = false;
};

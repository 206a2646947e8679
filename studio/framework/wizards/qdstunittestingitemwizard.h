// The component-testing item wizard: the generation settings of one file or
// tag, a summary, the generation of its test script, and the test node.
#pragma once

#include "project/nodes/qdstnodetest.h"
#include "start/qdststartcomponent.h"
#include "wizards/qdwizard.h"

#include <QPointer>

#include <memory>

class QDGenerationResultPage;
class QDStProject;
class QDStStartSettingsPage;
class QDSummaryPage;

class QDStUnitTestingItemWizard : public QDWizard {
  Q_OBJECT
public:
  // A wizard on a file item or a tag of a project.
  QDStUnitTestingItemWizard(QObject* item, QWidget* parent = nullptr, const char* name = nullptr);
  ~QDStUnitTestingItemWizard() override;

  // Opens the wizard modally on an item (installed as the tags' test action).
  static void run(QDStData* item);

  QDStNodeTest* testNode() const { return m_node; }
  QDStStartComponentTesting* startComponent() const { return m_component.get(); }
  int language() const { return m_language; }
  quint32 mask() const { return m_mask; }
  QString nodeName() const { return m_nodeName; }
  QDStStartSettingsPage* settingsPage() const { return m_settingsPage; }
  QDSummaryPage* summaryPage() const { return m_summaryPage; }
  QDGenerationResultPage* resultPage() const { return m_resultPage; }
  // The summary of the item (step 2).
  QString summaryText() const;
  // The summary block of a start component: "Tested component" or, when
  // `plural`, "Tested components"; a file item shows its tested files first.
  static QString summaryOf(QDStStartComponentTesting* component, int language, bool plural);
  // File names joined by ", " and ended by "."; "No file selected." when empty.
  static QString fileList(const QStringList& files);

public slots:
  void next() override;
  void back() override;
  void settings();
  void projectSettings();
  void help() override;

protected:
  void finish() override;
  void cancel() override;

private:
  void setupEnvironment();
  void initNode();
  void nextPage1();
  void updateSummary();
  void nextPage2();
  void generateScript();
  void deleteNode();

  QPointer<QDStProject> m_project;
  QPointer<QDStData> m_item;
  QPointer<QDStNodeTest> m_node;
  int m_language = 0;
  quint32 m_mask = 0xfffffff;
  QString m_nodeName;
  std::unique_ptr<QDStStartComponentTesting> m_component;
  QDStStartSettingsPage* m_settingsPage = nullptr;
  QDSummaryPage* m_summaryPage = nullptr;
  QDGenerationResultPage* m_resultPage = nullptr;
  bool m_finished = false;
};

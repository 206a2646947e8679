// The runtime-analysis wizard: the application's files, their analysis, the
// units left out of instrumentation, the Java settings, the node's name, and
// an application node added to the project.
#pragma once

#include "wizards/qdwizard.h"

#include <QList>
#include <QPointer>

class QPushButton;
class QDPathBox;
class QDStFile;
#include "project/nodes/qdstnodeapplication.h"
class QDStProject;
class QDStTagSelector;
class QDSettingsJavaPage;
class QDSummaryPage;
class QDTestNamePage;
class QDWizardPage;

class QDStObservationWizard : public QDWizard {
  Q_OBJECT
public:
  QDStObservationWizard(QDStProject* project, QWidget* parent = nullptr, const char* name = nullptr);
  ~QDStObservationWizard() override;

  QDStNodeApplication* applicationNode() const { return m_node; }
  int language() const { return m_language; }
  QDWizardPage* page1() const { return m_page1; }
  QDWizardPage* page2() const { return m_page2; }
  QDTestNamePage* page3() const { return m_page3; }
  QDSummaryPage* page4() const { return m_page4; }
  QDSettingsJavaPage* javaPage() const { return m_javaPage; }
  QDPathBox* pathBox() const { return m_pathBox; }
  QDStTagSelector* tagSelector() const { return m_selector; }
  QList<QDStFile*> fileList() const { return m_files; }

  // File-dialog filters and files offered on page 1.
  QStringList filters() const;
  QStringList projectFiles() const;
  void showPage(QWidget* page) override;

public slots:
  void nextEnabled(bool);
  void nameChanged(const QString& text);
  void settings();
  void projectSettings();
  void next() override;
  void back() override;
  void help() override;
  void updateTagSelector();

protected:
  void finish() override;
  void cancel() override;

private:
  void setupPage1();
  void setupPage2();
  void setupPage3();
  void setupPage4();
  void setupPageJava();
  void updatePage1();
  void nextPage1();
  void nextPage2();
  void updateSettings();
  void updateSelection();
  void nextPageJava();
  void updateJavaSettings();
  void updateJavaSelection();
  void nextPage3();
  QString summary() const;
  bool ask(const QString& text);

  QDWizardPage* m_page1 = nullptr;
  QDWizardPage* m_page2 = nullptr;
  QDTestNamePage* m_page3 = nullptr;
  QDSummaryPage* m_page4 = nullptr;
  QDSettingsJavaPage* m_javaPage = nullptr;
  QDPathBox* m_pathBox = nullptr;
  QDStTagSelector* m_selector = nullptr;
  QPointer<QDStProject> m_project;
  QPointer<QDStNodeApplication> m_node;
  int m_language = 2;
  QList<QDStFile*> m_files;
  bool m_savedAutoTag = true;
};

// The start page: a document window whose browser generates its pages
// (welcome, get started, activities, what's new, examples, support,
// targets) and turns their links into studio actions.
#pragma once

#include "project/qdstudiowindow.h"

#include <QTextBrowser>

class QDStMainWindow;

class QDStTextBrowser : public QTextBrowser {
  Q_OBJECT
public:
  explicit QDStTextBrowser(QWidget* parent = nullptr);
  QString welcomePage();
  QString getStartedPage();
  QString activitiesPage();
  QString whatsNewPage();
  QString examplesPage();
  QString supportPage();
  QString targetsPage();
  // The recent projects (category 2 of the recent files).
  QStringList recentProjects() const;
  // The example projects of the installation.
  QStringList exampleProjects() const;
  // The link last handed to the studio (tests).
  QString lastLink() const { return m_lastLink; }

public slots:
  // The link handler of every page.
  void setSource(const QUrl& url, QTextDocument::ResourceType type = QTextDocument::UnknownResource);

private:
  QString frame(const QString& title, const QString& body);
  QString m_lastLink;
};

class QDStStartPage : public QDStViewerWindow {
  Q_OBJECT
public:
  explicit QDStStartPage(QWidget* parent = nullptr, const char* name = "StartPage");
  QDStTextBrowser* browser() const { return m_browser; }

  void setFile(const QString&) override {}
  bool canClose() override { return true; }
  bool isSaveAvailable() override { return false; }
  bool isSaveAsAvailable() override { return false; }
  bool isPrintAvailable() override { return false; }
  bool isCopyAvailable() override { return false; }
  bool isPasteAvailable() override { return false; }
  bool isCutAvailable() override { return false; }
  bool isUndoAvailable() override { return false; }
  bool isRedoAvailable() override { return false; }
  bool isDelAvailable() override { return false; }
  bool isSelectAllAvailable() override { return false; }
  bool isFindAvailable() override { return false; }
  bool isReplaceAvailable() override { return false; }
  bool isGoToAvailable() override { return false; }
  bool isReloadAvailable() override { return true; }
  bool isResetAvailable() override { return true; }
  bool isZoomAvailable() override { return false; }
  bool isFilterAvailable() override { return false; }
  void exportHTML(const QString&, const QString&, QDIProgressMonitor*, QDILogMonitor*) override {}
  void reloadContent() override { reload(); }

public slots:
  void save() override {}
  void saveAs() override {}
  void print() override {}
  void copy() override {}
  void paste() override {}
  void cut() override {}
  void undo() override {}
  void redo() override {}
  void del() override {}
  void selectAll() override {}
  void find(const QString&) override {}
  void replace() override {}
  void goTo() override {}
  void reload() override;
  void zoomIn() override {}
  void zoomOut() override {}
  void zoom(int) override {}
  void mnFilter() override {}
  void reset() override;
  void exportDoc() override {}

protected:
  bool canReload() override { return true; }

private:
  QDStTextBrowser* m_browser;
};

// A plain text window for files when no source editor is installed.
class QDStTextWindow : public QDStudioWindow {
  Q_OBJECT
public:
  explicit QDStTextWindow(QWidget* parent = nullptr);
  // Loads the file; false when it cannot be read.
  bool load(const QString& file);
  QString fileName() const { return m_file; }
  class QPlainTextEdit* editor() const { return m_edit; }
  void goToLine(int line, int column);

  void setFile(const QString& file) override { load(file); }
  bool canClose() override;
  bool isSaveAvailable() override;
  bool isSaveAsAvailable() override { return false; }
  bool isPrintAvailable() override { return false; }
  bool isCopyAvailable() override;
  bool isPasteAvailable() override { return true; }
  bool isCutAvailable() override;
  bool isUndoAvailable() override;
  bool isRedoAvailable() override;
  bool isDelAvailable() override;
  bool isSelectAllAvailable() override { return true; }
  bool isFindAvailable() override { return false; }
  bool isReplaceAvailable() override { return false; }
  bool isGoToAvailable() override { return false; }
  bool isReloadAvailable() override { return true; }
  bool isResetAvailable() override { return false; }
  bool isZoomAvailable() override { return false; }
  bool isFilterAvailable() override { return false; }
  void exportHTML(const QString&, const QString&, QDIProgressMonitor*, QDILogMonitor*) override {}
  void reloadContent() override { reload(); }

public slots:
  void save() override;
  void saveAs() override {}
  void print() override {}
  void copy() override;
  void paste() override;
  void cut() override;
  void undo() override;
  void redo() override;
  void del() override;
  void selectAll() override;
  void find(const QString&) override {}
  void replace() override {}
  void goTo() override {}
  void reload() override;
  void zoomIn() override {}
  void zoomOut() override {}
  void zoom(int) override {}
  void mnFilter() override {}
  void reset() override {}
  void exportDoc() override {}

protected:
  bool canReload() override { return true; }

private:
  class QPlainTextEdit* m_edit;
  QString m_file;
};

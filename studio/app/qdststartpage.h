// The start page: a document window whose browser generates its pages
// (welcome, get started, activities, what's new, examples, support,
// targets) and turns their links into studio actions.
#pragma once

#include "project/qdstudiowindow.h"

#include <QPointer>
#include <QTextBrowser>

class QComboBox;
class QDStMainWindow;
class QDStMWBrwToolBar;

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
  // The page of a page:// link: the first of the seven page names the link
  // contains; empty when it contains none.
  QString pageFor(const QString& link);

  using QTextBrowser::setSource;
public slots:
  // The location box's entry point: the same handler as a clicked link.
  void setSource(const QString& link) { QTextBrowser::setSource(QUrl(link)); }

protected:
  // The link handler of every page. Page and file links go through the
  // browser's history; the others become studio actions.
  void doSetSource(const QUrl& url, QTextDocument::ResourceType type) override;
  // Pages are generated anew on every visit, also by back, forward and reload.
  QVariant loadResource(int type, const QUrl& name) override;

private:
  QString frame(const QString& link, const QString& heading, const QString& body);
  QString m_lastLink;
};

class QDStStartPage : public QDStViewerWindow {
  Q_OBJECT
public:
  explicit QDStStartPage(QWidget* parent = nullptr, const char* name = "StartPage");
  QDStTextBrowser* browser() const { return m_browser; }
  bool isActive() const { return m_active; }

  void activated() override;
  void desactivated() override;

  void setFile(const QString&) override {}
  bool canClose() override { return true; }
  bool isReloadAvailable() override { return true; }
  bool isResetAvailable() override { return true; }
  void exportHTML(const QString&, const QString&, QDIProgressMonitor*, QDILogMonitor*) override {}
  void reloadContent() override { reload(); }

public slots:
  void find(const QString&) override {}
  void reload() override;
  void reset() override;

  // The page shown changed: its link enters the location box.
  void textChanged();
  // Back and Forward follow the history while the page is active; their
  // states are remembered for when it is active again.
  void setBackwardAvailable(bool available);
  void setForwardAvailable(bool available);

protected:
  bool canReload() override { return true; }

private:
  QDStMWBrwToolBar* browserBar() const;
  QDStTextBrowser* m_browser;
  QPointer<QComboBox> m_location;
  QPointer<QDStMainWindow> m_mainWindow;
  bool m_active = true;
  bool m_backwardAvailable = false;
  bool m_forwardAvailable = false;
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
  bool isCopyAvailable() override;
  bool isPasteAvailable() override { return true; }
  bool isCutAvailable() override;
  bool isUndoAvailable() override;
  bool isRedoAvailable() override;
  bool isDelAvailable() override;
  bool isSelectAllAvailable() override { return true; }
  bool isReloadAvailable() override { return true; }
  void exportHTML(const QString&, const QString&, QDIProgressMonitor*, QDILogMonitor*) override {}
  void reloadContent() override { reload(); }

public slots:
  void save() override;
  void copy() override;
  void paste() override;
  void cut() override;
  void undo() override;
  void redo() override;
  void del() override;
  void selectAll() override;
  void find(const QString&) override {}
  void reload() override;

protected:
  bool canReload() override { return true; }

private:
  class QPlainTextEdit* m_edit;
  QString m_file;
};

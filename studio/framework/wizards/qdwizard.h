// The studio's wizards: a stack of pages under a title row, with a button
// row (Help, Back, Next, Finish, Cancel) whose states each page keeps, and
// the base every wizard of the framework shares (Generate button, delayed
// wait dialog, directories of generated harnesses, free node names).
#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class QDStNode;
class QDStSettingsDialog;
#include "toolkit/qdmessagebox.h"

// A wizard dialog: pages shown one at a time, their titles above them and
// the buttons below; Finish accepts the dialog, Cancel rejects it.
class QDStackWizard : public QDialog {
  Q_OBJECT
public:
  explicit QDStackWizard(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                         Qt::WindowFlags flags = {});
  ~QDStackWizard() override;

  // Appends a page (the wizard becomes its parent).
  void addPage(QWidget* page, const QString& title);
  // Inserts a page at an index (appended when the index is out of range).
  void insertPage(QWidget* page, const QString& title, int index);
  // Takes a page out of the sequence; it stays a hidden child of the wizard.
  void removePage(QWidget* page);
  QString title(QWidget* page) const;
  void setTitle(QWidget* page, const QString& title);
  QFont titleFont() const;
  void setTitleFont(const QFont& font);

  QWidget* currentPage() const;
  QWidget* page(int index) const;
  int pageCount() const;
  int indexOf(QWidget* page) const;
  virtual void showPage(QWidget* page);

  void setBackEnabled(QWidget* page, bool on);
  void setNextEnabled(QWidget* page, bool on);
  void setFinishEnabled(QWidget* page, bool on);
  void setHelpEnabled(QWidget* page, bool on);
  bool isNextEnabled(QWidget* page) const;
  bool isFinishEnabled(QWidget* page) const;

  QPushButton* backButton() const { return m_back; }
  QPushButton* nextButton() const { return m_next; }
  QPushButton* finishButton() const { return m_finish; }
  QPushButton* cancelButton() const { return m_cancel; }
  QPushButton* helpButton() const { return m_help; }
  QLabel* titleLabel() const { return m_title; }
  // The layout of the button row, once laid out.
  QHBoxLayout* buttonRow() const { return m_buttonRow; }

  // Runs a modal dialog: through the installed runner (tests), rejected in
  // batch mode, else with exec().
  static int execDialog(QDialog* dialog);
  using DialogRunner = std::function<int(QDialog* dialog)>;
  // Installs a runner of modal dialogs (an empty one restores exec()); the previous one.
  static DialogRunner setDialogRunner(DialogRunner runner);

signals:
  void helpClicked();
  // A page was shown; its title.
  void selected(const QString& title);

public slots:
  virtual void back();
  virtual void next();
  virtual void help();

protected:
  // Lays out the standard row: Help, a stretch, then Back, Next and Finish
  // in a box of their own, then Cancel.
  virtual void layOutButtonRow(QHBoxLayout* row);
  virtual void layOutTitleRow(QHBoxLayout* row, const QString& title);
  // Builds the layout once, before the first show.
  void ensureLayout();
  void showEvent(QShowEvent* event) override;
  void updateButtons();

private:
  struct PageState {
    QPointer<QWidget> page;
    QString title;
    bool back = true, next = true, finish = false, help = true;
  };
  PageState* state(QWidget* page);
  const PageState* state(QWidget* page) const;

  QList<PageState> m_pages;
  QStackedWidget* m_stack;
  QLabel* m_title;
  QPushButton *m_back, *m_next, *m_finish, *m_cancel, *m_help;
  QHBoxLayout* m_buttonRow = nullptr;
  bool m_laidOut = false;
};

// The base of the framework's wizards.
class QDWizard : public QDStackWizard {
  Q_OBJECT
public:
  QDWizard(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false);
  ~QDWizard() override;

  QPushButton* generateButton() const { return m_generate; }
  // Prepares a wait dialog shown after one second unless closed before.
  void showWaitDialog(const QString& text = QString(), bool withMessages = false, bool cancelable = false);
  void closeWaitDialog();
  QDWaitDialog* waitDialog() const { return m_waitDialog; }
  bool isCanceled() const { return m_canceled; }

  // Creates a directory with its parents; status 0 created, 1 failed, 2 existed.
  static bool createDirectory(const QString& path, bool quiet, int* status = nullptr);
  // Removes a directory tree; symbolic links are removed, never followed.
  // Refuses an empty path and one ending in "." or "..".
  static bool purgeDirectory(const QString& path);
  // Whether a name can stand for a directory directly inside another: not
  // empty, not "." nor "..", no separator.
  static bool isDirectChildName(const QString& name);
  // <project directory>/test, or null for a null node.
  static QString intdirName(QDStNode* node);
  // <intdir>/<node name>, or null for a null node or a name that is no direct child.
  static QString outputDirName(QDStNode* node);
  // The first of base, base2, base3 ... that no node below the scope bears.
  static QString generateNodeName(const QString& base, QDStNode* scope);
  // The second list without any entry of the first.
  static QStringList remove(const QStringList& items, const QStringList& from);

  // The studio's name (caption of boxes) and icon.
  static QString studioName();
  static QIcon studioIcon();
  // Opens a help or start-page link through the studio, when there is one.
  static void openDocument(const QString& link);

  // createDirectory that remembers a directory it made, so that only such a
  // directory is purged later by purgeCreatedDirectory.
  bool createOwnedDirectory(const QString& path, bool quiet, int* status = nullptr);
  // Purges a directory this wizard created; a directory it found (the user
  // chose to reuse it) is left as it is. False only when a purge failed.
  bool purgeCreatedDirectory(const QString& path);
  bool createdDirectory(const QString& path) const;

  // Runs the configuration settings dialog (640 by 480) on a node; `prepare`
  // may connect to it first. The dialog's result.
  int settingsDialog(QDStNode* node, const std::function<void(QDStSettingsDialog*)>& prepare = {});

protected:
  void layOutButtonRow(QHBoxLayout* row) override;
  // Cancel, Back, Next, Finish and Help (not Generate).
  void setButtonsEnabled(bool on);
  virtual void finish() = 0;
  virtual void cancel() = 0;

protected slots:
  virtual void generate() {}
  void accept() override;
  void reject() override;
  void help() override = 0;
  void processCanceled();

private slots:
  void timeToWait();

private:
  QPushButton* m_generate;
  QPointer<QDWaitDialog> m_waitDialog;
  QTimer m_waitTimer;
  bool m_canceled = false;
  QSet<QString> m_createdDirectories;
};

// The output console (a read-only text that is also a message sink, whose
// chosen lines the studio analyses to open files), the search dialog shared
// by consoles and viewers, and the base of the studio's document widgets.
#pragma once

#include "toolkit/qdlogmonitor.h"

#include <QDialog>
#include <QRegExp>
#include <QRegularExpression>
#include <QTextEdit>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QPushButton;

// The base of the studio's embedded document widgets: the edit and file
// actions the studio's menus send to the active one.
class QDStudioWidget : public QWidget {
  Q_OBJECT
public:
  explicit QDStudioWidget(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
  virtual bool isSaveEnabled() = 0;
  virtual bool isSaveAsEnabled() = 0;
  virtual bool isPrintEnabled() = 0;
  virtual bool isCopyEnabled() = 0;
  virtual bool isPasteEnabled() = 0;
  virtual bool isCutEnabled() = 0;
  virtual bool isUndoEnabled() = 0;
  virtual bool isRedoEnabled() = 0;
  virtual bool isDelEnabled() = 0;
  virtual bool isSelectAllEnabled() = 0;
  virtual bool isFindEnabled() = 0;
  virtual bool isReplaceEnabled() = 0;
  virtual bool isGoToEnabled() = 0;
  virtual bool isReloadEnabled() = 0;
  virtual bool isResetEnabled() = 0;
  virtual bool isExportDocEnabled() = 0;
  // Expands the studio's macros in a text; unchanged here.
  virtual QString macro(const QString& text) { return text; }

public slots:
  virtual void save() = 0;
  virtual void saveAs() = 0;
  virtual void print() = 0;
  virtual void copy() = 0;
  virtual void paste() = 0;
  virtual void cut() = 0;
  virtual void undo() = 0;
  virtual void redo() = 0;
  virtual void del() = 0;
  virtual void selectAll() = 0;
  void find() { find(QString()); }
  virtual void find(const QString& text) = 0;
  virtual void replace() = 0;
  virtual void goTo() = 0;
  virtual void reload() = 0;
  virtual void reset() = 0;
  virtual void exportDoc() = 0;

signals:
  // The availability of the actions changed.
  void stateChanged();
};

// The search dialog of consoles and viewers: it emits the search request;
// the texts searched for are kept in the user's settings.
class QDViewerFindDialog : public QDialog {
  Q_OBJECT
public:
  explicit QDViewerFindDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false);
  // The pattern, its case sensitivity, wildcard unless "Use Regular Expression".
  QRegExp regExp() const;
  void setRegExp(const QRegExp& expression);
  static QStringList getFindList();
  static void setFindList(const QStringList& list);
  // The search as a QRegularExpression (wildcards and fixed strings converted).
  static QRegularExpression searchExpression(const QRegExp& expression);
  QCheckBox* matchCase() const { return m_case; }
  QCheckBox* useRegExp() const { return m_regExp; }
  QCheckBox* useWordOnly() const { return m_word; }
  QCheckBox* searchBackward() const { return m_backward; }
  QComboBox* findBox() const { return m_find; }

signals:
  void search(const QRegExp& expression);
  void search(const QString& text, bool caseSensitive, bool wordOnly, bool backward);

protected slots:
  void nextSearch();
  // Close: keeps the history, then closes.
  void accept() override;

private:
  QComboBox* m_find;
  QPushButton* m_next;
  QCheckBox *m_case, *m_regExp, *m_word, *m_backward;
};

// The read-only console of build and run output, at most 5000 lines.
class QDStOutputWidget : public QTextEdit, public QDILogMonitor {
  Q_OBJECT
public:
  explicit QDStOutputWidget(QWidget* parent = nullptr, const char* name = nullptr, bool unused = false);
  void log(const QString& text) override { append(text); }
  void error(const QString& text) override;
  int errorCount() const override { return m_errorCount; }
  void resetError() override { m_errorCount = 0; }
  void Append(const QString& text) { append(text); }
  void Appendnl(const QString& text) { append(text); }
  void insertLine(const QString& text) { append(text); }
  // The text of a line that asks for nothing: "(no action!!)".
  QString noAction() const;
  // The number of lines held.
  int lineCount() const;

signals:
  void selectedLine(const QString& text);
  void consoleTextChanged(QDStOutputWidget* console);

public slots:
  // Appends the text (without one trailing newline) as a new line.
  void append(const QString& text);
  void clear();
  void find(const QString& key);
  void find() { find(QString()); }
  void selectLine();
  void selectAll();
  void selectionMade();
  void editSelection();
  void mouseDoubleClick(int paragraph, int position);

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private slots:
  void textEnter() { emit consoleTextChanged(this); }
  void findDialogSearch(const QString& text, bool caseSensitive, bool wordOnly, bool backward);

private:
  int m_errorCount = 0;
};

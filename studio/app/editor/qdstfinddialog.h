// The editor's find, replace and go-to dialog: one modeless dialog at a
// time, acting on the studio's active editor view.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QRegExp>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// A place in a text view: paragraph and index, both from 0.
struct FindPosition {
  int paragraph = 0;
  int index = 0;
};

// The state of successive searches.
struct FindState {
  bool wholeFileRun = false;
  bool selectionRun = false;
  bool forwardRun = false;
  bool backwardRun = false;
  FindPosition start;
  bool hasEnd = false;
  FindPosition end;
  QPlainTextEdit* view = nullptr;
  void clearRuns() { wholeFileRun = selectionRun = forwardRun = backwardRun = false; }
};

class FindDialog : public QDialog {
  Q_OBJECT
public:
  static void showFind(const QString& text, QWidget* parent);
  static void showReplace(const QString& text, QWidget* parent);
  static void showGoTo(QWidget* parent);
  // Searches the text again (or anew) without showing the dialog.
  static void findNext(const QString& text);
  // The open dialog, or null.
  static FindDialog* current();
  void reloadHistory();

  // Searches `view`; a match is selected.
  static bool findPlain(QPlainTextEdit* view, const QString& text, bool forward, FindPosition start,
                        const FindPosition* end, bool caseSensitive);
  static bool findRegExp(QPlainTextEdit* view, QRegExp expression, bool forward, FindPosition start,
                         const FindPosition* end);
  // Replaces the selection (which must equal the search text with the case flag on).
  static bool replaceSelection(QPlainTextEdit* view, const QString& search, const QString& replacement,
                               bool caseSensitive);

  FindState& state() { return m_state; }

public slots:
  void slot_find();
  void slot_findr();
  void slot_replace();
  void slot_replaceAll();
  void slot_goTo();
  void accept() override;

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  explicit FindDialog(QWidget* parent);
  static FindDialog* dialog(QWidget* parent);
  QWidget* buildSearchTab(bool replaceTab);
  // Runs one search of a tab: 1 found, 0 not found, -1 nothing searched.
  int search(bool replaceTab, bool& backward);
  void restart(QPlainTextEdit* view, bool backward);

  QTabWidget* m_tabs;
  QComboBox *m_find, *m_findR, *m_replaceBy, *m_range, *m_rangeR, *m_line, *m_column;
  QCheckBox *m_case, *m_regExp, *m_word, *m_wildcard;
  QCheckBox *m_caseR, *m_regExpR, *m_wordR, *m_wildcardR;
  QPushButton *m_findButton, *m_findRButton, *m_goButton;
  FindState m_state;
};

// The dialogs and small windows of the port editor: new-port language,
// about, the scripts' error dialog, splash, wait dialog, the free-text
// editor with its find dialog, and the dialog implementation of the
// user-interface seam.
#pragma once

#include "porteditui.h"
#include "tdpversion.h"

#include <QDialog>
#include <QFrame>
#include <QRegularExpression>
#include <QTextEdit>

class QButtonGroup;
class QCheckBox;
class QComboBox;


// The language of a new port; `templateFile` after acceptance.
class QDNewTdpDlg : public QDialog {
  Q_OBJECT
public:
  explicit QDNewTdpDlg(QWidget* parent = nullptr, const char* name = nullptr);
  QString templateFile() const { return m_template; }
  QButtonGroup* languages() const { return m_group; }
  void accept() override;

private:
  QButtonGroup* m_group;
  QString m_template;
};

class QDTdpAboutDialog : public QDialog {
  Q_OBJECT
public:
  explicit QDTdpAboutDialog(const QString& programPath, QWidget* parent = nullptr);
};

// Shows a port script's error text; it also goes to the warning output.
class QDTdpErrorDialog : public QDialog {
  Q_OBJECT
public:
  explicit QDTdpErrorDialog(const QString& text);
};

class QDTdpSplashWindow : public QFrame {
  Q_OBJECT
public:
  explicit QDTdpSplashWindow(const QString& programPath);
};

// A modeless message shown while something runs, with an optional Cancel.
class QDTdpWaitDlg : public QDialog {
  Q_OBJECT
public:
  QDTdpWaitDlg(const QString& message, const QString& caption, bool withCancel, QWidget* parent = nullptr,
               const char* name = nullptr);
signals:
  void canceled();
};

// A search expression: pattern, case sensitivity, whole-word ("wildcard") flag.
struct QDFindExpr {
  QString pattern;
  bool caseSensitive = false;
  bool wildcard = false;
};

class QDtdpFindDialog : public QDialog {
  Q_OBJECT
public:
  QDtdpFindDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false);
  QDFindExpr expression() const;
  QComboBox* combo() const { return m_combo; }
signals:
  void search(const QDFindExpr& expression);

private:
  QComboBox* m_combo;
  QCheckBox* m_case;
  QCheckBox* m_wildcard;
};

// The text area of the free-text and function editors: find, find next and
// go to line (lines numbered from the line offset + 1).
class QDTdpTextEdit : public QTextEdit {
  Q_OBJECT
public:
  QDTdpTextEdit(QWidget* parent, int lineOffset, const char* name = nullptr);
  int lineOffset() const { return m_lineOffset; }
  // Moves the cursor to a line as the user numbers it; false when out of range.
  bool gotoLine(int line);
  // The accepted range of gotoLine.
  int firstLine() const { return m_lineOffset + 1; }
  int lastLine() const { return m_lineOffset + document()->blockCount(); }

public slots:
  void findDialog();
  void findDialogSearch();
  void findInText(const QDFindExpr& expression);
  void gotoDialog();

protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  int m_lineOffset;
  QDtdpFindDialog* m_find = nullptr;
};

// The dialog answers of the running editor.
class QDPortEditWidgetUi : public QDPortEditUi {
public:
  int message(Kind kind, const QString& title, const QString& text, const QStringList& buttons, int defaultButton,
              int escape) override;
  QString openFileName(const QString& caption, const QString& directory, const QString& filter) override;
  QString saveFileName(const QString& caption, const QString& start, const QString& filter) override;
  QString existingDirectory(const QString& caption, const QString& start) override;
  QString newPortTemplate() override;
  bool askText(const QString& caption, const QString& label, QString& answer) override;
  void errorDialog(const QString& text) override;
  void openUrl(const QString& url) override;
};

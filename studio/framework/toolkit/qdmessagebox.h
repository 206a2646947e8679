// Message boxes that print one line instead of blocking in batch mode, the
// message-box sink, the wait dialog and the progress dialog.
#pragma once

#include "toolkit/qdlogmonitor.h"
#include "toolkit/qdprogressmonitor.h"

#include <QDialog>
#include <QProgressDialog>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;
class QTextEdit;

// Message boxes: modal when interactive; otherwise one line "Kind:text" on
// standard error and the answer 1, without showing anything.
class QDMessageBox {
public:
  static int critical(QWidget* parent, bool interactive, const QString& caption, const QString& text,
                      int button0 = 0, int button1 = 0, int button2 = 0);
  static int information(QWidget* parent, bool interactive, const QString& caption, const QString& text,
                         int button0 = 0, int button1 = 0, int button2 = 0);
  static int question(QWidget* parent, bool interactive, const QString& caption, const QString& text,
                      int button0 = 0, int button1 = 0, int button2 = 0);
  static int warning(QWidget* parent, bool interactive, const QString& caption, const QString& text,
                     int button0 = 0, int button1 = 0, int button2 = 0);
  // Writes the batch line of a kind: 1 "Info", 2 "Warning", 3 "Error", 4 "(?)", else empty.
  static void batchLine(int kind, const QString& text);

  // Answers the boxes in place of the user (tests, scripted runs): given the
  // kind (1 information, 2 warning, 3 critical, 4 question), the caption, the
  // text and the buttons as passed, the button chosen; no box is shown.
  using Answerer = std::function<int(int kind, const QString& caption, const QString& text, int b0, int b1, int b2)>;
  // Installs an answerer (an empty one gives the user back the boxes); the previous one.
  static Answerer setAnswerer(Answerer answerer);
  static bool hasAnswerer();
};

// A sink that shows each message in a modal box (errors in a critical one).
class QDLogMessageBox : public QDILogMonitor {
public:
  QDLogMessageBox(const QString& title, QWidget* parent);
  void setTitle(const QString& title) { m_title = title; }
  QString title() const { return m_title; }
  void log(const QString& text) override;
  void error(const QString& text) override;
  int errorCount() const override { return m_errorCount; }
  void resetError() override { m_errorCount = 0; }

private:
  QString m_title;
  QWidget* m_parent;
  int m_errorCount = 0;
};

// A small dialog with a line of text and, when cancellable, a Cancel button
// (and optionally an area collecting messages).
class QDWaitDialog : public QDialog {
  Q_OBJECT
public:
  QDWaitDialog(const QString& text, const QString& caption, bool cancellable, bool withMessages,
               QWidget* parent = nullptr, const char* name = nullptr, bool modal = false);
  void setText(const QString& text);
  // Appends a paragraph to the message area, when there is one.
  void appendMessage(const QString& text);
  QPushButton* cancelButton() const { return m_cancel; }
  QTextEdit* messageArea() const { return m_messages; }

signals:
  // The Cancel button was clicked (the dialog stays open).
  void canceled();

private:
  QLabel* m_label;
  QTextEdit* m_messages = nullptr;
  QPushButton* m_cancel = nullptr;
};

// Qt's progress dialog as a progress monitor.
class QDProgressDialog : public QProgressDialog, public QDIProgressMonitor {
  Q_OBJECT
public:
  explicit QDProgressDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false);
  QDProgressDialog(const QString& label, const QString& cancelText, int totalSteps, QWidget* parent = nullptr,
                   const char* name = nullptr, bool modal = false);
  void cancel() override { QProgressDialog::cancel(); }
  void setProgress(int progress, int totalSteps) override;
  void setProgress(int progress) override { QProgressDialog::setValue(progress); }
  bool wasCanceled() const override { return QProgressDialog::wasCanceled(); }
  int totalSteps() const override { return maximum(); }
  int progress() const override { return value(); }
};

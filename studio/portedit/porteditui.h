// What the port editor asks of its user: message boxes, file and directory
// choices, the new-port language, the scripts' error dialog and web pages.
// The widget library installs dialogs; tests install a recorder.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

class QDPortEditUi {
public:
  enum Kind { Information, Warning, Critical };
  virtual ~QDPortEditUi() = default;
  // Shows a box with the buttons (none: one "OK"); returns the index of the
  // button pressed, `escape` when the box was closed otherwise.
  virtual int message(Kind kind, const QString& title, const QString& text, const QStringList& buttons = {},
                      int defaultButton = 0, int escape = -1) = 0;
  virtual QString openFileName(const QString& caption, const QString& directory, const QString& filter) = 0;
  virtual QString saveFileName(const QString& caption, const QString& start, const QString& filter) = 0;
  virtual QString existingDirectory(const QString& caption, const QString& start) = 0;
  // The template file of the language chosen for a new port; empty when cancelled.
  virtual QString newPortTemplate() = 0;
  // A text asked for with a caption and a label; false when cancelled.
  virtual bool askText(const QString& caption, const QString& label, QString& answer) = 0;
  // The error dialog of the port scripts.
  virtual void errorDialog(const QString& text) = 0;
  virtual void openUrl(const QString& url) = 0;

  // The interface in use (a headless one until another is installed).
  static QDPortEditUi* instance();
  // Installs an interface (not owned); null brings back the headless one.
  static void install(QDPortEditUi* ui);
};

// Answers with defaults, chooses nothing and writes messages to standard error.
class QDPortEditHeadlessUi : public QDPortEditUi {
public:
  int message(Kind kind, const QString& title, const QString& text, const QStringList& buttons, int defaultButton,
              int escape) override;
  QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
  QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
  QString existingDirectory(const QString&, const QString&) override { return {}; }
  QString newPortTemplate() override { return {}; }
  bool askText(const QString&, const QString&, QString&) override { return false; }
  void errorDialog(const QString& text) override;
  void openUrl(const QString&) override {}
};

// Editor actions a syntax file declares: insert a fixed text, comment and
// uncomment lines or blocks. They work on the studio's active editor view.
#pragma once

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QStringList>

class QPlainTextEdit;

// The base of the editor actions: icon, name and where it is offered
// (1 toolbar, 2 Editor menu, 4 the view's context menu).
class QDstEditorAction : public QActionGroup {
  Q_OBJECT
public:
  explicit QDstEditorAction(QObject* parent);
  virtual void setPixmap(const QIcon& icon) { m_icon = icon; }
  virtual void setText(const QString& text) { m_text = text; }
  virtual void setAddin(int addin) { m_addin = addin; }
  virtual QIcon pixmap() const { return m_icon; }
  virtual QString text() const { return m_text; }
  virtual int addin() const { return m_addin; }

public slots:
  virtual void apply() {}
  void viewCopyChanged(bool) {}
  void viewCursorMoved(int, int) {}

protected:
  QIcon m_icon;
  QString m_text;
  int m_addin = 1;
};

// Inserts a fixed text at the start, the cursor, the end, or a given place.
class QDstActionAddText : public QDstEditorAction {
  Q_OBJECT
public:
  enum Position { Begin = 0, Current = 1, End = 2, Other = 3 };
  explicit QDstActionAddText(QObject* parent);
  void setPixmap(const QIcon& icon) override;
  void setText(const QString& text) override;
  QAction* action() const { return m_action; }
  int position = Other;
  int line = -1;
  int column = -1;
  QString insertText;
  // Inserts into a given view.
  void applyTo(QPlainTextEdit* view);

public slots:
  void apply() override;

private:
  QAction* m_action;
};

// Comments (and uncomments) the selected block or lines with the language's markers.
class QDstActionComment : public QDstEditorAction {
  Q_OBJECT
public:
  enum Mode { None = 0, SelectedBlock = 1, Line = 2 };
  explicit QDstActionComment(QObject* parent);
  void setPixmap(const QIcon& icon) override;
  void setText(const QString& text) override;
  void setUncommentPixmap(const QIcon& icon);
  void setUncommentText(const QString& text);
  void setMode(int mode);
  int mode() const { return m_mode; }
  QAction* commentAction() const { return m_comment; }
  QAction* uncommentAction() const { return m_uncomment; }
  QString beginText;
  QString endText;
  QStringList strings;
  void commentIn(QPlainTextEdit* view);
  void uncommentIn(QPlainTextEdit* view);

public slots:
  void applyComment();
  void applyUncomment();

private:
  QAction* m_comment;
  QAction* m_uncomment;
  QIcon m_uncommentIcon;
  int m_mode = None;
};

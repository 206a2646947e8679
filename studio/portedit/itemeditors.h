// The item editors of the port editor: the base with its modified flag, the
// documentation browser, the comment, settings-table, function and
// free-text editors, and the macro and choice editors with their pieces.
// Every editor writes each change into the description's DOM at once.
#pragma once

#include "dialogs.h"

#include <QCheckBox>
#include <QDomElement>
#include <QHash>
#include <QLineEdit>
#include <QTextBrowser>
#include <QTextEdit>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

// The raised box frame the editors put their content in, with its layout.
QFrame* tdpFramedBox(QVBoxLayout*& inner, int margin, int spacing = -1);

// The documentation page beside the tree; editors scroll it to anchors.
class QDTdpDocBrowser : public QTextBrowser {
  Q_OBJECT
public:
  explicit QDTdpDocBrowser(QWidget* parent = nullptr, const char* name = nullptr);
  // Scrolls to an anchor, remembered for tests and the status line.
  void showAnchor(const QString& anchor);
  QString lastAnchor() const { return m_anchor; }

public slots:
  void findInDocStart(const QString& text);
  void findInDoc(const QDFindExpr& expression);
  void findDialogSearch();

signals:
  void statusMsg(const QString& text, int milliseconds);

protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  QString m_search;
  QString m_anchor;
};

// The base of the item editors.
class QDTdpViewer : public QWidget {
  Q_OBJECT
public:
  using QWidget::QWidget;
  bool isModified() const { return m_modified; }
  void setModified(bool modified) { m_modified = modified; }
  // Scrolls the browser to what the editor shows (and resets its comment pane).
  virtual void showDocumentation() = 0;

protected:
  bool m_modified = false;
};

// The comment pane: a title and a text edit whose changes call a saver.
class QDCommentPane {
public:
  void build(QVBoxLayout* layout, const QString& title, const QString& text, int maximumHeight);
  // Replaces the shown comment without writing it back.
  void show(const QString& title, const QString& text);
  QLabel* title = nullptr;
  QTextEdit* edit = nullptr;
  bool quiet = false;
};

class QDCommentViewer : public QDTdpViewer {
  Q_OBJECT
public:
  QDCommentViewer(QDomElement element, QWidget* parent, QDTdpDocBrowser* browser);
  void showDocumentation() override;
  QTextEdit* commentEdit() const { return m_pane.edit; }
  QString title() const;
public slots:
  void saveComment();

private:
  QDomElement m_element;
  QDTdpDocBrowser* m_browser;
  QDCommentPane m_pane;
};

// The settings of one language: a table of keys and values.
class QDIsViewer : public QDTdpViewer {
  Q_OBJECT
public:
  QDIsViewer(QDomElement element, QWidget* parent, QDTdpDocBrowser* browser);
  void showDocumentation() override;
  QTreeWidget* table() const { return m_table; }
  QTextEdit* commentEdit() const { return m_pane.edit; }
  QString title() const;
  QPushButton* removeButton() const { return m_remove; }
  // Sets the text of a cell as an accepted in-place edit does.
  void renameCell(QTreeWidgetItem* row, int column, const QString& text);
  // Accepts an open in-place edit of the table.
  void closeRename();

public slots:
  void updateItem(QTreeWidgetItem* row);
  void saveComment();
  void startEdit(QTreeWidgetItem* row);
  void addRow();
  void removeRow();
  void moveRowUp();
  void moveRowDown();

private:
  QTreeWidgetItem* makeRow(const QDomElement& element);
  void cellChanged(QTreeWidgetItem* row, int column);
  void setButtons(bool on);
  void moveRow(int step);
  QDomElement m_element, m_current;
  QHash<QTreeWidgetItem*, QDomElement> m_rows;  // the element of each row
  QDTdpDocBrowser* m_browser;
  QTreeWidget* m_table;
  QPushButton *m_add, *m_remove, *m_up, *m_down;
  QDCommentPane m_pane;
  bool m_currentFixed = false;
  bool m_filling = false;
};

// The base of the editors of a text body: the body, the comment pane below.
class QDBodyViewer : public QDTdpViewer {
  Q_OBJECT
public:
  void showDocumentation() override;
  QDTdpTextEdit* body() const { return m_body; }
  QTextEdit* commentEdit() const { return m_pane.edit; }
public slots:
  void saveComment();

protected:
  QDBodyViewer(QDomElement element, QWidget* parent, QDTdpDocBrowser* browser);
  QDomElement m_element;
  QDTdpDocBrowser* m_browser;
  QDTdpTextEdit* m_body = nullptr;
  QDCommentPane m_pane;
};

// A build step or library function: prototype, body and tail.
class QDFctViewer : public QDBodyViewer {
  Q_OBJECT
public:
  QDFctViewer(QDomElement element, QWidget* parent, QDTdpDocBrowser* browser);
public slots:
  void saveText();

private:
  QDomElement bodyElement() const;
};

// A free text, an added text file or a parser setting.
class QDFreeText : public QDBodyViewer {
  Q_OBJECT
public:
  QDFreeText(QDomElement element, QWidget* parent, QDTdpDocBrowser* browser);
public slots:
  void saveText();
};

// Widgets that signal when they are given the keyboard focus.
class QDCheckBox : public QCheckBox {
  Q_OBJECT
public:
  QDCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {}
signals:
  void checkBoxPressed();

protected:
  void focusInEvent(QFocusEvent* event) override;
};

class QDLineEdit : public QLineEdit {
  Q_OBJECT
public:
  using QLineEdit::QLineEdit;
signals:
  void linePressed();

protected:
  void focusInEvent(QFocusEvent* event) override;
};

class QDTextEdit : public QDTdpTextEdit {
  Q_OBJECT
public:
  explicit QDTextEdit(QWidget* parent) : QDTdpTextEdit(parent, 0) {}
signals:
  void isPressed();

protected:
  void focusInEvent(QFocusEvent* event) override;
};

// A named text.
class QDTextMacro : public QWidget {
  Q_OBJECT
public:
  QDTextMacro(QWidget* parent, QDomElement element);
  QDLineEdit* line() const { return m_line; }
public slots:
  void linePressEvent();
  void saveText(const QString& text);
signals:
  void isPressed(QDomElement& element);
  void itemModified();

protected:
  void mousePressEvent(QMouseEvent* event) override;

private:
  QDomElement m_element;
  QDLineEdit* m_line;
};

// An on/off switch.
class QDBinaryMacro : public QWidget {
  Q_OBJECT
public:
  QDBinaryMacro(QWidget* parent, QDomElement element);
  QDCheckBox* box() const { return m_box; }
public slots:
  void saveButtonState(bool on);
  void checkBoxPressEvent();
signals:
  void isPressed(QDomElement& element);
  void itemModified();

private:
  QDomElement m_element;
  QDCheckBox* m_box;
};

// An optional text: defined or not, and its value.
class QDOptionnalMacro : public QWidget {
  Q_OBJECT
public:
  QDOptionnalMacro(QWidget* parent, QDomElement element);
  QDCheckBox* box() const { return m_box; }
  QDLineEdit* line() const { return m_line; }
public slots:
  void linePressEvent();
  void checkBoxPressEvent();
  void saveButtonState(bool on);
  void saveText(const QString& text);
signals:
  void isPressed(QDomElement& element);
  void itemModified();

private:
  QDomElement m_element;
  QDCheckBox* m_box;
  QDLineEdit* m_line;
};

// The macro editor of a macro element, or null for other tags (`onPage`
// limits the kinds to those a tab page shows).
QWidget* makeMacroEditor(QWidget* parent, const QDomElement& macro, bool onPage);

// A list of macros.
class QDItemViewer : public QDTdpViewer {
  Q_OBJECT
public:
  QDItemViewer(QDomElement element, QWidget* parent, QDTdpDocBrowser* browser);
  void showDocumentation() override;
  QList<QWidget*> macros() const { return m_macros; }
  QTextEdit* commentEdit() const { return m_pane.edit; }
  QString title() const;
public slots:
  void updateComment(QDomElement& element);
  void itemHasChanged();
  void saveComment();

private:
  QDomElement m_element, m_current;
  QDTdpDocBrowser* m_browser;
  QList<QWidget*> m_macros;
  QDCommentPane m_pane;
};

// A tab page holding a function body.
class QDFctOnglet : public QWidget {
  Q_OBJECT
public:
  QDFctOnglet(QDomElement element, QWidget* parent);
  QDTextEdit* body() const { return m_body; }
  QDomElement element() const { return m_element; }
public slots:
  void saveText();
  void textEditPressed();
signals:
  void itemPressed(QDomElement& element);
  void ongletModified();

protected:
  void mousePressEvent(QMouseEvent* event) override;

private:
  QDomElement m_element;
  QDTextEdit* m_body;
};

// A tab page holding macros.
class QDItemOnglet : public QWidget {
  Q_OBJECT
public:
  QDItemOnglet(QDomElement element, QWidget* parent);
  QList<QWidget*> macros() const { return m_macros; }
public slots:
  void myPressed(QDomElement& element);
  void itemHasChanged();
signals:
  void itemPressed(QDomElement& element);
  void ongletModified();

private:
  QDomElement m_element;
  QList<QWidget*> m_macros;
};

// A choice among alternatives, with tab pages enabled by some of them.
class QDChoiceViewer : public QDTdpViewer {
  Q_OBJECT
public:
  QDChoiceViewer(QDomElement element, QWidget* parent, QDTdpDocBrowser* browser);
  void showDocumentation() override;
  QComboBox* combo() const { return m_combo; }
  QTabWidget* tabs() const { return m_tabs; }
  QTextEdit* commentEdit() const { return m_pane.edit; }
  QString title() const;
  // True when alternative i enables the pages.
  bool isSensitive(int i) const;
public slots:
  void ongletHasChanged();
  void enableTab(int index);
  void updateComment(int page);
  void updateItemComment(QDomElement& element);
  void saveComment();

private:
  QDomElement m_element, m_current, m_choice;
  QDTdpDocBrowser* m_browser;
  QComboBox* m_combo;
  QTabWidget* m_tabs;
  QDCommentPane m_pane;
  QString m_title;
};

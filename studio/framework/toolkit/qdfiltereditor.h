// The dialogs of filters: the editor of one filter (its name, wildcard or
// regular-expression mode, and a tab per expression group with a growing
// list of rows) and the manager dialog (the list of a viewer's filters with
// New, Edit, Remove, Import and Export of ".xfl" files).
#pragma once

#include "toolkit/qdfilter.h"

#include <QDialog>
#include <QList>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidgetItem>
#include <functional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QToolButton;
class QTreeWidget;

// The base of filter editors that the manager dialog knows.
class QDFilterEditorAbstract : public QDialog {
  Q_OBJECT
public:
  explicit QDFilterEditorAbstract(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true);
  // Shows a filter.
  virtual void fromFilter(QDFilter*) {}
  // Copies what is shown into a filter.
  virtual void updateFilter(QDFilter*) {}
};

// A base for a viewer's own group widget (the frame's editor uses QDFEExprGroupWidget).
class QDFilterExprGroupWidgetAbstract : public QWidget {
  Q_OBJECT
public:
  explicit QDFilterExprGroupWidgetAbstract(QWidget* parent = nullptr, const char* name = nullptr);
  virtual void fromGroup(QDFilterExprGroup*) {}
  virtual void updateGroup(QDFilterExprGroup*) {}
};

// One expression row: type, text (with a history) and case button.
class QDFEExpr : public QObject {
  Q_OBJECT
public:
  QDFEExpr(QComboBox* type, QComboBox* text, QToolButton* caseButton);
  ~QDFEExpr() override;
  QComboBox* typeBox() const { return m_type; }
  QComboBox* textBox() const { return m_text; }
  QToolButton* caseButton() const { return m_case; }
  bool caseSensitive() const { return m_caseSensitive; }
  void setCaseSensitive(bool on);

public slots:
  void tbCaseSensitiveClicked() { setCaseSensitive(!m_caseSensitive); }

private:
  QComboBox* m_type;
  QComboBox* m_text;
  QToolButton* m_case;
  bool m_caseSensitive = true;
};

// The tab of one expression group.
class QDFEExprGroupWidget : public QWidget {
  Q_OBJECT
public:
  QDFEExprGroupWidget(QWidget* parent, QDFilterExprGroup* group);
  ~QDFEExprGroupWidget() override;
  // Shows a group of the same kind.
  virtual void fromObject(QDFilterExprGroup* group);
  // Copies the rows into a group (expressions made with its createExpr).
  virtual void updateObject(QDFilterExprGroup* group);
  // True without an "Activated" box or when it is checked.
  bool enabled() const;
  QDFilterExprGroup* group() const { return m_group; }
  const QList<QDFEExpr*>& rows() const { return m_rows; }
  QCheckBox* activatedBox() const { return m_activated; }
  QCheckBox* invertBox() const { return m_invert; }
  QRadioButton* matchAllButton() const { return m_all; }
  QRadioButton* matchAnyButton() const { return m_any; }
  QPushButton* moreButton() const { return m_more; }
  QPushButton* fewerButton() const { return m_fewer; }

signals:
  void enabledChanged(bool on);

private slots:
  void cbEnabledToggled(bool);
  void pbMore();
  void pbFew();
  void cbTypeActivated(QDFEExpr* row);

private:
  QDFEExpr* addQDFEExpr();
  int indexFromType(uint type);
  void insertText(QComboBox* box, const QString& text);
  void updateFewer();

  QCheckBox* m_activated = nullptr;
  QCheckBox* m_invert;
  QRadioButton* m_all;
  QRadioButton* m_any;
  QPushButton* m_more;
  QPushButton* m_fewer;
  QScrollArea* m_scroll;
  QWidget* m_grid;
  QGridLayout* m_gridLayout;
  QList<QDFEExpr*> m_rows;
  QDFilterExprGroup* m_group;
};

// A tab bar that draws the label of an activated group in bold.
class QDFETabBar : public QTabBar {
  Q_OBJECT
public:
  explicit QDFETabBar(QWidget* parent = nullptr) : QTabBar(parent) {}

protected:
  void paintEvent(QPaintEvent* event) override;
};

class QDFETabWidget : public QTabWidget {
  Q_OBJECT
public:
  explicit QDFETabWidget(QWidget* parent = nullptr);
public slots:
  void updateBar() { tabBar()->update(); }
};

// The editor of one filter.
class QDFilterEditor : public QDFilterEditorAbstract {
  Q_OBJECT
public:
  explicit QDFilterEditor(QWidget* parent = nullptr, const char* name = nullptr);
  void fromFilter(QDFilter* filter) override;
  void updateFilter(QDFilter* filter) override;
  QLineEdit* nameEdit() const { return m_name; }
  QRadioButton* wildcardButton() const { return m_wildcard; }
  QRadioButton* regExpButton() const { return m_regExp; }
  QPushButton* okButton() const { return m_ok; }
  const QList<QDFEExprGroupWidget*>& groupWidgets() const { return m_groupWidgets; }
  QDFETabWidget* tabs() const { return m_tabs; }

protected slots:
  virtual void pbHelp() {}

protected:
  virtual void addGroupWidget(QDFEExprGroupWidget* widget);

private slots:
  void leNameChanged(const QString& text);

private:
  QLineEdit* m_name;
  QRadioButton* m_wildcard;
  QRadioButton* m_regExp;
  QDFETabWidget* m_tabs;
  QList<QDFEExprGroupWidget*> m_groupWidgets;
  QPushButton *m_ok, *m_cancel, *m_help;
};

// A row of the manager dialog: a filter with its check mark (its enabled flag).
class QDFilterRow : public QTreeWidgetItem {
public:
  QDFilterRow(QTreeWidget* view, QDFilter* filter);
  QDFilter* filter() const { return m_filter; }
  void setData(int column, int role, const QVariant& value) override;

private:
  QDFilter* m_filter;
};

// The manager dialog of a viewer's filters.
class QDFiltersMgrEditor : public QDialog {
  Q_OBJECT
public:
  QDFiltersMgrEditor(QDFiltersMgr* manager, QWidget* parent = nullptr, const char* name = nullptr);
  bool modified() const { return m_modified; }
  void setModified(bool on) { m_modified = on; }
  // Adds a row; with `select` it is selected, current and visible.
  void addFilter(QDFilter* filter, bool select);
  void updateEnabled(QDFilter* filter);
  QDFilter* fromName(const QString& name) const { return m_manager->fromName(name); }
  QDFilter* filterAt(uint index) const;
  // Shows the dialog's help through the installed help handler.
  virtual void help();
  // The filter editor of New and Edit; none here, so a viewer overrides it.
  virtual QDFilterEditorAbstract* createEditor(QWidget* parent, const char* name);

  // Writes the filters as a filter file, replacing it whole; their modified
  // flags are cleared only once the file is written. False with a message.
  bool exportFilters(const QList<QDFilter*>& filters, const QString& fileName, QString* message);
  // Reads a filter file through the manager's xmlLoad and shows its list.
  bool importFilters(const QString& fileName, QString* message);
  // The filters of the selected rows, in row order.
  QList<QDFilter*> selectedFilters() const;
  QTreeWidget* listView() const { return m_view; }
  QPushButton* editButton() const { return m_edit; }
  QPushButton* removeButton() const { return m_remove; }
  QPushButton* exportButton() const { return m_export; }
  QPushButton* newButton() const { return m_new; }

  // What Help shows: the studio installs a handler of help references.
  static void setHelpHandler(std::function<void(const QString& reference)> handler);

public slots:
  void clickedNew();
  void clickedEdit();
  void clickedRemove();
  void clickedImport();
  void clickedExport();

private slots:
  void clickedHelp() { help(); }
  void updateEnable();

private:
  void refill();

  QDFiltersMgr* m_manager;
  QTreeWidget* m_view;
  QPushButton *m_ok, *m_help, *m_edit, *m_new, *m_remove, *m_import, *m_export;
  bool m_modified = false;
  QDFilterEditorAbstract* m_editor = nullptr;
};

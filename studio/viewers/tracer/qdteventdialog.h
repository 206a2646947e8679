// The dialogs of trace events: the event editor (`QDTEventDialog`, one page
// per kind of trace object), the filter center dialog and the trigger dialog.
// Import and export go through a file dialog, then `importFile`/`exportFile`.
#pragma once

#include <QDialog>
#include <QTabWidget>

#include <memory>
#include <vector>

#include "qdtevent.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QToolButton;
class QGridLayout;

// One criterion row of a page: code, pattern (with its history) and case button.
class WExpr : public QObject {
  Q_OBJECT
public:
  WExpr(QWidget* grid, QGridLayout* layout, int row, const std::vector<int>& codes);
  ~WExpr() override;
  QComboBox* what;
  QComboBox* pattern;
  QToolButton* caseButton;
  bool caseSensitive = true;
  void setCaseSensitive(bool on);

public slots:
  void tbCaseSensitiveClicked();
};

// The page of one kind of trace object.
class WObject : public QWidget {
  Q_OBJECT
public:
  WObject(int groupKind, QWidget* parent = nullptr);
  ~WObject() override;
  void setGroup(const QDTEventGroup& group);
  void getGroup(QDTEventGroup& group) const;
  int rowCount() const { return static_cast<int>(m_rows.size()); }
  WExpr* row(int i) const { return m_rows[static_cast<size_t>(i)].get(); }
  QCheckBox* activated;
  QCheckBox* invert;
  QRadioButton* matchAll;
  QRadioButton* matchAny;
  QPushButton* more;
  QPushButton* fewer;

signals:
  void enabledChanged(bool on);

public slots:
  void cbEnabledToggled(bool on);
  void pbMore();
  void pbFew();
  void cbWhatActivated(int);

private:
  void addRow();
  void applyEnabling();
  int m_kind;
  QWidget* m_grid;
  QGridLayout* m_gridLayout;
  std::vector<std::unique_ptr<WExpr>> m_rows;
};

// The editor of one event; it never touches the event while it is open.
class QDTEventDialog : public QDialog {
  Q_OBJECT
public:
  QDTEventDialog(QWidget* parent, bool loopEnabled, const char* name = nullptr);
  void setEvent(const QDTEvent& event);
  void getEvent(QDTEvent& event) const;
  WObject* page(int groupKind) const { return m_pages[groupKind]; }
  QLineEdit* nameEdit;
  QRadioButton* wildcard;
  QRadioButton* regexp;
  QPushButton* ok;
  QTabWidget* tabs;

public slots:
  void leNameChanged(const QString& text);
  void pbHelp();

private:
  void updateTab(WObject* page);
  WObject* m_pages[QDTEvent::GroupCount] = {};
};

// A list of events with New, Edit, Remove, Import, Export and the clipboard keys;
// the base of the filter center dialog and of a trigger page.
class QDTEventList : public QWidget {
  Q_OBJECT
public:
  QDTEventList(const QString& prefix, const char* tag, bool loopEnabled, QWidget* parent = nullptr);
  QListWidget* list;
  QPushButton *newButton, *editButton, *removeButton, *importButton, *exportButton;
  bool modified = false;

  // The shown events, in the list's (sorted) order.
  std::vector<QDTEvent*> shownEvents() const;
  // Reads the events of a file; false (nothing changed) when it cannot be read.
  bool importFile(const QString& fileName);
  // Writes the selected events; answers how many (-1: the file cannot be opened).
  int exportFile(const QString& fileName);
  void copySelection();
  void paste();
  // Shows an event the owner has taken (adopt) as an item, selected or not.
  QListWidgetItem* addItem(QDTEvent* event, bool select);
  // The editor, created on first use.
  QDTEventDialog* editor();
  // How new events are added to and taken out of the owner.
  virtual void adopt(QDTEvent* event) = 0;
  virtual void drop(QDTEvent* event) = 0;
  static bool interactive;  // false: no file dialog, editor or message box is run (tests)

signals:
  void changed();

public slots:
  void pbNew();
  void pbEdit();
  void pbRemove();
  void pbImport();
  void pbExport();
  virtual void updateEnable();

protected:
  void keyPressEvent(QKeyEvent* event) override;
  QString m_prefix;
  const char* m_tag;
  bool m_loop;
  QString m_startFile;
  QDTEventDialog* m_editor = nullptr;
};

// The filters of one window, edited in place.
class QDTFilterCenterDialog : public QDialog {
  Q_OBJECT
public:
  QDTFilterCenterDialog(QDTFilterCenter* center, QWidget* parent, const char* name = nullptr);
  QDTEventList* events;
  // Shows the center's events again.
  void refill();

public slots:
  void clickedHelp();

private:
  QDTFilterCenter* m_center;
};

// One trigger's page: when it fires and its events (owned by the page).
class QDTTriggerTab : public QDTEventList {
  Q_OBJECT
public:
  QDTTriggerTab(const QString& firstChoice, QWidget* parent = nullptr);
  ~QDTTriggerTab() override;
  void setTimeAvailable(bool available, const QString& unit);
  void setTrigger(const QDTTrigger& trigger);
  void getTrigger(QDTTrigger& trigger) const;
  bool validate(QString& message) const;
  void adopt(QDTEvent* event) override;
  void drop(QDTEvent* event) override;
  QRadioButton *always, *onTime, *onEvent;
  QSpinBox* time;
  QLabel* unit;

public slots:
  void updateEnable() override;

private:
  std::vector<std::unique_ptr<QDTEvent>> m_events;
  bool m_timeAvailable = false;
};

class QDTTriggerDialog : public QDialog {
  Q_OBJECT
public:
  explicit QDTTriggerDialog(QWidget* parent);
  void setTimeAvailable(bool available, const QString& unit);
  QDTTriggerTab* start;
  QDTTriggerTab* stop;
  // The text of the last refusal ("" when both pages are valid).
  QString lastRefusal;

public slots:
  void accept() override;
  void pbHelp();
};

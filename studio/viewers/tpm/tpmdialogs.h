// The monitor's dialogs: the question about new metrics, the labelling and
// date-range forms, the record selection, the range selection and the event.
#pragma once

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTreeWidgetItem>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTreeWidget;
class QVBoxLayout;

// The question whether newly detected metrics are to be labelled.
class TPMConfigMsg {
public:
  // 1 for OK, 7 for Ignore.
  static int ask(QWidget* parent);
};

// The From and To boxes shared by the date dialogs, clamping the day to the month.
class TPMDateRange : public QObject {
  Q_OBJECT
public:
  // Adds the labels and the six boxes to the layout; `translate` names the context of the two labels (null: shown as they are).
  TPMDateRange(QWidget* parent, class QBoxLayout* layout, const char* context);
  QSpinBox *fromDay, *fromMonth, *fromYear, *toDay, *toMonth, *toYear;
  QDate startDate{2001, 1, 1};
  QDate endDate{2001, 2, 1};
  void validateStart();
  void validateEnd();

signals:
  void startChanged();
  void endChanged();
};

// The labelling form (a metric and its fields) or the date-range form.
class TPMConfigDlg : public QDialog {
  Q_OBJECT
public:
  TPMConfigDlg(QWidget* parent, int fields, const QString& metric);
  TPMConfigDlg(QWidget* parent, const QString& unused);
  QString GetLabel(int index) const { return labelTexts.value(index); }
  int labelCount = 0;
  QList<QLabel*> promptLabels;
  QList<QLineEdit*> labelEdits;
  QStringList labelTexts;
  QScrollArea* scrollArea = nullptr;
  QPushButton* okButton = nullptr;
  QPushButton* ignoreButton = nullptr;
  TPMDateRange* dates = nullptr;
  QDate startDate;
  QDate endDate;

public slots:
  void GetText();
  void ValidateEndYear();
  void ValidateStartYear();
};

// One record row of a selection table.
class TPMRecordItem : public QTreeWidgetItem {
public:
  TPMRecordItem(const QString& dbDir, QTreeWidget* table, const QStringList& texts);
  // Whether the custom data file of the row's data file holds a record of that time.
  bool isInCustomFile(uint32_t time) const;
  QString fileName;
  qint64 offset = 0;
  int fieldCount = 0;
  QString measure;
  QString dbDir;
};

// The record selection: a data file of the current user, a date range and its records.
class TPMCustomSelect : public QDialog {
  Q_OBJECT
public:
  TPMCustomSelect(const QString& dbDir, QWidget* parent, bool deleteMode);
  QTreeWidget* table;
  bool customFile = false;
  bool deleteMode;
  QComboBox* fileCombo;
  TPMDateRange* dates;
  QString dbDir;
  // The rows, top to bottom.
  QList<TPMRecordItem*> rows() const;

public slots:
  void GetMeasure(int index);
  void CustomOk() { done(Accepted); }
  void CustomCancel() { done(Rejected); }
  void SelectAll(int = 0);
  void Reverse(int = 0);
  void ValidateEndYear();
  void ValidateStartYear();

protected:
  void resizeEvent(QResizeEvent* event) override;
};

// The range selection for a deletion: a data file of the current user and a date range.
class TPMRangeSelect : public QDialog {
  Q_OBJECT
public:
  TPMRangeSelect(const QString& dbDir, QWidget* parent);
  int fieldCount = 0;
  QString measure;
  QComboBox* fileCombo;
  TPMDateRange* dates;
  QString dbDir;

public slots:
  void GetMeasure(int index);
  void CustomOk();
  void CustomCancel() { done(Rejected); }
  void ValidateEndYear();
  void ValidateStartYear();
};

// The event dialog: a date and a label.
class TPMEventSet : public QDialog {
  Q_OBJECT
public:
  TPMEventSet(QWidget* parent, qint64 time);
  QDate eventDate;
  QString label;
  QLineEdit* labelEdit;
  QSpinBox *day, *month, *year;
  bool valid = false;

public slots:
  void ValidateText();
  void CustomOk();
  void CustomCancel() { done(Rejected); }
  void ValidateStartYear();
};

// The data files of a user in the database directory, sorted ignoring case.
QStringList tpmUserFiles(const QString& dbDir, const QString& user);
// A record time as the tables show it (local time, text date form).
QString tpmDateText(uint32_t time);

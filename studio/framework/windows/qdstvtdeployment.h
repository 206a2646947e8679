// The deployment of a system-testing node's virtual-tester drivers: one
// table row per record (occurrences, driver, INSTANCE, host, agent port,
// delay, first occurrence id, result file), every committed edit written
// straight into the node's record. An agent port must be a number from 1
// to 65535: anything else is refused with a message and the port kept.
#pragma once

#include <QDialog>
#include <QFrame>
#include <QPointer>
#include <QTableWidget>

class QDRes;
class QPushButton;
class QDStDeploymentData;
class QDStNodeSystemTesting;
class QDStNodeVirtualTester;
class QCheckBox;

class QDStVirtualTesterDeploymentTable : public QTableWidget {
  Q_OBJECT
public:
  enum Column { Number, Driver, Instance, Host, Port, Delay, FirstId, RioFile, ColumnCount };
  explicit QDStVirtualTesterDeploymentTable(QWidget* parent = nullptr, const char* name = nullptr);

  void initialize(QDStNodeSystemTesting* node, QDRes* tagged, const QList<QDStNodeVirtualTester*>& drivers);
  // Inserts a row with the values of a new record.
  void newRow(int row);
  // Appends a record made from the row to the node.
  void newDataFromRow(int row);
  void initRowFromData(int row, QDStDeploymentData* record);
  void copyRow(int from, int to);
  void deleteRow(int row);
  // Ends an edit in progress, so that it reaches its record.
  void saveData();
  QStringList hostChoices() const { return m_hosts; }
  // The text of a cell, or the current entry of a choice cell.
  QString cellText(int row, int column) const;
  // Chooses the entry of a choice cell and commits it as the user does.
  void choose(int row, int column, const QString& text);

  // The rendezvous dialog, refilled from the node at each opening.
  QDialog* rdvDialog() const { return m_rdvDialog; }
  QCheckBox* rdvAutoGenerate() const { return m_rdvAuto; }
  QTableWidget* rdvTable() const { return m_rdvTable; }
  // Fills the rendezvous dialog from the node without running it.
  void fillRdv();

public slots:
  void checkValue(int row, int column);
  void configureRdv();
  void rdvAccepted();
  void help();

private:
  void buildRdvDialog();
  QDStDeploymentData* record(int row) const;
  void checkInstanceOfVtNode(int row);
  void addChoice(int row, int column, const QStringList& choices, bool editable);

  QPointer<QDStNodeSystemTesting> m_node;
  QList<QDStNodeVirtualTester*> m_drivers;
  QStringList m_driverNames, m_instances, m_hosts;
  bool m_filling = false;
  QDialog* m_rdvDialog = nullptr;
  QCheckBox* m_rdvAuto = nullptr;
  QTableWidget* m_rdvTable = nullptr;
};

class QDStVirtualTesterDeploymentFrame : public QFrame {
  Q_OBJECT
public:
  explicit QDStVirtualTesterDeploymentFrame(QWidget* parent = nullptr, const char* name = nullptr,
                                            Qt::WindowFlags flags = {});
  void initialize(QDStNodeSystemTesting* node, QDRes* tagged, const QList<QDStNodeVirtualTester*>& drivers);
  QDStVirtualTesterDeploymentTable* table() const { return m_table; }
  QPushButton* copyButton() const { return m_copy; }
  QPushButton* removeButton() const { return m_remove; }
  QPushButton* rendezvousButton() const { return m_rendezvous; }
  void newLine() { newvt(); }
  void saveData() { m_table->saveData(); }

public slots:
  void newvt();
  void copyvt();
  void removevt();
  void showAdvOpt(bool on);

private:
  QDStVirtualTesterDeploymentTable* m_table;
  QPushButton* m_copy;
  QPushButton* m_remove;
  QPushButton* m_rendezvous;
};

class QDStVirtualTesterDeploymentDialog : public QDialog {
  Q_OBJECT
public:
  explicit QDStVirtualTesterDeploymentDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true,
                                             Qt::WindowFlags flags = {});
  void initialize(QDStNodeSystemTesting* node, QDRes* tagged, const QList<QDStNodeVirtualTester*>& drivers);
  QDStVirtualTesterDeploymentFrame* frame() const { return m_frame; }

public slots:
  void saveAndClose();
  void help();

private:
  QDStVirtualTesterDeploymentFrame* m_frame;
};

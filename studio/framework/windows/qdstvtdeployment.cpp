// The deployment table of virtual-tester drivers.
#include "windows/qdstvtdeployment.h"

#include "project/nodes/qdstnodesystemtesting.h"
#include "project/nodes/qdstnodevirtualtester.h"
#include "project/qdstplugin.h"
#include "project/qdstproject.h"
#include "project/qdstui.h"
#include "toolkit/qdpixmap.h"
#include "toolkit/qdres.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const char* const kHeaders[] = {"Number of Occurences", "Virtual Tester Driver", "INSTANCE", "Network Node",
                                "Agent TCP/IP Port",    "Delay",                 "First Occurence Id", "Rio Filename"};

int decimal(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok, 10);
  return ok ? value : 0;
}

}  // namespace

QDStVirtualTesterDeploymentTable::QDStVirtualTesterDeploymentTable(QWidget* parent, const char* name)
    : QTableWidget(0, ColumnCount, parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  QStringList headers;
  for (const char* h : kHeaders) headers.append(tr(h));
  setHorizontalHeaderLabels(headers);
  setMinimumSize(320, 120);
  setSelectionMode(QAbstractItemView::SingleSelection);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  for (int c = 0; c < ColumnCount; ++c) {
    horizontalHeader()->setSectionResizeMode(c, c < Port ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    setColumnHidden(c, c >= Port);
  }
  connect(this, &QTableWidget::cellChanged, this, &QDStVirtualTesterDeploymentTable::checkValue);
  buildRdvDialog();
  setEnabled(false);
}

void QDStVirtualTesterDeploymentTable::buildRdvDialog() {
  m_rdvDialog = new QDialog(this);
  m_rdvDialog->setModal(true);
  m_rdvDialog->setSizeGripEnabled(true);
  m_rdvDialog->setWindowTitle(tr("Rendezvous"));
  auto* layout = new QVBoxLayout(m_rdvDialog);
  layout->setContentsMargins(11, 11, 11, 11);
  layout->setSpacing(6);
  auto* box = new QGroupBox(tr("Rendezvous Members"), m_rdvDialog);
  box->setObjectName(QStringLiteral("GroupBox1"));
  auto* members = new QVBoxLayout(box);
  members->setContentsMargins(11, 11, 11, 11);
  members->setSpacing(6);
  members->setAlignment(Qt::AlignTop);
  m_rdvAuto = new QCheckBox(tr("AutoGenerate"), box);
  m_rdvAuto->setObjectName(QStringLiteral("rdvcheckbox"));
  m_rdvAuto->setChecked(true);
  m_rdvTable = new QTableWidget(0, 1, box);
  m_rdvTable->setObjectName(QStringLiteral("rdvtable"));
  m_rdvTable->setHorizontalHeaderLabels({tr("Number")});
  m_rdvTable->setSelectionMode(QAbstractItemView::NoSelection);
  m_rdvTable->setEnabled(false);
  members->addWidget(m_rdvAuto);
  members->addWidget(m_rdvTable);
  layout->addWidget(box);
  auto* row = new QHBoxLayout;
  row->setObjectName(QStringLiteral("Layout1"));
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  row->addSpacerItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  auto* ok = new QPushButton(tr("OK"), m_rdvDialog);
  ok->setObjectName(QStringLiteral("buttonOk"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(tr("Cancel"), m_rdvDialog);
  cancel->setObjectName(QStringLiteral("buttonCancel"));
  auto* helpButton = new QPushButton(tr("Help"), m_rdvDialog);
  helpButton->setObjectName(QStringLiteral("buttonHelp"));
  helpButton->setShortcut(Qt::Key_F1);
  for (QPushButton* b : {ok, cancel, helpButton}) row->addWidget(b);
  layout->addLayout(row);
  connect(ok, &QPushButton::clicked, this, [this] {
    rdvAccepted();
    m_rdvDialog->accept();
  });
  connect(cancel, &QPushButton::clicked, m_rdvDialog, &QDialog::reject);
  connect(helpButton, &QPushButton::clicked, this, &QDStVirtualTesterDeploymentTable::help);
  // The counts follow "AutoGenerate": fixed while it is checked.
  connect(m_rdvAuto, &QCheckBox::toggled, this, [this](bool on) {
    m_rdvTable->setEnabled(!on);
    for (int r = 0; r < m_rdvTable->rowCount(); ++r)
      if (QWidget* w = m_rdvTable->cellWidget(r, 0)) w->setEnabled(!on);
  });
}

void QDStVirtualTesterDeploymentTable::fillRdv() {
  m_rdvTable->setRowCount(0);
  const QList<QDStRDVMember*> members = m_node ? m_node->getRdvList() : QList<QDStRDVMember*>();
  QStringList labels;
  for (QDStRDVMember* m : members) {
    const int r = m_rdvTable->rowCount();
    m_rdvTable->insertRow(r);
    labels.append(m->getName());
    auto* spin = new QSpinBox(m_rdvTable);
    spin->setObjectName(QStringLiteral("Number"));
    spin->setRange(0, 9999);
    spin->setValue(m->getNumber());
    spin->setEnabled(!m_rdvAuto->isChecked());
    m_rdvTable->setCellWidget(r, 0, spin);
    m_rdvTable->setRowHeight(r, spin->sizeHint().height() + 5);
  }
  m_rdvTable->setVerticalHeaderLabels(labels);
  const bool autoGenerate = m_node && m_node->isRDVAuto();
  m_rdvAuto->setChecked(autoGenerate);
  m_rdvTable->setEnabled(!autoGenerate);
}

void QDStVirtualTesterDeploymentTable::configureRdv() {
  fillRdv();
  m_rdvDialog->exec();
}

void QDStVirtualTesterDeploymentTable::rdvAccepted() {
  if (!m_node) return;
  if (m_rdvAuto->isChecked()) {
    m_node->setRDVAuto(true);
    return;
  }
  m_node->setRDVAuto(false);
  const QList<QDStRDVMember*> members = m_node->getRdvList();
  for (int i = 0; i < members.size() && i < m_rdvTable->rowCount(); ++i)
    if (auto* spin = qobject_cast<QSpinBox*>(m_rdvTable->cellWidget(i, 0))) members.at(i)->setNumber(spin->value());
  m_node->setRdvList(members);
}

void QDStVirtualTesterDeploymentTable::help() {
  if (StudioInterface* studio = QDStData::studioIFace()) studio->openFile(QStringLiteral("help://#st-vt-rendezvous"), 3, 1);
}

void QDStVirtualTesterDeploymentTable::initialize(QDStNodeSystemTesting* node, QDRes* tagged,
                                                  const QList<QDStNodeVirtualTester*>& drivers) {
  m_node = node;
  m_drivers = drivers;
  m_driverNames.clear();
  for (QDStNodeVirtualTester* d : drivers) m_driverNames.append(d->name());
  m_instances.clear();
  QDRes* list = tagged ? tagged->search("SPG_FILE.INSTANCE_LIST") : nullptr;
  if (QDResList* instances = list ? list->toResList() : nullptr)
    for (int i = 0; i < instances->count(); ++i)
      if (QDResString* s = instances->at(i) ? instances->at(i)->toResString() : nullptr) m_instances.append(s->value());
  if (m_instances.isEmpty()) m_instances = {QStringLiteral("<default>")};
  m_hosts = node ? node->getMachineList() : QStringList();
  if (m_hosts.isEmpty()) {
    m_hosts = {QStringLiteral("127.0.0.1")};
    if (node) node->setMachineList(m_hosts);
  }
  const QList<QDStDeploymentData*> records = node ? node->getDepList() : QList<QDStDeploymentData*>();
  for (int i = 0; i < records.size(); ++i) {
    newRow(i);
    initRowFromData(i, records.at(i));
  }
  setEnabled(true);
}

void QDStVirtualTesterDeploymentTable::addChoice(int row, int column, const QStringList& choices, bool editable) {
  auto* box = new QComboBox(this);
  box->addItems(choices);
  box->setEditable(editable);
  setCellWidget(row, column, box);
  connect(box, &QComboBox::textActivated, this, [this, box, column] {
    for (int r = 0; r < rowCount(); ++r)
      if (cellWidget(r, column) == box) checkValue(r, column);
  });
}

void QDStVirtualTesterDeploymentTable::newRow(int row) {
  m_filling = true;
  insertRow(row);
  setItem(row, Number, new QTableWidgetItem(QStringLiteral("1")));
  addChoice(row, Driver, m_driverNames, false);
  addChoice(row, Instance, m_instances, false);
  addChoice(row, Host, m_hosts, true);
  setItem(row, Port, new QTableWidgetItem(QStringLiteral("10000")));
  setItem(row, Delay, new QTableWidgetItem(QStringLiteral("0")));
  setItem(row, FirstId, new QTableWidgetItem(QStringLiteral("0")));
  setItem(row, RioFile, new QTableWidgetItem(QString()));
  m_filling = false;
}

QString QDStVirtualTesterDeploymentTable::cellText(int row, int column) const {
  if (auto* box = qobject_cast<QComboBox*>(cellWidget(row, column))) return box->currentText();
  const QTableWidgetItem* cell = item(row, column);
  return cell ? cell->text() : QString();
}

void QDStVirtualTesterDeploymentTable::choose(int row, int column, const QString& text) {
  auto* box = qobject_cast<QComboBox*>(cellWidget(row, column));
  if (!box) return;
  const int index = box->findText(text);
  if (index >= 0)
    box->setCurrentIndex(index);
  else if (box->isEditable())
    box->setEditText(text);
  checkValue(row, column);
}

QDStDeploymentData* QDStVirtualTesterDeploymentTable::record(int row) const {
  return m_node && row >= 0 ? m_node->getDepData(row) : nullptr;
}

void QDStVirtualTesterDeploymentTable::newDataFromRow(int row) {
  if (!m_node) return;
  auto* data = new QDStDeploymentData;
  data->activate(true);
  data->setNumber(decimal(cellText(row, Number)));
  data->setPortAgent(decimal(cellText(row, Port)));
  data->setDelay(decimal(cellText(row, Delay)));
  data->setOccId(decimal(cellText(row, FirstId)));
  data->setVtNode(cellText(row, Driver));
  data->setInstance(cellText(row, Instance));
  data->setHostIp(cellText(row, Host));
  data->setStartRoutine(cellText(row, RioFile));
  m_node->appendDepData(data);
  checkInstanceOfVtNode(row);
}

void QDStVirtualTesterDeploymentTable::initRowFromData(int row, QDStDeploymentData* data) {
  if (!data) return;
  m_filling = true;
  item(row, Number)->setText(QString::number(data->getNumber()));
  item(row, Port)->setText(QString::number(data->getPortAgent()));
  item(row, Delay)->setText(QString::number(data->getDelay()));
  item(row, FirstId)->setText(QString::number(data->getOccId()));
  item(row, RioFile)->setText(data->getStartRoutine());
  const QString values[] = {data->getVtNode(), data->getInstance(), data->getHostIp()};
  for (int c = Driver; c <= Host; ++c) {
    auto* box = qobject_cast<QComboBox*>(cellWidget(row, c));
    const int index = box ? box->findText(values[c - Driver]) : -1;
    if (index >= 0) box->setCurrentIndex(index);
  }
  m_filling = false;
  checkInstanceOfVtNode(row);
}

void QDStVirtualTesterDeploymentTable::copyRow(int from, int to) {
  QDStDeploymentData* source = record(from);
  if (!source || from >= rowCount() || to < rowCount() || !m_node) return;
  auto* copy = new QDStDeploymentData(*source);
  m_node->appendDepData(copy);
  newRow(to);
  initRowFromData(to, copy);
}

void QDStVirtualTesterDeploymentTable::deleteRow(int row) {
  if (row < 0 || row >= rowCount()) return;
  removeRow(row);
  if (m_node) m_node->removeDepData(row);
  if (rowCount() > 0) setCurrentCell(0, 0);
}

void QDStVirtualTesterDeploymentTable::saveData() {
  // Moving the current cell ends an edit in progress, which commits it.
  if (rowCount() > 0) setCurrentCell(rowCount() - 1, Number);
  if (QWidget* editor = QApplication::focusWidget(); editor && isAncestorOf(editor)) editor->clearFocus();
}

void QDStVirtualTesterDeploymentTable::checkValue(int row, int column) {
  QDStDeploymentData* data = record(row);
  if (m_filling || !data) return;
  auto show = [this, row, column](int value) {
    m_filling = true;
    item(row, column)->setText(QString::number(value));
    m_filling = false;
  };
  switch (column) {
  case Number:
    data->setNumber(decimal(cellText(row, column)));
    show(data->getNumber());
    break;
  case Port: {
    bool ok = false;
    const int port = cellText(row, column).trimmed().toInt(&ok, 10);
    if (ok && port >= 1 && port <= 65535) {
      data->setPortAgent(port);
    } else {
      QDStUserInterface::current()->message(
          QDStUserInterface::Warning, QDStData::caption(),
          tr("%1 is not a TCP/IP port: the agent port is a number from 1 to 65535.").arg(cellText(row, column)),
          !QDStProject::modeBatch());
    }
    show(data->getPortAgent());
    break;
  }
  case Delay:
    data->setDelay(decimal(cellText(row, column)));
    show(data->getDelay());
    break;
  case FirstId:
    data->setOccId(decimal(cellText(row, column)));
    show(data->getOccId());
    break;
  case Driver:
    data->setVtNode(cellText(row, column));
    checkInstanceOfVtNode(row);
    break;
  case Instance: data->setInstance(cellText(row, column)); break;
  case Host: {
    const QString host = cellText(row, column);
    data->setHostIp(host);
    if (!host.isEmpty() && !m_hosts.contains(host)) {
      m_hosts.append(host);
      if (m_node) m_node->setMachineList(m_hosts);
    }
    break;
  }
  case RioFile: data->setStartRoutine(cellText(row, column)); break;
  default: break;
  }
}

void QDStVirtualTesterDeploymentTable::checkInstanceOfVtNode(int row) {
  QDStDeploymentData* data = record(row);
  auto* box = qobject_cast<QComboBox*>(cellWidget(row, Instance));
  if (!data || !box) return;
  for (QDStNodeVirtualTester* driver : m_drivers) {
    if (driver->name() != data->getVtNode()) continue;
    const QString instance = driver->instance();
    if (instance.isEmpty() || instance == QLatin1String("<all>")) break;
    const int index = box->findText(instance);
    if (index >= 0) box->setCurrentIndex(index);
    data->setInstance(instance);
    box->setEnabled(false);
    return;
  }
  box->setEnabled(true);
}

QDStVirtualTesterDeploymentFrame::QDStVirtualTesterDeploymentFrame(QWidget* parent, const char* name,
                                                                   Qt::WindowFlags flags)
    : QFrame(parent, flags) {
  if (name) setObjectName(QString::fromLatin1(name));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  auto* group = new QGroupBox(tr("Virtual Tester Deployment Table"), this);
  layout->addWidget(group);
  auto* grid = new QGridLayout(group);
  grid->addWidget(new QLabel(tr("After modifying a field, hit the <return> key to confirm the modification."), group), 0, 0);
  m_table = new QDStVirtualTesterDeploymentTable(group, "deployment");
  grid->addWidget(m_table, 1, 0);
  auto* column = new QVBoxLayout;
  auto* add = new QPushButton(GETPIX(QStringLiteral("new_xpm")), tr("&Add"), group);
  m_copy = new QPushButton(GETPIX(QStringLiteral("copy_xpm")), tr("&Copy"), group);
  m_remove = new QPushButton(GETPIX(QStringLiteral("delete_xpm")), tr("&Remove"), group);
  m_rendezvous = new QPushButton(tr("&Rendezvous..."), group);
  m_rendezvous->setEnabled(false);
  auto* advanced = new QPushButton(tr("Advanced &Options"), group);
  advanced->setCheckable(true);
  for (QPushButton* b : {add, m_copy, m_remove}) column->addWidget(b);
  column->addStretch();
  column->addWidget(m_rendezvous);
  column->addStretch();
  column->addWidget(advanced);
  grid->addLayout(column, 1, 1);
  m_copy->setEnabled(false);
  m_remove->setEnabled(false);
  connect(add, &QPushButton::clicked, this, &QDStVirtualTesterDeploymentFrame::newvt);
  connect(m_copy, &QPushButton::clicked, this, &QDStVirtualTesterDeploymentFrame::copyvt);
  connect(m_remove, &QPushButton::clicked, this, &QDStVirtualTesterDeploymentFrame::removevt);
  connect(m_rendezvous, &QPushButton::clicked, m_table, &QDStVirtualTesterDeploymentTable::configureRdv);
  connect(advanced, &QPushButton::toggled, this, &QDStVirtualTesterDeploymentFrame::showAdvOpt);
  setEnabled(false);
}

void QDStVirtualTesterDeploymentFrame::initialize(QDStNodeSystemTesting* node, QDRes* tagged,
                                                  const QList<QDStNodeVirtualTester*>& drivers) {
  m_table->initialize(node, tagged, drivers);
  m_copy->setEnabled(m_table->rowCount() > 0);
  m_remove->setEnabled(m_table->rowCount() > 0);
  setEnabled(true);
}

void QDStVirtualTesterDeploymentFrame::newvt() {
  const int row = m_table->rowCount();
  m_table->newRow(row);
  m_table->newDataFromRow(row);
  m_copy->setEnabled(true);
  m_remove->setEnabled(true);
}

void QDStVirtualTesterDeploymentFrame::copyvt() {
  const int row = m_table->currentRow();
  if (row >= 0 && row < m_table->rowCount()) m_table->copyRow(row, m_table->rowCount());
}

void QDStVirtualTesterDeploymentFrame::removevt() {
  const int row = m_table->currentRow();
  if (row < 0 || row >= m_table->rowCount()) return;
  m_table->deleteRow(row);
  m_copy->setEnabled(m_table->rowCount() > 0);
  m_remove->setEnabled(m_table->rowCount() > 0);
}

void QDStVirtualTesterDeploymentFrame::showAdvOpt(bool on) {
  m_rendezvous->setEnabled(on);
  for (int c = 0; c < QDStVirtualTesterDeploymentTable::ColumnCount; ++c) {
    if (c >= QDStVirtualTesterDeploymentTable::Port) m_table->setColumnHidden(c, !on);
    else m_table->horizontalHeader()->setSectionResizeMode(c, on ? QHeaderView::ResizeToContents : QHeaderView::Stretch);
  }
}

QDStVirtualTesterDeploymentDialog::QDStVirtualTesterDeploymentDialog(QWidget* parent, const char* name, bool modal,
                                                                     Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  if (name) setObjectName(QString::fromLatin1(name));
  setModal(modal);
  setWindowTitle(tr("Deployment Configuration"));
  auto* layout = new QVBoxLayout(this);
  layout->addSpacing(5);
  m_frame = new QDStVirtualTesterDeploymentFrame(this, "deployment frame");
  layout->addWidget(m_frame);
  layout->addSpacing(5);
  auto* row = new QHBoxLayout;
  row->addSpacing(10);
  row->addStretch();
  auto* close = new QPushButton(tr("&Close"), this);
  auto* helpButton = new QPushButton(tr("&Help"), this);
  row->addWidget(close);
  row->addSpacing(10);
  row->addWidget(helpButton);
  row->addSpacing(10);
  layout->addLayout(row);
  layout->addSpacing(5);
  connect(close, &QPushButton::clicked, this, &QDStVirtualTesterDeploymentDialog::saveAndClose);
  connect(helpButton, &QPushButton::clicked, this, &QDStVirtualTesterDeploymentDialog::help);
  setEnabled(false);
}

void QDStVirtualTesterDeploymentDialog::initialize(QDStNodeSystemTesting* node, QDRes* tagged,
                                                   const QList<QDStNodeVirtualTester*>& drivers) {
  m_frame->initialize(node, tagged, drivers);
  setEnabled(true);
}

void QDStVirtualTesterDeploymentDialog::saveAndClose() {
  m_frame->saveData();
  accept();
}

void QDStVirtualTesterDeploymentDialog::help() {
  if (StudioInterface* studio = QDStData::studioIFace()) studio->openFile(QStringLiteral("help://#st-vt-deployment"), 3, 1);
}

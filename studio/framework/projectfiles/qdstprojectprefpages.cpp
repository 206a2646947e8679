// The project preferences' pages.
#include "projectfiles/qdstprojectprefpages.h"

#include "project/qdstdata.h"
#include "project/qdstprojectpref.h"
#include "projectfiles/qdsttargetpackage.h"
#include "toolkit/qdinstall.h"
#include "toolkit/qdpathbox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const bool g_installed = [] {
  QDStProjectPref::setPageFactory([](QDStProjectPref* pref) -> PreferenceItem* {
    auto* general = new QDStProjectPrefGeneral(pref);
    auto* dirs = new QDStProjectPrefDir(pref);
    dirs->setNext(new QDStProjectPrefFileTypes(pref));
    general->setChild(dirs);
    return general;
  });
  return true;
}();

struct Switch {
  const char* text;
  bool (QDStProjectPref::*get)() const;
  void (QDStProjectPref::*set)(bool);
  bool byDefault;
};

const Switch kSwitches[] = {
    {QT_TRANSLATE_NOOP("QDStProjectPrefGeneral", "Automatic file tagging"), &QDStProjectPref::autoTag,
     &QDStProjectPref::setAutoTag, true},
    {QT_TRANSLATE_NOOP("QDStProjectPrefGeneral", "Compute static metrics for Component Testing Wizard"),
     &QDStProjectPref::calcMet, &QDStProjectPref::setCalcMet, true},
    {QT_TRANSLATE_NOOP("QDStProjectPrefGeneral", "Verbose output"), &QDStProjectPref::verbose,
     &QDStProjectPref::setVerbose, false},
    {QT_TRANSLATE_NOOP("QDStProjectPrefGeneral", "Show result nodes in Project Explorer"), &QDStProjectPref::isTestNode,
     &QDStProjectPref::setTestNode, true},
    {QT_TRANSLATE_NOOP("QDStProjectPrefGeneral",
                       "&Use Automatic Relative Project's Path computing in the settings file selectors"),
     &QDStProjectPref::useRelativePath, &QDStProjectPref::setUseRelativePath, false},
    {QT_TRANSLATE_NOOP("QDStProjectPrefGeneral", "&Keep the execution node results between two sessions"),
     &QDStProjectPref::keepLastExecResults, &QDStProjectPref::setKeepLastExecResults, true}};

QString targetsDir() {
  const QString dir = QDStData::targetDir();
  return dir.isEmpty() ? QDInstall::targetDir() : dir;
}

}  // namespace

// --- "Project" ---

QDStProjectPrefGeneral::QDStProjectPrefGeneral(QDStProjectPref* pref)
    : PreferenceItem(tr("Project", "The Project Preference Item"), QStringLiteral("pref-project"),
                     QStringLiteral("pref-project")),
      m_pref(pref) {}

QWidget* QDStProjectPrefGeneral::createWidget(QWidget* parent) {
  auto* page = new QWidget(parent);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(10, 10, 10, 10);
  auto* group = new QGroupBox(tr("Project", "Group Box Name"), page);
  auto* inner = new QVBoxLayout(group);
  m_boxes.clear();
  for (const Switch& s : kSwitches) {
    auto* box = new QCheckBox(tr(s.text, "Check Box Name"), group);
    inner->addWidget(box);
    m_boxes.append(box);
  }
  layout->addWidget(group);
  layout->addStretch();
  updateContents();
  return page;
}

void QDStProjectPrefGeneral::updateContents() {
  for (int i = 0; i < m_boxes.size() && m_pref; ++i)
    if (m_boxes[i]) m_boxes[i]->setChecked((m_pref->*kSwitches[i].get)());
}

void QDStProjectPrefGeneral::apply() {
  for (int i = 0; i < m_boxes.size() && m_pref; ++i)
    if (m_boxes[i]) (m_pref->*kSwitches[i].set)(m_boxes[i]->isChecked());
}

void QDStProjectPrefGeneral::defaults() {
  for (const Switch& s : kSwitches) (m_pref->*s.set)(s.byDefault);
  updateContents();
}

// --- "TDP Directories" ---

QDStProjectPrefDir::QDStProjectPrefDir(QDStProjectPref* pref)
    : PreferenceItem(tr("TDP Directories", "The Directories Preference Item"), QStringLiteral("pref-project"),
                     QStringLiteral("pref-project")),
      m_pref(pref) {}

QWidget* QDStProjectPrefDir::createWidget(QWidget* parent) {
  auto* page = new QWidget(parent);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(10, 10, 10, 10);
  m_useDefault = new QCheckBox(tr("&Use Default Divize Dizizivazo Dazi Directory", "Check Box Name"), page);
  layout->addWidget(m_useDefault);
  auto* where = new QLabel(u'[' + targetsDir() + u']', page);
  where->setAlignment(Qt::AlignRight);
  layout->addWidget(where);
  layout->addWidget(new QLabel(QStringLiteral("<hr>"), page));
  m_paths = new QDPathBox(QDPathBox::SingleWithoutMoves, QDPathBox::Plain,
                          tr("Divize Dizizivazo Dazi Research Directories:", "Path Box Title case"), page, "pathbox",
                          QDFileMode::DirectoryOnly);
  layout->addWidget(m_paths, 1);
  updateContents();
  return page;
}

void QDStProjectPrefDir::updateContents() {
  if (!m_pref) return;
  if (m_useDefault) m_useDefault->setChecked(m_pref->useDefaultTdpDir());
  if (m_paths) m_paths->setList(m_pref->tdpDirList());
}

void QDStProjectPrefDir::apply() {
  if (!m_pref || !m_useDefault || !m_paths) return;
  const bool use = m_useDefault->isChecked();
  const QStringList list = m_paths->getList();
  const bool changed = use != m_pref->useDefaultTdpDir() || list != m_pref->tdpDirList();
  m_pref->setUseDefaultTdpDir(use);
  m_pref->setTdpDirList(list);
  if (!changed) return;
  ++m_rescans;
  QDStTargetPackage::initialize(QDStData::studioIFace(), nullptr);
}

void QDStProjectPrefDir::defaults() {
  if (!m_pref) return;
  m_pref->setUseDefaultTdpDir(true);
  m_pref->setTdpDirList({});
  updateContents();
}

// --- "Source File Types" ---

QDStProjectPrefFileTypes::QDStProjectPrefFileTypes(QDStProjectPref* pref)
    : PreferenceItem(tr("Source File Types", "The Directories Preference Item"), QStringLiteral("pref-project"),
                     QStringLiteral("pref-project")),
      m_pref(pref) {}

QWidget* QDStProjectPrefFileTypes::createWidget(QWidget* parent) {
  auto* page = new QWidget(parent);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->addWidget(new QLabel(tr("File Types:"), page));
  auto* row = new QHBoxLayout;
  m_table = new QTableWidget(0, 2, page);
  m_table->setHorizontalHeaderLabels({tr("Extension"), tr("Title")});
  m_table->horizontalHeader()->setStretchLastSection(true);
  m_table->verticalHeader()->hide();
  row->addWidget(m_table, 1);
  auto* buttons = new QVBoxLayout;
  auto* add = new QPushButton(tr("&Add"), page);
  auto* remove = new QPushButton(tr("&Remove"), page);
  buttons->addWidget(add);
  buttons->addWidget(remove);
  buttons->addStretch();
  row->addLayout(buttons);
  layout->addLayout(row);
  connect(add, &QPushButton::clicked, m_table, [this] {
    m_table->insertRow(m_table->rowCount());
    m_table->setItem(m_table->rowCount() - 1, 0, new QTableWidgetItem(QStringLiteral("*.")));
    m_table->setItem(m_table->rowCount() - 1, 1, new QTableWidgetItem);
    m_table->editItem(m_table->item(m_table->rowCount() - 1, 0));
  });
  connect(remove, &QPushButton::clicked, m_table, [this] {
    if (m_table->currentRow() >= 0) m_table->removeRow(m_table->currentRow());
  });
  fill(m_pref ? m_pref->fileTypes() : QMap<QString, QString>());
  return page;
}

void QDStProjectPrefFileTypes::fill(const QMap<QString, QString>& types) {
  if (!m_table) return;
  m_table->setRowCount(0);
  for (auto it = types.cbegin(); it != types.cend(); ++it) {
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    m_table->setItem(row, 0, new QTableWidgetItem(it.key()));
    m_table->setItem(row, 1, new QTableWidgetItem(it.value()));
  }
}

void QDStProjectPrefFileTypes::apply() {
  if (!m_pref || !m_table) return;
  QMap<QString, QString> types;
  for (int row = 0; row < m_table->rowCount(); ++row) {
    const QString pattern = m_table->item(row, 0) ? m_table->item(row, 0)->text().trimmed() : QString();
    if (!pattern.isEmpty()) types.insert(pattern, m_table->item(row, 1) ? m_table->item(row, 1)->text() : QString());
  }
  m_pref->setFileTypes(types);
}

void QDStProjectPrefFileTypes::defaults() {
  if (m_pref) m_pref->setFileTypes({});
  fill({});
}

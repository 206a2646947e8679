// The start settings page and the advanced options dialog.
#include "wizards/qdststartsettingspage.h"

#include "toolkit/qdproperty.h"
#include "toolkit/qdpropertyeditor.h"
#include "wizards/qdwizard.h"

#include <QApplication>
#include <QBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace {

// The editor forgets the group before its configuration (its owner) goes.
void showIn(QDPropertyEditor* editor, std::unique_ptr<QDStStartConfiguration>& current,
            std::unique_ptr<QDStStartConfiguration> replacement, quint32 mask, const QString& group) {
  editor->clear();
  current = std::move(replacement);
  if (!current) return;
  editor->setMask(mask);
  editor->setPropertyGroup(current->propertyGroup());
  if (!group.isEmpty()) editor->setEditingPropertyGroup(group);
  editor->table()->setColumnWidth(0, 200);
}

// The names column is 200 pixels wide once the table has its first real
// size (the table shares its width out when it first gets one).
void widenNames(QDPropertyEditor* editor) {
  QTimer::singleShot(0, editor, [editor] { editor->table()->setColumnWidth(0, 200); });
}

}  // namespace

void QDStStartSettingsPage::showEvent(QShowEvent* event) {
  QDWizardPage::showEvent(event);
  widenNames(m_editor);
}

void QDStAdvancedDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  widenNames(m_editor);
}

QDStStartSettingsPage::QDStStartSettingsPage(const QString& description, QWidget* parent, const char* name)
    : QDWizardPage(description, parent, name) {
  init();
}

QDStStartSettingsPage::QDStStartSettingsPage(quint32 mask, const QString& description, QWidget* parent,
                                             const char* name)
    : QDWizardPage(description, parent, name), m_mask(mask) {
  init();
}

QDStStartSettingsPage::~QDStStartSettingsPage() {
  // The editor shows groups the configuration owns: it lets go first.
  m_editor->clear();
  m_configuration.reset();
}

void QDStStartSettingsPage::init() {
  m_general = std::make_unique<QDStStartGeneralData>();
  m_editor = new QDPropertyEditor(true, this, "start settings");
  m_editor->table()->setColumnWidth(0, 200);
  m_layout->addWidget(m_editor, 1);
  connect(m_editor, &QDPropertyEditor::propertyChanged, this, &QDStStartSettingsPage::setModified);
}

void QDStStartSettingsPage::clearGenData() {
  // A configuration still pointing to the old data must not outlive it.
  m_editor->clear();
  m_configuration.reset();
  m_general = std::make_unique<QDStStartGeneralData>();
}

void QDStStartSettingsPage::setNodeName(const QString& name) { m_general->testName.setValue(name, false); }

QString QDStStartSettingsPage::getNodeName() const {
  if (!m_configuration || !m_configuration->testNameProperty()) return QString();
  return m_configuration->testNameProperty()->value().toString();
}

void QDStStartSettingsPage::commit() {
  if (m_configuration) m_configuration->write();
}

bool QDStStartSettingsPage::isSingleMode() const { return m_general->nodeCreationMode.value() == 0; }
bool QDStStartSettingsPage::isTypicalMode() const { return m_general->testMode.value() == 0; }

QDStStartComponentTestingList QDStStartSettingsPage::startComponentList() const {
  return isSingleMode() ? m_single : m_multiple;
}

QDStStartComponentTestingList QDStStartSettingsPage::obsoleteComponentList() const {
  return isSingleMode() ? m_multiple : m_single;
}

void QDStStartSettingsPage::show(std::unique_ptr<QDStStartConfiguration> configuration, const QString& group) {
  showIn(m_editor, m_configuration, std::move(configuration), m_mask, group);
}

void QDStStartSettingsPage::setNode(QDStStartComponentTesting* component) {
  const QString group = m_editor->editingPropertyGroup();
  if (!component) {
    show(nullptr, QString());
    return;
  }
  show(std::make_unique<QDStStartConfiguration>(component, m_general.get()), group);
  setModified(m_configuration->testModeProperty());
}

void QDStStartSettingsPage::setNode(const QDStStartComponentTestingList& list) {
  const QString group = m_editor->editingPropertyGroup();
  show(std::make_unique<QDStStartConfiguration>(list, m_general.get()), group);
  setModified(m_configuration->testModeProperty());
}

void QDStStartSettingsPage::setModified(QDProperty* property) {
  if (!property || !m_configuration || !m_general) return;
  qWarning("QDStStartSettingsPage::setModified on %s", qPrintable(property->name()));
  if (property == m_configuration->testNameProperty()) {
    emit valid(!property->value().toString().isEmpty());
  } else if (property == m_configuration->testModeProperty()) {
    m_configuration->setEnabledTestBoundaries(m_general->testMode.value() == 1);
  } else if (property == m_configuration->creationModeProperty()) {
    commit();
    // The editor is rebuilt from the other list once the edit that called us
    // has returned: the property and its editor widget belong to the
    // configuration being replaced.
    QMetaObject::invokeMethod(this, &QDStStartSettingsPage::switchMode, Qt::QueuedConnection);
  }
}

void QDStStartSettingsPage::switchMode() {
  if (!m_configuration) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const QString group = m_editor->editingPropertyGroup();
  setNode(m_general->nodeCreationMode.value() == 1 ? m_multiple : m_single);
  if (!group.isEmpty()) m_editor->setEditingPropertyGroup(group);
  QApplication::restoreOverrideCursor();
}

QDStAdvancedDialog::QDStAdvancedDialog(quint32 mask, QWidget* parent, const char* name, bool modal)
    : QDialog(parent), m_mask(mask) {
  if (name) setObjectName(QString::fromLatin1(name));
  setModal(modal);
  setWindowTitle(tr("Advanced Options"));
  setWindowIcon(QDWizard::studioIcon());
  resize(640, 480);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(10, 10, 10, 10);
  m_editor = new QDPropertyEditor(true, this, "advanced options");
  m_editor->table()->setColumnWidth(0, 200);
  v->addWidget(m_editor, 1);
  auto* row = new QHBoxLayout;
  row->setSpacing(10);
  row->addStretch(1);
  auto* ok = new QPushButton(tr("OK"), this);
  auto* cancel = new QPushButton(tr("Cancel"), this);
  auto* help = new QPushButton(tr("Help"), this);
  row->addWidget(ok);
  row->addWidget(cancel);
  row->addWidget(help);
  v->addLayout(row);
  connect(ok, &QPushButton::clicked, this, &QDStAdvancedDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDStAdvancedDialog::reject);
  connect(help, &QPushButton::clicked, this, &QDStAdvancedDialog::help);
  connect(m_editor, &QDPropertyEditor::propertyChanged, this, &QDStAdvancedDialog::setModified);
}

QDStAdvancedDialog::~QDStAdvancedDialog() {
  qWarning("QDStAdvancedDialog::~QDStAdvancedDialog() called");
  m_editor->clear();
  m_configuration.reset();
}

void QDStAdvancedDialog::show(std::unique_ptr<QDStStartConfiguration> configuration, const QString& group) {
  showIn(m_editor, m_configuration, std::move(configuration), m_mask, group);
}

void QDStAdvancedDialog::setNode(QDStStartComponentTesting* component) {
  const QString group = m_editor->editingPropertyGroup();
  show(component ? std::make_unique<QDStStartConfiguration>(component, nullptr) : nullptr, group);
}

void QDStAdvancedDialog::setNode(const QDStStartComponentTestingList& list) {
  show(std::make_unique<QDStStartConfiguration>(list, nullptr), QString());
}

void QDStAdvancedDialog::setModified(QDProperty* property) {
  if (property) qWarning("QDStAdvancedDialog::setModified on %s", qPrintable(property->name()));
}

void QDStAdvancedDialog::commit() {
  if (m_configuration) m_configuration->write();
}

void QDStAdvancedDialog::accept() {
  commit();
  QDialog::accept();
}

void QDStAdvancedDialog::reject() { QDialog::reject(); }

void QDStAdvancedDialog::help() { QDWizard::openDocument(QStringLiteral("help://#advanced-options")); }

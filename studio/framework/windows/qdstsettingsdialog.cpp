// The configuration settings dialog.
#include "windows/qdstsettingsdialog.h"

#include "project/qdsttrace.h"
#include "project/qdstnode.h"
#include "project/qdstplugin.h"
#include "project/qdstproject.h"
#include "project/qdstui.h"
#include "projectfiles/qdsttargetpackage.h"
#include "toolkit/qdpropertyeditor.h"
#include "toolkit/qdpropertystore.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The geometry the last dialog closed with, for the next one of the process.
struct RememberedGeometry {
  QRect rect;
  QList<int> sizes;
};
std::unique_ptr<RememberedGeometry> g_geometry;

// The studio bit of the definition flags.
constexpr quint32 kStudioBit = 0x10000000u;

QString tr(const char* text, const char* comment = nullptr) {
  return QApplication::translate("QDStSettingsDialog", text, comment);
}

void storeValue(QDPropertyStore* store, const QString& key, const QVariant& value) {
  switch (value.typeId()) {
  case QMetaType::Int: store->setProperty(key, value.toInt()); break;
  case QMetaType::UInt: store->setProperty(key, value.toUInt()); break;
  case QMetaType::Bool: store->setProperty(key, value.toBool()); break;
  case QMetaType::Double: store->setProperty(key, value.toDouble()); break;
  case QMetaType::QStringList: store->setProperty(key, value.toStringList()); break;
  case QMetaType::QVariantMap: store->setProperty(key, value.toMap()); break;
  default: store->setProperty(key, value.toString()); break;
  }
}

}  // namespace

QDStEditedConfiguration::QDStEditedConfiguration(QDStConfiguration* source)
    : QDStConfiguration(source->name(), source->node()), m_source(source) {
  QDStConfiguration::operator=(*source);
  m_start = ownValues();
}

QDStEditedConfiguration::~QDStEditedConfiguration() {
  // The shared definitions must not keep pointing at a copy that is gone.
  if (QDPropertyMapGroup* group = settingsDefinitions())
    if (group->propertyStore() == this) group->setPropertyStore(nullptr);
}

QDPropertyStore* QDStEditedConfiguration::inheritOf() const {
  return m_source ? m_source->inheritOf() : QDStConfiguration::inheritOf();
}

QMap<QString, QVariant> QDStEditedConfiguration::ownValues() const {
  QMap<QString, QVariant> values;
  auto* self = const_cast<QDStEditedConfiguration*>(this);
  for (const QString& key : propertyNames()) values.insert(key, self->property(key));
  return values;
}

QStringList QDStEditedConfiguration::changedSettings() const {
  const QMap<QString, QVariant> now = ownValues();
  QStringList changed;
  for (auto it = now.cbegin(); it != now.cend(); ++it)
    if (!m_start.contains(it.key()) || m_start.value(it.key()) != it.value()) changed.append(it.key());
  for (auto it = m_start.cbegin(); it != m_start.cend(); ++it)
    if (!now.contains(it.key())) changed.append(it.key());
  return changed;
}

int QDStEditedConfiguration::commit() {
  if (!m_source) return 0;
  const QStringList changed = changedSettings();
  for (const QString& key : changed) {
    if (hasProperty(key))
      storeValue(m_source, key, property(key));
    else
      m_source->unsetProperty(key);
  }
  m_start = ownValues();
  return int(changed.size());
}

QDStSettingsDialog::QDStSettingsDialog(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent ? parent->window() : nullptr, flags) {
  if (name) setObjectName(QString::fromLatin1(name));
  setModal(modal);
  setWindowTitle(tr("Configuration Settings", "Settings Dialog Caption"));
  if (parent && !parent->window()->windowIcon().isNull()) setWindowIcon(parent->window()->windowIcon());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 5, 5, 5);
  auto* top = new QHBoxLayout;
  auto* label = new QLabel(tr("Configuration:", "Label"), this);
  label->setFixedSize(label->sizeHint());
  top->addWidget(label);
  m_box = new QComboBox(this);
  m_box->setEditable(false);
  top->addWidget(m_box);
  top->addSpacing(50);
  m_manager = new QPushButton(tr("Configuration Manager...", "Push Button Text"), this);
  m_manager->setFixedSize(m_manager->sizeHint());
  top->addWidget(m_manager);
  layout->addLayout(top);
  layout->addSpacing(5);
  m_editor = new QDPropertyEditor(true, this, "settings");
  layout->addWidget(m_editor, 1);
  auto* bottom = new QHBoxLayout;
  bottom->setSpacing(10);
  bottom->addStretch();
  auto* ok = new QPushButton(tr("&Ok", "Push Button Text"), this);
  auto* cancel = new QPushButton(tr("&Cancel", "Push Button Text"), this);
  m_apply = new QPushButton(tr("&Apply", "Push Button Text"), this);
  auto* helpButton = new QPushButton(tr("&Help", "Push Button Text"), this);
  for (QPushButton* b : {ok, cancel, m_apply, helpButton}) {
    b->setAutoDefault(false);
    bottom->addWidget(b);
  }
  layout->addLayout(bottom);
  connect(m_box, &QComboBox::textActivated, this, &QDStSettingsDialog::changeConfiguration);
  connect(m_manager, &QPushButton::clicked, this, &QDStSettingsDialog::openConfigurationManager);
  connect(m_editor, &QDPropertyEditor::propertyChanged, this, &QDStSettingsDialog::setModified);
  connect(ok, &QPushButton::clicked, this, &QDStSettingsDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDStSettingsDialog::reject);
  connect(m_apply, &QPushButton::clicked, this, &QDStSettingsDialog::apply);
  connect(helpButton, &QPushButton::clicked, this, &QDStSettingsDialog::help);
  if (g_geometry) {
    setGeometry(g_geometry->rect);
    if (m_editor->splitter()) m_editor->splitter()->setSizes(g_geometry->sizes);
  } else {
    resize(700, 480);
    // The group tree 150 pixels wide, the rest for the settings.
    if (m_editor->splitter()) m_editor->splitter()->setSizes({150, 550});
  }
  m_apply->setEnabled(false);
  m_manager->setEnabled(false);
}

QDStSettingsDialog::~QDStSettingsDialog() {
  if (!g_geometry) g_geometry = std::make_unique<RememberedGeometry>();
  if (m_editor->splitter()) g_geometry->sizes = m_editor->splitter()->sizes();
  g_geometry->rect = geometry();
  m_modified = false;
  setNode(nullptr);
}

QDStEditedConfiguration* QDStSettingsDialog::editedConfiguration(const QString& name) const {
  const auto it = m_copies.find(name);
  return it == m_copies.end() ? nullptr : it->second.get();
}

void QDStSettingsDialog::setNode(QDStNode* node) {
  if (node && node != m_node && m_modified && m_node) {
    const QDStUserInterface::Answer answer = QDStUserInterface::current()->question(
        tr("Configuration settings", "Message Box Warning Title"),
        tr("You don't have validated modification.\nSave it?", "Message Box Warning Text"));
    if (answer == QDStUserInterface::Yes) commitNode();
  }
  for (const QMetaObject::Connection& c : m_nodeLinks) disconnect(c);
  m_nodeLinks.clear();
  m_apply->setEnabled(node && node == m_node);
  m_modified = false;
  m_node = node;
  m_openGroup = m_editor->editingPropertyGroup();
  m_editor->clear();
  m_box->clear();
  m_current = nullptr;
  m_copies.clear();
  m_manager->setEnabled(node != nullptr);
  if (!node) return;
  m_nodeLinks = {connect(node, &QDStNode::configurationAdded, this, &QDStSettingsDialog::addConfiguration),
                 connect(node, &QDStNode::configurationRemoved, this, &QDStSettingsDialog::removeConfiguration),
                 connect(node, &QDStNode::configurationWillBeRemoved, this,
                         &QDStSettingsDialog::beforeRemoveConfiguration),
                 connect(node, &QDStNode::configurationChanged, this, &QDStSettingsDialog::changeConfiguration),
                 connect(node, &QDStData::removed, this, &QDStSettingsDialog::clear)};
  QDStConfiguration* shown = node->configuration(m_currentName);
  if (!shown) shown = node->currentConfiguration();
  if (!shown) return;
  setWindowTitle(tr("%1 Configuration Settings", "Settings Dialog Caption, %1 is the node name").arg(node->name()));
  const QString shownName = shown->name();
  for (const QString& name : node->configurations()) addConfiguration(name);
  m_current = editedConfiguration(shownName);
  int index = m_box->findText(shownName, Qt::MatchExactly | Qt::MatchCaseSensitive);
  m_box->setCurrentIndex(index < 0 ? 0 : index);
  m_currentName = m_box->currentText();
  if (!m_current) m_current = editedConfiguration(m_currentName);
  if (m_current) showCopy(m_current, node->settingsMask() | m_current->languageType() | kStudioBit);
}

void QDStSettingsDialog::showCopy(QDStEditedConfiguration* copy, quint32 mask) {
  m_editor->setMask(mask);
  m_editor->setPropertyGroup(copy->propertyDescriptor());
  if (!m_openGroup.isEmpty()) m_editor->setEditingPropertyGroup(m_openGroup);
}

void QDStSettingsDialog::changeConfiguration(const QString& name) {
  QDStEditedConfiguration* copy = editedConfiguration(name);
  if (!m_node || !copy) return;
  m_openGroup = m_editor->editingPropertyGroup();
  m_current = copy;
  m_currentName = name;
  showCopy(copy, m_node->settingsMask() | copy->languageType());
  const QSignalBlocker block(m_box);
  m_box->setCurrentIndex(m_box->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void QDStSettingsDialog::addConfiguration(const QString& name) {
  if (!m_node) return;
  QDStConfiguration* source = m_node->configuration(name);
  if (!source) return;
  auto& slot = m_copies[name];
  const bool existed = slot != nullptr;
  if (slot.get() == m_current) m_current = nullptr;
  slot = std::make_unique<QDStEditedConfiguration>(source);
  if (!existed) m_box->addItem(name);
}

void QDStSettingsDialog::beforeRemoveConfiguration(const QString& name) {
  if (name != m_currentName) return;
  m_editor->clear();
  m_box->clear();
}

void QDStSettingsDialog::removeConfiguration(const QString& name) {
  if (name == m_currentName) {
    m_modified = false;
    m_currentName.clear();
    setNode(m_node);
    return;
  }
  const int index = m_box->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (index >= 0) m_box->removeItem(index);
  auto it = m_copies.find(name);
  if (it == m_copies.end()) return;
  if (it->second.get() == m_current) m_current = nullptr;
  m_copies.erase(it);
}

void QDStSettingsDialog::setModified(QDProperty* property) {
  m_modified = true;
  if (property && property->tag() == QLatin1String("targetName") && m_current) {
    const QString wanted = property->value().toString();
    if (QDStTargetPackageList* packages = QDStTargetPackageList::installTargetPackages())
      for (QDStTargetPackage* package : *packages)
        if (package->name() == wanted) {
          m_current->init(package);
          m_editor->setPropertyGroup(m_current->propertyDescriptor());
          update();
          break;
        }
  }
  m_apply->setEnabled(true);
}

void QDStSettingsDialog::commitNode() {
  if (!m_node) return;
  for (const auto& [name, copy] : m_copies) {
    qCWarning(lcModelTrace, "request conf = %s", qPrintable(name));
    // A configuration removed from the node meanwhile is skipped.
    if (m_node->configuration(name) == copy->source()) copy->commit();
  }
  emit commited(m_node);
  m_node->setModified(m_modified);
  m_node->settingsCommited();
  m_modified = false;
}

void QDStSettingsDialog::apply() {
  commitNode();
  m_apply->setEnabled(false);
}

void QDStSettingsDialog::accept() {
  apply();
  QDialog::accept();
}

void QDStSettingsDialog::reject() {
  m_modified = false;
  QDialog::reject();
}

QString QDStSettingsDialog::helpLink() const {
  QTreeWidgetItem* item = m_editor->listView() ? m_editor->listView()->currentItem() : nullptr;
  if (item && item->type() == QDPropertyGroupItem::Type)
    if (QDPropertyGroup* group = static_cast<QDPropertyGroupItem*>(item)->group())
      return QStringLiteral("help://#") + group->tag();
  return QStringLiteral("help://#settings-dialog");
}

void QDStSettingsDialog::help() {
  const QString link = helpLink();
  qCWarning(lcModelTrace, "call help with = %s", qPrintable(link));
  if (StudioInterface* studio = QDStData::studioIFace()) studio->openFile(link, 3, 1);
}

void QDStSettingsDialog::openConfigurationManager() {
  if (!m_node) return;
  if (auto* project = qobject_cast<QDStProject*>(m_node->rootProject())) project->configurationManager();
}

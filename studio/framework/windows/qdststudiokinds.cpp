// The studio's setting kinds, and their registration with the settings loader.
#include "windows/qdststudiokinds.h"

#include "project/qdstconfiguration.h"
#include "project/qdstnode.h"
#include "project/qdstproject.h"
#include "project/qdstprojectpref.h"
#include "projectfiles/qdstsettingsloader.h"
#include "projectfiles/qdsttargetpackage.h"
#include "windows/qdstbuildtoolbar.h"
#include "windows/qdsteditdialog.h"
#include "windows/qdstmapselector.h"
#include "windows/qdstmisraconf.h"
#include "windows/qdsttagselector.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QToolButton>

const QMap<QString, QString>& QDStPropertyTargetPackage::content() const {
  static QMap<QString, QString> installed;
  installed.clear();
  if (QDStTargetPackageList* list = QDStTargetPackageList::installTargetPackages())
    for (QDStTargetPackage* p : *list) installed.insert(p->name(), p->name());
  return installed;
}

QString QDStPropertyBuildOption::displayValue(int flags) {
  auto tr = [](const char* text) { return QCoreApplication::translate("QDStPropertyBuildOption", text); };
  QStringList words;
  const auto group = [&](int mask, const char* none, const char* all, std::initializer_list<std::pair<int, const char*>> bits) {
    if ((flags & mask) == 0)
      words.append(tr(none));
    else if ((flags & mask) == mask)
      words.append(tr(all));
    else
      for (const auto& [bit, word] : bits)
        if (flags & bit) words.append(tr(word));
  };
  group(0x3f, "No steps", "All steps",
        {{0x1, "Source Compilation"}, {0x2, "Test Compilation"}, {0x4, "Program Compilation"}, {0x8, "Link"},
         {0x10, "Execution"}, {0x20, "Report"}});
  group(0x1e00, "No code insertion", "All code insertion",
        {{0x200, "Coverage"}, {0x400, "Trace"}, {0x800, "Mem Profiling"}, {0x1000, "Perf Profiling"}});
  if (flags & 0x8000) words.append(tr("Metrics"));
  if (flags & 0x100) words.append(tr("Debug"));
  if (flags & 0x10000) words.append(tr("Code Review"));
  return words.join(u'+');
}

QWidget* QDStPropertyBuildOption::createEditor(QWidget* parent) { return new QDStPropertyBuildOptionWidget(this, parent); }

QDStPropertyBuildOptionWidget::QDStPropertyBuildOptionWidget(QDProperty* property, QWidget* parent, const char* name)
    : QDPropertyWidget(property, parent, name) {
  m_text = new QLineEdit(this);
  m_text->setReadOnly(true);
  row()->addWidget(m_text, 1);
  addEditButton();
  addResetButton();
  if (property) update(property->value());
}

void QDStPropertyBuildOptionWidget::update(const QVariant&) {
  const QSignalBlocker block(m_text);
  m_text->setText(property() ? property()->displayValue() : QString());
}

void QDStPropertyBuildOptionWidget::commit(int flags) {
  QDProperty* p = property();
  if (!p) return;
  commitValue(flags);
  if (resetButton()) resetButton()->setEnabled(p->isOverriden());
}

void QDStPropertyBuildOptionWidget::edit() {
  auto* p = dynamic_cast<QDStPropertyBuildOption*>(property());
  if (!p) return;
  QDStEditDialog dialog(this, p->name());
  dialog.resize(640, 480);
  auto* panel = new QDStBuildOptionWidget(qobject_cast<QDStConfiguration*>(p->propertyStore()), &dialog);
  panel->setValue(p->value().toInt());
  dialog.setEditor(panel);
  if (dialog.exec() == QDialog::Accepted) {
    commit(panel->value());
    update(p->value());
  }
}

QString projectBasePath(QDPropertyStore* store) {
  auto* configuration = qobject_cast<QDStConfiguration*>(store);
  QDStNode* node = configuration ? configuration->node() : nullptr;
  if (!node || !QDStData::preferences() || !QDStData::preferences()->useRelativePath()) return QString();
  auto* project = qobject_cast<QDStProject*>(node->project());
  return project ? project->directory() : QString();
}

namespace {
template <typename Kind>
QDProperty* make(const QString& tag) {
  return new Kind(tag);
}

const bool kRegistered = [] {
  QDStSettingsLoader::addKind(QStringLiteral("TargetPackage"), make<QDStPropertyTargetPackage>);
  QDStSettingsLoader::addKind(QStringLiteral("TableMap"), make<QDPropertyTableMap>);
  QDStSettingsLoader::addKind(QStringLiteral("TagSelector"), make<QDPropertyTagSelector>);
  QDStSettingsLoader::addKind(QStringLiteral("BuildOption"), make<QDStPropertyBuildOption>);
  QDStSettingsLoader::addKind(QStringLiteral("PathItem"), make<QDStPropertyProjectPathItem>);
  QDStSettingsLoader::addKind(QStringLiteral("PathBox"), make<QDStPropertyProjectPathBox>);
  QDStSettingsLoader::addKind(QStringLiteral("Misra"), make<QDStPropertyMisra>);
  return true;
}();
}  // namespace

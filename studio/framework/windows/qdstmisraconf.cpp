// The coding-rule configuration editor and its setting.
#include "windows/qdstmisraconf.h"

#include "project/qdstconfiguration.h"
#include "project/qdstdata.h"
#include "project/qdstplugin.h"
#include "project/qdsttrace.h"
#include "project/qdstui.h"
#include "project/qdstproject.h"
#include "toolkit/qdinstall.h"
#include "toolkit/qdpathbox.h"
#include "windows/qdsteditdialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString tr(const char* text, const char* comment = nullptr) {
  return QApplication::translate("QDStMisraConfEditor", text, comment);
}

const QString kDefault = QStringLiteral("<default>");
const QString kRuleFile = QStringLiteral("confrule.xml");

void critical(const QString& text) {
  QDStUserInterface::current()->message(QDStUserInterface::Critical, QDStData::caption(), text,
                                        !QDStProject::modeBatch());
}

// The directory of the project whose configuration holds the property; the current directory without one.
QString projectDirectory(QDProperty* property) {
  auto* group = property && property->group() ? dynamic_cast<QDPropertyMapGroup*>(property->group()) : nullptr;
  auto* conf = group ? qobject_cast<QDStConfiguration*>(group->propertyStore()) : nullptr;
  QDStData* project = conf && conf->node() ? conf->node()->project() : nullptr;
  return project ? project->directory() : QDir::currentPath();
}

QString pluginsDirectory() {
  StudioInterface* studio = QDStData::studioIFace();
  const QString dir = studio ? studio->pluginsDir() : QString();
  return dir.isEmpty() ? QDInstall::pluginsDir() : dir;
}

}  // namespace

// --- items ---

QDStMisraRuleItem::QDStMisraRuleItem(QTreeWidget* view, const QDomElement& element, bool group)
    : QTreeWidgetItem(view, Type), m_element(element), m_group(group) {
  setText(0, label());
}

QDStMisraRuleItem::QDStMisraRuleItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, const QDomElement& element,
                                     bool group)
    : QTreeWidgetItem(parent, after, Type), m_element(element), m_group(group) {
  setText(0, group ? label() : label() + QStringLiteral(" (") + QString::number(severity()) + u')');
}

QString QDStMisraRuleItem::label() const {
  const QString text = m_element.attribute(QStringLiteral("label"));
  return text.isEmpty() && !m_element.hasAttribute(QStringLiteral("label")) ? tr("no label") : text;
}

int QDStMisraRuleItem::severity() const {
  if (!isRule()) return -1;
  bool ok = false;
  const int value = m_element.attribute(QStringLiteral("severity")).toInt(&ok);
  return ok ? value : 0;
}

bool QDStMisraRuleItem::repeat() const {
  return isRule() && m_element.attribute(QStringLiteral("repeat")).toInt() != 0;
}

QString QDStMisraRuleItem::param() const {
  if (!isRule() || !m_element.hasAttribute(QStringLiteral("param"))) return QString();
  const QString value = m_element.attribute(QStringLiteral("param"));
  return value.isNull() ? QStringLiteral("") : value;
}

QString QDStMisraRuleItem::errMsg() const { return m_element.attribute(QStringLiteral("errMsg")); }

void QDStMisraRuleItem::setSeverity(int value) {
  if (!isRule()) return;
  m_element.setAttribute(QStringLiteral("severity"), value);
  setText(0, label() + QStringLiteral(" (") + QString::number(value) + u')');
}

void QDStMisraRuleItem::setRepeat(bool value) {
  if (isRule()) m_element.setAttribute(QStringLiteral("repeat"), value ? 1 : 0);
}

void QDStMisraRuleItem::setParam(const QString& value) {
  if (isRule()) m_element.setAttribute(QStringLiteral("param"), value);
}

// --- editor ---

QDStMisraConfEditor::QDStMisraConfEditor(QWidget* parent, const char* name) : QWidget(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(5);
  m_fileLabel = new QLabel(this);
  layout->addWidget(m_fileLabel);
  auto* splitter = new QSplitter(this);
  layout->addWidget(splitter, 1);
  m_tree = new QTreeWidget(splitter);
  m_tree->setHeaderLabels({tr("Name")});
  m_tree->header()->hide();
  m_tree->setRootIsDecorated(true);
  m_tree->setSortingEnabled(false);
  auto* right = new QWidget(splitter);
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 1);
  auto* box = new QVBoxLayout(right);
  box->setSpacing(5);
  box->setContentsMargins(5, 5, 5, 5);
  auto* row = new QHBoxLayout;
  m_severityBox = new QGroupBox(tr("Severity"), right);
  auto* radios = new QHBoxLayout(m_severityBox);
  m_severity = new QButtonGroup(this);
  const char* names[] = {"Disabled", "Warning", "Error"};
  for (int id = 0; id < 3; ++id) {
    auto* radio = new QRadioButton(tr(names[id]), m_severityBox);
    radios->addWidget(radio);
    m_severity->addButton(radio, id);
  }
  row->addWidget(m_severityBox);
  row->addStretch();
  box->addLayout(row);
  m_repeat = new QCheckBox(tr("&Show only the first occurrence"), right);
  box->addWidget(m_repeat);
  m_paramLabel = new QLabel(tr("Parameter:"), right);
  box->addWidget(m_paramLabel);
  m_param = new QLineEdit(right);
  box->addWidget(m_param);
  box->addWidget(new QLabel(QStringLiteral("<hr>"), right));
  box->addWidget(new QLabel(tr("Description:"), right));
  m_description = new QLabel(right);
  m_description->setWordWrap(true);
  box->addWidget(m_description);
  box->addStretch();
  connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { selectRule(item); });
  connect(m_severity, &QButtonGroup::idClicked, this, &QDStMisraConfEditor::setSeverity);
  connect(m_repeat, &QCheckBox::toggled, this, &QDStMisraConfEditor::setRepeat);
  connect(m_param, &QLineEdit::textChanged, this, &QDStMisraConfEditor::setParam);
  m_severityBox->setEnabled(false);
  m_repeat->setEnabled(false);
  m_param->setEnabled(false);
  m_paramLabel->hide();
  m_param->hide();
}

bool QDStMisraConfEditor::setFile(const QString& file) {
  m_file = file;
  m_tree->clear();
  m_document = std::make_unique<QDomDocument>();
  m_loaded = false;
  qCWarning(lcModelTrace, "Read XML file = %s", qPrintable(file));
  QFile input(file);
  QString message = tr("cannot open the file");
  int line = 0, column = 0;
  if (!input.open(QIODevice::ReadOnly) || !m_document->setContent(&input, &message, &line, &column)) {
    input.close();
    critical(tr("%1\n\nUnable to read the configuration rules file :%2 at line #%3 column #%4",
                "message Box Warning Text, %1 is the file name, %2 is the error message, %3 is the line number, "
                "%4 is the column number")
                 .arg(file, message)
                 .arg(line)
                 .arg(column));
    return false;
  }
  m_fileLabel->setText(file);
  const QDomElement root = m_document->documentElement();
  auto* top = new QDStMisraRuleItem(m_tree, root, true);
  top->setExpanded(true);
  init(root, top);
  m_loaded = true;
  return true;
}

void QDStMisraConfEditor::init(const QDomElement& element, QTreeWidgetItem* parent) {
  QTreeWidgetItem* previous = nullptr;
  for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
    const bool group = node.nodeName() == QLatin1String("group");
    // Comments get an item too: their element is null.
    auto* item = new QDStMisraRuleItem(parent, previous, node.toElement(), group);
    item->setExpanded(true);
    previous = item;
    if (group) init(node.toElement(), item);
  }
}

QDStMisraRuleItem* QDStMisraConfEditor::currentRule() const {
  auto* item = m_tree->currentItem();
  return item && item->type() == QDStMisraRuleItem::Type ? static_cast<QDStMisraRuleItem*>(item) : nullptr;
}

void QDStMisraConfEditor::selectRule(QTreeWidgetItem* item) {
  m_severityBox->setEnabled(false);
  m_repeat->setEnabled(false);
  m_description->clear();
  auto* rule = item && item->type() == QDStMisraRuleItem::Type ? static_cast<QDStMisraRuleItem*>(item) : nullptr;
  if (!rule) return;
  if (rule->isGroup()) {
    m_param->setEnabled(false);
    return;
  }
  m_severityBox->setEnabled(true);
  m_repeat->setEnabled(true);
  m_param->setEnabled(true);
  m_description->setText(rule->errMsg());
  const int severity = rule->severity();
  if (QAbstractButton* button = m_severity->button(qBound(0, severity, 2))) button->setChecked(true);
  m_repeat->setChecked(rule->repeat());
  const QString param = rule->param();
  m_paramLabel->setVisible(!param.isNull());
  m_param->setVisible(!param.isNull());
  if (!param.isNull()) m_param->setText(param);
}

void QDStMisraConfEditor::setSeverity(int severity) {
  if (QDStMisraRuleItem* rule = currentRule()) rule->setSeverity(severity);
}

void QDStMisraConfEditor::setRepeat(bool repeat) {
  if (QDStMisraRuleItem* rule = currentRule()) rule->setRepeat(repeat);
}

void QDStMisraConfEditor::setParam() {
  QDStMisraRuleItem* rule = currentRule();
  if (rule && !rule->param().isNull()) rule->setParam(m_param->text());
}

bool QDStMisraConfEditor::save(const QString& file, QString* error) const {
  auto fail = [error](const QString& why) {
    if (error) *error = why;
    return false;
  };
  // A file read in part must not replace a whole one.
  if (!m_loaded || !m_document) return fail(tr("the rules were not read whole"));
  QSaveFile output(file);
  if (!output.open(QIODevice::WriteOnly)) return fail(output.errorString());
  const QByteArray text = m_document->toByteArray(2);
  if (output.write(text) != text.size()) return fail(output.errorString());
  if (!output.commit()) return fail(output.errorString());
  return true;
}

// --- the setting and its editor widget ---

QWidget* QDStPropertyMisra::createEditor(QWidget* parent) { return new QDStMisraConfWidget(this, parent); }

QDStMisraConfWidget::QDStMisraConfWidget(QDProperty* property, QWidget* parent, const char* name)
    : QDPropertyWidget(property, parent, name) {
  auto* pathProperty = dynamic_cast<QDPropertyPathItem*>(property);
  m_path = new QDPathItem(pathProperty ? pathProperty->mode() : QDFileMode::ExistingFile, this);
  if (pathProperty) m_path->setFilters(pathProperty->filters());
  row()->addWidget(m_path, 1);
  addEditButton();
  addResetButton();
  connect(m_path, &QDPathItem::pathSelected, this, &QDStMisraConfWidget::commit);
  if (property) update(property->value());
}

void QDStMisraConfWidget::update(const QVariant& value) {
  const QSignalBlocker block(m_path);
  m_path->setPath(value.toString());
}

void QDStMisraConfWidget::commit(const QString& path) {
  QDProperty* p = property();
  if (!p) return;
  auto* pathProperty = dynamic_cast<QDPropertyPathItem*>(p);
  const QString base = pathProperty ? pathProperty->basePath() : QString();
  const QString text = base.isNull() ? path : QDFileUtil::absPathToRelative(base, path);
  update(text);
  commitValue(text);
  if (resetButton()) resetButton()->setEnabled(p->isOverriden());
}

QString QDStMisraConfWidget::fileToRead(const QString& value) {
  if (value == kDefault)
    return pluginsDirectory() + QStringLiteral("/Common/lib/") + kRuleFile;
  return value;
}

bool QDStMisraConfWidget::saveRules(QDStMisraConfEditor* editor, const QString& target) {
  QString error;
  if (!editor->save(target, &error)) {
    critical(tr("Unable to save the file %1 to %2.").arg(editor->file(), target) + u'\n' + error);
    return false;
  }
  commit(target);
  return true;
}

void QDStMisraConfWidget::edit() {
  QDProperty* p = property();
  if (!p) return;
  QDStEditDialog dialog(this, p->name());
  m_editor = new QDStMisraConfEditor(&dialog, "rules");
  dialog.setEditor(m_editor);
  auto* saveAs = new QPushButton(tr("&Save As..."), &dialog);
  dialog.buttonRow()->addWidget(saveAs);
  connect(saveAs, &QPushButton::clicked, this, &QDStMisraConfWidget::saveas);
  const QString value = p->value().toString();
  const QString projectDir = projectDirectory(p);
  QString readFile = value == kDefault ? fileToRead(value)
                     : QDir::isRelativePath(value) ? projectDir + u'/' + value
                                                   : value;
  m_editor->setFile(readFile);
  if (dialog.exec() == QDialog::Accepted) {
    const QString target = value == kDefault ? projectDir + u'/' + kRuleFile : m_editor->file();
    saveRules(m_editor, target);
  }
  m_editor = nullptr;
}

void QDStMisraConfWidget::saveas() {
  if (!m_editor) return;
  const QString name = QDStUserInterface::current()->askSaveFileName(
      tr("Choose a filename to save the configuration rules file under"), projectDirectory(property()),
      {tr("XML file(*.xml)")});
  if (name.isEmpty()) return;
  if (saveRules(m_editor, name)) m_editor->setFile(name);
}

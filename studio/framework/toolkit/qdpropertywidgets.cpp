// The property editor widgets and the factory that makes them.
#include "toolkit/qdpropertywidgets.h"

#include "toolkit/qdinstall.h"
#include "toolkit/qdlistview.h"
#include "toolkit/qdpathbox.h"
#include "toolkit/qdpixmap.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>
#include <QValidator>

#include <climits>

namespace {

// Runs a dialog with an editor and Ok/Cancel; true when accepted.
bool runEditDialog(QWidget* parent, const QString& caption, QWidget* editor, QDialog& dialog, const char* context) {
  dialog.setWindowTitle(caption);
  auto* layout = new QVBoxLayout(&dialog);
  layout->setContentsMargins(5, 5, 5, 5);
  editor->setParent(&dialog);
  layout->addWidget(editor);
  auto* row = new QHBoxLayout;
  row->setSpacing(5);
  layout->addLayout(row);
  auto* ok = new QPushButton(QCoreApplication::translate(context, "&Ok"), &dialog);
  auto* cancel = new QPushButton(QCoreApplication::translate(context, "&Cancel"), &dialog);
  row->addWidget(ok);
  row->addWidget(cancel);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  (void)parent;
  return dialog.exec() == QDialog::Accepted;
}

QStringList relativeTo(const QString& base, const QStringList& paths) {
  if (base.isEmpty()) return paths;
  QStringList out;
  for (const QString& p : paths) out << QDFileUtil::absPathToRelative(base, p);
  return out;
}

// A read-only combo box listing the choice texts of a map, in text order.
template <typename Map>
QComboBox* choiceBox(QWidget* parent, const Map& content) {
  auto* box = new QComboBox(parent);
  box->addItems(content.keys());
  return box;
}

// Selects the first choice whose value is `value`; no match keeps the selection.
template <typename Map, typename Value>
void selectChoice(QComboBox* box, const Map& content, const Value& value) {
  if (!box) return;
  QSignalBlocker block(box);
  for (int i = 0; i < box->count(); ++i) {
    if (content.value(box->itemText(i)) == value) {
      box->setCurrentIndex(i);
      return;
    }
  }
}

QWidget* makePropertyEditor(QDProperty* p, QWidget* parent) {
  if (auto* k = dynamic_cast<QDPropertyInt*>(p)) return new QDPropertyIntWidget(k, parent);
  if (auto* k = dynamic_cast<QDPropertyComboInt*>(p)) return new QDPropertyComboIntWidget(k, parent);
  if (auto* k = dynamic_cast<QDPropertyBool*>(p)) return new QDPropertyBoolWidget(k, parent);
  if (auto* k = dynamic_cast<QDPropertyLineEdit*>(p)) return new QDPropertyLineEditWidget(k, parent);
  if (auto* k = dynamic_cast<QDPropertyComboString*>(p)) return new QDPropertyComboStringWidget(k, parent);
  if (auto* k = dynamic_cast<QDPropertyPathItem*>(p)) return new QDPropertyPathItemWidget(k, parent);
  if (auto* k = dynamic_cast<QDPropertyPathBox*>(p)) return new QDPropertyPathBoxWidget(k, parent);
  if (auto* k = dynamic_cast<QDPropertyListBox*>(p)) return new QDPropertyListBoxWidget(k, parent);
  return nullptr;
}

const bool g_installed = [] {
  installPropertyEditors();
  return true;
}();

}  // namespace

void installPropertyEditors() {
  QDProperty::setEditorFactory(&makePropertyEditor);
}

// --- QDPropertyWidget ---

QDPropertyWidget::QDPropertyWidget(QDProperty* property, QWidget* parent, const char* name)
    : QWidget(parent), m_row(new QHBoxLayout(this)), m_property(property) {
  if (name) setObjectName(QString::fromLatin1(name));
  m_row->setContentsMargins(0, 0, 0, 0);
  m_row->setSpacing(0);
}

void QDPropertyWidget::addResetButton() {
  if (m_property && m_property->isResetable()) {
    m_resetButton = new QToolButton(this);
    m_resetButton->setIcon(GETPIX(QStringLiteral("nobuild_xpm")));
    m_resetButton->setToolTip(tr("Reset"));
    m_row->addWidget(m_resetButton);
  }
  if (m_resetButton) {
    m_resetButton->setFixedWidth(20);
    m_resetButton->setEnabled(m_property->isOverriden());
    connect(m_resetButton, &QToolButton::clicked, this, &QDPropertyWidget::reset);
  }
}

void QDPropertyWidget::addEditButton() {
  m_editButton = new QToolButton(this);
  m_editButton->setText(tr("..."));
  m_editButton->setFixedWidth(20);
  m_editButton->setToolTip(tr("Edit"));
  m_row->addWidget(m_editButton);
  connect(m_editButton, &QToolButton::clicked, this, &QDPropertyWidget::edit);
}

void QDPropertyWidget::reset() {
  if (!m_property) return;
  m_property->reset();
  update(m_property->value());
  if (m_resetButton) m_resetButton->setEnabled(m_property->isOverriden());
  emit modified(m_property);
}

void QDPropertyWidget::commitValue(const QVariant& value) {
  if (!m_property) return;
  m_property->setValue(value);
  if (m_resetButton) m_resetButton->setEnabled(m_property->isOverriden());
  emit modified(m_property);
}

// --- Typed widgets ---

QDPropertyIntWidget::QDPropertyIntWidget(QDPropertyInt* property, QWidget* parent, const char* name)
    : QDPropertyWidget(property, parent, name) {
  if (!property) return;
  m_editor = new QSpinBox(this);
  m_editor->setRange(property->min(), property->max() < property->min() ? INT_MAX : property->max());
  m_editor->setSingleStep(property->step());
  m_editor->setSuffix(property->suffix());
  row()->addWidget(m_editor, 1);
  addResetButton();
  connect(m_editor, &QSpinBox::valueChanged, this, &QDPropertyIntWidget::commit);
  update(property->value());
}

void QDPropertyIntWidget::update(const QVariant& value) {
  if (!m_editor) return;
  QSignalBlocker block(m_editor);
  m_editor->setValue(value.toInt());
}

QDPropertyComboIntWidget::QDPropertyComboIntWidget(QDPropertyComboInt* property, QWidget* parent, const char* name)
    : QDPropertyWidget(property, parent, name), m_kind(property) {
  if (!property) return;
  m_editor = choiceBox(this, property->content());
  row()->addWidget(m_editor, 1);
  addResetButton();
  connect(m_editor, &QComboBox::textActivated, this, &QDPropertyComboIntWidget::commit);
  update(property->value());
}

void QDPropertyComboIntWidget::commit(const QString& text) {
  commitValue(m_kind->content().value(text));
}

void QDPropertyComboIntWidget::update(const QVariant& value) {
  selectChoice(m_editor, m_kind->content(), value.toInt());
}

QDPropertyBoolWidget::QDPropertyBoolWidget(QDPropertyBool* property, QWidget* parent, const char* name)
    : QDPropertyWidget(property, parent, name) {
  if (!property) return;
  m_editor = new QComboBox(this);
  m_editor->addItem(property->text(false));
  m_editor->addItem(property->text(true));
  row()->addWidget(m_editor, 1);
  addResetButton();
  connect(m_editor, &QComboBox::activated, this, &QDPropertyBoolWidget::commit);
  update(property->value());
}

void QDPropertyBoolWidget::update(const QVariant& value) {
  if (!m_editor) return;
  QSignalBlocker block(m_editor);
  m_editor->setCurrentIndex(value.toInt() != 0 ? 1 : 0);
}

QDPropertyLineEditWidget::QDPropertyLineEditWidget(QDPropertyLineEdit* property, QWidget* parent, const char* name)
    : QDPropertyWidget(property, parent, name) {
  if (!property) return;
  m_editor = new QLineEdit(this);
  m_editor->setValidator(property->validator());
  row()->addWidget(m_editor, 1);
  addEditButton();
  addResetButton();
  connect(m_editor, &QLineEdit::textChanged, this, qOverload<const QString&>(&QDPropertyLineEditWidget::commit));
  update(property->value());
}

void QDPropertyLineEditWidget::update(const QVariant& value) {
  if (!m_editor) return;
  QSignalBlocker block(m_editor);
  m_editor->setText(value.toString());
}

void QDPropertyLineEditWidget::edit() {
  QDProperty* p = property();
  if (!p) return;
  QString text = p->value().toString();
  for (;;) {
    QDialog dialog(this);
    auto* editor = new QTextEdit;
    editor->setPlainText(text);
    if (!runEditDialog(this, p->name(), editor, dialog, "QDPropertyLineEditWidget")) return;
    text = editor->toPlainText();
    if (p->validator()) {
      int pos = 0;
      QString probe = text;
      if (p->validator()->validate(probe, pos) != QValidator::Acceptable) {
        QMessageBox::warning(this, tr("Text error"), tr("Illegal entered character"));
        continue;
      }
    }
    break;
  }
  commit(text);
  QSignalBlocker block(m_editor);
  m_editor->setText(p->displayValue());
}

QDPropertyComboStringWidget::QDPropertyComboStringWidget(QDPropertyComboString* property, QWidget* parent,
                                                         const char* name)
    : QDPropertyWidget(property, parent, name), m_kind(property) {
  if (!property) return;
  m_editor = choiceBox(this, property->content());
  row()->addWidget(m_editor, 1);
  addResetButton();
  connect(m_editor, &QComboBox::textActivated, this, &QDPropertyComboStringWidget::commit);
  update(property->value());
}

void QDPropertyComboStringWidget::commit(const QString& text) {
  commitValue(m_kind->content().value(text));
}

void QDPropertyComboStringWidget::update(const QVariant& value) {
  selectChoice(m_editor, m_kind->content(), value.toString());
}

QDPropertyPathItemWidget::QDPropertyPathItemWidget(QDPropertyPathItem* property, QWidget* parent, const char* name)
    : QDPropertyWidget(property, parent, name), m_kind(property) {
  if (!property) return;
  m_editor = new QDPathItem(property->mode(), this);
  m_editor->setFilters(property->filters());
  row()->addWidget(m_editor, 1);
  addResetButton();
  update(property->value());
  connect(m_editor, &QDPathItem::pathSelected, this, &QDPropertyPathItemWidget::commit);
}

void QDPropertyPathItemWidget::commit(const QString& path) {
  const QString base = m_kind->basePath();
  commitValue(base.isEmpty() ? path : QDFileUtil::absPathToRelative(base, path));
}

void QDPropertyPathItemWidget::update(const QVariant& value) {
  if (m_editor) m_editor->setPath(value.toString());
}

QDPropertyListBoxWidget::QDPropertyListBoxWidget(QDProperty* property, QWidget* parent, const char* name)
    : QDPropertyWidget(property, parent, name) {
  if (!property) return;
  m_editor = new QLineEdit(this);
  m_editor->setValidator(property->validator());
  m_editor->setText(property->displayValue());
  row()->addWidget(m_editor, 1);
  addEditButton();
  addResetButton();
  connect(m_editor, &QLineEdit::textChanged, this, qOverload<const QString&>(&QDPropertyListBoxWidget::commit));
}

void QDPropertyListBoxWidget::commit(const QString& text) {
  commit(text.split(u',', Qt::SkipEmptyParts));
}

void QDPropertyListBoxWidget::update(const QVariant&) {
  if (!m_editor || !property()) return;
  QSignalBlocker block(m_editor);
  m_editor->setText(property()->displayValue());
}

void QDPropertyListBoxWidget::edit() {
  QDProperty* p = property();
  if (!p) return;
  QDialog dialog(this);
  auto* box = new QDListBox(QString(), 0, QDListBox::AllButtons);
  box->setList(p->value().toStringList());
  if (!runEditDialog(this, p->name(), box, dialog, "QDPropertyListBoxWidget")) return;
  commit(box->getList());
  QSignalBlocker block(m_editor);
  m_editor->setText(p->displayValue());
}

QDPropertyPathBoxWidget::QDPropertyPathBoxWidget(QDPropertyPathBox* property, QWidget* parent, const char* name)
    : QDPropertyListBoxWidget(property, parent, name), m_kind(property) {}

void QDPropertyPathBoxWidget::commit(const QStringList& list) {
  commitValue(relativeTo(m_kind->basePath(), list));
}

void QDPropertyPathBoxWidget::edit() {
  if (!m_kind) return;
  QDialog dialog(this);
  auto* box = new QDPathBox(m_kind->buttonsMode(), m_kind->selectionMode(), QString(), nullptr, nullptr, m_kind->mode());
  box->setFilters(m_kind->filters());
  box->setList(m_kind->value().toStringList());
  if (!runEditDialog(this, m_kind->name(), box, dialog, "QDPropertyPathBoxWidget")) return;
  commit(box->getList());
  QSignalBlocker block(m_editor);
  m_editor->setText(m_kind->displayValue());
}

// The macro editors, the macro-list and choice editors and their tab pages.
#include "itemeditors.h"

#include "xdpfile.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QString nameIn(const char* context, const QDomElement& e) {
  return QCoreApplication::translate(context, e.attribute(QStringLiteral("Name")).toUtf8().constData());
}

QVBoxLayout* framed(QVBoxLayout* outer, int margin, int spacing) {
  QVBoxLayout* inner;
  outer->addWidget(tdpFramedBox(inner, margin, spacing));
  return inner;
}

}  // namespace

void QDCheckBox::focusInEvent(QFocusEvent* event) {
  emit checkBoxPressed();
  QCheckBox::focusInEvent(event);
}

void QDLineEdit::focusInEvent(QFocusEvent* event) {
  emit linePressed();
  QLineEdit::focusInEvent(event);
}

void QDTextEdit::focusInEvent(QFocusEvent* event) {
  emit isPressed();
  QDTdpTextEdit::focusInEvent(event);
}

// --- macro editors ---

QDTextMacro::QDTextMacro(QWidget* parent, QDomElement element) : QWidget(parent), m_element(element) {
  auto* row = new QHBoxLayout(this);
  row->addWidget(new QLabel(nameIn("QDTextMacro", m_element)));
  row->addSpacing(10);
  m_line = new QDLineEdit(this);
  m_line->setText(m_element.childNodes().at(1).firstChild().toText().data());
  row->addWidget(m_line);
  connect(m_line, &QLineEdit::textChanged, this, &QDTextMacro::saveText);
  connect(m_line, &QDLineEdit::linePressed, this, &QDTextMacro::linePressEvent);
}

void QDTextMacro::mousePressEvent(QMouseEvent*) { emit isPressed(m_element); }
void QDTextMacro::linePressEvent() { emit isPressed(m_element); }

void QDTextMacro::saveText(const QString& text) {
  setChildText(text, QStringLiteral("VALUE"), m_element, 1);
  emit itemModified();
}

QDBinaryMacro::QDBinaryMacro(QWidget* parent, QDomElement element) : QWidget(parent), m_element(element) {
  auto* row = new QHBoxLayout(this);
  m_box = new QDCheckBox(nameIn("QDBinaryMacro", m_element), this);
  m_box->setChecked(m_element.attribute(QStringLiteral("Value")) == QLatin1String("1"));
  row->addWidget(m_box);
  row->addStretch();
  connect(m_box, &QCheckBox::toggled, this, &QDBinaryMacro::saveButtonState);
  connect(m_box, &QDCheckBox::checkBoxPressed, this, &QDBinaryMacro::checkBoxPressEvent);
}

void QDBinaryMacro::saveButtonState(bool on) {
  emit isPressed(m_element);
  m_element.setAttribute(QStringLiteral("Value"), on ? QStringLiteral("1") : QStringLiteral("0"));
  emit itemModified();
}

void QDBinaryMacro::checkBoxPressEvent() { emit isPressed(m_element); }

QDOptionnalMacro::QDOptionnalMacro(QWidget* parent, QDomElement element) : QWidget(parent), m_element(element) {
  auto* row = new QHBoxLayout(this);
  m_box = new QDCheckBox(nameIn("QDOptionnalMacro", m_element), this);
  m_box->setChecked(m_element.attribute(QStringLiteral("Defined")) == QLatin1String("1"));
  row->addWidget(m_box);
  row->addSpacing(10);
  m_line = new QDLineEdit(this);
  m_line->setText(m_element.attribute(QStringLiteral("Value")));
  m_line->setEnabled(m_element.attribute(QStringLiteral("Defined")) != QLatin1String("0"));
  row->addWidget(m_line);
  connect(m_box, &QCheckBox::toggled, this, &QDOptionnalMacro::saveButtonState);
  connect(m_line, &QLineEdit::textChanged, this, &QDOptionnalMacro::saveText);
  connect(m_line, &QDLineEdit::linePressed, this, &QDOptionnalMacro::linePressEvent);
  connect(m_box, &QDCheckBox::checkBoxPressed, this, &QDOptionnalMacro::checkBoxPressEvent);
}

void QDOptionnalMacro::linePressEvent() { emit isPressed(m_element); }
void QDOptionnalMacro::checkBoxPressEvent() { emit isPressed(m_element); }

void QDOptionnalMacro::saveButtonState(bool on) {
  emit isPressed(m_element);
  m_line->setEnabled(on);
  m_element.setAttribute(QStringLiteral("Defined"), on ? QStringLiteral("1") : QStringLiteral("0"));
  emit itemModified();
}

void QDOptionnalMacro::saveText(const QString& text) {
  m_element.setAttribute(QStringLiteral("Value"), text);
  emit itemModified();
}

QWidget* makeMacroEditor(QWidget* parent, const QDomElement& macro, bool onPage) {
  const QString tag = macro.tagName();
  if (tag == QLatin1String("TEXT_MACRO") ||
      (!onPage && (tag == QLatin1String("TYPEADA") || tag == QLatin1String("CONSTANTADA") ||
                   tag == QLatin1String("CONSTANTSTRINGADA"))))
    return new QDTextMacro(parent, macro);
  if (tag == QLatin1String("BINARY_MACRO") || (!onPage && tag == QLatin1String("RENAMEADA")))
    return new QDBinaryMacro(parent, macro);
  if (tag == QLatin1String("OPTIONAL_MACRO")) return new QDOptionnalMacro(parent, macro);
  return nullptr;
}

// Connects a macro editor's two signals, whatever its kind.
template <typename Receiver, typename Pressed, typename Changed>
static void connectMacro(QWidget* editor, Receiver* receiver, Pressed pressed, Changed changed) {
  if (auto* t = qobject_cast<QDTextMacro*>(editor)) {
    QObject::connect(t, &QDTextMacro::isPressed, receiver, pressed);
    QObject::connect(t, &QDTextMacro::itemModified, receiver, changed);
  } else if (auto* b = qobject_cast<QDBinaryMacro*>(editor)) {
    QObject::connect(b, &QDBinaryMacro::isPressed, receiver, pressed);
    QObject::connect(b, &QDBinaryMacro::itemModified, receiver, changed);
  } else if (auto* o = qobject_cast<QDOptionnalMacro*>(editor)) {
    QObject::connect(o, &QDOptionnalMacro::isPressed, receiver, pressed);
    QObject::connect(o, &QDOptionnalMacro::itemModified, receiver, changed);
  }
}

// --- macro list ---

QDItemViewer::QDItemViewer(QDomElement element, QWidget* parent, QDTdpDocBrowser* browser)
    : QDTdpViewer(parent), m_element(element), m_current(element), m_browser(browser) {
  m_browser->showAnchor(m_element.attribute(QStringLiteral("Doc")));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 5, 5, 5);
  QVBoxLayout* box = framed(layout, 10, 10);
  for (QDomElement wrapper = m_element.firstChildElement(); !wrapper.isNull();
       wrapper = wrapper.nextSiblingElement()) {
    QWidget* editor = makeMacroEditor(this, wrapper.firstChild().toElement(), false);
    if (!editor) continue;
    box->addWidget(editor);
    m_macros << editor;
    connectMacro(editor, this, &QDItemViewer::updateComment, &QDItemViewer::itemHasChanged);
  }
  layout->addSpacing(10);
  m_pane.build(layout, tr("Comment for \"%1\" node:").arg(xdpLabel(m_element)),
               childText(m_element, QStringLiteral("COMMENT"), 1), 60);
  layout->addStretch();
  connect(m_pane.edit, &QTextEdit::textChanged, this, &QDItemViewer::saveComment);
}

QString QDItemViewer::title() const { return m_pane.title->text(); }

void QDItemViewer::updateComment(QDomElement& element) {
  m_current = element;
  m_pane.show(tr("Comment for \"%1\" item:").arg(element.attribute(QStringLiteral("Name"))),
              childText(element, QStringLiteral("COMMENT"), 1));
  m_browser->showAnchor(element.attribute(QStringLiteral("Doc")));
}

void QDItemViewer::itemHasChanged() { m_modified = true; }

void QDItemViewer::saveComment() {
  if (m_pane.quiet) return;
  setChildText(m_pane.edit->toPlainText(), QStringLiteral("COMMENT"), m_current, 1);
  m_modified = true;
}

void QDItemViewer::showDocumentation() {
  m_current = m_element;
  m_pane.show(QCoreApplication::translate("XDP Labels", "Comment for \"%1\" node:")
                  .arg(QCoreApplication::translate(
                      "xdp", m_element.attribute(QStringLiteral("Label")).toUtf8().constData())),
              childText(m_element, QStringLiteral("COMMENT"), 1));
  m_browser->showAnchor(m_element.attribute(QStringLiteral("Doc")));
}

// --- tab pages ---

QDFctOnglet::QDFctOnglet(QDomElement element, QWidget* parent) : QWidget(parent), m_element(element) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 5, 5, 5);
  layout->addWidget(new QLabel(childText(m_element, QStringLiteral("PROTO"), 1)));
  layout->addSpacing(5);
  m_body = new QDTextEdit(this);
  m_body->setPlainText(childText(m_element, QStringLiteral("VALUE"), 1));
  layout->addWidget(m_body);
  layout->addSpacing(5);
  layout->addWidget(new QLabel(childText(m_element, QStringLiteral("TAIL"), 1)));
  layout->addSpacing(10);
  connect(m_body, &QTextEdit::textChanged, this, &QDFctOnglet::saveText);
  connect(m_body, &QDTextEdit::isPressed, this, &QDFctOnglet::textEditPressed);
}

void QDFctOnglet::saveText() {
  setChildText(m_body->toPlainText(), QStringLiteral("VALUE"), m_element, 1);
  emit ongletModified();
}

void QDFctOnglet::textEditPressed() { emit itemPressed(m_element); }
void QDFctOnglet::mousePressEvent(QMouseEvent*) { emit itemPressed(m_element); }

QDItemOnglet::QDItemOnglet(QDomElement element, QWidget* parent) : QWidget(parent), m_element(element) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 5, 5, 5);
  layout->setSpacing(10);
  for (QDomElement wrapper = m_element.firstChildElement(); !wrapper.isNull();
       wrapper = wrapper.nextSiblingElement()) {
    QWidget* editor = makeMacroEditor(this, wrapper.firstChild().toElement(), true);
    if (!editor) continue;
    layout->addWidget(editor);
    m_macros << editor;
    connectMacro(editor, this, &QDItemOnglet::myPressed, &QDItemOnglet::itemHasChanged);
  }
  layout->addStretch();
}

void QDItemOnglet::myPressed(QDomElement& element) { emit itemPressed(element); }
void QDItemOnglet::itemHasChanged() { emit ongletModified(); }

// --- choice ---

QDChoiceViewer::QDChoiceViewer(QDomElement element, QWidget* parent, QDTdpDocBrowser* browser)
    : QDTdpViewer(parent), m_element(element), m_current(element), m_browser(browser) {
  m_browser->showAnchor(m_element.attribute(QStringLiteral("Doc")));
  m_choice = m_element.firstChildElement(QStringLiteral("CHOICE"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 5, 5, 5);
  QVBoxLayout* box = framed(layout, 10, 5);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(m_choice.attribute(QStringLiteral("Name"))));
  m_combo = new QComboBox;
  row->addWidget(m_combo, 1);
  box->addLayout(row);
  const QString value = m_choice.attribute(QStringLiteral("Value"));
  int current = -1;
  for (QDomElement data = m_choice.firstChildElement(QStringLiteral("CHOICEDATA")); !data.isNull();
       data = data.nextSiblingElement(QStringLiteral("CHOICEDATA"))) {
    if (!data.firstChild().isText()) continue;
    m_combo->addItem(data.firstChild().toText().data());
    if (m_combo->itemText(m_combo->count() - 1) == value) current = m_combo->count() - 1;
  }
  if (current >= 0) m_combo->setCurrentIndex(current);
  m_tabs = new QTabWidget;
  for (QDomElement onglet = m_choice.firstChildElement(QStringLiteral("ONGLET")); !onglet.isNull();
       onglet = onglet.nextSiblingElement(QStringLiteral("ONGLET"))) {
    const QDomElement first = onglet.firstChild().toElement();
    if (first.isNull()) continue;
    const QString tag = first.tagName();
    QWidget* page = nullptr;
    if (tag == QLatin1String("VALUEFCTPERL") || tag == QLatin1String("VALUEFCTC") ||
        tag == QLatin1String("VALUEFCTH")) {
      auto* fct = new QDFctOnglet(first, m_tabs);
      connect(fct, &QDFctOnglet::itemPressed, this, &QDChoiceViewer::updateItemComment);
      connect(fct, &QDFctOnglet::ongletModified, this, &QDChoiceViewer::ongletHasChanged);
      page = fct;
    } else if (tag == QLatin1String("ITEM")) {
      auto* items = new QDItemOnglet(onglet, m_tabs);
      connect(items, &QDItemOnglet::itemPressed, this, &QDChoiceViewer::updateItemComment);
      connect(items, &QDItemOnglet::ongletModified, this, &QDChoiceViewer::ongletHasChanged);
      page = items;
    }
    if (page) m_tabs->addTab(page, xdpLabel(onglet));
  }
  box->addWidget(m_tabs);
  m_tabs->setEnabled(isSensitive(m_combo->currentIndex()));
  m_title = tr("Comment for \"%1\" node ", "used to display title on comment window, %1 is the subject of the comment")
                .arg(xdpLabel(m_element));
  m_pane.build(layout, m_title, QString(), 60);
  connect(m_pane.edit, &QTextEdit::textChanged, this, &QDChoiceViewer::saveComment);
  connect(m_combo, qOverload<int>(&QComboBox::activated), this, &QDChoiceViewer::enableTab);
  connect(m_tabs, &QTabWidget::currentChanged, this, &QDChoiceViewer::updateComment);
}

QString QDChoiceViewer::title() const { return m_pane.title->text(); }

bool QDChoiceViewer::isSensitive(int i) const {
  if (i < 0 || m_choice.isNull()) return false;
  QDomElement data = m_choice.firstChildElement(QStringLiteral("CHOICEDATA"));
  for (int k = 0; k < i && !data.isNull(); ++k) data = data.nextSiblingElement(QStringLiteral("CHOICEDATA"));
  return !data.isNull() && data.attribute(QStringLiteral("Sensitive")) == QLatin1String("1");
}

void QDChoiceViewer::enableTab(int index) {
  if (m_choice.isNull()) return;
  m_choice.setAttribute(QStringLiteral("Value"), m_combo->itemText(index));
  m_tabs->setEnabled(isSensitive(index));
  m_modified = true;
}

void QDChoiceViewer::updateComment(int page) {
  QDomElement onglet = m_choice.firstChildElement(QStringLiteral("ONGLET"));
  for (int k = 0; k < page && !onglet.isNull(); ++k) onglet = onglet.nextSiblingElement(QStringLiteral("ONGLET"));
  if (onglet.isNull()) return;
  m_current = onglet.firstChildElement();
  m_pane.show(m_pane.title->text(), childText(onglet, QStringLiteral("COMMENT"), 2));
  m_browser->showAnchor(m_current.attribute(QStringLiteral("Doc")));
}

void QDChoiceViewer::updateItemComment(QDomElement& element) {
  m_current = element;
  const QString subject = element.hasAttribute(QStringLiteral("Name"))
                              ? QLatin1Char('"') + element.attribute(QStringLiteral("Name")) + QLatin1Char('"')
                              : QLatin1Char('"') + xdpLabel(element.parentNode().toElement()) + QLatin1Char('"');
  m_pane.show(
      tr("Comment for %1 item ", "used to display title on comment window, %1 is the subject of the comment").arg(subject),
      childText(element, QStringLiteral("COMMENT"), 1));
  m_browser->showAnchor(element.attribute(QStringLiteral("Doc")));
}

void QDChoiceViewer::ongletHasChanged() { m_modified = true; }

void QDChoiceViewer::saveComment() {
  if (m_pane.quiet) return;
  setChildText(m_pane.edit->toPlainText(), QStringLiteral("COMMENT"), m_current, 1);
  m_modified = true;
}

void QDChoiceViewer::showDocumentation() {
  m_current = m_element;
  m_pane.show(m_title, childText(m_element, QStringLiteral("COMMENT"), 1));
  m_browser->showAnchor(m_element.attribute(QStringLiteral("Doc")));
}

// Text styles, their editor, and the colour button, watch, spin box and
// shadow frame.
#include "toolkit/qdstyle.h"

#include "toolkit/qdres.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QSplitter>
#include <QTime>
#include <QTimerEvent>

// --- QDColorButton ---

QDColorButton::QDColorButton(QWidget* parent, const char* name) : QPushButton(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  connect(this, &QPushButton::clicked, this, &QDColorButton::openDialog);
}

void QDColorButton::setColor(const QColor& color, bool silent) {
  if (color == m_color) return;
  m_color = color;
  update();
  if (!silent) emit colorChanged(this);
}

void QDColorButton::setColor(const QColor* color, bool silent) {
  if (color) setColor(*color, silent);
}

void QDColorButton::openDialog() {
  const QColor chosen = QColorDialog::getColor(m_color, this);
  if (!chosen.isValid() || chosen == m_color) return;
  m_color = chosen;
  update();
  emit colorChanged(this);
}

void QDColorButton::paintEvent(QPaintEvent* event) {
  QPushButton::paintEvent(event);
  QPainter p(this);
  p.setBrush(m_color);
  p.drawRect(4, 4, width() - 8, height() - 8);
}

// --- QDDigitalWatch ---

QDDigitalWatch::QDDigitalWatch(QWidget* parent, const char* name) : QLCDNumber(8, parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(1);
  showTime();
}

void QDDigitalWatch::reset() {
  m_seconds = m_ticks = 0;
}

void QDDigitalWatch::start() {
  m_timer = startTimer(500);
}

void QDDigitalWatch::stop() {
  if (m_timer != -1) killTimer(m_timer);
  m_timer = -1;
  showTime();
}

void QDDigitalWatch::timerEvent(QTimerEvent* event) {
  if (event->timerId() != m_timer) return;
  if (++m_ticks % 2 == 0) ++m_seconds;
  showTime();
}

void QDDigitalWatch::showTime() {
  display(QTime(0, 0).addSecs(m_seconds).toString(QStringLiteral("hh:mm:ss")));
}

// --- QDSpinBox ---

QDSpinBox::QDSpinBox(QWidget* parent, const char* name) : QSpinBox(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setList(QFontDatabase::standardSizes());
}

void QDSpinBox::setList(const QList<int>& values) {
  m_values = values;
  m_cursor = 0;
  if (values.isEmpty()) return;
  setRange(values.first(), values.last());
  QSpinBox::setValue(values.first());
}

void QDSpinBox::initVal(int value) {
  if (m_values.isEmpty()) {
    QSpinBox::setValue(value);
    return;
  }
  if (value < m_values.first()) value = m_values.first();
  for (int i = 0; i < m_values.size(); ++i) {
    if (m_values[i] >= value) {
      m_cursor = i;
      QSpinBox::setValue(value);
      return;
    }
  }
  m_cursor = 0;
  QSpinBox::setValue(m_values.first());
}

int QDSpinBox::value() const {
  return m_values.isEmpty() ? QSpinBox::value() : m_values[m_cursor];
}

void QDSpinBox::stepBy(int steps) {
  if (m_values.isEmpty()) {
    QSpinBox::stepBy(steps);
    return;
  }
  for (; steps > 0 && m_cursor + 1 < m_values.size(); --steps) QSpinBox::setValue(m_values[++m_cursor]);
  for (; steps < 0 && m_cursor > 0; ++steps) QSpinBox::setValue(m_values[--m_cursor]);
}

// --- QDShadowWidget ---

QDShadowWidget::QDShadowWidget(QWidget* parent, const char* name, Qt::WindowFlags flags) : QWidget(parent, flags) {
  if (name) setObjectName(QString::fromLatin1(name));
  setAttribute(Qt::WA_OpaquePaintEvent);
  m_layout = new QGridLayout(this);
  m_layout->setContentsMargins(0, 0, 0, 0);
  m_layout->setSizeConstraint(QLayout::SetMinimumSize);
  m_layout->setColumnMinimumWidth(1, m_shadow);
  m_layout->setRowMinimumHeight(1, m_shadow);
}

QDShadowWidget::~QDShadowWidget() {
  delete m_background;
}

void QDShadowWidget::setMax(int width, int height) {
  m_maxWidth = width;
  m_maxHeight = height;
}

void QDShadowWidget::setWidget(QWidget* child) {
  m_child = child;
  m_layout->addWidget(child, 0, 0);
  QSize size = child->sizeHint() + QSize(m_shadow, m_shadow);
  if (m_maxWidth >= 0) size.setWidth(qMin(size.width(), m_maxWidth));
  if (m_maxHeight >= 0) size.setHeight(qMin(size.height(), m_maxHeight));
  resize(size);
}

QSize QDShadowWidget::sizeHint() const {
  return m_child ? m_child->sizeHint() + QSize(m_shadow, m_shadow) : QWidget::sizeHint();
}

void QDShadowWidget::paintEvent(QPaintEvent*) {
  if (m_child) {
    const QSize wanted(m_child->width() + m_shadow, m_child->height() + m_shadow);
    if (size() != wanted) {
      resize(wanted);
      return;
    }
  }
  const int xr = width() - m_shadow;
  const int yb = height() - m_shadow;
  if (!m_background) m_background = new QPixmap(parentWidget() ? parentWidget()->grab(geometry()) : QPixmap(size()));
  QPainter p(this);
  p.drawPixmap(0, 0, *m_background);
  p.setPen(Qt::lightGray);
  const int e = xr + 5;
  p.drawPoint(e, 6);
  p.drawLine(xr + 3, 6, e, 8);
  p.drawLine(xr + 1, 6, e, 10);
  int y = 7;
  for (; yb > 7 && y < yb; y += 2) p.drawLine(xr, y, e, y + 5);
  int x = xr + (yb - y);
  for (; x > 6; x -= 2) p.drawLine(x, yb, x + 5, yb + 5);
  for (int g = yb - x + 6; x > 0; x -= 2, g += 2) p.drawLine(6, g, x + 5, yb + 5);
}

// --- QDStyle ---

QDResGroup* QDStyle::toResources() const {
  auto rgb = [](const QColor& c) {
    return c.isValid() ? RGBValue{c.red(), c.green(), c.blue()} : RGBValue{0, 0, 0};
  };
  auto* label = new QDResString("label", m_label);
  label->append(new QDResString("font", m_font.toString()));
  label->append(new QDResRGB("foreground", rgb(m_foreground)));
  label->append(new QDResRGB("background", rgb(m_background)));
  return new QDResGroup(m_name.toLocal8Bit(), label);
}

void QDStyle::fromResources(QDRes* entry) {
  QDResGroup* group = entry ? entry->toResGroup() : nullptr;
  if (!group) return;
  m_name = QString::fromLocal8Bit(group->tag());
  for (QDRes* e = group->child(); e; e = e->next()) {
    if (e->isTagType("label", QDRes::String)) {
      m_label = e->toResString()->value();
    } else if (e->isTagType("font", QDRes::String)) {
      m_font.fromString(e->toResString()->value());
    } else if (QDResRGB* c = e->toResRGB()) {
      const QColor colour(c->R(), c->G(), c->B());
      if (e->isTag("foreground")) m_foreground = colour;
      if (e->isTag("background")) m_background = colour;
    }
  }
}

// --- QDStyleEditor ---

QDStyleEditor::QDStyleEditor(QWidget* parent, const char* name, bool, Qt::WindowFlags flags) : QWidget(parent, flags) {
  if (name) setObjectName(QString::fromLatin1(name));
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(5);
  auto* stylesLabel = new QLabel(tr("Styles:"), this);
  stylesLabel->setObjectName(QStringLiteral("TextLabel1_4"));
  layout->addWidget(stylesLabel);
  auto* splitter = new QSplitter(this);
  layout->addWidget(splitter, 10);
  m_list = new QListWidget(splitter);
  m_list->setObjectName(QStringLiteral("ListBox5"));
  m_detail = new QWidget(splitter);
  m_detail->setEnabled(false);
  auto* detail = new QVBoxLayout(m_detail);
  detail->setSpacing(10);
  auto* fontGroup = new QGroupBox(tr("Font"), m_detail);
  fontGroup->setObjectName(QStringLiteral("fontGroup"));
  auto* fontColumn = new QVBoxLayout(fontGroup);
  fontColumn->setSpacing(5);
  m_family = new QComboBox(fontGroup);
  m_family->setObjectName(QStringLiteral("FontBox"));
  m_family->setDuplicatesEnabled(false);
  m_family->setMinimumWidth(220);
  fontColumn->addWidget(m_family);
  auto* sizeRow = new QHBoxLayout;
  sizeRow->setSpacing(5);
  fontColumn->addLayout(sizeRow);
  auto* sizeLabel = new QLabel(tr("Font size:"), fontGroup);
  sizeLabel->setObjectName(QStringLiteral("TextLabel1"));
  m_size = new QDSpinBox(fontGroup, "FontSize");
  m_size->setMinimumWidth(100);
  sizeRow->addWidget(sizeLabel);
  sizeRow->addWidget(m_size);
  sizeRow->addStretch();
  detail->addWidget(fontGroup);
  auto* colours = new QGroupBox(tr("Text color"), m_detail);
  colours->setObjectName(QStringLiteral("ColorBox_2"));
  auto* colourGrid = new QGridLayout(colours);
  auto* foreLabel = new QLabel(tr("Foreground:"), colours);
  foreLabel->setObjectName(QStringLiteral("TextLabelFore"));
  m_fore = new QDColorButton(colours, "PushButtonFore");
  auto* backLabel = new QLabel(tr("Background:"), colours);
  backLabel->setObjectName(QStringLiteral("TextLabelback"));
  m_back = new QDColorButton(colours, "PushButtonBack");
  colourGrid->addWidget(foreLabel, 0, 0);
  colourGrid->addWidget(m_fore, 0, 1);
  colourGrid->addWidget(backLabel, 1, 0);
  colourGrid->addWidget(m_back, 1, 1);
  detail->addWidget(colours);
  auto* attributes = new QGroupBox(tr("Text Attributes"), m_detail);
  attributes->setObjectName(QStringLiteral("ButtonGroup1_2"));
  auto* attrGrid = new QGridLayout(attributes);
  m_bold = new QCheckBox(tr("Bold"), attributes);
  m_italic = new QCheckBox(tr("Italic"), attributes);
  m_underline = new QCheckBox(tr("Underline"), attributes);
  m_bold->setObjectName(QStringLiteral("Bold"));
  m_italic->setObjectName(QStringLiteral("Italic"));
  m_underline->setObjectName(QStringLiteral("Underline"));
  attrGrid->addWidget(m_bold, 0, 0);
  attrGrid->addWidget(m_italic, 0, 1);
  attrGrid->addWidget(m_underline, 1, 0);
  detail->addWidget(attributes);
  m_preview = new QLineEdit(tr("-- This is an example --"), m_detail);
  m_preview->setObjectName(QStringLiteral("LineEdit"));
  m_preview->setAlignment(Qt::AlignCenter);
  m_preview->setReadOnly(true);
  detail->addWidget(m_preview);
  detail->addStretch(10);
  // Families "foundry-name" show as "Name [foundry]".
  m_families = QFontDatabase::families();
  for (const QString& family : m_families) {
    QString shown = family;
    const qsizetype dash = family.indexOf(u'-');
    if (dash >= 0) shown = family.mid(dash + 1) + QStringLiteral(" [") + family.left(dash) + u']';
    if (!shown.isEmpty()) shown[0] = shown[0].toUpper();
    m_family->addItem(shown);
  }
  connectChanges(true);
  connect(m_list, &QListWidget::currentRowChanged, this, &QDStyleEditor::selectStyle);
}

void QDStyleEditor::connectChanges(bool on) {
  if (!on) {
    for (QObject* o : std::initializer_list<QObject*>{m_fore, m_back, m_bold, m_italic, m_underline, m_family, m_size})
      o->disconnect(this);
    return;
  }
  connect(m_fore, &QDColorButton::colorChanged, this, &QDStyleEditor::setForeground);
  connect(m_back, &QDColorButton::colorChanged, this, &QDStyleEditor::setBackground);
  connect(m_bold, &QCheckBox::toggled, this, &QDStyleEditor::setBold);
  connect(m_italic, &QCheckBox::toggled, this, &QDStyleEditor::setItalic);
  connect(m_underline, &QCheckBox::toggled, this, &QDStyleEditor::setUnderline);
  connect(m_family, &QComboBox::activated, this, &QDStyleEditor::fontChanged);
  connect(m_size, &QSpinBox::valueChanged, this, &QDStyleEditor::fontSizeChanged);
}

void QDStyleEditor::setStyles(const QList<QDStyle*>& styles) {
  m_styles = styles;
  QMap<QString, QDStyle*> byLabel;  // equal labels: the style added last
  QStringList labels;
  for (QDStyle* s : styles) {
    labels << s->label();
    byLabel.insert(s->label(), s);
  }
  labels.sort();
  QSignalBlocker block(m_list);
  m_list->clear();
  m_rowStyles.clear();
  for (const QString& label : labels) {
    m_list->addItem(label);
    m_rowStyles << byLabel.value(label);
  }
  block.unblock();
  m_list->setCurrentRow(-1);
  m_list->setCurrentRow(0);
  if (m_list->count() == 0) selectStyle(-1);
}

void QDStyleEditor::selectStyle(int row) {
  connectChanges(false);
  const bool exists = row >= 0 && row < m_rowStyles.size() && m_rowStyles[row];
  if (exists) {
    m_current = m_rowStyles[row];
    m_detail->setEnabled(true);
    const QFont font = m_current->font();
    m_size->initVal(font.pixelSize() > 0 ? font.pixelSize() : font.pointSize());
    m_fore->setColor(m_current->foreground(), true);
    m_back->setColor(m_current->background(), true);
    QPalette palette = m_preview->palette();
    if (m_current->foreground().isValid()) palette.setColor(QPalette::Text, m_current->foreground());
    if (m_current->background().isValid()) palette.setColor(QPalette::Base, m_current->background());
    m_preview->setPalette(palette);
    for (int i = 0; i < m_family->count(); ++i) {
      if (font.family().contains(m_family->itemText(i), Qt::CaseInsensitive)) {
        m_family->setCurrentIndex(i);
        break;
      }
    }
    m_bold->setChecked(font.weight() > QFont::Normal);
    m_italic->setChecked(font.italic());
    m_underline->setChecked(font.underline());
    m_preview->setFont(font);
  }
  for (QWidget* w : std::initializer_list<QWidget*>{m_preview, m_bold, m_italic, m_underline, m_family, m_size, m_fore, m_back})
    w->setEnabled(exists);
  connectChanges(true);
}

void QDStyleEditor::changed() {
  m_preview->setFont(m_current->font());
  QPalette palette = m_preview->palette();
  if (m_current->foreground().isValid()) palette.setColor(QPalette::Text, m_current->foreground());
  if (m_current->background().isValid()) palette.setColor(QPalette::Base, m_current->background());
  m_preview->setPalette(palette);
  emit modified(m_current);
}

void QDStyleEditor::setBold(bool on) {
  if (!m_current) return;
  QFont f = m_current->font();
  f.setWeight(on ? QFont::Bold : QFont::Normal);
  m_current->setFont(f);
  changed();
}

void QDStyleEditor::setItalic(bool on) {
  if (!m_current) return;
  QFont f = m_current->font();
  f.setItalic(on);
  m_current->setFont(f);
  changed();
}

void QDStyleEditor::setUnderline(bool on) {
  if (!m_current) return;
  QFont f = m_current->font();
  f.setUnderline(on);
  m_current->setFont(f);
  changed();
}

void QDStyleEditor::setForeground(QDColorButton* button) {
  if (!m_current) return;
  m_current->setForeground(button->color());
  changed();
}

void QDStyleEditor::setBackground(QDColorButton* button) {
  if (!m_current) return;
  m_current->setBackground(button->color());
  changed();
}

void QDStyleEditor::fontChanged(int index) {
  if (!m_current || index < 0 || index >= m_families.size()) return;
  QFont f(m_families[index]);
  f.setPixelSize(m_size->value());
  f.setWeight(m_bold->isChecked() ? QFont::Bold : QFont::Normal);
  f.setItalic(m_italic->isChecked());
  f.setUnderline(m_underline->isChecked());
  m_current->setFont(f);
  changed();
}

void QDStyleEditor::fontSizeChanged(int) {
  if (!m_current) return;
  QFont f = m_current->font();
  f.setPixelSize(m_size->value());
  m_current->setFont(f);
  changed();
}

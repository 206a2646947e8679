// The style editor page and the storage of styles in settings groups. Edits
// give a style other shared fonts and colours; the shared objects
// themselves never change, so other styles using them keep their look.
#include "dstyleview.h"

#include "dqtstyle.h"
#include "toolkit/qdres.h"
#include "toolkit/qdstyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

void appendTo(QDResGroup* group, QDRes*& last, QDRes* entry) {
  if (last)
    last->setNext(entry);
  else
    group->setChild(entry);
  last = entry;
  group->processCount();
}

}  // namespace

DStyleView::DStyleView(const QStringList& styleNames, QWidget* parent, const char* name, bool, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_filter(styleNames) {
  if (name) setObjectName(QString::fromLatin1(name));
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(5);
  m_stylesLabel = new QLabel(tr("Styles:", "Label"), this);
  layout->addWidget(m_stylesLabel);
  auto* splitter = new QSplitter(this);
  layout->addWidget(splitter, 10);
  m_list = new QListWidget(splitter);
  m_list->setObjectName(QStringLiteral("ListBox5"));
  m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_panel = new QWidget(splitter);
  auto* panel = new QVBoxLayout(m_panel);
  panel->setSpacing(10);
  panel->setContentsMargins(0, 0, 0, 0);
  m_panel->setEnabled(false);

  auto* fontGroup = new QGroupBox(tr("Font", "Group Box Title"), m_panel);
  fontGroup->setObjectName(QStringLiteral("fontGroup"));
  auto* fontLayout = new QVBoxLayout(fontGroup);
  fontLayout->setSpacing(5);
  m_fontBox = new QComboBox(fontGroup);
  m_fontBox->setObjectName(QStringLiteral("FontBox"));
  m_fontBox->setEditable(false);
  m_fontBox->setMinimumWidth(220);
  fontLayout->addWidget(m_fontBox);
  auto* sizeRow = new QHBoxLayout;
  sizeRow->setSpacing(5);
  sizeRow->addWidget(new QLabel(tr("Font size:", "Label"), fontGroup));
  m_sizeBox = new QDSpinBox(fontGroup);
  m_sizeBox->setObjectName(QStringLiteral("FontSize"));
  m_sizeBox->setMinimumWidth(100);
  sizeRow->addWidget(m_sizeBox);
  sizeRow->addStretch();
  fontLayout->addLayout(sizeRow);
  panel->addWidget(fontGroup);

  m_colorBox = new QGroupBox(tr("Text color", "Group Box Title"), m_panel);
  m_colorBox->setObjectName(QStringLiteral("ColorBox_2"));
  auto* colors = new QGridLayout(m_colorBox);
  auto* foreLabel = new QLabel(tr("Foreground:", "Label"), m_colorBox);
  foreLabel->setObjectName(QStringLiteral("TextLabelFore"));
  m_fore = new QDColorButton(m_colorBox, "PushButtonFore");
  auto* backLabel = new QLabel(tr("Background:", "Label"), m_colorBox);
  backLabel->setObjectName(QStringLiteral("TextLabelback"));
  m_back = new QDColorButton(m_colorBox, "PushButtonBack");
  for (QDColorButton* b : {m_fore, m_back}) b->setFixedWidth(std::max(b->sizeHint().width() / 2, 40));
  colors->addWidget(foreLabel, 0, 0);
  colors->addWidget(m_fore, 0, 1);
  colors->addWidget(backLabel, 1, 0);
  colors->addWidget(m_back, 1, 1);
  colors->setColumnStretch(2, 1);
  panel->addWidget(m_colorBox);

  m_attributes = new QGroupBox(tr("Text Attributes", "Button Group Title"), m_panel);
  m_attributes->setObjectName(QStringLiteral("ButtonGroup1_2"));
  auto* attributes = new QVBoxLayout(m_attributes);
  m_bold = new QCheckBox(tr("Bold", "Check Box Label"), m_attributes);
  m_italic = new QCheckBox(tr("Italic", "Check Box Label"), m_attributes);
  m_underline = new QCheckBox(tr("Underline", "Check Box Label"), m_attributes);
  m_dashed = new QCheckBox(tr("Dashed", "Check Box Label"), m_attributes);
  for (QCheckBox* box : {m_bold, m_italic, m_underline, m_dashed}) attributes->addWidget(box);
  panel->addWidget(m_attributes);

  m_preview = new QLineEdit(tr("-- This is an example --", "Line Edit Text"), m_panel);
  m_preview->setObjectName(QStringLiteral("LineEdit"));
  m_preview->setReadOnly(true);
  m_preview->setAlignment(Qt::AlignCenter);
  panel->addWidget(m_preview);
  panel->addStretch(10);

  m_families = QFontDatabase::families();
  connectUpdate();
  connect(m_list, &QListWidget::currentRowChanged, this, &DStyleView::setFrame);
}

QDDListBoxItem* DStyleView::itemAt(int row) const { return static_cast<QDDListBoxItem*>(m_list->item(row)); }

QString DStyleView::translatedStyleName(DStyle* style) const {
  if (!style) return QString();
  return m_translation.value(style->name(), style->name());
}

void DStyleView::initVal(DStyleList& styles) {
  QList<std::pair<QString, DStyle*>> shown;
  for (DStyle* style : styles) {
    if (!style) continue;
    bool wanted = m_filter.isEmpty();
    if (!wanted) {
      const QRegularExpression exact(QLatin1Char('^') + QRegularExpression::escape(style->name()) + QLatin1Char('$'));
      for (const QString& f : std::as_const(m_filter))
        if (exact.match(f).hasMatch()) wanted = true;
    }
    if (wanted) shown.append({translatedStyleName(style), style});
  }
  std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  disconnectUpdate();
  m_list->clear();
  for (const auto& [label, style] : shown) m_list->addItem(new QDDListBoxItem(style, label));
  connectUpdate();
  if (m_list->count() > 0) {
    m_list->setCurrentRow(0);
    setFrame(0);
  }
}

void DStyleView::connectUpdate() {
  connect(m_fore, &QDColorButton::colorChanged, this, &DStyleView::setForeground);
  connect(m_back, &QDColorButton::colorChanged, this, &DStyleView::setBackground);
  connect(m_bold, &QCheckBox::toggled, this, &DStyleView::setBold);
  connect(m_italic, &QCheckBox::toggled, this, &DStyleView::setItalic);
  connect(m_underline, &QCheckBox::toggled, this, &DStyleView::setUnderline);
  connect(m_dashed, &QCheckBox::toggled, this, &DStyleView::setDashed);
  connect(m_fontBox, &QComboBox::activated, this, &DStyleView::fontChanged);
  connect(m_sizeBox, &QSpinBox::valueChanged, this, &DStyleView::fontSizeChanged);
}

void DStyleView::disconnectUpdate() {
  disconnect(m_fore, nullptr, this, nullptr);
  disconnect(m_back, nullptr, this, nullptr);
  for (QCheckBox* box : {m_bold, m_italic, m_underline, m_dashed}) disconnect(box, nullptr, this, nullptr);
  disconnect(m_fontBox, nullptr, this, nullptr);
  disconnect(m_sizeBox, nullptr, this, nullptr);
}

QString DStyleView::familyDisplayName(const QString& family) {
  QString shown = family;
  const qsizetype dash = family.indexOf(QLatin1Char('-'));
  if (dash >= 0) shown = family.mid(dash + 1) + QStringLiteral(" [") + family.left(dash) + QLatin1Char(']');
  if (!shown.isEmpty()) shown[0] = shown[0].toUpper();
  return shown;
}

void DStyleView::showFontFlags(int flags) {
  m_bold->setChecked(flags & DFont::Bold);
  m_italic->setChecked(flags & DFont::Italic);
  m_underline->setChecked(flags & DFont::Underline);
  m_dashed->setChecked(flags & DFont::Dashed);
}

void DStyleView::setFrame(int index) {
  QDDListBoxItem* item = itemAt(index);
  if (!item || !item->style()) return;
  disconnectUpdate();
  m_panel->setEnabled(true);
  DStyle* style = item->style();
  DFont* font = item->pendingFont ? item->pendingFont : style->font();
  DColor* fore = item->pendingFore ? item->pendingFore : style->foreColor();
  DColor* back = item->pendingBack ? item->pendingBack : style->backColor();
  m_sizeBox->initVal(font ? font->size() : 12);
  updateFamilies(font ? font->name() : QString());
  QPalette palette = m_preview->palette();
  const QColor foreColor = fore ? dQtColor(fore) : QApplication::palette().color(QPalette::Active, QPalette::Text);
  const QColor backColor = back ? dQtColor(back) : QApplication::palette().color(QPalette::Active, QPalette::Base);
  m_fore->setColor(foreColor, true);
  m_back->setColor(backColor, true);
  palette.setColor(QPalette::Active, QPalette::Text, foreColor);
  palette.setColor(QPalette::Active, QPalette::Base, backColor);
  m_preview->setPalette(palette);
  QFont previewFont = m_preview->font();
  if (font) previewFont = dQtFont(font, previewFont);
  m_preview->setFont(previewFont);
  showFontFlags(font ? font->style() : 0);
  connectUpdate();
}

void DStyleView::updateFamilies(const QString& family) {
  int selected = -1, contains = -1;
  for (int i = 0; i < m_families.size(); ++i) {
    if (m_families[i] == family) {
      selected = i;
      break;
    }
    if (contains < 0 && !family.isEmpty() && m_families[i].contains(family, Qt::CaseInsensitive)) contains = i;
  }
  if (selected < 0) selected = contains;
  if (!m_familiesLoaded) {
    QStringList shown;
    for (const QString& f : std::as_const(m_families)) shown.append(familyDisplayName(f));
    m_fontBox->addItems(shown);
    m_familiesLoaded = true;
  }
  m_fontBox->setCurrentIndex(selected < 0 ? 0 : selected);
}

QList<QDDListBoxItem*> DStyleView::selectedItems() const {
  QList<QDDListBoxItem*> items;
  for (int row = 0; row < m_list->count(); ++row)
    if (m_list->item(row)->isSelected()) items.append(itemAt(row));
  return items;
}

DFont* DStyleView::editedFont(QDDListBoxItem* item) const {
  return item->pendingFont ? item->pendingFont : item->style()->font();
}

void DStyleView::setFlag(int bit, bool on) {
  for (QDDListBoxItem* item : selectedItems()) {
    DFont* font = editedFont(item);
    if (!font) break;
    item->pendingFont = DFont::getFont(font->name(), font->size(), DFont::withStyle(font->style(), bit, on));
  }
  QFont preview = m_preview->font();
  if (bit == DFont::Bold) preview.setWeight(on ? QFont::Bold : QFont::Normal);
  if (bit == DFont::Italic) preview.setItalic(on);
  if (bit == DFont::Underline) preview.setUnderline(on);
  m_preview->setFont(preview);
}

void DStyleView::setBold(bool on) { setFlag(DFont::Bold, on); }
void DStyleView::setItalic(bool on) { setFlag(DFont::Italic, on); }
void DStyleView::setUnderline(bool on) { setFlag(DFont::Underline, on); }
void DStyleView::setDashed(bool on) { setFlag(DFont::Dashed, on); }

void DStyleView::fontChanged(int index) {
  if (index < 0 || index >= m_families.size()) return;
  int flags = 0;
  for (QDDListBoxItem* item : selectedItems()) {
    DFont* font = editedFont(item);
    if (!font) break;
    item->pendingFont = DFont::getFont(m_families[index], font->size(), font->style());
    flags = font->style();
  }
  QFont preview = m_preview->font();
  preview.setFamily(m_families[index]);
  m_preview->setFont(preview);
  disconnectUpdate();
  showFontFlags(flags);
  connectUpdate();
}

void DStyleView::fontSizeChanged(int size) {
  for (QDDListBoxItem* item : selectedItems()) {
    DFont* font = editedFont(item);
    if (!font) break;
    item->pendingFont = DFont::getFont(font->name(), size, font->style());
  }
  QFont preview = m_preview->font();
  if (size > 0) preview.setPointSize(size);
  m_preview->setFont(preview);
}

void DStyleView::setForeground(QDColorButton* button) {
  const QColor c = button->color();
  for (QDDListBoxItem* item : selectedItems()) item->pendingFore = DColor::getColor(c.red(), c.green(), c.blue());
  QPalette palette = m_preview->palette();
  palette.setColor(QPalette::Active, QPalette::Text, c);
  m_preview->setPalette(palette);
}

void DStyleView::setBackground(QDColorButton* button) {
  const QColor c = button->color();
  for (QDDListBoxItem* item : selectedItems()) item->pendingBack = DColor::getColor(c.red(), c.green(), c.blue());
  QPalette palette = m_preview->palette();
  palette.setColor(QPalette::Active, QPalette::Base, c);
  m_preview->setPalette(palette);
}

void DStyleView::updateStyles() {
  for (int row = 0; row < m_list->count(); ++row) {
    QDDListBoxItem* item = itemAt(row);
    if (item->pendingFont) item->appliedFont = item->pendingFont;
    if (item->pendingFore) item->appliedFore = item->pendingFore;
    if (item->pendingBack) item->appliedBack = item->pendingBack;
    // The style points to the shared objects of the new values.
    if (item->pendingFont) item->style()->setFont(item->pendingFont);
    if (item->pendingFore) item->style()->setForeColor(item->pendingFore);
    if (item->pendingBack) item->style()->setBackColor(item->pendingBack);
  }
}

void DStyleView::updateDialog() {
  for (int row = 0; row < m_list->count(); ++row) {
    QDDListBoxItem* item = itemAt(row);
    item->pendingFont = nullptr;
    item->pendingFore = nullptr;
    item->pendingBack = nullptr;
  }
  setFrame(m_list->currentRow());
}

QDResGroup* DStyleView::toResources(const char* name) const {
  auto* group = new QDResGroup(name ? QByteArray(name) : QByteArray("STYLES"), nullptr);
  QDRes* last = nullptr;
  for (int row = 0; row < m_list->count(); ++row) {
    QDDListBoxItem* item = itemAt(row);
    if (!item->appliedFont && !item->appliedFore && !item->appliedBack) continue;
    DStyle* style = item->style();
    auto* entry = new QDResGroup("STYLE", nullptr);
    QDRes* inner = nullptr;
    appendTo(entry, inner, new QDResString("name", style->name()));
    if (item->appliedFont && style->font()) {
      auto* font = new QDResGroup("font", nullptr);
      QDRes* f = nullptr;
      appendTo(font, f, new QDResString("name", style->font()->name()));
      appendTo(font, f, new QDResInt("size", style->font()->size()));
      appendTo(font, f, new QDResInt("style", style->font()->style()));
      appendTo(entry, inner, font);
    }
    if (item->appliedFore && style->foreColor())
      appendTo(entry, inner,
               new QDResRGB("foreground", style->foreColor()->red(), style->foreColor()->green(),
                            style->foreColor()->blue()));
    if (item->appliedBack && style->backColor())
      appendTo(entry, inner,
               new QDResRGB("background", style->backColor()->red(), style->backColor()->green(),
                            style->backColor()->blue()));
    appendTo(group, last, entry);
  }
  return group;
}

void DStyleView::fromResources(QDRes* resources, const char*) {
  QDResGroup* group = resources ? resources->toResGroup() : nullptr;
  if (!group || !group->isTag("STYLES")) return;
  for (QDRes* child = group->child(); child; child = child->next()) {
    if (!child->toResGroup() || !child->isTag("STYLE")) continue;
    QDRes* nameEntry = child->search("STYLE.name");
    QDResString* name = nameEntry ? nameEntry->toResString() : nullptr;
    if (!name) continue;
    QDDListBoxItem* item = nullptr;
    for (int row = 0; row < m_list->count() && !item; ++row)
      if (m_list->item(row)->text() == name->value()) item = itemAt(row);
    if (!item) continue;
    DStyle* style = item->style();
    if (child->search("STYLE.font")) {
      QDRes* fn = child->search("STYLE.font.name");
      QDRes* fs = child->search("STYLE.font.size");
      QDRes* ff = child->search("STYLE.font.style");
      const QString family = fn && fn->toResString() ? fn->toResString()->value()
                             : style->font()         ? style->font()->name()
                                                     : QString();
      const int size = fs && fs->toResInt() ? fs->toResInt()->value() : style->font() ? style->font()->size() : 12;
      const int flags = ff && ff->toResInt() ? ff->toResInt()->value() : style->font() ? style->font()->style() : 0;
      DFont* font = DFont::getFont(family, size, flags);
      style->setFont(font);
      item->appliedFont = font;
    }
    if (QDRes* fore = child->search("STYLE.foreground"))
      if (QDResRGB* rgb = fore->toResRGB()) {
        DColor* color = DColor::getColor(rgb->R(), rgb->G(), rgb->B());
        style->setForeColor(color);
        item->appliedFore = color;
      }
    if (QDRes* back = child->search("STYLE.background"))
      if (QDResRGB* rgb = back->toResRGB()) {
        DColor* color = DColor::getColor(rgb->R(), rgb->G(), rgb->B());
        style->setBackColor(color);
        item->appliedBack = color;
      }
  }
  setFrame(m_list->currentRow());
}

QDResGroup* DStyleSerialize::styleToResources(const char* groupName, DStyle* style) {
  auto* group = new QDResGroup(QByteArray(groupName), nullptr);
  if (!style) return group;
  QDRes* last = nullptr;
  appendTo(group, last, new QDResString("name", style->name()));
  if (DColor* c = style->foreColor()) appendTo(group, last, new QDResRGB("fore", c->red(), c->green(), c->blue()));
  if (DColor* c = style->backColor()) appendTo(group, last, new QDResRGB("back", c->red(), c->green(), c->blue()));
  if (DFont* f = style->font()) {
    auto* font = new QDResGroup("font", nullptr);
    QDRes* inner = nullptr;
    appendTo(font, inner, new QDResString("name", f->name()));
    appendTo(font, inner, new QDResInt("size", f->size()));
    appendTo(font, inner, new QDResInt("style", f->style()));
    appendTo(group, last, font);
  }
  return group;
}

void DStyleSerialize::styleFromResources(QDResGroup* group, DStyle* style) {
  if (!group || !style) return;
  for (QDRes* child = group->child(); child; child = child->next()) {
    if (QDResRGB* rgb = child->toResRGB()) {
      // The style takes the shared colour of the stored value.
      if (child->isTag("fore")) style->setForeColor(DColor::getColor(rgb->R(), rgb->G(), rgb->B()));
      if (child->isTag("back")) style->setBackColor(DColor::getColor(rgb->R(), rgb->G(), rgb->B()));
    } else if (child->isTag("font") && child->toResGroup()) {
      QString family = style->font() ? style->font()->name() : QString();
      int size = style->font() ? style->font()->size() : 0;
      int flags = style->font() ? style->font()->style() : 0;
      for (QDRes* f = child->toResGroup()->child(); f; f = f->next()) {
        if (f->isTag("name") && f->toResString()) family = f->toResString()->value();
        if (f->isTag("size") && f->toResInt()) size = f->toResInt()->value();
        if (f->isTag("style") && f->toResInt()) flags = f->toResInt()->value();
      }
      style->setFont(DFont::getFont(family, size, flags));
    }
  }
}

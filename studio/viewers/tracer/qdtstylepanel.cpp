#include "qdtstylepanel.h"

#include "qdtracerpref.h"
#include "qdtstyle.h"
#include "qdtview.h"
#include "tcf.h"

#include "toolkit/qdstyle.h"

#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <map>

QDTStylePreview::QDTStylePreview(QWidget* parent) : QFrame(parent) { setFrameStyle(QFrame::Panel | QFrame::Sunken); }

void QDTStylePreview::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter p(this);
  const QRect inside = contentsRect();
  p.fillRect(inside, QDTracerPref::instance()->background);
  if (!m_copy) return;
  p.setPen(m_copy->line);
  p.setBrush(m_copy->background);
  const QRect box = inside.adjusted(15, 5, -15, -5);
  p.drawRect(box);
  p.setFont(m_copy->font);
  p.setPen(m_copy->text);
  p.drawText(box, Qt::AlignCenter, tr("-- This is an example --"));
}

QDTStylePanel::QDTStylePanel(TCF* configuration)
    : PreferenceItem(configuration->name(), QStringLiteral("tracer-pref-styles"), QStringLiteral("tracer-pref-styles")),
      m_tcf(configuration) {
  for (int i = 0; i < m_tcf->styles().count(); ++i)
    if (QDTStyle* s = drawingStyle(m_tcf->styles().at(i))) m_copies.push_back({s, QFont(), Qt::black, Qt::white, Qt::black});
}

QWidget* QDTStylePanel::createWidget(QWidget* parent) {
  auto* w = new QWidget(parent);
  m_widget = w;
  auto* column = new QVBoxLayout(w);
  column->addWidget(new QLabel(tr("Elements"), w));
  auto* row = new QHBoxLayout;
  m_list = new QListWidget(w);
  m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Sorted by name; two styles of one name both show the last of them.
  std::map<QString, int> byName;
  for (size_t i = 0; i < m_copies.size(); ++i) byName[m_copies[i].style->name()] = int(i);
  for (size_t i = 0; i < m_copies.size(); ++i) {
    auto* item = new QListWidgetItem(m_copies[i].style->name());
    item->setData(Qt::UserRole, byName[m_copies[i].style->name()]);
    m_list->addItem(item);
  }
  m_list->sortItems();
  row->addWidget(m_list, 10);
  auto* groups = new QVBoxLayout;
  auto group = [w, groups](const QString& title) {
    auto* g = new QGroupBox(title, w);
    groups->addWidget(g);
    return new QGridLayout(g);
  };
  auto button = [w](QGridLayout* grid, int line) {
    grid->addWidget(new QLabel(tr("Color"), w), line, 0);
    auto* b = new QDColorButton(w);
    b->setFixedWidth(b->sizeHint().width() / 2);
    grid->addWidget(b, line, 1);
    return b;
  };
  QGridLayout* text = group(tr("Text"));
  m_text = button(text, 0);
  text->addWidget(new QLabel(tr("Font"), w), 1, 0);
  auto* font = new QPushButton(QStringLiteral("..."), w);
  text->addWidget(font, 1, 1);
  m_back = button(group(tr("Background")), 0);
  m_line = button(group(tr("Line")), 0);
  row->addLayout(groups, 10);
  column->addLayout(row);
  m_preview = new QDTStylePreview(w);
  column->addWidget(m_preview);

  connect(m_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) { currentChanged(item); });
  connect(font, &QPushButton::clicked, this, &QDTStylePanel::chooseFont);
  connect(m_text, &QDColorButton::colorChanged, this, &QDTStylePanel::textColorChanged);
  connect(m_back, &QDColorButton::colorChanged, this, &QDTStylePanel::backColorChanged);
  connect(m_line, &QDColorButton::colorChanged, this, &QDTStylePanel::lineColorChanged);
  updateContents();
  return w;
}

QDTStyleCopy* QDTStylePanel::copyOf(QListWidgetItem* item) {
  if (!item) return nullptr;
  const int i = item->data(Qt::UserRole).toInt();
  return i >= 0 && i < int(m_copies.size()) ? &m_copies[size_t(i)] : nullptr;
}

void QDTStylePanel::updateContents() {
  for (QDTStyleCopy& c : m_copies) {
    const QFont* f = c.style->fontForZoom(QDTZoom::defaultType);
    c.font = f ? *f : QFont();
    c.text = c.style->textQColor().value_or(Qt::black);
    c.background = c.style->backgroundQColor().value_or(Qt::white);
    c.line = c.style->lineQColor().value_or(Qt::black);
  }
  if (!m_widget || !m_list->count()) return;
  m_list->clearSelection();
  m_list->setCurrentRow(0);
  m_list->item(0)->setSelected(true);
  currentChanged(m_list->item(0));
}

void QDTStylePanel::currentChanged(QListWidgetItem* item) {
  const QDTStyleCopy* c = copyOf(item);
  if (!c || !m_widget) return;
  m_text->setColor(c->text, true);
  m_back->setColor(c->background, true);
  m_line->setColor(c->line, true);
  m_preview->show(c);
}

template <typename F>
void QDTStylePanel::forSelected(F change) {
  for (QListWidgetItem* item : m_list->selectedItems())
    if (QDTStyleCopy* c = copyOf(item)) change(*c);
  m_preview->show(copyOf(m_list->currentItem()));
}

void QDTStylePanel::textColorChanged(QDColorButton* b) { forSelected([b](QDTStyleCopy& c) { c.text = b->color(); }); }
void QDTStylePanel::backColorChanged(QDColorButton* b) { forSelected([b](QDTStyleCopy& c) { c.background = b->color(); }); }
void QDTStylePanel::lineColorChanged(QDColorButton* b) { forSelected([b](QDTStyleCopy& c) { c.line = b->color(); }); }

void QDTStylePanel::chooseFont() {
  QDTStyleCopy* current = copyOf(m_list->currentItem());
  if (!current) return;
  bool ok = false;
  const QFont font = QFontDialog::getFont(&ok, current->font, m_widget);
  if (ok) forSelected([&font](QDTStyleCopy& c) { c.font = font; });
}

void QDTStylePanel::apply() {
  auto rgb = [](const QColor& c) { return RGBValue{c.red(), c.green(), c.blue()}; };
  for (QDTStyleCopy& c : m_copies) {
    c.style->setTextColor(rgb(c.text));
    c.style->setLineColor(rgb(c.line));
    c.style->setBackgroundColor(rgb(c.background));
    c.style->setFromQFont(c.font);
  }
}

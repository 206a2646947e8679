// The layout builder: lines of cells with word wrap, numbering of titles and
// lists, nested layouts of table cells and inline popups, charts and images.
#include "dtextview.h"

#include "dqtstyle.h"
#include "drepdocview.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>
#include <QTextStream>

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------- cells

DTextviewItem::DTextviewItem(DTextviewItem* parent, DTextviewItem* previous) : m_parent(parent) {
  if (previous) setPrevious(previous);
  if (parent) {
    if (!previous) {
      if (!parent->m_firstChild) parent->m_firstChild = this;
    }
    parent->m_lastChild = this;
  }
}

DTextviewItem::~DTextviewItem() {
  if (m_owned) delete m_string;
  DTextviewItem* child = m_firstChild;
  while (child) {
    DTextviewItem* next = child->m_next;
    delete child;
    child = next;
  }
}

void DTextviewItem::setRect(int x, int y, int w, int h) {
  m_x = x;
  m_y = y;
  m_w = w;
  m_h = h;
  if (m_parent) {
    m_parent->m_w = std::max(m_parent->m_w, x + w);
    m_parent->m_h = std::max(m_parent->m_h, y + h);
  }
}

void DTextviewItem::setParent(DTextviewItem* parent) {
  m_parent = parent;
  if (parent && !parent->m_firstChild) parent->m_firstChild = this;
  if (parent) parent->m_lastChild = this;
}

void DTextviewItem::setPrevious(DTextviewItem* previous) {
  m_previous = previous;
  if (previous) previous->m_next = this;
}

void DTextviewItem::setText(QString* string, int start, int length, bool owned) {
  if (m_owned && m_string != string) delete m_string;
  m_string = string;
  m_start = start;
  m_length = length;
  m_owned = owned;
}

QString DTextviewItem::text() const { return m_string ? m_string->mid(m_start, m_length) : QString(); }

void DTextviewItem::dump(QTextStream& stream, int level) const {
  // Siblings in a loop, children by recursion: a layout has few levels and
  // many siblings.
  for (const DTextviewItem* cell = this; cell; cell = cell->m_next) {
    const QString indent(level, QLatin1Char('\t'));
    stream << indent << "<item x=\"" << cell->m_x << "\" y=\"" << cell->m_y << "\" w=\"" << cell->m_w << "\" h=\""
           << cell->m_h << "\" >\n";
    if (cell->m_firstChild) cell->m_firstChild->dump(stream, level + 1);
    if (cell->m_string) stream << indent << "<text>" << cell->text() << "</text>\n";
    stream << indent << "</item>\n";
  }
}

// ---------------------------------------------------------------- builder

DTextviewBuilder::DTextviewBuilder(DRepdocView* view) : m_view(view), m_openPopups(&m_ownOpenPopups) { reset(); }

DTextviewBuilder::~DTextviewBuilder() { delete m_root; }

void DTextviewBuilder::setDefaultFont(const QFont& font) {
  m_defaultFont = font;
  m_hasDefaultFont = true;
  m_font = m_previousFont = font;
}

void DTextviewBuilder::reset() {
  delete m_root;
  m_root = new DTextviewItem(nullptr, nullptr);
  m_root->setPosition(1);
  m_document = nullptr;
  m_font = m_hasDefaultFont ? m_defaultFont : m_view ? m_view->font() : QApplication::font();
  m_previousFont = m_font;
  m_lines = 0;
  m_x = m_y = m_lineWidth = m_lineHeight = 0;
  m_lineFirst = m_last = nullptr;
  m_align = 0;
  m_listDepth = m_numberedDepth = 0;
  m_titleLevel = 0;
  std::fill(std::begin(m_titleCounters), std::end(m_titleCounters), 0);
  std::fill(std::begin(m_listCounters), std::end(m_listCounters), 0);
  m_top = m_bottom = m_left = m_right = 0;
  m_position = 1;
  m_descents.clear();
}

DTextviewItem* DTextviewBuilder::takeText() {
  DTextviewItem* root = m_root;
  m_root = nullptr;
  reset();
  return root;
}

void DTextviewBuilder::make(DItem* item, QPainter* painter) { make(item, painter ? painter->device() : nullptr); }

void DTextviewBuilder::make(DItem* item, QPaintDevice* device) {
  m_device = device;
  m_descents.clear();
  const QFont saved = applyFont(item);
  doItem(item);
  if (!stopped()) newLine();
  restoreFont(saved);
  m_root->m_w += m_right;
  m_root->m_h += m_bottom;
}

void DTextviewBuilder::doAll(DDocument* first) {
  m_align = 0;
  DIterator::doAll(first);
}

void DTextviewBuilder::setMaxWidth(int w) {
  if (w <= 0)
    w = 0;
  else if (w <= 30)
    w = 30;
  m_maxWidth = w;
  if (m_wordWrap) {
    m_maxWidth = w - m_left - m_right;
    if (m_maxWidth < 30) m_maxWidth = m_left + m_right + 30;
  }
}

void DTextviewBuilder::setMargin(int left, int right, int top, int bottom) {
  if (m_wordWrap) m_maxWidth += m_left + m_right;
  m_left = left;
  m_right = right;
  m_top = top;
  m_bottom = bottom;
  if (m_wordWrap) {
    m_maxWidth -= left + right;
    if (m_maxWidth < 30) m_maxWidth = left + right + 30;
  }
}

void DTextviewBuilder::setPosition(int position) {
  m_position = unsigned(position);
  if (m_root) m_root->setPosition(unsigned(position));
}

QFont DTextviewBuilder::getFont(DItem* item) const {
  for (DItem* i = item; i; i = i->parent())
    if (i->style() && i->style()->font()) return dQtFont(i->style()->font(), m_font);
  return m_hasDefaultFont ? m_defaultFont : m_view ? m_view->font() : QApplication::font();
}

QFont DTextviewBuilder::applyFont(DItem* item) {
  const QFont previous = m_font;
  if (item && item->style() && item->style()->font()) {
    m_previousFont = m_font;
    m_font = dQtFont(item->style()->font(), m_font);
  }
  return previous;
}

int DTextviewBuilder::textWidth(const QString& text) const {
  return QFontMetrics(m_font, m_device).horizontalAdvance(text);
}

int DTextviewBuilder::pieceWidth(const QString* string, int from, int to) const {
  return QFontMetrics(m_font, m_device).horizontalAdvance(string->mid(from, to - from));
}

DTextviewItem* DTextviewBuilder::appendItem(int w, int h, DItem* item, int length) {
  auto* cell = new DTextviewItem(m_root, m_last);
  cell->setRect(m_left + m_x, m_top + m_y, w, h);
  if (!m_lineFirst) {
    ++m_lines;
    m_lineFirst = cell;
    m_lineHeight = h;
  } else {
    m_lineHeight = std::max(m_lineHeight, h);
  }
  m_lineWidth += w;
  m_x += w;
  cell->setPosition(m_position);
  cell->setNumberLine(m_lines);
  cell->setRepdocItem(item);
  m_position += unsigned(std::max(length, 0));
  m_last = cell;
  return cell;
}

void DTextviewBuilder::textCell(DItem* item, QString* string, int start, int length, int w, int h) {
  appendItem(w, h, item, length)->setText(string, start, length, false);
}

void DTextviewBuilder::newLine() {
  if (m_lineFirst) {
    int x = m_left;
    if (m_align == 1) x += m_maxWidth - m_lineWidth;
    if (m_align == 2) x += (m_maxWidth - m_lineWidth) / 2;
    // Descents need the cells' items: a cancelled layout (whose documents
    // may be gone) only places the cells.
    auto descentOf = [this](DTextviewItem* cell) {
      if (stopped() || !cell->repdocItem()) return 0;
      const DFont* font = nullptr;
      for (DItem* i = cell->repdocItem(); i && !font; i = i->parent())
        if (i->style()) font = i->style()->font();
      auto it = m_descents.constFind(font);
      if (it != m_descents.constEnd()) return *it;
      const int descent = QFontMetrics(getFont(cell->repdocItem()), m_device).descent();
      m_descents.insert(font, descent);
      return descent;
    };
    int maxDescent = 0;
    for (DTextviewItem* c = m_lineFirst; c; c = c->next()) maxDescent = std::max(maxDescent, descentOf(c));
    for (DTextviewItem* c = m_lineFirst; c; c = c->next()) {
      c->moveTo(x, c->y() + descentOf(c) + m_lineHeight - c->h() - maxDescent);
      x += c->w();
      if (m_root) {
        m_root->m_w = std::max(m_root->m_w, c->x() + c->w());
        m_root->m_h = std::max(m_root->m_h, c->y() + c->h());
      }
    }
  }
  m_x = 20 * m_listDepth;
  m_y += m_lineHeight;
  m_lineWidth = m_lineHeight = 0;
  m_lineFirst = nullptr;
}

QString DTextviewBuilder::titleNumber(int level) const {
  const int n = level < m_titleLevelMax ? level : m_titleLevelMax - 1;
  QString text;
  for (int i = 0; i <= n && i < 6; ++i) {
    if (i) text += QLatin1Char('.');
    text += QString::number(m_titleCounters[i]);
  }
  return text + QStringLiteral(" - ");
}

void DTextviewBuilder::listItemNumber(DItem* item) {
  if (m_listDepth == 0 || !item->parent() || !item->parent()->toList()) return;
  DList* list = item->parent()->toList();
  newLine();
  if (list->isBulleted()) {
    const int w = m_bullet.width() + m_bulletSpacing;
    m_x -= w;
    appendItem(w, m_bullet.height(), list, 0);
  } else {
    const int level = std::clamp(m_numberedDepth - 1, 0, 5);
    ++m_listCounters[level];
    auto* text = new QString(m_listFormat);
    text->replace(QLatin1String("%d"), QString::number(m_listCounters[level]));
    const int w = textWidth(*text);
    m_x -= w;
    appendItem(w, QFontMetrics(m_font, m_device).lineSpacing(), list, int(text->size()))
        ->setText(text, 0, int(text->size()), true);
  }
}

void DTextviewBuilder::buildGetNextWord(const QString* string, int* c, int end) {
  static const QString separators = QStringLiteral(" ,.?;:/()[]\\");
  for (int i = *c + 1; i < end; ++i) {
    const QChar ch = string->at(i);
    if (ch == QLatin1Char('\n') || separators.contains(ch)) {
      *c = i;
      return;
    }
  }
  *c = end;
}

void DTextviewBuilder::buildTextBuffer(DItem* item, QString* string) {
  if (!string || string->isEmpty()) return;
  int start = 0;
  const int size = int(string->size());
  for (int i = 0; i < size; ++i) {
    if (string->at(i) != QLatin1Char('\n')) continue;
    buildPourBuffer(item, string, start, i);
    newLine();
    start = i + 1;
    if (stopped()) return;
  }
  if (start < size) buildPourBuffer(item, string, start, size);
}

void DTextviewBuilder::buildPourBuffer(DItem* item, QString* string, int start, int end) {
  const QFontMetrics fm(m_font, m_device);
  const int ls = fm.lineSpacing();
  if (start >= end) {
    if (start < string->size() && string->at(start) == QLatin1Char('\n'))
      textCell(item, string, start, 0, 0, ls);
    else
      m_lineHeight = std::max(m_lineHeight, ls);
    return;
  }
  const int whole = pieceWidth(string, start, end);
  if (!m_wordWrap || m_lineWidth + whole <= m_maxWidth) {
    textCell(item, string, start, end - start, whole, ls);
    return;
  }
  int p = start, c = start, fittedWidth = 0, fittedEnd = start, lastWidth = 0;
  while (c < end) {
    buildGetNextWord(string, &c, end);
    const int width = pieceWidth(string, p, c);
    lastWidth = width;
    if (m_lineWidth + width <= m_maxWidth) {
      fittedWidth = width;
      fittedEnd = c;
      if (c >= end) break;
      continue;
    }
    if (fittedWidth < 1) {
      if (m_lineFirst) newLine();
      // The longest prefix narrower than the line, found by halving; a
      // character wider than the line goes alone on its line and the rest
      // of the text follows it.
      int lo = 1, hi = end - p;
      if (pieceWidth(string, p, p + 1) >= m_maxWidth) {
        lo = 1;
      } else {
        while (lo < hi) {
          const int mid = (lo + hi + 1) / 2;
          if (pieceWidth(string, p, p + mid) < m_maxWidth)
            lo = mid;
          else
            hi = mid - 1;
        }
      }
      textCell(item, string, p, lo, pieceWidth(string, p, p + lo), ls);
      if (p + lo >= end) return;
      newLine();
      p = c = p + lo;
      fittedWidth = lastWidth = 0;
      fittedEnd = p;
      continue;
    }
    textCell(item, string, p, fittedEnd - p, fittedWidth, ls);
    newLine();
    p = c = fittedEnd;
    fittedWidth = lastWidth = 0;
  }
  if (lastWidth != 0 && c > p) textCell(item, string, p, c - p, lastWidth, ls);
}

void DTextviewBuilder::doDocument(DItem* item) {
  DDocument* document = item->toDocument();
  if (!document) return;
  m_align = 0;
  m_document = document;
  const QFont saved = applyFont(item);
  doItemChildren(item);
  restoreFont(saved);
}

void DTextviewBuilder::doSection(DItem* item) {
  if (!item->toSection()) return;
  const QFont saved = applyFont(item);
  newLine();
  appendItem(0, 0, item, 0);
  doItemChildren(item);
  restoreFont(saved);
}

void DTextviewBuilder::doTitle(DItem* item) {
  DTitle* title = item->toTitle();
  if (!title) return;
  const QFont saved = applyFont(item);
  m_titleLevel = title->level();
  // Titles deeper than the six counters advance the last one.
  const int index = std::clamp(m_titleLevel, 0, 5);
  ++m_titleCounters[index];
  for (int i = index + 1; i < 6 && i < m_titleLevelMax; ++i) m_titleCounters[i] = 0;
  auto* number = new QString(titleNumber(m_titleLevel));
  const QFontMetrics fm(m_font, m_device);
  m_y += int(fm.lineSpacing() * m_titleSpacing);
  newLine();
  appendItem(fm.horizontalAdvance(*number), fm.lineSpacing(), item, int(number->size()))
      ->setText(number, 0, int(number->size()), true);
  doItemChildren(item);
  if (stopped()) return;
  newLine();
  restoreFont(saved);
}

void DTextviewBuilder::doHeader(DItem* item) {
  const QFont saved = applyFont(item);
  newLine();
  doItemChildren(item);
  if (stopped()) return;
  newLine();
  restoreFont(saved);
}

void DTextviewBuilder::doFooter(DItem* item) { doHeader(item); }

void DTextviewBuilder::doPageBreak(DItem*) { newLine(); }

void DTextviewBuilder::doParagraph(DItem* item) {
  DParagraph* paragraph = item->toParagraph();
  if (!paragraph) return;
  const int savedAlign = m_align;
  newLine();
  m_align = paragraph->align();
  listItemNumber(item);
  const QFont saved = applyFont(item);
  doItemChildren(item);
  if (stopped()) return;
  newLine();
  m_align = savedAlign;
  restoreFont(saved);
}

void DTextviewBuilder::doText(DItem* item) {
  DText* text = item->toText();
  if (!text) return;
  listItemNumber(item);
  const QFont saved = applyFont(item);
  buildTextBuffer(item, text->ptrText());
  restoreFont(saved);
}

QSize DTextviewBuilder::imageSize(const QString& name) {
  const QString dir = m_view ? m_view->searchPath(name) : [&]() {
    for (const QString& d : m_searchPaths)
      if (QFileInfo(d + QLatin1Char('/') + name).isFile()) return d;
    return QDir::currentPath();
  }();
  const QString path = dir + QLatin1Char('/') + name;
  auto it = m_imageSizes.constFind(path);
  if (it != m_imageSizes.constEnd()) return *it;
  QImageReader reader(path);
  QSize size = reader.size();
  if (!size.isValid() || size.isEmpty()) size = QSize(50, 50);
  size = size.boundedTo(QSize(8192, 8192));
  m_imageSizes.insert(path, size);
  return size;
}

void DTextviewBuilder::doImage(DItem* item) {
  DImage* image = item->toImage();
  if (!image) return;
  listItemNumber(item);
  const QSize size = imageSize(image->name());
  if (m_wordWrap && m_lineWidth + size.width() > m_maxWidth) newLine();
  appendItem(size.width(), size.height(), item, 0);
}

void DTextviewBuilder::doList(DItem* item) {
  DList* list = item->toList();
  if (!list) return;
  newLine();
  const QFont saved = applyFont(item);
  for (int i = std::max(m_numberedDepth, 0); i < 6; ++i) m_listCounters[i] = 0;
  const int depth = m_listDepth, numbered = m_numberedDepth;
  ++m_listDepth;
  if (list->listType() == DList::NUMBERED) ++m_numberedDepth;
  doItemChildren(item);
  if (stopped()) return;
  m_listDepth = depth;
  m_numberedDepth = numbered;
  newLine();
  restoreFont(saved);
}

void DTextviewBuilder::doLink(DItem* item) {
  const QFont saved = applyFont(item);
  doItemChildren(item);
  restoreFont(saved);
}

void DTextviewBuilder::doTag(DItem* item) { appendItem(0, 0, item, 0); }

void DTextviewBuilder::doTable(DItem* item) {
  DTable* table = item->toTable();
  if (!table) return;
  listItemNumber(item);
  const QFont saved = applyFont(item);
  newLine();
  DTable* outer = m_table;
  m_table = table;
  doItemChildren(item);
  m_table = outer;
  restoreFont(saved);
}

void DTextviewBuilder::doRow(DItem* item) {
  m_column = 0;
  const QFont saved = applyFont(item);
  doItemChildren(item);
  restoreFont(saved);
  if (stopped()) return;
  for (DTextviewItem* c = m_lineFirst; c; c = c->next())
    if (c->repdocItem() && c->repdocItem()->toCell()) c->setHeight(m_lineHeight);
  newLine();
}

void DTextviewBuilder::nestedBlock(DItem* item, DItem* children, int width, int margins[4], bool text,
                                   bool exactWidth) {
  DTextviewBuilder nested(m_view);
  nested.setProgressMonitor(progressMonitor());
  nested.m_openPopups = m_openPopups;
  nested.m_searchPaths = m_searchPaths;
  nested.m_imageSizes = m_imageSizes;
  nested.m_device = m_device;
  nested.m_flatPopup = m_flatPopup;
  nested.m_bullet = m_bullet;
  nested.m_document = m_document;
  nested.m_wordWrap = true;
  nested.m_font = nested.m_previousFont = m_font;
  if (m_hasDefaultFont) {
    nested.m_defaultFont = m_defaultFont;
    nested.m_hasDefaultFont = true;
  }
  nested.setPosition(int(m_position));
  nested.setMaxWidth(width);
  nested.setMargin(margins[0], margins[1], margins[2], margins[3]);
  if (text) {
    if (DCellText* cell = item->toCellText()) nested.buildTextBuffer(item, cell->ptrText());
  } else {
    nested.doItemChildren(children);
  }
  if (!stopped()) nested.newLine();
  nested.m_root->m_w += nested.m_right;
  nested.m_root->m_h += nested.m_bottom;
  const unsigned start = m_position;
  m_position = nested.m_position;
  DTextviewItem* block = nested.m_root;
  nested.m_root = nullptr;
  block->m_parent = m_root;
  if (m_last)
    block->setPrevious(m_last);
  else if (!m_root->m_firstChild)
    m_root->m_firstChild = block;
  m_root->m_lastChild = block;
  block->setRepdocItem(item);
  const int p = margins[4];
  const int w = exactWidth ? width : std::max(width, block->w());
  block->setRect(m_left + m_x, m_top + m_y, w, block->h() + p);
  block->setPosition(start);
  if (!m_lineFirst) {
    ++m_lines;
    m_lineFirst = block;
    m_lineHeight = block->h();
  } else {
    m_lineHeight = std::max(m_lineHeight, block->h());
  }
  block->setNumberLine(m_lines);
  m_last = block;
  m_x += w;
  m_lineWidth += w;
}

void DTextviewBuilder::doCell(DItem* item) {
  DCell* cell = item->toCell();
  if (!cell) return;
  const int span = int(std::min(cell->colSpan(), 99u));
  int width = 0;
  for (int c = m_column; c <= m_column + span; ++c) {
    const float fraction = m_table ? m_table->getColumnWidth(c) : 1.0f;
    const double w = std::isfinite(fraction) ? std::floor(double(fraction) * m_maxWidth) : 0.0;
    width += std::max(40, int(std::clamp(w, 0.0, 1.0e6)));
  }
  const int p = QFontMetrics(m_font, m_device).height() / 10;
  int margins[5];
  const int border = m_table ? m_table->border() : 0;
  if (m_table && border <= 5) {
    const bool inRow = cell->parent() && cell->parent()->toRow();
    if (!inRow) {
      margins[0] = margins[1] = margins[2] = margins[3] = p + border;
    } else {
      margins[0] = p + border;
      margins[2] = p + border;
      margins[1] = cell->next() ? p : p + border;
      margins[3] = cell->parent()->next() ? p : p + border;
    }
  } else {
    margins[0] = margins[1] = margins[2] = margins[3] = p + 5;
  }
  margins[4] = p;
  const QFont saved = applyFont(item);
  nestedBlock(item, item, width, margins, cell->toCellText() != nullptr,
              cell->toCellText() != nullptr && !m_wordWrap);
  restoreFont(saved);
  m_column += span + 1;
}

void DTextviewBuilder::doCellText(DItem* item) { doCell(item); }

void DTextviewBuilder::doPopupLink(DItem* item) {
  DPopupLink* link = item->toPopupLink();
  if (!link) return;
  const QFont saved = applyFont(item);
  doItemChildren(item);
  restoreFont(saved);
  if (!m_flatPopup || stopped()) return;
  DPopup* popup = findPopup(m_document, link);
  if (!popup || m_openPopups->contains(popup)) return;
  m_openPopups->insert(popup);
  const QFont before = applyFont(popup);
  int margins[5] = {5, 5, 5, 5, 0};
  nestedBlock(popup, popup, m_maxWidth, margins, false, false);
  restoreFont(before);
  m_openPopups->remove(popup);
}

void DTextviewBuilder::doPopup(DItem* item) {
  if (!m_drawPopup) return;
  m_align = 0;
  doItemChildren(item);
}

void DTextviewBuilder::doGraphic(DItem* item) {
  DGraphic* graphic = item->toGraphic();
  if (!graphic) return;
  const double A = m_maxWidth;
  const double w = graphic->width(), h = graphic->height() > 0 ? graphic->height() : 1.0;
  const double r = w > 0 ? w / h : 1.0;
  double width, height;
  if (r <= 1) {
    width = std::trunc(w * A);
    height = h * A;
    if (width < 100) {
      width = 100;
      height = 100 / r;
    }
  } else {
    height = h * A;
    width = w * A;
    if (height < 100) {
      height = 100;
      width = r * 100;
    }
  }
  auto side = [](double v) { return std::isfinite(v) ? int(std::clamp(v, 1.0, 8192.0)) : 100; };
  appendItem(side(width), side(height), item, 0);
}

DTextviewItem* DTextviewBuilder::makeHeader(DSection* section, int width, QPaintDevice* device) {
  if (!section || !section->header()) return nullptr;
  DTextviewBuilder builder(m_view);
  if (m_hasDefaultFont) builder.setDefaultFont(m_defaultFont);
  builder.setWordWrap(true);
  builder.setMaxWidth(width);
  builder.make(section->header(), device);
  DTextviewItem* root = builder.m_root;
  builder.m_root = nullptr;
  return root;
}

DTextviewItem* DTextviewBuilder::makeFooter(DSection* section, int width, QPaintDevice* device) {
  if (!section || !section->footer()) return nullptr;
  DTextviewBuilder builder(m_view);
  if (m_hasDefaultFont) builder.setDefaultFont(m_defaultFont);
  builder.setWordWrap(true);
  builder.setMaxWidth(width);
  builder.make(section->footer(), device);
  DTextviewItem* root = builder.m_root;
  builder.m_root = nullptr;
  return root;
}

static DTextviewItem* mapPoint(DTextviewItem* parent, int x, int y, int& dx, int& dy) {
  for (DTextviewItem* c = parent->firstChild(); c; c = c->next()) {
    if (x < c->x() || x > c->x() + c->w() || y < c->y() || y > c->y() + c->h()) continue;
    if (c->firstChild())
      if (DTextviewItem* inner = mapPoint(c, x - c->x(), y - c->y(), dx, dy)) return inner;
    dx = x - c->x();
    dy = y - c->y();
    return c;
  }
  return nullptr;
}

static DTextviewItem* mapPosition(DTextviewItem* parent, int position) {
  for (DTextviewItem* c = parent->firstChild(); c; c = c->next()) {
    if (c->firstChild())
      if (DTextviewItem* inner = mapPosition(c, position)) return inner;
    if (int(c->position()) <= position && position <= int(c->position()) + c->length()) return c;
  }
  return nullptr;
}

DTextviewItem* DTextviewBuilder::mapPointToCell(int x, int y, int& dx, int& dy) const {
  return m_root ? mapPoint(m_root, x, y, dx, dy) : nullptr;
}

DTextviewItem* DTextviewBuilder::mapPositionToCell(int position) const {
  return m_root ? mapPosition(m_root, position) : nullptr;
}

// The document view: documents and layout, painting, selection and copy,
// links and moves, search, keyboard and wheel, chart tooltips and rotation.
#include "drepdocview.h"

#include "dchartpainter.h"
#include "dqtstyle.h"
#include "dtextview.h"
#include "toolkit/qdmessagebox.h"
#include "toolkit/qdpixmap.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPixmapCache>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>

#include <functional>

namespace {

bool interactiveView = true;

// The list bullet: a black dot 8 pixels across in a 15 by 15 transparent square.
const char* const mini_bullet_xpm[] = {"15 15 2 1",       ". c None",        "# c #000000",     "...............",
                                       "...............", "...............", "...............", "...............",
                                       ".......##......", ".....######....", ".....######....", "....########...",
                                       "....########...", ".....######....", ".....######....", ".......##......",
                                       "...............", "..............."};

}  // namespace

void DRepdocView::setInteractive(bool on) { interactiveView = on; }

DRepdocView::DRepdocView(QWidget* parent, const char* name, Qt::WindowFlags flags) : QAbstractScrollArea(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  if (flags) setWindowFlags(flags);
  m_builder = new DTextviewBuilder(this);
  m_builder->setListBullet(GETPIX(QStringLiteral("mini_bullet_xpm"), mini_bullet_xpm));
  m_autoscrollTimer = new QTimer(this);
  connect(m_autoscrollTimer, &QTimer::timeout, this, &DRepdocView::doAutoScroll);
  setFocusPolicy(Qt::WheelFocus);
  initView();
}

DRepdocView::~DRepdocView() {
  delete m_builder;
  delete m_tooltipWindow.data();
}

void DRepdocView::initView() {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_tooltipTimer = new QTimer(this);
  m_tooltipTimer->setSingleShot(true);
  connect(m_tooltipTimer, &QTimer::timeout, this, &DRepdocView::startTooltip);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(false);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setMouseTracking(true);
  m_defaultCursor = viewport()->cursor();
}

int DRepdocView::contentsX() const { return horizontalScrollBar()->value(); }

int DRepdocView::contentsY() const { return verticalScrollBar()->value(); }

void DRepdocView::setContentsPos(int x, int y) {
  horizontalScrollBar()->setValue(x);
  verticalScrollBar()->setValue(y);
}

void DRepdocView::resizeContents(int w, int h) {
  horizontalScrollBar()->setRange(0, std::max(0, w - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
  verticalScrollBar()->setRange(0, std::max(0, h - viewport()->height()));
  verticalScrollBar()->setPageStep(viewport()->height());
  verticalScrollBar()->setSingleStep(20);
  horizontalScrollBar()->setSingleStep(20);
}

void DRepdocView::scrollContentsBy(int, int) { viewport()->update(); }

void DRepdocView::emitAvailability() {
  emit nextAvailable(!m_documents.isEmpty() && m_documents.last() != m_current);
  emit prevAvailable(!m_documents.isEmpty() && m_documents.first() != m_current);
}

void DRepdocView::setDocument(DDocument* document, bool makeCurrent) {
  for (DItem* d = document; d; d = d->next())
    if (DDocument* doc = d->toDocument()) m_documents.append(doc);
  if (makeCurrent && document) {
    m_current = document;
    m_search.reset();
    emitAvailability();
    rebuildDoc();
  } else {
    emitAvailability();
  }
}

void DRepdocView::clearDocs() {
  m_current = nullptr;
  m_documents.clear();
  m_search.reset();
  m_hoveredLink = nullptr;
  m_selStart = m_selEnd = m_selPrevEnd = -1;
  updateData();
  viewport()->update();
}

void DRepdocView::switchTo(DDocument* document) {
  m_current = document;
  m_hoveredLink = nullptr;
  m_selStart = m_selEnd = m_selPrevEnd = -1;
  emitAvailability();
  updateData();
  viewport()->update();
}

void DRepdocView::next() {
  const qsizetype i = m_documents.indexOf(m_current);
  if (i >= 0 && i + 1 < m_documents.size()) switchTo(m_documents[i + 1]);
}

void DRepdocView::prev() {
  const qsizetype i = m_documents.indexOf(m_current);
  if (i > 0) switchTo(m_documents[i - 1]);
}

void DRepdocView::root() {
  if (!m_documents.isEmpty()) switchTo(m_documents.first());
}

void DRepdocView::rebuildDoc() {
  updateData();
  viewport()->update();
}

void DRepdocView::updateData() {
  // A reload asked for while a layout runs (its progress dialog lets timers
  // fire) stops that layout and is done when it has unwound.
  if (m_layingOut) {
    m_relayout = true;
    if (m_layoutMonitor) m_layoutMonitor->cancel();
    return;
  }
  m_layingOut = true;
  do {
    m_relayout = false;
    closePopups();
    m_builder->reset();
    m_builder->setMargin(m_margins[0], m_margins[1], m_margins[2], m_margins[3]);
    m_layout = nullptr;
    m_hoveredLink = nullptr;
    if (!m_current) {
      resizeContents(0, 0);
      break;
    }
    const int width = m_wordWrap ? std::max(viewport()->width(), 100) : m_noWordWrapSize;
    m_builder->setWordWrap(m_wordWrap);
    m_builder->setMaxWidth(width);
    std::unique_ptr<QDProgressDialog> dialog;
    if (m_givenMonitor) {
      m_layoutMonitor = m_givenMonitor;
      m_builder->setProgressMonitor(m_givenMonitor);
    } else if (isVisible() && !m_parentView) {
      dialog = std::make_unique<QDProgressDialog>(tr("The viewer is drawing the report\nPlease wait..."),
                                                  tr("&Stop && Display"), 0, this, nullptr, true);
      dialog->setWindowTitle(tr("Drawing"));
      dialog->setMinimumDuration(2000);
      dialog->reset();
      m_layoutMonitor = dialog.get();
      m_builder->setProgressMonitor(dialog.get());
    }
    m_builder->make(m_current, viewport());
    m_builder->setProgressMonitor(nullptr);
    m_layoutMonitor = nullptr;
    dialog.reset();
    if (m_relayout) continue;
    m_layout = m_builder->text();
    if (std::abs(m_layout->h() - viewport()->height()) > 5 || m_layout->w() > viewport()->width())
      resizeContents(m_layout->w(), m_layout->h());
  } while (m_relayout);
  m_layingOut = false;
}

void DRepdocView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  if (m_layout) resizeContents(m_layout->w(), m_layout->h());
  const int available = m_builder->width();
  if (m_wordWrap && isVisible() && m_current && viewport()->width() > available + int(0.2 * available)) {
    updateData();
    viewport()->update();
  }
}

void DRepdocView::setWordWrap(bool on) {
  if (on == m_wordWrap) return;
  m_wordWrap = on;
  m_builder->setWordWrap(on);
  rebuildDoc();
}

void DRepdocView::setNoWordWrapSize(int width) {
  m_noWordWrapSize = width;
  rebuildDoc();
}

void DRepdocView::setMargin(int left, int right, int top, int bottom) {
  m_margins[0] = left;
  m_margins[1] = right;
  m_margins[2] = top;
  m_margins[3] = bottom;
  rebuildDoc();
}

void DRepdocView::setTitleSpacing(float spacing) { m_builder->setTitleSpacing(spacing); }

void DRepdocView::setListLevelOffset(int offset) { m_builder->setListLevelOffset(offset); }

void DRepdocView::setFlatPopup(bool on) { m_builder->setFlatPopup(on); }

void DRepdocView::insertSearchPath(const QString& directory) {
  if (!m_searchPaths.contains(directory)) m_searchPaths.append(directory);
}

QString DRepdocView::searchPath(const QString& fileName) const {
  for (const QString& dir : m_searchPaths)
    if (QFileInfo(dir + QLatin1Char('/') + fileName).isFile()) return dir;
  return QDir::currentPath();
}

void DRepdocView::setBackgroundColor(const QColor& color) {
  QPalette p = palette();
  p.setColor(QPalette::Base, color);
  setPalette(p);
  viewport()->setPalette(p);
  viewport()->update();
}

QSize DRepdocView::sizeHint() const {
  if (m_layout && m_parentView && m_sizedToContent) {
    const QMargins m = contentsMargins();
    return QSize(m_layout->w() + m.left() + m.right(), m_layout->h() + m.top() + m.bottom());
  }
  return QAbstractScrollArea::sizeHint();
}

QSize DRepdocView::minimumSizeHint() const {
  if (m_layout && m_parentView) return sizeHint();
  return QAbstractScrollArea::minimumSizeHint();
}

// ---------------------------------------------------------------- painting

void DRepdocView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  drawContents(&painter, event->rect().translated(contentsX(), contentsY()));
  painter.end();
  m_painted = true;
  if (m_pending) {
    const std::unique_ptr<PendingTarget> target = std::move(m_pending);
    moveTo(target->tag, target->anchor, target->document);
  }
}

void DRepdocView::drawContents(QPainter* painter, const QRect& exposed) {
  const QPoint origin(contentsX(), contentsY());
  const QColor base = viewport()->palette().color(QPalette::Base);
  if (!m_layout) {
    painter->fillRect(exposed.translated(-origin), base);
    return;
  }
  const QRect clip = exposed & QRect(0, 0, m_layout->w(), m_layout->h());
  if (clip.isEmpty()) {
    painter->fillRect(exposed.translated(-origin), base);
    return;
  }
  if (m_backBuffer.width() < clip.width() || m_backBuffer.height() < clip.height())
    m_backBuffer = QPixmap(std::max({m_backBuffer.width(), clip.width(), 1}),
                           std::max({m_backBuffer.height(), clip.height(), 1}));
  {
    QPainter back(&m_backBuffer);
    back.translate(-clip.topLeft());
    back.setFont(font());
    paintRepdoc(&back, m_layout, clip, 0, 0, false);
  }
  painter->drawPixmap(clip.topLeft() - origin, m_backBuffer, QRect(QPoint(0, 0), clip.size()));
  // The parts of the exposed area beyond the layout.
  if (exposed.right() > clip.right())
    painter->fillRect(QRect(QPoint(clip.right() + 1, exposed.top()), exposed.bottomRight()).translated(-origin), base);
  if (exposed.bottom() > clip.bottom())
    painter->fillRect(QRect(QPoint(exposed.left(), clip.bottom() + 1), QPoint(clip.right(), exposed.bottom()))
                          .translated(-origin),
                      base);
}

void DRepdocView::paintRepdoc(QPainter* painter, DTextviewItem* cells, const QRect& clip, int dx, int dy,
                              bool printing) {
  for (DTextviewItem* c = cells; c; c = c->next()) {
    const int top = c->y() + dy, bottom = top + c->h();
    if (bottom < clip.top() || top > clip.bottom()) continue;
    const int left = c->x() + dx, right = left + c->w();
    const bool elsewhere =
        m_printBand && !c->firstChild() && (top < m_printBand->first || top >= m_printBand->second);
    if (right >= clip.left() && left <= clip.right() && !elsewhere) paintItem(painter, c, clip, dx, dy, printing);
    if (c->firstChild()) paintRepdoc(painter, c->firstChild(), clip, dx + c->x(), dy + c->y(), printing);
  }
}

QFont DRepdocView::searchFont(QPainter* painter, DItem* item, QColor& foreground, QColor& background) const {
  QFont result = font();
  bool haveFont = false, haveFore = false, haveBack = false;
  for (DItem* i = item; i; i = i->parent()) {
    DStyle* s = i->style();
    if (!s) continue;
    if (!haveFore && s->foreColor()) {
      foreground = dQtColor(s->foreColor());
      haveFore = true;
    }
    if (!haveBack && s->backColor()) {
      background = dQtColor(s->backColor());
      haveBack = true;
    }
    if (!haveFont && s->font()) {
      result = dQtFont(s->font(), font());
      haveFont = true;
      if (painter && (s->font()->style() & DFont::Dashed)) {
        QPen pen = painter->pen();
        pen.setStyle(Qt::DashLine);
        painter->setPen(pen);
      }
    }
  }
  if (!haveFore) foreground = viewport()->palette().color(QPalette::Text);
  if (!haveBack) background = viewport()->palette().color(QPalette::Base);
  return result;
}

void DRepdocView::paintItem(QPainter* painter, DTextviewItem* cell, const QRect& clip, int dx, int dy,
                            bool printing) {
  DItem* item = cell->repdocItem();
  if (!item) {
    painter->setPen(Qt::NoPen);
    painter->fillRect(clip, printing ? QColor(Qt::white) : viewport()->palette().color(QPalette::Base));
    return;
  }
  const QRect rect(cell->x() + dx, cell->y() + dy, cell->w(), cell->h());
  painter->setPen(QPen(Qt::SolidLine));
  QColor fore, back;
  const QFont f = searchFont(painter, item, fore, back);
  painter->setBrush(back);
  if (!printing) painter->setBackground(back);
  QPen pen = painter->pen();
  pen.setColor(fore);
  painter->setPen(pen);
  drawItem(painter, cell, item, rect, dx, dy, f, !printing);
}

void DRepdocView::drawItem(QPainter* painter, DTextviewItem* cell, DItem* item, const QRect& rect, int, int,
                           const QFont& font, bool withSelection) {
  const QFontMetrics fm(font, painter->device());
  auto drawPiece = [&]() {
    painter->setFont(font);
    painter->drawText(rect.left(), rect.top() + fm.ascent(), cell->text());
    if (painter->pen().style() == Qt::DashLine) {
      const int y = rect.top() + fm.ascent() + fm.underlinePos();
      QPen pen = painter->pen();
      pen.setStyle(Qt::SolidLine);
      painter->save();
      painter->setPen(pen);
      int x = rect.left();
      for (; x + 1 < rect.right(); x += 2) painter->drawLine(x, y, x + 1, y);
      painter->drawLine(x, y, rect.right(), y);
      painter->restore();
    }
  };
  switch (item->type()) {
    case ItemDocument:
      painter->fillRect(rect, painter->brush());
      break;
    case ItemTitle:
      if (cell->ptrString()) drawPiece();
      break;
    case ItemText:
      drawPiece();
      break;
    case ItemCellText:
      // The block of a text cell draws the cell; its lines draw the text.
      if (cell->firstChild())
        drawCell(painter, cell, rect);
      else if (cell->length() > 0)
        drawPiece();
      break;
    case ItemImage: {
      DImage* image = item->toImage();
      const QString path = searchPath(image->name()) + QLatin1Char('/') + image->name();
      QPixmap pixmap;
      if (!QPixmapCache::find(path, &pixmap) && pixmap.load(path)) QPixmapCache::insert(path, pixmap);
      if (!pixmap.isNull()) painter->drawPixmap(rect.topLeft(), pixmap);
      return;
    }
    case ItemList: {
      DList* list = item->toList();
      if (list->isBulleted()) {
        painter->drawPixmap(rect.topLeft(), GETPIX(QStringLiteral("mini_bullet_xpm"), mini_bullet_xpm));
      } else {
        const bool transparent = searchParent(item, ItemCell) || searchParent(item, ItemCellText) ||
                                 searchParent(item, ItemTitle);
        painter->setBackgroundMode(transparent ? Qt::TransparentMode : Qt::OpaqueMode);
        drawPiece();
        painter->setBackgroundMode(Qt::TransparentMode);
      }
      break;
    }
    case ItemCell:
      drawCell(painter, cell, rect);
      break;
    case ItemPopup:
      painter->save();
      painter->setPen(QPen(painter->pen().color(), 1));
      painter->setBrush(Qt::NoBrush);
      painter->drawRect(rect.adjusted(0, 0, -1, -1));
      painter->restore();
      break;
    case ItemGraphic:
      drawGraph(painter, cell, item->toGraphic(), rect);
      break;
    default:
      break;
  }
  if (withSelection) drawSelect(painter, cell, rect, font);
}

void DRepdocView::drawCell(QPainter* painter, DTextviewItem* cell, const QRect& rect) {
  painter->fillRect(rect, painter->brush());
  DItem* item = cell->repdocItem();
  DItem* row = item->parent();
  DTable* table = row && row->toRow() && row->parent() ? row->parent()->toTable() : nullptr;
  const int b = table ? std::clamp(table->border(), 0, 64) : 0;
  if (b <= 0) return;
  painter->save();
  painter->setPen(QPen(painter->pen().color(), 1));
  const int x1 = rect.left(), y1 = rect.top(), x2 = rect.right(), y2 = rect.bottom();
  for (int i = 0; i < b; ++i) {
    painter->drawLine(x1, y1 + i, x2 + 1, y1 + i);
    painter->drawLine(x1 + i, y1, x1 + i, y2 + 1);
    if (!row->next()) painter->drawLine(x1, y2 - i, x2 + 1, y2 - i);
    if (!item->next()) painter->drawLine(x2 - i, y1, x2 - i, y2 + 1);
  }
  painter->restore();
}

void DRepdocView::drawGraph(QPainter* painter, DTextviewItem* cell, DGraphic* graphic, const QRect& rect) {
  if (!graphic || cell->w() <= 0 || cell->h() <= 0) return;
  QPixmap pixmap(cell->w(), cell->h());
  pixmap.fill(painter->background().color().isValid() ? painter->background().color() : QColor(Qt::white));
  {
    QPainter p(&pixmap);
    p.setBackground(painter->background());
    p.setFont(painter->font());
    p.setPen(painter->pen());
    DChartPainter chart;
    chart.draw(&p, QRect(0, 0, cell->w(), cell->h()), graphic);
  }
  painter->drawPixmap(rect.topLeft(), pixmap);
}

void DRepdocView::drawSelect(QPainter* painter, DTextviewItem* cell, const QRect& rect, const QFont& font) {
  if (m_selStart < 0 || m_selEnd < 0 || cell->length() <= 0) return;
  const int lo = std::min(m_selStart, m_selEnd), hi = std::max(m_selStart, m_selEnd);
  const int first = int(cell->position()), last = first + cell->length() - 1;
  if (hi < first || lo > last) return;
  const int a = std::max(lo, first) - first, b = std::min(hi, last) - first;
  const QString piece = cell->text();
  const QFontMetrics fm(font, painter->device());
  const int left = fm.horizontalAdvance(piece.left(a));
  const int width = fm.horizontalAdvance(piece.mid(a, b - a + 1));
  const QRect r(rect.left() + left, rect.top(), width, rect.height());
  const QPalette palette = viewport()->palette();
  painter->save();
  painter->fillRect(r, palette.color(QPalette::Highlight));
  painter->setPen(palette.color(QPalette::HighlightedText));
  painter->setFont(font);
  painter->drawText(r.left(), rect.top() + fm.ascent(), piece.mid(a, b - a + 1));
  painter->restore();
}

// ---------------------------------------------------------------- mapping

DTextviewItem* DRepdocView::mapPosToTextviewItem(const QPoint& point, int* dx, int* dy) const {
  int x = 0, y = 0;
  DTextviewItem* cell = m_layout ? m_builder->mapPointToCell(point.x(), point.y(), x, y) : nullptr;
  if (dx) *dx = x;
  if (dy) *dy = y;
  return cell;
}

DItem* DRepdocView::mapPosToDitem(const QPoint& point) const {
  DTextviewItem* cell = mapPosToTextviewItem(point);
  return cell ? cell->repdocItem() : nullptr;
}

void DRepdocView::decItem(DTextviewItem* cell, int& x, int& y) {
  for (DTextviewItem* p = cell ? cell->parent() : nullptr; p; p = p->parent()) {
    x += p->x();
    y += p->y();
  }
}

DItem* DRepdocView::searchParent(DItem* item, DItemType type) {
  for (DItem* p = item ? item->parent() : nullptr; p; p = p->parent())
    if (p->type() == type) return p;
  return nullptr;
}

DRepdocView* DRepdocView::outermost() const {
  const DRepdocView* v = this;
  while (v->m_parentView) v = v->m_parentView;
  return const_cast<DRepdocView*>(v);
}

DPopup* DRepdocView::searchPopup(DPopupLink* link) const {
  DRepdocView* top = outermost();
  return findPopup(top->m_current, link);
}

// ---------------------------------------------------------------- selection

int DRepdocView::pixelToText(const QPoint& point) const {
  int dx = 0, dy = 0;
  DTextviewItem* cell = mapPosToTextviewItem(point, &dx, &dy);
  if (!cell || cell->length() <= 0 || !cell->repdocItem()) return -1;
  QColor fore, back;
  const QFontMetrics fm(searchFont(nullptr, cell->repdocItem(), fore, back));
  const QString piece = cell->text();
  const int firstBearing = std::abs(fm.leftBearing(piece.at(0)));
  for (int i = 0; i < piece.size(); ++i)
    if (dx < fm.horizontalAdvance(piece.left(i + 1)) + firstBearing + std::abs(fm.rightBearing(piece.at(i))))
      return int(cell->position()) + i;
  return int(cell->position()) + int(piece.size()) - 1;
}

void DRepdocView::updateSelection(int, int) { viewport()->update(); }

void DRepdocView::clearSelection() {
  m_selPrevEnd = -1;
  m_selStart = m_selEnd = -1;
  viewport()->update();
}

void DRepdocView::setSelection(int start, int end) {
  m_selStart = start;
  m_selEnd = end;
  m_selPrevEnd = end;
  viewport()->update();
}

QString DRepdocView::copySelection(DTextviewItem* cells, int lo, int hi) const {
  QString text;
  int lastY = 0;
  bool contributed = false;
  for (DTextviewItem* c = cells; c; c = c->next()) {
    if (c->firstChild()) {
      const QString inner = copySelection(c->firstChild(), lo, hi);
      if (!inner.isEmpty()) {
        if (!text.isEmpty()) text += QLatin1Char('\n');
        text += inner;
      }
      continue;
    }
    if (int(c->position()) > hi) break;
    if (c->length() <= 0) continue;
    const int first = int(c->position()), last = first + c->length() - 1;
    if (last < lo || first > hi) continue;
    if (contributed && lastY < c->y()) text += QLatin1Char('\n');
    const int a = std::max(lo, first) - first, b = std::min(hi, last) - first;
    text += c->text().mid(a, b - a + 1);
    lastY = c->y();
    contributed = true;
  }
  return text;
}

QString DRepdocView::selectedText() const {
  if (!m_layout || m_selStart < 0 || m_selEnd < 0) return QString();
  return copySelection(m_layout->firstChild(), std::min(m_selStart, m_selEnd), std::max(m_selStart, m_selEnd));
}

void DRepdocView::copy() {
  QString text = selectedText();
  if (text.isEmpty()) return;
  text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  QApplication::clipboard()->setText(text);
}

// ---------------------------------------------------------------- events

void DRepdocView::keyPressEvent(QKeyEvent* event) {
  const int visibleW = viewport()->width(), visibleH = viewport()->height();
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  switch (event->key()) {
    case Qt::Key_Home: setContentsPos(0, 0); break;
    case Qt::Key_End:
      setContentsPos(horizontalScrollBar()->maximum(), verticalScrollBar()->maximum());
      break;
    case Qt::Key_Left: setContentsPos(contentsX() - 20, contentsY()); break;
    case Qt::Key_Right: setContentsPos(contentsX() + 20, contentsY()); break;
    case Qt::Key_Up: setContentsPos(contentsX(), contentsY() - 20); break;
    case Qt::Key_Down: setContentsPos(contentsX(), contentsY() + 20); break;
    case Qt::Key_PageUp: setContentsPos(contentsX(), contentsY() - visibleH); break;
    case Qt::Key_PageDown: setContentsPos(contentsX(), contentsY() + visibleH); break;
    case Qt::Key_F16: copy(); break;
    case Qt::Key_C:
      if (ctrl) {
        copy();
        break;
      }
      event->ignore();
      return;
    default:
      event->ignore();
      return;
  }
  (void)visibleW;
  event->accept();
}

void DRepdocView::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
  const int step = delta / 10;
  if (event->modifiers() == Qt::ShiftModifier)
    setContentsPos(contentsX() + step, contentsY());
  else
    setContentsPos(contentsX(), contentsY() - step);
  event->accept();
}

void DRepdocView::leaveEvent(QEvent* event) {
  clearTooltip();
  QAbstractScrollArea::leaveEvent(event);
}

void DRepdocView::mousePressEvent(QMouseEvent* event) {
  m_lastMouse = event->position().toPoint();
  setFocus();
  if (event->button() == Qt::LeftButton && event->buttons() == Qt::LeftButton) {
    clearTooltip();
    clearSelection();
    m_selStartPoint = m_lastMouse + QPoint(contentsX(), contentsY());
    m_selectionArmed = true;
    return;
  }
  QAbstractScrollArea::mousePressEvent(event);
}

void DRepdocView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  const QPoint contents = point + QPoint(contentsX(), contentsY());
  const QPoint previous = m_lastMouse;
  m_lastMouse = point;
  // Turning a 3D chart: Shift and the left button.
  if ((event->buttons() & Qt::LeftButton) && (event->modifiers() & Qt::ShiftModifier)) {
    DItem* item = mapPosToDitem(contents);
    DGraphic* graphic = item ? item->toGraphic() : nullptr;
    if (graphic && (graphic->graphicType() == DGraphic::XYZ || graphic->graphicType() == DGraphic::SURFACE)) {
      graphic->setTheta(graphic->theta() + (previous.x() - point.x()) * 0.00785375f);
      graphic->setPhi(graphic->phi() + (point.y() - previous.y()) * 0.00785375f);
      m_selectionArmed = false;
      viewport()->update();
      return;
    }
  }
  // Links under the mouse.
  auto trackLink = [&]() {
    DItem* item = mapPosToDitem(contents);
    DItem* link = item && item->toLink() ? item : searchParent(item, ItemLink);
    if (!link) link = item && item->toPopupLink() ? item : searchParent(item, ItemPopupLink);
    if (link && link != m_hoveredLink)
      enter(link);
    else if (!link && m_hoveredLink)
      leave(m_hoveredLink);
  };
  if (event->buttons() & Qt::LeftButton) {
    if (m_selectionArmed || m_dragging) {
      m_dragging = true;
      trackLink();
      if (m_selStart == -1) {
        const int s = pixelToText(m_selStartPoint);
        if (s > 0) m_selStart = s;
      }
      const int e = pixelToText(contents);
      if (e > 0) {
        m_selPrevEnd = m_selEnd == -1 ? e : m_selEnd;
        m_selEnd = e;
      }
      updateSelection(-1, -1);
    }
    doAutoScroll();
    return;
  }
  if (event->buttons() != Qt::NoButton) {
    QAbstractScrollArea::mouseMoveEvent(event);
    return;
  }
  trackLink();
  int dx = 0, dy = 0;
  DTextviewItem* cell = mapPosToTextviewItem(contents, &dx, &dy);
  if (cell && cell->repdocItem() && cell->repdocItem()->toGraphic())
    chartTooltip(cell, contents, dx, dy);
  else if (!m_chartTipText.isEmpty()) {
    m_chartTipText.clear();
    m_chartTipRect = QRect(QPoint(0, 0), QPoint(-1, -1));
  }
}

void DRepdocView::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint contents = event->position().toPoint() + QPoint(contentsX(), contentsY());
  if (event->button() != Qt::LeftButton) {
    QAbstractScrollArea::mouseReleaseEvent(event);
    return;
  }
  m_autoscrollTimer->stop();
  if (m_dragging) {
    m_dragging = false;
    m_selectionArmed = false;
    const int e = pixelToText(contents);
    if (e > 0) {
      m_selPrevEnd = m_selEnd;
      m_selEnd = e;
    }
    if (QApplication::clipboard()->supportsSelection()) {
      const QString text = selectedText();
      if (!text.isEmpty()) QApplication::clipboard()->setText(text, QClipboard::Selection);
    }
    updateSelection(-1, -1);
    return;
  }
  if (!m_selectionArmed) return;
  m_selectionArmed = false;
  DItem* item = mapPosToDitem(contents);
  DItem* parent = item ? item->parent() : nullptr;
  if (parent && (parent->toLink() || parent->toPopupLink()))
    handle(parent, event->globalPosition().toPoint());
}

void DRepdocView::doAutoScroll() {
  if (!m_dragging) {
    m_autoscrollTimer->stop();
    return;
  }
  const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
  const int dx = p.x() < 0 ? p.x() : p.x() > viewport()->width() ? p.x() - viewport()->width() : 0;
  const int dy = p.y() < 0 ? p.y() : p.y() > viewport()->height() ? p.y() - viewport()->height() : 0;
  if (dx || dy) {
    setContentsPos(contentsX() + dx, contentsY() + dy);
    if (!m_autoscrollTimer->isActive()) m_autoscrollTimer->start(100);
  } else {
    m_autoscrollTimer->stop();
  }
}

void DRepdocView::enter(DItem* link) {
  m_hoveredLink = link;
  viewport()->setCursor(Qt::PointingHandCursor);
  if (DPopupLink* popupLink = link->toPopupLink()) {
    clearTooltip();
    if (popupLink->method() == DPopupLink::TOOLTIP) m_tooltipTimer->start(500);
  } else if (DLink* plain = link->toLink()) {
    emit highlighted(plain->target());
  }
}

void DRepdocView::leave(DItem*) {
  clearTooltip();
  m_hoveredLink = nullptr;
  viewport()->setCursor(m_defaultCursor);
}

void DRepdocView::chartTooltip(DTextviewItem* cell, const QPoint& contents, int dx, int dy) {
  DGraphic* graphic = cell->repdocItem()->toGraphic();
  DChartPainter chart;
  const DChartLocation location = chart.locate(dx, dy, QRect(0, 0, cell->w(), cell->h()), graphic);
  const QRect rect = location.rect().translated(contents - QPoint(dx, dy) - QPoint(contentsX(), contentsY()));
  QString text;
  if (location.displayTruncatedText()) {
    text = location.fullText();
  } else if ((location.location() == DChartLocation::Bar || location.location() == DChartLocation::Sector) &&
             (graphic->graphicType() == DGraphic::SECTORS || graphic->graphicType() == DGraphic::HISTOGRAM ||
              graphic->graphicType() == DGraphic::HISTOGRAM3D || graphic->graphicType() == DGraphic::HISTOGRAM_BS ||
              graphic->graphicType() == DGraphic::SECTORS3D)) {
    DAxis* axis = graphic->axis(QString());
    DPoint* point = location.item() ? location.item()->toPoint() : nullptr;
    float v;
    if (axis && point && point->coord(axis, &v))
      text = QStringLiteral("%1 %2").arg(QString::number(double(v), 'g')).arg(axis->unit());
  } else if (location.location() == DChartLocation::PointMarker && graphic->graphicType() == DGraphic::XY) {
    DPoint* point = location.item() ? location.item()->toPoint() : nullptr;
    DAxis* first = nullptr;
    DAxis* second = nullptr;
    for (DItem* c = graphic->child(); c && !second; c = c->next())
      if (DAxis* a = c->toAxis()) (first ? second : first) = a;
    float x, y;
    if (point && first && second && point->coord(first, &x) && point->coord(second, &y))
      text = QStringLiteral("%1,%2").arg(QString::number(double(x), 'g')).arg(QString::number(double(y), 'g'));
  }
  if (text.isEmpty()) {
    m_chartTipText.clear();
    m_chartTipRect = QRect(QPoint(0, 0), QPoint(-1, -1));
  } else if (text != m_chartTipText || rect != m_chartTipRect) {
    m_chartTipText = text;
    m_chartTipRect = rect;
  }
}

bool DRepdocView::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    if (!m_chartTipText.isEmpty() && m_chartTipRect.contains(help->pos()))
      QToolTip::showText(help->globalPos(), m_chartTipText, viewport(), m_chartTipRect);
    else
      QToolTip::hideText();
    return true;
  }
  return QAbstractScrollArea::viewportEvent(event);
}

// ---------------------------------------------------------------- links and moves

void DRepdocView::warn(const QString& title, const QString& text, bool information) {
  if (information)
    QDMessageBox::information(this, interactiveView, title, text, QMessageBox::Ok);
  else
    QDMessageBox::warning(this, interactiveView, title, text, QMessageBox::Ok);
}

void DRepdocView::handle(DItem* item, const QPoint& globalPosition) {
  if (!item) return;
  if (DPopupLink* popupLink = item->toPopupLink()) {
    DPopup* popup = searchPopup(popupLink);
    if (!popup) {
      warn(tr("Repdoc Warning"), tr("Unable to find popup definition named '%1'").arg(popupLink->target()), false);
      return;
    }
    if (popupLink->method() == DPopupLink::DETACHED)
      detachedDetail(popup, globalPosition);
    else if (popupLink->method() == DPopupLink::POINTER)
      popupDetail(popup, globalPosition);
    return;
  }
  DLink* link = item->toLink();
  if (!link) return;
  if (!m_resolveLinks) {
    emit activatedLink(link);
    return;
  }
  if (link->target().isEmpty()) return;
  QString tag, anchor, document;
  link->split(tag, anchor, document);
  DDocument* before = m_current;
  if (!moveTo(tag, anchor, document)) emit activatedLink(link);
  if (m_current != before) viewport()->update();
}

bool DRepdocView::moveToCell(DTextviewItem* cell) {
  int x = cell->x(), y = cell->y();
  decItem(cell, x, y);
  setContentsPos(0, y);
  viewport()->update();
  return true;
}

bool DRepdocView::moveToLayout(const QString& tag, const QString& anchor) {
  if (!m_layout) return false;
  std::function<bool(DTextviewItem*)> level = [&](DTextviewItem* cells) {
    bool met = false;
    for (DTextviewItem* c = cells; c; c = c->next()) {
      if (c->firstChild() && level(c->firstChild())) return true;
      DItem* item = c->repdocItem();
      if (!met && item) {
        DTag* t = item->toTag();
        DTaggedItemContainer* tc = item->toTaggedItemContainer();
        met = (t && t->name() == tag) || (tc && tc->tag() == tag);
      }
      if (!met) continue;
      if (anchor.isEmpty()) return moveToCell(c);
      for (DItem* i = item; i; i = i->parent()) {
        DSection* s = i->toSection();
        if (s && s->tag() == anchor) return moveToCell(c);
      }
    }
    return false;
  };
  return level(m_layout->firstChild());
}

bool DRepdocView::moveTo(const QString& tagIn, const QString& anchor, const QString& document) {
  if (!m_painted) {
    m_pending = std::make_unique<PendingTarget>(PendingTarget{tagIn, anchor, document});
    return true;
  }
  bool switched = false;
  if (!document.isEmpty() && (!m_current || m_current->tag() != document)) {
    if (!m_current) return false;
    DDocument* target = nullptr;
    for (DDocument* d : std::as_const(m_documents))
      if (d->tag() == document) {
        target = d;
        break;
      }
    if (!target) return false;
    switchTo(target);
    switched = true;
  }
  const QString tag = tagIn.isEmpty() ? anchor : tagIn;
  if (tag.isEmpty() && anchor.isEmpty()) {
    if (!switched) return false;
    setContentsPos(0, 0);
    viewport()->update();
    return true;
  }
  if (moveToLayout(tag, tagIn.isEmpty() ? QString() : anchor)) return true;
  if (switched) {
    setContentsPos(0, 0);
    viewport()->update();
  }
  return false;
}

bool DRepdocView::moveTo(const DItem* item) {
  if (!m_current || !item) return false;
  const DItem* top = item;
  while (top->parent()) top = top->parent();
  if (top != m_current) {
    DDocument* holder = nullptr;
    for (DDocument* d : std::as_const(m_documents))
      if (d == top) holder = d;
    if (!holder) return false;
    switchTo(holder);
  }
  if (!m_layout) return false;
  std::function<DTextviewItem*(DTextviewItem*)> find = [&](DTextviewItem* cells) -> DTextviewItem* {
    for (DTextviewItem* c = cells; c; c = c->next()) {
      if (c->firstChild())
        if (DTextviewItem* inner = find(c->firstChild())) return inner;
      for (DItem* i = c->repdocItem(); i; i = i->parent())
        if (i == item) return c;
    }
    return nullptr;
  };
  DTextviewItem* cell = find(m_layout->firstChild());
  return cell ? moveToCell(cell) : false;
}

bool DRepdocView::search(const QRegularExpression& expression) {
  if (!m_current) return false;
  bool continuing = true;
  if (!m_search || m_search->expression != expression) {
    m_search = std::make_unique<SearchState>();
    m_search->item = m_current;
    m_search->expression = expression;
    continuing = false;
  }
  // The texts of the document in order, popup definitions included.
  std::vector<DItem*> texts;
  std::vector<DItem*> stack{m_current};
  while (!stack.empty()) {
    DItem* item = stack.back();
    stack.pop_back();
    if (item->toText() || item->toCellText()) texts.push_back(item);
    if (DItemContainer* c = item->toItemContainer()) {
      std::vector<DItem*> children;
      for (DItem* child = c->child(); child; child = child->next()) children.push_back(child);
      stack.insert(stack.end(), children.rbegin(), children.rend());
    }
  }
  auto textOf = [](DItem* item) -> const QString& {
    return item->toText() ? item->toText()->text() : item->toCellText()->text();
  };
  size_t first = 0;
  int offset = 0;
  const auto at = std::find(texts.begin(), texts.end(), m_search->item);
  if (at != texts.end()) {
    first = size_t(at - texts.begin());
    offset = m_search->offset;
  }
  for (size_t i = first; i < texts.size(); ++i) {
    const QRegularExpressionMatch match = expression.match(textOf(texts[i]), i == first ? offset : 0);
    if (!match.hasMatch() || match.capturedLength() == 0) continue;
    m_search->item = texts[i];
    // The cell holding the start of the match.
    DTextviewItem* cell = nullptr;
    std::function<void(DTextviewItem*)> find = [&](DTextviewItem* cells) {
      for (DTextviewItem* c = cells; c && !cell; c = c->next()) {
        if (c->firstChild()) find(c->firstChild());
        if (!cell && c->repdocItem() == texts[i] && c->start() <= match.capturedStart() &&
            match.capturedStart() < c->start() + std::max(c->length(), 1))
          cell = c;
      }
    };
    if (m_layout) find(m_layout->firstChild());
    if (!cell) {
      warn(windowTitle(), tr("End of Document"), true);
      m_search->item = m_current;
      m_search->offset = 0;
      return false;
    }
    moveToCell(cell);
    clearSelection();
    m_search->offset = int(match.capturedEnd());
    const int start = int(cell->position()) + int(match.capturedStart()) - cell->start();
    setSelection(start, start + int(match.capturedLength()) - 1);
    return true;
  }
  warn(windowTitle(), continuing ? tr("No more text found\nin the current file.") : tr("Text Not Found"), true);
  m_search->item = m_current;
  m_search->offset = 0;
  return false;
}

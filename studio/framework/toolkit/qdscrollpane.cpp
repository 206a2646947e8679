// The scroll pane and the navigator scroll area.
#include "toolkit/qdscrollpane.h"

#include "toolkit/qdpixmap.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

QDScrollPane::QDScrollPane(Mode mode, QWidget* parent, const char* name) : QFrame(parent), m_mode(mode) {
  if (name) setObjectName(QString::fromLatin1(name));
  if (mode == Navigator) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
  }
}

// Logical and pixel positions; divisions by an empty area or frame give 0.
int QDScrollPane::logicalToPixelX(int lx) const {
  const int m = frameWidth();
  return m_metrics.width > 0 ? int(m + (width() - 2 * m) * (double(lx) / m_metrics.width)) : m;
}

int QDScrollPane::logicalToPixelY(int ly) const {
  const int m = frameWidth();
  return m_metrics.height > 0 ? int(m + (height() - 2 * m) * (double(ly) / m_metrics.height)) : m;
}

int QDScrollPane::pixelToLogicalX(int px) const {
  const int inner = width() - 2 * frameWidth();
  return inner > 0 ? ((px - frameWidth()) * m_metrics.width) / inner : 0;
}

int QDScrollPane::pixelToLogicalY(int py) const {
  const int inner = height() - 2 * frameWidth();
  return inner > 0 ? int((double(m_metrics.height) / inner) * (py - frameWidth())) : 0;
}

void QDScrollPane::setMetrics(const Metrics& metrics) {
  m_metrics = metrics;
  m_metrics.pwidth = qMax(1, qMin(m_metrics.pwidth, m_metrics.width));
  m_metrics.pheight = qMax(1, qMin(m_metrics.pheight, m_metrics.height));
  if (m_metrics.x + m_metrics.pwidth > m_metrics.width || m_metrics.y + m_metrics.pheight > m_metrics.height)
    movePane(qMin(m_metrics.x, m_metrics.width - m_metrics.pwidth), qMin(m_metrics.y, m_metrics.height - m_metrics.pheight));
}

void QDScrollPane::setLogicalRect(int width, int height) {
  Metrics m = m_metrics;
  m.width = width;
  m.height = height;
  setMetrics(m);
}

void QDScrollPane::setPaneRect(int pwidth, int pheight) {
  Metrics m = m_metrics;
  m.pwidth = pwidth;
  m.pheight = pheight;
  setMetrics(m);
}

void QDScrollPane::movePane(int x, int y) {
  m_oldX = m_metrics.x;
  m_oldY = m_metrics.y;
  x = qMax(0, x);
  y = qMax(0, y);
  if (x + m_metrics.pwidth > m_metrics.width) x = m_metrics.width - m_metrics.pwidth;
  if (y + m_metrics.pheight > m_metrics.height) y = m_metrics.height - m_metrics.pheight;
  if (x == m_metrics.x && y == m_metrics.y) return;
  m_metrics.x = x;
  m_metrics.y = y;
  if (isVisible()) update();
  emit paneMoved(x, y);
}

void QDScrollPane::paintPane(QPainter& painter, bool erase) {
  const int left = logicalToPixelX(m_metrics.x);
  const int top = logicalToPixelY(m_metrics.y);
  const int w = qMax(1, logicalToPixelX(m_metrics.pwidth) - logicalToPixelX(0));
  const int h = qMax(1, logicalToPixelY(m_metrics.pheight) - logicalToPixelY(0));
  painter.setBrush(Qt::NoBrush);
  painter.setPen(erase ? palette().color(backgroundRole()) : QColor(Qt::blue));
  painter.drawRect(left, top, w - 1, h - 1);
  if (w >= 3 && h >= 3) painter.drawRect(left + 1, top + 1, w - 3, h - 3);
}

void QDScrollPane::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  // Repaints show the pane, so it stays visible after the window is covered.
  paintPane(painter, false);
}

void QDScrollPane::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::AllButtons)) return;
  if (m_firstMove) {
    m_firstMove = false;
    const QPoint paneTopLeft(logicalToPixelX(m_metrics.x), logicalToPixelY(m_metrics.y));
    if (m_mode == Navigator) {
      m_dx = m_dy = 0;
      m_savedCursor = QCursor::pos();
      QCursor::setPos(mapToGlobal(paneTopLeft));
    } else {
      m_dx = event->position().toPoint().x() - paneTopLeft.x();
      m_dy = event->position().toPoint().y() - paneTopLeft.y();
    }
    return;
  }
  const QPoint p = event->position().toPoint();
  movePane(pixelToLogicalX(p.x() - m_dx), pixelToLogicalY(p.y() - m_dy));
}

void QDScrollPane::mouseReleaseEvent(QMouseEvent*) {
  if (m_mode == Navigator && !m_firstMove) QCursor::setPos(m_savedCursor);
  m_firstMove = true;
  emit paneReleased();
}

QDScrollPaneView::QDScrollPaneView(QWidget* parent, const char* name) : QScrollArea(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  m_corner = new QPushButton(this);
  m_corner->setIcon(GETPIX(QStringLiteral("arrows_xpm")));
  setCornerWidget(m_corner);
  connect(m_corner, &QPushButton::pressed, this, &QDScrollPaneView::spawnScrollPane);
  computeCornerVisibility();
}

void QDScrollPaneView::setMinMax(int minWidth, int minHeight, int maxWidth, int maxHeight) {
  m_minWidth = minWidth;
  m_minHeight = minHeight;
  m_maxWidth = maxWidth;
  m_maxHeight = maxHeight;
}

QSize QDScrollPaneView::navigatorSize(int cw, int ch, float* scale) const {
  const int maxW = qMin(m_maxWidth, width());
  const int maxH = qMin(m_maxHeight, height());
  float s = 1.0f;
  int w, h;
  if (cw <= 0 || ch <= 0) {
    w = m_minWidth;
    h = m_minHeight;
  } else if (cw > ch) {
    s = float(maxW) / cw;
    w = maxW;
    h = int(ch * s);
  } else {
    s = float(maxH) / ch;
    h = maxH;
    w = int(cw * s);
  }
  if (scale) *scale = s;
  return QSize(qMax(w, m_minWidth), qMax(h, m_minHeight));
}

QDScrollPane* QDScrollPaneView::newScrollPane(QDScrollPane::Mode mode, QWidget* parent, const char* name) {
  return new QDScrollPane(mode, parent, name);
}

void QDScrollPaneView::spawnScrollPane() {
  QWidget* contents = widget();
  if (!contents || m_pane) return;
  float scale = 1.0f;
  const QSize size = navigatorSize(contents->width(), contents->height(), &scale);
  m_pane = newScrollPane(QDScrollPane::Navigator, this, nullptr);
  QDScrollPane::Metrics m;
  m.x = horizontalScrollBar()->value();
  m.y = verticalScrollBar()->value();
  m.pwidth = viewport()->width();
  m.pheight = viewport()->height();
  m.width = contents->width();
  m.height = contents->height();
  m.factor = scale;
  m_pane->setGeometry(width() - size.width(), height() - size.height(), size.width(), size.height());
  m_pane->setMetrics(m);
  connect(m_pane, &QDScrollPane::paneReleased, this, &QDScrollPaneView::scrollPaneReleased);
  QPalette palette = m_pane->palette();
  palette.setColor(QPalette::Window, QColor(255, 240, 200));
  m_pane->setPalette(palette);
  m_pane->setAutoFillBackground(true);
  m_pane->show();
  QApplication::processEvents();
  m_pane->grabMouse(Qt::BlankCursor);
  m_corner->setDown(false);
}

void QDScrollPaneView::scrollPaneReleased() {
  if (!m_pane) return;
  horizontalScrollBar()->setValue(m_pane->paneX());
  verticalScrollBar()->setValue(m_pane->paneY());
  m_pane->hide();
  m_pane->releaseMouse();
  m_pane->deleteLater();
  m_pane = nullptr;
}

void QDScrollPaneView::computeCornerVisibility() {
  const bool bars = horizontalScrollBar()->isVisible() || verticalScrollBar()->isVisible();
  m_corner->setVisible(bars);
  QWidget* contents = widget();
  m_corner->setEnabled(bars && contents &&
                       (contents->width() > viewport()->width() || contents->height() > viewport()->height()));
}

void QDScrollPaneView::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  computeCornerVisibility();
}

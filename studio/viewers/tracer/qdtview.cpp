#include "qdtview.h"

#include "qdtevent.h"
#include "qdtracerpref.h"
#include "qdtslot.h"
#include "qdtstyle.h"

#include "tcf.h"
#include "tdf.h"
#include "tdfobjects.h"

#include "qdtracer.h"
#include "project/qdstplugin.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QScreen>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QMenu>
#include <QToolTip>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

namespace {

const float zoomTable[QDTZoom::count] = {0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 2.0f, 1.0f, 1.0f, 1.0f, 1.0f};

QColor colorOf(const RGBValue& v) { return QColor(v.red, v.green, v.blue); }

}  // namespace

QString QDTView::labelOf(const TDFObject* o) {
  if (!o) return QString();
  QString text = o->text();
  if (!text.isEmpty()) return text;
  const TDFMessage* m = const_cast<TDFObject*>(o)->asMessage();
  if (TDFReturn* r = const_cast<TDFObject*>(o)->asReturn()) m = r->message();
  if (TDFMessageCall* c = const_cast<TDFObject*>(o)->asMessageCall()) m = c->message();
  if (m && !m->text().isEmpty()) return m->text();
  return m && m->model() ? m->model()->name() : text;
}

float QDTZoom::factor(int type) {
  if (type >= 7 && type <= 9) return QDTracerPref::instance()->userZoom[type - 7];
  if (type == 10) return QDTracerPref::instance()->printingZoom;
  return type >= 0 && type < count ? zoomTable[type] : 1.0f;
}

int QDTZoom::next(int type, bool up) {
  const float f = factor(type);
  int best = type;
  for (int t = 0; t < 10; ++t) {
    const float g = factor(t);
    if (up ? g <= f : g >= f) continue;
    if (best == type || (up ? g < factor(best) : g > factor(best))) best = t;
  }
  return best;
}

// ---- metrics ----

void QDGMetrics::setZoom(int kind, int fk) {
  zoomKind = kind;
  fontKind = fk == 11 ? kind : fk;
  z = QDTZoom::factor(kind);
  C = 150;
  U = 10;
  R = 30;
  D = 10;
  if (z != 1.0f) {
    C = 150 * z;
    U = 10 * z;
    R = 30 * z;
    D = int(10 * z);
    if (C <= 0) C = 1;
    if (U <= 0) U = 1;
    if (R <= 0) R = 1;
  }
  unitPixels = int(U) ? int(U) : 1;
  worldLeft = int(int(C) - U / 2);
  columnPixels = int(C);
  topOffset = C * 0.5f;
  worldTop = C * 0.1f;
  halfUnit = U * 0.5f;
  quarterUnit = U * 0.25f;
  halfRow = R * 0.5f;
  quarterRow = R * 0.25f;
  dashPeriod = 2 * D;
  solid = D <= 0;
}

bool QDGMetrics::outside(const QRect& r) const { return outsideX(r.left(), r.right()) || outsideY(r.top(), r.bottom()); }

QRect QDGMetrics::labelBox(int row, int bar) const {
  const int y1 = int(row * R + topOffset);
  if (bar == INT_MIN) {
    const int x1 = int(halfUnit);
    return QRect(QPoint(x1, y1), QPoint(x1 + int(C - U - halfUnit) - 1, y1 + int(R) - 1));
  }
  const int x1 = int(bar - C + halfUnit + U);
  return QRect(QPoint(x1, y1), QPoint(x1 + int(C - 2 * U) - 1, y1 + int(R) - 1));
}

bool QDGMetrics::hasTime() const { return trace && trace->timeUnitCode() != TDF::NoUnit; }

bool QDGMetrics::worldShown() const { return !tcf || tcf->displayWorldActor(); }

void QDGMetrics::verticalDashed(QPainter& p, int x, int y1, int y2) const {
  if (y1 == y2) return;
  int a = std::min(y1, y2), b = std::max(y1, y2);
  if (solid) {
    p.drawLine(x, std::max(a, vy1), x, std::min(b, vy2));
    return;
  }
  // Whole periods are skipped above the visible rows, so the pattern keeps its phase while scrolling.
  if (a < vy1) a += dashPeriod * ((vy1 - a) / dashPeriod);
  b = std::min(b, vy2);
  for (int n = (b - a) / dashPeriod; n > 0; --n, a += dashPeriod) p.drawLine(x, a, x, a + D);
  if (a < b) p.drawLine(x, a, x, std::min(a + D, b));
}

void QDGMetrics::horizontalDashed(QPainter& p, int y, int x1, int x2) const {
  if (x1 == x2) return;
  int a = std::min(x1, x2), b = std::max(x1, x2);
  if (solid) {
    p.drawLine(std::max(a, vx1), y, std::min(b, vx2), y);
    return;
  }
  if (a < vx1) a += dashPeriod * ((vx1 - a) / dashPeriod);
  b = std::min(b, vx2);
  for (int n = (b - a) / dashPeriod; n > 0; --n, a += dashPeriod) p.drawLine(a, y, a + D, y);
  if (a < b) p.drawLine(a, y, std::min(a + D, b), y);
}

void QDGMetrics::arrowHead(QPainter& p, int x, int y, bool right, int kind) const {
  const int s = int(halfUnit);
  const int back = right ? x - s : x + s;
  if (kind == TCFStyle::PLAIN_ARROW) {
    const QPoint points[3] = {{x, y}, {back, y - s}, {back, y + s}};
    p.save();
    p.setBrush(p.pen().color());
    p.drawPolygon(points, 3);
    p.restore();
  } else {
    p.drawLine(x, y, back, y - s);
    if (kind == TCFStyle::OPEN_ARROW) p.drawLine(x, y, back, y + s);
  }
}

void QDGMetrics::drawWorld(QPainter& p) const {
  if (!worldShown()) return;
  TCFStyle* style = tcf ? tcf->defaultStyle(TCF::WORLD) : nullptr;
  QDTStyle* q = drawingStyle(style);
  const int x = int(columnPixels - U), y = int(worldTop), w = int(2 * U), h = int(8 * U);
  if (!outside(x, y, w, h)) {
    p.setPen(QPen(q && q->lineQColor() ? *q->lineQColor() : style && !q ? colorOf(style->lineColor()) : QColor(Qt::black), 0));
    p.setBrush(Qt::NoBrush);
    const int e = std::min(w / 2, h * 2 / 7);
    p.drawEllipse(x + e / 2, y, e, e);
    p.drawLine(x + e, y + e, x + e, y + 5 * e / 2);
    p.drawLine(x, y + 7 * e / 2, x + e, y + 5 * e / 2);
    p.drawLine(x + e, y + 5 * e / 2, x + 2 * e, y + 7 * e / 2);
    p.drawLine(x, y + 3 * e / 2, x + 2 * e, y + 3 * e / 2);
  }
  if (outsideX(worldLeft, worldLeft + unitPixels)) return;
  QColor line = Qt::blue, fill = Qt::white;
  Qt::PenStyle pen = Qt::SolidLine;
  if (q) {
    line = q->lineQColor() ? *q->lineQColor() : QColor(Qt::blue);
    fill = q->backgroundQColor() ? *q->backgroundQColor() : QColor(Qt::white);
    pen = q->penStyle();
  } else if (style) {
    line = colorOf(style->lineColor());
    fill = colorOf(style->backgroundColor());
  }
  int top = int(topOffset);
  if (top < vy1) top = vy1 - 1;
  const int bottom = std::min(vy2 + 1, lifelineBottom);
  if (bottom <= top) return;
  p.setPen(QPen(line, 0, pen));
  p.setBrush(fill);
  p.drawRect(worldLeft, top, unitPixels, bottom - top);
}

bool QDGMetrics::worldContains(int x, int y) const {
  if (!worldShown()) return false;
  if (x >= worldLeft && x <= int(worldLeft + U) && y >= int(topOffset) && y <= lifelineBottom) return true;
  const int fx = int(columnPixels - U), fy = int(worldTop);
  return x >= fx && x <= fx + int(2 * U) - 1 && y >= fy && y <= fy + int(4 * U) - 1;
}

// ---- drawing helpers ----

namespace {

// The colours, pen, arrow and font an object draws with.
struct Look {
  QColor line = Qt::black, fill = Qt::white, text = Qt::black;
  Qt::PenStyle pen = Qt::SolidLine;
  int arrow = TCFStyle::PLAIN_ARROW;
  const QFont* font = nullptr;
  TCFStyle* style = nullptr;
};

Qt::PenStyle penOf(int lineStyle) {
  switch (lineStyle) {
    case TCFStyle::DOT_LINE: return Qt::DotLine;
    case TCFStyle::DASH_LINE: return Qt::DashLine;
    case TCFStyle::DASH_DOT_LINE: return Qt::DashDotLine;
    case TCFStyle::DASH_DOT_DOT_LINE: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
  }
}

// The text cut with "..." to fit the rectangle, drawn there; answers the rectangle the text took.
QRect drawElided(QPainter& p, const QRect& r, int align, const QString& text) {
  const QFontMetrics fm(p.font());
  QString shown = text;
  if (fm.horizontalAdvance(text) > r.width()) {
    if (text.size() <= 2) return QRect();
    QString left = text.left(text.size() - 2);
    do {
      if (left.isEmpty()) {
        shown = QStringLiteral("...");
        break;
      }
      left.chop(1);
      shown = QCoreApplication::translate("Display", "%1...", "Used to display truncated text %1").arg(left);
    } while (fm.horizontalAdvance(shown) >= r.width());
  }
  QRect used;
  p.drawText(r, align, shown, &used);
  return used;
}

// Draws a text that stands out when its object is selected.
void drawLabel(QPainter& p, const QRect& r, int align, const QString& text, const Look& look, bool selected) {
  p.setPen(look.text);
  const QRect used = drawElided(p, r, align, text);
  if (!selected || used.isEmpty()) return;
  p.fillRect(used.adjusted(-2, -2, 2, 2), look.fill);
  drawElided(p, r, align, text);
}

// Sets a style's font in pixels of the screen's size, so that text keeps its size against the
// diagram on any device (a printer counts more pixels per point than the screen).
void setFontOn(QPainter& p, const QFont& font) {
  static const double dpi = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInchY() : 96.0;
  QFont f(font);
  if (font.pointSizeF() > 0) f.setPixelSize(std::max(1, int(font.pointSizeF() * dpi / 72.0 + 0.5)));
  p.setFont(f);
}

// A framed box in a style's colours with its text centred inside (an instance's head, an action).
void drawTextBox(QPainter& p, const QRect& box, const Look& look, const QString& text) {
  p.setPen(QPen(look.line, 0, look.pen));
  p.setBrush(look.fill);
  p.drawRect(box.adjusted(0, 0, -1, -1));
  if (!look.font) return;
  setFontOn(p, *look.font);
  p.setPen(look.text);
  drawElided(p, box.adjusted(2, 2, -2, -2), Qt::AlignCenter, text);
}

const int leftV = Qt::AlignLeft | Qt::AlignVCenter;
const int rightV = Qt::AlignRight | Qt::AlignVCenter;
const int centred = Qt::AlignCenter;
const int centreBottom = Qt::AlignHCenter | Qt::AlignBottom;

}  // namespace

// The drawing surface inside the scroll area: paints what its exposed
// rectangle holds, finds the object under the mouse, drags and auto-scrolls.
class QDTCanvas : public QWidget {
public:
  // 0 normal, 1 Shift held, 3 dragging with the middle button, 4 Control held, 5 auto-scrolling.
  enum Mode { Normal = 0, Shift = 1, Dragging = 3, Control = 4, AutoScroll = 5 };

  explicit QDTCanvas(QDTView* view) : QWidget(view), m_view(view) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    resize(500, 500);
    m_timer.setInterval(50);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      m_view->setContentsPos(m_view->horizontalScrollBar()->value() + m_speedX, m_view->verticalScrollBar()->value() + m_speedY);
    });
  }
  Mode mode() const { return m_mode; }
  QPoint speed() const { return QPoint(m_speedX, m_speedY); }

  void setMode(Mode mode) {
    m_mode = mode;
    switch (mode) {
      case Shift: setCursor(Qt::OpenHandCursor); break;
      case Dragging: setCursor(Qt::ClosedHandCursor); break;
      case Control: setCursor(Qt::SizeAllCursor); break;
      case AutoScroll: break;
      case Normal:
        setCursor(m_view->m_current && !m_view->m_current->link().isEmpty() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        break;
    }
    if (mode != AutoScroll) stopAutoScroll();
  }
  void stopAutoScroll() {
    m_timer.stop();
    m_speedX = m_speedY = 0;
    delete m_indicator;
  }
  void keyPressed(int key) {
    if (key == Qt::Key_Shift) setMode(Shift);
    else if (key == Qt::Key_Control) setMode(Control);
    else if (key == Qt::Key_Meta && m_view->m_current && !m_view->m_current->link().isEmpty()) setCursor(Qt::ArrowCursor);
  }
  void keyReleased(int key) {
    if (key == Qt::Key_Shift || key == Qt::Key_Meta || key == Qt::Key_Control) setMode(Normal);
  }

protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    m_view->paintDiagram(painter, event->rect());
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    const QPoint at = event->position().toPoint();
    emit m_view->contentsMouseMoved(at);
    if (m_mode == Dragging) {
      // The contents move with the mouse.
      const QPoint now = event->globalPosition().toPoint();
      const QPoint d = now - m_press;
      m_press = now;
      m_view->setContentsPos(m_view->horizontalScrollBar()->value() - d.x(), m_view->verticalScrollBar()->value() - d.y());
      return;
    }
    if (m_mode == AutoScroll) {
      autoScrollTowards(event->globalPosition().toPoint());
      return;
    }
    if (m_mode != Normal && m_mode != Shift) return;
    TDFObject* o = m_view->objectAt(at.x(), at.y());
    if (o == m_view->m_current) return;
    m_view->m_current = o;
    if (m_mode == Normal) setCursor(o && !o->link().isEmpty() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QString status = o ? m_view->description(o, false) : QString();
    if (!o && m_view->m_metrics.worldContains(at.x(), at.y())) status = QCoreApplication::translate("QDTView", "World");
    emit m_view->statusText(status);
  }
  void leaveEvent(QEvent*) override { m_view->m_current = nullptr; }
  void mousePressEvent(QMouseEvent* event) override {
    m_view->setFocus();
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
      m_view->buildPopupFor(m_view->objectAt(at.x(), at.y()))->popup(event->globalPosition().toPoint());
    } else if (event->button() == Qt::MiddleButton) {
      m_press = event->globalPosition().toPoint();
      setMode(Dragging);
    } else if (event->button() == Qt::LeftButton && (m_mode == Control || (event->modifiers() & Qt::ControlModifier))) {
      // Auto-scroll: the further the mouse from the press point, the faster the contents move.
      m_mode = AutoScroll;
      m_press = event->globalPosition().toPoint();
      m_speedX = m_speedY = 0;
      delete m_indicator;
      m_indicator = new QLabel(m_view->viewport());
      m_indicator->setObjectName(QStringLiteral("auto-scroll"));
      m_indicator->setPixmap(indicatorPicture());
      m_indicator->setFixedSize(m_indicator->pixmap().size());
      const QPoint local = m_view->viewport()->mapFromGlobal(m_press);
      m_indicator->move(local - QPoint(m_indicator->width() / 2, m_indicator->height() / 2));
      m_indicator->show();
      setCursor(Qt::SizeAllCursor);
    }
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    const Qt::KeyboardModifiers keys = event->modifiers();
    if (event->button() == Qt::MiddleButton && m_mode == Dragging) {
      setMode(keys & Qt::ControlModifier ? Control : keys & Qt::ShiftModifier ? Shift : Normal);
      return;
    }
    if (event->button() != Qt::LeftButton) return;
    if (m_mode == AutoScroll) {
      setMode(keys & Qt::ControlModifier ? Control : Normal);
      return;
    }
    const QPoint at = event->position().toPoint();
    TDFObject* o = m_view->objectAt(at.x(), at.y());
    m_view->m_current = o;
    if ((keys & Qt::ShiftModifier) || m_mode == Shift) {
      m_view->select(o);
    } else if (o && !o->link().isEmpty() && QDTracer::studio()) {
      QDTracer::studio()->openFile(o->link(), 0, 1);
    } else {
      m_view->select(o);
    }
  }
  bool event(QEvent* event) override {
    if (event->type() == QEvent::ToolTip) {
      auto* help = static_cast<QHelpEvent*>(event);
      if (!QDTracerPref::instance()->tooltip) return true;
      const QPoint at = help->pos();
      TDFObject* o = m_view->objectAt(at.x(), at.y());
      const float z = m_view->m_metrics.z;
      QString text;
      int a = 0;
      if (o) {
        text = m_view->description(o, true);
        a = std::max(1, int(z * 10));
      } else if (m_view->m_metrics.worldContains(at.x(), at.y())) {
        text = QCoreApplication::translate("ToolTip", "World", "Displayed in a tooltip when mouse is on the World Actor Instance");
        a = std::max(1, int(z * 6));
      }
      if (text.isEmpty()) QToolTip::hideText();
      else QToolTip::showText(help->globalPos(), text, this, QRect(at - QPoint(a, a), at + QPoint(a, a)));
      return true;
    }
    if (event->type() == QEvent::FocusOut) setMode(Normal);
    return QWidget::event(event);
  }

public:
  void autoScrollTowards(const QPoint& global) {
    const int dx = global.x() - m_press.x(), dy = global.y() - m_press.y();
    m_speedX = std::abs(dy) < 2 * std::abs(dx) ? dx : 0;
    m_speedY = std::abs(dy) > std::abs(dx) / 2 || (dx == 0 && dy == 0) ? dy : 0;
    if (!m_timer.isActive()) m_timer.start();
    // The cursor points where the contents go.
    static const Qt::CursorShape shapes[9] = {Qt::SizeAllCursor, Qt::SizeVerCursor,   Qt::SizeVerCursor,
                                              Qt::SizeHorCursor, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor,
                                              Qt::SizeHorCursor, Qt::SizeFDiagCursor, Qt::SizeBDiagCursor};
    const int h = m_speedX > 0 ? 1 : m_speedX < 0 ? 2 : 0, v = -m_speedY > 0 ? 1 : -m_speedY < 0 ? 2 : 0;
    setCursor(shapes[3 * h + v]);
  }

private:
  static QPixmap indicatorPicture() {
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(1, 1, 22, 22);
    p.setBrush(Qt::black);
    const QPoint up[3] = {{12, 3}, {9, 8}, {15, 8}}, down[3] = {{12, 21}, {9, 16}, {15, 16}};
    const QPoint left[3] = {{3, 12}, {8, 9}, {8, 15}}, right[3] = {{21, 12}, {16, 9}, {16, 15}};
    p.drawPolygon(up, 3);
    p.drawPolygon(down, 3);
    p.drawPolygon(left, 3);
    p.drawPolygon(right, 3);
    p.drawEllipse(QPoint(12, 12), 1, 1);
    return picture;
  }

  QDTView* m_view;
  Mode m_mode = Normal;
  QPoint m_press;
  int m_speedX = 0, m_speedY = 0;
  QTimer m_timer;
  QPointer<QLabel> m_indicator;
};

QDTView::QDTView(QWidget* parent) : QDScrollPaneView(parent), m_canvas(new QDTCanvas(this)) {
  setMinMax(20, 20, 250, 250);
  setObjectName(QStringLiteral("diagram"));
  setWidget(m_canvas);
  setWidgetResizable(false);
  setBackgroundRole(QPalette::Base);
  setFocusPolicy(Qt::WheelFocus);
  setWhatsThis(tr("<b>Doderov Adovive Varoda</b><br>The Doderov Adovive Varoda is a viewer dedicated to rendering "
                  "graphical representations of sequence diagrams reports.",
                  "This text is displayed in What's This tip; <x> are HTML tags"));
  m_metrics.setZoom(m_zoom);
  connect(QDTracerPref::instance(), &QDTracerPref::updated, m_canvas, qOverload<>(&QWidget::update));
  connect(QDTracerPref::instance(), &QDTracerPref::zoomValueChanged, this, [this](int type, float) {
    if (type == m_zoom) setZoomType(type, true);
  });
}

QDTView::~QDTView() {
  delete m_popup;
}

void QDTView::keyPressEvent(QKeyEvent* event) {
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  switch (event->key()) {
    case Qt::Key_Plus: emit zoomInRequested(); break;
    case Qt::Key_Minus: emit zoomOutRequested(); break;
    case Qt::Key_Home: setContentsPos(0, 0); break;
    case Qt::Key_End: setContentsPos(h->maximum(), v->maximum()); break;
    case Qt::Key_Left: h->setValue(h->value() - h->singleStep()); break;
    case Qt::Key_Right: h->setValue(h->value() + h->singleStep()); break;
    case Qt::Key_Up: v->setValue(v->value() - v->singleStep()); break;
    case Qt::Key_Down: v->setValue(v->value() + v->singleStep()); break;
    case Qt::Key_PageUp: v->setValue(v->value() - v->pageStep()); break;
    case Qt::Key_PageDown: v->setValue(v->value() + v->pageStep()); break;
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Meta: static_cast<QDTCanvas*>(m_canvas)->keyPressed(event->key()); break;
    default: QDScrollPaneView::keyPressEvent(event); return;
  }
}

void QDTView::focusOutEvent(QFocusEvent* event) {
  // Losing the focus ends what keys started: auto-scroll, the hand modes.
  static_cast<QDTCanvas*>(m_canvas)->setMode(QDTCanvas::Normal);
  m_current = nullptr;
  emit statusText(QString());
  QDScrollPaneView::focusOutEvent(event);
}

void QDTView::keyReleaseEvent(QKeyEvent* event) {
  static_cast<QDTCanvas*>(m_canvas)->keyReleased(event->key());
  QDScrollPaneView::keyReleaseEvent(event);
}

int QDTView::mouseMode() const { return static_cast<QDTCanvas*>(m_canvas)->mode(); }
QPoint QDTView::autoScrollSpeed() const { return static_cast<QDTCanvas*>(m_canvas)->speed(); }

QSize QDTView::contentsSize() const { return m_canvas->size(); }

QRect QDTView::visibleArea() const {
  return QRect(horizontalScrollBar()->value(), verticalScrollBar()->value(), viewport()->width(), viewport()->height());
}

void QDTView::setContentsPos(int x, int y) {
  horizontalScrollBar()->setValue(x);
  verticalScrollBar()->setValue(y);
}

float QDTView::zoomFactor() const { return QDTZoom::factor(m_zoom); }

void QDTView::setDatabase(TDF* database, TCF* configuration) {
  m_db = database;
  m_tcf = configuration;
  m_metrics.trace = database;
  m_metrics.tcf = configuration;
  m_current = nullptr;
  resetMapping();
}

void QDTView::resetMapping() {
  ++m_generation;
  m_columns.clear();
  m_rows.clear();
  m_instances.clear();
  m_placed.clear();
  m_spans.clear();
  m_arrows = 0;
  m_selected = nullptr;
  m_current = nullptr;
  m_world = m_tcf ? m_tcf->displayWorldActor() : true;
  m_nextColumn = 0;
  m_window = Acquiring;
  if (m_start && m_stop) {
    m_start->reset();
    m_stop->reset();
    m_window = m_start->fired ? (m_stop->fired ? Stopped : Acquiring) : Waiting;
  }
  if (m_world) {
    m_columns.push_back(nullptr);
    m_nextColumn = 1;
  }
}

QDTGraphic* QDTView::graphicOf(const TDFObject* object) const {
  if (!object) return nullptr;
  auto* g = dynamic_cast<QDTGraphic*>(object->ownerData());
  return g && g->generation == m_generation ? g : nullptr;
}

QDTGraphic* QDTView::ensureGraphic(TDFObject* object) {
  auto* g = dynamic_cast<QDTGraphic*>(object->ownerData());
  if (!g) {
    g = new QDTGraphic;
    object->setOwnerData(g);
  }
  if (g->generation != m_generation) {
    // A new mapping: nothing of the previous one counts.
    g->generation = m_generation;
    g->flags = 0;
    g->row = -1;
    g->column = -1;
    g->label = QRect();
    g->lifelineEnd = -1;
  }
  return g;
}

bool QDTView::isShown(const TDFObject* object) const {
  QDTGraphic* g = graphicOf(object);
  return g && g->shown();
}

int QDTView::columnOf(const TDFInstance* instance) const {
  if (!instance) return worldColumn();
  QDTGraphic* g = graphicOf(instance);
  return g && g->shown() ? g->column : -1;
}

int QDTView::rowOf(const TDFObject* object) const {
  QDTGraphic* g = graphicOf(object);
  return g && g->shown() && g->row >= 0 ? g->row : -1;
}

TDFObject* QDTView::objectAtRow(int row) const {
  return row >= 0 && row < rowCount() ? m_rows[static_cast<size_t>(row)] : nullptr;
}

int QDTView::barLeftOf(const TDFInstance* instance) const {
  if (!instance) return m_metrics.worldLeft;
  QDTGraphic* g = graphicOf(instance);
  return g && g->column >= 0 ? m_metrics.barLeft(g->column) : m_metrics.worldLeft;
}

void QDTView::setFilters(const QDTFilterCenter* filters, QDTTrigger* start, QDTTrigger* stop) {
  m_filters = filters;
  m_start = start;
  m_stop = stop;
}

bool QDTView::insideTriggers(TDFObject* object) {
  if (m_db && m_db->inExternalTriggerMode()) {
    // The trace carries its own trigger records (GA starts, GS stops); the window's triggers are not asked.
    switch (object->kind()) {
      case TDFObject::ExternalTrigger: m_window = Waiting; return false;
      case TDFObject::TriggerStart:
        if (m_window == Waiting) m_window = Acquiring;
        return m_window != Stopped;
      case TDFObject::TriggerStop:
        if (m_window == Acquiring) {
          m_window = Stopped;
          return true;
        }
        return false;
      default: return m_window == Acquiring;
    }
  }
  if (!m_start || !m_stop || object->kind() == TDFObject::NewTrace) return m_window != Stopped;
  switch (m_window) {
    case Waiting: {
      TDFObject* tested = object;
      if (TDFMessageCall* c = object->asMessageCall(); c && c->message()) tested = c->message();
      if (!m_start->test(tested, m_tcf)) return false;
      m_window = m_stop->test(object, m_tcf) ? Stopped : Acquiring;
      return true;
    }
    case Acquiring:
      if (m_stop->test(object, m_tcf)) m_window = Stopped;
      return true;
    case Stopped: break;
  }
  return false;
}

bool QDTView::isFiltered(TDFObject* object) const {
  return m_filters && m_filters->isFiltered(object, m_tcf);
}

int QDTView::takeRow(TDFObject* object) {
  m_rows.push_back(object);
  return rowCount() - 1;
}

namespace {

void setFlag(QDTGraphic* g, int flag, bool on) {
  if (on) g->flags |= flag;
  else g->flags &= ~flag;
}

}  // namespace

void QDTView::unfilter(TDFInstance* instance) {
  if (!instance) return;
  QDTGraphic* g = graphicOf(instance);
  // An instance not met yet by this mapping, or left before the start trigger, gets its lifeline now.
  if (g && g->row != -1 && !(g->flags & QDTGraphic::OutsideTrigger)) return;
  if (g) g->flags &= ~QDTGraphic::OutsideTrigger;
  placeInstance(instance, true, false, false);
}

void QDTView::updateVisibility(TDFObject* o) {
  QDTGraphic* g = ensureGraphic(o);
  bool visible = true;
  auto shownOrNone = [this](TDFInstance* i) { return !i || isShown(i); };
  auto blocked = [this](TDFInstance* i) {
    QDTGraphic* x = i ? graphicOf(i) : nullptr;
    return x && (x->flags & (QDTGraphic::Filtered | QDTGraphic::OutsideTrigger));
  };
  auto repShown = [this](TDFInstance* i) { return !i || isShown(representative(i)); };
  switch (o->kind()) {
    case TDFObject::Instance: {
      // Members of a collapsed group are hidden, and a group inside a collapsed group.
      const TDFStaticInstance* model = groupModel(o->asInstance());
      const TDFStaticInstance* from = model ? model->superInstance() : o->asInstance()->staticInstance();
      if (model) {
        for (const TDFStaticInstance* s = from; s; s = s->superInstance()) visible = visible && !collapsedMark(s);
      } else {
        visible = !collapsedMark(from);
      }
      break;
    }
    case TDFObject::Message: {
      TDFMessage* m = o->asMessage();
      visible = m->model() && !blocked(m->source()) && !blocked(m->target());
      break;
    }
    case TDFObject::MessageCall: {
      TDFMessage* m = o->asMessageCall()->message();
      visible = m && m->model() && !(graphicOf(m->source()) && (graphicOf(m->source())->flags & QDTGraphic::Filtered));
      break;
    }
    case TDFObject::Return: {
      TDFMessage* m = o->asReturn()->message();
      QDTGraphic* gm = m ? graphicOf(m) : nullptr;
      if (!m) visible = true;
      else if (gm && (gm->flags & QDTGraphic::OutsideTrigger))
        visible = !isFiltered(m) && shownOrNone(m->source()) && shownOrNone(m->target());
      else visible = gm && gm->shown();
      break;
    }
    case TDFObject::InstanceDelete: visible = isShown(o->asInstanceDelete()->instance()); break;
    case TDFObject::Note: {
      TDFObject* on = o->asNote()->attached();
      visible = !on || (on->asInstance() ? repShown(on->asInstance()) : isShown(on));
      break;
    }
    case TDFObject::Glyph: {
      TDFObject* on = o->asGlyph()->attached();
      visible = !on || (on->asInstance() ? repShown(on->asInstance()) : isShown(on));
      break;
    }
    case TDFObject::Action: visible = repShown(o->asAction()->instance()); break;
    case TDFObject::LoopStart: visible = repShown(o->asLoopStart()->instance()); break;
    case TDFObject::LoopEnd: visible = repShown(o->asLoopEnd()->instance()); break;
    case TDFObject::Synchronisation: {
      visible = o->asSynchronisation()->instances().count() == 0;
      for (TDFInstance* i : o->asSynchronisation()->instances()) visible = visible || repShown(i);
      break;
    }
    default: break;
  }
  setFlag(g, QDTGraphic::Visible, visible);
}

bool QDTView::placeObject(TDFObject* object) {
  if (!object || object->kind() == TDFObject::NewTrace || object->kind() == TDFObject::DefinitionBlock) return false;
  if (QDTGraphic* g = graphicOf(object); g && g->row != -1) return false;  // placed already
  const bool waiting = m_window == Waiting;
  if (!insideTriggers(object)) {
    ensureGraphic(object)->flags |= QDTGraphic::OutsideTrigger;
    return false;
  }
  QDTGraphic* g = ensureGraphic(object);
  g->flags &= ~QDTGraphic::OutsideTrigger;
  const bool fired = waiting && m_window != Waiting;
  if (fired)
    if (TDFTriggerStart* t = object->asTriggerStart()) unfilter(t->instance());
  place(object, false, false, fired);
  g = graphicOf(object);
  return g && g->shown() && (g->row >= 0 || g->column >= 0);
}

void QDTView::placeAll() {
  if (!m_db) return;
  // Group instances stand before every object of the trace.
  for (const auto& g : m_groups) placeObject(g.second);
  for (TDFObject* o : m_db->objects()) placeObject(o);
}

void QDTView::placeInstance(TDFInstance* x, bool force1, bool force2, bool force3) {
  QDTGraphic* g = ensureGraphic(x);
  TDFMessage* cm = x->creatingMessage();
  if (!cm) g->flags &= ~QDTGraphic::OutsideTrigger;
  const bool wasShown = g->shown();
  setFlag(g, QDTGraphic::Filtered, isFiltered(x));
  updateVisibility(x);
  const bool newlyShown = !wasShown && g->shown();
  bool cmShown = false, cmNewly = false;
  if (cm) {
    QDTGraphic* gm = ensureGraphic(cm);
    const bool was = gm->shown();
    setFlag(gm, QDTGraphic::Filtered, isFiltered(cm));
    updateVisibility(cm);
    if (TDFReturn* r = cm->returnObject()) setFlag(ensureGraphic(r), QDTGraphic::Filtered, gm->flags & QDTGraphic::Filtered);
    cmShown = gm->shown();
    cmNewly = !was && cmShown && gm->row == -1;
  }
  if (force1 || force3 || newlyShown || g->row == -1) {
    if (g->shown() && g->column < 0) {
      QDTGraphic* gp = graphicOf(x->previous());
      if (gp && gp->shown() && gp->column >= 0 && cmShown) {
        g->column = gp->column;
      } else {
        g->column = m_nextColumn++;
        if (g->column >= int(m_columns.size())) m_columns.resize(size_t(g->column) + 1, nullptr);
        if (!m_columns[size_t(g->column)]) m_columns[size_t(g->column)] = x;
      }
      m_instances.push_back(x);
    }
    if (g->row == -1) g->row = cmShown ? takeRow(x) : -2;
    if (g->shown()) layout(x);
  }
  if (cmNewly) place(cm, false, true, false);
  (void)force2;
}

void QDTView::placeOnRow(TDFObject* o, int row) {
  QDTGraphic* g = ensureGraphic(o);
  setFlag(g, QDTGraphic::Visible, true);
  g->row = row;
  m_placed.push_back(o);
  layout(o);
}

void QDTView::place(TDFObject* o, bool force1, bool force2, bool force3) {
  QDTGraphic* g = ensureGraphic(o);
  auto others = [&] {
    updateVisibility(o);
    if (!g->shown()) return;
    g->row = takeRow(o);
    m_placed.push_back(o);
    layout(o);
  };
  switch (o->kind()) {
    case TDFObject::Message: {
      TDFMessage* m = o->asMessage();
      setFlag(g, QDTGraphic::Filtered, isFiltered(m));
      if (!(g->flags & QDTGraphic::Filtered)) {
        unfilter(m->source());
        unfilter(m->target());
      }
      TDFInstance* t = m->target();
      const bool creation = t && t->creatingMessage() == m;
      if (creation && !force2) {
        placeInstance(t, true, false, false);
        if (g->row != -1) return;  // the instance placed its creation message
      }
      updateVisibility(m);
      if (g->shown()) {
        QDTGraphic* gt = creation ? graphicOf(t) : nullptr;
        g->row = gt && gt->row >= 0 ? gt->row : takeRow(m);
        if (m->call()) m_spans.push_back(m);
        else m_placed.push_back(m);
        ++m_arrows;
        layout(m);
        if (TDFNote* n = m->note(); n && n->attached() == m) {
          QDTGraphic* gn = ensureGraphic(n);
          setFlag(gn, QDTGraphic::Filtered, isFiltered(n));
          setFlag(gn, QDTGraphic::Visible, true);
          if (gn->shown()) {
            gn->row = takeRow(n);
            m_placed.push_back(n);
            layout(n);
          }
        }
        if (TDFGlyph* gl = m->glyph()) placeOnRow(gl, g->row);
      } else {
        g->row = -1;
        if (m->note()) setFlag(ensureGraphic(m->note()), QDTGraphic::Visible, false);
        if (m->glyph()) setFlag(ensureGraphic(m->glyph()), QDTGraphic::Visible, false);
      }
      break;
    }
    case TDFObject::MessageCall:
      if (TDFMessage* m = o->asMessageCall()->message()) {
        setFlag(g, QDTGraphic::Filtered, isFiltered(m));
        if (!(g->flags & QDTGraphic::Filtered)) {
          unfilter(m->source());
          unfilter(m->target());
        }
      }
      others();
      break;
    case TDFObject::Return: {
      TDFReturn* r = o->asReturn();
      if (TDFMessage* m = r->message()) {
        unfilter(m->target());
        unfilter(m->source());
      }
      updateVisibility(r);
      if (!g->shown()) break;
      g->row = takeRow(r);
      m_placed.push_back(r);
      ++m_arrows;
      layout(r);
      if (TDFGlyph* gl = r->glyph()) placeOnRow(gl, g->row);
      break;
    }
    case TDFObject::Instance: placeInstance(o->asInstance(), force1, force2, force3); break;
    case TDFObject::InstanceDelete: {
      TDFInstanceDelete* d = o->asInstanceDelete();
      unfilter(d->instance());
      updateVisibility(d);
      if (!g->shown()) break;
      QDTGraphic* gr = graphicOf(d->destructorReturn());
      g->row = gr && gr->shown() && gr->row >= 0 ? gr->row : takeRow(d);
      m_placed.push_back(d);
      layout(d);
      break;
    }
    case TDFObject::DeleteAll: {
      m_nextColumn = m_world ? 1 : 0;
      TDFListIterator<TDFInstance> it(o->asDeleteAll()->instances());
      for (; !it.atEnd(); it.next()) unfilter(it.current());
      others();
      break;
    }
    case TDFObject::Note: {
      TDFNote* n = o->asNote();
      TDFObject* on = n->attached();
      if (on && on->asMessage()) break;  // placed with its message
      setFlag(g, QDTGraphic::Filtered, isFiltered(n));
      if (on && on->asInstance() && !(g->flags & QDTGraphic::Filtered)) unfilter(on->asInstance());
      others();
      break;
    }
    case TDFObject::Glyph: {
      TDFObject* on = o->asGlyph()->attached();
      if (on && (on->asMessage() || on->asReturn())) break;  // placed with its message or return
      if (on && on->asInstance()) unfilter(on->asInstance());
      others();
      break;
    }
    case TDFObject::Synchronisation: {
      setFlag(g, QDTGraphic::Filtered, isFiltered(o));
      if (!(g->flags & QDTGraphic::Filtered)) {
        TDFListIterator<TDFInstance> it(o->asSynchronisation()->instances());
        for (; !it.atEnd(); it.next()) unfilter(it.current());
      }
      others();
      break;
    }
    case TDFObject::Action:
      setFlag(g, QDTGraphic::Filtered, isFiltered(o));
      if (!(g->flags & QDTGraphic::Filtered)) unfilter(o->asAction()->instance());
      others();
      break;
    case TDFObject::LoopStart: unfilter(o->asLoopStart()->instance()); others(); break;
    case TDFObject::LoopEnd: unfilter(o->asLoopEnd()->instance()); others(); break;
    case TDFObject::ThreadInfo: break;
    default: others(); break;
  }
}

void QDTView::endMapping() {
  const QDGMetrics& m = m_metrics;
  const int w = int(std::max(1, m_nextColumn) * m.C + m.C) + barsWidth();
  const int h = int(rowCount() * m.R + m.C);
  m_canvas->resize(std::max(w, 100), std::max(h, 100));
  m_metrics.lifelineBottom = m_canvas->height() - int(m.C / 10);
  m_canvas->update();
}

void QDTView::setZoomType(int type, bool forced) {
  if (type < 0 || type >= QDTZoom::count || (type == m_zoom && !forced)) return;
  const double fx = horizontalScrollBar()->maximum() ? double(horizontalScrollBar()->value()) / horizontalScrollBar()->maximum() : 0;
  const double fy = verticalScrollBar()->maximum() ? double(verticalScrollBar()->value()) / verticalScrollBar()->maximum() : 0;
  m_zoom = type;
  m_metrics.setZoom(type);
  layoutAll();
  endMapping();
  horizontalScrollBar()->setValue(int(fx * horizontalScrollBar()->maximum()));
  verticalScrollBar()->setValue(int(fy * verticalScrollBar()->maximum()));
}

void QDTView::layoutAll() {
  for (TDFInstance* i : m_instances) layout(i);
  for (TDFObject* o : m_placed) layout(o);
  for (TDFMessage* m : m_spans) layout(m);
}

void QDTView::setCollapsedMark(const TDFStaticInstance* model, bool mark) {
  if (mark) m_marks.insert(model);
  else m_marks.erase(model);
}

void QDTView::setGroup(const TDFStaticInstance* model, TDFInstance* group) {
  for (auto it = m_groups.begin(); it != m_groups.end(); ++it)
    if (it->first == model) {
      m_groups.erase(it);
      break;
    }
  if (group) m_groups.emplace_back(model, group);
}

TDFInstance* QDTView::groupOf(const TDFStaticInstance* model) const {
  for (const auto& g : m_groups)
    if (g.first == model) return g.second;
  return nullptr;
}

bool QDTView::isGroup(const TDFInstance* instance) const { return groupModel(instance) != nullptr; }

const TDFStaticInstance* QDTView::groupModel(const TDFInstance* instance) const {
  for (const auto& g : m_groups)
    if (g.second == instance) return g.first;
  return nullptr;
}

TDFInstance* QDTView::representative(TDFInstance* instance) const {
  if (!instance || m_marks.empty()) return instance;
  TDFInstance* rep = instance;
  for (const TDFStaticInstance* s = instance->staticInstance(); s; s = s->superInstance())
    if (m_marks.count(s))
      if (TDFInstance* g = groupOf(s)) rep = g;
  return rep;
}

void QDTView::select(TDFObject* object) {
  if (QDTGraphic* g = graphicOf(m_selected)) g->flags &= ~QDTGraphic::Selected;
  m_selected = object;
  if (QDTGraphic* g = graphicOf(object)) g->flags |= QDTGraphic::Selected;
  m_canvas->update();
}

// ---- layout ----

void QDTView::layoutTimeLabel(QDTGraphic* g, const QRect& box, int align, TDFObject*) {
  g->label = QRect();
  if (!m_metrics.hasTime() || !m_tcf) return;
  QDTStyle* style = drawingStyle(m_tcf->defaultStyle(TCF::TIME));
  const QFont* font = style ? style->fontForZoom(m_metrics.fontKind) : nullptr;
  if (!font) return;
  const QString text = m_db->formatTime(m_layingOut->time());
  g->label = QFontMetrics(*font).boundingRect(box, align, text).intersected(box);
}

void QDTView::layout(TDFObject* o) {
  QDTGraphic* g = graphicOf(o);
  if (!g) return;
  m_layingOut = o;
  const QDGMetrics& m = m_metrics;
  const float C = m.C, U = m.U, R = m.R, hu = m.halfUnit;
  const int rowY = g->row >= 0 || g->row == -2 ? m.rowY(g->row) : 0;
  auto styleFont = [&](int def) -> const QFont* {
    TCFStyle* s = o->style();
    if (!s && m_tcf) s = m_tcf->defaultStyle(def);
    if (QDTStyle* q = drawingStyle(s)) return q->fontForZoom(m.fontKind);
    return nullptr;
  };
  auto rightBox = [&](int bar, int row) {
    return QRect(int(bar + hu + U), m.rowY(row), int(C - 2 * U), int(R));
  };
  auto worldOr = [&](const TDFInstance* i) { return i ? barLeftOf(i) : INT_MIN; };
  switch (o->kind()) {
    case TDFObject::Instance: {
      TDFInstance* x = o->asInstance();
      setFlag(g, QDTGraphic::Special, isGroup(x));  // a group: one continuous bar
      g->box = QRect(int(g->column * C + m.halfRow + m.columnPixels - m.topOffset), rowY, int(C - R), int(R));
      g->lifelineEnd = -1;
      g->barLeft = m.barLeft(g->column);
      g->top = g->box.top();
      g->bottom = m.lifelineBottom;
      TDFMessage* cm = x->creatingMessage();
      if (cm && isShown(cm)) {
        const int w = int(C - U - hu - (g->box.width() / 2));
        TDFInstance* s = cm->source();
        if (s && isShown(s) && barLeftOf(s) >= g->barLeft)
          layoutTimeLabel(g, QRect(int(g->box.left() - hu - w), g->box.top(), w, g->box.height()), rightV);
        else layoutTimeLabel(g, QRect(int(g->box.right() + hu), g->box.top(), w, g->box.height()), leftV);
      } else {
        layoutTimeLabel(g, QRect(int(g->barLeft + 2 * U), int(g->box.bottom() + hu), int(C - 2 * U), int(R - U)),
                        Qt::AlignLeft | Qt::AlignTop);
      }
      break;
    }
    case TDFObject::Message: {
      TDFMessage* msg = o->asMessage();
      TDFInstance* s = representative(msg->source());
      TDFInstance* rv = representative(msg->target());
      const bool creation = rv && rv == msg->target() && rv->creatingMessage() == msg;
      QDTGraphic* gt = creation ? graphicOf(rv) : nullptr;
      const int arrival = gt && gt->row >= 0 ? gt->row : g->row;
      int xs = barLeftOf(s), xr = barLeftOf(rv);
      if (rv && creation && gt) {
        if (xs < xr) {
          xr = gt->box.left();
          xs += int(U);
        } else {
          xr = gt->box.right();
        }
      } else if (xs <= xr) {
        xs += int(U);
      } else {
        xr += int(U);
      }
      const bool self = s == rv;
      setFlag(g, QDTGraphic::Special, self);  // a message to itself
      if (self) xr = xs;
      g->x1 = xs;
      g->x2 = xr;
      g->loopWidth = int(m.halfRow - U);
      const int diameter = 2 * g->loopWidth;
      g->y2 = int((arrival + 1) * R + m.topOffset - U);
      QDTGraphic* gc = msg->call() ? graphicOf(msg->call()) : nullptr;
      if (!gc || gc->row < 0) g->y1 = self ? g->y2 - diameter : g->y2;
      else g->y1 = self ? int(gc->row * R + U + m.topOffset) : int((gc->row + 1) * R + m.topOffset - U);
      g->angle = 0;
      g->text = QRect();
      g->label = QRect();
      const bool slanted = gc && gc->row >= 0 && !self;
      if (slanted) {
        g->angle = float(std::atan2(double(g->y1 - g->y2), double(g->x1 - g->x2)) * 180.0 / M_PI);
        if (!(g->x1 > g->x2)) g->angle += 180;
      }
      g->top = std::min(g->y1, g->y2);
      g->bottom = std::max(g->y1, g->y2);
      const QFont* font = styleFont(TCF::MESSAGE_BODY);
      if (!font) break;
      const QFontMetrics fm(*font);
      const QString text = labelOf(msg);
      if (!slanted && !self) {
        const QRect box(std::min(g->x1, g->x2), int(g->y1 + U - R), std::abs(g->x2 - g->x1), int(R - 2 * U + hu));
        g->text = fm.boundingRect(box, centreBottom, text).intersected(box);
        if (g->x1 < g->x2) layoutTimeLabel(g, m.labelBox(g->row, worldOr(s)), rightV);
        else layoutTimeLabel(g, rightBox(barLeftOf(s), g->row), leftV);
      } else if (self && !gc) {
        const QRect box(g->x1 + int(U) + g->loopWidth, int(g->y1 - hu), int(C - (int(U) + g->loopWidth) - U), int(R - U));
        g->text = fm.boundingRect(box, leftV, text).intersected(box);
        layoutTimeLabel(g, m.labelBox(g->row, worldOr(s)), rightV);
      } else if (self) {
        const int shift = int(m.quarterRow + hu);
        const QRect box(g->x1 + shift, int(g->y1 - hu), int(C - shift - U - hu), int(R - U));
        g->text = fm.boundingRect(box, leftV, text).intersected(box);
        layoutTimeLabel(g, m.labelBox(g->row, worldOr(rv)), rightV);
      } else if (g->x2 > g->x1) {
        if (creation) layoutTimeLabel(g, QRect(int(g->x1 + hu), m.rowY(g->row), int(g->x2 - g->x1 - U), int(R)), Qt::AlignRight | Qt::AlignBottom);
        else layoutTimeLabel(g, rightBox(barLeftOf(rv), g->row), leftV);
      } else {
        if (creation) layoutTimeLabel(g, QRect(int(g->x2 + hu), m.rowY(g->row), int(g->x1 - g->x2 - U), int(R)), Qt::AlignLeft | Qt::AlignBottom);
        else layoutTimeLabel(g, m.labelBox(g->row, worldOr(rv)), rightV);
      }
      break;
    }
    case TDFObject::MessageCall: {
      TDFMessage* msg = o->asMessageCall()->message();
      TDFInstance* s = msg ? representative(msg->source()) : nullptr;
      g->x1 = barLeftOf(s) + int(U);
      g->y1 = int(g->row * R + m.topOffset + U);
      g->top = g->bottom = g->y1;
      g->text = QRect();
      if (const QFont* font = styleFont(TCF::MESSAGE_BODY)) {
        const QRect box(QPoint(4, 4), QPoint(int(C - U - 8) + 3, int(R - 8) + 3));
        g->text = QFontMetrics(*font).boundingRect(box, leftV, labelOf(msg)).translated(int(g->x1 + U), int(g->y1 - m.halfRow));
      }
      layoutTimeLabel(g, m.labelBox(g->row, worldOr(s)), rightV);
      break;
    }
    case TDFObject::Return: {
      TDFMessage* msg = o->asReturn()->message();
      TDFInstance* rv = msg ? representative(msg->target()) : nullptr;
      TDFInstance* s = msg ? representative(msg->source()) : nullptr;
      const int cr = columnOf(rv), cs = columnOf(s);
      g->x1 = rv ? barLeftOf(rv) + (cs >= cr ? int(U) : 0) : int(m.worldLeft + U);
      g->x2 = s ? barLeftOf(s) + (cr >= cs ? int(U) : 0) : int(U + m.worldLeft);
      g->loopWidth = int(R - 2 * U);
      const float y = g->row * R + m.topOffset;
      if (msg && rv == s) {
        g->y1 = int(y + U);
        g->y2 = int(y + R - U);
        g->flags |= QDTGraphic::Special;  // a return to itself
      } else {
        g->y1 = g->y2 = int(y + m.halfRow);
        g->flags &= ~QDTGraphic::Special;
      }
      g->top = g->y1;
      g->bottom = g->y2;
      if (s && g->x1 < g->x2) layoutTimeLabel(g, QRect(int(g->x2 + hu + U), rowY, int(C - 2 * U), int(R)), leftV);
      else layoutTimeLabel(g, m.labelBox(g->row, worldOr(s)), rightV);
      break;
    }
    case TDFObject::InstanceDelete: {
      TDFInstanceDelete* d = o->asInstanceDelete();
      QDTGraphic* gi = graphicOf(d->instance());
      const int col = gi ? gi->column : 0;
      const int size = int(R - U);
      g->box = QRect(int(col * C + m.columnPixels - R / 2 + hu), int(g->row * R + m.topOffset + hu), size, size);
      if (gi) gi->lifelineEnd = g->box.top() + size / 2;
      g->top = g->box.top();
      g->bottom = g->box.bottom();
      const int w = int(C - g->box.width() / 2 - U - hu);
      TDFReturn* r = d->destructorReturn();
      TDFInstance* caller = r && r->message() ? r->message()->source() : nullptr;
      if (caller && barLeftOf(caller) > barLeftOf(d->instance()))
        layoutTimeLabel(g, QRect(int(g->box.left() - w - hu), g->box.top(), w, g->box.height()), rightV);
      else layoutTimeLabel(g, QRect(int(hu + g->box.right()), g->box.top(), w, g->box.height()), leftV);
      break;
    }
    case TDFObject::DeleteAll: {
      g->y1 = int(g->row * R + hu + m.topOffset);
      g->y2 = g->y1 + int(R - U);
      g->top = g->y1;
      g->bottom = g->y2;
      for (TDFInstance* i : o->asDeleteAll()->instances())
        if (QDTGraphic* gi = graphicOf(i)) gi->lifelineEnd = g->y1 + int(R - U) / 2;
      break;
    }
    case TDFObject::Note: {
      TDFNote* n = o->asNote();
      TDFObject* on = n->attached();
      TDFMessage* msg = on ? on->asMessage() : nullptr;
      g->setConnector(QPoint(), QPoint());
      int column = 0;
      bool shift = false;
      TDFInstance* ms = msg ? representative(msg->source()) : nullptr;
      TDFInstance* mr = msg ? representative(msg->target()) : nullptr;
      if (msg) {
        const int cr = std::max(0, columnOf(mr)), cs = columnOf(ms);
        column = cr;
        shift = ms != mr && (!ms || cs < cr);
      } else if (on && on->asInstance()) {
        column = std::max(0, columnOf(representative(on->asInstance())));
      }
      int x = int(column * C + m.columnPixels + hu + U);
      if (shift) x -= int(C);
      g->box = QRect(x, int(g->row * R + m.topOffset + hu), int(C - 3 * U), int(R - U));
      if (!msg) {
        const int yc = int(g->box.top() - hu + m.halfRow);
        g->setConnector(QPoint(int(g->box.left() - U), yc), QPoint(g->box.left() - 1, yc));
      } else if (QDTGraphic* gm = graphicOf(msg); gm && (gm->flags & QDTGraphic::Special)) {
        g->setConnector(QPoint(int(gm->x1 + gm->loopWidth + hu), gm->y2 - gm->loopWidth), g->box.topLeft());
      } else if (gm) {
        const int cx = g->box.left() + g->box.width() / 2;
        const int ay = gm->x2 == gm->x1 || gm->y1 == gm->y2 ? gm->y1 : gm->y1 + (gm->y2 - gm->y1) * (cx - gm->x1) / (gm->x2 - gm->x1);
        g->setConnector(QPoint(cx, ay), QPoint(cx, ay < g->box.bottom() ? g->box.top() : g->box.bottom()));
      }
      g->top = std::min({g->box.top(), g->c1().y(), g->c2().y()});
      g->bottom = std::max({g->box.bottom(), g->c1().y(), g->c2().y()});
      if (!msg) layoutTimeLabel(g, m.labelBox(g->row, on && on->asInstance() ? barLeftOf(representative(on->asInstance())) : INT_MIN), rightV);
      else {
        TDFInstance* a = ms;
        TDFInstance* b = mr;
        const TDFInstance* left = a && b ? (barLeftOf(a) < barLeftOf(b) ? a : b) : nullptr;
        layoutTimeLabel(g, m.labelBox(g->row, worldOr(left)), rightV);
      }
      break;
    }
    case TDFObject::Glyph: {
      TDFGlyph* gl = o->asGlyph();
      const QPixmap icon = glyphIcon(gl);
      if (icon.isNull()) {
        g->box = QRect();
        break;
      }
      const float w0 = icon.width(), h0 = icon.height();
      const int w = int(w0 * m.z), h = int(h0 * m.z);
      TDFObject* on = gl->attached();
      TDFMessage* msg = on ? on->asMessage() : nullptr;
      TDFReturn* ret = on ? on->asReturn() : nullptr;
      TDFMessage* of = msg ? msg : ret ? ret->message() : nullptr;
      TDFInstance* rc = representative(of ? of->target() : on ? on->asInstance() : nullptr);
      const int type = gl->glyphKind() ? gl->glyphKind()->type : TCFGlyphKind::CALL_FAILED;
      int x = int(std::max(0, columnOf(rc)) * C + m.columnPixels - w0 * m.z * 0.5f);
      int y = int(g->row * R + hu + m.topOffset);
      QDTGraphic* gm = msg ? graphicOf(msg) : ret ? graphicOf(ret) : nullptr;
      if (msg && gm) {
        const bool self = gm->flags & QDTGraphic::Special;
        const bool left = msg->source() && gm->x1 >= gm->x2;
        y = int(gm->y1 - h0 * m.z * 0.5f);
        if (self && !msg->call()) {
          x = int(gm->x1 + U);
          y = int((gm->y2 - gm->y1) * 0.5f + gm->y1 - h0 * m.z * 0.5f);
        } else if (type == TCFGlyphKind::CALL_FAILED) {
          x = self ? int(gm->x1 + U) : left ? int(gm->x1 - 2 * U - w0 * m.z) : int(gm->x1 + U);
          if (!self && !left && msg->call()) y = int(gm->y1 + h0 * m.z * 0.5f);
        } else if (type == TCFGlyphKind::UNEXPECTED_CALL) {
          if (self) {
            x = int(gm->x1 + U);
            y = int(gm->y2 - h0 * m.z * 0.5f);
          } else {
            x = left ? int(gm->x2 + U) : int(gm->x2 - 2 * U - w0 * m.z);
          }
        } else if (type == TCFGlyphKind::UNEXPECTED_DATA) {
          x = self ? int(gm->x1 + U) : int(std::abs(gm->x2 - gm->x1) * 0.5f + std::min(gm->x1, gm->x2) - w0 * m.z * 0.5f);
          y += int(h0 * m.z * 0.5f);
        }
      } else if (ret && gm) {
        QDTGraphic* gmm = graphicOf(ret->message());
        const bool left = ret->message() && ret->message()->source() && gmm && gmm->x1 >= gmm->x2;
        y = int(gm->y1 - h0 * m.z * 0.5f);
        if (gm->flags & QDTGraphic::Special) {
          x = int(gm->x1 + U);
          y = int((gm->y1 + gm->y2) * 0.5f - h0 * m.z * 0.5f);
        } else if (type == TCFGlyphKind::CALL_FAILED && gmm) {
          x = left ? int(gmm->x2 + U) : int(gmm->x2 - 2 * U - w0 * m.z);
        } else if (type == TCFGlyphKind::UNEXPECTED_CALL && gmm) {
          x = left ? int(gmm->x1 - 2 * U - w0 * m.z) : int(gmm->x1 + U);
        } else if (type == TCFGlyphKind::UNEXPECTED_DATA) {
          x = int((gm->x1 + gm->x2) * 0.5f - w0 * m.z * 0.5f);
          y += int(h0 * m.z * 0.5f);
        }
      }
      g->box = QRect(x, y, w, h);
      g->top = g->box.top();
      g->bottom = g->box.bottom();
      break;
    }
    case TDFObject::Action: {
      TDFInstance* i = representative(o->asAction()->instance());
      const int x = i ? int(barLeftOf(i) + U - m.topOffset) : int(m.columnPixels + hu - m.topOffset);
      g->box = QRect(x, int(g->row * R + m.quarterUnit + m.topOffset), int(C - U), int(R - hu));
      g->top = g->box.top();
      g->bottom = g->box.bottom();
      layoutTimeLabel(g, QRect(int(g->box.right() + 1 + hu), rowY, int(C - g->box.width() / 2 - U - hu), int(R)), leftV);
      break;
    }
    case TDFObject::Synchronisation: {
      g->y1 = int(g->row * R + hu + m.topOffset);
      g->y2 = int(g->y1 + R - U);
      g->loopWidth = int(C - U);  // the hexagon width
      g->top = g->y1;
      g->bottom = g->y2;
      int a = -1;
      for (TDFInstance* i : o->asSynchronisation()->instances())
        a = std::max(a, int(std::max(0, columnOf(representative(i))) * C + m.columnPixels + hu - m.topOffset));
      if (a >= 0) layoutTimeLabel(g, QRect(int(a + g->loopWidth + hu), rowY, int(C - g->loopWidth / 2 - U - hu), int(R)), leftV);
      else g->label = QRect();
      break;
    }
    case TDFObject::LoopStart: case TDFObject::LoopEnd: {
      TDFInstance* i = representative(o->asLoopStart() ? o->asLoopStart()->instance() : o->asLoopEnd()->instance());
      const int c = int(R - U), h = int(R - U - hu);
      const int x = int(barLeftOf(i) - c / 2 + hu);
      const int y = int((R - h) * 0.5f + g->row * R + m.topOffset);
      g->box = QRect(x, y, c, h);
      g->text = QRect();
      if (TDFLoopStart* ls = o->asLoopStart())
        if (const QFont* font = styleFont(TCF::LOOP_START)) {
          const QRect box(QPoint(0, 4), QPoint(int(C - m.halfRow - 8) - 1, int(R - 8) + 3));
          g->text = QFontMetrics(*font).boundingRect(box, leftV, ls->text()).translated(x + c, rowY);
        }
      g->top = g->box.top();
      g->bottom = g->box.bottom();
      layoutTimeLabel(g, m.labelBox(g->row, worldOr(i)), rightV);
      break;
    }
    default: break;
  }
}

// ---- drawing ----

QPixmap QDTView::glyphIcon(TDFGlyph* glyph) const {
  TCFGlyphKind* kind = glyph->glyphKind();
  if (!kind) return QPixmap();
  if (StudioInterface* studio = QDTracer::studio(); studio && !kind->iconTag.isEmpty()) {
    QPixmap icon(studio->pixmapPath(kind->iconTag));
    if (!icon.isNull()) return icon;
  }
  // Without the studio's picture, a small one of ours for each type of glyph.
  static QPixmap builtIn[4];
  const int type = std::clamp(kind->type, 0, 3);
  if (builtIn[type].isNull()) {
    QPixmap icon(16, 16);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    static const QColor colours[4] = {QColor(200, 30, 30), QColor(220, 140, 0), QColor(160, 0, 160), QColor(0, 110, 200)};
    p.setPen(Qt::NoPen);
    p.setBrush(colours[type]);
    p.drawEllipse(1, 1, 14, 14);
    p.setPen(QPen(Qt::white, 2));
    if (type == TCFGlyphKind::CALL_FAILED) {
      p.drawLine(5, 5, 11, 11);
      p.drawLine(11, 5, 5, 11);
    } else {
      p.drawLine(8, 4, 8, 9);
      p.drawPoint(8, 12);
    }
    builtIn[type] = icon;
  }
  return builtIn[type];
}

namespace {

Look lookOf(TDFObject* o, TCF* tcf, int def, bool highlightLines, bool selected, int fontKind) {
  Look look;
  TCFStyle* s = o ? o->style() : nullptr;
  if (!s && tcf) s = tcf->defaultStyle(def);
  look.style = s;
  if (QDTStyle* q = drawingStyle(s)) {
    if (q->lineQColor()) look.line = *q->lineQColor();
    if (q->backgroundQColor()) look.fill = *q->backgroundQColor();
    if (q->textQColor()) look.text = *q->textQColor();
    look.pen = q->penStyle();
    look.font = q->fontForZoom(fontKind);
  } else if (s) {
    look.line = colorOf(s->lineColor());
    look.fill = colorOf(s->backgroundColor());
    look.text = colorOf(s->textColor());
    look.pen = penOf(s->lineStyle());
  }
  if (s) look.arrow = s->arrow();
  if (selected) {
    const QPalette palette = QApplication::palette();
    if (highlightLines) look.line = palette.color(QPalette::Highlight);
    look.fill = palette.color(QPalette::Highlight);
    look.text = palette.color(QPalette::HighlightedText);
  }
  return look;
}

}  // namespace

void QDTView::drawTimeLabel(QPainter& p, TDFObject* o, QDTGraphic* g) {
  if (g->label.isEmpty() || !m_metrics.hasTime() || !m_tcf) return;
  const bool selected = g->flags & QDTGraphic::Selected;
  const Look look = lookOf(nullptr, m_tcf, TCF::TIME, true, selected, m_metrics.fontKind);
  if (!look.font) return;
  setFontOn(p, *look.font);
  drawLabel(p, g->label, Qt::AlignCenter, m_db->formatTime(o->time()), look, selected);
}

void QDTView::drawInstance(QPainter& p, TDFInstance* x, QDTGraphic* g) {
  const QDGMetrics& m = m_metrics;
  const bool selected = g->flags & QDTGraphic::Selected;
  const Look look = lookOf(x, m_tcf, TCF::INSTANCE_TITLE, true, selected, m.fontKind);
  const QPen headPen(look.line, 0, look.pen);
  if (!m.outside(g->box)) drawTextBox(p, g->box, look, x->text());
  drawTimeLabel(p, x, g);
  // The lifeline from the head to its end.
  const int end = g->lifelineEnd >= 0 ? g->lifelineEnd : m.lifelineBottom;
  if (m.outsideX(g->barLeft, g->barLeft + m.unitPixels)) return;
  int from = g->box.bottom() < m.vy1 ? m.vy1 - 1 : g->box.bottom();
  const int to = std::min(end, m.vy2 + 1);
  if (to <= from) return;
  QPen active = headPen, inactive(Qt::black, 0, Qt::SolidLine);
  if (!x->ownStyle() && !selected) {
    const Look a = lookOf(nullptr, m_tcf, TCF::INSTANCE_ACTIVATED, true, false, m.fontKind);
    const Look d = lookOf(nullptr, m_tcf, TCF::INSTANCE_DESACTIVATED, true, false, m.fontKind);
    active = QPen(a.line, 0, a.pen);
    inactive = QPen(d.line, 0, Qt::SolidLine);
  }
  auto bar = [&](int a, int b) {
    p.setPen(active);
    p.setBrush(look.fill);
    p.drawRect(g->barLeft, a, m.unitPixels, b - a);
  };
  const bool nested = m_db && m_tcf && (x->staticInstance() && x->staticInstance()->instanceType()
                                            ? x->staticInstance()->instanceType()->effectiveControlFlow()
                                            : m_tcf->controlFlow()) == TCF::NESTED;
  if (!nested || (g->flags & QDTGraphic::Special) || m_overview) {
    bar(from, to);
    return;
  }
  // Activation segments: the toggles at which the instance's activation flips, in trace order.
  const std::vector<TDFObject*>& toggles = x->activationToggles();
  const int cx = int(g->barLeft + m.halfUnit);
  auto segment = [&](bool on, int a, int b) {
    a = std::max(a, from);
    b = std::min(b, to);
    if (b <= a) return;
    if (on) bar(a, b);
    else {
      p.setPen(inactive);
      m.verticalDashed(p, cx, b, a);
    }
  };
  bool state = x->creatingMessage() && isShown(x->creatingMessage());
  size_t index = 0;
  // Straight to the toggles near the visible rows: the state there follows from their parity.
  const int firstRow = int((m.vy1 - m.topOffset) / m.R);
  if (firstRow > 0 && toggles.size() > 8) {
    auto rowOfToggle = [this](TDFObject* t) {
      QDTGraphic* tg = graphicOf(t);
      return tg ? tg->row : -1;
    };
    const auto it = std::partition_point(toggles.begin(), toggles.end(), [&](TDFObject* t) { return rowOfToggle(t) < firstRow; });
    if (it != toggles.begin() && it != toggles.end()) {
      index = size_t(it - toggles.begin()) - 1;
      state = (x->creatingMessage() != nullptr) == (index % 2 == 0);
    }
  }
  int start = g->box.bottom();
  if (index > 0)
    if (QDTGraphic* tg = graphicOf(toggles[index - 1])) start = tg->row >= 0 ? m.rowY(tg->row) : start;
  for (; index < toggles.size() && start <= to; ++index) {
    TDFObject* t = toggles[index];
    QDTGraphic* tg = graphicOf(t);
    if (!tg || !tg->shown()) continue;
    int y = 0;
    bool on = false;
    if (TDFMessage* msg = t->asMessage()) {
      y = tg->y2;
      on = msg->target() != x;
    } else if (TDFMessageCall* c = t->asMessageCall()) {
      y = tg->y1;
      on = !c->message() || c->message()->target() != x;
    } else if (TDFReturn* r = t->asReturn()) {
      y = tg->y1;
      on = r->message() && r->message()->target() == x;
    } else {
      continue;
    }
    segment(on, start, y);
    start = y;
    state = !on;
  }
  segment(state, start, to);
}

void QDTView::drawMessage(QPainter& p, TDFMessage* msg, QDTGraphic* g) {
  const QDGMetrics& m = m_metrics;
  const bool selected = g->flags & QDTGraphic::Selected;
  const Look look = lookOf(msg, m_tcf, TCF::MESSAGE_BODY, false, selected, m.fontKind);
  p.setPen(QPen(look.line, 0, look.pen));
  p.setBrush(Qt::NoBrush);
  const float U = m.U, hu = m.halfUnit, R = m.R;
  const QString text = labelOf(msg);
  const bool self = g->flags & QDTGraphic::Special;
  QDTGraphic* gc = msg->call() ? graphicOf(msg->call()) : nullptr;
  const bool withCall = gc && gc->row >= 0;
  const int lo = std::min(g->x1, g->x2), hi = std::max(g->x1, g->x2);
  auto label = [&](const QRect& box, int align) {
    if (!look.font || m.outside(box)) return;
    setFontOn(p, *look.font);
    drawLabel(p, box, align, text, look, selected);
  };
  if (!withCall && !self) {
    if (m.outsideY(int(g->y1 - hu), int(g->y1 + hu)) || m.outsideX(lo, hi)) return;
    p.drawLine(std::max(lo, m.vx1), g->y1, std::min(hi, m.vx2), g->y1);
    m.arrowHead(p, g->x2, g->y2, g->x2 >= g->x1, look.arrow);
    label(QRect(lo, int(g->y1 + U - R), hi - lo, int(R - 2 * U + hu)), centreBottom);
  } else if (self && !withCall) {
    if (m.outsideX(g->x1, int(g->loopWidth + hu + g->x1)) || m.outsideY(g->y1, int(g->y1 + 2 * g->loopWidth + hu))) return;
    p.drawLine(g->x1, g->y1, int(g->x1 + hu), g->y1);
    p.drawLine(g->x2, g->y2, int(g->x2 + hu), g->y2);
    const int d = 2 * g->loopWidth;
    p.drawArc(QRect(int(g->x1 + hu - g->loopWidth), g->y1, d, d), 90 * 16, -180 * 16);
    m.arrowHead(p, g->x2, g->y2, false, look.arrow);
    int shift = 0;
    if (msg->glyph()) shift = int(m.z * glyphIcon(msg->glyph()).width());
    label(QRect(g->x1 + int(U) + g->loopWidth + shift, int(g->y1 - hu), int(m.C - (int(U) + g->loopWidth) - U - shift), int(R - U)), leftV);
  } else if (self) {
    if (m.outside(g->x1, g->y1, int(U), int(g->y2 + hu) - g->y1)) return;
    const int d = 2 * g->loopWidth;
    if (g->y1 > m.vy1) p.drawLine(g->x1, g->y1, int(g->x1 + hu), g->y1);
    p.drawLine(g->x1 + int(U), std::max(g->y1 + g->loopWidth, m.vy1), g->x1 + int(U), std::min(g->y2 - g->loopWidth, m.vy2));
    if (g->y2 < m.vy2) p.drawLine(g->x2, g->y2, int(g->x2 + hu), g->y2);
    p.drawArc(QRect(g->x1, g->y1, d, d), 90 * 16, -90 * 16);
    p.drawArc(QRect(g->x2, g->y2 - d, d, d), 0, -90 * 16);
    m.arrowHead(p, g->x2, g->y2, false, look.arrow);
    const int shift = int(m.quarterRow + hu);
    label(QRect(g->x1 + shift, int(g->y1 - hu), int(m.C - shift - U - hu), int(R - U)), leftV);
  } else {
    if (m.outsideX(lo, hi) || m.outsideY(int(g->y1 - R), int(g->y2 + U))) return;
    p.drawLine(g->x1, g->y1, g->x2, g->y2);
    p.save();
    p.translate(g->x2, g->y2);
    p.rotate(g->angle);
    m.arrowHead(p, 0, 0, !(g->x2 < g->x1), look.arrow);
    const double l = std::sqrt(double(g->x1 - g->x2) * (g->x1 - g->x2) + double(g->y2 - g->y1) * (g->y2 - g->y1));
    const QRect box(g->x1 <= g->x2 ? -int(l) : int(hu), int(U - R), int(l - hu), int(R - 2 * U + hu));
    if (look.font) {
      setFontOn(p, *look.font);
      drawLabel(p, box, centreBottom, text, look, selected);
    }
    p.restore();
  }
  drawTimeLabel(p, msg, g);
  if (msg->call())
    if (QDTGraphic* cg = graphicOf(msg->call())) drawTimeLabel(p, msg->call(), cg);
}

void QDTView::drawCall(QPainter& p, TDFMessageCall* call, QDTGraphic* g) {
  const QDGMetrics& m = m_metrics;
  const bool selected = g->flags & QDTGraphic::Selected;
  const Look look = lookOf(call->message() ? static_cast<TDFObject*>(call->message()) : call, m_tcf, TCF::MESSAGE_BODY, false,
                           selected, m.fontKind);
  const int x = g->x1, y = g->y1, d = int(x + m.U);
  if (!m.outsideX(x, d)) {
    p.setPen(QPen(look.line, 0, look.pen));
    p.drawLine(x, y, d, y);
    p.drawLine(d, y, int(d - m.halfUnit), int(y - m.halfUnit));
    p.drawLine(d, y, int(d - m.halfUnit), int(y + m.halfUnit));
  }
  if (look.font) {
    setFontOn(p, *look.font);
    drawLabel(p, QRect(d + 4, int(y - m.halfRow + m.halfUnit), int(m.C - m.U - 8), int(m.R - m.U)), leftV, labelOf(call), look,
              selected);
  }
  drawTimeLabel(p, call, g);
}

void QDTView::drawReturn(QPainter& p, TDFReturn* r, QDTGraphic* g) {
  const QDGMetrics& m = m_metrics;
  if (m.outsideY(int(g->y1 - m.halfRow), int(g->y2 + m.halfRow))) return;
  const bool selected = g->flags & QDTGraphic::Selected;
  const Look look = lookOf(r, m_tcf, TCF::MESSAGE_RETURN, true, selected, m.fontKind);
  QPen pen(selected ? look.text : look.line, 0, look.pen);
  p.setBrush(Qt::NoBrush);
  if (g->flags & QDTGraphic::Special) {
    if (m.outsideX(g->x1, int(m.U + g->x1 + g->loopWidth / 2))) return;
    if (selected)
      p.fillRect(g->x1, g->y1 - 2, int(m.halfUnit) + g->loopWidth / 2 + 2, int(m.halfUnit + (g->y2 - g->y1) + 4), look.fill);
    p.setPen(pen);
    p.drawLine(g->x1, g->y1, int(g->x1 + m.halfUnit), g->y1);
    p.drawLine(g->x2, g->y2, int(g->x2 + m.halfUnit), g->y2);
    p.drawArc(QRect(int(g->x1 + m.halfUnit - g->loopWidth / 2), g->y1, g->loopWidth, g->loopWidth), 90 * 16, -180 * 16);
    m.arrowHead(p, g->x2, g->y2, false, look.arrow);
  } else {
    const int lo = std::min(g->x1, g->x2), hi = std::max(g->x1, g->x2);
    if (m.outsideX(lo, hi)) return;
    if (selected) p.fillRect(lo, int(g->y1 - m.halfUnit) - 2, hi - lo, int(m.U + 4), look.fill);
    const bool dashed = look.pen == Qt::DashLine;
    pen.setStyle(Qt::SolidLine);
    p.setPen(pen);
    if (dashed) m.horizontalDashed(p, g->y1, g->x1, g->x2);
    else p.drawLine(std::max(lo, m.vx1), g->y1, std::min(hi, m.vx2), g->y1);
    m.arrowHead(p, g->x2, g->y1, g->x1 < g->x2, look.arrow);
  }
  drawTimeLabel(p, r, g);
}

void QDTView::draw(QPainter& p, TDFObject* o) {
  QDTGraphic* g = graphicOf(o);
  if (!g || !g->shown()) return;
  const QDGMetrics& m = m_metrics;
  const bool selected = g->flags & QDTGraphic::Selected;
  switch (o->kind()) {
    case TDFObject::Instance: drawInstance(p, o->asInstance(), g); break;
    case TDFObject::Message: drawMessage(p, o->asMessage(), g); break;
    case TDFObject::MessageCall: drawCall(p, o->asMessageCall(), g); break;
    case TDFObject::Return: drawReturn(p, o->asReturn(), g); break;
    case TDFObject::InstanceDelete: {
      if (m.outside(g->box)) break;
      const Look look = lookOf(o, m_tcf, TCF::INSTANCE_DELETE, true, selected, m.fontKind);
      const int width = std::max(1, int(3 * m.z));
      if (selected) p.fillRect(g->box.left() - width, g->box.top() - width, g->box.width() + 2 * width, g->box.width() + 2 * width, look.fill);
      p.setPen(QPen(selected ? look.text : look.line, width, look.pen));
      p.drawLine(g->box.topLeft(), g->box.bottomRight());
      p.drawLine(g->box.topRight(), g->box.bottomLeft());
      drawTimeLabel(p, o, g);
      break;
    }
    case TDFObject::Note: {
      TDFNote* n = o->asNote();
      const bool onInstance = !n->attached() || n->attached()->asInstance();
      const Look look = lookOf(o, m_tcf, onInstance ? TCF::INSTANCE_NOTE : TCF::MESSAGE_NOTE, true, selected, m.fontKind);
      const QRect& b = g->box;
      p.setPen(QPen(look.line, 0, look.pen));
      p.setBrush(look.fill);
      if (!m.outside(b)) {
        const int fx = int(b.right() - m.halfUnit), fy = int(b.top() + m.halfUnit);
        const QPoint corner[5] = {b.topLeft(), {fx, b.top()}, {b.right(), fy}, b.bottomRight(), b.bottomLeft()};
        p.drawPolygon(corner, 5);
        p.drawLine(fx, b.top(), fx, fy);
        p.drawLine(fx, fy, b.right(), fy);
        if (look.font) {
          p.save();
          p.setClipRegion(QRegion(QPolygon(QList<QPoint>(corner, corner + 5))), Qt::IntersectClip);
          setFontOn(p, *look.font);
          p.setPen(look.text);
          drawElided(p, QRect(QPoint(b.left() + 4, b.top() + 2), QPoint(b.right(), b.bottom() - 2)), leftV, n->fullText());
          p.restore();
        }
      }
      if (g->c1() != g->c2() && !m.outsideX(std::min(g->c1().x(), g->c2().x()), std::max(g->c1().x(), g->c2().x())) &&
          !m.outsideY(std::min(g->c1().y(), g->c2().y()), std::max(g->c1().y(), g->c2().y()))) {
        p.setPen(QPen(look.line, 0, look.pen));
        p.drawLine(g->c1().x(), std::max(std::min(g->c1().y(), g->c2().y()), m.vy1), g->c2().x(), std::min(g->c2().y(), m.vy2));
      }
      drawTimeLabel(p, o, g);
      break;
    }
    case TDFObject::Glyph: {
      const QPixmap icon = glyphIcon(o->asGlyph());
      if (icon.isNull() || g->box.isEmpty() || m.outside(g->box)) break;
      const Look look = lookOf(o, m_tcf, TCF::MESSAGE_NOTE, true, selected, m.fontKind);
      TDFObject* on = o->asGlyph()->attached();
      TDFMessage* msg = on ? on->asMessage() : nullptr;
      QDTGraphic* gm = msg ? graphicOf(msg) : nullptr;
      const bool slanted = gm && msg->call() && !(gm->flags & QDTGraphic::Special) && gm->angle != 0;
      p.save();
      p.translate(g->box.topLeft());
      if (slanted) p.rotate(gm->angle);
      if (selected) p.fillRect(QRect(0, 0, g->box.width(), g->box.height()), look.fill);
      p.scale(m.z, m.z);
      p.drawPixmap(0, 0, icon);
      p.restore();
      break;
    }
    case TDFObject::Action: {
      const Look look = lookOf(o, m_tcf, TCF::ACTION, true, selected, m.fontKind);
      if (!m.outside(g->box)) drawTextBox(p, g->box, look, o->text());
      drawTimeLabel(p, o, g);
      break;
    }
    case TDFObject::Synchronisation: {
      const Look look = lookOf(o, m_tcf, TCF::SYNCHRONISATION, true, selected, m.fontKind);
      const int w = g->loopWidth, k = int(m.R - m.U) / 2, mid = g->y1 + k;
      for (TDFInstance* i : o->asSynchronisation()->instances()) {
        i = representative(i);
        if (i && !isShown(i)) continue;
        const int x = int(std::max(0, columnOf(i)) * m.C + m.columnPixels + m.halfUnit - m.topOffset);
        if (m.outsideX(x, x + w)) continue;
        const QPoint hexagon[6] = {{x + k, g->y1}, {x + w - k, g->y1}, {x + w, mid}, {x + w - k, g->y2}, {x + k, g->y2}, {x, mid}};
        p.setPen(QPen(look.line, 0, look.pen));
        p.setBrush(look.fill);
        p.drawPolygon(hexagon, 6);
        if (look.font) {
          p.save();
          p.setClipRegion(QRegion(QPolygon(QList<QPoint>(hexagon, hexagon + 6))), Qt::IntersectClip);
          setFontOn(p, *look.font);
          p.setPen(look.text);
          drawElided(p, QRect(QPoint(x, g->y1 + 2), QPoint(x + w - 5, g->y1 + int(m.R - m.U) - 3)), centred, o->text());
          p.restore();
        }
      }
      drawTimeLabel(p, o, g);
      break;
    }
    case TDFObject::LoopStart: case TDFObject::LoopEnd: {
      const bool start = o->asLoopStart();
      const Look look = lookOf(o, m_tcf, start ? TCF::LOOP_START : TCF::LOOP_END, true, selected, m.fontKind);
      const QRect& b = g->box;
      p.setPen(QPen(look.line, 0, look.pen));
      p.setBrush(look.fill);
      const int mx = b.left() + (b.right() - b.left() + 1) / 2;
      if (start) {
        const QPoint down[3] = {b.topLeft(), b.topRight(), {mx, b.bottom()}};
        p.drawPolygon(down, 3);
        if (look.font) {
          setFontOn(p, *look.font);
          drawLabel(p, QRect(QPoint(b.right() + 2, b.top()), QPoint(b.right() + int(m.C - m.R) + 1, b.bottom())), leftV, o->text(),
                    look, selected);
        }
      } else {
        const QPoint up[3] = {{mx, b.top()}, b.bottomLeft(), b.bottomRight()};
        p.drawPolygon(up, 3);
      }
      drawTimeLabel(p, o, g);
      break;
    }
    default: break;
  }
}

// ---- hit test ----

bool QDTView::contains(TDFObject* o, int x, int y) {
  QDTGraphic* g = graphicOf(o);
  if (!g || !g->shown()) return false;
  const QDGMetrics& m = m_metrics;
  const QPoint at(x, y);
  if (g->label.contains(at)) return true;
  auto in = [](int v, int a, int b) { return v >= a && v <= b; };
  switch (o->kind()) {
    case TDFObject::Instance:
      if (collapsedMark(o->asInstance()->staticInstance()) || collapsedMark(groupModel(o->asInstance()))) return false;
      return g->box.contains(at) ||
             (in(x, g->barLeft, g->barLeft + int(m.U)) && in(y, g->box.bottom(), g->lifelineEnd >= 0 ? g->lifelineEnd : m.lifelineBottom));
    case TDFObject::Message: {
      TDFMessage* msg = o->asMessage();
      if (msg->call())
        if (QDTGraphic* gc = graphicOf(msg->call()); gc && gc->label.contains(at)) return true;
      const bool self = g->flags & QDTGraphic::Special;
      QDTGraphic* gc = msg->call() ? graphicOf(msg->call()) : nullptr;
      const bool withCall = gc && gc->row >= 0;
      if (!(withCall && !self) && g->text.contains(at)) return true;
      if (!withCall && !self)
        return in(x, std::min(g->x1, g->x2), std::max(g->x1, g->x2)) && in(y, int(g->y1 - m.halfUnit), int(g->y1 + m.halfUnit));
      if (self && !withCall)
        return in(x, g->x1, int(m.U) + g->loopWidth + g->x1) && in(y, g->y1 - int(m.halfUnit), g->y2 + int(m.halfUnit));
      if (self) return in(x, g->x1, g->x1 + int(m.quarterRow + m.halfUnit) - 1) && in(y, g->y1, g->y2 + int(m.halfUnit) - 1);
      const int u = int(m.U);
      const QPolygon band({QPoint(g->x1, g->y1 - u), QPoint(g->x1, g->y1 + u), QPoint(g->x2, g->y2 + u), QPoint(g->x2, g->y2 - u)});
      return band.containsPoint(at, Qt::OddEvenFill);
    }
    case TDFObject::MessageCall:
      return g->text.contains(at) || (in(x, g->x1, int(g->x1 + m.U)) && in(y, int(g->y1 - m.halfUnit), int(g->y1 + m.halfUnit)));
    case TDFObject::Return:
      if (g->flags & QDTGraphic::Special)
        return in(x, g->x1, int(g->x1 + g->loopWidth / 2 + m.U)) && in(y, int(g->y1 - m.halfUnit), int(g->y2 + m.halfUnit));
      return in(x, std::min(g->x1, g->x2), std::max(g->x1, g->x2)) && in(y, int(g->y1 - m.halfUnit), int(g->y1 + m.halfUnit));
    case TDFObject::Synchronisation: {
      if (!in(y, g->y1, g->y2)) return false;
      for (TDFInstance* i : o->asSynchronisation()->instances()) {
        i = representative(i);
        if (i && !isShown(i)) continue;
        const int hx = int(std::max(0, columnOf(i)) * m.C + m.columnPixels + m.halfUnit - m.topOffset);
        if (in(x, hx, hx + g->loopWidth)) return true;
      }
      return false;
    }
    case TDFObject::LoopStart: return g->box.contains(at) || g->text.contains(at);
    case TDFObject::InstanceDelete: case TDFObject::Note: case TDFObject::Glyph: case TDFObject::Action: case TDFObject::LoopEnd:
      return g->box.contains(at);
    default: return false;
  }
}

namespace {

// The first placed object whose row may reach `row`: rows grow with placement, up to a few
// objects that share the row of an earlier one.
size_t firstNear(const std::vector<TDFObject*>& placed, int row, const std::function<int(TDFObject*)>& rowOf) {
  const auto it = std::partition_point(placed.begin(), placed.end(), [&](TDFObject* o) { return rowOf(o) < row; });
  return size_t(it - placed.begin());
}

}  // namespace

TDFObject* QDTView::objectAt(int x, int y) {
  if (!m_db) return nullptr;
  const QDGMetrics& m = m_metrics;
  const int row = int((y - m.topOffset) / m.R);
  auto rowOfObject = [this](TDFObject* o) {
    QDTGraphic* g = graphicOf(o);
    return g ? g->row : -1;
  };
  // Glyphs first (they lie over arrows), then the other objects near the row.
  const size_t first = firstNear(m_placed, row - 3, rowOfObject);
  TDFObject* found = nullptr;
  for (size_t i = first; i < m_placed.size() && rowOfObject(m_placed[i]) <= row + 3; ++i) {
    TDFObject* o = m_placed[i];
    if (o->kind() == TDFObject::MessageCall && o->asMessageCall()->message() &&
        !o->asMessageCall()->message()->isIncomplete())
      continue;
    if (!contains(o, x, y)) continue;
    if (o->kind() == TDFObject::Glyph) return o;
    if (!found) found = o;
  }
  if (found) return found;
  for (TDFMessage* msg : m_spans)
    if (contains(msg, x, y)) return msg;
  for (TDFInstance* i : m_instances)
    if (contains(i, x, y)) return i;
  return nullptr;
}

void QDTView::paintDiagram(QPainter& p, const QRect& area) {
  const QDTracerPref* pref = QDTracerPref::instance();
  QDGMetrics& m = m_metrics;
  p.fillRect(area, pref->background);
  m.vx1 = area.left();
  m.vx2 = area.right();
  m.vy1 = area.top();
  m.vy2 = area.bottom();
  m.lifelineBottom = m_canvas->height() - int(m.C / 10);
  // Page breaks, where printed pages will end.
  const int pw = pref->pageWidth(), ph = pref->pageHeight();
  if (pref->pageBreaks && pw > 0 && ph > 0 && p.device() == m_canvas) {
    p.setPen(QPen(pref->pageBreakColor, pref->pageBreakPenWidth));
    for (int x = std::max(pw, area.left() / pw * pw); x <= area.right(); x += pw) p.drawLine(x, area.top(), x, area.bottom());
    for (int y = std::max(ph, area.top() / ph * ph); y <= area.bottom(); y += ph) p.drawLine(area.left(), y, area.right(), y);
  }
  m.drawWorld(p);
  if (!m_db) return;
  // Instances with one column of slack on each side.
  m.vx1 -= int(m.C);
  m.vx2 += int(m.C);
  for (TDFInstance* i : m_instances)
    if (QDTGraphic* g = graphicOf(i); g && g->shown() && g->barLeft >= m.vx1 && g->barLeft <= m.vx2) draw(p, i);
  m.vx1 = area.left();
  m.vx2 = area.right();
  auto rowOfObject = [this](TDFObject* o) {
    QDTGraphic* g = graphicOf(o);
    return g ? g->row : -1;
  };
  const int firstRow = int((m.vy1 - m.topOffset) / m.R) - 2, lastRow = int((m.vy2 - m.topOffset) / m.R) + 2;
  for (size_t i = firstNear(m_placed, firstRow, rowOfObject); i < m_placed.size(); ++i) {
    TDFObject* o = m_placed[i];
    QDTGraphic* g = graphicOf(o);
    if (!g) continue;
    if (g->row > lastRow) break;
    if (TDFMessageCall* c = o->asMessageCall(); c && c->message() && !c->message()->isIncomplete()) continue;
    draw(p, o);
    if (o->asMessage() || o->asReturn() || o->asMessageCall()) paintBars(p, o, m.rowY(g->row), int(m.R));
  }
  for (TDFMessage* msg : m_spans) {
    QDTGraphic* g = graphicOf(msg);
    if (!g || g->top > m.vy2 + int(m.R) || g->bottom + int(m.U) < m.vy1) continue;
    draw(p, msg);
    paintBars(p, msg, m.rowY(g->row), int(m.R));
  }
}

int QDTView::barsWidth() const { return m_db && (m_db->hasHeapSize() || m_db->threads().count() > 1) ? 60 : 0; }

// The thread and memory bars at the right of the lifelines: the colour of
// the thread a call or return ran in, and the heap in use after it as a
// share of the largest heap of the trace.
void QDTView::paintBars(QPainter& p, TDFObject* o, int top, int height) {
  if (!barsWidth()) return;
  const int x = int(std::max<int>(1, m_nextColumn) * m_metrics.C + m_metrics.C / 2);
  TDFMessage* m = o->asMessage();
  if (TDFReturn* r = o->asReturn()) m = r->message();
  if (m && m->thread() && m_db->threads().count() > 1) {
    static const QColor colors[] = {QColor(70, 130, 180), QColor(220, 120, 40), QColor(60, 160, 90), QColor(170, 80, 170),
                                    QColor(200, 60, 60), QColor(120, 120, 120)};
    p.fillRect(QRect(x, top + 1, 8, height - 2), colors[m->thread()->colorIndex % 6]);
  }
  if (m_db->hasHeapSize() && m_db->maximumHeapSize() && (o->asMessage() || o->asReturn())) {
    const int w = int(48.0 * double(o->heapSize()) / double(m_db->maximumHeapSize()));
    p.fillRect(QRect(x + 10, top + 3, std::max(1, w), height - 6), QDTracerPref::instance()->memoryUsage);
  }
}

namespace {

// The navigator of the corner button: the whole diagram scaled down under the pane of the visible part.
class QDTOverviewPane : public QDScrollPane {
public:
  QDTOverviewPane(QDTView* view, Mode mode, QWidget* parent, const char* name) : QDScrollPane(mode, parent, name), m_view(view) {}

protected:
  void paintEvent(QPaintEvent* event) override {
    QFrame::paintEvent(event);
    QPainter painter(this);
    m_view->paintOverview(painter, contentsRect());
    paintPane(painter, false);
  }
  void paintPane(QPainter& painter, bool) override {
    const QDTracerPref* pref = QDTracerPref::instance();
    const QColor a = pref->paneForeground, b = pref->paneBackground;
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QColor(a.red() ^ b.red(), a.green() ^ b.green(), a.blue() ^ b.blue()));
    painter.setBrush(Qt::NoBrush);
    const int left = logicalToPixelX(paneX()), top = logicalToPixelY(paneY());
    const int w = logicalToPixelX(paneX() + paneWidth()) - left, h = logicalToPixelY(paneY() + paneHeight()) - top;
    if (w >= 2 && h >= 2) {
      painter.drawRect(left, top, w - 1, h - 1);
      if (w >= 3 && h >= 3) painter.drawRect(left + 1, top + 1, w - 3, h - 3);
    } else {
      const QRect r = contentsRect();
      painter.drawLine(r.left(), top + h / 2, r.right(), top + h / 2);
      painter.drawLine(left + w / 2, r.top(), left + w / 2, r.bottom());
    }
    painter.restore();
  }

private:
  QDTView* m_view;
};

}  // namespace

QDScrollPane* QDTView::newScrollPane(QDScrollPane::Mode mode, QWidget* parent, const char* name) {
  return new QDTOverviewPane(this, mode, parent, name);
}

void QDTView::paintOverview(QPainter& p, const QRect& pane) {
  QDTracerPref* pref = QDTracerPref::instance();
  p.fillRect(pane, pref->paneBackground);
  const QSize contents = contentsSize();
  if (contents.isEmpty() || pane.isEmpty()) return;
  // The printing zoom serves the overview: the whole contents fit the pane.
  pref->printingZoom = std::min(float(pane.width()) / contents.width(), float(pane.height()) / contents.height()) * m_metrics.z;
  const QDGMetrics saved = m_metrics;
  m_metrics.setZoom(10, 11);
  m_metrics.vx1 = 0;
  m_metrics.vy1 = 0;
  m_metrics.vx2 = pane.width();
  m_metrics.vy2 = pane.height();
  m_metrics.lifelineBottom = pane.height() - int(m_metrics.C / 10);
  p.save();
  p.translate(pane.topLeft());
  p.setClipRect(QRect(QPoint(0, 0), pane.size()));
  m_metrics.drawWorld(p);
  m_overview = true;
  for (TDFInstance* i : m_instances) layout(i);
  for (TDFObject* o : m_placed)
    if (o->kind() == TDFObject::InstanceDelete || o->kind() == TDFObject::DeleteAll) layout(o);
  for (TDFInstance* i : m_instances) draw(p, i);
  for (TDFObject* o : m_placed)
    if (o->kind() == TDFObject::InstanceDelete) draw(p, o);
  m_overview = false;
  p.restore();
  m_metrics = saved;
  for (TDFInstance* i : m_instances) layout(i);
  for (TDFObject* o : m_placed)
    if (o->kind() == TDFObject::InstanceDelete || o->kind() == TDFObject::DeleteAll) layout(o);
}

QString QDTView::pageIndicatorText(const QPoint* at) const {
  const QDTracerPref* pref = QDTracerPref::instance();
  const int pw = pref->pageWidth(), ph = pref->pageHeight();
  if (pw <= 0 || ph <= 0) return QString();
  const QString where = at ? QStringLiteral("[%1,%2]").arg(at->y() / ph + 1).arg(at->x() / pw + 1) : QStringLiteral("?");
  return where + u'/' + QString::number((m_canvas->width() / pw + 1) * (m_canvas->height() / ph + 1));
}

// ---- descriptions, centring, popup ----

QString QDTView::description(TDFObject* o, bool multiLine) const {
  if (!o) return QString();
  QString text;
  const bool time = m_metrics.hasTime();
  if (time) text = tr("at %1:", "%1 is a time string (ie '10ms 271us')").arg(m_db->formatTime(o->time()));
  switch (o->kind()) {
    case TDFObject::Message: {
      TDFMessage* m = o->asMessage();
      text += labelOf(m);
      if (time && m->call())
        text += tr(" (from %1 to %2)", "%1 and %2 are time formatted string")
                    .arg(m_db->formatTime(m->call()->time()), m_db->formatTime(m->time()));
      break;
    }
    case TDFObject::MessageCall: text += labelOf(o->asMessageCall()->message()); break;
    case TDFObject::Return:
      text += tr(" Return of %1", "%1 is an message name").arg(labelOf(o->asReturn()->message()));
      break;
    case TDFObject::InstanceDelete:
      text += o->asInstanceDelete()->instance()
                  ? tr("Destruction of %1", "%1 is an instance name").arg(o->asInstanceDelete()->instance()->text())
                  : tr("Destruction of unknown instance");
      break;
    case TDFObject::DeleteAll: text += tr("Destruction of all instances"); break;
    case TDFObject::Note: text += o->asNote()->fullText(); break;
    case TDFObject::Glyph: {
      TDFGlyph* g = o->asGlyph();
      const QString kind = g->glyphKind() ? g->glyphKind()->name : QString();
      text = !kind.isEmpty() && g->fullText().isEmpty() ? kind : g->fullText();
      break;
    }
    case TDFObject::LoopStart:
      text += o->text() + tr(" (%1 iterations)", "%1 is a number").arg(o->asLoopStart()->iterations());
      break;
    case TDFObject::LoopEnd:
      text += o->asLoopEnd()->loopStart() ? tr(" End of %1", "%1 is a loop name").arg(o->asLoopEnd()->loopStart()->text())
                                          : tr("No loop start found.");
      break;
    case TDFObject::Instance: case TDFObject::Synchronisation: case TDFObject::Action: text += o->text(); break;
    default: text.clear(); break;
  }
  if (m_selected && m_selected != o && time) {
    const bool earlier = o->time() < m_selected->time();
    const QString d = (earlier ? QStringLiteral("-") : QString()) +
                      m_db->formatTime(earlier ? m_selected->time() - o->time() : o->time() - m_selected->time());
    text += multiLine ? tr(" \nfrom selection: %1", "%1 is a time formatted string").arg(d)
                      : tr(" (from selection: %1)", "%1 is a time formatted string").arg(d);
  }
  return text;
}

void QDTView::makeVisible(TDFObject* object) {
  QDTGraphic* g = graphicOf(object);
  if (!g || !g->shown()) return;
  QPoint c;
  switch (object->kind()) {
    case TDFObject::Message: c = QPoint((g->x1 + g->x2) / 2, (g->y1 + g->y2) / 2); break;
    case TDFObject::MessageCall:
      if (object->asMessageCall()->message() && !object->asMessageCall()->message()->isIncomplete()) {
        makeVisible(object->asMessageCall()->message());
        return;
      }
      c = QPoint(g->x1, g->y1);
      break;
    case TDFObject::Return:
      c = QPoint(g->x1 == g->x2 ? g->x2 + g->loopWidth : (g->x1 + g->x2) / 2, (g->y1 + g->y2) / 2);
      break;
    case TDFObject::Synchronisation: {
      TDFInstance* first = object->asSynchronisation()->instances().first();
      const int x = int(std::max(0, columnOf(first)) * m_metrics.C + m_metrics.columnPixels + m_metrics.halfUnit - m_metrics.topOffset);
      c = QPoint(x + g->loopWidth / 2, (g->y1 + g->y2) / 2);
      break;
    }
    case TDFObject::Instance: case TDFObject::InstanceDelete: case TDFObject::Note: case TDFObject::Glyph:
    case TDFObject::Action: case TDFObject::LoopStart: case TDFObject::LoopEnd:
      c = g->box.center();
      break;
    default: return;
  }
  ensureVisible(c.x(), c.y(), viewport()->width() / 2, viewport()->height() / 2);
  m_canvas->update();
}

QMenu* QDTView::buildPopup(int row) { return buildPopupFor(objectAtRow(row)); }

QMenu* QDTView::buildPopupFor(TDFObject* o) {
  delete m_popup;
  m_popupSlots.clear();
  m_popup = new QMenu(this);
  m_popup->setObjectName(QStringLiteral("tracer-popupmenu"));
  QMenu* menu = m_popup;
  menu->addAction(tr("Zoom In"), this, &QDTView::zoomInRequested);
  menu->addAction(tr("Zoom Out"), this, &QDTView::zoomOutRequested);
  menu->addSeparator();
  menu->addAction(tr("Find ..."), this, &QDTView::findRequested);
  if (TDFMessage* message = o ? o->asMessage() : nullptr) {
    // One search from this message for its label, then the search dialog.
    menu->addAction(tr("Find next Message"), this, [this, message] {
      select(message);
      emit findNextMessage(labelOf(message));
    });
  }
  menu->addSeparator();
  menu->addAction(tr("Edit filters ..."), this, &QDTView::filterEdit);
  if (!o) return menu;
  auto entry = [&](const QString& text, QDTSlot* receiver, bool enabled = true) {
    m_popupSlots.emplace_back(receiver);
    QAction* a = menu->addAction(text, receiver, &QDTSlot::slotActivated);
    a->setEnabled(enabled);
  };
  const QRect vis = visibleArea();
  auto visible = [&](int x, int y) { return vis.contains(x, y); };
  // "Go to" moves the contents so that a point comes just inside the view.
  auto goTo = [&](const QString& text, int x, int y, bool enabled) {
    entry(text, enabled ? static_cast<QDTSlot*>(new QDTSlotSetContentsPos(this, x, y)) : new QDTSlot, enabled);
  };
  auto selfX = [&](int x) { return x < vis.left() ? x - 10 : x > vis.right() ? x - vis.width() + 10 : vis.left(); };
  auto goY = [&](int y) { return y < vis.top() ? y - 10 : y > vis.bottom() ? y - vis.height() + 10 : vis.top(); };
  entry(tr("Select Object"), new QDTSlotEnsureVisible(o, this, true));
  menu->addSeparator();
  QDTGraphic* g = graphicOf(o);
  switch (o->kind()) {
    case TDFObject::Instance: {
      TDFInstance* x = o->asInstance();
      entry(QObject::tr("Filter Instance"), new QDTSlotFilterInstance(x, this));
      menu->addSeparator();
      const int headY = g ? g->box.top() - 10 : 0;
      goTo(QObject::tr("Go to Head"), vis.left(), headY, g && !visible(vis.left(), headY));
      TDFInstanceDelete* d = nullptr;
      for (TDFObject* p : m_placed)
        if (p->asInstanceDelete() && p->asInstanceDelete()->instance() == x) d = p->asInstanceDelete();
      QDTGraphic* gd = graphicOf(d);
      const int endY = gd ? gd->box.bottom() + 10 : 0;
      goTo(QObject::tr("Go to Destruction"), vis.left(), endY, gd && gd->shown() && !visible(vis.left(), endY));
      break;
    }
    case TDFObject::Message: {
      TDFMessage* m = o->asMessage();
      entry(QObject::tr("Filter Message"), new QDTSlotFilterMessage(m, this));
      menu->addSeparator();
      if (g) {
        const bool self = g->x1 == g->x2, right = g->x2 > g->x1;
        const int sx = self ? selfX(g->x1) : right ? g->x1 - 10 : g->x1 - vis.width() + 10;
        const int sy = g->y1 != g->y2 ? g->y1 - 10 : goY(g->y1);
        goTo(QObject::tr("Go to Sender"), sx, sy, !visible(g->x1, g->y1));
        const int rx = self ? selfX(g->x2) : right ? g->x2 - vis.width() + 10 : g->x2 - 10;
        const int ry = g->y1 != g->y2 ? g->y2 - vis.height() + 10 : goY(g->y1);
        goTo(QObject::tr("Go to Receiver"), rx, ry, !visible(g->x2, g->y2));
      }
      if (m->returnObject()) entry(QObject::tr("Show Message Return"), new QDTSlotEnsureVisible(m->returnObject(), this, true));
      else entry(QObject::tr("Show Message Return"), new QDTSlot, false);
      break;
    }
    case TDFObject::Return: {
      TDFMessage* m = o->asReturn()->message();
      if (g) {
        const bool flat = g->y1 == g->y2;
        const int sx = g->x1 == g->x2 ? vis.left() : g->x2 < g->x1 ? g->x1 - vis.width() + 10 : g->x1 - 10;
        goTo(QObject::tr("Go to Sender"), sx, flat ? vis.top() : g->y1 - 10, !visible(g->x1, g->y1));
        const int rx = g->x1 == g->x2 ? vis.left() : g->x2 > g->x1 ? g->x2 - vis.width() + 10 : g->x2 - 10;
        goTo(QObject::tr("Go to Receiver"), rx, flat ? vis.top() : g->y2 - vis.height() + 10, !visible(g->x2, g->y2));
      }
      if (m) entry(QObject::tr("Show Message"), new QDTSlotEnsureVisible(m, this, true));
      else entry(QObject::tr("Show Message"), new QDTSlot, false);
      break;
    }
    case TDFObject::InstanceDelete: {
      QDTGraphic* gi = graphicOf(o->asInstanceDelete()->instance());
      const int headY = gi ? gi->box.top() - 10 : 0;
      goTo(QObject::tr("Go to Head"), vis.left(), headY, gi && !visible(vis.left(), headY));
      break;
    }
    case TDFObject::LoopStart: case TDFObject::LoopEnd: {
      TDFObject* other = o->asLoopEnd() ? static_cast<TDFObject*>(o->asLoopEnd()->loopStart())
                                        : static_cast<TDFObject*>(o->asLoopStart()->loopEnd());
      const QString text = o->asLoopEnd() ? QObject::tr("Show Loop Start") : QObject::tr("Show Loop End");
      if (other) entry(text, new QDTSlotEnsureVisible(other, this, true));
      else entry(text, new QDTSlot, false);
      break;
    }
    case TDFObject::Note: case TDFObject::Action: {
      const TCFStyle* style = o->ownStyle();
      if (!style && m_tcf)
        style = m_tcf->defaultStyle(o->kind() == TDFObject::Action ? TCF::ACTION
                                    : o->asNote()->isInstanceNote() ? TCF::INSTANCE_NOTE : TCF::MESSAGE_NOTE);
      const QString text = o->kind() == TDFObject::Note ? QObject::tr("Filter same Style Note")
                                                        : QObject::tr("Filter same Style Action");
      if (style) entry(text, new QDTSlotFilterStyle(o->kind(), style, this));
      else entry(text, new QDTSlot, false);
      break;
    }
    default: break;
  }
  return menu;
}

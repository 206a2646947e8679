// The curve viewer's chart view and its navigator pane.
#include "qdkvxgraphic.h"

#include "qdkvxpref.h"
#include "repdoc/diterator.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>

#include <memory>
#include <vector>

namespace {

// The contents of the view: it paints the exposed part and hands the mouse to the view.
class Canvas : public QWidget {
public:
  Canvas(QDKVXGraphic* view) : QWidget(nullptr), m_view(view) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    m_view->drawContents(painter, event->rect());
  }

private:
  QDKVXGraphic* m_view;
};

}  // namespace

// ---------------------------------------------------------------- view

QDKVXGraphic::QDKVXGraphic(QWidget* parent, const char* name) : QDScrollPaneView(parent, name), m_canvas(new Canvas(this)) {
  m_canvas->resize(250, 250);
  m_canvas->installEventFilter(this);
  setWidget(m_canvas);
  setWidgetResizable(false);
  setFocusPolicy(Qt::WheelFocus);
  horizontalScrollBar()->setSingleStep(20);
  verticalScrollBar()->setSingleStep(20);
  setWhatsThis(tr("<b>KVX Viewer</b><br>The KVX Viewer is a component of Halcyra Kolvane Studio dedicated to "
                  "rendering graphical representations of data.",
                  "What's This text display; <x> are html tags"));
  connect(&m_motionTimer, &QTimer::timeout, this, &QDKVXGraphic::motion);
}

QDKVXGraphic::~QDKVXGraphic() { delete m_chart; }

bool QDKVXGraphic::is3D(const DGraphic* chart) {
  return chart && (chart->graphicType() == DGraphic::XYZ || chart->graphicType() == DGraphic::SURFACE);
}

QSize QDKVXGraphic::contentsSize() const { return m_canvas->size(); }

void QDKVXGraphic::setChart(DGraphic* chart) {
  delete m_chart;
  m_chart = chart;
  if (m_chart) {
    if (!is3D(m_chart)) m_motionTimer.stop();
    m_chart->set3DView(m_phi, m_theta);
    if (!m_legend) m_chart->setDisplay(DGraphic::NOLEGEND);
    m_chart->setDisplay3DCurveProjection(m_projection);
    DUpdater().doItem(m_chart);
    // An axis without a range gets one around its only value.
    for (DItem* item = m_chart->child(); item; item = item->next()) {
      DAxis* axis = item->toAxis();
      if (!axis) continue;
      const bool low = axis->hasProperty(DAxis::LOW), high = axis->hasProperty(DAxis::HIGH);
      if (low && high && axis->property(DAxis::LOW) != axis->property(DAxis::HIGH)) continue;
      const float v = high ? axis->property(DAxis::HIGH) : low ? axis->property(DAxis::LOW) : 0.0f;
      axis->setProperty(DAxis::LOW, v - 1.0f);
      axis->setProperty(DAxis::HIGH, v + 1.0f);
    }
  } else {
    m_motionTimer.stop();
  }
  repaintChart();
}

DGraphic* QDKVXGraphic::takeChart() {
  DGraphic* chart = m_chart;
  m_chart = nullptr;
  m_motionTimer.stop();
  repaintChart();
  return chart;
}

void QDKVXGraphic::repaintChart() { m_canvas->update(); }

void QDKVXGraphic::setView(float phi, float theta) {
  m_phi = phi;
  m_theta = theta;
  if (m_chart) m_chart->set3DView(m_phi, m_theta);
  repaintChart();
}

void QDKVXGraphic::drawContents(QPainter& painter, const QRect& rect) {
  if (rect.isEmpty()) return;
  QPixmap pixmap(rect.size());
  pixmap.fill(QDKVXPref::instance()->backgroundColor());
  if (m_chart) {
    QPainter off(&pixmap);
    off.translate(-rect.x(), -rect.y());
    off.setPen(Qt::NoPen);
    const QSize size = contentsSize();
    m_painter.draw(&off, QRect(0, 0, size.width() - 1, size.height() - 1), m_chart);
  }
  painter.drawPixmap(rect.topLeft(), pixmap);
}

void QDKVXGraphic::turn(int dx, int dy) {
  m_phi += float(dy) * TurnPerPixel;
  m_theta += float(dx) * TurnPerPixel;
  if (m_chart) m_chart->set3DView(m_phi, m_theta);
}

void QDKVXGraphic::motion() {
  if (m_dragging) {
    m_dx = m_dy = 0;
    return;
  }
  if (m_dx == 0 && m_dy == 0) {
    m_motionTimer.stop();
    return;
  }
  turn(m_dx, m_dy);
  repaintChart();
}

bool QDKVXGraphic::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_canvas) return QDScrollPaneView::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const QPoint at = mouse->position().toPoint();
      if (mouse->button() == Qt::RightButton) {
        std::unique_ptr<QMenu> menu(createPopup(this));
        if (QAction* chosen = menu->exec(m_canvas->mapToGlobal(at + QPoint(1, 1)))) popupActivated(chosen->data().toInt());
        return true;
      }
      if (is3D(m_chart)) {
        m_dragging = true;
        m_lastX = at.x();
        m_lastY = at.y();
      }
      return true;
    }
    case QEvent::MouseMove: {
      if (!m_dragging || !m_chart) return false;
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      m_motionTimer.stop();
      m_dx = m_lastX - at.x();
      m_dy = at.y() - m_lastY;
      turn(m_dx, m_dy);
      m_lastX = at.x();
      m_lastY = at.y();
      repaintChart();
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::RightButton) return false;
      m_dragging = false;
      if (is3D(m_chart) && (mouse->modifiers() & Qt::ControlModifier)) m_motionTimer.start(100);
      return true;
    }
    default:
      return false;
  }
}

QMenu* QDKVXGraphic::createPopup(QWidget* parent) {
  auto* menu = new QMenu(parent);
  const bool in3D = is3D(m_chart);
  auto add = [menu](const QString& text, int id, bool enabled) {
    QAction* action = menu->addAction(text);
    action->setData(id);
    action->setEnabled(enabled);
    return action;
  };
  QAction* legend = add(tr("Display Legend"), DisplayLegend, true);
  legend->setCheckable(true);
  legend->setChecked(m_legend);
  QAction* projection = add(tr("Display 3D Curve Projection"), DisplayProjection, in3D);
  projection->setCheckable(true);
  projection->setChecked(m_projection);
  menu->addSeparator();
  add(tr("Default View"), DefaultView, in3D);
  add(tr("View XY"), ViewXY, in3D);
  add(tr("View YZ"), ViewYZ, in3D);
  add(tr("View XZ"), ViewXZ, in3D);
  if (m_motionTimer.isActive()) {
    menu->addSeparator();
    add(tr("Stop Motion"), StopMotion, true);
  }
  return menu;
}

void QDKVXGraphic::popupActivated(int id) {
  switch (id) {
    case DisplayLegend:
      m_legend = !m_legend;
      if (m_chart) m_chart->setDisplay(m_legend ? DGraphic::FULL : DGraphic::NOLEGEND);
      repaintChart();
      break;
    case DisplayProjection:
      m_projection = !m_projection;
      if (m_chart) m_chart->setDisplay3DCurveProjection(m_projection);
      repaintChart();
      break;
    case DefaultView: setView(0.3f, 0.3f); break;
    case ViewXY: setView(1.57f, 1.57f); break;
    case ViewYZ: setView(0.0f, 0.0f); break;
    case ViewXZ: setView(0.0f, 1.57f); break;
    case StopMotion: m_motionTimer.stop(); break;
    default: break;
  }
}

void QDKVXGraphic::keyPressEvent(QKeyEvent* event) {
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  switch (event->key()) {
    case Qt::Key_Left: h->setValue(h->value() - h->singleStep()); break;
    case Qt::Key_Right: h->setValue(h->value() + h->singleStep()); break;
    case Qt::Key_Up: v->setValue(v->value() - v->singleStep()); break;
    case Qt::Key_Down: v->setValue(v->value() + v->singleStep()); break;
    case Qt::Key_PageUp: v->setValue(v->value() - v->pageStep()); break;
    case Qt::Key_PageDown: v->setValue(v->value() + v->pageStep()); break;
    default: event->ignore(); return;
  }
}

void QDKVXGraphic::resizeEvent(QResizeEvent* event) {
  QDScrollPaneView::resizeEvent(event);
  m_canvas->resize(qMax(width() - 20, 500), qMax(height() - 20, 500));
  computeCornerVisibility();
}

QDScrollPane* QDKVXGraphic::newScrollPane(QDScrollPane::Mode mode, QWidget* parent, const char* name) {
  return new QDKVXPane(this, mode, parent, name);
}

// ---------------------------------------------------------------- navigator

QDKVXPane::QDKVXPane(QDKVXGraphic* view, Mode mode, QWidget* parent, const char* name)
    : QDScrollPane(mode, parent, name), m_view(view) {}

void QDKVXPane::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  const QRect area = contentsRect();
  const QSize contents = m_view->contentsSize();
  const float s = qMin(float(area.width()) / qMax(1, contents.width()), float(area.height()) / qMax(1, contents.height()));
  QDKVXPref* pref = QDKVXPref::instance();
  painter.fillRect(area, pref->paneBackgroundColor());
  if (DGraphic* chart = m_view->chart()) {
    // Fonts shrink with the pane for the time of the drawing; each style gets its own font back.
    std::vector<DFont*> fonts;
    for (DStyle* style : pref->allStyles()) {
      fonts.push_back(style->font());
      if (DFont* f = style->font()) style->setFont(DFont::getFont(f->name(), qMax(1, int(f->size() * s)), f->style()));
    }
    DChartPainter small;
    small.setMargin(int(small.margin() * s));
    small.draw(&painter, area, chart);
    for (size_t i = 0; i < fonts.size(); ++i) pref->allStyles()[qsizetype(i)]->setFont(fonts[i]);
  }
  paintPane(painter, true);
}

void QDKVXPane::paintPane(QPainter& painter, bool) {
  const int x = logicalToPixelX(paneX());
  const int y = logicalToPixelY(paneY());
  const int w = logicalToPixelX(paneWidth()) - logicalToPixelX(0);
  const int h = logicalToPixelY(paneHeight()) - logicalToPixelY(0);
  QDKVXPref* pref = QDKVXPref::instance();
  const QColor a = pref->paneColor(), b = pref->paneBackgroundColor();
  painter.save();
  painter.setPen(QColor(a.red() ^ b.red(), a.green() ^ b.green(), a.blue() ^ b.blue()));
  painter.setBrush(Qt::NoBrush);
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  if (w > 0 && h > 0) {
    painter.drawRect(x, y, w, h);
    if (w >= 3 && h >= 3) painter.drawRect(x + 1, y + 1, w - 2, h - 2);
  } else {
    const QRect area = contentsRect();
    painter.drawLine(area.left(), y + h / 2, area.right(), y + h / 2);
    painter.drawLine(x + w / 2, area.top(), x + w / 2, area.bottom());
  }
  painter.restore();
}

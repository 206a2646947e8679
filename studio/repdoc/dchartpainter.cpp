// The chart painter: one render pass that paints or hit-tests, the common
// layout (background, title, legend, plot area), axes, and every chart type.
#include "dchartpainter.h"

#include "dqtstyle.h"
#include "toolkit/qdinstall.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPainter>
#include <QPolygon>
#include <QTransform>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcChart, "repdoc.chart", QtWarningMsg)

QFont dQtFont(const DFont* font, const QFont& base) {
  QFont f(base);
  if (!font) return f;
  f.setFamily(font->name());
  if (font->size() > 0) f.setPointSize(font->size());
  f.setWeight((font->style() & DFont::Bold) ? QFont::Bold : QFont::Normal);
  f.setItalic(font->style() & DFont::Italic);
  f.setUnderline(font->style() & DFont::Underline);
  return f;
}

QColor dQtColor(const DColor* color) { return color ? QColor(color->red(), color->green(), color->blue()) : QColor(); }

namespace {

QString tr(const char* text, const char* comment = nullptr) {
  return QCoreApplication::translate("DChartPainter", text, comment);
}

// A pixel coordinate from a computed value, kept within a range where the
// arithmetic that follows cannot overflow.
int px(double value) {
  if (!std::isfinite(value)) return 0;
  return int(std::clamp(value, -1.0e7, 1.0e7));
}

QString number6(double value) { return QString::number(std::fabs(value) < 1e-6 ? 0.0 : value, 'g', 6); }

// The values of an axis step from low to high; empty when the step is unset,
// not positive, the range empty, or the count beyond the limit.
std::vector<double> stepValues(DAxis* axis, int property, double low, double high) {
  std::vector<double> values;
  if (!axis->hasProperty(property)) return values;
  const double step = axis->property(property);
  if (!(step > 0) || !std::isfinite(low) || !std::isfinite(high) || high - low == 0) return values;
  double first = std::ceil(low / step) * step;
  if (std::fabs(first) < 1e-6) first = 0;
  const double count = std::floor((high - first) / step) + 1;
  if (!(count > 0) || count > DChartPainter::MaxSteps) return values;
  for (int i = 0; i < int(count); ++i) values.push_back(first + i * step);
  return values;
}

float low(DAxis* axis) { return axis->property(DAxis::LOW); }
float high(DAxis* axis) { return axis->property(DAxis::HIGH); }

// The first coordinate value of a point.
bool firstValue(DItem* item, float& value) {
  DPoint* point = item ? item->toPoint() : nullptr;
  if (!point || !point->coords()) return false;
  value = point->coords()->value();
  return true;
}

// The angle of (dx, up) in sixteenths of a degree, 0 to below a full turn.
int angle16(double dx, double up) {
  double a = std::atan2(up, dx);
  if (a < 0) a += 6.283;
  return int(a * 5760 * 0.15915963711602737);
}

// The box of a label around a pie, placed by the quadrant of its angle `mid`
// (sixteenths of a degree) so that it stays outside the pie.
QRect labelBox(const QPoint& anchor, const QFontMetrics& metrics, const QString& label, int mid) {
  QRect box(anchor, QSize(metrics.horizontalAdvance(label), metrics.height()));
  const int quadrant = ((mid % 5760) + 5760) % 5760;
  if (quadrant < 1440)
    box.moveBottomLeft(anchor);
  else if (quadrant < 2880)
    box.moveBottomRight(anchor);
  else if (quadrant < 4320)
    box.moveTopRight(anchor);
  else
    box.moveTopLeft(anchor);
  return box;
}

}  // namespace

struct DChartPainter::Context {
  DGraphic* graphic = nullptr;
  int L = 0, T = 0, R = -1, B = -1;
  int x = -1, y = -1;
  DChartLocation location;
  QList<DChartCurve> curves;
  QPainter* painter = nullptr;
};

struct DChartPainter::View3D {
  float phi, theta;
  double st, sp, ct, cp;
  double hScale = 1, vScale = 1, hOffset = 0, vOffset = 0;
  Box3D box;
  bool fixed[3] = {false, false, false};
  float constant[3] = {0, 0, 0};

  View3D(float p, float t, const Box3D& b)
      : phi(p), theta(t), st(std::sin(t)), sp(std::sin(p)), ct(std::cos(t)), cp(std::cos(p)), box(b) {}
  void raw(double x, double y, double z, double& X, double& Y) const {
    if (fixed[0]) x = constant[0];
    if (fixed[1]) y = constant[1];
    if (fixed[2]) z = constant[2];
    X = y * ct - x * st;
    Y = z * cp - sp * (x * ct + y * st);
  }
  QPoint project(double x, double y, double z) const {
    double X, Y;
    raw(x, y, z, X, Y);
    return QPoint(px(X * hScale + hOffset), px(Y * vScale + vOffset));
  }
  bool fit(const QRect& r) {
    double minX = 1000000, maxX = -1000000, minY = 1000000, maxY = -1000000;
    for (int i = 0; i < 8; ++i) {
      double X, Y;
      raw(i & 1 ? box.xh : box.xl, i & 2 ? box.yh : box.yl, i & 4 ? box.zh : box.zl, X, Y);
      minX = std::min(minX, X);
      maxX = std::max(maxX, X);
      minY = std::min(minY, Y);
      maxY = std::max(maxY, Y);
    }
    const double w = maxX - minX, h = maxY - minY;
    if (w == 0 || h == 0 || !std::isfinite(w) || !std::isfinite(h)) return false;
    const double scale = std::min(std::fabs((r.right() - r.left() + 1) / w), std::fabs((r.bottom() - r.top() + 1) / h));
    hScale = scale;
    vScale = -scale;
    hOffset = px((r.left() + r.right() - scale * (maxX + minX)) * 0.5);
    vOffset = px((scale * (maxY + minY) + r.top() + r.bottom()) * 0.5);
    return true;
  }
};

bool DChartPainter::painting() const { return m_context->painter != nullptr; }

bool DChartPainter::found() const { return m_context->location.isKnown(); }

bool DChartPainter::hits(const QRect& rect) const {
  const QRect r = rect.normalized();
  return m_context->x >= r.left() && m_context->x <= r.right() && m_context->y >= r.top() &&
         m_context->y <= r.bottom();
}

void DChartPainter::record(DChartLocation::Location location, DItem* item, const QRect& rect, const QString& text,
                           const QString& fullText) {
  m_context->location = DChartLocation(location, item, rect, text, fullText);
}

void DChartPainter::draw(QPainter* painter, const QRect& rect, DGraphic* graphic) {
  if (!graphic || !painter) return;
  m_default = DChartStyle(painter->font(), painter->pen().color(), painter->background().color());
  qCDebug(lcChart, "DChartPainter::draw backcolor = %d, %d, %d", m_default.background().red(),
          m_default.background().green(), m_default.background().blue());
  Context context;
  context.graphic = graphic;
  context.L = rect.left();
  context.T = rect.top();
  context.R = rect.right();
  context.B = rect.bottom();
  context.painter = painter;
  m_context = &context;
  painter->save();
  render();
  painter->restore();
  m_context = nullptr;
}

DChartLocation DChartPainter::locate(int x, int y, const QRect& rect, DGraphic* graphic) {
  if (!graphic) return DChartLocation();
  if (!rect.contains(x, y)) return DChartLocation(DChartLocation::Chart);
  Context context;
  context.graphic = graphic;
  context.L = rect.left();
  context.T = rect.top();
  context.R = rect.right();
  context.B = rect.bottom();
  context.x = x;
  context.y = y;
  m_context = &context;
  render();
  m_context = nullptr;
  if (!context.location.isKnown()) context.location.setLocation(DChartLocation::Chart);
  return context.location;
}

DChartStyle DChartPainter::styleOf(DItem* item) const {
  DChartStyle style = m_default;
  bool font = false, fore = false, back = false;
  for (DItem* i = item; i && !(font && fore && back); i = i->parent()) {
    DStyle* s = i->style();
    if (!s) continue;
    if (!font && s->font()) {
      style.setFont(dQtFont(s->font(), m_default.font()));
      font = true;
    }
    if (!fore && s->foreColor()) {
      style.setForeground(dQtColor(s->foreColor()));
      fore = true;
    }
    if (!back && s->backColor()) {
      style.setBackground(dQtColor(s->backColor()));
      back = true;
    }
  }
  return style;
}

void DChartPainter::error(const QString& message) {
  m_lastError = message;
  if (!painting()) return;
  QPainter* p = m_context->painter;
  QDFontUtil util;
  QFont font(util.family(), util.size());
  font.setWeight(QFont::Bold);
  p->setFont(font);
  p->setPen(Qt::red);
  p->drawText(m_context->L + 5, m_context->T + 17, message);
}

QString DChartPainter::trTruncation(const QString& text) {
  return QCoreApplication::translate("DChartPainter", "%1...", "Used to represents truncated strings").arg(text);
}

QString DChartPainter::truncateText(const QString& text, const QFontMetrics& metrics, int width) {
  if (width <= 0) return QString();
  if (metrics.horizontalAdvance(text) <= width) return text;
  // The longest shortened form that fits, found by halving.
  qsizetype lo = 0, hi = text.size() - 1;
  while (lo < hi) {
    const qsizetype mid = (lo + hi + 1) / 2;
    if (metrics.horizontalAdvance(trTruncation(text.left(mid))) <= width)
      lo = mid;
    else
      hi = mid - 1;
  }
  if (lo == 0) return QString();
  return trTruncation(text.left(lo));
}

void DChartPainter::truncateAxisText(DAxis* axis, const DChartStyle& style, int length, int band, QRect& titleRect,
                                     QRect& unitRect, QRect& bothRect, QString& title, QString& unit) const {
  const QFontMetrics& m = style.metrics();
  auto layout = [&](const QString& t, const QString& u) {
    titleRect = QRect(QPoint(0, 0), QPoint(m.horizontalAdvance(t) + 1, band - 1));
    unitRect = QRect(QPoint(titleRect.right() + 6, 0), QPoint(titleRect.right() + 6 + m.horizontalAdvance(u) + 1, band - 1));
    bothRect = titleRect | unitRect;
    return bothRect.width() <= length;
  };
  title = axis->title();
  unit = axis->unit();
  if (layout(title, unit)) return;
  // Shorten the title first, then the unit.
  for (QString* text : {&title, &unit}) {
    const QString full = *text;
    qsizetype lo = 0, hi = full.size() - 1;
    while (lo < hi) {
      const qsizetype mid = (lo + hi + 1) / 2;
      *text = trTruncation(full.left(mid));
      if (layout(title, unit))
        lo = mid;
      else
        hi = mid - 1;
    }
    *text = lo > 0 ? trTruncation(full.left(lo)) : QString();
    if (layout(title, unit)) return;
  }
}

QString DChartPainter::valueWithUnit(float value, DAxis* axis) {
  return QCoreApplication::translate("DChartPainter", "%1 %2", "%1 is a number; %2 it's unit")
      .arg(QString::number(double(value), 'g'))
      .arg(axis ? axis->unit() : QString());
}

void DChartPainter::onXAxis(const QRect& rect, const QFontMetrics& metrics, DAxis* axis, int property) {
  const double lo = low(axis), hi = high(axis);
  for (double v : stepValues(axis, property, lo, hi)) {
    const int x = px(rect.left() + (v - lo) / (hi - lo) * rect.width());
    QPainter* p = m_context->painter;
    if (property == DAxis::LINES) {
      if (p) p->drawLine(x, rect.top(), x, rect.bottom());
    } else if (property == DAxis::UNITS) {
      const QString label = number6(v);
      const int w = metrics.horizontalAdvance(label);
      const QRect box(x - w / 2, rect.bottom() + m_margin + 1, w, metrics.height());
      if (p) {
        p->drawText(box, Qt::AlignCenter, label);
        p->drawLine(x, rect.bottom() + 1, x, rect.bottom() + 3);
      } else if (hits(box)) {
        record(DChartLocation::XAxisLabel, axis, box, label);
        return;
      }
    } else if (p) {
      p->drawLine(x, rect.bottom() + 1, x, rect.bottom() + 3);
    }
  }
}

int DChartPainter::onYAxis(bool measureOnly, const QRect& rect, const QFontMetrics& metrics, DAxis* axis,
                           int property, int dx, int dy) {
  const double lo = low(axis), hi = high(axis);
  int widest = 0;
  QPainter* p = measureOnly ? nullptr : m_context->painter;
  for (double v : stepValues(axis, property, lo, hi)) {
    const int y = px(rect.bottom() - (v - lo) / (hi - lo) * rect.height());
    if (property == DAxis::LINES) {
      if (p) {
        p->drawLine(rect.left(), y, rect.right(), y);
        if (dx && dy) p->drawLine(rect.left(), y, rect.left() - dx, y + dy);
      }
    } else if (property == DAxis::UNITS) {
      const QString label = number6(v);
      const int w = metrics.horizontalAdvance(label);
      widest = std::max(widest, w);
      const int right = rect.left() - m_margin - 1;
      const QRect box(QPoint(right - w + 1, y - metrics.height() / 2), QSize(w, metrics.height()));
      if (p) {
        p->drawText(box, Qt::AlignCenter, label);
        p->drawLine(rect.left() - 2, y, rect.left(), y);
      } else if (!measureOnly && !m_context->painter && hits(box)) {
        record(DChartLocation::YAxisLabel, axis, box, label);
        return widest;
      }
    } else if (p) {
      p->drawLine(rect.left() - 2, y, rect.left(), y);
    }
  }
  return widest;
}

void DChartPainter::renderHText(const QString& text, const QRect& rect, int flags, const DChartStyle& style,
                                DChartLocation::Location location, DItem* item, const QString& fullText) {
  if (QPainter* p = m_context->painter) {
    p->setPen(style.foreground());
    p->setBrush(Qt::NoBrush);
    p->setFont(style.font());
    p->drawText(rect, flags, text);
    return;
  }
  const QRect box = style.metrics().boundingRect(rect, flags, text) & rect;
  if (hits(box)) record(location, item, box, text, fullText);
}

int DChartPainter::renderGraphicTitle(const DChartStyle& style) {
  DGraphic* g = m_context->graphic;
  if (g->title().isNull() || !g->displayDecorations()) return 0;
  const int h = style.metrics().height();
  const Context& c = *m_context;
  const QString text = truncateText(g->title(), style.metrics(), c.R - c.L + 1);
  const QRect band(QPoint(c.L, c.T), QPoint(c.R, c.T + h - 1));
  renderHText(text, band, Qt::AlignHCenter | Qt::AlignTop, style, DChartLocation::TitleText, g, g->title());
  if (!painting() && !found() && hits(band)) record(DChartLocation::TitleBand, g, band);
  return h;
}

int DChartPainter::renderLegend(int titleHeight) {
  Context& c = *m_context;
  if (!c.graphic->displayLegend()) return 0;
  int widest = 0, smallest = 100000, sum = 0;
  for (const DChartCurve& curve : std::as_const(c.curves)) {
    const DCurve* item = curve.curve->toCurve();
    widest = std::max(widest, curve.style.metrics().horizontalAdvance(item->name()));
    smallest = std::min(smallest, curve.style.metrics().height());
    sum += curve.style.metrics().height();
  }
  const int box = std::min(smallest - 2, 10);
  const int width = std::min(m_margin + box + widest, (c.R - c.L + 1) / 3);
  const QRect area(QPoint(c.R - width, c.T + titleHeight), QPoint(c.R - 1, c.B));
  if (!painting() && !hits(area)) return width;
  int top = (c.B - c.T - sum - 4 * int(c.curves.size()) + 1) / 2 + titleHeight + 2;
  for (const DChartCurve& curve : std::as_const(c.curves)) {
    const int fh = curve.style.metrics().height();
    const QRect colorBox(c.R - c.L - width + 1, top + (fh - box) / 2, box, box);
    const QString name = curve.curve->toCurve()->name();
    const QString label = truncateText(name, curve.style.metrics(), width - box - 5);
    if (QPainter* p = c.painter) {
      p->setPen(Qt::black);
      p->setBrush(curve.style.background());
      p->drawRect(colorBox);
    } else if (hits(colorBox)) {
      record(DChartLocation::LegendBox, curve.curve, colorBox, label, name);
      return width;
    }
    const QRect labelBox(QPoint(colorBox.left() + box + 5, top),
                         QPoint(colorBox.left() + box + 5 + width - box - 6, top + fh - 1));
    renderHText(label, labelBox, Qt::AlignLeft | Qt::AlignVCenter, curve.style, DChartLocation::LegendLabel,
                curve.curve, name);
    if (found()) return width;
    top += fh + 4;
  }
  if (!painting()) record(DChartLocation::LegendArea, nullptr, area);
  return width;
}

bool DChartPainter::segmentLocating(int x1, int y1, int x2, int y2, DItem* point, DChartLocation& location) const {
  if (location.isKnown()) return false;
  const double tol = 6;
  const double x = m_context->x, y = m_context->y;
  auto nearEnd = [&]() {
    return std::hypot(x - x1, y - y1) <= tol || std::hypot(x - x2, y - y2) <= tol;
  };
  bool hit = false;
  if (x1 == x2) {
    hit = (y >= std::min(y1, y2) && y <= std::max(y1, y2) && std::fabs(x - x1) <= tol) || nearEnd();
  } else if (y1 == y2) {
    hit = (x >= std::min(x1, x2) && x <= std::max(x1, x2) && std::fabs(y - y1) <= tol) || nearEnd();
  } else if (x >= std::min(x1, x2) - tol && x <= std::max(x1, x2) + tol && y >= std::min(y1, y2) - tol &&
             y <= std::max(y1, y2) + tol) {
    const double dx = x2 - x1, dy = y2 - y1;
    const double t = ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy);
    if (t >= 0 && t <= 1) hit = std::hypot(x - (x1 + t * dx), y - (y1 + t * dy)) <= tol;
  }
  if (!hit) return false;
  location = DChartLocation(DChartLocation::Segment, point, QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)), QString());
  return true;
}

void DChartPainter::render() {
  Context& c = *m_context;
  DGraphic* g = c.graphic;
  const DChartStyle gs = styleOf(g);
  c.curves.clear();
  for (DItem* item = g->child(); item; item = item->next())
    if (item->toCurve()) c.curves.append(DChartCurve{item, styleOf(item)});
  if (QPainter* p = c.painter) {
    p->setPen(Qt::NoPen);
    if (gs.background().isValid()) p->fillRect(QRect(0, 0, c.R - c.L + 1, c.B - c.T + 1), gs.background());
    qCDebug(lcChart, "DChartPainter::render backcolor = %d, %d, %d", gs.background().red(), gs.background().green(),
            gs.background().blue());
  }
  const int h = renderGraphicTitle(gs);
  if (found()) return;
  const int w = renderLegend(h);
  if (found()) return;
  QRect plot(QPoint(m_margin, m_margin + h), QPoint(c.R - c.L - m_margin - w, c.B - c.T - m_margin));
  if (g->graphicType() == DGraphic::BARGRAPH && g->display() == DGraphic::GRAPH)
    plot = QRect(QPoint(0, 0), QPoint(c.R - c.L, c.B - c.T));
  switch (g->graphicType()) {
    case DGraphic::XY: renderXY(plot); break;
    case DGraphic::SECTORS: renderSector(plot, false); break;
    case DGraphic::HISTOGRAM: renderHistogram(plot, false, false); break;
    case DGraphic::HISTOGRAM3D: renderHistogram(plot, true, false); break;
    case DGraphic::HISTOGRAM_BS: renderHistogram(plot, false, true); break;
    case DGraphic::HISTORS: renderHistor(plot); break;
    case DGraphic::BARGRAPH: renderBargraph(plot); break;
    case DGraphic::SECTORS3D: renderSector(plot, true); break;
    case DGraphic::XYZ:
    case DGraphic::SURFACE: renderXYZ(plot); break;
    default: error(tr("Unknown DGraphic type (value=%1)").arg(int(g->graphicType()))); break;
  }
  if (!painting() && !found() && hits(plot)) record(DChartLocation::PlotArea, g, plot);
}

void DChartPainter::verticalAxisTitle(DAxis* axis, const DChartStyle& style, int left, int origin, int topY,
                                      int bottomY, DChartLocation::Location titleLocation,
                                      DChartLocation::Location unitLocation) {
  // The painter turned by -90 degrees at (left, origin): a screen row y lies
  // at origin - y along the turned axis.
  const int across = style.metrics().height() + 2;
  QRect titleRect, unitRect, both;
  QString title, unit;
  truncateAxisText(axis, style, bottomY - topY + 1, across, titleRect, unitRect, both, title, unit);
  const QRect band(QPoint(origin - bottomY, 0), QPoint(origin - topY, across - 1));
  const QPoint shift(band.left() + (band.width() - both.width()) / 2, (band.height() - both.height()) / 2);
  titleRect.translate(shift);
  unitRect.translate(shift);
  if (QPainter* p = m_context->painter) {
    p->save();
    p->translate(left, origin);
    p->rotate(-90);
    p->setFont(style.font());
    p->setPen(style.foreground());
    p->drawText(titleRect, Qt::AlignCenter, title);
    p->drawText(unitRect, Qt::AlignCenter, unit);
    p->restore();
    return;
  }
  // The hit point in the turned frame.
  const QPoint turned(origin - m_context->y, m_context->x - left);
  auto inside = [&](const QRect& r) { return r.contains(turned); };
  auto back = [&](const QRect& r) {
    return QRect(QPoint(left + r.top(), origin - r.right()), QPoint(left + r.bottom(), origin - r.left()));
  };
  if (!inside(band)) return;
  if (!title.isEmpty() && inside(titleRect))
    record(titleLocation, axis, back(titleRect), title, axis->title());
  else if (!unit.isEmpty() && inside(unitRect))
    record(unitLocation, axis, back(unitRect), unit, axis->unit());
  else
    record(DChartLocation::YAxisBand, axis, back(band), title + QLatin1Char(' ') + unit,
           axis->title() + QLatin1Char(' ') + axis->unit());
}

void DChartPainter::renderXY(const QRect& area) {
  Context& c = *m_context;
  DGraphic* g = c.graphic;
  DAxis* ax = g->axis(QStringLiteral("x"));
  if (!ax) return error(tr("Error: missing 'x' axis"));
  DAxis* ay = g->axis(QStringLiteral("y"));
  if (!ay) return error(tr("Error: missing 'y' axis"));
  const DChartStyle xs = styleOf(ax), ys = styleOf(ay);
  const int bx = xs.metrics().height() + 2, by = ys.metrics().height() + 2;
  int X0 = area.left(), Y0 = area.top(), Wd = area.width(), Ht = area.height();
  QPainter* p = c.painter;
  if (g->displayDecorations()) {
    const int yw = onYAxis(true, QRect(), ys.metrics(), ay, DAxis::UNITS, 0, 0);
    const int xw = ax->hasProperty(DAxis::UNITS) ? xs.metrics().horizontalAdvance(number6(high(ax))) : 0;
    const int gy = (!ay->title().isNull() || !ay->unit().isNull()) ? by : 0;
    const int gx = (!ax->title().isEmpty() || !ax->unit().isEmpty()) ? bx : 0;
    X0 += 2 * m_margin + gy + yw;
    Wd -= 2 * m_margin + xw / 2 + gy + yw;
    Y0 += by / 2;
    Ht -= by / 2 + 2 * m_margin + gx + bx;
    const QRect plot(X0, Y0, Wd, Ht);
    // The x title and unit under the plot.
    QRect tr1, ur, both;
    QString tt, ut;
    truncateAxisText(ax, xs, Wd, bx, tr1, ur, both, tt, ut);
    const QRect band(QPoint(X0, c.B - m_margin - bx), QPoint(X0 + Wd - 1, c.B - m_margin - 1));
    const QPoint shift(band.left() + (band.width() - both.width()) / 2, band.top());
    tr1.translate(shift);
    ur.translate(shift);
    if (p) {
      p->setFont(xs.font());
      p->setPen(xs.foreground());
      p->drawText(tr1, Qt::AlignCenter, ax->title());
      p->drawText(ur, Qt::AlignCenter, ax->unit());
      p->setPen(Qt::lightGray);
      onXAxis(plot, xs.metrics(), ax, DAxis::LINES);
      p->setPen(Qt::black);
      onXAxis(plot, xs.metrics(), ax, DAxis::DOTS);
      p->setFont(xs.font());
      p->setPen(xs.foreground());
    } else if (hits(band)) {
      if (!tt.isEmpty() && hits(tr1))
        record(DChartLocation::XAxisTitle, ax, tr1, tt, ax->title());
      else if (!ut.isEmpty() && hits(ur))
        record(DChartLocation::AxisUnit, ax, ur, ut, ax->unit());
      else
        record(DChartLocation::XAxisBand, ax, band, tt + QLatin1Char(' ') + ut,
               ax->title() + QLatin1Char(' ') + ax->unit());
      return;
    }
    onXAxis(plot, xs.metrics(), ax, DAxis::UNITS);
    if (found()) return;
    // The y title and unit turned along the left edge.
    verticalAxisTitle(ay, ys, c.L, c.B + 1, Y0, Y0 + Ht - 1, DChartLocation::YAxisTitle, DChartLocation::YAxisUnit);
    if (found()) return;
    if (p) {
      p->setPen(Qt::lightGray);
      onYAxis(false, plot, ys.metrics(), ay, DAxis::LINES, 0, 0);
      p->setPen(Qt::black);
      onYAxis(false, plot, ys.metrics(), ay, DAxis::DOTS, 0, 0);
      p->setFont(ys.font());
      p->setPen(ys.foreground());
    }
    onYAxis(false, plot, ys.metrics(), ay, DAxis::UNITS, 0, 0);
    if (found()) return;
  }
  if (p) {
    p->setPen(Qt::black);
    p->drawLine(X0, Y0 + Ht, X0 + Wd, Y0 + Ht);
    p->drawLine(X0, Y0, X0, Y0 + Ht);
  }
  const double xl = low(ax), xh = high(ax), yl = low(ay), yh = high(ay);
  if (xh - xl == 0 || yh - yl == 0) return error(tr("Error: can't draw curves (divison by 0)"));
  const double sx = Wd / (xh - xl), sy = Ht / (yh - yl);
  int baseline;
  double base;
  if (yl > 0) {
    baseline = Y0 + Ht;
    base = yl;
  } else if (yh < 0) {
    baseline = Y0;
    base = yh;
  } else {
    baseline = Y0 + Ht - px(-yl * sy);
    base = 0;
  }
  const int n = int(c.curves.size());
  for (int k = 0; k < n; ++k) {
    const DChartCurve& curve = c.curves[p ? k : n - 1 - k];
    DCurve* item = curve.curve->toCurve();
    const QColor color = curve.style.background();
    bool havePrevious = false;
    int prevX = 0, prevY = 0;
    double prevValue = 0;
    DItem* lastPoint = nullptr;
    for (DItem* child = item->child(); child; child = child->next()) {
      DPoint* point = child->toPoint();
      float x, y;
      if (!point || !point->coord(ax, &x) || !point->coord(ay, &y)) continue;
      const int X = px(X0 + (x - xl) * sx), Y = px(Y0 + Ht - px((y - yl) * sy));
      lastPoint = point;
      if (item->curveType() == DCurve::POINTS) {
        const QRect square(QPoint(X - 3, Y - 3), QPoint(X + 2, Y + 2));
        if (p) {
          p->setPen(Qt::black);
          p->setBrush(color);
          p->drawRect(square);
        } else if (hits(square)) {
          return record(DChartLocation::PointMarker, point, square);
        }
      } else if (havePrevious && item->curveType() == DCurve::LINE) {
        if (p) {
          p->setPen(color);
          p->drawLine(prevX, prevY, X, Y);
        } else if (segmentLocating(prevX, prevY, X, Y, point, c.location)) {
          return;
        }
      } else if (havePrevious && item->curveType() == DCurve::BAR) {
        int bar = px(sy * (prevValue - base));
        bar += bar >= 0 ? 1 : -1;
        const QRect rect = QRect(QPoint(prevX, baseline - bar), QPoint(X, baseline)).normalized();
        if (p) {
          p->setPen(Qt::black);
          p->setBrush(color);
          p->drawRect(rect);
        } else if (hits(rect)) {
          return record(DChartLocation::Bar, point, rect);
        }
      }
      havePrevious = true;
      prevX = X;
      prevY = Y;
      prevValue = y;
    }
    if (item->curveType() == DCurve::BAR && lastPoint) {
      const QRect rect = QRect(QPoint(prevX - 1, prevY), QPoint(X0 + Wd - 1, Y0 + Ht)).normalized();
      if (p) {
        p->setPen(Qt::black);
        p->setBrush(color);
        p->drawRect(rect);
      } else if (hits(rect)) {
        return record(DChartLocation::Bar, lastPoint, rect);
      }
    }
  }
}

void DChartPainter::renderHistogram(const QRect& area, bool in3D, bool bySeries) {
  Context& c = *m_context;
  DGraphic* g = c.graphic;
  DAxis* axis = g->axis(QString());
  if (!axis) return error(tr("Error: Histogram without axis"));
  const DChartStyle as = styleOf(axis);
  const int h = as.metrics().height();
  int top = area.top() + h / 2;
  int height = area.bottom() - h / 2 - m_margin - area.top() + 1;
  int left = area.left();
  int width = area.width();
  QPainter* p = c.painter;
  if (g->displayDecorations()) {
    height -= m_margin + h;
    const int w = onYAxis(true, QRect(), as.metrics(), axis, DAxis::UNITS, 0, 0);
    QRect tr1, ur, both;
    QString tt, ut;
    truncateAxisText(axis, as, area.height(), h + 2, tr1, ur, both, tt, ut);
    const int grow = ((!tt.isEmpty() || !ut.isEmpty()) ? h + 2 : 0) + 2 * m_margin + w;
    left += grow;
    width -= grow;
  }
  if (in3D) {
    height -= 20;
    top += 20;
    width -= 20;
  }
  const QRect F(left, top, width, height);
  if (g->displayDecorations()) {
    verticalAxisTitle(axis, as, area.left(), area.bottom() + 1, area.top(), area.bottom(), DChartLocation::YAxisTitle,
                      DChartLocation::AxisUnit);
    if (found()) return;
    if (p) {
      p->setPen(Qt::lightGray);
      onYAxis(false, in3D ? F.translated(20, -20) : F, as.metrics(), axis, DAxis::LINES, in3D ? 20 : 0,
              in3D ? 20 : 0);
      p->setPen(Qt::black);
      onYAxis(false, F, as.metrics(), axis, DAxis::DOTS, 0, 0);
      p->setFont(as.font());
      p->setPen(as.foreground());
    }
    onYAxis(false, F, as.metrics(), axis, DAxis::UNITS, 0, 0);
    if (found()) return;
  }
  if (p) {
    p->setPen(as.foreground().isValid() ? as.foreground() : QColor(Qt::black));
    p->drawLine(F.left(), F.top(), F.left(), F.bottom());
    p->drawLine(F.left(), F.bottom(), F.left() + width, F.bottom());
  }
  const double lo = low(axis), hi = high(axis);
  if (lo == hi) return error(tr("Error: can't draw bars (min==max)"));
  if (c.curves.isEmpty()) return;
  const double scale = F.height() / (hi - lo);
  const double slot = double(F.width()) / double(c.curves.size());
  const double third = (slot + 1) * 0.33333334;
  int baseline;
  double base;
  if (lo > 0) {
    baseline = F.bottom();
    base = lo;
  } else if (hi < 0) {
    baseline = F.top();
    base = hi;
  } else {
    baseline = F.bottom() - px(-lo * scale);
    base = 0;
  }
  double x = F.left();
  DChartLocation heldFace;
  for (const DChartCurve& curve : std::as_const(c.curves)) {
    for (DItem* child = curve.curve->toItemContainer()->child(); child; child = child->next()) {
      if (!child->toPoint()) continue;
      float v;
      if (!firstValue(child, v)) {
        error(tr("Error: Bar without value."));
        continue;
      }
      // A bar never reaches beyond the chart's own rectangle.
      int bar = px(std::clamp((v - base) * scale, -4.0 * (c.B - c.T + 1), 4.0 * (c.B - c.T + 1)));
      bar += bar >= 0 ? 1 : -1;
      const int barLeft = bySeries ? px(x + (slot - third) * 0.5) : px(x);
      const int barWidth = bySeries ? px(third) : px(slot) + 1;
      const QRect rect = QRect(QPoint(barLeft, baseline - bar), QSize(barWidth, bar)).normalized();
      if (p) {
        p->setPen(Qt::black);
        p->setBrush(curve.style.background());
        p->drawRect(rect);
      } else if (hits(rect)) {
        return record(DChartLocation::Bar, child, rect);
      }
      if (in3D) {
        const int l = rect.left(), t = rect.top(), s = int(slot), b = rect.bottom();
        const QPolygon topFace({QPoint(l, t), QPoint(l + 20, t - 20), QPoint(l + s + 20, t - 20), QPoint(l + s + 1, t)});
        const QPolygon sideFace(
            {QPoint(l + s, t), QPoint(l + s + 20, t - 20), QPoint(l + s + 20, b - 20), QPoint(l + s, b)});
        if (p) {
          p->setBrush(curve.style.background().darker(150));
          p->drawPolygon(topFace);
          p->setBrush(curve.style.background().darker(200));
          p->drawPolygon(sideFace);
        } else {
          const QPoint point(c.x, c.y);
          const bool onTop = topFace.containsPoint(point, Qt::OddEvenFill);
          const bool onSide = sideFace.containsPoint(point, Qt::OddEvenFill);
          if (onTop || onSide) {
            heldFace = DChartLocation(DChartLocation::Bar, child, (onTop ? topFace : sideFace).boundingRect(), QString());
            continue;
          }
          if (heldFace.isKnown()) {
            c.location = heldFace;
            return;
          }
        }
      }
      if (g->displayDecorations()) {
        const int fh = curve.style.metrics().height();
        const QString label = truncateText(number6(v), curve.style.metrics(), int(slot) - 2);
        const QRect box(QPoint(px(x), F.bottom() + m_margin), QPoint(px(x) + int(slot) - 3, F.bottom() + m_margin + fh + 1));
        renderHText(label, box, Qt::AlignCenter, curve.style, DChartLocation::ValueLabel, child, number6(v));
        if (found()) return;
      }
    }
    x += slot;
  }
  if (heldFace.isKnown()) c.location = heldFace;
}

void DChartPainter::renderBargraph(const QRect& area) {
  Context& c = *m_context;
  DGraphic* g = c.graphic;
  DAxis* axis = g->axis(QString());
  if (!axis) return error(tr("Error: no axis found."));
  if (c.curves.isEmpty() || !c.curves.first().curve->toItemContainer()->child())
    return error(tr("Error: no curve found."));
  const DChartCurve& curve = c.curves.first();
  DPoint* point = curve.curve->toItemContainer()->child()->toPoint();
  if (!point) return error(tr("Error: no point found."));
  float value;
  if (!point->coord(axis, &value)) return error(tr("Error: no value found."));
  if (!axis->hasProperty(DAxis::LOW) || !axis->hasProperty(DAxis::HIGH))
    return error(tr("Error: MIN and MAX value must be provided for axis."));
  const double lo = low(axis), hi = high(axis);
  if (lo == hi) return error(tr("Error: division by zero"));
  const DChartStyle as = styleOf(axis);
  int H = area.bottom() - area.top() + 1;
  int x0 = area.left();
  int W = area.right() - area.left() + 1;
  // The bar stays within its band whatever the value.
  const double f = std::clamp((value - lo) / (hi - lo), 0.0, 1.0);
  const int ch = curve.style.metrics().height();
  if (g->displayDecorations()) H -= 2 * ch + 3 * m_margin + as.metrics().height();
  if (axis->hasProperty(DAxis::UNITS)) {
    const int wl = as.metrics().horizontalAdvance(number6(lo)), wh = as.metrics().horizontalAdvance(number6(hi));
    W -= wl / 2 + wh / 2;
    x0 += wl / 2;
  }
  const int bottom = area.top() + (area.bottom() - area.top() + 1 + H) / 2;
  QPainter* p = c.painter;
  if (g->displayDecorations()) {
    const QRect box(QPoint(x0, bottom - H - m_margin - 1 - ch), QPoint(area.right() + x0 - area.left(), bottom - H - m_margin - 2));
    const QString text = valueWithUnit(value, axis);
    renderHText(text, box, Qt::AlignCenter, curve.style, DChartLocation::ValueLabel, point, text);
    if (found()) return;
  }
  const QRect bar(QPoint(x0, bottom - H), QPoint(x0 + px(W * f) - 1, bottom - 1));
  if (p) {
    p->setPen(Qt::black);
    p->setBrush(curve.style.background());
    p->drawRect(bar);
    p->drawLine(x0, bottom, area.left() + W, bottom);
  } else if (hits(bar)) {
    return record(DChartLocation::Bar, point, bar);
  }
  if (g->displayDecorations()) {
    const QRect band(QPoint(x0, bottom - H), QPoint(x0 + W - 1, bottom - 1));
    if (p) {
      p->setPen(Qt::lightGray);
      onXAxis(band, as.metrics(), axis, DAxis::LINES);
      p->setPen(Qt::black);
      onXAxis(band, as.metrics(), axis, DAxis::DOTS);
      p->setFont(as.font());
      p->setPen(as.foreground());
    }
    onXAxis(band, as.metrics(), axis, DAxis::UNITS);
    if (found()) return;
    const QString name = curve.curve->toCurve()->name();
    if (!name.isEmpty()) {
      const int top = bottom + m_margin + (axis->hasProperty(DAxis::UNITS) ? as.metrics().height() : 0);
      const QRect box(QPoint(area.left(), top), QPoint(area.right(), top + ch - 1));
      renderHText(name, box, Qt::AlignCenter, curve.style, DChartLocation::BarGraphName, curve.curve, name);
    }
  }
}

void DChartPainter::renderSector(const QRect& area, bool in3D) {
  Context& c = *m_context;
  DGraphic* g = c.graphic;
  const bool decorations = g->displayDecorations();
  int d = std::min(area.width(), decorations ? area.height() - 40 : area.height());
  if (decorations) d = d * 3 / 4;
  double sum = 0;
  for (const DChartCurve& curve : std::as_const(c.curves))
    for (DItem* child = curve.curve->toItemContainer()->child(); child; child = child->next()) {
      float v;
      if (firstValue(child, v)) sum += v;
    }
  if (sum == 0) return error(tr("Error: can't print sectors (sum:0)"));
  int dx = 0, dy = 0;
  if (in3D) {
    if (d < 48) {
      dy = d / 4;
      dx = int((d / 4) * -0.6666667);
    } else {
      dx = -8;
      dy = 12;
    }
    if (std::abs(dx) < 2) dx = dy = 0;
  }
  const int depthLength = int(std::sqrt(double(dx * dx + dy * dy)));
  double depthAngle = std::atan2(double(dy), double(dx));
  if (depthAngle < 0) depthAngle += 6.283;
  const int depth16 = int(depthAngle * 5760 * 0.15915963711602737);
  // The layers: the pixels of the line from (0, 0) to (dx, dy).
  std::vector<QPoint> layers;
  {
    int x = 0, y = 0;
    const int adx = std::abs(dx), ady = std::abs(dy), sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    int err = adx - ady;
    while (true) {
      layers.emplace_back(x, y);
      if (x == dx && y == dy) break;
      const int e2 = 2 * err;
      if (e2 > -ady) {
        err -= ady;
        x += sx;
      }
      if (e2 < adx) {
        err += adx;
        y += sy;
      }
    }
  }
  const QPoint centre = area.center();
  QPainter* p = c.painter;
  DChartLocation held;
  for (size_t layer = 0; layer < layers.size(); ++layer) {
    const bool topLayer = layer + 1 == layers.size();
    const QRect square(centre.x() - d / 2 + layers[layer].x(), centre.y() - d / 2 - layers[layer].y(), d, d);
    int angle = 0;
    for (const DChartCurve& curve : std::as_const(c.curves)) {
      for (DItem* child = curve.curve->toItemContainer()->child(); child; child = child->next()) {
        float v;
        if (!firstValue(child, v)) continue;
        const int span = px(v / sum * 5760);
        if (p) {
          if (topLayer) {
            p->setPen(Qt::black);
            p->setBrush(curve.style.background());
          } else {
            p->setPen(curve.style.background().darker(200));
            p->setBrush(curve.style.background().darker(200));
          }
          p->drawPie(square, angle, span);
        } else {
          const double ox = c.x - square.center().x(), up = square.center().y() - c.y;
          if (std::hypot(ox, up) <= d / 2.0) {
            const int a = angle16(ox, up);
            if (a >= angle && a <= angle + span) {
              held = DChartLocation(DChartLocation::Sector, child, square, QString());
              held.setParameter(angle, span);
            }
          }
        }
        if (topLayer && decorations) {
          DPoint* point = child->toPoint();
          const QString label = valueWithUnit(v, point->coords()->axis());
          const int mid = angle + span / 2;
          const double rad = 6.283 - mid * 6.283 * 0.00017361111111111112;
          double dist = m_margin + d / 2.0;
          if (in3D) {
            const int D = std::abs(mid - depth16 - 2880);
            if (D < 1440) dist += int((1 - D * 0.00069444446) * depthLength);
          }
          const QPoint anchor(px(square.center().x() + dist * std::cos(rad)),
                              px(square.center().y() + dist * std::sin(rad)));
          const QRect box = labelBox(anchor, curve.style.metrics(), label, mid);
          renderHText(label, box, Qt::AlignLeft | Qt::AlignBottom, curve.style, DChartLocation::ValueLabel, child,
                      label);
          if (found()) return;
        }
        angle += span;
      }
    }
  }
  if (held.isKnown()) c.location = held;
}

void DChartPainter::renderHistor(const QRect& area) {
  Context& c = *m_context;
  DGraphic* g = c.graphic;
  DAxis* axis = g->axis(QString());
  if (!axis) return error(tr("Error: no axis found."));
  if (c.curves.isEmpty()) return error(tr("Error: no curve found."));
  const double m = high(axis);
  if (m == 0) return error(tr("Error: division by zero"));
  int d = std::min(area.width(), area.height());
  if (g->displayDecorations()) d = d * 3 / 4;
  const int r = d / 2;
  const QPoint centre = area.center();
  const int n = int(c.curves.size());
  const int slice = 5760 / n;
  QPainter* p = c.painter;
  if (p && g->displayDecorations() && axis->hasProperty(DAxis::LINES)) {
    p->setPen(Qt::lightGray);
    p->setBrush(Qt::NoBrush);
    for (double v : stepValues(axis, DAxis::LINES, 0, m)) {
      const int dv = px(d * v / m);
      p->drawEllipse(QRect(centre.x() - dv / 2, centre.y() - dv / 2, dv, dv));
    }
    for (int k = 0; k < n; ++k) {
      const double a = k * 6.283 / n;
      p->drawLine(centre, QPoint(px(centre.x() + (r + 2) * std::cos(a)), px(centre.y() + (r + 2) * std::sin(a))));
    }
  }
  int angle = 0;
  for (const DChartCurve& curve : std::as_const(c.curves)) {
    DItem* child = curve.curve->toItemContainer()->child();
    float v;
    if (child && child->toPoint() && firstValue(child, v)) {
      const double diameter = v * d / m;
      const int sd = diameter > 1e-6 ? px(diameter) : 0;
      const QRect square(centre.x() - sd / 2, centre.y() - sd / 2, sd, sd);
      if (p) {
        p->setPen(Qt::black);
        p->setBrush(curve.style.background());
        p->drawPie(square, angle, slice);
      } else if (hits(square)) {
        const double ox = c.x - centre.x(), up = centre.y() - c.y;
        const int a = angle16(ox, up);
        if (std::hypot(ox, up) <= sd / 2.0 && a >= angle && a <= angle + slice) {
          record(DChartLocation::Sector, child, square);
          c.location.setParameter(angle, slice);
          return;
        }
      }
      if (g->displayDecorations()) {
        const QString label = valueWithUnit(v, axis);
        const int mid = angle + slice / 2;
        const double rad = 6.283 - mid * 6.283 * 0.00017361111111111112;
        const QPoint anchor(px(centre.x() + (r + 5) * std::cos(rad)), px(centre.y() + (r + 5) * std::sin(rad)));
        const QRect box = labelBox(anchor, curve.style.metrics(), label, mid);
        renderHText(label, box, Qt::AlignLeft | Qt::AlignBottom, curve.style, DChartLocation::Sector, child, label);
        if (found()) return;
      }
    }
    angle += slice;
  }
}

QString DChartPainter::axis3DName(DAxis* axis) {
  if (!axis->unit().isNull())
    return QCoreApplication::translate("DChartPainter", "%1 (%2)", "%1 is the graphic title, %2 the axis unit")
        .arg(axis->title(), axis->unit());
  return axis->title();
}

void DChartPainter::drawBox3D(View3D& view, const Box3D& b) {
  QPainter* p = m_context->painter;
  if (!p) return;
  const float xs[2] = {b.xl, b.xh}, ys[2] = {b.yl, b.yh}, zs[2] = {b.zl, b.zh};
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      p->drawLine(view.project(xs[0], ys[i], zs[j]), view.project(xs[1], ys[i], zs[j]));
      p->drawLine(view.project(xs[i], ys[0], zs[j]), view.project(xs[i], ys[1], zs[j]));
      p->drawLine(view.project(xs[i], ys[j], zs[0]), view.project(xs[i], ys[j], zs[1]));
    }
}

void DChartPainter::renderAnAxis3D(View3D& view, const Box3D& b, DAxis* axis, const DChartStyle& style, Axis which) {
  QPainter* p = m_context->painter;
  const double lo = which == X ? b.xl : which == Y ? b.yl : b.zl;
  const double hi = which == X ? b.xh : which == Y ? b.yh : b.zh;
  std::vector<double> grid = stepValues(axis, DAxis::LINES, lo, hi);
  if (p) {
    p->setPen(Qt::lightGray);
    for (double v : grid) {
      if (v >= hi) break;
      if (which == X) {
        p->drawLine(view.project(v, b.yh, b.zl), view.project(v, b.yl, b.zl));
        p->drawLine(view.project(v, b.yl, b.zh), view.project(v, b.yl, b.zl));
      } else if (which == Y) {
        p->drawLine(view.project(b.xh, v, b.zl), view.project(b.xl, v, b.zl));
        p->drawLine(view.project(b.xl, v, b.zh), view.project(b.xl, v, b.zl));
      } else {
        p->drawLine(view.project(b.xh, b.yl, v), view.project(b.xl, b.yl, v));
        p->drawLine(view.project(b.xl, b.yh, v), view.project(b.xl, b.yl, v));
      }
    }
  }
  const QString name = axis3DName(axis);
  double direction = 0;
  if (axis->hasProperty(DAxis::UNITS) || !name.isEmpty()) {
    const QPoint a = view.project(b.xl, b.yl, b.zl);
    const QPoint e = which == X ? view.project(b.xh, b.yl, b.zl)
                                : which == Y ? view.project(b.xl, b.yh, b.zl) : view.project(b.xl, b.yl, b.zh);
    direction = std::atan2(double(e.y() - a.y()), double(e.x() - a.x())) * 180 * 0.31831927423205475;
    if (which != Y) direction += 180;
  }
  const QFontMetrics& m = style.metrics();
  auto label = [&](const QPoint& anchor, const QString& text, const QRect& box, DChartLocation::Location location) {
    QTransform t;
    t.translate(anchor.x(), anchor.y());
    t.rotate(direction);
    if (p) {
      p->save();
      p->setTransform(t, true);
      p->setPen(style.foreground().isValid() ? style.foreground() : QColor(Qt::black));
      p->setFont(style.font());
      p->drawText(box, Qt::AlignCenter, text);
      p->restore();
    } else {
      const QPolygon mapped = t.map(QPolygon(box));
      if (mapped.containsPoint(QPoint(m_context->x, m_context->y), Qt::OddEvenFill))
        record(location, axis, mapped.boundingRect(), text);
    }
  };
  static const DChartLocation::Location labels[3] = {DChartLocation::XAxisLabel, DChartLocation::YAxisLabel,
                                                    DChartLocation::ZAxisLabel};
  static const DChartLocation::Location names[3] = {DChartLocation::XAxisTitle, DChartLocation::YAxisTitle,
                                                   DChartLocation::ZAxisTitle};
  for (double v : stepValues(axis, DAxis::UNITS, lo, hi)) {
    if (v >= hi) break;
    const QPoint anchor = which == X ? view.project(v, b.yl, b.zh)
                                     : which == Y ? view.project(b.xl, v, b.zh) : view.project(b.xl, b.yh, v);
    const QString text = number6(v);
    const int w = m.horizontalAdvance(text);
    label(anchor, text, QRect(QPoint(-w / 2, -m.height() - 3), QPoint(-w / 2 + w, -4)), labels[which]);
    if (found()) return;
  }
  if (!name.isEmpty()) {
    QPoint a, e;
    if (which == X) {
      a = view.project(b.xl, b.yl, b.zh);
      e = view.project(b.xh, b.yl, b.zh);
    } else if (which == Y) {
      a = view.project(b.xl, b.yl, b.zh);
      e = view.project(b.xl, b.yh, b.zh);
    } else {
      a = view.project(b.xl, b.yh, b.zl);
      e = view.project(b.xl, b.yh, b.zh);
    }
    const int w = m.horizontalAdvance(name);
    label((a + e) / 2, name, QRect(QPoint(-w / 2, -2 * (m.height() + 3)), QPoint(-w / 2 + w, -m.height() - 7)),
          names[which]);
  }
}

void DChartPainter::renderXYZ(const QRect& area) {
  Context& c = *m_context;
  DGraphic* g = c.graphic;
  DAxis* ax = g->axis(QStringLiteral("x"));
  if (!ax) return error(tr("Error: missing 'x' axis"));
  DAxis* ay = g->axis(QStringLiteral("y"));
  if (!ay) return error(tr("Error: missing 'y' axis"));
  DAxis* az = g->axis(QStringLiteral("z"));
  if (!az) return error(tr("Error: missing 'z' axis"));
  const DChartStyle xs = styleOf(ax), ys = styleOf(ay), zs = styleOf(az);
  QRect rect = area;
  if (g->displayDecorations()) {
    const int b = 2 * std::max({xs.metrics().height(), ys.metrics().height(), zs.metrics().height()}) + 6;
    rect = QRect(QPoint(area.left() + b, area.top() + b), QPoint(area.right() - b, area.bottom()));
  }
  const Box3D box{low(ax), high(ax), low(ay), high(ay), low(az), high(az)};
  View3D view(g->phi(), g->theta(), box);
  if (!view.fit(rect)) return error(tr("Error: can't scale to screen\n"));
  QPainter* p = c.painter;
  if (g->displayDecorations()) {
    if (p) {
      p->setPen(Qt::lightGray);
      drawBox3D(view, box);
    }
    renderAnAxis3D(view, box, ax, xs, X);
    if (found()) return;
    renderAnAxis3D(view, box, ay, ys, Y);
    if (found()) return;
    renderAnAxis3D(view, box, az, zs, Z);
    if (found()) return;
  }
  const DChartStyle gs = styleOf(g);
  int refS = 0, refV = 0;
  if (gs.background().isValid()) {
    refS = gs.background().hsvSaturation();
    refV = gs.background().value();
  }
  const bool surface = g->graphicType() == DGraphic::SURFACE;
  DItem* previousCurve = nullptr;
  for (const DChartCurve& curve : std::as_const(c.curves)) {
    const int passes = (g->displayDecorations() && g->display3DCurveProjection() && p) ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
      const bool last = pass == passes - 1;
      view.fixed[0] = view.fixed[1] = view.fixed[2] = false;
      QColor color = curve.style.background();
      if (!last) {
        view.fixed[pass] = true;
        view.constant[pass] = pass == 0 ? box.xl : pass == 1 ? box.yl : box.zl;
        QColor light = color.lighter(175);
        if (std::abs(light.hsvSaturation() - refS) + std::abs(light.value() - refV) < 40) light = color.darker(150);
        color = light;
      }
      if (p) p->setPen(color);
      auto coords = [&](DItem* item, QPoint& out) {
        DPoint* point = item ? item->toPoint() : nullptr;
        float x, y, z;
        if (!point || !point->coord(ax, &x) || !point->coord(ay, &y) || !point->coord(az, &z)) return false;
        out = view.project(x, y, z);
        return true;
      };
      bool havePrevious = false;
      QPoint previous;
      DItem* other = previousCurve ? previousCurve->toItemContainer()->child() : nullptr;
      for (DItem* child = curve.curve->toItemContainer()->child(); child;
           child = child->next(), other = other ? other->next() : nullptr) {
        QPoint at;
        if (!coords(child, at)) continue;
        if (havePrevious) {
          if (p)
            p->drawLine(previous, at);
          else if (segmentLocating(previous.x(), previous.y(), at.x(), at.y(), child, c.location))
            return;
        }
        QPoint mesh;
        if (surface && coords(other, mesh)) {
          if (p)
            p->drawLine(mesh, at);
          else if (segmentLocating(mesh.x(), mesh.y(), at.x(), at.y(), other, c.location))
            return;
        }
        havePrevious = true;
        previous = at;
      }
    }
    previousCurve = curve.curve;
  }
}

#include "qdtview.h"

#include "qdtevent.h"
#include "qdtracerpref.h"
#include "qdtslot.h"
#include "qdtstyle.h"

#include "tcf.h"
#include "tdf.h"
#include "tdfobjects.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>

#include <algorithm>

class QDTGraphic : public TDFOwnerData {
public:
  uint64_t generation = 0;  // the mapping that placed it
  int row = -1;
  int column = -1;          // an instance's lifeline
};

namespace {

const float zoomTable[QDTZoom::count] = {0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 2.0f, 1.0f, 1.0f, 1.0f, 1.0f};

QColor colorOf(const RGBValue& v) { return QColor(v.red, v.green, v.blue); }

QString nameOf(const TDFInstance* instance) {
  return instance ? instance->text() : QCoreApplication::translate("QDTView", "World", "Name of the World Instance");
}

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

// The drawing surface inside the scroll area: paints what its exposed rectangle holds.
class QDTCanvas : public QWidget {
public:
  explicit QDTCanvas(QDTView* view) : QWidget(view), m_view(view) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(500, 500);
  }

protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    m_view->paintDiagram(painter, event->rect());
  }
  void mousePressEvent(QMouseEvent* event) override {
    const int y = event->position().toPoint().y() - m_view->headerHeight();
    const int row = y < 0 ? -1 : y / std::max(1, m_view->rowHeight());
    if (event->button() == Qt::RightButton) {
      m_view->buildPopup(row)->popup(event->globalPosition().toPoint());
      return;
    }
    m_view->select(m_view->objectAtRow(row));
  }

private:
  QDTView* m_view;
};

QDTView::QDTView(QWidget* parent) : QScrollArea(parent), m_canvas(new QDTCanvas(this)) {
  setObjectName(QStringLiteral("diagram"));
  setWidget(m_canvas);
  setWidgetResizable(false);
  setBackgroundRole(QPalette::Base);
  connect(QDTracerPref::instance(), &QDTracerPref::updated, m_canvas, qOverload<>(&QWidget::update));
  connect(QDTracerPref::instance(), &QDTracerPref::zoomValueChanged, this, [this](int type, float) {
    if (type == m_zoom) setZoomType(type, true);
  });
}

QDTView::~QDTView() {
  delete m_popup;
}

QMenu* QDTView::buildPopup(int row) {
  delete m_popup;
  m_popupSlots.clear();
  m_popup = new QMenu(this);
  m_popup->setObjectName(QStringLiteral("tracer-popupmenu"));
  QMenu* menu = m_popup;
  menu->addAction(tr("Zoom In"), this, &QDTView::zoomInRequested);
  menu->addAction(tr("Zoom Out"), this, &QDTView::zoomOutRequested);
  menu->addSeparator();
  menu->addAction(tr("Find ..."), this, &QDTView::findRequested);
  menu->addSeparator();
  menu->addAction(tr("Edit filters ..."), this, &QDTView::filterEdit);
  TDFObject* o = objectAtRow(row);
  if (!o) return menu;
  auto entry = [&](const QString& text, QDTSlot* receiver, bool enabled = true) {
    m_popupSlots.emplace_back(receiver);
    QAction* a = menu->addAction(text, receiver, &QDTSlot::slotActivated);
    a->setEnabled(enabled);
  };
  menu->addSeparator();
  entry(tr("Select Object"), new QDTSlotEnsureVisible(o, this, true));
  menu->addSeparator();
  switch (o->kind()) {
    case TDFObject::Message: {
      TDFMessage* m = o->asMessage();
      entry(QObject::tr("Filter Message"), new QDTSlotFilterMessage(m, this));
      menu->addSeparator();
      if (m->source()) entry(QObject::tr("Filter Instance"), new QDTSlotFilterInstance(m->source(), this));
      if (m->target() && m->target() != m->source())
        entry(QObject::tr("Filter Instance"), new QDTSlotFilterInstance(m->target(), this));
      if (m->returnObject()) entry(QObject::tr("Show Message Return"), new QDTSlotEnsureVisible(m->returnObject(), this, true));
      else entry(QObject::tr("Show Message Return"), new QDTSlot, false);
      break;
    }
    case TDFObject::Return: {
      TDFMessage* m = o->asReturn()->message();
      if (m) entry(QObject::tr("Show Message"), new QDTSlotEnsureVisible(m, this, true));
      else entry(QObject::tr("Show Message"), new QDTSlot, false);
      break;
    }
    case TDFObject::LoopStart: case TDFObject::LoopEnd: {
      TDFObject* other = nullptr;
      if (o->asLoopEnd()) other = o->asLoopEnd()->loopStart();
      else
        for (TDFObject* x : m_rows)
          if (x->asLoopEnd() && x->asLoopEnd()->loopStart() == o) other = x;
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

float QDTView::zoomFactor() const { return QDTZoom::factor(m_zoom); }
int QDTView::columnWidth() const { return std::max(8, int(160 * zoomFactor())); }
int QDTView::rowHeight() const { return std::max(4, int(26 * zoomFactor())); }
int QDTView::headerHeight() const { return std::max(8, int(44 * zoomFactor())); }

void QDTView::setDatabase(TDF* database, TCF* configuration) {
  m_db = database;
  m_tcf = configuration;
  resetMapping();
}

void QDTView::resetMapping() {
  ++m_generation;
  m_columns.clear();
  m_rows.clear();
  m_arrows = 0;
  m_selected = nullptr;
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

int QDTView::columnOf(const TDFInstance* instance) const {
  if (!instance) return worldColumn();
  QDTGraphic* g = graphicOf(instance);
  return g ? g->column : -1;
}

int QDTView::rowOf(const TDFObject* object) const {
  QDTGraphic* g = graphicOf(object);
  return g ? g->row : -1;
}

TDFObject* QDTView::objectAtRow(int row) const {
  return row >= 0 && row < rowCount() ? m_rows[static_cast<size_t>(row)] : nullptr;
}

int QDTView::columnForInstance(TDFInstance* instance) {
  if (!instance) return worldColumn();
  if (QDTGraphic* g = graphicOf(instance)) return g->column;
  auto* g = dynamic_cast<QDTGraphic*>(instance->ownerData());
  if (!g) {
    g = new QDTGraphic;
    instance->setOwnerData(g);
  }
  g->generation = m_generation;
  g->row = -1;
  g->column = m_nextColumn++;
  m_columns.push_back(instance);
  return g->column;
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

bool QDTView::placeObject(TDFObject* object) {
  if (!object || graphicOf(object)) return false;
  if (!insideTriggers(object)) return false;
  switch (object->kind()) {
    case TDFObject::Instance:
      // A filtered instance gets its lifeline only when a shown object reaches it.
      if (isFiltered(object)) return false;
      columnForInstance(object->asInstance());
      return true;
    case TDFObject::Message: {
      TDFMessage* m = object->asMessage();
      if (isFiltered(m)) return false;
      columnForInstance(m->source());
      columnForInstance(m->target());
      ++m_arrows;
      break;
    }
    case TDFObject::Return: {
      TDFMessage* m = object->asReturn()->message();
      if (m && !graphicOf(m)) return false;  // the return of a hidden call is hidden too
      if (m) {
        columnForInstance(m->source());
        columnForInstance(m->target());
      }
      ++m_arrows;
      break;
    }
    case TDFObject::Note: {
      if (isFiltered(object)) return false;
      // A note on a message goes with it: hidden when its message is filtered.
      TDFObject* on = object->asNote()->attached();
      if (TDFMessageCall* c = on ? on->asMessageCall() : nullptr) on = c->message();
      if (TDFReturn* r = on ? on->asReturn() : nullptr) on = r->message();
      if (on && on->kind() == TDFObject::Message && isFiltered(on)) return false;
      break;
    }
    case TDFObject::Action: case TDFObject::Synchronisation:
      if (isFiltered(object)) return false;
      break;
    case TDFObject::Glyph:
    case TDFObject::InstanceDelete: case TDFObject::LoopStart: case TDFObject::LoopEnd:
    case TDFObject::TriggerStart: case TDFObject::TriggerStop:
      break;
    default:
      return false;  // calls are drawn by their message; blocks and thread records are not drawn
  }
  auto* g = dynamic_cast<QDTGraphic*>(object->ownerData());
  if (!g) {
    g = new QDTGraphic;
    object->setOwnerData(g);
  }
  g->generation = m_generation;
  g->row = rowCount();
  m_rows.push_back(object);
  return true;
}

void QDTView::placeAll() {
  if (!m_db) return;
  for (TDFObject* o : m_db->objects()) placeObject(o);
}

void QDTView::endMapping() {
  const int w = std::max(1, m_nextColumn) * columnWidth() + columnWidth() / 2 + barsWidth();
  const int h = headerHeight() + (rowCount() + 1) * rowHeight();
  m_canvas->resize(std::max(w, 100), std::max(h, 100));
  m_canvas->update();
}

void QDTView::setZoomType(int type, bool forced) {
  if (type < 0 || type >= QDTZoom::count || (type == m_zoom && !forced)) return;
  const double fx = horizontalScrollBar()->maximum() ? double(horizontalScrollBar()->value()) / horizontalScrollBar()->maximum() : 0;
  const double fy = verticalScrollBar()->maximum() ? double(verticalScrollBar()->value()) / verticalScrollBar()->maximum() : 0;
  m_zoom = type;
  endMapping();
  horizontalScrollBar()->setValue(int(fx * horizontalScrollBar()->maximum()));
  verticalScrollBar()->setValue(int(fy * verticalScrollBar()->maximum()));
}

void QDTView::select(TDFObject* object) {
  m_selected = object;
  m_canvas->update();
}

void QDTView::makeVisible(TDFObject* object) {
  if (!object) return;
  const int W = columnWidth();
  int x = W / 2, y = 0;
  if (object->kind() == TDFObject::Instance) {
    x = columnOf(object->asInstance()) * W + W / 2;
  } else {
    const int row = rowOf(object);
    if (row < 0) return;
    y = headerHeight() + row * rowHeight();
    if (TDFMessage* m = object->asMessage()) x = columnOf(m->target()) * W + W / 2;
  }
  ensureVisible(x, y, W, rowHeight() * 3);
}

int QDTView::barsWidth() const { return m_db && (m_db->hasHeapSize() || m_db->threads().count() > 1) ? 60 : 0; }

// The thread and memory bars at the right of the lifelines: the colour of
// the thread a call or return ran in, and the heap in use after it as a
// share of the largest heap of the trace.
void QDTView::paintBars(QPainter& p, TDFObject* o, int top, int height) {
  if (!barsWidth()) return;
  const int x = std::max<int>(1, m_nextColumn) * columnWidth() + columnWidth() / 2;
  TDFMessage* m = o->asMessage();
  if (TDFReturn* r = o->asReturn()) m = r->message();
  if (m && m->thread() && m_db->threads().count() > 1) {
    static const QColor colors[] = {QColor(70, 130, 180), QColor(220, 120, 40), QColor(60, 160, 90), QColor(170, 80, 170),
                                    QColor(200, 60, 60), QColor(120, 120, 120)};
    p.fillRect(QRect(x, top + 1, 8, height - 2), colors[m->thread()->colorIndex % 6]);
  }
  if (m_db->hasHeapSize() && m_db->maximumHeapSize() && (o->asMessage() || o->asReturn())) {
    const int w = int(48.0 * double(o->heapSize()) / double(m_db->maximumHeapSize()));
    p.fillRect(QRect(x + 10, top + 3, std::max(1, w), height - 6), QColor(210, 60, 60));
  }
}

void QDTView::paintDiagram(QPainter& p, const QRect& area) {
  const QDTracerPref* pref = QDTracerPref::instance();
  p.fillRect(area, pref->background);
  const int W = columnWidth(), H = rowHeight(), top = headerHeight();
  const int rows = rowCount();
  const int bottom = top + (rows + 1) * H;
  QFont font = p.font();
  font.setPixelSize(std::max(6, int(11 * zoomFactor())));
  p.setFont(font);
  auto centre = [W](int column) { return column * W + W / 2; };
  auto styleColor = [this](int index, QColor fallback) {
    if (m_tcf)
      if (TCFStyle* s = m_tcf->defaultStyle(index)) return colorOf(s->lineColor());
    return fallback;
  };
  const QColor line = styleColor(1, Qt::darkGray);

  // Lifelines and their heads.
  for (size_t c = 0; c < m_columns.size(); ++c) {
    const int x = centre(int(c));
    if (x + W / 2 < area.left() || x - W / 2 > area.right()) continue;
    TDFInstance* instance = m_columns[c];
    const QRect head(x - W / 2 + 4, 4, W - 8, top - 10);
    p.setPen(QPen(line, 1, Qt::DashLine));
    p.drawLine(x, head.bottom(), x, bottom);
    p.setPen(instance && instance == m_selected ? Qt::red : Qt::black);
    p.setBrush(instance ? QColor(255, 250, 215) : QColor(225, 235, 250));
    p.drawRect(head);
    p.drawText(head, Qt::AlignCenter | Qt::TextWordWrap, nameOf(instance));
  }
  p.setBrush(Qt::NoBrush);

  const int first = std::max(0, (area.top() - top) / H - 1);
  const int last = std::min(rows - 1, (area.bottom() - top) / H + 1);
  for (int r = first; r <= last; ++r) {
    TDFObject* o = m_rows[static_cast<size_t>(r)];
    const int y = top + r * H + H / 2;
    const bool selected = o == m_selected;
    if (selected) p.fillRect(QRect(0, y - H / 2, m_canvas->width(), H), pref->selection);
    int from = -1, to = -1;
    bool dashed = false;
    QString label = labelOf(o);
    if (TDFMessage* m = o->asMessage()) {
      from = columnOf(m->source());
      to = columnOf(m->target());
    } else if (TDFReturn* ret = o->asReturn()) {
      TDFMessage* m = ret->message();
      from = m ? columnOf(m->target()) : worldColumn();
      to = m ? columnOf(m->source()) : worldColumn();
      dashed = true;
    }
    paintBars(p, o, y - H / 2, H);
    if (from >= 0 || to >= 0) {
      if (from < 0) from = 0;
      if (to < 0) to = 0;
      // Messages and returns take the line colour, pen and font of their configuration style.
      QDTStyle* style = m_tcf ? drawingStyle(m_tcf->defaultStyle(dashed ? TCF::MESSAGE_RETURN : TCF::MESSAGE_BODY)) : nullptr;
      const QColor pen = style && style->lineQColor() ? *style->lineQColor() : QColor(Qt::black);
      p.setPen(QPen(selected ? QColor(Qt::red) : pen, 1, style ? style->penStyle() : dashed ? Qt::DashLine : Qt::SolidLine));
      const QFont* styleFont = style ? style->fontForZoom(m_zoom) : nullptr;
      p.setFont(styleFont ? *styleFont : font);
      if (style && !styleFont) label.clear();  // too small to read at this zoom
      const int x1 = centre(from), x2 = centre(to);
      if (from == to) {  // a message to itself: a loop on the right of the lifeline
        const int d = W / 4;
        p.drawLine(x1, y - H / 4, x1 + d, y - H / 4);
        p.drawLine(x1 + d, y - H / 4, x1 + d, y + H / 4);
        p.drawLine(x1 + d, y + H / 4, x1 + 4, y + H / 4);
        p.drawLine(x1, y + H / 4, x1 + 5, y + H / 4 - 3);
        p.drawLine(x1, y + H / 4, x1 + 5, y + H / 4 + 3);
        p.drawText(QRect(x1 + d + 3, y - H / 2, W, H), Qt::AlignVCenter | Qt::AlignLeft, label);
      } else {
        p.drawLine(x1, y, x2, y);
        const int dir = x2 > x1 ? -1 : 1;
        p.drawLine(x2, y, x2 + dir * 7, y - 4);
        p.drawLine(x2, y, x2 + dir * 7, y + 4);
        p.drawText(QRect(std::min(x1, x2), y - H / 2, std::abs(x2 - x1), H / 2 + 2),
                   Qt::AlignHCenter | Qt::AlignBottom, label);
      }
      p.setFont(font);
      continue;
    }
    // Annotations: a box on the lifeline they belong to.
    TDFInstance* owner = nullptr;
    QString text = label;
    if (TDFNote* n = o->asNote()) {
      text = n->fullText();
      if (TDFObject* a = n->attached()) {
        if (a->asInstance()) owner = a->asInstance();
        else if (TDFMessage* m = a->asMessage()) owner = m->target();
      }
    } else if (TDFGlyph* g = o->asGlyph()) {
      text = g->fullText();
      if (TDFObject* a = g->attached()) owner = a->asInstance();
    } else if (TDFAction* a = o->asAction()) {
      owner = a->instance();
    } else if (TDFInstanceDelete* d = o->asInstanceDelete()) {
      owner = d->instance();
      text = QStringLiteral("X");
    } else if (TDFLoopStart* l = o->asLoopStart()) {
      owner = l->instance();
      text = QStringLiteral("loop ") + l->loopId();
    } else if (TDFLoopEnd* l = o->asLoopEnd()) {
      owner = l->instance();
      text = QStringLiteral("end loop");
    }
    const int x = centre(std::max(0, columnOf(owner)));
    const QRect box(x - W / 2 + 8, y - H / 2 + 2, W - 16, H - 4);
    p.setPen(selected ? Qt::red : Qt::black);
    p.fillRect(box, o->kind() == TDFObject::Note ? QColor(255, 255, 200) : QColor(230, 245, 230));
    p.drawRect(box);
    p.drawText(box, Qt::AlignCenter, text);
  }
}

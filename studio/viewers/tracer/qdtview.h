// The sequence diagram of a trace database: instances as lifelines side by
// side, one row per message, return, note or other event, in trace order.
// Every placed object carries its graphic (`QDTGraphic`) as owner data.
#pragma once

#include <QPixmap>
#include <QRect>
#include "toolkit/qdscrollpane.h"

#include "tdfobjects.h"

class QPainter;

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

class TDF;
class TCF;
class TDFObject;
class TDFInstance;
class QDTFilterCenter;
class QDTEvent;
class QDTSlot;
class QMenu;
class QDTTrigger;

// The eleven zoom factors: presets 0..6, user zooms 7..9, printing 10.
struct QDTZoom {
  static constexpr int count = 11;
  static constexpr int defaultType = 3;
  static float factor(int type);
  // The next larger (up) or smaller zoom among types 0..9, or `type` when there is none.
  static int next(int type, bool up);
};

// The pixel sizes of the diagram at one zoom, from which every position is
// computed, and the drawing helpers every kind of object shares.
class QDGMetrics {
public:
  // Zoom type and font zoom type (11: the same as the zoom type).
  void setZoom(int kind, int fontKind = 11);
  int zoomKind = QDTZoom::defaultType;
  int fontKind = QDTZoom::defaultType;
  float z = 1, C = 150, U = 10, R = 30;
  int D = 10;
  int unitPixels = 10, worldLeft = 145, columnPixels = 150;
  float topOffset = 75, worldTop = 15, halfUnit = 5, quarterUnit = 2.5f, halfRow = 15, quarterRow = 7.5f;
  int dashPeriod = 20;
  bool solid = false;
  int vx1 = 0, vx2 = 0, vy1 = 0, vy2 = 0;  // the visible part of the contents
  int lifelineBottom = 0;
  TCF* tcf = nullptr;
  TDF* trace = nullptr;

  // The y of a row, the left edge of a column's activation bar.
  int rowY(int row) const { return int(row * R + topOffset); }
  int barLeft(int column) const { return int(column * C + columnPixels - halfUnit); }
  bool outsideX(int a, int b) const { return b < vx1 || a > vx2; }
  bool outsideY(int a, int b) const { return b < vy1 || a > vy2; }
  bool outside(int x, int y, int w, int h) const { return outsideX(x, x + w) || outsideY(y, y + h); }
  bool outside(const QRect& r) const;
  // The box left of a lifeline (bar left; -1: the World) where time labels of its row go.
  QRect labelBox(int row, int barLeftOf) const;
  bool hasTime() const;
  bool worldShown() const;
  void verticalDashed(QPainter& p, int x, int y1, int y2) const;
  void horizontalDashed(QPainter& p, int y, int x1, int x2) const;
  // An arrow head at (x, y) of kind 0 plain, 1 open, 2 half.
  void arrowHead(QPainter& p, int x, int y, bool right, int kind) const;
  void drawWorld(QPainter& p) const;
  bool worldContains(int x, int y) const;
};

// Where an object stands in the diagram: the graphic each object carries as
// owner data, recomputed by each placement and layout.
class QDTGraphic : public TDFOwnerData {
public:
  enum Flag { Visible = 1, Filtered = 2, OutsideTrigger = 4, Selected = 8, Special = 128 };  // Special: a group, a message or a return to itself
  uint32_t generation = 0;  // the mapping that placed it
  int flags = Visible;
  int row = -1;
  int column = -1;          // an instance's lifeline
  QRect label;              // its time label (empty: none)
  // The geometry of its kind: arrows run from (x1, y1) to (x2, y2); boxes are `box`; `text` is a
  // label's rectangle, or a note's connector.
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  QRect box, text;
  int loopWidth = 0, barLeft = 0, lifelineEnd = -1;
  float angle = 0;
  int top = 0, bottom = 0;
  bool shown() const { return (flags & 7) == Visible; }
  QPoint c1() const { return text.topLeft(); }
  QPoint c2() const { return text.bottomRight(); }
  void setConnector(const QPoint& a, const QPoint& b) { text = QRect(a, b); }
};

class QDTView : public QDScrollPaneView {
  Q_OBJECT
public:
  explicit QDTView(QWidget* parent = nullptr);
  ~QDTView() override;

  // The database drawn (null: none); placement starts again.
  void setDatabase(TDF* database, TCF* configuration);
  TDF* database() const { return m_db; }
  TCF* configuration() const { return m_tcf; }
  // The filters and the start and stop triggers consulted by every placement (null: none).
  void setFilters(const QDTFilterCenter* filters, QDTTrigger* start, QDTTrigger* stop);
  // Forgets every placement (the database keeps its objects) and resets the triggers.
  void resetMapping();
  // Places one object after those already placed (through the trigger window); answers whether it
  // took a row or a lifeline.
  bool placeObject(TDFObject* object);
  // Places every object of the database not placed yet.
  void placeAll();
  // Resizes the contents to what is placed and repaints.
  void endMapping();

  // Draws at another zoom type; `forced` draws again at the same one (its factor changed).
  void setZoomType(int type, bool forced = false);
  int zoomType() const { return m_zoom; }
  float zoomFactor() const;
  const QDGMetrics& metrics() const { return m_metrics; }
  int columnWidth() const { return int(m_metrics.C); }
  int rowHeight() const { return int(m_metrics.R); }
  // The y of the first row.
  int headerHeight() const { return int(m_metrics.topOffset); }
  QSize contentsSize() const;
  // The visible part of the contents.
  QRect visibleArea() const;
  void setContentsPos(int x, int y);

  // What the diagram shows.
  int columnCount() const { return m_nextColumn; }
  int rowCount() const { return static_cast<int>(m_rows.size()); }
  int arrowCount() const { return m_arrows; }        // messages and returns shown
  int columnOf(const TDFInstance* instance) const;   // -1: not placed
  int rowOf(const TDFObject* object) const;          // -1: not placed
  // The first object placed at a row.
  TDFObject* objectAtRow(int row) const;
  const std::vector<TDFInstance*>& lifelines() const { return m_columns; }
  // The graphic of a placed object (null: not placed by the current mapping).
  QDTGraphic* graphicOf(const TDFObject* object) const;
  // The shown object under a point of the contents (null: none).
  TDFObject* objectAt(int x, int y);
  // The tooltip text (multi-line) or status text (one line) of an object.
  QString description(TDFObject* object, bool multiLine) const;

  // Selection of one object (highlighted) and scrolling to it.
  void select(TDFObject* object);
  TDFObject* selected() const { return m_selected; }
  void makeVisible(TDFObject* object);

  // The text an object shows: its own, else its message's, else the message model's name.
  static QString labelOf(const TDFObject* object);

  // Draws the part `area` of the contents on `painter` at the current zoom.
  void paintDiagram(QPainter& painter, const QRect& area);

  // Builds the popup menu "tracer-popupmenu" for the object of a row (-1: none); the view keeps it
  // with its receivers until the next one.
  QMenu* buildPopup(int row);
  // The same for an object (null: none).
  QMenu* buildPopupFor(TDFObject* object);
  QMenu* popup() const { return m_popup; }

  // The width of the thread and memory bars (0: the trace has neither several threads nor heap sizes).
  int barsWidth() const;

  // Collapsed groups of the instance tree: a static instance carries the collapsed mark, and a
  // group instance (owned by the caller) stands for a collapsed static instance; the objects of
  // the instances inside are drawn on the group's lifeline.
  void setCollapsedMark(const TDFStaticInstance* model, bool mark);
  bool collapsedMark(const TDFStaticInstance* model) const { return model && m_marks.count(model); }
  void setGroup(const TDFStaticInstance* model, TDFInstance* group);
  // Forgets every mark and group (and the placement that used them).
  void clearCollapse() {
    m_marks.clear();
    m_groups.clear();
    resetMapping();
  }
  TDFInstance* groupOf(const TDFStaticInstance* model) const;
  // The instance whose lifeline shows an instance: itself, or the group of its outermost collapsed
  // static instance.
  TDFInstance* representative(TDFInstance* instance) const;

  // The overview of the whole diagram, scaled into `pane` (the navigator of the corner button).
  void paintOverview(QPainter& painter, const QRect& pane);

  // The page indicator's text for a point of the contents ("?" for none; empty without a page size).
  QString pageIndicatorText(const QPoint* at) const;

signals:
  void zoomInRequested();
  void zoomOutRequested();
  void findRequested();
  // "Find next Message": search from the selected message for that label, the dialog open.
  void findNextMessage(const QString& label);
  void filterEdit();
  // A filter made from the popup; the window takes it over.
  void filterAdded(QDTEvent* event);
  // The mouse moved over the contents (contents coordinates).
  void contentsMouseMoved(const QPoint& at);
  // What the status bar shows for the object under the mouse (empty: nothing).
  void statusText(const QString& text);

public:
  // The mouse mode (0 normal, 1 Shift, 3 dragging, 4 Control, 5 auto-scrolling) and the
  // auto-scroll speed in pixels per tick.
  int mouseMode() const;
  QPoint autoScrollSpeed() const;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  QDScrollPane* newScrollPane(QDScrollPane::Mode mode, QWidget* parent, const char* name) override;

private:
  friend class QDTCanvas;
  void paintBars(QPainter& painter, TDFObject* object, int top, int height);
  QDTGraphic* ensureGraphic(TDFObject* object);
  bool isShown(const TDFObject* object) const;
  int worldColumn() const { return m_world ? 0 : -1; }
  // Whether an object lies inside the trigger window (advances the window's state).
  bool insideTriggers(TDFObject* object);
  bool isFiltered(TDFObject* object) const;
  // Placement of one object inside the trigger window (the force flags as the window passes them).
  void place(TDFObject* object, bool force1, bool force2, bool force3);
  void unfilter(TDFInstance* instance);
  void updateVisibility(TDFObject* object);
  int takeRow(TDFObject* object);
  // A glyph on the row of its message or return.
  void placeOnRow(TDFObject* object, int row);
  void placeInstance(TDFInstance* instance, bool force1, bool force2, bool force3);
  void layout(TDFObject* object);
  void layoutAll();
  void layoutTimeLabel(QDTGraphic* g, const QRect& box, int align, TDFObject* object = nullptr);
  void draw(QPainter& p, TDFObject* object);
  void drawInstance(QPainter& p, TDFInstance* instance, QDTGraphic* g);
  void drawMessage(QPainter& p, TDFMessage* message, QDTGraphic* g);
  void drawCall(QPainter& p, TDFMessageCall* call, QDTGraphic* g);
  void drawReturn(QPainter& p, TDFReturn* ret, QDTGraphic* g);
  void drawTimeLabel(QPainter& p, TDFObject* object, QDTGraphic* g);
  bool contains(TDFObject* object, int x, int y);
  int barLeftOf(const TDFInstance* instance) const;
  QPixmap glyphIcon(TDFGlyph* glyph) const;

  TDF* m_db = nullptr;
  TCF* m_tcf = nullptr;
  QWidget* m_canvas;
  QDGMetrics m_metrics;
  std::vector<TDFInstance*> m_columns;  // the first instance of each column (null: the world)
  std::vector<TDFObject*> m_rows;       // the first object of each row
  std::vector<TDFInstance*> m_instances;  // instances with a lifeline, in placement order
  std::vector<TDFObject*> m_placed;     // other objects with a row, in placement order
  std::vector<TDFMessage*> m_spans;     // messages with a call: they span from the call's row
  int m_nextColumn = 0;
  int m_arrows = 0;
  int m_zoom = QDTZoom::defaultType;
  bool m_world = false;
  uint32_t m_generation = 1;            // placements of an older mapping are stale
  TDFObject* m_selected = nullptr;
  const QDTFilterCenter* m_filters = nullptr;
  QDTTrigger* m_start = nullptr;
  QDTTrigger* m_stop = nullptr;
  enum { Waiting, Acquiring, Stopped } m_window = Acquiring;
  QMenu* m_popup = nullptr;
  std::vector<std::unique_ptr<QDTSlot>> m_popupSlots;
  TDFObject* m_current = nullptr;       // under the mouse
  bool m_overview = false;
  TDFObject* m_layingOut = nullptr;     // the object whose graphic `layout` computes              // laying out for the overview: lifelines are single bars
  std::unordered_set<const TDFStaticInstance*> m_marks;
  std::vector<std::pair<const TDFStaticInstance*, TDFInstance*>> m_groups;
  bool isGroup(const TDFInstance* instance) const;
  const TDFStaticInstance* groupModel(const TDFInstance* instance) const;
};

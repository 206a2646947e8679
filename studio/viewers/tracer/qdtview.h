// The sequence diagram of a trace database: instances as lifelines side by
// side, one row per message, return, note or other event, in trace order.
// Every placed object carries its graphic (`QDTGraphic`) as owner data.
#pragma once

#include <QScrollArea>

class QPainter;
class QRect;

#include <cstdint>
#include <memory>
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

// Where an object stands in the diagram.
class QDTGraphic;

// The eleven zoom factors: presets 0..6, user zooms 7..9, printing 10.
struct QDTZoom {
  static constexpr int count = 11;
  static constexpr int defaultType = 3;
  static float factor(int type);
  // The next larger (up) or smaller zoom among types 0..9, or `type` when there is none.
  static int next(int type, bool up);
};

class QDTView : public QScrollArea {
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
  // Places one object after those already placed; answers whether it is shown.
  bool placeObject(TDFObject* object);
  // Places every object of the database not placed yet.
  void placeAll();
  // Resizes the canvas to what is placed and repaints.
  void endMapping();

  // Draws at another zoom type; `forced` draws again at the same one (its factor changed).
  void setZoomType(int type, bool forced = false);
  int zoomType() const { return m_zoom; }
  float zoomFactor() const;
  int columnWidth() const;
  int rowHeight() const;
  int headerHeight() const;

  // What the diagram shows.
  int columnCount() const { return m_nextColumn; }
  int rowCount() const { return static_cast<int>(m_rows.size()); }
  int arrowCount() const { return m_arrows; }        // messages and returns drawn
  int columnOf(const TDFInstance* instance) const;   // -1: not placed
  int rowOf(const TDFObject* object) const;          // -1: not placed
  TDFObject* objectAtRow(int row) const;
  const std::vector<TDFInstance*>& lifelines() const { return m_columns; }

  // Selection of one object (its row or column is highlighted) and scrolling to it.
  void select(TDFObject* object);
  TDFObject* selected() const { return m_selected; }
  void makeVisible(TDFObject* object);

  // The text an object shows: its own, else its message's, else the message model's name.
  static QString labelOf(const TDFObject* object);

  // Draws the rows [firstRow, lastRow] and every lifeline on `painter` at the current zoom.
  void paintDiagram(QPainter& painter, const QRect& area);

  // Builds the popup menu "tracer-popupmenu" for the object of a row (-1: none); the view keeps it
  // with its receivers until the next one.
  QMenu* buildPopup(int row);
  QMenu* popup() const { return m_popup; }

  // The width of the thread and memory bars (0: the trace has neither several threads nor heap sizes).
  int barsWidth() const;

signals:
  void zoomInRequested();
  void zoomOutRequested();
  void findRequested();
  void filterEdit();
  // A filter made from the popup; the window takes it over.
  void filterAdded(QDTEvent* event);

private:
  friend class QDTCanvas;
  void paintBars(QPainter& painter, TDFObject* object, int top, int height);
  QDTGraphic* graphicOf(const TDFObject* object) const;
  int columnForInstance(TDFInstance* instance);
  int worldColumn() const { return m_world ? 0 : -1; }
  // Whether an object lies inside the trigger window (advances the window's state).
  bool insideTriggers(TDFObject* object);
  bool isFiltered(TDFObject* object) const;

  TDF* m_db = nullptr;
  TCF* m_tcf = nullptr;
  QWidget* m_canvas;
  std::vector<TDFInstance*> m_columns;  // the instance of each column (null: the world)
  std::vector<TDFObject*> m_rows;       // the object of each row
  int m_nextColumn = 0;
  int m_arrows = 0;
  int m_zoom = QDTZoom::defaultType;
  bool m_world = false;
  uint64_t m_generation = 1;            // placements of an older mapping are stale
  TDFObject* m_selected = nullptr;
  const QDTFilterCenter* m_filters = nullptr;
  QDTTrigger* m_start = nullptr;
  QDTTrigger* m_stop = nullptr;
  enum { Waiting, Acquiring, Stopped } m_window = Acquiring;
  QMenu* m_popup = nullptr;
  std::vector<std::unique_ptr<QDTSlot>> m_popupSlots;
};

// The chart view of the curve viewer: a scroll view that owns the chart built
// by its window and paints it through an off-screen pixmap of the visible
// part; 3D charts turn with the mouse (and keep turning after a release with
// Control); a popup switches the legend, the 3D projection and preset angles.
// Its navigator pane shows the whole chart in miniature.
#pragma once

#include "repdoc/dchartpainter.h"
#include "toolkit/qdscrollpane.h"

#include <QTimer>

class QMenu;
class QDKVXGraphic;

// The navigator pane: the chart in miniature with the visible part outlined.
class QDKVXPane : public QDScrollPane {
  Q_OBJECT
public:
  QDKVXPane(QDKVXGraphic* view, Mode mode, QWidget* parent, const char* name = nullptr);

protected:
  void paintEvent(QPaintEvent* event) override;
  void paintPane(QPainter& painter, bool erase) override;

private:
  QDKVXGraphic* m_view;
};

class QDKVXGraphic : public QDScrollPaneView {
  Q_OBJECT
public:
  // The entries of the popup menu.
  enum PopupId { DisplayLegend = 0, DisplayProjection = 1, DefaultView = 3, ViewXY = 4, ViewYZ = 5, ViewXZ = 6,
                 StopMotion = 8 };
  // Radians the view turns per pixel of mouse movement.
  static constexpr float TurnPerPixel = 0.0078539f;

  explicit QDKVXGraphic(QWidget* parent = nullptr, const char* name = nullptr);
  ~QDKVXGraphic() override;

  // Takes the chart over (null empties the view) and shows it.
  void setChart(DGraphic* chart);
  DGraphic* chart() const { return m_chart; }
  // Hands the chart back to the caller without freeing it.
  DGraphic* takeChart();
  // Repaints the visible part of the contents.
  void repaintChart();
  void setView(float phi, float theta);
  float phi() const { return m_phi; }
  float theta() const { return m_theta; }
  bool legend() const { return m_legend; }
  bool projection() const { return m_projection; }
  bool isMoving() const { return m_motionTimer.isActive(); }
  QTimer& motionTimer() { return m_motionTimer; }
  // The contents' size (the chart is drawn into it).
  QSize contentsSize() const;
  // A chart of the XYZ or SURFACE kind.
  static bool is3D(const DGraphic* chart);
  // Draws the part `rect` of the contents with the view's background and chart.
  void drawContents(QPainter& painter, const QRect& rect);

  // The popup of the chart, its entries' ids in their data; owned by the caller.
  QMenu* createPopup(QWidget* parent);
  // Performs a popup entry.
  void popupActivated(int id);

  QSize sizeHint() const override { return QSize(800, 600); }

public slots:
  void motion();

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  QDScrollPane* newScrollPane(QDScrollPane::Mode mode, QWidget* parent, const char* name) override;

private:
  void turn(int dx, int dy);

  QWidget* m_canvas;
  DGraphic* m_chart = nullptr;
  DChartPainter m_painter;
  QTimer m_motionTimer;
  float m_phi = 0.3f;
  float m_theta = 0.3f;
  bool m_legend = true;
  bool m_projection = true;
  bool m_dragging = false;
  int m_lastX = 0, m_lastY = 0;
  int m_dx = 0, m_dy = 0;
};

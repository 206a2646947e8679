// A frame showing a logical area scaled down with a movable pane standing
// for the visible part, and a scroll area whose corner button pops up such a
// navigator over the whole contents.
#pragma once

#include <QFrame>
#include <QPoint>
#include <QScrollArea>

class QPushButton;

class QDScrollPane : public QFrame {
  Q_OBJECT
public:
  // The pane's position and size and the area's size, in logical units.
  struct Metrics {
    int x = 0, y = 0;
    int pwidth = 10, pheight = 10;
    int width = 100, height = 100;
    float factor = 1.0f;
  };
  enum Mode { Normal = 0, Navigator = 1 };

  explicit QDScrollPane(Mode mode = Normal, QWidget* parent = nullptr, const char* name = nullptr);
  const Metrics& metrics() const { return m_metrics; }
  int paneX() const { return m_metrics.x; }
  int paneY() const { return m_metrics.y; }
  int paneWidth() const { return m_metrics.pwidth; }
  int paneHeight() const { return m_metrics.pheight; }
  int logicalWidth() const { return m_metrics.width; }
  int logicalHeight() const { return m_metrics.height; }
  float factor() const { return m_metrics.factor; }
  int paneOldX() const { return m_oldX; }
  int paneOldY() const { return m_oldY; }
  int logicalToPixelX(int lx) const;
  int logicalToPixelY(int ly) const;
  int pixelToLogicalX(int px) const;
  int pixelToLogicalY(int py) const;

public slots:
  void setLogicalRect(int width, int height);
  void setPaneRect(int pwidth, int pheight);
  // Moves the pane (kept inside the area); emits paneMoved when it moved.
  void movePane(int x, int y);
  void setMetrics(const Metrics& metrics);

signals:
  void paneMoved(int x, int y);
  void paneReleased();

protected:
  virtual void paintPane(QPainter& painter, bool erase);
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  Mode m_mode;
  Metrics m_metrics;
  int m_oldX = 0, m_oldY = 0;
  bool m_firstMove = true;
  int m_dx = 0, m_dy = 0;
  QPoint m_savedCursor;
};

class QDScrollPaneView : public QScrollArea {
  Q_OBJECT
public:
  explicit QDScrollPaneView(QWidget* parent = nullptr, const char* name = nullptr);
  int minWidth() const { return m_minWidth; }
  int minHeight() const { return m_minHeight; }
  int maxWidth() const { return m_maxWidth; }
  int maxHeight() const { return m_maxHeight; }
  void setMinWidth(int w) { m_minWidth = w; }
  void setMinHeight(int h) { m_minHeight = h; }
  void setMaxWidth(int w) { m_maxWidth = w; }
  void setMaxHeight(int h) { m_maxHeight = h; }
  void setMinMax(int minWidth, int minHeight, int maxWidth, int maxHeight);
  QPushButton* cornerButton() const { return m_corner; }
  QDScrollPane* navigator() const { return m_pane; }
  // The navigator's size for contents of that size (limits applied).
  QSize navigatorSize(int contentsWidth, int contentsHeight, float* scale = nullptr) const;

public slots:
  void spawnScrollPane();
  void computeCornerVisibility();

protected:
  virtual QDScrollPane* newScrollPane(QDScrollPane::Mode mode, QWidget* parent, const char* name);
  void resizeEvent(QResizeEvent* event) override;

private slots:
  void scrollPaneReleased();

private:
  QPushButton* m_corner;
  QDScrollPane* m_pane = nullptr;
  int m_minWidth = 20, m_maxWidth = 200, m_minHeight = 20, m_maxHeight = 200;
};

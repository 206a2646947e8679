// The chart painter: draws a chart item (XY, histograms, bar graph, sectors,
// radial and 3D charts) on a painter, and tells which element of the same
// chart lies under a pixel, through one layout pass for both.
#pragma once

#include "ditem.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QRect>
#include <QString>

class QPainter;

// The resolved look of one chart element.
class DChartStyle {
public:
  DChartStyle() : m_metrics(m_font) {}
  DChartStyle(const QFont& font, const QColor& fore, const QColor& back)
      : m_font(font), m_fore(fore), m_back(back), m_metrics(font) {}
  const QFont& font() const { return m_font; }
  void setFont(const QFont& font) {
    m_font = font;
    m_metrics = QFontMetrics(font);
  }
  const QColor& foreground() const { return m_fore; }
  void setForeground(const QColor& color) { m_fore = color; }
  const QColor& background() const { return m_back; }
  void setBackground(const QColor& color) { m_back = color; }
  const QFontMetrics& metrics() const { return m_metrics; }

private:
  QFont m_font;
  QColor m_fore;
  QColor m_back;
  QFontMetrics m_metrics;
};

// A curve and its resolved style (its colour is the style's background).
struct DChartCurve {
  DItem* curve;
  DChartStyle style;
};

// What a hit test found.
class DChartLocation {
public:
  enum Location {
    Unknown = 0, Chart = 1, TitleBand = 3, TitleText = 4, LegendArea = 5, LegendBox = 6, LegendLabel = 7,
    XAxisTitle = 8, AxisUnit = 9, XAxisBand = 10, XAxisLabel = 11, YAxisTitle = 12, YAxisUnit = 13,
    YAxisBand = 14, YAxisLabel = 15, ZAxisTitle = 16, ZAxisLabel = 17, BarGraphName = 18, Bar = 19,
    Segment = 20, PointMarker = 21, ValueLabel = 22, Sector = 23, PlotArea = 24
  };
  explicit DChartLocation(Location location = Unknown, DItem* item = nullptr) : m_location(location), m_item(item) {}
  DChartLocation(Location location, DItem* item, const QRect& rect, const QString& text,
                 const QString& fullText = QString())
      : m_location(location), m_item(item), m_text(text), m_fullText(fullText.isNull() ? text : fullText),
        m_rect(rect) {}
  bool isKnown() const { return m_location != Unknown; }
  Location location() const { return m_location; }
  DItem* item() const { return m_item; }
  QString text() const { return m_text; }
  QString fullText() const { return m_fullText; }
  QRect rect() const { return m_rect; }
  int angleStart() const { return m_angleStart; }
  int angleLength() const { return m_angleLength; }
  void setLocation(Location location) { m_location = location; }
  void setParameter(DItem* item) { m_item = item; }
  void setParameter(const QRect& rect) { m_rect = rect; }
  void setParameter(int start, int length) {
    m_angleStart = start;
    m_angleLength = length;
  }
  void setParameter(const QString& text, const QString& fullText) {
    m_text = text;
    m_fullText = fullText.isNull() ? text : fullText;
  }
  // The label is shown shortened: its full text is worth a tooltip.
  bool displayTruncatedText() const { return !m_fullText.isNull() && m_fullText != m_text; }

private:
  Location m_location;
  DItem* m_item;
  QString m_text;
  QString m_fullText;
  QRect m_rect;
  int m_angleStart = -1;
  int m_angleLength = -1;
};

class DChartPainter {
public:
  enum Axis { X = 0, Y = 1, Z = 2 };
  // Most grid lines, ticks or labels drawn along one axis: a step that would
  // give more draws none.
  static constexpr int MaxSteps = 2000;

  DChartPainter() = default;
  int margin() const { return m_margin; }
  void setMargin(int margin) { m_margin = margin; }

  // Draws the chart into `rect` (painter coordinates, top-left at the origin).
  void draw(QPainter* painter, const QRect& rect, DGraphic* graphic);
  // The element of the chart drawn into `rect` under (x, y).
  DChartLocation locate(int x, int y, const QRect& rect, DGraphic* graphic);

  // The last error text drawn or met by a hit test (for tests and tools).
  QString lastError() const { return m_lastError; }

protected:
  struct Context;
  struct View3D;
  struct Box3D {
    float xl, xh, yl, yh, zl, zh;
  };

  DChartStyle styleOf(DItem* item) const;
  void error(const QString& message);
  static QString trTruncation(const QString& text);
  static QString truncateText(const QString& text, const QFontMetrics& metrics, int width);
  void truncateAxisText(DAxis* axis, const DChartStyle& style, int length, int band, QRect& titleRect,
                        QRect& unitRect, QRect& bothRect, QString& title, QString& unit) const;
  static QString valueWithUnit(float value, DAxis* axis);
  void onXAxis(const QRect& rect, const QFontMetrics& metrics, DAxis* axis, int property);
  int onYAxis(bool measureOnly, const QRect& rect, const QFontMetrics& metrics, DAxis* axis, int property, int dx,
              int dy);
  void renderHText(const QString& text, const QRect& rect, int flags, const DChartStyle& style,
                   DChartLocation::Location location, DItem* item, const QString& fullText);
  int renderGraphicTitle(const DChartStyle& style);
  int renderLegend(int titleHeight);
  bool segmentLocating(int x1, int y1, int x2, int y2, DItem* point, DChartLocation& location) const;
  void render();
  void renderXY(const QRect& area);
  void renderHistogram(const QRect& area, bool in3D, bool bySeries);
  void renderBargraph(const QRect& area);
  void renderSector(const QRect& area, bool in3D);
  void renderHistor(const QRect& area);
  void renderXYZ(const QRect& area);
  void renderAnAxis3D(View3D& view, const Box3D& box, DAxis* axis, const DChartStyle& style, Axis which);
  void drawBox3D(View3D& view, const Box3D& box);
  static QString axis3DName(DAxis* axis);

private:
  bool painting() const;
  bool found() const;
  bool hits(const QRect& rect) const;
  void record(DChartLocation::Location location, DItem* item, const QRect& rect, const QString& text = QString(),
              const QString& fullText = QString());
  // Draws the axis title and unit turned along the left edge, or hit-tests them.
  void verticalAxisTitle(DAxis* axis, const DChartStyle& style, int left, int origin, int topY, int bottomY,
                         DChartLocation::Location titleLocation, DChartLocation::Location unitLocation);

  int m_margin = 10;
  DChartStyle m_default;
  Context* m_context = nullptr;
  QString m_lastError;
};

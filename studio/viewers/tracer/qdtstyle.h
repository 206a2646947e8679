// The drawing style of diagram elements: a configuration style with the font
// to draw with at each zoom type (cached), display colours and the pen style.
#pragma once

#include <QColor>
#include <QFont>

#include <memory>
#include <optional>

#include "tcf.h"

class QDTStyle : public TCFStyle {
public:
  QDTStyle(const QString& name, int id);

  // The font at a zoom type; none when the text would be under 4 points (no text is drawn).
  const QFont* fontForZoom(int zoomType);
  // Display colours; none until the matching setter ran.
  const std::optional<QColor>& textQColor() const { return m_text; }
  const std::optional<QColor>& backgroundQColor() const { return m_back; }
  const std::optional<QColor>& lineQColor() const { return m_line; }
  Qt::PenStyle penStyle() const { return m_pen; }

  void setTextColor(const RGBValue& color) override;
  void setBackgroundColor(const RGBValue& color) override;
  void setLineColor(const RGBValue& color) override;
  void setLineStyle(int style) override;
  void setFont(const QString& family) override;
  void setFontSize(int size) override;
  void setTextStyle(int bits) override;
  void addTextStyle(int bit) override;
  // Family, point size, bold (weight above normal), italic and underline of a font.
  void setFromQFont(const QFont& font);

  // The creator handed to the configuration loader.
  static TCFStyle* create(const QString& name, int id) { return new QDTStyle(name, id); }

private:
  void rebuildFont();

  std::optional<QFont> m_font;
  int m_fontZoom;
  std::optional<QColor> m_text, m_back, m_line;
  Qt::PenStyle m_pen = Qt::SolidLine;
};

// The style of a configuration as a drawing style (null when it is not one).
inline QDTStyle* drawingStyle(TCFStyle* style) { return dynamic_cast<QDTStyle*>(style); }

#include "qdtstyle.h"

#include "qdtview.h"

QDTStyle::QDTStyle(const QString& name, int id) : TCFStyle(name, id), m_fontZoom(QDTZoom::defaultType) {}

const QFont* QDTStyle::fontForZoom(int zoomType) {
  if (m_font && m_fontZoom == zoomType) return &*m_font;
  m_font.reset();
  m_fontZoom = zoomType;
  const int size = static_cast<int>(QDTZoom::factor(zoomType) * fontSize());
  if (size <= 3) return nullptr;
  QFont f(font().isEmpty() ? QStringLiteral("Microsoft Sans Serif") : font(), size);
  f.setItalic(isItalic());
  if (isBold()) f.setWeight(QFont::Bold);
  f.setUnderline(isUnderline());
  m_font = f;
  return &*m_font;
}

void QDTStyle::rebuildFont() {
  if (!m_font) return;
  m_font.reset();
  fontForZoom(m_fontZoom);
}

void QDTStyle::setTextColor(const RGBValue& c) {
  TCFStyle::setTextColor(c);
  m_text = QColor(c.red, c.green, c.blue);
}

void QDTStyle::setBackgroundColor(const RGBValue& c) {
  TCFStyle::setBackgroundColor(c);
  m_back = QColor(c.red, c.green, c.blue);
}

void QDTStyle::setLineColor(const RGBValue& c) {
  TCFStyle::setLineColor(c);
  m_line = QColor(c.red, c.green, c.blue);
}

void QDTStyle::setLineStyle(int style) {
  TCFStyle::setLineStyle(style);
  switch (style) {
    case DOT_LINE: m_pen = Qt::DotLine; break;
    case DASH_LINE: m_pen = Qt::DashLine; break;
    case DASH_DOT_LINE: m_pen = Qt::DashDotLine; break;
    case DASH_DOT_DOT_LINE: m_pen = Qt::DashDotDotLine; break;
    default: m_pen = Qt::SolidLine;
  }
}

void QDTStyle::setFont(const QString& family) {
  TCFStyle::setFont(family);
  rebuildFont();
}

void QDTStyle::setFontSize(int size) {
  TCFStyle::setFontSize(size);
  rebuildFont();
}

void QDTStyle::setTextStyle(int bits) {
  TCFStyle::setTextStyle(bits);
  rebuildFont();
}

void QDTStyle::addTextStyle(int bit) {
  TCFStyle::addTextStyle(bit);
  rebuildFont();
}

void QDTStyle::setFromQFont(const QFont& f) {
  setFont(f.family());
  setFontSize(f.pointSize());
  setTextStyle(NORMAL);
  if (f.weight() > QFont::Normal) addTextStyle(BOLD);
  if (f.italic()) addTextStyle(ITALIC);
  if (f.underline()) addTextStyle(UNDERLINE);
}

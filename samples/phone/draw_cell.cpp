// draw_cell <file.png>: draws the handset picture cell.png of the phone: a
// body with its display window and keys painted over the key areas that
// PhoneUI tests clicks against. Run once when the picture must change.
#include "samples/phone/phoneui.h"

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: draw_cell <file.png>\n");
    return 1;
  }
  QImage image(195, 357, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);

  // The body and the earpiece.
  QLinearGradient body(0, 0, 195, 0);
  body.setColorAt(0, QColor(52, 60, 72));
  body.setColorAt(0.5, QColor(86, 96, 112));
  body.setColorAt(1, QColor(52, 60, 72));
  p.setPen(QPen(QColor(30, 34, 40), 2));
  p.setBrush(body);
  p.drawRoundedRect(QRectF(12, 8, 171, 343), 34, 34);
  p.setBrush(QColor(24, 26, 30));
  p.drawRoundedRect(QRectF(77, 30, 40, 7), 3, 3);
  p.setPen(QColor(210, 214, 220));
  p.setFont(QFont(QStringLiteral("Sans"), 7, QFont::Bold));
  p.drawText(QRectF(12, 44, 171, 14), Qt::AlignCenter, QStringLiteral("KOLVANE"));

  // The display window around the two lines (40..150, 90..129).
  p.setPen(QPen(QColor(20, 22, 26), 2));
  p.setBrush(QColor(38, 42, 48));
  p.drawRoundedRect(QRectF(32, 80, 127, 60), 6, 6);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(154, 178, 138));
  p.drawRect(QRectF(40, 88, 111, 44));

  // The keys, over their areas.
  const struct {
    PhoneUI::Button button;
    const char* label;
  } keys[] = {{PhoneUI::Up, "\xe2\x96\xb2"}, {PhoneUI::Down, "\xe2\x96\xbc"}, {PhoneUI::Ok, "OK"},
              {PhoneUI::Clear, "C"},        {PhoneUI::Key1, "1"},          {PhoneUI::Key2, "2"},
              {PhoneUI::Key3, "3"},         {PhoneUI::Key4, "4"},          {PhoneUI::Key5, "5"},
              {PhoneUI::Key6, "6"},         {PhoneUI::Key7, "7"},          {PhoneUI::Key8, "8"},
              {PhoneUI::Key9, "9"},         {PhoneUI::Key0, "0"}};
  p.setFont(QFont(QStringLiteral("Sans"), 8, QFont::Bold));
  for (const auto& k : keys) {
    QRectF area(PhoneUI::centreOf(k.button) - QPointF(16, 8), QSizeF(33, 17));
    bool function = k.button <= PhoneUI::Down;
    p.setPen(QPen(QColor(24, 26, 30), 1));
    p.setBrush(function ? QColor(176, 196, 222) : QColor(228, 230, 234));
    p.drawRoundedRect(area, 7, 7);
    p.setPen(QColor(20, 22, 26));
    p.drawText(area, Qt::AlignCenter, QString::fromUtf8(k.label));
  }
  p.end();
  return image.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}

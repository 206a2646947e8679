// Draws the receiver's two installation images (background and logo) into a directory.
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: klvpd_images DIR\n", stderr);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString dir = QString::fromLocal8Bit(argv[1]);

  QImage skin(400, 320, QImage::Format_RGB32);
  {
    QPainter g(&skin);
    QLinearGradient shade(0, 0, 0, 320);
    shade.setColorAt(0, QColor(236, 240, 246));
    shade.setColorAt(1, QColor(200, 210, 224));
    g.fillRect(skin.rect(), shade);
    g.setPen(QColor(120, 135, 160));
    g.drawRect(skin.rect().adjusted(0, 0, -1, -1));
    g.drawRect(QRect(30, 32, 340, 170));
    g.drawLine(30, 207, 370, 207);
  }
  QImage logo(124, 52, QImage::Format_RGB32);
  {
    QPainter g(&logo);
    g.fillRect(logo.rect(), QColor(30, 70, 130));
    g.setPen(Qt::white);
    QFont font = g.font();
    font.setPixelSize(20);
    font.setBold(true);
    g.setFont(font);
    g.drawText(logo.rect(), Qt::AlignCenter, "Kolvane");
  }
  const bool ok = skin.save(dir + "/klvpd_skin_1.png") && logo.save(dir + "/klvpd_kolvane_logo.png");
  return ok ? 0 : 1;
}

// The chart painter, judged on rendered pictures: sector areas, bar heights
// and gauge widths measured in pixels, every error text, hit tests, and
// bounded work for hostile axis steps.
#include "repdoc/dchartpainter.h"
#include "test_util.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

class Chart : public SharedTables {};

// Draws the first chart of a section's markup into a picture.
static QImage render(const QByteArray& items, int w, int h, QString* error = nullptr) {
  Read read(inSection(items.constData()));
  EXPECT_TRUE(read.ok) << read.report.toStdString();
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  if (!read.ok) return image;
  DGraphic* graphic = read.documents->child()->toItemContainer()->child()->toGraphic();
  DChartPainter painter;
  QPainter p(&image);
  p.setBackground(Qt::white);
  painter.draw(&p, QRect(0, 0, w, h), graphic);
  if (error) *error = painter.lastError();
  return image;
}

static int countColor(const QImage& image, QRgb color) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF)) ++n;
  return n;
}

static const char* kColors =
    "<REPDOC><COLORS><COLOR ID=\"1\" R=\"255\"/><COLOR ID=\"2\" G=\"255\"/><COLOR ID=\"3\" B=\"255\"/></COLORS>"
    "<STYLES><STYLE NAME=\"r\" BACKCOLOR=\"1\"/><STYLE NAME=\"g\" BACKCOLOR=\"2\"/><STYLE NAME=\"b\" BACKCOLOR=\"3\"/>"
    "</STYLES></REPDOC>";

TEST_F(Chart, SectorAreasFollowTheValues) {
  Read styles(kColors);
  ASSERT_TRUE(styles.ok);
  const QImage image = render("<GRAPHIC TYPE=\"SECTORS\" DISPLAY=\"GRAPH\"><AXIS NAME=\"v\"/>"
                              "<CURVE NAME=\"a\" STYLE=\"r\"><POINT v=\"1\"/></CURVE>"
                              "<CURVE NAME=\"b\" STYLE=\"g\"><POINT v=\"1\"/></CURVE>"
                              "<CURVE NAME=\"c\" STYLE=\"b\"><POINT v=\"2\"/></CURVE></GRAPHIC>",
                              300, 300);
  const double r = countColor(image, qRgb(255, 0, 0)), g = countColor(image, qRgb(0, 255, 0)),
               b = countColor(image, qRgb(0, 0, 255));
  ASSERT_GT(r, 1000);
  EXPECT_NEAR(g / r, 1.0, 0.04);
  EXPECT_NEAR(b / r, 2.0, 0.08);
  // The whole pie is a disc of the chart's smaller side.
  EXPECT_NEAR((r + g + b) / (3.14159 * 140 * 140), 1.0, 0.06);
}

// The height of the coloured run in column x.
static int runHeight(const QImage& image, int x, QRgb color) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    if ((image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF)) ++n;
  return n;
}

TEST_F(Chart, BarHeightsFollowTheValuesAndNegativeBarsHangBelowZero) {
  Read styles(kColors);
  const QImage image = render("<GRAPHIC TYPE=\"HISTOGRAM\" DISPLAY=\"GRAPH\"><AXIS NAME=\"v\" MIN=\"-1\" MAX=\"4\"/>"
                              "<CURVE NAME=\"a\" STYLE=\"r\"><POINT v=\"2\"/></CURVE>"
                              "<CURVE NAME=\"b\" STYLE=\"g\"><POINT v=\"-1\"/></CURVE>"
                              "<CURVE NAME=\"c\" STYLE=\"b\"><POINT v=\"4\"/></CURVE></GRAPHIC>",
                              330, 320);
  const int red = runHeight(image, 60, qRgb(255, 0, 0));
  const int green = runHeight(image, 160, qRgb(0, 255, 0));
  const int blue = runHeight(image, 260, qRgb(0, 0, 255));
  ASSERT_GT(red, 50);
  EXPECT_NEAR(double(blue) / red, 2.0, 0.05);
  EXPECT_NEAR(double(green) / red, 0.5, 0.05);
  // The green bar starts below the lowest red pixel's baseline.
  int redBottom = 0, greenTop = image.height();
  for (int y = 0; y < image.height(); ++y) {
    if ((image.pixel(60, y) & 0xFFFFFF) == 0xFF0000) redBottom = y;
    if ((image.pixel(160, y) & 0xFFFFFF) == 0x00FF00) greenTop = std::min(greenTop, y);
  }
  EXPECT_GE(greenTop, redBottom);
}

TEST_F(Chart, AGaugeAtAQuarterFillsAQuarter) {
  Read styles(kColors);
  const QImage image = render("<GRAPHIC TYPE=\"BARGRAPH\" DISPLAY=\"GRAPH\"><AXIS NAME=\"v\" MIN=\"0\" MAX=\"100\"/>"
                              "<CURVE NAME=\"a\" STYLE=\"r\"><POINT v=\"25\"/></CURVE></GRAPHIC>",
                              401, 60);
  int width = 0;
  for (int x = 0; x < image.width(); ++x)
    if ((image.pixel(x, 30) & 0xFFFFFF) == 0xFF0000) ++width;
  EXPECT_NEAR(width, 100, 3);
}

struct ChartError {
  const char* items;
  const char* error;
};

class ChartErrors : public Chart, public testing::WithParamInterface<ChartError> {};

TEST_P(ChartErrors, AreDrawnAndNamed) {
  QString error;
  const QImage image = render(GetParam().items, 300, 200, &error);
  EXPECT_EQ(error.toStdString(), GetParam().error);
  EXPECT_GT(countColor(image, qRgb(255, 0, 0)), 10);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChartErrors,
    testing::Values(
        ChartError{"<GRAPHIC TYPE=\"XY\"><AXIS NAME=\"y\"/></GRAPHIC>", "Error: missing 'x' axis"},
        ChartError{"<GRAPHIC TYPE=\"XY\"><AXIS NAME=\"x\"/></GRAPHIC>", "Error: missing 'y' axis"},
        ChartError{"<GRAPHIC TYPE=\"XY\"><AXIS NAME=\"x\" MIN=\"0\" MAX=\"1\"/><AXIS NAME=\"y\" MIN=\"2\" MAX=\"2\"/>"
                   "</GRAPHIC>",
                   "Error: can't draw curves (divison by 0)"},
        ChartError{"<GRAPHIC TYPE=\"HISTOGRAM\"/>", "Error: Histogram without axis"},
        ChartError{"<GRAPHIC TYPE=\"HISTOGRAM\"><AXIS NAME=\"v\" MIN=\"1\" MAX=\"1\"/></GRAPHIC>",
                   "Error: can't draw bars (min==max)"},
        ChartError{"<GRAPHIC TYPE=\"HISTOGRAM\"><AXIS NAME=\"v\" MIN=\"0\" MAX=\"1\"/><CURVE NAME=\"c\"><POINT/>"
                   "</CURVE></GRAPHIC>",
                   "Error: Bar without value."},
        ChartError{"<GRAPHIC TYPE=\"BARGRAPH\"/>", "Error: no axis found."},
        ChartError{"<GRAPHIC TYPE=\"BARGRAPH\"><AXIS NAME=\"v\"/></GRAPHIC>", "Error: no curve found."},
        ChartError{"<GRAPHIC TYPE=\"BARGRAPH\"><AXIS NAME=\"v\"/><CURVE NAME=\"c\"><POINT/></CURVE></GRAPHIC>",
                   "Error: no value found."},
        ChartError{"<GRAPHIC TYPE=\"BARGRAPH\"><AXIS NAME=\"v\" MIN=\"1\" MAX=\"1\"/><CURVE NAME=\"c\"><POINT v=\"1\"/>"
                   "</CURVE></GRAPHIC>",
                   "Error: division by zero"},
        ChartError{"<GRAPHIC TYPE=\"SECTORS\"><AXIS NAME=\"v\"/><CURVE NAME=\"c\"><POINT v=\"0\"/></CURVE></GRAPHIC>",
                   "Error: can't print sectors (sum:0)"},
        ChartError{"<GRAPHIC TYPE=\"HISTORS\"><AXIS NAME=\"v\" MAX=\"3\"/></GRAPHIC>", "Error: no curve found."},
        ChartError{"<GRAPHIC TYPE=\"HISTORS\"><AXIS NAME=\"v\" MAX=\"0\"/><CURVE NAME=\"c\"/></GRAPHIC>",
                   "Error: division by zero"},
        ChartError{"<GRAPHIC TYPE=\"XYZ\"><AXIS NAME=\"x\"/><AXIS NAME=\"y\"/></GRAPHIC>", "Error: missing 'z' axis"},
        ChartError{"<GRAPHIC TYPE=\"SURFACE\"><AXIS NAME=\"x\" MIN=\"1\" MAX=\"1\"/><AXIS NAME=\"y\" MIN=\"1\" MAX=\"1\"/>"
                   "<AXIS NAME=\"z\" MIN=\"1\" MAX=\"1\"/></GRAPHIC>",
                   "Error: can't scale to screen\n"}));

TEST_F(Chart, HostileStepsAndEmptyChartsEndQuickly) {
  auto* graphic = new DGraphic(QStringLiteral("g"), DGraphic::XY);
  auto* x = new DAxis(QStringLiteral("x"));
  auto* y = new DAxis(QStringLiteral("y"));
  graphic->setChild(x);
  x->setNext(y);
  for (DAxis* a : {x, y}) {
    a->setProperty(DAxis::LOW, -1e30f);
    a->setProperty(DAxis::HIGH, 1e30f);
    a->setProperty(DAxis::LINES, 1e-30f);
    a->setProperty(DAxis::UNITS, 1e-30f);
    a->setProperty(DAxis::DOTS, 1e-30f);
  }
  QImage image(300, 200, QImage::Format_RGB32);
  QElapsedTimer timer;
  timer.start();
  DChartPainter painter;
  for (int type : {DGraphic::XY, DGraphic::HISTOGRAM, DGraphic::HISTORS, DGraphic::BARGRAPH, DGraphic::SECTORS3D,
                   DGraphic::XYZ, DGraphic::SURFACE, DGraphic::HISTOGRAM3D}) {
    DGraphic copy(QStringLiteral("g"), DGraphic::Type(type));
    copy.setChild(graphic->child());
    QPainter p(&image);
    painter.draw(&p, image.rect(), &copy);
    p.end();
    painter.locate(150, 100, image.rect(), &copy);
    copy.setChild(nullptr);
  }
  EXPECT_LT(timer.elapsed(), 2000);
  delete graphic;
}

TEST_F(Chart, HitTestsNameTheElementUnderThePoint) {
  Read styles(kColors);
  Read read(inSection("<GRAPHIC TYPE=\"SECTORS\" TITLE=\"a title far too long to fit in the narrow chart\">"
                      "<AXIS NAME=\"v\"/><CURVE NAME=\"a\" STYLE=\"r\"><POINT v=\"1\"/></CURVE>"
                      "<CURVE NAME=\"b\" STYLE=\"g\"><POINT v=\"3\"/></CURVE></GRAPHIC>"));
  ASSERT_TRUE(read.ok);
  DGraphic* graphic = read.documents->child()->toItemContainer()->child()->toGraphic();
  DChartPainter painter;
  const QRect rect(0, 0, 90, 300);
  EXPECT_EQ(painter.locate(5, 5, rect, nullptr).location(), DChartLocation::Unknown);
  EXPECT_EQ(painter.locate(200, 5, rect, graphic).location(), DChartLocation::Chart);
  const DChartLocation title = painter.locate(45, 3, rect, graphic);
  EXPECT_EQ(title.location(), DChartLocation::TitleText);
  EXPECT_TRUE(title.displayTruncatedText());
  EXPECT_TRUE(title.text().endsWith(QStringLiteral("...")));
  // The legend takes at most a third of the width.
  QImage image(90, 300, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    painter.draw(&p, rect, graphic);
  }
  int legendLeft = 90;
  for (int x = 0; x < 90; ++x)
    for (int yy = 20; yy < 300; ++yy)
      if ((image.pixel(x, yy) & 0xFFFFFF) == 0x00FF00 && x > 60) legendLeft = std::min(legendLeft, x);
  EXPECT_GE(legendLeft, 60);
}

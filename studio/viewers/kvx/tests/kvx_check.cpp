// Opens curve tables in a curve viewer window (offscreen) and prints what
// each chart mode builds: the chart kind, its axes with range and steps, its
// curves with their point counts. With --paint it times reading, building
// and painting the curves chart into an image, and reports the memory used.
// Usage: kvx-check FILE...   |   kvx-check --paint FILE
#include "qdkvxgraphic.h"
#include "qdkvxviewer.h"

#include "repdoc/dchartpainter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

long residentKiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  return -1;
}

QByteArray property(DAxis* axis, int p) {
  return axis->hasProperty(p) ? QByteArray::number(double(axis->property(p)), 'g', 6) : QByteArray("-");
}

void printChart(const char* mode, DGraphic* chart) {
  std::printf("%s:", mode);
  if (!chart) {
    std::printf(" no chart\n");
    return;
  }
  std::printf(" %s \"%s\"\n", qPrintable(chart->strGraphicType()), qPrintable(chart->title()));
  for (DItem* item = chart->child(); item; item = item->next()) {
    if (DAxis* axis = item->toAxis())
      std::printf("  axis %s \"%s\" %s..%s lines %s units %s dots %s\n", qPrintable(axis->name()), qPrintable(axis->title()),
                  property(axis, DAxis::LOW).constData(), property(axis, DAxis::HIGH).constData(),
                  property(axis, DAxis::LINES).constData(), property(axis, DAxis::UNITS).constData(),
                  property(axis, DAxis::DOTS).constData());
    if (DCurve* curve = item->toCurve()) {
      int n = 0;
      for (DItem* p = curve->child(); p; p = p->next()) ++n;
      std::printf("  curve \"%s\" %d points\n", qPrintable(curve->name()), n);
    }
  }
}

int paint(const QString& file) {
  const long before = residentKiB();
  QElapsedTimer timer;
  timer.start();
  QDKVXFile table;
  if (!table.read(file)) {
    std::fprintf(stderr, "kvx-check: cannot read %s\n", qPrintable(file));
    return 1;
  }
  long values = 0;
  for (int i = 0; i < table.columnCount(); ++i) values += table.column(i)->count();
  const qint64 readMs = timer.restart();
  const long afterRead = residentKiB();
  table.clear();
  QDKVXViewer viewer;
  QStringList files{file};
  viewer.setFiles(&files, nullptr, 0);
  QImage image(1600, 1200, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  DChartPainter chartPainter;
  chartPainter.draw(&painter, image.rect(), viewer.graphic()->chart());
  painter.end();
  const qint64 paintMs = timer.elapsed();
  std::printf("values %ld read_ms %lld load_paint_ms %lld bytes_per_value %.1f\n", values, (long long)readMs,
              (long long)paintMs, values ? (afterRead - before) * 1024.0 / values : 0.0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc == 3 && QByteArray(argv[1]) == "--paint") return paint(QString::fromLocal8Bit(argv[2]));
  if (argc < 2) {
    std::fprintf(stderr, "usage: kvx-check FILE...\n       kvx-check --paint FILE\n");
    return 2;
  }
  QStringList files;
  for (int i = 1; i < argc; ++i) files << QString::fromLocal8Bit(argv[i]);
  QDKVXViewer viewer;
  viewer.setFiles(&files, nullptr, 0);
  viewer.resize(700, 500);
  for (QDKVXItem* item : viewer.items())
    std::printf("column \"%s\" values %s min %s max %s\n", qPrintable(item->text(0)), qPrintable(item->text(1)),
                qPrintable(item->text(2)), qPrintable(item->text(3)));
  const char* names[3] = {"curves", "xy", "xyz"};
  for (int mode = 0; mode < 3; ++mode) {
    viewer.setDisplayMode(mode);
    printChart(names[mode], viewer.graphic()->chart());
    if (viewer.grab().isNull()) return 1;
  }
  return 0;
}

// Opens a static and a dynamic trace in the trace viewer window, offscreen,
// as the studio would, and tells what the diagram shows against the calls
// and returns of the file; then follows a copy of the dynamic trace that
// grows while the window is open (mode 2) and tells the same again.
// Exits 1 when a count differs.
// Usage: tracer-check WORK-DIR TSF... TDF
#include "qdtracer.h"
#include "qdtview.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

int callsAndReturns(const QList<QByteArray>& lines, int* calls = nullptr) {
  int n = 0, c = 0;
  for (const QByteArray& l : lines) {
    if (l.startsWith("ME ")) ++c;
    if (l.startsWith("ME ") || l.startsWith("MR ")) ++n;
  }
  if (calls) *calls = c;
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 4) {
    std::fprintf(stderr, "usage: tracer-check WORK-DIR TSF... TDF\n");
    return 2;
  }
  const QString work = QString::fromLocal8Bit(argv[1]);
  QStringList statics;
  for (int i = 2; i < argc - 1; ++i) statics << QString::fromLocal8Bit(argv[i]);
  const QString tdf = QString::fromLocal8Bit(argv[argc - 1]);
  QFile in(tdf);
  if (!in.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "tracer-check: cannot read %s\n", argv[argc - 1]);
    return 2;
  }
  QList<QByteArray> lines = in.readAll().split('\n');
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
  int calls = 0;
  const int expected = callsAndReturns(lines, &calls);
  int status = 0;

  QDTracer window(0, statics, {tdf});
  if (QDTracer::isDisabled() || window.staticLoadFailed()) return 1;
  const int arrows = window.view()->arrowCount();
  std::printf("diagram: %d arrows for %d calls and %d returns\n", arrows, calls, expected - calls);
  if (arrows != expected) status = 1;

  // The same trace written while the window follows it.
  const QString grown = work + QStringLiteral("/grown.tdf");
  QFile out(grown);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 2;
  const int half = int(lines.size() / 2);
  for (int i = 0; i < half; ++i) out.write(lines[i] + '\n');
  out.flush();
  QDTracer follower(2, statics, {grown});
  const int before = follower.view()->arrowCount();
  for (int i = half; i < lines.size(); ++i) out.write(lines[i] + '\n');
  out.close();
  follower.pollSurvey();
  const int after = follower.view()->arrowCount();
  const int first = callsAndReturns(lines.mid(0, half));
  std::printf("followed: %d arrows for the first %d lines, %d after the rest was appended\n", before, half, after);
  if (before != first || after != expected) status = 1;
  return status;
}

// Times the memory-profiling window offscreen on one result file: the load
// up to the first page shown (tree and report built), then a change of the
// event mask (both rebuilt from the page kept). Prints
// "events=N open=S mask=S" (seconds).
// Usage: svi_bench FILE.tsf FILE.tmf
#include "fake_studio.h"
#include "qdsvi.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: svi_bench FILE.tsf FILE.tmf\n");
    return 2;
  }
  FakeStudio studio;
  QDSVIShared::instance().interactive = false;
  if (!QDSVI::initialize(nullptr, &studio)) return 1;
  QElapsedTimer timer;
  timer.start();
  QDSVI window(nullptr, "svi", {}, {QString::fromLocal8Bit(argv[1])}, {QString::fromLocal8Bit(argv[2])});
  const double open = timer.nsecsElapsed() / 1e9;
  timer.restart();
  window.switchEvent(0);
  const double mask = timer.nsecsElapsed() / 1e9;
  uint64_t events = 0;
  for (auto& unit : window.units())
    for (auto& test : unit->tests()) events += test->eventsHandedOver();
  std::printf("events=%llu open=%.3f mask=%.4f\n", static_cast<unsigned long long>(events), open, mask);
  return 0;
}

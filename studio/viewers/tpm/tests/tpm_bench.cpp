// Times the test-process database and the monitor on RECORDS records over
// KEYS keys of 20 fields: write latency, a deletion rebuild, loading a curve
// and painting the chart, in processor time (a busy machine's waits are not
// ours). Prints "write-us-per-record rebuild-s load-s paint-s".
#include "qdtpm.h"
#include "tpmui.h"

#include "reports/tpm/tpmdb.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace {

// Processor time of this process since `start`, in seconds.
struct CpuTimer {
  double start = now();
  static double now() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
  }
  void restart() { start = now(); }
  double seconds() const { return now() - start; }
};

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: tpm-bench RECORDS KEYS\n");
    return 2;
  }
  const long records = std::atol(argv[1]), keys = std::atol(argv[2]);
  QTemporaryDir dir;
  const std::string db = dir.path().toStdString();
  TpmFrontEnd fe;
  fe.say = [](const QString& t) { std::fprintf(stderr, "%s\n", qPrintable(t)); };
  const uint32_t base = 1700000000;
  std::vector<uint32_t> values(20);
  CpuTimer timer;
  for (long r = 0; r < records; ++r) {
    for (int k = 0; k < 20; ++k) values[k] = static_cast<uint32_t>((r * 7 + k) % 1000);
    if (tpm_write_measure(fe, db, "Coverage", "bench", static_cast<uint32_t>(r % keys), base + static_cast<uint32_t>(r) * 60, values))
      return 1;
  }
  const double write = timer.seconds() * 1e6 / static_cast<double>(records);
  // Each later measure is the best of three, against a busy machine.
  double rebuild = 1e9;
  for (int round = 0; round < 3; ++round) {
    // The writes' own dirty pages are not the rebuild's to flush.
    sync();
    timer.restart();
    if (tpm_rebuild(fe, db, {"Coverage", "bench", 20}, [round](const TpmRecord&, std::size_t i) { return round > 0 || i % 100 != 0; }))
      return 1;
    rebuild = std::min(rebuild, timer.seconds());
  }
  tpmUiHooks().message = [](const QString&, const QString&) { return 7; };
  qputenv("DRAVO_TPM_ROOT", dir.path().toLocal8Bit());
  QDTPM window(nullptr, "tpm");
  window.resize(1105, 600);
  tpmShared().currentUser = QStringLiteral("bench");
  window.currentMeasure = QStringLiteral("Coverage20");
  window.fieldCount = 20;
  double load = 1e9;
  for (int round = 0; round < 3; ++round) {
    window.clean();
    window.rangeSet = false;
    timer.restart();
    window.SelectMeasure(3);
    load = std::min(load, timer.seconds());
  }
  // The whole history in view.
  window.moveWindow(window.startDate, window.startDate.addSecs(records * 60), true);
  double paint = 1e9;
  for (int round = 0; round < 3; ++round) {
    timer.restart();
    window.renderChart();
    paint = std::min(paint, timer.seconds());
  }
  std::printf("%.2f %.3f %.3f %.3f\n", write, rebuild, load, paint);
  return 0;
}

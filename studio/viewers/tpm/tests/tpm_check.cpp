// Reads a test-process database directory the way the monitor does and
// prints it: each data file's records, keys and last totals, then the curves
// the monitor loads from it. With --write, a test writer: appends one record
// through the tools' transaction.
#include "qdtpm.h"
#include "tpmui.h"

#include "reports/tpm/tpmdb.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc >= 4 && std::string(argv[1]) == "--write") {
    std::vector<int32_t> values;
    for (int i = 4; i < argc; ++i) values.push_back(std::atoi(argv[i]));
    return tpm_tool_write_measure([](const QString& line) { std::fputs(qPrintable(line), stderr); }, argv[2],
                                  static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)), 0, values);
  }
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: tpm-check DIR | tpm-check --write MEASURE KEY VALUE...\n");
    return 2;
  }
  const std::string dir = argv[1];
  for (const std::string& file : tpm_list_data_files(dir)) {
    const TpmName name = tpm_split_name(file);
    std::vector<TpmRecord> records;
    std::vector<TpmIndexEntry> index;
    if (!tpm_read_records(dir + "/" + file, name.fields, &records)) return 1;
    tpm_read_index(dir + "/" + name.base() + ".idx", &index);
    std::printf("%s: %zu records, %zu keys, last totals", file.c_str(), records.size(), index.size());
    for (int k = 1; k <= name.fields && !records.empty(); ++k) std::printf(" %u", records.back().total(k));
    std::printf("\n");
  }
  // The monitor on the directory: its users and one curve per data file.
  tpmUiHooks().message = [](const QString& kind, const QString& text) {
    std::printf("%s: %s\n", qPrintable(kind), qPrintable(text.trimmed().replace(u'\n', u' ')));
    return 7;
  };
  qputenv("DRAVO_TPM_ROOT", argv[1]);
  QDTPM window(nullptr, "tpm");
  if (!window.started) return 1;
  window.resize(1105, 600);
  for (const QString& user : window.config->userMetrics.keys()) {
    tpmShared().currentUser = user;
    for (const QString& key : window.config->userMetrics.find(user)->toList()) {
      window.currentMeasure = key;
      window.fieldCount = static_cast<int>(window.config->labels.find(key)->size()) - 1;
      window.SelectMeasure(1);
    }
  }
  window.renderChart();
  std::printf("monitor: %lld curve(s)", static_cast<long long>(window.curves.size()));
  for (const TPMCurve* c : window.curves)
    std::printf(" %s/%s:%lld", qPrintable(c->measureName), qPrintable(c->user), static_cast<long long>(c->points.size()));
  std::printf("\n");
  return 0;
}

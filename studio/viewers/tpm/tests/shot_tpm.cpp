// Screenshots of the test-process monitor: the window with curves, events
// and scales over a sample database, and its dialogs, saved in OUT-DIR.
#include "qdtpm.h"
#include "tpmdialogs.h"
#include "tpmui.h"

#include "reports/tpm/tpmdb.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>

#include <cmath>

namespace {

bool save(QWidget* w, const QString& file) {
  w->show();
  QApplication::processEvents();
  return w->grab().save(file);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  QTemporaryDir dir;
  const std::string db = dir.path().toStdString();
  TpmFrontEnd fe;
  // Sixty days of coverage of four files rising towards full, and daily unit tests.
  const uint32_t base = static_cast<uint32_t>(QDateTime(QDate(2026, 10, 1), QTime(9, 0)).toSecsSinceEpoch());
  for (uint32_t day = 0; day < 60; ++day)
    for (uint32_t file = 0; file < 4; ++file) {
      std::vector<uint32_t> values(20);
      for (uint32_t k = 0; k < 10; ++k) {
        values[10 + k] = 40 + 10 * k;
        values[k] = static_cast<uint32_t>(values[10 + k] * (0.3 + 0.6 * (1 - std::exp(-0.05 * day - 0.1 * file))));
      }
      tpm_write_measure(fe, db, "Coverage", "tester", file, base + day * 86400 + file * 600, values);
    }
  for (uint32_t day = 0; day < 60; day += 2)
    tpm_write_measure(fe, db, "UnitTesting", "tester", 1, base + day * 86400 + 7200, {100 + day, day % 7});
  tpmUiHooks().message = [](const QString&, const QString&) { return 7; };
  qputenv("DRAVO_TPM_ROOT", dir.path().toLocal8Bit());
  tpmShared().currentUser = QStringLiteral("tester");

  QDTPM window(nullptr, "tpm");
  window.resize(1105, 640);
  window.show();
  tpmShared().currentUser = QStringLiteral("tester");
  const struct {
    const char* metric;
    int count;
    int field;
  } shown[] = {{"Coverage20", 20, 4}, {"Coverage20", 20, 1}, {"UnitTesting2", 2, 1}};
  for (const auto& s : shown) {
    window.currentMeasure = QString::fromLatin1(s.metric);
    window.fieldCount = s.count;
    window.SelectMeasure(s.field);
  }
  window.ScaleYear(1);
  window.ScaleMonth(2);
  window.zoomOut();
  window.leftScaleCurve = window.curves.value(0);
  window.rightScaleCurve = window.curves.value(2);
  window.events.append(new TPMEvent(QDate(2026, 10, 20), QStringLiteral("Release 1.2"), true));
  window.events.append(new TPMEvent(QDate(2026, 11, 12), QStringLiteral("New tests"), true));
  window.renderChart();
  bool ok = save(&window, out + QStringLiteral("/tpm.png"));

  TPMEventSet event(&window, base);
  event.labelEdit->setText(QStringLiteral("Release 1.3"));
  ok &= save(&event, out + QStringLiteral("/tpm-event.png"));
  TPMCustomSelect select(dir.path(), &window, false);
  select.resize(900, 420);
  select.dates->toYear->setValue(2027);
  select.GetMeasure(0);
  if (!select.rows().isEmpty()) select.rows().first()->setCheckState(0, Qt::Checked);
  ok &= save(&select, out + QStringLiteral("/tpm-select.png"));
  TPMRangeSelect range(dir.path(), &window);
  ok &= save(&range, out + QStringLiteral("/tpm-range.png"));
  TPMConfigDlg dates(&window, QString());
  ok &= save(&dates, out + QStringLiteral("/tpm-dates.png"));
  TPMConfigDlg labels(&window, 2, QStringLiteral("UnitTesting"));
  labels.labelEdits[0]->setText(QStringLiteral("Unit tests"));
  ok &= save(&labels, out + QStringLiteral("/tpm-labels.png"));
  return ok ? 0 : 1;
}

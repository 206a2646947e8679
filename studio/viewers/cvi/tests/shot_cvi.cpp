// Screenshots of the coverage window in a studio main window over a real
// run of the ledger sample: the annotated source of a function beside the
// outline (OUT-DIR/cvi_source.png) and the rates page (OUT-DIR/cvi_rates.png).
// Usage: shot_cvi OUT-DIR
#include "qdcvi.h"

#include "project/qdstnullstudio.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QSplitter>

namespace {
class ShotStudio : public NullStudio {
public:
  QWidget* mainWindow() override { return main; }
  QString libraryDir() override { return QStringLiteral(CVI_STAGE "/lib"); }
  QMainWindow* main = nullptr;
};
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  DRepdocView::setInteractive(false);
  QMainWindow main;
  ShotStudio studio;
  studio.main = &main;
  QDCVIShared::instance().interactive = false;
  QDCVIShared::instance().setUp(&studio, nullptr);
  auto* split = new QSplitter(&main);
  auto* window = new QDCVI(nullptr, "cvi", {QStringLiteral(CVI_DATA "/ledger.fdc")}, {QStringLiteral(CVI_DATA "/ledger.tio")});
  window->SwitchTestMode();
  split->addWidget(window->contentOutlineWidget());
  window->contentOutlineWidget()->show();
  split->addWidget(window);
  split->setSizes({240, 760});
  main.setCentralWidget(split);
  main.resize(1000, 650);
  main.show();
  window->activated();
  window->outline()->expandAll();
  window->selectNodeNamed(QStringLiteral("valid_amount"));
  app.processEvents();
  QDir().mkpath(out);
  bool ok = main.grab().save(out + QStringLiteral("/cvi_source.png"));
  window->tabs()->setCurrentIndex(1);
  app.processEvents();
  ok = main.grab().save(out + QStringLiteral("/cvi_rates.png")) && ok;
  return ok ? 0 : 1;
}

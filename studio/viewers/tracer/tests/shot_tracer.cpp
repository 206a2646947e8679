// Screenshot of the trace viewer in a studio main window: the instance tree
// beside the sequence diagram of the traced heating sample, one call
// selected. Saves OUT-DIR/tracer.png; then the event editor on a filter of
// heat_record calls (tracer-event.png) and the filter dialog listing it
// (tracer-filters.png), the zoom dialog and the preference pages; a trace with
// created and destroyed instances, notes, an action, a loop, a glyph, a
// pending-then-completed call and a synchronisation (tracer-shapes.png), and
// the print preview of its first page with header and footer
// (tracer-print.png), and the overview pane over a smaller window
// (tracer-overview.png).
// Usage: shot_tracer OUT-DIR [TSF TDF]
#include "qdteventdialog.h"
#include "qdtracer.h"
#include "qdtracerpref.h"
#include "qdtracerprefgeneral.h"
#include "qdtview.h"
#include "qdzoomdialog.h"

#include "project/qdstnullstudio.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QSplitter>

#include <memory>

namespace {
class ShotStudio : public NullStudio {
public:
  QWidget* mainWindow() override { return main; }
  QString installDir() override { return QStringLiteral(TRACER_STAGE); }
  QMainWindow* main = nullptr;
};
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  QMainWindow main;
  ShotStudio studio;
  studio.main = &main;
  QDTracer::initialize(nullptr, &studio);
  const QString tsf = argc > 3 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(TRACER_DATA "/heating.tsf");
  const QString tdf = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral(TRACER_DATA "/heating.tdf");
  auto* split = new QSplitter(&main);
  auto* window = new QDTracer(0, {tsf}, {tdf});
  split->addWidget(window->contentOutlineWidget());
  split->addWidget(window);
  split->setSizes({200, 600});
  main.setCentralWidget(split);
  main.resize(800, 560);
  main.show();
  window->activated();
  window->findNext(QStringLiteral("heat_add_zone"));
  window->view()->verticalScrollBar()->setValue(0);
  app.processEvents();
  QDir().mkpath(out);
  bool ok = main.grab().save(out + QStringLiteral("/tracer.png"));

  auto* filter = new QDTEvent;
  filter->name = QStringLiteral("records");
  filter->messageGroup().enabled = true;
  filter->messageGroup().add(QDTEvent::Name, QStringLiteral("heat_rec*"));
  filter->messageGroup().add(QDTEvent::FromWorld);
  filter->messageGroup().matchAll = false;
  window->filterCenter()->add(filter);
  QDTEventDialog editor(nullptr, false);
  editor.setWindowTitle(QStringLiteral("Filter Event"));
  editor.setEvent(*filter);
  editor.resize(520, 360);
  editor.show();
  app.processEvents();
  ok = editor.grab().save(out + QStringLiteral("/tracer-event.png")) && ok;
  editor.hide();
  QDTFilterCenterDialog* filters = window->filterDialog();
  filters->refill();
  filters->resize(420, 300);
  filters->show();
  app.processEvents();
  ok = filters->grab().save(out + QStringLiteral("/tracer-filters.png")) && ok;
  filters->hide();

  QDZoomDialog zoom(window);
  zoom.setZoomType(window->view()->zoomType());
  zoom.show();
  app.processEvents();
  ok = zoom.grab().save(out + QStringLiteral("/tracer-zoom.png")) && ok;
  zoom.hide();

  std::unique_ptr<QWidget> page(QDTracerPref::instance()->generalPage()->createWidget(nullptr));
  page->resize(520, 380);
  page->show();
  app.processEvents();
  ok = page->grab().save(out + QStringLiteral("/tracer-prefs.png")) && ok;
  if (PreferenceItem* styles = QDTracerPref::instance()->generalPage()->childItem()) {
    std::unique_ptr<QWidget> stylePage(styles->createWidget(nullptr));
    stylePage->resize(560, 380);
    stylePage->show();
    app.processEvents();
    ok = stylePage->grab().save(out + QStringLiteral("/tracer-styles.png")) && ok;
  }

  // The shapes of a richer trace.
  QMainWindow shapesMain;
  studio.main = &shapesMain;
  auto* shapes = new QDTracer(0, {QStringLiteral(TRACER_DATA "/phone.tsf")}, {QStringLiteral(TRACER_DATA "/phone.tdf")});
  shapesMain.setCentralWidget(shapes);
  shapesMain.resize(820, 900);
  shapesMain.show();
  shapes->activated();
  app.processEvents();
  ok = shapesMain.grab().save(out + QStringLiteral("/tracer-shapes.png")) && ok;

  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  QPrintPreviewWidget preview(&printer);
  QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, shapes, [shapes](QPrinter* p) { shapes->printTo(*p); });
  preview.resize(620, 860);
  preview.show();
  preview.fitInView();
  app.processEvents();
  ok = preview.grab().save(out + QStringLiteral("/tracer-print.png")) && ok;
  preview.hide();

  // The overview of the corner button over a smaller window.
  shapesMain.resize(560, 420);
  app.processEvents();
  shapes->view()->spawnScrollPane();
  app.processEvents();
  ok = shapesMain.grab().save(out + QStringLiteral("/tracer-overview.png")) && ok;
  return ok ? 0 : 1;
}

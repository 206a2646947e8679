// The geometry of the sequence diagram (rows, columns, arrows, activation,
// destructions, notes, loops, synchronisations, a call waiting for its end),
// what the mouse finds and says, the "Go to" entries of the popup, the
// printable page and printing on pages with header and footer, on the
// phone trace of data/ (instances created and destroyed, every decoration).
#include "fake_studio.h"

#include "qdtgeneratecsv.h"
#include "qdtracer.h"
#include "qdtracerpref.h"
#include "qdtview.h"
#include "tdf.h"
#include "tdfobjects.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

const QString kData = QStringLiteral(TRACER_DATA);
const QString kPhoneTsf = kData + QStringLiteral("/phone.tsf");
const QString kPhoneTdf = kData + QStringLiteral("/phone.tdf");

class Diagram : public StudioSuite {
protected:
  void SetUp() override {
    QDTracerPref::instance()->defaults();
    window = std::make_unique<QDTracer>(0, QStringList{kPhoneTsf}, QStringList{kPhoneTdf});
    window->resize(700, 500);
    ASSERT_NE(window->database(), nullptr);
    view = window->view();
  }
  // The n-th object of a kind (from 0) with a label.
  TDFObject* find(int kind, const QString& label = QString(), int n = 0) {
    for (TDFObject* o : window->database()->objects())
      if (o->kind() == kind && (label.isEmpty() || QDTView::labelOf(o) == label || o->text() == label) && n-- == 0) return o;
    return nullptr;
  }
  TDFInstance* instance(const QString& name) { return find(TDFObject::Instance, name)->asInstance(); }
  QDTGraphic* graphic(TDFObject* o) { return view->graphicOf(o); }
  QStringList popupTexts(TDFObject* o, bool enabledOnly) {
    QStringList out;
    for (QAction* a : view->buildPopupFor(o)->actions())
      if (!a->isSeparator() && (!enabledOnly || a->isEnabled())) out << a->text();
    return out;
  }

  std::unique_ptr<QDTracer> window;
  QDTView* view = nullptr;
  QTemporaryDir tmp;
};

TEST_F(Diagram, RowsColumnsAndArrowsAtTheNormalZoom) {
  const QDGMetrics& m = view->metrics();
  EXPECT_EQ(m.z, 1.0f);
  EXPECT_EQ(m.rowY(0), 75);
  EXPECT_EQ(m.barLeft(1) + int(m.halfUnit), 300);  // column 1's lifeline, right of the World
  // Instances created at the start have their heads at the top; the World keeps column 0.
  TDFInstance* file = instance(QStringLiteral("phone.c"));
  TDFInstance* phone = instance(QStringLiteral("obj0:Phone"));
  TDFInstance* line = instance(QStringLiteral("obj0:Line"));
  EXPECT_EQ(view->columnOf(file), 1);
  EXPECT_EQ(view->columnOf(phone), 2);
  EXPECT_EQ(view->columnOf(line), 3);
  EXPECT_EQ(graphic(file)->row, -2);
  EXPECT_EQ(graphic(file)->box.top(), 15);
  // The first message leaves the World's bar and ends at phone.c's bar, one row down from its row top.
  TDFMessage* main = find(TDFObject::Message, QStringLiteral("main"))->asMessage();
  QDTGraphic* g = graphic(main);
  EXPECT_EQ(g->row, 0);
  EXPECT_EQ(g->x1, m.worldLeft + 10);
  EXPECT_EQ(g->x2, m.barLeft(1));
  EXPECT_EQ(g->y1, g->y2);
  EXPECT_EQ(g->y2, 95);
  // A creation message shares the created head's row and ends at the head's near side.
  TDFMessage* ctor = find(TDFObject::Message, QStringLiteral("Line"))->asMessage();
  EXPECT_EQ(graphic(ctor)->row, graphic(line)->row);
  EXPECT_EQ(graphic(ctor)->x2, graphic(line)->box.left());
  // The destruction ends the lifeline at the cross's centre.
  TDFObject* cross = find(TDFObject::InstanceDelete);
  ASSERT_NE(graphic(cross), nullptr);
  EXPECT_EQ(graphic(line)->lifelineEnd, graphic(cross)->box.top() + graphic(cross)->box.height() / 2);
  // A message to itself is a loop right of the lifeline; a completed call is slanted from the call's row.
  QDTGraphic* self = graphic(find(TDFObject::Message, QStringLiteral("connect")));
  EXPECT_EQ(self->x1, self->x2);
  EXPECT_LT(self->y1, self->y2);
  TDFMessage* tone = find(TDFObject::Message, QStringLiteral("wait_tone"))->asMessage();
  EXPECT_EQ(graphic(tone)->y1, int((graphic(tone->call())->row + 1) * m.R + m.topOffset - m.U));
  EXPECT_GT(graphic(tone)->y2, graphic(tone)->y1);
  EXPECT_NE(graphic(tone)->angle, 0.0f);

  // Without the World, the first instance takes column 0 at x = 150.
  window->database()->configuration()->setDisplayWorldActor(false);
  view->setDatabase(window->database(), window->database()->configuration());
  view->placeAll();
  EXPECT_EQ(view->columnOf(file), 0);
  EXPECT_EQ(view->metrics().barLeft(0) + int(view->metrics().halfUnit), 150);
  window->database()->configuration()->setDisplayWorldActor(true);
}

TEST_F(Diagram, CollapsingAGroupDrawsItsInstancesOnOneLifeline) {
  QTreeWidget* tree = window->instanceTree();
  QTreeWidgetItem* handset = tree->findItems(QStringLiteral("Handset"), Qt::MatchExactly | Qt::MatchRecursive).value(0);
  QTreeWidgetItem* file = tree->findItems(QStringLiteral("phone.c"), Qt::MatchExactly).value(0);
  ASSERT_TRUE(handset && file);
  ASSERT_EQ(handset->childCount(), 2);  // Phone and Line, each with its dynamic instance
  EXPECT_EQ(handset->child(0)->child(0)->text(0), QStringLiteral("obj0:Phone"));
  TDFInstance* phone = instance(QStringLiteral("obj0:Phone"));
  TDFInstance* line = instance(QStringLiteral("obj0:Line"));
  const int arrows = view->arrowCount();
  // An entry without inner entries does not collapse.
  file->child(0)->setExpanded(false);
  EXPECT_EQ(view->columnCount(), 4);

  handset->setExpanded(false);
  TDFInstance* group = view->representative(phone);
  ASSERT_NE(group, phone);
  EXPECT_EQ(view->representative(line), group);
  EXPECT_EQ(group->text(), QStringLiteral("Handset"));
  EXPECT_EQ(view->columnOf(phone), -1);
  EXPECT_EQ(view->columnOf(line), -1);
  EXPECT_EQ(view->columnOf(group), 1);  // placed before every instance of the trace
  EXPECT_TRUE(view->graphicOf(group)->flags & QDTGraphic::Special);
  EXPECT_EQ(view->arrowCount(), arrows);
  // A call between the two is now a loop on the group's lifeline; the group is never hit.
  QDTGraphic* ctor = graphic(find(TDFObject::Message, QStringLiteral("Line")));
  EXPECT_EQ(ctor->x1, ctor->x2);
  EXPECT_EQ(ctor->x1, view->metrics().barLeft(1) + 10);
  EXPECT_EQ(view->objectAt(graphic(group)->box.center().x(), graphic(group)->box.center().y()), nullptr);

  handset->setExpanded(true);
  EXPECT_EQ(view->representative(phone), phone);
  EXPECT_EQ(view->columnOf(phone), 2);
  EXPECT_EQ(view->columnOf(line), 3);
  EXPECT_EQ(view->arrowCount(), arrows);
}

TEST_F(Diagram, ZoomScalesTheMetricsAndSmallZoomsDrawSolidLines) {
  QDGMetrics m;
  m.setZoom(1);  // 50 %
  EXPECT_EQ(m.C, 75.0f);
  EXPECT_EQ(m.R, 15.0f);
  EXPECT_EQ(m.D, 5);
  EXPECT_FALSE(m.solid);
  QDTracerPref::instance()->setUserZoom(7, 0.05f);
  m.setZoom(7);
  EXPECT_EQ(m.D, 0);
  EXPECT_TRUE(m.solid);
  // The view lays everything out again at another zoom.
  TDFObject* main = find(TDFObject::Message, QStringLiteral("main"));
  const int before = graphic(main)->x2;
  view->setZoomType(6);  // 200 %
  EXPECT_EQ(graphic(main)->x2, 2 * before);
}

TEST_F(Diagram, TheMouseFindsObjectsAndDescribesThem) {
  TDFObject* dial = find(TDFObject::Message, QStringLiteral("dial"));
  QDTGraphic* g = graphic(dial);
  EXPECT_EQ(view->objectAt((g->x1 + g->x2) / 2, g->y1), dial);
  EXPECT_EQ(view->objectAt((g->x1 + g->x2) / 2, g->y1 + 40), nullptr);
  TDFObject* note = find(TDFObject::Note);
  EXPECT_EQ(view->objectAt(graphic(note)->box.center().x(), graphic(note)->box.center().y()), note);
  TDFObject* sync = find(TDFObject::Synchronisation);
  const int hexagonLeft = int(view->columnOf(instance(QStringLiteral("obj0:Line"))) * 150 + 150 + 5 - 75);
  EXPECT_EQ(view->objectAt(hexagonLeft + 20, graphic(sync)->y1 + 5), sync);
  TDFInstance* phone = instance(QStringLiteral("obj0:Phone"));
  EXPECT_EQ(view->objectAt(graphic(phone)->box.center().x(), graphic(phone)->box.center().y()), phone);
  EXPECT_TRUE(view->metrics().worldContains(view->metrics().worldLeft + 2, 200));

  EXPECT_EQ(view->description(dial, false), QStringLiteral("at 120 us:dial"));
  EXPECT_EQ(view->description(find(TDFObject::Return), false), QStringLiteral("at 260 us: Return of Line"));
  EXPECT_EQ(view->description(find(TDFObject::LoopEnd), false), QStringLiteral("at 340 us: End of Loop1:3"));
  EXPECT_EQ(view->description(find(TDFObject::InstanceDelete), false), QStringLiteral("at 620 us:Destruction of obj0:Line"));
  view->select(find(TDFObject::Message, QStringLiteral("main")));
  EXPECT_EQ(view->description(dial, true), QStringLiteral("at 120 us:dial \nfrom selection: 120 us"));
  EXPECT_EQ(view->description(dial, false), QStringLiteral("at 120 us:dial (from selection: 120 us)"));
}

// A mouse event on the diagram's drawing surface at a point of the contents.
void mouse(QDTView* view, QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::KeyboardModifiers keys = {}) {
  QWidget* canvas = view->widget();
  QMouseEvent event(type, at, canvas->mapToGlobal(at), button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button, keys);
  QApplication::sendEvent(canvas, &event);
}

TEST_F(Diagram, ClicksSelectOrOpenLinksAndControlDragAutoScrolls) {
  window->show();
  view->resize(300, 200);
  // A click on an instance head with a source link opens it; with Shift it selects it.
  TDFInstance* file = instance(QStringLiteral("phone.c"));
  ASSERT_FALSE(file->link().isEmpty());
  const QPoint head = graphic(file)->box.center();
  studio()->opened.clear();
  mouse(view, QEvent::MouseMove, head, Qt::NoButton);
  mouse(view, QEvent::MouseButtonPress, head, Qt::LeftButton);
  mouse(view, QEvent::MouseButtonRelease, head, Qt::LeftButton);
  EXPECT_EQ(studio()->opened, QStringList{QStringLiteral("0 ") + file->link()});
  mouse(view, QEvent::MouseButtonRelease, head, Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(view->selected(), file);
  // Control and a left press start auto-scrolling; the speed follows the mouse from the press point.
  QTest::keyPress(view, Qt::Key_Control);
  EXPECT_EQ(view->mouseMode(), 4);
  const QPoint press(100, 100);
  mouse(view, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(view->mouseMode(), 5);
  ASSERT_NE(view->viewport()->findChild<QLabel*>(QStringLiteral("auto-scroll")), nullptr);
  mouse(view, QEvent::MouseMove, press + QPoint(30, 2), Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(view->autoScrollSpeed(), QPoint(30, 0));
  mouse(view, QEvent::MouseMove, press + QPoint(10, 40), Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(view->autoScrollSpeed(), QPoint(0, 40));
  mouse(view, QEvent::MouseMove, press + QPoint(20, 20), Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(view->autoScrollSpeed(), QPoint(20, 20));  // diagonal
  const int top = view->verticalScrollBar()->value();
  QTRY_VERIFY_WITH_TIMEOUT(view->verticalScrollBar()->value() > top, 2000);
  mouse(view, QEvent::MouseButtonRelease, press, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(view->mouseMode(), 4);
  EXPECT_EQ(view->viewport()->findChild<QLabel*>(QStringLiteral("auto-scroll")), nullptr);
  QTest::keyRelease(view, Qt::Key_Control);
  EXPECT_EQ(view->mouseMode(), 0);
}

TEST_F(Diagram, TheOverviewDrawsEveryLifelineAndLeavesTheLayout) {
  const QRect head = graphic(instance(QStringLiteral("obj0:Line")))->box;
  QImage image(200, 200, QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    QPainter painter(&image);
    view->paintOverview(painter, image.rect());
  }
  int background = 0, drawn = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y) == QDTracerPref::instance()->paneBackground) ++background;
      else ++drawn;
    }
  EXPECT_GT(background, drawn);
  EXPECT_GT(drawn, 100);
  EXPECT_LT(QDTZoom::factor(10), 0.5f);
  EXPECT_EQ(graphic(instance(QStringLiteral("obj0:Line")))->box, head);
}

TEST_F(Diagram, ACallWaitingForItsEndIsAStubAtItsRow) {
  QDTracer live(4, {kPhoneTsf}, {});
  QFile f(kPhoneTdf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  for (const QByteArray& l : f.readAll().split('\n')) {
    if (l.startsWith("ME 4 3 9")) break;  // the end of the call
    live.addTDFLine(l.constData());
  }
  TDFMessageCall* call = nullptr;
  for (TDFObject* o : live.database()->objects())
    if (o->asMessageCall()) call = o->asMessageCall();
  ASSERT_TRUE(call && call->message() && call->message()->isIncomplete());
  QDTGraphic* g = live.view()->graphicOf(call);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->y1, live.view()->metrics().rowY(g->row) + 10);
  EXPECT_EQ(live.view()->objectAt(g->x1 + 5, g->y1), call);
}

TEST_F(Diagram, GoToEntriesAreOfferedWhereThePointIsOutOfView) {
  window->show();
  view->setContentsPos(0, 0);
  TDFInstance* line = instance(QStringLiteral("obj0:Line"));
  TDFInstance* file = instance(QStringLiteral("phone.c"));
  // A small view: the destruction lies below it, the head is in it.
  view->resize(400, 300);
  QStringList enabled = popupTexts(line, true);
  EXPECT_TRUE(enabled.contains(QStringLiteral("Go to Destruction")));
  EXPECT_FALSE(enabled.contains(QStringLiteral("Go to Head")));
  // An instance that is never destroyed offers no destruction.
  EXPECT_TRUE(popupTexts(file, false).contains(QStringLiteral("Go to Destruction")));
  EXPECT_FALSE(popupTexts(file, true).contains(QStringLiteral("Go to Destruction")));
  // Going there leaves the view's top 10 pixels below the cross.
  for (QAction* a : view->buildPopupFor(line)->actions())
    if (a->text() == QStringLiteral("Go to Destruction")) a->trigger();
  const int crossBottom = graphic(find(TDFObject::InstanceDelete))->box.bottom();
  EXPECT_EQ(view->visibleArea().top(), std::min(crossBottom + 10, view->verticalScrollBar()->maximum()));
  // A message far below offers its sender and receiver; a loop end shows its start.
  view->setContentsPos(0, 0);
  const QStringList message = popupTexts(find(TDFObject::Message, QStringLiteral("hang")), true);
  EXPECT_TRUE(message.contains(QStringLiteral("Go to Sender")));
  EXPECT_TRUE(message.contains(QStringLiteral("Show Message Return")));
  EXPECT_TRUE(popupTexts(find(TDFObject::LoopEnd), true).contains(QStringLiteral("Show Loop Start")));
}

TEST_F(Diagram, PrintablePageFollowsThePrinterSettingsAndTheDecorations) {
  QDTracerPref* pref = QDTracerPref::instance();
  const int width = pref->pageWidth(), height = pref->pageHeight();
  EXPECT_GT(width, 400);
  EXPECT_GT(height, width);
  // Header and footer heights and gaps come off the page; landscape swaps the sides.
  pref->headerHeight = 70;
  pref->orientation = 1;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  pref->applyPrinterSettings(printer);
  pref->takePrinterSettings(printer);
  EXPECT_EQ(pref->orientation, 1);
  EXPECT_GT(pref->pageWidth(), pref->pageHeight());
  pref->orientation = 0;
  pref->applyPrinterSettings(printer);
  pref->takePrinterSettings(printer);
  EXPECT_EQ(pref->pageWidth(), width);
  EXPECT_EQ(pref->pageHeight(), height - 20);
  // The page indicator counts pages of that size.
  const QPoint at(width + 1, 1);
  EXPECT_TRUE(view->pageIndicatorText(&at).startsWith(QStringLiteral("[1,2]/")));
  EXPECT_TRUE(view->pageIndicatorText(nullptr).startsWith(QStringLiteral("?/")));
}

// The pages pdfinfo counts and the text pdftotext finds in a printed file.
struct Printed {
  int pages = 0;
  QString text;
};
Printed readPdf(const QString& file) {
  Printed out;
  QProcess info;
  info.start(QStringLiteral("pdfinfo"), {file});
  if (!info.waitForFinished(20000) || info.exitCode() != 0) return out;
  const QRegularExpression line(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption);
  out.pages = line.match(QString::fromUtf8(info.readAllStandardOutput())).captured(1).toInt();
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
  if (text.waitForFinished(20000)) out.text = QString::fromUtf8(text.readAllStandardOutput());
  return out;
}

TEST_F(Diagram, PrintsPagesWithHeaderAndFooterAtThePrintingZoom) {
  window->show();
  view->setContentsPos(0, 40);
  const int position = view->verticalScrollBar()->value();
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(tmp.filePath(QStringLiteral("all.pdf")));
  const int pages = window->printTo(printer);
  EXPECT_GE(pages, 2);
  // At 1200 dots per inch the diagram was laid out at the printing zoom, then the window came back.
  EXPECT_FLOAT_EQ(QDTZoom::factor(10), 1200.0f / 72.0f);
  EXPECT_EQ(view->zoomType(), QDTZoom::defaultType);
  EXPECT_EQ(view->metrics().R, 30.0f);
  EXPECT_EQ(view->verticalScrollBar()->value(), position);
  const Printed all = readPdf(tmp.filePath(QStringLiteral("all.pdf")));
  if (all.pages == 0) GTEST_SKIP() << "pdfinfo is not installed";
  EXPECT_EQ(all.pages, pages);
  EXPECT_TRUE(all.text.contains(QStringLiteral("Doderov Adovive Varoda")));
  EXPECT_TRUE(all.text.contains(QStringLiteral("[1,1]")));
  EXPECT_TRUE(all.text.contains(QStringLiteral("1/%1").arg(pages)));
  EXPECT_TRUE(all.text.contains(QStringLiteral("obj0:Phone")));

  // Pages 2 to 3 in last-page-first order, without header.
  QDTracerPref::instance()->printHeader = false;
  QPrinter range(QPrinter::HighResolution);
  range.setOutputFormat(QPrinter::PdfFormat);
  range.setOutputFileName(tmp.filePath(QStringLiteral("range.pdf")));
  range.setPrintRange(QPrinter::PageRange);
  range.setFromTo(2, 3);
  range.setPageOrder(QPrinter::LastPageFirst);
  EXPECT_EQ(window->printTo(range), 2);
  const Printed part = readPdf(tmp.filePath(QStringLiteral("range.pdf")));
  EXPECT_EQ(part.pages, 2);
  EXPECT_FALSE(part.text.contains(QStringLiteral("Doderov Adovive Varoda")));
  EXPECT_LT(part.text.indexOf(QStringLiteral("3/%1").arg(pages)), part.text.indexOf(QStringLiteral("2/%1").arg(pages)));
}

}  // namespace

// The document view on the offscreen platform: moves, links, selection and
// copy, search, a reload during a layout, popup windows and printing.
#include "repdoc/drepdocview.h"
#include "repdoc/dtextview.h"
#include "test_util.h"
#include "toolkit/qdprogressmonitor.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class View : public SharedTables {
protected:
  void show(const QByteArray& markup, int width = 400, int height = 300) {
    m_read = std::make_unique<Read>(markup);
    ASSERT_TRUE(m_read->ok) << m_read->report.toStdString();
    m_view.resize(width, height);
    m_view.setDocument(m_read->documents);
    m_view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
    QApplication::processEvents();
  }
  // The first cell showing `text`, and its centre in viewport coordinates.
  QPoint centreOf(const QString& text) {
    std::function<DTextviewItem*(DTextviewItem*)> find = [&](DTextviewItem* c) -> DTextviewItem* {
      for (; c; c = c->next()) {
        if (c->firstChild())
          if (DTextviewItem* inner = find(c->firstChild())) return inner;
        if (c->text() == text) return c;
      }
      return nullptr;
    };
    DTextviewItem* cell = find(m_view.getTextItem()->firstChild());
    EXPECT_TRUE(cell) << text.toStdString();
    if (!cell) return QPoint();
    int x = cell->x(), y = cell->y();
    DRepdocView::decItem(cell, x, y);
    return QPoint(x + cell->w() / 2 - m_view.contentsX(), y + cell->h() / 2 - m_view.contentsY());
  }
  std::unique_ptr<Read> m_read;
  DRepdocView m_view;
};

static QByteArray longDocument(int lines) {
  QByteArray items;
  for (int i = 0; i < lines; ++i) items += "<PARAGRAPH><TEXT>line " + QByteArray::number(i) + "</TEXT></PARAGRAPH>";
  return items;
}

TEST_F(View, AMoveBeforeTheFirstPaintIsDoneOnIt) {
  m_read = std::make_unique<Read>(inSection((longDocument(200) + "<TAG NAME=\"end\"/><TEXT>last</TEXT>").constData()));
  m_view.resize(300, 200);
  m_view.setDocument(m_read->documents);
  EXPECT_TRUE(m_view.moveTo(QStringLiteral("end"), QString(), QString()));
  EXPECT_EQ(m_view.contentsY(), 0);
  m_view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
  QApplication::processEvents();
  EXPECT_GT(m_view.contentsY(), 1000);
  EXPECT_FALSE(m_view.moveTo(QStringLiteral("nowhere"), QString(), QString()));
}

TEST_F(View, ClickingALinkFollowsItAndUnknownTargetsAreSignalled) {
  show(inSection((QByteArray("<LINK TARGET=\"far\"><TEXT>go</TEXT></LINK><LINK TARGET=\"gone\"><TEXT>lost</TEXT></LINK>") +
                  longDocument(200) + "<TAG NAME=\"far\"/><TEXT>there</TEXT>")
                     .constData()));
  QSignalSpy activated(&m_view, &DRepdocView::activatedLink);
  QTest::mouseClick(m_view.viewport(), Qt::LeftButton, {}, centreOf(QStringLiteral("go")));
  EXPECT_GT(m_view.contentsY(), 1000);
  EXPECT_EQ(activated.count(), 0);
  m_view.setContentsPos(0, 0);
  QTest::mouseClick(m_view.viewport(), Qt::LeftButton, {}, centreOf(QStringLiteral("lost")));
  ASSERT_EQ(activated.count(), 1);
  EXPECT_EQ(activated.first().first().value<DLink*>()->target(), QStringLiteral("gone"));
}

TEST_F(View, CopyJoinsLinesWithCarriageReturns) {
  show(inSection("<PARAGRAPH><TEXT>a</TEXT></PARAGRAPH><PARAGRAPH><TEXT>b</TEXT></PARAGRAPH>"));
  m_view.setSelection(1, 2);
  EXPECT_EQ(m_view.selectedText(), QStringLiteral("a\nb"));
  m_view.copy();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("a\r\nb"));
}

TEST_F(View, ADragSelectsInsteadOfFollowingTheLink) {
  show(inSection("<LINK TARGET=\"gone\"><TEXT>selectable words</TEXT></LINK>"));
  QSignalSpy activated(&m_view, &DRepdocView::activatedLink);
  const QPoint c = centreOf(QStringLiteral("selectable words"));
  QTest::mousePress(m_view.viewport(), Qt::LeftButton, {}, c - QPoint(40, 0));
  QMouseEvent move(QEvent::MouseMove, QPointF(c + QPoint(40, 0)), m_view.viewport()->mapToGlobal(QPointF(c + QPoint(40, 0))),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(m_view.viewport(), &move);
  QTest::mouseRelease(m_view.viewport(), Qt::LeftButton, {}, c + QPoint(40, 0));
  EXPECT_EQ(activated.count(), 0);
  EXPECT_FALSE(m_view.selectedText().isEmpty());
}

TEST_F(View, SearchSelectsEachMatchThenStartsAgain) {
  show(inSection("<TEXT>one match, two match</TEXT>"));
  const QRegularExpression expression(QStringLiteral("match"));
  ASSERT_TRUE(m_view.search(expression));
  EXPECT_EQ(m_view.selectedText(), QStringLiteral("match"));
  const int first = m_view.selectionStart();
  ASSERT_TRUE(m_view.search(expression));
  EXPECT_EQ(m_view.selectionStart(), first + 11);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(m_view.search(expression));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Info:No more text found\nin the current file.\n");
  ASSERT_TRUE(m_view.search(expression));
  EXPECT_EQ(m_view.selectionStart(), first);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(m_view.search(QRegularExpression(QStringLiteral("absent"))));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Info:Text Not Found\n");
}

// A monitor whose owner drops the documents part-way through a layout.
class ReloadingMonitor : public QDIProgressMonitor {
public:
  std::function<void()> atStep;
  int step = 0, total = 0;
  bool cancelled = false;
  void cancel() override { cancelled = true; }
  void setProgress(int progress, int totalSteps) override {
    step = progress;
    total = totalSteps;
  }
  void setProgress(int progress) override {
    step = progress;
    if (step == 50 && atStep) {
      auto once = std::move(atStep);
      atStep = nullptr;
      once();
    }
  }
  bool wasCanceled() const override { return cancelled; }
  int totalSteps() const override { return total; }
  int progress() const override { return step; }
};

TEST_F(View, AReloadDuringALayoutWaitsForItAndTouchesNoDroppedDocument) {
  ReloadingMonitor monitor;
  m_view.setProgressMonitor(&monitor);
  auto* first = new Read(inSection(longDocument(300).constData()));
  Read second(inSection("<TEXT>fresh</TEXT>"));
  monitor.atStep = [&]() {
    m_view.clearDocs();
    delete first;
    first = nullptr;
    monitor.cancelled = false;
    m_view.setDocument(second.documents);
  };
  m_view.setDocument(first->documents);
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(m_view.getCurrentDoc(), second.documents);
  ASSERT_TRUE(m_view.getTextItem());
  EXPECT_TRUE(m_view.search(QRegularExpression(QStringLiteral("fresh"))));
  m_view.setProgressMonitor(nullptr);
}

TEST_F(View, PopupWindowsKeepToTheirLimits) {
  QTemporaryDir dir;
  QImage big(600, 400, QImage::Format_RGB32);
  big.fill(Qt::gray);
  big.save(dir.filePath(QStringLiteral("big.png")));
  m_view.insertSearchPath(dir.path());
  show(inSection("<POPUP TAG=\"p\"><IMAGE NAME=\"big.png\"/></POPUP>"
                 "<POPUP_LINK TARGET=\"p:s\" METHOD=\"POINTER\"><TEXT>open</TEXT></POPUP_LINK>"
                 "<POPUP_LINK TARGET=\"none:s\" METHOD=\"POINTER\"><TEXT>missing</TEXT></POPUP_LINK>"));
  DPopupLink link(QStringLiteral("p:s"));
  DPopup* popup = m_view.searchPopup(&link);
  ASSERT_TRUE(popup);
  m_view.popupDetail(popup, QPoint(10, 10));
  ASSERT_TRUE(m_view.popupWindow());
  EXPECT_EQ(m_view.popupWindow()->size(), QSize(320, 250));
  QWidget* detached = m_view.detachedDetail(popup, QPoint(10, 10));
  EXPECT_EQ(detached->size(), QSize(500, 268));
  QPointer<QWidget> guard(detached);
  m_view.closePopups();
  QApplication::processEvents();
  EXPECT_FALSE(m_view.popupWindow());
  QTest::qWait(10);
  EXPECT_TRUE(guard.isNull() || !guard->isVisible());
  testing::internal::CaptureStderr();
  QTest::mouseClick(m_view.viewport(), Qt::LeftButton, {}, centreOf(QStringLiteral("missing")));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning:Unable to find popup definition named 'none:s'\n");
}

// The text of a PDF file, pages separated by form feeds.
static QString pdfText(const QString& file) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
  EXPECT_TRUE(p.waitForFinished(20000)) << "pdftotext (poppler-utils) is needed";
  return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(View, PrintingKeepsEveryLineAndStartsSectionsOnNewPages) {
  QTemporaryDir dir;
  const QByteArray markup = "<REPDOC><DOCUMENT TITLE=\"p\"><SECTION TAG=\"a\"><HEADER><TEXT>HEAD-A</TEXT></HEADER>" +
                            longDocument(150) + "</SECTION><SECTION TAG=\"b\"><FOOTER><TEXT>FOOT-B</TEXT></FOOTER>"
                            "<TEXT>second section</TEXT></SECTION></DOCUMENT></REPDOC>";
  m_read = std::make_unique<Read>(markup);
  ASSERT_TRUE(m_read->ok);
  m_view.setDocument(m_read->documents);
  QPrinter printer(QPrinter::ScreenResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath(QStringLiteral("all.pdf")));
  const int pages = m_view.printTo(&printer);
  ASSERT_GE(pages, 3);
  const QString text = pdfText(printer.outputFileName());
  const QStringList pageTexts = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
  EXPECT_EQ(pageTexts.size(), pages);
  for (int i = 0; i < 150; ++i)
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("\\bline %1\\b").arg(i))), 1) << i;
  EXPECT_TRUE(pageTexts.last().contains(QStringLiteral("second section")));
  EXPECT_TRUE(pageTexts.last().contains(QStringLiteral("FOOT-B")));
  EXPECT_FALSE(pageTexts.last().contains(QStringLiteral("line 149")));
  EXPECT_EQ(text.count(QStringLiteral("HEAD-A")), pages - 1);
  // A range prints just its pages.
  QPrinter range(QPrinter::ScreenResolution);
  range.setOutputFormat(QPrinter::PdfFormat);
  range.setOutputFileName(dir.filePath(QStringLiteral("range.pdf")));
  EXPECT_EQ(m_view.printTo(&range, 2, 3), 2);
  EXPECT_EQ(pdfText(range.outputFileName()).split(QLatin1Char('\f'), Qt::SkipEmptyParts).size(), 2);
}

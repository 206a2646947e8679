// The viewer's preferences saved to and read from the studio's settings, the
// drawing styles' fonts and pens, and a style change seen in the drawing.
#include "fake_studio.h"

#include "qdtracer.h"
#include "qdtracerpref.h"
#include "qdtracerprefgeneral.h"
#include "qdtsearchdialog.h"
#include "qdttoolbar.h"
#include "qdtstyle.h"
#include "qdtstylepanel.h"
#include "qdtview.h"
#include "qdzoomdialog.h"
#include "tcf.h"
#include "tdf.h"
#include "tdfobjects.h"
#include "toolkit/qdres.h"
#include "toolkit/qdstyle.h"

#include <QFile>
#include <QFileInfo>
#include <QButtonGroup>
#include <QComboBox>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kData = QStringLiteral(TRACER_DATA);

// The settings text of the preferences, and the preferences read back from it after a reset to defaults.
QByteArray saved() {
  std::unique_ptr<QDRes> group(QDTracerPref::instance()->toResources("tracer"));
  return QDRes::toText(group.get());
}

void restore(const QByteArray& text) {
  QDTracerPref* pref = QDTracerPref::instance();
  pref->defaults();
  std::unique_ptr<QDRes> read(QDRes::readText(text, QStringLiteral("settings")));
  ASSERT_NE(read, nullptr) << text.toStdString();
  pref->read(read.get());
}

class TracerPrefs : public testing::Test {
protected:
  static void SetUpTestSuite() { installFakeStudio(); }
  void TearDown() override { QDTracerPref::instance()->defaults(); }
};

TEST_F(TracerPrefs, DefaultsApplyWithoutSavedSettings) {
  QDTracerPref* pref = QDTracerPref::instance();
  pref->defaults();
  pref->read(nullptr);
  EXPECT_EQ(pref->timeFormat, QStringLiteral("%ss %mms %uus %nns"));
  EXPECT_EQ(pref->timeFormats.size(), 8);
  EXPECT_EQ(pref->selection, QColor(200, 200, 200));
  EXPECT_EQ(pref->pageBreakPenWidth, 0);
  EXPECT_TRUE(pref->step[QDTracerPref::StepSynchro]);
  EXPECT_FLOAT_EQ(pref->userZoom[0], 0.8f);
}

TEST_F(TracerPrefs, EverySettingSurvivesTheSettingsFile) {
  QDTracerPref* pref = QDTracerPref::instance();
  pref->defaults();
  const QByteArray defaults = saved();
  // Ints equal to their defaults are left out; the page-break pen width of 0 is written.
  EXPECT_FALSE(defaults.contains("header_h"));
  EXPECT_FALSE(defaults.contains("output_filename"));
  EXPECT_TRUE(defaults.contains("pen_width"));
  EXPECT_TRUE(defaults.contains("step_by_step"));
  EXPECT_TRUE(defaults.contains("tcf_style"));

  pref->headerHeight = 60;
  pref->printHeader = true;
  pref->printFooter = false;
  pref->background = QColor(10, 20, 30);
  pref->userZoom[2] = 0.4f;
  pref->step[QDTracerPref::StepReturn] = false;
  pref->outputFileName = QStringLiteral("/tmp/out.ps");
  pref->selectedTimeFormat = 3;
  pref->tooltip = false;
  QDTSearchDialog::setUseWildcard(false);
  const QByteArray text = saved();
  EXPECT_TRUE(text.contains("header_h")) << text.toStdString();
  restore(text);
  EXPECT_EQ(pref->headerHeight, 60);
  EXPECT_TRUE(pref->printHeader);
  EXPECT_FALSE(pref->printFooter);
  EXPECT_EQ(pref->background, QColor(10, 20, 30));
  EXPECT_FLOAT_EQ(pref->userZoom[2], 0.4f);
  EXPECT_FALSE(pref->step[QDTracerPref::StepReturn]);
  EXPECT_TRUE(pref->step[QDTracerPref::StepMessage]);
  EXPECT_EQ(pref->outputFileName, QStringLiteral("/tmp/out.ps"));
  EXPECT_FALSE(pref->tooltip);
  EXPECT_FALSE(QDTSearchDialog::useWildcard());
  // The selected format is current at once, before any preferences page is opened.
  EXPECT_EQ(pref->timeFormat, QStringLiteral("%ss"));
  EXPECT_EQ(saved(), text);
  // The studio asks with an empty name and hands back its whole settings tree.
  std::unique_ptr<QDRes> group(pref->toResources(QByteArray()));
  EXPECT_EQ(group->tag(), QByteArray("tracer"));
  pref->defaults();
  std::unique_ptr<QDRes> tree(QDRes::readText("settings { other { a = 1; } " + text + " }", QStringLiteral("tree")));
  ASSERT_NE(tree, nullptr);
  pref->read(tree.get());
  EXPECT_EQ(pref->headerHeight, 60);
}

TEST_F(TracerPrefs, IgnoresUnknownAndMistypedEntries) {
  QDTracerPref* pref = QDTracerPref::instance();
  restore("tracer { print { header_h = \"big\"; footer = 3; unknown = 4; } tooltip = 7; wrong = true; "
          "tcf_style { name = \"no such\"; style { id = 1; } } "
          "time_format { selected = 9; format = \"%ss\"; } }");
  EXPECT_EQ(pref->headerHeight, 50);
  EXPECT_TRUE(pref->printFooter);
  EXPECT_TRUE(pref->tooltip);
  // An index outside the list keeps the current format.
  EXPECT_EQ(pref->timeFormats, QStringList{QStringLiteral("%ss")});
  EXPECT_EQ(pref->timeFormat, QStringLiteral("%ss %mms %uus %nns"));
}

TEST_F(TracerPrefs, ConfigurationStylesAreSavedAndRestored) {
  QDTracerPref* pref = QDTracerPref::instance();
  // The configurations loaded when the viewer started.
  ASSERT_FALSE(pref->configurations().empty());
  TCF* tcf = pref->configurations().front()->at(0);
  ASSERT_NE(tcf, nullptr);
  QDTStyle* style = drawingStyle(tcf->firstStyle());
  ASSERT_NE(style, nullptr);
  style->setLineColor({1, 2, 3});
  style->setFontSize(17);
  const QByteArray text = saved();
  style->setLineColor({0, 0, 0});
  style->setFontSize(12);
  restore(text);
  EXPECT_EQ(style->lineColor(), (RGBValue{1, 2, 3}));
  EXPECT_EQ(*style->lineQColor(), QColor(1, 2, 3));
  EXPECT_EQ(style->fontSize(), 17);
}

TEST(TracerStyle, FontsFollowTheZoomAndTheStyle) {
  QDTStyle style(QStringLiteral("body"), 1);
  style.setFontSize(12);
  // Zoom types ascend from a quarter to twice the size; type 3 is the normal size.
  const int sizes[] = {0, 6, 9, 12, 15, 18, 24};
  for (int zoom = 0; zoom < 7; ++zoom) {
    const QFont* font = style.fontForZoom(zoom);
    if (!sizes[zoom]) {
      EXPECT_EQ(font, nullptr) << zoom;  // 3 points: no text
      continue;
    }
    ASSERT_NE(font, nullptr) << zoom;
    EXPECT_EQ(font->pointSize(), sizes[zoom]);
    EXPECT_EQ(font->family(), QStringLiteral("Microsoft Sans Serif"));
  }
  style.setTextStyle(TCFStyle::BOLD | TCFStyle::ITALIC);
  EXPECT_EQ(style.fontForZoom(6)->pointSize(), 24);
  style.setFontSize(10);  // the cached font follows
  const QFont* font = style.fontForZoom(6);
  EXPECT_EQ(font->pointSize(), 20);
  EXPECT_TRUE(font->bold());
  EXPECT_TRUE(font->italic());
  QFont chosen(QStringLiteral("Courier"), 14);
  chosen.setUnderline(true);
  style.setFromQFont(chosen);
  EXPECT_EQ(style.textStyle(), TCFStyle::UNDERLINE);
  EXPECT_EQ(style.font(), QStringLiteral("Courier"));
  EXPECT_EQ(style.fontForZoom(3)->pointSize(), 14);
}

TEST(TracerStyle, LineStylesGivePens) {
  const std::pair<int, Qt::PenStyle> table[] = {{1, Qt::DotLine}, {2, Qt::DashLine}, {3, Qt::DashDotLine},
                                                {4, Qt::DashDotDotLine}, {0, Qt::SolidLine}, {9, Qt::SolidLine}};
  for (const auto& [line, pen] : table) {
    QDTStyle style(QStringLiteral("s"), 1);
    style.setLineStyle(line);
    EXPECT_EQ(style.penStyle(), pen) << line;
  }
}

TEST_F(TracerPrefs, StepPopupChoosesTheKindsAStepAcquires) {
  QMainWindow main;
  QDTToolBar bar(QStringLiteral("test"), &main);
  ASSERT_NE(bar.stepMenu, nullptr);
  EXPECT_EQ(bar.stepOver->menu(), bar.stepMenu);
  QStringList texts;
  for (QAction* a : bar.stepMenu->actions()) texts << a->text();
  EXPECT_EQ(texts, (QStringList{"Messages", "Message Return", "Instance Creation", "Instance Destruction",
                                "Instance Notes", "Actions", "Synchronisations"}));
  // Unchecking writes the preference at once, before any step.
  bar.stepMenu->actions()[1]->setChecked(false);
  EXPECT_FALSE(QDTracerPref::instance()->step[QDTracerPref::StepReturn]);
  EXPECT_TRUE(QDTracerPref::instance()->step[QDTracerPref::StepMessage]);
  EXPECT_TRUE(saved().contains("return = false"));

  // Without returns a step goes on to the next call (its return before it is drawn as well).
  QDTracer window(1, {kData + QStringLiteral("/heating.tsf")}, {kData + QStringLiteral("/heating.tdf")});
  window.mnStepOver();
  EXPECT_EQ(window.view()->arrowCount(), 1);
  window.mnStepOver();
  EXPECT_EQ(window.view()->arrowCount(), 3);
  ASSERT_NE(window.view()->selected(), nullptr);
  EXPECT_NE(window.view()->selected()->asMessage(), nullptr);
}

TEST_F(TracerPrefs, ResetEmptiesTheDynamicFilesOnlyWhenConfirmed) {
  QTemporaryDir tmp;
  const QString tdf = tmp.filePath(QStringLiteral("heating.tdf"));
  ASSERT_TRUE(QFile::copy(kData + QStringLiteral("/heating.tdf"), tdf));
  QDTracer::interactive = false;
  QDTracer window(0, {kData + QStringLiteral("/heating.tsf")}, {tdf});
  ASSERT_EQ(window.view()->arrowCount(), 96);
  QDTracer::resetAnswer = false;  // "No"
  window.reset();
  EXPECT_GT(QFileInfo(tdf).size(), 0);
  EXPECT_EQ(window.view()->arrowCount(), 96);
  QDTracer::resetAnswer = true;  // "Yes"
  window.reset();
  QDTracer::resetAnswer = false;
  QDTracer::interactive = true;
  EXPECT_EQ(QFileInfo(tdf).size(), 0);
  EXPECT_EQ(window.view()->arrowCount(), 0);
}

TEST_F(TracerPrefs, ZoomDialogChoosesATypeAndEditsTheUserZooms) {
  QMainWindow main;
  QDTToolBar bar(QStringLiteral("test"), &main);
  QDTracer window(0, {kData + QStringLiteral("/heating.tsf")}, {kData + QStringLiteral("/heating.tdf")});
  QDTView* view = window.view();
  view->setZoomType(7);
  const int width = view->columnWidth();
  QDZoomDialog dialog(&window);
  dialog.setZoomType(7);
  EXPECT_TRUE(dialog.users()->button(0)->isChecked());
  EXPECT_EQ(dialog.presets()->checkedId(), -1);
  EXPECT_EQ(dialog.presets()->button(6)->text(), QStringLiteral("200%"));
  EXPECT_EQ(dialog.userSpin(0)->value(), 80);
  dialog.presetClicked(6);
  EXPECT_EQ(dialog.zoomType(), 6);
  EXPECT_EQ(dialog.users()->checkedId(), -1);
  // Cancel keeps the user zooms; OK stores them, redraws the diagram shown at one and renames its zoom box entry.
  dialog.userSpin(0)->setValue(150);
  dialog.done(QDialog::Rejected);
  EXPECT_FLOAT_EQ(QDTracerPref::instance()->userZoom[0], 0.8f);
  dialog.done(QDialog::Accepted);
  EXPECT_FLOAT_EQ(QDTracerPref::instance()->userZoom[0], 1.5f);
  EXPECT_GT(view->columnWidth(), width);
  EXPECT_EQ(bar.zoomBox->itemText(7), QStringLiteral("150%"));
  // User zooms stay within 1% and 500%.
  QDTracerPref::instance()->setUserZoom(8, 0.0f);
  EXPECT_FLOAT_EQ(QDTracerPref::instance()->userZoom[1], 0.01f);
  QDTracerPref::instance()->setUserZoom(9, 1.0f / 3);
  EXPECT_EQ(bar.zoomBox->itemText(9), QStringLiteral("33.3333%"));
}

TEST_F(TracerPrefs, GeneralPageShowsAndAppliesTheSettings) {
  QDTracerPref* pref = QDTracerPref::instance();
  QDTracerPrefGeneral* page = pref->generalPage();
  EXPECT_EQ(page->title(), QStringLiteral("UML/SD Viewer"));
  EXPECT_EQ(page->tag(), QStringLiteral("tracer-pref-styles"));
  std::unique_ptr<QWidget> widget(page->createWidget(nullptr));
  EXPECT_EQ(page->formats()->count(), 8);
  EXPECT_TRUE(page->headerBox()->isChecked());
  // The preview shows 1234567 of the format's last unit.
  page->formats()->setCurrentIndex(3);
  page->cbTimeFormatChanged(page->formats()->currentText());
  EXPECT_EQ(page->preview()->text(), TDF::formatTimeValue(QStringLiteral("%ss"), 1234567, TDF::Seconds));
  EXPECT_EQ(QDTracerPrefGeneral::unitOfFormat(QStringLiteral("%0H:%0M.%0s")), TDF::Seconds);
  EXPECT_EQ(QDTracerPrefGeneral::unitOfFormat(QStringLiteral("%ss %mms %uus %nns")), TDF::Nanoseconds);
  EXPECT_EQ(QDTracerPrefGeneral::unitOfFormat(QStringLiteral("%0H:%0M")), TDF::Minutes);
  // The background colour is kept at once, even when the dialog is cancelled.
  page->backgroundButton()->setColor(QColor(5, 6, 7));
  page->cancel();
  EXPECT_EQ(pref->background, QColor(5, 6, 7));
  // Apply takes the check boxes and the selected format; removing a format leaves the first selected.
  page->headerBox()->setChecked(false);
  QDTracer::interactive = false;
  page->pbTimeFormatRemove();
  QDTracer::interactive = true;
  EXPECT_EQ(page->formats()->count(), 7);
  page->formats()->setCurrentIndex(2);
  page->apply();
  EXPECT_FALSE(pref->printHeader);
  EXPECT_EQ(pref->timeFormats.size(), 7);
  EXPECT_FALSE(pref->timeFormats.contains(QStringLiteral("%ss")));
  EXPECT_EQ(pref->selectedTimeFormat, 2);
  EXPECT_EQ(pref->timeFormat, QStringLiteral("%ss %mms"));
  page->defaults();
  page->updateContents();
  EXPECT_TRUE(page->headerBox()->isChecked());
}

TEST_F(TracerPrefs, StylePageGivesAColourToEverySelectedStyle) {
  QDTracerPref* pref = QDTracerPref::instance();
  auto* panel = qobject_cast<QDTStylePanel*>(pref->generalPage()->childItem());
  ASSERT_NE(panel, nullptr);
  TCF* tcf = pref->configurations().front()->at(0);
  EXPECT_EQ(panel->title(), tcf->name());
  std::unique_ptr<QWidget> widget(panel->createWidget(nullptr));
  QListWidget* list = panel->list();
  ASSERT_GE(list->count(), 3);
  for (int i = 1; i < list->count(); ++i) EXPECT_LE(list->item(i - 1)->text(), list->item(i)->text());
  for (int i = 0; i < 3; ++i) list->item(i)->setSelected(true);
  panel->textButton()->setColor(QColor(9, 8, 7));
  int changed = 0;
  for (const QDTStyleCopy& c : panel->copies()) changed += c.text == QColor(9, 8, 7);
  EXPECT_EQ(changed, 3);
  panel->apply();
  int styles = 0;
  for (int i = 0; i < tcf->styles().count(); ++i) styles += tcf->styles().at(i)->textColor() == RGBValue{9, 8, 7};
  EXPECT_EQ(styles, 3);
}

// How many pixels of a colour a drawing of the diagram holds.
int pixelsOf(QDTView* view, const QColor& colour) {
  QImage image(view->widget()->size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    view->paintDiagram(painter, image.rect());
  }
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour;
  return n;
}

TEST_F(TracerPrefs, StyleAndColourChangesShowInTheDrawing) {
  QDTracer window(0, {kData + QStringLiteral("/heating.tsf")}, {kData + QStringLiteral("/heating.tdf")});
  ASSERT_FALSE(window.staticLoadFailed());
  QDTView* view = window.view();
  ASSERT_NE(view->configuration(), nullptr);
  QDTStyle* body = drawingStyle(view->configuration()->defaultStyle(TCF::MESSAGE_BODY));
  ASSERT_NE(body, nullptr);
  const QColor marker(12, 200, 34);
  EXPECT_EQ(pixelsOf(view, marker), 0);
  body->setLineColor({12, 200, 34});
  EXPECT_GT(pixelsOf(view, marker), 0);
  body->setLineColor({0, 0, 0});

  QDTracerPref::instance()->background = QColor(1, 99, 7);
  QDTracerPref::instance()->notifyUpdated();
  EXPECT_GT(pixelsOf(view, QColor(1, 99, 7)), view->widget()->width() * view->widget()->height() / 2);
}

}  // namespace

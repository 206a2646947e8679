// The curve viewer on the offscreen platform: axis steps, loading and the
// three chart modes, the chart view, the configuration dialog and its files,
// the preferences, printing, HTML export, and a table written by dvw2xrd.
#include "fake_studio.h"
#include "qdkvxconfig.h"
#include "qdkvxgraphic.h"
#include "qdkvxpref.h"
#include "qdkvxviewer.h"

#include "repdoc/dexporthtml.h"
#include "toolkit/qdlogmonitor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace {

QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Collects the errors of an export.
class ErrorLog : public QDILogMonitor {
public:
  void log(const QString&) override {}
  void error(const QString& text) override { errors.append(text); }
  int errorCount() const override { return int(errors.size()); }
  void resetError() override { errors.clear(); }
  QStringList errors;
};

class KvxViewerTest : public testing::Test {
protected:
  void SetUp() override {
    QDKVXViewer::setInteractive(false);
    QDKVXConfig::setBatchAnswers(true);
    QDKVXViewer::setStudio(nullptr);
    QDKVXPref::instance()->setDefaultColors();
    QDKVXPref::instance()->setDefaultStyles();
  }
  void TearDown() override {
    m_viewer.reset();
    QDKVXViewer::setStudio(nullptr);
  }
  QString write(const QByteArray& bytes, const QString& name = QStringLiteral("t.kvx")) {
    const QString path = m_dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  QDKVXViewer* open(const QStringList& paths) {
    m_viewer = std::make_unique<QDKVXViewer>();
    QStringList files = paths;
    m_viewer->setFiles(&files, nullptr, 0);
    return m_viewer.get();
  }
  static int points(DGraphic* chart) {
    int n = 0;
    for (DItem* c = chart ? chart->child() : nullptr; c; c = c->next())
      if (DCurve* curve = c->toCurve())
        for (DItem* p = curve->child(); p; p = p->next()) ++n;
    return n;
  }
  static float coord(DItem* point, const QString& axisName) {
    DPoint* p = point->toPoint();
    for (DCoord* c = p->coords(); c; c = c->next())
      if (c->axis()->name() == axisName) return c->value();
    return NAN;
  }
  static DCurve* curve(DGraphic* chart, int index) {
    for (DItem* c = chart->child(); c; c = c->next())
      if (c->toCurve() && index-- == 0) return c->toCurve();
    return nullptr;
  }
  QTemporaryDir m_dir;
  std::unique_ptr<QDKVXViewer> m_viewer;
};

TEST_F(KvxViewerTest, NiceValueRoundsToOneOrTwoSignificantDigits) {
  const struct {
    float x, nice;
  } cases[] = {{0, 1},      {0.037f, 0.04f}, {0.25f, 0.3f}, {0.7f, 0.7f}, {1.75f, 2}, {3.3f, 3.5f}, {7.5f, 8},
               {23, 25},    {27.6f, 30},     {62, 60},      {99, 100},    {150, 150}, {1234, 1200}, {1250, 1300}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(QDKVXViewer::niceValue(c.x), c.nice) << c.x;
}

TEST_F(KvxViewerTest, NiceValueEndsForValuesBeyondTheFloatRange) {
  EXPECT_TRUE(std::isfinite(QDKVXViewer::niceValue(INFINITY)));
  EXPECT_GT(QDKVXViewer::niceValue(INFINITY), 1e38f);
  EXPECT_EQ(QDKVXViewer::niceValue(NAN), 1.0f);
  EXPECT_FLOAT_EQ(QDKVXViewer::niceValue(-23), 25);
  EXPECT_GT(QDKVXViewer::niceValue(1e-40f), 0.0f);
}

TEST_F(KvxViewerTest, AxisStepsComeFromTheRangeOrTheConfiguration) {
  QDKVXSettings settings;
  DAxis time(QStringLiteral("x"));
  time.setProperty(DAxis::LOW, 0);
  time.setProperty(DAxis::HIGH, 99);
  kvxAxisSetup(&time, QDKVXSettings::X, true, settings);
  EXPECT_EQ(time.property(DAxis::LINES), 25.0f);
  EXPECT_EQ(time.property(DAxis::UNITS), 25.0f);
  EXPECT_EQ(time.property(DAxis::DOTS), 6.25f);

  DAxis flat(QStringLiteral("y"));
  flat.setProperty(DAxis::LOW, 4);
  flat.setProperty(DAxis::HIGH, 4);
  kvxAxisSetup(&flat, QDKVXSettings::Y, false, settings);
  EXPECT_EQ(flat.property(DAxis::LINES), 1.0f);
  EXPECT_EQ(flat.property(DAxis::DOTS), 1.0f);

  DAxis infinite(QStringLiteral("y"));
  infinite.setProperty(DAxis::LOW, -INFINITY);
  infinite.setProperty(DAxis::HIGH, INFINITY);
  kvxAxisSetup(&infinite, QDKVXSettings::Y, false, settings);
  EXPECT_TRUE(infinite.hasProperty(DAxis::LINES));

  DAxis none(QStringLiteral("z"));
  kvxAxisSetup(&none, QDKVXSettings::Z, false, settings);
  EXPECT_FALSE(none.hasProperty(DAxis::LINES));

  settings.automaticScale = false;
  settings.showUnits[QDKVXSettings::Z] = false;
  settings.lineStep[QDKVXSettings::Z] = 7;
  kvxAxisSetup(&none, QDKVXSettings::Z, false, settings);
  EXPECT_EQ(none.property(DAxis::LINES), 7.0f);
  EXPECT_FALSE(none.hasProperty(DAxis::UNITS));
  EXPECT_EQ(none.property(DAxis::DOTS), 0.5f);
}

TEST_F(KvxViewerTest, LoadingGivesTheFirstThreeColumnsTheirRoles) {
  QDKVXViewer* viewer = open({write("a\tb\tc\n1\t10\t100\n2\t20\t200\n3\t30\t300\n")});
  ASSERT_EQ(viewer->items().size(), 3);
  QDKVXItem* a = viewer->item(QStringLiteral("a"));
  EXPECT_TRUE(a->displayed);
  EXPECT_EQ(viewer->xItem(), a);
  EXPECT_EQ(viewer->yItem(), viewer->item(QStringLiteral("b")));
  EXPECT_TRUE(viewer->item(QStringLiteral("c"))->asZ);
  EXPECT_EQ(a->text(1), QStringLiteral("3"));
  EXPECT_EQ(a->text(2), QStringLiteral("1"));
  EXPECT_EQ(a->text(3), QStringLiteral("3"));
  EXPECT_EQ(a->iconName(), QStringLiteral("kvx_t_xpm"));
  // Curves mode draws a against 0, 1, 2.
  DGraphic* chart = viewer->graphic()->chart();
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->graphicType(), DGraphic::XY);
  EXPECT_EQ(chart->title(), QStringLiteral("Graphic"));
  DCurve* first = curve(chart, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name(), QStringLiteral("a"));
  EXPECT_EQ(coord(first->child()->next(), QStringLiteral("x")), 1.0f);
  EXPECT_EQ(coord(first->child()->next(), QStringLiteral("y")), 2.0f);
  EXPECT_EQ(chart->axis(QStringLiteral("x"))->title(), QStringLiteral("time"));
  EXPECT_EQ(first->style(), QDKVXPref::instance()->curveStyle(0));
}

TEST_F(KvxViewerTest, EachModeBuildsItsChart) {
  QDKVXViewer* viewer = open({write("x\ty\tz\tw\n1\t10\t5\t0\n2\t20\t6\t0\n3\t\t7\n")});
  viewer->setDisplayMode(QDKVXViewer::XY);
  DGraphic* xy = viewer->graphic()->chart();
  ASSERT_NE(xy, nullptr);
  // X (1, 2, 3) against Y (10, 20): two points.
  EXPECT_EQ(points(xy), 2);
  DItem* second = curve(xy, 0)->child()->next();
  EXPECT_EQ(coord(second, QStringLiteral("x")), 2.0f);
  EXPECT_EQ(coord(second, QStringLiteral("y")), 20.0f);
  EXPECT_EQ(xy->axis(QStringLiteral("x"))->title(), QStringLiteral("x"));
  EXPECT_EQ(viewer->item(QStringLiteral("x"))->iconName(), QStringLiteral("kvx_x_xpm"));
  EXPECT_EQ(viewer->item(QStringLiteral("z"))->iconName(), QStringLiteral("kvx_0_xpm"));

  viewer->setDisplayMode(QDKVXViewer::XYZ);
  DGraphic* xyz = viewer->graphic()->chart();
  ASSERT_NE(xyz, nullptr);
  EXPECT_EQ(xyz->graphicType(), DGraphic::XYZ);
  EXPECT_EQ(points(xyz), 2);
  EXPECT_EQ(xyz->axis(QStringLiteral("y"))->title(), QStringLiteral("y"));
  EXPECT_EQ(viewer->item(QStringLiteral("z"))->iconName(), QStringLiteral("kvx_z_xpm"));
  viewer->toggleAsZ(viewer->item(QStringLiteral("x")));
  EXPECT_EQ(viewer->item(QStringLiteral("x"))->iconName(), QStringLiteral("kvx_xz_xpm"));

  // In XYZ mode "Display as Y" moves the current Y.
  viewer->setAsY(viewer->item(QStringLiteral("w")));
  EXPECT_EQ(viewer->yItem(), viewer->item(QStringLiteral("w")));
  EXPECT_FALSE(viewer->item(QStringLiteral("y"))->asY);

  viewer->setDisplayMode(QDKVXViewer::Curves);
  viewer->doubleClicked(viewer->item(QStringLiteral("x")));
  EXPECT_EQ(viewer->graphic()->chart(), nullptr);
}

TEST_F(KvxViewerTest, NoCurrentXGivesNoXYChart) {
  QDKVXViewer* viewer = open({write("a\n1\n2\n")});
  viewer->setDisplayMode(QDKVXViewer::XY);
  // The only column is X; with no Y column there is no point.
  EXPECT_EQ(viewer->graphic()->chart(), nullptr);
  viewer->setFiles(nullptr, nullptr, 0);
  EXPECT_EQ(viewer->xItem(), nullptr);
  EXPECT_EQ(viewer->graphicXY(), nullptr);
}

TEST_F(KvxViewerTest, ReloadKeepsTheChoicesOfColumnsThatRemain) {
  const QString path = write("a\tb\tc\n1\t2\t3\n");
  QDKVXViewer* viewer = open({path});
  viewer->doubleClicked(viewer->item(QStringLiteral("c")));
  QDKVXItem* c = viewer->item(QStringLiteral("c"));
  DStyle* style = c->style();
  write("b\tc\n5\t6\n7\t8\n");
  viewer->reload();
  ASSERT_EQ(viewer->items().size(), 2);
  EXPECT_EQ(viewer->item(QStringLiteral("c")), c);
  EXPECT_TRUE(c->displayed);
  EXPECT_EQ(c->style(), style);
  EXPECT_EQ(c->text(1), QStringLiteral("2"));
  EXPECT_EQ(c->text(3), QStringLiteral("8"));
  // a was X and is gone: the first column of the reload becomes X.
  EXPECT_EQ(viewer->xItem(), viewer->item(QStringLiteral("b")));
  EXPECT_TRUE(viewer->item(QStringLiteral("b"))->asX);
}

TEST_F(KvxViewerTest, LaterFilesReplaceColumnsOfTheSameName) {
  QByteArray wide;
  for (int i = 0; i < 21; ++i) wide += (i ? "\tc" : "c") + QByteArray::number(i);
  QDKVXViewer* viewer = open({write("a\tb\n1\t2\n", QStringLiteral("one.kvx")), write("b\n9\n9\n", QStringLiteral("two.kvx")),
                              write(wide + "\n", QStringLiteral("wide.kvx")),
                              m_dir.filePath(QStringLiteral("missing.kvx"))});
  EXPECT_EQ(viewer->item(QStringLiteral("b"))->text(1), QStringLiteral("2"));
  EXPECT_EQ(viewer->item(QStringLiteral("b"))->text(2), QStringLiteral("9"));
  EXPECT_EQ(viewer->item(QStringLiteral("c20"))->style(), QDKVXPref::instance()->curveStyle(0));
  EXPECT_EQ(viewer->items().size(), 23);
}

TEST_F(KvxViewerTest, ValuesBeyondTheFloatRangeAreListedButNotDrawn) {
  QDKVXViewer* viewer = open({write("a\tb\n1\t1e39\n2\t5\n3\t-1e39\n")});
  EXPECT_EQ(viewer->item(QStringLiteral("b"))->text(3), QStringLiteral("inf"));
  viewer->doubleClicked(viewer->item(QStringLiteral("b")));
  EXPECT_EQ(points(viewer->graphic()->chart()), 4);
  viewer->resize(600, 400);
  EXPECT_FALSE(viewer->grab().isNull());
}

TEST_F(KvxViewerTest, ItemPopupEntriesFollowTheMode) {
  QDKVXViewer* viewer = open({write("a\tb\n1\t2\n")});
  QDKVXItem* b = viewer->item(QStringLiteral("b"));
  std::unique_ptr<QMenu> menu(viewer->createItemPopup(b, nullptr));
  QList<QAction*> actions = menu->actions();
  ASSERT_EQ(actions.size(), 4);
  EXPECT_TRUE(actions[0]->isEnabled());
  EXPECT_FALSE(actions[1]->isEnabled());
  EXPECT_TRUE(actions[2]->isChecked());
  viewer->setDisplayMode(QDKVXViewer::XY);
  viewer->itemPopupActivated(b, 1);
  EXPECT_EQ(viewer->xItem(), b);
  EXPECT_FALSE(viewer->item(QStringLiteral("a"))->asX);
  EXPECT_EQ(b->iconName(), QStringLiteral("kvx_xy_xpm"));
}

TEST_F(KvxViewerTest, TheChartViewWidensFlatAxesAndKeepsItsViewSettings) {
  QDKVXViewer* viewer = open({write("a\tb\tc\n4\t1\t2\n4\t2\t3\n")});
  QDKVXGraphic* view = viewer->graphic();
  DAxis* y = view->chart()->axis(QStringLiteral("y"));
  EXPECT_EQ(y->property(DAxis::LOW), 3.0f);
  EXPECT_EQ(y->property(DAxis::HIGH), 5.0f);
  // An XY chart offers only the legend.
  std::unique_ptr<QMenu> menu(view->createPopup(nullptr));
  int enabled = 0;
  for (QAction* a : menu->actions()) enabled += !a->isSeparator() && a->isEnabled();
  EXPECT_EQ(enabled, 1);
  view->popupActivated(QDKVXGraphic::DisplayLegend);
  EXPECT_EQ(view->chart()->display(), DGraphic::NOLEGEND);
  viewer->setDisplayMode(QDKVXViewer::XYZ);
  EXPECT_EQ(view->chart()->display(), DGraphic::NOLEGEND);
  view->popupActivated(QDKVXGraphic::ViewXY);
  viewer->reload();
  EXPECT_FLOAT_EQ(view->chart()->phi(), 1.57f);
  EXPECT_FLOAT_EQ(view->chart()->theta(), 1.57f);
  // A turning XYZ chart keeps turning when rebuilt, and stops in curves mode.
  view->motionTimer().start(100);
  viewer->doubleClicked(viewer->item(QStringLiteral("a")));
  EXPECT_TRUE(view->isMoving());
  viewer->setDisplayMode(QDKVXViewer::Curves);
  EXPECT_FALSE(view->isMoving());
}

TEST_F(KvxViewerTest, ContentsFollowTheWindowWithAFloorOf500) {
  QDKVXGraphic view;
  view.resize(400, 300);
  view.show();
  QApplication::processEvents();
  EXPECT_EQ(view.contentsSize(), QSize(500, 500));
  view.resize(900, 700);
  QApplication::processEvents();
  EXPECT_EQ(view.contentsSize(), QSize(880, 680));
}

TEST_F(KvxViewerTest, TheNavigatorGivesEveryStyleItsFontBack) {
  QDKVXViewer* viewer = open({write("a\tb\tc\n1\t2\t3\n2\t3\t1\n")});
  viewer->resize(400, 300);
  viewer->show();
  QApplication::processEvents();
  QList<DFont*> before;
  for (DStyle* s : QDKVXPref::instance()->allStyles()) before.append(s->font());
  QDKVXPane pane(viewer->graphic(), QDScrollPane::Navigator, nullptr);
  pane.resize(100, 100);
  EXPECT_FALSE(pane.grab().isNull());
  for (int i = 0; i < before.size(); ++i) EXPECT_EQ(QDKVXPref::instance()->allStyles()[i]->font(), before[i]);
}

TEST_F(KvxViewerTest, TheDefaultConfigurationFileIsExact) {
  QDKVXConfig config;
  const QString path = m_dir.filePath(QStringLiteral("myconf"));
  QDKVXConfig::setBatchAnswers(true, path);
  config.save();
  QByteArray expected = "kvxconfig = {\n  graphic_title = \"Graphic\";\n  automatic_scale = true;\n";
  for (const char* kind : {"line", "unit", "dot"})
    for (const char* axis : {"x", "y", "z"}) expected += QByteArray("  show_") + kind + "_" + axis + "_ = true;\n";
  for (const char* kind : {"line", "unit", "dot"})
    for (const char* axis : {"x", "y", "z"})
      expected += QByteArray("  step_") + kind + "_" + axis + "_ = \"" + (kind[0] == 'd' ? "0.5" : "1") + "\";\n";
  expected += "}\n";
  EXPECT_EQ(readAll(path + QStringLiteral(".cfx")), expected);
  // A name with an extension is kept.
  QDKVXConfig::setBatchAnswers(true, m_dir.filePath(QStringLiteral("my.conf")));
  config.save();
  EXPECT_TRUE(QFile::exists(m_dir.filePath(QStringLiteral("my.conf"))));
}

TEST_F(KvxViewerTest, ConfigurationFilesRoundTripAndRefuseToReplaceWhenAnsweredNo) {
  QDKVXConfig config;
  config.titleEdit()->setText(QStringLiteral("R&D \"loop\""));
  config.automaticBox()->setChecked(false);
  config.showBox(1, 1)->setChecked(false);
  config.stepEdit(0, 2)->setText(QStringLiteral("2.5"));
  const QString path = m_dir.filePath(QStringLiteral("c.cfx"));
  QDKVXConfig::setBatchAnswers(true, path);
  config.save();
  const QByteArray saved = readAll(path);
  EXPECT_TRUE(saved.contains("graphic_title = \"R&#26;D &#22;loop&#22;\";")) << saved.constData();

  QDKVXConfig other;
  QDKVXConfig::setBatchAnswers(true, path);
  other.load();
  EXPECT_EQ(other.titleEdit()->text(), QStringLiteral("R&D \"loop\""));
  EXPECT_FALSE(other.automaticBox()->isChecked());
  EXPECT_FALSE(other.showBox(1, 1)->isChecked());
  EXPECT_EQ(other.stepEdit(0, 2)->text(), QStringLiteral("2.5"));
  EXPECT_FALSE(other.stepEdit(1, 1)->isEnabled());
  EXPECT_TRUE(other.axisGroup(0)->isEnabled());

  // Saving over it, answered No, writes nothing.
  other.titleEdit()->setText(QStringLiteral("changed"));
  QDKVXConfig::setBatchAnswers(true, path, false);
  other.save();
  EXPECT_EQ(readAll(path), saved);
  QDKVXConfig::setBatchAnswers(true, path, true);
  other.save();
  EXPECT_TRUE(readAll(path).contains("\"changed\""));

  // A file without "automatic_scale" leaves it unchecked; an unreadable one changes nothing.
  const QString partial = m_dir.filePath(QStringLiteral("p.cfx"));
  QFile file(partial);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("kvxconfig = {\n  graphic_title = \"T\";\n}\n");
  file.close();
  QDKVXConfig third;
  QDKVXConfig::setBatchAnswers(true, partial);
  third.load();
  EXPECT_FALSE(third.automaticBox()->isChecked());
  QDKVXConfig::setBatchAnswers(true, m_dir.filePath(QStringLiteral("none.cfx")));
  third.titleEdit()->setText(QStringLiteral("kept"));
  third.load();
  EXPECT_EQ(third.titleEdit()->text(), QStringLiteral("kept"));
}

TEST_F(KvxViewerTest, OkReplacesBadStepsAndCancelRestoresTheWidgets) {
  QDKVXConfig config;
  config.automaticBox()->setChecked(false);
  config.stepEdit(0, 0)->setText(QStringLiteral("0"));
  config.stepEdit(1, 0)->setText(QStringLiteral("-2"));
  config.stepEdit(0, 1)->setText(QString());
  config.stepEdit(2, 0)->setText(QStringLiteral("0"));
  config.stepEdit(0, 2)->setText(QStringLiteral("4"));
  config.accept();
  EXPECT_EQ(config.lineStep(0), 1.0f);
  EXPECT_EQ(config.unitStep(0), 1.0f);
  EXPECT_EQ(config.lineStep(1), 1.0f);
  EXPECT_EQ(config.dotStep(0), 0.5f);
  EXPECT_EQ(config.lineStep(2), 4.0f);
  EXPECT_FALSE(config.automaticScale());

  // The automatic scale follows its box at once; Cancel does not bring it back.
  config.automaticBox()->setChecked(true);
  EXPECT_FALSE(config.axisGroup(1)->isEnabled());
  config.titleEdit()->setText(QStringLiteral("unconfirmed"));
  config.reject();
  EXPECT_TRUE(config.automaticScale());
  EXPECT_EQ(config.titleEdit()->text(), QStringLiteral("Graphic"));
  EXPECT_EQ(config.stepEdit(0, 2)->text(), QStringLiteral("4"));
}

TEST_F(KvxViewerTest, PreferencesRoundTripThroughTheSettingsGroup) {
  QDKVXPref* pref = QDKVXPref::instance();
  EXPECT_EQ(pref->paneColor(), QColor(0, 0, 255));
  EXPECT_EQ(pref->paneBackgroundColor(), QColor(255, 255, 200));
  EXPECT_TRUE(pref->curveStyle(0)->backColor()->equal(0, 0, 255));
  EXPECT_TRUE(pref->curveStyle(1)->backColor()->equal(0, 255, 0));
  EXPECT_EQ(pref->curveStyle(20), pref->curveStyle(0));

  pref->setColors(QColor(1, 2, 3), QColor(4, 5, 6), QColor(7, 8, 9));
  pref->curveStyle(19)->setBackColor(DColor::getColor(9, 9, 9));
  std::unique_ptr<QDResGroup> group(pref->toResources());
  const QByteArray text = QDRes::toText(group.get());
  EXPECT_TRUE(text.startsWith("kvx_viewer = {\n  background = rgb( 1, 2, 3 );\n  pane_back = rgb( 7, 8, 9 );\n  pane = rgb( 4, 5, 6 );\n"))
      << text.constData();
  EXPECT_TRUE(text.contains("sty_curve_20 = {"));
  EXPECT_FALSE(text.contains("sty_curve_21"));
  pref->setDefaultColors();
  pref->setDefaultStyles();
  std::unique_ptr<QDRes> reread(QDRes::readText(text, QStringLiteral("settings")));
  pref->fromResources(reread.get());
  EXPECT_EQ(pref->paneColor(), QColor(4, 5, 6));
  EXPECT_EQ(pref->backgroundColor(), QColor(1, 2, 3));
  EXPECT_TRUE(pref->curveStyle(19)->backColor()->equal(9, 9, 9));

  // A group holding only "pane" changes only the pane; another tag changes nothing.
  std::unique_ptr<QDRes> pane(QDRes::readText("kvx_viewer = { pane = rgb( 255, 0, 0 ); }", QStringLiteral("s")));
  pref->fromResources(pane.get());
  EXPECT_EQ(pref->paneColor(), QColor(255, 0, 0));
  EXPECT_EQ(pref->backgroundColor(), QColor(1, 2, 3));
  std::unique_ptr<QDRes> other(QDRes::readText("other = { pane = rgb( 0, 255, 0 ); }", QStringLiteral("s")));
  pref->fromResources(other.get());
  EXPECT_EQ(pref->paneColor(), QColor(255, 0, 0));

  // "Defaults" on the pages resets at once; Cancel does not bring the old values back.
  pref->stylesPage()->defaults();
  pref->stylesPage()->cancel();
  EXPECT_TRUE(pref->curveStyle(19)->backColor()->equal(191, 0, 0));
  pref->generalPage()->defaults();
  EXPECT_EQ(pref->paneColor(), QColor(0, 0, 255));
  EXPECT_EQ(pref->generalPage()->childItem(), pref->stylesPage());
}

TEST_F(KvxViewerTest, PrintingKeepsTheTitleAndAxisTexts) {
  QDKVXViewer* viewer = open({write("speed\tload\n1\t2\n2\t4\n3\t9\n")});
  viewer->setDisplayMode(QDKVXViewer::XY);
  QPrinter printer(QPrinter::ScreenResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(m_dir.filePath(QStringLiteral("chart.pdf")));
  ASSERT_TRUE(viewer->printTo(&printer));
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {printer.outputFileName(), QStringLiteral("-")});
  ASSERT_TRUE(p.waitForFinished(20000)) << "pdftotext (poppler-utils) is needed";
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_TRUE(text.contains(QStringLiteral("Graphic"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("speed"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Y"))) << text.toStdString();
}

TEST_F(KvxViewerTest, HtmlExportIsWellFormedWithWorkingRelativeLinks) {
  FakeStudio studio;
  QDKVXViewer::setStudio(&studio);
  QDKVXViewer* viewer = open({write("a\tb\tc\n1\t2\t3\n2\t3\t1\n")});
  viewer->setDisplayMode(QDKVXViewer::XYZ);
  ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("Mixed")));
  const QString out = m_dir.filePath(QStringLiteral("Mixed/Case Export"));
  ErrorLog log;
  viewer->exportHTML(out, QString(), nullptr, &log);
  EXPECT_TRUE(log.errors.isEmpty()) << log.errors.join(u'\n').toStdString();
  // The chart stays with the view.
  ASSERT_NE(viewer->graphic()->chart(), nullptr);
  EXPECT_EQ(viewer->graphic()->chart()->parent(), nullptr);
  int pages = 0, links = 0;
  for (QDirIterator it(out, {QStringLiteral("*.html")}, QDir::Files); it.hasNext();) {
    const QString page = it.next();
    ++pages;
    QProcess tidy;
    tidy.start(QStringLiteral("tidy"), {QStringLiteral("-q"), QStringLiteral("-e"), page});
    ASSERT_TRUE(tidy.waitForFinished(20000));
    EXPECT_LT(tidy.exitCode(), 2) << tidy.readAllStandardError().toStdString();
    const QString html = QString::fromUtf8(readAll(page));
    static const QRegularExpression ref(QStringLiteral("(?:href|src)=\"([^\"#]+)\""), QRegularExpression::CaseInsensitiveOption);
    for (auto m = ref.globalMatch(html); m.hasNext();) {
      const QString target = m.next().captured(1);
      if (target.contains(u':')) continue;
      ++links;
      EXPECT_TRUE(QFile::exists(QFileInfo(page).dir().filePath(target))) << target.toStdString();
    }
  }
  EXPECT_GE(pages, 1);
  EXPECT_GE(links, 1);
  std::unique_ptr<QDViewerHTMLWriter> writer(QDKVXViewer::newHtmlWriter(out));
  EXPECT_EQ(writer->baseForLink(), QDir::cleanPath(out));
  // Without a chart, the export does nothing.
  viewer->setFiles(nullptr, nullptr, 0);
  viewer->exportHTML(m_dir.filePath(QStringLiteral("none")), QString(), nullptr, nullptr);
  EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("none"))));
  m_viewer.reset();
}

TEST_F(KvxViewerTest, TheStudioMenuFollowsActivation) {
  QMainWindow main;
  FakeStudio studio;
  studio.main = &main;
  QDKVXViewer::setStudio(&studio);
  QDKVXViewer* first = open({write("a\tb\n1\t2\n")});
  auto second = std::make_unique<QDKVXViewer>();
  EXPECT_EQ(second->windowTitle().left(9), QStringLiteral("Graphic ["));
  EXPECT_NE(first->windowTitle(), second->windowTitle());
  first->activated();
  ASSERT_NE(first->graphicsMenu(), nullptr);
  EXPECT_EQ(first->menuId(), 17);
  first->setDisplayMode(QDKVXViewer::XY);
  QList<QAction*> entries = first->graphicsMenu()->actions();
  ASSERT_EQ(entries.size(), 9);
  EXPECT_FALSE(entries[0]->isChecked());
  EXPECT_TRUE(entries[1]->isChecked());
  first->mnHighlighted(QDKVXViewer::MenuXYZ);
  EXPECT_EQ(main.statusBar()->currentMessage(), QStringLiteral("Display XYZ curve"));
  first->mnHighlighted(QDKVXViewer::MenuConfigure);
  EXPECT_TRUE(main.statusBar()->currentMessage().isEmpty());
  first->desactivated();
  EXPECT_EQ(studio.removed, QList<int>{17});
  EXPECT_EQ(first->menuId(), -1);
  second->activated();
  EXPECT_EQ(second->menuId(), 18);
  EXPECT_EQ(main.menuBar()->actions().size(), 1);
  second.reset();
  m_viewer.reset();
}

// A table that dvw2xrd writes for a looped test opens in each mode.
TEST_F(KvxViewerTest, ACurveTableOfTheConverterOpensInEachMode) {
  const QByteArray rod =
      "DRAVO Brenvik ROD:1.1.0\nMO m\nNS S1\n"
      "NT RAMP (1/3)\nNB 1\nNV speed\nIN 1\nVA 10<=..<=20\nV1 15\nRV CORRECT\nNV load\nIN 'A'\nVA 'A'\nV1 'A'\n"
      "NT RAMP (2/3)\nNB 1\nNV speed\nIN 2\nVA 11\nV1 11\nRV CORRECT\nNV load\nIN 'B'\nVA 'B'\nV1 'C'\n"
      "NT RAMP (3/3)\nNB 1\nNV speed\nIN 4\nVA 12<=..<=22\nV1 -3\nNV load\nIN 'D'\nVA 'D'\nV1 'D'\n";
  write(rod, QStringLiteral("r.rod"));
  QProcess dvw2xrd;
  dvw2xrd.setWorkingDirectory(m_dir.path());
  dvw2xrd.start(QStringLiteral(DVW2XRD), {QStringLiteral("-g"), QStringLiteral("r.rod")});
  ASSERT_TRUE(dvw2xrd.waitForFinished(20000));
  ASSERT_EQ(dvw2xrd.exitCode(), 0) << dvw2xrd.readAllStandardError().toStdString();
  const QString table = m_dir.filePath(QStringLiteral("r_1.kvx"));
  ASSERT_TRUE(QFile::exists(table));

  QDKVXFile file;
  ASSERT_TRUE(file.read(table));
  QStringList names;
  for (int i = 0; i < file.columnCount(); ++i) names << file.column(i)->name();
  EXPECT_EQ(names.mid(0, 4), (QStringList{"ini_speed", "min_speed", "max_speed", "obt_speed"}));
  std::vector<float> obtained;
  for (const QDKVXValue* v = file.column(3)->first(); v; v = v->next) obtained.push_back(v->value);
  EXPECT_EQ(obtained, (std::vector<float>{15, 11, -3}));

  QDKVXViewer* viewer = open({table});
  viewer->resize(700, 500);
  viewer->show();
  for (int mode : {QDKVXViewer::Curves, QDKVXViewer::XY, QDKVXViewer::XYZ}) {
    viewer->setDisplayMode(mode);
    DGraphic* chart = viewer->graphic()->chart();
    ASSERT_NE(chart, nullptr) << mode;
    EXPECT_EQ(points(chart), 3) << mode;
    EXPECT_FALSE(viewer->grab().isNull());
  }
  EXPECT_EQ(viewer->item(QStringLiteral("obt_speed"))->text(2), QStringLiteral("-3"));
}

}  // namespace

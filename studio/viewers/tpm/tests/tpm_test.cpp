// The test-process monitor under a pinned time zone with daylight saving:
// time windows, zoom, calendar and week numbers, export rows, curve loading,
// the configuration file, and the window with a fake studio (directory
// choice, menu, chart pixels, dragging, popups, deletions, the lock wait).
#include "qdtpm.h"
#include "tpmconfig.h"
#include "tpmdialogs.h"
#include "tpmmodel.h"
#include "tpmui.h"

#include "reports/tpm/tpmdb.h"

#include "plugins/qdstplugininterfaces.h"
#include "plugins/qdstpluginmanager.h"
#include "project/qdstnullstudio.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <ctime>

namespace {

// One zone with daylight saving, pinned before Qt reads the local time.
const int pinned = [] {
  setenv("TZ", "Europe/Paris", 1);
  tzset();
  return 0;
}();

QDateTime at(const char* text) {
  return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

uint32_t epoch(const char* text) {
  return static_cast<uint32_t>(at(text).toSecsSinceEpoch());
}

class FakeProject : public ProjectInterface {
public:
  long queryInterface(const QUuid&, QUnknownInterface** r) override {
    *r = nullptr;
    return -1;
  }
  unsigned long addRef() override { return 1; }
  unsigned long release() override { return 1; }
  QStringList accept() override { return {}; }
  QStringList filters() override { return {}; }
  QString projectName() const override { return {}; }
  QDStudioWidget* create(const QStringList&, QWidget*, const char*) override { return nullptr; }
  QDStudioWidget* createnew(QWidget*, const char*) override { return nullptr; }
  void setBatchMode(bool) override {}
  QDStudioWidget* projectWindow() override { return nullptr; }
  void close() override {}
  bool isOpen() const override { return open; }
  void build(const QString&, QObject*, const char*) override {}
  void rebuild(const QString&, QObject*, const char*) override {}
  void execute(const QString&, QObject*, const char*) override {}
  void clean(const QString&, QObject*, const char*) override {}
  void exportHTML(const QString&, const QString&) override {}
  void setCurrentConfiguration(const QString&) override {}
  QString currentConfiguration() override { return {}; }
  QString directory() const override { return dir; }
  QString absFilePath() const override { return {}; }
  void save() override {}
  void saveAs() override {}
  bool modified() const override { return false; }
  void getSelectedNode(QTextStream&) override {}
  PDataInterface* projectObject() override { return nullptr; }
  PDataInterface* focusObject() override { return nullptr; }
  void addNewProject() override {}
  void addExistingProject() override {}
  void importProject() override {}
  bool isRunning() const override { return false; }
  QStringList tdpDirList() const override { return {}; }
  void addFiles(const QStringList&, PDataInterface*) override {}
  bool open = false;
  QString dir;
};

class FakeStudio : public NullStudio {
public:
  QWidget* mainWindow() override { return &main; }
  QString libraryDir() override { return QStringLiteral(TPM_STAGE_LIB); }
  ProjectInterface* projectInterface() override { return &project; }
  int insertPluginMenu(const QString& title, QMenu*) override {
    menus.append(title);
    return 7;
  }
  void removePluginMenu(int id) override { removed.append(id); }
  QMainWindow main;
  FakeProject project;
  QStringList menus;
  QList<int> removed;
};

// A database directory with records written through the library.
class TpmFixture : public testing::Test {
protected:
  void SetUp() override {
    qunsetenv("DRAVO_TPM_ROOT");
    tpmShared() = TPMShared{};
    tpmShared().studio = &studio;
    tpmUiHooks() = TPMUiHooks{};
    tpmUiHooks().message = [this](const QString& kind, const QString& text) {
      messages.append(kind + u':' + text);
      return 7;
    };
    fe.say = [this](const QString& t) { messages.append(QStringLiteral("db:") + t); };
  }
  void TearDown() override {
    tpmShared() = TPMShared{};
    tpmUiHooks() = TPMUiHooks{};
    qunsetenv("DRAVO_TPM_ROOT");
  }
  void write(const char* measure, const char* user, uint32_t key, uint32_t time, std::vector<uint32_t> values) {
    ASSERT_EQ(tpm_write_measure(fe, dir.path().toStdString(), measure, user, key, time, values), 0);
  }
  QString path(const QString& name) const { return dir.filePath(name); }
  QTemporaryDir dir;
  FakeStudio studio;
  TpmFrontEnd fe;
  QStringList messages;
};

TEST(TpmWindows, ScaleEntriesCentreTheirLengthsOnTheMiddleOfTheWindow) {
  // Month around 15 January 12:00, across no daylight change.
  QDateTime s = at("2004-01-14T12:00:00"), e = at("2004-01-16T12:00:00");
  tpmScaleWindow(TPMScale::Month, s, e);
  EXPECT_EQ(s, at("2003-12-31T12:00:00"));
  EXPECT_EQ(e, at("2004-01-30T12:00:00"));
  s = at("2004-01-15T09:00:00"), e = at("2004-01-15T11:00:00");
  tpmScaleWindow(TPMScale::Hour, s, e);
  EXPECT_EQ(s, at("2004-01-14T18:00:00"));
  EXPECT_EQ(e, at("2004-01-15T22:00:00"));
  tpmScaleWindow(TPMScale::Year, s, e);
  EXPECT_EQ(s.secsTo(e), 31536000);
}

TEST(TpmWindows, ZoomNarrowsToTheMiddleAndZoomOutRestoresIt) {
  struct Case {
    const char* start;
    const char* end;
    bool in;
    const char* newStart;
    const char* newEnd;
    bool changed;
  } cases[] = {
      {"2004-01-01T10:00:00", "2004-01-31T10:00:00", true, "2004-01-16T10:00:00", "2004-01-17T10:00:00", true},
      {"2004-01-01T10:00:00", "2004-03-02T10:00:00", true, "2004-01-31T10:00:00", "2004-02-01T10:00:00", true},
      {"2004-01-01T10:00:00", "2004-01-01T12:00:00", true, "2004-01-01T10:00:00", "2004-01-02T12:00:00", true},
      {"2004-01-01T10:00:00", "2006-03-10T10:00:00", false, "2003-12-02T10:00:00", "2006-04-09T11:00:00", true},
      {"2004-01-01T10:00:00", "2006-03-11T10:00:00", false, "2004-01-01T10:00:00", "2006-03-11T10:00:00", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start + std::string(" ") + c.end);
    QDateTime s = at(c.start), e = at(c.end);
    int shift = 0;
    EXPECT_EQ(c.in ? tpmZoomIn(s, e, shift) : tpmZoomOut(s, e, shift), c.changed);
    EXPECT_EQ(s, at(c.newStart));
    EXPECT_EQ(e, at(c.newEnd));
  }
  QDateTime s = at("2004-01-01T10:00:00"), e = at("2004-01-31T10:00:00");
  int shift = 0;
  ASSERT_TRUE(tpmZoomIn(s, e, shift));
  EXPECT_FALSE(tpmZoomIn(s, e, shift));  // already at the middle
  ASSERT_TRUE(tpmZoomOut(s, e, shift));
  EXPECT_EQ(s, at("2004-01-01T10:00:00"));
  EXPECT_EQ(e, at("2004-01-31T10:00:00"));
  ASSERT_TRUE(tpmZoomOut(s, e, shift));
  EXPECT_EQ(s.date().daysTo(e.date()), 90);
}

TEST(TpmWindows, NewCurvesCycleThroughSixColours) {
  QColor c = Qt::red;
  QStringList names;
  for (int i = 0; i < 7; ++i) names.append((c = tpmNextColour(c)).name());
  EXPECT_EQ(names, (QStringList{"#00ff00", "#0000ff", "#00ffff", "#ff00ff", "#ffff00", "#ff0000", "#00ff00"}));
  EXPECT_EQ(tpmNextColour(QColor(1, 2, 3)), QColor(Qt::red));
}

TEST(TpmCalendar, TheUnitFollowsTheNumberOfDaysAndBandsMeetOnWholePixels) {
  const struct {
    int days;
    int unit;
  } cases[] = {{2, 0}, {3, 1}, {33, 1}, {34, 2}, {123, 2}, {124, 3}, {1000, 3}, {1001, 4}};
  const QDateTime s = at("2004-01-15T10:30:00");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.days);
    const QDateTime e = s.addDays(c.days);
    EXPECT_EQ(tpmCalendarUnit(s, e), c.unit);
    const QList<TPMCalendarBox> boxes = tpmCalendar(800, s, e);
    ASSERT_FALSE(boxes.isEmpty());
    // Bands follow each other without gap or overlap on whole pixels.
    double pixel = std::floor(boxes.first().x);
    for (const TPMCalendarBox& b : boxes) {
      if (b.period) break;
      EXPECT_EQ(std::floor(b.x), pixel);
      pixel = std::floor(b.x) + std::trunc(b.width);
    }
  }
  // The hour calendar begins at the start of the hour, left of the plot.
  const QList<TPMCalendarBox> hours = tpmCalendar(800, s, s.addDays(1));
  EXPECT_EQ(hours.first().label, QStringLiteral("10"));
  EXPECT_LT(hours.first().x, 0);
  // Above 1000 days: unlabelled hour bands and year boxes starting at the range's start.
  const QList<TPMCalendarBox> none = tpmCalendar(800, s, s.addDays(1001));
  EXPECT_TRUE(none.first().label.isEmpty());
  auto firstPeriod = std::find_if(none.begin(), none.end(), [](const TPMCalendarBox& b) { return b.period; });
  ASSERT_NE(firstPeriod, none.end());
  EXPECT_EQ(firstPeriod->x, 0);
  EXPECT_EQ(firstPeriod->label, QStringLiteral("2004"));
}

TEST(TpmCalendar, WeekNumbersAreTheIsoWeeksOfDateExceptBeforeWeekOne) {
  // Numbering: week 1 holds the first Thursday; a range starting before week 1
  // of its year begins with 53, whatever the year before had.
  // Every band's Monday, then `date` numbers them all in one run.
  QStringList labels, mondays;
  for (int year = 2001; year <= 2030; ++year)
    for (const char* mmdd : {"-01-07", "-06-15", "-12-20"}) {
      const QDate day = QDate::fromString(QString::number(year) + QLatin1String(mmdd), Qt::ISODate);
      const QDateTime s(day, QTime(0, 0));
      QDate monday = day.addDays(1 - day.dayOfWeek());
      for (const TPMCalendarBox& b : tpmCalendar(2000, s, s.addDays(60))) {
        if (b.period) break;
        labels.append(b.label);
        mondays.append(monday.toString(Qt::ISODate));
        monday = monday.addDays(7);
      }
    }
  QTemporaryDir scratch;
  QFile list(scratch.filePath(QStringLiteral("mondays")));
  ASSERT_TRUE(list.open(QIODevice::WriteOnly));
  list.write(mondays.join(u'\n').toLatin1() + '\n');
  list.close();
  QProcess date;
  date.start(QStringLiteral("date"), {QStringLiteral("-f"), list.fileName(), QStringLiteral("+%V")});
  ASSERT_TRUE(date.waitForFinished());
  const QStringList iso = QString::fromLatin1(date.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(iso.size(), labels.size());
  for (qsizetype i = 0; i < labels.size(); ++i)
    EXPECT_EQ(labels[i], QStringLiteral("Week %1").arg(iso[i].toInt())) << mondays[i].toStdString();
  const qsizetype checked = labels.size();
  EXPECT_GT(checked, 700);
  // 1 January 2005 is a Saturday: a range from Sunday 2 January starts in the band numbered 53.
  const QDateTime s(QDate(2005, 1, 2), QTime(12, 0));
  const QList<TPMCalendarBox> boxes = tpmCalendar(2000, s, s.addDays(40));
  EXPECT_EQ(boxes[0].label, QStringLiteral("Week 53"));
  EXPECT_EQ(boxes[1].label, QStringLiteral("Week 1"));
  // Narrow weeks take the short form.
  EXPECT_EQ(tpmCalendar(200, s, s.addDays(40), [](double) { return true; })[1].label, QStringLiteral("W 1"));
}

TEST_F(TpmFixture, CurvesLoadTotalsAsPointsFromTheFirstRecord) {
  write("Coverage", "tester", 1, epoch("2004-03-15T10:00:00"), {0xFFFFFFFFu, 0});
  write("Coverage", "tester", 2, epoch("2004-03-15T10:00:30"), {5, 0});
  write("Coverage", "tester", 2, epoch("2004-03-15T11:00:00"), {7, 0});
  QDateTime s = at("2004-01-01T00:00:00"), e = at("2004-01-31T00:00:00");
  TPMCurve c(dir.path(), QStringLiteral("Coverage2"), 1, 2, QStringLiteral("tester"), s, e);
  ASSERT_TRUE(c.hasPoints());
  EXPECT_EQ(c.measureName, QStringLiteral("Coverage2"));
  // Totals are unsigned words: 4294967295, then wrapped to 4 and 6.
  EXPECT_EQ(c.points, QPolygon({QPoint(0, 1), QPoint(30, -4), QPoint(3600, -6)}));
  EXPECT_EQ(c.maxValue, 4294967295.0);
  EXPECT_EQ(c.minValue, 4.0);
  EXPECT_EQ(s, at("2004-03-15T10:00:00"));
  EXPECT_EQ(s.secsTo(e), 30 * 86400);
  QDateTime s2 = s, e2 = e;
  TPMCurve missing(dir.path(), QStringLiteral("Nothing2"), 1, 2, QStringLiteral("tester"), s2, e2);
  EXPECT_FALSE(missing.hasPoints());
  EXPECT_TRUE(messages.last().startsWith(QStringLiteral("warning:Can't open file: ")));
}

TEST(TpmExport, WritesOneRowPerInstantAndOneRowPerPointOfAnInstant) {
  const QDateTime start = at("2004-03-15T00:00:00");
  auto curve = [](QList<QPoint> points) {
    QDateTime s, e;
    auto* c = new TPMCurve(QStringLiteral("/nonexistent"), QStringLiteral("M1"), 1, 1, QStringLiteral("u"), s, e);
    c->points = QPolygon(points);
    return c;
  };
  tpmUiHooks().message = [](const QString&, const QString&) { return 0; };
  QList<TPMCurve*> one{curve({{10 * 3600, -3}, {11 * 3600 + 1800, -7}})};
  EXPECT_EQ(tpmExportRows(one, start, start.addDays(1)),
            "=DATE(2004;3;15)+TEMPS(10;0;0),3\n=DATE(2004;3;15)+TEMPS(11;30;0),7\n");
  QList<TPMCurve*> three{curve({{9 * 3600 + 300, -12}}), curve({{0, -1}}), curve({{9 * 3600 + 300, -40}, {86400, -9}})};
  EXPECT_EQ(tpmExportRows(three, start, start.addDays(1)),
            "=DATE(2004;3;15)+TEMPS(0;0;0),,1,\n=DATE(2004;3;15)+TEMPS(9;5;0),12,,40\n");
  QList<TPMCurve*> same{curve({{3600, -5}, {3600, -6}})};
  EXPECT_EQ(tpmExportRows(same, start, start.addDays(1)),
            "=DATE(2004;3;15)+TEMPS(1;0;0),5\n=DATE(2004;3;15)+TEMPS(1;0;0),6\n");
  qDeleteAll(one);
  qDeleteAll(three);
  qDeleteAll(same);
  tpmUiHooks() = TPMUiHooks{};
}

TEST_F(TpmFixture, TheConfigurationFileComesBackAsItWasWritten) {
  write("Coverage", "tester", 1, epoch("2004-03-15T10:00:00"), {5, 10});
  write("Custom-x", "tester", 1, epoch("2004-03-15T10:00:00"), {5});
  TPMConfig config(nullptr);
  ASSERT_TRUE(config.DetectMetrics(dir.path(), true));
  EXPECT_EQ(config.labels.keys(), (QStringList{"Coverage2", "Custom-x1"}));
  EXPECT_EQ(config.label(QStringLiteral("Coverage2"), 2), QStringLiteral("Field 2"));
  QList<TPMCurve*> curves;
  QList<TPMEvent*> events{new TPMEvent(QDate(2004, 3, 20), QStringLiteral("release"), true)};
  QDateTime s = at("2004-03-01T00:00:00"), e = at("2004-03-31T00:00:00");
  curves.append(new TPMCurve(dir.path(), QStringLiteral("Coverage2"), 2, 2, QStringLiteral("tester"), s, e));
  curves[0]->colour = Qt::blue;
  curves[0]->customColour = true;
  curves[0]->zeroBasedScale = true;
  curves[0]->scaleTop = 50;
  s = at("2004-03-01T00:00:00"), e = at("2004-03-31T00:00:00");
  ASSERT_TRUE(config.WriteConfig(dir.path(), curves, s, e, 3, curves[0], nullptr, events));

  TPMConfig again(nullptr);
  QList<TPMCurve*> curves2;
  QList<TPMEvent*> events2;
  QDateTime s2, e2;
  int zoom = 0;
  TPMCurve *left = nullptr, *right = nullptr;
  ASSERT_TRUE(again.ReadConfig(dir.path(), curves2, s2, e2, zoom, left, right, events2));
  EXPECT_EQ(again.labels.keys(), config.labels.keys());
  EXPECT_EQ(s2, s);
  EXPECT_EQ(e2, e);
  EXPECT_EQ(zoom, 3);
  ASSERT_EQ(events2.size(), 1);
  EXPECT_EQ(events2[0]->date, QDate(2004, 3, 20));
  EXPECT_EQ(events2[0]->colour, QColor(Qt::black));
  ASSERT_EQ(curves2.size(), 1);
  EXPECT_EQ(left, curves2[0]);
  EXPECT_EQ(curves2[0]->scaleTop, 50);
  EXPECT_EQ(curves2[0]->colour, QColor(Qt::blue));
  // The curve's points are measured from the saved window's start.
  EXPECT_EQ(curves2[0]->points.first().x(), s.secsTo(at("2004-03-15T10:00:00")));

  // A malformed curve group: a warning, and what was read stays.
  QFile file(path(QStringLiteral("TPM.cfg")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QByteArray text = file.readAll();
  file.close();
  text.replace("FIELDNUM = 2;", "FIELDNUM = \"2\";");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(text);
  file.close();
  TPMConfig bad(nullptr);
  QList<TPMCurve*> curves3;
  QList<TPMEvent*> events3;
  EXPECT_FALSE(bad.ReadConfig(dir.path(), curves3, s2, e2, zoom, left, right, events3));
  EXPECT_EQ(messages.last(), QStringLiteral("warning:Unable to read Test Process Monitor configuration file.\n"));
  EXPECT_EQ(events3.size(), 1);
  qDeleteAll(curves + curves2 + curves3);
  qDeleteAll(events + events2 + events3);
}

// A window on a database of one user, 1105 x 600 pixels.
class TpmWindowTest : public TpmFixture {
protected:
  void SetUp() override {
    TpmFixture::SetUp();
    const uint32_t base = epoch("2026-11-20T10:00:00");
    for (uint32_t i = 0; i < 20; ++i) write("UnitTesting", "tester", i % 3, base + i * 86400, {i, 20 - i});
  }
  QDTPM* open() {
    qputenv("DRAVO_TPM_ROOT", dir.path().toLocal8Bit());
    auto* w = new QDTPM(nullptr, "tpm");
    w->resize(1105, 600);
    w->show();
    w->renderChart();
    return w;
  }
  QAction* fieldAction(QDTPM* w, const QString& metric, const QString& field) {
    for (QAction* m : w->monitorMenu()->actions())
      if (m->menu() && m->text() == QStringLiteral("Monitoring"))
        for (QAction* sub : m->menu()->actions())
          if (sub->menu() && sub->text() == metric)
            for (QAction* a : sub->menu()->actions())
              if (a->text() == field) return a;
    return nullptr;
  }
};

TEST_F(TpmWindowTest, TheDirectoryComesFromTheProjectThenTheVariableThenADialog) {
  QTemporaryDir empty;
  // A project whose directory holds data files: it wins over the variable.
  studio.project.open = true;
  studio.project.dir = dir.path();
  qputenv("DRAVO_TPM_ROOT", empty.path().toLocal8Bit());
  {
    QDTPM w(nullptr, "tpm");
    EXPECT_TRUE(w.started);
    EXPECT_EQ(w.dbDir, dir.path());
  }
  // A project without data files: the variable decides, silently.
  studio.project.dir = empty.path();
  qputenv("DRAVO_TPM_ROOT", (dir.path() + QStringLiteral("//./")).toLocal8Bit());
  messages.clear();
  {
    QDTPM w(nullptr, "tpm");
    EXPECT_EQ(w.dbDir, dir.path());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
  }
  // No project, no variable: the warning, then the directory dialog.
  studio.project.open = false;
  qunsetenv("DRAVO_TPM_ROOT");
  tpmUiHooks().directory = [&] { return dir.path(); };
  {
    QDTPM w(nullptr, "tpm");
    EXPECT_EQ(messages.last(), QStringLiteral("warning:DRAVO_TPM_ROOT not set.\n"));
    EXPECT_TRUE(w.rootChosen);
    EXPECT_EQ(qEnvironmentVariable("DRAVO_TPM_ROOT"), dir.path());
  }
  EXPECT_FALSE(qEnvironmentVariableIsSet("DRAVO_TPM_ROOT"));
  // The dialog cancelled: the start-up fails.
  tpmUiHooks().directory = [] { return QString(); };
  auto* failed = new QDTPM(nullptr, "tpm");
  EXPECT_FALSE(failed->started);
  delete failed;
}

TEST_F(TpmWindowTest, AChosenFieldBecomesACurveThatTheChartDrawsWithItsEvent) {
  QDTPM* w = open();
  ASSERT_TRUE(w->started);
  EXPECT_EQ(studio.menus, QStringList{QStringLiteral("&Test Process Monitor")});
  EXPECT_EQ(w->userList()->topLevelItem(0)->text(0), QStringLiteral("tester"));
  EXPECT_TRUE(w->scaleAction(1)->isChecked());
  EXPECT_FALSE(w->exportAction()->isEnabled());
  QAction* passed = fieldAction(w, QStringLiteral("Unit tests"), QStringLiteral("Passed"));
  ASSERT_NE(passed, nullptr);
  passed->trigger();
  ASSERT_EQ(w->curves.size(), 1);
  TPMCurve* c = w->curves[0];
  EXPECT_EQ(c->colour, QColor(Qt::green));
  EXPECT_EQ(w->leftScaleCurve, c);
  EXPECT_TRUE(w->exportAction()->isEnabled());
  EXPECT_EQ(w->startDate, at("2026-11-20T10:00:00"));
  passed->trigger();  // the same field again adds nothing
  EXPECT_EQ(w->curves.size(), 1);

  // An event inside the window.
  tpmUiHooks().dialog = [](QDialog* d) {
    auto* e = qobject_cast<TPMEventSet*>(d);
    e->labelEdit->setText(QStringLiteral("v2"));
    e->day->setValue(30);
    return int(QDialog::Accepted);
  };
  ASSERT_TRUE(w->CreateEvent(epoch("2026-11-28T12:00:00")));
  // Hide Events twice brings back an event hidden on its own.
  w->events.last()->visible = false;
  w->EventHide();
  w->EventHide();
  EXPECT_TRUE(w->events.last()->visible);
  EXPECT_EQ(w->events.last()->date, QDate(2026, 11, 30));
  EXPECT_FALSE(w->CreateEvent(0 + epoch("2026-11-28T12:00:00")));
  EXPECT_EQ(messages.last(), QStringLiteral("warning:An Event already exists for this date\n"));
  w->renderChart();
  const QImage image = w->chartImage();
  ASSERT_EQ(image.width(), 1105);
  EXPECT_EQ(image.pixelColor(20, 20), QColor(200, 200, 200));           // left margin
  EXPECT_EQ(image.pixelColor(1105 - 100, 300), QColor(200, 200, 200));  // legend margin
  const double R = w->startDate.secsTo(w->endDate);
  const int X = static_cast<int>(55 + 800 / R * w->startDate.secsTo(QDateTime(QDate(2026, 11, 30), QTime(0, 0))));
  EXPECT_EQ(image.pixelColor(X + 2, 200), QColor(Qt::red));  // event bar
  // The curve's first point: its circle in green around (55, y of value 0 at the bottom).
  const int bottom = 600 - 100;
  bool green = false;
  for (int dx = -3; dx <= 3; ++dx)
    for (int dy = -3; dy <= 3; ++dy) green |= image.pixelColor(55 + 1 + dx, bottom + dy) == QColor(Qt::green);
  EXPECT_TRUE(green);
  // The legend square in the curve's colour.
  EXPECT_EQ(image.pixelColor(1105 - 195, 105), QColor(Qt::green));

  // Export of the shown curve.
  tpmUiHooks().saveFile = [&] { return path(QStringLiteral("out.csv")); };
  w->ImportFile(1);
  QFile csv(path(QStringLiteral("out.csv")));
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  const QList<QByteArray> rows = csv.readAll().split('\n');
  EXPECT_EQ(rows.first(), "=DATE(2026;11;20)+TEMPS(10;0;0),0");
  delete w;
  // The configuration written at the end keeps the view.
  QFile cfg(path(QStringLiteral("TPM.cfg")));
  ASSERT_TRUE(cfg.open(QIODevice::ReadOnly));
  EXPECT_TRUE(cfg.readAll().contains("MEASURELABEL = \"UnitTesting2\";"));
}

TEST_F(TpmWindowTest, DraggingAHundredPixelsMovesAThirtyDayWindowByThreeDaysEighteenHours) {
  QDTPM* w = open();
  fieldAction(w, QStringLiteral("Unit tests"), QStringLiteral("Failed"))->trigger();
  w->ScaleMonth(2);
  const QDateTime s = w->startDate, e = w->endDate;
  ASSERT_EQ(s.secsTo(e), 2592000);
  const int x0 = w->curves[0]->points[0].x();
  w->mousePress(QPoint(300, 200), QPoint(), Qt::LeftButton);
  w->mouseMove(QPoint(400, 200));
  w->mouseRelease(QPoint(400, 200), QPoint(), Qt::LeftButton);
  EXPECT_EQ(w->startDate, s.addSecs(-324000));
  EXPECT_EQ(w->endDate, e.addSecs(-324000));
  EXPECT_EQ(w->curves[0]->points[0].x(), x0 + 324000);
  // Outside the plot nothing follows the pointer.
  w->mousePress(QPoint(400, 200), QPoint(), Qt::LeftButton);
  w->mouseMove(QPoint(1000, 200));
  EXPECT_EQ(w->startDate, s.addSecs(-324000));
  w->mouseRelease(QPoint(1000, 200), QPoint(), Qt::LeftButton);
  // Zoom in to the middle day and back.
  w->zoomIn();
  EXPECT_EQ(w->startDate.date().daysTo(w->endDate.date()), 1);
  w->zoomOut();
  EXPECT_EQ(w->startDate, s.addSecs(-324000));
  delete w;
}

TEST_F(TpmWindowTest, ARightClickOnACurveOffersItsPopupAndScaleLeftEndsTheSearch) {
  QDTPM* w = open();
  fieldAction(w, QStringLiteral("Unit tests"), QStringLiteral("Passed"))->trigger();
  fieldAction(w, QStringLiteral("Unit tests"), QStringLiteral("Failed"))->trigger();
  w->leftScaleCurve = w->curves[0];
  w->renderChart();
  // A point between the second and third records of the later curve.
  TPMCurve* failed = w->curves[1];
  auto screen = [&](const QPoint& p) {
    const double x = 55 + 800.0 / failed->span * p.x();
    const double y = 50 + 450 * (failed->scaleTop + p.y()) / (failed->scaleTop - failed->minValue);
    return QPointF(x, y);
  };
  const QPointF a = screen(failed->points[1]), b = screen(failed->points[2]);
  const QPoint click = ((a + b) / 2).toPoint();
  QStringList offered;
  tpmUiHooks().popup = [&](QMenu* menu) -> QAction* {
    QAction* scaleLeft = nullptr;
    for (QAction* sub : menu->actions())
      if (sub->menu()) {
        if (sub->text() == QStringLiteral("Event Properties"))
          for (QAction* e : sub->menu()->actions()) offered.append(e->text() + (e->isEnabled() ? "+" : "-"));
        for (QAction* x : sub->menu()->actions())
          if (x->text() == QStringLiteral("Scale Left")) scaleLeft = x;
      }
    return scaleLeft;
  };
  // The readout names the curve under the pointer.
  QString tip, status;
  ASSERT_TRUE(w->tip->maybeTip(click, &tip, &status));
  EXPECT_EQ(tip, QStringLiteral("Unit tests tester"));
  EXPECT_TRUE(status.contains(QStringLiteral(" Unit tests Failed = "))) << status.toStdString();
  w->mousePress(click, QPoint(), Qt::RightButton);
  EXPECT_EQ(w->leftScaleCurve, failed);
  EXPECT_EQ(offered, (QStringList{"Set Event+", "Delete Event-", "Hide Event-"}));
  delete w;
}

TEST_F(TpmWindowTest, DeletionRemovesOnlyTheTickedRecordsAndLeavesNoTemporary) {
  // A second key in the same second as the one deleted.
  write("UnitTesting", "tester", 77, epoch("2026-11-20T10:00:00"), {100, 0});
  write("UnitTesting", "testers", 1, epoch("2026-11-20T10:00:00"), {1, 1});
  QDTPM* w = open();
  tpmShared().currentUser = QStringLiteral("tester");
  std::vector<TpmRecord> before;
  ASSERT_TRUE(tpm_read_records(path(QStringLiteral("UnitTesting.tester.2.tpm")).toStdString(), 2, &before));
  ASSERT_EQ(before.size(), 21u);
  QStringList files;
  tpmUiHooks().dialog = [&](QDialog* d) {
    auto* select = qobject_cast<TPMCustomSelect*>(d);
    for (int i = 0; i < select->fileCombo->count(); ++i) files.append(select->fileCombo->itemText(i));
    select->dates->toYear->setValue(2027);
    select->GetMeasure(0);
    // The bottom row is the first record (key 0, 10:00:00); the one above it is key 1.
    QList<TPMRecordItem*> rows = select->rows();
    rows.last()->setCheckState(0, Qt::Checked);
    return int(QDialog::Accepted);
  };
  w->CustomDeletion(1);
  EXPECT_EQ(files, QStringList{QStringLiteral("UnitTesting")});  // not the files of "testers"
  std::vector<TpmRecord> after;
  ASSERT_TRUE(tpm_read_records(path(QStringLiteral("UnitTesting.tester.2.tpm")).toStdString(), 2, &after));
  ASSERT_EQ(after.size(), 20u);
  EXPECT_EQ(after.back().key, 77u);  // the record of the same second stays
  // The totals no longer hold the deleted record's value (0 passed, 20 failed).
  EXPECT_EQ(after.back().total(1), before.back().total(1) - 0);
  EXPECT_EQ(after.back().total(2), before.back().total(2) - 0);
  const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
  for (const QString& f : left) EXPECT_FALSE(f.startsWith(u'.') || f == QStringLiteral("TPM.tmp")) << f.toStdString();
  delete w;
}

TEST_F(TpmWindowTest, ARangeDeletionWaitsBoundedlyForAHeldLockAndCanBeCancelled) {
  QDTPM* w = open();
  tpmShared().currentUser = QStringLiteral("tester");
  const QByteArray data = [&] {
    QFile f(path(QStringLiteral("UnitTesting.tester.2.tpm")));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  // Another writer holds the database.
  TpmLock held(path(QStringLiteral("UnitTesting.tester.2.lck")).toStdString());
  ASSERT_EQ(held.take(fe), 0);
  tpmUiHooks().dialog = [](QDialog* d) {
    auto* range = qobject_cast<TPMRangeSelect*>(d);
    range->dates->fromYear->setValue(2026);
    range->dates->fromMonth->setValue(11);
    range->dates->toYear->setValue(2026);
    range->dates->toMonth->setValue(12);
    range->CustomOk();
    return range->result();
  };
  int asked = 0;
  tpmUiHooks().cancelWait = [&] { return ++asked > 2; };
  w->RangeDeletion(1);
  EXPECT_GT(asked, 2);
  EXPECT_TRUE(messages.contains(QStringLiteral("warning:Test Process Monitor Request has failed\n")));
  QFile f(path(QStringLiteral("UnitTesting.tester.2.tpm")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), data);
  f.close();
  // Once the lock is free the range goes: 20 November to 1 December inclusive.
  held.release(fe);
  tpmUiHooks().cancelWait = nullptr;
  w->RangeDeletion(1);
  std::vector<TpmRecord> after;
  ASSERT_TRUE(tpm_read_records(path(QStringLiteral("UnitTesting.tester.2.tpm")).toStdString(), 2, &after));
  EXPECT_EQ(after.size(), 9u);
  EXPECT_GT(QDateTime::fromSecsSinceEpoch(after.front().time), at("2026-12-01T00:00:00"));
  delete w;
}

TEST(TpmPlugin, IsFoundUnderTheFeatureTpmAndBindsNoFile) {
  QDStPluginManager viewers(QDStInterfaceId::viewer, {QStringLiteral(TPM_PLUGINS)});
  ASSERT_TRUE(viewers.featureList().contains(QStringLiteral("Tpm")));
  QUnknownInterface* iface = nullptr;
  viewers.queryInterface(QStringLiteral("Tpm"), &iface);
  ASSERT_NE(iface, nullptr);
  QUnknownInterface* viewerIface = nullptr;
  ASSERT_EQ(iface->queryInterface(QDStInterfaceId::viewer, &viewerIface), 0);
  auto* viewer = static_cast<QDStViewerPlugin*>(viewerIface);
  EXPECT_TRUE(viewer->accept().isEmpty());
  EXPECT_EQ(viewer->openedWindow(QStringLiteral("x")), nullptr);
  viewerIface->release();
  iface->release();
}

}  // namespace

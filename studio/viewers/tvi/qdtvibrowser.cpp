// The function-time report of the performance-profiling viewer (per data
// set a title, the top functions' chart, the summary table and, test by
// test, one table per test) and the tests tree.
#include "qdtvi.h"

#include "qdprofview.h"

#include "project/qdstplugin.h"
#include "repdoc/ditem.h"
#include "repdoc/diterator.h"
#include "tdfobjects.h"
#include "toolkit/qdpixmap.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QRegularExpression>

namespace {

template <class T>
T* chain(T* item, DItem* parent, DItem** last) {
  return profChain(item, parent, last);
}

// The chart styles, shared by every browser of the process.
QList<DStyle*>& chartStyles() {
  static QList<DStyle*> styles;
  return styles;
}

void makeChartStyles(DStyle* chart) {
  if (!chartStyles().isEmpty()) return;
  const int colors[8][3] = {{153, 153, 255}, {153, 51, 102}, {255, 255, 204}, {204, 255, 255},
                            {255, 128, 128}, {0, 102, 204},  {102, 0, 102},   {204, 204, 255}};
  for (int i = 0; i < 8; ++i)
    chartStyles().append(new DStyle(QStringLiteral("StyleCharts%1").arg(i + 1), chart ? chart->font() : nullptr,
                                    nullptr, DColor::getColor(colors[i][0], colors[i][1], colors[i][2]), true));
}

// 64-bit counts in decimal, whatever the platform's long is.
QString decimal(uint64_t v) { return QString::number(qulonglong(v)); }

}  // namespace

QString tviTestAnchor(const std::vector<std::unique_ptr<TZF>>& sets, const TZFTest* test) {
  int n = 0;
  for (auto& set : sets)
    for (auto& t : set->tests()) {
      ++n;
      if (t.get() == test) return QStringLiteral("tvi-test-%1").arg(n);
    }
  return QString();
}

// ---------------------------------------------------------------- tests tree

QDTVITestTree::QDTVITestTree(QWidget* parent, const char* name) : QDListView(parent, name) {
  setColumnCount(1);
  setHeaderLabels({QCoreApplication::translate("QDTVITestTree", "TESTS")});
  header()->hide();
  setSortingEnabled(false);
  connect(this, &QTreeWidget::itemChanged, this, &QDTVITestTree::itemChangedSlot);
  connect(this, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { emit contextMenuRequested(itemAt(p), viewport()->mapToGlobal(p), 0); });
}

void QDTVITestTree::build(const std::vector<std::unique_ptr<TZF>>& sets, bool testByTest) {
  const bool blocked = blockSignals(true);
  clear();
  auto* root = new QTreeWidgetItem(this);
  root->setText(0, QCoreApplication::translate("QDTVITestTree", "Tests"));
  root->setIcon(0, GETPIX(QStringLiteral("tallorn_xpm")));
  QTreeWidgetItem* after = nullptr;
  for (auto& set : sets)
    for (auto& test : set->tests()) {
      auto* item = new QDTVITestItem(root, after, test.get(), tviTestAnchor(sets, test.get()));
      QString text = test->name();
      if (!test->date().isNull()) text += u' ' + test->date();
      item->setText(0, text);
      Qt::ItemFlags flags = item->flags() | Qt::ItemIsUserCheckable;
      if (!testByTest) flags &= ~Qt::ItemIsUserCheckable;
      item->setFlags(flags);
      item->setCheckState(0, test->enabled ? Qt::Checked : Qt::Unchecked);
      after = item;
    }
  blockSignals(blocked);
  root->setExpanded(true);
  setCurrentItem(root);
  emit itemSelectionChanged();
}

void QDTVITestTree::itemChangedSlot(QTreeWidgetItem* changed, int) {
  if (changed->type() != 1001) return;
  auto* item = static_cast<QDTVITestItem*>(changed);
  const bool on = item->checkState(0) == Qt::Checked;
  if (!item->test || item->test->enabled == on) return;
  item->test->enabled = on;
  emit testToggled(item->test);
}

// ---------------------------------------------------------------- browser

QDTVIBrowser::QDTVIBrowser(QDTVIPref* pref, StudioInterface* studio, QWidget* parent, const char* name)
    : DRepdocView(parent, name), m_pref(pref), m_studio(studio) {
  setMargin(8, 4, 4, 4);
  setTitleSpacing(1.0f);
  makeChartStyles(st("sty_chart"));
  if (m_studio && !m_studio->pixmapDir().isEmpty()) insertSearchPath(m_studio->pixmapDir());
  connect(this, &DRepdocView::activatedLink, this, &QDTVIBrowser::activated);
}

QDTVIBrowser::~QDTVIBrowser() {
  clearDocs();
  setDocument(nullptr, true);
  delete m_document;
}

DStyle* QDTVIBrowser::st(const char* key) const { return m_pref ? m_pref->style(key) : nullptr; }

void QDTVIBrowser::setData(std::vector<std::unique_ptr<TZF>>* sets, const QString& rootName, bool testByTest,
                           bool showFileNames) {
  clearDocs();
  m_sets = sets;
  m_rootName = rootName;
  m_testByTest = testByTest;
  m_showFileNames = showFileNames;
  build();
}

void QDTVIBrowser::addNote(DItem* parent, DItem** last, const QString& text) {
  chain(new DImage(QStringLiteral("svi_error.xpm")), parent, last);
  chain(new DText(u' ' + text), parent, last)->setStyle(st("sty_normal"));
}

void QDTVIBrowser::build() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  clearDocs();
  DDocument* old = m_document;
  auto* section = new DSection(QStringLiteral("Top"));
  auto* document = new DDocument(QString(), QStringLiteral("index"), section);
  auto* body = new DParagraph(DParagraph::LEFT);
  section->setChild(body);
  DItem* last = nullptr;
  if (m_sets)
    for (auto& set : *m_sets) {
      set->sortOrder() = m_order;
      chain(new DTag(QStringLiteral("Top")), body, &last);
      auto* title = chain(new DTitle(0), body, &last);
      title->setStyle(st("sty_title1"));
      title->setChild(new DText(set->fileName().isEmpty()
                                    ? QCoreApplication::translate("QDTVIBrowser", "Performance Profile")
                                    : set->fileName()));
      set->mergeTests();
      if (m_filters && set->merged()) {
        const uint64_t total = set->total();
        for (TZFRoutine* r : set->merged()->records()) r->hidden = m_filters->hides(r, total);
      }
      int enabled = 0;
      for (auto& t : set->tests())
        if (t->enabled) ++enabled;
      const int shown = m_testByTest ? enabled : int(set->tests().size());
      if (shown == 0) {
        auto* p = chain(new DParagraph(DParagraph::LEFT), body, &last);
        p->setStyle(st("sty_normal"));
        p->setChild(new DText(m_testByTest ? tr("  No selected tests.") : tr("  No tests.")));
        continue;
      }
      std::unique_ptr<TZFSortedList> top = set->topRoutines(7);
      if (top && !top->records().empty()) {
        auto* p = chain(new DParagraph(DParagraph::CENTER), body, &last);
        const int n = int(top->records().size());
        auto* chart = new DGraphic(n < 2 ? tr("Top Function") : tr("Top %1 Functions", "%1 is the number of function").arg(n),
                                   DGraphic::SECTORS3D, QString());
        p->setChild(chart);
        chart->setWidth(0.9f);
        chart->setHeight(0.35f);
        chart->setStyle(st("sty_title2"));
        DItem* items = nullptr;
        auto* axis = chain(new DAxis(QStringLiteral("Axis"), QStringLiteral("%"), QStringLiteral("Load")), chart, &items);
        uint64_t rest = set->total();
        int i = 0;
        auto curve = [&](const QString& name, uint64_t value) {
          auto* c = chain(new DCurve(DCurve::BAR, name), chart, &items);
          c->setStyle(chartStyles().value(i % 8));
          ++i;
          auto* point = new DPoint;
          c->setChild(point);
          const TZFPercent pc = percent(value, set->total());
          point->addCoord(axis, float(pc.whole) + float(pc.hundredths) / 100.0f);
        };
        for (TZFRoutine* r : top->records()) {
          curve(r->definition ? r->definition->name() : QString(), r->fTime);
          rest -= std::min(rest, r->fTime);
        }
        if (set->merged() && set->merged()->records().size() > top->records().size())
          curve(tr("Others (< 5%)"), rest);
      }
      if (!m_testByTest || enabled > 1) {
        auto* summary = chain(new DTitle(1), body, &last);
        summary->setStyle(st("sty_title2"));
        summary->setChild(new DText(tr("Summary")));
        if (!m_testByTest) {
          bool missing = false, cancelled = false;
          for (auto& t : set->tests()) {
            missing = missing || t->staticFilesMissing;
            cancelled = cancelled || t->cancelled;
          }
          if (missing) addNote(body, &last, tr("Static files are missing or have been regenerated, this test is obsolete.\n"));
          if (cancelled)
            addNote(body, &last, tr("Loading has been cancelled, here is incomplete information. You may reload it.\n"));
        }
        if (set->merged()) addTable(body, &last, *set->merged(), set->unit(), set->total());
      }
      if (m_testByTest)
        for (auto& t : set->tests()) {
          if (!t->enabled) continue;
          chain(new DTag(tviTestAnchor(*m_sets, t.get())), body, &last);
          auto* tt = chain(new DTitle(1), body, &last);
          tt->setStyle(st("sty_title2"));
          tt->setChild(new DText(t->name()));
          if (t->staticFilesMissing)
            addNote(body, &last, tr("Static files are missing or have been regenerated, this test is obsolete.\n"));
          if (t->cancelled)
            addNote(body, &last, tr("Loading has been cancelled, here is incomplete information. You may reload it.\n"));
          addTable(body, &last, t->routines(), set->unit(), t->total);
        }
    }
  DUpdater updater;
  updater.doAll(document);
  m_document = document;
  setDocument(document, true);
  delete old;
  QApplication::restoreOverrideCursor();
}

void QDTVIBrowser::addTable(DItem* parent, DItem** last, const TZFSortedList& list, const QString& unit,
                            uint64_t total) {
  TZFSortedList sorted(list, m_order, false);
  if (sorted.records().empty()) return;
  sorted.sort();
  chain(new DText(tr("All Times are expressed in %1\n\n", "%1 is a unit of time").arg(unit)), parent, last)
      ->setStyle(st("sty_normal"));
  const bool minMax = list.hasMinMax();
  auto* table = chain(new DTable(1), parent, last);
  if (m_showFileNames && minMax) table->setWidth({0.28f, 0.08f, 0.08f, 0.08f, 0.08f, 0.08f, 0.08f, 0.08f, 0.08f, 0.08f});
  else if (minMax) table->setWidth({0.28f, 0.09f, 0.09f, 0.09f, 0.09f, 0.09f, 0.09f, 0.09f, 0.09f});
  else if (m_showFileNames) table->setWidth({0.30f, 0.10f, 0.10f, 0.10f, 0.10f, 0.10f, 0.10f, 0.10f});
  else table->setWidth({0.34f, 0.11f, 0.11f, 0.11f, 0.11f, 0.11f, 0.11f});
  const struct {
    const char* header;
    int key;
    bool left;
  } columns[] = {{"Name", 0, true},           {"Source", 1, true},       {"Calls", 2, false},
                 {"Function time", 3, false}, {"F+D time", 4, false},    {"F time    \n(% of .root.)", 5, false},
                 {"F+D time  \n(% of .root.)", 6, false}, {"Avg F time", 7, false}, {"Min", 8, false},
                 {"Max", 9, false}};
  DItem* rows = nullptr;
  auto* header = chain(new DRow, table, &rows);
  header->setStyle(st("sty_header"));
  DItem* cells = nullptr;
  for (const auto& c : columns) {
    if (c.key == 1 && !m_showFileNames) continue;
    if (c.key >= 8 && !minMax) continue;
    auto* cell = chain(new DCell(0, 0), header, &cells);
    auto* p = new DParagraph(c.left ? DParagraph::LEFT : DParagraph::RIGHT);
    cell->setChild(p);
    DItem* in = nullptr;
    auto* link = chain(new DLink(c.key == 0 ? QStringLiteral("sort:0:0")
                                            : QStringLiteral("sort:%1:%2").arg(m_order.up ? 1 : 0).arg(c.key)),
                       p, &in);
    link->setChild(new DText(tr(c.header)));
    if (c.key == m_order.key)
      chain(new DImage(m_order.up ? QStringLiteral("duv_sort_u.xpm") : QStringLiteral("duv_sort_d.xpm")), p, &in);
  }
  int number = 2;
  for (TZFRoutine* r : sorted.records()) {
    auto* row = chain(new DRow, table, &rows);
    row->setStyle(st(number % 2 == 0 ? "sty_iline" : "sty_pline"));
    ++number;
    DItem* rc = nullptr;
    const QString file = r->fileName();
    auto linkCell = [&](const QString& target, const QString& text) {
      auto* cell = chain(new DCell(0, 0), row, &rc);
      auto* p = new DParagraph(DParagraph::LEFT);
      cell->setChild(p);
      auto* link = new DLink(target);
      link->setStyle(st("sty_srclink"));
      p->setChild(link);
      link->setChild(new DText(text));
    };
    auto numberCell = [&](const QString& text) {
      auto* cell = chain(new DCell(0, 0), row, &rc);
      auto* p = new DParagraph(DParagraph::RIGHT);
      cell->setChild(p);
      p->setChild(new DText(text));
    };
    linkCell(QStringLiteral("%1 line %2").arg(file).arg(r->line()), r->definition ? r->definition->name() : QString());
    if (m_showFileNames) linkCell(file, file);
    numberCell(decimal(r->calls));
    numberCell(decimal(r->fTime));
    numberCell(decimal(r->fdTime));
    numberCell(percent(r->fTime, total).text());
    numberCell(percent(r->fdTime, total).text());
    const uint64_t avg = average(*r);
    numberCell(avg == 0 ? QStringLiteral("<1") : decimal(avg));
    if (minMax && r->hasMin()) {
      numberCell(decimal(r->min));
      numberCell(decimal(r->max));
    }
  }
}

void QDTVIBrowser::activated(DLink* link) {
  if (!link) return;
  const QString target = link->target();
  int key = 0;
  bool ascending = false, valid = false;
  if (!profSortLink(target, "QDTVIBrowser", &key, &ascending, &valid)) {
    if (m_studio) m_studio->openLink(target, 1, true);
    return;
  }
  // Only the table's ten keys sort.
  if (!valid || key > 9) return;
  if (key != 0 && key == m_order.key) ascending = !ascending;
  m_order = TZFSortOrder{key, ascending};
  clearDocs();
  build();
}

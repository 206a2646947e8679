// The metrics view document: labels, the root page (chart and function
// table) and the element pages, sort commands and source links.
#include "qmetviewdata.h"

#include "metrics/qmetmodel.h"
#include "qmetfilter.h"
#include "qmetricpref.h"
#include "qmetricviewer.h"
#include "repdoc/diterator.h"
#include "repdoc/ditem.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>

#include <cmath>

namespace {

QString trLabels(const QString& text) { return QCoreApplication::translate("Metrics Labels", text.toUtf8().constData()); }

const char* const kColumnKeys[5] = {"VG", "Statements", "NestedLevel", "EXTCOMPCALL", "EXTVARUSE"};

struct Labels {
  const char* key;
  const char* base;
  const char* sum;
  const char* max;
  const char* mean;
  const char* std;
};

const Labels kLabels[] = {
    {"VG", "   V(g)", "   Sum of V(g)", "   Maximum of V(g)", "   Mean of V(g)", "   Standard Deviation of V(g)"},
    {"EXTCOMPCALL", "   Number of Calls to Component defined outside the Scope",
     "   Sum of Calls to Component defined outside the Scope",
     "   Maximum of Calls to Component defined outside the Scope",
     "   Mean of Calls to Component defined outside the Scope",
     "   Standard Deviation of Calls to Component defined outside the Scope"},
    {"EXTVARUSE", "   Number of Utilization of Variables defined outside the Scope",
     "   Sum of Utilization of Variables defined outside the Scope",
     "   Maximum of Utilization of Variables defined outside the Scope",
     "   Mean of Utilization of Variables defined outside the Scope",
     "   Standard Deviation of Utilization of Variables defined outside the Scope"},
    {"Statements", "   Statements", "   Total Statements", "   Maximum Statements", "   Mean of Statements",
     "   Standard Deviation of Statements"},
    {"NestedLevel", "   Nested Level", "   Sum of Nested Level", "   Maximum of Nested Level", "   Mean of Nested Level",
     "   Standard Deviation of Nested Level"},
    {"Total", "   Lines", "   Sum of Lines", "   Maximum Lines", "   Mean of Lines", "   Standard Deviation of Lines"},
    {"Src1", "   Source only Lines", "   Sum of Source only Lines", "   Maximum of Source only Lines",
     "   Mean of Source only Lines", "   Standard Deviation of Source only Lines"},
    {"Src2", "   Source & Comments Lines", "   Sum of Source & Comments Lines", "   Maximum of Source & Comments Lines",
     "   Mean of Source & Comments Lines", "   Standard Deviation of Source & Comments Lines"},
    {"Comment1", "   Comments only Lines", "   Sum of Comments only Lines", "   Maximum of Comments only Lines",
     "   Mean of Comments only Lines", "   Standard Deviation of Comments only Lines"},
    {"Comment2", "   Comments", "   Sum Comments", "   Maximum Comments", "   Mean Comments",
     "   Standard Deviation of Comments"},
    {"Empty", "   Empty Lines", "   Sum of Empty Lines", "   Maximum Empty Lines", "   Mean of Empty Lines",
     "   Standard Deviation of Empty Lines"},
    {"n1_n2", "   Vocabulary", "   Sum of Vocabulary", "   Maximum of Vocabulary", "   Mean of Vocabulary",
     "   Standard Deviation of Vocabulary"},
    {"N1_N2", "   Size", "   Sum of Size", "   Maximum of Size", "   Mean of Size", "   Standard Deviation of Size"},
    {"Volume", "   Volume", "   Sum of Volume", "   Maximum of Volume", "   Mean of Volume",
     "   Standard Deviation of Volume"},
    {"Difficulty", "   Difficulty", "   Sum of Difficulty", "   Maximum of Difficulty", "   Mean of Difficulty",
     "   Standard Deviation of Difficulty"},
    {"Effort", "   Effort", "   Sum of Effort", "   Maximum of Effort", "   Mean of  Effort",
     "   Standard Deviation of Effort"},
    {"Errors", "   Errors Estimation", "   Sum of Errors Estimation", "   Maximum of Errors Estimation",
     "   Mean of Errors Estimation", "   Standard Deviation of Errors Estimation"},
    {"TestingTime", "   Testing Time", "   Sum of Testing Time", "   Maximum of Testing Time", "   Mean of Testing Time",
     "   Standard Deviation of Testing Time"},
};

// Group key to the base names of its metrics.
const QMap<QString, QStringList>& groupMembers() {
  static const QMap<QString, QStringList> members{
      {QStringLiteral("VG"), {QStringLiteral("VG")}},
      {QStringLiteral("EXTCOMPCALL"), {QStringLiteral("EXTCOMPCALL")}},
      {QStringLiteral("EXTVARUSE"), {QStringLiteral("EXTVARUSE")}},
      {QStringLiteral("StateLevel"), {QStringLiteral("Statements"), QStringLiteral("NestedLevel")}},
      {QStringLiteral("LineComment"),
       {QStringLiteral("Total"), QStringLiteral("Src1"), QStringLiteral("Src2"), QStringLiteral("Comment1"),
        QStringLiteral("Comment2"), QStringLiteral("Empty")}},
      {QStringLiteral("Halstead"),
       {QStringLiteral("n1_n2"), QStringLiteral("N1_N2"), QStringLiteral("Volume"), QStringLiteral("Difficulty"),
        QStringLiteral("Effort"), QStringLiteral("Errors"), QStringLiteral("TestingTime")}}};
  return members;
}

// "%g" with six significant digits, in the C locale whatever the user's.
QString gText(double value) { return QString::asprintf("%g", value); }

// A paragraph holding the items chained from `first`.
DParagraph* paragraph(DParagraph::Align align, DItem* first) {
  auto* p = new DParagraph(align);
  p->setChild(first);
  return p;
}

// A link whose text is `text`.
DLink* link(const QString& target, const QString& text) {
  auto* l = new DLink(target);
  l->setChild(new DText(text));
  return l;
}

// Appends `cell` after `last` inside `row`.
void addCell(DRow* row, DItem*& last, DCell* cell) {
  if (last) last->setNext(cell);
  else row->setChild(cell);
  last = cell;
}

DCell* cellWith(DItem* content, DStyle* style) {
  auto* cell = new DCell(0, 0);
  cell->setChild(content);
  cell->setStyle(style);
  return cell;
}

DRow* rowAfter(DTable* table, DRow* after) {
  auto* row = new DRow;
  if (after) after->setNext(row);
  else table->setChild(row);
  return row;
}

DStyle* chartStyleFor(int& n) { return metChartStyle(n++); }

}  // namespace

QMetViewData::QMetViewData(QWidget* parent, const char* name) : DRepdocView(parent, name) {
  if (StudioInterface* studio = QMetricViewer::studio()) insertSearchPath(studio->pixmapDir());
  setWordWrap(true);
  setMargin(8, 8, 8, 8);
  setTitleSpacing(1.0f);
  metChartStyle(0);
  fillLabels();
  for (const char* key : kColumnKeys) m_columnFlags.insert(QLatin1String(key), false);
  connect(this, &DRepdocView::activatedLink, this, &QMetViewData::activated);
}

QMetViewData::~QMetViewData() { clearPage(); }

void QMetViewData::fillLabels() {
  m_groupLabels.insert(QStringLiteral("VG"), tr("V(g)"));
  m_groupLabels.insert(QStringLiteral("EXTCOMPCALL"), tr("Calls to Component"));
  m_groupLabels.insert(QStringLiteral("EXTVARUSE"), tr("Utilization of Variables"));
  m_groupLabels.insert(QStringLiteral("StateLevel"), tr("Statements & Levels"));
  m_groupLabels.insert(QStringLiteral("LineComment"), tr("Lines & Comments"));
  m_groupLabels.insert(QStringLiteral("Halstead"), tr("Halstead Metrics"));
  for (const Labels& l : kLabels) {
    const QString key = QLatin1String(l.key);
    const char* const suffixes[4] = {"_SUM", "_MAX", "_MEAN", "_STD"};
    const char* const texts[4] = {l.sum, l.max, l.mean, l.std};
    m_metricLabels.insert(key, tr(l.base));
    for (int i = 0; i < 4; ++i) m_metricLabels.insert(key + QLatin1String(suffixes[i]), tr(texts[i]));
    for (int i = 0; i < 4; ++i)
      m_metricLabels.insert(key + QLatin1String(suffixes[i]) + u'2', m_metricLabels.value(key + QLatin1String(suffixes[i])));
  }
}

DStyle* QMetViewData::reportStyle(const QString& name) { return QMetricPref::instance()->stylesPage()->style(name); }

// ---------------------------------------------------------------- pages

void QMetViewData::clearPage() {
  clearDocs();
  delete m_document;
  m_document = nullptr;
}

void QMetViewData::resetView() {
  clearPage();
  m_viewMode = 0;
  m_element = nullptr;
  for (auto it = m_columnFlags.begin(); it != m_columnFlags.end(); ++it) it.value() = false;
  m_columnCount = 0;
  m_firstBuild = true;
}

void QMetViewData::showElement(QMetElement* element, int viewMode) {
  clearPage();
  m_element = element;
  m_viewMode = viewMode;
  if (!element) return;
  buildPage(m_sortSpec);
  installPage();
}

DDocument* QMetViewData::takeDocument() {
  DDocument* document = m_document;
  m_document = nullptr;
  clearDocs();
  if (m_element) {
    buildPage(m_sortSpec);
    installPage();
  }
  return document;
}

void QMetViewData::installPage() {
  if (!m_document) return;
  DUpdater().doItem(m_document);
  setDocument(m_document, true);
}

void QMetViewData::setFileChart(QMetElement* element, int viewMode, int choice) {
  m_fileChart = choice;
  showElement(element, viewMode);
}

void QMetViewData::setObjectChart(QMetElement* element, int viewMode, int choice) {
  m_objectChart = choice;
  showElement(element, viewMode);
}

void QMetViewData::buildPage(const QMetSortSpec& order) {
  m_sortSpec = order;
  auto* section = new DSection(m_element->name());
  m_document = new DDocument(QStringLiteral("Metrics"), m_element->name(), section);
  if (m_element->type() == QLatin1String("ROOT")) buildRootPage(section);
  else buildElementPage(section);
}

void QMetViewData::buildRootPage(DItem* section) {
  auto* heading = new DText((m_viewMode == 0 ? tr("File View") : tr("Object View")) + u'\n');
  heading->setStyle(reportStyle(QStringLiteral("Chapter title")));
  section->toItemContainer()->setChild(heading);
  auto* blank = new DText(QStringLiteral("\n"));
  heading->setNext(blank);
  DItem* after = addRootChart(blank, m_element);
  auto* table = new DTable(1);
  after->setNext(table);

  m_functionList = QMetSortedElementList();
  collectFunctions(m_element);
  if (m_functionList.isEmpty()) return;
  QMetSortedElementList sorted(m_functionList, m_sortSpec);
  sorted.sort();
  if (m_firstBuild) {
    m_columnCount = detectMetricColumns(sorted);
    m_firstBuild = false;
  }
  static const QVector<float> four{0.46f, 0.18f, 0.18f, 0.18f};
  static const QVector<float> six{0.40f, 0.12f, 0.12f, 0.12f, 0.12f, 0.12f};
  table->setWidth(columnFlag(QStringLiteral("EXTCOMPCALL")) && columnFlag(QStringLiteral("EXTVARUSE")) ? six : four);
  auto* titleRow = rowAfter(table, nullptr);
  auto* title = new DCellText(trLabels(m_element->name()), unsigned(m_columnCount), 0);
  title->setStyle(reportStyle(QStringLiteral("Table title")));
  titleRow->setChild(title);
  DRow* header = addSortHeaderRow(table, titleRow);
  addFunctionRows(sorted, table, header);
}

void QMetViewData::collectFunctions(QMetElement* element) {
  static const QStringList kinds{QStringLiteral("FUNCTION"),    QStringLiteral("PROCEDURE"), QStringLiteral("CONSTRUCTOR"),
                                 QStringLiteral("DESTRUCTOR"), QStringLiteral("METHOD"),    QStringLiteral("INTERFACE")};
  for (QMetElement* child : element->childElements()) {
    if (!child->childElements().isEmpty()) collectFunctions(child);
    else if (kinds.contains(child->type())) m_functionList.append(child);
  }
}

int QMetViewData::detectMetricColumns(const QMetSortedElementList& list) {
  int count = 0;
  for (QMetElement* element : list)
    for (const char* key : kColumnKeys) {
      const QString k = QLatin1String(key);
      if (!m_columnFlags.value(k) && element->metric(k)) {
        m_columnFlags[k] = true;
        ++count;
      }
    }
  return count;
}

namespace {

QMetElement* enclosingFile(QMetElement* element) {
  while (element && element->type() != QLatin1String("FILE")) element = element->parent();
  return element;
}

QString sourceLink(QMetElement* file, const QString& line) {
  return file ? file->path() + u'/' + file->name() + QStringLiteral(" line ") + line : QString();
}

}  // namespace

void QMetViewData::addFunctionRows(const QMetSortedElementList& list, DTable* table, DRow* header) {
  m_sourceLinks.clear();
  // The next number to try for each name: many functions of one name are numbered in one pass.
  QHash<QString, int> next;
  DRow* previous = header;
  for (QMetElement* element : list) {
    const QString line = element->line().isEmpty() ? QStringLiteral("1") : element->line();
    const QString target = sourceLink(enclosingFile(element->parent()), line);
    QString key = element->name();
    if (m_sourceLinks.contains(key)) {
      int& n = next[element->name()];
      n = std::max(n, 2);
      do key = element->name() + u'#' + QString::number(n++);
      while (m_sourceLinks.contains(key));
    }
    m_sourceLinks.insert(key, target);

    DRow* row = rowAfter(table, previous);
    previous = row;
    DItem* last = nullptr;
    addCell(row, last, cellWith(paragraph(DParagraph::LEFT, link(target, element->qualifiedName())),
                                reportStyle(QStringLiteral("Others table title"))));
    for (int c = 0; c < 5; ++c) {
      const QString k = QLatin1String(kColumnKeys[c]);
      if (c >= 3 && !columnFlag(k)) continue;
      QMetMetric* metric = element->metric(k);
      const QString text = metric ? gText(metric->value())
                           : c >= 3 ? tr("N/A", "Not Applicable value in an array")
                                    : QString();
      addCell(row, last, cellWith(paragraph(DParagraph::RIGHT, new DText(text)), reportStyle(QStringLiteral("Other cells"))));
    }
  }
}

void QMetViewData::buildElementPage(DItem* section) {
  auto* blank = new DText(QStringLiteral("\n"));
  section->toItemContainer()->setChild(blank);
  auto* table = new DTable(1);
  table->setWidth({0.7f, 0.3f});
  blank->setNext(table);
  DRow* row = rowAfter(table, nullptr);

  m_sourceLinks.clear();
  QMetElement* file = enclosingFile(m_element);
  const QString line = m_element->line().isEmpty() ? QStringLiteral("1") : m_element->line();
  const QString target = sourceLink(file, line);
  m_sourceLinks.insert(m_element->name(), target);
  const QString text = trLabels(m_element->type()) +
                       tr(": ", "This is the separator displayed in the report between the type and the name of an element") +
                       m_element->qualifiedName();
  // The report library counts spans from 0: one column is 0, the whole row of two is 1.
  const bool isFile = m_element->type() == QLatin1String("FILE");
  auto* first = new DCell(isFile ? 0 : 1, 0);
  first->setStyle(reportStyle(QStringLiteral("Table title")));
  first->setChild(paragraph(DParagraph::LEFT, link(target, text)));
  row->setChild(first);
  if (isFile) {
    auto* path = new DCellText(tr("PATH = ") + m_element->path(), 0, 0);
    path->setStyle(reportStyle(QStringLiteral("Path File")));
    first->setNext(path);
    row = rowAfter(table, row);
  }
  const QMetFilter filter(m_element, m_viewMode == 0 ? 1 : 2);
  addMetricRows(filter.values(), table, row);
}

QString QMetViewData::formatTestingTime(float seconds) {
  const int hours = int(seconds * (1.0f / 3600));
  const int minutes = int((seconds - float(hours) * 3600) * (1.0f / 60));
  const int rest = int(seconds - float(hours) * 3600 - float(minutes) * 60);
  const QString pad = QStringLiteral("     ");
  QString text;
  if (hours) text += pad + QString::number(hours) + QStringLiteral(" hrs ");
  if (minutes) text += (text.isEmpty() ? pad : QString()) + QString::number(minutes) + QStringLiteral(" min ");
  if (rest) text += (text.isEmpty() ? pad : QString()) + QString::number(rest) + QStringLiteral(" sec");
  return text.isEmpty() ? QStringLiteral("     0 sec") : text;
}

void QMetViewData::addMetricRows(const QMap<QString, float>& selection, DTable* table, DRow* row) {
  DStyle* titleStyle = reportStyle(QStringLiteral("Others table title"));
  DStyle* cellStyle = reportStyle(QStringLiteral("Other cells"));
  auto textRow = [&](const QString& label, const QString& value) {
    row = rowAfter(table, row);
    auto* a = new DCellText(label, 0, 0);
    auto* b = new DCellText(value, 0, 0);
    a->setStyle(cellStyle);
    b->setStyle(cellStyle);
    a->setNext(b);
    row->setChild(a);
  };
  for (auto group = m_groupLabels.cbegin(); group != m_groupLabels.cend(); ++group) {
    const QStringList members = groupMembers().value(group.key());
    bool titled = false;
    float total = 0, commented = 0;
    int count = 0;
    for (auto it = selection.cbegin(); it != selection.cend(); ++it) {
      const QString& key = it.key();
      if (!m_metricLabels.contains(key)) continue;
      if (std::none_of(members.begin(), members.end(), [&](const QString& m) { return key.startsWith(m); })) continue;
      if (!titled) {
        row = rowAfter(table, row);
        auto* title = new DCellText(group.value(), 1, 0);
        title->setStyle(titleStyle);
        row->setChild(title);
        titled = true;
      }
      const float v = it.value();
      textRow(m_metricLabels.value(key), key.startsWith(QLatin1String("TestingTime"))
                                             ? formatTestingTime(v)
                                             : QStringLiteral("     ") + gText(double(std::trunc(double(v) * 100)) * 0.01));
      if (group.key() != QLatin1String("LineComment")) continue;
      if (key.startsWith(QLatin1String("Total"))) {
        total = v;
        ++count;
      } else if (key.startsWith(QLatin1String("Src2")) || key.startsWith(QLatin1String("Comment1"))) {
        commented += v;
        ++count;
      }
      if (count == 3) {
        // A file without lines has no comment rate: 0 is shown.
        const double rate = total != 0 ? std::trunc(double(commented) / total * 10000) * 0.01 : 0.0;
        textRow(QStringLiteral("   ") + tr("Comment Rate"), QStringLiteral("     ") + gText(rate) + QStringLiteral(" %"));
        count = 0;
      }
    }
  }
}

// ---------------------------------------------------------------- sorting

DRow* QMetViewData::addSortHeaderRow(DTable* table, DRow* after) {
  DRow* row = rowAfter(table, after);
  static const char* const titles[6] = {"Name", "V(g)", "Statements", "Nested Level", "Ext Comp Call", "Ext Var Use"};
  DItem* last = nullptr;
  for (int key = 0; key < 6; ++key) {
    if (key >= 4 && !columnFlag(QLatin1String(kColumnKeys[key - 1]))) continue;
    DLink* l = link(metSortCommand(m_sortSpec.ascending, key), tr(titles[key]));
    if (key == m_sortSpec.key)
      l->setNext(new DImage(m_sortSpec.ascending ? QStringLiteral("duv_sort_u.xpm") : QStringLiteral("duv_sort_d.xpm")));
    addCell(row, last, cellWith(paragraph(key == 0 ? DParagraph::LEFT : DParagraph::RIGHT, l), nullptr));
  }
  return row;
}

bool QMetViewData::parseSort(const QString& command, QMetSortSpec& order, bool& isSort) const {
  static const QRegularExpression pattern(QStringLiteral("\\Asort:(\\d):(\\d+)\\z"));
  const QRegularExpressionMatch match = pattern.match(command);
  isSort = match.hasMatch();
  if (!isSort) return false;
  bool ok = false;
  const int key = match.captured(2).toInt(&ok);
  if (!ok) {
    qWarning("sort:up:key: Error: key to int conversion failed");
    return false;
  }
  const QString flag = match.captured(1);
  if (flag != QLatin1String("0") && flag != QLatin1String("1")) {
    qWarning("sort:up:key: Error: up to bool conversion failed");
    return false;
  }
  order.key = key;
  order.ascending = flag == QLatin1String("1");
  return true;
}

void QMetViewData::rebuild(const QMetSortSpec& order) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  clearPage();
  m_sortSpec = order;
  if (m_element) {
    buildPage(order);
    installPage();
  }
  QApplication::restoreOverrideCursor();
}

void QMetViewData::sortBy(const QString& command) {
  QMetSortSpec order;
  bool isSort = false;
  if (parseSort(command, order, isSort)) rebuild(order);
}

void QMetViewData::activated(DLink* l) {
  if (!l) return;
  QMetSortSpec order;
  bool isSort = false;
  if (parseSort(l->target(), order, isSort)) {
    if (order.key == m_sortSpec.key) order.ascending = !order.ascending;
    rebuild(order);
    return;
  }
  if (isSort) return;
  if (StudioInterface* studio = QMetricViewer::studio()) studio->openLink(l->target(), 1, true);
}

// ---------------------------------------------------------------- charts

DItem* QMetViewData::addRootChart(DItem* after, QMetElement* root) {
  return m_viewMode == 1 ? addClassChart(after, root) : addHalsteadChart(after, root);
}

DItem* QMetViewData::addHalsteadChart(DItem* after, QMetElement* root) {
  static const char* const titles[7] = {"Halstead Metric - Vocabulary",      "Halstead Metric - Size",
                                        "Halstead Metric - Volume",          "Halstead Metric - Difficulty",
                                        "Halstead Metric - Testing Effort",  "Halstead Metric - Testing Errors",
                                        "Halstead Metric - Testing Time"};
  static const char* const keys[7] = {"n1_n2", "N1_N2", "Volume", "Difficulty", "Effort", "Errors", "TestingTime"};
  const int choice = m_fileChart >= 1 && m_fileChart <= 7 ? m_fileChart - 1 : 0;
  const QString key = QLatin1String(keys[choice]);

  // The ten largest values, each newcomer replacing the smallest kept one.
  QList<QMetElement*> kept;
  for (QMetElement* file : root->childElements()) {
    QMetMetric* m = file->metric(key);
    if (!m) continue;
    if (kept.size() < 10) {
      kept.append(file);
      continue;
    }
    int smallest = 0;
    for (int i = 1; i < kept.size(); ++i)
      if (kept[i]->metric(key)->value() < kept[smallest]->metric(key)->value()) smallest = i;
    if (m->value() > kept[smallest]->metric(key)->value()) kept[smallest] = file;
  }

  auto* chart = new DGraphic(tr(titles[choice]), DGraphic::HISTOGRAM_BS, QString());
  chart->setHeight(0.4f);
  auto* axis = new DAxis(QStringLiteral("Axis"), QString(), QString());
  chart->setChild(axis);
  DItem* last = axis;
  float maximum = 0;
  int style = 0;
  for (QMetElement* file : kept) {
    const float v = file->metric(key)->value();
    if (v == 0) continue;
    auto* curve = new DCurve(DCurve::BAR, file->name());
    curve->setStyle(chartStyleFor(style));
    auto* point = new DPoint;
    point->addCoord(axis, v);
    curve->setChild(point);
    last->setNext(curve);
    last = curve;
    maximum = std::max(maximum, v);
  }
  auto* p = paragraph(DParagraph::CENTER, chart);
  if (maximum == 0) {
    delete p;
    return after;
  }
  axis->setProperty(DAxis::LINES, maximum * 0.1f);
  axis->setProperty(DAxis::MIN, 0);
  axis->setProperty(DAxis::MAX, maximum + 0.5f);
  p->setNext(after->next());
  after->setNext(p);
  return p;
}

DItem* QMetViewData::addClassChart(DItem* after, QMetElement* root) {
  const bool calls = m_objectChart == 1;
  auto* chart = new DGraphic(calls ? tr("Calls to component / Utilization of Variables")
                                   : tr("Sum of Statements / Sum of Nested Level"),
                             DGraphic::XY, QString());
  chart->setHeight(0.4f);
  auto* x = new DAxis(QStringLiteral("x"), QString(), calls ? tr("ExtCompCall") : tr("Sum of Statements"));
  auto* y = new DAxis(QStringLiteral("y"), QString(), calls ? tr("ExtVarUse") : tr("Sum of Nested Level"));
  chart->setChild(x);
  x->setNext(y);
  if (DCurve* first = addClassPoints(chart, x, y, root)) y->setNext(first);
  auto* p = paragraph(DParagraph::CENTER, chart);
  p->setNext(after->next());
  after->setNext(p);
  return p;
}

DCurve* QMetViewData::addClassPoints(DGraphic*, DAxis* x, DAxis* y, QMetElement* root) {
  const bool calls = m_objectChart == 1;
  const QString xKey = calls ? QStringLiteral("EXTCOMPCALL_SUM2") : QStringLiteral("Statements_SUM2");
  const QString yKey = calls ? QStringLiteral("EXTVARUSE_SUM2") : QStringLiteral("NestedLevel_SUM2");
  DCurve* first = nullptr;
  DCurve* last = nullptr;
  float maxX = 0, maxY = 0;
  int style = 0;
  for (QMetElement* file : root->childElements())
    for (QMetElement* cls : file->childElements()) {
      if (cls->type() != QLatin1String("CLASS")) continue;
      const float vx = cls->metric2(xKey) ? cls->metric2(xKey)->value() : 0;
      const float vy = cls->metric2(yKey) ? cls->metric2(yKey)->value() : 0;
      maxX = std::max(maxX, vx);
      maxY = std::max(maxY, vy);
      auto* curve = new DCurve(DCurve::POINTS, cls->name());
      curve->setStyle(chartStyleFor(style));
      auto* point = new DPoint;
      point->addCoord(x, vx);
      point->addCoord(y, vy);
      curve->setChild(point);
      if (last) last->setNext(curve);
      else first = curve;
      last = curve;
    }
  auto scale = [](DAxis* axis, float m) {
    float lines = 0.5f;
    if (m >= 10) {
      int n = int(m) / 10;
      int k = 1;
      while (n >= 2) {
        n /= 10;
        ++k;
      }
      lines = float(k);
    }
    axis->setProperty(DAxis::LINES, lines);
    axis->setProperty(DAxis::MIN, 0);
    axis->setProperty(DAxis::MAX, m + 0.5f);
  };
  scale(x, maxX);
  scale(y, maxY);
  return first;
}

// The two pages of the coverage window: the annotated source (with the
// global chart for the root) and the rates report, and the HTML writer of
// the rates links.
#include "qdcvi.h"
#include "qdduvpref.h"

#include "repdoc/dhtmlres.h"
#include "repdoc/diterator.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QToolTip>
#include <QRegularExpression>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString trSource(const char* text, const char* comment = nullptr) {
  return QCoreApplication::translate("QDDuvSource", text, comment);
}
QString trRate(const char* text) { return QCoreApplication::translate("QDDuvRate", text); }

DItem* appendChild(DItemContainer* parent, DItem* last, DItem* item) {
  item->setParent(parent);
  if (last) last->setNext(item);
  else parent->setChild(item);
  return item;
}

DItem* append(DItemContainer* parent, DItem* item) { return cviAppend(parent, item); }

DStyle* prefStyle(const QString& name) {
  QDDuvPref* pref = QDCVIShared::instance().pref;
  return pref ? pref->style(name) : nullptr;
}

// The style of a token: its state's style, decorated for popups and jumps.
DStyle* tokenStyle(int kind) {
  static const char* const bases[] = {"Comment", "Covered lines", "Uncovered lines", "Partially covered lines"};
  const int state = kind & 0x0F;
  const QString base = QString::fromLatin1(state >= 1 && state <= 3 ? bases[state] : bases[0]);
  DStyle* style = prefStyle(base);
  int flag = 0;
  QString decoration;
  if (kind & 0x20) { flag = 8; decoration = QStringLiteral("Dashed"); }
  else if (kind & 0x80) { flag = 4; decoration = QStringLiteral("Underlined"); }
  if (!flag || !style) return style;
  const QString name = base + decoration;
  if (DStyle* known = prefStyle(name)) return known;
  static QHash<QString, DStyle*> made;
  if (DStyle* m = made.value(name)) return m;
  DFont* f = style->font() ? DFont::getFont(style->font()->name(), style->font()->size(), style->font()->style() | flag)
                           : nullptr;
  auto* decorated = new DStyle(name, f, style->foreColor(), style->backColor(), true);
  made.insert(name, decorated);
  return decorated;
}

// A text item that knows the engine token it shows.
class DuvText : public DText {
public:
  DuvText(const QString& text, RikText* token) : DText(text), m_token(token) {}
  RikText* token() const { return m_token; }

private:
  RikText* m_token;
};

// The node below the root that a link or anchor names by its number, or null.
RikNode* nodeByNumber(RikContext* context, const QString& number) {
  if (!context) return nullptr;
  std::function<RikNode*(RikNode*)> find = [&](RikNode* n) -> RikNode* {
    for (RikNode* c = ApiRikGetNodeFirstChild(n); c; c = ApiRikGetNodeNext(c)) {
      if (QString::number(quintptr(c)) == number) return c;
      if (RikNode* f = find(c)) return f;
    }
    return nullptr;
  };
  return find(ApiRikGetRootNode(context));
}

QString pageTag(RikNode* node) { return ApiRikGetNodeName(node).replace(QStringLiteral(" #"), QStringLiteral("_")); }

}  // namespace

DItem* cviAppend(DItemContainer* parent, DItem* item) {
  DItem* last = parent->child();
  while (last && last->next()) last = last->next();
  return appendChild(parent, last, item);
}

// ------------------------------------------------------------------ source page

QDDuvSource::QDDuvSource(QWidget* parent) : QWidget(parent), m_view(new DRepdocView(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_view);
  m_view->setMargin(4, 4, 4, 4);
  connect(m_view, &DRepdocView::activatedLink, this, &QDDuvSource::GoToLink);
  m_view->viewport()->installEventFilter(this);
  m_view->viewport()->setMouseTracking(true);
}

bool QDDuvSource::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_view->viewport() && event->type() == QEvent::MouseMove) {
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    emit lineNumberChanged(int(lineOfItem(m_view->mapPosToDitem(at + QPoint(m_view->contentsX(), m_view->contentsY())))));
  }
  if (watched == m_view->viewport() && event->type() == QEvent::MouseButtonPress && (m_hit || m_crossRef)) {
    auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() == Qt::LeftButton) {
      const QPoint contents = press->position().toPoint() + QPoint(m_view->contentsX(), m_view->contentsY());
      const QString detail = tokenDetail(m_view->mapPosToDitem(contents));
      if (!detail.isEmpty()) QToolTip::showText(press->globalPosition().toPoint(), detail, m_view);
    }
  }
  return QWidget::eventFilter(watched, event);
}

QString QDDuvSource::tokenDetail(DItem* item) const {
  auto* text = dynamic_cast<DuvText*>(item);
  if (!text || !text->token() || !m_context || !m_viewHandle) return QString();
  if (m_hit) {
    const uint32_t hits = ApiRikGetTextHits(m_context, m_viewHandle, text->token());
    return hits ? QString::number(hits) : QString();
  }
  if (m_crossRef) {
    QString tests;
    RikCrossRef* refs = ApiRikGetCrossRefs(m_context, m_viewHandle, text->token());
    for (RikCrossRef* r = refs; r; r = ApiRikCrossRefNext(r)) tests += ApiRikGetTestName(ApiRikCrossRefTest(r)) + QLatin1Char('\n');
    ApiRikFreeCrossRefs(refs);
    return tests.trimmed();
  }
  return QString();
}

QDDuvSource::~QDDuvSource() { clear(); }

void QDDuvSource::clear() {
  m_view->clearDocs();
  DDocument::deleteDocuments(m_document);
  m_document = nullptr;
  m_context = nullptr;
  m_viewHandle = nullptr;
  m_node = nullptr;
  m_firstText = nullptr;
  m_key.clear();
  m_jumps.clear();
  m_history.clear();
  m_historyAt = -1;
}

void QDDuvSource::show(RikContext* context, RikView* view, RikNode* node) {
  if (!context || !view || !node) {
    m_view->viewport()->update();
    return;
  }
  if (node == ApiRikGetRootNode(context)) {
    m_view->clearDocs();
    DDocument::deleteDocuments(m_document);
    m_context = context;
    m_viewHandle = view;
    m_node = node;
    m_firstText = nullptr;
    m_key.clear();
    m_document = buildChart();
    m_view->setWordWrap(true);
    m_view->setDocument(m_document, true);
    return;
  }
  RikText* first = ApiRikGetFirstText(context, view, node);
  if (!first) return;
  const bool same = context == m_context && view == m_viewHandle && first == m_firstText && m_document;
  m_node = node;
  if (!same) {
    m_context = context;
    m_viewHandle = view;
    m_firstText = first;
    m_key = ApiRikGetTextKey(first) + ApiRikGetNodeFileName(node);
    m_view->clearDocs();
    DDocument::deleteDocuments(m_document);
    m_document = buildDocument(node);
    m_view->setWordWrap(false);
    if (m_document) m_view->setDocument(m_document, true);
  }
  // A navigation step places the view itself; the outline following it must not move it back.
  if (!m_navigating) scrollToLine(ApiRikGetNodeFirstLine(node));
}

unsigned QDDuvSource::lineOfItem(DItem* item) const {
  if (!item || !m_document || !m_firstText) return 0;
  // The main text is the paragraph of the section; popups are not lines of it.
  DItem* top = item;
  while (top->parent() && !(top->parent()->toParagraph() && top->parent()->parent() &&
                            top->parent()->parent()->toSection()))
    top = top->parent();
  if (!top->parent()) return 0;
  unsigned line = 0;
  DItem* previous = nullptr;
  for (DItem* i = top->parent()->toItemContainer()->child(); i; previous = i, i = i->next()) {
    if (DTag* tag = i->toTag()) line = tag->name().mid(1).toUInt();
    if (i != top) continue;
    // The tag of a line stands in front of the previous line's end.
    DText* text = i->toText();
    if (text && text->text() == QLatin1String("\n") && previous && previous->toTag() && line > 1) --line;
    return line;
  }
  return 0;
}

void QDDuvSource::scrollToLine(unsigned line) {
  if (!m_document) return;
  m_topLine = line < 1 ? 1 : line;
  if (m_topLine == 1) m_view->setContentsPos(0, 0);
  else m_view->moveTo(QStringLiteral("L%1").arg(m_topLine), QStringLiteral("CoverageSec"), m_document->tag());
}

void QDDuvSource::refresh() {
  const int position = m_view->verticalScrollBar()->value();
  RikNode* node = m_node ? m_node : (m_context ? ApiRikGetRootNode(m_context) : nullptr);
  // Forgetting the shown chain makes the document be built again with the engine's results.
  m_firstText = nullptr;
  show(m_context, m_viewHandle, node);
  m_view->verticalScrollBar()->setValue(position);
}

DDocument* QDDuvSource::buildDocument(RikNode* node) {
  RikText* token = ApiRikGetFirstText(m_context, m_viewHandle, node);
  if (!token) return nullptr;
  const QString name = pageTag(node);
  auto* section = new DSection(QStringLiteral("CoverageSec"));
  auto* document = new DDocument(name, name, section);
  appendChild(section, nullptr, new DTag(QStringLiteral("0")));
  auto* paragraph = new DParagraph(DParagraph::LEFT);
  append(section, paragraph);
  m_links = 0;
  m_jumps.clear();
  QList<DItem*> popups;
  // An anchor "L<n>" opens every line of the main text, for scrolling to a line.
  unsigned line = 1;
  append(paragraph, new DTag(QStringLiteral("L1")));
  std::function<void(DItemContainer*, RikText*)> render = [&](DItemContainer* into, RikText* t) {
    for (; t; t = ApiRikGetNextText(t)) {
      const int kind = ApiRikGetTextKind(t);
      const QString text = ApiRikGetTextString(t);
      if (kind & 0x30) {
        const QString tag = QString::number(++m_links);
        const bool alt = kind & 0x10;
        RikText* chain = alt ? ApiRikGetAltText(m_context, m_viewHandle, t) : ApiRikGetPopupText(m_context, m_viewHandle, t);
        auto* popup = new DPopup(tag);
        appendChild(popup, nullptr, new DuvText(QString(), chain));
        render(popup, chain);
        popups.append(popup);
        auto* link = new DPopupLink(tag, alt ? DPopupLink::DETACHED : DPopupLink::POINTER);
        if (alt) {
          appendChild(link, nullptr, new DImage(QStringLiteral("duv_magglass.xpm")));
        } else {
          auto* shown = new DuvText(text, t);
          shown->setStyle(tokenStyle(kind));
          appendChild(link, nullptr, shown);
        }
        append(into, link);
        // A popup's own tokens follow one after the other: show the whole run once.
        if (!alt)
          while (ApiRikGetNextText(t) && (ApiRikGetTextKind(ApiRikGetNextText(t)) & 0x20) &&
                 ApiRikGetPopupText(m_context, m_viewHandle, ApiRikGetNextText(t)) == chain) {
            t = ApiRikGetNextText(t);
            auto* more = new DuvText(ApiRikGetTextString(t), t);
            more->setStyle(tokenStyle(ApiRikGetTextKind(t)));
            append(link, more);
          }
        continue;
      }
      if (kind & 0x80) {
        const QString tag = QString::number(++m_links);
        auto* link = new DLink(tag);
        auto* shown = new DuvText(text, t);
        shown->setStyle(tokenStyle(kind));
        appendChild(link, nullptr, shown);
        append(into, link);
        m_jumps.insert(tag, t);
        continue;
      }
      if ((kind & 0x0F) == 4) append(into, new DImage(QStringLiteral("duv_stop.xpm")));
      if (text.isEmpty()) continue;
      // The view scrolls a tag's line just past the top: the next line's tag goes before the line end.
      if (into == paragraph && text == QLatin1String("\n")) append(into, new DTag(QStringLiteral("L%1").arg(++line)));
      auto* item = new DuvText(text, t);
      item->setStyle(tokenStyle(kind));
      append(into, item);
    }
  };
  render(paragraph, token);
  // Popups go in front of the section's first item.
  for (DItem* popup : popups) {
    popup->setParent(section);
    popup->setNext(section->child());
    section->setChild(popup);
  }
  DUpdater updater;
  updater.doAll(document);
  return document;
}

DDocument* QDDuvSource::buildChart() {
  auto* section = new DSection(QStringLiteral("CovPosterCharts"));
  auto* document = new DDocument(trSource("Global Coverage Graphic"), QStringLiteral("CoverageChart"), section);
  auto* paragraph = new DParagraph(DParagraph::CENTER);
  appendChild(section, nullptr, paragraph);
  auto* chart = new DGraphic(trSource("Global Coverage"), DGraphic::HISTOGRAM3D);
  chart->setWidth(0.75f);
  chart->setHeight(0.5f);
  chart->setStyle(prefStyle(QStringLiteral("StyleChartsBold")));
  appendChild(paragraph, nullptr, chart);
  auto* axis = new DAxis(QStringLiteral("Axis"), QStringLiteral("%"), trSource("Coverage"));
  axis->setProperty(DAxis::MIN, 0);
  axis->setProperty(DAxis::MAX, 100);
  axis->setProperty(DAxis::LINES, 10);
  axis->setProperty(DAxis::UNITS, 10);
  axis->setProperty(DAxis::DOTS, 5);
  DItem* last = appendChild(chart, nullptr, axis);
  if (m_context && m_viewHandle) {
    RikNode* root = ApiRikGetRootNode(m_context);
    int number = 0;
    QStringList without;
    for (RikSelecter* k = ApiRikGetFirstCoverage(m_context, m_viewHandle, root); k;
         k = ApiRikGetNextCoverage(m_context, k, m_viewHandle, root)) {
      const double rate = ApiRikGetCoverageRate(k, root);
      if (rate < 0) {
        without.append(ApiRikGetCoverageName(k));
        continue;
      }
      auto* curve = new DCurve(DCurve::BAR, ApiRikGetCoverageName(k));
      curve->setStyle(prefStyle(QStringLiteral("StyleCharts%1").arg(++number)));
      auto* point = new DPoint();
      point->addCoord(axis, float(rate));
      appendChild(curve, nullptr, point);
      last = appendChild(chart, last, curve);
    }
    DItem* after = paragraph;
    for (const QString& name : without) {
      auto* text = new DText(trSource("     No branches for %1\n", "%1 is the coverage type name").arg(name));
      text->setStyle(prefStyle(QStringLiteral("StyleChartsBold")));
      after = appendChild(section, after, text);
    }
  }
  DUpdater updater;
  updater.doAll(document);
  return document;
}

void QDDuvSource::GoToLink(DLink* link) {
  if (!link) return;
  RikText* jump = m_jumps.value(link->target());
  if (!jump || !m_context) return;
  RikNode* target = ApiRikGetJumpTarget(jump);
  if (!target) return;
  while (m_history.size() > m_historyAt + 1) m_history.removeLast();
  // Where the user was goes in first, unless it is just the start of the jumping node.
  RikNode* from = ApiRikGetJumpNode(jump);
  const int position = m_view->verticalScrollBar()->value();
  if (m_history.isEmpty())
    m_history.append({from, position});
  else if (from && m_node && ApiRikGetNodeFileName(from) == ApiRikGetNodeFileName(m_node) &&
           ApiRikGetNodeFirstLine(from) != m_topLine)
    m_history.append({from, position});
  m_history.append({target, 0});
  m_historyAt = int(m_history.size()) - 1;
  emit CanGoBack(true);
  emit CanGoFwd(false);
  show(m_context, m_viewHandle, target);
  reportLine();
}

void QDDuvSource::showStep() {
  const Step step = m_history.at(m_historyAt);
  if (!step.node) return;
  show(m_context, m_viewHandle, step.node);
  if (step.position) {
    m_view->verticalScrollBar()->setValue(step.position);
    if (unsigned line = lineOfItem(m_view->mapPosToDitem(QPoint(m_view->contentsX() + 5, step.position + 5))))
      m_topLine = line;
  }
  reportLine();
}

void QDDuvSource::reportLine() {
  m_navigating = true;
  emit LineChanged(m_topLine, m_key);
  m_navigating = false;
}

void QDDuvSource::goBack() {
  if (m_historyAt <= 0) return;
  --m_historyAt;
  showStep();
  emit CanGoBack(m_historyAt > 0);
  emit CanGoFwd(true);
}

void QDDuvSource::goForward() {
  if (m_historyAt < 0 || m_historyAt + 1 >= m_history.size()) return;
  ++m_historyAt;
  showStep();
  emit CanGoFwd(m_historyAt + 1 < m_history.size());
  emit CanGoBack(true);
}

void QDDuvSource::goHome() {
  if (m_history.isEmpty()) return;
  m_historyAt = 0;
  showStep();
  emit CanGoBack(false);
  emit CanGoFwd(m_history.size() > 1);
}

void QDDuvSource::goDown() {
  if (!m_context || !m_viewHandle || !m_node || !m_firstText) return;
  unsigned line = 0;
  if (!ApiRikNextUncoveredLine(ApiRikGetTextAtLine(m_firstText, m_topLine), m_topLine, &line)) return;
  scrollToLine(line);
  reportLine();
}

void QDDuvSource::goUp() {
  if (!m_context || !m_viewHandle || !m_node || !m_firstText) return;
  unsigned line = 0;
  if (!ApiRikPrevUncoveredLine(ApiRikGetTextAtLine(m_firstText, m_topLine), m_topLine, &line)) return;
  scrollToLine(line);
  reportLine();
}

// ------------------------------------------------------------------ rates page

QDDuvRate::QDDuvRate(QWidget* parent) : QWidget(parent), m_view(new DRepdocView(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_view);
  m_view->setWordWrap(true);
  m_view->setMargin(8, 8, 8, 8);
  m_view->setTitleSpacing(1);
  connect(m_view, &DRepdocView::activatedLink, this, &QDDuvRate::activated);
}

QDDuvRate::~QDDuvRate() { clear(); }

void QDDuvRate::clear() {
  m_view->clearDocs();
  DDocument::deleteDocuments(m_document);
  m_document = nullptr;
  m_context = nullptr;
  m_viewHandle = nullptr;
  m_node = nullptr;
}

void QDDuvRate::show(RikContext* context, RikView* view, RikNode* node) {
  if (!context || !view) {
    m_view->viewport()->update();
    return;
  }
  if (context != m_context || view != m_viewHandle || !m_document) {
    m_view->clearDocs();
    DDocument::deleteDocuments(m_document);
    m_context = context;
    m_viewHandle = view;
    m_document = build(context, view);
    m_view->setDocument(m_document, true);
  }
  m_node = node;
  if (node) m_view->moveTo(QString::number(quintptr(node)), QStringLiteral("RateSec"), QStringLiteral("RateDoc"));
}

void QDDuvRate::refresh() {
  RikContext* context = m_context;
  RikView* view = m_viewHandle;
  m_viewHandle = nullptr;
  show(context, view, m_node);
}

DDocument* QDDuvRate::exportDocument(RikContext* context, RikView* view) {
  if (!m_document) {
    m_context = context;
    m_viewHandle = view;
    m_document = build(context, view);
  }
  return m_document;
}

DDocument* QDDuvRate::build(RikContext* c, RikView* v) {
  RikNode* root = ApiRikGetRootNode(c);
  QList<RikSelecter*> kinds;
  for (RikSelecter* k = ApiRikGetFirstCoverage(c, v, root); k; k = ApiRikGetNextCoverage(c, k, v, root)) kinds.append(k);
  if (!kinds.contains(m_sortKind)) m_sortKind = nullptr;
  struct Row { RikNode* node; int depth; };
  QList<Row> all;
  std::function<void(RikNode*, int)> collect = [&](RikNode* n, int depth) {
    for (RikNode* child = ApiRikGetNodeFirstChild(n); child; child = ApiRikGetNodeNext(child)) {
      all.append({child, depth});
      collect(child, depth + 1);
    }
  };
  collect(root, 0);
  QList<Row> rows = all;
  if (m_sortKind) {
    QList<Row> counted, others;
    for (const Row& r : all) (ApiRikHasCoverage(c, v, r.node, m_sortKind) ? counted : others).append(r);
    auto key = [&](const Row& r) {
      RikSelecter* k = ApiRikHasCoverage(c, v, r.node, m_sortKind);
      uint32_t covered = 0, total = 0;
      ApiRikGetCoverageCounts(k, r.node, &covered, &total);
      return std::make_pair(ApiRikGetCoverageRate(k, r.node), total);
    };
    std::stable_sort(counted.begin(), counted.end(), [&](const Row& a, const Row& b) {
      return m_ascending ? key(a) < key(b) : key(b) < key(a);
    });
    rows = counted + others;
  }
  auto titleStyle = [&](RikNode* n, int depth) {
    static const char* const files[] = {"Table title for covered files", "Table title for uncovered files",
                                        "Table title for partially covered files"};
    static const char* const lines[] = {"Table title for covered lines", "Table title for uncovered lines",
                                        "Table title for partially covered lines"};
    const int state = ApiRikGetNodeStateInView(c, v, n);
    if (state < 0 || state > 2) return prefStyle(QStringLiteral("Others table title"));
    return prefStyle(QString::fromLatin1(depth == 0 ? files[state] : lines[state]));
  };
  auto cellStyle = [&](RikSelecter* k, RikNode* n) {
    static const char* const cells[] = {"Cell of covered lines", "Cell of uncovered lines", "Cell of partially covered lines",
                                        "Other cells"};
    const int state = ApiRikGetCoverageState(k, n);
    return prefStyle(QString::fromLatin1(cells[state >= 0 && state <= 2 ? state : 3]));
  };
  auto* section = new DSection(QStringLiteral("RateSec"));
  auto* document = new DDocument(QStringLiteral("Rate"), QStringLiteral("RateDoc"), section);
  auto* head = new DParagraph(DParagraph::LEFT);
  appendChild(section, nullptr, head);
  append(head, new DText(QStringLiteral("\n")));
  append(head, new DTag(QString::number(quintptr(root))));
  auto* summaryTitle = new DText(trRate("1 - Summary"));
  summaryTitle->setStyle(prefStyle(QStringLiteral("Chapter title for rates and metrics")));
  append(head, summaryTitle);
  auto* right = new DParagraph(DParagraph::RIGHT);
  append(section, right);
  auto* summary = new DTable(1);
  summary->setWidth({0.7f, 0.3f});
  append(right, summary);
  auto* first = new DRow();
  append(summary, first);
  auto* rootCell = new DCellText(trRate("Root"));
  rootCell->setStyle(kinds.isEmpty() ? prefStyle(QStringLiteral("Others table title")) : titleStyle(root, 1));
  append(first, rootCell);
  if (kinds.isEmpty()) {
    auto* row = new DRow();
    append(summary, row);
    auto* none = new DCellText(trRate("No computed rate"));
    none->setStyle(prefStyle(QStringLiteral("Other cells")));
    append(row, none);
  }
  for (RikSelecter* k : kinds) {
    auto* row = new DRow();
    append(summary, row);
    QString rate = ApiRikGetCoverageRateText(k, root);
    if (rate == QLatin1String("none")) rate = trRate("none");
    auto* name = new DCellText(ApiRikGetCoverageName(k));
    name->setStyle(cellStyle(k, root));
    append(row, name);
    auto* value = new DCellText(QStringLiteral("  ") + rate);
    value->setStyle(cellStyle(k, root));
    append(row, value);
  }
  auto* listHead = new DParagraph(DParagraph::LEFT);
  append(section, listHead);
  auto* listTitle = new DText(trRate("\n2 - Files list"));
  listTitle->setStyle(prefStyle(QStringLiteral("Chapter title for rates and metrics")));
  append(listHead, listTitle);
  static const char* const modeTexts[] = {"\nDisplay percentages and absolute values.\n", "\nDisplay percentages only.\n",
                                          "\nDisplay absolute values only.\n"};
  const int nextMode = m_display == 1 ? 2 : m_display == 2 ? 0 : 1;
  auto* modeLink = new DLink(QStringLiteral("display:%1").arg(nextMode));
  appendChild(modeLink, nullptr, new DText(trRate(modeTexts[m_display])));
  append(listHead, modeLink);
  auto* table = new DTable(1);
  append(section, table);
  const int n = int(kinds.size());
  QVector<float> widths;
  float firstWidth = 1.0f - 0.09f * float(n);
  float other = 0.09f;
  if (firstWidth < 0.2f) {
    firstWidth = 0.2f;
    other = n ? 0.8f / float(n) : 0.0f;
  }
  widths.append(firstWidth);
  for (int i = 0; i < n; ++i) widths.append(other);
  table->setWidth(widths);
  auto* header = new DRow();
  append(table, header);
  auto* itemCell = new DCell();
  itemCell->setStyle(titleStyle(root, 1));
  auto* itemLink = new DLink(QStringLiteral("sort:0"));
  appendChild(itemLink, nullptr, new DText(trRate("Item")));
  append(itemCell, itemLink);
  if (!m_sortKind) append(itemCell, new DImage(QStringLiteral("duv_sort_d.xpm")));
  append(header, itemCell);
  for (RikSelecter* k : kinds) {
    auto* cell = new DCell();
    cell->setStyle(titleStyle(root, 1));
    auto* link = new DLink(QStringLiteral("sort:%1").arg(quintptr(k)));
    appendChild(link, nullptr, new DText(ApiRikGetCoverageName(k)));
    append(cell, link);
    if (k == m_sortKind)
      append(cell, new DImage(m_ascending ? QStringLiteral("duv_sort_u.xpm") : QStringLiteral("duv_sort_d.xpm")));
    append(header, cell);
  }
  for (const Row& r : rows) {
    auto* row = new DRow();
    append(table, row);
    auto* cell = new DCell();
    cell->setStyle(titleStyle(r.node, r.depth));
    append(cell, new DTag(QString::number(quintptr(r.node))));
    append(cell, new DText(QString(4 * r.depth, QLatin1Char(' '))));
    auto* link = new DLink(QStringLiteral("tree:%1").arg(quintptr(r.node)));
    appendChild(link, nullptr, new DText(ApiRikGetNodeName(r.node)));
    append(cell, link);
    append(row, cell);
    for (RikSelecter* rootKind : kinds) {
      RikSelecter* k = ApiRikHasCoverage(c, v, r.node, rootKind);
      if (!k) {
        auto* na = new DCellText(QStringLiteral(" ") + trRate("N/A"));
        na->setStyle(prefStyle(QStringLiteral("Other cells")));
        append(row, na);
        continue;
      }
      uint32_t covered = 0, total = 0;
      ApiRikGetCoverageCounts(k, r.node, &covered, &total);
      QString text;
      if (total == 0) {
        text = trRate("none") + QLatin1Char(' ');
      } else {
        const QString rate = QString::number(ApiRikGetCoverageRate(k, r.node), 'f', 2);
        text = m_display == 1   ? QStringLiteral("%1 %").arg(rate)
               : m_display == 2 ? QStringLiteral("%1/%2").arg(covered).arg(total)
                                : QStringLiteral("%1 %\n%2/%3").arg(rate).arg(covered).arg(total);
      }
      auto* value = new DCell();
      value->setStyle(cellStyle(k, r.node));
      auto* para = new DParagraph(DParagraph::RIGHT);
      appendChild(para, nullptr, new DText(text));
      append(value, para);
      append(row, value);
    }
  }
  DUpdater updater;
  updater.doAll(document);
  return document;
}

void QDDuvRate::activated(DLink* link) {
  if (!link) return;
  static const QRegularExpression sort(QStringLiteral("\\Asort:(\\d+)\\z"));
  static const QRegularExpression display(QStringLiteral("\\Adisplay:(\\d+)\\z"));
  static const QRegularExpression tree(QStringLiteral("\\Atree:(\\d+)\\z"));
  const QString target = link->target();
  if (auto m = sort.match(target); m.hasMatch()) {
    RikSelecter* named = nullptr;
    if (m_context && m_viewHandle) {
      RikNode* root = ApiRikGetRootNode(m_context);
      for (RikSelecter* k = ApiRikGetFirstCoverage(m_context, m_viewHandle, root); k;
           k = ApiRikGetNextCoverage(m_context, k, m_viewHandle, root))
        if (QString::number(quintptr(k)) == m.captured(1)) named = k;
    }
    if (named == m_sortKind) m_ascending = !m_ascending;
    m_sortKind = named;
    refresh();
  } else if (auto d = display.match(target); d.hasMatch()) {
    const int mode = d.captured(1).toInt() == 1 ? 1 : d.captured(1).toInt() == 2 ? 2 : 0;
    if (mode != m_display) {
      m_display = mode;
      refresh();
    }
  } else if (auto t = tree.match(target); t.hasMatch()) {
    if (RikNode* node = nodeByNumber(m_context, t.captured(1))) emit treeFileSelectNodeId(node);
  }
}

// ------------------------------------------------------------------ HTML writer of the rates

void DuvRateHTMLWriter::doLink(DItem* item) {
  DLink* link = item->toLink();
  if (!link) return;
  const QString target = link->target();
  if (target.startsWith(QLatin1String("tree:"))) {
    RikNode* node = nodeByNumber(m_context, target.mid(5));
    if (!node) return;
    // The page of the node's file, named as the exporter names it; the name is escaped.
    const QString page = dHtmlFileName(ApiRikGetNodeHtmlName(node).replace(QStringLiteral(" #"), QStringLiteral("_")),
                                       QStringLiteral(".html"));
    out() << "<a href=\"" << DHTMLValuator::escape(page) << "\">";
    doItemChildren(item);
    out() << "</a>";
  } else if (target.startsWith(QLatin1String("sort:"))) {
    out() << "<b>";
    doItemChildren(item);
    out() << "</b>";
  } else if (target.startsWith(QLatin1String("display:"))) {
    doItemChildren(item);
  }
}

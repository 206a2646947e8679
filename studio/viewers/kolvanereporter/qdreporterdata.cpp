// Reading report files into documents and node trees, filtering them into
// views, and the summary of the open reports.
#include "qdreporterdata.h"

#include "project/qdstplugin.h"

#include "repdoc/diterator.h"
#include "repdoc/ditem.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QXmlAttributes>

namespace {

QString tr(const char* text) { return QCoreApplication::translate("Reporter", text); }

void collect(const QDReporterNode* node, QList<QDReporterNode*>& out) {
  for (const auto& child : node->children) {
    out.append(child.get());
    collect(child.get(), out);
  }
}

}  // namespace

// ---------------------------------------------------------------- tree

QDReporterNode* QDReporterDataTree::nodeOfItem(const DItem* item) const {
  for (const DItem* at = item; at; at = at->parent()) {
    if (QDReporterNode* node = m_nodeOfItem.value(at)) return node;
  }
  return nullptr;
}

QList<QDReporterNode*> QDReporterDataTree::nodes() const {
  QList<QDReporterNode*> out;
  collect(m_root.get(), out);
  return out;
}

// ---------------------------------------------------------------- handler

void QDstXmlRodHandler::setProgress(StudioInterface* studio, qint64 fileSize) {
  m_studio = studio;
  m_steps = int(fileSize / 50);
}

bool QDstXmlRodHandler::startDocument() {
  m_waiting.clear();
  m_types.clear();
  m_passed = m_failed = 0;
  m_notExecuted = -1;
  m_ordinal = 0;
  m_skipDepth = 0;
  m_step = 0;
  m_cursor = nullptr;
  m_lastClosed = nullptr;
  return DRmlHandler::startDocument();
}

bool QDstXmlRodHandler::failWith(const char* text) {
  return fail(tr(text));
}

bool QDstXmlRodHandler::startElement(const QString& ns, const QString& local, const QString& qName,
                                     const QXmlAttributes& attributes) {
  if (m_studio && m_steps > 0) {
    m_studio->advanceProgress(m_step < m_steps ? m_step : m_steps - 1);
    if (m_step < m_steps) ++m_step;
  }
  const bool isNode = qName == QLatin1String("XROD:NODE");
  if (m_skipDepth > 0) {
    // Inside a node left out of this view: its markup and nodes are not built.
    ++m_skipDepth;
    if (isNode) ++m_ordinal;
    return true;
  }
  if (qName == QLatin1String("XROD")) {
    m_tree = std::make_unique<QDReporterDataTree>();
    m_cursor = m_tree->root();
    m_waiting.clear();
    m_waiting.push_back(m_cursor);
    return true;
  }
  if (isNode) {
    if (!m_tree) return failWith("Xml/ROD, node outside of an XROD element.\n");
    const int ordinal = ++m_ordinal;
    if (m_skipped.contains(ordinal)) {
      m_skipDepth = 1;
      return true;
    }
    auto owned = std::make_unique<QDReporterNode>();
    QDReporterNode* node = owned.get();
    node->parent = m_cursor;
    node->ordinal = ordinal;
    m_cursor->children.push_back(std::move(owned));
    m_cursor = node;
    const int nameAt = attributes.index(QStringLiteral("name"));
    if (nameAt < 0) return failWith("Xml/ROD, unvalable name attribute.\n");
    node->name = attributes.value(nameAt);
    const int typeAt = attributes.index(QStringLiteral("type"));
    if (typeAt < 0) return failWith("Xml/ROD, unvalable type attribute.\n");
    node->type = attributes.value(typeAt);
    if (!m_types.contains(node->type)) m_types.append(node->type);
    if (attributes.index(QStringLiteral("state")) >= 0) node->state = attributes.value(QStringLiteral("state"));
    if (attributes.index(QStringLiteral("icone")) >= 0) node->icon = attributes.value(QStringLiteral("icone"));
    node->id = QString::number(++m_counter);
    if (attributes.index(QStringLiteral("sum")) >= 0) {
      bool ok = false;
      const int sum = attributes.value(QStringLiteral("sum")).toInt(&ok, 10);
      if (ok) {
        if (node->state == QLatin1String("ok")) m_passed += sum;
        else if (node->state == QLatin1String("ko")) m_failed += sum;
        else if (node->state == QLatin1String("NE")) m_notExecuted = (m_notExecuted < 0 ? 0 : m_notExecuted) + sum;
      }
    }
    if (attributes.index(QStringLiteral("base")) >= 0) node->base = attributes.value(QStringLiteral("base"));
    m_waiting.push_back(node);
    return true;
  }
  DItem* before = currentItem();
  if (!DRmlHandler::startElement(ns, local, qName, attributes)) return false;
  DItem* item = currentItem();
  if (item && item != before) {
    for (QDReporterNode* waiting : m_waiting) waiting->firstItem = item;
    m_waiting.clear();
    if (m_tree && m_cursor && m_cursor != m_tree->root()) m_tree->setNodeOfItem(item, m_cursor);
  }
  return true;
}

bool QDstXmlRodHandler::endElement(const QString& ns, const QString& local, const QString& qName) {
  if (m_skipDepth > 0) {
    --m_skipDepth;
    return true;
  }
  if (qName == QLatin1String("XROD")) {
    if (!m_waiting.empty()) return failWith("nested XMLROD init element.\n");
    return true;
  }
  if (qName == QLatin1String("XROD:NODE")) {
    if (!m_cursor || !m_cursor->parent) return failWith("unvalable stack elements.\n");
    QDReporterNode* node = m_cursor;
    m_cursor = node->parent;
    if (m_waiting.empty()) {
      node->lastItem = m_lastClosed;
    } else if (m_waiting.back() == node) {
      m_waiting.pop_back();
    } else {
      return failWith("unvalable stack elements.\n");
    }
    return true;
  }
  DItem* before = currentItem();
  if (!DRmlHandler::endElement(ns, local, qName)) return false;
  if (before && before != currentItem()) m_lastClosed = before;
  return true;
}

bool QDstXmlRodHandler::characters(const QString& text) {
  return m_skipDepth > 0 ? true : DRmlHandler::characters(text);
}

// ---------------------------------------------------------------- reader

QDstXmlRodReader::QDstXmlRodReader()
    : m_handler(std::make_unique<QDstXmlRodHandler>()), m_reader(std::make_unique<DRmlReader>(m_handler.get())) {
  m_handler->setReportToStderr(false);
}

QDstXmlRodReader::~QDstXmlRodReader() = default;

bool QDstXmlRodReader::parse(const QByteArray& content, const QString& name, StudioInterface* progress) {
  const bool shown = progress && content.size() / 50 > 0;
  if (shown) {
    progress->beginProgress(int(content.size() / 50),
                            tr("Analysing %1").arg(QFileInfo(name).fileName()), tr("Cancel"));
    m_handler->setProgress(progress, content.size());
  }
  const bool ok = m_reader->parseData(content) && !m_handler->hasError();
  if (shown) progress->endProgress();
  return ok;
}

// ---------------------------------------------------------------- records

QDReporterData::~QDReporterData() { DDocument::deleteDocuments(document); }

namespace {

std::unique_ptr<QDReporterData> readContent(const QByteArray& content, const QString& fileName,
                                            const QList<DStyle*>& styles, const QSet<int>& skipped,
                                            StudioInterface* progress, QString* error) {
  QDstXmlRodReader reader;
  reader.handler()->setStyles(styles);
  reader.handler()->setSkipped(skipped);
  const bool ok = reader.parse(content, fileName, progress);
  std::unique_ptr<QDReporterDataTree> tree(reader.takeDataTree());
  if (!ok) {
    if (error) *error = reader.errorString();
    DDocument::deleteDocuments(reader.documents());
    return nullptr;
  }
  auto data = std::make_unique<QDReporterData>();
  data->fileName = fileName;
  data->document = reader.documents();
  data->dataTree = std::move(tree);
  data->types = reader.types();
  data->passedSum = reader.passedSum();
  data->failedSum = reader.failedSum();
  data->notExecutedSum = reader.notExecutedSum();
  data->content = content;
  return data;
}

}  // namespace

std::unique_ptr<QDReporterData> readReport(const QString& fileName, const QList<DStyle*>& styles,
                                           StudioInterface* progress, QString* error) {
  QFile file(fileName);
  if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly)) {
    if (error) *error = tr("Unable to open the report file '%1'").arg(fileName);
    return nullptr;
  }
  return readContent(file.readAll(), fileName, styles, {}, progress, error);
}

// ---------------------------------------------------------------- filter

void QDReporterFilter::setCriterion(int kind, const QString& pattern) {
  switch (kind) {
  case Name:
    m_name = QRegularExpression(pattern);
    m_flags |= Name;
    break;
  case Type:
    m_types.append(pattern);
    m_flags |= Type;
    break;
  case State:
    m_state = QRegularExpression(pattern);
    m_flags |= State;
    break;
  default:
    break;
  }
}

void QDReporterFilter::clearCriterion(int kind) {
  if (kind == Name) m_name = QRegularExpression();
  if (kind == Type) m_types.clear();
  if (kind == State) m_state = QRegularExpression();
  if (kind == Name || kind == Type || kind == State) m_flags &= ~kind;
}

void QDReporterFilter::removeTypePattern(const QString& type) {
  const qsizetype at = m_types.indexOf(type);
  if (at < 0) return;
  m_types.removeAt(at);
  if (m_types.isEmpty()) m_flags &= ~Type;
}

namespace {

bool matchesAtStart(const QRegularExpression& expression, const QString& text) {
  const QRegularExpressionMatch match = expression.match(text);
  return match.hasMatch() && match.capturedStart() == 0;
}

}  // namespace

int QDReporterFilter::match(const QDReporterNode& node) const {
  int result = 0;
  if (!(m_flags & Name) || node.name.isNull() || matchesAtStart(m_name, node.name)) result |= Name;
  if (!(m_flags & Type) || node.type.isNull() || !m_types.contains(node.type)) result |= Type;
  if (!(m_flags & State) || node.state.isNull() || matchesAtStart(m_state, node.state)) result |= State;
  return result;
}

bool QDReporterFilter::visible(const QDReporterNode& node, QSet<int>& out) const {
  const int mask = match(node);
  if (!(mask & Name) || !(mask & Type)) return false;
  bool below = false;
  QList<int> hidden;
  for (const auto& child : node.children) {
    if (visible(*child, out)) below = true;
    else hidden.append(child->ordinal);
  }
  const bool shown = (mask & State) || below;
  // A hidden node takes its descendants with it: only the topmost hidden ones are listed.
  if (shown)
    for (int ordinal : hidden) out.insert(ordinal);
  return shown;
}

QSet<int> QDReporterFilter::excluded(const QDReporterDataTree& tree) const {
  QSet<int> out;
  if (!visible(*tree.root(), out))
    for (const auto& child : tree.root()->children) out.insert(child->ordinal);
  return out;
}

// ---------------------------------------------------------------- filter set

bool QDReporterFilterSet::apply(const QList<QDReporterData*>& reports, const QList<DStyle*>& styles) {
  for (QDReporterData* report : reports) {
    QSet<int> skipped;
    if (report->dataTree) skipped = m_filter.excluded(*report->dataTree);
    std::unique_ptr<QDReporterData> derived = readContent(report->content, report->fileName, styles, skipped,
                                                          nullptr, nullptr);
    if (!derived) derived = std::make_unique<QDReporterData>();
    derived->fileName = report->fileName;
    derived->failedSum = derived->passedSum = 0;
    derived->notExecutedSum = -1;
    derived->types.clear();
    derived->content.clear();
    // The derived view shows its documents under the tags of the source.
    DDocument* from = report->document;
    for (DDocument* to = derived->document; from && to;) {
      to->setTag(from->tag());
      DItem* a = from->next();
      DItem* b = to->next();
      from = a ? a->toDocument() : nullptr;
      to = b ? b->toDocument() : nullptr;
    }
    m_records.push_back(std::move(derived));
  }
  return true;
}

QList<QDReporterData*> QDReporterFilterSet::records() const {
  QList<QDReporterData*> out;
  for (const auto& record : m_records) out.append(record.get());
  return out;
}

namespace {

DStyle* styleNamed(const QList<DStyle*>& styles, const char* name) {
  for (DStyle* style : styles)
    if (style && style->name() == QLatin1String(name)) return style;
  return nullptr;
}

// Appends `item` to the children of `parent` after `last`.
DItem* appendChild(DItemContainer* parent, DItem* last, DItem* item) {
  item->setParent(parent);
  if (last) last->setNext(item);
  else parent->setChild(item);
  return item;
}

DCell* textCell(const QString& text) {
  auto* cell = new DCell();
  cell->setChild(new DText(text));
  return cell;
}

}  // namespace

DDocument* QDReporterFilterSet::buildSummary(const QList<QDReporterData*>& reports, const QList<DStyle*>& styles) {
  bool inconclusive = false;
  for (const QDReporterData* report : reports)
    if (report->notExecutedSum >= 0) inconclusive = true;

  auto* document = new DDocument(tr("Results files"), QStringLiteral("tagheaderdoc0"));
  document->setStyle(styleNamed(styles, "Array"));
  auto* section = new DSection(QStringLiteral("tagheaderdoc1"));
  appendChild(document, nullptr, section);
  auto* table = new DTable(2);
  table->setStyle(styleNamed(styles, "Array"));
  appendChild(section, nullptr, table);
  QVector<float> widths{inconclusive ? 0.5f : 0.6f, 0.1f, 0.1f, 0.1f, 0.1f};
  if (inconclusive) widths.append(0.1f);
  table->setWidth(widths);

  DItem* lastRow = nullptr;
  auto addRow = [&](const char* style) {
    auto* row = new DRow();
    row->setStyle(style ? styleNamed(styles, style) : nullptr);
    lastRow = appendChild(table, lastRow, row);
    return row;
  };
  DRow* header = addRow("Array");
  DItem* last = nullptr;
  QStringList heads{tr("Name"), tr("Status"), tr("Failed"), tr("Passed")};
  if (inconclusive) heads.append(tr("Inconclusive"));
  heads.append(tr("Total"));
  for (const QString& head : heads) last = appendChild(header, last, new DCellText(head, 0, 0));

  int failed = 0, passed = 0, notExecuted = 0;
  for (const QDReporterData* report : reports) {
    const bool ko = report->failedSum != 0;
    // A report that counted nothing has no verdict: it is not shown as passed.
    const bool none = !ko && report->passedSum == 0 && report->notExecutedSum <= 0;
    DRow* row = addRow(ko ? "Array Failed" : none ? "Array" : "Array Passed");
    auto* first = new DCell();
    auto* link = new DLink(QStringLiteral("::") + (report->document ? report->document->tag() : QString()));
    link->setChild(new DText(QFileInfo(report->fileName).fileName()));
    first->setChild(link);
    last = appendChild(row, nullptr, first);
    last = appendChild(row, last, new DCellText(ko ? tr("Failed") : none ? tr("No result") : tr("Passed"), 0, 0));
    last = appendChild(row, last, textCell(QString::number(report->failedSum)));
    last = appendChild(row, last, textCell(QString::number(report->passedSum)));
    int total = report->failedSum + report->passedSum;
    if (inconclusive) {
      last = appendChild(row, last, textCell(QString::number(report->notExecutedSum < 1 ? 0 : report->notExecutedSum)));
      if (report->notExecutedSum > 0) total += report->notExecutedSum;
    }
    last = appendChild(row, last, textCell(QString::number(total)));
    failed += report->failedSum;
    passed += report->passedSum;
    if (report->notExecutedSum > 0) notExecuted += report->notExecutedSum;
  }
  DRow* totals = addRow(nullptr);
  last = appendChild(totals, nullptr, new DCellText(tr("Total"), 1, 0));
  last = appendChild(totals, last, textCell(QString::number(failed)));
  last = appendChild(totals, last, textCell(QString::number(passed)));
  if (inconclusive) last = appendChild(totals, last, textCell(QString::number(notExecuted)));
  appendChild(totals, last, textCell(QString::number(failed + passed + notExecuted)));

  DUpdater updater;
  updater.doAll(document);
  return document;
}

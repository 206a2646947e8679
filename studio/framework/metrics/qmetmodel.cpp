// The metrics model: building the elements from the reader's document, the
// first-order statistics on the way up, then the complete-class figures,
// the deviations and the testing times.
#include "qmetmodel.h"

#include "qmetreader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>

#include <cmath>

namespace {

const QString kSum = QStringLiteral("_SUM");
const QString kMean = QStringLiteral("_MEAN");
const QString kMax = QStringLiteral("_MAX");
const QString kStd = QStringLiteral("_STD");

// Exponent steps beyond this leave a float at 0 or infinity whatever its digits.
constexpr int kMaxExponentSteps = 100;

bool isMethodKind(const QString& type) {
  return type == QLatin1String("METHOD") || type == QLatin1String("CONSTRUCTOR") ||
         type == QLatin1String("DESTRUCTOR");
}

}  // namespace

// ---------------------------------------------------------------- metric

QMetMetric::QMetMetric(QMetElement* parent, const QDomElement& element)
    : m_parent(parent), m_element(element), m_key(element.attribute(QStringLiteral("Key"))), m_name(m_key),
      m_value(stringToFloat(element.attribute(QStringLiteral("Value")))) {}

QMetMetric::QMetMetric(QMetElement* parent, const QString& key, const QString& name, float value)
    : m_parent(parent), m_key(key), m_name(name), m_value(value) {}

QMetMetric::QMetMetric(const QMetMetric& other)
    : QObject(), m_parent(other.m_parent), m_element(other.m_element), m_key(other.m_key), m_name(other.m_name),
      m_value(other.m_value) {}

float QMetMetric::stringToFloat(const QString& text) {
  const qsizetype size = text.size();
  qsizetype i = 0;
  bool negative = false;
  if (i < size && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  float value = 0;
  while (i < size && text[i].isDigit() && text[i].unicode() < 128) value = value * 10 + float(text[i++].unicode() - '0');
  if (i < size && (text[i] == u'.' || text[i] == u',')) {
    ++i;
    float factor = 0.1f;
    while (i < size && text[i].unicode() >= '0' && text[i].unicode() <= '9') {
      value += float(text[i++].unicode() - '0') * factor;
      factor *= 0.1f;
    }
  }
  if (i < size && (text[i] == u'E' || text[i] == u'e')) {
    ++i;
    bool down = false;
    if (i < size && (text[i] == u'-' || text[i] == u'+')) down = text[i++] == u'-';
    // The exponent is counted only as far as it can still change the value:
    // a file saying 1E999999999 must not cost a billion steps.
    int steps = 0;
    while (i < size && text[i].unicode() >= '0' && text[i].unicode() <= '9') {
      steps = std::min(kMaxExponentSteps, steps * 10 + (text[i++].unicode() - '0'));
    }
    for (int n = 0; n < steps && value != 0 && std::isfinite(value); ++n) value = down ? value / 10 : value * 10;
  }
  return negative ? -value : value;
}

// ---------------------------------------------------------------- element

QMetElement::QMetElement(QMetElement* parent, const QDomElement& element)
    : m_parent(parent), m_element(element), m_metrics(std::make_shared<QMetMetricMap>()),
      m_metrics2(std::make_shared<QMetMetricMap>()), m_children(std::make_shared<QMetElementList>()),
      m_attached(std::make_shared<QMetElementList>()), m_counters(std::make_shared<QMap<QString, int>>()),
      m_classes(std::make_shared<QMap<QString, QMetElement*>>()),
      m_outsideMethods(std::make_shared<QMap<QString, QMetElementList>>()) {
  init();
}

QMetElement::QMetElement(const QMetElement& other)
    : QObject(), m_parent(other.m_parent), m_element(other.m_element), m_name(other.m_name), m_type(other.m_type),
      m_line(other.m_line), m_parentClass(other.m_parentClass), m_path(other.m_path), m_fileName(other.m_fileName),
      m_metrics(other.m_metrics), m_metrics2(other.m_metrics2), m_children(other.m_children),
      m_attached(other.m_attached), m_counters(other.m_counters), m_classes(other.m_classes),
      m_outsideMethods(other.m_outsideMethods), m_owner(false) {}

QMetElement::~QMetElement() {
  if (!m_owner) return;
  qDeleteAll(*m_children);
  qDeleteAll(*m_metrics);
  qDeleteAll(*m_metrics2);
}

void QMetElement::init() {
  if (!m_parent) {
    m_name = QStringLiteral("Root");
    m_type = QStringLiteral("ROOT");
    return;
  }
  m_parent->addChild(this);
  m_name = m_element.attribute(QStringLiteral("Name"));
  m_type = m_element.tagName();
  m_line = m_element.attribute(QStringLiteral("Line"));
  if (m_type == QLatin1String("FILE")) m_path = m_element.attribute(QStringLiteral("Dir"));
  if (m_type == QLatin1String("CLASS")) root()->addClass(this);
  if (isMethodKind(m_type)) {
    m_parentClass = m_element.attribute(QStringLiteral("Class"));
    if (m_element.hasAttribute(QStringLiteral("Class")) && m_parentClass != m_parent->name())
      root()->addElement(this);
  }
}

QMetElement* QMetElement::root() {
  QMetElement* top = this;
  while (top->m_parent) top = top->m_parent;
  return top;
}

void QMetElement::addChild(QMetMetric* metric) {
  QMetMetric*& slot = (*m_metrics)[metric->key()];
  if (slot != metric) delete slot;
  slot = metric;
}

void QMetElement::addChild2(QMetMetric* metric) {
  QMetMetric*& slot = (*m_metrics2)[metric->key()];
  if (slot != metric) delete slot;
  slot = metric;
}

void QMetElement::addClass(QMetElement* element) { m_classes->insert(element->name(), element); }

void QMetElement::addElement(QMetElement* element) { (*m_outsideMethods)[element->parentClass()].append(element); }

int QMetElement::testEndSring(const QString& key) {
  if (key.endsWith(kSum)) return 1;
  if (key.endsWith(kMax) || key.endsWith(kStd) || key.endsWith(kMean)) return 2;
  return 0;
}

int QMetElement::testEndSring2(const QString& key) { return key.endsWith(QLatin1String("_SUM2")) ? 1 : 0; }

QString QMetElement::qualifiedName() const {
  if (!isMethodKind(m_type) || m_parentClass.isEmpty()) return m_name;
  static const QStringList dotted{QStringLiteral("JAVA"), QStringLiteral("ADA"), QStringLiteral("ADS"),
                                  QStringLiteral("ADB")};
  const QString extension = QFileInfo(m_fileName).suffix().toUpper();
  return m_parentClass + (dotted.contains(extension) ? QStringLiteral(".") : QStringLiteral("::")) + m_name;
}

QMetMetric* QMetElement::metric(const QString& key) const { return m_metrics->value(key); }

QMetMetric* QMetElement::metric2(const QString& key) const { return m_metrics2->value(key); }

float QMetElement::value(const QString& key) const {
  QMetMetric* m = m_metrics->value(key);
  return m ? m->value() : 0.0f;
}

void QMetElement::setValue(const QString& key, float value) {
  if (QMetMetric* m = m_metrics->value(key)) m->setValue(value);
}

// ---------------------------------------------------------------- first pass

void QMetElement::buildChilds() {
  if (m_type == QLatin1String("FILE")) m_fileName = m_name;
  getChildMetrics();
  getChildItems();
  updateParentMetrics();
}

void QMetElement::getChildMetrics() {
  const QDomElement metrics = m_element.firstChildElement(QStringLiteral("METRICS"));
  for (QDomElement e = metrics.firstChildElement(QStringLiteral("METRIC")); !e.isNull();
       e = e.nextSiblingElement(QStringLiteral("METRIC"))) {
    auto* metric = new QMetMetric(this, e);
    addChild(metric);
    if (m_parent) m_parent->createChildMetrics(metric->key());
  }
}

void QMetElement::getChildItems() {
  const QDomElement items = m_parent ? m_element.firstChildElement(QStringLiteral("ITEMS")) : m_element;
  for (QDomElement e = items.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) addChildFromDom(e);
}

void QMetElement::addChildFromDom(const QDomElement& element) {
  auto* child = new QMetElement(this, element);
  child->setType(element.tagName());
  child->setFileName(m_fileName);
  child->buildChilds();
}

void QMetElement::addFileElement(const QDomElement& file) {
  addChildFromDom(file);
  m_children->last()->releaseDom();
}

void QMetElement::releaseDom() {
  m_element = QDomElement();
  for (QMetMetric* metric : std::as_const(*m_metrics)) metric->clearDomElement();
  for (QMetElement* child : std::as_const(*m_children)) child->releaseDom();
}

void QMetElement::createChildMetrics(const QString& key) {
  for (QMetElement* e = this; e; e = e->m_parent) {
    if (e->m_metrics->contains(key + kSum)) return;
    auto add = [&](const QString& suffix, const char* label) {
      e->addChild(new QMetMetric(e, key + suffix, QCoreApplication::translate("QMetElement", label).arg(key), 0));
    };
    add(kSum, "Sum of %1");
    add(kMean, "Mean of %1");
    add(kMax, "Max of %1");
    add(kStd, "Standard deviation of %1");
  }
}

void QMetElement::updateParentMetrics() {
  const QStringList keys = m_metrics->keys();
  for (const QString& key : keys) {
    const int end = testEndSring(key);
    if (end == 1) calculateMetrics(key);
    else if (end == 0) calculateMetricsNew(key);
  }
}

void QMetElement::calculateMetricsNew(const QString& key) {
  if (!m_parent) return;
  const float v = value(key);
  if (QMetMetric* sum = m_parent->metric(key + kSum)) sum->setValue(sum->value() + v);
  m_parent->counterMapAdd(key, 1);
  QMetMetric* max = m_parent->metric(key + kMax);
  if (max && v > max->value()) max->setValue(v);
}

void QMetElement::calculateMetrics(const QString& sumKey) {
  const QString key = sumKey.left(sumKey.size() - kSum.size());
  if (m_parent) {
    if (QMetMetric* sum = m_parent->metric(sumKey)) sum->setValue(sum->value() + value(sumKey));
    m_parent->counterMapAdd(key, counterMap(key));
    QMetMetric* max = m_parent->metric(key + kMax);
    const float v = value(key + kMax);
    if (max && v > max->value()) max->setValue(v);
  }
  const int count = counterMap(key);
  setValue(key + kMean, count ? value(sumKey) / float(count) : 0.0f);
}

// ---------------------------------------------------------------- second pass

void QMetElement::updateMetrics() {
  if (!m_parent) {
    for (auto it = m_classes->cbegin(); it != m_classes->cend(); ++it) {
      it.value()->setType(QStringLiteral("CLASS"));
      // A second pass attaches the methods again, not once more.
      it.value()->childElements2().clear();
      for (QMetElement* method : m_outsideMethods->value(it.key())) it.value()->addChild2(method);
    }
  }
  if (m_type == QLatin1String("CLASS")) {
    createChild2Metrics();
    const QStringList keys = m_metrics2->keys();
    for (const QString& key : keys)
      if (testEndSring2(key)) calculateMetrics2(key);
  }
  for (QMetElement* child : *m_children) child->updateMetrics();
  const QStringList keys = m_metrics->keys();
  for (const QString& key : keys)
    if (key.endsWith(kStd)) stdMetrics(key.left(key.size() - kStd.size()));
}

void QMetElement::stdMetrics(const QString& key) {
  const double mean = value(key + kMean);
  const double s = squareMetrics(key, mean);
  const int count = counterMap(key);
  setValue(key + kStd, float(count ? std::sqrt(s / count) : s));
}

// The squares run over every descendant carrying the metric, also those below
// another carrier (blocks inside subprograms): the population of the mean and count.
double QMetElement::squareMetrics(const QString& key, double mean) const {
  double s = 0;
  for (const QMetElement* child : *m_children) {
    if (const QMetMetric* m = child->metric(key)) s += (mean - m->value()) * (mean - m->value());
    s += child->squareMetrics(key, mean);
  }
  return s;
}

void QMetElement::createChild2Metrics() {
  auto add = [this](const QString& key, const char* suffix, const char* label) {
    const QString name = QCoreApplication::translate("QMetElement", label).arg(key);
    addChild2(new QMetMetric(this, key + QLatin1String(suffix), name, 0));
  };
  QSet<QString> seen;
  for (const QMetElementList* list : {m_children.get(), m_attached.get()})
    for (QMetElement* element : *list)
      for (auto it = element->m_metrics->cbegin(); it != element->m_metrics->cend(); ++it) {
        if (seen.contains(it.key())) continue;
        seen.insert(it.key());
        add(it.key(), "_SUM2", "Sum of %1 for complete Class");
        add(it.key(), "_MEAN2", "Mean of %1 for complete Class");
        add(it.key(), "_MAX2", "Max of %1 for complete Class");
        add(it.key(), "_STD2", "Standard deviation of %1 for complete Class");
      }
}

void QMetElement::calculateMetrics2(const QString& sumKey) {
  const QString key = sumKey.left(sumKey.size() - 5);
  const bool own = m_metrics->contains(key + kSum);
  double sum = own ? value(key + kSum) : 0;
  float max = own ? value(key + kMax) : 0;
  for (QMetElement* a : *m_attached)
    if (QMetMetric* m = a->metric(key)) {
      sum += m->value();
      if (m->value() > max) max = m->value();
    }
  auto set2 = [this](const QString& k, float v) {
    if (QMetMetric* m = m_metrics2->value(k)) m->setValue(v);
  };
  set2(sumKey, float(sum));
  set2(key + QLatin1String("_MAX2"), max);
  const int n = counterMap(key) + int(m_attached->size());
  const double mean = n ? float(sum) / float(n) : 0.0f;
  set2(key + QLatin1String("_MEAN2"), float(mean));
  double q = 0;
  for (const QMetElementList* list : {m_attached.get(), m_children.get()})
    for (QMetElement* e : *list)
      if (QMetMetric* m = e->metric(key)) q += (m->value() - mean) * (m->value() - mean);
  set2(key + QLatin1String("_STD2"), float(n ? std::sqrt(q / n) : q));
}

// ---------------------------------------------------------------- testing time

void QMetElement::calculateTestingTime(float s) {
  QMetMetric* effort = metric(QStringLiteral("Effort"));
  if (!effort) return;
  QMetMetric* time = metric(QStringLiteral("TestingTime"));
  if (!time) {
    time = new QMetMetric(this, QStringLiteral("TestingTime"),
                          QCoreApplication::translate("QMetElement", "Testing Time"), 0);
    addChild(time);
  }
  if (s != 0) time->setValue(effort->value() / s);
}

void QMetElement::calculateTestingTimeSum(float s) {
  QMetMetric* effort = metric(QStringLiteral("Effort_SUM"));
  if (!effort) return;
  QMetMetric* time = metric(QStringLiteral("TestingTime_SUM"));
  if (!time) {
    time = new QMetMetric(this, QStringLiteral("TestingTime_SUM"),
                          QCoreApplication::translate("QMetElement", "Sum of Testing Time"), 0);
    addChild(time);
  }
  if (s != 0) time->setValue(effort->value() / s);
}

// ---------------------------------------------------------------- tree

QMetTree::QMetTree(const QString& path) : m_reader(std::make_unique<QMetReader>(QStringList())), m_paths{path} {
  init();
}

QMetTree::QMetTree(const QStringList& paths)
    : m_reader(std::make_unique<QMetReader>(QStringList())), m_paths(QMetReader::distinctPaths(paths)) {
  init();
}

QMetTree::~QMetTree() { delete m_root; }

void QMetTree::init() {
  buildMetTree();
  m_root->updateMetrics();
}

// The root takes each file's elements as the file is read (the reader's own
// document holds only ROOT), then folds the files' statistics into its own.
void QMetTree::buildMetTree() {
  m_root = new QMetElement(nullptr, m_reader->root());
  for (const QString& path : m_paths) {
    const QDomElement file = m_reader->readXmlFile(path);
    if (!file.isNull()) m_root->addFileElement(file);
  }
  m_root->buildChilds();
}

void QMetTree::completeTree() {
  if (m_root) m_root->updateMetrics();
}

void QMetTree::stroudChange(float s) {
  if (!m_root) return;
  m_root->calculateTestingTimeSum(s);
  for (QMetElement* file : m_root->childElements()) file->calculateTestingTime(s);
}

// ---------------------------------------------------------------- Stroud number

QStroudNumber::QStroudNumber(QMetTree* tree, float value) : m_value(value), m_tree(tree) {
  if (m_tree) m_tree->stroudChange(m_value);
}

void QStroudNumber::setValue(float value) {
  m_value = value;
  if (m_tree) m_tree->stroudChange(m_value);
}

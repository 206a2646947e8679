// The metrics model: the elements of one or several metrics files (root,
// files, then functions, packages, classes ...) with their own metrics and
// the statistics derived over their descendants.
#pragma once

#include <QDomElement>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QMetElement;
class QMetReader;

// One metric of an element: read from a file or derived by the model.
class QMetMetric : public QObject {
  Q_OBJECT
public:
  // A metric read from a METRIC element (its Key and Value attributes).
  QMetMetric(QMetElement* parent, const QDomElement& element);
  // A derived metric.
  QMetMetric(QMetElement* parent, const QString& key, const QString& name, float value);
  // A copy of the fields of `other`.
  QMetMetric(const QMetMetric& other);

  // The text a display shows in place of the value; null here.
  virtual QString displayedValue() const { return QString(); }

  QString key() const { return m_key; }
  QString name() const { return m_name; }
  void setName(const QString& name) { m_name = name; }
  float value() const { return m_value; }
  void setValue(float value) { m_value = value; }
  QMetElement* parent() const { return m_parent; }
  // The METRIC element it was read from; null for derived metrics and once the tree is built.
  QDomElement domElement() const { return m_element; }
  void clearDomElement() { m_element = QDomElement(); }

  // A value as the metrics files write it: digits, an optional fraction after
  // "." or ",", an optional exponent; stops at the first character that does
  // not fit, single precision throughout.
  static float stringToFloat(const QString& text);

private:
  QMetElement* m_parent;
  QDomElement m_element;
  QString m_key;
  QString m_name;
  float m_value = 0;
};

using QMetMetricMap = QMap<QString, QMetMetric*>;
using QMetElementList = QList<QMetElement*>;

// One element of the tree. An element owns its child elements and metrics;
// attached elements (methods of a class defined elsewhere) are not owned.
class QMetElement : public QObject {
  Q_OBJECT
public:
  // The root (no parent), or an element built from `element` below `parent`.
  QMetElement(QMetElement* parent, const QDomElement& element);
  // A copy sharing nothing it owns: the child lists and maps point to the same objects.
  QMetElement(const QMetElement& other);
  ~QMetElement() override;

  QString name() const { return m_name; }
  void setName(const QString& name) { m_name = name; }
  // The element name of the file: ROOT, FILE, FUNCTION, CLASS, METHOD ...
  QString type() const { return m_type; }
  void setType(const QString& type) { m_type = type; }
  QString line() const { return m_line; }
  void setLine(const QString& line) { m_line = line; }
  // The directory of a FILE element (its Dir attribute).
  QString path() const { return m_path; }
  void setPath(const QString& path) { m_path = path; }
  QString parentClass() const { return m_parentClass; }
  void setParentClass(const QString& name) { m_parentClass = name; }
  // The name of the file the element belongs to.
  QString fileName() const { return m_fileName; }
  void setFileName(const QString& name) { m_fileName = name; }
  QMetElement* parent() const { return m_parent; }
  // The element of the file it was built from; null once the tree is built
  // (the files' documents are released then).
  QDomElement domElement() const { return m_element; }
  // Drops the references to the file's document, here and below.
  void releaseDom();
  QMetElement* firstChild() const { return m_children->isEmpty() ? nullptr : m_children->first(); }
  // The top of the tree.
  QMetElement* root();

  // Metrics by key: read ones and the statistics over descendants.
  QMetMetricMap& childMetrics() { return *m_metrics; }
  // The complete-class statistics of a CLASS element.
  QMetMetricMap& childMetrics2() { return *m_metrics2; }
  // Child elements in file order.
  QMetElementList& childElements() { return *m_children; }
  // Methods of this class defined outside it.
  QMetElementList& childElements2() { return *m_attached; }
  QMap<QString, int>& counterMet() { return *m_counters; }
  QMap<QString, QMetElement*>& classElements() { return *m_classes; }
  QMap<QString, QMetElementList>& metElements() { return *m_outsideMethods; }

  // The metric of that key, or null (first-order and second-order maps).
  QMetMetric* metric(const QString& key) const;
  QMetMetric* metric2(const QString& key) const;

  void addChild(QMetElement* element) { m_children->append(element); }
  void addChild2(QMetElement* element) { m_attached->append(element); }
  // Stores the metric under its key (the one it replaces is deleted).
  void addChild(QMetMetric* metric);
  void addChild2(QMetMetric* metric);
  void addClass(QMetElement* element);
  void addElement(QMetElement* element);
  int counterMap(const QString& name) const { return m_counters->value(name, 0); }
  void counterMapAdd(const QString& name, int n) { (*m_counters)[name] += n; }

  // 1 for a "_SUM" key, 2 for "_MAX", "_STD" or "_MEAN", else 0.
  static int testEndSring(const QString& key);
  // 1 for a "_SUM2" key, else 0.
  static int testEndSring2(const QString& key);
  // "Class::name" (or "Class.name" in Java and Ada files) for methods, else the name.
  QString qualifiedName() const;

  // Builds the elements and first-order statistics below this one, depth first.
  void buildChilds();
  // Builds a FILE element below this (root) element from a file's element, with its statistics
  // folded into this element's, and releases the file's document.
  void addFileElement(const QDomElement& file);
  // The second pass: attached methods, complete-class figures, deviations.
  void updateMetrics();
  // TestingTime = Effort / s (nothing without Effort; the value kept when s is 0).
  void calculateTestingTime(float s);
  // TestingTime_SUM = Effort_SUM / s, likewise.
  void calculateTestingTimeSum(float s);

protected:
  virtual void init();
  virtual void createChild2Metrics();
  virtual void getChildItems();

private:
  void getChildMetrics();
  void updateParentMetrics();
  void addChildFromDom(const QDomElement& element);
  void createChildMetrics(const QString& key);
  void calculateMetrics(const QString& sumKey);
  void calculateMetricsNew(const QString& key);
  void calculateMetrics2(const QString& sumKey);
  void stdMetrics(const QString& key);
  double squareMetrics(const QString& key, double mean) const;
  float value(const QString& key) const;
  void setValue(const QString& key, float value);

  QMetElement* m_parent;
  QDomElement m_element;
  QString m_name, m_type, m_line, m_parentClass, m_path, m_fileName;
  std::shared_ptr<QMetMetricMap> m_metrics;
  std::shared_ptr<QMetMetricMap> m_metrics2;
  std::shared_ptr<QMetElementList> m_children;
  std::shared_ptr<QMetElementList> m_attached;
  std::shared_ptr<QMap<QString, int>> m_counters;
  std::shared_ptr<QMap<QString, QMetElement*>> m_classes;
  std::shared_ptr<QMap<QString, QMetElementList>> m_outsideMethods;
  bool m_owner = true;
};

// The tree of one or several metrics files; it owns its reader and its elements.
// Files are read one at a time and their documents released once their
// elements are built, so a tree costs its elements only.
class QMetTree {
public:
  explicit QMetTree(const QString& path);
  explicit QMetTree(const QStringList& paths);
  ~QMetTree();
  QMetTree(const QMetTree&) = delete;
  QMetTree& operator=(const QMetTree&) = delete;

  QMetElement* root() const { return m_root; }
  QMetReader* reader() const { return m_reader.get(); }
  // Runs the second pass again.
  void completeTree();
  // Recomputes the testing times with Stroud number s.
  void stroudChange(float s);

private:
  void init();
  void buildMetTree();

  std::unique_ptr<QMetReader> m_reader;
  QStringList m_paths;
  QMetElement* m_root = nullptr;
};

// The divisor that turns a Halstead effort into a testing time (18 by default).
class QStroudNumber {
public:
  QStroudNumber() = default;
  // Applies `value` to `tree` at once.
  QStroudNumber(QMetTree* tree, float value);
  float value() const { return m_value; }
  void setValue(float value);
  QMetTree* metTree() const { return m_tree; }
  void setMetTree(QMetTree* tree) { m_tree = tree; }

private:
  float m_value = 18.0f;
  QMetTree* m_tree = nullptr;
};

// The data of an open report file: its node tree read from the XROD wrapper
// around the report markup, the reader that builds tree and documents in
// one pass, the filter that derives the failed-only and type-filtered
// views, and the summary document of all open reports.
#pragma once

#include "repdoc/drmlreader.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <memory>
#include <vector>

class DDocument;
class DItem;
class DLink;
class DStyle;
class StudioInterface;

// One XROD:NODE (or the root of an XROD), with the markup items it spans.
class QDReporterNode {
public:
  virtual ~QDReporterNode() = default;
  DItem* firstItem = nullptr;
  DItem* lastItem = nullptr;
  QString id;
  QString name;
  QString type;
  QString state;
  QString icon;
  QString base;
  // Position of the node in its file, counted from 1 in reading order (0 for the root).
  int ordinal = 0;
  QDReporterNode* parent = nullptr;
  std::vector<std::unique_ptr<QDReporterNode>> children;
  bool failed() const { return state == QLatin1String("ko"); }
};

// The node tree of one report; owns its nodes.
class QDReporterDataTree : public QObject {
  Q_OBJECT
public:
  QDReporterDataTree() : m_root(std::make_unique<QDReporterNode>()) {}
  QDReporterNode* root() const { return m_root.get(); }
  // The innermost node whose own markup holds the item, or null.
  QDReporterNode* nodeOfItem(const DItem* item) const;
  void setNodeOfItem(const DItem* item, QDReporterNode* node) { m_nodeOfItem.insert(item, node); }
  // Every node below the root, in reading order.
  QList<QDReporterNode*> nodes() const;

private:
  std::unique_ptr<QDReporterNode> m_root;
  QHash<const DItem*, QDReporterNode*> m_nodeOfItem;
};

// The markup handler that also reads the XROD wrapper and its nodes. Nodes
// whose ordinal is in the skip set are left out with all their markup.
class QDstXmlRodHandler : public DRmlHandler {
public:
  void setSkipped(const QSet<int>& ordinals) { m_skipped = ordinals; }
  void setProgress(StudioInterface* studio, qint64 fileSize);
  bool startDocument() override;
  bool startElement(const QString& ns, const QString& local, const QString& qName,
                    const QXmlAttributes& attributes) override;
  bool endElement(const QString& ns, const QString& local, const QString& qName) override;
  bool characters(const QString& text) override;

  // The tree of the last XROD read; the caller takes it.
  QDReporterDataTree* takeDataTree() { return m_tree.release(); }
  QStringList types() const { return m_types; }
  int passedSum() const { return m_passed; }
  int failedSum() const { return m_failed; }
  int notExecutedSum() const { return m_notExecuted; }

private:
  bool failWith(const char* text);
  std::unique_ptr<QDReporterDataTree> m_tree;
  QDReporterNode* m_cursor = nullptr;
  std::vector<QDReporterNode*> m_waiting;
  QStringList m_types;
  int m_counter = 0;
  int m_ordinal = 0;
  int m_passed = 0;
  int m_failed = 0;
  int m_notExecuted = -1;
  DItem* m_lastClosed = nullptr;
  QSet<int> m_skipped;
  int m_skipDepth = 0;
  StudioInterface* m_studio = nullptr;
  int m_steps = 0;
  int m_step = 0;
};

// Reads one report file: the documents of its markup and its node tree.
class QDstXmlRodReader {
public:
  QDstXmlRodReader();
  ~QDstXmlRodReader();
  QDstXmlRodReader(const QDstXmlRodReader&) = delete;
  QDstXmlRodReader& operator=(const QDstXmlRodReader&) = delete;
  QDstXmlRodHandler* handler() const { return m_handler.get(); }
  // Reads the bytes of a file named `name`; with a studio, the read shows
  // its progress. False with the message in errorString().
  bool parse(const QByteArray& content, const QString& name, StudioInterface* progress);
  QString errorString() const { return m_handler->errorString(); }
  DDocument* documents() const { return m_handler->documents(); }
  QDReporterDataTree* takeDataTree() { return m_handler->takeDataTree(); }
  QStringList types() const { return m_handler->types(); }
  int passedSum() const { return m_handler->passedSum(); }
  int failedSum() const { return m_handler->failedSum(); }
  int notExecutedSum() const { return m_handler->notExecutedSum(); }

private:
  std::unique_ptr<QDstXmlRodHandler> m_handler;
  std::unique_ptr<DRmlReader> m_reader;
};

// An open report file, or a filtered view derived from one.
class QDReporterData {
public:
  QDReporterData() = default;
  virtual ~QDReporterData();
  QDReporterData(const QDReporterData&) = delete;
  QDReporterData& operator=(const QDReporterData&) = delete;
  QString fileName;
  std::unique_ptr<QDReporterDataTree> dataTree;
  // The first document of the file (owned, with the documents chained to it).
  DDocument* document = nullptr;
  QStringList types;
  int failedSum = 0;
  int passedSum = 0;
  // -1 when no not-executed node carried a sum.
  int notExecutedSum = -1;
  // The bytes read, from which the filtered views are derived.
  QByteArray content;
};

// Reads a report file (null with the reason in *error when it does not exist or is refused).
std::unique_ptr<QDReporterData> readReport(const QString& fileName, const QList<DStyle*>& styles,
                                           StudioInterface* progress, QString* error = nullptr);

// What a view shows: names matching a pattern, states matching a pattern
// (both from the start of the text), and not the hidden types (compared exactly).
class QDReporterFilter {
public:
  enum Kind { Name = 1, Type = 2, State = 4 };
  // Name and State replace their pattern; Type adds a hidden type.
  void setCriterion(int kind, const QString& pattern);
  void clearCriterion(int kind);
  // Shows the type again.
  void removeTypePattern(const QString& type);
  int flags() const { return m_flags; }
  QStringList typePatterns() const { return m_types; }
  // The criteria the node passes (1 name, 2 type, 4 state); 7 passes all.
  int match(const QDReporterNode& node) const;
  // The nodes a view leaves out, by ordinal: those failing the name or the
  // type, with everything below them, and those failing the state unless
  // something below them is shown (the path to every shown node stays).
  QSet<int> excluded(const QDReporterDataTree& tree) const;

private:
  bool visible(const QDReporterNode& node, QSet<int>& out) const;
  int m_flags = 0;
  QRegularExpression m_name;
  QStringList m_types;
  QRegularExpression m_state;
};

// The filtered views of the open reports, rebuilt when the filter changes.
class QDReporterFilterSet {
public:
  void setFilter(const QDReporterFilter& filter) { m_filter = filter; }
  const QDReporterFilter& filter() const { return m_filter; }
  // Appends one derived record per report, in order.
  bool apply(const QList<QDReporterData*>& reports, const QList<DStyle*>& styles);
  void clear() { m_records.clear(); }
  QList<QDReporterData*> records() const;
  // The summary document of the reports (the caller owns it).
  static DDocument* buildSummary(const QList<QDReporterData*>& reports, const QList<DStyle*>& styles);

private:
  QDReporterFilter m_filter;
  std::vector<std::unique_ptr<QDReporterData>> m_records;
};

// The base of the nodes that run a test on the target (component, object,
// system and Java testing, and applications): the test program it builds,
// when it must be built again, and the execution step, which runs the
// node's script once more with only the execution and report stages while
// the results of the run are split and viewed live.
#pragma once

#include "project/qdstnodecontainer.h"

#include <QPointer>

#include <memory>

class QDSTSplitSurvey;

class QDStNodeTest : public QDStNodeContainer {
  Q_OBJECT
public:
  QDStNodeTest(const QString& name, const QString& icon, QDStData* parent, QDStData* after);
  // A test node read from its `test` element.
  QDStNodeTest(const QDomElement& element, int version, QDStData* parent, QDStData* after);
  QDStNodeTest(QDRes* group, QDStData* parent, QDStData* after);
  ~QDStNodeTest() override;

  // Only file references and user commands, never a virtual tester.
  bool acceptDrop(QDStData* item) const override;
  // The output files of the node and below that source control works on.
  QStringList vcsItems() override;
  void write(QTextStream& stream, int indent) override;
  // The node rule, then a missing test program or an object newer than it.
  bool mustRebuilt() override;

  // The absolute path of the test program; null without a configuration.
  Q_INVOKABLE virtual QString binaryTester();
  // Starts the live splitting of the run's raw dump and opens the trace
  // viewer on it; the dynamic trace files of the run are appended to `files`.
  virtual void traceOnTheFly(QStringList& files);
  // Opens the memory-profiling viewer of a Java run; the absolute paths of
  // its static trace and memory-profiling files go to the two strings.
  virtual void scourelJava(QString* staticTraceFile, QString* memoryFile);

  // The live splitter of the current (or last) execution; null when none.
  QDSTSplitSurvey* splitSurvey() const { return m_splitSurvey.get(); }
  // The dynamic trace files of the current execution.
  QStringList traceFiles() const { return m_traceFiles; }

protected:
  void init(const QDomElement& element, int version);
  // Executing a test node runs no child: its children take part in the build only.
  QList<QDStNode*> childrenToExecute() override { return {}; }
  // The execution step: the node's script with the stages c, p, t and l cleared.
  void executeAfterChildren() override;
  // Whether live tracing applies to this run (flags as read now).
  bool liveTracing() const;

protected slots:
  // The end of the execution step.
  void testerNodeTerminated();

private:
  // The window of the viewer feature registered for this node, else a new
  // one of the plug-in (in the workspace); null when none could be made.
  QObject* viewerWindow(const QString& feature, QDStViewerPlugin* plugin);
  // In batch mode, loads the node's report document into a report viewer.
  void loadBatchReport();

  std::unique_ptr<QDSTSplitSurvey> m_splitSurvey;
  QStringList m_traceFiles;
  QPointer<QObject> m_batchReport;
};

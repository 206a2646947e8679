// The script of a component test, which knows its services, tests and
// families from the installation's script analyser `utags` (every build
// starts with that analysis, and so does the test selection), and the
// script of a Java test, built with the port's "Source.pl".
#pragma once

#include "project/nodes/qdstnodetestscript.h"

class QDProcess;
class QDRes;

class QDStNodeUnitTestingScript : public QDStNodeTestScript {
  Q_OBJECT
public:
  QDStNodeUnitTestingScript(QDStData* file, QDStData* parent, QDStData* after);
  // A script read from its `unittesting_script` element.
  QDStNodeUnitTestingScript(const QDomElement& element, int version, QDStData* parent, QDStData* after);
  QDStNodeUnitTestingScript(QDRes* group, QDStData* parent, QDStData* after);

  void write(QTextStream& stream, int indent) override;
  quint32 settingsMask() const override { return 0x10000; }
  // The analysis, then (when it succeeded) the node's build.
  void buildNode() override;
  // Brings the lists up to date with an analysis result (null when it
  // could not be read: the case lists are then emptied).
  void updateLists(QDRes* analysis);
  // The running analysis, or null.
  QDProcess* tagProcess() const { return m_tagProcess; }

public slots:
  // The analysis for the test-selection dialog.
  void testerConfiguration() override;
  // Regenerates the script through the port's "UpdateUnitTestingScript.pl".
  virtual void updateTestScript();
  virtual void updateScriptTerminated();
  void tagTerminated(bool normalExit, int status);
  void tagTerminatedForBuild(bool normalExit, int status);

private:
  void startTag(bool forBuild);
  // Reads the analysis result after the analyser ended; the message of a
  // failure, or null with the result in `analysis`.
  QString analysisResult(bool normalExit, int status, QDRes*& analysis);
  // A failure of the analysis: a box for the dialog, the console and a failed build otherwise.
  void analysisFailed(const QString& text, bool forBuild);

  QDProcess* m_tagProcess = nullptr;
};

class QDStNodeJavaTestingScript : public QDStNodeTestScript {
  Q_OBJECT
public:
  QDStNodeJavaTestingScript(QDStData* file, QDStData* parent, QDStData* after);
  // A script read from its `javatesting_script` element.
  QDStNodeJavaTestingScript(const QDomElement& element, int version, QDStData* parent, QDStData* after);
  QDStNodeJavaTestingScript(QDRes* group, QDStData* parent, QDStData* after);

  void write(QTextStream& stream, int indent) override;
  quint32 settingsMask() const override { return 0x4000; }
};

// The file reference of a test script inside a test node: it remembers the
// families and cases the script holds and the ones the user selected, hands
// the selection to the build scripts, and runs the supervision script of a
// system test.
#pragma once

#include "project/nodes/qdstnodefileref.h"

class QDStNodeTestScript : public QDStNodeFileRef {
  Q_OBJECT
public:
  QDStNodeTestScript(QDStData* file, QDStData* parent, QDStData* after);
  // A test script read from its `test_script` element.
  QDStNodeTestScript(const QDomElement& element, int version, QDStData* parent, QDStData* after);
  QDStNodeTestScript(QDRes* group, QDStData* parent, QDStData* after);

  QString instance() const { return m_instance; }
  void setInstance(const QString& instance) { m_instance = instance; }
  QStringList& allCases() { return m_allCases; }
  void setAllCases(const QStringList& cases) { m_allCases = cases; }
  QStringList& allFamilies() { return m_allFamilies; }
  void setAllFamilies(const QStringList& families) { m_allFamilies = families; }
  QStringList& selectedCases() { return m_selectedCases; }
  void setSelectedCases(const QStringList& cases) { m_selectedCases = cases; }
  QStringList& selectedFamilies() { return m_selectedFamilies; }
  void setSelectedFamilies(const QStringList& families) { m_selectedFamilies = families; }

  void write(QTextStream& stream, int indent) override;
  quint32 settingsMask() const override { return 0x8000; }
  // The file rule while the stages p or t are selected; otherwise never.
  bool mustRebuilt() override;
  void generateEnv(QTextStream& stream) override;

  // The OTI files of the test scripts below `under` (but `except`), made
  // relative to `node`, each a quoted Perl literal, joined by ",".
  static QString otiFilesBelow(QDStData* under, const QDStData* node, const QDStData* except);

  // Runs the supervision script (.spv) of the system-testing node above,
  // with the execute stage only.
  virtual void executeSPV();

public slots:
  virtual void testerConfiguration() {}
  void spvExecutionTerminated();

protected:
  void init(const QDomElement& element, int version);
  void init(QDRes* group);
  // The test-script lines of the environment, after the item's own.
  void writeScriptEnv(QTextStream& stream);
  // After the build of an object-test script: newer OTI files force the
  // sources in reference mode that follow it to be rebuilt.
  void buildFinishEvent() override;

private:
  QString m_instance;
  QStringList m_allCases;
  QStringList m_allFamilies;
  QStringList m_selectedCases;
  QStringList m_selectedFamilies;
};

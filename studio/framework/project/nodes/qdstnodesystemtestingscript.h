// The node of a system-test script (.pts) inside a system-testing node: its
// scenario description (read from the ".spg" file the script compiler
// writes beside it), the virtual testers it owns and keeps in line with that
// description, and the port's scripts that tag the script, list the typedefs
// of its interface headers and generate a new script.
#pragma once

#include "project/nodes/qdstnodetestscript.h"

#include <QDateTime>
#include <QList>
#include <QPointer>

class QDRes;
class QDStNodeVirtualTester;

// One line of the header analysis ("typedeftags"): name, information and two numbers.
struct TypedefNode {
  QString name;
  QString info;
  int number1 = -1;
  int number2 = -1;
};
using TypedefNodeList = QList<TypedefNode>;
Q_DECLARE_METATYPE(TypedefNodeList)

class QDStNodeSystemTestingScript : public QDStNodeTestScript {
  Q_OBJECT
public:
  QDStNodeSystemTestingScript(QDStData* file, QDStData* parent, QDStData* after);
  // A script read from its `systemtesting_script` element.
  QDStNodeSystemTestingScript(const QDomElement& element, int version, QDStData* parent, QDStData* after);
  QDStNodeSystemTestingScript(QDRes* group, QDStData* parent, QDStData* after);
  ~QDStNodeSystemTestingScript() override;

  // Plain insertion: virtual testers and user commands are its children.
  void addChild(QDStData* item, QDStData* after) override;
  void write(QTextStream& stream, int indent) override;
  quint32 settingsMask() const override { return 0x20000; }
  // Whether one of its virtual testers must be rebuilt.
  bool mustRebuilt() override;
  // The key, and the script's time as the time of the last tagging.
  void setFileKey(const QString& key) override;

  // Where the output of the node's scripts goes instead of the console: an
  // object with a slot append(QString) (a text widget); null for the console.
  void setExecOutput(QObject* output) { m_execOutput = output; }
  // The scenario description of the last successful tagging, or null.
  QDRes* getTaggedData() const { return m_taggedData; }
  // Whether the script or one of its dependencies changed since the last tagging.
  bool isTaggingNeeded();
  // Tags the script when needed; tagUpdated() follows in every case.
  void startTag();
  // Brings the virtual testers in line with a scenario description; their names.
  QStringList updateVirtualTesters(QDRes* description);
  QDStNodeVirtualTester* getVT(const QString& name) const;
  QDStNodeVirtualTester* appendVT(const QString& name);
  QDStNodeVirtualTester* copyVT(const QString& source, const QString& name);
  bool removeVT(const QString& name);
  // The names of the virtual testers.
  QStringList virtualTesterNames() const;
  // Runs the generation of a new script; generateNew() follows.
  void startGenerateNew(const QString& type, const QString& apiBaseName, const QString& apiPath,
                        const QStringList& apiTypes, bool withInstance);
  // Runs the typedef listing of the interface headers; analyseHeader() follows.
  void startAnalyseHeader();
  // The records of a "typedeftags" text.
  static TypedefNodeList readTypedefs(const QString& fileName);

signals:
  void tagUpdated();
  void analyseHeader(TypedefNodeList typedefs);
  void generateNew();

public slots:
  void charReceived(const QString& text) override;
  void testerConfiguration() override;
  void generateNewTerminated();
  void analyseHeaderTerminated();
  void testScriptAnalyseTerminated();
  void openTesterConfiguration();

private:
  // Writes `before` and the node's environment, then runs the port's
  // script; false when the environment file could not be made.
  bool runScript(const QString& script, const char* terminated, const QString& before = QString());
  void critical(const QString& text);

  QPointer<QObject> m_execOutput;
  QDRes* m_taggedData = nullptr;
  QDateTime m_lastTagTime;
};

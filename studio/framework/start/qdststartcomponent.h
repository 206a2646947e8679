// The start components of test generation: one per test node to create,
// holding its generation settings, writing them into a Perl environment,
// running the port's start script and making the nodes of what it produced.
#pragma once

#include "project/qdstattribute.h"
#include "project/qdstnode.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QDStATag;
class QDStFile;
class QDStNodeTest;
class QTextStream;

class QDStStartComponentTesting : public QDStNode {
  Q_OBJECT
public:
  // A component for one tag under test, for the test node, below parent (none when null).
  QDStStartComponentTesting(QDStATag* tag, QDStNodeTest* node, QDStData* parent);
  // A copy: values, set flags, tag, node, output widget, verdict and files;
  // the copy's inherited links are null.
  QDStStartComponentTesting(const QDStStartComponentTesting& other);
  // Copies the attributes only (values, set flags and inherited links).
  QDStStartComponentTesting& operator=(const QDStStartComponentTesting& other);
  ~QDStStartComponentTesting() override;

  // Runs the start script (typical or expert settings); true when it produced its files.
  bool generate(bool typical);
  virtual bool generateTestScript(bool typical) = 0;
  // Adds the source and script nodes of the generated files to the test node, then cleans.
  virtual void createNodes();
  virtual void createNodeSource() = 0;
  virtual void createNodeScript() = 0;

  // The test node's name; null without a test node.
  QString name() const override;
  QDStNodeTest* node() const { return m_node; }
  QDStATag* testedTag() const { return m_testedTag; }
  QList<QDStFile*>& filesToBeTagged() { return m_filesToBeTagged; }
  bool isScriptGenerated() const { return m_scriptGenerated; }
  // The text widget (a QTextEdit) that receives the script's output; not owned.
  void setExecOutput(QObject* output);
  QObject* execOutput() const;

  // The wished path, or the first free one with "_N" before the first dot of its name.
  static QString generateScriptFileName(const QString& wished);
  // Writes "@name=('a','b');": every element a Perl literal read back unchanged.
  static void _stringListToPerlList(const char* name, QTextStream& stream, const QStringList& list, bool paths,
                                    bool shortPaths);

  QMenu* popupMenu(QWidget*) override { return nullptr; }
  QMenu* addChildPopupMenu(QWidget*) override { return nullptr; }
  QMenu* addNextPopupMenu(QWidget*) override { return nullptr; }
  QMenu* viewPopupMenu(QWidget*) override { return nullptr; }
  void localActionMenuItems(QMenu*) override {}
  QStringList vcsItems() override { return QStringList(); }

  // The generation settings (see the kinds for which ones each uses).
  QDStAttribute<QStringList> testedFiles;
  QDStAttribute<QString> testedFile;
  QDStAttribute<QStringList> simulatedFiles;
  QDStAttribute<QStringList> integratedFiles;
  QDStAttribute<QString> testedComponent;
  QDStAttribute<QString> scriptFile;
  QDStAttribute<bool> insertSource;
  QDStAttribute<QString> unitOptions;
  QDStAttribute<QStringList> additionalFiles;
  QDStAttribute<QStringList> services;
  QDStAttribute<QStringList> classes;
  QDStAttribute<QStringList> methods;
  QDStAttribute<QString> otdName;
  QDStAttribute<QString> testClassPrefix;
  QDStAttribute<QString> otcName;
  QDStAttribute<QString> objectOptions;
  QDStAttribute<bool> ignoreLineDirectives;
  QDStAttribute<bool> testStructs;
  QDStAttribute<bool> testEachInstance;
  QDStAttribute<bool> generateOtc;
  QDStAttribute<bool> generateOtd;
  QDStAttribute<int> includeMode;
  QDStAttribute<QStringList> insertedFiles;
  QDStAttribute<QString> testDriverName;
  QDStAttribute<QString> outputDir;
  QDStAttribute<QString> javaPrefix;
  QDStAttribute<bool> j2meRestriction;
  QDStAttribute<int> javaFramework;

public slots:
  void charReceived(const QString& text) override;
  // Deletes the component's environment file and log file.
  void clean();

protected:
  // Writes the test node's environment, LOGFILENAME2 and the kind's variables.
  virtual void startGenerateEnv(QTextStream& stream, bool typical) = 0;
  // Opens the environment, writes it, runs the script synchronously; the
  // run's result (0 ok, 1 failed, 2 stopped), or -1 when the environment
  // could not be opened.
  int runStartScript(const QString& script, bool typical);
  // Runs the script and, when it succeeded, records the files its log names:
  // any result but 0 fails when `onlySuccess`, else only a failure or a stop.
  bool generateWith(const QString& script, bool typical, bool onlySuccess);
  // The test node's environment and "$LOGFILENAME2".
  void writeCommonEnv(QTextStream& stream);
  // Adds the file to the project and records it for tagging; its file item or null.
  QDStData* addProjectFile(const QString& path);
  // "$NAME='text';" for a string, path or quoted path: every value a literal Perl reads back unchanged.
  static void writeScalar(QTextStream& stream, const char* name, const QString& value);
  QString projectDirectory() const;

  QDStATag* m_testedTag = nullptr;
  QDStNodeTest* m_node = nullptr;
  QPointer<QObject> m_execOutput;
  bool m_scriptGenerated = false;
  QList<QDStFile*> m_filesToBeTagged;

private:
  void copyAttributes(const QDStStartComponentTesting& other, bool withLinks);
};

using QDStStartComponentTestingList = QList<QDStStartComponentTesting*>;

// Component testing of C and Ada: "StartUnitTesting.pl", ".ptu" scripts.
class QDStStartUnitTesting : public QDStStartComponentTesting {
  Q_OBJECT
public:
  QDStStartUnitTesting(QDStATag* tag, QDStNodeTest* node, QDStData* parent = nullptr);
  QDStStartUnitTesting(const QList<QDStATag*>& tags, QDStNodeTest* node, QDStData* parent = nullptr);
  QDStStartUnitTesting(const QDStStartUnitTesting& other) = default;
  using QDStStartComponentTesting::operator=;

  bool generateTestScript(bool typical) override;
  void createNodeSource() override;
  void createNodeScript() override;

protected:
  void startGenerateEnv(QTextStream& stream, bool typical) override;

private:
  void initFromTag(QDStATag* tag, bool single);
};

// Object testing of C++: "StartHexorin.pl", ".otd" and ".otc" scripts.
class QDStStartObjectTesting : public QDStStartComponentTesting {
  Q_OBJECT
public:
  QDStStartObjectTesting(QDStATag* tag, QDStNodeTest* node, QDStData* parent = nullptr);
  QDStStartObjectTesting(const QList<QDStATag*>& tags, QDStNodeTest* node, QDStData* parent = nullptr);
  QDStStartObjectTesting(const QDStStartObjectTesting& other) = default;
  using QDStStartComponentTesting::operator=;

  bool generateTestScript(bool typical) override;
  void createNodeSource() override;
  void createNodeScript() override;
  // The object-testing defaults (prefix "Test", both scripts, relative includes).
  virtual void init();
  // True when the file's absolute path is one of the included files.
  bool isAnInsertedFile(QDStFile* file) const;

protected:
  void startGenerateEnv(QTextStream& stream, bool typical) override;
};

// Java testing: "StartJavaTesting.pl", Java test scripts.
class QDStStartJavaTesting : public QDStStartComponentTesting {
  Q_OBJECT
public:
  QDStStartJavaTesting(QDStATag* tag, QDStNodeTest* node, QDStData* parent = nullptr);
  QDStStartJavaTesting(const QList<QDStATag*>& tags, QDStNodeTest* node, QDStData* parent = nullptr);
  QDStStartJavaTesting(const QDStStartJavaTesting& other) = default;
  using QDStStartComponentTesting::operator=;

  bool generateTestScript(bool typical) override;
  void createNodeSource() override;
  void createNodeScript() override {}
  // The Java defaults (driver "TestDriver", prefix "Test", j2se).
  virtual void init();
  // Stores the target's J2ME restriction and chooses j2me or j2se accordingly.
  void setj2meRestriction(bool on);

protected:
  void startGenerateEnv(QTextStream& stream, bool typical) override;
};

// Application and library nodes: they hold sources, user commands and links,
// are built by the port's "Application.pl" and "Library.pl", may first run
// a preparation script of the port (probes, an Ada or a Java port), and
// hand the static description files of their sources to the port's scripts.
#pragma once

#include "project/nodes/qdstnodetest.h"

class QDStNodeApplication : public QDStNodeTest {
  Q_OBJECT
public:
  QDStNodeApplication(const QString& name, QDStData* parent, QDStData* after);
  // An application read from its `application` element.
  QDStNodeApplication(const QDomElement& element, int version, QDStData* parent, QDStData* after);
  QDStNodeApplication(QDRes* group, QDStData* parent, QDStData* after);

  void write(QTextStream& stream, int indent) override;
  quint32 settingsMask() const override { return 0x100000; }
  // Always for a Java configuration; otherwise the node rule.
  bool mustRebuilt() override;
  void generateEnv(QTextStream& stream) override;

protected:
  QStringList fileFilters() override;
  // The preparation run, then the children.
  void buildFirstChild() override;
};

class QDStNodeLibrary : public QDStNodeContainer {
  Q_OBJECT
public:
  QDStNodeLibrary(const QString& name, QDStData* parent, QDStData* after);
  // A library read from its `library` element.
  QDStNodeLibrary(const QDomElement& element, int version, QDStData* parent, QDStData* after);
  QDStNodeLibrary(QDRes* group, QDStData* parent, QDStData* after);

  void write(QTextStream& stream, int indent) override;
  quint32 settingsMask() const override { return 0x200000; }
  bool mustRebuilt() override;
  void generateEnv(QTextStream& stream) override;
  // The library file: "testProgram", or intdir, the node's name and the
  // extension of the generation format; as the project keeps paths.
  QString libraryFile();

protected:
  QStringList fileFilters() override;
  void buildFirstChild() override;
};

// What applications, libraries and the testing nodes share: the lines of
// their environment and their preparation runs.
namespace QDStNodePreparation {
// The preparation runs a kind may start before its children are built.
enum Branch { Probes = 0x1, AdaPort = 0x2, JavaForAnalysis = 0x4, JavaAlways = 0x8 };
// The preparation script the node's configuration asks for among the
// branches, and the lines its environment adds ("@SOURCES=(...);"); false
// when none is to run.
bool choose(QDStNode* node, int branches, QString& script, QString& extra);
// "@FDCFILES" with coverage, "@TSFFILES" with a runtime analysis (or
// always), and with `oti` the "@OTIFILES" of the test scripts and links below.
void writeAnalysisFiles(QDStNode* node, QTextStream& stream, bool tsfAlways, bool oti);
}  // namespace QDStNodePreparation

// One virtual tester of a system-test script: the instance, families and
// scenarios of the script it runs, and the source files compiled into it.
// Always a direct child of its script's node, on the same file.
#pragma once

#include "project/nodes/qdstnodetestscript.h"

class QDResList;
class QDStNodeSystemTestingScript;

class QDStNodeVirtualTester : public QDStNodeTestScript {
  Q_OBJECT
public:
  // A virtual tester of the script, on the script's file, named after `file`.
  QDStNodeVirtualTester(QDStData* file, QDStNodeSystemTestingScript* script, QDStData* after);
  // A virtual tester read from its `virtual_tester` element.
  QDStNodeVirtualTester(const QDomElement& element, int version, QDStData* parent, QDStData* after);
  QDStNodeVirtualTester(QDRes* group, QDStData* parent, QDStData* after);

  // Plain insertion: sources and user commands are its children.
  void addChild(QDStData* item, QDStData* after) override;
  bool acceptDrop(QDStData* item) const override;
  void write(QTextStream& stream, int indent) override;
  // A rebuild starts from no output file.
  void buildNode() override;
  // Keeps its own name when the script file is renamed.
  void changeFileKey(const QString& key) override;
  // Stores the key and passes it to the file item.
  void setFileKey(const QString& key) override;
  void generateEnv(QTextStream& stream) override;

  // The selection checked against the script's scenario description.
  void controlInstance(QDResList* instances);
  void controlFamily(QDResList* families);
  void controlScenario(QDResList* tree);
  // The interface files become dependencies of the script's file item.
  void controlIncludeFiles(QDResList* files);
  // Adds the files as integrated sources, first among the children; their file items.
  QList<QDStData*> addFiles(const QStringList& files);

public slots:
  // Asks for source files and adds them.
  void addFiles() override;

protected:
  QStringList fileFilters() override;

private:
  void initTester();
};

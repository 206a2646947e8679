// The testing nodes of component tests (C and Ada: one active test script,
// its sources), object tests (C++: scripts and sources in a fixed order) and
// Java tests (scripts and sources, a Java port prepared before the build).
#pragma once

#include "project/nodes/qdstnodetest.h"

class QDStNodeUnitTesting : public QDStNodeTest {
  Q_OBJECT
public:
  QDStNodeUnitTesting(const QString& name, QDStData* parent, QDStData* after);
  // A component-testing node read from its `unit_testing` element.
  QDStNodeUnitTesting(const QDomElement& element, int version, QDStData* parent, QDStData* after);
  QDStNodeUnitTesting(QDRes* group, QDStData* parent, QDStData* after);

  // A second active component-test script asks the user to replace the
  // first, add the new one with the first excluded, or cancel.
  void addChild(QDStData* item, QDStData* after) override;
  void dropData(QDStData* item, const QMimeData* data) override;
  void write(QTextStream& stream, int indent) override;
  quint32 settingsMask() const override { return 0x400; }
  void generateEnv(QTextStream& stream) override;
  // Whether the item may come in (see addChild); may change the tree.
  bool canAdd(QDStData* item);

protected:
  QStringList fileFilters() override;
  // An Ada port is compiled first for an Ada configuration.
  void buildFirstChild() override;
};

class QDStNodeObjectTesting : public QDStNodeTest {
  Q_OBJECT
public:
  QDStNodeObjectTesting(const QString& name, QDStData* parent, QDStData* after);
  // An object-testing node read from its `object_testing` element.
  QDStNodeObjectTesting(const QDomElement& element, int version, QDStData* parent, QDStData* after);
  QDStNodeObjectTesting(QDRes* group, QDStData* parent, QDStData* after);

  // Keeps ".otc" scripts first, then ".otd" scripts, then C++ sources and headers.
  void addChild(QDStData* item, QDStData* after) override;
  void write(QTextStream& stream, int indent) override;
  quint32 settingsMask() const override { return 0x800; }

protected:
  QStringList fileFilters() override;
};

class QDStNodeJavaTesting : public QDStNodeTest {
  Q_OBJECT
public:
  QDStNodeJavaTesting(const QString& name, QDStData* parent, QDStData* after);
  // A Java-testing node read from its `java_testing` element.
  QDStNodeJavaTesting(const QDomElement& element, int version, QDStData* parent, QDStData* after);
  QDStNodeJavaTesting(QDRes* group, QDStData* parent, QDStData* after);

  void write(QTextStream& stream, int indent) override;
  quint32 settingsMask() const override { return 0x400000; }
  // Always for a Java configuration; otherwise the node rule.
  bool mustRebuilt() override;
  void generateEnv(QTextStream& stream) override;
  // Adds the files as Java test scripts, the first one first among the children.
  void addTestScriptFiles(const QStringList& files);

public slots:
  // Asks for Java test scripts and adds them.
  void addTestScriptFiles();

protected:
  QStringList fileFilters() override;
  void buildFirstChild() override;
  // Java test scripts while test scripts are added, else the usual kinds.
  QDStNode* createNodeFileRefForFile(QDStData* file, QDStNode* parent, QDStNode* after) override;

private:
  bool m_addingScripts = false;
};

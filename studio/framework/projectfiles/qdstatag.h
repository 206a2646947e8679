// Language tags: the elements of a source file that the file analysis found
// (packages and namespaces, classes, structures, functions and methods, and
// the elements of test scripts), saved under their file item.
#pragma once

#include "project/qdstdata.h"

class QDStAFunctionTag;
class QDStAMethodTag;
class QDStFile;

class QDStATag : public QDStData {
  Q_OBJECT
public:
  // Qualifier bits: kind and visibility of the element.
  enum Qualifier {
    QualPublic = 0x1, QualProtected = 0x2, QualPrivate = 0x4, QualGeneric = 0x10, QualAbstract = 0x20,
    QualVirtual = 0x40, QualDeclaration = 0x80, QualBody = 0x100, QualNamespace = 0x800, QualService = 0x1000,
    QualTestClass = 0x2000, QualTest = 0x4000, QualTestSuite = 0x8000, QualJavaTestScript = 0x10000,
    QualPackage = 0x20000, QualInterface = 0x40000
  };

  QDStATag(const QString& name, const QString& icon, const QString& filePath, int line, QDStData* parent,
           QDStData* after);
  // A tag read from its `tag` element.
  QDStATag(const QDomElement& element, int version, QDStData* parent, QDStData* after);
  QDStATag(QDRes* group, QDStData* parent, QDStData* after);

  int line() const { return m_line; }
  void setLine(int line) { m_line = line; }
  int qualifier() const { return m_qualifier; }
  virtual void setQualifier(int qualifier) { m_qualifier = qualifier; }
  virtual QString qualifiedName() const;
  virtual void setQualifiedName(const QString& name) { m_qualifiedName = name; }
  bool isQualifiedFromParent() const { return m_qualifiedName.isEmpty(); }
  QString storedQualifiedName() const { return m_qualifiedName; }
  virtual QString signature() const { return m_signature.value(); }
  virtual void setSignature(const QString& signature) { m_signature = signature; }
  // The language of the tag's file (QDStFile::LanguageType bits).
  int language() const;
  // The tag itself when it is a file item, else its nearest file ancestor.
  QDStFile* file() const;
  virtual QString fileKey() const;
  virtual QString absolutePath() const;
  QString relativePath() const;
  // Every tag below, depth first.
  QList<QDStATag*> children() const;
  // The files a test of the tag may replace by stubs.
  virtual QStringList stubbableFiles() const;
  // The nearest tag upwards (the tag itself included) that can be tested directly.
  virtual QDStATag* directlyTestableParent() const;
  virtual bool isTestable() const { return false; }
  virtual bool isDirectlyTestable() const { return false; }
  virtual bool isInstrumentable() const { return false; }
  virtual bool isARootItem() const;

  QString displayName() const override { return name() + signature(); }
  QDPropertyGroup* propertyGroup() override;
  void write(QTextStream& stream, int indent) override;
  QMenu* addChildPopupMenu(QWidget*) override { return nullptr; }
  QMenu* addNextPopupMenu(QWidget*) override { return nullptr; }
  QMenu* viewPopupMenu(QWidget*) override { return nullptr; }

public slots:
  // Opens the source at the tag's line.
  virtual void edit();
  void paste() override {}
  void doubleClickAction() override { edit(); }
  // Asks for a test script of the tag (or of its testable parent).
  virtual void test();

public:
  // Runs the test wizard for a tag or file item; installed by the studio.
  using TestWizard = void (*)(QDStData* item);
  static void setTestWizard(TestWizard wizard);

protected:
  void init(const QDomElement& element, int version);
  // The name prefixed by the names of the enclosing tags of these classes.
  QString prefixedName(const QStringList& classes, const QString& separator, bool upToFile) const;
  QDStAttribute<QString>* signatureAttribute() { return &m_signature; }

private:
  QDStAttribute<QString> m_signature;
  int m_line = 0;
  int m_qualifier = 0;
  QString m_qualifiedName;
};

// A tag that can be selected for testing.
class QDStTestedTag : public QDStATag {
  Q_OBJECT
public:
  QDStTestedTag(const QString& name, const QString& icon, const QString& filePath, int line, QDStData* parent,
                QDStData* after);
  QDStTestedTag(const QDomElement& element, int version, QDStData* parent, QDStData* after);
  QDStTestedTag(QDRes* group, QDStData* parent, QDStData* after) : QDStATag(group, parent, after) {}
  void write(QTextStream& stream, int indent) override;
};

class QDStAClassTag : public QDStTestedTag {
  Q_OBJECT
public:
  QDStAClassTag(const QString& name, const QString& filePath, int line, QDStData* parent, QDStData* after);
  QDStAClassTag(const QDomElement& element, int version, QDStData* parent, QDStData* after);
  QStringList inherits() const { return m_inherits; }
  void setInherits(const QStringList& list) { m_inherits = list; }
  // The enclosing class tag, or null.
  QDStAClassTag* ofClass() const;
  // Always empty: a method finds its class through QDStAMethodTag::ofClass.
  QList<QDStAMethodTag*> methods() const { return {}; }
  // Always null, as the method list is empty.
  QDStAMethodTag* method(const QString&) const { return nullptr; }
  // Base and derived classes: always empty (the tags do not record them).
  QList<QDStAClassTag*> generalize() const { return {}; }
  QList<QDStAClassTag*> specialize() const { return {}; }
  QString qualifiedName() const override;
  void setQualifier(int qualifier) override;
  bool isTestable() const override;
  bool isDirectlyTestable() const override { return isARootItem(); }
  bool isInstrumentable() const override { return true; }
  bool isARootItem() const override { return ofClass() == nullptr; }
  QStringList stubbableFiles() const override;
  void write(QTextStream& stream, int indent) override;

private:
  QStringList m_inherits;
};

class QDStAStructTag : public QDStTestedTag {
  Q_OBJECT
public:
  QDStAStructTag(const QString& name, const QString& filePath, int line, QDStData* parent, QDStData* after);
  QDStAStructTag(const QDomElement& element, int version, QDStData* parent, QDStData* after);
  QString qualifiedName() const override;
  bool isTestable() const override { return true; }
  bool isDirectlyTestable() const override { return isARootItem(); }
  bool isInstrumentable() const override { return true; }
  bool isARootItem() const override;
  void write(QTextStream& stream, int indent) override;
};

class QDStAPackageTag : public QDStTestedTag {
  Q_OBJECT
public:
  QDStAPackageTag(const QString& name, const QString& filePath, int line, QDStData* parent, QDStData* after);
  QDStAPackageTag(const QDomElement& element, int version, QDStData* parent, QDStData* after);
  // Always empty: the functions of a package are found through the tree.
  QList<QDStAFunctionTag*> functions() const { return {}; }
  QString qualifiedName() const override;
  void setQualifier(int qualifier) override;
  bool isTestable() const override;
  bool isDirectlyTestable() const override { return isTestable(); }
  bool isInstrumentable() const override { return isTestable(); }
  bool isARootItem() const override;
  QStringList stubbableFiles() const override;
  void write(QTextStream& stream, int indent) override;
};

class QDStAFunctionTag : public QDStTestedTag {
  Q_OBJECT
public:
  QDStAFunctionTag(const QString& name, const QString& filePath, int line, QDStData* parent, QDStData* after);
  QDStAFunctionTag(const QDomElement& element, int version, QDStData* parent, QDStData* after);
  QString qualifiedName() const override;
  // The declaration of the function (itself when it is one), or null.
  QDStAFunctionTag* declaration() const;
  QDStAFunctionTag* implementation() const;
  // The package the function belongs to, or null.
  QDStATag* ofPackage() const;
  bool isTestable() const override { return true; }
  bool isDirectlyTestable() const override;
  bool isInstrumentable() const override { return true; }
  bool isARootItem() const override;
  QStringList stubbableFiles() const override;
  QDPropertyGroup* propertyGroup() override;
  void write(QTextStream& stream, int indent) override;

public slots:
  void editDeclaration();
  void editImplementation();

protected:
  QDStAFunctionTag(const QString& name, const QString& icon, const QString& filePath, int line, QDStData* parent,
                   QDStData* after);
  QDStAFunctionTag* counterpart(int bit) const;
};

class QDStAMethodTag : public QDStAFunctionTag {
  Q_OBJECT
public:
  QDStAMethodTag(const QString& name, const QString& completeName, const QString& filePath, int line,
                 QDStData* parent, QDStData* after);
  QDStAMethodTag(const QDomElement& element, int version, QDStData* parent, QDStData* after);
  // The qualified name up to its last separator.
  QString classPrefix() const;
  QDStAClassTag* ofClass() const;
  void setQualifier(int qualifier) override;
  bool isDirectlyTestable() const override;
  bool isARootItem() const override { return false; }
  void write(QTextStream& stream, int indent) override;
};

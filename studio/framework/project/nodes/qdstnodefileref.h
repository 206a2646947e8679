// The node that refers to one project file by its key (the file's path,
// relative to the node's directory where it can be): test scripts, sources
// and system-test scripts are such nodes. The key follows the node when it
// moves, the node is named after the key's file, and a key the user changes
// is passed on to the project's file item.
#pragma once

#include "project/qdstnode.h"

class QDStFile;

class QDStNodeFileRef : public QDStNode {
  Q_OBJECT
  Q_PROPERTY(QString fileKey READ fileKey)
  Q_PROPERTY(QString absolutePath READ absolutePath)
public:
  // A reference to a file item (its key and path), named after it.
  QDStNodeFileRef(QDStData* file, const QString& icon, QDStData* parent, QDStData* after);
  // A reference read from its `nodefile_ref` element.
  QDStNodeFileRef(const QDomElement& element, int version, QDStData* parent, QDStData* after);
  QDStNodeFileRef(QDRes* group, QDStData* parent, QDStData* after);

  QString fileKey() const { return m_fileKey.value(); }
  // The key with its macros expanded, resolved against the node's directory.
  QString absolutePath() const;
  // The key with its macros expanded, made relative to the node.
  QString relativePath() const;
  // The project's file item of the key; null without project or item.
  QDStFile* file() const;
  // The complete extension of the key's file name, upper-cased.
  QString fileType() const;
  // The language of the key's file: 1 C, 2 C++, 4 Ada, 8 Java, 0 other.
  unsigned languageType() const;

  void addChild(QDStData* item, QDStData* after) override;
  QDPropertyGroup* propertyGroup() override;
  // User commands, and file references that are not virtual testers.
  bool acceptDrop(QDStData* item) const override;
  // The drag data carry the absolute path as key.
  QMimeData* dragObject(bool copy, QWidget* source) override;
  QStringList vcsItems() override { return {absolutePath()}; }
  void write(QTextStream& stream, int indent) override;
  bool isNodeExecutable() const override { return false; }
  // The node rule, then no output yet, or an output older than the file or a dependency.
  bool mustRebuilt() override;

  // A key chosen by the user: the file item holding the old key takes the new one.
  virtual void setFileKey(const QString& key);
  // Takes the key, its absolute path, and the key's file name as name.
  Q_INVOKABLE virtual void changeFileKey(const QString& key);
  // Opens the file in the studio's editor.
  virtual void edit();

public slots:
  void changeKeyToAbsoluteFilePath();
  void changeKeyToRelativeFilePath();
  // The file item changed its key.
  void referencedFileKeyChanged(QDStData* file);
  void propertyModified(QDProperty* property) override;
  void copy() override;
  void doubleClickAction() override { edit(); }

protected:
  void init(const QDomElement& element, int version);
  void init(QDRes* group);
  // After the node was inserted somewhere, or one of its ancestors was:
  // the key becomes relative to the new place.
  void addEvent() override;
  void parentAddEvent(QDStData* added) override;
  // A detached ancestor leaves the node with an absolute key.
  void parentRemoveEvent(QDStData* removed) override;
  void removeEvent() override;
  void setKey(const QString& key) { m_fileKey = key; }

private:
  // The relative key of the absolute path, and the path recomputed.
  void takeRelativeKey();
  // The key made relative or absolute at loading.
  void normaliseKey();

  QDStAttribute<QString> m_fileKey;
  QString m_fullPath;
  QString m_previousFileKey;
};

// The read-only "Full path" of a file reference: its key with macros
// expanded, resolved against the item's directory.
class QDStPropertyFullPath : public QDPropertyAttrLineEdit {
public:
  QDStPropertyFullPath(QDStData* item, const QString& tag, QDStAttribute<QString>* attribute);
  QString displayValue() override;

private:
  QDStData* m_item;
};

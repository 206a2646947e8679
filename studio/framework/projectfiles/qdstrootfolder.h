// The root of a project's file tree, saved in the project's objects file:
// the fixed folders "Scripts", "Sources" and "Dependencies", the reading
// and writing of the objects file, and the rebuilding of the file list from
// the project's nodes.
#pragma once

#include "projectfiles/qdstfolder.h"

class QDStProject;

class QDStRootFolder : public QDStFolder {
  Q_OBJECT
public:
  explicit QDStRootFolder(QDStProject* project);

  // The owning project: the root folder is not among its children.
  QDStData* parent() const override;
  QDStData* project() const override;
  QDStData* rootProject() const override;
  QDStData* root() const override;
  QDStProject* owner() const { return m_project; }

  QDStFolder* scriptFolder();
  QDStFolder* sourceFolder();
  QDStFolder* dependencyFolder();
  // The first folder of the tree with that name, or null.
  QDStFolder* folderNamed(const QString& name) const;
  bool isOpen() const { return m_open; }
  // Writes the objects file atomically; false (with a message) when it cannot.
  bool save(const QString& fileName);
  // Reads the objects file; false (with a message, the fixed folders made
  // again) when it cannot be read.
  bool open(const QString& fileName);
  void close();
  // Makes the file list again from the file-reference nodes of the project.
  void normalize();
  // The objects file's text.
  QString toText();

  void write(QTextStream& stream, int indent) override;

public slots:
  void clearDependency();
  void rebuildFromProject();

private:
  void createFixedFolders();
  QDStProject* m_project;
  bool m_open = false;
};

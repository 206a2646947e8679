// The reader of projects and workspaces of the old resource format: an old
// project becomes a project whose sub-projects are its workspaces, an old
// workspace a project of its own.
#pragma once

#include <QString>

class QDRes;
class QDStData;
class QDStProject;

class QDStOldProjectReader {
public:
  explicit QDStOldProjectReader(QDStProject* project) : m_project(project) {}
  // Reads the tree of a parsed old file into the project.
  void read(QDRes* tree);
  // True when the workspace file names this project's file as its project.
  bool isAWorkspaceForThisProject(const QString& workspace) const;

private:
  void initWithProject(QDRes* group);
  void initWithWorkspace(QDRes* group);
  // Reads the initial configurations of a PROJECT group; false when it has none.
  bool readInitialConfigurations(QDRes* projectGroup);
  void initChilds(QDStData* parent, QDRes* group);
  QDStProject* m_project;
};

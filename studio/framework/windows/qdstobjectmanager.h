// The files-and-tags browser of the project explorer: the project's
// source files and the language tags found in them, by file (the folder
// tree), by type (test items, classes, functions, packages) or by
// directory, with the commands of the files tab.
#pragma once

#include "windows/qdstdatalistview.h"

class QDStFile;
class QDStFolder;
class QDStProject;
class QDStATag;

// One file of the directory arrangement: its path (shortened) and the file item.
struct FichierTemp {
  QString path;
  QDStFile* file = nullptr;
};

class QDStObjectManager : public QDStDataListView {
  Q_OBJECT
public:
  explicit QDStObjectManager(QWidget* parent = nullptr);

  // Shows a project, or none.
  void setProject(QDStProject* project);
  QDStProject* project() const { return m_project; }
  // The tag or folder of the selected visible entry, else null.
  QDStATag* selectedTag() const;
  QDStFolder* selectedFolder() const;

  // The first directory of a path (a drive and its first directory on drives), or null.
  static QString extraitRacine(const QString& path);
  // The path after its first directory (the whole path when it has none).
  static QString extraitChemin(const QString& path);
  // The name of the directory holding the path's last component, or null.
  static QString extraitRepertoire(const QString& path);
  // Removes the directories every path shares, keeping one level named after the innermost.
  static void supprimeRepCommun(QList<FichierTemp>& files);

public slots:
  void sortModified(int method);
  void sortByFile();
  void sortByType();
  void sortAlpha();
  void startTaggingInformation();
  void stopTaggingInformation();
  void clearDependencies();
  void rebuild();

signals:
  void dataChanged(QDStData* item);
  // The arrangement just built (0 by file, 1 by type, 2 by directory).
  void extSortModified(int method);
  void processStarted();
  void processTerminated();

protected slots:
  void refresh();
  void addNodeViewItem(QDStData* item);
  void removeNodeViewItem(QDStData* item);
  void addFolder();
  void addFiles();
  void tagStarted();
  void selectChanged(QTreeWidgetItem* item) override;

private:
  QList<QDStProject*> subProjects() const;
  void disconnectTagging();
  void routeTagging(QDStProject* project, void (QDStObjectManager::*rebuild)());
  // Builds the by-type or directory arrangement of the project and its sub-projects.
  void arrange(int method, void (QDStObjectManager::*rebuild)(),
               void (QDStObjectManager::*fill)(QDStProject*, QTreeWidgetItem*));
  QTreeWidgetItem* heading(QDStProject* project, QTreeWidgetItem* after);
  void buildTypeGroups(QDStProject* project, QTreeWidgetItem* heading);
  void buildDirectories(QDStProject* project, QTreeWidgetItem* heading);
  void generatePackage(QTreeWidgetItem* parent, const QList<FichierTemp>& files);
  QTreeWidgetItem* findEntry(QDStData* item) const;

  QDStProject* m_project = nullptr;
  QList<QMetaObject::Connection> m_projectLinks;
};

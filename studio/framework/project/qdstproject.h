// The project item: the root node of a project's tree, its project file
// (".kvp", XML) and objects file (the file tree, ".inf"), the configurations
// every node inherits from at the top, the sub-projects, and the batch mode
// of runs without a user.
#pragma once

#include "project/qdstnodecontainer.h"
#include "projectfiles/qdstrootfolder.h"

#include <QMap>
#include <QPointer>

class QDStConfiguration;
class QDStFile;

class QDStProject : public QDStNodeContainer {
  Q_OBJECT
public:
  // How the explorer sorts the project (its meanings belong to the explorer).
  enum Method { NoSort = 0, DefaultSort = 1 };
  // What a project file holds, by its first deciding line.
  enum FileFormat { NoReadAccess, NotAProject, XmlProject, ResourceProject };

  // A closed project without a file.
  QDStProject();
  // The project of a file, opened (an empty one when the file does not exist).
  explicit QDStProject(const QString& fileName, QDStData* parent = nullptr, QDStData* after = nullptr);
  // A project of that name whose files lie in `directory` (no file yet).
  QDStProject(const QString& name, const QString& directory, QDStData* parent = nullptr, QDStData* after = nullptr);
  QDStProject(const QDomElement& element, int version, QDStData* parent, QDStData* after);
  ~QDStProject() override;

  QString directory() const override;
  void setDirectory(const QString& directory) { m_directory = directory; }
  QString filename() const { return m_filename.value(); }
  void setFilename(const QString& filename) { m_filename = filename; }
  // The directory joined with the file name.
  QString path() const;
  // The objects file's name: the project name and ".inf".
  QString browseInformationFileName() const { return name() + QStringLiteral(".inf"); }
  bool isOpen() const { return m_open; }
  void setOpen(bool open) { m_open = open; }
  int sortMethod() const { return m_sortMethod; }
  void setSortMethod(int method) { m_sortMethod = method; }
  quint32 settingsMask() const override { return 0x80000; }
  bool automaticFileInformation() const { return m_automaticFileInformation; }
  void setAutomaticFileInformation(bool on) { m_automaticFileInformation = on; }

  // Opens the file: loads it when it exists, else creates an empty project.
  virtual void open(const QString& fileName);
  void create(const QString& fileName);
  // Empties the project (sub-projects first); stays open when one of them does.
  virtual void close();
  // The format of a project file, from its first deciding line.
  static FileFormat detectFormat(const QString& fileName);
  // The project file's text as save() writes it.
  QString toText();

  // --- files ---
  QDStRootFolder* rootFolder() const { return m_rootFolder; }
  // Creates the root folder when there is none.
  QDStRootFolder* createObjectView();
  QList<QDStFile*> files() const;
  // The file item of a name, or null.
  QDStFile* file(const QString& name) const;
  Q_INVOKABLE QDStData* fileItem(const QString& name) const;
  // The file item of a name (a QDStFile), added to the file tree when new;
  // null without a file tree.
  virtual QDStData* addFile(const QString& name);
  QList<QDStFile*> addFiles(const QStringList& names);
  // Starts one analysis of the files of the project and its sub-projects.
  void taggingInformation();
  QList<QDStData*> componentsList() const { return {}; }

  // --- configurations across the tree ---
  QDStConfiguration* addConfiguration(const QString& name);
  QDStConfiguration* dupConfiguration(const QString& from, const QString& to) override;
  void removeConfiguration(const QString& name);
  QDStConfiguration* initialConfiguration(const QString& name) const { return m_initialConfigurations.value(name); }
  QStringList initialConfigurationNames() const { return m_initialConfigurations.keys(); }
  QDStConfiguration* inheritConfiguration(const QDStConfiguration* configuration) const override;

  void setAlphabeticallySorted(bool on, bool recursive) override;
  QDPropertyGroup* propertyGroup() override;
  QStringList vcsItems() override { return {path()}; }
  QStringList disableViewerList() const override;
  void write(QTextStream& stream, int indent) override;
  // Reads the project element; false when it is not one.
  bool init(const QDomElement& project);
  // Reads an old project or workspace.
  void init(QDRes* tree);

  // True while the studio runs without a user (a build or execution asked
  // on its command line): messages are printed, no question is asked.
  static bool modeBatch();
  static void setModeBatch(bool on);

signals:
  void loaded(QDStProject* project);
  void unloaded(QDStProject* project);

public slots:
  void configurationManager();
  virtual void save();
  virtual void saveAs();
  virtual void reload();
  virtual void prefUpdated() {}
  virtual void rebuildFileList();
  virtual void addNewProject();
  virtual void addExistingProject();
  virtual void importProject();
  void testProcessMonitor();
  void settingsCommited() override;
  void importCharReceived(const QString& text);
  virtual void setReadOnly(bool) {}

public:
  // Saves under a new name; the file keys follow the new directory.
  void saveAs(const QString& fileName);
  // Adds the project of a file as a sub-project.
  void addSubProject(const QString& fileName);
  // Saves the project file and objects file; false (nothing cleared) when a write failed.
  virtual bool saveProject();
  // Runs the configurations manager of a project; installed by the widget library.
  using Dialog = void (*)(QDStProject* project);
  static void setConfigurationManagerDialog(Dialog dialog);

protected:
  // Loads the project file at path(); false when the project is not loaded.
  virtual bool loadProjectFile();
  bool abortBuildOnChildError(QDStNode* child) override;
  // Sets the file name, directory and name from a path.
  void takeFileName(const QString& fileName);
  // Clears the modified flags of the project's items and file tree.
  void clearModified();
  // Makes an initial configuration of that name, filled with its defaults.
  QDStConfiguration* newInitialConfiguration(const QString& name);
  void setInitialConfiguration(const QString& name, QDStConfiguration* configuration);
  void critical(const QString& text);

private:
  friend class QDStOldProjectReader;
  QMap<QString, QDStConfiguration*> m_initialConfigurations;
  QPointer<QDStRootFolder> m_rootFolder;
  QDStAttribute<QString> m_directory;
  QDStAttribute<QString> m_filename;
  QPointer<QObject> m_monitor;
  bool m_open = false;
  bool m_oldFormat = false;
  int m_sortMethod = DefaultSort;
  bool m_automaticFileInformation = true;
};

// Target packages: the settings file of each port directory ("tp.ini" and
// any other "*.ini"), the scan of port directories and the process-wide list
// of installed packages that configurations name by directory.
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class QDRes;
class StudioInterface;

class QDStTargetPackage {
public:
  // Runtime analysis bits of the execution flag a port may allow.
  static constexpr int AllAnalyses = 0x1E00;

  QDStTargetPackage() = default;

  QString name() const { return m_name; }
  // The name of the port directory.
  QString path() const { return m_path; }
  // The directory of the settings file.
  QString fullPath() const { return m_fullPath; }
  QString iniFileName() const { return m_iniFileName; }
  QString language() const { return m_language; }
  QString objExtension() const { return m_objExt; }
  QString staticLibExtension() const { return m_libExt; }
  QString dynamicLibExtension() const { return m_dllExt; }
  QString exeExtension() const { return m_exeExt; }
  QString srcExtension() const { return m_srcExt; }
  QString cppFlags() const { return m_cppFlags; }
  QString cFlags() const { return m_cFlags; }
  QString tcFlags() const { return m_tcFlags; }
  QString ldFlags() const { return m_ldFlags; }
  QString libs() const { return m_libs; }
  const QStringList& includePaths() const { return m_includePaths; }
  const QStringList& libraryPaths() const { return m_libraryPaths; }
  const QStringList& bootClassPath() const { return m_bootClassPath; }
  bool j2meRestriction() const { return m_j2me; }
  // Values of configuration settings: every other "DEFAULT_<setting>" key.
  QMap<QString, QString> defaultValues() const { return m_defaults; }
  // The runtime analyses the port allows (0x200 coverage ... 0x1000 performance).
  int rtaMode() const { return m_rtaMode; }

  // Fills the package from the entries of a parsed settings file.
  void read(QDRes* entries, const QString& path, const QString& iniFileName);

  // Rebuilds the installed list from the preferences' port directories;
  // false (with a message) when it holds no package.
  static bool initialize(StudioInterface* studio, QDRes* settings);
  // Drops the installed list (the packages stay alive).
  static void terminate(StudioInterface* studio, QDRes* settings);

private:
  QString m_name, m_path, m_fullPath, m_iniFileName, m_language;
  QString m_objExt, m_libExt, m_dllExt, m_exeExt, m_srcExt;
  QString m_cppFlags, m_cFlags, m_tcFlags, m_ldFlags, m_libs;
  QStringList m_includePaths, m_libraryPaths, m_bootClassPath;
  bool m_j2me = false;
  QMap<QString, QString> m_defaults;
  int m_rtaMode = AllAnalyses;
};

// Packages found in port directories. The list does not own its packages:
// a package lives until the process ends, so pointers handed out stay valid.
class QDStTargetPackageList : public QList<QDStTargetPackage*> {
public:
  QDStTargetPackageList() = default;
  // Scans the directories; an empty list scans the installation's targets directory.
  explicit QDStTargetPackageList(const QStringList& directories);
  virtual ~QDStTargetPackageList();

  // Appends the packages of every port directory below each directory.
  virtual void scan(const QStringList& directories);
  // The first package whose directory name is exactly `path`, or null.
  QDStTargetPackage* targetPackage(const QString& path) const;
  // The problems met by the scans (unreadable directories, syntax errors).
  QStringList errors() const { return m_errors; }

  // The installed list, or null before QDStTargetPackage::initialize.
  static QDStTargetPackageList* installTargetPackages();
  // The first preference directory holding an entry of that name, else the
  // installation's targets directory.
  static QString search(const QString& name);
  // The installed package of that path and language, or null.
  static QDStTargetPackage* searchAssociated(const QString& path, const QString& language);

private:
  void report(const QString& message);
  QStringList m_errors;
};

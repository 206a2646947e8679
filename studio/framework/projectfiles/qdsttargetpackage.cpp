// Target packages: reading a port's settings file, scanning port
// directories, and the installed list.
#include "projectfiles/qdsttargetpackage.h"

#include "project/qdsttrace.h"
#include "project/qdstdata.h"
#include "project/qdstprojectpref.h"
#include "toolkit/qdinstall.h"
#include "toolkit/qdlogmonitor.h"
#include "toolkit/qdres.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <memory>

namespace {

QDStTargetPackageList* g_installed = nullptr;
StudioInterface* g_studio = nullptr;

QString tr(const char* text) { return QCoreApplication::translate("TargetPackage", text); }

QStringList splitList(const QString& value) { return value.split(u',', Qt::SkipEmptyParts); }

// Shows a scan problem where the studio shows load errors.
void show(const QString& message) {
  StudioInterface* studio = g_studio ? g_studio : QDStData::studioIFace();
  QDILogMonitor* log = studio ? studio->logMonitor() : nullptr;
  if (log)
    log->error(message);
  else
    qCWarning(lcModelTrace, "%s", qPrintable(message));
}

}  // namespace

void QDStTargetPackage::read(QDRes* entries, const QString& path, const QString& iniFileName) {
  m_path = path;
  m_iniFileName = iniFileName;
  if (entries) m_fullPath = QDir::toNativeSeparators(QFileInfo(entries->srcFileName()).absolutePath());
  m_j2me = false;
  static const struct {
    const char* key;
    QString QDStTargetPackage::*field;
  } strings[] = {{"NAME", &QDStTargetPackage::m_name},
                 {"LANGUAGE", &QDStTargetPackage::m_language},
                 {"OBJEXT", &QDStTargetPackage::m_objExt},
                 {"LIBEXT", &QDStTargetPackage::m_libExt},
                 {"DLLEXT", &QDStTargetPackage::m_dllExt},
                 {"SRCEXT", &QDStTargetPackage::m_srcExt},
                 {"EXEEXT", &QDStTargetPackage::m_exeExt},
                 {"DEFAULT_CPPFLAGS", &QDStTargetPackage::m_cppFlags},
                 {"DEFAULT_CFLAGS", &QDStTargetPackage::m_cFlags},
                 {"DEFAULT_LDFLAGS", &QDStTargetPackage::m_ldFlags},
                 {"DEFAULT_LIBS", &QDStTargetPackage::m_libs},
                 {"DEFAULT_DEFINES", &QDStTargetPackage::m_tcFlags}};
  static const struct {
    const char* key;
    QStringList QDStTargetPackage::*field;
  } lists[] = {{"DEFAULT_INCLUDE_PATHS", &QDStTargetPackage::m_includePaths},
               {"DEFAULT_LIBRARY_PATHS", &QDStTargetPackage::m_libraryPaths},
               {"DEFAULT_BOOTCLASSPATH", &QDStTargetPackage::m_bootClassPath}};
  static const struct {
    const char* key;
    int bit;
  } modes[] = {{"DVCMODE", 0x200}, {"DVTMODE", 0x400}, {"DVPMODE", 0x800}, {"DVQMODE", 0x1000}};

  for (QDRes* e = entries; e; e = e->next()) {
    QDResString* s = e->toResString();
    if (!s) continue;
    const QByteArray key = e->tag();
    const QString value = s->value();
    bool done = false;
    for (const auto& f : strings)
      if (key == f.key) {
        this->*f.field = value;
        done = true;
      }
    for (const auto& f : lists)
      if (key == f.key) {
        this->*f.field = splitList(value);
        done = true;
      }
    if (key == "J2ME_RESTRICTION") {
      m_j2me = value == QLatin1String("true");
      done = true;
    }
    if (done) continue;
    if (key.startsWith("DEFAULT_")) {
      m_defaults.insert(QString::fromUtf8(key.mid(8)), value);
      continue;
    }
    for (const auto& m : modes)
      if (key == m.key && value == QLatin1String("0")) m_rtaMode &= ~m.bit;
  }
}

bool QDStTargetPackage::initialize(StudioInterface* studio, QDRes*) {
  delete g_installed;
  g_installed = nullptr;
  g_studio = studio;
  QStringList directories;
  if (QDStProjectPref* pref = QDStData::preferences())
    directories = pref->tdpDirectories();
  g_installed = new QDStTargetPackageList(directories);
  if (g_installed->isEmpty()) {
    show(tr("Error when initializing Target Package List, see the reason above"));
    return false;
  }
  return true;
}

void QDStTargetPackage::terminate(StudioInterface*, QDRes*) {
  delete g_installed;
  g_installed = nullptr;
}

QDStTargetPackageList::QDStTargetPackageList(const QStringList& directories) {
  scan(directories.isEmpty() ? QStringList{QDInstall::targetDir()} : directories);
}

QDStTargetPackageList::~QDStTargetPackageList() = default;

void QDStTargetPackageList::report(const QString& message) {
  m_errors.append(message);
  show(message);
}

void QDStTargetPackageList::scan(const QStringList& directories) {
  const auto sorted = QDir::Name | QDir::IgnoreCase;
  for (const QString& d : directories) {
    const QFileInfo info(d);
    if (!info.isDir() || !info.isReadable()) {
      report(tr("The Target Package %1 directory doesn't exist or it is not readable").arg(d));
      continue;
    }
    QDir dir(d);
    // "." and ".." are the scanned directory and its parent, never ports.
    const QFileInfoList entries =
        dir.entryInfoList({QStringLiteral("*")}, QDir::AllEntries | QDir::NoDotAndDotDot, sorted);
    if (entries.isEmpty()) {
      report(tr("The Target Package %1 directory is empty").arg(d));
      continue;
    }
    for (const QFileInfo& e : entries) {
      if (!e.isDir()) continue;
      const QFileInfoList inis = QDir(e.filePath()).entryInfoList({QStringLiteral("*.ini")}, QDir::Files, sorted);
      for (const QFileInfo& f : inis) {
        QStringList problems;
        QDRes::setErrorHandler([&problems, &f](const QString& file, int line, int column, const QString& message) {
          problems.append((file.isEmpty() ? f.filePath() : file) + QStringLiteral(":%1:%2: ").arg(line).arg(column) +
                          message);
        });
        std::unique_ptr<QDRes> entries(QDRes::read(f.filePath(), true));
        QDRes::setErrorHandler(nullptr);
        for (const QString& p : problems) report(p);
        if (!entries) continue;
        auto* package = new QDStTargetPackage;
        package->read(entries.get(), e.fileName(), f.fileName());
        append(package);
      }
    }
  }
}

QDStTargetPackage* QDStTargetPackageList::targetPackage(const QString& path) const {
  for (QDStTargetPackage* p : *this)
    if (p->path() == path) return p;
  return nullptr;
}

QDStTargetPackageList* QDStTargetPackageList::installTargetPackages() { return g_installed; }

QString QDStTargetPackageList::search(const QString& name) {
  if (QDStProjectPref* pref = QDStData::preferences())
    for (const QString& d : pref->tdpDirList())
      if (QFileInfo(d).isDir() && QFileInfo::exists(d + QDir::separator() + name)) return d;
  return QDStData::targetDir().isEmpty() ? QDInstall::targetDir() : QDStData::targetDir();
}

QDStTargetPackage* QDStTargetPackageList::searchAssociated(const QString& path, const QString& language) {
  if (!g_installed) return nullptr;
  for (QDStTargetPackage* p : *g_installed)
    if (p->language() == language && p->path() == path) return p;
  return nullptr;
}

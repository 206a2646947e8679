// Import of IDE projects and makefiles: an import script of the
// installation writes a project file, which becomes a sub-project.
#include "project/qdstconfiguration.h"
#include "project/qdstperlgen.h"
#include "project/qdstproject.h"
#include "project/qdstui.h"
#include "projectfiles/qdsttargetpackage.h"
#include "toolkit/qdinstall.h"
#include "toolkit/qdprocess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

void line(QTextStream& out, const char* name, const QString& value) {
  out << '$' << name << "='" << QDStPerlGen::safeStr(value) << "';\n";
}

}  // namespace

void QDStProject::importProject() {
  StudioInterface* studio = studioIFace();
  if (!studio) return;
  QDStUserInterface* ui = QDStUserInterface::current();
  const QStringList chosen = ui->askOpenFileNames(
      tr("Import a Project File"), QDir::currentPath(),
      {tr("Microsoft Visual .NET Project") + QStringLiteral(" (*.vcproj)"),
       tr("Microsoft Visual 6.0") + QStringLiteral(" (*.dsp)"), tr("Unix Makefile") + QStringLiteral(" (Makefile)"),
       tr("Other Files") + QStringLiteral(" (*)")});
  if (chosen.isEmpty()) return;
  const QString chosenFile = chosen.first();
  const QFileInfo info(chosenFile);
  const QString dir = info.absolutePath();
  const QString extension = info.fileName().section(u'.', 1);
  const QString base = info.fileName().section(u'.', 0, 0);
  QString script;
  QString expected;
  if (extension == QLatin1String("dsp")) {
    script = QStringLiteral("ImportMVS60Project.pl");
  } else if (extension == QLatin1String("vcproj")) {
    script = QStringLiteral("ImportMVSNETProject.pl");
  } else if (base.contains(QLatin1String("makefile"), Qt::CaseInsensitive) || extension == QLatin1String("mk")) {
    script = QStringLiteral("ImportMakefile.pl");
  } else {
    ui->message(QDStUserInterface::Warning, caption(), tr("%1\n\nUnable to import this kind of file.").arg(chosenFile),
                true);
    return;
  }
  QString projectName;
  QDStConfiguration* conf = currentConfiguration();
  if (script == QLatin1String("ImportMakefile.pl")) {
    if (!conf) return;
    projectName = ui->askText(tr("Enter the name of the project"),
                              tr("The name is used to set the name of the project file"));
    if (projectName.isEmpty()) return;
    expected = dir + QDir::separator() + projectName + QStringLiteral(".kvp");
  } else {
    expected = dir + QDir::separator() + base + QStringLiteral(".kvp");
  }
  const QString environment = dir + QDir::separator() + QStringLiteral("environment_import.pl");
  QFile file(environment);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
    ui->message(QDStUserInterface::Warning, caption(), tr("%1\n\nUnable to open this file").arg(environment), true);
    return;
  }
  {
    QTextStream out(&file);
    out << "$OSNAME='linux';\n$PATH_SEPARATOR='/';\n";
    line(out, "DRAVOHOME", QDFileUtil::shortPath(studio->installDir()));
    line(out, "BINDIR", QDFileUtil::shortPath(studio->binaryDir()));
    line(out, "SCRIPTDIR", QDFileUtil::shortPath(studio->scriptsDir()) + QDir::separator());
    line(out, "IMPORTFILE", chosenFile);
    if (!projectName.isEmpty()) {
      auto text = [conf](const char* key) { return conf->property(QString::fromLatin1(key)).toString(); };
      auto list = [conf](const char* key) { return conf->property(QString::fromLatin1(key)).toStringList().join(u','); };
      const QString targetPath = text("targetPath");
      QString targetDir;
      QDStTargetPackageList* installed = QDStTargetPackageList::installTargetPackages();
      if (QDStTargetPackage* p = installed ? installed->targetPackage(targetPath) : nullptr)
        targetDir = p->fullPath();
      else
        targetDir = QDStTargetPackageList::search(targetPath) + QDir::separator() + targetPath;
      line(out, "PROJECTNAME", projectName);
      line(out, "TDPNAME", text("targetName"));
      line(out, "TARGETPATH", targetPath);
      line(out, "TARGETDIR", QDFileUtil::shortPath(targetDir));
      line(out, "LP_TARGETDIR", targetDir);
      line(out, "INIFILE", text("iniFileName").isEmpty() ? QStringLiteral("tp.ini") : text("iniFileName"));
      line(out, "OBJEXT", text("objectExt"));
      line(out, "EXEEXT", text("binaryExt"));
      line(out, "SRCEXT", text("sourceExt"));
      line(out, "CPPFLAGS", text("cppFlags"));
      line(out, "CFLAGS", text("cflags"));
      line(out, "TCFLAGS", text("tcflags"));
      line(out, "LDFLAGS", text("ldflags"));
      line(out, "LIBRARIES", text("additionnalObjects"));
      line(out, "TDP_LANGUAGE", text("sourceLanguage").toUpper());
      line(out, "INTDIR", text("intdir"));
      line(out, "OUTDIR", text("outdir"));
      line(out, "INCLUDE_DIR_LIST", list("ge_incdir"));
      line(out, "LIBRARY_DIR_LIST", list("ge_libdir"));
      line(out, "JAVA_BOOTCLASSPATH", list("javaBootClasspath"));
      line(out, "J2ME_RESTRICTION", conf->property(QStringLiteral("j2meRestriction")).toBool() ? QStringLiteral("true")
                                                                                              : QStringLiteral("false"));
    }
    out << "\n1;\n";
  }
  file.close();
  QStringList command = studio->perlCommand();
  command << studio->scriptsDir() + QDir::separator() + script << environment;
  QDProcess process(this);
  connect(&process, &QDProcess::stdoutReceived, this, &QDStProject::importCharReceived);
  connect(&process, &QDProcess::stderrReceived, this, &QDStProject::importCharReceived);
  ui->beginProgress(tr("Please wait during analysis..."), QString(), 0);
  bool normalExit = false;
  int status = 0;
  const bool started = process.start(command, QDir(dir), normalExit, status, nullptr, false);
  ui->endProgress();
  // The environment holds the installation's paths: it never outlives the import.
  QFile::remove(environment);
  if (!started) {
    ui->message(QDStUserInterface::Warning, caption(),
                tr("%1\n\nUnable to start the command to Import the file").arg(chosenFile), true);
    return;
  }
  // A script that failed may have left a partial project behind: only a
  // successful run's project is taken.
  if (normalExit && status == 0 && QFileInfo::exists(expected)) {
    addSubProject(expected);
    return;
  }
  ui->message(QDStUserInterface::Warning, caption(),
              tr("%1\n\nGenerated project not found. Import process failed.").arg(expected), true);
}

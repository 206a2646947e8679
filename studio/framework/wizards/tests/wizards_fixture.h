// What the wizard tests and screenshots share: the studio of the window
// tests (its main window, its help links, the staged installation with the
// linux-gcc port), an answerer of message boxes and a runner of modal
// dialogs that record what they were asked, and a project on the host
// port made from a copy of a sample.
#pragma once

#include "../../windows/tests/windows_fixture.h"

#include "toolkit/qdmessagebox.h"
#include "wizards/qdwizard.h"

#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// Records every box and answers it: the queued answers first, then `fallback`.
struct BoxAnswers {
  struct Box {
    int kind;
    QString text;
  };
  QList<Box> asked;
  QList<int> queue;
  int fallback = 0;
  QDMessageBox::Answerer previous;

  BoxAnswers() {
    previous = QDMessageBox::setAnswerer([this](int kind, const QString&, const QString& text, int b0, int, int) {
      asked.append({kind, text});
      if (!queue.isEmpty()) return queue.takeFirst();
      return fallback ? fallback : (b0 ? b0 : 0x400);
    });
  }
  ~BoxAnswers() { QDMessageBox::setAnswerer(std::move(previous)); }
  QString lastText() const { return asked.isEmpty() ? QString() : asked.last().text; }
};

// Runs modal dialogs without showing them: `decide` answers (accepted by default).
struct DialogAnswers {
  QStringList shown;  // class names
  std::function<int(QDialog*)> decide;
  QDStackWizard::DialogRunner previous;
  DialogAnswers() {
    previous = QDStackWizard::setDialogRunner([this](QDialog* d) {
      shown.append(QString::fromLatin1(d->metaObject()->className()));
      return decide ? decide(d) : int(QDialog::Accepted);
    });
  }
  ~DialogAnswers() { QDStackWizard::setDialogRunner(std::move(previous)); }
};

// The installed package of the host port.
inline QDStTargetPackage* hostPackage() {
  windowStudio();
  QDStTargetPackageList* installed = QDStTargetPackageList::installTargetPackages();
  return installed ? installed->targetPackage(QStringLiteral("linux-gcc")) : nullptr;
}

// Makes `directory` the studio's scripts directory: links to every entry
// of the host port's directory and to the installation's tagging script.
inline void useHostScripts(const QString& directory) {
  QDStTargetPackage* package = hostPackage();
  if (!package) return;
  const QDir port(package->fullPath());
  for (const QString& entry : port.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
    QFile::link(port.absoluteFilePath(entry), directory + u'/' + entry);
  QFile::link(QDInstall::scriptsDir() + QStringLiteral("/tags.pl"), directory + QStringLiteral("/tags.pl"));
  windowStudio().scripts = directory;
}

// A project "sample" in a temporary directory holding a copy of a sample's
// sources, configured for the host port. The process works in that
// directory meanwhile: items that belong to no project (start components,
// the metric manager) write their environment files in the current
// directory, which test programs running side by side must not share.
struct HostProject {
  QTemporaryDir dir;
  QString previousDirectory = QDir::currentPath();
  std::unique_ptr<QDStProject> project;
  QStringList sources;  // absolute paths of the copied sources

  QTemporaryDir scripts;  // the port's scripts and the installation's tagging script

  explicit HostProject(const QString& sample = QStringLiteral("heating")) {
    windowStudio();
    QDir::setCurrent(dir.path());
    useHostScripts(scripts.path());
    const QString from = QStringLiteral(DV_SAMPLES) + u'/' + sample;
    QDirIterator it(from, {QStringLiteral("*.c"), QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files);
    while (it.hasNext()) {
      const QString file = it.next();
      const QString to = dir.path() + u'/' + QFileInfo(file).fileName();
      QFile::copy(file, to);
      sources.append(to);
    }
    sources.sort();
    project = std::make_unique<QDStProject>(dir.path() + QStringLiteral("/sample.kvp"));
    if (QDStTargetPackage* package = hostPackage()) {
      project->addConfiguration(package->name());
      if (QDStConfiguration* c = project->initialConfiguration(package->name())) {
        c->init(package);
        c->setProperty(QStringLiteral("executionFlag"), 24127);
      }
      project->changeCurrentConfiguration(package->name());
    }
  }
  ~HostProject() { QDir::setCurrent(previousDirectory); }
  QString path(const QString& name) const { return dir.path() + u'/' + name; }
};

// What the project files tests share: a studio over the staged
// installation (its consoles keeping their lines, its scripts directory
// replaceable), the settings definitions and ports of that installation, a
// recording user interface and a temporary directory.
#pragma once

#include "headless_studio.h"

#include "project/qdstconfiguration.h"
#include "project/qdstdata.h"
#include "project/qdstproject.h"
#include "project/qdstprojectpref.h"
#include "project/qdstui.h"
#include "projectfiles/qdsttargetpackage.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral("|")).toStdString() << ']'; }

class TestStudio : public HeadlessStudio {
public:
  TestStudio() : HeadlessStudio(true) {}
  QString scripts;  // the scripts directory when not empty
  QString scriptsDir() override { return scripts.isEmpty() ? HeadlessStudio::scriptsDir() : scripts; }
  QStringList perlCommand() override { return {QStringLiteral("perl")}; }
};

// Records messages and answers questions from a queue.
class RecordingUi : public QDStUserInterface {
public:
  QStringList messages;
  QStringList texts;
  Answer answer = Yes;
  void message(MessageKind, const QString&, const QString& text, bool) override { messages.append(text); }
  Answer question(const QString&, const QString&) override { return answer; }
  QStringList chosen;  // the answer of askOpenFileNames
  QString askText(const QString&, const QString&) override { return texts.isEmpty() ? QString() : texts.takeFirst(); }
  QStringList askOpenFileNames(const QString&, const QString&, const QStringList&) override { return chosen; }
};

class FilesTest : public ::testing::Test {
protected:
  static TestStudio& studio() {
    static TestStudio s;
    return s;
  }
  static void SetUpTestSuite() {
    QDStData::initialize(&studio(), nullptr);
    QDStData::preferences()->setAutoTag(false);
    QDStTargetPackage::initialize(&studio(), nullptr);
    ASSERT_TRUE(QDStConfiguration::initialize(&studio(), nullptr)) << qPrintable(studio().errors.join(u'\n'));
  }
  void SetUp() override {
    QDStUserInterface::install(&ui);
    QDStProject::setModeBatch(false);
    studio().messages.clear();
    studio().errors.clear();
    studio().scripts.clear();
  }
  void TearDown() override { QDStUserInterface::install(nullptr); }

  QString path(const QString& name) const { return dir.path() + u'/' + name; }
  static QString read(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  static void write(const QString& file, const QString& text) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
  }
  // Runs a program; its standard output, and its status in `status`.
  static QString run(const QString& program, const QStringList& args, int* status = nullptr,
                     const QString& directory = QString()) {
    QProcess p;
    if (!directory.isEmpty()) p.setWorkingDirectory(directory);
    p.start(program, args);
    p.waitForFinished(60000);
    if (status) *status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
  }
  // A new project file in the temporary directory with a configuration taking the linux-gcc port.
  std::unique_ptr<QDStProject> newProject(const QString& name = QStringLiteral("demo")) {
    auto project = std::make_unique<QDStProject>(path(name + QStringLiteral(".kvp")));
    project->addConfiguration(QStringLiteral("Host"));
    project->initialConfiguration(QStringLiteral("Host"))->init(linuxGcc());
    project->setCurrentConfiguration(QStringLiteral("Host"));
    return project;
  }
  static QDStTargetPackage* linuxGcc() {
    QDStTargetPackageList* installed = QDStTargetPackageList::installTargetPackages();
    return installed ? installed->targetPackage(QStringLiteral("linux-gcc")) : nullptr;
  }

  QTemporaryDir dir;
  RecordingUi ui;
};

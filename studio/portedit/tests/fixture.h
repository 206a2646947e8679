// The fixture of the port editor's tests: an installation of its own with
// the fake port scripts, a settings file of its own and the recording
// user interface.
#pragma once

#include "itemeditors.h"
#include "mainwindow.h"
#include "porttree.h"
#include "recording_ui.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <memory>

class PortEditTest : public ::testing::Test {
public:
  void SetUp() override {
    root = install.path();
    for (const char* d : {"lib/scripts", "lib/locale", "lib/perl", "targets/xml", "doc", "work", "settings"})
      QDir().mkpath(root + QLatin1Char('/') + QLatin1String(d));
    const QString fakes = qEnvironmentVariable("DV_SOURCE_DIR") + QStringLiteral("/studio/portedit/tests/fakescripts");
    for (const QString& f : QDir(fakes).entryList(QDir::Files))
      QFile::copy(fakes + QLatin1Char('/') + f, root + QStringLiteral("/lib/scripts/") + f);
    writeFile(root + QStringLiteral("/doc/kolv_web.properties"),
              "url = { home = \"http://home.example\"; support = \"http://support.example\"; "
              "kolvane = \"http://product.example\"; targetpackage = \"http://ports.example\"; };\n");
    qputenv("KOLVANEDIR", root.toLocal8Bit());
    qunsetenv("DRAVOHOME");
    qputenv("PORTEDIT_FAKE_LOG", (root + QStringLiteral("/calls.log")).toLocal8Bit());
    for (const char* v : {"PORTEDIT_FAKE_FAIL", "PORTEDIT_FAKE_VERSIONS", "PORTEDIT_FAKE_ENCODE"}) qunsetenv(v);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, root + QStringLiteral("/settings"));
    QDPortEditUi::install(&ui);
  }
  void TearDown() override { QDPortEditUi::install(nullptr); }

  static void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  static QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static QString dataFile(const char* name) {
    return qEnvironmentVariable("DV_SOURCE_DIR") + QStringLiteral("/studio/portedit/tests/data/") +
           QLatin1String(name);
  }
  // A copy of the sample description in the work directory.
  QString sample(const QString& name = QStringLiteral("sample.xdp")) {
    const QString path = root + QStringLiteral("/work/") + name;
    QFile::remove(path);
    QFile::copy(dataFile("sample.xdp"), path);
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return path;
  }
  // The sample with another root start tag.
  QString sampleWithRoot(const QString& name, const QByteArray& rootStart) {
    const QString path = root + QStringLiteral("/work/") + name;
    QByteArray text = readFile(dataFile("sample.xdp"));
    text.replace(R"(<TDP Name="Sample" type="CCPP" Version="Tarvel")", rootStart);
    writeFile(path, text);
    return path;
  }
  // The recorded script runs, one "script<TAB>arguments..." line each.
  QStringList calls() const {
    return QString::fromLocal8Bit(readFile(root + QStringLiteral("/calls.log"))).split(QLatin1Char('\n'),
                                                                                        Qt::SkipEmptyParts);
  }
  QStringList runsOf(const QString& script) const { return calls().filter(QRegularExpression(u'^' + script)); }
  std::unique_ptr<QDMainWindowEditor> window(const QStringList& more = {}) {
    return std::make_unique<QDMainWindowEditor>(QStringList{root + QStringLiteral("/bin/portedit")} + more);
  }
  static QTreeWidgetItem* node(QDMainWindowEditor& w, const QString& caption) {
    QTreeWidget* tree = w.editor()->tree();
    const auto found = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
  }
  // Selects a node and returns its item editor as the expected kind.
  template <typename Viewer>
  static Viewer* select(QDMainWindowEditor& w, const QString& caption) {
    QTreeWidgetItem* item = node(w, caption);
    if (!item) return nullptr;
    w.editor()->tree()->setCurrentItem(item);
    return qobject_cast<Viewer*>(w.editor()->itemEditor());
  }
  static QStringList childCaptions(QTreeWidgetItem* item) {
    QStringList out;
    for (int i = 0; item && i < item->childCount(); ++i) out << item->child(i)->text(0);
    return out;
  }

  QTemporaryDir install;
  QString root;
  RecordingUi ui;
};

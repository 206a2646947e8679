// A studio for the trace viewer's tests: a main window, an output console,
// the staged installation, a progress whose steps run a hook (as the
// studio's progress lets user input through), and live trace channels.
#pragma once

#include "qdtgeneratecsv.h"
#include "qdtracer.h"

#include "project/qdstnullstudio.h"

#include "toolkit/qdoutput.h"

#include <QMainWindow>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>

class FakeStudio : public NullStudio {
public:
  QWidget* mainWindow() override { return main; }
  QTextEdit* outputConsole() override { return &console; }
  QString installDir() override { return QStringLiteral(TRACER_STAGE); }
  void beginProgress(int, const QString&, const QString&, int = 0, bool = false) override { ++progressRuns; }
  void advanceProgress(int) override {
    if (onProgress) onProgress();
  }
  QObject* allocateTraceChannel(int& number) override {
    number = 3;
    return &channel;
  }
  void connectTraceChannel(QObject*, QObject* receiver, const char* member) override { connected = receiver && member; }
  void releaseTraceChannel(int number) override { released = number; }
  void openFile(const QString& text, int kind, int) override { opened << QStringLiteral("%1 %2").arg(kind).arg(text); }
  QMainWindow* main = nullptr;
  QDStOutputWidget console;
  std::function<void()> onProgress;
  int progressRuns = 0;
  QObject channel;
  bool connected = false;
  int released = -1;
  QStringList opened;
};

// The studio of a test suite, once per process: a main window and the viewer initialised with it.
inline FakeStudio* installFakeStudio() {
  static FakeStudio studio;
  static QMainWindow main;
  studio.main = &main;
  QDTracer::initialize(nullptr, &studio);
  return &studio;
}

// A suite of tests on windows of the fake studio; the viewer's toolbar lives in the studio's main
// window, which outlives the application, so it goes with the suite.
class StudioSuite : public testing::Test {
protected:
  static void SetUpTestSuite() {
    installFakeStudio();
    QDTGenerateCSV::interactive = false;
  }
  static void TearDownTestSuite() { qDeleteAll(studio()->main->findChildren<QToolBar*>()); }
  static FakeStudio* studio() { return static_cast<FakeStudio*>(QDTracer::studio()); }
};

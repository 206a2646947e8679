// A studio without windows over the installation that KOLVANEDIR names:
// its directories, its Perl, and consoles that print one message a line
// (messages on standard output, errors on standard error, or into lists).
#pragma once

#include "project/qdstplugin.h"
#include "toolkit/qdinstall.h"
#include "toolkit/qdlogmonitor.h"

#include <QStringList>

#include <cstdio>

class LineSink : public QDILogMonitor {
public:
  // Keeps the lines in `lines` (when given) instead of printing them.
  explicit LineSink(FILE* stream, QStringList* lines = nullptr) : m_stream(stream), m_lines(lines) {}
  void log(const QString& text) override { put(text); }
  void error(const QString& text) override {
    ++m_errors;
    put(text);
  }
  int errorCount() const override { return m_errors; }
  void resetError() override { m_errors = 0; }

private:
  void put(QString text) {
    while (text.endsWith(u'\n')) text.chop(1);
    if (m_lines) {
      m_lines->append(text);
      return;
    }
    std::fprintf(m_stream, "%s\n", text.toLocal8Bit().constData());
  }
  FILE* m_stream;
  QStringList* m_lines;
  int m_errors = 0;
};

class HeadlessStudio : public StudioInterface {
public:
  // When `quiet`, every console keeps its lines (messages, errors) instead of printing them.
  explicit HeadlessStudio(bool quiet = false)
      : m_messages(stdout, quiet ? &messages : nullptr), m_errors(stderr, quiet ? &errors : nullptr) {}
  QStringList messages, errors;

  void queryFeatureInterface(const QString&, const QUuid&, QUnknownInterface** result) override { *result = nullptr; }
  QStringList featureList(const QUuid&) override { return {}; }
  QWidget* mainWindow() override { return nullptr; }
  QDILogMonitor* buildConsole() override { return &m_messages; }
  QDILogMonitor* messageConsole() override { return &m_messages; }
  QDILogMonitor* logMonitor() override { return &m_errors; }
  void clearConsole(int) override {}
  void showConsole(int) override {}
  QString installDir() override { return QDInstall::installDir(); }
  QString scriptsDir() override { return QDInstall::scriptsDir(); }
  QString binaryDir() override { return QDInstall::binaryDir(); }
  QString helpDir() override { return QDInstall::helpDir(); }
  QString targetDir() override { return QDInstall::targetDir(); }
  QString pluginsDir() override { return QDInstall::pluginsDir(); }
  QStringList perlCommand() override { return QDInstall::perlCommand(); }
  QString userName() override { return qEnvironmentVariable("USER"); }
  int port() override { return -1; }
  QString caption() override { return QStringLiteral("Kolvane"); }
  QString pixmapPath(const QString&) override { return {}; }
  void openFile(const QString&, int, int) override {}
  void addPreferencePage(PreferencePageInterface*) override {}
  QWidget* workspace() override { return nullptr; }
  void addWindow(QWidget*) override {}
  void enableViewerMenu(bool) override {}
  void saveAllFiles() override {}

private:
  LineSink m_messages;
  LineSink m_errors;
};

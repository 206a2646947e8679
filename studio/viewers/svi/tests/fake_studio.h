// A studio for the profiling viewers' tests: a main window, the Messages
// console, the staged installation, a progress display that can be
// cancelled after some steps, and a record of the menus, links and
// settings producers it was given; and the checks of printed and exported
// reports both viewers' tests make.
#pragma once

#include "project/qdstplugin.h"
#include "repdoc/ditem.h"
#include "repdoc/drepdocview.h"
#include "toolkit/qdlogmonitor.h"
#include "toolkit/qdoutput.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QStringList>

class FakeStudio : public StudioInterface {
public:
  void queryFeatureInterface(const QString&, const QUuid&, QUnknownInterface** result) override { *result = nullptr; }
  QStringList featureList(const QUuid&) override { return {}; }
  QWidget* mainWindow() override { return main; }
  QDILogMonitor* buildConsole() override { return nullptr; }
  QDILogMonitor* messageConsole() override { return &console; }
  void clearConsole(int) override {}
  void showConsole(int) override {}
  QString installDir() override { return install.isNull() ? QString::fromLocal8Bit(qgetenv("DV_STAGE")) : install; }
  QString scriptsDir() override { return {}; }
  QString binaryDir() override { return {}; }
  QString helpDir() override { return {}; }
  QString targetDir() override { return {}; }
  QStringList perlCommand() override { return {}; }
  QString userName() override { return {}; }
  int port() override { return -1; }
  QString caption() override { return QStringLiteral("Kolvane"); }
  QString pixmapPath(const QString&) override { return {}; }
  void openFile(const QString&, int, int) override {}
  void addPreferencePage(PreferencePageInterface*) override {}
  QWidget* workspace() override { return nullptr; }
  void addWindow(QWidget*) override {}
  void enableViewerMenu(bool) override {}
  void saveAllFiles() override {}

  QDStOutputWidget* messagesOutputWidget() override { return &console; }
  void showOutputPage(QWidget*) override { ++shown; }
  void addResourceProducer(QDResProducer* p) override { producers.append(p); }
  void openLink(const QString& target, int kind, bool) override { links.append(QString::number(kind) + u' ' + target); }
  int insertPluginMenu(const QString& text, QMenu* menu) override {
    menus.append(text);
    lastMenu = menu;
    return 16;
  }
  void removePluginMenu(int) override { ++removed; }
  RavelinInterface* ravelinInterface() override { return tracker; }
  void setFilterActive(bool on) override { filterActive = on; }
  void beginProgress(int total, const QString& label, const QString&, int, bool) override {
    progressTotal = total;
    progressLabels.append(label);
    steps = 0;
  }
  void advanceProgress(int) override { ++steps; }
  void endProgress() override { ++progressEnded; }
  bool progressCancelled() override { return cancelAfter >= 0 && steps >= cancelAfter; }

  QMainWindow* main = nullptr;
  QString install;
  QDStOutputWidget console;
  QStringList links, menus, progressLabels;
  QPointer<QMenu> lastMenu;
  QList<QDResProducer*> producers;
  RavelinInterface* tracker = nullptr;
  bool filterActive = false;
  int shown = 0, removed = 0, progressTotal = 0, steps = 0, progressEnded = 0, cancelAfter = -1;
};

// ---------------------------------------------------------------- checks of what a viewer writes

// The text pdftotext reads back from what the view prints into a PDF file.
inline QString printedText(DRepdocView* view, const QString& pdfFile) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdfFile);
  EXPECT_GE(view->printTo(&printer), 1);
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {pdfFile, QStringLiteral("-")});
  EXPECT_TRUE(p.waitForFinished(20000)) << "pdftotext (poppler-utils) is needed";
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Exports into a directory whose name has capitals; every page is well
// formed for tidy, holds none of the raw texts, and links keep the directory's spelling.
class LogCollector : public QDILogMonitor {
public:
  void log(const QString& text) override { lines.append(text); }
  void error(const QString& text) override { lines.append(QStringLiteral("error: ") + text); }
  int errorCount() const override { return int(lines.filter(QStringLiteral("error: ")).size()); }
  void resetError() override {}
  QStringList lines;
};

template <class Window>
void expectCleanHtml(Window* window, const QStringList& rawTexts) {
  QTemporaryDir html;
  const QString dir = html.path() + QStringLiteral("/Out");
  QDir().mkpath(dir);
  LogCollector log;
  window->exportHTML(dir, QString(), nullptr, &log);
  EXPECT_EQ(log.errorCount(), 0) << log.lines.join(u'\n').toStdString();
  QStringList pages;
  for (QDirIterator it(dir, {QStringLiteral("*.htm*")}, QDir::Files); it.hasNext();) pages.append(it.next());
  ASSERT_FALSE(pages.isEmpty()) << log.lines.join(u'\n').toStdString();
  for (const QString& page : pages) {
    QFile in(page);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QString body = QString::fromUtf8(in.readAll());
    for (const QString& raw : rawTexts) EXPECT_FALSE(body.contains(raw)) << page.toStdString();
    EXPECT_FALSE(body.contains(dir.toUpper())) << page.toStdString();
    QProcess tidy;
    tidy.start(QStringLiteral("tidy"), {QStringLiteral("-q"), QStringLiteral("-e"), page});
    ASSERT_TRUE(tidy.waitForFinished(20000));
    EXPECT_LT(tidy.exitCode(), 2) << tidy.readAllStandardError().toStdString();
  }
}

// ---------------------------------------------------------------- what a report document holds

inline void walkItems(DItem* item, const std::function<void(DItem*)>& visit) {
  for (; item; item = item->next()) {
    visit(item);
    if (DItemContainer* c = item->toItemContainer()) walkItems(c->child(), visit);
  }
}

// The texts of a document: texts, text cells, chart titles and curve names.
inline QStringList texts(DDocument* doc) {
  QStringList out;
  walkItems(doc, [&](DItem* i) {
    if (auto* t = dynamic_cast<DText*>(i)) out.append(t->text());
    if (auto* c = dynamic_cast<DCellText*>(i)) out.append(c->text());
    if (auto* g = dynamic_cast<DGraphic*>(i)) out.append(g->title());
    if (auto* c = dynamic_cast<DCurve*>(i)) out.append(c->name());
  });
  return out;
}

inline QStringList links(DDocument* doc) {
  QStringList out;
  walkItems(doc, [&](DItem* i) {
    if (auto* l = dynamic_cast<DLink*>(i)) out.append(l->target());
  });
  return out;
}

inline QStringList images(DDocument* doc) {
  QStringList out;
  walkItems(doc, [&](DItem* i) {
    if (auto* m = dynamic_cast<DImage*>(i)) out.append(m->name());
  });
  return out;
}

// Copies of fixtures, and other files, in a scratch directory.
struct Files {
  explicit Files(const QString& data) : data(data) {}
  QString data;
  QTemporaryDir dir;
  QString copy(const QString& name) {
    const QString to = dir.filePath(name);
    QFile::copy(data + u'/' + name, to);
    QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return to;
  }
  QString path(const QString& name) const { return dir.filePath(name); }
};

// Screenshots of the editor's windows: a coloured C source with a bracket
// mark in a studio-like main window, the editor's preference pages, and
// the find dialog. Saves OUT-DIR/<window>.png.
// Usage: shot_<window> OUT-DIR
#include "qdsteditor.h"
#include "qdsteditormanager.h"
#include "qdsteditorpref.h"
#include "qdsteditorview.h"
#include "qdstfinddialog.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  const QString window = QStringLiteral(SHOT_WINDOW);
  QDstEditorManager* manager = QDstEditorManager::instance();
  QDstEditorManager::setInteractive(false);
  manager->setSyntaxDir(QStringLiteral(EDITOR_SYNTAX_DIR));
  QMainWindow main;
  main.menuBar()->addMenu(QStringLiteral("&File"));
  main.menuBar()->addMenu(QStringLiteral("&Help"));
  main.statusBar()->showMessage(QStringLiteral("Ready"));
  manager->setStudioMainWindow(&main);
  manager->initialize(nullptr);
  QWidget* shot = &main;
  if (window == QLatin1String("editor_prefs")) {
    auto* tabs = new QTabWidget;
    PreferenceItem* general = manager->preferences()->preferenceSettings();
    tabs->addTab(general->createWidget(tabs), general->title());
    general->updateContents();
    PreferenceItem* colours = general->childItem();
    tabs->addTab(colours->createWidget(tabs), colours->title());
    colours->updateContents();
    tabs->resize(560, 460);
    shot = tabs;
  } else {
    manager->preferences()->setAutodetectChar(true);
    auto* workspace = new QMdiArea(&main);
    main.setCentralWidget(workspace);
    QDstEditor* editor = openEditor(QString(), QStringLiteral(EDITOR_TEST_DATA "/sample.c"), QString(), nullptr, {});
    workspace->addSubWindow(editor)->showMaximized();
    main.resize(820, 520);
    editor->activated();
    editor->view()->rehighlight();
    editor->view()->showMismatches();
    editor->gotoLine(QString(), QStringLiteral(EDITOR_TEST_DATA "/sample.c"), 9, 0);
    if (window == QLatin1String("editor_find")) {
      FindDialog::showFind(QStringLiteral("average"), &main);
      shot = FindDialog::current();
    }
  }
  shot->show();
  QTimer::singleShot(300, [&] {
    shot->grab().save(QDir(out).filePath(window + QStringLiteral(".png")));
    app.quit();
  });
  return app.exec();
}

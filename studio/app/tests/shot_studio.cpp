// Screenshot programs of the studio's windows: the program's name says
// which window (shot_studio_main_window, _start_page, _preferences, _about,
// _splash, _tool_box, _tool_custom); the picture goes to OUT-DIR/<window>.png.
//
//   shot_studio_<window> OUT-DIR
#include "qdstabout.h"
#include "qdstmainwindow.h"
#include "qdststartpage.h"
#include "qdstudio.h"
#include "qdstudiopref.h"
#include "qdsttools.h"
#include "toolkit/qdoutput.h"

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <cstdio>

namespace {

bool save(QWidget* w, const QString& dir, const QString& name) {
  w->show();
  QTest::qWait(300);
  const QString file = QDir(dir).filePath(name + QStringLiteral(".png"));
  if (!w->grab().save(file)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
    return false;
  }
  return true;
}

void sampleTools() {
  QDStToolBoxDialog* box = QDStToolBoxDialog::instance();
  const QDStToolActions edit{{QStringLiteral("Edit"), QStringLiteral("gvim $$CLIPBOARD")}};
  const QDStToolActions scm{{QStringLiteral("Add to Source Control"), QStringLiteral("git add @@PROMPT('File')")},
                            {QStringLiteral("Check Out"), QStringLiteral("git checkout")},
                            {QStringLiteral("Check In"), QStringLiteral("git commit")}};
  box->appendTool(new QDStTool(QStringLiteral("Vim"), QStringLiteral("Edits the sources in Vim"), QString(), false,
                               false, false, true, true, false, QStringLiteral("*.c;*.h"), &edit));
  box->appendTool(new QDStTool(QStringLiteral("Git"), QStringLiteral("The project's source control"), QString(), true,
                               true, true, true, false, false, QString(), &scm));
  box->setCurrent(box->tools().last());
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir home;
  qputenv("HOME", home.path().toLocal8Bit());
  QDStudio studio(argc, argv);
  studio.setSettingsFileName(home.filePath(QStringLiteral("ravizarized2.ini")));
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  const QString which = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().remove(QStringLiteral("shot_studio_"));
  QDStudioPref::initStudioPreferences(nullptr);
  QDStMainWindow* window = studio.createMainWindow();
  QDStToolBoxDialog::initialize(nullptr);
  sampleTools();
  window->resize(1100, 750);

  if (which == QLatin1String("main_window") || which == QLatin1String("start_page")) {
    window->createBrowser();
    if (which == QLatin1String("main_window")) {
      // A document tab with a sample source, the project explorer, and the output console.
      QFile source(home.filePath(QStringLiteral("heating.c")));
      if (source.open(QIODevice::WriteOnly)) {
        source.write("/* Heating controller: one zone */\n#include \"heating.h\"\n\n"
                     "int heating_decide(const struct zone* zone, int average)\n{\n"
                     "  if (average < zone->setpoint - HEAT_BAND)\n    return MODE_HEAT;\n"
                     "  return MODE_IDLE;\n}\n");
        source.close();
      }
      studio.open(source.fileName(), 6, 3);
      auto* explorer = new QTreeWidget;
      explorer->setHeaderLabel(QStringLiteral("Tests"));
      auto* project = new QTreeWidgetItem(explorer, {QStringLiteral("demo")});
      auto* node = new QTreeWidgetItem(project, {QStringLiteral("heating")});
      new QTreeWidgetItem(node, {QStringLiteral("heating.ptu")});
      new QTreeWidgetItem(node, {QStringLiteral("heating.c")});
      explorer->expandAll();
      window->setProjectView(explorer);
      window->outputDock()->show();
      window->buildConsole()->append(QStringLiteral("UnitTesting.pl: heating: 17 test(s) correct, 0 incorrect"));
      window->buildConsole()->append(QStringLiteral("heating.c:6: the node heating is up to date"));
      window->messagesConsole()->append(QStringLiteral("Project demo.kvp opened"));
      window->messageViewer()->showTab(window->buildConsole());
    }
    return save(window, out, which) ? 0 : 1;
  }
  if (which == QLatin1String("preferences")) {
    QDStPreferencesDialog dialog(window);
    dialog.selectTag(QStringLiteral("MISC"));
    return save(&dialog, out, which) ? 0 : 1;
  }
  if (which == QLatin1String("about")) {
    QDStAboutDialog dialog(window);
    dialog.more();
    return save(&dialog, out, which) ? 0 : 1;
  }
  if (which == QLatin1String("splash")) {
    QDStSplashWindow splash;
    return save(&splash, out, which) ? 0 : 1;
  }
  if (which == QLatin1String("tool_box")) {
    QDStToolBoxDialog* box = QDStToolBoxDialog::instance();
    return save(box, out, which) ? 0 : 1;
  }
  if (which == QLatin1String("tool_custom")) {
    QDStToolBoxDialog* box = QDStToolBoxDialog::instance();
    QDStToolCustomDialog dialog(box);
    dialog.setTool(box->tools().last());
    return save(&dialog, out, which) ? 0 : 1;
  }
  std::fprintf(stderr, "unknown window %s\n", qPrintable(which));
  return 2;
}

// Screenshots of the start page listing the activities and of the HTML
// export dialog, in the studio over the staged installation.
//
//   shot_kolvane_plugins OUT-DIR        (KOLVANEDIR: the staged install tree)
#include "exporthtmldialog.h"
#include "qdstmainwindow.h"
#include "qdstplugincenter.h"
#include "qdststartpage.h"
#include "qdstudio.h"
#include "qdstudiopref.h"
#include "qdsttools.h"
#include "toolkit/qdinstall.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

bool save(QWidget* window, const QString& out, const char* name) {
  const QString file = QDir(out).filePath(QLatin1String(name));
  if (window->grab().save(file)) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  QTemporaryDir home;
  qputenv("HOME", home.path().toLocal8Bit());
  int count = 1;
  QDStudio studio(count, argv);
  studio.setSettingsFileName(home.filePath(QStringLiteral("ravizarized2.ini")));
  studio.setLibraryPaths({QDInstall::pluginsDir()});
  QDStudioPref::initStudioPreferences(nullptr);
  QDStToolBoxDialog::initialize(nullptr);
  QDStMainWindow* window = studio.createMainWindow();
  window->resize(1100, 760);
  window->show();
  window->createBrowser();
  auto* page = qobject_cast<QDStStartPage*>(window->startPage());
  if (!page) {
    std::fprintf(stderr, "shot_kolvane_plugins: no start page\n");
    return 1;
  }
  page->browser()->setSource(QUrl(QStringLiteral("page://activities")));
  QTest::qWait(500);
  bool ok = save(window, out, "start_page_activities.png");

  // The dialog for a node with test, coverage and trace results.
  const QStringList viewers = QDStPluginCenter::instance()->featureList(QDStInterfaceId::viewer);
  ExportHTMLDialog dialog(true, true, viewers, window, "export dialog");
  dialog.setWindowTitle(QStringLiteral("HTML Export Configuration"));
  dialog.setActiveReport({QStringLiteral("Reporter"), QStringLiteral("Duv"), QStringLiteral("Tvi")});
  dialog.setSelectedReport({QStringLiteral("Reporter"), QStringLiteral("Duv")});
  dialog.setDirectory(QStringLiteral("/home/user/heating-project/html"));
  dialog.resize(460, dialog.sizeHint().height());
  dialog.show();
  QTest::qWait(300);
  ok = save(&dialog, out, "export_dialog.png") && ok;
  return ok ? 0 : 1;
}

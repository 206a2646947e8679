// Screenshot of the port editor with a description open and the settings
// table of a language shown; saved as OUT-DIR/portedit.png.
#include "mainwindow.h"
#include "porttree.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
  // An installation of its own, with the fake version script of the tests.
  QTemporaryDir install;
  const QString root = install.path();
  for (const char* d : {"lib/scripts", "lib/locale", "targets/xml", "doc"}) QDir().mkpath(root + '/' + d);
  const QString tests = QStringLiteral(PORTEDIT_TESTS_DIR);
  for (const char* f : {"tdpver.pl", "fakelog.pl"})
    QFile::copy(tests + "/fakescripts/" + f, root + "/lib/scripts/" + f);
  QFile::copy(tests + "/data/sample.xdp", root + "/sample.xdp");
  QFile::copy(tests + "/data/Reference.html", root + "/targets/xml/Reference.html");
  QFile::copy(tests + "/data/kolv_web.properties", root + "/doc/kolv_web.properties");
  qputenv("KOLVANEDIR", root.toLocal8Bit());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, root);
  QDMainWindowEditor window({root + "/bin/portedit", root + "/sample.xdp"});
  window.resize(900, 600);
  QDPortEditTree* tree = window.editor()->tree();
  const auto found = tree->findItems(QStringLiteral("C settings"), Qt::MatchExactly | Qt::MatchRecursive);
  if (!found.isEmpty()) tree->setCurrentItem(found.first());
  window.show();
  QTimer::singleShot(400, [&] {
    window.grab().save(out + QStringLiteral("/portedit.png"));
    app.quit();
  });
  return app.exec();
}

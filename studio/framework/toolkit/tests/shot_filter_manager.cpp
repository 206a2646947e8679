// Screenshot of the filter manager dialog with three filters of a sample
// kind, two of them enabled, and of the filter editor showing one of them.
// Usage: shot_filter_manager OUT-DIR
#include "sample_filters.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QTreeWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) return 64;
  const QDir out(QString::fromLocal8Bit(argv[1]));
  TextFiltersMgr manager;
  const char* const names[] = {"Errors only", "Heating module", "Without timers"};
  for (int i = 0; i < 3; ++i) {
    auto* f = new TextFilter(QString::fromLatin1(names[i]));
    f->setEnabled(i != 1);
    f->groups()[0]->expressions() << new TextExpr(TextExpr::Contains, QStringLiteral("error"))
                                  << new TextExpr(TextExpr::StartsWith, QStringLiteral("heating_"), true);
    manager.list() << f;
  }
  TextFiltersMgrEditor dialog(&manager);
  dialog.resize(420, 300);
  dialog.listView()->topLevelItem(1)->setSelected(true);
  dialog.show();
  TextFilterEditor editor;
  editor.setWindowTitle(QStringLiteral("Filter Editor"));
  editor.fromFilter(manager.list()[0]);
  editor.resize(520, 360);
  editor.show();
  QTimer::singleShot(300, [&] {
    const bool ok = dialog.grab().save(out.filePath(QStringLiteral("filter_manager.png"))) &&
                    editor.grab().save(out.filePath(QStringLiteral("filter_editor.png")));
    app.exit(ok ? 0 : 1);
  });
  return app.exec();
}

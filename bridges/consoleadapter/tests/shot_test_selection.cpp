// Screenshot of the console adapter's selection dialog with the sample
// project loaded and its test node chosen: OUT-DIR/test_selection.png.
#include "consoleadapter.h"

#include <QApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QTreeWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  KolvaneSelectDialog dialog;
  dialog.projectEdit()->setText(QStringLiteral(DV_SOURCE_DIR "/samples/heating-project/project.kvp"));
  if (!dialog.openProject()) return 1;
  QTreeWidgetItem* root = dialog.tree()->topLevelItem(0);
  if (root && root->childCount()) dialog.tree()->setCurrentItem(root->child(0));
  dialog.show();
  app.processEvents();
  return dialog.grab().save(out + QStringLiteral("/test_selection.png")) ? 0 : 1;
}

// portedit-bench N DIR: writes a generated description of N items (text
// files of the build and settings keys), then loads it into the editor,
// edits it through the item editors and saves it, as the editor does.
// Prints "items load edit save" with the seconds of each phase.
#include "itemeditors.h"
#include "mainwindow.h"
#include "porttree.h"
#include "xdpfile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

static QByteArray generate(int items) {
  QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TDP Name=\"Bench\" type=\"CCPP\" Version=\"Tarvel\">\n"
                    "<IS Label=\"Settings\"><COMMENT/><IS_C Label=\"C settings\"><KEYS><COMMENT/>\n";
  const int keys = items / 2;
  for (int i = 0; i < keys; ++i)
    text += "<INIFIELD Doc=\"ISOTHERS\"><COMMENT/><KEY>KEY" + QByteArray::number(i) + "</KEY><VALUE>v" +
            QByteArray::number(i) + "</VALUE></INIFIELD>\n";
  text += "</KEYS></IS_C></IS>\n<BUILD Label=\"Build\"><COMMENT/>\n";
  for (int i = keys; i < items; ++i)
    text += "<NEWCMDFILE Name=\"f" + QByteArray::number(i) + ".txt\"><COMMENT>c</COMMENT><VALUE>line " +
            QByteArray::number(i) + "</VALUE></NEWCMDFILE>\n";
  text += "</BUILD>\n</TDP>\n";
  return text;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: portedit-bench ITEMS DIR\n");
    return 2;
  }
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int items = QByteArray(argv[1]).toInt();
  const QString dir = QString::fromLocal8Bit(argv[2]);
  const QString path = dir + QStringLiteral("/bench.xdp");
  {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return 1;
    f.write(generate(items));
  }
  QElapsedTimer timer;
  timer.start();
  QDPortEdit edit(dir);
  QString error;
  if (!xdp::readDescription(path, edit.domDoc(), &error) || !edit.buildTree(edit.domDoc().documentElement())) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  const double load = timer.nsecsElapsed() / 1e9;
  timer.restart();
  // A hundred edits of text files spread over the build, and one of the
  // settings table with all its rows.
  QDPortEditTree* tree = edit.tree();
  QTreeWidgetItem* build = tree->topLevelItem(0)->child(1);
  for (int k = 0; k < 100; ++k) {
    tree->setCurrentItem(build->child(int(qint64(k) * build->childCount() / 100)));
    if (auto* text = qobject_cast<QDFreeText*>(edit.itemEditor())) text->body()->setPlainText(QStringLiteral("edited"));
  }
  tree->setCurrentItem(tree->topLevelItem(0)->child(0)->child(0));
  if (auto* table = qobject_cast<QDIsViewer*>(edit.itemEditor()))
    table->renameCell(table->table()->topLevelItem(0), 1, QStringLiteral("changed"));
  tree->setCurrentItem(build->child(0));
  tree->deleteSelectedNode();
  const double editing = timer.nsecsElapsed() / 1e9;
  timer.restart();
  if (!xdp::writeDescription(edit.domDoc().documentElement(), path, &error)) return 1;
  const double save = timer.nsecsElapsed() / 1e9;
  std::printf("%d %.4f %.4f %.4f\n", items, load, editing, save);
  return 0;
}

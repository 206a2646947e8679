// Opens report files in a report window as the studio's batch mode does and
// prints what it shows: the summary lines, then the tree of the failed-only
// view (one line a node: depth, verdict, name). Usage: reporter-check FILE...
#include "qdreporter.h"
#include "project/qdstnullstudio.h"

#include <QApplication>

#include <cstdio>

namespace {
class BatchStudio : public NullStudio {
public:
  // The styles file of the installation the tools run from.
  QString installDir() override { return QString::fromLocal8Bit(qgetenv("KOLVANEDIR")); }
};

void printTree(QTreeWidgetItem* item, int depth) {
  auto* it = static_cast<QDRListViewItem*>(item);
  std::printf("%*s%s %s\n", depth * 2, "", it->node ? qPrintable(it->node->state.isEmpty() ? QStringLiteral("-") : it->node->state) : "file",
              qPrintable(item->text(0)));
  for (int i = 0; i < item->childCount(); ++i) printTree(item->child(i), depth + 1);
}
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  BatchStudio studio;
  QDReporterShared& shared = QDReporterShared::instance();
  shared.interactive = false;
  shared.setUp(&studio, nullptr, "REPORTER", QStringLiteral("Test Report Toolbar"));
  QStringList files;
  for (int i = 1; i < argc; ++i) files.append(QString::fromLocal8Bit(argv[i]));
  QDReporter window(QStringLiteral("Test Report"), QPixmap());
  window.setFiles(&files, nullptr, 5);
  window.failedtests();
  QDRListView* tree = window.treePane();
  for (int i = 0; i < tree->topLevelItemCount(); ++i) printTree(tree->topLevelItem(i), 0);
  return window.reports().size() == files.size() ? 0 : 1;
}

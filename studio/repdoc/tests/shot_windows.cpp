// Screenshots of the report library's windows with a sample report. One
// program is built per window (shot_repdoc_view, shot_style_view,
// shot_export_html, shot_popup); each saves OUT-DIR/<window>.png.
// Usage: shot_<window> OUT-DIR
#include "repdoc/dexporthtml.h"
#include "repdoc/drepdocview.h"
#include "repdoc/drmlreader.h"
#include "repdoc/dstyleview.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fputs("usage: shot_" SHOT_WINDOW " OUT-DIR\n", stderr);
    return 2;
  }
  DRepdocView::setInteractive(false);
  DRmlReader reader;
  if (!reader.parseFile(QStringLiteral(REPDOC_TEST_DATA "/sample.xrd"))) return 1;
  DDocument* documents = reader.documents();
  const QString window = QStringLiteral(SHOT_WINDOW);
  QWidget* shown = nullptr;
  DRepdocView view;
  DStyleView styles;
  DExportHtmlDialog dialog(documents, QStringLiteral("dhtml.cfg"));
  if (window == QLatin1String("repdoc_view") || window == QLatin1String("popup")) {
    view.setWindowTitle(QStringLiteral("Report"));
    view.insertSearchPath(QStringLiteral(REPDOC_TEST_DATA));
    view.resize(640, 560);
    view.setDocument(documents);
    view.show();
    shown = &view;
    view.setSelection(30, 60);
  } else if (window == QLatin1String("style_view")) {
    DStyleList list = DStyle::styles();
    styles.initVal(list);
    styles.styleList()->setCurrentRow(1);
    styles.resize(560, 420);
    styles.show();
    shown = &styles;
  } else {
    dialog.setDirectory(QStringLiteral("/tmp/report-html"));
    dialog.show();
    shown = &dialog;
  }
  QWidget* popupWindow = nullptr;
  if (window == QLatin1String("popup")) {
    DPopupLink link(QStringLiteral("details:main"));
    if (DPopup* popup = view.searchPopup(&link)) popupWindow = view.detachedDetail(popup, QPoint(40, 40));
  }
  QWidget* target = popupWindow ? popupWindow : shown;
  QTimer::singleShot(300, [&]() {
    const QString file = QDir(QString::fromLocal8Bit(argv[1])).filePath(window + QStringLiteral(".png"));
    target->grab().save(file);
    app.quit();
  });
  const int status = app.exec();
  DDocument::deleteDocuments(documents);
  return status;
}

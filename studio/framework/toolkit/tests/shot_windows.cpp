// Screenshots of the toolkit's smaller windows with sample data. One
// program is built per window (shot_style_editor, shot_output_console ...);
// each shows its window and saves OUT-DIR/<window>.png.
// Usage: shot_<window> OUT-DIR
#include "toolkit/qdlistview.h"
#include "toolkit/qdmessagebox.h"
#include "toolkit/qdoutput.h"
#include "toolkit/qdpathbox.h"
#include "toolkit/qdpixmap.h"
#include "toolkit/qdscrollpane.h"
#include "toolkit/qdsmallwidgets.h"
#include "toolkit/qdstyle.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

std::unique_ptr<QWidget> makeWindow(const QString& window) {
  if (window == QLatin1String("style_editor")) {
    static QDStyle keyword, comment, string;
    keyword.setLabel(QStringLiteral("Keyword"));
    keyword.setForeground(QColor(0, 0, 160));
    QFont bold;
    bold.setPixelSize(14);
    bold.setBold(true);
    keyword.setFont(bold);
    comment.setLabel(QStringLiteral("Comment"));
    comment.setForeground(QColor(0, 128, 0));
    string.setLabel(QStringLiteral("String"));
    string.setForeground(QColor(160, 0, 0));
    string.setBackground(QColor(255, 250, 220));
    auto editor = std::make_unique<QDStyleEditor>();
    editor->setStyles({&keyword, &comment, &string});
    editor->styleList()->setCurrentRow(1);
    editor->resize(560, 420);
    return editor;
  }
  if (window == QLatin1String("output_console")) {
    auto console = std::make_unique<QDStOutputWidget>();
    for (const char* line : {"Kolvane-I-BUILD, building heating", "gcc -c heating.c -o heating.o",
                             "heating.c:42:7: warning: unused variable 'band'", "dravopostpro heating.rod",
                             "Tests:            17 passed, 0 failed"})
      console->append(QString::fromLatin1(line));
    console->resize(560, 160);
    return console;
  }
  if (window == QLatin1String("find_dialog")) {
    auto dialog = std::make_unique<QDViewerFindDialog>();
    dialog->findBox()->addItems({QStringLiteral("heating"), QStringLiteral("setpoint")});
    dialog->findBox()->setEditText(QStringLiteral("heating"));
    return dialog;
  }
  if (window == QLatin1String("string_selection")) {
    auto dialog = std::make_unique<QDStringSelection>();
    for (const char* name : {"Coverage", "Tracer", "Reporter", "Memory profiling"})
      dialog->addElement(QString::fromLatin1(name), GETPIX(QStringLiteral("reportonly_xpm")));
    return dialog;
  }
  if (window == QLatin1String("stack_bar")) {
    auto bar = std::make_unique<QStackBar>();
    for (const char* label : {"Project", "Files", "Outputs"}) {
      auto* page = new QLabel(QStringLiteral("Contents of ") + QString::fromLatin1(label));
      page->setAlignment(Qt::AlignCenter);
      bar->addPage(new QStackBarBtn(QString::fromLatin1(label), page));
    }
    bar->resize(200, 260);
    bar->setCurPage(1);
    return bar;
  }
  if (window == QLatin1String("multi_file_selector")) {
    auto dialog = std::make_unique<QDMultiFileSelector>(QStringLiteral("Sources"), QDir::currentPath(),
                                                        QStringList{QStringLiteral("C files (*.c)")}, nullptr, nullptr,
                                                        QDPathBox::Check);
    dialog->box()->setList({QStringLiteral("/src/heating.c"), QStringLiteral("/src/zones.c"), QStringLiteral("/src/io.c")});
    dialog->box()->setOn({QStringLiteral("/src/zones.c")}, true);
    return dialog;
  }
  if (window == QLatin1String("list_box")) {
    auto box = std::make_unique<QDListBox>(QStringLiteral("Include directories"), 1, QDListBox::AllButtons);
    box->setList({QStringLiteral("include"), QStringLiteral("../common"), QStringLiteral("/usr/local/include")});
    box->setChecked({QStringLiteral("include")});
    box->resize(420, 260);
    return box;
  }
  if (window == QLatin1String("wait_dialog")) {
    auto dialog = std::make_unique<QDWaitDialog>(QStringLiteral("Exporting the report..."), QStringLiteral("Export"),
                                                 true, true);
    dialog->appendMessage(QStringLiteral("heating.xrd: 12 sections"));
    return dialog;
  }
  if (window == QLatin1String("folder_dialog")) {
    auto dialog = std::make_unique<QDStFolderDialog>();
    dialog->nameline()->setText(QStringLiteral("Sources"));
    dialog->filtersline()->setText(QStringLiteral("*.c;*.h"));
    return dialog;
  }
  if (window == QLatin1String("scroll_pane_view")) {
    auto view = std::make_unique<QDScrollPaneView>();
    auto* contents = new QLabel;
    contents->setPixmap(GETPIX(QStringLiteral("project_xpm")).scaled(900, 700));
    view->setWidget(contents);
    view->resize(360, 260);
    return view;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) return 64;
  QString window = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
  window.remove(0, int(qstrlen("shot_")));
  std::unique_ptr<QWidget> widget = makeWindow(window);
  if (!widget) return 2;
  widget->show();
  QTimer::singleShot(300, [&] {
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).filePath(window + QStringLiteral(".png"));
    app.exit(widget->grab().save(out) ? 0 : 1);
  });
  return app.exec();
}

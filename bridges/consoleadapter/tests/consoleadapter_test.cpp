// The console adapter: project trees read from a table of project files
// (sub-projects, unloaded ones, groups, applications, an old workspace
// project, a cycle), the selection dialog driven through TTSelect, and the
// other test-tool functions.
#include "consoleadapter.h"
#include "kolvaneconsoleadapter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

void writeFile(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}

// A node element of the project format: its tag, its name, and inner elements.
QByteArray node(const char* tag, const QByteArray& name, const QByteArray& inner = QByteArray()) {
  return "<" + QByteArray(tag) + "><node><data><name>" + name + "</name><quid>1</quid></data></node>" + inner + "</" +
         tag + ">\n";
}

QByteArray project(const QByteArray& name, const QByteArray& children) {
  return "<?xml version=\"1.0\"?>\n<!DOCTYPE project SYSTEM \"project.dtd\" >\n<project><group>"
         "<node><data><name>" + name + "</name></data></node><group_child>\n" + children +
         "</group_child></group></project>\n";
}

QByteArray subProject(const QByteArray& name, const QByteArray& file, bool unload = false) {
  return "<sub_project><node><data><name>" + name + "</name></data></node><project_file>" + file +
         "</project_file><unload>" + (unload ? "true" : "false") + "</unload></sub_project>\n";
}

class ConsoleAdapter : public ::testing::Test {
protected:
  void SetUp() override {
    const QString d = dir.path();
    writeFile(d + "/main.kvp",
              project("Main",
                      node("group", "Group One",
                           "<group_child>" + node("unit_testing", "My Node") + node("application", "App") +
                               node("java_testing", "J#comma#2") + "</group_child>") +
                          subProject("Sub", "sub/sub.kvp") + subProject("Gone", "gone.kvp", true) +
                          node("system_testing", "Sys &lt;1&gt;") + node("unknown_kind", "Skipped") +
                          node("object_testing", "") + node("unit_testing", "After the empty name")));
    writeFile(d + "/sub/sub.kvp", project("SubProject", node("object_testing", "Obj")));
    writeFile(d + "/gone.kvp", project("Gone", node("unit_testing", "Never")));
    writeFile(d + "/a.kvp", project("A", subProject("B", "b.kvp") + node("unit_testing", "UA")));
    writeFile(d + "/b.kvp", project("B", subProject("A", "a.kvp") + node("unit_testing", "UB")));
    writeFile(d + "/noname.kvp", project("", node("unit_testing", "U")));
    writeFile(d + "/broken.kvp", "<!DOCTYPE project>\n<project><group>\n");
    writeFile(d + "/plain.txt", "nothing of a project\n");
    writeFile(d + "/old/old.kvp", "PROJECT = {\n  name = \"Old\";\n};\n");
    writeFile(d + "/old/ws1/ws1.kvw",
              "WORKSPACE = {\n  project = \"../old.kvp\";\n  name = \"Work\";\n"
              "  node = { type = \"QDStNodeGroup\"; name = \"G\";\n"
              "    node = { type = \"QDStNodeUnitTesting\"; name = \"U\"; };\n"
              "    node = { type = \"QDStNodeSystemTesting\"; name = \"S\"; }; };\n"
              "  node = { type = \"QDStNodeObjectTesting\"; name = \"O\"; };\n"
              "  node = { type = \"QDStNodeOther\"; name = \"X\"; };\n"
              "  node = { name = \"NoType\"; };\n"
              "  node = { type = \"QDStNodeUnitTesting\"; name = \"Late\"; };\n};\n");
    writeFile(d + "/old/ws2/ws2.kvw", "WORKSPACE = {\n  project = \"other.kvp\";\n  name = \"Foreign\";\n};\n");
    writeFile(d + "/old/noproject.kvp", "WORKSPACE = {\n  name = \"W\";\n};\n");
  }
  QTemporaryDir dir;
};

TEST_F(ConsoleAdapter, ReadsTheTreesOfProjectFiles) {
  const struct {
    const char* file;
    const char* tree;
    int error;
  } table[] = {
      {"main.kvp", "0:Main(3:Group One(5:My Node,4:App,8:J,2),1:SubProject(6:Obj),7:Sys <1>)", 0},
      {"a.kvp", "0:A(1:B(5:UB),5:UA)", 0},
      {"b.kvp", "0:B(1:A(5:UA),5:UB)", 0},
      {"old/old.kvp", "0:Old(2:Work(3:G(5:U,7:S),6:O))", 0},
      {"old/noproject.kvp", "", KolvaneProjectReader::NotAProject},
      {"noname.kvp", "", KolvaneProjectReader::NotAProject},
      {"broken.kvp", "", KolvaneProjectReader::NotAProject},
      {"plain.txt", "", KolvaneProjectReader::NotAProject},
      {"missing.kvp", "", KolvaneProjectReader::Unreadable},
  };
  for (const auto& row : table) {
    KolvaneProjectReader reader(dir.path() + u'/' + QString::fromLatin1(row.file));
    std::unique_ptr<KolvaneTreeNode> tree = reader.load();
    EXPECT_EQ(tree ? tree->dump() : QString(), QString::fromUtf8(row.tree)) << row.file;
    EXPECT_EQ(reader.error(), row.error) << row.file;
  }
}

// Runs TTSelect while `drive` works the dialog once it is up.
int select(const std::function<void(KolvaneSelectDialog*)>& drive, char* name, char* name2, TTOptionRecord** records,
           int* count) {
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<KolvaneSelectDialog*>(QApplication::activeModalWidget());
    if (!dialog) {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<KolvaneSelectDialog*>(w)) dialog = d;
    }
    ASSERT_NE(dialog, nullptr);
    drive(dialog);
  });
  return TTSelect(nullptr, name, name2, records, count, nullptr, nullptr);
}

QTreeWidgetItem* findItem(QTreeWidget* tree, const QString& text) {
  const QList<QTreeWidgetItem*> items = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
  return items.isEmpty() ? nullptr : items.first();
}

TEST_F(ConsoleAdapter, SelectionGivesTheProjectAndTheQuotedNodePath) {
  const QString main = dir.path() + "/main.kvp";
  char name[TT_BUFFER_SIZE] = "", name2[TT_BUFFER_SIZE] = "";
  TTOptionRecord* records = nullptr;
  int count = 0;
  EXPECT_EQ(select(
                [&](KolvaneSelectDialog* d) {
                  d->projectEdit()->setText(main);
                  d->findChild<QPushButton*>("open")->click();
                  EXPECT_EQ(findItem(d->tree(), "App"), nullptr);
                  EXPECT_NE(findItem(d->tree(), "Obj"), nullptr);
                  d->tree()->setCurrentItem(findItem(d->tree(), "My Node"));
                  d->accept();
                },
                name, name2, &records, &count),
            0);
  ASSERT_EQ(count, 2);
  ASSERT_NE(records, nullptr);
  EXPECT_STREQ(records[0].name, "Project Name");
  EXPECT_EQ(QString::fromLocal8Bit(records[0].value), main);
  EXPECT_STREQ(records[1].name, "Test Node");
  EXPECT_STREQ(records[1].value, "\"Group One.My Node\"");
  EXPECT_STREQ(name, "\"Group One.My Node\"");
  EXPECT_STREQ(name2, "\"Group One.My Node\"");
  std::free(records);

  // The project itself: no node path, the project's base name as script name.
  records = nullptr;
  count = 0;
  select(
      [&](KolvaneSelectDialog* d) {
        d->projectEdit()->setText(main);
        d->openProject();
        d->tree()->setCurrentItem(d->tree()->topLevelItem(0));
        d->accept();
      },
      name, name2, &records, &count);
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(records[1].value, "");
  EXPECT_STREQ(name, "main");
  std::free(records);

  // A node of a sub-project, without a blank: no quotes.
  records = nullptr;
  select(
      [&](KolvaneSelectDialog* d) {
        d->projectEdit()->setText(main);
        d->openProject();
        d->tree()->setCurrentItem(findItem(d->tree(), "Obj"));
        d->accept();
      },
      name, name2, &records, &count);
  ASSERT_NE(records, nullptr);
  EXPECT_STREQ(records[1].value, "SubProject.Obj");
  std::free(records);

  // Unreadable project: the tree stays empty; OK without a project, or Cancel: no records.
  for (bool cancel : {false, true}) {
    records = nullptr;
    count = 0;
    select(
        [&](KolvaneSelectDialog* d) {
          d->projectEdit()->setText(dir.path() + "/plain.txt");
          EXPECT_FALSE(d->openProject());
          EXPECT_EQ(d->tree()->topLevelItemCount(), 0);
          d->projectEdit()->clear();
          if (cancel)
            d->reject();
          else
            d->accept();
        },
        name, name2, &records, &count);
    EXPECT_EQ(records, nullptr);
    EXPECT_EQ(count, 0);
  }
}

TEST_F(ConsoleAdapter, AnswersTheOtherTestToolFunctions) {
  char out[TT_BUFFER_SIZE] = "";
  EXPECT_EQ(TTConnect(nullptr, nullptr, nullptr, nullptr, out), 0);
  const QRegularExpression guid(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{16}$"));
  EXPECT_TRUE(guid.match(QString::fromLatin1(out)).hasMatch()) << out;

  for (int function = 0; function <= 10; ++function) {
    int flag = -1;
    TTGetIsFunctionSupported(nullptr, nullptr, function, &flag);
    EXPECT_EQ(flag, (function >= 1 && function <= 6) || function == 8 || function == 9 ? 1 : 0) << function;
  }
  EXPECT_EQ(TTGetName(nullptr, "Group.Node", out), 0);
  EXPECT_STREQ(out, "Group.Node");
  EXPECT_EQ(TTGetIcon(nullptr, out), 0);
  EXPECT_TRUE(QString::fromLocal8Bit(out).endsWith(QLatin1String("/shelladapter.bmp"))) << out;
  EXPECT_TRUE(QFileInfo(QFileInfo(QString::fromLocal8Bit(out)).absolutePath()).isDir()) << out;
  EXPECT_EQ(TTShowProperties(), 0);
  EXPECT_EQ(TTDisconnect() + TTEditGeneral() + TTNew() + TTRecord(), 0);
}

TEST_F(ConsoleAdapter, EditStartsTheStudioOnTheProject) {
  const QString install = dir.path() + "/install";
  const QString args = dir.path() + "/studio.args";
  writeFile(install + "/bin/studio",
            "#!/bin/sh\nfor a in \"$@\"; do printf '<%s>\\n' \"$a\"; done >\"" + args.toLocal8Bit() + ".tmp\"\n"
            "mv \"" + args.toLocal8Bit() + ".tmp\" \"" + args.toLocal8Bit() + "\"\n");
  QFile::setPermissions(install + "/bin/studio", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  TTOptionRecord records[2] = {};
  std::snprintf(records[0].name, TT_BUFFER_SIZE, "Test Node");
  std::snprintf(records[0].value, TT_BUFFER_SIZE, "A.B");
  std::snprintf(records[1].name, TT_BUFFER_SIZE, "Project Name");
  std::snprintf(records[1].value, TT_BUFFER_SIZE, "/p/my \"proj\" $HOME.kvp");
  TTOptionRecord* list = records;
  int one = 1, two = 2;
  qputenv("KOLVANEDIR", install.toLocal8Bit());
  EXPECT_EQ(TTEdit(nullptr, nullptr, nullptr, &list, &one), 5);  // no project record
  qunsetenv("KOLVANEDIR");
  EXPECT_EQ(TTEdit(nullptr, nullptr, nullptr, &list, &two), 5);  // no installation
  qputenv("KOLVANEDIR", install.toLocal8Bit());
  ASSERT_EQ(TTEdit(nullptr, nullptr, nullptr, &list, &two), 0);
  QElapsedTimer waited;
  waited.start();
  while (!QFile::exists(args) && waited.elapsed() < 10000) QTest::qWait(20);
  QFile f(args);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("</p/my \"proj\" $HOME.kvp>\n"));
  qputenv("KOLVANEDIR", qgetenv("DV_STAGE"));
}

}  // namespace

// The widget half of the toolkit under the offscreen platform: the property
// editor over a definition file, the console, filters and their dialogs,
// batch-mode message boxes, and the small widgets.
#include "sample_filters.h"
#include "toolkit/qdlistview.h"
#include "toolkit/qdlogmonitor.h"
#include "toolkit/qdmessagebox.h"
#include "toolkit/qdoutput.h"
#include "toolkit/qdpathbox.h"
#include "toolkit/qdpixmap.h"
#include "toolkit/qdpropertyeditor.h"
#include "toolkit/qdpropertystore.h"
#include "test_stores.h"
#include "toolkit/qdpropertywidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDomDocument>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <unistd.h>

namespace {

const QMap<QString, int> kSymbols{{"C", 0x1}, {"CPP", 0x2}, {"ADA", 0x4}};
const QList<uint> kMasks{0xFF};

// A property editor over the sample definition file, on a configuration
// store that inherits from the project's.
class PropertyEditorTest : public testing::Test {
protected:
  void SetUp() override {
    QDLogConsole log;
    root.reset(QDPropertyMapLoader().load(QStringLiteral(DV_TOOLKIT_TESTS "/resources/settings.def"), kSymbols, kMasks,
                                          &log));
    ASSERT_TRUE(root);
    project.setProperty(QStringLiteral("flags"), QStringLiteral("-O2"));
    project.setProperty(QStringLiteral("level"), 4);
    root->setPropertyStore(&config);
    editor.resize(700, 400);
    editor.setMask(0x1);  // the settings of a C node
    editor.setPropertyGroup(root.get());
  }
  QStringList tableNames() {
    QStringList names;
    for (int r = 0; r < editor.table()->rowCount(); ++r) names << editor.table()->item(r, 0)->text();
    return names;
  }
  std::unique_ptr<QDPropertyMapGroup> root;
  QDPropertyStore project;
  ChildStore config{&project};
  QDPropertyEditor editor{true};
};

TEST_F(PropertyEditorTest, TheTreeOpensOnTheFirstLeafGroup) {
  QTreeWidget* tree = editor.listView();
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), "Settings");
  EXPECT_EQ(editor.editingPropertyGroup(), "Compiler");
  EXPECT_EQ(tableNames(), (QStringList{"Mode", "Language"}));
  editor.setEditingPropertyGroup(QStringLiteral("Build"));
  EXPECT_EQ(editor.editingPropertyGroup(), "Build");
  EXPECT_EQ(tableNames(), (QStringList{"Compiler flags", "Debug", "Keep files", "Include directories", "Sources", "Output"}));
  editor.setEditingPropertyGroup(QStringLiteral("build"));  // no exact match: unchanged
  EXPECT_EQ(editor.editingPropertyGroup(), "Build");
}

TEST_F(PropertyEditorTest, MasksChooseTheShownProperties) {
  editor.setMask(0x1);  // C
  editor.setPropertyGroup(root.get());
  EXPECT_EQ(tableNames(), (QStringList{"Mode", "Language"}));
  editor.setMask(0x4);  // Ada: the compiler group is not shown at all
  editor.setPropertyGroup(root.get());
  EXPECT_EQ(editor.editingPropertyGroup(), "Build");
  EXPECT_FALSE(tableNames().contains("Include directories"));
  editor.setMask(0);
  editor.setPropertyGroup(root.get());
  EXPECT_EQ(editor.listView()->topLevelItemCount(), 0);
  EXPECT_EQ(editor.table()->rowCount(), 0);
}

TEST_F(PropertyEditorTest, ScriptedEditsLandInTheStoreAndShowInheritance) {
  editor.setEditingPropertyGroup(QStringLiteral("Build"));
  QDPropertyTable* table = editor.table();
  EXPECT_EQ(table->item(0, 1)->text(), "-O2");  // inherited from the project
  EXPECT_FALSE(table->item(0, 1)->font().bold());
  table->setCurrentCell(0, 1);
  auto* line = qobject_cast<QDPropertyLineEditWidget*>(table->currentEditor());
  ASSERT_TRUE(line);
  ASSERT_TRUE(line->resetButton());
  EXPECT_FALSE(line->resetButton()->isEnabled());
  EXPECT_EQ(editor.helpLabel()->text(), "Flags given to the compiler");
  line->editor()->setText(QStringLiteral("-g -Wall"));
  EXPECT_EQ(config.property(QStringLiteral("flags")).toString(), "-g -Wall");
  EXPECT_TRUE(line->resetButton()->isEnabled());
  EXPECT_TRUE(table->item(0, 1)->font().bold());
  EXPECT_TRUE(root->isOverriden());
  // Reset shows the inherited value again without committing it.
  int changes = 0;
  QObject::connect(line, &QDPropertyWidget::modified, [&](QDProperty*) { ++changes; });
  line->reset();
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(config.hasProperty(QStringLiteral("flags")));
  EXPECT_EQ(line->editor()->text(), "-O2");
  EXPECT_FALSE(line->resetButton()->isEnabled());

  // A list typed with an empty item, then a boolean and a choice.
  table->setCurrentCell(3, 1);
  auto* list = qobject_cast<QDPropertyListBoxWidget*>(table->currentEditor());
  ASSERT_TRUE(list);
  list->editor()->setText(QStringLiteral("inc,,lib"));
  EXPECT_EQ(config.property(QStringLiteral("includes")).toStringList(), (QStringList{"inc", "lib"}));
  table->setCurrentCell(1, 1);
  auto* debug = qobject_cast<QDPropertyBoolWidget*>(table->currentEditor());
  ASSERT_TRUE(debug);
  EXPECT_EQ(debug->editor()->itemText(0), "False");
  debug->commit(1);
  EXPECT_EQ(config.property(QStringLiteral("debug")), QVariant(true));
  EXPECT_EQ(table->item(3, 1)->text(), "inc,lib");  // the closed editor left its value as text
  // Read-only properties open no editor.
  table->setCurrentCell(2, 1);
  EXPECT_NE(table->currentRow(), 2);
  EXPECT_FALSE(table->item(2, 1)->flags() & Qt::ItemIsEnabled);
}

TEST_F(PropertyEditorTest, TheEditedStoreIsWrittenAsXmlAndReadBack) {
  editor.setEditingPropertyGroup(QStringLiteral("Compiler"));
  QDPropertyTable* table = editor.table();
  table->setCurrentCell(0, 1);
  auto* mode = qobject_cast<QDPropertyComboIntWidget*>(table->currentEditor());
  ASSERT_TRUE(mode);
  mode->commit(QStringLiteral("High"));
  table->setCurrentCell(1, 1);
  auto* lang = qobject_cast<QDPropertyComboStringWidget*>(table->currentEditor());
  ASSERT_TRUE(lang);
  lang->commit(QStringLiteral("C++ language"));
  EXPECT_EQ(table->item(0, 1)->text(), "High");
  QString xml;
  QTextStream out(&xml);
  QDPropertySerializer().write(&config, root.get(), QStringLiteral("configuration"), out, 0);
  out.flush();
  EXPECT_EQ(xml, "<configuration>\n  <mode>2</mode>\n  <lang>CPP</lang>\n</configuration>\n");
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(xml));
  QDPropertyStore back;
  QDPropertySerializer().read(&back, root.get(), doc.documentElement());
  EXPECT_EQ(back.property(QStringLiteral("mode")), QVariant(2));
  EXPECT_EQ(back.property(QStringLiteral("lang")), QVariant(QString("CPP")));
}

TEST(PropertyWidgets, LinkedPropertiesFollowInTheTable) {
  QDPropertyStore store;
  QDPropertyMapGroup group(QStringLiteral("g"));
  auto* a = new QDPropertyMapInt(QStringLiteral("a"), 0, 10, 1);
  auto* b = new QDPropertyMapLineEdit(QStringLiteral("b"));
  b->setLinkedWith(a);
  group.addChild(a);
  group.addChild(b);
  group.setPropertyStore(&store);
  QDPropertyTable table;
  table.setPropertyGroup(&group);
  table.setCurrentCell(0, 1);
  auto* spin = qobject_cast<QDPropertyIntWidget*>(table.currentEditor());
  ASSERT_TRUE(spin);
  EXPECT_EQ(spin->resetButton(), nullptr);  // nothing to inherit from
  store.setProperty(QStringLiteral("b"), QStringLiteral("follows"));
  spin->editor()->setValue(3);
  EXPECT_EQ(table.item(1, 1)->text(), "follows");
}

TEST(OutputConsole, KeepsTheLastFiveThousandLines) {
  QDStOutputWidget console;
  for (int i = 1; i <= 5001; ++i) console.append(QStringLiteral("line %1\n").arg(i));
  EXPECT_EQ(console.lineCount(), 5000);
  EXPECT_TRUE(console.toPlainText().startsWith("line 2\n"));
  EXPECT_TRUE(console.toPlainText().endsWith("line 5001"));
  console.clear();
  console.append(QStringLiteral("two\n\n"));
  EXPECT_EQ(console.toPlainText(), "two\n");
}

TEST(OutputConsole, IsAMessageSinkAndReportsChosenLines) {
  QDStOutputWidget console;
  QDILogMonitor& sink = console;
  sink.error(QStringLiteral("e1"));
  sink.error(QStringLiteral("x.c:12: error"));
  sink.log(QStringLiteral("plain"));
  EXPECT_EQ(sink.errorCount(), 2);
  sink.resetError();
  EXPECT_EQ(sink.errorCount(), 0);
  QStringList chosen;
  QObject::connect(&console, &QDStOutputWidget::selectedLine, [&](const QString& t) { chosen << t; });
  console.mouseDoubleClick(1, 3);
  EXPECT_EQ(chosen, QStringList{"x.c:12: error"});
  EXPECT_FALSE(console.isReadOnly());  // a selection makes it writable
  console.selectLine();
  EXPECT_EQ(chosen.size(), 2);
  console.moveCursor(QTextCursor::Start);
  EXPECT_TRUE(console.isReadOnly());
  console.moveCursor(QTextCursor::End);
  console.find(QStringLiteral("plain"));
  EXPECT_EQ(console.textCursor().selectedText(), "plain");
}

TEST(MessageBoxes, BatchModePrintsOneLineAndReturnsWithoutShowing) {
  // Standard error goes to a file for the duration of the calls.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("stderr"));
  std::fflush(stderr);
  const int saved = dup(2);
  FILE* f = std::fopen(QFile::encodeName(path).constData(), "w");
  dup2(fileno(f), 2);
  const int w = QDMessageBox::warning(nullptr, false, QStringLiteral("Caption"), QStringLiteral("50%d"));
  const int c = QDMessageBox::critical(nullptr, false, QStringLiteral("Caption"), QStringLiteral("bad"));
  const int i = QDMessageBox::information(nullptr, false, QStringLiteral("Caption"), QStringLiteral("fyi"));
  const int q = QDMessageBox::question(nullptr, false, QStringLiteral("Caption"), QStringLiteral("sure?"));
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::fclose(f);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(i, 1);
  EXPECT_EQ(q, 1);
  QFile out(path);
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  EXPECT_EQ(out.readAll(), "Warning:50%d\nError:bad\nInfo:fyi\n(?):sure?\n");
  EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() ||
              std::none_of(QApplication::topLevelWidgets().begin(), QApplication::topLevelWidgets().end(),
                           [](QWidget* w) { return w->isVisible(); }));
}

TEST(MessageBoxes, WaitDialogPartsFollowItsFlags) {
  QDWaitDialog plain(QStringLiteral("Working"), QStringLiteral("Wait"), false, true);
  EXPECT_EQ(plain.cancelButton(), nullptr);
  EXPECT_EQ(plain.messageArea(), nullptr);
  plain.appendMessage(QStringLiteral("ignored"));
  QDWaitDialog full(QStringLiteral("Working"), QStringLiteral("Wait"), true, true);
  ASSERT_TRUE(full.cancelButton());
  int cancels = 0;
  QObject::connect(&full, &QDWaitDialog::canceled, [&] { ++cancels; });
  full.cancelButton()->click();
  full.cancelButton()->click();
  EXPECT_EQ(cancels, 2);
  full.appendMessage(QStringLiteral("step 1"));
  EXPECT_EQ(full.messageArea()->toPlainText(), "step 1");
}

// --- Filters ---

QString s(const char* text) { return QString::fromUtf8(text); }

TEST(Filters, GroupsFiltersAndManagersMatchAsDescribed) {
  const struct {
    bool all, invert;
    QList<int> exprs;  // 1 matches, 0 does not
    bool result;
  } cases[] = {{true, false, {}, true},   {false, false, {}, false}, {true, true, {}, false},
               {false, true, {}, true},   {true, false, {1, 1}, true}, {true, false, {1, 0}, false},
               {false, false, {0, 1}, true}, {false, false, {0, 0}, false}, {true, true, {1, 0}, true}};
  QString item = s("hello");
  for (const auto& c : cases) {
    TextGroup g;
    g.setMatchAll(c.all);
    g.setInvertFilter(c.invert);
    for (int m : c.exprs) g.expressions().append(new TextExpr(TextExpr::Contains, m ? s("ell") : s("zzz")));
    EXPECT_EQ(g.match(&item, nullptr, false), c.result) << c.all << c.invert << c.exprs.size();
    qDeleteAll(g.expressions());
  }
  // Match-all stops at the first failure: the later expression is not asked.
  struct Counting : QDFilterExpr {
    int* asked;
    bool answer;
    Counting(int* a, bool r) : asked(a), answer(r) {}
    bool match(void*, void*, bool) override { ++*asked; return answer; }
  };
  int asked = 0;
  QDFilterExprGroup all;
  Counting no(&asked, false), yes(&asked, true);
  all.expressions() << &no << &yes;
  EXPECT_FALSE(all.match(nullptr, nullptr, false));
  EXPECT_EQ(asked, 1);
  QDFilterExprGroup any;
  any.setMatchAll(false);
  any.expressions() << &yes << &no;
  EXPECT_TRUE(any.match(nullptr, nullptr, false));
  EXPECT_EQ(asked, 2);

  QDFilter empty;
  EXPECT_FALSE(empty.match(&item, nullptr));
  TextFiltersMgr manager;
  EXPECT_FALSE(manager.filterActive());
  EXPECT_FALSE(manager.match(&item, nullptr));
  auto* f = new TextFilter(s("hell"));
  f->setObjectName(s("filter7"));
  f->groups()[0]->expressions().append(new TextExpr(TextExpr::StartsWith, s("HELL")));
  manager.addFilter(f);
  EXPECT_FALSE(manager.match(&item, nullptr));  // disabled
  f->setEnabled(true);
  EXPECT_TRUE(manager.filterActive());
  EXPECT_TRUE(manager.match(&item, nullptr));
  EXPECT_EQ(manager.fromName(s("filter7")), f);
  EXPECT_EQ(manager.fromName(s("hell")), nullptr);
  EXPECT_FALSE(manager.hasModification());
  f->setModified(true);
  EXPECT_TRUE(manager.hasModification());
  EXPECT_FALSE(manager.remove(1));
  EXPECT_FALSE(manager.remove(-1));
  EXPECT_TRUE(manager.remove(0));
  EXPECT_TRUE(manager.list().isEmpty());
}

TEST(Filters, FilterFilesRoundTripThroughTheManagerDialog) {
  TextFiltersMgr manager;
  auto* a = new TextFilter(s("errors"));
  a->setEnabled(true);
  a->setUseWildcard(true);
  a->groups()[0]->expressions().append(new TextExpr(TextExpr::Contains, s("err<&>\"or"), true));
  a->groups()[1]->setMatchAll(false);
  a->groups()[1]->expressions().append(new TextExpr(TextExpr::IsEmpty));
  auto* b = new TextFilter(s("warnings"));
  b->groups()[0]->expressions().append(new TextExpr(TextExpr::StartsWith, s("W")));
  b->groups()[0]->setInvertFilter(true);
  a->setModified(true);
  b->setModified(true);
  manager.list() << a << b;
  TextFiltersMgrEditor dialog(&manager);
  QTemporaryDir dir;
  const QString file = dir.filePath(s("filters.xfl"));
  QString message;
  ASSERT_TRUE(dialog.exportFilters({a, b}, file, &message)) << qPrintable(message);
  EXPECT_FALSE(a->modified());
  QFile text(file);
  ASSERT_TRUE(text.open(QIODevice::ReadOnly));
  const QByteArray written = text.readAll();
  EXPECT_TRUE(written.startsWith("<!DOCTYPE Kolvane-Filters>\n<filters>\n <filter")) << written.constData();

  // A failed write keeps the changes marked and the earlier file intact.
  b->setModified(true);
  EXPECT_FALSE(dialog.exportFilters({b}, dir.filePath(s("no/such/dir.xfl")), &message));
  EXPECT_TRUE(b->modified());
  EXPECT_EQ(message, "Cannot write file \"" + dir.filePath(s("no/such/dir.xfl")) + "\".");

  TextFiltersMgr other;
  TextFiltersMgrEditor otherDialog(&other);
  ASSERT_TRUE(otherDialog.importFilters(file, &message)) << qPrintable(message);
  ASSERT_EQ(other.list().size(), 2);
  EXPECT_TRUE(otherDialog.modified());
  EXPECT_EQ(otherDialog.listView()->topLevelItemCount(), 2);
  TextFiltersMgrEditor roundDialog(&other);
  const QString again = dir.filePath(s("again.xfl"));
  ASSERT_TRUE(roundDialog.exportFilters(other.list(), again, &message));
  QFile second(again);
  ASSERT_TRUE(second.open(QIODevice::ReadOnly));
  EXPECT_EQ(second.readAll(), written);
  QString item = s("an ERR<&>\"OR here");
  EXPECT_FALSE(other.list()[0]->match(&item, nullptr));  // case-sensitive contains
  item = s("err<&>\"or");
  EXPECT_TRUE(other.list()[0]->match(&item, nullptr));

  // Broken files are refused with their message and change nothing.
  const struct {
    const char* content;
    const char* message;
  } broken[] = {{"<not xml", "Can't get file contents"}, {"<other/>", "Error loading filters element"},
                {"<filters><filter><group tag=\"text\"><expr type=\"bogus\"/></group></filter></filters>",
                 "Error loading filters in file"}};
  for (const auto& c : broken) {
    const QString bad = dir.filePath(s("bad.xfl"));
    QFile f(bad);
    f.open(QIODevice::WriteOnly);
    f.write(c.content);
    f.close();
    TextFiltersMgr m;
    TextFiltersMgrEditor d(&m);
    EXPECT_FALSE(d.importFilters(bad, &message));
    EXPECT_TRUE(message.startsWith(QLatin1String(c.message))) << qPrintable(message);
  }
  EXPECT_FALSE(otherDialog.importFilters(dir.filePath(s("missing.xfl")), &message));
  EXPECT_TRUE(message.startsWith("Can't open file"));
}

TEST(Filters, ManagerDialogEnablingAndCheckMarks) {
  TextFiltersMgr manager;
  auto* a = new TextFilter(s("a"));
  auto* b = new TextFilter(s("b"));
  manager.list() << a << b;
  TextFiltersMgrEditor dialog(&manager);
  QTreeWidget* view = dialog.listView();
  EXPECT_FALSE(dialog.editButton()->isEnabled());
  view->topLevelItem(0)->setSelected(true);
  view->topLevelItem(1)->setSelected(true);
  EXPECT_FALSE(dialog.editButton()->isEnabled());
  EXPECT_TRUE(dialog.removeButton()->isEnabled());
  EXPECT_TRUE(dialog.exportButton()->isEnabled());
  view->topLevelItem(1)->setSelected(false);
  EXPECT_TRUE(dialog.editButton()->isEnabled());
  view->topLevelItem(0)->setCheckState(0, Qt::Checked);
  EXPECT_TRUE(a->enabled());
  EXPECT_FALSE(a->modified());
  b->setEnabled(true);
  dialog.updateEnabled(b);
  EXPECT_EQ(view->topLevelItem(1)->checkState(0), Qt::Checked);
  dialog.clickedRemove();
  EXPECT_EQ(manager.list().size(), 1);
  EXPECT_FALSE(dialog.modified());
}

TEST(Filters, TheEditorCopiesRowsIntoGroups) {
  TextFilter filter(s("f"));
  filter.groups()[0]->expressions() << new TextExpr(TextExpr::Contains, s("x")) << new TextExpr(TextExpr::IsEmpty)
                                    << new TextExpr(TextExpr::StartsWith, s("y"));
  filter.groups()[1]->setEnabled(false);
  TextFilterEditor editor;
  EXPECT_FALSE(editor.okButton()->isEnabled());
  editor.fromFilter(&filter);
  EXPECT_TRUE(editor.okButton()->isEnabled());
  ASSERT_EQ(editor.groupWidgets().size(), 2);
  QDFEExprGroupWidget* text = editor.groupWidgets()[0];
  EXPECT_EQ(text->rows().size(), 3);
  EXPECT_EQ(text->rows()[0]->textBox()->currentText(), "x");
  // The group with an Activated box starts switched off.
  QDFEExprGroupWidget* names = editor.groupWidgets()[1];
  ASSERT_TRUE(names->activatedBox());
  EXPECT_FALSE(names->moreButton()->isEnabled());
  names->activatedBox()->setChecked(true);
  EXPECT_TRUE(names->moreButton()->isEnabled());
  EXPECT_FALSE(names->fewerButton()->isEnabled());
  names->moreButton()->click();
  EXPECT_TRUE(names->fewerButton()->isEnabled());
  names->fewerButton()->click();
  EXPECT_EQ(names->rows().size(), 1);
  text->fewerButton()->click();
  editor.nameEdit()->setText(s("renamed"));
  editor.updateFilter(&filter);
  EXPECT_EQ(filter.filterName(), "renamed");
  EXPECT_EQ(filter.groups()[0]->expressions().size(), 2);
  EXPECT_TRUE(filter.groups()[1]->enabled());
  editor.nameEdit()->clear();
  EXPECT_FALSE(editor.okButton()->isEnabled());
}

// --- Lists and paths ---

TEST(ListBox, KeepsItsTextsInViewOrder) {
  QDListBox box(s("Names"), 0, QDListBox::AllButtons);
  box.setList({s("a.b"), s("c\\d"), s("a.b"), s("e+f")});
  EXPECT_EQ(box.getList(), (QStringList{"a.b", "c\\d", "e+f"}));
  box.listView()->setCurrentItem(box.listView()->topLevelItem(2));
  box.moveup();
  EXPECT_EQ(box.getList(), (QStringList{"a.b", "e+f", "c\\d"}));
  EXPECT_EQ(box.listView()->topLevelItem(1)->text(0), "e+f");
  box.listView()->topLevelItem(2)->setSelected(true);
  box.listView()->setCurrentItem(box.listView()->topLevelItem(2));
  box.remove();
  EXPECT_EQ(box.getList(), (QStringList{"a.b", "e+f"}));
  EXPECT_EQ(box.listView()->currentItem()->text(0), "e+f");
  box.addText(s("a.b"));
  EXPECT_EQ(box.getList().size(), 2);
  box.setChecked({s("a.b"), s("new")});
  EXPECT_EQ(box.getchecked(), (QStringList{"a.b", "new"}));
  box.setList({});
  EXPECT_FALSE(box.removeButton()->isEnabled());
  EXPECT_FALSE(box.upButton()->isEnabled());
}

TEST(PathBox, StoresNativePathsAndShowsNamesOrFullPaths) {
  QDPathBox box(QDPathBox::Single, QDPathBox::Plain, QString());
  box.additem({s("/tmp/x/b.c"), s("/tmp/x/b.c")}, false);
  box.additem({s("/tmp/x/b.c")}, true);
  EXPECT_EQ(box.getList(), (QStringList{"/tmp/x/b.c", "/tmp/x/b.c"}));  // twice in one call, then refused
  box.setList({s("/a/b.c"), s("/a/c.c")});
  EXPECT_TRUE(box.up()->isEnabled());
  box.setDisplayMode(QDPathBox::FileName);
  EXPECT_EQ(box.getListView()->topLevelItem(0)->text(0), "b.c");
  EXPECT_EQ(box.getList().first(), "/a/b.c");
  box.getListView()->topLevelItem(0)->setSelected(true);
  box.getListView()->topLevelItem(1)->setSelected(true);
  box.remove();
  EXPECT_TRUE(box.getList().isEmpty());
  EXPECT_FALSE(box.removeButton()->isEnabled());
  QDMultiPathItem multi;
  multi.setPaths({s("a"), s("b"), s("c")});
  EXPECT_EQ(multi.lineEdit()->text(), "a;b;c");
  multi.lineEdit()->setText(s("a;;b"));
  EXPECT_EQ(multi.paths(), (QStringList{"a", "", "b"}));
  multi.lineEdit()->setText(s(";a;"));
  EXPECT_EQ(multi.paths(), (QStringList{"", "a"}));
  QDPathItem item;
  item.lineEdit()->setText(s(" lead"));
  EXPECT_TRUE(item.lineEdit()->text().isEmpty() || !item.lineEdit()->hasAcceptableInput());
}

TEST(Pixmaps, BuiltInImagesAreCachedByName) {
  for (const QString& name : builtinPixmapNames()) EXPECT_FALSE(GETPIX(name).isNull()) << qPrintable(name);
  const QPixmap first = GETPIX(s("folder_xpm"));
  static const char* const other[] = {"2 2 1 1", "x c #ff0000", "xx", "xx"};
  EXPECT_EQ(GETPIX(s("folder_xpm"), other).cacheKey(), first.cacheKey());
  QDLed led;
  EXPECT_FALSE(led.isLit());
  led.setOn(true);
  EXPECT_TRUE(led.isLit());
  led.setOn(false);
  EXPECT_FALSE(led.isLit());
}

}  // namespace

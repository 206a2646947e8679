// The description: DOM helpers, the tree of node kinds, edits through every
// item editor, and a byte-stable save that keeps what the editor does not know.
#include "fixture.h"
#include "itemeditors.h"
#include "xdpfile.h"

#include <QComboBox>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>

TEST(DomHelpers, ReadAndWriteTextAtOneAndTwoLevels) {
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(QByteArray("<R><K><COMMENT>deep</COMMENT></K><COMMENT>top</COMMENT><VALUE/></R>")));
  QDomElement r = doc.documentElement();
  EXPECT_EQ(childText(r, "COMMENT", 1), "top");
  EXPECT_EQ(childText(r, "COMMENT", 2), "deep");
  EXPECT_EQ(childText(r, "VALUE", 1), "");
  EXPECT_EQ(childText(r, "MISSING", 1), "");
  setChildText("v", "VALUE", r, 1);  // first edit creates the text node
  setChildText("d2", "COMMENT", r, 2);
  setChildText("x", "MISSING", r, 1);  // nothing is created
  EXPECT_EQ(childText(r, "VALUE", 1), "v");
  EXPECT_EQ(childText(r, "COMMENT", 2), "d2");
  EXPECT_TRUE(r.firstChildElement("MISSING").isNull());
  EXPECT_EQ(ownerDocument(r.firstChild()), doc);
  EXPECT_TRUE(ownerDocument(QDomNode()).isNull());
}

TEST(DescriptionNames, FileNameRuleAndDisplayName) {
  for (const char* bad : {"a b.xdp", "a+b.xdp", "a:b.xdp", "a'b.xdp", "a`b.xdp", "a|b.xdp", "a,b.xdp"})
    EXPECT_FALSE(xdp::isValidFileName(QString::fromLatin1(bad))) << bad;
  EXPECT_TRUE(xdp::isValidFileName("my_port-2.xdp"));
  QDomDocument doc;
  doc.setContent(QByteArray("<TDP Name=\"X\" type=\"ADA\"/>"));
  EXPECT_EQ(xdp::portDisplayName(doc.documentElement()), "Ada X");
  EXPECT_EQ(xdp::baseName("/a/b/port.xdp"), "port");
}

TEST_F(PortEditTest, TreeShowsTheFourPartsInFixedOrderAndChildrenInDocumentOrder) {
  auto w = window({sample()});
  QTreeWidgetItem* top = w->editor()->tree()->topLevelItem(0);
  ASSERT_NE(top, nullptr) << ui.messages.join('|').toStdString() << ui.errors.join('|').toStdString();
  EXPECT_EQ(top->text(0), "Sample");
  EXPECT_EQ(childCaptions(top), (QStringList{"Settings", "Build", "Library configuration", "Parser settings"}));
  EXPECT_EQ(childCaptions(node(*w, "Build")), (QStringList{"Compilation", "notes.txt", "Link"}));
  EXPECT_EQ(childCaptions(node(*w, "Library configuration")),
            (QStringList{"Text before", "Types", "Clock", "Input output"}));
  EXPECT_EQ(childCaptions(node(*w, "Input output")), (QStringList{"Open", "System testing"}));
  EXPECT_EQ(childCaptions(node(*w, "Parser settings")), (QStringList{"Analyser options", "Front end"}));
  EXPECT_EQ(childCaptions(node(*w, "Front end")), (QStringList{"Preprocessor", "Header preprocessor"}));
  EXPECT_EQ(w->windowTitle(), "sample.xdp - " + portEditTitle());
}

TEST_F(PortEditTest, ARootThatIsNotTdpGivesAnEmptyTree) {
  QDPortEdit edit(root + "/targets");
  QDomDocument doc;
  doc.setContent(QByteArray("<PORT/>"));
  EXPECT_FALSE(edit.buildTree(doc.documentElement()));
  EXPECT_EQ(edit.tree()->topLevelItemCount(), 0);
}

// Edits through each item editor, as a user makes them.
static void editEverything(PortEditTest* t, QDMainWindowEditor& w, RecordingUi& ui) {
  auto* rootView = PortEditTest::select<QDCommentViewer>(w, "Sample");
  ASSERT_NE(rootView, nullptr);
  EXPECT_EQ(rootView->title(), "Comment for \"Sample port\" node ");
  rootView->commentEdit()->setPlainText("The root comment, edited");

  auto* table = PortEditTest::select<QDIsViewer>(w, "C settings");
  ASSERT_NE(table, nullptr);
  table->commentEdit()->setPlainText("c settings, edited");
  QTreeWidgetItem* obj = table->table()->topLevelItem(1);
  table->table()->setCurrentItem(obj);
  EXPECT_FALSE(table->removeButton()->isEnabled());  // a basic key cannot be removed
  table->renameCell(obj, 1, ".obj");
  table->renameCell(obj, 0, "RENAMED");  // nor renamed
  EXPECT_EQ(obj->text(0), "OBJEXT");
  ui.texts << "TARGET_CPU" << "NEW_KEY";  // the first exists: asked again
  table->addRow();
  EXPECT_TRUE(ui.messages.contains("This key already exists, You must enter another key."));
  table->moveRowUp();  // the new row goes above TARGET_CPU

  auto* fct = PortEditTest::select<QDFctViewer>(w, "Compilation");
  ASSERT_NE(fct, nullptr);
  fct->body()->setPlainText("system(\"gcc\");");
  auto* text = PortEditTest::select<QDFreeText>(w, "notes.txt");
  ASSERT_NE(text, nullptr);
  text->body()->setPlainText("hello\nworld");

  auto* macros = PortEditTest::select<QDItemViewer>(w, "Types");
  ASSERT_NE(macros, nullptr);
  ASSERT_EQ(macros->macros().size(), 3);  // the unknown macro kind gets no editor
  qobject_cast<QDTextMacro*>(macros->macros()[0])->line()->setText("long");
  qobject_cast<QDBinaryMacro*>(macros->macros()[1])->box()->setChecked(true);
  auto* optional = qobject_cast<QDOptionnalMacro*>(macros->macros()[2]);
  optional->box()->setChecked(false);
  EXPECT_FALSE(optional->line()->isEnabled());
  macros->commentEdit()->setPlainText("comment of STACK_SIZE");
  EXPECT_EQ(macros->title(), "Comment for \"STACK_SIZE\" item:");

  auto* choice = PortEditTest::select<QDChoiceViewer>(w, "Clock");
  ASSERT_NE(choice, nullptr);
  EXPECT_FALSE(choice->tabs()->isEnabled());
  choice->combo()->setCurrentIndex(1);
  choice->enableTab(1);
  EXPECT_TRUE(choice->tabs()->isEnabled());
  ASSERT_EQ(choice->tabs()->count(), 2);
  qobject_cast<QDFctOnglet*>(choice->tabs()->widget(0))->body()->setPlainText("return clk();");

  auto* klv = PortEditTest::select<QDFreeText>(w, "Analyser options");
  ASSERT_NE(klv, nullptr);
  klv->body()->setPlainText("-strict -pedantic");
  (void)t;
}

TEST_F(PortEditTest, EditsThroughEveryEditorSaveToTheGoldenDescriptionByteStably) {
  auto w = window({sample()});
  editEverything(this, *w, ui);
  EXPECT_TRUE(w->editor()->isModified());
  const QString first = root + "/work/first.xdp";
  ASSERT_TRUE(w->saveFile(first));
  EXPECT_FALSE(w->editor()->isModified());
  const QByteArray saved = readFile(first);
  if (qEnvironmentVariableIsSet("PORTEDIT_WRITE_GOLDEN")) writeFile(dataFile("sample.golden.xdp"), saved);
  EXPECT_EQ(saved, readFile(dataFile("sample.golden.xdp")));
  EXPECT_TRUE(saved.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE TDP SYSTEM \"tdp.dtd\">"));
  EXPECT_TRUE(saved.contains("<VENDOR_EXT some=\"thing\">kept as it is</VENDOR_EXT>"));
  EXPECT_TRUE(saved.contains("vendor_flag=\"kept\""));
  EXPECT_TRUE(saved.contains("<MYSTERY_MACRO Name=\"KEEP\"/>"));
  QProcess lint;
  lint.start("xmllint", {"--noout", first});
  ASSERT_TRUE(lint.waitForFinished());
  EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();

  auto again = window({first});
  const QString second = root + "/work/second.xdp";
  ASSERT_TRUE(again->saveFile(second));
  EXPECT_EQ(readFile(second), saved);
}

TEST_F(PortEditTest, OlderFilesInTheLocaleEncodingStillLoad) {
  const QString path = root + "/work/legacy.xdp";
  writeFile(path, "<TDP Name=\"Caf\xe9\" type=\"CCPP\" Version=\"Tarvel\"><COMMENT>x</COMMENT></TDP>");
  auto w = window({path});
  ASSERT_FALSE(w->rootElement().isNull());
  EXPECT_EQ(w->rootElement().attribute("Name"), QString::fromUtf8("Caf\xc3\xa9"));
  ASSERT_TRUE(w->saveFile(path));
  EXPECT_TRUE(readFile(path).contains("Name=\"Caf\xc3\xa9\""));
}

TEST_F(PortEditTest, RenamingAndDeletingNodesWriteTheDocument) {
  auto w = window({sample()});
  QDPortEditTree* tree = w->editor()->tree();
  QTreeWidgetItem* top = tree->topLevelItem(0);
  tree->setCurrentItem(top);
  top->setText(0, "Renamed");  // what an accepted in-place edit does
  EXPECT_EQ(w->rootElement().attribute("Name"), "Renamed");
  tree->setCurrentItem(node(*w, "Compilation"));
  tree->deleteSelectedNode();  // not a file node: nothing
  EXPECT_NE(node(*w, "Compilation"), nullptr);
  EXPECT_FALSE(tree->isModified());
  tree->setCurrentItem(node(*w, "notes.txt"));
  w->editDelete();
  EXPECT_EQ(node(*w, "notes.txt"), nullptr);
  EXPECT_FALSE(xdp::serialize(w->rootElement()).contains("NEWCMDFILE"));
  EXPECT_TRUE(tree->isModified());
}

TEST_F(PortEditTest, AddingATextFileAppendsItAtTheEndOfBuild) {
  auto w = window({sample()});
  QDPortEditTree* tree = w->editor()->tree();
  tree->setCurrentItem(node(*w, "Compilation"));
  tree->appendAsciiFile();
  EXPECT_EQ(childCaptions(node(*w, "Build")), (QStringList{"Compilation", "notes.txt", "Link", "NewAsciiFile.txt"}));
  const QDomElement last = w->rootElement().firstChildElement("BUILD").lastChildElement();
  EXPECT_EQ(last.tagName(), "NEWCMDFILE");
  EXPECT_EQ(last.attribute("Name"), "NewAsciiFile.txt");
  EXPECT_TRUE(tree->isModified());
  EXPECT_NE(qobject_cast<QDFreeText*>(w->editor()->itemEditor()), nullptr);
}

TEST_F(PortEditTest, ChoiceSensitivityFollowsTheChosenAlternative) {
  auto w = window({sample()});
  auto* choice = select<QDChoiceViewer>(*w, "getpid");
  ASSERT_NE(choice, nullptr);
  choice->enableTab(0);  // choosing the current entry still writes and marks
  EXPECT_TRUE(choice->isModified());
  EXPECT_FALSE(choice->tabs()->isEnabled());
  EXPECT_FALSE(choice->isSensitive(5));
}

TEST_F(PortEditTest, ContextMenusOfferWhatEachNodeKindAllows) {
  auto w = window({sample()});
  auto entries = [&](const QString& caption) {
    auto* n = dynamic_cast<QDPortEditNode*>(node(*w, caption));
    QStringList out;
    std::unique_ptr<QMenu> menu(n ? n->setupPopupMenu() : nullptr);
    if (!menu) return out;
    for (QAction* a : menu->actions()) {
      if (a->isSeparator()) continue;
      out << a->text();
      if (a->menu())
        for (QAction* s : a->menu()->actions()) out << "  " + s->text();
    }
    return out;
  };
  EXPECT_EQ(entries("Sample"), QStringList{"&Rename"});
  EXPECT_EQ(entries("Build"), (QStringList{"&Add Child", "  Ascii File", "  Binary File"}));
  EXPECT_EQ(entries("Link"), (QStringList{"A&ppend", "  Ascii File", "  Binary File"}));
  EXPECT_EQ(entries("notes.txt"), (QStringList{"A&ppend", "  Ascii File", "  Binary File", "&Delete", "&Rename"}));
  EXPECT_EQ(entries("Types"), QStringList());
}

TEST_F(PortEditTest, MissingHelpFileIsReported) {
  auto w = window();
  w->helpContents();
  EXPECT_EQ(ui.messages.last(), "kolv-ug.chm\nUnable to find the help file");
}

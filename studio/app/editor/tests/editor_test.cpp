// The editor window on the offscreen platform: a C file opened through the
// manager and coloured, bracket marks, find and replace, saving that keeps
// the file's bytes and never damages it, reloading and closing questions,
// comment actions and the preferences' stored form.
#include "qdsteditor.h"
#include "qdsteditoraction.h"
#include "qdsteditordoc.h"
#include "qdsteditormanager.h"
#include "qdsteditorpref.h"
#include "qdsteditorview.h"
#include "qdstfinddialog.h"

#include "toolkit/qdres.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace {

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

class EditorWindow : public testing::Test {
protected:
  void SetUp() override {
    manager = QDstEditorManager::instance();
    manager->setSyntaxDir(QStringLiteral(EDITOR_SYNTAX_DIR));
    main = std::make_unique<QMainWindow>();
    for (const char* name : {"editUndoAction", "editRedoAction", "editCopyAction", "editCutAction", "editPasteAction",
                             "editFindAction"}) {
      auto* a = new QAction(QString::fromLatin1(name), main.get());
      a->setObjectName(QString::fromLatin1(name));
    }
    manager->setStudioMainWindow(main.get());
    manager->initialize(nullptr);
    questions.clear();
    QDstEditorManager::setAnswerer([this](const QString& text, int defaultButton) {
      questions.append(text);
      return answers.isEmpty() ? defaultButton : answers.takeFirst();
    });
  }
  void TearDown() override {
    for (QDstEditor* w : QList<QDstEditor*>(manager->windows())) delete w;
    if (FindDialog* d = FindDialog::current()) delete d;
    QDstEditorManager::setAnswerer(nullptr);
    QDstEditorManager::setFileChooser(nullptr);
    manager->setStudioMainWindow(nullptr);
  }
  QDstEditor* open(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    writeFile(path, bytes);
    QDstEditor* editor = openEditor(QString(), path, QString(), nullptr, {});
    if (editor) editor->activated();
    return editor;
  }
  // The character format at a place of a paragraph.
  static QTextCharFormat formatAt(QDstEditorView* view, int paragraph, int index) {
    QTextBlock block = view->document()->findBlockByNumber(paragraph);
    for (const QTextLayout::FormatRange& r : block.layout()->formats())
      if (index >= r.start && index < r.start + r.length) return r.format;
    return QTextCharFormat();
  }
  static void typeAt(QDstEditorView* view, int position, const QString& text) {
    QTextCursor c = view->textCursor();
    c.setPosition(position);
    view->setTextCursor(c);
    QTest::keyClicks(view, text);
  }

  QDstEditorManager* manager = nullptr;
  std::unique_ptr<QMainWindow> main;
  QTemporaryDir dir;
  QStringList questions;
  QList<int> answers;
};

TEST_F(EditorWindow, OpensACFileColouredByItsSyntax) {
  QDstEditor* editor = open(QStringLiteral("zones.c"), readAll(QStringLiteral(EDITOR_TEST_DATA "/sample.c")));
  ASSERT_NE(editor, nullptr);
  QDstEditorView* view = editor->view();
  ASSERT_EQ(editor->document()->syntaxEntry()->name, QStringLiteral("C"));
  // Line 1 lies inside the block comment opened on line 0.
  QTextCharFormat comment = formatAt(view, 1, 5);
  EXPECT_TRUE(comment.fontItalic());
  EXPECT_EQ(comment.foreground().color(), QColor(0, 128, 0));
  EXPECT_EQ(formatAt(view, 2, 0).foreground().color(), QColor(128, 64, 0));   // #include
  QTextCharFormat keyword = formatAt(view, 4, 0);                            // static
  EXPECT_EQ(keyword.foreground().color(), QColor(Qt::darkBlue));
  EXPECT_EQ(keyword.fontWeight(), QFont::Bold);
  EXPECT_EQ(formatAt(view, 4, 7).foreground().color(), QColor(Qt::darkCyan));  // int
  EXPECT_EQ(formatAt(view, 4, 24).foreground().color(), QColor(Qt::darkMagenta));  // 0x10
  EXPECT_EQ(formatAt(view, 8, 20).foreground().color(), QColor(0, 128, 0));  // // running total
  EXPECT_EQ(formatAt(view, 16, 12).foreground().color(), QColor(163, 21, 21));  // "average ..."
  EXPECT_EQ(formatAt(view, 16, 30).foreground().color(), QColor(163, 21, 21));  // inside, after an escaped quote
  EXPECT_EQ(editor->windowTitle(), QDir::toNativeSeparators(dir.filePath(QStringLiteral("zones.c"))));

  // The same file in another letter case gives the same window.
  EXPECT_EQ(openEditor(QString(), dir.filePath(QStringLiteral("ZONES.C")), QString(), nullptr, {}), editor);
  EXPECT_EQ(manager->windows().size(), 1);
  EXPECT_EQ(manager->lineColumnLabel()->text(), QStringLiteral(" Line: 1 Char: 1 "));
}

TEST_F(EditorWindow, MarksTheClosingBracketWithoutCounterpart) {
  manager->preferences()->setAutodetectChar(true);
  QDstEditor* editor = open(QStringLiteral("zones.c"), readAll(QStringLiteral(EDITOR_TEST_DATA "/sample.c")));
  ASSERT_NE(editor, nullptr);
  QDstEditorView* view = editor->view();
  view->rehighlight();
  const auto& marks = view->highlighter()->mismatches;
  ASSERT_EQ(marks.keys(), QList<int>{16});
  const QString line = view->paragraphText(16);
  EXPECT_EQ(marks[16], QList<int>{int(line.lastIndexOf(QLatin1Char(')')))});
  view->showMismatches();
  QTextCursor mark = view->selectionExtent(QDstEditorView::Mismatch);
  EXPECT_EQ(mark.selectedText(), QStringLiteral(")"));
  // Removing the extra bracket clears the mark.
  QTextCursor c(view->document()->findBlockByNumber(16));
  c.setPosition(c.position() + line.lastIndexOf(QLatin1Char(')')));
  c.deleteChar();
  view->rehighlight();
  EXPECT_TRUE(view->highlighter()->mismatches.isEmpty());
  manager->preferences()->setAutodetectChar(false);
}

TEST_F(EditorWindow, FindsReplacesAndGoesToALine) {
  QDstEditor* editor = open(QStringLiteral("find.txt"), "one two one\nthree one\naaa\n");
  ASSERT_NE(editor, nullptr);
  QDstEditorView* view = editor->view();
  FindDialog::findNext(QStringLiteral("one"));
  EXPECT_EQ(view->textCursor().selectionStart(), 0);
  FindDialog::findNext(QStringLiteral("one"));
  EXPECT_EQ(view->textCursor().selectionStart(), 8);
  FindDialog::findNext(QStringLiteral("one"));
  EXPECT_EQ(view->textCursor().blockNumber(), 1);
  // After the last one the restart question; Yes finds the first again.
  answers = {QMessageBox::Yes};
  FindDialog::findNext(QStringLiteral("one"));
  EXPECT_EQ(questions.last(), QStringLiteral("Text not found.\nRestart forward search?"));
  EXPECT_EQ(view->textCursor().selectionStart(), 0);

  FindDialog* dialog = FindDialog::current();
  ASSERT_NE(dialog, nullptr);
  dialog->findChild<QComboBox*>(QStringLiteral("ComboBox1_2"))->setEditText(QStringLiteral("a"));
  dialog->findChild<QComboBox*>(QStringLiteral("ComboBox1_3"))->setEditText(QStringLiteral("aa"));
  questions.clear();
  QTextCursor start = view->textCursor();
  start.setPosition(view->document()->findBlockByNumber(2).position());
  view->setTextCursor(start);
  dialog->findChild<QComboBox*>(QStringLiteral("ComboBox3_2"))->setCurrentIndex(2);  // Forward
  dialog->findChild<QPushButton*>(QStringLiteral("ReplaceAll"))->click();
  EXPECT_EQ(questions, QStringList{QStringLiteral("3 strings replaced.")});
  EXPECT_EQ(view->paragraphText(2), QStringLiteral("aaaaaa"));
  EXPECT_TRUE(editor->document()->isModified());

  dialog->findChild<QComboBox*>(QStringLiteral("ComboBox58"))->setEditText(QStringLiteral("2"));
  dialog->findChild<QComboBox*>(QStringLiteral("ComboBox58_2"))->setEditText(QStringLiteral("5"));
  dialog->findChild<QPushButton*>(QStringLiteral("Go"))->click();
  EXPECT_EQ(view->textCursor().blockNumber(), 1);
  EXPECT_EQ(view->textCursor().positionInBlock(), 4);
  EXPECT_EQ(view->selectionExtent(QDstEditorView::Information).selectedText(), QStringLiteral("three one"));

  // The studio's request to go to a place of an open file, in any letter case.
  manager->goToPosition(QString(), dir.filePath(QStringLiteral("FIND.TXT")), 1, 5);
  EXPECT_EQ(view->textCursor().blockNumber(), 0);
  EXPECT_EQ(view->textCursor().positionInBlock(), 4);
  EXPECT_EQ(view->selectionExtent(QDstEditorView::Information).selectedText(), QStringLiteral("one two one"));
}

TEST_F(EditorWindow, SearchRoutinesKeepToTheSelectionAndSearchBackward) {
  QDstEditor* editor = open(QStringLiteral("search.txt"), "abc abc\nxabcx\n");
  ASSERT_NE(editor, nullptr);
  QDstEditorView* view = editor->view();
  FindPosition end{0, 7};
  EXPECT_TRUE(FindDialog::findPlain(view, QStringLiteral("abc"), true, {0, 1}, &end, true));
  EXPECT_EQ(view->textCursor().selectionStart(), 4);
  FindPosition shortEnd{0, 6};
  EXPECT_FALSE(FindDialog::findPlain(view, QStringLiteral("abc"), true, {0, 1}, &shortEnd, true));
  EXPECT_TRUE(FindDialog::findPlain(view, QStringLiteral("ABC"), false, {1, 5}, nullptr, false));
  EXPECT_EQ(view->textCursor().blockNumber(), 1);
  EXPECT_EQ(view->textCursor().positionInBlock(), 1);
  EXPECT_TRUE(FindDialog::findRegExp(view, QRegExp(QStringLiteral("b+c")), true, {1, 0}, nullptr));
  EXPECT_EQ(view->textCursor().selectedText(), QStringLiteral("bc"));
  // With the case flag a selection that differs from the search text stays.
  EXPECT_FALSE(FindDialog::replaceSelection(view, QStringLiteral("b+c"), QStringLiteral("Z"), true));
  EXPECT_TRUE(FindDialog::replaceSelection(view, QStringLiteral("b+c"), QStringLiteral("Z"), false));
  EXPECT_EQ(view->paragraphText(1), QStringLiteral("xaZx"));
}

TEST_F(EditorWindow, SavingKeepsTheFilesLineEndsAndEncoding) {
  const QByteArray bytes = "int caf\xe9;\r\nint b;\r\n";
  QDstEditor* editor = open(QStringLiteral("crlf.c"), bytes);
  ASSERT_NE(editor, nullptr);
  QDstEditorView* view = editor->view();
  EXPECT_FALSE(editor->document()->isModified());
  editor->save();  // not modified: nothing written
  typeAt(view, 0, QStringLiteral("x"));
  EXPECT_TRUE(editor->document()->isModified());
  EXPECT_TRUE(editor->isSaveAvailable());
  view->textCursor().deletePreviousChar();
  editor->save();
  EXPECT_FALSE(editor->document()->isModified());
  EXPECT_EQ(readAll(dir.filePath(QStringLiteral("crlf.c"))), bytes);

  // A text without a final line end gets exactly one.
  QDstEditor* plain = open(QStringLiteral("plain.c"), "a\nb");
  typeAt(plain->view(), 0, QStringLiteral("z"));
  plain->save();
  EXPECT_EQ(readAll(dir.filePath(QStringLiteral("plain.c"))), "za\nb\n");
}

TEST_F(EditorWindow, AFailedWriteLeavesTheFileAsItWas) {
  const QString path = dir.filePath(QStringLiteral("big.c"));
  QDstEditor* editor = open(QStringLiteral("big.c"), "int a;\n");
  ASSERT_NE(editor, nullptr);
  editor->view()->setPlainText(QString(200000, QLatin1Char('x')));
  ASSERT_TRUE(editor->document()->isModified());
  // The file system refuses anything beyond 4 kB, in the middle of the write.
  struct rlimit old {};
  getrlimit(RLIMIT_FSIZE, &old);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  editor->save();
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(readAll(path), "int a;\n");
  EXPECT_TRUE(editor->document()->isModified());
  ASSERT_FALSE(questions.isEmpty());
  EXPECT_TRUE(questions.last().endsWith(QStringLiteral("\nInsufficient write permission for this file.")));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{QStringLiteral("big.c")}));
  // Closing after the failed save keeps the window and its text.
  answers = {QMessageBox::Yes};
  setrlimit(RLIMIT_FSIZE, &small);
  std::signal(SIGXFSZ, SIG_IGN);
  EXPECT_FALSE(editor->queryClose());
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
}

TEST_F(EditorWindow, SaveAsAsksBeforeOverwritingAndFollowsTheNewName) {
  QDstEditor* editor = open(QStringLiteral("unnamed1"), "");
  ASSERT_NE(editor, nullptr);
  writeFile(dir.filePath(QStringLiteral("taken.c")), "keep\n");
  QStringList names{dir.filePath(QStringLiteral("taken.c")), dir.filePath(QStringLiteral("fresh.c"))};
  QDstEditorManager::setFileChooser([&](const QString&) { return names.takeFirst(); });
  typeAt(editor->view(), 0, QStringLiteral("int x;"));
  answers = {QMessageBox::No};
  editor->save();  // an untitled document goes to Save As
  EXPECT_EQ(questions.first(), dir.filePath(QStringLiteral("taken.c")) + QStringLiteral(" already exists.\nDo you really want to overwrite it?"));
  EXPECT_EQ(readAll(dir.filePath(QStringLiteral("taken.c"))), "keep\n");
  EXPECT_EQ(readAll(dir.filePath(QStringLiteral("fresh.c"))), "int x;");
  EXPECT_EQ(editor->windowTitle(), QDir::toNativeSeparators(dir.filePath(QStringLiteral("fresh.c"))));
  EXPECT_FALSE(editor->document()->isModified());
  EXPECT_EQ(editor->document()->net(), editor->syntax()->currentNet());
}

TEST_F(EditorWindow, ReloadAndCloseAskBeforeDiscardingEdits) {
  const QString path = dir.filePath(QStringLiteral("watched.c"));
  QDstEditor* editor = open(QStringLiteral("watched.c"), "old\n");
  ASSERT_NE(editor, nullptr);
  typeAt(editor->view(), 0, QStringLiteral("edit "));
  editor->toreloadFile(path);  // not changed on disk: no question
  EXPECT_TRUE(questions.isEmpty());
  writeFile(path, "new\n");
  QFile(path).setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime);
  answers = {QMessageBox::No};
  editor->toreloadFile(path);
  ASSERT_EQ(questions.size(), 1);
  EXPECT_EQ(questions[0], QStringLiteral("watched.c\nThis file has been modified\nDo you want to reload it?"));
  EXPECT_EQ(editor->view()->toPlainText(), QStringLiteral("edit old\n"));
  answers = {QMessageBox::Ok};
  editor->toreloadFile(path);
  EXPECT_EQ(editor->view()->toPlainText(), QStringLiteral("new\n"));
  EXPECT_FALSE(editor->document()->isModified());

  // The Reload command asks before it drops edits; the default answer keeps them.
  typeAt(editor->view(), 0, QStringLiteral("more "));
  editor->reload();
  EXPECT_EQ(questions.last(), path + QStringLiteral("\nhas been modified.\nDiscard the changes and reload it?"));
  EXPECT_EQ(editor->view()->toPlainText(), QStringLiteral("more new\n"));
  answers = {QMessageBox::Cancel};
  EXPECT_FALSE(editor->queryClose());
  EXPECT_EQ(questions.last(), path + QStringLiteral("\nhas been modified.\nSave file?"));
  answers = {QMessageBox::No};
  EXPECT_TRUE(editor->queryClose());
  EXPECT_EQ(readAll(path), "new\n");
}

TEST_F(EditorWindow, CommentActionsCommentAndUncommentLines) {
  QDstEditor* editor = open(QStringLiteral("act.c"), "a;\nb;\nc;\n");
  ASSERT_NE(editor, nullptr);
  QDstSyntaxNet* net = editor->document()->net();
  ASSERT_NE(net->actions, nullptr);
  auto* lines = qobject_cast<QDstActionComment*>(net->actions->at(0));
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(lines->addin(), 7);
  QDstEditorView* view = editor->view();
  QTextCursor c = view->textCursor();
  c.setPosition(0);
  c.setPosition(view->document()->findBlockByNumber(2).position() + 1, QTextCursor::KeepAnchor);
  view->setTextCursor(c);
  lines->commentIn(view);
  EXPECT_EQ(view->toPlainText(), QStringLiteral("//a;\n//b;\n//c;\n"));
  c.setPosition(0);
  c.setPosition(view->document()->findBlockByNumber(1).position() + 1, QTextCursor::KeepAnchor);
  view->setTextCursor(c);
  lines->uncommentIn(view);
  EXPECT_EQ(view->toPlainText(), QStringLiteral("a;\nb;\n//c;\n"));
  EXPECT_TRUE(editor->document()->isModified());
  // Without an active editor view the action does nothing.
  editor->desactivated();
  lines->applyComment();
  EXPECT_EQ(view->toPlainText(), QStringLiteral("a;\nb;\n//c;\n"));
}

TEST_F(EditorWindow, PreferencesReadBackWhatTheyStore) {
  QDstEditorPref* prefs = manager->preferences();
  ASSERT_NE(prefs, nullptr);
  prefs->setFontFamily(QStringLiteral("Sérif Ünicode"));
  prefs->setTabSize(6);
  prefs->setErrorColor(QColor(1, 2, 3));
  prefs->setAutodetectChar(true);
  std::unique_ptr<QDRes> stored(prefs->toResources());
  std::unique_ptr<QDRes> reread(QDRes::readText(QDRes::toText(stored.get()), QStringLiteral("settings")));
  QDstEditorPref copy;
  copy.fromResources(reread.get());
  EXPECT_EQ(copy.fontFamily(), QStringLiteral("Sérif Ünicode"));
  EXPECT_EQ(copy.tabSize(), 6);
  EXPECT_EQ(copy.errorColor(), QColor(1, 2, 3));
  EXPECT_TRUE(copy.autodetectChar());
  EXPECT_EQ(copy.attributes().size(), manager->defaultAttributes().size());

  std::unique_ptr<QDRes> odd(QDRes::readText("EDITOR = { General = { tabSize = \"8\"; } }", QStringLiteral("settings")));
  QDstEditorPref fallback;
  fallback.fromResources(odd.get());
  EXPECT_EQ(fallback.tabSize(), 4);
  EXPECT_EQ(fallback.informationColor(), QColor(Qt::yellow));
  prefs->setDefaults();
}

}  // namespace

namespace {

TEST_F(EditorWindow, OffersTheSyntaxActionsInToolbarAndMenuAndSwitchesSyntax) {
  main->menuBar()->addMenu(QStringLiteral("&Help"));
  QDstEditor* editor = open(QStringLiteral("menu.c"), "int a;\n");
  ASSERT_NE(editor, nullptr);
  // "Comment lines" (toolbar, menu, context menu) and "Comment block" (menu, context menu).
  ASSERT_NE(manager->editorToolBar(), nullptr);
  EXPECT_FALSE(manager->editorToolBar()->isHidden());
  EXPECT_EQ(manager->editorToolBar()->actions().size(), 2);
  ASSERT_NE(manager->editorMenu(), nullptr);
  EXPECT_EQ(manager->editorMenu()->actions().size(), 2 + 4);
  EXPECT_EQ(main->menuBar()->actions().first()->text(), QStringLiteral("E&ditor"));
  QList<QAction*> syntaxes = manager->syntaxMenu()->actions();
  ASSERT_EQ(syntaxes.size(), 5);
  EXPECT_TRUE(syntaxes[1]->isChecked());  // C

  manager->mnSelectColor(0);
  EXPECT_EQ(editor->document()->net(), manager->defaultNet());
  EXPECT_EQ(editor->document()->syntaxEntry(), nullptr);
  EXPECT_TRUE(manager->editorToolBar()->isHidden());
  EXPECT_TRUE(manager->syntaxMenu()->actions()[0]->isChecked());
  EXPECT_FALSE(formatAt(editor->view(), 0, 0).foreground().color() == QColor(Qt::darkCyan));

  manager->mnSelectColor(1);
  EXPECT_EQ(editor->document()->syntaxEntry()->name, QStringLiteral("C"));
  EXPECT_EQ(formatAt(editor->view(), 0, 0).foreground().color(), QColor(Qt::darkCyan));
  editor->desactivated();
  EXPECT_EQ(manager->editorMenu(), nullptr);
  EXPECT_EQ(main->menuBar()->actions().size(), 1);
  EXPECT_EQ(manager->statusBox(), nullptr);
}

TEST_F(EditorWindow, AddTextInsertsTheDeclaredText) {
  QDstEditor* editor = open(QStringLiteral("unit.ptu"), "HEADER unit, 1, 1\n");
  ASSERT_NE(editor, nullptr);
  QDstSyntaxNet* net = editor->document()->net();
  ASSERT_TRUE(net->actions && net->actions->size() == 2);
  auto* add = qobject_cast<QDstActionAddText*>(net->actions->at(1));
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->position, QDstActionAddText::Current);
  QTextCursor c = editor->view()->textCursor();
  c.movePosition(QTextCursor::End);
  editor->view()->setTextCursor(c);
  add->apply();
  EXPECT_EQ(editor->view()->toPlainText(),
            QStringLiteral("HEADER unit, 1, 1\nTEST name\nFAMILY nominal\n  ELEMENT\n  END ELEMENT\nEND TEST\n"));
  EXPECT_TRUE(editor->document()->isModified());
}

TEST_F(EditorWindow, DoubleClickSelectsTheWordBeforeTheClickedCharacter) {
  QDstEditor* editor = open(QStringLiteral("words.txt"), "a+b a_b1  x\n");
  ASSERT_NE(editor, nullptr);
  QDstEditorView* view = editor->view();
  const struct {
    int index;
    const char* selected;
  } cases[] = {{1, "a"}, {2, "b"}, {6, "a_b1"}, {8, "a_b1"}, {9, ""}, {10, "x"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    view->markWord(c.index, 0);
    EXPECT_EQ(view->textCursor().selectedText(), QString::fromLatin1(c.selected));
  }
}

TEST_F(EditorWindow, ASelectionSearchFindsOnlyInsideTheSelection) {
  QDstEditor* editor = open(QStringLiteral("sel.txt"), "ab ab ab\n");
  ASSERT_NE(editor, nullptr);
  QDstEditorView* view = editor->view();
  FindDialog::showFind(QStringLiteral("ab"), nullptr);
  FindDialog* dialog = FindDialog::current();
  dialog->findChild<QComboBox*>(QStringLiteral("ComboBox3"))->setCurrentIndex(1);
  QTextCursor c = view->textCursor();
  c.setPosition(1);
  c.setPosition(5, QTextCursor::KeepAnchor);
  view->setTextCursor(c);
  dialog->slot_find();
  EXPECT_EQ(view->textCursor().selectionStart(), 3);
  EXPECT_EQ(view->textCursor().selectionEnd(), 5);
  // Without a selection the range asks for one.
  dialog->state().clearRuns();
  c.clearSelection();
  view->setTextCursor(c);
  dialog->slot_find();
  EXPECT_EQ(questions.last(), QStringLiteral("Please make a selection."));
}

}  // namespace

namespace {

// pdftotext reads back what the editor printed.
TEST_F(EditorWindow, PrintsEveryLineOnAsManyPagesAsItNeeds) {
  QByteArray text;
  for (int i = 1; i <= 150; ++i) text += "line " + QByteArray::number(i) + "\tend\n";
  QDstEditor* editor = open(QStringLiteral("long.c"), text);
  ASSERT_NE(editor, nullptr);
  const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
  QPrinter printer(QPrinter::ScreenResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  ASSERT_TRUE(QDstEditor::printTo(&printer, editor->view()));
  QProcess reader;
  reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  ASSERT_TRUE(reader.waitForFinished(20000));
  const QString printed = QString::fromUtf8(reader.readAllStandardOutput());
  for (int i : {1, 75, 150}) EXPECT_TRUE(printed.contains(QStringLiteral("line %1").arg(i))) << i;
  const int pages = int(printed.count(QLatin1Char('\f')));
  EXPECT_GE(pages, 2);
  EXPECT_LE(pages, 6);
}

}  // namespace

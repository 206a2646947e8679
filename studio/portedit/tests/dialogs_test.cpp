// The dialogs and the text areas: language choice, go to line, finding with
// wrap-around in the text editor and in the documentation browser.
#include "dialogs.h"
#include "itemeditors.h"

#include <QButtonGroup>
#include <QSignalSpy>
#include <QAbstractButton>

#include <gtest/gtest.h>

TEST(PortEditDialogs, NewPortDialogGivesTheTemplateOfTheChosenLanguage) {
  const struct {
    int button;
    const char* file;
  } cases[] = {{-1, "templatec.xdp"}, {1, "templatea.xdp"}, {2, "templatej2se.xdp"}, {3, "templatej2me.xdp"}};
  for (const auto& c : cases) {
    QDNewTdpDlg dialog(nullptr, "New TDP Dialog");
    if (c.button >= 0) dialog.languages()->button(c.button)->setChecked(true);
    EXPECT_TRUE(dialog.templateFile().isEmpty());
    dialog.accept();
    EXPECT_EQ(dialog.templateFile(), c.file);
  }
}

TEST(PortEditDialogs, GoToLineCountsFromTheLineOffset) {
  QDTdpTextEdit edit(nullptr, 100);
  QStringList lines;
  for (int i = 0; i < 20; ++i) lines << QStringLiteral("line %1").arg(i);
  edit.setPlainText(lines.join('\n'));
  EXPECT_EQ(edit.firstLine(), 101);
  EXPECT_EQ(edit.lastLine(), 120);
  EXPECT_FALSE(edit.gotoLine(100));
  EXPECT_FALSE(edit.gotoLine(121));
  ASSERT_TRUE(edit.gotoLine(101));
  EXPECT_EQ(edit.textCursor().blockNumber(), 0);
  ASSERT_TRUE(edit.gotoLine(120));
  EXPECT_EQ(edit.textCursor().blockNumber(), 19);
}

TEST(PortEditDialogs, FindWrapsToTheStartAndSearchesTheSelection) {
  QDTdpTextEdit edit(nullptr, 0);
  edit.setPlainText("alpha beta\ngamma");
  QTextCursor end = edit.textCursor();
  end.movePosition(QTextCursor::End);
  edit.setTextCursor(end);
  edit.findInText({"ALPHA", false, false});  // only match before the cursor
  EXPECT_EQ(edit.textCursor().selectedText(), "alpha");
  edit.findInText({"ALPHA", true, false});  // case-sensitive: none
  EXPECT_EQ(edit.textCursor().selectedText(), "alpha");
  edit.findDialogSearch();  // searches the selection, wraps to it again
  EXPECT_EQ(edit.textCursor().selectionStart(), 0);
}

TEST(PortEditDialogs, DocumentationFindReportsTheWrap) {
  QDTdpDocBrowser browser;
  browser.setPlainText("first needle\nsecond line");
  QSignalSpy status(&browser, &QDTdpDocBrowser::statusMsg);
  browser.findInDocStart("needle");
  browser.findDialogSearch();
  EXPECT_EQ(browser.textCursor().selectedText(), "needle");
  EXPECT_EQ(status.count(), 0);
  browser.findDialogSearch();  // from after the hit: wraps to the top
  ASSERT_EQ(status.count(), 1);
  EXPECT_EQ(status[0][0].toString(), "Search hit bottom, continuing at top");
  EXPECT_EQ(status[0][1].toInt(), 2000);
  EXPECT_EQ(browser.textCursor().selectedText(), "needle");
}

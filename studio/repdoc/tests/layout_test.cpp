// The layout builder: lines and positions, word wrap (every character laid
// out, even one wider than the line), numbering, widths and block cells.
#include "repdoc/dtextview.h"
#include "test_util.h"

#include <QImage>

class Layout : public SharedTables {
protected:
  // Lays out the first document of a markup text at `width`.
  DTextviewItem* make(const QByteArray& markup, int width) {
    m_read = std::make_unique<Read>(markup);
    EXPECT_TRUE(m_read->ok) << m_read->report.toStdString();
    m_builder.setMaxWidth(width);
    m_builder.make(m_read->documents, &m_device);
    return m_builder.text();
  }
  // The text cells in layout order (children first).
  static void leaves(DTextviewItem* cells, std::vector<DTextviewItem*>& out) {
    for (DTextviewItem* c = cells; c; c = c->next()) {
      if (c->firstChild()) leaves(c->firstChild(), out);
      if (c->ptrString()) out.push_back(c);
    }
  }
  std::vector<DTextviewItem*> texts(DTextviewItem* root) {
    std::vector<DTextviewItem*> out;
    leaves(root->firstChild(), out);
    return out;
  }
  QImage m_device{1, 1, QImage::Format_RGB32};
  DTextviewBuilder m_builder;
  std::unique_ptr<Read> m_read;
};

TEST_F(Layout, NewlinesMakeLinesAndEmptyLinesTakeNoPosition) {
  const auto cells = texts(make(inSection("<TEXT>a&#10;&#10;b</TEXT>"), 400));
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[0]->text(), QStringLiteral("a"));
  EXPECT_EQ(cells[1]->length(), 0);
  EXPECT_EQ(cells[2]->text(), QStringLiteral("b"));
  EXPECT_EQ(cells[2]->position() - cells[0]->position(), 1u);
  EXPECT_LT(cells[0]->y(), cells[1]->y());
  EXPECT_LT(cells[1]->y(), cells[2]->y());
}

TEST_F(Layout, WrappedTextKeepsEveryCharacterWithinTheWidth) {
  QString words;
  for (int i = 0; i < 60; ++i) words += QStringLiteral("word%1, ").arg(i);
  const QByteArray markup = inSection(("<PARAGRAPH><TEXT>" + words.toUtf8() + "</TEXT></PARAGRAPH>").constData());
  const auto cells = texts(make(markup, 200));
  QString joined;
  for (DTextviewItem* c : cells) {
    joined += c->text();
    EXPECT_LE(c->w(), m_builder.width());
  }
  EXPECT_EQ(joined, words);
  ASSERT_GT(cells.size(), 3u);
  EXPECT_TRUE(cells[1]->text().startsWith(QLatin1Char(' ')) || cells[1]->text().startsWith(QLatin1Char(',')));
}

TEST_F(Layout, ACharacterWiderThanTheLineStillLetsTheRestFollow) {
  const auto cells = texts(make("<REPDOC><FONTS><FONT ID=\"1\" NAME=\"Sans\" SIZE=\"90\"/></FONTS>"
                                "<STYLES><STYLE NAME=\"big\" FONT=\"1\"/></STYLES><DOCUMENT TITLE=\"t\"><SECTION>"
                                "<TEXT STYLE=\"big\">WWWW</TEXT></SECTION></DOCUMENT></REPDOC>",
                                30));
  QString joined;
  for (DTextviewItem* c : cells) joined += c->text();
  EXPECT_EQ(joined, QStringLiteral("WWWW"));
  EXPECT_EQ(cells.size(), 4u);
}

TEST_F(Layout, AvailableWidthHasAFloor) {
  DTextviewBuilder builder;
  builder.setMaxWidth(10);
  EXPECT_EQ(builder.width(), 30);
  builder.setMargin(5, 5, 0, 0);
  builder.setMaxWidth(35);
  EXPECT_EQ(builder.width(), 40);
}

TEST_F(Layout, TitlesAndNumberedListsAreNumbered) {
  const auto cells = texts(make(inSection("<TITLE LEVEL=\"0\"/><TITLE LEVEL=\"1\"/><TITLE LEVEL=\"1\"/>"
                                          "<TITLE LEVEL=\"0\"/><TITLE LEVEL=\"1\"/><TITLE LEVEL=\"7\"/>"
                                          "<LIST TYPE=\"NUMBERED\"><TEXT>a</TEXT><LIST TYPE=\"NUMBERED\"><TEXT>b</TEXT>"
                                          "</LIST><TEXT>c</TEXT></LIST>"),
                                400));
  QStringList shown;
  for (DTextviewItem* c : cells) shown << c->text();
  EXPECT_EQ(shown, QStringList({"1 - ", "1.1 - ", "1.2 - ", "2 - ", "2.1 - ", "2.1.0.0.0.1 - ", "1. ", "a", "1. ",
                                "b", "2. ", "c"}));
}

TEST_F(Layout, SmallChartsGetAHundredPixels) {
  DTextviewItem* root = make(inSection("<GRAPHIC TYPE=\"XY\" WIDTH=\"10\" HEIGHT=\"10\"/>"
                                       "<GRAPHIC TYPE=\"XY\" WIDTH=\"100\" HEIGHT=\"50\"/>"),
                             500);
  std::vector<DTextviewItem*> charts;
  for (DTextviewItem* c = root->firstChild(); c; c = c->next())
    if (c->repdocItem() && c->repdocItem()->toGraphic()) charts.push_back(c);
  ASSERT_EQ(charts.size(), 2u);
  EXPECT_EQ(charts[0]->w(), 100);
  EXPECT_EQ(charts[0]->h(), 100);
  EXPECT_EQ(charts[1]->w(), 500);
  EXPECT_EQ(charts[1]->h(), 250);
}

TEST_F(Layout, TableCellsAreBlocksSideBySide) {
  DTextviewItem* root = make(inSection("<TABLE BORDER=\"1\" WIDTH=\"50,50\"><ROW><CELL_TEXT>a</CELL_TEXT>"
                                       "<CELL><PARAGRAPH><TEXT>b</TEXT></PARAGRAPH></CELL></ROW></TABLE>"),
                             400);
  std::vector<DTextviewItem*> blocks;
  for (DTextviewItem* c = root->firstChild(); c; c = c->next())
    if (c->firstChild()) blocks.push_back(c);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0]->w(), 200);
  EXPECT_EQ(blocks[1]->x(), blocks[0]->x() + 200);
  EXPECT_EQ(blocks[0]->y(), blocks[1]->y());
  EXPECT_EQ(blocks[0]->h(), blocks[1]->h());
  EXPECT_EQ(texts(root).size(), 2u);
}

TEST_F(Layout, FlatPopupsThatLinkToThemselvesAreLaidOutOnce) {
  m_builder.setFlatPopup(true);
  const auto cells = texts(make(inSection("<POPUP TAG=\"p\"><TEXT>in</TEXT><POPUP_LINK TARGET=\"p:s\" "
                                          "METHOD=\"POINTER\"><TEXT>again</TEXT></POPUP_LINK></POPUP>"
                                          "<POPUP_LINK TARGET=\"p:s\" METHOD=\"POINTER\"><TEXT>see</TEXT></POPUP_LINK>"),
                                400));
  QStringList shown;
  for (DTextviewItem* c : cells) shown << c->text();
  EXPECT_EQ(shown, QStringList({"see", "in", "again"}));
}

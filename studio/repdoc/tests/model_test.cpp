// The document model, the checker and the updater: kinds and string forms,
// link targets and popups, shared tables, column widths, title numbers,
// table numbering and spans, axis ranges, indexes and summaries.
#include "repdoc/diterator.h"
#include "test_util.h"

class Model : public SharedTables {};

TEST_F(Model, KindNamesAndEnumerationsParseExactly) {
  bool ok = false;
  EXPECT_EQ(toItemType(QStringLiteral("TEXT"), &ok), ItemText);
  EXPECT_TRUE(ok);
  EXPECT_EQ(int(toItemType(QStringLiteral("text"), &ok)), 28);
  EXPECT_FALSE(ok);
  EXPECT_EQ(strItemType(21), QStringLiteral("<unknown-type>"));
  EXPECT_EQ(strItemType(99), QStringLiteral("<unknown-type>"));
  EXPECT_EQ(DList::toType(QStringLiteral("x"), &ok), DList::BULLETED);
  EXPECT_FALSE(ok);
  EXPECT_EQ(DIndex::toType(QStringLiteral("x"), nullptr), DIndex::DOCUMENT);
  EXPECT_EQ(DGraphic::toDisplay(QStringLiteral("x"), nullptr), DGraphic::FULL);
  EXPECT_EQ(DGraphic::toType(QStringLiteral("SECTORS3D"), &ok), DGraphic::SECTORS3D);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(DCurve::strType(7).isNull());
  EXPECT_EQ(DParagraph::toAlign(QStringLiteral("center"), &ok), DParagraph::LEFT);
  EXPECT_FALSE(ok);
}

TEST_F(Model, LinkTargetsSplitAtColons) {
  QString a = QStringLiteral("A"), b = QStringLiteral("B"), c = QStringLiteral("C");
  DLink(QStringLiteral("p1::doc")).split(a, b, c);
  EXPECT_EQ(a, QStringLiteral("p1"));
  EXPECT_EQ(b, QString(QLatin1String("")));
  EXPECT_EQ(c, QStringLiteral("doc"));
  a = QStringLiteral("A"), b = QStringLiteral("B"), c = QStringLiteral("C");
  DLink(QStringLiteral("only")).split(a, b, c);
  EXPECT_EQ(a, QStringLiteral("only"));
  EXPECT_EQ(b, QStringLiteral("B"));
  EXPECT_EQ(c, QStringLiteral("C"));
}

TEST_F(Model, PopupsAreFoundUnderTheirSectionAndTheWalkStopsAtNonSections) {
  Read two("<REPDOC><DOCUMENT TITLE=\"d\"><SECTION TAG=\"s1\"/><SECTION TAG=\"s2\"><POPUP TAG=\"pop\"/></SECTION>"
           "</DOCUMENT></REPDOC>");
  ASSERT_TRUE(two.ok) << two.report.toStdString();
  DPopupLink link(QStringLiteral("pop:s2"));
  DPopup* popup = findPopup(two.documents, &link);
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->tag(), QStringLiteral("pop"));
  // A paragraph between the sections ends the walk.
  auto* doc = new DDocument(QStringLiteral("d"));
  auto* s1 = new DSection(QStringLiteral("s1"));
  doc->setChild(s1);
  auto* para = new DParagraph;
  s1->setNext(para);
  EXPECT_EQ(findPopup(doc, &link), nullptr);
  s1->setNext(nullptr);
  delete para;
  DDocument empty(QStringLiteral("e"));
  EXPECT_EQ(findPopup(&empty, &link), nullptr);
  delete doc;
}

TEST_F(Model, SharedColoursAndFontsAreOneObjectPerValue) {
  EXPECT_EQ(DColor::getColor(255, 0, 0), DColor::getColor(255, 0, 0));
  EXPECT_NE(DFont::getFont(QStringLiteral("a"), 10, 1), DFont::getFont(QStringLiteral("a"), 10, 0));
  // Family, size and mask never run into each other.
  DFont* a = DFont::getFont(QStringLiteral("a1"), 23, 0);
  DFont* b = DFont::getFont(QStringLiteral("a12"), 3, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(b->name(), QStringLiteral("a12"));
  EXPECT_EQ(b->size(), 3);
  new DStyle(QStringLiteral("n"), nullptr, nullptr, nullptr, true);
  DStyle* second = new DStyle(QStringLiteral("n"), a, nullptr, nullptr, true);
  EXPECT_EQ(DStyle::search(QStringLiteral("n")), second);
}

TEST_F(Model, ColumnWidthsShareWhatIsLeft) {
  struct Case {
    QVector<float> widths;
    int columns, column;
    float expected;
  } cases[] = {
      {{}, 4, 2, 0.25f}, {{0.5f, 0.2f}, 4, 2, 0.15f}, {{0.5f, 0.2f}, 4, 3, 0.15f},
      {{0.7f, 0.6f}, 3, 2, 0.0f}, {{0.5f, 0.2f}, 2, 5, 0.0f}, {{}, 0, 0, 1.0f},
  };
  for (const Case& c : cases) {
    DTable table;
    table.setWidth(c.widths);
    table.setColumns(c.columns);
    EXPECT_NEAR(table.getColumnWidth(c.column), c.expected, 1e-6) << c.columns << " " << c.column;
  }
}

TEST_F(Model, TitlesAreNumberedPerDocumentWithTheirParents) {
  Read read("<REPDOC><DOCUMENT TITLE=\"a\"><SECTION>"
            "<TITLE LEVEL=\"0\"/><TITLE LEVEL=\"1\"/><TITLE LEVEL=\"1\"/><TITLE LEVEL=\"0\"/><TITLE LEVEL=\"1\"/>"
            "<TITLE LEVEL=\"2\"/></SECTION></DOCUMENT>"
            "<DOCUMENT TITLE=\"b\"><SECTION><TITLE LEVEL=\"2\"/><TITLE LEVEL=\"0\"/></SECTION></DOCUMENT></REPDOC>");
  ASSERT_TRUE(read.ok) << read.report.toStdString();
  std::vector<DTitle*> titles;
  for (DItem* d = read.documents; d; d = d->next())
    for (DItem* t = d->toItemContainer()->child()->toItemContainer()->child(); t; t = t->next())
      titles.push_back(t->toTitle());
  const int numbers[] = {1, 1, 2, 2, 1, 1, 1, 1};
  const char* full[] = {"1", "1.1", "1.2", "2", "2.1", "2.1.1", "1", "1"};
  ASSERT_EQ(titles.size(), 8u);
  for (size_t i = 0; i < titles.size(); ++i) {
    EXPECT_EQ(titles[i]->number(), numbers[i]) << i;
    EXPECT_EQ(titles[i]->strFullNumber(), QString::fromLatin1(full[i])) << i;
  }
  EXPECT_EQ(titles[1]->parentTitle(), titles[0]);
  EXPECT_EQ(titles[6]->parentTitle(), nullptr);
}

TEST_F(Model, TitleNumbersDoNotWrapAfter255) {
  QByteArray many;
  for (int i = 0; i < 300; ++i) many += "<TITLE LEVEL=\"0\"/>";
  Read read(inSection(many.constData()));
  ASSERT_TRUE(read.ok);
  DItem* t = read.documents->child()->toItemContainer()->child();
  while (t->next()) t = t->next();
  EXPECT_EQ(t->toTitle()->number(), 300);
}

// The cells of a table, row by row.
static std::vector<DCell*> cellsOf(DTable* table) {
  std::vector<DCell*> cells;
  for (DItem* r = table->child(); r; r = r->next())
    for (DItem* c = r->toItemContainer()->child(); c; c = c->next()) cells.push_back(c->toCell());
  return cells;
}

TEST_F(Model, RowSpansPushLaterCellsAside) {
  Read read(inSection("<TABLE><ROW><CELL_TEXT ROWSPAN=\"1\">a</CELL_TEXT><CELL_TEXT/><CELL_TEXT/></ROW>"
                      "<ROW><CELL_TEXT/><CELL_TEXT/></ROW><ROW><CELL_TEXT/><CELL_TEXT/><CELL_TEXT/></ROW></TABLE>"));
  ASSERT_TRUE(read.ok) << read.report.toStdString();
  DTable* table = read.documents->child()->toItemContainer()->child()->toTable();
  const std::vector<DCell*> cells = cellsOf(table);
  EXPECT_EQ(cells[3]->colNum(), 1);
  EXPECT_EQ(cells[4]->colNum(), 2);
  EXPECT_EQ(cells[3]->rowNum(), 1);
  EXPECT_EQ(table->columns(), 3);
  EXPECT_EQ(table->rows(), 3);
  EXPECT_EQ(table->realRows(), 3);
}

TEST_F(Model, SpansStayWithinTheRowAndTheTable) {
  auto* doc = new DDocument(QStringLiteral("d"));
  auto* section = new DSection;
  doc->setChild(section);
  auto* table = new DTable;
  section->setChild(table);
  auto* row = new DRow;
  table->setChild(row);
  // A huge row span from a builder: the table has one row.
  auto* first = new DCellText(QStringLiteral("a"), 96, 4000000000u);
  row->setChild(first);
  auto* wide = new DCellText(QStringLiteral("b"), 2, 0);
  first->setNext(wide);
  auto* beyond = new DCellText(QStringLiteral("c"), 5, 0);
  wide->setNext(beyond);
  DUpdater().doAll(doc);
  EXPECT_EQ(wide->colNum(), 97);
  EXPECT_EQ(beyond->colNum(), 100);
  EXPECT_EQ(table->columns(), 100);
  EXPECT_EQ(table->rows(), 1);
  DDocument::deleteDocuments(doc);
}

TEST_F(Model, AxisRangesCoverBoundsAndPoints) {
  Read read(inSection("<GRAPHIC TYPE=\"XY\"><AXIS NAME=\"x\" MIN=\"0\" MAX=\"10\"/><AXIS NAME=\"y\"/>"
                      "<CURVE NAME=\"c\"><POINT x=\"-5\" y=\"1\"/><POINT x=\"20\" y=\"2\"/></CURVE></GRAPHIC>"));
  ASSERT_TRUE(read.ok) << read.report.toStdString();
  DGraphic* g = read.documents->child()->toItemContainer()->child()->toGraphic();
  DAxis* x = g->axis(QStringLiteral("x"));
  EXPECT_EQ(x->property(DAxis::LOW), -5.0f);
  EXPECT_EQ(x->property(DAxis::HIGH), 20.0f);
  EXPECT_EQ(g->axis(QString()), x);
  EXPECT_EQ(g->axis(QStringLiteral("q")), nullptr);
}

TEST_F(Model, IndexesAndSummariesAreFilledAfterTheWalk) {
  Read read("<REPDOC><DOCUMENT TITLE=\"a\"><SECTION><SUMMARY MAX_LEVEL=\"3\"/><INDEX ITEM=\"TABLE\" TYPE=\"ALL\"/>"
            "<TITLE LEVEL=\"0\"><TEXT>first&#10;second</TEXT><TEXT>more</TEXT></TITLE><TABLE/></SECTION></DOCUMENT>"
            "<DOCUMENT TITLE=\"b\"><SECTION><TABLE/><TABLE/></SECTION></DOCUMENT></REPDOC>");
  ASSERT_TRUE(read.ok) << read.report.toStdString();
  DItem* summary = read.documents->child()->toItemContainer()->child();
  DSEntry* entry = summary->toItemContainer()->child()->toSEntry();
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->text(), QStringLiteral("first"));
  EXPECT_EQ(entry->number(), 1);
  int count = 0;
  for (DItem* e = summary->next()->toItemContainer()->child(); e; e = e->next()) {
    ++count;
    EXPECT_EQ(e->toIEntry()->number(), count);
    EXPECT_EQ(e->toIEntry()->ref()->type(), ItemTable);
  }
  EXPECT_EQ(count, 3);
  // Outside any section: the error text as the only entry.
  auto* doc = new DDocument(QStringLiteral("d"));
  auto* orphan = new DSummary(QString(), 1, DIndex::SECTION);
  doc->setChild(orphan);
  DUpdater().doAll(doc);
  EXPECT_EQ(orphan->child()->toSEntry()->text(), QStringLiteral("Error: can't create summary: no SECTION\n"));
  DDocument::deleteDocuments(doc);
}

TEST_F(Model, TheCheckerCountsMisplacedItemsAndVisitsThem) {
  auto* doc = new DDocument(QStringLiteral("d"));
  auto* text = new DText(QStringLiteral("x"));
  doc->setChild(text);
  auto* section = new DSection;
  text->setNext(section);
  auto* row = new DRow;
  section->setChild(row);
  row->setChild(new DParagraph);
  DChecker checker;
  checker.doAll(doc);
  EXPECT_EQ(checker.errors(), 3);
  DDocument::deleteDocuments(doc);
}

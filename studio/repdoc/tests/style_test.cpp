// The style editor page and the style settings: listing, editing several
// styles at once, applying and cancelling, settings groups, and shared
// fonts and colours that edits never change.
#include "repdoc/dstyleview.h"
#include "test_util.h"
#include "toolkit/qdres.h"
#include "toolkit/qdstyle.h"

#include <QCheckBox>
#include <QListWidget>

class Styles : public SharedTables {
protected:
  void SetUp() override {
    SharedTables::SetUp();
    m_shared = DColor::getColor(10, 20, 30);
    m_a = new DStyle(QStringLiteral("alpha"), DFont::getFont(QStringLiteral("Sans"), 10, 0), m_shared, nullptr, true);
    m_b = new DStyle(QStringLiteral("beta"), DFont::getFont(QStringLiteral("Serif"), 12, 0), m_shared, nullptr, true);
    m_c = new DStyle(QStringLiteral("gamma"), nullptr, m_shared, nullptr, true);
    m_list = {m_c, m_b, m_a};
  }
  DColor* m_shared;
  DStyle *m_a, *m_b, *m_c;
  DStyleList m_list;
};

TEST_F(Styles, TheFilterListsExactNamesSortedByDisplayName) {
  DStyleView view({QStringLiteral("gamma"), QStringLiteral("alpha")});
  DStyleViewTranslation names;
  names.insert(QStringLiteral("gamma"), QStringLiteral("A gamma"));
  view.setStyleNameTranslation(names);
  view.initVal(m_list);
  ASSERT_EQ(view.styleList()->count(), 2);
  EXPECT_EQ(view.styleList()->item(0)->text(), QStringLiteral("A gamma"));
  EXPECT_EQ(view.styleList()->item(1)->text(), QStringLiteral("alpha"));
  DStyleView all;
  all.initVal(m_list);
  EXPECT_EQ(all.styleList()->count(), 3);
}

TEST_F(Styles, EditsApplyToTheSelectedStylesOnlyWhenApplied) {
  DStyleView view;
  view.initVal(m_list);
  view.styleList()->item(0)->setSelected(true);
  view.styleList()->item(1)->setSelected(true);
  DFont* sansBefore = m_a->font();
  view.boldBox()->setChecked(true);
  EXPECT_EQ(m_a->font(), sansBefore);
  view.updateDialog();
  EXPECT_EQ(view.itemAt(0)->pendingFont, nullptr);
  view.styleList()->item(0)->setSelected(true);
  view.styleList()->item(1)->setSelected(true);
  view.setBold(true);
  view.foregroundButton()->setColor(QColor(200, 0, 0));
  view.updateStyles();
  EXPECT_EQ(m_a->font()->name(), QStringLiteral("Sans"));
  EXPECT_EQ(m_a->font()->style(), int(DFont::Bold));
  EXPECT_EQ(m_b->font()->name(), QStringLiteral("Serif"));
  EXPECT_EQ(m_b->font()->size(), 12);
  EXPECT_EQ(m_a->foreColor()->red(), 200);
  // The shared objects kept their values: the third style did not change.
  EXPECT_EQ(sansBefore->style(), 0);
  EXPECT_EQ(m_shared->red(), 10);
  EXPECT_EQ(m_c->foreColor(), m_shared);
  EXPECT_EQ(DColor::getColor(10, 20, 30), m_shared);
}

TEST_F(Styles, OnlyAppliedAspectsAreWrittenAndReadBack) {
  DStyleView view;
  view.initVal(m_list);
  view.styleList()->item(0)->setSelected(true);
  view.foregroundButton()->setColor(QColor(1, 2, 3));
  view.updateStyles();
  std::unique_ptr<QDResGroup> group(view.toResources());
  EXPECT_EQ(QString::fromUtf8(QDRes::toText(group.get())).simplified().toStdString(),
            QStringLiteral("STYLES = { STYLE = { name = \"alpha\"; foreground = rgb( 1, 2, 3 ); } }").toStdString());
  DStyleView other;
  DStyle fresh(QStringLiteral("alpha"), nullptr, nullptr, nullptr);
  DStyleList one{&fresh};
  other.initVal(one);
  other.fromResources(group.get());
  ASSERT_TRUE(fresh.foreColor());
  EXPECT_EQ(fresh.foreColor(), DColor::getColor(1, 2, 3));
}

TEST_F(Styles, OneStyleGoesToAGroupAndBackWithoutChangingSharedObjects) {
  std::unique_ptr<QDResGroup> group(DStyleSerialize::styleToResources("s", m_a));
  EXPECT_EQ(QString::fromUtf8(QDRes::toText(group.get())).simplified().toStdString(),
            QStringLiteral("s = { name = \"alpha\"; fore = rgb( 10, 20, 30 ); font = { name = \"Sans\"; size = 10; "
                           "style = 0; } }").toStdString());
  QDRes* parsed = QDRes::readText("s { fore = rgb( 1, 1, 1 ); back = rgb( 2, 2, 2 ); font { size = 20; } }",
                                  QStringLiteral("t"));
  ASSERT_TRUE(parsed);
  DFont* before = m_a->font();
  DStyleSerialize::styleFromResources(parsed->toResGroup(), m_a);
  EXPECT_EQ(m_a->foreColor()->red(), 1);
  EXPECT_EQ(m_a->backColor()->red(), 2);
  EXPECT_EQ(m_a->font()->size(), 20);
  EXPECT_EQ(m_a->font()->name(), QStringLiteral("Sans"));
  EXPECT_EQ(before->size(), 10);
  EXPECT_EQ(m_shared->red(), 10);
  EXPECT_EQ(m_a->name(), QStringLiteral("alpha"));
  delete parsed;
}

TEST_F(Styles, FoundryFamiliesShowTheFamilyFirst) {
  EXPECT_EQ(DStyleView::familyDisplayName(QStringLiteral("abc-def")), QStringLiteral("Def [abc]"));
  EXPECT_EQ(DStyleView::familyDisplayName(QStringLiteral("sans")), QStringLiteral("Sans"));
}

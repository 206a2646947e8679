// The tested-component selector and the setting of the components left out.
#include "windows_fixture.h"

#include "toolkit/qdpropertystore.h"
#include "windows/qdsttagselector.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

QTreeWidgetItem* entry(QDStTagSelector& s, const QString& text) {
  const auto found = s.listView()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
  return found.isEmpty() ? nullptr : found.first();
}

}  // namespace

TEST(TagSelector, TicksByFileAndByItemAndReadsFilesWhoseEntriesAllAgree) {
  TaggedProject t;
  QDStTagSelector s;
  s.append(t.f, false);
  s.append(t.c, true);
  s.append(t.f, true);  // shown already: nothing happens
  s.append(t.h, true);
  ASSERT_EQ(s.listView()->topLevelItemCount(), 3);
  EXPECT_TRUE(s.selectAllButton()->isEnabled());
  EXPECT_FALSE(s.selectFileButton()->isEnabled());
  // Children are always made ticked, and only the top-level entries name their file.
  QTreeWidgetItem* method = entry(s, QStringLiteral("m"));
  ASSERT_NE(method, nullptr);
  EXPECT_EQ(method->checkState(0), Qt::Checked);
  EXPECT_TRUE(method->text(1).isEmpty());
  EXPECT_EQ(entry(s, QStringLiteral("C"))->text(1), t.a->fileKey());

  QStringList files;
  s.getFiles(files, true);
  EXPECT_EQ(files, QStringList{t.b->absolutePath()});  // a.c has f unticked
  QList<QDStTestedTag*> off;
  s.getItems(off, false);
  EXPECT_EQ(off, QList<QDStTestedTag*>{t.f});

  // Clearing the file from a child entry unticks every entry of a.c.
  s.listView()->setCurrentItem(method);
  EXPECT_TRUE(s.selectFileButton()->isEnabled());
  s.selectFile();
  EXPECT_EQ(entry(s, QStringLiteral("f"))->checkState(0), Qt::Checked);
  s.unselectFile();
  QStringList names;
  s.getItems(names, false);
  names.sort();
  QStringList expected{t.c->qualifiedName(), t.m->qualifiedName(), t.f->qualifiedName()};
  expected.sort();
  EXPECT_EQ(names, expected);
  EXPECT_EQ(entry(s, QStringLiteral("h"))->checkState(0), Qt::Checked);

  s.setOnItems(QStringList{t.h->qualifiedName()}, false);
  s.setOnFiles({t.a->absolutePath()}, true);
  names.clear();
  s.getItems(names, false);
  EXPECT_EQ(names, (QStringList{t.m->qualifiedName(), t.h->qualifiedName()}));
  s.selectAll();
  names.clear();
  s.getItems(names, false);
  EXPECT_TRUE(names.isEmpty());
  s.clear();
  EXPECT_FALSE(s.selectAllButton()->isEnabled());
}

TEST(TagSelector, TheSettingListsTheUntickedComponentsOfTheNodesSources) {
  TaggedProject t;
  QDPropertyMapGroup group(QStringLiteral("g"));
  auto* property = new QDPropertyTagSelector(QStringLiteral("excluded"));
  group.addChild(property);
  group.setPropertyStore(t.app->configuration(QStringLiteral("Debug")));
  EXPECT_EQ(property->node(), t.app);

  // Declarations and package bodies are never candidates.
  bool cancelled = true;
  const QList<QDStTestedTag*> all = QDPropertyTagSelectorWidget::candidates(t.app, &cancelled);
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(all, (QList<QDStTestedTag*>{t.f, t.c, t.h}));
  t.sb->setMode(QDStNodeSource::Integrated);
  EXPECT_EQ(QDPropertyTagSelectorWidget::candidates(t.app, &cancelled), (QList<QDStTestedTag*>{t.f, t.c}));
  EXPECT_EQ(QDPropertyTagSelectorWidget::candidates(t.sa, &cancelled), (QList<QDStTestedTag*>{t.f, t.c}));
  t.sb->setMode(QDStNodeSource::Reference);

  // Typed names: empty parts are dropped.
  QDPropertyTagSelectorWidget widget(property);
  widget.lineEdit()->setText(QStringLiteral("f,,gone"));
  EXPECT_EQ(property->classes(), (QStringList{"f", "gone"}));
  EXPECT_EQ(property->displayValue(), QStringLiteral("f,gone"));

  // The dialog shows the stored names unticked; a name no longer a candidate is lost.
  QStringList shownOff;
  QTimer::singleShot(0, [&] {
    QDStTagSelector* s = widget.selector();
    ASSERT_NE(s, nullptr);
    s->getItems(shownOff, false);
    entry(*s, QStringLiteral("h"))->setCheckState(0, Qt::Unchecked);
    static_cast<QDialog*>(s->parentWidget())->accept();
  });
  widget.edit();
  EXPECT_EQ(shownOff, QStringList{t.f->qualifiedName()});
  QStringList stored = property->classes();
  stored.sort();
  EXPECT_EQ(stored, (QStringList{t.f->qualifiedName(), t.h->qualifiedName()}));
  EXPECT_EQ(widget.lineEdit()->text(), property->displayValue());
}

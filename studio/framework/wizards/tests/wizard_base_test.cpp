// The wizard base and the pages: the button row, the wait dialog, the
// directories of generated harnesses (creation, purge and its guards), free
// node names, and the ready-made pages.
#include "wizards_fixture.h"

#include "toolkit/qdpathbox.h"
#include "wizards/qdwizardpages.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PlainWizard : public QDWizard {
public:
  PlainWizard() : QDWizard(nullptr, "plain", false) {}
  int finished = 0, cancelled = 0;
  using QDWizard::setButtonsEnabled;

protected:
  void finish() override { ++finished; }
  void cancel() override { ++cancelled; }
  void help() override {}
};

void touch(const QString& path, const QByteArray& data = "x") {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
}

}  // namespace

TEST(WizardBase, GenerateButtonIsHiddenAndSitsAfterNext) {
  PlainWizard w;
  w.addPage(new QWidget, QStringLiteral("one"));
  w.addPage(new QWidget, QStringLiteral("two"));
  EXPECT_TRUE(w.generateButton()->isHidden());
  w.show();
  QBoxLayout* box = nullptr;
  for (int i = 0; i < w.buttonRow()->count() && !box; ++i) {
    auto* b = qobject_cast<QBoxLayout*>(w.buttonRow()->itemAt(i)->layout());
    if (b && b->indexOf(w.nextButton()) != -1) box = b;
  }
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->indexOf(w.generateButton()), 2);
  EXPECT_TRUE(w.generateButton()->isHidden());
  EXPECT_EQ(w.titleFont().pointSize(), 16);
  EXPECT_TRUE(w.titleFont().italic());
}

TEST(WizardBase, PagesMoveAndFinishAndCancelReachTheWizard) {
  PlainWizard w;
  auto* one = new QWidget;
  auto* two = new QWidget;
  w.addPage(one, QStringLiteral("one"));
  w.addPage(two, QStringLiteral("two"));
  w.show();
  EXPECT_EQ(w.currentPage(), one);
  EXPECT_FALSE(w.backButton()->isEnabled());
  EXPECT_TRUE(w.finishButton()->isHidden());
  w.next();
  EXPECT_EQ(w.currentPage(), two);
  EXPECT_TRUE(w.nextButton()->isHidden());
  EXPECT_FALSE(w.finishButton()->isEnabled());
  w.setFinishEnabled(two, true);
  EXPECT_TRUE(w.finishButton()->isEnabled());
  w.removePage(two);
  EXPECT_EQ(w.pageCount(), 1);
  EXPECT_EQ(w.currentPage(), one);
  w.insertPage(two, QStringLiteral("two"), 0);
  EXPECT_EQ(w.indexOf(two), 0);
  w.setButtonsEnabled(false);
  EXPECT_FALSE(w.cancelButton()->isEnabled());
  w.setButtonsEnabled(true);
  QTest::mouseClick(w.cancelButton(), Qt::LeftButton);
  EXPECT_EQ(w.cancelled, 1);
  EXPECT_EQ(w.result(), QDialog::Rejected);
  w.setFinishEnabled(one, true);
  w.finishButton()->click();
  EXPECT_EQ(w.finished, 1);
}

TEST(WizardBase, WaitDialogShowsOnlyAfterASecond) {
  PlainWizard w;
  w.showWaitDialog(QString(), false, true);
  ASSERT_NE(w.waitDialog(), nullptr);
  EXPECT_TRUE(w.waitDialog()->findChild<QLabel*>()->text().contains(QLatin1String("Please wait during execution...")));
  QTest::qWait(200);
  EXPECT_FALSE(w.waitDialog()->isVisible());
  w.closeWaitDialog();
  EXPECT_EQ(w.waitDialog(), nullptr);

  w.showWaitDialog(QStringLiteral("Updating"), false, true);
  QPointer<QDWaitDialog> first = w.waitDialog();
  emit first->canceled();
  EXPECT_TRUE(w.isCanceled());
  w.showWaitDialog(QStringLiteral("again"), false, true);
  EXPECT_TRUE(first.isNull());
  EXPECT_FALSE(w.isCanceled());
  QTest::qWait(1200);
  EXPECT_TRUE(w.waitDialog()->isVisible());
  w.closeWaitDialog();
  w.closeWaitDialog();
}

TEST(WizardBase, CreateDirectoryReportsItsStatus) {
  BoxAnswers boxes;
  QTemporaryDir dir;
  int status = -1;
  const QString deep = dir.path() + QStringLiteral("/a/b/c");
  EXPECT_TRUE(QDWizard::createDirectory(deep, true, &status));
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(QFileInfo(deep).isDir());
  EXPECT_TRUE(QDWizard::createDirectory(deep, false, &status));
  EXPECT_EQ(status, 2);
  EXPECT_TRUE(boxes.asked.isEmpty());
  touch(dir.path() + QStringLiteral("/file"));
  const QString blocked = dir.path() + QStringLiteral("/file/sub");
  EXPECT_FALSE(QDWizard::createDirectory(blocked, true, &status));
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(boxes.asked.isEmpty());
  EXPECT_FALSE(QDWizard::createDirectory(blocked, false, nullptr));
  ASSERT_EQ(boxes.asked.size(), 1);
  EXPECT_EQ(boxes.lastText(), blocked + QStringLiteral("\n\nUnable to create the directory for the project."));
}

// What a purge may touch: the tree it is given, never what lies beside or
// behind a link, never the directory above.
TEST(WizardBase, PurgeTable) {
  QTemporaryDir dir;
  const QString root = dir.path();
  // A tree of files and directories goes entirely.
  QDir(root).mkpath(QStringLiteral("tree/sub/deeper"));
  touch(root + QStringLiteral("/tree/a"));
  touch(root + QStringLiteral("/tree/sub/b"));
  touch(root + QStringLiteral("/tree/sub/deeper/c"));
  EXPECT_TRUE(QDWizard::purgeDirectory(root + QStringLiteral("/tree")));
  EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/tree")));

  // A hidden file makes the purge fail and the directory stays.
  QDir(root).mkpath(QStringLiteral("hidden"));
  touch(root + QStringLiteral("/hidden/.keep"));
  EXPECT_FALSE(QDWizard::purgeDirectory(root + QStringLiteral("/hidden")));
  EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/hidden/.keep")));

  // A link inside the tree is removed, not followed.
  QDir(root).mkpath(QStringLiteral("precious"));
  touch(root + QStringLiteral("/precious/data"));
  QDir(root).mkpath(QStringLiteral("linked"));
  ASSERT_TRUE(QFile::link(root + QStringLiteral("/precious"), root + QStringLiteral("/linked/to-precious")));
  ASSERT_TRUE(QFile::link(root + QStringLiteral("/precious/data"), root + QStringLiteral("/linked/to-data")));
  EXPECT_TRUE(QDWizard::purgeDirectory(root + QStringLiteral("/linked")));
  EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/linked")));
  EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/precious/data")));

  // A link given as the directory itself goes; its target stays.
  ASSERT_TRUE(QFile::link(root + QStringLiteral("/precious"), root + QStringLiteral("/alias")));
  EXPECT_TRUE(QDWizard::purgeDirectory(root + QStringLiteral("/alias")));
  EXPECT_FALSE(QFileInfo(root + QStringLiteral("/alias")).isSymLink());
  EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/precious/data")));

  // Paths ending in "." or ".." and the empty path are refused.
  QDir(root).mkpath(QStringLiteral("precious/inner"));
  for (const QString& path : {root + QStringLiteral("/precious/inner/.."), root + QStringLiteral("/precious/."),
                              root + QStringLiteral("/precious/inner/../"), QString()}) {
    EXPECT_FALSE(QDWizard::purgeDirectory(path)) << qPrintable(path);
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/precious/data"))) << qPrintable(path);
  }
}

TEST(WizardBase, OutputDirectoryNamesAreDirectChildrenOnly) {
  HostProject host;
  auto* node = new QDStNodeGroup(QStringLiteral("T"), host.project.get(), nullptr);
  const QString intdir = QDWizard::intdirName(node);
  EXPECT_EQ(intdir, QDir::cleanPath(host.dir.path()) + QStringLiteral("/test"));
  EXPECT_EQ(QDWizard::outputDirName(node), intdir + QStringLiteral("/T"));
  struct Case {
    const char* name;
    bool accepted;
  };
  for (const Case& c : {Case{"unit", true}, Case{"unit.1", true}, Case{".", false}, Case{"..", false},
                        Case{"../x", false}, Case{"a/b", false}, Case{"a\\b", false}, Case{"", false}}) {
    node->setName(QString::fromLatin1(c.name));
    EXPECT_EQ(!QDWizard::outputDirName(node).isNull(), c.accepted) << c.name;
    EXPECT_EQ(QDWizard::isDirectChildName(QString::fromLatin1(c.name)), c.accepted) << c.name;
  }
  EXPECT_TRUE(QDWizard::intdirName(nullptr).isNull());
  EXPECT_TRUE(QDWizard::outputDirName(nullptr).isNull());
}

TEST(WizardBase, OnlyDirectoriesTheWizardMadeArePurged) {
  PlainWizard w;
  QTemporaryDir dir;
  // The user chose to reuse an existing directory: its files stay.
  const QString reused = dir.path() + QStringLiteral("/reused");
  QDir().mkpath(reused);
  touch(reused + QStringLiteral("/mine.txt"));
  int status = -1;
  EXPECT_TRUE(w.createOwnedDirectory(reused, true, &status));
  EXPECT_EQ(status, 2);
  EXPECT_TRUE(w.purgeCreatedDirectory(reused));
  EXPECT_TRUE(QFileInfo::exists(reused + QStringLiteral("/mine.txt")));
  // A directory the wizard made goes.
  const QString made = dir.path() + QStringLiteral("/made");
  EXPECT_TRUE(w.createOwnedDirectory(made, true, &status));
  EXPECT_EQ(status, 0);
  touch(made + QStringLiteral("/generated.java"));
  EXPECT_TRUE(w.purgeCreatedDirectory(made));
  EXPECT_FALSE(QFileInfo::exists(made));
}

TEST(WizardBase, GenerateNodeNameTable) {
  HostProject host;
  QDStProject* p = host.project.get();
  struct Case {
    QStringList existing;
    const char* expected;
  };
  const QList<Case> cases = {{{}, "t"},
                             {{QStringLiteral("t")}, "t2"},
                             {{QStringLiteral("t"), QStringLiteral("t2")}, "t3"},
                             {{QStringLiteral("t"), QStringLiteral("t3")}, "t2"},
                             {{QStringLiteral("T")}, "t"}};
  for (const Case& c : cases) {
    p->deleteChildren();
    auto* group = new QDStNodeGroup(QStringLiteral("Group"), p, nullptr);
    for (const QString& name : c.existing) new QDStNodeGroup(name, group, group->last());
    EXPECT_EQ(QDWizard::generateNodeName(QStringLiteral("t"), p), QString::fromLatin1(c.expected))
        << qPrintable(c.existing.join(u','));
  }
}

TEST(WizardBase, RemoveDropsEveryOccurrence) {
  EXPECT_EQ(QDWizard::remove({QStringLiteral("a")}, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")}),
            QStringList{QStringLiteral("b")});
  EXPECT_TRUE(QDWizard::remove({QStringLiteral("a")}, {}).isEmpty());
}

TEST(WizardPages, FrameAndOptionPages) {
  QDWizardPage bare(QString{});
  EXPECT_EQ(bare.descriptionLabel(), nullptr);
  bare.setDesc(QStringLiteral("ignored"));
  QDWizardPage described(QStringLiteral("text"));
  described.setDesc(QStringLiteral("other"));
  EXPECT_EQ(described.descriptionLabel()->text(), QStringLiteral("other"));

  QDInfoPrefPage info(QStringLiteral("e1"), QStringLiteral("e2"), QStringLiteral("e3"), QStringLiteral("d"));
  info.show();
  EXPECT_EQ(info.analysisMode(), 1);
  QTest::mouseClick(info.label(2), Qt::LeftButton);
  EXPECT_EQ(info.analysisMode(), 2);
  info.button(0)->setEnabled(false);
  QTest::mouseClick(info.label(0), Qt::LeftButton);
  EXPECT_FALSE(info.button(0)->isChecked());
  info.setChecked(0);
  EXPECT_EQ(info.analysisMode(), 0);
  info.setChecked(7);
  EXPECT_EQ(info.analysisMode(), 0);

  QDModeChoicePage modes(QStringLiteral("t"), QStringLiteral("e"), QStringLiteral("d"), nullptr, nullptr, true,
                         QStringLiteral("s"), QStringLiteral("m"));
  EXPECT_TRUE(modes.isSingleMode());
  EXPECT_TRUE(modes.isTypicalMode());
  QDModeChoicePage noChoice(QStringLiteral("t"), QStringLiteral("e"), QStringLiteral("d"));
  EXPECT_TRUE(noChoice.isSingleMode());
}

TEST(WizardPages, JavaPageEnablesJarEditorsWithTheCheckBox) {
  QDSettingsJavaPage page(QStringLiteral("java"));
  EXPECT_FALSE(page.manifestEditor()->isEnabled());
  EXPECT_FALSE(page.jarDirectoriesEditor()->isEnabled());
  EXPECT_FALSE(page.isModified());
  page.jarCheckBox()->setChecked(true);
  EXPECT_TRUE(page.manifestEditor()->isEnabled());
  EXPECT_TRUE(page.jarDirectoriesEditor()->isEnabled());
  EXPECT_TRUE(page.isModified());
  page.mainClassCombo()->addItem(QStringLiteral("a.Main"));
  page.clear();
  EXPECT_EQ(page.mainClassCombo()->count(), 0);
  EXPECT_TRUE(page.jarCreation());
}

// The settings file: producers' groups in order, groups of absent owners
// carried over, atomic replacement, and the keys of the studio's
// preferences, the defect tracker and the main window read back.
#include "qdstmwpref.h"
#include "qdstsettings.h"
#include "qdstudio.h"
#include "qdstudiopref.h"
#include "toolkit/qdres.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class GroupProducer : public QDResProducer {
public:
  GroupProducer(const char* tag, const char* key, const QString& value) : m_tag(tag), m_key(key), m_value(value) {}
  QDRes* toResources(const QByteArray&) override {
    return new QDResGroup(m_tag, new QDResString(m_key, m_value));
  }

private:
  QByteArray m_tag, m_key;
  QString m_value;
};

QByteArray readAll(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeText(const QString& file, const QByteArray& text) {
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}

QString stringAt(QDRes* tree, const char* path) {
  QDRes* e = tree ? tree->toResGroup()->child()->search(path) : nullptr;
  return e && e->toResString() ? e->toResString()->value() : QStringLiteral("<missing>");
}

class SettingsFile : public testing::Test {
protected:
  QTemporaryDir dir;
  QString file = dir.filePath(QStringLiteral("ravizarized2.ini"));
};

TEST_F(SettingsFile, WritesTheProducersGroupsInOrderUnderResources) {
  GroupProducer a("STUDIO", "k", "1"), b("MAIN_WINDOW", "k", "2");
  ASSERT_TRUE(QDStSettings::write(file, {&a, &b}));
  std::unique_ptr<QDRes> tree(QDStSettings::read(file));
  ASSERT_TRUE(tree && tree->toResGroup());
  EXPECT_EQ(tree->tag(), QByteArray("Resources"));
  QDRes* first = tree->toResGroup()->child();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->tag(), QByteArray("STUDIO"));
  EXPECT_EQ(first->next()->tag(), QByteArray("MAIN_WINDOW"));
  EXPECT_EQ(stringAt(tree.get(), "MAIN_WINDOW.k"), QStringLiteral("2"));
}

TEST_F(SettingsFile, KeepsTheGroupsOfOwnersAbsentFromThisRun) {
  GroupProducer a("STUDIO", "k", "old"), plugin("TRACER", "colour", "red");
  ASSERT_TRUE(QDStSettings::write(file, {&a, &plugin}));
  // The next run has no tracer plug-in; its group stays, the studio's is new.
  GroupProducer again("STUDIO", "k", "new");
  ASSERT_TRUE(QDStSettings::write(file, {&again}));
  std::unique_ptr<QDRes> tree(QDStSettings::read(file));
  EXPECT_EQ(stringAt(tree.get(), "STUDIO.k"), QStringLiteral("new"));
  EXPECT_EQ(stringAt(tree.get(), "TRACER.colour"), QStringLiteral("red"));
  EXPECT_EQ(tree->toResGroup()->processCount(), 2);
}

TEST_F(SettingsFile, KeepsAnUnreadableFileAsideBeforeReplacingIt) {
  writeText(file, "Resources = { STUDIO = { broken");
  GroupProducer a("STUDIO", "k", "v");
  ASSERT_TRUE(QDStSettings::write(file, {&a}));
  EXPECT_EQ(readAll(file + QStringLiteral(".bad")), QByteArray("Resources = { STUDIO = { broken"));
  std::unique_ptr<QDRes> tree(QDStSettings::read(file));
  EXPECT_EQ(stringAt(tree.get(), "STUDIO.k"), QStringLiteral("v"));
}

TEST_F(SettingsFile, LeavesTheOldFileWholeWhenItCannotBeWritten) {
  GroupProducer a("STUDIO", "k", "v");
  ASSERT_TRUE(QDStSettings::write(file, {&a}));
  const QByteArray before = readAll(file);
  // A directory standing where the temporary file would be written.
  QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  GroupProducer b("STUDIO", "k", "changed");
  const bool written = QDStSettings::write(file, {&b});
  QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  if (written) GTEST_SKIP() << "the directory's permissions do not bind this user";
  EXPECT_EQ(readAll(file), before);
}

// The studio's preferences written and read back through the file.
class PreferenceKeys : public testing::Test {
protected:
  void SetUp() override { QDStudioPref::initStudioPreferences(nullptr); }
  QTemporaryDir dir;
  QString file = dir.filePath(QStringLiteral("ravizarized2.ini"));
};

TEST_F(PreferenceKeys, RoundTripThroughTheSettingsFile) {
  QDStudioPref written;
  written.dataTable()->values[0] = QStringLiteral("|");
  written.dataTable()->values[1] = QString();  // an empty separator is kept as such
  written.dataTable()->values[2] = QStringLiteral(".");
  written.dataTable()->values[3] = QStringLiteral("'");
  written.connections()->setAllowed(false);
  written.environment()->setVariables({{QStringLiteral("A"), QStringLiteral("1")}, {QStringLiteral("B"), QString()}});
  written.configuration()->setToolName(QStringLiteral("git"));
  written.configuration()->setRepository(QStringLiteral("/repo"));
  written.i18n()->setChoice(QStringLiteral("ISO8859-1"));
  written.ravelin()->values[0] = QStringLiteral("REPO");
  written.ravelin()->values[2] = QStringLiteral("joe");
  written.ravelin()->values[3] = QStringLiteral("secret");
  ASSERT_TRUE(QDStSettings::write(file, {&written, written.ravelin(), written.colors()}));

  EXPECT_FALSE(readAll(file).contains("secret")) << "the password is never written";
  std::unique_ptr<QDRes> tree(QDStSettings::read(file));
  QDStudioPref read;
  read.fromResources(tree->toResGroup()->child()->search("STUDIO"));
  EXPECT_EQ(read.csvSeparator(), QStringLiteral("|"));
  EXPECT_EQ(read.csvEscapeSeparator(), QString());
  EXPECT_EQ(read.decimalSeparator(), QStringLiteral("."));
  EXPECT_EQ(read.thousandSeparator(), QStringLiteral("'"));
  EXPECT_FALSE(read.connections()->allowed());
  ASSERT_EQ(read.environment()->variables().size(), 2) << "a pair with an empty value stays";
  EXPECT_EQ(read.environment()->variables()[1].second, QString());
  EXPECT_EQ(read.vcsName(), QStringLiteral("git"));
  EXPECT_EQ(read.repositoryDirectory(), QStringLiteral("/repo"));
  EXPECT_EQ(read.codecForLocale(), QStringLiteral("ISO8859-1"));
  EXPECT_EQ(read.ravelin()->values[0], QStringLiteral("REPO"));
  EXPECT_EQ(read.ravelin()->values[2], QStringLiteral("joe"));
  EXPECT_EQ(read.ravelin()->values[3], QString());
}

TEST_F(PreferenceKeys, GroupsAreWrittenInTheirFixedOrder) {
  QDStudioPref prefs;
  std::unique_ptr<QDRes> group(prefs.toResources(QByteArray()));
  QStringList tags;
  for (QDRes* e = group->toResGroup()->child(); e; e = e->next()) tags.append(QString::fromLatin1(e->tag()));
  EXPECT_EQ(tags.join(u' '), QStringLiteral("general environment_list configuration misc i18n"));
  const QByteArray text = QDRes::toText(group.get());
  EXPECT_LT(text.indexOf("thousand_separator"), text.indexOf("decimal_separator"));
}

TEST_F(PreferenceKeys, EnvironmentListTakesWholePairsOnly) {
  std::unique_ptr<QDRes> tree(QDRes::readText(
      "Resources { STUDIO { environment_list = (\"A\", \"1\", \"\", \"x\", \"B\", \"2\", \"C\"); } }", "test"));
  ASSERT_TRUE(tree);
  QDStudioPref prefs;
  prefs.fromResources(tree->toResGroup()->child());
  // The pair with an empty name is skipped, the last entry without its value ignored.
  EXPECT_EQ(prefs.environment()->variables().size(), 2);
}

TEST_F(PreferenceKeys, ValuesOfTheWrongTypeAreIgnored) {
  std::unique_ptr<QDRes> tree(QDRes::readText(
      "Resources { STUDIO { general { use_connections = 3; } misc { csv_separator = 7; } } }", "test"));
  ASSERT_TRUE(tree);
  QDStudioPref prefs;
  prefs.fromResources(tree->toResGroup()->child());
  EXPECT_TRUE(prefs.connections()->allowed());
  EXPECT_EQ(prefs.csvSeparator(), QStringLiteral(";"));
}

TEST_F(PreferenceKeys, DefectTrackerReadingStopsAtTheFirstUnexpectedEntry) {
  // "UserName" where "DataBase" is due: only the repository is read.
  std::unique_ptr<QDRes> tree(QDRes::readText(
      "Resources { STUDIO { x = 1; } RAVELIN { Repository = \"R\"; UserName = \"u\"; } }", "test"));
  ASSERT_TRUE(tree);
  QDStRavelinPref page(QStringLiteral("Ravelin"), QStringLiteral("Ravl"), QStringLiteral("pref-ravelin"));
  page.fromResources(tree->toResGroup()->child());
  EXPECT_EQ(page.values[0], QStringLiteral("R"));
  EXPECT_EQ(page.values[1], QDStRavelinPref::defaultDatabase());
  EXPECT_EQ(page.values[2], QString());
}

TEST_F(PreferenceKeys, APasswordWrittenInClearIsTakenAndDroppedAtTheNextSave) {
  std::unique_ptr<QDRes> tree(QDRes::readText(
      "Resources { STUDIO { x = 1; } RAVELIN { Repository = \"R\"; DataBase = \"D\"; UserName = \"u\"; "
      "Password = \"pw\"; RecordType = \"Defect\"; } }",
      "test"));
  QDStRavelinPref page(QStringLiteral("Ravelin"), QStringLiteral("Ravl"), QStringLiteral("pref-ravelin"));
  page.fromResources(tree->toResGroup()->child());
  EXPECT_EQ(page.values[3], QStringLiteral("pw"));
  EXPECT_EQ(page.values[4], QStringLiteral("Defect"));
  std::unique_ptr<QDRes> out(page.toResources(QByteArray()));
  EXPECT_FALSE(QDRes::toText(out.get()).contains("pw"));
}

struct CodecCase {
  const char* stored;
  const char* selected;
};

class CodecChoice : public testing::TestWithParam<CodecCase> {};

TEST_P(CodecChoice, SelectsTheEntryOfExactlyThatName) {
  QDStPrefI18N page(QStringLiteral("Internationalization"), QStringLiteral("I18N"), QStringLiteral("pref-int"));
  page.setChoice(QString::fromLatin1(GetParam().stored));
  std::unique_ptr<QWidget> w(page.createWidget(nullptr));
  page.updateContents();
  EXPECT_EQ(page.comboBox()->currentText(), QString::fromLatin1(GetParam().selected));
  page.apply();
  EXPECT_EQ(page.codecForLocale(), QString::fromLatin1(GetParam().stored));
}

INSTANTIATE_TEST_SUITE_P(Table, CodecChoice,
                         testing::Values(CodecCase{"ISO8859-1", "ISO8859-1 -- Western"},
                                         CodecCase{"Big5", "Big5 -- Chinese"},
                                         CodecCase{"ISO8859-8", "ISO8859-8 -- Hebrew, visually ordered"},
                                         CodecCase{"", "Auto Detect"}));

TEST(MainWindowKeys, RecentListsBeyondTheCategoryCountAreIgnored) {
  std::unique_ptr<QDRes> tree(QDRes::readText(
      "MAIN_WINDOW { main_window { window_size { window_size_w = 700; window_size_h = 500; } maximized = false; } "
      "recent_files2 { recent_files_category_number = 2; recent_files_list = ((\"a\"), (\"b\", \"c\"), (\"d\")); } }",
      "test"));
  ASSERT_TRUE(tree);
  QDStMWPref pref;
  pref.fromResources(tree.get());
  EXPECT_EQ(pref.width, 700);
  EXPECT_EQ(pref.height, 500);
  EXPECT_FALSE(pref.maximized());
  ASSERT_EQ(pref.recentFiles.size(), 2);
  EXPECT_EQ(pref.recentFiles[1], (QStringList{QStringLiteral("b"), QStringLiteral("c")}));
}

TEST(MainWindowKeys, AMainWindowEntryThatIsNoGroupReadsNothing) {
  std::unique_ptr<QDRes> tree(QDRes::readText(
      "MAIN_WINDOW { main_window = 3; recent_files2 { recent_files_category_number = 5; } }", "test"));
  QDStMWPref pref;
  pref.fromResources(tree.get());
  EXPECT_EQ(pref.categoryCount, 3);
  EXPECT_TRUE(pref.maximized());
}

}  // namespace

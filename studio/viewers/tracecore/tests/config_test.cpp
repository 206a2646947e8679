// The trace-display configuration: loading, its messages, styles to and
// from settings, naming, and the formatting of times.
#include "testkit.h"

#include <memory>

namespace {

// Loads a configuration text; the messages go to the caught list.
std::unique_ptr<TCFList> load(const char* text) {
  QDRes* res = QDRes::readText(text, QStringLiteral("c.tcf"));
  std::unique_ptr<TCFList> list(loadTCF(res));
  delete res;
  return list;
}

TEST(ConfigTest, ReadsEveryPartOfAConfiguration) {
  MessageCatcher caught;
  auto list = load(kTestTcf);
  ASSERT_EQ(list->count(), 2);
  TCF* tcf = list->findConfiguration(QStringLiteral("Test-Tracer"));
  ASSERT_TRUE(tcf);
  EXPECT_EQ(tcf->idLength(), 2);
  EXPECT_EQ(tcf->controlFlow(), TCF::NESTED);
  EXPECT_EQ(tcf->defaultStyle(TCF::MESSAGE_BODY), tcf->findStyle(1));
  EXPECT_EQ(tcf->defaultStyle(14), nullptr);
  EXPECT_EQ(tcf->findStyle(5)->textStyle(), TCFStyle::BOLD | TCFStyle::ITALIC);
  EXPECT_EQ(tcf->findInstanceType(QStringLiteral("Class"))->effectiveControlFlow(), TCF::NESTED);
  EXPECT_TRUE(tcf->findThreadState(1)->isActiveState);
  EXPECT_EQ(tcf->findGlyphKind(7)->type, TCFGlyphKind::CALL_FAILED);
  EXPECT_EQ(tcf->displayName(), QStringLiteral("Test-Tracer"));
  EXPECT_TRUE(caught.messages.isEmpty()) << qPrintable(caught.messages.join('\n'));
  const TCF* other = list->findConfiguration(QStringLiteral("Other-Tracer"));
  EXPECT_EQ(other->defaultStyle(TCF::WORLD), nullptr);
}

TEST(ConfigTest, ReportsWhatItDrops) {
  const struct {
    const char* text;
    int kept;
    const char* message;
  } cases[] = {
      {"tcf { name = \"A\"; control_flow = TREE; }", 0, "tcf.control_flow must be FLAT or NESTED identifier."},
      {"tcf { id_length = 2; }", 0, "tcf.name must be a defined string"},
      {"tcf { name = \"A\"; id_length = \"two\"; }", 0, "tcf.id_length must be an integer"},
      {"tcf = 3;", 0, "tcf must be a group"},
      {"tcf { name = \"A\"; style { name = \"s\"; id = 3; } style { name = \"t\"; id = 3; } }", 1,
       "tcf.style.id \"3\" already defined."},
      {"tcf { name = \"A\"; style { name = \"s\"; id = 3; text { size = \"big\"; } } }", 1,
       "tcf.style.text.size must be an integer"},
      {"tcf { name = \"A\"; style { name = \"s\"; id = 3; } default_style { time = 9; } }", 1,
       "undefined style 9 for tcf.default_style.time"},
      {"tcf { name = \"A\"; instance_type { id = X; style = 4; } }", 1,
       "undefined style 4 for tcf.instance_type.style.\n"},
      {"tcf { name = \"A\"; instance_type { id = X; naming = ( \"%1\", WHO ); } }", 1,
       "unknown identifier into tcf.instance_type.naming list"},
      {"tcf { name = \"A\"; thread_state { id = 1; } }", 1, "tcf.thread_state.name must defined."},
      {"tcf { name = \"A\"; glyph { id = \"g\"; name = \"n\"; } }", 1, "tcf.glyph.id must be an integer"},
  };
  for (const auto& c : cases) {
    MessageCatcher caught;
    auto list = load(c.text);
    ASSERT_TRUE(list) << c.text;
    EXPECT_EQ(list->count(), c.kept) << c.text;
    ASSERT_EQ(caught.messages.size(), 1) << c.text << qPrintable(caught.messages.join('\n'));
    EXPECT_TRUE(caught.messages[0].endsWith(QLatin1String(c.message))) << qPrintable(caught.messages[0]);
    EXPECT_EQ(caught.sources[0], QStringLiteral("c.tcf")) << c.text;
  }
  EXPECT_EQ(loadTCF(nullptr), nullptr);
}

TEST(ConfigTest, KeepsTheFirstOfTwoStylesWithOneId) {
  MessageCatcher caught;
  auto list = load("tcf { name = \"A\"; style { name = \"s\"; id = 3; } style { name = \"t\"; id = 3; } }");
  EXPECT_EQ(list->first()->findStyle(3)->name(), QStringLiteral("s"));
  EXPECT_EQ(list->first()->styles().count(), 1);
}

TEST(ConfigTest, WritesAStyleToSettingsAndReadsItBack) {
  TCFStyle style(QStringLiteral("loud"), 5);
  style.setTextStyle(TCFStyle::BOLD | TCFStyle::ITALIC);
  style.setTextColor({10, 20, 30});
  style.setBackgroundColor({1, 2, 3});
  style.setLineStyle(TCFStyle::DASH_DOT_LINE);
  style.setArrow(TCFStyle::HALF_ARROW);
  style.setFont(QStringLiteral("Courier"));
  style.setFontSize(9);
  QDResGroup* group = style.toSettings();
  const QByteArray text = QDRes::toText(group);
  EXPECT_TRUE(text.contains("style = ( BOLD, ITALIC)")) << text.constData();
  TCFStyle back(QString(), 0);
  QDRes* reread = QDRes::readText(text, QStringLiteral("style"));
  back.fromSettings(reread, true);
  EXPECT_EQ(back.name(), QStringLiteral("loud"));
  EXPECT_EQ(back.id(), 5);
  EXPECT_EQ(back.textStyle(), 3);
  EXPECT_EQ(back.textColor(), (RGBValue{10, 20, 30}));
  EXPECT_EQ(back.backgroundColor(), (RGBValue{1, 2, 3}));
  EXPECT_EQ(back.lineStyle(), TCFStyle::DASH_DOT_LINE);
  EXPECT_EQ(back.arrow(), TCFStyle::HALF_ARROW);
  EXPECT_EQ(back.font(), QStringLiteral("Courier"));
  EXPECT_EQ(back.fontSize(), 9);
  delete group;
  delete reread;
}

TEST(ConfigTest, BuildsNamesFromNamingLists) {
  TCFNaming naming;
  naming.pattern = QStringLiteral("%1_%2");
  naming.elements = {{TCFNamingElement::TEXT, naming.pattern}, {TCFNamingElement::STATIC_NAME, {}},
                     {TCFNamingElement::D_OCCURENCE, {}}};
  EXPECT_EQ(TDF::instanceName(&naming, 1, QStringLiteral("Phone")), QStringLiteral("Phone_1"));
  EXPECT_EQ(TDF::instanceName(nullptr, 4, QStringLiteral("Phone")), QStringLiteral("obj4:Phone"));
  EXPECT_EQ(TDF::loopName(nullptr, 0, QStringLiteral("2.1"), 7), QStringLiteral("Loop2.1:7"));
}

TEST(ConfigTest, FormatsTimesWithFormatAndUnit) {
  const struct {
    const char* format;
    uint64_t time;
    int unit;
    const char* text;
  } cases[] = {
      {"%ss %mms %uus %nns", 1500, TDF::Nanoseconds, "1us 500ns"},
      {"%ss %mms %uus %nns", 2000000000, TDF::Nanoseconds, "2s"},
      {"%ss %mms %uus %nns", 0, TDF::Nanoseconds, "0ns"},
      {"%0H:%0M.%0s", 75, TDF::Seconds, "0:1.15"},
      {"%v ticks %%", 42, TDF::Seconds, "42 ticks %"},
      {"", 1234, TDF::Seconds, "1234"},
      {"%H h", 6000000, TDF::Hours, "6000000 h"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TDF::formatTimeValue(QString::fromLatin1(c.format), c.time, c.unit), QString::fromLatin1(c.text))
        << c.format << ' ' << c.time;
}

TEST(ConfigTest, ReadsTheInstalledConfiguration) {
  MessageCatcher caught;
  std::unique_ptr<TCFList> list(loadTCFFile(QStringLiteral(DV_TRACECORE_DIR "/tracer.tcf")));
  ASSERT_TRUE(list);
  TCF* tcf = list->findConfiguration(QStringLiteral("Hexorin-Tracer"));
  ASSERT_TRUE(tcf);
  EXPECT_EQ(tcf->idLength(), 2);
  EXPECT_TRUE(tcf->findInstanceType(QStringLiteral("File")));
  EXPECT_TRUE(tcf->findThreadState(1));
  EXPECT_TRUE(caught.messages.isEmpty()) << qPrintable(caught.messages.join('\n'));
  EXPECT_EQ(loadTCFFile(QStringLiteral("/no/such/tracer.tcf")), nullptr);
}

}  // namespace

// The coverage engine on small hand-written descriptions and traces: rates,
// compound conditions (listed and too large to list), reversed hexadecimal
// hits, test and kind switches, and every failure reported through the
// callbacks while the process goes on.
#include "apirik.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

QStringList g_messages;
int g_fatal = 0;

bool collect(int, const char* key, const QStringList& args) {
  g_messages.append(QString::fromLatin1(key) + QLatin1Char(' ') + args.join(QLatin1Char(' ')));
  return true;
}
void fatal() { ++g_fatal; }

// A trace number: hexadecimal digits, least significant first.
QByteArray tio(uint32_t n) {
  QByteArray out;
  do {
    out += "0123456789abcdef"[n & 15];
    n >>= 4;
  } while (n);
  return out;
}

const uint32_t kKey = 77;
const uint32_t kChecksum = 1000u ^ 0x43434F56u;  // CHECKSUM folded with the words of TOKEN "CCOV"

QByteArray description(const QByteArray& expression, const QByteArray& conditions, const QByteArray& extra = "") {
  return "VE 3.0e CCOV\n"
         "@RIK\n  TOKEN=\"CCOV\"\n  SRC=\"t.c\"\n  DIR=\"./\"\n  DATE=0\n  CHECKSUM=1000&77\n"
         "  SUMS\n   (\"&Functions\"=0),\n   (\"Basic &conditions\"=30,\n    \"&Modified conditions\"=31,\n"
         "    \"M&ultiple conditions\"=32)\n"
         "NODE TYPE=FILE NAME=\"t.c\"@@NODE TYPE=FUNCTION NAME=\"f\" VG=2" + extra + "@int f(int a, int b)\n"
         "{@BRANCH MARK=TP ID=0 SUM=0@@/BRANCH@\n"
         "  if (@POPUP@a && b@-POPUP BITCOND=(@head@,@ cond @,@ pairs @,@ ; @,@ others @,@ - @,\"" + expression +
         "\",0,TE,31,32," + conditions + ") /POPUP@)\n"
         "    return 1;\n}\n@/NODE@@/NODE /RIK@\n";
}

QByteArray trace(const QList<uint32_t>& te, const QByteArray& name = "t1") {
  QByteArray t = "NT \"" + name + "\"\nFT " + tio(kKey) + "\nDC " + tio(kChecksum) + "\nTP 0\n";
  for (uint32_t id : te) t += "TE " + tio(id) + "\n";
  return t;
}

class Engine : public ::testing::Test {
protected:
  void SetUp() override {
    g_messages.clear();
    g_fatal = 0;
    ApiRikSetMessageCallback(collect);
    ApiRikSetFatalCallback(fatal);
    context = ApiRikNewContext();
    ApiRikSetMergeTests(context, false);
  }
  void TearDown() override { ApiRikFreeContext(context); }
  QByteArray write(const QString& name, const QByteArray& text) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    return path.toLocal8Bit();
  }
  int load(const QString& name, const QByteArray& text) { return ApiRikLoadFile(context, write(name, text)); }
  // Builds, makes a view and returns "covered/total" of a kind at the root.
  QString rootRate(const QString& kind) {
    RikNode* root = ApiRikGetRootNode(context);
    for (RikSelecter* k = ApiRikGetFirstCoverage(context, view, root); k; k = ApiRikGetNextCoverage(context, k, view, root))
      if (ApiRikGetCoverageName(k) == kind) {
        uint32_t c = 0, t = 0;
        ApiRikGetCoverageCounts(k, root, &c, &t);
        return QStringLiteral("%1/%2").arg(c).arg(t);
      }
    return QStringLiteral("absent");
  }
  void build() {
    ApiRikBuild(context);
    view = ApiRikNewView(context);
  }
  QTemporaryDir dir;
  RikContext* context = nullptr;
  RikView* view = nullptr;
};

TEST(EngineRates, FollowTheRoundingRules) {
  const struct { uint32_t c, t; double rate; } table[] = {
    {1, 2000, 0.1}, {1, 2001, 0.1}, {1999, 2000, 99.9}, {2, 3, 66.7}, {1, 3000, 0.1}, {2999, 3000, 99.9},
    {0, 5, 0}, {5, 5, 100}, {0, 0, -1},
  };
  for (const auto& row : table) EXPECT_NEAR(rik_rate(row.c, row.t), row.rate, 1e-9) << row.c << "/" << row.t;
  EXPECT_EQ(rik_rate_text(0, 0), QStringLiteral("none"));
  EXPECT_EQ(rik_rate_text(2, 3), QStringLiteral("  66.7% (2/3)"));
  EXPECT_EQ(rik_time_text(64800, 18), QStringLiteral("       1hrs 00min"));
  EXPECT_EQ(rik_time_text(18 * 61, 18), QStringLiteral("       2min"));
  EXPECT_EQ(rik_time_text(18 * 3600 * 12, 18), QStringLiteral("      12hrs"));
}

TEST(EngineRates, EvaluatesPrefixExpressionsAndRejectsBadOnes) {
  bool ok = false;
  EXPECT_TRUE(rik_calcul_vector("A..", 3, &ok));
  EXPECT_TRUE(ok);
  EXPECT_FALSE(rik_calcul_vector("A..", 2, &ok));
  EXPECT_TRUE(rik_calcul_vector("X..", 1, &ok));
  EXPECT_TRUE(rik_calcul_vector("N.", 0, &ok));
  rik_calcul_vector("A.Z", 0, &ok);
  EXPECT_FALSE(ok);
  rik_calcul_vector(QByteArray(100000, 'N') + ".", 0, &ok);  // nesting far too deep
  EXPECT_FALSE(ok);
}

TEST_F(Engine, CountsTheCouplesOfAnAndOfTwoConditions) {
  ASSERT_EQ(load("t.fdc", description("A..", "@a@,@b@")), RIK_LOADED_FDC);
  // Vectors 2 (FT) and 3 (TT) prove condition 0; condition 1 would need vector 1.
  ASSERT_EQ(load("t.tio", trace({2, 3})), RIK_LOADED_TIO);
  build();
  EXPECT_EQ(rootRate(QStringLiteral("Functions")), QStringLiteral("1/1"));
  EXPECT_EQ(rootRate(QStringLiteral("Modified conditions")), QStringLiteral("1/2"));
  EXPECT_EQ(rootRate(QStringLiteral("Multiple conditions")), QStringLiteral("2/4"));
  // The popup's detail lists the couples and the vector of no couple (FF) last.
  RikNode* file = ApiRikGetNodeFirstChild(ApiRikGetRootNode(context));
  QString detail;
  for (RikText* t = ApiRikGetFirstText(context, view, file); t; t = ApiRikGetNextText(t))
    if (ApiRikGetTextKind(t) & 0x20) {
      for (RikText* d = ApiRikGetPopupText(context, view, t); d; d = ApiRikGetNextText(d)) detail += ApiRikGetTextString(d);
      break;
    }
  EXPECT_EQ(detail, QStringLiteral("head cond a pairs FT=F,TT=T cond b pairs TF=F,TT=T others  - FF=F"));
  EXPECT_TRUE(g_messages.isEmpty()) << g_messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Engine, SwitchingATestOffAndOnGivesTheSameCounts) {
  ASSERT_EQ(load("t.fdc", description("A..", "@a@,@b@")), RIK_LOADED_FDC);
  ASSERT_EQ(load("t.tio", trace({2, 3}, "first") + trace({1}, "second")), RIK_LOADED_TIO);
  build();
  RikTest* first = ApiRikGetFirstTest(context);
  RikTest* second = ApiRikGetNextTest(first);
  ASSERT_TRUE(second);
  EXPECT_EQ(ApiRikGetTestName(second), QStringLiteral("second"));
  EXPECT_EQ(rootRate(QStringLiteral("Modified conditions")), QStringLiteral("2/2"));
  EXPECT_FALSE(ApiRikSwitchTest(context, view, second));
  EXPECT_EQ(rootRate(QStringLiteral("Modified conditions")), QStringLiteral("1/2"));
  EXPECT_TRUE(ApiRikSwitchTest(context, view, second));
  EXPECT_EQ(rootRate(QStringLiteral("Modified conditions")), QStringLiteral("2/2"));
  // A kind switched off leaves the root's list; the others keep their counts.
  RikNode* root = ApiRikGetRootNode(context);
  RikSelecter* functions = ApiRikGetFirstCoverage(context, view, root);
  ASSERT_EQ(ApiRikGetCoverageName(functions), QStringLiteral("Functions"));
  ApiRikSwitchSelecter(context, view, functions);
  EXPECT_EQ(rootRate(QStringLiteral("Functions")), QStringLiteral("absent"));
  EXPECT_EQ(rootRate(QStringLiteral("Multiple conditions")), QStringLiteral("3/4"));
}

TEST_F(Engine, BoundsADecisionOfThirtyConditionsAndHugeIds) {
  QByteArray expression = QByteArray(29, 'A') + QByteArray(30, '.');
  ASSERT_EQ(load("t.fdc", description(expression, "@c0@,@c1@")), RIK_LOADED_FDC);
  const uint32_t all = (1u << 30) - 1;
  // The last vector and its neighbour in condition 0 prove condition 0; TP FFFFFFFF is a stray id.
  ASSERT_EQ(load("t.tio", trace({all, all - 1}) + "TP ffffffff\nTE ffffffff\n"), RIK_LOADED_TIO);
  QElapsedTimer timer;
  timer.start();
  build();
  EXPECT_EQ(rootRate(QStringLiteral("Modified conditions")), QStringLiteral("1/30"));
  EXPECT_EQ(rootRate(QStringLiteral("Multiple conditions")), QStringLiteral("2/1073741824"));
  EXPECT_LT(timer.elapsed(), 2000);
  EXPECT_EQ(g_fatal, 0);
}

TEST_F(Engine, ReadsHitNumbersLeastSignificantDigitFirst) {
  ASSERT_EQ(load("t.fdc", description("A..", "@a@,@b@")), RIK_LOADED_FDC);
  // "1" then "0": 0x01 is id 1 written "1"; "01" is 0x10, id 16, outside the four vectors.
  ASSERT_EQ(load("t.tio", trace({}) + "TE 01\nTE 1\n"), RIK_LOADED_TIO);
  build();
  EXPECT_EQ(rootRate(QStringLiteral("Multiple conditions")), QStringLiteral("1/4"));
}

TEST_F(Engine, NamesUnnamedTestsAndCountsAcrossFiles) {
  ASSERT_EQ(load("t.fdc", description("A..", "@a@,@b@")), RIK_LOADED_FDC);
  ASSERT_EQ(load("a.tio", "NT\nFT 0\nDC 0\n"), RIK_LOADED_TIO);
  ASSERT_EQ(load("b.tio", "NT\nDT \"today\"\n"), RIK_LOADED_TIO);
  build();
  RikTest* first = ApiRikGetFirstTest(context);
  EXPECT_EQ(ApiRikGetTestName(first), QStringLiteral("Test #1"));
  EXPECT_EQ(ApiRikGetTestName(ApiRikGetNextTest(first)), QStringLiteral("Test #2"));
  EXPECT_EQ(ApiRikGetTestDate(ApiRikGetNextTest(first)), QStringLiteral("today"));
}

TEST_F(Engine, KeepsOneCopyOfADescriptionLoadedTwice) {
  const QByteArray fdc = description("A..", "@a@,@b@");
  ASSERT_EQ(load("t.fdc", fdc), RIK_LOADED_FDC);
  ASSERT_EQ(load("t.fdc", fdc), RIK_LOADED_FDC);
  ASSERT_EQ(load("copy.fdc", fdc), RIK_LOADED_FDC);
  build();
  RikNode* file = ApiRikGetNodeFirstChild(ApiRikGetRootNode(context));
  ASSERT_TRUE(file);
  EXPECT_EQ(ApiRikGetNodeNext(file), nullptr);
  EXPECT_TRUE(g_messages.isEmpty());
}

TEST_F(Engine, ComparesDescriptionVersionsNumerically) {
  QByteArray fdc = description("A..", "@a@,@b@");
  EXPECT_EQ(load("old.fdc", "VE 1.9\n" + fdc.mid(fdc.indexOf('\n') + 1)), RIK_FDC_TOO_OLD);
  EXPECT_EQ(load("new.fdc", "VE 10.0\n" + fdc.mid(fdc.indexOf('\n') + 1)), RIK_LOADED_FDC);
  EXPECT_EQ(load("empty.fdc", ""), RIK_UNKNOWN_FILE);
  EXPECT_EQ(load("line.fdc", "VE 3.0e"), RIK_UNKNOWN_FILE);
  EXPECT_EQ(ApiRikLoadFile(context, dir.filePath(QStringLiteral("missing.fdc")).toLocal8Bit()), RIK_CANNOT_OPEN);
}

// Each bad description is reported through the callbacks and loads nothing.
TEST_F(Engine, ReportsBadDescriptionsThroughTheCallbacks) {
  const struct { const char* name; QByteArray text; int result; const char* message; bool fatal; } table[] = {
    {"bad expression", description("A.Z", "@a@,@b@"), RIK_FAILED, "Bad expression in CalculVector()", true},
    {"31 conditions", description(QByteArray(30, 'A') + QByteArray(31, '.'), "@a@,@b@"), RIK_FAILED,
     "Too many modified conditions in ParseBitCond()", true},
    {"one condition text", description("A..", "@a@"), RIK_FAILED, "No modified conditions texts in ParseBitCond()", true},
    {"VG twice", description("A..", "@a@,@b@", " VG=3"), RIK_FAILED, "don't use twice the same metric", true},
    {"number too large", description("A..", "@a@,@b@").replace("DATE=0", "DATE=99999999999"), RIK_FDC_NO_SECTION,
     "number out of range", false},
    {"empty name", description("A..", "@a@,@b@").replace("NAME=\"f\"", "NAME=\"\""), RIK_FAILED, "Empty String", true},
    {"no /RIK", description("A..", "@a@,@b@").replace(" /RIK", ""), RIK_FDC_NO_SECTION, "syntax error", false},
    {"unterminated string", description("A..", "@a@,@b@").replace("SRC=\"t.c\"", "SRC=\"t.c"), RIK_FDC_NO_SECTION,
     "Lexical error", false},
    {"no section", "VE 3.0e\nno structure here @ RIK\n", RIK_FDC_NO_SECTION, nullptr, false},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    g_messages.clear();
    g_fatal = 0;
    EXPECT_EQ(load(QStringLiteral("bad.fdc"), row.text), row.result);
    if (row.message) {
      const QString all = g_messages.join(QLatin1Char('\n'));
      EXPECT_TRUE(all.contains(QString::fromLatin1(row.message)) || (QString::fromLatin1(row.message) == "Lexical error" &&
                                                                       all.contains("APIRIK_MSG_LEXICAL_ERROR")))
          << all.toStdString();
    }
    EXPECT_EQ(g_fatal > 0, row.fatal);
  }
  build();
  EXPECT_EQ(ApiRikGetNodeFirstChild(ApiRikGetRootNode(context)), nullptr);
}

TEST_F(Engine, StopsABadTraceAtItsFirstError) {
  ASSERT_EQ(load("t.fdc", description("A..", "@a@,@b@")), RIK_LOADED_FDC);
  const struct { QByteArray text; const char* message; } table[] = {
    {"NT\nFT 1\nTP 1\n", "waiting for DC after FT"},
    {"NT\nTP 1\n", "no current file-part"},
    {"EI 1\nTP 1\n", "no current test"},
    {"EI 1\nFT 1\nDC 1\n", "No current test"},
    {"NT\nFT 123456789\n", "Number overflow while reading file"},
    {"NT\nFT 1\nDC 1\nTP\n", "waiting for number after T*"},
    {"NT\n5\n", "unknown construction"},
  };
  for (const auto& row : table) {
    g_messages.clear();
    EXPECT_EQ(load(QStringLiteral("bad.tio"), row.text), RIK_TIO_REJECTED) << row.message;
    EXPECT_TRUE(g_messages.join(QLatin1Char('\n')).contains(QString::fromLatin1(row.message)))
        << g_messages.join(QLatin1Char('\n')).toStdString();
  }
  build();
  EXPECT_EQ(ApiRikGetFirstTest(context), nullptr);
}

TEST_F(Engine, AnswersNullHandlesWithAnInternalErrorAndGoesOn) {
  EXPECT_EQ(ApiRikGetNodeName(nullptr), QString());
  EXPECT_EQ(ApiRikGetFirstCoverage(context, nullptr, ApiRikGetRootNode(context)), nullptr);
  EXPECT_EQ(ApiRikLoadFile(nullptr, "x.fdc"), RIK_FAILED);
  EXPECT_EQ(g_fatal, 3);
  EXPECT_TRUE(g_messages.join(QLatin1Char('\n')).contains(QStringLiteral("Null node")));
  ApiRikSetFatalCallback(nullptr);
  // Without a fatal callback the operation is abandoned all the same.
  EXPECT_EQ(ApiRikGetNodeType(nullptr), 0);
}

TEST_F(Engine, NumbersTopLevelNodesThatShareAName) {
  QByteArray second = description("A..", "@a@,@b@");
  second.replace("CHECKSUM=1000&77", "CHECKSUM=2000&78");
  ASSERT_EQ(load("a.fdc", description("A..", "@a@,@b@")), RIK_LOADED_FDC);
  ASSERT_EQ(load("b.fdc", second), RIK_LOADED_FDC);
  build();
  RikNode* first = ApiRikGetNodeFirstChild(ApiRikGetRootNode(context));
  ASSERT_TRUE(ApiRikGetNodeNext(first));
  EXPECT_EQ(ApiRikGetNodeName(first), QStringLiteral("t.c"));
  EXPECT_EQ(ApiRikGetNodeName(ApiRikGetNodeNext(first)), QStringLiteral("t.c #2"));
  const auto metrics = ApiRikGetNodeMetrics(context, ApiRikGetRootNode(context));
  ASSERT_FALSE(metrics.isEmpty());
  EXPECT_EQ(metrics[1].first, QStringLiteral("APIRIK_MSG_VG_SUM"));
  EXPECT_EQ(metrics[1].second.trimmed(), QStringLiteral("4"));
}

// tests/fixtures/bitcond.fdc holds one element of every kind.
TEST_F(Engine, ResolvesJumpsAlternativesPopupsAndMetrics) {
  ASSERT_EQ(ApiRikLoadFile(context, CVI_FIXTURES "/bitcond.fdc"), RIK_LOADED_FDC);
  build();
  RikNode* file = ApiRikGetNodeFirstChild(ApiRikGetRootNode(context));
  RikNode* function = ApiRikGetNodeFirstChild(file);
  ASSERT_TRUE(function);
  EXPECT_EQ(ApiRikGetNodeName(function), QStringLiteral("f"));
  EXPECT_EQ(rootRate(QStringLiteral("Modified conditions")), QStringLiteral("0/3"));
  EXPECT_EQ(rootRate(QStringLiteral("Multiple conditions")), QStringLiteral("0/8"));
  QString alternative, popup;
  RikNode* jumpTarget = nullptr;
  for (RikText* t = ApiRikGetFirstText(context, view, file); t; t = ApiRikGetNextText(t)) {
    const int kind = ApiRikGetTextKind(t);
    if ((kind & 0x80) && !jumpTarget) jumpTarget = ApiRikGetJumpTarget(t);
    if ((kind & 0x10) && alternative.isEmpty())
      for (RikText* a = ApiRikGetAltText(context, view, t); a; a = ApiRikGetNextText(a)) alternative += ApiRikGetTextString(a);
    if ((kind & 0x20) && popup.isEmpty())
      for (RikText* p = ApiRikGetPopupText(context, view, t); p; p = ApiRikGetNextText(p)) popup += ApiRikGetTextString(p);
  }
  EXPECT_EQ(jumpTarget, function);
  EXPECT_EQ(alternative, QStringLiteral("an alternative text\n"));
  EXPECT_TRUE(popup.startsWith(QStringLiteral("head cond a pairs"))) << popup.toStdString();
  // Nothing ran: the first uncovered line after the first is the condition's, line 3.
  unsigned line = 0;
  EXPECT_TRUE(ApiRikNextUncoveredLine(ApiRikGetFirstText(context, view, file), 1, &line));
  EXPECT_EQ(line, 3u);
  const auto metrics = ApiRikGetNodeMetrics(context, function);
  QMap<QString, QString> byKey;
  for (const auto& row : metrics) byKey.insert(row.first, row.second.trimmed());
  EXPECT_EQ(byKey.value(QStringLiteral("APIRIK_MSG_VG")), QStringLiteral("2"));
  EXPECT_EQ(byKey.value(QStringLiteral("APIRIK_MSG_HALSTEAD_VOCABULARY")), QStringLiteral("9"));
  EXPECT_EQ(byKey.value(QStringLiteral("APIRIK_MSG_HALSTEAD_SIZE")), QStringLiteral("20"));
  EXPECT_EQ(byKey.value(QStringLiteral("APIRIK_MSG_VG_SUM")), QStringLiteral("not computed"));
}

}  // namespace

// The operations the model colouring tool walks with: a top node's key and
// checksum as its traces name them, a node's single-identifier branches, and
// releasing one view while another stays usable.
TEST_F(Engine, GivesKeysBranchesAndReleasesViews) {
  ASSERT_EQ(load("a.fdc", description("A..", "@a@,@b@")), RIK_LOADED_FDC);
  build();
  RikNode* top = ApiRikGetNodeFirstChild(ApiRikGetRootNode(context));
  uint32_t key = 1, checksum = 2;
  EXPECT_EQ(ApiRikGetNodeNameAndKey(top, &key, &checksum), QStringLiteral("t.c"));
  EXPECT_EQ(key, kKey);
  EXPECT_EQ(checksum, kChecksum);
  key = 5;
  ApiRikGetNodeNameAndKey(ApiRikGetRootNode(context), &key, &checksum);
  EXPECT_EQ(key, 5u);

  RikNode* f = ApiRikGetNodeFirstChild(top);
  int mark = -1;
  uint32_t id = 99;
  ASSERT_TRUE(ApiRikGetNodeBranch(f, 0, &mark, &id));
  EXPECT_EQ(mark, 0);
  EXPECT_EQ(id, 0u);
  // The compound condition's branches are ranges and expressions, not single identifiers.
  for (unsigned n = 1; ApiRikGetNodeBranch(f, n, &mark, &id); ++n) EXPECT_LT(n, 8u);
  EXPECT_FALSE(ApiRikGetNodeBranch(nullptr, 0, &mark, &id));
  EXPECT_EQ(g_fatal, 1);

  RikView* second = ApiRikNewView(context);
  ApiRikReleaseView(context, view);
  EXPECT_EQ(g_fatal, 1);
  ApiRikReleaseView(context, view);
  EXPECT_EQ(g_fatal, 2);
  EXPECT_TRUE(g_messages.join(QLatin1Char('\n')).contains(QStringLiteral("Try to release an unexisting view")));
  EXPECT_TRUE(ApiRikGetFirstCoverage(context, second, f));
  ApiRikReleaseView(context, second);
  EXPECT_EQ(g_fatal, 2);
}

// Which link a jump leads to: its own subtree first, then the other children
// of the nearest ancestor (whatever comes earlier in the file), then the other
// trees; an ancestor's own link is no candidate.
TEST_F(Engine, ResolvesJumpsNearestFirst) {
  const QByteArray head = "VE 3.0e CCOV\n@RIK\n  TOKEN=\"CCOV\"\n  SRC=\"%1.c\"\n  DIR=\"./\"\n  DATE=0\n  CHECKSUM=%2&%2\n"
                          "  SUMS\n   (\"&Functions\"=0)\n";
  auto fdc = [&](const char* name, int key, const QByteArray& body) {
    return QString::fromLatin1(head).arg(QLatin1String(name)).arg(key).toLatin1() + body + "@/NODE /RIK@\n";
  };
  ASSERT_EQ(load("a.fdc", fdc("a", 1,
                              "NODE TYPE=FILE NAME=\"a.c\"@@LINK NAME=\"far\"@\n"
                              "@NODE TYPE=FUNCTION NAME=\"early\"@@LINK NAME=\"x\"@@LINK NAME=\"y\"@early\n@/NODE@"
                              "@NODE TYPE=CLASS NAME=\"k\"@\n"
                              "@NODE TYPE=FUNCTION NAME=\"j\"@@LINK NAME=\"self\"@"
                              "@JUMP NAME=\"self\"@to self@/JUMP@\n@JUMP NAME=\"x\"@to x@/JUMP@\n"
                              "@JUMP NAME=\"far\"@to far@/JUMP@\n@JUMP NAME=\"z\"@to z@/JUMP@\n"
                              "@JUMP NAME=\"y\"@to y@/JUMP@\n@/NODE@"
                              "@NODE TYPE=FUNCTION NAME=\"late\"@@LINK NAME=\"x\"@late\n@/NODE@@/NODE@\n")),
            RIK_LOADED_FDC);
  ASSERT_EQ(load("b.fdc", fdc("b", 2, "NODE TYPE=FILE NAME=\"b.c\"@@NODE TYPE=FUNCTION NAME=\"other\"@"
                                      "@LINK NAME=\"z\"@@LINK NAME=\"far\"@other\n@/NODE@")),
            RIK_LOADED_FDC);
  build();
  std::map<QString, QString> targets;
  for (RikNode* top = ApiRikGetNodeFirstChild(ApiRikGetRootNode(context)); top; top = ApiRikGetNodeNext(top)) {
    for (RikText* t = ApiRikGetFirstText(context, view, top); t; t = ApiRikGetNextText(t))
      if (ApiRikGetTextString(t).startsWith(QLatin1String("to ")))
        targets[ApiRikGetTextString(t)] = (ApiRikGetTextKind(t) & 0x80) ? ApiRikGetNodeName(ApiRikGetJumpTarget(t)) : QString();
  }
  EXPECT_EQ(targets[QStringLiteral("to self")], QStringLiteral("j"));
  EXPECT_EQ(targets[QStringLiteral("to x")], QStringLiteral("late"));   // sibling of j before the earlier function
  EXPECT_EQ(targets[QStringLiteral("to y")], QStringLiteral("early"));  // found one level up
  EXPECT_EQ(targets[QStringLiteral("to far")], QStringLiteral("other"));  // the file node's own link is no candidate
  EXPECT_EQ(targets[QStringLiteral("to z")], QStringLiteral("other"));
  EXPECT_EQ(g_fatal, 0);
}

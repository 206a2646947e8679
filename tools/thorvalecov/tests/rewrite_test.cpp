// ThorvaleCov's rewriter on small parts (element rules, jumps, chains, styles),
// and every rewritten fixture read back by the coverage engine: its capsule,
// state, transition and choice-point nodes, no error, and each line that is
// not a written node copied from the input in order.
#include "apirik.h"
#include "modelrewrite.h"
#include "thorvalecov.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

const QByteArray kHeader =
    "VE 3.0e CCOV\nFC \"c.cpp\" \"./\"\nFD 7\n@RIK\n  TOKEN=\"CCOV\"\n  SRC=\"c.cpp\"\n  DIR=\"./\"\n  DATE=7\n"
    "  SUMS\n   (\"&Functions\"=0,\n    \"-&Exits\"=1,\n    \"Functions and exits\"=0+1),\n"
    "   (\"Statement &blocks\"=20)\n"
    "NODE TYPE=FILE NAME=\"c.cpp\"@@ALT@// {{{ZME classifier 'Logical View::Cap'@-ALT@ x@/ALT@\n";

struct Rewritten {
  QByteArray text;
  ModelCounters counters;
};

Rewritten rewrite(int style, const QByteArray& body, QByteArray* said = nullptr) {
  ModelRewriter r(style, "6.5.341.0", [said](const QByteArray& t) { if (said) *said += t; });
  r.startPart(std::nullopt);
  Rewritten out;
  for (const QByteArray& l : (kHeader + body + "@/NODE /RIK@\n").split('\n')) {
    if (l.isEmpty()) continue;
    EXPECT_EQ(r.line(l + '\n', out.text), ModelRewriter::Going);
  }
  ModelRewriter::finishPart(out.text);
  out.counters = r.counters();
  for (const ModelStateRecord& s : r.states())
    if (!r.statesInPlace()) out.text += "[" + s.kind + " " + s.name + " " + QByteArray::number(s.id) + "]";
  return out;
}

TEST(ModelRewriter, OneStateOfEnterExitAndStateMarkers) {
  const Rewritten r = rewrite(2,
                              "// {{{ZME enter 'S'\nvoid @NODE TYPE=FUNCTION NAME=\"a\"@a()\n@BRANCH MARK=TB ID=4 SUM=20@{\n}@/BRANCH@@/NODE@\n"
                              "// {{{ZME exit 'S'\nvoid @NODE TYPE=FUNCTION NAME=\"b\"@b()\n@BRANCH MARK=TB ID=5 SUM=20@{\n}@/BRANCH@@/NODE@\n"
                              "// {{{ZME state 'S'\n@BRANCH MARK=TB ID=6 SUM=20@x;\n");
  EXPECT_EQ(r.counters.states, 3u);
  EXPECT_EQ(r.counters.entryActions, 1u);
  EXPECT_EQ(r.counters.exitActions, 1u);
  EXPECT_TRUE(r.text.endsWith("[enter S 4]")) << r.text.constData();
  EXPECT_TRUE(r.text.contains("@NODE TYPE=METHOD NAME=\"Entry of S\" LINK NAME=\"Cap,TS\"@Entry Action of 'S'\n"
                              "@BRANCH MARK=TB ID=4 SUM=20@{\n}@/BRANCH@@/NODE@\n\n"));
  EXPECT_TRUE(r.text.contains("LINK NAME=\"Cap,XS\"@Exit Action of 'S'\n@BRANCH MARK=TB ID=5"));
  EXPECT_FALSE(r.text.contains("ID=6"));
}

TEST(ModelRewriter, ATransitionWithAJumpGetsTheJumpInPlaceOfItsLink) {
  const Rewritten r = rewrite(2,
                              "\n// {{{ZME transition 't'\nvoid @NODE TYPE=FUNCTION NAME=\"t\"@t()\n"
                              "@BRANCH MARK=TB ID=9 SUM=20@{@COMMENT@/*DVL_JUMP_NAME*=f;g*/@/COMMENT@\n}@/BRANCH@@/NODE@\n");
  EXPECT_TRUE(r.text.contains("\n@NODE TYPE=TRANSITION NAME=\"t\"@Transition @BRANCH MARK=TB ID=9 SUM=1@'t'@/BRANCH@\n"
                              "@BRANCH MARK=TB ID=9 SUM=1 JUMP NAME=f@g@/JUMP /BRANCH /NODE@\n@/NODE /RIK@\n"))
      << r.text.constData();
  EXPECT_FALSE(r.text.contains("DVL_JUMP_NAME"));
  EXPECT_FALSE(r.text.contains("LINK"));
  EXPECT_EQ(r.counters.transitions, 1u);
}

TEST(ModelRewriter, ARepeatedTransitionChainWritesNothing) {
  QByteArray said;
  const QByteArray chain =
      "INLINE_CHAINS void @NODE TYPE=FUNCTION NAME=\"c\"@c()\n@BRANCH MARK=TB ID=3 SUM=20@{\n"
      "@COMMENT@// transition 'go'@/COMMENT@\nrtgChainBegin( 1, \"go\" );\nrtgTransitionEnd();\n}@/BRANCH@@/NODE@\n";
  const Rewritten r = rewrite(2, chain + chain, &said);
  EXPECT_EQ(r.counters.transitions, 1u);
  EXPECT_EQ(r.text.count("TYPE=TRANSITION"), 1);
  EXPECT_EQ(r.text.count("SUM=20@{\n@COMMENT@ @/COMMENT@\n}@/BRANCH@@/NODE@\n\n"), 1);
  EXPECT_EQ(said, QByteArray("ENQUEUE ... [go]!\n"));
}

TEST(ModelRewriter, AnOperationMarkerNotFollowedByANodeGivesNothing) {
  const Rewritten none = rewrite(2, "// {{{ZME operation 'op()'\nint x;\n@BRANCH MARK=TB ID=2 SUM=20@{\n}@/BRANCH@@/NODE@\n");
  EXPECT_EQ(none.counters.operations, 0u);
  EXPECT_FALSE(none.text.contains("Operation"));
  const Rewritten one = rewrite(
      2, "// {{{ZME operation 'op()'\nvoid @NODE TYPE=FUNCTION NAME=\"op\"@op()\n@BRANCH MARK=TB ID=2 SUM=20@{\n a; // {{{ZME x\n}@/BRANCH@@/NODE@\n");
  EXPECT_EQ(one.counters.operations, 1u);
  EXPECT_TRUE(one.text.contains("@Operation 'op()'\n@BRANCH MARK=TB ID=2 SUM=20@{\n a; //        x\n}@/BRANCH@@/NODE@\n\n"));
}

TEST(ModelRewriter, OlderStylesNeedTheClassifierInTheMarker) {
  const QByteArray body = "// {{{ZME state 'S'\n@BRANCH MARK=TB ID=1 SUM=20@x;\n"
                          "// {{{ZME classifier 'L::Cap' state 'T'\n@BRANCH MARK=TB ID=2 SUM=20@y;\n";
  for (int style : {0, 1}) {
    const Rewritten r = rewrite(style, body);
    EXPECT_EQ(r.counters.states, 1u);
    EXPECT_TRUE(r.text.endsWith("[state T 2]"));
  }
  EXPECT_EQ(rewrite(2, body).counters.states, 2u);
}

TEST(ModelRewriter, KeepsIdentifiersAbove65535) {
  const Rewritten r = rewrite(2, "// {{{ZME state 'S'\n@BRANCH MARK=TB ID=70000 SUM=20@x;\n");
  EXPECT_TRUE(r.text.endsWith("[state S 70000]"));
}

TEST(ThorvaleCovVersions, SelectTheStyleOrRefuse) {
  const struct { const char* version; int style; const char* error; } table[] = {
      {"6.4.155.9", 0, ""}, {"6.4.156.0", 1, ""}, {"6.4.200.1", 1, ""}, {"6.4.344.9", 1, ""}, {"6.4.345.0", 2, ""},
      {"6.5.103.0", 2, ""}, {"6.5.341.0", 2, ""}, {"6.6.0.0", 2, ""}, {"7.0.0.0", 2, ""},
      {"6.5.102.9", -1, "6.5.104.y"}, {"5.9.999.0", -1, "6.5.x.y"}, {"6.5", -1, "Malformed"}, {"", -1, "Malformed"}};
  for (const auto& row : table) {
    QString error;
    EXPECT_EQ(tvc_style_of(QString::fromLatin1(row.version), &error), row.style) << row.version;
    EXPECT_TRUE(error.contains(QLatin1String(row.error))) << row.version;
  }
}

// --- The rewritten fixtures in the engine.

QStringList g_errors;
bool collect(int level, const char* key, const QStringList& args) {
  if (level == 2) g_errors << QString::fromLatin1(key) + u' ' + args.join(u' ');
  return true;
}

QList<QByteArray> lines(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(path);
  return f.readAll().split('\n');
}

// Output lines that are not node texts of the rewriter, in order, must be input lines in order.
void expectCopiedFromInput(const QString& in, const QString& out) {
  static const QRegularExpression written(QStringLiteral(
      "^(VE .* Thorvale .*|   \\(\"&States\"=0,|    \"&Transitions\"=1\\),|NODE TYPE=CAPSULE NAME=.*|"
      "@NODE TYPE=(STATE|TRANSITION|CHOICE_POINT|METHOD) .*|@BRANCH MARK=TB ID=\\d+ SUM=1 JUMP .*|@/NODE@|@/NODE /RIK@|)$"));
  const QList<QByteArray> input = lines(in);
  QList<QByteArray> output = lines(out);
  for (qsizetype i = 0; i + 2 < output.size(); ++i)
    if (output[i + 1] == "@COMMENT@ @/COMMENT@") output.remove(i, 3);  // chain end
  qsizetype at = 0;
  for (const QByteArray& l : output) {
    if (written.match(QString::fromLatin1(l)).hasMatch()) continue;
    while (at < input.size() && input[at] != l) ++at;
    ASSERT_LT(at, input.size()) << "not from the input: " << l.constData() << " in " << qPrintable(out);
    ++at;
  }
}

struct Expected {
  const char* version;
  const char* file;
  QStringList nodes;  // "kind name" of the top node and its children
};

TEST(ThorvaleCovOutput, LoadsInTheEngineAndKeepsTheInputLines) {
  const Expected table[] = {
      {"6.5.341.0", "Capsule1.fdc",
       {"30 Capsule1", "28 :TOP:Idle", "28 :TOP:Busy", "16 Entry of :TOP:Idle", "16 Exit of :TOP:Idle", "16 reset()",
        "29 :TOP:Idle:J1:start", "29 :TOP:Busy:J2:stop", "31 :TOP:J3:full", "31 Guard on :TOP:Busy:J4:tick",
        "29 :TOP:Busy:J5:timeout"}},
      {"6.5.341.0", "Support.fdc", {"30 Capsule2", "28 :TOP:Waiting", "28 :TOP:Running"}},
      {"6.4.100.0", "Capsule3.fdc",
       {"30 Capsule3", "28 :TOP:Ready", "16 Entry of :TOP:Ready", "29 :TOP:Ready:J1:go", "29 Ready:go", "29 Done:back"}},
      {"6.4.200.1", "Capsule3.fdc",
       {"30 Capsule3", "28 :TOP:Ready", "16 Entry of :TOP:Ready", "29 :TOP:Ready:J1:go", "29 :TOP:Done:J2:back"}},
      {"7.0.0.0", "Capsule3.fdc",
       {"30 Capsule3", "28 :TOP:Ready", "16 Entry of :TOP:Ready", "29 :TOP:Ready:J1:go", "29 :TOP:Done:J2:back"}},
  };
  ApiRikSetMessageCallback(collect);
  for (const Expected& e : table) {
    QTemporaryDir in, out;
    const QString file = QString::fromLatin1(e.file);
    ASSERT_TRUE(QFile::copy(QStringLiteral(TVC_FIXTURES "/") + file, in.filePath(file)));
    std::fflush(stdout);
    ASSERT_EQ(tvc_run(in.path(), out.path(), QString::fromLatin1(e.version)), 1);
    g_errors.clear();
    RikContext* c = ApiRikNewContext();
    ASSERT_EQ(ApiRikLoadFile(c, out.filePath(file).toLocal8Bit()), RIK_LOADED_FDC);
    ApiRikBuild(c);
    EXPECT_TRUE(g_errors.isEmpty()) << qPrintable(g_errors.join(u'\n'));
    QStringList nodes;
    RikNode* top = ApiRikGetNodeFirstChild(ApiRikGetRootNode(c));
    ASSERT_TRUE(top);
    EXPECT_FALSE(ApiRikGetNodeNext(top));
    nodes << QStringLiteral("%1 %2").arg(ApiRikGetNodeType(top)).arg(ApiRikGetNodeName(top));
    for (RikNode* n = ApiRikGetNodeFirstChild(top); n; n = ApiRikGetNodeNext(n))
      nodes << QStringLiteral("%1 %2").arg(ApiRikGetNodeType(n)).arg(ApiRikGetNodeName(n));
    EXPECT_EQ(nodes, e.nodes) << e.version << " " << e.file;
    ApiRikFreeContext(c);
    expectCopiedFromInput(in.filePath(file), out.filePath(file));
  }
  ApiRikSetMessageCallback(nullptr);
}

}  // namespace

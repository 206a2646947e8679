// Resource files: what texts read as, search, messages, and the writer's
// round trip over a corpus of every entry type and escape.
#include "toolkit/qdres.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cfloat>

#include <clocale>
#include <memory>
#include <random>

namespace {

struct Message {
  int line;
  int column;
  QString text;
};

// Reads a text and records the messages it gives.
class ResRead {
public:
  explicit ResRead(const QByteArray& text, bool crMode = false) {
    QDRes::setErrorHandler([this](const QString&, int line, int column, const QString& message) {
      messages.push_back({line, column, message});
    });
    root.reset(QDRes::readText(text, QStringLiteral("t.res"), crMode));
    errors = QDRes::errorCount();
    QDRes::setErrorHandler(nullptr);
  }
  std::unique_ptr<QDRes> root;
  std::vector<Message> messages;
  int errors = 0;
};

QByteArray sourceFile(const char* name) {
  QFile f(QStringLiteral(DV_TOOLKIT_TESTS "/resources/") + QLatin1String(name));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
  return f.readAll();
}

TEST(ResourceFile, EmptyTextsAndCommentsGiveNullWithoutErrors) {
  for (const char* text : {"", "  \n\t\n", "// only a comment\n# and another\n"}) {
    ResRead r(text);
    EXPECT_EQ(r.root, nullptr) << text;
    EXPECT_EQ(r.errors, 0) << text;
  }
}

TEST(ResourceFile, ValuesReadAsTheTableSays) {
  {
    ResRead r("x = -;");
    ASSERT_TRUE(r.root && r.root->toResInt());
    EXPECT_EQ(r.root->toResInt()->value(), 0);
  }
  {
    ResRead r("x = .;");
    ASSERT_TRUE(r.root && r.root->toResFloat());
    EXPECT_EQ(r.root->toResFloat()->value(), 0.0f);
  }
  // Character escapes are hexadecimal, as the writer writes them.
  for (const char* text : {"x = 'a';", "x = '&#29;';", "x = '&#0029;';"}) {
    ResRead r(text);
    ASSERT_TRUE(r.root && r.root->toResChar()) << text;
    EXPECT_EQ(r.root->toResChar()->value(), QChar(text[5] == 'a' ? u'a' : u')')) << text;
  }
  {
    ResRead r("x = ( , 1 );");
    ASSERT_TRUE(r.root && r.root->toResList());
    EXPECT_EQ(r.root->toResList()->count(), 1);
    EXPECT_EQ(r.root->toResList()->at(0)->toResInt()->value(), 1);
  }
  for (const char* text : {"a { b = 1; }", "a = { b = 1; };"}) {
    ResRead r(text);
    ASSERT_TRUE(r.root && r.root->toResGroup()) << text;
    EXPECT_EQ(r.root->tag(), "a");
    EXPECT_EQ(r.root->toResGroup()->count(), 1);
    EXPECT_TRUE(r.root->toResGroup()->child()->isTagType("b", QDRes::Int));
  }
  {
    ResRead r("true = 1;");
    ASSERT_TRUE(r.root);
    EXPECT_TRUE(r.root->isTagType("true", QDRes::Int));
  }
  {
    ResRead r("NAME = value\n", true);
    ASSERT_TRUE(r.root && r.root->toResIdentifier());
    EXPECT_EQ(r.root->toResIdentifier()->value(), "value");
  }
}

TEST(ResourceFile, SyntaxErrorsGiveNullAndOneMessage) {
  for (const char* text : {"x = ( 1, );", "x = 1;;", "NAME = value;\n", "x = rgb;", "x = (1;", "{ x = 1; }"}) {
    ResRead r(text, QByteArray(text).startsWith("NAME"));
    EXPECT_EQ(r.root, nullptr) << text;
    ASSERT_EQ(r.messages.size(), 1u) << text;
    EXPECT_EQ(r.messages[0].text, "syntax error") << text;
  }
  // A backslash does not escape a quote: the string ends there.
  ResRead quoted("x = \"a\\\"b\";");
  EXPECT_EQ(quoted.root, nullptr);
  ASSERT_FALSE(quoted.messages.empty());
  EXPECT_EQ(quoted.messages[0].text, "syntax error");
}

TEST(ResourceFile, ABadCharacterEscapeIsTwoLexicalErrorsThenASyntaxError) {
  ResRead r("x = '&#4;';\n");
  EXPECT_EQ(r.root, nullptr);
  ASSERT_EQ(r.messages.size(), 3u);
  EXPECT_EQ(r.messages[0].text, "unexpected input character");
  EXPECT_EQ(r.messages[0].column, 5);
  EXPECT_EQ(r.messages[1].text, "unexpected input character");
  EXPECT_EQ(r.messages[1].column, 6);
  EXPECT_EQ(r.messages[2].text, "syntax error");
}

TEST(ResourceFile, LexicalErrorsAfterASyntaxErrorAreStillReported) {
  ResRead r("x = 1;; y = 2; @ z = 3;");
  EXPECT_EQ(r.root, nullptr);
  ASSERT_EQ(r.messages.size(), 2u);
  EXPECT_EQ(r.messages[1].text, "unexpected input character");
  EXPECT_EQ(r.errors, 2);
}

TEST(ResourceFile, RgbComponentsAboveTheRangeAreReportedAndLimited) {
  ResRead r("c = rgb( 300, 300, 0 );");
  ASSERT_TRUE(r.root && r.root->toResRGB());
  EXPECT_EQ(r.root->toResRGB()->value(), (RGBValue{255, 255, 0}));
  ASSERT_EQ(r.messages.size(), 2u);
  EXPECT_EQ(r.messages[0].text, "rgb R value not in [0..255]\n");
  EXPECT_EQ(r.messages[0].column, 10);
  EXPECT_EQ(r.messages[1].text, "rgb G value not in [0..255]\n");
  ResRead negative("c = rgb( 1, -4, 2 );");
  EXPECT_EQ(negative.root->toResRGB()->G(), 0);
  EXPECT_EQ(negative.errors, 1);
}

TEST(ResourceFile, PositionsAfterAMultiLineStringCountItsLines) {
  ResRead r("a = \"one\ntwo\nthree\";\n  b = 1;\n");
  ASSERT_TRUE(r.root && r.root->next());
  EXPECT_EQ(r.root->srcLine(), 1);
  EXPECT_EQ(r.root->next()->srcLine(), 4);
  EXPECT_EQ(r.root->next()->srcColumn(), 3);
  EXPECT_EQ(r.root->srcFileName(), "t.res");
  ResRead bad("a = \"x\ny\";\n@\n");
  ASSERT_EQ(bad.messages.size(), 1u);
  EXPECT_EQ(bad.messages[0].line, 3);
}

TEST(ResourceFile, NestingBeyondTheParserStackIsRefused) {
  QByteArray deep;
  for (int i = 0; i < 400; ++i) deep += "g { ";
  for (int i = 0; i < 400; ++i) deep += "} ";
  ResRead r(deep);
  EXPECT_EQ(r.root, nullptr);
  ASSERT_FALSE(r.messages.empty());
  EXPECT_EQ(r.messages[0].text, "yacc stack overflow");
  QByteArray fine;
  for (int i = 0; i < 100; ++i) fine += "g { ";
  for (int i = 0; i < 100; ++i) fine += "} ";
  EXPECT_NE(ResRead(fine).root, nullptr);
}

TEST(ResourceFile, SearchFollowsDottedPathsAndIndexes) {
  ResRead r("a { b = 1; b { c = 2; } }");
  ASSERT_TRUE(r.root);
  EXPECT_EQ(r.root->search("a.b"), r.root->search("a.b[0]"));
  ASSERT_TRUE(r.root->search("a.b") && r.root->search("a.b")->toResInt());
  ASSERT_TRUE(r.root->search("a.b[1].c"));
  EXPECT_EQ(r.root->search("a.b[1].c")->toResInt()->value(), 2);
  for (const char* missing : {"a.x", "a.b.c", "a.b[2]", "", "a..b", "[0]", "a.[1]"})
    EXPECT_EQ(r.root->search(missing), nullptr) << missing;
  EXPECT_EQ(r.root->search("a/b[1].c", '/')->toResInt()->value(), 2);
  const char* const paths[] = {"a", "b[1]", "c", nullptr};
  EXPECT_EQ(r.root->search(paths), r.root->search("a.b[1].c"));
}

TEST(ResourceFile, TranslatedStringsKeepTheirTexts) {
  ResRead r("n = QT_TR_NOOP( \"Name\" ); m = QT_TRANSLATE_NOOP( \"\", \"Raw\" );");
  ASSERT_TRUE(r.root && r.root->toResString() && r.root->next());
  const QDResString* n = r.root->toResString();
  EXPECT_TRUE(n->hasTranslation());
  EXPECT_EQ(n->translateContext(), "Resources");
  EXPECT_EQ(n->value(), "Name");
  EXPECT_TRUE(n->translateComment().isEmpty());
  EXPECT_TRUE(r.root->next()->toResString()->hasTranslation());
  EXPECT_EQ(r.root->next()->toResString()->value(), "Raw");
  EXPECT_EQ(QDRes::toText(r.root.get()),
            "n = QT_TRANSLATE_NOOP( \"Resources\", \"Name\" );\nm = QT_TRANSLATE_NOOP( \"\", \"Raw\" );\n");
}

TEST(ResourceFile, WriterFormsEveryTypeAsTheSyntaxWants) {
  auto* list = new QDResList("b", new QDResInt(QByteArray(), 1));
  list->child()->append(new QDResInt(QByteArray(), 2));
  list->child()->append(new QDResString(QByteArray(), QStringLiteral("x")));
  list->processCount();
  std::unique_ptr<QDRes> group(new QDResGroup("g", list));
  list->append(new QDResChar("c", QChar(10)));
  list->append(new QDResChar("e", QChar(233)));
  list->append(new QDResChar("q", QChar(u'q')));
  list->append(new QDResFloat("f", 1.0f / 3));
  list->append(new QDResFloat("big", 1e7f));
  list->append(new QDResBoolean("t", true));
  list->append(new QDResIdentifier("i", "word"));
  list->append(new QDResRGB("colour", 1, 2, 3));
  list->append(new QDResString("s", QString::fromUtf8("a\"b&c\xc3\xa9\n")));
  list->append(new QDResString("empty", QString()));
  list->append(new QDResString("tr", QStringLiteral("ctx"), QStringLiteral("src"), QStringLiteral("cmt")));
  EXPECT_EQ(QDRes::toText(group.get()),
            "g = {\n"
            "  b = ( 1, 2, \"x\");\n"
            "  c = '&#0A;';\n"
            "  e = '&#00E9;';\n"
            "  q = 'q';\n"
            "  f = 0.333333;\n"
            "  big = 1e+07;\n"
            "  t = true;\n"
            "  i = word;\n"
            "  colour = rgb( 1, 2, 3 );\n"
            "  s = \"a&#22;b&#26;c&#C3;&#A9;&#0A;\";\n"
            "  empty = \"\";\n"
            "  tr = QT_TRANSLATE_NOOP( \"ctx\", \"src\", \"cmt\" );\n"
            "}\n");
}

// The writer gives large and small floats in the exponent form: what it
// writes reads back, and values beyond a float's range keep its nearest end.
TEST(ResourceFile, FloatsInTheExponentFormReadBack) {
  for (const float value : {1e7f, -2.5e-5f, 3.40282e38f, 123456789.0f, 1.0f, -0.0f, 100.0f}) {
    const std::unique_ptr<QDRes> written(new QDResFloat("x", value));
    const QByteArray text = QDRes::toText(written.get());
    ResRead r(text);
    ASSERT_TRUE(r.root && r.root->toResFloat()) << text.constData();
    EXPECT_EQ(QDRes::toText(r.root.get()), text);
  }
  const struct {
    const char* text;
    float value;
  } cases[] = {{"x = 1e+07;", 1e7f}, {"x = 2.5E-3;", 2.5e-3f}, {"x = -.5e1;", -5.0f},
               {"x = 1e39;", FLT_MAX}, {"x = -1e999;", -FLT_MAX}, {"x = 1e-999;", 0.0f}};
  for (const auto& c : cases) {
    ResRead r(c.text);
    ASSERT_TRUE(r.root && r.root->toResFloat()) << c.text;
    EXPECT_EQ(r.root->toResFloat()->value(), c.value) << c.text;
  }
}

TEST(ResourceFile, WritingFloatsLeavesTheProcessLocaleAlone) {
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  QDResFloat f("f", 2.5f);
  EXPECT_EQ(QDRes::toText(&f), "f = 2.5;\n");
  EXPECT_EQ(before, std::setlocale(LC_NUMERIC, nullptr));
}

TEST(ResourceFile, CorpusRoundTripIsByteIdenticalOnTheSecondPass) {
  for (const char* name : {"corpus.res", "crlf.res"}) {
    ResRead first(sourceFile(name));
    ASSERT_TRUE(first.root) << name;
    EXPECT_EQ(first.errors, 0) << name;
    const QByteArray written = QDRes::toText(first.root.get());
    ResRead second(written);
    ASSERT_TRUE(second.root) << name << "\n" << written.constData();
    EXPECT_EQ(QDRes::toText(second.root.get()), written) << name;
  }
  // The first pass is the writer's canonical form of the corpus.
  ResRead corpus(sourceFile("corpus.res"));
  EXPECT_EQ(QDRes::toText(corpus.root.get()), sourceFile("corpus.written.res"));
}

TEST(ResourceFile, WriteFileReplacesTheFileWholeAndReadsBack) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("out.res"));
  ResRead r(sourceFile("corpus.res"));
  ASSERT_TRUE(QDRes::writeFile(path, r.root.get()));
  std::unique_ptr<QDRes> back(QDRes::read(path));
  ASSERT_TRUE(back);
  EXPECT_EQ(QDRes::toText(back.get()), QDRes::toText(r.root.get()));
  EXPECT_EQ(back->srcFileName(), path);
  EXPECT_FALSE(QDRes::writeFile(dir.filePath(QStringLiteral("no/such/dir/out.res")), r.root.get()));
  EXPECT_EQ(QDRes::read(dir.filePath(QStringLiteral("missing.res"))), nullptr);
}

TEST(ResourceFile, EncodeAndDecodeAreInverseOnAnyBytes) {
  std::mt19937 random(27);
  for (int round = 0; round < 200; ++round) {
    QByteArray bytes;
    for (int i = int(random() % 40); i > 0; --i) bytes += char(random() % 256);
    const QByteArray encoded = QDResString::encode(bytes);
    EXPECT_EQ(QDResString::decode(encoded), bytes);
    for (const char c : encoded) EXPECT_TRUE(c >= 0x20 && static_cast<unsigned char>(c) < 0x80 && c != '"');
  }
}

TEST(ResourceFile, DecodeDropsBrokenEscapesAsDescribed) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"a&b", "ab"}, {"&#x", "x"}, {"&#4x", "x"}, {"&#29x", ")x"}, {"&#29;x", ")x"}, {"&", ""},
               {"&#", ""},    {"&#4", ""}};
  for (const auto& c : cases) EXPECT_EQ(QDResString::decode(c.in), QByteArray(c.out)) << c.in;
  EXPECT_TRUE(QDResString::decode(QByteArray()).isNull());
}

TEST(ResourceFile, ListsAnswerIndexAndTypeQuestions) {
  ResRead r("l = ( 1, 2, 3 ); m = ( );");
  QDResList* l = r.root->toResList();
  ASSERT_TRUE(l);
  EXPECT_EQ((*l)[2]->toResInt()->value(), 3);
  EXPECT_EQ(l->at(3), nullptr);
  EXPECT_EQ(l->at(-1), nullptr);
  EXPECT_TRUE(l->isListOf(QDRes::Int));
  EXPECT_TRUE(l->isNtupleOf(3, QDRes::Int));
  EXPECT_FALSE(l->isNtupleOf(2, QDRes::Int));
  EXPECT_TRUE(r.root->next()->toResList()->isListOf(QDRes::String));
  EXPECT_STREQ(QDRes::typeString(QDRes::Char), "Char");
  EXPECT_STREQ(QDRes::typeString(42), "<unknown QDRes::Type>");
}

TEST(ResourceFile, NewlineModeReadsTargetPackageFiles) {
  ResRead r("CC = gcc\nFLAGS = ( \"-g\", \"-O2\" )\nGROUP {\n  X = 1\n}\nN = 3\n", true);
  ASSERT_TRUE(r.root) << (r.messages.empty() ? "" : qPrintable(r.messages[0].text));
  EXPECT_EQ(r.root->search("GROUP.X")->toResInt()->value(), 1);
  EXPECT_EQ(r.root->search("N")->toResInt()->value(), 3);
  EXPECT_EQ(r.root->search("FLAGS")->toResList()->count(), 2);
}

TEST(ResourceFile, LongChainsAreFreedWithoutDeepRecursion) {
  QByteArray text = "l = ( 0";
  for (int i = 1; i < 300000; ++i) text += ", 1";
  text += " );";
  ResRead r(text);
  ASSERT_TRUE(r.root);
  EXPECT_EQ(r.root->toResList()->count(), 300000);
}

}  // namespace

// Syntax files: reading and its diagnostics, the choice of transitions, the
// colouring of paragraphs carried across lines, the bracket balance check,
// and the shipped syntax files.
#include "qdsteditormanager.h"
#include "qdstscanner.h"
#include "qdstsyntax.h"

#include "toolkit/qdres.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

QStringList g_warnings;

void collect(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtWarningMsg) g_warnings.append(text);
}

// Paragraphs held in memory, with the end states their colouring gave.
class Paragraphs : public QDstParagraphSource {
public:
  QStringList texts;
  QList<int> states;
  int paragraphCount() const override { return int(texts.size()); }
  QString paragraphText(int n) const override { return texts.value(n); }
  int paragraphEndState(int n) const override { return states.value(n, -1); }
};

class SyntaxFiles : public testing::Test {
protected:
  void SetUp() override {
    for (const char* name : {"Normal", "Comment", "String", "Keyword", "Number"}) {
      auto* a = new QDstSyntaxAttribute;
      a->ident = int(attributes.size());
      a->name = QString::fromLatin1(name);
      attributes.append(a);
    }
    QDstMultiSyntax::setAttributeTable(&attributes);
    g_warnings.clear();
    previous = qInstallMessageHandler(collect);
  }
  void TearDown() override {
    qInstallMessageHandler(previous);
    QDstMultiSyntax::setAttributeTable(&QDstEditorManager::instance()->defaultAttributes());
    qDeleteAll(attributes);
  }
  // Reads a syntax text through a file, as the editor does.
  QDstSyntaxNet* load(const QByteArray& text) {
    QFile file(dir.filePath(QStringLiteral("test.syn")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    return holder.addNet(QStringLiteral("test.syn"), dir.path() + QLatin1Char('/'));
  }
  // Colours paragraphs one after the other, each from the state of the one before.
  std::vector<std::vector<QDstColourSpan>> colour(QDstSyntaxNet* net, const QStringList& texts, bool check = false,
                                                  QList<QList<int>>* marks = nullptr) {
    paragraphs.texts = texts;
    paragraphs.states.clear();
    std::vector<std::vector<QDstColourSpan>> all;
    int state = -1;
    for (int n = 0; n < texts.size(); ++n) {
      std::vector<QDstColourSpan> spans;
      QList<int> found;
      state = qdstColourParagraph(net, state, texts[n], &paragraphs, n, check, spans, &found);
      paragraphs.states.append(state);
      all.push_back(spans);
      if (marks) marks->append(found);
    }
    return all;
  }
  static QString names(const std::vector<QDstColourSpan>& spans, const QString& text) {
    QStringList parts;
    for (const QDstColourSpan& s : spans)
      parts.append(text.mid(s.start, s.length) + QLatin1Char('=') + (s.attribute ? s.attribute->name : QStringLiteral("-")));
    return parts.join(QLatin1Char('|'));
  }

  QList<QDstSyntaxAttribute*> attributes;
  QTemporaryDir dir;
  QDstMultiSyntax holder;
  Paragraphs paragraphs;
  QtMessageHandler previous = nullptr;
};

// A small language: block comments over lines, strings with escapes, words,
// and a balance rule for ")" that skips strings.
const QByteArray kSyntax = R"SYN(
QDST_SYNTAX_COLOR = {
  AUTODETECT = {
    rule = {
      ident = 1; name = "Brackets";
      detect = {
        detectChar = ")"; maxLines = MAXLINES;
        count = { incrementChar = ")"; decrementChar = "("; initCount = 1; count = "normal"; }
        invalidZone = { detectedType = "ONELINE"; begin = ( "&#22;", ( -1, "\" ) ); end = ( "&#22;", ( -1, "\" ) ); }
      }
    }
    rule = { ident = 2; name = "Do Nothing"; detect = { } }
  }
  QDST_CONTEXTS = {
    CONTEXT = { ident = 0; rule = 1; attribute = "Normal"; contextEOL = 0;
      TRANSITIONS = {
        TRANSITION = { ident = 1; rule = -1; nextcontext = 1; attribute = "Comment"; RegExp = ( "/\*" ); }
        TRANSITION = { ident = 2; rule = -1; nextcontext = 0; attribute = "Keyword"; RegExp = ( "\bif\b", "\bif\w*" ); }
        TRANSITION = { ident = 3; rule = -1; nextcontext = 0; attribute = "Number"; RegExp = ( "\bif[a-z]+" ); }
        TRANSITION = { ident = 4; rule = -1; nextcontext = 0; attribute = "String"; RegExp = ( "&#22;(\\.|[^&#22;\\])*&#22;" ); }
        TRANSITION = { ident = 5; rule = -1; nextcontext = 0; attribute = "Number"; RegExp = ( "[0-9]*" ); }
        TRANSITION = { ident = 6; rule = -1; caseSensitive = false; nextcontext = 0; attribute = "Keyword"; RegExp = ( "\bwhile\b" ); }
      }
    }
    CONTEXT = { ident = 1; rule = 2; attribute = "Comment"; contextEOL = 1;
      TRANSITIONS = {
        TRANSITION = { ident = 10; rule = -1; nextcontext = 0; attribute = "Comment"; RegExp = ( "\*/" ); }
      }
    }
  }
}
)SYN";

QByteArray syntax(int maxLines = -1) {
  QByteArray text = kSyntax;
  return text.replace("MAXLINES", QByteArray::number(maxLines));
}

TEST_F(SyntaxFiles, ReadsContextsTransitionsRulesAndAttributes) {
  QDstSyntaxNet* net = load(syntax(5));
  ASSERT_NE(net, nullptr);
  EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join(QLatin1Char('\n')).toStdString();
  ASSERT_EQ(net->contexts.size(), 2);
  ASSERT_NE(net->rules, nullptr);
  ASSERT_EQ(net->rules->size(), 2);
  QDstSyntaxDetect* brackets = net->rules->at(0);
  EXPECT_EQ(brackets->ident, 1);
  ASSERT_EQ(brackets->entries->size(), 1);
  QDstSyntaxDetectEntry* entry = brackets->entries->at(0);
  EXPECT_EQ(entry->maxLines, 5);
  EXPECT_EQ(entry->count.incrementChar, ')');
  ASSERT_EQ(entry->zones.size(), 1);
  EXPECT_EQ(entry->zones[0].begin[0].text, QStringLiteral("\""));
  EXPECT_EQ(entry->zones[0].end[0].offsets, QList<int>{-1});
  EXPECT_EQ(entry->zones[0].end[0].texts, QStringList{QStringLiteral("\\")});
  EXPECT_EQ(net->rules->at(1)->entries, nullptr);
  EXPECT_EQ(net->contexts[0]->rule, brackets);
  EXPECT_EQ(net->contexts[1]->rule, net->rules->at(1));
  EXPECT_EQ(net->contexts[1]->endOfLineContext, net->contexts[1]);
  EXPECT_EQ(net->contexts[0]->transitions[0]->nextContext, net->contexts[1]);
  EXPECT_EQ(net->contexts[0]->transitions[1]->expressionCount, 2);
  EXPECT_FALSE(net->contexts[0]->transitions[5]->caseSensitive);
  EXPECT_EQ(net->contexts[1]->attribute->name, QStringLiteral("Comment"));
  EXPECT_EQ(net->actions, nullptr);
}

TEST_F(SyntaxFiles, ChoosesTheEarliestThenLongestMatchAndSkipsEmptyMatches) {
  QDstSyntaxNet* net = load(syntax());
  ASSERT_NE(net, nullptr);
  const QStringList texts{QStringLiteral("if iffy ifx x \"a\\\"b\" 12 WHILE")};
  auto spans = colour(net, texts);
  // "if" alone: first transition, its first expression; "iffy": the later
  // expression of the same transition wins at the same start; "ifx": the
  // third transition is not longer than the second, so the second keeps it.
  EXPECT_EQ(names(spans[0], texts[0]).toStdString(),
            "if=Keyword| =Normal|iffy=Keyword| =Normal|ifx=Keyword| x =Normal|\"a\\\"b\"=String| =Normal|12=Number| "
            "=Normal|WHILE=Keyword");
}

TEST_F(SyntaxFiles, CarriesABlockCommentOverParagraphs) {
  QDstSyntaxNet* net = load(syntax());
  ASSERT_NE(net, nullptr);
  const QStringList texts{QStringLiteral("x /* open"), QStringLiteral("still if"), QStringLiteral(""),
                          QStringLiteral("end */ if")};
  auto spans = colour(net, texts);
  EXPECT_EQ(names(spans[0], texts[0]).toStdString(), "x =Normal|/*=Comment| open=Comment");
  EXPECT_EQ(names(spans[1], texts[1]).toStdString(), "still if=Comment");
  EXPECT_EQ(names(spans[3], texts[3]).toStdString(), "end =Comment|*/=Comment| =Normal|if=Keyword");
  EXPECT_EQ(paragraphs.states, (QList<int>{2, 2, 2, 1}));
}

struct BalanceCase {
  QStringList texts;
  int maxLines;
  QList<QList<int>> marks;
};

TEST_F(SyntaxFiles, FindsClosingBracketsWithoutCounterpart) {
  const BalanceCase cases[] = {
      {{QStringLiteral("f(a)")}, -1, {{}}},
      {{QStringLiteral("f(a))")}, -1, {{4}}},
      {{QStringLiteral("a)")}, -1, {{1}}},
      {{QStringLiteral("x \"(\" )")}, -1, {{6}}},
      {{QStringLiteral("x \"\\\"(\" )")}, -1, {{8}}},
      {{QStringLiteral("f("), QStringLiteral("a)")}, -1, {{}, {}}},
      {{QStringLiteral("f("), QStringLiteral("a)")}, 0, {{}, {1}}},
      {{QStringLiteral("f("), QStringLiteral(""), QStringLiteral("a)")}, 1, {{}, {}, {1}}},
  };
  for (const BalanceCase& c : cases) {
    SCOPED_TRACE(c.texts.join(QLatin1Char('/')).toStdString() + " max " + std::to_string(c.maxLines));
    QDstMultiSyntax fresh;
    QFile file(dir.filePath(QStringLiteral("balance.syn")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(syntax(c.maxLines));
    file.close();
    QDstSyntaxNet* net = fresh.addNet(QStringLiteral("balance.syn"), dir.path() + QLatin1Char('/'));
    ASSERT_NE(net, nullptr);
    QList<QList<int>> marks;
    colour(net, c.texts, true, &marks);
    EXPECT_EQ(marks, c.marks);
  }
}

struct BrokenCase {
  const char* from;
  const char* to;
  const char* warning;
};

TEST_F(SyntaxFiles, ReportsWhatItCannotReadWithItsDiagnostic) {
  const BrokenCase cases[] = {
      {"contextEOL = 1;", "contextEOL = \"1\";",
       "QDstMultiSyntax::readContext(QDRes* ,const QList<QDstSyntaxAttribute*>*):ERROR:l286"},
      {"nextcontext = 1;", "next = 1;",
       "QDstMultiSyntax::readTransit(QDRes* ,const QList<QDstSyntaxAttribute*>* ,const "
       "QList<QDstSyntaxContext*>*):ERROR:l378"},
      {"AUTODETECT", "DETECTION", "QDstMultiSyntax::readDetect::2"},
      {"QDST_SYNTAX_COLOR", "OTHER_ROOT", "QDstMultiSyntax::addNet(const QString& filename):ERROR:root!=QDST_SYNTAX_COLOR"},
      {"initCount = 1;", "initCount = \"1\";", "QDstSyntaxDetect::QDstSyntaxDetect"},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.warning);
    g_warnings.clear();
    QByteArray text = syntax();
    text.replace(c.from, c.to);
    QDstMultiSyntax fresh;
    QFile file(dir.filePath(QStringLiteral("broken.syn")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    fresh.addNet(QStringLiteral("broken.syn"), dir.path() + QLatin1Char('/'));
    EXPECT_TRUE(g_warnings.contains(QString::fromLatin1(c.warning))) << g_warnings.join(QLatin1Char('\n')).toStdString();
  }
}

TEST_F(SyntaxFiles, AttributeTablesReadBackWhatIsWrittenAndRefuseUnknownColourNames) {
  attributes[1]->dftcolor = QColor(1, 2, 3);
  attributes[1]->sldcolor = Qt::white;
  attributes[1]->setBold(true);
  attributes[1]->setStrikeout(true);
  std::unique_ptr<QDResGroup> written(QDstMultiSyntax::writeAttribut(attributes));
  std::unique_ptr<QDRes> reread(QDRes::readText(QDRes::toText(written.get()), QStringLiteral("mem")));
  std::unique_ptr<QList<QDstSyntaxAttribute*>> table(QDstMultiSyntax::readAttribut(reread.get()));
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->size(), attributes.size());
  EXPECT_EQ(table->at(1)->name, QStringLiteral("Comment"));
  EXPECT_EQ(table->at(1)->dftcolor, QColor(1, 2, 3));
  EXPECT_EQ(table->at(1)->style, 2 | 8);
  qDeleteAll(*table);

  std::unique_ptr<QDRes> lower(QDRes::readText(
      "DEFAULT_ATTRIBUTS = { ATTRIBUTE = { ident = 0; name = \"N\"; dftcolor = \"darkgray\"; } }", QStringLiteral("mem")));
  EXPECT_EQ(QDstMultiSyntax::readAttribut(lower.get()), nullptr);
  EXPECT_TRUE(g_warnings.contains(QStringLiteral("QDstMultiSyntax::readAttribut(QDRes* data):ERROR:l200")));
}

// The syntax files the installation ships read without a warning.
TEST(ShippedSyntax, ConfigurationAndEverySyntaxFileRead) {
  g_warnings.clear();
  QtMessageHandler previous = qInstallMessageHandler(collect);
  QDstEditorManager* manager = QDstEditorManager::instance();
  manager->setSyntaxDir(QStringLiteral(EDITOR_SYNTAX_DIR));
  manager->initialize(nullptr);
  ASSERT_NE(manager->defaultNet(), nullptr);
  ASSERT_EQ(manager->otherNets().size(), 4);
  for (QDstSyntaxFileType* entry : manager->otherNets()) {
    SCOPED_TRACE(entry->fileName.toStdString());
    QDstMultiSyntax holder;
    QDstSyntaxNet* net = holder.addNet(entry->fileName, manager->syntaxPath());
    ASSERT_NE(net, nullptr);
    ASSERT_NE(net->actions, nullptr);
    EXPECT_FALSE(net->actions->isEmpty());
  }
  qInstallMessageHandler(previous);
  EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(manager->findSyntaxByFileName(QStringLiteral("MAIN.C"))->name, QStringLiteral("C"));
  EXPECT_EQ(manager->findSyntaxByFileName(QStringLiteral("unit.adb"))->name, QStringLiteral("Ada"));
  EXPECT_EQ(manager->findSyntaxByFileName(QStringLiteral("heating.ptu"))->name, QStringLiteral("Test Script"));
  EXPECT_EQ(manager->findSyntaxByFileName(QStringLiteral("notes.txt")), nullptr);
  EXPECT_EQ(manager->findSyntaxByFileName(QString()), nullptr);
  EXPECT_EQ(manager->findSyntaxByMimeType(QStringLiteral("text/x-c++src"))->name, QStringLiteral("C++"));
}

}  // namespace

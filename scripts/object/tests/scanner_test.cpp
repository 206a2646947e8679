// The scanner: keywords and pairs, marks, strings, native expressions,
// COMMENT texts, comments, native fragments, locations and its messages.
#include <gtest/gtest.h>

#include <string>

#include "scripts/object/tests/run_fixture.h"
#include "scripts/object/errors.h"
#include "scripts/object/scanner.h"

namespace {

class ObjScannerTest : public DvotRunTest {
 protected:
  // Every token of `input` as "code:text", joined by " | "; a failed read
  // shows as "ERR", and the messages are kept in `printed`.
  std::string scan(const std::string& input) {
    printed.clear();
    ScriptStream stream;
    stream.bytes = input;
    uint32_t line = 1, column = 1;
    std::string out;
    for (;;) {
      FiText text = nullptr;
      int code = 0;
      TokenLocation location;
      const int rc = scan_next_token(stream, "s.otd", text, code, location, line, column);
      if (rc == SCAN_EOF) break;
      if (!out.empty()) out += " | ";
      out += rc == 0 ? std::to_string(code) + ":" + *text : "ERR";
    }
    return out;
  }

  // The location of the first token of `input`.
  std::string first_location(const std::string& input) {
    ScriptStream stream;
    stream.bytes = input;
    uint32_t line = 1, column = 1;
    FiText text = nullptr;
    int code = 0;
    TokenLocation l;
    scan_next_token(stream, "s.otd", text, code, l, line, column);
    return std::to_string(l.first_line) + "." + std::to_string(l.first_column) + "-" +
           std::to_string(l.last_line) + "." + std::to_string(l.last_column);
  }

};

TEST_F(ObjScannerTest, KeywordPairsJoinAcrossSpaceLinesAndComments) {
  struct Case {
    const char* input;
    const char* tokens;
  } cases[] = {
      {"TEST CLASS", "1000:TEST CLASS"},
      {"Test\n  /* c */ // d\n class", "1000:Test class"},
      {"test suite test case", "1001:test suite | 1002:test case"},
      {"single class", "1050:single class"},
      {"check exception check property check stub check method", "1100:check exception | 1101:check property | 1102:check stub | 1103:check method"},
      {"on error", "1300:on error"},
      {"test /** doc */ class", "9500:test | 8003: doc  | 9601:class"},
      {"test foo", "9500:test | 9500:foo"},
      {"check", "9000:check"},
      {"class stub property", "9601:class | 9002:stub | 9001:property"},
      {"case suite method error exception on test single", "9500:case | 9500:suite | 9500:method | 9500:error | 9500:exception | 9500:on | 9500:test | 9500:single"},
      {"print bypass call continue ensure exit invariant proc require wrap run include prologue epilogue state transition to", "1400:print | 1401:bypass | 1402:call | 1404:continue | 1406:ensure | 1407:exit | 1409:invariant | 1411:proc | 1413:require | 1418:wrap | 1419:run | 1420:include | 1430:prologue | 1431:epilogue | 1436:state | 1437:transition | 1438:to"},
      {"REQUIRE", "1413:REQUIRE"},
  };
  for (const Case& c : cases) EXPECT_EQ(scan(c.input), c.tokens) << c.input;
}

TEST_F(ObjScannerTest, WordsAndMarks) {
  struct Case {
    const char* input;
    const char* tokens;
  } cases[] = {
      {"a+b a-b", "9500:a+b | 9500:a | 5019:- | 9500:b"},
      {"1.5", "9500:1 | 5010:. | 9500:5"},
      {"...", "5200:..."},
      {"....", "5200:... | 5010:."},
      {"..", "5010:. | 5010:."},
      {":::", "5103::: | 5004::"},
      {"{}),*;[]<>%?^&|~!=\\`'", "5000:{ | 5001:} | 5003:) | 5005:, | 5007:* | 5008:; | 5012:[ | 5013:] | 5014:< | 5015:> | 5016:% | 5017:? | 5020:^ | 5021:& | 5022:| | 5023:~ | 5024:! | 5025:= | 5026:\\ | 5027:` | 5028:'"},
      {"last", "9500:last"},
      {"a\r\nb", "9500:a | 9500:b"},
  };
  for (const Case& c : cases) EXPECT_EQ(scan(c.input), c.tokens) << c.input;
  EXPECT_EQ(scan("run"), "1419:run");
}

TEST_F(ObjScannerTest, QuotedTextsAndExpressions) {
  struct Case {
    const char* input;
    const char* tokens;
  } cases[] = {
      {"\"a\\\"b\"", "8000:a\\\"b"},
      {"\"x\ry\"", "8000:x y"},
      {"(a, (b), \")\", ')' )", "8001:a, (b), \")\", ')' "},
      {"(a\n&& b\r)", "8001:a && b "},
      {"comment some text\nx", "8002:some text | 9500:x"},
      {"COMMENT { two\nlines }", "8003: two lines "},
      {"comment\n", "8002:"},
      {"/** doc **/", "8003: doc *"},
      {"/**/ x */", "8003:/ x "},
      {"c++# int x;\ny", "8008: int x; | 9500:y"},
      {"#line", "8006:line"},
      {"java#{ a();\n}#", "8011: a();\n"},
      {"c++#{ if (x) { y(); } }#", "8009: if (x) { y(); } "},
      {"#{}#", "8007:"},
  };
  for (const Case& c : cases) EXPECT_EQ(scan(c.input), c.tokens) << c.input;
}

TEST_F(ObjScannerTest, ErrorsAreReportedAtTheirLine) {
  struct Case {
    const char* input;
    const char* tokens;
    const char* message;
  } cases[] = {
      {"a @", "9500:a | ERR", "dvoprepro - lexical error: s.otd:1: The use of `@' is not allowed here.\n"},
      {"a / b", "9500:a | ERR | 9500:b", "dvoprepro - lexical error: s.otd:1: `//', '/*' or '/**' expected instead of ` '.\n"},
      {"\"ab\ncd", "ERR | 9500:cd", "dvoprepro - lexical error: s.otd:1: `\"' expected instead of `RETURN'.\n"},
      {"\"ab", "ERR", "dvoprepro - lexical error: s.otd:1: `\"' expected instead of `EOF'.\n"},
      {"( \n )", "8001:   ", "dvoprepro - lexical error: s.otd:2: Correct native expression expected.\n"},
      {"(a", "ERR", "dvoprepro - lexical error: s.otd:1: `)' expected instead of `EOF'.\n"},
      {"c++ #x", "ERR | 8006:x", "dvoprepro - lexical error: s.otd:1: `c++#' or 'c++#{' expected instead of ` '.\n"},
      {"java\n", "ERR", "dvoprepro - lexical error: s.otd:1: `java#' or 'java#{' expected instead of `RETURN'.\n"},
      {"#", "ERR", "dvoprepro - lexical error: s.otd:1: `#' or '#{' expected instead of `EOF'.\n"},
      {"#{ x }", "ERR", "dvoprepro - lexical error: s.otd:1: `}#' expected instead of `EOF'.\n"},
      {"/* open\n", "ERR", "dvoprepro - lexical error: s.otd:2: `*/' expected instead of `EOF'.\n"},
      {"comment { open", "ERR", "dvoprepro - lexical error: s.otd:1: `}' expected instead of `EOF'.\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scan(c.input), c.tokens) << c.input;
    EXPECT_EQ(printed, c.message) << c.input;
  }
}

TEST_F(ObjScannerTest, LocationsSpanTheTokenBytes) {
  EXPECT_EQ(first_location("  abc"), "1.3-1.5");
  EXPECT_EQ(first_location("\n\n  TEST\n CLASS x"), "3.3-4.6");
  EXPECT_EQ(first_location("(a\nb)"), "1.1-2.2");
  EXPECT_EQ(first_location("/* c */ ;"), "1.9-1.9");
}

TEST_F(ObjScannerTest, SignaturesAreTrimmedRawText) {
  ScriptStream stream;
  stream.bytes = ": \n  int f(int a, /* { */\r\n  char b)  \n{";
  uint32_t line = 1, column = 1;
  FiText text = nullptr;
  TokenLocation location;
  ASSERT_EQ(scan_signature(stream, "s.otd", text, location, line, column, 1, 1,
                           stream.bytes.size() - 1, 3),
            0);
  EXPECT_EQ(*text, "int f(int a, /* { */ \n  char b)");
  EXPECT_EQ(line, 4u);
  EXPECT_EQ(stream.pos, stream.bytes.size() - 1);
}

}  // namespace

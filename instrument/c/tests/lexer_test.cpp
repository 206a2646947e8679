// Positions and lexical rules of the lexer of preprocessed C.
#include "instrument/c/tests/tree_probe.h"

#include "instrument/c/alpha.h"
#include "instrument/c/lexer.h"
#include "instrument/c/messages.h"
#include "instrument/c/tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Parsed {
  int result = 0;
  CNode* tree = nullptr;
  std::string messages;
};

Parsed parse(const std::string& source, const std::string& definitions = "") {
  msg_set_program(QStringLiteral("Kolvane"), QStringLiteral("dravocc1"), "CCOV");
  Parsed p;
  testing::internal::CaptureStderr();
  p.result = probe_parse_text(definitions, source, &p.tree);
  p.messages = testing::internal::GetCapturedStderr();
  return p;
}

// The first body item of the first function definition.
const CNode* first_item(const Parsed& p) {
  return p.tree->child->child->next->child;
}

std::string reference(int line) {
  return std::string(1, '[').append(probe_source_path()).append(",").append(std::to_string(line)).append("]");
}

TEST(Lexer, ColumnsCountBytesAndTabsCountOne) {
  Parsed p = parse("void f(void) {\nint\ta; a = 1;\n}\n");
  ASSERT_EQ(p.result, 0) << p.messages;
  const CNode* decl = first_item(p);
  EXPECT_EQ(decl->start.phys_line, 2u);
  EXPECT_EQ(decl->start.column, 5u);
  EXPECT_EQ(decl->end.column, 6u);  // the ';'
  EXPECT_EQ(decl->next->start.column, 13u);  // an expression statement starts at its ;
}

TEST(Lexer, ALiteralContinuedOnTheNextLineEndsAtItsClosingQuote) {
  Parsed p = parse("void f(void) {\n  char *s = \"ab\\\ncd\"; s++;\n  s--;\n}\n");
  ASSERT_EQ(p.result, 0) << p.messages;
  const CNode* literal = first_item(p)->child->next->child;
  ASSERT_EQ(literal->kind, STRING_LITERAL);
  EXPECT_EQ(alpha_view(literal->text), "\"abcd\"");
  EXPECT_EQ(literal->start.phys_line, 2u);
  EXPECT_EQ(literal->start.column, 13u);
  EXPECT_EQ(literal->end.phys_line, 3u);
  EXPECT_EQ(literal->end.line, 3u);
  EXPECT_EQ(literal->end.column, 3u);
  const CNode* after = first_item(p)->next;  // s++ on the continuation line
  EXPECT_EQ(after->start.phys_line, 3u);
  EXPECT_EQ(after->start.column, 9u);
  EXPECT_EQ(after->next->start.phys_line, 4u);
}

TEST(Lexer, AdjacentContinuedLiteralsEachEndAtTheirQuote) {
  // The parser reads the second literal before it builds the first one's node.
  Parsed p = parse("void f(void) {\n  char *s = \"ab\\\ncd\" \"ef\\\ng\";\n}\n");
  ASSERT_EQ(p.result, 0) << p.messages;
  const CNode* concat = first_item(p)->child->next->child;
  ASSERT_EQ(concat->kind, STRING_CONCAT);
  const CNode* first = concat->child;
  const CNode* second = first->next;
  EXPECT_EQ(first->end.phys_line, 3u);
  EXPECT_EQ(first->end.column, 3u);
  EXPECT_EQ(second->start.column, 5u);
  EXPECT_EQ(second->end.phys_line, 4u);
  EXPECT_EQ(second->end.column, 2u);
}

TEST(Lexer, ALiteralWithARawLineBreakIsReadOn) {
  Parsed p = parse("void f(void) {\n  char *s = \"ab\ncd\";\n}\n");
  ASSERT_EQ(p.result, 0) << p.messages;
  const CNode* literal = first_item(p)->child->next->child;
  EXPECT_EQ(alpha_view(literal->text), "\"abcd\"");
  EXPECT_EQ(literal->end.phys_line, 3u);
  EXPECT_EQ(literal->end.column, 3u);
}

TEST(Lexer, LineMarkersSetTheLogicalLineAndFile) {
  Parsed p = parse(
      "# 12 \"sub/f.c\" 1\nvoid f(void) {\n# 0 \"ignored.c\"\n  f();\n#line 40\n  f();\n# 7 \"a\\\\b\\040c.h\"\n  f();\n}\n");
  ASSERT_EQ(p.result, 0) << p.messages;
  const CNode* call = first_item(p);
  EXPECT_EQ(call->start.line, 14u);
  EXPECT_EQ(call->start.phys_line, 4u);
  EXPECT_EQ(alpha_view(call->start.file), "f.c");
  std::string cwd_sub = std::string(alpha_view(call->start.dir));
  EXPECT_EQ(cwd_sub.substr(cwd_sub.size() - 5), "/sub/");
  EXPECT_EQ(call->next->start.line, 40u);
  EXPECT_EQ(alpha_view(call->next->start.file), "f.c");
  EXPECT_EQ(call->next->next->start.line, 7u);
  EXPECT_EQ(alpha_view(call->next->next->start.file), "a\\b c.h");
}

TEST(Lexer, NoInterpretTakesMarkerNamesAsWritten) {
  Parsed p = parse("#pragma dravo nointerpret\n# 3 \"a\\\\b.h\"\nvoid f(void) {\n f();\n}\n");
  ASSERT_EQ(p.result, 0) << p.messages;
  EXPECT_EQ(alpha_view(first_item(p)->start.file), "a\\\\b.h");
}

TEST(Lexer, LexicalProblemsAreWarnings) {
  Parsed p = parse("int a @ ;\nint b; /* open\n");
  EXPECT_EQ(p.result, 0);
  EXPECT_EQ(p.messages, "Kolvane dravocc1 - WARNING: Lexical input ignored : @ at " + reference(1) +
                            "\nKolvane dravocc1 - WARNING: End-of-file in C-style comment, started at " +
                            reference(2) + "\n");
}

TEST(Lexer, WordsAndConstantsOfTheDialect) {
  struct Case {
    const char* source;
    bool accepted;
  };
  const Case cases[] = {
      {"int Int, restrict, inline, $dollar, \\u00C9t;", true},
      {"int a<:2:> = <% 1, 2 %>;", true},
      {"long long x = 1ULL + 0x1p-3 + .5e+2L + 1e3fi + 0b11u;", true},
      // Without a pragma for it, an attribute is a syntax error...
      {"int f(void) __attribute__((noreturn));", false},
  };
  for (const Case& c : cases) {
    Parsed p = parse(c.source);
    EXPECT_EQ(p.result == 0, c.accepted) << c.source << "\n" << p.messages;
  }
  // ... reduced to EMPTY it is accepted after a declarator, reduced to an identifier it is not.
  EXPECT_EQ(parse("int f(void) __attribute__((noreturn));", "#pragma dravo reduce \"__attribute__\" empty\n").result,
            0);
  EXPECT_NE(parse("int f(void) __attribute__((noreturn));", "#pragma dravo reduce \"__attribute__\"\n").result, 0);
  // A code beyond the int range is no token of the grammar, and certainly not the end.
  EXPECT_NE(parse("int a; big int b;", "#pragma dravo accept \"big\" = 4294967295\n").result, 0);
  Parsed ucn = parse("int \\u00C9t; void f(void) { \\u00c9t = 1; }");
  EXPECT_EQ(alpha_view(first_item(ucn)->child->child->text), "\\u00c9t");
}

TEST(Lexer, GnuExtensionStandsForTheTokenAfterItOrAGroup) {
  const char* defs = "#pragma dravo \"gnu#__extension__\"\n";
  Parsed p = parse("__extension__ volatile int f(void) { return __extension__ ({ 1; }) + __extension__ (int)2; }", defs);
  ASSERT_EQ(p.result, 0) << p.messages;
  const CNode* head = p.tree->child->child;
  EXPECT_EQ(head->child->kind, INT);
  EXPECT_EQ(head->child->start.column, 1u);  // the int takes the place of __extension__
  EXPECT_EQ(probe_sexpr(first_item(p)), "RETURN(PLUS(IDENTIFIER:__extension__,CAST(DEC_CONSTANT:2)))");
  const CNode* group = first_item(p)->child->child;
  EXPECT_EQ(group->start.column, 45u);
  EXPECT_EQ(group->end.column, 66u);  // the ) of the group
}

TEST(Lexer, WordsThatPullTokensNestBoundedly) {
  const char* defs = "#pragma dravo \"gnu#__extension__\"\n#pragma dravo accept \"W\" up to 331\n";
  std::string nested = "int x = ";
  for (int i = 0; i < 1500; ++i) nested += "__extension__ ";
  EXPECT_EQ(parse(nested + "1;", defs).result, 0);
  std::string runaway = "int x = ";
  for (int i = 0; i < 100000; ++i) runaway += "W ";
  CNode* tree = nullptr;
  EXPECT_EXIT(probe_parse_text(defs, runaway + ";", &tree), testing::ExitedWithCode(7),
              "FATAL ERROR: Lexical sequences nested more than 2000 levels deep at \\[");
}

TEST(Lexer, LinesThatYieldTokensAreReportedOncePerPhysicalLine) {
  static std::vector<std::string> reports;
  reports.clear();
  LexLineSink sink;
  sink.file_line = [](alpha* file, alpha*, uint32_t line) {
    reports.push_back(std::string(alpha_view(file)) + ":" + std::to_string(line));
  };
  sink.line = [](uint32_t line) { reports.push_back(std::to_string(line)); };
  lex_set_line_sink(sink);
  Parsed p = parse("# 1 \"a.c\"\nint x; int y;\n\nint z;\n# 5 \"b.h\"\nint w;\n# 3 \"a.c\"\nint v;\n");
  lex_set_line_sink(LexLineSink{});
  ASSERT_EQ(p.result, 0);
  EXPECT_EQ(reports, (std::vector<std::string>{"a.c:1", "3", "b.h:5", "a.c:3"}));
}

}  // namespace

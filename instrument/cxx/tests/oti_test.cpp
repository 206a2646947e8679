// The directives reader: every section lands on its class, wrap, method or
// stub; texts that are not directives files are refused with their line.
#include <gtest/gtest.h>

#include "instrument/cxx/oti.h"

using namespace cxxi;

namespace {

const char kFile[] =
    "@DLI@ \n\n"
    "@CLS@ \ntemplate <class T>\nStack<T>\n@SLI@ \nstack.otc:1\n@CSU@ \n0x1a 0x2b\n@CID@ \n0x2\n\n"
    "@INV@ \n_dvk_assert_invariant( (size() >= 0) , 0x3, _DVK_CLASS_FILE_CLS);\n\n"
    "@WRP@  \nvoid push(const T& item)\n@SLI@ \nstack.otc:4\n\n"
    "@PRE@ \npre code\n\n@POS@ \npost code\n\n"
    "@SCF@ \ntables\n\n@SCB@ \nevaluation\n\n@SCK@ \nconditions\n\n"
    "@CSS@ \nRegistry\n@SLI@ \nstack.otc:9\n@CSU@ \n0x1a 0x2b\n@CID@ \n0xa\n\n"
    "@STB@  \nint log(int level)\n@SLI@ \ndriver.otd:3\n\n@PRE@ \nentry\n\n@POS@ \nexit\n\n"
    "@MTH@ \nint Stack<T>::pop()\n@SLI@ \ndriver.otd:7\n@CHK@ \n_DVO_Check_Method_0x9\n\n";

TEST(OtiReader, ReadsEverySectionIntoItsOwner) {
  OtiDirectives d;
  std::string error;
  ASSERT_TRUE(oti_read(kFile, "x.oti", d, error)) << error;
  ASSERT_EQ(d.classes.size(), 2u);
  const OtiClass& c = d.classes[0];
  EXPECT_EQ(c.signature, "template <class T>\nStack<T>");
  EXPECT_FALSE(c.single);
  EXPECT_EQ(c.source.file, "stack.otc");
  EXPECT_EQ(c.source.line, 1u);
  EXPECT_EQ(c.checkSum, 0x1au);
  EXPECT_EQ(c.checkXor, 0x2bu);
  EXPECT_EQ(c.id, 2u);
  ASSERT_EQ(c.invariants.size(), 1u);
  ASSERT_EQ(c.wraps.size(), 1u);
  EXPECT_EQ(c.wraps[0].signature, "void push(const T& item)");
  EXPECT_EQ(c.wraps[0].pre, std::vector<std::string>{"pre code\n\n"});
  EXPECT_EQ(c.wraps[0].post, std::vector<std::string>{"post code\n\n"});
  EXPECT_EQ(c.stateTables, "tables\n\n");
  EXPECT_EQ(c.stateEvaluation, "evaluation\n\n");
  EXPECT_EQ(c.stateConditions, "conditions\n\n");
  EXPECT_TRUE(d.classes[1].single);
  EXPECT_FALSE(d.classes[1].hasStates());
  ASSERT_EQ(d.stubs.size(), 1u);
  EXPECT_EQ(d.stubs[0].entry, "entry\n\n");
  EXPECT_EQ(d.stubs[0].exit, "exit\n\n");
  ASSERT_EQ(d.methods.size(), 1u);
  EXPECT_EQ(d.methods[0].counter, "_DVO_Check_Method_0x9");
  EXPECT_EQ(d.methods[0].source.line, 7u);
}

TEST(OtiReader, RefusesWhatIsNoDirectivesFile) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"int x;\n", "x.oti: not an instrumentation directives file (no section marker on line 1)"},
      {"@INV@ \ncode\n", "x.oti:1: an invariant outside a class"},
      {"@CLS@ \nA\n@SLI@ \nno line\n", "x.oti:3: a source line out of place or not \"file:line\""},
      {"@CLS@ \nA\n@CSU@ \n12 34\n", "x.oti:3: a checksum pair out of place or not \"0x... 0x...\""},
      {"@PRE@ \ncode\n", "x.oti:1: a condition outside a wrapped method or stub"},
      {"@MTH@ \nint f()\n@CHK@ \nnot a name\n", "x.oti:3: a counter that is not a name"},
      {"@MTH@ \nint f()\n", "x.oti: the checked method int f() has no counter (@CHK@)"},
      {"@CLS@ \nA\n@SCB@ \ncode\n", "x.oti: the state chart of A lacks one of @SCF@, @SCB@ and @SCK@"},
      {"@XYZ@ \n", "x.oti:1: unknown section @XYZ@"},
      {"@STB@  \nvoid f()\n@PRE@ \na\n@PRE@ \nb\n", "x.oti:5: a second entry section of a stub"},
  };
  for (const auto& c : cases) {
    OtiDirectives d;
    std::string error;
    EXPECT_FALSE(oti_read(c.text, "x.oti", d, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

}  // namespace

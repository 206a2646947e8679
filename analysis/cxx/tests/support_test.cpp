// The analyser's support modules: the message callback slot, modifier
// words, value trees, input contexts and recorded include directories.
#include "analysis/cxx/cerror.h"
#include "analysis/cxx/cmodif.h"
#include "analysis/cxx/cvalue.h"
#include "analysis/cxx/cxxglobals.h"
#include "analysis/cxx/cxxpp.h"
#include "foundation/messages.h"
#include "foundation/ribbon.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstdlib>

namespace {

std::string text_of(const CValueNode* tree)
{
  std::string s;
  cval_to_text(tree, s);
  return s;
}

TEST(ValueTree, AppendsGrowALeafIntoAListAndListsNest)
{
  CValueNode* tree = cval_append(nullptr, cval_new(0, "1"));
  EXPECT_EQ(tree->kind, 0);
  tree = cval_append(tree, cval_new(0, "2"));
  tree = cval_append(tree, cval_new(0, "3"));
  CValueNode* inner = cval_append(cval_new(0, "a"), cval_new(0, "b"));
  tree = cval_append(tree, inner);
  EXPECT_EQ(text_of(tree), "{1, 2, 3, {a, b}}");
  EXPECT_EQ(tree->count, 4);
  EXPECT_EQ(cval_append(tree, nullptr)->count, 4);

  CValueNode* copy = cval_clone(tree);
  EXPECT_EQ(text_of(copy), text_of(tree));
  EXPECT_NE(copy->rest, tree->rest);
  EXPECT_NE(copy->first, tree->first);
  EXPECT_EQ(cval_free(&tree), 1);
  EXPECT_EQ(tree, nullptr);
  EXPECT_EQ(cval_free(&tree), 0);
  EXPECT_EQ(text_of(copy), "{1, 2, 3, {a, b}}");
  cval_free(&copy);
  EXPECT_EQ(text_of(nullptr), "");
  EXPECT_EQ(cval_free(nullptr), 1);
}

TEST(ModifierList, FindsRemovesAndClearsWordsCaseSensitively)
{
  CmodifEntry *first = nullptr, *last = nullptr;
  for (int i = 0; i < 10; ++i)
    cmodif_add(cmodif_direction_words[i], i, &first, &last);
  cmodif_add("_in", 42, &first, &last);
  EXPECT_EQ(cmodif_find("_IN", &first, &last)->code, 1);
  EXPECT_EQ(cmodif_find("_in", &first, &last)->code, 0);
  cmodif_remove("_in", &first, &last);
  EXPECT_EQ(cmodif_find("_in", &first, &last)->code, 42);
  cmodif_remove("_in", &first, &last);
  EXPECT_EQ(last->word, std::string("_NOCHECK"));
  cmodif_remove("_NOCHECK", &first, &last);
  EXPECT_EQ(last->word, std::string("_nocheck"));
  EXPECT_EQ(cmodif_find(nullptr, &first, &last), nullptr);
  cmodif_clear(&first);
  EXPECT_EQ(first, nullptr);

  cmodif_add("only", 0, &first, &last);
  cmodif_remove("only", &first, &last);
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(last, nullptr);
}

TEST(ModifierList, JoinsTwoWordsIntoOneInternedText)
{
  const char* joined = cmodif_join("unsigned", "long");
  EXPECT_STREQ(joined, "unsigned long");
  EXPECT_EQ(joined, strid_get("unsigned long"));
  const char* alone = "long";
  EXPECT_EQ(cmodif_join(nullptr, alone), alone);
  EXPECT_EQ(cmodif_join(nullptr, nullptr), nullptr);
}

TEST(LexContext, ChainsToItsPreviousContext)
{
  CxxLexContext* outer = cxx_lex_context_new(nullptr, "a.c", 3, 0, 0);
  CxxLexContext* inner = cxx_lex_context_new(outer, "b.c", 1, 10, 5);
  EXPECT_EQ(outer->next, inner);
  EXPECT_EQ(inner->buffer.size(), 12u);
  EXPECT_EQ(inner->buffer[0], '\0');
  EXPECT_EQ(inner->tokens.size(), 6u);
  EXPECT_EQ(cxx_lex_context_free(inner), outer);
  EXPECT_EQ(outer->next, nullptr);
  EXPECT_EQ(cxx_lex_context_free(outer), nullptr);
  EXPECT_EQ(cxx_lex_context_free(nullptr), nullptr);
}

TEST(IncludeDirs, AreRecordedWithBackslashesDoubled)
{
  EXPECT_EQ(cxx_record_include_dir("c:\\tgt\\lib"), 12);
  EXPECT_EQ(cxx_recorded_include_dirs().front(), "c:\\\\tgt\\\\lib");
}

int g_calls = 0;
void count_calls(unsigned, const char*, const QString*, const char*, int)
{
  ++g_calls;
}

TEST(MessageSlot, HoldsTheLastCallbackAndTheNoteCallbackOnlyNotes)
{
  const AnaMessageCallback before = cxx_set_message_callback(count_calls);
  const QString arg("x");
  cxx_emit_message(3, "SYNTAXERR", &arg, "f.c", 1);
  EXPECT_EQ(g_calls, 1);
  cxx_set_message_callback(cxx_note_message);
  cxx_reset_message_seen();
  cxx_emit_message(3, "SYNTAXERR", &arg, "f.c", 1);
  EXPECT_EQ(cxx_message_seen(), 1);
  EXPECT_EQ(g_calls, 1);
  cxx_set_message_callback(nullptr);
  EXPECT_EQ(cxx_message_callback(), cxx_default_message);
  cxx_set_message_callback(before);
}

TEST(MessageSlotDeathTest, WithNoCallbackInstalledAFatalDiagnosticEndsTheRun)
{
  // A tool that installs nothing must not run on after a missing include.
  EXPECT_EXIT(
    {
      setenv("DVW_NO_USR_INCLUDE", "1", 1);
      static PpMacro* table[CXXPP_MACRO_BUCKETS];
      cxxpp_run_file(1, 0, 6, nullptr, nullptr, nullptr, table, 1);
      std::string out;
      cxxpp_preprocess_string("#include \"no-such-file.h\"\n", 1, "m.c", 1, out, table, nullptr);
      std::exit(0);
    },
    ::testing::ExitedWithCode(7), "Kolvane-F-IMPOUVFIC,  \\[m.c:1\\] Cannot open the file no-such-file.h");
}

TEST(MessageSlotDeathTest, TheDefaultCallbackKeepsTheAnalysersTextsOfSharedCodes)
{
  // In a fresh process: the analyser's catalogue registered first, as a tool
  // that reads C with its own catalogue does.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
    {
      msg_load_anaccpp_catalogue();
      const QString arg("a <<= 1");
      cxx_default_message(3, "EXPERRONE", &arg, "m.c", 2);
      cxx_default_message(3, "FILNOTANA", &arg, "m.c", 3);
      std::exit(0);
    },
    ::testing::ExitedWithCode(0),
    "Kolvane-W-EXPERRONE,  \\[m.c:2\\] Bad expression: a <<= 1\n"
    "Kolvane-W-FILNOTANA,  \\[m.c:3\\] File a <<= 1 is not analysed");
}

TEST(MessageSlotDeathTest, TheDefaultCallbackPrintsWarningsAndGoesOn)
{
  EXPECT_EXIT(
    {
      const QString arg("f");
      cxx_default_message(3, "TOMANYARG", &arg, "m.c", 4);
      std::exit(0);
    },
    ::testing::ExitedWithCode(0), "Kolvane-W-TOMANYARG,  \\[m.c:4\\] Too many args to macro f");
}

}  // namespace

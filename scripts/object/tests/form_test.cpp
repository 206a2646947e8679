// The internal form: node numbering, the text pool, word and argument
// splitting, script paths and kinds, release of the tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripts/object/tests/run_fixture.h"
#include "scripts/object/errors.h"
#include "scripts/object/form.h"
#include "scripts/object/utils.h"

namespace {

// The form's tests, with helpers to read word lists and place nodes.
class ObjFormTest : public DvotRunTest {
 protected:
  std::vector<std::string> texts(const FiWord* word) {
    std::vector<std::string> out;
    for (; word; word = word->next) out.push_back(*word->text);
    return out;
  }

  FiPlace at(FiNode* parent) {
    FiPlace place;
    place.parent = parent;
    place.dir = text_pool_intern("/d/");
    place.baseName = text_pool_intern("x.otd");
    place.line = 3;
    return place;
  }
};

TEST_F(ObjFormTest, NodesAreNumberedFromTwoInTheOrderTheyAreMade) {
  EXPECT_EQ(root->id, 1u);
  EXPECT_EQ(root->sid, 0u);
  FiNode* a = fi_new_plain(at(root), TK_TEST_SUITE, text_pool_intern("A"));
  FiNode* b = fi_new_plain(at(a), TK_TEST_CASE, text_pool_intern("B"));
  FiNode* c = fi_new_plain(at(root), TK_TEST_SUITE, text_pool_intern("C"));
  EXPECT_EQ(a->id, 2u);
  EXPECT_EQ(a->sid, 2u);
  EXPECT_EQ(b->id, 3u);
  EXPECT_EQ(c->id, 4u);
  EXPECT_EQ(fi_first_child(root), a);
  EXPECT_EQ(fi_next(a), c);
  EXPECT_EQ(fi_prev(c), a);
  EXPECT_EQ(fi_last_child(root), c);
  EXPECT_EQ(fi_root(b), root);
  EXPECT_EQ(fi_parent(nullptr), nullptr);
}

TEST_F(ObjFormTest, ANodeWithoutParentIsNotMadeAndUsesNoNumber) {
  const uint32_t before = fi_node_counter;
  EXPECT_EQ(fi_new_node(nullptr, TK_TEST_CASE, nullptr, nullptr, nullptr, 1, 1, 1, 1, 1, 0),
            nullptr);
  EXPECT_EQ(fi_node_counter, before);
}

TEST_F(ObjFormTest, PoolingKeepsOneCopyPerTextAndCaseCounts) {
  FiText a = text_pool_intern("Name");
  EXPECT_EQ(text_pool_intern(std::string("Na") + "me"), a);
  EXPECT_NE(text_pool_intern("NAME"), a);
  FiText high = text_pool_intern("\xe9t\xe9");
  EXPECT_EQ(*high, "\xe9t\xe9");
  EXPECT_EQ(text_pool_intern(""), text_pool_intern(std::string()));
}

TEST_F(ObjFormTest, ParameterListsSplitIntoSingleWords) {
  struct Case {
    const char* text;
    bool splits;
    std::vector<std::string> words;
  } cases[] = {
      {"a, b,c", true, {"a", "b", "c"}},
      {" a ,b ", true, {"a", "b"}},
      {"", true, {""}},
      {"a,,b", true, {"a", "", "b"}},
      {"x+y, _z9", true, {"x+y", "_z9"}},
      {"a b", false, {}},
      {"a-b", false, {}},
      {"a\n,\tb", true, {"a", "b"}},
  };
  for (const Case& c : cases) {
    FiWord* list = fi_split_words(c.text);
    EXPECT_EQ(list != nullptr, c.splits) << c.text;
    if (list) {
      EXPECT_EQ(texts(list), c.words) << c.text;
      EXPECT_EQ(list->tag, FI_WORD_PARAM);
    }
  }
}

TEST_F(ObjFormTest, ArgumentListsKeepNestedCommasInOneArgument) {
  FiWord* list =
      fi_split_arguments("1, f(2, 3), \"a,b\", ',', std::map<int, int> m");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(texts(list), (std::vector<std::string>{"1", " f(2, 3)", " \"a,b\"", " ','",
                                                   " std::map<int, int> m"}));
  EXPECT_EQ(list->tag, FI_WORD_ARG);
  EXPECT_EQ(texts(fi_split_arguments("")), std::vector<std::string>{""});
  EXPECT_EQ(texts(fi_split_arguments("\"a\\\"b\", c")),
            (std::vector<std::string>{"\"a\\\"b\"", " c"}));
  for (const char* refused : {"a > b", "\"open", "x\\", "(a, b", "'a"})
    EXPECT_EQ(fi_split_arguments(refused), nullptr) << refused;
}

TEST_F(ObjFormTest, DottedReferencesAreWrittenWithDots) {
  FiNameRef* ref = fi_append_name_ref(nullptr, text_pool_intern("A"), nullptr);
  fi_append_name_ref(ref, text_pool_intern("B"), nullptr);
  fi_append_name_ref(ref, text_pool_intern("C"), nullptr);
  std::string text = "run ";
  fi_write_dotted(text, ref);
  EXPECT_EQ(text, "run A.B.C");
}

TEST_F(ObjFormTest, ScriptKindsComeFromTheFirstDotOfTheName) {
  EXPECT_EQ(script_kind("x.otd"), SCRIPT_DRIVER);
  EXPECT_EQ(script_kind("X.OTD"), SCRIPT_DRIVER);
  EXPECT_EQ(script_kind("s.Stb"), SCRIPT_DRIVER);
  EXPECT_EQ(script_kind("d.dcl"), SCRIPT_DRIVER);
  EXPECT_EQ(script_kind("c.otc"), SCRIPT_CONTRACT);
  EXPECT_EQ(script_kind("a.b.otd"), SCRIPT_NONE);
  EXPECT_EQ(script_kind("-X"), SCRIPT_NONE);
  EXPECT_EQ(script_kind("t.txt"), SCRIPT_NONE);
}

TEST_F(ObjFormTest, ScriptsAreShownRelativeToTheCurrentDirectory) {
  const std::string cwd = *fi_compilation->currentDir;
  FiText dir = nullptr, name = nullptr;
  ASSERT_EQ(split_script_path(cwd, "x.otd", dir, name), 0);
  EXPECT_EQ(*dir, cwd);
  EXPECT_EQ(*display_path(dir, name), "./x.otd");
  ASSERT_EQ(split_script_path(cwd, "./sub/../sub/y.otc", dir, name), 0);
  EXPECT_EQ(*dir, cwd + "sub/");
  EXPECT_EQ(*display_path(dir, name), "sub/y.otc");
  ASSERT_EQ(split_script_path(cwd + "sub/", "/abs/z.otd", dir, name), 0);
  EXPECT_EQ(*display_path(dir, name), "/abs/z.otd");
  EXPECT_EQ(path_clean_dir("/a/./b/../c//"), "/a/c/");
  EXPECT_EQ(path_join("/a", "b"), "/a/b");
  EXPECT_EQ(path_dir_part("name"), "./");
  EXPECT_EQ(path_file_name("d/e/name.otd"), "name.otd");
}

TEST_F(ObjFormTest, OutputNamesCarryTheFileNumber) {
  EXPECT_EQ(*numbered_name("x.otd", 1, ".tsf"), "x.otd01.tsf");
  EXPECT_EQ(*numbered_name("x.otd", 123, ".ots"), "x.otd123.ots");
  FiSourceFile* files = fi_add_source_file(nullptr, 2, text_pool_intern("/d/"),
                                           text_pool_intern("x.otd"), 0);
  fi_compilation->files = files;
  EXPECT_EQ(*fi_find_source_file(2)->otsName, "x.otd02.ots");
  EXPECT_EQ(fi_find_source_file(7), nullptr);
}

TEST_F(ObjFormTest, ReleasingAnUnknownKindReportsItAndGoesOn) {
  FiNode* suite = fi_new_plain(at(root), TK_TEST_SUITE, text_pool_intern("S"));
  fi_new_node(suite, 4242, text_pool_intern("odd"), text_pool_intern("/d/"),
              text_pool_intern("x.otd"), 1, 1, 1, 1, 9, 1);
  FiNode* stub = fi_new_stub(at(root), text_pool_intern("st"), text_pool_intern("int f()"));
  fi_rec<FiStubRec>(stub)->text1 = "before";
  fi_free_tree(root->firstChild);
  root->firstChild = root->lastChild = nullptr;
  EXPECT_EQ(printed, "dvoprepro - error: /d/x.otd:9: Unknown token `odd' in internal form.\n");
  EXPECT_EQ(ot_error_count, 1u);
}

TEST_F(ObjFormTest, StudioLogNotesEveryOutputCreated) {
  const std::string dir = ::testing::TempDir() + "dvot_log/";
  std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str());
  const std::string log = dir + "studio.log";
  {
    FILE* old = std::fopen(log.c_str(), "w");
    std::fputs("CPP earlier.cc\n", old);
    std::fclose(old);
  }
  fi_compilation->studioLog = output_open(log.c_str(), OUT_STUDIO_LOG);
  ASSERT_NE(fi_compilation->studioLog, nullptr);
  struct Output {
    int kind;
    const char* name;
  } outputs[] = {{OUT_HARNESS, "h.cc"}, {OUT_DIRECTIVES, "h.oti"}, {OUT_TRACE, "x.otd01.tsf"},
                 {OUT_SYMBOLS, "x.otd01.ots"}, {OUT_HARNESS, "missing/dir/h.cc"}};
  for (const Output& output : outputs) {
    const std::string path = dir + output.name;
    FILE* stream = output_open(path.c_str(), output.kind);
    if (stream) stream_close(stream);
  }
  stream_close(fi_compilation->studioLog);
  fi_compilation->studioLog = nullptr;
  FILE* in = std::fopen(log.c_str(), "r");
  ASSERT_NE(in, nullptr);
  std::string text;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, in)) text += buffer;
  std::fclose(in);
  EXPECT_EQ(text, "CPP earlier.cc\nCPP " + dir + "h.cc\nOTI " + dir + "h.oti\nTSF " + dir +
                      "x.otd01.tsf\nOTS " + dir + "x.otd01.ots\n");
}

}  // namespace

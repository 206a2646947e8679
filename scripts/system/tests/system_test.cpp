// Library tests of the system-test compiler: file names, CRC-16, the
// script-file registry, the catalogue and message lines, the generated-source
// writer, scenario selection, and the scenario tree read back by the studio's
// resource reader.
#include "scripts/system/bridge.h"
#include "scripts/system/geccode.h"
#include "scripts/system/messages.h"
#include "scripts/system/paths.h"
#include "scripts/system/semantic.h"
#include "scripts/system/spg.h"
#include "scripts/system/syntax.h"

#include "toolkit/qdres.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>

namespace {

std::string slurp(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs `body` with the standard error stream going to a file; returns what it wrote.
template <class F> std::string captured_stderr(F body)
{
  QTemporaryDir dir;
  const std::string path = dir.path().toStdString() + "/stderr.txt";
  std::fflush(stderr);
  const int saved = dup(2);
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(fd, 2);
  close(fd);
  body();
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  return slurp(path);
}

TEST(SystemPaths, SplitTakesTheExtensionOfTheFileNamePartOnly)
{
  const struct { const char* in; const char* name; const char* ext; } cases[] = {
      {"a.b/c", "a.b/c", ""}, {"x.tar.gz", "x.tar", "gz"}, {".pts", "", "pts"},
      {"dir.d/file", "dir.d/file", ""}, {"s.pts", "s", "pts"}, {"", "", ""}, {"noext", "noext", ""},
  };
  for (const auto& c : cases) {
    std::string name = c.in;
    EXPECT_EQ(path_split_ext(name), c.ext) << c.in;
    EXPECT_EQ(name, c.name) << c.in;
  }
}

TEST(SystemPaths, JoinAndRelativePathsUseSlashes)
{
  EXPECT_EQ(path_join("/work", "inc/h.h"), "/work/inc/h.h");
  EXPECT_EQ(path_join("/work", "/abs/h.h"), "/abs/h.h");
  EXPECT_EQ(path_join("/work", ""), "/work");
  EXPECT_EQ(path_relative("/a/b/c", "/a/d"), "../../d/");
  EXPECT_EQ(path_relative("/a/b", "/a/b"), "");
  EXPECT_EQ(path_relative("/a/bc", "/a/b"), "../b/");
  EXPECT_EQ(path_same_component("ab/c", "ab/d", '/'), 1);
  EXPECT_EQ(path_same_component("ab", "ac", '/'), 0);
}

TEST(SystemPaths, EnvironmentExtensionFallsBackWhenUnsetOrEmpty)
{
  std::string a = "x", b = "x";
  setenv("DVS_TEST_EXT", "", 1);
  path_append_env_ext(a, "tdc", "DVS_TEST_EXT");
  setenv("DVS_TEST_EXT", "abc", 1);
  path_append_env_ext(b, "tdc", "DVS_TEST_EXT");
  unsetenv("DVS_TEST_EXT");
  EXPECT_EQ(a, "x.tdc");
  EXPECT_EQ(b, "x.abc");
}

TEST(SystemCrc, VariantsGiveThePublishedCheckValues)
{
  const auto* digits = reinterpret_cast<const unsigned char*>("123456789");
  EXPECT_EQ(crc16_compute(0, digits, 9, 0, -1), 0x2189);    // KERMIT
  EXPECT_EQ(crc16_compute(0, digits, 9, 0, 0), 0x31C3);     // XMODEM
  EXPECT_EQ(crc16_compute(0, digits, 9, 0xFF, 0), 0x29B1);  // CCITT-FALSE
  EXPECT_EQ(crc16_compute(0x1234, digits, 0, 0x8000, 0), 0x1234);
  EXPECT_EQ(crc16_compute(0x1234, digits, 0, 0x8000, -1), 0x1234);
}

TEST(SystemCrc, UnreflectedVariantsAgreeWithPythonOnRandomData)
{
  QTemporaryDir dir;
  std::mt19937 random(42);
  std::vector<std::vector<unsigned char>> blocks;
  std::string script = "import binascii\n";
  for (int round = 0; round < 6; ++round) {
    std::vector<unsigned char> data(std::size_t(random() % 5000));
    for (auto& b : data)
      b = static_cast<unsigned char>(random());
    const std::string path = dir.path().toStdString() + "/r" + std::to_string(round);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()),
                                                std::streamsize(data.size()));
    blocks.push_back(data);
    script += "d = open('" + path + "', 'rb').read()\n"
              "print(binascii.crc_hqx(d, 0), binascii.crc_hqx(d, 0xFFFF), binascii.crc_hqx(d, 0x1D0F))\n";
  }
  const std::string script_path = dir.path().toStdString() + "/crc.py";
  std::ofstream(script_path) << script;
  std::FILE* p = popen(("python3 " + script_path).c_str(), "r");
  ASSERT_NE(p, nullptr);
  for (const auto& data : blocks)
    for (const unsigned initial : {0x0000u, 0xFFFFu, 0x1D0Fu}) {
      unsigned expected = 0;
      ASSERT_EQ(std::fscanf(p, "%u", &expected), 1);
      EXPECT_EQ(crc16_compute(uint16_t(initial), data.data(), data.size(), 0x8000, 0), expected)
          << "size " << data.size() << " initial " << initial;
    }
  pclose(p);
}

TEST(SystemRegistry, OneFileReachedByTwoNamesHasOneNumberAndDistinctFilesDistinctIdentities)
{
  QTemporaryDir dir;
  const std::string d = dir.path().toStdString();
  std::ofstream(d + "/a.pts") << "same content\n";
  std::ofstream(d + "/b.pts") << "same content\n";
  QDir().mkpath(QString::fromStdString(d + "/sub"));
  file_registry_reset();
  ScriptFile a, a2, b;
  std::FILE* f = std::fopen((d + "/a.pts").c_str(), "rb");
  EXPECT_EQ(file_registry_register(f, d + "/a.pts", a), 1);
  std::fclose(f);
  f = std::fopen((d + "/sub/../a.pts").c_str(), "rb");
  EXPECT_EQ(file_registry_register(f, d + "/sub/../a.pts", a2), 1);
  std::fclose(f);
  f = std::fopen((d + "/b.pts").c_str(), "rb");
  EXPECT_EQ(file_registry_register(f, d + "/b.pts", b), 2);
  std::fclose(f);
  EXPECT_EQ(a.crc, b.crc);
  EXPECT_EQ(a.identity, a2.identity);
  EXPECT_NE(a.identity, b.identity);
  EXPECT_EQ(a.size, 13);
  file_registry_reset();
}

TEST(SystemCatalogue, HoldsTheCodesOfElevenContextsAndThreeUntranslated)
{
  std::map<std::string, std::set<std::string>> by_context;
  std::set<std::string> codes;
  for (const MsgCatalogueEntry& e : dvs_catalogue_entries()) {
    codes.insert(e.code);
    by_context[e.context ? e.context : "(none)"].insert(e.code);
  }
  EXPECT_EQ(codes.size(), 250u);
  const std::map<std::string, std::size_t> expected = {
      {"Generic", 1}, {"Syntax analysis", 91}, {"Semantic analysis", 91}, {"(none)", 3},
      {"RIO/TDC analysis", 19}, {"Fatal error", 4}, {"File error", 4}, {"Report error", 10},
      {"Information", 10}, {"TDC edition", 1}, {"Command line error", 4}, {"Postpro error", 12}};
  for (const auto& [context, count] : expected)
    EXPECT_EQ(by_context[context].size(), count) << context;
}

TEST(SystemCatalogue, EveryCodePrintsItsText)
{
  dvs_register_catalogues();
  for (const MsgCatalogueEntry& e : dvs_catalogue_entries()) {
    QString text;
    ASSERT_TRUE(msg_catalogue_lookup(QString::fromLatin1(e.code), text)) << e.code;
    const std::string line = captured_stderr([&] { dvs_report(MSG_INFO, e.code, "[f:1] ", "arg"); });
    EXPECT_EQ(line.rfind(std::string("Kolvane-I-") + e.code + ",  ", 0), 0u) << line;
    EXPECT_GT(line.size(), std::string("Kolvane-I-,  \n").size() + std::strlen(e.code)) << e.code;
  }
}

TEST(SystemMessages, ArgumentsGoInOnePassAndStayVerbatim)
{
  dvs_register_catalogues();
  const std::string line =
      captured_stderr([] { dvs_report(MSG_INFO, "MERGEPOST", "a%2b", "second"); });
  EXPECT_EQ(line, "Kolvane-I-MERGEPOST,  Generating report from a%2b file\n");
  const std::string empty_first =
      captured_stderr([] { dvs_report(MSG_INFO, "ENDNOEWAR", "", "2"); });
  EXPECT_EQ(empty_first, "Kolvane-I-ENDNOEWAR,  End of execution with 2 warning(s)\n");
}

TEST(SystemMessages, UnknownCodePrintsThePrefixAloneAndMissingLocationIsOneBlank)
{
  dvs_register_catalogues();
  const int errors = err_get_error_count();
  EXPECT_EQ(captured_stderr([] { dvs_report(MSG_ERROR, "UNEXPLOOP", "[f:3] ", ""); }),
            "Kolvane-E-UNEXPLOOP,  \n");
  EXPECT_EQ(err_get_error_count(), errors + 1);
  EXPECT_EQ(captured_stderr([] {
              err_display_positioned_dvs(MSG_INFO, "UNKCLPROC", "p", nullptr, 0);
            }),
            "Kolvane-I-UNKCLPROC,   Unknown procedure 'p'\n");
  EXPECT_EQ(dvs_location_prefix("s.pts", 4), "[s.pts:4] ");
  EXPECT_EQ(dvs_location_prefix(nullptr, 4), "[4] ");
}

TEST(SystemWriter, IndentsByLevelAndKeepsDirectivesInTheFirstColumn)
{
  QTemporaryDir dir;
  const std::string path = dir.path().toStdString() + "/g.cc";
  gec_open_output(path);
  gec_emit_line("void f()");
  gec_open_brace();
  gec_emit_line("x = 1;");
  gec_open_brace();
  gec_emit_define("A", "1");
  gec_emit_line("#pragma once");
  gec_close_brace();
  gec_close_brace();
  gec_close_output();
  EXPECT_EQ(slurp(path), "void f()\n {\n  x = 1;\n   {\n#define A 1\n#pragma once\n   }\n }\n");
  gec_open_output(path);
  EXPECT_EQ(gec_level(), 0);
  gec_close_output();
  EXPECT_EQ(gec_escape_backslashes("c:\\a\\b"), "c:\\\\a\\\\b");
  EXPECT_EQ(gec_escape_backslashes("/usr/a\\b"), "/usr/a\\b");
}

TEST(SystemModel, BlocksGoBeforeSubScenariosAndTimersUpToTheFunctionBody)
{
  SemModel m;
  m.root = pts_new_scope(m, nullptr, nullptr);
  const SemOrigin o;
  const std::string a = "A", b = "B", t = "T";
  SemEntry* scenario = pts_add_entry(m, m.root, SE_SCENARIO, &a, o);
  SemScope* body = pts_new_scope(m, pts_attach_descriptor(m, scenario, SD_SCENARIO), m.root);
  pts_add_entry(m, body, SE_SCENARIO, &a, o);
  pts_add_entry(m, body, SE_SCENARIO, &b, o);
  SemEntry* init = pts_insert_before_scenarios(m, body, SE_INITIALIZATION, nullptr, o);
  EXPECT_EQ(body->first, init);
  EXPECT_EQ(pts_find_in_scope(body, SE_SCENARIO, "B"), body->last);

  const std::string p = "p";
  SemEntry* proc = pts_add_entry(m, m.root, SE_PROC, &p, o);
  SemScope* proc_body = pts_new_scope(m, pts_attach_descriptor(m, proc, SD_PROC), m.root);
  pts_add_entry(m, proc_body, SE_COMMENT, &t, o);
  SemEntry* loop = pts_add_entry(m, proc_body, SE_WHILE, nullptr, o);
  SemScope* loop_body = pts_new_scope(m, pts_attach_descriptor(m, loop, SD_WHILE), proc_body);
  SemEntry* timer = pts_hoist_entry(m, loop_body, SE_TIMER_DECL, &t, o);
  EXPECT_EQ(timer->scope, proc_body);
  EXPECT_EQ(proc_body->first, timer);
  EXPECT_EQ(pts_find_procedure(m, "p"), proc);

  SemScope* items = pts_new_scope(m, nullptr, m.root);
  for (const long low : {5L, 1L, 3L, 3L}) {
    SemEntry* e = pts_insert_entry_ordered(m, items, SE_ELEMENT, low, o);
    pts_attach_descriptor(m, e, SD_VALUE_CHECK)->low = low;
  }
  std::vector<long> order;
  for (SemEntry* e = items->first; e; e = e->next)
    order.push_back(e->descriptor->low);
  EXPECT_EQ(order, (std::vector<long>{1, 3, 3, 5}));
}

TEST(SystemSelection, ScenarioPathsFollowScnAndExscn)
{
  const std::vector<std::string> none;
  const std::vector<std::string> ab = {"A.B"}, a = {"A"};
  EXPECT_TRUE(sem_path_selected("A.B", ab, none));
  EXPECT_TRUE(sem_path_selected("A.B.C", ab, none));
  EXPECT_TRUE(sem_path_selected("A", ab, none));
  EXPECT_FALSE(sem_path_selected("A.C", ab, none));
  EXPECT_FALSE(sem_path_selected("AB", a, none));
  EXPECT_FALSE(sem_path_selected("A.B", none, a));
  EXPECT_TRUE(sem_path_selected("AB", none, a));
  EXPECT_TRUE(sem_path_selected("", ab, none));
}

// Compiles the fixture with its include in a scratch folder and returns the .spg text.
std::string fixture_tree()
{
  static std::string text;
  if (!text.empty())
    return text;
  QTemporaryDir dir;
  dir.setAutoRemove(false);
  const QString src = QString::fromLocal8Bit(DVS_SPG_FIXTURES);
  for (const char* f : {"nested.pts", "extra.pts"})
    QFile::copy(src + "/" + f, dir.path() + "/" + f);
  QFile::copy(src + "/../scripts/support/iface.h", dir.path() + "/iface.h");
  const QString old = QDir::currentPath();
  QDir::setCurrent(dir.path());
  file_registry_reset();
  dvs_register_catalogues();
  bridge_setup(2, {}, {}, "");
  bridge_declare("#include \"iface.h\"", BridgePlace());
  ParseResult parse;
  pts_run_front_end("nested.pts", {}, true, parse);
  EXPECT_NE(parse.root, nullptr);
  SemModel model;
  SemResult result;
  SemOptions options;
  options.usage_flags = parse.usage_flags;
  pts_analyse_script(parse.root, parse.files, options, model, result);
  EXPECT_EQ(result.instance_mode, 2);
  text = spg_text("nested.spg", parse.files, model);
  spg_write("nested.spg", parse.files, model);
  EXPECT_EQ(slurp("nested.spg"), text);
  pts_free_syntax_tree(parse.root);
  QDir::setCurrent(old);
  dir.remove();
  return text;
}

std::vector<QString> list_texts(QDRes* list)
{
  std::vector<QString> out;
  QDResList* l = list ? list->toResList() : nullptr;
  for (QDRes* e = l ? l->child() : nullptr; e; e = e->next())
    if (QDResString* s = e->toResString())
      out.push_back(s->value());
  return out;
}

TEST(SystemScenarioTree, TheStudioReaderFindsTheGroupsOfANestedFixture)
{
  const std::string text = fixture_tree();
  QDRes* file = QDRes::readText(QByteArray::fromStdString(text), "nested.spg");
  ASSERT_NE(file, nullptr) << text;
  EXPECT_EQ(QDRes::errorCount(), 0) << text;
  EXPECT_EQ(list_texts(file->search("SPG_FILE.INSTANCE_LIST")),
            (std::vector<QString>{"a", "b", "c"}));
  EXPECT_EQ(list_texts(file->search("SPG_FILE.FAMILY_LIST")),
            (std::vector<QString>{"nominal", "robust", "stress"}));
  EXPECT_EQ(list_texts(file->search("SPG_FILE.HTS_FILE_LIST")),
            (std::vector<QString>{"extra.pts"}));
  ASSERT_NE(file->search("SPG_FILE.SCENARIO_TREE"), nullptr);
  QDRes* names[5] = {};
  const char* expected[] = {"A", "A.B", "A.C", "D", "E"};
  for (int i = 0; i < 5; ++i) {
    const std::string path = "SPG_FILE.SCENARII_LIST.SCENARIO[" + std::to_string(i) + "].NAME";
    names[i] = file->search(path.c_str());
    ASSERT_NE(names[i], nullptr) << path << "\n" << text;
    EXPECT_EQ(names[i]->toResString()->value(), expected[i]);
  }
  // Rendezvous: in a procedure called from two INSTANCE sections, in a
  // procedure nobody calls, in a scenario outside and inside a section.
  const std::map<QString, std::vector<QString>> members = {
      {"sync", {"a", "b", "c"}}, {"lonely", {}}, {"start", {"a", "b", "c"}}, {"only_c", {"c"}}};
  for (int i = 0; i < 4; ++i) {
    const std::string base = "SPG_FILE.RDV_LIST.RDV[" + std::to_string(i) + "]";
    QDRes* name = file->search((base + ".RDV_NAME").c_str());
    ASSERT_NE(name, nullptr) << base;
    std::vector<QString> got = list_texts(file->search((base + ".MEMBERS_LIST").c_str()));
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, members.at(name->toResString()->value())) << name->toResString()->value().toStdString();
  }
  delete file;
}

TEST(SystemScenarioTree, TreeLinesNestTheScenariosUnderTheTopLevel)
{
  const std::string tree = "\tSCENARIO_TREE = (\n"
                           "\t   \"A\"\n"
                           "\t\t,(\n"
                           "\t\t   \"B\"\n"
                           "\t\t  ,\"C\"\n"
                           "\t\t)\n"
                           "\t  ,\"D\"\n"
                           "\t  ,\"E\"\n"
                           "\t);\n";
  EXPECT_NE(fixture_tree().find(tree), std::string::npos) << fixture_tree();
}

}  // namespace

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

// Tests of the system services: paths, temporary names, file kinds,
// logical names.
#include "foundation/messages.h"
#include "foundation/syscalls.h"
#include "foundation/system.h"

#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(Paths, SplitPathAndExtension) {
  const struct {
    const char* path;
    const char* dir;
    const char* name;
  } paths[] = {
      {"a/b/c.txt", "a/b/", "c.txt"},
      {"c.txt", "./", "c.txt"},
      {"a\\b\\c", "a/b/", "c"},
      {"/abs/", "/abs/", ""},
  };
  for (const auto& p : paths) {
    std::string dir, name;
    file_split_path(p.path, dir, name);
    EXPECT_EQ(dir, p.dir) << p.path;
    EXPECT_EQ(name, p.name) << p.path;
  }
  const struct {
    const char* name;
    const char* ext;
    const char* base;
  } names[] = {
      {"dir.old/name", "old/name", "dir"},
      {"name", "", "name"},
      {"archive.tar.gz", "gz", "archive.tar"},
  };
  for (const auto& n : names) {
    std::string ext, base;
    file_split_extension(n.name, ext, base);
    EXPECT_EQ(ext, n.ext) << n.name;
    EXPECT_EQ(base, n.base) << n.name;
  }
}

TEST(Paths, MakeAbsoluteAndFullName) {
  std::string out;
  for (const char* kept : {"/x", "\\x", ":x", "C:\\x", "C:/x"}) {
    file_make_absolute(out, kept);
    EXPECT_EQ(out, kept);
  }
  const std::string cwd = QDir::currentPath().toStdString();
  file_make_absolute(out, "sub/");
  EXPECT_EQ(out, cwd + "/sub/");
  file_make_absolute(out, "f.c");
  EXPECT_EQ(out, cwd + "/f.c");
  file_full_name("no-such-file.xyz", out);
  EXPECT_EQ(out, "");
  { std::ofstream("full_name_probe.txt") << "x"; }
  file_full_name("full_name_probe.txt", out);
  EXPECT_EQ(out, cwd + "/full_name_probe.txt");
  EXPECT_EQ(file_unreadable("full_name_probe.txt"), 0);
  EXPECT_EQ(file_unreadable("no-such-file.xyz"), 1);
  ::unlink("full_name_probe.txt");
}

TEST(Paths, DirCheckWarnsForAnythingButADirectory) {
  const int warnings = err_get_warning_count();
  EXPECT_EQ(dir_check("."), 0);
  EXPECT_EQ(err_get_warning_count(), warnings);
  EXPECT_EQ(dir_check("no-such-dir"), 1);
  EXPECT_EQ(err_get_warning_count(), warnings + 1);
}

TEST(TempNames, BaseNamesLiveInPrivateDirectoriesAndDiffer) {
  // Under the test's own working directory, so nothing is left in /tmp.
  char root_pattern[] = "tmpnamesXXXXXX";
  const std::string root = QDir::currentPath().toStdString() + "/" + ::mkdtemp(root_pattern);
  ::setenv("TEMP", (root + "/").c_str(), 1);
  std::string a, b;
  tmp_file_base(a);
  tmp_file_base(b);
  EXPECT_NE(a, b);
  const std::regex form(root + "/dv[A-Za-z0-9]{6}/dv[0-9a-f]+_[0-9a-f]+");
  EXPECT_TRUE(std::regex_match(a, form)) << a;
  struct stat st {};
  ASSERT_EQ(::stat(a.substr(0, a.rfind('/')).c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // The caller adds the extension and creates the file.
  std::string with_suffix;
  sys_temp_file_name(with_suffix, ".tmp");
  EXPECT_TRUE(with_suffix.ends_with(".tmp"));
  { std::ofstream(a + ".c") << "int x;\n"; }
  EXPECT_EQ(file_unreadable((a + ".c").c_str()), 0);
  ::unlink((a + ".c").c_str());
  ::unsetenv("TEMP");
}

TEST(FileKinds, ExtensionsComeFromVariablesOrDefaults) {
  ::setenv("DRAVOPTU", "scr1", 1);
  EXPECT_STREQ(file_kind_extension(4), "scr");
  ::setenv("DRAVORIO2", "abc", 1);
  EXPECT_STREQ(file_kind_extension(3), "ab");
  ::unsetenv("DRAVORIO2");
  EXPECT_STREQ(file_kind_extension(3), "ri2");
  ::unsetenv("DRAVOEXC");
  EXPECT_STREQ(file_kind_extension(9), "c");
  ::setenv("DRAVOTDC", "t", 1);
  EXPECT_STREQ(file_kind_extension(0), "t");
  ::unsetenv("DRAVOTDC");
  ::unsetenv("DRAVOPTU");
}

TEST(LogicalNames, UnsetVariableGivesTheDefaultAndOneWarning) {
  std::string out;
  ::setenv("DV_LOGICAL_SET", "/some/where", 1);
  const int warnings = err_get_warning_count();
  env_logical_name("DV_LOGICAL_SET", "default", out);
  EXPECT_EQ(out, "/some/where");
  ::unsetenv("DV_LOGICAL_UNSET");
  env_logical_name("DV_LOGICAL_UNSET", "default", out);
  EXPECT_EQ(out, "default");
  EXPECT_EQ(err_get_warning_count(), warnings + 1);
}

}  // namespace

TEST(EndOfRun, AnInstalledHandlerReceivesTheStatusOfFatalInternalAndNormalEnds) {
  const CstExitHandler previous = cst_set_exit_handler(cst_throw_on_exit);
  const std::string output = ::testing::TempDir() + "end_of_run_tracked.out";
  { std::FILE* f = std::fopen(output.c_str(), "w"); ASSERT_NE(f, nullptr); std::fclose(f); }
  err_track_output(output);
  const auto status_of = [](auto&& end) {
    try {
      end();
    } catch (const CstRunEnded& e) {
      return e.status;
    }
    return -1;
  };
  EXPECT_EQ(status_of([] { err_fatal("FICERROPN", "x", ""); }), 7);
  // The fatal end removed the output being generated before it threw.
  EXPECT_NE(::access(output.c_str(), F_OK), 0);
  EXPECT_EQ(status_of([] { err_internal("ERRINTFCT", "x", ""); }), 9);
  err_state().error_count = 0;
  err_state().warning_count = 1;
  EXPECT_EQ(status_of([] { err_finish(); }), 3);
  err_state().warning_count = 0;
  EXPECT_EQ(cst_set_exit_handler(previous), cst_throw_on_exit);
}

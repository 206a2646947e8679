// Paths, file keys, checksums and the keyword-line readers.
#include "instrument/c/alpha.h"
#include "instrument/c/options.h"
#include "instrument/c/paths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

TEST(Paths, JoinBasenameNormaliseAndExtensions) {
  EXPECT_EQ(path_join("/src", "a.c"), "/src/a.c");
  EXPECT_EQ(path_join("/src/", "a.c"), "/src/a.c");
  EXPECT_EQ(path_join("C:\\src\\", "a.c"), "C:\\src\\a.c");
  EXPECT_EQ(path_join("", "a.c"), "/a.c");

  EXPECT_EQ(path_basename("C:a.c"), "a.c");
  EXPECT_EQ(path_basename("dir\\"), "");
  EXPECT_EQ(path_basename("a/b\\c.c"), "c.c");
  EXPECT_EQ(path_basename("plain"), "plain");

  EXPECT_EQ(path_normalize("/x/../y"), "/y/");
  EXPECT_EQ(path_normalize("/../y"), "y/");
  EXPECT_EQ(path_normalize("../a"), "../a/");
  EXPECT_EQ(path_normalize("a/b/../c.c"), "a/c.c/");
  EXPECT_EQ(path_normalize("a//./b"), "a//b/");

  EXPECT_EQ(path_change_extension("dir/a.c", ".fdc"), "dir/a.fdc");
  EXPECT_EQ(path_change_extension("dir/a", ".fdc"), "dir/a.fdc");
  EXPECT_EQ(path_change_extension("d.x/a", ".fdc"), "d.x/a.fdc");
  EXPECT_EQ(path_change_extension("d.x\\a.c", ".fdc"), "d.x\\a.fdc");
}

TEST(Paths, FileKeyOfTheDescriptionFiles) {
  struct Case {
    const char* name;
    uint32_t key;
  };
  const Case cases[] = {
      {"", 0x4A4A4A4Au},
      {"a", 0x2B4A4A4Au},
      {"abcd", 0x4A4A4A4Au ^ 0x61626364u},
      {"abcdefgh", 0x4A4A4A4Au ^ 0x61626364u ^ 0x65666768u},
      // Bytes above 127 count as negative numbers, which carries into the bytes before them.
      {"\xE9", 0x4A4A4A4Au ^ 0xE9000000u},
      {"a\xE9", 0x4A4A4A4Au ^ 0x60E90000u},
      {"/prj/src/MAIN.C", 0x4A4A4A4Au ^ 0x2F70726Au ^ 0x2F737263u ^ 0x2F4D4149u ^ 0x4E2E4300u},
  };
  for (const Case& c : cases) EXPECT_EQ(file_key(c.name), c.key) << c.name;
}

TEST(Paths, ChecksumXorsTheBigEndianWordsOfEachText) {
  uint32_t sum = 0x4A4A4A4Au;
  EXPECT_EQ(checksum_add_text(&sum, "abcd"), 4u);
  EXPECT_EQ(sum, 0x4A4A4A4Au ^ 0x61626364u);
  sum = 0x4A4A4A4Au;
  EXPECT_EQ(checksum_add_text(&sum, "abc"), 3u);
  EXPECT_EQ(sum, 0x4A4A4A4Au ^ 0x61626300u);
  sum = 0x4A4A4A4Au;
  checksum_add_text(&sum, "DC 1\n");
  checksum_add_text(&sum, "\xFF");
  EXPECT_EQ(sum, 0x4A4A4A4Au ^ 0x44432031u ^ 0x0A000000u ^ 0xFF000000u);
}

TEST(Paths, FileAndDirectoryKeysKeepTheCaseOfPaths) {
  namespace fs = std::filesystem;
  fs::path root = fs::temp_directory_path() / "cinstr-paths-test";
  fs::create_directories(root / "Src");
  fs::current_path(root);
  alpha_table_init(nullptr);
  alpha *name, *dir;
  file_name_keys("Src/Main.c", &name, &dir);
  EXPECT_EQ(alpha_view(name), "Main.c");
  EXPECT_EQ(alpha_view(dir), (root / "Src").string() + "/");
  file_name_keys("/", &name, &dir);
  EXPECT_EQ(name, nullptr);
  EXPECT_EQ(alpha_view(dir), "/");
  EXPECT_TRUE(same_file("Src/Main.c", (root / "Src/../Src/Main.c").c_str()));
  EXPECT_FALSE(same_file("Src/Main.c", "Src/MAIN.C"));

  EXPECT_EQ(file_option_key("Src/a.c"), (root / "Src/a.c").string());
  for (const char* written : {"Src", "Src/", "Src/.", "./Src"})
    EXPECT_EQ(directory_option_key(written), (root / "Src").string()) << written;
  EXPECT_EQ(directory_option_key("/"), "/");
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(root);
}

TEST(Paths, LocationReferences) {
  EXPECT_EQ(location_format("a.c", 12), "[a.c,12]");
  EXPECT_EQ(location_format_dir("/src/", "a.c", 3), "[/src/a.c,3]");
}

TEST(Paths, KeywordLineReadersReadWhatTheTraceWriterWrites) {
  FILE* in = std::tmpfile();
  std::fputs("RN 12 \"C:\\\\dir\\\\a.c\" \"say \\\"hi\\\"\"\nXY\n\n", in);
  std::rewind(in);
  EXPECT_STREQ(kw_read_keyword(in), "RN ");
  EXPECT_STREQ(kw_read_word(in), "12");
  EXPECT_STREQ(kw_read_quoted(in), "C:\\dir\\a.c");
  EXPECT_STREQ(kw_read_quoted(in), "say \"hi\"");
  kw_skip_line(in);
  EXPECT_STREQ(kw_read_keyword(in), "XY\n");
  kw_skip_line(in);
  EXPECT_STREQ(kw_read_keyword(in), "\n");
  EXPECT_EQ(kw_read_keyword(in), nullptr);
  std::fclose(in);

  in = std::tmpfile();
  std::fputs(std::string(3000, 'w').c_str(), in);
  std::rewind(in);
  EXPECT_EQ(std::string(kw_read_word(in)).size(), 1023u);
  std::fclose(in);
}

TEST(Paths, CopyingTextDropsCarriageReturns) {
  FILE* in = std::tmpfile();
  FILE* out = std::tmpfile();
  std::fputs("a\r\nb\r\nc", in);
  std::rewind(in);
  EXPECT_EQ(file_copy_text(in, out), 2);
  std::rewind(out);
  char buffer[16] = {};
  EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, out), 5u);
  EXPECT_STREQ(buffer, "a\nb\nc");
  std::fclose(in);
  std::fclose(out);
}

}  // namespace

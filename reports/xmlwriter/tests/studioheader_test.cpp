// The report-header reader on small header files.
#include "reports/xmlwriter/studioheader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A test name made of a case's description.
std::string case_name(const char* what) {
  std::string name;
  for (const char* p = what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

struct Values {
  const char *project, *file, *node, *workspace, *configuration;
};

std::string show(const char* v) {
  return v ? "[" + std::string(v) + "]" : "none";
}

struct HeaderCase {
  const char* what;
  const char* content;
  Values expected;
};

class StudioHeaderReads : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(StudioHeaderReads, TakesTheFirstLineOfEachKey) {
  // Each case runs in a process of its own, side by side with the others: a file of its own.
  const std::string path = ::testing::TempDir() + "studio_header_" + case_name(GetParam().what) + ".pl";
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(f);
  std::fputs(GetParam().content, f);
  std::fclose(f);
  setenv("KOLV_STUDIO_HEADER_FILE", path.c_str(), 1);
  EXPECT_EQ(xml_read_studio_header(), 1);
  const Values& e = GetParam().expected;
  EXPECT_EQ(show(xml_project_name()), show(e.project)) << GetParam().what;
  EXPECT_EQ(show(xml_project_file()), show(e.file)) << GetParam().what;
  EXPECT_EQ(show(xml_node_name()), show(e.node)) << GetParam().what;
  EXPECT_EQ(show(xml_workspace_name()), show(e.workspace)) << GetParam().what;
  EXPECT_EQ(show(xml_configuration_name()), show(e.configuration)) << GetParam().what;
  xml_free_studio_header();
  EXPECT_EQ(xml_project_name(), nullptr);
  unsetenv("KOLV_STUDIO_HEADER_FILE");
}

INSTANTIATE_TEST_SUITE_P(
    Files, StudioHeaderReads,
    ::testing::Values(
        HeaderCase{"studio environment file",
                   "$PROJECT_NAME='Phone';\n$PROJECT_PATH='C:\\work\\\\phone\\';\n$NAME='node1';\n"
                   "$CONFIGURATION='linux-gcc';\n$WORKSPACE_NAME='ws';\n1;\n",
                   {"Phone", "C:\\work\\phone\\Phone.kvp", "node1", "ws", "linux-gcc"}},
        HeaderCase{"a slash path is joined with a slash",
                   "$PROJECT_NAME='Heat';\r\n$PROJECT_PATH='/home/u//heat';\r\n",
                   {"Heat", "/home/u/heat/Heat.kvp", nullptr, nullptr, nullptr}},
        HeaderCase{"a line with two keys counts for the first",
                   "$PROJECT_NAME='P'; $NAME='x';\n$NAME=  'node1' ;\n",
                   {"P", nullptr, "'node1'", nullptr, nullptr}},
        HeaderCase{"the path before the name gives no project file",
                   "$PROJECT_PATH='/p';\n$PROJECT_NAME='P';\n", {"P", nullptr, nullptr, nullptr, nullptr}},
        HeaderCase{"the first of two lines wins, blanks give an empty value, no '=' no value",
                   "$CONFIGURATION='a';\n$CONFIGURATION='b';\n$WORKSPACE_NAME=   ;\n$NAME\n$NAME='late';\n",
                   {nullptr, nullptr, nullptr, "", "a"}},
        HeaderCase{"tabs end the line", "$NAME='n'\t;junk\n", {nullptr, nullptr, "n", nullptr, nullptr}}),
    [](const auto& info) { return case_name(info.param.what); });

TEST(StudioHeaderMissing, UnsetOrUnreadableFileGivesNoValues) {
  unsetenv("KOLV_STUDIO_HEADER_FILE");
  EXPECT_EQ(xml_read_studio_header(), 0);
  setenv("KOLV_STUDIO_HEADER_FILE", "/nonexistent/header.pl", 1);
  EXPECT_EQ(xml_read_studio_header(), 0);
  EXPECT_EQ(xml_node_name(), nullptr);
  unsetenv("KOLV_STUDIO_HEADER_FILE");
}

}  // namespace

// The output layer and the report-name rule.
#include "reports/unittest-ada/output.h"
#include "reports/unittest-ada/postproada.h"

#include <gtest/gtest.h>

namespace postproada {
namespace {

struct Lines {
  std::vector<std::string> lines;
  ReportOutput out{[this](std::string_view l) { lines.emplace_back(l); }};
};

TEST(ReportOutput, FormatsEachDirective) {
  Lines l;
  EXPECT_TRUE(l.out.x_disp("SO %z", {static_cast<const fe_name*>(fe_name_intern("Pkg"))}));
  EXPECT_TRUE(l.out.x_disp("%d and %d", {3, 7}));
  EXPECT_TRUE(l.out.x_disp("%f", {1.5}));
  EXPECT_TRUE(l.out.x_disp("100%% %s", {std::string_view("done")}));
  EXPECT_TRUE(l.out.x_disp("NS %z", {static_cast<const fe_name*>(nullptr)}));
  EXPECT_EQ(l.lines, (std::vector<std::string>{"SO Pkg", "3 and 7", "1.500000", "100% done", "NS "}));
}

TEST(ReportOutput, RefusesAnUnknownDirectiveOrAMissingArgumentAndWritesNothing) {
  Lines l;
  EXPECT_FALSE(l.out.x_disp("%q", {1}));
  EXPECT_FALSE(l.out.x_disp("%d %d", {1}));
  EXPECT_FALSE(l.out.x_disp("%d", {std::string_view("x")}));
  EXPECT_FALSE(l.out.x_disp("50%", {}));
  EXPECT_TRUE(l.lines.empty());
}

TEST(ReportOutput, EmitsTheLineBeforeATextThatWouldReachTheLimitAndKeepsLongTextsWhole) {
  Lines l;
  l.out.f_init();
  l.out.f_write("head");
  const std::string big(20000, 'x');
  l.out.f_write(big);
  l.out.f_flush();
  EXPECT_EQ(l.lines, (std::vector<std::string>{"head", big}));
  l.lines.clear();
  l.out.f_init();
  l.out.f_write("dropped");
  l.out.write_line("kept");
  EXPECT_EQ(l.lines, (std::vector<std::string>{"kept"}));
}

TEST(ReportName, CutsATrailingRoOrRodSuffixOnly) {
  const std::pair<const char*, const char*> table[] = {
      {"rep.ro", "rep"},       {"rep.rod", "rep"},  {"rep", "rep"},    {"rep.ro.txt", "rep.ro.txt"},
      {".ro", ".ro"},          {"d.x/rep", "d.x/rep"}, {"a.b.rod", "a.b"}};
  for (const auto& [name, root] : table) EXPECT_EQ(postproada_report_root(name), root) << name;
}

}  // namespace
}  // namespace postproada

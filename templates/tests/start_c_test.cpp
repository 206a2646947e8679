// The runs dravostartC asks for, with a runner that records each argument
// vector and answers with the statuses it is given.
#include "templates/driver/start_c.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

struct Recorder {
  std::vector<Words> runs;
  std::deque<int> statuses;  // answered in turn; 0 when none is left
  int operator()(const Words& words)
  {
    runs.push_back(words);
    if (statuses.empty())
      return 0;
    const int s = statuses.front();
    statuses.pop_front();
    return s;
  }
};

int start(const Words& args, Recorder& recorder, std::string& tool)
{
  return startc_main(args, [&recorder](const Words& w) { return recorder(w); }, "/private", tool);
}

TEST(StartC, TemplateModePassesEveryWordAndOneDefinition)
{
  Recorder r;
  std::string tool;
  EXPECT_EQ(start({"dravostartC", "a.c", "a.ptu", "-INTEGRATE=b.c", "my file.c", "say \"hi\""}, r, tool), 0);
  ASSERT_EQ(r.runs.size(), 1u);
  EXPECT_EQ(r.runs[0], (Words{"dravostartC.bin", "a.c", "a.ptu", "-INTEGRATE=b.c", "my file.c",
                              "say \"hi\"", "-define=_DVL_PREPRO_ONLY"}));
}

TEST(StartC, ToolsAreLookedForBesideTheDriverOrOnThePath)
{
  EXPECT_EQ(startc_tool_path("dravostartC", "cmeter1"), "cmeter1");
  EXPECT_EQ(startc_tool_path("./dravostartC", "cmeter1"), "cmeter1");
  EXPECT_EQ(startc_tool_path("tools/dravostartC", "cmeter1"), "tools/cmeter1");
  EXPECT_EQ(startc_tool_path("/opt/k/bin/dravostartC", "dravostartC.bin"), "/opt/k/bin/dravostartC.bin");
}

TEST(StartC, MetricsModePreprocessesEachInputThenMeasuresThemAll)
{
  const struct {
    Words extra;
    Words generator_tail;
    Words metrics_tail;
  } cases[] = {
      {{"-METRICS=out", "-language=english"},
       {"-language=english", "-define=_DVL_PREPRO_ONLY"},
       {"-METRICS=out"}},
      {{"-METRICS=out", "-DEFINE=X"}, {"-DEFINE=X,_DVL_PREPRO_ONLY"}, {"-METRICS=out"}},
      {{"-met=out"}, {"-definir=_DVL_PREPRO_ONLY"}, {"-met=out"}},
      {{"-met=out", "-one_level", "-restrict_dir=src,inc"},
       {"-definir=_DVL_PREPRO_ONLY"},
       {"-met=out", "-restrict_metrics=a.c,b.c,src,inc"}},
      {{"-met=out", "-ONE_LEVEL"}, {"-definir=_DVL_PREPRO_ONLY"}, {"-met=out", "-restrict_metrics=a.c,b.c,"}},
      {{"-met=out", "-restrict_dir"}, {"-definir=_DVL_PREPRO_ONLY"}, {"-met=out", "-restrict_metrics="}},
      {{"-met=a", "-stu=log.txt", "-met=b"}, {"-stu=log.txt", "-definir=_DVL_PREPRO_ONLY"},
       {"-met=b", "-stu=log.txt"}},
  };
  for (const auto& c : cases) {
    Recorder r;
    std::string tool;
    Words args = {"bin/dravostartC", "a.c", "dir/b.c"};
    if (c.metrics_tail.size() > 1 && c.metrics_tail[1].rfind("-restrict_metrics=a.c", 0) == 0)
      args[2] = "b.c";
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    EXPECT_EQ(start(args, r, tool), 0);
    ASSERT_EQ(r.runs.size(), 3u);
    for (int k = 0; k < 2; ++k) {
      Words expected = {"bin/dravostartC.bin", k == 0 ? "a.c" : args[2],
                        k == 0 ? "/private/1/a.c.i" : "/private/2/b.c.i", "-prepro"};
      expected.insert(expected.end(), c.generator_tail.begin(), c.generator_tail.end());
      EXPECT_EQ(r.runs[static_cast<std::size_t>(k)], expected) << c.extra[0];
    }
    Words metrics = {"bin/cmeter1", "/private/1/a.c.i", "/private/2/b.c.i"};
    metrics.insert(metrics.end(), c.metrics_tail.begin(), c.metrics_tail.end());
    EXPECT_EQ(r.runs[2], metrics) << c.extra[0];
    EXPECT_EQ(tool, "cmeter1");
  }
}

TEST(StartC, MetricsModeWithoutInputStartsNothing)
{
  for (const Words& args : {Words{"dravostartC", "-METRICS=out"}, Words{"dravostartC", "-METRICS=out", "a.c"}}) {
    Recorder r;
    std::string tool;
    EXPECT_EQ(start(args, r, tool), STARTC_NO_INPUT);
    EXPECT_TRUE(r.runs.empty());
  }
  EXPECT_EQ(startc_status_message(STARTC_NO_INPUT, ""),
            "One or more input file and one output file must be given\n");
}

TEST(StartC, LetterCaseOfTheMetricsOptionMatters)
{
  Recorder r;
  std::string tool;
  start({"dravostartC", "a.c", "a.ptu", "-Met=out"}, r, tool);
  ASSERT_EQ(r.runs.size(), 1u);
  EXPECT_EQ(r.runs[0].back(), "-define=_DVL_PREPRO_ONLY");
  EXPECT_EQ(r.runs[0][3], "-Met=out");
}

TEST(StartC, TheFirstFailureIsTheDriversStatus)
{
  const struct {
    std::deque<int> statuses;
    std::size_t runs;
    int status;
    const char* tool;
  } cases[] = {
      {{0, 0, 0}, 3, 0, "cmeter1"},
      {{7, 0, 0}, 3, 7, "cmeter1"},     // a failed preprocessing is not hidden
      {{3, 5, 0}, 3, 5, "cmeter1"},     // warnings are no failure
      {{0, 0, 9}, 3, 9, "cmeter1"},
      {{7, 0, 5}, 3, 5, "cmeter1"},     // the measuring run's own failure stands
      {{-1}, 1, -1, "dravostartC.bin"},  // nothing starts after a program that cannot
      {{0, 0, -1}, 3, -1, "cmeter1"},
  };
  for (const auto& c : cases) {
    Recorder r;
    r.statuses = c.statuses;
    std::string tool;
    EXPECT_EQ(start({"dravostartC", "a.c", "b.c", "-met=m"}, r, tool), c.status);
    EXPECT_EQ(r.runs.size(), c.runs);
    EXPECT_EQ(tool, c.tool);
  }
  EXPECT_EQ(startc_status_message(-1, "cmeter1"), "Cannot execute program cmeter1\n");
  EXPECT_EQ(startc_status_message(5, "cmeter1"), "");
}

TEST(StartC, TheRealRunnerPassesWordsWithoutAShell)
{
  EXPECT_EQ(startc_run_program({"sh", "-c", "test \"$1\" = 'a b \"c\" $HOME;' && exit 4", "sh",
                                "a b \"c\" $HOME;"}),
            4);
  EXPECT_EQ(startc_run_program({"/nonexistent/program"}), STARTC_CANNOT_START);
  EXPECT_EQ(startc_run_program({"sh", "-c", "kill -TERM $$"}), -4);
}

}  // namespace

// The system-test build of the analyser: same sources, its own macro and
// target variable.
#include "analysis/cxx/tests/pp_fixture.h"

namespace {

TEST_F(PpTest, TheSystemTestBuildDefinesUseDvsAndReadsDvstgt)
{
  ScratchDir dir;
  dir.write("dvs/lib/port.h", "dvs_port\n");
  dir.write("dvu/lib/port.h", "dvu_port\n");
  setenv("DVSTGT", (dir.path() + "/dvs").c_str(), 1);
  setenv("DVUTGT", (dir.path() + "/dvu").c_str(), 1);
  start();
  EXPECT_EQ(text("USE_DVS USE_DVU\n#include <port.h>"), "1  USE_DVU\ndvs_port");
}

}  // namespace

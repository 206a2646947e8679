// The script preprocessor and the native text: flattening, macro tests, and
// the script lines that diagnostics of native declarations name.
#include "scripts/c/analysis.h"

#include "foundation/messages.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/statements.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class ScriptPreprocessor : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    setenv("DVW_NO_USR_INCLUDE", "1", 1);
    unsetenv("DVUTGT");
    unsetenv("DVLTGT");
    msg_load_modbas_catalogue();
    msg_load_bibli_catalogue();
    msg_load_anaccpp_catalogue();
    msg_load_prepro_catalogue();
    ptuc_pp_init(true, false, {"FROM_COMMAND=7"}, {});
  }
};

TEST_F(ScriptPreprocessor, NativeDeclarationFaultsNameTheirScriptLines)
{
  ptu_state().declarations_to_analyse = true;
  ptu_set_current_file("t.ptu");
  ptuc_native_append("int a;", 2);
  ptuc_native_append("int b c;", 3);
  ptuc_native_append("int d;", 5);
  ptu_set_current_line(7);
  testing::internal::CaptureStderr();
  ptuc_native_flush();
  const std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_NE(messages.find("[t.ptu:3]"), std::string::npos) << messages;
  EXPECT_EQ(ptu_current_line(), 7);
}

}  // namespace
